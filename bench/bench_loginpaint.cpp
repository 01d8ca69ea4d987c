// What the member sees of a login: the program and the service emulator started as ./run starts
// them, on a 1366x768 virtual X screen with the openbox window manager (the display of the e2e
// tests), the demo member's login typed with xdotool; from the Return that logs in, the screen is
// read every few tens of milliseconds from the X server's frame buffer (a file in memory) until it
// has settled. Two times per run, from the Return:
// - shown_ms: the main window on the screen (the screen's left and right edges and its title row,
//   which only the maximised main window's own widgets and frame cover, as they end);
// - painted_ms: every part of the screen that ends with something drawn in it has it: the last
//   16 x 16 piece of the screen to turn from blank (one colour, as an empty cell is) or from what
//   the login screen showed there to a picture that is not blank. The cells in sight are the
//   last to paint, so this is when they are all painted.
// Series: first logins (a fresh data folder for the program and the emulator each time: the connect
// splash, the tutorial and the hints open, the engine's caches cold) and a returning member (one
// folder: a first login unmeasured, then the runs). Runs of the programs given with --program
// (repeatable; default: this build's tavolin) take turns, so a before and an after meet the same
// load. The summary gives each series' median and longest.
//   --fresh=N --returning=N   runs per series (10 and 5)
//   --watch=S                 seconds to watch after the Return before the screen may count as
//                             settled (15: a cell that paints 10 s late is seen)
//   --shots=DIR               keeps the screen every half second after the Return and at the end
//                             of each run as PNG files there, and what the program said
//   --quick                   one first login, watched 3 s (the test suite's check that it runs)
// Skips (exit 77) where Xvfb, openbox, xprop or xdotool is missing.
#include "support/screenbuffer.h"
#include "support/xdisplay.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

struct Options {
    QStringList programs;
    int fresh = 10;
    int returning = 5;
    int watchMs = 15000;
    QString shots;
    bool quick = false;
};
Options g_options;

constexpr int kTile = 16;
constexpr int kGrabEveryMs = 40;
constexpr int kLongestRunMs = 60000;

// One look at the screen: per 16 x 16 piece, a digest of its pixels and, for a piece of one
// colour, that colour (else kMixed).
struct Look {
    static constexpr quint32 kMixed = 0xFF000000;
    qint64 ms = 0;  // from the Return
    QList<quint32> digest;
    QList<quint32> colour;
};

// A look at the whole screen.
Look LookAt(const testsupport::ScreenBuffer& screen, qint64 ms) {
    Look l;
    l.ms = ms;
    const int columns = screen.width() / kTile, rows = screen.height() / kTile;
    l.digest.resize(columns * rows);
    l.colour.resize(columns * rows);
    for (int ty = 0; ty < rows; ++ty) {
        for (int tx = 0; tx < columns; ++tx) {
            quint32 h = 2166136261u;
            const quint32 first = screen.line(ty * kTile)[tx * kTile] & 0xFFFFFF;
            bool one = true;
            for (int y = ty * kTile; y < (ty + 1) * kTile; ++y) {
                const quint32* p = screen.line(y) + tx * kTile;
                for (int x = 0; x < kTile; ++x) {
                    const quint32 v = p[x] & 0xFFFFFF;
                    one = one && v == first;
                    h = (h ^ v) * 16777619u;
                }
            }
            l.digest[ty * columns + tx] = h;
            l.colour[ty * columns + tx] = one ? first : Look::kMixed;
        }
    }
    return l;
}

// The share of pieces that differ between two looks.
double Differing(const Look& a, const Look& b) {
    if (a.digest.size() != b.digest.size() || a.digest.isEmpty()) return 1;
    qsizetype n = 0;
    for (qsizetype i = 0; i < a.digest.size(); ++i) n += a.digest[i] != b.digest[i];
    return double(n) / double(a.digest.size());
}

void Stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

struct RunResult {
    bool ok = false;
    QString error;
    double shownMs = -1;
    double paintedMs = -1;
    QString lastPiece;  // where on the screen the last piece to paint lies
};

