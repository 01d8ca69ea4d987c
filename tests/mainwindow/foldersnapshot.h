#pragma once
// What a run did to the files under a folder, read from the files themselves: a snapshot keeps each
// file's bytes (as a hash), size and last change, and the compare of two lists every file that
// came, changed or went. It sees what happened, however the code that did it was written.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace testsupport {

struct FileState {
    QByteArray hash;     // of its bytes; empty where it could not be read
    qint64 size = 0;
    qint64 changed = 0;  // its last change, to the nanosecond; -1 where it could not be read
};

struct FolderSnapshot {
    QString folder;                   // clean and absolute, as the writers' seams name paths
    QHash<QString, FileState> files;  // by path from the folder
};

inline FileState ReadFileState(const QString& path) {
    FileState state;
    state.size = QFileInfo(path).size();
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(QFile::encodeName(path).toStdString(), error);
    state.changed = error ? -1 : qint64(changed.time_since_epoch().count());
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (file.open(QIODevice::ReadOnly) && hash.addData(&file)) state.hash = hash.result();
    return state;
}

// Every file under folder, in the folders below it too, hidden ones included.
inline FolderSnapshot TakeSnapshot(const QString& folder) {
    FolderSnapshot snapshot;
    snapshot.folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QDir root(snapshot.folder);
    QDirIterator it(snapshot.folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        snapshot.files.insert(root.relativeFilePath(path), ReadFileState(path));
    }
    return snapshot;
}

struct FileChange {
    enum Kind {
        Came,     // not there before
        Written,  // its bytes differ
        Touched,  // its bytes as they were, its time of change not
        Went,     // there before, not after: removed or renamed away
    };
    Kind kind;
    QString path;          // from the folder
    QString absolutePath;  // as the writers' seams name it
    FileState before, after;
};

// What differs between two snapshots of one folder, by path.
inline QList<FileChange> ChangesBetween(const FolderSnapshot& before, const FolderSnapshot& after) {
    QList<FileChange> changes;
    const auto add = [&](FileChange::Kind kind, const QString& path, const FileState& was, const FileState& is) {
        changes.append({kind, path, after.folder + QLatin1Char('/') + path, was, is});
    };
    for (auto it = after.files.cbegin(); it != after.files.cend(); ++it) {
        const auto was = before.files.constFind(it.key());
        if (was == before.files.cend())
            add(FileChange::Came, it.key(), FileState{}, it.value());
        else if (was->hash != it->hash || was->size != it->size)
            add(FileChange::Written, it.key(), *was, it.value());
        else if (was->changed != it->changed)
            add(FileChange::Touched, it.key(), *was, it.value());
    }
    for (auto it = before.files.cbegin(); it != before.files.cend(); ++it)
        if (!after.files.contains(it.key())) add(FileChange::Went, it.key(), it.value(), FileState{});
    std::sort(changes.begin(), changes.end(), [](const FileChange& a, const FileChange& b) { return a.path < b.path; });
    return changes;
}

}  // namespace testsupport
