#include "platform/localwait.h"

#include <utility>
#include <vector>

namespace {
thread_local int t_running = 0;
thread_local std::vector<std::function<void()>> t_after;
}  // namespace

LocalWait::LocalWait() { ++t_running; }

LocalWait::~LocalWait() {
    if (--t_running > 0) return;
    // Taken first: a call may ask again, and a wait it starts holds its own.
    std::vector<std::function<void()>> after;
    after.swap(t_after);
    for (const std::function<void()>& then : after) then();
}

bool LocalWait::running() { return t_running > 0; }

void LocalWait::whenNoneRuns(std::function<void()> then) {
    if (t_running == 0) {
        then();
        return;
    }
    t_after.push_back(std::move(then));
}
