// Applying a cell from the editor window through the publish dialog against the emulator.
#include <gtest/gtest.h>

#ifdef TAVOLIN_HAVE_EMULATOR

#include "state/celleditorstate.h"
#include "celleditor/ui/celleditorwindow.h"
#include "celleditor/ui/picturedialogs.h"
#include "celleditor/ui/previewcopies.h"
#include "state/imagingstate.h"
#include "imaging/ui/cropwindow.h"
#include "foundation/settings.h"
#include "state/loginstate.h"
#include "platform/ansi.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "site/pagefile.h"
#include "site/publishsite.h"
#include "site/sitemodel.h"
#include "state/sitestate.h"
#include "support/eventually.h"
#include "support/largepictures.h"
#include "support/modalwatcher.h"
#include "support/publishfixture.h"
#include "support/screenshot.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

using testsupport::ModalWatcher;

namespace {

const QString kUpdated = QStringLiteral("网站更新成功！");
const QString kRefused = QStringLiteral("错误(0007)：抱歉！网页数据更新失败，请您稍后再试...");

class ApplyOnService : public testsupport::PublishTest {
protected:
    void SetUp() override {
        PublishTest::SetUp();
        SetUserSetting(UcsTeachPicture, QStringLiteral("3"));
        SetUserSetting(35, QStringLiteral("1"));
    }
    // The main window's edit command: the record, and the cell's page as the preview.
    void open(int cell) {
        window.reset();  // an editor closed earlier goes before the next one opens
        openEditor(cell);
        WritePageFile(QString::number(cell) + QStringLiteral(".html"), QStringLiteral("old page"));
        CopyPageFile(QString::number(cell) + QStringLiteral(".html"), QStringLiteral("setpic.html"));
        window = std::make_unique<CellEditorWindow>();
        window->show();
    }
    // What a picture source leaves: the chosen file in the record and in PendingPictures, the
    // flag, the preview.
    void chooseBackground(const QString& file) {
        CellRecord[CellRecordEntry::FirstBlockRow + CellBlock::CellBackground] = file;
        PendingPictures.set(PendingPicture::BackgroundRow, PendingPicture::LocalFile, file);
        window->labBJFlag = QStringLiteral("1");
        window->logic.CreateViewHtml();
        window->logic.markChanged();
    }
    // Browses a JPEG of one colour larger than the cell and crops it (the size dialog's first
    // choice, the crop as it opens).
    void cropBackground(const QString& name, const QColor& colour) {
        QImage picture(400, 500, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = UserFolder + QLatin1Char('/') + name;
        ASSERT_TRUE(picture.save(path, "JPG"));
        prompts.answerText(path);
        ModalWatcher<PictureSizeDialog> size([](PictureSizeDialog* d) { d->cmdSelect->click(); });
        ModalWatcher<CropWindow> crop([](CropWindow* d) { d->cmdOK->click(); });
        window->cmdSearchBJ->click();
        ASSERT_EQ(crop.seen(), 1);
        ASSERT_EQ(CropTargetMode, 99);
    }
    // The colour in the middle of a picture file (JPEG: near the colour it was made of).
    static bool shows(const QString& file, const QColor& colour) {
        const QImage picture(file);
        if (picture.isNull()) return false;
        const QColor c = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        return qAbs(c.red() - colour.red()) < 16 && qAbs(c.green() - colour.green()) < 16 &&
               qAbs(c.blue() - colour.blue()) < 16;
    }
    // The site's page files (not the editors' scratch pages) by name.
    QMap<QString, QByteArray> sitePages() {
        QMap<QString, QByteArray> pages;
        const QStringList scratch{QStringLiteral("setpic.html"), QStringLiteral("view.html"), QStringLiteral("webpic.html")};
        for (const QString& name : QDir(UserFolder + QStringLiteral("/temp")).entryList({QStringLiteral("*.html")}, QDir::Files))
            if (!scratch.contains(name)) pages.insert(name, page(name));
        return pages;
    }
    QStringList cellRows(int column, int cell) {
        QStringList rows;
        for (int k = 0; k < 8; ++k) rows << SiteSettings(column, GetCellBaseRow(cell) + k);
        return rows;
    }
    QByteArray page(const QString& name) { return testsupport::readFile(SitePagePath(name)); }
    int uploads() { return emulator().calls(QStringLiteral("UploadFile01")).size(); }

    std::unique_ptr<CellEditorWindow> window;
};

}  // namespace

TEST_F(ApplyOnService, NewBackgroundIsUploadedPublishedAndServed) {
    open(8);
    chooseBackground(pictureFile(QStringLiteral("spring.png")));
    window->cmdOK->click();

    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("背景上传成功！") + kUpdated}));
    EXPECT_EQ(uploads(), 1);
    EXPECT_FALSE(window->cmdOK->isEnabled());
    EXPECT_FALSE(window->cmdReSet->isEnabled());
    EXPECT_EQ(DialogState, 99);
    // The preview became the cell's page, and the site shows the uploaded picture.
    EXPECT_EQ(page(QStringLiteral("8.html")), page(QStringLiteral("setpic.html")));
    const QString address = PendingPictures.value(0, PendingPicture::UploadedUrl);
    EXPECT_TRUE(address.endsWith(QStringLiteral("/www网站素材/grb8.png"))) << address.toStdString();
    EXPECT_EQ(SiteSettings(PublishColumn, GetCellBaseRow(8)), address);
    EXPECT_TRUE(servedSite().contains(address));
    EXPECT_EQ(emulator().get(address).status, 200);
}

