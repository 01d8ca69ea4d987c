// The login sequence against the service emulator, through a scripted view: no login window.
#include <gtest/gtest.h>

#include "foundation/cipher.h"
#include "foundation/hooks.h"
#include "foundation/machine.h"
#include "foundation/servicecall.h"
#include "foundation/settings.h"
#include "login/loginflow.h"
#include "login/loginlist.h"
#include "login/loginrun.h"
#include "state/loginwindowlabels.h"
#include "login/logintoken.h"
#include "state/loginstate.h"
#include "platform/paths.h"
#include "platform/programend.h"
#include "platform/safefile.h"
#include "platform/statereset.h"
#include "state/sitestate.h"
#include "login/loginchecks.h"
#include "support/emulatorfixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>

namespace {

// The state text the view receives while the call runs; untilReply places it between progress 10
// and progress 20.
const QString kBusyText = QStringLiteral("正在登录，请您稍候...");

class LoginRunTest : public testsupport::EmulatorTest {
protected:
    // The net-error hook and the program-end handler are set through free functions, so both
    // record into events here and TearDown clears them before the base fixture ends. demo is the
    // emulator's demonstration member, whose name and password drive most logins below.
    void SetUp() override {
        EmulatorTest::SetUp();
        hooks::showNetError = [this] { events.append("net error"); };
        programend::SetHandler([this] { events.append("end"); });
        demo = emulator().demoMember();
    }
    void TearDown() override {
        hooks::showNetError = nullptr;
        programend::SetHandler(nullptr);
        EmulatorTest::TearDown();
    }

    // Every hook notes what it was asked to do; the waiting window and the main window note
    // whether the pages were written by then.
    LoginView scriptedView() {
        // Every callback appends one line to events, so a test can check the whole sequence of
        // view actions with a single comparison.
        LoginView v;
        v.showBusy = [this] { events.append("busy"); };
        v.setProgress = [this](int p) { events.append("progress " + QString::number(p)); };
        v.setStateText = [this](const QString& t) { events.append("state " + t); };
        v.focusBox = [this](LoginBox b, bool all) { events.append("focus " + boxName(b) + (all ? " selected" : "")); };
        v.returnToInput = [this](LoginBox b) { events.append("input " + boxName(b)); };
        v.showNoticePage = [this](const QString& url) {
            // The notice line also notes whether the URL equals LoginWindowLabels::labSysInfoURL,
            // so a page shown without that label being set gives a different line.
            events.append("notice " + url + (LoginWindowLabels::labSysInfoURL == url ? "" : " (label differs)"));
        };
        // The waiting window marks pages already written, and the main window marks pages not yet
        // written. An expected plain waiting followed by plain main therefore shows the pages were
        // written between the two.
        v.loadWaitingWindow = [this] { events.append(QString("waiting") + (pagesWritten() ? " after pages" : "")); };
        v.showMainWindow = [this] { events.append(QString("main") + (pagesWritten() ? "" : " before pages")); };
        return v;
    }
    static QString boxName(LoginBox b) { return b == LoginBox::Member ? "member" : "password"; }
    bool pagesWritten() const {
        // Takes 32.html in the member's temp folder as the sign that the site's pages have been
        // written.
        return QFileInfo::exists(paths::InRoot("UserData/" + demo.name + "/temp/32.html"));
    }
    LoginInput input(const QString& name, const QString& password) const {
        LoginInput in;
        in.memberText = name;
        in.password = password;
        // At 1920x1080 the first test expects SmallScreen false and no small-screen setting.
        // InputChecksRefuseBeforeAnyCall replaces this size with 1024x768.
        in.screenPixels = QSize(1920, 1080);
        return in;
    }
    void run(const LoginInput& in) {
        // A fresh scripted view per run, so callbacks from an earlier run cannot linger.
        LoginView view = scriptedView();
        RunLogin(in, view);
    }
    void run(const QString& name, const QString& password) { run(input(name, password)); }

