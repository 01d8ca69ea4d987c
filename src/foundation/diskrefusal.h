#pragma once
// What the program keeps for itself (the settings, the remembered logins, the caches) on a disk
// that refuses it: the member is told once per run, whichever of them the disk refused first, and
// a refused setting, which is lost at the end of the run if the disk stays full, once more in its
// own words when a cache's notice came first; the detail of every refusal goes to the log.
#include <QString>

// Shows the text ("提示", information icon) unless the member has been told already this run.
// True when it was shown now.
bool TellDiskRefusalOnce(const QString& text);
// The same for a refused setting: shown unless a setting's refusal was told already this run.
bool TellSettingRefusalOnce(const QString& text);
// The member has been told of the disk another way (the start-up's box, which names the
// settings): no second message of either kind.
void DiskRefusalTold();
bool DiskRefusalAlreadyTold();
// A new run has told nothing yet.
void ResetDiskRefusalNotice();

// While one lives, the notices above wait instead of showing: a sequence that may end in a box of
// its own naming the disk (the login) calls DiskRefusalTold then, and they are dropped; otherwise
// they show as it ends. Not nested.
class DiskNoticesHeld {
public:
    DiskNoticesHeld();
    ~DiskNoticesHeld();
    DiskNoticesHeld(const DiskNoticesHeld&) = delete;
    DiskNoticesHeld& operator=(const DiskNoticesHeld&) = delete;
};
