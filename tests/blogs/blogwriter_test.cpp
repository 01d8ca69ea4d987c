// The blog writer's logic against the emulator: the page files, the album frame, the toolbar's
// prompts, the publication of new and edited posts with their replies, and closing a changed post.
#include <gtest/gtest.h>

#include "blogs/blogfile.h"
#include "blogs/bloglist.h"
#include "blogs/blogwriter.h"
#include "emulator/blogposts.h"
#include "foundation/servicecall.h"
#include "foundation/shareddata.h"
#include "platform/ansi.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/serviceconfig.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "support/publishfixture.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <functional>

#ifdef TAVOLIN_HAVE_EMULATOR

using testsupport::readFile;
using testsupport::sameBytes;

namespace {

// Every album insertion in these tests expects "InsertText" with exactly this value, and the page
// written afterwards holds the frame where this text stood, with none of it left.
const QString kMarker = QStringLiteral("///--VYM--EFFECT--///");

// The editor as the engine gives its document: a text the test sets, into which "InsertText"
// puts its value at the caret (the position of "|" in the text, which the text then loses).
class BlogWriter : public testsupport::PublishTest {
protected:
    // Each view hook of the writer is tied to a fixture field, so a test sets what the editor
    // reports (document, title, category, album, centring) and reads back every visible action, in
    // call order, as one line in events.
    void SetUp() override {
        PublishTest::SetUp();
        testsupport::WithoutDemoSamples(member());
        // The data directory must exist before any page is written; the refusal test also places
        // its full-disk fault on this directory.
        QDir().mkpath(root() + QStringLiteral("/data"));
        BlogWriterView& v = writer.view;
        // Every hook the user would notice logs through here, so events keeps the exact order in
        // which the writer called them.
        auto log = [this](const QString& e) { events.append(e); };
        v.execCommand = [this, log](const QString& command, const QString& value) {
            // A command logs as "command value", so a command with an empty value logs with a
            // trailing blank, as in "Undo " or "InsertLineBreak ".
            log(command + QLatin1Char(' ') + value);
            // QString::replace swaps every "|", but each test document holds one, so the value
            // lands at the caret. For example, "<p>前|后</p>" with the marker gives "<p>前" + marker
            // + "后</p>". Other commands are only logged.
            if (command == QLatin1String("InsertText")) document.replace(QLatin1Char('|'), value);
        };
        v.documentText = [this] { return document; };
        // The full path goes into shown, which shownPage returns, so the writer can tell which
        // page the editor holds. The log keeps only the file name, such as "open Temp001.html".
        v.openPage = [this, log](const QString& path) {
            shown = path;
            log(QStringLiteral("open ") + QFileInfo(path).fileName());
        };
        v.shownPage = [this] { return shown; };
        v.refreshEditor = [log] { log(QStringLiteral("refresh")); };
        v.focusEditor = [log] { log(QStringLiteral("focus editor")); };
        v.title = [this] { return title; };
        v.setTitle = [this](const QString& t) { title = t; };
        v.category = [this] { return category; };
        v.setCategory = [this](const QString& c) { category = c; };
        v.focusTitle = [log] { log(QStringLiteral("focus title")); };
        // "Frame1 shown" marks a new post and "Frame1 hidden" marks edit mode, as the first two
        // tests expect.
        v.showFileButtons = [log](bool on) { log(on ? QStringLiteral("Frame1 shown") : QStringLiteral("Frame1 hidden")); };
        v.showFontPrompts = [log] { log(QStringLiteral("font prompts")); };
        v.showAlbumChooser = [log](const QStringList& names) { log(QStringLiteral("chooser ") + names.join(QLatin1Char(','))); };
        v.hideAlbumChooser = [log] { log(QStringLiteral("chooser hidden")); };
        v.selectedAlbum = [this] { return album; };
        v.centred = [this] { return centred; };
        v.showWait = [log] { log(QStringLiteral("wait")); };
        v.hideWait = [log] { log(QStringLiteral("wait over")); };
        // Both windows log the SiteWindowLabels value at the moment they open, so
        // PictureCommandsAndPreview can check the writer set the type first ("file manager 2",
        // "upload 0").
        v.openFileManager = [log] { log(QStringLiteral("file manager ") + SiteWindowLabels::labViewType); };
        v.openUploadWindow = [log] { log(QStringLiteral("upload ") + SiteWindowLabels::labUPloadType); };
        // The preview logs the file name of PageUrl at that moment, so the test sees which page
        // the writer pointed the preview at.
        v.openPreview = [log] { log(QStringLiteral("preview ") + QFileInfo(PageUrl).fileName()); };
        // DialogState starts at 0 in every test. The publishing tests expect 99 after a stored
        // post and 0 after any refusal or failure.
        DialogState = 0;
    }
    // The blog list's [修改]: the post's labels on frmDB.
    void openForEdit(const QString& row, const QString& time, const QString& oldTitle, const QString& oldCategory) {
        // The four labels are what the blog list leaves for the writer; Form_Load reads them, and
        // events is cleared so a test sees only later actions.
        SharedData::labBlogRow = row;
        SharedData::labBlogDate = time;
        SharedData::labBlogTitle = oldTitle;
        SharedData::labBlogType = oldCategory;
        writer.Form_Load();
        events.clear();
    }
    // Returns the emulator's recorded calls to one service method, each with its argument list in
    // order.
    QList<testsupport::EmulatorCall> blogCalls(const QString& method) { return emulator().calls(method); }
    // Pages are read back through AnsiCodec, the same encoding the writer uses when it writes them
    // (see PageFilesKeepCharactersGbkLacks).
    QString page(const QString& name) { return AnsiCodec::decode(readFile(blogwriter::PagePath(name))); }

