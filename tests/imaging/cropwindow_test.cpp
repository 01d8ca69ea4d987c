// The crop dialog driven through the source its openers give it, offscreen with scripted prompts:
// what it cuts and gives back, the quarter turns, failures, and a fine-detailed photo cut and shown
// from its own pixels at any zoom.
#include <gtest/gtest.h>

#include "imaging/ui/cropwindow.h"
#include "imaging/ui/previewbox.h"
#include "imagingsupport.h"
#include "platform/hookcheck.h"
#include "platform/ui/clickablelabel.h"
#include "state/celleditorstate.h"
#include "state/celleditorwindowlabels.h"
#include "state/imagingstate.h"
#include "state/loginstate.h"
#include "state/prefaceeditorwindowlabels.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "support/brokenpictures.h"
#include "support/eventually.h"
#include "support/fixtures.h"
#include "support/largepictures.h"
#include "support/workwatch.h"
#include "platform/paths.h"
#include "platform/twips.h"
#include "platform/vbtext.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QPushButton>

#include <QRandomGenerator>

#include <QGuiApplication>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <memory>

using namespace testsupport;
using imagingtest::pictureOf;

namespace {

const QColor kTopLeft(220, 30, 30), kTopRight(30, 200, 30), kBottomLeft(30, 30, 220), kBottomRight(230, 230, 40);
const QColor kStripe(0, 0, 0);

// 300 × 200: four quadrants split at (150, 100) and a black stripe at x 95..104. For a 150 × 100
// cell the picture keeps its size, centred, and the frame covers x 75..224, y 50..149.
QImage quadrants(int w = 300, int h = 200) {
    return pictureOf(w, h, [=](int x, int y) {
        if (x >= 95 && x < 105) return kStripe;
        return y < h / 2 ? (x < w / 2 ? kTopLeft : kTopRight) : (x < w / 2 ? kBottomLeft : kBottomRight);
    });
}

bool near(const QColor& a, const QColor& b, int tolerance = 24) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

QImage readJpeg(const QString& path) {
    QImageReader r(path);
    r.setAutoTransform(false);
    return r.read().convertToFormat(QImage::Format_RGB32);
}

class CropWindowTest : public DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        loginAs(QStringLiteral("alice"));
        QDir().mkpath(temp());
    }
    QString temp() const { return UserFolder + QStringLiteral("/temp"); }
    // 确定 and 预览 read the cut aside; each waits here until what it read is taken.
    static void confirm(frm图像剪裁& w) {
        w.cmdOK_Click();
        EXPECT_EVENTUALLY(!w.readingCut());
    }
    static void preview(frm图像剪裁& w) {
        w.imgView_Click();
        EXPECT_EVENTUALLY(!w.readingCut());
    }
    // The picture saved as a file and given as the crop's source, for a frame of width × height
    // twips (150 × 100 pixels unless given), its cut going to Cut1.jpg.
    CropSource source(const QImage& picture, double width = 2250, double height = 1500) {
        const QString path = QDir(root()).filePath(QStringLiteral("chosen.png"));
        EXPECT_TRUE(picture.save(path));
        return CropSource{QStringLiteral(" ") + path + QStringLiteral(" "), QSize(), QImage(), width, height,
                          UserFolder + QStringLiteral("/Cut1.jpg")};
    }
    // The cut of the quadrant picture as the frame covers it.
    static void expectCentreCut(const QImage& cut) {
        ASSERT_EQ(cut.size(), QSize(150, 100));
        EXPECT_TRUE(near(cut.pixelColor(10, 10), kTopLeft));
        EXPECT_TRUE(near(cut.pixelColor(25, 10), kStripe));  // picture x 100
        EXPECT_TRUE(near(cut.pixelColor(140, 10), kTopRight));
        EXPECT_TRUE(near(cut.pixelColor(10, 90), kBottomLeft));
        EXPECT_TRUE(near(cut.pixelColor(140, 90), kBottomRight));
        EXPECT_TRUE(near(cut.pixelColor(40, 10), kTopLeft));  // right of the stripe's end, x 115
    }
};

