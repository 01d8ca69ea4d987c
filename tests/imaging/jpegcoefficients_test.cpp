// A JPEG of several scans decoded with its coefficients kept in pages given back behind the output
// gives the same pixels as the library's own manager, whatever way it is decoded (scaled, smoothed,
// a part of it, from a file cut short or damaged), and the readers built on it hold the
// coefficients and the pixels they fill not both in full.
#include <gtest/gtest.h>

#include "imaging/jpegcoefficients.h"
#include "imaging/picturepreparation.h"
#include "support/fixtures.h"
#include "support/largepictures.h"

#include <QImage>

#include <csetjmp>
#include <cstdlib>

#include <jerror.h>

using namespace testsupport;

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

struct DecodeWay {
    int scale = 8;          // eighths
    bool smoothing = false;
    QRect part;             // rows and columns of the scaled picture; empty for all of it
};

struct PagedDecode {
    bool ok = false;
    QImage picture;
    size_t mapped = 0;    // coefficients kept in pages
    size_t released = 0;  // of which given back before the decode ended
};

struct DecodeErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<DecodeErrors*>(cinfo->err)->jump, 1); }
void Unheard(j_common_ptr, int) {}

void FreeDecoded(void* bits) { std::free(bits); }

// Decodes as the library's own manager does it, or with the coefficients in pages. Plain data
// between setjmp and longjmp.
PagedDecode DecodeAs(const QByteArray& bytes, const DecodeWay& way, bool inPages) {
    jpeg_decompress_struct cinfo;
    DecodeErrors errors;
    CoefficientPages pages;
    pages.mappedBytes = pages.releasedBytes = 0;
    unsigned char* bits = nullptr;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JumpOut;
    errors.pub.emit_message = Unheard;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::free(bits);
        return PagedDecode{};
    }
    jpeg_create_decompress(&cinfo);
    if (inPages) KeepCoefficientsInPages(&cinfo, &pages);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = unsigned(way.scale);
    cinfo.scale_denom = 8;
    cinfo.do_block_smoothing = way.smoothing ? TRUE : FALSE;
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    const QRect whole(0, 0, int(cinfo.output_width), int(cinfo.output_height));
    const QRect part = way.part.isEmpty() ? whole : way.part.intersected(whole);
    JDIMENSION left = JDIMENSION(part.x()), width = JDIMENSION(part.width());
    if (part != whole) jpeg_crop_scanline(&cinfo, &left, &width);
    const size_t stride = size_t(width) * 4;
    bits = static_cast<unsigned char*>(std::malloc(stride * size_t(part.height())));
    if (part.y() > 0) jpeg_skip_scanlines(&cinfo, JDIMENSION(part.y()));
    for (int row = 0; row < part.height(); ++row) {
        JSAMPROW at = bits + stride * size_t(row);
        jpeg_read_scanlines(&cinfo, &at, 1);
    }
    if (part.bottom() == whole.bottom()) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    PagedDecode decoded;
    decoded.ok = true;
    decoded.picture = QImage(bits, int(width), part.height(), qsizetype(stride), QImage::Format_RGB32, FreeDecoded, bits);
    decoded.mapped = pages.mappedBytes;
    decoded.released = pages.releasedBytes;
    return decoded;
}

QByteArray WrittenJpeg(const QString& path, const LargeJpeg& made) {
    EXPECT_TRUE(WriteLargeJpeg(path, made));
    return readFile(path);
}

// The file up to its second scan, ended there: a progressive file's DC scan alone, whose missing
// coefficients block smoothing guesses from the neighbouring rows of blocks.
QByteArray FirstScanOnly(const QByteArray& bytes) {
    const qsizetype first = bytes.indexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype second = bytes.indexOf(QByteArray("\xFF\xDA", 2), first + 2);
    return bytes.left(second) + QByteArray("\xFF\xD9", 2);
}

QByteArray DamagedScan(QByteArray bytes) {
    const qsizetype scan = bytes.indexOf(QByteArray("\xFF\xDA", 2));
    for (qsizetype at = scan + (bytes.size() - scan) / 3; at < scan + (bytes.size() - scan) / 3 + 40; at += 4) bytes[at] = '\x5A';
    return bytes;
}

// What the pages held of a decode: nothing, or coefficients of which most were given back before
// the decode ended (a part ending high up gives back only what lies above it).
enum class Kept { None, InPages, MostGivenBack };

