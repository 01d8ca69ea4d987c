#include "imaging/picturepreparation.h"

#include "imaging/dibprocess.h"
#include "imaging/dibsection.h"
#include "imaging/jpegcoefficients.h"
#include "imaging/jpegwriter.h"
#include "imaging/overlaypainting.h"
#include "imaging/reducedjpeg.h"
#include "imaging/watermarksettings.h"
#include "imaging/wholepicture.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/twips.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "platform/workaside.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr double kFitTwips = 9000;

// A size in twips as the grab measures it: the fraction dropped, then whole pixels, halves even.
int TwipsToGrabPixels(double twipsValue) {
    return int(vb::RoundHalfEven(std::trunc(twipsValue) / twips::kPerPixel));
}

// Bytes a picture of that size may take, by the same bound Qt's readers apply (0: no bound).
bool WithinAllocationLimit(QSize size) {
    const qint64 limitMb = QImageReader::allocationLimit();
    if (limitMb <= 0) return true;
    return qint64(size.width()) * size.height() * 4 <= limitMb * 1024 * 1024;
}

// ---- JPEG through libjpeg-turbo, at a reduced DCT scale

struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool truncated;
};

void onJpegError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1); }

// Called by the library as it goes (each row of blocks of each scan): a read whose job was stopped
// (its window closed) ends there rather than after seconds of decoding nobody waits for.
void onJpegProgress(j_common_ptr cinfo) {
    if (AsideWorkStopped()) onJpegError(cinfo);
}

// The decoder pads a file cut short, or a scan whose data stops early, with grey and carries on;
// such a file is not a picture.
void onJpegMessage(j_common_ptr cinfo, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    if (level < 0 && (errors->pub.msg_code == JWRN_JPEG_EOF || errors->pub.msg_code == JWRN_HIT_MARKER))
        errors->truncated = true;
}

struct JpegHeader {
    int width = 0;
    int height = 0;
    qint64 wholeImageBytes = 0;  // the coefficients kept of a picture read in several scans
    bool decodable = false;  // a colour space the decoder turns into BGRX itself
    bool cmyk = false;       // decoded as CMYK (YCCK too, which libjpeg turns into CMYK) and converted here
};

// Inverted CMYK as Adobe's programs write it (and as Qt's reader shows it): each ink scaled by
// the black channel, in place.
void CmykRowToBgrx(uchar* row, int width) {
    for (int x = 0; x < width; ++x, row += 4) {
        const int c = row[0], m = row[1], y = row[2], k = row[3];
        row[0] = uchar(k * y / 255);
        row[1] = uchar(k * m / 255);
        row[2] = uchar(k * c / 255);
        row[3] = 0xFF;
    }
}

struct JpegPixels {
    uchar* bits = nullptr;  // malloc'ed, 4 bytes a pixel, rows top-down
    int width = 0;
    int height = 0;
    // With a part asked for: the first pixel of the part in each row (the decoder starts rows at a
    // block boundary), and the part's height.
    int skip = 0;
};

