#pragma once
// Calls to the service emulator as they reach it, for tests that drive its logic without a
// program: a call through the one entry every request takes, a publish of a page of one line, and
// a request to one of its hosts or to its control API.
#ifdef TAVOLIN_HAVE_EMULATOR

#include "emulator/emulator.h"
#include "emulator/servicelogic.h"
#include "site/publishcheck.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

namespace testsupport {

// The name, digest and prefix that begin the arguments of a member's own calls.
inline QStringList Who(const emu::Member& m) { return {m.name, m.digest, m.prefix}; }

// A call as the service receives it, through the one entry every request takes.
inline QString SendCall(emu::ServiceLogic& logic, const QString& method, const QStringList& args,
                        const QByteArray& bytes = QByteArray()) {
    QList<soap::Arg> sent;
    for (const QString& a : args) sent.append(soap::Arg::Text(QString(), a));
    if (!bytes.isNull()) sent.append(soap::Arg::Bytes(QString(), bytes));
    return logic.call(method, sent);
}

// The member's site published as one paragraph of text, at the domain its record names.
inline QString PublishText(emu::ServiceLogic& logic, const emu::Member& m, const QString& text) {
    const QString page = QStringLiteral("&x_;p&d_;%1&x_;/p&d_;").arg(text);
    return logic.UploadWebsite2({m.name, QStringLiteral("K2"), m.digest, PublishCheckCode(page), m.prefix, m.domain, QString(),
                                 QStringLiteral("1"), QStringLiteral("x{/F}"), page, QString(), QStringLiteral("2.0")});
}

// A request to a host of the service (the control API on "127.0.0.1").
inline emu::HttpResponse RequestPage(emu::Emulator& e, const QString& host, const QString& path, const QString& query = QString(),
                                     const QByteArray& method = "GET", const QByteArray& body = QByteArray()) {
    emu::HttpRequest r;
    r.method = method;
    r.body = body;
    r.host = host;
    r.authority = host;
    r.path = path;
    r.query = QUrlQuery(query);
    return e.handle(r);
}

}  // namespace testsupport

#endif  // TAVOLIN_HAVE_EMULATOR
