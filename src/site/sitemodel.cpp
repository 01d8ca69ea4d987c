/*
 * Maps page cells to their pixel size and to their ten-row block in SiteSettings, and reads and
 * writes those blocks. GetCellBaseRow is the hinge: ReadCellBlock, LoadCellRecord and
 * CellScratchPicturePath all reach a cell's rows through it. LoadSiteSettings decodes the
 * service's fields into three columns at once, and SiteHasUnpublishedChanges compares two of those
 * columns. CellRecord is shared state: LoadCellRecord rebuilds it, and CellScratchPicturePath
 * reads its entry 0, so the record must be loaded before a path is asked for.
 */
#include "site/sitemodel.h"

#include "foundation/folders.h"
#include "platform/vberror.h"

namespace {

// Pixel size of one cell, held as qint16 to match what GetCellWidth and GetCellHeight return.
struct CellGeometry {
    qint16 width;
    qint16 height;
};

// Width and height of every page cell, by cell number.
constexpr CellGeometry kCells[CellCount] = {
    {156, 150}, {150, 150}, {696, 150}, {1002, 25}, {280, 210}, {350, 210}, {320, 210},
    {950, 50},  {130, 360}, {150, 360}, {340, 215}, {320, 215}, {650, 120}, {130, 70},
    {150, 70},  {670, 70},  {130, 690}, {150, 672}, {670, 672}, {130, 70},  {150, 70},
    {670, 70},  {260, 800}, {670, 800}, {950, 50},  {26, 690},  {26, 690},  {26, 940},
    {26, 690},  {26, 690},  {26, 940},  {1002, 26}, {950, 200},
};

// Guards every index into kCells, so a number outside 0 to 32 yields 0 rather than reading past
// the array.
bool isCell(qint16 cell) { return cell >= 0 && cell < CellCount; }

}  // namespace

qint16 GetCellBaseRow(qint16 cell) {
    // Example: cell 10 gives 101, so its block is rows 101 to 110; cell 24 gives 241, ending at
    // 250, just before 251.
    if (cell >= 0 && cell <= 24) return static_cast<qint16>(1 + 10 * cell);
    // 27 shares the rows of 25 and 30 shares those of 28, so each pair reads the same settings.
    switch (cell) {
    case 25:
    case 27: return 251;
    case 28:
    case 30: return 261;
    case 31: return 271;
    default: return 0;
    }
}

qint16 GetCellWidth(qint16 cell) { return isCell(cell) ? kCells[cell].width : 0; }

qint16 GetCellHeight(qint16 cell) { return isCell(cell) ? kCells[cell].height : 0; }

QString EncodeSiteValue(QString value) {
    // Only angle brackets are escaped; ampersands and other characters pass unchanged.
    value.replace(QLatin1Char('<'), QStringLiteral("&x_;"));
    value.replace(QLatin1Char('>'), QStringLiteral("&d_;"));
    return value;
}

QString DecodeSiteValue(QString value) {
    value.replace(QStringLiteral("&x_;"), QStringLiteral("<"));
    value.replace(QStringLiteral("&d_;"), QStringLiteral(">"));
    return value;
}

void LoadSiteSettings(const QStringList& siteInfoFields) {
    // Throws before SiteSettings is touched, so an oversized list leaves the previous settings in
    // place.
    if (siteInfoFields.size() > SiteSettingsTable::Rows)
        throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("下标越界"));
    SiteSettings.create();
    // Each decoded field goes into all three columns, so right after loading, the publish and
    // published copies agree on every loaded row.
    for (int i = 0; i < siteInfoFields.size(); ++i) {
        const QString v = DecodeSiteValue(siteInfoFields[i]);
        SiteSettings(LocalColumn, i) = v;
        SiteSettings(PublishColumn, i) = v;
        SiteSettings(PublishedColumn, i) = v;
    }
}

bool SiteHasUnpublishedChanges() {
    // Scans every row of the table, not just the loaded ones, and stops at the first difference.
    for (int r = 0; r < SiteSettingsTable::Rows; ++r)
        if (SiteSettings(PublishColumn, r) != SiteSettings(PublishedColumn, r)) return true;
    return false;
}

QString MakeCellForeCode(bool flashTransparent, int vertical, int horizontal) {
    // Example: transparent Flash, middle, centre gives "011", the same as NewFlashForeCode; opaque
    // gives "111".
    return QString::number(flashTransparent ? 0 : 1) + QString::number(vertical) + QString::number(horizontal);
}

