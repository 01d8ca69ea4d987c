// The settings table, its escaping, the cell geometry and the editors' record.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "platform/vberror.h"
#include "site/pagefile.h"
#include "site/sitemodel.h"
#include "state/loginstate.h"
#include "support/sitefixture.h"

using testsupport::readFile;

namespace {
class SiteModel : public testsupport::SiteTest {};
}  // namespace

// Each row holds a cell number, its width, its height and its first row in the settings table.
// Cells 0 to 24 start at 10 × cell + 1; for example, cell 2 starts at 21 and cell 10 at 101. Cells
// 25 and 27 share row 251, and cells 28 and 30 share row 261. Cells 26, 29 and 32 have base 0, and
// numbers outside 0–32 (-1, 33, 32767) give zero for all three.
TEST(CellGeometry, EveryCellAndTheNumbersAround) {
    struct Row {
        qint16 cell, width, height, base;
    };
    const Row table[] = {
        {0, 156, 150, 1},     {1, 150, 150, 11},    {2, 696, 150, 21},    {3, 1002, 25, 31},
        {4, 280, 210, 41},    {5, 350, 210, 51},    {6, 320, 210, 61},    {7, 950, 50, 71},
        {8, 130, 360, 81},    {9, 150, 360, 91},    {10, 340, 215, 101},  {11, 320, 215, 111},
        {12, 650, 120, 121},  {13, 130, 70, 131},   {14, 150, 70, 141},   {15, 670, 70, 151},
        {16, 130, 690, 161},  {17, 150, 672, 171},  {18, 670, 672, 181},  {19, 130, 70, 191},
        {20, 150, 70, 201},   {21, 670, 70, 211},   {22, 260, 800, 221},  {23, 670, 800, 231},
        {24, 950, 50, 241},   {25, 26, 690, 251},   {26, 26, 690, 0},     {27, 26, 940, 251},
        {28, 26, 690, 261},   {29, 26, 690, 0},     {30, 26, 940, 261},   {31, 1002, 26, 271},
        {32, 950, 200, 0},    {-1, 0, 0, 0},        {33, 0, 0, 0},        {32767, 0, 0, 0},
    };
    // Each cell is checked against all three functions, and the streamed cell number names the
    // failing one.
    for (const Row& r : table) {
        EXPECT_EQ(GetCellWidth(r.cell), r.width) << r.cell;
        EXPECT_EQ(GetCellHeight(r.cell), r.height) << r.cell;
        EXPECT_EQ(GetCellBaseRow(r.cell), r.base) << r.cell;
    }
}

// For the service, "<" is written as "&x_;" and ">" as "&d_;"; EncodeSiteValue and DecodeSiteValue
// swap them in both directions.
TEST(SiteValues, ServiceEscaping) {
    EXPECT_EQ(DecodeSiteValue(QStringLiteral("&x_;b&d_;粗&x_;/b&d_;")), QStringLiteral("<b>粗</b>"));
    EXPECT_EQ(EncodeSiteValue(QStringLiteral("<a href=\"x\">链接</a>")),
              QStringLiteral("&x_;a href=\"x\"&d_;链接&x_;/a&d_;"));
    // Decoding "<" first: "&x_;d_;" becomes "<d_;", never ">".
    EXPECT_EQ(DecodeSiteValue(QStringLiteral("&&x_;d_;")), QStringLiteral("&<d_;"));
    // A round trip through both functions returns the brackets unchanged.
    EXPECT_EQ(DecodeSiteValue(EncodeSiteValue(QStringLiteral("a<>b"))), QStringLiteral("a<>b"));
}

