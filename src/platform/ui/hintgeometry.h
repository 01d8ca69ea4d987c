#pragma once
// Where a hint box may lie in its window: what counts as a control, which controls a rectangle
// covers, how near one rectangle lies to another, and the place beside its control where a box
// covers none, found by one scored search.
#include <QList>
#include <QRect>

class QWidget;

namespace windowgeometry {

// How far (pixels) a hint box may lie off the control it names and still be read as its hint.
// The windows place within it and the checks accept no more. On a 1024-pixel screen the upload
// window's slot table and command column leave the start hint no free place nearer 上传 than under
// the table's end, about 60 pixels off.
inline constexpr int kNearPixels = 64;

// A widget the member works with: buttons, text boxes, lists, tables, scroll bars, sliders and
// the labels that take clicks (or show the hand over them).
bool IsControl(const QWidget* w);
// A widget's rectangle in its window's coordinates.
QRect RectInWindow(const QWidget* w);
// The part of w that its ancestors up to window show, in window coordinates (empty when w does
// not lie in window).
QRect ShownRect(const QWidget* w, const QWidget* window);
// The shown, enabled controls of window that rect (window coordinates) overlaps, leaving out box
// and whatever lies inside it, and the controls of the windows it owns.
QList<QWidget*> ControlsUnder(const QWidget* window, const QRect& rect, const QWidget* box);
// The shown, enabled controls of box's window (control, its parts and the box's own left out) that
// lie nearer to the box, by the gap between their rectangles, than control does: empty when the
// box stands nearest the control it names. A box under a row of buttons lies as near the
// neighbours it spans as its own, so an equal gap counts as no nearer.
QList<QWidget*> NearerControls(const QWidget* box, const QWidget* control);
// Pixels between two rectangles: 0 when they touch or overlap.
double Gap(const QRect& a, const QRect& b);

// What a box standing over something costs, where no place is free: a box covers fixed controls
// before a panel it keeps off (a tutorial player, a text the member reads), and such a panel
// before a view whose content scrolls under it, where any scroll brings other controls under the
// box and the member cannot tell that a click there goes nowhere. Each panel weighs more than the
// controls of any window together, a scrolling view more than every panel of it too.
inline constexpr int kControlWeight = 1;
inline constexpr int kPanelWeight = 1 << 10;
inline constexpr int kScrollingPanelWeight = 1 << 20;

// Moves box (a child widget) beside control: to its right, left, below or above, at a place that
// lies inside the part of the window box's parent shows, inside the screen, and covers no control
// and none of keepOff (panels that are not controls themselves); of those, one nearer to control
// than to any other control, close by, centred on it as far as the room allows. When no place
// beside it covers nothing, the free place in view nearest to it; when none is free, the one whose
// covering weighs least (by the weights above). True when the place covers nothing.
bool PlaceBeside(QWidget* box, const QWidget* control, const QList<const QWidget*>& keepOff = {});

}  // namespace windowgeometry
