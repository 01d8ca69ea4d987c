// The main window's commands with recording stand-ins for the windows they open: the records
// they fill, the windows they choose, the labels they set and the cells they refresh.
#include "state/uploadwindowlabels.h"
#include "state/sizeduploadwindowlabels.h"
#include "state/loginstate.h"
#include "mainwindow/commands.h"
#include "state/sitewindowlabels.h"
#include "platform/serviceconfig.h"
#include "site/sitemodel.h"
#include "state/sitestate.h"
#include "state/albumsstate.h"
#include "foundation/tabletext.h"
#include "support/sitefixture.h"

#include <QDir>
#include <QFile>

#include <optional>

using namespace testsupport;

namespace {

// What one opened window saw.
struct Opened {
    // Name given to record() for this window, such as "cellEditor"; tests compare it with the
    // window they expect the command to choose.
    QString window;
    QStringList record;  // CellRecord when it opened
    // EditorKind as the command left it when the window opened, so a test sees what the command
    // prepared rather than what the window did afterwards.
    qint16 editorKind = -1;
    // DialogState at the moment of opening, taken before the window's simulated result is written.
    // Most tests expect 0 here because the command resets it; the music test expects its earlier
    // 42.
    qint16 dialogStateBefore = -1;
    QString pageUrl;
    // AlbumFilesChanged at opening; the domainRegistration entry never sets it, so it stays false
    // there.
    bool albumFilesChangedBefore = false;
};

}  // namespace

// Fixture whose SetUp swaps every window of commands.windows and every view callback for lambdas
// that log into the fields below. The fields result, changesAlbumFiles and albumsChanged decide
// what each logged window leaves behind when it returns.
class CommandsTest : public SiteTest {
protected:
    void SetUp() override {
        // The base fixture's setup runs before any callback is installed on commands.
        SiteTest::SetUp();
        // Factory that builds one window callback per name. The outer lambda fixes the name, and
        // every window gets the same log-then-apply behaviour.
        auto record = [this](const char* name) {
            return [this, name](QWidget*) {
                // The snapshot is appended before result and the album flags are applied. The
                // record therefore shows the state the command built for the window, not the state
                // the window left.
                opened.append({QString::fromLatin1(name), CellRecord, EditorKind, DialogState, PageUrl,
                               AlbumFilesChanged});
                // An unset result leaves DialogState alone. The tests use 99 to mean "changed
                // something" and 0 to mean "closed without a change".
                if (result) DialogState = *result;
                if (changesAlbumFiles) AlbumFilesChanged = true;
                // Each album named here is reported through NoteAlbumFilesChanged, as a window
                // that touched that album's files would do. The widget-cell test relies on this.
                for (const QString& album : albumsChanged) NoteAlbumFilesChanged(album);
            };
        };
        // Bound by reference so the assignments below replace the callbacks inside commands
        // itself.
        CommandWindows& w = commands.windows;
        w.cellEditor = record("cellEditor");
        w.prefaceEditor = record("prefaceEditor");
        w.colorDialog = record("colorDialog");
        w.musicEditor = record("musicEditor");
        w.uploadWindow = record("uploadWindow");
        w.sizedUpload = record("sizedUpload");
        w.albumSettings = record("albumSettings");
        w.blogList = record("blogList");
        w.blogWriter = record("blogWriter");
        w.microBlogList = record("microBlogList");
        w.microBlogWriter = record("microBlogWriter");
        w.fileManager = record("fileManager");
        w.imageEditor = record("imageEditor");
        w.templateChooser = record("templateChooser");
        w.webIE = record("webIE");
        w.webFrame = record("webFrame");
        w.mySite = record("mySite");
        w.mobileSite = record("mobileSite");
        w.userInfo = record("userInfo");
        w.buySpace = record("buySpace");
        w.protection = record("protection");
        // This window takes a different signature: an extra string and a closing callback. It logs
        // an empty record and calls closing at once, so whatever the command does on close happens
        // before the command returns. It ignores result and the album knobs.
        w.domainRegistration = [this](QWidget*, const QString&, const std::function<void()>& closing) {
            opened.append({QStringLiteral("domainRegistration"), {}, EditorKind, DialogState, PageUrl});
            closing();
        };
        // Refreshed cells are logged in call order, so tests can compare exact sequences such as
        // {17, 18, 5, 9}.
        commands.view.refreshCell = [this](int cell) { refreshed.append(cell); };
        commands.view.refreshAreaBackgrounds = [this] { ++areaRefreshes; };
        commands.view.enableMusicButton = [this](bool on) { musicButton.append(on); };
        // Wait and ready are logged into the same list, so a test can check that both happen and
        // in which order.
        commands.view.showWait = [this] { events.append(QStringLiteral("wait")); };
        commands.view.hideWait = [this] { events.append(QStringLiteral("ready")); };
    }
    // Cell pages such as "25.html", area pages "b1.html".."b3.html" and the preview "setpic.html"
    // all live under this folder.
    QString temp(const QString& name) const { return UserFolder + QStringLiteral("/temp/") + name; }
    // An album-list cache that is current, so the commands that read the list make no call.
    void freshAlbumCache() {
        // Creates the data folder first, because the two writes below go into it.
        QDir().mkpath(UserFolder + QStringLiteral("/data"));
        SetLoginField(7, QStringLiteral("2024-05-01 10:00:00"));
        WriteEncryptedText(QStringLiteral("旅行</F><//R>DirInfo<///T>"), UserFolder + QStringLiteral("/data/F01.dat"));
        // The DirTime record repeats LoginField(7) exactly, so the cached time and the login field
        // agree.
        WriteEncryptedText(LoginField(7) + QStringLiteral("</F><//R>DirTime<///T>"), UserFolder + QStringLiteral("/data/F02.dat"));
        frm个人网站Labels::labDownDirFlag = QStringLiteral("1");
    }

