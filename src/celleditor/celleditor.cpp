/*
 * Works out what the cell editor shows and stores for a cell: the canvas in twips around a cell
 * sized in pixels, the margin guide lines, and the foreground fields, panels and labels taken from
 * CellRecord. The text style row is split by CellTextStyle::read into fields in
 * kCellTextStyleOrder, given defaults and pushed into a TextPanelState by ReadCellTextStyle.
 * WriteCellTextStyle rebuilds the row from the panel but takes both colours from the CellTextStyle
 * passed in, so that value must come from the read (and ApplyBackStyle) first. The underline and
 * strike-through flags are read and written through the one table kCellTextStyleFlags.
 */
#include "celleditor/celleditor.h"

#include "foundation/htmltext.h"
#include "platform/serviceconfig.h"
#include "platform/vbtext.h"
#include "site/pagegenerators.h"
#include "site/sitemodel.h"
#include "state/loginstate.h"

#include <algorithm>
#include <array>
#include <utility>

// Example for a 300×200 cell with the design room: w 4500, h 3000; the width fits, so the frame
// stays 12420 wide; needed 7795 exceeds the viewport's 6960, so the bar scrolls 835, opens at 835,
// and the view is QRect(3960, 4395, 4500, 3000).
CanvasLayout LayOutCanvas(int widthPx, int heightPx, QSize room) {
    using namespace CellCanvas;
    CanvasLayout c;
    const int w = widthPx * kTwipsPerPixel;
    const int h = heightPx * kTwipsPerPixel;
    // The bar runs a pixel past the part of the frame in sight; above the cell the settings, under
    // it a margin.
    const int neededWidth = w + kHScrollWidth - kFrameWidth;
    const int needed = kViewTop + h + 400;
    // std::max keeps each upper bound at least the lower one, which std::clamp requires even when
    // the room given is smaller than the design.
    c.viewportWidth = std::clamp(neededWidth, kHScrollWidth, std::max(kHScrollWidth, room.width()));
    c.viewportHeight = std::clamp(needed, kVScrollHeight, std::max(kVScrollHeight, room.height()));
    int top = kViewTop;
    if (neededWidth > c.viewportWidth) {
        c.frameWidth = w;
        c.hscEnabled = true;
        // The bar's range is at least one pixel even when the overflow is smaller.
        c.hscMax = std::max(kTwipsPerPixel, w - c.viewportWidth);
    } else {
        // A narrower cell keeps the design frame width and is centred in it.
        c.frameWidth = std::max(kFrameWidth, w);
    }
    if (needed > c.viewportHeight) {
        c.frameHeight = needed;
        c.vscEnabled = true;
        c.vscMax = c.frameHeight - c.viewportHeight;
        // The settings scroll out of sight only where that brings the whole cell into it.
        if (h <= c.viewportHeight - (kVScrollHeight - kFrameHeight)) c.vscOpening = std::min(c.vscMax, kViewTop);
    } else {
        c.frameHeight = kFrameHeight + c.viewportHeight - kVScrollHeight;
        // Centred in the part of the viewport below the settings area.
        top = (c.viewportHeight - kInfoHeight - h) / 2 + kInfoHeight;
    }
    c.view = QRect((c.frameWidth - w) / 2, top, w, h);
    return c;
}

GuideLines EdgeGuideLines(const QRect& view) {
    // Each line starts on the view's edge, the place of a zero margin.
    return {view.top(), view.top() + view.height(), view.left(), view.left() + view.width()};
}

std::optional<int> MarginValue(const QString& text) {
    // The margin is a 16-bit whole number; a value outside it is no usable margin either.
    if (const std::optional<qint16> m = vb::CInt(vb::Trim(text))) return *m;
    return std::nullopt;
}

void PlaceGuideLine(GuideLines& lines, const QRect& view, int side, int marginPx) {
    using namespace CellCanvas;
    // Example: a 10-pixel margin is 150 twips; with the view's top at 4395 and height 3000, side 0
    // puts the top line at 4545 and side 1 puts the bottom line at 7245.
    const int m = marginPx * kTwipsPerPixel;
    switch (side) {
    case 0: lines.top = view.top() + m; break;
    case 1: lines.bottom = view.top() + view.height() - m; break;
    case 2: lines.left = view.left() + m; break;
    default: lines.right = view.left() + view.width() - m; break;
    }
}

