// The whole-site page: the grid of every cell, the layer rules in the head, the page colour, the
// background sound, and the cell pages it rewrites on the way.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "platform/ansi.h"
#include "site/pagegenerators.h"
#include "site/sitemodel.h"
#include "site/siteview.h"
#include "state/sitestate.h"
#include "support/sitefixture.h"

using testsupport::sameBytes;
// putViewCell(column, cell, block offset, value) stores one entry of a cell's block in the given
// column.
constexpr auto putViewCell = &testsupport::putCell;
namespace B = CellBlock;

namespace {

// The tests share one filled site, and the column to fill is a parameter so the same site can go
// into the publish column or the template column.
class SiteView : public testsupport::SiteTest {
protected:
    // A site as members build it: colours (the page colour without its "#"), pictures, a Flash
    // movie, two cells with text layers, a widget with its own picture, music on with the player
    // hidden and a home album.
    static void fillRepresentativeSite(int c) {
        // This colour is given without its "#"; generating the page writes "#3366cc" back into
        // this row, as the first test checks.
        SiteSettings(c, HomeBackColorRow) = QStringLiteral("3366cc");
        SiteSettings(c, MiddleBackColorRow) = QStringLiteral("#eeeeee");
        SiteSettings(c, BlogBackColorRow) = QStringLiteral("#dddddd");
        SiteSettings(c, HomeAlbumRow) = QStringLiteral("旅行");
        putViewCell(c, 0, B::CellBackground, QStringLiteral("http://img12.sitehost.test/space/u7788/www网站素材/grb0.jpg"));
        putViewCell(c, 0, B::CellForeground, QStringLiteral("http://img12.sitehost.test/space/u7788/www网站素材/grp0.gif"));
        putViewCell(c, 0, B::CellForeWidth, QStringLiteral("150"));
        putViewCell(c, 0, B::CellForeHeight, QStringLiteral("100"));
        // A two-digit code: transparent by ForeCodeTransparent, with the foreground in the center
        // and middle.
        putViewCell(c, 0, B::CellForeCode, QStringLiteral("11"));
        putViewCell(c, 2, B::CellForeground, QStringLiteral("http://mat.sitehost.test/flash/banner.swf"));
        putViewCell(c, 2, B::CellForeWidth, QStringLiteral("696"));
        putViewCell(c, 2, B::CellForeHeight, QStringLiteral("150"));
        // The leading 0 keeps the Flash banner transparent, and "11" centres it both ways.
        putViewCell(c, 2, B::CellForeCode, QStringLiteral("011"));
        putViewCell(c, 8, B::CellForeground, QStringLiteral("http://img12.sitehost.test/fg8.gif"));
        putViewCell(c, 8, B::CellForeWidth, QStringLiteral("120"));
        putViewCell(c, 8, B::CellForeHeight, QStringLiteral("300"));
        // The leading 1 makes this foreground not transparent, and "02" places it right and top.
        putViewCell(c, 8, B::CellForeCode, QStringLiteral("102"));
        putViewCell(c, 8, B::CellTextHtml, QStringLiteral("<p>欢迎光临</p>"));
        putViewCell(c, 10, B::CellBackground, QStringLiteral("http://img12.sitehost.test/bg10.jpg"));
        putViewCell(c, 10, B::CellForeground, QStringLiteral("http://img12.sitehost.test/fg10.jpg"));
        putViewCell(c, 10, B::CellForeWidth, QStringLiteral("300"));
        putViewCell(c, 10, B::CellForeHeight, QStringLiteral("200"));
        putViewCell(c, 10, B::CellForeCode, QStringLiteral("11"));
        putViewCell(c, 10, B::CellTextHtml, QStringLiteral("给访客的一封信<br>第二行"));
        // The first field, "1", is what CellTextStacking returns for this style.
        putViewCell(c, 10, B::CellTextStyle, QStringLiteral("1,01,40/25/25/25/,15,宋体,#000000,,0,0,0,0,0,0,,,,,,"));
        putViewCell(c, 12, B::CellBackground, QStringLiteral("http://img12.sitehost.test/bg12.jpg"));
        putViewCell(c, 25, B::CellBackground, QStringLiteral("http://img12.sitehost.test/side.jpg"));
        putViewCell(c, 31, B::CellTextHtml, QStringLiteral("版权所有"));
        SiteSettings(c, MusicUrlRow) = QStringLiteral("http://music.test/song.mp3");
        SiteSettings(c, MusicOffRow) = QStringLiteral("0");
        SiteSettings(c, MusicPlayerShownRow) = QStringLiteral("0");
        // The first field, -1, is the loop count that the background sound takes.
        SiteSettings(c, MusicBoxStyleRow) = QStringLiteral("-1,50,0,#FFFF80,,0,3000,0,,,,,,,");
    }
};

}  // namespace

