#pragma once
// Waits on a window or a signal whose failure says what the wait saw, where QtTest's own waits
// give back a bare false ("Actual: false"): the window's state and place, the signal's count and
// what came with it, the page's address and load. Use them as checks:
//   ASSERT_TRUE(WindowShown(&w));                          // QTest::qWaitForWindowExposed
//   ASSERT_TRUE(WindowActive(&w));                         // QTest::qWaitForWindowActive
//   ASSERT_TRUE(SignalCame(loaded, &web, kLoadTimeoutMs)); // QSignalSpy::wait
// Waits for a condition say theirs through EXPECT_EVENTUALLY (support/eventually.h), with these
// lines for what they wait on: ASSERT_EVENTUALLY(w->isVisible(), 60000) << WindowSeen(w);
#include <gtest/gtest.h>

#include <string>

class QIODevice;
class QPoint;
class QObject;
class QSignalSpy;
class QWidget;
class WebBrowser;

namespace testsupport {

// QtTest's own limit for a window to come up, kept by the waits below.
inline constexpr int kWindowWaitMs = 5000;

// "frmLogin '登录' shown, not exposed, not active, state normal, at 10,20 400x300 (frame 9,0
// 402x321) on a 1024x768 screen".
std::string WindowSeen(const QWidget* window);
// "address http://…/a.html, title 'a', a document in, loading".
std::string PageSeen(const WebBrowser* web);
// What a process or a socket shows after a blocking wait on it gave up: its state, its error, and
// for a process its program, its exit and the start of what it wrote, left unread.
//   ASSERT_TRUE(p.waitForFinished(10000)) << DeviceSeen(&p);
std::string DeviceSeen(const QIODevice* device);
// What a signal's sender shows: a browser's page, a web page's address and load, a widget's window,
// else its class and name.
std::string SenderSeen(const QObject* sender);

// The window (the widget's own) exposed on the screen within ms; else says its state.
testing::AssertionResult WindowShown(QWidget* window, int ms = kWindowWaitMs);
// The window active within ms; else says its state and which window is active instead.
testing::AssertionResult WindowActive(QWidget* window, int ms = kWindowWaitMs);

// The member's pointer at at (window coordinates) over window, active: the window activated and
// the pointer put there (on the offscreen platform too) within ms, else says where they stand.
// Rules that wait on the pointer (room given back once it stands off what would move) then see
// what the member would do.
testing::AssertionResult PointerAt(QWidget* window, QPoint at, int ms = kWindowWaitMs);
// The pointer on the middle of widget, its window active.
testing::AssertionResult PointerOn(QWidget* widget, int ms = kWindowWaitMs);

// spy.wait(ms): the spied signal came (again) within ms; else says the signal, how often it came
// before and with what, and the sender's state.
testing::AssertionResult SignalCame(QSignalSpy& spy, const QObject* sender, int ms);

}  // namespace testsupport
