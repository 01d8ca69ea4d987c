// A member the service holds because an older copy of its record was put back between two starts
// of the real emulator, met through the program's own windows: the login window tells the login
// held in the program's held wording naming the account, on the newest password and on the old
// one, never a wrong password and never let in; and the member's registered domain stays its own,
// so another member's domain test is told it is taken and its registration is refused, while the
// site answers at it. Each row checks what the service holds afterwards.
#include <gtest/gtest.h>

#ifdef TAVOLIN_HAVE_EMULATOR

#include "platform/ui/labeltext.h"
#include "albums/loadalbumlist.h"
#include "emulator/emulator.h"
#include "emulator/servicelogic.h"
#include "foundation/hooks.h"
#include "foundation/md5.h"
#include "foundation/servicecall.h"
#include "login/loginrun.h"
#include "albums/ui/uploadwindow.h"
#include "blogs/ui/bloglistwindow.h"
#include "blogs/ui/microbloglistwindow.h"
#include "foundation/settings.h"
#include "hostedfiles/ui/filemanagerwindow.h"
#include "login/memberpages.h"
#include "login/ui/loginwindow.h"
#include "login/ui/memberinfowindow.h"
#include "login/ui/passwordchangewindow.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/listnote.h"
#include "login/ui/waitingwindow.h"
#include "mainwindow/commands.h"
#include "mainwindow/ui/sitewindow.h"
#include "support/quietloginview.h"
#include "support/eventually.h"
#include "platform/ansi.h"
#include "platform/programend.h"
#include "platform/serviceconfig.h"
#include "platform/statereset.h"
#include "platform/vbtext.h"
#include "siteoptions/domainregistration.h"
#include "siteoptions/siteprotection.h"
#include "siteoptions/ui/siteprotectionwindow.h"
#include "site/publishcheck.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "support/fixtures.h"
#include "support/servicecalls.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace heldmember {

const QString kHeld = QStringLiteral("keeper1");
const QString kOther = QStringLiteral("other22");
const QString kLabel = QStringLiteral("keepsite");
const QString kOldPassword = QStringLiteral("oldpass1");
const QString kNewPassword = QStringLiteral("newpass1");
const QString kHeldLogin = QStringLiteral(
    "服务器上您的帐户信息需要管理员核对（这不是您的操作有误），核对完成前不能登录。服务器已将此事交给服务器管理员处理，等待并不能解决，请您与服务器管理员联系。"
    "\r\r服务器管理员的联系方式见：\rhttp://user.%1/help/contact.aspx\r\r是否现在打开此网页？");

void CloseMainWindow();

