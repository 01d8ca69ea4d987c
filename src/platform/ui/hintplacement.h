#pragma once
// Where a hint box goes: beside the control its hint names, over no control, near enough to be
// read as that control's hint. Every window with hint boxes places them through PlaceHint, so the
// rule, the room a window makes when it has no free place near, and the fallback are the same
// everywhere.
#include <QList>

#include <functional>

class QWidget;

namespace hintplacement {

// How far (pixels) a hint box may lie off the control it names and still be read as its hint.
// The windows place within it and the checks accept no more. On a 1024-pixel screen the upload
// window's slot table and command column leave the start hint no free place nearer 上传 than under
// the table's end, about 60 pixels off.
inline constexpr int kNearPixels = 64;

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

// Places h.box: beside its control when a free place lies near; else asks the window for room in
// steps, as high as the box and a little more each time; else at the nearest free place (without
// room, or with the smallest room when only room makes one), or where it covers the fewest.
Placed PlaceHint(const HintPlace& h);

}  // namespace hintplacement
