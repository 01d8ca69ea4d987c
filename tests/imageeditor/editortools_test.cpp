// The image editor's tools without the window: moving, zooming, dragging and cropping the picture,
// the work area's layout, the border and the inserted picture with their stacking, the strips'
// addresses and the help panel.
#include <gtest/gtest.h>

#include "editorfixture.h"
#include "foundation/htmltext.h"
#include "imaging/wholepicture.h"
#include "platform/serviceconfig.h"
#include "platform/urlopening.h"
#include "platform/vberror.h"
#include "state/loginstate.h"

#include <QDate>
#include <QFile>

#include <cstdlib>
#include <limits>

using namespace testsupport;

namespace {

// Adds to the shared editor fixture a one-call Open of a generated picture and the base picture's
// centre, which the tests below compare against the frame (shaCut) or the canvas centre.
class EditorTools : public Editor {
protected:
    // A picture of w × h pixels opened in the editor.
    void openPicture(int w, int h, QColor c = Qt::green) { open(picture(QStringLiteral("p.png"), w, h, c)); }
    QPointF pictureCentre() const { return e.layers.canvas.imgPic.rect.center(); }
};

// Each step is typed in millimetres and must move the picture by the whole-twip amount listed in
// its case; the " 1 " case also shows that spaces around the number are accepted.
TEST_F(EditorTools, MovesByWholeTwipsOfTheMillimetreStep) {
    start();
    openPicture(200, 100);
    struct Case {
        const char* step;
        int moves;
        double twips;
    };
    // For " 1 ", four moves right must add up to 224 twips, so each move is 56 twips; the other
    // cases move once.
    for (const Case& c : {Case{"0.5", 1, 28}, Case{"50", 1, 2835}, Case{" 1 ", 4, 224}, Case{"2", 1, 113}}) {
        SCOPED_TRACE(c.step);
        e.tools.cobMoveStepText = QString::fromUtf8(c.step);
        const QPointF before = e.layers.canvas.imgPic.rect.topLeft();
        for (int i = 0; i < c.moves; ++i) e.MovePicture(MoveDirection::Right);
        e.MovePicture(MoveDirection::Up);
        // The final Up move is a single step, so the expected rise is the total divided by the
        // number of moves, e.g. 224 / 4 = 56 for " 1 ".
        const double oneStep = c.twips / c.moves;
        EXPECT_EQ(e.layers.canvas.imgPic.rect.topLeft(), before + QPointF(c.twips, -oneStep));
    }
    // A step that is no number moves nothing and says why.
    e.layers.canvas.shaCutVisible = false;
    // The rectangle is captured before the bad step so the test can prove that a refused step
    // leaves both position and size untouched.
    const QRectF before = e.layers.canvas.imgPic.rect;
    e.tools.cobMoveStepText = QStringLiteral("abc");
    e.MovePicture(MoveDirection::Left);
    EXPECT_EQ(e.layers.canvas.imgPic.rect, before);
    EXPECT_EQ(lastBox().text, QStringLiteral("每次移动距离必须是数字！"));
    EXPECT_EQ(lastBox().title, QStringLiteral("提示"));
    EXPECT_EQ(lastBox().style, vbInformation);
}

// A 200 × 100 picture at 15 twips a pixel is 3000 × 1500 twips; zooming by 1.3 makes it 3900 wide,
// and zooming out divides by the same step.
TEST_F(EditorTools, ZoomInThenOutRestoresTheSizeCentredOnTheFrame) {
    start();
    openPicture(200, 100);
    // The picture is moved off centre first, so the recentring after the zoom out is the frame's
    // doing and not left over from Open.
    e.MovePicture(MoveDirection::Down);
    e.tools.cobStepText = QStringLiteral("1.3");
    e.imgZoomIn_Click();
    EXPECT_NEAR(e.layers.canvas.imgPic.rect.width(), 3000 * 1.3, 0.01);
    EXPECT_TRUE(e.layers.canvas.imgPicStretch);
    e.imgZoomOut_Click();
    EXPECT_NEAR(e.layers.canvas.imgPic.rect.width(), 3000, 0.01);
    EXPECT_NEAR(e.layers.canvas.imgPic.rect.height(), 1500, 0.01);
    EXPECT_NEAR(pictureCentre().x(), e.layers.canvas.shaCut.center().x(), 0.01);
    EXPECT_NEAR(pictureCentre().y(), e.layers.canvas.shaCut.center().y(), 0.01);
    // The zoom tools leave the base size alone.
    EXPECT_EQ(e.layers.labImgW, QStringLiteral("3000"));

    // Zero, a negative and a non-number are each refused with the same message and leave the
    // rectangle exactly as it was.
    for (const char* bad : {"0", "-2", "x"}) {
        const QRectF before = e.layers.canvas.imgPic.rect;
        e.tools.cobStepText = QString::fromUtf8(bad);
        e.imgZoomIn_Click();
        EXPECT_EQ(e.layers.canvas.imgPic.rect, before) << bad;
        EXPECT_EQ(lastBox().text, QStringLiteral("每次缩放倍数必须是大于0的数字！")) << bad;
        EXPECT_EQ(lastBox().title, QStringLiteral("提示"));
    }
}

TEST_F(EditorTools, TheSliderScalesFromTheBaseSize) {
    start();
    // Before a picture is opened there is no base size: the slider moves nothing.
    e.sli1_Scroll(40);
    EXPECT_FALSE(e.layers.canvas.imgPic.visible);
    openPicture(200, 100);
    EXPECT_EQ(e.tools.sli1, 0);
    e.tools.cobStepText = QStringLiteral("2");
    e.imgZoomIn_Click();  // ignored by the slider, which scales from the base size
    // The three cases show the slider scales the base size by (100 + value) / 100: -100 gives 0, 0
    // gives 3000 and 100 gives 6000 twips wide. Height stays half the width, and the picture is
    // centred on the canvas rather than the frame.
    for (const auto& [value, width] : {std::pair{-100, 0.0}, std::pair{0, 3000.0}, std::pair{100, 6000.0}}) {
        e.sli1_Scroll(value);
        EXPECT_EQ(e.layers.canvas.imgPic.rect.size(), QSizeF(width, width / 2)) << value;
        EXPECT_EQ(pictureCentre(), QPointF(e.layers.canvas.width / 2, e.layers.canvas.height / 2)) << value;
    }
    // After a crop the cropped picture is the base: 51 gives 151 % of it.
    e.sli1_Scroll(50);
    e.imgCutPic_Click();
    EXPECT_EQ(e.tools.sli1, 50);
    const QSizeF crop = e.layers.canvas.shaCut.size();
    e.sli1_Scroll(51);
    EXPECT_EQ(e.layers.canvas.imgPic.rect.size(), QSizeF(crop.width() * 151 / 100, crop.height() * 151 / 100));
}

// Straight after a crop the picture equals the frame and a press does not start a drag; once it
// has been moved, a drag places its centre at the press-time top-left plus the pointer offset.
TEST_F(EditorTools, DraggingCentresThePictureOnThePointerButNotRightAfterACrop) {
    start();
    openPicture(800, 600);
    e.imgCutPic_Click();
    e.imgPic_MouseDown();
    EXPECT_FALSE(e.tools.PictureDragging);
    e.imgPic_MouseMove(100, 100);
    EXPECT_EQ(e.layers.canvas.imgPic.rect, e.layers.canvas.shaCut);

    e.MovePicture(MoveDirection::Left);
    e.imgPic_MouseDown();
    EXPECT_TRUE(e.tools.PictureDragging);
    const QRectF before = e.layers.canvas.imgPic.rect;
    e.imgPic_MouseMove(300, 450);
    // With the offset (300, 450), the centre lands 300 twips right of and 450 below the top-left
    // held before the move.
    EXPECT_EQ(e.layers.canvas.imgPic.rect.center(), before.topLeft() + QPointF(300, 450));
    e.imgPic_MouseUp();
    EXPECT_FALSE(e.tools.PictureDragging);
    const QRectF dropped = e.layers.canvas.imgPic.rect;
    // Once the button is up, further pointer moves are ignored.
    e.imgPic_MouseMove(0, 0);
    EXPECT_EQ(e.layers.canvas.imgPic.rect, dropped);
}

TEST_F(EditorTools, ACropKeepsOnlyAShownNoticeAndShowsTheLayersAgainByTheirFlags) {
    // The value "0" here is what leaves the editor without hosted space, so the notice shows and
    // is burnt into the crop.
    LoginInfo.set(0, 2, QStringLiteral("0"));
    start();
    openPicture(800, 600, Qt::blue);
    // Overlays: a watermark with text, an empty one, a caption, a border and a picture; the notice.
    OverlayLabel mark;
    mark.text = QStringLiteral("水印");
    mark.transparent = false;
    mark.backColor = Qt::yellow;
    const QRectF cut = e.layers.canvas.shaCut;
    e.layers.canvas.labWaterMark[0] = shownLabel(mark, cut.topLeft() + QPointF(1500, 1500));
    e.layers.canvas.labWaterMark[2] = shownLabel(mark, cut.topLeft() + QPointF(3000, 300));
    // These two flags are what the crop reads to decide which text panels show again afterwards.
    e.text.labMyText = QStringLiteral("0");
    e.text.labTemp = QStringLiteral("1");
    const QString small = picture(QStringLiteral("small.png"), 60, 40, Qt::magenta);
    prompts.answerText(small);
    e.imgSetAddPic_Click();
    ASSERT_TRUE(e.layers.canvas.labUsePicVisible);
    e.layers.canvas.labUsePicRect.moveTo(cut.topLeft());
    e.text.picAddTextVisible = false;

    e.imgCutPic_Click();
    EXPECT_FALSE(e.tools.CropInProgress);
    const QImage& base = e.layers.canvas.imgPic.picture;
    // Cropping the 800 × 600 picture keeps the 600 × 450 frame, which is 9000 × 6750 twips at 15
    // twips a pixel.
    ASSERT_EQ(base.size(), QSize(600, 450));
    // The notice is 900 × 735 twips and sits at the frame's top-left, so it covers the crop's
    // top-left 60 × 49 pixels.
    int noticeGround = 0;  // the notice's red ground shows between its letters
    for (int y = 0; y < 49; ++y)
        for (int x = 0; x < 60; ++x) noticeGround += base.pixelColor(x, y) == QColor(0xFF, 0, 0);
    EXPECT_GT(noticeGround, 1000);
    // The watermark sat 1500 twips, 100 pixels, inside the frame, so a blue pixel at (105, 105)
    // shows it was not burnt in.
    EXPECT_EQ(base.pixelColor(105, 105), QColor(Qt::blue));  // not the watermark
    // The inserted picture was centred on the frame, whose centre is pixel (300, 225) of the crop.
    EXPECT_EQ(base.pixelColor(300, 225), QColor(Qt::blue));                // not the inserted picture
    EXPECT_EQ(e.layers.canvas.imgPic.rect, cut);
    EXPECT_EQ(e.layers.labImgW + QLatin1Char('x') + e.layers.labImgH, QStringLiteral("9000x6750"));
    // Shown again: the watermark with text, the caption with its panel, the watermark panel, the picture.
    EXPECT_TRUE(e.layers.canvas.labWaterMark[0].visible);
    // Slot 1 was never shown and stays hidden; the border was never set, so it also stays hidden.
    EXPECT_FALSE(e.layers.canvas.labWaterMark[1].visible);
    EXPECT_TRUE(e.layers.canvas.labWaterMark[2].visible);
    EXPECT_TRUE(e.text.picAddTextVisible);
    EXPECT_TRUE(e.text.picSetWaterMarkVisible);
    EXPECT_TRUE(e.layers.canvas.imgAddPic.visible);
    EXPECT_FALSE(e.layers.canvas.imgBorder.visible);
    EXPECT_TRUE(e.layers.canvas.labUsePicVisible);
}

// With no picture opened, the crop still yields a frame-sized 600 × 450 picture, filled edge to
// edge with the workspace colour.
TEST_F(EditorTools, ACropWithNoPictureTakesTheWorkspaceColour) {
    start();
    e.imgCutPic_Click();
    const QImage& base = e.layers.canvas.imgPic.picture;
    ASSERT_EQ(base.size(), QSize(600, 450));
    EXPECT_EQ(base.pixelColor(0, 0), WorkspaceColor());
    EXPECT_EQ(base.pixelColor(599, 449), WorkspaceColor());
}

// For work width W, the viewport is W − 2235 wide and the canvas is W − 2475. For example, 13185
// gives a 10950 viewport and the 10710 canvas the fixture starts with.
TEST_F(EditorTools, TheLayoutRecentresAcrossAndKeepsVerticalPositions) {
    start();
    openPicture(300, 200);
    e.MovePicture(MoveDirection::Left);
    e.MovePicture(MoveDirection::Down);
    const double pictureTop = e.layers.canvas.imgPic.rect.top();
    const double frameTop = e.layers.canvas.shaCut.top();
    for (const double workWidth : {13185.0, 18000.0}) {
        SCOPED_TRACE(workWidth);
        e.picFrame_Resize(workWidth, 8385);
        EXPECT_EQ(e.layout.work.viewportWidth, workWidth - 2235);
        EXPECT_EQ(e.layout.work.viewportHeight, 8385 - 465);
        EXPECT_EQ(e.layers.canvas.width, workWidth - 2235 - 240);
        EXPECT_EQ(e.layout.work.vscr1Left, workWidth - 2235 - 255 - 30);
        // The scroll range is the window height minus 7920, 11190 − 7920 = 3270, held as a 16-bit
        // value.
        EXPECT_EQ(e.layout.work.vscr1Max, qint16(11190 - 7920));
        EXPECT_EQ(e.layers.canvas.shaCut.center().x(), e.layers.canvas.width / 2);
        EXPECT_EQ(e.layers.canvas.imgPic.rect.center().x(), e.layers.canvas.width / 2);
        EXPECT_EQ(e.layers.canvas.shaCut.top(), frameTop);
        EXPECT_EQ(e.layers.canvas.imgPic.rect.top(), pictureTop);
        EXPECT_EQ(e.layers.canvas.labUsePicRect.center(), e.layers.canvas.shaCut.center());
        // The strips follow the window and the work area.
        EXPECT_EQ(e.layout.work.picAD1Height, 11190 - 900);
        EXPECT_EQ(e.layout.work.Picture8Top, 11190 - 900 - 405);
        EXPECT_EQ(e.layout.work.webAD1Height, 11190 - 900 + 45);
        EXPECT_EQ(e.layout.work.picAD2Width, workWidth);
        EXPECT_EQ(e.layout.work.Picture9Left, workWidth - 405);
        EXPECT_EQ(e.layout.work.webAD2Width, workWidth + 45);
    }
    // A resize while a crop is under way leaves the picture and lowers the flag; so does a
    // suspended layout, which changes nothing at all.
    const QRectF placed = e.layers.canvas.imgPic.rect.translated(-500, 0);
    e.layers.canvas.imgPic.rect = placed;
    e.tools.CropInProgress = true;
    e.picFrame_Resize(15000, 8385);
    EXPECT_FALSE(e.tools.CropInProgress);
    EXPECT_EQ(e.layers.canvas.imgPic.rect, placed);
    // While the layout is suspended the viewport keeps the 15000 − 2235 = 12765 from the resize
    // before.
    e.layout.LayoutSuspended = true;
    e.picFrame_Resize(13185, 8385);
    EXPECT_EQ(e.layout.work.viewportWidth, 15000 - 2235);
}

// The label "1" with an AddBorder key means no border is shown; "0" with RemoveBorder means one is
// shown, and a second click toggles it off.
TEST_F(EditorTools, TheBorderChooserStartsFromTheShippedBorderThenTheLastChosen) {
    start();
    const QString shipped = ShippedBorderFile();
    ASSERT_FALSE(shipped.isEmpty());
    EXPECT_TRUE(shipped.endsWith(QStringLiteral("边框/边框1.gif")));
    // The shipped frame is open in the middle.
    const QImage frame = ReadWholePicture(shipped, std::numeric_limits<int>::max()).value();
    ASSERT_FALSE(frame.isNull());
    // The shipped frame is transparent at its centre and opaque at its corner, which later lets
    // presses reach layers beneath it.
    EXPECT_EQ(frame.pixelColor(frame.width() / 2, frame.height() / 2).alpha(), 0);
    EXPECT_EQ(frame.pixelColor(0, 0).alpha(), 255);

    // A cancel changes nothing.
    e.imgSetBorder_Click();
    EXPECT_EQ(prompts.records().last().dir, shipped);
    EXPECT_EQ(prompts.records().last().text, QStringLiteral("边框文件 (*.gif) (*.gif)"));
    EXPECT_EQ(e.tools.labBorder, QStringLiteral("1"));
    EXPECT_TRUE(e.tools.labBorderPath.isEmpty());
    EXPECT_FALSE(e.layers.canvas.imgBorder.visible);

    // A red PNG is given to the chooser as the member's own border, so its pixels are easy to find
    // in the render.
    const QString mine = picture(QStringLiteral("mine.gif.png"), 40, 30, Qt::red);
    prompts.answerText(mine);
    e.imgSetBorder_Click();
    EXPECT_EQ(e.tools.labBorder, QStringLiteral("0"));
    EXPECT_EQ(e.tools.imgSetBorderKey, QStringLiteral("RemoveBorder"));
    EXPECT_EQ(e.layers.canvas.imgBorder.rect, e.layers.canvas.shaCut);
    // Stretched over the frame when the frame changes.
    e.output.SelectSizeEntry(QStringLiteral("300×300 (像素)"));
    EXPECT_EQ(e.layers.canvas.imgBorder.rect, e.layers.canvas.shaCut);
    const QImage region = RenderFrameRegion(e.layers.canvas, 15).value();
    ASSERT_EQ(region.size(), QSize(300, 300));
    EXPECT_EQ(region.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(region.pixelColor(299, 299), QColor(Qt::red));

    // Removing the border keeps its path, so the next chooser opens at the file chosen last.
    e.imgSetBorder_Click();  // removes
    EXPECT_EQ(e.tools.labBorder, QStringLiteral("1"));
    EXPECT_EQ(e.tools.imgSetBorderKey, QStringLiteral("AddBorder"));
    EXPECT_FALSE(e.layers.canvas.imgBorder.visible);
    EXPECT_EQ(e.tools.labBorderPath, mine);
    e.imgSetBorder_Click();
    EXPECT_EQ(prompts.records().last().dir, mine);

    // A file that is no picture: nothing shown, its name kept, and the member told by name, as
    // wherever a picture is picked.
    const QString bad = root() + QStringLiteral("/bad.gif");
    writeFile(bad, "GIF? no");
    prompts.answerText(bad);
    e.imgSetBorder_Click();
    EXPECT_EQ(e.tools.labBorderPath, bad);
    EXPECT_EQ(e.tools.labBorder, QStringLiteral("1"));
    EXPECT_FALSE(e.layers.canvas.imgBorder.visible);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("错误！ bad.gif：无效图片")});
}

