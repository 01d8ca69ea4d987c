// The watermark and border settings dialog, driven through its controls offscreen with scripted
// prompts: what it opens with, what it saves, and what it leaves alone.
#include <gtest/gtest.h>

#include "foundation/cipher.h"
#include "imaging/ui/overlaywidgets.h"
#include "imaging/ui/watermarksettingswindow.h"
#include "platform/safefile.h"
#include "state/loginstate.h"
#include "support/fixtures.h"
#include "support/largepictures.h"
#include "support/workwatch.h"
#include "platform/paths.h"

#include <cerrno>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>
#include <optional>

using namespace testsupport;

namespace {

// The message each successful save shows; the tests compare whole message lists against it, so any
// extra prompt makes them fail.
const QString kSaved = QStringLiteral("水印、边框信息保存成功！");
// The question asked when the dialog closes with unsaved changes; it is always the first message
// in a closing path.
const QString kAskSave = QStringLiteral("是否要保存刚才的设置？");

class WatermarkWindow : public DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        loginAs(QStringLiteral("alice"));
        SetLoginField(12, QStringLiteral("alicesite"));
    }
    // A new dialog each time, so every reopening reads wab.dat again, as the round-trip tests
    // need.
    std::unique_ptr<frm水印设置> open() { return std::make_unique<frm水印设置>(); }
    QString inFolder(const QString& name) const { return QDir(UserFolder).filePath(name); }
    QString wab() const { return inFolder(QStringLiteral("wab.dat")); }
    // The copies the saved settings name: each under a name of its own that its save gave it.
    QString pictureCopy() const { return inFolder(WatermarkPictureCopy(ReadWatermarkSettings(UserFolder).value())); }
    // value() throws std::bad_optional_access when no settings can be read, so this helper, like
    // pictureCopy(), is only used after a successful save.
    QString borderCopy() const { return inFolder(BorderCopy(ReadWatermarkSettings(UserFolder).value())); }
    // A small picture file outside the member's folder (PNG bytes whatever its name says).
    QString picture(const QString& name, QSize size, QColor colour) {
        // Pictures are made under the data root, outside the member's folder, so every pick is a
        // file that a save must copy in. The name's suffix still decides the saved extension:
        // "logo.gif" holding PNG bytes is saved with extension gif.
        const QString path = QDir(root()).filePath(name);
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        EXPECT_TRUE(img.save(path, "PNG"));
        return path;
    }
    // Picks the picture watermark and the border through the file dialogs, then saves.
    void chooseBothAndSave(frm水印设置& w, const QString& watermark, const QString& border) {
        // Each scripted answer is queued before the click that opens the file dialog, because the
        // dialog takes the next queued answer when it opens.
        prompts.answerText(watermark);
        w.cmdInputWaterPic_Click();
        prompts.answerText(border);
        w.cmdBorder_Click();
        w.cmdSave_Click();
    }
    // The handler is called directly after the index change, so the placement or style logic runs
    // once in a known order.
    static void pick(QComboBox* box, int index, const std::function<void()>& handler) {
        box->setCurrentIndex(index);
        handler();
    }
    // The text label's right and bottom gaps to the 600 × 450 panel.
    static QPoint gapsToBottomRight(const frm水印设置& w) {
        // Right gap = 600 − (x + width) and bottom gap = 450 − (y + height). For example, a label
        // at x = 500 with width 80 has a right gap of 20.
        const QRect r = w.labWaterMark->geometry();
        return QPoint(600 - (r.x() + r.width()), 450 - (r.y() + r.height()));
    }
};