    MainWindowCommands commands;
    std::optional<qint16> result;  // what every window leaves in DialogState, when set
    bool changesAlbumFiles = false;  // every window uploads, replaces or deletes a file
    QStringList albumsChanged;       // every window changes a file of each of these albums
    // One entry per opened window, in the order the windows opened.
    QList<Opened> opened;
    QList<int> refreshed;
    // Counts calls to refreshAreaBackgrounds, which only the page-colour rebuild is expected to
    // make.
    int areaRefreshes = 0;
    // Holds each enableMusicButton argument in order; the music command is expected to log false,
    // then true.
    QList<bool> musicButton;
    QStringList events;
};

TEST_F(CommandsTest, EditButtonsFillTheCellRecordAndChooseTheEditor) {
    // Each local row holds "L" plus its own row number, so every record entry shows which settings
    // row it came from. For index 10 with base 101, record[3] is "L101" and record[12] is "L110".
    for (int row = 0; row < SiteSettingsTable::Rows; ++row) SiteSettings(LocalColumn, row) = QStringLiteral("L%1").arg(row);
    const struct {
        int index, cell, width, height, base;
        const char* window;
        qint16 kind;
    } cases[] = {
        {10, 10, 340, 215, 101, "prefaceEditor", 1},
        {27, 25, 26, 690, 251, "cellEditor", 0},   // the button in cell 25's box
        {25, 25, 26, 690, 251, "cellEditor", 0},
        {28, 28, 26, 690, 261, "cellEditor", 0},
        {30, 28, 26, 690, 261, "cellEditor", 0},
        {31, 31, 1002, 26, 271, "cellEditor", 0},  // the size of the page layout
        {0, 0, 156, 150, 1, "cellEditor", 0},
    };
    for (const auto& c : cases) {
        opened.clear();
        // Both values start non-zero, so reading 0 and the case's kind at opening proves the
        // command set them.
        EditorKind = 7;
        DialogState = 5;
        commands.cmdEdit_Click(c.index);
        ASSERT_EQ(opened.size(), 1) << c.index;
        const Opened& o = opened[0];
        EXPECT_EQ(o.window, QString::fromLatin1(c.window)) << c.index;
        EXPECT_EQ(o.editorKind, c.kind) << c.index;
        EXPECT_EQ(o.dialogStateBefore, 0) << c.index;
        // The record has 14 entries: cell, width, height, ten settings rows starting at base, and
        // an empty last entry.
        ASSERT_EQ(o.record.size(), 14) << c.index;
        EXPECT_EQ(o.record[0], QString::number(c.cell)) << c.index;
        EXPECT_EQ(o.record[1], QString::number(c.width)) << c.index;
        EXPECT_EQ(o.record[2], QString::number(c.height)) << c.index;
        for (int k = 0; k < 10; ++k) EXPECT_EQ(o.record[3 + k], QStringLiteral("L%1").arg(c.base + k)) << c.index;
        EXPECT_EQ(o.record[13], QString()) << c.index;
    }
}