// Reads the header, and with a scale (eighths, 1 to 8) also the pixels at that scale: all of them,
// or only the rows and columns of part (in the scaled picture's pixels) when it is not empty. Plain
// data only between setjmp and longjmp: nothing here needs a destructor.
bool ReadJpeg(const uchar* data, size_t size, int scaleNum, JpegHeader* header, JpegPixels* out,
              QRect part = QRect()) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    CoefficientPages pages;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = onJpegError;
    errors.pub.emit_message = onJpegMessage;
    errors.truncated = false;
    if (out) out->bits = nullptr;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (out) {
            std::free(out->bits);
            out->bits = nullptr;
        }
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // A picture of several scans gives back its coefficients behind the rows decoded, so that they
    // and the pixels filled are not held in full at once.
    KeepCoefficientsInPages(&cinfo, &pages);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = onJpegProgress;
    cinfo.progress = &progress;
    // A picture read in several scans keeps the coefficients of the whole picture, whatever the
    // scale it is decoded at: past the cap it is refused before they are allocated.
    cinfo.mem->max_memory_to_use = long(kPictureWorkBytes);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    header->width = int(cinfo.image_width);
    header->height = int(cinfo.image_height);
    header->wholeImageBytes = 0;
    if (jpeg_has_multiple_scans(&cinfo))
        for (int c = 0; c < cinfo.num_components; ++c) {
            const jpeg_component_info& comp = cinfo.comp_info[c];
            const auto roundUp = [](qint64 n, qint64 step) { return (n + step - 1) / step * step; };
            header->wholeImageBytes += roundUp(comp.width_in_blocks, comp.h_samp_factor) *
                                       roundUp(comp.height_in_blocks, comp.v_samp_factor) * qint64(sizeof(JBLOCK));
        }
    header->cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // Every kind is decoded here, so that a file cut short is refused whatever its colours: Qt's
    // reader would pad a cut CMYK file with grey and say nothing.
    header->decodable = cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_RGB ||
                        cinfo.jpeg_color_space == JCS_GRAYSCALE || header->cmyk;
    if (!out) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    cinfo.scale_num = unsigned(scaleNum);
    cinfo.scale_denom = 8;
    // A file of a progressive photo's DC scans alone (the first look) is shown as its DC values
    // give it, not blurred by the guess at the missing coefficients; a whole file has none missing.
    cinfo.do_block_smoothing = FALSE;
    // QImage's RGB32 byte order, no conversion pass; CMYK is converted row by row below.
    cinfo.out_color_space = header->cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    const QRect whole(0, 0, int(cinfo.output_width), int(cinfo.output_height));
    part = part.isEmpty() ? whole : part.intersected(whole);
    if (part.isEmpty()) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    JDIMENSION left = JDIMENSION(part.x()), width = JDIMENSION(part.width());
    if (part != whole) jpeg_crop_scanline(&cinfo, &left, &width);
    out->skip = part.x() - int(left);
    out->width = int(width);
    out->height = part.height();
    const size_t stride = size_t(out->width) * 4;
    out->bits = static_cast<uchar*>(std::malloc(stride * size_t(out->height)));
    if (!out->bits) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (part.y() > 0) jpeg_skip_scanlines(&cinfo, JDIMENSION(part.y()));
    // CMYK takes as many bytes a pixel as BGRX, so each row is converted where it was decoded.
    // A file cut short is refused where its data ends, not after the rows padded for it.
    for (int row = 0; row < part.height() && !errors.truncated; ++row) {
        JSAMPROW at = out->bits + stride * size_t(row);
        jpeg_read_scanlines(&cinfo, &at, 1);
        if (header->cmyk) CmykRowToBgrx(at, out->width);
    }
    // Rows below the part are never decoded.
    if (part.bottom() == whole.bottom() && !errors.truncated) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (errors.truncated) {
        std::free(out->bits);
        out->bits = nullptr;
        return false;
    }
    return true;
}

void FreeBits(void* bits) { std::free(bits); }