TEST_F(CropWindowTest, OpensAsDesignedAndWiresEveryHook) {
    frm图像剪裁 w(source(quadrants()));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("图像剪载"));
    EXPECT_TRUE(UnsetRequiredHooks(w.logic().view()).isEmpty());
    EXPECT_EQ(w.cmdOK->text(), QStringLiteral("&Y.确 定"));
    EXPECT_EQ(w.cmdLeft->toolTip(), QStringLiteral("逆时针旋转90度"));
    EXPECT_EQ(w.cmdRight->toolTip(), QStringLiteral("顺时针旋转90度"));
    EXPECT_EQ(w.cobStep->currentText(), "1.1");
    EXPECT_EQ(w.cobMoveStep->currentText(), "2");
    EXPECT_EQ(w.cobMoveStep->count(), 8);
    EXPECT_FALSE(w.imgAutoFit->isHidden());
    EXPECT_TRUE(w.imgNotAutoFit->isHidden());
    EXPECT_TRUE(w.picWaiting->isHidden());
    // Frame and picture placed on the canvas in pixels.
    EXPECT_EQ(w.shaCut->geometry(), QRect(285, 190, 150, 100));
    EXPECT_EQ(w.imgPic->geometry(), QRect(210, 140, 300, 200));
    EXPECT_LE(w.width(), 1024);
    EXPECT_LE(w.height(), 768);
}

// The crop reads no state and records nothing: its cut comes back as a value, from the copy the
// opener gave when it gave one (the file's own pixels all the same).
TEST_F(CropWindowTest, TheCutGoesToItsFileAndComesBackAsAValue) {
    CellRecord = QStringList{"7", "1", "2", "untouched"};
    CropTargetMode = CropTarget::Foreground;
    for (const bool withCopy : {false, true}) {
        SCOPED_TRACE(withCopy ? "with the opener's copy" : "read by the crop");
        CropSource given = source(quadrants());
        if (withCopy) {
            given.copy = quadrants().scaled(150, 100);
            given.natural = QSize(300, 200);
        }
        writeFile(given.output, "an older cut");
        std::optional<CropCut> cut;
        {
            frm图像剪裁 w(given);
            EXPECT_EQ(w.logic().shownPicture().size(), withCopy ? QSize(150, 100) : QSize(300, 200));
            EXPECT_EQ(w.imgPic->geometry(), QRect(210, 140, 300, 200));  // placed by its own size
            confirm(w);
            EXPECT_EQ(w.result(), QDialog::Accepted);
            cut = w.cut();
        }
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->output, given.output);
        EXPECT_EQ(cut->frameWidth, 2250);
        EXPECT_EQ(cut->frameHeight, 1500);
        expectCentreCut(readJpeg(given.output));
        EXPECT_TRUE(QFile::exists(temp() + QStringLiteral("/~temp.tmp")));
    }
    EXPECT_EQ(CropTargetMode, CropTarget::Foreground);
    EXPECT_EQ(CellRecord, (QStringList{"7", "1", "2", "untouched"}));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(CropWindowTest, MovedAndZoomedPictureIsCutFromWhereItIsShown) {
    // 150 × 100 frame at canvas pixels (285, 190); the 300 × 200 picture zoomed to 600 × 400 sits at
    // (60, 40), then 15 mm (850 twips) right at x 116.67: cut x shows picture x 84.17 + x / 2, cut y
    // picture y 75 + y / 2.
    const CropSource given = source(quadrants());
    const QString out = given.output;
    frm图像剪裁 w(given);
    w.cobStep->setEditText("2");
    w.imgZoomIn_Click();
    EXPECT_EQ(w.imgPic->size(), QSize(600, 400));
    w.cobMoveStep->setEditText("15");
    w.imgRight_Click();
    const QImage preview = w.logic().preview().value();
    confirm(w);
    const QImage cut = readJpeg(out);
    ASSERT_EQ(cut.size(), QSize(150, 100));
    for (const QImage& image : {cut, preview}) {
        EXPECT_TRUE(near(image.pixelColor(31, 50), kStripe));  // picture x 99.7
        EXPECT_TRUE(near(image.pixelColor(8, 20), kTopLeft));
        EXPECT_TRUE(near(image.pixelColor(60, 20), kTopLeft));
        EXPECT_TRUE(near(image.pixelColor(140, 20), kTopRight));
        EXPECT_TRUE(near(image.pixelColor(60, 80), kBottomLeft));
    }
}

