/*
 * Implements the SOAP client. MSSoapInit fetches the WSDL with a GET, parses it and resolves the
 * service address, and call turns a method name and arguments into an envelope that it posts. Both
 * go through transfer, which refuses to start while another request is waiting. It then runs the
 * request in a local event loop under a deadline and a size cap. A POST to a plain http URL is
 * handed to post, which writes raw HTTP/1.1 on its own socket and reads the answer with
 * AnswerReader. Every path fills a Transfer, whose flags the callers test in order: timed out, too
 * large, transport failure, then status. call refuses to run until MSSoapInit has succeeded.
 */
#include "platform/soapclient.h"

#include "platform/inputguard.h"
#include "platform/serviceconfig.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// The prefix on every MSSoapInit failure, which the header says callers test for.
const QString kWsdlReader = QStringLiteral("WSDLReader:");

bool isHttpUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// Network-layer failures, as opposed to an HTTP status that Qt also reports as an error.
bool isTransportError(QNetworkReply::NetworkError e) {
    // Qt numbers connection errors below 100, proxy errors from 101 to 199 and protocol errors
    // from 301 to 399. The 200s and 400s stand for HTTP error statuses, which still come with a
    // status code and are reported as that status.
    const int n = int(e);
    return (n >= 1 && n < 200) || (n >= 300 && n < 400);
}

// Formats with four significant digits, so 30000 ms gives "30", 1500 ms gives "1.5" and 250 ms
// gives "0.25".
QString seconds(std::chrono::milliseconds t) {
    const double s = double(t.count()) / 1000.0;
    return QString::number(s, 'g', 4);
}

}  // namespace

// The outcome of one request, filled by transfer or post and read by MSSoapInit and call.
struct SoapClient::Transfer {
    int status = 0;                 // HTTP status, 0 when none arrived
    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false;
    bool requestSent = false;       // every byte of the request was written
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorString;

    // A status of 0 counts as a failure even with NoError, because post reports 0 whenever it took
    // no answer.
    bool transportFailed() const { return timedOut || tooLarge || isTransportError(error) || status == 0; }
};

// The time-out is clamped to at least one second, so a configured 0 or negative value still bounds
// each request at 1 s.
SoapClient::SoapClient(Key)
    : m_manager(std::make_unique<QNetworkAccessManager>()),
      m_timeout(std::chrono::seconds(std::max(1, serviceconfig::current().timeoutSeconds))) {
    // The configured proxy lets the client reach the service (or its emulator) under its own host names.
    if (const auto proxy = serviceconfig::current().httpProxy()) {
        m_manager->setProxy(*proxy);
        // post uses its own socket and never sees the manager's proxy, so the host and port are
        // kept here; a port of 0 tells post to connect directly.
        m_proxyHost = proxy->hostName();
        m_proxyPort = proxy->port();
    }
}

// Defined here, where QNetworkAccessManager is a complete type, so the unique_ptr can delete it.
SoapClient::~SoapClient() = default;

