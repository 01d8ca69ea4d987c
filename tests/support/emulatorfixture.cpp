/*
 * Runs one in-process service emulator for the whole test program and gives tests a handle to it.
 * A GoogleTest global environment creates it before the first test and destroys it after the last
 * one. Creating it does three things: it listens on a port, installs an application proxy factory
 * that sends non-loopback hosts to that port, and writes the service configuration. Each control
 * method builds a request to the emulator's `__emulator/<command>` path and sends it directly over
 * loopback. `EmulatorTest` resets the emulator and applies the configuration per test, and
 * `MainWindowTest` deletes the window's leftovers before the base teardown.
 */
#include "support/emulatorfixture.h"

#include "mainwindow/ui/sitewindow.h"

#include <algorithm>

#ifdef TAVOLIN_HAVE_EMULATOR

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QTimer>

namespace testsupport {

namespace {

// The function-local static keeps the emulator alive from the first `instance()` call until
// `shutdown()` resets it, or until static destruction if `shutdown()` never runs.
std::unique_ptr<Emulator>& Instance() {
    static std::unique_ptr<Emulator> e;
    return e;
}

// Only the name "localhost" (in any case) and loopback address literals count. `QHostAddress`
// built from any other name is null and not loopback, so such hosts go to the emulator.
bool IsLoopback(const QString& host) {
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

// The application proxy: the emulator for every host but loopback ones. Web views read the answer
// to the empty query; the network managers ask per address.
class EmulatorProxyFactory : public QNetworkProxyFactory {
public:
    explicit EmulatorProxyFactory(quint16 port) : m_proxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port) {}
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        // A query with no host, as the web views make it, has an empty peer name. That name is not
        // loopback, so the answer is the emulator proxy.
        if (IsLoopback(query.peerHostName())) return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return {m_proxy};
    }

private:
    QNetworkProxy m_proxy;
};

// Waits for a reply in a local loop, at most ten seconds.
EmulatorPage Fetch(QNetworkAccessManager& manager, QNetworkReply* reply) {
    // Owning the reply deletes it when `Fetch` returns. The deadline's connection uses the reply
    // as its context, so the abort lambda cannot outlive it.
    std::unique_ptr<QNetworkReply> owner(reply);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [reply] { reply->abort(); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit `finished` again, so entering the loop would
    // only end at the deadline.
    if (!reply->isFinished()) {
        // Only a bound against a hang: on a busy machine the first request of a test process
        // (network stack start-up included) has been seen to take more than ten seconds.
        deadline.start(60000);
        // Aborting at the deadline also emits `finished`, which ends the loop. The reply then has
        // no HTTP status attribute, so `status` comes back as 0.
        loop.exec();
    }
    Q_UNUSED(manager);
    EmulatorPage page;
    page.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    page.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    page.body = reply->readAll();
    return page;
}

// Starts the emulator before the first test of every program that uses this fixture.
class EmulatorEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Emulator::instance(); }
    void TearDown() override { Emulator::shutdown(); }
};

// `AddGlobalTestEnvironment` takes ownership of the environment. Registering it during static
// initialisation makes `SetUp` run before any test in the program.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new EmulatorEnvironment);

}  // namespace

// The temporary directory is made first because its path becomes the emulator's data folder. If
// listening fails, the failure is recorded and neither the proxy factory nor the configuration is
// installed.
Emulator::Emulator() : m_dir(std::make_unique<QTemporaryDir>()) {
    emu::Options options;
    options.dataDir = m_dir->path();
    m_server = std::make_unique<emu::Emulator>(options);
    if (!m_server->listen()) {
        ADD_FAILURE() << "the emulator cannot listen: " << m_server->errorString().toStdString();
        return;
    }
    // Qt takes ownership of the factory and deletes any previous one.
    QNetworkProxyFactory::setApplicationProxyFactory(new EmulatorProxyFactory(m_server->port()));
    // Same configuration as `useConfig()`, which differs only in passing true as the second
    // argument.
    serviceconfig::set(config(), false);
}

Emulator& Emulator::instance() {
    // Created on first call, whether that comes from the global environment or a test.
    if (!Instance()) Instance().reset(new Emulator());
    return *Instance();
}

void Emulator::shutdown() {
    if (!Instance()) return;
    // The proxy factory is removed before the emulator is destroyed, so later requests are not
    // sent to a port nothing listens on.
    QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
    Instance().reset();
}

