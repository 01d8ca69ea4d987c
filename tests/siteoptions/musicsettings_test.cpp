// The background-music editor: the preview page of cell 4 and its music box, the lyrics' forms
// and byte counts, the address rule, the load from the record, the apply against the emulator,
// and the window (its hooks, the close box, the hint balloon).
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>

#include "foundation/settings.h"
#include "mainwindow/commands.h"
#include "platform/ansi.h"
#include "platform/hookcheck.h"
#include "site/sitemodel.h"
#include "siteoptions/musicsettings.h"
#include "siteoptions/ui/musicsettingswindow.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "support/publishfixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#ifdef TAVOLIN_HAVE_EMULATOR

using testsupport::readFile;
using testsupport::sameBytes;

namespace {

// The only message the prompts hold after an apply that publishes, and also after an apply that
// finds nothing to send.
const QString kMusicUpdated = QStringLiteral("网站更新成功！");
// setCell4 adds the CellBlock offsets to this row to reach each of the cell's rows in the
// LocalColumn.
const int kCell4 = 41;  // the first row of cell 4's block
// The line break the lyrics box's text uses: the stored and preview forms turn each one into
// "<br>", and the byte count counts it as 4, so "a", CRLF, "b" counts 1 + 4 + 1 = 6.
const QString CRLF = QStringLiteral("\r\n");

// Fixture that wires each of the editor view's hooks to plain fields here, so a test reads the
// UI's effects as data: the control values in controls, the counter and hint texts, and the
// reporting hooks as text lines in events, whose order the tests compare.
class MusicEditor : public testsupport::PublishTest {
protected:
    void SetUp() override {
        // The base setup runs before any hook is wired.
        PublishTest::SetUp();
        MusicSettingsView& v = editor.view;
        // Each reporting hook turns its call into one line of text, so a test can check both which
        // hooks fired and in what order.
        auto log = [this](const QString& e) { events.append(e); };
        // The editor reads the controls through this hook and writes them back through
        // showControls, so a change a test makes to controls is what the next handler sees.
        v.controls = [this] { return controls; };
        v.showControls = [this](const MusicControls& c) { controls = c; };
        v.greyAddress = [log](bool on) { log(QStringLiteral("address ") + (on ? "greyed" : "normal")); };
        // Updates the control state as well as logging, so a test can check both the player choice
        // and when it changed.
        v.showPlayerChoice = [this, log](bool shown) {
            controls.playerShown = shown;
            log(QStringLiteral("player ") + (shown ? "shown" : "hidden"));
        };
        v.showFontColor = [log](const QColor& c) { log(QStringLiteral("font colour ") + c.name()); };
        v.setBackColorSwatch = [log](const QColor& c) { log(QStringLiteral("back swatch ") + c.name()); };
        v.showBackColorSwatch = [log](bool on) { log(QStringLiteral("back swatch ") + (on ? "shown" : "hidden")); };
        // Changes the box's state without a log line, so in the colour test the first two events
        // are the swatch lines.
        v.setNoBackColor = [this](bool on) { controls.noBackColor = on; };
        v.setCounter = [this](const QString& text) { counter = text; };
        // hint holds the latest balloon text, and hideHint clears it, so an empty hint means the
        // balloon is hidden.
        v.showHint = [this](const QString& text) { hint = text; };
        v.hideHint = [this] { hint.clear(); };
        v.enableOK = [log](bool on) { log(QStringLiteral("cmdOK ") + (on ? "on" : "off")); };
        v.showWait = [log] { log(QStringLiteral("wait")); };
        v.hideWait = [log] { log(QStringLiteral("wait over")); };
        v.refreshPreview = [log] { log(QStringLiteral("preview")); };
        v.close = [log] { log(QStringLiteral("close")); };
    }
    // The main window's music command up to showing the editor, then the editor's load.
    void open() {
        // Reset to 0 so a test can tell whether an apply set it (an accepted apply leaves 99).
        DialogState = 0;
        FillMusicRecord();
        editor.Form_Load();
        // Clears the load's own hook lines, so events holds only what later handlers do.
        events.clear();
    }
    // Writes one value to the Local, Publish and Published columns alike for each of the six music
    // rows.
    void setMusicRows(const QString& url, const QString& off, const QString& player, const QString& lyricsShown,
                      const QString& style, const QString& lyrics) {
        // In the order of MusicSettingRows: address, music off, player shown, lyrics shown, box
        // style, lyrics.
        const QString values[] = {url, off, player, lyricsShown, style, lyrics};
        for (int i = 0; i < 6; ++i)
            for (int c : {LocalColumn, PublishColumn, PublishedColumn}) SiteSettings(c, MusicSettingRows[i]) = values[i];
    }
    // Cell 4's pictures and its own text layer.
    void setCell4(const QString& back, const QString& fore, const QString& code, const QString& text,
                  const QString& style) {
        SiteSettings(LocalColumn, kCell4 + CellBlock::CellBackground) = back;
        SiteSettings(LocalColumn, kCell4 + CellBlock::CellForeground) = fore;
        SiteSettings(LocalColumn, kCell4 + CellBlock::CellForeWidth) = QStringLiteral("200");
        SiteSettings(LocalColumn, kCell4 + CellBlock::CellForeHeight) = QStringLiteral("100");
        SiteSettings(LocalColumn, kCell4 + CellBlock::CellForeCode) = code;
        SiteSettings(LocalColumn, kCell4 + CellBlock::CellTextHtml) = text;
        SiteSettings(LocalColumn, kCell4 + CellBlock::CellTextStyle) = style;
    }
    // A record as the editor holds it before a preview.
    void setRecord(const QStringList& entries) {
        // Sized to the 14 entries Record returns (0 to 13).
        RedimCellRecord(14);
        for (int i = 0; i < entries.size(); ++i) CellRecord[i] = entries[i];
    }
    // The preview writes setpic.html here, and the close rewrites 4.html.
    QByteArray tempFile(const QString& name) { return readFile(UserFolder + QStringLiteral("/temp/") + name); }
    static QByteArray golden(const QString& name) {
        // The pinned pages the preview must match byte for byte.
        return readFile(testsupport::testDataPath(QStringLiteral("siteoptions/golden/") + name));
    }
    // Reads the LocalColumn unless a column is given.
    QString row(int r, int column = LocalColumn) { return SiteSettings(column, r); }
    // Typing into the address box runs its change handler.
    void typeAddress(const QString& text) {
        // The control is set first, so the change handler and later reads of the controls see the
        // same text.
        controls.address = text;
        editor.txtMusicURL_Change(text);
    }