// A border far larger than the frame is kept as a copy that covers the frame, not at its own size;
// what the frame's render writes is read again from the file at the size written, so it is the
// file's own pixels, even after the frame grew past the copy.
TEST_F(EditorTools, ALargeBorderIsKeptAsACopyCoveringTheFrameAndWrittenFromItsFile) {
    // Frame 300 × 300 pixels and border 4000 × 3000: the held copy keeps the 4:3 shape and covers
    // the frame, giving 300 × 4/3 = 400 by 300.
    start();
    QImage border(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < border.height(); ++y)
        for (int x = 0; x < border.width(); ++x) border.setPixel(x, y, qRgb(x * 255 / 4000, y * 255 / 3000, (x / 250 + y / 250) % 2 ? 40 : 220));
    const QString path = root() + QStringLiteral("/large-border.png");
    ASSERT_TRUE(border.save(path));
    e.output.SelectSizeEntry(QStringLiteral("300×300 (像素)"));
    prompts.answerText(path);
    e.imgSetBorder_Click();
    const CanvasPicture& held = e.layers.canvas.imgBorder;
    ASSERT_TRUE(held.visible);
    EXPECT_EQ(held.picture.size(), QSize(400, 300));  // covers 300 × 300 across and down
    EXPECT_EQ(held.reducedFrom, path);
    EXPECT_EQ(held.natural, QSize(4000, 3000));

    for (const char* size : {"300×300 (像素)", "600×600 (像素)"}) {
        SCOPED_TRACE(size);
        e.output.SelectSizeEntry(QString::fromUtf8(size));
        const QImage written = RenderFrameRegion(e.layers.canvas, 15).value();
        // The reference canvas is the same except that its border is the whole-file picture, so a
        // close match shows the render used the file and not the 400 × 300 copy.
        EditorCanvas whole = e.layers.canvas;
        whole.imgBorder.setPicture(AsEditorPicture(ReadWholePicture(path, std::numeric_limits<int>::max()).value()));
        const QImage reference = RenderFrameRegion(whole, 15).value();
        ASSERT_EQ(written.size(), reference.size());
        // At 600 × 600 the frame is larger than the copy, yet the mean channel difference stays
        // under 2.
        EXPECT_LT(MeanDifference(written, reference), 2.0);
    }
    // The copy shown stays the small one.
    EXPECT_EQ(e.layers.canvas.imgBorder.picture.size(), QSize(400, 300));
}

