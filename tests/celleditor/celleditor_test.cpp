// The cell editor's logic: the opening's arithmetic and decisions, and the text style row read
// into the text panel and written back.
#include <gtest/gtest.h>

#include <algorithm>

#include "celleditor/celleditor.h"
#include "foundation/htmltext.h"
#include "foundation/settings.h"
#include "site/sitemodel.h"

namespace {

// 宋体 stands second in this list, yet each test that pre-selects a font expects 宋体, so the
// pre-selection does not simply take the first installed font.
const QStringList kFonts = {QStringLiteral("黑体"), QStringLiteral("宋体"), QStringLiteral("DejaVu Sans")};

}  // namespace

TEST(CellEditorCanvas, WideCellScrollsAndSmallCellIsCentred) {
    // 900 px is 13500 twips at 15 twips a pixel; that is 1065 more than 12435, which the
    // horizontal bar's maximum records, and the view starts at the frame's left edge.
    const CanvasLayout wide = LayOutCanvas(900, 100);
    EXPECT_TRUE(wide.hscEnabled);
    EXPECT_EQ(wide.hscMax, 1065);
    EXPECT_EQ(wide.frameWidth, 13500);
    EXPECT_EQ(wide.view.left(), 0);

    // 100 × 50 px is 1500 × 750 twips, small enough that both bars stay off and the cell is
    // centred.
    const CanvasLayout small = LayOutCanvas(100, 50);
    EXPECT_FALSE(small.hscEnabled);
    EXPECT_FALSE(small.vscEnabled);
    // It is centred across 12420 twips and in the band between 3810 and 6960, so left = 10920 / 2
    // = 5460 and top = 2400 / 2 + 3810 = 5010.
    EXPECT_EQ(small.view, QRect((12420 - 1500) / 2, (6960 - 3810 - 750) / 2 + 3810, 1500, 750));

    // 300 px is 4500 twips; with 4395 above and 400 below, the frame is 9295 twips, more than the
    // 6960 shown, so the vertical bar scrolls the 2335 beyond.
    const CanvasLayout tall = LayOutCanvas(200, 300);  // 4395 + 4500 + 400 > 6960
    EXPECT_TRUE(tall.vscEnabled);
    EXPECT_EQ(tall.frameHeight, 4395 + 4500 + 400);
    EXPECT_EQ(tall.vscMax, 4395 + 4500 + 400 - 6960);
    // A cell that needs the vertical bar is not centred: its top sits at 4395, not in the band
    // that starts at 3810.
    EXPECT_EQ(tall.view.top(), 4395);
}

