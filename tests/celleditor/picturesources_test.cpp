// The cell editor's picture sources: the size rule, the GIF fit, the size and advice dialogs, and
// what choosing a file leaves in the record, PendingPictures and the flags.
#include <gtest/gtest.h>

#include "platform/ui/labeltext.h"
#include "celleditor/picturesources.h"
#include "celleditor/ui/celleditorwindow.h"
#include "celleditor/ui/picturedialogs.h"
#include "foundation/settings.h"
#include "site/pagefile.h"
#include "state/celleditorstate.h"
#include "state/imagingstate.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "state/sizeduploadwindowlabels.h"
#include "support/fixtures.h"
#include "support/modalwatcher.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using testsupport::ModalWatcher;

namespace {

class PictureSources : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        loginAs(QStringLiteral("member"));
        QDir().mkpath(UserFolder + QStringLiteral("/temp"));
        SiteSettings.create();
        SetUserSetting(UcsTeachPicture, QStringLiteral("3"));
        SetUserSetting(UcsHintForegroundReplace, QStringLiteral("1"));
        CellRecord = QStringList(14);
        CellRecord[0] = QStringLiteral("3");
        CellRecord[1] = QStringLiteral("150");
        CellRecord[2] = QStringLiteral("150");
        WritePageFile(QStringLiteral("setpic.html"), QStringLiteral("cell page"));
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = root() + QLatin1Char('/') + name;
        testsupport::writeFile(path, bytes);
        return path;
    }
    QString picture(const QString& name, int w, int h) {
        const QString path = root() + QLatin1Char('/') + name;
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        img.save(path, name.endsWith(QLatin1String(".bmp")) ? "BMP" : "JPG");
        return path;
    }
    static bool changed(const CellEditorWindow& w) { return w.cmdOK->isEnabled(); }
};

}  // namespace

TEST(PictureSourceRules, SizeRuleGifFitAndPages) {
    QTemporaryDir dir;
    const auto sized = [&](const QString& name, qint64 bytes) {
        const QString path = dir.path() + QLatin1Char('/') + name;
        testsupport::writeFile(path, QByteArray(bytes, 'x'));
        return path;
    };
    // 513,536 bytes are 500.5 kilobytes by the rule, rounded to 500: accepted.
    EXPECT_TRUE(OversizePictureMessage(sized(QStringLiteral("a.gif"), 513536)).isEmpty());
    const QString big = sized(QStringLiteral("b.png"), 513537);
    EXPECT_EQ(OversizePictureMessage(QLatin1Char(' ') + big), QStringLiteral("错误！文件：") + big + QStringLiteral(" 的大小超出500K！"));
    EXPECT_FALSE(OversizePictureMessage(sized(QStringLiteral("c.SWF"), 600000)).isEmpty());
    EXPECT_TRUE(OversizePictureMessage(sized(QStringLiteral("d.JPG"), 2000000)).isEmpty());
    EXPECT_TRUE(OversizePictureMessage(sized(QStringLiteral("e.bmp"), 2000000)).isEmpty());

    struct Fit {
        int w, h, cw, ch;
        const char* recordW;
        const char* recordH;
        int boxW, boxH;
    };
    // The last one is scaled in proportion, as the fit's steps say: 400 × 300 into 200 × 100 is
    // 133 × 100 (the scaled width keeps its fraction in the record).
    for (const Fit& f : {Fit{300, 100, 150, 150, "150", "50", 150, 50}, Fit{100, 300, 150, 150, "50", "150", 50, 150},
                         Fit{100, 80, 150, 150, "150", "150", 100, 80},
                         Fit{400, 300, 200, 100, "133.333333333333", "100", 133, 100}}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(f.w).arg(f.h).toStdString());
        const GifFit fit = FitGifForeground(f.w, f.h, f.cw, f.ch);
        EXPECT_EQ(fit.recordWidth, QString::fromLatin1(f.recordW));
        EXPECT_EQ(fit.recordHeight, QString::fromLatin1(f.recordH));
        EXPECT_EQ(fit.boxWidth, f.boxW);
        EXPECT_EQ(fit.boxHeight, f.boxH);
    }

    EXPECT_EQ(MaterialsPageNumber(QStringLiteral("20")), QStringLiteral("14"));
    EXPECT_EQ(MaterialsPageNumber(QStringLiteral("24")), QStringLiteral("7"));
    EXPECT_EQ(MaterialsPageNumber(QStringLiteral("3")), QStringLiteral("3"));
    EXPECT_TRUE(MaterialsPageUrl(true, QStringLiteral("21")).endsWith(QStringLiteral("/pwtd/sc01/qj15.aspx")));
}

