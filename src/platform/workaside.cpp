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

namespace {
thread_local const std::atomic<bool>* t_jobStopped = nullptr;
}  // namespace

bool AsideWorkStopped() { return t_jobStopped && t_jobStopped->load(); }

struct AsideJob::Shared {
    std::mutex mutex;
    std::condition_variable ended;
    QObject* receiver = nullptr;  // hand-overs are posted to it; null once the job is stopped
    std::atomic<bool> stopped{false};
    bool workEnded = false;  // under mutex
    bool completed = false;  // on the windows' thread: every hand-over has run
    bool busyShown = false;  // on the windows' thread
};

namespace {

void EndBusySign(AsideJob::Shared& shared, bool afterPaints) {
    if (!shared.busyShown) return;
    shared.busyShown = false;
    if (afterPaints)
        EndWaitCursorAfterPaints();
    else
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace

AsideJob::AsideJob() = default;

AsideJob::~AsideJob() { stop(); }

bool AsideJob::running() const { return m_shared && !m_shared->stopped && !m_shared->completed; }

void AsideJob::stop() {
    if (!m_shared) return;
    std::shared_ptr<Shared> shared = std::move(m_shared);
    QObject* receiver = nullptr;
    {
        std::lock_guard lock(shared->mutex);
        shared->stopped = true;
        receiver = std::exchange(shared->receiver, nullptr);
    }
    // Hand-overs posted and not yet run go with their receiver.
    delete receiver;
    EndBusySign(*shared, false);
}

void AsideJob::start(std::function<void(const HandOver& handOver)> work) {
    stop();
    auto shared = std::make_shared<Shared>();
    m_shared = shared;
    if (!OnWindowsThread()) {
        work([](const std::function<void()>& f) { f(); });
        shared->workEnded = shared->completed = true;
        return;
    }
    shared->receiver = new QObject;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    shared->busyShown = true;
    if (workaside::whileWorking) workaside::whileWorking();
    std::thread([shared, work = std::move(work), hold = workaside::beforeJobWork] {
        t_jobStopped = &shared->stopped;
        if (hold) hold();
        const HandOver handOver = [&shared](std::function<void()> f) {
            std::lock_guard lock(shared->mutex);
            if (!shared->receiver) return;
            QMetaObject::invokeMethod(shared->receiver, [shared, f = std::move(f)] {
                if (!shared->stopped) f();
            }, Qt::QueuedConnection);
        };
        try {
            work(handOver);
        } catch (...) {
            // A failed read hands nothing over; the job ends as any other.
        }
        // Last, after every hand-over: the job has done all it will.
        handOver([shared] {
            shared->completed = true;
            EndBusySign(*shared, true);
        });
        std::lock_guard lock(shared->mutex);
        shared->workEnded = true;
        shared->ended.notify_all();
        t_jobStopped = nullptr;
    }).detach();
}

void AsideJob::finish() {
    if (!running()) return;
    const std::shared_ptr<Shared> shared = m_shared;
    RunAside([shared] {
        std::unique_lock lock(shared->mutex);
        shared->ended.wait(lock, [&] { return shared->workEnded; });
    });
    // The hand-overs were posted before the work ended: they run now, in order.
    QObject* receiver = shared->receiver;
    if (receiver) QCoreApplication::sendPostedEvents(receiver, QEvent::MetaCall);
}
