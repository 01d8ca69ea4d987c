// The image editor's text layers and the merge without the window: the two text watermarks and
// their panel, the caption with its millimetre rules, and merging every visible layer.
#include <gtest/gtest.h>

#include "editorfixture.h"
#include "platform/syscolors.h"
#include "platform/vberror.h"
#include "state/loginstate.h"

#include <QImageReader>
#include <QPainter>

#include <functional>

using namespace testsupport;

namespace {

// The designed start: a 600 × 450 pixel frame of 9000 × 6750 twips centred on the canvas.
constexpr double kCutLeft = (10710 - 9000) / 2.0;
// kCutLeft is (10710 − 9000) / 2 = 855 and kCutTop is (11190 − 6750) / 2 = 2220 twips. At 15 twips
// to the pixel the 9000 × 6750 frame is the 600 × 450 region that later tests render and save.
constexpr double kCutTop = (11190 - 6750) / 2.0;

// Extends the Editor fixture with shortcuts for the three canvas labels, for a one-colour picture
// and for pixel checks. Indices 0 and 1 are the watermarks and 2 is the caption, as the tests
// below use them.
class TextLayers : public Editor {
protected:
    // Indexes the canvas's label array; the tests pass only 0 to 2.
    CanvasLabel& mark(int i) { return e.layers.canvas.labWaterMark[size_t(i)]; }
    // A picture of one colour larger than the frame, opened.
    void openPictureOf(QColor c) { open(picture(QStringLiteral("p.png"), 800, 600, c)); }
    // The centre of a label in pixels of the frame region.
    QPoint inRegion(const QPointF& twips) const {
        // Subtracts the frame's top-left and divides by 15 twips per pixel, truncating. A point at
        // frame offset (1500, 1500) lands on pixel (100, 100) of the region.
        return QPoint(int((twips.x() - e.layers.canvas.shaCut.left()) / 15), int((twips.y() - e.layers.canvas.shaCut.top()) / 15));
    }
    // Compares red, green and blue separately within the tolerance and ignores alpha. A tolerance
    // of 0 asks for an exact match; the larger values used elsewhere leave room for JPEG loss in
    // saved files.
    static bool near(QRgb a, QColor b, int tolerance = 24) {
        return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
               std::abs(qBlue(a) - b.blue()) <= tolerance;
    }
};

// Runs the load twice and changes text, style, frame and colour after the first pass. The second
// pass therefore shows that each load resets the labels rather than keeping earlier settings.
TEST_F(TextLayers, TheInitialLooksAreRestoredAtEveryLoad) {
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        start();
        EXPECT_EQ(mark(0).label.font.family(), QStringLiteral("华文彩云"));
        // 15.75 points is 315 twips, and 315 / 15 = 21 pixels, the size checked next.
        EXPECT_EQ(mark(0).fontPoints, 15.75);
        EXPECT_EQ(mark(0).label.font.pixelSize(), 21);
        EXPECT_EQ(mark(0).label.foreColor, QColor(255, 255, 128));
        EXPECT_EQ(mark(0).label.backColor, OleColorToQColor(0x80000005));
        EXPECT_EQ(mark(1).label.font.family(), QStringLiteral("Arial Black"));
        EXPECT_EQ(mark(1).label.font.weight(), QFont::Black);
        EXPECT_EQ(mark(1).label.foreColor, QColor(Qt::white));
        EXPECT_EQ(mark(1).label.backColor, QColor(188, 252, 101));
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(mark(i).label.transparent);
            EXPECT_EQ(mark(i).label.frame, OverlayFrame::None);
            EXPECT_TRUE(mark(i).autoSize);
            EXPECT_TRUE(mark(i).sizeAllPointer);
            EXPECT_FALSE(mark(i).visible);
        }
        // The caption starts opaque, framed, of fixed size and without the four-headed pointer,
        // unlike both watermarks.
        EXPECT_EQ(mark(2).label.font.family(), QStringLiteral("宋体"));
        EXPECT_EQ(mark(2).label.font.pixelSize(), 12);
        EXPECT_EQ(mark(2).label.foreColor, OleColorToQColor(0x80000008));
        EXPECT_FALSE(mark(2).label.transparent);
        EXPECT_EQ(mark(2).label.frame, OverlayFrame::Single);
        EXPECT_FALSE(mark(2).autoSize);
        EXPECT_FALSE(mark(2).sizeAllPointer);
        EXPECT_EQ(e.text.labTemp, QStringLiteral("Temp"));
        // What the first load changes, the second starts without.
        e.txtWaterMark_Change(0, QStringLiteral("水印"));
        e.cobFontType_Click(0, QStringLiteral("粗体"));
        e.cheBorder_Click(2, false);
        prompts.answerColor(Qt::red);
        e.cmdSetFontColor_Click(1);
    }
    // At 12 twips to the pixel the same points take more pixels.
    start(12);
    EXPECT_EQ(mark(0).label.font.pixelSize(), 26);
    EXPECT_EQ(mark(1).label.font.pixelSize(), 20);
}

