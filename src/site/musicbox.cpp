// The music box of cell 4: lyrics scrolling upwards and, when shown, the audio player.
#include "foundation/htmltext.h"
#include "site/pagegenerators.h"
#include "site/pagefile.h"
#include "site/sitemodel.h"

namespace {
// fromRow reads f[0] to f[8], so this count must cover every index it uses.
constexpr int kMusicBoxFields = 9;

// Only the empty text takes the fallback; "0" or any other value stays as given.
QString orDefault(const QString& v, const char* fallback) {
    return v.isEmpty() ? QString::fromUtf8(fallback) : v;
}
// E.g. "FF0000" becomes "#FF0000", "#FF0000" stays, and the empty text stays empty, so a missing
// back colour never turns into a lone "#".
QString withHash(const QString& colour) {
    return colour.isEmpty() || colour.startsWith(QLatin1Char('#')) ? colour : QLatin1Char('#') + colour;
}
}  // namespace

bool MusicBoxShown(qint16 column) {
    const auto row = [column](int r) -> const QString& { return SiteSettings(column, r); };
    // The box shows in either of two cases: a music address with the off row exactly "0" and the
    // player row "1", or the lyrics row "1" with lyrics present. An empty off row is not "0", so
    // it fails the first case.
    return (!row(MusicUrlRow).isEmpty() && row(MusicOffRow) == QLatin1String("0") &&
            row(MusicPlayerShownRow) == QLatin1String("1")) ||
           (row(MusicLyricsShownRow) == QLatin1String("1") && !row(MusicLyricsRow).isEmpty());
}

QStringList ReadMusicBoxFields(const QString& row) { return ReadCommaFields(row, kMusicBoxFields); }

MusicBoxSettings MusicBoxSettings::fromRow(const QString& row) {
    const QStringList f = ReadMusicBoxFields(row);
    MusicBoxSettings s;
    s.playCount = orDefault(f[0], "1");
    s.playerOpacity = orDefault(f[1], "50");
    s.playerFade = orDefault(f[2], "0");
    s.lyricsColor = withHash(orDefault(f[3], "#FFFF80"));
    // There is no default here: an empty back colour stays empty, which MusicLyricsMarquee reads
    // as the effect's own colour or no background.
    s.lyricsBackColor = withHash(f[4]);
    s.lyricsFontStyle = orDefault(f[5], "0");
    s.lyricsDelay = orDefault(f[6], "3000");
    s.lyricsEffect = orDefault(f[7], "0");
    s.lyricsHint = f[8];
    return s;
}

QString MusicBoxLyricsHeight(bool playerRow) {
    return playerRow ? QStringLiteral("168") : QStringLiteral("210");
}

QString MusicBoxTable(bool playerRow) {
    QStringList layout;
    // The three columns add up to 280 (20 + 240 + 20). The player row holds one marker where a
    // whole td belongs, which MusicPlayerCell supplies with colspan 3.
    layout << QStringLiteral("<table width=\"280\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")
           << QStringLiteral("   <tr>")
           << QStringLiteral("     <td width=\"20\" height=\"") + MusicBoxLyricsHeight(playerRow) +
                  QStringLiteral("\"></td>")
           << QStringLiteral("     <td width=\"240\">") + kMusicLyricsMarker + QStringLiteral("</td>")
           << QStringLiteral("     <td width=\"20\"></td>") << QStringLiteral("   </tr>");
    if (playerRow)
        layout << QStringLiteral("   <tr>") << QStringLiteral("     ") + kMusicPlayerMarker
               << QStringLiteral("     </tr>");
    layout << QStringLiteral("</table>");
    return JoinPageLines(layout);
}

