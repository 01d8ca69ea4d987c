#include "foundation/changedoor.h"

#include <QThread>

namespace {
// What this thread's ChangeCall::send runs: the method of its call and the event-loop level.
thread_local changedoor::LookedUpSend::Mark t_lookedUp;

int LoopLevel() { return QThread::currentThread()->loopLevel(); }
}  // namespace

namespace changedoor {

void Pass(const QString& method, Resend resend) {
    if (!kChangingMethods.contains(method, Qt::CaseInsensitive)) return;
    if (t_lookedUp.level != -1 && t_lookedUp.level == LoopLevel() && t_lookedUp.method == method) return;
    if (resend == Resend::SameResult && kSameResultMethods.contains(method)) return;
    qWarning("tavolin: %s refused: a change goes out through ChangeCall::send only", qUtf8Printable(method));
    if (refused) refused(method);
    throw VbError(VbError::PermissionDenied, method + QStringLiteral(" 未经更改核对，不予发送"), ChangeDoorRefused);
}

LookedUpSend::LookedUpSend(const QString& method) : m_outer(t_lookedUp) { t_lookedUp = {LoopLevel(), method}; }

LookedUpSend::~LookedUpSend() { t_lookedUp = m_outer; }

}  // namespace changedoor