// Opening the watermark panel sets labTemp to "1" and puts the focus in the first text box.
TEST_F(TextLayers, OpeningThePanelPlacesTheEmptyWatermarksAndKeepsATypedOne) {
    start();
    ASSERT_EQ(e.layers.canvas.shaCut, QRectF(kCutLeft, kCutTop, 9000, 6750));
    e.imgAddWaterMark_Click();
    EXPECT_TRUE(e.text.picSetWaterMarkVisible);
    EXPECT_EQ(e.text.labTemp, QStringLiteral("1"));
    EXPECT_EQ(focus, QStringList{QStringLiteral("txtWaterMark(0)")});
    // Empty watermarks are placed from the frame. The first goes at a quarter of its width and
    // half its height (855 + 2250, 2220 + 3375). The second goes at a fifth of the width, 60 twips
    // under the first's bottom edge.
    const QPointF first(kCutLeft + 9000 / 4.0, kCutTop + 6750 / 2.0);
    EXPECT_EQ(mark(0).topLeft, first);
    EXPECT_EQ(mark(1).topLeft, QPointF(kCutLeft + 9000 / 5.0, first.y() + mark(0).size(15).height() + 60));
    EXPECT_GT(mark(0).size(15).height(), 0);
    EXPECT_FALSE(mark(0).visible);
    EXPECT_FALSE(mark(1).visible);
    // The second lies on top of the first.
    EXPECT_EQ(e.layers.canvas.stack[4], CanvasLayer::Mark0);
    EXPECT_EQ(e.layers.canvas.stack[5], CanvasLayer::Mark1);
    // The rows show their labels' looks.
    EXPECT_EQ(e.text.controls[0].cobFont, QStringLiteral("华文彩云"));
    EXPECT_EQ(e.text.controls[0].cobFontSize, QStringLiteral("15.75"));
    EXPECT_EQ(e.text.controls[0].cobFontType, QStringLiteral("常规"));
    EXPECT_EQ(e.text.controls[1].cobFont, QStringLiteral("Arial Black"));
    EXPECT_EQ(e.text.controls[1].cobFontSize, QStringLiteral("12"));
    EXPECT_EQ(e.text.controls[1].cobFontType, QStringLiteral("粗体"));
    EXPECT_TRUE(e.text.controls[1].cheBackStyle);

    // A typed watermark is dragged away; the tool closes the panel, which keeps labTemp.
    e.txtWaterMark_Change(0, QStringLiteral("我的水印"));
    EXPECT_TRUE(mark(0).visible);
    e.labWaterMark_MouseDown(0);
    e.labWaterMark_MouseMove(0, 5000, 100);
    e.labWaterMark_MouseUp(0);
    const QPointF dragged = mark(0).topLeft;
    e.cobFontSize_Click(0, QStringLiteral("20"));
    // The tool button toggles: this click closes the open panel and the next one opens it again.
    e.imgAddWaterMark_Click();
    EXPECT_FALSE(e.text.picSetWaterMarkVisible);
    EXPECT_EQ(e.text.labTemp, QStringLiteral("1"));
    e.imgAddWaterMark_Click();
    EXPECT_EQ(mark(0).topLeft, dragged);
    EXPECT_EQ(e.text.controls[0].cobFontSize, QStringLiteral("20"));
    // The empty second one goes under the first's new place.
    EXPECT_EQ(mark(1).topLeft.y(), float(dragged.y()) + float(mark(0).size(15).height()) + 60);

    // Spaces only: hidden, with an empty caption.
    e.txtWaterMark_Change(1, QStringLiteral("   "));
    EXPECT_FALSE(mark(1).visible);
    EXPECT_TRUE(mark(1).label.text.isEmpty());
    // Text is trimmed before it is shown: "  二 " becomes "二", and the label is visible again.
    e.txtWaterMark_Change(1, QStringLiteral("  二 "));
    EXPECT_TRUE(mark(1).visible);
    EXPECT_EQ(mark(1).label.text, QStringLiteral("二"));

    // Unlike the tool button, the close button resets labTemp to "0"; it leaves a visible label
    // shown.
    e.cmdCloseWaterMark_Click();
    EXPECT_FALSE(e.text.picSetWaterMarkVisible);
    EXPECT_EQ(e.text.labTemp, QStringLiteral("0"));
    EXPECT_TRUE(mark(0).visible);
}

// For each watermark, clearing empties its box and hides the label at the standard point moved 100
// twips right and down. The bold-italic style chosen just before survives the clear.
TEST_F(TextLayers, ClearingHidesTheWatermarkAtTheOffsetPointWithItsStyle) {
    start();
    e.imgAddWaterMark_Click();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        e.txtWaterMark_Change(i, QStringLiteral("水印"));
        e.cobFontType_Click(i, QStringLiteral("粗斜体"));
        e.cmdClearText_Click(i);
        EXPECT_TRUE(e.text.controls[size_t(i)].txtWaterMark.isEmpty());
        EXPECT_FALSE(mark(i).visible);
        EXPECT_EQ(mark(i).topLeft, QPointF(kCutLeft + 2250 + 100, kCutTop + 3375 + 100));
        EXPECT_TRUE(mark(i).label.font.bold());
        EXPECT_TRUE(mark(i).label.font.italic());
    }
}