// Smooth scaling to the exact size; a picture already of that size is kept as it is.
QImage ScaledTo(const QImage& picture, QSize size) {
    if (picture.isNull() || picture.size() == size) return picture;
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The picture at scale eighths, or the part of it (in the scaled picture's pixels) when not empty.
QImage DecodeJpegPart(const QByteArray& bytes, int scale, QRect part) {
    JpegHeader header;
    JpegPixels pixels;
    if (!ReadJpeg(reinterpret_cast<const uchar*>(bytes.constData()), size_t(bytes.size()), scale, &header, &pixels,
                  part))
        return QImage();
    return QImage(pixels.bits + size_t(pixels.skip) * 4, pixels.width - pixels.skip, pixels.height,
                  qsizetype(pixels.width) * 4, QImage::Format_RGB32, FreeBits, pixels.bits);
}

// The DCT-scaled decode alone, wanted set to sizeFor's answer; null for damaged, cut or oversized
// data. Every JPEG is decoded here, whatever its colours, so none reaches a reader that pads it.
std::optional<QImage> DecodeJpegCovering(const QByteArray& bytes, const std::function<QSize(QSize)>& sizeFor,
                                         QSize* wanted) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    // Before the library allocates anything for the whole picture (a progressive one's coefficients).
    if (!ReadingWithinBound(bytes)) return QImage();
    JpegHeader header;
    if (!ReadJpeg(data, size_t(bytes.size()), 0, &header, nullptr)) return QImage();
    // A colour space libjpeg cannot turn into colours is no picture for Qt's reader either.
    if (!header.decodable) return QImage();
    *wanted = sizeFor(QSize(header.width, header.height));
    if (wanted->isEmpty()) return QImage();
    const int scale = JpegScaleCovering(QSize(header.width, header.height), *wanted);
    const QSize decoded(int((qint64(header.width) * scale + 7) / 8), int((qint64(header.height) * scale + 7) / 8));
    if (!WithinAllocationLimit(decoded)) return QImage();
    // The picture at that scale is made whole before it is scaled down to what is handed on.
    const qint64 beyondWanted = (qint64(decoded.width()) * decoded.height() - qint64(wanted->width()) * wanted->height()) * 4;
    if (beyondWanted + header.wholeImageBytes > kPictureWorkBytes) return QImage();
    return DecodeJpegPart(bytes, scale, QRect());
}

// Exif's numbers in either byte order.
quint32 ExifNumber(const QByteArray& b, qsizetype at, int bytes, bool little) {
    quint32 n = 0;
    for (int k = 0; k < bytes; ++k) {
        const quint32 byte = uchar(b[at + k]);
        n |= little ? byte << (8 * k) : byte << (8 * (bytes - 1 - k));
    }
    return n;
}

// A size asked for in the upright picture's terms, as asked of the picture as stored.
std::function<QSize(QSize)> StoredSizeFor(const std::function<QSize(QSize)>& sizeFor, int orientation) {
    if (orientation < 5) return sizeFor;
    return [sizeFor](QSize stored) { return sizeFor(stored.transposed()).transposed(); };
}

std::optional<QImage> LoadJpegScaled(const QByteArray& bytes, const std::function<QSize(QSize)>& uprightSizeFor) {
    const int orientation = JpegOrientation(bytes);
    const std::function<QSize(QSize)> sizeFor = StoredSizeFor(uprightSizeFor, orientation);
    if (!ReadingWithinBound(bytes)) return QImage();
    // The common kind of file by our own reduced decoder; anything it leaves goes to libjpeg.
    ReducedJpeg reduced;
    if (reduced.open(reinterpret_cast<const uchar*>(bytes.constData()), size_t(bytes.size()))) {
        const QSize wanted = sizeFor(reduced.size());
        if (wanted.isEmpty()) return QImage();
        const QSize plane = reduced.planeSize(wanted);
        if (!plane.isEmpty() && WithinAllocationLimit(plane) && WithinAllocationLimit(wanted)) {
            QImage picture = reduced.decode(wanted);
            if (!picture.isNull()) return Oriented(std::move(picture), orientation);
        }
    }
    QSize wanted;
    std::optional<QImage> decoded = DecodeJpegCovering(bytes, sizeFor, &wanted);
    if (decoded) *decoded = Oriented(ScaledTo(*decoded, wanted), orientation);
    return decoded;
}

// A file that starts as a JPEG does, its bytes read into memory. Not mapped: a photo cut short by
// another program while it is decoded would then stop the program (SIGBUS) instead of failing.
struct JpegFile {
    QFile file;
    QByteArray bytes;
};

bool ReadJpegFile(const QString& path, JpegFile& jpeg) {
    jpeg.file.setFileName(path);
    if (!jpeg.file.open(QIODevice::ReadOnly) || jpeg.file.peek(3) != QByteArray("\xFF\xD8\xFF", 3)) return false;
    jpeg.bytes = jpeg.file.readAll();
    return true;
}

// ---- the layout

// What a layout lays over the picture, placed on its canvas.
struct Overlays {
    QImage border;
    std::optional<OverlayLabel> text;
    QPoint textAt;
    QImage watermark;
    OverlayFrame watermarkFrame = OverlayFrame::None;
    QPoint watermarkAt;
};

// The label as the window designs it: Arial Black, 15 points, weight 900, italic.
OverlayLabel DesignedLabel() {
    OverlayLabel label;
    label.font.setFamily(QStringLiteral("Arial Black"));
    SetFontPoints(label.font, 15);
    label.font.setWeight(QFont::Black);
    label.font.setItalic(true);
    return label;
}

QImage ReadOverlayPicture(const QString& path) {
    AllowWholePictureReaders();
    if (!QFile::exists(path) || !ReadingWithinBound(path)) return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QPoint Placed(int codeH, int codeV, QSize canvas, QSize item) {
    const double left = PlaceOverlay(codeH, twips::FromPixels(canvas.width()), twips::FromPixels(item.width()), 0);
    const double top = PlaceOverlay(codeV, twips::FromPixels(canvas.height()), twips::FromPixels(item.height()), 0);
    return QPoint(twips::ToPixels(left), twips::ToPixels(top));
}

// The overlays wab.dat sets for a canvas of that size; withBorder false leaves the border out
// (after a turn it is already in the picture).
Overlays LayOverlays(const UploadPictureRequest& request, QSize canvas, bool withBorder) {
    Overlays laid;
    if (!request.overlays) return laid;
    const std::optional<WatermarkSettings> settings = ReadWatermarkSettings(request.userFolder);
    if (!settings) return laid;
    const QDir folder(request.userFolder);
    if (!settings->text.isEmpty()) {
        OverlayLabel label = DesignedLabel();
        label.text = settings->text;
        // An empty name is refused, as the label keeps its font when setting one fails.
        if (!vb::Trim(settings->fontName).isEmpty()) label.font.setFamily(settings->fontName);
        // A size that is no number leaves the designed one, as a failed step is skipped.
        const QString size = vb::Trim(settings->fontSize);
        if (vb::IsNumeric(size)) {
            const qint64 points = vb::RoundHalfEven(vb::Val(size));
            if (points > 0 && points <= 2048) SetFontPoints(label.font, double(points));
        }
        ApplyFontStyle(label.font, vb::Trim(settings->fontStyle));
        label.backColor = ColorFromNumber(settings->backColor);
        label.transparent = settings->transparentBack;
        label.frame = FrameOf(settings->textFrame, settings->textFrame3D);
        label.font.setUnderline(settings->underline);
        label.foreColor = ColorFromNumber(settings->textColor);
        label.font.setStrikeOut(settings->strikeout);
        laid.textAt = Placed(settings->textAlignH, settings->textAlignV, canvas, OverlayLabelSize(label));
        laid.text = label;
    }
    if (settings->hasPicture && !settings->pictureExtension.isEmpty()) {
        laid.watermark = ReadOverlayPicture(folder.filePath(WatermarkPictureCopy(*settings)));
        laid.watermarkFrame = FrameOf(settings->pictureFrame, settings->pictureFrame3D);
        if (!laid.watermark.isNull())
            laid.watermarkAt = Placed(settings->pictureAlignH, settings->pictureAlignV, canvas,
                                      FramedPictureSize(laid.watermark, laid.watermarkFrame));
    }
    if (withBorder && settings->hasBorder) laid.border = ReadOverlayPicture(folder.filePath(BorderCopy(*settings)));
    return laid;
}

// The canvas from bottom to top: picture, border, picture watermark, text. A picture handed over
// alone is painted on where it lies.
QImage Render(QImage picture, const Overlays& laid, bool watermarks) {
    const bool anything = !laid.border.isNull() || (watermarks && (laid.text || !laid.watermark.isNull()));
    if (!anything) return picture;
    QImage canvas = std::move(picture).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A border over twice the picture's size is averaged down first: the painter's smooth draw
    // blends two of its pixels for each, which turns a fine pattern into a zigzag.
    const QImage& border = laid.border;
    const bool reduced = border.width() > 2 * canvas.width() || border.height() > 2 * canvas.height();
    DrawStretchedBorder(painter, canvas.rect(), reduced ? ScaledTo(border, canvas.size()) : border);
    if (watermarks) {
        DrawFramedPicture(painter, laid.watermarkAt, laid.watermark, laid.watermarkFrame);
        if (laid.text) DrawOverlayLabel(painter, laid.textAt, *laid.text);
    }
    painter.end();
    return canvas;
}

// Quarter turns as the text gives them; text that is no number turns nothing.
int QuarterTurns(const QString& rotation) {
    const QString count = vb::Trim(rotation);
    if (!vb::IsNumeric(count)) return 0;
    const double v = vb::Val(count);
    if (std::abs(v) > 1e6) return 0;
    return int(vb::RoundHalfEven(v));
}

// A quarter, half or three-quarter turn clockwise, the pixels moved as they are.
QImage TurnedByQuarters(const QImage& picture, int quarters) {
    const int w = picture.width(), h = picture.height();
    QImage turned(quarters == 2 ? QSize(w, h) : QSize(h, w), QImage::Format_RGB32);
    if (turned.isNull()) return QImage();
    const auto* from = reinterpret_cast<const QRgb*>(picture.constBits());
    const qsizetype stride = picture.bytesPerLine() / 4;
    for (int y = 0; y < turned.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(turned.scanLine(y));
        if (quarters == 1) {  // the left column from the bottom row up
            for (int x = 0; x < turned.width(); ++x) out[x] = from[(h - 1 - x) * stride + y];
        } else if (quarters == 2) {
            const QRgb* row = from + (h - 1 - y) * stride;
            for (int x = 0; x < w; ++x) out[x] = row[w - 1 - x];
        } else {  // the left column from the top row down, taken from the right
            for (int x = 0; x < turned.width(); ++x) out[x] = from[x * stride + (w - 1 - y)];
        }
    }
    return turned;
}

QImage Turned(const QImage& picture, int quarterTurns) {
    // Whole quarter turns of a few rounds move every pixel whole, as the general turn below does
    // for them, and need no bitmap sections.
    if (quarterTurns >= -4 && quarterTurns <= 4 && picture.format() == QImage::Format_RGB32) {
        const int quarters = ((quarterTurns % 4) + 4) % 4;
        return quarters == 0 ? picture.copy() : TurnedByQuarters(picture, quarters);
    }
    auto dib = std::make_shared<cDIBSection1>();
    if (!dib->CreateFromHandle(picture, 0, 0, -1, -1)) return QImage();
    cDIBProcess process;
    try {
        process.RotateDIB(dib, float(quarterTurns * 90), 0x000000);  // picBackColor is black
    } catch (const VbError&) {
        return QImage();
    }
    // The section stores its rows bottom-up.
    return dib->hDC()->memoryView(QRect(0, 0, dib->Width(), dib->Height())).mirrored(false, true);
}

void WriteBitmap(const QImage& picture, const QString& path) {
    cDIBSection1 dib;
    if (dib.CreateFromHandle(picture, 0, 0, -1, -1)) dib.SaveBitmap(path);
}

}  // namespace

QSize FitUploadPicture(QSize natural) {
    const double w0 = twips::FromPixels(natural.width()), h0 = twips::FromPixels(natural.height());
    if (w0 <= 0 || h0 <= 0) return QSize(0, 0);
    double w, h;
    if (w0 >= h0) {
        w = w0 <= kFitTwips ? w0 : kFitTwips;
        h = h0 / (w0 / w);
    } else {
        h = h0 <= kFitTwips ? h0 : kFitTwips;
        w = w0 / (h0 / h);
    }
    return QSize(TwipsToGrabPixels(w), TwipsToGrabPixels(h));
}

QSize ExplicitUploadSize(const QString& widthTwips, const QString& heightTwips) {
    const double w = vb::Val(widthTwips), h = vb::Val(heightTwips);
    // Beyond any picture a window could show; such a size is refused like an oversized picture.
    if (!(w > 0 && h > 0 && w < 1e9 && h < 1e9)) return QSize(0, 0);
    return QSize(TwipsToGrabPixels(w), TwipsToGrabPixels(h));
}

QSize JpegPictureSize(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.peek(3) != QByteArray("\xFF\xD8\xFF", 3)) return QSize();
    // A file cut short shows no end marker; it is left to the readers that decode it at once.
    if (!file.seek(file.size() - 2) || file.read(2) != QByteArray("\xFF\xD9", 2)) return QSize();
    // The header lies in the first segments; a picture with a large profile before it is read whole.
    for (const qint64 length : {qint64(64 * 1024), file.size()}) {
        file.seek(0);
        const QByteArray head = file.read(length);
        JpegHeader header;
        if (ReadJpeg(reinterpret_cast<const uchar*>(head.constData()), size_t(head.size()), 0, &header, nullptr)) {
            const QSize size(header.width, header.height);
            if (!header.decodable || !WithinAllocationLimit(size)) return QSize();
            return JpegOrientation(head) >= 5 ? size.transposed() : size;
        }
        if (head.size() >= file.size()) break;
    }
    return QSize();
}

