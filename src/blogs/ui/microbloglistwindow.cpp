/*
 * Builds the micro-blog list on top of the shared date list. It adds the logic's row operations:
 * showing rows, removing one, highlighting one and opening the writer. The constructor sets the
 * grid's format and wires these hooks before startList wires the date search and runs the load, so
 * every hook exists before the logic's Form_Load can call it.
 */
#include "blogs/ui/microbloglistwindow.h"

#include "blogs/ui/blogs_entry.h"
#include "platform/hookcheck.h"

MicroBlogListWindow::MicroBlogListWindow(QWidget* parent, const QDate& today)
    : DateListWindow(parent, QStringLiteral("微博维护"), QStringLiteral("&R.编写新微博")) {
    using namespace microbloglist;
    // The format must be set before startList, because Form_Load fills the grid and fits its
    // columns.
    setFormat();

    wireView();
    startList(this, today, kTimeColumn, kTextColumn);
}

void MicroBlogListWindow::wireView() {
    MicroBlogListView& v = logic.view;
    v.showRows = MemberHook(this, &MicroBlogListWindow::showRows);
    v.removeRow = MemberHook(this, &MicroBlogListWindow::removeRow);
    v.highlightRow = MemberHook(this, &MicroBlogListWindow::highlightRow);
    v.openWriter = MemberHook(this, &MicroBlogListWindow::openWriter);
}

void MicroBlogListWindow::showRows(const QList<QStringList>& rows) {
    using namespace microbloglist;
    // The format and the hidden key column are set again before each new set of rows.
    setFormat();
    grdBlogList->setRows(rows, {kDeleteColumn});
    grdBlogList->fitColumn(kTimeColumn, kTextColumn);
    // A post is longer than any row shows: its text takes the grid's free width, and the row
    // shows it whole as its tool tip.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < grdBlogList->columnCount(); ++c)
            if (QTableWidgetItem* it = grdBlogList->item(r, c)) it->setToolTip(rows[r].value(kTextColumn));
    // The text column is filled last, after fitColumn, so it takes whatever width the fitted
    // columns leave.
    grdBlogList->fillColumn(kTextColumn);
}

void MicroBlogListWindow::removeRow(int row) { grdBlogList->removeItem(row); }

void MicroBlogListWindow::highlightRow(int row, bool highlighted) {
    using namespace microbloglist;
    // The loop starts at the key column, so it covers every cell of the row, including the key
    // column at width 0. Unhighlighting restores kGridColour, the same rgb(253, 251, 200) as the
    // grid's style sheet.
    for (int c = kKeyColumn; c < grdBlogList->cols(); ++c)
        grdBlogList->setCellBackColor(row, c, highlighted ? kHighlightColour : kGridColour);
}

void MicroBlogListWindow::openWriter() { OpenMicroBlogWriter(this); }

void MicroBlogListWindow::setFormat() {
    using namespace microbloglist;
    grdBlogList->setFormatString(kFormatString);
    grdBlogList->setColWidth(kKeyColumn, 0);
}

