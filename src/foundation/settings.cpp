#include "foundation/settings.h"

#include "foundation/diskrefusal.h"
#include "foundation/memberfacts.h"
#include "foundation/tabletext.h"
#include "platform/paths.h"
#include "platform/programend.h"
#include "platform/prompts.h"
#include "platform/statereset.h"
#include "platform/vberror.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cstring>

namespace {

constexpr int kRows = 501;

Table emptySettings() {
    Table t(kRows, 2);
    for (int r = 0; r < kRows - 1; ++r) t(r, 0) = QString::number(r);
    return t;
}

QString userFolderPath() { return paths::InRoot(QStringLiteral("UserData/") + memberfacts::Name()); }

bool userFolderExists() { return !memberfacts::Name().isEmpty() && QFileInfo(userFolderPath()).isDir(); }

// The values whose file could not be written, by file, kept for the rest of the run so that the
// member's choice holds as made (a hint ticked off stays off); the next store that reaches the
// file writes them with it. Whether the member has been told is the run's one notice of a refusing
// disk (foundation/diskrefusal.h), which the caches share.
struct Unsaved {
    QHash<QString, QHash<int, QString>> values;
};
Unsaved& unsaved() {
    static Unsaved u;
    return u;
}
const bool unsavedRegistered = RegisterStateReset(&ResetUnsavedSettings);
// However the run ends, what the disk refused is tried once more first.
const bool lastStepSet = (programend::SetLastStep(&SaveHeldSettings), true);

QString getSetting(const QString& path, const QString& name, int id) {
    const auto kept = unsaved().values.constFind(path);
    if (kept != unsaved().values.cend() && kept->contains(id)) return kept->value(id);
    const Table t = ReadTableFile(path, name);
    if (t.isNull()) return QString();
    const QString key = QString::number(id);
    for (int r = 0; r + 1 < t.rows(); ++r)
        if (t(r, 0) == key) return t.value(r, 1);
    return QString();
}

// The table of the file with the values held for it laid over it; 0, or the write's errno.
int writeWithPending(const QString& path, const QString& name, const QHash<int, QString>& pending) {
    Table t = ReadTableFile(path, name);
    // A file that exists but holds no table (zero bytes, or cut short) would otherwise swallow
    // every later setting: start it again from an empty table.
    if (t.isNull() || t.rows() < kRows || t.cols() < 2) {
        Table fresh = emptySettings();
        if (!t.isNull())
            for (int r = 0; r < qMin(t.rows(), kRows - 1); ++r)
                if (t.value(r, 0) == QString::number(r)) fresh(r, 1) = t.value(r, 1);
        t = fresh;
    }
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) t(it.key(), 1) = it.value();
    return WriteTableFileOrError(t, path, name);
}

QString tableNameOf(const QString& path) {
    return path == GlobalSettingsPath() ? QStringLiteral("GCS") : QStringLiteral("UCS");
}

bool setSetting(const QString& path, const QString& name, int id, const QString& value) {
    if (id < 0 || id >= kRows - 1) return true;  // no such row; callers never pass one
    QHash<int, QString> pending = unsaved().values.value(path);
    pending.insert(id, value);
    if (const int error = writeWithPending(path, name, pending)) {
        unsaved().values.insert(path, pending);
        TellSettingsNotKept(path, error);
        return false;
    }
    unsaved().values.remove(path);
    return true;
}

// A read on a disk that cannot take the new empty table: the values read as empty, and the store
// that follows, if any, says why it could not keep them.
template <typename Create>
void createQuietly(Create create) {
    try {
        create();
    } catch (const VbError&) {
    }
}

}  // namespace

QString GlobalSettingsPath() { return paths::InRoot(QStringLiteral("data/g0.dat")); }

QString UserSettingsPath() { return userFolderPath() + QStringLiteral("/u0.dat"); }

