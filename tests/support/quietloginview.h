#pragma once
// A login view that shows nothing, for tests that run a login as a run starts it: mainShown is set
// when the main window would show.
#include "login/loginrun.h"

namespace testsupport {

inline LoginView QuietLoginView(bool* mainShown) {
    LoginView view;
    view.showBusy = [] {};
    view.setProgress = [](int) {};
    view.setStateText = [](const QString&) {};
    view.focusBox = [](LoginBox, bool) {};
    view.returnToInput = [](LoginBox) {};
    view.showNoticePage = [](const QString&) {};
    view.loadWaitingWindow = [] {};
    view.showMainWindow = [mainShown] { if (mainShown) *mainShown = true; };
    return view;
}

}  // namespace testsupport
