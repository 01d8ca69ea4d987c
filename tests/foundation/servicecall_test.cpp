// Service calls: endpoint addresses by host rule, the call frame through the configured proxy, the
// error convention and the picture upload, against a real HTTP server standing as the proxy.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "foundation/changecall.h"
#include "foundation/hooks.h"
#include "foundation/servicecall.h"
#include "foundation/ui/pleasewait.h"
#include "foundation/settings.h"
#include "state/loginstate.h"
#include "platform/programmessages.h"
#include "platform/serviceconfig.h"
#include "support/fixtures.h"
#include "support/sentaschange.h"
#include "support/soaptestserver.h"

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>
#include <source_location>

using testsupport::SoapTestServer;

namespace {

const QStringList kUploadParams = {QStringLiteral("UserName"), QStringLiteral("Psw"),      QStringLiteral("Prefix"),
                                   QStringLiteral("Dir"),      QStringLiteral("NameMode"), QStringLiteral("FileName"),
                                   QStringLiteral("Ext"),      QStringLiteral("Memo"),     QStringLiteral("FileData")};

class ServiceCallTest : public testsupport::DataRootTest {
protected:
    // Runs the base setup first so root() exists before any picture is written under it. The
    // service config then starts from its defaults and changes only the domain, the default host
    // and the proxy. After that comes a login as zhang, with field 5 (sent as the upload's second
    // argument) and field 6 (the server prefix the host rule works from).
    void SetUp() override {
        DataRootTest::SetUp();
        ServiceConfig c = ServiceConfig::defaults();
        c.domain = QStringLiteral("sitehost.test");
        c.defaultHost = QStringLiteral("www");
        // Every request, whatever host it names, goes to the loopback port of the test server. The
        // server still records the URL's host, so the tests can check which host a call was
        // addressed to.
        c.proxy = QStringLiteral("127.0.0.1:%1").arg(server.port());
        serviceconfig::set(c, false);
        loginAs(QStringLiteral("zhang"));
        // This value comes back as the second argument of an upload (the Psw parameter).
        SetLoginField(5, QStringLiteral("0123456789abcdef0123456789abcdef"));
        // www7 is the prefix the host rule rewrites. For example, with this prefix imgser001 goes
        // to img7 and webser001 goes to web7.
        SetLoginField(6, QStringLiteral("www7"));
        // Replaces the network-error window with a counter, so tests can tell the window-opening
        // path apart from the ordinary message path.
        hooks::showNetError = [this] { ++netErrors; };
    }
    // Undoes SetUp in reverse order. The hook is cleared because its lambda captures this. The
    // config is reloaded so the next test does not inherit the proxy pointing at this server's
    // port.
    void TearDown() override {
        hooks::showNetError = nullptr;
        serviceconfig::reload();
        DataRootTest::TearDown();
    }
    // The server answers for the endpoint on the host, as the real service would.
    void serve(const QString& host, const QString& endpoint, const QList<QPair<QString, QStringList>>& operations) {
        // The WSDL names its service address on the given host. The client therefore learns the
        // same endpoint it would learn from the real service.
        server.wsdl = SoapTestServer::makeWsdl(
            QStringLiteral("http://%1.sitehost.test/services/%2.asmx").arg(host, endpoint), operations, endpoint);
    }
    // Writes the bytes to a file of that name under the data root and returns its full path, ready
    // to be passed to the upload calls.
    QString picture(const QString& name, const QByteArray& bytes) {
        const QString path = root() + QLatin1Char('/') + name;
        testsupport::writeFile(path, bytes);
        return path;
    }

    // The test server records every request it receives, the WSDL GET as well as the SOAP POST, in
    // received.
    SoapTestServer server;
    // Raised only by the hooks::showNetError replacement installed in SetUp.
    int netErrors = 0;
};

}  // namespace

// Each case gives a prefix, an endpoint, a method and the host expected for them. The expected
// host keeps the prefix's number and takes its letters from the endpoint's family. For example,
// www7 with wwwser gives www7, while WWW12 with imgser001 gives img12, so the prefix is matched in
// any letter case.
TEST_F(ServiceCallTest, EndpointHostsFollowTheServerPrefix) {
    struct Case {
        const char* prefix;
        const char* endpoint;
        const char* method;
        const char* host;
    };
    const Case cases[] = {
        {"www7", "imgser001", "UploadFile01", "img7"},   {"www7", "webser002", "GetBlogList", "web7"},
        {"www7", "webser001", "EditPsw", "web7"},        {"www7", "wwwser001", "TestDomain", "www7"},
        {"www7", "wwwser002", "UploadWebsite2", "www7"}, {"www7", "wwwser003", "WebsiteEncryption", "www7"},
        {"WWW12", "imgser001", "DelFile", "img12"},      {"WWW12", "wwwser002", "UploadWebsite2", "www12"},
        {"www7", "regser001", "Register", "www"},        // registration: always the default host
        {"wwwwww3", "webser002", "GetBlog", "webweb3"},  // every occurrence is replaced
    };
    // Field 6 is rewritten before each case, so each case sees only its own prefix. The expected
    // address always ends in ?WSDL after /services/<endpoint>.asmx.
    for (const Case& c : cases) {
        SetLoginField(6, QString::fromLatin1(c.prefix));
        EXPECT_EQ(ServiceWsdlUrl(QString::fromLatin1(c.endpoint), QString::fromLatin1(c.method)),
                  QStringLiteral("http://%1.sitehost.test/services/%2.asmx?WSDL")
                      .arg(QString::fromLatin1(c.host), QString::fromLatin1(c.endpoint)))
            << c.prefix << " " << c.endpoint;
    }
}

