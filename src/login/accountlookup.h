#pragma once
// A change of the member's account whose answer was lost (a registration, a password change, a
// domain) is looked up by a login: the service either lets the member in with the password the
// change was to set, and then its record shows what the account holds, or it refuses the password.
#include "foundation/changecall.h"
#include "foundation/table.h"

#include <QString>

struct AccountLook {
    ChangeSeen seen = ChangeSeen::Unknown;  // Found: let in; Absent: the name or password refused
    Table record;                           // Found: the member's record (LoginBackInfo)
    Table site;                             // Found: the site the service holds (SiteInfo), as sent
};

// A login of member (trimmed, lower-cased) with the password of digest. It goes where the member's
// logins go; a member not known here yet (a new registration), to the default service host.
AccountLook LookAtAccount(const QString& member, const QString& digest, bool newMember = false);