// One display for every run, as one member's screen.
struct Bench {
    testsupport::XDisplay display;
    QTemporaryDir work{QDir::tempPath() + QStringLiteral("/bench-loginpaint-XXXXXX")};
    QTemporaryDir frames{QStringLiteral("/dev/shm/bench-loginpaint-XXXXXX")};
    testsupport::ScreenBuffer screen;
    QProcessEnvironment env;
    QString error;
    int runNumber = 0;

    bool start() {
        if (!work.isValid()) return fail(QStringLiteral("no work folder"));
        const QString fbDir = frames.isValid() ? frames.path() : work.filePath(QStringLiteral("fb"));
        QDir().mkpath(fbDir);
        if (!display.start(QSize(1366, 768), fbDir)) return fail(display.error());
        if (!screen.open(fbDir + QStringLiteral("/Xvfb_screen0"))) return fail(QStringLiteral("cannot map the screen"));
        env = display.environment();
        const QString runtime = work.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        return true;
    }
    bool fail(const QString& e) {
        error = e;
        return false;
    }

    bool xdotool(const QStringList& args, QString* out = nullptr) const {
        return display.runTool(QStringLiteral("xdotool"), args, out);
    }
    QString visibleWindow(const QString& name) const {
        QString ids;
        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), name}, &ids);
        return ids.section(QLatin1Char('\n'), 0, 0);
    }

    // Looks until two looks kSteadyMs apart differ in under 2 % of the screen, for at most ms.
    std::optional<Look> steady(int ms) const {
        constexpr int kSteadyMs = 400;
        QElapsedTimer clock;
        clock.start();
        Look last = LookAt(screen, 0);
        while (clock.elapsed() < ms) {
            QThread::msleep(kSteadyMs);
            Look now = LookAt(screen, clock.elapsed());
            if (Differing(last, now) < 0.02) return now;
            last = std::move(now);
        }
        return std::nullopt;
    }

    RunResult run(const QString& program, const QString& home, const QString& serviceData, bool keep);
};

bool WaitFor(const std::function<bool()>& done, int ms, int sliceMs = 100) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QThread::msleep(sliceMs);
    }
    return true;
}

QString ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

