#include "imaging/wholepicture.h"

#include "imaging/picturepreparation.h"
#include "imaging/previewlayout.h"
#include "platform/picturekind.h"
#include "platform/prompts.h"
#include "platform/workaside.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

quint32 Little32(const QByteArray& b, int at) {
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16 |
           quint32(uchar(b[at + 3])) << 24;
}
quint16 Little16(const QByteArray& b, int at) { return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8); }

// The blocks of a GIF, every picture's and extension's sub-blocks ending inside the file, up to
// its trailer: a GIF cut after its first picture (an animation that lost its later frames) is cut
// all the same, though its first picture alone is whole.
bool GifWhole(const QByteArray& b) {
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
    bool pictures = false;
    while (at < b.size()) {
        const uchar kind = uchar(b[at]);
        if (kind == 0x21) {  // an extension: its label, then sub-blocks
            at += 2;
            if (!skipSubBlocks(at)) return false;
        } else if (kind == 0x2C) {  // a picture: its descriptor, colour table, code size, data
            if (at + 11 > b.size()) return false;
            at += 10 + colourTable(uchar(b[at + 9])) + 1;
            if (!skipSubBlocks(at)) return false;
            pictures = true;
        } else {
            return kind == 0x3B && pictures;  // the trailer after at least one picture
        }
    }
    return false;
}

quint32 Big32(const QByteArray& b, qsizetype at) {
    return quint32(uchar(b[at])) << 24 | quint32(uchar(b[at + 1])) << 16 | quint32(uchar(b[at + 2])) << 8 |
           quint32(uchar(b[at + 3]));
}

