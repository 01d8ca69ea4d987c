/*
 * Identifies a picture's format from its leading bytes rather than its name. PictureKindOfFile
 * peeks at the first 16 bytes of a file, and PictureKindOfHead tests them against signatures. It
 * checks the four formats the program reads first, then falls back to UnreadPictureKindOfHead for
 * formats it only recognises. PictureKindEnding maps only the four read kinds to a file ending.
 */
#include "platform/picturekind.h"

#include <QFile>

QString UnreadPictureKindOfHead(const QByteArray& head) {
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") return QStringLiteral("WebP");
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4))) return QStringLiteral("TIFF");
    if (head.startsWith("8BPS")) return QStringLiteral("PSD");
    // The "ftyp" box sits at offset 4 with its brand at 8; a head shorter than that yields short
    // slices that match nothing.
    if (head.mid(4, 4) == "ftyp") {
        const QByteArray brand = head.mid(8, 4);
        if (brand == "avif" || brand == "avis") return QStringLiteral("AVIF");
        if (brand == "heic" || brand == "heix" || brand == "hevc" || brand == "mif1" || brand == "msf1")
            return QStringLiteral("HEIC");
    }
    return QString();
}

QString PictureKindOfHead(const QByteArray& head) {
    if (head.startsWith(QByteArray("\xFF\xD8\xFF", 3))) return QStringLiteral("JPEG");
    if (head.startsWith("\x89PNG")) return QStringLiteral("PNG");
    if (head.startsWith("GIF8")) return QStringLiteral("GIF");
    if (head.startsWith("BM")) return QStringLiteral("BMP");
    return UnreadPictureKindOfHead(head);
}

QString PictureKindOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    // Peeking leaves the file position unchanged; 16 bytes covers the brand at offsets 8 to 11,
    // and an empty file gives an empty kind.
    return PictureKindOfHead(file.peek(16));
}

QString PictureKindEnding(const QString& kind) {
    if (kind == u"JPEG") return QStringLiteral(".jpg");
    if (kind == u"PNG") return QStringLiteral(".png");
    if (kind == u"GIF") return QStringLiteral(".gif");
    if (kind == u"BMP") return QStringLiteral(".bmp");
    // Unread kinds such as "WebP" also get an empty ending.
    return QString();
}
