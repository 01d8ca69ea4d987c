/*
 * Keeps the music cell's settings in CellRecord entries (indexed by the MusicRecord names) and
 * rebuilds a preview page from them. Each control handler writes its entry and calls changed(),
 * which enables OK and rewrites setpic.html through cmdView_Click. Form_Load fills the controls
 * from the record and replays the handlers while m_loaded is false, so nothing is previewed until
 * loading ends. OK checks the domain, the lyrics' size and the address. ApplyMusicSettings then
 * writes the stored form into the site settings' local and publish columns and publishes. A
 * refusal puts the old publish values back. Lyrics have a preview form (active tags disabled, CRLF
 * as "<br>") and a stored form (angle brackets also escaped).
 */
#include "siteoptions/musicsettings.h"

#include "foundation/folders.h"
#include "foundation/htmltext.h"
#include "foundation/servicecall.h"
#include "foundation/settings.h"
#include "platform/ansi.h"
#include "platform/hookcheck.h"
#include "platform/prompts.h"
#include "platform/serviceconfig.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "site/pagegenerators.h"
#include "site/pagefile.h"
#include "site/sitemodel.h"
#include "state/loginstate.h"
#include "state/sitestate.h"

#include <QColor>

#include <cmath>
#include <iterator>

namespace {

const QString kMusicTitle = QStringLiteral("提示");
const QString kCRLF = QStringLiteral("\r\n");
const QString kBr = QStringLiteral("<br>");

// An index outside the record reads as the empty text.
QString Entry(int entry) { return CellRecord.value(entry); }

// Writes outside the record are dropped, so a short record never grows.
void SetEntry(int entry, const QString& value) {
    if (entry >= 0 && entry < CellRecord.size()) CellRecord[entry] = value;
}

// The comparison is exact: an empty entry is neither "0" nor "1".
bool Is(int entry, const char* value) { return Entry(entry) == QLatin1String(value); }

void MusicMessage(const QString& text) { MsgBox(text, vbInformation, kMusicTitle); }

// The record's colour text is converted to a colour value and back to HTML text before QColor
// parses it.
QColor ColorOf(QString& html) { return QColor(ColorToHtml(HtmlToColor(html))); }

// The fade code of cobWH's text; no entry chosen counts as the whole player.
QString FadeCode(const QString& text) {
    // "中间向两边" becomes "2", "由左向右" becomes "1" and "由右向左" becomes "3". Any other text, "整体" and the
    // empty choice included, becomes "0".
    if (text == QStringLiteral("中间向两边")) return QStringLiteral("2");
    if (text == QStringLiteral("由左向右")) return QStringLiteral("1");
    if (text == QStringLiteral("由右向左")) return QStringLiteral("3");
    return QStringLiteral("0");
}

// cobRow's "x.y秒" as milliseconds; a text that is no number raises, as the apply's trap expects.
QString IntervalMs(const QString& text) {
    bool ok = false;
    // For example, "2.5秒" loses its suffix and parses as 2.5. An empty or non-numeric text fails
    // to parse.
    const double seconds = QString(text).remove(QStringLiteral("秒")).trimmed().toDouble(&ok);
    // Error 13 is what cmdView_Click's catch expects for a list without a choice.
    if (!ok) throw VbError(13, QStringLiteral("类型不匹配"));
    // Flooring the product gives whole milliseconds: "0.5秒" becomes "500" and "3.0秒" becomes
    // "3000".
    return QString::number(static_cast<qint64>(std::floor(seconds * 1000)));
}

// The code is the text's position in the font type list, so "粗体" becomes "2"; an unknown text
// counts as "0".
QString FontTypeCode(const QString& text) {
    const int i = MusicFontTypeList().indexOf(text);
    return QString::number(i < 0 ? 0 : i);
}

// The preview hint keeps literal angle brackets, while the stored hint carries them as entities,
// matching how LyricsStoredForm escapes the lyrics.
const QString kHintPreview = QStringLiteral("<font size=2 color=red><移入鼠标可暂停歌词></font><br>");
const QString kHintStored = QStringLiteral("<font size=2 color=red>&lt;移入鼠标可暂停歌词&gt;</font><br>");

}  // namespace

