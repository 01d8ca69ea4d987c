// The main window's 37 site browsers (33 cells, 4 backgrounds) are the heaviest thing the program
// does. Measured on the service emulator's demo site, offscreen:
// - after_login: the demo member logs in through the login window; the time from the window's
//   load (the login's last step) until all 37 pages have loaded, with the browser engine and its
//   renderers starting cold;
// - reload: a new main window on the same pages, the engine warm (the demo site has one Flash
//   cell; reload_without_flash: the same with that cell's movie taken away; reload_without_player:
//   the demo site with the Flash player taken away from the browsers, its cell an empty box);
// - pages_in_sight: rounds of a new main window on the same pages, from its load to the pages of
//   its browsers in sight (in_sight_ms) and to all 37 (all_ms), alternating with the engine's floor:
//   plain web views of the program's browser profile at the browsers' places in a window of the
//   main window's size (hidden where the window hides a browser out of sight), loading the same
//   page files the same way, all 37 (floor_all_ms) and those in sight alone (floor_in_sight_ms);
//   in_sight_ratio and all_ratio are the medians of each round's window over its floor;
// - scrolled_at_once: rounds of a new main window scrolled to the site's foot as soon as it shows,
//   from the scroll to the pages then in sight (scrolled_in_sight_ms), alternating with plain views
//   of those pages alone (floor_ms); scrolled_ratio is the median of each round's window over it;
// - idle_with_animation: a main window whose lyrics cell (4) scrolls its lyrics (a line every half
//   second, the fastest the music editor offers), left alone for 10 s
//   once its pages are in: the CPU seconds per wall second of the program's process tree (the
//   program and its browser processes), and of the program's own process; the settled_ figures are
//   the same read from 20 to 30 s after the loads, once the engine's own after-load work is over;
// - flash_cells: the demo's movie in N cells (0, 1, 3 in view; 6 with five well out of view): the
//   tree's memory about 30 s after the loads and its settled idle. Run each variant in a process of
//   its own (--benchmark_filter=FlashCells/flash_cells:6/): the renderer that survives every window
//   (the waiting window's advertisement) keeps an earlier variant's players, 100-200 MiB;
// - site_view_complete: the whole-site page of the member's site (the page the template preview
//   and the published site show, its widgets in frames from the service), from the navigation to
//   the end of the load of the page and every frame in it;
// and, once the pages are in, the proportional memory (PSS) of the program's process tree (the
// program and its browser processes; the emulator runs as a process of its own and is left out).
// TAVOLIN_BENCH_NO_FLASH_PLAYER=1 runs everything without the Flash player (the cold after_login too).
// The renderer processes are bounded as the program bounds them (--renderer-process-limit=3)
// unless QTWEBENGINE_CHROMIUM_FLAGS names a limit of its own. With TAVOLIN_BENCH_DETAIL set, each
// memory reading also lists every process of the tree with its share, and each unload of the main
// window gives the program's anonymous memory once the window is gone.
#include "foundation/folders.h"
#include "platform/eventwait.h"
#include "login/ui/loginwindow.h"
#include "mainwindow/ui/sitewindow.h"
#include "platform/ansi.h"
#include "platform/browserenvironment.h"
#include "platform/paths.h"
#include "platform/programend.h"
#include "platform/prompts.h"
#include "platform/serviceconfig.h"
#include "platform/ui/flashplayer.h"
#include "platform/ui/webbrowser.h"
#include "platform/ui/widgetplatform.h"
#include "site/pagegenerators.h"
#include "site/pagefile.h"
#include "site/sitemodel.h"
#include "site/siteview.h"
#include "state/sitestate.h"
#include "procfield.h"
#include "servicesupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// ---- the process tree's memory and CPU time, from /proc
// The fields of /proc/<pid>/stat after the command name: [1] the parent, [11] and [12] the user
// and system time in clock ticks.
QList<QByteArray> StatFields(const QString& pid) {
    QFile f(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray stat = f.readAll();
    const int close = stat.lastIndexOf(')');  // the command name may hold blanks
    return stat.mid(close + 2).split(' ');
}

qint64 ParentOf(const QString& pid) {
    const QList<QByteArray> fields = StatFields(pid);
    return fields.size() > 1 ? fields[1].toLongLong() : -1;
}

double CpuSecondsOf(qint64 pid) {
    const QList<QByteArray> fields = StatFields(QString::number(pid));
    if (fields.size() < 13) return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

qint64 PssKb(qint64 pid) { return ProcFieldKb(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss"); }

struct TreeMemory {
    qint64 pssKb = 0;
    int processes = 0;
};

// This process and its descendants, without the subtree of `excluded`.
QList<qint64> TreeProcesses(qint64 excluded) {
    QMultiHash<qint64, qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok) children.insert(ParentOf(entry), pid);
    }
    QList<qint64> tree;
    QList<qint64> todo{qint64(::getpid())};
    while (!todo.isEmpty()) {
        const qint64 pid = todo.takeLast();
        if (pid == excluded) continue;
        tree << pid;
        todo += children.values(pid);
    }
    return tree;
}

// What kind of process of the tree a pid is: the engine's switch "--type=", or the program.
QByteArray ProcessKind(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return "?";
    for (const QByteArray& arg : f.readAll().split('\0')) {
        if (arg.startsWith("--type=")) return arg.mid(7);
        if (arg.startsWith("--utility-sub-type=")) return arg.mid(19);
    }
    return "program";
}

// With TAVOLIN_BENCH_DETAIL set, each process's share of the memory on stderr: the anonymous,
// file and shared-memory parts of its PSS.
void PrintTreeDetail(qint64 excluded, const char* when) {
    if (qEnvironmentVariableIsEmpty("TAVOLIN_BENCH_DETAIL")) return;
    std::fprintf(stderr, "-- %s\n", when);
    for (qint64 pid : TreeProcesses(excluded)) {
        QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) continue;
        QByteArray line = "";
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("Pss")) line += " " + l.simplified();
        // The zygote's forks keep its command line: the renderers are its children's children.
        QByteArray kind = ProcessKind(pid);
        if (kind == "zygote" && ProcessKind(ParentOf(QString::number(pid))) == "zygote") kind = "renderer";
        std::fprintf(stderr, "%7lld %-10s%s\n", pid, kind.constData(), line.constData());
    }
}

