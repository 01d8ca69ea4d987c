/*
 * Shared placement and wait-picture helpers for the blog windows, with sizes in twips converted to
 * pixels.
 */
#include "blogs/ui/blogwindowparts.h"

#include "mainwindow/ui/mainwindow_entry.h"
#include "platform/twips.h"
#include "platform/ui/windowgeometry.h"

#include <QLabel>

namespace blogwindows {

namespace {
// The spot's depth below the main window's top, in twips.
constexpr int kTopBelowMainTwips = 1500;
}

// The room rule centres the window's frame, as the window manager will draw it, under the spot.
void PlaceBelowMainWindow(QWidget* window) {
    const MainWindowGeometry main = mainwindowseam::Geometry();
    // Example: main left 1000, width 9000, top 500 twips gives a spot at 5500 by 2000 twips, then
    // in pixels.
    windowgeometry::OpenBelow(window, QPoint(twips::ToPixels(main.left + main.width / 2.0), twips::ToPixels(main.top + kTopBelowMainTwips)));
}

QLabel* MakeWaitPicture(QWidget* window, const QString& text) {
    auto* picture = new QLabel(text, window);
    picture->setAlignment(Qt::AlignCenter);
    picture->setAutoFillBackground(true);
    picture->setFrameShape(QFrame::Box);
    // 4200 by 600 twips; it stays hidden until a wait shows it.
    picture->setFixedSize(twips::ToPixels(4200), twips::ToPixels(600));
    picture->hide();
    return picture;
}

void CentreWaitPicture(QWidget* window, QLabel* picture) {
    // Centred on the window's current size, so it is called each time a wait begins; raise puts it
    // above the other children.
    picture->move((window->width() - picture->width()) / 2, (window->height() - picture->height()) / 2);
    picture->raise();
}

}  // namespace blogwindows