class HeldMember : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        ASSERT_TRUE(data.isValid());
        hooks::showNetError = [this] { events << QStringLiteral("net error"); };
        programend::SetHandler([this] { events << QStringLiteral("end"); });
    }
    void TearDown() override {
        frmLogin::unload();
        frmWaiting::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        hooks::showNetError = nullptr;
        programend::SetHandler(nullptr);
        service.reset();
        DataRootTest::TearDown();
    }
    // A start of the service on the data folder as it stands, the program pointed at it.
    emu::Emulator& start() {
        service.reset();
        emu::Options options;
        options.dataDir = data.path();
        service = std::make_unique<emu::Emulator>(options);
        EXPECT_TRUE(service->listen()) << service->errorString().toStdString();
        ServiceConfig c = ServiceConfig::defaults();
        c.domain = service->hosts().domain;
        c.proxy = QStringLiteral("127.0.0.1:") + QString::number(service->port());
        c.timeoutSeconds = 20;
        serviceconfig::set(c, true);
        return *service;
    }
    void stop() { service.reset(); }
    emu::Member& member(const QString& name) { return *service->store().find(name); }
    QString record(const QString& name) const { return data.path() + QStringLiteral("/members/%1/member.json").arg(name); }
    QString counts(const QString& name) const { return data.path() + QStringLiteral("/counts/%1.json").arg(name); }
    emu::Member& add(const QString& name, const QString& password) {
        emu::Member& m = service->store().add(name, Md5Hex(password));
        m.quotaKb = 200 * 1024;
        service->store().save(m);
        return m;
    }
    QString recordField(const QString& name, const char* field) const {
        return QJsonDocument::fromJson(testsupport::readFile(record(name))).object()[QString::fromLatin1(field)].toString();
    }
    // The login window, its load animation run to the end, the name and password typed and the
    // login button clicked.
    frmLogin* logInThroughTheWindow(const QString& name, const QString& password) {
        frmLogin::unload();
        frmLogin* w = ShowLoginWindow();
        w->Timer1->stop();
        while (!w->picLogin->isEnabled()) w->Timer1_Timer();
        w->cobUser->setEditText(name);
        w->txtPassword->setText(password);
        w->cmdLogin_Click();
        return w;
    }
    // A login as a run starts it, through the login itself; true when the main window would show.
    bool logIn(const QString& name, const QString& password) {
        ResetAllState();
        bool main = false;
        LoginView view = testsupport::QuietLoginView(&main);
        LoginInput in;
        in.memberText = name;
        in.password = password;
        RunLogin(in, view);
        return main;
    }
    // The login window tells the login held, in the held wording with the service's contact page,
    // back at its input with nobody let in; the box opens the page when the member says yes.
    void expectLoginToldHeld(const QString& name, const QString& password, bool openContact = false) {
        prompts.clear();
        testsupport::OpenedAddresses().clear();
        prompts.answer(openContact ? vbYes : vbNo);
        frmLogin* w = logInThroughTheWindow(name, password);
        ASSERT_EQ(prompts.records().size(), 1) << prompts.messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompts.records()[0].text, kHeldLogin.arg(service->hosts().domain));
        EXPECT_EQ(prompts.records()[0].text, OfferingContact(HeldLoginMessage()));
        EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
        EXPECT_EQ(prompts.records()[0].style, int(vbYesNo | vbInformation));
        EXPECT_EQ(testsupport::OpenedAddresses(), openContact ? QStringList{ServiceContactAddress()} : QStringList());
        EXPECT_FALSE(w->busy());
        EXPECT_EQ(w->proLogin->value(), 0);
        EXPECT_EQ(frmLogin::loaded(), w);
        for (QWidget* t : QApplication::topLevelWidgets())
            EXPECT_FALSE(t->isVisible() && t != w && !dynamic_cast<QDialog*>(t)) << t->metaObject()->className();
        EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
    }
    // The operator's accept call on the control API.
    emu::HttpResponse accept(const QString& name) {
        return testsupport::RequestPage(*service, QStringLiteral("127.0.0.1"), QStringLiteral("/__emulator/accept"),
                                        QStringLiteral("name=") + name, "POST");
    }
    QStringList replies(const QString& method) {
        QStringList out;
        for (const emu::CallRecord& c : service->control().calls)
            if (c.method == method) out << c.reply;
        return out;
    }

    QTemporaryDir data;
    std::unique_ptr<emu::Emulator> service;
    QStringList events;
};

// The record put back from before a password change: the login window says the account is held
// on the newest password and on the old one, returns to its input and lets nobody in; the record
// and its counts stay as they are. The newer record put back lets the newest password in again.
TEST_F(HeldMember, TheLoginWindowTellsAHeldRecordHeldOnTheNewestAndTheOldPassword) {
    start();
    emu::Member& m = add(kHeld, kOldPassword);
    const QByteArray older = testsupport::readFile(record(kHeld));
    ASSERT_EQ(service->logic().EditPsw({m.name, m.digest, Md5Hex(kNewPassword), m.prefix}), QStringLiteral("OK_0001"));
    stop();
    const QByteArray newest = testsupport::readFile(record(kHeld));
    const QByteArray keptCounts = testsupport::readFile(counts(kHeld));
    testsupport::writeFile(record(kHeld), older);

    start();
    ASSERT_TRUE(service->store().hold(member(kHeld)).record);
    for (const QString& password : {kNewPassword, kOldPassword}) {
        SCOPED_TRACE(password.toStdString());
        expectLoginToldHeld(kHeld, password, password == kOldPassword);
    }
    EXPECT_EQ(replies(QStringLiteral("LoginSoftV2")), (QStringList{QStringLiteral("__Login__Held__"), QStringLiteral("__Login__Held__")}));
    // The page the box opens is the service's own, saying whom to write to.
    const QUrl contact(ServiceContactAddress());
    const emu::HttpResponse page = testsupport::RequestPage(*service, contact.host(), contact.path());
    EXPECT_EQ(page.status, 200);
    const QString pageText = QString::fromUtf8(page.body);
    EXPECT_TRUE(pageText.contains(QStringLiteral("联系服务器管理员")) && pageText.contains(QStringLiteral("webmaster@") + service->hosts().domain))
        << pageText.toStdString();
    EXPECT_TRUE(service->store().hold(member(kHeld)).record);
    stop();
    EXPECT_EQ(testsupport::readFile(record(kHeld)), older);
    EXPECT_EQ(testsupport::readFile(counts(kHeld)), keptCounts);

    testsupport::writeFile(record(kHeld), newest);
    start();
    EXPECT_FALSE(service->store().isHeld(member(kHeld)));
    prompts.clear();
    EXPECT_FALSE(logIn(kHeld, kOldPassword));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("用户名或密码错误！")});
    EXPECT_TRUE(logIn(kHeld, kNewPassword));
}