    // This is the controller under test. Tests that copy writer.view into another controller share
    // these same fixture fields and events.
    BlogWriterController writer;
    QStringList events;
    QString document;
    QString shown;
    QString title;
    QString category;
    QString album;
    bool centred = false;
};

}  // namespace

// With no labels set, Form_Load starts a new post. Temp001.html must equal the golden skeleton
// byte for byte, the category gets its default, and the file buttons show before the page opens.
TEST_F(BlogWriter, NewPostStartsFromTheSkeletonPageInDesignMode) {
    writer.Form_Load();
    EXPECT_FALSE(writer.editMode());
    EXPECT_TRUE(sameBytes(readFile(testsupport::testDataPath(QStringLiteral("blogs/golden/Temp001.html"))),
                          readFile(blogwriter::PagePath(QStringLiteral("Temp001.html")))));
    EXPECT_EQ(category, QStringLiteral("生活日记"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("Frame1 shown"), QStringLiteral("open Temp001.html")}));
}

// A title label with no date or row is still enough for edit mode. Title and category come from
// the labels, and labBlogType is emptied by the load.
TEST_F(BlogWriter, EditModeTakesThePostFromTheLabelsAndEmptiesTheMode) {
    const QByteArray fetched = AnsiCodec::encode(QStringLiteral("<html><body>旧文</body></html>"));
    testsupport::writeFile(blogwriter::PagePath(QStringLiteral("Temp001.html")), fetched);
    SharedData::labBlogTitle = QStringLiteral("旧标题");
    SharedData::labBlogType = QStringLiteral("技术知识");
    writer.Form_Load();
    EXPECT_TRUE(writer.editMode());
    EXPECT_EQ(title, QStringLiteral("旧标题"));
    EXPECT_EQ(category, QStringLiteral("技术知识"));
    EXPECT_EQ(SharedData::labBlogType, QString());
    // The fetched post is what the editor opens, untouched.
    EXPECT_EQ(readFile(blogwriter::PagePath(QStringLiteral("Temp001.html"))), fetched);
    // In edit mode the file buttons are hidden before the fetched page opens.
    EXPECT_EQ(events, (QStringList{QStringLiteral("Frame1 hidden"), QStringLiteral("open Temp001.html")}));
}

TEST_F(BlogWriter, AlbumFrameTextWithAndWithoutCentringAndWithNoAlbum) {
    // k3 of the frame address is LoginField(6), and k1 is the member name, both fixed for the
    // member.
    const QString prefix = LoginField(6);
    const QString address = QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Frame) +
                            QStringLiteral("/album0002.aspx?k1=") + demo.name;
    // Each case gives the album name, whether it is centred, and the full expected text. Centring
    // wraps the same iframe in <P align="center">…</P><BR>. An empty album still yields "k2=" with
    // no value.
    const struct {
        const char* album;
        bool centred;
        QString expected;
    } cases[] = {
        {"旅行", false,
         QStringLiteral(R"(<iframe src=")") + address + QStringLiteral("&k2=旅行&k3=") + prefix +
             QStringLiteral(R"(" width="600" height="500" scrolling="no" frameborder="0"></iframe>)")},
        {"旅行", true,
         QStringLiteral(R"(<P align="center"><iframe src=")") + address + QStringLiteral("&k2=旅行&k3=") + prefix +
             QStringLiteral(R"(" width="600" height="500" scrolling="no" frameborder="0"></iframe></P><BR>)")},
        // An album's "&", "#", "%" and blanks are encoded, so the frame shows that album.
        {"旅行&美食 #1 50%", false,
         QStringLiteral(R"(<iframe src=")") + address + QStringLiteral("&k2=旅行%26美食%20%231%2050%25&k3=") + prefix +
             QStringLiteral(R"(" width="600" height="500" scrolling="no" frameborder="0"></iframe>)")},
        {"", false,
         QStringLiteral(R"(<iframe src=")") + address + QStringLiteral("&k2=&k3=") + prefix +
             QStringLiteral(R"(" width="600" height="500" scrolling="no" frameborder="0"></iframe>)")},
    };
    for (const auto& c : cases) {
        // The trace labels failures only by centring, so three cases share the label 0.
        SCOPED_TRACE(c.centred);
        EXPECT_EQ(blogwriter::AlbumFrameText(QString::fromUtf8(c.album), c.centred), c.expected);
    }
}

// An album is left out only when its name begins with "www" in any letter case. "www网站素材" and
// "WwW2" go; "家www" (www not at the start) and "ww" (too short) stay. A null table gives an empty
// list.
TEST_F(BlogWriter, ChooserLeavesOutWwwAlbumsInAnyCase) {
    Table list(5, 7);
    const QStringList names{QStringLiteral("旅行"), QStringLiteral("www网站素材"), QStringLiteral("WwW2"),
                            QStringLiteral("家www"), QStringLiteral("ww")};
    for (int r = 0; r < names.size(); ++r) list.set(r, 0, names[r]);
    EXPECT_EQ(blogwriter::ChooserAlbums(list), (QStringList{QStringLiteral("旅行"), QStringLiteral("家www"), QStringLiteral("ww")}));
    EXPECT_TRUE(blogwriter::ChooserAlbums(Table::null()).isEmpty());

    // The chooser refreshes the list from the service first, behind the please-wait picture.
    writer.picInputAlbum_Click();
    EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("wait over"), QStringLiteral("chooser ")}));
    EXPECT_EQ(blogCalls(QStringLiteral("GetDirInfo")).size(), 1);
}

