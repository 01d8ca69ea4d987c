#pragma once
// Checks that wait for a condition while the event loop runs.
//
// QtTest's own checks (QTRY_*, QVERIFY, QCOMPARE…) only print "FAIL!" and return from the function
// when no QTest::qExec runs them, so in these GoogleTest programs a failing one passes its test.
// Wait with these instead:
//   EXPECT_EVENTUALLY(cond[, ms]);                 ASSERT_EVENTUALLY(cond[, ms]);
//   EXPECT_EVENTUALLY_EQ(actual, expected[, ms]);  ASSERT_EVENTUALLY_EQ(actual, expected[, ms]);
// The condition is polled and the check returns as soon as it holds, so the generous default
// limit, meant for a busy CI machine, costs nothing when all is well. A failure says what the
// wait saw: the expression and, for _EQ, its last value and the one expected; how long it waited,
// how often it looked and the longest time between two looks (a long one means the event loop was
// held, by a modal loop or a busy machine, or the condition itself is slow to read). A condition
// made of several values says them itself, read as they were at its last look:
//   ASSERT_EVENTUALLY((state = read()) == "done") << "last state: " << state;
// The polls are WaitUntil's (platform/eventwait.h), every 10 ms.
#include <gtest/gtest.h>

#include "platform/eventwait.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <string>

namespace testsupport {

inline constexpr int kEventuallyDefaultMs = 30000;

inline constexpr int kEventuallyPollMs = 10;

inline int eventuallyLimit(int ms = kEventuallyDefaultMs) { return ms; }

// A value as QtTest prints it (QString, QSize, QRect…), else as GoogleTest does.
template <typename T>
std::string eventuallyShown(const T& value) {
    if (char* text = QTest::toString(value)) {
        std::string shown(text);
        delete[] text;
        return shown;
    }
    return ::testing::PrintToString(value);
}

// A wait for a condition that keeps what it saw of its looks.
class Looks {
public:
    template <typename Cond>
    bool waitFor(Cond&& cond, int ms) {
        QElapsedTimer clock;
        clock.start();
        const bool held = WaitUntil([&] {
            const qint64 now = clock.elapsed();
            if (m_looks > 0) m_longestGapMs = std::max(m_longestGapMs, now - m_lastAt);
            ++m_looks;
            const bool done = bool(cond());
            m_lastAt = clock.elapsed();
            return done;
        }, ms, kEventuallyPollMs);
        m_waitedMs = clock.elapsed();
        return held;
    }
    // "after 30012 ms: looked 2001 times, at most 15 ms apart"
    std::string said() const {
        return "after " + std::to_string(m_waitedMs) + " ms: looked " + std::to_string(m_looks) +
               (m_looks == 1 ? " time" : " times") +
               (m_looks > 1 ? ", at most " + std::to_string(m_longestGapMs) + " ms apart" : std::string());
    }

private:
    int m_looks = 0;
    qint64 m_lastAt = 0;
    qint64 m_longestGapMs = 0;
    qint64 m_waitedMs = 0;
};

// Predicate formatters: the lambda's own text, which GoogleTest passes first, is not shown.
struct Eventually {
    const char* text;
    int ms;
    template <typename Cond>
    ::testing::AssertionResult operator()(const char*, Cond&& cond) const {
        Looks looks;
        if (looks.waitFor(cond, ms)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << text << "\n  still false " << looks.said();
    }
};

struct EventuallyEqual {
    const char* actualText;
    const char* expectedText;
    int ms;
    template <typename Actual, typename Expected>
    ::testing::AssertionResult operator()(const char*, const char*, Actual&& actual, Expected&& expected) const {
        // The values of the last look: read again, they may already be others.
        std::string lastActual, lastExpected;
        Looks looks;
        if (looks.waitFor([&] {
                const auto a = actual();
                const auto e = expected();
                if (a == e) return true;
                lastActual = eventuallyShown(a);
                lastExpected = eventuallyShown(e);
                return false;
            }, ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << actualText << "\n  never became " << expectedText << ", "
                                             << looks.said() << "\n  last value: " << lastActual
                                             << "\n    expected: " << lastExpected;
    }
};

}  // namespace testsupport

#define TAVOLIN_EVENTUALLY_(check, cond, ...)                                                        \
    check((::testsupport::Eventually{#cond, ::testsupport::eventuallyLimit(__VA_ARGS__)}), [&] { \
        return bool(cond);                                                                           \
    })
#define TAVOLIN_EVENTUALLY_EQ_(check, actual, expected, ...)                                                  \
    check((::testsupport::EventuallyEqual{#actual, #expected, ::testsupport::eventuallyLimit(__VA_ARGS__)}), \
          [&] { return (actual); }, [&] { return (expected); })

#define EXPECT_EVENTUALLY(cond, ...) TAVOLIN_EVENTUALLY_(EXPECT_PRED_FORMAT1, cond, __VA_ARGS__)
#define ASSERT_EVENTUALLY(cond, ...) TAVOLIN_EVENTUALLY_(ASSERT_PRED_FORMAT1, cond, __VA_ARGS__)
#define EXPECT_EVENTUALLY_EQ(actual, expected, ...) \
    TAVOLIN_EVENTUALLY_EQ_(EXPECT_PRED_FORMAT2, actual, expected, __VA_ARGS__)
#define ASSERT_EVENTUALLY_EQ(actual, expected, ...) \
    TAVOLIN_EVENTUALLY_EQ_(ASSERT_PRED_FORMAT2, actual, expected, __VA_ARGS__)