TEST_F(PictureSources, BackgroundFileAndItsSizeDialog) {
    CellEditorWindow w;
    int dialogs = 0;
    ModalWatcher<PictureSizeDialog> sizeDialog([&](PictureSizeDialog* d) {
        ++dialogs;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("背景图片设置"));
        EXPECT_EQ(labeltext::WordsShown(d->Label1),
                  QStringLiteral("您所选的图片的尺寸大小与当前设置区域的尺寸[150×150(像素)]不相符，请您选择以下的处理方式："));
        EXPECT_TRUE(d->Opt1->isChecked());
        d->Option2->setChecked(true);
        d->cmdSelect->click();
    });

    // Exactly the cell's size: no dialog.
    const QString fits = picture(QStringLiteral("fits.jpg"), 150, 150);
    prompts.answerText(fits);
    w.cmdSearchBJ->click();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(CellRecord[3], fits);
    EXPECT_EQ(PendingPictures.value(0, PendingPicture::LocalFile), fits);
    EXPECT_EQ(w.labBJFlag, QStringLiteral("1"));
    EXPECT_TRUE(changed(w));
    EXPECT_TRUE(testsupport::readFile(SitePagePath(QStringLiteral("setpic.html"))).contains("fits.jpg"));
    EXPECT_EQ(prompts.records().last().text, QtFileFilter(kBackgroundFileFilter));

    // One pixel higher: the dialog; its second choice keeps the file itself, flag "1".
    const QString tall = picture(QStringLiteral("tall.bmp"), 150, 151);
    prompts.answerText(tall);
    w.cmdSearchBJ->click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(CellRecord[3], tall);
    EXPECT_EQ(w.imgSize.size(), QSize(150, 151));

    // Over the size rule: the message and an empty path box; nothing else changes.
    const QString big = file(QStringLiteral("big.png"), QByteArray(513537, 'x'));
    prompts.answerText(big);
    w.cmdSearchBJ->click();
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("错误！文件：") + big + QStringLiteral(" 的大小超出500K！"));
    EXPECT_TRUE(w.txtBJ->text().isEmpty());
    EXPECT_EQ(CellRecord[3], tall);

    // A picture that cannot be read changes nothing (the old runtime had stored it already).
    w.cmdOK->setEnabled(false);
    w.labBJFlag = QStringLiteral("0");
    w.txtBJ->setText(tall);
    const QString damaged = file(QStringLiteral("damaged.jpg"), QByteArray("\xFF\xD8\xFF not really a picture"));
    prompts.answerText(damaged);
    w.cmdSearchBJ->click();
    EXPECT_EQ(w.txtBJ->text(), tall);
    EXPECT_EQ(CellRecord[3], tall);
    EXPECT_EQ(PendingPictures.value(0, PendingPicture::LocalFile), tall);
    EXPECT_EQ(w.labBJFlag, QStringLiteral("0"));
    EXPECT_FALSE(changed(w));

    // A cancelled file dialog changes nothing either.
    w.cmdSearchBJ->click();
    EXPECT_EQ(w.txtBJ->text(), tall);
    EXPECT_FALSE(changed(w));
}

// A confirmed cut is recorded for the cell by the side it was made for: the background's file, or
// the foreground's with the frame's size (a fraction kept) and the sized picture's code.
TEST_F(PictureSources, ACutIsRecordedForItsSideOfTheCell) {
    struct Case {
        bool foreground;
        double frameWidth, frameHeight;  // twips
        QStringList record;              // entries 3 to 7 afterwards
        int pendingRow;
    } cases[] = {
        {false, 2250, 1500, {"grb3.jpg", "old foreground", "", "", ""}, PendingPicture::BackgroundRow},
        {true, 2250, 1500, {"old background", "grp3.jpg", "150", "100", "11"}, PendingPicture::ForegroundRow},
        {true, 2257.5, 1500, {"old background", "grp3.jpg", "150.5", "100", "11"}, PendingPicture::ForegroundRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.foreground ? "foreground " : "background ") << c.frameWidth);
        CellRecord[3] = QStringLiteral("old background");
        CellRecord[4] = QStringLiteral("old foreground");
        for (int i = 5; i <= 7; ++i) CellRecord[i].clear();
        RedimPendingPictures();
        CropTargetMode = c.foreground ? CropTarget::Foreground : CropTarget::Background;
        RecordCellCut(CropCut{c.record[c.foreground ? 1 : 0], c.frameWidth, c.frameHeight}, c.foreground);
        EXPECT_EQ(CellRecord.mid(3, 5), c.record);
        EXPECT_EQ(PendingPictures.value(c.pendingRow, PendingPicture::LocalFile), c.record[c.foreground ? 1 : 0]);
        EXPECT_EQ(CropTargetMode, CropTarget::Finished);
    }
}

