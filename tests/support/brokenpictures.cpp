#include "support/brokenpictures.h"

#include "support/fixtures.h"

#include <QBuffer>
#include <QImage>

#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace testsupport {
namespace {
constexpr int kWidth = 48, kHeight = 40;

QRgb Stripe(int x, int y) { return qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256); }

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage Stripes() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) image.setPixel(x, y, Stripe(x, y));
    return image;
}

void Little(QByteArray& out, quint32 v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}
}  // namespace

QByteArray JpegOfKind(JpegKind kind) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    const bool cmyk = kind == JpegKind::Cmyk || kind == JpegKind::Ycck;
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = cmyk ? 4 : 3;
    cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    if (kind == JpegKind::Cmyk) jpeg_set_colorspace(&cinfo, JCS_CMYK);
    if (kind == JpegKind::Ycck) jpeg_set_colorspace(&cinfo, JCS_YCCK);
    jpeg_set_quality(&cinfo, 90, TRUE);
    if (kind == JpegKind::Progressive) jpeg_simple_progression(&cinfo);
    if (kind == JpegKind::Restarts) cinfo.restart_interval = 1;
    // Adobe's marker, which says the inks are stored inverted, as CMYK files carry it.
    cinfo.write_Adobe_marker = cmyk;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(kWidth) * size_t(cinfo.input_components));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const QRgb c = Stripe(x, y);
            JSAMPLE* p = &row[size_t(x * cinfo.input_components)];
            if (cmyk) {  // inverted inks with full black: the colour itself
                p[0] = JSAMPLE(qRed(c));
                p[1] = JSAMPLE(qGreen(c));
                p[2] = JSAMPLE(qBlue(c));
                p[3] = 255;
            } else {
                p[0] = JSAMPLE(qRed(c));
                p[1] = JSAMPLE(qGreen(c));
                p[2] = JSAMPLE(qBlue(c));
            }
        }
        JSAMPROW at = row.data();
        jpeg_write_scanlines(&cinfo, &at, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

QByteArray BmpOfKind(BmpKind kind) {
    if (kind == BmpKind::Rows) return Encoded(Stripes(), "BMP");
    const bool four = kind == BmpKind::Runs4NoSize;
    // Runs of a colour across each row, a few pixels written as they are, then the end of the row.
    QByteArray data;
    for (int y = 0; y < kHeight; ++y) {
        const int colour = y % (four ? 16 : 256);
        data.append(char(kWidth - 8)).append(char(four ? (colour << 4 | colour) : colour));
        data.append('\0').append(char(8));  // eight pixels as they are
        data.append(four ? QByteArray(4, char(0x12)) : QByteArray(8, char(y)));
        data.append('\0').append('\0');
    }
    data.append('\0').append(char(1));
    const int colours = four ? 16 : 256;
    QByteArray out("BM");
    const quint32 offset = 14 + 40 + quint32(colours) * 4;
    Little(out, offset + quint32(data.size()), 4);
    Little(out, 0, 4);
    Little(out, offset, 4);
    Little(out, 40, 4);
    Little(out, kWidth, 4);
    Little(out, kHeight, 4);
    Little(out, 1, 2);
    Little(out, four ? 4 : 8, 2);
    Little(out, four ? 2 : 1, 4);
    Little(out, kind == BmpKind::Runs8 ? quint32(data.size()) : 0, 4);
    Little(out, 2835, 4);
    Little(out, 2835, 4);
    Little(out, quint32(colours), 4);
    Little(out, 0, 4);
    for (int i = 0; i < colours; ++i) Little(out, quint32(i * 255 / (colours - 1)) * 0x010101, 4);
    return out + data;
}

QByteArray AnimatedGif() {
    // The first GIF up to its trailer, then the picture blocks of two more (after the header and
    // the four-colour table), then the trailer.
    constexpr int kFirstBlock = 13 + 12;
    QByteArray gif = GifBytes(60, 40, 1).chopped(1);
    for (const int colour : {2, 3}) gif += GifBytes(60, 40, colour).mid(kFirstBlock).chopped(1);
    return gif + char(0x3B);
}

QList<PictureFile> WholePictureFiles() {
    return {
        {QStringLiteral("baseline.jpg"), JpegOfKind(JpegKind::Baseline)},
        {QStringLiteral("progressive.jpg"), JpegOfKind(JpegKind::Progressive)},
        {QStringLiteral("restarts.jpg"), JpegOfKind(JpegKind::Restarts)},
        {QStringLiteral("cmyk.jpg"), JpegOfKind(JpegKind::Cmyk)},
        {QStringLiteral("ycck.jpg"), JpegOfKind(JpegKind::Ycck)},
        {QStringLiteral("rows.bmp"), BmpOfKind(BmpKind::Rows)},
        {QStringLiteral("runs8.bmp"), BmpOfKind(BmpKind::Runs8)},
        {QStringLiteral("runs8-nosize.bmp"), BmpOfKind(BmpKind::Runs8NoSize)},
        {QStringLiteral("runs4-nosize.bmp"), BmpOfKind(BmpKind::Runs4NoSize)},
        {QStringLiteral("stripes.gif"), GifBytes(60, 40, 1)},
        {QStringLiteral("animated.gif"), AnimatedGif()},
        {QStringLiteral("stripes.png"), Encoded(Stripes(), "PNG")},
    };
}

QList<PictureFile> BrokenPictureFiles() {
    QList<PictureFile> broken{
        {QStringLiteral("empty.jpg"), QByteArray()},
        {QStringLiteral("text.jpg"), QByteArray("这不是图片，只是一段文字。\n")},
    };
    for (const PictureFile& whole : WholePictureFiles()) {
        broken.append({QStringLiteral("cut-") + whole.name, whole.bytes.left(whole.bytes.size() / 2)});
        // Only the last blocks missing: the end marker and a little of the last scan.
        if (whole.name.endsWith(QLatin1String(".jpg")))
            broken.append({QStringLiteral("end-") + whole.name, whole.bytes.left(whole.bytes.size() - 12)});
    }
    // Every byte of its first picture, and no more: the animation lost its later pictures.
    broken.append({QStringLiteral("first-picture-of-animated.gif"), GifBytes(60, 40, 1).chopped(1)});
    const QByteArray jpeg = JpegOfKind(JpegKind::Baseline);
    broken.append({QStringLiteral("jpeg-named.bmp"), jpeg.left(jpeg.size() / 2)});
    return broken;
}

QList<PictureFile> MisnamedPictureFiles() {
    return {
        {QStringLiteral("png-named.jpg"), Encoded(Stripes(), "PNG")},
        {QStringLiteral("bmp-named.jpg"), BmpOfKind(BmpKind::Rows)},
        {QStringLiteral("gif-named.jpg"), GifBytes(60, 40, 2)},
        {QStringLiteral("jpeg-named.png"), JpegOfKind(JpegKind::Baseline)},
    };
}

// The JPEG with an Exif block giving the orientation, in Intel or Motorola byte order, another
// tag before it as cameras write them.
QByteArray JpegWithOrientation(const QByteArray& jpeg, int orientation, bool little) {
    const auto number = [little](quint32 v, int bytes) {
        QByteArray b;
        for (int k = 0; k < bytes; ++k) b.append(char(little ? v >> (8 * k) : v >> (8 * (bytes - 1 - k))));
        return b;
    };
    QByteArray tiff = little ? QByteArray("II") : QByteArray("MM");
    tiff += number(42, 2) + number(8, 4) + number(2, 2);
    tiff += number(0x010F, 2) + number(2, 2) + number(4, 4) + QByteArray("Cam", 4);  // the maker
    tiff += number(0x0112, 2) + number(3, 2) + number(1, 4) + number(quint32(orientation), 2) + number(0, 2);
    tiff += number(0, 4);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xFF);
    return jpeg.left(2) + segment + body + jpeg.mid(2);
}

