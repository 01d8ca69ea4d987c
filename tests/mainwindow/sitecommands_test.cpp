// The main window's own service commands against the emulator: the domain test, the protection
// entry and the home-page album panel.
#include "state/albumsstate.h"
#include "foundation/shareddata.h"
#include "foundation/folders.h"
#include "foundation/settings.h"
#include "state/loginstate.h"
#include "mainwindow/commands.h"
#include "state/sitewindowlabels.h"
#include "platform/ansi.h"
#include "platform/ui/webbrowser.h"
#include "state/sitestate.h"
#include "site/sitemodel.h"
#include "support/publishfixture.h"
#include "platform/safefile.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QTest>

#include <optional>

using namespace testsupport;

namespace {
// Each information box these commands show is expected to carry this title; the refused home-album
// publish is checked to have none.
const QString kTitle = QStringLiteral("提示");

// The addresses a browser's page asks for: its frames and their pictures. Page interceptors run
// on the user-interface thread.
class RequestLog : public QWebEngineUrlRequestInterceptor {
public:
    // Only http requests are logged, so the page opened from a local file leaves no entry; only
    // the path is kept, without host or query.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (info.requestUrl().scheme() == QLatin1String("http")) paths.append(info.requestUrl().path());
    }
    // A suffix match lets a test name the album folder and file without knowing the host or any
    // leading folders.
    bool asked(const QString& pathEnd) const {
        for (const QString& p : paths)
            if (p.endsWith(pathEnd)) return true;
        return false;
    }
    // Appended to in request order and never cleared, so it holds every request since the
    // interceptor was set on the page.
    QStringList paths;
};
}

// Each view hook and child-window opener of MainWindowCommands is replaced with a recorder. A test
// clicks a command, then reads back what the window would have shown, in what order, and which
// windows opened.
class SiteCommandsTest : public PublishTest {
protected:
    // The base setup runs first, and every hook is in place before any test calls a command.
    void SetUp() override {
        PublishTest::SetUp();
        SiteWindowView& h = commands.view;
        // Cells are collected in call order, so a test can check which cells were rewritten, or,
        // by an empty list, that none were.
        h.refreshCell = [this](int cell) { refreshed.append(cell); };
        // Wait and ready share one list with the button toggles, so tests can check the order: the
        // button is disabled before the wait and enabled again after ready.
        h.showWait = [this] { events.append(QStringLiteral("wait")); };
        h.hideWait = [this] { events.append(QStringLiteral("ready")); };
        // The box is a plain string, so the command's clean-up of the typed label can be read back
        // after a click.
        h.domainBoxText = [this] { return domainBox; };
        h.setDomainBoxText = [this](const QString& t) { domainBox = t; };
        h.focusDomainBox = [this] { events.append(QStringLiteral("focus box")); };
        h.enableTestDomain = [this](bool on) { events.append(on ? QStringLiteral("test on") : QStringLiteral("test off")); };
        h.enableRegDomain = [this](bool on) { events.append(on ? QStringLiteral("reg on") : QStringLiteral("reg off")); };
        // Each hint is flattened to id|size|top|left|text, so a whole hint, its position included,
        // compares as one string.
        h.showHint = [this](int id, const QString& text, int size, int top, int left) {
            hints.append(QStringLiteral("%1|%2|%3|%4|").arg(id).arg(size).arg(top).arg(left) + text);
        };
        h.fillAlbumList = [this](const QStringList& names) { albumList = names; };
        h.homeAlbumText = [this] { return homeAlbum; };
        h.setHomeAlbumText = [this](const QString& t) { homeAlbum = t; };
        h.showHomeAlbumPanel = [this] { panelShown = true; };
        h.hideHomeAlbumPanel = [this] { panelShown = false; };
        commands.windows.protection = [this](QWidget*) { windowsOpened.append(QStringLiteral("protection")); };
        // Stands in for the registration window. It records the label it was given, sets login
        // field 12 only when registers is true, then calls closing at once as if the member closed
        // it, so the command's closing work runs inside this call.
        commands.windows.domainRegistration = [this](QWidget*, const QString& label, const std::function<void()>& closing) {
            windowsOpened.append(QStringLiteral("registration:") + label);
            if (registers) SetLoginField(12, QStringLiteral("newsite"));
            closing();
        };
        commands.windows.albumSettings = [this](QWidget*) { windowsOpened.append(QStringLiteral("albumSettings")); };
    }
    // Counts every call the emulator recorded for the method during the whole test.
    int callCount(const QString& method) { return emulator().calls(method).size(); }

