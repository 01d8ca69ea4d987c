// The preface editor's logic: the load of the style and its defaults, the colours and the
// back-colour box, the line rule through the window's hooks, and the apply and the reset against
// the emulator through the publish dialog's work.
#include <gtest/gtest.h>

#ifdef TAVOLIN_HAVE_EMULATOR

#include "imaging/cropdialog.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "site/pagefile.h"
#include "site/publishdialog.h"
#include "site/sitemodel.h"
#include "celleditor/picturesources.h"
#include "celleditor/ui/picturedialogs.h"
#include "celleditor/ui/previewcopies.h"
#include "imaging/ui/cropwindow.h"
#include "siteoptions/prefaceeditor.h"
#include "siteoptions/ui/prefaceeditorwindow.h"
#include "state/celleditorstate.h"
#include "state/imagingstate.h"
#include "state/loginstate.h"
#include "state/prefaceeditorwindowlabels.h"
#include "state/sitestate.h"
#include "support/eventually.h"
#include "support/largepictures.h"
#include "support/modalwatcher.h"
#include "support/publishfixture.h"

#include <QColor>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <deque>

namespace {

// The prompt a successful apply ends with; when a background picture went up first, it is joined
// straight onto the upload message to form a single prompt (see the checks of prompts.messages()
// after each apply).
const QString kPrefaceUpdated = QStringLiteral("网站更新成功！");
// Shown as its own prompt after the upload message when the publish call UploadWebsite2 is
// scripted to answer Error_0007, so the member hears both that the picture arrived and that the
// page did not.
const QString kRefused = QStringLiteral("错误(0007)：抱歉！网页数据更新失败，请您稍后再试...");
// Shown when login field 12 is empty; the apply then returns false and stores nothing locally.
const QString kNoDomain =
    QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。");

// Drives PrefaceEditorController without a window: every view hook writes into a member field
// below, so a test reads what the window would have shown and feeds the answers its dialogs would
// give.
class PrefaceEditor : public testsupport::PublishTest {
protected:
    void SetUp() override {
        PublishTest::SetUp();
        // Must run again whenever `editor` is reassigned, since a freshly built controller has
        // none of these hooks set.
        wire();
    }
    void wire() {
        PrefaceEditorView& v = editor.view;
        // lines and setLines share the `lines` member, so a test can edit a line directly and the
        // controller sees it on its next call.
        v.lines = [this] { return lines; };
        v.setLines = [this](const QStringList& l) { lines = l; };
        // Recorded as a (line, position) pair so tests can compare it with std::make_pair.
        v.focusLine = [this](int line, int position) { focus = {line, position}; };
        v.selectEffect = [this](int e) { effect = e; };
        v.effect = [this] { return effect; };
        v.showFontColor = [this](const QColor& c) { fontSwatch = c.name(); };
        v.setBackColorSwatch = [this](const QColor& c) { backSwatch = c.name(); };
        v.showBackColorSwatch = [this](bool on) { backSwatchShown = on; };
        v.setNoBackColor = [this](bool on) { noBackColor = on; };
        v.enableEdits = [this](bool on) { editsEnabled = on; };
        v.setBackgroundPath = [this](const QString& p) { backgroundPath = p; };
        v.navigatePreview = [] {};
        v.refreshPreview = [this] { ++refreshes; };
        // Each colour dialog takes the next queued colour; an empty queue answers std::nullopt,
        // which the tests use as a cancelled dialog.
        v.chooseColor = [this]() -> std::optional<QColor> {
            if (colours.empty()) return std::nullopt;
            const QColor c = colours.front();
            colours.pop_front();
            return c;
        };
        // Answers the same file on every call, and std::nullopt while chosenFile is unset.
        v.choosePictureFile = [this]() -> std::optional<QString> { return chosenFile; };
        // Only counts offers; the crop test swaps in a hook that really cuts the picture.
        v.offerCrop = [this](const CropSource&) { ++cropOffers; };
        // The bool is ignored; the fake acts as if the member confirmed materialAddress in the
        // library straight away.
        v.showMaterials = [this](bool) {
            // What confirming a material in the library leaves.
            CellRecord[3] = materialAddress;
            PrefaceEditorWindowLabels::labBJFlag = QStringLiteral("3");
        };
        // Runs the publish dialog's work without showing it, so an apply reaches the emulator.
        v.showPublishDialog = [] { return RunPublishDialogWork(); };
    }
    // The main window's edit command for cell 10, the cell's page as the preview, and the load.
    void open(const QString& style = QString(), const QString& letter = QString()) {
        // The style and letter go into the local column before openEditor, and both page files are
        // written before Form_Load, so the load reads exactly this cell and the preview starts as
        // "old page".
        const int r = GetCellBaseRow(10);
        SiteSettings(LocalColumn, r + CellBlock::CellTextStyle) = style;
        SiteSettings(LocalColumn, r + CellBlock::CellText) = letter;
        openEditor(10);
        WritePageFile(QStringLiteral("10.html"), QStringLiteral("old page"));
        CopyPageFile(QStringLiteral("10.html"), QStringLiteral("setpic.html"));
        editor.Form_Load();
    }
    QByteArray page(const QString& name) { return testsupport::readFile(SitePagePath(name)); }
    // Counts UploadFile01 calls the emulator has recorded, one per picture upload.
    int uploads() { return emulator().calls(QStringLiteral("UploadFile01")).size(); }
    // Defaults to PublishColumn, which holds what the apply sent; pass LocalColumn to read what is
    // stored locally.
    QString row(int offset, int column = PublishColumn) { return SiteSettings(column, GetCellBaseRow(10) + offset); }