class JpegCoefficients : public DataRootTest {};

}  // namespace

TEST_F(JpegCoefficients, GiveThePixelsOfTheLibrarysOwnManagerAndTheirPagesBack) {
    const QByteArray baseline = WrittenJpeg(root() + "/b.jpg", {800, 600, false, false, false, 90});
    const QByteArray progressive420 = WrittenJpeg(root() + "/p420.jpg", {803, 597, true, false, false, 90});
    const QByteArray progressive444 = WrittenJpeg(root() + "/p444.jpg", {800, 600, true, true, false, 90});
    const struct {
        const char* name;
        QByteArray bytes;
        DecodeWay way;
        Kept kept;
    } cases[] = {
        {"baseline", baseline, {}, Kept::None},
        {"progressive 4:2:0", progressive420, {}, Kept::MostGivenBack},
        {"progressive 4:4:4", progressive444, {}, Kept::MostGivenBack},
        {"progressive 4:4:4 at 3/8", progressive444, {3, false, {}}, Kept::MostGivenBack},
        {"progressive 4:2:0, its DC scan alone, smoothed", FirstScanOnly(progressive420), {8, true, {}}, Kept::MostGivenBack},
        {"progressive 4:4:4, its DC scan alone, smoothed at 5/8", FirstScanOnly(progressive444), {5, true, {}}, Kept::MostGivenBack},
        {"progressive 4:4:4, a part of rows and columns", progressive444, {8, false, QRect(133, 250, 301, 200)}, Kept::InPages},
        {"progressive 4:2:0, the part at the foot at 1/2", progressive420, {4, false, QRect(17, 120, 150, 179)}, Kept::MostGivenBack},
        {"progressive 4:2:0 cut short", progressive420.left(progressive420.size() * 2 / 3), {}, Kept::MostGivenBack},
        {"progressive 4:4:4 cut short, smoothed", progressive444.left(progressive444.size() / 2), {8, true, {}}, Kept::MostGivenBack},
        {"progressive 4:4:4 damaged", DamagedScan(progressive444), {}, Kept::MostGivenBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PagedDecode own = DecodeAs(c.bytes, c.way, false);
        const PagedDecode paged = DecodeAs(c.bytes, c.way, true);
        ASSERT_EQ(paged.ok, own.ok);
        ASSERT_TRUE(own.ok);
        ASSERT_EQ(paged.picture.size(), own.picture.size());
        EXPECT_TRUE(paged.picture == own.picture);
        // A picture of one scan keeps no coefficients of the whole picture.
        EXPECT_EQ(paged.mapped > 0, c.kept != Kept::None);
        if (c.kept == Kept::MostGivenBack) {
            EXPECT_GT(paged.released, paged.mapped / 2) << paged.released << " of " << paged.mapped;
        }
    }
}

// The program's readers decode through the pages: the same pixels as the library's own manager
// gives, whole or a part, and a progressive photo's read holds about its coefficients, not them and
// its pixels.
TEST_F(JpegCoefficients, TheReadersDecodeThroughThemAndHoldLess) {
    const QString small = root() + "/small.jpg";
    const QByteArray smallBytes = WrittenJpeg(small, {803, 597, true, false, false, 90});
    const QRect part(123, 56, 200, 170);
    const PagedDecode ownPart = DecodeAs(smallBytes, {4, false, part}, false);
    ASSERT_TRUE(ownPart.ok);
    EXPECT_TRUE(LoadJpegPart(small, 4, part) == ownPart.picture.copy(ownPart.picture.width() - part.width(), 0, part.width(), part.height()));

    const QString path = root() + "/large.jpg";
    // 96 MB of coefficients, 64 MB of pixels.
    const QByteArray bytes = WrittenJpeg(path, {4000, 4000, true, true, false, 90});
    std::optional<QImage> whole;
    const MemoryPeak peak = MeasuredPeak([&] { whole = LoadJpegCovering(path, [](QSize natural) { return natural; }); });
    ASSERT_TRUE(whole && !whole->isNull());
    const PagedDecode own = DecodeAs(bytes, {}, false);
    ASSERT_TRUE(own.ok);
    EXPECT_TRUE(*whole == own.picture);
    EXPECT_LT(peak.resident, 96 * kMegabyte + bytes.size() + 24 * kMegabyte) << peak.resident / kMegabyte << " MB";
}