int JpegOrientation(const QByteArray& b) {
    // The segments before the scan, each led by its marker and length; the Exif block is an APP1
    // segment holding a TIFF header whose first directory may carry the orientation (tag 0x0112).
    qsizetype at = 2;
    while (at + 4 <= b.size() && uchar(b[at]) == 0xFF) {
        const uchar marker = uchar(b[at + 1]);
        if (marker == 0xFF) {  // a fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
            at += 2;
            continue;
        }
        const qsizetype length = ExifNumber(b, at + 2, 2, false);
        const qsizetype end = std::min(b.size(), at + 2 + length);
        if (marker == 0xE1 && length >= 16 && b.mid(at + 4, 6) == QByteArray("Exif\0\0", 6)) {
            const qsizetype tiff = at + 10;
            if (tiff + 8 > end) return 1;
            const bool little = b.mid(tiff, 2) == "II";
            if (!little && b.mid(tiff, 2) != "MM") return 1;
            const qsizetype directory = tiff + qsizetype(ExifNumber(b, tiff + 4, 4, little));
            if (directory < tiff || directory + 2 > end) return 1;
            const int entries = int(ExifNumber(b, directory, 2, little));
            for (int k = 0; k < entries; ++k) {
                const qsizetype entry = directory + 2 + qsizetype(k) * 12;
                if (entry + 12 > end) break;
                // A short (type 3) of count 1, its value in the entry's first two value bytes.
                if (ExifNumber(b, entry, 2, little) == 0x0112 && ExifNumber(b, entry + 2, 2, little) == 3) {
                    const int value = int(ExifNumber(b, entry + 8, 2, little));
                    return value >= 1 && value <= 8 ? value : 1;
                }
            }
            return 1;
        }
        if (length < 2) break;
        at = end;
    }
    return 1;
}

