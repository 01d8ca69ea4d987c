// The image editor's logic without its window: start-up, the output-size frame and its custom-size
// checks, Open and Save through scripted prompts, and the offscreen render of the frame region.
#include <gtest/gtest.h>

#include "editorfixture.h"
#include "imageeditor/imageeditor.h"
#include "imaging/picturepreparation.h"
#include "imaging/watermarkdialog.h"
#include "imaging/wholepicture.h"
#include "state/loginstate.h"
#include "support/fixtures.h"
#include "support/largepictures.h"
#include "platform/paths.h"

#include <QDir>
#include <QImageWriter>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <atomic>
#include <future>
#include <memory>

#include <cstdlib>
#include <functional>
#include <cerrno>
#include <limits>

using namespace testsupport;

namespace {

TEST_F(Editor, StartsWithThe600By450FrameAtTheMeasuredScaleCentredOnTheCanvas) {
    LoginInfo.set(0, 2, QStringLiteral("0"));
    start(12);
    EXPECT_EQ(e.layers.MeasuredTwipsPerPixel, 12);
    EXPECT_FALSE(e.tools.HasHostedSpace);
    EXPECT_TRUE(e.output.EditorLoaded);
    EXPECT_EQ(e.output.cobSetSizeText, QStringLiteral("600×450 (像素)"));
    EXPECT_EQ(e.layers.canvas.height, 11190);
    EXPECT_EQ(e.layers.canvas.shaCut, QRectF((10710 - 7200) / 2.0, (11190 - 5400) / 2.0, 7200, 5400));
    EXPECT_EQ(e.layers.canvas.top, (7980 - 11190) / 2.0 - 30);
    // Loading ran the list's handler, which does nothing yet: no focus moved, nothing cleared.
    EXPECT_TRUE(focus.isEmpty());
    for (const QString& label : {e.text.labTemp, e.tools.labBorder, e.text.labMyText, e.tools.labPicture, e.layers.labImgW, e.layers.labImgH})
        EXPECT_FALSE(label.isEmpty());
    EXPECT_EQ(e.text.labTemp, QStringLiteral("Temp"));
    EXPECT_EQ(e.layers.labImgW + e.layers.labImgH, QStringLiteral("WH"));
    EXPECT_EQ(e.output.labMaxWidth + e.output.labMaxHeight, QStringLiteral("600600"));
}

TEST_F(Editor, BothScalesAt12TwipsPerPixel) {
    start(12);
    // The starting frame is a preset: 600 × 450 pixels whatever the display.
    prompts.answerText(root() + QStringLiteral("/start"));
    e.tooPic_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(savedSize(root() + QStringLiteral("/start.jpg")), QSize(600, 450));
    // A typed size converts at 15 twips a pixel: 9000 × 6750 twips, 750 × 562.5 → 562 pixels.
    e.cmdOtherSize_Click();
    e.cmdSetSizeYes_Click(QStringLiteral("600"), QStringLiteral("450"));
    EXPECT_EQ(e.layers.canvas.shaCut.size(), QSizeF(9000, 6750));
    prompts.answerText(root() + QStringLiteral("/custom"));
    e.tooPic_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(savedSize(root() + QStringLiteral("/custom.jpg")), QSize(750, 562));
}

TEST_F(Editor, OpenChoosesThePresetByOrientation) {
    start(12);
    struct Case {
        int w, h;
        const char* entry;
        QSize saved;
    };
    for (const Case& c : {Case{800, 600, "600×450 (像素)", {600, 450}}, Case{600, 800, "450×600 (像素)", {450, 600}},
                          Case{500, 500, "600×600 (像素)", {600, 600}}}) {
        SCOPED_TRACE(c.entry);
        e.cmdOtherSize_Click();
        e.cmdSetSizeYes_Click(QStringLiteral("100"), QStringLiteral("100"));
        ASSERT_FALSE(e.output.labOtherSize.isEmpty());
        const QString path = picture(QStringLiteral("p%1x%2.png").arg(c.w).arg(c.h), c.w, c.h);
        open(path);
        EXPECT_EQ(e.output.cobSetSizeText, QString::fromUtf8(c.entry));
        EXPECT_TRUE(e.output.labOtherSize.isEmpty());
        EXPECT_EQ(RenderFrameRegion(e.layers.canvas, 12).value().size(), c.saved);
        EXPECT_EQ(e.files.caption, QStringLiteral("图像编辑[") + path + QStringLiteral("]"));
        EXPECT_EQ(e.files.labOpenPath, path);
        EXPECT_EQ(e.layers.labImgW, QString::number(c.w * 12));
        EXPECT_EQ(e.layers.labImgH, QString::number(c.h * 12));
        EXPECT_EQ(e.layers.canvas.imgPic.rect,
                  QRectF((10710 - c.w * 12) / 2.0, (11190 - c.h * 12) / 2.0, c.w * 12, c.h * 12));
        EXPECT_EQ(focus.last(), QStringLiteral("vscr1"));
    }
    // A GIF opens too (its first frame).
    const QString gif = testDataPath("imaging/golden/two_colours_3x2.gif");
    e.output.SelectSizeEntry(QStringLiteral("80×80 (像素)"));
    open(gif);
    EXPECT_EQ(e.files.labOpenPath, gif);
    EXPECT_EQ(e.layers.labImgW + "×" + e.layers.labImgH, QStringLiteral("36×24"));
    EXPECT_EQ(e.output.cobSetSizeText, QStringLiteral("600×450 (像素)"));
    // The next Open dialog starts at the picture opened last.
    prompts.clear();
    e.tooPic_ButtonClick(QStringLiteral("Open"));
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].dir, e.files.labOpenPath);
    EXPECT_EQ(prompts.records()[0].text,
              QStringLiteral("图像文件(*.gif;*.jpg) (*.gif *.jpg);;其他图像文件(*.bmp;*.png;*.ico) (*.bmp *.png *.ico)"));
}

