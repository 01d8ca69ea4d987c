/*
 * Prepares the process before the application object exists, then wires the windows that lower
 * subsystems open through hooks, applies the service proxy and runs the event loop. The hooks and
 * the proxy are set before Main, so any window or web view that Main opens already finds them.
 */
#include "app/startup.h"

#include "foundation/hooks.h"
#include "login/ui/login_entry.h"
#include "login/ui/loginwindow.h"
#include "login/ui/networkerrorwindow.h"
#include "login/ui/registrationwindow.h"
#include "login/startrules.h"
#include "login/ui/programstart.h"
#include "platform/browserenvironment.h"
#include "platform/serviceconfig.h"
#include "platform/ui/flashplayer.h"
#include "platform/ui/widgetplatform.h"
#include "state/loginstate.h"
#include "tutorial/ui/tutorial_entry.h"

#include <QApplication>
#include <QNetworkProxy>

void PrepareProcessEnvironment(int argc, const char* const* argv) {
    PrepareBrowserEnvironment();
    RegisterFlashPlayerScheme();
    // The browser engine is quietened unless the command line asked for a verbose run.
    if (!VerboseRunWanted(argc, argv)) QuietBrowserEngine();
}

void UseServiceProxy() {
    // Set before the first web view exists: a view created earlier keeps going direct.
    if (const auto proxy = serviceconfig::current().httpProxy()) QNetworkProxy::setApplicationProxy(*proxy);
}

int RunProgram(QApplication& app) {
    // Windows that lower subsystems open through hooks.
    hooks::showNetError = ShowNetErrorWindow;
    hooks::showServicePage = [](const QString& address) {
        PageUrl = address;
        OpenWebFrameWindow(QApplication::activeWindow());
    };
    frmLogin::showRegisterWindow = ShowRegisterWindow;
    InstallTutorialPlayers();
    UseServiceProxy();
    // A false Main ends the program with 0 without entering the event loop.
    if (!Main()) return 0;
    const int result = app.exec();
    // Windows are deleted only after the event loop has returned, and exec's result is still
    // returned.
    DeleteAllWindows();
    return result;
}