QString MusicLyricsMarquee(const QString& lyrics, const QString& fontStyle, const QString& color,
                           const QString& back, const QString& effect, const QString& delay,
                           const QString& hint, const QString& height) {
    QString x = lyrics;
    // The font style wraps the lyrics first and the effect wraps that; a style other than "1" to
    // "3", such as the default "0", leaves them plain.
    if (fontStyle == QLatin1String("1"))
        x = QStringLiteral("<em>") + x + QStringLiteral("</em>");
    else if (fontStyle == QLatin1String("2"))
        x = QStringLiteral("<strong>") + x + QStringLiteral("</strong>");
    else if (fontStyle == QLatin1String("3"))
        x = QStringLiteral("<em><strong>") + x + QStringLiteral("</strong></em>");

    if (effect == QLatin1String("1")) {
        // In both filter effects the back colour becomes the filter colour, not a background; only
        // the plain branch paints a background.
        const QString EC = back.isEmpty() ? QStringLiteral("#FF0000") : back;
        x = QStringLiteral("<DIV style=\"FONT-SIZE: 15px; FILTER: shadow(color=") + EC +
            QStringLiteral("); WIDTH: 100%; COLOR: ") + color +
            QStringLiteral("; LINE-HEIGHT: 150%; FONT-FAMILY: 宋体\">") + x + QStringLiteral("</DIV>");
    } else if (effect == QLatin1String("2")) {
        const QString EC = back.isEmpty() ? QStringLiteral("#00CCCC") : back;
        x = QStringLiteral("<SPAN style=\"DISPLAY: inline-block; FILTER: glow(color=") + EC +
            QStringLiteral(",strength=3); COLOR:") + color +
            QStringLiteral("; LINE-HEIGHT: 1.3em; FONT-SIZE: 15px; FONT-FAMILY: 宋体\">") + x + QStringLiteral("</SPAN>");
    } else {
        const QString BK = back.isEmpty() ? QString() : QStringLiteral("BACKGROUND-COLOR: ") + back + QStringLiteral("; ");
        x = QStringLiteral("<font style=\"") + BK + QStringLiteral("FONT-FAMILY: 宋体; COLOR: ") + color +
            QStringLiteral("; FONT-SIZE: 15px\">") + x + QStringLiteral("</font>");
    }
    // The hint sits inside the marquee ahead of the styled lyrics but outside their font and
    // effect.
    return QStringLiteral("<marquee align=\"left\" behavior=\"scroll\" direction=\"up\" height=\"") + height +
           QStringLiteral("\" width=\"240\" scrollamount=\"15\" scrolldelay=\"") + delay +
           QStringLiteral("\" onMouseOut=\"this.start()\" onMouseOver=\"this.stop()\">") + hint + x +
           QStringLiteral("</marquee>");
}

QString MusicPlayerCell(const QString& opacity, const QString& fade, const QString& address, const QString& loop,
                        const QString& autostart) {
    // Only exactly "0" stops the autostart; the empty text starts it.
    const QString AS = autostart == QLatin1String("0") ? QStringLiteral("autostart=\"false\"")
                                                       : QStringLiteral("autostart=\"true\"");
    return QStringLiteral("<td height=\"42\" colspan=\"3\" style=\"FILTER: alpha (opacity=") + opacity +
           QStringLiteral(",style=") + fade + QStringLiteral(")\"><embed src=") + address +
           QStringLiteral(" width=280 height=42 type=audio/mpeg loop=\"") + loop + QStringLiteral("\" ") + AS +
           QStringLiteral(" volume=\"0\"></td>");
}

QString CreateMusicBoxHtml(qint16 column, const QString& autostart) {
    const auto row = [column](int r) -> const QString& { return SiteSettings(column, r); };
    const MusicBoxSettings s = MusicBoxSettings::fromRow(row(MusicBoxStyleRow));
    const bool musicOff = row(MusicOffRow) == QLatin1String("1");
    const QString& player = row(MusicPlayerShownRow);
    // The player row exists when the music is not off and the player row is anything but "0",
    // while the player cell below needs exactly "1". E.g. player "2" with music on gives a
    // 168-high lyrics area over an empty player row.
    const bool playerRow = !musicOff && player != QLatin1String("0");

    // The lyrics slot.
    QString slot;
    // With the music off and the player hidden, the slot shows the music cell's own text HTML
    // instead of the marquee.
    if (musicOff && player == QLatin1String("0")) {
        slot = SiteSettings(column, GetCellBaseRow(MusicCell) + CellBlock::CellTextHtml);
    } else {
        slot = MusicLyricsMarquee(row(MusicLyricsRow), s.lyricsFontStyle, s.lyricsColor, s.lyricsBackColor,
                                  s.lyricsEffect, s.lyricsDelay, s.lyricsHint, MusicBoxLyricsHeight(playerRow));
    }

    // The player cell.
    QString playerCell;
    // With the music off but the player "1", a cell with no address is built, yet the table then
    // has no player row, so the replace below finds no marker and the cell is dropped.
    if (player == QLatin1String("1"))
        playerCell = MusicPlayerCell(s.playerOpacity, s.playerFade, musicOff ? QString() : row(MusicUrlRow),
                                     s.playCount, autostart);

    QString box = MusicBoxTable(playerRow);
    box.replace(kMusicLyricsMarker, slot);
    box.replace(kMusicPlayerMarker, playerCell);
    return box;
}
