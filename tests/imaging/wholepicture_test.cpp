// The whole-picture check: every kind of picture is read whole, and any cut that loses picture
// data is refused, whatever the header claims; a picture never comes back larger than asked.
#include <gtest/gtest.h>

#include "imaging/wholepicture.h"
#include "support/brokenpictures.h"
#include "support/fixtures.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryFile>

#include <cstdio>

#include <unistd.h>

using namespace testsupport;

namespace {

class WholePicture : public DataRootTest {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = root() + QLatin1Char('/') + name;
        writeFile(path, bytes);
        return path;
    }
};

// Bytes at the end of a file that carry no pixels: the JPEG's end marker, the run-length end
// mark, the GIF's trailer. Any cut before them loses picture data; a PNG is refused without its
// end chunk.
qsizetype TailWithoutPixels(const QString& name) {
    if (name.endsWith(QLatin1String(".jpg"))) return 2;
    if (name.startsWith(QLatin1String("runs"))) return 2;
    if (name.endsWith(QLatin1String(".gif"))) return 1;
    return 0;
}

}  // namespace

TEST_F(WholePicture, EveryKindIsReadWholeAndNoLargerThanAsked) {
    for (const PictureFile& whole : WholePictureFiles()) {
        SCOPED_TRACE(whole.name.toStdString());
        const QString path = write(whole.name, whole.bytes);
        EXPECT_TRUE(PictureDataComplete(path));
        const QImage full = ReadWholePicture(path, 1000).value();
        ASSERT_FALSE(full.isNull());
        EXPECT_EQ(full.size(), whole.name.endsWith(QLatin1String(".gif")) ? QSize(60, 40) : QSize(48, 40));
        const QImage small = ReadWholePicture(path, 24).value();
        EXPECT_LE(std::max(small.width(), small.height()), 24);
    }
}

// A CMYK or YCCK JPEG is decoded by the same decoder as the others and shows the colours Qt's
// reader gives a whole file.
TEST_F(WholePicture, CmykJpegsShowTheColoursQtShows) {
    for (const JpegKind kind : {JpegKind::Cmyk, JpegKind::Ycck}) {
        const QString path = write(QStringLiteral("inks.jpg"), JpegOfKind(kind));
        const QImage ours = ReadWholePicture(path, 1000).value().convertToFormat(QImage::Format_RGB32);
        const QImage qt = QImage(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(ours.size(), qt.size());
        int worst = 0;
        for (int y = 0; y < qt.height(); ++y)
            for (int x = 0; x < qt.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = qt.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 2);
    }
}

// Every cut of every whole file that loses picture data is refused: the run-length BMPs whose
// header gives no size of their data too.
TEST_F(WholePicture, EveryCutThatLosesPixelsIsRefused) {
    for (const PictureFile& whole : WholePictureFiles()) {
        SCOPED_TRACE(whole.name.toStdString());
        const qsizetype end = whole.bytes.size() - TailWithoutPixels(whole.name);
        // Every cut of the run-length files, whose header may give no size; of the others every
        // cut near either end and every third between, which keeps the test quick.
        const bool runs = whole.name.startsWith(QLatin1String("runs"));
        for (qsizetype cut = 0; cut < end; cut += runs || cut < 64 || cut >= end - 64 ? 1 : 3) {
            const QString path = write(whole.name, whole.bytes.left(cut));
            if (!ReadWholePicture(path, 24).value().isNull()) {
                ADD_FAILURE() << "read whole when cut at " << cut << " of " << whole.bytes.size();
                break;
            }
        }
    }
}

TEST_F(WholePicture, TheBrokenFilesAreRefusedByTheirName) {
    for (const PictureFile& broken : BrokenPictureFiles()) {
        SCOPED_TRACE(broken.name.toStdString());
        const QString path = write(broken.name, broken.bytes);
        EXPECT_TRUE(ReadWholePicture(path, 64).value().isNull());
        prompts.clear();
        EXPECT_FALSE(AcceptPickedPicture(path));
        ASSERT_EQ(prompts.records().size(), 1);
        EXPECT_EQ(prompts.records()[0].text, QStringLiteral("错误！ ") + broken.name + QStringLiteral("：无效图片"));
        EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
    }
    prompts.clear();
    EXPECT_FALSE(AcceptPickedPicture(root() + QStringLiteral("/missing.jpg")));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("错误！ missing.jpg：无效图片")});
}