QString CellSizeLabel(const QString& cell, const QString& width, const QString& height) {
    QString area = cell;
    if (cell == QLatin1String("28")) area = QStringLiteral("26");
    else if (cell == QLatin1String("31")) area = QStringLiteral("27");
    return area + QStringLiteral("区 [区域大小：") + width + QStringLiteral("×") + height + QStringLiteral("(像素)]");
}

namespace {

// A stored alignment digit as a list item: "0" item 1, "1" item 0, "2" item 2; -1 leaves the list.
int AlignmentItem(QChar digit) {
    if (digit == u'0') return 1;
    if (digit == u'1') return 0;
    if (digit == u'2') return 2;
    return -1;
}

// The inverse of AlignmentItem; item 0 and any other item, -1 included, give "1".
QString AlignmentDigit(int item) {
    if (item == 1) return QStringLiteral("0");
    if (item == 2) return QStringLiteral("2");
    return QStringLiteral("1");
}

// A stored list code as an item of a list of `count` items, or -1 (the list stays as it was).
int ListItem(const QString& code, int count) {
    // Example with count 3: "2" gives 2, " 1 " gives 1 after trimming, "3" or a non-number gives
    // -1.
    bool ok = false;
    const int item = code.trimmed().toInt(&ok);
    return ok && item >= 0 && item < count ? item : -1;
}

// A negative item leaves the list as it was.
void Select(int& list, int item) {
    if (item >= 0) list = item;
}

// The value packs red in its low byte, then green, then blue, the form SwatchColorText builds.
QColor ColorOf(qint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

}  // namespace

ForegroundFields ReadForegroundFields(const QStringList& record) {
    ForegroundFields f;
    const QString foreground = record.value(4);
    // Without a foreground the row shows the cell's own size and the first item of both lists.
    if (foreground.isEmpty()) {
        f.width = record.value(1);
        f.height = record.value(2);
        f.vertical = 0;
        f.horizontal = 0;
        return f;
    }
    f.width = record.value(5);
    f.height = record.value(6);
    const QString code = record.value(7);
    // The last digit before it is the vertical one and the last digit is the horizontal one: "012"
    // gives vertical item 0, horizontal item 2, and Flash ticked. A one-digit code "2" sets both
    // lists from that same digit.
    const QString lastTwo = code.right(2);
    if (!lastTwo.isEmpty()) {
        f.vertical = AlignmentItem(lastTwo.front());
        f.horizontal = AlignmentItem(lastTwo.back());
    }
    if (IsFlashMovie(foreground)) {
        f.flashShown = true;
        // Only a three-digit code carries the Flash digit; otherwise the design tick stays.
        if (code.size() >= 3) {
            f.flashSet = true;
            f.flashTicked = code.front() == u'0';
        }
    }
    return f;
}

CellPanels PanelsForCell(const QString& cell, bool musicOccupiesText) {
    CellPanels p;
    // Each such cell keeps its background fixed, so the info panel replaces the background row
    // with this note.
    const auto note = [&p](const QString& what) {
        p.backgroundInfo = true;
        p.backgroundNote = QStringLiteral("注：当前区域的背景部分是“") + what +
                           QStringLiteral("”，因此您不能设置本区域的背景图。");
    };
    if (cell == QLatin1String("1") || cell == QLatin1String("5") || cell == QLatin1String("9")) {
        p.backgroundInfo = true;
        // Cells 1, 5 and 9 show upload buttons 0, 1 and 2.
        p.uploadButton = cell == QLatin1String("1") ? 0 : cell == QLatin1String("5") ? 1 : 2;
    } else if (cell == QLatin1String("4")) {
        p.textInfo = musicOccupiesText;
    } else if (cell == QLatin1String("12")) {
        p.foreground12 = true;
    } else if (cell == QLatin1String("6")) {
        note(QStringLiteral("留言簿"));
    } else if (cell == QLatin1String("11")) {
        note(QStringLiteral("微博"));
    } else if (cell == QLatin1String("17")) {
        note(QStringLiteral("首页相册框"));
    } else if (cell == QLatin1String("18")) {
        note(QStringLiteral("首页相册"));
    } else if (cell == QLatin1String("22")) {
        note(QStringLiteral("博客标题列表"));
    } else if (cell == QLatin1String("23")) {
        note(QStringLiteral("博客"));
    }
    return p;
}

QString CellTextForEditing(const QString& cellText) { return UnescapeHtmlText(cellText, {.lineBreaks = true}); }

bool ShowsTextHint(bool textInfoShown, const QString& text, const QString& hintFlag) {
    // The hint comes only when the text panel itself is shown, holds text, and has not been
    // dismissed with flag "1".
    return !textInfoShown && !text.isEmpty() && hintFlag != QLatin1String("1");
}

QString CellEditorAdUrl(const QDate& today) {
    return QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Advertising) +
           QStringLiteral("/pwtd/") + WeeklyFolderName(today) + QStringLiteral("/setpic.html") + AdvertisementPageQuery();
}

