#pragma once
// Work that may take seconds (reading a large photo) done on a thread of its own while the window
// that asked for it waits for it: the event loop runs meanwhile, so every window keeps painting and
// none looks frozen; the member's clicks and keys are discarded (UserInputGuard), as during a
// service call; and the pointer is the wait cursor from the start until what the work led to has
// been painted. Without windows (no QGuiApplication) or away from their thread the work simply
// runs where it is asked.
#include <functional>
#include <optional>
#include <utility>

namespace workaside {
// For tests: called on the waiting thread once the sign of work shows, the work held back until
// it returns, so that what the member sees while the work runs can be looked at.
inline std::function<void()> whileWorking;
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