// These are the controls' designed values before any settings are read.
TEST_F(WatermarkWindow, DesignedAsTheMemberSeesIt) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("水印、边框设置"));
    EXPECT_EQ(w->picSetWaterMark->size(), QSize(600, 450));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("说明："));
    EXPECT_EQ(w->Label3->text(), QStringLiteral("在上传图片时选择\"加入水印、边框\" 功能，则在上传时图片将被转换成600×600(像素) 以内的图片。"));
    // The size list is checked only by its count of 23 entries.
    EXPECT_EQ(w->cobFontSize->count(), 23);
    EXPECT_EQ(w->cobFontType->itemText(3), QStringLiteral("粗斜体"));
    EXPECT_EQ(w->cobVertical->itemText(2), QStringLiteral("底端对齐"));
    EXPECT_EQ(w->cmdSave->text(), QStringLiteral("&S.保存设置"));
    EXPECT_EQ(w->cmdClearText->toolTip(), QStringLiteral("清空文本框中的水印文字"));
    EXPECT_TRUE(w->cheBackStyle->isChecked());
    // Both 3-D boxes start disabled. They are enabled only by checking their frame box, and the
    // round-trip test relies on that order.
    EXPECT_FALSE(w->che3DBorder->isEnabled());
    EXPECT_FALSE(w->chePic3DBorder->isEnabled());
    EXPECT_TRUE(w->imgWaterMark->isHidden());
    // The border picture covers the whole 600 × 450 panel.
    EXPECT_EQ(w->imgBorder->geometry(), w->picSetWaterMark->rect());
    // The font list: the mapped names are there, the printer fonts are not.
    EXPECT_GE(w->cobFont->findText(QStringLiteral("宋体")), 0);
    // toUpper makes the check case-insensitive, so "Cpi" and "point" are excluded as well.
    for (int i = 0; i < w->cobFont->count(); ++i) {
        EXPECT_FALSE(w->cobFont->itemText(i).toUpper().contains(QLatin1String("CPI")));
        EXPECT_FALSE(w->cobFont->itemText(i).toUpper().contains(QLatin1String("POINT")));
    }
}

// Every hook in view() must be set, because an empty std::function converts to false. The message
// prints the index of a failing hook in the order listed.
TEST_F(WatermarkWindow, SetsEveryHookOfItsLogic) {
    auto w = open();
    const WatermarkDialogView& v = w->view();
    const bool hooks[] = {bool(v.setText),     bool(v.showSettings),         bool(v.setBorderFlag),
                          bool(v.showWatermarkCopy), bool(v.showBorderCopy), bool(v.placeAll),
                          bool(v.settings),    bool(v.pictureWatermarkPath), bool(v.borderPath),
                          bool(v.saveEnabled), bool(v.setSaveEnabled)};
    // std::size counts the array, so the loop checks all eleven hooks.
    for (size_t i = 0; i < std::size(hooks); ++i) EXPECT_TRUE(hooks[i]) << "hook " << i;
}

