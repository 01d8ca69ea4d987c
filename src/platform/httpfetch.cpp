/*
 * Fetches an HTTP or HTTPS address synchronously and hands its body out in pieces. OpenSession
 * returns a session from an installed factory when there is one, otherwise a NetworkSession, or
 * null without a QCoreApplication. A session's open waits in local event loops until a final
 * status arrives, and returns a NetworkResponse only for a status under 400. The response then
 * reads from the same reply until it ends, fails, or the deadline taken at open runs out, so one
 * deadline covers both the headers and the whole body.
 */
#include "platform/httpfetch.h"

#include "platform/inputguard.h"
#include "platform/serviceconfig.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace httpfetch {

namespace {

// A function-local static, so the factory is constructed on first use.
std::function<std::unique_ptr<Session>()>& factory() {
    static std::function<std::unique_ptr<Session>()> f;
    return f;
}

// Runs a local event loop until the reply signals or the deadline passes; false on time-out.
bool waitForReply(QNetworkReply* reply, const QDeadlineTimer& deadline) {
    // Any of readyRead, metaDataChanged, finished or the timer ends the loop; the caller then
    // looks again at what changed. An already expired deadline returns false without running the
    // loop.
    if (deadline.hasExpired()) return false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(std::chrono::milliseconds(deadline.remainingTime()));
    UserInputGuard guard;
    loop.exec();
    // A single-shot timer is no longer active once it has fired, so an active timer means the
    // reply woke the loop before the deadline.
    return timer.isActive();
}

class NetworkResponse : public Response {
public:
    NetworkResponse(QNetworkReply* reply, QDeadlineTimer deadline) : m_reply(reply), m_deadline(deadline) {}
    // A response dropped before its body ends aborts the transfer, and the reply is deleted later,
    // from the event loop.
    ~NetworkResponse() override {
        if (m_reply) {
            m_reply->abort();
            m_reply->deleteLater();
        }
    }

    // Returns at most kPieceSize bytes; 0 means either the end or a failure, which failed() tells
    // apart. Buffered bytes are handed out first, even after the reply has finished. Only when
    // none remain are the error and a short body checked, and with the reply still running it
    // waits; a timeout fails and aborts.
    qint64 read(char* data, qint64 maxSize) override {
        maxSize = std::min(maxSize, kPieceSize);
        while (!m_failed) {
            if (m_reply->bytesAvailable() > 0) {
                const qint64 got = m_reply->read(data, maxSize);
                if (got > 0) m_received += got;
                return got;
            }
            if (m_reply->isFinished()) {
                // Example: Content-Length 1000 with 600 bytes received and no encoding is a
                // cut-short body, so the read fails instead of looking complete.
                if (m_reply->error() != QNetworkReply::NoError || CutShort(*m_reply, m_received)) m_failed = true;
                return 0;
            }
            if (!waitForReply(m_reply, m_deadline)) {
                m_failed = true;
                m_reply->abort();
            }
        }
        return 0;
    }

    bool failed() const override { return m_failed; }

private:
    // The manager owns its replies, so if the session goes first the reply is deleted with it and
    // this pointer reads null.
    QPointer<QNetworkReply> m_reply;
    QDeadlineTimer m_deadline;
    bool m_failed = false;
    qint64 m_received = 0;
};

class NetworkSession : public Session {
public:
    NetworkSession() {
        // The configured proxy, when there is one, is applied once for the session's manager.
        if (const auto proxy = serviceconfig::current().httpProxy()) m_manager.setProxy(*proxy);
    }

    std::unique_ptr<Response> open(const QString& address) override {
        // Reset first, so a refused address or an unreachable server reports 0.
        m_lastStatus = 0;
        const QUrl url(address.trimmed(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // Only valid absolute http or https addresses with a host are fetched.
        if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) return nullptr;
        QNetworkRequest request(url);
        // Always fetched from the network and never stored in a cache.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("VB OpenUrl"));
        // One deadline, from the configured timeout and at least one second, covers the wait for
        // headers here and every later read.
        const QDeadlineTimer deadline(std::chrono::seconds(std::max(1, serviceconfig::current().timeoutSeconds)));
        QNetworkReply* reply = m_manager.get(request);
        reply->setReadBufferSize(64 * 1024);  // the body streams through, never held whole
        // Wait for the final status line (redirects are followed) or the end.
        while (true) {
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // A 3xx status belongs to a redirect in progress, so the loop waits past it; a
            // finished reply ends the loop whatever its status.
            if (status.isValid() && (status.toInt() < 300 || status.toInt() >= 400)) break;
            if (reply->isFinished()) break;
            if (!waitForReply(reply, deadline)) {
                reply->abort();
                reply->deleteLater();
                return nullptr;
            }
        }
        // No status line at all: the server could not be reached.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // An error status is recorded before the reply is dropped, so the caller can tell a 404
        // from an unreachable host, which reports 0.
        if (status.isValid()) m_lastStatus = status.toInt();
        if (!status.isValid() || status.toInt() >= 400) {
            reply->abort();
            reply->deleteLater();
            return nullptr;
        }
        // The response takes over the reply together with the same deadline.
        return std::make_unique<NetworkResponse>(reply, deadline);
    }

    int lastStatus() const override { return m_lastStatus; }

private:
    QNetworkAccessManager m_manager;
    int m_lastStatus = 0;
};

}  // namespace

bool CutShort(const QNetworkReply& reply, qint64 received) {
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    const QByteArray coding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    // Reads return decoded bytes while an encoded body's Content-Length counts encoded ones, so
    // only identity bodies are compared. Without a Content-Length a body is never judged cut
    // short.
    return length.isValid() && (coding.isEmpty() || coding == "identity") && received < length.toLongLong();
}

std::unique_ptr<Session> OpenSession() {
    // An installed factory is used even without a QCoreApplication.
    if (factory()) return factory()();
    if (!QCoreApplication::instance()) return nullptr;
    return std::make_unique<NetworkSession>();
}

// An empty function brings back the network session.
void SetSessionFactory(std::function<std::unique_ptr<Session>()> f) { factory() = std::move(f); }

}  // namespace httpfetch
