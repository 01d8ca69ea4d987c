// Flash in the web views: the demo movie (our own SWF writer's) played by the browser-side Flash
// player in a cell page, drawn where the markup puts it, opaque or transparent as the markup says;
// the viewer page of a Flash file takes the player; a page without Flash never asks for it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "emulator/demomovie.h"
#include "hostedfiles/ui/hostedfiles_entry.h"
#include "hostedfiles/ui/pictureviewerwindow.h"
#include "hostedfiles/viewpage.h"
#include "platform/eventwait.h"
#include "platform/flashmovie.h"
#include "platform/paths.h"
#include "platform/serviceconfig.h"
#include "platform/ui/flashplayer.h"
#include "platform/ui/webbrowser.h"
#include "site/pagegenerators.h"
#include "site/pagefile.h"
#include "site/sitemodel.h"
#include "state/loginstate.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/modalwatcher.h"
#include "support/pageanswer.h"
#include "support/sitefixture.h"
#include "support/waitsaid.h"

using testsupport::putCell;
using testsupport::writeFile;
namespace B = CellBlock;

namespace {

// The player compiles several megabytes of WebAssembly: minutes on a busy machine.
constexpr int kPlayTimeoutMs = 240000;
constexpr int kPlayerLoadTimeoutMs = 60000;

// A script's answer, in the given world, waited for as long as the player may load: a renderer busy
// with the player's WebAssembly answers late. None when none came.
std::optional<QVariant> Answer(WebBrowser& web, const QString& script,
                               quint32 world = QWebEngineScript::ApplicationWorld) {
    return testsupport::PageAnswer(web, script, world, kPlayerLoadTimeoutMs);
}

// The area of the page's player element (the Flash markup once the player replaced it), in the
// view's pixels; empty while there is none.
QRect PlayerArea(WebBrowser& web) {
    const QVariant v = Answer(web, QStringLiteral(
        "(function(){var e=document.querySelector('ruffle-object,ruffle-embed');if(!e)return '';"
        "var r=e.getBoundingClientRect();return JSON.stringify([r.left,r.top,r.width,r.height]);})()")).value_or(QVariant());
    const QJsonArray a = QJsonDocument::fromJson(v.toString().toUtf8()).array();
    if (a.size() != 4) return QRect();
    return QRect(qRound(a[0].toDouble()), qRound(a[1].toDouble()), qRound(a[2].toDouble()), qRound(a[3].toDouble()));
}

bool Near(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) <= 12 && qAbs(qGreen(a) - qGreen(b)) <= 12 && qAbs(qBlue(a) - qBlue(b)) <= 12;
}

// What the view shows inside the area: the share of the movie's ground colour and whether one of
// its squares is seen.
struct Drawn {
    double ground = 0;
    bool square = false;
};

Drawn DrawnIn(WebBrowser& web, const QRect& area) {
    const QImage shot = web.view()->grab().toImage();
    const QRect r = area.intersected(shot.rect());
    Drawn d;
    if (r.isEmpty()) return d;
    int ground = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = shot.pixel(x, y);
            if (Near(c, emu::kDemoMovieGround)) ++ground;
            for (const QRgb s : emu::kDemoMovieSquares) d.square = d.square || Near(c, s);
        }
    d.ground = double(ground) / (r.width() * r.height());
    return d;
}

::testing::AssertionResult NavigateAndWaitForPlayer(WebBrowser& web, const QString& address) {
    QSignalSpy done(&web, &WebBrowser::documentComplete);
    web.Navigate(address);
    testsupport::Looks looks;
    if (!looks.waitFor([&] { return !done.isEmpty(); }, kPlayerLoadTimeoutMs))
        return ::testing::AssertionFailure() << address.toStdString() << " was not loaded " << looks.said()
                                             << (web.isLoading() ? "; still loading" : "; not loading");
    if (!done.first().at(0).toBool()) return ::testing::AssertionFailure() << address.toStdString() << " failed to load";
    return ::testing::AssertionSuccess();
}

QString ColourText(QRgb c) { return QColor(c).name(); }