    QString memberFile(const QString& name) const { return paths::InRoot("UserData/" + demo.name + "/" + name); }
    // The events up to the reply: the busy state and the progress of the call.
    static QStringList untilReply() {
        // Progress climbs 10, 20, 30, 50, 80 up to the reply. A call that fails before the reply
        // stops at 50, as FailedCallsFollowTheServiceErrorConvention checks.
        return {"busy", "progress 10", "state " + kBusyText, "progress 20", "progress 30", "progress 50", "progress 80"};
    }

    QStringList events;
    emu::DemoMember demo;
};

}  // namespace

TEST_F(LoginRunTest, RightPasswordSetsUpTheMemberAndShowsTheMainWindowOnce) {
    // The typed name has surrounding spaces and capitals, yet the call and CurrentUserName below
    // carry demo.name, which is "tavdemo". The login therefore trims and lowercases the typed
    // name.
    run("  TavDemo ", demo.password);
    EXPECT_TRUE(prompts.records().isEmpty()) << prompts.messages().join("|").toStdString();
    EXPECT_EQ(events, (untilReply() + QStringList{"progress 90", "progress 100", "waiting", "main"}));

    const QString serial = QString::number(GetVolumeSerial());
    const QString code = MakeMachineCode(serial);
    const auto calls = emulator().calls("LoginSoftV2");
    ASSERT_EQ(calls.size(), 1);
    // The five call arguments are the name, LoginToken of the password rather than the password,
    // the local IP, the machine code made from the volume serial, and "2.0".
    EXPECT_EQ(calls[0].args, (QStringList{demo.name, LoginToken(demo.password), GetLocalIpAddress(), code, "2.0"}));
    EXPECT_TRUE(calls[0].host.startsWith("www.")) << calls[0].host.toStdString();

    EXPECT_EQ(CurrentUserName, demo.name);
    EXPECT_EQ(UserFolder, paths::InRoot("UserData/" + demo.name));
    EXPECT_TRUE(UserServerPrefix.startsWith("www")) << UserServerPrefix.toStdString();
    // The prefix the member is set up with is the one read from field 6 of the login record.
    EXPECT_EQ(UserServerPrefix, LoginField(6));
    EXPECT_TRUE(SiteSettings.created());
    EXPECT_FALSE(SmallScreen);

    // u1.dat is stored encrypted with DataFileKey. Once decrypted it must hold the record table's
    // marker but not the reply's success prefix.
    const QString u1 = DecryptBytes(testsupport::readFile(memberFile("u1.dat")), DataFileKey);
    EXPECT_TRUE(u1.contains("LoginBackInfo<///T>"));
    EXPECT_FALSE(u1.contains("__Login__OK__"));
    EXPECT_EQ(GetUserSetting(UcsServerPrefix), UserServerPrefix);
    // The first-login setting wraps the volume serial as 1{serial}.
    EXPECT_EQ(GetGlobalSetting(GcsFirstLogin), "1{" + serial + "}");
    EXPECT_EQ(GetGlobalSetting(GcsMachineCode), code);
    EXPECT_EQ(GetGlobalSetting(GcsLastServerPrefix), UserServerPrefix);
    EXPECT_EQ(GetGlobalSetting(GcsSmallScreen), QString());
    const Table list = ReadLoginList();
    ASSERT_EQ(list.rows(), 1);
    // This input does not set keepPassword, and the remembered row's token field is empty while
    // the other fields are filled.
    EXPECT_EQ(list.row(0), (QStringList{code, demo.name, QString(), UserServerPrefix, QString()}));

    ExpectLoginPagesWritten(paths::InRoot("UserData/" + demo.name));
}