    // The logic under test; its view's hooks are the ones SetUp wires.
    MusicSettingsController editor;
    // The one copy of the control values that both the editor and the tests read and write.
    MusicControls controls;
    QStringList events;
    QString counter;
    QString hint;
};

// Entries 0 to 13: plays, opacity, fade, colour, back colour, font type, interval, effect, hint,
// address, no music, player, lyrics shown, lyrics.
QStringList Record(const QString& player, const QString& off, const QString& lyricsShown, const QString& lyrics,
                   const QString& address = QStringLiteral("http://www.sitehost.test/music/sample.wav")) {
    // Only the player, music-off, lyrics-shown, lyrics and address entries vary; the rest are
    // fixed: plays "-1", opacity 80, fade 2, colour #FFFF80, no back colour, font type 0, interval
    // 2500, effect 0 and no hint.
    return {QStringLiteral("-1"), QStringLiteral("80"), QStringLiteral("2"), QStringLiteral("#FFFF80"), QString(),
            QStringLiteral("0"),  QStringLiteral("2500"), QStringLiteral("0"), QString(), address, off, player,
            lyricsShown, lyrics};
}

}  // namespace

// ---- the preview page

TEST_F(MusicEditor, PreviewPagesPinnedByteForByte) {
    // Each case gives the record, the try-out flag and five of cell 4's local rows; the
    // setpic.html the preview writes must equal its golden page.
    const struct {
        const char* golden;
        QStringList record;
        bool test;
        const char* back;
        const char* fore;
        const char* code;
        const char* text;
        const char* style;
    } cases[] = {
        // The box straight in the cell: no foreground, so no Layer4 rule.
        {"music_preview_box.html", Record("1", "0", "1", "第一行<br>第二行"), true, "bg4.jpg", "", "011", "", ""},
        // Over a foreground: the box in Layer4 above it, the cell aligned like the foreground.
        {"music_preview_layer.html", Record("1", "0", "1", "歌词"), false, "", "fore.gif", "021", "", ""},
        // Hidden player, no lyrics: the cell's own text below a Flash foreground (code "1": no
        // wmode), and the music as a background sound.
        {"music_preview_own_text.html", Record("0", "0", "0", ""), true, "", "movie.SWF", "100", "自己的文字", "1,x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        setCell4(QString::fromUtf8(c.back), QString::fromUtf8(c.fore), QString::fromUtf8(c.code),
                 QString::fromUtf8(c.text), QString::fromUtf8(c.style));
        setRecord(c.record);
        // The try-out flag RefreshMusicPreview reads through the controls hook.
        controls.test = c.test;
        editor.RefreshMusicPreview();
        EXPECT_TRUE(sameBytes(golden(QString::fromLatin1(c.golden)), tempFile(QStringLiteral("setpic.html"))));
    }
    // RefreshMusicPreview fires the refresh hook once for each case, so three cases give three
    // lines.
    EXPECT_EQ(events.count(QStringLiteral("preview")), 3);
}

