#pragma once
// Opening the program's windows as the member does and looking at each once it shows: the demo
// member logged in through the login window, the main window's buttons, and a visitor that sees
// every top-level window that comes up (modal or not) once it has settled, then closes it.
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

class QAbstractButton;
class QWidget;
class SiteWindow;

namespace testsupport {

// Logs the emulator's demo member in through the login window; the main window is open after it.
// False when it did not open.
bool LogInDemoMember();
// Sets the text-on-a-picture window up as the cell editor opens it, on a picture it captured
// (written in folder): false when the picture could not be written.
bool PrepareWriteTextWindow(const QString& folder);
// Waits until the main window is done with its own steps after a login: its 37 pages in and,
// maximised (always on a small screen), its client area filling the screen's room under its title
// bar. On failure, says what it saw: the pages in, the window's state and geometries.
testing::AssertionResult WaitForSettledMainWindow(SiteWindow* main);

// Gives the demo member's album twenty more pictures (a new album: two pages in the file manager),
// creating it when it has none; returns its name. A new album stored before the login is in the
// member's album list.
QString StoreTwoPageAlbum(const QString& album = QStringLiteral("二十张"));

// The long cases a member's data holds, stored for the demo member: own albums up to a count of
// them (the next opener reads the album list again), a stored file of the longest name the tour
// shows (40 characters) in an album, and a micro-blog post of the most bytes a post may have (280).
void StoreAlbumsUpTo(int ownAlbums);
QString StoreLongNamedFile(const QString& album);
QString StoreLongestMicroBlogPost();
// A domain label of the most letters the registration allows (30).
QString LongestDomainLabel();

// Waits until a window just shown, moved or resized stands where the window manager put it (or is
// gone), as a member sees it; up to timeoutMs. On a member's kind of display (xcb): on the screen
// (its frame mapped), framed (the manager has said the frame it drew, unless the window asks for
// none), Qt's place and frame the X server's, and that place and frame the same on two looks
// kSettledMs apart: never at the first look, where a place from before the step still holds.
// Elsewhere once shown. A wait that runs out says what it last saw, in the result and the output;
// a window shown as the wait began that is hidden meanwhile ends it, as a failure that says so.
// Read the frame then with windowgeometry::FrameGeometry, not QWidget::frameGeometry.
inline constexpr int kSettledMs = 60;
testing::AssertionResult WaitForFramedWindow(QWidget* window, int timeoutMs = 60000);

// Runs open, which may show a window modally or not. Each top-level window that comes up is handed
// to visit once it is shown and has settled, then closed (a dialog rejected); one that closes
// itself before it settles is not visited. Returns how many windows came up; waits up to timeoutMs
// for the first.
int VisitWindows(const std::function<void()>& open, const std::function<void(QWidget*)>& visit, int timeoutMs = 60000);

// On a member's kind of display (xcb) keeps a window as the screen shows it, in the build folder,
// named by the screen's size, its turn and the window's title; elsewhere does nothing.
void KeepScreenshot(const QWidget* window);

// The floating boxes of a window that must cover no control: its tutorial panels and hint boxes.
QList<const QWidget*> FloatingBoxes(const QWidget* window);

// What is wrong with a window as the member sees it: texts cut off, controls outside it, tutorial
// panels or hint boxes over its controls, a hint box nearer to another control than to the one it
// names, and the window off its screen; each line starts with the window's title.
QStringList WindowProblems(const QWidget* window);

// One line for each scroll bar a member sees to no end: a bar inside a scroll area's scrolled
// content while that area's own bar along the same direction shows too (two bars side by side for
// one body), and a horizontal bar that moves its view less than kUselessBarRange (its range; for a
// table or tree scrolling by whole columns, the pixels its columns reach past its view): a bar
// that moves nothing, or a few pixels; unless idleBars is false.
inline constexpr int kUselessBarRange = 20;
QStringList ScrollBarProblems(const QWidget* window, bool idleBars = true);

// On a member's kind of display (xcb), one line when a window just opened does not stand at the
// place of the kind it asked the room rule for (read from the window's placement): its frame
// centred over its owner's or over the screen's room, at the spot beside its command, or its top
// centred at its spot; or moved from there only as far as the screen's room made it, so touching
// the edge it was moved to. A window its own code moved before it showed, asking for no kind, is
// named too. Elsewhere nothing: no window manager frames a window.
QStringList PlaceProblems(const QWidget* window);
// One line for each large panel of a maximised (or full-screen) window that stands at the window's
// left with much more room beside it on the right than on the left: design-wide content in a frame
// wider than its design. A window on a wider screen spreads its content or opens at its design
// size. WindowProblems runs it.
QStringList SpreadProblems(const QWidget* window);
// WindowProblems and PlaceProblems: a window at its first look.
QStringList OpeningProblems(const QWidget* window);

// One line when a shown window (its frame, as Qt has it and as the window system drew it) or a
// shown panel of a window does not lie wholly within its screen's available area, and when the window shows a panel only in part (its viewport or a
// parent cuts it).
QStringList ScreenProblems(const QWidget* windowOrPanel);

}  // namespace testsupport
