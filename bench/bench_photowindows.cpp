// What a large photo costs the windows that pick and turn it, beside the picture gate's own
// figures (bench_picturegate): for a 24 MP and a 100 MP progressive photo in full colour
// resolution, the replacement window's choice and one quarter turn (time, peak resident memory)
// and the cell editor's background pick and close (resident memory before the pick, after it and
// after the editor closed); and 100 MP PNG, BMP and GIF pictures read by this program's own
// reader, which sets nothing before it reads (only the gate may). Each case runs in a process of
// its own (this program again), so its memory is its own; the windows are offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "celleditor/ui/celleditorwindow.h"
#include "foundation/settings.h"
#include "hostedfiles/singlefileupload.h"
#include "hostedfiles/ui/singlefileuploadwindow.h"
#include "imaging/wholepicture.h"
#include "platform/browserenvironment.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/ui/flashplayer.h"
#include "platform/ui/widgetplatform.h"
#include "photoprocess.h"
#include "site/pagefile.h"
#include "state/celleditorstate.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "support/largepictures.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace photoprocess;

struct PhotoCase {
    const char* name;
    std::function<bool(const QString& path)> make;
};

const std::vector<PhotoCase>& Photos() {
    using testsupport::LargeJpeg;
    static const std::vector<PhotoCase> photos{
        {"24 MP progressive 4:4:4 q92 (6000x4000)",
         [](const QString& p) { return testsupport::WriteLargeJpeg(p, LargeJpeg{6000, 4000, true, true, false, 92}); }},
        {"100 MP progressive 4:4:4 q90 (12247x8165)",
         [](const QString& p) { return testsupport::WriteLargeJpeg(p, LargeJpeg{12247, 8165, true, true, false, 90}); }},
    };
    return photos;
}

const std::vector<PhotoCase>& Kinds() {
    static const std::vector<PhotoCase> kinds{
        {"100 MP PNG, interlaced 24-bit colour (12247x8165)", [](const QString& p) { return testsupport::WriteLargePng(p, 12247, 8165, true, true); }},
        {"100 MP BMP, 24-bit colour (12247x8165)", [](const QString& p) { return testsupport::WriteLargeBmp(p, 12247, 8165); }},
        {"100 MP GIF (12247x8165)", [](const QString& p) { return testsupport::WriteLargeGif(p, 12247, 8165); }},
    };
    return kinds;
}

QString& Folder() {
    static QString folder;
    return folder;
}
QString PhotoFile(int index) { return Folder() + QStringLiteral("/photo%1.jpg").arg(index); }
QString KindFile(int index) {
    static const char* const endings[] = {".png", ".bmp", ".gif"};
    return Folder() + QStringLiteral("/kind%1").arg(index) + QLatin1String(endings[index]);
}

// ---- the measuring processes



// The same a while into a step, if the windows paint by then.
void ShotDuring(const QString& name, int ms) { QTimer::singleShot(ms, [name] { Shot(name); }); }


int MeasureReplacement(const QString& photo, const QString& root) {
    MemberFolder(root);
    PhotoPrompts answers(photo);
    prompts::install(&answers);
    FillReplacementLabels(0, QStringLiteral("相册"), QStringLiteral("photo.jpg"), QStringLiteral("http://img1.sitehost.test/bench/photo.jpg"));
    SingleFileUploadWindow window;
    window.show();
    Settle(300);
    Say("before_MB", double(ResidentKb()) / 1024);
    ResetPeak();
    QElapsedTimer t;
    t.start();
    ShotDuring(QStringLiteral("replace-choosing"), 1500);
    window.cmdSearch->click();
    Say("choice_ms", double(t.elapsed()));
    Say("choice_peak_MB", double(PeakKb()) / 1024);
    Settle(300);
    if (!window.cmdRight->isEnabled()) {
        std::fprintf(stderr, "the turn buttons stayed disabled\n");
        return 1;
    }
    ResetPeak();
    t.restart();
    window.cmdRight->click();
    Say("turn_ms", double(t.elapsed()));
    Say("turn_peak_MB", double(PeakKb()) / 1024);
    Settle(300);
    Shot(QStringLiteral("replace-turned"));
    Say("open_MB", double(ResidentKb()) / 1024);
    prompts::install(nullptr);
    return 0;
}

