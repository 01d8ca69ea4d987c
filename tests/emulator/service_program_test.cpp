// tavolin-service as a program of its own: its start lines, its service, its stop on SIGTERM and
// the state it keeps across a restart.
#include "foundation/md5.h"
#include "login/logintoken.h"
#include "login/registercheck.h"
#include "platform/serviceconfig.h"
#include "platform/soapclient.h"
#include "platform/soapmessage.h"
#include "support/eventually.h"
#include "support/fixtures.h"
#include "support/outsideparty.h"
#include "support/waitsaid.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <utility>

namespace {

struct Running {
    std::unique_ptr<QProcess> process;
    quint16 port = 0;
    QString demoLine;
};

// Starts the emulator; under a lower descriptor limit (RLIMIT_NOFILE) when one is given.
Running Start(const QString& dataDir, quint16 port = 0, rlim_t descriptorLimit = 0) {
    Running r;
    r.process = std::make_unique<QProcess>();
    if (descriptorLimit > 0)
        r.process->setChildProcessModifier([descriptorLimit] {
            const rlimit limit{descriptorLimit, descriptorLimit};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
    const QString program = qEnvironmentVariable("TAVOLIN_BUILD_DIR", QStringLiteral(".")) + QStringLiteral("/emulator/tavolin-service");
    r.process->start(program, {QStringLiteral("--data"), dataDir, QStringLiteral("--port"), QString::number(port)});
    if (!r.process->waitForStarted(10000)) return r;
    QString out;
    while (out.count(QLatin1Char('\n')) < 2 && r.process->waitForReadyRead(10000)) out += QString::fromUtf8(r.process->readAllStandardOutput());
    const auto m = QRegularExpression(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$"), QRegularExpression::MultilineOption).match(out);
    if (m.hasMatch()) r.port = quint16(m.captured(1).toUInt());
    const auto d = QRegularExpression(QStringLiteral("^(demo member: .*)$"), QRegularExpression::MultilineOption).match(out);
    if (d.hasMatch()) r.demoLine = d.captured(1);
    return r;
}

// Runs the emulator on a data folder that it is expected to refuse: its exit code and stderr.
std::pair<int, QByteArray> RunRefused(const QString& dataDir) {
    QProcess p;
    p.start(qEnvironmentVariable("TAVOLIN_BUILD_DIR", QStringLiteral(".")) + QStringLiteral("/emulator/tavolin-service"),
            {QStringLiteral("--data"), dataDir, QStringLiteral("--port"), QStringLiteral("0")});
    if (!p.waitForFinished(10000)) return {-1, QByteArray()};
    return {p.exitCode(), p.readAllStandardError()};
}

// An upload of the demo member's (a picture of that many bytes under that name): its SOAP body
// and the head that goes before it, from the record of a service started on the folder.
struct DemoUpload {
    QByteArray head;  // without the body's length and the empty line
    QByteArray body;
};
DemoUpload UploadOfTheDemo(const QString& dataDir, const QString& remoteName, qsizetype pictureBytes) {
    const QJsonObject demo =
        QJsonDocument::fromJson(testsupport::readFile(dataDir + QStringLiteral("/members/tavdemo/member.json"))).object();
    const QString prefix = demo[QStringLiteral("prefix")].toString();
    if (prefix.isEmpty()) return {};
    DemoUpload u;
    u.body = soap::BuildRequest(
        QStringLiteral("http://tempuri.org/"), QStringLiteral("UploadFile01"),
        {soap::Arg::Text(QStringLiteral("UserName"), demo[QStringLiteral("name")].toString()),
         soap::Arg::Text(QStringLiteral("Password"), demo[QStringLiteral("digest")].toString()),
         soap::Arg::Text(QStringLiteral("ServerPrefix"), prefix), soap::Arg::Text(QStringLiteral("Album"), QStringLiteral("www网站素材")),
         soap::Arg::Text(QStringLiteral("NameMode"), QStringLiteral("1")), soap::Arg::Text(QStringLiteral("RemoteName"), remoteName),
         soap::Arg::Text(QStringLiteral("Extension"), QStringLiteral(".jpg")),
         soap::Arg::Text(QStringLiteral("Description"), QString()),
         soap::Arg::Bytes(QStringLiteral("FileData"), QByteArray(pictureBytes, 'p'))});
    const QByteArray host = QString(prefix).toLower().replace(QStringLiteral("www"), QStringLiteral("img")).toUtf8() + "." +
                            ServiceConfig::defaults().domain.toUtf8();
    u.head = "POST /services/imgser001.asmx HTTP/1.1\r\nHost: " + host +
             "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: ";
    return u;
}

int Stop(Running& r) {
    ::kill(pid_t(r.process->processId()), SIGTERM);
    if (!r.process->waitForFinished(10000)) return -1;
    return r.process->exitStatus() == QProcess::NormalExit ? r.process->exitCode() : -2;
}

}  // namespace

class ServiceProgramTest : public testsupport::DataRootTest {
protected:
    void pointAt(quint16 port) {
        ServiceConfig c = ServiceConfig::defaults();
        c.proxy = QStringLiteral("127.0.0.1:%1").arg(port);
        c.timeoutSeconds = 10;
        serviceconfig::set(c, false);
    }
    QString call(const QString& host, const QString& endpoint, const QString& method, const QList<SoapArgument>& args) {
        SoapClient client(OutsideParty::key());
        client.MSSoapInit(QStringLiteral("http://%1.%2/services/%3.asmx?WSDL").arg(host, ServiceConfig::defaults().domain, endpoint));
        return client.call(method, args);
    }
};

TEST_F(ServiceProgramTest, ServesStopsOnSigtermAndKeepsItsStateAcrossARestart) {
    QTemporaryDir data;
    Running first = Start(data.path());
    ASSERT_NE(first.port, 0) << "no listening line";
    EXPECT_EQ(first.demoLine, QStringLiteral("demo member: tavdemo demo1234"));
    pointAt(first.port);

    QStringList reg{QStringLiteral("keeper7"), Md5Hex(QStringLiteral("pw-7777")), QStringLiteral("q"), QStringLiteral("answer"),
                    QStringLiteral("1990-02-03"), QStringLiteral("k@k.cn"), QStringLiteral("北京市"), QStringLiteral("110000"),
                    QStringLiteral("北京市"), QStringLiteral("110100"), QStringLiteral("男"), QStringLiteral("1"),
                    QStringLiteral("教师"), QStringLiteral("02"), QStringLiteral("127.0.0.1"), QStringLiteral("1")};
    reg << RegisterCheckCode(reg, QStringLiteral("keeper7")) << QStringLiteral("1");
    QList<SoapArgument> args;
    for (const QString& s : reg) args.append(s);
    ASSERT_TRUE(call(QStringLiteral("www"), QStringLiteral("regser001"), QStringLiteral("Register"), args)
                    .startsWith(QStringLiteral("__Reg__OK__")));
    EXPECT_EQ(Stop(first), 0);

    Running second = Start(data.path(), first.port);
    ASSERT_EQ(second.port, first.port);
    const QString reply = call(QStringLiteral("web2"), QStringLiteral("webser001"), QStringLiteral("LoginSoftV2"),
                               {QStringLiteral("keeper7"), LoginToken(QStringLiteral("pw-7777")), QStringLiteral("127.0.0.1"),
                                QStringLiteral("mc"), QStringLiteral("2.0")});
    EXPECT_TRUE(reply.startsWith(QStringLiteral("__Login__OK__"))) << reply.left(80).toStdString();
    EXPECT_EQ(second.demoLine, QStringLiteral("demo member: tavdemo demo1234"));
    // The demo member changes its password: the next start no longer prints the first one.
    const QJsonObject demo =
        QJsonDocument::fromJson(testsupport::readFile(data.path() + QStringLiteral("/members/tavdemo/member.json"))).object();
    ASSERT_FALSE(demo[QStringLiteral("prefix")].toString().isEmpty());
    EXPECT_EQ(call(QStringLiteral("web2"), QStringLiteral("webser001"), QStringLiteral("EditPsw"),
                   {QStringLiteral("tavdemo"), Md5Hex(QStringLiteral("demo1234")), Md5Hex(QStringLiteral("changed-99")),
                    demo[QStringLiteral("prefix")].toString()}),
              QStringLiteral("OK_0001"));
    EXPECT_EQ(Stop(second), 0);
    Running third = Start(data.path(), first.port);
    ASSERT_EQ(third.port, first.port);
    EXPECT_EQ(third.demoLine, QStringLiteral("demo member: tavdemo (its password was changed)"));
    EXPECT_EQ(Stop(third), 0);
}

TEST(ServiceProgram, ASecondEmulatorOnTheSameDataFolderSaysWhoHoldsItAndExits) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    Running first = Start(data.path());
    ASSERT_NE(first.port, 0);
    const auto [code, err] = RunRefused(data.path());
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(err.contains("process " + QByteArray::number(first.process->processId()))) << err.constData();
    EXPECT_EQ(Stop(first), 0);
    // Once the first has gone (by kill -9 too) the folder is free again.
    Running third = Start(data.path());
    ASSERT_NE(third.port, 0);
    third.process->kill();
    ASSERT_TRUE(third.process->waitForFinished(10000)) << testsupport::DeviceSeen(third.process.get());
    Running fourth = Start(data.path());
    EXPECT_NE(fourth.port, 0);
    EXPECT_EQ(Stop(fourth), 0);
}

TEST(ServiceProgram, ADamagedStoreIsNamedAndLeftAsItIs) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    Running first = Start(data.path());
    ASSERT_NE(first.port, 0);
    ASSERT_EQ(Stop(first), 0);
    const QString demoRecord = data.path() + "/members/" + QStringLiteral("tavdemo") + "/member.json";
    ASSERT_TRUE(QFileInfo::exists(demoRecord));
    const QByteArray damaged = testsupport::readFile(demoRecord).left(40);
    testsupport::writeFile(demoRecord, damaged);
    const QByteArray counters = testsupport::readFile(data.path() + "/service.json");

    const auto [code, err] = RunRefused(data.path());
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(err.contains(QFile::encodeName(demoRecord))) << err.constData();
    // Nothing was written over it: no new demo member, no new counters.
    EXPECT_EQ(testsupport::readFile(demoRecord), damaged);
    EXPECT_EQ(testsupport::readFile(data.path() + "/service.json"), counters);
}

// A demo member whose album log says too little (emptied while its albums' files stand), or whose
// counts do not parse: the service starts and serves, the start names the file at fault, and a
// demo album it would make is refused for that same cause.
TEST(ServiceProgram, AHeldDemoMemberIsToldByTheFileAtFault) {
    struct Case {
        const char* file;   // below the data folder
        QByteArray bytes;   // put there while the service is stopped
        const char* cause;  // "%1": the file
        bool albumMade;     // the start makes the demo album (the file leaves it none)
    };
    const Case cases[] = {
        {"members/tavdemo/albums.log", QByteArray(), "its album log %1 says too little", true},
        {"counts/tavdemo.json", "{\"record\": ", "its counts %1 do not parse", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        Running first = Start(data.path());
        ASSERT_NE(first.port, 0);
        ASSERT_EQ(Stop(first), 0);
        const QString file = QDir(data.path()).absolutePath() + QLatin1Char('/') + QString::fromLatin1(c.file);
        testsupport::writeFile(file, c.bytes);
        Running second = Start(data.path());
        ASSERT_NE(second.port, 0);
        EXPECT_EQ(Stop(second), 0);
        const QString err = QString::fromUtf8(second.process->readAllStandardError());
        const QString cause = QString::fromLatin1(c.cause).arg(file);
        EXPECT_TRUE(err.contains(QStringLiteral("tavolin-service: member tavdemo: ") + cause)) << err.toStdString();
        EXPECT_EQ(err.contains(QStringLiteral("tavolin-service: the demo album was not saved: Changes of tavdemo are held: ") + cause),
                  c.albumMade)
            << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("did not read whole"))) << err.toStdString();
        EXPECT_EQ(testsupport::readFile(file), c.bytes);
    }
}

