/*
 * Holds the login's window-free rules: the input checks, reading the reply tag and its table text,
 * acting on the notice table through handlers the caller gives, and picking advertisement pages
 * and their addresses. Notice tables are read with bounds checks that raise the VbError the caller
 * reports. The ad pickers return both the page to show and the value to store for the next pick.
 */
#include "login/loginflow.h"

#include "foundation/htmltext.h"
#include "foundation/servicecall.h"
#include "foundation/tabletext.h"
#include "platform/paths.h"
#include "platform/serviceconfig.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "state/loginstate.h"

#include <QDir>

#include <cerrno>

namespace {
// Indexing through here turns a short table into VbError SubscriptOutOfRange at the first missing
// entry instead of reading past it.
QString checked(const Table& t, int row, int col) {
    if (row < 0 || col < 0 || row >= t.rows() || col >= t.cols())
        throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("下标越界"));
    return t(row, col);
}

// Surrounding blanks are allowed, so " 3 " gives 3; anything else that is not an integer, the
// empty text included, raises error 13.
int toNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) throw VbError(13, QStringLiteral("类型不匹配"));
    return n;
}

QString advertisingBase() {
    return QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Advertising);
}
}  // namespace

QString LoginEditionRefusal(const QString& typedName) {
    return QStringLiteral("抱歉！“") + typedName + QStringLiteral("”不是 Tavolin Pellion的注册用户，\r\r") +
           QStringLiteral("请您使用TavolinPellion的注册用户名登录和使用本软件。");
}

QString LoginFailureMessage(const VbError& e) {
    return QStringLiteral("错误:") + QString::number(e.number()) + e.description() +
           QStringLiteral("\r\r遇到错误，请您稍后再试...");
}

// Only disk refusals get the extra hint. A full disk or quota names freeing space on the data
// folder's disk; any other refusal names allowing writes to it.
QString LoginWriteFailureMessage(const VbError& e) {
    const QString message = paths::LocalFileWriteMessage(e);
    if (!paths::IsDiskRefusal(e.osError())) return message;
    const QString folder = QDir::toNativeSeparators(paths::DataRoot());
    if (e.osError() == ENOSPC || e.osError() == EDQUOT)
        return message + QStringLiteral("\r\r登录没有完成：磁盘空间不足。请您删除数据文件夹 %1 所在磁盘上不需要的文件，腾出空间后再登录。").arg(folder);
    return message + QStringLiteral("\r\r登录没有完成：数据文件夹 %1 不能写入。请您允许写入该文件夹后再登录。").arg(folder);
}

bool IsSmallScreen(const QSize& screenPixels) {
    // Either side decides: 1024 by 768 gives 15360 wide, so it is small; 1280 by 720 gives 10800
    // high, also small; 1280 by 1024 is not.
    return screenPixels.width() * 15 <= 15360 || screenPixels.height() * 15 <= 11520;
}

LoginInputProblem CheckLoginInput(const QString& name, const QString& password) {
    const QString n = vb::Trim(name);
    // Length is tested before emptiness and on the trimmed name; the password is only tested for
    // being blank.
    if (n.size() > 20) return LoginInputProblem::NameTooLong;
    if (n.isEmpty()) return LoginInputProblem::NameEmpty;
    if (vb::Trim(password).isEmpty()) return LoginInputProblem::PasswordEmpty;
    // The name becomes the member's folder name.
    if (!paths::IsSafeComponent(n.toLower())) return LoginInputProblem::NameUnsafe;
    return LoginInputProblem::None;
}

LoginReplyKind ClassifyLoginReply(const QString& reply) {
    // A reply carrying several tags gets the first kind in this order.
    if (reply.contains(kLoginOk)) return LoginReplyKind::Ok;
    if (reply.contains(kLoginHeld)) return LoginReplyKind::Held;
    if (reply.contains(kLoginFalse)) return LoginReplyKind::WrongPassword;
    if (reply.contains(kLoginDbFalse)) return LoginReplyKind::DatabaseDown;
    if (reply.contains(kLoginDataError)) return LoginReplyKind::BadInput;
    return LoginReplyKind::Unknown;
}

QString LoginReplyText(const QString& reply) {
    QString text = reply;
    text.remove(kLoginOk);
    return UnescapeTableSeparators(text);
}

bool ProcessSysNotices(const Table& notices, const QString& realNameDone, const QString& member,
                       const QString& prefix, const SysNoticeHandlers& handlers) {
    const QString on = QStringLiteral("1");
    // Row 0's page is shown even when row 1 then ends the program.
    if (checked(notices, 0, 1) == on) handlers.showPage(checked(notices, 0, 2));
    if (checked(notices, 1, 1) == on) {
        handlers.message(checked(notices, 1, 2));
        return false;
    }
    if (checked(notices, 2, 1) == on) handlers.message(checked(notices, 2, 2));
    if (checked(notices, 3, 1) == on)
        handlers.showPage(checked(notices, 3, 2) + QStringLiteral("?k1=") + EncodeQueryValue(member) +
                          QStringLiteral("&k2=") + EncodeQueryValue(prefix));
    if (checked(notices, 4, 1) == on && realNameDone != on) handlers.message(checked(notices, 4, 2));
    return true;
}

AdPick PickLoginAd(const QString& stored, const std::function<int()>& draw1to5) {
    QString s = stored;
    // Worked through: "0" with a draw of 3 shows page 3 and stores 4; "5" shows 5 and stores 1;
    // empty shows page 0 and stores 0, so the next login draws.
    if (s == QLatin1String("0")) s = QString::number(draw1to5());
    if (s.isEmpty()) s = QStringLiteral("-1");
    const int n = toNumber(s);
    const QString page = n < 0 ? QStringLiteral("0") : s;
    return {page, QString::number(n + 1 > 5 ? 1 : n + 1)};
}

QString LoginAdUrl(const QString& page, const QDate& today) {
    return advertisingBase() + QStringLiteral("/pwtd/") + WeeklyFolderName(today) + QStringLiteral("/loginad_") + page +
           QStringLiteral(".html?k1=") + EncodeQueryValue(ClientVersion);
}

AdPick PickWaitingAd(const QString& stored, const std::function<int()>& draw1to5) {
    // Unlike the login pick, empty also draws here, and a negative setting is shown as it stands.
    const int n = (stored.isEmpty() || stored == QLatin1String("0")) ? draw1to5() : toNumber(stored);
    return {QString::number(n), QString::number(n + 1 > 5 ? 1 : n + 1)};
}

QString WaitingAdUrl(const QString& page, const QDate& today, const QString& member, const QString& prefix) {
    return advertisingBase() + QStringLiteral("/ad/kr/") + WeeklyFolderName(today) + QStringLiteral("/loginad_") + page +
           QStringLiteral(".html?k1=v1.0&k2=") + EncodeQueryValue(member) + QStringLiteral("&k3=") +
           EncodeQueryValue(prefix);
}