TEST_F(TextLayers, FontChoicesApplyAndTheCaptionsBoxFollowsItsFont) {
    start();
    // The cases run in order on one label, so each depends on the one before. The unrecognised "粗"
    // leaves the bold and italic set by the trimmed " 粗斜体 " before it.
    struct Case {
        const char* style;
        bool bold, italic;
    };
    // Each style sets both attributes: italic after bold is not bold; an unknown name changes nothing.
    for (const Case& c : {Case{"粗体", true, false}, Case{"斜体", false, true}, Case{" 粗斜体 ", true, true},
                          Case{"粗", true, true}, Case{"常规", false, false}}) {
        e.cobFontType_Click(0, QString::fromUtf8(c.style));
        EXPECT_EQ(mark(0).label.font.bold(), c.bold) << c.style;
        EXPECT_EQ(mark(0).label.font.italic(), c.italic) << c.style;
    }
    // Sizes are trimmed first: 20 points is 400 twips, and 400 / 15 = 26.67 rounds to 27 pixels.
    e.cobFontSize_Click(0, QStringLiteral(" 20 "));
    EXPECT_EQ(mark(0).fontPoints, 20);
    EXPECT_EQ(mark(0).label.font.pixelSize(), 27);
    // Non-numbers, zero, negatives and an empty string are each refused, and the size stays at 20
    // points.
    for (const char* bad : {"abc", "0", "-4", ""}) {
        e.cobFontSize_Click(0, QString::fromUtf8(bad));
        EXPECT_EQ(mark(0).fontPoints, 20) << bad;
    }
    e.cobFont_Click(1, QStringLiteral(" 黑体 "));
    EXPECT_EQ(mark(1).label.font.family(), QStringLiteral("黑体"));

    // Index 2 changes the caption and the box the member types it in; colours the caption only.
    e.cobFont_Click(2, QStringLiteral("黑体"));
    e.cobFontSize_Click(2, QStringLiteral("12"));
    e.cobFontType_Click(2, QStringLiteral("斜体"));
    e.cheUnderline_Click(2, true);
    e.cheStrikethru_Click(2, true);
    for (const QFont& f : {mark(2).label.font, e.text.txtWaterMark2Font}) {
        EXPECT_EQ(f.family(), QStringLiteral("黑体"));
        EXPECT_EQ(f.pixelSize(), 16);
        EXPECT_TRUE(f.italic());
        EXPECT_TRUE(f.underline());
        EXPECT_TRUE(f.strikeOut());
    }
    EXPECT_FALSE(mark(0).label.font.underline());
}

// A cancelled colour dialog changes nothing: no colour, no background, no tick.
TEST_F(TextLayers, ColoursApplyAndACancelledDialogChangesNothing) {
    // No colour is queued on the prompts here, so both dialogs end as cancels. Each one is still
    // recorded as a colour prompt.
    start();
    e.cmdSetFontColor_Click(0);
    e.cmdSetBackColor_Click(0);
    EXPECT_EQ(mark(0).label.foreColor, QColor(255, 255, 128));
    EXPECT_TRUE(mark(0).label.transparent);
    EXPECT_TRUE(e.text.controls[0].cheBackStyle);
    ASSERT_EQ(prompts.records().size(), 2);
    EXPECT_EQ(prompts.records()[0].kind, QStringLiteral("color"));

    // A chosen back colour makes the label opaque and clears the no-background tick to match.
    prompts.answerColor(Qt::blue);
    e.cmdSetBackColor_Click(0);
    EXPECT_EQ(mark(0).label.backColor, QColor(Qt::blue));
    EXPECT_FALSE(mark(0).label.transparent);
    EXPECT_FALSE(e.text.controls[0].cheBackStyle);
    prompts.answerColor(Qt::red);
    // The chosen font colour is also kept in dia1Color.
    e.cmdSetFontColor_Click(2);
    EXPECT_EQ(mark(2).label.foreColor, QColor(Qt::red));
    EXPECT_EQ(e.text.dia1Color, QColor(Qt::red));
    // A cancel after a choice keeps what was chosen.
    e.cmdSetFontColor_Click(2);
    EXPECT_EQ(mark(2).label.foreColor, QColor(Qt::red));
}

// Each watermark gets one letter, its own height inside the frame and an unticked no-background
// box. The frame region is then rendered at 15 twips to the pixel.
TEST_F(TextLayers, UntickingNoBackgroundPaintsEachWatermarksOwnBackColour) {
    start();
    openPictureOf(QColor(40, 40, 40));
    const QColor expected[2] = {OleColorToQColor(0x80000005), QColor(188, 252, 101)};
    for (int i = 0; i < 2; ++i) {
        e.txtWaterMark_Change(i, QStringLiteral("  "));
        e.txtWaterMark_Change(i, QStringLiteral("i"));
        // The labels are placed 1500 twips (100 pixels) apart vertically so they don't overlap in
        // the render.
        mark(i).topLeft = e.layers.canvas.shaCut.topLeft() + QPointF(1500, 1500 + i * 1500);
        e.cheBackStyle_Click(i, false);
        EXPECT_FALSE(mark(i).label.transparent);
    }
    const QImage region = RenderFrameRegion(e.layers.canvas, 15).value();
    for (int i = 0; i < 2; ++i) {
        // The label's top-left pixel is background, not letter.
        const QPoint corner = inRegion(mark(i).topLeft);
        EXPECT_TRUE(near(region.pixel(corner), expected[i], 0)) << i;
    }
    // Ticking the box again makes the second label transparent, so its corner shows the dark
    // picture beneath.
    e.cheBackStyle_Click(1, true);
    const QImage again = RenderFrameRegion(e.layers.canvas, 15).value();
    EXPECT_TRUE(near(again.pixel(inRegion(mark(1).topLeft)), QColor(40, 40, 40), 0));
}

