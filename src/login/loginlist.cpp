/*
 * Reads and rewrites the remembered-login table of the data file; each change reads the whole
 * list, edits a copy and writes it all back through writeList. Rows are matched by member name in
 * field 1. Token reads and token updates act on a row only when field 0 equals this machine's
 * code, so a list from another machine yields no token. The stored token in field 2 and the
 * waiting change tokens in field 4 together decide which tokens a remembered login sends.
 */
#include "login/loginlist.h"

#include "foundation/machine.h"
#include "foundation/settings.h"
#include "foundation/tabletext.h"
#include "login/logintoken.h"
#include "platform/paths.h"
#include "platform/vberror.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString kTableName = QStringLiteral("LoginList");

// Gives every row exactly five fields, whatever width the file had, so later code can index fields
// 0 to 4 directly.
Table normalised(const Table& t) {
    Table out(t.rows(), kLoginListFields);
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < kLoginListFields; ++c) out(r, c) = t.value(r, c);
    return out;
}

// A list the disk refuses is not the login's failure: the member is told once that the choice
// could not be kept, and the login goes on.
bool writeList(const Table& list) {
    // The data folder is created first so that a missing folder does not turn into a write
    // failure.
    QDir().mkpath(QFileInfo(LoginListPath()).absolutePath());
    if (const int error = WriteTableFileOrError(list, LoginListPath(), kTableName)) {
        TellSettingsNotKept(LoginListPath(), error);
        return false;
    }
    return true;
}
}  // namespace

QString LoginListPath() { return paths::InRoot(QStringLiteral("data/g1.dat")); }

QString ThisMachineCode() { return MakeMachineCode(QString::number(GetVolumeSerial(QStringLiteral("c:\\")))); }

Table ReadLoginList() {
    Table t;
    try {
        t = ReadTableFile(LoginListPath(), kTableName);
    } catch (const VbError&) {
        return Table(0, kLoginListFields);
    }
    if (t.isNull()) return Table(0, kLoginListFields);
    return normalised(t);
}

QStringList RememberedMemberNames() {
    QStringList names;
    const Table list = ReadLoginList();
    for (int r = 0; r < list.rows(); ++r) names.append(list(r, 1));
    return names;
}

QString RememberedToken(const QString& name) {
    Table rows;
    try {
        rows = SelectTableRows(LoginListPath(), kTableName, 1, name);
    } catch (const VbError&) {
        return QString();
    }
    // A "null" first field is taken as no row for the name.
    if (rows.value(0, 0) == QLatin1String("null")) return QString();
    if (rows.value(0, 0) != ThisMachineCode()) return QString();
    return rows.value(0, 2);
}

Table WithLoginEntry(const Table& list, const QStringList& entry) {
    const Table in = normalised(list);
    int found = -1;
    for (int r = 0; r < in.rows(); ++r)
        if (in(r, 1) == entry.value(1)) {
            found = r;
            break;
        }
    // A found row is overwritten by the rows before it moving down; otherwise every row moves down
    // and whatever passes the tenth place is dropped.
    const int rows = found >= 0 ? in.rows() : qMin(in.rows() + 1, kLoginListMaxRows);
    Table out(rows, kLoginListFields);
    for (int c = 0; c < kLoginListFields; ++c) out(0, c) = entry.value(c);
    int to = 1;
    for (int r = 0; r < in.rows() && to < rows; ++r) {
        if (r == found) continue;
        for (int c = 0; c < kLoginListFields; ++c) out(to, c) = in(r, c);
        ++to;
    }
    return out;
}

void StoreLoginEntry(const QString& member, const QString& token, const QString& prefix) {
    const Table list = ReadLoginList();
    QString code;
    try {
        code = ThisMachineCode();
    } catch (const VbError&) {
    }
    // The new row's field 4 is empty, so storing an entry drops any waiting change tokens; a
    // machine code that cannot be made is stored empty.
    writeList(WithLoginEntry(list, {code, member, token, prefix, QString()}));
}

bool UpdateRememberedLoginToken(const QString& member, const QString& newPassword) {
    Table list = ReadLoginList();
    const QString code = ThisMachineCode();
    for (int r = 0; r < list.rows(); ++r) {
        if (list(r, 1) != member) continue;
        // Only the first row with the name is looked at; a row without a token or from another
        // machine is left untouched.
        if (list(r, 2).isEmpty() || list(r, 0) != code) return false;
        list(r, 2) = LoginToken(newPassword);
        list(r, 4).clear();
        return writeList(list);
    }
    return false;
}

bool RememberUnansweredPasswords(const QString& member, const QStringList& newestFirst) {
    Table list = ReadLoginList();
    QString code;
    try {
        code = ThisMachineCode();
    } catch (const VbError&) {
        return false;
    }
    for (int r = 0; r < list.rows(); ++r) {
        if (list(r, 1) != member) continue;
        if (list(r, 2).isEmpty() || list(r, 0) != code) return false;
        QStringList tokens;
        for (const QString& password : newestFirst) tokens << LoginToken(password);
        const QString kept = tokens.join(QLatin1Char(' '));
        // Unchanged tokens are not written again; an empty list clears field 4.
        if (list(r, 4) == kept) return false;
        list(r, 4) = kept;
        return writeList(list);
    }
    return false;
}

QStringList RememberedTokensToTry(const QString& name) {
    const QString token = RememberedToken(name);
    if (token.isEmpty()) return {};
    const Table list = ReadLoginList();
    // A kept entry that is no token (a damaged list) is passed over: sent, the service would
    // refuse the login as malformed before the right token were tried.
    static const QRegularExpression kToken(QStringLiteral("^[0-9a-fA-F]{37}$"));
    QStringList tries;
    for (int r = 0; r < list.rows(); ++r)
        if (list(r, 1) == name)
            for (const QString& kept : list(r, 4).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (kToken.match(kept).hasMatch()) tries << kept;
    // Removing the token first keeps it exactly once and last: field 4 "T2 T1" with token T0 gives
    // T2, T1, T0.
    tries.removeAll(token);
    return tries << token;
}