// ForeAlignAttributes reads the last two characters: the first gives the vertical position (0 top,
// 1 middle, 2 bottom) and the second the horizontal (0 left, 1 center, 2 right). For example,
// "102" reads "02" and gives right and top. One-character codes, empty codes, digits above 2 and
// letters give an empty string.
TEST(SiteValues, ForeCodeAndStyleFormats) {
    const struct {
        const char* code;
        const char* attributes;
    } codes[] = {
        {"00", " align=\"left\" valign=\"top\""},      {"01", " align=\"center\" valign=\"top\""},
        {"02", " align=\"right\" valign=\"top\""},     {"10", " align=\"left\" valign=\"middle\""},
        {"11", " align=\"center\" valign=\"middle\""}, {"12", " align=\"right\" valign=\"middle\""},
        {"20", " align=\"left\" valign=\"bottom\""},   {"21", " align=\"center\" valign=\"bottom\""},
        {"22", " align=\"right\" valign=\"bottom\""},  {"102", " align=\"right\" valign=\"top\""},
        {"2", ""}, {"", ""}, {"13", ""}, {"31", ""}, {"1a", ""}, {"111", " align=\"center\" valign=\"middle\""},
    };
    for (const auto& c : codes)
        EXPECT_EQ(ForeAlignAttributes(QString::fromLatin1(c.code)), QString::fromLatin1(c.attributes)) << c.code;

    // A three-digit code starting with 1 is not transparent, one starting with 0 or 2 is, and
    // shorter codes count as transparent.
    EXPECT_FALSE(ForeCodeTransparent(QStringLiteral("111")));
    EXPECT_TRUE(ForeCodeTransparent(QStringLiteral("011")));
    EXPECT_TRUE(ForeCodeTransparent(QStringLiteral("211")));
    EXPECT_TRUE(ForeCodeTransparent(QStringLiteral("11")));  // two digits: no Flash digit
    EXPECT_TRUE(ForeCodeTransparent(QStringLiteral("12")));
    EXPECT_TRUE(ForeCodeTransparent(QString()));
    // The bool gives the leading digit (true becomes 0, false becomes 1), and the two numbers
    // follow as single digits.
    EXPECT_EQ(MakeCellForeCode(true, 2, 0), QStringLiteral("020"));
    EXPECT_EQ(MakeCellForeCode(false, 1, 1), QStringLiteral("111"));

    // Only a ".swf" ending counts, in any letter case and for a URL or a local path; "swf" in the
    // middle of a name, or without the dot, does not.
    EXPECT_TRUE(IsFlashMovie(QStringLiteral("http://x/A.SWF")));
    EXPECT_TRUE(IsFlashMovie(QStringLiteral("/home/u/m.Swf")));
    EXPECT_FALSE(IsFlashMovie(QStringLiteral("http://x/swf.jpg")));
    EXPECT_FALSE(IsFlashMovie(QStringLiteral("swf")));

    // The stacking value is the style text up to its first comma, and empty text gives empty text.
    EXPECT_EQ(CellTextStacking(QStringLiteral("1,11,")), QStringLiteral("1"));
    EXPECT_EQ(CellTextStacking(QString()), QString());
}

// LoadSiteSettings puts each field into the local, publish and published columns, decoding the
// service escaping on the way. Here that puts 302 fields into rows 0–301.
TEST_F(SiteModel, LoadingFromTheLoginReply) {
    SiteSettings(TemplateColumn, 5) = QStringLiteral("stale");
    QStringList fields;
    for (int i = 0; i < 302; ++i) fields << QString();
    fields[0] = QStringLiteral("carried");
    fields[46] = QStringLiteral("&x_;p&d_;文字&x_;/p&d_;");
    fields[301] = QStringLiteral("#FFFFFF");
    LoadSiteSettings(fields);
    for (int c : {LocalColumn, PublishColumn, PublishedColumn}) {
        EXPECT_EQ(SiteSettings(c, 0), QStringLiteral("carried"));
        EXPECT_EQ(SiteSettings(c, 46), QStringLiteral("<p>文字</p>"));
        EXPECT_EQ(SiteSettings(c, 301), QStringLiteral("#FFFFFF"));
        EXPECT_EQ(SiteSettings(c, 332), QString());  // a shorter row leaves the rest empty
    }
    // Loading clears the template column as well; the stale value in row 5 is gone.
    EXPECT_EQ(SiteSettings(TemplateColumn, 5), QString());
    // Unpublished changes are judged on the publish column only: the local edit in row 7 leaves
    // the answer false, while the publish edit in row 332 makes it true.
    EXPECT_FALSE(SiteHasUnpublishedChanges());
    SiteSettings(LocalColumn, 7) = QStringLiteral("local edit");
    EXPECT_FALSE(SiteHasUnpublishedChanges());
    SiteSettings(PublishColumn, 332) = QStringLiteral("x");
    EXPECT_TRUE(SiteHasUnpublishedChanges());

    // 333 fields fit; 334 do not, and the table stays as it was.
    fields = QStringList(333, QStringLiteral("v"));
    // With 333 fields every row 0–332 is filled, including the last.
    LoadSiteSettings(fields);
    EXPECT_EQ(SiteSettings(PublishedColumn, 332), QStringLiteral("v"));
    fields << QStringLiteral("w");
    // One field too many throws VbError before anything is written, so row 0 still holds the "v"
    // of the load before.
    EXPECT_THROW(LoadSiteSettings(fields), VbError);
    EXPECT_EQ(SiteSettings(LocalColumn, 0), QStringLiteral("v"));
}

