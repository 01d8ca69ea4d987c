#pragma once
// Waiting for a condition that the event loop brings about (a page loaded, a window shown, a
// process's answer): the one wait of the tests and the benchmarks.
#include <functional>

// Polls done() every sliceMs until it holds or timeoutMs pass; returns whether it held. Between
// polls the events are handled, deferred deletions included, with short sleeps while none are
// pending: passes that never sleep starve the web engine, whose pages then never finish loading.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int sliceMs = 50);