SoapClient::Transfer SoapClient::transfer(const QNetworkRequest& request, const QByteArray* postBody) {
    // One request at a time in the whole program: a timer firing while another request waits must
    // not start a second one inside the first one's event loop.
    if (UserInputGuard::active())
        throw VbError(soap::kErrorNumber, QStringLiteral("另一个网络请求尚未结束，请稍候再试。"));
    // The guard lives until this function returns, so it also covers the post path below.
    UserInputGuard guard;

    // post speaks plain TCP with no TLS, so only http POSTs take it; https and every GET go
    // through the manager.
    if (postBody && request.url().scheme().toLower() == u"http") return post(request, *postBody);
    Transfer t;
    QNetworkReply* reply = postBody ? m_manager->post(request, *postBody) : m_manager->get(request);
    // Owning the reply deletes it on every way out, and with it the connections that use it as
    // context and capture locals by reference.
    std::unique_ptr<QNetworkReply> owner(reply);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // Aborting makes the reply finish and ends the loop; the flag is what tells a time-out apart
    // from the cancellation error that abort leaves behind.
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        t.timedOut = true;
        reply->abort();
    });
    auto tooLarge = [&] {
        t.tooLarge = true;
        reply->abort();
    };
    // Refuses a declared length before any body is read: with the 32 MiB default, a Content-Length
    // of 40000000 aborts at once.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maxReplyBytes) tooLarge();
    });
    // Checks before reading, so the collected body never exceeds the cap.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (t.body.size() + reply->bytesAvailable() > m_maxReplyBytes) {
            tooLarge();
            return;
        }
        t.body += reply->readAll();
    });
    // Connected only if a listener is set now; the lambda checks again because the member may be
    // cleared while the request waits.
    if (postBody && onUploadProgress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [this](qint64 sent, qint64 total) {
            if (onUploadProgress) onUploadProgress(sent, total);
        });
    if (postBody)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [&t](qint64 sent, qint64 total) {
            // A total of 0 or less never marks the request as sent.
            if (total > 0 && sent >= total) t.requestSent = true;
        });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Only a reply that has not yet finished is waited on, and the deadline runs only while the
    // loop does.
    if (!reply->isFinished()) {
        deadline.start(m_timeout);
        loop.exec();
    }
    deadline.stop();
    // Takes what arrived after the last readyRead, under the same cap.
    if (!t.tooLarge && !t.timedOut) {
        if (t.body.size() + reply->bytesAvailable() > m_maxReplyBytes) t.tooLarge = true;
        else t.body += reply->readAll();
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status attribute means no HTTP answer arrived, recorded as 0.
    t.status = status.isValid() ? status.toInt() : 0;
    t.error = reply->error();
    t.errorString = reply->errorString();
    // A rejected reply keeps no partial body.
    if (t.tooLarge) t.body.clear();
    return t;
}

namespace {

// An HTTP/1.1 answer read as it arrives: the head (interim 1xx answers skipped), then a body
// sized by Content-Length, in chunks, or up to the end of the connection.
class AnswerReader {
public:
    // Unknown until the final head is read; ToClose is the default when the head gives no length
    // and no chunking.
    enum class Body { Unknown, Sized, Chunked, ToClose };

    explicit AnswerReader(qint64 maxBody) : m_max(maxBody) {}
    // Takes what arrived; false once the body passes the largest size accepted.
    bool feed(const QByteArray& data) {
        m_pending += data;
        while (!m_complete && !m_pending.isEmpty()) {
            if (m_kind == Body::Unknown) {
                if (!readHead()) break;
            } else if (m_kind == Body::Sized || m_kind == Body::ToClose) {
                // A sized body takes only up to its declared length: with Content-Length 10 and 25
                // bytes pending, 10 are taken and the answer is complete.
                const qint64 take = m_kind == Body::ToClose ? m_pending.size()
                                                            : qMin<qint64>(m_remaining, m_pending.size());
                body += m_pending.left(take);
                m_pending.remove(0, take);
                m_remaining -= take;
                if (m_kind == Body::Sized && m_remaining == 0) m_complete = true;
            } else if (!readChunk()) {
                break;
            }
            // Checked after each step, so an oversized body is reported as soon as it passes
            // m_max.
            if (body.size() > m_max) return false;
        }
        return true;
    }
    // The connection ended: whether the answer was whole.
    bool closed() {
        // Only a body that runs to the close is made whole by the close; a sized or chunked body
        // still incomplete here was cut short.
        if (m_kind == Body::ToClose) m_complete = true;
        return m_complete;
    }
    bool complete() const { return m_complete; }
    bool broken() const { return m_broken; }