    MainWindowCommands commands;
    QString domainBox, homeAlbum;
    QStringList events, hints, albumList, windowsOpened;
    QList<int> refreshed;
    // Mirrors the show and hide hooks; tests set it true beforehand to see a command hide the
    // panel.
    bool panelShown = false;
    // Decides whether the fake registration window leaves a domain behind.
    bool registers = false;
};

// ---- the domain box

TEST_F(SiteCommandsTest, EachTestDomainReplyHasItsMessage) {
    // The success message names the full domain, built from the label and the emulator's own
    // domain, so it is read from the emulator rather than fixed.
    const QString domain = emulator().domain();
    const struct {
        const char* reply;
        QString message;
    } cases[] = {
        {"OK_0001", QStringLiteral("恭喜！恭喜！\r\r域名：www.myname1.") + domain + QStringLiteral(" 还没有被注册，您可以注册此域名。")},
        {"Error_0001", QStringLiteral("抱歉！域名“myname1”中包含关键字，不能被注册。")},
        {"Error_0002", QStringLiteral("抱歉！您不能注册域名“myname1”。")},
        {"Error_0003", QStringLiteral("抱歉！域名“myname1”已经被注册，您不能注册此域名。")},
        {"Error_0004", QStringLiteral("抱歉！遇到意外错误，请您稍后再试。")},
        {"Error_0009", QStringLiteral("抱歉！遇到意外错误，请您稍后再试。")},
        {"", QStringLiteral("抱歉！遇到意外错误，请您稍后再试。")},
    };
    // Each case clears prompts, events and DialogState so its checks see only its own click. The
    // emulator's call log is not cleared, so only the last TestDomain call is checked.
    for (const auto& c : cases) {
        prompts.clear();
        events.clear();
        DialogState = 0;
        // Spaces and capitals are typed on purpose: both the box and the service argument are
        // expected as the trimmed, lower-cased "myname1".
        domainBox = QStringLiteral("  MyName1 ");
        // An empty reply and an unlisted code such as Error_0009 fall to the same unexpected-error
        // wording as Error_0004.
        emulator().scriptReply(QStringLiteral("TestDomain"), QString::fromLatin1(c.reply));
        commands.cmdTestDomain_Click();
        EXPECT_EQ(domainBox, QStringLiteral("myname1")) << c.reply;
        ASSERT_EQ(prompts.records().size(), 1) << c.reply;
        EXPECT_EQ(prompts.records()[0].text, c.message) << c.reply;
        EXPECT_EQ(prompts.records()[0].style, int(vbInformation));
        EXPECT_EQ(prompts.records()[0].title, kTitle);
        // Only the OK_0001 reply leaves DialogState at 99; every refusal leaves it at 0.
        EXPECT_EQ(DialogState, QLatin1String(c.reply) == QLatin1String("OK_0001") ? 99 : 0) << c.reply;
        EXPECT_EQ(events, (QStringList{QStringLiteral("test off"), QStringLiteral("wait"), QStringLiteral("ready"),
                                       QStringLiteral("test on")}));
        EXPECT_EQ(emulator().calls(QStringLiteral("TestDomain")).last().args, QStringList{QStringLiteral("myname1")});
    }
    // The test registers nothing.
    EXPECT_TRUE(frm个人网站Labels::txtDomainNameVisible == false);
}