    PrefaceEditorController editor;
    // Starts as kLetterLines empty lines, the same state cmdClearLetter_Click leaves.
    QStringList lines = QStringList(kLetterLines, QString());
    // {-1, -1} means focusLine has not been called yet.
    std::pair<int, int> focus{-1, -1};
    // -1 is also what the view receives when no list entry is chosen.
    int effect = -1;
    QString fontSwatch, backSwatch;
    bool backSwatchShown = false;
    bool noBackColor = false;
    bool editsEnabled = false;
    QString backgroundPath;
    int refreshes = 0;
    std::deque<QColor> colours;
    std::optional<QString> chosenFile;
    int cropOffers = 0;
    QString materialAddress;
};

}  // namespace

// The window sets every hook its controller calls (the fake above stands in for it elsewhere).
TEST_F(PrefaceEditor, EveryHookIsListed) {
    // The required hooks are checked on a real window, since the fixture's own wiring cannot show
    // that the window sets them.
    openEditor(10);
    PrefaceEditorWindow window;
    // UnsetRequiredHooks lists the names of the hooks left unset; joining them into a string makes
    // a failure print those names.
    EXPECT_EQ(UnsetRequiredHooks(window.logic.view).join(u' ').toStdString(), "");
}

TEST_F(PrefaceEditor, LoadTakesTheStyleAndItsDefaults) {
    // In each case, field 10 is the effect, field 5 the font colour and field 6 the back colour.
    // For example, "#123456" with an empty field 6 loads as font "123456" with the 无 box ticked,
    // while the defaults keep the "#" on the back colour "#FF0000".
    const struct {
        const char* name;
        QString style;
        int effect;
        const char* font;  // PrefaceStyle 5 afterwards ("#" taken off by the colour reading)
        const char* back;  // PrefaceStyle 6
        bool noBack;
        bool editsEnabled;
        bool swatchShown;
    } cases[] = {
        {"no style: glow, white on red", QString(), 2, "FFFFFF", "#FF0000", false, false, false},
        {"plain without back colour ticks 无, the buttons staying off",
         QStringLiteral("1,01,40/25/25/25/,15,宋体,#123456,,0,0,0,0,0,0,,,,,,"), 0, "123456", "", true, false, false},
        {"plain with a back colour", QStringLiteral("1,01,40/25/25/25/,15,宋体,#123456,#00FF00,0,0,0,0,0,0,,,,,,"), 0,
         "123456", "00FF00", false, false, false},
        {"shadow without colours: white on red", QStringLiteral("1,01,40/25/25/25/,15,宋体,,,0,0,0,1,0,0,,,,,,"), 1,
         "FFFFFF", "#FF0000", false, false, false},
        {"a short style reads its missing fields empty", QStringLiteral("1,01"), 0, "000000", "", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller and new hooks for every case, and the three flags reset by hand,
        // because a load that never calls a hook would otherwise pass on the previous case's
        // value.
        editor = PrefaceEditorController();
        wire();
        editsEnabled = false;
        noBackColor = false;
        backSwatchShown = false;
        open(c.style);
        EXPECT_EQ(effect, c.effect);
        // Field 10 holds the chosen effect's index as text, so it must agree with the index the
        // view was given.
        EXPECT_EQ(editor.style().value(10), QString::number(c.effect));
        EXPECT_EQ(editor.style().value(5), QString::fromUtf8(c.font));
        EXPECT_EQ(editor.style().value(6), QString::fromUtf8(c.back));
        EXPECT_EQ(noBackColor, c.noBack);
        EXPECT_EQ(editsEnabled, c.editsEnabled);
        EXPECT_EQ(backSwatchShown, c.swatchShown);
        // The load resets both picture flags: row 1 of the pending pictures and the window's
        // background flag.
        EXPECT_EQ(PendingPictures.value(1, PendingPicture::Flag), QStringLiteral("0"));
        EXPECT_EQ(PrefaceEditorWindowLabels::labBJFlag, QStringLiteral("0"));
    }
    // An effect far beyond the list (a damaged setting) is held at its ends: no entry is chosen.
    for (const auto& [text, entry] : {std::pair{"1.6e35", 3}, std::pair{"-1e400", -1}, std::pair{"2.5E0", 2}}) {
        SCOPED_TRACE(text);
        editor = PrefaceEditorController();
        wire();
        // %1 fills field 10, the effect, and leaves the other fields as in the plain style above.
        open(QStringLiteral("1,01,40/25/25/25/,15,宋体,,,0,0,0,%1,0,0,,,,,,").arg(QLatin1String(text)));
        EXPECT_EQ(effect, entry);
    }
}

TEST_F(PrefaceEditor, BackColourAndTheNoneBoxAndACancelledColourDialog) {
    open(QStringLiteral("1,01,40/25/25/25/,15,宋体,#123456,#00FF00,0,0,0,0,0,0,,,,,,"));
    // Ticking 无 keeps the colour aside; unticking by hand brings it back.
    editor.chkFontBackColor_Click(true);
    EXPECT_EQ(editor.style().value(6), QString());
    EXPECT_FALSE(backSwatchShown);
    EXPECT_TRUE(editsEnabled);
    editor.chkFontBackColor_Click(false);
    // The kept colour comes back in the form the load read it, without the "#".
    EXPECT_EQ(editor.style().value(6), QStringLiteral("00FF00"));
    EXPECT_TRUE(backSwatchShown);

    // Choosing a back colour while 无 is ticked unticks it and keeps the chosen colour.
    editor.chkFontBackColor_Click(true);
    // Set by hand so that the next check can prove the colour choice called setNoBackColor(false);
    // the fake only records calls the controller makes.
    noBackColor = true;
    colours.push_back(QColor(0x11, 0x22, 0x33));
    editor.cmdSetFontBackColor_Click();
    EXPECT_FALSE(noBackColor);
    // A chosen colour is stored with "#" in upper case, while the swatch gets QColor::name(),
    // which is lower case (compare the font colour below: "#ABCDEF" stored, "#abcdef" shown).
    EXPECT_EQ(editor.style().value(6), QStringLiteral("#112233"));
    EXPECT_EQ(backSwatch, QStringLiteral("#112233"));
    EXPECT_TRUE(backSwatchShown);

    // A cancelled colour dialog changes no field, swatch or preview.
    const int before = refreshes;
    fontSwatch.clear();
    editor.cmdSetFontColor_Click();
    editor.cmdSetFontBackColor_Click();
    EXPECT_EQ(editor.style().value(5), QStringLiteral("#123456"));  // the preview put its "#" back
    EXPECT_EQ(editor.style().value(6), QStringLiteral("#112233"));
    EXPECT_TRUE(fontSwatch.isEmpty());
    // No refresh at all shows that a cancelled dialog does not even redraw the preview.
    EXPECT_EQ(refreshes, before);

    colours.push_back(QColor(0xAB, 0xCD, 0xEF));
    editor.cmdSetFontColor_Click();
    EXPECT_EQ(editor.style().value(5), QStringLiteral("#ABCDEF"));
    EXPECT_EQ(fontSwatch, QStringLiteral("#abcdef"));
    // An accepted colour refreshes the preview exactly once.
    EXPECT_EQ(refreshes, before + 1);
}

TEST_F(PrefaceEditor, LinesLoadAndOverflowThroughTheHooks) {
    // Stored letters use <br> between lines and &nbsp; for spaces; the load splits at <br> and
    // turns &nbsp; back into a space.
    open(QString(), QStringLiteral("第一行<br>第二&nbsp;行"));
    EXPECT_EQ(lines.mid(0, 2), (QStringList{QStringLiteral("第一行"), QStringLiteral("第二 行")}));
    // Loading alone is not an edit, so apply and reset stay off.
    EXPECT_FALSE(editsEnabled);
    lines[0] = QString(40, QLatin1Char('x'));
    editor.txtLetter_Change(0);
    // A line keeps 36 characters and the rest flows to the front of the next line: 40 − 36 = 4 x's
    // join "第二 行", giving a line of 8 characters, and the focus lands at its end.
    EXPECT_EQ(lines[0], QString(36, QLatin1Char('x')));
    EXPECT_EQ(lines[1], QStringLiteral("xxxx第二 行"));
    EXPECT_EQ(focus, std::make_pair(1, int(lines[1].size())));
    EXPECT_TRUE(editsEnabled);

    editor.txtLetter_KeyDown(1, Qt::Key_Up, 3);
    EXPECT_EQ(focus, std::make_pair(0, 3));

    editor.cmdClearLetter_Click();
    EXPECT_EQ(lines, QStringList(kLetterLines, QString()));
    EXPECT_EQ(focus, std::make_pair(0, 0));
}

TEST_F(PrefaceEditor, NewBackgroundIsUploadedPublishedAndServed) {
    open();
    // Markup and a space in the letter, to check the escaping in the published text row.
    lines[0] = QStringLiteral("欢迎 <b>光临</b>");
    chosenFile = pictureFile(QStringLiteral("spring.png"));
    // A PNG is taken without measuring: its path goes into the box, the background flag becomes
    // "1", and the preview page names the local file as its background.
    editor.cmdSearchBJ_Click();
    EXPECT_EQ(backgroundPath, *chosenFile);
    EXPECT_EQ(PrefaceEditorWindowLabels::labBJFlag, QStringLiteral("1"));
    EXPECT_EQ(cropOffers, 0);  // a PNG is never measured
    EXPECT_TRUE(page(QStringLiteral("setpic.html")).contains("background=\"" + chosenFile->toUtf8() + '"'));

    // cmdOK_Click returns true only when the whole apply succeeded.
    EXPECT_TRUE(editor.cmdOK_Click());
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("背景上传成功！") + kPrefaceUpdated}));
    EXPECT_EQ(uploads(), 1);
    EXPECT_FALSE(editsEnabled);
    EXPECT_EQ(DialogState, 99);
    // The upload is named grb plus the cell number, with the chosen file's extension kept.
    const QString address = PendingPictures.value(0, PendingPicture::UploadedUrl);
    EXPECT_TRUE(address.endsWith(QStringLiteral("/www网站素材/grb10.png"))) << address.toStdString();
    EXPECT_EQ(row(CellBlock::CellBackground), address);
    // Spaces become &nbsp; and < > are escaped. Empty lines still leave their separators, so the
    // number of <br> is one less than the number of lines.
    EXPECT_EQ(row(CellBlock::CellText), QStringLiteral("欢迎&nbsp;&lt;b&gt;光临&lt;/b&gt;<br><br><br><br><br><br><br>"));
    // With no stored style, the defaults are published: font #FFFFFF (the "#" is added back), back
    // #FF0000, and effect 2.
    EXPECT_EQ(row(CellBlock::CellTextStyle), QStringLiteral("1,01,40/25/25/25/,15,宋体,#FFFFFF,#FF0000,0,0,0,2,0,0,,,,,,"));
    EXPECT_TRUE(row(CellBlock::CellTextHtml).contains(QStringLiteral("glow(color=#FF0000")));
    // After the apply, the published page is the preview page.
    EXPECT_EQ(page(QStringLiteral("10.html")), page(QStringLiteral("setpic.html")));
    EXPECT_TRUE(servedSite().contains(address));
    // The emulator serves the uploaded picture at the address the site refers to.
    EXPECT_EQ(emulator().get(address).status, 200);
}