TEST_F(CropWindowTest, QuarterTurnsTurnTheSourceClockwiseAndComeBackAfterFour) {
    const QImage picture = quadrants();
    frm图像剪裁 w(source(picture));
    w.cmdRight_Click();
    const QImage turned = w.logic().shownPicture();
    ASSERT_EQ(turned.size(), QSize(200, 300));
    // Clockwise: the source's bottom-left corner comes to the top-left.
    EXPECT_TRUE(near(turned.pixelColor(5, 5), kBottomLeft, 2));
    EXPECT_TRUE(near(turned.pixelColor(194, 5), kTopLeft, 2));
    EXPECT_TRUE(near(turned.pixelColor(194, 294), kTopRight, 2));
    EXPECT_EQ(QImage(UserFolder + QStringLiteral("/savepic.bmp")).size(), QSize(200, 300));
    EXPECT_EQ(w.imgPic->geometry(), QRect(260, 90, 200, 300));
    EXPECT_TRUE(w.picWaiting->isHidden());
    EXPECT_TRUE(w.cmdRight->isEnabled());

    for (int i = 0; i < 3; ++i) w.cmdRight_Click();
    EXPECT_EQ(w.logic().quarterTurns(), 0);
    EXPECT_EQ(w.logic().shownPicture().convertToFormat(QImage::Format_RGB32), picture);

    w.cmdLeft_Click();
    EXPECT_EQ(w.logic().quarterTurns(), -1);
    EXPECT_TRUE(near(w.logic().shownPicture().pixelColor(5, 5), kTopRight, 2));
    w.cmdRight_Click();
    EXPECT_EQ(w.logic().shownPicture().convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(CropWindowTest, ATurnUndoesZoomAndFitAndTheCutFollowsTheTurn) {
    const CropSource given = source(quadrants(), 1500, 2250);  // a 100 × 150 frame
    const QString out = given.output;
    frm图像剪裁 w(given);
    w.imgZoomIn_Click();
    w.imgAutoFit_Click();
    w.cmdRight_Click();
    EXPECT_EQ(w.imgPic->geometry(), QRect(260, 90, 200, 300));
    confirm(w);
    const QImage cut = readJpeg(out);
    ASSERT_EQ(cut.size(), QSize(100, 150));
    // Turned clockwise, the source's left half becomes the top half and its bottom the left.
    EXPECT_TRUE(near(cut.pixelColor(10, 10), kBottomLeft));
    EXPECT_TRUE(near(cut.pixelColor(90, 10), kTopLeft));
    EXPECT_TRUE(near(cut.pixelColor(10, 140), kBottomRight));
    EXPECT_TRUE(near(cut.pixelColor(90, 140), kTopRight));
}

TEST_F(CropWindowTest, AMissingSourceCutsTheEmptyWhiteCanvas) {
    CropSource given = source(QImage(4, 4, QImage::Format_RGB32));
    given.path = QDir(root()).filePath(QStringLiteral("gone.jpg"));
    const QString out = given.output;
    frm图像剪裁 w(given);
    w.cmdRight_Click();  // nothing to turn
    confirm(w);
    const QImage cut = readJpeg(out);
    ASSERT_EQ(cut.size(), QSize(150, 100));
    EXPECT_TRUE(near(cut.pixelColor(75, 50), Qt::white, 2));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// The crop reads its source through the whole-picture check: a photo cut short is no picture to
// cut from, never one padded with grey.
TEST_F(CropWindowTest, ASourceCutShortGivesNoPictureToCut) {
    for (const JpegKind kind : {JpegKind::Cmyk, JpegKind::Progressive}) {
        const QByteArray whole = JpegOfKind(kind);
        const QString path = QDir(root()).filePath(QStringLiteral("cut.jpg"));
        CropSource given{path, QSize(), QImage(), 2250, 1500, UserFolder + QStringLiteral("/Cut1.jpg")};
        writeFile(path, whole.left(whole.size() / 2));
        EXPECT_TRUE(frm图像剪裁(given).logic().shownPicture().isNull());
        writeFile(path, whole);
        EXPECT_EQ(frm图像剪裁(given).logic().shownPicture().size(), QSize(48, 40));
    }
}

TEST_F(CropWindowTest, AFrameLargerThanTheViewportMaximisesTheDialogForTheCut) {
    const CropSource given = source(quadrants(1200, 800), 12000, 1500);
    const QString out = given.output;
    frm图像剪裁 w(given);
    EXPECT_TRUE(w.scrW->isEnabled());
    EXPECT_EQ(w.scrW->maximum(), 1260);
    EXPECT_FALSE(w.scrH->isEnabled());
    w.scrW->setValue(900);
    EXPECT_EQ(w.picPic->x(), -60);
    confirm(w);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(readJpeg(out).size(), QSize(800, 100));
}

TEST_F(CropWindowTest, AFailedWriteSaysSoAndGivesNoCut) {
    // The member's temp folder cannot hold files: a plain file stands in its place.
    {
        ASSERT_TRUE(QDir(temp()).removeRecursively());
        writeFile(temp(), "not a folder");
        frm图像剪裁 w(source(quadrants()));
        confirm(w);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_FALSE(w.cut());
        ASSERT_EQ(prompts.records().size(), 1);
        EXPECT_EQ(prompts.records()[0].text, QStringLiteral("错误：75\r\r路径/文件访问错误"));
        EXPECT_EQ(prompts.records()[0].title, QStringLiteral("错误提示"));
        QFile::remove(temp());
        QDir().mkpath(temp());
    }
    // A folder where the JPEG should go: the write fails after the grab was kept.
    {
        const CropSource given = source(quadrants());
        ASSERT_TRUE(QDir().mkpath(given.output));
        frm图像剪裁 w(given);
        confirm(w);
        EXPECT_FALSE(w.cut());
        ASSERT_EQ(prompts.messages().size(), 2);
        EXPECT_EQ(prompts.messages()[1], paths::WriteFailureText(given.output, EISDIR));
    }
}

TEST_F(CropWindowTest, ClosingWithoutConfirmingWritesNothing) {
    const CropSource given = source(quadrants());
    {
        frm图像剪裁 w(given);
        w.reject();
        EXPECT_FALSE(w.cut());
    }
    EXPECT_FALSE(QFile::exists(given.output));
}

// The picture shown was read when the dialog opened; a file gone or cut short since then gives no
// cut of the white canvas in its place, and the member is told by the file's name.
TEST_F(CropWindowTest, APictureItsFileNoLongerGivesIsRefusedAtTheConfirm) {
    const CropSource given = source(quadrants());
    const QString path = given.path.trimmed();
    const QByteArray original = readFile(path);
    for (const QByteArray& becomes : {QByteArray(), original.left(200)}) {
        SCOPED_TRACE(becomes.isEmpty() ? "removed" : "cut short");
        prompts.clear();
        frm图像剪裁 w(given);
        if (becomes.isEmpty()) QFile::remove(path);
        else writeFile(path, becomes);
        confirm(w);
        EXPECT_FALSE(w.cut());
        EXPECT_FALSE(QFile::exists(given.output));
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages()[0], QStringLiteral("错误！ chosen.png：无效图片"));
        writeFile(path, original);
    }
}

TEST_F(CropWindowTest, PreviewShowsTheCutInPlaceOfThePictureUntilCancelled) {
    frm图像剪裁 w(source(quadrants()));
    preview(w);
    EXPECT_TRUE(w.shaCut->isHidden());
    EXPECT_TRUE(w.imgPic->isHidden());
    EXPECT_FALSE(w.imgViewSelect->isHidden());
    EXPECT_EQ(w.imgViewSelect->geometry(), w.shaCut->geometry());
    expectCentreCut(w.imgViewSelect->pixmap().toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(w.imgView->isHidden());
    w.imgCancelView_Click();
    EXPECT_FALSE(w.shaCut->isHidden());
    EXPECT_FALSE(w.imgPic->isHidden());
    EXPECT_TRUE(w.imgViewSelect->isHidden());
    EXPECT_FALSE(w.imgView->isHidden());
    EXPECT_TRUE(w.imgCancelView->isHidden());
}

// ---- a photo of fine detail, cut and shown from its own pixels

// A grey photo of fine detail, every pixel its own grey (spread about 30), as a JPEG.
void writeFineDetailPhoto(const QString& path, int side) {
    QImage photo(side, side, QImage::Format_RGB32);
    QRandomGenerator grain(11);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int g = 76 + int(grain.bounded(105));
            row[x] = qRgb(g, g, g);
        }
    }
    ASSERT_TRUE(photo.save(path, "JPG", 95));
}

// The standard deviation of the greys of a picture.
double greySpread(const QImage& image) {
    double sum = 0, squares = 0;
    const qint64 n = qint64(image.width()) * image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int g = qGray(image.pixel(x, y));
            sum += g;
            squares += double(g) * g;
        }
    const double mean = sum / double(n);
    return std::sqrt(std::max(0.0, squares / double(n) - mean * mean));
}