TEST_F(MusicEditor, PreviewLayerAndSoundRules) {
    const QString url = QStringLiteral("http://m.test/a.wav");
    // Each case checks one piece the page from MusicPreviewPage must hold and one it must not,
    // with the try-out flag passed as the argument rather than read from the controls.
    const struct {
        const char* what;
        QStringList record;
        bool test;
        const char* code;
        const char* present;  // a piece the page holds ("" none)
        const char* absent;   // a piece it does not hold
    } cases[] = {
        {"music off: lyrics-only table, no player", Record("1", "1", "1", "词", url), true, "11",
         "height=\"210\"", "<embed"},
        {"player with music: 168 high, autostart on", Record("1", "0", "1", "词", url), true, "11",
         "height=\"168\" width=\"240\"", "bgsound"},
        {"no try-out: autostart off", Record("1", "0", "0", "", url), false, "11", "autostart=\"false\"", "bgsound"},
        {"hidden player, try-out: background sound with the plays", Record("0", "0", "1", "词", url), true, "11",
         "<bgsound src=\"http://m.test/a.wav\" loop=-1></body>", "<embed"},
        {"hidden player without try-out: no sound", Record("0", "0", "1", "词", url), false, "11", "", "bgsound"},
        {"unknown alignment pair: no align attribute", Record("1", "0", "1", "词", url), false, "13",
         "<td height=\"210\">", "align=\"left\" valign"},
        {"flash foreground with code 2: transparent", Record("1", "0", "1", "词", url), false, "211",
         "<param name=\"wmode\" value=\"transparent\">", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the two cases named for them get a foreground: a Flash file for the wmode case and
        // a picture for the alignment case; the others have none.
        const char* fore = strstr(c.what, "flash") ? "f.swf" : strstr(c.what, "alignment") ? "f.gif" : "";
        setCell4(QString(), QString::fromUtf8(fore), QString::fromUtf8(c.code),
                 QStringLiteral("自己的文字"), QString());
        setRecord(c.record);
        const QString page = MusicPreviewPage(c.test);
        // An empty piece means the case checks nothing on that side, as for the hidden player
        // without try-out, which holds no sound.
        if (*c.present) {
            EXPECT_TRUE(page.contains(QString::fromUtf8(c.present))) << page.toStdString();
        }
        if (*c.absent) {
            EXPECT_FALSE(page.contains(QString::fromUtf8(c.absent))) << page.toStdString();
        }
        EXPECT_FALSE(page.contains(QStringLiteral("自己的文字")));  // the music box replaces the cell's text
    }
    // Played five times: the sound's loop is the count.
    setRecord(Record("0", "0", "0", "", url));
    CellRecord[MusicRecord::Plays] = QStringLiteral("5");
    EXPECT_TRUE(MusicPreviewPage(true).contains(QStringLiteral("<bgsound src=\"http://m.test/a.wav\" loop=5>")));
}

TEST_F(MusicEditor, MusicBoxEffectsAndColours) {
    // Each case sets the effect, back colour and font type entries and checks the box's markup.
    const struct {
        const char* effect;
        const char* back;
        const char* type;
        const char* expected;
    } cases[] = {
        {"1", "", "1", "<DIV style=\"FONT-SIZE: 15px; FILTER: shadow(color=#FF0000); WIDTH: 100%; COLOR: #00FF00; "
                       "LINE-HEIGHT: 150%; FONT-FAMILY: 宋体\"><em>词</em></DIV>"},
        {"2", "", "2", "<SPAN style=\"DISPLAY: inline-block; FILTER: glow(color=#00CCCC,strength=3); COLOR:#00FF00; "
                       "LINE-HEIGHT: 1.3em; FONT-SIZE: 15px; FONT-FAMILY: 宋体\"><strong>词</strong></SPAN>"},
        {"2", "0000FF", "3", "FILTER: glow(color=#0000FF,strength=3)"},
        {"0", "", "0", "<font style=\"FONT-FAMILY: 宋体; COLOR: #00FF00; FONT-SIZE: 15px\">词</font>"},
        {"0", "0000FF", "3",
         "<font style=\"BACKGROUND-COLOR: #0000FF; FONT-FAMILY: 宋体; COLOR: #00FF00; FONT-SIZE: 15px\">"
         "<em><strong>词</strong></em></font>"},
    };
    // Effect 1 gives a DIV with a shadow filter, and effect 2 gives a SPAN with a glow whose
    // colour is #00CCCC unless a back colour is set (#0000FF in the third case). With effect 0,
    // the back colour goes into the font style. Font type 1 adds em, 2 adds strong, and 3 adds
    // both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        setRecord(Record("1", "0", "1", QStringLiteral("词")));
        CellRecord[MusicRecord::FontColor] = QStringLiteral("00FF00");  // as the load leaves it
        CellRecord[MusicRecord::BackColor] = QString::fromUtf8(c.back);
        CellRecord[MusicRecord::Effect] = QString::fromUtf8(c.effect);
        CellRecord[MusicRecord::FontType] = QString::fromUtf8(c.type);
        // Building the box also writes "#" back onto the colour entries of the record, a side
        // effect the checks below read.
        const QString box = CreateMusicBoxPreviewHtml(QStringLiteral("0"));
        EXPECT_TRUE(box.contains(QString::fromUtf8(c.expected))) << box.toStdString();
        // The record keeps the "#" the box put back.
        EXPECT_EQ(CellRecord[MusicRecord::FontColor], QStringLiteral("#00FF00"));
        // The back colour is checked only when the case set one.
        if (*c.back) {
            EXPECT_EQ(CellRecord[MusicRecord::BackColor], QStringLiteral("#0000FF"));
        }
    }
    // Lyrics not shown: the colours stay as they are.
    setRecord(Record("1", "0", "0", QStringLiteral("词")));
    CellRecord[MusicRecord::FontColor] = QStringLiteral("00FF00");
    CreateMusicBoxPreviewHtml(QStringLiteral("1"));
    EXPECT_EQ(CellRecord[MusicRecord::FontColor], QStringLiteral("00FF00"));
}

// ---- lyrics, address

TEST_F(MusicEditor, LyricsFormsAndByteCounts) {
    // A tag, a line break and the word "script" show each rule: the stored form escapes "<" and
    // ">", both forms turn the break into "<br>", and both put "img" in place of "script"; only
    // the preview form keeps the tags raw.
    const QString typed = QStringLiteral("<b>一</b>") + CRLF + QStringLiteral("script");
    EXPECT_EQ(LyricsStoredForm(typed), QStringLiteral("&lt;b&gt;一&lt;/b&gt;<br>img"));
    EXPECT_EQ(LyricsPreviewForm(typed), QStringLiteral("<b>一</b><br>img"));
    // The box shows the stored lyrics as typed (the disabled word aside).
    EXPECT_EQ(LyricsFromStored(LyricsStoredForm(typed)),
              QStringLiteral("<b>一</b>") + CRLF + QStringLiteral("img"));

    // The counter counts the text as typed, while the check counts it after disabled words are
    // replaced.
    const struct {
        QString lyrics;
        int counter;  // the counter's count
        int check;    // what the check counts
    } cases[] = {
        {QString(), 0, 0},
        {QString(1500, QChar(0x4E00)), 3000, 3000},                          // 1500 Chinese characters pass
        {QString(1500, QChar(0x4E00)) + QLatin1Char('a'), 3001, 3001},      // one byte over
        {QStringLiteral("a") + CRLF + QStringLiteral("b"), 6, 6},            // a line break counts 4
        {QStringLiteral("object"), 6, 3},                                    // the check counts "img"
    };
    for (const auto& c : cases) {
        // The counter shows the byte count inside its fixed limit text.
        EXPECT_EQ(LyricsCounterText(c.lyrics), QStringLiteral("[歌词代码最多3000字节,当前%1字节]").arg(c.counter));
        EXPECT_EQ(LyricsCheckBytes(c.lyrics), c.check);
    }
}

