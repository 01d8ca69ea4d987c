/*
 * Tests program start-up: whether the splash or the login window opens first, the single-instance
 * lock that refuses a second copy, the clean-up of interrupted writes, and how a failing disk is
 * reported. Most tests call Main() in a fresh data root and check what it left behind: the prompts
 * it recorded, the loaded login window, the lock and the files. The first-login setting decides
 * the path a start takes. Writing "1{" plus the volume serial sends Main straight to the login
 * window, while leaving it unset runs the modal splash for its thirty ticks first. Each start must
 * be undone before the next one, by unloading the login window, flushing deferred deletes and
 * releasing the lock, which the fixture's TearDown does and the loop tests repeat inline.
 */
#include <gtest/gtest.h>

#include "foundation/machine.h"
#include "foundation/settings.h"
#include "login/ui/loginwindow.h"
#include "login/ui/connectsplashwindow.h"
#include "login/startrules.h"
#include "login/ui/programstart.h"
#include "platform/safefile.h"
#include "platform/singleinstance.h"
#include "platform/statereset.h"
#include "support/fixtures.h"

#include <QLabel>
#include <QCoreApplication>
#include <QProgressBar>
#include <QSysInfo>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class StartUp : public testsupport::DataRootTest {
protected:
    void TearDown() override {
        // Unloading and flushing deferred deletes come before releasing the lock and before the
        // base teardown, so no window from this test is still alive when the next test's Main
        // runs.
        frmLogin::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReleaseInstanceLock();
        DataRootTest::TearDown();
    }
    // Builds the machine mark that tests write into the first-login setting as "1{serial}", which
    // marks this machine as having logged in.
    static QString serial() { return QString::number(GetVolumeSerial()); }
};

}  // namespace

TEST(StartUpDecision, SplashUnlessThisMachineHasLoggedIn) {
    const QString s = QStringLiteral("-12345");
    struct Case {
        QString setting;
        bool splash;
    };
    // The table fixes the rule: the mark must appear, and what is left after every "{s}" is
    // removed must be exactly "1". So "1{-12345}x" leaves "1x" and shows the splash, and
    // "{-12345}" leaves "" and shows it too.
    const Case cases[] = {
        {"1{-12345}", false},
        {"{-12345}1{-12345}", false},  // every occurrence is removed
        {"", true},
        {"1{999}", true},               // another machine
        {"2{-12345}", true},
        {"1{-12345}x", true},
        {"1", true},                    // no machine mark at all
        {"{-12345}", true},
    };
    for (const Case& c : cases) EXPECT_EQ(StartsWithSplash(c.setting, s), c.splash) << c.setting.toStdString();
    // With no mark for this machine the state falls back to "0". With the mark present, the text
    // left after removing it ("7") is returned.
    EXPECT_EQ(FirstLoginState("1{999}", s), "0");
    EXPECT_EQ(FirstLoginState("7{-12345}", s), "7");
}

TEST_F(StartUp, SecondCopyIsRefusedWithItsMessage) {
    // The lock is held in this process, so Main meets it exactly as a second copy would meet a
    // running one.
    SingleInstanceLock running(root());
    ASSERT_TRUE(running.tryLock());
    EXPECT_FALSE(Main());
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].text, kAlreadyRunningMessage);
    EXPECT_EQ(prompts.records()[0].style, vbInformation);
    EXPECT_EQ(prompts.records()[0].title, QString());
    // A refused start loads no login window.
    EXPECT_EQ(frmLogin::loaded(), nullptr);
    EXPECT_TRUE(running.isLocked());  // the first copy keeps its lock
}

TEST_F(StartUp, AFolderInPlaceOfTheLockFileIsNamedNotTakenForARunningCopy) {
    const QString lock = root() + QStringLiteral("/tavolin.lock");
    ASSERT_TRUE(QDir().mkpath(lock));
    // Main is still refused, but the prompt differs from the running-copy message: it names the
    // folder and gives its full path.
    EXPECT_FALSE(Main());
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_NE(prompts.records()[0].text, kAlreadyRunningMessage);
    EXPECT_TRUE(prompts.records()[0].text.contains(QStringLiteral("文件夹"))) << prompts.records()[0].text.toStdString();
    EXPECT_TRUE(prompts.records()[0].text.contains(lock)) << prompts.records()[0].text.toStdString();
    EXPECT_EQ(frmLogin::loaded(), nullptr);
    EXPECT_TRUE(QFileInfo(lock).isDir());  // left for the member to move
    ReleaseInstanceLock();
}