// A whole picture is read by what it holds, whatever its name says; one of a kind the program does
// not read is refused as that kind, never as a broken picture, under the refusal's one title.
TEST_F(WholePicture, APictureIsReadByItsContentAndAKindNotReadIsNamed) {
    for (const PictureFile& misnamed : MisnamedPictureFiles()) {
        SCOPED_TRACE(misnamed.name.toStdString());
        const QString path = write(misnamed.name, misnamed.bytes);
        prompts.clear();
        EXPECT_FALSE(ReadPickedPicture(path, 1000).value().isNull());
        EXPECT_TRUE(prompts.records().isEmpty());
    }
    for (const PictureFile& other : UnreadKindPictureFiles()) {
        SCOPED_TRACE(other.name.toStdString());
        const QString kind = other.name.section(QLatin1Char('-'), 0, 0);
        const QString path = write(other.name, other.bytes);
        EXPECT_EQ(UnreadPictureKind(path), kind);
        prompts.clear();
        EXPECT_FALSE(AcceptPickedPicture(path));
        ASSERT_EQ(prompts.records().size(), 1);
        // A whole picture, only of a kind the program does not read: named, not told as the member's error.
        EXPECT_EQ(prompts.records()[0].text, other.name + QStringLiteral("：是 ") + kind +
                                                 QStringLiteral(" 格式的图片，本软件只能读取 JPG、GIF、PNG 和 BMP 图片"));
        EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
    }
    for (const PictureFile& whole : WholePictureFiles()) EXPECT_TRUE(UnreadPictureKind(write(whole.name, whole.bytes)).isEmpty());
}

// What a file holds, and whether its name says otherwise, by its bytes alone.
TEST_F(WholePicture, APicturesKindIsReadFromItsBytesAndComparedWithItsName) {
    const struct {
        QString name;
        QByteArray bytes;
        QString kind;
        bool differs;
    } cases[] = {
        {"whole.jpg", JpegOfKind(JpegKind::Baseline), "JPEG", false},
        {"whole.JPEG", JpegOfKind(JpegKind::Progressive), "JPEG", false},
        {"whole.bmp", BmpOfKind(BmpKind::Rows), "BMP", false},
        {"whole.gif", GifBytes(4, 4, 1), "GIF", false},
        {"png-named.jpg", MisnamedPictureFiles()[0].bytes, "PNG", true},
        {"bmp-named.jpg", MisnamedPictureFiles()[1].bytes, "BMP", true},
        {"gif-named.jpg", MisnamedPictureFiles()[2].bytes, "GIF", true},
        {"jpeg-named.png", MisnamedPictureFiles()[3].bytes, "JPEG", true},
        {"webp-named.jpg", UnreadKindPictureFiles()[0].bytes, "WebP", true},
        {"movie.swf", QByteArray("FWS\x06"), "", false},
        {"text.jpg", QByteArray("not a picture"), "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = write(c.name, c.bytes);
        EXPECT_EQ(PictureKind(path), c.kind);
        EXPECT_EQ(PictureKindDiffersFromName(path), c.differs);
    }
    EXPECT_TRUE(PictureKind(root() + QStringLiteral("/missing.jpg")).isEmpty());
}

// The PNG decoder writes its complaint of a cut or damaged file straight to stderr, where a quiet
// run shows nothing of Qt's own: such a file is refused before the decoder sees it.
TEST_F(WholePicture, ABrokenPngLeavesNothingOnStderr) {
    QByteArray png;
    for (const PictureFile& whole : WholePictureFiles())
        if (whole.name.endsWith(QLatin1String(".png"))) png = whole.bytes;
    ASSERT_FALSE(png.isEmpty());
    QByteArray damaged = png;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut in half", png.left(png.size() / 2)},
        {"cut in its header", png.left(20)},
        {"without its end chunk", png.chopped(12)},
        {"a byte changed", damaged},
    };
    QTemporaryFile captured;
    ASSERT_TRUE(captured.open());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("broken.png"), c.bytes);
        std::fflush(stderr);
        const int saved = ::dup(2);
        ::dup2(captured.handle(), 2);
        const bool read = !ReadWholePicture(path, 64).value().isNull();
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        EXPECT_FALSE(read);
    }
    captured.seek(0);
    EXPECT_EQ(captured.readAll(), QByteArray());
}

// Files found by fuzzing: a header whose rows overflow a signed multiplication, and a GIF whose
// screen is far wider than its header's size says, asked at 64 pixels at most.
TEST_F(WholePicture, HeadersThatLieAreReadSafely) {
    const QString rows = testDataPath("imaging/data/wholepicture-bmp-rowsize-overflow.bmp");
    EXPECT_FALSE(PictureDataComplete(rows));
    EXPECT_TRUE(ReadWholePicture(rows, 64).value().isNull());
    const QImage gif = ReadWholePicture(testDataPath("imaging/data/wholepicture-gif-larger-than-asked.gif"), 64).value();
    EXPECT_LE(std::max(gif.width(), gif.height()), 64);
}