TEST_F(CommandsTest, AnEditorThatChangedItsCellRefreshesEveryBrowserShowingIt) {
    const struct {
        int index;
        QList<int> cells;
    } cases[] = {
        {27, {25, 26, 27}}, {25, {25, 26, 27}}, {28, {28, 29, 30}}, {30, {28, 29, 30}},
        {10, {10}},         {31, {31}},         {18, {18}},
    };
    for (const auto& c : cases) {
        refreshed.clear();
        // The window reports a change, so every cell showing the edited content must refresh.
        // Pressing 27 edits cell 25 and refreshes 25, 26 and 27.
        result = 99;
        commands.cmdEdit_Click(c.index);
        EXPECT_EQ(refreshed, c.cells) << c.index;
        refreshed.clear();
        result = 0;  // closed without a change
        commands.cmdEdit_Click(c.index);
        EXPECT_TRUE(refreshed.isEmpty()) << c.index;
    }
}

TEST_F(CommandsTest, OnlyCellsWithAButtonOpenAnEditor) {
    // The copies 26 and 29 and the footer 32 have no edit button; 33 and 34 do not exist.
    for (int index : {26, 29, 32, 33, 34, 39, -1}) {
        // Each of these indexes is neither an edit button nor opens anything. 39 and -1 fall
        // outside the buttons entirely.
        EXPECT_FALSE(IsEditButton(index)) << index;
        commands.cmdEdit_Click(index);
    }
    EXPECT_TRUE(opened.isEmpty());
    // The true list includes 35 and 38, which the colour tests show to be colour buttons.
    for (int index : {0, 24, 25, 27, 28, 30, 31, 35, 38}) EXPECT_TRUE(IsEditButton(index)) << index;
}

TEST_F(CommandsTest, TheEditorsPreviewStartsAsACopyOfTheCellsPage) {
    writeFile(temp(QStringLiteral("setpic.html")), "old preview");
    writeFile(temp(QStringLiteral("25.html")), "cell 25");
    // Index 27 edits cell 25, so 25.html replaces the old setpic.html contents.
    commands.cmdEdit_Click(27);
    EXPECT_EQ(readFile(temp(QStringLiteral("setpic.html"))), QByteArray("cell 25"));

    // A missing cell page leaves no preview; the editor opens all the same.
    commands.cmdEdit_Click(3);
    // No 3.html exists, so the setpic.html copied by the previous press is gone rather than left
    // stale.
    EXPECT_FALSE(QFile::exists(temp(QStringLiteral("setpic.html"))));
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(CommandsTest, ColourButtonsFillTheColourRecordAndCopyTheAreaPage) {
    SiteSettings(LocalColumn, 304) = QStringLiteral("#112233");
    SiteSettings(PublishColumn, 304) = QStringLiteral("#445566");
    writeFile(temp(QStringLiteral("b2.html")), "album frame");
    writeFile(temp(QStringLiteral("viewcolor.html")), "old");
    result = 99;
    // Index 36 maps to settings row 304. The colour record is row, local value, publish value,
    // caption and an empty entry.
    commands.cmdEdit_Click(36);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].window, QStringLiteral("colorDialog"));
    EXPECT_EQ(opened[0].record, (QStringList{QStringLiteral("304"), QStringLiteral("#112233"), QStringLiteral("#445566"),
                                             QStringLiteral("[相册围框颜色设置]"), QString()}));
    EXPECT_EQ(readFile(temp(QStringLiteral("setpic.html"))), QByteArray("album frame"));
    // The album-frame page b2.html is copied into both the preview and viewcolor.html.
    EXPECT_EQ(readFile(temp(QStringLiteral("viewcolor.html"))), QByteArray("album frame"));
    // The dialog refreshes its own area; the main window adds nothing.
    EXPECT_TRUE(refreshed.isEmpty());
    EXPECT_EQ(areaRefreshes, 0);

    const struct {
        int index;
        const char* row;
        const char* caption;
    } captions[] = {{35, "303", "[网站中栏空白处背景色设置]"}, {37, "306", "[博客围框颜色设置]"}, {38, "301", "[网站首页背景色设置]"}};
    for (const auto& c : captions) {
        opened.clear();
        commands.cmdEdit_Click(c.index);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].record.value(0), QString::fromLatin1(c.row));
        EXPECT_EQ(opened[0].record.value(3), QString::fromUtf8(c.caption));
    }
}

