#include "support/hintscroll.h"

#include "mainwindow/ui/teachpanel.h"
#include "platform/ui/hintplacement.h"
#include "platform/ui/windowgeometry.h"
#include "support/layoutchecks.h"
#include "support/windowtour.h"

#include <QAbstractSlider>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace testsupport {

QStringList HintScrollProblems(QWidget* window) {
    QList<const QWidget*> boxes;
    for (const QWidget* box : FloatingBoxes(window))
        if (box->objectName() == QLatin1String("hintBox") && box->isVisible()) boxes << box;
    QStringList out;
    if (boxes.isEmpty()) return out;
    const auto look = [&](const QString& where) {
        for (const QString& p : layoutchecks::Overlaps(window, boxes)) out << where + p;
        for (const QWidget* box : boxes) {
            const QWidget* control = hintplacement::NamedControl(box);
            // A box scrolled out of sight with its area is no box over anything.
            if (!box->isVisible() || box->visibleRegion().isEmpty() || !control || !control->isVisible()) continue;
            // One with no free place beside its control stands at the nearest free place in view.
            if (!hintplacement::LiesNear(box, control) && hintplacement::PlacedAs(box) != hintplacement::Placed::Farther)
                out << where + layoutchecks::Describe(box) + QStringLiteral(" lies far from ") + layoutchecks::Describe(control);
        }
    };
    look(QString());
    for (QScrollBar* bar : window->findChildren<QScrollBar*>()) {
        if (!bar->isVisible() || !bar->isEnabled() || bar->maximum() <= bar->minimum()) continue;
        const int was = bar->value();
        const int step = std::max(1, std::max(bar->pageStep(), bar->singleStep()) / 2);
        for (int v = bar->minimum();; v = std::min(bar->maximum(), v + step)) {
            bar->setValue(v);
            QCoreApplication::processEvents();
            look(QStringLiteral("%1 at %2: ").arg(layoutchecks::Describe(bar)).arg(v));
            if (v == bar->maximum()) break;
        }
        bar->setValue(was);
        QCoreApplication::processEvents();
    }
    out.removeDuplicates();
    return out;
}

namespace {

bool InHintBox(const QWidget* w, const QWidget* window) {
    for (; w && w != window; w = w->parentWidget())
        if (w->objectName() == QLatin1String("hintBox")) return true;
    return false;
}

// Inside a tutorial panel, whose player moves its progress thumb and pictures on its own clock (the
// panel's own place still counts).
bool InTutorial(const QWidget* w, const QWidget* window) {
    for (w = w->parentWidget(); w && w != window; w = w->parentWidget())
        if (dynamic_cast<const TeachPanel*>(w)) return true;
    return false;
}

}  // namespace

WidgetPlaces PlacesIn(const QWidget* window) {
    WidgetPlaces out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || InHintBox(w, window) || InTutorial(w, window)) continue;
        out.rects.insert(w, windowgeometry::RectInWindow(w));
        if (const auto* slider = qobject_cast<const QAbstractSlider*>(w)) out.values.insert(slider, slider->value());
    }
    return out;
}

QStringList Moved(const WidgetPlaces& before, const WidgetPlaces& after) {
    QStringList out;
    for (auto it = before.rects.cbegin(); it != before.rects.cend(); ++it) {
        const auto now = after.rects.constFind(it.key());
        if (now == after.rects.cend() || now.value().topLeft() == it.value().topLeft()) continue;
        out << QStringLiteral("%1 moved from %2,%3").arg(layoutchecks::Describe(it.key())).arg(it.value().x()).arg(it.value().y());
    }
    for (auto it = before.values.cbegin(); it != before.values.cend(); ++it) {
        const auto now = after.values.constFind(it.key());
        if (now != after.values.cend() && now.value() != it.value())
            out << QStringLiteral("%1 scrolled from %2").arg(layoutchecks::Describe(it.key())).arg(it.value());
    }
    out.sort();
    return out;
}

}  // namespace testsupport