QTransform OrientationMapping(int orientation, QSize stored) {
    QTransform turn;
    switch (orientation) {
    case 2: turn = QTransform::fromScale(-1, 1); break;
    case 3: turn.rotate(180); break;
    case 4: turn = QTransform::fromScale(1, -1); break;
    case 5: turn = QTransform::fromScale(1, -1) * QTransform().rotate(90); break;
    case 6: turn.rotate(90); break;
    case 7: turn = QTransform::fromScale(-1, 1) * QTransform().rotate(90); break;
    case 8: turn.rotate(270); break;
    default: break;
    }
    return QImage::trueMatrix(turn, stored.width(), stored.height());
}

QImage Oriented(QImage picture, int orientation) {
    if (picture.isNull() || orientation <= 1 || orientation > 8) return picture;
    // Mirrored first, then turned a quarter clockwise where the orientation asks it.
    const bool across = orientation == 2 || orientation == 3 || orientation == 7;
    const bool down = orientation == 3 || orientation == 4 || orientation == 5;
    if (across || down) picture = std::move(picture).mirrored(across, down);
    if (orientation >= 5) picture = picture.transformed(QTransform().rotate(orientation == 8 ? 270 : 90));
    return picture;
}

std::optional<QImage> LoadJpegCovering(const QString& path, const std::function<QSize(QSize natural)>& sizeFor) {
    JpegFile jpeg;
    if (!ReadJpegFile(path, jpeg)) return std::nullopt;
    const int orientation = JpegOrientation(jpeg.bytes);
    QSize wanted;
    std::optional<QImage> decoded = DecodeJpegCovering(jpeg.bytes, StoredSizeFor(sizeFor, orientation), &wanted);
    if (decoded) *decoded = Oriented(std::move(*decoded), orientation);
    return decoded;
}

