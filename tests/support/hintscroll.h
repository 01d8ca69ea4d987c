#pragma once
// A window's hint boxes at every scroll position: each scroll bar the window shows is moved from
// its top to its bottom, and at each step no shown hint box may cover an enabled control or lie
// farther from the control it names than a hint's nearness allows (but one that had no free place
// beside it, which stands at the nearest free place in view). And what a hint box may not
// move: where a window's widgets lie and how far its scroll bars stand.
#include <QHash>
#include <QRect>
#include <QStringList>

#include <functional>

class QAbstractSlider;
class QWidget;

namespace testsupport {

// One line for each problem, naming the scroll bar and its value; the bars are put back after.
QStringList HintScrollProblems(QWidget* window);

// Where each shown widget of a window lies (window coordinates), the hint boxes and what they hold
// left out, and what a tutorial panel holds (its player moves on its own clock), and the value of
// each shown scroll bar: what the member may be aiming at.
struct WidgetPlaces {
    QHash<const QWidget*, QRect> rects;
    QHash<const QAbstractSlider*, int> values;
};
WidgetPlaces PlacesIn(const QWidget* window);
// One line for each widget shown at both readings that lies elsewhere at the second, and each
// scroll bar that stands elsewhere: empty when nothing moved.
QStringList Moved(const WidgetPlaces& before, const WidgetPlaces& after);
// Where window's widgets lie once it has settled: the events waiting now, and those they post in
// turn (a placing deferred to the next turn of the event loop, a layout's request), have run, and
// the places stay the same over several turns of it. Waits for that, never for a fixed time.
WidgetPlaces SettledPlaces(const QWidget* window);
// What step moved in window (as Moved says it), read before it runs and again once the window has
// settled after it: a move one or more turns of the event loop after the step counts as the
// step's. Empty when nothing moved.
QStringList MovedBy(const QWidget* window, const std::function<void()>& step);

}  // namespace testsupport