// Where the window has more room than its design, the canvas grows as far as the cell needs to
// show whole (no further), and a cell that still needs the bar opens scrolled so that it stands
// whole in sight where it can: for every cell of the page, in rooms from the design's to a large
// screen's.
TEST(CellEditorCanvas, EveryCellOpensWholeInSightWhereTheRoomHoldsIt) {
    using namespace CellCanvas;
    // The last room is smaller than the design, which checks that the viewport never shrinks below
    // the design's size.
    const struct {
        const char* name;
        QSize room;
    } rooms[] = {
        {"the design's", QSize(kHScrollWidth, kVScrollHeight)},
        {"140 px more each way", QSize(kHScrollWidth + 2100, kVScrollHeight + 2100)},
        {"a large screen's", QSize(30000, 20000)},
        {"less than the design's", QSize(9000, 5000)},
    };
    for (const auto& r : rooms) {
        // Every cell of the page is checked, so a change to any cell's size in the site model can
        // break these expectations.
        for (qint16 cell = 0; cell < CellCount; ++cell) {
            const int w = GetCellWidth(cell), h = GetCellHeight(cell);
            SCOPED_TRACE(testing::Message() << r.name << ", cell " << cell << " " << w << "x" << h);
            // Each layout is checked only against rules that hold for any cell, never against
            // fixed numbers, so it stays valid whatever the cell sizes are.
            const CanvasLayout c = LayOutCanvas(w, h, r.room);
            // Never smaller than the design, never larger than the room beyond it.
            EXPECT_GE(c.viewportWidth, kHScrollWidth);
            EXPECT_GE(c.viewportHeight, kVScrollHeight);
            EXPECT_LE(c.viewportWidth, std::max(kHScrollWidth, r.room.width()));
            EXPECT_LE(c.viewportHeight, std::max(kVScrollHeight, r.room.height()));
            // The part of the frame in sight, the bar standing where the canvas opens.
            const QRect seen(0, c.vscOpening, c.viewportWidth - (kHScrollWidth - kFrameWidth),
                             c.viewportHeight - (kVScrollHeight - kFrameHeight));
            EXPECT_TRUE(QRect(0, 0, c.frameWidth, c.frameHeight).contains(c.view));
            EXPECT_GE(c.view.top(), kInfoHeight) << "under the settings";
            EXPECT_EQ(c.hscEnabled, c.hscMax > 0);
            EXPECT_EQ(c.vscEnabled, c.vscMax > 0);
            EXPECT_GE(c.vscOpening, 0);
            EXPECT_LE(c.vscOpening, c.vscMax);
            // Uses the inclusive edges of QRect: bottom() is top + height − 1, so a view exactly
            // as tall as the visible part still counts as whole.
            if (c.view.height() <= seen.height()) {
                EXPECT_GE(c.view.top(), seen.top());
                EXPECT_LE(c.view.bottom(), seen.bottom());
            } else {
                EXPECT_EQ(c.vscOpening, 0) << "a cell that cannot stand whole leaves the settings in sight";
            }
            if (c.view.width() <= seen.width()) {
                EXPECT_FALSE(c.hscEnabled);
                EXPECT_LE(c.view.right(), seen.right());
            }
            // Grown only as far as the cell needs.
            if (c.viewportHeight > kVScrollHeight) {
                // The grown viewport may hold at most the cell's height in twips, the space above
                // the view and the 400 below it.
                EXPECT_LE(c.viewportHeight, kViewTop + h * kTwipsPerPixel + 400);
            }
            if (c.viewportWidth > kHScrollWidth) {
                // In width the viewport may grow only to the cell's width plus the design's border
                // beside the frame.
                EXPECT_LE(c.viewportWidth, w * kTwipsPerPixel + kHScrollWidth - kFrameWidth);
            }
        }
    }
    // 留言板 (320x210) at the design's size: 985 twips under the viewport, opened at its foot; with
    // 140 px more room, whole without the bar, centred under the settings.
    const CanvasLayout designed = LayOutCanvas(320, 210);
    EXPECT_EQ(designed.vscMax, 985);
    EXPECT_EQ(designed.vscOpening, 985);
    const CanvasLayout grown = LayOutCanvas(320, 210, QSize(kHScrollWidth + 2100, kVScrollHeight + 2100));
    EXPECT_FALSE(grown.vscEnabled);
    // With 2100 twips more room (9060), the whole 7945 fits, so the viewport grows to exactly that
    // and no further.
    EXPECT_EQ(grown.viewportHeight, 4395 + 3150 + 400);
    // Centred in 7945 below 3810: (7945 − 3810 − 3150) / 2 = 492 in integer division, so the top
    // is 4302.
    EXPECT_EQ(grown.view.top(), (7945 - 3810 - 3150) / 2 + 3810);
    // A 950 px wide cell takes the room beside the design's width; a 1002 px one, in 140 px more,
    // scrolls what it lacks.
    EXPECT_FALSE(LayOutCanvas(950, 50, QSize(kHScrollWidth + 2100, kVScrollHeight)).hscEnabled);
    // 1002 px is 15030 twips; the grown width still lacks 15030 − 12435 − 2100 = 495, and only
    // that part scrolls.
    EXPECT_EQ(LayOutCanvas(1002, 25, QSize(kHScrollWidth + 2100, kVScrollHeight)).hscMax, 15030 - 12435 - 2100);
}

