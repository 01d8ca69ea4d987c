#pragma once
// Where a hint box goes: beside the control its hint names, over no control, near enough to be
// read as that control's hint. Every window with hint boxes places them through PlaceHint, so the
// rule, the room a window makes when it has no free place near, and the fallback are the same
// everywhere.
#include "platform/ui/windowgeometry.h"

#include <QList>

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
struct HintPlace {
    QWidget* box = nullptr;            // the hint box (a child widget)
    const QWidget* control = nullptr;  // the control its hint names; null leaves the box where it is
    QList<const QWidget*> keepOff;     // panels it leaves readable besides the controls
    // The window's way of making room beside control: room for a box of that many pixels' height
    // (0 gives back what was made). Empty: the window makes none.
    std::function<void(int pixels)> makeRoom;
};

enum class Placed {
    Beside,          // near its control, over nothing
    BesideWithRoom,  // near its control, over nothing, in room the window made
    Farther,         // over nothing, farther off than kNearPixels: there was no room near
    Covering,        // no free place anywhere: where it covers the fewest controls
    Unplaced,        // no control, or no parent to place it in
};

// The control a placed box names (remembered by PlaceHint), for the checks; null when none.
const QWidget* NamedControl(const QWidget* box);

// Places h.box: beside its control when a free place lies near and nearer to it than to any other
// control; else asks the window for room in steps, as high as the box and a little more each time;
// else at the nearest free place (without room, or with the smallest room when only room makes
// one), or where it covers the fewest. A place that covers a control is said in the log, naming the
// box and its control.
Placed PlaceHint(const HintPlace& h);

// A stretch of a scrolled canvas, in pixels from its top, its bottom left out.
struct Span {
    int top = 0;
    int bottom = 0;
};
// Where a viewport viewport pixels high (scrolled from 0 to maximum) stands once a hint box of its
// canvas is placed: from where the member had it (from), moved as little as shows shown whole, but
// never so far that kept (when given: what the member just chose, the control the box names) leaves
// it; where both do not fit, kept stays whole and shown shows as far as it can.
int ScrollShowing(int from, int viewport, int maximum, Span shown, const Span* kept = nullptr);

// Keeps a box where its window places it: place runs again (at once, and once more when the events
// of the moment have run and the window's layout has followed) whenever the box shows and its
// window, the control it names, one of that control's parents or one of panels (what the box
// keeps off besides controls) moves, resizes, shows or hides; a parent that carries the box as well
// (a scrolled canvas) moves both alike, and its move starts none. A placing that moves what it
// watches starts no other. The one way every window follows its controls with its hint boxes.
void FollowControl(QWidget* box, std::function<void()> place, const QList<QWidget*>& panels = {});
// Runs a followed box's placing now, when it shows: for a change of its window that moves none of
// what it follows (another page shown, controls that came under it).
void PlaceAgain(QWidget* box);

}  // namespace hintplacement