void CreateGlobalSettings() {
    QDir().mkpath(QFileInfo(GlobalSettingsPath()).absolutePath());
    WriteTableFile(emptySettings(), GlobalSettingsPath(), QStringLiteral("GCS"));
}

void CreateUserSettings() {
    if (!userFolderExists()) return;
    WriteTableFile(emptySettings(), UserSettingsPath(), QStringLiteral("UCS"));
}

QString SettingsNotKeptText(int osError) {
    const QString cause = paths::WriteFailureCause(osError);
    if (cause.isEmpty()) return QStringLiteral("无法保存设置（错误 %1）。").arg(osError);
    return cause + QStringLiteral("，无法保存设置。");
}

void TellSettingsNotKept(const QString& path, int osError) {
    qWarning("tavolin: a setting could not be saved in %s: %s", qUtf8Printable(QDir::toNativeSeparators(path)),
             std::strerror(osError));
    TellSettingRefusalOnce(SettingsNotKeptText(osError));
}

QString SettingsLostText(const QStringList& stores, int osError) {
    const QString cause = paths::WriteFailureCause(osError);
    return (cause.isEmpty() ? QStringLiteral("无法写入文件（错误 %1）").arg(osError) : cause) +
           QStringLiteral("，以下设置没有保存，下次启动时不会保留：") + stores.join(QStringLiteral("、")) +
           QStringLiteral("。");
}

void SaveHeldSettings() {
    QStringList lost;
    int lastError = 0;
    QStringList paths = unsaved().values.keys();
    paths.sort();  // the same order every run
    for (const QString& path : paths) {
        const int error = writeWithPending(path, tableNameOf(path), unsaved().values.value(path));
        if (error == 0) {
            unsaved().values.remove(path);
            continue;
        }
        qWarning("tavolin: settings not saved at the end of the run in %s: %s",
                 qUtf8Printable(QDir::toNativeSeparators(path)), std::strerror(error));
        lastError = error;
        lost << (path == GlobalSettingsPath()
                     ? QStringLiteral("软件设置")
                     : QStringLiteral("会员 %1 的设置").arg(QFileInfo(path).dir().dirName()));
    }
    if (!lost.isEmpty()) MsgBox(SettingsLostText(lost, lastError), vbInformation, QStringLiteral("提示"));
}

void ResetUnsavedSettings() { unsaved() = Unsaved(); }

QString GetGlobalSetting(int id) {
    if (!QFileInfo::exists(GlobalSettingsPath())) createQuietly(CreateGlobalSettings);
    return getSetting(GlobalSettingsPath(), QStringLiteral("GCS"), id);
}

bool SetGlobalSetting(int id, const QString& value) {
    if (!QFileInfo::exists(GlobalSettingsPath())) createQuietly(CreateGlobalSettings);
    return setSetting(GlobalSettingsPath(), QStringLiteral("GCS"), id, value);
}

std::optional<QString> TeachCounterAfterOpening(const QString& counter) {
    const QString c = counter.isEmpty() ? QStringLiteral("0") : counter;
    if (c == QLatin1String("0") || c == QLatin1String("1") || c == QLatin1String("2"))
        return QString::number(c.toInt() + 1);
    return std::nullopt;
}

void TeachOpenAtFirstLoads(int counterSetting, const std::function<void()>& open) {
    const std::optional<QString> next = TeachCounterAfterOpening(GetUserSetting(counterSetting));
    if (!next) return;
    open();
    SetUserSetting(counterSetting, *next);
}

QString GetUserSetting(int id) {
    if (!userFolderExists()) return QString();
    if (!QFileInfo::exists(UserSettingsPath())) createQuietly(CreateUserSettings);
    return getSetting(UserSettingsPath(), QStringLiteral("UCS"), id);
}

bool SetUserSetting(int id, const QString& value) {
    if (!userFolderExists()) return true;
    if (!QFileInfo::exists(UserSettingsPath())) createQuietly(CreateUserSettings);
    return setSetting(UserSettingsPath(), QStringLiteral("UCS"), id, value);
}