// More connections than the emulator has descriptors for, silent ones and ones that trickle a
// head or a body: it keeps their number under its limit and still answers a new call.
TEST(ServiceProgram, UnderALowDescriptorLimitACrowdOfConnectionsStillLeavesACallAnswered) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    constexpr int kLimit = 128;
    Running service = Start(data.path(), 0, kLimit);
    ASSERT_NE(service.port, 0);
    const QByteArray host = "Host: web1." + ServiceConfig::defaults().domain.toUtf8() + "\r\n";
    const QByteArray starts[] = {
        QByteArray(),
        "GET / HTTP/1.1\r\n" + host + "X-Slow: ",
        "POST /services/webser001.asmx HTTP/1.1\r\n" + host + "Content-Length: 15000000\r\n\r\nx",
    };
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    for (int i = 0; i < kLimit + 40; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), service.port);
        ASSERT_TRUE(socket->waitForConnected(10000)) << "connection " << i;
        socket->write(starts[i % 3]);
        socket->waitForBytesWritten(1000);
        crowd.push_back(std::move(socket));
    }
    // The trickling ones go on while the call is made.
    for (std::size_t i = 0; i < crowd.size(); ++i)
        if (i % 3 != 0 && crowd[i]->state() == QAbstractSocket::ConnectedState) crowd[i]->write("y");

    QTcpSocket call;
    call.connectToHost(QStringLiteral("127.0.0.1"), service.port);
    ASSERT_TRUE(call.waitForConnected(10000)) << testsupport::DeviceSeen(&call);
    call.write("GET /__emulator/status HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (call.state() == QAbstractSocket::ConnectedState && call.waitForReadyRead(20000)) answer += call.readAll();
    answer += call.readAll();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(100).constData();
    EXPECT_TRUE(answer.contains("\"demo\""));
    EXPECT_EQ(Stop(service), 0);
}

