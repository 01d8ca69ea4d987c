#pragma once
// What the X server itself says of a top-level window shown through Qt's xcb platform, where Qt's
// own figures may still be those of a moment before: Qt learns a window's place from events it
// handles later, and reads the place of the first of them once the window manager has moved on.
#include <QMargins>
#include <QRect>

#include <optional>

class QWidget;

namespace testsupport {

struct XWindowPlace {
    // The window and every window around it (the manager's frame) mapped: on the screen.
    bool viewable = false;
    // The frame the window manager says it drew (_NET_FRAME_EXTENTS), once it has said it.
    std::optional<QMargins> extents;
    // The client area on the screen.
    QRect client;
    bool operator==(const XWindowPlace&) const = default;
};

// Read in one grab of the server, so that its parts belong together. Empty off xcb and for a window
// without a native window.
std::optional<XWindowPlace> ReadXWindowPlace(const QWidget* window);

}  // namespace testsupport