TreeMemory MeasureTree(qint64 excluded, const char* when = "") {
    PrintTreeDetail(excluded, when);
    TreeMemory out;
    for (qint64 pid : TreeProcesses(excluded)) {
        out.pssKb += PssKb(pid);
        ++out.processes;
    }
    return out;
}

// The CPU seconds each process of the tree has used so far.
QHash<qint64, double> TreeCpuSeconds(qint64 excluded) {
    QHash<qint64, double> seconds;
    for (qint64 pid : TreeProcesses(excluded)) seconds.insert(pid, CpuSecondsOf(pid));
    return seconds;
}

// What the tree used between two readings; a process new since the first counts from nothing.
double CpuSecondsBetween(const QHash<qint64, double>& before, const QHash<qint64, double>& after) {
    double spent = 0;
    for (auto it = after.begin(); it != after.end(); ++it) spent += it.value() - before.value(it.key(), 0.0);
    return spent;
}

// ---- closing the main window
// The engine's drawing surfaces of a view's page: widgets of the engine, left without a parent
// when their view goes and deleted by the engine soon after, from the event loop.
int LooseViewSurfaces() {
    int loose = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QQuickWidget")) ++loose;
    return loose;
}

// The anonymous part of this process's PSS, kB.
qint64 ProgramAnonKb() { return ProcFieldKb(QStringLiteral("/proc/self/smaps_rollup"), "Pss_Anon"); }

// Waits as the program's event loop would run meanwhile. The benchmark has no outer loop to carry
// out deferred deletions (deleteLater): the engine's drawing surfaces of an unloaded window's views,
// the login window the main window closes. WaitUntil carries them out between its polls; without
// that, the last window's 40 surfaces and their pictures (some 55 MiB) stayed in memory beside the
// next window's.
bool WaitInProgramLoop(const std::function<bool()>& done, int timeoutMs) { return WaitUntil(done, timeoutMs, 5); }