// The mean difference of grey between two pictures of one size.
double greyDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) sum += qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (double(a.width()) * a.height());
}

// The photo's own pixels under the frame: the whole photo drawn where the dialog shows it, first
// averaged down to the size it shows at when that is smaller.
QImage ownPixelsUnderFrame(const QImage& photo, const CropGeometry& g) {
    const auto px = [](double t) { return double(vb::RoundHalfEven(t / twips::kPerPixel)); };
    QImage cut(int(px(g.frame.width)), int(px(g.frame.height)), QImage::Format_RGB32);
    cut.fill(Qt::white);
    const QRectF shown(g.picture.left / twips::kPerPixel - px(g.frame.left), g.picture.top / twips::kPerPixel - px(g.frame.top),
                       g.picture.width / twips::kPerPixel, g.picture.height / twips::kPerPixel);
    const QImage drawn = shown.width() < photo.width()
                             ? photo.scaled(shown.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             : photo;
    QPainter p(&cut);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(shown, drawn);
    return cut;
}

// Zooms the picture to factor times its own size (0: left at its first fit).
void zoomTo(frm图像剪裁& w, double factor, int natural) {
    if (factor <= 0) return;
    const double shown = w.logic().geometry.picture.width / twips::kPerPixel;
    w.cobStep->setEditText(QString::number(factor * natural / shown, 'g', 17));
    w.imgZoomIn_Click();
    ASSERT_NEAR(w.imgPic->width(), factor * natural, 1);
}

// The member zooms a photo of fine detail under a 350 × 210 frame: whatever the zoom and the
// photo's size, the cut written is the photo's own pixels there, never an enlarged copy. The
// crop's copy of the 3000-pixel photo holds it at 1400 pixels, so a cut at its own size or more
// from the copy would lose half its spread.
TEST_F(CropWindowTest, AFineDetailedPhotoIsCutFromItsOwnPixelsAtAnyZoom) {
    struct Case {
        int side;
        bool progressive;  // a camera's progressive photo of soft gradients and fine texture instead
        double zoom;       // times the photo's own size; 0 its first fit
        int quarterTurns;
    } cases[] = {{3000, false, 0, 0}, {3000, false, 1, 0}, {3000, false, 2, 0}, {3000, false, 1, 1},
                 {1000, false, 0, 0}, {1000, false, 1, 0}, {3000, true, 1, 0}, {3000, true, 0, 0},
                 // Centred at its own size, this one stands half a pixel off the frame's grid.
                 {3001, false, 1, 0}, {3001, true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " px " << (c.progressive ? "progressive " : "") << "photo at zoom "
                                        << c.zoom << ", turned " << c.quarterTurns);
        const QString path = QDir(root()).filePath(QStringLiteral("fine%1%2.jpg").arg(c.side).arg(c.progressive ? "p" : ""));
        if (!QFile::exists(path)) {
            if (c.progressive) ASSERT_TRUE(WriteLargeJpeg(path, {c.side, c.side, true, true, false, 90}));
            else writeFineDetailPhoto(path, c.side);
        }
        QImage photo = readJpeg(path);
        if (c.quarterTurns) photo = photo.transformed(QTransform().rotate(90.0 * c.quarterTurns));
        const QString out = UserFolder + QStringLiteral("/Cut1.jpg");
        frm图像剪裁 w(CropSource{path, QSize(), QImage(), 350 * twips::kPerPixel, 210 * twips::kPerPixel, out});
        for (int k = 0; k < c.quarterTurns; ++k) w.cmdRight_Click();
        zoomTo(w, c.zoom, c.side);
        const QImage own = ownPixelsUnderFrame(photo, w.logic().geometry);
        confirm(w);
        const QImage cut = readJpeg(out);
        ASSERT_EQ(cut.size(), QSize(350, 210));
        EXPECT_NEAR(greySpread(cut), greySpread(own), 0.1 * greySpread(own));
        EXPECT_LT(greyDifference(cut, own), 6);
        QFile::remove(out);
    }
}

// Zoomed past its copy, the view reads the part in sight from the file at the scale it shows it,
// aside, and lays it over the enlarged copy; zoomed back out, the copy serves alone.
TEST_F(CropWindowTest, AViewZoomedPastItsCopyShowsThePhotosOwnPixelsInSight) {
    const QString path = QDir(root()).filePath(QStringLiteral("fine.jpg"));
    writeFineDetailPhoto(path, 3000);
    frm图像剪裁 w(CropSource{path, QSize(), QImage(), 350 * twips::kPerPixel, 210 * twips::kPerPixel, UserFolder + "/Cut1.jpg"});
    ASSERT_EQ(w.logic().shownPicture().size(), QSize(1400, 1400));
    EXPECT_TRUE(w.imgPic->detail().isNull());
    zoomTo(w, 1, 3000);
    ASSERT_EVENTUALLY(!w.imgPic->detail().isNull());
    // The part in sight: the 720 × 480 viewport over the picture's centre, at its own size.
    const QRectF covers = w.imgPic->detailCovers();
    const QRect inSight(1500 - 360, 1500 - 240, 720, 480);
    EXPECT_TRUE(covers.contains(QRectF(inSight).adjusted(1, 1, -1, -1))) << covers.x() << "," << covers.y() << " "
                                                                       << covers.width() << "x" << covers.height();
    EXPECT_LE(covers.width(), 720 + 4);
    const QImage own = readJpeg(path).copy(inSight);
    EXPECT_NEAR(greySpread(w.imgPic->detail().copy(QRect((inSight.topLeft() - covers.topLeft()).toPoint(), inSight.size()))),
                greySpread(own), 0.05 * greySpread(own));
    // What the member sees there: the painted view.
    const QImage seen = w.imgPic->grab(QRect(inSight.topLeft(), QSize(200, 200))).toImage();
    EXPECT_NEAR(greySpread(seen), greySpread(own.copy(0, 0, 200, 200)), 0.1 * greySpread(own));
    zoomTo(w, 0.2, 3000);
    EXPECT_TRUE(w.imgPic->detail().isNull());
    EXPECT_EVENTUALLY(!w.readingView());
    EXPECT_TRUE(w.imgPic->detail().isNull());
}

// The pointer says the program works: busy (still taking clicks), or the wait cursor of the read
// that opened the dialog when the two meet.
bool busyCursorShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && (cursor->shape() == Qt::BusyCursor || cursor->shape() == Qt::WaitCursor);
}

