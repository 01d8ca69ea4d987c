#include "platform/ui/roomrule.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QHash>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <xcb/xcb.h>

#include <algorithm>
#include <utility>

namespace windowgeometry {

namespace {

// The frame openbox draws with the member's theme, as its figures were measured there: the margins
// it draws around a window (a window placed by them before it shows stands lower by what their
// title bar has over the drawn one, so their foot is no thinner than openbox's, 5 px, to leave the
// window at the room's foot), and its title bar around the title: the icon on the left and three
// buttons on the right, each about a line high (five line heights with their gaps), and its
// paddings, in the manager's bold title font (a window 128 px wide shows the title "提示" as "…",
// one 130 px wide shows it whole).
struct UsualFrame {
    QMargins margins;
    int titleBarLineHeights;
    int titleBarPadding;
};
constexpr UsualFrame kOpenboxFrame{QMargins(4, 30, 4, 8), 5, 38};

// The frame the window system last told for window (a widget's own copy may lag behind it).
QMargins DrawnFrameOf(const QWidget* window) {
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

FrameKind FrameKindOf(const QWidget* window) {
    return window->minimumSize() == window->maximumSize() ? FrameKind::FixedSize : FrameKind::Resizable;
}

// The frame the window manager drew around the last window of a kind it framed in its normal
// state: the one a window of that kind about to open will get.
QMargins& LastDrawnFrame(FrameKind kind) {
    static QMargins frames[2];
    return frames[kind == FrameKind::FixedSize ? 1 : 0];
}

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

// The placements by window: each removes itself as its window goes.
QHash<const QWidget*, Placement*>& Placements() {
    static QHash<const QWidget*, Placement*> placements;
    return placements;
}

}  // namespace

QMargins FrameEstimate(const QWidget* window) {
    if (window->windowFlags() & Qt::FramelessWindowHint) return {};
    const QMargins own = window->isVisible() ? DrawnFrameOf(window) : QMargins();
    if (IsDrawnFrame(own)) return own;
    // A window just moved reads as unframed until the manager has followed.
    const FrameKind kind = FrameKindOf(window);
    const QMargins& usual = kOpenboxFrame.margins;
    if (IsDrawnFrame(LastDrawnFrame(kind))) return LastDrawnFrame(kind);
    // The other kind's frame has the same title bar and sides; its foot may lack the handle this
    // kind gets, so it is reckoned no thinner than the usual one.
    if (const QMargins other = LastDrawnFrame(kind == FrameKind::FixedSize ? FrameKind::Resizable : FrameKind::FixedSize); IsDrawnFrame(other))
        return {other.left(), other.top(), other.right(), std::max(other.bottom(), usual.bottom())};
    // Or a thinner one than the usual, as before a window manager framed it.
    return {std::max(own.left(), usual.left()), std::max(own.top(), usual.top()), std::max(own.right(), usual.right()),
            std::max(own.bottom(), usual.bottom())};
}

int TitleBarWidth(const QWidget* window) {
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(window->windowTitle()) + kOpenboxFrame.titleBarLineHeights * fm.height() + kOpenboxFrame.titleBarPadding;
}

QRect FrameGeometry(const QWidget* window) {
    if (const QWindow* native = window->windowHandle(); native && window->isWindow() && window->isVisible()) return native->frameGeometry();
    return window->frameGeometry();
}

QSize RoomFor(const QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return screen->availableGeometry().size().shrunkBy(FrameEstimate(window));
}

Placement::Placement(QWidget* window) : QObject(window), m_window(window) { Placements().insert(window, this); }

Placement* Placement::of(QWidget* window) {
    if (!window || !IsRoomedWindow(window)) return nullptr;
    if (Placement* p = Placements().value(window)) return p;
    return new Placement(window);
}

// Deleted with its window's children, before the window's last events.
Placement::~Placement() { Placements().remove(m_window); }

Placement* Placement::find(const QWidget* window) { return Placements().value(window); }

PlaceKind Placement::kind() const {
    if (m_asked) return *m_asked;
    // The rule's own move is no place of the window's: a dialog nobody placed would keep the
    // corner a window not yet placed stands at.
    if (m_window->testAttribute(Qt::WA_Moved) && !m_placedBy) return PlaceKind::WhereItStands;
    return PlaceKind::OverOwner;
}

QMargins Placement::frame() const { return FrameEstimate(m_window); }

void Placement::ask(PlaceKind kind, QPoint at) {
    m_asked = kind;
    m_at = at;
    // A window not shown yet is placed as it shows: moved before, it would take the spot for its
    // frame's or its client area's corner as the window system pleases.
    if (m_window->isVisible()) placeByKind();
}

namespace {
// Moves window, framed by frame, only as far as it must to lie within its screen's room.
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

void Placement::moveIntoRoom() { MoveIntoRoom(m_window, frame()); }

void KeepOnScreen(QWidget* window) { MoveIntoRoom(window, window->isVisible() ? DrawnFrameOf(window) : FrameEstimate(window)); }

// Its frame centred over its owner's (over the screen's room for a window without one, or whose
// owner does not show), then moved only as far as it must to lie within the room.
void Placement::placeCentred(bool overOwner) {
    const QWidget* owner = overOwner && m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
    if (owner && (!owner->isVisible() || owner->isMinimized())) owner = nullptr;
    const QScreen* screen = owner && owner->screen() ? owner->screen() : m_window->screen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QSize outer = m_window->size().grownBy(frame());
    // A maximised owner fills the room, whatever frame the window system reports while it gets there.
    const QPoint centre = owner && !SizedByManager(owner) ? FrameGeometry(owner).center() : room.center();
    placeFrame(QPoint(centre.x() - (outer.width() - 1) / 2, centre.y() - (outer.height() - 1) / 2), room);
}

// Its frame's corner (beside a command) or its frame's top centre (below a spot) at its spot, then
// moved only as far as it must to lie within the room.
void Placement::placeAtSpot() {
    const QScreen* screen = m_window->screen();
    if (!screen) return;
    const int width = m_window->size().grownBy(frame()).width();
    placeFrame(kind() == PlaceKind::BelowSpot ? QPoint(m_at.x() - (width - 1) / 2, m_at.y()) : m_at, screen->availableGeometry());
}

// Its frame's corner at, moved only as far as it must to lie within room.
void Placement::placeFrame(QPoint at, const QRect& room) {
    const QMargins f = frame();
    const QSize outer = m_window->size().grownBy(f);
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - outer.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height())));
    // Moved by its client area: a window's position holds its frame only once it has one.
    const QPoint client = at + QPoint(f.left(), f.top());
    m_window->move(m_window->pos() + (client - m_window->geometry().topLeft()));
    m_placedBy = f;
    m_placedAt = client;
}

