#pragma once
// Where a hint box goes: beside the control its hint names, over no control, near enough to be
// read as that control's hint. Every window with hint boxes places them through PlaceHint, so the
// rule, the room a window makes when it has no free place near, and the fallback are the same
// everywhere.
//
// No hint box moves what the member aims at: a window makes room for a box only while it is laid
// out (its first laying out, before the member aims, or a change the member makes to it: a resize,
// the tutorial opened or closed, another page shown), never when a box opens or closes after
// that, and it never scrolls by itself to show one. A box that opens later stands in the room the
// window has, or at the nearest free place in view. Room left without a box goes back at the first
// moment nothing can move under the member's pointer (GiveBackWhenStill).
#include "platform/ui/hintgeometry.h"

#include <QList>
#include <QPoint>
#include <QPointer>

#include <functional>

class QWidget;

namespace hintplacement {

using windowgeometry::kNearPixels;

// Whether box lies within kNearPixels of control.
bool LiesNear(const QWidget* box, const QWidget* control);

// One hint box to place. A box that names a control inside a scrolling area is a child of that
// area's content (it scrolls with its control); one that names a fixed control lies in the fixed
// part of its window and lists the scrolling areas in keepOff, so no scroll position brings a
// control under it.
// Marks the laying out of window for as long as it lives (they nest): PlaceHint may make room then.
class LayingOut {
public:
    explicit LayingOut(QWidget* window);
    ~LayingOut();
    LayingOut(const LayingOut&) = delete;
    LayingOut& operator=(const LayingOut&) = delete;

private:
    QPointer<QWidget> m_window;
};
// Whether window is being laid out now.
bool IsLayingOut(const QWidget* window);

struct HintPlace {
    QWidget* box = nullptr;            // the hint box (a child widget)
    const QWidget* control = nullptr;  // the control its hint names; null leaves the box where it is
    QList<const QWidget*> keepOff;     // panels it leaves readable besides the controls
    // The window's way of making room beside control: room for a box of that many pixels' height
    // (0 gives back what was made). Asked only while the window is laid out; empty: the window
    // makes none.
    std::function<void(int pixels)> makeRoom;
};

enum class Placed {
    Beside,          // near its control, over nothing
    BesideWithRoom,  // near its control, over nothing, in room the window made
    Farther,         // over nothing, farther off than kNearPixels: there was no room near
    Covering,        // no free place anywhere: where it covers the fewest controls
    Unplaced,        // no control, no parent to place it in, or a parent that shows nothing yet
};

// The control a placed box names (remembered by PlaceHint), for the checks; null when none.
const QWidget* NamedControl(const QWidget* box);
// How a box was placed last (remembered by PlaceHint): a box placed Farther stands at the nearest
// free place in view, its text naming its control. Unplaced for a box never placed.
Placed PlacedAs(const QWidget* box);

// Places h.box: beside its control when a free place lies near and nearer to it than to any other
// control; else, while its window is laid out, asks the window for room in steps, as high as the
// box and a little more each time; else at the nearest free place in view (without room, or with
// the smallest room when only room makes one), or where it covers the fewest. Outside a laying out
// the room stays as it is. Where no place is free, a box covers fixed controls before a panel of
// keepOff (a tutorial player, a text), and such a panel before one whose content scrolls under it
// (a site's view). A place that covers a control is said in the log, naming the box and its
// control.
Placed PlaceHint(const HintPlace& h);
// Places h.box at `at`, in its parent, a place its window works out from the control itself (a
// scroll bar's hint beside the bar's upper end, going up with the content the bar scrolls): the
// box names and follows its control as PlaceHint's do. No room is made.
Placed PlaceHintAt(const HintPlace& h, QPoint at);

// Room for boxes that do not show now but may still open in this run (a hint that answers what the
// member does later): while their window is laid out, each is tried as PlaceHint would place it,
// and the room with which the one needing most stands beside its control is made now, so that the
// box, when it opens, stands in it and nothing moves. A box whose control does not show yet (it
// shows with what opens the hint) is given room of its own height and a step. Room that brings
// none of them a place beside its control is given back. Outside a laying out nothing changes.
// True when room is kept.
bool KeepRoomFor(const QList<HintPlace>& later);

// Keeps a box where its window places it: place runs again (at once, and once more when the events
// of the moment have run and the window's layout has followed) whenever the box shows and its
// window, the control it names, one of that control's parents or one of panels (what the box
// keeps off besides controls) moves, resizes, shows or hides; a parent that carries the box as well
// (a scrolled canvas) moves both alike, and its move starts none. A placing that moves what it
// watches starts no other. The window's own resize or showing is a laying out of it. The one way
// every window follows its controls with its hint boxes.
void FollowControl(QWidget* box, std::function<void()> place, const QList<QWidget*>& panels = {});
// Room a window keeps after its boxes closed goes back at the first moment nothing the member aims
// at can move: when the window is not the active one, or the pointer stands outside moving (what
// the room's going moves, the room included; window coordinates, asked each time). giveBack then
// runs as a laying out of window: as soon as the events of the moment have run when that moment is
// now, else at the first move of the pointer, its leaving the window or the window's deactivation
// that makes it. A later call for the same window takes the place of one still waiting.
void GiveBackWhenStill(QWidget* window, std::function<QRect()> moving, std::function<void()> giveBack);
// Whether room of window still waits for that moment (or for the turn of the event loop it runs in).
bool GiveBackPending(const QWidget* window);

// Runs a followed box's placing now, when it shows: for a change of its window that moves none of
// what it follows (another page shown, controls that came under it).
void PlaceAgain(QWidget* box);

}  // namespace hintplacement
