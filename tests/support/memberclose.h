#pragma once
// The member's close of a window, as the window system hands it (its title bar's ✕): a
// spontaneous close to the window's window-system window, which hands it on to its widget as the
// member's. The program's own close() reaches the widget as an ordinary one.
#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace testsupport {

// Whether the window took the close (it may ask first, or refuse).
inline bool CloseAsMember(QWidget* window) {
    QWindow* handle = window->window()->windowHandle();
    if (!handle) return false;
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::instance()->notify(handle, &close);
    return close.isAccepted();
}

}  // namespace testsupport
