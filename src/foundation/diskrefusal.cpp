/*
 * Keeps per-run flags of which disk notices have shown, and while a DiskNoticesHeld lives, queues
 * their texts instead of showing them; its end shows the queue unless DiskRefusalTold emptied it.
 */
#include "foundation/diskrefusal.h"

#include "platform/prompts.h"
#include "platform/statereset.h"

#include <QStringList>

#include <utility>

namespace {
struct Told {
    bool disk = false;     // any notice of the disk
    bool setting = false;  // a refused setting's own
};
// The notices waiting while a DiskNoticesHeld lives.
struct Held {
    bool holding = false;
    QStringList texts;
};
Held& held() {
    static Held value;
    return value;
}
Told& told() {
    static Told value;
    return value;
}
const bool toldRegistered = RegisterStateReset(&ResetDiskRefusalNotice);

// Sets the kind's own flag and the disk flag together, so a setting's notice also counts as the
// disk told; a kind already told returns false and queues nothing.
bool tell(bool& already, const QString& text) {
    if (already) return false;
    already = told().disk = true;
    if (held().holding) held().texts << text;
    else MsgBox(text, vbInformation, QStringLiteral("提示"));
    return true;
}
}  // namespace

bool TellDiskRefusalOnce(const QString& text) { return tell(told().disk, text); }

bool TellSettingRefusalOnce(const QString& text) { return tell(told().setting, text); }

void DiskRefusalTold() {
    told() = Told{true, true};
    held().texts.clear();
}

bool DiskRefusalAlreadyTold() { return told().disk; }

void ResetDiskRefusalNotice() {
    told() = Told();
    held() = Held();
}

DiskNoticesHeld::DiskNoticesHeld() { held() = Held{true, {}}; }

DiskNoticesHeld::~DiskNoticesHeld() {
    // The hold is swapped out before the boxes show, so a notice raised during one shows at once.
    const QStringList texts = std::exchange(held(), Held()).texts;
    for (const QString& text : texts) MsgBox(text, vbInformation, QStringLiteral("提示"));
}