// The 3-D box is enabled only while the border box is ticked.
TEST_F(TextLayers, TheThreeDimensionalBorderFollowsTheBorder) {
    start();
    EXPECT_FALSE(e.text.controls[0].che3DBorderEnabled);
    e.cheBorder_Click(0, true);
    EXPECT_TRUE(e.text.controls[0].che3DBorderEnabled);
    EXPECT_EQ(mark(0).label.frame, OverlayFrame::Single);
    e.cheUnderline_Click(0, true);
    const QColor fore = mark(0).label.foreColor;
    const QColor back = mark(0).label.backColor;
    // Switching to the sunken frame must leave the colours and the underline already set as they
    // were.
    e.che3DBorder_Click(0, true);
    EXPECT_EQ(mark(0).label.frame, OverlayFrame::Sunken3D);
    EXPECT_EQ(mark(0).label.foreColor, fore);
    EXPECT_EQ(mark(0).label.backColor, back);
    EXPECT_TRUE(mark(0).label.font.underline());
    // Off with the border, and back with it.
    e.cheBorder_Click(0, false);
    // Unticking the border disables the 3-D box but keeps its tick. Ticking the border again
    // therefore restores the sunken frame rather than a single one.
    EXPECT_FALSE(e.text.controls[0].che3DBorderEnabled);
    EXPECT_TRUE(e.text.controls[0].che3DBorder);
    EXPECT_EQ(mark(0).label.frame, OverlayFrame::None);
    e.cheBorder_Click(0, true);
    EXPECT_EQ(mark(0).label.frame, OverlayFrame::Sunken3D);
    // The read-back ticks what the label has, running each box's handler.
    e.txtWaterMark_Change(0, QString());
    e.imgAddWaterMark_Click();
    EXPECT_TRUE(e.text.controls[0].cheBorder);
    EXPECT_TRUE(e.text.controls[0].che3DBorder);
    EXPECT_TRUE(e.text.controls[0].che3DBorderEnabled);
    EXPECT_TRUE(e.text.controls[0].cheUnderline);
}

// A framed watermark after each setting of its text, font or frame: its letters, painted alone
// where the framed label paints them, lie inside the frame. Slanted styles and overhanging letters
// reach past their advance.
TEST_F(TextLayers, AFramedWatermarkCoversItsTextAfterEverySetting) {
    // Each setting runs on top of all earlier ones. The last cases therefore combine a sunken
    // frame, bold italic at 26 points, a slanted final capital and an underline.
    start();
    e.imgAddWaterMark_Click();
    e.txtWaterMark_Change(0, QStringLiteral("水印一 ABC"));
    const struct {
        const char* name;
        std::function<void()> set;
    } settings[] = {
        {"border", [&] { e.cheBorder_Click(0, true); }},
        {"text", [&] { e.txtWaterMark_Change(0, QStringLiteral("水印一 ABCf")); }},
        {"font", [&] { e.cobFont_Click(0, QStringLiteral("宋体")); }},
        {"size", [&] { e.cobFontSize_Click(0, QStringLiteral("26")); }},
        {"italic", [&] { e.cobFontType_Click(0, QStringLiteral("斜体")); }},
        {"bold italic", [&] { e.cobFontType_Click(0, QStringLiteral("粗斜体")); }},
        {"3-D border", [&] { e.che3DBorder_Click(0, true); }},
        {"text ending in a slanted capital", [&] { e.txtWaterMark_Change(0, QStringLiteral("Wolf W")); }},
        {"underline", [&] { e.cheUnderline_Click(0, true); }},
    };
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.name);
        setting.set();
        const CanvasLabel& l = mark(0);
        ASSERT_NE(l.label.frame, OverlayFrame::None);
        // This is the frame edge's width in pixels. It is used both to offset the letters and to
        // shrink the box to its inside.
        const int fw = FrameWidth(l.label.frame);
        const QSizeF twips = l.size(15);
        // The box is the label's size in pixels, set 40 pixels in from the canvas corner. Ink that
        // overhangs any side of the label still falls on the canvas and is counted.
        const QRect box(QPoint(40, 40), QSize(int(twips.width() / 15), int(twips.height() / 15)));
        // The letters alone, where the frame's inside begins.
        OverlayLabel letters = l.label;
        letters.frame = OverlayFrame::None;
        letters.foreColor = Qt::black;
        // The canvas is 80 pixels larger than the box, a 40-pixel margin on each side, and starts
        // fully transparent.
        QImage canvas(box.width() + 80, box.height() + 80, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        {
            QPainter p(&canvas);
            // The letters are painted where the framed label would put them, offset inward by the
            // frame width.
            DrawOverlayLabel(p, box.topLeft() + QPoint(fw, fw), letters);
        }
        const QRect inside = box.adjusted(fw, fw, -fw, -fw);
        // The union of every pixel with nonzero alpha, so the bounding box of all painted letters.
        QRect ink;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (qAlpha(canvas.pixel(x, y)) != 0) ink |= QRect(x, y, 1, 1);
        // Something must have been painted before containment inside the frame is judged.
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(inside.contains(ink)) << "letters " << ink.left() << ".." << ink.right() << ", inside of the frame "
                                          << inside.left() << ".." << inside.right();
    }
}

