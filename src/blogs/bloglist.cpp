/*
 * Reads the member's blog list from the blog web service over a typed date range, turns its table
 * text into grid rows, and runs edit and delete from clicks on the grid. Every call goes through
 * Call, which puts the user name and two login fields before the call's own arguments.
 * CallBlogService wraps a read in the please-wait picture and the error trap. Deletions go through
 * SendChange, which checks the list after a lost answer. The controller's m_rows mirrors the grid
 * and is never empty: a row of empty cells stands for no posts, and clicks on it are ignored
 * because its time cell is empty.
 */
#include "blogs/bloglist.h"

#include "blogs/blogwriter.h"
#include "foundation/htmltext.h"
#include "foundation/servicecall.h"
#include "foundation/shareddata.h"
#include "foundation/tabletext.h"
#include "platform/hookcheck.h"
#include "platform/prompts.h"
#include "platform/vbdate.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "state/loginstate.h"
#include "state/sitestate.h"

namespace bloglist {

namespace {

const QString kEndpoint = QStringLiteral("webser002");
const QString kUnexpected = QStringLiteral("意外错误，请您重新登录本软件再试。");

// A reply equal to ErrorCode(n) for n from 1 to last gives a message with n padded to four digits,
// such as "错误 0002" for ErrorCode(2). Any other reply gives kUnexpected.
QString NumberedMessage(const QString& reply, int last, const QString& what) {
    for (int n = 1; n <= last; ++n)
        if (reply == ErrorCode(n))
            return QStringLiteral("错误 %1，%2，请您重新登录本软件再试。").arg(n, 4, 10, QLatin1Char('0')).arg(what);
    return kUnexpected;
}

// The list a listing method reads, as the member is told it.
QString ListName(const QString& method) {
    // Only GetTBlogList is named the micro-blog list; every other method is the blog list.
    return method == QLatin1String("GetTBlogList") ? QStringLiteral("微博列表") : QStringLiteral("博客列表");
}

}  // namespace

std::optional<QString> RangeText(const QString& typed, const QString& timeOfDay) {
    // Only the length is checked here; "20090101" becomes "2009-01-01 " plus the time of day, and
    // that text must then parse as a date and time.
    if (typed.size() != 8) return std::nullopt;
    const QString text = typed.left(4) + QLatin1Char('-') + typed.mid(4, 2) + QLatin1Char('-') + typed.mid(6, 2) +
                         QLatin1Char(' ') + timeOfDay;
    if (!vb::DateTimeFromText(text)) return std::nullopt;
    return text;
}

QStringList DefaultRange(const QDate& today) {
    const QString format = QStringLiteral("yyyyMMdd");
    return {today.addDays(-30).toString(format), today.toString(format)};
}

std::optional<QString> TimeKey(const QString& timeText) {
    const std::optional<QDateTime> t = vb::DateTimeFromText(timeText);
    if (!t) return std::nullopt;
    // Normalising the text makes keys from the grid and from a fresh list compare equal in the
    // deletion match.
    return t->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QStringList EmptyRow() { return QStringList(kColumns, QString()); }

QList<QStringList> RowsOfTable(const QString& tableText) {
    const Table table = ParseTableText(QStringLiteral("BlogList"), tableText);
    QList<QStringList> rows;
    // A first cell of "null" marks an empty list. Each post becomes an empty cell, its time (field
    // 2), title (field 0) and category (field 1), then the two command texts, so the cells line up
    // with the column constants.
    if (table.value(0, 0) != QLatin1String("null")) {
        for (int r = 0; r < table.rows(); ++r)
            rows.append({QString(), table.value(r, 2), table.value(r, 0), table.value(r, 1), kEditText, kDeleteText});
    }
    // The empty-cell row takes the place of an empty list, keeping m_rows non-empty.
    if (rows.isEmpty()) rows.append(EmptyRow());
    return rows;
}

// The list messages know codes 1 to 3; the fetch messages know codes 1 to 4.
QString ListErrorMessage(const QString& reply) { return NumberedMessage(reply, 3, QStringLiteral("读取博客列表失败")); }
QString FetchErrorMessage(const QString& reply) { return NumberedMessage(reply, 4, QStringLiteral("读取博客失败")); }

void ProposeRange(const DateSearchView& view, const QDate& today) {
    const QStringList range = DefaultRange(today);
    CALL_REQUIRED_HOOK(view.setDateText, 1, range[0]);
    CALL_REQUIRED_HOOK(view.setDateText, 2, range[1]);
}

std::optional<QString> SearchRange(const DateSearchView& view, const QString& method, bool* held) {
    REQUIRE_HOOK(view.dateText);
    if (!view.dateText) return std::nullopt;
    const QString typed1 = vb::Trim(view.dateText(1));
    const QString typed2 = vb::Trim(view.dateText(2));
    // The trimmed texts go back into the boxes, so the member sees what was checked.
    CALL_REQUIRED_HOOK(view.setDateText, 1, typed1);
    CALL_REQUIRED_HOOK(view.setDateText, 2, typed2);
    // The start takes 00:00:00 and the end 23:59:59, so both end days count whole.
    const std::optional<QString> start = RangeText(typed1, QStringLiteral("00:00:00"));
    if (!start) {
        MsgBox(QStringLiteral("错误！开始日期格式错误，请您按“YYYYMMDD”的格式输入(如:20090101)。"), vbInformation);
        CALL_REQUIRED_HOOK(view.focusDate, 1);
        return std::nullopt;
    }
    const std::optional<QString> end = RangeText(typed2, QStringLiteral("23:59:59"));
    if (!end) {
        MsgBox(QStringLiteral("错误！截止日期格式错误，请您按“YYYYMMDD”的格式输入(如:20090101)。"), vbInformation);
        CALL_REQUIRED_HOOK(view.focusDate, 2);
        return std::nullopt;
    }
    const std::optional<QString> reply = CallBlogService(view, method, {*start, *end});
    if (!reply) return std::nullopt;
    if (!ReplyStartsWith(*reply, kOK_0001)) {
        if (ToldReadHeld(*reply, ListName(method))) {
            CALL_REQUIRED_HOOK(view.showListHeld, HeldReadMessage(ListName(method)));
            // held is only ever set to true here, so callers start it as false.
            if (held) *held = true;
        } else {
            MsgBox(ListErrorMessage(*reply), vbInformation);
        }
        return std::nullopt;
    }
    // A successful read clears any held wording left over the grid.
    CALL_REQUIRED_HOOK(view.showListHeld, QString());
    return ReplyPayload(*reply, kOK_0001);
}

namespace {
// A read by its method's name, or a change by its send's pass (ChangeSend).
template <class Method>
QString Call(const Method& method, const QStringList& args) {
    // The credentials come first and args follow in order; the search's range becomes the fourth
    // and fifth arguments.
    QList<SoapArgument> all{CurrentUserName, LoginField(5), LoginField(6)};
    for (const QString& a : args) all.append(a);
    return ServiceCall(kEndpoint, method, all);
}
}  // namespace

std::optional<QString> CallBlogService(const DateSearchView& view, const QString& method, const QStringList& args) {
    CALL_REQUIRED_HOOK(view.showWait);
    QString reply;
    try {
        reply = Call(method, args);
    } catch (const VbError& e) {
        // hideWait runs on both paths, so the picture never outlives the call.
        CALL_REQUIRED_HOOK(view.hideWait);
        ReportServiceError(e);
        return std::nullopt;
    }
    CALL_REQUIRED_HOOK(view.hideWait);
    return reply;
}

std::optional<QString> DeletePostOnBlogService(const DateSearchView& view, ChangeCall& deletion, const QString& method,
                                               const QStringList& args, const QString& key, const QString& listMethod,
                                               const QString& table,
                                               const std::function<bool(const Table& list, int row)>& matches) {
    // After a lost answer the list from the key's time is read again; a key that cannot be read
    // leaves the outcome Unknown.
    const auto look = [&](const QDateTime&) {
        const std::optional<QDateTime> time = vb::DateTimeFromText(key);
        if (!time) return ChangeSeen::Unknown;
        return SeenInList(blogwriter::PostsSince(listMethod, table, *time), ChangeLeaves::NoRow, matches);
    };
    // The reply lambda yields kOK_0001, the same text deletePost accepts as success.
    return SendChange(deletion, method, [&](const ChangeSend& sent) { return Call(sent, args); }, look,
                      [] { return kOK_0001; }, view.showWait, view.hideWait);
}

// A time that cannot be read is reported through the same trap as service errors, as error 13.
void ReportUnreadableTime() { ReportServiceError(VbError(13, QStringLiteral("类型不匹配"))); }

}  // namespace bloglist

void BlogListController::show() { CALL_REQUIRED_HOOK(view.showRows, m_rows); }

void BlogListController::Form_Load(const QDate& today) {
    using namespace bloglist;
    ProposeRange(view, today);
    cmdSearch_Click();
}

void BlogListController::cmdSearch_Click() {
    using namespace bloglist;
    bool held = false;
    if (const std::optional<QString> table = SearchRange(view, QStringLiteral("GetBlogList"), &held)) {
        m_rows = RowsOfTable(*table);
        show();
    } else if (held) {
        m_rows = {EmptyRow()};
        show();
    }
}

bool BlogListController::isHotCell(int row, int column) const {
    using namespace bloglist;
    // Grid row 0 is the header, so grid row r is m_rows[r − 1].
    return row >= 1 && row <= m_rows.size() && (column == kEditColumn || column == kDeleteColumn);
}

void BlogListController::grdBlogList_Click(int row, int column) {
    using namespace bloglist;
    // The empty-cell row has no time, so its command cells do nothing.
    if (!isHotCell(row, column) || m_rows[row - 1][kTimeColumn].isEmpty()) return;
    if (column == kEditColumn)
        editPost(row);
    else
        deletePost(row);
}

void BlogListController::editPost(int row) {
    using namespace bloglist;
    // A copy of the row, so the values used below are not affected by any change to m_rows while
    // the writer is open.
    const QStringList cells = m_rows[row - 1];
    const std::optional<QString> key = TimeKey(cells[kTimeColumn]);
    if (!key) {
        ReportUnreadableTime();
        return;
    }
    const std::optional<QString> reply = CallBlogService(view, QStringLiteral("GetBlog"), {*key, cells[kTitleColumn]});
    if (!reply) return;
    if (!ReplyStartsWith(*reply, kOK_0001)) {
        if (!ToldReadHeld(*reply, QStringLiteral("博客“") + cells[kTitleColumn] + QStringLiteral("”")))
            MsgBox(FetchErrorMessage(*reply), vbInformation);
        return;
    }
    // The page first: a post that cannot be written opens no writer with a stale page, and the
    // failure is the disk's, never the service's.
    if (!blogwriter::WritePageOrSay(blogwriter::kEditedPage, UnescapeSqlWords(ReplyPayload(*reply, kOK_0001)),
                                    blogwriter::kNotEditedConsequence))
        return;
    // The writer reads the chosen post from these shared labels; a set labBlogType opens it in
    // edit mode.
    SharedData::labBlogRow = QString::number(row);
    SharedData::labBlogDate = *key;
    SharedData::labBlogTitle = cells[kTitleColumn];
    SharedData::labBlogType = cells[kCategoryColumn];
    CALL_REQUIRED_HOOK(view.openWriter);
    // Whatever the writer did, no edit is under way any more.
    SharedData::labBlogType.clear();
}

void BlogListController::deletePost(int row) {
    using namespace bloglist;
    const QStringList cells = m_rows[row - 1];
    const QString title = cells[kTitleColumn];
    const QString question = QStringLiteral("您真的确认要删除“") + title + QStringLiteral("”吗？\r\r注：一旦删除将无法恢复。");
    // The member confirms before the time key is even checked.
    if (MsgBox(question, vbOKCancel | vbQuestion, QStringLiteral("提示")) != vbOK) return;
    const std::optional<QString> key = TimeKey(cells[kTimeColumn]);
    if (!key) {
        ReportUnreadableTime();
        return;
    }
    const std::optional<QString> reply = DeletePostOnBlogService(
        view, m_deletion, QStringLiteral("DelBlog"), {*key, title}, *key, QStringLiteral("GetBlogList"),
        QStringLiteral("BlogList"), [&](const Table& posts, int r) {
            // A list row matches when its normalised time equals the key and its title is the
            // same.
            return TimeKey(posts.value(r, 2)) == key && posts.value(r, 0) == title;
        });
    if (!reply) return;
    // Success here needs the exact reply, not just its first characters as in the search.
    if (*reply != kOK_0001) {
        MsgBox(ListErrorMessage(*reply), vbInformation);
        return;
    }
    DialogState = 99;
    MsgBox(QStringLiteral("博客“") + title + QStringLiteral("”删除成功！"), vbInformation, QStringLiteral("提示"));
    // The row is removed locally without a new search; removing the last row brings back the
    // empty-cell row.
    m_rows.removeAt(row - 1);
    if (m_rows.isEmpty()) m_rows.append(EmptyRow());
    show();
}

void BlogListController::cmdNewBlog_Click() {
    // Without a category label the writer opens for a new post.
    SharedData::labBlogType.clear();
    CALL_REQUIRED_HOOK(view.openWriter);
}

void BlogListController::updateRow(int row, const QString& title, const QString& category) {
    using namespace bloglist;
    // A row outside the grid's data rows is ignored.
    if (row < 1 || row > m_rows.size()) return;
    m_rows[row - 1][kTitleColumn] = title;
    m_rows[row - 1][kCategoryColumn] = category;
    show();
}
