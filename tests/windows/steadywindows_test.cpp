// Windows that change their size at the member's own clicks stay where the member looks: the cell
// editor keeps its centre as its tutorial closes and opens, and opens at one size for one content;
// the upload window keeps its tutorial command under the pointer that clicked it. On the screen
// the test runs on (ctest: offscreen and on the member's display, 1366x768 and 1024x768).
#include "albums/ui/uploadwindow.h"
#include "celleditor/ui/celleditorwindow.h"
#include "celleditor/ui/writetextwindow.h"
#include "mainwindow/ui/sitewindow.h"
#include "platform/ui/hintplacement.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/rendererlimit.h"
#include "support/settledmainwindow.h"
#include "support/waitsaid.h"
#include "support/windowtour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <cstdlib>

using namespace testsupport;

namespace {

[[maybe_unused]] const bool kSteadyRendererLimit = LimitRendererProcesses();

class SteadyWindows : public SettledMainWindowTest {};

// Where a window stands as the window system has it, once it has followed the last step: its
// frame's centre and its size.
struct Stand {
    QPoint centre;
    QSize size;
};

QRect FrameOf(const QWidget* w) { return w->windowHandle() ? w->windowHandle()->frameGeometry() : w->frameGeometry(); }

Stand Settled(QWidget* window) {
    // Followed once its size stays what its layout asks for (or its room allows), framed around it.
    testsupport::WaitForSteadySize(window, [window] { return FrameOf(window).size().width() >= window->width(); });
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

// A command that toggles, as the member uses it: the pointer put on its middle and pressed there,
// on whatever stands under the pointer. Once the window has followed, the command that came in its
// place stands under the pointer, its middle within a pixel or two of where the clicked one's
// was; the pointer then moved off what room given back would move (onto the window's top edge),
// nothing moves once the room waiting for that moment is given back. Clicked `clicks` times, each
// way in turn; row names the window and the state it is in. The rows say what went wrong.
constexpr int kStandPx = 2;

QString At(QPoint p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); }

QPoint MiddleOf(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

QStringList ToggleProblems(QWidget* window, const QString& row, QAbstractButton* open, QAbstractButton* close, int clicks) {
    QStringList problems;
    for (int click = 1; click <= clicks; ++click) {
        Settled(window);
        QAbstractButton* clicked = close->isVisible() ? close : open;
        QAbstractButton* comes = clicked == close ? open : close;
        const QString what = row + QStringLiteral(", click %1 on %2").arg(click).arg(clicked->text());
        const QPoint at = MiddleOf(clicked);
        if (!PointerAt(window, window->mapFromGlobal(at))) return problems << what + QStringLiteral(": the pointer not put on it");
        QWidget* under = QApplication::widgetAt(at);
        if (under != clicked)
            return problems << what + QStringLiteral(": at %1 the pointer is over %2").arg(At(at), under ? under->metaObject()->className() : QStringLiteral("nothing"));
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFromGlobal(at));
        if (!WaitUntil([comes] { return comes->isVisible(); }, 5000)) return problems << what + QStringLiteral(": ") + comes->text() + QStringLiteral(" never showed");
        Settled(window);
        KeepScreenshot(window);
        const auto stands = [&](const QString& when) {
            const QPoint now = MiddleOf(comes);
            if ((now - at).manhattanLength() > kStandPx || QApplication::widgetAt(at) != comes)
                problems << what + when + QStringLiteral(": clicked at %1, %2 stands at %3").arg(At(at), comes->text(), At(now));
        };
        stands(QString());
        // The pointer off the window's body: room waiting for that moment goes, moving nothing.
        if (!PointerAt(window, QPoint(window->width() / 2, 1))) return problems << what + QStringLiteral(": the pointer not moved off");
        if (!WaitUntil([window] { return !hintplacement::GiveBackPending(window); }, 5000))
            problems << what + QStringLiteral(": room still waits with the pointer off the window's body");
        Settled(window);
        stands(QStringLiteral(", the pointer moved off"));
    }
    return problems;
}

// A window whose tutorial, as a strip over its command, pushes the command down as it opens: the
// planted case the check must report.
class PushedCommandWindow : public QDialog {
public:
    PushedCommandWindow() {
        auto* column = new QVBoxLayout(this);
        panel = new QWidget(this);
        panel->setFixedHeight(120);
        panel->hide();
        open = new QPushButton(QStringLiteral("打开教程"), this);
        close = new QPushButton(QStringLiteral("关闭教程"), this);
        close->hide();
        column->addWidget(panel);
        column->addWidget(open);
        column->addWidget(close);
        connect(open, &QPushButton::clicked, this, [this] { toggle(true); });
        connect(close, &QPushButton::clicked, this, [this] { toggle(false); });
    }
    QWidget* panel;
    QPushButton* open;
    QPushButton* close;

private:
    void toggle(bool shown) {
        panel->setVisible(shown);
        open->setVisible(!shown);
        close->setVisible(shown);
        adjustSize();
    }
};

}  // namespace