// Dragging is checked on the second watermark, shown by typing and measured at 15 twips to the
// pixel.
TEST_F(TextLayers, DraggingCentresTheLabelOnThePointerWithoutBound) {
    start();
    e.txtWaterMark_Change(1, QStringLiteral("WM"));
    const QSizeF size = mark(1).size(15);
    const QPointF start = mark(1).topLeft;
    e.labWaterMark_MouseMove(1, 900, 900);  // not pressed: nothing
    EXPECT_EQ(mark(1).topLeft, start);
    e.labWaterMark_MouseDown(1);
    EXPECT_TRUE(e.text.TextDragging[1]);
    // The pointer point becomes the label's new centre, measured from its old top-left. For x =
    // −20000 the label moves that far left minus half its width, and nothing clamps it to the
    // frame or canvas.
    e.labWaterMark_MouseMove(1, -20000, 30);
    EXPECT_EQ(mark(1).topLeft, start + QPointF(-20000 - size.width() / 2, 30 - size.height() / 2));
    e.labWaterMark_MouseUp(1);
    EXPECT_FALSE(e.text.TextDragging[1]);
    // The four-headed arrow lasts until the first drag.
    EXPECT_FALSE(mark(1).sizeAllPointer);
    EXPECT_TRUE(mark(0).sizeAllPointer);
}