TEST_F(EditorTools, AnInsertedPictureIsCentredOnTheFrameAtItsOwnSize) {
    start();
    // An 800 × 500 picture at 15 twips a pixel is 12000 × 7500 twips, which is larger than the
    // frame; it is still kept at its own size and centred.
    const QString big = picture(QStringLiteral("big.png"), 800, 500, Qt::magenta);
    // The chooser offers the name the file dialog held last (here Open's).
    openPicture(100, 100);
    const QString opened = e.files.labOpenPath;
    prompts.answerText(big);
    e.imgSetAddPic_Click();
    EXPECT_EQ(prompts.records().last().dir, opened);
    EXPECT_EQ(e.layers.canvas.imgAddPic.rect.size(), QSizeF(12000, 7500));
    EXPECT_EQ(e.layers.canvas.imgAddPic.rect.center(), e.layers.canvas.shaCut.center());
    EXPECT_EQ(e.tools.labPicture, QStringLiteral("0"));
    EXPECT_EQ(e.tools.imgSetAddPicKey, QStringLiteral("RemovePicture"));
    EXPECT_TRUE(e.tools.chePicBorderVisible);
    EXPECT_FALSE(e.layers.canvas.labUsePicVisible);  // a member with hosted space sees no notice

    // Ticking the box draws a line round the inserted picture; removing the picture also unticks
    // and hides the box and clears the line.
    e.chePicBorder_Click(true);
    EXPECT_TRUE(e.layers.canvas.imgAddPicBorder);
    e.imgSetAddPic_Click();  // removes
    EXPECT_EQ(e.tools.labPicture, QStringLiteral("1"));
    EXPECT_FALSE(e.layers.canvas.imgAddPic.visible);
    EXPECT_FALSE(e.tools.chePicBorderVisible);
    EXPECT_FALSE(e.tools.chePicBorder);
    EXPECT_FALSE(e.layers.canvas.imgAddPicBorder);
    // Inserted again: no line, the box unticked; the chooser offers the picture chosen last.
    prompts.answerText(big);
    e.imgSetAddPic_Click();
    EXPECT_EQ(prompts.records().last().dir, big);
    EXPECT_FALSE(e.layers.canvas.imgAddPicBorder);
}

