/*
 * Builds the window shared by the date-ranged post lists: two date boxes with a search button
 * above the post grid, new-post and close buttons below it, a please-wait picture, and a notice
 * label laid over the grid's rows. A subclass calls startList, which hands the date search's hooks
 * to its logic through wireDateSearch. From then on the logic reaches the date boxes, the wait
 * state and the held-list notice only through these members. The notice lives inside the grid's
 * viewport, so the window filters that viewport's resize events to keep the notice in place.
 */
#include "blogs/ui/datelistwindow.h"

#include "blogs/bloglist.h"
#include "blogs/ui/blogwindowparts.h"
#include "foundation/ui/pleasewait.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/ui/flexgrid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Sizes are in twips and become pixels through twips::ToPixels where they are used; kRowTwips is
// both the grid's row height and the unit that sets the notice's top inset.
constexpr int kDateListWidthTwips = 12600;
constexpr int kDateListHeightTwips = 7800;
constexpr int kRowTwips = 375;
}  // namespace

DateListWindow::DateListWindow(QWidget* parent, const QString& caption, const QString& newPost) : QDialog(parent) {
    using twips::ToPixels;
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(ToPixels(kDateListWidthTwips), ToPixels(kDateListHeightTwips));

    Label1[0] = new QLabel(QStringLiteral("日期 从"), this);
    txtDate1 = new QLineEdit(this);
    Label1[1] = new QLabel(QStringLiteral("至"), this);
    txtDate2 = new QLineEdit(this);
    Label1[2] = new QLabel(QStringLiteral("（格式：YYYYMMDD 如：20090101）"), this);
    cmdSearch = new QPushButton(QStringLiteral("&S.搜索"), this);
    grdBlogList = new FlexGrid(this);
    grdBlogList->setRowHeightPixels(ToPixels(kRowTwips));
    grdBlogList->setStyleSheet(QStringLiteral("QTableWidget { background-color: rgb(253, 251, 200); }"));
    cmdNewBlog = new QPushButton(newPost, this);
    cmdClose = new QPushButton(QStringLiteral("&C.关 闭"), this);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(Label1[0]);
    dateRow->addWidget(txtDate1);
    dateRow->addWidget(Label1[1]);
    dateRow->addWidget(txtDate2);
    dateRow->addWidget(Label1[2]);
    dateRow->addWidget(cmdSearch);
    dateRow->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(cmdNewBlog);
    buttonRow->addStretch();
    buttonRow->addWidget(cmdClose);
    auto* column = new QVBoxLayout(this);
    column->addLayout(dateRow);
    column->addWidget(grdBlogList, 1);
    column->addLayout(buttonRow);

    // The notice's parent is the viewport, not the dialog, so its geometry is in the viewport's
    // coordinates and it covers only the rows' area. It stays hidden until the logic sends a
    // non-empty text.
    labListHeld = new QLabel(grdBlogList->viewport());
    labListHeld->setAlignment(Qt::AlignCenter);
    labListHeld->setWordWrap(true);
    labListHeld->hide();
    // Without this filter the notice would keep its old geometry when the grid is resized.
    grdBlogList->viewport()->installEventFilter(this);

    picNetToService = blogwindows::MakeWaitPicture(this, QStringLiteral("正在读取数据，请您稍候..."));
    // The date boxes are not among the widgets given to the wait.
    m_wait = std::make_unique<PleaseWait>(picNetToService,
                                          QList<QWidget*>{cmdSearch, grdBlogList, cmdNewBlog, cmdClose});
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

DateListWindow::~DateListWindow() = default;

// startList calls this before Form_Load, so the logic's load can already use every hook set here.
void DateListWindow::wireDateSearch(DateSearchView& v) {
    v.dateText = MemberHook(this, &DateListWindow::dateText);
    v.setDateText = MemberHook(this, &DateListWindow::setDateText);
    v.focusDate = MemberHook(this, &DateListWindow::focusDate);
    v.showWait = MemberHook(this, &DateListWindow::showWait);
    v.hideWait = MemberHook(this, &DateListWindow::hideWait);
    v.showListHeld = MemberHook(this, &DateListWindow::showListHeld);
}

void DateListWindow::placeBelowMainWindow() { blogwindows::PlaceBelowMainWindow(this); }

// Any box number other than 1 reaches txtDate2; for example, 2 and 0 both read the second box.
QString DateListWindow::dateText(int box) const { return (box == 1 ? txtDate1 : txtDate2)->text(); }

void DateListWindow::setDateText(int box, const QString& t) { (box == 1 ? txtDate1 : txtDate2)->setText(t); }

// Selecting the whole text lets the next keystrokes replace a rejected date.
void DateListWindow::focusDate(int box) {
    QLineEdit* e = box == 1 ? txtDate1 : txtDate2;
    e->setFocus();
    e->selectAll();
}

// The picture is centred again on each wait, because the window may have been resized since the
// last one.
void DateListWindow::showWait() {
    blogwindows::CentreWaitPicture(this, picNetToService);
    m_wait->begin();
}

void DateListWindow::hideWait() { m_wait->end(); }

// An empty text hides the notice. The geometry is still recomputed, so a later text appears in the
// right place.
void DateListWindow::showListHeld(const QString& text) {
    labListHeld->setText(text);
    labListHeld->setVisible(!text.isEmpty());
    placeListHeld();
}

void DateListWindow::placeListHeld() {
    // Below the one empty row, across the rows' room, so no row reads as the member's posts.
    const QRect room = grdBlogList->viewport()->rect();
    // The top inset is two row heights (2 × 375 twips), and each side is inset by 600 twips. The
    // bottom stays flush with the viewport, so the notice keeps this place at any grid size.
    labListHeld->setGeometry(room.adjusted(twips::ToPixels(600), twips::ToPixels(kRowTwips) * 2, -twips::ToPixels(600), 0));
}

bool DateListWindow::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on, so the viewport's own resize handling still runs.
    if (watched == grdBlogList->viewport() && event->type() == QEvent::Resize) placeListHeld();
    return QDialog::eventFilter(watched, event);
}