// A picture of the view drawn after all the page has done so far. The view's picture is the last
// frame the engine drew, which may be older than what a script just read of the document: a mark
// in the view's corner is given a colour of its own, and the view is grabbed once it shows it.
::testing::AssertionResult GrabAfterNow(WebBrowser& web, QImage& shot) {
    static int turn = 0;
    const QRgb colour = qRgb(40 + (++turn * 37) % 180, 90, 170);
    const QVariant set = Answer(web, QStringLiteral(
        "(function(){var m=document.getElementById('frame-mark');if(!m){m=document.createElement('div');m.id='frame-mark';"
        "document.documentElement.appendChild(m);}"
        "m.style.cssText='position:fixed;right:0;bottom:0;width:6px;height:6px;z-index:2147483647;background:%1';"
        "return true;})()").arg(ColourText(colour))).value_or(QVariant());
    if (!set.toBool()) return ::testing::AssertionFailure() << "the page did not take the frame mark";
    QRgb seen = 0;
    testsupport::Looks looks;
    if (looks.waitFor([&] {
            shot = web.view()->grab().toImage();
            if (shot.width() < 3 || shot.height() < 3) return false;
            return Near(seen = shot.pixel(shot.width() - 3, shot.height() - 3), colour);
        }, kPlayerLoadTimeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the view never drew the page's last change " << looks.said()
                                         << ": its corner mark shows " << ColourText(seen).toStdString() << ", not "
                                         << ColourText(colour).toStdString() << " (picture " << shot.width() << "x"
                                         << shot.height() << ")";
}

class FlashPlayerTest : public testsupport::EmulatorTest {
protected:
    void SetUp() override {
        testsupport::EmulatorTest::SetUp();
        if (FlashPlayerFolder().isEmpty())
            GTEST_SKIP() << "the Flash player (npm @ruffle-rs/ruffle 0.6.0) is not in the build's shared data "
                            "(share/tavolin/ruffle): scripts/deps.sh fetches it where the npm registry is reachable";
        loginAs(QStringLiteral("zhang"));
        QDir().mkpath(UserFolder + QStringLiteral("/temp"));
        QDir().mkpath(paths::InRoot(QStringLiteral("data")));
        SiteSettings.create();
    }

    // The materials library's Flash movie: the demo movie.
    static QString movieAddress() {
        return QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Materials) +
               QStringLiteral("/pwtd/sc01/pic/qj8_flash.swf");
    }
};

}  // namespace

TEST(DemoMovie, IsAnSwfOfFourFramesAtTwoASecond) {
    const auto movie = ReadFlashMovie(emu::DemoFlashMovie());
    ASSERT_TRUE(movie.has_value());
    EXPECT_EQ(movie->kind, FlashMovie::Kind::Swf);
    EXPECT_EQ(movie->totalFrames, 4);
    EXPECT_DOUBLE_EQ(movie->rate, 2.0);
}

// Runs a script in the page's own world (the player's) and waits for its value.
QVariant MainWorldValue(WebBrowser& web, const QString& script) {
    return Answer(web, script, QWebEngineScript::MainWorld).value_or(QVariant());
}

// The player asks for animation frames at about the movie's rate (two a second) and keeps asking,
// while a script of the page gets every frame the engine makes.
void ExpectThePlayerDrawsAtTheMoviesRate(WebBrowser& web) {
    MainWorldValue(web, QStringLiteral(
        "(function(){var c=window.__frames={player:0,page:0,t0:performance.now()},ask=window.requestAnimationFrame;"
        "window.requestAnimationFrame=function(f){c.player++;return ask.call(window,f);};"
        "(function tick(){c.page++;ask.call(window,tick);})();return 1;})()"));
    QJsonObject frames;
    ASSERT_EVENTUALLY(
        (frames = QJsonDocument::fromJson(MainWorldValue(web, QStringLiteral(
                      "JSON.stringify({player:__frames.player,page:__frames.page,s:(performance.now()-__frames.t0)/1000})"))
                                              .toString().toUtf8()).object(),
         frames.value(QStringLiteral("page")).toInt() >= 60 && frames.value(QStringLiteral("player")).toInt() >= 3),
        kPlayTimeoutMs)
        << "frames: " << QJsonDocument(frames).toJson().constData();
    const double seconds = frames.value(QStringLiteral("s")).toDouble();
    EXPECT_LE(frames.value(QStringLiteral("player")).toInt(), 4 * seconds + 3)
        << "the player asked for frames faster than its movie changes: " << QJsonDocument(frames).toJson().constData();
}

