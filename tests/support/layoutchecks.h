#pragma once
// The checks that keep a window readable on the member's screen: the texts a window cuts off, the
// titles its title bar cannot show, the controls it leaves outside and the floating boxes over its
// controls. Each text is measured with the font it is painted with: a widget's own font once it is
// polished, a cell's the view's font merged with the item's.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QMessageBox;
class QRect;
class QScrollBar;
class QTableView;
class QWidget;

namespace layoutchecks {

// One line for each text of window that does not fit the room its label, button, combo box, table
// cell or column header gives it (elided or clipped in height too), for a title its title bar
// cannot show, and for each control or frame that lies outside the window.
QStringList LayoutProblems(const QWidget* window);
// One line for each cell of a table whose text (as its delegate shows it) is wider than the room
// its cell gives its text, or where the table wraps texts, needs more lines than its row holds;
// columns of no width show nothing and are left out.
QStringList CellTextProblems(const QTableView* table);
// What a text box cuts of the text it holds: empty when it shows it whole.
QString TextBoxProblem(const QLineEdit* box);
// One line for each enabled control of window that a shown box among boxes covers.
QStringList Overlaps(const QWidget* window, const QList<const QWidget*>& boxes);
// A line describing a widget for the lines above: its class, object name or text, and its place.
QString Describe(const QWidget* w);

// One line for each shown hint box among boxes that stands nearer to another enabled control than
// to the control it names (as its window placed it): a box must be read as its own control's hint.
QStringList NearerControlProblems(const QWidget* window, const QList<const QWidget*>& boxes);

// One line for each place where a message box's text, as the box shows it (its own lines and those
// it wraps), breaks a line between two Chinese characters: inside what may be a word (域名, 成功);
// and one when the box wraps a line in a room narrower than a sentence of thirty characters.
// LayoutProblems runs it on a message box.
QStringList MessageBoxProblems(const QMessageBox* box);
// A label of several lines that ends a line between two Chinese characters (inside what may be a
// word, such as 更新) where that line held a place between words.
QStringList WordBreakProblems(const QLabel* label);
// The same over every text window shows: its labels (plain or marked up, wrapped or of lines it
// was given), its buttons' captions of several lines, and a text set as one label a line, a
// label's line going on in the label under it. LayoutProblems runs it on every window.
QStringList WordBreakProblems(const QWidget* window);
// One line for each text drawn on picture (a label or button among its children) whose characters
// meet keepClear or reach outside room, both in picture's coordinates: the texts laid over a
// picture keep off what it prints (a seal) and within its frame.
QStringList TextsOffPrint(const QWidget* picture, const QRect& keepClear, const QRect& room);

// ---- Text boxes, trees and lists, texts over texts, scroll bars, type and free grid width.
// LayoutProblems runs each of these too.

// One line for each shown text box of window (an editable combo box's aside) that cuts its text.
QStringList TextBoxProblems(const QWidget* window);
// One line for each item of a tree or list whose text (as its delegate shows it) is wider than the
// room its row gives it in its column.
QStringList ItemTextProblems(const QAbstractItemView* view);
// One line for each two texts of window whose characters lie over one another.
QStringList TextsOverTexts(const QWidget* window);
// One line for each shown scroll bar of window that scrolls no more than the room scroll bars take:
// what it scrolls would show whole with a few pixels more, or with the other bar not there.
QStringList SliverScrollProblems(const QWidget* window);
// One line for each enabled control that a scroll bar of window's own (one no scroll area owns,
// laid over a canvas) covers.
QStringList BarsOverControls(const QWidget* window);
// One line for each shown scroll bar of window that can scroll whose thumb a member cannot tell from
// its groove: the thumb must be drawn darker than the groove beside it, whatever its length (a long
// light thumb reads as groove, and the groove's short rest as a thumb at the other end).
QStringList ThumbProblems(const QWidget* window);
// How much darker (0-255 grey levels) a thumb stands than the groove beside it, or nothing when the
// thumb fills the groove or the bar cannot scroll.
std::optional<int> ThumbContrast(const QScrollBar* bar);
// The same for the bars a loaded page draws in each web view of window.
QStringList PageScrollProblems(const QWidget* window);
// One line for each text of window drawn in type smaller than a member reads (kSmallestTextPx).
inline constexpr int kSmallestTextPx = 10;
QStringList SmallTextProblems(const QWidget* window);
// One line when a table cuts a cell's text while it leaves width beside its columns unused.
QStringList GridRoomProblems(const QTableView* table);
// A text that shows cut (elided, or wider than its room) is read whole in its tool tip: true when
// tip holds the text that shown stands for.
bool ToolTipHoldsWhole(const QString& tip, const QString& shown);

}  // namespace layoutchecks
