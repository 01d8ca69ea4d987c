#include "login/passwordchange.h"

#include "foundation/md5.h"
#include "foundation/servicecall.h"
#include "login/accountlookup.h"
#include "login/loginlist.h"
#include "platform/hookcheck.h"
#include "platform/prompts.h"
#include "platform/vberror.h"
#include "state/loginstate.h"
#include "state/passwordchangestate.h"

namespace {
const QString kPasswordTitle = QStringLiteral("提示");

void refuseChange(PasswordChangeView& view, const QString& message, PasswordChangeBox box) {
    MsgBox(message, vbExclamation, kPasswordTitle);
    CALL_REQUIRED_HOOK(view.returnToBox, box);
}

// After a change got no answer: Found when the service lets the member in with the new password.
// Otherwise the session takes the password the service holds, an earlier lost change's where that
// one was kept, so that this change is sent from it.
ChangeSeen PasswordHeld(const QString& newDigest, const QStringList& earlier) {
    const ChangeSeen seen = LookAtAccount(CurrentUserName, newDigest).seen;
    if (seen != ChangeSeen::Absent) return seen;
    for (qsizetype i = earlier.size() - 1; i >= 0; --i) {
        const QString& digest = earlier[i];
        if (digest == newDigest || digest == LoginField(5)) continue;
        const ChangeSeen held = LookAtAccount(CurrentUserName, digest).seen;
        if (held == ChangeSeen::Unknown) return held;
        if (held == ChangeSeen::Found) {
            SetLoginField(5, digest);
            break;
        }
    }
    return ChangeSeen::Absent;
}
}  // namespace

void RunPasswordChange(const PasswordChangeInput& input, PasswordChangeView& view) {
    try {
        // Passwords are taken exactly as typed, blanks included.
        if (LoginField(5) != Md5Hex(input.oldPassword))
            return refuseChange(view, QStringLiteral("旧密码错误!请您重新输入。"), PasswordChangeBox::Old);
        if (input.newPassword1.length() < 6)
            return refuseChange(view, QStringLiteral("新密码不能少于6位，请您重新输入。"), PasswordChangeBox::New);
        if (input.newPassword1.length() > 16)
            return refuseChange(view, QStringLiteral("新密码不能大于16位，请您重新输入。"), PasswordChangeBox::New);
        if (input.newPassword2 != input.newPassword1)
            return refuseChange(view, QStringLiteral("两次输入的新密码不一致，请您重新输入。"), PasswordChangeBox::New);

        const QString newPassword = input.newPassword2;
        const QString newDigest = Md5Hex(newPassword);
        UnansweredPasswordChange& pending = PasswordChangeInFlight;
        if (pending.member != CurrentUserName) pending = {CurrentUserName, ChangeCall(), {}};
        const std::optional<QString> reply = SendChange(
            pending.call, QStringLiteral("EditPsw"),
            [&] {
                return ServiceCall(QStringLiteral("webser001"), QStringLiteral("EditPsw"),
                                   {CurrentUserName, LoginField(5), newDigest, LoginField(6)});
            },
            [&](const QDateTime&) { return PasswordHeld(newDigest, pending.digests); }, [] { return kOK_0001; },
            view.showWait, view.hideWait);
        if (!pending.call.unanswered())
            pending.digests.clear();
        else if (!pending.digests.contains(newDigest))
            pending.digests.append(newDigest);
        if (!reply) return;
        if (*reply == kOK_0001) {
            SetLoginField(5, newDigest);
            // The remembered login of this machine keeps working with the new password.
            UpdateRememberedLoginToken(CurrentUserName, newPassword);
            MsgBox(QStringLiteral("密码修改成功！"), vbInformation, kPasswordTitle);
            CALL_REQUIRED_HOOK(view.close);
        } else {
            MsgBox(QStringLiteral("遇到意外错误！密码修改失败，请您销后再试。"), vbInformation, kPasswordTitle);
        }
    } catch (const VbError& e) {
        ReportServiceError(e);
    }
}