// Counts, in the page's own world, the player's work: the timer and frame callbacks it asks for,
// the workers it starts and their messages, and every sound buffer started; and keeps the page's
// audio contexts, whose state is read from the engine itself (the player may be shown another).
void WatchPlayerWork(WebBrowser& web) {
    QWebEngineScript watch;
    watch.setName(QStringLiteral("watch-player-work"));
    watch.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watch.setWorldId(QWebEngineScript::MainWorld);
    watch.setSourceCode(QStringLiteral(R"JS((function () {
  var w = {timers: 0, workers: 0, starts: 0, contexts: []};
  var player = function () { return String(new Error().stack).indexOf('tavolin-flash://player/') >= 0; };
  ['setTimeout', 'setInterval', 'requestAnimationFrame'].forEach(function (name) {
    var real = window[name];
    window[name] = function (f) {
      var a = Array.prototype.slice.call(arguments);
      if (player() && typeof f === 'function') a[0] = function () { w.timers++; return f.apply(this, arguments); };
      return real.apply(window, a);
    };
  });
  var PageWorker = window.Worker;
  window.Worker = function (url, options) {
    var worker = new PageWorker(url, options);
    if (player()) {
      w.workers++;
      worker.addEventListener('message', function () { w.timers++; });
    }
    return worker;
  };
  var start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function () { w.starts++; return start.apply(this, arguments); };
  var PageAudioContext = window.AudioContext;
  window.AudioContext = function (o) { var c = new PageAudioContext(o); w.contexts.push(c); return c; };
  window.AudioContext.prototype = PageAudioContext.prototype;
  var state = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, 'state').get;
  window.__playerWork = function () {
    return JSON.stringify({timers: w.timers, workers: w.workers, starts: w.starts, contexts: w.contexts.length,
                           running: w.contexts.filter(function (c) { return state.call(c) === 'running'; }).length});
  };
})();)JS"));
    web.page()->scripts().insert(watch);
}

struct PlayerWork {
    int timers = -1, workers = 0, starts = 0, contexts = 0, running = 0;
};

PlayerWork ReadPlayerWork(WebBrowser& web) {
    const QJsonObject o =
        QJsonDocument::fromJson(MainWorldValue(web, QStringLiteral("window.__playerWork ? __playerWork() : ''")).toString().toUtf8())
            .object();
    if (o.isEmpty()) return {};
    return {o.value(QStringLiteral("timers")).toInt(), o.value(QStringLiteral("workers")).toInt(),
            o.value(QStringLiteral("starts")).toInt(), o.value(QStringLiteral("contexts")).toInt(),
            o.value(QStringLiteral("running")).toInt()};
}

// Waits for a timer of the page's own that fires `ms` from now (a hidden page's timers are slowed,
// not stopped): what the page's other timers would have done meanwhile is done.
void WaitForAPageTimer(WebBrowser& web, int ms) {
    MainWorldValue(web, QStringLiteral("window.__later=false;setTimeout(function(){window.__later=true;},%1);1").arg(ms));
    EXPECT_EVENTUALLY(MainWorldValue(web, QStringLiteral("window.__later")).toBool(), ms + kPlayerLoadTimeoutMs);
}

