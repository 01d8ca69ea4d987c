// The emulator over HTTP, driven by the program's own SOAP client and by raw sockets where the
// wire itself matters (proxy-form requests, the body cap, HEAD, dropped clients).
#include "emulator/catalog.h"
#include "emulator/httpfront.h"
#include "foundation/md5.h"
#include "foundation/tabletext.h"
#include "login/logintoken.h"
#include "login/registercheck.h"
#include "platform/ansi.h"
#include "platform/soapclient.h"
#include "site/publishcheck.h"
#include "support/brokenpictures.h"
#include "support/emulatorfixture.h"
#include "support/outsideparty.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using testsupport::EmulatorTest;

namespace {

// Sends bytes on a fresh connection and collects what comes back until the server closes the
// connection, stop() says enough, or the time runs out. The in-process server needs the event
// loop, so nothing here blocks.
QByteArray Exchange(quint16 port, const QByteArray& request, const std::function<bool(const QByteArray&)>& stop,
                    int timeoutMs = 5000) {
    // The socket, the loop and the received bytes all live on this stack frame. Returning closes
    // the connection.
    QTcpSocket socket;
    QByteArray received;
    QEventLoop loop;
    // The request is written only once the connection is up.
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        received += socket.readAll();
        // The stop predicate sees everything received so far. It is checked only when bytes
        // arrive; a null predicate waits for the close or the timeout.
        if (stop && stop(received)) loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    // The timeout ends the wait even when the server neither answers nor closes. What arrived by
    // then is returned.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    loop.exec();
    return received;
}

// The bytes of one whole response: its head and Content-Length bytes of body.
bool WholeResponse(const QByteArray& r) {
    // A response is not whole until its head has ended with a blank line.
    const qsizetype end = r.indexOf("\r\n\r\n");
    if (end < 0) return false;
    const QByteArray head = r.left(end).toLower();
    const qsizetype at = head.indexOf("content-length:");
    // With no Content-Length, a finished head counts as the whole response. HEAD answers and
    // interim responses are like this.
    if (at < 0) return true;
    const qsizetype eol = head.indexOf("\r\n", at);
    // The 15 skipped characters are "content-length:". For example, a head holding
    // "content-length: 5" needs 5 bytes after the blank line.
    const qint64 length = head.mid(at + 15, eol < 0 ? -1 : eol - at - 15).trimmed().toLongLong();
    // Counting from the end of the head, bytes beyond the declared length are allowed. A pipelined
    // next response may already have arrived.
    return r.size() - (end + 4) >= length;
}

// Spin runs this thread's event loop for the given time, so the in-process server can handle its
// timers and sockets meanwhile.
void Spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

class EmulatorServerTest : public EmulatorTest {
protected:
    // The client is built the same way as the application's, but on the fixture emulator's WSDL
    // address for the host and endpoint.
    QString call(const QString& host, const QString& endpoint, const QString& method, const QList<SoapArgument>& args) {
        SoapClient client(OutsideParty::key());
        client.MSSoapInit(emulator().wsdlUrl(host, endpoint));
        return client.call(method, args);
    }
    // The login passes the password through LoginToken, then an address, "mc" and "2.0". That
    // makes the five arguments the WSDL test expects.
    QString login(const QString& host, const QString& name, const QString& password) {
        return call(host, QStringLiteral("webser001"), QStringLiteral("LoginSoftV2"),
                    {name, LoginToken(password), QStringLiteral("127.0.0.1"), QStringLiteral("mc"), QStringLiteral("2.0")});
    }
    // LoginBackInfo of a successful login reply.
    Table record(const QString& reply) {
        // The "__Login__OK__" mark is removed and the table separators are unescaped before
        // LoginBackInfo is parsed from the rest.
        return ParseTableText(QStringLiteral("LoginBackInfo"),
                              UnescapeTableSeparators(QString(reply).remove(QStringLiteral("__Login__OK__"))));
    }
    QList<SoapArgument> registration(const QString& name, const QString& password) {
        // The name goes in lower-cased as the first field. The check code below is computed over
        // these fields and the name as given.
        QStringList a{name.toLower(), Md5Hex(password), QStringLiteral("您的家乡是？"), QStringLiteral("上海"),
                      QStringLiteral("1985-05-06"), QStringLiteral("m@x.cn"), QStringLiteral("上海市"), QStringLiteral("310000"),
                      QStringLiteral("上海市"), QStringLiteral("310100"), QStringLiteral("男"), QStringLiteral("1"),
                      QStringLiteral("工程师"), QStringLiteral("09"), QStringLiteral("127.0.0.1"), QStringLiteral("12345")};
        // With the check code and the final "1" added, there are 18 arguments.
        a << RegisterCheckCode(a, name) << QStringLiteral("1");
        QList<SoapArgument> out;
        for (const QString& s : a) out.append(s);
        return out;
    }
    // The whole answer to a raw POST of the body to the account service, over a fresh connection.
    QByteArray postToAccountService(const QByteArray& body) {
        // The request line carries the absolute address, as a client going through a proxy sends
        // it. A Host header is sent as well.
        const QString address = QStringLiteral("http://web1.%1/services/webser001.asmx").arg(emulator().domain());
        const QByteArray head = "POST " + address.toUtf8() + " HTTP/1.1\r\nHost: web1." + emulator().domain().toUtf8() +
                                "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                                QByteArray::number(body.size()) + "\r\n\r\n";
        // The exchange stops once the whole response is in, judged by its Content-Length.
        return Exchange(emulator().port(), head + body, WholeResponse);
    }
    // This is the demo member as the service logic defines it. Tests use its name, password,
    // domain and prefix.
    const emu::DemoMember demo = emu::ServiceLogic::Demo();
};

TEST_F(EmulatorServerTest, EveryEndpointPublishesItsOperationsInAnyLetterCase) {
    const QList<QPair<QString, QStringList>> expected{
        {QStringLiteral("webser001"), {QStringLiteral("LoginSoftV2"), QStringLiteral("EditPsw")}},
        {QStringLiteral("regser001"), {QStringLiteral("Register")}},
        {QStringLiteral("wwwser001"), {QStringLiteral("TestDomain"), QStringLiteral("RegDomainNameV2")}},
        {QStringLiteral("wwwser002"), {QStringLiteral("UploadWebsite2")}},
        {QStringLiteral("wwwser003"), {QStringLiteral("WebsiteEncryption"), QStringLiteral("WebsiteNotEncryption"),
                                       QStringLiteral("WebsiteEncryptionInfo")}},
        {QStringLiteral("imgser001"), {QStringLiteral("UploadFile01"), QStringLiteral("UploadFile02"), QStringLiteral("BuildAlbumDir"),
                                       QStringLiteral("GetDirInfo"), QStringLiteral("GetDirFileInfo"), QStringLiteral("DelFile"),
                                       QStringLiteral("DelDir"), QStringLiteral("SetHomeAlbum")}},
        {QStringLiteral("webser002"), {QStringLiteral("UploadBlog"), QStringLiteral("EditBlog"), QStringLiteral("GetBlogList"),
                                       QStringLiteral("GetBlog"), QStringLiteral("DelBlog"), QStringLiteral("UploadTBlog"),
                                       QStringLiteral("GetTBlogList"), QStringLiteral("DelTBlog"), QStringLiteral("EditPicMemo")}},
    };
    // Only the operations named here have their input counts checked. Others are checked for name
    // and order only.
    const QHash<QString, int> argumentCounts{{QStringLiteral("LoginSoftV2"), 5},    {QStringLiteral("EditPsw"), 4},
                                             {QStringLiteral("Register"), 18},      {QStringLiteral("UploadWebsite2"), 12},
                                             {QStringLiteral("UploadFile01"), 9},   {QStringLiteral("UploadFile02"), 8},
                                             {QStringLiteral("SetHomeAlbum"), 18},  {QStringLiteral("WebsiteEncryption"), 12},
                                             {QStringLiteral("TestDomain"), 1},     {QStringLiteral("RegDomainNameV2"), 5},
                                             {QStringLiteral("EditBlog"), 8},       {QStringLiteral("UploadTBlog"), 6},
                                             {QStringLiteral("EditPicMemo"), 6},    {QStringLiteral("DelFile"), 5}};
    for (const auto& [endpoint, methods] : expected) {
        SoapClient client(OutsideParty::key());
        // The path, the endpoint and the "wsdl" query are written in unusual letter case. The
        // document must load all the same.
        const QString url = QStringLiteral("http://www1.%1/SERVICES/%2.ASMX?wsdl").arg(emulator().domain(), endpoint.toUpper());
        ASSERT_NO_THROW(client.MSSoapInit(url)) << url.toStdString();
        // The address the document names is in lower case, whatever case the request used.
        EXPECT_EQ(client.wsdl().address, QStringLiteral("http://www1.%1/services/%2.asmx").arg(emulator().domain(), endpoint));
        QStringList names;
        for (const soap::WsdlOperation& op : client.wsdl().operations) {
            names << op.name;
            if (argumentCounts.contains(op.name)) {
                EXPECT_EQ(op.inputs.size(), argumentCounts[op.name]) << op.name.toStdString();
            }
        }
        // The operations must match exactly, in the order the document lists them.
        EXPECT_EQ(names, methods) << endpoint.toStdString();
    }
    // The file argument of an upload is a byte array.
    SoapClient images(OutsideParty::key());
    images.MSSoapInit(emulator().wsdlUrl(QStringLiteral("img1"), QStringLiteral("imgser001")));
    // The last input of UploadFile01 is the file data, and it must be typed as base64Binary.
    EXPECT_EQ(images.wsdl().operation(QStringLiteral("UploadFile01"))->inputs.last().type, QStringLiteral("base64Binary"));
}

TEST_F(EmulatorServerTest, LoginWithTheRightAndTheWrongPassword) {
    const QString ok = login(QStringLiteral("www"), demo.name, demo.password);
    ASSERT_TRUE(ok.startsWith(QStringLiteral("__Login__OK__"))) << ok.toStdString();
    // Column 6 of the login record holds the prefix handed to the demo, "www1".
    EXPECT_EQ(record(ok).value(0, 6), QStringLiteral("www1"));
    // A wrong password gives exactly this reply, not a fault.
    EXPECT_EQ(login(QStringLiteral("web1"), demo.name, QStringLiteral("wrong-password")), QStringLiteral("__Login__False__"));
    // The emulator logs calls in order. The first is the login on "www", the second the failed one
    // on "web1", and each is logged with its full host name.
    const auto calls = emulator().calls(QStringLiteral("LoginSoftV2"));
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].args.value(0), demo.name);
    EXPECT_EQ(calls[1].host, QStringLiteral("web1.") + emulator().domain());
}