// The edge cases worth pinning, each from a fresh member folder.
TEST_F(WatermarkWindow, EdgeCases) {
    // Each case runs against the same fixture. The loop below resets the file, the copies, the
    // login field and the prompts between cases.
    const struct Case {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"first opening: the site host, right and bottom, Arial Black 15 italic, nothing to save",
         [this] {
             auto w = open();
             // With no wab.dat, the text is built from login field 12.
             EXPECT_EQ(w->txtWaterMark->text(), QStringLiteral("www.alicesite.sitehost.test"));
             EXPECT_EQ(w->labWaterMark->label().text, w->txtWaterMark->text());
             // Index 2 is right-aligned in the horizontal list and bottom-aligned in the vertical
             // list. The picture defaults to left (0) and bottom (2).
             EXPECT_EQ(w->cobLevel->currentIndex(), 2);
             EXPECT_EQ(w->cobVertical->currentIndex(), 2);
             EXPECT_EQ(w->cobPicLevel->currentIndex(), 0);
             EXPECT_EQ(w->cobPicVertical->currentIndex(), 2);
             EXPECT_EQ(w->cobFont->currentText(), QStringLiteral("Arial Black"));
             EXPECT_EQ(w->cobFontSize->currentText(), QStringLiteral("15"));
             EXPECT_EQ(w->cobFontType->currentText(), QStringLiteral("斜体"));
             const QFont f = w->labWaterMark->label().font;
             EXPECT_EQ(f.family(), QStringLiteral("Arial Black"));
             // The expected pixel sizes in these tests are the point size × 4 / 3, rounded: 15 →
             // 20, 30 → 40, 26 → 34.67 → 35.
             EXPECT_EQ(f.pixelSize(), 20);
             EXPECT_TRUE(f.bold());
             EXPECT_TRUE(f.italic());
             // The label keeps a 20-pixel margin from the right and bottom edges, within one
             // pixel.
             const QPoint gaps = gapsToBottomRight(*w);
             EXPECT_NEAR(gaps.x(), 20, 1);
             EXPECT_NEAR(gaps.y(), 20, 1);
             EXPECT_FALSE(w->cmdSave->isEnabled());
         }},
        {"no registered domain: the service's own host",
         [this] {
             // The loop restores field 12 after this case.
             SetLoginField(12, QString());
             EXPECT_EQ(open()->txtWaterMark->text(), QStringLiteral("www.sitehost.test"));
         }},
        {"粗斜体 then 斜体 stays bold and italic",
         [this] {
             auto w = open();
             // Index 0 clears bold, so the later check shows that bold comes back from the style
             // picks and is not left over from the default.
             pick(w->cobFontType, 0, [&] { w->cobFontType_Click(); });
             EXPECT_FALSE(w->labWaterMark->label().font.bold());
             // Index 3 is bold italic. Picking index 1 (italic) afterwards must still leave bold
             // on, as the checks below require.
             pick(w->cobFontType, 3, [&] { w->cobFontType_Click(); });
             pick(w->cobFontType, 1, [&] { w->cobFontType_Click(); });
             EXPECT_TRUE(w->labWaterMark->label().font.bold());
             EXPECT_TRUE(w->labWaterMark->label().font.italic());
             EXPECT_TRUE(w->cmdSave->isEnabled());
         }},
        {"a typed size applies at once and the label is placed again; no number leaves it",
         [this] {
             auto w = open();
             const int before = w->labWaterMark->width();
             w->cobFontSize->setEditText(QStringLiteral(" 30 "));
             // The size applies on edit, and the label is placed again: it grows and keeps its
             // 20-pixel gaps.
             EXPECT_EQ(w->labWaterMark->label().font.pixelSize(), 40);
             EXPECT_GT(w->labWaterMark->width(), before);
             EXPECT_NEAR(gapsToBottomRight(*w).x(), 20, 1);
             EXPECT_NEAR(gapsToBottomRight(*w).y(), 20, 1);
             // A non-number, empty text, zero and a negative number are all ignored, so the size
             // stays at 40 pixels.
             for (const char* bad : {"3x", "", "0", "-4"}) {
                 w->cobFontSize->setEditText(QString::fromLatin1(bad));
                 EXPECT_EQ(w->labWaterMark->label().font.pixelSize(), 40) << bad;
             }
         }},
        {"a text of exactly null reads back as no settings",
         [this] {
             {
                 // This dialog is scoped so it is destroyed before the reopening below.
                 auto w = open();
                 w->txtWaterMark->setText(QStringLiteral("null"));
                 pick(w->cobLevel, 0, [&] { w->PlaceTextLevel(); });
                 w->cmdSave_Click();
             }
             // The saved row's text is exactly "null", which the reader treats as no settings. The
             // dialog therefore opens with its defaults, including index 2 instead of the saved 0,
             // and with nothing to save.
             auto w = open();
             EXPECT_EQ(w->txtWaterMark->text(), QStringLiteral("www.sitehost.test"));  // the designed text
             EXPECT_EQ(w->cobLevel->currentIndex(), 2);
             EXPECT_FALSE(w->cmdSave->isEnabled());
         }},
        {"a .jpeg watermark is kept as watermark-<serial>.peg and field 18 is peg",
         [this] {
             // Red PNG bytes under a .jpeg name, 40 × 30.
             const QString jpeg = picture(QStringLiteral("logo.jpeg"), QSize(40, 30), Qt::red);
             {
                 auto w = open();
                 prompts.answerText(jpeg);
                 w->cmdInputWaterPic_Click();
                 // The watermark file dialog offers gif, jpg and ico.
                 EXPECT_EQ(prompts.records().first().text, QStringLiteral("图片文件 (*.gif *.jpg *.ico)"));
                 // The dialog is never shown here, so isVisible() alone would be false;
                 // !isHidden() carries the check.
                 EXPECT_TRUE(w->imgWaterMark->isVisible() || !w->imgWaterMark->isHidden());
                 // The default placement is left and bottom with 20-pixel margins: x = 20 and y =
                 // 450 − 30 − 20 = 400.
                 EXPECT_EQ(w->imgWaterMark->geometry(), QRect(20, 450 - 30 - 20, 40, 30));
                 w->cmdSave_Click();
             }
             // The copy name comes from the reread settings: it starts with "watermark-" and keeps
             // the truncated "peg" suffix.
             EXPECT_TRUE(pictureCopy().endsWith(QStringLiteral(".peg")));
             EXPECT_TRUE(QFileInfo(pictureCopy()).fileName().startsWith(QStringLiteral("watermark-")));
             EXPECT_EQ(readFile(pictureCopy()), readFile(jpeg));
             const auto s = ReadWatermarkSettings(UserFolder);
             ASSERT_TRUE(s.has_value());
             EXPECT_TRUE(s->hasPicture);
             EXPECT_EQ(s->pictureExtension, QStringLiteral("peg"));
             auto w = open();
             EXPECT_FALSE(w->imgWaterMark->isHidden());
             EXPECT_EQ(w->imgWaterMark->picture().size(), QSize(40, 30));
             // After reopening, the watermark path label holds the saved extension.
             EXPECT_EQ(w->labPicWaterPath->text(), QStringLiteral("peg"));
         }},
        {"closing with changes and answering No leaves wab.dat as it was",
         [this] {
             {
                 auto w = open();
                 // A first save with the defaults gives a baseline wab.dat to compare against.
                 w->cmdSave_Click();
             }
             const QByteArray before = readFile(wab());
             auto w = open();
             w->txtWaterMark->setText(QStringLiteral("改过的"));
             prompts.clear();
             // No is queued before the quit click that asks.
             prompts.answer(vbNo);
             w->cmdQuit_Click();
             ASSERT_EQ(prompts.records().size(), 1);
             EXPECT_EQ(prompts.records()[0].text, kAskSave);
             EXPECT_EQ(prompts.records()[0].style, vbQuestion | vbYesNo);
             EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
             // Answering No writes nothing, so the file is byte-identical to the baseline.
             EXPECT_EQ(readFile(wab()), before);
         }},
        {"closing with changes and answering Yes saves first",
         [this] {
             auto w = open();
             w->txtWaterMark->setText(QStringLiteral("改过的"));
             prompts.answer(vbYes);
             // The window is shown so that close() goes through the same ask-on-close path.
             w->show();  // the title bar's close button
             w->close();
             EXPECT_TRUE(w->isHidden());
             // The question comes first, then the saved message from the save that Yes triggers.
             EXPECT_EQ(prompts.messages(), (QStringList{kAskSave, kSaved}));
             EXPECT_EQ(ReadWatermarkSettings(UserFolder)->text, QStringLiteral("改过的"));
         }},
        {"closing without changes asks nothing",
         [this] {
             auto w = open();
             w->cmdQuit_Click();
             EXPECT_TRUE(prompts.records().isEmpty());
             // With nothing changed, closing does not write wab.dat at all.
             EXPECT_FALSE(QFileInfo::exists(wab()));
         }},
    };
    // Each case gets a clean folder and prompt script, so one case's saved file or copies cannot
    // change the next case's first opening.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only copies matching watermark* are removed here.
        QFile::remove(wab());
        for (const QString& copy : QDir(UserFolder).entryList({QStringLiteral("watermark*")}, QDir::Files))
            QFile::remove(inFolder(copy));
        // The "no registered domain" case empties field 12, so it is set again before every case.
        SetLoginField(12, QStringLiteral("alicesite"));
        prompts.clear();
        c.run();
    }
}

