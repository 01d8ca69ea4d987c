/*
 * Builds the two texts about the member's paid web space: the fee line for the main window, and
 * the expiry notice with its title and kind. BuildFeeLine turns the quota from KB into MB text,
 * looks it up in the SpacePric table that MemberFeeLine reads, and words either a paid line with
 * the end date or a free line with its login period. CheckSpaceExpiry measures the end date from
 * the server's date and sorts it into no space, soon to expire, just expired, or no notice.
 */
#include "mainwindow/spacenotices.h"

#include "foundation/folders.h"
#include "foundation/tabletext.h"
#include "platform/vbdate.h"
#include "platform/vbtext.h"
#include "state/loginstate.h"

#include <optional>

namespace {

// Line breaks inside the notice texts.
const QChar CR = QLatin1Char('\r');

// "yyyy年mm月dd日" with zero-padded month and day.
QString PaddedChineseDate(const QDate& d) {
    return QStringLiteral("%1年%2月%3日")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// "yyyy年m月d日" without leading zeros.
QString ShortChineseDate(const QDate& d) {
    return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
}

// The shortest decimal text of the number ("100", "97.65625").
QString ShortestDecimal(double x) { return QString::number(x, 'g', 15); }

}  // namespace

FeeLine BuildFeeLine(const Table& spacePrices, const QString& quotaKb, const QString& endDate,
                     const QString& serverDate) {
    FeeLine out;
    // Without the fee table there is nothing true to say about the member's fee or date.
    if (spacePrices.isEmpty() || spacePrices.isNull()) return out;

    // Matching is by text, so quota "102400" KB becomes "100" and only a table row whose column 0
    // reads exactly "100" applies.
    const QString quota = ShortestDecimal(vb::Val(quotaKb) / 1024.0);
    QString fee = QStringLiteral("0");
    // Kept when no row of the table has fee "0".
    QString freeDays = QStringLiteral("60");
    for (int r = 0; r < spacePrices.rows(); ++r) {
        if (spacePrices.value(r, 0) == quota) {
            fee = spacePrices.value(r, 1);
            break;
        }
    }

    if (fee != QLatin1String("0")) {
        out.showXF = true;
        const QString head = QStringLiteral("年服务费：") + fee + QStringLiteral("元(含") + quota +
                             QStringLiteral("M空间)  服务到期日期：");
        const QString site = QStringLiteral("网站(软件)");
        // An end date of "0" gives the expired wording at once, without reading any date.
        if (endDate == QLatin1String("0")) {
            out.text = site + head + QStringLiteral("服务已过期");
            return out;
        }
        const std::optional<QDate> end = vb::DateFromText(endDate);
        const std::optional<QDate> today = vb::DateFromText(serverDate);
        if (!end || !today) {
            // The first tick ends the program over such a date; until then the text stands as sent.
            out.text = site + head + endDate;
        } else if (end->addDays(1) > *today) {
            // An end date equal to the server date still counts as current, since one day is added
            // before comparing; only from the next day is it past.
            out.text = site + head + PaddedChineseDate(*end);
        } else {
            // The expired line drops the site prefix.
            out.text = head + PaddedChineseDate(*end) + QStringLiteral("(已过期)");
        }
        return out;
    }

    for (int r = 0; r < spacePrices.rows(); ++r) {
        // The free row's column 0 gives the free days, so a row "30, 0" asks the member to log in
        // at least once within 30 days.
        if (spacePrices.value(r, 1) == QLatin1String("0")) {
            freeDays = spacePrices.value(r, 0);
            break;
        }
    }
    out.showMF = true;
    out.text = QStringLiteral("服务费：免费(含") + quota + QStringLiteral("M空间,您必须至少") + freeDays +
               QStringLiteral("天内登录本软件一次)");
    return out;
}

FeeLine MemberFeeLine() {
    const Table prices = ReadTableFile(MemberPath({QStringLiteral("u1.dat")}), QStringLiteral("SpacePric"));
    return BuildFeeLine(prices, LoginField(17), LoginField(20), LoginField(3));
}

ExpiryNotice CheckSpaceExpiry(const QString& member, const QString& endDate, const QString& serverDate,
                              const QString& mainHost) {
    ExpiryNotice out;
    const QString greeting = QStringLiteral("尊敬的用户 ") + member + QStringLiteral("，您好！");
    const QString renewal = QStringLiteral("    您可以点击软件主界面上的“购买网络空间”按钮进行续费或者登录“") + mainHost +
                            QStringLiteral("”进行续费。");
    auto noSpace = [&] {
        out.kind = ExpiryNoticeKind::NoSpace;
        out.title = QStringLiteral("网络空间 提示");
        out.text = greeting +
                   QStringLiteral("您不是Orbel网络空间的用户。请您尽快购买Orbel网络空间，以便您更好地使用Tavolin软件。") + CR +
                   CR + CR +
                   QStringLiteral("注：购买Orbel网络空间后，您可注册Orbel域名、创自己的网站、上传照片、编写博客及微博等，"
                                  "让您的朋友和家人更好地分享您的信息。") +
                   CR + CR + QStringLiteral("    您可以点击软件主界面上的“购买网络空间”按钮或者登录“") + mainHost +
                   QStringLiteral("”可购买Orbel网络空间。");
    };

    // An end date of "0" is treated like having no space at all.
    if (endDate == QLatin1String("0")) {
        noSpace();
        return out;
    }
    const std::optional<QDate> end = vb::DateFromText(endDate);
    const std::optional<QDate> today = vb::DateFromText(serverDate);
    if (!end || !today) {
        out.kind = ExpiryNoticeKind::UnreadableDate;
        out.title = QStringLiteral("提示");
        out.text = QStringLiteral("遇到意外错误，请您稍后再试...");
        return out;
    }
    // Positive when the end lies ahead: an end three days before the server date gives -3 and a
    // HasExpired notice.
    const qint64 d = today->daysTo(*end);
    const QString date = ShortChineseDate(*end);
    // Before the end and after it the notice differs only in its tense, its urgency and how soon
    // the domain may go.
    auto expiryNotice = [&](ExpiryNoticeKind kind) {
        const bool expired = kind == ExpiryNoticeKind::HasExpired;
        out.kind = kind;
        out.title = QStringLiteral("网络空间 提示");
        out.text = greeting + QStringLiteral("您的Orbel网络空间") + (expired ? QStringLiteral("已于") : QStringLiteral("将于")) +
                   date + QStringLiteral("到期，为了避免您的损失，请") +
                   (expired ? QStringLiteral("尽快") : QStringLiteral("及时")) + QStringLiteral("给您") + CR + CR +
                   QStringLiteral("的Orbel网络空间续费。") + CR + CR + CR +
                   QStringLiteral("注：网络空间过期后，您的网络空间上的所有信息将会被删除，所注册的域名将") +
                   (expired ? QStringLiteral("随时会") : QStringLiteral("会")) + QStringLiteral("释放给其他用户注册。") + CR +
                   CR + renewal;
    };
    if (d >= 0 && d <= 10) {
        expiryNotice(ExpiryNoticeKind::WillExpire);
    } else if (d >= -20 && d <= -1) {
        expiryNotice(ExpiryNoticeKind::HasExpired);
    } else if (d < -20) {
        // More than 20 days past the end, the member is told, as with end date "0", that they have
        // no space.
        noSpace();
    }
    // An end more than 10 days ahead matches no branch, so out comes back with no kind, title or
    // text set here.
    return out;
}