// A picture of another kind than its name says, picked as the member picks it, goes up under the
// name of what it is: the hosted file's name and bytes agree, and the site shows it.
TEST_F(ApplyOnService, APictureOfAnotherKindThanItsNameGoesUpAsWhatItIs) {
    struct Row {
        const char* what;
        bool foreground;
        const char* format;  // what the file holds
        const char* named;   // the ending of its name
        const char* sent;    // the hosted file's name
        QByteArray head;     // how the hosted bytes begin
    };
    const Row rows[] = {
        {"a PNG named .jpg as the background", false, "PNG", ".jpg", "grb8.png", QByteArray("\x89PNG", 4)},
        {"a JPEG named .png as the background", false, "JPG", ".png", "grb8.jpg", QByteArray("\xff\xd8", 2)},
        {"a BMP named .png as the background", false, "BMP", ".png", "grb8.bmp", QByteArray("BM")},
        {"a PNG named .jpg as the foreground", true, "PNG", ".jpg", "grp8.png", QByteArray("\x89PNG", 4)},
        {"a BMP named .gif as the foreground", true, "BMP", ".gif", "grp8.bmp", QByteArray("BM")},
    };
    SetUserSetting(UcsHintForegroundReplace, QStringLiteral("1"));  // the foreground's advice read before
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        open(8);
        prompts.clear();
        // Smaller than the cell: nothing to crop.
        QImage picture(24, 18, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = UserFolder + QStringLiteral("/picked") + QString::fromLatin1(row.named);
        ASSERT_TRUE(picture.save(path, row.format));
        prompts.answerText(path);
        (row.foreground ? window->cmdSearchQJ : window->cmdSearchBJ)->click();
        ASSERT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
        window->cmdOK->click();
        ASSERT_FALSE(prompts.messages().isEmpty());
        EXPECT_TRUE(prompts.messages().last().endsWith(kUpdated)) << prompts.messages().join(u'|').toStdString();
        const QString address = PendingPictures.value(row.foreground ? 1 : 0, PendingPicture::UploadedUrl);
        EXPECT_TRUE(address.endsWith(QStringLiteral("/www网站素材/") + QString::fromLatin1(row.sent))) << address.toStdString();
        const auto served = emulator().get(address);
        EXPECT_EQ(served.status, 200);
        EXPECT_TRUE(served.body.startsWith(row.head)) << served.body.left(8).toHex().toStdString();
        EXPECT_TRUE(servedSite().contains(address));
    }
}

