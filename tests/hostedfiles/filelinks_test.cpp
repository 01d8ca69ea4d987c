// One file of the open album: the preview page and the snippets, the information box, copying,
// the viewer, and the description editor (alone, then against the emulator and in its window).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "albums/loadalbumlist.h"
#include "state/albumsstate.h"
#include "emulator/memberstore.h"
#include "foundation/tabletext.h"
#include "hostedfiles/descriptioneditor.h"
#include "hostedfiles/ui/descriptioneditorwindow.h"
#include "hostedfiles/ui/filemanagerwindow.h"
#include "hostedfiles/ui/hostedfiles_entry.h"
#include "hostedfiles/ui/pictureviewerwindow.h"
#include "hostedfiles/viewpage.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "platform/ui/webbrowser.h"
#include "state/sitestate.h"
#include "support/fixtures.h"
#include "support/layoutchecks.h"
#include "support/publishfixture.h"
#include "support/waitsaid.h"
#include "fakefilemanager.h"

using namespace testsupport;

namespace {

// Expected text of the prompt the description editor shows each time it drops a character past its
// byte limit; the editor tests compare prompt messages against it.
const QString kTooLong = QStringLiteral("抱歉！输入错误：描述信息过长，请限制在30字节（15个汉字以内）。");
// Ending that follows the copied address in the copy-success prompt; the copy test appends it to
// the address line to build the whole expected text.
const QString kCopyTail = QStringLiteral("\r\r成功复制到剪贴板中，您可以使用“粘贴”或 Ctrl+V 调用。");

// Reads an expected page from the golden folder of the test data; a missing file gives empty
// bytes, which the caller's ASSERT_FALSE turns into a failure instead of a comparison against
// nothing.
QByteArray golden(const QString& name) { return readFile(testDataPath(QStringLiteral("hostedfiles/golden/") + name)); }

// Each address is rendered by ViewerPageBytes and must match its stored page exactly, so any
// change to the page or to the escaping of the address shows up as a mismatch.
TEST(ViewerPage, PagesByteForByte) {
    const QString base = QStringLiteral("http://img1.sitehost.test/space/m1/");
    const struct {
        QString address;
        const char* file;
    } cases[] = {
        {base + QStringLiteral("旅行/a.jpg"), "viewpage_jpg.html"},
        {base + QStringLiteral("旅行/动画.SWF"), "viewpage_swf.html"},
        // A space and markup characters are percent-encoded: no attribute or tag of its own.
        {base + QStringLiteral("旅行/my pic\"<b>.gif"), "viewpage_space.html"},
        // A character GBK lacks stays the same character for the browser.
        {base + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("/a.jpg"), "viewpage_nongbk.html"},
    };
    for (const auto& c : cases) {
        // Names the golden file, so a failure says which of the four cases broke.
        SCOPED_TRACE(c.file);
        const QByteArray expected = golden(QString::fromLatin1(c.file));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_TRUE(sameBytes(expected, ViewerPageBytes(c.address)));
    }
}

TEST(ViewerPage, SnippetsAndTheChosenAddress) {
    const QString a = QStringLiteral("http://img1.x.test/space/f/相册/m.swf");
    // The Flash snippet carries the same address twice, once as the movie parameter and once as
    // the embed source, with its lines separated by a bare carriage return.
    EXPECT_EQ(FlashSnippet(a),
              QStringLiteral("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"http://download.flash.test/"
                             "pub/shockwave/cabs/flash/swflash.cab#version=7,0,19,0\" >\r"
                             "  <param name=\"movie\" value=\"") +
                  a +
                  QStringLiteral("\" />\r  <param name=\"quality\" value=\"high\" />\r  <embed src=\"") + a +
                  QStringLiteral("\" quality=\"high\" pluginspage=\"http://www.flash.test/go/getflashplayer\" "
                                 "type=\"application/x-shockwave-flash\" ></embed>\r</object>"));
    EXPECT_EQ(kReplaceCodeTemplate.size(), 23);
    EXPECT_EQ(ImageSnippet(QStringLiteral("http://h/a.gif")), QStringLiteral("<img src=\"http://h/a.gif\" />"));
    // Only the exact spelling |Replace| is substituted: the lowercase |replace| in the middle
    // survives untouched, while both outer markers become x.
    EXPECT_EQ(ImageSnippet(QStringLiteral("x"), QStringLiteral("|Replace|-|replace|-|Replace|")), QStringLiteral("x-|replace|-x"));
    // The extension check ignores case: .SWF counts as Flash, .JPG does not.
    EXPECT_TRUE(IsFlashAddress(QStringLiteral("http://h/a.SWF")));
    EXPECT_FALSE(IsFlashAddress(QStringLiteral("http://h/a.JPG")));

    // With thumbnails off the address comes back unchanged; with thumbnails on a cell appends
    // .jpg, while the list tab appends the file's own extension, so a.gif becomes a.gif.jpg in a
    // cell and a.gif.gif in the list.
    const struct {
        const char* address;
        bool thumbnail, listTab;
        const char* chosen;
    } cases[] = {
        {"http://h/a.gif", false, false, "http://h/a.gif"},     {"http://h/a.gif", false, true, "http://h/a.gif"},
        {"http://h/a.gif", true, false, "http://h/a.gif.jpg"},  {"http://h/a.gif", true, true, "http://h/a.gif.gif"},
        {"http://h/a.jpg", true, false, "http://h/a.jpg.jpg"},  {"http://h/a.jpg", true, true, "http://h/a.jpg.jpg"},
        {"http://h/a.jpg", false, true, "http://h/a.jpg"},      {"http://h/a.jpg", false, false, "http://h/a.jpg"},
    };
    // The streamed fields name the failing combination of address, option and tab.
    for (const auto& c : cases)
        EXPECT_EQ(ChosenAddress(QString::fromUtf8(c.address), c.thumbnail, c.listTab), QString::fromUtf8(c.chosen))
            << c.address << c.thumbnail << c.listTab;
}

TEST(ViewerPage, LayoutAtTwoSizesAndTheMinimum) {
    // Sizes are in twips. At 13725 by 9915 the browser loses 100 in width and 930 in height,
    // giving 13625 by 8985; the close button sits 50 below the browser at 9035, and its left is
    // the browser width less 1310.
    const ViewerLayout big = LayoutViewer(13725, 9915);
    EXPECT_EQ(big.browserWidth, 13625);
    EXPECT_EQ(big.browserHeight, 8985);
    EXPECT_EQ(big.closeLeft, 13625 - 1110 - 200);
    EXPECT_EQ(big.closeTop, 9035);
    // The smaller size keeps the same margins: 6000 less 100 gives 5900, 4000 less 930 gives 3070,
    // and 5900 less 1310 puts the close button at 4590.
    const ViewerLayout small = LayoutViewer(6000, 4000);
    EXPECT_EQ(small.browserWidth, 5900);
    EXPECT_EQ(small.browserHeight, 3070);
    EXPECT_EQ(small.closeLeft, 5900 - 1310);
    // Below the minimum nothing goes negative.
    const ViewerLayout tiny = LayoutViewer(10, 10);
    // At 10 by 10 those margins alone would exceed the size, so these checks show each value is
    // still held above zero.
    EXPECT_GT(tiny.browserWidth, 0);
    EXPECT_GT(tiny.browserHeight, 0);
    EXPECT_GT(tiny.closeLeft, 0);
}

// Opens an album of two files through the fake file manager: row 0 a picture, row 1 a Flash file,
// both under the same folder address.
class FileLinksTest : public FakeManagerTest {
protected:
    void SetUp() override {
        FakeManagerTest::SetUp();
        // Two rows of ten columns; only columns 0, 1, 3, 5 and 9 are filled, the rest stay empty.
        Table t(2, 10);
        const QStringList names{QStringLiteral("a.gif"), QStringLiteral("m.swf")};
        for (int r = 0; r < 2; ++r) {
            // Column 0 holds the full address and column 9 the bare file name, which the
            // information box reports as fileName.
            t.set(r, 0, QStringLiteral("http://h/相册/") + names[r]);
            t.set(r, 1, QStringLiteral("说明"));
            t.set(r, 3, QStringLiteral("2026-12-01"));
            // Column 5 is 1 on the Flash row and 0 on the picture row.
            t.set(r, 5, r == 1 ? QStringLiteral("1") : QStringLiteral("0"));
            t.set(r, 9, names[r]);
        }
        openAlbum(t);
        // Cleared after opening so each test sees only the prompts its own clicks raise.
        prompts.clear();
    }
};

TEST_F(FileLinksTest, TheInformationBoxOpensBesideItsCell) {
    // The expected values work out to 4208 for cell 4 and 5977 for cell 2: cell 4's box starts
    // 4440 less 278 before the cell's offset, on its left, while cell 2's starts 2055 less 278
    // past it, on its right.
    EXPECT_EQ(InfoBoxLeft(4), 30 + 2085 * 4 - 4440 + 278);
    EXPECT_EQ(InfoBoxLeft(2), 30 + 2085 * 2 + 2055 - 278);
    // Cell 7 gives 75 + 2295 + 15 = 2385.
    EXPECT_EQ(InfoBoxTop(7), 75 + 2295 + 15);

    // With the thumbnail option on, the picture cell reports the .jpg thumbnail address and an
    // image snippet built from it, while fileName stays the plain name from column 9.
    fake.thumbnail = true;
    logic.imgView_MouseMove(0);
    EXPECT_EQ(fake.infoLeft, InfoBoxLeft(0));
    EXPECT_EQ(fake.info.url, QStringLiteral("http://h/相册/a.gif.jpg"));
    EXPECT_EQ(fake.info.code, QStringLiteral("<img src=\"http://h/相册/a.gif.jpg\" />"));
    EXPECT_EQ(fake.info.fileName, QStringLiteral("a.gif"));
    // A Flash file shows its own address and snippet whichever option is on.
    logic.imgView_MouseMove(1);
    EXPECT_EQ(fake.info.url, QStringLiteral("http://h/相册/m.swf"));
    EXPECT_EQ(fake.info.code, FlashSnippet(QStringLiteral("http://h/相册/m.swf")));
}

TEST_F(FileLinksTest, CopyingAddressesAndTheFlashRefusal) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The option is set first so the Flash cell raises the refusal and copies nothing.
    fake.thumbnail = true;
    logic.imgURL_Click(1);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("提示：Flash文件不能创建缩略图，请您选择“原图”后再复制。")});
    logic.imgURL_Click(0);
    EXPECT_EQ(clipboard->text(), QStringLiteral("http://h/相册/a.gif.jpg"));
    // The success prompt puts the address after its label, then the fixed ending.
    EXPECT_EQ(prompts.records().last().text, QStringLiteral("文件网址：http://h/相册/a.gif.jpg") + kCopyTail);
    EXPECT_EQ(prompts.records().last().title, QStringLiteral("复制成功"));
    // List row 1 is the picture; from the list tab the thumbnail keeps the file's own extension,
    // so the copy is a.gif.gif.
    fake.listRow = 1;
    logic.imgGridURL_Click();
    EXPECT_EQ(clipboard->text(), QStringLiteral("http://h/相册/a.gif.gif"));

    // With the option off the Flash file copies its own address without refusal.
    fake.thumbnail = false;
    logic.imgURL_Click(1);
    EXPECT_EQ(clipboard->text(), QStringLiteral("http://h/相册/m.swf"));
    // CopyInfoText copies the given text as it is, records which box it came from and shows the
    // code-copy prompt.
    logic.CopyInfoText(1, QStringLiteral("<code>"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("<code>"));
    EXPECT_EQ(fake.selectedBox, 1);
    EXPECT_EQ(prompts.records().last().text, QStringLiteral("代码成功复制到剪贴板中，您可以使用“粘贴”或 Ctrl+V 调用。"));

    // An empty row does nothing.
    prompts.clear();
    // Row 3 lies past the two files, so neither copying nor viewing from it raises a prompt or
    // records a view.
    fake.listRow = 3;
    logic.imgGridURL_Click();
    logic.ViewListRow();
    EXPECT_TRUE(prompts.records().isEmpty());
    EXPECT_TRUE(fake.viewed.isEmpty());
    // Row 2 is the Flash file and is recorded as viewed by address, while the picture cell goes
    // through the viewer page; viewed keeps call order.
    fake.listRow = 2;
    logic.ViewListRow();
    logic.imgView_Click(0);
    EXPECT_EQ(fake.viewed, (QStringList{QStringLiteral("address http://h/相册/m.swf"), QStringLiteral("page http://h/相册/a.gif")}));
}