// Twenty letters make the label wide enough that half of it reaches well past the frame's edge.
TEST_F(TextLayers, AWatermarkDraggedPastTheFrameIsCutInTheSavedPicture) {
    start();
    openPictureOf(QColor(20, 20, 120));
    e.txtWaterMark_Change(0, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
    prompts.answerColor(Qt::red);
    e.cmdSetBackColor_Click(0);
    // Half of it past the frame's right edge.
    const QSizeF size = mark(0).size(15);
    // The label's left edge sits half its width before the frame's right edge, 1500 twips (100
    // pixels) below the frame's top.
    mark(0).topLeft = QPointF(e.layers.canvas.shaCut.right() - size.width() / 2, e.layers.canvas.shaCut.top() + 1500);
    prompts.answerText(root() + QStringLiteral("/cut.jpg"));
    // The saved file must be exactly the frame region, 600 × 450, so the part of the label outside
    // the frame is dropped.
    e.tooPic_ButtonClick(QStringLiteral("Save"));
    const QImage saved(root() + QStringLiteral("/cut.jpg"));
    ASSERT_EQ(saved.size(), QSize(600, 450));
    // One pixel into the label, which starts 100 pixels below the frame's top.
    const int row = 100 + 1;
    // Column 599, the last one inside the frame, is covered by the red label. Ten pixels left of
    // the label's left edge the blue picture shows; tolerance 40 allows for JPEG loss.
    EXPECT_TRUE(near(saved.pixel(599, row), Qt::red, 40));
    EXPECT_TRUE(near(saved.pixel(599 - int(size.width() / 2 / 15) - 10, row), QColor(20, 20, 120), 40));
}

// ---- the caption

TEST_F(TextLayers, InsertingTheCaptionSizesItFromTheFrameInWholeMillimetres) {
    start();
    // Inserting fills the millimetre boxes. The expected twips fit whole millimetres times 56.7,
    // cut to an integer: 105 gives 5953.5 → 5953 and 23 gives 1304.1 → 1304.
    e.imgText_Click();
    EXPECT_EQ(e.text.txtWidth, QStringLiteral("105"));
    EXPECT_EQ(e.text.txtHeight, QStringLiteral("23"));
    EXPECT_EQ(mark(2).fixedSize, QSizeF(5953, 1304));
    EXPECT_EQ(e.text.sliWidth, 5953);
    EXPECT_EQ(e.text.sliHeight, 1304);
    // The text box the member types in is 255 twips wider than the caption.
    EXPECT_EQ(e.text.txtWaterMark2Width, 5953 + 255);
    // The caption sits 30 twips in from the frame's right and bottom edges: x = 855 + 9000 − 5953
    // − 30.
    EXPECT_EQ(mark(2).topLeft, QPointF(kCutLeft + 9000 - 5953 - 30, kCutTop + 6750 - 1304 - 30));
    EXPECT_TRUE(mark(2).visible);
    EXPECT_TRUE(e.text.picAddTextVisible);
    // While the caption is inserted, labMyText is "0" and the tool's key says the next click
    // removes it.
    EXPECT_EQ(e.text.labMyText, QStringLiteral("0"));
    EXPECT_EQ(e.text.imgTextKey, QStringLiteral("RemoveText"));
    EXPECT_EQ(e.layers.canvas.stack.back(), CanvasLayer::Mark2);
    // The read-back of the initial look.
    EXPECT_TRUE(e.text.controls[2].cheBorder);
    EXPECT_TRUE(e.text.controls[2].che3DBorderEnabled);
    EXPECT_FALSE(e.text.controls[2].cheBackStyle);
    EXPECT_EQ(e.text.controls[2].cobFont, QStringLiteral("宋体"));
    EXPECT_EQ(e.text.controls[2].cobFontSize, QStringLiteral("9"));
    EXPECT_EQ(e.text.controls[2].cobFontType, QStringLiteral("常规"));
    EXPECT_TRUE(prompts.messages().isEmpty());

    // A save closes the panel and leaves the caption inserted: the tool's next click removes it.
    prompts.answerText(root() + QStringLiteral("/saved.jpg"));
    e.tooPic_ButtonClick(QStringLiteral("Save"));
    EXPECT_FALSE(e.text.picAddTextVisible);
    EXPECT_TRUE(mark(2).visible);
    // Removing sets labMyText back to "1".
    e.imgText_Click();
    EXPECT_FALSE(mark(2).visible);
    EXPECT_EQ(e.text.labMyText, QStringLiteral("1"));
}

// Each case starts from the boxes the previous one left, so the results depend on order. The empty
// case keeps the 680 twips of "12".
TEST_F(TextLayers, TheSizeBoxesTakeWholeMillimetresAndRefuseTheRest) {
    start();
    e.imgText_Click();
    struct Case {
        bool width;
        const char* typed;
        const char* left;     // the box's text afterwards
        double twips;         // the caption's size afterwards
        QStringList messages;
    };
    const QString notNumberW = QStringLiteral("宽度必须是数字！");
    const QString notNumberH = QStringLiteral("高度必须是数字！");
    // Each rejected character is dropped from the end with one message: "7xy" takes two messages
    // to reach "7" and "abc" three to reach "". A value over 158 mm loses its last digit with one
    // message: 159 becomes 15, which is 850 twips.
    const Case cases[] = {
        {true, "158", "158", 8958, {}},
        {true, "159", "15", 850, {QStringLiteral("宽度不能大于158毫米。")}},
        {true, "12a", "12", 680, {notNumberW}},
        {true, "", "", 680, {}},                 // an empty box keeps the size
        {true, "7xy", "7", 396, {notNumberW, notNumberW}},
        {true, "-3", "-3", 0, {}},               // held at the slider's end
        {false, "abc", "", 1304, {notNumberH, notNumberH, notNumberH}},
        {false, "200", "20", 1134, {QStringLiteral("高度不能大于158毫米。")}},
        {false, " 30 ", " 30 ", 1701, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.clear();
        if (c.width)
            e.txtWidth_Change(QString::fromUtf8(c.typed));
        else
            e.txtHeight_Change(QString::fromUtf8(c.typed));
        EXPECT_EQ(c.width ? e.text.txtWidth : e.text.txtHeight, QString::fromUtf8(c.left));
        EXPECT_EQ(c.width ? mark(2).fixedSize.width() : mark(2).fixedSize.height(), c.twips);
        EXPECT_EQ(prompts.messages(), c.messages);
        // Every message is an information box with the same title.
        for (const PromptRecord& r : prompts.records()) {
            EXPECT_EQ(r.title, QStringLiteral("提示"));
            EXPECT_EQ(r.style, vbInformation);
        }
    }
    // Typing a width leaves the text box's width alone.
    EXPECT_EQ(e.text.txtWaterMark2Width, 5953 + 255);
}

// A slider position is cut to whole millimetres and snapped back. 1000 twips is 17.6 mm, so 17 mm
// gives 17 × 56.7 = 963.9 → 963. 600 gives 10 mm or 567, and 8996 gives 158 mm or 8958.
TEST_F(TextLayers, TheSlidersSnapToWholeMillimetres) {
    start();
    e.imgText_Click();
    e.sliWidth_Scroll(1000);
    EXPECT_EQ(e.text.txtWidth, QStringLiteral("17"));
    EXPECT_EQ(e.text.sliWidth, 963);
    EXPECT_EQ(mark(2).fixedSize.width(), 963);
    // Unlike typing in the box, the slider also resizes the text box to width + 255.
    EXPECT_EQ(e.text.txtWaterMark2Width, 963 + 255);
    e.sliHeight_Scroll(600);
    EXPECT_EQ(e.text.txtHeight, QStringLiteral("10"));
    EXPECT_EQ(e.text.sliHeight, 567);
    EXPECT_EQ(mark(2).fixedSize.height(), 567);
    e.sliWidth_Scroll(8996);
    EXPECT_EQ(e.text.txtWidth, QStringLiteral("158"));
    EXPECT_EQ(mark(2).fixedSize.width(), 8958);
}

// A 1000-pixel frame is 15000 twips. The caption's width is still capped at 158 mm, 8958 twips,
// and it stays 30 twips in from the right edge.
TEST_F(TextLayers, AWideFrameKeepsTheCaptionInTheSlidersRange) {
    start();
    e.cmdOtherSize_Click();
    e.cmdSetSizeYes_Click(QStringLiteral("1000"), QStringLiteral("450"));
    ASSERT_EQ(e.layers.canvas.shaCut.width(), 15000);
    e.imgText_Click();
    EXPECT_EQ(e.text.sliWidth, 8958);
    EXPECT_EQ(e.text.txtWidth, QStringLiteral("158"));
    EXPECT_EQ(mark(2).fixedSize.width(), 8958);
    EXPECT_EQ(mark(2).topLeft.x(), e.layers.canvas.shaCut.right() - 8958 - 30);
}

TEST_F(TextLayers, RemovingAndInsertingAgainKeepsTextAndStyleButPlacesItAnew) {
    start();
    e.imgText_Click();
    // Trimming removes the outer spaces but keeps the line break inside.
    e.txtWaterMark_Change(2, QStringLiteral(" 第一行\n第二行 "));
    EXPECT_EQ(mark(2).label.text, QStringLiteral("第一行\n第二行"));
    e.cheUnderline_Click(2, true);
    e.labWaterMark_MouseDown(2);
    e.labWaterMark_MouseMove(2, -3000, -3000);
    e.labWaterMark_MouseUp(2);
    e.txtWidth_Change(QStringLiteral("40"));
    // This click removes the caption and the next inserts it again. Text and underline come back,
    // but size and place are recomputed from the frame, dropping both the drag and the 40 mm
    // width.
    e.imgText_Click();
    EXPECT_FALSE(mark(2).visible);
    EXPECT_FALSE(e.text.picAddTextVisible);
    EXPECT_EQ(e.text.labMyText, QStringLiteral("1"));
    EXPECT_EQ(e.text.imgTextKey, QStringLiteral("AddText"));
    e.imgText_Click();
    EXPECT_TRUE(mark(2).visible);
    EXPECT_EQ(mark(2).label.text, QStringLiteral("第一行\n第二行"));
    EXPECT_TRUE(mark(2).label.font.underline());
    EXPECT_TRUE(e.text.controls[2].cheUnderline);
    EXPECT_EQ(mark(2).fixedSize, QSizeF(5953, 1304));
    EXPECT_EQ(mark(2).topLeft, QPointF(kCutLeft + 9000 - 5953 - 30, kCutTop + 6750 - 1304 - 30));
}

// After a drag, a new width moves nothing: 50 mm is 50 × 56.7 = 2835 twips, and the top-left stays
// where the drag left it.
TEST_F(TextLayers, ADraggedCaptionKeepsItsLeftEdgeWhenItsWidthChanges) {
    start();
    e.imgText_Click();
    e.labWaterMark_MouseDown(2);
    e.labWaterMark_MouseMove(2, 100, 200);
    e.labWaterMark_MouseUp(2);
    const QPointF placed = mark(2).topLeft;
    e.txtWidth_Change(QStringLiteral("50"));
    EXPECT_EQ(mark(2).topLeft, placed);
    EXPECT_EQ(mark(2).fixedSize.width(), 2835);
}

// Closing the caption panel leaves the caption shown while labMyText reads "1", the same value a
// removed caption has.
TEST_F(TextLayers, AClosedCaptionPanelLeavesTheCaptionForACropToHide) {
    start();
    openPictureOf(Qt::darkGreen);
    e.imgText_Click();
    e.txtWaterMark_Change(2, QStringLiteral("说明"));
    e.cmdCloseAddText_Click();
    EXPECT_FALSE(e.text.picAddTextVisible);
    EXPECT_EQ(e.text.labMyText, QStringLiteral("1"));
    EXPECT_EQ(e.text.imgTextKey, QStringLiteral("AddText"));
    EXPECT_TRUE(mark(2).visible);
    // The crop hides the caption rather than painting it into the picture.
    e.imgCutPic_Click();
    EXPECT_FALSE(mark(2).visible);
    EXPECT_FALSE(e.text.picAddTextVisible);
    // The cropped picture has no caption in it.
    const QImage& base = e.layers.canvas.imgPic.picture;
    // A pixel near the bottom-right corner, where the caption sat 30 twips from the edges, is
    // still plain green.
    EXPECT_TRUE(near(base.pixel(base.width() - 40, base.height() - 20), Qt::darkGreen, 8));
    // Inserting after the crop shows both the caption and its panel again.
    e.imgText_Click();
    EXPECT_TRUE(mark(2).visible);
    EXPECT_TRUE(e.text.picAddTextVisible);
    EXPECT_EQ(e.text.labMyText, QStringLiteral("0"));
}

// ---- merging

TEST_F(TextLayers, AMergeWithoutOverlaysEqualsACrop) {
    // A gradient makes neighbouring pixels differ, so any offset between the merge and the crop
    // would show.
    start();
    QImage gradient(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x) gradient.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    const QString path = root() + QStringLiteral("/gradient.png");
    ASSERT_TRUE(gradient.save(path));
    open(path);
    // Moving the picture takes it off its opening place, so the merge must honour the picture's
    // current position.
    e.MovePicture(MoveDirection::Left);
    const QImage crop = RenderFrameRegion(e.layers.canvas, 15).value();
    e.imgHBPic_Click();
    // The merged picture replaces the base and lies exactly on the frame, 9000 × 6750 twips.
    EXPECT_EQ(e.layers.canvas.imgPic.picture.convertToFormat(QImage::Format_RGB32), crop);
    EXPECT_EQ(e.layers.canvas.imgPic.rect, e.layers.canvas.shaCut);
    EXPECT_EQ(e.layers.labImgW, QStringLiteral("9000"));
    EXPECT_EQ(e.layers.labImgH, QStringLiteral("6750"));
    // After a merge each of these three flags reads "1".
    for (const QString& flag : {e.tools.labBorder, e.tools.labPicture, e.text.labMyText}) EXPECT_EQ(flag, QStringLiteral("1"));
    // Lying exactly on the frame, it is not dragged.
    e.imgPic_MouseDown();
    EXPECT_FALSE(e.tools.PictureDragging);
}

TEST_F(TextLayers, AMergeTakesEveryVisibleLayerAndClearsThem) {
    start();
    // Every kind of overlay is set up: a red-backed watermark at frame offset (1500, 1500), a
    // second watermark, the shipped border, a small blue picture with its border ticked, a caption
    // and the help panel.
    openPictureOf(QColor(0, 160, 0));
    e.imgAddWaterMark_Click();
    e.txtWaterMark_Change(0, QStringLiteral("MMMM"));
    prompts.answerColor(Qt::red);
    e.cmdSetBackColor_Click(0);
    mark(0).topLeft = e.layers.canvas.shaCut.topLeft() + QPointF(1500, 1500);
    e.txtWaterMark_Change(1, QStringLiteral("second"));
    prompts.answerText(ShippedBorderFile());
    e.imgSetBorder_Click();
    prompts.answerText(picture(QStringLiteral("blue.png"), 40, 30, Qt::blue));
    e.imgSetAddPic_Click();
    e.chePicBorder_Click(true);
    e.imgText_Click();
    e.txtWaterMark_Change(2, QStringLiteral("说明"));
    e.cmdHelp_Click();
    const QPointF redAt = mark(0).topLeft;
    // A point 300 by 150 twips in from the caption's bottom-right corner lies inside the caption
    // box, where white is expected after the merge.
    const QPointF captionAt = mark(2).topLeft + QPointF(mark(2).fixedSize.width() - 300, mark(2).fixedSize.height() - 150);
    const QPointF blueAt = e.layers.canvas.imgAddPic.rect.center();

    // The merge paints each visible layer into one 600 × 450 picture at the frame's place.
    e.imgHBPic_Click();
    const QImage& merged = e.layers.canvas.imgPic.picture;
    ASSERT_EQ(merged.size(), QSize(600, 450));
    EXPECT_TRUE(near(merged.pixel(inRegion(redAt)), Qt::red, 0));
    EXPECT_TRUE(near(merged.pixel(inRegion(blueAt)), Qt::blue, 0));
    EXPECT_TRUE(near(merged.pixel(inRegion(captionAt)), Qt::white, 0));
    // The border lies over the frame's edge, where the picture was plain green.
    EXPECT_FALSE(near(merged.pixel(2, 225), QColor(0, 160, 0), 24));

    // Afterwards every label's text box is empty and every label is hidden.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(e.text.controls[size_t(i)].txtWaterMark.isEmpty()) << i;
        EXPECT_FALSE(mark(i).visible) << i;
    }
    // The watermarks are placed anew at their standard points (855 + 2250, 2220 + 3375) and a
    // fifth of the width, 60 twips under the first.
    EXPECT_EQ(mark(0).topLeft, QPointF(kCutLeft + 2250, kCutTop + 3375));
    EXPECT_EQ(mark(1).topLeft, QPointF(kCutLeft + 1800, mark(0).topLeft.y() + mark(0).size(15).height() + 60));
    // Styles stay.
    EXPECT_EQ(mark(0).label.backColor, QColor(Qt::red));
    EXPECT_FALSE(mark(0).label.transparent);
    for (const QString& flag : {e.tools.labBorder, e.tools.labPicture, e.text.labMyText}) EXPECT_EQ(flag, QStringLiteral("1"));
    EXPECT_EQ(e.tools.imgSetBorderKey, QStringLiteral("AddBorder"));
    EXPECT_EQ(e.tools.imgSetAddPicKey, QStringLiteral("AddPicture"));
    EXPECT_EQ(e.text.imgTextKey, QStringLiteral("AddText"));
    EXPECT_FALSE(e.layers.canvas.imgBorder.visible);
    EXPECT_FALSE(e.layers.canvas.imgAddPic.visible);
    EXPECT_FALSE(e.tools.chePicBorderVisible);
    EXPECT_FALSE(e.tools.chePicBorder);
    EXPECT_FALSE(e.layers.canvas.imgAddPicBorder);
    EXPECT_FALSE(e.text.picAddTextVisible);
    EXPECT_FALSE(e.layout.picHelpVisible);
    // The watermark panel was in use: it is given back.
    EXPECT_TRUE(e.text.picSetWaterMarkVisible);
    // The border chooser starts where it was.
    EXPECT_EQ(e.tools.labBorderPath, ShippedBorderFile());

    // More layers go on the merged picture, and a save holds both.
    e.txtWaterMark_Change(1, QStringLiteral("again"));
    prompts.answerText(root() + QStringLiteral("/merged.jpg"));
    e.tooPic_ButtonClick(QStringLiteral("Save"));
    const QImage saved(root() + QStringLiteral("/merged.jpg"));
    ASSERT_EQ(saved.size(), QSize(600, 450));
    // Only the blue picture's point is checked after the JPEG round trip, with tolerance 40.
    EXPECT_TRUE(near(saved.pixel(inRegion(blueAt)), Qt::blue, 40));
}

TEST_F(TextLayers, WithoutACaptionItsTextStaysAndTheNoticeStaysShown) {
    // The login entry is set before start. The test needs the labUsePic notice to be shown after
    // the picture is added, which the ASSERT below checks.
    LoginInfo.set(0, 2, QStringLiteral("0"));
    start();
    openPictureOf(QColor(0, 160, 0));
    e.imgText_Click();
    e.txtWaterMark_Change(2, QStringLiteral("留下"));
    // The caption panel is closed before the picture is added; the merge must then leave the typed
    // caption text in its box.
    e.cmdCloseAddText_Click();
    prompts.answerText(picture(QStringLiteral("small.png"), 60, 40, Qt::blue));
    e.imgSetAddPic_Click();
    ASSERT_TRUE(e.layers.canvas.labUsePicVisible);
    // This point lies 15 twips inside the notice's corner. It must be red in the merged picture,
    // so the notice is painted in and also stays shown.
    const QPointF noticeAt = e.layers.canvas.labUsePicRect.topLeft() + QPointF(15, 15);
    e.imgHBPic_Click();
    EXPECT_EQ(e.text.controls[2].txtWaterMark, QStringLiteral("留下"));
    EXPECT_TRUE(e.layers.canvas.labUsePicVisible);
    EXPECT_TRUE(near(e.layers.canvas.imgPic.picture.pixel(inRegion(noticeAt)), Qt::red, 0));
    EXPECT_FALSE(e.text.picSetWaterMarkVisible);  // never opened
}

}  // namespace
