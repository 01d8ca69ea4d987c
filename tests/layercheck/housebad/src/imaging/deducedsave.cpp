// Writes that no line shows as one, compiled so that the check reads the objects: a picture whose
// type is deduced, saved to a name; a settings file behind a helper's result; and beside them a
// picture saved into a device, which writes no file.
#include <QBuffer>
#include <QImage>
#include <QSettings>
#include <QString>

namespace {
QImage Make() { return QImage(4, 4, QImage::Format_RGB32); }
QSettings& Kept() {
    static QSettings kept(QStringLiteral("/nonexistent/kept.ini"), QSettings::IniFormat);
    return kept;
}
}  // namespace

bool SaveDeduced(const QString& target) {
    auto shot = Make();
    return shot.save(target);
}

void RememberThroughAHelper(const QString& value) { Kept().setValue(QStringLiteral("host"), value); }

QByteArray IntoMemory() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    Make().save(&buffer, "PNG");
    return bytes;
}