TEST_F(SiteCommandsTest, LabelsTheLocalRulesRefuseNeverReachTheService) {
    // Each of these labels is refused before any service call. An empty or blank box gets the
    // empty-domain message, because the box is trimmed to empty first. The rest get the list of
    // changes needed.
    for (const char* typed : {"", "   ", "ab1", "www1site", "my-site", "myvymsite"}) {
        prompts.clear();
        events.clear();
        domainBox = QString::fromLatin1(typed);
        commands.cmdTestDomain_Click();
        ASSERT_EQ(prompts.messages().size(), 1) << typed;
        if (domainBox.isEmpty())
            EXPECT_EQ(prompts.messages()[0], QStringLiteral("错误：域名不能为空。请您先在域名输入框中输入您的域名后再试。"));
        else
            EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("您要注册的域名有以下方面需要修改才能成功注册："))) << typed;
        // Without a service call there is no wait and no ready, only the button toggled off and
        // on.
        EXPECT_EQ(events, (QStringList{QStringLiteral("test off"), QStringLiteral("test on")})) << typed;
    }
    EXPECT_EQ(callCount(QStringLiteral("TestDomain")), 0);

    // The service itself: the demo member's label is taken.
    prompts.clear();
    // The demo member's label passes the local rules, so it reaches the emulator, which answers
    // that it is taken.
    domainBox = demo.domain;
    commands.cmdTestDomain_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("抱歉！域名“") + demo.domain +
                                              QStringLiteral("”已经被注册，您不能注册此域名。")});
}

TEST_F(SiteCommandsTest, AnUnreachableDomainServiceOpensTheNetworkErrorWindow) {
    // Hiding this service description makes the domain service unreachable. One network error is
    // counted and no box is shown, yet the wait still comes and goes and the button comes back.
    emulator().hideWsdl(QStringLiteral("wwwser001"));
    domainBox = QStringLiteral("freesite");
    commands.cmdTestDomain_Click();
    EXPECT_EQ(netErrors, 1);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(events, (QStringList{QStringLiteral("test off"), QStringLiteral("wait"), QStringLiteral("ready"),
                                   QStringLiteral("test on")}));
}

TEST_F(SiteCommandsTest, ARegisteredDomainShowsTheProtectionHintUntilSwitchedOff) {
    // In the id|size|top|left|text form the showHint hook builds.
    const QString hint26 = QStringLiteral(
        "26|9|400|6855|提示：点击“网站首页加密”按钮可以给您的网站首页加密，这样别人在通过您的域名访问您的网站时会先打一个验证"
        "网页，让其正确输入您设置的问题的答案后才能访问到您的网站。");
    // Login field 12 is emptied, so the first registration closes with nothing registered and no
    // hint.
    SetLoginField(12, QString());
    domainBox = QStringLiteral("  NewSite ");
    commands.cmdRegDomain_Click();  // closed without registering
    // The label reaches the registration window trimmed but with its case kept, unlike the
    // lower-cased label of the domain test.
    EXPECT_EQ(windowsOpened, QStringList{QStringLiteral("registration:NewSite")});
    EXPECT_TRUE(hints.isEmpty());
    EXPECT_EQ(events, (QStringList{QStringLiteral("reg off"), QStringLiteral("reg on")}));

    // Now the fake window leaves a domain, and the hint is shown once.
    registers = true;
    commands.cmdRegDomain_Click();
    EXPECT_EQ(hints, QStringList{hint26});

    // With this user setting at "1" a further registration adds no hint, so the count stays at
    // one.
    SetUserSetting(UcsHintProtection, QStringLiteral("1"));
    commands.cmdRegDomain_Click();
    EXPECT_EQ(hints.size(), 1);
}

// ---- the protection entry