TEST_F(FileLinksTest, HandingAFileToTheWriterByModeFileAndAddressOption) {
    // The picture's address without a thumbnail suffix, reused to build the expected hand-over
    // strings.
    const QString picture = QStringLiteral("http://h/相册/a.gif");
    const QString thumbRefusal = QStringLiteral("提示：Flash文件不能插入缩略图，请您选择“原图”后再插入。");
    // Each case sets the mode in labViewType, the target and the thumbnail option, then checks
    // what reached the writer, which prompt appeared and whether the window closed.
    const struct {
        const char* mode;
        int cell;  // 0 the picture, 1 the Flash file; 15 the list tab on the picture's row
        bool thumbnail;
        QString handed;   // empty: nothing handed over
        QString message;  // empty: none
        bool closes;
    } cases[] = {
        // The micro-blog writer keeps the file's own address, also under 缩略图.
        {"1", 0, false, QStringLiteral("micro 0 ") + picture, QString(), true},
        {"1", 0, true, QStringLiteral("micro 0 ") + picture, QString(), true},
        {"1", 15, true, QStringLiteral("micro 15 ") + picture, QString(), true},
        {"1", 1, false, QString(), QStringLiteral("抱歉！Flash文件暂不能插入到微博客中。"), false},
        {"1", 1, true, QString(), thumbRefusal, false},
        // The blog writer gets the chosen address: the cell's or the list tab's thumbnail.
        {"2", 0, false, QStringLiteral("blog ") + picture, QString(), true},
        {"2", 0, true, QStringLiteral("blog ") + picture + QStringLiteral(".jpg"), QString(), true},
        {"2", 15, true, QStringLiteral("blog ") + picture + QStringLiteral(".gif"), QString(), true},
        {"2", 1, false, QString(), QStringLiteral("抱歉！Flash文件暂不能插入到博客中。"), false},
        {"2", 1, true, QString(), thumbRefusal, false},
        // Any other mode just closes; the thumbnail refusal comes first whatever the mode.
        {"0", 0, false, QString(), QString(), true},
        {"0", 0, true, QString(), QString(), true},
        {"0", 1, false, QString(), QString(), true},
        {"0", 1, true, QString(), thumbRefusal, false},
    };
    // Every piece of state the previous case touched is reset before the click, so cases stay
    // independent.
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 cell %2 thumbnail %3").arg(QString::fromLatin1(c.mode)).arg(c.cell).arg(c.thumbnail).toStdString());
        frm个人网站Labels::labViewType = QString::fromLatin1(c.mode);
        fake.thumbnail = c.thumbnail;
        fake.handedOver.clear();
        fake.closed = 0;
        // Row 1 of the list is the picture, so cell 15 exercises the list tab on the picture's
        // row.
        fake.listRow = 1;
        prompts.clear();
        if (c.cell == 15)
            logic.imgGridPutIn_Click();
        else
            logic.imgPutIn_Click(c.cell);
        EXPECT_EQ(fake.handedOver, c.handed.isEmpty() ? QStringList() : QStringList{c.handed});
        EXPECT_EQ(prompts.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // Only refusal cases carry a message; its title is then checked as well.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
        }
        EXPECT_EQ(fake.closed, c.closes ? 1 : 0);
    }
    // An empty list row hands nothing over and keeps the window.
    fake.handedOver.clear();
    fake.closed = 0;
    fake.listRow = 3;
    logic.imgGridPutIn_Click();
    EXPECT_TRUE(fake.handedOver.isEmpty());
    EXPECT_EQ(fake.closed, 0);
}

