#pragma once
// A window test that starts from the demo member logged in and the main window settled; the
// fixture it derives from closes the window after the test.
#include "mainwindow/ui/sitewindow.h"
#include "platform/eventwait.h"
#include "support/emulatorfixture.h"
#include "support/windowtour.h"

#include <QCoreApplication>

#include <functional>

namespace testsupport {

class SettledMainWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(LogInDemoMember());
        main = frm个人网站::loaded();
        ASSERT_TRUE(main && WaitForSettledMainWindow(main));
    }
    frm个人网站* main = nullptr;
};

// Waits until window has followed the last step: framed, and its size the same on two looks (and
// `also` true of it, where given). A window takes its new size a turn or two of the event loop
// after a click.
inline void WaitForSteadySize(QWidget* window, const std::function<bool()>& also = {}) {
    QCoreApplication::processEvents();
    WaitForFramedWindow(window);
    QSize last;
    WaitUntil([&] {
        const QSize now = window->size();
        const bool same = now == last;
        last = now;
        return same && (!also || also());
    }, 3000);
}

}  // namespace testsupport
