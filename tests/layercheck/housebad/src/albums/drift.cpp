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

// Each change is judged on its own: a function that sends one through the look-up does not
// excuse a second it sends straight, nor a lambda it calls itself; a name given a method or a
// lambda (or a member of a whole) counts where a send through the look-up uses it.
void ReplaceAndTidy(ChangeCall& replacement, const QString& name) {
    replacement.send([&] { return ServiceCall(QStringLiteral("imgser001"), QStringLiteral("UploadFile02"), {name}); },
                     [](const QDateTime&) { return ChangeSeen::Found; });
    ServiceCall(QStringLiteral("imgser001"), QStringLiteral("DelDir"), {name});
}

void EditThroughNames(ChangeCall& edit, bool fresh, const QString& body) {
    const QString method = fresh ? QStringLiteral("UploadBlog") : QStringLiteral("EditBlog");
    const auto call = [&] { return ServiceCall(QStringLiteral("blogser001"), method, {body}); };
    edit.send(call, [](const QDateTime&) { return ChangeSeen::Absent; });
}

PublishOutcome PublishSiteSettings(const PublishVariant& variant, ChangeCall& change);

void PublishedThroughAVariant(ChangeCall& change) {
    PublishVariant v;
    v.method = QStringLiteral("DelDir");
    PublishSiteSettings(v, change);
}

void KeptAside(ChangeCall& edit, const QString& body) {
    const auto later = [&] { return ServiceCall(QStringLiteral("blogser001"), QStringLiteral("DelBlog"), {body}); };
    edit.send([&] { return QString(); }, [](const QDateTime&) { return ChangeSeen::Absent; });
    later();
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
