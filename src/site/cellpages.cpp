// Picture and Flash cell pages, and cell 4's local page with the music box.
#include "platform/serviceconfig.h"
#include "platform/vberror.h"
#include "site/pagegenerators.h"
#include "site/pagefile.h"
#include "site/sitemodel.h"

namespace {

struct CellPage {
    QString fragment;
    QString page;
};

// The page around a given text layer T stacked by S. bodyColor: whether column 1 may put the
// home-page colour into the body rule; bodyEnd goes right before "</body>". rule receives the
// layer rule (empty without a layer).
CellPage BuildCellPage(qint16 n, qint16 c, const QString& T, const QString& S, bool bodyColor,
                       const QString& bodyEnd, QString* ruleOut) {
    // Both dimensions feed the page's outer table and, in the table-stacked case, the table
    // holding the foreground, so the two tables share one width.
    const QString W = QString::number(GetCellWidth(n));
    const QString H = QString::number(GetCellHeight(n));
    const CellBlockValues block = ReadCellBlock(n, c);
    const QString& BG = block.background;
    const QString& F = block.foreground;
    const QString& FW = block.foreWidth;
    const QString& FH = block.foreHeight;
    const QString& CODE = block.foreCode;
    const QString BC = SiteSettings(c, HomeBackColorRow);
    // This is the same condition as the two stacking branches below: only when both a foreground
    // and text exist does the page get a layer rule.
    const bool layer = !F.isEmpty() && !T.isEmpty();

    const QString AL = ForeAlignAttributes(CODE);
    const QString BA = BG.isEmpty() ? QString() : QStringLiteral(" background=\"") + BG + QLatin1Char('"');
    const QString E = F.isEmpty() ? QString() : ForegroundElement(F, FW, FH, CODE);
    const QString div = QStringLiteral("<div id=\"Layer") + QString::number(n) + QStringLiteral("\">");

    // K is the cell content and OA the alignment moved onto the outer cell. With no foreground, K
    // is the text alone; with no text, the bare foreground. Stacking "2" puts the text in the
    // Layer div, then the foreground, with the alignment on the outer td. Any other stacking puts
    // the foreground in its own aligned table inside the div, with the text after it, and OA stays
    // empty.
    QString K, OA;
    if (F.isEmpty()) {
        K = T;
    } else if (T.isEmpty()) {
        K = E;
    } else if (S == QLatin1String("2")) {
        K = div + T + QStringLiteral("</div>") + QLatin1Char('\r') + E;
        OA = AL;
    } else {
        K = JoinPageLines({
                div + QStringLiteral("<table width=\"") + W +
                    QStringLiteral("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
                QStringLiteral("  <tr>"),
                QStringLiteral("    <td width=\"") + W + QStringLiteral("\" height=\"") + H + QLatin1Char('"') + AL +
                    QLatin1Char('>') + E + QStringLiteral("</td>"),
                QStringLiteral("  </tr>"),
                QStringLiteral("</table></div>"),
            }) +
            QLatin1Char('\r') + T;
    }

    // The rule is handed back rather than appended here, so only the generators add it to LayerCss
    // and a preview leaves LayerCss unchanged.
    const QString rule = layer ? LayerRule(n) : QString();
    *ruleOut = rule;

    QStringList lines;
    lines << QStringLiteral("<html>") << QStringLiteral("<head>")
          << QStringLiteral("<title>Orbel[") + serviceconfig::current().domain + QStringLiteral("]</title>")
          << QStringLiteral("<style type=\"text/css\">") << QStringLiteral("<!--") << QStringLiteral("body {")
          << QStringLiteral("    margin-left: 0px;") << QStringLiteral("    margin-top: 0px;")
          << QStringLiteral("    margin-right: 0px;") << QStringLiteral("    margin-bottom: 0px;");
    // The colour goes in only when asked for, for the PublishColumn, and when the row holds one; a
    // cell built for LocalColumn gets none.
    if (bodyColor && c == PublishColumn && !BC.isEmpty())
        lines << QStringLiteral("    background-color: ") + BC + QLatin1Char(';');
    // rule is pushed even when empty, leaving a blank line in the style sheet.
    lines << QStringLiteral("}") << rule << QStringLiteral("-->") << QStringLiteral("</style></head>")
          << QStringLiteral("<body>")
          << QStringLiteral("<table width=\"") + W + QStringLiteral("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")
          << QStringLiteral("  <tr>")
          << QStringLiteral("    <td height=\"") + H + QLatin1Char('"') + OA + BA + QLatin1Char('>')
          << QStringLiteral("      ") + K << QStringLiteral("    </td>") << QStringLiteral("  </tr>")
          << QStringLiteral("</table>") << bodyEnd + QStringLiteral("</body>") << QStringLiteral("</html>");

    // The fragment repeats the outer td's attributes after height (alignment and background),
    // closes the caller's "<td" with ">", and carries the same content K as the page.
    return {OA + BA + QLatin1Char('>') + K, JoinPageLines(lines)};
}

// The cell's own text layer and its stacking ("2" above the foreground when the style is empty).
void CellTextLayer(qint16 n, qint16 c, QString* T, QString* S) {
    const CellBlockValues block = ReadCellBlock(n, c);
    *T = block.textHtml;
    *S = block.textStyle.isEmpty() ? QStringLiteral("2") : CellTextStacking(block.textStyle);
}

// musicAutostart: the autostart argument of cell 4's music box. bodyColor: as BuildCellPage.
CellPage BuildPictureCell(qint16 n, qint16 c, const QString& musicAutostart, bool bodyColor) {
    QString T, S;
    // For the music cell with its box shown, the box HTML takes the text layer's place and always
    // stacks above the foreground; otherwise the cell's own text and stacking are used.
    if (n == MusicCell && MusicBoxShown(c)) {
        T = CreateMusicBoxHtml(c, musicAutostart);
        S = QStringLiteral("2");
    } else {
        CellTextLayer(n, c, &T, &S);
    }
    QString rule;
    CellPage built = BuildCellPage(n, c, T, S, bodyColor, QString(), &rule);
    // Each build appends, so building the same cell twice puts its rule into LayerCss twice.
    if (!rule.isEmpty()) AppendLayerCss(rule);
    return built;
}

// A page-file step whose failure the cell generators ignore: the next step runs all the same.
template <typename Step>
void IgnoringFileErrors(Step step) {
    // Only VbError is swallowed; any other exception still leaves the generator.
    try {
        step();
    } catch (const VbError&) {
    }
}

}  // namespace

QString CreateCellHtml(qint16 cell, qint16 column) {
    const CellPage built = BuildPictureCell(cell, column, QStringLiteral("1"), true);
    // With PreviewOnly set, no file is written, yet BuildPictureCell has already appended the
    // layer rule to LayerCss.
    if (PreviewOnly == 0) {
        const QString file = QString::number(cell) + QStringLiteral(".html");
        IgnoringFileErrors([&] { WritePageFile(file, built.page); });
        // The copies read the page back from disk, so they must follow the write; a failed copy
        // does not stop the next step.
        if (cell == 25) IgnoringFileErrors([&] { CopyPageFile(file, QStringLiteral("26.html")); });
        if (cell == 28) IgnoringFileErrors([&] { CopyPageFile(file, QStringLiteral("29.html")); });
    }
    return built.fragment;
}

QString CreateMusicCellHtml(qint16 column, qint16 autostart) {
    // The numeric autostart becomes text: 0 gives "0", which keeps the player still, while any
    // other number, e.g. 1, starts it.
    const CellPage built = BuildPictureCell(MusicCell, column, QString::number(autostart), false);
    if (PreviewOnly == 0) IgnoringFileErrors([&] { WritePageFile(QStringLiteral("4.html"), built.page); });
    return built.fragment;
}

QString PictureCellPreviewPage(qint16 cell, qint16 column, const QString* layer, const QString& bodyEnd) {
    QString T, S;
    if (layer) {
        T = *layer;
        S = QStringLiteral("2");
    } else {
        CellTextLayer(cell, column, &T, &S);
    }
    QString rule;
    return BuildCellPage(cell, column, T, S, false, bodyEnd, &rule).page;
}