QString CellEditorHelpUrl() {
    return QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Main) +
           QStringLiteral("/setpic.html") + MemberPageQuery();
}

QString PreselectedFont(const QStringList& fonts) {
    // The order sets the preference: the first of these two fonts found in the list wins.
    for (const QString& name : {QStringLiteral("华文新魏"), QStringLiteral("宋体")})
        if (fonts.contains(name)) return name;
    return QString();
}

namespace {
// The row's fields in their stored order, its separator, and the row's length in separators (the
// fields past the last one stay empty).
constexpr auto kCellTextStyleOrder = std::to_array<QString CellTextStyle::*>({
    &CellTextStyle::stacking,  &CellTextStyle::alignment, &CellTextStyle::margins,       &CellTextStyle::fontSize,
    &CellTextStyle::fontName,  &CellTextStyle::fontColor, &CellTextStyle::backColor,     &CellTextStyle::fontStyle,
    &CellTextStyle::underline, &CellTextStyle::strikeThrough, &CellTextStyle::artText,   &CellTextStyle::scrolling,
    &CellTextStyle::scrollSpeed});
constexpr QChar kCellTextStyleSeparator = u',';
constexpr qsizetype kCellTextStyleSeparators = 18;
// There are 13 fields and 18 separators, so write() pads with 5 more commas; the assert keeps that
// padding count from going negative.
static_assert(kCellTextStyleOrder.size() <= kCellTextStyleSeparators);

// A flag of the style and the panel's box that shows it: "1" for a ticked box, and for an unticked
// one the text the rows have always held there. Each flag names its off text, so that a flag added
// later gives it the empty text of the rows stored before it and leaves them byte for byte.
struct CellTextStyleFlag {
    constexpr CellTextStyleFlag(QString CellTextStyle::*field, bool TextPanelState::*box, QLatin1String off)
        : field(field), box(box), off(off) {}
    QString CellTextStyle::*field;
    bool TextPanelState::*box;
    QLatin1String off;
};
// Read (ReadCellTextStyle) and write (WriteCellTextStyle) both walk this table, so one entry here
// adds a flag to both.
constexpr auto kCellTextStyleFlags = std::to_array<CellTextStyleFlag>({
    {&CellTextStyle::underline, &TextPanelState::underline, QLatin1String("0")},
    {&CellTextStyle::strikeThrough, &TextPanelState::strikethru, QLatin1String("0")},
});
}  // namespace

CellTextStyle CellTextStyle::read(const QString& row) {
    CellTextStyle style;
    QString rest = row;
    // Example: "1,11,0/0/0/0/,12" gives stacking "1", alignment "11" and margins "0/0/0/0/", but
    // fontSize stays empty because no comma ends "12".
    for (QString CellTextStyle::*field : kCellTextStyleOrder) {
        // Past the last separator nothing is ended by one: the later fields read empty.
        const qsizetype end = rest.indexOf(kCellTextStyleSeparator);
        if (end < 0) break;
        style.*field = rest.left(end);
        rest = rest.mid(end + 1);
    }
    return style;
}

QString CellTextStyle::write() const {
    QString out;
    for (QString CellTextStyle::*field : kCellTextStyleOrder) out += this->*field + kCellTextStyleSeparator;
    // A row written from empty fields is thus 18 commas.
    return out + QString(kCellTextStyleSeparators - qsizetype(kCellTextStyleOrder.size()), kCellTextStyleSeparator);
}

