#include "foundation/changedoor.h"

#include <QThread>

#include <algorithm>

namespace {
// What this thread's ChangeCall::send runs: the method of its call, its place and event-loop level.
thread_local changedoor::LookedUpSend::Mark t_lookedUp;

int LoopLevel() { return QThread::currentThread()->loopLevel(); }

// A source file named from the tree's top: the compiler gives it as the build was given it.
QString FromTheTop(const char* file) {
    QString path = QString::fromUtf8(file);
    qsizetype top = -1;
    for (const char* folder : {"/src/", "/tests/", "/emulator/", "/bench/", "/fuzz/"})
        top = std::max(top, path.lastIndexOf(QLatin1String(folder)));
    if (top >= 0) return path.mid(top + 1);
    while (path.startsWith(QLatin1String("../")) || path.startsWith(QLatin1String("./"))) path.remove(0, path.indexOf(u'/') + 1);
    return path;
}

// What is wrong with a changing call of method that this thread's send does not let through.
QString WhyRefused(const QString& method, Resend resend) {
    const changedoor::LookedUpSend::Mark& send = t_lookedUp;
    const QString saidSame = resend == Resend::SameResult
        ? QStringLiteral("Resend::SameResult said for a method that kSameResultMethods (%1) does not hold, and ")
              .arg(kSameResultMethods.join(QStringLiteral(", ")))
        : QString();
    if (send.level == -1) return saidSame + QStringLiteral("a changing call outside ChangeCall::send");
    const QString of = QStringLiteral("the ChangeCall::send of %1 (sent from %2)").arg(send.method, send.from);
    if (send.level != LoopLevel())
        return saidSame + QStringLiteral("a changing call from an event loop nested inside %1: a timer's or a prompt's call is no part of "
                                         "that send").arg(of);
    if (send.method.compare(method, Qt::CaseInsensitive) == 0 && send.method != method)
        return saidSame + QStringLiteral("a changing call spelt otherwise than %1: a method goes out in one spelling").arg(of);
    if (send.method != method) return saidSame + QStringLiteral("a changing call inside %1, which sends %2 only").arg(of, send.method);
    return saidSame + QStringLiteral("a second call of %1 inside one send, %2: a send makes one call").arg(method, of);
}
}  // namespace

namespace changedoor {

QString Place(const std::source_location& where) {
    return QStringLiteral("%1 at %2:%3")
        .arg(QString::fromUtf8(where.function_name()), FromTheTop(where.file_name()))
        .arg(where.line());
}

QString Refusal::text() const { return QStringLiteral("the change door refused %1 from %2: %3").arg(method, from, why); }

namespace {
[[noreturn]] void Refuse(const Refusal& refusal) {
    // A refusal no test drives reaches the member as a service error like any other: the line
    // says what it was and where it came from.
    qWarning("tavolin: %s", qUtf8Printable(refusal.text()));
    if (refused) refused(refusal);
    throw VbError(VbError::PermissionDenied, refusal.method + QStringLiteral(" 未经更改核对，不予发送"), ChangeDoorRefused);
}
}  // namespace

void Pass(const QString& method, Resend resend, const std::source_location& where) {
    if (!kChangingMethods.contains(method, Qt::CaseInsensitive)) return;
    LookedUpSend::Mark& send = t_lookedUp;
    if (send.level != -1 && send.level == LoopLevel() && send.method == method && !send.called) {
        send.called = true;
        return;
    }
    if (resend == Resend::SameResult && kSameResultMethods.contains(method)) return;
    Refuse({method, WhyRefused(method, resend), Place(where)});
}

LookedUpSend::LookedUpSend(const QString& method, const std::source_location& where) : m_outer(t_lookedUp) {
    // One send runs at a time on a thread: a send begun inside another's, at any event-loop level,
    // would put its mark over the other's and let its own change out under it.
    if (m_outer.level != -1)
        Refuse({method,
                QStringLiteral("a ChangeCall::send inside the ChangeCall::send of %1 (sent from %2): one send runs at a time")
                    .arg(m_outer.method, m_outer.from),
                Place(where)});
    t_lookedUp = {LoopLevel(), method, Place(where), false};
}

LookedUpSend::~LookedUpSend() { t_lookedUp = m_outer; }

}  // namespace changedoor