    int status = 0;
    QByteArray body;

private:
    // Waits for the blank line; 64 KiB without one marks the answer broken. Lines split on '\n'
    // and trimmed lose their '\r'. "HTTP/1.1 200 OK" gives code 200.
    bool readHead() {
        const qsizetype end = m_pending.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_pending.size() > 64 * 1024) m_broken = m_complete = true;
            return false;
        }
        const QList<QByteArray> lines = m_pending.left(end).split('\n');
        m_pending.remove(0, end + 4);
        const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
        bool ok = false;
        const int code = statusLine.value(1).toInt(&ok);
        if (!statusLine.value(0).startsWith("HTTP/") || !ok) {
            m_broken = m_complete = true;
            return false;
        }
        // An interim head is dropped and m_kind stays Unknown, so the loop in feed reads the next
        // head.
        if (code >= 100 && code < 200) return true;  // the final answer follows
        status = code;
        m_kind = Body::ToClose;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            // Once chunked is seen, a later Content-Length is ignored.
            if (name == "transfer-encoding" && value.toLower().contains("chunked")) {
                m_kind = Body::Chunked;
            } else if (name == "content-length" && m_kind != Body::Chunked) {
                m_remaining = value.toLongLong(&ok);
                if (!ok || m_remaining < 0) {
                    m_broken = m_complete = true;
                    return false;
                }
                m_kind = Body::Sized;
            }
        }
        // A Content-Length of 0 completes the answer with the head alone.
        if (m_kind == Body::Sized && m_remaining == 0) m_complete = true;
        return true;
    }
    // Alternates between copying chunk data while m_remaining is above 0 and reading one
    // CRLF-ended line. That line is either the empty end of the chunk before or a hex size, where
    // "1a;x=y" gives 26. A size of 0 ends the body.
    bool readChunk() {
        if (m_remaining > 0) {
            const qint64 take = qMin<qint64>(m_remaining, m_pending.size());
            body += m_pending.left(take);
            m_pending.remove(0, take);
            m_remaining -= take;
            // After copying data there is more to do only if bytes remain.
            return !m_pending.isEmpty();
        }
        const qsizetype lineEnd = m_pending.indexOf("\r\n");
        if (lineEnd < 0) return false;
        const QByteArray line = m_pending.left(lineEnd).trimmed();
        if (line.isEmpty()) {  // the end of the chunk before
            m_pending.remove(0, lineEnd + 2);
            return true;
        }
        bool ok = false;
        const qint64 size = line.split(';').value(0).trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            m_broken = m_complete = true;
            return false;
        }
        m_pending.remove(0, lineEnd + 2);
        if (size == 0) {
            m_complete = true;  // trailers, if any, are not needed
            return false;
        }
        m_remaining = size;
        return true;
    }

    qint64 m_max;
    Body m_kind = Body::Unknown;
    qint64 m_remaining = 0;
    QByteArray m_pending;
    bool m_complete = false;
    bool m_broken = false;
};

// Lets post report failures with the same codes the manager uses, so call's checks treat both
// paths alike. Through a proxy, refusal, closing and lookup failure are put down to the proxy.
QNetworkReply::NetworkError NetworkErrorOf(QAbstractSocket::SocketError e, bool viaProxy) {
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError:
        return viaProxy ? QNetworkReply::ProxyConnectionRefusedError : QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
        return viaProxy ? QNetworkReply::ProxyConnectionClosedError : QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return viaProxy ? QNetworkReply::ProxyNotFoundError : QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError: return QNetworkReply::TimeoutError;
    default: return QNetworkReply::UnknownNetworkError;
    }
}

}  // namespace