TEST_F(EmulatorServerTest, RegistrationThenLoginOfTheNewMember) {
    const QString reply = call(QStringLiteral("www"), QStringLiteral("regser001"), QStringLiteral("Register"),
                               registration(QStringLiteral("Walker88"), QStringLiteral("Pass!word1")));
    ASSERT_TRUE(reply.startsWith(QStringLiteral("__Reg__OK__"))) << reply.toStdString();
    // The member registered as "Walker88" logs in as "walker88", because registration sent the
    // name lower-cased.
    const QString again = login(QStringLiteral("web2"), QStringLiteral("walker88"), QStringLiteral("Pass!word1"));
    ASSERT_TRUE(again.startsWith(QStringLiteral("__Login__OK__")));
    const Table r = record(again);
    // The new member's prefix is "www2", after the demo's "www1".
    EXPECT_EQ(r.value(0, 6), QStringLiteral("www2"));
    EXPECT_EQ(r.value(0, 12), QString());  // no domain yet
    // A second registration of the same name is refused, even with another password.
    EXPECT_EQ(call(QStringLiteral("www"), QStringLiteral("regser001"), QStringLiteral("Register"),
                   registration(QStringLiteral("Walker88"), QStringLiteral("other123"))),
              QStringLiteral("__Reg__False__"));
}

TEST_F(EmulatorServerTest, PasswordChange) {
    // EditPsw takes the name, the old password's digest, the new password's digest and the prefix.
    const QString digest = Md5Hex(demo.password);
    EXPECT_EQ(call(QStringLiteral("web1"), QStringLiteral("webser001"), QStringLiteral("EditPsw"),
                   {demo.name, digest, Md5Hex(QStringLiteral("changed1")), QStringLiteral("www1")}),
              QStringLiteral("OK_0001"));
    // After the change, the old password is refused and the new one is accepted.
    EXPECT_EQ(login(QStringLiteral("web1"), demo.name, demo.password), QStringLiteral("__Login__False__"));
    EXPECT_TRUE(login(QStringLiteral("web1"), demo.name, QStringLiteral("changed1")).startsWith(QStringLiteral("__Login__OK__")));
}

TEST_F(EmulatorServerTest, UploadedPictureIsServedByTheImageHost) {
    const Table r = record(login(QStringLiteral("web1"), demo.name, demo.password));
    // The bytes are a PNG signature followed by filler, 28 bytes in all. The emulator serves them
    // back as they are, without reading them as an image.
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n-not-really-a-picture", 28);
    const QString reply = call(QStringLiteral("img1"), QStringLiteral("imgser001"), QStringLiteral("UploadFile01"),
                               {demo.name, r.value(0, 5), r.value(0, 6), QStringLiteral("www网站素材"), QStringLiteral("1"),
                                QStringLiteral("grb5"), QStringLiteral(".png"), QString(), picture + '\0'});
    ASSERT_TRUE(reply.startsWith(QStringLiteral("OK_0001_"))) << reply.toStdString();
    // The file is served at /space/<column 10 of the record>/<album>/<name><extension> on the
    // image host.
    const auto page = emulator().get(QStringLiteral("http://img1.%1/space/%2/www网站素材/grb5.png").arg(emulator().domain(), r.value(0, 10)));
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, QByteArray("image/png"));
    EXPECT_EQ(page.body, picture);
    // The upload reply without "OK_0001_" reappears in column 7 of the next login record.
    EXPECT_EQ(record(login(QStringLiteral("web1"), demo.name, demo.password)).value(0, 7), reply.mid(8));
    // The call log records byte arguments by their size, "<29 bytes>", not their contents.
    EXPECT_EQ(emulator().calls(QStringLiteral("UploadFile01")).value(0).args.value(8), QStringLiteral("<29 bytes>"));
}