TEST_F(PrefaceEditor, ACroppedBackgroundIsUploadedAsGrbTenJpg) {
    open();
    // The choice dialog's crop, confirmed at once, its cut recorded as the size dialog records it.
    editor.view.offerCrop = [this](const CropSource& source) {
        ++cropOffers;
        CropDialogView view;
        view.place = [](const CropGeometry&) {};
        view.showPicture = [](const QImage&) {};
        view.turnedPreview = [](const QImage& unturned, int) { return unturned; };
        CropDialogController crop(view);
        crop.load(source);
        const std::optional<CropCut> cut = crop.confirm();
        ASSERT_TRUE(cut);
        RecordCellCut(*cut, false);
    };
    // 800×600 is larger than the cell's 340×215 area, so choosing this file offers the crop.
    QImage big(800, 600, QImage::Format_RGB32);
    big.fill(Qt::blue);
    const QString bigFile = UserFolder + QStringLiteral("/temp/holiday.jpg");
    ASSERT_TRUE(big.save(bigFile));
    chosenFile = bigFile;
    editor.cmdSearchBJ_Click();
    EXPECT_EQ(cropOffers, 1);
    const QString cut = UserFolder + QStringLiteral("/temp/grb10.jpg");
    EXPECT_EQ(CellRecord[3], cut);
    // The cut is written to grb10.jpg in the temp folder at exactly the cell's size, and the cell
    // record points at it.
    EXPECT_EQ(QImage(cut).size(), QSize(340, 215));
    EXPECT_EQ(backgroundPath, bigFile);  // the box keeps the chosen file

    EXPECT_TRUE(editor.cmdOK_Click());
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("背景上传成功！") + kPrefaceUpdated}));
    const QString address = PendingPictures.value(0, PendingPicture::UploadedUrl);
    // The cut JPEG, not the chosen file, is what gets uploaded, under the .jpg name.
    EXPECT_TRUE(address.endsWith(QStringLiteral("/www网站素材/grb10.jpg"))) << address.toStdString();
    EXPECT_TRUE(servedSite().contains(address));
    EXPECT_EQ(emulator().get(address).status, 200);
}

