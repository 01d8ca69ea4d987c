// Placing a hint box beside its control: a dialog with a control, four buttons around it that leave
// one side free, and a box. The box takes the free side, near and over nothing; with no free side
// it asks the window for room while the window is laid out (never else), keeps the room only when
// it helps, and falls back to the nearest free place in view or the least covering one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "platform/ui/hintplacement.h"
#include "platform/ui/windowgeometry.h"
#include "support/eventually.h"
#include "support/layoutchecks.h"

namespace {

using hintplacement::Placed;

enum Side { Left, Right, Above, Below, None };

// A dialog whose control is walled in on every side but the free one.
struct Walled {
    QDialog dialog;
    QPushButton* control = new QPushButton(QStringLiteral("目标"), &dialog);
    QPushButton* walls[4] = {};
    QFrame* box = new QFrame(&dialog);

    explicit Walled(Side free, int width = 420) {
        dialog.resize(width, 320);
        control->setGeometry(160, 130, 100, 40);
        const QRect rects[4] = {{0, 0, 156, 320}, {264, 0, 136, 320}, {156, 0, 108, 126}, {156, 174, 108, 146}};
        for (int s = Left; s <= Below; ++s) {
            if (s == free) continue;
            walls[s] = new QPushButton(QStringLiteral("墙"), &dialog);
            walls[s]->setGeometry(rects[s]);
        }
        box->setGeometry(0, 0, 90, 36);
    }
    QRect boxRect() const { return box->geometry(); }
    QStringList covered() const { return layoutchecks::Overlaps(&dialog, {box}); }
};

TEST(HintPlacement, TakesTheFreeSideNearItsControl) {
    const struct {
        Side side;
        bool (*onSide)(const QRect& box, const QRect& control);
    } cases[] = {
        {Left, [](const QRect& b, const QRect& c) { return b.right() < c.left(); }},
        {Right, [](const QRect& b, const QRect& c) { return b.left() > c.right(); }},
        {Above, [](const QRect& b, const QRect& c) { return b.bottom() < c.top(); }},
        {Below, [](const QRect& b, const QRect& c) { return b.top() > c.bottom(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.side));
        Walled w(c.side);
        const hintplacement::LayingOut layingOut(&w.dialog);
        int roomAsked = 0;
        EXPECT_EQ(hintplacement::PlaceHint({w.box, w.control, {}, [&](int px) { roomAsked += px; }}), Placed::Beside);
        EXPECT_TRUE(c.onSide(w.boxRect(), w.control->geometry())) << layoutchecks::Describe(w.box).toStdString();
        EXPECT_EQ(w.covered(), QStringList());
        EXPECT_TRUE(hintplacement::LiesNear(w.box, w.control));
        EXPECT_EQ(roomAsked, 0);  // a free place near needs none
    }
}

TEST(HintPlacement, WithNoFreePlaceNearItAsksForRoomAndKeepsItOnlyWhenItHelps) {
    // Room below the control: the wall under it moves down by what is asked.
    {
        Walled w(None);
        const hintplacement::LayingOut layingOut(&w.dialog);
        QList<int> asked;
        const QRect wall = w.walls[Below]->geometry();
        const auto makeRoom = [&](int px) {
            asked << px;
            w.dialog.resize(420, 320 + px);
            w.walls[Below]->setGeometry(wall.translated(0, px));
        };
        EXPECT_EQ(hintplacement::PlaceHint({w.box, w.control, {}, makeRoom}), Placed::BesideWithRoom);
        EXPECT_GT(w.boxRect().top(), w.control->geometry().bottom());
        EXPECT_EQ(w.covered(), QStringList());
        EXPECT_TRUE(hintplacement::LiesNear(w.box, w.control));
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_GE(asked.last(), w.box->height());  // the room kept is at least the box's height
    }
    // Room that does not help is given back; with no free place anywhere the box covers the fewest.
    {
        Walled w(None);
        const hintplacement::LayingOut layingOut(&w.dialog);
        QList<int> asked;
        EXPECT_EQ(hintplacement::PlaceHint({w.box, w.control, {}, [&](int px) { asked << px; }}), Placed::Covering);
        ASSERT_GT(asked.size(), 2);
        EXPECT_GT(asked[1], 0);
        EXPECT_EQ(asked.last(), 0);
        EXPECT_EQ(w.covered().size(), 1);
    }
    // A window that makes no room: the nearest free place, farther than near.
    {
        Walled w(None, 600);
        EXPECT_EQ(hintplacement::PlaceHint({w.box, w.control, {}, {}}), Placed::Farther);
        EXPECT_EQ(w.covered(), QStringList());
        EXPECT_FALSE(hintplacement::LiesNear(w.box, w.control));
        EXPECT_GE(w.boxRect().left(), 400);
    }
}

TEST(HintPlacement, KeepsOffThePanelsItIsGivenAndLeavesABoxWithNoControlWhereItIs) {
    // A panel (no control itself) over the right side: the box goes below instead.
    Walled w(Right);
    delete w.walls[Below];
    w.walls[Below] = nullptr;
    QFrame panel(&w.dialog);
    panel.setGeometry(264, 0, 156, 320);
    EXPECT_EQ(hintplacement::PlaceHint({w.box, w.control, {&panel}, {}}), Placed::Beside);
    EXPECT_GT(w.boxRect().top(), w.control->geometry().bottom());
    EXPECT_FALSE(w.boxRect().intersects(panel.geometry()));

    const QRect before = w.boxRect();
    EXPECT_EQ(hintplacement::PlaceHint({w.box, nullptr, {}, {}}), Placed::Unplaced);
    EXPECT_EQ(w.boxRect(), before);

    // A box in a part that shows nothing yet (a window's body before its first laying out, as the
    // cell editor's text hint met it at its load): no place to judge, so it stays where it is and
    // tells of no covering; once the part shows, the box stands beside its control.
    QWidget body(&w.dialog);
    body.setGeometry(0, 0, 0, 0);
    auto* inBody = new QFrame(&body);
    inBody->setGeometry(10, 10, 90, 36);
    int coveringSaid = 0;
    static int* said = nullptr;
    said = &coveringSaid;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.contains(QStringLiteral("found no free place"))) ++*said;
    });
    EXPECT_EQ(hintplacement::PlaceHint({inBody, w.control, {}, {}}), Placed::Unplaced);
    EXPECT_EQ(inBody->geometry(), QRect(10, 10, 90, 36));
    EXPECT_EQ(coveringSaid, 0);
    body.setGeometry(0, 0, 420, 320);
    EXPECT_EQ(hintplacement::PlaceHint({inBody, w.control, {&panel}, {}}), Placed::Beside);
    qInstallMessageHandler(previous);
    EXPECT_EQ(coveringSaid, 0);
}