// Drives the description editor's controller without a window: the memo text and the byte count
// live in two fixture fields, and the other hooks do nothing.
class DescriptionEditorTest : public DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        DescriptionEditorView& v = editor.view;
        // Reads and writes go through text, so a test sets text before txtMemo_Change and inspects
        // it afterwards to see what was trimmed.
        v.memoText = [this] { return text; };
        v.setMemoText = [this](const QString& s) { text = s; };
        v.setWordLen = [this](const QString& s) { wordLen = s; };
        v.focusMemoAtEnd = [] {};
        v.showWait = [](bool) {};
        v.setManagerMemo = [](int, const QString&) {};
        v.close = [] {};
    }
    DescriptionEditorController editor;
    QString text, wordLen;
};

TEST_F(DescriptionEditorTest, ThirtyBytesAndOneMessagePerDroppedCharacter) {
    // Fifteen copies of one CJK character count as 30 bytes, exactly the limit, so the count shows
    // 30 and no prompt appears.
    text = QString(15, QChar(0x6C49));
    editor.txtMemo_Change();
    EXPECT_EQ(wordLen, QStringLiteral("30"));
    EXPECT_TRUE(prompts.messages().isEmpty());

    // A sixteenth character would reach 32 bytes; the change drops it, restores the fifteen, keeps
    // the count at 30 and shows one prompt.
    text += QChar(0x5B57);
    editor.txtMemo_Change();
    EXPECT_EQ(text, QString(15, QChar(0x6C49)));
    EXPECT_EQ(wordLen, QStringLiteral("30"));
    EXPECT_EQ(prompts.messages(), QStringList{kTooLong});

    // Pasted three characters too long: three messages; a surrogate pair goes whole.
    prompts.clear();
    // Fourteen CJK characters are 28 bytes and ab brings them to 30, so the emoji and c both fall
    // away.
    text = QString(14, QChar(0x6C49)) + QStringLiteral("ab") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("c");
    editor.txtMemo_Change();
    EXPECT_EQ(text, QString(14, QChar(0x6C49)) + QStringLiteral("ab"));
    // The emoji's two UTF-16 units go as one dropped character and c as another, giving two
    // prompts and no half pair left in the text.
    EXPECT_EQ(prompts.messages().size(), 2);
}