// ---- lists

const QStringList& MusicPlayTimesList() {
    // The choices run from "1" to "20"; Form_Load selects one only when the record's count is
    // among them.
    static const QStringList list = [] {
        QStringList l;
        for (int i = 1; i <= 20; ++i) l << QString::number(i);
        return l;
    }();
    return list;
}

const QStringList& MusicOpacityList() {
    // The list opens with "50%", the default Form_Load uses for an empty opacity, then runs from
    // "100%" down to "10%".
    static const QStringList list{QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("90%"),
                                  QStringLiteral("80%"), QStringLiteral("70%"),  QStringLiteral("60%"),
                                  QStringLiteral("50%"), QStringLiteral("40%"),  QStringLiteral("30%"),
                                  QStringLiteral("20%"), QStringLiteral("10%")};
    return list;
}

const QStringList& MusicFadeList() {
    // The order is tied to Form_Load: fade code "2" selects position 1, code "1" selects position
    // 2, and any other code except "3" selects position 0.
    static const QStringList list{QStringLiteral("整体"), QStringLiteral("中间向两边"), QStringLiteral("由左向右")};
    return list;
}

const QStringList& MusicIntervalList() {
    static const QStringList list = [] {
        QStringList l;
        // Entry i is "i × 0.5秒", from "0.5秒" to "5.0秒", so Form_Load can reach a millisecond value
        // ms at position ms / 500 − 1.
        for (int i = 1; i <= 10; ++i) l << QString::number(i * 0.5, 'f', 1) + QStringLiteral("秒");
        return l;
    }();
    return list;
}

const QStringList& MusicFontTypeList() {
    // Each name's position is the font type code stored in the record.
    static const QStringList list{QStringLiteral("常规"), QStringLiteral("斜体"), QStringLiteral("粗体"),
                                  QStringLiteral("粗斜体")};
    return list;
}

const QStringList& MusicEffectList() {
    // Each effect's position is the effect code stored in the record.
    static const QStringList list{QStringLiteral("无"), QStringLiteral("艺术字1"), QStringLiteral("艺术字2")};
    return list;
}

// ---- lyrics and address

QString LyricsCounterText(const QString& lyrics) {
    // Each CRLF counts as the four bytes of "<br>", so "a\r\nb" counts 6 bytes. Unlike
    // LyricsCheckBytes, the counter does not disable active tags first.
    const int n = lyrics.isEmpty() ? 0 : AnsiCodec::byteLength(QString(lyrics).replace(kCRLF, kBr));
    return QStringLiteral("[歌词代码最多3000字节,当前%1字节]").arg(n);
}

// Tags are disabled before the line breaks are replaced, so the "<br>" inserted here is never
// touched by DisableActiveTags.
QString LyricsPreviewForm(const QString& lyrics) { return DisableActiveTags(QString(lyrics)).replace(kCRLF, kBr); }

// The size limit is measured on the preview form, the same text the preview shows.
int LyricsCheckBytes(const QString& lyrics) { return AnsiCodec::byteLength(LyricsPreviewForm(lyrics)); }

// The escaping runs before CRLF becomes "<br>", so the member's own brackets become entities while
// the inserted line breaks stay markup.
QString LyricsStoredForm(const QString& lyrics) {
    QString s = DisableActiveTags(QString(lyrics));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return s.replace(kCRLF, kBr);
}

// Reverses the stored form, turning entities back into characters and line-break tags back into
// line breaks, for the lyrics box.
QString LyricsFromStored(const QString& stored) { return UnescapeHtmlText(stored, {.lineBreaks = true}); }

bool MusicAddressAccepted(const QString& address) {
    const QString a = vb::Trim(address);
    return a.isEmpty() || a.left(7).toLower() == QLatin1String("http://");
}