TEST_F(PrefaceEditor, PictureRulesBeforeAnythingIsStored) {
    open();
    // Kept to prove that a refused file leaves the cell record as it was.
    const QString old = CellRecord[3];
    // An unreadable JPEG changes nothing; the member is told which file it was.
    const QString broken = UserFolder + QStringLiteral("/temp/broken.jpg");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    chosenFile = broken;
    editor.cmdSearchBJ_Click();
    EXPECT_EQ(CellRecord[3], old);
    EXPECT_TRUE(PendingPictures.value(0, PendingPicture::LocalFile).isEmpty());
    EXPECT_EQ(PrefaceEditorWindowLabels::labBJFlag, QStringLiteral("0"));
    // The message names only the file name, not its folder.
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("错误！ broken.jpg：无效图片")});
    prompts.clear();

    // A JPEG larger than the cell offers the choice and the crop in mode 0.
    QImage big(400, 100, QImage::Format_RGB32);
    big.fill(Qt::red);
    const QString bigFile = UserFolder + QStringLiteral("/temp/big.jpg");
    ASSERT_TRUE(big.save(bigFile));
    chosenFile = bigFile;
    editor.cmdSearchBJ_Click();
    EXPECT_EQ(cropOffers, 1);
    EXPECT_EQ(CropTargetMode, 0);
    // imgSize holds the measured size of the chosen picture.
    EXPECT_EQ(PrefaceEditorWindowLabels::imgSize.size(), QSize(400, 100));
    EXPECT_EQ(CellRecord[3], bigFile);

    // A picture of another kind over 500 KB is refused with its message.
    const QString huge = UserFolder + QStringLiteral("/temp/huge.png");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A 2 MB file of filler bytes: only the size message is expected, so the 500 KB rule
        // answers without the content ever being judged.
        f.write(QByteArray(2 * 1024 * 1024, 'x'));
    }
    chosenFile = huge;
    editor.cmdSearchBJ_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("错误！文件：") + huge + QStringLiteral(" 的大小超出500K！")});
    EXPECT_TRUE(backgroundPath.isEmpty());
    // The cell record keeps the last accepted file, not the refused one.
    EXPECT_EQ(CellRecord[3], bigFile);
}