// The operator lifts a hold with the accept call, met through the login window. Counts of one
// member that do not parse hold that member alone: its login is told held while another member
// logs in; accepted, it logs in on the password its record holds and its counts parse again. An
// older record put back across a password change and accepted keeps the newest password, which
// the member's guard kept: it logs in through the login window, the older one is told wrong, and
// so it stays across the next start.
TEST_F(HeldMember, TheAcceptCallLiftsAHoldAndDamagedCountsHoldTheirMemberAlone) {
    const QString otherPassword = QStringLiteral("pw222222");
    start();
    add(kHeld, kOldPassword);
    add(kOther, otherPassword);
    stop();
    testsupport::writeFile(counts(kHeld), "{\"record\": 3, ");

    start();
    ASSERT_TRUE(service->store().isHeld(member(kHeld)));
    EXPECT_FALSE(service->store().isHeld(member(kOther)));
    expectLoginToldHeld(kHeld, kOldPassword);
    prompts.clear();
    EXPECT_TRUE(logIn(kOther, otherPassword)) << prompts.messages().join(QLatin1Char('|')).toStdString();
    const emu::HttpResponse accepted = accept(kHeld);
    EXPECT_EQ(accepted.status, 200) << accepted.body.toStdString();
    EXPECT_FALSE(service->store().isHeld(member(kHeld)));
    EXPECT_TRUE(QJsonDocument::fromJson(testsupport::readFile(counts(kHeld))).isObject());
    prompts.clear();
    EXPECT_TRUE(logIn(kHeld, kOldPassword)) << prompts.messages().join(QLatin1Char('|')).toStdString();

    // An older record accepted on purpose.
    emu::Member& m = member(kHeld);
    const QByteArray older = testsupport::readFile(record(kHeld));
    ASSERT_EQ(service->logic().EditPsw({m.name, m.digest, Md5Hex(kNewPassword), m.prefix}), QStringLiteral("OK_0001"));
    stop();
    testsupport::writeFile(record(kHeld), older);
    start();
    ASSERT_TRUE(service->store().hold(member(kHeld)).record);
    expectLoginToldHeld(kHeld, kNewPassword);
    EXPECT_EQ(accept(kHeld).status, 200);
    stop();
    start();
    EXPECT_FALSE(service->store().isHeld(member(kHeld)));
    EXPECT_EQ(recordField(kHeld, "digest"), Md5Hex(kNewPassword));
    prompts.clear();
    EXPECT_FALSE(logIn(kHeld, kOldPassword));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("用户名或密码错误！")});
    prompts.clear();
    logInThroughTheWindow(kHeld, kNewPassword);
    ASSERT_EVENTUALLY(SiteWindow::loaded() != nullptr) << prompts.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(QLatin1Char('|')).toStdString();
    CloseMainWindow();
}

