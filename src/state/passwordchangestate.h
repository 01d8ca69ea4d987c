#pragma once
// A password change of this run whose answer was lost, kept past its window: the next call that
// sends the password's proof first looks for what the service holds, so the session goes on with
// the password the service takes and a kept change is never sent again from a password it no
// longer takes.
#include "foundation/changecall.h"
#include "platform/statereset.h"

#include <QString>
#include <QStringList>

struct UnansweredPasswordChange {
    QString member;       // whose password; another member's change is not looked for
    ChangeCall call;
    QStringList digests;  // the new passwords' digests sent without an answer, the latest last
    QStringList passwords;  // the passwords of those digests, in their order
};
inline UnansweredPasswordChange PasswordChangeInFlight;

inline void ResetPasswordChangeState() { PasswordChangeInFlight = UnansweredPasswordChange(); }
inline const bool passwordChangeStateRegistered = RegisterStateReset(&ResetPasswordChangeState);
