#include "emulator/httpfront.h"

#include "platform/vberror.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtHttpServer/QHttpServerRequest>

#include <algorithm>
#include <climits>
#include <deque>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace emu {

namespace {

constexpr int kMaxHeadBytes = 64 * 1024;
// Past this many open connections the stalest gives way to a new one (see GuardedTcpServer).
constexpr int kMostConnections = 1000;
// A new connection's first second is given to its head, and a request's first second to the
// request, so a call that has only just connected or begun is not taken for a stall (a body may
// follow its head a moment later on a busy line).
constexpr qint64 kFirstSecondMs = 1000;
// While every connection is kept and the cap is reached, the server looks again this often for one
// that may make room.
constexpr int kRoomCheckMs = 50;
// Connections accepted but not yet taken by the HTTP server (which takes each at once): Qt's default.
constexpr int kPendingConnections = 30;

class ConnectionGuard;

// Hands each new connection a guard before the HTTP server connects its own reader, so the guard
// sees every byte first. Each connection costs a descriptor: the server keeps their number under
// a cap below the descriptor limit, with descriptors to spare for the store's files, so an accept
// never fails for want of one. A new connection past the cap takes the place of another, so a
// crowd of silent or slow clients cannot keep a new call from being answered: first the one that
// has waited longest with no request under way, then the request arriving slowest. Never one
// whose request has arrived whole (it is being answered), one younger than its head needs, or a
// request that keeps up a member's rate: when every connection is such, the new one is served and
// no other is accepted (the rest wait in the listen queue) until one of them may go or closes.
class GuardedTcpServer : public QTcpServer {
public:
    GuardedTcpServer(qint64 maxBody, const ConnectionLimits& limits, QObject* parent);
    void forget(ConnectionGuard* guard);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    // The connection that makes room for a new one, or null when every one is kept.
    ConnectionGuard* giveWay() const;
    // Closes connections until the number is back at the cap; accepts again once it is.
    void makeRoom();
    qint64 m_max;
    ConnectionLimits m_limits;
    int m_cap;
    QList<ConnectionGuard*> m_open;
    QTimer m_roomCheck;
    bool m_full = false;  // accepting paused until there is room
};

// Follows the requests of one connection as they arrive: finds each head, answers
// "Expect: 100-continue", and refuses a body beyond the cap (declared or sent) with 413.
class ConnectionGuard : public QObject {
    static constexpr char kName[] = "emu-connection-guard";

public:
    ConnectionGuard(QTcpSocket* socket, qint64 maxBody, const ConnectionLimits& limits, GuardedTcpServer* server)
        : QObject(socket), m_socket(socket), m_server(server), m_max(maxBody), m_requestMs(limits.requestMs),
          m_minRate(qMax<qint64>(1, limits.minBodyBytesPerSecond)),
          m_memberRate(qMax<qint64>(m_minRate, limits.memberBodyBytesPerSecond)), m_quickAck(limits.delayedAcks ? 0 : 1) {
        setObjectName(QLatin1String(kName));
        m_waiting.start();
        connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        connect(socket, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
            if (state == QAbstractSocket::UnconnectedState) leaveServer();
        });
        // Each connection costs a descriptor: one that says nothing, or never finishes its head,
        // is closed rather than held until the process runs out of them.
        m_idle.setSingleShot(true);
        m_idle.setInterval(limits.idleMs);
        connect(&m_idle, &QTimer::timeout, this, [this] { timedOut(); });
        m_idle.start();
        m_headTimer.setSingleShot(true);
        m_headTimer.setInterval(limits.headMs);
        connect(&m_headTimer, &QTimer::timeout, this, [this] { timedOut(); });
        // A trickle of bytes keeps the idle timer off; the whole request has a deadline of its own,
        // put off by each body byte that arrives (see ConnectionLimits), so neither the connection
        // nor the body held so far stays for ever, while a steady upload on a slow line is served.
        m_requestTimer.setSingleShot(true);
        connect(&m_requestTimer, &QTimer::timeout, this, [this] { requestDeadline(); });
    }
    ~ConnectionGuard() override { leaveServer(); }
    // Found by name: without Q_OBJECT the class has no meta-object of its own to look for.
    static ConnectionGuard* of(QTcpSocket* socket) {
        return static_cast<ConnectionGuard*>(socket->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }
    // The request was read whole: what comes next is the head of the next request.
    void answered() {
        if (m_state == State::Chunked) {
            m_state = State::Head;
            m_head.clear();
            m_requestTimer.stop();
        }
    }
    bool refused() const { return m_state == State::Refused; }
    // A connection with no request under way, past its first second, may be closed for a newer
    // one; the one that has waited longest since it opened or was last answered goes first.
    bool idleLongEnough() const {
        if (beingAnswered() || !(m_state == State::Refused || (m_state == State::Head && m_head.isEmpty()))) return false;
        return m_waiting.elapsed() >= kFirstSecondMs;
    }
    qint64 waitingMs() const { return m_waiting.elapsed(); }
    // The rate (bytes a second) at which its request arrives, when it may be closed for a newer
    // connection once nothing idle can go: a request under way, past its first second and the time
    // its head needs at a member's rate, that has not kept up a member's rate since its first
    // byte; -1 otherwise. The slowest goes first.
    qint64 slowRequestRate() const {
        if (beingAnswered() || m_state == State::Refused || (m_state == State::Head && m_head.isEmpty())) return -1;
        const qint64 bytes = m_state == State::Head ? m_head.size() : m_headLength + m_bodyBytes;
        const qint64 headNeedMs = (m_state == State::Head ? m_head.size() : m_headLength) * 1000 / m_memberRate;
        const qint64 age = m_requestClock.elapsed();
        if (age < kFirstSecondMs + headNeedMs || bytes * 1000 >= m_memberRate * (age - headNeedMs)) return -1;
        return bytes * 1000 / age;
    }
    // Leaves the server's count at once, whenever its socket reports the close.
    void evict() {
        leaveServer();
        m_socket->abort();
    }

    // Answers leave in the order their requests came: a delayed answer holds back the answers of
    // the requests behind it on the same connection, which would otherwise overtake it (and, with
    // "Connection: close", shut the connection under it).
    void enqueue(const HttpResponse& response, bool headRequest, bool close) {
        answered();
        m_requestWhole = false;
        const quint64 id = ++m_lastAnswer;
        m_answers.push_back(Answer{id, response, headRequest, close, response.delayMs <= 0});
        // The timer belongs to the guard, so it dies with the connection.
        if (response.delayMs > 0) QTimer::singleShot(response.delayMs, this, [this, id] { ready(id); });
        flush();
    }

private:
    enum class State { Head, Body, Chunked, Refused };

    // A request read whole is being answered until its answer has left: the member has sent
    // everything, and closing the connection now would lose the answer to a change made.
    bool beingAnswered() const { return m_requestWhole || !m_answers.empty() || m_socket->bytesToWrite() > 0; }

    // The whole request's time: its own limit from the first byte of its head, and for each body
    // byte so far the time it takes at the slowest rate served, so a body that keeps arriving at
    // that rate is never cut. (At the cap the slowest body makes room: see GuardedTcpServer.)
    void armRequestDeadline() {
        const qint64 earned = m_requestMs + m_bodyBytes * 1000 / m_minRate;
        m_requestTimer.start(int(std::clamp<qint64>(earned - m_requestClock.elapsed(), 0, INT_MAX)));
        m_deadlinePutOff = false;
    }

    void requestDeadline() {
        // Bytes that came while the server was busy elsewhere are read and counted before the
        // request is judged, once: a late timer must not cut a client that kept its pace.
        int pending = 0;
        if (!m_deadlinePutOff && ::ioctl(int(m_socket->socketDescriptor()), FIONREAD, &pending) == 0 && pending > 0) {
            m_deadlinePutOff = true;
            m_requestTimer.start(10);
            return;
        }
        m_socket->abort();
    }

    void timedOut() {
        // An answer still on its way (a delayed one) keeps the connection.
        if (!m_answers.empty()) {
            m_idle.start();
            return;
        }
        m_socket->abort();
    }

    void onReadyRead() {
        // Acknowledge at once: a client that writes its request in pieces without TCP_NODELAY
        // otherwise waits for the delayed acknowledgement, 40 ms a call. The kernel resets the
        // option by itself, so it is set again at every read, also in the delayed mode.
        ::setsockopt(int(m_socket->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &m_quickAck, sizeof m_quickAck);
        m_idle.start();
        if (m_state == State::Refused) {
            m_socket->skip(m_socket->bytesAvailable());  // nothing more reaches the server
            return;
        }
        feed(m_socket->peek(m_socket->bytesAvailable()));
    }

    void feed(QByteArray data) {
        while (!data.isEmpty() && m_state != State::Refused) {
            if (m_state == State::Head) {
                if (m_head.isEmpty() && !m_headTimer.isActive()) {
                    m_headTimer.start();
                    m_requestClock.start();
                    m_bodyBytes = 0;
                    armRequestDeadline();
                }
                m_head += data;
                data.clear();
                const qsizetype end = m_head.indexOf("\r\n\r\n");
                // Too long a head is refused however it came: in pieces or in one.
                if (end > kMaxHeadBytes || (end < 0 && m_head.size() > kMaxHeadBytes)) {
                    refuse(431);
                    return;
                }
                if (end < 0) return;
                data = m_head.mid(end + 4);
                m_headLength = end + 4;
                m_headTimer.stop();
                headComplete(m_head.left(end));
                m_head.clear();
                if (m_state == State::Head) {
                    m_requestWhole = true;  // a request without a body
                    m_requestTimer.stop();
                }
            } else if (m_state == State::Body) {
                const qint64 take = qMin<qint64>(m_remaining, data.size());
                m_remaining -= take;
                m_bodyBytes += take;
                data = data.mid(take);
                if (m_remaining == 0) {
                    m_state = State::Head;
                    m_requestWhole = true;
                    m_requestTimer.stop();
                } else {
                    armRequestDeadline();
                }
            } else {  // chunked: counted until the answer
                m_chunked += data.size();
                m_bodyBytes += data.size();
                data.clear();
                if (m_chunked > m_max) refuse(413);
                else armRequestDeadline();
            }
        }
    }

    void headComplete(const QByteArray& head) {
        qint64 length = 0;
        bool chunked = false, expectContinue = false;
        const QList<QByteArray> lines = head.split('\n');
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") {
                bool ok = false;
                length = value.toLongLong(&ok);
                if (!ok || length < 0) length = m_max + 1;
            } else if (name == "transfer-encoding") {
                chunked = value.toLower().contains("chunked");
            } else if (name == "expect") {
                expectContinue = value.toLower() == "100-continue";
            }
        }
        if (length > m_max) {
            refuse(413);
            return;
        }
        if (expectContinue) m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        if (chunked) {
            m_state = State::Chunked;
            m_chunked = 0;
        } else if (length > 0) {
            m_state = State::Body;
            m_remaining = length;
        }
        m_bodyBytes = 0;
    }