// The record put back from before the domain registration: another member, logged in, tests the
// domain in the main window and in the registration dialog and is told it is taken each time, and
// its registration is refused as taken; the domain's file
// still names the held member, the other member's record names no domain, and the site answers
// at the domain with the held member's newest page.
TEST_F(HeldMember, AHeldMembersDomainIsToldTakenAndRefusedToAnotherMember) {
    start();
    emu::Member& held = add(kHeld, kOldPassword);
    add(kOther, QStringLiteral("pw222222"));
    const QByteArray older = testsupport::readFile(record(kHeld));
    ASSERT_EQ(service->logic().RegDomainNameV2({held.name, held.digest, held.prefix, kLabel, QStringLiteral("2.0")}),
              QStringLiteral("OK_0001"));
    ASSERT_EQ(testsupport::PublishText(service->logic(), held, QStringLiteral("守住的网站")), QStringLiteral("OK_0001"));
    stop();
    testsupport::writeFile(record(kHeld), older);

    start();
    ASSERT_TRUE(service->store().hold(member(kHeld)).record);
    ASSERT_TRUE(logIn(kOther, QStringLiteral("pw222222"))) << prompts.messages().join(QLatin1Char('|')).toStdString();
    prompts.clear();
    // The main window's 检测域名, then the registration dialog's test and registration.
    MainWindowCommands commands;
    QString mainBox = QStringLiteral("keepsite");
    commands.view.showWait = [] {};
    commands.view.hideWait = [] {};
    commands.view.domainBoxText = [&mainBox] { return mainBox; };
    commands.view.setDomainBoxText = [&mainBox](const QString& t) { mainBox = t; };
    commands.cmdTestDomain_Click();
    DomainRegistrationController domain;
    QString box = QStringLiteral(" KeepSite ");
    DomainRegistrationView& v = domain.view;
    v.domainText = [&box] { return box; };
    v.setDomainText = [&box](const QString& t) { box = t; };
    v.focusDomain = [] {};
    v.agreementTicked = [] { return true; };
    v.enableTest = [](bool) {};
    v.enableRegistration = [](bool) {};
    v.showWait = [] {};
    v.hideWait = [] {};
    v.close = [this] { events << QStringLiteral("close"); };
    v.showRegisteredDomain = [this] { events << QStringLiteral("registered"); };
    v.refreshCell = [](int) {};
    v.showAgreement = [] {};
    v.showCertificate = [this] { events << QStringLiteral("certificate"); };
    DialogState = 0;
    domain.cmdTestDomain_Click();
    prompts.answer(vbOK);
    domain.cmdRegister_Click();
    const QString taken = QStringLiteral("抱歉！域名“keepsite”已经被注册，您不能注册此域名。");
    const QString host = QStringLiteral("www.keepsite.") + service->hosts().domain;
    EXPECT_EQ(prompts.messages(),
              (QStringList{taken, taken, QStringLiteral("您真的确定要注册域名：“") + host + QStringLiteral("”吗？\r\r注：域名一旦注册成功将不能修改。"), taken}));
    EXPECT_NE(DialogState, 99);
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(LoginField(12).isEmpty());
    EXPECT_EQ(replies(QStringLiteral("TestDomain")), (QStringList{QStringLiteral("Error_0003"), QStringLiteral("Error_0003")}));
    EXPECT_EQ(replies(QStringLiteral("RegDomainNameV2")), QStringList{QStringLiteral("Error_0008")});

    // What the service holds: the domain the held member's, the site answering at it.
    EXPECT_EQ(service->store().findByDomain(kLabel)->name, kHeld);
    EXPECT_TRUE(member(kOther).domain.isEmpty());
    const emu::HttpResponse site = testsupport::RequestPage(*service, host, QStringLiteral("/"));
    EXPECT_EQ(site.status, 200);
    EXPECT_TRUE(AnsiCodec::decode(site.body).contains(QStringLiteral("守住的网站"))) << site.body.left(200).toStdString();
    stop();
    EXPECT_EQ(QJsonDocument::fromJson(testsupport::readFile(data.path() + QStringLiteral("/domains/keepsite.json"))).object()[QStringLiteral("member")],
              kHeld);
    EXPECT_TRUE(recordField(kOther, "domain").isEmpty());
    EXPECT_EQ(testsupport::readFile(record(kHeld)), older);
}