void Placement::placeByKind() {
    switch (kind()) {
    case PlaceKind::OverOwner:
    case PlaceKind::OverScreen:
        placeCentred(kind() == PlaceKind::OverOwner);
        break;
    case PlaceKind::BesideCommand:
    case PlaceKind::BelowSpot:
        placeAtSpot();
        break;
    case PlaceKind::WhereItStands:
        moveIntoRoom();
        break;
    }
}

// Takes the frame the window manager drew around the window as the one the next window of its kind
// will get. A window placed by a guessed frame, still opening, is placed again by the drawn one:
// placed by its client area it does not move as the manager frames it, and its frame would stand
// off its place by the difference.
void Placement::learnFrame() {
    if (!m_window->isVisible() || SizedByManager(m_window)) return;
    const QMargins drawn = DrawnFrameOf(m_window);
    if (!IsDrawnFrame(drawn)) return;
    LastDrawnFrame(FrameKindOf(m_window)) = drawn;
    // Sized by a frame thinner than the one drawn, it would reach past the room's foot.
    if (HeldScreen(m_window)) {
        const QSize bound = RoomFor(m_window);
        if (m_window->width() > bound.width() || m_window->height() > bound.height()) m_window->resize(m_window->size().boundedTo(bound));
    }
    if (m_opening && m_placedBy != drawn) placeByKind();
}

// Makes the window no larger than its room; placed too, moves it within the screen. A window as
// large as its room is always placed: the window manager may keep its corner where a larger window
// stood. The window's largest size is left alone: a window manager maximises a window no larger
// than that, whatever the room it gives.
void Placement::hold(bool place) {
    // A window the manager sizes to the screen takes what it is given.
    if (!HeldScreen(m_window) || SizedByManager(m_window)) return;
    const bool fills = fitRoom();
    // A window not shown yet is placed as it shows (a dialog over its parent).
    if ((place || fills) && m_window->isVisible()) moveIntoRoom();
}