TEST(CellEditorCanvas, MarginsMoveGuideLinesInward) {
    const QRect view(100, 200, 1500, 750);
    // Before any margin is placed, the guide lines lie on the view's edges: top 200 and bottom 200
    // + 750.
    GuideLines g = EdgeGuideLines(view);
    EXPECT_EQ(g.top, 200);
    EXPECT_EQ(g.bottom, 950);
    // Sides run top, bottom, left, right, each margin in pixels times 15 twips, so top moves from
    // 200 to 230.
    PlaceGuideLine(g, view, 0, 2);
    PlaceGuideLine(g, view, 1, 3);
    // A negative margin moves its line outward: left goes 5 × 15 = 75 twips left of the view.
    PlaceGuideLine(g, view, 2, -5);
    PlaceGuideLine(g, view, 3, 1);
    EXPECT_EQ(g.top, 230);
    EXPECT_EQ(g.bottom, 950 - 45);
    EXPECT_EQ(g.left, 100 - 75);
    EXPECT_EQ(g.right, 1600 - 15);

    // The text is trimmed, and a value ending in a half goes to its even neighbour: 2.5 gives 2
    // and 3.5 gives 4.
    EXPECT_EQ(MarginValue(QStringLiteral(" 2.5 ")), 2);
    EXPECT_EQ(MarginValue(QStringLiteral("3.5")), 4);
    EXPECT_EQ(MarginValue(QStringLiteral("-5")), -5);
    EXPECT_FALSE(MarginValue(QString()).has_value());
    // Text with a unit, an empty box or a number too large gives no value, which the controller
    // treats as a margin that is not a number.
    EXPECT_FALSE(MarginValue(QStringLiteral("5px")).has_value());
    EXPECT_FALSE(MarginValue(QStringLiteral("99999")).has_value());
}

TEST(CellEditorOpening, SizeLabelAndPanelsByCell) {
    // The label shown for a cell can differ from its number: 28 shows as 26区 and 31 as 27区, while
    // 3 stays 3区.
    EXPECT_EQ(CellSizeLabel(QStringLiteral("28"), QStringLiteral("300"), QStringLiteral("200")),
              QStringLiteral("26区 [区域大小：300×200(像素)]"));
    EXPECT_TRUE(CellSizeLabel(QStringLiteral("31"), QStringLiteral("1"), QStringLiteral("26")).startsWith(QStringLiteral("27区")));
    EXPECT_EQ(CellSizeLabel(QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("20")),
              QStringLiteral("3区 [区域大小：10×20(像素)]"));

    struct Case {
        const char* cell;
        bool music;
        bool bjInfo;
        const char* note;
        int button;
        bool q12;
        bool textInfo;
    };
    // Fields are the cell, whether music is on, whether the background info panel shows, the note,
    // the upload button's index (−1 for none), the cell-12 foreground panel and the text info
    // panel.
    const Case cases[] = {
        {"1", false, true, "", 0, false, false},
        {"5", false, true, "", 1, false, false},
        {"9", false, true, "", 2, false, false},
        {"3", true, false, "", -1, false, false},
        {"4", false, false, "", -1, false, false},
        {"4", true, false, "", -1, false, true},
        {"6", false, true, "注：当前区域的背景部分是“留言簿”，因此您不能设置本区域的背景图。", -1, false, false},
        {"12", false, false, "", -1, true, false},
        {"17", false, true, "注：当前区域的背景部分是“首页相册框”，因此您不能设置本区域的背景图。", -1, false, false},
        {"23", false, true, "注：当前区域的背景部分是“博客”，因此您不能设置本区域的背景图。", -1, false, false},
        {"28", false, false, "", -1, false, false},
    };
    for (const Case& c : cases) {
        const CellPanels p = PanelsForCell(QString::fromUtf8(c.cell), c.music);
        EXPECT_EQ(p.backgroundInfo, c.bjInfo) << c.cell;
        EXPECT_EQ(p.backgroundNote, QString::fromUtf8(c.note)) << c.cell;
        EXPECT_EQ(p.uploadButton, c.button) << c.cell;
        EXPECT_EQ(p.foreground12, c.q12) << c.cell;
        EXPECT_EQ(p.textInfo, c.textInfo) << c.cell;
    }
}

