/*
 * Drives the preface editor window through the PrefaceEditorView hooks. It keeps the style as
 * fields in m_style and the letter in CellRecord entries 9 and 10, with the background path in
 * entry 3. Form_Load parses CellRecord 10 into m_style and fills the window, and m_loaded stays
 * false while it runs, so the handlers it triggers leave the OK and reset buttons as they were.
 * The colour, effect, background and letter handlers edit m_style or CellRecord and rewrite the
 * preview page through refreshPreview. cmdOK_Click builds entries 8 to 10 and runs the publish
 * dialog, while cmdReSet_Click reloads entries 1 to 12 from the site settings and calls Form_Load
 * again.
 */
#include "siteoptions/prefaceeditor.h"

#include "celleditor/cellapply.h"
#include "celleditor/picturesources.h"
#include "state/celleditorstate.h"
#include "foundation/htmltext.h"
#include "state/imagingstate.h"
#include "state/loginstate.h"
#include "foundation/folders.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "site/pagefile.h"
#include "site/sitemodel.h"
#include "state/sitestate.h"
#include "state/prefaceeditorwindowlabels.h"

#include <QFile>

namespace {

const QString kPrefaceTitle = QStringLiteral("提示");
constexpr int kStyleFields = 13;

// The value is read with red in the low byte, green in the next byte and blue in the third;
// ColourValue packs a QColor back the same way for ColorToHtml.
QColor ColourOf(QString& field) {
    const qint32 v = HtmlToColor(field);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

qint32 ColourValue(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Pads CellRecord with empty entries until the index exists. For example, a record of four entries
// that writes entry 9 grows to ten before the write.
void SetPrefaceEntry(int entry, const QString& value) {
    while (CellRecord.size() <= entry) CellRecord.append(QString());
    CellRecord[entry] = value;
}

}  // namespace

// Only fields 5 and 6 and the effect in field 10 come from the editor, and the rest are fixed. The
// six trailing commas give empty fields 13 to 18, and field 10 is where Form_Load reads the effect
// back.
QString PrefaceStyleText(const QStringList& style, int effect) {
    return QStringLiteral("1,01,40/25/25/25/,15,宋体,") + style.value(5) + QLatin1Char(',') + style.value(6) +
           QStringLiteral(",0,0,0,") + QString::number(effect) + QStringLiteral(",0,0,,,,,,");
}

// What the load itself sets (a stored style's "无" box among it) is no change of the member's.
void PrefaceEditorController::edited() {
    if (m_loaded) CALL_REQUIRED_HOOK(view.enableEdits, true);
}

void PrefaceEditorController::Form_Load() {
    // Cleared first, so that setNoBackColor, which calls edited, leaves the buttons alone while
    // the window is filled.
    m_loaded = false;
    PrefaceEditorWindowLabels::resetLabels();
    // Fifteen empty fields are made, but only the first 13 are parsed, so fields 13 and 14 stay
    // empty.
    m_style = QStringList(15, QString());
    QString rest = CellRecord.value(10);
    if (!rest.isEmpty()) {
        // A style of fewer fields reads the missing ones empty; they take the defaults below.
        for (int i = 0; i < kStyleFields; ++i) {
            // Each pass cuts one field at the next comma. Once no comma is left, the remainder
            // becomes the field and every later field is empty. Text after the thirteenth comma is
            // dropped.
            const qsizetype comma = rest.indexOf(QLatin1Char(','));
            m_style[i] = comma < 0 ? rest : rest.left(comma);
            rest = comma < 0 ? QString() : rest.mid(comma + 1);
            // The effect and colours are handled once field 10 is read, when fields 5 and 6 are
            // already known; fields 11 and 12 are read afterwards.
            if (i != 10) continue;
            if (m_style[10].isEmpty()) m_style[10] = QStringLiteral("0");
            // Beyond the list is no entry (-1 and 3 both choose none), never an undefined conversion.
            CALL_REQUIRED_HOOK(view.selectEffect, int(vb::RoundClamped(vb::Val(m_style[10]), -1, 3)));
            // Plain means the text is exactly "0". A plain style picks a black default font
            // colour, and any other effect a white one.
            const bool plain = m_style[10] == QLatin1String("0");
            if (m_style[5].isEmpty()) m_style[5] = plain ? QStringLiteral("#000000") : QStringLiteral("#FFFFFF");
            CALL_REQUIRED_HOOK(view.showFontColor, ColourOf(m_style[5]));
            const bool hasBack = !m_style[6].isEmpty();
            if (hasBack) CALL_REQUIRED_HOOK(view.setBackColorSwatch, ColourOf(m_style[6]));
            // A shadow or glow effect always gets a back colour, red by default, with the box
            // unticked. A plain style ticks the box exactly when no back colour was stored.
            if (!plain) {
                if (!hasBack) m_style[6] = QStringLiteral("#FF0000");
                setNoBackColor(false);
            } else {
                setNoBackColor(!hasBack);
            }
        }
    } else {
        // An empty record loads the glow effect (entry 2) with white text on a red back colour.
        m_style[10] = QStringLiteral("2");
        CALL_REQUIRED_HOOK(view.selectEffect, 2);
        m_style[5] = QStringLiteral("#FFFFFF");
        CALL_REQUIRED_HOOK(view.showFontColor, ColourOf(m_style[5]));
        m_style[6] = QStringLiteral("#FF0000");
        setNoBackColor(false);
    }
    CALL_REQUIRED_HOOK(view.navigatePreview);
    // The stored letter fills the window's current lines; lines beyond its segments keep what the
    // boxes held.
    QStringList lines = AskRequiredHook(view.lines);
    LoadLetterLines(CellRecord.value(9), lines);
    CALL_REQUIRED_HOOK(view.setLines, lines);
    RedimPendingPictures();
    PendingPictures.set(PendingPicture::ForegroundRow, PendingPicture::Flag, QStringLiteral("0"));
    // Set last, so the handlers triggered by the view setters above leave the buttons disabled.
    m_loaded = true;
}

void PrefaceEditorController::setNoBackColor(bool ticked) {
    if (ticked == m_noBackColor) return;  // setting the same value runs no handler
    m_noBackColor = ticked;
    CALL_REQUIRED_HOOK(view.setNoBackColor, ticked);
    // Ticking saves the back colour in labSetPic15 and empties field 6. Unticking restores
    // nothing, so a colour just stored by cmdSetFontBackColor_Click survives.
    if (ticked) {
        labSetPic15 = m_style[6];
        m_style[6].clear();
    }
    CALL_REQUIRED_HOOK(view.showBackColorSwatch, !ticked);
    edited();
}

// This is the user's click, unlike setNoBackColor: it always runs, and unticking puts back the
// colour kept in labSetPic15.
void PrefaceEditorController::chkFontBackColor_Click(bool ticked) {
    m_noBackColor = ticked;
    if (ticked) {
        labSetPic15 = m_style[6];
        m_style[6].clear();
    } else {
        m_style[6] = labSetPic15;
    }
    CALL_REQUIRED_HOOK(view.showBackColorSwatch, !ticked);
    edited();
}

void PrefaceEditorController::txtLetter_Change(int line) {
    // Ignored during Form_Load, when setLines fills the boxes.
    if (!m_loaded) return;
    const QStringList before = AskRequiredHook(view.lines);
    const LetterFlow flow = FlowLetterLines(before, line);
    // The lines are written back only when the flow changed something, so an edit that fits leaves
    // the boxes untouched.
    if (flow.lines != before) CALL_REQUIRED_HOOK(view.setLines, flow.lines);
    if (flow.focusLine) CALL_REQUIRED_HOOK(view.focusLine, *flow.focusLine, int(flow.lines[*flow.focusLine].size()));
    edited();
}

bool PrefaceEditorController::txtLetter_KeyDown(int line, int key, int position) {
    const QStringList lines = AskRequiredHook(view.lines);
    QList<int> lengths;
    // Lengths are counted in QString characters, the same unit as the caret positions.
    for (const QString& l : lines) lengths.append(int(l.size()));
    const auto to = LetterCursorMove(line, key, position, lengths);
    if (to) CALL_REQUIRED_HOOK(view.focusLine, to->line, to->position);
    // True tells the window that the key was used for a move to another line.
    return to.has_value();
}

void PrefaceEditorController::cmdSearchBJ_Click() {
    const std::optional<QString> chosen = AskRequiredHook(view.choosePictureFile);
    // A cancelled or empty choice changes nothing.
    if (!chosen || chosen->isEmpty()) return;
    const QString path = vb::Trim(*chosen);
    // A path of only blanks is shown in the box but is neither stored nor read.
    if (path.isEmpty()) {
        CALL_REQUIRED_HOOK(view.setBackgroundPath, *chosen);
        return;
    }
    // The picture is read before anything is stored: one over the size rule empties the box, one
    // that is no whole picture (told by name) leaves the box and the background as they were.
    const std::optional<ChosenPicture> read = ReadChosenPicture(path, kPrefaceTitle, EditedCellSize());
    if (!read) {
        if (!OversizePictureMessage(path).isEmpty()) CALL_REQUIRED_HOOK(view.setBackgroundPath, QString());
        return;
    }
    CALL_REQUIRED_HOOK(view.setBackgroundPath, *chosen);
    const QString type = PictureFileType(path);
    // Only .jpg and .bmp keep the read picture. Other types still store the path, but their copy
    // is null, so the size labels and the crop offer are skipped.
    const ChosenPicture picture = type == QLatin1String(".jpg") || type == QLatin1String(".bmp") ? *read : ChosenPicture{};
    // The untrimmed choice is what gets stored, both in CellRecord 3 and in the pending background
    // row.
    SetPrefaceEntry(3, *chosen);
    PendingPictures.set(PendingPicture::BackgroundRow, PendingPicture::LocalFile, *chosen);
    if (!picture.copy.isNull()) {
        PrefaceEditorWindowLabels::imgSize = picture.copy;
        PrefaceEditorWindowLabels::imgSizeNatural = picture.natural;
        const QSize size = picture.natural;
        // Example: a 500 by 300 picture in a cell 340 wide and 200 high exceeds both limits, so
        // the crop dialog is offered with crop mode 0.
        if (size.width() > vb::Val(CellRecord.value(1)) || size.height() > vb::Val(CellRecord.value(2))) {
            CropTargetMode = 0;
            DialogState = 1;
            CALL_REQUIRED_HOOK(view.offerCrop, CellCropSource(path, picture, false));
        }
    }
    // Flag "1" marks a new background for MarkPendingPicture in cmdOK_Click; cmdDelBJ_Click sets
    // "2" instead.
    PrefaceEditorWindowLabels::labBJFlag = QStringLiteral("1");
    refreshPreview();
    edited();
}

void PrefaceEditorController::CmdBJSC_Click() {
    PrefaceEditorWindowLabels::labSCURL = MaterialsPageUrl(false, CellRecord.value(0));
    // The page loads anew only when the flag is not "0". Setting the flag to "0" makes later opens
    // reuse the page until the labels are reset.
    const bool fresh = PrefaceEditorWindowLabels::labURLFlag != QLatin1String("0");
    PrefaceEditorWindowLabels::labURLFlag = QStringLiteral("0");
    DialogState = 1;
    CALL_REQUIRED_HOOK(view.showMaterials, fresh);
    refreshPreview();
    edited();
}

void PrefaceEditorController::cmdDelBJ_Click() {
    // The empty path and flag "2" are what cmdOK_Click passes to MarkPendingPicture.
    SetPrefaceEntry(3, QString());
    PrefaceEditorWindowLabels::labBJFlag = QStringLiteral("2");
    refreshPreview();
    edited();
}

void PrefaceEditorController::cmdSetFontColor_Click() {
    // A cancelled colour dialog changes nothing.
    const std::optional<QColor> colour = AskRequiredHook(view.chooseColor);
    if (!colour) return;
    // Stored in HTML form using the same byte packing as ColourOf, and then the preview is
    // rewritten.
    m_style[5] = ColorToHtml(ColourValue(*colour));
    CALL_REQUIRED_HOOK(view.showFontColor, *colour);
    edited();
    cmdView_Click();
}

void PrefaceEditorController::cmdSetFontBackColor_Click() {
    const std::optional<QColor> colour = AskRequiredHook(view.chooseColor);
    if (!colour) return;
    // The colour is stored before the box is unticked, because setNoBackColor leaves field 6 as it
    // finds it.
    m_style[6] = ColorToHtml(ColourValue(*colour));
    CALL_REQUIRED_HOOK(view.setBackColorSwatch, *colour);
    CALL_REQUIRED_HOOK(view.showBackColorSwatch, true);
    setNoBackColor(false);
    edited();
    cmdView_Click();
}

void PrefaceEditorController::cobTX1_Click() {
    // Guards against load-time calls, so they neither enable the buttons nor rewrite the preview.
    if (!m_loaded) return;
    edited();
    cmdView_Click();
}

LetterStyle PrefaceEditorController::letterStyle() const {
    // The effect is read from the list each time, not from field 10; field 10 is rebuilt from it
    // only in cmdOK_Click.
    return LetterStyle{m_style.value(5), m_style.value(6), AskRequiredHook(view.effect)};
}

void PrefaceEditorController::keepLetterStyle(const LetterStyle& s) {
    // CreateLetterHtml may put a "#" in front of the colours; keeping them here makes the stored
    // style carry it.
    m_style[5] = s.fontColor;
    m_style[6] = s.backColor;
}

void PrefaceEditorController::refreshPreview() {
    LetterStyle s = letterStyle();
    // RefreshLetterPreview also writes the lines into CellRecord 9, and it runs the view's refresh
    // even when the page was not written.
    const QString failure = RefreshLetterPreview(AskRequiredHook(view.lines), s, view.refreshPreview);
    keepLetterStyle(s);
    if (!failure.isEmpty()) previewNotWritten(failure);
}

void PrefaceEditorController::previewNotWritten(const QString& failure) {
    // Every failure is logged, but the message box appears only for the first, since this
    // controller never clears the flag.
    qWarning("tavolin: preface preview not written: %s", qUtf8Printable(failure));
    if (m_stalePreviewTold) return;
    m_stalePreviewTold = true;
    MsgBox(PreviewNotCurrentMessage(failure), vbInformation, kPrefaceTitle);
}

QString PreviewNotCurrentMessage(const QString& failure) {
    return failure + QStringLiteral("预览没有更新，显示的不是您现在的设置。");
}

void PrefaceEditorController::cmdView_Click() { refreshPreview(); }

void PrefaceEditorController::cmdClearLetter_Click() {
    CALL_REQUIRED_HOOK(view.setLines, QStringList(kLetterLines, QString()));
    // Each emptied line runs the line rule; an empty line fits, so only the buttons change.
    if (m_loaded) edited();
    // The caret goes to the start of the first line.
    CALL_REQUIRED_HOOK(view.focusLine, 0, 0);
}

bool PrefaceEditorController::cmdOK_Click() {
    // Opened to be looked at while the settings are held: nothing is prepared, uploaded or sent.
    if (ToldSiteSettingsHeld()) return false;
    // An empty login field 12 stops the apply before any entry is changed.
    if (LoginField(12).isEmpty()) {
        MsgBox(QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。"),
               vbInformation, kPrefaceTitle);
        return false;
    }
    const QString cell = CellRecord.value(0);
    // The background flag and path decide what MarkPendingPicture records for the row, which is
    // named with "grb" and the cell.
    MarkPendingPicture(PendingPicture::BackgroundRow, PrefaceEditorWindowLabels::labBJFlag, CellRecord.value(3),
                       QStringLiteral("grb"), cell);
    // Entry 9 is written first, because the fragment below is read from it.
    SetPrefaceEntry(9, LetterCellText(AskRequiredHook(view.lines)));
    LetterStyle s = letterStyle();
    SetPrefaceEntry(8, CreateLetterHtml(CellRecord.value(1), CellRecord.value(9), s));
    keepLetterStyle(s);
    // The style text takes its effect from s, the same value the fragment was built with.
    SetPrefaceEntry(10, PrefaceStyleText(m_style, s.effect));
    // DialogState 1 is set here as it is before the crop and materials windows.
    DialogState = 1;
    const PublishOutcome outcome = AskRequiredHook(view.showPublishDialog);
    // A publish the service refused (even after an upload) leaves the edit to try again.
    if (outcome != PublishOutcome::Accepted && outcome != PublishOutcome::AcceptedUnsaved &&
        outcome != PublishOutcome::NoChange)
        return false;
    // On acceptance the preview is rewritten and the buttons are disabled before the page copy, so
    // a copy failure still returns true.
    cmdView_Click();
    CALL_REQUIRED_HOOK(view.enableEdits, false);
    try {
        // The preview page becomes the cell's saved page.
        CopyPageFile(QStringLiteral("setpic.html"), cell + QStringLiteral(".html"));
    } catch (const VbError& e) {
        // The site took the edit; only the program's own copy is missing. Said once.
        if (outcome != PublishOutcome::AcceptedUnsaved)
            MsgBox(SiteUpdatedUnsavedMessage(paths::WriteFailureCause(e)), vbInformation, kPrefaceTitle);
    }
    return true;
}

void PrefaceEditorController::cmdReSet_Click() {
    CALL_REQUIRED_HOOK(view.setBackgroundPath, QString());
    const QString cell = CellRecord.value(0);
    const QString preview = MemberTempPath(QStringLiteral("setpic.html"));
    const QString page = MemberTempPath(cell + QStringLiteral(".html"));
    // The preview is deleted and replaced by a copy of the cell's saved page when one exists;
    // otherwise no preview file is left.
    QFile::remove(preview);
    if (QFile::exists(page)) {
        if (const int error = paths::CopyFileSafelyOrError(page, preview, paths::Durability::Scratch))
            previewNotWritten(paths::WriteFailureText(preview, error));
    }
    // The cell number is clamped to the 16-bit range; for example, "12" gives 12 and "99999" gives
    // 32767.
    const qint16 n = qint16(vb::RoundClamped(vb::Val(cell), -32768, 32767));
    SetPrefaceEntry(1, QString::number(GetCellWidth(n)));
    SetPrefaceEntry(2, QString::number(GetCellHeight(n)));
    const int base = GetCellBaseRow(n);
    // Entries 3 to 12 come from ten consecutive settings rows that start at the cell's base row.
    for (int i = 0; i < 10; ++i) SetPrefaceEntry(3 + i, SiteSettings(LocalColumn, base + i));
    Form_Load();  // also clears labBJFlag, labURLFlag and labSCURL
    CALL_REQUIRED_HOOK(view.refreshPreview);
    // Form_Load ends with m_loaded true, so the buttons are disabled explicitly after the reload.
    CALL_REQUIRED_HOOK(view.enableEdits, false);
}