// An upload on its way when a crowd of silent connections pushes the emulator past its cap: the
// crowd makes room for each other, the upload goes on and is answered.
TEST(ServiceProgram, AnUploadInProgressOutlastsAFloodPastTheConnectionCap) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    constexpr int kLimit = 128;
    Running service = Start(data.path(), 0, kLimit);
    ASSERT_NE(service.port, 0);
    const DemoUpload demoUpload = UploadOfTheDemo(data.path(), QStringLiteral("flood"), 300 * 1024);
    ASSERT_FALSE(demoUpload.body.isEmpty());
    const QByteArray& body = demoUpload.body;

    QTcpSocket upload;
    upload.connectToHost(QStringLiteral("127.0.0.1"), service.port);
    ASSERT_TRUE(upload.waitForConnected(10000)) << testsupport::DeviceSeen(&upload);
    upload.write(demoUpload.head + QByteArray::number(body.size()) + "\r\n\r\n");
    // The body goes up in pieces among the crowd's connections, the first big enough to stay
    // above the slowest rate served however slowly this machine opens the crowd.
    constexpr qsizetype kFirst = 96 * 1024;
    constexpr int kCrowd = 300;
    const qsizetype piece = (body.size() - kFirst) / (kCrowd / 10) + 1;
    qsizetype sent = 0;
    const auto sendUpTo = [&](qsizetype end) {
        if (upload.state() != QAbstractSocket::ConnectedState) return;
        upload.write(body.mid(sent, end - sent));
        sent = qMax(sent, qMin(end, body.size()));
        upload.waitForBytesWritten(10000);
    };
    sendUpTo(kFirst);
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    for (int i = 0; i < kCrowd; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QStringLiteral("127.0.0.1"), service.port);
        ASSERT_TRUE(socket->waitForConnected(10000)) << "connection " << i;
        crowd.push_back(std::move(socket));
        if (i % 10 == 9) sendUpTo(sent + piece);
    }
    sendUpTo(body.size());
    EXPECT_EQ(sent, body.size());

    QByteArray answer;
    while (!answer.contains("</soap:Envelope>") && upload.state() == QAbstractSocket::ConnectedState && upload.waitForReadyRead(20000))
        answer += upload.readAll();
    answer += upload.readAll();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(100).constData();
    EXPECT_TRUE(answer.contains("OK_0001_")) << answer.right(200).constData();
    EXPECT_EQ(Stop(service), 0);
}

