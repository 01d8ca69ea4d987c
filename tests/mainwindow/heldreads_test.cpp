// A member the service holds for one part of its records (its album log, its posts log, the page
// its record names): every list and window that reads from the service, after a real login. The
// part at fault is told in the one wording of a held read, naming the list, and shows nothing of
// it; every other part reads and shows as ever, with nothing told.
#include <gtest/gtest.h>

#ifdef TAVOLIN_HAVE_EMULATOR

#include "albums/imageservice.h"
#include "albums/loadalbumlist.h"
#include "blogs/bloglist.h"
#include "celleditor/cellapply.h"
#include "blogs/microbloglist.h"
#include "emulator/demosite.h"
#include "emulator/memberstore.h"
#include "foundation/changecall.h"
#include "foundation/servicecall.h"
#include "platform/serviceconfig.h"
#include "login/loginrun.h"
#include "mainwindow/commands.h"
#include "platform/paths.h"
#include "site/publishsite.h"
#include "site/sitemodel.h"
#include "siteoptions/colorsettings.h"
#include "siteoptions/musicsettings.h"
#include "siteoptions/prefaceeditor.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "support/quietloginview.h"
#include "support/emulatorfixture.h"

#include <QDate>
#include <QDir>

#include <functional>

using namespace testsupport;