// Insertion puts the marker at the caret, reads the document back, swaps the marker for the frame,
// and writes Temp001.html. While the editor still shows that page it is only refreshed, and the
// chooser closes last.
TEST_F(BlogWriter, AlbumInsertionPutsTheFrameAtTheCaretOnceAndReloadsTheWrittenPage) {
    writer.Form_Load();
    document = QStringLiteral("<html><head></head><body><p>前|后</p></body></html>");
    album = QStringLiteral("旅行");
    centred = true;
    events.clear();
    writer.cmdInputAlbum_Click();
    // The frame is built from the chosen album and centring, so the expected page is the document
    // with the frame once at the old caret.
    const QString frame = blogwriter::AlbumFrameText(album, true);
    EXPECT_EQ(page(QStringLiteral("Temp001.html")),
              QStringLiteral("<html><head></head><body><p>前") + frame + QStringLiteral("后</p></body></html>"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("InsertText ") + kMarker, QStringLiteral("refresh"),
                                   QStringLiteral("chooser hidden")}));

    // After a blog file was opened the editor shows another page: the written one is opened instead.
    const QString blogFile = root() + QStringLiteral("/opened.vymblog");
    // A blog file holds title, category and body, encoded with DataFileKey; the writer must decode
    // it the same way to reach Shown.
    testsupport::writeFile(blogFile, blogfile::Encode({QStringLiteral("t"), QStringLiteral("其他"),
                                                       QStringLiteral("<html><BODY></BODY></html>")},
                                                      DataFileKey));
    ASSERT_EQ(writer.LoadBlogFile(blogFile), BlogWriterController::LoadResult::Shown);
    ASSERT_EQ(shown, blogwriter::PagePath(QStringLiteral("Temp003.html")));
    document = QStringLiteral("<html><body>|</body></html>");
    events.clear();
    writer.cmdInputAlbum_Click();
    EXPECT_EQ(events, (QStringList{QStringLiteral("InsertText ") + kMarker, QStringLiteral("open Temp001.html"),
                                   QStringLiteral("chooser hidden")}));
    EXPECT_EQ(page(QStringLiteral("Temp001.html")), QStringLiteral("<html><body>") + frame + QStringLiteral("</body></html>"));
}

// For each place a page is written while the disk is full. The test expects exactly one message,
// WriteFailureText for that page plus the place's consequence. The page keeps its older bytes, the
// typed title stays, and nothing reaches UploadBlog or EditBlog.
TEST_F(BlogWriter, APageTheDiskRefusesIsToldOnceAndNothingElseIsShownOrSent) {
    // One stored post dated inside the searched year gives the list a row to fetch when it is
    // asked to edit.
    member().blogs = {{QStringLiteral("2025-03-01 10:00:00"), QStringLiteral("春天"), QStringLiteral("其他"),
                       QStringLiteral("<html><body>春</body></html>")}};
    const QString blogFile = root() + QStringLiteral("/春游.vymblog");
    testsupport::writeFile(blogFile, blogfile::Encode({QStringLiteral("春游"), QStringLiteral("其他"),
                                                       QStringLiteral("<HTML><BODY>西湖</BODY></HTML>")},
                                                      DataFileKey));
    BlogListController list;
    // Box 1 is the start date and the other box the end date. Together they span 2025, so the
    // search finds the 2025-03-01 post. The other list hooks do nothing.
    list.view.dateText = [](int box) { return box == 1 ? QStringLiteral("20250101") : QStringLiteral("20251231"); };
    list.view.setDateText = [](int, const QString&) {};
    list.view.focusDate = [](int) {};
    list.view.showRows = [](const QList<QStringList>&) {};
    list.view.showWait = list.view.hideWait = [] {};
    // A refused edit must not open the writer, so "writer opened" never appears; the editing place
    // expects no events.
    list.view.openWriter = [this] { events.append(QStringLiteral("writer opened")); };
    // The search loads the one post, so the later edit click on row 1 has something to fetch.
    list.cmdSearch_Click();

    const struct Place {
        const char* name;
        QString page;
        QString consequence;
        std::function<void(BlogWriterController&)> act;  // with the disk full
        QStringList events;                              // what the editor saw of it
    } places[] = {
        // The skeleton of a new post: the window does not open, so no older page is ever edited.
        {"new post", blogwriter::kEditedPage, blogwriter::kNotOpenedConsequence,
         [](BlogWriterController& w) { EXPECT_FALSE(w.Form_Load()); }, {}},
        // The marker at the caret goes again: the post never carries it.
        {"album insertion", blogwriter::kEditedPage, blogwriter::kAlbumNotInsertedConsequence,
         [](BlogWriterController& w) { w.cmdInputAlbum_Click(); },
         {QStringLiteral("InsertText ") + kMarker, QStringLiteral("Undo "), QStringLiteral("chooser hidden")}},
        {"preview", blogwriter::kPreviewPage, blogwriter::kNoPreviewConsequence,
         [](BlogWriterController& w) { w.cmdView_Click(); }, {}},
        {"opening a blog file", blogwriter::kOpenedPage, QStringLiteral("博客文件没有打开，编辑窗口中的博客内容没有改变。"),
         [&blogFile](BlogWriterController& w) {
             // A blog file that cannot be written as a page is reported as Unwritable with its own
             // consequence text, and the shown page is left alone.
             EXPECT_EQ(w.LoadBlogFile(blogFile), BlogWriterController::LoadResult::Unwritable);
         },
         {}},
        // The list fetches the post and writes it for the writer: no writer opens.
        {"editing a post", blogwriter::kEditedPage, blogwriter::kNotEditedConsequence,
         [&list](BlogWriterController&) { list.grdBlogList_Click(1, bloglist::kEditColumn); }, {}},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        // Each place gets a fresh controller that shares the fixture's hooks, so state left by one
        // refusal cannot affect the next.
        BlogWriterController w;
        w.view = writer.view;
        // For a new post the act under test is Form_Load itself. Every other place loads first
        // with the disk free, so the skeleton page already exists.
        if (QString::fromUtf8(place.name) != QLatin1String("new post")) {
            ASSERT_TRUE(w.Form_Load());
        }
        // What the page file held before: an older post's page, which nothing may show.
        const QByteArray older = AnsiCodec::encode(QStringLiteral("<html><body>旧文</body></html>"));
        // The older page is written after any Form_Load, so the byte check below shows that the
        // failed write left the file untouched.
        testsupport::writeFile(blogwriter::PagePath(place.page), older);
        title = QStringLiteral("我的标题");
        document = QStringLiteral("<html><body>typed|</body></html>");
        events.clear();
        prompts.clear();
        {
            // The fault lasts only for this block. Later checks and the next place's Form_Load run
            // with a free disk again.
            const paths::FullDiskFault fault(root() + QStringLiteral("/data"));
            place.act(w);
        }
        EXPECT_EQ(prompts.messages(),
                  QStringList{paths::WriteFailureText(blogwriter::PagePath(place.page), ENOSPC) + place.consequence});
        // The message must open with the disk-full wording, which comes from the ENOSPC code
        // passed to WriteFailureText.
        EXPECT_TRUE(prompts.messages().value(0).startsWith(QStringLiteral("磁盘空间不足")));
        EXPECT_EQ(events, place.events);
        EXPECT_EQ(readFile(blogwriter::PagePath(place.page)), older);
        EXPECT_EQ(title, QStringLiteral("我的标题"));
        for (const char* method : {"UploadBlog", "EditBlog"})
            EXPECT_TRUE(blogCalls(QString::fromLatin1(method)).isEmpty()) << method;
    }
}

