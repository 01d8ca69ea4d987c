// What the image editor's open of a camera's photo costs the member: 24 MP and 100 MP, baseline
// and progressive. For each, in a process of its own with the window shown (offscreen): the time
// from the open to the first paint of the picture, to the paint of its whole picture, the longest
// time the window took no input meanwhile (a key sent to the window every 5 ms, counted where it
// arrives: one held back by a guard, or waiting behind a read on the window's thread, arrives
// late or never), and the peak resident memory over the open. Also a photo opened over a 100 MP
// photo already read whole (the figures are the second open's, the first's picture counted in its
// peak), and a damaged one, whose read fails past its markers, opened over it: then "whole" is the
// first photo back whole.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "imageeditor/ui/imageeditorwindow.h"
#include "platform/browserenvironment.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/flashplayer.h"
#include "platform/ui/widgetplatform.h"
#include "photoprocess.h"
#include "state/loginstate.h"
#include "support/largepictures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace photoprocess;

struct PhotoCase {
    const char* name;
    testsupport::LargeJpeg made;
};

const std::vector<PhotoCase>& Photos() {
    static const std::vector<PhotoCase> photos{
        {"24 MP baseline 4:2:0 q92 (6000x4000)", {6000, 4000, false, false, false, 92}},
        {"24 MP progressive 4:2:0 q92 (6000x4000)", {6000, 4000, true, false, false, 92}},
        {"24 MP progressive 4:4:4 q92 (6000x4000)", {6000, 4000, true, true, false, 92}},
        {"100 MP baseline 4:2:0 q90 (12247x8165)", {12247, 8165, false, false, false, 90}},
        {"100 MP progressive 4:2:0 q90 (12247x8165)", {12247, 8165, true, false, false, 90}},
        {"100 MP progressive 4:4:4 q90 (12247x8165)", {12247, 8165, true, true, false, 90}},
    };
    return photos;
}

// A second photo opened over a first already read whole (indices into Photos(); kDamaged: the 100 MP
// progressive 4:4:4 photo with its last scan cut short).
constexpr int kDamaged = -1;
struct OverCase {
    const char* name;
    int first;
    int second;
};
const std::vector<OverCase>& Overs() {
    static const std::vector<OverCase> overs{
        {"100 MP progressive 4:4:4 over 100 MP baseline", 3, 5},
        {"100 MP progressive 4:4:4 over itself", 5, 5},
        {"24 MP baseline over 100 MP baseline", 3, 0},
        {"damaged 100 MP progressive 4:4:4 over 100 MP baseline", 3, kDamaged},
    };
    return overs;
}

QString& Folder() {
    static QString folder;
    return folder;
}
QString PhotoFile(int index) {
    return index == kDamaged ? Folder() + QStringLiteral("/damaged.jpg") : Folder() + QStringLiteral("/photo%1.jpg").arg(index);
}




// Takes the keys sent to the window and keeps the longest time between two that arrived.
class InputProbe : public QWidget {
public:
    explicit InputProbe(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 1, 1); }
    void startClock() {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
    }
    qint64 longest() const { return std::max(m_longest, m_clock.elapsed() - m_last); }

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QWidget::event(e);
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        return true;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Notes the first paint of the canvas that shows any picture, and the first that shows it whole.
class PaintWatch : public QObject {
public:
    PaintWatch(ImageEditorWindow& w, const QElapsedTimer& clock) : m_w(w), m_clock(clock) {}
    qint64 firstMs = -1;
    qint64 wholeMs = -1;
    qint64 heldMs = -1;  // the canvas first holds a picture, painted or not

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && watched == m_w.picPic) {
            const CanvasPicture& p = m_w.editor.layers.canvas.imgPic;
            // Painted next: a paint that decodes on its way (the window's own thread) counts when
            // it starts, as the member's eye would see it only after.
            if (firstMs < 0 && !p.pixelSize().isEmpty() && p.picture.cacheKey() != before &&
                (earlier.isEmpty() || p.reducedFrom != earlier))
                pending = true;
        }
        return false;
    }

public:
    bool pending = false;
    // The picture the canvas held before the open (a photo opened first): not the one measured. A
    // damaged photo opened over it ends with that photo given back, held as it was or read back.
    qint64 before = -1;
    // That photo's file, where it is another: its copy shown while the measured one is read is no
    // look at the measured one.
    QString earlier;
    void afterEvents() {
        const CanvasPicture& p = m_w.editor.layers.canvas.imgPic;
        const bool held = !p.picture.isNull() && p.picture.cacheKey() != before && (earlier.isEmpty() || p.reducedFrom != earlier);
        if (pending && firstMs < 0 && held) firstMs = m_clock.elapsed();
        if (heldMs < 0 && held) heldMs = m_clock.elapsed();
        // The one before given back as it was held ends a damaged photo's open too, its read done.
        const bool back = !p.picture.isNull() && !m_w.editor.layers.baseReading.running();
        if (wholeMs < 0 && firstMs >= 0 && p.reducedFrom.isEmpty() && (held || back)) wholeMs = m_clock.elapsed();
    }

private:
    ImageEditorWindow& m_w;
    const QElapsedTimer& m_clock;
};

