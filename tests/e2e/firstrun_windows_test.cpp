// A new member's first look at the cell editor, the upload window and the file manager on a
// 1366x768 X display with a window manager (Xvfb and openbox): each opens with its first-run
// tutorial or hints showing, and no tutorial panel or hint box lies over an enabled control (by
// the widgets' geometry). A screenshot of each is kept in the build folder
// (e2e-cell-editor.png, e2e-upload-window.png, e2e-file-manager.png).
#include "mainwindow/ui/sitewindow.h"
#include "platform/eventwait.h"
#include "platform/programend.h"
#include "platform/ui/windowgeometry.h"
#include "support/eventually.h"
#include "support/layoutchecks.h"
#include "support/emulatorfixture.h"
#include "support/rendererlimit.h"
#include "support/waitsaid.h"
#include "support/windowtour.h"
#include "support/xdisplay.h"

#include <gtest/gtest.h>

#include "e2e/childprocess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using e2e::Child;

namespace {

// The test runs itself twice. Without the child variable, it checks for the display tools, starts
// a 1366x768 X display and reruns this same test in a child process with that display's
// environment. In the child, OpenAndLook logs in the demo member and clicks three main-window
// buttons. In each window that opens, it waits for a floating box, checks overlaps and saves a
// screenshot. The parent judges the child by its exit code, gtest's pass line and the three image
// files.
[[maybe_unused]] const bool kRendererLimit = testsupport::LimitRendererProcesses();

// Set only in the child's environment; its presence sends the test into OpenAndLook instead of
// starting another display.
const char kChildVariable[] = "TAVOLIN_FIRSTRUN_WINDOWS_CHILD";

// Parent and child must build the same path, since the parent checks files the child writes; with
// TAVOLIN_BUILD_DIR unset, "cell-editor" becomes <current folder>/e2e-cell-editor.png.
QString ShotPath(const QString& name) {
    return qEnvironmentVariable("TAVOLIN_BUILD_DIR", QDir::currentPath()) + QStringLiteral("/e2e-") + name + QStringLiteral(".png");
}

const QStringList kShots{QStringLiteral("cell-editor"), QStringLiteral("upload-window"), QStringLiteral("file-manager")};

class FirstRunWindows : public testsupport::EmulatorTest {};

// The part that runs on the virtual display.
void OpenAndLook() {
    programend::SetHandler([] {});
    ASSERT_TRUE(testsupport::LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_EVENTUALLY(main->isVisible(), 60000) << testsupport::WindowSeen(main);
    const struct {
        QAbstractButton* button;
        QString shot;
    } stops[] = {
        {main->cmdEdit.value(4), kShots[0]},
        {main->cmdUploadPic, kShots[1]},
        {main->cmdPicManage, kShots[2]},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.shot.toStdString());
        ASSERT_TRUE(stop.button);
        QStringList overlaps;
        int boxesShown = 0;
        const int seen = testsupport::VisitWindows([b = stop.button] { b->click(); }, [&](QWidget* w) {
            const auto shownBoxes = [w] {
                int n = 0;
                for (const QWidget* box : testsupport::FloatingBoxes(w)) n += box->isVisible();
                return n;
            };
            // The wait's result is not asserted: if no box shows within 30 s, boxesShown stays 0
            // and the check after the visit fails instead.
            WaitUntil([&] { return shownBoxes() > 0; }, 30000);
            EXPECT_TRUE(testsupport::WindowShown(w));
            // Counted again after the window check, so the value is the number of boxes visible
            // when overlaps are measured.
            boxesShown = shownBoxes();
            overlaps << layoutchecks::Overlaps(w, testsupport::FloatingBoxes(w));
            const QImage screen = w->screen()->grabWindow(0).toImage();
            // The whole-screen grab is cut to the window frame, clipped to the screen so a frame
            // lying partly off-screen still gives a valid rectangle.
            const QImage shot = screen.copy(windowgeometry::FrameGeometry(w).intersected(screen.rect()));
            EXPECT_TRUE(!shot.isNull() && shot.save(ShotPath(stop.shot))) << ShotPath(stop.shot).toStdString();
        });
        // Each button is expected to lead VisitWindows to exactly one window.
        EXPECT_EQ(seen, 1);
        EXPECT_GT(boxesShown, 0) << "no first-run tutorial or hint showed";
        // Comparing the joined list with an empty string puts every overlap into the failure
        // message.
        EXPECT_EQ(overlaps.join(QLatin1Char('\n')).toStdString(), "");
    }
    frm个人网站::unload();
    // Flushes deferred deletions so the unloaded window's widgets are destroyed before the handler
    // is reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    programend::SetHandler({});
}

TEST_F(FirstRunWindows, TutorialsAndHintsCoverNoControlUnderAWindowManager) {
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        OpenAndLook();
        return;
    }
    if (const QStringList missing = testsupport::XDisplay::MissingTools(); !missing.isEmpty())
        GTEST_SKIP() << missing.join(QStringLiteral(", ")).toStdString() << " not installed";
    // Old screenshots go first, so the final check sees only files written by this run's child.
    for (const QString& name : kShots) QFile::remove(ShotPath(name));

    testsupport::XDisplay display;
    ASSERT_TRUE(display.start(QSize(1366, 768))) << display.error().toStdString();
    QProcessEnvironment env = display.environment();

    // This same test again, on that display.
    Child child;
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.p.setProcessEnvironment(env);
    child.p.setProcessChannelMode(QProcess::MergedChannels);
    child.p.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=FirstRunWindows.TutorialsAndHintsCoverNoControlUnderAWindowManager")});
    ASSERT_TRUE(child.p.waitForStarted(10000)) << testsupport::DeviceSeen(&child.p);
    // Up to five minutes; if the child is still running after that, Child's destructor terminates
    // it, then kills it.
    const bool finished = child.p.waitForFinished(300000);
    const QString output = QString::fromUtf8(child.p.readAll());
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.p.exitCode(), 0) << output.toStdString();
    // The pass line shows the filter matched and the test actually ran, which a zero exit code
    // alone does not.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    for (const QString& name : kShots) EXPECT_FALSE(QImage(ShotPath(name)).isNull()) << ShotPath(name).toStdString();
}

}  // namespace
