// The image editor window offscreen: opened by its opener, its design, the toolbar's Open and Save
// with scripted prompts, the size panel's keys.
#include <gtest/gtest.h>

#include "state/loginstate.h"
#include "mainwindow/commands.h"
#include "imageeditor/ui/imageeditorwindow.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/workaside.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/webbrowser.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/fixtures.h"
#include "support/waitsaid.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QSlider>
#include <QComboBox>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <future>
#include <memory>

using namespace testsupport;

namespace {

// Fixture for the editor window tests; root() gives the folder the pictures are written to, and
// prompts scripts the answers the window's dialogs receive.
class EditorWindow : public DataRootTest {
protected:
    // Opens a picture of one colour through the toolbar; returns its path.
    QString openPicture(ImageEditorWindow& w, QSize size, QColor colour) {
        // One flat colour means any pixel of the edited or saved result can be checked against it.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        const QString source = root() + QStringLiteral("/picture.bmp");
        EXPECT_TRUE(picture.save(source));
        // The answer is queued before the trigger, because the Open action asks for the path while
        // it runs.
        prompts.answerText(source);
        w.tooPicOpen->trigger();
        // The picture is read aside, so callers only see the loaded picture once baseReading has
        // stopped running.
        EXPECT_EVENTUALLY(!w.editor.layers.baseReading.running());
        return source;
    }
};

TEST_F(EditorWindow, TheMainWindowsCommandShowsAFreshEditorModally) {
    // Two passes: the 80×80 choice made in the first must not show up in the second, which proves
    // each command builds a fresh window.
    for (int opening = 0; opening < 2; ++opening) {
        QString seen;
        QTimer poll;
        // Waits for the modal window to show, looks at it, changes it, closes it.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // imageEditor() blocks in the modal loop, so the check runs from a timer that waits
            // until the loaded window is visible.
            ImageEditorWindow* w = ImageEditorWindow::loaded();
            if (!w || !w->isVisible()) return;
            poll.stop();
            seen = QStringLiteral("%1|%2|%3").arg(w->isModal()).arg(w->cobSetSize->currentText(), w->windowTitle());
            w->editor.output.SelectSizeEntry(QStringLiteral("80×80 (像素)"));
            // Rejecting ends the modal loop, and imageEditor() then returns.
            w->reject();
        });
        poll.start(10);
        CommandWindows::program().imageEditor(nullptr);
        // arg(bool) prints the modal flag as 1; the rest is the default size entry and the title.
        EXPECT_EQ(seen, QStringLiteral("1|600×450 (像素)|图像编辑"));
        // Once closed, the window is no longer reported as loaded.
        EXPECT_EQ(ImageEditorWindow::loaded(), nullptr);
    }
}

