/*
 * Turns the micro-blog list reply into grid rows and drives the list window's search and deletion
 * through the view hooks. The controller keeps m_rows in step with the grid: entry i of m_rows is
 * grid row i + 1, so each click arrives as a grid row and is read as row - 1. A search replaces
 * m_rows whole, and a deletion removes one entry or falls back to the single empty row when the
 * last post goes, so m_rows is never empty.
 */
#include "blogs/microbloglist.h"

#include "foundation/servicecall.h"
#include "foundation/tabletext.h"
#include "platform/hookcheck.h"
#include "platform/prompts.h"
#include "state/sitestate.h"

namespace microbloglist {

// Seven empty cells stand for "no posts". Its key cell is empty, so a click on its delete column
// stops before any request.
QStringList EmptyRow() { return QStringList(kColumns, QString()); }

QList<QStringList> RowsOfTable(const QString& tableText) {
    const Table table = ParseTableText(QStringLiteral("TBlogList"), tableText);
    QList<QStringList> rows;
    // A first cell reading "null" means the reply holds no posts; no row is built and the empty
    // row is used instead.
    if (table.value(0, 0) != QLatin1String("null")) {
        // Reply columns 0 to 4 become grid columns 1 to 5: key, time, text, "有" for any picture
        // value but "0", and comments. Column 0 stays empty and column 6 carries [删除].
        for (int r = 0; r < table.rows(); ++r)
            rows.append({QString(), table.value(r, 0), table.value(r, 1), table.value(r, 2),
                         table.value(r, 3) == QLatin1String("0") ? QString() : kHasPicture, table.value(r, 4),
                         kDeleteText});
    }
    // Also covers a table with no rows, so the grid always has one data row under its header.
    if (rows.isEmpty()) rows.append(EmptyRow());
    return rows;
}

}  // namespace microbloglist

void MicroBlogListController::Form_Load(const QDate& today) {
    bloglist::ProposeRange(view, today);
    cmdSearch_Click();
}

void MicroBlogListController::cmdSearch_Click() {
    using namespace microbloglist;
    bool held = false;
    // On success the table text replaces every row. With no text, held decides: when set, the grid
    // falls back to the empty row; otherwise rows and grid stay as they were.
    if (const std::optional<QString> table = bloglist::SearchRange(view, QStringLiteral("GetTBlogList"), &held)) {
        m_rows = RowsOfTable(*table);
        CALL_REQUIRED_HOOK(view.showRows, m_rows);
    } else if (held) {
        m_rows = {EmptyRow()};
        CALL_REQUIRED_HOOK(view.showRows, m_rows);
    }
}

bool MicroBlogListController::isHotCell(int row, int column) const {
    using namespace microbloglist;
    // Row 0 is the header. Example: with 3 posts, row 3 column 6 is hot, while row 4 and row 0 are
    // not.
    return row >= 1 && row <= m_rows.size() && column == kDeleteColumn;
}

void MicroBlogListController::grdBlogList_Click(int row, int column) {
    using namespace microbloglist;
    if (!isHotCell(row, column)) return;
    // The key goes to the service as listed; it only has to read as a date and time.
    const QString key = m_rows[row - 1][kKeyColumn];
    // Only the placeholder row has an empty key, so it never reaches the service.
    if (key.isEmpty()) return;
    // A key that does not read as a date and time is reported, and nothing is sent.
    if (!bloglist::TimeKey(key)) {
        bloglist::ReportUnreadableTime();
        return;
    }
    // The row is highlighted before the question so the member sees which post is meant; Cancel
    // restores its colour.
    CALL_REQUIRED_HOOK(view.highlightRow, row, true);
    if (MsgBox(QStringLiteral("您真的确认要删除此条微博吗？\r\r注：一旦删除将无法恢复。"), vbOKCancel | vbQuestion,
               QStringLiteral("提示")) != vbOK) {
        CALL_REQUIRED_HOOK(view.highlightRow, row, false);
        return;
    }
    // A failed deletion leaves the row highlighted.
    const std::optional<QString> reply = bloglist::DeletePostOnBlogService(
        view, m_deletion, QStringLiteral("DelTBlog"), {key}, key, QStringLiteral("GetTBlogList"),
        QStringLiteral("TBlogList"), [&](const Table& posts, int r) { return posts.value(r, 0) == key; });
    if (!reply) return;
    if (*reply != kOK_0001) {
        MsgBox(bloglist::ListErrorMessage(*reply), vbInformation);
        return;
    }
    // Set only after the service answered kOK_0001.
    DialogState = 99;
    MsgBox(QStringLiteral("微博删除成功！"), vbInformation, QStringLiteral("提示"));
    // Fewer than two rows means the deleted post was the only one.
    if (m_rows.size() < 2) {
        // The last post: the header and one empty row, the key column hidden again.
        m_rows = {EmptyRow()};
        CALL_REQUIRED_HOOK(view.showRows, m_rows);
    } else {
        // Removing from m_rows and from the grid together keeps the row - 1 mapping true for the
        // next click.
        m_rows.removeAt(row - 1);
        CALL_REQUIRED_HOOK(view.removeRow, row);
    }
}

void MicroBlogListController::cmdNewBlog_Click() { CALL_REQUIRED_HOOK(view.openWriter); }