TEST_F(StartUp, AStartRemovesWhatKilledWritesLeftOnlyOnceItHoldsTheLock) {
    const QString thumbnails = root() + QStringLiteral("/UserData/alice/UpLoadPicture/旅行");
    ASSERT_TRUE(QDir().mkpath(thumbnails));
    ASSERT_TRUE(QDir().mkpath(root() + QStringLiteral("/data")));
    const QStringList targets{root() + QStringLiteral("/data/g1.dat"), thumbnails + QStringLiteral("/1.jpg"),
                              root() + QStringLiteral("/UserData/alice/u0.dat")};
    QStringList leftovers;
    for (const QString& t : targets) {
        testsupport::writeFile(t, "whole");
        // Each target gets a half-written temporary beside it, with the program's temporary
        // suffix, as a killed write would leave it.
        leftovers << t + QStringLiteral(".~tavolin-k3J9qZ");
        testsupport::writeFile(leftovers.last(), "half");
    }
    // The first write of a new thumbnail, cut: nothing stands beside its temporary.
    leftovers << thumbnails + QStringLiteral("/2.jpg.~tavolin-Q7wE2r");
    testsupport::writeFile(leftovers.last(), "half");
    // The ".tmp" and ".Draft1" files do not match the program's temporary suffix, so the clean-up
    // must leave them alone.
    const QString stored = thumbnails + QStringLiteral("/1.jpg.tmp");
    testsupport::writeFile(stored, "the member's");
    const QString draft = thumbnails + QStringLiteral("/1.jpg.Draft1");
    testsupport::writeFile(draft, "the member's");
    {
        SingleInstanceLock running(root());
        ASSERT_TRUE(running.tryLock());
        // While another holder has the lock, Main refuses before any clean-up, since a temporary
        // might belong to a write still in progress.
        EXPECT_FALSE(Main());
        for (const QString& l : leftovers) EXPECT_TRUE(QFile::exists(l)) << "another copy may be writing it";
    }
    // Marks this machine as logged in, so the second Main opens the login window directly rather
    // than running the splash.
    SetGlobalSetting(GcsFirstLogin, QStringLiteral("1{") + serial() + QStringLiteral("}"));
    EXPECT_TRUE(Main());
    for (const QString& l : leftovers) EXPECT_FALSE(QFile::exists(l)) << l.toStdString();
    // Only the temporaries go: each target keeps its whole content.
    for (const QString& t : targets) EXPECT_EQ(testsupport::readFile(t), QByteArray("whole"));
    EXPECT_EQ(testsupport::readFile(stored), QByteArray("the member's"));
    EXPECT_EQ(testsupport::readFile(draft), QByteArray("the member's"));
}

TEST_F(StartUp, LockIsFreeAgainOnceItsHolderEnds) {
    {
        SingleInstanceLock first(root());
        ASSERT_TRUE(first.tryLock());
        SingleInstanceLock second(root());
        // A second lock on the same root fails even inside one process, so the refusal does not
        // depend on another process holding it.
        EXPECT_FALSE(second.tryLock());
    }
    SingleInstanceLock third(root());
    // Once the first lock has been destroyed at the end of the block, a new one can be taken.
    EXPECT_TRUE(third.tryLock());
}