// Two ways the editor can hold a document that is not the writer's page: the engine's error page
// after a failed load, or a different path. In both, publishing, saving and album insertion each
// refuse with one message.
TEST_F(BlogWriter, ADocumentThatIsNotItsOwnPageIsNeitherPublishedNorSavedNorWrittenBack) {
    const struct {
        const char* name;
        std::function<void()> shows;
    } cases[] = {
        // The page could not be loaded: the engine shows its own error page, which takes typing.
        {"the engine's error page", [this] { writer.documentLoaded(false); }},
        // Another page than the one the writer wrote.
        {"another page", [this] { shown = root() + QStringLiteral("/data/other.html"); }},
    };
    // The hooks are copied once, so each fresh controller gets them back after writer is
    // reassigned.
    const BlogWriterView view = writer.view;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh controller per case means the failed load of the first case cannot carry into
        // the second.
        writer = BlogWriterController();
        writer.view = view;
        ASSERT_TRUE(writer.Form_Load());
        // The case is made after Form_Load, so the writer first opened its own page and then lost
        // it.
        c.shows();
        const QByteArray page = readFile(blogwriter::PagePath(blogwriter::kEditedPage));
        title = QStringLiteral("标题");
        // The document even names Temp001.html in its title and is still refused, since the shown
        // path or the failed load decides.
        document = QStringLiteral("<html><title>file:///Temp001.html</title><body>|not the post</body></html>");
        prompts.clear();
        writer.cmdUpload_Click();
        writer.cmdSaveTemp_Click();
        writer.cmdInputAlbum_Click();
        EXPECT_EQ(prompts.messages(),
                  (QStringList{blogwriter::NotOwnPageMessage(blogwriter::kNotPublishedConsequence),
                               blogwriter::NotOwnPageMessage(blogwriter::kNotSavedConsequence),
                               blogwriter::NotOwnPageMessage(blogwriter::kAlbumNotInsertedConsequence)}));
        // No save dialog was asked, nothing reached the service and the page was not rewritten.
        EXPECT_EQ(prompts.records().size(), 3);
        EXPECT_TRUE(blogCalls(QStringLiteral("UploadBlog")).isEmpty());
        EXPECT_EQ(readFile(blogwriter::PagePath(blogwriter::kEditedPage)), page);
    }
    // Its own page loaded again, the post goes up.
    shown = blogwriter::PagePath(blogwriter::kEditedPage);
    writer.documentLoaded(true);
    document = QStringLiteral("<html><body>the post</body></html>");
    prompts.clear();
    writer.cmdUpload_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("博客提交成功！")});
    EXPECT_EQ(blogCalls(QStringLiteral("UploadBlog")).size(), 1);
}

