// A file that breaks each house rule, the write rule in each of its forms, and what is allowed
// beside it.
// Comments may name "OK_0001" and UserFolder + "/x".
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSettings>

#include <fstream>

bool Sent(const QString& reply) { return reply.left(8).toUpper() == QLatin1String("OK_0001_"); }

QString Scratch() { return UserFolder + QStringLiteral("/temp.jpg"); }

void Keep(const QByteArray& bytes) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QFile out(Scratch());
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
}

void Shoot(const QImage& shot, const QString& path) {
    QByteArray png;
    QBuffer memory(&png);
    shot.save(&memory, "PNG");
    shot.save(path);
    QFile::copy(path, Scratch());
    QFile picture(path);
    picture.copy(Scratch());
}

void Remember(const QString& path) {
    QSettings ini(path, QSettings::IniFormat);
    ini.value(QStringLiteral("read"));
    ini.setValue(QStringLiteral("host"), QStringLiteral("x"));
}

// The writes that hide from a check reading names and single lines: a file without a name, a
// picture saved to a variable, a C++ stream, an open() whose mode is on the next line, a picture
// made in place, a settings file behind a pointer.
void Hide(const QImage& frame, const QString& target, const QByteArray& bytes) {
    QFile(target).open(QIODevice::WriteOnly);
    frame.save(target);
    std::ofstream stream(target.toStdString());
    QFile split(target);
    split.open(
        QIODevice::Append);
    frame.scaled(10, 10).save(target);
    QSettings* kept = new QSettings(target, QSettings::IniFormat);
    kept->setValue(QStringLiteral("host"), bytes);
}

// A write mode spelt through the enumeration's own name.
void Spelt(const QString& target) {
    QFile file(target);
    file.open(QIODeviceBase::OpenModeFlag::WriteOnly | QIODevice::OpenModeFlag::Text);
}

// What writes no file: a stream into bytes, a painter's saved state, a store saving a member, a
// file read.
void Fine(QPainter& painter, Store& store, const Member& member, const QString& target) {
    QByteArray bytes;
    QDataStream into(&bytes, QIODevice::WriteOnly);
    painter.save();
    store.save(member);
    QFile in(target);
    in.open(
        QIODevice::ReadOnly);
    std::ifstream reading(target.toStdString());
}