TEST_F(PrefaceEditor, MaterialAndRemovalAreWrittenToTheBackgroundRow) {
    open();
    materialAddress = QStringLiteral("http://sc.example/pwtd/sc01/bj/a.jpg");
    // Opening the library points labSCURL at the background page for cell 10; the fake then leaves
    // the material address in the cell record, and the preview names that address.
    editor.CmdBJSC_Click();
    EXPECT_TRUE(PrefaceEditorWindowLabels::labSCURL.endsWith(QStringLiteral("/pwtd/sc01/bj10.aspx")));
    EXPECT_EQ(PrefaceEditorWindowLabels::labURLFlag, QStringLiteral("0"));
    EXPECT_TRUE(page(QStringLiteral("setpic.html")).contains(materialAddress.toUtf8()));
    EXPECT_TRUE(editor.cmdOK_Click());
    // A material is already on the web, so the apply uploads nothing and publishes its address as
    // the background.
    EXPECT_EQ(uploads(), 0);
    EXPECT_EQ(row(CellBlock::CellBackground), materialAddress);

    prompts.clear();
    // Removing the background counts as an edit; the apply then empties the background row in both
    // the publish and the local columns.
    editor.cmdDelBJ_Click();
    EXPECT_TRUE(editsEnabled);
    EXPECT_TRUE(editor.cmdOK_Click());
    EXPECT_EQ(prompts.messages(), QStringList{kPrefaceUpdated});
    EXPECT_EQ(row(CellBlock::CellBackground), QString());
    EXPECT_EQ(row(CellBlock::CellBackground, LocalColumn), QString());
}

