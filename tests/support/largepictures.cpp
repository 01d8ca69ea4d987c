#include "support/largepictures.h"

#include "imaging/wholepicture.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/mman.h>

#include <jpeglib.h>

namespace testsupport {

namespace {

// A line of /proc/self/status in kilobytes, as bytes.
qint64 StatusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

}  // namespace

MemoryPeak MeasuredPeak(const std::function<void()>& read) {
    // Writing 5 sets the resident high-water mark back to what is resident now.
    if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
    // The address space's high-water mark is never set back: what earlier work in this process
    // reached and gave up is taken up again by a reservation of no memory while the read runs, so
    // that the mark rises only with what the read itself adds, as in a process of its own.
    const qint64 below = StatusBytes("VmPeak:") - StatusBytes("VmSize:");
    void* reserved = below > 0 ? mmap(nullptr, size_t(below), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
                               : MAP_FAILED;
    const qint64 resident = StatusBytes("VmRSS:"), address = StatusBytes("VmSize:");
    QElapsedTimer clock;
    clock.start();
    read();
    MemoryPeak peak;
    peak.milliseconds = clock.elapsed();
    peak.resident = StatusBytes("VmHWM:") - resident;
    peak.address = StatusBytes("VmPeak:") - address;
    if (reserved != MAP_FAILED) munmap(reserved, size_t(below));
    return peak;
}

bool WriteLargeJpeg(const QString& path, const LargeJpeg& made) {
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(made.width);
    cinfo.image_height = JDIMENSION(made.height);
    cinfo.input_components = made.cmyk ? 4 : 3;
    cinfo.in_color_space = made.cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, made.quality, TRUE);
    if (!made.cmyk) {
        const int sampling = made.fullColour ? 1 : 2;
        cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = sampling;
        for (int c = 1; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    }
    if (made.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(made.width) * size_t(cinfo.input_components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < made.width; ++x) {
            JSAMPLE* p = row.data() + size_t(x) * size_t(cinfo.input_components);
            const int texture = ((x * 7 + y * 13) ^ (x >> 2)) & 15;
            p[0] = JSAMPLE((qint64(x) * 255 / made.width + texture) & 255);
            p[1] = JSAMPLE((qint64(y) * 255 / made.height + texture) & 255);
            p[2] = JSAMPLE((128 + texture * 4) & 255);
            if (made.cmyk) p[3] = JSAMPLE(200 + texture);
        }
        JSAMPROW at = row.data();
        jpeg_write_scanlines(&cinfo, &at, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0;
}

namespace {

void PutBig32(QByteArray& b, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.append(char(v >> shift));
}

void PutLittle(QByteArray& b, quint32 v, int bytes) {
    for (int k = 0; k < bytes; ++k) b.append(char(v >> (8 * k)));
}

}  // namespace

QByteArray PngChunk(const char* type, const QByteArray& data) {
    QByteArray chunk;
    PutBig32(chunk, quint32(data.size()));
    const QByteArray body = QByteArray(type) + data;
    chunk += body;
    PutBig32(chunk, Crc32(body.constData(), body.size()));
    return chunk;
}

QByteArray RunsBmpHead(qint32 width, qint32 height, quint32 dataSize, quint32 colour) {
    const int offset = 14 + 40 + 8;
    QByteArray head("BM");
    PutLittle(head, quint32(offset) + dataSize, 4);
    PutLittle(head, 0, 4);
    PutLittle(head, offset, 4);
    PutLittle(head, 40, 4);
    PutLittle(head, quint32(width), 4);
    PutLittle(head, quint32(height), 4);
    PutLittle(head, 1, 2);
    PutLittle(head, 8, 2);
    PutLittle(head, 1, 4);  // eight-bit runs
    PutLittle(head, dataSize, 4);
    PutLittle(head, 2835, 4);
    PutLittle(head, 2835, 4);
    PutLittle(head, 2, 4);  // two colours
    PutLittle(head, 0, 4);
    PutLittle(head, 0x000000, 4);
    PutLittle(head, colour, 4);
    return head;
}

namespace {

// A zlib stream of count zero bytes, made without them: one block of fixed codes, a literal zero,
// then copies of 258 bytes from one byte back, the rest as literals.
QByteArray ZerosZlib(qint64 count) {
    QByteArray out("\x78\x01", 2);
    quint64 bits = 0;
    int used = 0;
    const auto put = [&](quint32 value, int n) {  // least significant bit first
        bits |= quint64(value) << used;
        used += n;
        for (; used >= 8; used -= 8, bits >>= 8) out.append(char(bits & 0xFF));
    };
    const auto putCode = [&](quint32 code, int n) {  // a code goes most significant bit first
        quint32 reversed = 0;
        for (int k = 0; k < n; ++k) reversed |= ((code >> k) & 1) << (n - 1 - k);
        put(reversed, n);
    };
    put(1, 1);  // the last block
    put(1, 2);  // of fixed codes
    qint64 left = count;
    if (left > 0) {
        putCode(0x30, 8);  // the literal 0
        --left;
    }
    for (; left >= 258; left -= 258) {
        putCode(0xC5, 8);  // length 258
        putCode(0, 5);     // distance 1
    }
    for (; left > 0; --left) putCode(0x30, 8);
    putCode(0, 7);  // the block's end
    if (used > 0) put(0, 8 - used);
    PutBig32(out, quint32(count % 65521) << 16 | 1);  // Adler-32 of zeros
    return out;
}

}  // namespace

bool WriteLargePng(const QString& path, int width, int height, bool interlaced, bool rgb) {
    QByteArray header;
    PutBig32(header, quint32(width));
    PutBig32(header, quint32(height));
    header.append(char(rgb ? 8 : 1)).append(char(rgb ? 2 : 0)).append('\0').append('\0').append(char(interlaced ? 1 : 0));
    // Every row (of every pass, when interlaced) is its filter byte and zero bits.
    const auto rowBytes = [rgb](qint64 w) { return 1 + (rgb ? 3 * w : (w + 7) / 8); };
    qint64 raw = 0;
    if (interlaced) {
        // The seven passes' rows, each of its own width.
        const int starts[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : starts) {
            const qint64 w = (qint64(width) - p[0] + p[2] - 1) / p[2], h = (qint64(height) - p[1] + p[3] - 1) / p[3];
            if (w <= 0 || h <= 0) continue;
            raw += h * rowBytes(w);
        }
    } else {
        raw = height * rowBytes(width);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QByteArray("\x89PNG\r\n\x1a\n", 8));
    file.write(PngChunk("IHDR", header));
    file.write(PngChunk("IDAT", ZerosZlib(raw)));
    file.write(PngChunk("IEND", QByteArray()));
    return file.error() == QFile::NoError;
}

bool WriteLargeBmp(const QString& path, int width, int height) {
    const quint32 row = quint32((qint64(width) * 24 + 31) / 32 * 4);
    const quint32 data = row * quint32(height);
    QByteArray head("BM");
    PutLittle(head, 54 + data, 4);
    PutLittle(head, 0, 4);
    PutLittle(head, 54, 4);
    PutLittle(head, 40, 4);
    PutLittle(head, quint32(width), 4);
    PutLittle(head, quint32(height), 4);
    PutLittle(head, 1, 2);
    PutLittle(head, 24, 2);
    PutLittle(head, 0, 4);  // uncompressed
    PutLittle(head, data, 4);
    PutLittle(head, 2835, 4);
    PutLittle(head, 2835, 4);
    PutLittle(head, 0, 4);
    PutLittle(head, 0, 4);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size()) return false;
    return file.resize(54 + qint64(data));
}

bool WriteLargeGif(const QString& path, int width, int height) {
    QByteArray gif("GIF89a");
    PutLittle(gif, quint32(width), 2);
    PutLittle(gif, quint32(height), 2);
    gif.append(char(0x80)).append('\0').append('\0');  // a colour table of two
    gif.append(QByteArray::fromHex("3060c0ffffff"));
    gif.append(char(0x2C));
    PutLittle(gif, 0, 4);
    PutLittle(gif, quint32(width), 2);
    PutLittle(gif, quint32(height), 2);
    gif.append('\0');
    gif.append(char(2));  // the smallest code size
    // Every pixel is colour 0, so the table's codes from 6 on stand for runs of 2, 3, 4 ... pixels:
    // each code sent is the longest run the table holds, and adds the run one longer.
    constexpr int kClear = 4, kEnd = 5, kFirst = 6, kFull = 4096;
    QByteArray codes;
    quint32 bits = 0;
    int used = 0, codeWidth = 3, next = kFirst;
    const auto put = [&](int code) {
        bits |= quint32(code) << used;
        used += codeWidth;
        for (; used >= 8; used -= 8, bits >>= 8) codes.append(char(bits & 0xFF));
    };
    put(kClear);
    for (qint64 left = qint64(width) * height; left > 0;) {
        const qint64 longest = next == kFirst ? 1 : next - kFirst + 1;
        const qint64 run = std::min(left, longest);
        put(run == 1 ? 0 : int(run) + kFirst - 2);
        left -= run;
        if (left == 0) break;
        if (++next > (1 << codeWidth) && codeWidth < 12) ++codeWidth;
        if (next == kFull) {
            put(kClear);
            next = kFirst;
            codeWidth = 3;
        }
    }
    put(kEnd);
    if (used > 0) codes.append(char(bits & 0xFF));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(char(block.size())).append(block);
    }
    gif.append('\0').append(char(0x3B));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(gif) == gif.size();
}

bool WriteLargeRunsBmp(const QString& path, int width, int height) {
    QByteArray row;
    for (int left = width; left > 0; left -= 255) row.append(char(std::min(left, 255))).append(char(1));
    row.append('\0').append('\0');
    const QByteArray head = RunsBmpHead(width, height, quint32(row.size() * qint64(height) + 2), 0x3060C0);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(head);
    for (int y = 0; y < height; ++y) file.write(row);
    file.write(QByteArray("\0\1", 2));
    return file.error() == QFile::NoError;
}

QByteArray LastScanCut(const QByteArray& jpeg) {
    const qsizetype lastScan = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype data = lastScan + 2 + ((uchar(jpeg[lastScan + 2]) << 8) | uchar(jpeg[lastScan + 3]));
    const qsizetype end = jpeg.size() - 2;
    return jpeg.left(data + (end - data) / 2) + QByteArray("\xFF\xD9", 2);
}

}  // namespace testsupport
