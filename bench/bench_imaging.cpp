// A 4000 × 3000 photo-like picture: turned by a quarter turn and by 45 degrees, and written as a
// JPEG file of quality 95. The crop dialog's quarter turn (with "savepic.bmp") and its cut to a
// 600 × 400 frame at quality 95, with ImageMagick's convert doing the same from a BMP file in the
// same run as the peer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

#include "imaging/dibprocess.h"
#include "imaging/dibsection.h"
#include "imaging/jpegwriter.h"
#include "imaging/ui/cropwindow.h"
#include "state/loginstate.h"
#include "benchsupport.h"
#include "platform/paths.h"

namespace {

// 12,000,000 pixels. Every benchmark reports items processed as iterations times this count, so
// throughput is compared per source pixel, even for the 600 × 400 cut.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Every call draws from grain, so the picture depends on calling this in the same (y, x, channel)
// order. photo32 and BM_WriteJpegFile both do so with seed 7.
uchar photoByte(int x, int y, int channel, QRandomGenerator& grain) { return PhotoByte(x, y, channel, kWidth, kHeight, grain); }

// Built once through a static and shared after that. It uses 4 bytes per pixel and writes only the
// first 3; rows are filled top to bottom from the start of the bits.
std::shared_ptr<cDIBSection1> photo32() {
    static std::shared_ptr<cDIBSection1> made = [] {
        auto dib = std::make_shared<cDIBSection1>();
        dib->Create(kWidth, kHeight);
        QRandomGenerator grain(7);
        uchar* p = dib->DIBSectionBitsPtr();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x, p += 4)
                for (int c = 0; c < 3; ++c) p[c] = photoByte(x, y, c, grain);
        return dib;
    }();
    return made;
}

void BM_RotateDIB(benchmark::State& state) {
    const std::shared_ptr<cDIBSection1> source = photo32();
    for (auto _ : state) {
        std::shared_ptr<cDIBSection1> dib = source;
        // range(0) is the angle in degrees, 90 or 45 as registered below.
        cDIBProcess().RotateDIB(dib, float(state.range(0)), 0x00FFFFFF);
        benchmark::DoNotOptimize(dib->DIBSectionBitsPtr());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_RotateDIB)->Arg(90)->Arg(45)->Unit(benchmark::kMillisecond);

void BM_WriteJpegFile(benchmark::State& state) {
    // This one holds 3 bytes per pixel. Picture row y goes to scan line kHeight - 1 - y, with
    // BytesPerScanLine as the stride, so the rows are stored bottom-up. The values are drawn in
    // the same order as photo32's.
    cDIBSection dib;
    dib.Create(kWidth, kHeight);
    QRandomGenerator grain(7);
    for (int y = 0; y < kHeight; ++y) {
        uchar* row = dib.DIBSectionBitsPtr() + qsizetype(kHeight - 1 - y) * dib.BytesPerScanLine();
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = photoByte(x, y, c, grain);
    }
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/photo.jpg");
    // Only the write is timed. Each iteration writes the same path again.
    for (auto _ : state) benchmark::DoNotOptimize(WriteJpegFile(dib, path, 95));
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_WriteJpegFile)->Unit(benchmark::kMillisecond);

// The photo as a BMP file (the peer's input and the crop dialog's source), and a member folder.
struct CropSession {
    QTemporaryDir dir;
    // Initialised from dir, which is declared first and so already exists.
    QString photo = dir.filePath(QStringLiteral("photo.bmp"));
    CropSession() {
        // The BMP is the input for both convert and the crop dialog. The data root and user folder
        // are set after it, and the dialog writes Cut1.jpg into that user folder.
        photo32()->SaveBitmap(photo);
        paths::SetDataRoot(dir.path());
        CurrentUserName = QStringLiteral("bench");
        UserFolder = paths::InRoot(QStringLiteral("UserData/bench"));
        QDir().mkpath(UserFolder + QStringLiteral("/temp"));
    }
};
CropSession& cropSession() {
    static CropSession session;
    return session;
}

// The crop dialog over the photo for a frame of 600 × 400 pixels.
std::unique_ptr<CropWindow> cropDialog() {
    // A new dialog for each benchmark, over the shared BMP.
    return std::make_unique<CropWindow>(
        CropSource{cropSession().photo, QSize(), QImage(), 9000, 6000, UserFolder + QStringLiteral("/Cut1.jpg")});
}

void runConvert(benchmark::State& state, const QStringList& args) {
    for (auto _ : state) {
        // QProcess::execute blocks until convert ends. Any exit code other than 0, including
        // failing to start, skips the benchmark.
        if (QProcess::execute(QStringLiteral("/usr/bin/convert"), args) != 0) {
            state.SkipWithError("convert failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_CropQuarterTurn(benchmark::State& state) {
    auto dialog = cropDialog();
    for (auto _ : state) {
        dialog->cmdRight_Click();
        // Turning back left is not timed. It returns the dialog to the photo's own orientation, so
        // every timed right turn starts from the same state.
        state.PauseTiming();
        dialog->cmdLeft_Click();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_CropQuarterTurn)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ConvertQuarterTurn(benchmark::State& state) {
    // The BMP3: prefix makes convert write a version 3 BMP.
    runConvert(state, {cropSession().photo, QStringLiteral("-rotate"), QStringLiteral("90"),
                       QStringLiteral("BMP3:") + cropSession().dir.filePath(QStringLiteral("turned.bmp"))});
}
BENCHMARK(BM_ConvertQuarterTurn)->UseRealTime()->Unit(benchmark::kMillisecond);

// The picture fitted to twice the frame (1200 × 900) and the centred 600 × 400 under the frame.
void BM_CropCut(benchmark::State& state) {
    auto dialog = cropDialog();
    for (auto _ : state) benchmark::DoNotOptimize(dialog->logic().confirm());
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_CropCut)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ConvertCut(benchmark::State& state) {
    // The "!" makes convert resize to exactly 1200 × 900, ignoring the aspect ratio. The 600 × 400
    // cut at offset +300+250 is the centre: (1200 − 600) / 2 = 300 and (900 − 400) / 2 = 250.
    runConvert(state, {cropSession().photo, QStringLiteral("-resize"), QStringLiteral("1200x900!"),
                       QStringLiteral("-crop"), QStringLiteral("600x400+300+250"), QStringLiteral("-quality"),
                       QStringLiteral("95"), cropSession().dir.filePath(QStringLiteral("cut.jpg"))});
}
BENCHMARK(BM_ConvertCut)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen is only the default; a platform already given in the environment is kept. It is
    // set before the application is constructed, which is when Qt picks the platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
