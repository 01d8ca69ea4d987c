#include "imaging/wholepicture.h"

#include "imaging/picturepreparation.h"
#include "imaging/previewlayout.h"
#include "platform/prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {

quint32 Little32(const QByteArray& b, int at) {
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16 |
           quint32(uchar(b[at + 3])) << 24;
}
quint16 Little16(const QByteArray& b, int at) { return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8); }

// The blocks of a GIF up to the end of its first picture's data: each extension and the picture's
// sub-blocks must end inside the file.
bool GifFirstPictureWhole(const QByteArray& b) {
    if (b.size() < 13 || !(b.startsWith("GIF87a") || b.startsWith("GIF89a"))) return false;
    const auto colourTable = [](uchar flags) { return flags & 0x80 ? 3 * (1 << ((flags & 7) + 1)) : 0; };
    // Sub-blocks, each led by its length, up to the empty one that closes them.
    const auto skipSubBlocks = [&b](qsizetype& at) {
        while (at < b.size()) {
            const int length = uchar(b[at++]);
            if (length == 0) return true;
            at += length;
        }
        return false;
    };
    qsizetype at = 13 + colourTable(uchar(b[10]));
    while (at < b.size()) {
        const uchar kind = uchar(b[at]);
        if (kind == 0x21) {  // an extension: its label, then sub-blocks
            at += 2;
            if (!skipSubBlocks(at)) return false;
        } else if (kind == 0x2C) {  // the picture: its descriptor, colour table, code size, data
            if (at + 11 > b.size()) return false;
            at += 10 + colourTable(uchar(b[at + 9])) + 1;
            return skipSubBlocks(at);
        } else {
            return false;  // the trailer before any picture, or no GIF block at all
        }
    }
    return false;
}

// Whether run-length data from at ends its picture inside the file: the end-of-picture mark, or
// the last row's end, before the bytes run out. The header's size of the data may be 0 or wrong,
// and Qt's reader pads what a cut file lacks, so the runs themselves are walked.
bool RunsWhole(const QByteArray& b, qint64 at, qint64 height, bool fourBits) {
    qint64 rows = 0;
    while (at + 2 <= b.size()) {
        const int count = uchar(b[at]), code = uchar(b[at + 1]);
        at += 2;
        if (count > 0) continue;  // a run of one colour: its two bytes
        if (code == 0) {          // the end of a row
            if (++rows >= height) return true;
        } else if (code == 1) {   // the end of the picture
            return true;
        } else if (code == 2) {   // a jump: right and down
            if (at + 2 > b.size()) return false;
            rows += uchar(b[at + 1]);
            at += 2;
            if (rows >= height) return true;
        } else {                  // pixels as they are, padded to whole words
            const qint64 bytes = fourBits ? (code + 1) / 2 : code;
            at += (bytes + 1) / 2 * 2;
        }
    }
    return false;
}

// The pixel rows of an uncompressed BMP, or the runs of a run-length one, in the file.
// Only run-length data is read whole; rows are counted against the file's size.
bool BmpPixelsWhole(const QByteArray& b, QFile& file) {
    if (b.size() < 26 || !b.startsWith("BM")) return false;
    const qint64 offset = Little32(b, 10);
    const quint32 headerSize = Little32(b, 14);
    qint64 width = 0, height = 0, bits = 0, compression = 0;
    if (headerSize == 12) {  // the old OS/2 header
        width = Little16(b, 18);
        height = Little16(b, 20);
        bits = Little16(b, 24);
    } else {
        if (b.size() < 34) return false;
        width = qint32(Little32(b, 18));
        height = qint32(Little32(b, 22));
        bits = Little16(b, 28);
        compression = Little32(b, 30);
    }
    width = std::abs(width);
    height = std::abs(height);
    if (offset > file.size()) return false;
    if (compression == 1 || compression == 2) return RunsWhole(file.readAll(), offset, height, compression == 2);
    // Uncompressed and bit-field pixels: rows padded to 4 bytes. Both sides fit in 32 bits and
    // bits in 16, so a row's size fits in 64 bits; the rows together are counted against what
    // the file holds, never multiplied out. Anything else is left to Qt's reader.
    if (compression != 0 && compression != 3 && compression != 6) return true;
    const qint64 row = (width * bits + 31) / 32 * 4;
    const qint64 room = file.size() - offset;
    return row == 0 || height <= room / row;
}

bool StartsAsJpeg(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.peek(3) == QByteArray("\xFF\xD8\xFF", 3);
}

}  // namespace

bool PictureDataComplete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.peek(64);
    if (head.startsWith("GIF8")) return GifFirstPictureWhole(file.readAll());
    if (head.startsWith("BM")) return BmpPixelsWhole(head, file);
    return true;
}

QImage ReadWholePicture(const QString& path, int maxSide) {
    const auto fitted = [maxSide](QSize natural) {
        if (std::max(natural.width(), natural.height()) <= maxSide) return natural;
        // The preview box's own rounding, so the decoded copy is the preview's size exactly.
        return FittedSize(natural.width(), natural.height(), maxSide).expandedTo(QSize(1, 1));
    };
    if (StartsAsJpeg(path)) return LoadScaledPicture(path, fitted);
    if (!PictureDataComplete(path)) return QImage();
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isEmpty() && fitted(size) != size) reader.setScaledSize(fitted(size));
    QImage picture = reader.read();
    // A header may give a size other than what is read (a GIF's screen far wider than it says):
    // what is handed on is never larger than was asked.
    if (!picture.isNull() && fitted(picture.size()) != picture.size())
        picture = picture.scaled(fitted(picture.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

QString InvalidPictureMessage(const QString& path) {
    return QStringLiteral("错误！ ") + QFileInfo(path).fileName() + QStringLiteral("：无效图片");
}

QImage ReadPickedPicture(const QString& path, int maxSide) {
    QImage picture = ReadWholePicture(path, maxSide);
    if (picture.isNull()) MsgBox(InvalidPictureMessage(path), vbInformation, QStringLiteral("提示"));
    return picture;
}

bool AcceptPickedPicture(const QString& path) { return !ReadPickedPicture(path).isNull(); }