quint16 Emulator::port() const { return m_server->port(); }
QString Emulator::proxy() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
QString Emulator::domain() const { return m_server->hosts().domain; }
QString Emulator::dataDir() const { return m_dir->path(); }
emu::DemoMember Emulator::demoMember() const { return emu::ServiceLogic::Demo(); }
emu::Emulator& Emulator::server() { return *m_server; }

// The defaults, with only `domain`, `proxy` and a 20-second timeout replaced.
ServiceConfig Emulator::config() const {
    ServiceConfig c = ServiceConfig::defaults();
    c.domain = domain();
    c.proxy = proxy();
    c.timeoutSeconds = 20;
    return c;
}

void Emulator::useConfig() const { serviceconfig::set(config(), true); }

QString Emulator::wsdlUrl(const QString& hostLabel, const QString& endpoint) const {
    return QStringLiteral("http://%1.%2/services/%3.asmx?WSDL").arg(hostLabel, domain(), endpoint);
}

QByteArray Emulator::control(const QString& command, const QUrlQuery& query, const QByteArray& body, bool post) {
    QUrl url(QStringLiteral("http://127.0.0.1:%1/__emulator/%2").arg(port()).arg(command));
    url.setQuery(query);
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("text/plain; charset=utf-8"));
    const EmulatorPage page = Fetch(manager, post ? manager.post(request, body) : manager.get(request));
    EXPECT_EQ(page.status, 200) << "control command " << command.toStdString() << ": " << page.body.toStdString();
    return page.body;
}

void Emulator::reset() { control(QStringLiteral("reset")); }
void Emulator::clearCalls() { control(QStringLiteral("clear-calls")); }

// The scripted reply travels as the request body; the method, count and after travel in the query.
void Emulator::scriptReply(const QString& method, const QString& reply, int count, int after) {
    control(QStringLiteral("script"),
            QUrlQuery{{QStringLiteral("method"), method},
                      {QStringLiteral("count"), QString::number(count)},
                      {QStringLiteral("after"), QString::number(after)}},
            reply.toUtf8());
}

// Without a method item the latency applies to every service request.
void Emulator::setLatency(int ms, const QString& method) {
    QUrlQuery q{{QStringLiteral("ms"), QString::number(ms)}};
    if (!method.isEmpty()) q.addQueryItem(QStringLiteral("method"), method);
    control(QStringLiteral("latency"), q);
}

// As with latency, leaving out the method item applies the failure to every service request.
void Emulator::failHttp(int status, const QString& method, int count, int after) {
    QUrlQuery q{{QStringLiteral("status"), QString::number(status)},
                {QStringLiteral("count"), QString::number(count)},
                {QStringLiteral("after"), QString::number(after)}};
    if (!method.isEmpty()) q.addQueryItem(QStringLiteral("method"), method);
    control(QStringLiteral("http-error"), q);
}

// Uses the same command as `failHttp`, but selects requests by path prefix and sends no `after`.
void Emulator::failPath(int status, const QString& pathPrefix, int count) {
    control(QStringLiteral("http-error"), QUrlQuery{{QStringLiteral("status"), QString::number(status)},
                                                    {QStringLiteral("count"), QString::number(count)},
                                                    {QStringLiteral("path"), pathPrefix}});
}

void Emulator::errorPageOnPath(const QString& pathPrefix, int count) {
    control(QStringLiteral("error-page"),
            QUrlQuery{{QStringLiteral("count"), QString::number(count)}, {QStringLiteral("path"), pathPrefix}});
}

void Emulator::setPathLatency(int ms, const QString& pathPrefix) {
    control(QStringLiteral("latency"), QUrlQuery{{QStringLiteral("ms"), QString::number(ms)}, {QStringLiteral("path"), pathPrefix}});
}

// Without `kept` the drop happens before the service logic runs; `dropAnswer` adds `kept=1` so the
// call takes effect first.
void Emulator::dropConnection(const QString& method, int count, int after) {
    QUrlQuery q{{QStringLiteral("count"), QString::number(count)}, {QStringLiteral("after"), QString::number(after)}};
    if (!method.isEmpty()) q.addQueryItem(QStringLiteral("method"), method);
    control(QStringLiteral("drop"), q);
}

void Emulator::dropAnswer(const QString& method, int count, int after) {
    control(QStringLiteral("drop"), QUrlQuery{{QStringLiteral("method"), method},
                                              {QStringLiteral("count"), QString::number(count)},
                                              {QStringLiteral("after"), QString::number(after)},
                                              {QStringLiteral("kept"), QStringLiteral("1")}});
}