namespace heldreads {

// One list or window that reads from the service.
struct Place {
    const char* name;
    bool emu::Hold::*part;  // the part of the member's records it reads; none: it opens whatever is held
    QString list;           // as the held wording names it
    // Opens or reads it; true when it shows the member's things.
    std::function<bool()> act;
};

class HeldReads : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        demo = emulator().demoMember();
        auto record = [this](const char* name) { return [this, name](QWidget*) { opened << QString::fromLatin1(name); }; };
        CommandWindows& w = commands.windows;
        w.cellEditor = record("cellEditor");
        w.prefaceEditor = record("prefaceEditor");
        w.musicEditor = record("musicEditor");
        w.colorDialog = record("colorDialog");
        w.uploadWindow = record("uploadWindow");
        w.albumSettings = record("albumSettings");
        w.fileManager = record("fileManager");
        commands.view.refreshCell = [](int) {};
        commands.view.refreshAreaBackgrounds = [] {};
        commands.view.enableMusicButton = [](bool) {};
        commands.view.showWait = [] {};
        commands.view.hideWait = [] {};
        commands.view.fillAlbumList = [this](const QStringList& albums) { homeChoices = albums; };
        commands.view.showHomeAlbumPanel = [] {};
        commands.view.setHomeAlbumText = [this](const QString& text) { homeText = text; };
    }

    emu::Member& member() { return *emulator().server().store().find(demo.name); }
    void hold(bool emu::Hold::*part) {
        emu::Hold h;
        if (part) h.*part = true;
        emulator().server().store().holdForTests(member(), h);
    }

    // A login as the member starts its run: no list cached yet.
    void logIn() {
        ResetAllState();
        QDir(paths::InRoot(QStringLiteral("UserData"))).removeRecursively();
        LoginView view = testsupport::QuietLoginView(nullptr);
        view.returnToInput = [](LoginBox) { ADD_FAILURE() << "the login of a held member did not go through"; };
        LoginInput in;
        in.memberText = demo.name;
        in.password = demo.password;
        RunLogin(in, view);
    }

    bool opens(const char* window, const std::function<void()>& click) {
        opened.clear();
        click();
        return opened.contains(QString::fromLatin1(window));
    }
    static bool ListsHomeAlbum(const Table& albums) {
        for (int r = 0; r < albums.rows(); ++r)
            if (albums.value(r, AlbumListField::Name) == emu::kDemoHomeAlbum) return true;
        return false;
    }
    // A read made before the hold began (the list the member has open), then the hold as it is.
    void beforeTheHold(bool emu::Hold::*part, const std::function<void()>& read) {
        hold(nullptr);
        read();
        hold(part);
    }

    QList<Place> places(bool emu::Hold::*held) {
        const QString albums = QStringLiteral("相册列表"), settings = QStringLiteral("网站设置");
        const auto albumWindow = [this](const char* window, void (MainWindowCommands::*click)()) {
            return [this, window, click] { return opens(window, [&] { (commands.*click)(); }) && ListsHomeAlbum(AlbumList); };
        };
        return {
            {"图片管理", &emu::Hold::albums, albums, albumWindow("fileManager", &MainWindowCommands::cmdPicManage_Click)},
            {"上传图片", &emu::Hold::albums, albums, albumWindow("uploadWindow", &MainWindowCommands::cmdUploadPic_Click)},
            {"相册设置", &emu::Hold::albums, albums, albumWindow("albumSettings", &MainWindowCommands::cmdSetPhotoBox_Click)},
            {"首页相册: the albums to choose from", &emu::Hold::albums, albums,
             [this] {
                 homeChoices.clear();
                 commands.cmdSetHomePhoto_Click();
                 return homeChoices.contains(emu::kDemoHomeAlbum);
             }},
            // The settings, held with the page, open to be looked at (their apply says they are held).
            {"首页相册: the site's own choice", nullptr, settings,
             [this] {
                 homeText.clear();
                 commands.cmdSetHomePhoto_Click();
                 return homeText == emu::kDemoHomeAlbum;
             }},
            {"the file list of an album", &emu::Hold::albums, QStringLiteral("相册“") + emu::kDemoHomeAlbum + QStringLiteral("”的文件列表"),
             [this, held] {
                 beforeTheHold(held, [] { frm个人网站Labels::labDownDirFlag = QStringLiteral("0"); LoadAlbumList(); });
                 AlbumFiles = Table();
                 LoadAlbumFileList(emu::kDemoHomeAlbum);
                 return !AlbumFiles.isNull() && AlbumFiles.rows() > 0 && !AlbumFiles.value(0, 0).isEmpty();
             }},
            {"博客管理", &emu::Hold::posts, QStringLiteral("博客列表"),
             [this] {
                 BlogListController list = blogList();
                 list.Form_Load(QDate::currentDate());
                 return !list.rows().value(0).value(bloglist::kTitleColumn).isEmpty();
             }},
            {"微博管理 (微博维护)", &emu::Hold::posts, QStringLiteral("微博列表"),
             [this] {
                 MicroBlogListController list;
                 static_cast<DateSearchView&>(list.view) = searchView();
                 list.view.showRows = [](const QList<QStringList>&) {};
                 list.view.removeRow = [](int) {};
                 list.view.highlightRow = [](int, bool) {};
                 list.view.openWriter = [] {};
                 list.Form_Load(QDate::currentDate());
                 return !list.rows().value(0).value(microbloglist::kKeyColumn).isEmpty();
             }},
            {"a post opened from 博客管理", &emu::Hold::posts, QStringLiteral("博客“周末去爬山”"),
             [this, held] {
                 BlogListController list = blogList();
                 bool writerOpened = false;
                 list.view.openWriter = [&] { writerOpened = true; };
                 beforeTheHold(held, [&] { list.Form_Load(QDate::currentDate()); });
                 EXPECT_EQ(list.rows().value(0).value(bloglist::kTitleColumn), QStringLiteral("周末去爬山"));
                 list.grdBlogList_Click(1, bloglist::kEditColumn);
                 return writerOpened;
             }},
            {"the cell editor's settings", nullptr, settings,
             [this] { return opens("cellEditor", [this] { commands.cmdEdit_Click(0); }) && CellRecord.value(3) == SiteSettings(LocalColumn, 1); }},
            {"颜色设置", nullptr, settings, [this] { return opens("colorDialog", [this] { commands.cmdEdit_Click(35); }); }},
            {"背景音乐", nullptr, settings, [this] { return opens("musicEditor", [this] { commands.cmdSetMusic_Click(); }); }},
        };
    }

    DateSearchView searchView() {
        DateSearchView v;
        v.dateText = [this](int box) { return dates.value(box); };
        v.setDateText = [this](int box, const QString& text) { dates[box] = text; };
        v.focusDate = [](int) {};
        v.showWait = [] {};
        v.hideWait = [] {};
        v.showListHeld = [](const QString&) {};
        return v;
    }
    BlogListController blogList() {
        BlogListController list;
        static_cast<DateSearchView&>(list.view) = searchView();
        list.view.showRows = [](const QList<QStringList>&) {};
        list.view.openWriter = [] {};
        return list;
    }

    emu::DemoMember demo;
    MainWindowCommands commands;
    QStringList opened;
    QStringList homeChoices;
    QString homeText;
    QMap<int, QString> dates;
};

