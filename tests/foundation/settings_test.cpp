#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>

#include "foundation/settings.h"
#include "foundation/tabletext.h"
#include "platform/programend.h"
#include "platform/safefile.h"
#include "platform/statereset.h"
#include "platform/vberror.h"
#include "state/loginstate.h"
#include "support/fixtures.h"

using testsupport::readFile;
using testsupport::writeFile;

class SettingsTest : public testsupport::DataRootTest {};

TEST_F(SettingsTest, FreshRootCreatesTheGlobalTable) {
    EXPECT_EQ(GetGlobalSetting(GcsFirstLogin), QString());
    const Table t = ReadTableFile(GlobalSettingsPath(), QStringLiteral("GCS"));
    ASSERT_EQ(t.rows(), 501);
    ASSERT_EQ(t.cols(), 2);
    EXPECT_EQ(t(0, 0), QStringLiteral("0"));
    EXPECT_EQ(t(499, 0), QStringLiteral("499"));
    EXPECT_EQ(t(500, 0), QString());
    EXPECT_TRUE(SetGlobalSetting(GcsMachineCode, QStringLiteral("abc")));
    EXPECT_EQ(GetGlobalSetting(GcsMachineCode), QStringLiteral("abc"));
}

TEST_F(SettingsTest, MemberSettingsNeedTheMemberFolder) {
    CurrentUserName = QStringLiteral("nobody");
    EXPECT_TRUE(SetUserSetting(9, QStringLiteral("1")));
    EXPECT_EQ(GetUserSetting(9), QString());
    EXPECT_FALSE(QFileInfo::exists(UserSettingsPath()));

    loginAs(QStringLiteral("alice"));
    EXPECT_TRUE(SetUserSetting(9, QStringLiteral("1")));
    EXPECT_EQ(GetUserSetting(9), QStringLiteral("1"));
    for (int id : {0, 8, 10, 35, 499}) EXPECT_EQ(GetUserSetting(id), QString()) << id;
}

TEST_F(SettingsTest, EmptyFileIsRecreatedOnStore) {
    loginAs(QStringLiteral("bob"));
    writeFile(UserSettingsPath(), QByteArray());
    EXPECT_EQ(GetUserSetting(UcsTeachMain), QString());
    EXPECT_TRUE(SetUserSetting(UcsTeachMain, QStringLiteral("2")));
    EXPECT_EQ(GetUserSetting(UcsTeachMain), QStringLiteral("2"));
    EXPECT_EQ(ReadTableFile(UserSettingsPath(), QStringLiteral("UCS")).rows(), 501);
}

TEST_F(SettingsTest, AFileNamedLikeATemporaryNeitherBlocksAStoreNorIsLost) {
    loginAs(QStringLiteral("carol"));
    SetUserSetting(UcsServerPrefix, QStringLiteral("www3"));
    writeFile(UserSettingsPath() + ".tmp", "junk");
    const QStringList before = testsupport::filesIn(QFileInfo(UserSettingsPath()).path());
    EXPECT_TRUE(SetUserSetting(UcsHintCellText, QStringLiteral("1")));
    EXPECT_EQ(GetUserSetting(UcsServerPrefix), QStringLiteral("www3"));
    EXPECT_EQ(GetUserSetting(UcsHintCellText), QStringLiteral("1"));
    EXPECT_EQ(readFile(UserSettingsPath() + ".tmp"), QByteArray("junk"));
    EXPECT_EQ(testsupport::filesIn(QFileInfo(UserSettingsPath()).path()), before);
}

TEST_F(SettingsTest, LoginInfoShortRowsReadEmpty) {
    LoginInfo = ParseTableText(QStringLiteral("LoginBackInfo"), QStringLiteral("a</F>b</F><//R>LoginBackInfo<///T>"));
    EXPECT_EQ(LoginField(1), QStringLiteral("b"));
    EXPECT_EQ(LoginField(20), QString());
    SetLoginField(12, QStringLiteral("mysite"));
    EXPECT_EQ(LoginField(12), QStringLiteral("mysite"));
}