namespace {

// A progressive JPEG's leading DC scans with an end marker after them: a whole file of the picture
// at an eighth of its size, from a small part of its data. Empty for a file that starts with no
// such scan (a baseline one, or a progressive one whose first scan is no DC scan).
QByteArray LeadingDcScans(const QByteArray& bytes) {
    const auto byte = [&bytes](qsizetype i) { return i < bytes.size() ? uchar(bytes[i]) : 0; };
    qsizetype at = 2;
    bool progressive = false, dcSeen = false;
    while (at + 4 <= bytes.size()) {
        if (byte(at) != 0xFF) return {};
        const uchar marker = byte(at + 1);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const qsizetype length = (byte(at + 2) << 8) | byte(at + 3);
        if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA) progressive = true;
        if (marker != 0xDA) {
            at += 2 + length;
            continue;
        }
        // A scan: the spectral start follows its component list.
        const int components = byte(at + 4);
        const int spectralStart = byte(at + 5 + 2 * components);
        if (!progressive || spectralStart != 0) break;
        dcSeen = true;
        // Its entropy-coded data runs to the next marker that is neither stuffing nor a restart.
        qsizetype data = at + 2 + length;
        while (data + 1 < bytes.size() &&
               !(byte(data) == 0xFF && byte(data + 1) != 0x00 && !(byte(data + 1) >= 0xD0 && byte(data + 1) <= 0xD7)))
            ++data;
        at = data;
    }
    if (!dcSeen || at > bytes.size()) return {};
    return bytes.left(at) + QByteArray("\xFF\xD9", 2);
}

}  // namespace

