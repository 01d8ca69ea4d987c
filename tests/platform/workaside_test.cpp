// Work a window waits for aside: the member's close of a window ends the wait at once, the close
// is carried out once the handler has returned, the work is told to stop and what it made is
// thrown away; each sign of work gives back its own cursor.
#include "platform/workaside.h"

#include <gtest/gtest.h>

#include "support/eventually.h"
#include "support/memberclose.h"
#include "support/workwatch.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace testsupport;

namespace {

// A cursor's shape, or none.
std::optional<Qt::CursorShape> Pointer() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? std::optional(c->shape()) : std::nullopt;
}

class WorkAside : public ::testing::Test {
protected:
    void TearDown() override {
        workaside::whileWorking = nullptr;
        // Given-up work ends on its own; no test leaves any running for the next.
        EXPECT_EVENTUALLY_EQ(AsideWorksRunning(), 0);
        EXPECT_EVENTUALLY(!Pointer());
    }
};

// What one handler saw of its waits, and when.
struct Seen {
    std::vector<std::optional<int>> results;  // each wait's, innermost first
    bool windowShownAfterward = false;        // when the outermost wait had returned
    bool returned = false;
};

}  // namespace

// The member's ✕ while the handler waits for a read held back: the wait ends with no result at
// once, with the read still held, and the window goes only once the handler has returned. Let go,
// the read finds itself stopped, and what it holds is freed with its thread. A wait within a wait
// (a timer's, started while the first waits) is given up with it.
TEST_F(WorkAside, AMembersCloseEndsEveryWaitAtOnceAndTheWindowGoesAfterItsHandler) {
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "a wait within a wait" : "one wait");
        QWidget window;
        window.show();
        HeldReads reads(HeldReads::Reads::Waited);
        auto held = std::make_shared<std::vector<char>>(1 << 20);
        const std::weak_ptr<std::vector<char>> heldSeen = held;
        std::atomic<int> stoppedSeen{0};
        Seen seen;
        int waits = 0;
        const int closeAt = nested ? 2 : 1;
        workaside::whileWorking = [&] {
            if (++waits == closeAt)
                QTimer::singleShot(0, &window, [&] { EXPECT_FALSE(CloseAsMember(&window)); });
        };
        QTimer::singleShot(0, &window, [&] {
            if (nested) {
                QTimer::singleShot(0, &window, [&] { seen.results.push_back(ResultAside<int>([] { return 1; })); });
            }
            // The read: it holds its memory until it ends, and looks whether it was stopped.
            seen.results.push_back(ResultAside<int>([held = std::move(held), &stoppedSeen] {
                stoppedSeen += AsideWorkStopped();
                return int(held->size());
            }));
            seen.windowShownAfterward = window.isVisible();
            seen.returned = true;
        });
        ASSERT_EVENTUALLY(seen.returned);
        EXPECT_EQ(seen.results, std::vector<std::optional<int>>(nested ? 2 : 1, std::nullopt));
        EXPECT_TRUE(seen.windowShownAfterward);
        ASSERT_EVENTUALLY(!window.isVisible());
        // Both reads waited for went before their work began.
        EXPECT_EVENTUALLY_EQ(reads.held(), nested ? 2 : 1);
        EXPECT_EQ(stoppedSeen, 0);
        EXPECT_FALSE(heldSeen.expired());

        reads.setOpen(true);
        ASSERT_EVENTUALLY_EQ(AsideWorksRunning(), 0);
        EXPECT_EQ(stoppedSeen, 1);
        EXPECT_TRUE(heldSeen.expired());
        workaside::whileWorking = nullptr;
        // Closed and quiet, a wait now runs to its end again.
        EXPECT_EQ(ResultAside<int>([] { return 7; }), 7);
    }
}