TEST_F(SiteCommandsTest, EachProtectionReplyIsReadOrReported) {
    // Fields are split by {/F}. The question itself holds "{OK_0001}", to show that only the
    // reply's leading status is cut off.
    const QString record = QStringLiteral("1{/F}demosite{/F}1a2b3c4d{/F}问题{OK_0001}？{/F}答案{/F}x{/F}y{/F}{//R}EncryptionInfo{///T}");
    const struct {
        QString reply;
        // Empty means the reply must be read without a message; otherwise this is the one message
        // expected.
        QString message;  // empty: read
        QString state, question;
    } cases[] = {
        {QStringLiteral("{OK_0001}") + record, QString(), QStringLiteral("1"), QStringLiteral("问题{OK_0001}？")},
        {QStringLiteral("{ok_0001}") + record, QString(), QStringLiteral("1"), QStringLiteral("问题{OK_0001}？")},
        {QStringLiteral("{OK_0001}"), QString(), QString(), QString()},  // no record: read, nothing to show
        {QStringLiteral("Error_0002"), QStringLiteral("错误[Error_0002]：抱歉！遇到错误，读取网站加密信息失败。"), QString(), QString()},
        {QStringLiteral("Error_0004"), QStringLiteral("错误[Error_0004]：抱歉！遇到错误，读取网站加密信息失败。"), QString(), QString()},
        {QStringLiteral("Error_0005"), QStringLiteral("抱歉！遇到意外错误，读取网站加密信息失败。"), QString(), QString()},
        {QStringLiteral("OK_0001"), QStringLiteral("抱歉！遇到意外错误，读取网站加密信息失败。"), QString(), QString()},
    };
    for (const auto& c : cases) {
        // A record once read is not asked for again, so each case unloads first to force a new
        // call.
        frmDB::Unload();
        prompts.clear();
        windowsOpened.clear();
        emulator().scriptReply(QStringLiteral("WebsiteEncryptionInfo"), c.reply);
        commands.cmdEncrypt_Click();
        const Grid& grid = frmDB::grdDB[13];
        // The protection window opens in every case, after an error as well.
        EXPECT_EQ(windowsOpened, QStringList{QStringLiteral("protection")}) << c.reply.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages().isEmpty()) << c.reply.toStdString();
            EXPECT_EQ(grid.cols(), 11);
            // Column 0 holds login field 6; after it come the record's fields in order, shifted by
            // one. For example, column 4 is the record's fourth field, the question, and column 7
            // is its seventh, "y".
            EXPECT_EQ(grid.value(1, 0), c.state.isEmpty() ? QString() : LoginField(6));
            EXPECT_EQ(grid.value(1, 1), c.state);
            EXPECT_EQ(grid.value(1, 4), c.question);
            EXPECT_EQ(grid.value(1, 7), c.state.isEmpty() ? QString() : QStringLiteral("y"));
        } else {
            EXPECT_EQ(prompts.messages(), QStringList{c.message});
            EXPECT_EQ(prompts.records()[0].title, kTitle);
            EXPECT_EQ(prompts.records()[0].style, int(vbInformation));
            EXPECT_LT(grid.cols(), 11);
        }
    }
    const EmulatorCall call = emulator().calls(QStringLiteral("WebsiteEncryptionInfo")).last();
    // The service is asked with the user name and login fields 5 and 6.
    EXPECT_EQ(call.args, (QStringList{CurrentUserName, LoginField(5), LoginField(6)}));
}

TEST_F(SiteCommandsTest, TheProtectionRecordIsReadOnceARun) {
    emulator().scriptReply(QStringLiteral("WebsiteEncryptionInfo"), QStringLiteral("Error_0001"));
    // The scripted failure answers this first call only. The second click gets the emulator's own
    // record and succeeds.
    commands.cmdEncrypt_Click();  // failed: the next click tries again
    commands.cmdEncrypt_Click();
    EXPECT_EQ(callCount(QStringLiteral("WebsiteEncryptionInfo")), 2);
    // The emulator's record for the demo site has state "0" and the member's domain in column 2.
    EXPECT_EQ(frmDB::grdDB[13].value(1, 1), QStringLiteral("0"));  // the demo site is not protected
    EXPECT_EQ(frmDB::grdDB[13].value(1, 2), demo.domain);
    commands.cmdEncrypt_Click();
    // After a successful read, the third click opens the window without calling the service.
    EXPECT_EQ(callCount(QStringLiteral("WebsiteEncryptionInfo")), 2);
    // The window opened on every click, on the failed one too.
    EXPECT_EQ(windowsOpened.size(), 3);
}