TEST_F(PrefaceEditor, ARefusedPublishAfterAnUploadLeavesTheEditToRetry) {
    open();
    chosenFile = pictureFile(QStringLiteral("spring.png"));
    editor.cmdSearchBJ_Click();
    // The picture upload still succeeds, so its message comes first, followed by the refusal.
    emulator().scriptReply(QStringLiteral("UploadWebsite2"), QStringLiteral("Error_0007"));
    EXPECT_FALSE(editor.cmdOK_Click());
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("背景上传成功！"), kRefused}));
    EXPECT_EQ(DialogState, 99);  // for the main window: a picture went up
    // Editing stays enabled so the member can press apply again.
    EXPECT_TRUE(editsEnabled);

    // The refused apply was taken back whole: the retry uploads the picture again.
    prompts.clear();
    EXPECT_TRUE(editor.cmdOK_Click());
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("背景上传成功！") + kPrefaceUpdated}));
    // The retry sends the picture again and publishes again: two uploads and two publish calls.
    EXPECT_EQ(uploads(), 2);
    EXPECT_EQ(publishCalls().size(), 2);
    EXPECT_FALSE(editsEnabled);
    EXPECT_TRUE(servedSite().contains(PendingPictures.value(0, PendingPicture::UploadedUrl)));
}

TEST_F(PrefaceEditor, ImageHostFromAnUpperCasePrefixAndNoDomain) {
    open();
    SetLoginField(6, QStringLiteral("WWW12"));
    chosenFile = pictureFile(QStringLiteral("spring.png"));
    editor.cmdSearchBJ_Click();
    emulator().scriptReply(QStringLiteral("UploadFile01"), QStringLiteral("Error"));  // the address is all we look at
    // The result is ignored; only the address the upload was sent to is checked.
    editor.cmdOK_Click();
    EXPECT_TRUE(PendingPictures.value(0, PendingPicture::UploadedUrl).startsWith(QStringLiteral("http://img12.")))
        << PendingPictures.value(0, PendingPicture::UploadedUrl).toStdString();

    prompts.clear();
    SetLoginField(12, QString());
    const QString before = row(CellBlock::CellText, LocalColumn);
    lines[0] = QStringLiteral("不会保存");
    EXPECT_FALSE(editor.cmdOK_Click());
    EXPECT_EQ(prompts.messages(), QStringList{kNoDomain});
    EXPECT_EQ(row(CellBlock::CellText, LocalColumn), before);
}

TEST_F(PrefaceEditor, ResetBringsBackTheStoredCell) {
    // Stored effect 1 and letter "旧信"; everything is changed below and then set back.
    open(QStringLiteral("1,01,40/25/25/25/,15,宋体,#123456,#00FF00,0,0,0,1,0,0,,,,,,"), QStringLiteral("旧信"));
    lines[0] = QStringLiteral("新的信");
    editor.txtLetter_Change(0);
    editor.cmdDelBJ_Click();
    effect = 2;
    editor.cmdView_Click();
    // The preview has been rewritten, so the reset has something to undo.
    EXPECT_NE(page(QStringLiteral("setpic.html")), QByteArray("old page"));

    // The reset reloads everything from the local rows: the letter, the effect from the stored
    // style, the flag "0", the background path, and the cell width in CellRecord[1]. It also
    // copies the preview back from 10.html.
    editor.cmdReSet_Click();
    EXPECT_EQ(lines[0], QStringLiteral("旧信"));
    EXPECT_EQ(effect, 1);
    EXPECT_EQ(PrefaceEditorWindowLabels::labBJFlag, QStringLiteral("0"));
    EXPECT_EQ(CellRecord[3], row(CellBlock::CellBackground, LocalColumn));
    EXPECT_EQ(CellRecord[1], QStringLiteral("340"));
    EXPECT_EQ(page(QStringLiteral("setpic.html")), QByteArray("old page"));
    EXPECT_FALSE(editsEnabled);
    EXPECT_TRUE(backgroundPath.isEmpty());
}