TEST_F(HeldReads, OnlyThePartAtFaultIsToldHeldAndEveryOtherPartIsShown) {
    const struct {
        const char* what;
        bool emu::Hold::*part;
    } parts[] = {{"nothing held", nullptr},
                 {"album log held", &emu::Hold::albums},
                 {"posts log held", &emu::Hold::posts},
                 {"member record's page held", &emu::Hold::page}};
    for (const auto& p : parts) {
        SCOPED_TRACE(p.what);
        hold(p.part);
        logIn();
        ASSERT_EQ(CurrentUserName, demo.name);
        EXPECT_EQ(SiteSettingsHeld, p.part == &emu::Hold::page);
        for (const Place& place : places(p.part)) {
            SCOPED_TRACE(place.name);
            prompts.clear();
            hold(p.part);
            const bool shown = place.act();
            const QStringList told = prompts.messages();
            const QString heldWording = HeldReadMessage(place.list);
            if (place.part && place.part == p.part) {
                EXPECT_TRUE(told.contains(heldWording)) << told.join(QLatin1Char('|')).toStdString();
                EXPECT_FALSE(shown);
            } else {
                EXPECT_FALSE(told.contains(heldWording)) << told.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(shown);
            }
            // Nothing else is told: no numbered error, no failure that asks for a new login.
            for (const QString& text : told)
                EXPECT_TRUE(text.startsWith(QStringLiteral("服务器上您的")) && text.endsWith(HeldByOperator()) && p.part) << text.toStdString();
        }
    }
    hold(nullptr);
}

// A held album list with no list in hand (the session's first read): 图片管理, 上传图片 and 相册设置
// tell the held box and open no window over empty album trees; once the hold is lifted they open.
TEST_F(HeldReads, AHeldAlbumListWithNoneInHandOpensNoAlbumWindow) {
    hold(&emu::Hold::albums);
    logIn();
    const struct {
        const char* window;
        void (MainWindowCommands::*click)();
    } windows[] = {{"fileManager", &MainWindowCommands::cmdPicManage_Click},
                   {"uploadWindow", &MainWindowCommands::cmdUploadPic_Click},
                   {"albumSettings", &MainWindowCommands::cmdSetPhotoBox_Click}};
    for (bool held : {true, false}) {
        hold(held ? &emu::Hold::albums : nullptr);
        for (const auto& w : windows) {
            SCOPED_TRACE(std::string(w.window) + (held ? ", held" : ", lifted"));
            prompts.clear();
            EXPECT_EQ(opens(w.window, [&] { (commands.*w.click)(); }), !held);
            EXPECT_EQ(prompts.messages(), held ? QStringList{HeldReadMessage(QStringLiteral("相册列表"))} : QStringList());
        }
    }
    EXPECT_TRUE(ListsHomeAlbum(AlbumList));
}