TEST_F(SiteView, RepresentativeSiteMatchesGoldenPageAndRewritesTheCellPages) {
    fillRepresentativeSite(PublishColumn);
    // The call returns the page and also writes view.html, and the two must match byte for byte
    // once encoded with AnsiCodec.
    const QString page = CreateSiteViewHtml(PublishColumn);

    const QByteArray written = this->page(QStringLiteral("view.html"));
    EXPECT_TRUE(sameBytes(golden(QStringLiteral("site"), QStringLiteral("view_representative.html")), written));
    EXPECT_EQ(AnsiCodec::encode(page), written);
    // The "#" stays in the column.
    EXPECT_EQ(SiteSettings(PublishColumn, HomeBackColorRow), QStringLiteral("#3366cc"));
    // The cell pages of the grid, the two copies and the footer now come from the same column.
    for (const char* name : {"0.html", "2.html", "4.html", "25.html", "26.html", "29.html", "31.html", "32.html"})
        EXPECT_TRUE(QFileInfo::exists(pagePath(QString::fromLatin1(name)))) << name;
    // The cell page of cell 0 is rebuilt from the publish column, so it carries that column's
    // background.
    EXPECT_TRUE(this->page(QStringLiteral("0.html")).contains("grb0.jpg"));
}

// The layer rules go on the line between the closing "}" and "-->" of the style block.
TEST_F(SiteView, HeadHoldsTheLayerRulesInGridOrderOrAnEmptyLine) {
    // No layer anywhere: the marker's line is empty.
    QString page = CreateSiteViewHtml(PublishColumn);
    EXPECT_TRUE(page.contains(QStringLiteral("\r}\r\r-->\r</style></head>\r"))) << qPrintable(page.left(800));
    EXPECT_FALSE(page.contains(QStringLiteral("LayerHtml")));
    EXPECT_FALSE(page.contains(QStringLiteral("background-color")));  // no page colour, no rule line

    // Cells 10 and 8 with layers: cell 8 comes first in the grid, so its rule comes first.
    for (int cell : {10, 8}) {
        putViewCell(PublishColumn, cell, B::CellForeground, QStringLiteral("http://img12.sitehost.test/f.gif"));
        putViewCell(PublishColumn, cell, B::CellTextHtml, QStringLiteral("字"));
    }
    page = CreateSiteViewHtml(PublishColumn);
    // The rules are joined by a single "\r" in grid order, so cell 8 comes before cell 10 even
    // though the loop set 10 first. LayerCss keeps the same text.
    const QString rules = LayerRule(8) + QLatin1Char('\r') + LayerRule(10);
    EXPECT_TRUE(page.contains(QStringLiteral("\r}\r") + rules + QStringLiteral("\r-->\r")));
    EXPECT_EQ(LayerCss, rules);
}