// A large photo kept after the crop's close box shows in the preview from a copy of the part the
// cell shows, under the wait cursor until the page has it; the page still names the photo, and the
// apply sends the photo itself.
TEST_F(ApplyOnService, ALargePhotoKeptAfterTheCropShowsFromACopyAndGoesUpWhole) {
    open(8);
    const QSize cell(CellRecord.value(1).toInt(), CellRecord.value(2).toInt());
    const QString photo = UserFolder + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(testsupport::WriteLargeJpeg(photo, {6000, 4000, false, false, false, 92}));
    prompts.answerText(photo);
    ModalWatcher<PictureSizeDialog> size([](PictureSizeDialog* d) { d->cmdSelect->click(); });
    ModalWatcher<CropWindow> crop([](CropWindow* d) { d->close(); });
    window->cmdSearchBJ->click();
    ASSERT_EQ(crop.seen(), 1);
    EXPECT_EQ(window->txtBJ->text(), photo);
    // The sign of work lasts until the preview has loaded the copy.
    EXPECT_TRUE(QGuiApplication::overrideCursor() != nullptr || window->previewCopies->served() >= 1);
    EXPECT_EVENTUALLY(QGuiApplication::overrideCursor() == nullptr);
    EXPECT_GE(window->previewCopies->served(), 1);
    const QImage copy(window->previewCopies->copyOf(photo));
    EXPECT_EQ(copy.size(), cell.boundedTo(QSize(6000, 4000)));
    EXPECT_TRUE(page(QStringLiteral("setpic.html")).contains("background=\"" + photo.toUtf8() + '"'));
    testsupport::SaveScreenShot(*window, QStringLiteral("cell-editor-large-photo-after-crop-close.png"));

    window->cmdOK->click();
    ASSERT_FALSE(prompts.messages().isEmpty());
    EXPECT_TRUE(prompts.messages().last().endsWith(kUpdated)) << prompts.messages().join(u'|').toStdString();
    const auto served = emulator().get(PendingPictures.value(0, PendingPicture::UploadedUrl));
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, testsupport::readFile(photo));
}

TEST_F(ApplyOnService, CellTwentyEightWritesItsCopyAndRegeneratesThirty) {
    open(28);
    window->txtTxt->setPlainText(QStringLiteral("侧栏的字"));
    window->cmdOK->click();
    EXPECT_EQ(prompts.messages(), QStringList{kUpdated});
    const QByteArray preview = page(QStringLiteral("setpic.html"));
    EXPECT_TRUE(preview.contains(AnsiCodec::encode(QStringLiteral("侧栏的字"))));
    EXPECT_EQ(page(QStringLiteral("28.html")), preview);
    EXPECT_EQ(page(QStringLiteral("29.html")), preview);
    // 30 shares the settings block and has its own size.
    const QByteArray thirty = page(QStringLiteral("30.html"));
    EXPECT_TRUE(thirty.contains(AnsiCodec::encode(QStringLiteral("侧栏的字"))));
    EXPECT_TRUE(thirty.contains("<table width=\"" + QByteArray::number(GetCellWidth(30)) + '"'));
    EXPECT_TRUE(servedSite().contains(QStringLiteral("侧栏的字")));
}

TEST_F(ApplyOnService, ARefusedPublishAfterAnUploadLeavesTheEditToRetry) {
    open(8);
    chooseBackground(pictureFile(QStringLiteral("spring.png")));
    emulator().scriptReply(QStringLiteral("UploadWebsite2"), QStringLiteral("Error_0007"));
    window->cmdOK->click();
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("背景上传成功！"), kRefused}));
    EXPECT_EQ(DialogState, 99);  // for the main window: a picture went up
    EXPECT_TRUE(window->cmdOK->isEnabled());
    EXPECT_TRUE(window->cmdReSet->isEnabled());

    // The refused apply was taken back whole: the retry uploads the picture again.
    prompts.clear();
    window->cmdOK->click();
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("背景上传成功！") + kUpdated}));
    EXPECT_EQ(uploads(), 2);
    EXPECT_EQ(publishCalls().size(), 2);
    EXPECT_FALSE(window->cmdOK->isEnabled());
    EXPECT_EQ(page(QStringLiteral("8.html")), page(QStringLiteral("setpic.html")));
    EXPECT_TRUE(servedSite().contains(PendingPictures.value(0, PendingPicture::UploadedUrl)));
}

TEST_F(ApplyOnService, ARefusedApplyLeavesThePagesAndResetGoesBackToTheAppliedCell) {
    open(8);
    const QMap<QString, QByteArray> pagesBefore = sitePages();
    const QStringList localBefore = cellRows(LocalColumn, 8);
    const QStringList publishBefore = cellRows(PublishColumn, 8);
    chooseBackground(pictureFile(QStringLiteral("spring.png")));
    window->txtTxt->setPlainText(QStringLiteral("被拒绝的字"));
    emulator().scriptReply(QStringLiteral("UploadWebsite2"), QStringLiteral("Error_0007"));
    window->cmdOK->click();
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("背景上传成功！"), kRefused}));

    // No page file was written or changed, the cell's rows are as they were, and the picture
    // waits for its upload again.
    EXPECT_EQ(sitePages(), pagesBefore);
    EXPECT_EQ(cellRows(LocalColumn, 8), localBefore);
    EXPECT_EQ(cellRows(PublishColumn, 8), publishBefore);
    EXPECT_EQ(window->labBJFlag, QStringLiteral("1"));

    window->cmdReSet->click();
    EXPECT_EQ(CellRecord[CellRecordEntry::FirstBlockRow + CellBlock::CellBackground], localBefore[0]);
    EXPECT_EQ(page(QStringLiteral("setpic.html")), QByteArray("old page"));
    EXPECT_EQ(window->labBJFlag, QStringLiteral("0"));
    EXPECT_FALSE(window->cmdOK->isEnabled());
}

