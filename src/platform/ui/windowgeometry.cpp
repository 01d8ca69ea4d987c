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
#include <QApplication>
#include <QLayout>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <compare>
#include <cmath>
#include <limits>
#include <optional>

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

namespace {

// Where a box may stand and what it must keep off, in window coordinates: the part of the window
// its parent shows (within the screen), the rectangles it must not cover, and the other controls it
// must not stand nearer to than to its own.
struct Field {
    QRect allowed;
    QList<QRect> obstacles;
    QList<QRect> others;
    QRect control;
    QSize box;

    int covered(const QRect& r) const {
        return int(std::count_if(obstacles.cbegin(), obstacles.cend(), [&](const QRect& k) { return k.intersects(r); }));
    }
};

// Better first: covering fewer, near enough to be read as its hint, nearer the control than any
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
    f.control = RectInWindow(control);
    f.box = box->size();
    for (QWidget* w : ControlsUnder(window, f.allowed, box)) f.obstacles << ShownRect(w, window);
    for (const QWidget* w : keepOff)
        if (w && w != box && Shown(w, window)) f.obstacles << ShownRect(w, window);
    // A box in a scrolled canvas scrolls with its control: it may stand beside it above or below
    // what shows now (the member scrolls to it with the control), clear of the canvas's controls
    // there too.
    const QRect whole = RectInWindow(parent);
    if (parent != window && whole.height() > f.allowed.height()) {
        f.allowed.setTop(whole.top());
        f.allowed.setBottom(whole.bottom());
        for (const QWidget* w : parent->findChildren<QWidget*>())
            if (w != box && !box->isAncestorOf(w) && IsControl(w) && w->isEnabled() && w->isVisibleTo(window))
                f.obstacles << RectInWindow(w);
    }
    f.others = OtherControls(window, box, control);
    return f;
}