TEST_F(SiteView, SpacerCellsTakeTheirOwnRowsColourOnly) {
    SiteSettings(PublishColumn, HomeBackColorRow) = QStringLiteral("#101010");
    SiteSettings(PublishColumn, AlbumBackColorRow) = QStringLiteral("#404040");
    const QString page = CreateSiteViewHtml(PublishColumn);
    // Row 303 empty: the five home spacers carry no bgcolor at all, not row 301's.
    EXPECT_TRUE(page.contains(QStringLiteral("            <td width=\"10\"></td>\r")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td height=\"15\"></td>")));
    // The album spacers take the colour of their own row, #404040.
    EXPECT_TRUE(page.contains(QStringLiteral("<td height=\"18\" colspan=\"2\" bgcolor=\"#404040\"></td>")));
    // The home page colour appears on no spacer.
    EXPECT_FALSE(page.contains(QStringLiteral("bgcolor=\"#101010\"")));
}

// The sound appears only with a URL, music not off and the player hidden. The loop count is the
// style's first comma field when it is an integer, and 1 otherwise; "5" without a comma gives 1.
TEST_F(SiteView, BackgroundSoundOnlyWithMusicOnAndThePlayerHidden) {
    struct Case {
        const char* name;
        const char* url;
        const char* off;
        const char* shown;
        const char* style;
        const char* expected;  // the last body line, before "\r</html>"
    };
    const Case cases[] = {
        {"loop -1", "http://m.test/a.mp3", "0", "0", "-1,50,0,,,,,,,", "<bgsound src=\"http://m.test/a.mp3\" loop=-1></body>"},
        {"loop not a number", "http://m.test/a.mp3", "0", "0", "x,50,", "<bgsound src=\"http://m.test/a.mp3\" loop=1></body>"},
        {"no comma", "http://m.test/a.mp3", "0", "0", "5", "<bgsound src=\"http://m.test/a.mp3\" loop=1></body>"},
        {"player shown", "http://m.test/a.mp3", "0", "1", "-1,", "</body>"},
        {"music off", "http://m.test/a.mp3", "1", "0", "-1,", "</body>"},
        {"no music", "", "0", "0", "-1,", "</body>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SiteSettings(PublishColumn, MusicUrlRow) = QString::fromUtf8(c.url);
        SiteSettings(PublishColumn, MusicOffRow) = QString::fromUtf8(c.off);
        SiteSettings(PublishColumn, MusicPlayerShownRow) = QString::fromUtf8(c.shown);
        SiteSettings(PublishColumn, MusicBoxStyleRow) = QString::fromUtf8(c.style);
        const QString page = CreateSiteViewHtml(PublishColumn);
        EXPECT_TRUE(page.endsWith(QStringLiteral("\r") + QString::fromUtf8(c.expected) + QStringLiteral("\r</html>")))
            << qPrintable(page.right(120));
    }
}

TEST_F(SiteView, TemplatePreviewWritesOnlyTheWholeSitePage) {
    fillRepresentativeSite(TemplateColumn);
    // PreviewOnly is a shared global, so it is set back to 0 once the page is built, before the
    // checks run.
    PreviewOnly = -1;
    const QString page = CreateSiteViewHtml(TemplateColumn);
    PreviewOnly = 0;
    // Even in preview, view.html is still written and matches the returned page.
    EXPECT_EQ(AnsiCodec::encode(page), this->page(QStringLiteral("view.html")));
    for (const char* name : {"0.html", "1.html", "4.html", "26.html", "32.html"})
        EXPECT_FALSE(QFileInfo::exists(pagePath(QString::fromLatin1(name)))) << name;
    // Every fragment is there all the same.
    EXPECT_TRUE(page.contains(QStringLiteral("grb0.jpg")));
    EXPECT_TRUE(page.contains(QStringLiteral("banner.swf")));
    EXPECT_TRUE(page.contains(QStringLiteral("side.jpg")));
    EXPECT_TRUE(page.contains(QStringLiteral("版权所有")));
}
