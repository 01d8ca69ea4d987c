#pragma once
// A window's hint boxes at every scroll position: each scroll bar the window shows is moved from
// its top to its bottom, and at each step no shown hint box may cover an enabled control or lie
// farther from the control it names than a hint's nearness allows (but one that had no free place
// beside it, which stands at the nearest free place in view). And what a hint box may not
// move: where a window's widgets lie and how far its scroll bars stand.
#include <QHash>
#include <QRect>
#include <QStringList>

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

}  // namespace testsupport
