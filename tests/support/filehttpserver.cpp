/*
 * Serves a small HTTP server on a loopback port that answers each request from a table of replies
 * keyed by exact path, or with a 404 page. It records every requested path in order. It reads
 * requests until the blank line ending the head and answers from the request line alone, ignoring
 * any body. While holding is set, each answer is queued instead of sent, and `release()` sends the
 * queued answers in arrival order.
 */
#include "support/filehttpserver.h"

#include <QPointer>
#include <QTcpSocket>

#include <utility>

namespace testsupport {

FileHttpServer::FileHttpServer() {
    // Port 0 lets the system choose a free port; `url()` reads the chosen one back.
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { onConnection(); });
}

QString FileHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void FileHttpServer::onConnection() {
    // Takes every pending connection, since one signal can stand for several.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Each socket has its own buffer, so a head split across several reads is assembled before
        // it is parsed.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            // The request line: "GET /path HTTP/1.1".
            const QList<QByteArray> parts = buffer->left(buffer->indexOf("\r\n")).split(' ');
            // Clearing the buffer after the first head means anything else already read on this
            // socket is discarded.
            buffer->clear();
            // The path is taken as sent, query included; a request line without a second part
            // records an empty path.
            const QString path = parts.size() > 1 ? QString::fromUtf8(parts[1]) : QString();
            m_requests.append(path);
            Reply reply;
            if (m_replies.contains(path)) {
                reply = m_replies.value(path);
            } else {
                reply.status = 404;
                reply.body = "<html><body>Not Found</body></html>";
                reply.contentType = "text/html";
            }
            // The reply is copied into the closure, and the `QPointer` lets a held answer notice
            // that its socket was deleted.
            auto answer = [socket = QPointer<QTcpSocket>(socket), reply] {
                if (!socket) return;  // the client gave up meanwhile
                QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
                head += "Content-Type: " + reply.contentType + "\r\n";
                head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
                head += "Connection: close\r\n\r\n";
                socket->write(head);
                // `Content-Length` always gives the full size, so cutting the body at `dropAfter`
                // leaves the client one body short of it.
                socket->write(reply.dropAfter < 0 ? reply.body : reply.body.left(reply.dropAfter));
                // Only a stalling reply that also cuts its body keeps the connection open; every
                // other reply closes it after writing.
                if (!(reply.stall && reply.dropAfter >= 0)) socket->disconnectFromHost();
            };
            if (m_holding)
                m_held.append(answer);
            else
                answer();
        });
    }
}

void FileHttpServer::release() {
    // The queue is emptied before the answers run, so answers queued meanwhile wait for the next
    // `release()`.
    const QList<std::function<void()>> held = std::exchange(m_held, {});
    for (const std::function<void()>& answer : held) answer();
}

}  // namespace testsupport