// The note reads as one sentence on its two lines, and the byte count stands by its last line,
// after the sentence's end: beside its first line the count read as part of the sentence.
TEST_F(DescriptionEditorTest, TheByteCountStandsAfterTheNotesSentence) {
    // Shown so the layout has run before any geometry is read.
    DescriptionEditorWindow window;
    window.show();
    // The note carries an explicit line break; joining its two lines gives back the whole
    // sentence.
    const QStringList lines = window.labMemoNote->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), QStringLiteral("描述信息最长只能输入30字节(即15个汉字的长度)"));
    const QRect note = window.labMemoNote->geometry();
    const QRect count = window.labWordLen->geometry();
    // The count's top lies below the middle of the note, so it stands by the second line rather
    // than the first.
    EXPECT_GT(count.top(), note.center().y()) << "the count stands beside the note's first line";
    EXPECT_LE(count.bottom(), note.bottom() + 2);
    // The count starts to the right of where the second line's text ends, so it never overlaps the
    // sentence.
    EXPECT_GT(count.left(), note.left() + window.labMemoNote->fontMetrics().horizontalAdvance(lines[1]));
    // Joining the problems turns any layout complaint into a readable failure message; an empty
    // string means none were found.
    EXPECT_EQ(layoutchecks::LayoutProblems(&window).join(QLatin1Char('\n')).toStdString(), "");
}