TEST_F(ApplyOnService, ACropAfterAnApplyNeverReplacesTheAppliedPicture) {
    open(8);
    const int R = GetCellBaseRow(8);
    cropBackground(QStringLiteral("first.jpg"), Qt::darkBlue);
    const QString applied = CellRecord[CellRecordEntry::FirstBlockRow + CellBlock::CellBackground];
    window->cmdOK->click();
    ASSERT_EQ(prompts.messages(), (QStringList{QStringLiteral("背景上传成功！") + kUpdated}));
    EXPECT_EQ(SiteSettings(LocalColumn, R), applied);
    EXPECT_TRUE(page(QStringLiteral("8.html")).contains(QFileInfo(applied).fileName().toLatin1()));

    // A second crop, not applied, goes elsewhere; the reset shows the applied picture again.
    cropBackground(QStringLiteral("second.jpg"), Qt::darkRed);
    const QString unapplied = CellRecord[CellRecordEntry::FirstBlockRow + CellBlock::CellBackground];
    EXPECT_NE(unapplied, applied);
    EXPECT_TRUE(shows(unapplied, Qt::darkRed));
    EXPECT_TRUE(shows(applied, Qt::darkBlue));
    window->cmdReSet->click();
    EXPECT_EQ(CellRecord[CellRecordEntry::FirstBlockRow + CellBlock::CellBackground], applied);
    EXPECT_EQ(page(QStringLiteral("setpic.html")), page(QStringLiteral("8.html")));
    EXPECT_TRUE(shows(applied, Qt::darkBlue));

    // Another crop, then 返回 and 否: the cell's page still shows the applied picture.
    cropBackground(QStringLiteral("third.jpg"), Qt::darkGreen);
    prompts.clear();
    prompts.answer(vbNo);
    window->cmdQuit->click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("是否要把刚才所做的修改应用到您的网站中?")});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SiteSettings(LocalColumn, R), applied);
    EXPECT_TRUE(page(QStringLiteral("8.html")).contains(QFileInfo(applied).fileName().toLatin1()));
    EXPECT_TRUE(shows(applied, Qt::darkBlue));

    // Applied, the second name becomes the cell's picture and the next crop takes the first again.
    open(8);
    cropBackground(QStringLiteral("fourth.jpg"), Qt::darkMagenta);
    const QString next = CellRecord[CellRecordEntry::FirstBlockRow + CellBlock::CellBackground];
    EXPECT_NE(next, applied);
    prompts.clear();
    window->cmdOK->click();
    ASSERT_EQ(prompts.messages(), (QStringList{QStringLiteral("背景上传成功！") + kUpdated}));
    EXPECT_EQ(SiteSettings(LocalColumn, R), next);
    cropBackground(QStringLiteral("fifth.jpg"), Qt::darkCyan);
    EXPECT_EQ(CellRecord[CellRecordEntry::FirstBlockRow + CellBlock::CellBackground], applied);
    EXPECT_TRUE(shows(next, Qt::darkMagenta));
}