// A phone's photo is kept as it was sent, its orientation tag and all, for the browser to turn;
// the thumbnail the service makes of it shows it upright too.
TEST_F(EmulatorServerTest, APhonesPhotoIsKeptAsSentAndItsThumbnailIsUpright) {
    const Table r = record(login(QStringLiteral("web1"), demo.name, demo.password));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The picture is 400 wide by 200 high, saved as a JPEG.
    QImage lying(400, 200, QImage::Format_RGB32);
    lying.fill(Qt::gray);
    lying.save(&buffer, "JPG");
    // The EXIF orientation is set to 6. The stored file keeps this tag, and the thumbnail must
    // show the picture turned.
    const QByteArray photo = testsupport::JpegWithOrientation(jpeg, 6);
    const QString reply = call(QStringLiteral("img1"), QStringLiteral("imgser001"), QStringLiteral("UploadFile01"),
                               {demo.name, r.value(0, 5), r.value(0, 6), QStringLiteral("www旅行"), QStringLiteral("1"),
                                QStringLiteral("phone"), QStringLiteral(".jpg"), QString(), photo + '\0'});
    ASSERT_TRUE(reply.startsWith(QStringLiteral("OK_0001_"))) << reply.toStdString();
    const QString address =
        QStringLiteral("http://img1.%1/space/%2/www旅行/phone.jpg").arg(emulator().domain(), r.value(0, 10));
    EXPECT_EQ(emulator().get(address).body, photo);
    const auto thumb = emulator().get(address + QStringLiteral(".jpg"));
    ASSERT_EQ(thumb.status, 200);
    QImage served;
    ASSERT_TRUE(served.loadFromData(thumb.body, "JPG"));
    // The thumbnail has the 400×200 picture's sides swapped and scaled down to 50×100, which shows
    // it was turned upright.
    EXPECT_EQ(served.size(), QSize(50, 100));
}

TEST_F(EmulatorServerTest, AlbumFileListNamesEachFileLatestFirstWithItsServedThumbnail) {
    const Table r = record(login(QStringLiteral("web1"), demo.name, demo.password));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(400, 200, QImage::Format_RGB32).save(&buffer, "PNG");
    // The upload lambda sends to the "www旅行" album with name mode "1", the description "海边" and a
    // trailing NUL after the bytes.
    auto upload = [&](const QString& name, const QString& ext, const QByteArray& bytes) {
        return call(QStringLiteral("img1"), QStringLiteral("imgser001"), QStringLiteral("UploadFile01"),
                    {demo.name, r.value(0, 5), r.value(0, 6), QStringLiteral("www旅行"), QStringLiteral("1"), name, ext,
                     QStringLiteral("海边"), bytes + '\0'});
    };
    ASSERT_TRUE(upload(QStringLiteral("sea"), QStringLiteral(".png"), png).startsWith(QStringLiteral("OK_0001_")));
    // Three bytes uploaded as ".swf" are kept as a file with no picture to measure.
    ASSERT_TRUE(upload(QStringLiteral("movie"), QStringLiteral(".swf"), "FWS").startsWith(QStringLiteral("OK_0001_")));
    auto list = [&](const QString& digest, const QString& album) {
        return call(QStringLiteral("img1"), QStringLiteral("imgser001"), QStringLiteral("GetDirFileInfo"),
                    {demo.name, digest, r.value(0, 6), album});
    };
    // A wrong digest gives Error_0001, and an album that does not exist gives Error_0002.
    EXPECT_EQ(list(QStringLiteral("0123"), QStringLiteral("www旅行")), QStringLiteral("Error_0001"));
    EXPECT_EQ(list(r.value(0, 5), QStringLiteral("没有")), QStringLiteral("Error_0002"));

    const QString reply = list(r.value(0, 5), QStringLiteral("www旅行"));
    ASSERT_TRUE(reply.startsWith(QStringLiteral("OK_0001_"))) << reply.toStdString();
    const Table files = ExtractTable(UnescapeTableSeparators(reply.mid(8)), QStringLiteral("FileInfo"));
    // There must be two rows, one per upload, each with 10 columns.
    ASSERT_EQ(files.rows(), 2);
    ASSERT_EQ(files.cols(), 10);
    const QString base = QStringLiteral("http://img1.%1/space/%2/www旅行/").arg(emulator().domain(), r.value(0, 10));
    // The newer upload, movie.swf, comes first, with its address and description.
    EXPECT_EQ(files.row(0).mid(0, 2), (QStringList{base + QStringLiteral("movie.swf"), QStringLiteral("海边")}));
    // Column 4 is the thumbnail's byte count, so it is 0 for the swf file, which has no thumbnail.
    EXPECT_EQ(files.value(0, 4), QStringLiteral("0"));
    EXPECT_EQ(files.value(0, 5), QStringLiteral("1"));
    EXPECT_EQ(files.value(1, 0), base + QStringLiteral("sea.png"));
    EXPECT_EQ(files.value(1, 5), QStringLiteral("0"));
    // The last three columns of the PNG's row are its width 400, its height 200 and its file name.
    EXPECT_EQ(files.row(1).mid(7), (QStringList{QStringLiteral("400"), QStringLiteral("200"), QStringLiteral("sea.png")}));

    // The thumbnail at the address + ".jpg" is the one whose byte count the list gives.
    const auto thumb = emulator().get(files.value(1, 0) + QStringLiteral(".jpg"));
    EXPECT_EQ(thumb.status, 200);
    // The byte count in column 4 equals the length of the thumbnail served at the file's address
    // plus ".jpg".
    EXPECT_EQ(QString::number(thumb.body.size()), files.value(1, 4));
    QImage served;
    ASSERT_TRUE(served.loadFromData(thumb.body, "JPG"));
    // The thumbnail of the 400×200 picture is 100×50.
    EXPECT_EQ(served.size(), QSize(100, 50));
}

TEST_F(EmulatorServerTest, PublishedPageIsServedAsGbkAndAWrongCheckCodeIsRefused) {
    const Table r = record(login(QStringLiteral("web1"), demo.name, demo.password));
    // The page is sent with its angle brackets escaped. The served page at the end shows "&x_;"
    // turned back into "<" and "&d_;" into ">".
    const QString page = QStringLiteral("&x_;html&d_;&x_;body&d_;我的新网站&x_;/body&d_;&x_;/html&d_;");
    // The settings are 333 empty fields.
    const QString settings = QStringLiteral("{/F}").repeated(333);
    auto publish = [&](const QString& check) {
        // Record columns 5, 6, 12 and 15 supply the digest, prefix, domain and key arguments, with
        // the check code in between.
        return call(QStringLiteral("www1"), QStringLiteral("wwwser002"), QStringLiteral("UploadWebsite2"),
                    {demo.name, QStringLiteral("K2"), r.value(0, 5), check, r.value(0, 6), r.value(0, 12), r.value(0, 15),
                     QStringLiteral("1"), settings, page, QString(), QStringLiteral("2.0")});
    };
    // A wrong check code is refused, and the served page must still lack the new text.
    EXPECT_NE(publish(QStringLiteral("wrongwrong12")), QStringLiteral("OK_0001"));
    const QString site = QStringLiteral("http://www.%1.%2/").arg(demo.domain, emulator().domain());
    EXPECT_FALSE(emulator().get(site).body.contains(AnsiCodec::encode(QStringLiteral("我的新网站"))));

    // With the code computed from the page, the page is accepted. It is then served with its
    // brackets restored and encoded by AnsiCodec.
    EXPECT_EQ(publish(PublishCheckCode(page)), QStringLiteral("OK_0001"));
    const auto served = emulator().get(site);
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, AnsiCodec::encode(QStringLiteral("<html><body>我的新网站</body></html>")));
}

