#pragma once
// A change a test makes on the service to set the scene (pictures in an album), sent as the program
// sends every change: through ChangeCall::send of its method, so the change door lets it out. A
// failed call comes back thrown, as a straight call would throw it.
#include "foundation/changecall.h"

#include <QString>

#include <functional>

namespace testsupport {

inline QString SentAsChange(const QString& method, const std::function<QString()>& call) {
    ChangeCall change;
    const ChangeCall::Result r = change.send(method, call, [](const QDateTime&) { return ChangeSeen::Unknown; });
    if (r.error) throw *r.error;
    return r.reply;
}

}  // namespace testsupport