// While the sharp part of a zoomed view is read, the member sees at once that it is being read, and
// the window answers: a zoom asks for the part now in sight, and the sign lasts until that part
// shows, then goes with the busy cursor.
TEST_F(CropWindowTest, WhileTheViewsSharpPartIsReadASignShowsAndTheWindowAnswers) {
    const QString path = QDir(root()).filePath(QStringLiteral("fine.jpg"));
    writeFineDetailPhoto(path, 3000);
    HeldReads reads;
    frm图像剪裁 w(CropSource{path, QSize(), QImage(), 350 * twips::kPerPixel, 210 * twips::kPerPixel, UserFolder + "/Cut1.jpg"});
    w.show();
    // The opening read's wait cursor gone first, so that the pointer seen below is the view's.
    ASSERT_EVENTUALLY(QGuiApplication::overrideCursor() == nullptr);
    EXPECT_TRUE(w.labReading->isHidden());
    zoomTo(w, 1, 3000);
    ASSERT_EVENTUALLY(reads.held() == 1);
    EXPECT_TRUE(w.readingView());
    EXPECT_TRUE(w.labReading->isVisible());
    EXPECT_EQ(w.labReading->text(), QStringLiteral("正在读取图片……"));
    EXPECT_TRUE(busyCursorShown());
    // Answered while the read is held: a zoom and a move, the sign still up for the part now asked.
    w.cobStep->setEditText(QStringLiteral("1.5"));
    QTest::mouseClick(w.imgZoomIn, Qt::LeftButton);
    EXPECT_NEAR(w.imgPic->width(), 4500, 1);
    QTest::mouseClick(w.imgLeft, Qt::LeftButton);
    EXPECT_TRUE(w.labReading->isVisible());
    reads.setOpen(true);
    ASSERT_EVENTUALLY(!w.readingView() && !busyCursorShown());
    EXPECT_TRUE(w.labReading->isHidden());
    // What shows is the part last asked for, at the scale it shows.
    ASSERT_FALSE(w.imgPic->detail().isNull());
    EXPECT_NEAR(double(w.imgPic->detail().width()) / w.imgPic->detailCovers().width(), 1.5, 0.01);
    // Zoomed back to what the copy serves: nothing to read, no sign.
    zoomTo(w, 0.2, 3000);
    EXPECT_TRUE(w.labReading->isHidden());
}