// Every control is moved away from its default, saved, and checked after reopening, so a setting
// that is dropped or swapped shows.
TEST_F(WatermarkWindow, SavingAndReopeningRestoresEverySetting) {
    const QString logo = picture(QStringLiteral("logo.gif"), QSize(50, 20), Qt::blue);
    const QString frame = picture(QStringLiteral("frame.png"), QSize(8, 8), Qt::green);
    {
        auto w = open();
        w->txtWaterMark->setText(QStringLiteral("我的水印"));
        // Typing a font name takes effect only when cobFont_Click runs.
        w->cobFont->setEditText(QStringLiteral("宋体"));
        w->cobFont_Click();
        w->cobFontSize->setEditText(QStringLiteral("26"));
        pick(w->cobFontType, 2, [&] { w->cobFontType_Click(); });
        // The colour answer is queued before the button opens the colour dialog.
        prompts.answerColor(QColor(255, 0, 0));
        w->cmdSetFontColor_Click();
        prompts.answerColor(QColor(0, 0, 128));
        w->cmdSetBackColor_Click();
        // cheBorder must be clicked first: click() does nothing on a disabled box, and che3DBorder
        // stays disabled until the frame is on.
        w->cheBorder->click();
        w->che3DBorder->click();
        w->cheUnderline->click();
        w->cheStrikethru->click();
        pick(w->cobLevel, 1, [&] { w->PlaceTextLevel(); });
        pick(w->cobVertical, 0, [&] { w->PlaceTextVertical(); });
        prompts.answerText(logo);
        w->cmdInputWaterPic_Click();
        pick(w->cobPicLevel, 2, [&] { w->PlacePictureLevel(); });
        pick(w->cobPicVertical, 1, [&] { w->PlacePictureVertical(); });
        // The same order holds for the picture frame and its 3-D box.
        w->chePicBorder->click();
        w->chePic3DBorder->click();
        prompts.answerText(frame);
        w->cmdBorder_Click();
        // The border file dialog offers only gif.
        EXPECT_EQ(prompts.records().last().text, QStringLiteral("图片文件 (*.gif)"));
        ASSERT_TRUE(w->cmdSave->isEnabled());
        w->cmdSave_Click();
        EXPECT_EQ(prompts.messages(), QStringList{kSaved});
        EXPECT_EQ(prompts.records().last().style, vbInformation);
        EXPECT_EQ(prompts.records().last().title, QStringLiteral("提示"));
        // A successful save disables the save button until the next change.
        EXPECT_FALSE(w->cmdSave->isEnabled());
    }
    EXPECT_EQ(readFile(pictureCopy()), readFile(logo));
    EXPECT_EQ(readFile(borderCopy()), readFile(frame));

    auto w = open();
    EXPECT_EQ(w->txtWaterMark->text(), QStringLiteral("我的水印"));
    EXPECT_EQ(w->cobFont->currentText(), QStringLiteral("宋体"));
    EXPECT_EQ(w->cobFontSize->currentText(), QStringLiteral("26"));
    EXPECT_EQ(w->cobFontType->currentText(), QStringLiteral("粗体"));
    // Colours are stored with red in the low byte: red (255, 0, 0) becomes 0x0000FF.
    EXPECT_EQ(w->textColor(), 0x0000FF);
    // Navy (0, 0, 128) puts 128 in the high byte, giving 0x800000.
    EXPECT_EQ(w->backColor(), 0x800000);
    EXPECT_FALSE(w->cheBackStyle->isChecked());
    EXPECT_TRUE(w->cheBorder->isChecked());
    EXPECT_TRUE(w->che3DBorder->isChecked());
    EXPECT_TRUE(w->che3DBorder->isEnabled());
    EXPECT_TRUE(w->cheUnderline->isChecked());
    EXPECT_TRUE(w->cheStrikethru->isChecked());
    EXPECT_EQ(w->cobLevel->currentIndex(), 1);
    EXPECT_EQ(w->cobVertical->currentIndex(), 0);
    EXPECT_EQ(w->cobPicLevel->currentIndex(), 2);
    EXPECT_EQ(w->cobPicVertical->currentIndex(), 1);
    EXPECT_TRUE(w->chePicBorder->isChecked());
    EXPECT_TRUE(w->chePic3DBorder->isChecked());
    // These labels hold the picture and border flags as "1" or "0".
    EXPECT_EQ(w->labPicWatermark->text(), QStringLiteral("1"));
    EXPECT_EQ(w->labBorder->text(), QStringLiteral("1"));
    // On reopening, no newly picked border path is pending.
    EXPECT_TRUE(w->labBorderPath->text().isEmpty());
    EXPECT_FALSE(w->cmdSave->isEnabled());
    // The preview shows the saved look: the label in its font, colours and frame, placed; the
    // picture with its 3-D frame at the right edge, centred; the border over the panel.
    const OverlayLabel& label = w->labWaterMark->label();
    EXPECT_EQ(label.font.family(), QStringLiteral("宋体"));
    // 26 × 4 / 3 = 34.67, which rounds to 35.
    EXPECT_EQ(label.font.pixelSize(), 35);
    EXPECT_TRUE(label.font.bold());
    EXPECT_TRUE(label.font.underline());
    EXPECT_TRUE(label.font.strikeOut());
    EXPECT_EQ(label.foreColor, QColor(255, 0, 0));
    EXPECT_EQ(label.backColor, QColor(0, 0, 128));
    EXPECT_FALSE(label.transparent);
    EXPECT_EQ(label.frame, OverlayFrame::Sunken3D);
    // Horizontal index 1 centres the label, and vertical index 0 puts it 20 pixels from the top.
    EXPECT_NEAR(w->labWaterMark->x(), (600 - w->labWaterMark->width()) / 2.0, 1);
    EXPECT_EQ(w->labWaterMark->y(), 20);
    // The 3-D frame adds 2 pixels on each side, so 50 × 20 becomes 54 × 24. It is placed at x =
    // 600 − 54 − 20 = 526 and y = (450 − 24) / 2 = 213.
    EXPECT_EQ(w->imgWaterMark->geometry(), QRect(600 - 54 - 20, (450 - 24) / 2, 54, 24));
    EXPECT_EQ(w->imgBorder->picture().size(), QSize(8, 8));

    // Saving again without new pictures keeps the copies.
    w->cheUnderline->click();
    w->cmdSave_Click();
    EXPECT_EQ(readFile(pictureCopy()), readFile(logo));
    EXPECT_EQ(readFile(borderCopy()), readFile(frame));
}