// The help page is the main host's music page followed by the member query.
QString MusicHelpPageUrl() {
    return QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Main) +
           QStringLiteral("/music.html") + MemberPageQuery();
}

// ---- preview

QString CreateMusicBoxPreviewHtml(const QString& autostart) {
    using namespace MusicRecord;
    // The player row exists unless the player is hidden or music is off, so an empty Player entry
    // still gets a row.
    const bool playerRow = !Is(Player, "0") && !Is(NoMusic, "1");
    QString lyrics;
    // Colours without "#" get it added in the record itself, not only in the markup, so later
    // reads see the prefixed form.
    if (Is(LyricsShown, "1")) {
        for (int colour : {FontColor, BackColor})
            if (!Entry(colour).isEmpty() && !Entry(colour).startsWith(QLatin1Char('#')))
                SetEntry(colour, QLatin1Char('#') + Entry(colour));
        lyrics = MusicLyricsMarquee(Entry(Lyrics), Entry(FontType), Entry(FontColor), Entry(BackColor), Entry(Effect),
                                    Entry(Interval), Entry(Hint), MusicBoxLyricsHeight(playerRow));
    }
    QString player;
    // The player cell is filled only for Player exactly "1", so a row kept for an empty entry
    // stays empty.
    if (Is(Player, "1"))
        player = MusicPlayerCell(Entry(Opacity), Entry(Fade), Entry(Address), Entry(Plays), autostart);
    QString box = MusicBoxTable(playerRow);
    // The table comes with marker texts that are replaced by the lyrics and the player, each
    // possibly empty.
    box.replace(kMusicLyricsMarker, lyrics);
    box.replace(kMusicPlayerMarker, player);
    return box;
}

QString MusicPreviewPage(bool test) {
    using namespace MusicRecord;
    // Music counts only with an address and NoMusic exactly "0"; an empty NoMusic entry means no
    // music here.
    const bool music = !Entry(Address).isEmpty() && Is(NoMusic, "0");
    // A hidden player still plays the music in the preview, as a background sound.
    const QString sound = test && music && Is(Player, "0")
                              ? QStringLiteral("<bgsound src=\"") + Entry(Address) + QStringLiteral("\" loop=") +
                                    Entry(Plays) + QLatin1Char('>')
                              : QString();
    // The box is built for a visible player with music, or for shown, non-empty lyrics; otherwise
    // the cell preview gets a null box. Autostart is "1" only in test mode.
    if ((music && Is(Player, "1")) || (Is(LyricsShown, "1") && !Entry(Lyrics).isEmpty())) {
        const QString box = CreateMusicBoxPreviewHtml(test ? QStringLiteral("1") : QStringLiteral("0"));
        return PictureCellPreviewPage(MusicCell, LocalColumn, &box, sound);
    }
    return PictureCellPreviewPage(MusicCell, LocalColumn, nullptr, sound);
}

// ---- the controller

void MusicSettingsController::changed() {
    // OK is enabled even while loading, but cmdView_Click does nothing until m_loaded is set.
    CALL_REQUIRED_HOOK(view.enableOK, true);
    cmdView_Click();
}

