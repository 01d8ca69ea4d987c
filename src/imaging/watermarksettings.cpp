/*
 * Converts the member's watermark and border settings to and from one table row and reads and
 * writes that row in wab.dat. It also names the two picture copies and removes copies the record
 * does not name. WatermarkSettingsFields and WatermarkSettingsFromFields define the field order;
 * SettingsRow and WriteWatermarkSettings use it for writing, and ReadWatermarkSettings uses it for
 * reading. RemoveUnnamedWatermarkCopies trusts only a record that ReadWatermarkSettings accepted,
 * and only file names that match the two name patterns below. ColorFromNumber and ColorNumber turn
 * the stored colour numbers into colours and back.
 */
#include "imaging/watermarksettings.h"

#include "foundation/tabletext.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "state/loginstate.h"

#include "platform/safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// A placement code as the readers compare it: exactly "0", "1" or "2".
int Placement(const QString& field) {
    // Exact text only, unlike the flags: " 1" or "01" reads as -1, meaning no placement.
    if (field == QLatin1String("0")) return 0;
    if (field == QLatin1String("1")) return 1;
    if (field == QLatin1String("2")) return 2;
    return -1;
}

// Any text that vb::Val reads as a number other than 0 turns the flag on.
bool NonZero(const QString& field) { return vb::Val(field) != 0; }

// The copies' own names, as a save gives them: nothing else is ever taken for one, so a record
// cannot name a file outside the member's folder or one the program did not write.
const QRegularExpression& OwnPictureCopyName() {
    // The serial is lower-case base 36 and the extension is 0 to 3 letters or digits, so no name
    // with a path separator or a second dot can pass.
    static const QRegularExpression re(QStringLiteral("^watermark-[0-9a-z]+\\.[A-Za-z0-9]{0,3}$"));
    return re;
}
const QRegularExpression& OwnBorderCopyName() {
    static const QRegularExpression re(QStringLiteral("^border-[0-9a-z]+\\.gif$"));
    return re;
}

// A name that fails the pattern reads empty, so the plain copy name is used in its place.
QString OwnName(const QString& name, const QRegularExpression& re) { return re.match(name).hasMatch() ? name : QString(); }

Table SettingsRow(const WatermarkSettings& s) {
    QStringList fields = WatermarkSettingsFields(s);
    // Both names are appended whenever either is set, so they always sit at fields 20 and 21 and
    // an unset one is an empty field. With neither set, the row keeps exactly 20 fields.
    if (!s.pictureCopy.isEmpty() || !s.borderCopy.isEmpty()) fields << s.pictureCopy << s.borderCopy;
    Table row(1, int(fields.size()));
    for (int i = 0; i < fields.size(); ++i) row(0, i) = fields[i];
    return row;
}

QString NewCopyName(const QString& folder, const QString& stem, const QString& ending) {
    const QDir dir(folder);
    // Starts at the clock's milliseconds and counts up past any name already in the folder. The
    // loop ends only when it finds a free name.
    for (qint64 serial = QDateTime::currentMSecsSinceEpoch();; ++serial) {
        const QString name = stem + QString::number(serial, 36) + ending;
        if (!QFileInfo::exists(dir.filePath(name))) return name;
    }
}

QString SettingsPath(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(kWatermarkSettingsFile));
}

}  // namespace

QStringList WatermarkSettingsFields(const WatermarkSettings& s) {
    return {s.text,
            s.fontName,
            s.fontSize,
            s.fontStyle,
            QString::number(s.textColor),
            QString::number(s.backColor),
            Flag(s.transparentBack),
            Flag(s.textFrame),
            Flag(s.textFrame3D),
            Flag(s.underline),
            Flag(s.strikeout),
            QString::number(s.textAlignH),
            QString::number(s.textAlignV),
            QString::number(s.pictureAlignH),
            QString::number(s.pictureAlignV),
            Flag(s.pictureFrame),
            Flag(s.pictureFrame3D),
            Flag(s.hasPicture),
            s.pictureExtension,
            Flag(s.hasBorder)};
}

WatermarkSettings WatermarkSettingsFromFields(const QStringList& fields) {
    // QStringList::value gives an empty string past the row's end, so a short row reads as flags
    // off and no placement.
    const auto f = [&](int n) { return fields.value(n); };
    WatermarkSettings s;
    s.text = f(0);
    s.fontName = f(1);
    s.fontSize = f(2);
    s.fontStyle = f(3);
    // A colour beyond the runtime's Long is its Overflow error, as assigning it to a colour was.
    s.textColor = vb::CLng(vb::Val(f(4)));
    s.backColor = vb::CLng(vb::Val(f(5)));
    // Transparent only for 1 itself; the other flags are on for any number but 0.
    s.transparentBack = vb::Val(f(6)) == 1;
    s.textFrame = NonZero(f(7));
    s.textFrame3D = NonZero(f(8));
    s.underline = NonZero(f(9));
    s.strikeout = NonZero(f(10));
    s.textAlignH = Placement(f(11));
    s.textAlignV = Placement(f(12));
    s.pictureAlignH = Placement(f(13));
    s.pictureAlignV = Placement(f(14));
    s.pictureFrame = NonZero(f(15));
    s.pictureFrame3D = NonZero(f(16));
    // Only an exact "1" counts here, unlike the flags read through NonZero.
    s.hasPicture = f(17) == QLatin1String("1");
    s.pictureExtension = f(18);
    s.hasBorder = f(19) == QLatin1String("1");
    // A name not matching its pattern becomes empty, so no record can point the copy at another
    // file.
    s.pictureCopy = OwnName(f(20), OwnPictureCopyName());
    s.borderCopy = OwnName(f(21), OwnBorderCopyName());
    return s;
}

