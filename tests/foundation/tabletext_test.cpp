/*
 * Tests of the table text format and its files: each field ends in "</F>", each row in "<//R>",
 * and a table's rows are followed by its name and "<///T>", so one text can hold several tables.
 * ParseTableText and ExtractTable pick one table by name. A missing or unreadable table comes back
 * as a null table that still reports one row and one column. The file tests write through
 * WriteTableFile and WriteEncryptedText and read back with ReadTableFile, ReadTableFileWithKey and
 * SelectTableRows. Write failures are checked against the prompts the fixture records.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include <cerrno>

#include "foundation/cipher.h"
#include "foundation/tabletext.h"
#include "platform/safefile.h"
#include "platform/vberror.h"
#include "state/loginstate.h"
#include "support/fixtures.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {
// Two tables in one text: T1 has the rows a|b and c|d, T2 has the single row x. Each name comes
// after its rows.
const QString kTwoTables = QStringLiteral("a</F>b</F><//R>c</F>d</F><//R>T1<///T>x</F><//R>T2<///T>");

// Flattens a table to one string per row, with its cells joined by '|'. Empty cells show as
// adjacent bars, so "only|" is a row whose second cell is empty.
QStringList cells(const Table& t) {
    QStringList out;
    for (int r = 0; r < t.rows(); ++r) out.append(t.row(r).join(QLatin1Char('|')));
    return out;
}
}  // namespace

TEST(TableText, TwoTablesInOneText) {
    EXPECT_EQ(cells(ParseTableText(QStringLiteral("T1"), kTwoTables)), (QStringList{"a|b", "c|d"}));
    EXPECT_EQ(cells(ParseTableText(QStringLiteral("T2"), kTwoTables)), (QStringList{"x"}));
    EXPECT_EQ(cells(ExtractTable(kTwoTables, QStringLiteral("T2"))), (QStringList{"x"}));
}

// A null text, a text cut off before "<///T>", and a text holding only other tables all give the
// same null table of one row by one column.
TEST(TableText, NullCases) {
    for (const QString& text : {QString(), QStringLiteral("a</F><//R>T1"), kTwoTables}) {
        const Table t = ParseTableText(QStringLiteral("T3"), text);
        EXPECT_TRUE(t.isNull());
        EXPECT_EQ(t.rows(), 1);
        EXPECT_EQ(t.cols(), 1);
    }
}

TEST(TableText, EmptyLongAndShortRows) {
    // The width comes from the first row, whose two terminators give two empty cells. The
    // three-field row loses "3" and "only" gains an empty second cell. value() past the last
    // column returns an empty string rather than failing.
    const Table t = ParseTableText(
        QStringLiteral("T"), QStringLiteral("</F></F><//R>1</F>2</F>3</F><//R>only</F><//R>T<///T>"));
    ASSERT_EQ(t.rows(), 3);
    ASSERT_EQ(t.cols(), 2);
    EXPECT_EQ(cells(t), (QStringList{"|", "1|2", "only|"}));  // long row cut, short row padded
    EXPECT_EQ(t.value(2, 7), QString());
}

// Texts with no fields, no rows or stray terminators must each come back from the parser without
// throwing.
TEST(TableText, MalformedInputNeverHangsOrCrashes) {
    for (const QString& text : {QStringLiteral("T<///T>"), QStringLiteral("<//R>T<///T>"), QStringLiteral("abc<///T>T<///T>"),
                                QStringLiteral("</F></F>T<///T>"), QStringLiteral("<///T><///T>T<///T>")}) {
        EXPECT_NO_THROW(ParseTableText(QStringLiteral("T"), text)) << text.toStdString();
    }
}

// An empty cell still writes its own "</F>", so a 1x2 table with one value gives two field
// terminators before the row end.
TEST(TableText, SerialisationIsExact) {
    Table t(1, 2);
    t(0, 0) = QStringLiteral("1");
    EXPECT_EQ(TableToText(t, QStringLiteral("X")), QStringLiteral("1</F></F><//R>X<///T>"));
}

// SplitByDelimiter drops whatever follows the last delimiter ("tail") and gives an empty list when
// there is no delimiter. FindAllPositions counts from 1: "</F>" sits at 2 and 7 in "a</F>b</F>",
// and {0} means no match. The unescaper turns the brace forms back into the angle forms.
TEST(TableText, SplittingProcedures) {
    EXPECT_EQ(SplitByDelimiter(QStringLiteral("a<//R>b<//R>tail"), QStringLiteral("<//R>")), (QStringList{"a", "b"}));
    EXPECT_TRUE(SplitByDelimiter(QStringLiteral("abc"), QStringLiteral("<//R>")).isEmpty());
    EXPECT_EQ(FindAllPositions(QStringLiteral("a</F>b</F>"), QStringLiteral("</F>")), (QList<int>{2, 7}));
    EXPECT_EQ(FindAllPositions(QStringLiteral("abc"), QStringLiteral("</F>")), (QList<int>{0}));
    EXPECT_EQ(UnescapeTableSeparators(QStringLiteral("a{/F}{//R}T{///T}")), QStringLiteral("a</F><//R>T<///T>"));
}

// 32769 one-field rows make the parse throw VbError instead of returning a table.
TEST(TableText, OverflowIsRaised) {
    QString text;
    text.reserve(32769 * 10);
    for (int i = 0; i < 32769; ++i) text += QStringLiteral("1</F><//R>");
    text += QStringLiteral("T<///T>");
    EXPECT_THROW(ParseTableText(QStringLiteral("T"), text), VbError);
}

// The first row's 32768 fields set the width for all 32768 rows, and 32768 x 32768 is 2^30 cells,
// nearly all padding, so the text reads as null. The second text has 1000 complete rows of 1200
// fields, so it needs no padding and reads in full.
TEST(TableText, RowsThatWouldPadBeyondTheTextReadAsNoTable) {
    // Row 0 of 32768 fields over 32767 rows with no field: padding would need 2^30 cells.
    QString text = QStringLiteral("</F>").repeated(32768) + QStringLiteral("<//R>").repeated(32768) + QStringLiteral("T<///T>");
    EXPECT_TRUE(ParseTableText(QStringLiteral("T"), text).isNull());
    // A wide table whose rows are all whole still reads, however many cells it has.
    text = (QStringLiteral("x</F>").repeated(1200) + QStringLiteral("<//R>")).repeated(1000) + QStringLiteral("T<///T>");
    const Table wide = ParseTableText(QStringLiteral("T"), text);
    EXPECT_EQ(wide.rows(), 1000);
    EXPECT_EQ(wide.cols(), 1200);
    EXPECT_EQ(wide.value(999, 1199), QStringLiteral("x"));
}

class TableFileTest : public testsupport::DataRootTest {};

// A file already named "x.dat.tmp" is neither overwritten nor removed, and no other file appears.
// The stored bytes equal EncryptText of the exact serialised text under DataFileKey, and reading
// them back gives an equal table.
TEST_F(TableFileTest, WriteThenReadAndExactBytes) {
    Table t(1, 2);
    t(0, 0) = QStringLiteral("1");
    const QString path = root() + QStringLiteral("/x.dat");
    writeFile(path + ".tmp", "a stored file, not a temporary");
    ASSERT_TRUE(WriteTableFile(t, path, QStringLiteral("X")));
    EXPECT_EQ(readFile(path + ".tmp"), QByteArray("a stored file, not a temporary"));
    EXPECT_EQ(testsupport::filesIn(root()), QStringList({QStringLiteral("x.dat"), QStringLiteral("x.dat.tmp")}));
    EXPECT_EQ(readFile(path), EncryptText(QStringLiteral("1</F></F><//R>X<///T>"), DataFileKey));
    EXPECT_EQ(ReadTableFile(path, QStringLiteral("X")), t);
}

// The two readers differ on a missing or empty file: ReadTableFile gives the null table, while
// ReadTableFileWithKey throws VbError.
TEST_F(TableFileTest, MissingAndEmptyFilesReadAsNull) {
    EXPECT_TRUE(ReadTableFile(root() + QStringLiteral("/none.dat"), QStringLiteral("X")).isNull());
    writeFile(root() + QStringLiteral("/empty.dat"), QByteArray());
    EXPECT_TRUE(ReadTableFile(root() + QStringLiteral("/empty.dat"), QStringLiteral("X")).isNull());
    EXPECT_THROW(ReadTableFileWithKey(root() + QStringLiteral("/none.dat"), QStringLiteral("X"), DataFileKey), VbError);
    EXPECT_THROW(ReadTableFileWithKey(root() + QStringLiteral("/empty.dat"), QStringLiteral("X"), DataFileKey), VbError);
}

// plain.dat holds the text as raw UTF-16 code units. Read with the key "  ", it parses the same as
// the enciphered copy. The optional last argument "b" keeps only the row whose first cell is "b".
TEST_F(TableFileTest, ReadWithKeyDecipheredOrPlain) {
    const QString text = QStringLiteral("a</F>1</F><//R>b</F>2</F><//R>W<///T>");
    writeFile(root() + QStringLiteral("/enc.dat"), EncryptText(text, DataFileKey));
    QByteArray plain(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    writeFile(root() + QStringLiteral("/plain.dat"), plain);
    EXPECT_EQ(cells(ReadTableFileWithKey(root() + "/enc.dat", QStringLiteral("W"), DataFileKey)), (QStringList{"a|1", "b|2"}));
    EXPECT_EQ(cells(ReadTableFileWithKey(root() + "/plain.dat", QStringLiteral("W"), QStringLiteral("  "))), (QStringList{"a|1", "b|2"}));
    EXPECT_EQ(cells(ReadTableFileWithKey(root() + "/enc.dat", QStringLiteral("W"), DataFileKey, QStringLiteral("b"))), (QStringList{"b|2"}));
}

// Rows 3, 6 and 9 carry "m" in column 1. The matches come back with their third column empty,
// though the file holds "z" there, and an empty row is added after them. No match and a missing
// file give the same two-row table starting with "null".
TEST_F(TableFileTest, SelectTableRowsShapes) {
    Table t(10, 3);
    for (int r = 0; r < 10; ++r) {
        t(r, 0) = QString::number(r);
        t(r, 1) = (r % 3 == 0 && r > 0) ? QStringLiteral("m") : QStringLiteral("n");
        t(r, 2) = QStringLiteral("z");
    }
    const QString path = root() + QStringLiteral("/sel.dat");
    WriteTableFile(t, path, QStringLiteral("S"));
    const Table three = SelectTableRows(path, QStringLiteral("S"), 1, QStringLiteral("m"));
    EXPECT_EQ(cells(three), (QStringList{"3|m|", "6|m|", "9|m|", "||"}));
    for (const Table& none : {SelectTableRows(path, QStringLiteral("S"), 1, QStringLiteral("q")),
                              SelectTableRows(root() + "/none.dat", QStringLiteral("S"), 1, QStringLiteral("m"))}) {
        EXPECT_EQ(cells(none), (QStringList{"null|", "|"}));
    }
}

// A write into a missing folder fails with one information prompt naming the file. The two disk
// faults instead give a message that names only their cause and the file.
TEST_F(TableFileTest, WriteEncryptedTextReportsFailure) {
    EXPECT_TRUE(WriteEncryptedText(QStringLiteral("t"), root() + QStringLiteral("/ok.dat")));
    EXPECT_FALSE(WriteEncryptedText(QStringLiteral("t"), root() + QStringLiteral("/no/such/dir/u1.dat")));
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("遇到意外错误！请您退出软件后重新登录本软件再试。\r\r找不到文件夹，无法写入文件 u1.dat。"));
    EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompts.records()[0].style, vbInformation);
    // A full disk and a refused folder name their cause alone: logging in again does not help them.
    const struct {
        int error;
        QString cause;
    } disks[] = {{ENOSPC, QStringLiteral("磁盘空间不足")}, {EACCES, QStringLiteral("没有写入权限")}};
    for (const auto& d : disks) {
        prompts.clear();
        // The fault holds only while `full` lives, so each pass of the loop starts and ends with a
        // writable disk.
        const paths::FullDiskFault full(QString(), d.error);
        EXPECT_FALSE(WriteEncryptedText(QStringLiteral("t"), root() + QStringLiteral("/ok.dat")));
        EXPECT_EQ(prompts.messages(), QStringList{d.cause + QStringLiteral("，无法写入文件 ok.dat。")});
    }
}