int MeasureCellEditor(const QString& photo, const QString& root) {
    MemberFolder(root);
    PhotoPrompts answers(photo);
    prompts::install(&answers);
    SetUserSetting(UcsTeachPicture, QStringLiteral("3"));
    CellRecord = QStringList(14);
    CellRecord[0] = QStringLiteral("3");
    CellRecord[1] = QStringLiteral("150");
    CellRecord[2] = QStringLiteral("150");
    WritePageFile(QStringLiteral("setpic.html"), QStringLiteral("cell page"));
    // The size dialog that follows a picture larger than the cell, and any crop, closed by their
    // close boxes as soon as they show.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !dynamic_cast<CellEditorWindow*>(modal)) modal->close();
    });
    closer.start(50);
    {
        auto* editor = new CellEditorWindow;
        editor->show();
        Settle(2000);
        Say("before_MB", double(ResidentKb()) / 1024);
        ResetPeak();
        QElapsedTimer t;
        t.start();
        ShotDuring(QStringLiteral("celleditor-picking"), 1000);
        editor->cmdSearchBJ->click();
        Say("pick_ms", double(t.elapsed()));
        Settle(1000);
        Shot(QStringLiteral("celleditor-picked"));
        Say("during_MB", double(ResidentKb()) / 1024);
        Say("pick_peak_MB", double(PeakKb()) / 1024);
        editor->close();
        delete editor;
    }
    Settle(2000);
    Say("after_MB", double(ResidentKb()) / 1024);
    prompts::install(nullptr);
    return 0;
}

// The benchmark's own reader: nothing set before the gate reads.
int MeasureRead(const QString& path) {
    ResetPeak();
    QElapsedTimer t;
    t.start();
    const QImage read = ReadWholePicture(path, 600).value();
    Say("read_ms", double(t.elapsed()));
    Say("read", read.isNull() ? 0 : 1);
    Say("peak_MB", double(PeakKb()) / 1024);
    return 0;
}

// ---- the benchmarks: each runs one measuring process and reports what it said

void BM_ReplaceChoiceAndTurn(benchmark::State& state) {
    const int index = int(state.range(0));
    state.SetLabel(Photos()[size_t(index)].name);
    RunChild(state, {QStringLiteral("--replace"), PhotoFile(index)});
}
BENCHMARK(BM_ReplaceChoiceAndTurn)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CellEditorPickAndClose(benchmark::State& state) {
    const int index = int(state.range(0));
    state.SetLabel(Photos()[size_t(index)].name);
    RunChild(state, {QStringLiteral("--celleditor"), PhotoFile(index)});
}
BENCHMARK(BM_CellEditorPickAndClose)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OwnReader(benchmark::State& state) {
    const int index = int(state.range(0));
    state.SetLabel(Kinds()[size_t(index)].name);
    RunChild(state, {QStringLiteral("--read"), KindFile(index)});
}
BENCHMARK(BM_OwnReader)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--read") == 0) {
        QCoreApplication app(argc, argv);
        return MeasureRead(QFile::decodeName(argv[2]));
    }
    if (argc == 4 && (std::strcmp(argv[1], "--replace") == 0 || std::strcmp(argv[1], "--celleditor") == 0)) {
        photoprocess::PrepareWindowsProcess();
        // As the program starts.
        PrepareBrowserEnvironment();
        RegisterFlashPlayerScheme();
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication app(argc, argv);
        InstallWidgetPlatform();
        const QString photo = QFile::decodeName(argv[2]), root = QFile::decodeName(argv[3]);
        return std::strcmp(argv[1], "--replace") == 0 ? MeasureReplacement(photo, root) : MeasureCellEditor(photo, root);
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    Folder() = folder.path();
    if (!MakeAll(Photos(), PhotoFile)) return 1;
    if (!MakeAll(Kinds(), KindFile)) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