TEST_F(EditorWindow, DesignedControlsAndEveryHookSet) {
    ImageEditorWindow w;
    // UnsetRequiredHooks lists the view's hooks that nothing has set, so an empty list means every
    // one is wired.
    EXPECT_TRUE(UnsetRequiredHooks(w.editor.view).isEmpty());
    // Sixteen size entries, with the free-size entry last at index 15.
    EXPECT_EQ(w.cobSetSize->count(), 16);
    EXPECT_EQ(w.cobSetSize->itemText(15), QStringLiteral("其它大小"));
    EXPECT_EQ(w.cobSetSize->itemText(11), QStringLiteral("139×120 (像素)"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("设置图像大小(宽度×高度)"));
    EXPECT_EQ(w.cmdOtherSize->text(), QStringLiteral("其它"));
    EXPECT_EQ(w.cmdOtherSize->parentWidget(), w.fraWebTools);
    EXPECT_EQ(w.labOtherSize->parentWidget(), w.fraWebTools);
    EXPECT_EQ(w.cmdSetSizeYes->text(), QStringLiteral("&Y.确认"));
    EXPECT_EQ(w.cmdSetSizeCancel->text(), QStringLiteral("&C.取消"));
    EXPECT_EQ(w.tooPicOpen->toolTip(), QStringLiteral("打开需要编辑的图像文件"));
    EXPECT_EQ(w.tooPicSave->toolTip(), QStringLiteral("保存"));
    for (QWidget* panel : {static_cast<QWidget*>(w.picSetSize), static_cast<QWidget*>(w.picAddText),
                           static_cast<QWidget*>(w.picSetWaterMark), static_cast<QWidget*>(w.picHelp)})
        EXPECT_TRUE(panel->isHidden());
    // The status bar holds exactly two text labels.
    EXPECT_EQ(w.staPicInfo->findChildren<QLabel*>().size(), 2);
    for (QComboBox* fonts : w.cobFont) EXPECT_EQ(fonts->count(), EditorFontNames().size());
    EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
    // The design's outer size gives the work area 13185 × 8385 twips.
    EXPECT_EQ(w.outerWidthTwips(), 15480);
    EXPECT_EQ(w.outerHeightTwips(), 11190);
    // The work area in pixels is the twips divided by 15: 13185/15 = 879 and 8385/15 = 559.
    EXPECT_EQ(w.picFrame->size(), QSize(879, 559));
    // 15 twips per pixel is the factor that every twips-to-pixel sum in these tests divides by.
    EXPECT_EQ(w.editor.layers.MeasuredTwipsPerPixel, 15);
}

TEST_F(EditorWindow, OpensMaximisedOnASmallScreen) {
    // The flag is set before construction because the window decides whether to maximise when it
    // is built.
    SmallScreen = true;
    ImageEditorWindow w;
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // The canvas starts as high as the maximised window.
    EXPECT_EQ(w.editor.layers.canvas.height, w.outerHeightTwips());
    // On a maximised window the outer height is the screen's available height in twips.
    EXPECT_EQ(w.outerHeightTwips(), twips::FromPixels(w.screen()->availableGeometry().height()));
}

TEST_F(EditorWindow, ATooSmallWindowKeepsItsLastLayout) {
    ImageEditorWindow w;
    w.show();
    const QSize work = w.picFrame->size();
    // Below some size the layout is skipped, so the work area keeps its earlier size instead of
    // shrinking.
    w.resize(100, 100);
    ASSERT_EVENTUALLY_EQ(w.size(), QSize(100, 100));
    EXPECT_EQ(w.picFrame->size(), work);
    // A larger window again lays the work area out: 1100 × 800 pixels less the margins.
    w.resize(1100, 800);
    // 1100×800 pixels are 16500×12000 twips: (16500+120-2295)/15 = 955 and (12000+510-2805)/15 =
    // 647, where 2295 and 2805 are the margins implied by the designed outer and work sizes.
    ASSERT_EVENTUALLY_EQ(w.picFrame->size(), QSize((16500 + 120 - 2295) / 15, (12000 + 510 - 2805) / 15));
}

TEST_F(EditorWindow, OpensAPictureAndSavesTheFrameAsAJpegOfItsSize) {
    ImageEditorWindow w;
    const QString source = openPicture(w, QSize(300, 500), Qt::darkCyan);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("图像编辑[") + source + QStringLiteral("]"));
    // After opening the 300×500 picture, the size list shows 450×600, and that is the size the
    // save writes.
    EXPECT_EQ(w.cobSetSize->currentText(), QStringLiteral("450×600 (像素)"));

    // The name is given without an extension; the save adds .jpg, as the next check shows.
    prompts.answerText(root() + QStringLiteral("/result"));
    w.tooPicSave->trigger();
    const QString saved = root() + QStringLiteral("/result.jpg");
    // QImageReader reports the size from the file header without decoding the whole image.
    EXPECT_EQ(QImageReader(saved).size(), QSize(450, 600));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("图像编辑[") + saved + QStringLiteral("]"));
    // The frame region's centre is the picture's centre.
    const QImage result(saved);
    // (225, 300) is the centre of the 450×600 result; the loose tolerances allow for JPEG loss.
    const QColor centre = result.pixelColor(225, 300);
    EXPECT_NEAR(centre.green(), QColor(Qt::darkCyan).green(), 8);
    EXPECT_NEAR(centre.red(), 0, 8);
}

