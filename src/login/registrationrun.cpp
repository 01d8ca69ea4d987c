/*
 * Runs one press of Register. RunRegistration disables the form, then checks the entries locally
 * and turns province, city and occupation into their list codes. It adds the drive serial and
 * local address, builds the call's arguments and sends them through the window's ChangeCall.
 * handleReply then acts on the classified reply. Each refusal before the send goes through refuse,
 * so the form that was disabled first is enabled again on every early return.
 */
#include "login/registrationrun.h"

#include "foundation/folders.h"
#include "foundation/hooks.h"
#include "foundation/htmltext.h"
#include "foundation/machine.h"
#include "foundation/servicecall.h"
#include "login/accountlookup.h"
#include "platform/hookcheck.h"
#include "platform/prompts.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "state/loginstate.h"

namespace {

void say(const QString& text) { MsgBox(text, vbInformation, QStringLiteral("提示")); }

// A local refusal: its message, the form enabled again, nothing sent.
void refuse(RegistrationView& view, const QString& message) {
    say(message);
    CALL_REQUIRED_HOOK(view.enableForm, true);
}

// CurrentUserName is set before the other steps. The data folders and the success message are each
// wrapped so that a throw from either still reaches the registered hook.
void registrationDone(const RegistrationInput& input, const QString& reply, RegistrationView& view) {
    // Each step runs even when an earlier one failed.
    const QString typed = input.entries.userName;
    const QString trimmed = vb::Trim(typed);
    // The session name is trimmed and lower-cased, while the hook gets the trimmed name with its
    // case kept, and the message gets the name as typed: " Ann " becomes "ann", "Ann" and " Ann ".
    CurrentUserName = trimmed.toLower();
    try {
        EnsureDataFolders();
    } catch (...) {
    }
    try {
        say(RegistrationSuccessMessage(reply, typed, input.entries.password1));
    } catch (...) {
    }
    CALL_REQUIRED_HOOK(view.registered, trimmed);
}

// Only Ok reaches registrationDone. Unknown shows the network-error window when that hook is set,
// with no message. Every other kind shows its refusal message and leaves the form enabled, as
// RunRegistration left it.
void handleReply(const RegistrationInput& input, const QString& reply, RegistrationView& view) {
    const RegisterReply kind = ClassifyRegisterReply(reply);
    switch (kind) {
    case RegisterReply::Ok:
        registrationDone(input, reply, view);
        return;
    case RegisterReply::Unknown:
        if (hooks::showNetError) hooks::showNetError();
        return;
    default:
        break;
    }
    say(RegisterRefusalMessage(kind, reply, input.entries.userName));
    // The name-related refusals put the member back on the whole name; Error0000 instead closes
    // the window as rejected.
    if (kind == RegisterReply::NameTaken || kind == RegisterReply::NameRefused) CALL_REQUIRED_HOOK(view.selectWholeName);
    if (kind == RegisterReply::Error0000) CALL_REQUIRED_HOOK(view.reject);
}

}  // namespace

void RunRegistration(const RegistrationInput& input, RegistrationView& view, ChangeCall& registration) {
    CALL_REQUIRED_HOOK(view.enableForm, false);
    const RegistrationEntries& e = input.entries;
    const QString problems = ValidateRegistration(e);
    if (!problems.isEmpty()) return refuse(view, problems);
    if (!input.termsAccepted) return refuse(view, QStringLiteral("您必须无条件接收服务条款才能够注册为会员。"));

    RegistrationIdentity id;
    const auto province = ProvinceCodeOf(e.province);
    if (!province) return refuse(view, QStringLiteral("[错误:205]省份信息错误，请修正后再继续..."));
    id.provinceCode = *province;
    // The city is looked up within the province's code, so the province must resolve first.
    const auto city = CityCodeOf(e.city, id.provinceCode);
    if (!city) return refuse(view, QStringLiteral("[错误:206]城市信息错误，请修正后再继续..."));
    id.cityCode = *city;
    const auto occupation = OccupationCodeOf(e.occupation);
    if (!occupation) return refuse(view, QStringLiteral("[错误:207]职业信息错误，请修正后再继续..."));
    id.occupationCode = *occupation;
    id.volumeSerial = GetVolumeSerial(QStringLiteral("c:\\"));
    id.localIp = GetLocalIpAddress();

    const QStringList first = RegisterFirstArguments(e, id);
    // Only the joined first arguments are checked for reserved words, not the list
    // RegisterArguments builds from them.
    if (!IsFreeOfSqlWords(first.join(QLatin1Char(' '))))
        return refuse(view, QStringLiteral("[错误:203]抱歉！注册信息中含有保留字符，请修正后再继续..."));
    QList<SoapArgument> args;
    for (const QString& a : RegisterArguments(first, e.userName)) args.append(a);

    // Kept by the service without an answer, the account lets its member in: told as registered,
    // and not sent again, where the service would refuse its own name as taken.
    const QString member = first.value(0), digest = first.value(1);
    const QString method = QStringLiteral("Register");
    CALL_REQUIRED_HOOK(view.showWait);
    const ChangeCall::Result r = registration.send(
        method, [&](const ChangeSend& change) { return ServiceCall(QStringLiteral("regser001"), change, args); },
        [&](const QDateTime&) { return LookAtAccount(member, digest, true).seen; });
    CALL_REQUIRED_HOOK(view.hideWait);
    // The form is enabled before any outcome is told, so only the registered or reject hooks leave
    // it closed.
    CALL_REQUIRED_HOOK(view.enableForm, true);
    // The order matters: an unconfirmed send, then a failed call, then held changes; a found
    // account stands in for the kRegOk reply.
    if (r.unknown()) return TellChangeUnconfirmed(method);
    if (r.failed())
        return ReportServiceError(*r.error, QStringLiteral("错误[reg0001]:抱歉！遇到意外错误，请您稍后再试..."));
    if (r.held()) return TellChangesHeld();
    handleReply(input, r.found() ? kRegOk : r.reply, view);
}