// GBK has no code for these characters, so WritePage writes each as a decimal character reference
// of its code point: 한 is U+D55C = 54620 and 😀 is U+1F600 = 128512 (one reference, not two
// surrogates).
TEST_F(BlogWriter, PageFilesKeepCharactersGbkLacks) {
    // "한" and "😀" have no GBK code; Chinese text keeps its bytes.
    const QString text = QStringLiteral("<p>价格 한5 😀</p>");
    ASSERT_TRUE(blogwriter::WritePage(QStringLiteral("Temp001.html"), text));
    EXPECT_EQ(readFile(blogwriter::PagePath(QStringLiteral("Temp001.html"))),
              AnsiCodec::encode(QStringLiteral("<p>价格 ")) + "&#54620;5 &#128512;</p>");
}

TEST_F(BlogWriter, ToolbarPromptsAndTheirCancel) {
    writer.Form_Load();
    events.clear();
    // Colours: a cancelled dialog sends nothing; a chosen one is sent as "#RRGGBB".
    writer.tooWebTools_ButtonClick(QStringLiteral("forecolor"));
    EXPECT_TRUE(events.isEmpty());
    prompts.answerColor(QColor(0x12, 0x34, 0x56));
    writer.tooWebTools_ButtonClick(QStringLiteral("backcolor"));
    // The link dialog: empty and the bare default send nothing.
    prompts.answerText(QString());
    writer.tooWebTools_ButtonClick(QStringLiteral("create_link"));
    prompts.answerText(QStringLiteral("http://"));
    writer.tooWebTools_ButtonClick(QStringLiteral("create_link"));
    prompts.answerText(QStringLiteral("http://example.test/a"));
    writer.tooWebTools_ButtonClick(QStringLiteral("create_link"));
    // Keys are compared case-sensitively.
    writer.tooWebTools_ButtonClick(QStringLiteral("Bold"));
    // "newrow" sends InsertLineBreak with an empty value and "NewRow" sends nothing. "inserthr"
    // sends InsertHorizontalRule with the value "aa".
    writer.tooWebTools_ButtonClick(QStringLiteral("newrow"));
    writer.tooWebTools_ButtonClick(QStringLiteral("NewRow"));
    writer.tooWebTools_ButtonClick(QStringLiteral("inserthr"));
    // Font size index 0 sends nothing. The font choice sends the name trimmed, " 黑体 " → "黑体", and
    // then shows the font prompts.
    writer.cmbFontSize_Click(0);
    writer.cmbFont_Click(2, QStringLiteral(" 黑体 "));
    EXPECT_EQ(events, (QStringList{QStringLiteral("BackColor #123456"),
                                   QStringLiteral("CreateLink http://example.test/a"), QStringLiteral("focus editor"),
                                   QStringLiteral("InsertLineBreak "), QStringLiteral("InsertHorizontalRule aa"),
                                   QStringLiteral("FontName 黑体"), QStringLiteral("font prompts")}));
    // Five prompts in order: the two colour dialogs and the three link inputs. Index 2 is the
    // first link input.
    ASSERT_EQ(prompts.records().size(), 5);
    EXPECT_EQ(prompts.records()[2].kind, QStringLiteral("input"));
    EXPECT_EQ(prompts.records()[2].text, QStringLiteral("链接地址："));
    EXPECT_EQ(prompts.records()[2].title, QStringLiteral("创建链接"));
}

// The album is inserted first, so the published body has to carry the frame as a placeholder.
// Title and category are given padded to show how each is cleaned before sending.
TEST_F(BlogWriter, NewPostIsPublishedWithItsFrameAsPlaceholderAndShownInTheBlogCell) {
    writer.Form_Load();
    album = QStringLiteral("旅行");
    document = QStringLiteral("<html><head></head><body><p>正文|</p></body></html>");
    writer.cmdInputAlbum_Click();
    // The engine serialises the frame's address with "&amp;".
    document = page(QStringLiteral("Temp001.html")).replace(QStringLiteral("&k"), QStringLiteral("&amp;k"));
    title = QStringLiteral(" <我的> 博客 ");
    category = QStringLiteral(" 旅游户外 ");
    events.clear();
    writer.cmdUpload_Click();

    const auto calls = blogCalls(QStringLiteral("UploadBlog"));
    ASSERT_EQ(calls.size(), 1);
    const QStringList& a = calls[0].args;
    // The first three arguments are the member name, digest and prefix, as UploadBlog expects.
    EXPECT_EQ(a.mid(0, 3), (QStringList{demo.name, member().digest, member().prefix}));
    // The title is escaped, not trimmed: each blank becomes &nbsp; and angle brackets become &lt;
    // and &gt;. So " <我的> 博客 " becomes "&nbsp;&lt;我的&gt;&nbsp;博客&nbsp;". The category is only
    // trimmed.
    EXPECT_EQ(a[3], QStringLiteral("&nbsp;&lt;我的&gt;&nbsp;博客&nbsp;"));
    EXPECT_EQ(a[4], QStringLiteral("旅游户外"));
    EXPECT_FALSE(a[5].contains(QStringLiteral("<iframe"), Qt::CaseInsensitive));
    // The iframe is gone from the body. An IMG placeholder stands at the caret, and its title
    // carries the EFFECT tag with the frame's query, starting k1=member name.
    EXPECT_TRUE(a[5].contains(QStringLiteral("{!--EFFECT;TYPE{100};DATA{k1=") + demo.name));
    EXPECT_TRUE(a[5].startsWith(QStringLiteral("<html><head></head><body><p>正文<IMG title=")));
    EXPECT_EQ(DialogState, 99);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("博客提交成功！")});
    EXPECT_EQ(prompts.records()[0].style, vbInformation);
    EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("wait over")}));

    // The blog cell's page shows the post with the frame back on the frame host.
    const testsupport::EmulatorPage cell = emulator().get(
        QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Frame) +
        QStringLiteral("/blogframe001.aspx?k1=") + member().memberKey);
    ASSERT_EQ(cell.status, 200);
    const QString html = QString::fromUtf8(cell.body);
    EXPECT_TRUE(html.contains(QStringLiteral("&nbsp;&lt;我的&gt;&nbsp;博客&nbsp;")));
    EXPECT_TRUE(html.contains(QStringLiteral("<iframe src=\"http://") +
                              serviceconfig::current().hostName(ServiceHost::Frame) +
                              QStringLiteral("/album0002.aspx?k1=") + demo.name + QStringLiteral("&amp;k2=旅行&amp;k3=")))
        << html.toStdString();
    // Posting again posts a second time.
    writer.cmdUpload_Click();
    EXPECT_EQ(blogCalls(QStringLiteral("UploadBlog")).size(), 2);
    EXPECT_EQ(member().blogs.size(), 2);
}