// The table has columns 0–3 and rows 0–332. The call operator throws VbError outside those bounds,
// while value() returns an empty string instead.
TEST_F(SiteModel, TableBounds) {
    EXPECT_THROW(SiteSettings(4, 0), VbError);
    EXPECT_THROW(SiteSettings(0, 333), VbError);
    EXPECT_THROW(SiteSettings(-1, 0), VbError);
    EXPECT_EQ(SiteSettings.value(0, 333), QString());
    SiteSettings(1, 7) = QStringLiteral("a");
    SiteSettings.copyColumn(PublishColumn, PublishedColumn);
    EXPECT_EQ(SiteSettings(PublishedColumn, 7), QStringLiteral("a"));
    EXPECT_EQ(SiteSettings.column(PublishColumn).size(), 333);
    // After ResetSiteState the table no longer exists, and any access through the call operator
    // throws.
    ResetSiteState();
    EXPECT_FALSE(SiteSettings.created());
    EXPECT_THROW(SiteSettings(0, 0), VbError);
}

// Ten local rows and ten different publish rows show which column the record is read from.
TEST_F(SiteModel, CellRecordOfTheCellEditor) {
    for (int k = 0; k < 10; ++k) {
        SiteSettings(LocalColumn, 101 + k) = QStringLiteral("row%1").arg(101 + k);
        SiteSettings(PublishColumn, 101 + k) = QStringLiteral("published");
    }
    CellRecord = QStringList{"old"};
    // The record is rebuilt from scratch: the cell number, its width and height, then ten rows
    // read from its base row in the local column, then one empty entry, for 14 entries in total.
    LoadCellRecord(10);
    ASSERT_EQ(CellRecord.size(), 14);
    EXPECT_EQ(CellRecord.mid(0, 3), (QStringList{"10", "340", "215"}));
    for (int k = 0; k < 10; ++k) EXPECT_EQ(CellRecord[3 + k], QStringLiteral("row%1").arg(101 + k));
    EXPECT_EQ(CellRecord[13], QString());
    // The argument is the highest index, so 4 gives five empty entries.
    RedimCellRecord(4);
    EXPECT_EQ(CellRecord, QStringList(5));
}

TEST_F(SiteModel, PagesAreGbkWithCarriageReturnsAlone) {
    // Chinese text in GBK; a character GBK lacks becomes "?". No LF, none after the last line.
    WritePageFile(QStringLiteral("t.html"), JoinPageLines({QStringLiteral("中文"), QStringLiteral("한a"), QString()}));
    // Lines are joined by a lone "\r", so the trailing empty element gives the final carriage
    // return.
    EXPECT_EQ(readFile(SitePagePath(QStringLiteral("t.html"))), QByteArray("\xD6\xD0\xCE\xC4\r?a\r"));
    // Pages are written under the user folder's temp directory.
    EXPECT_EQ(SitePagePath(QStringLiteral("t.html")), UserFolder + QStringLiteral("/temp/t.html"));
    // A whole replacement: the old, longer page leaves nothing behind.
    WritePageFile(QStringLiteral("t.html"), QStringLiteral("x"));
    EXPECT_EQ(readFile(SitePagePath(QStringLiteral("t.html"))), QByteArray("x"));
    QDir(UserFolder + QStringLiteral("/temp")).removeRecursively();
    // Once the temp directory is gone, writing throws VbError instead of creating the directory
    // again.
    EXPECT_THROW(WritePageFile(QStringLiteral("t.html"), QStringLiteral("x")), VbError);
}
