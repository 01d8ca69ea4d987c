// The demo site's Flash cell in the main window: every load of the window, one after another in
// the same browser processes, brings the player and the movie to the cell in view.
#include "mainwindow/ui/sitewindow.h"
#include "platform/eventwait.h"
#include "platform/ui/flashplayer.h"
#include "platform/ui/webbrowser.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/rendererlimit.h"
#include "support/windowtour.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace {

[[maybe_unused]] const bool kFlashCellRendererLimit = testsupport::LimitRendererProcesses();

// The player compiles several megabytes of WebAssembly: minutes on a busy machine.
constexpr int kPlayerTimeoutMs = 240000;
constexpr int kFlashCell = 8;
constexpr int kDemoMovieFrames = 4;

class MainWindowFlashCell : public testsupport::MainWindowTest {
protected:
    void SetUp() override {
        testsupport::MainWindowTest::SetUp();
        if (FlashPlayerFolder().isEmpty())
            GTEST_SKIP() << "the Flash player (npm @ruffle-rs/ruffle 0.6.0) is not in the build's shared data "
                            "(share/tavolin/ruffle): scripts/deps.sh fetches it where the npm registry is reachable";
    }
};

// The cell page's player as its own script world sees it: the frames of the movie it has read
// (0 while it has none), whether the loader started, and the page's visibility.
QString PlayerState(WebBrowser* web) {
    // Held apart from this call: an answer may come after the wait has given up on it.
    auto answer = std::make_shared<std::optional<QString>>();
    web->page()->runJavaScript(
        QStringLiteral("(function () { var p = document.querySelector('ruffle-embed, ruffle-object');"
                       "return JSON.stringify({frames: p && p.metadata ? p.metadata.numFrames : 0,"
                       "loader: !!window.__tavolinFlashPlayer, visibility: document.visibilityState}); })()"),
        QWebEngineScript::MainWorld, [answer](const QVariant& v) { *answer = v.toString(); });
    const bool answered = WaitUntil([&] { return answer->has_value(); }, 10000, testsupport::kEventuallyPollMs);
    return answered ? **answer : QStringLiteral("(no answer)");
}

bool PlaysTheMovie(WebBrowser* web) {
    return PlayerState(web).contains(QStringLiteral("\"frames\":%1,").arg(kDemoMovieFrames));
}

}  // namespace

// At each of many loads of the window the cell in view gets the player and its movie, whatever the
// window before it was doing when it went: its player playing, compiling its WebAssembly, or its
// pages still loading. The renderers outlive the windows, and a later page may take the player's
// scripts from a renderer's cache rather than ask for them.
TEST_F(MainWindowFlashCell, EveryLoadOfTheWindowPlaysTheMovieOfTheCellInView) {
    struct Moment {
        const char* name;
        std::function<bool(WebBrowser*, const FlashPlayerRequests& since)> reached;
    };
    const Moment playing{"playing", [](WebBrowser* cell, const FlashPlayerRequests&) { return PlaysTheMovie(cell); }};
    const Moment compiling{"compiling", [](WebBrowser*, const FlashPlayerRequests& since) {
                               return FlashPlayerRequestCounts().webAssembly > since.webAssembly;
                           }};
    const Moment loading{"loading", [](WebBrowser*, const FlashPlayerRequests&) { return true; }};
    // Each load cut short is followed by one that plays.
    const Moment* moments[] = {&compiling, &playing, &loading, &playing};
    ASSERT_TRUE(testsupport::LogInDemoMember());
    FlashPlayerRequests since;
    for (int load = 0; load < 20; ++load) {
        const Moment& unloadAt = *moments[load % 4];
        SCOPED_TRACE(testing::Message() << "load " << load << ", unloaded " << unloadAt.name);
        frm个人网站* w = frm个人网站::loaded();
        ASSERT_NE(w, nullptr);
        w->Timer1->stop();
        WebBrowser* cell = w->webPage[kFlashCell];
        ASSERT_TRUE(cell->inSight());
        ASSERT_EVENTUALLY(unloadAt.reached(cell, since), kPlayerTimeoutMs)
            << "the cell's player: " << PlayerState(cell).toStdString();
        if (&unloadAt == &playing) {
            // Its WebAssembly and its movie were asked for once, by this page.
            EXPECT_EQ(FlashPlayerRequestCounts().webAssembly - since.webAssembly, 1);
            EXPECT_EQ(FlashPlayerRequestCounts().movies - since.movies, 1);
        }
        QPointer<frm个人网站> gone = w;
        frm个人网站::unload();
        ASSERT_EVENTUALLY(!gone, 30000);
        since = FlashPlayerRequestCounts();
        (new frm个人网站)->show();
    }
}
