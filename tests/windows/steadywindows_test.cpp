// Windows that change their size at the member's own clicks stay where the member looks: the cell
// editor keeps its centre as its tutorial closes and opens, and opens at one size for one content;
// the upload window keeps its tutorial command under the pointer that clicked it. On the screen
// the test runs on (ctest: offscreen and on the member's display, 1366x768 and 1024x768).
#include "albums/ui/uploadwindow.h"
#include "celleditor/ui/celleditorwindow.h"
#include "mainwindow/ui/sitewindow.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/rendererlimit.h"
#include "support/waitsaid.h"
#include "support/windowtour.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <cstdlib>

using namespace testsupport;

namespace {

[[maybe_unused]] const bool kSteadyRendererLimit = LimitRendererProcesses();

// Logged in, the main window settled; MainWindowTest closes it after the test.
class SteadyWindows : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(LogInDemoMember());
        main = frm个人网站::loaded();
        ASSERT_TRUE(main && WaitForSettledMainWindow(main));
    }
    frm个人网站* main = nullptr;
};

// Where a window stands as the window system has it, once it has followed the last step: its
// frame's centre and its size.
struct Stand {
    QPoint centre;
    QSize size;
};

QRect FrameOf(const QWidget* w) { return w->windowHandle() ? w->windowHandle()->frameGeometry() : w->frameGeometry(); }

Stand Settled(QWidget* window) {
    QCoreApplication::processEvents();
    WaitForFramedWindow(window);
    // The window takes its new size a turn or two of the event loop after the click; it has
    // followed once its size is what its layout asks for (or its room allows) and stays so.
    QSize last;
    WaitUntil([&] {
        const QSize now = window->size();
        const bool same = now == last;
        last = now;
        return same && FrameOf(window).size().width() >= now.width();
    }, 3000);
    return {FrameOf(window).center(), window->size()};
}

QString StandText(const Stand& s) {
    return QStringLiteral("%1x%2 centred at %3,%4").arg(s.size.width()).arg(s.size.height()).arg(s.centre.x()).arg(s.centre.y());
}

// A click as the member's: the button's own signal (the step, not a pointer).
// The member's click: the pointer put on the command first, where it stays.
void Click(QAbstractButton* b) {
    ASSERT_TRUE(PointerOn(b));
    b->click();
}

}  // namespace

// The cell editor opened twice on one cell: each time at one size with its tutorial closed (the
// scroll bar a tall tutorial needed counts no more), and across its tutorial's clicks its centre
// stays where it stood (within a pixel or two of a frame's halves).
TEST_F(SteadyWindows, TheCellEditorKeepsItsCentreAcrossTutorialClicksAndOpensAtOneSize) {
    constexpr int kCentrePx = 3;
    QList<QSize> closedSizes;
    QStringList problems;
    for (int opening = 1; opening <= 2; ++opening) {
        const int seen = VisitWindows([this] { main->cmdEdit.value(4)->click(); }, [&](QWidget* w) {
            auto* editor = dynamic_cast<CellEditorWindow*>(w);
            ASSERT_TRUE(editor);
            KeepScreenshot(editor);
            Stand before = Settled(editor);
            const auto step = [&](QAbstractButton* b, const QString& what) {
                Click(b);
                const Stand after = Settled(editor);
                KeepScreenshot(editor);
                const QPoint off = after.centre - before.centre;
                // A window held against the screen's room moves as far as the room makes it.
                const QRect room = editor->screen()->availableGeometry();
                const bool touches = FrameOf(editor).top() <= room.top() + 1 || FrameOf(editor).bottom() >= room.bottom() - 1;
                if (std::abs(off.x()) > kCentrePx || (std::abs(off.y()) > kCentrePx && !touches))
                    problems << QStringLiteral("opening %1, %2: from %3 to %4").arg(opening).arg(what, StandText(before), StandText(after));
                before = after;
            };
            if (editor->cmdCloseTeach->isVisible()) step(editor->cmdCloseTeach, QStringLiteral("tutorial closed"));
            closedSizes << before.size;
            step(editor->cmdOpenTeach, QStringLiteral("tutorial opened"));
            step(editor->cmdCloseTeach, QStringLiteral("tutorial closed again"));
            if (before.size != closedSizes.last())
                problems << QStringLiteral("opening %1: %2 with its tutorial closed, %3 after it was opened and closed")
                                .arg(opening)
                                .arg(StandText(Stand{{}, closedSizes.last()}), StandText(before));
        });
        EXPECT_EQ(seen, 1);
    }
    ASSERT_EQ(closedSizes.size(), 2);
    EXPECT_EQ(closedSizes[0], closedSizes[1]) << "one content, two sizes";
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}

// The upload window's tutorial command: 关闭教程 clicked, 打开教程 shows where it stood, and the
// other way round, on the screen (the band above the canvas changes its height under it).
TEST_F(SteadyWindows, TheUploadWindowsTutorialCommandStaysWhereItWasClicked) {
    QStringList problems;
    const int seen = VisitWindows([this] { main->cmdUploadPic->click(); }, [&](QWidget* w) {
        auto* u = dynamic_cast<UploadWindow*>(w);
        ASSERT_TRUE(u);
        Settled(u);
        if (!u->cmdCloseTeach->isVisible()) {
            Click(u->cmdOpenTeach);
            Settled(u);
        }
        // The canvas at each end of its scroll bar: the command where the member finds it there.
        for (const bool scrolledDown : {false, true}) {
            if (scrolledDown && u->vscPicBox->isVisible()) u->vscPicBox->setValue(u->vscPicBox->maximum());
            Settled(u);
            struct Turn {
                QAbstractButton* clicked;
                QAbstractButton* comes;
            } turns[] = {{u->cmdCloseTeach, u->cmdOpenTeach}, {u->cmdOpenTeach, u->cmdCloseTeach}};
            for (const Turn& t : turns) {
                const QPoint at = t.clicked->mapToGlobal(QPoint(0, 0));
                Click(t.clicked);
                Settled(u);
                KeepScreenshot(u);
                const QPoint now = t.comes->mapToGlobal(QPoint(0, 0));
                if (!t.comes->isVisible() || (now - at).manhattanLength() > 1)
                    problems << QStringLiteral("%1 clicked at %2,%3 (%4): %5 shows at %6,%7")
                                    .arg(t.clicked->text())
                                    .arg(at.x())
                                    .arg(at.y())
                                    .arg(scrolledDown ? QStringLiteral("scrolled down") : QStringLiteral("at the top"))
                                    .arg(t.comes->text())
                                    .arg(now.x())
                                    .arg(now.y());
            }
        }
    });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}