// A file that is no picture keeps the previous picture and is refused by name, as every place that
// takes a picture refuses it; a cancelled Open says nothing.
TEST_F(Editor, AFileThatIsNoPictureIsRefusedWithAWordAndACancelledOpenChangesNothing) {
    start();
    const QString good = picture(QStringLiteral("good.png"), 40, 30);
    open(good);
    const QImage before = RenderFrameRegion(e.layers.canvas, 15).value();
    const QString text = root() + QStringLiteral("/text.jpg");
    writeFile(text, "not a picture at all");
    const QString zero = root() + QStringLiteral("/zero.jpg");
    writeFile(zero, QByteArray());
    const struct {
        QString answer;
        QString message;  // empty: none
    } cases[] = {
        {text, QStringLiteral("错误！ text.jpg：无效图片")},
        {zero, QStringLiteral("错误！ zero.jpg：无效图片")},
        {root() + QStringLiteral("/missing.png"), QStringLiteral("错误！ missing.png：无效图片")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        prompts.clear();
        working.clear();
        e.layout.picHelpVisible = true;
        open(c.answer);
        EXPECT_EQ(prompts.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // Working while the file is read, no longer once the refusal is told.
        EXPECT_EQ(working, c.answer.isEmpty() ? QList<bool>() : (QList<bool>{true, false}));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompts.records().last().title, QStringLiteral("提示"));
        }
        EXPECT_EQ(e.files.labOpenPath, good);
        EXPECT_EQ(e.files.caption, QStringLiteral("图像编辑[") + good + QStringLiteral("]"));
        EXPECT_EQ(e.layers.labImgW, QStringLiteral("600"));
        EXPECT_EQ(RenderFrameRegion(e.layers.canvas, 15).value(), before);
        EXPECT_FALSE(e.layout.picHelpVisible);
    }
}

TEST_F(Editor, SaveAppliesTheNameRuleAndRemembersTheName) {
    start();
    open(picture(QStringLiteral("wide.bmp"), 900, 700));
    struct Case {
        const char* typed;
        const char* saved;
    };
    for (const Case& c : {Case{"a", "a.jpg"}, Case{"b.JPG", "b.JPG"}, Case{"c.png", "c.png.jpg"}}) {
        SCOPED_TRACE(c.typed);
        const QString previous = e.files.labSavePath;
        prompts.clear();
        prompts.answerText(root() + QLatin1Char('/') + QString::fromUtf8(c.typed));
        e.tooPic_ButtonClick(QStringLiteral("Save"));
        const QString saved = root() + QLatin1Char('/') + QString::fromUtf8(c.saved);
        ASSERT_EQ(prompts.records().size(), 1);
        EXPECT_EQ(prompts.records()[0].title, QStringLiteral("保存图像文件"));
        EXPECT_EQ(prompts.records()[0].text, QStringLiteral("JPEG (*.jpg)"));
        EXPECT_EQ(prompts.records()[0].dir, previous);
        EXPECT_EQ(savedSize(saved), QSize(600, 450));
        EXPECT_EQ(QImageReader(saved).format(), QByteArray("jpeg"));
        EXPECT_EQ(e.files.labSavePath, saved);
        EXPECT_EQ(e.files.caption, QStringLiteral("图像编辑[") + saved + QStringLiteral("]"));
    }
    EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/c.png")));
}