void MusicSettingsController::Form_Load() {
    using namespace MusicRecord;
    // The controls are shown directly rather than through CALL_REQUIRED_HOOK, so the hook is
    // required up front.
    REQUIRE_HOOK(view.showControls);
    // While this is false, the handlers replayed below change the record without rebuilding the
    // preview. It also keeps cobTM_Click from forcing the player visible.
    m_loaded = false;
    MusicControls c;
    c.address = Entry(Address);
    // "-1" and an empty count keep looping. Any other count turns looping off, and it selects a
    // play count only when it is one of "1" to "20".
    if (!Is(Plays, "-1") && !Entry(Plays).isEmpty()) {
        c.loop = false;
        if (MusicPlayTimesList().contains(Entry(Plays))) c.playTimes = Entry(Plays);
    }
    c.noMusic = Is(NoMusic, "1");
    c.lyrics = LyricsFromStored(Entry(Lyrics));
    // "500" to "5000" choose their entry; anything else "3.0秒".
    bool isNumber = false;
    const int ms = Entry(Interval).toInt(&isNumber);
    // For example, "2500" passes all three tests and gives position 4, which is "2.5秒". "0", "250"
    // or "02500" give −1.
    const int interval = isNumber && ms % 500 == 0 && QString::number(ms) == Entry(Interval) ? ms / 500 - 1 : -1;
    // A position outside 0 to 9 falls back to position 5, which is "3.0秒".
    c.interval = MusicIntervalList().at(interval < 0 || interval > 9 ? 5 : interval);
    // An empty font type means position 0. A number outside the list, or text that is not a
    // number, leaves the control's own default.
    const int fontType = Entry(FontType).isEmpty() ? 0 : Entry(FontType).toInt(&isNumber);
    if (Entry(FontType).isEmpty() || (isNumber && fontType >= 0 && fontType < MusicFontTypeList().size()))
        c.fontType = fontType;
    // The default font colour is written into the record, so the preview and the swatch both use
    // it.
    if (Entry(FontColor).isEmpty()) SetEntry(FontColor, QStringLiteral("#FFFF80"));
    c.noBackColor = Entry(BackColor).isEmpty();
    c.hideLyrics = Is(LyricsShown, "0");
    c.addHint = !Entry(Hint).isEmpty();
    // A stored "80" becomes "80%". A value that is not in the list leaves the opacity choice
    // empty, which fromControls then stores as an empty entry.
    const QString opacity = Entry(Opacity).isEmpty() ? QStringLiteral("50%") : Entry(Opacity) + QLatin1Char('%');
    c.opacity = MusicOpacityList().contains(opacity) ? opacity : QString();
    // The list has no "由右向左": code "3" chooses nothing.
    if (Is(Fade, "2")) c.fade = MusicFadeList().at(1);
    else if (Is(Fade, "1")) c.fade = MusicFadeList().at(2);
    else if (!Is(Fade, "3")) c.fade = MusicFadeList().at(0);
    const int effect = Entry(Effect).toInt(&isNumber);
    if (isNumber && effect >= 0 && effect < MusicEffectList().size()) c.effect = effect;
    c.playerShown = !Is(Player, "0");
    // The test tick is taken from the window's current controls when that hook exists, and
    // otherwise counts as ticked.
    c.test = view.controls ? view.controls().test : true;
    view.showControls(c);

    // What the handlers of the controls set above do, as a member's click would.
    if (c.noMusic) {
        // m_hintId records which hint is up, so chkNull_Click and cmdClosOpeMsg_Click act on that
        // hint. The hint is skipped once the member's setting holds "1".
        chkNull_Click(true);
        if (GetUserSetting(UcsHintMusicOff) != QLatin1String("1")) {
            m_hintId = UcsHintMusicOff;
            CALL_REQUIRED_HOOK(view.showHint,
                               QStringLiteral("提示：\r    您设置了取消背景音乐，若要恢复请把此处的勾去掉。"));
        }
    }
    txtLyrics_Change(c.lyrics);
    if (c.fontType >= 0) cobFontType_Click(MusicFontTypeList().at(c.fontType));
    // The swatch conversions take the "#" off the record's colours (HtmlToColor).
    CALL_REQUIRED_HOOK(view.showFontColor, ColorOf(CellRecord[FontColor]));
    // Without a background colour the handler clears the entry and remembers it in m_labSetPic4.
    // Otherwise the swatch shows the record's colour.
    if (c.noBackColor) {
        chkFontBackColor_Click(true);
    } else {
        CALL_REQUIRED_HOOK(view.setBackColorSwatch, ColorOf(CellRecord[BackColor]));
        CALL_REQUIRED_HOOK(view.showBackColorSwatch, true);
    }
    if (c.effect >= 0) cobTX1_Click(c.effect);
    // The replayed player handlers write Player back as exactly "1" or "0", so an empty entry
    // becomes "1".
    if (c.playerShown) optShowPlayer_Click();
    else optHidePlayer_Click();
    m_loaded = true;
}

