#pragma once
// The HTTP side of the emulator over Qt HttpServer's low-level server, with what that server
// leaves to us: a guard reads each request head before the server does, answers
// "Expect: 100-continue", and refuses bodies over the cap with 413 before they pile up in memory;
// answers are written by us, so HEAD works and a delayed answer goes out only while its client's
// socket still exists; the number of open connections stays under the descriptor limit.
#include "emulator/http.h"

#include <QtHttpServer/QAbstractHttpServer>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace emu {

// How long a connection may stay silent, how long the head of a request may take to arrive, and
// how long the whole request (head and body) before the connection is closed. The whole request's
// time grows with its body: each byte that arrives earns the time it takes at the slowest rate
// still served, so an upload that keeps arriving at that rate goes through however long it takes,
// while a trickle is cut. Only at the connection cap does a slow body go sooner: the slowest makes
// room for a new connection, never one arriving at a member's rate.
struct ConnectionLimits {
    int idleMs = 60000;
    int headMs = 30000;
    int requestMs = 60000;
    qint64 minBodyBytesPerSecond = 1024;
    qint64 memberBodyBytesPerSecond = 4096;
    // Acknowledge as a server with delayed acknowledgements does (up to 40 ms after a read) rather
    // than at once, to measure what a client that writes a request in pieces loses on a network.
    bool delayedAcks = false;
};

class HttpFront : public QAbstractHttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    HttpFront(Handler handler, qint64 maxBodyBytes, const ConnectionLimits& limits = {}, QObject* parent = nullptr);

    // Listens on 127.0.0.1 at the port (0: a free one); the port, or 0 on failure.
    quint16 listenLocal(quint16 port, QString* error);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    // Hands the answer to the connection's queue, which sends it in its request's turn.
    static void Answer(QTcpSocket* socket, const HttpResponse& response, bool headRequest, bool close);

    Handler m_handler;
    qint64 m_max;
    ConnectionLimits m_limits;
};

// The handler's answer to the request, or 500 when handling it threw (logged on stderr).
HttpResponse HandleGuarded(const std::function<HttpResponse(const HttpRequest&)>& handler, const HttpRequest& r);

// Writes the response on the socket now (or breaks it off and closes the connection for a dropped
// answer).
void WriteResponse(QTcpSocket* socket, const HttpResponse& response, bool headRequest, bool close);

}  // namespace emu