// A preview the disk refuses is not shown as current: the member hears it once while the editor
// is open, whichever step refused it, and the old page stays.
TEST_F(PrefaceEditor, APreviewTheDiskRefusesIsToldOnceAsNotCurrent) {
    open();
    prompts.clear();
    {
        // While `full` lives, writes under UserFolder fail with ENOSPC. The line change, two
        // previews and the reset all happen inside it, yet only one prompt is expected.
        const paths::FullDiskFault full(UserFolder);
        lines[0] = QStringLiteral("写不进去");
        editor.txtLetter_Change(0);
        editor.cmdView_Click();
        effect = 2;
        editor.cmdView_Click();
        EXPECT_EQ(page(QStringLiteral("setpic.html")), QByteArray("old page"));
        editor.cmdReSet_Click();
    }
    // The prompt wraps the platform's write-failure text for setpic.html and ENOSPC.
    EXPECT_EQ(prompts.messages(), QStringList{PreviewNotCurrentMessage(
                                      paths::WriteFailureText(SitePagePath(QStringLiteral("setpic.html")), ENOSPC))});
    EXPECT_TRUE(prompts.messages().value(0).endsWith(QStringLiteral("预览没有更新，显示的不是您现在的设置。")));
}

// ---- the window

class PrefaceEditorWindowTest : public testsupport::PublishTest {
protected:
    // Cell 10 without a letter, in the style given (none by default).
    void open(const QString& style = QString()) {
        // Unlike the controller fixture, this writes no letter and builds the real window; show()
        // makes the focus and visibility checks meaningful.
        const int r = GetCellBaseRow(10);
        SiteSettings(LocalColumn, r + CellBlock::CellTextStyle) = style;
        SiteSettings(LocalColumn, r + CellBlock::CellText).clear();
        openEditor(10);
        WritePageFile(QStringLiteral("10.html"), QStringLiteral("old page"));
        CopyPageFile(QStringLiteral("10.html"), QStringLiteral("setpic.html"));
        window = std::make_unique<PrefaceEditorWindow>();
        window->show();
    }
    QByteArray page(const QString& name) { return testsupport::readFile(SitePagePath(name)); }
    // Held by pointer so a loop can build a fresh window for each case and drop it with reset().
    std::unique_ptr<PrefaceEditorWindow> window;
};

TEST_F(PrefaceEditorWindowTest, OpensWithItsControlsAndEveryHookSet) {
    open();
    EXPECT_TRUE(UnsetRequiredHooks(window->logic.view).isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("卷着语设置"));
    // The cell's area, 340×215, is the same size that crops are cut to.
    EXPECT_EQ(window->labSize->text(), QStringLiteral("[区域大小：340×215(像素)]"));
    // With no stored style, the combo shows the entry for the default effect.
    EXPECT_EQ(window->cobTX1->currentText(), QStringLiteral("艺术字2"));
    EXPECT_FALSE(window->chkFontBackColor->isChecked());
    EXPECT_FALSE(window->cmdOK->isEnabled());
    EXPECT_FALSE(window->cmdReSet->isEnabled());
    // isVisibleTo checks the swatch relative to the window, not the screen.
    EXPECT_TRUE(window->labFontColor->isVisibleTo(window.get()));
}

// Whatever the stored style, the window opens with nothing to apply or set back until the member
// changes something.
TEST_F(PrefaceEditorWindowTest, OpensWithApplyAndResetOffWhateverTheStoredStyle) {
    // No style, a plain style without a back colour (the box loads ticked), and a shadow style
    // without colours.
    for (const QString& style : {QString(), QStringLiteral("1,01,40/25/25/25/,15,宋体,#123456,,0,0,0,0,0,0,,,,,,"),
                                 QStringLiteral("1,01,40/25/25/25/,15,宋体,,,0,0,0,1,0,0,,,,,,")}) {
        SCOPED_TRACE(style.toStdString());
        open(style);
        EXPECT_FALSE(window->cmdOK->isEnabled());
        EXPECT_FALSE(window->cmdReSet->isEnabled());
        // Clicking the box in either direction is an edit and enables both buttons.
        window->chkFontBackColor->click();
        EXPECT_TRUE(window->cmdOK->isEnabled());
        EXPECT_TRUE(window->cmdReSet->isEnabled());
        window.reset();
    }
}

TEST_F(PrefaceEditorWindowTest, TypingFlowsAndEnterMovesWithoutPressingAButton) {
    open();
    window->txtLetter[0]->setFocus();
    QTest::keyClicks(window->txtLetter[0], QString(37, QLatin1Char('a')));
    EXPECT_EQ(window->txtLetter[0]->text(), QString(36, QLatin1Char('a')));
    EXPECT_EQ(window->txtLetter[1]->text(), QStringLiteral("a"));
    EXPECT_TRUE(window->cmdOK->isEnabled());
    // The focus moves after the key event, so the check waits for it.
    ASSERT_EVENTUALLY(window->txtLetter[1]->hasFocus());

    // Return moves to the next line instead of triggering the dialog's default button: the window
    // stays open and no apply prompt appears.
    QTest::keyClick(window->txtLetter[1], Qt::Key_Return);
    ASSERT_EVENTUALLY(window->txtLetter[2]->hasFocus());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(prompts.messages().isEmpty());  // no apply ran
    QTest::keyClick(window->txtLetter[2], Qt::Key_Up);
    ASSERT_EVENTUALLY(window->txtLetter[1]->hasFocus());
}

