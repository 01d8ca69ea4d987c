#include "foundation/changedoor.h"

#include <QThread>

namespace {
// The event-loop level at which this thread's ChangeCall::send runs its call; -1 while none does.
thread_local int t_lookedUpLevel = -1;

int LoopLevel() { return QThread::currentThread()->loopLevel(); }
}  // namespace

namespace changedoor {

void Pass(const QString& method, Resend resend) {
    if (resend == Resend::SameResult || !kChangingMethods.contains(method)) return;
    if (t_lookedUpLevel != -1 && t_lookedUpLevel == LoopLevel()) return;
    qWarning("tavolin: %s refused: a change goes out through ChangeCall::send only", qUtf8Printable(method));
    if (refused) refused(method);
    throw VbError(VbError::PermissionDenied, method + QStringLiteral(" 未经更改核对，不予发送"), ChangeDoorRefused);
}

LookedUpSend::LookedUpSend() : m_outer(t_lookedUpLevel) { t_lookedUpLevel = LoopLevel(); }

LookedUpSend::~LookedUpSend() { t_lookedUpLevel = m_outer; }

}  // namespace changedoor
