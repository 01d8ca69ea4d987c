// What the image editor read of a large photo goes with it when it closes: the heap in use after
// the window closed, against what it was after an opening of a small picture (which pays for what
// the window's kind loads once: fonts, codecs, the web engine). A window that kept the photo, its
// border or a read aside would keep tens of megabytes; what the process's resident memory says on
// a closing is measured by bench_closememory. Also what is held while a photo is read over one
// already open: the one open is let go (two 100 MP photos at once would pass 1 GB); what the
// process's resident memory says on such an open is measured by bench_editoropen.
#include <gtest/gtest.h>

#include "imageeditor/ui/imageeditorwindow.h"
#include "support/eventually.h"
#include "support/fixtures.h"
#include "support/largepictures.h"

#include <QAction>
#include <QCoreApplication>

#include <malloc.h>

#include <array>
#include <atomic>
#include <future>
#include <memory>

namespace {

class ClosedEditor : public testsupport::DataRootTest {};

// Bytes the heap has handed out and not had back, large blocks mapped on their own included.
qint64 HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

}  // namespace

TEST_F(ClosedEditor, KeepsNothingOfALargePhotoOrItsBorderOnceClosed) {
    const auto write = [this](const QString& name, QSize size) {
        const QString photo = root() + QLatin1Char('/') + name;
        EXPECT_TRUE(testsupport::WriteLargeJpeg(photo + QStringLiteral(".jpg"), {size.width(), size.height(), false, false, false, 90}));
        EXPECT_TRUE(testsupport::WriteLargeGif(photo + QStringLiteral(".gif"), size.width(), size.height()));
        return photo;
    };
    const QSize large(6000, 4000);
    const QString small = write(QStringLiteral("small"), QSize(600, 400)), photo = write(QStringLiteral("large"), large);
    const auto round = [&](const QString& picture, QSize size) {
        auto w = std::make_unique<ImageEditorWindow>();
        w->show();
        prompts.answerText(picture + QStringLiteral(".jpg"));
        w->tooPicOpen->trigger();
        const CanvasPicture& base = w->editor.layers.canvas.imgPic;
        EXPECT_EVENTUALLY(!w->editor.layers.baseReading.running() && base.reducedFrom.isEmpty() && !base.picture.isNull());
        EXPECT_EQ(base.picture.size(), size);
        prompts.answerText(picture + QStringLiteral(".gif"));
        w->editor.tools.labBorder = QStringLiteral("1");  // the tool's "add" state
        w->editor.imgSetBorder_Click();
        EXPECT_FALSE(w->editor.layers.canvas.imgBorder.picture.isNull());
        w->close();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    // A small picture first pays for what the window's kind loads once; a window that kept the
    // last photo it showed, or some of each, keeps tens of megabytes of the large one.
    round(small, QSize(600, 400));
    const qint64 before = HeapInUse();
    round(photo, large);
    const qint64 grown = HeapInUse() - before;
    // A quarter of the photo's 4 bytes a pixel.
    EXPECT_LT(grown, large.width() * qint64(large.height())) << "the heap grew by " << grown / (1024 * 1024) << " MB";
}

TEST_F(ClosedEditor, APhotoReadOverAnotherHoldsNotTheOtherMeanwhile) {
    const QString first = root() + QStringLiteral("/first.jpg"), second = root() + QStringLiteral("/second.jpg");
    const QSize large(6000, 4000);
    ASSERT_TRUE(testsupport::WriteLargeJpeg(first, {large.width(), large.height(), false, false, false, 90}));
    ASSERT_TRUE(testsupport::WriteLargeJpeg(second, {large.width(), large.height(), false, false, false, 90}));
    ImageEditorWindow w;
    w.show();
    const CanvasPicture& base = w.editor.layers.canvas.imgPic;
    prompts.answerText(first);
    w.tooPicOpen->trigger();
    // A whole 24 MP read takes its time on a busy machine of two cores.
    constexpr int kReadMs = 120000;
    ASSERT_EVENTUALLY(!w.editor.layers.baseReading.running() && base.reducedFrom.isEmpty() && base.picture.size() == large, kReadMs);
    QCoreApplication::processEvents();
    const qint64 holding = HeapInUse();

    // The second photo's read waits, on its own thread, before its first look and again before its
    // whole read, while the heap is looked at: a progressive photo's first look already takes
    // coefficients for the whole picture, so the first photo must be let go before either (the
    // second is baseline here, quicker to read; what is held before decoding is the same).
    auto reached = std::make_shared<std::atomic<int>>(0);
    auto release = std::make_shared<std::array<std::promise<void>, 2>>();
    editorfiles::beforeDecoding = [reached, released = std::array<std::shared_future<void>, 2>{
                                                (*release)[0].get_future().share(), (*release)[1].get_future().share()},
                                   second](const QString& path, bool whole) {
        if (path != second) return;
        *reached = whole ? 2 : 1;
        released[whole ? 1 : 0].wait();
    };
    prompts.answerText(second);
    w.tooPicOpen->trigger();
    // The first photo shows as a small copy meanwhile.
    EXPECT_EVENTUALLY(*reached == 1 && base.reducedFrom == first && base.readingAside && !base.picture.isNull());
    const qint64 beforeFirstLook = HeapInUse();
    (*release)[0].set_value();
    EXPECT_EVENTUALLY(*reached == 2 && base.reducedFrom == second && !base.picture.isNull(), kReadMs);
    const qint64 beforeWhole = HeapInUse();
    (*release)[1].set_value();
    editorfiles::beforeDecoding = nullptr;
    // The first photo is 4 bytes a pixel; its copy and the second's first look are a megabyte or two.
    for (const qint64 meanwhile : {beforeFirstLook, beforeWhole})
        EXPECT_LT(meanwhile, holding - large.width() * qint64(large.height()) * 2)
            << "the heap went from " << holding / (1024 * 1024) << " to " << meanwhile / (1024 * 1024) << " MB";
    EXPECT_EVENTUALLY(!w.editor.layers.baseReading.running() && base.reducedFrom.isEmpty() && base.picture.size() == large, kReadMs);
    EXPECT_EQ(w.editor.files.labOpenPath, second);
}