TEST_F(SiteCommandsTest, ProtectionNeedsADomainAndAnAnswerFromTheService) {
    // With no domain in login field 12, the command refuses before calling anything or opening a
    // window.
    SetLoginField(12, QString());
    commands.cmdEncrypt_Click();
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。")});
    EXPECT_TRUE(windowsOpened.isEmpty());

    SetLoginField(12, demo.domain);
    // An unreachable protection service ends in the network-error trap: the wait comes and goes,
    // but no call is recorded and no window opens.
    emulator().hideWsdl(QStringLiteral("wwwser003"));
    commands.cmdEncrypt_Click();
    EXPECT_EQ(netErrors, 1);
    EXPECT_TRUE(windowsOpened.isEmpty());  // only the error trap ends without the dialog
    EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("ready")}));
    EXPECT_EQ(callCount(QStringLiteral("WebsiteEncryptionInfo")), 0);
}

// ---- the home-page album panel

TEST_F(SiteCommandsTest, ThePanelOffersTheMembersOwnAlbums) {
    // Empty until a panel opening has read the member's albums.
    EXPECT_TRUE(HomeAlbumChoices().isEmpty());  // the list was never read
    // The demo samples are removed, so the store holds only the four albums added here.
    WithoutDemoSamples(member());
    emu::MemberStore& store = emulator().server().store();
    // Albums whose names start with "www", in any case, are stored but must not be offered.
    for (const char* album : {"旅行", "WWW相册", "Www2", "家人"})
        store.storeFile(member(), QString::fromUtf8(album), QStringLiteral("a.jpg"), "x", QString(), store.newStamp());
    SetLoginField(7, member().albumStamp);
    // The saved choice is what the panel shows selected. Save stays disabled for that same name
    // and enabled for any other.
    SiteSettings(PublishColumn, HomeAlbumRow) = QStringLiteral("家人");

    commands.cmdSetHomePhoto_Click();
    EXPECT_EQ(albumList, (QStringList{QStringLiteral("旅行"), QStringLiteral("家人")}));  // no "www" album in any case
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(homeAlbum, QStringLiteral("家人"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("ready")}));
    EXPECT_FALSE(HomeAlbumSaveEnabled(QStringLiteral("家人")));
    EXPECT_TRUE(HomeAlbumSaveEnabled(QStringLiteral("旅行")));

    // Opening the album settings hides the panel first.
    commands.cmdSetAlbum_Click();
    EXPECT_FALSE(panelShown);
    EXPECT_EQ(windowsOpened, QStringList{QStringLiteral("albumSettings")});
}

TEST_F(SiteCommandsTest, SavingTheHomeAlbumPublishesTheSiteAndRewritesItsCell) {
    panelShown = true;
    homeAlbum = QStringLiteral("旅行");
    commands.cmdSaveHomeAlbum_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("网站首页相册更新完成 ！")});
    EXPECT_EQ(prompts.records()[0].title, kTitle);
    EXPECT_EQ(DialogState, 99);
    ASSERT_EQ(publishCalls().size(), 1);
    // The publish carries the album both as its eleventh argument and in the settings it sends.
    EXPECT_EQ(publishCalls()[0].args.value(10), QStringLiteral("旅行"));
    EXPECT_EQ(settingsField(publishCalls()[0], HomeAlbumRow), QStringLiteral("旅行"));
    EXPECT_EQ(member().homeAlbum, QStringLiteral("旅行"));
    // After the service took it, the choice is written to the local, publish and published columns
    // alike.
    for (int column : {LocalColumn, PublishColumn, PublishedColumn})
        EXPECT_EQ(SiteSettings(column, HomeAlbumRow), QStringLiteral("旅行")) << column;
    EXPECT_EQ(SiteSettings(LocalColumn, PublishStateRow), QStringLiteral("2"));
    EXPECT_FALSE(SiteHasUnpublishedChanges());
    EXPECT_FALSE(panelShown);
    // Only cell 18 is rewritten. Its page links to album001.aspx with the album in the k2
    // parameter, in the ANSI encoding.
    EXPECT_EQ(refreshed, QList<int>{18});
    const QByteArray page = readFile(UserFolder + QStringLiteral("/temp/18.html"));
    EXPECT_TRUE(page.contains("album001.aspx")) << page.constData();
    EXPECT_TRUE(page.contains("k2=" + AnsiCodec::encode(QStringLiteral("旅行"))));

    // The same choice again sends nothing and rewrites nothing.
    prompts.clear();
    refreshed.clear();
    DialogState = 0;
    // The page is removed first, so its absence afterwards proves nothing was rewritten.
    QFile::remove(UserFolder + QStringLiteral("/temp/18.html"));
    commands.cmdSaveHomeAlbum_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("网站首页相册更新完成 ！")});
    EXPECT_EQ(publishCalls().size(), 1);
    // The unchanged choice still gets the completion message, but no publish is sent and
    // DialogState stays at 0.
    EXPECT_EQ(DialogState, 0);
    EXPECT_TRUE(refreshed.isEmpty());
    EXPECT_FALSE(QFile::exists(UserFolder + QStringLiteral("/temp/18.html")));
}

