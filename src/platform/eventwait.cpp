#include "platform/eventwait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace {

// Handles events for ms: what is pending, then the deferred deletions, then a sleep of at most
// 10 ms before looking again.
void HandleEventsFor(int ms) {
    QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    qint64 remaining = ms;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(remaining));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        remaining = deadline.remainingTime();
        if (remaining <= 0) break;
        QThread::msleep(std::min<qint64>(10, remaining));
        remaining = deadline.remainingTime();
    } while (remaining > 0);
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int sliceMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= timeoutMs) return false;
        HandleEventsFor(sliceMs);
    }
    return true;
}