// A member whose page the service holds logs in and is told it may look but not save: every
// settings editor opens on the settings (above), and each apply says the settings are held, in the
// wording naming them, before anything is changed, uploaded or sent: the cell, the preface, a
// colour, the music, the home page's album and the whole site's publish.
TEST_F(HeldReads, APageHeldMembersSettingsApplyIsToldHeldAndChangesNothing) {
    hold(&emu::Hold::page);
    logIn();
    ASSERT_TRUE(SiteSettingsHeld);
    const QString told = ChangesHeldMessage({QStringLiteral("SiteInfo")});
    EXPECT_EQ(told, QStringLiteral("服务器上您的网站设置需要管理员核对（这不是您的操作有误），核对完成前不能保存您的更改。") + HeldByOperator());
    const auto wait = [] {};
    const struct {
        const char* apply;
        std::function<bool()> act;  // true when it went on as applied
    } applies[] = {
        {"区域设置 应用",
         [] {
             CellTextStyle style;
             CellEditorView view;
             LoadCellRecord(3);
             return ApplyCell(CellEditorSnapshot{}, style, view);
         }},
        {"卷首语设置 应用",
         [] {
             LoadCellRecord(10);
             PrefaceEditorController preface;
             return preface.cmdOK_Click();
         }},
        {"颜色设置 应用",
         [&] {
             ColorSettingsController color;
             color.view.showWait = wait;
             color.view.hideWait = wait;
             return color.ApplyColorSetting() != PublishOutcome::Failed;
         }},
        {"背景音乐 应用",
         [&] {
             MusicSettingsController music;
             music.view.controls = [] { return MusicControls{}; };
             music.view.showWait = wait;
             music.view.hideWait = wait;
             return music.ApplyMusicSettings() != PublishOutcome::Failed;
         }},
        {"首页相册 保存",
         [this] {
             commands.view.homeAlbumText = [] { return QStringLiteral("旅行"); };
             DialogState = 0;
             commands.cmdSaveHomeAlbum_Click();
             return DialogState == 99;
         }},
        {"应用到网站中", [] { return PublishSiteSettings(PublishVariant{}) != PublishOutcome::Failed; }},
    };
    const auto settings = [] {
        QList<QStringList> columns;
        for (int c = 0; c < 4; ++c) columns << SiteSettings.column(c);
        return columns;
    };
    const QList<QStringList> before = settings();
    for (const auto& a : applies) {
        SCOPED_TRACE(a.apply);
        prompts.clear();
        emulator().clearCalls();
        EXPECT_FALSE(a.act());
        EXPECT_EQ(prompts.messages(), QStringList{told});
        EXPECT_EQ(settings(), before);
        for (const char* method : {"UploadWebsite2", "UploadFile01"})
            EXPECT_TRUE(emulator().calls(QString::fromLatin1(method)).isEmpty()) << method;
    }
    hold(nullptr);
}

// Every kind of hold met by an open session: a change and a read of the album list. Each wording
// names the part the service holds, from the refusal itself: a record held after the login names
// the account (the album list it could not read is whole), a held album log names the list, and a
// part held elsewhere leaves the list read as ever; a change names what is held, never only
// "your account". Each ends with whom to ask and the page that says how.
TEST_F(HeldReads, EveryHeldWordingNamesThePartThatIsHeld) {
    const QString lead = QStringLiteral("服务器上您的"), checked = QStringLiteral("需要管理员核对（这不是您的操作有误），核对完成前");
    const struct {
        const char* what;
        bool emu::Hold::*part;
        QString change;     // the words of the refused change
        QString albumRead;  // empty: the list is read
    } kinds[] = {
        {"the record", &emu::Hold::record, lead + QStringLiteral("帐户信息") + checked + QStringLiteral("不能保存您的更改。"),
         lead + QStringLiteral("帐户信息") + checked + QStringLiteral("不能读取您的相册列表。")},
        {"the page", &emu::Hold::page, lead + QStringLiteral("网站设置") + checked + QStringLiteral("不能保存您的更改。"), QString()},
        {"the album log", &emu::Hold::albums, lead + QStringLiteral("相册") + checked + QStringLiteral("不能保存您的更改。"),
         lead + QStringLiteral("相册列表") + checked + QStringLiteral("不能读取。")},
        {"the posts log", &emu::Hold::posts, lead + QStringLiteral("博客和微博") + checked + QStringLiteral("不能保存您的更改。"), QString()},
        {"the domain claim", &emu::Hold::domain, lead + QStringLiteral("域名") + checked + QStringLiteral("不能保存您的更改。"), QString()},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        hold(nullptr);
        logIn();
        ASSERT_EQ(CurrentUserName, demo.name);
        // Held after the login, as a restart of the service on an older file holds it.
        hold(k.part);
        prompts.clear();
        ChangeCall creation;
        EXPECT_FALSE(BuildAlbumOnService(creation, QStringLiteral("新相册"), [] {}, [] {}));
        frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
        EXPECT_EQ(LoadAlbumList(), k.albumRead.isEmpty());
        QStringList told{k.change + HeldByOperator()};
        if (!k.albumRead.isEmpty()) told << k.albumRead + HeldByOperator();
        EXPECT_EQ(prompts.messages(), told);
        EXPECT_EQ(member().album(QStringLiteral("新相册")), nullptr);
    }
    hold(nullptr);
}