// The same file is used for both watermark and border.
TEST_F(WatermarkWindow, RemovingPicturesKeepsTheirCopiesButClearsTheFlags) {
    const QString logo = picture(QStringLiteral("logo.gif"), QSize(10, 10), Qt::blue);
    auto w = open();
    chooseBothAndSave(*w, logo, logo);
    // Removing the pictures clears only the dialog's flags and previews, not the files.
    w->cmdCancelWaterPic_Click();
    w->cmdCancelBorder_Click();
    EXPECT_TRUE(w->imgWaterMark->isHidden());
    EXPECT_TRUE(w->imgBorder->picture().isNull());
    w->cmdSave_Click();
    const auto s = ReadWatermarkSettings(UserFolder);
    EXPECT_FALSE(s->hasPicture);
    EXPECT_EQ(s->pictureExtension, QString());
    EXPECT_FALSE(s->hasBorder);
    // Still named by the settings, whose flags say they are not laid.
    EXPECT_TRUE(QFileInfo::exists(pictureCopy()));
    EXPECT_TRUE(QFileInfo::exists(borderCopy()));
}

// Settings claim a picture and a border, but no copy files were ever written.
TEST_F(WatermarkWindow, MissingCopiesLeaveTheirPreviewsEmptyAndTheirFlagsAsRead) {
    // Parsing no fields gives the reader's defaults. Only the text and the flags are set on top of
    // them.
    WatermarkSettings s = WatermarkSettingsFromFields({});
    s.text = QStringLiteral("水印");
    s.hasPicture = true;
    s.pictureExtension = QStringLiteral("gif");
    s.hasBorder = true;
    WriteWatermarkSettings(UserFolder, s);
    auto w = open();
    EXPECT_TRUE(w->imgWaterMark->isHidden());
    EXPECT_TRUE(w->imgBorder->picture().isNull());
    // The flags show as read even though the previews are empty.
    EXPECT_EQ(w->labPicWatermark->text(), QStringLiteral("1"));
    EXPECT_EQ(w->labBorder->text(), QStringLiteral("1"));
    // A missing copy raises no prompt.
    EXPECT_TRUE(prompts.records().isEmpty());
}

