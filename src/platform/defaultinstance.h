#pragma once
// The old runtime's "default instance" of a window: the one open instance others reach by the
// window's name. A window class derives from DefaultInstance<itself>; T::loaded() gives the open
// instance or null, T::unload() closes and deletes it. Nothing is created by being looked at.
class QWidget;
// Defined by the windows layer (platform/ui/widgetplatform.cpp): deletes the window once control
// returns to the event loop, no modal box or dialog it owns is open any more, and no handler waits
// in a local event loop (platform/localwait.h).
void DeleteWindowWhenFree(QWidget* window);
// Whether p lies on the calling thread's stack.
bool OnThisThreadsStack(const void* p);

template <class T>
class DefaultInstance {
public:
    // Cast only once asked: while the base is constructed the object is not a T yet.
    static T* loaded() { return s_instance ? static_cast<T*>(s_instance) : nullptr; }
    // Closes the open instance and deletes it once it is free of its own work, so a window may
    // unload itself, or be unloaded from inside one of its own handlers, while a handler of its
    // own waits in a local loop (a service call, a page's answer), or while a box it owns is open
    // (that box runs its own loop on the stack of whoever opened it). A window its opener made on
    // its own stack and runs with exec() is only closed: that ends exec(), and the opener's frame
    // frees it; deleted as well, it would be freed twice.
    static void unload() {
        T* w = loaded();
        if (!w) return;
        s_instance = nullptr;
        const bool onStack = static_cast<DefaultInstance*>(w)->m_onStack;
        w->close();
        if (!onStack) DeleteWindowWhenFree(w);
    }

protected:
    DefaultInstance() : m_onStack(OnThisThreadsStack(this)) { s_instance = this; }
    ~DefaultInstance() {
        if (s_instance == this) s_instance = nullptr;
    }
    DefaultInstance(const DefaultInstance&) = delete;
    DefaultInstance& operator=(const DefaultInstance&) = delete;

private:
    static inline DefaultInstance* s_instance = nullptr;
    const bool m_onStack;  // made on its opener's stack: closed by unload(), never deleted
};