QImage LoadJpegFirstLook(const QString& path) {
    JpegFile jpeg;
    if (!ReadJpegFile(path, jpeg)) return QImage();
    const int orientation = JpegOrientation(jpeg.bytes);
    ReducedJpeg reduced;
    if (reduced.open(reinterpret_cast<const uchar*>(jpeg.bytes.constData()), size_t(jpeg.bytes.size()))) {
        const QSize eighth((reduced.size().width() + 7) / 8, (reduced.size().height() + 7) / 8);
        QImage picture = reduced.decode(eighth);
        if (!picture.isNull()) return Oriented(std::move(picture), orientation);
    }
    const QByteArray dc = LeadingDcScans(jpeg.bytes);
    if (dc.isEmpty()) return QImage();
    JpegHeader header;
    if (!ReadJpeg(reinterpret_cast<const uchar*>(dc.constData()), size_t(dc.size()), 0, &header, nullptr) ||
        !header.decodable || header.wholeImageBytes > kPictureWorkBytes)
        return QImage();
    return Oriented(DecodeJpegPart(dc, 1, QRect()), orientation);
}

int JpegScaleCovering(QSize natural, QSizeF wanted) {
    for (int m = 1; m < 8; ++m)
        if ((qint64(natural.width()) * m + 7) / 8 >= wanted.width() &&
            (qint64(natural.height()) * m + 7) / 8 >= wanted.height())
            return m;
    return 8;
}

QImage LoadJpegPart(const QString& path, int scale, QRect part) {
    JpegFile jpeg;
    if (part.isEmpty() || !ReadJpegFile(path, jpeg)) return QImage();
    scale = qBound(1, scale, 8);
    const int orientation = JpegOrientation(jpeg.bytes);
    if (orientation <= 1) return DecodeJpegPart(jpeg.bytes, scale, part);
    // The part of the upright picture is another part of the picture as stored, turned as it is.
    JpegHeader header;
    if (!ReadJpeg(reinterpret_cast<const uchar*>(jpeg.bytes.constData()), size_t(jpeg.bytes.size()), 0, &header, nullptr))
        return QImage();
    const QSize stored(int((qint64(header.width) * scale + 7) / 8), int((qint64(header.height) * scale + 7) / 8));
    const QRect storedPart = OrientationMapping(orientation, stored).inverted().mapRect(QRectF(part)).toAlignedRect();
    return Oriented(DecodeJpegPart(jpeg.bytes, scale, storedPart.intersected(QRect(QPoint(0, 0), stored))), orientation);
}

QImage LoadScaledPicture(const QString& path, const std::function<QSize(QSize)>& sizeFor) {
    if (path.isEmpty()) return QImage();
    AllowWholePictureReaders();
    if (JpegFile jpeg; ReadJpegFile(path, jpeg))
        if (std::optional<QImage> picture = LoadJpegScaled(jpeg.bytes, sizeFor)) return *picture;
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const QSize natural = reader.size();
    if (natural.isEmpty()) return QImage();
    const QSize wanted = sizeFor(natural);
    if (wanted.isEmpty() || !WithinAllocationLimit(wanted) || !ReadingWithinBound(path)) return QImage();
    QImage picture;
    if (!reader.read(&picture)) return QImage();
    return ScaledTo(picture.convertToFormat(QImage::Format_RGB32), wanted);
}

