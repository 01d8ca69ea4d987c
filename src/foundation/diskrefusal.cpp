#include "foundation/diskrefusal.h"

#include "platform/prompts.h"
#include "platform/statereset.h"

namespace {
struct Told {
    bool disk = false;     // any notice of the disk
    bool setting = false;  // a refused setting's own
};
Told& told() {
    static Told value;
    return value;
}
const bool toldRegistered = RegisterStateReset(&ResetDiskRefusalNotice);

bool tell(bool& already, const QString& text) {
    if (already) return false;
    already = told().disk = true;
    MsgBox(text, vbInformation, QStringLiteral("提示"));
    return true;
}
}  // namespace

bool TellDiskRefusalOnce(const QString& text) { return tell(told().disk, text); }

bool TellSettingRefusalOnce(const QString& text) { return tell(told().setting, text); }

void DiskRefusalTold() { told() = Told{true, true}; }

bool DiskRefusalAlreadyTold() { return told().disk; }

void ResetDiskRefusalNotice() { told() = Told(); }