bool Placement::fitRoom() {
    learnFrame();
    const QSize bound = RoomFor(m_window);
    if (m_window->width() > bound.width() || m_window->height() > bound.height()) m_window->resize(m_window->size().boundedTo(bound));
    return m_window->width() >= bound.width() || m_window->height() >= bound.height();
}

// Before it is mapped: it never shows larger than its room, and shows where it belongs.
void Placement::opened() {
    if (SizedByManager(m_window) || kind() == PlaceKind::WhereItStands) {
        // Opened maximised, it is held too once the window system has taken it out of that state.
        hearNativeState();
        hold(true);
        return;
    }
    if (!HeldScreen(m_window)) return;
    // Sized only: placed by its kind next, within the room. Moved here, a window that fills its
    // room would pass for one its code placed and keep the corner it was moved to.
    fitRoom();
    placeByKind();
    m_opening = true;
    m_putBacks = 0;
    m_placeReasks = 0;
    hearNativeState();
    // The frame drawn by the time it is on the screen; and where the window manager mapped it,
    // which may be its own place for a window as large as the room (openbox's corner), put back.
    WhenOnScreen(m_window, [this] {
        learnFrame();
        if (m_opening && m_placedAt && m_window->isVisible() && !SizedByManager(m_window) &&
            m_window->geometry().topLeft() != *m_placedAt)
            placeByKind();
    });
}

void Placement::restored() {
    hearNativeState();
    hold(true);
}

// A change of state the program asked for reaches the widget at once, but the window system's own
// report of it (the native window no longer maximised) comes later and reaches no widget: until
// then the window counts as sized by the manager, and the new size and place it then stands at
// were held by nobody (a window restored from maximised by the manager to a place of its own, as
// large as the room, stood past the screen's edge).
void Placement::hearNativeState() {
    QWindow* native = m_window->windowHandle();
    if (m_hearsNativeState || !native) return;
    m_hearsNativeState = true;
    connect(native, &QWindow::windowStateChanged, this, [this] { changed(true); });
}

// Qt moves a widget's own copy of its place at once when the program moves it, and corrects it from
// the window system's report only when that report differs from the one before: a move the window
// manager passed over, reporting again the place it had reported already (openbox restoring a
// window taken out of maximised to its old place after the program placed it), leaves the widget
// reading a place it does not stand at, and the rule would take a window past the screen's edge for
// one within it. Once such a report has been handled, the place the widget holds is asked of the
// window system again (a move still on its way is merely asked twice). A few times at most, so a
// manager that insists is not fought for ever.
void Placement::toldBySystem() {
    constexpr int kMostReasks = 3;
    QWindow* native = m_window->windowHandle();
    if (!native || !m_window->isVisible() || SizedByManager(m_window) || m_placeReasks >= kMostReasks) return;
    const QRect held = m_window->geometry();
    if (!held.isValid() || native->geometry() == held) return;
    ++m_placeReasks;
    native->setGeometry(held);
}

void Placement::workedIn() {
    m_opening = false;
    m_leftManaged = false;
    m_sizeAsked.reset();
}

void Placement::leftManagedSize() {
    m_leftManaged = true;
    m_placeReasks = 0;
    m_sizeAsked.reset();
    m_sizeReasks = 0;
}

void Placement::sizedByProgram() {
    if (m_leftManaged && m_window->isVisible()) m_sizeAsked = m_window->size();
}

// The program took the window out of maximised and asked for a size: openbox restores the size the
// window had before it was maximised in its own time, and may do so after the size asked (the
// window stood at its old height, never the one asked). The size asked is asked again, a few times
// at most, until the member works in the window.
void Placement::sizedBySystem() {
    constexpr int kMostReasks = 3;
    if (!m_sizeAsked || SizedByManager(m_window) || m_window->size() == *m_sizeAsked || m_sizeReasks >= kMostReasks) return;
    ++m_sizeReasks;
    const QSize asked = m_sizeAsked->boundedTo(RoomFor(m_window));
    QTimer::singleShot(0, this, [this, asked] {
        if (m_sizeAsked && !SizedByManager(m_window) && m_window->size() != asked) m_window->resize(asked);
    });
}

void Placement::resized() {
    if (m_opening && !SizedByManager(m_window)) placeByKind();
}

// Once the window system's events of the moment have come: a change of state may bring its new
// size first.
void Placement::changed(bool place) {
    const bool waiting = m_holdPending.has_value();
    m_holdPending = m_holdPending.value_or(false) || place;
    if (waiting) return;
    QTimer::singleShot(0, this, [this] {
        const bool placeIt = m_holdPending.value_or(false);
        m_holdPending.reset();
        hold(placeIt);
        putBack();
    });
}