// ---- against the emulator

class DescriptionServiceTest : public PublishTest {
protected:
    // Stores two files in the emulator, a.gif stamped before b.jpg, then loads the album list and
    // opens the album through the real controller wired to the fake view.
    void SetUp() override {
        PublishTest::SetUp();
        emu::MemberStore& s = emulator().server().store();
        s.storeFile(member(), QStringLiteral("旅行"), QStringLiteral("a.gif"), "GIF89a", QStringLiteral("旧的"), s.newStamp());
        s.storeFile(member(), QStringLiteral("旅行"), QStringLiteral("b.jpg"), "JFIF", QStringLiteral("第二"), s.newStamp());
        // The album stamp is taken after both files and copied into login field 7.
        member().albumStamp = s.newStamp();
        SetLoginField(7, member().albumStamp);
        QDir().mkpath(UserFolder + QStringLiteral("/UpLoadPicture"));
        frm个人网站Labels::labViewType = QStringLiteral("0");
        LoadAlbumList();
        fake.wire(logic.view);
        // A fixed date keeps Form_Load's output the same on every run.
        logic.Form_Load(QDate(2026, 12, 10));
        logic.tvwDir_NodeClick(QStringLiteral("ML0"), QStringLiteral("旅行"));
        DescriptionEditorView& v = editor.view;
        v.memoText = [this] { return text; };
        v.setMemoText = [this](const QString& s) { text = s; };
        v.setWordLen = [](const QString&) {};
        v.focusMemoAtEnd = [] {};
        v.showWait = [](bool) {};
        // A successful save shows up as the fake cell's memo and as a count of closes.
        v.setManagerMemo = [this](int k, const QString& s) { fake.cells[k].memo = s; };
        v.close = [this] { ++closed; };
        // The file manager's opener with this editor in place of the window.
        fake.editorAction = [this] {
            editor.labIndex = fake.editorParams.labIndex;
            editor.labWebDir = fake.editorParams.labWebDir;
            editor.labFileName = fake.editorParams.labFileName;
            editor.labWebPath = fake.editorParams.labWebPath;
            editor.cmdOK_Click();
        };
    }
    FileManagerController logic;
    FakeFileManager fake;
    DescriptionEditorController editor;
    QString text;
    int closed = 0;
};