// The main window after a login of a member held part by part, as the real login window opens
// it: its first tick says once what is held, a later tick nothing more.
QStringList FirstTicksTell(testsupport::ScriptedPrompts& prompts) {
    SiteWindow* w = SiteWindow::loaded();
    EXPECT_NE(w, nullptr);
    if (!w) return {};
    for (int tick = 0; tick < 3; ++tick) w->Timer1_Timer();
    return prompts.messages();
}

void CloseMainWindow() {
    if (SiteWindow* w = SiteWindow::loaded()) {
        w->hide();
        w->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A member whose page only is held (an older record put back across a publish, from a folder
// without counts) and one whose record names a domain another member registered first: each logs
// in through the login window, and the main window says once what is held and whom to ask; the
// page's member reads its albums as ever while its settings editors say the settings are held, and
// the visitor sees its newest page; the lost claim's member is told it again at 检测域名 of that
// domain. Accepted, each logs in with nothing said, and the next start is silent.
TEST_F(HeldMember, APartHeldMemberLogsInAndTheMainWindowSaysOnceWhatIsHeld) {
    struct Case {
        const char* what;
        bool emu::Hold::*part;
        std::function<void()> fault;  // while the service runs; leaves it stopped
        QString told;
    };
    const Case cases[] = {
        {"the page", &emu::Hold::page,
         [this] {
             emu::Member& m = member(kHeld);
             ASSERT_EQ(service->logic().RegDomainNameV2({m.name, m.digest, m.prefix, kLabel, QStringLiteral("2.0")}), QStringLiteral("OK_0001"));
             ASSERT_EQ(testsupport::PublishText(service->logic(), m, QStringLiteral("第一版")), QStringLiteral("OK_0001"));
             const QByteArray older = testsupport::readFile(record(kHeld));
             ASSERT_EQ(testsupport::PublishText(service->logic(), m, QStringLiteral("第二版")), QStringLiteral("OK_0001"));
             stop();
             testsupport::writeFile(record(kHeld), older);
             QFile::remove(counts(kHeld));
         },
         HeldPartsMessage({QStringLiteral("SiteInfo")}, QString())},
        {"the domain claim", &emu::Hold::domain,
         [this] {
             emu::Member& other = member(kOther);
             ASSERT_EQ(service->logic().RegDomainNameV2({other.name, other.digest, other.prefix, kLabel, QStringLiteral("2.0")}),
                       QStringLiteral("OK_0001"));
             stop();
             QJsonObject o = QJsonDocument::fromJson(testsupport::readFile(record(kHeld))).object();
             o[QStringLiteral("domain")] = kLabel;
             o[QStringLiteral("domainClaimed")] = QStringLiteral("2099-01-01 00:00:00");
             testsupport::writeFile(record(kHeld), QJsonDocument(o).toJson());
         },
         LostDomainMessage(kLabel)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir fresh;
        data.swap(fresh);
        start();
        // Members whose space runs a year yet, so the first tick has nothing else to say.
        for (const auto& [name, password] : {std::pair{kHeld, kOldPassword}, std::pair{kOther, QStringLiteral("pw222222")}}) {
            emu::Member& m = add(name, password);
            m.expiry = QDate::currentDate().addYears(1).toString(Qt::ISODate);
            service->store().save(m);
        }
        c.fault();
        if (HasFatalFailure()) return;
        start();
        ASSERT_TRUE(service->store().hold(member(kHeld)).*c.part);
        ASSERT_FALSE(service->store().hold(member(kHeld)).record);

        ResetAllState();
        prompts.clear();
        logInThroughTheWindow(kHeld, kOldPassword);
        ASSERT_EVENTUALLY(SiteWindow::loaded() != nullptr) << prompts.messages().join(QLatin1Char('|')).toStdString();
        prompts.answer(vbNo);
        EXPECT_EQ(FirstTicksTell(prompts), QStringList{OfferingContact(c.told)});
        EXPECT_EQ(prompts.records().value(0).style, int(vbYesNo | vbInformation));
        for (const QString& text : prompts.messages()) EXPECT_FALSE(text.contains(QStringLiteral("稍后"))) << text.toStdString();
        prompts.clear();
        MainWindowCommands commands;
        commands.view.showWait = [] {};
        commands.view.hideWait = [] {};
        if (c.part == &emu::Hold::page) {
            // Reads are served; the settings, older than the page, open to be looked at.
            frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
            EXPECT_TRUE(LoadAlbumList());
            bool opened = false;
            commands.windows.musicEditor = [&opened](QWidget*) { opened = true; };
            commands.view.refreshCell = [](int) {};
            commands.cmdSetMusic_Click();
            EXPECT_TRUE(opened);
            EXPECT_EQ(prompts.messages(), QStringList());
            const emu::HttpResponse site =
                testsupport::RequestPage(*service, QStringLiteral("www.%1.%2").arg(kLabel, service->hosts().domain), QStringLiteral("/"));
            EXPECT_TRUE(AnsiCodec::decode(site.body).contains(QStringLiteral("第二版")));
        } else {
            QString box = kLabel;
            commands.view.domainBoxText = [&box] { return box; };
            commands.view.setDomainBoxText = [&box](const QString& t) { box = t; };
            commands.cmdTestDomain_Click();
            EXPECT_EQ(prompts.messages(), QStringList{LostDomainMessage(kLabel)});
            EXPECT_TRUE(LoginField(12).isEmpty());
            EXPECT_EQ(service->store().findByDomain(kLabel)->name, kOther);
        }
        CloseMainWindow();

        ASSERT_EQ(accept(kHeld).status, 200);
        EXPECT_FALSE(service->store().isHeld(member(kHeld)));
        // Accepted across a publish, the settings are older than the page visitors see: the next
        // login says so once, the one after it nothing.
        const QStringList toldOnce = c.part == &emu::Hold::page ? QStringList{kNewerPageMessage} : QStringList();
        for (const QStringList& told : {toldOnce, QStringList()}) {
            ResetAllState();
            prompts.clear();
            logInThroughTheWindow(kHeld, kOldPassword);
            ASSERT_EVENTUALLY(SiteWindow::loaded() != nullptr) << prompts.messages().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(FirstTicksTell(prompts), told);
            EXPECT_FALSE(SiteSettingsHeld);
            CloseMainWindow();
        }
        stop();
        start();
        EXPECT_FALSE(service->store().isHeld(member(kHeld))) << service->startNotices().join(QLatin1Char('\n')).toStdString();
    }
}

// A session open on the newest password when the service starts again on the older record: every
// window of the session that proves the member by that password is told held in the held wording,
// naming the account as what is held and what cannot be read (the album list, an album's file
// list, the protection record, the post lists: each whole on the service), or, for a change, that
// the account's changes are held; a list shows words where its rows
// would be, never an empty list; no window opens over a record that cannot be read; never a wrong
// password and never a numbered error. The service holds the older record as it was put back.
TEST_F(HeldMember, AnOpenSessionIsToldItsReadsHeldAfterARestartOnTheOlderRecord) {
    const QString album = QStringLiteral("旅行");
    start();
    emu::Member& m = add(kHeld, kOldPassword);
    ASSERT_EQ(service->logic().RegDomainNameV2({m.name, m.digest, m.prefix, kLabel, QStringLiteral("2.0")}), QStringLiteral("OK_0001"));
    service->store().storeFile(m, album, QStringLiteral("a.gif"), testsupport::GifBytes(4, 2, 0), QStringLiteral("第一张"),
                               service->store().newStamp());
    const QByteArray older = testsupport::readFile(record(kHeld));
    ASSERT_EQ(service->logic().EditPsw({m.name, m.digest, Md5Hex(kNewPassword), m.prefix}), QStringLiteral("OK_0001"));
    ASSERT_TRUE(logIn(kHeld, kNewPassword));
    // The album list in hand, as a session that looked at its albums has it.
    frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
    ASSERT_TRUE(LoadAlbumList());
    const QString quota = SpaceQuotaText(LoginField(17));
    stop();
    testsupport::writeFile(record(kHeld), older);
    start();
    ASSERT_TRUE(service->store().hold(member(kHeld)).record);

    // The record is what is held: every wording names the account, and what could not be read.
    const QString held = QStringLiteral("服务器上您的帐户信息需要管理员核对");
    const QStringList account{kHeldRecordPart};
    const struct {
        const char* window;
        std::function<void()> act;
        QStringList told;
        std::function<void()> shows;  // what the window shows afterwards
    } rows[] = {
        {"the album list", [&] { frm个人网站Labels::labDownDirFlag = QStringLiteral("0"); EXPECT_FALSE(LoadAlbumList()); },
         {HeldReadMessage(QStringLiteral("相册列表"), account)}, [&] {}},
        {"网站加密",
         [&] {
             MainWindowCommands commands;
             bool opened = false;
             commands.view.showWait = [&] {};
             commands.view.hideWait = [&] {};
             commands.windows.protection = [&opened](QWidget*) { opened = true; };
             commands.cmdEncrypt_Click();
             EXPECT_FALSE(opened);
         },
         {HeldReadMessage(QStringLiteral("网站加密信息"), account)}, [&] {}},
        {"图像管理: an album's files",
         [&] {
             QFile::remove(AlbumFileListPath(album));
             FileManagerWindow w;
             w.Form_Load();
             const auto found = w.tvwDir->findItems(album, Qt::MatchExactly | Qt::MatchRecursive);
             ASSERT_FALSE(found.isEmpty());
             w.tvwDir_NodeClick(found.first());
             EXPECT_EQ(labeltext::WordsShown(w.labFilesHeld), HeldReadMessage(AlbumFilesPart(album), account));
             EXPECT_TRUE(w.labFilesHeld->isVisibleTo(&w));
             EXPECT_EQ(w.grdFile->noteShown(), HeldReadMessage(AlbumFilesPart(album), account));
             EXPECT_FALSE(w.picPicInfo[0]->isVisibleTo(&w));
         },
         {HeldReadMessage(AlbumFilesPart(album), account)}, [&] {}},
        {"博客维护",
         [&] {
             BlogListWindow w;
             EXPECT_EQ(w.grdBlogList->noteShown(), HeldReadMessage(QStringLiteral("博客列表"), account));
         },
         {HeldReadMessage(QStringLiteral("博客列表"), account)}, [&] {}},
        {"微博维护",
         [&] {
             MicroBlogListWindow w;
             EXPECT_EQ(w.grdBlogList->noteShown(), HeldReadMessage(QStringLiteral("微博列表"), account));
         },
         {HeldReadMessage(QStringLiteral("微博列表"), account)}, [&] {}},
        {"上传图片: a new album",
         [&] {
             SetUserSetting(UcsTeachUpload, QStringLiteral("3"));
             frm个人网站Labels::labUPloadType = QStringLiteral("0");
             UploadWindow w;
             prompts.answerText(QStringLiteral("新相册"));
             w.cmdNewAlbum->click();
             w.reject();
         },
         {ChangesHeldMessage(account)}, [&] { EXPECT_EQ(member(kHeld).album(QStringLiteral("新相册")), nullptr); }},
        {"修改密码",
         [&] {
             frm修改密码 w;
             w.show();
             w.txtOldPsw->setText(kNewPassword);
             w.txtNewPsw1->setText(QStringLiteral("another1"));
             w.txtNewPsw2->setText(QStringLiteral("another1"));
             w.cmdOK->click();
             EXPECT_TRUE(w.isVisible());
         },
         {ChangesHeldMessage(account)}, [&] { EXPECT_EQ(LoginField(5), Md5Hex(kNewPassword)); }},
        {"会员信息 and its 修改资料 page",
         [&] {
             frmSetUserInfo w;
             EXPECT_EQ(w.labSpace->text(), quota);
             const QUrl page(MemberInfoPageAddress());
             const QString text = QString::fromUtf8(testsupport::RequestPage(*service, page.host(), page.path(), page.query()).body);
             EXPECT_TRUE(text.contains(QStringLiteral("暂时无法显示"))) << text.toStdString();
             EXPECT_FALSE(text.contains(QStringLiteral("网络空间："))) << text.toStdString();
         },
         {}, [&] {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.window);
        prompts.clear();
        row.act();
        EXPECT_EQ(prompts.messages(), row.told);
        for (const QString& text : prompts.messages())
            EXPECT_TRUE(text.startsWith(held)) << text.toStdString();
        row.shows();
    }
    // Every call that proved the member was refused as held, and nothing else answered.
    for (const emu::CallRecord& c : service->control().calls)
        if (c.method != QLatin1String("LoginSoftV2")) {
            EXPECT_EQ(c.reply, QStringLiteral("Error_0030_LoginBackInfo")) << c.method.toStdString();
        }
    stop();
    EXPECT_EQ(testsupport::readFile(record(kHeld)), older);
}

// The member's guard lost beside an older record put back (its folder copied back without
// protection/): the login window tells the login held, the site is not served, and nothing is
// made from the older record. The newer record put back: the member logs in through the login
// window with nothing said, its 网站首页加密 window shows the protection with its question and
// answer (not 未加密), and the visitor meets the question.
TEST_F(HeldMember, AGuardLostBesideAnOlderRecordIsSettledByTheNewerRecordAndTheProtectionWindowShowsIt) {
    start();
    emu::Member& m = add(kHeld, kOldPassword);
    m.expiry = QDate::currentDate().addYears(1).toString(Qt::ISODate);
    service->store().save(m);
    ASSERT_EQ(service->logic().RegDomainNameV2({m.name, m.digest, m.prefix, kLabel, QStringLiteral("2.0")}), QStringLiteral("OK_0001"));
    ASSERT_EQ(testsupport::PublishText(service->logic(), m, QStringLiteral("公开的网站")), QStringLiteral("OK_0001"));
    const QByteArray older = testsupport::readFile(record(kHeld));
    const QString page = QStringLiteral("&x_;p&d_;加密的网站&x_;/p&d_;");
    ASSERT_EQ(service->logic().WebsiteEncryption({m.name, QStringLiteral("K2"), m.digest, PublishCheckCode(page), m.prefix, m.domain,
                                                  QStringLiteral("0a1b2c3d"), QStringLiteral("1"), QStringLiteral("x{/F}"), page,
                                                  QStringLiteral("暗号？"), QStringLiteral("芝麻")}),
              QStringLiteral("OK_0001"));
    stop();
    const QByteArray newest = testsupport::readFile(record(kHeld));
    testsupport::writeFile(record(kHeld), older);
    ASSERT_TRUE(QDir(data.path() + QStringLiteral("/protection")).removeRecursively());

    const QString host = QStringLiteral("www.%1.").arg(kLabel);
    start();
    ASSERT_TRUE(service->store().hold(member(kHeld)).protection);
    expectLoginToldHeld(kHeld, kOldPassword);
    EXPECT_EQ(testsupport::RequestPage(*service, host + service->hosts().domain, QStringLiteral("/")).status, 503);
    stop();
    EXPECT_FALSE(QFileInfo::exists(data.path() + QStringLiteral("/protection/keeper1.json")));

    testsupport::writeFile(record(kHeld), newest);
    start();
    EXPECT_FALSE(service->store().isHeld(member(kHeld))) << service->startNotices().join(QLatin1Char('\n')).toStdString();
    ResetAllState();
    prompts.clear();
    logInThroughTheWindow(kHeld, kOldPassword);
    ASSERT_EVENTUALLY(SiteWindow::loaded() != nullptr) << prompts.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(FirstTicksTell(prompts), QStringList());
    MainWindowCommands commands;
    commands.view.showWait = [] {};
    commands.view.hideWait = [] {};
    QString shown, question, answer;
    commands.windows.protection = [&](QWidget*) {
        SiteProtectionWindow window;
        shown = window.labEncryption->text();
        question = window.cobQuestion->currentText();
        answer = window.txtAnswer->text();
    };
    commands.cmdEncrypt_Click();
    EXPECT_EQ(shown, kProtectionOn);
    EXPECT_EQ(question, QStringLiteral("暗号？"));
    EXPECT_EQ(answer, QStringLiteral("芝麻"));
    CloseMainWindow();
    const emu::HttpResponse visit = testsupport::RequestPage(*service, host + service->hosts().domain, QStringLiteral("/"));
    EXPECT_TRUE(QString::fromUtf8(visit.body).contains(QStringLiteral("暗号？"))) << visit.body.left(300).toStdString();
}

}  // namespace heldmember

#endif  // TAVOLIN_HAVE_EMULATOR