UploadPictureComposition ComposeUploadPicture(const UploadPictureRequest& request) {
    UploadPictureComposition made;
    const bool explicitSize = !request.explicitWidth.isEmpty();
    QImage fitted = LoadScaledPicture(request.picturePath, [&](QSize natural) {
        return explicitSize ? ExplicitUploadSize(request.explicitWidth, request.explicitHeight)
                            : FitUploadPicture(natural);
    });
    if (fitted.isNull()) return made;

    const Overlays first = LayOverlays(request, fitted.size(), true);
    if (request.rotation == QLatin1String("0")) {
        made.shown = Render(std::move(fitted), first, true);
        made.firstGrab = made.shown;
        made.picture = made.shown;
        return made;
    }
    // The watermarks are hidden for the turn and laid again upright on the turned canvas; the
    // border turns with the picture.
    made.firstGrab = Render(std::move(fitted), first, false);
    // What the window shows is that grab with the watermarks laid on it, the border not again.
    Overlays watermarks = first;
    watermarks.border = QImage();
    made.shown = Render(made.firstGrab, watermarks, true);
    made.turned = Turned(made.firstGrab, QuarterTurns(request.rotation));
    if (made.turned.isNull()) return made;
    const QImage refitted = ScaledTo(made.turned, FitUploadPicture(made.turned.size()));
    made.picture = Render(refitted, LayOverlays(request, refitted.size(), false), true);
    return made;
}

UploadPictureRequest UploadPictureRequestFor(const QString& picturePath, bool overlays, int quarterTurns) {
    UploadPictureRequest request;
    request.picturePath = picturePath;
    request.overlays = overlays;
    request.rotation = QString::number(quarterTurns);
    request.userFolder = UserFolder;
    if (!frm个人网站Labels::labZipPicWidth.isEmpty()) {
        request.explicitWidth = frm个人网站Labels::labZipPicWidth;
        request.explicitHeight = frm个人网站Labels::labZipPicHeight;
        frm个人网站Labels::labZipPicWidth.clear();
        frm个人网站Labels::labZipPicHeight.clear();
    }
    return request;
}

void RemovePreparedFiles(const QString& userFolder) {
    if (userFolder.isEmpty()) return;
    const QDir folder(userFolder);
    QFile::remove(folder.filePath(kPreparedGrabFile));
    QFile::remove(folder.filePath(kPreparedPictureFile));
}

PreparedPicture WritePreparedFiles(const UploadPictureComposition& composition, const QString& userFolder) {
    if (userFolder.isEmpty() || composition.firstGrab.isNull()) return {};
    const QDir folder(userFolder);
    const QString grabFile = folder.filePath(kPreparedGrabFile);
    WriteBitmap(composition.firstGrab, grabFile);
    if (!composition.turned.isNull()) {
        WriteBitmap(composition.turned, QDir(paths::DataRoot()).filePath(kTurnedPictureFile));
        if (!composition.picture.isNull()) WriteBitmap(composition.picture, grabFile);
    }
    if (composition.picture.isNull()) return {};
    cDIBSection dib;
    dib.CreateFromPicture(StdPicture{composition.picture});
    try {
        // Made again from the member's picture at every upload: no sync needed.
        return {WriteJpegFile(dib, folder.filePath(kPreparedPictureFile), kPreparedJpegQuality,
                              paths::Durability::Scratch),
                QString()};
    } catch (const VbError& e) {
        return {false, e.description()};
    }
}

QString PreparationFailedText(const QString& failure) { return QStringLiteral("上传失败！") + failure; }

void PicturePreparationController::LoadAndOverlayPicture() {
    RemovePreparedFiles(m_request.userFolder);
    m_composition = ComposeUploadPicture(m_request);
    CALL_REQUIRED_HOOK(m_view.showComposition, m_composition.shown);
}

PreparedPicture PicturePreparationController::Finish() { return WritePreparedFiles(m_composition, m_request.userFolder); }
