#include "imaging/wholepicture.h"

#include "imaging/picturepreparation.h"
#include "imaging/previewlayout.h"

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

// The pixel rows of an uncompressed BMP, or the compressed data its header counts, in the file.
bool BmpPixelsWhole(const QByteArray& head, qint64 fileSize) {
    if (head.size() < 26 || !head.startsWith("BM")) return false;
    const qint64 offset = Little32(head, 10);
    const quint32 headerSize = Little32(head, 14);
    qint64 width = 0, height = 0, bits = 0, compression = 0, imageSize = 0;
    if (headerSize == 12) {  // the old OS/2 header
        width = Little16(head, 18);
        height = Little16(head, 20);
        bits = Little16(head, 24);
    } else {
        if (head.size() < 38) return false;
        width = qint32(Little32(head, 18));
        height = qint32(Little32(head, 22));
        bits = Little16(head, 28);
        compression = Little32(head, 30);
        imageSize = Little32(head, 34);
    }
    // Uncompressed and bit-field pixels: rows padded to 4 bytes. Run-length data: the size the
    // header gives, when it gives one. Anything else is left to Qt's reader.
    qint64 pixels = 0;
    if (compression == 0 || compression == 3 || compression == 6)
        pixels = (std::abs(width) * bits + 31) / 32 * 4 * std::abs(height);
    else if (compression == 1 || compression == 2)
        pixels = imageSize;
    return offset + pixels <= fileSize;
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
    if (head.startsWith("BM")) return BmpPixelsWhole(head, file.size());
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
    if (size.isValid() && fitted(size) != size) reader.setScaledSize(fitted(size));
    return reader.read();
}

QString InvalidPictureMessage(const QString& path) {
    return QStringLiteral("错误！ ") + QFileInfo(path).fileName() + QStringLiteral("：无效图片");
}
