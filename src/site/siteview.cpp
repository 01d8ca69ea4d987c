/*
 * Builds the whole-site preview page from one column of SiteSettings, writes it to view.html and
 * returns the same text. The body is assembled first, as indented lines, with one table per page
 * area (top, home, album, blog, bottom). Each cell's fragment comes from CreateWidgetHtml or
 * CreateCellHtml, and those builders add layer rules to the shared LayerCss string as they run.
 * That is why LayerCss is cleared at the start and why the head, whose style block holds those
 * rules, is built only after the body. The music rows decide whether a bgsound tag goes before the
 * closing body tag.
 */
#include "site/siteview.h"

#include "foundation/htmltext.h"
#include "platform/serviceconfig.h"
#include "platform/vbtext.h"
#include "site/pagegenerators.h"
#include "site/pagefile.h"
#include "site/sitemodel.h"
#include "state/sitestate.h"

#include <QStringList>

namespace {
// The grid's lines, each with its leading spaces.
class PageLines {
public:
    // The indent is a count of spaces; lines keep insertion order, which becomes the page's line
    // order.
    void add(int indent, const QString& text) { m_lines.append(QString(indent, QLatin1Char(' ')) + text); }
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// The cells that show a service widget inside the whole-site page; every other cell of the grid
// is a picture cell (cell 4 too: its text layer may be the music box).
bool IsWidgetCell(qint16 cell) {
    // Example: cell 18 (the home album) is a widget cell; cells 4 and 10 are picture cells.
    switch (cell) {
    case 1: case 5: case 6: case 9: case 11: case 12: case 17: case 18: case 22: case 23:
        return true;
    default:
        return false;
    }
}
}  // namespace

QString CreateSiteViewHtml(qint16 column) {
    // The cell builders append to LayerCss, so without this clear, rules from an earlier build
    // would be repeated in this page's style block.
    LayerCss.clear();

    // The page colour, with the "#" the colour dialog may have left out (kept in the column).
    QString& pageColor = SiteSettings(column, HomeBackColorRow);
    // Example: "FF8800" becomes "#FF8800" and is written back through the reference, so the column
    // keeps the fixed value; an empty colour stays empty.
    if (!pageColor.isEmpty() && !pageColor.startsWith(QLatin1Char('#'))) pageColor = QLatin1Char('#') + pageColor;
    const QString bc = pageColor;

    // A spacer whose colour row is empty gets no bgcolor attribute at all, so it shows whatever
    // lies behind it.
    auto spacerColor = [column](int row) {
        const QString v = SiteSettings(column, row);
        return v.isEmpty() ? QString() : QStringLiteral(" bgcolor=\"") + v + QLatin1Char('"');
    };
    // b303 colours the gaps of the home area's middle column, b304 the album frame and b306 the
    // blog frame.
    const QString b303 = spacerColor(MiddleBackColorRow);
    const QString b304 = spacerColor(AlbumBackColorRow);
    const QString b306 = spacerColor(BlogBackColorRow);

    // Fragments are made in the order they appear, so the layer rules collect in that order.
    auto cell = [column](qint16 n) {
        // Calling this lambda is what runs a builder, so the order of the cell(n) calls below is
        // the order in which layer rules reach LayerCss.
        return IsWidgetCell(n) ? CreateWidgetHtml(n, column) : CreateCellHtml(n, column);
    };

    PageLines body;
    body.add(0, QStringLiteral("<body>"));
    // Top table: cells 0, 1 and 2 span 156 + 150 + 696 = 1002 pixels, and cell 3 spans all three
    // columns below them.
    body.add(0, QStringLiteral("<table width=\"1002\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">"));
    body.add(2, QStringLiteral("<tr>"));
    // The td tag is left open: the fragment supplies the closing ">" and any further attributes
    // before its content, whereas the spacer lines close their own tags with "></td>".
    body.add(4, QStringLiteral("<td width=\"156\" height=\"150\"") + cell(0) + QStringLiteral("</td>"));
    body.add(4, QStringLiteral("<td width=\"150\"") + cell(1) + QStringLiteral("</td>"));
    body.add(4, QStringLiteral("<td width=\"696\"") + cell(2) + QStringLiteral("</td>"));
    body.add(2, QStringLiteral("</tr>"));
    body.add(2, QStringLiteral("<tr>"));
    body.add(4, QStringLiteral("<td height=\"25\" colspan=\"3\"") + cell(3) + QStringLiteral("</td>"));
    body.add(2, QStringLiteral("</tr>"));
    body.add(0, QStringLiteral("</table>"));

    // The home table.
    body.add(0, QStringLiteral("<table width=\"1002\" height=\"690\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">"));
    body.add(2, QStringLiteral("<tr>"));
    // Cells 25 and 28 fill the 26-pixel side strips around the 950-pixel centre: 26 + 950 + 26 =
    // 1002.
    body.add(4, QStringLiteral("<td width=\"26\"") + cell(25) + QStringLiteral("</td>"));
    body.add(4, QStringLiteral("<td width=\"950\"><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    body.add(6, QStringLiteral("<tr>"));
    // 280 + 350 + 320 = 950, the width of the inner table.
    body.add(8, QStringLiteral("<td width=\"280\" height=\"210\"") + cell(4) + QStringLiteral("</td>"));
    body.add(7, QStringLiteral("<td width=\"350\"") + cell(5) + QStringLiteral("</td>"));
    body.add(8, QStringLiteral("<td width=\"320\"") + cell(6) + QStringLiteral("</td>"));
    body.add(6, QStringLiteral("</tr>"));
    body.add(6, QStringLiteral("<tr>"));
    body.add(8, QStringLiteral("<td height=\"50\" colspan=\"3\"") + cell(7) + QStringLiteral("</td>"));
    body.add(8, QStringLiteral("</tr>"));
    body.add(6, QStringLiteral("<tr>"));
    // This row nests cells 8 and 9 (130 + 150), a 10-pixel spacer and a 660-pixel column, which
    // again totals 950.
    body.add(8, QStringLiteral("<td height=\"50\" colspan=\"3\" align=\"center\" valign=\"middle\"><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    body.add(10, QStringLiteral("<tr>"));
    body.add(12, QStringLiteral("<td width=\"130\" height=\"360\"") + cell(8) + QStringLiteral("</td>"));
    body.add(12, QStringLiteral("<td width=\"150\"") + cell(9) + QStringLiteral("</td>"));
    body.add(12, QStringLiteral("<td width=\"10\"") + b303 + QStringLiteral("></td>"));
    body.add(12, QStringLiteral("<td width=\"660\" align=\"left\" valign=\"top\"><table width=\"660\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    body.add(16, QStringLiteral("<tr>"));
    body.add(18, QStringLiteral("<td><table width=\"660\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    body.add(22, QStringLiteral("<tr>"));
    // 340 + 320 = 660; cell 11 carries a fixed grey bgcolor ahead of its fragment.
    body.add(24, QStringLiteral("<td width=\"340\" height=\"215\"") + cell(10) + QStringLiteral("</td>"));
    body.add(24, QStringLiteral("<td width=\"320\" valign=\"top\" bgcolor=\"#959595\"") + cell(11) + QStringLiteral("</td>"));
    body.add(22, QStringLiteral("</tr>"));
    body.add(18, QStringLiteral("</table></td>"));
    body.add(16, QStringLiteral("</tr>"));
    body.add(16, QStringLiteral("<tr>"));
    body.add(18, QStringLiteral("<td height=\"15\"") + b303 + QStringLiteral("></td>"));
    body.add(16, QStringLiteral("</tr>"));
    body.add(17, QStringLiteral("<tr>"));
    body.add(18, QStringLiteral("<td><table width=\"660\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    body.add(22, QStringLiteral("<tr>"));
    // 650 + a 10-pixel spacer = 660, the width of the middle column.
    body.add(24, QStringLiteral("<td width=\"650\" height=\"120\"") + cell(12) + QStringLiteral("</td>"));
    body.add(24, QStringLiteral("<td width=\"10\"") + b303 + QStringLiteral("></td>"));
    body.add(22, QStringLiteral("</tr>"));
    body.add(22, QStringLiteral("<tr>"));
    body.add(24, QStringLiteral("<td height=\"10\" colspan=\"2\" align=\"center\" valign=\"middle\"") + b303 + QStringLiteral("></td>"));
    body.add(24, QStringLiteral("</tr>"));
    body.add(18, QStringLiteral("</table></td>"));
    body.add(16, QStringLiteral("</tr>"));
    body.add(12, QStringLiteral("</table></td>"));
    body.add(10, QStringLiteral("</tr>"));
    body.add(8, QStringLiteral("</table></td>"));
    body.add(6, QStringLiteral("</tr>"));
    body.add(6, QStringLiteral("<tr>"));
    body.add(8, QStringLiteral("<td height=\"70\" colspan=\"3\" align=\"center\" valign=\"middle\"><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    body.add(10, QStringLiteral("<tr>"));
    // 130 + 150 + 670 = 950 for cells 13, 14 and 15.
    body.add(12, QStringLiteral("<td width=\"130\" height=\"70\"") + cell(13) + QStringLiteral("</td>"));
    body.add(12, QStringLiteral("<td width=\"150\"") + cell(14) + QStringLiteral("</td>"));
    body.add(12, QStringLiteral("<td width=\"670\"") + cell(15) + QStringLiteral("</td>"));
    body.add(10, QStringLiteral("</tr>"));
    body.add(8, QStringLiteral("</table></td>"));
    body.add(6, QStringLiteral("</tr>"));
    body.add(4, QStringLiteral("</table></td>"));
    body.add(4, QStringLiteral("<td width=\"26\"") + cell(28) + QStringLiteral("</td>"));
    body.add(2, QStringLiteral("</tr>"));
    body.add(0, QStringLiteral("</table>"));

    // The album table.
    body.add(0, QStringLiteral("<table width=\"1002\" height=\"690\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">"));
    body.add(2, QStringLiteral("<tr>"));
    // The album table uses cells 25 and 28 at its edges again: 26 + 130 + 820 + 26 = 1002, and
    // inside it, 150 + 670 = 820.
    body.add(4, QStringLiteral("<td width=\"26\" height=\"690\"") + cell(25) + QStringLiteral("</td>"));
    body.add(4, QStringLiteral("<td width=\"130\"") + cell(16) + QStringLiteral("</td>"));
    body.add(4, QStringLiteral("<td width=\"820\" align=\"left\" valign=\"top\"><table width=\"820\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    body.add(6, QStringLiteral("<tr>"));
    // b304 goes before the fragment, so the frame colour becomes an attribute of the same open td
    // tag.
    body.add(8, QStringLiteral("<td width=\"150\" height=\"672\" align=\"center\" valign=\"top\"") + b304 + cell(17) + QStringLiteral("</td>"));
    body.add(8, QStringLiteral("<td width=\"670\" align=\"center\" valign=\"middle\"") + cell(18) + QStringLiteral("</td>"));
    body.add(6, QStringLiteral("</tr>"));
    body.add(6, QStringLiteral("<tr>"));
    body.add(8, QStringLiteral("<td height=\"18\" colspan=\"2\"") + b304 + QStringLiteral("></td>"));
    body.add(8, QStringLiteral("</tr>"));
    body.add(4, QStringLiteral("</table></td>"));
    body.add(4, QStringLiteral("<td width=\"26\"") + cell(28) + QStringLiteral("</td>"));
    body.add(2, QStringLiteral("</tr>"));
    body.add(0, QStringLiteral("</table>"));

    // The blog table.
    body.add(0, QStringLiteral("<table width=\"1002\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">"));
    body.add(2, QStringLiteral("<tr>"));
    // The blog table's edges are cells 27 and 30, which share their blocks with 25 and 28 and so
    // show the same settings.
    body.add(4, QStringLiteral("<td width=\"26\"") + cell(27) + QStringLiteral("</td>"));
    body.add(4, QStringLiteral("<td width=\"950\"><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    body.add(6, QStringLiteral("<tr>"));
    body.add(8, QStringLiteral("<td><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    body.add(10, QStringLiteral("<tr>"));
    body.add(12, QStringLiteral("<td width=\"130\" height=\"70\"") + cell(19) + QStringLiteral("</td>"));
    body.add(12, QStringLiteral("<td width=\"150\" height=\"70\"") + cell(20) + QStringLiteral("</td>"));
    body.add(12, QStringLiteral("<td width=\"670\" height=\"70\"") + cell(21) + QStringLiteral("</td>"));
    body.add(10, QStringLiteral("</tr>"));
    body.add(8, QStringLiteral("</table></td>"));
    body.add(6, QStringLiteral("</tr>"));
    body.add(6, QStringLiteral("<tr>"));
    body.add(8, QStringLiteral("<td height=\"10\"") + b306 + QStringLiteral("></td>"));
    body.add(6, QStringLiteral("</tr>"));
    body.add(6, QStringLiteral("<tr>"));
    body.add(8, QStringLiteral("<td><table width=\"950\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    body.add(10, QStringLiteral("<tr>"));
    // 10 + 260 + 10 + 670 = 950, with the two 10-pixel spacers taking the blog frame colour.
    body.add(12, QStringLiteral("<td width=\"10\" height=\"800\"") + b306 + QStringLiteral("></td>"));
    body.add(12, QStringLiteral("<td width=\"260\" align=\"left\" valign=\"top\"") + cell(22) + QStringLiteral("</td>"));
    body.add(12, QStringLiteral("<td width=\"10\"") + b306 + QStringLiteral("></td>"));
    body.add(12, QStringLiteral("<td width=\"670\" align=\"left\" valign=\"top\"") + cell(23) + QStringLiteral("</td>"));
    body.add(10, QStringLiteral("</tr>"));
    body.add(8, QStringLiteral("</table></td>"));
    body.add(6, QStringLiteral("</tr>"));
    body.add(6, QStringLiteral("<tr>"));
    body.add(8, QStringLiteral("<td height=\"10\"") + b306 + QStringLiteral("></td>"));
    body.add(6, QStringLiteral("</tr>"));
    body.add(6, QStringLiteral("<tr>"));
    body.add(8, QStringLiteral("<td height=\"50\"") + cell(24) + QStringLiteral("</td>"));
    body.add(6, QStringLiteral("</tr>"));
    body.add(4, QStringLiteral("</table></td>"));
    body.add(4, QStringLiteral("<td width=\"26\"") + cell(30) + QStringLiteral("</td>"));
    body.add(2, QStringLiteral("</tr>"));
    body.add(0, QStringLiteral("</table>"));

    // The bottom table.
    body.add(0, QStringLiteral("<table width=\"1002\" border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\">"));
    body.add(2, QStringLiteral("<tr>"));
    // Cell 31 is the 1002 × 26 bottom strip; footer cell 32 is added separately after the tables.
    body.add(4, QStringLiteral("<td height=\"26\"") + cell(31) + QStringLiteral("</td>"));
    body.add(2, QStringLiteral("</tr>"));
    body.add(2, QStringLiteral("<tr>"));
    body.add(4, QStringLiteral("<td height=\"50\">&nbsp;</td>"));
    body.add(2, QStringLiteral("</tr>"));
    body.add(0, QStringLiteral("</table>"));
    body.add(0, QStringLiteral("<br />"));

    // Background sound: only with music on and the player hidden (a shown player plays it from
    // the music box of cell 4 instead).
    QString loop = GetTextBefore(SiteSettings(column, MusicBoxStyleRow), QStringLiteral(","));
    // Example: the style ",,,,,," gives an empty field, which is not numeric, so the loop is 1; a
    // style beginning "3," gives loop=3.
    if (!vb::IsNumeric(loop)) loop = QStringLiteral("1");
    QString bs;
    // All three conditions must hold; an empty off or shown row fails the "0" test and leaves bs
    // empty.
    if (!SiteSettings(column, MusicUrlRow).isEmpty() && SiteSettings(column, MusicOffRow) == QLatin1String("0") &&
        SiteSettings(column, MusicPlayerShownRow) == QLatin1String("0"))
        bs = QStringLiteral("<bgsound src=\"") + SiteSettings(column, MusicUrlRow) + QStringLiteral("\" loop=") + loop +
             QLatin1Char('>');

    body.add(0, CreateFooterHtml(FooterCell, column));
    // With bs empty this is a plain closing body tag.
    body.add(0, bs + QStringLiteral("</body>"));
    body.add(0, QStringLiteral("</html>"));

    // The head last: its style block holds the layer rules of every cell of the grid.
    PageLines head;
    head.add(0, QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"));
    head.add(0, QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
    head.add(0, QStringLiteral("<head>"));
    head.add(0, QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />"));
    head.add(0, QStringLiteral("<title>Orbel:") + serviceconfig::current().domain + QStringLiteral("</title>"));
    head.add(0, QStringLiteral("<style type=\"text/css\">"));
    head.add(0, QStringLiteral("<!--"));
    head.add(0, QStringLiteral("body {"));
    head.add(4, QStringLiteral("margin-left: 0px;"));
    head.add(4, QStringLiteral("margin-top: 0px;"));
    head.add(4, QStringLiteral("margin-right: 0px;"));
    head.add(4, QStringLiteral("margin-bottom: 0px;"));
    // When row 301 is empty, the body rule gets only the margins.
    if (!bc.isEmpty()) head.add(4, QStringLiteral("background-color: ") + bc + QLatin1Char(';'));
    head.add(0, QStringLiteral("}"));
    // By this point LayerCss holds every rule the body's cell builders appended.
    head.add(0, LayerCss);  // in place of the marker line "<!--$*#LayerHtml*$-->"
    head.add(0, QStringLiteral("-->"));
    head.add(0, QStringLiteral("</style></head>"));

    // The head lines come before the body lines; the file is written before the text is returned.
    const QString page = JoinPageLines(head.lines() + body.lines());
    WritePageFile(QStringLiteral("view.html"), page);
    return page;
}
