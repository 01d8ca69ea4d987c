// A test that waits with a QtTest check, and what is allowed beside it.
// Comments may name QTRY_VERIFY(done) and QCOMPARE(a, b), and ASSERT_TRUE(WaitUntil(ready, 10)).
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "support/eventually.h"
#include "support/waitsaid.h"

TEST(Drift, WaitsForTheUpload) {
    bool done = false;
    QTimer::singleShot(0, [&] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 1000);
    EXPECT_EVENTUALLY(done);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }));
}

// Waits that give up saying nothing of what they saw: a bare bool, however the check is broken
// over lines, and a failure with no words.
TEST(Drift, WaitsSayingNothing) {
    bool done = false;
    QSignalSpy spy(&uploader, &Uploader::finished);
    ASSERT_TRUE(
        WaitUntil([&] {
            return done;
        },
                  1000));
    if (!spy.wait(1000)) FAIL();
}

// Waits that say it, on the line or the next one.
TEST(Drift, WaitsSayingWhatTheySaw) {
    bool done = false;
    QSignalSpy spy(&uploader, &Uploader::finished);
    ASSERT_TRUE(WaitUntil([&] { return done; }, 1000)) << "done: " << done;
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 1000))
        << "done: " << done;
    if (!spy.wait(1000)) FAIL() << spy.count() << " finished";
    ASSERT_TRUE(testsupport::SignalCame(spy, &uploader, 1000));
    ASSERT_TRUE(testsupport::WindowShown(&window));
}