TEST_F(Editor, CancelledSaveWritesNothingAndTheWatermarkPanelReturnsOnlyAfterASave) {
    start();
    e.text.labTemp = QStringLiteral("1");
    e.text.picSetWaterMarkVisible = e.text.picAddTextVisible = e.output.picSetSizeVisible = e.layout.picHelpVisible = true;
    e.tooPic_ButtonClick(QStringLiteral("Save"));  // cancelled: the empty answer
    EXPECT_FALSE(e.text.picSetWaterMarkVisible || e.text.picAddTextVisible || e.output.picSetSizeVisible || e.layout.picHelpVisible);
    EXPECT_EQ(e.files.caption, QStringLiteral("图像编辑"));
    EXPECT_TRUE(e.files.labSavePath.isEmpty());
    EXPECT_TRUE(QDir(root()).entryList(QDir::Files).isEmpty());

    e.text.picAddTextVisible = e.output.picSetSizeVisible = true;
    prompts.answerText(root() + QStringLiteral("/out"));
    e.tooPic_ButtonClick(QStringLiteral("Save"));
    EXPECT_TRUE(e.text.picSetWaterMarkVisible);
    EXPECT_FALSE(e.text.picAddTextVisible || e.output.picSetSizeVisible);
    EXPECT_TRUE(QFile::exists(root() + QStringLiteral("/out.jpg")));
}

TEST_F(Editor, AFailedWriteIsReportedAndChangesNothing) {
    start();
    prompts.answerText(root() + QStringLiteral("/first.jpg"));
    e.tooPic_ButtonClick(QStringLiteral("Save"));
    const QString caption = e.files.caption;
    // A folder where the file should go: the write cannot replace it.
    ASSERT_TRUE(QDir(root()).mkdir(QStringLiteral("taken.jpg")));
    prompts.answerText(root() + QStringLiteral("/taken.jpg"));
    e.tooPic_ButtonClick(QStringLiteral("Save"));
    const PromptRecord box = lastBox();
    EXPECT_EQ(box.text, paths::WriteFailureText(root() + QStringLiteral("/taken.jpg"), EISDIR));
    EXPECT_EQ(box.style, vbInformation);
    EXPECT_EQ(box.title, QStringLiteral("错误提示"));
    EXPECT_EQ(e.files.caption, caption);
    EXPECT_EQ(e.files.labSavePath, root() + QStringLiteral("/first.jpg"));
    EXPECT_TRUE(QFileInfo(root() + QStringLiteral("/taken.jpg")).isDir());
}

