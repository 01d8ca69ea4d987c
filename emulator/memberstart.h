#pragma once
// The start of one member: its albums and posts read back from their logs (or from a record of
// the time before them), its pages looked over, and, when everything its folder holds is accounted
// for, what a kill cut short finished and the logs written afresh in their short form. A member
// whose stored files say less than was stored is held instead, with nothing touched: a log or a
// record that says too little must never cost a file or a page, and a record or log below the
// count kept of its changes (an older copy of it, or of the member's whole folder) must never undo
// a change that was stored.
#include "emulator/memberlog.h"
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
    // One line for each file its album log lists whose bytes are not on disk (it answers 404).
    QStringList missingBytes;
};

// The counts kept of the member's changes outside its folder, and the file that keeps them.
struct KeptCounts {
    Counts counts;
    QString path;
    bool readable = true;  // false: the file does not parse, and the member is held for its record
};

// Settles one member whose record was read, in memberDir. The only place where a start removes
// a member's file or page: the bytes its stored lines deleted (a deletion, a replaced version,
// a removed album, the page a saved publish replaced), and what a writer left apart before its
// line or record was stored (an upload waiting in ".incoming", a pending page, a write's
// temporary file).
// Once everything is settled and the member is not held, the kept counts are brought up to its
// records (a kill between a record and its counts leaves them behind).
MemberStart StartMember(Member& m, const QString& memberDir, const QJsonObject& record, const KeptCounts& kept);

}  // namespace emu