// The address is stored as typed; cmdView_Click replaces it with the trimmed text.
void MusicSettingsController::txtMusicURL_Change(const QString& text) { SetEntry(MusicRecord::Address, text); }

void MusicSettingsController::txtLyrics_Change(const QString& text) {
    CALL_REQUIRED_HOOK(view.setCounter, LyricsCounterText(text));
}

void MusicSettingsController::chkNull_Click(bool ticked) {
    CALL_REQUIRED_HOOK(view.greyAddress, ticked);
    // The tick taken off does what the no-music hint asks: it goes, to come again with the next
    // opening of a cell without music (nothing is stored).
    if (!ticked && m_hintId == UcsHintMusicOff) CALL_REQUIRED_HOOK(view.hideHint);
    changed();
}

void MusicSettingsController::optHidePlayer_Click() {
    CALL_REQUIRED_HOOK(view.showPlayerChoice, false);
    // The entry is set before changed(), so the rebuilt preview already follows the new choice.
    SetEntry(MusicRecord::Player, QStringLiteral("0"));
    changed();
}

void MusicSettingsController::optShowPlayer_Click() {
    CALL_REQUIRED_HOOK(view.showPlayerChoice, true);
    SetEntry(MusicRecord::Player, QStringLiteral("1"));
    changed();
}

// Opacity and fade apply to the visible player, so choosing one shows it.
void MusicSettingsController::cobTM_Click() {
    // Outside loading, choosing an opacity or fade also selects "show player" and rebuilds the
    // preview.
    if (m_loaded) optShowPlayer_Click();
}

void MusicSettingsController::cobWH_Click() { cobTM_Click(); }

void MusicSettingsController::chkShowLyrics_Click() { changed(); }

void MusicSettingsController::cobRow_Click() { changed(); }

void MusicSettingsController::cobFontType_Click(const QString& text) {
    SetEntry(MusicRecord::FontType, FontTypeCode(text));
    changed();
}

void MusicSettingsController::cobTX1_Click(int entry) {
    SetEntry(MusicRecord::Effect, QString::number(entry));
    changed();
}

void MusicSettingsController::cmdSetFontColor_Click() {
    // The chooser opens on mid grey; an invalid colour is its answer for a cancel.
    const QColor chosen = prompts::current().chooseColor(QColor(128, 128, 128), QStringLiteral("颜色"));
    if (!chosen.isValid()) return;  // cancelled: the colour, its swatch and the preview stay
    // The colour is stored as upper-case "#RRGGBB", for example "#FF8000".
    SetEntry(MusicRecord::FontColor, chosen.name().toUpper());
    CALL_REQUIRED_HOOK(view.showFontColor, chosen);
    changed();
}

void MusicSettingsController::cmdSetFontBackColor_Click() {
    const QColor chosen = prompts::current().chooseColor(QColor(128, 128, 128), QStringLiteral("颜色"));
    if (!chosen.isValid()) return;
    // A chosen background colour replaces the entry directly, whatever m_labSetPic4 holds.
    SetEntry(MusicRecord::BackColor, chosen.name().toUpper());
    CALL_REQUIRED_HOOK(view.setBackColorSwatch, chosen);
    CALL_REQUIRED_HOOK(view.showBackColorSwatch, true);
    // Cleared without its handler: the remembered colour does not come back over the chosen one.
    CALL_REQUIRED_HOOK(view.setNoBackColor, false);
    changed();
}

void MusicSettingsController::chkFontBackColor_Click(bool ticked) {
    if (ticked) {
        // Ticking remembers the current background colour and empties the entry. Unticking puts
        // that remembered colour back.
        m_labSetPic4 = Entry(MusicRecord::BackColor);
        SetEntry(MusicRecord::BackColor, QString());
    } else {
        SetEntry(MusicRecord::BackColor, m_labSetPic4);
    }
    CALL_REQUIRED_HOOK(view.showBackColorSwatch, !ticked);
    changed();
}

