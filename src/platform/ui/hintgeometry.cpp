#include "platform/ui/hintgeometry.h"

#include "platform/ui/clickablelabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTextEdit>

#include <algorithm>
#include <compare>
#include <cmath>
#include <limits>
#include <optional>

namespace windowgeometry {

namespace {

// Shown in window itself: a dialog the window owns (one still closing, say) lies over it on its
// own, not in it, and is looked at as a window of its own.
bool ShownIn(const QWidget* w, const QWidget* window) {
    return w == window || (w->window() == window->window() && w->isVisibleTo(window));
}

}  // namespace

// The part of w its ancestors up to window show, in window coordinates.
QRect ShownRect(const QWidget* w, const QWidget* window) {
    QRect r(QPoint(0, 0), w->size());
    const QWidget* c = w;
    while (c != window && c->parentWidget()) {
        r.translate(c->pos());
        const QWidget* p = c->parentWidget();
        r &= p->rect();
        c = p;
    }
    return c == window ? r : QRect();
}

bool IsControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QTabBar*>(w) || dynamic_cast<const ClickableLabel*>(w) ||
           // A picture that opens on a click shows the hand over it.
           (qobject_cast<const QLabel*>(w) && w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor);
}

QRect RectInWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

QList<QWidget*> ControlsUnder(const QWidget* window, const QRect& rect, const QWidget* box) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w == box || (box && box->isAncestorOf(w)) || !IsControl(w) || !w->isEnabled() || !ShownIn(w, window)) continue;
        if (ShownRect(w, window).intersects(rect)) out << w;
    }
    return out;
}

double Gap(const QRect& a, const QRect& b) {
    const int dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const int dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return std::hypot(double(dx), double(dy));
}

namespace {

// How far another control may lie nearer than the named one and still count as no nearer: the
// gaps are measured between whole pixels.
constexpr double kNearerSlack = 1.0;

// The control a box names and everything that belongs to it (a combo box's text box, a view's
// scroll bars), which count as that control.
bool PartOf(const QWidget* w, const QWidget* control) {
    return w == control || control->isAncestorOf(w) || w->isAncestorOf(control);
}

// The shown, enabled controls of window but box's own and control's, in window coordinates.
QList<QRect> OtherControls(const QWidget* window, const QWidget* box, const QWidget* control) {
    QList<QRect> out;
    for (QWidget* w : ControlsUnder(window, window->rect(), box))
        if (!PartOf(w, control)) out << ShownRect(w, window);
    return out;
}

int NearerCount(const QRect& r, const QRect& control, const QList<QRect>& others) {
    const double own = Gap(r, control);
    return int(std::count_if(others.cbegin(), others.cend(), [&](const QRect& o) { return Gap(r, o) + kNearerSlack < own; }));
}

}  // namespace

QList<QWidget*> NearerControls(const QWidget* box, const QWidget* control) {
    QList<QWidget*> out;
    if (!box || !control) return out;
    const QWidget* window = box->window();
    // The whole box, as placed: one in a scrolled canvas may show in part while it scrolls.
    const QRect r = RectInWindow(box);
    const double own = Gap(r, RectInWindow(control));
    for (QWidget* w : ControlsUnder(window, window->rect(), box))
        if (!PartOf(w, control) && Gap(r, ShownRect(w, window)) + kNearerSlack < own) out << w;
    return out;
}

namespace {

// Where a box may stand and what it must keep off, in window coordinates: the part of the window
// its parent shows (within the screen), the rectangles it must not cover, and the other controls it
// must not stand nearer to than to its own.
struct Obstacle {
    QRect rect;
    int weight;
};

struct Field {
    QRect allowed;
    QRect shown;  // the part of allowed in view now
    QList<Obstacle> obstacles;
    QList<QRect> others;
    QRect control;
    QSize box;