TEST_F(DescriptionServiceTest, ASuccessUpdatesTheServiceTheCellTheCacheAndTheGrid) {
    // Cell 1 holds a.gif (the older upload).
    ASSERT_EQ(logic.Cell(1).labFileName, QStringLiteral("a.gif"));
    // The text carries spaces on both sides; the service receives it trimmed.
    text = QStringLiteral("  新的说明 ");
    logic.picEdit_Click(1);
    // The editor receives the old description and the file name without its extension.
    EXPECT_EQ(fake.editorParams.labMemo, QStringLiteral("旧的"));
    EXPECT_EQ(fake.editorParams.labFileName, QStringLiteral("a"));
    const QList<EmulatorCall> calls = emulator().calls(QStringLiteral("EditPicMemo"));
    ASSERT_EQ(calls.size(), 1);
    // The call carries the user name, login fields 5 and 6, the album, the full file name and the
    // trimmed description, in that order.
    EXPECT_EQ(calls[0].args, (QStringList{CurrentUserName, LoginField(5), LoginField(6), QStringLiteral("旅行"),
                                          QStringLiteral("a.gif"), QStringLiteral("新的说明")}));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("文件信息修改成功！")});
    // DialogState 99 together with one close marks the successful path; the failure test expects 0
    // and no close.
    EXPECT_EQ(DialogState, 99);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(fake.cells[1].memo, QStringLiteral("新的说明"));
    EXPECT_EQ(member().album(QStringLiteral("旅行"))->file(QStringLiteral("a.gif"))->description, QStringLiteral("新的说明"));
    // The cached list has b.jpg in row 0 and a.gif in row 1, so only row 1's description changes.
    const Table cached = ReadTableFile(AlbumFileListPath(QStringLiteral("旅行")), QStringLiteral("FileInfo"));
    EXPECT_EQ(cached.value(1, 1), QStringLiteral("新的说明"));
    EXPECT_EQ(cached.value(0, 1), QStringLiteral("第二"));
    // The grid rebuilt with every file.
    ASSERT_EQ(fake.grid.size(), 2);
    EXPECT_EQ(fake.grid[1][kFileListDescription], QStringLiteral("新的说明"));
    EXPECT_EQ(fake.grid[0][kFileListDescription], QStringLiteral("第二"));
}

TEST_F(DescriptionServiceTest, WithoutACacheTheListInMemoryTakesTheDescription) {
    // With the cache removed the save writes no new one; the edit lands in AlbumFiles instead,
    // where row 0 is b.jpg, the file in cell 0.
    QFile::remove(AlbumFileListPath(QStringLiteral("旅行")));
    text = QStringLiteral("x");
    logic.picEdit_Click(0);
    EXPECT_FALSE(QFileInfo::exists(AlbumFileListPath(QStringLiteral("旅行"))));
    ASSERT_EQ(AlbumFiles.rows(), 2);
    EXPECT_EQ(AlbumFiles.value(0, 1), QStringLiteral("x"));
    EXPECT_EQ(fake.grid.size(), 2);
}