TEST_F(EmulatorServerTest, AnotherMembersCredentialIsRefused) {
    call(QStringLiteral("www"), QStringLiteral("regser001"), QStringLiteral("Register"),
         registration(QStringLiteral("intruder1"), QStringLiteral("pw123456")));
    // The demo's name is sent with another member's digest. The call must be refused like any
    // wrong credential.
    const QString reply = call(QStringLiteral("img1"), QStringLiteral("imgser001"), QStringLiteral("UploadFile01"),
                               {demo.name, Md5Hex(QStringLiteral("pw123456")), QStringLiteral("www1"), QStringLiteral("www网站素材"),
                                QStringLiteral("1"), QStringLiteral("grb0"), QStringLiteral(".jpg"), QString(), QByteArray("x")});
    EXPECT_EQ(reply, QStringLiteral("Error_0001"));
}

TEST_F(EmulatorServerTest, MalformedOrIncompleteCallsGetAFaultWith500) {
    auto send = [&](const QByteArray& body) { return postToAccountService(body); };
    // A body that is not well-formed XML gives HTTP 500 with a SOAP fault.
    const QByteArray garbage = send("<soap:Envelope><not closed");
    EXPECT_TRUE(garbage.startsWith("HTTP/1.1 500")) << garbage.left(200).toStdString();
    EXPECT_TRUE(garbage.contains("faultstring"));

    // A call missing an argument gives a 500 whose fault names the missing parameter, LoginToken.
    const QByteArray missing = send(soap::BuildRequest(QString::fromLatin1(emu::kServiceNamespace), QStringLiteral("LoginSoftV2"),
                                                       {soap::Arg::Text(QStringLiteral("UserName"), demo.name)}));
    EXPECT_TRUE(missing.startsWith("HTTP/1.1 500"));
    EXPECT_TRUE(missing.contains("LoginToken"));
    // An operation the service does not offer is also a 500.
    const QByteArray unknown =
        send(soap::BuildRequest(QString::fromLatin1(emu::kServiceNamespace), QStringLiteral("DropTables"), {}));
    EXPECT_TRUE(unknown.startsWith("HTTP/1.1 500"));

    // A call of the catalogue with a wrong credential is a reply, not a fault.
    EXPECT_EQ(call(QStringLiteral("www1"), QStringLiteral("webser002"), QStringLiteral("DelTBlog"),
                   {demo.name, QString(), QString(), QString()}),
              QStringLiteral("Error_0001"));
}

TEST_F(EmulatorServerTest, BytesXmlCannotCarryNeverEndTheServer) {
    auto send = [&](const QByteArray& body) { return postToAccountService(body); };
    // The reader's message quotes the control characters; the fault must still go out as XML.
    const QByteArray bodies[] = {QByteArray("<?x\x01\x01 version=\"1.0\"?>"), QByteArray("<a\x01>"),
                                 QByteArray("<?xml version=\"1.0\"?><\x02\x03/>")};
    for (const QByteArray& body : bodies) {
        const QByteArray answer = send(body);
        ASSERT_TRUE(answer.startsWith("HTTP/1.1 500")) << answer.left(200).toStdString();
        // The body after the blank line must parse as a SOAP fault.
        const soap::Response fault = soap::ParseResponse(answer.mid(answer.indexOf("\r\n\r\n") + 4));
        EXPECT_TRUE(fault.isFault);
    }
    // A scripted reply holding U+0001 reaches the client with the character replaced.
    emulator().scriptReply(QStringLiteral("LoginSoftV2"), QStringLiteral("__Login__DBFalse__\u0001x"));
    // U+0001 cannot travel in XML, so the client gets U+FFFD in its place and the rest of the
    // reply intact.
    EXPECT_EQ(login(QStringLiteral("web1"), demo.name, demo.password), QStringLiteral("__Login__DBFalse__\uFFFDx"));
    EXPECT_TRUE(login(QStringLiteral("web1"), demo.name, demo.password).startsWith(QStringLiteral("__Login__OK__")));
}

TEST_F(EmulatorServerTest, ControlRequestsFromPagesOrUnderOtherHostsAreRefused) {
    // A quota of 1 KB is a value the demo never has otherwise. Any refused request that still got
    // through would show up as this quota.
    const QByteArray quota = "{\"quotaKb\":1}";
    auto post = [&](const QByteArray& host, const QByteArray& extra) {
        const QByteArray request = "POST /__emulator/member?name=" + demo.name.toUtf8() + " HTTP/1.1\r\nHost: " + host +
                                   "\r\nContent-Type: text/plain\r\n" + extra + "Content-Length: " +
                                   QByteArray::number(quota.size()) + "\r\n\r\n" + quota;
        const QByteArray answer = Exchange(emulator().port(), request, WholeResponse);
        // Characters 9 to 11 of "HTTP/1.1 200 ..." are the status code.
        return answer.mid(9, 3).toInt();
    };
    const QByteArray local = "127.0.0.1:" + QByteArray::number(emulator().port());
    // Each case carries a browser-page origin, a referrer, or a Host other than the loopback
    // address. Every one must be refused.
    const struct {
        QByteArray host, extra;
    } refused[] = {
        {local, "Origin: http://evil.example\r\n"},
        {local, "Referer: http://evil.example/page.html\r\n"},
        {local, "Origin: null\r\n"},
        {"10.1.2.3:" + QByteArray::number(emulator().port()), ""},   // a host name bound to us by a foreign resolver
        {"evil.example", ""},
    };
    // Every refused request must get a status of 400 or above.
    for (const auto& c : refused) EXPECT_GE(post(c.host, c.extra), 400) << c.host.constData() << " " << c.extra.constData();
    // No refused request may have changed the demo's stored quota.
    for (const emu::Member* m : emulator().server().store().members()) {
        if (m->name == demo.name) {
            EXPECT_NE(m->quotaKb, 1);
        }
    }
    EXPECT_EQ(post(local, ""), 200);
    EXPECT_EQ(post("localhost:" + QByteArray::number(emulator().port()), ""), 200);
}

TEST(EmulatorGuard, AnythingThrownWhileHandlingARequestBecomesA500) {
    emu::HttpRequest r;
    r.method = "POST";
    r.path = QStringLiteral("/services/webser001.asmx");
    // The three throws are a VbError, a std::bad_alloc and an int, so the guard must catch
    // anything thrown, not only exception classes.
    const std::function<emu::HttpResponse(const emu::HttpRequest&)> throwers[] = {
        [](const emu::HttpRequest&) -> emu::HttpResponse { throw VbError(5, QStringLiteral("x")); },
        [](const emu::HttpRequest&) -> emu::HttpResponse { throw std::bad_alloc(); },
        [](const emu::HttpRequest&) -> emu::HttpResponse { throw 42; },
    };
    for (const auto& t : throwers) EXPECT_EQ(emu::HandleGuarded(t, r).status, 500);
    // A handler that returns normally keeps its own status, here 201.
    EXPECT_EQ(emu::HandleGuarded([](const emu::HttpRequest&) { return emu::HttpResponse::Text(QStringLiteral("ok"), 201); }, r).status,
              201);
}