// Cell 8's page with the demo movie as its foreground, opaque ("111") or transparent ("011"):
// the player takes the markup's size and draws the movie's ground only when opaque.
void PlayCellPage(const char* code, bool transparent) {
    putCell(LocalColumn, 8, B::CellForeground, QStringLiteral("http://") +
                                                   serviceconfig::current().hostName(ServiceHost::Materials) +
                                                   QStringLiteral("/pwtd/sc01/pic/qj8_flash.swf"));
    putCell(LocalColumn, 8, B::CellForeWidth, QString::number(emu::kDemoMovieSize));
    putCell(LocalColumn, 8, B::CellForeHeight, QString::number(emu::kDemoMovieSize));
    putCell(LocalColumn, 8, B::CellForeCode, QString::fromLatin1(code));
    CreateCellHtml(8, LocalColumn);

    WebBrowser web;
    WatchPlayerWork(web);
    web.resize(GetCellWidth(8) + 40, GetCellHeight(8) + 40);
    web.show();
    ASSERT_TRUE(NavigateAndWaitForPlayer(web, SitePagePath(QStringLiteral("8.html"))));
    QRect area;
    ASSERT_EVENTUALLY(!(area = PlayerArea(web)).isEmpty(), kPlayTimeoutMs) << "the player did not take the Flash markup";
    EXPECT_EQ(area.size(), QSize(emu::kDemoMovieSize, emu::kDemoMovieSize));
    Drawn drawn;
    ASSERT_EVENTUALLY((drawn = DrawnIn(web, area)).square, kPlayTimeoutMs)
        << "the movie's squares were never drawn; its ground covered " << drawn.ground << " of its box";
    drawn = DrawnIn(web, area);
    if (transparent)
        EXPECT_EQ(drawn.ground, 0.0);  // the page shows through the movie's ground
    else
        EXPECT_GT(drawn.ground, 0.4);
    // The page's own scripts (the player's world) see no game controllers, not even empty places
    // for them, so the engine never starts polling them.
    EXPECT_EQ(MainWorldValue(web, QStringLiteral("navigator.getGamepads().length")), QVariant(0));
    ExpectThePlayerDrawsAtTheMoviesRate(web);
    // The movie has made no sound: no audio context was asked of the sound output (a page waits
    // for its answer, up to ten seconds when the output is slow, and draws nothing meanwhile) and
    // no sound buffer was ever started, while the player drew its frames.
    const PlayerWork silent = ReadPlayerWork(web);
    EXPECT_GT(silent.timers, 3);
    EXPECT_EQ(silent.contexts, 0);
    EXPECT_EQ(silent.running, 0);
    EXPECT_EQ(silent.starts, 0);
    // The movie's sound goes through the page's audio context, made for playback rather than the
    // lowest delay: it is still an audio context that takes sounds.
    EXPECT_EQ(MainWorldValue(web, QStringLiteral(
                  "(function(){var c=new AudioContext();var ok=c instanceof AudioContext&&"
                  "typeof c.createBufferSource()==='object';c.close();return ok;})()")).toBool(), true);
}

TEST_F(FlashPlayerTest, ACellPagePlaysTheMovie) { PlayCellPage("111", false); }

TEST_F(FlashPlayerTest, ATransparentMovieLetsThePageShowThrough) { PlayCellPage("011", true); }

TEST_F(FlashPlayerTest, TheViewerPageOfAFlashFilePlaysTheMovie) {
    bool found = false, played = false;
    QSize size;
    Drawn drawn;
    testsupport::ModalWatcher<PictureViewerWindow> watcher([&](PictureViewerWindow* viewer) {
        WebBrowser& web = *viewer->webViewPic;
        QRect area;
        found = WaitUntil([&] { return !(area = PlayerArea(web)).isEmpty(); }, kPlayTimeoutMs, testsupport::kEventuallyPollMs);
        size = area.size();
        played = found &&
                 WaitUntil([&] { return (drawn = DrawnIn(web, area)).square; }, kPlayTimeoutMs, testsupport::kEventuallyPollMs);
        if (played) drawn = DrawnIn(web, area);
        viewer->close();
    });
    ShowFileInViewer(nullptr, movieAddress());
    EXPECT_EQ(watcher.seen(), 1);
    ASSERT_TRUE(found) << "the player did not take the Flash markup";
    EXPECT_EQ(size, QSize(800, 500));  // the Flash form's fixed size
    EXPECT_TRUE(played) << "the movie's squares were never drawn; its ground covered " << drawn.ground << " of its box";
    EXPECT_GT(drawn.ground, 0.1);
}