TEST_F(MusicEditor, AddressRule) {
    const struct {
        const char* address;
        bool accepted;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"http://a.test/x.wma", true},
        {"HTTP://A.TEST/X.WMA", true},
        {"  http://a.test/x.wma  ", true},
        {"https://a.test/x.wma", false},
        {"ftp://a.test/x.wma", false},
        {"a.test/x.wma", false},
        {"http:/a.test", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MusicAddressAccepted(QString::fromUtf8(c.address)), c.accepted) << c.address;
    // The help page's address carries login field 11 as k1 and login field 6 as k2.
    SetLoginField(11, QStringLiteral("key11"));
    SetLoginField(6, QStringLiteral("www7"));
    EXPECT_EQ(MusicHelpPageUrl(), QStringLiteral("http://www.sitehost.test/music.html?k1=key11&k2=www7"));
}

TEST_F(MusicEditor, EmulatorServesTheHelpPageAndATypeableSound) {
    SetLoginField(11, QStringLiteral("key11"));
    // The emulator's help page repeats the same two login fields as data attributes.
    auto page = emulator().get(MusicHelpPageUrl());
    EXPECT_EQ(page.status, 200);
    const QString help = QString::fromUtf8(page.body);
    EXPECT_TRUE(help.contains(QStringLiteral("data-k1=\"key11\" data-k2=\"") + LoginField(6) + QLatin1Char('"'))) << help.toStdString();
    // The sound the page names, the one the editor gives as its example and the WAV name are a
    // tone a browser can play.
    FillMusicRecord();
    MusicSettingsWindow window;
    // The example address is the text after "例如：" in Label7; it must end in .wma and also appear
    // on the help page.
    const QString example = window.Label7->text().section(QStringLiteral("例如："), 1);
    EXPECT_TRUE(example.endsWith(QStringLiteral(".wma"))) << example.toStdString();
    EXPECT_TRUE(help.contains(example));
    for (const QString& sample : {example, QStringLiteral("http://www.sitehost.test/music/sample.wav")}) {
        SCOPED_TRACE(sample.toStdString());
        page = emulator().get(sample);
        EXPECT_EQ(page.status, 200);
        // A WAV header is 44 bytes, so the body must be longer before the samples after it are
        // compared.
        ASSERT_GT(page.body.size(), 44);
        EXPECT_TRUE(page.body.startsWith("RIFF"));
        // Bytes 8 to 15 of a RIFF file hold the form type and the first chunk id.
        EXPECT_EQ(page.body.mid(8, 8), QByteArray("WAVEfmt "));
        EXPECT_NE(page.body.mid(44, 400), QByteArray(400, char(0x80)));  // a tone, not silence
        // Long enough for a player's time to run on while it plays.
        EXPECT_GE(testsupport::WaveSeconds(page.body), 10.0);
    }
}

// ---- the load

TEST_F(MusicEditor, LoadOfAnEmptyStyleRow) {
    // All six rows are empty, so every control takes its default.
    setMusicRows(QString(), QString(), QString(), QString(), QString(), QString());
    FillMusicRecord();
    editor.Form_Load();
    // Form_Load fills the controls without writing a preview.
    EXPECT_FALSE(events.contains(QStringLiteral("preview")));  // no preview while loading
    EXPECT_TRUE(controls.loop);
    EXPECT_EQ(controls.playTimes, QStringLiteral("1"));
    EXPECT_EQ(controls.opacity, QStringLiteral("50%"));
    EXPECT_EQ(controls.fade, QStringLiteral("整体"));
    EXPECT_EQ(controls.interval, QStringLiteral("3.0秒"));
    EXPECT_EQ(controls.fontType, 0);
    EXPECT_EQ(controls.effect, 0);
    EXPECT_TRUE(controls.noBackColor);
    EXPECT_TRUE(controls.addHint);  // the opener's default hint entry "1"
    EXPECT_TRUE(controls.playerShown);
    EXPECT_FALSE(controls.noMusic);
    // Empty lyrics count 0 bytes.
    EXPECT_EQ(counter, QStringLiteral("[歌词代码最多3000字节,当前0字节]"));
    // The music-off row is empty, so no hint shows.
    EXPECT_TRUE(hint.isEmpty());
    // The swatch took the "#" off the colour; no preview was written during the load.
    EXPECT_EQ(CellRecord[MusicRecord::FontColor], QStringLiteral("FFFF80"));
    EXPECT_EQ(CellRecord[MusicRecord::Player], QStringLiteral("1"));
    EXPECT_TRUE(editor.loaded());
}