TEST_F(EmulatorServerTest, ProxyFormAndPlainRequestsAreRoutedByHostName) {
    // Absolute address in the request line and no Host header: Qt HttpServer takes the host from it.
    const QByteArray proxyForm = Exchange(emulator().port(),
                                          "GET http://www." + demo.domain.toUtf8() + '.' + emulator().domain().toUtf8() +
                                              "/ HTTP/1.0\r\n\r\n", WholeResponse);
    // An HTTP/1.0 request in proxy form with no Host header is routed by the host in its address,
    // and answered with the member's welcome page.
    EXPECT_TRUE(proxyForm.startsWith("HTTP/1.1 200")) << proxyForm.left(200).toStdString();
    EXPECT_TRUE(proxyForm.contains(AnsiCodec::encode(QStringLiteral("欢迎光临"))));
    // A plain request goes by its Host header.
    const QByteArray plain = Exchange(emulator().port(),
                                      "GET /usersys/getbackpassword.aspx HTTP/1.1\r\nHost: pass." + emulator().domain().toUtf8() +
                                          "\r\n\r\n", WholeResponse);
    // The recovery page is chosen by the "pass." Host header alone.
    EXPECT_TRUE(plain.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(plain.contains(QStringLiteral("找回密码").toUtf8()));
    // A host outside the service domain is not ours to serve.
    EXPECT_EQ(emulator().get(QStringLiteral("http://example.org/")).status, 502);
    // Pages under the service's names never reach the control API.
    EXPECT_EQ(emulator().get(QStringLiteral("http://www.%1/__emulator/status").arg(emulator().domain())).status, 404);
}

TEST_F(EmulatorServerTest, TheBareLabelServesTheMembersSiteAsItsWwwFormDoes) {
    const QString d = emulator().domain();
    const auto www = emulator().get(QStringLiteral("http://www.%1.%2/").arg(demo.domain, d));
    const auto bare = emulator().get(QStringLiteral("http://%1.%2/").arg(demo.domain, d));
    EXPECT_EQ(www.status, 200);
    EXPECT_EQ(bare.status, www.status);
    EXPECT_EQ(bare.contentType, www.contentType);
    EXPECT_EQ(bare.body, www.body);
    // A label nobody holds has no site to show.
    EXPECT_EQ(emulator().get(QStringLiteral("http://nobodyhere.%1/").arg(d)).status, 404);
}

TEST_F(EmulatorServerTest, ThePasswordRecoveryFormIsSentAndAnsweredWithoutAPassword) {
    // The form is fetched, then sent back the way a browser would send it.
    const QString address = QStringLiteral("http://pass.%1/usersys/getbackpassword.aspx").arg(emulator().domain());
    const auto form = emulator().get(address);
    ASSERT_EQ(form.status, 200);
    const QString html = QString::fromUtf8(form.body);
    // Sent as a browser sends it: the form's own action, its text boxes filled in.
    const auto action = QRegularExpression(QStringLiteral("<form method=\"get\" action=\"([^\"]+)\"")).match(html);
    // The form must send by GET to the action captured here. It is resolved against the form's own
    // address below.
    ASSERT_TRUE(action.hasMatch()) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("type=\"submit\""))) << "no button sends the form";
    QStringList boxes;
    for (const auto& m : QRegularExpression(QStringLiteral("<input name=\"(\\w+)\">")).globalMatch(html)) boxes << m.captured(1);
    // The form must have exactly two named text boxes. The first gets the member name and the
    // second an email address.
    ASSERT_EQ(boxes.size(), 2);
    QUrl sent = QUrl(address).resolved(QUrl(action.captured(1)));
    // The query replaces any query the resolved action had.
    sent.setQuery(QStringLiteral("%1=%2&%3=%4").arg(boxes[0], demo.name, boxes[1], QStringLiteral("demo@sitehost.test")));
    const auto answer = emulator().get(sent.toString());
    EXPECT_EQ(answer.status, 200);
    const QString said = QString::fromUtf8(answer.body);
    // The answer must say that no mail is sent and point to the first two lines of the startup
    // output. It must not show the form again.
    EXPECT_TRUE(said.contains(QStringLiteral("不发送邮件"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("启动时输出的前两行"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("<form")));
    // Neither the form nor the answer may contain the demo's password.
    for (const QString& page : {html, said}) EXPECT_FALSE(page.contains(demo.password));
}

TEST_F(EmulatorServerTest, PagesShowTheirQueryKeys) {
    const QString d = emulator().domain();
    // The widget page must show its k2 value, including its Chinese text.
    const auto widget = emulator().get(QStringLiteral("http://frm1.%1/clock002.aspx?k1=key1&k2=www个人主页时钟&k3=www1&k4=0").arg(d));
    EXPECT_EQ(widget.status, 200);
    EXPECT_TRUE(widget.body.contains(QStringLiteral("www个人主页时钟").toUtf8()));
    // The member's pages are GBK, so the browser sends their query values GBK-encoded.
    const QByteArray gbk = AnsiCodec::encode(QStringLiteral("www网站素材")).toPercentEncoding();
    // The album name reaches the page percent-encoded in GBK, and the page shows it back
    // correctly, encoded as UTF-8.
    const auto album = emulator().get(QStringLiteral("http://frm1.%1/photo10list001.aspx?k1=key1&k2=%2&k3=www1&k4=0")
                                          .arg(d, QString::fromLatin1(gbk)));
    EXPECT_TRUE(album.body.contains(QStringLiteral("www网站素材").toUtf8()));
    EXPECT_EQ(emulator().get(QStringLiteral("http://ad.%1/pwtd/2415/loginad_3.html?k1=2.0").arg(d)).status, 200);
    EXPECT_EQ(emulator().get(QStringLiteral("http://ad.%1/ad/kr/251/loginad_5.html?k1=v1.0&k2=a&k3=www1").arg(d)).status, 200);
    EXPECT_EQ(emulator().get(QStringLiteral("http://ad.%1/pwtd/251/regad.html?k1=v1.0").arg(d)).status, 200);
    // Both editor pages must echo their k1 and k2 values.
    const auto picManage = emulator().get(QStringLiteral("http://ad.%1/pwtd/2650/picmanage.html?k1=mkey&k2=www7&k3=2.0").arg(d));
    EXPECT_EQ(picManage.status, 200);
    EXPECT_TRUE(picManage.body.contains("mkey") && picManage.body.contains("www7"));
    const auto writeText = emulator().get(QStringLiteral("http://ad.%1/pwtd/2650/setpic1.html?k1=mkey&k2=www7&k3=2.0").arg(d));
    EXPECT_EQ(writeText.status, 200);
    EXPECT_TRUE(writeText.body.contains("mkey") && writeText.body.contains("www7"));
    EXPECT_EQ(emulator().get(QStringLiteral("http://user.%1/buyspace.aspx?k1=a&k2=www1").arg(d)).status, 200);
    // Static images under the frame host are served as GIF.
    EXPECT_EQ(emulator().get(QStringLiteral("http://frm.%1/images/vymline.gif").arg(d)).contentType, QByteArray("image/gif"));
    EXPECT_EQ(emulator().get(QStringLiteral("http://frm1.%1/vyminfo001.aspx?k1=a&k2=www1&k3=--EEF3F8&k4=0").arg(d)).status, 200);
    // An unknown page on a known host is a 404.
    EXPECT_EQ(emulator().get(QStringLiteral("http://frm1.%1/nothing.aspx").arg(d)).status, 404);
}

// The image editor shows its two strips at once, the left column beside the top band: they never
// show the same text (the help of its tools in one place only).
TEST_F(EmulatorServerTest, TheImageEditorsTwoStripsShowNoTextTwice) {
    const QString d = emulator().domain();
    // The texts lambda fetches one editor page and collects the contents of its text spans, with
    // the <wbr> marks removed, so texts compare as plain strings.
    const auto texts = [&](const char* page) {
        const auto reply = emulator().get(QStringLiteral("http://ad.%1/pwtd/2650/%2?k1=mkey&k2=www7&k3=2.0").arg(d, QLatin1String(page)));
        EXPECT_EQ(reply.status, 200) << page;
        QStringList out;
        // The places between words are marked for the browser (<wbr>).
        static const QRegularExpression text(QStringLiteral("<span class=\"text\">((?:[^<]|<wbr>)*)</span>"));
        for (auto it = text.globalMatch(QString::fromUtf8(reply.body)); it.hasNext();)
            out << it.next().captured(1).remove(QStringLiteral("<wbr>"));
        return out;
    };
    const QStringList left = texts("picedit1.html"), top = texts("picedit2.html");
    // Each strip shows ten texts. The help text of the crop tool is in the top band.
    EXPECT_EQ(left.size(), 10);
    EXPECT_EQ(top.size(), 10);
    EXPECT_TRUE(top.contains(QStringLiteral("剪裁：把白色虚线框内的部分保存下来。"))) << top.join(QLatin1Char(' ')).toStdString();
    // No text of the left column may appear in the top band.
    for (const QString& t : left) EXPECT_FALSE(top.contains(t)) << t.toStdString();
}

TEST_F(EmulatorServerTest, ControlScriptsRepliesHttpErrorsDropsAndHidesDocuments) {
    // The scripted reply replaces one answer. The next login gets the real one.
    emulator().scriptReply(QStringLiteral("LoginSoftV2"), QStringLiteral("__Login__DBFalse__"));
    EXPECT_EQ(login(QStringLiteral("web1"), demo.name, demo.password), QStringLiteral("__Login__DBFalse__"));
    EXPECT_TRUE(login(QStringLiteral("web1"), demo.name, demo.password).startsWith(QStringLiteral("__Login__OK__")));

    // An HTTP 503 on the call reaches the client as a VbError.
    emulator().failHttp(503, QStringLiteral("LoginSoftV2"));
    EXPECT_THROW(login(QStringLiteral("web1"), demo.name, demo.password), VbError);
    // A dropped connection on the call also throws. The WSDL still loads, so the error must not
    // name the WSDL reader.
    emulator().dropConnection(QStringLiteral("LoginSoftV2"));
    try {
        login(QStringLiteral("web1"), demo.name, demo.password);
        FAIL() << "the dropped call returned";
    } catch (const VbError& e) {
        EXPECT_FALSE(e.description().contains(QStringLiteral("WSDLReader")));
    }
    EXPECT_TRUE(login(QStringLiteral("web1"), demo.name, demo.password).startsWith(QStringLiteral("__Login__OK__")));

    // With the document hidden, the failure comes from loading the WSDL, and the error names the
    // reader.
    emulator().hideWsdl(QStringLiteral("webser001"));
    try {
        login(QStringLiteral("web1"), demo.name, demo.password);
        FAIL() << "the hidden WSDL loaded";
    } catch (const VbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("WSDLReader")));
    }
    // The document is shown again, so later calls in this test load it.
    emulator().hideWsdl(QStringLiteral("webser001"), false);

    // A 200 ms delay on LoginSoftV2 must still give a normal login.
    emulator().setLatency(200, QStringLiteral("LoginSoftV2"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(login(QStringLiteral("web1"), demo.name, demo.password).startsWith(QStringLiteral("__Login__OK__")));

    // Notice number 2 is switched on with the given text.
    emulator().setNotice(2, true, QStringLiteral("今晚维护"));
    const QString reply = login(QStringLiteral("web1"), demo.name, demo.password);
    // The 13 characters of "__Login__OK__" are skipped before the SysInfo table is parsed.
    const Table notices = ParseTableText(QStringLiteral("SysInfo"), UnescapeTableSeparators(reply.mid(13)));
    // Row 2 of the notices must read "1" in column 1 and the notice text in column 2.
    EXPECT_EQ(notices.value(2, 1), QStringLiteral("1"));
    EXPECT_EQ(notices.value(2, 2), QStringLiteral("今晚维护"));

    // After a reset, the call log is empty.
    emulator().reset();
    EXPECT_TRUE(emulator().calls().isEmpty());
}

TEST_F(EmulatorServerTest, RulesWithAfterLetThatManyCallsReachTheServiceFirst) {
    const QString ok = QStringLiteral("ok"), scripted = QStringLiteral("scripted"), failed = QStringLiteral("failed");
    // Each login is classed as ok, scripted, failed (a VbError) or the raw reply when it is
    // anything else.
    auto outcome = [&] {
        try {
            const QString reply = login(QStringLiteral("web1"), demo.name, demo.password);
            return reply.startsWith(QStringLiteral("__Login__OK__")) ? ok : reply == QLatin1String("__Login__DBFalse__") ? scripted : reply;
        } catch (const VbError&) {
            return failed;
        }
    };
    const struct {
        std::function<void()> rule;
        QStringList outcomes;
    } cases[] = {
        {[&] { emulator().scriptReply(QStringLiteral("LoginSoftV2"), QStringLiteral("__Login__DBFalse__"), 2, 2); },
         {ok, ok, scripted, scripted, ok}},
        {[&] { emulator().failHttp(500, QStringLiteral("LoginSoftV2"), 1, 1); }, {ok, failed, ok}},
        {[&] { emulator().dropConnection(QStringLiteral("LoginSoftV2"), 1, 3); }, {ok, ok, ok, failed, ok}},
    };
    // Each rule runs out within its own outcomes. For example, in the third case three logins
    // pass, one is dropped and the next passes, so the last number is the count let through first.
    // The next case therefore starts with no rule left from the one before.
    for (const auto& c : cases) {
        c.rule();
        QStringList seen;
        // One login is made per expected outcome, and all are compared at once.
        for (qsizetype k = 0; k < c.outcomes.size(); ++k) seen << outcome();
        EXPECT_EQ(seen, c.outcomes);
    }
}

TEST_F(EmulatorServerTest, ADelayedAnswerToAClientThatLeftIsDropped) {
    // With no method named, the 150 ms delay applies to every request.
    emulator().setLatency(150);
    const QByteArray request = "GET /services/webser001.asmx?WSDL HTTP/1.1\r\nHost: web1." + emulator().domain().toUtf8() + "\r\n\r\n";
    // The client leaves before the answer is due.
    Exchange(emulator().port(), request, [](const QByteArray&) { return true; }, 20);
    // The delayed answer comes due while the client is gone. Writing it must not harm the server.
    Spin(300);
    // A fresh request afterwards must still get the whole WSDL.
    const QByteArray later = Exchange(emulator().port(), request, WholeResponse);
    EXPECT_TRUE(later.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(later.contains("wsdl:definitions"));
}

TEST_F(EmulatorServerTest, PipelinedRequestsAreAnsweredInOrderBehindADelayedAnswer) {
    // The first request's answer is delayed; the second, sent on the same connection before it,
    // must neither overtake it nor close the connection under it.
    emulator().setLatency(200, QString());
    // Both requests go to www1, and the first asks for a WSDL that is delayed by 200 ms.
    const QByteArray host = "Host: www1." + emulator().domain().toUtf8() + "\r\n";
    const QByteArray delayed = "GET /services/wwwser001.asmx?WSDL HTTP/1.1\r\n" + host + "\r\n";
    const QByteArray quick = "GET / HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n";
    // Both requests are written in one piece before any answer. The exchange ends when the server
    // closes after the second, which asks for Connection: close.
    const QByteArray r = Exchange(emulator().port(), delayed + quick, nullptr);
    // Two status lines must arrive, one for each request.
    EXPECT_EQ(r.count("HTTP/1.1 "), 2) << r.left(300).toStdString();
    const qsizetype first = r.indexOf("wsdl:definitions");
    ASSERT_GE(first, 0) << "the delayed answer was lost";
    // The WSDL body must appear before the last status line, so the delayed answer came first.
    EXPECT_LT(first, r.lastIndexOf("HTTP/1.1 ")) << "the second answer overtook the delayed one";
}

TEST_F(EmulatorServerTest, HeadGetsHeadersOnly) {
    const QByteArray r = Exchange(emulator().port(),
                                  "HEAD /services/webser001.asmx?WSDL HTTP/1.1\r\nHost: www." + emulator().domain().toUtf8() +
                                      "\r\nConnection: close\r\n\r\n", nullptr);
    EXPECT_TRUE(r.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(r.toLower().contains("content-length:"));
    // A HEAD answer carries a Content-Length but ends right after the blank line, with no body.
    EXPECT_TRUE(r.endsWith("\r\n\r\n"));
}

TEST(EmulatorBodyCap, OversizedBodiesGet413AndExpectContinueIsAnswered) {
    QTemporaryDir dir;
    emu::Options options;
    options.dataDir = dir.path();
    // The body cap is 4096 bytes for this server only.
    options.maxBodyBytes = 4096;
    emu::Emulator server(options);
    ASSERT_TRUE(server.listen());
    const QByteArray head = "POST /services/webser001.asmx HTTP/1.1\r\nHost: www.sitehost.test\r\nContent-Type: text/xml\r\n";

    // A declared length over the cap is refused with 413 before any body is sent.
    const QByteArray declared = Exchange(server.port(), head + "Content-Length: 100000\r\n\r\n", nullptr);
    EXPECT_TRUE(declared.startsWith("HTTP/1.1 413")) << declared.left(100).toStdString();

    // Each chunk is 0x1000 = 4096 bytes. Two of them make 8192 bytes, over the cap, though no
    // length was declared.
    const QByteArray chunk = "1000\r\n" + QByteArray(0x1000, 'a') + "\r\n";
    const QByteArray chunked = Exchange(server.port(), head + "Transfer-Encoding: chunked\r\n\r\n" + chunk + chunk, nullptr);
    EXPECT_TRUE(chunked.startsWith("HTTP/1.1 413")) << chunked.left(100).toStdString();

    const QByteArray body = soap::BuildRequest(QString::fromLatin1(emu::kServiceNamespace), QStringLiteral("LoginSoftV2"), {});
    // With Expect: 100-continue, the server must send the interim "100 Continue" before the body.
    // The exchange stops at the end of that first head.
    const QByteArray interim = Exchange(server.port(),
                                        head + "Content-Length: " + QByteArray::number(body.size()) +
                                            "\r\nExpect: 100-continue\r\n\r\n",
                                        [](const QByteArray& r) { return r.contains("\r\n\r\n"); });
    EXPECT_TRUE(interim.startsWith("HTTP/1.1 100 Continue")) << interim.toStdString();

    // Within the cap the request goes through (here to a fault for its missing arguments).
    const QByteArray fine = Exchange(server.port(), head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body,
                                     WholeResponse);
    // A body within the cap is handled. The call has no arguments, so it gets a SOAP fault with
    // 500.
    EXPECT_TRUE(fine.startsWith("HTTP/1.1 500")) << fine.left(100).toStdString();
}

TEST(EmulatorConnections, SilentEndlessOrTricklingRequestsAreClosedAndADelayedAnswerStillArrives) {
    QTemporaryDir dir;
    emu::Options options;
    options.dataDir = dir.path();
    // The idle limit is 300 ms, the head limit 900 ms and the whole-request limit 1500 ms.
    options.idleTimeoutMs = 300;
    options.headTimeoutMs = 900;
    options.requestTimeoutMs = 1500;
    emu::Emulator server(options);
    ASSERT_TRUE(server.listen());
    // Each client sends its start and then its drip every 100 ms, never ending its request: the
    // server must close the connection (the idle timer, the head's deadline, the request's).
    const struct {
        const char* what;
        QByteArray start;
        QByteArray drip;
    } cases[] = {
        {"silent", "", ""},
        {"endless head", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n", "X-Slow: 1\r\n"},
        {"trickling body", "POST /services/webser001.asmx HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\n", "x"},
    };
    // Each case gets its own connection. A drip every 100 ms keeps the idle timer from firing, so
    // only the head or request deadline can close the trickling cases.
    for (const auto& c : cases) {
        QTcpSocket socket;
        QEventLoop loop;
        bool closed = false;
        QTimer drip;
        QObject::connect(&drip, &QTimer::timeout, &socket, [&] { socket.write(c.drip); });
        QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
            // The silent client writes nothing at all, so only the idle timer can close it.
            if (c.start.isEmpty()) return;
            socket.write(c.start);
            drip.start(100);
        });
        QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] {
            closed = true;
            loop.quit();
        });
        // If the server never closes within 30 seconds, the loop ends anyway, and "closed" stays
        // false.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        loop.exec();
        EXPECT_TRUE(closed) << c.what;
    }

    // A head over the cap is refused when it comes in one piece as when it comes slowly.
    const QByteArray huge = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: " + QByteArray(70 * 1024, 'a') + "\r\n\r\n";
    // A 70 KiB header in one piece must get 431.
    const QByteArray refused = Exchange(server.port(), huge, WholeResponse);
    EXPECT_TRUE(refused.startsWith("HTTP/1.1 431")) << refused.left(100).toStdString();

    // A 1200 ms delay on "/" outlasts the idle and head limits but stays within the request limit.
    // The answer must still arrive whole.
    server.control().latency.append({emu::RequestMatch{QString(), QString(), QStringLiteral("/")}, 1200});
    const QByteArray slow = Exchange(server.port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", WholeResponse, 30000);
    EXPECT_TRUE(slow.startsWith("HTTP/1.1 ")) << slow.left(100).toStdString();
    EXPECT_TRUE(WholeResponse(slow));
}

// Members on slow lines, with no crowd. Time here runs thirty times as fast as the service's own:
// a request deadline of 2 s for its 60 s, a slowest rate served of 30 KB/s for its 1 KB/s, a
// member's rate of 90 KB/s for 3 KB/s. A body at 150 KB/s for 3 s stands for one at 5 KB/s for
// 90 s, a byte every 667 ms for a byte every 20 s; the upload at 60 KB/s for one at 2 KB/s on a
// poor mobile line: it takes longer than its declared length at a member's rate, and is answered.
TEST(EmulatorConnections, SteadyUploadsAreAnsweredHoweverSlowAboveTheSlowestRateAndATrickleIsCut) {
    QTemporaryDir dir;
    emu::Options options;
    options.dataDir = dir.path();
    // The limits are 2 s idle, 1 s for the head and 2 s for the request. The slowest body rate
    // accepted is 30 KiB/s, and a member's rate is 90 KiB/s.
    options.idleTimeoutMs = 2000;
    options.headTimeoutMs = 1000;
    options.requestTimeoutMs = 2000;
    options.minBodyBytesPerSecond = 30 * 1024;
    options.memberBodyBytesPerSecond = 90 * 1024;
    emu::Emulator server(options);
    ASSERT_TRUE(server.listen());
    const emu::Member& demo = *server.store().find(emu::ServiceLogic::Demo().name);
    // 330 KiB of data grows to about 440 KiB as base64, which the next assertion checks on the
    // whole request.
    const QByteArray picture(330 * 1024, 'p');
    const QByteArray upload = soap::BuildRequest(
        QString::fromLatin1(emu::kServiceNamespace), QStringLiteral("UploadFile01"),
        {soap::Arg::Text(QStringLiteral("UserName"), demo.name), soap::Arg::Text(QStringLiteral("Password"), demo.digest),
         soap::Arg::Text(QStringLiteral("ServerPrefix"), demo.prefix), soap::Arg::Text(QStringLiteral("Album"), QStringLiteral("www网站素材")),
         soap::Arg::Text(QStringLiteral("NameMode"), QStringLiteral("1")), soap::Arg::Text(QStringLiteral("RemoteName"), QStringLiteral("slow")),
         soap::Arg::Text(QStringLiteral("Extension"), QStringLiteral(".jpg")), soap::Arg::Text(QStringLiteral("Description"), QString()),
         soap::Arg::Bytes(QStringLiteral("FileData"), picture)});
    ASSERT_GT(upload.size(), 440 * 1024);
    // The Host is the demo's prefix lower-cased, with "www" turned to "img", under the service
    // domain.
    const QByteArray head = "POST /services/imgser001.asmx HTTP/1.1\r\nHost: " + demo.prefix.toLower().replace(QStringLiteral("www"), QStringLiteral("img")).toUtf8() +
                            "." + server.options().domain.toUtf8() + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: ";

    // Each body is sent at its rate by the clock, so a late timer on a busy machine sends more at
    // its next turn rather than slowing the body down.
    const struct {
        const char* what;
        QByteArray body;
        double bytesPerSecond;
        bool answered;
    } cases[] = {
        {"steady upload", upload, 150 * 1024, true},
        {"trickle", QByteArray(100000, 'x'), 1.5, false},
        {"upload at twice the slowest rate", upload, 60 * 1024, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTcpSocket socket;
        QEventLoop loop;
        QByteArray received;
        bool closed = false;
        qsizetype sent = 0;
        QTimer drip;
        QElapsedTimer clock;
        const auto sendPiece = [&] {
            // The amount due is computed from the elapsed time, not from the count of timer turns.
            // For example, at 150 KiB/s after 2000 ms, due is 1 + 307200 bytes. It is capped at
            // the body's size.
            const qsizetype due = qMin(c.body.size(), qsizetype(1 + c.bytesPerSecond * double(clock.elapsed()) / 1000));
            if (due > sent) sent += socket.write(c.body.mid(sent, due - sent));
            // Once the whole body is written, the timer stops.
            if (sent >= c.body.size()) drip.stop();
        };
        QObject::connect(&drip, &QTimer::timeout, &socket, sendPiece);
        QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
            // The head goes out in full at once. The clock starts after it, so only the body is
            // paced.
            socket.write(head + QByteArray::number(c.body.size()) + "\r\n\r\n");
            clock.start();
            sendPiece();
            // The first piece goes out at once, then more every 50 ms.
            drip.start(50);
        });
        QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
            received += socket.readAll();
            // The exchange ends as soon as a whole response has arrived.
            if (WholeResponse(received)) loop.quit();
        });
        QObject::connect(&socket, &QTcpSocket::disconnected, &loop, [&] {
            closed = true;
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);  // a guard against a hang, not a wait
        socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        loop.exec();
        // About 450 KiB at 150 KiB/s takes roughly 3 s, past the 2 s request deadline, and must
        // still be answered. The upload at 60 KiB/s must be answered too.
        if (c.answered) {
            EXPECT_EQ(sent, c.body.size());
            ASSERT_TRUE(WholeResponse(received)) << received.left(100).toStdString();
            EXPECT_TRUE(received.startsWith("HTTP/1.1 200")) << received.left(100).toStdString();
            // The service's own reply to the upload must be OK_0001_. The file must be stored at
            // its full size.
            ASSERT_FALSE(server.control().calls.isEmpty());
            EXPECT_TRUE(server.control().calls.last().reply.startsWith(QStringLiteral("OK_0001_")))
                << server.control().calls.last().reply.toStdString();
            const emu::Album* album = demo.album(QStringLiteral("www网站素材"));
            ASSERT_NE(album, nullptr);
            const emu::StoredFile* stored = album->file(QStringLiteral("slow.jpg"));
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(stored->size, picture.size());
        } else {
            // At 1.5 bytes a second the body falls far below the slowest rate. The server closes
            // the connection with no answer before the body is all sent.
            EXPECT_TRUE(closed);
            EXPECT_TRUE(received.isEmpty()) << received.left(100).toStdString();
            EXPECT_LT(sent, c.body.size());
        }
    }
}

TEST_F(EmulatorServerTest, AStandardSoapClientConsumesTheDocuments) {
    QProcess probe;
    // The test is skipped when Python's zeep package cannot be imported.
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import zeep")});
    if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-zeep is not installed";

    QProcess zeep;
    // The script is waited for on an event loop rather than by blocking, because the in-process
    // emulator answers the script from this thread.
    QEventLoop loop;  // the emulator answers from this thread's event loop meanwhile
    QObject::connect(&zeep, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // The script gets the port, the service domain and the demo's name and password.
    zeep.start(QStringLiteral("/usr/bin/python3"),
               {testsupport::testDataPath(QStringLiteral("emulator/zeep_interop.py")), QString::number(emulator().port()),
                emulator().domain(), demo.name, demo.password});
    loop.exec();
    EXPECT_EQ(zeep.exitCode(), 0) << zeep.readAllStandardError().toStdString();
    // The script must exit with 0 and print just "ok".
    EXPECT_EQ(zeep.readAllStandardOutput().trimmed(), QByteArray("ok"));
}