// The second edit names the post by the title the first gave it: the service finds a post by its
// time and title.
TEST_F(BlogWriter, TwoEditPublishesSendTheKeyAndTheTitleThePostBears) {
    // A post on the service to edit.
    title = QStringLiteral("first");
    writer.Form_Load();
    document = QStringLiteral("<html><body>v1</body></html>");
    writer.cmdUpload_Click();
    ASSERT_EQ(member().blogs.size(), 1);
    const QString key = member().blogs[0].time;

    BlogWriterController edit;
    edit.view = writer.view;
    int listRow = -1;
    QString listTitle;
    // The writer reports the edited row and new title to the blog list through this hook; the test
    // keeps the last values.
    edit.view.updateBlogListRow = [&](int row, const QString& t, const QString&) {
        listRow = row;
        listTitle = t;
    };
    // These are the labels the list leaves for editing row 3 of the post just stored.
    SharedData::labBlogRow = QStringLiteral("3");
    SharedData::labBlogDate = key;
    SharedData::labBlogTitle = QStringLiteral("first");
    SharedData::labBlogType = QStringLiteral("生活日记");
    edit.Form_Load();
    prompts.clear();
    DialogState = 0;
    // Edits send the title trimmed but not escaped: "  <second> " goes as "<second>". The category
    // "技术知识 " goes as "技术知识".
    for (const char* typed : {"  <second> ", "third"}) {
        title = QString::fromUtf8(typed);
        category = QStringLiteral("技术知识 ");
        document = QStringLiteral("<html><body>") + title + QStringLiteral("</body></html>");
        edit.cmdUpload_Click();
    }
    const auto calls = blogCalls(QStringLiteral("EditBlog"));
    ASSERT_EQ(calls.size(), 2);
    // Arguments 3 to 6 are key, the title the post bore, the new title and the category. The
    // second call's old title is the first call's new one.
    EXPECT_EQ(calls[0].args.mid(3, 4), (QStringList{key, QStringLiteral("first"), QStringLiteral("<second>"), QStringLiteral("技术知识")}));
    EXPECT_EQ(calls[1].args.mid(3, 4), (QStringList{key, QStringLiteral("<second>"), QStringLiteral("third"), QStringLiteral("技术知识")}));
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("博客修改成功！"), QStringLiteral("博客修改成功！")}));
    EXPECT_EQ(DialogState, 99);
    // The row comes from labBlogRow ("3") and the title is the last one published. Editing added
    // no UploadBlog beyond the first post.
    EXPECT_EQ(listRow, 3);
    EXPECT_EQ(listTitle, QStringLiteral("third"));
    EXPECT_EQ(member().blogs[0].title, QStringLiteral("third"));
    EXPECT_EQ(blogCalls(QStringLiteral("UploadBlog")).size(), 1);
}