TEST_F(MusicEditor, LoadOfValuesTheListsLackAndTheirApply) {
    // Plays 25, opacity 55 and fade 3 are not in their lists, so the load shows the count as "1"
    // with loop off and leaves the opacity and fade boxes empty. Interval 4500 shows as "4.5秒".
    setMusicRows(QStringLiteral("http://a.test/x.wma"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
                 QStringLiteral("25,55,3,#112233,#445566,2,4500,2,,,,,,,"), QStringLiteral("a&lt;b&gt;<br>c"));
    open();
    EXPECT_FALSE(controls.loop);
    EXPECT_EQ(controls.playTimes, QStringLiteral("1"));
    EXPECT_EQ(controls.opacity, QString());
    EXPECT_EQ(controls.fade, QString());
    EXPECT_EQ(controls.interval, QStringLiteral("4.5秒"));
    EXPECT_EQ(controls.fontType, 2);
    EXPECT_EQ(controls.effect, 2);
    EXPECT_FALSE(controls.noBackColor);
    // The stored lyrics come back into the box with their escapes undone and "<br>" as a line
    // break, and the apply stores them again unchanged.
    EXPECT_EQ(controls.lyrics, QStringLiteral("a<b>") + CRLF + QStringLiteral("c"));

    EXPECT_EQ(editor.ApplyMusicSettings(), PublishOutcome::Accepted);
    // Stored as pinned: count "1", empty opacity, fade "0", colours without "#".
    EXPECT_EQ(row(MusicBoxStyleRow), QStringLiteral("1,,0,112233,445566,2,4500,2,,,,,,,"));
    EXPECT_EQ(row(MusicLyricsRow), QStringLiteral("a&lt;b&gt;<br>c"));
}

// A stored code equal to its list's length is one past the last entry: it chooses nothing.
TEST_F(MusicEditor, LoadOfCodesOnePastTheirLists) {
    // Font type and effect codes are the sizes of their lists, so the combos end up with no choice
    // (-1).
    setMusicRows(QStringLiteral("http://a.test/x.wma"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
                 QStringLiteral("1,50,0,#112233,,%1,3000,%2,,,,,,,")
                     .arg(MusicFontTypeList().size())
                     .arg(MusicEffectList().size()),
                 QString());
    open();
    EXPECT_EQ(controls.fontType, -1);
    EXPECT_EQ(controls.effect, -1);
}

TEST_F(MusicEditor, NoMusicHintShowsUntilTicked) {
    // The music-off row is "1", so the load ticks the box and shows the hint.
    setMusicRows(QString(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QString(), QString());
    open();
    EXPECT_TRUE(controls.noMusic);
    EXPECT_EQ(hint, QStringLiteral("提示：\r    您设置了取消背景音乐，若要恢复请把此处的勾去掉。"));
    editor.cmdClosOpeMsg_Click(false);  // closed without the tick: shown again next time
    EXPECT_TRUE(hint.isEmpty());
    open();
    EXPECT_FALSE(hint.isEmpty());
    // Taking 取消背景音乐's tick off does what it asks: it goes, and comes again next time.
    editor.chkNull_Click(false);
    EXPECT_TRUE(hint.isEmpty());
    EXPECT_NE(GetUserSetting(UcsHintMusicOff), QStringLiteral("1"));
    open();
    EXPECT_FALSE(hint.isEmpty());
    // Closing with the tick stores "1" under UcsHintMusicOff, and from then on a load shows no
    // hint.
    editor.cmdClosOpeMsg_Click(true);
    EXPECT_EQ(GetUserSetting(UcsHintMusicOff), QStringLiteral("1"));
    open();
    EXPECT_TRUE(hint.isEmpty());
}

// ---- handlers

TEST_F(MusicEditor, ColourDialogAndTheNoBackColourBox) {
    // A back colour of #0000FF is loaded, and the load keeps it without its "#".
    setMusicRows(QString(), QString(), QString(), QString(), QStringLiteral("-1,50,0,#FFFF80,#0000FF,0,3000,0,,,,,,,"),
                 QString());
    open();
    // Cancelled: nothing changes.
    const QStringList before = CellRecord;
    // No colour answer is queued, so both colour dialogs end without a choice.
    editor.cmdSetFontColor_Click();
    editor.cmdSetFontBackColor_Click();
    EXPECT_EQ(CellRecord, before);
    EXPECT_TRUE(events.isEmpty()) << events.join(u'|').toStdString();

    // "无" ticked and cleared brings the colour back.
    editor.chkFontBackColor_Click(true);
    EXPECT_EQ(CellRecord[MusicRecord::BackColor], QString());
    editor.chkFontBackColor_Click(false);
    EXPECT_EQ(CellRecord[MusicRecord::BackColor], QStringLiteral("0000FF"));

    // A colour chosen while "无" is ticked clears it and stays.
    editor.chkFontBackColor_Click(true);
    // Set by hand to match the ticked box before the dialog runs.
    controls.noBackColor = true;
    events.clear();
    prompts.answerColor(QColor(0x12, 0xAB, 0x34));
    editor.cmdSetFontBackColor_Click();
    // A chosen colour keeps its "#"; the swatch line uses QColor::name(), which is lower case.
    EXPECT_EQ(CellRecord[MusicRecord::BackColor], QStringLiteral("#12AB34"));
    EXPECT_FALSE(controls.noBackColor);
    EXPECT_EQ(events.mid(0, 2),
              (QStringList{QStringLiteral("back swatch #12ab34"), QStringLiteral("back swatch shown")}));
    EXPECT_TRUE(events.contains(QStringLiteral("preview")));
}

TEST_F(MusicEditor, OpacityOrFadeChoosesTheVisiblePlayer) {
    // The player-shown row is "0", so the load picks the hidden player.
    setMusicRows(QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QString(), QString());
    open();
    EXPECT_FALSE(controls.playerShown);
    // Choosing a fade switches to the visible player, sets the Player entry to "1", enables OK and
    // refreshes the preview, in that order.
    editor.cobWH_Click();
    EXPECT_TRUE(controls.playerShown);
    EXPECT_EQ(CellRecord[MusicRecord::Player], QStringLiteral("1"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("player shown"), QStringLiteral("cmdOK on"), QStringLiteral("preview")}));
}

TEST_F(MusicEditor, PreviewTakesTheControlsAndRefusesLongLyrics) {
    open();
    controls.address = QStringLiteral("  http://a.test/x.wma ");
    controls.lyrics = QStringLiteral("<i>a</i>") + CRLF + QStringLiteral("b");
    controls.addHint = true;
    controls.interval = QStringLiteral("0.5秒");
    controls.opacity = QStringLiteral("70%");
    controls.fade = QStringLiteral("由左向右");
    // The view handler copies the controls into the record. The address is trimmed, the lyrics
    // take the preview form with raw tags, the hint box adds the hint markup, "0.5秒" becomes 500
    // milliseconds, "70%" becomes 70, and this fade becomes code 1.
    editor.cmdView_Click();
    EXPECT_EQ(CellRecord[MusicRecord::Address], QStringLiteral("http://a.test/x.wma"));
    EXPECT_EQ(CellRecord[MusicRecord::Lyrics], QStringLiteral("<i>a</i><br>b"));
    EXPECT_EQ(CellRecord[MusicRecord::Hint], QStringLiteral("<font size=2 color=red><移入鼠标可暂停歌词></font><br>"));
    EXPECT_EQ(CellRecord[MusicRecord::Interval], QStringLiteral("500"));
    EXPECT_EQ(CellRecord[MusicRecord::Opacity], QStringLiteral("70"));
    EXPECT_EQ(CellRecord[MusicRecord::Fade], QStringLiteral("1"));
    EXPECT_TRUE(tempFile(QStringLiteral("setpic.html")).contains("scrolldelay=\"500\""));

    const QStringList before = CellRecord;
    // 1501 Chinese characters count 3002 bytes, over the 3000 limit: one error message, an
    // unchanged record and no hook calls.
    controls.lyrics = QString(1501, QChar(0x4E00));
    events.clear();
    editor.cmdView_Click();
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("错误：歌词代码最多3000字节，当前为3002字节，已超出限制字节，请修正后再继续...")});
    EXPECT_EQ(CellRecord, before);
    EXPECT_TRUE(events.isEmpty());
}

