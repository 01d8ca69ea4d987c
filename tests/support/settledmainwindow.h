#pragma once
// A window test that starts from the demo member logged in and the main window settled; the
// fixture it derives from closes the window after the test.
#include "mainwindow/ui/sitewindow.h"
#include "support/emulatorfixture.h"
#include "support/windowtour.h"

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

}  // namespace testsupport