// 确定 reads the cut aside: the commands wait and the sign shows, the window still closes at
// once, and what was being read is thrown away with no cut written; let run, the cut written is
// the one read on the spot.
TEST_F(CropWindowTest, TheCutIsReadAsideAndClosingMeanwhileThrowsItAway) {
    const QString path = QDir(root()).filePath(QStringLiteral("fine.jpg"));
    writeFineDetailPhoto(path, 3000);
    const QString out = UserFolder + QStringLiteral("/Cut1.jpg");
    const CropSource given{path, QSize(), QImage(), 350 * twips::kPerPixel, 210 * twips::kPerPixel, out};
    HeldReads reads;
    {
        frm图像剪裁 w(given);
        w.show();
        ASSERT_EVENTUALLY(QGuiApplication::overrideCursor() == nullptr);
        w.cmdOK_Click();
        ASSERT_EVENTUALLY(reads.held() == 1);
        EXPECT_TRUE(w.readingCut());
        EXPECT_TRUE(w.labReading->isVisible());
        EXPECT_TRUE(busyCursorShown());
        for (QWidget* command : std::initializer_list<QWidget*>{w.cmdOK, w.cmdLeft, w.imgZoomIn, w.imgView, w.scrW, w.picFrame})
            EXPECT_FALSE(command->isEnabled());
        w.close();  // the title bar's ✕
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.readingCut());
        EXPECT_FALSE(busyCursorShown());
        reads.setOpen(true);
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.cut());
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(prompts.messages().isEmpty());

    // Zoomed to its own size and moved, with a view's read running when 确定 comes.
    reads.setOpen(false);
    frm图像剪裁 w(given);
    w.show();
    zoomTo(w, 1, 3000);
    w.cobMoveStep->setEditText(QStringLiteral("5"));
    w.imgUp_Click();
    ASSERT_EVENTUALLY(reads.held() == 1);
    const QImage onTheSpot = ReadCropCut(w.logic().cutToRead());
    w.cmdOK_Click();
    EXPECT_TRUE(w.readingCut());
    reads.setOpen(true);
    ASSERT_EVENTUALLY(!w.readingCut());
    ASSERT_TRUE(w.cut());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The kept grab is lossless: the very pixels read on the spot.
    EXPECT_EQ(QImage(temp() + QStringLiteral("/~temp.tmp"), "BMP").convertToFormat(QImage::Format_RGB32),
              onTheSpot.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(QFile::exists(out));
}