TEST_F(PictureSources, ForegroundByType) {
    CellEditorWindow w;
    const QString gif = file(QStringLiteral("wide.gif"), testsupport::GifBytes(300, 100, 0));
    prompts.answerText(gif);
    w.cmdSearchQJ->click();
    EXPECT_EQ(w.txtQJW->text(), QStringLiteral("150"));
    EXPECT_EQ(w.txtQJH->text(), QStringLiteral("50"));
    EXPECT_EQ(CellRecord[4], gif);
    EXPECT_EQ(CellRecord[6], QStringLiteral("50"));
    EXPECT_EQ(CellRecord[7], QStringLiteral("11"));
    EXPECT_EQ(PendingPictures.value(1, PendingPicture::LocalFile), gif);
    EXPECT_EQ(w.labQJFlag, QStringLiteral("1"));
    EXPECT_TRUE(w.cheFlash->isHidden());
    EXPECT_FALSE(w.cmdQJXZ->isHidden());

    // PNG and SWF are not measured: the boxes stay.
    const QString png = root() + QStringLiteral("/top.png");
    ASSERT_TRUE(QImage(300, 300, QImage::Format_RGB32).save(png, "PNG"));
    prompts.answerText(png);
    w.cmdSearchQJ->click();
    EXPECT_EQ(w.txtQJW->text(), QStringLiteral("150"));
    EXPECT_TRUE(w.cheFlash->isHidden());
    EXPECT_TRUE(w.cmdQJXZ->isHidden());
    const QString swf = file(QStringLiteral("top.SWF"), QByteArray("FWS"));
    prompts.answerText(swf);
    w.cmdSearchQJ->click();
    EXPECT_EQ(CellRecord[7], QStringLiteral("011"));
    EXPECT_FALSE(w.cheFlash->isHidden());
    EXPECT_TRUE(w.cmdQJXZ->isHidden());
    EXPECT_EQ(w.txtQJH->text(), QStringLiteral("50"));

    // A JPEG within the cell takes its own size, no dialog.
    int dialogs = 0;
    ModalWatcher<PictureSizeDialog> sizeDialog([&](PictureSizeDialog* d) {
        ++dialogs;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("前景图片设置"));
        d->cmdCancel->click();
    });
    const QString small = picture(QStringLiteral("small.jpg"), 120, 90);
    prompts.answerText(small);
    w.cmdSearchQJ->click();
    EXPECT_EQ(w.txtQJW->text(), QStringLiteral("120"));
    EXPECT_EQ(w.txtQJH->text(), QStringLiteral("90"));
    EXPECT_EQ(dialogs, 0);
    // A larger one offers the dialog; cancelled, the boxes keep their values and the flag is "1".
    w.labQJFlag = QStringLiteral("0");
    const QString large = picture(QStringLiteral("large.jpg"), 151, 90);
    prompts.answerText(large);
    w.cmdSearchQJ->click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(w.txtQJW->text(), QStringLiteral("120"));
    EXPECT_EQ(w.labQJFlag, QStringLiteral("1"));
    EXPECT_EQ(CellRecord[4], large);
}

TEST_F(PictureSources, AdviceBeforeAForegroundChange) {
    SetUserSetting(UcsHintForegroundReplace, QString());
    CellEditorWindow w;
    // Cancelled: no file dialog at all; the ticked box is remembered.
    {
        ModalWatcher<ForegroundAdviceDialog> advice([](ForegroundAdviceDialog* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("更换前景图提示"));
            d->chkIKnow->setChecked(true);
            d->Command1->click();
        });
        w.cmdSearchQJ->click();
        EXPECT_EQ(advice.seen(), 1);
    }
    EXPECT_TRUE(prompts.records().isEmpty());
    EXPECT_EQ(DialogState, 1);
    EXPECT_EQ(GetUserSetting(UcsHintForegroundReplace), QStringLiteral("1"));

    // Once remembered, the file dialog opens at once.
    w.cmdSearchQJ->click();
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].kind, QStringLiteral("open"));

    // Continue goes on to the file dialog.
    SetUserSetting(UcsHintForegroundReplace, QString());
    prompts.clear();
    ModalWatcher<ForegroundAdviceDialog> advice([](ForegroundAdviceDialog* d) { d->cmdContinue->click(); });
    w.cmdSearchQJ->click();
    EXPECT_EQ(DialogState, 99);
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].text, QtFileFilter(kForegroundFileFilter));
    EXPECT_TRUE(GetUserSetting(UcsHintForegroundReplace).isEmpty());
}

TEST_F(PictureSources, WidgetAlbumButtonsSetTheMainWindowsLabels) {
    CellEditorWindow w;
    // The upload window itself is not driven here: the labels are read while it shows (its
    // closing puts its own back to their design values), then it is closed.
    QStringList seen;
    ModalWatcher<QDialog> close([&seen](QDialog* d) {
        seen = {frm个人网站Labels::labWidth, frm个人网站Labels::labHeight, frm个人网站Labels::labAddWatermark,
                frm上传特定Labels::labWebDir, frm上传特定Labels::labUploadToAlbum};
        d->reject();
    });
    w.cmdUploadAreaPic[2]->click();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("2250"), QStringLiteral("5400"), QStringLiteral("1"),
                                 QStringLiteral("www个人主页日历"), QStringLiteral("上传到相册 [www个人主页日历]")}));
}