TEST(CellEditorOpening, ForegroundFieldsFromTheRecord) {
    struct Case {
        const char* fore;
        const char* code;
        int vertical, horizontal;
        bool flashShown, flashTicked;
    };
    // The record's fields used here are the cell's size at 1 and 2, the foreground's path at 4,
    // its size at 5 and 6 and its code at 7.
    const Case cases[] = {
        {"http://x/a.SWF", "011", 0, 0, true, true},
        {"http://x/a.SWF", "111", 0, 0, true, false},
        {"http://x/a.swf", "11", 0, 0, true, true},
        {"http://x/a.gif", "011", 0, 0, false, true},
        {"http://x/a.gif", "102", 1, 2, false, true},
        {"http://x/a.gif", "1x", 0, -1, false, true},  // not a digit: that list stays as designed
        {"http://x/a.gif", "2", 2, 2, false, true},
    };
    for (const Case& c : cases) {
        const QStringList record = {"3", "200", "100", "", QString::fromUtf8(c.fore), "50", "40", QString::fromUtf8(c.code)};
        const ForegroundFields f = ReadForegroundFields(record);
        EXPECT_EQ(f.width, QStringLiteral("50")) << c.fore << c.code;
        EXPECT_EQ(f.height, QStringLiteral("40"));
        EXPECT_EQ(f.vertical, c.vertical) << c.code;
        EXPECT_EQ(f.horizontal, c.horizontal) << c.code;
        EXPECT_EQ(f.flashShown, c.flashShown) << c.fore;
        EXPECT_EQ(f.flashTicked, c.flashTicked) << c.code;
    }
    // No foreground: the cell's size and centred, whatever the code says.
    const ForegroundFields none = ReadForegroundFields({"3", "200", "100", "", "", "50", "40", "102"});
    EXPECT_EQ(none.width, QStringLiteral("200"));
    EXPECT_EQ(none.height, QStringLiteral("100"));
    EXPECT_EQ(none.vertical, 0);
    EXPECT_EQ(none.horizontal, 0);
    EXPECT_FALSE(none.flashShown);
    EXPECT_TRUE(ForeCodeTransparent(QStringLiteral("11")));
}

TEST(CellEditorOpening, TextTutorialAndHint) {
    // Only <br> becomes a line break; entities are decoded after that, so &lt;b&gt; stays visible
    // text and is not treated as a tag.
    EXPECT_EQ(CellTextForEditing(QStringLiteral("一<br>二 &lt;b&gt; <i>")), QStringLiteral("一\r\n二 <b> <i>"));

    // The counter rises by one for each opening below 3; at 3, or when it is not a number, there
    // is no new value.
    EXPECT_EQ(TeachCounterAfterOpening(QString()), QStringLiteral("1"));
    EXPECT_EQ(TeachCounterAfterOpening(QStringLiteral("0")), QStringLiteral("1"));
    EXPECT_EQ(TeachCounterAfterOpening(QStringLiteral("2")), QStringLiteral("3"));
    EXPECT_FALSE(TeachCounterAfterOpening(QStringLiteral("3")).has_value());
    EXPECT_FALSE(TeachCounterAfterOpening(QStringLiteral("x")).has_value());

    // The hint shows only when the first flag is false, the text is not empty and the setting is
    // empty: each of the other cases turns it off.
    EXPECT_TRUE(ShowsTextHint(false, QStringLiteral("a"), QString()));
    EXPECT_FALSE(ShowsTextHint(false, QString(), QString()));
    EXPECT_FALSE(ShowsTextHint(false, QStringLiteral("a"), QStringLiteral("1")));
    EXPECT_FALSE(ShowsTextHint(true, QStringLiteral("a"), QString()));
}

TEST(CellTextStyle, EmptyRowGivesTheDefaults) {
    TextPanelState p;
    p.font = PreselectedFont(kFonts);
    // The empty row gives every field its default, and the returned style records the colours as
    // text, black as #000000.
    const CellTextStyle f = ReadCellTextStyle(QString(), kFonts, p);
    EXPECT_EQ(p.layer, 0);
    EXPECT_EQ(p.alignH, 0);
    EXPECT_EQ(p.alignV, 0);
    EXPECT_EQ(p.margins, (std::array<QString, 4>{"0", "0", "0", "0"}));
    EXPECT_EQ(p.fontSize, QStringLiteral("12"));
    EXPECT_EQ(p.font, QStringLiteral("宋体"));
    EXPECT_EQ(p.fontColor, QColor(Qt::black));
    // The panel holds the font colour as a QColor, while the style holds the upper-case hex
    // written into the row.
    EXPECT_EQ(f.fontColor, QStringLiteral("#000000"));
    EXPECT_TRUE(p.noBackColor);
    EXPECT_TRUE(f.backColor.isEmpty());
    EXPECT_EQ(p.fontType, 0);
    EXPECT_FALSE(p.underline);
    EXPECT_FALSE(p.strikethru);
    EXPECT_EQ(p.art, 0);
    EXPECT_EQ(p.scrolling, 0);
    EXPECT_EQ(p.speed, 0);
    EXPECT_FALSE(SpeedVisible(p.scrolling));
}

