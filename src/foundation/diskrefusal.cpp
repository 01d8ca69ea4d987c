#include "foundation/diskrefusal.h"

#include "platform/prompts.h"
#include "platform/statereset.h"

namespace {
bool& told() {
    static bool value = false;
    return value;
}
const bool toldRegistered = RegisterStateReset(&ResetDiskRefusalNotice);
}  // namespace

bool TellDiskRefusalOnce(const QString& text) {
    if (told()) return false;
    told() = true;
    MsgBox(text, vbInformation, QStringLiteral("提示"));
    return true;
}

void DiskRefusalTold() { told() = true; }

bool DiskRefusalAlreadyTold() { return told(); }

void ResetDiskRefusalNotice() { told() = false; }
