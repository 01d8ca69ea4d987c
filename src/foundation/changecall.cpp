/*
 * Sends a service call that changes something, and remembers across unanswered attempts when the
 * first such attempt began. The next send then looks the change up before resending, so it is not
 * made twice. SendChange wraps this with the wait hooks and the member's messages. SeenInList and
 * KnownChanges turn a listing into the ChangeSeen answer that the look-up returns.
 */
#include "foundation/changecall.h"

#include "foundation/servicecall.h"
#include "platform/hookcheck.h"
#include "platform/prompts.h"
#include "platform/soapclient.h"

#include <QHash>

#include <algorithm>

QDateTime ToTheSecond(QDateTime t) {
    // Drops the milliseconds, so 10:15:30.750 becomes 10:15:30.
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

namespace {
QString OneKindOfBreak(QString text) {
    // CRLF is replaced first: replacing lone CRs first would turn "\r\n" into two breaks.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}
}  // namespace

// For example, "a\r\nb" listed matches "a\nb" sent.
bool SameTextAsSent(const QString& listed, const QString& sent) { return OneKindOfBreak(listed) == OneKindOfBreak(sent); }

bool ChangeCall::NoAnswer(const VbError& e) { return SoapClient::NoAnswer(e); }

void ChangeCall::forget() {
    m_since.reset();
    m_error.reset();
    m_unconfirmed = false;
}

ChangeCall::Result ChangeCall::send(const QString& method, const Send& call, const LookUp& look,
                                    const std::source_location& where) {
    Result r = sendAndLook(method, call, look, where);
    // Records whether the latest send ended undecided.
    m_unconfirmed = r.unknown();
    return r;
}

ChangeCall::Result ChangeCall::sendAndLook(const QString& method, const Send& call, const LookUp& look,
                                           const std::source_location& where) {
    Result r;
    // An earlier attempt got no answer, so look before sending.
    if (m_since) {
        switch (look(*m_since)) {
        case ChangeSeen::Found:
            forget();
            r.kind = Result::Kind::Found;
            return r;
        case ChangeSeen::Unknown:
            // Sending blind could do it twice.
            r.error = m_error;
            r.kind = Result::Kind::Unknown;
            return r;
        case ChangeSeen::Absent:
            break;
        }
    }
    // Taken before the call, so that the look-up window covers this attempt.
    const QDateTime start = ToTheSecond(QDateTime::currentDateTime());
    try {
        {
            // The inner block ends the lifetimes of lookedUp and pass as soon as the call returns
            // or throws.
            const changedoor::LookedUpSend lookedUp(method, where);
            const ChangeSend pass(method);
            r.reply = call(pass);
        }
        r.kind = NoteHeld(r.reply) ? Result::Kind::Held : Result::Kind::Answered;
        forget();
        return r;
    } catch (const VbError& e) {
        r.error = e;
        // Any other error returns at once, with the pending state left as it was.
        if (!NoAnswer(e)) return r;
        // Kept from the first unanswered attempt: with a first try at 10:00:00 and a retry at
        // 10:05:00, the look-up still starts at 10:00:00.
        if (!m_since) m_since = start;
        m_error = e;
    }
    switch (look(*m_since)) {
    case ChangeSeen::Found:
        forget();
        r.kind = Result::Kind::Found;
        // Found despite the lost answer, so the error is cleared; for Absent the error stays in
        // the result.
        r.error.reset();
        break;
    case ChangeSeen::Unknown: r.kind = Result::Kind::Unknown; break;
    case ChangeSeen::Absent: break;
    }
    return r;
}

bool ChangeCall::Result::told() const { return kind == Kind::Failed && error && ProofTold(*error); }

QString ChangeUnconfirmedMessage(const QString& method) {
    // Each change as the member knows it, by the method that makes it.
    static const QHash<QString, QString> kNames = {
        {QStringLiteral("UploadFile01"), QStringLiteral("上传图片")},
        {QStringLiteral("UploadFile02"), QStringLiteral("替换文件")},
        {QStringLiteral("UploadBlog"), QStringLiteral("发表博客")},
        {QStringLiteral("EditBlog"), QStringLiteral("修改博客")},
        {QStringLiteral("UploadTBlog"), QStringLiteral("发表微博")},
        {QStringLiteral("DelFile"), QStringLiteral("删除文件")},
        {QStringLiteral("DelDir"), QStringLiteral("删除相册")},
        {QStringLiteral("BuildAlbumDir"), QStringLiteral("创建相册")},
        {QStringLiteral("DelBlog"), QStringLiteral("删除博客")},
        {QStringLiteral("DelTBlog"), QStringLiteral("删除微博")},
        {QStringLiteral("EditPicMemo"), QStringLiteral("修改文件信息")},
        {QStringLiteral("EditPsw"), QStringLiteral("修改密码")},
        {QStringLiteral("Register"), QStringLiteral("注册")},
        {QStringLiteral("RegDomainNameV2"), QStringLiteral("注册域名")},
        {QStringLiteral("WebsiteEncryption"), QStringLiteral("网站首页加密")},
        {QStringLiteral("WebsiteNotEncryption"), QStringLiteral("取消加密")},
        {QStringLiteral("SetHomeAlbum"), QStringLiteral("首页相册框的更改")},
        {QStringLiteral("UploadWebsite2"), QStringLiteral("更新网站")},
    };
    // A method missing from the table is shown by its own name.
    return QStringLiteral("服务器没有及时回答，也暂时无法查询，“") + kNames.value(method, method) +
           QStringLiteral("”是否已经完成尚不能确定。请您稍后再查看，或再试一次。");
}

void TellChangeUnconfirmed(const QString& method) {
    MsgBox(ChangeUnconfirmedMessage(method), vbInformation, QStringLiteral("提示"));
}

void TellChangesHeld() { MsgBox(ChangesHeldMessage(), vbInformation, QStringLiteral("提示")); }

std::optional<QString> SendChange(ChangeCall& change, const QString& method, const ChangeCall::Send& call,
                                  const ChangeCall::LookUp& look, const std::function<QString()>& found,
                                  const std::function<void()>& showWait, const std::function<void()>& hideWait,
                                  const std::source_location& where) {
    CALL_REQUIRED_HOOK(showWait);
    const ChangeCall::Result r = change.send(method, call, look, where);
    CALL_REQUIRED_HOOK(hideWait);
    // The order decides the message: undecided, then failed, then held; otherwise the reply, or
    // found() when the change was seen in the listing rather than answered.
    if (r.unknown()) {
        TellChangeUnconfirmed(method);
        return std::nullopt;
    }
    if (r.failed()) {
        ReportServiceError(*r.error);
        return std::nullopt;
    }
    if (r.held()) {
        TellChangesHeld();
        return std::nullopt;
    }
    return r.found() ? found() : r.reply;
}

ChangeSeen SeenInList(const std::optional<Table>& list, ChangeLeaves leaves,
                      const std::function<bool(const Table& list, int row)>& matches) {
    // No listing means the change cannot be judged either way.
    if (!list) return ChangeSeen::Unknown;
    bool listed = false;
    // A null table is treated as having no rows, and the scan stops at the first match.
    for (int r = 0; r < list->rows() && !list->isNull() && !listed; ++r) listed = matches(*list, r);
    // A change that leaves a row is found when it is listed; any other kind is found when it is
    // absent, since then no match gives false == false.
    return listed == (leaves == ChangeLeaves::Row) ? ChangeSeen::Found : ChangeSeen::Absent;
}

void KnownChanges::add(const QStringList& look, const QDateTime& at) { m_known.append({look, at}); }

QDateTime KnownChanges::countFrom(const QStringList& look, const QDateTime& since) const {
    QDateTime from = since;
    for (const Known& k : m_known)
        if (k.look == look && k.at < from) from = k.at;
    return from;
}

ChangeSeen KnownChanges::seen(int listed, const QStringList& look) const {
    const auto known = std::count_if(m_known.begin(), m_known.end(), [&](const Known& k) { return k.look == look; });
    // For example, 3 listed with 2 known gives Found, and 2 listed gives Absent.
    return listed > known ? ChangeSeen::Found : ChangeSeen::Absent;
}