QList<PictureFile> UnreadKindPictureFiles() {
    // A lossless WebP of one pixel: its container, whose size counts what follows it, around the
    // picture's chunk.
    const QByteArray chunk = QByteArray("VP8L") + QByteArray::fromHex("0a000000") +
                             QByteArray::fromHex("2f000000100710110188880800");
    QByteArray webp("RIFF");
    Little(webp, quint32(4 + chunk.size()), 4);
    webp += "WEBP" + chunk;
    // A TIFF of one grey pixel: its header, the pixel, then one directory of six entries.
    QByteArray tiff("II*");
    tiff.append('\0');
    Little(tiff, 9, 4);  // the directory's place, after the pixel
    tiff.append(char(0x80));
    Little(tiff, 6, 2);
    const auto entry = [&tiff](quint16 tag, quint16 type, quint32 value) {
        Little(tiff, tag, 2);
        Little(tiff, type, 2);
        Little(tiff, 1, 4);
        Little(tiff, value, 4);
    };
    entry(256, 3, 1);  // width
    entry(257, 3, 1);  // height
    entry(258, 3, 8);  // bits per sample
    entry(262, 3, 1);  // black is zero
    entry(273, 4, 8);  // where the pixel is
    entry(279, 4, 1);  // its byte count
    Little(tiff, 0, 4);
    return {
        {QStringLiteral("WebP-named.jpg"), webp},
        {QStringLiteral("TIFF-named.jpg"), tiff},
    };
}

}  // namespace testsupport