namespace {

// A body sent at its rate by the clock (a late timer sends more at its next turn), with what
// comes back.
struct PacedBody {
    QTcpSocket socket;
    QByteArray head, body, answer;
    double bytesPerSecond = 0;
    qsizetype sent = 0;
    QElapsedTimer clock;

    PacedBody(QByteArray h, QByteArray b, double rate) : head(std::move(h)), body(std::move(b)), bytesPerSecond(rate) {
        QObject::connect(&socket, &QTcpSocket::connected, &socket, [this] {
            socket.write(head);
            clock.start();
        });
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { answer += socket.readAll(); });
    }
    // Its head leaves as it connects, in this turn: left to a later turn of this busy loop (two
    // hundred sockets, two paced bodies), a call could sit silent past the first second the
    // service gives a new connection at its cap, and be rightly closed for a newer one.
    void start(quint16 port) {
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (socket.waitForConnected(10000)) socket.flush();
    }
    void tick() {
        if (socket.state() != QAbstractSocket::ConnectedState || sent >= body.size()) return;
        const qsizetype due = qMin(body.size(), qsizetype(1 + bytesPerSecond * double(clock.elapsed()) / 1000));
        if (due > sent) sent += socket.write(body.mid(sent, due - sent));
    }
    bool over() const { return answer.contains("</soap:Envelope>") || socket.state() == QAbstractSocket::UnconnectedState; }
};

}  // namespace