TEST_F(CommandsTest, ANewPageColourRebuildsTheThreeAreaPagesFromThePublishColumn) {
    SiteSettings(PublishColumn, 301) = QStringLiteral("#ABCDEF");
    SiteSettings(LocalColumn, 301) = QStringLiteral("#000000");
    // With no change reported, the area pages are not rebuilt and no area refresh happens.
    result = 0;
    commands.cmdEdit_Click(38);
    EXPECT_FALSE(QFile::exists(temp(QStringLiteral("b1.html"))));
    EXPECT_EQ(areaRefreshes, 0);

    result = 99;
    commands.cmdEdit_Click(38);
    for (const char* page : {"b1.html", "b2.html", "b3.html"})
        EXPECT_TRUE(readFile(temp(QString::fromLatin1(page))).contains("ABCDEF")) << page;
    EXPECT_EQ(areaRefreshes, 1);
    // A page colour refreshes the area backgrounds once and no single cell.
    EXPECT_TRUE(refreshed.isEmpty());
}

TEST_F(CommandsTest, MusicRecordTakesTheBoxFieldsWithTheirDefaults) {
    SiteSettings(LocalColumn, 311) = QStringLiteral("http://m/a.mp3");
    SiteSettings(LocalColumn, 312) = QStringLiteral("0");
    SiteSettings(LocalColumn, 313) = QStringLiteral("1");
    SiteSettings(LocalColumn, 314) = QStringLiteral("1");
    SiteSettings(LocalColumn, 316) = QStringLiteral("歌词");
    // These five rows (311–314 and 316) plus an empty entry follow the nine box fields in every
    // case.
    const QStringList tail{QStringLiteral("http://m/a.mp3"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
                           QStringLiteral("歌词"), QString()};
    const struct {
        const char* row;
        QStringList entries;
    } cases[] = {
        {"", {"-1", "50", "0", "#FFFF80", "", "0", "3000", "0", "1"}},
        {"-1,,,,,,,,,", {"-1", "50", "0", "#FFFF80", "", "0", "3000", "0", ""}},
        {"2,80,1,#000000,#FFFFFF,3,1500,2,<b>听</b>,,,,,,", {"2", "80", "1", "#000000", "#FFFFFF", "3", "1500", "2", "<b>听</b>"}},
        {",,,,,,,,,", {"1", "50", "0", "#FFFF80", "", "0", "3000", "0", ""}},
    };
    // The music cell's page 4.html becomes the editor's preview, as the final check shows.
    writeFile(temp(QStringLiteral("4.html")), "music cell");
    for (const auto& c : cases) {
        opened.clear();
        refreshed.clear();
        musicButton.clear();
        SiteSettings(LocalColumn, 315) = QString::fromUtf8(c.row);
        DialogState = 42;
        commands.cmdSetMusic_Click();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].window, QStringLiteral("musicEditor"));
        // Unlike the edit and post commands, the music command leaves DialogState untouched before
        // opening.
        EXPECT_EQ(opened[0].dialogStateBefore, 42);  // not reset for the music editor
        EXPECT_EQ(opened[0].record, c.entries + tail) << c.row;
        // The music cell is refreshed whatever happened, and the button is back.
        EXPECT_EQ(refreshed, QList<int>{4});
        EXPECT_EQ(musicButton, (QList<bool>{false, true}));
    }
    EXPECT_EQ(readFile(temp(QStringLiteral("setpic.html"))), QByteArray("music cell"));
}