TEST_F(Editor, AnExistingFileUnderTheAppendedNameIsReplacedOnlyWhenTheMemberSaysSo) {
    start();
    const QString existing = root() + QStringLiteral("/b.jpg");
    writeFile(existing, "old bytes");
    prompts.answerText(root() + QStringLiteral("/b"));
    prompts.answer(vbNo);
    e.tooPic_ButtonClick(QStringLiteral("Save"));
    const PromptRecord box = lastBox();
    EXPECT_EQ(box.text, existing + QStringLiteral(" 已存在。\r要替换它吗？"));
    EXPECT_EQ(box.style, vbYesNo | vbExclamation);
    EXPECT_EQ(box.title, QStringLiteral("保存图像文件"));
    EXPECT_EQ(readFile(existing), QByteArray("old bytes"));
    EXPECT_TRUE(e.files.labSavePath.isEmpty());
    EXPECT_EQ(e.files.caption, QStringLiteral("图像编辑"));

    prompts.answerText(root() + QStringLiteral("/b"));
    prompts.answer(vbYes);
    e.tooPic_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(savedSize(existing), QSize(600, 450));
    EXPECT_EQ(e.files.labSavePath, existing);
    // A typed name the dialog already asked about is not asked again.
    prompts.clear();
    prompts.answerText(existing);
    e.tooPic_ButtonClick(QStringLiteral("Save"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(Editor, TheRenderShowsTheGroundAndOverlaysCutAtTheFrameButNoFrameLine) {
    start();
    const QColor ground = WorkspaceColor();
    const QImage empty = RenderFrameRegion(e.layers.canvas, 15).value();
    ASSERT_EQ(empty.size(), QSize(600, 450));
    for (const QPoint p : {QPoint(0, 0), QPoint(599, 0), QPoint(0, 449), QPoint(599, 449), QPoint(300, 200)})
        EXPECT_EQ(empty.pixelColor(p), ground) << p.x() << "," << p.y();

    // A red picture straddling the frame's right edge by 10 pixels, a blue base picture inside.
    const QRectF cut = e.layers.canvas.shaCut;
    open(picture(QStringLiteral("blue.png"), 100, 100, Qt::blue));
    e.cmdOtherSize_Click();
    e.cmdSetSizeYes_Click(QStringLiteral("600"), QStringLiteral("450"));
    ASSERT_EQ(e.layers.canvas.shaCut, cut);
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    e.layers.canvas.imgAddPic.setPicture(red);
    e.layers.canvas.imgAddPic.rect = QRectF(cut.right() - 10 * 15, cut.top() + 100 * 15, 40 * 15, 20 * 15);
    e.layers.canvas.imgAddPic.visible = true;
    const QImage shot = RenderFrameRegion(e.layers.canvas, 15).value();
    ASSERT_EQ(shot.size(), QSize(600, 450));
    EXPECT_EQ(shot.pixelColor(595, 110), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(589, 110), ground);  // outside the inserted picture's left edge
    const QPoint baseCentre((e.layers.canvas.imgPic.rect.center() - cut.topLeft()).toPoint() / 15);
    EXPECT_EQ(shot.pixelColor(baseCentre), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(0, 0), ground);
    EXPECT_EQ(shot.pixelColor(0, 449), ground);
    // The frame line is drawn on screen only.
    EXPECT_TRUE(e.layers.canvas.shaCutVisible);

    // A label drawn by the shared renderer, half below the frame's bottom edge; a hidden border
    // adds nothing until it is shown, and then it covers the frame.
    OverlayLabel yellow;
    yellow.text = QStringLiteral("水印");
    yellow.transparent = false;
    yellow.backColor = Qt::yellow;
    yellow.foreColor = Qt::yellow;
    const int labelHeight = OverlayLabelSize(yellow).height();
    e.layers.canvas.labWaterMark[1] = shownLabel(yellow, QPointF(cut.left() + 15 * 15, cut.bottom() - labelHeight / 2 * 15));
    QImage magenta(10, 10, QImage::Format_RGB32);
    magenta.fill(Qt::magenta);
    e.layers.canvas.imgBorder.picture = magenta;
    const QImage labelled = RenderFrameRegion(e.layers.canvas, 15).value();
    EXPECT_EQ(labelled.pixelColor(16, 449), QColor(Qt::yellow));
    EXPECT_EQ(labelled.pixelColor(0, 0), ground);
    e.layers.canvas.imgBorder.visible = true;
    const QImage bordered = RenderFrameRegion(e.layers.canvas, 15).value();
    EXPECT_EQ(bordered.pixelColor(0, 0), QColor(Qt::magenta));
    EXPECT_EQ(bordered.pixelColor(599, 449), QColor(Qt::magenta));
}

TEST_F(Editor, CustomSizeMessages) {
    struct Case {
        const char* width;
        const char* height;
        double windowWidth;
        const char* message;  // empty: accepted
        double frameWidth = 0;
    };
    const Case cases[] = {
        {"abc", "x1", 15480, "错误：宽度必须是数字；高度必须是数字，请您重新输入。"},
        {"abc", "300", 15480, "错误：宽度必须是数字，请您重新输入。"},
        {"", "300", 15480, "错误：宽度必须是数字，请您重新输入。"},
        {"2000", "300", 15360, "错误：宽度不能大于1002，请您重新输入。"},
        {"2000", "900", 15360, "错误：宽度不能大于1002；高度不能大于687，请您重新输入。"},
        // Exponent forms read whole, as the numeric test accepts them.
        {"1e4", "300", 15360, "错误：宽度不能大于1002，请您重新输入。"},
        {"2.5E2", "1.0000e+02", 15480, "", 250 * 15},
        {"1e400", "300", 15360, "错误：宽度不能大于1002，请您重新输入。"},
        {"0", "300", 15480, "错误：宽度必须大于0，请您重新输入。"},
        {"300", "-5", 15480, "错误：高度必须大于0，请您重新输入。"},
        {"845", "300", 13000, "", 845 * 15},  // the limit shows as 844.6667 and rounds to 845
        {"300.5", "200", 15480, "", 300 * 15},
        {" 300 ", "  200", 15480, "", 300 * 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height);
        prompts.clear();
        e = ImageEditorController();
        start();
        e.layout.windowWidth = c.windowWidth;
        e.cmdOtherSize_Click();
        const QRectF before = e.layers.canvas.shaCut;
        e.cmdSetSizeYes_Click(QString::fromUtf8(c.width), QString::fromUtf8(c.height));
        if (*c.message) {
            ASSERT_EQ(prompts.messages(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(lastBox().style, vbExclamation);
            EXPECT_EQ(lastBox().title, QStringLiteral("错误提示"));
            EXPECT_TRUE(e.output.picSetSizeVisible);
            EXPECT_EQ(e.layers.canvas.shaCut, before);
            EXPECT_EQ(e.output.cobSetSizeText, QStringLiteral("600×450 (像素)"));
            EXPECT_TRUE(e.output.labOtherSize.isEmpty());
            continue;
        }
        EXPECT_TRUE(prompts.messages().isEmpty());
        EXPECT_FALSE(e.output.picSetSizeVisible);
        EXPECT_TRUE(e.layers.canvas.shaCutVisible);
        EXPECT_EQ(e.output.cobSetSizeText, kOtherSizeEntry);
        const QString w = QString::fromUtf8(c.width).trimmed();
        const QString h = QString::fromUtf8(c.height).trimmed();
        EXPECT_EQ(e.output.labOtherSize, w + QStringLiteral("×") + h + QStringLiteral(" (像素)"));
        EXPECT_EQ(e.output.labW + "|" + e.output.labH, w + "|" + h);
        EXPECT_EQ(e.layers.canvas.shaCut.width(), c.frameWidth);
        EXPECT_EQ(e.layers.canvas.shaCut.height(), h.toDouble() * 15);
        EXPECT_EQ(e.layers.canvas.imgBorder.rect, e.layers.canvas.shaCut);
    }
    EXPECT_EQ(e.output.labMaxWidth, QStringLiteral("1010"));
    e.layout.windowWidth = 13000;
    e.cmdOtherSize_Click();
    EXPECT_EQ(e.output.labMaxWidth, QStringLiteral("844.6667"));
}

TEST_F(Editor, CancelLeavesTheFrameVisibleAndAPresetClearsTheCustomSize) {
    start();
    const QRectF frame = e.layers.canvas.shaCut;
    // From the list: the height box takes the focus and the frame stays shown.
    e.output.SelectSizeEntry(kOtherSizeEntry);
    EXPECT_TRUE(e.output.picSetSizeVisible);
    EXPECT_TRUE(e.layers.canvas.shaCutVisible);
    EXPECT_EQ(focus, QStringList{QStringLiteral("txtSizeH")});
    e.cmdSetSizeCancel_Click();
    EXPECT_FALSE(e.output.picSetSizeVisible);
    EXPECT_TRUE(e.layers.canvas.shaCutVisible);
    EXPECT_EQ(e.layers.canvas.shaCut, frame);
    // From the button: the width box, the frame hidden until Cancel.
    focus.clear();
    e.cmdOtherSize_Click();
    EXPECT_FALSE(e.layers.canvas.shaCutVisible);
    EXPECT_EQ(focus, QStringList{QStringLiteral("txtSizeW")});
    e.cmdSetSizeCancel_Click();
    EXPECT_TRUE(e.layers.canvas.shaCutVisible);
    EXPECT_EQ(e.layers.canvas.shaCut, frame);

    e.cmdOtherSize_Click();
    e.cmdSetSizeYes_Click(QStringLiteral("300"), QStringLiteral("200"));
    ASSERT_EQ(e.output.labOtherSize, QStringLiteral("300×200 (像素)"));
    e.output.SelectSizeEntry(QStringLiteral("80×80 (像素)"));
    EXPECT_TRUE(e.output.labOtherSize.isEmpty());
    EXPECT_EQ(e.layers.canvas.shaCut, QRectF((10710 - 1200) / 2.0, (11190 - 1200) / 2.0, 1200, 1200));
    // Before loading ends the list's handler does nothing.
    e.output.EditorLoaded = false;
    e.output.SelectSizeEntry(QStringLiteral("100×100 (像素)"));
    EXPECT_EQ(e.layers.canvas.shaCut.width(), 1200);
}

TEST_F(Editor, PlacingTheFrameBringsTheBorderAndNoticeAlongAndKeepsACustomFrameOnTheCanvas) {
    start();
    // A custom frame wider than the canvas starts at its left edge; a preset may stay off it.
    e.layout.windowWidth = 30000;
    e.cmdOtherSize_Click();
    e.cmdSetSizeYes_Click(QStringLiteral("900"), QStringLiteral("300"));
    EXPECT_EQ(e.layers.canvas.shaCut, QRectF(0, (11190 - 4500) / 2.0, 13500, 4500));
    EXPECT_EQ(e.layers.canvas.imgBorder.rect, e.layers.canvas.shaCut);
    e.layers.canvas.width = 7000;
    e.output.SelectSizeEntry(QStringLiteral("600×600 (像素)"));
    EXPECT_EQ(e.layers.canvas.shaCut.left(), (7000 - 9000) / 2.0);
    // The notice (900 × 735 twips at 720, 4140) moves inside a small frame.
    e.layers.canvas.width = 10710;
    e.output.SelectSizeEntry(QStringLiteral("80×80 (像素)"));
    const QRectF cut = e.layers.canvas.shaCut;
    EXPECT_EQ(e.layers.canvas.labUsePicRect, QRectF(cut.left(), cut.top(), 900, 735));
    e.layers.canvas.labUsePicRect.moveTo(10000, 10000);
    e.output.SelectSizeEntry(QStringLiteral("80×80 (像素)"));
    EXPECT_EQ(e.layers.canvas.labUsePicRect, QRectF(cut.right() - 900, cut.bottom() - 735, 900, 735));
    e.output.SelectSizeEntry(QStringLiteral("600×600 (像素)"));
    EXPECT_TRUE(e.layers.canvas.shaCut.contains(e.layers.canvas.labUsePicRect));
}

// The canvas painted as the window paints it, clipped to its viewport.
void PaintAsTheWindow(EditorCanvas& canvas) {
    QImage screen(714, 532, QImage::Format_RGB32);
    QPainter painter(&screen);
    painter.setClipRect(screen.rect());
    PaintCanvas(painter, canvas, 15, true);
}

// A photo read becomes the canvas's picture in place, whoever allocated its pixels (the JPEG
// reader hands on its own), with the pixels Qt's conversion gives: a 100 MP photo is not held twice.
TEST_F(Editor, APhotoReadBecomesThePictureInPlaceWithTheSamePixels) {
    const QString path = root() + QStringLiteral("/progressive.jpg");
    QImage drawn(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) drawn.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
    QImageWriter writer(path, "jpg");
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(drawn));
    QImage translucent(drawn.size(), QImage::Format_ARGB32);
    translucent.fill(qRgba(200, 100, 50, 128));
    // Each case read afresh, held by nothing else, as a read's picture is.
    const struct {
        const char* name;
        std::function<QImage()> read;
        bool inPlace;
    } cases[] = {
        {"the JPEG reader's own pixels", [&] { return LoadJpegCovering(path, [](QSize natural) { return natural; }).value_or(QImage()); }, true},
        {"Qt's RGB32", [&] { return drawn.copy(); }, true},
        {"Qt's translucent ARGB32", [&] { return translucent.copy(); }, false},
        {"Qt's grey", [&] { return drawn.convertToFormat(QImage::Format_Grayscale8); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = c.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(expected.isNull());
        QImage read = c.read();
        const uchar* pixels = read.constBits();
        const QImage picture = AsEditorPicture(std::move(read));
        EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(picture == expected);
        if (c.inPlace) {
            EXPECT_EQ(picture.constBits(), pixels);
        }
    }
}

// A JPEG, baseline or progressive, opens with a first look at an eighth of its size, read from its
// DC coefficients alone, and then its whole picture, read once aside: the canvas then holds the
// photo's own pixels, which the frame's render (what is cut, merged and saved) is made from, and no
// paint decodes it again.
TEST_F(Editor, AnOpenedJpegShowsAFirstLookThenItsWholePictureReadOnce) {
    start();
    QImage photo(2400, 1800, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x * 255 / 2400, y * 255 / 1800, (x / 40 + y / 40) % 2 ? 60 : 200));
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const QString path = root() + (progressive ? QStringLiteral("/progressive.jpg") : QStringLiteral("/photo.jpg"));
        QImageWriter writer(path, "jpg");
        writer.setQuality(95);
        writer.setProgressiveScanWrite(progressive);
        ASSERT_TRUE(writer.write(photo));

        const CanvasPicture first = OpenEditorPicture(path);
        EXPECT_TRUE(first.readingAside);
        EXPECT_EQ(first.pixelSize(), QSize(2400, 1800));
        EXPECT_EQ(first.picture.size(), QSize(300, 225));
        // Its brightness as the decoder's own eighth of the whole file (the DC coefficients are all
        // that takes); its colours may be softer.
        const std::optional<QImage> eighth = LoadJpegCovering(path, [](QSize) { return QSize(300, 225); });
        ASSERT_TRUE(eighth && eighth->size() == QSize(300, 225));
        EXPECT_LT(MeanDifference(first.picture.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32),
                                 eighth->convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32)),
                  2.0);
        EXPECT_LT(MeanDifference(first.picture, *eighth), 12.0);

        working.clear();
        open(path);
        EXPECT_EQ(working, (QList<bool>{true, false}));
        EXPECT_EQ(e.files.labOpenPath, path);
        EXPECT_EQ(e.layers.labImgW + "×" + e.layers.labImgH, QStringLiteral("36000×27000"));
        EXPECT_EQ(e.layers.canvas.imgPic.picture.size(), QSize(2400, 1800));
        EXPECT_TRUE(e.layers.canvas.imgPic.reducedFrom.isEmpty());
        EXPECT_FALSE(e.layers.canvas.imgPic.readingAside);
        const qint64 held = e.layers.canvas.imgPic.picture.cacheKey();
        PaintAsTheWindow(e.layers.canvas);
        EXPECT_EQ(e.layers.canvas.imgPic.picture.cacheKey(), held);

        EditorCanvas whole = e.layers.canvas;
        whole.imgPic.setPicture(AsEditorPicture(ReadWholePicture(path, std::numeric_limits<int>::max()).value()));
        EXPECT_LT(MeanDifference(RenderFrameRegion(e.layers.canvas, 15).value(), RenderFrameRegion(whole, 15).value()), 0.5);
        e.imgCutPic_Click();
        EXPECT_EQ(e.layers.canvas.imgPic.pixelSize(), QSize(600, 450));
    }
}

// A JPEG whose markers are whole but whose data is cut short shows its first look while it is read,
// then the whole read refuses it by name: the picture opened before, and what names it, come back.
TEST_F(Editor, AJpegFoundCutShortByItsWholeReadGivesBackThePictureOpenedBefore) {
    start();
    const QString good = picture(QStringLiteral("good.png"), 40, 30);
    open(good);
    const QImage before = RenderFrameRegion(e.layers.canvas, 15).value();
    QImage photo(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x * y) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QImageWriter writer(&buffer, "jpg");
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(photo));
    const QString cut = root() + QStringLiteral("/cut.jpg");
    writeFile(cut, LastScanCut(bytes));
    const CanvasPicture first = OpenEditorPicture(cut);
    ASSERT_TRUE(first.readingAside);
    EXPECT_EQ(first.picture.size(), QSize(100, 75));

    prompts.clear();
    open(cut);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("错误！ cut.jpg：无效图片")});
    EXPECT_EQ(e.files.labOpenPath, good);
    EXPECT_EQ(e.files.caption, QStringLiteral("图像编辑[") + good + QStringLiteral("]"));
    EXPECT_EQ(e.layers.labImgW, QStringLiteral("600"));
    EXPECT_EQ(e.layers.canvas.imgPic.pixelSize(), QSize(40, 30));
    EXPECT_EQ(RenderFrameRegion(e.layers.canvas, 15).value(), before);
}