TEST_F(ServiceCallTest, LoginHostIsTheRememberedPrefixOrTheDefaultHost) {
    // The login method does not read field 6. Even with www5 here, the host stays the default www
    // until a remembered prefix exists.
    SetLoginField(6, QStringLiteral("www5"));  // not what the login goes by
    EXPECT_EQ(ServiceWsdlUrl(QStringLiteral("webser001"), QStringLiteral("LoginSoftV2")),
              "http://www.sitehost.test/services/webser001.asmx?WSDL");
    // The remembered prefix is read from the user setting UcsServerPrefix. WWW9 gives web9, the
    // same www-to-web rewrite webser001 gets from field 6.
    SetUserSetting(UcsServerPrefix, QStringLiteral("WWW9"));
    EXPECT_EQ(ServiceWsdlUrl(QStringLiteral("webser001"), QStringLiteral("LoginSoftV2")),
              "http://web9.sitehost.test/services/webser001.asmx?WSDL");
    // A damaged remembered prefix would name a host that does not exist: the default host serves.
    for (const char* damaged : {"wwx9", "www9.", "www", "www9x", "w\u00e99", "www 9", "www99999999999"}) {
        // Each damaged value falls back to the default host: wrong letters, a trailing dot, no
        // number, a trailing letter, a non-ASCII letter, a space and an overlong number.
        SetUserSetting(UcsServerPrefix, QString::fromUtf8(damaged));
        EXPECT_EQ(ServiceWsdlUrl(QStringLiteral("webser001"), QStringLiteral("LoginSoftV2")),
                  "http://www.sitehost.test/services/webser001.asmx?WSDL")
            << damaged;
    }
    // A member never seen on this machine has no folder and so no remembered prefix.
    CurrentUserName = QStringLiteral("newcomer");
    // The remembered prefix lives in the member's folder, so a name with no folder gets the
    // default host again.
    EXPECT_EQ(ServiceWsdlUrl(QStringLiteral("webser001"), QStringLiteral("LoginSoftV2")),
              "http://www.sitehost.test/services/webser001.asmx?WSDL");
}

// Checks three things. PleaseWait shows the picture and disables the buttons only while the
// request is in flight. The request reaches the endpoint's host through the proxy. Success and
// failure both restore the window.
TEST_F(ServiceCallTest, CallGoesThroughTheProxyToTheEndpointHostWithThePictureShown) {
    serve(QStringLiteral("www7"), QStringLiteral("wwwser001"), {{QStringLiteral("TestDomain"), {QStringLiteral("a"), QStringLiteral("b")}}});
    QWidget window;
    auto* picNetToService = new QLabel(QStringLiteral("请稍候..."), &window);
    auto* cmdOK = new QPushButton(QStringLiteral("确定"), &window);
    auto* cmdAlreadyOff = new QPushButton(QStringLiteral("关"), &window);
    // The button is disabled before the wait starts. This checks that PleaseWait puts back each
    // button's own earlier state rather than enabling all of them.
    cmdAlreadyOff->setEnabled(false);
    picNetToService->hide();
    window.show();
    bool shownDuringCall = false, disabledDuringCall = false;
    // Runs inside the server while ServiceCall is still waiting. That is the only moment when the
    // picture and the button states show what the call did to them.
    server.onPost = [&](const SoapTestServer::Received& r) {
        shownDuringCall = picNetToService->isVisible();
        disabledDuringCall = !cmdOK->isEnabled();
        const soap::Request req = soap::ParseRequest(r.body);
        // The reply carries Error_0003 as an ordinary result. ServiceCall returns it as text
        // rather than throwing.
        return SoapTestServer::Answer{200, soap::BuildResponse(req.ns, req.method, QStringLiteral("Error_0003"))};
    };
    PleaseWait wait(picNetToService, {cmdOK, cmdAlreadyOff});
    // The arguments are Chinese text, so this also exercises non-ASCII arguments in the request
    // body.
    EXPECT_EQ(ServiceCall(QStringLiteral("wwwser001"), QStringLiteral("TestDomain"), {QStringLiteral("一"), QStringLiteral("二")},
                          &wait),
              "Error_0003");
    EXPECT_TRUE(shownDuringCall);
    EXPECT_TRUE(disabledDuringCall);
    EXPECT_FALSE(picNetToService->isVisible());
    EXPECT_TRUE(cmdOK->isEnabled());
    EXPECT_FALSE(cmdAlreadyOff->isEnabled());  // what was off before stays off
    // Two requests are expected: the WSDL GET and then the POST. Both carry www7.sitehost.test as
    // their host even though they went to the proxy.
    ASSERT_EQ(server.received.size(), 2);
    EXPECT_EQ(server.received[0].url.host(), "www7.sitehost.test");
    EXPECT_EQ(server.received[1].url.host(), "www7.sitehost.test");
    EXPECT_EQ(server.received[1].url.path(), "/services/wwwser001.asmx");

    // A failure hides the picture too.
    server.postAnswers = {SoapTestServer::Answer{500, soap::BuildFault(QStringLiteral("soap:Server"), QStringLiteral("x"))}};
    // A new PleaseWait is used for the failing call. It takes only cmdOK, so the check after the
    // throw covers a single button.
    PleaseWait failingWait(picNetToService, {cmdOK});
    // An HTTP 500 with a SOAP fault makes ServiceCall throw VbError. The picture must still be
    // hidden once the exception has left the call.
    EXPECT_THROW(ServiceCall(QStringLiteral("wwwser001"), QStringLiteral("TestDomain"), {QStringLiteral("一"), QStringLiteral("二")},
                             &failingWait),
                 VbError);
    EXPECT_FALSE(picNetToService->isVisible());
    EXPECT_TRUE(cmdOK->isEnabled());
}