// ---- the apply

TEST_F(MusicEditor, ApplyWritesTheSixRowsAndPublishes) {
    // Publish state "1" before the apply, so the "2" checked afterwards shows the apply set it.
    SiteSettings(PublishColumn, PublishStateRow) = QStringLiteral("1");
    open();
    typeAddress(QStringLiteral("http://a.test/x.wma"));
    controls.loop = false;
    controls.playTimes = QStringLiteral("3");
    controls.lyrics = QStringLiteral("<b>歌</b>") + CRLF + QStringLiteral("词");
    controls.addHint = true;
    controls.hideLyrics = false;
    prompts.answerColor(QColor(0x11, 0x22, 0x33));
    // The font colour comes from the dialog, so it keeps its "#" in the stored style row, while a
    // loaded colour is stored without one.
    editor.cmdSetFontColor_Click();
    events.clear();
    editor.cmdOK_Click();

    // OK is disabled and the wait picture shown around the publish call, then both are undone.
    EXPECT_EQ(events, (QStringList{QStringLiteral("cmdOK off"), QStringLiteral("wait"), QStringLiteral("wait over"),
                                   QStringLiteral("cmdOK on")}));
    ASSERT_EQ(publishCalls().size(), 1);
    // Plays "3" because loop is off with a count of 3; the stored hint has its angle brackets
    // escaped, unlike the record's preview form.
    const QString style = QStringLiteral("3,50,0,#112233,,0,3000,0,<font size=2 color=red>&lt;移入鼠标可暂停歌词&gt;"
                                         "</font><br>,,,,,,");
    const QString lyrics = QStringLiteral("&lt;b&gt;歌&lt;/b&gt;<br>词");
    // The apply writes all six rows in the Local, Publish and Published columns.
    for (int column : {LocalColumn, PublishColumn, PublishedColumn}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(row(MusicUrlRow, column), QStringLiteral("http://a.test/x.wma"));
        EXPECT_EQ(row(MusicOffRow, column), QStringLiteral("0"));
        EXPECT_EQ(row(MusicPlayerShownRow, column), QStringLiteral("1"));
        EXPECT_EQ(row(MusicLyricsShownRow, column), QStringLiteral("1"));
        EXPECT_EQ(row(MusicBoxStyleRow, column), style);
        EXPECT_EQ(row(MusicLyricsRow, column), lyrics);
    }
    // The publish call carries the stored lyrics escaped for sending.
    EXPECT_EQ(settingsField(publishCalls()[0], MusicLyricsRow), EscapePublishText(lyrics));
    EXPECT_EQ(DialogState, 99);
    EXPECT_EQ(row(PublishStateRow), QStringLiteral("2"));
    EXPECT_EQ(prompts.messages(), QStringList{kMusicUpdated});
    // The apply rewrites no page: cell 4 waits for the close.
    EXPECT_FALSE(tempFile(QStringLiteral("4.html")).contains("歌"));
}

TEST_F(MusicEditor, ApplyOfUnchangedSettingsSendsNothing) {
    // The rows already match what the load and these controls produce, including the colour
    // without its "#", and the Published column equals the Publish column.
    setMusicRows(QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
                 QStringLiteral("-1,50,0,FFFF80,,0,3000,0,,,,,,,"), QString());
    SiteSettings.copyColumn(PublishColumn, PublishedColumn);
    open();
    // With the hint unticked, the Hint entry stays empty as in the stored row.
    controls.addHint = false;
    EXPECT_EQ(editor.ApplyMusicSettings(), PublishOutcome::NoChange);
    EXPECT_EQ(prompts.messages(), QStringList{kMusicUpdated});
    EXPECT_TRUE(publishCalls().isEmpty());
    EXPECT_EQ(DialogState, 0);
}

