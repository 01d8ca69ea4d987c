#include "support/hintscroll.h"

#include "mainwindow/ui/teachpanel.h"
#include "platform/ui/hintplacement.h"
#include "platform/ui/windowgeometry.h"
#include "support/layoutchecks.h"
#include "support/windowtour.h"

#include <QAbstractSlider>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include "platform/eventwait.h"

#include <algorithm>
#include <memory>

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

namespace {

// Turns of the event loop with no move that count as settled, and how long a busy machine may take
// to get there.
constexpr int kQuietTurns = 3;
constexpr int kSettleLimitMs = 30000;

bool SamePlaces(const WidgetPlaces& a, const WidgetPlaces& b) { return a.rects == b.rects && a.values == b.values; }

// One turn of the event loop: a call queued now runs after every event posted before it.
bool OneTurn(int limitMs) {
    const auto turned = std::make_shared<bool>(false);
    QObject marker;
    QMetaObject::invokeMethod(&marker, [turned] { *turned = true; }, Qt::QueuedConnection);
    return WaitUntil([turned] { return *turned; }, limitMs, 1);
}

}  // namespace

WidgetPlaces SettledPlaces(const QWidget* window) {
    const QPointer<const QWidget> w = window;
    WidgetPlaces last = PlacesIn(window);
    const QDeadlineTimer deadline(kSettleLimitMs);
    for (int quiet = 0; quiet < kQuietTurns && !deadline.hasExpired();) {
        if (!OneTurn(int(std::max<qint64>(1, deadline.remainingTime()))) || !w) break;
        WidgetPlaces now = PlacesIn(w);
        quiet = SamePlaces(now, last) ? quiet + 1 : 0;
        last = std::move(now);
    }
    return last;
}

QStringList MovedBy(const QWidget* window, const std::function<void()>& step) {
    const QPointer<const QWidget> w = window;
    // What the steps before left behind settles first: it is not this step's.
    const WidgetPlaces before = SettledPlaces(window);
    step();
    if (!w) return {QStringLiteral("the window closed")};
    return Moved(before, SettledPlaces(w));
}

}  // namespace testsupport