// Unloads the main window and waits until the window and its views' surfaces are gone.
void UnloadMainWindow() {
    QPointer<frm个人网站> window = frm个人网站::loaded();
    frm个人网站::unload();
    WaitInProgramLoop([&window] { return !window && LooseViewSurfaces() == 0; }, 30000);
    if (!qEnvironmentVariableIsEmpty("TAVOLIN_BENCH_DETAIL"))
        std::fprintf(stderr, "-- after the unload: program Pss_Anon: %lld kB, %d loose view surfaces\n",
                     ProgramAnonKb(), LooseViewSurfaces());
}

// A new main window, shown (its load) with its page turns stopped, once its 37 pages are in;
// nullptr when they did not load.
frm个人网站* LoadMainWindow() {
    auto* w = new frm个人网站;
    w->show();
    w->Timer1->stop();
    return WaitInProgramLoop([w] { return w->siteBrowsersLoaded() == 37; }, 120000) ? w : nullptr;
}

// ---- the service and the login, once for the whole run
struct Session {
    QTemporaryDir root;
    ServiceProcess service;
    QString member, password;
    double afterLoginMs = 0;     // the window's load to 37 pages, cold
    double loginToPagesMs = 0;   // the login button to 37 pages
    TreeMemory afterLogin;
    QString error;
};

Session* g_session = nullptr;
bool g_flashPlayer = false;  // the browsers have the Flash player

bool StartService(Session& s) {
    if (s.service.start(s.root.filePath(QStringLiteral("service")))) {
        s.member = s.service.member;
        s.password = s.service.password;
        return true;
    }
    s.error = s.service.error;
    return false;
}

bool LogIn(Session& s) {
    frmLogin* login = ShowLoginWindow();
    login->Timer1->stop();
    while (!login->picLogin->isEnabled()) login->Timer1_Timer();
    login->cobUser->setEditText(s.member);
    login->txtPassword->setText(s.password);
    QElapsedTimer clock;
    clock.start();
    login->cmdLogin_Click();
    const qint64 loaded = clock.nsecsElapsed();  // the login's last step is the window's load
    frm个人网站* w = frm个人网站::loaded();
    if (!w) {
        s.error = QStringLiteral("the login did not open the main window");
        return false;
    }
    w->Timer1->stop();  // no page turns meanwhile
    if (!WaitInProgramLoop([w] { return w->siteBrowsersLoaded() == 37; }, 120000)) {
        s.error = QStringLiteral("only %1 of 37 pages loaded").arg(w->siteBrowsersLoaded());
        return false;
    }
    const qint64 done = clock.nsecsElapsed();
    s.afterLoginMs = double(done - loaded) / 1e6;
    s.loginToPagesMs = double(done) / 1e6;
    WaitInProgramLoop([] { return false; }, 1000);  // let the renderers settle before memory is read
    s.afterLogin = MeasureTree(s.service.process.processId(), "after login");
    UnloadMainWindow();
    return true;
}

void Report(benchmark::State& state, const TreeMemory& m) {
    state.counters["pss_MiB"] = double(m.pssKb) / 1024.0;
    state.counters["processes"] = m.processes;
}