TEST(CellTextStyle, FullRowSetsEveryControl) {
    TextPanelState p;
    p.font = PreselectedFont(kFonts);
    const CellTextStyle f =
        ReadCellTextStyle(QStringLiteral("2,02,5/5/10/10/,16,黑体,#FF0000,,2,1,0,0,1,3,,,,,,"), kFonts, p);
    // The row's layer is the list item plus one: "2" selects item 1, and an empty row writes "1"
    // for item 0.
    EXPECT_EQ(p.layer, 1);
    EXPECT_EQ(p.alignH, 1);  // 左对齐
    EXPECT_EQ(p.alignV, 2);  // 底端
    EXPECT_EQ(p.margins, (std::array<QString, 4>{"5", "5", "10", "10"}));
    EXPECT_EQ(p.fontSize, QStringLiteral("16"));
    EXPECT_EQ(p.font, QStringLiteral("黑体"));
    EXPECT_EQ(p.fontColor, QColor(255, 0, 0));
    // An empty field 6 means no back colour, so the no-back-colour box stays ticked.
    EXPECT_TRUE(p.noBackColor);
    EXPECT_TRUE(f.backColor.isEmpty());
    EXPECT_EQ(p.fontType, 2);
    EXPECT_TRUE(p.underline);
    EXPECT_FALSE(p.strikethru);
    EXPECT_EQ(p.scrolling, 1);
    EXPECT_TRUE(SpeedVisible(p.scrolling));
    EXPECT_EQ(p.speed, 3);
}

