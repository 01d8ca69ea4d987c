#include "app/startup.h"
#include "platform/browserenvironment.h"
#include "platform/programmessages.h"
#include "platform/ui/guardedapplication.h"
#include "platform/ui/widgetplatform.h"

int main(int argc, char* argv[]) {
    // First of all: no line of Qt's reaches stderr unless the run asks for it.
    InstallProgramMessageHandler(VerboseRunWanted(argc, argv));
    PrepareProcessEnvironment(argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // An error that escapes an event handler is told and the program goes on.
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavolin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavolin"));  // data/tavolin.desktop
    InstallWidgetPlatform();
    // No application display name: X11 would append it to every window title.
    return RunProgram(app);
}