// Where no place is free, a box covers fixed controls rather than a panel it keeps off (a view
// that scrolls under it, a tutorial player), though the panel's side lies nearest its control.
TEST(HintPlacement, WithNoFreePlaceItCoversAControlNeverAPanel) {
    Walled w(Right);
    QFrame panel(&w.dialog);
    panel.setGeometry(264, 0, 156, 320);
    EXPECT_EQ(hintplacement::PlaceHint({w.box, w.control, {&panel}, {}}), Placed::Covering);
    EXPECT_FALSE(w.boxRect().intersects(panel.geometry())) << layoutchecks::Describe(w.box).toStdString();
    EXPECT_FALSE(w.covered().isEmpty());
}

// Room for a box that does not show yet but may open later: made while the window is laid out,
// kept only where it brings the box a place beside its control, so that the box opening later
// stands there asking for none; outside a laying out nothing is asked.
TEST(HintPlacement, RoomIsKeptForABoxThatMayOpenLater) {
    const auto walledBelow = [](Walled& w, QList<int>& asked) {
        const QRect wall = w.walls[Below]->geometry();
        return [&w, &asked, wall](int px) {
            asked << px;
            w.dialog.resize(420, 320 + px);
            w.walls[Below]->setGeometry(wall.translated(0, px));
        };
    };
    {
        SCOPED_TRACE("room that helps");
        Walled w(None);
        w.box->hide();
        QList<int> asked;
        const auto makeRoom = walledBelow(w, asked);
        EXPECT_FALSE(hintplacement::KeepRoomFor({{w.box, w.control, {}, makeRoom}}));
        EXPECT_EQ(asked, QList<int>());
        {
            const hintplacement::LayingOut layingOut(&w.dialog);
            EXPECT_TRUE(hintplacement::KeepRoomFor({{w.box, w.control, {}, makeRoom}}));
        }
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_GE(asked.last(), w.box->height());
        asked.clear();
        w.box->show();
        EXPECT_EQ(hintplacement::PlaceHint({w.box, w.control, {}, makeRoom}), Placed::Beside);
        EXPECT_EQ(asked, QList<int>());
        EXPECT_EQ(w.covered(), QStringList());
    }
    {
        SCOPED_TRACE("room that does not help");
        Walled w(None);
        w.box->hide();
        QList<int> asked;
        const hintplacement::LayingOut layingOut(&w.dialog);
        EXPECT_FALSE(hintplacement::KeepRoomFor({{w.box, w.control, {}, [&](int px) { asked << px; }}}));
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last(), 0);
    }
    {
        SCOPED_TRACE("a control that shows with the hint");
        Walled w(None);
        w.box->hide();
        w.control->hide();
        QList<int> asked;
        const hintplacement::LayingOut layingOut(&w.dialog);
        EXPECT_TRUE(hintplacement::KeepRoomFor({{w.box, w.control, {}, [&](int px) { asked << px; }}}));
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_GT(asked.last(), w.box->height());
    }
}

