#include "platform/ui/windowgeometry.h"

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

namespace windowgeometry {

namespace {

// Shown in window itself: a dialog the window owns (one still closing, say) lies over it on its
// own, not in it, and is looked at as a window of its own.
bool Shown(const QWidget* w, const QWidget* window) {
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
        if (w == box || (box && box->isAncestorOf(w)) || !IsControl(w) || !w->isEnabled() || !Shown(w, window)) continue;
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

bool PlaceBeside(QWidget* box, const QWidget* control, const QList<const QWidget*>& keepOff) {
    QWidget* parent = box->parentWidget();
    if (!parent || !control) return false;
    const QWidget* window = box->window();
    QRect allowed = ShownRect(parent, window);
    if (const QScreen* screen = window->screen()) {
        const QPoint origin = window->isVisible() ? window->mapToGlobal(QPoint(0, 0)) : window->pos();
        allowed &= screen->availableGeometry().translated(-origin);
    }
    const QRect c = RectInWindow(control);
    const QSize s = box->size();
    const QPoint parentOrigin = RectInWindow(parent).topLeft();

    QList<QRect> controls;
    for (QWidget* w : ControlsUnder(window, allowed, box)) controls << ShownRect(w, window);
    for (const QWidget* w : keepOff)
        if (w && w != box && Shown(w, window)) controls << ShownRect(w, window);
    // A box in a scrolled canvas scrolls with its control: it may stand beside it above or below
    // what shows now (the member scrolls to it with the control), clear of the canvas's controls
    // there too.
    const QRect whole = RectInWindow(parent);
    if (parent != window && whole.height() > allowed.height()) {
        allowed.setTop(whole.top());
        allowed.setBottom(whole.bottom());
        for (const QWidget* w : parent->findChildren<QWidget*>())
            if (w != box && !box->isAncestorOf(w) && IsControl(w) && w->isEnabled() && w->isVisibleTo(window)) controls << RectInWindow(w);
    }
    const QList<QRect> others = OtherControls(window, box, control);
    const auto covered = [&](const QRect& r) {
        return int(std::count_if(controls.cbegin(), controls.cend(), [&](const QRect& k) { return k.intersects(r); }));
    };

    // The box keeps kGap off its control; where a band a window made is just as high as the box,
    // it may come closer, down to a pixel, to lie as near its control as the row across the band.
    constexpr int kGap = 4;
    constexpr int kStep = 8;
    QList<QPoint> candidates;
    for (int gap = kGap; gap >= 1; --gap) {
        for (int y = allowed.top(); y + s.height() - 1 <= allowed.bottom(); y += kStep)
            candidates << QPoint(c.right() + 1 + gap, y) << QPoint(c.left() - gap - s.width(), y);
        for (int x = allowed.left(); x + s.width() - 1 <= allowed.right(); x += kStep)
            candidates << QPoint(x, c.bottom() + 1 + gap) << QPoint(x, c.top() - gap - s.height());
    }
    // Better first: covering fewer, near enough to be read as its hint, nearer the control than
    // any other, closer to it (a gap up to kGap counts as close), then with its middle nearest the
    // control's (centred on it, not off at a corner); the first such place found wins a tie.
    struct Score {
        int covered;
        bool far;
        int nearer;
        double distance;
        double apart;  // between the box's middle and the control's
        auto operator<=>(const Score&) const = default;
    };
    QRect best;
    Score bestScore{std::numeric_limits<int>::max(), true, 0, 0, 0};
    for (const QPoint& p : candidates) {
        const QRect r(p, s);
        if (!allowed.contains(r)) continue;
        const int n = covered(r);
        if (n > bestScore.covered) continue;
        const double d = Gap(r, c);
        const QPoint apart = r.center() - c.center();
        const Score score{n, d > kNearPixels, NearerCount(r, c, others), std::max(d, double(kGap + 1)),
                          std::hypot(double(apart.x()), double(apart.y()))};
        if (score < bestScore) {
            best = r;
            bestScore = score;
        }
    }
    if (bestScore.covered > 0) {
        // Nothing free beside it: the nearest free place in view, wherever it lies (the box's text
        // names its control).
        for (int y = allowed.top(); y + s.height() - 1 <= allowed.bottom(); y += kStep) {
            for (int x = allowed.left(); x + s.width() - 1 <= allowed.right(); x += kStep) {
                const QRect r(QPoint(x, y), s);
                if (covered(r) > 0) continue;
                const double d = Gap(r, c);
                const QPoint apart = r.center() - c.center();
                const Score score{0, d > kNearPixels, NearerCount(r, c, others), std::max(d, double(kGap + 1)),
                                  std::hypot(double(apart.x()), double(apart.y()))};
                if (score < bestScore) {
                    best = r;
                    bestScore = score;
                }
            }
        }
    }
    int bestCovered = bestScore.covered;
    if (best.isNull()) {
        // Too little room anywhere: kept inside what shows, as far as it goes.
        QRect r = box->geometry().translated(parentOrigin);
        r.moveLeft(std::clamp(r.left(), allowed.left(), std::max(allowed.left(), allowed.right() + 1 - r.width())));
        r.moveTop(std::clamp(r.top(), allowed.top(), std::max(allowed.top(), allowed.bottom() + 1 - r.height())));
        best = r;
        bestCovered = covered(r);
    }
    box->move(best.topLeft() - parentOrigin);
    return bestCovered == 0;
}

int TitleBarWidth(const QWidget* window) {
    // The openbox theme's title bar around its title: the icon on the left and three buttons on
    // the right, each about a line high (five line heights with their gaps), and its paddings, in
    // the manager's bold title font. Measured under openbox: a window 128 px wide shows the title
    // "提示" as "…", one 130 px wide shows it whole.
    constexpr int kOpenboxTitleBarLineHeights = 5;
    constexpr int kOpenboxTitleBarPadding = 38;
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(window->windowTitle()) + kOpenboxTitleBarLineHeights * fm.height() + kOpenboxTitleBarPadding;
}

void KeepOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = window->isVisible() ? QMargins(window->geometry().left() - window->frameGeometry().left(),
                                                          window->geometry().top() - window->frameGeometry().top(),
                                                          window->frameGeometry().right() - window->geometry().right(),
                                                          window->frameGeometry().bottom() - window->geometry().bottom())
                                               : QMargins(4, 30, 4, 4);
    const QRect at = window->geometry().marginsAdded(frame);
    const int dx = at.right() > room.right() ? room.right() - at.right() : std::max(0, room.left() - at.left());
    const int dy = at.bottom() > room.bottom() ? room.bottom() - at.bottom() : std::max(0, room.top() - at.top());
    if (dx != 0 || dy != 0) window->move(window->pos() + QPoint(dx, dy));
}

}  // namespace windowgeometry

void HintBoxQueue::show(QWidget* box, std::function<void()> place, Order order) {
    if (!box) return;
    if (order == First && m_current && m_current != box && !m_current->isHidden()) {
        // Its placing steps back with it; it comes again once this one has closed.
        for (auto& waiting : m_waiting)
            if (waiting.first == box) waiting.first = nullptr;
        m_waiting.prepend({m_current, m_currentPlace});
        m_current->hide();
        m_current = nullptr;
    }
    if (m_current && m_current != box && !m_current->isHidden()) {
        for (auto& waiting : m_waiting) {
            if (waiting.first == box) {
                waiting.second = std::move(place);
                return;
            }
        }
        m_waiting.append({box, std::move(place)});
        return;
    }
    m_current = box;
    m_currentPlace = place;
    if (place) place();
    box->show();
    box->raise();
}

void HintBoxQueue::hide(QWidget* box) {
    if (!box) return;
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(), [&](const auto& w) { return w.first == box || !w.first; }),
                    m_waiting.end());
    box->hide();
    if (box != m_current) return;
    m_current = nullptr;
    if (m_waiting.isEmpty()) return;
    auto next = m_waiting.takeFirst();
    show(next.first, std::move(next.second));
}
