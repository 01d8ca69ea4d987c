// A page of the file manager's thumbnails against the emulator on loopback: an album of 20
// pictures of 1600 x 1200 stored by UploadFile01; from ShowFilePage until every cell holds its
// picture, cold (cache emptied, 15 or 5 fetched) and warm (nothing fetched). The floor: the same
// 15 GETs on one QNetworkAccessManager alone.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "albums/loadalbumlist.h"
#include "emulator/emulator.h"
#include "foundation/downloads.h"
#include "foundation/md5.h"
#include "hostedfiles/filemanager.h"
#include "platform/paths.h"
#include "platform/serviceconfig.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"

namespace {

// The one album name ties three things together: the album made and filled in the fixture, the
// tree node clicked to open it, and the local cache folder that emptyCache clears; all three must
// use the same name.
const QString kAlbum = QStringLiteral("旅行");

// A progress bar with no widget behind it. It keeps only the value, and its maximum is fixed at
// 100, so the controller can report download progress without a window. ShowPage sets v back to 0
// before each page.
struct Progress : DownloadProgress {
    double v = 0;
    double value() const override { return v; }
    double maximum() const override { return 100; }
    void setValue(double x) override { v = x; }
    void setVisible(bool) override {}
    void refresh() override {}
};

// Holds an emulator listening on loopback, a demo member logged in by hand through the login
// fields, an album of 20 uploaded pictures, and a FileManagerController whose view callbacks all
// do nothing except fillCell, which counts pictures. It is built once, through fixture(), and
// every benchmark below shares it.
struct Fixture {
    QTemporaryDir root;
    std::unique_ptr<emu::Emulator> service;
    FileManagerController logic;
    Progress progress;
    int pictures = 0;

    Fixture() {
        // Set before anything else so that the emulator's data, UserFolder and its cache all sit
        // under the temporary root and are removed with it.
        paths::SetDataRoot(root.path());
        emu::Options options;
        options.dataDir = root.path() + QStringLiteral("/service");
        service = std::make_unique<emu::Emulator>(options);
        // If the emulator is not listening, port() has nothing to give the proxy setting below, so
        // the whole run stops here.
        if (!service->listen()) qFatal("the emulator cannot listen");
        ServiceConfig config = ServiceConfig::defaults();
        config.domain = service->hosts().domain;
        // The program's requests to the service's domain go through the emulator's own port, used
        // as an HTTP proxy.
        config.proxy = QStringLiteral("127.0.0.1:%1").arg(service->port());
        serviceconfig::set(config, true);

        const emu::DemoMember demo = emu::ServiceLogic::Demo();
        emu::Member& m = *service->store().find(demo.name);
        CurrentUserName = demo.name;
        UserFolder = paths::InRoot(QStringLiteral("UserData/") + demo.name);
        QDir().mkpath(UserFolder + QStringLiteral("/data"));
        QDir().mkpath(UserFolder + QStringLiteral("/UpLoadPicture"));
        // A login table of 1 row and 21 columns. Fields 5 and 6 take the member's digest and
        // prefix from the emulator's record.
        LoginInfo = Table(1, 21);
        SetLoginField(5, m.digest);
        SetLoginField(6, m.prefix);

        // Noise keeps each picture a realistic size.
        QImage picture(1600, 1200, QImage::Format_RGB32);
        // A fixed seed gives the same picture bytes in every run.
        QRandomGenerator random(11);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, random.generate() & 0x3F3F3F);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The JPEG is encoded once, then uploaded 20 times under the names p0 to p19.
        picture.save(&buffer, "JPG", 85);
        // The album as BuildAlbumDir makes it.
        const QString made = service->store().newStamp();
        // Created and stamp both take the same new stamp. The album goes into the member's list
        // before the uploads that name it.
        m.albums.append(emu::Album{kAlbum, made, made, {}});
        for (int i = 0; i < 20; ++i) {
            // The upload goes straight to the service logic, not over HTTP. The file bytes are
            // sent with one NUL byte added at the end.
            const QString reply = service->logic().UploadFile01(
                {demo.name, m.digest, m.prefix, kAlbum, QStringLiteral("1"), QStringLiteral("p%1").arg(i),
                 QStringLiteral(".jpg"), QString()},
                bytes + QByteArray(1, '\0'));
            // Any refused upload stops the run, because the expected counts in ShowPage (15 on
            // page 1, 5 on page 2) rest on exactly 20 stored files.
            if (!reply.startsWith(QLatin1String("OK_0001_"))) qFatal("upload refused: %s", qPrintable(reply));
        }
        // Field 7 is read only after the 20 uploads.
        SetLoginField(7, m.albumStamp);
        frm个人网站Labels::labViewType = QStringLiteral("0");
        LoadAlbumList();