    struct Answer {
        quint64 id;
        HttpResponse response;
        bool headRequest;
        bool close;
        bool ready;
    };

    void ready(quint64 id) {
        for (Answer& a : m_answers)
            if (a.id == id) a.ready = true;
        flush();
    }

    void flush() {
        while (!m_answers.empty() && m_answers.front().ready) {
            const Answer a = m_answers.front();
            m_answers.pop_front();
            if (m_socket->state() != QAbstractSocket::ConnectedState) {
                m_answers.clear();
                return;
            }
            WriteResponse(m_socket, a.response, a.headRequest, a.close);
            m_idle.start();
            m_waiting.start();
            if (a.close || a.response.drop) {
                m_answers.clear();  // the connection is closing: nothing more goes out on it
                return;
            }
        }
    }

    void leaveServer() {
        if (m_server) m_server->forget(this);
        m_server = nullptr;
    }

    void refuse(int status) {
        m_state = State::Refused;
        m_headTimer.stop();
        m_requestTimer.stop();
        HttpResponse r = HttpResponse::Text(status == 413 ? QStringLiteral("请求内容过大。") : QStringLiteral("请求头过大。"), status);
        m_socket->skip(m_socket->bytesAvailable());
        m_socket->write(SerializeResponse(r, false, true));
        m_socket->disconnectFromHost();
    }