// kMaxLyricsBytes is checked against the preview form's byte count, the same count the message
// reports.
bool MusicSettingsController::lyricsWithinLimit(const QString& lyrics) {
    const int n = LyricsCheckBytes(lyrics);
    if (n <= kMaxLyricsBytes) return true;
    MusicMessage(QStringLiteral("错误：歌词代码最多3000字节，当前为%1字节，已超出限制字节，请修正后再继续...").arg(n));
    return false;
}

void MusicSettingsController::fromControls(const MusicControls& c, bool storedForm) {
    using namespace MusicRecord;
    // This writes only the entries the controls own directly. Address, font type, the colours and
    // the effect come from their handlers.
    SetEntry(Plays, c.loop ? QStringLiteral("-1") : c.playTimes);
    // "80%" is stored as "80", the form Form_Load turns back into a choice.
    SetEntry(Opacity, QString(c.opacity).remove(QLatin1Char('%')));
    SetEntry(Fade, FadeCode(c.fade));
    SetEntry(Player, c.playerShown ? QStringLiteral("1") : QStringLiteral("0"));
    SetEntry(Hint, c.addHint ? (storedForm ? kHintStored : kHintPreview) : QString());
    // IntervalMs may throw here. When it does, the entries above are already updated, while the
    // lyrics, NoMusic and LyricsShown keep their earlier values.
    SetEntry(Interval, IntervalMs(c.interval));
    SetEntry(Lyrics, storedForm ? LyricsStoredForm(c.lyrics) : LyricsPreviewForm(c.lyrics));
    SetEntry(NoMusic, c.noMusic ? QStringLiteral("1") : QStringLiteral("0"));
    SetEntry(LyricsShown, c.hideLyrics ? QStringLiteral("0") : QStringLiteral("1"));
}

void MusicSettingsController::cmdView_Click() {
    if (!m_loaded) return;
    REQUIRE_HOOK(view.controls);
    const MusicControls c = view.controls();
    // Over-long lyrics show their message and leave the last preview in place.
    if (!lyricsWithinLimit(c.lyrics)) return;
    SetEntry(MusicRecord::Address, vb::Trim(c.address));
    try {
        fromControls(c, false);
    } catch (const VbError&) {
        return;  // a list without a choice: the preview keeps what it shows
    }
    // The preview is rebuilt only after every entry was taken from the controls.
    RefreshMusicPreview();
}

void MusicSettingsController::RefreshMusicPreview() {
    // Test mode makes the preview autostart the player or play a hidden player's background sound.
    const QString page = MusicPreviewPage(view.controls ? view.controls().test : true);
    try {
        // A page that cannot be written is not refreshed, and no message is shown.
        WritePageFile(QStringLiteral("setpic.html"), page);
    } catch (const VbError&) {
        return;
    }
    CALL_REQUIRED_HOOK(view.refreshPreview);
}