// ReportServiceError sends a failure to load the WSDL to the network-error hook and nothing else.
// A SOAP fault instead becomes an information prompt, using either a default text or the text
// passed in.
TEST_F(ServiceCallTest, ErrorConventionOpensTheNetworkWindowOnlyForWsdlFailures) {
    // Unreachable service: the WSDL cannot load.
    server.getAnswers = {SoapTestServer::Answer{503, "down", "text/plain"}};
    // The 503 on GET means the WSDL never loads, so the call has to throw.
    try {
        ServiceCall(QStringLiteral("wwwser001"), QStringLiteral("TestDomain"), {});
        // Reached only if the call returned normally, which this case must not do.
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        ReportServiceError(e);
    }
    // The WSDL failure opened the network window once and left no prompt.
    EXPECT_EQ(netErrors, 1);
    EXPECT_TRUE(prompts.records().isEmpty());

    // A SOAP fault is an ordinary error.
    serve(QStringLiteral("www7"), QStringLiteral("wwwser001"), {{QStringLiteral("TestDomain"), {}}});
    // The WSDL now loads and the POST answers with a fault. This exercises the second path of
    // ReportServiceError.
    server.postAnswers = {SoapTestServer::Answer{500, soap::BuildFault(QStringLiteral("soap:Server"), QStringLiteral("x"))}};
    try {
        ServiceCall(QStringLiteral("wwwser001"), QStringLiteral("TestDomain"), {});
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        // With no text passed, the default message is shown. The count staying at 1 below shows
        // this path never touches the network hook.
        ReportServiceError(e);
        // A caller's own text replaces the default one unchanged.
        ReportServiceError(e, QStringLiteral("错误[reg0001]:抱歉！遇到意外错误，请您稍后再试..."));
    }
    EXPECT_EQ(netErrors, 1);
    ASSERT_EQ(prompts.records().size(), 2);
    // The default prompt is checked for text, style and title. The second prompt is checked only
    // for its text.
    EXPECT_EQ(prompts.records()[0].text, "错误:抱歉！遇到意外错误，请您稍后再试...");
    EXPECT_EQ(prompts.records()[0].style, vbInformation);
    EXPECT_EQ(prompts.records()[0].title, "提示");
    EXPECT_EQ(prompts.records()[1].text, "错误[reg0001]:抱歉！遇到意外错误，请您稍后再试...");
}

TEST_F(ServiceCallTest, ResultCodes) {
    // kOK_0001Stamp matches the start of a stamped reply, and its payload is the stamp with
    // nothing before it.
    EXPECT_TRUE(ReplyStartsWith(QStringLiteral("OK_0001_20240501"), kOK_0001Stamp));
    // A reply shorter than the code never starts with it.
    EXPECT_FALSE(ReplyStartsWith(QStringLiteral("OK_000"), kOK_0001));
    EXPECT_EQ(ReplyPayload(QStringLiteral("OK_0001_20240501"), kOK_0001Stamp), "20240501");
    EXPECT_EQ(ReplyPayload(QStringLiteral("OK_0001|博客<///T>"), kOK_0001), "博客<///T>");
    // After the braced table code the payload keeps everything, closing markers included.
    EXPECT_EQ(ReplyPayload(QStringLiteral("{OK_0001}a{/F}"), kOK_0001Table), "a{/F}");
    EXPECT_EQ(ReplyPayload(QStringLiteral("OK_0001"), kOK_0001), "");
    // ErrorCode pads the number to four digits: 4 becomes Error_0004 and 20 becomes Error_0020.
    EXPECT_EQ(ErrorCode(4), "Error_0004");
    EXPECT_EQ(ErrorCode(20), "Error_0020");
}

