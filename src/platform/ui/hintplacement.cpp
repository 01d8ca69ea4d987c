#include "platform/ui/hintplacement.h"

#include "platform/ui/hintgeometry.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <utility>

namespace hintplacement {

namespace {

// The room asked for beyond the box's own height, in steps: a place beside a control often needs
// the band a little higher than the box (its gap, a row's edge).
constexpr int kRoomStep = 8;
constexpr int kRoomMost = 48;
// The property in which a placed box keeps the control it names.
constexpr char kNamedControl[] = "tavolinNamedControl";
// The property in which a placed box keeps how it was placed.
constexpr char kPlaced[] = "tavolinPlaced";
// The property in which a window counts the layings out it is in.
constexpr char kLayingOut[] = "tavolinLayingOut";

Q_LOGGING_CATEGORY(lcHints, "tavolin.hints")

Placed Said(const HintPlace& h, Placed placed) {
    if (placed == Placed::Covering) {
        QStringList covered;
        for (const QWidget* w : windowgeometry::ControlsUnder(h.box->window(), windowgeometry::ShownRect(h.box, h.box->window()), h.box))
            covered << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        qCWarning(lcHints) << "the hint box for" << h.control << "found no free place and covers" << covered.join(QStringLiteral(", "));
    }
    return placed;
}

// Runs a box's placing again when what it stands beside moves; a child of the box, so it goes with it.
class Follower : public QObject {
public:
    Follower(QWidget* box, std::function<void()> place, const QList<QWidget*>& panels)
        : QObject(box), m_box(box), m_place(std::move(place)) {
        for (QWidget* p : panels) m_panels << p;
        watch();
    }

    // Set while the box is being placed, by whichever way: the room its placing makes moves what
    // the follower watches, and a placing begun then would undo the room mid-way.
    bool& placing() { return m_placing; }

    void placeNow() {
        if (m_placing || !m_box || m_box->isHidden() || !m_place) return;
        {
            const QScopedValueRollback guard(m_placing, true);
            m_place();
        }
        watch();
    }

    // The window, the named control and the control's parents up to the window.
    void watch() {
        QList<QPointer<QObject>> now;
        now << m_box->window();
        for (const QPointer<QWidget>& p : m_panels)
            if (p) now << p.data();
        for (const QWidget* w = NamedControl(m_box); w && w != m_box->window(); w = w->parentWidget()) now << const_cast<QWidget*>(w);
        for (const QPointer<QObject>& o : m_watched)
            if (o && !now.contains(o)) o->removeEventFilter(this);
        for (const QPointer<QObject>& o : now)
            if (!m_watched.contains(o)) o->installEventFilter(this);
        m_watched = now;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Move:
            // A scrolled area that carries the box with its control moves both alike: the box
            // stays beside its control, and a placing then would fight the member's scrolling.
            if (watched != m_box->window() && watched->isWidgetType() && static_cast<QWidget*>(watched)->isAncestorOf(m_box)) break;
            [[fallthrough]];
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: {
            if (m_placing || m_box->isHidden()) break;
            // A window being hidden, or destroyed with its controls already gone, has no room to
            // place the box in: its next showing places it.
            if (e->type() == QEvent::Hide && m_box->window()->isHidden()) break;
            // The window's own resize or showing lays it out: room may be made then, and once more
            // when its layout has followed.
            const bool layout = watched == m_box->window() && e->type() != QEvent::Hide;
            m_laterLayout = m_laterLayout || layout;
            {
                std::optional<LayingOut> laying;
                if (layout) laying.emplace(m_box->window());
                placeNow();
            }
            if (!m_later) {
                m_later = true;
                QTimer::singleShot(0, this, [this] {
                    m_later = false;
                    const bool wasLayout = std::exchange(m_laterLayout, false);
                    if (!m_box) return;
                    std::optional<LayingOut> laying;
                    if (wasLayout) laying.emplace(m_box->window());
                    placeNow();
                });
            }
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QPointer<QWidget> m_box;
    std::function<void()> m_place;
    QList<QPointer<QWidget>> m_panels;
    QList<QPointer<QObject>> m_watched;
    bool m_placing = false;
    bool m_later = false;
    bool m_laterLayout = false;
};

}  // namespace

LayingOut::LayingOut(QWidget* window) : m_window(window) {
    if (window) window->setProperty(kLayingOut, window->property(kLayingOut).toInt() + 1);
}

LayingOut::~LayingOut() {
    if (m_window) m_window->setProperty(kLayingOut, m_window->property(kLayingOut).toInt() - 1);
}

bool IsLayingOut(const QWidget* window) { return window && window->property(kLayingOut).toInt() > 0; }

bool LiesNear(const QWidget* box, const QWidget* control) {
    return windowgeometry::Gap(windowgeometry::RectInWindow(box), windowgeometry::RectInWindow(control)) <= kNearPixels;
}

const QWidget* NamedControl(const QWidget* box) {
    return box ? qobject_cast<const QWidget*>(box->property(kNamedControl).value<QObject*>()) : nullptr;
}

void FollowControl(QWidget* box, std::function<void()> place, const QList<QWidget*>& panels) {
    if (box) new Follower(box, std::move(place), panels);
}

namespace {

// The property in which a window keeps the give-back waiting for it.
constexpr char kGiveBack[] = "tavolinGiveBack";

// Waits, for one window, for the moment its room may go back.
class StillWaiter : public QObject {
public:
    StillWaiter(QWidget* window, std::function<QRect()> moving, std::function<void()> giveBack)
        : QObject(window), m_window(window), m_moving(std::move(moving)), m_giveBack(std::move(giveBack)),
          m_pointer(QCursor::pos()) {
        if (auto* before = dynamic_cast<StillWaiter*>(window->property(kGiveBack).value<QObject*>())) before->cancel();
        window->setProperty(kGiveBack, QVariant::fromValue<QObject*>(this));
        qApp->installEventFilter(this);
        // Asked once the events of the moment (the click that closed the box) have run.
        QTimer::singleShot(0, this, [this] { tryNow(); });
    }

