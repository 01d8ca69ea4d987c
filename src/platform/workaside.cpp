#include "platform/workaside.h"

#include "platform/inputguard.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

bool OnWindowsThread() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

// Every sign of work up, oldest first, by its number and cursor. While any is up one override
// cursor shows, the latest sign's: a sign that goes gives back its own, never another's (the
// application's stack of override cursors pops only the top one, whichever sign put it there).
struct Sign {
    int number;
    Qt::CursorShape shape;
};
std::vector<Sign>& Signs() {
    static std::vector<Sign> signs;
    return signs;
}
bool& OverrideShown() {
    static bool shown = false;
    return shown;
}

void ShowLatestSign() {
    const std::vector<Sign>& signs = Signs();
    if (signs.empty()) {
        if (std::exchange(OverrideShown(), false)) QGuiApplication::restoreOverrideCursor();
        return;
    }
    const QCursor cursor(signs.back().shape);
    if (std::exchange(OverrideShown(), true))
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

int ShowSign(Qt::CursorShape shape) {
    static int made = 0;
    Signs().push_back({++made, shape});
    ShowLatestSign();
    return made;
}

void EndSign(int number) {
    std::vector<Sign>& signs = Signs();
    std::erase_if(signs, [number](const Sign& s) { return s.number == number; });
    ShowLatestSign();
}

class CursorBack : public QEvent {
public:
    explicit CursorBack(int sign) : QEvent(type()), sign(sign) {}
    static QEvent::Type type() {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    const int sign;
};

// Gives a sign's cursor back when its event comes: posted below the paints' own priority, it comes
// after every paint queued before it.
class CursorGiver : public QObject {
protected:
    bool event(QEvent* e) override {
        if (e->type() != CursorBack::type()) return QObject::event(e);
        EndSign(static_cast<CursorBack*>(e)->sign);
        return true;
    }
};

CursorGiver& Giver() {
    static auto* giver = new CursorGiver;  // made on the windows' thread, kept for the run
    return *giver;
}

thread_local const std::atomic<bool>* t_workStopped = nullptr;

std::atomic<int> g_worksRunning{0};

// One wait of RunAside, shared with its work's thread, which may outlive it.
struct Wait {
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;                 // under mutex: the work waits for a test's look
    QEventLoop* loop = nullptr;        // under mutex: told when the work ends; null once the wait is over
    std::atomic<bool> ended{false};
    std::atomic<bool> stopped{false};  // the wait was given up
    std::exception_ptr failure;        // set before ended
};

// The waits running on the windows' thread, innermost last: a member's close gives up each.
std::vector<Wait*>& RunningWaits() {
    static std::vector<Wait*> waits;
    return waits;
}

// Member's closes taken during a wait and not yet carried out. Meanwhile the handlers whose waits
// were given up are on their way back to the event loop: work they would still ask for is given
// up before it starts.
int& ClosesPending() {
    static int pending = 0;
    return pending;
}

void GiveUpEveryWait(QObject* window) {
    for (Wait* w : RunningWaits()) {
        w->stopped = true;
        if (w->loop) w->loop->quit();
    }
    ++ClosesPending();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [window = QPointer<QObject>(window)] {
            --ClosesPending();
            // The window's own close(), as the program closes it: what it asks before closing it
            // asks now.
            if (window) QMetaObject::invokeMethod(window, "close");
        },
        Qt::QueuedConnection);
}

}  // namespace

int ShowWaitCursor() { return OnWindowsThread() ? ShowSign(Qt::WaitCursor) : 0; }

void EndWaitCursorAfterPaints(int sign) {
    if (sign && OnWindowsThread())
        QCoreApplication::postEvent(&Giver(), new CursorBack(sign), int(Qt::LowEventPriority) - 1);
}

int AsideWorksRunning() { return g_worksRunning; }

bool RunAside(std::function<void()> work) {
    if (!OnWindowsThread()) {
        work();
        return true;
    }
    if (ClosesPending() > 0) return false;
    const int sign = ShowWaitCursor();
    const std::function<void()> watch = workaside::whileWorking;
    auto wait = std::make_shared<Wait>();
    wait->held = bool(watch);
    QEventLoop loop;
    wait->loop = &loop;
    ++g_worksRunning;
    std::thread worker([wait, work = std::move(work), hold = workaside::beforeWaitedWork]() mutable {
        t_workStopped = &wait->stopped;
        {
            std::unique_lock lock(wait->mutex);
            wait->released.wait(lock, [&] { return !wait->held; });
        }
        if (hold) hold();
        try {
            work();
        } catch (...) {
            wait->failure = std::current_exception();
        }
        // What the work holds goes now, on its thread, even when no one waits for it any more.
        work = nullptr;
        t_workStopped = nullptr;
        {
            std::lock_guard lock(wait->mutex);
            wait->ended = true;
            if (wait->loop) QMetaObject::invokeMethod(wait->loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        --g_worksRunning;
    });
    RunningWaits().push_back(wait.get());
    {
        // The member's close gives up every wait under way, this one and any it runs within, and
        // is carried out once the handlers have returned to the event loop, as if asked then.
        UserInputGuard guard(&GiveUpEveryWait);
        if (watch) {
            watch();
            {
                std::lock_guard lock(wait->mutex);
                wait->held = false;
            }
            wait->released.notify_one();
        }
        while (!wait->ended && !wait->stopped) loop.exec();
    }
    std::erase(RunningWaits(), wait.get());
    {
        std::lock_guard lock(wait->mutex);
        wait->loop = nullptr;
    }
    const bool givenUp = wait->stopped;
    if (wait->ended)
        worker.join();
    else
        worker.detach();
    EndWaitCursorAfterPaints(sign);
    if (givenUp) return false;
    if (wait->failure) std::rethrow_exception(wait->failure);
    return true;
}

bool AsideWorkStopped() { return t_workStopped && t_workStopped->load(); }

struct AsideJob::Shared {
    std::mutex mutex;
    std::condition_variable ended;
    QObject* receiver = nullptr;  // hand-overs are posted to it; null once the job is stopped
    std::atomic<bool> stopped{false};
    bool workEnded = false;  // under mutex
    bool completed = false;  // on the windows' thread: every hand-over has run
    int busySign = 0;        // on the windows' thread: the busy cursor's sign while it shows
};

namespace {

void EndBusySign(AsideJob::Shared& shared, bool afterPaints) {
    const int sign = std::exchange(shared.busySign, 0);
    if (!sign) return;
    if (afterPaints)
        EndWaitCursorAfterPaints(sign);
    else
        EndSign(sign);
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
    // A finish() given up while it waited for this job waits no more.
    shared->ended.notify_all();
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
    shared->busySign = ShowSign(Qt::BusyCursor);
    if (workaside::whileWorking) workaside::whileWorking();
    std::thread([shared, work = std::move(work), hold = workaside::beforeJobWork] {
        t_workStopped = &shared->stopped;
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
        t_workStopped = nullptr;
    }).detach();
}

bool AsideJob::finish() {
    if (!running()) return true;
    const std::shared_ptr<Shared> shared = m_shared;
    if (!RunAside([shared] {
            std::unique_lock lock(shared->mutex);
            shared->ended.wait(lock, [&] { return shared->workEnded || shared->stopped; });
        }))
        return false;
    // The hand-overs were posted before the work ended: they run now, in order.
    QObject* receiver = shared->receiver;
    if (receiver) QCoreApplication::sendPostedEvents(receiver, QEvent::MetaCall);
    return true;
}