TEST_F(BlogWriter, RepliesGiveTheirMessagesAndABlankTitleIsRefused) {
    writer.Form_Load();
    document = QStringLiteral("<html><body>x</body></html>");
    // A title of only blanks counts as empty. The writer says so, moves focus to the title and
    // sends nothing.
    title = QStringLiteral("   ");
    events.clear();
    writer.cmdUpload_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("标题不能为空，请您输入标题后再继续。")});
    EXPECT_EQ(events, QStringList{QStringLiteral("focus title")});
    EXPECT_TRUE(blogCalls(QStringLiteral("UploadBlog")).isEmpty());

    title = QStringLiteral("t");
    const struct {
        const char* reply;
        const char* message;
    } cases[] = {
        {"Error_0001", "错误 0001，读取博客失败，请您重新登录本软件再试。"},
        {"Error_0002", "错误 0002，读取博客失败，请您重新登录本软件再试。"},
        {"Error_0003", "错误 0003，读取博客失败，请您重新登录本软件再试。"},
        {"Error_0004", "意外错误，请您重新登录本软件再试。"},
        {"OK_0001 ", "意外错误，请您重新登录本软件再试。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        prompts.clear();
        // The emulator answers the next UploadBlog with this reply text instead of its own result.
        emulator().scriptReply(QStringLiteral("UploadBlog"), QString::fromUtf8(c.reply));
        writer.cmdUpload_Click();
        EXPECT_EQ(prompts.messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(DialogState, 0);
        // The edit table is the same but for success.
        EXPECT_EQ(blogwriter::PublishReplyMessage(QString::fromUtf8(c.reply), true), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(blogwriter::PublishReplyMessage(QStringLiteral("OK_0001"), true), QStringLiteral("博客修改成功！"));

    // The service's own refusal of an unknown post and of bad credentials.
    EXPECT_EQ(emulator().server().logic().EditBlog({demo.name, member().digest, member().prefix,
                                                     QStringLiteral("2000-01-01 00:00:00"), QStringLiteral("t"),
                                                     QStringLiteral("t"), QString(), QString()}),
              QStringLiteral("Error_0002"));
    EXPECT_EQ(emulator().server().logic().UploadBlog({demo.name, QStringLiteral("bad"), member().prefix,
                                                       QStringLiteral("t"), QString(), QString()}),
              QStringLiteral("Error_0001"));
}

// A new post whose publication got no answer is looked for in the member's list before anything is
// said: found, it was published; not found (or refused), the error message as before, and the
// next publication posts it once.
TEST_F(BlogWriter, AnUnansweredPublicationIsLookedForAndNeverPostedTwice) {
    // After a lost answer, a post found again counts as published. Otherwise the service error is
    // shown, and the retry stores exactly one post.
    const QString published = QStringLiteral("博客提交成功！");
    const QString upload = QStringLiteral("UploadBlog"), list = QStringLiteral("GetBlogList");
    const struct {
        const char* name;
        std::function<void()> fault;
        QString message;
        int looks;   // list reads
        int posts;   // posts stored by the publication
    } cases[] = {
        {"answer held back past the time-out",
         [&] {
             // A 2-second time-out against a 4000 ms latency makes the call time out while the
             // service still stores the post, which the list lookup then finds.
             ServiceConfig c = emulator().config();
             c.timeoutSeconds = 2;
             serviceconfig::set(c, false);
             emulator().setLatency(4000, upload);
         },
         published, 1, 1},
        {"answer dropped", [&] { emulator().dropAnswer(upload); }, published, 1, 1},
        {"call dropped before the service had it", [&] { emulator().dropConnection(upload); }, kServiceErrorMessage, 1, 0},
        {"HTTP 500", [&] { emulator().failHttp(500, upload); }, kServiceErrorMessage, 0, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlogWriterController w;
        w.view = writer.view;
        w.Form_Load();
        // Each case gets its own numbered title ("第1篇 博客", "第2篇 博客", ...), so stored() counts only
        // this case's post.
        title = QStringLiteral("第%1篇 博客").arg(++n);
        // The service stores the escaped title, so the blank in "第1篇 博客" must be compared as
        // &nbsp;.
        const QString sentTitle = blogwriter::EscapeTitle(title);
        category = QStringLiteral("旅游户外");
        document = QStringLiteral("<html><body>") + title + QStringLiteral("</body></html>");
        const auto stored = [&] {
            return std::count_if(member().blogs.begin(), member().blogs.end(),
                                 [&](const auto& b) { return b.title == sentTitle; });
        };
        emulator().clearCalls();
        prompts.clear();
        DialogState = 0;
        c.fault();
        events.clear();
        w.cmdUpload_Click();
        EXPECT_EQ(prompts.messages(), QStringList{c.message});
        EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("wait over")}));
        EXPECT_EQ(emulator().calls(list).size(), c.looks);
        EXPECT_EQ(stored(), c.posts);
        EXPECT_EQ(DialogState, c.posts ? 99 : 0);
        // Latency and the time-out are reset after each case, so the retry below and the next case
        // run against a normal service.
        emulator().setLatency(0, upload);
        serviceconfig::set(emulator().config(), false);
        // Cases that stored a post are done. The others publish again, and the invited retry must
        // leave exactly one post.
        if (c.posts) continue;
        // Published again, as the message invites: one post.
        prompts.clear();
        w.cmdUpload_Click();
        EXPECT_EQ(prompts.messages(), QStringList{published});
        EXPECT_EQ(stored(), 1);
    }
}

// The same title published twice from one window, the second unanswered and never stored: the
// first post in the list is not taken for the second.
TEST_F(BlogWriter, AnEarlierPostOfTheSameTitleIsNotTakenForAnUnansweredOne) {
    // The first publish stores a post titled "同题". The second, with the same title, is dropped
    // before the service has it. The lookup still runs once, but the earlier post is not taken as
    // the lost one, so the error is shown and one post remains.
    writer.Form_Load();
    title = QStringLiteral("同题");
    category = QStringLiteral("其他");
    document = QStringLiteral("<html><body>x</body></html>");
    writer.cmdUpload_Click();
    ASSERT_EQ(member().blogs.size(), 1);
    prompts.clear();
    emulator().dropConnection(QStringLiteral("UploadBlog"));
    writer.cmdUpload_Click();
    EXPECT_EQ(emulator().calls(QStringLiteral("GetBlogList")).size(), 1);
    EXPECT_EQ(prompts.messages(), QStringList{kServiceErrorMessage});
    EXPECT_EQ(member().blogs.size(), 1);
}

// Hiding the service description makes the call fail before any reply. The writer opens the
// network-error window (netErrors) instead of a message, closes the wait picture, and leaves
// DialogState at 0.
TEST_F(BlogWriter, AHiddenServiceOpensTheNetworkErrorWindow) {
    writer.Form_Load();
    title = QStringLiteral("t");
    document = QStringLiteral("<html><body>x</body></html>");
    emulator().hideWsdl(QStringLiteral("webser002"));
    events.clear();
    writer.cmdUpload_Click();
    EXPECT_EQ(netErrors, 1);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("wait over")}));
    EXPECT_EQ(DialogState, 0);
}