// A crowd past the connection cap, each connection sending a long body at 1.2 KB/s (above the
// slowest rate served, below a member's) and connecting again whenever it is cut, does not keep a
// member out: at a descriptor limit of 256 (a cap of 192 connections) a member's uploads of 500 KB
// at 30 KB/s and of 5 MB at 200 KB/s are each answered, and so is every new call made meanwhile.
// The senders run on timers; the test waits on what is sent and on the answers alone.
TEST(ServiceProgram, ACrowdReconnectingAtTheCapLeavesTheMembersUploadsAndEveryCallAnswered) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    Running service = Start(data.path(), 0, 256);
    ASSERT_NE(service.port, 0);
    const QByteArray domain = ServiceConfig::defaults().domain.toUtf8();

    // The uploads are made ready before anything connects: building the bodies takes this process
    // seconds on a busy machine, and a member's connection left silent that long is rightly taken
    // for an idle one at the cap.
    const struct {
        const char* name;
        qsizetype pictureBytes;
        double bytesPerSecond;
    } uploads[] = {{"half-mega", 370 * 1024, 30 * 1024}, {"five-mega", 3700 * 1024, 200 * 1024}};
    std::vector<std::unique_ptr<PacedBody>> members;
    for (const auto& u : uploads) {
        const DemoUpload demoUpload = UploadOfTheDemo(data.path(), QString::fromLatin1(u.name), u.pictureBytes);
        ASSERT_FALSE(demoUpload.body.isEmpty());
        members.push_back(std::make_unique<PacedBody>(demoUpload.head + QByteArray::number(demoUpload.body.size()) + "\r\n\r\n",
                                                      demoUpload.body, u.bytesPerSecond));
    }

    constexpr int kCrowd = 200;
    const QByteArray crowdHead = "POST /services/webser001.asmx HTTP/1.1\r\nHost: web1." + domain +
                                 "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: 15000000\r\n\r\n";
    std::vector<std::unique_ptr<QTcpSocket>> crowd;
    int cuts = 0;
    for (int i = 0; i < kCrowd; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        QTcpSocket* s = socket.get();
        QObject::connect(s, &QTcpSocket::connected, s, [s, &crowdHead] { s->write(crowdHead); });
        QObject::connect(s, &QAbstractSocket::stateChanged, s, [s, &cuts, port = service.port](QAbstractSocket::SocketState state) {
            if (state != QAbstractSocket::UnconnectedState) return;
            ++cuts;
            // Again a moment later, as a client's retry does (at once, the crowd would only load
            // this process, which also sends the member's uploads).
            QTimer::singleShot(100, s, [s, port] { s->connectToHost(QStringLiteral("127.0.0.1"), port); });
        });
        s->connectToHost(QStringLiteral("127.0.0.1"), service.port);
        crowd.push_back(std::move(socket));
    }
    const auto open = [](const QTcpSocket& s) { return s.state() == QAbstractSocket::ConnectedState; };
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        for (int i = 0; i < kCrowd; ++i)
            if (open(*crowd[i])) crowd[i]->write(QByteArray(120, 'x'));
    });
    trickle.start(100);
    // The crowd fills the service and is being cut and connecting again.
    ASSERT_EVENTUALLY(cuts >= kCrowd && std::count_if(crowd.begin(), crowd.end(), [&](const auto& s) { return open(*s); }) >= 150,
                      60000);

    for (auto& m : members) m->start(service.port);
    QTimer sending;
    QObject::connect(&sending, &QTimer::timeout, [&] {
        for (auto& m : members) m->tick();
    });
    sending.start(50);

    // A new call every second while the uploads go on.
    std::vector<std::unique_ptr<PacedBody>> calls;
    const auto call = [&] {
        calls.push_back(std::make_unique<PacedBody>("GET /__emulator/status HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
                                                    QByteArray(), 0));
        calls.back()->start(service.port);
    };
    QTimer calling;
    QObject::connect(&calling, &QTimer::timeout, call);
    call();
    calling.start(1000);
    const auto uploadsOver = [&] { return std::all_of(members.begin(), members.end(), [](const auto& m) { return m->over(); }); };
    EXPECT_EVENTUALLY(uploadsOver(), 180000);
    calling.stop();
    EXPECT_EVENTUALLY(std::all_of(calls.begin(), calls.end(), [](const auto& c) {
        return c->socket.state() == QAbstractSocket::UnconnectedState;
    }), 60000);
    EXPECT_GT(cuts, 0) << "the crowd was never cut: the cap was not reached";
    for (std::size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(uploads[i].name);
        EXPECT_EQ(members[i]->sent, members[i]->body.size());
        EXPECT_TRUE(members[i]->answer.startsWith("HTTP/1.1 200")) << members[i]->answer.left(100).constData();
        EXPECT_TRUE(members[i]->answer.contains("OK_0001_")) << members[i]->answer.right(200).constData();
    }
    EXPECT_GE(calls.size(), 5u);
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_TRUE(calls[i]->answer.startsWith("HTTP/1.1 200") && calls[i]->answer.contains("\"demo\""))
            << "call " << i << ": " << calls[i]->answer.left(100).constData();
    trickle.stop();
    for (auto& s : crowd) s->disconnect();
    EXPECT_EQ(Stop(service), 0);
}