void Placement::movedBySystem() {
    m_movedBySystem = true;
    changed(false);
}

// A window still opening that the window manager moved from where the rule placed it is put back
// when it is as large as its room, or stands at the room's corner: openbox maps a window, and may
// move it again as it frames it, at a place of its own (the screen's corner) after the program
// placed it, in its own time; a loaded machine lets a small dialog meet it too. A few times in one
// opening at most, so a manager that insists on its place is not fought for ever. A member dragging
// a smaller window elsewhere before working in it keeps it where it was dragged.
void Placement::putBack() {
    constexpr int kMostPutBacks = 3;
    const bool moved = std::exchange(m_movedBySystem, false);
    if (!moved || !m_opening || !m_placedAt || !m_window->isVisible() || SizedByManager(m_window) || !HeldScreen(m_window) ||
        m_window->geometry().topLeft() == *m_placedAt || m_putBacks >= kMostPutBacks)
        return;
    const QSize bound = RoomFor(m_window);
    const bool fills = m_window->width() >= bound.width() || m_window->height() >= bound.height();
    const QScreen* screen = m_window->screen();
    const bool atCorner = screen && FrameGeometry(m_window).topLeft() == screen->availableGeometry().topLeft();
    if (!fills && !atCorner) return;
    ++m_putBacks;
    placeByKind();
}

namespace {
void Ask(QWidget* window, PlaceKind kind, QPoint at = {}) {
    if (Placement* p = Placement::of(window)) p->ask(kind, at);
}
}  // namespace

void OpenOverOwner(QWidget* window) { Ask(window, PlaceKind::OverOwner); }
void OpenOverScreen(QWidget* window) { Ask(window, PlaceKind::OverScreen); }
void OpenBeside(QWidget* window, QPoint at) { Ask(window, PlaceKind::BesideCommand, at); }
void OpenBelow(QWidget* window, QPoint topCentre) { Ask(window, PlaceKind::BelowSpot, topCentre); }

void KeepWithinRoom(QWidget* window) {
    if (Placement* p = Placement::of(window)) p->hold(true);
}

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
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        switch (e->type()) {
        case QEvent::Show:
            if (Placement* p = Placement::of(w)) e->spontaneous() ? p->restored() : p->opened();
            break;
        case QEvent::Hide:
            if (!w->isWindow()) break;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            if (Placement* p = Placement::find(w->window())) p->workedIn();
            break;
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::WindowStateChange:
        case QEvent::ScreenChangeInternal:
            if (Placement* p = Placement::of(w)) {
                if (e->type() == QEvent::WindowStateChange && !e->spontaneous() && w->isVisible() && !SizedByManager(w) &&
                    (static_cast<QWindowStateChangeEvent*>(e)->oldState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                    p->leftManagedSize();
                if (e->type() == QEvent::Resize) {
                    p->resized();
                    e->spontaneous() ? p->sizedBySystem() : p->sizedByProgram();
                }
                // Where the member puts a window is the member's; its frame, now known, may take room.
                if (e->type() == QEvent::Move && e->spontaneous())
                    p->movedBySystem();
                else
                    p->changed(e->type() != QEvent::Move);
            }
            break;
        default:
            break;
        }
        return false;
    }
};

}  // namespace

namespace {

// The X server's reports of where a window stands and how large it is, heard as they come (before Qt
// handles them): the window's placement looks at the widget once Qt has.
class PlaceReports : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return false;
        const xcb_window_t id = static_cast<const xcb_configure_notify_event_t*>(message)->window;
        for (auto it = Placements().cbegin(); it != Placements().cend(); ++it) {
            const QWindow* native = it.key()->windowHandle();
            if (native && native->handle() && xcb_window_t(native->winId()) == id) {
                QTimer::singleShot(0, it.value(), [p = it.value()] { p->toldBySystem(); });
                break;
            }
        }
        return false;
    }
};

}  // namespace

void InstallRoomRule() {
    static RoomRule* rule = nullptr;
    if (rule || !qApp) return;
    rule = new RoomRule;
    rule->setParent(qApp);
    qApp->installEventFilter(rule);
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        static PlaceReports reports;
        qApp->installNativeEventFilter(&reports);
    }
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