// How good a place r is; null when it leaves the allowed room.
std::optional<Score> ScoreOf(const Field& f, const QRect& r) {
    if (!f.allowed.contains(r)) return std::nullopt;
    const double d = Gap(r, f.control);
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

// Every place of the room on the step's grid that covers nothing.
QList<QPoint> FreePlaces(const Field& f) {
    QList<QPoint> out;
    for (int y = f.allowed.top(); y + f.box.height() - 1 <= f.allowed.bottom(); y += kStep)
        for (int x = f.allowed.left(); x + f.box.width() - 1 <= f.allowed.right(); x += kStep)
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
    // names its control).
    if (bestScore.covered > 0) TakeBest(f, FreePlaces(f), best, bestScore);
    if (best.isNull()) best = KeptInside(f, box->geometry().translated(parentOrigin));
    box->move(best.topLeft() - parentOrigin);
    return f.covered(best) == 0;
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

QRect FrameGeometry(const QWidget* window) {
    if (const QWindow* native = window->windowHandle(); native && window->isWindow() && window->isVisible()) return native->frameGeometry();
    return window->frameGeometry();
}

namespace {

// The frame a window manager commonly draws (openbox's title bar and borders) while a window shows
// none yet. Its foot is no thinner than openbox's (5 px): a window placed by this guess stands lower
// by what the guessed title bar has over the drawn one, which the guess must leave it at the foot.
const QMargins kUsualFrame(4, 30, 4, 8);

QMargins FrameOf(const QWidget* window) {
    // As the window system last told it: a widget's own copy may lag behind the frame drawn.
    if (const QWindow* native = window->windowHandle(); native && window->isVisible()) return native->frameMargins();
    const QRect inner = window->geometry(), outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(), outer.bottom() - inner.bottom()};
}

// A frame a window manager drew: a title bar over the window, thin borders beside it (a platform
// with no window manager reports a border of a pixel or two all round, no title bar).
bool IsDrawnFrame(const QMargins& m) {
    constexpr int kTitleBarPx = 10;
    return m.top() >= kTitleBarPx && m.top() < 100 && m.left() >= 0 && m.left() < 50 && m.right() >= 0 && m.right() < 50 && m.bottom() >= 0 &&
           m.bottom() < 50;
}

// The kinds of window a window manager frames apart: one the member may resize has a handle at
// its foot (openbox: 1,20,1,5), one of a fixed size none (1,20,1,1).
enum class FrameKind { Resizable, FixedSize };

FrameKind KindOf(const QWidget* window) {
    return window->minimumSize() == window->maximumSize() ? FrameKind::FixedSize : FrameKind::Resizable;
}

// The frame the window manager drew around the last window of a kind it framed in its normal
// state: the one a window of that kind about to open will get.
QMargins& LastDrawnFrame(FrameKind kind) {
    static QMargins frames[2];
    return frames[kind == FrameKind::FixedSize ? 1 : 0];
}

// The frame it has once a window manager drew it; before that the one the manager drew around the
// last window of its kind it framed (a window just moved reads as unframed until the manager has
// followed), else around one of the other kind, else the usual one (or a thinner one, as before a
// window manager framed it).
QMargins FrameOrUsual(const QWidget* window) {
    // A window that asks for no frame gets none.
    if (window->windowFlags() & Qt::FramelessWindowHint) return {};
    const QMargins own = window->isVisible() ? FrameOf(window) : QMargins();
    if (IsDrawnFrame(own)) return own;
    const FrameKind kind = KindOf(window);
    for (FrameKind k : {kind, kind == FrameKind::FixedSize ? FrameKind::Resizable : FrameKind::FixedSize})
        if (IsDrawnFrame(LastDrawnFrame(k))) return LastDrawnFrame(k);
    return {std::max(own.left(), kUsualFrame.left()), std::max(own.top(), kUsualFrame.top()), std::max(own.right(), kUsualFrame.right()),
            std::max(own.bottom(), kUsualFrame.bottom())};
}

}  // namespace

namespace {

void MoveIntoRoom(QWidget* window, const QMargins& frame) {
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QRect at = window->geometry().marginsAdded(frame);
    const int dx = at.right() > room.right() ? room.right() - at.right() : std::max(0, room.left() - at.left());
    const int dy = at.bottom() > room.bottom() ? room.bottom() - at.bottom() : std::max(0, room.top() - at.top());
    if (dx != 0 || dy != 0) window->move(window->pos() + QPoint(dx, dy));
}

}  // namespace

void KeepOnScreen(QWidget* window) { MoveIntoRoom(window, window->isVisible() ? FrameOf(window) : kUsualFrame); }

QSize RoomFor(const QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QMargins frame = FrameOrUsual(window);
    return screen->availableGeometry().size().shrunkBy(frame);
}

namespace {

bool IsRoomedWindow(const QWidget* w) {
    if (!w->isWindow()) return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

// Maximised or full screen, as the window asked or as its native window has it: the window system
// tells a change of state in its own time, and the new size may come first.
bool SizedByManager(const QWidget* w) {
    constexpr Qt::WindowStates kManaged = Qt::WindowMaximized | Qt::WindowFullScreen;
    return (w->windowState() & kManaged) || (w->windowHandle() && (w->windowHandle()->windowStates() & kManaged));
}

// The windows are designed for screens of 1024x768 and more: on a smaller one (a bare offscreen
// screen) a fixed design keeps its size and place rather than lose its parts.
bool HeldScreen(const QWidget* window) {
    constexpr QSize kSmallestScreen(1024, 768);
    const QScreen* screen = window->screen();
    return screen && screen->size().width() >= kSmallestScreen.width() && screen->size().height() >= kSmallestScreen.height();
}

// Set on a window the rule placed as it opened: the frame it reckoned with. Such a window is placed
// again each time it opens, as a dialog centres itself each time it shows.
constexpr const char* kPlacedAt = "tavolinOpeningPlace";
// Set on a window from its showing until the member first works in it (or it hides).
constexpr const char* kOpening = "tavolinRoomOpening";

void PlaceOpening(QWidget* window);

// Takes the frame the window manager drew around window as the one the next window of its kind
// will get. A window the rule placed by a guessed frame, still opening, is placed again by the
// drawn one: placed by its client area it does not move as the manager frames it, and its frame
// would stand off the middle by the difference.
void LearnFrame(QWidget* window) {
    if (!window->isVisible() || SizedByManager(window)) return;
    const QMargins drawn = FrameOf(window);
    if (!IsDrawnFrame(drawn)) return;
    LastDrawnFrame(KindOf(window)) = drawn;
    if (window->property(kOpening).isValid() && window->property(kPlacedAt).value<QMargins>() != drawn) PlaceOpening(window);
}

// Makes window no larger than its room; placed too, moves it within the screen. A window as large
// as its room is always placed: the window manager may keep its corner where a larger window
// stood. The window's largest size is left alone: a window manager maximises a window no larger
// than that, whatever the room it gives.
void Hold(QWidget* window, bool place) {
    if (!IsRoomedWindow(window) || !HeldScreen(window)) return;
    // A window the manager sizes to the screen takes what it is given.
    if (SizedByManager(window)) return;
    LearnFrame(window);
    const QSize bound = RoomFor(window);
    if (window->width() > bound.width() || window->height() > bound.height()) window->resize(window->size().boundedTo(bound));
    // A window not shown yet is placed as it shows (a dialog over its parent).
    const bool fills = window->width() >= bound.width() || window->height() >= bound.height();
    if ((place || fills) && window->isVisible()) MoveIntoRoom(window, FrameOrUsual(window));
}

// Whether window opens at a place of its own: its code moved it before it first showed (a window
// beside its command, one at the screen's middle). A dialog nobody placed is centred as it opens;
// the rule's own move must not count as a place, or the dialog would keep the corner a window not
// yet placed stands at.
bool PlacedByItself(const QWidget* window) { return window->testAttribute(Qt::WA_Moved) && !window->property(kPlacedAt).isValid(); }

// Places a window as it opens: its frame centred over its owner's (over the screen's room for a
// window without one, or whose owner does not show), then moved only as far as it must to lie
// within the room, its frame reckoned as the window manager will draw it.
// Set on a window that opens over the screen's room whatever its owner.
constexpr const char* kOverScreen = "tavolinOpensOverScreen";

void PlaceOpening(QWidget* window) {
    const QWidget* owner = window->parentWidget() && !window->property(kOverScreen).toBool() ? window->parentWidget()->window() : nullptr;
    if (owner && (!owner->isVisible() || owner->isMinimized())) owner = nullptr;
    const QScreen* screen = owner && owner->screen() ? owner->screen() : window->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = FrameOrUsual(window);
    const QSize outer = window->size().grownBy(frame);
    // A maximised owner fills the room, whatever frame the window system reports while it gets there.
    const QPoint centre = owner && !SizedByManager(owner) ? FrameGeometry(owner).center() : room.center();
    QPoint at(centre.x() - (outer.width() - 1) / 2, centre.y() - (outer.height() - 1) / 2);
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - outer.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height())));
    // Moved by its client area: a window's position holds its frame only once it has one.
    const QPoint client = at + QPoint(frame.left(), frame.top());
    window->move(window->pos() + (client - window->geometry().topLeft()));
    window->setProperty(kPlacedAt, QVariant::fromValue(frame));
}