// A close after an unchanged load asks nothing. A later load with different content counts as a
// change.
TEST_F(BlogWriter, ClosingAChangedPostAsksOnceAndCancelKeepsIt) {
    writer.Form_Load();
    document = QStringLiteral("<html><body></body></html>");
    writer.documentLoaded(true);
    EXPECT_TRUE(writer.queryClose());  // unchanged: no question
    EXPECT_TRUE(prompts.records().isEmpty());

    // A reload after an album insertion is not a fresh start.
    document = QStringLiteral("<html><body>长文</body></html>");
    writer.documentLoaded(true);
    // The queued answer is Cancel, so queryClose returns false and the window stays. The next
    // answer, OK, lets it close.
    prompts.answer(vbCancel);
    EXPECT_FALSE(writer.queryClose());
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("博客内容尚未发布，确定要退出吗？"));
    EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
    // Masking with 7 keeps only the button set, which must be OK/Cancel whatever icon bits are
    // added.
    EXPECT_EQ(prompts.records()[0].style & 7, vbOKCancel);
    prompts.answer(vbOK);
    EXPECT_TRUE(writer.queryClose());

    // Once published, the post may close without a question.
    title = QStringLiteral("t");
    // A successful publish clears the changed state, so closing afterwards asks nothing.
    writer.cmdUpload_Click();
    prompts.clear();
    EXPECT_TRUE(writer.queryClose());
    EXPECT_TRUE(prompts.records().isEmpty());
}

// Each picture window is opened behind the wait picture with its type set first (view type 2,
// upload type 0). Preview writes Temp002.html and opens it.
TEST_F(BlogWriter, PictureCommandsAndPreview) {
    writer.Form_Load();
    events.clear();
    writer.picInputPicture_Click();
    writer.picUpLoadPicture_Click();
    // Each "[{*domain*}]" in the document is replaced by a double quote in the preview page. For
    // example, x[{*D*}] target=[{*D*}]_blank" becomes x" target="_blank".
    document = QStringLiteral("<html><body><a href=\"x[{*") + serviceconfig::current().domain +
               QStringLiteral("*}] target=[{*") + serviceconfig::current().domain +
               QStringLiteral("*}]_blank\">a</a>预览</body></html>");
    writer.cmdView_Click();
    EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("wait over"), QStringLiteral("file manager 2"),
                                   QStringLiteral("wait"), QStringLiteral("wait over"), QStringLiteral("upload 0"),
                                   QStringLiteral("preview Temp002.html")}));
    EXPECT_EQ(page(QStringLiteral("Temp002.html")),
              QStringLiteral("<html><body><a href=\"x\" target=\"_blank\">a</a>预览</body></html>"));
}

// An img whose title holds the EFFECT tag becomes an iframe on the given host. The tag's DATA
// query is taken as it stands, the img's width and height are kept, and alt and src are dropped.
TEST(BlogPages, PlaceholdersBecomeFramesWithTheirQueryAndSize) {
    const QString body = QStringLiteral(
        "<p>a<img title=\"{!--EFFECT;TYPE{100};DATA{k1=m&amp;k2=x&amp;k3=www1}/--}\" height=\"500\" alt=\"框架\" "
        "src=\"http://photo.t/images/slide_effect_350_210.gif\" width=\"600\">b</p>");
    EXPECT_EQ(emu::ExpandEffectPlaceholders(body, QStringLiteral("frm.t")),
              QStringLiteral("<p>a<iframe src=\"http://frm.t/album0002.aspx?k1=m&amp;k2=x&amp;k3=www1\" width=\"600\" "
                             "height=\"500\" scrolling=\"no\" frameborder=\"0\"></iframe>b</p>"));
}

// The frame page finds the album even when the address gives "WWW网站素材" in other letter case, and
// shows its grp2.png picture.
TEST_F(BlogWriter, AlbumFrameAndPlaceholderPicturesAreServed) {
    const testsupport::EmulatorPage frame = emulator().get(
        QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Frame) +
        QStringLiteral("/album0002.aspx?k1=") + demo.name + QStringLiteral("&k2=WWW网站素材&k3=") + member().prefix);
    ASSERT_EQ(frame.status, 200);
    // The album is found whatever the letter case a post left it in, and shows its picture.
    EXPECT_TRUE(QString::fromUtf8(frame.body).contains(QStringLiteral("/grp2.png\""))) << frame.body.toStdString();
    // The placeholder picture named in published posts is served by the photo-list host as a
    // 350×210 image.
    const testsupport::EmulatorPage picture = emulator().get(
        QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::PhotoList) +
        QStringLiteral("/images/slide_effect_350_210.gif"));
    EXPECT_EQ(picture.status, 200);
    EXPECT_TRUE(QImage::fromData(picture.body).size() == QSize(350, 210));
}

#endif  // TAVOLIN_HAVE_EMULATOR
