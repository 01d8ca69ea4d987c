#pragma once
// A look at a window as the member sees it: with TAVOLIN_SHOTS naming a folder, the window shown and
// the whole screen saved there under name (on the xcb platform with a window manager: the frames
// and whatever lies beneath). Without it nothing happens, so the tests that call it run anywhere.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

inline void SaveScreenShot(QWidget& window, const QString& name) {
    const QString shots = qEnvironmentVariable("TAVOLIN_SHOTS");
    if (shots.isEmpty()) return;
    window.show();
    window.raise();
    window.activateWindow();
    (void)QTest::qWaitForWindowExposed(&window);
    // The window manager's frame and the first paint come in their own time: a few rounds of events.
    for (int i = 0; i < 20; ++i) QTest::qWait(25);
    QGuiApplication::primaryScreen()->grabWindow(0).save(shots + QLatin1Char('/') + name);
}

}  // namespace testsupport