// With first named, that photo is opened and read whole before the one measured.
int MeasureOpen(const QString& photo, const QString& root, const QString& first = QString()) {
    paths::SetDataRoot(root);
    PhotoPrompts answers(photo), firstAnswers(first);
    ImageEditorWindow w;
    w.show();
    auto* probe = new InputProbe(&w);
    if (!first.isEmpty()) {
        prompts::install(&firstAnswers);
        w.tooPicOpen->trigger();
        const CanvasPicture& base = w.editor.layers.canvas.imgPic;
        QElapsedTimer read;
        read.start();
        while ((w.editor.layers.baseReading.running() || base.picture.isNull()) && read.elapsed() < 180'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (w.editor.layers.baseReading.running() || base.picture.isNull()) return 1;
        Say("first_MB", double(ResidentKb()) / 1024);
        Settle(300);
        Shot(QStringLiteral("editor-first-whole"));
    }
    prompts::install(&answers);
    Settle(500);
    Say("before_MB", double(ResidentKb()) / 1024);
    QElapsedTimer clock;
    PaintWatch watch(w, clock);
    if (!w.editor.layers.canvas.imgPic.picture.isNull()) watch.before = w.editor.layers.canvas.imgPic.picture.cacheKey();
    if (first != photo) watch.earlier = first;
    w.picPic->installEventFilter(&watch);
    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, [probe] {
        QCoreApplication::postEvent(probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
    });
    // Each pass of the loop looks at what the paints showed.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&watch] { watch.afterEvents(); });
    ResetPeak();
    clock.start();
    probe->startClock();
    keys.start(5);
    look.start(1);
    // Looked at as the member sees it: a while into the read, then 关闭 clicked while it still runs.
    const bool shots = !qEnvironmentVariableIsEmpty("TAVOLIN_BENCH_SHOTS");
    qint64 closeAsked = -1, closed = -1;
    if (shots) {
        QTimer::singleShot(300, [] { Shot(QStringLiteral("editor-open-300ms")); });
        for (const int ms : {4000, 8000}) QTimer::singleShot(ms, [ms] { Shot(QStringLiteral("editor-open-%1ms").arg(ms)); });
        QTimer::singleShot(1500, [&] {
            Shot(QStringLiteral("editor-open-1500ms"));
            if (watch.wholeMs >= 0 || qEnvironmentVariableIsEmpty("TAVOLIN_BENCH_CLOSE")) return;
            closeAsked = clock.elapsed();
            const QPointF at(w.picBack->width() / 2.0, w.picBack->height() / 2.0);
            QCoreApplication::postEvent(w.picBack, new QMouseEvent(QEvent::MouseButtonPress, at, w.picBack->mapToGlobal(at),
                                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(w.picBack, new QMouseEvent(QEvent::MouseButtonRelease, at, w.picBack->mapToGlobal(at),
                                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        });
    }
    w.tooPicOpen->trigger();
    while (watch.wholeMs < 0 && clock.elapsed() < 180'000) {
        if (closeAsked >= 0 && closed < 0 && !w.isVisible()) {
            closed = clock.elapsed();
            Say("close_answered_ms", double(closed - closeAsked));
            while (clock.elapsed() < closed + 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            Shot(QStringLiteral("editor-after-close"));
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        watch.afterEvents();
    }
    const qint64 until = clock.elapsed();
    while (clock.elapsed() < until + 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    keys.stop();
    Say("first_paint_ms", double(watch.firstMs));
    Say("whole_ms", double(watch.wholeMs));
    Say("held_ms", double(watch.heldMs));
    Say("no_input_ms", double(probe->longest()));
    Say("peak_MB", double(PeakKb()) / 1024);
    Say("open_MB", double(ResidentKb()) / 1024);
    if (watch.wholeMs >= 0) Shot(QStringLiteral("editor-whole"));
    prompts::install(nullptr);
    return watch.wholeMs >= 0 || closed >= 0 ? 0 : 1;
}

void BM_EditorOpen(benchmark::State& state) {
    const int index = int(state.range(0));
    state.SetLabel(Photos()[size_t(index)].name);
    RunChild(state, {QStringLiteral("--open"), PhotoFile(index)});
}
BENCHMARK(BM_EditorOpen)->DenseRange(0, int(Photos().size()) - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EditorOpenOver(benchmark::State& state) {
    const OverCase& over = Overs()[size_t(state.range(0))];
    state.SetLabel(over.name);
    RunChild(state, {QStringLiteral("--open-over"), PhotoFile(over.first), PhotoFile(over.second)});
}
BENCHMARK(BM_EditorOpenOver)->DenseRange(0, int(Overs().size()) - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--open") == 0) {
        photoprocess::PrepareWindowsProcess();
        QApplication app(argc, argv);
        InstallWidgetPlatform();
        return MeasureOpen(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    }
    if (argc == 5 && std::strcmp(argv[1], "--open-over") == 0) {
        photoprocess::PrepareWindowsProcess();
        QApplication app(argc, argv);
        InstallWidgetPlatform();
        return MeasureOpen(QFile::decodeName(argv[3]), QFile::decodeName(argv[4]), QFile::decodeName(argv[2]));
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    Folder() = folder.path();
    for (size_t k = 0; k < Photos().size(); ++k)
        if (!testsupport::WriteLargeJpeg(PhotoFile(int(k)), Photos()[k].made)) {
            std::fprintf(stderr, "could not make %s\n", Photos()[k].name);
            return 1;
        }
    QFile whole(PhotoFile(5)), damaged(PhotoFile(kDamaged));
    if (!whole.open(QIODevice::ReadOnly) || !damaged.open(QIODevice::WriteOnly) ||
        damaged.write(testsupport::LastScanCut(whole.readAll())) < 0) {
        std::fprintf(stderr, "could not make the damaged photo\n");
        return 1;
    }
    damaged.close();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
