// Files written round the safe writer through Qt and the C++ streams, compiled so that the check
// reads what the objects call, and beside them what writes no file.
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSettings>

#include <fstream>

void Shoot(const QImage& shot, const QString& path, const QString& scratch) {
    shot.save(path);
    QFile::copy(path, scratch);
    QFile picture(path);
    picture.copy(scratch);
    shot.scaled(10, 10).save(path, "PNG");
}

void Remember(const QString& path) {
    QSettings* kept = new QSettings(path, QSettings::IniFormat);
    kept->setValue(QStringLiteral("host"), QStringLiteral("x"));
    delete kept;
}

void Stream(const QString& target) { std::ofstream stream(target.toStdString()); }

// Bytes written beside a data file, then put over it: the data file changes round the writer.
bool PutOver(const QString& written, const QString& siteFile) { return QFile::rename(written, siteFile); }

bool Move(const QString& from, const QString& to) {
    QFile file(from);
    return file.rename(to);
}

bool MoveInFolder(const QString& folder, const QString& from, const QString& to) { return QDir(folder).rename(from, to); }

bool SaveWhole(const QString& target, const QByteArray& bytes) {
    QSaveFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// What writes no file: a picture saved into a buffer, a stream into bytes, a painter's saved state,
// a file read.
QByteArray Fine(QPainter& painter, const QImage& shot, const QString& target) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    shot.save(&buffer, "PNG");
    QDataStream into(&bytes, QIODevice::WriteOnly);
    into << qint32(1);
    painter.save();
    QFile in(target);
    if (in.open(QIODevice::ReadOnly)) bytes += in.readAll();
    std::ifstream reading(target.toStdString());
    return bytes;
}
