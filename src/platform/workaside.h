#pragma once
// Work that may take seconds (reading a large photo) done on a thread of its own while the window
// that asked for it waits for it: the event loop runs meanwhile, so every window keeps painting and
// none looks frozen; the member's clicks and keys are discarded (UserInputGuard), as during a
// service call; and the pointer is the wait cursor from the start until what the work led to has
// been painted. Without windows (no QGuiApplication) or away from their thread the work simply
// runs where it is asked.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace workaside {
// For tests: called on the waiting thread once the sign of work shows, the work held back until
// it returns, so that what the member sees while the work runs can be looked at.
inline std::function<void()> whileWorking;
// For tests: called on an AsideJob's own thread before its work, which waits until it returns,
// so that what the window does while a read runs can be driven.
inline std::function<void()> beforeJobWork;
}  // namespace workaside

// Runs work as above and returns once it is done; what it throws is thrown here.
void RunAside(const std::function<void()>& work);

template <class T>
T ResultAside(const std::function<T()>& work) {
    std::optional<T> result;
    RunAside([&] { result.emplace(work()); });
    return std::move(*result);
}

// The wait cursor, shown at once (where there are windows).
void ShowWaitCursor();
// The cursor ShowWaitCursor showed, given back once the events queued until now have run, the
// paints of what the work changed among them: the sign of work lasts until its result shows.
void EndWaitCursorAfterPaints();

// Work that runs on a thread of its own while its window goes on answering: nothing is held back,
// so the member may close the window, or ask for something else, while it runs. The sign of work
// is the busy cursor (the arrow with the hourglass: working, and taking clicks), from start()
// until the last hand-over has run and been painted, or until the job is stopped. The work hands
// what it made to the windows' thread through handOver; a hand-over runs there only while the job
// is neither stopped nor gone, so one that comes after the window closed does nothing. Without
// windows (no QGuiApplication) or away from their thread, the work and its hand-overs simply run
// where start() is asked.
class AsideJob {
public:
    using HandOver = std::function<void(std::function<void()>)>;
    AsideJob();
    ~AsideJob();  // stops the job
    AsideJob(const AsideJob&) = delete;
    // A job belongs to what started it: an owner assigned another's state keeps no read of its own
    // running, and takes none over.
    AsideJob& operator=(const AsideJob&) {
        stop();
        return *this;
    }

    // Stops a job still running, then runs work aside as above.
    void start(std::function<void(const HandOver& handOver)> work);
    // Nothing more is handed over; the work is asked to end early (AsideWorkStopped) and its
    // thread ends on its own time; the busy cursor goes.
    void stop();
    // True from start() until the work and its hand-overs have run, or the job was stopped.
    bool running() const;
    // Waits, as RunAside does (input held, the wait cursor), until the work has ended and its
    // hand-overs have run: for a step that needs what the work makes.
    void finish();

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

// On a job's thread, whether its job was stopped: a long read looks now and then and ends early.
// False on any other thread.
bool AsideWorkStopped();
