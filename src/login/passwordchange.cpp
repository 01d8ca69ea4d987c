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

#include <algorithm>

namespace {
const QString kPasswordTitle = QStringLiteral("提示");

QStringList NewestFirst(QStringList passwords) {
    std::reverse(passwords.begin(), passwords.end());
    return passwords;
}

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
// The password's proof the service takes, settled before a call that sends the session's proof
// while a password change of the session got no answer: the newest password sent, then the
// earlier ones, then the session's own. The one let in goes out in the call and stays the
// session's; when the service lets in none, the call does not go out, so no unrelated numbered
// refusal follows, and the member is told once in the run to log in again: the calls after it are
// kept back with nothing more told, each still trying the passwords first. A service that cannot
// be asked leaves the call as it was.
void SettlePasswordProof(const QString& method, QList<SoapArgument>& args) {
    static bool settling = false;
    UnansweredPasswordChange& pending = PasswordChangeInFlight;
    if (settling || CurrentUserName.isEmpty() || pending.member != CurrentUserName || !pending.call.unanswered()) return;
    // The change's own retry looks for itself, and the looks are logins.
    if (method == QLatin1String("EditPsw") || method == QLatin1String("LoginSoftV2")) return;
    const QString proof = LoginField(5);
    const auto sendsProof = [&](const SoapArgument& a) { return !a.binary() && a.text() == proof; };
    if (std::none_of(args.begin(), args.end(), sendsProof)) return;

    struct Settling {
        Settling() { settling = true; }
        ~Settling() { settling = false; }
    } guard;
    QStringList tries;
    for (qsizetype i = pending.digests.size() - 1; i >= 0; --i) tries << pending.digests[i];
    tries << proof;
    bool unknown = false;
    for (qsizetype i = 0; i < tries.size(); ++i) {
        const ChangeSeen seen = LookAtAccount(CurrentUserName, tries[i]).seen;
        if (seen == ChangeSeen::Unknown) unknown = true;
        if (seen != ChangeSeen::Found) continue;
        const QString taken = tries[i];
        if (taken != proof) {
            SetLoginField(5, taken);
            // The remembered login of this machine keeps working with the password the service took.
            const qsizetype sent = pending.digests.indexOf(taken);
            if (sent >= 0 && sent < pending.passwords.size())
                UpdateRememberedLoginToken(CurrentUserName, pending.passwords[sent]);
            for (SoapArgument& a : args)
                if (sendsProof(a)) a = taken;
        }
        RememberUnansweredPasswords(CurrentUserName, {});
        pending = UnansweredPasswordChange();
        return;
    }
    if (unknown) return;
    if (!pending.toldToLogInAgain) MsgBox(kLogInAgainWithNewPassword, vbInformation, kPasswordTitle);
    pending.toldToLogInAgain = true;
    throw VbError(5, kLogInAgainWithNewPassword, QLatin1String(kProofToldSource));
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
        SetProofSettler(&SettlePasswordProof);
        UnansweredPasswordChange& pending = PasswordChangeInFlight;
        if (pending.member != CurrentUserName) pending = {CurrentUserName, ChangeCall(), {}, {}, false};
        // Kept before the change goes out: a run that ends during the call, or while its lost
        // answer is told, leaves the next start's remembered login the password the service may
        // have taken. Settled below once the call ends.
        QStringList sending = pending.passwords;
        if (!pending.digests.contains(newDigest)) sending.append(newPassword);
        RememberUnansweredPasswords(CurrentUserName, NewestFirst(sending));
        const std::optional<QString> reply = SendChange(
            pending.call, QStringLiteral("EditPsw"),
            [&](const ChangeSend& change) {
                return ServiceCall(QStringLiteral("webser001"), change,
                                   {CurrentUserName, LoginField(5), newDigest, LoginField(6)});
            },
            [&](const QDateTime&) { return PasswordHeld(newDigest, pending.digests); }, [] { return kOK_0001; },
            view.showWait, view.hideWait);
        if (!pending.call.unanswered()) {
            pending.digests.clear();
            pending.passwords.clear();
        } else if (!pending.digests.contains(newDigest)) {
            pending.digests.append(newDigest);
            pending.passwords.append(newPassword);
        }
        const bool changed = reply && *reply == kOK_0001;
        // The remembered login of this machine keeps working with the new password (which clears
        // what was kept of the change in the same write).
        if (changed) UpdateRememberedLoginToken(CurrentUserName, newPassword);
        // Kept past the run: the next start's remembered login settles it when this run does not.
        else RememberUnansweredPasswords(CurrentUserName, NewestFirst(pending.passwords));
        if (!reply) return;
        if (changed) {
            SetLoginField(5, newDigest);
            MsgBox(QStringLiteral("密码修改成功！"), vbInformation, kPasswordTitle);
            CALL_REQUIRED_HOOK(view.close);
        } else {
            MsgBox(QStringLiteral("遇到意外错误！密码修改失败，请您销后再试。"), vbInformation, kPasswordTitle);
        }
    } catch (const VbError& e) {
        ReportServiceError(e);
    }
}