void BM_MainWindowAfterLogin(benchmark::State& state) {
    if (!g_session->error.isEmpty()) {
        state.SkipWithError(qPrintable(g_session->error));
        return;
    }
    for (auto _ : state) state.SetIterationTime(g_session->afterLoginMs / 1000.0);
    state.counters["login_to_pages_ms"] = g_session->loginToPagesMs;
    Report(state, g_session->afterLogin);
}
BENCHMARK(BM_MainWindowAfterLogin)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// flashPlays: the Flash cell's page loads the player, whose files and movie come after the page's
// load; memory is read once the movie was asked for (player_ms: the window's load to that).
void Reload(benchmark::State& state, bool flashPlays) {
    if (!g_session->error.isEmpty()) {
        state.SkipWithError(qPrintable(g_session->error));
        return;
    }
    TreeMemory memory;
    double playerMs = 0;
    for (auto _ : state) {
        const int movies = FlashPlayerRequestCounts().movies;
        QElapsedTimer clock;
        clock.start();
        frm个人网站* w = LoadMainWindow();
        if (!w) {
            state.SkipWithError("the pages did not load");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // The player asks for the movie once its WebAssembly is compiled and running.
        const auto playerLoaded = [movies] { return FlashPlayerRequestCounts().movies > movies; };
        if (flashPlays && !WaitInProgramLoop(playerLoaded, 120000)) {
            state.SkipWithError("the Flash cell did not load the player");
            break;
        }
        playerMs = double(clock.nsecsElapsed()) / 1e6;
        WaitInProgramLoop([] { return false; }, 1000);  // let the renderers settle before memory is read
        memory = MeasureTree(g_session->service.process.processId(), "after a reload");
        UnloadMainWindow();
    }
    Report(state, memory);
    if (flashPlays) state.counters["player_ms"] = playerMs;
}

void BM_MainWindowReload(benchmark::State& state) { Reload(state, g_flashPlayer); }
BENCHMARK(BM_MainWindowReload)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The same without the demo site's one Flash cell (8): its foreground taken away for the run, so
// the figures with the Flash player installed compare with and without a page that loads it.
void BM_MainWindowReloadWithoutFlash(benchmark::State& state) {
    const int row = GetCellBaseRow(8) + CellBlock::CellForeground;
    const QString movie = SiteSettings(LocalColumn, row);
    SiteSettings(LocalColumn, row).clear();
    CreateCellHtml(8, LocalColumn);
    Reload(state, false);
    SiteSettings(LocalColumn, row) = movie;
    CreateCellHtml(8, LocalColumn);
}
BENCHMARK(BM_MainWindowReloadWithoutFlash)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The demo site as it is, the browsers without the Flash player for the run.
void BM_MainWindowReloadWithoutPlayer(benchmark::State& state) {
    RemoveFlashPlayer(BrowserProfile());
    Reload(state, false);
    InstallFlashPlayer(BrowserProfile());
}
BENCHMARK(BM_MainWindowReloadWithoutPlayer)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// ---- the pages in sight, against the engine's own floor
// A browser of the window as the floor copies it: its page file, its view's place in the window,
// whether it was in sight at the load.
struct BrowserPlace {
    QUrl file;
    QRect rect;
    bool inSight = false;
};

// The window's 37 site browsers, back to front: the page background, the three areas, the cells.
QList<WebBrowser*> SiteBrowsers(const frm个人网站& w) {
    QList<WebBrowser*> browsers{w.webBack, w.webMidBack, w.webPhotoBack, w.webBlogBack};
    for (WebBrowser* b : w.webPage) browsers << b;
    return browsers;
}

// When each of n loads first finished, ms on the clock (-1 while it has not); the time they all
// took, or of those that `counted` names.
struct LoadTimes {
    QElapsedTimer clock;
    QList<double> doneMs;
    explicit LoadTimes(qsizetype n) : doneMs(n, -1) {}
    void finished(qsizetype i) {
        if (doneMs[i] < 0) doneMs[i] = double(clock.nsecsElapsed()) / 1e6;
    }
    bool allDone() const { return std::none_of(doneMs.begin(), doneMs.end(), [](double t) { return t < 0; }); }
    double lastMs(const std::function<bool(qsizetype)>& counted = {}) const {
        double last = 0;
        for (qsizetype i = 0; i < doneMs.size(); ++i)
            if (!counted || counted(i)) last = std::max(last, doneMs[i]);
        return last;
    }
};

struct WindowLoad {
    double inSightMs = 0, allMs = 0;
    QSize size;
    QList<BrowserPlace> places;
};

// A new main window from its load (shown, its page turns stopped) until its 37 pages are in; the
// browsers in sight are those the window counts as in sight once loaded. scrollAtOnce: the window
// is scrolled to the site's foot as soon as it shows, and the times (in sight: those in sight
// then) count from the scroll.
std::optional<WindowLoad> TimeMainWindow(bool scrollAtOnce = false) {
    auto* w = new frm个人网站;
    const QList<WebBrowser*> browsers = SiteBrowsers(*w);
    LoadTimes times(browsers.size());
    for (qsizetype i = 0; i < browsers.size(); ++i)
        QObject::connect(browsers[i], &WebBrowser::documentComplete, w, [&times, i](bool) { times.finished(i); });
    times.clock.start();
    w->show();
    w->Timer1->stop();
    if (scrollAtOnce) {
        times.clock.start();
        w->vscWeb->setValue(w->vscWeb->maximum());
    }
    WindowLoad load;
    for (WebBrowser* b : browsers)
        load.places.append({QUrl(), QRect(b->view()->mapTo(w, QPoint(0, 0)), b->view()->size()), b->inSight()});
    // A page stopped on its way (out of sight while pages in sight load) reports an end too: the
    // window's own count says when all are in.
    const bool loaded = WaitInProgramLoop([&times, w] { return times.allDone() && w->siteBrowsersLoaded() == 37; }, 120000);
    // The files, once every browser was sent to its own.
    for (qsizetype i = 0; i < browsers.size(); ++i) load.places[i].file = QUrl(browsers[i]->LocationURL());
    load.size = w->size();
    load.allMs = times.lastMs();
    load.inSightMs = times.lastMs([&load](qsizetype i) { return load.places[i].inSight; });
    UnloadMainWindow();
    if (!loaded) return std::nullopt;
    return load;
}

// Plain views of the program's browser profile, at the window's browsers' places in a window of its
// size, hidden where the window hid its browser, loading the same files the same way: from the
// loads' start until every page is in. inSightOnly: the views of the browsers in sight alone.
std::optional<double> TimePlainViews(const WindowLoad& window, bool inSightOnly) {
    auto* top = new QWidget;
    top->resize(window.size);
    QList<std::pair<QWebEnginePage*, QUrl>> pages;
    for (const BrowserPlace& place : window.places) {
        if (inSightOnly && !place.inSight) continue;
        auto* view = new QWebEngineView(top);
        auto* page = new QWebEnginePage(BrowserProfile(), view);
        view->setPage(page);
        view->setGeometry(place.rect);
        if (!place.inSight) {
            view->hide();
            page->setVisible(false);
        }
        pages.append({page, place.file});
    }
    top->show();
    LoadTimes times(pages.size());
    for (qsizetype i = 0; i < pages.size(); ++i)
        QObject::connect(pages[i].first, &QWebEnginePage::loadFinished, top, [&times, i](bool) { times.finished(i); });
    times.clock.start();
    for (const auto& [page, file] : pages) LoadPageFile(page, file);
    const bool loaded = WaitInProgramLoop([&times] { return times.allDone(); }, 120000);
    QPointer<QWidget> gone = top;
    top->deleteLater();
    WaitInProgramLoop([&gone] { return !gone && LooseViewSurfaces() == 0; }, 30000);
    if (!loaded) return std::nullopt;
    return times.lastMs();
}

double Median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The window's load to its pages in sight and to all 37, each against its floor: rounds of a new
// main window, plain views of all its browsers and plain views of those in sight alone, one after
// another (each round starting with the next of the three, so none always follows the same one).
// The ratios are the medians of each round's own.
void BM_MainWindowPagesInSight(benchmark::State& state) {
    if (!g_session->error.isEmpty()) {
        state.SkipWithError(qPrintable(g_session->error));
        return;
    }
    constexpr int kRounds = 9;
    QList<double> inSight, all, floorInSight, floorAll, inSightRatio, allRatio;
    int pagesInSight = 0;
    for (auto _ : state) {
        const std::optional<WindowLoad> first = TimeMainWindow();  // the places the floors copy
        if (!first) {
            state.SkipWithError("the pages did not load");
            return;
        }
        for (int round = 0; round < kRounds; ++round) {
            std::optional<WindowLoad> window;
            std::optional<double> plainAll, plainInSight;
            for (int k = 0; k < 3; ++k) {
                switch ((round + k) % 3) {
                case 0: window = TimeMainWindow(); break;
                case 1: plainAll = TimePlainViews(*first, false); break;
                default: plainInSight = TimePlainViews(*first, true); break;
                }
            }
            if (!window || !plainAll || !plainInSight) {
                state.SkipWithError("the pages did not load");
                return;
            }
            inSight << window->inSightMs;
            all << window->allMs;
            floorInSight << *plainInSight;
            floorAll << *plainAll;
            inSightRatio << window->inSightMs / *plainInSight;
            allRatio << window->allMs / *plainAll;
            pagesInSight = int(std::count_if(window->places.begin(), window->places.end(),
                                             [](const BrowserPlace& p) { return p.inSight; }));
        }
        state.SetIterationTime(Median(inSight) / 1000.0);
    }
    state.counters["in_sight_ms"] = Median(inSight);
    state.counters["all_ms"] = Median(all);
    state.counters["floor_in_sight_ms"] = Median(floorInSight);
    state.counters["floor_all_ms"] = Median(floorAll);
    state.counters["in_sight_ratio"] = Median(inSightRatio);
    state.counters["all_ratio"] = Median(allRatio);
    state.counters["pages_in_sight"] = pagesInSight;
}
BENCHMARK(BM_MainWindowPagesInSight)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the pages scrolled to at once
// A main window scrolled to the site's foot as soon as it shows, from the scroll to the
// pages then in sight (scrolled_in_sight_ms), against the floor of plain views of those pages alone
// (floor_ms, as the in-sight floor above), in turns; scrolled_ratio is the median of each round's own.
void BM_MainWindowScrolledAtOnce(benchmark::State& state) {
    if (!g_session->error.isEmpty()) {
        state.SkipWithError(qPrintable(g_session->error));
        return;
    }
    constexpr int kRounds = 9;
    QList<double> scrolled, floorMs, ratio;
    int pagesInSight = 0;
    for (auto _ : state) {
        const std::optional<WindowLoad> first = TimeMainWindow(true);  // the places the floor copies
        if (!first) {
            state.SkipWithError("the pages did not load");
            return;
        }
        for (int round = 0; round < kRounds; ++round) {
            std::optional<WindowLoad> window;
            std::optional<double> plain;
            for (int k = 0; k < 2; ++k) {
                if ((round + k) % 2 == 0)
                    window = TimeMainWindow(true);
                else
                    plain = TimePlainViews(*first, true);
            }
            if (!window || !plain) {
                state.SkipWithError("the pages did not load");
                return;
            }
            scrolled << window->inSightMs;
            floorMs << *plain;
            ratio << window->inSightMs / *plain;
            pagesInSight = int(std::count_if(window->places.begin(), window->places.end(),
                                             [](const BrowserPlace& p) { return p.inSight; }));
        }
        state.SetIterationTime(Median(scrolled) / 1000.0);
    }
    state.counters["scrolled_in_sight_ms"] = Median(scrolled);
    state.counters["floor_ms"] = Median(floorMs);
    state.counters["scrolled_ratio"] = Median(ratio);
    state.counters["pages_in_sight"] = pagesInSight;
}
BENCHMARK(BM_MainWindowScrolledAtOnce)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU seconds per wall second over `ms` of an event loop left alone: of the program's process tree
// and of the program alone.
struct IdleReading {
    double tree = 0, program = 0, wallSeconds = 0;
};

IdleReading ReadIdle(int ms) {
    const qint64 service = g_session->service.process.processId();
    const QHash<qint64, double> tree0 = TreeCpuSeconds(service);
    const double cpu0 = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop idle;
    QTimer::singleShot(ms, &idle, &QEventLoop::quit);
    idle.exec();
    IdleReading r;
    r.wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    r.program = (ProcessCpuSeconds() - cpu0) / r.wallSeconds;
    r.tree = CpuSecondsBetween(tree0, TreeCpuSeconds(service)) / r.wallSeconds;
    return r;
}

void BM_MainWindowIdleWithAnimation(benchmark::State& state) {
    if (!g_session->error.isEmpty()) {
        state.SkipWithError(qPrintable(g_session->error));
        return;
    }
    // Scrolling lyrics in the lyrics cell, as the music box writes them, at the shortest line
    // interval its editor offers (half a second; the default is three).
    const QString cell = MemberTempPath(QStringLiteral("4.html"));
    QFile page(cell);
    if (!page.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the lyrics cell");
        return;
    }
    const QString lyrics = MusicLyricsMarquee(QStringLiteral("first line<br>second line<br>third line<br>fourth line"),
                                              QStringLiteral("0"), QStringLiteral("#FFFF80"), QString(),
                                              QStringLiteral("0"), QStringLiteral("500"), QString(),
                                              MusicBoxLyricsHeight(false));
    page.write(AnsiCodec::encode("<html><body style=\"margin:0\">" + lyrics + "</body></html>"));
    page.close();
    IdleReading first, settled;
    for (auto _ : state) {
        frm个人网站* w = LoadMainWindow();
        if (!w) {
            state.SkipWithError("the pages did not load");
            break;
        }
        QElapsedTimer sinceLoad;
        sinceLoad.start();
        WaitInProgramLoop([] { return false; }, 1000);  // the loads' own work done
        // A mark for a profiler attached from outside.
        if (!qEnvironmentVariableIsEmpty("TAVOLIN_BENCH_DETAIL")) std::fprintf(stderr, "-- idle for 10 s\n");
        first = ReadIdle(10000);
        state.SetIterationTime(first.wallSeconds);
        // The engine goes on with work of its own for some seconds after the loads (collecting,
        // caching); the settled reading starts 20 s after them.
        WaitInProgramLoop([] { return false; }, int(std::max<qint64>(0, 20000 - sinceLoad.elapsed())));
        if (!qEnvironmentVariableIsEmpty("TAVOLIN_BENCH_DETAIL")) std::fprintf(stderr, "-- settled, idle for 10 s\n");
        settled = ReadIdle(10000);
        UnloadMainWindow();
    }
    state.counters["cpu_s_per_s"] = first.tree;
    state.counters["program_cpu_s_per_s"] = first.program;
    state.counters["settled_cpu_s_per_s"] = settled.tree;
    state.counters["settled_program_cpu_s_per_s"] = settled.program;
}
BENCHMARK(BM_MainWindowIdleWithAnimation)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- several Flash cells
// The demo's Flash cell (8) copied into more cells, some in the window's view, some well out of it
// (beyond the distance at which a box counts as near): the cells for Flash besides 8, picture cells
// whose page no other cell copies, the lyrics cell left alone.
struct MovieCellChoice {
    QList<int> near, far;
};

MovieCellChoice MovieCells() {
    frm个人网站* w = LoadMainWindow();
    static const QList<int> skipped{1, 4, 5, 6, 8, 9, 11, 12, 17, 18, 22, 23, 25, 26, 28, 29};
    MovieCellChoice choice;
    for (int cell = 0; cell < frm个人网站::kCells; ++cell)
        if (w && !skipped.contains(cell)) (w->webPage[cell]->inSight() ? choice.near : choice.far) << cell;
    UnloadMainWindow();
    return choice;
}

// Cells' foreground rows, put back and their pages written again when the run is over.
class CellForegrounds {
public:
    explicit CellForegrounds(const QList<int>& cells) : m_cells(cells) {
        for (int cell : cells)
            for (int r : kRows) m_saved << SiteSettings(LocalColumn, GetCellBaseRow(cell) + r);
    }
    ~CellForegrounds() {
        int i = 0;
        for (int cell : m_cells) {
            for (int r : kRows) SiteSettings(LocalColumn, GetCellBaseRow(cell) + r) = m_saved.value(i++);
            CreateCellHtml(cell, LocalColumn);
        }
    }
    // The cell's foreground as cell `from` has it (empty: none).
    static void copy(int from, int cell) {
        for (int r : kRows)
            SiteSettings(LocalColumn, GetCellBaseRow(cell) + r) =
                from < 0 ? QString() : SiteSettings(LocalColumn, GetCellBaseRow(from) + r);
        CreateCellHtml(cell, LocalColumn);
    }

private:
    static constexpr int kRows[] = {CellBlock::CellForeground, CellBlock::CellForeWidth, CellBlock::CellForeHeight,
                                    CellBlock::CellForeCode};
    QList<int> m_cells;
    QStringList m_saved;
};

// flash_cells: how many cells play the demo's movie; in_view: how many of them lie in the window's
// view (cell 8 first), the others well out of it. pss_MiB about 30 s after the loads; settled_
// figures as for the idle benchmark (20 to 30 s after the loads); player_movies: the pages that
// asked the player's scheme for their movie, which the player does once it runs (one a page that
// loads the player; a cell never near the view asks for nothing); player_files: every file they
// asked for (the player's script, core and WebAssembly, and the movie: four a page, or two where
// its renderer still had the scripts from an earlier page).
void BM_MainWindowFlashCells(benchmark::State& state) {
    if (!g_session->error.isEmpty() || !g_flashPlayer) {
        state.SkipWithError(g_flashPlayer ? qPrintable(g_session->error) : "no Flash player");
        return;
    }
    const int total = int(state.range(0)), inView = int(state.range(1));
    const MovieCellChoice choice = MovieCells();
    if (choice.near.size() < inView - 1 || choice.far.size() < total - inView) {
        state.SkipWithError("not enough cells in and out of the view");
        return;
    }
    const QList<int> extra = choice.near.mid(0, std::max(0, inView - 1)) + choice.far.mid(0, total - inView);
    CellForegrounds saved(extra + QList<int>{8});
    if (total == 0) CellForegrounds::copy(-1, 8);
    for (int cell : extra) CellForegrounds::copy(8, cell);
    TreeMemory memory;
    IdleReading settled;
    FlashPlayerRequests asked;
    for (auto _ : state) {
        const FlashPlayerRequests before = FlashPlayerRequestCounts();
        frm个人网站* w = LoadMainWindow();
        if (!w) {
            state.SkipWithError("the pages did not load");
            break;
        }
        QElapsedTimer sinceLoad;
        sinceLoad.start();
        const auto playersLoaded = [&before, inView] { return FlashPlayerRequestCounts().movies - before.movies >= inView; };
        if (!WaitInProgramLoop(playersLoaded, 120000)) {
            state.SkipWithError("the cells in view did not load the player");
            break;
        }
        state.SetIterationTime(double(sinceLoad.nsecsElapsed()) / 1e9);  // the loads to the players' files
        WaitInProgramLoop([] { return false; }, int(std::max<qint64>(0, 20000 - sinceLoad.elapsed())));
        settled = ReadIdle(10000);
        memory = MeasureTree(g_session->service.process.processId(), "30 s after the loads");
        const FlashPlayerRequests after = FlashPlayerRequestCounts();
        asked = {after.files - before.files, after.webAssembly - before.webAssembly, after.movies - before.movies};
        UnloadMainWindow();
    }
    Report(state, memory);
    state.counters["settled_cpu_s_per_s"] = settled.tree;
    state.counters["settled_program_cpu_s_per_s"] = settled.program;
    state.counters["player_files"] = asked.files;
    state.counters["player_movies"] = asked.movies;
}
BENCHMARK(BM_MainWindowFlashCells)
    ->ArgNames({"flash_cells", "in_view"})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({3, 3})
    ->Args({6, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_SiteViewComplete(benchmark::State& state) {
    if (!g_session->error.isEmpty()) {
        state.SkipWithError(qPrintable(g_session->error));
        return;
    }
    // Only the whole-site page is written, as for a preview.
    PreviewOnly = -1;
    CreateSiteViewHtml(LocalColumn);
    PreviewOnly = 0;
    const QString page = SitePagePath(QStringLiteral("view.html"));
    // Opened from the main window, whose pages are in.
    frm个人网站* w = LoadMainWindow();
    if (!w) {
        state.SkipWithError("the main window's pages did not load");
        return;
    }
    for (auto _ : state) {
        WebBrowser browser;
        browser.resize(1024, 700);
        browser.show();
        bool complete = false;
        QObject::connect(&browser, &WebBrowser::documentComplete, [&complete](bool) { complete = true; });
        QElapsedTimer clock;
        clock.start();
        browser.Navigate(page);
        if (!WaitInProgramLoop([&complete] { return complete; }, 120000)) {
            state.SkipWithError("the site page did not load");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    UnloadMainWindow();
}
BENCHMARK(BM_SiteViewComplete)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir runtime;
    const QByteArray flags = PrepareOffscreenEnvironment(runtime);
    g_flashPlayer = !qEnvironmentVariableIsSet("TAVOLIN_BENCH_NO_FLASH_PLAYER");
    if (g_flashPlayer) RegisterFlashPlayerScheme();
    QApplication app(argc, argv);
    g_flashPlayer = g_flashPlayer && !FlashPlayerFolder().isEmpty();
    InstallWidgetPlatform();
    benchmark::Initialize(&argc, argv);

    auto session = std::make_unique<Session>();
    g_session = session.get();
    QDir().mkpath(session->root.filePath(QStringLiteral("home/data")));
    paths::SetDataRoot(session->root.filePath(QStringLiteral("home")));
    PrintedPrompts prompts;
    prompts::install(&prompts);
    programend::SetHandler([] {});
    if (StartService(*session)) LogIn(*session);
    std::fprintf(stderr, "browser flags: %s\n", flags.constData());

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    prompts::install(nullptr);
    // The login's windows go before the browser profile does.
    frmLogin::unload();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    session->service.process.terminate();
    session->service.process.waitForFinished(5000);
    return 0;
}