// A row of buttons with room under it, as a tools bar with a hint band: the box stands under the
// button its hint names, centred on it where the row lets it, so that no other button lies nearer;
// one planted under a neighbour is seen by the check.
TEST(HintPlacement, UnderARowTheBoxStandsNearestItsOwnButton) {
    QDialog dialog;
    dialog.resize(640, 300);
    QList<QPushButton*> row;
    for (int i = 0; i < 6; ++i) {
        row << new QPushButton(QStringLiteral("命令%1").arg(i), &dialog);
        row.back()->setGeometry(10 + 100 * i, 10, 90, 28);
    }
    QFrame box(&dialog);
    box.setObjectName(QStringLiteral("hintBox"));
    box.resize(360, 100);
    dialog.move(dialog.screen()->availableGeometry().topLeft());
    dialog.show();
    for (int named : {0, 3, 5}) {
        SCOPED_TRACE(named);
        QPushButton* control = row[named];
        EXPECT_EQ(hintplacement::PlaceHint({&box, control, {}, {}}), Placed::Beside);
        EXPECT_EQ(layoutchecks::NearerControlProblems(&dialog, {&box}), QStringList());
        EXPECT_EQ(layoutchecks::Overlaps(&dialog, {&box}), QStringList());
        EXPECT_GT(box.geometry().top(), control->geometry().bottom());
        // Centred under it as far as the dialog's edges allow.
        const int wanted = std::clamp(control->geometry().center().x() - 180, 0, dialog.width() - 360);
        EXPECT_LE(std::abs(box.x() - wanted), 8) << layoutchecks::Describe(&box).toStdString();
    }
    // Placed for the first button, then planted under the last.
    hintplacement::PlaceHint({&box, row[0], {}, {}});
    box.move(row[5]->x() - 270, 42);
    EXPECT_NE(layoutchecks::NearerControlProblems(&dialog, {&box}), QStringList());
}

// A box that finds no free place says so in the log, naming what it covers.
TEST(HintPlacement, APlaceThatCoversAControlIsSaid) {
    Walled w(None);
    QStringList said;
    static QStringList* sink = nullptr;
    sink = &said;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { *sink << text; });
    EXPECT_EQ(hintplacement::PlaceHint({w.box, w.control, {}, {}}), Placed::Covering);
    qInstallMessageHandler(previous);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("covers"))) << said[0].toStdString();
}

// Outside a laying out of its window a box asks for no room and gives none back (nothing the member
// aims at moves): with no free place beside its control it stands at the nearest free place in
// view, here a corner in line with none of the control's sides.
TEST(HintPlacement, OutsideALayingOutNothingMovesAndTheBoxTakesTheNearestFreePlace) {
    QDialog dialog;
    dialog.resize(400, 300);
    auto* control = new QPushButton(QStringLiteral("目标"), &dialog);
    control->setGeometry(150, 130, 100, 40);
    // Everything walled but a pocket at the top right, 100 by 50.
    const QRect walls[] = {{0, 0, 300, 130}, {0, 170, 400, 130}, {0, 130, 150, 40}, {250, 130, 150, 40}, {300, 50, 100, 80}};
    for (const QRect& r : walls) (new QPushButton(QStringLiteral("墙"), &dialog))->setGeometry(r);
    QFrame box(&dialog);
    box.setGeometry(0, 0, 90, 36);
    QList<int> asked;
    const auto makeRoom = [&](int px) { asked << px; };
    EXPECT_EQ(hintplacement::PlacedAs(&box), Placed::Unplaced);
    EXPECT_EQ(hintplacement::PlaceHint({&box, control, {}, makeRoom}), Placed::Farther);
    EXPECT_EQ(hintplacement::PlacedAs(&box), Placed::Farther);  // the checks accept it as far
    EXPECT_EQ(asked, QList<int>());
    EXPECT_TRUE(QRect(300, 0, 100, 50).contains(box.geometry())) << layoutchecks::Describe(&box).toStdString();
    EXPECT_EQ(layoutchecks::Overlaps(&dialog, {&box}), QStringList());
    // The same box while the dialog is laid out asks for room first.
    {
        const hintplacement::LayingOut layingOut(&dialog);
        EXPECT_TRUE(hintplacement::IsLayingOut(&dialog));
        hintplacement::PlaceHint({&box, control, {}, makeRoom});
    }
    EXPECT_FALSE(hintplacement::IsLayingOut(&dialog));
    EXPECT_FALSE(asked.isEmpty());
}

