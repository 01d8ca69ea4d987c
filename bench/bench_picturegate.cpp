// What the picture gate holds and takes to read a picture for a reduced use (the upload slot's
// preview, the 600 × 600 conversion): a 24 MP progressive photo in full colour resolution, a 50 MP
// progressive 4:2:0 one, a 100 MP baseline one, a 100 MP progressive one in full colour resolution
// (the most a whole picture's coefficients take), and the damaged 385-byte progressive JPEG whose
// frame promises 64,308 × 9,768 pixels. Each read runs in a process of its own (this program again,
// with --read), so its peak resident memory (ru_maxrss) is its own; the time is the process's
// whole run, start included, and the idle case is that start alone.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "imaging/wholepicture.h"
#include "support/largepictures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kReducedSide = 600;

struct GateCase {
    const char* name;
    std::function<bool(const QString& path)> make;
};

QString CaseFile(const QString& folder, int index) { return folder + QStringLiteral("/case%1").arg(index); }

const std::vector<GateCase>& Cases() {
    using testsupport::LargeJpeg;
    const auto jpeg = [](LargeJpeg made) { return [made](const QString& p) { return testsupport::WriteLargeJpeg(p, made); }; };
    static const std::vector<GateCase> cases{
        {"idle (process start only)", [](const QString& p) { QFile f(p); return f.open(QIODevice::WriteOnly); }},
        {"24 MP progressive 4:4:4 q92 (6000x4000)", jpeg({6000, 4000, true, true, false, 92})},
        {"50 MP progressive 4:2:0 q90 (8660x5774)", jpeg({8660, 5774, true, false, false, 90})},
        {"100 MP baseline 4:2:0 q90 (10000x10000)", jpeg({10000, 10000, false, false, false, 90})},
        {"100 MP progressive 4:4:4 q90 (10000x10000)", jpeg({10000, 10000, true, true, false, 90})},
        {"damaged progressive, 385 bytes (64308x9768)",
         [](const QString& p) {
             return QFile::copy(QStringLiteral(TAVOLIN_SOURCE_DIR "/tests/imaging/data/huge-progressive.jpg"), p);
         }},
        {"damaged PNG header, 69 bytes (2^31-1 a side)",
         [](const QString& p) {
             return QFile::copy(QStringLiteral(TAVOLIN_SOURCE_DIR "/tests/imaging/data/wholepicture-png-size-overflow.png"), p);
         }},
    };
    return cases;
}

QString& Folder() {
    static QString folder;
    return folder;
}

// Runs this program again to read path; the child's peak resident memory in KB, -1 on failure.
long ReadInChild(const QString& path, bool* read) {
    const QByteArray file = QFile::encodeName(path);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const char* args[] = {"bench_picturegate", "--read", file.constData(), nullptr};
        ::execv("/proc/self/exe", const_cast<char* const*>(args));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
    *read = WEXITSTATUS(status) == 0;
    return usage.ru_maxrss;
}

void BM_ReducedRead(benchmark::State& state) {
    const int index = int(state.range(0));
    const QString path = CaseFile(Folder(), index);
    state.SetLabel(Cases()[size_t(index)].name);
    long peak = 0;
    bool read = false;
    for (auto _ : state) {
        const long kb = ReadInChild(path, &read);
        if (kb < 0) {
            state.SkipWithError("the reading process failed");
            return;
        }
        peak = std::max(peak, kb);
    }
    state.counters["peak_MB"] = double(peak) / 1024;
    state.counters["read"] = read ? 1 : 0;
    state.counters["file_KB"] = double(QFile(path).size()) / 1024;
}
BENCHMARK(BM_ReducedRead)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) {
        QCoreApplication app(argc, argv);
        const QString path = QFile::decodeName(argv[2]);
        if (QFile(path).size() == 0) return 0;  // the idle case: the start alone
        return ReadWholePicture(path, kReducedSide).value().isNull() ? 1 : 0;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    Folder() = folder.path();
    for (size_t k = 0; k < Cases().size(); ++k)
        if (!Cases()[k].make(CaseFile(folder.path(), int(k)))) {
            std::fprintf(stderr, "could not make %s\n", Cases()[k].name);
            return 1;
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