// Every store of the settings tables on a full or refused disk: the member's action goes on (no
// error leaves the store), the value holds for the rest of the run as it was chosen, the file is
// left as it was, and the member is told once per run, with the cause, however many stores fail.
// Once the disk takes writes again, the next store writes the kept values with its own.
TEST_F(SettingsTest, StoresOnAFullDiskKeepTheValueForTheRunAndSaySoOnce) {
    const struct {
        const char* name;
        std::function<bool()> store;
        std::function<QString()> read;
        QString value;
    } stores[] = {
        {"hint ticked off", [] { return SetUserSetting(UcsHintCellText, QStringLiteral("1")); },
         [] { return GetUserSetting(UcsHintCellText); }, QStringLiteral("1")},
        {"tutorial closed", [] { return SetUserSetting(UcsTeachMain, QStringLiteral("3")); },
         [] { return GetUserSetting(UcsTeachMain); }, QStringLiteral("3")},
        {"tutorial opened at a load",
         [] {
             TeachOpenAtFirstLoads(UcsTeachUpload, [] {});
             return true;
         },
         [] { return GetUserSetting(UcsTeachUpload); }, QStringLiteral("1")},
        {"server prefix", [] { return SetUserSetting(UcsServerPrefix, QStringLiteral("www7")); },
         [] { return GetUserSetting(UcsServerPrefix); }, QStringLiteral("www7")},
        {"first login on this machine", [] { return SetGlobalSetting(GcsFirstLogin, QStringLiteral("1{5}")); },
         [] { return GetGlobalSetting(GcsFirstLogin); }, QStringLiteral("1{5}")},
        {"advertisement page", [] { return SetGlobalSetting(GcsLoginAdIndex, QStringLiteral("4")); },
         [] { return GetGlobalSetting(GcsLoginAdIndex); }, QStringLiteral("4")},
    };
    const struct {
        int error;
        QString message;
    } disks[] = {
        {ENOSPC, QStringLiteral("磁盘空间不足，无法保存设置。")},
        {EACCES, QStringLiteral("没有写入权限，无法保存设置。")},
    };
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.error);
        ResetAllState();
        loginAs(QStringLiteral("dora"));
        // Each disk starts from fresh files: the last one's kept values were written at its end.
        QFile::remove(UserSettingsPath());
        QFile::remove(GlobalSettingsPath());
        prompts.clear();
        SetUserSetting(UcsHintMusicOff, QStringLiteral("1"));  // stored before the disk filled
        const QByteArray member = readFile(UserSettingsPath());
        const QByteArray global = readFile(GlobalSettingsPath());
        {
            const paths::FullDiskFault full(QString(), disk.error);
            for (const auto& s : stores) {
                SCOPED_TRACE(s.name);
                EXPECT_NO_THROW(s.store());
                EXPECT_EQ(s.read(), s.value);
            }
            EXPECT_FALSE(SetUserSetting(UcsHintNewAlbum, QStringLiteral("1")));
            EXPECT_EQ(GetUserSetting(UcsHintMusicOff), QStringLiteral("1"));
        }
        EXPECT_EQ(prompts.messages(), QStringList{disk.message});
        EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
        EXPECT_EQ(readFile(UserSettingsPath()), member);
        EXPECT_EQ(readFile(GlobalSettingsPath()), global);
        // The disk takes writes again: the next store of each file writes what was kept.
        EXPECT_TRUE(SetUserSetting(UcsHintChooseAlbum, QStringLiteral("1")));
        EXPECT_TRUE(SetGlobalSetting(GcsMachineCode, QStringLiteral("m")));
        ResetAllState();  // a new run reads only the files
        loginAs(QStringLiteral("dora"));
        for (const auto& s : stores) EXPECT_EQ(s.read(), s.value) << s.name;
        EXPECT_EQ(GetUserSetting(UcsHintChooseAlbum), QStringLiteral("1"));
        EXPECT_EQ(prompts.messages().size(), 1);
    }
}

// However the run ends, the values the disk refused get one more write; what the disk still refuses
// is named once, since it is lost with the run.
TEST_F(SettingsTest, RefusedValuesAreWrittenAtTheEndOrNamedOnce) {
    int ends = 0;
    programend::SetHandler([&ends] { ++ends; });
    loginAs(QStringLiteral("dora"));
    SetUserSetting(UcsHintMusicOff, QStringLiteral("0"));
    SetGlobalSetting(GcsLoginAdIndex, QStringLiteral("1"));

    // The disk freed before the end: the values reach their files, and nothing is said.
    {
        const paths::FullDiskFault full;
        EXPECT_FALSE(SetUserSetting(UcsHintNewAlbum, QStringLiteral("1")));
    }
    prompts.clear();
    programend::End();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(prompts.records().isEmpty());
    ResetAllState();  // a new run reads only the files
    loginAs(QStringLiteral("dora"));
    EXPECT_EQ(GetUserSetting(UcsHintNewAlbum), QStringLiteral("1"));

    // Still full at the end: both stores named in one message, once however often the run ends.
    prompts.clear();
    {
        const paths::FullDiskFault full;
        EXPECT_FALSE(SetUserSetting(UcsHintNewAlbum, QStringLiteral("2")));
        EXPECT_FALSE(SetGlobalSetting(GcsLoginAdIndex, QStringLiteral("3")));
        prompts.clear();
        programend::End();
        programend::End();
    }
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("磁盘空间不足，以下设置没有保存，下次启动时不会保留：会员 dora 的设置、软件设置。")});
    EXPECT_EQ(prompts.records().value(0).title, QStringLiteral("提示"));
    programend::SetHandler({});
    ResetAllState();
    loginAs(QStringLiteral("dora"));
    EXPECT_EQ(GetUserSetting(UcsHintNewAlbum), QStringLiteral("1"));
    EXPECT_EQ(GetGlobalSetting(GcsLoginAdIndex), QStringLiteral("1"));
}

// A read on a disk that cannot take the missing table creates nothing and says nothing: the
// values read as empty and no error leaves it.
TEST_F(SettingsTest, AReadThatCannotCreateTheTableReadsEmptyQuietly) {
    loginAs(QStringLiteral("eve"));
    const paths::FullDiskFault full;
    EXPECT_EQ(GetGlobalSetting(GcsFirstLogin), QString());
    EXPECT_EQ(GetUserSetting(UcsTeachMain), QString());
    EXPECT_FALSE(QFileInfo::exists(GlobalSettingsPath()));
    EXPECT_FALSE(QFileInfo::exists(UserSettingsPath()));
    EXPECT_TRUE(prompts.records().isEmpty());
    EXPECT_THROW(CreateGlobalSettings(), VbError);  // the start reports this one in its own form
}

TEST(SettingsNotKept, TheMessageNamesTheCause) {
    EXPECT_EQ(SettingsNotKeptText(ENOSPC), QStringLiteral("磁盘空间不足，无法保存设置。"));
    EXPECT_EQ(SettingsNotKeptText(EDQUOT), QStringLiteral("磁盘空间不足，无法保存设置。"));
    EXPECT_EQ(SettingsNotKeptText(EACCES), QStringLiteral("没有写入权限，无法保存设置。"));
    EXPECT_EQ(SettingsNotKeptText(EROFS), QStringLiteral("没有写入权限，无法保存设置。"));
    EXPECT_EQ(SettingsNotKeptText(EMFILE), QStringLiteral("无法保存设置（错误 %1）。").arg(EMFILE));
}
