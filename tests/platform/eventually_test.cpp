// A wait that gives up says what it saw: the expression, how long it waited, how often it looked
// and the longest time between two looks (a held event loop shows there), and for _EQ the value of
// its last look.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/ui/webbrowser.h"
#include "support/eventually.h"
#include "support/waitsaid.h"

namespace {

std::string GiveUpMessage(const std::function<void()>& check) {
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        check();
    }
    return results.size() == 1 ? results.GetTestPartResult(0).message() : std::string("no single failure");
}

}  // namespace

TEST(Eventually, AWaitThatGivesUpSaysWhatItSaw) {
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    struct Case {
        const char* name;
        int holdMs;  // the event loop held once, at the wait's start
        std::function<void()> check;
        std::function<std::vector<std::string>()> says;
    };
    const Case cases[] = {
        {"a condition", 0, [&] { EXPECT_EVENTUALLY(ticks < 0, 200); },
         [] { return std::vector<std::string>{"ticks < 0", "still false after ", " ms: looked ", " ms apart"}; }},
        {"a value", 0, [&] { EXPECT_EVENTUALLY_EQ(ticks, -1, 200); },
         [&] { return std::vector<std::string>{"ticks", "never became -1", "last value: " + std::to_string(ticks) + "\n"}; }},
        {"a held event loop", 300, [&] { EXPECT_EVENTUALLY(ticks < 0, 200); }, [] { return std::vector<std::string>{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.holdMs) QTimer::singleShot(0, [ms = c.holdMs] { QThread::msleep(ms); });
        const std::string said = GiveUpMessage(c.check);
        for (const std::string& part : c.says()) EXPECT_NE(said.find(part), std::string::npos) << said << "\n  lacks: " << part;
        std::smatch gap;
        ASSERT_TRUE(std::regex_search(said, gap, std::regex("at most ([0-9]+) ms apart"))) << said;
        EXPECT_GE(std::stoi(gap[1]), c.holdMs) << said;
    }
}

// The waits on a window, a signal or a process say the state they gave up on. Each row's wait is
// one that cannot end well (a window never shown, a signal never sent), so its short limit is
// no race.
TEST(Eventually, AWindowSignalOrProcessWaitThatGivesUpSaysItsState) {
    QWidget hidden;
    hidden.setWindowTitle(QStringLiteral("未显示"));
    hidden.setGeometry(10, 20, 300, 200);
    QTimer idle;
    QObject named;
    QSignalSpy renamed(&named, &QObject::objectNameChanged);
    named.setObjectName(QStringLiteral("一次"));
    WebBrowser web;
    QProcess missing;
    missing.start(QStringLiteral("/nonexistent/tavolin-no-such-program"), {});
    struct Case {
        const char* name;
        std::function<testing::AssertionResult()> wait;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {"a window never shown", [&] { return testsupport::WindowShown(&hidden, 50); },
         {"not exposed after 50 ms", "QWidget '未显示' hidden", "state normal", "at 10,20 300x200"}},
        {"a window never active", [&] { return testsupport::WindowActive(&hidden, 50); },
         {"not active after 50 ms", "'未显示' hidden", "not active", "active instead: "}},
        {"a signal never sent", [&] { QSignalSpy fired(&idle, &QTimer::timeout); return testsupport::SignalCame(fired, &idle, 50); },
         {"timeout() did not come in 50 ms", "; QTimer"}},
        {"a signal sent before the wait only", [&] { return testsupport::SignalCame(renamed, &named, 50); },
         {"objectNameChanged(QString) did not come in 50 ms", "it came 1 time before the wait, with (\"一次\")", "; QObject 一次"}},
        {"a page never loaded", [&] { QSignalSpy done(&web, &WebBrowser::documentComplete); return testsupport::SignalCame(done, &web, 50); },
         {"documentComplete(bool) did not come", "WebBrowser: address ", "not loading", "no document in", "no load running", "hidden"}},
        {"a process that never started",
         [&] { return missing.waitForStarted(50) ? testing::AssertionSuccess() : testing::AssertionFailure() << testsupport::DeviceSeen(&missing); },
         {"QProcess tavolin-no-such-program not running", "error: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::AssertionResult result = c.wait();
        ASSERT_FALSE(result);
        const std::string said = result.message();
        for (const std::string& part : c.says) EXPECT_NE(said.find(part), std::string::npos) << said << "\n  lacks: " << part;
    }
}