        FileManagerView& v = logic.view;
        v.controls = [] {
            FileManagerControls c;
            c.currentListRow = 1;
            return c;
        };
        v.clearTree = [] {};
        v.addTreeNode = [](const AlbumTreeNode&) {};
        v.setAlbumName = [](const QString&) {};
        v.showNetToService = [](bool) {};
        v.fillFileList = [](const QList<QStringList>&) {};
        v.selectFirstListRow = [] {};
        v.hideInsertButtons = [] {};
        v.showHintBox = [](int, int, const QString&, int, int) {};
        v.hideHintBox = [](int) {};
        v.clearHintTick = [](int) {};
        v.setMsgSN = [](const QString&) {};
        v.navigateAd = [](const QString&) {};
        v.setInfoBackColour = [](unsigned) {};
        v.hideInfoBox = [] {};
        v.clearCell = [](int) {};
        // This is the only callback that measures anything: it counts each cell filled with a
        // non-null picture, and ShowPage compares that count with the number it expects.
        v.fillCell = [this](int, const QString&, const QImage& p) { pictures += !p.isNull(); };
        v.hideCell = [](int) {};
        v.setPageLine = [](int, int) {};
        v.setPagingLinks = [](const PagingLinks&) {};
        v.fillPageCombo = [](int, const QString&) {};
        v.scrollToTop = [] {};
        v.showLoadInfo = [](bool) {};
        // Returns the fixture's own Progress, so the pointer stays valid for as long as the
        // controller uses it.
        v.loadProgress = [this]() -> DownloadProgress* { return &progress; };
        v.setGridMemo = [](const QString&) {};
        v.setGridPicture = [](const QImage&) {};
        v.showGridButtons = [](bool, bool) {};
        v.setCellTicked = [](int, bool) {};
        v.setSelectAll = [](bool) {};
        v.removeListRow = [](int) {};
        logic.Form_Load(QDate::currentDate());
        // Opens the album, so that ShowFilePage and ListCell work on its 20 files.
        logic.tvwDir_NodeClick(QStringLiteral("ML0"), kAlbum);
    }

    // Deletes the member's local pictures for the album and makes the folder again, so the next
    // page has to fetch every thumbnail from the service.
    void emptyCache() {
        const QString folder = UserFolder + QStringLiteral("/UpLoadPicture/") + kAlbum;
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
};

// A function-local static: the fixture is built on the first call, once per process. Each
// benchmark calls it before its timed loop, so the setup and the 20 uploads are never timed.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// firstIndex is the 1-based index of the first file on the page. For a cold page the cache is
// emptied with timing paused. The picture count and progress are reset on each iteration, so the
// check below applies to that one page.
void ShowPage(benchmark::State& state, int firstIndex, bool cold, int expected) {
    Fixture& f = fixture();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            f.emptyCache();
            state.ResumeTiming();
        }
        f.pictures = 0;
        f.progress.v = 0;
        f.logic.ShowFilePage(firstIndex);
        if (f.pictures != expected) state.SkipWithError("a cell without its picture");
    }
}

void BM_Page1Cold(benchmark::State& state) { ShowPage(state, 1, true, 15); }
void BM_Page1Warm(benchmark::State& state) { ShowPage(state, 1, false, 15); }
// With 20 files and 15 per page, page 2 starts at 16 and fills 5 cells.
void BM_Page2Cold(benchmark::State& state) { ShowPage(state, 16, true, 5); }

// The same 15 thumbnail GETs, all at once on one manager, bodies read whole.
void BM_Floor15Gets(benchmark::State& state) {
    Fixture& f = fixture();
    QStringList addresses;
    // Thumbnail addresses come from rows 1 to 15 of the controller's file list, column
    // kFileListAddress, with ".jpg" added.
    for (int r = 1; r <= 15; ++r) addresses << f.logic.ListCell(r, kFileListAddress) + QStringLiteral(".jpg");
    QNetworkAccessManager manager;
    // As in the program's settings, the emulator's port acts as the HTTP proxy, so addresses on
    // the service's domain reach loopback.
    manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), f.service->port()));
    for (auto _ : state) {
        // All 15 GETs are issued before exec. Each finished handler reads its body and counts down
        // pending, and the last one to finish quits the loop.
        int pending = int(addresses.size());
        qint64 bytes = 0;
        QEventLoop loop;
        for (const QString& a : addresses) {
            QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(a)));
            QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
                bytes += reply->readAll().size();
                // deleteLater frees the reply later, when control is back in the event loop, not
                // inside its own finished signal.
                reply->deleteLater();
                if (--pending == 0) loop.quit();
            });
        }
        loop.exec();
        benchmark::DoNotOptimize(bytes);
    }
}

// The same GETs one after another, each body read whole before the next is asked for.
void BM_Floor15GetsInTurn(benchmark::State& state) {
    Fixture& f = fixture();
    QStringList addresses;
    for (int r = 1; r <= 15; ++r) addresses << f.logic.ListCell(r, kFileListAddress) + QStringLiteral(".jpg");
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), f.service->port()));
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const QString& a : addresses) {
            QEventLoop loop;
            // Each GET has its own event loop, so the next GET is only sent after this reply has
            // finished.
            QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(a)));
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
            bytes += reply->readAll().size();
            reply->deleteLater();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

BENCHMARK(BM_Page1Cold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page1Warm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page2Cold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor15Gets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor15GetsInTurn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // the image plug-ins
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
