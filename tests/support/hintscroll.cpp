#include "support/hintscroll.h"

#include "platform/ui/hintplacement.h"
#include "platform/ui/windowgeometry.h"
#include "support/layoutchecks.h"
#include "support/windowtour.h"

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
            if (!hintplacement::LiesNear(box, control))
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

}  // namespace testsupport
