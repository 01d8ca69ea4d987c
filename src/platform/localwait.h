#pragma once
// A local event loop that a handler waits in (a service call's, a fetch's, a page script's, work
// done aside) keeps the handler's frame on the stack while other events run: a timer's, or the
// title bar's close. A window deleted inside such a loop is freed under its own handler, which
// goes on with it once the wait ends. Each such wait holds a LocalWait for its loop; a window
// unloaded meanwhile goes only once no wait runs any more (DeleteWindowWhenFree asks).
#include <functional>

class LocalWait {
public:
    LocalWait();
    ~LocalWait();
    LocalWait(const LocalWait&) = delete;
    LocalWait& operator=(const LocalWait&) = delete;

    // Whether a wait runs on this thread.
    static bool running();
    // Calls then once no wait runs on this thread: at once when none does, else as the last one
    // ends, before its handler goes on.
    static void whenNoneRuns(std::function<void()> then);
};
