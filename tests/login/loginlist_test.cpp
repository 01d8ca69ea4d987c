/*
 * Tests the remembered-login list, first as pure table ordering through WithLoginEntry and then as
 * a file on disk shared by storing, reading and token lookup. listOf builds input tables and
 * namesOf reads column 1 back, so each ordering case compares names and their order in one step.
 * The fixture writes two machine-id files and selects machine A. A test switches to machine B to
 * read the same list as another machine would. The disk cases check that a refused write leaves no
 * file and only one message per run. The last case checks that a token update touches only a
 * tokened row that belongs to the current machine.
 */
#include <gtest/gtest.h>

#include "foundation/machine.h"
#include "foundation/tabletext.h"
#include "login/loginlist.h"
#include "login/logintoken.h"
#include "platform/machineidentity.h"
#include "platform/safefile.h"
#include "platform/statereset.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Builds one row per name across kLoginListFields columns. Column 0 gets a placeholder code,
// column 1 the name, and column 3 a distinct prefix (www0, www1, …). Columns 2 and 4 are left
// unset, so none of these rows starts with a token.
Table listOf(const QStringList& names) {
    Table t(static_cast<int>(names.size()), kLoginListFields);
    for (int r = 0; r < names.size(); ++r) {
        t(r, 0) = QStringLiteral("code");
        t(r, 1) = names[r];
        t(r, 3) = QStringLiteral("www") + QString::number(r);
    }
    return t;
}

// Collects column 1 of every row in row order, so comparing the result with a QStringList checks
// both which names remain and where they sit.
QStringList namesOf(const Table& t) {
    QStringList out;
    for (int r = 0; r < t.rows(); ++r) out.append(t(r, 1));
    return out;
}

// Two machines, told apart by their machine-id files.
class RememberedLogins : public testsupport::DataRootTest {
protected:
    // Both id files differ only in their id text. Every test starts on machine A, and a test that
    // calls SetMachineIdPath(machineB) then reads the same list as if from another machine.
    void SetUp() override {
        DataRootTest::SetUp();
        machineA = root() + QStringLiteral("/machine-a");
        machineB = root() + QStringLiteral("/machine-b");
        testsupport::writeFile(machineA, "00000000000000000000000000000011\n");
        testsupport::writeFile(machineB, "00000000000000000000000000000022\n");
        machineidentity::SetMachineIdPath(machineA);
    }
    void TearDown() override {
        // The id path is set through a free function rather than on the fixture, so it is cleared
        // here to keep machine A from carrying into later tests.
        machineidentity::SetMachineIdPath(QString());
        DataRootTest::TearDown();
    }
    QString machineA, machineB;
};

}  // namespace

// Each case adds member to the before list and expects it at row 0. A name already listed moves up
// instead of being duplicated. With ten rows, a new name pushes out the bottom row (m9), while
// re-adding m9 just moves it up, so the result never exceeds ten rows.
TEST(LoginListOrder, EntryGoesOnTopAndListKeepsTen) {
    struct Case {
        QStringList before;
        QString member;
        QStringList after;
    };
    const QStringList ten{"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"};
    const Case cases[] = {
        {{}, "a", {"a"}},
        {{"a", "b", "c"}, "c", {"c", "a", "b"}},  // a listed member moves up, the others keep order
        {{"a", "b", "c"}, "a", {"a", "b", "c"}},
        {{"a", "b", "c"}, "b", {"b", "a", "c"}},
        {{"a", "b"}, "n", {"n", "a", "b"}},
        {ten, "new", {"new", "m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8"}},  // the oldest goes
        {ten, "m9", {"m9", "m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8"}},
    };
    for (const Case& c : cases) {
        // The entry's five fields follow the row layout: code, name, token, prefix and an empty
        // last field.
        const Table out = WithLoginEntry(listOf(c.before), {"code", c.member, "tok", "www9", ""});
        EXPECT_EQ(namesOf(out), c.after) << c.member.toStdString();
        // Only row 0 is checked for the token, because only the added entry carries one.
        EXPECT_EQ(out(0, 2), QStringLiteral("tok"));
        // The column count holds even for the first case, where the input table has no rows.
        EXPECT_EQ(out.cols(), kLoginListFields);
    }
}

// With no list file on disk, both readers return empty values rather than failing.
TEST_F(RememberedLogins, NoFileMeansNoNamesAndNoToken) {
    EXPECT_TRUE(RememberedMemberNames().isEmpty());
    EXPECT_EQ(RememberedToken(QStringLiteral("alice")), QString());
}

