#pragma once
// Synchronous HTTP downloads on the user-interface thread: open an address, then read its body in
// pieces. Waiting happens in a local event loop with user input discarded, bounded by the
// configured time-out; the configured proxy is honoured and every fetch comes from the server.
#include <QString>

#include <functional>
#include <memory>

class QNetworkReply;

namespace httpfetch {

// The size of one piece read from a response.
inline constexpr qint64 kPieceSize = 2048;

class Response {
public:
    virtual ~Response() = default;
    // Reads the next piece of at most maxSize bytes, waiting for it; 0 at the end of the body or
    // when the transfer broke off (see failed()).
    virtual qint64 read(char* data, qint64 maxSize) = 0;
    // True once the transfer broke off before the whole body came (dropped connection, time-out).
    virtual bool failed() const = 0;
};

class Session {
public:
    virtual ~Session() = default;
    // Opens an http or https address; null when it cannot be opened: another scheme, no
    // connection, an HTTP status of 400 or more, or the time-out.
    virtual std::unique_ptr<Response> open(const QString& url) = 0;
    // The HTTP status the last open was answered with; 0 when no answer came.
    virtual int lastStatus() const { return 0; }
};

// A session over the network; null when none can be made (no application object).
std::unique_ptr<Session> OpenSession();

// Whether a finished reply's body, received bytes long, is shorter than its header announced: a
// connection closed early, which Qt may report as a reply finished without error, depending on
// when it notices the close. A body with a content coding is not judged (its length is the
// coded one).
bool CutShort(const QNetworkReply& reply, qint64 received);

// Tests replace what OpenSession makes; an empty function restores the network session.
void SetSessionFactory(std::function<std::unique_ptr<Session>()> factory);

}  // namespace httpfetch