TEST_F(EditorTools, APictureThatDoesNotLoadIsReportedAndACancelIsSilent) {
    start();
    // No answer is scripted, so the chooser is cancelled and no message appears.
    e.imgSetAddPic_Click();
    EXPECT_TRUE(prompts.messages().isEmpty());
    const QString bad = root() + QStringLiteral("/bad.jpg");
    writeFile(bad, "no picture");
    prompts.answerText(bad);
    e.imgSetAddPic_Click();
    EXPECT_EQ(lastBox().text, QStringLiteral("错误！ bad.jpg：无效图片"));
    EXPECT_EQ(lastBox().title, QStringLiteral("提示"));
    EXPECT_EQ(lastBox().style, vbInformation);
    // After a refused file the picture label stays "1" and the border box stays hidden, as if
    // nothing had been inserted.
    EXPECT_EQ(e.tools.labPicture, QStringLiteral("1"));
    EXPECT_FALSE(e.tools.chePicBorderVisible);
}

TEST_F(EditorTools, WithoutHostedSpaceTheNoticeFollowsThePictureInsideTheFrame) {
    LoginInfo.set(0, 2, QStringLiteral("0"));
    start();
    urlopening::Openers openers;
    QStringList opened;
    openers.openWithDesktop = [&](const QString& url) {
        opened << url;
        return true;
    };
    urlopening::install(&openers);
    prompts.answerText(picture(QStringLiteral("small.png"), 60, 40));
    e.imgSetAddPic_Click();
    urlopening::install(nullptr);
    EXPECT_TRUE(opened.isEmpty());  // the resource table gives no address
    const QRectF cut = e.layers.canvas.shaCut;
    ASSERT_TRUE(e.layers.canvas.labUsePicVisible);
    EXPECT_EQ(e.layers.canvas.labUsePicRect.center(), cut.center());
    // Without hosted space the notice is laid last and so sits on top of the stack.
    EXPECT_EQ(e.layers.canvas.stack.back(), CanvasLayer::Notice);

    // Dragged to the frame's top-left corner: the notice comes as far as the frame allows.
    e.imgAddPic_MouseDown();
    const QRectF pic = e.layers.canvas.imgAddPic.rect;
    // A drag places the centre at the press-time top-left plus the offset, so an offset of
    // (cut.left − pic.left, cut.top − pic.top) brings the centre to the frame's top-left corner.
    e.imgAddPic_MouseMove(cut.left() - pic.left(), cut.top() - pic.top());
    e.imgAddPic_MouseUp();
    EXPECT_FALSE(e.tools.InsertDragging);
    EXPECT_EQ(e.layers.canvas.imgAddPic.rect.center(), cut.topLeft());
    EXPECT_EQ(e.layers.canvas.labUsePicRect.topLeft(), cut.topLeft());
    // The picture itself has no bounds.
    e.imgAddPic_MouseDown();
    // Dragged 5000 twips left, the picture goes well past the frame while the notice stops at the
    // frame's left edge.
    e.imgAddPic_MouseMove(-5000, 0);
    e.imgAddPic_MouseUp();
    EXPECT_LT(e.layers.canvas.imgAddPic.rect.left(), cut.left() - 4000);
    EXPECT_EQ(e.layers.canvas.labUsePicRect.left(), cut.left());

    // A second click removes the inserted picture, and its notice goes with it.
    e.imgSetAddPic_Click();
    EXPECT_FALSE(e.layers.canvas.labUsePicVisible);
}