TEST_F(MusicEditor, RefusalRestoresTheRows) {
    setMusicRows(QStringLiteral("http://old.test/o.wma"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
                 QStringLiteral("-1,50,0,#FFFF80,,0,3000,0,,,,,,,"), QStringLiteral("旧"));
    SiteSettings(PublishColumn, PublishStateRow) = QStringLiteral("1");
    // The emulator answers the upload with an error code, so the service refuses the change.
    emulator().scriptReply(QStringLiteral("UploadWebsite2"), QStringLiteral("Error_0007"));
    open();
    typeAddress(QStringLiteral("http://new.test/n.wma"));
    controls.lyrics = QStringLiteral("新");
    controls.noMusic = true;
    EXPECT_EQ(editor.ApplyMusicSettings(), PublishOutcome::Refused);

    ASSERT_EQ(publishCalls().size(), 1);
    // The call carried the new lyrics, but the refusal puts the old rows back in both the Local
    // and Publish columns.
    EXPECT_EQ(settingsField(publishCalls()[0], MusicLyricsRow), QStringLiteral("新"));
    for (int column : {LocalColumn, PublishColumn}) {
        EXPECT_EQ(row(MusicUrlRow, column), QStringLiteral("http://old.test/o.wma"));
        EXPECT_EQ(row(MusicOffRow, column), QStringLiteral("0"));
        EXPECT_EQ(row(MusicBoxStyleRow, column), QStringLiteral("-1,50,0,#FFFF80,,0,3000,0,,,,,,,"));
        EXPECT_EQ(row(MusicLyricsRow, column), QStringLiteral("旧"));
    }
    EXPECT_EQ(row(PublishStateRow, PublishColumn), QStringLiteral("2"));
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("抱歉！网站更新失败，请您稍后再试..."));
    // A single information box with its title reports the refusal; DialogState stays 0.
    EXPECT_EQ(prompts.records()[0].style, vbInformation);
    EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(DialogState, 0);
}