// The disk fills while the service answers: the site's page cannot be written after the service
// took the home album. One box says the site is updated and the local copy is not, never the
// success message before it; the choice counts as published and its cell is rewritten once the
// disk has room.
TEST_F(SiteCommandsTest, AHomeAlbumTheServiceTookOnAFullDiskIsToldOnceAsUpdatedButNotSaved) {
    std::optional<paths::FullDiskFault> full;
    // The disk fills when the wait ends, after the service answered, and gets room again when the
    // panel hides. The expected refresh of cell 18 shows that the cell is still rewritten within
    // the click.
    commands.view.hideWait = [&full] { full.emplace(MemberTempPath()); };
    commands.view.hideHomeAlbumPanel = [this, &full] {
        panelShown = false;
        full.reset();
    };
    panelShown = true;
    homeAlbum = QStringLiteral("旅行");
    commands.cmdSaveHomeAlbum_Click();
    // One box only, in the updated-but-not-saved wording; the success message never comes before
    // it.
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("网站已更新，但本机文件无法保存：磁盘空间不足。")});
    EXPECT_EQ(DialogState, 99);
    EXPECT_EQ(publishCalls().size(), 1);
    EXPECT_EQ(member().homeAlbum, QStringLiteral("旅行"));
    EXPECT_FALSE(SiteHasUnpublishedChanges());
    EXPECT_FALSE(panelShown);
    EXPECT_EQ(refreshed, QList<int>{18});
}

TEST_F(SiteCommandsTest, TheHomeAlbumCellShowsAnAlbumNamedWithAmpersandOrHash) {
    // Unencoded, "旅行&美食" would reach the service as the album "旅行" and "第#1" as "第": each of
    // those albums exists with a picture of its own, so a wrong album shows the wrong picture.
    const struct {
        const char* album;
        const char* cutTo;
    } cases[] = {{"旅行&美食", "旅行"}, {"第#1", "第"}};
    emu::MemberStore& store = emulator().server().store();
    for (const auto& c : cases) {
        // The full name and the name a cut query would yield each get a picture of their own. A
        // cut query therefore shows up as a request for cut.jpg.
        for (const auto& [name, file] : {std::pair{c.album, "own.jpg"}, std::pair{c.cutTo, "cut.jpg"}})
            store.storeFile(member(), QString::fromUtf8(name), QString::fromLatin1(file), "x", QString(), store.newStamp());
    }
    for (const auto& c : cases) {
        const QString album = QString::fromUtf8(c.album);
        SCOPED_TRACE(album.toStdString());
        homeAlbum = album;
        DialogState = 0;
        commands.cmdSaveHomeAlbum_Click();
        // Asserted, because the rest reads the page this save rewrote.
        ASSERT_EQ(DialogState, 99);

        // The main window's cell browser on the rewritten page.
        WebBrowser cell;
        RequestLog log;
        // Cleared before the loop's end, because log is destroyed before cell and the page must
        // not keep its address.
        cell.page()->setUrlRequestInterceptor(&log);
        bool loaded = false;
        QObject::connect(&cell, &WebBrowser::documentComplete, [&](bool) { loaded = true; });
        cell.resize(670, 670);
        cell.show();
        cell.Navigate(UserFolder + QStringLiteral("/temp/18.html"));
        const QString own = QLatin1Char('/') + album + QStringLiteral("/own.jpg");
        // Waits up to a minute for the page to finish and for the album's own picture to be asked
        // for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded && log.asked(own); }, 60000))
            << log.paths.join(QLatin1Char(' ')).toStdString();
        // Any request for cut.jpg would mean the album name was cut short.
        EXPECT_FALSE(log.asked(QStringLiteral("/cut.jpg"))) << log.paths.join(QLatin1Char(' ')).toStdString();
        cell.page()->setUrlRequestInterceptor(nullptr);
    }
}