TEST(CellTextStyle, ShortOddAndOutOfRangeRows) {
    struct Case {
        const char* row;
        std::function<void(const TextPanelState&, const CellTextStyle&)> check;
    };
    const Case cases[] = {
        // Field 12 not ended by a comma reads empty: its default.
        {"1,11,0/0/0/0/,12,宋体,,,0,0,0,0,1,3", [](const TextPanelState& p, const CellTextStyle&) { EXPECT_EQ(p.speed, 0); }},
        {"1,11,0/0/0/0/,12,宋体,,,0,0,0,1,0,0,",
         [](const TextPanelState& p, const CellTextStyle& f) {
             EXPECT_FALSE(p.noBackColor);
             EXPECT_EQ(f.fontColor, QStringLiteral("#FFFFFF"));
             EXPECT_EQ(f.backColor, QStringLiteral("#FFFFFF"));
         }},
        {"1,11,0//3/3/,12,宋体,,,0,0,0,0,0,0,",
         [](const TextPanelState& p, const CellTextStyle&) {
             EXPECT_EQ(p.margins, (std::array<QString, 4>{"0", "0", "3", "3"}));
         }},
        {"1,2,0/0/0/0/,17,Missing,,#00ff00,0,0,0,0,0,0,",
         [](const TextPanelState& p, const CellTextStyle& f) {
             EXPECT_EQ(p.alignH, 2);
             EXPECT_EQ(p.alignV, 2);
             EXPECT_EQ(p.fontSize, QStringLiteral("17"));
             // An unknown font leaves the pre-selected 宋体, which is then written back in its
             // place.
             EXPECT_EQ(p.font, QStringLiteral("宋体"));  // not installed: the pre-selection stays
             EXPECT_FALSE(p.noBackColor);
             EXPECT_EQ(p.backColor, QColor(0, 255, 0));
             // The back colour in the row is written in upper case whatever case it was read in.
             EXPECT_EQ(f.backColor, QStringLiteral("#00FF00"));
         }},
        // Codes out of range or not numbers leave their lists.
        {"9,x1,0/0/0/0/,12,宋体,,,7,0,0,x,9,99,",
         [](const TextPanelState& p, const CellTextStyle&) {
             EXPECT_EQ(p.layer, 0);
             EXPECT_EQ(p.alignH, 0);
             EXPECT_EQ(p.alignV, 0);
             EXPECT_EQ(p.fontType, 0);
             EXPECT_EQ(p.art, 0);
             EXPECT_EQ(p.scrolling, 0);
             EXPECT_EQ(p.speed, 0);
         }},
        // A code equal to its list's length (scrolling 5 of 5, speed 15 of 15) is one past the last
        // entry: both lists stay as they were.
        {"1,11,0/0/0/0/,12,宋体,,,0,0,0,0,5,15,",
         [](const TextPanelState& p, const CellTextStyle&) {
             EXPECT_EQ(p.scrolling, 0);
             EXPECT_EQ(p.speed, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        TextPanelState p;
        p.font = PreselectedFont(kFonts);
        const CellTextStyle f = ReadCellTextStyle(QString::fromUtf8(c.row), kFonts, p);
        c.check(p, f);
    }
}

TEST(CellTextStyle, ReadWriteRoundTrip) {
    struct Case {
        const char* row;
        const char* written;
    };
    // Each case reads a row and writes the panel straight back, so the written row shows what
    // reading normalises.
    const Case cases[] = {
        {"2,02,5/5/10/10/,16,黑体,#FF0000,,2,1,0,0,1,3,,,,,,", "2,02,5/5/10/10/,16,黑体,#FF0000,,2,1,0,0,1,3,,,,,,"},
        {"", "1,11,0/0/0/0/,12,宋体,#000000,,0,0,0,0,0,0,,,,,,"},
        {"1,10,1/ 2 /3/4/,20,Missing,,,1,0,1,1,2,0,", "1,10,1/2/3/4/,20,宋体,#FFFFFF,#FFFFFF,1,0,1,1,2,0,,,,,,"},
        {"1,11,0/0/0/0/,12,宋体,#123456,#abcdef,3,1,1,0,4,14,,,,,,",
         "1,11,0/0/0/0/,12,宋体,#123456,#ABCDEF,3,1,1,0,4,14,,,,,,"},
    };
    for (const Case& c : cases) {
        TextPanelState p;
        p.font = PreselectedFont(kFonts);
        const CellTextStyle f = ReadCellTextStyle(QString::fromUtf8(c.row), kFonts, p);
        EXPECT_EQ(WriteCellTextStyle(p, f), QString::fromUtf8(c.written)) << c.row;
    }
}

TEST(CellTextStyle, TheRowHoldsItsFieldsInOrderAndItsClosingCommas) {
    // Fields left out of the initializer stay empty; each field is closed by a comma, and five
    // empty fields follow the thirteen.
    EXPECT_EQ((CellTextStyle{"2", "02", "5/5/10/10/", "16", "黑体", "#FF0000", "", "2", "1", "0", "0", "1", "3"}.write()),
              QStringLiteral("2,02,5/5/10/10/,16,黑体,#FF0000,,2,1,0,0,1,3,,,,,,"));
    // An all-empty style still writes all 18 closing commas.
    EXPECT_EQ(CellTextStyle{}.write(), QStringLiteral(",,,,,,,,,,,,,,,,,,"));
}

TEST(CellTextStyle, BackStyleBoxWritesFieldSix) {
    CellTextStyle f;
    // The first argument says whether the back colour is off: false writes the colour as
    // upper-case hex, true empties field 6.
    ApplyBackStyle(false, QColor(0x12, 0xab, 0xef), f);
    EXPECT_EQ(f.backColor, QStringLiteral("#12ABEF"));
    ApplyBackStyle(true, QColor(0x12, 0xab, 0xef), f);
    EXPECT_TRUE(f.backColor.isEmpty());
}

TEST(CommaFields, FieldsEndAtTheLastComma) {
    // Only text closed by a comma counts as a field, so "c" is dropped, and the count is padded
    // with empty fields.
    EXPECT_EQ(ReadCommaFields(QStringLiteral("a,,b,c"), 5), QStringList({"a", "", "b", "", ""}));
    // Fields beyond the count asked for are not returned.
    EXPECT_EQ(ReadCommaFields(QStringLiteral("a,b,c,d,"), 2), QStringList({"a", "b"}));
    // An empty row still gives the count asked for, all empty.
    EXPECT_EQ(ReadCommaFields(QString(), 2), QStringList({"", ""}));
}
