// The text layer fragment built from the editor's text and text panel.
#include <gtest/gtest.h>

#include "celleditor/textlayer.h"
#include "site/pagefile.h"

namespace {

// A 300 x 200 cell, 宋体 12 in black, centred, no margins.
CellEditorSnapshot Editor(const QString& text, std::array<QString, 4> margins = {QStringLiteral("0"), QStringLiteral("0"),
                                                                                  QStringLiteral("0"), QStringLiteral("0")}) {
    CellEditorSnapshot e;
    // Fourteen entries, as the editor's record has; entries 1 and 2 are the cell's width and
    // height that the layer reads (the failing cases below change entry 1 to test the width).
    e.record = QStringList(14);
    e.record[0] = QStringLiteral("3");
    e.record[1] = QStringLiteral("300");
    e.record[2] = QStringLiteral("200");
    e.text = text;
    // Margins are in the order top, bottom, left, right, the order the layout cases pass them in.
    e.panel.margins = margins;
    e.panel.font = QStringLiteral("宋体");
    e.panel.fontSize = QStringLiteral("12");
    return e;
}

// The layer takes these fields by reference and completes their colours ("FF0000" comes back as
// "#FF0000"), so a test that checks them needs its own copy.
CellTextStyle Fields(const QString& color = QStringLiteral("#000000"), const QString& back = QString()) {
    return CellTextStyle{.fontColor = color, .backColor = back};
}

// The expected wrapper for the snapshot's 宋体 12 text; it only matches when the fields hold
// "#000000" and no background colour, as Fields() gives by default.
QString Font(const QString& inner) {
    return QStringLiteral("<font style=\"FONT-FAMILY: 宋体; COLOR: #000000; FONT-SIZE: 12px\">") + inner +
           QStringLiteral("</font>");
}

// The alignment the default panel puts on the content cell and, in the scrolling cases, on the
// table inside the marquee.
const QString kCentre = QStringLiteral(" align=\"center\" valign=\"middle\"");
// The outer table takes the width from record entry 1 (300) and never a height.
const QString kTableOpen = QStringLiteral("<table width=\"300\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">");

// The one-cell table that a cell without margins gives.
QString Whole(const QString& content) {
    // With no margins the single cell carries the whole cell's width and height as well as the
    // alignment.
    return JoinPageLines({kTableOpen, QStringLiteral("  <tr>"),
                          QStringLiteral("    <td width=\"300\" height=\"200\"") + kCentre + QLatin1Char('>') + content +
                              QStringLiteral("</td>"),
                          QStringLiteral("  </tr>"), QStringLiteral("</table>")});
}

// Rows written "cell, cell | cell, cell": a cell is its attributes, "-" for none, and a trailing
// "*" marks the content cell (which gets the alignment and the text).
QString Grid(const QString& rows, const QString& content) {
    // The expected fragment is built line by line in the same indentation the layer writes: two
    // spaces for a row, four for a cell.
    QStringList lines{kTableOpen};
    for (const QString& row : rows.split(QStringLiteral(" | "))) {
        lines << QStringLiteral("  <tr>");
        for (QString cell : row.split(QStringLiteral(", "))) {
            // The '*' is cut off before trimming, so "width=\"270\" height=\"200\" *" leaves the
            // attributes "width=\"270\" height=\"200\"" with no trailing space.
            const bool isContent = cell.endsWith(QLatin1Char('*'));
            if (isContent) cell.chop(1);
            cell = cell.trimmed();
            // "-" and an empty cell both give a bare "<td>" with no space after it.
            const QString attributes = cell == QLatin1String("-") || cell.isEmpty() ? QString() : QLatin1Char(' ') + cell;
            // The alignment follows the cell's own attributes, so the content cell reads, for
            // example, "<td height=\"195\" align=\"center\" valign=\"middle\">".
            lines << QStringLiteral("    <td") + attributes + (isContent ? kCentre : QString()) + QLatin1Char('>') +
                         (isContent ? content : QString()) + QStringLiteral("</td>");
        }
        lines << QStringLiteral("  </tr>");
    }
    lines << QStringLiteral("</table>");
    return JoinPageLines(lines);
}

}  // namespace

TEST(TextLayer, SixteenMarginLayouts) {
    // Top 10, bottom 5, left 20, right 30, each on or off, in a 300 x 200 cell.
    struct Case {
        const char* t;
        const char* b;
        const char* l;
        const char* r;
        const char* rows;
    };
    // The sixteen cases count in binary over top, bottom, left and right, with top the highest
    // bit. With top 10 and bottom 5 the content row is 200 − 10 − 5 = 185 high, and with left 20
    // and right 30 it is 300 − 50 = 250 wide. The column widths go on the first row, which is the
    // content row only when there is no top margin. Each height goes on a row's first cell.
    const Case cases[] = {
        {"0", "0", "0", "0", "width=\"300\" height=\"200\" *"},
        {"0", "0", "0", "30", "width=\"270\" height=\"200\" *, width=\"30\""},
        {"0", "0", "20", "0", "width=\"20\" height=\"200\", width=\"280\" *"},
        {"0", "0", "20", "30", "width=\"20\" height=\"200\", width=\"250\" *, width=\"30\""},
        {"0", "5", "0", "0", "height=\"195\" * | height=\"5\""},
        {"0", "5", "0", "30", "width=\"270\" height=\"195\" *, width=\"30\" | height=\"5\", -"},
        {"0", "5", "20", "0", "width=\"20\" height=\"195\", width=\"280\" * | height=\"5\", -"},
        {"0", "5", "20", "30", "width=\"20\" height=\"195\", width=\"250\" *, width=\"30\" | height=\"5\", -, -"},
        {"10", "0", "0", "0", "height=\"10\" | height=\"190\" *"},
        {"10", "0", "0", "30", "width=\"270\" height=\"10\", width=\"30\" | height=\"190\" *, -"},
        {"10", "0", "20", "0", "width=\"20\" height=\"10\", width=\"280\" | height=\"190\", *"},
        {"10", "0", "20", "30", "width=\"20\" height=\"10\", width=\"250\", width=\"30\" | height=\"190\", *, -"},
        {"10", "5", "0", "0", "height=\"10\" | height=\"185\" * | height=\"5\""},
        {"10", "5", "0", "30", "width=\"270\" height=\"10\", width=\"30\" | height=\"185\" *, - | height=\"5\", -"},
        {"10", "5", "20", "0", "width=\"20\" height=\"10\", width=\"280\" | height=\"185\", * | height=\"5\", -"},
        {"10", "5", "20", "30",
         "width=\"20\" height=\"10\", width=\"250\", width=\"30\" | height=\"185\", *, - | height=\"5\", -, -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.t, c.b, c.l, c.r).toStdString());
        // Fresh fields for each case, because the call may rewrite them.
        CellTextStyle fields = Fields();
        const auto out = CreateCutPicHtml(Editor(QStringLiteral("字"), {QString::fromLatin1(c.t), QString::fromLatin1(c.b),
                                                                       QString::fromLatin1(c.l), QString::fromLatin1(c.r)}),
                                          fields);
        // The result is optional; ASSERT stops the case before an empty one would be dereferenced.
        ASSERT_TRUE(out);
        EXPECT_EQ(*out, Grid(QString::fromLatin1(c.rows), Font(QStringLiteral("字"))));
    }
}

TEST(TextLayer, MarginsAsTypedAndTheirLimits) {
    // These fields already hold "#000000", so completing them changes nothing between the calls
    // that share them.
    CellTextStyle fields = Fields();
    // All four, exactly as the layout's example reads.
    EXPECT_EQ(CreateCutPicHtml(Editor(QStringLiteral("字"), {QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("20"),
                                                            QStringLiteral("20")}),
                               fields),
              JoinPageLines({kTableOpen, QStringLiteral("  <tr>"), QStringLiteral("    <td width=\"20\" height=\"10\"></td>"),
                             QStringLiteral("    <td width=\"260\"></td>"), QStringLiteral("    <td width=\"20\"></td>"),
                             QStringLiteral("  </tr>"), QStringLiteral("  <tr>"),
                             QStringLiteral("    <td height=\"180\"></td>"),
                             QStringLiteral("    <td align=\"center\" valign=\"middle\">") + Font(QStringLiteral("字")) +
                                 QStringLiteral("</td>"),
                             QStringLiteral("    <td></td>"), QStringLiteral("  </tr>"), QStringLiteral("  <tr>"),
                             QStringLiteral("    <td height=\"10\"></td>"), QStringLiteral("    <td></td>"),
                             QStringLiteral("    <td></td>"), QStringLiteral("  </tr>"), QStringLiteral("</table>")}));
    // 2.5 is tested as 2: written as typed (trimmed), the content computed with 2.
    EXPECT_EQ(CreateCutPicHtml(Editor(QStringLiteral("字"), {QStringLiteral(" 2.5 "), QStringLiteral("0"), QStringLiteral("0"),
                                                            QStringLiteral("0")}),
                               fields),
              Grid(QStringLiteral("height=\"2.5\" | height=\"198\" *"), Font(QStringLiteral("字"))));
    // A negative margin matches no layout: the fragment is empty.
    EXPECT_EQ(CreateCutPicHtml(Editor(QStringLiteral("字"), {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("-5"),
                                                            QStringLiteral("0")}),
                               fields),
              QString());

    // What is no 16-bit whole number gives no fragment at all, and the colours stay as they were.
    struct Failing {
        // The width goes into record entry 1. Top and left are margins; bottom and right stay "0".
        const char* width;
        const char* top;
        const char* left;
    };
    // A fraction passes only within range: " 2.5 " above is accepted, while "32767.5" is refused.
    // In the last case the content width is 32767 − (−5) − 0 = 32772, which is past 32767, so it
    // fails before any layout is matched. A plain negative margin instead gives an empty fragment.
    for (const Failing& f : {Failing{"300", "abc", "0"}, Failing{"300", "", "0"}, Failing{"300", "40000", "0"},
                             Failing{"300", "32767.5", "0"}, Failing{"40000", "0", "0"}, Failing{"", "0", "0"},
                             Failing{"32767", "0", "-5"}}) {  // the last: the content width overflows
        SCOPED_TRACE(std::string(f.width) + " / " + f.top + " / " + f.left);
        CellEditorSnapshot e = Editor(QStringLiteral("字"), {QString::fromLatin1(f.top), QStringLiteral("0"),
                                                            QString::fromLatin1(f.left), QStringLiteral("0")});
        e.record[1] = QString::fromLatin1(f.width);
        // The colour is given without '#'. A call that completed the fields would leave "#FF0000",
        // so still reading "FF0000" shows that a failing call left them alone.
        CellTextStyle plain = Fields(QStringLiteral("FF0000"));
        // A failure is no value at all, which is not the same as the empty fragment a negative
        // margin gives.
        EXPECT_FALSE(CreateCutPicHtml(e, plain));
        EXPECT_EQ(plain.fontColor, QStringLiteral("FF0000"));
    }
}

TEST(TextLayer, EscapingAndBlankText) {
    CellTextStyle fields = Fields();
    // A missing value becomes "?", so a failure can never pass for an empty fragment.
    const auto layer = [&](const QString& text) { return CreateCutPicHtml(Editor(text), fields).value_or(QStringLiteral("?")); };
    // Spaces become "&nbsp;", and the text is wrapped in the font tag and the one-cell table.
    EXPECT_EQ(layer(QStringLiteral("你好 世界")), Whole(Font(QStringLiteral("你好&nbsp;世界"))));
    EXPECT_EQ(layer(QStringLiteral("<b>x</b>")), Whole(Font(QStringLiteral("&lt;b&gt;x&lt;/b&gt;"))));
    // As the expected text shows, "\r\n" becomes "<br>", angle brackets are escaped, and "script"
    // in any case becomes "img", even inside a word.
    EXPECT_EQ(layer(QStringLiteral("subscription\r\n<Script>")),
              Whole(Font(QStringLiteral("subimgion<br>&lt;img&gt;"))));
    // Blank text: its escaped self, nothing read past it (not even a margin that is no number).
    CellEditorSnapshot blank = Editor(QStringLiteral("   "), {QStringLiteral("x"), QString(), QString(), QString()});
    CellTextStyle untouched = Fields(QStringLiteral("FF0000"));
    // Blank text returns at once, before the margins are read, with no table or font around it;
    // the "x" margin would otherwise fail the call.
    EXPECT_EQ(CreateCutPicHtml(blank, untouched), QStringLiteral("&nbsp;&nbsp;&nbsp;"));
    EXPECT_EQ(untouched.fontColor, QStringLiteral("FF0000"));
    // Empty text gives an empty string as a value, not a failure; a failure would show as "?".
    EXPECT_EQ(layer(QString()), QString());
}

TEST(TextLayer, DecorationsColoursAndArtText) {
    // Going by the cases, fontType 1 is italic (EM), 2 is bold (STRONG) and 3 is both. art 1 is a
    // shadow DIV and art 2 a glow SPAN, each written without the font tag.
    struct Case {
        const char* name;
        int fontType;
        bool underline, strike;
        int art;
        const char* color;
        const char* back;
        const char* styled;  // the content cell's text
    };
    // Art with an empty background colour falls back to a shadow of #FF0000 or a glow of #00CCCC;
    // a background colour replaces either one.
    const Case cases[] = {
        {"all three decorations", 1, true, true, 0, "#000000", "",
         "<font style=\"FONT-FAMILY: 宋体; COLOR: #000000; FONT-SIZE: 12px\"><EM><span style=\"text-decoration: underline;\">"
         "<span style=\"text-decoration: line-through;\">字</span></span></EM></font>"},
        {"bold", 2, false, false, 0, "#000000", "", "<font style=\"FONT-FAMILY: 宋体; COLOR: #000000; FONT-SIZE: 12px\"><STRONG>字</STRONG></font>"},
        {"bold italic, background, colours completed", 3, false, false, 0, "FF0000", "00ff00",
         "<font style=\"BACKGROUND-COLOR: #00ff00; FONT-FAMILY: 宋体; COLOR: #FF0000; FONT-SIZE: 12px\"><STRONG><EM>字</EM></STRONG></font>"},
        {"shadow, default colour", 0, false, false, 1, "#FFFFFF", "",
         "<DIV style=\"FONT-SIZE: 12px; FILTER: shadow(color=#FF0000); WIDTH: 100%; COLOR: #FFFFFF; LINE-HEIGHT: 150%; "
         "FONT-FAMILY: 宋体\">字</DIV>"},
        {"shadow, background colour", 0, false, false, 1, "#FFFFFF", "#123456",
         "<DIV style=\"FONT-SIZE: 12px; FILTER: shadow(color=#123456); WIDTH: 100%; COLOR: #FFFFFF; LINE-HEIGHT: 150%; "
         "FONT-FAMILY: 宋体\">字</DIV>"},
        {"glow, default colour", 0, false, false, 2, "#FFFFFF", "",
         "<SPAN style=\"DISPLAY: inline-block; FILTER: glow(color=#00CCCC,strength=3); COLOR:#FFFFFF; LINE-HEIGHT: 1.3em; "
         "FONT-SIZE: 12px; FONT-FAMILY: 宋体\">字</SPAN>"},
        {"glow, background colour", 0, false, false, 2, "#FFFFFF", "#123456",
         "<SPAN style=\"DISPLAY: inline-block; FILTER: glow(color=#123456,strength=3); COLOR:#FFFFFF; LINE-HEIGHT: 1.3em; "
         "FONT-SIZE: 12px; FONT-FAMILY: 宋体\">字</SPAN>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellEditorSnapshot e = Editor(QStringLiteral("字"));
        e.panel.fontType = c.fontType;
        e.panel.underline = c.underline;
        e.panel.strikethru = c.strike;
        e.panel.art = c.art;
        // The "#" in each expected style shows the completion: "FF0000" and "00ff00" are written
        // as "#FF0000" and "#00ff00", with their case kept.
        CellTextStyle fields = Fields(QString::fromLatin1(c.color), QString::fromLatin1(c.back));
        EXPECT_EQ(CreateCutPicHtml(e, fields), Whole(QString::fromUtf8(c.styled)));
    }
    // The completed colours stay in the fields for the style row.
    CellTextStyle fields = Fields(QStringLiteral("FF0000"), QStringLiteral("00ff00"));
    // The fragment is thrown away; only the completed fields are checked.
    CreateCutPicHtml(Editor(QStringLiteral("字")), fields);
    EXPECT_EQ(fields.fontColor, QStringLiteral("#FF0000"));
    EXPECT_EQ(fields.backColor, QStringLiteral("#00ff00"));
}

TEST(TextLayer, Scrolling) {
    const QString font = Font(QStringLiteral("字"));
    // Every marquee stops under the pointer and starts again when it leaves.
    const QString stop = QStringLiteral("\" onMouseOut=\"this.start()\" onMouseOver=\"this.stop()\">");
    // Left in a 300 x 200 cell with margins 10, 10, 20, 20: 180 high, 260 wide; no speed chosen.
    CellEditorSnapshot left = Editor(QStringLiteral("字"), {QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("20"),
                                                           QStringLiteral("20")});
    // scrolling 1 is left. A speed of −1 gives scrollamount 1.
    left.panel.scrolling = 1;
    left.panel.speed = -1;
    CellTextStyle fields = Fields();
    // The marquee and its inner table are sized to the content area, 300 − 40 = 260 by 200 − 20 =
    // 180, not to the whole cell.
    const QString marquee = QStringLiteral("<marquee behavior=\"scroll\" direction=\"left\" height=\"180\" width=\"260\" scrollamount=\"1") +
                            stop + QStringLiteral("<table height=\"180\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td") +
                            kCentre + QLatin1Char('>') + font + QStringLiteral("</td></tr></table></marquee>");
    // The marquee stands where plain text would: in the content cell of the margin grid, which
    // keeps the centred alignment.
    EXPECT_EQ(CreateCutPicHtml(left, fields),
              Grid(QStringLiteral("width=\"20\" height=\"10\", width=\"260\", width=\"20\" | height=\"180\", *, - | height=\"10\", -, -"),
                   marquee));

    struct Case {
        int direction;
        int speed;
        const char* opening;
        const char* inner;  // the block around the styled text
    };
    // Directions 2, 3 and 4 are right, up and down. The speeds 9, 14 and 0 give scrollamount 10,
    // 30 and 1. Right wraps the text in a table of the cell's height, while up and down use a div.
    for (const Case& c : {Case{2, 9, "right\" height=\"200\" width=\"300\" scrollamount=\"10", "table"},
                          Case{3, 14, "up\" height=\"200\" width=\"300\" scrollamount=\"30", "div"},
                          Case{4, 0, "down\" height=\"200\" width=\"300\" scrollamount=\"1", "div"}}) {
        SCOPED_TRACE(c.direction);
        CellEditorSnapshot e = Editor(QStringLiteral("字"));
        e.panel.scrolling = c.direction;
        e.panel.speed = c.speed;
        // alignH 2 and alignV 1 give right and top, as A spells out; they go both on the cell and
        // on the block inside the marquee.
        e.panel.alignH = 2;
        e.panel.alignV = 1;
        const QString A = QStringLiteral(" align=\"right\" valign=\"top\"");
        const QString inner = QByteArray(c.inner) == "div"
                                  ? QStringLiteral("<div") + A + QLatin1Char('>') + font + QStringLiteral("</div>")
                                  : QStringLiteral("<table height=\"200\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td") +
                                        A + QLatin1Char('>') + font + QStringLiteral("</td></tr></table>");
        const QString expected = JoinPageLines(
            {kTableOpen, QStringLiteral("  <tr>"),
             QStringLiteral("    <td width=\"300\" height=\"200\"") + A + QStringLiteral("><marquee behavior=\"scroll\" direction=\"") +
                 QString::fromLatin1(c.opening) + stop + inner + QStringLiteral("</marquee></td>"),
             QStringLiteral("  </tr>"), QStringLiteral("</table>")});
        // The same fields are reused from the left case; they are already complete, so each call
        // leaves them as they are.
        EXPECT_EQ(CreateCutPicHtml(e, fields), expected);
    }
}