TEST_F(EditorTools, LayingAnOverlayRaisesItWithThoseThatStayAbove) {
    using L = CanvasLayer;
    struct Case {
        const char* what;
        bool hostedSpace;
        std::array<L, 6> stack;
    };
    // With hosted space, laying the picture raises it with Mark0 and Mark1 above and the notice
    // below. Without hosted space the notice stays on top, and a border is raised with everything
    // that stays above it.
    const Case cases[] = {
        {"border", true, {L::Mark2, L::Border, L::AddPic, L::Mark0, L::Mark1, L::Notice}},
        {"picture", true, {L::Border, L::Mark2, L::Notice, L::AddPic, L::Mark0, L::Mark1}},
        {"picture", false, {L::Border, L::Mark2, L::AddPic, L::Mark0, L::Mark1, L::Notice}},
        {"picture then border", false, {L::Mark2, L::Border, L::AddPic, L::Mark0, L::Mark1, L::Notice}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Global state and the controller are rebuilt for each case; start() then reinstalls the
        // view callbacks, since the new controller has none.
        ResetAllState();
        LoginInfo.set(0, 2, c.hostedSpace ? QStringLiteral("1") : QStringLiteral("0"));
        e = ImageEditorController();
        start();
        const QString what = QString::fromUtf8(c.what);
        if (what.startsWith(QLatin1String("picture"))) {
            prompts.answerText(picture(QStringLiteral("s.png"), 20, 20));
            e.imgSetAddPic_Click();
        }
        if (what.endsWith(QLatin1String("border"))) {
            prompts.answerText(ShippedBorderFile());
            e.imgSetBorder_Click();
        }
        EXPECT_EQ(e.layers.canvas.stack, c.stack);
    }
}

TEST_F(EditorTools, TheMouseFindsTheTopmostShownLayer) {
    start();
    openPicture(400, 300);
    const QPointF centre = e.layers.canvas.shaCut.center();
    // The frame centre hits the base picture, while the point (1, 1) on the canvas lies outside
    // every shown layer.
    EXPECT_EQ(e.layers.canvas.hitTest(centre, 15), CanvasHit::Base);
    EXPECT_EQ(e.layers.canvas.hitTest(QPointF(1, 1), 15), CanvasHit::None);
    prompts.answerText(picture(QStringLiteral("s.png"), 20, 20));
    e.imgSetAddPic_Click();
    EXPECT_EQ(e.layers.canvas.hitTest(centre, 15), CanvasHit::AddPic);
    // A border covers the whole frame: the picture under it takes no press there.
    prompts.answerText(ShippedBorderFile());
    e.imgSetBorder_Click();
    // The shipped border is transparent in its middle, so the centre press still reaches the
    // inserted picture.
    EXPECT_EQ(e.layers.canvas.hitTest(centre, 15), CanvasHit::AddPic);
    // 30 twips is 2 pixels in from the frame's corner, where the border itself takes the press.
    EXPECT_EQ(e.layers.canvas.hitTest(e.layers.canvas.shaCut.topLeft() + QPointF(30, 30), 15), CanvasHit::Border);
}

TEST_F(EditorTools, TheStripsAddressesAndTheCloseAndHelpControls) {
    // Login fields 11 and 6 become the k1 and k2 parameters of both strip addresses.
    SetLoginField(6, QStringLiteral("www12"));
    SetLoginField(11, QStringLiteral("key7"));
    start();
    const QString base = QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Advertising) +
                         QStringLiteral("/pwtd/") + WeeklyFolderName(QDate::currentDate());
    EXPECT_EQ(adAddresses[0], base + QStringLiteral("/picedit1.html?k1=key7&k2=www12&k3=2.0"));
    EXPECT_EQ(adAddresses[1], base + QStringLiteral("/picedit2.html?k1=key7&k2=www12&k3=2.0"));
    // The folder part comes from the date passed in, so a fixed date gives a fixed address.
    EXPECT_EQ(EditorAdAddress(QStringLiteral("picedit1.html"), QDate(2010, 2, 1)),
              QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Advertising) +
                  QStringLiteral("/pwtd/106/picedit1.html?k1=key7&k2=www12&k3=2.0"));

    e.cmdHelp_Click();
    EXPECT_TRUE(e.layout.picHelpVisible);
    e.cmdCloseHelp_Click();
    EXPECT_FALSE(e.layout.picHelpVisible);
    e.cmdHelp_Click();
    // A crop hides the help panel even though it was just opened.
    e.imgCutPic_Click();  // every grab hides the help
    EXPECT_FALSE(e.layout.picHelpVisible);
    e.picBack_Click();
    EXPECT_EQ(unloads, 1);
}

