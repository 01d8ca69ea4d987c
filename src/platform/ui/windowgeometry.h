#pragma once
// Where floating boxes (hint boxes, tutorial panels) may lie in a window: what counts as a
// control, which controls a rectangle covers, the place beside its control where a hint box covers
// none, hint boxes shown one at a time, and the room a title bar needs.
#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <functional>
#include <utility>

#include <QScrollArea>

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

// How far (pixels) a hint box may lie off the control it names and still be read as its hint.
// The windows place within it and the checks accept no more. On a 1024-pixel screen the upload
// window's slot table and command column leave the start hint no free place nearer 上传 than under
// the table's end, about 60 pixels off.
inline constexpr int kNearPixels = 64;

// A widget the member works with: buttons, text boxes, lists, tables, scroll bars, sliders and
// the labels that take clicks (or show the hand over them).
bool IsControl(const QWidget* w);
// A widget's rectangle in its window's coordinates.
QRect RectInWindow(const QWidget* w);
// The part of w that its ancestors up to window show, in window coordinates (empty when w does
// not lie in window).
QRect ShownRect(const QWidget* w, const QWidget* window);
// The shown, enabled controls of window that rect (window coordinates) overlaps, leaving out box
// and whatever lies inside it, and the controls of the windows it owns.
QList<QWidget*> ControlsUnder(const QWidget* window, const QRect& rect, const QWidget* box);
// The shown, enabled controls of box's window (control, its parts and the box's own left out) that
// lie nearer to the box, by the gap between their rectangles, than control does: empty when the
// box stands nearest the control it names. A box under a row of buttons lies as near the
// neighbours it spans as its own, so an equal gap counts as no nearer.
QList<QWidget*> NearerControls(const QWidget* box, const QWidget* control);
// Moves box (a child widget) beside control: to its right, left, below or above, at a place that
// lies inside the part of the window box's parent shows, inside the screen, and covers no control
// and none of keepOff (panels that are not controls themselves); of those, one nearer to control
// than to any other control, close by, centred on it as far as the room allows. When no place
// beside it covers nothing, the free place in view nearest to it; when none is free, where it
// covers the fewest. True when the place covers nothing.
bool PlaceBeside(QWidget* box, const QWidget* control, const QList<const QWidget*>& keepOff = {});
// Pixels between two rectangles: 0 when they touch or overlap.
double Gap(const QRect& a, const QRect& b);
// The width a window needs for a window manager's title bar to show its title whole beside the
// window's icon and buttons.
int TitleBarWidth(const QWidget* window);

// The frame of a top-level window on its screen as the window system last told it (its native
// window's frame). A widget's own copy is taken only as the window moves or resizes and may keep
// the margins of a frame the window manager had not finished drawing then.
QRect FrameGeometry(const QWidget* window);

// Moves a top-level window, its frame included (as a window manager commonly draws it while it
// shows none yet), back within its screen's available area where its place reaches outside it.
void KeepOnScreen(QWidget* window);

// No window is larger than its screen's available room, whatever the member did before (a tutorial
// opened, closed and opened again, room made for a hint, a resize): a window whose content needs
// more scrolls it (ScrolledBody) and keeps its command row in sight.
//
// The client size window may take on its screen: the available room less its frame (the frame a
// window manager commonly draws while it shows none yet, or the one it draws).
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

// Marks window as one that opens centred on the screen's room rather than over its owner: the room
// rule places its frame there each time it opens.
void OpenOverScreen(QWidget* window);

// Runs then once window is on the screen: its native window exposed and its first picture drawn
// (the events of that moment handled). At once, on the next turn of the event loop, when it is
// there already; never when the window goes before it shows.
void WhenOnScreen(QWidget* window, std::function<void()> then);

}  // namespace windowgeometry

// The hint boxes of one window, shown one at a time: a box asked for while another shows waits
// until the ones before it have closed.
class HintBoxQueue {
public:
    // Shows box (place runs just before, to put it where it belongs then), at once when no other
    // box of the queue shows. A box that answers what the member just did comes first: the box
    // showing steps back to the head of the waiting line.
    enum Order { Queued, First };
    void show(QWidget* box, std::function<void()> place = {}, Order order = Queued);
    // Hides box, or takes it out of the waiting line, and shows the next waiting box.
    void hide(QWidget* box);

private:
    QPointer<QWidget> m_current;
    std::function<void()> m_currentPlace;
    QList<std::pair<QPointer<QWidget>, std::function<void()>>> m_waiting;
};