// A dialog whose 400 by 300 viewport shows the top of a canvas 800 high.
struct ScrolledCanvas {
    QDialog dialog;
    QWidget* viewport = new QWidget(&dialog);
    QWidget* canvas = new QWidget(viewport);
    ScrolledCanvas() {
        dialog.resize(400, 300);
        viewport->setGeometry(0, 0, 400, 300);
        canvas->setGeometry(0, 0, 400, 800);
    }
};

// In a scrolled canvas, with no free place beside its control, the nearest free place is one the
// member sees: the pocket at the viewport's top, not the free canvas under the viewport's foot
// (nearer to the control, but out of sight).
TEST(HintPlacement, TheNearestFreePlaceInAScrolledCanvasIsOneInView) {
    ScrolledCanvas scrolled;
    QDialog& dialog = scrolled.dialog;
    QWidget* canvas = scrolled.canvas;
    auto* control = new QPushButton(QStringLiteral("目标"), canvas);
    control->setGeometry(150, 230, 100, 40);
    // Walled down to 80 px under the viewport's foot, but for a pocket at its top left, 100 by 50.
    const QRect walls[] = {{100, 0, 300, 50}, {0, 50, 400, 180}, {0, 230, 150, 40}, {250, 230, 150, 40}, {0, 270, 400, 110}};
    for (const QRect& r : walls) (new QPushButton(QStringLiteral("墙"), canvas))->setGeometry(r);
    auto* box = new QFrame(canvas);
    box->setGeometry(0, 500, 90, 36);
    dialog.show();
    EXPECT_EQ(hintplacement::PlaceHint({box, control, {}, {}}), Placed::Farther);
    EXPECT_TRUE(QRect(0, 0, 100, 50).contains(box->geometry())) << layoutchecks::Describe(box).toStdString();
    EXPECT_EQ(layoutchecks::Overlaps(&dialog, {box}), QStringList());
}

// A followed box: the window's resize lays it out (room may be made), a move of its control does not.
TEST(HintPlacement, TheWindowsResizeIsALayingOutAndAControlsMoveIsNot) {
    QList<bool> layingOut;  // outlives the dialog, whose closing may place the box
    QDialog dialog;
    dialog.resize(400, 300);
    auto* control = new QPushButton(QStringLiteral("目标"), &dialog);
    control->setGeometry(20, 100, 100, 30);
    auto* box = new QFrame(&dialog);
    box->setGeometry(0, 0, 90, 36);
    hintplacement::FollowControl(box, [&] {
        layingOut << hintplacement::IsLayingOut(&dialog);
        hintplacement::PlaceHint({box, control, {}, {}});
    });
    dialog.move(dialog.screen()->availableGeometry().topLeft());
    dialog.show();
    hintplacement::PlaceHint({box, control, {}, {}});
    // The showing's placing once its events have run (a laying out) is done before the move.
    QCoreApplication::processEvents();
    layingOut.clear();
    control->move(30, 120);
    ASSERT_FALSE(layingOut.isEmpty());
    EXPECT_FALSE(layingOut.contains(true));
    EXPECT_EVENTUALLY(layingOut.size() >= 2);  // and once more when the moment's events have run
    EXPECT_FALSE(layingOut.contains(true));
    layingOut.clear();
    dialog.resize(380, 300);
    EXPECT_EVENTUALLY(!layingOut.isEmpty() && !layingOut.contains(false));
}

// A box in a scrolled canvas beside its control: scrolling the canvas carries both and places
// nothing again (the member's scrolling is not undone); the window's resize does.
TEST(HintPlacement, ScrollingTheCanvasThatCarriesBoxAndControlPlacesNothingAgain) {
    ScrolledCanvas scrolled;
    QDialog& dialog = scrolled.dialog;
    QWidget* canvas = scrolled.canvas;
    auto* control = new QPushButton(QStringLiteral("目标"), canvas);
    control->setGeometry(20, 100, 100, 30);
    auto* box = new QFrame(canvas);
    box->setGeometry(0, 0, 90, 36);
    int placings = 0;
    hintplacement::FollowControl(box, [&] {
        ++placings;
        hintplacement::PlaceHint({box, control, {}, {}});
    });
    dialog.show();
    hintplacement::PlaceHint({box, control, {}, {}});
    const QPoint inCanvas = box->pos();
    const int before = placings;
    // A move that is followed places at once, within the move.
    canvas->move(0, -200);
    canvas->move(0, -50);
    EXPECT_EQ(placings, before);
    EXPECT_EQ(box->pos(), inCanvas);
    dialog.resize(380, 300);
    EXPECT_EVENTUALLY(placings > before);
}

}  // namespace