TEST_F(MusicEditor, RefusalsBeforeTheCallWriteNothing) {
    // Each case stops the apply before any publish call: no domain in login field 12, the domain
    // box shown, an https address, or lyrics of 1501 Chinese characters (3002 bytes).
    const struct {
        const char* what;
        bool noLabel;
        bool domainBox;
        const char* address;
        int lyricsChars;
        const char* message;
    } cases[] = {
        {"no domain label", true, false, "", 0,
         "抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。"},
        {"domain box shown", false, true, "", 0, "抱歉！您尚未注册Orbel网站域名，请您先注册域名后再设置您的网站。"},
        {"https address", false, false, "https://a.test/x.wma", 0,
         "错误的音乐网址（注：网址必须是以“http://”为开头的）。"},
        {"lyrics over 3000 bytes", false, false, "", 1501,
         "错误：歌词代码最多3000字节，当前为3002字节，已超出限制字节，请修正后再继续..."},
    };
    const QString style = row(MusicBoxStyleRow);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so each case is checked against its own single message.
        prompts.clear();
        SetLoginField(12, c.noLabel ? QString() : demo.domain);
        frm个人网站Labels::txtDomainNameVisible = c.domainBox;
        open();
        typeAddress(QString::fromUtf8(c.address));
        controls.lyrics = QString(c.lyricsChars, QChar(0x4E00));
        // Turning the loop off changes the style row, so an untouched row shows the refusal came
        // before any write.
        controls.loop = false;
        editor.cmdOK_Click();
        EXPECT_EQ(prompts.messages(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(prompts.records().value(0).style, vbInformation);
        EXPECT_EQ(row(MusicBoxStyleRow), style);
        EXPECT_EQ(row(MusicBoxStyleRow, PublishColumn), style);
    }
    EXPECT_TRUE(publishCalls().isEmpty());
}

TEST_F(MusicEditor, NoReplyKeepsTheWrittenRows) {
    // With the service stopped, the publish call gets no reply.
    stopService();
    open();
    typeAddress(QStringLiteral("http://a.test/x.wma"));
    editor.cmdOK_Click();
    // One network error is counted, and the rows written before the call stay in the Publish
    // column.
    EXPECT_EQ(netErrors, 1);
    EXPECT_EQ(row(MusicUrlRow, PublishColumn), QStringLiteral("http://a.test/x.wma"));
    // The first event is OK being disabled; the wait picture shows and hides around the failed
    // call.
    EXPECT_EQ(events.mid(1, 2), (QStringList{QStringLiteral("wait"), QStringLiteral("wait over")}));
}

// ---- the window

TEST_F(MusicEditor, WindowLoadsTheRecordAndSetsEveryHook) {
    // Plays 5, opacity 80, fade 2, font type 1, effect 1, interval 1000 and no back colour, with
    // the player hidden and music on.
    setMusicRows(QStringLiteral("http://a.test/x.wma"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
                 QStringLiteral("5,80,2,#FFFF80,,1,1000,1,,,,,,,"), QStringLiteral("一<br>二"));
    FillMusicRecord();
    MusicSettingsWindow window;
    // Building the window loads the record; the list of required hooks the window leaves unset
    // must be empty.
    EXPECT_EQ(UnsetRequiredHooks(window.logic.view).join(u' ').toStdString(), "");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("背景音乐设置"));
    EXPECT_EQ(window.txtMusicURL->toPlainText(), QStringLiteral("http://a.test/x.wma"));
    EXPECT_TRUE(window.optMusic[1]->isChecked());
    EXPECT_EQ(window.cobMusicTimes->currentText(), QStringLiteral("5"));
    EXPECT_TRUE(window.optHidePlayer->isChecked());
    EXPECT_FALSE(window.labHide->isHidden());
    EXPECT_TRUE(window.labShow->isHidden());
    EXPECT_EQ(window.cobTM->currentText(), QStringLiteral("80%"));
    EXPECT_EQ(window.cobWH->currentText(), QStringLiteral("中间向两边"));
    EXPECT_EQ(window.cobRow->currentText(), QStringLiteral("1.0秒"));
    EXPECT_EQ(window.cobFontType->currentText(), QStringLiteral("斜体"));
    EXPECT_EQ(window.cobTX1->currentText(), QStringLiteral("艺术字1"));
    EXPECT_TRUE(window.chkFontBackColor->isChecked());
    EXPECT_TRUE(window.labFontBackColor->isHidden());
    EXPECT_EQ(window.txtLyrics->toPlainText(), QStringLiteral("一\n二"));
    // Two Chinese characters and a line break: 2 + 4 + 2 = 8 bytes.
    EXPECT_EQ(window.labCodeNum->text(), QStringLiteral("[歌词代码最多3000字节,当前8字节]"));
    EXPECT_EQ(window.cobTM->count(), 11);
    EXPECT_EQ(window.cobWH->count(), 3);

    // Ticking "取消背景音乐" greys the address and hides the play count.
    window.chkNull->click();
    EXPECT_FALSE(window.txtMusicURL->isEnabled());
    EXPECT_TRUE(window.cobMusicTimes->isHidden());
    EXPECT_TRUE(window.cmdClear->isHidden());
    // The click also writes a preview page holding a marquee.
    EXPECT_TRUE(tempFile(QStringLiteral("setpic.html")).contains("<marquee"));
}

TEST_F(MusicEditor, WindowPastesAndAppliesWhatWasTyped) {
    FillMusicRecord();
    MusicSettingsWindow window;
    // The clipboard supplies both pastes: first the address after the clear, then the second line
    // of the lyrics.
    QGuiApplication::clipboard()->setText(QStringLiteral("http://www.sitehost.test/music/sample.wav"));
    window.cmdClear->click();
    window.cmdPastMusic->click();
    QGuiApplication::clipboard()->setText(QStringLiteral("第二行"));
    window.txtLyrics->setPlainText(QStringLiteral("第一行\n"));
    window.txtLyrics->moveCursor(QTextCursor::End);
    window.cmdPastLyrics->click();
    // Three characters, a break and three more: 6 + 4 + 6 = 16 bytes.
    EXPECT_EQ(window.labCodeNum->text(), QStringLiteral("[歌词代码最多3000字节,当前16字节]"));
    window.cobTX1->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is sent by hand to reach the effect
    // handler.
    window.cobTX1->activated(1);
    EXPECT_EQ(CellRecord[MusicRecord::Effect], QStringLiteral("1"));
    window.cmdOK->click();

    EXPECT_EQ(prompts.messages(), QStringList{kMusicUpdated});
    // The pasted address and the joined lyrics reach the Published column; the style keeps the
    // default plays, opacity and fade.
    EXPECT_EQ(row(MusicUrlRow, PublishedColumn), QStringLiteral("http://www.sitehost.test/music/sample.wav"));
    EXPECT_EQ(row(MusicLyricsRow, PublishedColumn), QStringLiteral("第一行<br>第二行"));
    EXPECT_TRUE(row(MusicBoxStyleRow, PublishedColumn).startsWith(QStringLiteral("-1,50,0,")));
    // After the apply, OK is enabled again and the wait picture hidden.
    EXPECT_TRUE(window.cmdOK->isEnabled());
    EXPECT_TRUE(window.picNetToService->isHidden());
}

TEST_F(MusicEditor, WindowStyleControlsReachTheirHandlers) {
    // A back colour is loaded, so the window starts with its swatch shown.
    setMusicRows(QString(), QString(), QString(), QString(), QStringLiteral("-1,50,0,#FFFF80,#0000FF,0,3000,0,,,,,,,"),
                 QString());
    FillMusicRecord();
    MusicSettingsWindow window;
    ASSERT_FALSE(window.labFontBackColor->isHidden());

    window.chkFontBackColor->click();
    EXPECT_EQ(CellRecord[MusicRecord::BackColor], QString());
    EXPECT_TRUE(window.labFontBackColor->isHidden());

    // A back colour chosen while "无" is ticked unticks the box and shows the swatch in that colour.
    prompts.answerColor(QColor(0x12, 0xAB, 0x34));
    window.cmdSetFontBackColor->click();
    EXPECT_EQ(CellRecord[MusicRecord::BackColor], QStringLiteral("#12AB34"));
    EXPECT_FALSE(window.chkFontBackColor->isChecked());
    EXPECT_FALSE(window.labFontBackColor->isHidden());
    // The swatch shows its colour through the palette's Window role.
    EXPECT_EQ(window.labFontBackColor->palette().color(QPalette::Window), QColor(0x12, 0xAB, 0x34));

    prompts.answerColor(QColor(0xAB, 0xCD, 0xEF));
    window.cmdSetFontColor->click();
    EXPECT_EQ(window.labFontColor->palette().color(QPalette::Window), QColor(0xAB, 0xCD, 0xEF));
}

TEST_F(MusicEditor, CloseBoxRewritesCellFourLikeTheCloseButton) {
    open();
    controls.lyrics = QStringLiteral("新歌词");
    // The apply leaves the new lyrics in the LocalColumn.
    ASSERT_EQ(editor.ApplyMusicSettings(), PublishOutcome::Accepted);
    // Replacing the page with "old" makes any rewrite by the close visible.
    testsupport::writeFile(UserFolder + QStringLiteral("/temp/4.html"), "old");

    // Each window loads from the record, so it is filled again before each one.
    FillMusicRecord();
    {
        MusicSettingsWindow window;
        // The scope destroys the window right after the close box.
        window.reject();  // the close box
    }
    // From the LocalColumn, the player kept from starting by itself.
    const QByteArray page = tempFile(QStringLiteral("4.html"));
    // The page is written in the ANSI encoding, so the lyrics are compared in that form.
    EXPECT_TRUE(page.contains(AnsiCodec::encode(QStringLiteral("新歌词")))) << page.toStdString();
    EXPECT_TRUE(page.contains("autostart=\"false\""));

    testsupport::writeFile(UserFolder + QStringLiteral("/temp/4.html"), "old");
    FillMusicRecord();
    MusicSettingsWindow window;
    // The close button must rewrite the page just as the close box did.
    window.cmdCloseSound->click();
    EXPECT_NE(tempFile(QStringLiteral("4.html")), QByteArray("old"));
}

#endif  // TAVOLIN_HAVE_EMULATOR