// The saved copies are the member's own pictures, a camera's photo among them: reopening reads
// them under the sign of work, upright and whole, as picking them did.
TEST_F(WatermarkWindow, SavedCopiesOfLargePhotosAreReadUnderTheSignOfWork) {
    // A 4000 × 3000 JPEG written by the support helper, used as both picture and border.
    const QString photo = QDir(root()).filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(WriteLargeJpeg(photo, {4000, 3000, true, false, false, 90}));
    {
        auto w = open();
        chooseBothAndSave(*w, photo, photo);
    }
    // The watch is created after saving, so it counts only the work done while reopening.
    WorkWatch watch;
    auto w = open();
    // At least two reads: one for the picture copy and one for the border copy.
    EXPECT_GE(watch.works(), 2);
    // The two counts must be equal.
    EXPECT_EQ(watch.waiting(), watch.works());
    EXPECT_FALSE(w->imgWaterMark->isHidden());
    // The border keeps its full 4000 × 3000 size.
    EXPECT_EQ(w->imgBorder->picture().size(), QSize(4000, 3000));
}

TEST_F(WatermarkWindow, PickingFilesThatAreNoPicturesOrCancellingChangesNothing) {
    const QString notPicture = QDir(root()).filePath(QStringLiteral("notes.gif"));
    writeFile(notPicture, "just text");
    auto w = open();
    // Cancelled: silent.
    w->cmdInputWaterPic_Click();
    w->cmdBorder_Click();
    EXPECT_TRUE(prompts.messages().isEmpty());
    // No picture: refused by name, nothing changed.
    for (const auto& handler : {std::function<void()>([&] { w->cmdInputWaterPic_Click(); }),
                                std::function<void()>([&] { w->cmdBorder_Click(); })}) {
        prompts.clear();
        prompts.answerText(notPicture);
        handler();
        ASSERT_EQ(prompts.messages().size(), 1);
        // The message names only the file, not its full path.
        EXPECT_EQ(prompts.messages()[0], QStringLiteral("错误！ notes.gif：无效图片"));
        EXPECT_EQ(prompts.records().last().title, QStringLiteral("提示"));
        EXPECT_EQ(prompts.records().last().style, vbInformation);
    }
    EXPECT_TRUE(w->imgWaterMark->isHidden());
    // Both flags stay "0" and the path label stays empty, so there is still nothing to save.
    EXPECT_EQ(w->labPicWatermark->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->labPicWaterPath->text().isEmpty());
    EXPECT_EQ(w->labBorder->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->imgBorder->picture().isNull());
    EXPECT_FALSE(w->cmdSave->isEnabled());
}