// Each store goes on top, so bob, stored second, reads first. Row 1 on disk is alice's, and its
// code must equal both the code made from the volume serial and ThisMachineCode.
TEST_F(RememberedLogins, StoredRowsCarryThisMachinesCodeAndReadBackNewestFirst) {
    StoreLoginEntry(QStringLiteral("alice"), QStringLiteral("tokA"), QStringLiteral("www3"));
    StoreLoginEntry(QStringLiteral("bob"), QString(), QStringLiteral("www4"));
    EXPECT_EQ(RememberedMemberNames(), (QStringList{"bob", "alice"}));
    // Reads the raw file under its table name so the stored columns can be checked directly, not
    // only through the readers.
    const Table t = ReadTableFile(LoginListPath(), QStringLiteral("LoginList"));
    ASSERT_EQ(t.rows(), 2);
    EXPECT_EQ(t(1, 0), MakeMachineCode(QString::number(GetVolumeSerial())));
    EXPECT_EQ(t.row(1), (QStringList{ThisMachineCode(), "alice", "tokA", "www3", ""}));
    EXPECT_EQ(RememberedToken(QStringLiteral("alice")), QStringLiteral("tokA"));
    EXPECT_EQ(RememberedToken(QStringLiteral("bob")), QString());  // kept without a token
    EXPECT_EQ(RememberedToken(QStringLiteral("Alice")), QString());  // names match exactly
}

// The name list ignores which machine a row belongs to, so alice is still offered on machine B.
// The token lookup also requires the row's code to match the current machine, so it returns empty
// there.
TEST_F(RememberedLogins, AnotherMachinesRowOffersNameButNoToken) {
    StoreLoginEntry(QStringLiteral("alice"), QStringLiteral("tokA"), QStringLiteral("www3"));
    machineidentity::SetMachineIdPath(machineB);
    EXPECT_EQ(RememberedMemberNames(), QStringList{"alice"});
    EXPECT_EQ(RememberedToken(QStringLiteral("alice")), QString());
}

// The remembered logins are a choice of the member's: a list the disk refuses does not stop the
// login, and the member is told once per run, with the cause, that it could not be kept.
TEST_F(RememberedLogins, UnwritableListIsSkippedAndToldOnce) {
    {
        // Writes are refused only while the fault is in scope. Both stores fail, yet the check
        // below expects a single message, so the notice is given once per run.
        const paths::FullDiskFault full;
        StoreLoginEntry(QStringLiteral("alice"), QStringLiteral("tokA"), QStringLiteral("www3"));
        StoreLoginEntry(QStringLiteral("bob"), QString(), QStringLiteral("www4"));
    }
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("磁盘空间不足，无法保存设置。")});
    EXPECT_TRUE(RememberedMemberNames().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(LoginListPath()));

    // A folder where the file should be: the same, and no second message in the run.
    ResetAllState();
    // ResetAllState above starts a new run, so the folder case may show its own message. Clearing
    // prompts leaves only that message to count.
    prompts.clear();
    // A directory at the list's path makes the file write fail with a different cause, and that
    // cause is reported with its own wording.
    QDir().mkpath(LoginListPath());
    StoreLoginEntry(QStringLiteral("alice"), QStringLiteral("tokA"), QStringLiteral("www3"));
    StoreLoginEntry(QStringLiteral("bob"), QString(), QStringLiteral("www4"));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("同名的文件夹已存在，无法保存设置。")});
    EXPECT_TRUE(RememberedMemberNames().isEmpty());
}

// Stored oldest first, the rows read alice, bob, carol from the top. Alice's token comes from
// LoginToken, so after the update it can be compared with LoginToken of the new password.
TEST_F(RememberedLogins, PasswordChangeRenewsOnlyARememberedTokenOfThisMachine) {
    StoreLoginEntry(QStringLiteral("carol"), QStringLiteral("old-carol"), QStringLiteral("www5"));
    StoreLoginEntry(QStringLiteral("bob"), QString(), QStringLiteral("www4"));
    StoreLoginEntry(QStringLiteral("alice"), LoginToken(QStringLiteral("old")), QStringLiteral("www3"));

    // The update succeeds because alice's row holds a token and carries this machine's code. Her
    // row stays at index 0.
    EXPECT_TRUE(UpdateRememberedLoginToken(QStringLiteral("alice"), QStringLiteral("new pass")));
    EXPECT_EQ(RememberedToken(QStringLiteral("alice")), LoginToken(QStringLiteral("new pass")));
    EXPECT_EQ(RememberedMemberNames(), (QStringList{"alice", "bob", "carol"}));  // order untouched

    // Bob's row at index 1 has no token, so the update refuses it and leaves the field empty. A
    // name with no row is refused the same way.
    EXPECT_FALSE(UpdateRememberedLoginToken(QStringLiteral("bob"), QStringLiteral("new pass")));
    EXPECT_EQ(ReadLoginList()(1, 2), QString());  // a row without a token stays without
    EXPECT_FALSE(UpdateRememberedLoginToken(QStringLiteral("nobody"), QStringLiteral("x")));

    // Carol's row at index 2 was written on machine A, so from machine B the update is refused and
    // her old token stays as stored.
    machineidentity::SetMachineIdPath(machineB);
    EXPECT_FALSE(UpdateRememberedLoginToken(QStringLiteral("carol"), QStringLiteral("new pass")));
    EXPECT_EQ(ReadLoginList()(2, 2), QStringLiteral("old-carol"));
}
