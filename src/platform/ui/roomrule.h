#pragma once
// The room rule: every top-level window within its screen's available room, placed as it opens by
// the kind of place it asks for, with one estimate of the frame a window manager draws around it.
//
// No window is larger than its screen's available room, whatever the member did before (a tutorial
// opened, closed and opened again, room made for a hint, a resize): a window whose content needs
// more scrolls it (ScrolledBody) and keeps its command row in sight.
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QScrollArea>

#include <functional>
#include <optional>

class QWidget;

namespace windowgeometry {

// The body of a window laid out by a box layout, everything but its command row: as large as its
// content asks where the window's room allows, and scrolled where it does not (a tutorial panel
// opened on a small screen), so the command row under it stays in sight. Its content is widget().
class ScrolledBody : public QScrollArea {
public:
    explicit ScrolledBody(QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// The frame a window manager draws around a top-level window, as far as the program can know it:
// the one drawn around it, once it is; before that the one drawn around the last window of its kind
// (a window of a fixed size has no handle at its foot), else around one of the other kind, else the
// frame openbox commonly draws. A window that asks for no frame gets none.
QMargins FrameEstimate(const QWidget* window);
// The width a window needs for the window manager's title bar, of the same frame, to show its
// title whole beside the window's icon and buttons.
int TitleBarWidth(const QWidget* window);
// The frame of a top-level window on its screen as the window system last told it (its native
// window's frame). A widget's own copy is taken only as the window moves or resizes and may keep
// the margins of a frame the window manager had not finished drawing then.
QRect FrameGeometry(const QWidget* window);

// Where a window opens.
enum class PlaceKind {
    OverOwner,      // its frame centred over its owner's (over the screen's room without a shown one)
    OverScreen,     // its frame centred over the screen's room, whatever its owner
    BesideCommand,  // its frame's corner at the spot beside the command that opened it, as its design puts it
    BelowSpot,      // its frame's top centred at a spot: below another window's top, centred across it
    WhereItStands,  // where its code moved it before it first showed
};

// The placement of one top-level window, installed by the room rule as it first needs it (a child
// object of the window): its kind of place, the frame it is placed by, and its opening state (from
// its showing until the member first works in it, it is placed again at each new size: a message box
// fits its text, a layout settles its lines). Each time it opens it is placed by its kind, then moved
// only as far as it must to lie within its screen's room, its frame reckoned as the window manager
// will draw it.
class Placement : public QObject {
public:
    // The placement of window, installed at need; null for a widget that is no window the rule
    // places (a child widget, a tool tip, a popup).
    static Placement* of(QWidget* window);
    // The one window holds, or null.
    static Placement* find(const QWidget* window);
    ~Placement() override;

    // Where it opens: the kind it asked for, else where its code moved it (when it did), else over
    // its owner.
    PlaceKind kind() const;
    // The frame it is placed by: FrameEstimate.
    QMargins frame() const;
    // From its showing until the member first works in it or it hides.
    bool opening() const { return m_opening; }
    // The spot it asked for (BesideCommand, BelowSpot), on the screen.
    QPoint spot() const { return m_at; }

    // Asks for the kind of place the window opens at; at, for BesideCommand, the spot (on the
    // screen) its frame's corner goes to, for BelowSpot the one its frame's top centre goes to. A
    // shown window goes there at once; one not shown yet as it shows.
    void ask(PlaceKind kind, QPoint at = {});

    // The rule's steps, as the window's events come.
    void opened();                 // shown by the program
    void restored();               // shown again by the window system: it stays where it was
    void workedIn();               // the member's first press or key, or its hiding: opening ends
    void resized();                // placed again while opening
    void changed(bool place);      // held (and placed when place) once the events of the moment have come
    void movedBySystem();          // moved by the window system: a window that fills its room put back
    void leftManagedSize();        // the program took it out of maximised (or full screen)
    void sizedByProgram();         // resized by the program: after leaving maximised, the size it asks
    void sizedBySystem();          // resized by the window system: the size asked on leaving maximised kept
    void hold(bool place);         // no larger than its room and, when place, moved within it
    void learnFrame();             // the frame drawn, taken for the next window of its kind
    void toldBySystem();           // the window system's report of its place handled: a place passed over asked again

private:
    explicit Placement(QWidget* window);
    // No larger than its room, not moved; whether it fills the room one way.
    bool fitRoom();
    void placeByKind();
    void placeCentred(bool overOwner);
    void placeAtSpot();
    void placeFrame(QPoint at, const QRect& room);
    void moveIntoRoom();

    QWidget* m_window;
    std::optional<PlaceKind> m_asked;
    QPoint m_at;
    // The frame its last opening place reckoned with; none while the rule has not placed it.
    std::optional<QMargins> m_placedBy;
    // Where its last opening place put its client area.
    std::optional<QPoint> m_placedAt;
    bool m_opening = false;
    // A hold waiting for the next turn of the event loop: whether it places too.
    std::optional<bool> m_holdPending;
    // Moved by the window system since the last hold, and how often it was put back this opening.
    bool m_movedBySystem = false;
    int m_putBacks = 0;
    // Its native window's state changes heard: the window system tells them in its own time.
    bool m_hearsNativeState = false;
    // The size the program asked for since it took the window out of maximised, which the window
    // manager's restoring of its own size may come after; and how often it was asked again.
    bool m_leftManaged = false;
    std::optional<QSize> m_sizeAsked;
    int m_sizeReasks = 0;
    // How often the place it holds was asked again since it opened or left maximised.
    int m_placeReasks = 0;
    void hearNativeState();
    void putBack();
};

// Asks for window's kind of place (Placement::ask).
void OpenOverOwner(QWidget* window);
void OpenOverScreen(QWidget* window);
// Opens window each time with its frame's corner at the spot beside its command (on the screen),
// kept within the screen's room by its frame.
void OpenBeside(QWidget* window, QPoint at);
// Opens window each time with its frame's top centre at topCentre (on the screen), kept within the
// screen's room by its frame.
void OpenBelow(QWidget* window, QPoint topCentre);

// Moves a shown window, its frame as the window system tells it, back within its screen's room
// where it reaches outside it (a window that moved itself to keep a command where it was clicked).
void KeepOnScreen(QWidget* window);
// The client size window may take on its screen: the available room less its frame.
QSize RoomFor(const QWidget* window);
// Holds window within its room: a window larger than it made smaller, and its frame moved within
// the screen. A maximised or full-screen window is the window manager's to size.
void KeepWithinRoom(QWidget* window);
// Gives window the size its layout asks for, within its room, and keeps it on the screen: after a
// change of what it shows (a tutorial panel opened or closed). A shown window keeps its centre.
void FitToRoom(QWidget* window);
// Installs the rule for every top-level window of the application, as it shows, resizes or moves
// to another screen. Once, at start.
void InstallRoomRule();

// Runs then once window is on the screen: its native window exposed and its first picture drawn
// (the events of that moment handled). At once, on the next turn of the event loop, when it is
// there already; never when the window goes before it shows.
void WhenOnScreen(QWidget* window, std::function<void()> then);

}  // namespace windowgeometry
