// What the sized upload's crop makes of a large photo of fine detail: the member picks it for a
// 350 × 210 widget, the crop opens, the member zooms the photo to its own size and confirms. Reported
// for each photo: the time from the pick to the crop showing, the grey spread of the cut written
// against the photo's own pixels under the frame, and the peak resident memory from the pick to the
// cut. Each case runs in a process of its own (this program again), so its memory is its own; the
// windows are offscreen unless QT_QPA_PLATFORM says otherwise (with TAVOLIN_BENCH_SHOTS naming a
// folder, the crop zoomed in is saved there as it shows).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "albums/ui/sizeduploadwindow.h"
#include "foundation/settings.h"
#include "imaging/dibsection.h"
#include "imaging/jpegwriter.h"
#include "imaging/ui/cropwindow.h"
#include "platform/browserenvironment.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "platform/ui/flashplayer.h"
#include "platform/ui/widgetplatform.h"
#include "photoprocess.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"
#include "support/largepictures.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace photoprocess;

// A grey photo of fine detail, every pixel its own grey (spread about 30), written row by row
// through the program's own JPEG writer at quality 95.
bool WriteFineDetailJpeg(const QString& path, int side) {
    cDIBSection photo;
    if (!photo.Create(side, side)) return false;
    QRandomGenerator grain(11);
    for (int y = 0; y < side; ++y) {
        uchar* p = photo.DIBSectionBitsPtr() + qsizetype(y) * photo.BytesPerScanLine();
        for (int x = 0; x < side; ++x, p += 3) p[0] = p[1] = p[2] = uchar(76 + grain.bounded(105));
    }
    return WriteJpegFile(photo, path, 95);
}

struct PhotoCase {
    const char* name;
    QSize size;
    std::function<bool(const QString& path)> make;
};

const std::vector<PhotoCase>& Photos() {
    static const std::vector<PhotoCase> photos{
        {"10000x10000 fine detail, baseline", QSize(10000, 10000), [](const QString& p) { return WriteFineDetailJpeg(p, 10000); }},
        {"1000x1000 fine detail, baseline", QSize(1000, 1000), [](const QString& p) { return WriteFineDetailJpeg(p, 1000); }},
        {"100 MP progressive 4:4:4 q90 (12247x8165)", QSize(12247, 8165),
         [](const QString& p) { return testsupport::WriteLargeJpeg(p, testsupport::LargeJpeg{12247, 8165, true, true, false, 90}); }},
    };
    return photos;
}

QString& Folder() {
    static QString folder;
    return folder;
}
QString PhotoFile(int index) { return Folder() + QStringLiteral("/photo%1.jpg").arg(index); }

// ---- the measuring process




double GreySpread(const QImage& image) {
    double sum = 0, squares = 0;
    const double n = double(image.width()) * image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int g = qGray(image.pixel(x, y));
            sum += g;
            squares += double(g) * g;
        }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

int MeasureCrop(const QString& photo, const QString& root, QSize natural) {
    paths::SetDataRoot(root);
    CurrentUserName = QStringLiteral("bench");
    UserFolder = paths::InRoot(QStringLiteral("UserData/bench"));
    QDir().mkpath(UserFolder + QStringLiteral("/temp"));
    QDir().mkpath(UserFolder + QStringLiteral("/data"));
    PhotoPrompts answers(photo);
    prompts::install(&answers);
    SiteWindowLabels::labWidth = QString::number(350 * twips::kPerPixel);
    SiteWindowLabels::labHeight = QString::number(210 * twips::kPerPixel);
    SizedUploadWindow window;
    window.show();
    Settle(300);
    ResetPeak();
    QElapsedTimer t;
    QRect underFrame;  // the frame over the photo at its own size, in the photo's pixels
    bool cropped = false;
    // The crop as the member works it: seen open, zoomed to the photo's own size, looked at, confirmed.
    QTimer member;
    QObject::connect(&member, &QTimer::timeout, [&] {
        auto* crop = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* dialog = dynamic_cast<CropWindow*>(crop);
        if (!dialog || cropped) return;
        cropped = true;
        member.stop();
        Say("open_ms", double(t.elapsed()));
        const CropGeometry& g = dialog->logic().geometry;
        dialog->cobStep->setEditText(QString::number(natural.width() / (g.picture.width / twips::kPerPixel), 'g', 17));
        dialog->imgZoomIn_Click();
        Settle(6000);  // what the view shows after the zoom, as far as it goes
        if (const QString shots = qEnvironmentVariable("TAVOLIN_BENCH_SHOTS"); !shots.isEmpty() && QGuiApplication::primaryScreen())
            QGuiApplication::primaryScreen()->grabWindow(0).save(shots + QStringLiteral("/crop-zoomed-%1.png").arg(natural.width()));
        const auto px = [](double twipsValue) { return int(std::lround(twipsValue / twips::kPerPixel)); };
        underFrame = QRect(px(g.frame.left - g.picture.left), px(g.frame.top - g.picture.top), px(g.frame.width), px(g.frame.height));
        QElapsedTimer cut;
        cut.start();
        dialog->cmdOK_Click();
        Say("cut_ms", double(cut.elapsed()));
    });
    member.start(20);
    t.start();
    window.cmdSearch[0]->click();
    Say("pick_to_cut_peak_MB", double(PeakKb()) / 1024);
    if (!cropped) {
        std::fprintf(stderr, "no crop opened\n");
        return 1;
    }
    const QImage cut(UserFolder + QStringLiteral("/Cut0.jpg"));
    QImageReader reader(photo);
    reader.setClipRect(underFrame);
    const QImage own = reader.read();
    if (cut.isNull() || own.isNull()) {
        std::fprintf(stderr, "no cut (%d) or no photo part (%d)\n", int(cut.isNull()), int(own.isNull()));
        return 1;
    }
    Say("cut_spread", GreySpread(cut));
    Say("own_spread", GreySpread(own));
    window.reject();
    prompts::install(nullptr);
    return 0;
}

// ---- the benchmarks: each runs one measuring process and reports what it said

void BM_SizedUploadCropAtOwnSize(benchmark::State& state) {
    const int index = int(state.range(0));
    const PhotoCase& photo = Photos()[size_t(index)];
    state.SetLabel(photo.name);
    RunChild(state, {QStringLiteral("--crop"), PhotoFile(index), QString::number(photo.size.width()),
                     QString::number(photo.size.height())});
}
BENCHMARK(BM_SizedUploadCropAtOwnSize)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--crop") == 0) {
        photoprocess::PrepareWindowsProcess();
        QApplication app(argc, argv);
        InstallWidgetPlatform();
        return MeasureCrop(QFile::decodeName(argv[2]), QFile::decodeName(argv[5]), QSize(std::atoi(argv[3]), std::atoi(argv[4])));
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    Folder() = folder.path();
    benchmark::Initialize(&argc, argv);
    // The photos first: the largest take a while to make.
    if (!MakeAll(Photos(), PhotoFile)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