RunResult Bench::run(const QString& program, const QString& home, const QString& serviceData, bool keep) {
    RunResult r;
    const int number = ++runNumber;
    const QString runDir = work.filePath(QStringLiteral("run-%1").arg(number));
    QDir().mkpath(runDir);
    QDir().mkpath(home + QStringLiteral("/data"));
    QDir().mkpath(serviceData);

    // The service, as ./run starts it: its port and demo member from its first lines.
    QProcess service;
    const QString serviceLog = runDir + QStringLiteral("/service.log");
    service.setStandardOutputFile(serviceLog);
    service.setStandardErrorFile(serviceLog, QIODevice::Append);
    const QString serviceProgram = QFileInfo(program).absolutePath() + QStringLiteral("/emulator/tavolin-service");
    service.start(serviceProgram, {QStringLiteral("--data"), serviceData, QStringLiteral("--port"), QStringLiteral("0")});
    QString banner;
    if (!service.waitForStarted(10000) || !WaitFor([&] {
            banner = ReadFile(serviceLog);
            return banner.contains(QStringLiteral("demo member: ")) && banner.section(QStringLiteral("demo member: "), 1).contains(QLatin1Char('\n'));
        }, 30000)) {
        r.error = QStringLiteral("the service did not start: ") + banner;
        return r;
    }
    const QString port = QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)")).match(banner).captured(1);
    const QRegularExpressionMatch demo = QRegularExpression(QStringLiteral("demo member: (\\S+) (\\S+)")).match(banner);
    {
        QFile ini(home + QStringLiteral("/data/service.ini"));
        if (port.isEmpty() || !demo.hasMatch() || !ini.open(QIODevice::WriteOnly)) {
            r.error = QStringLiteral("the service said: ") + banner;
            return r;
        }
        ini.write("[service]\nproxy=127.0.0.1:" + port.toLatin1() + "\n");
    }

    QProcess app;
    QProcessEnvironment appEnv = env;
    appEnv.insert(QStringLiteral("TAVOLIN_HOME"), home);
    app.setProcessEnvironment(appEnv);
    const QString appLog = runDir + QStringLiteral("/program.log");
    app.setStandardOutputFile(appLog);
    app.setStandardErrorFile(appLog, QIODevice::Append);
    app.start(program, {});
    struct Ending {
        QProcess& app;
        QProcess& service;
        ~Ending() {
            Stop(app);
            Stop(service);
        }
    } ending{app, service};
    if (!app.waitForStarted(10000)) {
        r.error = QStringLiteral("the program did not start");
        return r;
    }

    // The splash of a first start, then the login window and its animation, which ignores input.
    const QString loginTitle = QStringLiteral("请您登录"), mainTitle = QStringLiteral("个人网站自助创建软件");
    QString login;
    if (!WaitFor([&] { return !(login = visibleWindow(loginTitle)).isEmpty() || app.state() == QProcess::NotRunning; }, 120000) ||
        login.isEmpty()) {
        r.error = QStringLiteral("no login window: ") + ReadFile(appLog);
        return r;
    }
    QList<Look> looks;
    QList<QImage> film;  // the screen every half second after the Return, for --shots
    std::optional<Look> before;
    QElapsedTimer clock;
    bool loggedIn = false;
    for (int attempt = 0; attempt < 5 && !loggedIn; ++attempt) {
        before = steady(60000);
        if (!before) {
            r.error = QStringLiteral("the login screen did not settle");
            return r;
        }
        const bool typed =
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), login, QStringLiteral("240"), QStringLiteral("271"),
                     QStringLiteral("click"), QStringLiteral("1")}) &&
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}) &&
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), demo.captured(1)}) &&
            xdotool({QStringLiteral("key"), QStringLiteral("Return")}) && xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}) &&
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), demo.captured(2)});
        if (!typed) {
            r.error = QStringLiteral("xdotool failed");
            return r;
        }
        // The key is with the server once xdotool has ended; the time counts from then.
        if (!xdotool({QStringLiteral("key"), QStringLiteral("Return")})) {
            r.error = QStringLiteral("xdotool failed");
            return r;
        }
        clock.start();
        looks.clear();
        film.clear();
        qint64 next = 0;
        qint64 settledFor = -1;
        for (;;) {
            const qint64 now = clock.elapsed();
            if (now < next) {
                QThread::msleep(std::max<qint64>(1, next - now));
                continue;
            }
            next = now + kGrabEveryMs;
            looks.append(LookAt(screen, now));
            if (keep && !g_options.shots.isEmpty() && now >= 500 * (film.size() + 1)) film.append(screen.image());
            // A login that did not take (typed during the animation): the login window is still
            // there and no main window came; typed again.
            if (!loggedIn && looks.size() % 25 == 0) {
                loggedIn = !visibleWindow(mainTitle).isEmpty();
                if (!loggedIn && now > 8000 && !visibleWindow(loginTitle).isEmpty()) break;
            }
            // Settled: unchanged but for a running clock, a turning slide show, for 2 s on end.
            const qsizetype back = looks.size() - 1 - 400 / kGrabEveryMs;
            if (back >= 0 && Differing(looks[back], looks.last()) < 0.02) {
                if (settledFor < 0) settledFor = now;
            } else {
                settledFor = -1;
            }
            if ((loggedIn && now >= g_options.watchMs && settledFor >= 0 && now - settledFor >= 2000) || now > kLongestRunMs)
                break;
            if (app.state() == QProcess::NotRunning) break;
        }
        if (!loggedIn) loggedIn = !visibleWindow(mainTitle).isEmpty();
    }
    if (!loggedIn) {
        r.error = QStringLiteral("the login did not take: ") + ReadFile(appLog);
        return r;
    }

    const Look& last = looks.last();
    const int columns = screen.width() / kTile, rows = screen.height() / kTile;
    // The main window's own edges: the left and right columns and the title row, as they end.
    QList<int> edges;
    for (int ty = 0; ty < rows; ++ty) edges << ty * columns << ty * columns + columns - 1;
    for (int tx = 1; tx < columns - 1; ++tx) edges << tx;
    qsizetype shown = -1;
    for (qsizetype i = 0; i < looks.size() && shown < 0; ++i) {
        int same = 0;
        for (int t : std::as_const(edges)) same += looks[i].digest[t] == last.digest[t];
        if (same * 100 >= int(edges.size()) * 95) shown = i;
    }
    if (shown < 0) {
        r.error = QStringLiteral("the main window was not seen");
        return r;
    }
    r.shownMs = double(looks[shown].ms);
    // Blank is what a cell shows before its page is drawn: the white of an empty page or the
    // canvas's colour (the left margin's, bottom left), all over the piece. A piece of a picture
    // may be of one colour too (a sky), and counts as drawn.
    const quint32 canvas = last.colour[(rows - 1) * columns];
    auto blank = [canvas](const Look& l, int t) { return l.colour[t] == 0xFFFFFF || l.colour[t] == canvas; };
    // Each piece that ends drawn: the first look from the showing on where it is neither blank nor
    // what the login screen showed there.
    qsizetype latest = shown;
    int latestPiece = -1;
    for (int t = 0; t < columns * rows; ++t) {
        if (blank(last, t)) continue;
        qsizetype i = shown;
        while (i < looks.size() && (blank(looks[i], t) || looks[i].digest[t] == before->digest[t])) ++i;
        if (i >= looks.size()) i = looks.size() - 1;
        if (i > latest) {
            latest = i;
            latestPiece = t;
        }
    }
    r.paintedMs = double(looks[latest].ms);
    if (latestPiece >= 0)
        r.lastPiece = QStringLiteral("(%1, %2)").arg((latestPiece % columns) * kTile).arg((latestPiece / columns) * kTile);
    r.ok = true;
    if (keep && !g_options.shots.isEmpty()) {
        QDir().mkpath(g_options.shots);
        screen.image().save(g_options.shots + QStringLiteral("/run-%1-end.png").arg(number));
        for (qsizetype i = 0; i < film.size(); ++i)
            film[i].save(g_options.shots + QStringLiteral("/run-%1-at-%2ms.png").arg(number).arg((i + 1) * 500, 5, 10, QLatin1Char('0')));
        QFile::copy(appLog, g_options.shots + QStringLiteral("/run-%1-program.log").arg(number));
    }
    return r;
}