// ---- what keeps the member's settings safe

TEST_F(WatermarkWindow, AFailedWriteKeepsTheOldFileAndLetsTheMemberTryAgain) {
    {
        // This first save writes "旧的" as the baseline that the failed saves must keep.
        auto w = open();
        w->txtWaterMark->setText(QStringLiteral("旧的"));
        w->cmdSave_Click();
    }
    const QByteArray before = readFile(wab());
    auto w = open();
    w->txtWaterMark->setText(QStringLiteral("新的"));
    prompts.clear();
    {
        // The fault lasts only for this block, so only this save fails at its write step.
        const paths::SafeWriteFault fault(wab(), paths::SafeWriteStep::Write);
        w->cmdSave_Click();
    }
    ASSERT_EQ(prompts.messages().size(), 1);
    // The local failure in its own words, without the runtime's number in front.
    EXPECT_EQ(prompts.messages()[0], paths::WriteFailureText(wab(), EIO));
    EXPECT_EQ(prompts.records()[0].title, QStringLiteral("错误提示"));
    // wab.dat keeps its old bytes, and the save button stays enabled for another try.
    EXPECT_EQ(readFile(wab()), before);
    EXPECT_TRUE(w->cmdSave->isEnabled());
    // filesIn must list only wab.dat.
    EXPECT_EQ(filesIn(UserFolder), QStringList{QStringLiteral("wab.dat")}) << "no temporary left";
    // A full disk and a refused folder are named in the member's words, the settings kept in the
    // dialog for the next try.
    const struct {
        int error;
        QString text;
    } disks[] = {{ENOSPC, QStringLiteral("磁盘空间不足，无法写入文件 wab.dat。")},
                 {EACCES, QStringLiteral("没有写入权限，无法写入文件 wab.dat。")}};
    for (const auto& d : disks) {
        prompts.clear();
        // Each fault is made with an empty path and an errno value, and each must show its own
        // message.
        const paths::FullDiskFault full(QString(), d.error);
        w->cmdSave_Click();
        EXPECT_EQ(prompts.messages(), QStringList{d.text});
        EXPECT_TRUE(w->cmdSave->isEnabled());
    }
    // After all three failures the file still holds the baseline.
    EXPECT_EQ(readFile(wab()), before);
    // Once the folder takes it, the same button saves.
    prompts.clear();
    // With every fault out of scope, the same dialog saves the "新的" text.
    w->cmdSave_Click();
    EXPECT_EQ(prompts.messages(), QStringList{kSaved});
    EXPECT_EQ(ReadWatermarkSettings(UserFolder)->text, QStringLiteral("新的"));
}