// At the photo's own scale the sharp part in view holds the cut's pixels: the cut taken from it is
// the cut read from the file, at each turn and on a photo standing half a pixel off the frame's
// grid; at another scale, or where the cut reaches past it, it serves nothing.
TEST_F(CropWindowTest, TheSharpPartInViewServesTheCutAtThePhotosOwnScale) {
    struct Case {
        int side;
        int quarterTurns;
        double zoom;
        bool serves;
    } cases[] = {{3000, 0, 1, true}, {3000, 1, 1, true}, {3000, 2, 1, true}, {3000, 3, 1, true},
                 {3001, 0, 1, true}, {3001, 1, 1, true}, {3000, 0, 1.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " px, turned " << c.quarterTurns << ", zoom " << c.zoom);
        const QString path = QDir(root()).filePath(QStringLiteral("fine%1.jpg").arg(c.side));
        if (!QFile::exists(path)) writeFineDetailPhoto(path, c.side);
        frm图像剪裁 w(CropSource{path, QSize(), QImage(), 350 * twips::kPerPixel, 210 * twips::kPerPixel, UserFolder + "/Cut1.jpg"});
        for (int k = 0; k < c.quarterTurns; ++k) w.cmdRight_Click();
        zoomTo(w, c.zoom, c.side);
        ASSERT_EVENTUALLY(!w.readingView());
        ASSERT_FALSE(w.imgPic->detail().isNull());
        const CropCutRead asked = w.logic().cutToRead();
        const QImage read = ReadCropCut(asked);
        const CropViewPart shown{path, QSize(c.side, c.side), c.quarterTurns, w.imgPic->detailCovers(), w.imgPic->detail().size()};
        const QImage served = CropCutFromShownPart(asked, shown, w.imgPic->detail());
        if (!c.serves) {
            EXPECT_TRUE(served.isNull());
            continue;
        }
        ASSERT_EQ(served.size(), read.size());
        EXPECT_LT(greyDifference(served, read), 0.5);
        // Past the part in view nothing is served.
        CropViewPart smaller = shown;
        smaller.part.setWidth(shown.part.width() / 4);
        smaller.size.setWidth(shown.size.width() / 4);
        EXPECT_TRUE(CropCutFromShownPart(asked, smaller, w.imgPic->detail().copy(QRect(QPoint(0, 0), smaller.size))).isNull());
    }
}