CellTextStyle ReadCellTextStyle(const QString& row, const QStringList& fonts, TextPanelState& panel) {
    CellTextStyle f = CellTextStyle::read(row);
    const auto orDefault = [](QString& field, const QString& value) {
        if (field.isEmpty()) field = value;
    };
    orDefault(f.stacking, QStringLiteral("1"));
    orDefault(f.alignment, QStringLiteral("11"));
    orDefault(f.margins, QStringLiteral("0/0/0/0/"));
    orDefault(f.fontSize, QStringLiteral("12"));
    orDefault(f.fontName, QStringLiteral("宋体"));
    orDefault(f.artText, QStringLiteral("0"));
    orDefault(f.scrolling, QStringLiteral("0"));
    orDefault(f.scrollSpeed, QStringLiteral("0"));

    // Stacking "1" selects item 0 and "2" item 1; "0" or "3" give a negative item and the list
    // keeps its selection.
    Select(panel.layer, ListItem(f.stacking, 3) - 1);
    const QString align = f.alignment;
    if (!align.isEmpty()) {
        // The first digit is horizontal and the last vertical, the reverse of the foreground
        // code's order.
        Select(panel.alignH, AlignmentItem(align.front()));
        Select(panel.alignV, AlignmentItem(align.back()));
    }
    QString margins = f.margins;
    // After each box the text is cut past its first slash, so the boxes take the pieces in turn;
    // an empty piece becomes "0".
    for (QString& box : panel.margins) {
        const QString piece = GetTextBefore(margins, QStringLiteral("/"));
        box = piece.isEmpty() ? QStringLiteral("0") : piece;
        const qsizetype slash = margins.indexOf(QLatin1Char('/'));
        margins = slash < 0 ? QString() : margins.mid(slash + 1);
    }
    panel.fontSize = f.fontSize;
    // A font missing from cobFont's items leaves the selection as it was, while fontName keeps the
    // stored name.
    if (fonts.contains(f.fontName)) panel.font = f.fontName;
    const QString type = f.fontStyle;
    // Any code but "1" to "3" shows as regular.
    panel.fontType = type == QLatin1String("1") ? 1 : type == QLatin1String("2") ? 2 : type == QLatin1String("3") ? 3 : 0;
    for (const CellTextStyleFlag& flag : kCellTextStyleFlags) panel.*flag.box = f.*flag.field == QLatin1String("1");
    Select(panel.art, ListItem(f.artText, 3));

    const bool art = f.artText != QLatin1String("0");
    // The default colour depends on the art mode: white for art text, black otherwise.
    if (f.fontColor.isEmpty()) f.fontColor = art ? QStringLiteral("#FFFFFF") : QStringLiteral("#000000");
    panel.fontColor = ColorOf(HtmlToColor(QString(f.fontColor)));
    if (!f.backColor.isEmpty()) {
        panel.backColor = ColorOf(HtmlToColor(QString(f.backColor)));
        panel.noBackColor = false;
    } else if (art) {
        panel.noBackColor = false;
    }
    // Rewriting backColor from the panel makes the returned field match what the controls show.
    ApplyBackStyle(panel.noBackColor, panel.backColor, f);

    // Scrolling takes items 0 to 4, speed items 0 to 14 of kSpeedItems.
    Select(panel.scrolling, ListItem(f.scrolling, 5));
    Select(panel.speed, ListItem(f.scrollSpeed, 15));
    return f;
}

// The packing is the inverse of ColorOf: red + 256 × green + 65536 × blue.
QString SwatchColorText(const QColor& c) { return ColorToHtml(c.red() + 256 * c.green() + 65536 * c.blue()); }

void ApplyBackStyle(bool noBackColor, const QColor& swatch, CellTextStyle& fields) {
    fields.backColor = noBackColor ? QString() : SwatchColorText(swatch);
}

QString ForeCodeFromControls(bool flashTicked, int verticalItem, int horizontalItem) {
    return MakeCellForeCode(flashTicked, AlignmentDigit(verticalItem).toInt(), AlignmentDigit(horizontalItem).toInt());
}

QString WriteCellTextStyle(const TextPanelState& panel, const CellTextStyle& fields) {
    QString margins;
    // Each box is trimmed and followed by a slash: " 5", "0", "0", "0" give "5/0/0/0/".
    for (const QString& m : panel.margins) margins += m.trimmed() + QStringLiteral("/");
    CellTextStyle row{
        .stacking = QString::number(panel.layer + 1),
        .alignment = AlignmentDigit(panel.alignH) + AlignmentDigit(panel.alignV),
        .margins = margins,
        .fontSize = panel.fontSize,
        .fontName = panel.font,
        .fontColor = fields.fontColor,
        .backColor = fields.backColor,
        .fontStyle = QString::number(panel.fontType),
        .artText = QString::number(panel.art),
        .scrolling = QString::number(panel.scrolling),
        .scrollSpeed = QString::number(panel.speed),
    };
    for (const CellTextStyleFlag& flag : kCellTextStyleFlags)
        row.*flag.field = panel.*flag.box ? QStringLiteral("1") : QString(flag.off);
    return row.write();
}