TEST_F(SiteCommandsTest, TheSecondSuccessCodeCountsAndARefusalKeepsTheChoice) {
    // OK_0002 counts as success like OK_0001: the panel hides and the cell is rewritten.
    emulator().scriptReply(QStringLiteral("UploadWebsite2"), QStringLiteral("OK_0002"));
    panelShown = true;
    homeAlbum = QStringLiteral("旅行");
    commands.cmdSaveHomeAlbum_Click();
    EXPECT_EQ(DialogState, 99);
    EXPECT_FALSE(panelShown);
    EXPECT_EQ(refreshed, QList<int>{18});

    prompts.clear();
    refreshed.clear();
    panelShown = true;
    homeAlbum = QStringLiteral("家人");
    const QString publishedBefore = SiteSettings(PublishedColumn, HomeAlbumRow);
    // A refusal keeps the new choice in the local and publish columns, leaves the published column
    // as it was, and keeps the panel open with no refresh.
    emulator().scriptReply(QStringLiteral("UploadWebsite2"), QStringLiteral("Error_0003"));
    commands.cmdSaveHomeAlbum_Click();
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("抱歉！网站首页相册更新失败，请您稍后再试..."));
    // Unlike the other boxes, this one has the plain OK style and no title.
    EXPECT_EQ(prompts.records()[0].style, int(vbOKOnly));  // a plain box
    EXPECT_TRUE(prompts.records()[0].title.isEmpty());
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(refreshed.isEmpty());
    EXPECT_EQ(SiteSettings(LocalColumn, HomeAlbumRow), QStringLiteral("家人"));
    EXPECT_EQ(SiteSettings(PublishColumn, HomeAlbumRow), QStringLiteral("家人"));
    EXPECT_EQ(SiteSettings(PublishedColumn, HomeAlbumRow), publishedBefore);
    EXPECT_EQ(SiteSettings(PublishColumn, PublishStateRow), QStringLiteral("2"));
}

TEST_F(SiteCommandsTest, HomeAlbumPublishNeedsADomainAndAChoice) {
    // With no album chosen the command does nothing and says nothing.
    homeAlbum.clear();
    commands.cmdSaveHomeAlbum_Click();
    EXPECT_TRUE(prompts.messages().isEmpty());

    // A visible domain-name box is taken as no registered domain: the command refuses, focuses the
    // box, and publishes nothing.
    frm个人网站Labels::txtDomainNameVisible = true;
    homeAlbum = QStringLiteral("旅行");
    commands.cmdSaveHomeAlbum_Click();
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("抱歉！您尚未注册您的网站域名，请您先注册域名后再上传您的网站。")});
    EXPECT_TRUE(events.contains(QStringLiteral("focus box")));
    EXPECT_TRUE(publishCalls().isEmpty());
    EXPECT_TRUE(refreshed.isEmpty());
}

TEST_F(SiteCommandsTest, TheGuestbookMessageAndSuggestionPagesAreServed) {
    const struct {
        QString url;
        const char* title;
    } pages[] = {{GuestbookPageAddress(), "留言管理"}, {MessagePageAddress(), "短消息管理"}, {SuggestionPageAddress(), "意见与建议"}};
    for (const auto& p : pages) {
        // Each page is fetched from the emulator directly. It must answer 200, carry its title and
        // contain login field 11; the guestbook page also names the demo member.
        const EmulatorPage page = emulator().get(p.url);
        const QString body = QString::fromUtf8(page.body);
        EXPECT_EQ(page.status, 200) << p.url.toStdString();
        EXPECT_TRUE(body.contains(QString::fromUtf8(p.title))) << p.url.toStdString();
        EXPECT_TRUE(body.contains(LoginField(11))) << p.url.toStdString();
    }
    EXPECT_TRUE(QString::fromUtf8(emulator().get(GuestbookPageAddress()).body).contains(QStringLiteral("会员：") + demo.name));
}