TEST_F(CommandsTest, WidgetUploadButtonsAimTheUploadWindowsAtTheirAlbums) {
    const struct {
        int index, cell;
        const char* width;
        const char* height;
        const char* album;
        const char* title;
    } cases[] = {
        {0, 1, "2250", "2250", "www个人主页时钟", "时钟设置(上传图像到时钟里)"},
        {1, 5, "5250", "3150", "www个人主页三图滚动", "首页三图滚动设置"},
        {2, 9, "2250", "5400", "www个人主页日历", "日历设置(上传图像到日历里)"},
    };
    for (const auto& c : cases) {
        opened.clear();
        refreshed.clear();
        // Even with nothing uploaded, the widget's cell is refreshed, as the final check of each
        // case shows.
        result = 0;  // closed without uploading
        commands.cmdUploadAreaPic_Click(c.index);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].window, QStringLiteral("sizedUpload"));
        // The sized upload window reads its target size, watermark flag and album from these
        // shared labels, which the command fills before opening.
        EXPECT_EQ(frm个人网站Labels::labWidth, QString::fromLatin1(c.width));
        EXPECT_EQ(frm个人网站Labels::labHeight, QString::fromLatin1(c.height));
        EXPECT_EQ(frm个人网站Labels::labAddWatermark, QStringLiteral("1"));
        const QString album = QString::fromUtf8(c.album);
        EXPECT_EQ(frm上传特定Labels::labWebDir, album);
        EXPECT_EQ(frm上传特定Labels::labDirInfo, QStringLiteral("上传到相册 [") + album + QStringLiteral("]"));
        EXPECT_EQ(frm上传特定Labels::labUploadToAlbum, frm上传特定Labels::labDirInfo);
        // The info text begins with the widget's title, then "\r\r", then the label text.
        EXPECT_TRUE(frm上传特定Labels::labUploadInfo.startsWith(QString::fromUtf8(c.title) + QStringLiteral("\r\r说明：")));
        EXPECT_EQ(refreshed, QList<int>{c.cell});
    }
    // This checks the info left by the last case, index 2.
    EXPECT_TRUE(frm上传特定Labels::labUploadInfo.endsWith(QStringLiteral("150×360(像素)的图像。")));

    opened.clear();
    refreshed.clear();
    // Index 3 uses the general upload window: upload type "1", album choice hidden, and a fixed
    // ten-picture album. It refreshes cell 12.
    commands.cmdUploadAreaPic_Click(3);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].window, QStringLiteral("uploadWindow"));
    EXPECT_EQ(frm个人网站Labels::labUPloadType, QStringLiteral("1"));
    EXPECT_FALSE(frm上传Labels::picAlbumVisible);
    EXPECT_EQ(frm上传Labels::labWebDir, QStringLiteral("www个人主页十图滚动"));
    EXPECT_EQ(frm上传Labels::labDirInfo,
              QStringLiteral("上传文件到相册[www个人主页十图滚动](若上传的图片多于10张则显示最后上传的10张)"));
    EXPECT_EQ(refreshed, QList<int>{12});

    // A plain upload afterwards offers the album choice again.
    opened.clear();
    // The album cache is made current before the plain upload, which reads the album list.
    freshAlbumCache();
    commands.cmdUploadPic_Click();
    // The plain upload resets the labels that index 3 set, so its album choice and directory do
    // not carry over.
    EXPECT_EQ(frm个人网站Labels::labUPloadType, QStringLiteral("0"));
    EXPECT_TRUE(frm上传Labels::picAlbumVisible);
    EXPECT_TRUE(frm上传Labels::labWebDir.isEmpty());
}

