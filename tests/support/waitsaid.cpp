/*
 * Turns Qt objects into one-line descriptions and wraps QtTest's waits so that a failed wait
 * reports them. Place, Named, StateText, Arguments and PageText build the pieces. WindowSeen,
 * PageSeen, DeviceSeen and SenderSeen join them, and SenderSeen picks one of the others by the
 * sender's type. WindowShown, WindowActive, PointerAt and SignalCame return gtest assertion
 * results: success when QtTest's wait succeeds, otherwise a failure carrying those descriptions.
 * PointerOn works out a widget's middle and hands it to PointerAt.
 */
#include "support/waitsaid.h"

#include "platform/ui/webbrowser.h"

#include <QAbstractSocket>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QWebEnginePage>
#include <QWidget>
#include <QWindow>

namespace testsupport {

namespace {

// QRect(10, 20, 400, 300) gives "10,20 400x300".
QString Place(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The class name, followed by the object name when one is set.
QString Named(const QObject* o) {
    QString out = QString::fromLatin1(o->metaObject()->className());
    if (!o->objectName().isEmpty()) out += QLatin1Char(' ') + o->objectName();
    return out;
}

// Each set flag adds its word, so a minimised and maximised window gives "minimised maximised",
// and no flag gives "normal".
QString StateText(Qt::WindowStates state) {
    QStringList states;
    if (state & Qt::WindowMinimized) states << QStringLiteral("minimised");
    if (state & Qt::WindowMaximized) states << QStringLiteral("maximised");
    if (state & Qt::WindowFullScreen) states << QStringLiteral("full screen");
    return states.isEmpty() ? QStringLiteral("normal") : states.join(QLatin1Char(' '));
}

// A signal's arguments as a member would read them: "(true)", "(\"a\", 3)".
QString Arguments(const QList<QVariant>& args) {
    QStringList shown;
    for (const QVariant& v : args) {
        // Strings are quoted and cut to 80 characters. Other values that convert to text are shown
        // bare, and the rest by their type name.
        if (v.typeId() == QMetaType::QString) shown << QLatin1Char('"') + v.toString().left(80) + QLatin1Char('"');
        else if (v.canConvert<QString>()) shown << v.toString().left(80);
        else shown << QString::fromLatin1(v.typeName());
    }
    return QLatin1Char('(') + shown.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString PageText(const QWebEnginePage* page) {
    return QStringLiteral("address %1, title '%2', %3")
        .arg(page->url().toString(), page->title().left(60),
             page->isLoading() ? QStringLiteral("loading") : QStringLiteral("not loading"));
}

}  // namespace

// Describes the widget's top-level window, not the widget itself, and cuts the title to 40
// characters.
std::string WindowSeen(const QWidget* widget) {
    if (!widget) return "no window";
    const QWidget* w = widget->window();
    QString out = Named(w);
    if (!w->windowTitle().isEmpty()) out += QStringLiteral(" '") + w->windowTitle().left(40) + QLatin1Char('\'');
    // A window that has not yet been given a native window has no handle, which is reported
    // instead of its exposure.
    const QWindow* handle = w->windowHandle();
    out += QStringLiteral(" %1, %2, %3, state %4, at %5 (frame %6)")
               .arg(w->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                    !handle ? QStringLiteral("no native window")
                            : handle->isExposed() ? QStringLiteral("exposed") : QStringLiteral("not exposed"),
                    w->isActiveWindow() ? QStringLiteral("active") : QStringLiteral("not active"),
                    StateText(w->windowState()), Place(w->geometry()), Place(w->frameGeometry()));
    // A window may have no screen, and then the screen part is left out.
    if (const QScreen* screen = w->screen())
        out += QStringLiteral(" on a %1x%2 screen").arg(screen->geometry().width()).arg(screen->geometry().height());
    out += QStringLiteral(" (%1)").arg(QGuiApplication::platformName());
    return out.toStdString();
}

std::string PageSeen(const WebBrowser* web) {
    if (!web) return "no browser";
    QString out = Named(web) + QStringLiteral(": ") + PageText(web->page());
    out += web->hasDocument() ? QStringLiteral(", a document in") : QStringLiteral(", no document in");
    out += web->isLoading() ? QStringLiteral(", its load running") : QStringLiteral(", no load running");
    if (!web->isVisible()) out += QStringLiteral(", hidden");
    return out.toStdString();
}

std::string DeviceSeen(const QIODevice* device) {
    if (!device) return "no device";
    QString out = Named(device);
    if (auto* process = qobject_cast<const QProcess*>(device)) {
        // Indexed by the QProcess::ProcessState value, whose three states run from 0 to 2 in this
        // order.
        static const char* const kStates[] = {"not running", "starting", "running"};
        out += QStringLiteral(" %1 %2").arg(QFileInfo(process->program()).fileName(), QLatin1String(kStates[process->state()]));
        // The exit is reported only for a process that has stopped with no recorded error, so a
        // failed start is not also shown with an exit code.
        if (process->state() == QProcess::NotRunning && process->error() == QProcess::UnknownError)
            out += process->exitStatus() == QProcess::CrashExit ? QStringLiteral(", crashed")
                                                                 : QStringLiteral(", exit code %1").arg(process->exitCode());
    } else if (auto* socket = qobject_cast<const QAbstractSocket*>(device)) {
        // Indexed by the QAbstractSocket::SocketState value, 0 to 6 in this order.
        static const char* const kStates[] = {"unconnected", "looking up its host", "connecting", "connected", "bound", "listening", "closing"};
        out += QStringLiteral(" %1").arg(QLatin1String(kStates[socket->state()]));
        if (!socket->peerName().isEmpty() || socket->peerPort() != 0)
            out += QStringLiteral(", peer %1:%2").arg(socket->peerName()).arg(socket->peerPort());
    }
    // Qt's default "Unknown error" text is left out, since it says nothing.
    if (!device->errorString().isEmpty() && device->errorString() != QLatin1String("Unknown error"))
        out += QStringLiteral(", error: ") + device->errorString();
    // Peeked, not read: the test may still read it.
    if (device->isReadable() && device->bytesAvailable() > 0)
        out += QStringLiteral(", wrote: ") + QString::fromUtf8(const_cast<QIODevice*>(device)->peek(400));
    return out.toStdString();
}

// The more specific descriptions are tried first. A sender matching none of these types gets only
// its class and object name.
std::string SenderSeen(const QObject* sender) {
    if (!sender) return "no sender";
    if (auto* web = qobject_cast<const WebBrowser*>(sender)) return PageSeen(web);
    if (auto* page = qobject_cast<const QWebEnginePage*>(sender)) return (Named(page) + QStringLiteral(": ") + PageText(page)).toStdString();
    if (auto* widget = qobject_cast<const QWidget*>(sender)) return WindowSeen(widget);
    return Named(sender).toStdString();
}

testing::AssertionResult WindowShown(QWidget* window, int ms) {
    if (QTest::qWaitForWindowExposed(window, ms)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not exposed after " << ms << " ms: " << WindowSeen(window);
}

// On failure, also describes the window that holds the activation, if any.
testing::AssertionResult WindowActive(QWidget* window, int ms) {
    if (QTest::qWaitForWindowActive(window, ms)) return testing::AssertionSuccess();
    const QWidget* active = QApplication::activeWindow();
    return testing::AssertionFailure() << "not active after " << ms << " ms: " << WindowSeen(window) << "; active instead: "
                                       << (active ? WindowSeen(active) : std::string("none"));
}

testing::AssertionResult PointerAt(QWidget* window, QPoint at, int ms) {
    // at is in window coordinates, and the cursor is placed in screen coordinates.
    const QPoint global = window->mapToGlobal(at);
    QCursor::setPos(global);
    // The offscreen platform tells the move to the first window it finds there, a list's closed
    // entries among them, which takes the window's activation: asked for again after the move.
    QCoreApplication::processEvents();
    if (!window->isActiveWindow()) {
        QApplication::setActiveWindow(window);
        window->activateWindow();
    }
    // Both must hold together: the activation and the cursor's position are each settled
    // asynchronously.
    if (QTest::qWaitFor([&] { return window->isActiveWindow() && QCursor::pos() == global; }, ms)) {
        // The move told to the window itself too: the offscreen platform may have told it to a
        // window under this one, or one a modal window blocks.
        if (QWindow* handle = window->windowHandle()) {
            // A move with no buttons, carrying both the local and the screen position. Made
            // spontaneous so it is handled as the member's own move.
            QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QSpontaneKeyEvent::setSpontaneous(&move);
            QApplication::instance()->notify(handle, &move);
        }
        // Lets the window's handlers for the move run before the check returns.
        QCoreApplication::processEvents();
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the pointer at " << QCursor::pos().x() << "," << QCursor::pos().y() << ", not at "
                                       << global.x() << "," << global.y() << ", after " << ms << " ms: " << WindowSeen(window);
}

// A widget at 50,60 sized 100x40 has its centre at 49,19, which is 99,79 in its window.
testing::AssertionResult PointerOn(QWidget* widget, int ms) {
    return PointerAt(widget->window(), widget->mapTo(widget->window(), widget->rect().center()), ms);
}

testing::AssertionResult SignalCame(QSignalSpy& spy, const QObject* sender, int ms) {
    // Emissions already recorded before the wait count only for the message. wait() succeeds only
    // on a new one.
    const qsizetype before = spy.size();
    if (spy.wait(ms)) return testing::AssertionSuccess();
    QStringList came;
    // On failure nothing new came, so the spy holds just the emissions from before the wait.
    for (const QList<QVariant>& args : std::as_const(spy)) came << Arguments(args);
    // The signature, without the code digit SIGNAL() puts before it.
    QByteArray signal = spy.signal();
    // "2loaded(bool)" becomes "loaded(bool)".
    if (!signal.isEmpty() && signal.front() >= '0' && signal.front() <= '9') signal.remove(0, 1);
    auto failure = testing::AssertionFailure() << signal.constData() << " did not come in " << ms << " ms";
    // For example, with two earlier emissions: "(it came 2 times before the wait, with (true),
    // (false))".
    if (before > 0)
        failure << " (it came " << before << (before == 1 ? " time" : " times") << " before the wait, with "
                << came.join(QStringLiteral(", ")).toStdString() << ")";
    return failure << "; " << SenderSeen(sender);
}

}  // namespace testsupport
