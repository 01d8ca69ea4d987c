/*
 * Asks pthreads for the calling thread's stack bounds and checks whether the address lies in [low,
 * low + size); if the bounds can't be read, the answer is false.
 */
#include "platform/defaultinstance.h"

#include <pthread.h>

#include <cstdint>

bool OnThisThreadsStack(const void* p) {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return false;
    void* low = nullptr;
    size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &low, &size) == 0;
    pthread_attr_destroy(&attr);
    if (!known) return false;
    const auto at = reinterpret_cast<std::uintptr_t>(p), from = reinterpret_cast<std::uintptr_t>(low);
    return at >= from && at - from < size;
}