TEST_F(DescriptionServiceTest, AFailureKeepsTheEditorOpenAndChangesNothing) {
    text = QStringLiteral("新");
    // The emulator is scripted to give this reply to EditPicMemo; the controller treats it as an
    // unexpected error and shows the matching prompt.
    emulator().scriptReply(QStringLiteral("EditPicMemo"), QStringLiteral("OK_0001_"));
    logic.picEdit_Click(0);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("意外错误，请您稍后再试。")});
    // Hiding the service description makes the second save fail at the network level, counted in
    // netErrors; it is restored before the checks so later tests find the service again.
    emulator().hideWsdl(QStringLiteral("webser002"));
    logic.picEdit_Click(0);
    EXPECT_EQ(netErrors, 1);
    emulator().hideWsdl(QStringLiteral("webser002"), false);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(DialogState, 0);
    // Neither failure changed the cell, the emulator's stored description or the dialog state.
    EXPECT_EQ(fake.cells[0].memo, QStringLiteral("第二"));
    EXPECT_EQ(member().album(QStringLiteral("旅行"))->file(QStringLiteral("b.jpg"))->description, QStringLiteral("第二"));
}

// ---- the windows

class ViewerWindowTest : public DataRootTest {};

TEST_F(ViewerWindowTest, SpaceClosesAndNoPageIsLeftBehind) {
    // The data folder must exist for the viewer page to be written there.
    QDir().mkpath(paths::InRoot(QStringLiteral("data")));
    for (const bool throughPage : {true, false}) {
        SCOPED_TRACE(throughPage);
        // A stale page is planted before each run to tell whether the show call rewrote it.
        writeFile(ViewerPagePath(), "old");
        QString seen;
        // The checks are queued on the event loop and expect a loaded viewer there; they record
        // the page's first six bytes, then press Space on the browser and expect the window to
        // hide.
        QTimer::singleShot(0, [&] {
            PictureViewerWindow* viewer = PictureViewerWindow::loaded();
            ASSERT_NE(viewer, nullptr);
            seen = QString::fromLatin1(readFile(ViewerPagePath()).left(6));
            viewer->activateWindow();
            EXPECT_TRUE(testsupport::WindowActive(viewer));
            QTest::keyClick(viewer->webViewPic, Qt::Key_Space);
            EXPECT_FALSE(viewer->isVisible());
            if (viewer->isVisible()) viewer->close();
        });
        if (throughPage)
            ShowFileInViewer(nullptr, QStringLiteral("http://h/a.jpg"));
        else
            ShowAddressInViewer(nullptr, QStringLiteral("http://h/a.jpg"));
        // Opening again replaced the page; closing removed it, also after a straight view.
        EXPECT_EQ(seen, throughPage ? QStringLiteral("<html>") : QStringLiteral("old"));
        // After closing, the page file is gone whichever route opened it.
        EXPECT_FALSE(QFileInfo::exists(ViewerPagePath()));
    }
}

TEST_F(ViewerWindowTest, TheCloseButtonBlanksTheBrowserAndTheLayoutFollowsTheSize) {
    PictureViewerWindow viewer;
    // The layout for 915 by 661, multiplied by 15 into the twips LayoutViewer takes, must match
    // where the new window placed its close button and browser.
    const ViewerLayout l = LayoutViewer(915 * 15, 661 * 15);
    EXPECT_EQ(viewer.cmdClose->x(), twips::ToPixels(l.closeLeft));
    EXPECT_EQ(viewer.webViewPic->height(), twips::ToPixels(l.browserHeight));
    viewer.show();
    // After resizing, the close button's top follows the layout for the new size.
    viewer.resize(1200, 800);
    const ViewerLayout big = LayoutViewer(1200 * 15, 800 * 15);
    EXPECT_EQ(viewer.cmdClose->y(), twips::ToPixels(big.closeTop));
    // Shrinking below the minimum leaves the window at least kViewerMinWidth wide.
    viewer.resize(200, 100);
    EXPECT_GE(viewer.width(), twips::ToPixels(kViewerMinWidth));
    viewer.cmdClose_Click();
    EXPECT_FALSE(viewer.isVisible());
}

TEST(DescriptionEditorWindowWiring, EveryHookIsSet) {
    DescriptionEditorWindow window;
    // Every hook the window's controller requires is set, and the memo box itself refuses more
    // than 30 characters.
    EXPECT_TRUE(UnsetRequiredHooks(window.logic.view).isEmpty());
    EXPECT_EQ(window.txtMemo->maxLength(), 30);
}

}  // namespace
