// The one cache writer: a cache the disk refuses is held for the run and read back from memory, the
// member hears of the disk once in the run together with the settings, and any other failure is
// the local-file message.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include "foundation/cachefiles.h"
#include "foundation/settings.h"
#include "foundation/tabletext.h"
#include "platform/heldfiles.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/statereset.h"
#include "support/fixtures.h"

namespace {

class CacheFiles : public testsupport::DataRootTest {
protected:
    QString path(const char* name) const { return root() + QLatin1Char('/') + QLatin1String(name); }
};

TEST_F(CacheFiles, ARefusedCacheIsServedFromMemoryUntilTheDiskTakesItAgain) {
    const QString table = TableToText(Table(2, 2), QStringLiteral("T"));
    for (const int error : {ENOSPC, EDQUOT, EACCES, EROFS}) {
        SCOPED_TRACE(error);
        ResetAllState();
        prompts.clear();
        const QString f = path("F02.dat");
        testsupport::writeFile(f, "old");
        QFile::remove(path("a.thumb"));
        {
            const paths::FullDiskFault full(root(), error);
            EXPECT_TRUE(WriteCacheText(table, f));
            EXPECT_TRUE(WriteCacheFile(path("a.thumb"), "picture"));
        }
        // The readers give the run's copies; the disk keeps what it had.
        EXPECT_EQ(testsupport::readFile(f), QByteArray("old"));
        EXPECT_FALSE(ReadTableFile(f, QStringLiteral("T")).isNull());
        EXPECT_EQ(ReadCacheFile(path("a.thumb")), QByteArray("picture"));
        EXPECT_TRUE(CacheFileExists(path("a.thumb")));
        EXPECT_EQ(CacheFileSize(path("a.thumb")), 7);
        EXPECT_FALSE(QFileInfo::exists(path("a.thumb")));
        // Told once, in the one wording, naming the disk: the first refusal's file.
        EXPECT_EQ(prompts.messages(), QStringList{paths::WriteFailureText(f, error)});
        // The disk takes it again: the file holds the latest, the memory lets go, and what the run
        // held of the other file is written with it.
        EXPECT_TRUE(WriteCacheFile(path("a.thumb"), "again"));
        EXPECT_EQ(testsupport::readFile(path("a.thumb")), QByteArray("again"));
        EXPECT_EQ(HeldFileCopy(f), nullptr);
        EXPECT_EQ(ReadTableFile(f, QStringLiteral("T")).rows(), 2);
        RemoveCacheFile(f);
        EXPECT_FALSE(CacheFileExists(f));
        EXPECT_EQ(CacheFileSize(f), -1);
        EXPECT_TRUE(ReadTableFile(f, QStringLiteral("T")).isNull());
    }
}

// The settings and the caches share the run's one notice of the disk; a refused setting, which a
// full disk loses at the end of the run, still says so in its own sentence after a cache's notice.
TEST_F(CacheFiles, TheSettingsAndTheCachesShareTheRunsNoticeAndASettingSaysItself) {
    loginAs(QStringLiteral("li"));
    {
        const paths::FullDiskFault full(root());
        EXPECT_FALSE(SetUserSetting(UcsHintRefresh, QStringLiteral("1")));
        EXPECT_TRUE(WriteCacheFile(path("F01.dat"), "x"));
        EXPECT_FALSE(SetGlobalSetting(GcsLoginAdIndex, QStringLiteral("2")));
        EXPECT_TRUE(WriteCacheFile(path("F03.dat"), "y"));
    }
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("磁盘空间不足，无法保存设置。")});

    ResetAllState();
    loginAs(QStringLiteral("li"));
    prompts.clear();
    {
        const paths::FullDiskFault full(root());
        EXPECT_TRUE(WriteCacheFile(path("F01.dat"), "x"));
        EXPECT_TRUE(WriteCacheFile(path("F03.dat"), "y"));
        EXPECT_FALSE(SetUserSetting(UcsHintRefresh, QStringLiteral("1")));
        EXPECT_FALSE(SetGlobalSetting(GcsLoginAdIndex, QStringLiteral("2")));
        EXPECT_TRUE(WriteCacheFile(path("F02.dat"), "z"));
    }
    EXPECT_EQ(prompts.messages(), (QStringList{paths::WriteFailureText(path("F01.dat"), ENOSPC),
                                               QStringLiteral("磁盘空间不足，无法保存设置。")}));
}

TEST_F(CacheFiles, AnyOtherFailureIsTheLocalFileMessageAndNothingIsHeld) {
    testsupport::writeFile(path("F01.dat"), "old");
    for (const paths::SafeWriteStep step : {paths::SafeWriteStep::Open, paths::SafeWriteStep::Write,
                                            paths::SafeWriteStep::Rename}) {
        prompts.clear();
        const paths::SafeWriteFault fault(path("F01.dat"), step);
        EXPECT_FALSE(WriteCacheFile(path("F01.dat"), "new"));
        EXPECT_EQ(prompts.messages(),
                  QStringList{QStringLiteral("遇到意外错误！请您退出软件后重新登录本软件再试。\r\r磁盘读写出错，无法写入文件 F01.dat。")});
        EXPECT_EQ(ReadCacheFile(path("F01.dat")), QByteArray("old"));
    }
    // A folder in the file's place: the cause is not the disk's either.
    prompts.clear();
    QDir().mkpath(path("F03.dat"));
    EXPECT_FALSE(WriteCacheFile(path("F03.dat"), "new"));
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().value(0).startsWith(QStringLiteral("遇到意外错误！")));
}

}  // namespace