TEST_F(LoginRunTest, ADamagedOrStaleRememberedPrefixIsReplacedByTheLoginsOwn) {
    // A clean first login provides the member's own prefix to compare against after each tampered
    // value.
    run(demo.name, demo.password);
    const QString own = UserServerPrefix;
    ASSERT_TRUE(IsServerPrefix(own)) << own.toStdString();
    // One changed byte, and a well-formed prefix the member no longer has.
    for (const QString& remembered : {QString(own).replace(0, 1, QStringLiteral("v")), QStringLiteral("www987")}) {
        // CurrentUserName must name the member so SetUserSetting writes into that member's
        // settings. The emulator reset clears the recorded calls before the next login.
        CurrentUserName = demo.name;
        SetUserSetting(UcsServerPrefix, remembered);
        emulator().reset();
        events.clear();
        run(demo.name, demo.password);
        EXPECT_EQ(events.last(), "main") << remembered.toStdString() << ": " << events.join("|").toStdString();
        // Whether the remembered value was one character off or a valid prefix the member no
        // longer has, the login overwrites it with the prefix from its own reply.
        EXPECT_EQ(GetUserSetting(UcsServerPrefix), own) << remembered.toStdString();
    }
}

// A settings file that cannot be written does not stop the login: the member is told once that
// the settings could not be kept, and the main window opens. The login file is the login's own:
// it stops the login with the cause and the file's name, all in Chinese.
TEST_F(LoginRunTest, AFolderInPlaceOfALocalFileIsNamedInChineseWithoutInternals) {
    // The two settings files are optional: a folder in their place only brings the settings
    // notice, and the login reaches the main window. u1.dat is required: a folder there stops the
    // login at the password box, with the unexpected-error text that names u1.dat.
    const struct {
        QString path;
        QString message;
        QString last;
    } cases[] = {
        {paths::InRoot("data/g0.dat"), "同名的文件夹已存在，无法保存设置。", "main"},
        {paths::InRoot("UserData/" + demo.name + "/u0.dat"), "同名的文件夹已存在，无法保存设置。", "main"},
        {paths::InRoot("UserData/" + demo.name + "/u1.dat"),
         "遇到意外错误！请您退出软件后重新登录本软件再试。\r\r同名的文件夹已存在，无法写入文件 u1.dat。", "input password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Each case starts from reset state and removes the real file, so the folder can take its
        // path.
        ResetAllState();
        QFile::remove(c.path);
        // The folder is created with a subfolder inside it, so the blocker is a non-empty
        // directory.
        ASSERT_TRUE(QDir().mkpath(c.path + "/blocker"));
        prompts.clear();
        events.clear();
        run(demo.name, demo.password);
        EXPECT_EQ(events.last(), c.last) << events.join("|").toStdString();
        ASSERT_EQ(prompts.records().size(), 1) << prompts.messages().join("|").toStdString();
        EXPECT_EQ(prompts.records()[0].text, c.message);
        EXPECT_EQ(prompts.records()[0].title, "提示");
        // Removing the blocker restores the path for the next case. After the loop, an unblocked
        // login must reach the main window again.
        ASSERT_TRUE(QDir(c.path).removeRecursively());
    }
    ResetAllState();
    run(demo.name, demo.password);
    EXPECT_EQ(events.last(), "main");
}

// On a full or refused disk the login says why in Chinese, in one box: the cause and the file, that
// the login did not finish and what to free or allow in the data folder; the settings' own notice
// is not shown besides it, and nothing of the reply is used.
TEST_F(LoginRunTest, AFullOrRefusedDiskIsToldInChineseWithTheCause) {
    // The message names the data folder in native separators, so the expected text is built the
    // same way.
    const QString folder = QDir::toNativeSeparators(paths::DataRoot());
    const struct {
        int error;
        QString message;
    } cases[] = {
        {ENOSPC, "磁盘空间不足，无法写入文件 u1.dat。\r\r登录没有完成：磁盘空间不足。请您删除数据文件夹 " + folder +
                     " 所在磁盘上不需要的文件，腾出空间后再登录。"},
        {EACCES, "没有写入权限，无法写入文件 u1.dat。\r\r登录没有完成：数据文件夹 " + folder +
                     " 不能写入。请您允许写入该文件夹后再登录。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        ResetAllState();
        prompts.clear();
        events.clear();
        {
            // The fault is built with an empty path and the case's errno, and it is only active
            // for this one run.
            const paths::FullDiskFault full(QString(), c.error);
            run(demo.name, demo.password);
        }
        // From the reply the view goes straight back to the password box, with no waiting window
        // and no main window. The checks below show that no site settings or login file were
        // created.
        EXPECT_EQ(events, (untilReply() + QStringList{"input password"}));
        EXPECT_EQ(prompts.messages(), QStringList{c.message});
        EXPECT_FALSE(SiteSettings.created());
        EXPECT_FALSE(QFileInfo::exists(memberFile("u1.dat")));
    }
}

// A disk that fills up at any write of the login (the login file, the settings, the remembered
// logins, each of the site's pages): the login stops in one box that says so in the one wording,
// without an error number, the login file of the last login stays whole, and once there is room
// again the login goes through.
TEST_F(LoginRunTest, ADiskFillingUpAtAnyWriteOfTheLoginStopsItInOneBox) {
    // A first successful login leaves a u1.dat whose bytes are compared later, once the first
    // write is refused.
    run(demo.name, demo.password);
    ASSERT_EQ(events.last(), "main");
    const QString root = paths::DataRoot();
    QStringList writes;
    {
        // With INT_MAX as the count of writes allowed, every write goes through, and taken()
        // returns the written paths in order. That list drives the loop below.
        const paths::FullDiskFault roomy(root, ENOSPC, INT_MAX);
        ResetAllState();
        run(demo.name, demo.password);
        writes = roomy.taken();
    }
    ASSERT_EQ(events.last(), "main");
    const auto wrote = [&writes](const QString& end) {
        return std::any_of(writes.cbegin(), writes.cend(), [&end](const QString& w) { return w.endsWith(end); });
    };
    for (const char* file : {"/u1.dat", "/data/g0.dat", "/data/g1.dat", "/temp/b3.html", "/temp/32.html"})
        EXPECT_TRUE(wrote(QString::fromLatin1(file))) << file << " among " << writes.join(u' ').toStdString();
    // Matches the error label followed by a number, with or without a colon or spaces, so a
    // message that shows an error number fails the check.
    const QRegularExpression bareNumber(QStringLiteral("错误[：:]?\\s*\\d"));
    const QByteArray loginFile = testsupport::readFile(memberFile("u1.dat"));
    // Refuses each write in turn: with count taken, that many writes succeed and the next is
    // refused.
    for (int taken = 0; taken < writes.size(); ++taken) {
        SCOPED_TRACE(QStringLiteral("refused at write %1 (%2)").arg(taken + 1).arg(writes[taken]).toStdString());
        ResetAllState();
        prompts.clear();
        events.clear();
        {
            const paths::FullDiskFault full(root, ENOSPC, taken);
            run(demo.name, demo.password);
            EXPECT_TRUE(full.refused().contains(writes[taken])) << full.refused().join(u' ').toStdString();
        }
        EXPECT_EQ(events.last(), "input password") << events.join(u'|').toStdString();
        ASSERT_EQ(prompts.records().size(), 1) << prompts.messages().join(u'|').toStdString();
        const QString told = prompts.records()[0].text;
        EXPECT_TRUE(told.startsWith(QStringLiteral("磁盘空间不足，无法写入文件 "))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("登录没有完成：磁盘空间不足。"))) << told.toStdString();
        EXPECT_FALSE(told.contains(bareNumber)) << told.toStdString();
        EXPECT_EQ(prompts.records()[0].title, "提示");
        // When the very first write is refused, nothing of this run has reached the disk, so
        // u1.dat must still hold the earlier login's bytes.
        if (taken == 0) {
            EXPECT_TRUE(testsupport::sameBytes(loginFile, testsupport::readFile(memberFile("u1.dat"))));
        }
    }
    // With no fault in place, the same login must reach the main window, so none of the refused
    // runs left anything in the way.
    ResetAllState();
    events.clear();
    run(demo.name, demo.password);
    EXPECT_EQ(events.last(), "main");
}

TEST_F(LoginRunTest, TokenSentIsKeptOnlyWhenTheBoxIsTicked) {
    // A remembered token is sent as it is, whatever the password box holds.
    const QString token = LoginToken(demo.password);
    struct Case {
        bool keep;
        QString stored;
    };
    for (const Case& c : {Case{true, token}, Case{false, QString()}}) {
        // The password box holds only asterisks; the remembered token is what gets sent, as the
        // argument check below shows.
        LoginInput in = input(demo.name, QStringLiteral("****************"));
        in.rememberedToken = token;
        in.keepPassword = c.keep;
        run(in);
        ASSERT_EQ(events.last(), "main") << prompts.messages().join("|").toStdString();
        EXPECT_EQ(emulator().calls("LoginSoftV2").last().args.value(1), token);
        // Row 0's token field holds the token only when keepPassword is set; otherwise it is
        // empty.
        EXPECT_EQ(ReadLoginList()(0, 2), c.stored) << c.keep;
    }
    // The second login went to the host of the prefix the first one remembered.
    const auto calls = emulator().calls("LoginSoftV2");
    ASSERT_EQ(calls.size(), 2);
    // The second login's host is the first login's remembered prefix with "www" replaced by "web".
    EXPECT_TRUE(calls[1].host.startsWith(QString(UserServerPrefix).replace("www", "web") + "."))
        << calls[1].host.toStdString();
}

TEST_F(LoginRunTest, RefusedRepliesReturnToThePasswordBox) {
    struct Case {
        QString reply;  // empty: the real service with a wrong password
        QString message;
        bool netError;
    };
    // Known refusal replies each bring their own message. Any other reply, even a single space,
    // goes to the net-error hook with no message box.
    const Case cases[] = {
        {QString(), kLoginWrongPassword, false},
        {"__Login__DBFalse__", kLoginDatabaseDown, false},
        {"x__Login__Data_Error__", kLoginBadInput, false},
        {"something else", QString(), true},
        {" ", QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        prompts.clear();
        events.clear();
        // A reply is scripted only for the non-empty cases. The empty case reaches the service's
        // own check with a wrong password.
        if (!c.reply.isEmpty()) emulator().scriptReply("LoginSoftV2", c.reply);
        run(demo.name, c.reply.isEmpty() ? QStringLiteral("wrong1") : demo.password);
        EXPECT_EQ(prompts.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
            EXPECT_EQ(prompts.records()[0].style, vbInformation);
        }
        QStringList expected = untilReply();
        if (c.netError) expected.append("net error");
        expected.append("input password");
        EXPECT_EQ(events, expected);
        // On every refusal, no login file is written and no server prefix is set.
        EXPECT_FALSE(QFileInfo::exists(memberFile("u1.dat")));
        EXPECT_TRUE(UserServerPrefix.isEmpty());
    }
}

TEST_F(LoginRunTest, FailedCallsFollowTheServiceErrorConvention) {
    struct Case {
        const char* what;
        std::function<void(testsupport::Emulator&)> arrange;
        bool netError;
    };
    // A missing WSDL goes only to the net-error hook. An HTTP error or a dropped connection
    // instead shows one message box.
    const Case cases[] = {
        {"no WSDL", [](testsupport::Emulator& e) { e.hideWsdl("webser001"); }, true},
        {"HTTP error on the call", [](testsupport::Emulator& e) { e.failHttp(500, "LoginSoftV2"); }, false},
        {"connection dropped", [](testsupport::Emulator& e) { e.dropConnection("LoginSoftV2"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emulator().reset();
        prompts.clear();
        events.clear();
        c.arrange(emulator());
        run(demo.name, demo.password);
        EXPECT_EQ(events.contains("net error"), c.netError);
        EXPECT_EQ(events.last(), "input password");
        // In every case progress stops at 50, the step at which the call is made.
        EXPECT_EQ(events.filter("progress").last(), "progress 50");
        if (c.netError) {
            EXPECT_TRUE(prompts.records().isEmpty());
        } else {
            ASSERT_EQ(prompts.records().size(), 1);
            EXPECT_TRUE(prompts.records()[0].text.startsWith(QStringLiteral("错误:"))) << prompts.records()[0].text.toStdString();
            EXPECT_TRUE(prompts.records()[0].text.endsWith(QStringLiteral("\r\r遇到错误，请您稍后再试...")));
            // No English internals of the network layer: only the method's and the protocol's names.
            QString words = prompts.records()[0].text;
            // The method's name and the protocol's name are the only Latin words allowed, so they
            // are removed before checking for letters.
            words.remove(QStringLiteral("LoginSoftV2")).remove(QStringLiteral("HTTP"));
            EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << prompts.records()[0].text.toStdString();
            EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
            EXPECT_EQ(prompts.records()[0].style, vbInformation);
        }
        EXPECT_FALSE(QFileInfo::exists(memberFile("u1.dat")));
    }
    // Passing false undoes the WSDL hiding from the first case.
    emulator().hideWsdl("webser001", false);
}

TEST_F(LoginRunTest, UnwritableLoginFileReturnsToThePasswordBoxAndUsesNothing) {
    // A folder stands where u1.dat goes.
    QDir().mkpath(memberFile("u1.dat/x"));
    // With a folder in place of u1.dat, the login file cannot be written; the checks below expect
    // nothing else from the reply to be kept.
    run(demo.name, demo.password);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("遇到意外错误！请您退出软件后重新登录本软件再试。\r\r同名的文件夹已存在，无法写入文件 u1.dat。")});
    EXPECT_EQ(events, (untilReply() + QStringList{"input password"}));
    EXPECT_FALSE(SiteSettings.created());
    EXPECT_TRUE(UserServerPrefix.isEmpty());
    EXPECT_EQ(GetGlobalSetting(GcsFirstLogin), QString());
    EXPECT_FALSE(QFileInfo::exists(LoginListPath()));
    EXPECT_FALSE(QFileInfo::exists(memberFile("temp/0.html")));
}

TEST_F(LoginRunTest, RecordChecksRefuseTheLogin) {
    QString shortRow;
    // Sixteen fields, one short of the seventeen the record is read with.
    for (int i = 0; i < 16; ++i) shortRow += "1{/F}";
    struct Case {
        const char* what;
        QString typed;
        std::function<void(testsupport::Emulator&, const QString& member)> arrange;
        QString message;
        QString input;
    };
    const Case cases[] = {
        {"another edition's account, quoted as typed", " TavDemo",
         [](testsupport::Emulator& e, const QString& m) { e.setMember(m, QJsonObject{{"edition", "2"}}); },
         LoginEditionRefusal(" TavDemo"), "input member"},
        {"no record in the reply", "tavdemo",
         [](testsupport::Emulator& e, const QString&) {
             // A success reply whose table is not named LoginBackInfo, so the reply carries no
             // login record.
             e.scriptReply("LoginSoftV2", "__Login__OK__a{/F}{//R}SiteInfo{///T}");
         },
         kLoginRecordMissing, "input member"},
        {"a record shorter than 17 fields", "tavdemo",
         [shortRow](testsupport::Emulator& e, const QString&) {
             // The short record ends in an index-out-of-range error box, and the view returns to
             // the password box rather than the member box.
             e.scriptReply("LoginSoftV2", "__Login__OK__" + shortRow + "{//R}LoginBackInfo{///T}");
         },
         QStringLiteral("错误:9下标越界\r\r遇到错误，请您稍后再试..."), "input password"},
    };
    // The typed " TavDemo" only differs from the stored name in case and a leading space, so the
    // edition refusal must quote the text exactly as typed.
    ASSERT_EQ(demo.name, "tavdemo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emulator().reset();
        prompts.clear();
        events.clear();
        c.arrange(emulator(), demo.name);
        run(c.typed, demo.password);
        EXPECT_EQ(prompts.messages(), QStringList{c.message});
        EXPECT_EQ(events, (untilReply() + QStringList{c.input}));
        EXPECT_TRUE(UserServerPrefix.isEmpty());
        EXPECT_FALSE(SiteSettings.created());
        EXPECT_EQ(GetGlobalSetting(GcsFirstLogin), QString());
    }
}

TEST_F(LoginRunTest, NoticesActInOrderAndTheQuitNoticeEndsTheProgram) {
    // Notices 0 and 3 show a page, and notice 2 shows a message. Notice 3's URL gains k1 and k2
    // parameters carrying the member name and the server prefix.
    const QString page = "http://" + emulator().config().hostName(ServiceHost::Account) + "/notice.html";
    emulator().setNotice(0, true, page);
    emulator().setNotice(2, true, QStringLiteral("今日通知"));
    emulator().setNotice(3, true, page);
    run(demo.name, demo.password);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("今日通知")});
    EXPECT_EQ(events.filter("notice"),
              (QStringList{"notice " + page, "notice " + page + "?k1=" + demo.name + "&k2=" + UserServerPrefix}));
    EXPECT_EQ(events.last(), "main");

    // The quit notice: its message, the program's end, and nothing of the rest of the login.
    emulator().reset();
    // Notice 1 is the quit notice. Its message is shown, then the program-end handler runs right
    // after the reply.
    emulator().setNotice(1, true, QStringLiteral("停止服务"));
    prompts.clear();
    events.clear();
    // The list file and the machine-code setting are cleared first, so the checks below show the
    // quit notice left both unwritten.
    ASSERT_TRUE(QFile::remove(LoginListPath()));
    SetGlobalSetting(GcsMachineCode, QString());
    run(demo.name, demo.password);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("停止服务")});
    EXPECT_EQ(events, (untilReply() + QStringList{"end"}));
    EXPECT_FALSE(QFileInfo::exists(LoginListPath()));
    EXPECT_EQ(GetGlobalSetting(GcsMachineCode), QString());
}

