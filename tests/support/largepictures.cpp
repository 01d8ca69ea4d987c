#include "support/largepictures.h"

#include "imaging/wholepicture.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace testsupport {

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

bool WriteLargePng(const QString& path, int width, int height, bool interlaced) {
    QByteArray header;
    PutBig32(header, quint32(width));
    PutBig32(header, quint32(height));
    header.append(char(1)).append('\0').append('\0').append('\0').append(char(interlaced ? 1 : 0));
    // Every row (of every pass, when interlaced) is its filter byte and zero bits.
    QByteArray raw;
    if (interlaced) {
        // The seven passes' rows, each of its own width.
        const int starts[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& p : starts) {
            const qint64 w = (qint64(width) - p[0] + p[2] - 1) / p[2], h = (qint64(height) - p[1] + p[3] - 1) / p[3];
            if (w <= 0 || h <= 0) continue;
            raw += QByteArray(qsizetype(h * (1 + (w + 7) / 8)), '\0');
        }
    } else {
        raw = QByteArray(qsizetype(height * (1 + (qint64(width) + 7) / 8)), '\0');
    }
    const QByteArray data = qCompress(raw, 9).mid(4);  // the zlib stream alone
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QByteArray("\x89PNG\r\n\x1a\n", 8));
    file.write(PngChunk("IHDR", header));
    file.write(PngChunk("IDAT", data));
    file.write(PngChunk("IEND", QByteArray()));
    return file.error() == QFile::NoError;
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

}  // namespace testsupport
