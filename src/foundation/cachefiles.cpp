#include "foundation/cachefiles.h"

#include "foundation/cipher.h"
#include "foundation/diskrefusal.h"
#include "foundation/memberfacts.h"
#include "foundation/tabletext.h"
#include "platform/heldfiles.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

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
        ForgetHeldFile(path);
        return true;
    }
    if (!paths::IsDiskRefusal(error)) {
        ForgetHeldFile(path);
        paths::ReportLocalFileWriteFailure(path, error);
        return false;
    }
    HoldFileCopy(path, bytes);
    // Not the program's own line: a verbose run shows it, a quiet one does not.
    qInfo("cache kept in memory, not written: %s: %s", qUtf8Printable(QDir::toNativeSeparators(path)),
          std::strerror(error));
    TellDiskRefusalOnce(paths::WriteFailureText(path, error));
    return true;
}

bool WriteCacheText(const QString& text, const QString& path) {
    return WriteCacheFile(path, EncryptText(text, memberfacts::DataFileKey()));
}

bool WriteCacheTable(const Table& table, const QString& path, const QString& tableName) {
    return WriteCacheText(TableToText(table, tableName), path);
}

bool CacheFileExists(const QString& path) {
    if (const QByteArray* copy = HeldFileCopy(path)) return !MissingHeldCopy(copy);
    return QFileInfo(path).isFile();
}

qint64 CacheFileSize(const QString& path) {
    if (const QByteArray* copy = HeldFileCopy(path)) return MissingHeldCopy(copy) ? -1 : copy->size();
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

QByteArray ReadCacheFile(const QString& path) {
    if (const QByteArray* copy = HeldFileCopy(path)) return *copy;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

void RemoveCacheFile(const QString& path) {
    ForgetHeldFile(path);
    QFile::remove(path);
}