TEST(ReplyCodes, OpeningCodeAndWhatFollowsIt) {
    const auto CS = Qt::CaseSensitive;
    const auto CI = Qt::CaseInsensitive;
    struct Case {
        QString reply;
        QString code;
        Qt::CaseSensitivity cs;
        bool starts;
        QString payload;
    };
    // ReplyPayload cuts by position and does not check the reply against the code. For example, "
    // OK_0001|x" loses its first eight characters and keeps "|x", and "Error_00010" with
    // kError_0001 keeps "0". Case-insensitive matching folds ordinary letters only, so a Kelvin
    // sign does not count as K. Nothing is trimmed.
    const Case cases[] = {
        {QStringLiteral("OK_0001"), kOK_0001, CS, true, QString()},
        {QStringLiteral("OK_0001|博客"), kOK_0001, CS, true, QStringLiteral("博客")},  // separator skipped
        {QStringLiteral("OK_00012"), kOK_0001, CS, true, QString()},                 // any separator
        {QStringLiteral("OK_0001_20240501"), kOK_0001Stamp, CS, true, QStringLiteral("20240501")},
        {QStringLiteral("OK_0001"), kOK_0001Stamp, CS, false, QString()},  // shorter than the code
        {QStringLiteral("OK_000"), kOK_0001, CI, false, QString()},
        {QString(), kOK_0001, CS, false, QString()},
        {QString(), kOK_0001Table, CI, false, QString()},
        {QStringLiteral("ok_0001_20240501"), kOK_0001Stamp, CS, false, QStringLiteral("20240501")},
        {QStringLiteral("ok_0001_20240501"), kOK_0001Stamp, CI, true, QStringLiteral("20240501")},
        {QStringLiteral("{Ok_0001}a</F>"), kOK_0001Table, CI, true, QStringLiteral("a</F>")},
        {QStringLiteral("{Ok_0001}a</F>"), kOK_0001Table, CS, false, QStringLiteral("a</F>")},
        {QStringLiteral("{O\u212A_0001}a"), kOK_0001Table, CI, false, QStringLiteral("a")},  // a Kelvin sign is no K
        {QStringLiteral(" OK_0001|x"), kOK_0001, CI, false, QStringLiteral("|x")},            // no trimming
        {QStringLiteral("Error_0001"), kError_0001, CS, true, QString()},
        {QStringLiteral("Error_00010"), kError_0001, CS, true, QStringLiteral("0")},  // a prefix, not equality
        {QStringLiteral("Error_0001"), kError_0000, CI, false, QString()},
        {QStringLiteral("__Reg__OK____Area__服务器"), kRegOk, CS, true, QStringLiteral("__Area__服务器")},
        {QStringLiteral("__reg__ok__"), kRegOk, CS, false, QString()},
        {QStringLiteral("x__Reg__OK__"), kRegOk, CS, false, QStringLiteral("_")},
    };
    for (const Case& c : cases) {
        // The case rule is added to the trace, because the same reply appears under both rules
        // with different outcomes.
        SCOPED_TRACE(c.reply.toStdString() + " / " + c.code.toStdString() + (c.cs == CI ? " any case" : " exact case"));
        // ReplyPayload takes no case rule. The same expected payload therefore holds whether or
        // not the reply starts with the code.
        EXPECT_EQ(ReplyStartsWith(c.reply, c.code, c.cs), c.starts);
        EXPECT_EQ(ReplyPayload(c.reply, c.code), c.payload);
    }
    // The case rule defaults to exact.
    EXPECT_FALSE(ReplyStartsWith(QStringLiteral("ok_0001"), kOK_0001));
}

// The file holds a zero byte inside it. The upload must send every byte of the file, add one zero
// byte after them, and send the extension .JPG as .jpg.
TEST_F(ServiceCallTest, UploadSendsTheFileWithATrailingZeroByte) {
    serve(QStringLiteral("img7"), QStringLiteral("imgser001"), {{QStringLiteral("UploadFile01"), kUploadParams}});
    // The server returns this text as the result of the upload method, and UploadPictureFile
    // passes it back unchanged.
    server.result = QStringLiteral("OK_0001_20240501120000");
    // The length is given explicitly so the embedded \x00 stays in the array. Built from a plain C
    // string, the array would end at that byte.
    const QByteArray bytes("\xff\xd8\xff\xe0 jpeg \x00 body", 16);
    const QString path = picture(QStringLiteral("照片.JPG"), bytes);
    // UploadFile01 is a changing method, and the door test below refuses it outside a send. The
    // call therefore runs through testsupport::SentAsChange.
    EXPECT_EQ(testsupport::SentAsChange(QStringLiteral("UploadFile01"), [&] {
                  return UploadPictureFile(path, QStringLiteral("我的相册"), QStringLiteral("0"), QStringLiteral("www"),
                                           QStringLiteral("说明"));
              }),
              "OK_0001_20240501120000");
    // posts() holds only the SOAP POST, so exactly one upload went out, addressed to the img host
    // built from prefix www7.
    ASSERT_EQ(server.posts().size(), 1);
    EXPECT_EQ(server.posts()[0].url.host(), "img7.sitehost.test");
    const soap::Request r = soap::ParseRequest(server.posts()[0].body);
    EXPECT_EQ(r.method, "UploadFile01");
    QStringList values;
    for (const auto& a : r.args) values.append(a.second);
    // The order follows kUploadParams: user, login field 5, the prefix from field 6, then Dir,
    // NameMode, FileName, the lowered extension and Memo. FileData is left at index 8.
    EXPECT_EQ(values.mid(0, 8), (QStringList{QStringLiteral("zhang"), QStringLiteral("0123456789abcdef0123456789abcdef"),
                                             QStringLiteral("www7"), QStringLiteral("我的相册"), QStringLiteral("0"),
                                             QStringLiteral("www"), QStringLiteral(".jpg"), QStringLiteral("说明")}));
    bool ok = false;
    // FileData travels as base64. ok shows that the field decoded cleanly before its bytes are
    // compared.
    const QByteArray sent = soap::DecodeBase64(values.value(8), &ok);
    EXPECT_TRUE(ok);
    // The file's 16 bytes plus exactly one trailing zero byte.
    EXPECT_EQ(sent, bytes + QByteArray(1, '\0'));
}