// While a photo is read aside the window answers: the status bar and the busy cursor say it is
// reading, and a click on 关闭 closes it at once; the read, let go with the window, hands nothing
// to it and leaves no cursor behind.
TEST_F(EditorWindow, WhileAPhotoIsReadTheWindowAnswersAndClosesAtOnce) {
    // The photo is written as a real JPEG so the background read has a genuine file to decode once
    // it is let go.
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(Qt::darkYellow);
    const QString path = root() + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(photo.save(path, "JPG"));
    // The promise holds the background job inside the hook until the test releases it; the lambda
    // keeps its own copy of the shared future.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> reading{false};
    // The hook runs on the worker before its job: it reports that the read has started, then
    // blocks.
    workaside::beforeJobWork = [released, &reading] {
        reading = true;
        released.wait();
    };
    auto w = std::make_unique<ImageEditorWindow>();
    w->show();
    prompts.answerText(path);
    w->tooPicOpen->trigger();
    // Waiting for the flag ensures the read is really in flight before the window is examined.
    ASSERT_EVENTUALLY(reading.load());
    EXPECT_TRUE(w->editor.layers.baseReading.running());
    EXPECT_EQ(w->staPicInfo->currentMessage(), QStringLiteral("正在读取图片……"));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);

    QTest::mouseClick(w->picBack, Qt::LeftButton);
    // Closing ends the reading state and drops the busy cursor at once, even though the worker is
    // still blocked.
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->editor.layers.baseReading.running());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The hook is cleared before the release so no later job blocks on a future that is already
    // set.
    workaside::beforeJobWork = nullptr;
    release.set_value();
    // The read ends on its own; what it hands over goes nowhere, and the window, gone, never sees it.
    w.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(EditorWindow, EnterMovesFromWidthToHeightAndThenApplies) {
    ImageEditorWindow w;
    w.show();
    w.activateWindow();
    // The focus checks below only hold in an active window.
    ASSERT_TRUE(testsupport::WindowActive(&w));
    QTest::mouseClick(w.cmdOtherSize, Qt::LeftButton);
    EXPECT_TRUE(w.picSetSize->isVisible());
    // The label shows the largest width the panel allows.
    EXPECT_EQ(w.labMaxWidth->text(), QStringLiteral("1010"));
    ASSERT_EVENTUALLY(w.txtSizeW->hasFocus());
    w.txtSizeW->setText(QStringLiteral("320"));
    // Placeholder text, so the test can see whether Return selects what was already in the height
    // box.
    w.txtSizeH->setText(QStringLiteral("old"));
    // Return in the width box moves focus to the height box instead of applying.
    QTest::keyClick(w.txtSizeW, Qt::Key_Return);
    ASSERT_EVENTUALLY(w.txtSizeH->hasFocus());
    EXPECT_EQ(w.txtSizeH->selectedText(), QStringLiteral("old"));
    w.txtSizeH->setText(QStringLiteral("240"));
    // The keypad Enter in the height box applies the size and hides the panel.
    QTest::keyClick(w.txtSizeH, Qt::Key_Enter);
    EXPECT_TRUE(w.isVisible());  // Enter reached no default button
    EXPECT_TRUE(w.picSetSize->isHidden());
    EXPECT_EQ(w.labOtherSize->text(), QStringLiteral("320×240 (像素)"));
    EXPECT_EQ(w.cobSetSize->currentText(), QStringLiteral("其它大小"));
    // The cut region is kept in twips: 320×240 pixels × 15 = 4800×3600.
    EXPECT_EQ(w.editor.layers.canvas.shaCut.size(), QSizeF(4800, 3600));
    // Valid input raises no message.
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(EditorWindow, TheToolsAndTheHelpPanelAsDesigned) {
    ImageEditorWindow w;
    EXPECT_TRUE(w.cobMoveStep->isEditable());
    EXPECT_EQ(w.cobMoveStep->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.cobMoveStep->count(), 8);
    EXPECT_EQ(w.cobMoveStep->itemText(0), QStringLiteral("0.5"));
    EXPECT_EQ(w.cobStep->currentText(), QStringLiteral("1.1"));
    EXPECT_EQ(w.cobStep->itemText(5), QStringLiteral("2.5"));
    EXPECT_EQ(w.sli1->minimum(), -100);
    EXPECT_EQ(w.sli1->maximum(), 100);
    QStringList captions;
    // findChildren searches all descendants, so captions nested deeper in the column count too.
    for (const QLabel* l : w.fraWebTools->findChildren<QLabel*>()) captions << l->text();
    for (const char* c : {"每次移动距离", "毫米", "每次缩放倍数", "倍", "缩小", "放大", "剪裁图像", "设置水印", "插入边框",
                          "插入图片", "插入文字说明", "合并图层"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c;
    // The image button is identified by its key property, not its text.
    EXPECT_EQ(w.imgSetBorder->property("key").toString(), QStringLiteral("AddBorder"));
    EXPECT_EQ(w.chePicBorder->text(), QStringLiteral("边框"));
    EXPECT_TRUE(w.chePicBorder->isHidden());
    // The strips start on page 1 without their previous arrows.
    EXPECT_TRUE(w.imgAD[0]->isHidden() && w.imgAD[2]->isHidden());
    EXPECT_FALSE(w.imgAD[1]->isHidden() || w.imgAD[3]->isHidden());
    // Both page counters start at 1, so together they read "11".
    EXPECT_EQ(w.labADPage1->text() + w.labADPage2->text(), QStringLiteral("11"));
    EXPECT_TRUE(w.TimerAD->isActive());
    // The strips turn every 20000 ms.
    EXPECT_EQ(w.TimerAD->interval(), 20000);

    // Help lines come from HelpLines(); the first is bold and the third red, and the second is
    // checked not to be red.
    EXPECT_EQ(w.Label10[0]->text(), HelpLines()[0].text);
    EXPECT_TRUE(w.Label10[0]->font().bold());
    EXPECT_EQ(w.Label10[2]->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_NE(w.Label10[1]->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(w.cmdCloseHelp->text(), QStringLiteral("&C.关 闭"));
    EXPECT_EQ(w.picCloseHelp->pixmap().size(), QSize(19, 19));
    EXPECT_EQ(w.Image1->size(), QSize(22, 22));
    EXPECT_EQ(w.Image2->size(), QSize(23, 22));
    w.show();
    // The panel can be closed both by its picture and by its button.
    QTest::mouseClick(w.cmdHelp, Qt::LeftButton);
    EXPECT_TRUE(w.picHelp->isVisible());
    QTest::mouseClick(w.picCloseHelp, Qt::LeftButton);
    EXPECT_FALSE(w.picHelp->isVisible());
    QTest::mouseClick(w.cmdHelp, Qt::LeftButton);
    QTest::mouseClick(w.cmdCloseHelp, Qt::LeftButton);
    EXPECT_FALSE(w.picHelp->isVisible());
}

TEST_F(EditorWindow, TheStripsShowTheServicesPagesAndFollowTheWindow) {
    // Login fields 6 and 11 reappear in the pages' data: field 11 as k1 and field 6 as k2.
    SetLoginField(6, QStringLiteral("www12"));
    SetLoginField(11, QStringLiteral("key7"));
    // The emulator answers the advertisement host (started before the program's first browser).
    const QString ad = QStringLiteral("http://ad.") + Emulator::instance().domain() + QStringLiteral("/pwtd/");
    ImageEditorWindow w;
    w.show();
    EXPECT_TRUE(w.webAD1->LocationURL().startsWith(ad));
    // Loading real pages through the browser can be slow, hence the 60-second limit.
    ASSERT_EVENTUALLY(w.webAD1->hasDocument() && !w.webAD1->isLoading(), 60000);
    ASSERT_EVENTUALLY(w.webAD2->hasDocument() && !w.webAD2->isLoading(), 60000);
    const QString left = w.webAD1->documentTextSync();
    const QString top = w.webAD2->documentTextSync();
    // Ten pages each, the last one too, with the member's keys; the top strip tells the tools, the
    // left one the service's offers, so no text shows twice.
    EXPECT_TRUE(top.contains(QStringLiteral("网络空间：存放更多的照片。")));
    EXPECT_FALSE(left.contains(QStringLiteral("网络空间：存放更多的照片。")));
    EXPECT_TRUE(left.contains(QStringLiteral("常见问题，帮助中心都有解答。")));
    for (WebBrowser* b : {w.webAD1, w.webAD2}) {
        EXPECT_EQ(b->runScriptSync(QStringLiteral("document.body.dataset.k1")).toString(), QStringLiteral("key7"));
        EXPECT_EQ(b->runScriptSync(QStringLiteral("document.body.dataset.k2")).toString(), QStringLiteral("www12"));
    }
    // Laid side by side in the left strip's page width, one under another in the top strip's height.
    const QString leftHtml = QString::fromUtf8(Emulator::instance().get(w.webAD1->LocationURL()).body);
    const QString topHtml = QString::fromUtf8(Emulator::instance().get(w.webAD2->LocationURL()).body);
    EXPECT_EQ(leftHtml.count(QStringLiteral("class=\"page\"")), 10);
    // 141px is one left-strip page: 2115 twips / 15.
    EXPECT_TRUE(leftHtml.contains(QStringLiteral("float:left;width:141px")));
    EXPECT_EQ(topHtml.count(QStringLiteral("class=\"page\"")), 10);
    // 122px is one top-strip page: 1830 twips / 15.
    EXPECT_TRUE(topHtml.contains(QStringLiteral(".page{height:122px")));

    // A turn of the timer moves the left page sideways and the top one upwards.
    const QPoint leftAt = w.webAD1->pos();
    const QPoint topAt = w.webAD2->pos();
    // The timeout signal is emitted directly instead of waiting 20 seconds.
    QMetaObject::invokeMethod(w.TimerAD, "timeout");
    // One turn shifts each strip by a single page, 141 pixels left and 122 pixels up.
    EXPECT_EQ(w.webAD1->pos(), leftAt - QPoint(2115 / 15, 0));
    EXPECT_EQ(w.webAD2->pos(), topAt - QPoint(0, 1830 / 15));
    EXPECT_EQ(w.labADPage1->text(), QStringLiteral("2"));
    EXPECT_FALSE(w.imgAD[0]->isHidden());
    // The left strip's back arrow returns to page 1 and hides again, since there is no earlier
    // page.
    QTest::mouseClick(w.imgAD[0], Qt::LeftButton);
    EXPECT_EQ(w.webAD1->pos(), leftAt);
    EXPECT_TRUE(w.imgAD[0]->isHidden());

    w.resize(1100, 800);
    ASSERT_EVENTUALLY_EQ(w.picAD2->width(), w.picFrame->width());
    // Picture9 sits 405/15 = 27 pixels in from the top strip's right edge.
    EXPECT_EQ(w.Picture9->x(), w.picAD2->width() - 405 / 15);
    // (12000+510-900)/15 = 774 pixels for the left strip at an 800-pixel window height.
    EXPECT_EQ(w.picAD1->height(), (12000 + 510 - 900) / 15);
}

TEST_F(EditorWindow, DraggingThePictureWithTheMouseAndClosingWithThePicture) {
    ImageEditorWindow w;
    openPicture(w, QSize(100, 80), Qt::darkRed);
    w.show();
    ASSERT_TRUE(testsupport::WindowShown(&w));
    const QRectF before = w.editor.layers.canvas.imgPic.rect;
    // The picture's rectangle is in twips; dividing by 15 gives widget pixels, and the 10-pixel
    // offset lands inside the picture.
    const QPoint press = (before.topLeft() / 15).toPoint() + QPoint(10, 10);
    QTest::mousePress(w.picPic, Qt::LeftButton, {}, press);
    EXPECT_TRUE(w.editor.tools.PictureDragging);
    EXPECT_EQ(w.picPic->cursor().shape(), Qt::SizeAllCursor);
    // A hand-built move event carries the held left button in its buttons(), which the drag code
    // reads.
    QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(30, 0)), w.picPic->mapToGlobal(QPointF(press + QPoint(30, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.picPic, &move);
    QTest::mouseRelease(w.picPic, Qt::LeftButton, {}, press + QPoint(30, 0));
    EXPECT_FALSE(w.editor.tools.PictureDragging);
    EXPECT_EQ(w.picPic->cursor().shape(), Qt::ArrowCursor);
    // The drag brings the picture's centre under the release point, in twips: (press + 30, 0) ×
    // 15.
    EXPECT_EQ(w.editor.layers.canvas.imgPic.rect.center(), QPointF(press + QPoint(30, 0)) * 15);

    // A code-set slider value moves nothing; the member's move zooms.
    w.editor.tools.sli1 = 40;
    w.editor.view.refresh();
    EXPECT_EQ(w.sli1->value(), 40);
    EXPECT_EQ(w.editor.layers.canvas.imgPic.rect.size(), before.size());
    // Only a slider action reaches the zoom; the width then becomes before × 141 / 100.
    w.sli1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w.editor.layers.canvas.imgPic.rect.width(), before.width() * 141 / 100);

    QTest::mousePress(w.picBack, Qt::LeftButton);
    // While pressed, the close picture shows a box frame.
    EXPECT_EQ(w.picBack->frameShape(), QFrame::Box);
    QTest::mouseRelease(w.picBack, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    // Closing by the picture rejects the dialog.
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

TEST_F(EditorWindow, EveryToolFitsTheColumnAtTheDesignedSize) {
    ImageEditorWindow w;
    w.show();
    ASSERT_TRUE(testsupport::WindowShown(&w));
    // contentsRect excludes the frame, so each control must fit inside the border.
    const QRect inside = w.fraWebTools->contentsRect();
    for (const QWidget* child : w.fraWebTools->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(child->metaObject()->className());
        EXPECT_TRUE(inside.contains(child->geometry())) << child->geometry().x() << "," << child->geometry().y();
        // A caption shows its whole text.
        const auto* label = qobject_cast<const QLabel*>(child);
        // Only text labels are measured; picture labels have no text to fit.
        if (label && label->pixmap().isNull()) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
        }
    }
    EXPECT_LE(w.fraWebTools->geometry().bottom(), w.picFrame->height());
    // The panels lie inside their areas, every control inside its panel.
    EXPECT_TRUE(w.picFrame->rect().contains(w.picSetWaterMark->geometry()));
    // In pixels: x 2160/15 = 144, width 13200/15 = 880, height 1905/15 = 127.
    EXPECT_EQ(w.picAddText->geometry(), QRect(2160 / 15, 0, 13200 / 15, 1905 / 15));
    for (QWidget* panel : {static_cast<QWidget*>(w.picSetWaterMark), static_cast<QWidget*>(w.picAddText)})
        for (const QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(panel->rect().contains(child->geometry())) << child->metaObject()->className();
}

TEST_F(EditorWindow, TheTextPanelsAsDesigned) {
    ImageEditorWindow w;
    EXPECT_EQ(w.picSetWaterMark->palette().color(QPalette::Window), QColor(188, 252, 101));
    EXPECT_EQ(w.picAddText->palette().color(QPalette::Window), QColor(188, 252, 101));
    EXPECT_EQ(w.Label19[0]->text(), QStringLiteral("水印一"));
    EXPECT_EQ(w.Label19[1]->text(), QStringLiteral("水印二"));
    EXPECT_EQ(w.cmdClearText[1]->toolTip(), QStringLiteral("清空文本框中的水印文字"));
    EXPECT_EQ(w.labWaterMarkHint->palette().color(QPalette::WindowText), QColor(255, 128, 0));
    EXPECT_TRUE(w.labWaterMarkHint->text().startsWith(QStringLiteral("说明：在上面的文本框中输入相关的水印文字后")));
    EXPECT_EQ(w.cmdCloseWaterMark->text(), QStringLiteral("&C.关闭"));
    EXPECT_EQ(w.cmdCloseAddText->text(), QStringLiteral("&C.关闭"));
    EXPECT_EQ(w.Label21->text(), QStringLiteral("请输入文字说明的内容："));
    // Indexes 0 and 1 are the two watermarks and 2 is the caption, each with the same set of style
    // controls.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(w.cobFontSize[i]->count(), 21);
        EXPECT_EQ(w.cobFontSize[i]->itemText(20), QStringLiteral("78"));
        EXPECT_EQ(w.cobFontType[i]->itemText(3), QStringLiteral("粗斜体"));
        EXPECT_TRUE(w.cheBackStyle[i]->isChecked());
        // The 3D border stays disabled until the plain border is checked, as the watermark test
        // shows.
        EXPECT_FALSE(w.che3DBorder[i]->isEnabled());
        EXPECT_TRUE(w.cheUnderline[i]->font().underline());
        EXPECT_TRUE(w.cheStrikethru[i]->font().strikeOut());
    }
    for (QSlider* s : {w.sliWidth, w.sliHeight}) {
        // Both size sliders reach 8996, with steps of 1 and 5.
        EXPECT_EQ(s->maximum(), 8996);
        EXPECT_EQ(s->singleStep(), 1);
        EXPECT_EQ(s->pageStep(), 5);
    }
    EXPECT_EQ(w.txtWidth->text(), QStringLiteral("0"));
    EXPECT_EQ(w.imgText->property("key").toString(), QStringLiteral("AddText"));
}

// A member lays two styled watermarks and a caption, merges, adds more and saves.
TEST_F(EditorWindow, WatermarksAndACaptionAreMergedAndMoreAddedBeforeTheSave) {
    ImageEditorWindow w;
    openPicture(w, QSize(800, 600), QColor(0, 120, 0));
    w.show();
    ASSERT_TRUE(testsupport::WindowShown(&w));
    QTest::mouseClick(w.imgAddWaterMark, Qt::LeftButton);
    ASSERT_TRUE(w.picSetWaterMark->isVisible());
    EXPECT_EQ(w.cobFont[0]->currentText(), QStringLiteral("华文彩云"));
    EXPECT_EQ(w.cobFontSize[0]->currentText(), QStringLiteral("15.75"));
    // Key events update the canvas label as the text is typed.
    QTest::keyClicks(w.txtWaterMarkLine[0], QStringLiteral("WM1"));
    EXPECT_TRUE(w.editor.layers.canvas.labWaterMark[0].visible);
    EXPECT_EQ(w.editor.layers.canvas.labWaterMark[0].label.text, QStringLiteral("WM1"));
    w.txtWaterMarkLine[1]->setText(QStringLiteral("second"));
    // A choice from the list applies; typing into its field does not.
    w.cobFontType[1]->setEditText(QStringLiteral("斜体"));
    // Typing a type name leaves the font as it was, still bold.
    EXPECT_TRUE(w.editor.layers.canvas.labWaterMark[1].label.font.bold());
    // Emitting activated(1) acts like choosing the second entry, italic, which clears bold.
    w.cobFontType[1]->activated(1);
    EXPECT_FALSE(w.editor.layers.canvas.labWaterMark[1].label.font.bold());
    EXPECT_TRUE(w.editor.layers.canvas.labWaterMark[1].label.font.italic());
    // Checking the border enables its 3D option.
    QTest::mouseClick(w.cheBorder[0], Qt::LeftButton);
    EXPECT_TRUE(w.che3DBorder[0]->isEnabled());
    // The scripted colour answers the colour prompt; setting a back colour unchecks the back-style
    // box.
    prompts.answerColor(Qt::red);
    QTest::mouseClick(w.cmdSetBackColor[0], Qt::LeftButton);
    EXPECT_FALSE(w.cheBackStyle[0]->isChecked());

    // Dragged by the mouse: the label's centre comes under the pointer.
    CanvasLabel& first = w.editor.layers.canvas.labWaterMark[0];
    // Pressing 3 pixels inside the label's top-left corner grabs the label, not the picture.
    const QPoint press = (first.topLeft / 15).toPoint() + QPoint(3, 3);
    QTest::mousePress(w.picPic, Qt::LeftButton, {}, press);
    EXPECT_EQ(w.picPic->cursor().shape(), Qt::SizeAllCursor);
    // The target is 100×60 pixels from the cut region's top-left corner.
    const QPoint to = (w.editor.layers.canvas.shaCut.topLeft() / 15).toPoint() + QPoint(100, 60);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w.picPic->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w.picPic, &move);
    QTest::mouseRelease(w.picPic, Qt::LeftButton, {}, to);
    EXPECT_FALSE(w.editor.text.TextDragging[0]);
    // The label's centre ends within 1 twip of the pointer's x times 15.
    EXPECT_NEAR(first.topLeft.x() + first.size(15).width() / 2, to.x() * 15, 1);
    // Inside the label's single-line border, above its letters.
    const QPoint redAt = ((first.topLeft - w.editor.layers.canvas.shaCut.topLeft()) / 15).toPoint() + QPoint(2, 2);

    QTest::mouseClick(w.imgText, Qt::LeftButton);
    ASSERT_TRUE(w.picAddText->isVisible());
    // The caption defaults to 105×23 mm; at 1440 twips per 25.4 mm, 105 mm ≈ 5953 twips.
    EXPECT_EQ(w.txtWidth->text(), QStringLiteral("105"));
    EXPECT_EQ(w.txtHeight->text(), QStringLiteral("23"));
    EXPECT_EQ(w.sliWidth->value(), 5953);
    // The text box is as wide as the slider value plus 255 twips.
    EXPECT_EQ(w.txtWaterMark2->width(), twips::ToPixels(5953 + 255));
    EXPECT_TRUE(w.cheBorder[2]->isChecked());
    w.txtWaterMark2->setFocus();
    QTest::keyClicks(w.txtWaterMark2, QStringLiteral("ab"));
    // Return inserts a line break into the caption instead of pressing a default button, so the
    // window stays open.
    QTest::keyClick(w.txtWaterMark2, Qt::Key_Return);
    QTest::keyClicks(w.txtWaterMark2, QStringLiteral("cd"));
    EXPECT_EQ(w.editor.layers.canvas.labWaterMark[2].label.text, QStringLiteral("ab\ncd"));
    EXPECT_TRUE(w.isVisible());
    // The size box refuses, one message a character, and shows what is left.
    w.txtWidth->setText(QStringLiteral("159"));
    // Each refused keystroke gives one message; 158 mm is the limit here.
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("宽度不能大于158毫米。")});
    EXPECT_EQ(w.txtWidth->text(), QStringLiteral("15"));
    w.sliHeight->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(w.txtHeight->text(), QStringLiteral("23"));
    // A page step moves the slider to 1304 twips, which still reads as 23 mm.
    EXPECT_EQ(w.sliHeight->value(), 1304);

    // The merge clears the text fields, hides the caption panel and shows the watermark panel
    // again.
    QTest::mouseClick(w.imgHBPic, Qt::LeftButton);
    EXPECT_TRUE(w.picAddText->isHidden());
    EXPECT_TRUE(w.picSetWaterMark->isVisible());
    EXPECT_TRUE(w.txtWaterMarkLine[0]->text().isEmpty());
    EXPECT_TRUE(w.txtWaterMark2->toPlainText().isEmpty());
    EXPECT_EQ(w.imgText->property("key").toString(), QStringLiteral("AddText"));
    const QImage merged = w.editor.layers.canvas.imgPic.picture;
    // The merged picture has the cut's size: 9000×6750 twips / 15 = 600×450.
    ASSERT_EQ(merged.size(), QSize(600, 450));
    // redAt is measured from the cut's corner, so it indexes the merged picture directly; the red
    // back colour is now baked in.
    EXPECT_EQ(QColor(merged.pixel(redAt)), QColor(Qt::red));

    // More on top of the merged picture, then the save holds it all.
    w.txtWaterMarkLine[1]->setText(QStringLiteral("more"));
    prompts.answerText(root() + QStringLiteral("/done.jpg"));
    w.tooPicSave->trigger();
    const QImage saved(root() + QStringLiteral("/done.jpg"));
    ASSERT_EQ(saved.size(), QSize(600, 450));
    const QColor red = saved.pixelColor(redAt);
    // Loose bounds allow for JPEG loss around the red pixel.
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 60);
}

}  // namespace