    void cancel() {
        m_done = true;
        qApp->removeEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseMove:
            m_pointer = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            tryNow();
            break;
        case QEvent::Leave:
            if (watched == m_window) {
                m_outside = true;
                tryNow();
            }
            break;
        case QEvent::Enter:
            if (watched == m_window) m_outside = false;
            break;
        case QEvent::WindowDeactivate:
            if (watched == m_window) giveBackSoon();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool still() const {
        if (!m_window->isVisible() || !m_window->isActiveWindow() || m_outside) return true;
        const QPoint at = m_window->mapFromGlobal(m_pointer);
        return !m_window->rect().contains(at) || !m_moving().contains(at);
    }

    void tryNow() {
        if (!m_done && m_window && still()) giveBackSoon();
    }

    void giveBackSoon() {
        if (m_done) return;
        m_done = true;
        qApp->removeEventFilter(this);
        // Run from the event loop, away from the event that found the moment; a later waiter for
        // the window (a box shown and closed meanwhile) takes this one's place.
        QTimer::singleShot(0, this, [this] {
            if (!m_window || m_window->property(kGiveBack).value<QObject*>() != this) return;
            m_window->setProperty(kGiveBack, QVariant());
            const LayingOut layingOut(m_window);
            m_giveBack();
            deleteLater();
        });
    }

    QPointer<QWidget> m_window;
    std::function<QRect()> m_moving;
    std::function<void()> m_giveBack;
    QPoint m_pointer;        // global, as the pointer's last move told it
    bool m_outside = false;  // the pointer left the window
    bool m_done = false;
};

}  // namespace

void GiveBackWhenStill(QWidget* window, std::function<QRect()> moving, std::function<void()> giveBack) {
    if (window) new StillWaiter(window, std::move(moving), std::move(giveBack));
}

bool GiveBackPending(const QWidget* window) {
    return window && window->property(kGiveBack).value<QObject*>() != nullptr;
}

Placed PlacedAs(const QWidget* box) {
    const QVariant placed = box ? box->property(kPlaced) : QVariant();
    return placed.isValid() ? Placed(placed.toInt()) : Placed::Unplaced;
}

namespace {

// Remembers the control h.box names; a box that names another control now follows that one.
Follower* Named(const HintPlace& h) {
    if (!h.box) return nullptr;
    h.box->setProperty(kNamedControl, QVariant::fromValue(static_cast<QObject*>(const_cast<QWidget*>(h.control))));
    Follower* follower = nullptr;
    for (QObject* child : h.box->children())
        if (auto* f = dynamic_cast<Follower*>(child)) follower = f;
    if (follower) follower->watch();
    return follower;
}

Placed Place(const HintPlace& h) {
    Follower* follower = Named(h);
    bool unfollowed = false;
    const QScopedValueRollback placing(follower ? follower->placing() : unfollowed, true);
    if (!h.box || !h.control || !h.box->parentWidget()) return Placed::Unplaced;
    // Nothing of its parent shows in its window (its window's parts not laid out yet, before it
    // shows, or the part scrolled wholly away): no place can be judged, and none is made. It stays
    // where it is; its window's laying out places it (FollowControl).
    if (windowgeometry::ShownRect(h.box->parentWidget(), h.box->window()).isEmpty()) return Placed::Unplaced;
    // Free and near, and nearest its control; or free and near only (a neighbour as near or
    // nearer), which is still its control's hint when nothing better comes.
    const auto look = [&h] {
        if (!windowgeometry::PlaceBeside(h.box, h.control, h.keepOff) || !LiesNear(h.box, h.control)) return 0;
        return windowgeometry::NearerControls(h.box, h.control).isEmpty() ? 2 : 1;
    };
    // Room is made or given back only while the window is laid out: a box that opens or closes
    // afterwards moves nothing the member may be aiming at.
    const std::function<void(int)> makeRoom = IsLayingOut(h.box->window()) ? h.makeRoom : nullptr;
    // Room made before (for another hint, or a smaller window) goes first.
    if (makeRoom) makeRoom(0);
    int found = look();
    if (found == 2) return Placed::Beside;
    int nearRoom = found == 1 ? 0 : -1;
    if (makeRoom) {
        for (int extra = kRoomStep; extra <= kRoomMost; extra += kRoomStep) {
            const int room = h.box->height() + extra;
            makeRoom(room);
            found = look();
            if (found == 2) return Placed::BesideWithRoom;
            if (found == 1 && nearRoom < 0) nearRoom = room;
        }
        if (nearRoom >= 0) {
            makeRoom(nearRoom);
            windowgeometry::PlaceBeside(h.box, h.control, h.keepOff);
            return nearRoom > 0 ? Placed::BesideWithRoom : Placed::Beside;
        }
        // Room did not bring a free place near: none is kept unless the box would cover a
        // control without it.
        makeRoom(0);
        if (windowgeometry::PlaceBeside(h.box, h.control, h.keepOff)) return Placed::Farther;
        makeRoom(h.box->height() + kRoomStep);
        if (windowgeometry::PlaceBeside(h.box, h.control, h.keepOff)) return Placed::Farther;
        makeRoom(0);
    } else if (nearRoom == 0) {
        windowgeometry::PlaceBeside(h.box, h.control, h.keepOff);
        return Placed::Beside;
    }
    // No free place: where its covering weighs least (fixed controls before a panel).
    if (!windowgeometry::PlaceBeside(h.box, h.control, h.keepOff)) return Said(h, Placed::Covering);
    return LiesNear(h.box, h.control) ? Placed::Beside : Placed::Farther;
}

}  // namespace

Placed PlaceHint(const HintPlace& h) {
    const Placed placed = Place(h);
    if (h.box) h.box->setProperty(kPlaced, int(placed));
    return placed;
}

Placed PlaceHintAt(const HintPlace& h, QPoint at) {
    if (!h.box || !h.control) return Placed::Unplaced;
    Follower* follower = Named(h);
    bool unfollowed = false;
    const QScopedValueRollback placing(follower ? follower->placing() : unfollowed, true);
    h.box->move(at);
    const Placed placed = LiesNear(h.box, h.control) ? Placed::Beside : Placed::Farther;
    h.box->setProperty(kPlaced, int(placed));
    return placed;
}

bool KeepRoomFor(const QList<HintPlace>& later) {
    QList<const HintPlace*> tried;
    const HintPlace* keep = nullptr;
    int most = 0;
    for (const HintPlace& h : later) {
        if (!h.box || !h.makeRoom || !h.box->isHidden() || !IsLayingOut(h.box->window())) continue;
        tried << &h;
        int asked = 0;
        if (!h.control || !h.control->isVisibleTo(h.box->window())) {
            // Its control shows with what opens the hint, so its place cannot be tried now.
            asked = h.box->height() + kRoomStep;
        } else {
            HintPlace trial = h;
            trial.makeRoom = [&asked, &h](int pixels) {
                asked = pixels;
                h.makeRoom(pixels);
            };
            if (Place(trial) != Placed::BesideWithRoom) asked = 0;
        }
        if (asked > most) {
            most = asked;
            keep = &h;
        }
    }
    for (const HintPlace* h : tried)
        if (h != keep) h->makeRoom(0);
    if (keep) keep->makeRoom(most);
    return keep != nullptr;
}

void PlaceAgain(QWidget* box) {
    if (!box) return;
    for (QObject* child : box->children())
        if (auto* f = dynamic_cast<Follower*>(child)) f->placeNow();
}

}  // namespace hintplacement