// Bad paths and types are turned away before any request is made. Failures of the call itself come
// back as the text Error_0000 rather than an exception.
TEST_F(ServiceCallTest, UploadRefusalsAndFailures) {
    serve(QStringLiteral("img7"), QStringLiteral("imgser001"), {{QStringLiteral("UploadFile01"), kUploadParams}});
    const QString jpg = picture(QStringLiteral("a.jpg"), "jpeg");
    const QString jpeg = picture(QStringLiteral("b.jpeg"), "jpeg");
    const QString txt = picture(QStringLiteral("c.txt"), "text");
    // A folder with a .jpg name, so the extension check alone cannot stand in for the check that
    // the file exists.
    QDir(root()).mkpath(QStringLiteral("d.jpg"));
    // The publish's form: a picture under its fixed name, said to leave the same when sent again.
    auto upload = [](const QString& path) {
        // Passes Resend::SameResult for UploadFile01. The door accepts that word for this method,
        // so these uploads are not refused.
        return UploadPictureFile(path, QStringLiteral("www网站素材"), QStringLiteral("1"), QStringLiteral("grb3"), QString(), {},
                                 Resend::SameResult);
    };
    EXPECT_EQ(upload(root() + QStringLiteral("/missing.jpg")), "文件不存在，上传失败！");
    EXPECT_EQ(upload(QString()), "文件不存在，上传失败！");
    EXPECT_EQ(upload(root() + QStringLiteral("/d.jpg")), "文件不存在，上传失败！");  // a folder
    EXPECT_EQ(upload(jpeg), "不支持此文件类型上传。");
    EXPECT_EQ(upload(txt), "不支持此文件类型上传。");
    // The path exists once trimmed, but the trailing space makes the extension unsupported. This
    // pins down that the type is read from the untrimmed path.
    EXPECT_EQ(upload(jpg + QStringLiteral(" ")), "不支持此文件类型上传。");  // exists once trimmed, type taken untrimmed
    // None of the refusals above sent anything, not even the WSDL request.
    EXPECT_TRUE(server.received.isEmpty());

    // Failures of the call come back as Error_0000, with no window and no message.
    server.postAnswers = {SoapTestServer::Answer{500, soap::BuildFault(QStringLiteral("soap:Server"), QStringLiteral("x"))}};
    // A SOAP fault becomes Error_0000.
    EXPECT_EQ(upload(jpg), "Error_0000");
    server.getAnswers = {SoapTestServer::Answer{404, "", "text/plain"}};
    // A missing WSDL also becomes Error_0000. Unlike ReportServiceError, it opens no network
    // window and shows no prompt.
    EXPECT_EQ(upload(jpg), "Error_0000");
    EXPECT_EQ(netErrors, 0);
    EXPECT_TRUE(prompts.records().isEmpty());
}

// The change door: a changing method goes out only from inside ChangeCall::send, however its name
// was made and wherever the call was kept. Refused, the call is not sent (nothing reaches the
// service, not even for its WSDL), the caller gets the door's error, and the hook the tests' main
// installs fails the running test naming the method: here that failure is caught and checked.
TEST_F(ServiceCallTest, AChangeSentAroundTheLookUpIsRefusedAtTheDoorHoweverItIsMade) {
    // DelFile and UploadFile02 are changing methods. They are served here so that a call which
    // passes the door has somewhere to go.
    serve(QStringLiteral("img7"), QStringLiteral("imgser001"),
          {{QStringLiteral("DelFile"), {QStringLiteral("UserName"), QStringLiteral("FileName")}},
           {QStringLiteral("UploadFile02"), kUploadParams}});
    // A name made of pieces at run time, and a call kept in a std::function to be made later.
    const QStringList pieces = {QStringLiteral("Del"), QStringLiteral("File")};
    // The method name exists only at run time, so a check on literal names at the call site could
    // not catch it.
    const QString built = pieces.join(QString());
    const auto straight = [&] { return ServiceCall(QStringLiteral("imgser001"), built, {CurrentUserName, QStringLiteral("a.jpg")}); };
    struct Later {
        std::function<QString()> call;
    } kept{[method = QStringLiteral("Upload") + QStringLiteral("File0") + QString::number(2), this] {
        // The builder receives the file's extension and bytes and returns the nine arguments in
        // kUploadParams order.
        return CallImageService(picture(QStringLiteral("b.jpg"), "jpeg"), method, [](const QString& ext, const QByteArray& bytes) {
            return QList<SoapArgument>{CurrentUserName, QString(), QString(), QString(), QString(), QString(), ext, QString(), bytes};
        });
    }};
    // A timer firing in an event loop nested inside a looked-up send is no part of that send.
    const auto nested = [&] {
        // The refusal is caught inside the timer and thrown again after exec returns, so the
        // exception never passes through the Qt event loop.
        std::optional<VbError> refusal;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            try {
                straight();
            } catch (const VbError& e) {
                refusal = e;
            }
            loop.quit();
        });
        loop.exec();
        if (refusal) throw *refusal;
        // Reached only if the timer's call went out. The row expects a refusal instead.
        return QStringLiteral("OK_0001");
    };

    const struct {
        const char* form;
        std::function<QString()> call;
        bool throughLookUp;
        QString method;
        bool sent;
    } rows[] = {
        {"a name built at run time, sent straight", straight, false, QStringLiteral("DelFile"), false},
        {"a stored std::function called later, straight", kept.call, false, QStringLiteral("UploadFile02"), false},
        {"a name built at run time, through ChangeCall::send", straight, true, QStringLiteral("DelFile"), true},
        {"a stored std::function, through ChangeCall::send", kept.call, true, QStringLiteral("UploadFile02"), true},
        {"a timer's call in a loop nested inside ChangeCall::send", nested, true, QStringLiteral("DelFile"), false},
    };
    // Each row either expects the call to be sent, or expects the door's refusal and no traffic at
    // all.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        // Cleared so each row counts only its own requests.
        server.received.clear();
        std::optional<VbError> error;
        QString reply;
        const auto attempt = [&] {
            if (row.throughLookUp) {
                ChangeCall change;
                const ChangeCall::Result r =
                    change.send(row.method, row.call, [](const QDateTime&) { return ChangeSeen::Absent; });
                // send hands back the error and the reply in its Result instead of throwing.
                error = r.error;
                reply = r.reply;
                return;
            }
            try {
                reply = row.call();
            } catch (const VbError& e) {
                error = e;
            }
        };
        if (row.sent) {
            attempt();
            // The streamed message is built only when the check fails, that is, only when error
            // holds a value. Dereferencing it there is therefore never done on an empty optional.
            EXPECT_FALSE(error) << error->description().toStdString();
            EXPECT_EQ(reply, kOK_0001);
            ASSERT_EQ(server.posts().size(), 1);
            EXPECT_EQ(soap::ParseRequest(server.posts()[0].body).method, row.method);
        } else {
            // The refusal hook installed by the tests' main records a non-fatal failure naming the
            // method. This macro expects that failure and absorbs it, so the test itself still
            // passes.
            EXPECT_NONFATAL_FAILURE(attempt(), "refused at the door: " + row.method.toStdString());
            ASSERT_TRUE(error);
            EXPECT_EQ(error->source(), ChangeDoorRefused);
            EXPECT_FALSE(ChangeCall::NoAnswer(*error));
            // The door stops the call before the WSDL request, so the server sees nothing at all.
            EXPECT_TRUE(server.received.isEmpty()) << server.received.size() << " requests reached the service";
        }
    }
    // A picture upload without the publish's word that a resend leaves the same is a change like
    // any other: the upload frame gives the refusal as its failed reply.
    QString reply;
    // Without Resend::SameResult the upload is an ordinary change made outside a send. It is
    // refused, and the upload frame returns kError_0000 as its reply.
    EXPECT_NONFATAL_FAILURE(reply = UploadPictureFile(picture(QStringLiteral("c.jpg"), "jpeg"), QStringLiteral("www网站素材"),
                                                      QStringLiteral("1"), QStringLiteral("grb3"), QString()),
                            "refused at the door: UploadFile01");
    EXPECT_EQ(reply, kError_0000);
    EXPECT_TRUE(server.received.isEmpty());
}