// Each window with what it changes: a post (DialogState 99) or an album's files. A window that
// changed nothing refreshes nothing, whatever an earlier window left behind.
TEST_F(CommandsTest, PlainCommandsRefreshTheCellsShowingWhatTheirWindowChanged) {
    freshAlbumCache();
    // Post windows report a change through DialogState 99. Files windows report one through
    // AlbumFilesChanged.
    enum Change { Post, Files };
    const struct {
        void (MainWindowCommands::*command)();
        const char* window;
        Change change;
        QList<int> cells;
    } cases[] = {
        {&MainWindowCommands::cmdBlogMag_Click, "blogList", Post, {22, 23}},
        {&MainWindowCommands::cmdWriteBlog_Click, "blogWriter", Post, {22, 23}},
        {&MainWindowCommands::cmdTblogMag_Click, "microBlogList", Post, {11}},
        {&MainWindowCommands::cmdWriteTBlog_Click, "microBlogWriter", Post, {11}},
        {&MainWindowCommands::cmdUploadPic_Click, "uploadWindow", Files, {17, 18}},
        {&MainWindowCommands::cmdPicManage_Click, "fileManager", Files, {17, 18}},
    };
    for (const auto& c : cases) {
        for (bool changed : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1 changed=%2").arg(QLatin1String(c.window)).arg(changed).toStdString());
            opened.clear();
            refreshed.clear();
            // Left over from earlier windows.
            DialogState = 99;
            AlbumFilesChanged = true;
            result = changed && c.change == Post ? qint16(99) : qint16(0);
            changesAlbumFiles = changed && c.change == Files;
            (commands.*c.command)();
            ASSERT_EQ(opened.size(), 1);
            EXPECT_EQ(opened[0].window, QString::fromLatin1(c.window));
            if (c.change == Post) {
                // Post commands reset DialogState to 0 before opening; Files commands clear
                // AlbumFilesChanged instead.
                EXPECT_EQ(opened[0].dialogStateBefore, 0);
            } else {
                EXPECT_FALSE(opened[0].albumFilesChangedBefore);
            }
            EXPECT_EQ(refreshed, changed ? c.cells : QList<int>{});
        }
    }
}

// A widget cell shows the pictures of its fixed album: it is refreshed when the window changed a
// file of that album (in any letter case), beside the album cells, and not for another album's.
TEST_F(CommandsTest, WidgetCellsAreRefreshedWhenTheWindowChangedTheirAlbum) {
    freshAlbumCache();
    const struct {
        QStringList albums;
        QList<int> cells;
    } cases[] = {
        {{QStringLiteral("旅行")}, {17, 18}},
        {{QStringLiteral("www个人主页时钟")}, {17, 18, 1}},
        {{QStringLiteral("WWW个人主页日历"), QStringLiteral("www个人主页三图滚动")}, {17, 18, 5, 9}},
        {{QStringLiteral("www个人主页十图滚动"), QStringLiteral("旅行")}, {17, 18, 12}},
    };
    for (void (MainWindowCommands::*command)() : {&MainWindowCommands::cmdPicManage_Click, &MainWindowCommands::cmdUploadPic_Click}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.albums.join(QLatin1Char(',')).toStdString());
            refreshed.clear();
            // Left over from an earlier window.
            AlbumsWithChangedFiles = {QStringLiteral("www个人主页时钟")};
            albumsChanged = c.albums;
            (commands.*command)();
            EXPECT_EQ(refreshed, c.cells);
        }
    }
    albumsChanged.clear();
}