// A window opening: no larger than its room and, unless it placed itself, centred over its owner.
void Open(QWidget* window) {
    if (!IsRoomedWindow(window) || SizedByManager(window) || PlacedByItself(window)) {
        Hold(window, true);
        return;
    }
    Hold(window, false);
    if (!SizedByManager(window) && HeldScreen(window)) {
        PlaceOpening(window);
        // The frame drawn by the time it is on the screen.
        WhenOnScreen(window, [window] { LearnFrame(window); });
    }
}

}  // namespace

void KeepWithinRoom(QWidget* window) { Hold(window, true); }

void OpenOverScreen(QWidget* window) { window->setProperty(kOverScreen, true); }

void FitToRoom(QWidget* window) {
    if (SizedByManager(window)) return;
    // A shown window keeps its centre where it stands: it grows or shrinks round it, as the member
    // clicked in it, and no corner of it runs off from under the pointer.
    const QPoint centre = window->geometry().center();
    // Twice at most: the new height may bring a body's scroll bar or take it away, and with it the
    // bar's width.
    for (int pass = 0; pass < 2; ++pass) {
        // A scrolled body's content is laid out apart from the window: what it asks for now
        // reaches the window's layout only through the body.
        for (ScrolledBody* body : window->findChildren<ScrolledBody*>()) {
            if (QWidget* content = body->widget(); content && content->layout()) {
                content->layout()->invalidate();
                content->layout()->activate();
            }
            body->updateGeometry();
        }
        if (QLayout* layout = window->layout()) {
            layout->invalidate();
            layout->activate();
        }
        const QSize size = window->sizeHint().expandedTo(window->minimumSize()).boundedTo(RoomFor(window));
        if (size == window->size()) break;
        window->resize(size);
        if (window->isVisible() && window->geometry().center() != centre)
            window->move(window->pos() + (centre - window->geometry().center()));
    }
    KeepWithinRoom(window);
}