// ---- the series
struct Series {
    QString name;
    QString program;
    QList<RunResult> runs;
};
std::unique_ptr<Bench> g_bench;
QList<Series> g_series;

Series& SeriesOf(const QString& name, const QString& program) {
    for (Series& s : g_series)
        if (s.name == name && s.program == program) return s;
    g_series.append({name, program, {}});
    return g_series.last();
}

void Record(benchmark::State& state, Series& series, const RunResult& r, int number) {
    series.runs.append(r);
    if (!r.ok) {
        std::fprintf(stderr, "%s run %d (%s): %s\n", qPrintable(series.name), number, qPrintable(series.program),
                     qPrintable(r.error));
        return;
    }
    std::fprintf(stderr, "%s run %d (%s): shown %.0f ms, painted %.0f ms, last piece at %s\n", qPrintable(series.name),
                 number, qPrintable(QFileInfo(series.program).fileName()), r.shownMs, r.paintedMs, qPrintable(r.lastPiece));
    state.SetIterationTime(r.paintedMs / 1000.0);
}

// First logins: a fresh folder for the program and the emulator every run.
void BM_FirstLogin(benchmark::State& state) {
    if (!g_bench) {
        state.SkipWithError("no display");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        for (const QString& program : std::as_const(g_options.programs)) {
            const QString root = g_bench->work.filePath(QStringLiteral("fresh-%1").arg(g_bench->runNumber + 1));
            const RunResult r = g_bench->run(program, root + QStringLiteral("/home"), root + QStringLiteral("/service"), true);
            Record(state, SeriesOf(QStringLiteral("first login"), program), r, ++n);
            QDir(root).removeRecursively();
        }
    }
}

// A returning member: one folder per program, logged in once before the runs.
void BM_ReturningMember(benchmark::State& state) {
    if (!g_bench) {
        state.SkipWithError("no display");
        return;
    }
    QStringList roots;
    for (const QString& program : std::as_const(g_options.programs)) {
        const QString root = g_bench->work.filePath(QStringLiteral("returning-%1").arg(roots.size()));
        roots << root;
        const RunResult r = g_bench->run(program, root + QStringLiteral("/home"), root + QStringLiteral("/service"), false);
        if (!r.ok) std::fprintf(stderr, "the returning member's first login failed: %s\n", qPrintable(r.error));
    }
    int n = 0;
    for (auto _ : state) {
        ++n;
        for (qsizetype k = 0; k < g_options.programs.size(); ++k) {
            const QString& program = g_options.programs[k];
            const RunResult r = g_bench->run(program, roots[k] + QStringLiteral("/home"), roots[k] + QStringLiteral("/service"), true);
            Record(state, SeriesOf(QStringLiteral("returning member"), program), r, n);
        }
    }
}

