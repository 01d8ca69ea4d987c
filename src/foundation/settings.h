#pragma once
// The global settings ("data/g0.dat", table GCS) and the member's settings
// ("UserData/<member>/u0.dat", table UCS): 501 rows of an id and a value.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>


// Global settings.
inline constexpr int GcsFirstLogin = 0;
inline constexpr int GcsLoginAdIndex = 1;
inline constexpr int GcsSmallScreen = 2;
inline constexpr int GcsLastServerPrefix = 3;
inline constexpr int GcsWaitAdIndex = 4;
inline constexpr int GcsMachineCode = 5;

// Member settings.
inline constexpr int UcsServerPrefix = 0;
inline constexpr int UcsTeachMain = 1;
inline constexpr int UcsTeachPicture = 2;
inline constexpr int UcsTeachUpload = 3;
inline constexpr int UcsTeachWriteText = 4;
// HintFlag entries: "1" once the member asked not to see that hint again.
inline constexpr int UcsHintScreenshotUpload = 5;
inline constexpr int UcsHintScreenshotSized = 6;
inline constexpr int UcsHintScreenshotSingle = 7;
inline constexpr int UcsHintRefresh = 8;
inline constexpr int UcsHintForegroundReplace = 9;
inline constexpr int UcsHintTemplateFirst = 10;
inline constexpr int UcsHintUploadClose = 11;
inline constexpr int UcsHintSizedUploadClose = 12;
inline constexpr int UcsHintChooseAlbum = 13;
inline constexpr int UcsHintDeleteFiles = 14;
inline constexpr int UcsHintFilePages = 15;
inline constexpr int UcsHintInsertPicture = 16;
inline constexpr int UcsHintMusicOff = 21;
inline constexpr int UcsHintProtection = 26;
inline constexpr int UcsHintUploadScroll = 27;
inline constexpr int UcsHintUploadStart = 28;
inline constexpr int UcsHintNewAlbum = 29;
inline constexpr int UcsHintCellText = 35;

QString GlobalSettingsPath();
QString UserSettingsPath();

// Reading creates a missing file; when it cannot be created the values read as empty.
QString GetGlobalSetting(int id);
// A store never fails the member's action: when the file cannot be written, the value is kept
// for the rest of the run (the reads give it, the next store that can write takes it along), the
// member is told once per run (TellSettingsNotKept) and the result is false.
bool SetGlobalSetting(int id, const QString& value);
QString GetUserSetting(int id);
// A window's tutorial counter (UcsTeachMain, UcsTeachPicture ...) at its opening: empty reads "0";
// "0", "1" and "2" open the tutorial by itself and give the counter to store, anything else
// (the close button stores "3") keeps it closed.
std::optional<QString> TeachCounterAfterOpening(const QString& counter);
// The first-run step every window with a tutorial takes at its load: while the counter lets the
// tutorial open by itself, runs open and then stores the counter plus one.
void TeachOpenAtFirstLoads(int counterSetting, const std::function<void()>& open);
bool SetUserSetting(int id, const QString& value);
// These two raise a write failure to the caller (the start-up reports it in its own form).
void CreateGlobalSettings();
void CreateUserSettings();

// What the member is told when a setting cannot be kept: the cause by the failure's errno
// ("磁盘空间不足，无法保存设置。", "没有写入权限，无法保存设置。").
QString SettingsNotKeptText(int osError);
// Says it for every store of the member's settings and choices that the disk refused (the
// settings tables, the remembered logins), once per run in its own sentence, even after a cache's
// notice (TellSettingRefusalOnce); the detail goes to the log each time.
void TellSettingsNotKept(const QString& path, int osError);
// A new run forgets the values the disk refused.
void ResetUnsavedSettings();
// At the end of the run: the values the disk refused are written once more; what it still
// refuses is named once ("磁盘空间不足，以下设置没有保存，…：软件设置、会员 … 的设置。"), since it
// is lost with the run. Nothing is said when nothing was held.
void SaveHeldSettings();
QString SettingsLostText(const QStringList& stores, int osError);
