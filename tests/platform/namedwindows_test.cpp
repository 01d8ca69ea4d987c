// Named windows unloaded while their own work runs: a window goes only once no handler of its own
// waits in a local loop, and a window its opener made on its stack is closed, never deleted.
#include <gtest/gtest.h>

#include "platform/defaultinstance.h"
#include "platform/serviceconfig.h"
#include "platform/soapclient.h"
#include "platform/ui/webbrowser.h"
#include "support/eventually.h"
#include "support/outsideparty.h"
#include "support/soaptestserver.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace {

// A window reached by its name whose close box unloads it, as the materials window's does.
class ClosingWindow : public QDialog, public DefaultInstance<ClosingWindow> {
protected:
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        if (loaded() == this) unload();
    }
};

// The waits a handler of a window runs in a local loop, each with what unloads the window arriving
// while it waits: a timer's unload (as the main window's first tick unloads the login window) under
// a service call, whose wait discards the title bar's close, and the title bar's close under a page
// script's wait. Each wait ends before the handler goes on.
TEST(NamedWindows, AWindowClosedWhileItsHandlerWaitsInALocalLoopGoesOnlyAfterTheHandler) {
    testsupport::SoapTestServer server;
    server.wsdl = testsupport::SoapTestServer::makeWsdl(server.base() + QStringLiteral("/services/webser002.asmx"),
                                                        {{QStringLiteral("GetBlogList"), {QStringLiteral("UserName")}}});
    const ServiceConfig saved = serviceconfig::current();
    ServiceConfig direct = saved;
    direct.proxy.clear();
    serviceconfig::set(direct, false);
    const struct {
        const char* wait;
        std::function<void(ClosingWindow*)> unload;
        std::function<void(ClosingWindow*)> handler;
    } rows[] = {
        {"a service call's", [](ClosingWindow*) { ClosingWindow::unload(); },
         [&](ClosingWindow*) {
             testsupport::SoapTestServer::Answer slow;
             slow.delayMs = 300;
             server.postAnswers.append(slow);
             SoapClient client(OutsideParty::key());
             client.MSSoapInit(server.base() + QStringLiteral("/services/webser002.asmx?WSDL"));
             try {
                 client.call(QStringLiteral("GetBlogList"), {QStringLiteral("张三")});
             } catch (const VbError&) {
                 // The answer is no matter here, only the wait.
             }
         }},
        {"a page script's", [](ClosingWindow* window) { window->close(); },
         [](ClosingWindow* window) {
             auto* page = new WebBrowser(window);
             page->runScriptSync(QStringLiteral("1 + 1"));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.wait);
        auto* window = new ClosingWindow;
        window->show();
        const QPointer<ClosingWindow> alive = window;
        bool handling = false;
        bool goneWhileHandling = false;
        QObject::connect(window, &QObject::destroyed, [&] { goneWhileHandling = handling; });
        // The handler runs from the event loop, as a click's does; the unload comes in its wait.
        QEventLoop events;
        QTimer::singleShot(0, &events, [&] {
            handling = true;
            QTimer::singleShot(0, window, [&row, window] { row.unload(window); });
            row.handler(window);
            handling = false;
            events.quit();
        });
        events.exec();
        EXPECT_FALSE(goneWhileHandling) << "deleted inside the wait, under its handler";
        EXPECT_EQ(ClosingWindow::loaded(), nullptr);
        EXPECT_EVENTUALLY(alive.isNull()) << "the window goes once its handler has returned";
    }
    serviceconfig::set(saved, false);
}

// A named window made on its opener's stack and run with exec(): unloaded from its own loop (a
// timer's, the title bar's), it closes and exec() returns; the opener's frame frees it, and no
// deletion is left behind for a later loop to run on a stack object.
TEST(NamedWindows, AWindowMadeOnItsOpenersStackIsClosedByUnloadNeverDeleted) {
    bool running = false;
    bool deletedWhileRunning = false;
    {
        ClosingWindow window;
        QObject::connect(&window, &QObject::destroyed, [&] { deletedWhileRunning = running; });
        QTimer::singleShot(0, &window, [] { ClosingWindow::unload(); });
        running = true;
        EXPECT_EQ(window.exec(), QDialog::Rejected);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        running = false;
        EXPECT_EQ(ClosingWindow::loaded(), nullptr);
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_FALSE(deletedWhileRunning);
}

}  // namespace