    QTcpSocket* m_socket;
    QPointer<GuardedTcpServer> m_server;  // null once the connection closed or the server went
    qint64 m_max;
    State m_state = State::Head;
    QByteArray m_head;
    qint64 m_remaining = 0;
    qint64 m_chunked = 0;
    qint64 m_bodyBytes = 0;  // of the request being read
    bool m_requestWhole = false;  // read whole, its answer not yet handed over
    qint64 m_headLength = 0;      // of the request being read, once whole
    bool m_deadlinePutOff = false;
    int m_requestMs;
    qint64 m_minRate;
    qint64 m_memberRate;
    int m_quickAck;
    std::deque<Answer> m_answers;
    quint64 m_lastAnswer = 0;
    QTimer m_idle;
    QTimer m_headTimer;
    QTimer m_requestTimer;
    QElapsedTimer m_waiting;
    QElapsedTimer m_requestClock;  // since the first byte of the request's head
};

// Connections kept open at once: the descriptor limit less those kept for the store's files, Qt's
// own and the listening socket (a quarter of the limit, between 16 and 64).
int ConnectionCap() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMostConnections;
    const qint64 descriptors = qint64(limit.rlim_cur);
    const qint64 reserve = std::clamp<qint64>(descriptors / 4, 16, 64);
    return int(std::clamp<qint64>(descriptors - reserve, 1, kMostConnections));
}