QString WatermarkSettingsText(const WatermarkSettings& s) {
    return TableToText(SettingsRow(s), QString::fromLatin1(kWatermarkSettingsTable));
}

std::optional<WatermarkSettings> ReadWatermarkSettings(const QString& folder) {
    Table t;
    try {
        // A missing file, an unreadable one or a damaged one all throw VbError here, and each
        // gives nothing.
        t = ReadTableFileWithKey(SettingsPath(folder), QString::fromLatin1(kWatermarkSettingsTable), DataFileKey);
    } catch (const VbError&) {
        return std::nullopt;
    }
    if (t.isEmpty() || t.value(0, 0) == QLatin1String("null")) return std::nullopt;
    // A colour that overflows makes the file as unreadable as a damaged one.
    try {
        return WatermarkSettingsFromFields(t.row(0));
    } catch (const VbError&) {
        return std::nullopt;
    }
}

void WriteWatermarkSettings(const QString& folder, const WatermarkSettings& s) {
    WriteTableFile(SettingsRow(s), SettingsPath(folder), QString::fromLatin1(kWatermarkSettingsTable));
}

QString WatermarkExtension(const QString& path) { return vb::Right(path, 3); }

QString WatermarkCopyFile(const QString& extension) { return QStringLiteral("watermark.") + extension; }

QString WatermarkPictureCopy(const WatermarkSettings& s) {
    return s.pictureCopy.isEmpty() ? WatermarkCopyFile(s.pictureExtension) : s.pictureCopy;
}

QString BorderCopy(const WatermarkSettings& s) {
    return s.borderCopy.isEmpty() ? QString::fromLatin1(kBorderCopyFile) : s.borderCopy;
}

QString NewWatermarkPictureCopy(const QString& folder, const QString& extension) {
    // The extension becomes part of the name. For example, "a.jp" gives the extension ".jp", which
    // makes the name "watermark-<serial>..jp". That fails the pattern, so the result is empty and
    // the plain name is used.
    const QString name = NewCopyName(folder, QStringLiteral("watermark-"), QLatin1Char('.') + extension);
    return OwnName(name, OwnPictureCopyName());
}

QString NewBorderCopy(const QString& folder) { return NewCopyName(folder, QStringLiteral("border-"), QStringLiteral(".gif")); }

int RemoveUnnamedWatermarkCopies(const QString& folder) {
    const std::optional<WatermarkSettings> record = ReadWatermarkSettings(folder);
    if (!record) return 0;
    const QDir dir(folder);
    int removed = 0;
    // Hidden and system files are listed too; symbolic links are skipped, so no link is ever
    // removed.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (file.isSymLink()) continue;
        const QString name = file.fileName();
        bool unnamed = false;
        // For example, with a record naming "watermark-abc.jpg", both "watermark-abd.jpg" and the
        // plain "watermark.jpg" go and "watermark-abc.jpg" stays. Plain copies go only once the
        // record names a copy of its own.
        if (OwnPictureCopyName().match(name).hasMatch()) unnamed = name != record->pictureCopy;
        else if (OwnBorderCopyName().match(name).hasMatch()) unnamed = name != record->borderCopy;
        else if (name.startsWith(QLatin1String("watermark.")) && !record->pictureCopy.isEmpty()) unnamed = true;
        else if (name == QLatin1String(kBorderCopyFile) && !record->borderCopy.isEmpty()) unnamed = true;
        // Only removals that succeed are counted.
        if (unnamed && paths::RemoveFile(file.filePath())) ++removed;
    }
    return removed;
}

bool HoldsTableSeparator(const QString& text) {
    return text.contains(QLatin1String(kFieldSep)) || text.contains(QLatin1String(kRowSep)) ||
           text.contains(QLatin1String(kTableSep));
}

QColor ColorFromNumber(qint32 number) {
    // The colour is stored as blue-green-red from the low byte up: 255 gives pure red and 255 ×
    // 65536 gives pure blue.
    if (number >= 0) return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
    // System colours in the classic look: the few a label or a picture box is designed with.
    switch (number & 0xFF) {
    case 5: return QColor(255, 255, 255);   // window
    case 8: return QColor(0, 0, 0);         // window text
    case 18: return QColor(0, 0, 0);        // button text
    default: return QColor(240, 240, 240);  // button face and the rest
    }
}

qint32 ColorNumber(const QColor& color) {
    // The inverse of ColorFromNumber for non-negative numbers. Alpha is dropped, so the result
    // lies between 0 and 16777215 and is never a system colour.
    return color.red() + 256 * color.green() + 65536 * color.blue();
}
