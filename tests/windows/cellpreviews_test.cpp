// The cell editor shows the cell it edits whole where the member looks: for every size of cell the
// main window opens it on, with its tutorial open and closed, the preview stands wholly in the part
// of the window in sight, and the window wholly on the screen. A cell larger than the screen can
// show is cut only at its far side, and only by a window that takes the screen's whole room that
// way. On the screen the test runs on (ctest: offscreen and on the member's display, 1366x768 and
// 1024x768).
#include "celleditor/ui/celleditorwindow.h"
#include "celleditor/ui/picturedialogs.h"
#include "celleditor/ui/writetextwindow.h"
#include "emulator/memberstore.h"
#include "foundation/servicecall.h"
#include "platform/prompts.h"
#include "state/sitestate.h"
#include "support/largepictures.h"
#include "foundation/settings.h"
#include "mainwindow/commands.h"
#include "mainwindow/ui/sitewindow.h"
#include "platform/ui/windowgeometry.h"
#include "site/sitemodel.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/rendererlimit.h"
#include "support/settledmainwindow.h"
#include "support/waitsaid.h"
#include "support/windowtour.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <functional>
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

// One line when an open tutorial panel is cut at its top or its foot (its first line, its
// picture) in a window that is lower than the screen's room: such a window takes the room for it.
QString TutorialProblem(const QWidget* window, const QWidget* panel) {
    if (!panel->isVisible()) return {};
    const QRect whole = windowgeometry::RectInWindow(panel);
    const QRect shown = windowgeometry::ShownRect(panel, window);
    // A panel placed over its window's edge by a pixel (its border) is not cut.
    constexpr int kEdgePx = 1;
    if (shown.top() - whole.top() <= kEdgePx && whole.bottom() - shown.bottom() <= kEdgePx) return {};
    // The room's height, its frame reckoned as the room rule does (a few pixels off at first).
    constexpr int kFrameSlackPx = 4;
    const int unused = windowgeometry::RoomFor(window).height() - window->height();
    if (unused <= kFrameSlackPx) return {};
    return QStringLiteral("its tutorial %1 px high at %2 shows %3 px at %4, with %5 px of the screen's room unused")
        .arg(whole.height())
        .arg(whole.y())
        .arg(shown.height())
        .arg(shown.y())
        .arg(unused);
}

// One line when the window's body scrolls (a part of its content out of sight, its tutorial or
// the picture written on) while the window is lower than the screen's room.
QString BodyProblem(const QWidget* window) {
    constexpr int kFrameSlackPx = 4;
    const int unused = windowgeometry::RoomFor(window).height() - window->height();
    for (const auto* body : window->findChildren<windowgeometry::ScrolledBody*>())
        if (body->isVisible() && body->verticalScrollBar()->maximum() > 0 && unused > kFrameSlackPx)
            return QStringLiteral("its body scrolls %1 px with %2 px of the screen's room unused").arg(body->verticalScrollBar()->maximum()).arg(unused);
    return {};
}

// One line when the window stands higher than its layout asks (a maximised window with its tutorial
// closed kept 190 px empty under its picture at 1024x768): the room the tutorial took is given back.
QString EmptyRoomProblem(QWidget* window) {
    constexpr int kFrameSlackPx = 4;
    const int asked = window->sizeHint().expandedTo(window->minimumSize()).boundedTo(window->maximumSize()).height();
    if (window->height() - asked <= kFrameSlackPx) return {};
    return QStringLiteral("it stands %1 px high where its layout asks %2: %3 px stand empty")
        .arg(window->height())
        .arg(asked)
        .arg(window->height() - asked);
}

// The cells whose tutorial the member saw cut once opened by 打开教程 (280x210 and 320x210).
bool PressedRow(int cell) { return cell == 4 || cell == 6; }

// The member's press on a command: the pointer put on its middle, pressed and released there, and
// the command that takes its place shown. Unlike a click by the program, a press is the member
// working in the window: the window is no longer opening, and a tutorial it opens takes its room
// upward, the command staying under the pointer.
testing::AssertionResult Pressed(QAbstractButton* pressed, const QAbstractButton* comes) {
    if (testing::AssertionResult on = PointerOn(pressed); !on) return on;
    QTest::mouseClick(pressed, Qt::LeftButton, Qt::NoModifier, pressed->rect().center());
    if (!WaitUntil([comes] { return comes->isVisible(); }, 5000))
        return testing::AssertionFailure() << comes->text().toStdString() << " never showed after a press on " << pressed->text().toStdString();
    return testing::AssertionSuccess();
}