SoapClient::Transfer SoapClient::post(const QNetworkRequest& request, const QByteArray& body) {
    // Qt's network access writes a request's head and body in pieces and leaves Nagle's algorithm
    // on, so a server that delays its acknowledgements (most do) holds each call up to 40 ms. Here
    // the request goes out whole, in one write, with TCP_NODELAY, on a connection of its own.
    const QUrl url = request.url();
    const bool viaProxy = m_proxyPort != 0;
    QByteArray target = viaProxy ? url.toEncoded(QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                                 : url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    // A URL with no path yields an empty target, which HTTP does not allow.
    if (target.isEmpty()) target = "/";
    QByteArray head = "POST " + target + " HTTP/1.1\r\nHost: " + url.host(QUrl::FullyEncoded).toUtf8();
    // The port goes into Host only when the URL names one, as in "h:8080".
    if (url.port() >= 0) head += ':' + QByteArray::number(url.port());
    head += "\r\n";
    for (const QByteArray& name : request.rawHeaderList()) head += name + ": " + request.rawHeader(name) + "\r\n";
    // Connection: close means the server's closing the connection ends a body that has no length.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    const qint64 headSize = head.size();

    Transfer t;
    AnswerReader answer(m_maxReplyBytes);
    QTcpSocket socket;
    // The socket itself connects to the proxy host and speaks HTTP to it, so Qt's own proxy
    // handling must stay out.
    socket.setProxy(QNetworkProxy::NoProxy);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool done = false;
    // done stops the disconnect and error handlers from acting again after the loop has ended, for
    // example when abort below closes the socket.
    const auto finish = [&] {
        done = true;
        loop.quit();
    };
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        t.timedOut = true;
        finish();
    });
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Head and body go out in one write with Nagle off.
        socket.write(head + body);
    });
    qint64 written = 0;
    QObject::connect(&socket, &QTcpSocket::bytesWritten, &loop, [&](qint64 n) {
        written += n;
        if (written >= headSize + body.size()) t.requestSent = true;
        // Progress counts body bytes only: with a 300-byte head and a 1000-byte body, 800 bytes
        // written reports 500 of 1000, and 200 written reports 0.
        if (onUploadProgress) onUploadProgress(qBound<qint64>(0, written - headSize, body.size()), body.size());
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        if (!answer.feed(socket.readAll())) {
            t.tooLarge = true;
            finish();
        } else if (answer.complete()) {
            finish();
        }
    });
    // Reads the last bytes. An answer that is not whole at the close becomes a closed-connection
    // error, blamed on the proxy only if no status line arrived. An error already recorded is
    // kept.
    const auto ended = [&] {
        if (done) return;
        if (!answer.feed(socket.readAll())) t.tooLarge = true;
        else if (!answer.closed() && t.error == QNetworkReply::NoError)
            t.error = NetworkErrorOf(QAbstractSocket::RemoteHostClosedError, viaProxy && answer.status == 0);
        finish();
    };
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, ended);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError e) {
        // Once the answer is whole, later socket errors do not matter.
        if (done || answer.complete()) return;
        if (e != QAbstractSocket::RemoteHostClosedError) {
            t.error = NetworkErrorOf(e, viaProxy);
            t.errorString = socket.errorString();
            finish();
            return;
        }
        // A remote close goes the same way as disconnected, so the answer is judged however the
        // socket reports it.
        ended();
    });
    deadline.start(m_timeout);
    // Only http URLs come here, so a URL with no port uses 80.
    socket.connectToHost(viaProxy ? m_proxyHost : url.host(), viaProxy ? m_proxyPort : quint16(url.port(80)));
    // A failure reported during connectToHost may already have ended the request, and then there
    // is nothing to wait for.
    if (!done) loop.exec();
    deadline.stop();
    // Drops the connection at once, whatever state it is in.
    socket.abort();
    if (!t.timedOut && !t.tooLarge && t.error == QNetworkReply::NoError && answer.broken())
        t.error = QNetworkReply::ProtocolFailure;
    if (t.error != QNetworkReply::NoError && t.errorString.isEmpty())
        t.errorString = QStringLiteral("connection closed before the whole answer arrived");
    // Any failure reports status 0, so transportFailed holds, and a body is handed over only
    // together with a status.
    t.status = t.timedOut || t.error != QNetworkReply::NoError ? 0 : answer.status;
    if (!t.tooLarge && t.status != 0) t.body = answer.body;
    return t;
}

void SoapClient::MSSoapInit(const QString& wsdlUrl, const QString&, const QString&, const QString&) {
    // Cleared first, so a failed reload leaves the client unable to call.
    m_initialised = false;
    m_wsdlUrl = wsdlUrl;
    const QString head = kWsdlReader + QStringLiteral("无法载入服务描述文档（") + wsdlUrl + QStringLiteral("）：");
    const QUrl url(wsdlUrl.trimmed(), QUrl::StrictMode);
    if (!isHttpUrl(url)) throw VbError(soap::kErrorNumber, head + QStringLiteral("地址无效"));

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tavolin SOAP"));
    request.setRawHeader("Accept", "text/xml, application/xml");
    // Always fetched from the network, never from Qt's cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    const Transfer t = transfer(request, nullptr);
    if (t.timedOut) throw VbError(soap::kErrorNumber, head + QStringLiteral("超时（%1 秒）").arg(seconds(m_timeout)));
    if (t.tooLarge) throw VbError(soap::kErrorNumber, head + QStringLiteral("文档过大"));
    // The network layer's wording goes to the log; the thrown message stays general.
    if (t.transportFailed()) {
        qWarning("tavolin: WSDL %s: %s", qUtf8Printable(wsdlUrl), qUtf8Printable(t.errorString));
        throw VbError(soap::kErrorNumber, head + QStringLiteral("与服务器的连接失败"));
    }
    if (t.status != 200) throw VbError(soap::kErrorNumber, head + QStringLiteral("HTTP %1").arg(t.status));
    try {
        m_wsdl = soap::ParseWsdl(t.body);
    } catch (const VbError& e) {
        // Parse errors are thrown again with the prefix, so callers' test for it still holds.
        throw VbError(soap::kErrorNumber, head + e.description());
    }
    // A relative address is relative to the WSDL document.
    const QUrl address = url.resolved(QUrl(m_wsdl.address));
    if (!isHttpUrl(address)) throw VbError(soap::kErrorNumber, head + QStringLiteral("服务地址无效：") + m_wsdl.address);
    m_wsdl.address = address.toString();
    m_initialised = true;
}

