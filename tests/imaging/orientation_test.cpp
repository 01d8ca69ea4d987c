// A phone's photo carries its orientation in its Exif block and its pixels as the sensor saw them.
// Every reader of a picked picture hands it on upright, as a browser shows the file itself, and a
// JPEG the program writes from it carries no tag, so nothing is turned twice.
#include <gtest/gtest.h>

#include "imaging/picturepreparation.h"
#include "imaging/wholepicture.h"
#include "support/brokenpictures.h"
#include "support/fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

using namespace testsupport;

namespace {

// 60 × 40, blue, with a red block in its top left corner and a green one in its top right.
QImage Corners() {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 16, Qt::red);
    painter.fillRect(40, 0, 20, 16, Qt::green);
    return image;
}

QByteArray JpegOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// The colour a corner block shows: 'r', 'g', 'b' or '?'.
char ColourAt(const QImage& image, QPoint at) {
    const QRgb c = image.pixel(at);
    if (qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90) return 'r';
    if (qGreen(c) > 180 && qRed(c) < 90 && qBlue(c) < 90) return 'g';
    if (qBlue(c) > 180 && qRed(c) < 90 && qGreen(c) < 90) return 'b';
    return '?';
}

// The four corners, clockwise from the top left, a few pixels in.
std::string CornersOf(const QImage& image) {
    const int w = image.width(), h = image.height(), in = std::max(1, std::min(w, h) / 10);
    return {ColourAt(image, QPoint(in, in)), ColourAt(image, QPoint(w - 1 - in, in)),
            ColourAt(image, QPoint(w - 1 - in, h - 1 - in)), ColourAt(image, QPoint(in, h - 1 - in))};
}

// What Qt's own reader, applying the tag, shows of the file.
QImage QtUpright(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

class Orientation : public DataRootTest {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = root() + QLatin1Char('/') + name;
        writeFile(path, bytes);
        return path;
    }
};

}  // namespace

// Every orientation Exif gives, in both byte orders: the gate, the preparation's reader, the size
// the slots measure and the image editor's decoding by parts show the picture as Qt's reader shows
// it upright.
TEST_F(Orientation, EveryReaderHandsOnThePictureUpright) {
    const QByteArray plain = JpegOf(Corners());
    for (const bool little : {true, false})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(testing::Message() << "orientation " << orientation << (little ? " II" : " MM"));
            const QByteArray bytes = JpegWithOrientation(plain, orientation, little);
            const QString path = write(QStringLiteral("phone.jpg"), bytes);
            EXPECT_EQ(JpegOrientation(bytes), orientation);
            const QImage qt = QtUpright(path);
            const QSize upright = orientation >= 5 ? QSize(40, 60) : QSize(60, 40);
            ASSERT_EQ(qt.size(), upright);

            const QImage whole = ReadWholePicture(path, 1000).value();
            EXPECT_EQ(whole.size(), upright);
            EXPECT_EQ(CornersOf(whole), CornersOf(qt));
            const QImage small = ReadWholePicture(path, 30).value();
            EXPECT_EQ(small.size(), upright.scaled(30, 30, Qt::KeepAspectRatio));
            EXPECT_EQ(CornersOf(small), CornersOf(qt));
            EXPECT_EQ(PictureSizeAsShown(path), upright);
            EXPECT_EQ(JpegPictureSize(path), upright);

            // The image editor decodes the part it paints; the right half of the upright picture.
            const QRect half(upright.width() / 2, 0, upright.width() - upright.width() / 2, upright.height());
            const QImage part = LoadJpegPart(path, 8, half);
            ASSERT_EQ(part.size(), half.size());
            EXPECT_EQ(CornersOf(part), CornersOf(qt.copy(half)));
            const std::optional<QImage> covering = LoadJpegCovering(path, [](QSize) { return QSize(10, 10); });
            ASSERT_TRUE(covering && !covering->isNull());
            EXPECT_EQ(covering->width() > covering->height(), upright.width() > upright.height());
        }
}

// An upload's picture is composed upright, fitted by its upright size, turned by the member from
// there, and written as a JPEG with no tag: the service shows it as the member saw it.
TEST_F(Orientation, AnUploadIsComposedUprightAndWrittenWithoutTheTag) {
    loginAs(QStringLiteral("member"));
    const QString path = write(QStringLiteral("phone.jpg"), JpegWithOrientation(JpegOf(Corners()), 6, true));
    const QImage upright = QtUpright(path);
    const struct {
        int quarterTurns;
        QSize size;
        std::string corners;
    } cases[] = {
        {0, QSize(40, 60), CornersOf(upright)},
        {1, QSize(60, 40), CornersOf(upright.transformed(QTransform().rotate(90)))},
        {3, QSize(60, 40), CornersOf(upright.transformed(QTransform().rotate(270)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quarterTurns);
        const UploadPictureRequest request = UploadPictureRequestFor(path, false, c.quarterTurns);
        const UploadPictureComposition made = ComposeUploadPicture(request);
        EXPECT_EQ(made.picture.size(), c.size);
        EXPECT_EQ(CornersOf(made.picture), c.corners);
        ASSERT_TRUE(WritePreparedFiles(made, request.userFolder).written);
        const QByteArray written = readFile(request.userFolder + QStringLiteral("/temp.jpg"));
        EXPECT_EQ(JpegOrientation(written), 1);
        EXPECT_EQ(CornersOf(QImage::fromData(written)), c.corners);
    }
}

// Blocks that only look like an Exif block give no orientation, and a damaged one reads nothing
// beyond its file.
TEST_F(Orientation, ABrokenOrMissingTagLeavesThePictureAsStored) {
    const QByteArray plain = JpegOf(Corners());
    const QByteArray tagged = JpegWithOrientation(plain, 6, false);
    QByteArray outOfRange = JpegWithOrientation(plain, 9, false);
    QByteArray wrongOrder = tagged;
    wrongOrder.replace(12, 2, "XX");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"no Exif block", plain},
        {"an orientation past 8", outOfRange},
        {"neither byte order", wrongOrder},
        {"cut in the block", tagged.left(30)},
        {"cut before the block's length", tagged.left(5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JpegOrientation(c.bytes), 1);
    }
}