// The tutorial closed, if open, then opened again by the member's presses, looked at after each.
void PressedOpen(QAbstractButton* open, QAbstractButton* close, const std::function<void(const QString&)>& look) {
    if (close->isVisible()) {
        ASSERT_TRUE(Pressed(close, open));
        look(QStringLiteral("关闭教程 pressed"));
    }
    ASSERT_TRUE(Pressed(open, close));
    look(QStringLiteral("打开教程 pressed"));
}

}  // namespace

// A row for each size of cell, its editor opened with its tutorial open at the load (every other
// row) or closed; each then looked at, its tutorial clicked the other way, looked at, and clicked
// back; on cells 4 and 6 it is then closed and opened again by the member's presses, as 打开教程
// grows the window upward. 留言板 (320x210) was cut 44 px at its foot with the screen's room
// unused, and 280x210 with the tutorial open showed 166 px of 210.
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
                WaitUntil([&] { return PreviewProblem(editor).isEmpty() && OffScreenProblem(editor).isEmpty() && TutorialProblem(editor, editor->teachpicTeach).isEmpty() && BodyProblem(editor).isEmpty() && EmptyRoomProblem(editor).isEmpty(); }, 3000);
                if (kept) {
                    WaitUntil([&] { return !editor->webView->isLoading(); }, 10000);
                    KeepScreenshot(editor);
                }
                const QString tutorial = editor->cmdCloseTeach->isVisible() ? QStringLiteral("tutorial open")
                                                                           : QStringLiteral("tutorial closed");
                for (const QString& p : {PreviewProblem(editor), OffScreenProblem(editor), TutorialProblem(editor, editor->teachpicTeach),
                                          BodyProblem(editor), EmptyRoomProblem(editor)})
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
            if (PressedRow(EditedCell(button))) PressedOpen(editor->cmdOpenTeach, editor->cmdCloseTeach, look);
        });
        EXPECT_EQ(seen, 1) << cell.toStdString();
    }
    EXPECT_GE(row, 20) << "sizes of cell reached";
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}

// 在图片上写字 opened over the cell editor of each size of cell, as the editor opens it, its
// tutorial open at the load (every other row) or closed, then clicked the other way and back (over
// cells 4 and 6 then closed and opened by the member's presses, growing upward): an
// open tutorial stands whole, its picture and first line, wherever the screen has the room (at
// 1366x768 it showed 158 px of its 210-pixel picture with 173 px of the screen unused), and a
// closed tutorial leaves no empty room (maximised at 1024x768 the window kept 190 px under its picture).
TEST_F(CellPreviews, WriteOnPictureShowsItsTutorialWholeWhereTheScreenHasRoom) {
    ASSERT_TRUE(PrepareWriteTextWindow(root()));
    QStringList problems;
    int row = 0;
    for (const auto& [size, button] : OneButtonEachSize(main)) {
        const bool tutorialAtLoad = row++ % 2 == 0;
        ASSERT_TRUE(SetUserSetting(UcsTeachWriteText, tutorialAtLoad ? QStringLiteral("0") : QStringLiteral("3")));
        const QString cell = QStringLiteral("cell %1 (%2x%3)").arg(EditedCell(button)).arg(size.first).arg(size.second);
        const int seen = VisitWindows([&] { main->cmdEdit.value(button)->click(); }, [&](QWidget* w) {
            auto* editor = dynamic_cast<CellEditorWindow*>(w);
            ASSERT_TRUE(editor);
            WriteTextWindow d(QString::number(size.first), QString::number(size.second), editor);
            d.show();
            ASSERT_TRUE(WaitForFramedWindow(&d));
            const auto look = [&](const QString& when) {
                testsupport::WaitForSteadySize(&d);
                WaitUntil([&] { return TutorialProblem(&d, d.teachpicTeach).isEmpty() && BodyProblem(&d).isEmpty() && OffScreenProblem(&d).isEmpty() && EmptyRoomProblem(&d).isEmpty(); }, 3000);
                if (size == std::pair(280, 210)) KeepScreenshot(&d);
                for (const QString& p : {TutorialProblem(&d, d.teachpicTeach), BodyProblem(&d), OffScreenProblem(&d), EmptyRoomProblem(&d)})
                    if (!p.isEmpty()) problems << cell + QStringLiteral(", ") + when + QStringLiteral(": ") + p;
            };
            EXPECT_EQ(d.cmdCloseTeach->isVisible(), tutorialAtLoad) << cell.toStdString();
            look(QStringLiteral("opened"));
            (tutorialAtLoad ? d.cmdCloseTeach : d.cmdOpenTeach)->click();
            look(QStringLiteral("tutorial clicked"));
            (tutorialAtLoad ? d.cmdOpenTeach : d.cmdCloseTeach)->click();
            look(QStringLiteral("tutorial clicked back"));
            if (PressedRow(EditedCell(button))) PressedOpen(d.cmdOpenTeach, d.cmdCloseTeach, look);
            d.reject();
        });
        EXPECT_EQ(seen, 1) << cell.toStdString();
    }
    EXPECT_GE(row, 20) << "sizes of cell reached";
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}