// The chunks of a PNG, each whole and matching its check sum, up to its end chunk. The PNG
// decoder writes its complaint about a cut or damaged file straight to stderr, past the program's
// message handler, so such a file never reaches it.
bool PngWhole(const QByteArray& b) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!b.startsWith(signature)) return false;
    qsizetype at = signature.size();
    while (at + 12 <= b.size()) {
        const qint64 length = Big32(b, at);
        if (length > b.size() - at - 12) return false;
        if (Crc32(b.constData() + at + 4, qsizetype(length) + 4) != Big32(b, at + 8 + qsizetype(length))) return false;
        if (b.mid(at + 4, 4) == "IEND") return true;
        at += 12 + qsizetype(length);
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

// The largest canvas a GIF's reader paints on: its screen, or a picture reaching past it.
QSize GifCanvas(const QByteArray& b) {
    if (b.size() < 13) return QSize();
    qint64 width = Little16(b, 6), height = Little16(b, 8);
    const auto colourTable = [](uchar flags) { return flags & 0x80 ? 3 * (1 << ((flags & 7) + 1)) : 0; };
    qsizetype at = 13 + colourTable(uchar(b[10]));
    while (at < b.size()) {
        const uchar kind = uchar(b[at]);
        if (kind == 0x2C && at + 10 <= b.size()) {
            width = std::max<qint64>(width, qint64(Little16(b, int(at + 1))) + Little16(b, int(at + 5)));
            height = std::max<qint64>(height, qint64(Little16(b, int(at + 3))) + Little16(b, int(at + 7)));
            at += 10 + colourTable(uchar(b[at + 9])) + 1;
        } else if (kind == 0x21) {
            at += 2;
        } else {
            break;
        }
        while (at < b.size()) {  // the sub-blocks, up to the empty one
            const int length = uchar(b[at++]);
            if (length == 0) break;
            at += length;
        }
    }
    return QSize(int(std::min<qint64>(width, 1 << 17)), int(std::min<qint64>(height, 1 << 17)));
}

// The size a BMP's header gives.
QSize BmpCanvas(const QByteArray& b) {
    if (b.size() < 26) return QSize();
    if (Little32(b, 14) == 12) return QSize(Little16(b, 18), Little16(b, 20));
    const qint64 width = std::abs(qint64(qint32(Little32(b, 18))));
    const qint64 height = std::abs(qint64(qint32(Little32(b, 22))));
    return QSize(int(std::min<qint64>(width, 1 << 30)), int(std::min<qint64>(height, 1 << 30)));
}

// Whether a PNG's compressed data can fill its picture: deflate makes at most 1,032 bytes of one,
// so data far smaller than its rows is a header that promises what no file of that size holds.
// Computed unsigned, each step within 64 bits: a row of 2^31 pixels of 64 bits is 2^37 bytes, and
// the rows are divided into what the data can make, never multiplied out.
bool PngDataCanFill(const QByteArray& b) {
    if (b.size() < 33) return true;
    const quint64 width = Big32(b, 16), height = Big32(b, 20);
    const quint64 depth = uchar(b[24]);
    const quint64 channels = std::array<quint64, 7>{1, 1, 3, 1, 2, 1, 4}[std::min<size_t>(uchar(b[25]), 6)];
    const quint64 rowBytes = 1 + (width * std::min<quint64>(depth, 16) * channels + 7) / 8;
    quint64 data = 0;
    for (qsizetype at = 8; at + 12 <= b.size();) {
        const quint32 length = Big32(b, at);
        if (b.mid(at + 4, 4) == "IDAT") data += length;
        if (length > quint64(b.size())) break;
        at += 12 + qsizetype(length);
    }
    const quint64 made = (data + 1) * 1032;  // data is below 2^32 chunks of 2^32 bytes: no overflow
    return height <= made / rowBytes;
}

// Whether a GIF's pictures can fill its canvas: each LZW code of at least 3 bits stands for at most
// 4,096 pixels, so a file makes at most bytes × 8 / 3 × 4,096 pixels.
bool GifCanFill(QSize canvas, qint64 fileSize) {
    const qint64 pixels = qint64(canvas.width()) * canvas.height();
    return pixels <= kUnfilledPictureMaxPixels || pixels / 4096 <= fileSize * 8 / 3;
}

// Whether a BMP's pixel data can fill its rows: uncompressed rows are counted against the file by
// PictureDataComplete; run-length data ends a row in 2 bytes and jumps 255 rows in 4, so a file
// of n bytes reaches at most 64·n rows.
bool BmpCanFill(const QByteArray& b, QSize canvas, qint64 fileSize) {
    if (b.size() < 34 || Little32(b, 14) == 12) return true;
    const quint32 compression = Little32(b, 30);
    if (compression != 1 && compression != 2) return true;
    const qint64 pixels = qint64(canvas.width()) * canvas.height();
    return pixels <= kUnfilledPictureMaxPixels || canvas.height() / 64 <= fileSize;
}

// A PNG's size from its header, each side capped where no reader goes.
QSize PngCanvas(const QByteArray& b) {
    if (b.size() < 24) return QSize();
    return QSize(int(std::min<quint32>(Big32(b, 16), 1u << 30)), int(std::min<quint32>(Big32(b, 20), 1u << 30)));
}

bool StartsAsJpeg(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.peek(3) == QByteArray("\xFF\xD8\xFF", 3);
}

}  // namespace