TEST_F(LoginRunTest, InputChecksRefuseBeforeAnyCall) {
    struct Case {
        QString name, password, message, focus;
    };
    const Case cases[] = {
        {QString(21, 'a'), "pw", kLoginNameTooLong, "focus member selected"},
        {"   ", "pw", kLoginEmptyInput, "focus member"},
        {"alice", "   ", kLoginEmptyInput, "focus password"},
        {"..", "pw", kLoginBadInput, "focus member selected"},
        {"a/b", "pw", kLoginBadInput, "focus member selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        prompts.clear();
        events.clear();
        LoginInput in = input(c.name, c.password);
        // A 1024x768 screen makes SmallScreen true and stores "0", even though the input check
        // then refuses the login.
        in.screenPixels = QSize(1024, 768);
        run(in);
        EXPECT_EQ(prompts.messages(), QStringList{c.message});
        EXPECT_EQ(events, QStringList{c.focus});
        EXPECT_TRUE(CurrentUserName.isEmpty());
        // The screen class is noted before the input is checked.
        EXPECT_TRUE(SmallScreen);
        EXPECT_EQ(GetGlobalSetting(GcsSmallScreen), "0");
    }
    EXPECT_TRUE(emulator().calls("LoginSoftV2").isEmpty());
    // The "a/b" case would have created UserData/a had its name reached the disk.
    EXPECT_FALSE(QFileInfo::exists(paths::InRoot("UserData/a")));
}