TEST_F(CommandsTest, ServicePagesCarryTheMemberKeys) {
    // Login field 11 becomes k1 and field 6 becomes k2 in every service page URL.
    SetLoginField(6, QStringLiteral("WWW12"));
    SetLoginField(11, QStringLiteral("u7788"));
    // Even with no change reported, the guestbook still refreshes cell 6.
    result = 0;
    commands.cmdLYB_Click();
    commands.cmdMsg_Click();
    commands.cmdSuggest_Click();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0].window, QStringLiteral("webIE"));
    EXPECT_EQ(opened[0].pageUrl, QStringLiteral("http://frm12.sitehost.test/leaveword_manage.aspx?k1=u7788&k2=WWW12"));
    EXPECT_EQ(opened[1].window, QStringLiteral("webIE"));
    EXPECT_EQ(opened[1].pageUrl, QStringLiteral("http://frm12.sitehost.test/msg_manage.aspx?k1=u7788&k2=WWW12"));
    EXPECT_EQ(opened[2].window, QStringLiteral("webFrame"));
    EXPECT_EQ(opened[2].pageUrl, QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Account) +
                                     QStringLiteral("/suggest.aspx?k1=u7788&k2=WWW12"));
    // Only the guestbook refreshes its cell, whatever happened in the window.
    EXPECT_EQ(refreshed, QList<int>{6});
    // Keys holding "&", "#" or "%" reach the service whole.
    SetLoginField(11, QStringLiteral("u&77#8"));
    SetLoginField(6, QStringLiteral("WWW12%"));
    commands.cmdSuggest_Click();
    ASSERT_EQ(opened.size(), 4);
    // Each key is percent-encoded: "&" becomes %26, "#" becomes %23 and "%" becomes %25, so the
    // query splits only at the real separators.
    EXPECT_TRUE(opened[3].pageUrl.endsWith(QStringLiteral("/suggest.aspx?k1=u%2677%238&k2=WWW12%25")))
        << opened[3].pageUrl.toStdString();

    commands.cmdTemplate_Click();
    // The template command sets this URL before opening the chooser.
    EXPECT_EQ(frm个人网站Labels::labMBURL, QStringLiteral("http://") +
                                               serviceconfig::current().hostName(ServiceHost::Materials) +
                                               QStringLiteral("/pwtd/mb01/mb001.aspx"));
    EXPECT_EQ(opened.last().window, QStringLiteral("templateChooser"));
}

TEST_F(CommandsTest, SitePreviewsNeedARegisteredDomain) {
    commands.cmdViewMySite_Click();
    commands.cmdViewMyMBSite_Click();
    // Without login field 12, neither preview opens. Each press shows its own information prompt,
    // two in all.
    EXPECT_TRUE(opened.isEmpty());
    const QString refusal = QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站预览。");
    EXPECT_EQ(prompts.messages(), (QStringList{refusal, refusal}));
    EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompts.records()[0].style, int(vbInformation));

    SetLoginField(12, QStringLiteral("mysite"));
    commands.cmdViewMySite_Click();
    commands.cmdViewMyMBSite_Click();
    commands.cmdSetUserInfo_Click();
    commands.cmdBuySpace_Click();
    commands.cmdPicEdit_Click();
    // With field 12 set, the previews open, and all five commands open windows in call order.
    QStringList windows;
    for (const Opened& o : opened) windows << o.window;
    EXPECT_EQ(windows, (QStringList{QStringLiteral("mySite"), QStringLiteral("mobileSite"), QStringLiteral("userInfo"),
                                    QStringLiteral("buySpace"), QStringLiteral("imageEditor")}));
}

TEST_F(CommandsTest, AlbumSettingsResetTheHomeAlbumFlagAndRefreshTheAlbumCell) {
    freshAlbumCache();
    frm个人网站Labels::labSaveHomeAlbum = QStringLiteral("1");
    result = 99;
    commands.cmdSetPhotoBox_Click();
    EXPECT_EQ(opened.value(0).window, QStringLiteral("albumSettings"));
    EXPECT_EQ(opened.value(0).dialogStateBefore, 0);
    // The home-album flag is "0" after the command, and the album cell 17 refreshes because the
    // window reported 99.
    EXPECT_EQ(frm个人网站Labels::labSaveHomeAlbum, QStringLiteral("0"));
    EXPECT_EQ(refreshed, QList<int>{17});
    // The album list is read behind the please-wait box, before the window opens.
    EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("ready")}));

    events.clear();
    frm个人网站Labels::labViewType = QStringLiteral("2");
    commands.cmdPicManage_Click();
    EXPECT_EQ(opened.last().window, QStringLiteral("fileManager"));
    // The file manager resets the view type to "0", and it too reads the album list between wait
    // and ready.
    EXPECT_EQ(frm个人网站Labels::labViewType, QStringLiteral("0"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("ready")}));
}
