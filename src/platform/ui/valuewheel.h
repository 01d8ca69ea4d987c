#pragma once
// The wheel changes no value the member has not picked. A box that holds a value (a drop-down
// list, a number or date box, a slider) takes the wheel only while the member has given it the
// focus by a click or a key; otherwise its turns go on to what lies under it, the view that
// scrolls, as they would over a label. A window opening with the focus on such a box, or the
// program setting the focus, does not count as the member's choice; nor does the wheel itself
// give a box the focus.
//
// A turn of the wheel (notches that follow each other with no pause, the pointer standing still)
// keeps moving what its first notch moved, whatever the scrolling brings under the pointer: a box
// takes a turn's notches only when the turn starts over it, once the member has picked it.

class QWidget;

namespace valuewheel {

// Whether w holds a value that a wheel turn over it would change (a scroll bar moves a view).
bool HoldsValue(const QWidget* w);
// Whether box, one that holds a value, takes a wheel turn now: it has the focus the member gave it.
bool TakesWheel(const QWidget* box);
// Installs the rule for every window of the application. Once, at start.
void InstallRule();

}  // namespace valuewheel
