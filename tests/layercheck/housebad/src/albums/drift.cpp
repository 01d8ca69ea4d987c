// A file that breaks each house rule, the write rule in each of its forms, and what is allowed
// beside it.
// Comments may name "OK_0001" and UserFolder + "/x".
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSettings>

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

// A change sent straight, one named where no function sends it, and the looked-up forms beside them.
const QString kDeletion = QStringLiteral("DelFile");

void DeleteNow(const QString& name) {
    if (!name.isEmpty()) {
        ServiceCall(QStringLiteral("imgser001"), QStringLiteral("DelFile"), {name});
    }
}

void DeleteLooked(ChangeCall& deletion, const QString& name) {
    SendChange(deletion, [&] { return ServiceCall(QStringLiteral("imgser001"), QStringLiteral("DelFile"), {name}); },
               [](const QDateTime&) { return ChangeSeen::Found; });
}

void ChangePassword(ChangeCall& change, const QString& digest) {
    const auto send = [&] { return ServiceCall(QStringLiteral("webser001"), QStringLiteral("EditPsw"), {digest}); };
    change.send(send, [](const QDateTime&) { return ChangeSeen::Absent; });
}

void DeleteThroughTheWindow(const QString& name) { DeleteLooked(m_deletion, QStringLiteral("DelFile") + name); }
