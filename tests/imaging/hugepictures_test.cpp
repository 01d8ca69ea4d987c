// Pictures a few hundred bytes long whose headers promise billions of pixels, read at every place
// the program reads a picture: each is refused before anything large is made for it, and the
// process never holds much more than it did (MeasuredPeak: resident memory, and address space so
// that an allocation never touched counts too). How long each read took is printed, never asserted.
#include <gtest/gtest.h>

#include "albums/uploadslots.h"
#include "celleditor/writetext.h"
#include "hostedfiles/singlefileupload.h"
#include "hostedfiles/thumbnailcache.h"
#include "imageeditor/editorcanvas.h"
#include "imaging/dibsection.h"
#include "imaging/picturepreparation.h"
#include "imaging/wholepicture.h"
#include "support/brokenpictures.h"
#include "support/fixtures.h"
#include "support/largepictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

using namespace testsupport;

namespace {

constexpr qint64 kMb = 1024 * 1024;

void PutBig32(QByteArray& b, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.append(char(v >> shift));
}
void PutLittle(QByteArray& b, quint32 v, int bytes) {
    for (int k = 0; k < bytes; ++k) b.append(char(v >> (8 * k)));
}

// A PNG whose header promises w × h pixels, each chunk whole and its check sum right, with the data
// of a few rows.
QByteArray HugePng(quint32 w, quint32 h, bool interlaced) {
    QByteArray header;
    PutBig32(header, w);
    PutBig32(header, h);
    header.append(char(8)).append(char(2)).append('\0').append('\0').append(char(interlaced ? 1 : 0));
    QByteArray rows = qCompress(QByteArray(3 * 64 + 1, '\0')).mid(4);  // the zlib stream alone
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", rows) +
           PngChunk("IEND", QByteArray());
}

// A PNG of 600 × 600 pixels that its data fills.
QByteArray NoisyPng() {
    QImage image(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 31 % 256, y * 17 % 256, (x ^ y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A GIF whose screen is w × h, holding one picture of a pixel.
QByteArray HugeGif(quint16 w, quint16 h) {
    QByteArray gif("GIF89a");
    PutLittle(gif, w, 2);
    PutLittle(gif, h, 2);
    gif.append(char(0x80)).append('\0').append('\0');  // a colour table of two
    gif.append(QByteArray::fromHex("000000ffffff"));
    gif.append(char(0x2C));
    PutLittle(gif, 0, 4);
    PutLittle(gif, 1, 2);
    PutLittle(gif, 1, 2);
    gif.append('\0');
    gif.append(QByteArray::fromHex("02024c01003b"));
    return gif;
}

// A run-length BMP of w × h pixels whose data is its end mark alone: a whole file, all its pixels
// the first colour.
QByteArray HugeRunsBmp(qint32 w, qint32 h) {
    return RunsBmpHead(w, h, 2, 0xFFFFFF) + QByteArray("\0\1", 2);
}

// A JPEG of our own making whose frame header is made to promise w × h pixels.
QByteArray HugeJpeg(JpegKind kind, quint16 w, quint16 h) {
    QByteArray jpeg = JpegOfKind(kind);
    const qsizetype frame = jpeg.indexOf(kind == JpegKind::Progressive ? "\xFF\xC2" : "\xFF\xC0");
    jpeg[frame + 5] = char(h >> 8);
    jpeg[frame + 6] = char(h);
    jpeg[frame + 7] = char(w >> 8);
    jpeg[frame + 8] = char(w);
    return jpeg;
}

struct HugePicture {
    const char* name;
    QByteArray bytes;
};

std::vector<HugePicture> HugePictureTable() {
    return {
        {"huge-progressive.jpg", readFile(testDataPath("imaging/data/huge-progressive.jpg"))},
        {"progressive-12000.jpg", HugeJpeg(JpegKind::Progressive, 12000, 12000)},
        {"progressive-60000.jpg", HugeJpeg(JpegKind::Progressive, 60000, 60000)},
        {"baseline-60000.jpg", HugeJpeg(JpegKind::Baseline, 60000, 60000)},
        {"rows-60000.png", HugePng(60000, 60000, false)},
        {"interlaced-15000.png", HugePng(15000, 15000, true)},
        {"screen-60000.gif", HugeGif(60000, 60000)},
        {"runs-60000.bmp", HugeRunsBmp(60000, 60000)},
        {"wholepicture-bmp-rowsize-overflow.bmp", readFile(testDataPath("imaging/data/wholepicture-bmp-rowsize-overflow.bmp"))},
        {"wholepicture-gif-larger-than-asked.gif", readFile(testDataPath("imaging/data/wholepicture-gif-larger-than-asked.gif"))},
    };
}

// A place that reads a picture: true when it refused the file (or, for the GIF whose header lies,
// read it no larger than asked).
struct ReadingPlace {
    const char* name;
    std::function<bool(const QString& path)> refuses;
    bool gate = false;  // tells the member, in the gate's one wording
};

bool Small(const QImage& picture, int side) { return picture.width() <= side && picture.height() <= side; }

std::vector<ReadingPlace> ReadingPlaces(const QString& userFolder) {
    const int whole = std::numeric_limits<int>::max();
    return {
        {"the picture gate", [](const QString& p) { return AcceptPickedPicture(p) == false; }, true},
        // The crop dialog, the cell editor's pictures and the image editor's tools read it whole.
        {"the gate, whole", [whole](const QString& p) { return ReadPickedPicture(p, whole).value().isNull(); }, true},
        {"an upload slot", [](const QString& p) { return Small(DecodeScaled(p, 300).value(), 300); }},
        {"the preparation of an upload",
         [userFolder](const QString& p) {
             UploadPictureRequest request;
             request.picturePath = p;
             request.rotation = QStringLiteral("0");
             request.userFolder = userFolder;
             return ComposeUploadPicture(request).picture.isNull();
         }},
        {"the preparation at a size the main window asks",
         [userFolder](const QString& p) {
             UploadPictureRequest request{p, false, QStringLiteral("0"), QStringLiteral("1500"), QStringLiteral("1500"), userFolder};
             return ComposeUploadPicture(request).picture.isNull();
         }},
        {"a replacement's choice",
         [](const QString& p) {
             return JudgeChosenFile(p, true, QStringLiteral("http://img1.sitehost.test/a/b") + p.right(4)).refused;
         }},
        {"the image editor's picture",
         [](const QString& p) {
             const CanvasPicture opened = OpenEditorPicture(p);
             return opened.picture.isNull() && opened.reducedFrom.isEmpty();
         }},
        {"the image editor's border and added picture, the watermark settings' pictures",
         [](const QString& p) { return ReadWholePicture(p, std::numeric_limits<int>::max()).value().isNull(); }},
        {"text written on a picture", [](const QString& p) { return LoadPictureToWriteOn(p).value().isNull(); }},
        {"a thumbnail of the file manager", [](const QString& p) { return LoadPictureFile(p).isNull(); }},
        {"the bitmap class", [](const QString& p) { return !cDIBSection1().CreateFromFile(p); }},
        {"the image editor's decoding at a scale",
         [](const QString& p) {
             const std::optional<QImage> decoded = LoadJpegCovering(p, [](QSize) { return QSize(64, 64); });
             return !decoded || decoded->isNull();
         }},
    };
}

class HugePictures : public DataRootTest {};

}  // namespace

TEST_F(HugePictures, AreRefusedAtEveryPlaceBeforeAnythingLargeIsMade) {
    loginAs(QStringLiteral("member"));
    const QString folder = root() + QStringLiteral("/member");
    // Every reader once first, so that what they load for their first picture is not counted.
    for (const PictureFile& warm : WholePictureFiles()) {
        const QString path = root() + QLatin1Char('/') + warm.name;
        writeFile(path, warm.bytes);
        for (const ReadingPlace& place : ReadingPlaces(folder)) place.refuses(path);
    }
    for (const HugePicture& huge : HugePictureTable()) {
        ASSERT_FALSE(huge.bytes.isEmpty()) << huge.name;
        EXPECT_LT(huge.bytes.size(), 4096) << huge.name;
        const QString path = root() + QLatin1Char('/') + QString::fromLatin1(huge.name);
        writeFile(path, huge.bytes);
        for (const ReadingPlace& place : ReadingPlaces(folder)) {
            SCOPED_TRACE(std::string(huge.name) + " at " + place.name);
            prompts.clear();
            bool refused = false;
            const MemoryPeak peak = MeasuredPeak([&] { refused = place.refuses(path); });
            std::printf("%-40s %-48s %5lld ms, %4lld MB resident, %4lld MB of address space\n", huge.name, place.name,
                        peak.milliseconds, peak.resident / kMb, peak.address / kMb);
            // The GIF whose screen is wider than its header says is a small picture, read small.
            if (QString::fromLatin1(huge.name) != u"wholepicture-gif-larger-than-asked.gif") {
                EXPECT_TRUE(refused);
            }
            EXPECT_LT(peak.resident, 64 * kMb);
            EXPECT_LT(peak.address, 160 * kMb);
            if (place.gate && refused) {
                ASSERT_EQ(prompts.records().size(), 1);
                EXPECT_EQ(prompts.records()[0].text,
                          QStringLiteral("错误！ ") + QString::fromLatin1(huge.name) + QStringLiteral("：无效图片"));
            }
        }
    }
}

// The bound is judged from the headers: a picture of at most a hundred million pixels whose data
// can fill it is read; one whose data cannot is refused however small it is read, since its reader
// may make the whole picture first; a picture that may leave its canvas empty (a GIF's screen,
// run-length rows ended early) is read up to a size whose canvas stays small.
TEST_F(HugePictures, TheBoundIsJudgedFromTheHeaders) {
    const struct {
        const char* name;
        QByteArray bytes;
        bool within;
    } cases[] = {
        {"progressive, 4000 a side, data of 48 × 40", HugeJpeg(JpegKind::Progressive, 4000, 4000), false},
        {"progressive, 48 × 40", JpegOfKind(JpegKind::Progressive), true},
        {"baseline, 60000 a side, data of 48 × 40", HugeJpeg(JpegKind::Baseline, 60000, 60000), false},
        {"baseline, 48 × 40", JpegOfKind(JpegKind::Baseline), true},
        {"CMYK, 48 × 40", JpegOfKind(JpegKind::Cmyk), true},
        {"interlaced PNG, data that cannot fill it", HugePng(15000, 15000, true), false},
        {"PNG of rows, data that cannot fill it", HugePng(15000, 15000, false), false},
        {"PNG of rows, data that fills it", NoisyPng(), true},
        {"GIF screen beyond its pictures", HugeGif(12000, 12000), false},
        {"GIF screen of 5000 a side, one pixel drawn", HugeGif(5000, 5000), true},
        {"run-length BMP, 6000 a side, its rows ended at once", HugeRunsBmp(6000, 6000), false},
        {"run-length BMP, 4000 a side, its rows ended at once", HugeRunsBmp(4000, 4000), true},
        {"no picture", QByteArray("text"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadingWithinBound(c.bytes), c.within);
    }
}