namespace {

// The member's page is held by the service: the settings it logs in with are older than the page
// its site shows.
class HeldCellEditor : public MainWindowTest {};

}  // namespace

// The cell editor opened while the member's page is held shows the settings to be looked at: every
// window its controls open (the size question and the crop of a large photo, writing on it, the
// materials) stands whole where it opens, and 应用到网站中 says in a real box, whole on the
// screen, that the changes cannot be kept now, sends nothing and leaves the edit open.
TEST_F(HeldCellEditor, EveryWindowItOpensStandsWholeAndItsApplyIsToldHeld) {
    emu::MemberStore& store = emulator().server().store();
    emu::Hold hold;
    hold.page = true;
    store.holdForTests(*store.find(emulator().demoMember().name), hold);
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main && WaitForSettledMainWindow(main));
    ASSERT_TRUE(SiteSettingsHeld);
    SetUserSetting(UcsTeachPicture, QStringLiteral("3"));
    SetUserSetting(UcsTeachWriteText, QStringLiteral("3"));
    SetUserSetting(UcsHintForegroundReplace, QStringLiteral("1"));
    const QString photo = root() + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(WriteLargeJpeg(photo, {3000, 2000, false, false, false, 90}));
    const int publishes = int(emulator().calls(QStringLiteral("UploadWebsite2")).size());

    QStringList problems, opened, boxes;
    const auto look = [&](QWidget* w) {
        opened << w->windowTitle();
        problems << WindowProblems(w) << OpeningProblems(w);
    };
    // Cell 8, which takes a background picture; the photo is larger than the cell.
    int button = -1;
    for (auto it = main->cmdEdit.cbegin(); it != main->cmdEdit.cend(); ++it)
        if (EditedCell(it.key()) == 8) button = it.key();
    ASSERT_NE(button, -1);
    const int seen = VisitWindows([&] { main->cmdEdit.value(button)->click(); }, [&](QWidget* w) {
        auto* editor = dynamic_cast<CellEditorWindow*>(w);
        ASSERT_TRUE(editor);
        WaitUntil([&] { return !editor->webView->isLoading(); }, 10000);
        ASSERT_TRUE(editor->cmdSearchBJ->isVisible() && editor->cmdBJXZ->isVisible() && editor->CmdBJSC->isVisible());
        look(editor);
        // The photo, larger than the cell: the size question, then the crop from 选择, closed by its
        // close box, which keeps the photo.
        prompts.answerText(photo);
        VisitWindows([&] { editor->cmdSearchBJ->click(); }, [&](QWidget* d) {
            look(d);
            if (auto* question = dynamic_cast<PictureSizeDialog*>(d)) question->cmdSelect->click();
        });
        EXPECT_EQ(editor->txtBJ->text(), photo);
        WaitUntil([&] { return QGuiApplication::overrideCursor() == nullptr; }, 30000);
        KeepScreenshot(editor);
        VisitWindows([&] { editor->cmdBJXZ->click(); }, look);
        VisitWindows([&] { editor->CmdBJSC->click(); }, look);
        // The same photo as the foreground, and writing on it.
        prompts.answerText(photo);
        VisitWindows([&] { editor->cmdSearchQJ->click(); }, [&](QWidget* d) {
            look(d);
            if (auto* question = dynamic_cast<PictureSizeDialog*>(d)) question->cmdSelect->click();
        });
        EXPECT_EQ(editor->txtQJ->text(), photo);
        VisitWindows([&] { editor->cmdQJXZ->click(); }, look);
        // The apply, as the member meets it.
        const RealBoxes real(prompts);
        VisitWindows([&] { editor->cmdOK->click(); }, [&](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            ASSERT_TRUE(box) << d->windowTitle().toStdString();
            boxes << box->text().remove(QRegularExpression(QStringLiteral("\\s")));
            look(box);
        });
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(editor->cmdOK->isEnabled());
        prompts.answer(vbNo);
    });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(boxes, QStringList{ChangesHeldMessage({QStringLiteral("SiteInfo")}).remove(QRegularExpression(QStringLiteral("\\s")))});
    EXPECT_EQ(int(emulator().calls(QStringLiteral("UploadWebsite2")).size()), publishes);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("区域设置"), QStringLiteral("背景图片设置"), QStringLiteral("图像剪载"),
                                   QStringLiteral("在图片上写字"), QStringLiteral("素材库"), QStringLiteral("前景图片设置"),
                                   QStringLiteral("图像剪载"), QStringLiteral("在图片上写字"), QStringLiteral("提示")}));
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}