CellBlockValues ReadCellBlock(qint16 cell, qint16 column) {
    const int base = GetCellBaseRow(cell);
    QStringList rows;
    // Collects rows R to R+9 in order so the list overload can pick them by CellBlock offset.
    for (int k = 0; k < CellBlock::Rows; ++k) rows.append(SiteSettings(column, base + k));
    return ReadCellBlock(rows);
}

CellBlockValues ReadCellBlock(const QStringList& rows) {
    // QStringList::value gives an empty string past the end, so a short list yields empty fields
    // instead of failing.
    return {rows.value(CellBlock::CellBackground), rows.value(CellBlock::CellForeground),
            rows.value(CellBlock::CellForeWidth),  rows.value(CellBlock::CellForeHeight),
            rows.value(CellBlock::CellForeCode),   rows.value(CellBlock::CellTextHtml),
            rows.value(CellBlock::CellTextStyle)};
}

QString ForeAlignAttributes(const QString& foreCode) {
    // Takes the last two characters, so "011" and "11" both give "11"; a one-character code gives
    // size 1 and returns empty.
    const QString pair = foreCode.right(2);
    if (pair.size() != 2) return QString();
    static const char* const kVertical[] = {"top", "middle", "bottom"};
    static const char* const kHorizontal[] = {"left", "center", "right"};
    // Example: "102" gives v 0 (top) and h 2 (right), producing align="right" valign="top";
    // horizontal is written first.
    const int v = pair[0].unicode() - '0';
    const int h = pair[1].unicode() - '0';
    if (v < 0 || v > 2 || h < 0 || h > 2) return QString();
    return QStringLiteral(" align=\"%1\" valign=\"%2\"")
        .arg(QLatin1String(kHorizontal[h]), QLatin1String(kVertical[v]));
}

// Examples: "111" is opaque, "011" is transparent, and "11" is transparent because it has only two
// digits.
bool ForeCodeTransparent(const QString& foreCode) {
    // Only a three-digit code carries the Flash digit; a two-digit one starts with the vertical
    // alignment, which says nothing about opacity.
    return !(foreCode.size() == 3 && foreCode.startsWith(QLatin1Char('1')));
}

bool IsFlashMovie(const QString& address) {
    // Example: "clip.SWF" lower-cases to ".swf" and matches; an address shorter than four
    // characters is compared whole.
    return address.right(4).toLower() == QLatin1String(".swf");
}

QString CellTextStacking(const QString& style) { return style.left(1); }

// qMax keeps the size at least 0; example: an upperBound of 13 gives 14 empty entries.
void RedimCellRecord(int upperBound) { CellRecord = QStringList(qMax(upperBound + 1, 0)); }

void LoadCellRecord(qint16 cell) {
    // Entry 13 is left empty; entries 3 to 12 take the block rows.
    RedimCellRecord(CellRecordEntry::Last);
    CellRecord[CellRecordEntry::Cell] = QString::number(cell);
    CellRecord[CellRecordEntry::Width] = QString::number(GetCellWidth(cell));
    CellRecord[CellRecordEntry::Height] = QString::number(GetCellHeight(cell));
    const int base = GetCellBaseRow(cell);
    for (int k = 0; k < CellBlock::Rows; ++k)
        CellRecord[CellRecordEntry::FirstBlockRow + k] = SiteSettings(LocalColumn, base + k);
}

QString CellScratchPicturePath(bool foreground) {
    // Reads the cell that LoadCellRecord stored in entry 0.
    const QString cell = CellRecord.value(CellRecordEntry::Cell);
    const QString stem = (foreground ? QStringLiteral("grp") : QStringLiteral("grb")) + cell;
    const QString first = MemberTempPath(stem + QStringLiteral(".jpg"));
    const qint16 base = GetCellBaseRow(static_cast<qint16>(cell.toInt()));
    // Cells 26, 29 and 32 have base 0, so they always get the first name.
    if (base <= 0) return first;
    const int row = base + (foreground ? CellBlock::CellForeground : CellBlock::CellBackground);
    // Example: for cell 5's foreground, the stem is "grp5" and the row is 51 + 1 = 52; if row 52
    // already names grp5.jpg, the answer is grp5_1.jpg.
    if (SiteSettings.value(LocalColumn, row) != first) return first;
    return MemberTempPath(stem + QStringLiteral("_1.jpg"));
}
