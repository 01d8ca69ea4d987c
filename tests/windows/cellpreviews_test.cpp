// The cell editor shows the cell it edits whole where the member looks: for every size of cell the
// main window opens it on, with its tutorial open and closed, the preview stands wholly in the part
// of the window in sight, and the window wholly on the screen. A cell larger than the screen can
// show is cut only at its far side, and only by a window that takes the screen's whole room that
// way. On the screen the test runs on (ctest: offscreen and on the member's display, 1366x768 and
// 1024x768).
#include "celleditor/ui/celleditorwindow.h"
#include "foundation/settings.h"
#include "mainwindow/commands.h"
#include "mainwindow/ui/sitewindow.h"
#include "platform/ui/windowgeometry.h"
#include "site/sitemodel.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/rendererlimit.h"
#include "support/settledmainwindow.h"
#include "support/windowtour.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QScreen>
#include <QStyle>

#include <map>
#include <utility>

using namespace testsupport;

namespace {

[[maybe_unused]] const bool kPreviewsRendererLimit = LimitRendererProcesses();

class CellPreviews : public SettledMainWindowTest {};

// One edit button for each size of cell the cell editor opens on (the preface editor's cell and
// the colour buttons open other windows), smallest cell number first.
std::map<std::pair<int, int>, int> OneButtonEachSize(const frm个人网站* main) {
    std::map<std::pair<int, int>, int> out;
    for (auto it = main->cmdEdit.cbegin(); it != main->cmdEdit.cend(); ++it) {
        const int cell = EditedCell(it.key());
        if (cell == 10 || cell >= CellCount) continue;
        out.try_emplace({GetCellWidth(qint16(cell)), GetCellHeight(qint16(cell))}, it.key());
    }
    return out;
}

// One line when the preview is not whole in sight: cut by the canvas, the window's scrolled body
// or the window itself. A preview longer, one way, than the canvas's part in sight may be cut at
// its far side where the window takes the screen's whole room that way.
QString PreviewProblem(const CellEditorWindow* e) {
    const QRect whole = windowgeometry::RectInWindow(e->picView);
    const QRect shown = windowgeometry::ShownRect(e->picView, e);
    const QRect frame = windowgeometry::FrameGeometry(e);
    const QWidget* viewport = e->picView->parentWidget()->parentWidget();
    // The room the window may take, its frame reckoned as the room rule does. The first window of
    // its kind is sized by the frame its manager has yet to draw, reckoned from another window's:
    // a few pixels off.
    const QSize most = windowgeometry::RoomFor(e);
    constexpr int kFrameSlackPx = 4;
    const bool tallerThanRoom = whole.height() > viewport->height() && e->height() >= most.height() - kFrameSlackPx;
    // Its width keeps room for the bar its body takes as a tutorial opens without room for it.
    const int bar = e->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const bool widerThanRoom = whole.width() > viewport->width() && e->width() >= most.width() - kFrameSlackPx - bar;
    const bool heightOk = shown.top() == whole.top() && (shown.bottom() == whole.bottom() || tallerThanRoom);
    const bool widthOk = shown.left() == whole.left() && (shown.right() == whole.right() || widerThanRoom);
    if (!shown.isEmpty() && heightOk && widthOk) return {};
    return QStringLiteral("its preview %1x%2 at %3,%4 shows %5x%6 at %7,%8 in a window of %9x%10 (frame %11x%12 at %13,%14)")
        .arg(whole.width())
        .arg(whole.height())
        .arg(whole.x())
        .arg(whole.y())
        .arg(shown.width())
        .arg(shown.height())
        .arg(shown.x())
        .arg(shown.y())
        .arg(e->width())
        .arg(e->height())
        .arg(frame.width())
        .arg(frame.height())
        .arg(frame.x())
        .arg(frame.y());
}

QString OffScreenProblem(const QWidget* window) {
    const QRect frame = windowgeometry::FrameGeometry(window);
    const QRect room = window->screen()->availableGeometry();
    if (room.contains(frame)) return {};
    return QStringLiteral("its frame %1x%2 at %3,%4 leaves the screen's room %5x%6 at %7,%8")
        .arg(frame.width())
        .arg(frame.height())
        .arg(frame.x())
        .arg(frame.y())
        .arg(room.width())
        .arg(room.height())
        .arg(room.x())
        .arg(room.y());
}


}  // namespace

// A row for each size of cell, its editor opened with its tutorial open at the load (every other
// row) or closed; each then looked at, its tutorial clicked the other way, looked at, and clicked
// back. 留言板 (320x210) was cut 44 px at its foot with the screen's room unused, and 280x210 with
// the tutorial open showed 166 px of 210.
TEST_F(CellPreviews, EveryCellOpensWithItsPreviewWholeInSightWithItsTutorialOpenOrClosed) {
    QStringList problems;
    int row = 0;
    for (const auto& [size, button] : OneButtonEachSize(main)) {
        const bool tutorialAtLoad = row++ % 2 == 0;
        ASSERT_TRUE(SetUserSetting(UcsTeachPicture, tutorialAtLoad ? QStringLiteral("0") : QStringLiteral("3")));
        const QString cell = QStringLiteral("cell %1 (%2x%3)").arg(EditedCell(button)).arg(size.first).arg(size.second);
        // The cells the member saw cut are kept as the screen shows them.
        const bool kept = size == std::pair(320, 210) || size == std::pair(280, 210);
        const int seen = VisitWindows([&] { main->cmdEdit.value(button)->click(); }, [&](QWidget* w) {
            auto* editor = dynamic_cast<CellEditorWindow*>(w);
            ASSERT_TRUE(editor);
            const auto look = [&](const QString& when) {
                testsupport::WaitForSteadySize(editor);
                // The body follows the window's new size a turn of the event loop later.
                WaitUntil([&] { return PreviewProblem(editor).isEmpty() && OffScreenProblem(editor).isEmpty(); }, 3000);
                if (kept) {
                    WaitUntil([&] { return !editor->webView->isLoading(); }, 10000);
                    KeepScreenshot(editor);
                }
                const QString tutorial = editor->cmdCloseTeach->isVisible() ? QStringLiteral("tutorial open")
                                                                           : QStringLiteral("tutorial closed");
                for (const QString& p : {PreviewProblem(editor), OffScreenProblem(editor)})
                    if (!p.isEmpty()) problems << cell + QStringLiteral(", ") + when + QStringLiteral(" (") + tutorial + QStringLiteral("): ") + p;
            };
            EXPECT_EQ(editor->cmdCloseTeach->isVisible(), tutorialAtLoad) << cell.toStdString();
            look(QStringLiteral("opened"));
            QAbstractButton* first = tutorialAtLoad ? editor->cmdCloseTeach : editor->cmdOpenTeach;
            QAbstractButton* back = tutorialAtLoad ? editor->cmdOpenTeach : editor->cmdCloseTeach;
            first->click();
            look(QStringLiteral("tutorial clicked"));
            back->click();
            look(QStringLiteral("tutorial clicked back"));
        });
        EXPECT_EQ(seen, 1) << cell.toStdString();
    }
    EXPECT_GE(row, 20) << "sizes of cell reached";
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}