// 确定 at the zoom the sharp part was read at takes the cut from it: the file is not decoded again.
TEST_F(CropWindowTest, ConfirmingAtTheViewsOwnScaleCutsFromThePartInView) {
    const QString path = QDir(root()).filePath(QStringLiteral("fine.jpg"));
    writeFineDetailPhoto(path, 3000);
    const QString out = UserFolder + QStringLiteral("/Cut1.jpg");
    frm图像剪裁 w(CropSource{path, QSize(), QImage(), 350 * twips::kPerPixel, 210 * twips::kPerPixel, out});
    zoomTo(w, 1, 3000);
    ASSERT_EVENTUALLY(!w.readingView());
    const QImage onTheSpot = ReadCropCut(w.logic().cutToRead());
    // The scan data spoilt in place, the file's size and time kept: a new decode would show it.
    QFile file(path);
    const QDateTime changed = QFileInfo(path).lastModified();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(file.size() / 2);
    file.write(QByteArray(4096, '\x55'));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
    file.close();
    confirm(w);
    ASSERT_TRUE(w.cut());
    const QImage kept = QImage(temp() + QStringLiteral("/~temp.tmp"), "BMP").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(kept.size(), onTheSpot.size());
    EXPECT_LT(greyDifference(kept, onTheSpot), 0.5);
}

}  // namespace