TEST_F(StartUp, LockLeftByAProcessThatIsGoneIsTakenOver) {
    // The lock file of a crashed run: a process number that does not exist on this host.
    testsupport::writeFile(root() + QStringLiteral("/tavolin.lock"),
                           "2147483000\ntavolin\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    SingleInstanceLock lock(root());
    EXPECT_TRUE(lock.tryLock());
}

TEST_F(StartUp, NoContentOfTheLockFileRefusesAStart) {
    // Only a live holder counts: whatever a crash, a full disk or another program left in the file.
    const QByteArray contents[] = {
        "",
        "12",                                                   // truncated
        "\xff\xfe garbage \x01\x02",                            // garbled
        QByteArray::number(qint64(getppid())) + "\ntavolin\n" +  // a running process, on this host
            QSysInfo::machineHostName().toUtf8() + "\n",
        "1\ntavolin\n",                                        // the init process
    };
    SetGlobalSetting(GcsFirstLogin, QStringLiteral("1{") + serial() + QStringLiteral("}"));
    for (const QByteArray& c : contents) {
        testsupport::writeFile(root() + QStringLiteral("/tavolin.lock"), c);
        EXPECT_TRUE(Main()) << c.toStdString();
        // Each iteration undoes its start, so the next write of the file and the next Main begin
        // with no lock and no login window.
        ReleaseInstanceLock();
        frmLogin::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (const auto& r : prompts.records()) EXPECT_NE(r.text, kAlreadyRunningMessage);
}

TEST_F(StartUp, LockOfAKilledHolderIsFreeAtOnce) {
    SingleInstanceLock probe(root());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Only system calls run after fork, because the child copies a process that may be running
    // other threads.
    if (child == 0) {
        // Only system calls after fork: take the lock the way the program does, report, wait.
        const int fd = ::open(QFile::encodeName(probe.path()).constData(), O_RDWR | O_CREAT, 0644);
        // The child reports "1" only if both the open and the non-blocking exclusive flock
        // succeeded.
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
        [[maybe_unused]] const ssize_t w = ::write(ready[1], &ok, 1);
        // The child waits here, holding the lock, until it is killed.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, '1');
    // The child holds the lock, so the probe is refused.
    EXPECT_FALSE(probe.tryLock());
    ::kill(child, SIGKILL);
    int status = 0;
    // After SIGKILL and the reap, the kernel has closed the child's descriptor, which frees its
    // flock with no clean-up by the child.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(probe.tryLock());
    // After taking the lock, the probe reports this process as the holder.
    EXPECT_EQ(probe.holderPid(), qint64(getpid()));
}

TEST_F(StartUp, AfterAFirstLoginTheLoginWindowOpensDirectly) {
    SetGlobalSetting(GcsFirstLogin, QStringLiteral("1{") + serial() + QStringLiteral("}"));
    EXPECT_TRUE(Main());
    ASSERT_NE(frmLogin::loaded(), nullptr);
    EXPECT_TRUE(frmLogin::loaded()->isVisible());
    // A direct start to the login window records no prompt.
    EXPECT_TRUE(prompts.records().isEmpty());
}

TEST_F(StartUp, FirstStartShowsTheSplashWhichOpensTheLoginWindow) {
    EXPECT_TRUE(Main());  // runs the splash modally for its thirty ticks
    ASSERT_NE(frmLogin::loaded(), nullptr);
    EXPECT_TRUE(frmLogin::loaded()->isVisible());
}

TEST_F(StartUp, SplashClosesOnTheThirtiethTickWhateverTheBarShows) {
    frmNetToVYM splash;
    // The timer is stopped so the test drives each tick itself and can look between ticks.
    splash.Timer1->stop();
    // The caption names the network its label names.
    EXPECT_TRUE(splash.windowTitle().contains(QStringLiteral("Orbel网络服务器")));
    EXPECT_TRUE(splash.Label1->text().contains(QStringLiteral("Orbel网络服务器")));
    splash.show();
    for (int i = 1; i <= 29; ++i) {
        splash.Timer1_Timer();
        // Each tick adds 10, so after tick i the bar reads 10·i. By tick 29 it reads 290.
        EXPECT_EQ(splash.pbarNet->value(), qMin(10 * i, 300));
    }
    // After 29 ticks the splash is still visible and no login window is loaded.
    EXPECT_EQ(splash.pbarNet->value(), 290);
    EXPECT_EQ(frmLogin::loaded(), nullptr);
    EXPECT_TRUE(splash.isVisible());
    // The thirtieth tick closes the splash, stops its timer and opens the login window, but does
    // not advance the bar, which stays at 290.
    splash.Timer1_Timer();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1->isActive());
    EXPECT_EQ(splash.pbarNet->value(), 290);
    ASSERT_NE(frmLogin::loaded(), nullptr);
}

// A start on a disk that cannot take the global settings: the start says so in its own form (the
// cause and the file in Chinese, two carriage returns, the number) and opens the login window;
// the login window's load, which stores its advertisement page there too, says nothing more.
TEST_F(StartUp, AFullOrRefusedDiskIsToldInChineseOnceAndTheLoginWindowOpens) {
    // Each errno has its own message text and its own trailing number. The message reaches the
    // prompt with exactly two carriage returns before the number.
    const struct {
        int error;
        QString text;
    } cases[] = {
        {ENOSPC, QStringLiteral("磁盘空间不足，无法写入文件 g0.dat。\r\r61")},
        {EACCES, QStringLiteral("没有写入权限，无法写入文件 g0.dat。\r\r70")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Each case starts from reset state, an empty prompt list and no settings file. The test
        // then expects no settings file and no machine mark, so Main shows the splash.
        ResetAllState();
        prompts.clear();
        QFile::remove(GlobalSettingsPath());
        {
            // This block scopes the fault object, constructed with an empty path and c.error. Main
            // runs inside that block, and the test expects the settings file not to exist
            // afterwards.
            const paths::FullDiskFault full(QString(), c.error);
            // Thirty ticks of the splash: no machine has logged in on a disk that kept nothing.
            EXPECT_TRUE(Main());
            ASSERT_NE(frmLogin::loaded(), nullptr);
            EXPECT_TRUE(frmLogin::loaded()->isVisible());
        }
        // Exactly one prompt is expected: the login window's load also writes to the settings
        // file, yet it must add no second message.
        ASSERT_EQ(prompts.records().size(), 1) << prompts.messages().join("|").toStdString();
        EXPECT_EQ(prompts.records()[0].text, c.text);
        EXPECT_EQ(prompts.records()[0].title, QString());
        EXPECT_FALSE(QFileInfo::exists(GlobalSettingsPath()));
        // Undoes this case's start by hand, because the loop runs several starts within one test.
        frmLogin::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReleaseInstanceLock();
    }
}
