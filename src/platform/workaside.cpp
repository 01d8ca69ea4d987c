#include "platform/workaside.h"

#include "platform/inputguard.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

bool OnWindowsThread() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

const QEvent::Type kCursorBack = QEvent::Type(QEvent::registerEventType());

// Gives a wait cursor back when its event comes: posted below the paints' own priority, it comes
// after every paint queued before it.
class CursorGiver : public QObject {
protected:
    bool event(QEvent* e) override {
        if (e->type() != kCursorBack) return QObject::event(e);
        QGuiApplication::restoreOverrideCursor();
        return true;
    }
};

CursorGiver& Giver() {
    static auto* giver = new CursorGiver;  // made on the windows' thread, kept for the run
    return *giver;
}

}  // namespace

void ShowWaitCursor() {
    if (OnWindowsThread()) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void EndWaitCursorAfterPaints() {
    if (OnWindowsThread())
        QCoreApplication::postEvent(&Giver(), new QEvent(kCursorBack), int(Qt::LowEventPriority) - 1);
}

void RunAside(const std::function<void()>& work) {
    if (!OnWindowsThread()) {
        work();
        return;
    }
    ShowWaitCursor();
    const std::function<void()> watch = workaside::whileWorking;
    std::mutex mutex;
    std::condition_variable released;
    bool held = bool(watch);
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    QEventLoop loop;
    std::thread worker([&] {
        if (held) {
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return !held; });
        }
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    {
        UserInputGuard guard;
        if (watch) {
            watch();
            {
                std::lock_guard lock(mutex);
                held = false;
            }
            released.notify_one();
        }
        while (!done) loop.exec();
    }
    worker.join();
    EndWaitCursorAfterPaints();
    if (failure) std::rethrow_exception(failure);
}
