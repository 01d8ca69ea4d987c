// The SOAP client against a real HTTP server: what goes on the wire, what comes back, every way a
// request can fail, and the member's input while a call waits.
#include <gtest/gtest.h>

#include "platform/serviceconfig.h"
#include "platform/soapclient.h"
#include "support/eventually.h"
#include "support/outsideparty.h"
#include "support/soaptestserver.h"
#include "support/waitsaid.h"

#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using testsupport::SoapTestServer;
using namespace std::chrono_literals;

namespace {

// Fixture for the client tests. Each test gets its own SoapTestServer. The service configuration
// is swapped for one without a proxy during the test and put back afterwards.
class SoapClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This program also starts the emulator, whose configuration names it as the proxy; the
        // client here talks to the test server directly.
        saved = serviceconfig::current();
        // The copy keeps every other setting of the saved configuration. Only the proxy is
        // cleared, so requests go straight to the address the WSDL names.
        ServiceConfig direct = saved;
        direct.proxy.clear();
        serviceconfig::set(direct, false);
        // The served WSDL points its address at the test server itself and declares two operations
        // with their parameter order. GetDirInfo takes only UserName, which is why later calls
        // pass one argument and a call with none is refused.
        server.wsdl = SoapTestServer::makeWsdl(
            server.base() + QStringLiteral("/services/imgser001.asmx"),
            {{QStringLiteral("UploadFile01"), {QStringLiteral("UserName"), QStringLiteral("Ext"), QStringLiteral("FileData")}},
             {QStringLiteral("GetDirInfo"), {QStringLiteral("UserName")}}},
            QStringLiteral("imgser001"));
    }
    // Restores the configuration captured in SetUp, so a failed test does not leave the proxy
    // cleared for the next one.
    void TearDown() override { serviceconfig::set(saved, false); }
    QString wsdlUrl() const { return server.base() + QStringLiteral("/services/imgser001.asmx?WSDL"); }

    // The description of the error a call of f throws; fails the test when none is thrown.
    template <class F>
    static QString errorOf(F&& f) {
        // Only VbError is caught; any other exception leaves the helper and fails the test through
        // gtest. A thrown VbError must also carry a non-zero number. When nothing is thrown, the
        // helper records a failure and returns an empty string.
        try {
            f();
        } catch (const VbError& e) {
            EXPECT_NE(e.number(), 0);
            return e.description();
        }
        ADD_FAILURE() << "no error";
        return QString();
    }

    // Yields a port with no listener. The system assigns a free port to a listener on port 0, and
    // closing it straight away leaves connections to that port refused.
    static quint16 closedPort() {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        const quint16 p = s.serverPort();
        s.close();
        return p;
    }

    SoapTestServer server;
    ServiceConfig saved;
};

}  // namespace