// An open that fails gives back the picture opened before, pixel for pixel, with what the member
// did to it. A picture that is only its file's own, the file still as it was, is let go while the
// next is read and read back from the file; one the member made (a crop), or one whose file
// changed before the open, is held. A file changed or gone during the read is not read back from
// what it is now: the editor is left with no picture, and says so.
TEST_F(Editor, AFailedOpenGivesBackThePictureBeforeItHeldOrReadAgainFromItsUnchangedFile) {
    start();
    const auto patterned = [](int w, int h, int seed) {
        QImage photo(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) photo.setPixel(x, y, qRgb((x * seed) & 0xFF, (y * 3 + seed) & 0xFF, ((x ^ y) + seed) & 0xFF));
        return photo;
    };
    const auto encoded = [](const QImage& photo, const char* format, bool progressive) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setProgressiveScanWrite(progressive);
        writer.write(photo);
        return bytes;
    };
    const QString cut = root() + QStringLiteral("/cut.jpg");
    writeFile(cut, LastScanCut(encoded(patterned(800, 600, 7), "jpg", true)));
    const QString text = root() + QStringLiteral("/text.jpg");
    writeFile(text, QByteArray("no picture"));
    const QString changedBox = QStringLiteral("错误！文件：%1 已更改或不存在，原来的图片未能重新读取。");

    enum class Earlier { Jpeg, Png, Cropped };
    enum class FileChange { None, BeforeTheOpen, DuringTheRead, GoneDuringTheRead };
    enum class Outcome { Held, ReadBack, Lost };
    const struct {
        const char* name;
        Earlier earlier;
        FileChange change;
        QString failing;
        Outcome outcome;
    } cases[] = {
        {"a JPEG as read, zoomed and moved; cut short", Earlier::Jpeg, FileChange::None, cut, Outcome::ReadBack},
        {"a PNG as read; cut short", Earlier::Png, FileChange::None, cut, Outcome::ReadBack},
        {"a JPEG as read; refused at once", Earlier::Jpeg, FileChange::None, text, Outcome::Held},
        {"a cropped JPEG; cut short", Earlier::Cropped, FileChange::None, cut, Outcome::Held},
        {"a JPEG whose file changed before the open", Earlier::Jpeg, FileChange::BeforeTheOpen, cut, Outcome::Held},
        {"a JPEG whose file changed during the read", Earlier::Jpeg, FileChange::DuringTheRead, cut, Outcome::Lost},
        {"a JPEG whose file went during the read", Earlier::Jpeg, FileChange::GoneDuringTheRead, cut, Outcome::Lost},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString earlier = root() + QStringLiteral("/earlier%1.%2").arg(++n).arg(c.earlier == Earlier::Png ? "png" : "jpg");
        writeFile(earlier, encoded(patterned(900, 700, n), c.earlier == Earlier::Png ? "png" : "jpg", n % 2));
        open(earlier);
        ASSERT_EQ(e.files.labOpenPath, earlier);
        ASSERT_TRUE(e.layers.canvas.imgPic.reducedFrom.isEmpty());
        e.sli1_Scroll(20);
        e.MovePicture(MoveDirection::Left);
        if (c.earlier == Earlier::Cropped) e.imgCutPic_Click();
        const QImage before = RenderFrameRegion(e.layers.canvas, 15).value();
        const CanvasPicture held = e.layers.canvas.imgPic;
        const QString caption = e.files.caption, openPath = e.files.labOpenPath, imgW = e.layers.labImgW;
        const int zoom = e.tools.sli1;
        const auto changeEarlier = [&] {
            if (c.change == FileChange::GoneDuringTheRead) QFile::remove(earlier);
            else writeFile(earlier, encoded(patterned(500, 400, 99), "jpg", false));
        };
        if (c.change == FileChange::BeforeTheOpen) changeEarlier();
        editorfiles::beforeDecoding = [&](const QString& path, bool whole) {
            if (path == c.failing && whole && (c.change == FileChange::DuringTheRead || c.change == FileChange::GoneDuringTheRead))
                changeEarlier();
        };
        prompts.clear();
        open(c.failing);
        editorfiles::beforeDecoding = nullptr;
        const QStringList refused{QStringLiteral("错误！ %1：无效图片").arg(QFileInfo(c.failing).fileName())};
        EXPECT_TRUE(e.layers.canvas.imgPic.reducedFrom.isEmpty());
        EXPECT_FALSE(e.layers.canvas.imgPic.readingAside);
        if (c.outcome == Outcome::Lost) {
            EXPECT_EQ(prompts.messages(), refused + QStringList{changedBox.arg(earlier)});
            EXPECT_TRUE(e.layers.canvas.imgPic.pixelSize().isEmpty());
            EXPECT_TRUE(e.files.labOpenPath.isEmpty());
            EXPECT_EQ(e.files.caption, QStringLiteral("图像编辑"));
            continue;
        }
        EXPECT_EQ(prompts.messages(), refused);
        EXPECT_EQ(e.files.labOpenPath, openPath);
        EXPECT_EQ(e.files.caption, caption);
        EXPECT_EQ(e.layers.labImgW, imgW);
        EXPECT_EQ(e.tools.sli1, zoom);
        EXPECT_EQ(e.layers.canvas.imgPic.rect, held.rect);
        EXPECT_TRUE(RenderFrameRegion(e.layers.canvas, 15) == before);
        // Held: the very pixels; read back: the file's again, and still the file's own.
        EXPECT_EQ(e.layers.canvas.imgPic.picture.cacheKey() == held.picture.cacheKey(), c.outcome == Outcome::Held);
        EXPECT_TRUE(e.layers.canvas.imgPic.picture == held.picture);
        EXPECT_EQ(e.layers.canvas.imgPic.readFrom, held.readFrom);
    }
}