TEST_F(PrefaceEditorWindowTest, StyleControlsReachTheirHandlers) {
    open();
    window->cobTX1->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as a member's
    // choice would emit it.
    window->cobTX1->activated(1);
    EXPECT_TRUE(window->cmdOK->isEnabled());

    window->chkFontBackColor->click();
    EXPECT_TRUE(window->labFontBackColor->isHidden());

    // A back colour chosen while "无" is ticked unticks the box and shows the swatch in that colour.
    prompts.answerColor(QColor(0x12, 0xAB, 0x34));
    window->cmdSetFontBackColor->click();
    EXPECT_FALSE(window->chkFontBackColor->isChecked());
    EXPECT_FALSE(window->labFontBackColor->isHidden());
    // The swatch shows its colour through the palette's Window role.
    EXPECT_EQ(window->labFontBackColor->palette().color(QPalette::Window), QColor(0x12, 0xAB, 0x34));

    prompts.answerColor(QColor(0xAB, 0xCD, 0xEF));
    window->cmdSetFontColor->click();
    EXPECT_EQ(window->labFontColor->palette().color(QPalette::Window), QColor(0xAB, 0xCD, 0xEF));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(PrefaceEditorWindowTest, ApplyPublishesTheLetterAndQuitSavesNothing) {
    open();
    window->txtLetter[0]->setText(QStringLiteral("给访客"));
    window->cobTX1->setCurrentIndex(1);
    // One click applies the typed line and the new effect, then publishes.
    window->cmdOK->click();
    EXPECT_EQ(prompts.messages(), QStringList{kPrefaceUpdated});
    EXPECT_FALSE(window->cmdOK->isEnabled());
    EXPECT_EQ(DialogState, 99);
    EXPECT_EQ(page(QStringLiteral("10.html")), page(QStringLiteral("setpic.html")));
    // The served site now carries the letter.
    EXPECT_TRUE(servedSite().contains(QStringLiteral("给访客")));

    const QString stored = SiteSettings(LocalColumn, GetCellBaseRow(10) + CellBlock::CellText);
    window->txtLetter[0]->setText(QStringLiteral("不保存"));
    // Quit closes the window and discards the unsaved line; the local row keeps the applied text.
    window->cmdQuit->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SiteSettings(LocalColumn, GetCellBaseRow(10) + CellBlock::CellText), stored);
}

#endif  // TAVOLIN_HAVE_EMULATOR

// A photo many times the cell's size, kept after the crop's close box, shows in the preview from a
// copy of the part the cell shows: the web engine is never given the whole photo to decode and
// hold. The page still names the photo, which is what the apply sends.
TEST_F(PrefaceEditorWindowTest, ALargePhotoShowsInThePreviewFromACopyOfThePartTheCellShows) {
    open();
    const QString photo = UserFolder + QStringLiteral("/photo.jpg");
    // A 6000×4000 JPEG, far beyond the cell's size.
    ASSERT_TRUE(testsupport::WriteLargeJpeg(photo, {6000, 4000, false, false, false, 90}));
    // The size dialog is answered with cmdSelect, and the crop window is shut by its close box, so
    // the whole photo is kept.
    const testsupport::ModalWatcher<PictureSizeDialog> size([](PictureSizeDialog* d) { d->cmdSelect->click(); });
    const testsupport::ModalWatcher<CropWindow> crop([](CropWindow* d) { d->close(); });
    prompts.answerText(photo);
    window->cmdSearchBJ->click();
    ASSERT_EQ(crop.seen(), 1);
    EXPECT_EQ(window->txtBJ->text(), photo);
    // The preview copy is made after the click, so the test waits for at least one copy to be
    // served.
    EXPECT_EVENTUALLY(window->previewCopies->served() >= 1);
    const QImage copy(window->previewCopies->copyOf(photo));
    // The copy has the cell's width and height from CellRecord[1] and [2].
    EXPECT_EQ(copy.size(), QSize(CellRecord.value(1).toInt(), CellRecord.value(2).toInt()));
    // The preview page still names the full photo, which is the file the apply would upload.
    EXPECT_TRUE(page(QStringLiteral("setpic.html")).contains("background=\"" + photo.toUtf8() + '"'));
}
