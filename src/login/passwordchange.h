#pragma once
// The password change of the logged-in member, from the press of its OK button: the input checks,
// the EditPsw call on webser001, and on success the credential digest in LoginInfo field 5 and
// the remembered login replaced, so every later call of the run sends the new one. It reaches the
// password-change window through a PasswordChangeView.
#include <QString>

#include <functional>

// What the window's password boxes hold, exactly as typed (blanks included).
struct PasswordChangeInput {
    QString oldPassword;   // txtOldPsw
    QString newPassword1;  // txtNewPsw1
    QString newPassword2;  // txtNewPsw2
};

// The box a refused input sends the member back to.
enum class PasswordChangeBox { Old, New };

// How the change reaches its window. Every hook is required (checked with REQUIRE_HOOK when
// called). Messages go through Prompts (MsgBox); a failed call follows the service error
// convention.
struct PasswordChangeView {
    // After a refused input: both new-password boxes emptied, and the old one too when box is
    // Old; the focus into box (the first new-password box for New).
    std::function<void(PasswordChangeBox box)> returnToBox;
    // The please-wait picture (picNetToService) shown and painted at once with the window's
    // controls disabled, and hidden again with them enabled.
    std::function<void()> showWait;
    std::function<void()> hideWait;
    // The window closed after a change.
    std::function<void()> close;

    template <class F>
    void forEachRequiredHook(F&& f) const {
        f("returnToBox", bool(returnToBox));
        f("showWait", bool(showWait));
        f("hideWait", bool(hideWait));
        f("close", bool(close));
    }
};

// Told when a password change of the session got no answer and the service now lets the member in
// with neither the new password nor the old, in place of the call that needed the password.
inline const QString kLogInAgainWithNewPassword = QStringLiteral(
    "您刚才修改密码的结果尚不能确定，服务器现在既不接受新密码，也不接受旧密码。请您用新密码重新登录本软件。");

// Runs one press of OK with the input. While a change got no answer, every later call that sends
// the password's proof settles it first (foundation/servicecall.h's proof settler).
void RunPasswordChange(const PasswordChangeInput& input, PasswordChangeView& view);