// The held wordings, each naming what is held, that the service's operator is putting it right
// (waiting does not), whom to ask and where that page is; never telling the member to try again
// later. A refusal that names no part (an older service) says "your account's data".
TEST(HeldReadWording, NamesWhatIsHeldAndWhomToAsk) {
    const QString tail = QStringLiteral("服务器已将此事交给服务器管理员处理，等待并不能解决，请您与服务器管理员联系。\r\r服务器管理员的联系方式见：\rhttp://") +
                         serviceconfig::current().hostName(ServiceHost::Account) + QStringLiteral("/help/contact.aspx");
    EXPECT_EQ(HeldByOperator(), tail);
    EXPECT_EQ(HeldReadMessage(QStringLiteral("微博列表"), {}),
              QStringLiteral("服务器上您的微博列表需要管理员核对（这不是您的操作有误），核对完成前不能读取。") + tail);
    EXPECT_EQ(HeldReadMessage(QStringLiteral("微博列表"), {QStringLiteral("LoginBackInfo"), QStringLiteral("BlogInfo")}),
              QStringLiteral("服务器上您的帐户信息需要管理员核对（这不是您的操作有误），核对完成前不能读取您的微博列表。") + tail);
    EXPECT_EQ(HeldLoginMessage(), QStringLiteral("服务器上您的帐户信息需要管理员核对（这不是您的操作有误），核对完成前不能登录。") + tail);
    EXPECT_EQ(ChangesHeldMessage({}),
              QStringLiteral("服务器上您帐户的资料需要管理员核对（这不是您的操作有误），核对完成前不能保存您的更改。") + tail);
    EXPECT_EQ(ChangesHeldMessage({QStringLiteral("BlogInfo"), QStringLiteral("DirInfo"), QStringLiteral("Unknown")}),
              QStringLiteral("服务器上您的相册、博客和微博需要管理员核对（这不是您的操作有误），核对完成前不能保存您的更改。") + tail);
    EXPECT_EQ(LostDomainMessage(QStringLiteral("mysite")),
              QStringLiteral("您帐户记录的域名“mysite”已由另一位会员先行注册，现在不属于您（这不是您的操作有误），核对完成前不能保存您的更改。") + tail);
    EXPECT_EQ(HeldPartsMessage({QStringLiteral("DirInfo"), QStringLiteral("BlogInfo")}, QString()),
              QStringLiteral("服务器上您的相册、博客和微博需要管理员核对（这不是您的操作有误），核对完成前您可以照常查看，但不能保存更改。") + tail);
    EXPECT_EQ(HeldPartsMessage({QStringLiteral("SiteInfo")}, QStringLiteral("mysite")),
              QStringLiteral("服务器上您的网站设置需要管理员核对（这不是您的操作有误），核对完成前您可以照常查看，但不能保存更改。") + tail +
                  QStringLiteral("\r\r您的网站上显示的是您最近发布的网页，比这里显示的网站设置新。\r\r") + LostDomainMessage(QStringLiteral("mysite")));
    EXPECT_EQ(HeldPartsMessage({}, QStringLiteral("mysite")), LostDomainMessage(QStringLiteral("mysite")));
    EXPECT_EQ(HeldPartsMessage({}, QString()), QString());
    for (const QString& text : {HeldReadMessage(QStringLiteral("相册列表")), HeldLoginMessage(), ChangesHeldMessage()})
        EXPECT_FALSE(text.contains(QStringLiteral("稍后"))) << text.toStdString();
    // The parts a refusal names.
    const struct {
        QString reply;
        QStringList parts;
    } replies[] = {{QStringLiteral("Error_0030"), {}},
                   {QStringLiteral("Error_0030_"), {}},
                   {QStringLiteral("Error_0030_DirInfo"), {QStringLiteral("DirInfo")}},
                   {QStringLiteral("Error_0030_LoginBackInfo,SiteInfo"), {QStringLiteral("LoginBackInfo"), QStringLiteral("SiteInfo")}},
                   {QStringLiteral("Error_00301"), {}},
                   {QStringLiteral("Error_0003"), {}}};
    for (const auto& r : replies) EXPECT_EQ(HeldPartsOfReply(r.reply), r.parts) << r.reply.toStdString();
    EXPECT_TRUE(ReadHeld(kError_0030));
    EXPECT_FALSE(ReadHeld(kError_0003));
}

}  // namespace heldreads

#endif  // TAVOLIN_HAVE_EMULATOR