void MusicSettingsController::cmdOK_Click() {
    // Field 12 holds the registered domain label, set by the domain registration.
    if (LoginField(12).isEmpty()) {
        MusicMessage(QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。"));
        return;
    }
    REQUIRE_HOOK(view.controls);
    // OK stays disabled through the checks and the publish, and every path re-enables it.
    CALL_REQUIRED_HOOK(view.enableOK, false);
    const MusicControls c = view.controls();
    if (!lyricsWithinLimit(c.lyrics)) {
        CALL_REQUIRED_HOOK(view.enableOK, true);
        return;
    }
    if (!MusicAddressAccepted(c.address)) {
        MusicMessage(QStringLiteral("错误的音乐网址（注：网址必须是以“http://”为开头的）。"));
        CALL_REQUIRED_HOOK(view.enableOK, true);
        return;
    }
    // The outcome is not looked at here; the publish steps show their own messages.
    ApplyMusicSettings();
    CALL_REQUIRED_HOOK(view.enableOK, true);
}

PublishOutcome MusicSettingsController::ApplyMusicSettings() {
    REQUIRE_HOOK(view.controls);
    REQUIRE_HOOK(view.showWait);
    REQUIRE_HOOK(view.hideWait);
    // Filled in writeChanges with the publish column's values from before the change, so putBack
    // can restore them.
    QStringList saved;
    // Both columns get the saved values back. A row with no saved value becomes empty, because
    // value(i) returns an empty text.
    auto putBack = [&saved] {
        for (int i = 0; i < int(std::size(MusicSettingRows)); ++i) {
            SiteSettings(LocalColumn, MusicSettingRows[i]) = saved.value(i);
            SiteSettings(PublishColumn, MusicSettingRows[i]) = saved.value(i);
        }
    };

    PublishVariant v;
    v.writeChanges = [this, &saved] {
        using namespace MusicRecord;
        // The stored form is what is published, unlike the preview form cmdView_Click writes.
        fromControls(view.controls(), true);
        for (int row : MusicSettingRows) saved << SiteSettings(PublishColumn, row);
        QStringList style;
        // The style row joins the entries from Plays through Hint with commas and then adds six
        // empty trailing fields.
        for (int i = Plays; i <= Hint; ++i) style << Entry(i);
        // values is indexed by MusicSettingRows' positions, so the two must stay in the same
        // order.
        const QString values[] = {Entry(Address), Entry(NoMusic), Entry(Player), Entry(LyricsShown),
                                  style.join(QLatin1Char(',')) + QStringLiteral(",,,,,,"), Entry(Lyrics)};
        for (int i = 0; i < int(std::size(MusicSettingRows)); ++i) {
            SiteSettings(LocalColumn, MusicSettingRows[i]) = values[i];
            SiteSettings(PublishColumn, MusicSettingRows[i]) = values[i];
        }
    };
    // On a refusal both columns return to the old publish values before the message.
    v.refused = [&putBack](const QString&) {
        putBack();
        MusicMessage(QStringLiteral("抱歉！网站更新失败，请您稍后再试..."));
    };
    // The wait shows while the call runs and is gone before the box that tells its outcome.
    v.showWait = view.showWait;
    // Both wait hooks were checked above, so PublishSiteSettings receives working functions.
    v.hideWait = view.hideWait;
    // After the success message, the publish column is copied to the published one.
    v.accepted = [](const QString&, UnsavedCopy& unsaved) {
        ShowSiteUpdatedMessage(&unsaved);
        CopyPublishColumnToPublished();
    };
    try {
        return PublishSiteSettings(v);
    } catch (const VbError& e) {
        // A step before the call failed; what it wrote stays, as after an error in the call.
        ReportServiceError(e);
        // A failure before the call leaves the changed columns as written, with no putBack.
        return PublishOutcome::Failed;
    }
}

// The cell's HTML is rebuilt from the local column.
void MusicSettingsController::rewriteCell() { CreateMusicCellHtml(LocalColumn, 0); }

void MusicSettingsController::cmdCloseSound_Click() {
    // Closing rebuilds the cell first, so the window shows the local column's settings.
    rewriteCell();
    CALL_REQUIRED_HOOK(view.close);
}

void MusicSettingsController::cmdClosOpeMsg_Click(bool ticked) {
    // Storing "1" under the hint's setting keeps Form_Load from showing that hint again.
    if (ticked) SetUserSetting(m_hintId, QStringLiteral("1"));
    CALL_REQUIRED_HOOK(view.hideHint);
}

void MusicSettingsController::labHowToGetMusicURL_Click() {
    // PageUrl is updated as well as opened in the browser, so it keeps the help address
    // afterwards.
    PageUrl = MusicHelpPageUrl();
    OpenUrlInBrowser(PageUrl);
}
