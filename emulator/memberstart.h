#pragma once
// The start of one member: its albums and posts read back from their logs (or from a record of
// the time before them), its pages looked over, and, when everything its folder holds is accounted
// for, what a kill cut short finished and the logs written afresh in their short form. A member
// whose stored files say less than was stored is held instead, with nothing touched: a log or a
// record that says too little must never cost a file or a page.
#include "emulator/memberstore.h"

#include "platform/vberror.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace emu {

struct MemberStart {
    // A log whose content does not parse (the member is not served; empty when none).
    QString damaged;
    // What is held of the member, and why.
    Hold hold;
    // The first write that failed at the start (a full disk): the logs stay as they were read.
    std::optional<VbError> writeFailure;
};

// Settles one member whose record was read, in memberDir. The only place where a start removes
// a member's file or page: the bytes its stored lines deleted (a deletion, a replaced version,
// a removed album, the page a saved publish replaced), and what a writer left apart before its
// line or record was stored (an upload waiting in ".incoming", a pending page, a write's
// temporary file).
MemberStart StartMember(Member& m, const QString& memberDir, const QJsonObject& record);

}  // namespace emu