// A movie on the member's disk, as a preview names it before the upload: a local page plays it, a
// web page cannot read it through the player's scheme.
TEST_F(FlashPlayerTest, OnlyALocalPageReadsALocalMovie) {
    const QString movie = QDir(UserFolder).filePath(QStringLiteral("temp/local.swf"));
    writeFile(movie, emu::DemoFlashMovie());
    const QString movieUrl = QUrl::fromLocalFile(movie).toString();
    const QString local = QDir(UserFolder).filePath(QStringLiteral("temp/local.html"));
    writeFile(local, QStringLiteral("<html><body style=\"margin:0\"><embed src=\"%1\" type=\"application/x-shockwave-flash\" "
                                    "width=\"120\" height=\"120\"></embed></body></html>")
                         .arg(movieUrl)
                         .toUtf8());
    const QString read = QStringLiteral(
        "window.__read='';var x=new XMLHttpRequest();x.open('GET','tavolin-flash://player/movie?u='+encodeURIComponent(%1));"
        "x.responseType='arraybuffer';x.onload=function(){window.__read='read '+x.response.byteLength};"
        "x.onerror=function(){window.__read='refused'};x.send();")
                             .arg(QLatin1Char('\'') + movieUrl + QLatin1Char('\''));
    const QString bytes = QStringLiteral("read %1").arg(emu::DemoFlashMovie().size());
    struct Case {
        bool web;
        QString expected;
    };
    for (const Case& c : {Case{false, bytes}, Case{true, QStringLiteral("refused")}}) {
        SCOPED_TRACE(c.web ? "web page" : "local page");
        WebBrowser web;
        web.resize(200, 200);
        web.show();
        if (c.web) {
            QSignalSpy done(web.page(), &QWebEnginePage::loadFinished);
            web.page()->setHtml(QStringLiteral("<html><body>web</body></html>"),
                                QUrl(QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Materials) +
                                     QStringLiteral("/page.html")));
            ASSERT_TRUE(testsupport::SignalCame(done, web.page(), kPlayerLoadTimeoutMs));
        } else {
            ASSERT_TRUE(NavigateAndWaitForPlayer(web, local));
        }
        ASSERT_TRUE(Answer(web, read).has_value()) << "the page did not run the reading";
        QString result;
        ASSERT_EVENTUALLY(!(result = web.runScriptSync(QStringLiteral("window.__read")).toString()).isEmpty(), kPlayerLoadTimeoutMs);
        EXPECT_EQ(result.toStdString(), c.expected.toStdString());
        if (!c.web) {
            QRect area;
            ASSERT_EVENTUALLY(!(area = PlayerArea(web)).isEmpty(), kPlayTimeoutMs) << "the player did not take the Flash markup";
            Drawn drawn;
            EXPECT_EVENTUALLY((drawn = DrawnIn(web, area)).square, kPlayTimeoutMs)
                << "the local movie was never drawn; its ground covered " << drawn.ground << " of its box";
        }
    }
}

TEST_F(FlashPlayerTest, APageWithoutFlashNeverAsksForThePlayer) {
    const QString page = QDir(UserFolder).filePath(QStringLiteral("temp/plain.html"));
    writeFile(page, "<html><body><img src=\"a.png\" width=\"10\" height=\"10\"><object data=\"x.pdf\"></object>"
                    "<embed src=\"clip.mp4\" type=\"video/mp4\"><p>no movie</p></body></html>");
    const int before = FlashPlayerRequestCounts().files;
    WebBrowser web;
    web.resize(300, 200);
    web.show();
    ASSERT_TRUE(NavigateAndWaitForPlayer(web, page));
    // The loader ran when the document was parsed, before the load ended.
    EXPECT_EQ(Answer(web, QStringLiteral("document.querySelectorAll('script').length")).value_or(QStringLiteral("no answer")),
              QVariant(0));
    EXPECT_EQ(FlashPlayerRequestCounts().files, before);
}

