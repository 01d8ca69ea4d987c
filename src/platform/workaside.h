#pragma once
// Work that may take seconds (reading a large photo) done on a thread of its own while the window
// that asked for it waits for it: the event loop runs meanwhile, so every window keeps painting and
// none looks frozen; the member's clicks and keys are discarded (UserInputGuard), as during a
// service call; and the pointer is the wait cursor from the start until what the work led to has
// been painted. The member's close of a window (its ✕) ends the wait at once: the handler goes on
// with no result and the window closes once it has returned. Without windows (no QGuiApplication)
// or away from their thread the work simply runs where it is asked.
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
// For tests: the same on RunAside's thread.
inline std::function<void()> beforeWaitedWork;
}  // namespace workaside

// Runs work as above. True once it has ended (what it threw is thrown here). False when the
// member closed a window meanwhile: the work is asked to stop (AsideWorkStopped), its thread left
// to end on its own and what it makes thrown away, and the close carried out once the handler has
// returned to the event loop. The handler then does nothing the member would see: the member
// asked for the window to go, not for what it was doing. A wait within a wait is given up with
// it. Only the window manager's ✕ counts: a click on a window's own 关闭 or 取消, or Esc, is
// discarded as all input is, since one queued during the wait cannot be told from one meant now.
// So the work may outlive the handler: it owns what it uses (inputs copied, nothing of the
// caller's stack).
[[nodiscard]] bool RunAside(std::function<void()> work);

// The threads of work run by RunAside that have not yet ended, given-up ones included.
int AsideWorksRunning();

// What work gives, run as above; nothing when the wait was given up.
template <class T>
[[nodiscard]] std::optional<T> ResultAside(std::function<T()> work) {
    auto result = std::make_shared<std::optional<T>>();
    if (!RunAside([result, work = std::move(work)] { result->emplace(work()); })) return std::nullopt;
    return std::move(*result);
}

// The wait cursor, shown at once (where there are windows); what it gives names this sign of work.
[[nodiscard]] int ShowWaitCursor();
// That sign's cursor given back once the events queued until now have run, the paints of what the
// work changed among them: the sign of work lasts until its result shows. Each sign gives back its
// own, whatever others came or went meanwhile: the pointer is that of the latest sign still up.
void EndWaitCursorAfterPaints(int sign);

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
    // hand-overs have run: for a step that needs what the work makes. False when the member closed
    // a window meanwhile (as RunAside): nothing was handed over, and the job goes on until stopped.
    [[nodiscard]] bool finish();

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

// On a job's thread, or RunAside's, whether its work was stopped (the job stopped, the wait given
// up): a long read looks now and then and ends early. False on any other thread.
bool AsideWorkStopped();