GuardedTcpServer::GuardedTcpServer(qint64 maxBody, const ConnectionLimits& limits, QObject* parent)
    : QTcpServer(parent), m_max(maxBody), m_limits(limits), m_cap(ConnectionCap()) {
    m_roomCheck.setInterval(kRoomCheckMs);
    connect(&m_roomCheck, &QTimer::timeout, this, [this] { makeRoom(); });
    // Should an accept fail all the same (descriptors taken elsewhere), Qt stops accepting; the
    // server takes up again a moment later rather than never, and never retries in a busy loop.
    connect(this, &QTcpServer::acceptError, this, [this] {
        pauseAccepting();
        QTimer::singleShot(100, this, [this] {
            if (!m_full) resumeAccepting();
        });
    });
}

void GuardedTcpServer::forget(ConnectionGuard* guard) {
    m_open.removeOne(guard);
    if (m_full && m_open.size() <= m_cap) makeRoom();
}

ConnectionGuard* GuardedTcpServer::giveWay() const {
    ConnectionGuard* stalest = nullptr;
    for (ConnectionGuard* guard : m_open)
        if (guard->idleLongEnough() && (!stalest || guard->waitingMs() > stalest->waitingMs())) stalest = guard;
    if (stalest) return stalest;
    ConnectionGuard* slowest = nullptr;
    qint64 slowestRate = -1;
    for (ConnectionGuard* guard : m_open)
        if (const qint64 rate = guard->slowRequestRate(); rate >= 0 && (!slowest || rate < slowestRate)) {
            slowest = guard;
            slowestRate = rate;
        }
    return slowest;
}

void GuardedTcpServer::makeRoom() {
    while (m_open.size() > m_cap) {
        ConnectionGuard* guard = giveWay();
        if (!guard) {
            // Every connection is kept for now: no other is accepted until one may go. With no
            // room for pending connections the server also stops the accepts of the burst under
            // way, so the rest wait in the listen queue rather than be closed.
            if (!m_full) {
                pauseAccepting();
                setMaxPendingConnections(0);
            }
            m_full = true;
            m_roomCheck.start();
            return;
        }
        guard->evict();
    }
    m_roomCheck.stop();
    if (m_full) {
        m_full = false;
        setMaxPendingConnections(kPendingConnections);
        resumeAccepting();
    }
}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        return;
    }
    if (m_open.size() >= m_cap) {
        if (ConnectionGuard* guard = giveWay()) {
            guard->evict();
        } else if (m_full) {
            // Already one past the cap (the accepts are stopped, see makeRoom): closed rather than
            // let the descriptors run out.
            socket->abort();
            delete socket;
            return;
        }
    }
    // One more than the cap stays within the descriptors kept spare while room is made.
    m_open.append(new ConnectionGuard(socket, m_max, m_limits, this));
    addPendingConnection(socket);
    if (m_open.size() > m_cap) makeRoom();
}

