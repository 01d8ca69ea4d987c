#pragma once
// The old runtime's "default instance" of a window: the one open instance others reach by the
// window's name. A window class derives from DefaultInstance<itself>; T::loaded() gives the open
// instance or null, T::unload() closes and deletes it. Nothing is created by being looked at.
class QWidget;
// Defined by the windows layer (platform/ui/widgetplatform.cpp): deletes the window once control
// returns to the event loop and no modal box or dialog it owns is open any more.
void DeleteWindowWhenFree(QWidget* window);

template <class T>
class DefaultInstance {
public:
    // Cast only once asked: while the base is constructed the object is not a T yet.
    static T* loaded() { return s_instance ? static_cast<T*>(s_instance) : nullptr; }
    // Closes the open instance and deletes it once control returns to the event loop, so a
    // window may unload itself, or be unloaded from inside one of its own handlers, or while a box
    // it owns is open (that box runs its own loop on the stack of whoever opened it).
    static void unload() {
        T* w = loaded();
        if (!w) return;
        s_instance = nullptr;
        w->close();
        DeleteWindowWhenFree(w);
    }

protected:
    DefaultInstance() { s_instance = this; }
    ~DefaultInstance() {
        if (s_instance == this) s_instance = nullptr;
    }
    DefaultInstance(const DefaultInstance&) = delete;
    DefaultInstance& operator=(const DefaultInstance&) = delete;

private:
    static inline DefaultInstance* s_instance = nullptr;
};