// Two ways for the save on closing to fail: a text holding a separator is refused before writing,
// and a fault fails the write itself.
TEST_F(WatermarkWindow, AFailedSaveOnClosingKeepsTheDialogOpenWithTheEdits) {
    const struct {
        const char* name;
        const char* text;
        bool unwritable;
    } cases[] = {
        {"a refused text", "a</F>b", false},
        {"an unwritable file", "新的", true},
    };
    // wab.dat is never deleted between cases. Each case relies on neither path writing it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = open();
        w->show();
        w->txtWaterMark->setText(QString::fromUtf8(c.text));
        prompts.clear();
        prompts.answer(vbYes);
        {
            // The optional holds a fault only for the unwritable case, and it ends with the block.
            std::optional<paths::SafeWriteFault> fault;
            if (c.unwritable) fault.emplace(wab(), paths::SafeWriteStep::Write);
            w->close();  // the title bar's close button
        }
        // The first message is the question; the second is the refusal or the write failure.
        ASSERT_EQ(prompts.messages().size(), 2);
        EXPECT_EQ(prompts.messages()[0], kAskSave);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->txtWaterMark->text(), QString::fromUtf8(c.text));
        EXPECT_TRUE(w->cmdSave->isEnabled());
        // Nothing was written, and the edits stay in the still-open dialog.
        EXPECT_FALSE(QFileInfo::exists(wab()));
        // Answered No, it closes and saves nothing.
        prompts.clear();
        prompts.answer(vbNo);
        // No is queued, so the quit button closes the dialog without writing.
        w->cmdQuit_Click();
        EXPECT_EQ(prompts.messages(), QStringList{kAskSave});
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(QFileInfo::exists(wab()));
    }
}

// Picking the saved copies themselves must keep their names and bytes.
TEST_F(WatermarkWindow, PickingTheSavedCopyItselfKeepsIt) {
    const QString logo = picture(QStringLiteral("logo.gif"), QSize(12, 12), Qt::blue);
    chooseBothAndSave(*open(), logo, logo);
    const QByteArray bytes = readFile(logo);
    auto w = open();
    prompts.clear();
    // The picked paths are inside the member's folder and are the copies' current names.
    const QString picked = pictureCopy(), pickedBorder = borderCopy();
    chooseBothAndSave(*w, picked, pickedBorder);
    EXPECT_EQ(prompts.messages(), QStringList{kSaved});
    // The settings still name the same copy files after the second save.
    EXPECT_EQ(pictureCopy(), picked);
    EXPECT_EQ(borderCopy(), pickedBorder);
    EXPECT_EQ(readFile(pictureCopy()), bytes);
    EXPECT_EQ(readFile(borderCopy()), bytes);
    EXPECT_EQ(ReadWatermarkSettings(UserFolder)->pictureExtension, QStringLiteral("gif"));
}

// No colour answer is queued, so both colour dialogs come back cancelled.
TEST_F(WatermarkWindow, ACancelledColourDialogChangesNothing) {
    auto w = open();
    const OverlayLabel before = w->labWaterMark->label();
    w->cmdSetFontColor_Click();
    w->cmdSetBackColor_Click();
    ASSERT_EQ(prompts.records().size(), 2);
    EXPECT_EQ(prompts.records()[0].kind, QStringLiteral("color"));
    EXPECT_EQ(w->labWaterMark->label().foreColor, before.foreColor);
    EXPECT_EQ(w->labWaterMark->label().backColor, before.backColor);
    EXPECT_TRUE(w->labWaterMark->label().transparent);
    EXPECT_TRUE(w->cheBackStyle->isChecked());
    // The default text colour is 0xFFFFFF (white), and the back colour is the negative system
    // colour.
    EXPECT_EQ(w->textColor(), 0xFFFFFF);
    EXPECT_EQ(w->backColor(), kButtonFaceColor);
    EXPECT_FALSE(w->cmdSave->isEnabled());
}

// One dialog is reused for all three separators, and the prompts are cleared before each.
TEST_F(WatermarkWindow, ATextHoldingASeparatorIsRefusedAndNothingSaved) {
    auto w = open();
    for (const char* text : {"a</F>b", "<//R>", "x<///T>"}) {
        prompts.clear();
        w->txtWaterMark->setText(QString::fromLatin1(text));
        w->cmdSave_Click();
        ASSERT_EQ(prompts.records().size(), 1) << text;
        EXPECT_EQ(prompts.records()[0].text, QStringLiteral("水印文字中不能包含“</F>”、“<//R>”或“<///T>”。"));
        EXPECT_EQ(prompts.records()[0].style, vbInformation);
        EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
        // A refused text writes no file and leaves save enabled.
        EXPECT_FALSE(QFileInfo::exists(wab()));
        EXPECT_TRUE(w->cmdSave->isEnabled());
    }
}

}  // namespace