// An open abandoned for another (its whole read still running) and that other refused at once:
// what the first would have given back comes back, read again where it was let go.
TEST_F(Editor, AnOpenAbandonedForARefusedOneGivesBackThePictureBeforeBoth) {
    start();
    QImage photo(900, 700, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x & 0xFF, (x + y) & 0xFF, (x * y) & 0xFF));
    const QString earlier = root() + QStringLiteral("/earlier.jpg"), next = root() + QStringLiteral("/next.jpg");
    ASSERT_TRUE(photo.save(earlier, "jpg"));
    ASSERT_TRUE(photo.mirrored(true, false).save(next, "jpg"));
    const QString text = root() + QStringLiteral("/text.jpg");
    writeFile(text, QByteArray("no picture"));
    open(earlier);
    const QImage before = RenderFrameRegion(e.layers.canvas, 15).value();

    // The next photo's whole read waits, on its own thread, until the refused open has run.
    auto reached = std::make_shared<std::atomic<bool>>(false);
    auto release = std::make_shared<std::promise<void>>();
    editorfiles::beforeDecoding = [reached, released = release->get_future().share(), next](const QString& path, bool whole) {
        if (path != next || !whole) return;
        *reached = true;
        released.wait();
    };
    prompts.answerText(next);
    e.tooPic_ButtonClick(QStringLiteral("Open"));
    EXPECT_EVENTUALLY(*reached && e.layers.canvas.imgPic.reducedFrom == next);
    prompts.clear();
    open(text);
    release->set_value();
    editorfiles::beforeDecoding = nullptr;
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("错误！ text.jpg：无效图片")});
    EXPECT_EQ(e.files.labOpenPath, earlier);
    EXPECT_FALSE(e.layers.canvas.imgPic.readingAside);
    EXPECT_TRUE(RenderFrameRegion(e.layers.canvas, 15) == before);
}

TEST(EditorFonts, ListsNoFontNamingCpiOrPoint) {
    EXPECT_EQ(WithoutPrinterFonts({QStringLiteral("宋体"), QStringLiteral("Courier 10cpi"), QStringLiteral("Arial"),
                                   QStringLiteral("Tiny Point"), QStringLiteral("CPIfont"), QStringLiteral("Pointer"),
                                   QStringLiteral("Cp i")}),
              (QStringList{QStringLiteral("宋体"), QStringLiteral("Arial"), QStringLiteral("Cp i")}));
    EXPECT_EQ(EditorFontNames(), WatermarkFontNames());
}

}  // namespace