// The door's gaps, each form with what reached the service: a method is one name from the caller to
// the wire (the client sends only the WSDL's own spelling, and the door reads a changing method in
// any letter case as itself), a send looked up for one method lets no other change out and its own
// method once only, and a caller's word that a resend leaves the same is taken only for a method of
// kSameResultMethods.
TEST_F(ServiceCallTest, TheDoorLetsNoChangeThroughACaseVariantASecondChangeOrASaidSameResult) {
    // GetDirInfo is a reading method. It shows that a letter-case variant of a reading method
    // fails at the client rather than at the door.
    serve(QStringLiteral("img7"), QStringLiteral("imgser001"),
          {{QStringLiteral("DelFile"), {QStringLiteral("UserName"), QStringLiteral("FileName")}},
           {QStringLiteral("GetDirInfo"), {QStringLiteral("UserName")}},
           {QStringLiteral("UploadFile02"), kUploadParams}});
    const QString jpg = picture(QStringLiteral("b.jpg"), "jpeg");
    // Both the spelling and the arguments are captured by value, so each row's call stays valid
    // after this scope ends.
    const auto call = [](const QString& spelt, const QList<SoapArgument>& args) {
        return [spelt, args] { return ServiceCall(QStringLiteral("imgser001"), spelt, args); };
    };
    const auto deletion = call(QStringLiteral("DelFile"), {CurrentUserName, QStringLiteral("a.jpg")});
    const auto replacement = [jpg] {
        return CallImageService(jpg, QStringLiteral("UploadFile02"), [](const QString& ext, const QByteArray& bytes) {
            return QList<SoapArgument>{CurrentUserName, QString(), QString(), QString(), QString(), QString(), ext, QString(), bytes};
        });
    };
    enum class Ends { RefusedAtTheDoor, NoSuchMethod };
    const struct {
        const char* form;
        std::function<QString()> call;
        QString lookedUp;  // the method of the ChangeCall::send it runs in; none: straight
        Ends ends;
        QString refused;   // the method the door names
        QStringList posted;
    } rows[] = {
        {"a changing method spelt in another letter case, straight",
         call(QStringLiteral("delfile"), {CurrentUserName, QStringLiteral("a.jpg")}), QString(), Ends::RefusedAtTheDoor,
         QStringLiteral("delfile"), {}},
        {"a changing method in another letter case inside the send of its own spelling",
         call(QStringLiteral("delfile"), {CurrentUserName, QStringLiteral("a.jpg")}), QStringLiteral("DelFile"),
         Ends::RefusedAtTheDoor, QStringLiteral("delfile"), {}},
        {"a reading method in another letter case, which the WSDL does not spell",
         call(QStringLiteral("getdirinfo"), {CurrentUserName}), QString(), Ends::NoSuchMethod, QString(), {}},
        {"a second change inside the send of another",
         [&] {
             // The deletion is the send's own method and goes out. The replacement that follows is
             // the second change and is refused.
             deletion();
             return replacement();
         },
         QStringLiteral("DelFile"), Ends::RefusedAtTheDoor, QStringLiteral("UploadFile02"), {QStringLiteral("DelFile")}},
        {"the same change sent twice inside one send",
         [&] {
             // The first deletion goes out. The identical second one is refused, so only one
             // DelFile is posted.
             deletion();
             return deletion();
         },
         QStringLiteral("DelFile"), Ends::RefusedAtTheDoor, QStringLiteral("DelFile"), {QStringLiteral("DelFile")}},
        // Its own send would have put its mark over the deletion's and let the edit out.
        {"a change sent through its own ChangeCall inside the send of another",
         [&] {
             // A ChangeCall started inside another send is refused whole. The outer deletion still
             // goes out afterwards.
             ChangeCall edit;
             const ChangeCall::Result inner =
                 edit.send(QStringLiteral("EditPicMemo"), call(QStringLiteral("EditPicMemo"), {CurrentUserName, QStringLiteral("a.jpg")}),
                           [](const QDateTime&) { return ChangeSeen::Absent; });
             const QString reply = deletion();
             // The inner error is thrown again so that the outer send reports the door's refusal
             // instead of the deletion's success.
             if (inner.error) throw *inner.error;
             return reply;
         },
         QStringLiteral("DelFile"), Ends::RefusedAtTheDoor, QStringLiteral("EditPicMemo"), {QStringLiteral("DelFile")}},
        {"a deletion said to leave the same when sent again",
         [jpg] {
             // DelFile is not in kSameResultMethods, so the word that a resend leaves the same is
             // refused and nothing is posted.
             return CallImageService(jpg, QStringLiteral("DelFile"),
                                     [](const QString&, const QByteArray&) {
                                         return QList<SoapArgument>{CurrentUserName, QStringLiteral("a.jpg")};
                                     },
                                     {}, Resend::SameResult);
         },
         QString(), Ends::RefusedAtTheDoor, QStringLiteral("DelFile"), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        server.received.clear();
        std::optional<VbError> error;
        const auto attempt = [&] {
            // An empty lookedUp runs the call straight, outside any ChangeCall.
            if (!row.lookedUp.isEmpty()) {
                ChangeCall change;
                error = change.send(row.lookedUp, row.call, [](const QDateTime&) { return ChangeSeen::Absent; }).error;
                return;
            }
            try {
                row.call();
            } catch (const VbError& e) {
                error = e;
            }
        };
        if (row.ends == Ends::RefusedAtTheDoor) {
            EXPECT_NONFATAL_FAILURE(attempt(), "refused at the door: " + row.refused.toStdString());
            // An absent error is turned into text so that a failure message shows which of the two
            // cases happened.
            EXPECT_EQ(error ? error->source().toStdString() : "no error", ChangeDoorRefused.toStdString());
        } else {
            attempt();
            // A reading method spelt otherwise is not found in the WSDL, so the client's
            // kNoSuchMethod is the number expected.
            EXPECT_EQ(error ? error->number() : 0, SoapClient::kNoSuchMethod);
        }
        QStringList posted;
        // The methods actually posted, in order, are compared with the row's list of changes that
        // got through.
        for (const auto& post : server.posts()) posted.append(soap::ParseRequest(post.body).method);
        EXPECT_EQ(posted.join(QStringLiteral(", ")).toStdString(), row.posted.join(QStringLiteral(", ")).toStdString())
            << "the changes that reached the service";
    }
}

// Each refusal says what was wrong and where the call came from (its function, file and line, and
// the send it ran in with that send's place), to the tests' main and on the program's own stderr
// line, which a run shows without --verbose: a refusal at a place no test drives reaches the member
// as a service error like any other, and that line is how anybody hears of it.
TEST_F(ServiceCallTest, EachRefusalSaysWhatWasWrongAndWhereTheCallCameFromOnTheProgramsOwnLine) {
    serve(QStringLiteral("img7"), QStringLiteral("imgser001"),
          {{QStringLiteral("DelFile"), {QStringLiteral("UserName"), QStringLiteral("FileName")}}});
    const QString jpg = picture(QStringLiteral("b.jpg"), "jpeg");
    const QString endpoint = QStringLiteral("imgser001");
    const QList<SoapArgument> args = {CurrentUserName, QStringLiteral("a.jpg")};
    // Set on the same line as the call it stands for. The refusal's from must end with that line,
    // so the assignment and the call must never be split across lines.
    int callLine = 0;  // the line of the last call that reached the door
    const auto deletion = [&](const QString& spelt) {
        // callLine is written immediately before ServiceCall on this one line. The door's record
        // of where the call came from must match it, as checked further on.
        return [&, spelt] { callLine = __LINE__; return ServiceCall(endpoint, spelt, args); };
    };
    const auto saidSame = [&] {
        const auto arguments = [&](const QString&, const QByteArray&) { return args; };
        // Same rule: __LINE__ and the CallImageService call share one line.
        callLine = __LINE__; return CallImageService(jpg, QStringLiteral("DelFile"), arguments, {}, Resend::SameResult);
    };
    // The refusal is swallowed inside the timer. What is checked is the refusal the recording hook
    // receives, not an exception.
    const auto nested = [&] {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            try {
                deletion(QStringLiteral("DelFile"))();
            } catch (const VbError&) {
            }
            loop.quit();
        });
        loop.exec();
        return kOK_0001;
    };
    // The first deletion passes and the second is refused, so callLine ends on the refused call.
    const auto twice = [&] {
        deletion(QStringLiteral("DelFile"))();
        return deletion(QStringLiteral("DelFile"))();
    };
    const struct {
        const char* form;
        std::function<QString()> call;
        QString lookedUp;  // the method of the ChangeCall::send it runs in; none: straight
        QString why;       // what the refusal says was wrong; %1 stands for the send's place
    } rows[] = {
        {"straight", deletion(QStringLiteral("DelFile")), QString(), QStringLiteral("a changing call outside ChangeCall::send")},
        {"inside the send of another change", deletion(QStringLiteral("DelFile")), QStringLiteral("UploadFile02"),
         QStringLiteral("a changing call inside the ChangeCall::send of UploadFile02 (sent from %1), which sends UploadFile02 only")},
        {"the second call of the send's own method", twice, QStringLiteral("DelFile"),
         QStringLiteral("a second call of DelFile inside one send, the ChangeCall::send of DelFile (sent from %1): a send makes one "
                        "call")},
        {"from a timer in an event loop nested inside the send", nested, QStringLiteral("DelFile"),
         QStringLiteral("a changing call from an event loop nested inside the ChangeCall::send of DelFile (sent from %1): a timer's "
                        "or a prompt's call is no part of that send")},
        {"a send inside the send of another change",
         [&] {
             ChangeCall edit;
             // The inner send and callLine share this line, because the refusal names the place
             // where that send was made.
             callLine = __LINE__; edit.send(QStringLiteral("EditPicMemo"), deletion(QStringLiteral("EditPicMemo")), [](const QDateTime&) { return ChangeSeen::Absent; });
             return kOK_0001;
         },
         QStringLiteral("DelFile"),
         QStringLiteral("a ChangeCall::send inside the ChangeCall::send of DelFile (sent from %1): one send runs at a time")},
        {"the send's method in another letter case", deletion(QStringLiteral("delfile")), QStringLiteral("DelFile"),
         QStringLiteral("a changing call spelt otherwise than the ChangeCall::send of DelFile (sent from %1): a method goes out in "
                        "one spelling")},
        {"said to leave the same when sent again", saidSame, QString(),
         QStringLiteral("Resend::SameResult said for a method that kSameResultMethods (UploadFile01) does not hold, and a "
                        "changing call outside ChangeCall::send")},
    };
    // Static because the handler below must have no captures to convert to QtMessageHandler. It
    // can reach the list only as a static.
    static QStringList lines;  // the program's own lines written while a row ran
    // The previous handler is kept so it can be put back after the rows have run.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Only the lines ProgramMessageShown accepts are collected, so each row's output can be
        // compared with one exact line.
        if (ProgramMessageShown(type, text, false)) lines.append(text);
    });
    // The main's hook, which fails the running test, is swapped for a recorder. That is why this
    // test needs no EXPECT_NONFATAL_FAILURE.
    const auto heard = changedoor::refused;
    std::optional<changedoor::Refusal> refusal;
    changedoor::refused = [&](const changedoor::Refusal& r) { refusal = r; };
    const QString here = QStringLiteral(" at tests/foundation/servicecall_test.cpp:");
    // Taken inside TestBody and passed to the looked-up sends. Each message's %1 then resolves to
    // this function and this line.
    const std::source_location sendAt = std::source_location::current();
    EXPECT_TRUE(changedoor::Place(sendAt).endsWith(here + QString::number(sendAt.line()))) << changedoor::Place(sendAt).toStdString();
    EXPECT_TRUE(changedoor::Place(sendAt).contains(QLatin1String("::TestBody()"))) << changedoor::Place(sendAt).toStdString();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        lines.clear();
        refusal.reset();
        // Straight rows throw the door's VbError, which is dropped here. The recorder has already
        // seen the refusal.
        if (row.lookedUp.isEmpty()) {
            try {
                row.call();
            } catch (const VbError&) {
            }
        } else {
            ChangeCall change;
            // The fourth argument gives the send its place, which the refusal text quotes in place
            // of %1.
            change.send(row.lookedUp, row.call, [](const QDateTime&) { return ChangeSeen::Absent; }, sendAt);
        }
        ASSERT_TRUE(refusal) << "no refusal";
        EXPECT_EQ(refusal->why.toStdString(), QString(row.why).arg(changedoor::Place(sendAt)).toStdString());
        // from pins down the call site itself: this file and the line written next to the call.
        EXPECT_TRUE(refusal->from.endsWith(here + QString::number(callLine))) << refusal->from.toStdString();
        EXPECT_TRUE(refusal->from.contains(QLatin1String("TestBody()::<lambda"))) << refusal->from.toStdString();
        // The joined lines must equal a single line: the program's prefix followed by the
        // refusal's text.
        EXPECT_EQ(lines.join(u'\n').toStdString(), ("tavolin: " + refusal->text()).toStdString());
        EXPECT_TRUE(refusal->text().startsWith(QStringLiteral("the change door refused %1 from %2: ").arg(refusal->method, refusal->from)));
    }
    // The door hook and the message handler are restored, so later tests again fail on a refusal
    // and log as before.
    changedoor::refused = heard;
    qInstallMessageHandler(previous);
}