quint32 Crc32(const char* data, qsizetype size) {
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) c = table[(c ^ uchar(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool PictureDataComplete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.peek(64);
    if (head.startsWith("GIF8")) return GifWhole(file.readAll());
    if (head.startsWith("\x89PNG")) return PngWhole(file.readAll());
    if (head.startsWith("BM")) return BmpPixelsWhole(head, file);
    return true;
}

namespace {

// What a file's headers say: its kind, the picture's size as stored, and whether its data can fill
// that picture. fileSize is the file's size where bytes holds only its headers (a BMP's).
struct HeaderPromise {
    QString kind;
    QSize size;
    bool canFill = true;
};

HeaderPromise PromiseOf(const QByteArray& bytes, qint64 fileSize) {
    HeaderPromise promise;
    promise.kind = PictureKindOfHead(bytes.left(16));
    if (fileSize < 0) fileSize = bytes.size();
    if (promise.kind == u"JPEG") {
        promise.canFill = JpegScansCanFill(bytes, &promise.size);
    } else if (promise.kind == u"PNG") {
        promise.size = PngCanvas(bytes);
        promise.canFill = PngDataCanFill(bytes);
    } else if (promise.kind == u"GIF") {
        promise.size = GifCanvas(bytes);
        promise.canFill = GifCanFill(promise.size, fileSize);
    } else if (promise.kind == u"BMP") {
        promise.size = BmpCanvas(bytes);
        promise.canFill = BmpCanFill(bytes, promise.size, fileSize);
    }
    return promise;
}

bool Oversized(QSize size) { return qint64(size.width()) * size.height() > kPictureMaxPixels; }

// The bytes the promise is judged from: a GIF's pictures and a PNG's data lie anywhere in it; a
// JPEG's scans are walked to its end; a BMP's headers are its first bytes.
QByteArray PromisingBytes(QFile& file) {
    const QString kind = PictureKindOfHead(file.peek(16));
    const bool whole = kind == u"GIF" || kind == u"PNG" || kind == u"JPEG";
    return whole ? file.readAll() : file.read(64);
}

}  // namespace

bool JpegScansCanFill(const QByteArray& b, QSize* size) {
    const auto byte = [&b](qsizetype at) { return uchar(b[at]); };
    const auto big16 = [&](qsizetype at) { return int(byte(at)) << 8 | byte(at + 1); };
    const qsizetype n = b.size();
    if (n < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return false;
    struct Component {
        int id, h, v;
        bool firstDcScan = false;
    };
    std::vector<Component> components;
    qint64 width = 0, height = 0;
    int hMax = 1, vMax = 1;
    bool frame = false, huffmanBlocks = false;
    qsizetype at = 2;
    while (true) {
        // The next marker; stray bytes and fill bytes before it are skipped, as the library skips them.
        while (at < n && byte(at) != 0xFF) ++at;
        while (at < n && byte(at) == 0xFF) ++at;
        if (at >= n) return false;  // no end marker: cut short
        const uchar marker = byte(at++);
        if (marker == 0xD9) {
            if (!frame) return false;
            return std::all_of(components.begin(), components.end(), [](const Component& c) { return c.firstDcScan; });
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a length
        if (marker == 0xD8 || at + 2 > n) return false;
        const int length = big16(at);
        const qsizetype body = at + 2, end = at + length;
        if (length < 2 || end > n) return false;
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (frame || length < 8) return false;
            height = big16(body + 1);
            width = big16(body + 3);
            const int count = byte(body + 5);
            if (count == 0 || length < 8 + 3 * count) return false;
            for (int k = 0; k < count; ++k) {
                const uchar sampling = byte(body + 7 + 3 * k);
                const Component c{byte(body + 6 + 3 * k), std::max(1, sampling >> 4), std::max(1, sampling & 15)};
                hMax = std::max(hMax, c.h);
                vMax = std::max(vMax, c.v);
                components.push_back(c);
            }
            // DCT blocks coded by Huffman tables: baseline, extended and progressive. Arithmetic
            // coding may spend less than a bit on a block, so only the scans' presence is asked there.
            huffmanBlocks = marker <= 0xC2;
            frame = true;
            if (size) *size = QSize(int(width), int(height));
        } else if (marker == 0xDA) {
            if (!frame || length < 6) return false;
            const int count = byte(body);
            if (count == 0 || length < 6 + 2 * count) return false;
            const int spectralStart = byte(body + 1 + 2 * count);
            const int approximationHigh = byte(body + 3 + 2 * count) >> 4;
            // The scan's data: up to the next marker that is no restart, stuffed zeros included.
            qsizetype q = end, next = -1;
            while (next < 0) {
                const void* ff = std::memchr(b.constData() + q, 0xFF, size_t(n - q));
                if (!ff) return false;
                qsizetype r = static_cast<const char*>(ff) - b.constData() + 1;
                while (r < n && byte(r) == 0xFF) ++r;
                if (r >= n) return false;
                if (byte(r) == 0x00 || (byte(r) >= 0xD0 && byte(r) <= 0xD7)) q = r + 1;
                else next = static_cast<const char*>(ff) - b.constData();
            }
            if (spectralStart == 0 && approximationHigh == 0) {
                // A first DC scan codes every block of its components with a Huffman code of at
                // least one bit: interleaved, by whole units of every component's blocks.
                qint64 blocks = 0, unitBlocks = 0;
                for (int k = 0; k < count; ++k) {
                    const int id = byte(body + 1 + 2 * k);
                    auto c = std::find_if(components.begin(), components.end(), [id](const Component& x) { return x.id == id; });
                    if (c == components.end()) return false;
                    c->firstDcScan = true;
                    const qint64 w = (width * c->h + hMax - 1) / hMax, h = (height * c->v + vMax - 1) / vMax;
                    blocks += ((w + 7) / 8) * ((h + 7) / 8);
                    unitBlocks += c->h * c->v;
                }
                if (count > 1) blocks = ((width + 8 * hMax - 1) / (8 * hMax)) * ((height + 8 * vMax - 1) / (8 * vMax)) * unitBlocks;
                if (huffmanBlocks && blocks > qint64(next - end) * 8) return false;
            }
            at = next;
            continue;
        }
        at = end;
    }
}

bool ReadingWithinBound(const QByteArray& bytes, qint64 fileSize) {
    const HeaderPromise promise = PromiseOf(bytes, fileSize);
    return promise.canFill && !Oversized(promise.size);
}

bool ReadingWithinBound(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return true;
    return ReadingWithinBound(PromisingBytes(file), file.size());
}

QSize OversizedPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QSize();
    const QByteArray bytes = PromisingBytes(file);
    const HeaderPromise promise = PromiseOf(bytes, file.size());
    if (promise.kind.isEmpty() || !promise.canFill || !Oversized(promise.size)) return QSize();
    file.close();
    // Broken before large: a cut file is told as broken whatever its header promises.
    if (!PictureDataComplete(path)) return QSize();
    if (promise.kind == u"JPEG" && JpegOrientation(bytes) >= 5) return promise.size.transposed();
    return promise.size;
}

QString TooLargePictureText(QSize size) {
    return QStringLiteral("图片太大（%1×%2 像素），请选择不超过 ").arg(size.width()).arg(size.height()) +
           QString::fromUtf16(kPictureMaxPixelsText) + QStringLiteral("的图片。");
}

QSize PictureSizeAsShown(const QString& path) {
    const QSize stored = QImageReader(path).size();
    if (!stored.isValid() || !StartsAsJpeg(path)) return stored;
    QFile file(path);
    // The Exif block is among the first segments, each at most 64 KB.
    if (!file.open(QIODevice::ReadOnly)) return stored;
    return JpegOrientation(file.read(256 * 1024)) >= 5 ? stored.transposed() : stored;
}

QString UnreadPictureKind(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return UnreadPictureKindOfHead(file.peek(16));
}

void AllowWholePictureReaders() {
    // Once, before the first read: what a test or a caller sets afterwards stays its own.
    static const bool allowed = [] {
        const int limit = QImageReader::allocationLimit();
        if (limit != 0 && limit < kPictureReaderLimitMb) QImageReader::setAllocationLimit(kPictureReaderLimitMb);
        return true;
    }();
    (void)allowed;
}

namespace {

QImage ReadWholePictureHere(const QString& path, int maxSide) {
    const auto fitted = [maxSide](QSize natural) {
        if (std::max(natural.width(), natural.height()) <= maxSide) return natural;
        // The preview box's own rounding, so the decoded copy is the preview's size exactly.
        return FittedSize(natural.width(), natural.height(), maxSide).expandedTo(QSize(1, 1));
    };
    // The JPEG readers judge the bound themselves, from the bytes they read.
    if (StartsAsJpeg(path)) return LoadScaledPicture(path, fitted);
    if (!PictureDataComplete(path) || !UnreadPictureKind(path).isEmpty()) return QImage();
    // Before the reader looks at the header: a PNG reader complains of a size past its limits.
    if (!ReadingWithinBound(path)) return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(false);  // an orientation tag is a JPEG's, which its own decoder applies
    const QSize size = reader.size();
    if (!size.isEmpty() && fitted(size) != size) reader.setScaledSize(fitted(size));
    QImage picture = reader.read();
    // A header may give a size other than what is read (a GIF's screen far wider than it says):
    // what is handed on is never larger than was asked.
    if (!picture.isNull() && fitted(picture.size()) != picture.size())
        picture = picture.scaled(fitted(picture.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

}  // namespace

namespace {

// For each new pixel along one side, the old pixels it takes and their weights (summing to 1).
struct Taps {
    std::vector<int> first;   // per new pixel: index of its first weight
    std::vector<int> source;  // per weight: the old pixel
    std::vector<float> weight;
};

Taps TapsFor(double from, double length, int oldCount, int newCount) {
    Taps taps;
    const double step = length / newCount;
    const auto clampIndex = [oldCount](qint64 i) { return int(std::clamp<qint64>(i, 0, oldCount - 1)); };
    for (int n = 0; n < newCount; ++n) {
        taps.first.push_back(int(taps.source.size()));
        if (step >= 1) {
            // Going down: each old pixel weighed by how much of the new pixel's span it covers.
            const double a = from + n * step, b = a + step;
            for (qint64 i = qint64(std::floor(a)); i < qint64(std::ceil(b)); ++i) {
                const double cover = std::min<double>(b, double(i + 1)) - std::max<double>(a, double(i));
                if (cover <= 0) continue;
                taps.source.push_back(clampIndex(i));
                taps.weight.push_back(float(cover / step));
            }
        } else {
            // Going up: between the two old pixels whose centres are either side of the new one's.
            const double centre = from + (n + 0.5) * step - 0.5;
            const qint64 i = qint64(std::floor(centre));
            const double t = centre - double(i);
            taps.source.push_back(clampIndex(i));
            taps.weight.push_back(float(1 - t));
            taps.source.push_back(clampIndex(i + 1));
            taps.weight.push_back(float(t));
        }
    }
    taps.first.push_back(int(taps.source.size()));
    return taps;
}

}  // namespace

QImage ResampledPart(const QImage& picture, const QRectF& part, QSize size) {
    if (picture.isNull() || size.isEmpty() || part.isEmpty()) return QImage();
    const QImage in = picture.convertToFormat(QImage::Format_RGB32);
    const Taps across = TapsFor(part.x(), part.width(), in.width(), size.width());
    const Taps down = TapsFor(part.y(), part.height(), in.height(), size.height());
    // Across first, only over the rows that the new rows take; then down.
    const int rowFrom = *std::min_element(down.source.begin(), down.source.end());
    const int rowTo = *std::max_element(down.source.begin(), down.source.end());
    const int rows = rowTo - rowFrom + 1;
    std::vector<float> wide(size_t(rows) * size_t(size.width()) * 3);
    for (int y = 0; y < rows; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(in.constScanLine(rowFrom + y));
        float* out = wide.data() + size_t(y) * size_t(size.width()) * 3;
        for (int x = 0; x < size.width(); ++x, out += 3) {
            float r = 0, g = 0, b = 0;
            for (int k = across.first[size_t(x)]; k < across.first[size_t(x) + 1]; ++k) {
                const QRgb c = line[across.source[size_t(k)]];
                const float w = across.weight[size_t(k)];
                r += w * float(qRed(c));
                g += w * float(qGreen(c));
                b += w * float(qBlue(c));
            }
            out[0] = r, out[1] = g, out[2] = b;
        }
    }
    QImage made(size, QImage::Format_RGB32);
    if (made.isNull()) return made;
    const auto byte = [](float v) { return int(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(made.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            float r = 0, g = 0, b = 0;
            for (int k = down.first[size_t(y)]; k < down.first[size_t(y) + 1]; ++k) {
                const float* c = wide.data() + (size_t(down.source[size_t(k)] - rowFrom) * size_t(size.width()) + size_t(x)) * 3;
                const float w = down.weight[size_t(k)];
                r += w * c[0];
                g += w * c[1];
                b += w * c[2];
            }
            line[x] = qRgb(byte(r), byte(g), byte(b));
        }
    }
    return made;
}

QImage ReadPicturePart(const QString& path, const QRectF& asked, QSize size) {
    AllowWholePictureReaders();
    // At the picture's own scale its pixels are handed on as they are: a part lying between whole
    // pixels would average two of them into each, halving a fine detail's spread.
    QRectF part = asked;
    if (qAbs(part.width() - size.width()) < 1e-4 * size.width() && qAbs(part.height() - size.height()) < 1e-4 * size.height())
        part = QRectF(QPointF(std::round(part.x()), std::round(part.y())), QSizeF(size));
    const QSize natural = PictureSizeAsShown(path);
    if (natural.isEmpty() || size.isEmpty() || part.isEmpty()) return QImage();
    if (!part.intersects(QRectF(QPointF(0, 0), QSizeF(natural)))) return QImage();
    // Before anything is decoded: a file cut short or past the bound gives no part either.
    if (!UnreadPictureKind(path).isEmpty() || !ReadingWithinBound(path)) return QImage();
    // The scale the part is wanted at, never above the picture's own.
    const double scale = std::min(1.0, std::max(size.width() / part.width(), size.height() / part.height()));
    const auto partAt = [&](QSize read) {
        const double kx = double(read.width()) / natural.width(), ky = double(read.height()) / natural.height();
        return QRectF(part.x() * kx, part.y() * ky, part.width() * kx, part.height() * ky);
    };
    // The part's pixels as read, a pixel of margin round them for the resampling at its edges.
    const auto around = [](const QRectF& r, QSize read) {
        return r.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(QRect(QPoint(0, 0), read));
    };
    if (StartsAsJpeg(path)) {
        // Twice the scale wanted where that is less than the picture's own: the DCT's own reduction
        // smooths more than an average over the new pixels does, which then does most of it.
        const int eighths = JpegScaleCovering(natural, QSizeF(natural) * std::min(1.0, 2 * scale));
        const QSize read(int((qint64(natural.width()) * eighths + 7) / 8), int((qint64(natural.height()) * eighths + 7) / 8));
        const QRectF wanted = partAt(read);
        const QRect at = around(wanted, read);
        const QImage pixels = LoadJpegPart(path, eighths, at);
        if (pixels.size() != at.size()) return QImage();
        return ResampledPart(pixels, wanted.translated(-at.topLeft()), size);
    }
    if (!PictureDataComplete(path)) return QImage();
    const int longer = std::max(natural.width(), natural.height());
    const QImage whole = ReadWholePictureHere(path, std::clamp(int(std::ceil(longer * scale)), 1, longer));
    if (whole.isNull()) return QImage();
    const QRectF wanted = partAt(whole.size());
    const QRect at = around(wanted, whole.size());
    return ResampledPart(whole.copy(at), wanted.translated(-at.topLeft()), size);
}

std::optional<QImage> ReadWholePicture(const QString& path, int maxSide) {
    AllowWholePictureReaders();
    // A large photo takes seconds even read small: aside, while its window shows the wait cursor.
    return ResultAside<QImage>([path, maxSide] { return ReadWholePictureHere(path, maxSide); });
}

QString PictureRefusalText(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const QString kind = UnreadPictureKind(path);
    if (!kind.isEmpty())
        return name + QStringLiteral("：是 ") + kind + QStringLiteral(" 格式的图片，本软件只能读取 JPG、GIF、PNG 和 BMP 图片");
    const QSize oversized = OversizedPicture(path);
    if (oversized.isValid()) return name + QStringLiteral("：") + TooLargePictureText(oversized);
    return name + QStringLiteral("：无效图片");
}

QString InvalidPictureMessage(const QString& path) {
    if (!UnreadPictureKind(path).isEmpty()) return PictureRefusalText(path);
    return QStringLiteral("错误！ ") + PictureRefusalText(path);
}

QString PictureKind(const QString& path) { return PictureKindOfFile(path); }

QString PictureKindOfName(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg") return QStringLiteral("JPEG");
    if (suffix == u"png") return QStringLiteral("PNG");
    if (suffix == u"gif") return QStringLiteral("GIF");
    if (suffix == u"bmp") return QStringLiteral("BMP");
    return QString();
}

bool PictureKindDiffersFromName(const QString& path) {
    const QString named = PictureKindOfName(path);
    const QString held = PictureKind(path);
    return !named.isEmpty() && !held.isEmpty() && held != named;
}

void TellPictureRefused(const QString& path) {
    MsgBox(InvalidPictureMessage(path), vbInformation, QString::fromUtf16(kPictureRefusalTitle));
}

std::optional<QImage> ReadPickedPicture(const QString& path, int maxSide) {
    std::optional<QImage> picture = ReadWholePicture(path, maxSide);
    if (picture && picture->isNull()) TellPictureRefused(path);
    return picture;
}

bool AcceptPickedPicture(const QString& path) {
    const std::optional<QImage> picture = ReadPickedPicture(path);
    return picture && !picture->isNull();
}
