// A wait that gives up says what it saw: the expression, how long it waited, how often it looked
// and the longest time between two looks (a held event loop shows there), and for _EQ the value of
// its last look.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>

#include <functional>
#include <regex>
#include <string>

#include "support/eventually.h"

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
