#pragma once
// The targets whose readers take a file: each input is laid down as one file in a folder of the
// run's own, replaced by the next input.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// The run's folder; empty when it could not be made.
inline QString FuzzFolder() {
    static QTemporaryDir folder;
    return folder.isValid() ? folder.path() : QString();
}

// The input written as the file `name` in the run's folder: its path, or empty when it could not
// be written.
inline QString FuzzInputFile(const uint8_t* data, size_t size, const QString& name = QStringLiteral("input.pic")) {
    const QString folder = FuzzFolder();
    if (folder.isEmpty()) return {};
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}