TEST_F(SoapClientTest, PostsADocumentLiteralEnvelopeAndReturnsTheChineseResult) {
    server.result = QStringLiteral("OK_0001_{/F}相册一{//R}");
    SoapClient client(OutsideParty::key());
    client.MSSoapInit(wsdlUrl());
    // The payload holds a zero byte inside it and one appended at the end. This shows the bytes
    // travel as base64 rather than as text that a zero could cut short.
    const QByteArray file = QByteArray("\xff\xd8\x00图片", 7) + '\0';
    EXPECT_EQ(client.call(QStringLiteral("UploadFile01"), {QStringLiteral("张三"), QStringLiteral(".jpg"), file}),
              server.result);

    // Exactly two requests reach the server: MSSoapInit's GET of the WSDL and the call's POST. A
    // call does not fetch the description again.
    ASSERT_EQ(server.received.size(), 2);
    EXPECT_EQ(server.received[0].verb, "GET");
    EXPECT_EQ(server.received[0].url.path(), "/services/imgser001.asmx");
    const SoapTestServer::Received& post = server.received[1];
    EXPECT_EQ(post.verb, "POST");
    EXPECT_EQ(post.url.path(), "/services/imgser001.asmx");
    EXPECT_EQ(post.header("Content-Type"), "text/xml; charset=utf-8");
    // The SOAPAction header is the namespace followed by the method name, in quotes.
    EXPECT_EQ(post.header("SOAPAction"), "\"http://tempuri.org/UploadFile01\"");
    EXPECT_TRUE(post.body.contains("xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""));
    // Arguments appear as child elements in the WSDL's parameter order. The user name is UTF-8
    // encoded and the bytes are base64 encoded.
    EXPECT_TRUE(post.body.contains("<UploadFile01 xmlns=\"http://tempuri.org/\">"
                                   "<UserName>" + QStringLiteral("张三").toUtf8() + "</UserName>"
                                   "<Ext>.jpg</Ext>"
                                   "<FileData>" + file.toBase64() + "</FileData></UploadFile01>"))
        << post.body.constData();
    // Reading the body back with the envelope parser checks that the bytes arrive whole, including
    // the trailing zero.
    const soap::Request parsed = soap::ParseRequest(post.body);
    EXPECT_EQ(soap::DecodeBase64(parsed.arg(QStringLiteral("FileData"))), file);
    EXPECT_EQ(soap::DecodeBase64(parsed.arg(QStringLiteral("FileData"))).back(), '\0');
}

TEST_F(SoapClientTest, WsdlLoadFailuresAreWsdlReaderErrors) {
    // Renaming soap:address leaves a WSDL with no SOAP port, which must fail like an unreadable
    // one.
    QByteArray noAddress = soap::BuildWsdl(server.wsdl).replace("soap:address", "soap:elsewhere");
    // Each Answer gives a status, a body, a content type and, optionally, two further fields.
    // DropHalfway cuts the connection partway through an otherwise valid WSDL.
    const QList<QPair<const char*, SoapTestServer::Answer>> cases = {
        {"http error", {404, "gone", "text/plain"}},
        {"not xml", {200, "<html><body>维护中", "text/html"}},
        {"not a wsdl", {200, "<?xml version=\"1.0\"?><root/>"}},
        {"no address", {200, noAddress}},
        {"dropped", {200, soap::BuildWsdl(server.wsdl), "text/xml", 0, SoapTestServer::Answer::DropHalfway}},
    };
    // A fresh client per case, so one failure cannot leave state for the next. getAnswers holds
    // the answer to the next GET.
    for (const auto& [name, answer] : cases) {
        server.getAnswers = {answer};
        SoapClient client(OutsideParty::key());
        const QString d = errorOf([&] { client.MSSoapInit(wsdlUrl()); });
        EXPECT_TRUE(d.contains(QLatin1String("WSDLReader"))) << name << ": " << d.toStdString();
        // A failed load must leave the client uninitialised, so a later call cannot use a
        // half-read description.
        EXPECT_FALSE(client.initialised()) << name;
    }
    SoapClient client(OutsideParty::key());
    // Failures outside HTTP carry the same WSDLReader mark: a refused connection and a string that
    // is no URL.
    EXPECT_TRUE(errorOf([&] { client.MSSoapInit(QStringLiteral("http://127.0.0.1:%1/x?WSDL").arg(closedPort())); })
                    .contains(QLatin1String("WSDLReader")));
    EXPECT_TRUE(errorOf([&] { client.MSSoapInit(QStringLiteral("not a url")); }).contains(QLatin1String("WSDLReader")));
}

TEST_F(SoapClientTest, WsdlTimeoutIsAWsdlReaderErrorAndCallTimeoutIsNot) {
    SoapClient client(OutsideParty::key());
    // Short only where the time-out is the point: a busy machine may be slow to answer the others.
    const std::chrono::milliseconds usual = client.timeout();
    client.setTimeout(300ms);
    // Never makes the server leave the GET unanswered, so only the 300 ms time-out ends
    // MSSoapInit.
    server.getAnswers = {SoapTestServer::Answer{200, {}, "text/xml", 0, SoapTestServer::Answer::Never}};
    EXPECT_TRUE(errorOf([&] { client.MSSoapInit(wsdlUrl()); }).contains(QLatin1String("WSDLReader")));

    // The WSDL load must succeed here, so it runs under the default time-out before the short one
    // is set for the call.
    client.setTimeout(usual);
    client.MSSoapInit(wsdlUrl());
    client.setTimeout(300ms);
    server.postAnswers = {SoapTestServer::Answer{200, {}, "text/xml", 0, SoapTestServer::Answer::Never}};
    const QString d = errorOf([&] { client.call(QStringLiteral("GetDirInfo"), {QStringLiteral("a")}); });
    EXPECT_FALSE(d.contains(QLatin1String("WSDLReader"))) << d.toStdString();
    // A call's time-out is reported in the call's own wording (超时, time-out) rather than as a WSDL
    // reader error.
    EXPECT_TRUE(d.contains(QStringLiteral("超时"))) << d.toStdString();
    // The client stays usable after a time-out.
    client.setTimeout(usual);
    // The one queued POST answer was used by the call that timed out, so this call gets the
    // server's default reply.
    EXPECT_EQ(client.call(QStringLiteral("GetDirInfo"), {QStringLiteral("a")}), "OK_0001");
}

TEST_F(SoapClientTest, CallFailuresAreOrdinaryErrors) {
    using A = SoapTestServer::Answer;
    const QByteArray fault = soap::BuildFault(QStringLiteral("soap:Server"), QStringLiteral("数据库不可用"));
    // A 4000-character result makes the good envelope long enough that dropping it halfway leaves
    // much of it unsent.
    const QByteArray good = soap::BuildResponse(QStringLiteral("http://tempuri.org/"), QStringLiteral("GetDirInfo"),
                                                QString(4000, QLatin1Char('x')));
    struct Case {
        const char* name;
        A answer;
        QString expected;  // part of the description
    };
    // A fault's text reaches the description whether it comes with status 500 or 200; without a
    // fault, the status is named. The dropped case expects an empty string, which every
    // description contains, so it only checks that the error is not a WSDL one.
    const QList<Case> cases = {
        {"500 with fault", {500, fault}, QStringLiteral("数据库不可用")},
        {"200 with fault", {200, fault}, QStringLiteral("数据库不可用")},
        {"500 without fault", {500, "<html>Server Error</html>", "text/html"}, QStringLiteral("HTTP 500")},
        {"404", {404, "", "text/plain"}, QStringLiteral("HTTP 404")},
        {"not soap", {200, "<html>hello</html>", "text/html"}, QStringLiteral("SOAP")},
        {"empty", {200, ""}, QStringLiteral("XML")},
        {"dropped halfway", {200, good, "text/xml", 0, A::DropHalfway}, QString()},
    };
    SoapClient client(OutsideParty::key());
    client.MSSoapInit(wsdlUrl());
    for (const Case& c : cases) {
        // One answer is queued per case. The same initialised client is reused, so each failure
        // must leave it able to make the next call.
        server.postAnswers = {c.answer};
        const QString d = errorOf([&] { client.call(QStringLiteral("GetDirInfo"), {QStringLiteral("a")}); });
        EXPECT_FALSE(d.contains(QLatin1String("WSDLReader"))) << c.name;
        EXPECT_TRUE(d.contains(c.expected)) << c.name << ": " << d.toStdString();
    }
    // Unknown method and wrong argument count are refused before anything is sent.
    const qsizetype before = server.received.size();
    EXPECT_TRUE(errorOf([&] { client.call(QStringLiteral("Nope"), {}); }).contains(QLatin1String("Nope")));
    // The known method called with no arguments where the WSDL declares one.
    errorOf([&] { client.call(QStringLiteral("GetDirInfo"), {}); });
    EXPECT_EQ(server.received.size(), before);

    // The service address refuses connections although its WSDL loaded.
    server.wsdl.address = QStringLiteral("http://127.0.0.1:%1/soap").arg(closedPort());
    SoapClient other(OutsideParty::key());
    other.MSSoapInit(wsdlUrl());
    EXPECT_FALSE(errorOf([&] { other.call(QStringLiteral("GetDirInfo"), {QStringLiteral("a")}); })
                     .contains(QLatin1String("WSDLReader")));
}

// A caller that changes something must tell a call that went out and got no answer (the service
// may have done it) from a refusal or a call that never went out; the descriptions stay as they were.
TEST_F(SoapClientTest, NoAnswerIsToldFromARefusal) {
    using A = SoapTestServer::Answer;
    const QByteArray fault = soap::BuildFault(QStringLiteral("soap:Server"), QStringLiteral("拒绝"));
    const QByteArray good = soap::BuildResponse(QStringLiteral("http://tempuri.org/"), QStringLiteral("GetDirInfo"),
                                                QString(4000, QLatin1Char('x')));
    struct Case {
        const char* name;
        A answer;
        // The request went out and no complete answer came back.
        bool noAnswer;
        // The wait was ended by the time-out.
        bool timedOut;
    };
    // Only the never-answered case is a time-out. A drop partway through the answer is still no
    // answer, but not a time-out. A fault, a 503 and a non-SOAP body are answers that refuse.
    const QList<Case> cases = {
        {"never answered", {200, {}, "text/xml", 0, A::Never}, true, true},
        {"dropped halfway through the answer", {200, good, "text/xml", 0, A::DropHalfway}, true, false},
        {"SOAP fault", {500, fault}, false, false},
        {"HTTP 503", {503, "", "text/plain"}, false, false},
        {"not SOAP", {200, "<html>hello</html>", "text/html"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoapClient client(OutsideParty::key());
        client.MSSoapInit(wsdlUrl());
        // Short only where the time-out is the point: a busy machine may be slow to answer.
        if (c.timedOut) client.setTimeout(300ms);
        server.postAnswers = {c.answer};
        try {
            client.call(QStringLiteral("GetDirInfo"), {QStringLiteral("a")});
            ADD_FAILURE() << "no error";
        } catch (const VbError& e) {
            // Both kinds are read off the thrown error alone, so a caller needs nothing but the
            // exception to decide.
            EXPECT_EQ(SoapClient::NoAnswer(e), c.noAnswer);
            EXPECT_EQ(SoapClient::Unanswered(e), c.timedOut);
            // Every kind keeps the same leading wording, so callers that show the description see
            // no change.
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("调用服务方法GetDirInfo失败："))) << e.what();
        }
    }
    // A connection refused: nothing went out.
    server.wsdl.address = QStringLiteral("http://127.0.0.1:%1/soap").arg(closedPort());
    SoapClient other(OutsideParty::key());
    other.MSSoapInit(wsdlUrl());
    try {
        other.call(QStringLiteral("GetDirInfo"), {QStringLiteral("a")});
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        // The connection is refused before the request is sent, so the service cannot have acted
        // on it.
        EXPECT_FALSE(SoapClient::NoAnswer(e));
    }
}

TEST_F(SoapClientTest, HugeRepliesAreRefused) {
    SoapClient client(OutsideParty::key());
    // The cap is lowered to 64 KiB, so a reply of a few hundred kilobytes is enough to exceed it.
    client.setMaxReplyBytes(64 * 1024);
    client.MSSoapInit(wsdlUrl());
    const QByteArray huge = soap::BuildResponse(QStringLiteral("http://tempuri.org/"), QStringLiteral("GetDirInfo"),
                                                QString(200 * 1024, QLatin1Char('x')));
    // 200 KiB of result text makes the reply about three times the cap.
    server.postAnswers = {SoapTestServer::Answer{200, huge}};
    EXPECT_TRUE(errorOf([&] { client.call(QStringLiteral("GetDirInfo"), {QStringLiteral("a")}); })
                    .contains(QStringLiteral("过大")));
    // Just under the cap is fine.
    server.result = QString(60 * 1024, QLatin1Char('y'));
    EXPECT_EQ(client.call(QStringLiteral("GetDirInfo"), {QStringLiteral("a")}).size(), 60 * 1024);
}

TEST_F(SoapClientTest, InputDuringACallIsDiscardedAndASecondCallRefused) {
    QPushButton button(QStringLiteral("按钮"));
    button.show();
    // The button must be on screen so the synthesized click and key press reach it as real input
    // would.
    ASSERT_TRUE(testsupport::WindowShown(&button));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });

    SoapClient client(OutsideParty::key());
    client.MSSoapInit(wsdlUrl());
    // The answer is held back (the 400) so that the 50 ms timer fires while the call is still
    // waiting.
    server.postAnswers = {SoapTestServer::Answer{200, soap::BuildResponse(QStringLiteral("http://tempuri.org/"),
                                                                          QStringLiteral("GetDirInfo"), QStringLiteral("完成")),
                                                 "text/xml; charset=utf-8", 400}};
    bool timerRan = false;
    QString secondCall;
    // Runs inside the call's wait. It clicks, presses space and tries to load a WSDL from a second
    // client, all of which the call must hold off.
    QTimer::singleShot(50, [&] {
        timerRan = true;
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
        SoapClient second(OutsideParty::key());
        // The second load is refused while the first call is in progress. Its error is not a WSDL
        // reader error, so the refusal comes before any fetch.
        secondCall = errorOf([&] { second.MSSoapInit(wsdlUrl()); });
    });
    EXPECT_EQ(client.call(QStringLiteral("GetDirInfo"), {QStringLiteral("a")}), QStringLiteral("完成"));
    EXPECT_TRUE(timerRan);  // timers still run while a call waits
    EXPECT_FALSE(secondCall.isEmpty());
    EXPECT_FALSE(secondCall.contains(QLatin1String("WSDLReader")));
    // Neither the click nor the space press made during the call reached the button.
    EXPECT_EQ(clicks, 0);
    // A click queued behind anything held back from the call: it counts alone, so the clicks made
    // during the call were discarded, not replayed afterwards; and input works again.
    QTimer::singleShot(0, &button, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
    // Waits for the queued click to be processed; exactly one click may count.
    ASSERT_EVENTUALLY(clicks > 0);
    EXPECT_EQ(clicks, 1);
}

// The answer as a server may frame it (sized, in chunks, up to the close, after an interim 100),
// read whole; one cut short is a failed connection. The request arrives whole, sized.
TEST_F(SoapClientTest, ReadsEveryFramingOfTheAnswerAndSendsTheRequestWhole) {
    const QByteArray envelope = soap::BuildResponse(QStringLiteral("http://tempuri.org/"), QStringLiteral("GetDirInfo"),
                                                    QStringLiteral("完成") + QString(3000, QLatin1Char('z')));
    // The header block shared by the cases, without the closing blank line, so each case adds its
    // own framing headers.
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\n";
    const QByteArray sized = head + "Content-Length: " + QByteArray::number(envelope.size()) + "\r\n\r\n" + envelope;
    QByteArray chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
    // Chunks of up to 1000 bytes, sized in hexadecimal, with a chunk extension the client must
    // skip. A 1000-byte piece starts with "3e8;ext=1"; the last piece carries what remains.
    for (qsizetype at = 0; at < envelope.size(); at += 1000) {
        const QByteArray piece = envelope.mid(at, 1000);
        chunked += QByteArray::number(piece.size(), 16) + ";ext=1\r\n" + piece + "\r\n";
    }
    // The zero-size chunk and the empty trailer end the body.
    chunked += "0\r\n\r\n";
    struct Case {
        const char* name;
        QByteArray answer;
        bool close;  // the server closes after the answer
        bool whole;  // the client reads the result
    };
    // "cut short" announces 100 bytes more than it sends and then closes, so the client must
    // report a failed connection instead of returning the partial envelope. "no HTTP" is a reply
    // with no status line.
    const QList<Case> cases = {
        {"sized", sized, false, true},
        {"chunked", chunked, false, true},
        {"to the close", head + "\r\n" + envelope, true, true},
        {"after 100 Continue", "HTTP/1.1 100 Continue\r\n\r\n" + sized, false, true},
        {"cut short", head + "Content-Length: " + QByteArray::number(envelope.size() + 100) + "\r\n\r\n" + envelope,
         true, false},
        {"no HTTP", "hello\r\n\r\n", true, false},
    };
    // A bare TCP server stands in for the service, so the test controls every byte of the answer.
    QTcpServer raw;
    ASSERT_TRUE(raw.listen(QHostAddress::LocalHost, 0));
    QByteArray request;
    qsizetype current = 0;
    // request is cleared on each new connection and collects everything read from it.
    QObject::connect(&raw, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = raw.nextPendingConnection();
        request.clear();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
            request += socket->readAll();
            const qsizetype end = request.indexOf("\r\n\r\n");
            const qsizetype length = request.indexOf("Content-Length: ");
            // Waits until both the header block and a Content-Length header have arrived.
            if (end < 0 || length < 0) return;
            // The value is read from after the 16 characters of "Content-Length: " up to the next
            // line end.
            const qint64 size = request.mid(length + 16, request.indexOf("\r\n", length) - length - 16).toLongLong();
            // The answer goes out only once the whole body has arrived, so a request sent in
            // pieces still gets a single reply.
            if (request.size() - end - 4 < size) return;
            // current is the index of the test loop below, so each call gets its own case's
            // answer.
            const Case& c = cases[current];
            // In pieces, as a network delivers it.
            for (qsizetype at = 0; at < c.answer.size(); at += 700) {
                socket->write(c.answer.mid(at, 700));
                socket->flush();
            }
            // Closing ends the body in the to-the-close case and ends the cut-short and no-HTTP
            // cases.
            if (c.close) socket->disconnectFromHost();
        });
    });
    // The loaded WSDL sends calls to the bare server, while the test server still serves the WSDL
    // itself.
    server.wsdl.address = QStringLiteral("http://127.0.0.1:%1/soap").arg(raw.serverPort());
    SoapClient client(OutsideParty::key());
    client.MSSoapInit(wsdlUrl());
    for (current = 0; current < cases.size(); ++current) {
        const Case& c = cases[current];
        if (c.whole) {
            EXPECT_EQ(client.call(QStringLiteral("GetDirInfo"), {QStringLiteral("a")}),
                      QStringLiteral("完成") + QString(3000, QLatin1Char('z')))
                << c.name;
        } else {
            // Both failing framings must be reported as a failed connection (连接失败).
            EXPECT_TRUE(errorOf([&] { client.call(QStringLiteral("GetDirInfo"), {QStringLiteral("a")}); })
                            .contains(QStringLiteral("连接失败")))
                << c.name;
        }
        // Whatever the answer, the request must have arrived whole: a POST to /soap with a body
        // that parses back to the sent argument.
        const qsizetype end = request.indexOf("\r\n\r\n");
        ASSERT_GT(end, 0) << c.name;
        EXPECT_TRUE(request.startsWith("POST /soap HTTP/1.1\r\n")) << c.name;
        const soap::Request parsed = soap::ParseRequest(request.mid(end + 4));
        EXPECT_EQ(parsed.arg(QStringLiteral("UserName")), QStringLiteral("a")) << c.name;
    }
}