TEST_F(ApplyOnService, YesOnClosingAfterARefusedApplyKeepsTheWindowOpen) {
    open(8);
    window->txtTxt->setPlainText(QStringLiteral("没有发布"));
    emulator().scriptReply(QStringLiteral("UploadWebsite2"), QStringLiteral("Error_0007"));
    prompts.answer(vbYes);
    window->close();
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("是否要把刚才所做的修改应用到您的网站中?"), kRefused}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->cmdOK->isEnabled());
    EXPECT_EQ(window->txtTxt->toPlainText(), QStringLiteral("没有发布"));

    // Yes again, now that the service takes it: applied, and the window closes.
    prompts.clear();
    prompts.answer(vbYes);
    window->close();
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("是否要把刚才所做的修改应用到您的网站中?"), kUpdated}));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ApplyOnService, AFullDiskStopsTheApplyBeforeAnythingIsSent) {
    // The disk fills after the preview was written: the whole-site page is the first write.
    // Then the member types on a full disk: the preview page itself is refused. With a new
    // picture the whole-site page is written before the picture may leave.
    const struct {
        bool typedOnFullDisk;
        QString refusedFile;
        bool newPicture;
    } cases[] = {{false, QStringLiteral("view.html"), false},
                 {true, QStringLiteral("setpic.html"), false},
                 {false, QStringLiteral("view.html"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusedFile.toStdString() + (c.newPicture ? " with a new picture" : ""));
        open(8);
        if (c.newPicture) chooseBackground(pictureFile(QStringLiteral("spring.png")));
        emulator().clearCalls();
        prompts.clear();
        const QString text = QStringLiteral("磁盘满了") + c.refusedFile;
        const QByteArray cellPage = page(QStringLiteral("8.html"));
        {
            std::optional<paths::FullDiskFault> full;
            if (c.typedOnFullDisk) full.emplace(UserFolder + QStringLiteral("/temp"));
            window->txtTxt->setPlainText(text);
            if (!full) full.emplace(UserFolder + QStringLiteral("/temp"));
            window->cmdOK->click();
        }
        // One message, about the disk and the file; the service heard nothing; the edit waits.
        EXPECT_EQ(prompts.messages(),
                  QStringList{SiteNotSentMessage(paths::WriteFailureText(SitePagePath(c.refusedFile), ENOSPC))});
        EXPECT_TRUE(prompts.messages().value(0).contains(QStringLiteral("磁盘空间不足")));
        EXPECT_TRUE(publishCalls().isEmpty());
        EXPECT_EQ(uploads(), 0);
        EXPECT_EQ(netErrors, 0);
        EXPECT_TRUE(window->cmdOK->isEnabled());
        EXPECT_EQ(page(QStringLiteral("8.html")), cellPage);

        // With room again the same apply goes through, and the cell's page shows the text typed
        // while the disk was full.
        prompts.clear();
        window->cmdOK->click();
        EXPECT_EQ(prompts.messages(), c.newPicture ? (QStringList{QStringLiteral("背景上传成功！") + kUpdated})
                                                   : QStringList{kUpdated});
        EXPECT_EQ(uploads(), c.newPicture ? 1 : 0);
        EXPECT_EQ(publishCalls().size(), 1);
        EXPECT_TRUE(servedSite().contains(text));
        EXPECT_TRUE(page(QStringLiteral("8.html")).contains(AnsiCodec::encode(text)));
    }
}

TEST_F(ApplyOnService, APageThatCannotBeWrittenAfterTheServiceTookTheEditIsSaidOnceAndTheEditIsApplied) {
    // A widget page the publish rewrites from the PublishColumn, and the cell's own page that the
    // preview page is copied over.
    for (const QString& failing : {QStringLiteral("1.html"), QStringLiteral("8.html")}) {
        SCOPED_TRACE(failing.toStdString());
        open(8);
        emulator().clearCalls();
        prompts.clear();
        const QString text = QStringLiteral("已经发布") + failing;
        window->txtTxt->setPlainText(text);
        const QByteArray cellPage = page(QStringLiteral("8.html"));
        {
            const paths::SafeWriteFault fault(SitePagePath(failing), paths::SafeWriteStep::Write);
            window->cmdOK->click();
        }
        // The service took it (one call, answered "OK_0001", serving the text)...
        ASSERT_EQ(publishCalls().size(), 1);
        EXPECT_TRUE(servedSite().contains(text));
        // ...so the member hears that, once, with why the local copy is missing, and no failure.
        // The cell's own page is copied after the publish said its success.
        const QString unsaved = SiteUpdatedUnsavedMessage(paths::WriteFailureCause(EIO));
        const QStringList expected =
            failing == QLatin1String("1.html") ? QStringList{unsaved} : QStringList{kUpdated, unsaved};
        EXPECT_EQ(prompts.messages(), expected);
        EXPECT_EQ(DialogState, 99);
        EXPECT_FALSE(window->cmdOK->isEnabled());
        if (failing == QLatin1String("8.html")) {
            EXPECT_EQ(page(QStringLiteral("8.html")), cellPage);
        }

        // Closing asks nothing more: the edit is applied.
        prompts.clear();
        window->close();
        EXPECT_TRUE(prompts.messages().isEmpty());
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(publishCalls().size(), 1);
    }
}

#endif  // TAVOLIN_HAVE_EMULATOR
