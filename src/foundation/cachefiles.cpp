#include "foundation/cachefiles.h"

#include "foundation/cipher.h"
#include "foundation/diskrefusal.h"
#include "foundation/tabletext.h"
#include "platform/paths.h"
#include "platform/statereset.h"
#include "state/loginstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// Held copies beyond this many bytes are not kept, so a long run on a full disk does not fill the
// memory too: the oldest goes, and its cache reads as missing (never as the older file the disk
// may still hold) until it is written again.
constexpr qint64 kHeldBytesLimit = 64 * 1024 * 1024;

struct Held {
    QHash<QString, QByteArray> copies;
    QList<QString> order;  // oldest first
    qint64 bytes = 0;
    QSet<QString> dropped;  // caches whose file is older than the copy that went
};
Held& held() {
    static Held h;
    return h;
}
const bool heldRegistered = RegisterStateReset(&ForgetHeldCaches);

QString key(const QString& path) { return QDir::cleanPath(path); }

void forget(const QString& k) {
    held().dropped.remove(k);
    const auto it = held().copies.constFind(k);
    if (it == held().copies.cend()) return;
    held().bytes -= it->size();
    held().copies.erase(it);
    held().order.removeOne(k);
}

void drop(const QString& k) {
    forget(k);
    held().dropped.insert(k);
}

void hold(const QString& k, const QByteArray& bytes) {
    forget(k);
    if (bytes.size() > kHeldBytesLimit) return drop(k);
    while (held().bytes + bytes.size() > kHeldBytesLimit && !held().order.isEmpty()) drop(held().order.first());
    held().copies.insert(k, bytes);
    held().order.append(k);
    held().bytes += bytes.size();
}

const QByteArray kNone;

// Makes the cache's folder when it is missing (an album's thumbnail folder): 0, or the errno of the
// first folder that could not be made, so that a full disk, which refuses a new folder before any
// file, is known as such and not as a missing folder.
int makeFolderOf(const QString& path) {
    QString folder = QFileInfo(path).absolutePath();
    QStringList missing;
    while (!QFileInfo(folder).isDir()) {
        missing.prepend(folder);
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder) break;
        folder = up;
    }
    for (const QString& f : missing)
        if (::mkdir(QFile::encodeName(f).constData(), 0777) != 0 && errno != EEXIST) return errno;
    return 0;
}

}  // namespace

bool WriteCacheFile(const QString& path, const QByteArray& bytes) {
    const int folderError = makeFolderOf(path);
    const int error = paths::IsDiskRefusal(folderError)
                          ? folderError
                          : paths::WriteFileSafelyOrError(path, bytes, paths::Durability::Scratch);
    if (error == 0) {
        forget(key(path));
        return true;
    }
    if (!paths::IsDiskRefusal(error)) {
        forget(key(path));
        ReportLocalFileWriteFailure(path, error);
        return false;
    }
    hold(key(path), bytes);
    // Not the program's own line: a verbose run shows it, a quiet one does not.
    qInfo("cache kept in memory, not written: %s: %s", qUtf8Printable(QDir::toNativeSeparators(path)),
          std::strerror(error));
    TellDiskRefusalOnce(paths::WriteFailureText(path, error));
    return true;
}

bool WriteCacheText(const QString& text, const QString& path) {
    return WriteCacheFile(path, EncryptText(text, DataFileKey));
}

bool WriteCacheTable(const Table& table, const QString& path, const QString& tableName) {
    return WriteCacheText(TableToText(table, tableName), path);
}

const QByteArray* HeldCacheCopy(const QString& path) {
    const QString k = key(path);
    if (held().dropped.contains(k)) return &kNone;
    const auto it = held().copies.constFind(k);
    return it == held().copies.cend() ? nullptr : &*it;
}

bool CacheFileExists(const QString& path) {
    if (const QByteArray* copy = HeldCacheCopy(path)) return copy != &kNone;
    return QFileInfo(path).isFile();
}

qint64 CacheFileSize(const QString& path) {
    if (const QByteArray* copy = HeldCacheCopy(path)) return copy == &kNone ? -1 : copy->size();
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

QByteArray ReadCacheFile(const QString& path) {
    if (const QByteArray* copy = HeldCacheCopy(path)) return *copy;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

void RemoveCacheFile(const QString& path) {
    forget(key(path));
    QFile::remove(path);
}

void ForgetHeldCaches() { held() = Held(); }