// Adds `down=1` to a kept drop. Only the `up` command, sent by `serviceBack()`, clears it.
void Emulator::endServiceDuring(const QString& method) {
    control(QStringLiteral("drop"), QUrlQuery{{QStringLiteral("method"), method},
                                              {QStringLiteral("kept"), QStringLiteral("1")},
                                              {QStringLiteral("down"), QStringLiteral("1")}});
}

void Emulator::serviceBack() { control(QStringLiteral("up")); }

void Emulator::hideWsdl(const QString& endpoint, bool hidden) {
    control(QStringLiteral("wsdl"), QUrlQuery{{QStringLiteral("endpoint"), endpoint},
                                              {QStringLiteral("hidden"), hidden ? QStringLiteral("1") : QStringLiteral("0")}});
}

// The notice text goes in the body, so an empty text sends an empty body.
void Emulator::setNotice(int row, bool on, const QString& text) {
    control(QStringLiteral("notice"), QUrlQuery{{QStringLiteral("row"), QString::number(row)},
                                                {QStringLiteral("on"), on ? QStringLiteral("1") : QStringLiteral("0")}},
            text.toUtf8());
}

// The fields are sent as a JSON object body, keyed as the header lists them.
void Emulator::setMember(const QString& name, const QJsonObject& fields) {
    control(QStringLiteral("member"), QUrlQuery{{QStringLiteral("name"), name}}, QJsonDocument(fields).toJson());
}

void Emulator::setHourlyRegistrationLimit(bool on) {
    control(QStringLiteral("registration-limit"), QUrlQuery{{QStringLiteral("on"), on ? QStringLiteral("1") : QStringLiteral("0")}});
}

// The only GET control request. An answer that is not a JSON array yields an empty list, and any
// field a record lacks stays empty or false.
QList<EmulatorCall> Emulator::calls() {
    QList<EmulatorCall> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(control(QStringLiteral("calls"), {}, {}, false)).array()) {
        const QJsonObject o = v.toObject();
        EmulatorCall c;
        c.time = QDateTime::fromString(o[QStringLiteral("time")].toString(), Qt::ISODateWithMs);
        c.endpoint = o[QStringLiteral("endpoint")].toString();
        c.method = o[QStringLiteral("method")].toString();
        c.host = o[QStringLiteral("host")].toString();
        for (const QJsonValue& a : o[QStringLiteral("args")].toArray()) c.args.append(a.toString());
        c.reply = o[QStringLiteral("reply")].toString();
        c.fault = o[QStringLiteral("fault")].toBool();
        c.scripted = o[QStringLiteral("scripted")].toBool();
        out.append(c);
    }
    return out;
}

// Filters the full list, so calls keep the order the emulator reported.
QList<EmulatorCall> Emulator::calls(const QString& method) {
    QList<EmulatorCall> out;
    for (const EmulatorCall& c : calls())
        if (c.method == method) out.append(c);
    return out;
}

// The manager's own proxy overrides the application factory, so even loopback hosts go through the
// emulator. `AlwaysNetwork` makes each call reach it instead of a cache.
EmulatorPage Emulator::get(const QString& url) {
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port()));
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return Fetch(manager, manager.get(request));
}

// Order matters: the base class first sets up this test's data root, then the emulator is reset,
// and only then is the configuration written into that root.
void EmulatorTest::SetUp() {
    DataRootTest::SetUp();
    Emulator::instance().reset();
    Emulator::instance().useConfig();
}

// Unloading queues objects for deferred deletion. Delivering `DeferredDelete` events here deletes
// them before the base teardown, so the next test starts without them.
void MainWindowTest::TearDown() {
    frm个人网站::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EmulatorTest::TearDown();
}

// Keeps only the album with that exact name and removes every blog and micro-blog post. The
// home-page album frame becomes 15 empty names.
void WithoutDemoSamples(emu::Member& demo) {
    demo.albums.erase(std::remove_if(demo.albums.begin(), demo.albums.end(),
                                     [](const emu::Album& a) { return a.name != QStringLiteral("www网站素材"); }),
                      demo.albums.end());
    demo.blogs.clear();
    demo.microBlogs.clear();
    demo.homeAlbums = QStringList(15, QString());
}

}  // namespace testsupport

#endif  // TAVOLIN_HAVE_EMULATOR