namespace {

class RoomRule : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Show:
            // Before it is mapped: it never shows larger than its room, and shows where it belongs.
            if (watched->isWidgetType() && IsRoomedWindow(static_cast<QWidget*>(watched))) {
                auto* w = static_cast<QWidget*>(watched);
                // Shown again by the window system (a window restored) it stays where it was.
                if (e->spontaneous()) {
                    Hold(w, true);
                    break;
                }
                Open(w);
                // A window may size itself as it shows and just after (a message box fits its
                // text, a layout settles its lines): until the member first works in it, it is
                // placed again at each new size.
                if (w->property(kPlacedAt).isValid()) w->setProperty(kOpening, true);
            }
            break;
        case QEvent::Hide:
            if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) break;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            if (watched->isWidgetType()) {
                QWidget* w = static_cast<QWidget*>(watched)->window();
                if (w->property(kOpening).isValid()) w->setProperty(kOpening, QVariant());
            }
            break;
        case QEvent::Resize:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->property(kOpening).isValid()) {
                auto* w = static_cast<QWidget*>(watched);
                if (!SizedByManager(w)) PlaceOpening(w);
            }
            [[fallthrough]];
        case QEvent::Move:
        case QEvent::WindowStateChange:
        case QEvent::ScreenChangeInternal:
            // Once the window system's events of the moment have come: a change of state may
            // bring its new size first.
            if (watched->isWidgetType() && IsRoomedWindow(static_cast<QWidget*>(watched))) {
                auto* w = static_cast<QWidget*>(watched);
                // Where the member puts a window is the member's; its frame, now known, may take room.
                const bool place = e->type() != QEvent::Move;
                const QVariant pending = w->property(kHoldPending);
                w->setProperty(kHoldPending, pending.toBool() || place);
                if (!pending.isValid())
                    QTimer::singleShot(0, w, [w] {
                        const bool placeIt = w->property(kHoldPending).toBool();
                        w->setProperty(kHoldPending, QVariant());
                        Hold(w, placeIt);
                    });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Set on a window to hold at the next turn: whether to place it too.
    static constexpr const char* kHoldPending = "tavolinRoomHoldPending";
};

}  // namespace

void InstallRoomRule() {
    static RoomRule* rule = nullptr;
    if (rule || !qApp) return;
    rule = new RoomRule;
    rule->setParent(qApp);
    qApp->installEventFilter(rule);
}

ScrolledBody::ScrolledBody(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bar takes its room beside the content, not from it: the window widens while it shows.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
}

namespace {
// Only once the body shows: before that its bar's range comes from the body's first, made-up size
// and would widen the window for a bar it never shows (one content opening at two sizes).
int BarRoom(const QScrollArea* area) {
    return area->isVisible() && area->verticalScrollBar()->maximum() > 0 ? area->verticalScrollBar()->sizeHint().width() : 0;
}
}  // namespace

QSize ScrolledBody::sizeHint() const {
    const QWidget* content = widget();
    if (!content) return QScrollArea::sizeHint();
    const QMargins m = contentsMargins();
    // A minimum the content was given counts too: laid out by hand, it has no size hint of its own.
    return content->sizeHint().expandedTo(content->minimumSizeHint()).expandedTo(content->minimumSize()).grownBy(m) +
           QSize(BarRoom(this), 0);
}

QSize ScrolledBody::minimumSizeHint() const {
    const QWidget* content = widget();
    if (!content) return QScrollArea::minimumSizeHint();
    const QMargins m = contentsMargins();
    // As wide as its content, a few lines high.
    const int width = std::max(content->minimumSizeHint().width(), content->minimumSize().width()) + BarRoom(this) + m.left() + m.right();
    return {width, std::min(content->sizeHint().height(), 4 * fontMetrics().height()) + m.top() + m.bottom()};
}

namespace {

// Waits on a native window for its first exposure, then hands over once that has been drawn.
class ExposureWatch : public QObject {
public:
    ExposureWatch(QWindow* window, std::function<void()> then) : QObject(window), m_then(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // Queued: the window draws itself as it handles this exposure.
            QTimer::singleShot(0, parent(), std::move(m_then));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

}  // namespace

void WhenOnScreen(QWidget* window, std::function<void()> then) {
    QWindow* native = window->windowHandle();
    if (!native || native->isExposed()) {
        QTimer::singleShot(0, window, std::move(then));
        return;
    }
    new ExposureWatch(native, std::move(then));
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
