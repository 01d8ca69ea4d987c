// A member the service holds because an older copy of its record was put back between two starts
// of the real emulator, met through the program's own windows: the login window tells the login
// held in the program's held wording naming the account, on the newest password and on the old
// one, never a wrong password and never let in; and the member's registered domain stays its own,
// so another member's domain test is told it is taken and its registration is refused, while the
// site answers at it. Each row checks what the service holds afterwards.
#include <gtest/gtest.h>

#ifdef TAVOLIN_HAVE_EMULATOR

#include "albums/loadalbumlist.h"
#include "emulator/emulator.h"
#include "emulator/servicelogic.h"
#include "foundation/hooks.h"
#include "foundation/md5.h"
#include "foundation/servicecall.h"
#include "login/loginrun.h"
#include "login/ui/loginwindow.h"
#include "login/ui/waitingwindow.h"
#include "mainwindow/commands.h"
#include "platform/ansi.h"
#include "platform/programend.h"
#include "platform/serviceconfig.h"
#include "platform/statereset.h"
#include "platform/vbtext.h"
#include "siteoptions/domainregistration.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "support/fixtures.h"
#include "support/servicecalls.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>

#include <memory>

namespace heldmember {

const QString kHeld = QStringLiteral("keeper1");
const QString kOther = QStringLiteral("other22");
const QString kLabel = QStringLiteral("keepsite");
const QString kOldPassword = QStringLiteral("oldpass1");
const QString kNewPassword = QStringLiteral("newpass1");
const QString kHeldLogin = QStringLiteral("服务器暂时不能读取您的帐户信息（这不是您的操作有误），请您稍后再试。");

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
        LoginView view;
        view.showBusy = [] {};
        view.setProgress = [](int) {};
        view.setStateText = [](const QString&) {};
        view.focusBox = [](LoginBox, bool) {};
        view.returnToInput = [](LoginBox) {};
        view.showNoticePage = [](const QString&) {};
        view.loadWaitingWindow = [] {};
        view.showMainWindow = [&main] { main = true; };
        LoginInput in;
        in.memberText = name;
        in.password = password;
        RunLogin(in, view);
        return main;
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
        prompts.clear();
        frmLogin* w = logInThroughTheWindow(kHeld, password);
        ASSERT_EQ(prompts.records().size(), 1) << prompts.messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompts.records()[0].text, kHeldLogin);
        EXPECT_EQ(prompts.records()[0].text, HeldReadMessage(kHeldAccountPart));
        EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
        EXPECT_EQ(prompts.records()[0].style, int(vbInformation));
        // Back at its input, nobody let in.
        EXPECT_FALSE(w->busy());
        EXPECT_EQ(w->proLogin->value(), 0);
        EXPECT_EQ(frmLogin::loaded(), w);
        for (QWidget* t : QApplication::topLevelWidgets())
            EXPECT_FALSE(t->isVisible() && t != w && !dynamic_cast<QDialog*>(t)) << t->metaObject()->className();
        EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(replies(QStringLiteral("LoginSoftV2")), (QStringList{QStringLiteral("__Login__Held__"), QStringLiteral("__Login__Held__")}));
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

// A session open on the newest password when the service starts again on the older record: the
// reads that prove the member by that password are told held, naming what cannot be read (the
// album list, the protection record), and no window opens over a record that cannot be read.
TEST_F(HeldMember, AnOpenSessionIsToldItsReadsHeldAfterARestartOnTheOlderRecord) {
    start();
    emu::Member& m = add(kHeld, kOldPassword);
    ASSERT_EQ(service->logic().RegDomainNameV2({m.name, m.digest, m.prefix, kLabel, QStringLiteral("2.0")}), QStringLiteral("OK_0001"));
    const QByteArray older = testsupport::readFile(record(kHeld));
    ASSERT_EQ(service->logic().EditPsw({m.name, m.digest, Md5Hex(kNewPassword), m.prefix}), QStringLiteral("OK_0001"));
    ASSERT_TRUE(logIn(kHeld, kNewPassword));
    stop();
    testsupport::writeFile(record(kHeld), older);
    start();
    ASSERT_TRUE(service->store().hold(member(kHeld)).record);

    prompts.clear();
    frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
    EXPECT_FALSE(LoadAlbumList());
    MainWindowCommands commands;
    QStringList opened;
    commands.view.showWait = [] {};
    commands.view.hideWait = [] {};
    commands.windows.protection = [&opened](QWidget*) { opened << QStringLiteral("protection"); };
    commands.cmdEncrypt_Click();
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("服务器暂时不能读取您的相册列表（这不是您的操作有误），请您稍后再试。"),
                                               QStringLiteral("服务器暂时不能读取您的网站加密信息（这不是您的操作有误），请您稍后再试。")}));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(replies(QStringLiteral("GetDirInfo")), QStringList{QStringLiteral("Error_0030")});
    EXPECT_EQ(replies(QStringLiteral("WebsiteEncryptionInfo")), QStringList{QStringLiteral("Error_0030")});
    stop();
    EXPECT_EQ(testsupport::readFile(record(kHeld)), older);
}

}  // namespace heldmember

#endif  // TAVOLIN_HAVE_EMULATOR