// A kill in the middle of a write of the counters leaves the writer's temporary beside them; the
// next start sweeps it away and keeps the counters.
TEST(ServiceProgram, ATemporaryLeftByAKilledWriteIsSweptAtStart) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    Running first = Start(data.path());
    ASSERT_NE(first.port, 0);
    first.process->kill();
    ASSERT_TRUE(first.process->waitForFinished(10000)) << testsupport::DeviceSeen(first.process.get());
    const QString counters = data.path() + QStringLiteral("/service.json");
    const QByteArray kept = testsupport::readFile(counters);
    ASSERT_FALSE(kept.isEmpty());
    const QString leftover = counters + QStringLiteral(".~tavolin-a1B2c3");
    testsupport::writeFile(leftover, kept.left(10));

    Running second = Start(data.path());
    ASSERT_NE(second.port, 0);
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(testsupport::readFile(counters), kept);
    EXPECT_EQ(Stop(second), 0);
}

TEST(ServiceProgram, RefusesToStartWithoutADataFolder) {
    QProcess p;
    p.start(qEnvironmentVariable("TAVOLIN_BUILD_DIR", QStringLiteral(".")) + QStringLiteral("/emulator/tavolin-service"), {});
    ASSERT_TRUE(p.waitForFinished(10000)) << testsupport::DeviceSeen(&p);
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("--data"));
}