// The program's own close() of a window while a wait runs closes it and leaves the wait alone.
TEST_F(WorkAside, TheProgramsOwnCloseLeavesTheWaitToEnd) {
    QWidget waiting, other;
    waiting.show();
    other.show();
    std::atomic<bool> closeTried{false};
    bool otherHidden = false;
    workaside::whileWorking = [&] {
        QTimer::singleShot(0, &other, [&] {
            other.close();
            otherHidden = !other.isVisible();
            closeTried = true;
        });
    };
    const std::optional<int> result = ResultAside<int>([&closeTried] {
        while (!closeTried) QThread::msleep(1);
        return 5;
    });
    EXPECT_EQ(result, 5);
    EXPECT_TRUE(otherHidden);
    EXPECT_TRUE(waiting.isVisible());
}

namespace {

// Runs then once the events posted until now at the priority the cursors are given back at have
// run: after the cursor a sign of work gave back.
class AfterCursorsGivenBack : public QObject {
public:
    explicit AfterCursorsGivenBack(std::function<void()> then) : m_then(std::move(then)) {
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), int(Qt::LowEventPriority) - 1);
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        m_then();
        return true;
    }

private:
    std::function<void()> m_then;
};

}  // namespace

// Each sign of work gives back its own cursor, whichever ends first: a read the window waits for
// that begins while a job's busy cursor shows keeps its wait cursor when the job ends first, and
// the busy cursor shows again when the wait ends first.
TEST_F(WorkAside, EachSignOfWorkGivesBackItsOwnCursor) {
    for (const bool jobEndsFirst : {true, false}) {
        SCOPED_TRACE(jobEndsFirst ? "the job ends while the wait shows" : "the wait ends first");
        HeldReads jobReads;
        AsideJob job;
        job.start([](const AsideJob::HandOver&) {});
        ASSERT_EQ(Pointer(), Qt::BusyCursor);
        std::atomic<bool> letGo{false};
        std::optional<Qt::CursorShape> duringWait;
        std::unique_ptr<AfterCursorsGivenBack> after;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (job.running()) return;
            poll.stop();
            after = std::make_unique<AfterCursorsGivenBack>([&] {
                duringWait = Pointer();
                letGo = true;
            });
        });
        workaside::whileWorking = [&] {
            if (!jobEndsFirst) {
                letGo = true;
                return;
            }
            // The job ends while the wait shows; the wait ends once the job's cursor went back.
            jobReads.setOpen(true);
            poll.start();
        };
        ASSERT_TRUE(RunAside([&letGo] {
            while (!letGo) QThread::msleep(1);
        }));
        workaside::whileWorking = nullptr;
        if (jobEndsFirst) {
            EXPECT_EQ(duringWait, Qt::WaitCursor);
            EXPECT_EVENTUALLY(!Pointer());
        } else {
            EXPECT_EVENTUALLY(Pointer() == Qt::BusyCursor);
            jobReads.setOpen(true);
            EXPECT_EVENTUALLY(!job.running() && !Pointer());
        }
    }
}

// A window that refuses the close when it comes (its "save?" answered so, a save that failed)
// stays, and the read the close gave up stays given up: the member picks again, and that read
// runs to its end.
TEST_F(WorkAside, AWindowThatRefusesTheCloseStaysWithTheReadGivenUp) {
    class Refusing : public QWidget {
    public:
        int asked = 0;

    protected:
        void closeEvent(QCloseEvent* e) override {
            ++asked;
            e->ignore();
        }
    };
    Refusing window;
    window.show();
    workaside::whileWorking = [&] { QTimer::singleShot(0, &window, [&] { CloseAsMember(&window); }); };
    std::optional<std::optional<int>> first;
    QTimer::singleShot(0, &window, [&] { first = ResultAside<int>([] { return 1; }); });
    ASSERT_EVENTUALLY(first.has_value() && window.asked == 1);
    EXPECT_EQ(*first, std::nullopt);
    EXPECT_TRUE(window.isVisible());
    workaside::whileWorking = nullptr;
    EXPECT_EQ(ResultAside<int>([] { return 2; }), 2);
}