double Median(QList<double> v) {
    if (v.isEmpty()) return -1;
    std::sort(v.begin(), v.end());
    const qsizetype m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void Summary() {
    std::printf("\nFrom the Return that logs in (ms): median and longest\n");
    std::printf("%-18s %-40s %5s %8s %8s %8s %8s %6s\n", "series", "program", "runs", "shown", "shown", "painted",
                "painted", "ratio");
    for (const Series& s : std::as_const(g_series)) {
        QList<double> shown, painted;
        for (const RunResult& r : s.runs)
            if (r.ok) {
                shown << r.shownMs;
                painted << r.paintedMs;
            }
        if (painted.isEmpty()) {
            std::printf("%-18s %-40s %5d   (no run measured)\n", qPrintable(s.name), qPrintable(s.program), int(s.runs.size()));
            continue;
        }
        const double pm = Median(painted), pl = *std::max_element(painted.begin(), painted.end());
        std::printf("%-18s %-40s %2d/%-2d %8.0f %8.0f %8.0f %8.0f %6.2f\n", qPrintable(s.name), qPrintable(s.program),
                    int(painted.size()), int(s.runs.size()), Median(shown), *std::max_element(shown.begin(), shown.end()), pm, pl,
                    pl / pm);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The bench's own options go before Google Benchmark sees the rest.
    QStringList programs;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        auto value = [&a] { return a.section(QLatin1Char('='), 1); };
        if (a.startsWith(QLatin1String("--program="))) programs << QFileInfo(value()).absoluteFilePath();
        else if (a.startsWith(QLatin1String("--fresh="))) g_options.fresh = std::max(0, value().toInt());
        else if (a.startsWith(QLatin1String("--returning="))) g_options.returning = std::max(0, value().toInt());
        else if (a.startsWith(QLatin1String("--watch="))) g_options.watchMs = std::max(0, int(value().toDouble() * 1000));
        else if (a.startsWith(QLatin1String("--shots="))) g_options.shots = QFileInfo(value()).absoluteFilePath();
        else if (a == QLatin1String("--quick")) g_options.quick = true;
        else argv[kept++] = argv[i];
    }
    argc = kept;
    QCoreApplication app(argc, argv);
    if (g_options.quick) {
        g_options.fresh = 1;
        g_options.returning = 0;
        g_options.watchMs = 3000;
    }
    if (programs.isEmpty()) programs << QCoreApplication::applicationDirPath() + QStringLiteral("/../tavolin");
    for (QString& p : programs) p = QFileInfo(p).canonicalFilePath().isEmpty() ? p : QFileInfo(p).canonicalFilePath();
    g_options.programs = programs;

    QStringList missing = testsupport::XDisplay::MissingTools();
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) missing << QStringLiteral("xdotool");
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "skipped: %s not installed\n", qPrintable(missing.join(QStringLiteral(", "))));
        return 77;
    }
    for (const QString& p : std::as_const(g_options.programs))
        if (!QFileInfo(p).isExecutable()) {
            std::fprintf(stderr, "no program at %s\n", qPrintable(p));
            return 1;
        }
    g_bench = std::make_unique<Bench>();
    if (!g_bench->start()) {
        std::fprintf(stderr, "no display: %s\n", qPrintable(g_bench->error));
        return 1;
    }
    if (g_options.fresh > 0)
        benchmark::RegisterBenchmark("FirstLogin", BM_FirstLogin)->UseManualTime()->Iterations(g_options.fresh)->Unit(benchmark::kMillisecond);
    if (g_options.returning > 0)
        benchmark::RegisterBenchmark("ReturningMember", BM_ReturningMember)
            ->UseManualTime()
            ->Iterations(g_options.returning)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Summary();
    g_bench.reset();
    // The quick run is a check that the measure works: every run measured.
    for (const Series& s : std::as_const(g_series))
        for (const RunResult& r : s.runs)
            if (!r.ok) return 1;
    return g_series.isEmpty() ? 1 : 0;
}