TEST_F(EditorTools, TheStripsTurnByTimerAndByHand) {
    start();
    // The left strip has ten pages 2115 twips apart, starting at −30; nine ticks reach page 10 at
    // −30 − 19035 = −19065, where the next arrow hides.
    for (int i = 0; i < 9; ++i) e.TimerAD_Timer();
    EXPECT_EQ(e.layout.adLeft.page, QStringLiteral("10"));
    EXPECT_EQ(e.layout.adLeft.offset, -30 - 9 * 2115);
    EXPECT_FALSE(e.layout.adLeft.nextVisible);
    EXPECT_TRUE(e.layout.adLeft.previousVisible);
    // The tenth tick wraps both strips back to page 1; only the arrows, not the timer, stop at the
    // ends.
    e.TimerAD_Timer();
    EXPECT_EQ(e.layout.adLeft.page, QStringLiteral("1"));
    EXPECT_EQ(e.layout.adLeft.offset, -30);
    EXPECT_TRUE(e.layout.adLeft.nextVisible);
    EXPECT_FALSE(e.layout.adLeft.previousVisible);
    EXPECT_EQ(e.layout.adTop.page, QStringLiteral("1"));
    EXPECT_EQ(e.layout.adTop.offset, -30);

    // Next on page 3 of the top strip, then a tick.
    e.TimerAD_Timer();
    e.TimerAD_Timer();
    // Index 3 advances only the top strip, from page 3 to 4; the next tick takes it to 5, at −30 −
    // 4 × 1830 = −7350.
    e.imgAD_Click(3);
    EXPECT_EQ(e.layout.adTop.page, QStringLiteral("4"));
    EXPECT_TRUE(e.layout.adTop.previousVisible && e.layout.adTop.nextVisible);
    EXPECT_EQ(e.layout.adLeft.page, QStringLiteral("3"));  // the other strip stays
    e.TimerAD_Timer();
    EXPECT_EQ(e.layout.adTop.page, QStringLiteral("5"));
    EXPECT_EQ(e.layout.adTop.offset, -30 - 4 * 1830);
    // Previous on page 2 shows page 1 without its previous arrow; the arrows never wrap.
    e.layout.adLeft = AdCarousel(2115, -30);
    e.imgAD_Click(1);
    e.imgAD_Click(0);
    EXPECT_EQ(e.layout.adLeft.page, QStringLiteral("1"));
    EXPECT_EQ(e.layout.adLeft.offset, -30);
    EXPECT_FALSE(e.layout.adLeft.previousVisible);
    EXPECT_TRUE(e.layout.adLeft.nextVisible);
}

TEST(EditorHelp, ThirteenLinesWithTheNotesMarked) {
    const auto& lines = HelpLines();
    EXPECT_EQ(lines[0].text, QStringLiteral("超级简单的图像编辑方式：缩放、剪裁、加水印、加边框、加小图片、插入文字"));
    EXPECT_EQ(lines[12].text, QStringLiteral("第五步：点击保存“    ”按钮把编辑好的图像保存到您的计算机中。"));
    QList<int> notes;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].note) notes << int(i) + 1;
    EXPECT_EQ(notes, (QList<int>{3, 4, 6, 11, 12}));
}

}  // namespace