    // What standing at r costs: the weights of what it covers (0: it covers nothing).
    int covered(const QRect& r) const {
        int sum = 0;
        for (const Obstacle& o : obstacles)
            if (o.rect.intersects(r)) sum += o.weight;
        return sum;
    }
};

// Whether panel shows content that scrolls under it: a child larger than the panel itself.
bool ScrollsUnder(const QWidget* panel) {
    for (const QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(panel) && (child->height() > panel->height() || child->width() > panel->width())) return true;
    return false;
}

// Better first: covering less, near enough to be read as its hint, nearer the control than any
// other, closer to it (a gap up to kGap counts as close), then with its middle nearest the
// control's (centred on it, not off at a corner); the first such place found wins a tie.
struct Score {
    int covered;
    bool far;
    int nearer;
    double distance;
    double apart;  // between the box's middle and the control's
    auto operator<=>(const Score&) const = default;
};

// The box keeps kGap off its control; where a band a window made is just as high as the box, it may
// come closer, down to a pixel, to lie as near its control as the row across the band.
constexpr int kGap = 4;
constexpr int kStep = 8;

// The part of the window box's parent shows, cut to the screen.
QRect ShownRoom(const QWidget* box) {
    const QWidget* window = box->window();
    QRect allowed = ShownRect(box->parentWidget(), window);
    if (const QScreen* screen = window->screen()) {
        const QPoint origin = window->isVisible() ? window->mapToGlobal(QPoint(0, 0)) : window->pos();
        allowed &= screen->availableGeometry().translated(-origin);
    }
    return allowed;
}

Field FieldFor(const QWidget* box, const QWidget* control, const QList<const QWidget*>& keepOff) {
    const QWidget* parent = box->parentWidget();
    const QWidget* window = box->window();
    Field f;
    f.allowed = ShownRoom(box);
    f.shown = f.allowed;
    f.control = RectInWindow(control);
    f.box = box->size();
    for (QWidget* w : ControlsUnder(window, f.allowed, box)) f.obstacles << Obstacle{ShownRect(w, window), kControlWeight};
    for (const QWidget* w : keepOff)
        if (w && w != box && ShownIn(w, window))
            f.obstacles << Obstacle{ShownRect(w, window), ScrollsUnder(w) ? kScrollingPanelWeight : kPanelWeight};
    // A box in a scrolled canvas scrolls with its control: it may stand beside it above or below
    // what shows now (the member scrolls to it with the control), clear of the canvas's controls
    // there too.
    const QRect whole = RectInWindow(parent);
    if (parent != window && whole.height() > f.allowed.height()) {
        f.allowed.setTop(whole.top());
        f.allowed.setBottom(whole.bottom());
        for (const QWidget* w : parent->findChildren<QWidget*>())
            if (w != box && !box->isAncestorOf(w) && IsControl(w) && w->isEnabled() && w->isVisibleTo(window))
                f.obstacles << Obstacle{RectInWindow(w), kControlWeight};
    }
    f.others = OtherControls(window, box, control);
    return f;
}

// How good a place r is; null when it leaves the allowed room.
std::optional<Score> ScoreOf(const Field& f, const QRect& r) {
    if (!f.allowed.contains(r)) return std::nullopt;
    const double d = Gap(r, f.control);
    // Out of view only near its control, where the member scrolls to it with the control.
    if (d > kNearPixels && !f.shown.contains(r)) return std::nullopt;
    const QPoint apart = r.center() - f.control.center();
    return Score{f.covered(r), d > kNearPixels, NearerCount(r, f.control, f.others), std::max(d, double(kGap + 1)),
                 std::hypot(double(apart.x()), double(apart.y()))};
}

// The places right of, left of, below and above the control, each a gap off it, along the room.
QList<QPoint> PlacesBeside(const Field& f) {
    const QRect& c = f.control;
    const QSize& s = f.box;
    QList<QPoint> out;
    for (int gap = kGap; gap >= 1; --gap) {
        for (int y = f.allowed.top(); y + s.height() - 1 <= f.allowed.bottom(); y += kStep)
            out << QPoint(c.right() + 1 + gap, y) << QPoint(c.left() - gap - s.width(), y);
        for (int x = f.allowed.left(); x + s.width() - 1 <= f.allowed.right(); x += kStep)
            out << QPoint(x, c.bottom() + 1 + gap) << QPoint(x, c.top() - gap - s.height());
    }
    return out;
}

// Every place in view on the step's grid that covers nothing: one away from its control is read
// only where the member sees it.
QList<QPoint> FreePlaces(const Field& f) {
    QList<QPoint> out;
    for (int y = f.shown.top(); y + f.box.height() - 1 <= f.shown.bottom(); y += kStep)
        for (int x = f.shown.left(); x + f.box.width() - 1 <= f.shown.right(); x += kStep)
            if (f.covered(QRect(QPoint(x, y), f.box)) == 0) out << QPoint(x, y);
    return out;
}

// The best of places that does better than best (kept when none does).
void TakeBest(const Field& f, const QList<QPoint>& places, QRect& best, Score& bestScore) {
    for (const QPoint& p : places) {
        const QRect r(p, f.box);
        const std::optional<Score> score = ScoreOf(f, r);
        if (score && *score < bestScore) {
            best = r;
            bestScore = *score;
        }
    }
}

// Too little room anywhere: the box where it stands, kept inside what shows as far as it goes.
QRect KeptInside(const Field& f, QRect r) {
    r.moveLeft(std::clamp(r.left(), f.allowed.left(), std::max(f.allowed.left(), f.allowed.right() + 1 - r.width())));
    r.moveTop(std::clamp(r.top(), f.allowed.top(), std::max(f.allowed.top(), f.allowed.bottom() + 1 - r.height())));
    return r;
}

}  // namespace

bool PlaceBeside(QWidget* box, const QWidget* control, const QList<const QWidget*>& keepOff) {
    const QWidget* parent = box->parentWidget();
    if (!parent || !control) return false;
    const Field f = FieldFor(box, control, keepOff);
    const QPoint parentOrigin = RectInWindow(parent).topLeft();
    QRect best;
    Score bestScore{std::numeric_limits<int>::max(), true, 0, 0, 0};
    TakeBest(f, PlacesBeside(f), best, bestScore);
    // Nothing free beside it: the nearest free place in view, wherever it lies (the box's text
    // names its control); none free: the place beside it whose covering weighs least.
    if (bestScore.covered > 0) TakeBest(f, FreePlaces(f), best, bestScore);
    if (best.isNull()) best = KeptInside(f, box->geometry().translated(parentOrigin));
    box->move(best.topLeft() - parentOrigin);
    return f.covered(best) == 0;
}

}  // namespace windowgeometry