namespace {

// A movie of three empty frames at two a second whose second frame starts a tone (half a second of
// 16-bit samples): silent at first, then sounding, again at every loop.
QByteArray SoundingMovie() {
    QByteArray tags;
    const auto u16 = [](QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto u32 = [&u16](QByteArray& b, quint32 v) { u16(b, int(v & 0xFFFF)), u16(b, int(v >> 16)); };
    const auto tag = [&](int code, const QByteArray& body) {
        u16(tags, (code << 6) | 0x3F);
        u32(tags, quint32(body.size()));
        tags += body;
    };
    enum { End = 0, ShowFrame = 1, DefineSound = 14, StartSound = 15 };
    QByteArray sound;
    u16(sound, 1);
    sound.append(char(0x36));  // uncompressed little-endian, 11 kHz, 16 bits, mono
    const int samples = 11025 / 2;
    u32(sound, samples);
    for (int i = 0; i < samples; ++i) u16(sound, (i / 25) % 2 ? 8000 : -8000);
    tag(DefineSound, sound);
    tag(ShowFrame, {});
    QByteArray start;
    u16(start, 1);
    start.append('\0');  // no envelope, loops or in and out points
    tag(StartSound, start);
    tag(ShowFrame, {});
    tag(ShowFrame, {});
    tag(End, {});
    // The frame: 120 by 120 pixels in twips, 13 bits a field after the 5 that give the width.
    QByteArray header;
    quint64 bits = 13;
    for (const quint64 v : {0, 2400, 0, 2400}) bits = (bits << 13) | v;
    bits <<= 64 - 57;
    for (int i = 0; i < 8; ++i) header.append(char((bits >> (56 - 8 * i)) & 0xFF));
    u16(header, 2 << 8);  // two frames a second
    u16(header, 3);
    QByteArray file("FWS");
    file.append(char(8));
    u32(file, quint32(8 + header.size() + tags.size()));
    return file + header + tags;
}

}  // namespace

// Out of sight, a playing movie stops: no timer or frame of the player, no worker ticking it in the
// background, no sound buffer started and no audio context running; near the view again, it plays
// and sounds again.
TEST_F(FlashPlayerTest, AMovieOutOfSightRunsNoPlayerTimersOrSound) {
    const QString movie = QDir(UserFolder).filePath(QStringLiteral("temp/tone.swf"));
    writeFile(movie, SoundingMovie());
    const QString page = QDir(UserFolder).filePath(QStringLiteral("temp/tone.html"));
    writeFile(page, QStringLiteral("<html><body style=\"margin:0\"><embed src=\"tone.swf\" "
                                   "type=\"application/x-shockwave-flash\" width=\"120\" height=\"120\"></embed></body></html>")
                        .toUtf8());
    WebBrowser web;
    WatchPlayerWork(web);
    web.resize(200, 200);
    web.show();
    ASSERT_TRUE(NavigateAndWaitForPlayer(web, page));
    // Playing, the movie's tone wakes its audio.
    ASSERT_EVENTUALLY(ReadPlayerWork(web).running == 1 && ReadPlayerWork(web).starts > 0, kPlayTimeoutMs);

    web.setInSight(false);
    ASSERT_EVENTUALLY(MainWorldValue(web, QStringLiteral("document.visibilityState")).toString() == QLatin1String("hidden"));
    WaitForAPageTimer(web, 1500);  // what the player had under way when it was hidden
    const PlayerWork hidden = ReadPlayerWork(web);
    WaitForAPageTimer(web, 2500);
    const PlayerWork later = ReadPlayerWork(web);
    EXPECT_EQ(later.timers, hidden.timers) << "the player's timers ran out of sight";
    EXPECT_EQ(later.workers, 0) << "the player ticks in the background";
    EXPECT_EQ(later.starts, hidden.starts) << "sound buffers were started out of sight";
    EXPECT_EQ(later.running, 0) << "an audio context runs out of sight";

    web.setInSight(true);
    EXPECT_EVENTUALLY(ReadPlayerWork(web).timers > later.timers + 2, kPlayTimeoutMs);
    EXPECT_EVENTUALLY(ReadPlayerWork(web).running == 1 && ReadPlayerWork(web).starts > later.starts, kPlayTimeoutMs);
}

// A Flash page that has never been near the view (out of sight from before its load) asks for no
// file of the player; once near, it loads the player and plays.
TEST_F(FlashPlayerTest, ACellNeverNearTheViewAsksForNoPlayerFile) {
    putCell(LocalColumn, 8, B::CellForeground, movieAddress());
    putCell(LocalColumn, 8, B::CellForeWidth, QString::number(emu::kDemoMovieSize));
    putCell(LocalColumn, 8, B::CellForeHeight, QString::number(emu::kDemoMovieSize));
    putCell(LocalColumn, 8, B::CellForeCode, QStringLiteral("111"));
    CreateCellHtml(8, LocalColumn);
    const int before = FlashPlayerRequestCounts().files;
    WebBrowser web;
    web.resize(GetCellWidth(8) + 40, GetCellHeight(8) + 40);
    web.setInSight(false);
    web.show();
    ASSERT_TRUE(NavigateAndWaitForPlayer(web, SitePagePath(QStringLiteral("8.html"))));
    WaitForAPageTimer(web, 1000);
    EXPECT_EQ(FlashPlayerRequestCounts().files, before);
    EXPECT_TRUE(PlayerArea(web).isEmpty());

    web.setInSight(true);
    QRect area;
    ASSERT_EVENTUALLY(!(area = PlayerArea(web)).isEmpty(), kPlayTimeoutMs);
    EXPECT_GT(FlashPlayerRequestCounts().files, before);
    EXPECT_EVENTUALLY(DrawnIn(web, area).square, kPlayTimeoutMs);
}

// A movie that cannot be had leaves an empty box: the player gives up on it, and its own error
// panel (which would offer outside help over the page) never shows.
TEST_F(FlashPlayerTest, AMovieThatCannotBeHadLeavesAnEmptyBox) {
    const QString page = QDir(UserFolder).filePath(QStringLiteral("temp/missing.html"));
    writeFile(page, "<html><body style=\"margin:0;background:#fff\"><embed src=\"missing.swf\" "
                    "type=\"application/x-shockwave-flash\" width=\"200\" height=\"150\"></embed></body></html>");
    WebBrowser web;
    web.resize(300, 250);
    web.show();
    ASSERT_TRUE(NavigateAndWaitForPlayer(web, page));
    const QString panel = QStringLiteral(
        "(function(){var p=document.querySelector('ruffle-embed');var e=p&&p.shadowRoot&&p.shadowRoot.querySelector('#panic');"
        "return !e?'none':e.getClientRects().length?'shown':'kept out';})()");
    QString state;
    ASSERT_EVENTUALLY((state = Answer(web, panel).value_or(QStringLiteral("no answer")).toString()) == QStringLiteral("kept out") ||
                          state == QStringLiteral("shown"),
                      kPlayTimeoutMs)
        << "the player never gave up on the missing movie; its panel at the last look: " << state.toStdString();
    EXPECT_EQ(state, QStringLiteral("kept out"));
    const QRect area = PlayerArea(web);
    EXPECT_EQ(area.size(), QSize(200, 150));
    // The box shows the page beneath, and nothing else, once the view has drawn the page as it is.
    QImage shot;
    ASSERT_TRUE(GrabAfterNow(web, shot));
    int other = 0;
    QPoint first;
    const QRect inShot = area.intersected(shot.rect());
    for (int y = inShot.top(); y <= inShot.bottom(); ++y)
        for (int x = inShot.left(); x <= inShot.right(); ++x)
            if (!Near(shot.pixel(x, y), qRgb(255, 255, 255)) && !other++) first = QPoint(x, y);
    EXPECT_EQ(other, 0) << "the first at " << first.x() << "," << first.y() << ": " << ColourText(shot.pixel(first)).toStdString();
}