QString SoapClient::call(const QString& method, const QList<SoapArgument>& args) {
    if (!m_initialised)
        throw VbError(soap::kErrorNumber, QStringLiteral("SOAP客户端尚未载入服务描述文档，不能调用") + method);
    const soap::WsdlOperation* op = m_wsdl.operation(method);
    if (!op) throw VbError(kNoSuchMethod, QStringLiteral("服务没有此方法：") + method);
    // The count must match exactly; no parameter is optional.
    if (op->inputs.size() != args.size())
        throw VbError(kWrongArgumentCount, QStringLiteral("调用%1的参数个数不对：需要%2个，给了%3个")
                                               .arg(op->name).arg(op->inputs.size()).arg(args.size()));
    QList<soap::Arg> wire;
    wire.reserve(args.size());
    // Arguments are matched to the WSDL input names by position, and byte arrays are sent as
    // base64.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& name = op->inputs.at(i).name;
        wire.append(args.at(i).binary() ? soap::Arg::Bytes(name, args.at(i).bytes())
                                        : soap::Arg::Text(name, args.at(i).text()));
    }
    // Bad element names or text XML cannot hold throw here, before anything is sent.
    const QByteArray envelope = soap::BuildRequest(op->requestNamespace, op->name, wire);

    const QString head = QStringLiteral("调用服务方法%1失败：").arg(op->name);
    QNetworkRequest request{QUrl(m_wsdl.address)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tavolin SOAP"));
    const QString action = op->soapAction.isEmpty() ? soap::DefaultSoapAction(op->requestNamespace, op->name)
                                                    : op->soapAction;
    request.setRawHeader("SOAPAction", '"' + action.toUtf8() + '"');
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    const Transfer t = transfer(request, &envelope);
    // A time-out carries a source that Unanswered and NoAnswer recognise.
    if (t.timedOut)
        throw VbError(soap::kErrorNumber, head + QStringLiteral("超时（%1 秒）").arg(seconds(m_timeout)),
                      QLatin1String(kUnansweredSource));
    if (t.tooLarge) throw VbError(soap::kErrorNumber, head + QStringLiteral("回答过大"));
    if (t.transportFailed()) {
        // The network layer's words are English internals: the log keeps them, the member reads
        // what failed.
        qWarning("tavolin: %s: %s", qUtf8Printable(op->name), qUtf8Printable(t.errorString));
        // Closed after the whole request went out: the service may have done it and not answered.
        // A connection never made, or a garbled answer, is no such case.
        const bool dropped = t.requestSent && t.error != QNetworkReply::ProtocolFailure;
        throw VbError(soap::kErrorNumber, head + QStringLiteral("与服务器的连接失败"),
                      dropped ? QLatin1String(kDroppedSource) : QString());
    }

    // A fault may come with status 500 (the usual) or 200; any other status is an HTTP error.
    soap::Response response;
    try {
        // A reply that is not a SOAP envelope with a status other than 200, such as an HTML error
        // page with 404, is reported as "HTTP 404" rather than as an XML error.
        response = soap::ParseResponse(t.body, op->name);
    } catch (const VbError& e) {
        if (t.status != 200) throw VbError(soap::kErrorNumber, head + QStringLiteral("HTTP %1").arg(t.status));
        throw VbError(soap::kErrorNumber, head + e.description());
    }
    // A fault is thrown whatever the status.
    if (response.isFault) {
        QString text = head + QStringLiteral("服务器报告SOAP错误");
        if (!response.fault.code.isEmpty()) text += QStringLiteral("（") + response.fault.code + QStringLiteral("）");
        text += QStringLiteral("：") + response.fault.string;
        throw VbError(soap::kErrorNumber, text);
    }
    // Even a well-formed result is refused when the status is not 200.
    if (t.status != 200) throw VbError(soap::kErrorNumber, head + QStringLiteral("HTTP %1").arg(t.status));
    return response.result;
}