// Every command that toggles, in every window that has one, clicked as the member does: each
// stands where it was clicked, click after click, and nothing moves once the pointer has left.
TEST_F(SteadyWindows, EveryToggledCommandStandsWhereItWasClicked) {
    constexpr int kClicks = 3;
    QStringList rows, problems;
    const auto row = [&](QWidget* window, const QString& name, QAbstractButton* open, QAbstractButton* close) {
        rows << name;
        problems << ToggleProblems(window, name, open, close, kClicks);
    };
    struct Case {
        const char* window;
        std::function<void()> run;
    } cases[] = {
        {"main window", [&] { row(main, QStringLiteral("main window"), main->cmdOpenTeach, main->cmdCloseTeach); }},
        {"upload window",
         [&] {
             EXPECT_EQ(VisitWindows([this] { main->cmdUploadPic->click(); }, [&](QWidget* w) {
                           auto* u = dynamic_cast<UploadWindow*>(w);
                           ASSERT_TRUE(u);
                           // The feature lines over the frame end where it starts, not under it.
                           const QLabel* last = u->labCoolUpload[2];
                           EXPECT_LE(last->mapTo(u->picFrame, QPoint(0, last->height())).y(), u->frmUpload->y()) << last->text().toStdString();
                           row(u, QStringLiteral("upload window, the canvas at its top"), u->cmdOpenTeach, u->cmdCloseTeach);
                           // Scrolled down where the canvas scrolls (with the tutorial open, its bar
                           // shows), as far as the command stays in sight.
                           for (int k = 0; k < 2; ++k) {
                               Settled(u);
                               QWidget* shown = u->cmdCloseTeach->isVisible() ? u->cmdCloseTeach : u->cmdOpenTeach;
                               const int top = shown->mapTo(u->picFrame, QPoint(0, 0)).y();
                               if (u->vscPicBox->isVisible()) u->vscPicBox->setValue(std::min(u->vscPicBox->maximum(), top - 4));
                               row(u, QStringLiteral("upload window, the canvas scrolled down (%1)").arg(k + 1), u->cmdOpenTeach, u->cmdCloseTeach);
                           }
                       }),
                       1);
         }},
        {"cell editor and its text-on-a-picture window",
         [&] {
             EXPECT_EQ(VisitWindows([this] { main->cmdEdit.value(4)->click(); }, [&](QWidget* w) {
                           auto* editor = dynamic_cast<CellEditorWindow*>(w);
                           ASSERT_TRUE(editor);
                           row(editor, QStringLiteral("cell editor"), editor->cmdOpenTeach, editor->cmdCloseTeach);
                       }),
                       1);
             ASSERT_TRUE(PrepareWriteTextWindow(root()));
             WriteTextWindow d(QString(), QString(), main);
             d.show();
             ASSERT_TRUE(WaitForFramedWindow(&d));
             row(&d, QStringLiteral("在图片上写字"), d.cmdOpenTeach, d.cmdCloseTeach);
             d.reject();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        c.run();
    }
    EXPECT_EQ(rows.size(), 6);
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}

// The check on a planted window whose command moves as its strip opens: it reports the click.
TEST_F(SteadyWindows, TheToggleCheckReportsACommandThatMoves) {
    PushedCommandWindow w;
    w.show();
    ASSERT_TRUE(WaitForFramedWindow(&w));
    const QStringList problems = ToggleProblems(&w, QStringLiteral("planted"), w.open, w.close, 2);
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(problems.first().startsWith(QStringLiteral("planted, click 1 on 打开教程: clicked at"))) << problems.first().toStdString();
}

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
// other way round, on the screen (the tutorial at the foot changes the viewport's height).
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
        // The canvas at its top and scrolled down as far as the command stays in sight (the member
        // clicks only what shows): the command where the member finds it there.
        for (const bool scrolledDown : {false, true}) {
            if (scrolledDown && u->vscPicBox->isVisible()) {
                const int top = u->cmdCloseTeach->mapTo(u->picFrame, QPoint(0, 0)).y();
                u->vscPicBox->setValue(std::min(u->vscPicBox->maximum(), top - 4));
            }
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