QByteArray MethodName(QHttpServerRequest::Method m) {
    switch (m) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Connect: return "CONNECT";
    case QHttpServerRequest::Method::Trace: return "TRACE";
    default: return QByteArray();
    }
}

}  // namespace

void WriteResponse(QTcpSocket* socket, const HttpResponse& response, bool headRequest, bool close) {
    if (response.drop) {
        // Broken off halfway: the head and part of the body, then the connection closes. (A
        // connection closed before any answer would be sent again by the client's network layer.)
        HttpResponse partial = response;
        partial.contentType = "text/xml; charset=utf-8";
        partial.body = QByteArray(64, ' ');
        QByteArray bytes = SerializeResponse(partial, false, true);
        bytes.replace("Content-Length: 64", "Content-Length: 4096");
        socket->write(bytes);
        socket->disconnectFromHost();
        return;
    }
    socket->write(SerializeResponse(response, headRequest, close));
    if (close) socket->disconnectFromHost();
}

HttpFront::HttpFront(Handler handler, qint64 maxBodyBytes, const ConnectionLimits& limits, QObject* parent)
    : QAbstractHttpServer(parent), m_handler(std::move(handler)), m_max(maxBodyBytes), m_limits(limits) {}

quint16 HttpFront::listenLocal(quint16 port, QString* error) {
    auto* server = new GuardedTcpServer(m_max, m_limits, this);
    if (!server->listen(QHostAddress::LocalHost, port)) {
        if (error) *error = server->errorString();
        delete server;
        return 0;
    }
    bind(server);
    return server->serverPort();
}

bool HttpFront::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    if (auto* guard = ConnectionGuard::of(socket); guard && guard->refused()) return true;
    HttpRequest r;
    r.method = MethodName(request.method());
    const QUrl url = request.url();
    // Qt reads the host from the Host header when there is one, else from an absolute request line.
    r.host = url.host().toLower();
    r.authority = url.port() > 0 ? r.host + QLatin1Char(':') + QString::number(url.port()) : r.host;
    // Every escape decoded, "%23" and "%25" too, so a hosted file's album or name holding them is found.
    const QString path = DecodeUrlText(url.path(QUrl::FullyEncoded));
    r.path = path.isEmpty() ? QStringLiteral("/") : path;
    r.query = request.query();
    r.headers = request.headers();
    r.body = request.body();

    const bool head = r.method == "HEAD";
    const bool close = r.header("Connection").toLower().contains("close");
    Answer(socket, HandleGuarded(m_handler, r), head, close);
    return true;
}

HttpResponse HandleGuarded(const std::function<HttpResponse(const HttpRequest&)>& handler, const HttpRequest& r) {
    // No request may end the process: whatever escapes the handling of one is logged and answered
    // with 500, and the server goes on serving the others.
    QString why;
    try {
        return handler(r);
    } catch (const VbError& e) {
        why = e.description();
    } catch (const std::exception& e) {
        why = QString::fromLocal8Bit(e.what());
    } catch (...) {
        why = QStringLiteral("unknown exception");
    }
    qWarning("tavolin-service: %s %s failed: %s", r.method.constData(), qUtf8Printable(r.path), qUtf8Printable(why));
    return HttpResponse::Text(QStringLiteral("服务器内部错误。"), 500);
}

void HttpFront::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
    Answer(socket, HttpResponse::Text(QStringLiteral("Not Found"), 404), false, false);
}

void HttpFront::Answer(QTcpSocket* socket, const HttpResponse& response, bool headRequest, bool close) {
    if (auto* guard = ConnectionGuard::of(socket)) {
        guard->enqueue(response, headRequest, close);
        return;
    }
    // A socket without a guard (none is made that way): at once, or later while it still lives.
    if (response.delayMs <= 0) {
        WriteResponse(socket, response, headRequest, close);
        return;
    }
    QPointer<QTcpSocket> alive(socket);
    QTimer::singleShot(response.delayMs, socket, [alive, response, headRequest, close] {
        if (alive && alive->state() == QAbstractSocket::ConnectedState) WriteResponse(alive, response, headRequest, close);
    });
}

}  // namespace emu
