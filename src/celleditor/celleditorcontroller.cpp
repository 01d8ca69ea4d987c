#include "celleditor/celleditorcontroller.h"

#include "celleditor/cellpreview.h"
#include "celleditor/picturesources.h"
#include "celleditor/webpicture.h"
#include "foundation/folders.h"
#include "foundation/htmltext.h"
#include "foundation/settings.h"
#include "imaging/watermarkdialog.h"
#include "mainwindow/commands.h"
#include "platform/fontnames.h"
#include "platform/hookcheck.h"
#include "platform/prompts.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "site/pagegenerators.h"
#include "site/sitemodel.h"
#include "state/celleditorstate.h"
#include "state/celleditorwindowlabels.h"
#include "state/loginstate.h"
#include "state/sitestate.h"

#include <QDate>
#include <QImage>

#include <utility>

namespace {

using Labels = CellEditorWindowLabels;

const QString kTitle = QStringLiteral("提示");
// txtTxt holds at most this many characters.
constexpr int kMaxTextLength = 500;

// A required hook with arguments whose result is used: checked as REQUIRE_HOOK does; the result
// type's empty value when unset.
template <class Result, class... Args, class... Given>
Result Ask(const std::function<Result(Args...)>& hook, Given&&... args) {
    REQUIRE_HOOK(hook);
    return hook ? hook(std::forward<Given>(args)...) : Result();
}

void SetRecordEntry(int entry, const QString& value) {
    while (CellRecord.size() <= entry) CellRecord.append(QString());
    CellRecord[entry] = value;
}

void EnsureStyleFields(QStringList& fields) {
    while (fields.size() < kTextStyleFieldCount) fields.append(QString());
}

bool IsJpegOrBmp(const QString& type) { return type == QLatin1String(".jpg") || type == QLatin1String(".bmp"); }

}  // namespace

void CellEditorController::Form_Load() {
    Labels::resetLabels();
    EditorReady = false;
    const QStringList& rec = CellRecord;
    const QString cell = rec.value(0);
    const QString width = rec.value(1);
    const QString height = rec.value(2);
    if (cell == QLatin1String("12")) Labels::picSetQJVisible = false;

    CALL_REQUIRED_HOOK(view.showPreviewPage, MemberTempPath(QStringLiteral("setpic.html")));

    canvas = LayOutCanvas(width.toInt(), height.toInt());
    CALL_REQUIRED_HOOK(view.layOutCanvas, canvas);
    guides = EdgeGuideLines(canvas.view);
    CALL_REQUIRED_HOOK(view.placeGuideLines, canvas.view, guides);
    CALL_REQUIRED_HOOK(view.setForeSizeLimits, width, height);

    // Font list: the installed families and the mapped names, highest first character first.
    QStringList fonts = SortByFirstChar(ScreenFontNames());
    fonts.removeLast();
    CALL_REQUIRED_HOOK(view.setFontList, fonts, int(fonts.indexOf(PreselectedFont(fonts))));

    CALL_REQUIRED_HOOK(view.loadForeground, ReadForegroundFields(rec));

    CALL_REQUIRED_HOOK(view.setSizeLabel, CellSizeLabel(cell, width, height));
    RedimPendingPictures();

    CALL_REQUIRED_HOOK(view.startTutorial);

    CALL_REQUIRED_HOOK(view.setText, CellTextForEditing(rec.value(CellRecordEntry::FirstBlockRow + 6)));

    TextPanelState panel = AskRequiredHook(view.textPanel);
    TextStyleFields = ReadCellTextStyle(rec.value(CellRecordEntry::FirstBlockRow + 7), fonts, panel);
    showTextPanel(panel);

    const CellPanels p = PanelsForCell(cell, cell == QLatin1String("4") && MusicBoxShown(LocalColumn));
    CALL_REQUIRED_HOOK(view.showPanels, p);

    if (ShowsTextHint(p.textInfo, AskRequiredHook(view.text), GetUserSetting(UcsHintCellText))) {
        labMsgSN = QString::number(UcsHintCellText);
        CALL_REQUIRED_HOOK(view.showTextHint, kTextHint);
    }

    CALL_REQUIRED_HOOK(view.showAd, CellEditorAdUrl(QDate::currentDate()));
    EditorReady = true;
    CALL_REQUIRED_HOOK(view.enableCommands, false);
}

bool CellEditorController::Form_QueryUnload() {
    if (!AskRequiredHook(view.commandsEnabled)) return true;
    if (MsgBox(kApplyQuestion, vbYesNo + vbQuestion, kTitle) == vbYes) return cmdOK_Click();
    return true;
}

void CellEditorController::markChanged() { CALL_REQUIRED_HOOK(view.enableCommands, true); }

CellEditorSnapshot CellEditorController::snapshot() const {
    CellEditorSnapshot s = AskRequiredHook(view.controls);
    s.record = CellRecord;
    return s;
}

void CellEditorController::CreateViewHtml() {
    m_previewFailure =
        WriteCellPreview(snapshot(), TextStyleFields, [this] { CALL_REQUIRED_HOOK(view.refreshPreview); });
}

void CellEditorController::showTextPanel(const TextPanelState& panel) {
    CALL_REQUIRED_HOOK(view.setTextPanel, panel);
    for (int side = 0; side < 4; ++side) marginChanged(side);
    cheBackStyle_Click();
    cobTX2_Click();
}

void CellEditorController::styleChanged() {
    markChanged();
    if (EditorReady) CreateViewHtml();
}

void CellEditorController::readyChange() {
    if (!EditorReady) return;
    markChanged();
    CreateViewHtml();
}

void CellEditorController::txtTxt_Change() {
    if (!EditorReady) return;
    if (const QString t = AskRequiredHook(view.text); t.size() > kMaxTextLength)
        CALL_REQUIRED_HOOK(view.setTextQuietly, t.left(kMaxTextLength));
    readyChange();
}

void CellEditorController::cheBackStyle_Click() {
    const TextPanelState panel = AskRequiredHook(view.textPanel);
    ApplyBackStyle(panel.noBackColor, panel.backColor, TextStyleFields);
    styleChanged();
}

void CellEditorController::cobTX2_Click() {
    CALL_REQUIRED_HOOK(view.showSpeed, SpeedVisible(AskRequiredHook(view.textPanel).scrolling));
    styleChanged();
}

void CellEditorController::cheFlash_Click() {
    // Only a Flash foreground shows the box.
    if (!AskRequiredHook(view.flashBoxShown)) return;
    CreateViewHtml();
    markChanged();
}

void CellEditorController::cmdSetFontColor_Click() {
    const QColor c = prompts::current().chooseColor(AskRequiredHook(view.textPanel).fontColor, QString());
    if (!c.isValid()) return;  // cancelled: nothing changes
    CALL_REQUIRED_HOOK(view.setFontColor, c);
    EnsureStyleFields(TextStyleFields);
    TextStyleFields[CellTextStyleField::FontColor] = SwatchColorText(c);
    styleChanged();
}

void CellEditorController::cmdSetBackColor_Click() {
    const QColor c = prompts::current().chooseColor(AskRequiredHook(view.textPanel).backColor, QString());
    if (!c.isValid()) return;  // cancelled: nothing changes
    CALL_REQUIRED_HOOK(view.setBackColor, c);
    CALL_REQUIRED_HOOK(view.untickNoBackColor);  // runs cheBackStyle_Click when it was ticked
    EnsureStyleFields(TextStyleFields);
    TextStyleFields[CellTextStyleField::BackColor] = SwatchColorText(c);
    styleChanged();
}

void CellEditorController::cmdDelTxt_Click() {
    CALL_REQUIRED_HOOK(view.clearText);  // runs txtTxt_Change
    CreateViewHtml();
    markChanged();
}

void CellEditorController::cmdDelBJ_Click() {
    while (CellRecord.size() <= CellRecordEntry::FirstBlockRow) CellRecord.append(QString());
    CellRecord[CellRecordEntry::FirstBlockRow + CellBlock::CellBackground].clear();
    Labels::labBJFlag = QStringLiteral("2");
    CreateViewHtml();
    markChanged();
}

void CellEditorController::cmdDelQJ_Click() {
    while (CellRecord.size() <= CellRecordEntry::FirstBlockRow + CellBlock::CellForeground) CellRecord.append(QString());
    CellRecord[CellRecordEntry::FirstBlockRow + CellBlock::CellForeground].clear();
    Labels::labQJFlag = QStringLiteral("2");
    CreateViewHtml();
    markChanged();
}

void CellEditorController::marginChanged(int side) {
    // Beyond what the guide lines can take (±2184 pixels) counts as no number too.
    const std::optional<int> m = GuideMarginValue(Ask(view.marginText, side));
    if (!m) {
        MsgBox(kMarginNotNumber, vbInformation, kTitle);
        CALL_REQUIRED_HOOK(view.resetMargin, side);  // runs this handler again on "0"
        return;
    }
    PlaceGuideLine(guides, canvas.view, side, *m);
    CALL_REQUIRED_HOOK(view.placeGuideLines, canvas.view, guides);
    // A margin is part of the edit: once ready it marks the window changed, so it can be applied.
    if (EditorReady) {
        markChanged();
        CreateViewHtml();
    }
}

void CellEditorController::foreSizeChanged(bool width) {
    if (!EditorReady) return;
    const QString text = Ask(view.foreSizeText, width);
    if (text.isEmpty()) return;
    const SizeCheck c =
        CheckForegroundSize(text, CellRecord.value(width ? CellRecordEntry::Width : CellRecordEntry::Height), width);
    for (const QString& message : c.messages) MsgBox(message, vbCritical, kTitle);
    if (c.corrected) CALL_REQUIRED_HOOK(view.setForeSizeQuietly, width, c.text);
    if (c.accepted) markChanged();
    CALL_REQUIRED_HOOK(view.focusForeSize, width, c.reset);
    // The preview waits until the box is left.
    (width ? ForeWidthChanged : ForeHeightChanged) = true;
}

void CellEditorController::txtQJW_LostFocus() {
    if (!ForeWidthChanged) return;
    ForeWidthChanged = false;
    CreateViewHtml();
}

void CellEditorController::txtQJH_LostFocus() {
    if (!ForeHeightChanged) return;
    ForeHeightChanged = false;
    CreateViewHtml();
}

void CellEditorController::cobFontSize_Change() {
    if (!EditorReady) return;
    const QString text = AskRequiredHook(view.fontSizeText);
    if (text.isEmpty()) return;
    const SizeCheck c = CheckFontSize(text);
    for (const QString& message : c.messages) MsgBox(message, vbCritical, kTitle);
    if (c.corrected) CALL_REQUIRED_HOOK(view.setFontSizeText, c.text);
    if (!c.accepted) return;
    markChanged();
    FontSizeChanged = true;
}

void CellEditorController::cobFontSize_LostFocus() {
    if (!FontSizeChanged) return;
    FontSizeChanged = false;
    CreateViewHtml();
}

void CellEditorController::cmdClosOpeMsg_Click() {
    if (AskRequiredHook(view.hintDismissedForGood)) SetUserSetting(labMsgSN.toInt(), QStringLiteral("1"));
    CALL_REQUIRED_HOOK(view.hideTextHint);
}

void CellEditorController::labANQ_Click() {
    PageUrl = CellEditorHelpUrl();
    OpenUrlInBrowser(PageUrl);
}

void CellEditorController::pictureChanged() {
    CreateViewHtml();
    markChanged();
}

std::optional<QString> CellEditorController::choosePictureFile(bool foreground, const QString& filter) {
    const QString chosen = prompts::current().openFile(QString(), QtFileFilter(filter), QString());
    if (chosen.isEmpty()) return std::nullopt;
    CALL_REQUIRED_HOOK(view.setPathText, foreground, chosen);
    const QString path = vb::Trim(Ask(view.pathText, foreground));
    if (path.isEmpty()) return std::nullopt;
    if (const QString message = OversizePictureMessage(path); !message.isEmpty()) {
        MsgBox(message, vbInformation, kTitle);
        CALL_REQUIRED_HOOK(view.setPathText, foreground, QString());
        return std::nullopt;
    }
    return path;
}

void CellEditorController::cmdSearchBJ_Click() {
    const QString before = Ask(view.pathText, false);
    const std::optional<QString> path = choosePictureFile(false, kBackgroundFileFilter);
    if (!path) return;
    // A picture that is measured is read before anything is stored: one that cannot be read
    // changes nothing, so no cell page ever names a file that is no picture.
    QImage picture;
    if (IsJpegOrBmp(PictureFileType(*path))) {
        picture = QImage(*path);
        if (picture.isNull()) {
            CALL_REQUIRED_HOOK(view.setPathText, false, before);
            return;
        }
    }
    const QString chosen = Ask(view.pathText, false);
    SetRecordEntry(CellRecordEntry::FirstBlockRow + CellBlock::CellBackground, chosen);
    PendingPictures.set(PendingPicture::BackgroundRow, PendingPicture::LocalFile, chosen);
    if (!picture.isNull()) {
        Labels::imgSize = picture;
        if (vb::Val(CellRecord.value(1)) < picture.width() || vb::Val(CellRecord.value(2)) < picture.height())
            Ask(view.offerCrop, false);
    }
    Labels::labBJFlag = QStringLiteral("1");
    pictureChanged();
}

void CellEditorController::cmdSearchQJ_Click() {
    if (GetUserSetting(UcsHintForegroundReplace).isEmpty()) {
        DialogState = 1;
        CALL_REQUIRED_HOOK(view.showForegroundAdvice);
        if (DialogState == 1) return;
    }
    const QString before = Ask(view.pathText, true);
    const std::optional<QString> path = choosePictureFile(true, kForegroundFileFilter);
    if (!path) return;
    const QString type = PictureFileType(*path);
    QImage picture;
    if (type == QLatin1String(".gif") || IsJpegOrBmp(type)) {
        picture = QImage(*path);  // read before anything is stored, as for the background
        if (picture.isNull()) {
            CALL_REQUIRED_HOOK(view.setPathText, true, before);
            return;
        }
    }
    const QString chosen = Ask(view.pathText, true);
    const int first = CellRecordEntry::FirstBlockRow;
    SetRecordEntry(first + CellBlock::CellForeground, chosen);
    SetRecordEntry(first + CellBlock::CellForeWidth, CellRecord.value(1));
    SetRecordEntry(first + CellBlock::CellForeHeight, CellRecord.value(2));
    SetRecordEntry(first + CellBlock::CellForeCode, NewPictureForeCode);
    PendingPictures.set(PendingPicture::ForegroundRow, PendingPicture::LocalFile, chosen);
    if (type == QLatin1String(".swf")) {
        SetRecordEntry(first + CellBlock::CellForeCode, NewFlashForeCode);
        CALL_REQUIRED_HOOK(view.showFlashBox, true);
        CALL_REQUIRED_HOOK(view.showForeWriteButton, false);
    } else {
        CALL_REQUIRED_HOOK(view.showFlashBox, false);
        CALL_REQUIRED_HOOK(view.showForeWriteButton, type != QLatin1String(".png"));
    }
    // Cell sizes are the runtime's Integers; a stored size beyond them is held at their ends.
    const int cw = int(vb::RoundClamped(vb::Val(CellRecord.value(1)), -32768, 32767));
    const int ch = int(vb::RoundClamped(vb::Val(CellRecord.value(2)), -32768, 32767));
    if (!picture.isNull()) {
        Labels::imgSize = picture;
        const int w = picture.width(), h = picture.height();
        if (type == QLatin1String(".gif")) {
            const GifFit fit = FitGifForeground(w, h, cw, ch);
            SetRecordEntry(first + CellBlock::CellForeWidth, fit.recordWidth);
            SetRecordEntry(first + CellBlock::CellForeHeight, fit.recordHeight);
            CALL_REQUIRED_HOOK(view.setForeSize, QString::number(fit.boxWidth), QString::number(fit.boxHeight));
        } else if (w > cw || h > ch) {
            // Only a crop that finished gives the cut's size; otherwise the boxes stay.
            if (Ask(view.offerCrop, true))
                CALL_REQUIRED_HOOK(view.setForeSize, CellRecord.value(first + CellBlock::CellForeWidth),
                                   CellRecord.value(first + CellBlock::CellForeHeight));
        } else {
            CALL_REQUIRED_HOOK(view.setForeSize, QString::number(w), QString::number(h));
        }
    }
    Labels::labQJFlag = QStringLiteral("1");
    pictureChanged();
}

void CellEditorController::openMaterials(bool foreground) {
    Labels::labSCURL = MaterialsPageUrl(foreground, CellRecord.value(0));
    const QString code = foreground ? QStringLiteral("1") : QStringLiteral("0");
    // Another target loads the page anew; the same target finds it as it was left.
    if (Labels::labURLFlag != code) {
        CALL_REQUIRED_HOOK(view.unloadMaterials);
        Labels::labURLFlag = code;
    }
    CALL_REQUIRED_HOOK(view.showMaterials);
    // A material is now the picture: the path box no longer names it, so writing on it first
    // captures the material (the box names only a file chosen here).
    if ((foreground ? Labels::labQJFlag : Labels::labBJFlag) == QLatin1String("3"))
        CALL_REQUIRED_HOOK(view.setPathText, foreground, QString());
    pictureChanged();
}

void CellEditorController::writeText(bool foreground) {
    const int entry = CellRecordEntry::FirstBlockRow + (foreground ? CellBlock::CellForeground : CellBlock::CellBackground);
    Labels::labXZFlag = foreground ? QStringLiteral("1") : QStringLiteral("0");
    Labels::labXZPic = CellRecord.value(entry);
    // A picture given by an address (the cell's stored picture or a material) is first captured
    // from a page that shows it at its size in the cell.
    if (vb::Trim(Ask(view.pathText, foreground)).isEmpty()) {
        const QSize size = WebPicCaptureSize(foreground, Ask(view.foreSizeText, true), Ask(view.foreSizeText, false));
        try {
            CreateWebPicHtml(Labels::labXZPic, size.width(), size.height(), foreground ? 1 : 0,
                             AskRequiredHook(view.controls).flashTicked);
        } catch (const VbError& e) {
            ShowWatermarkError(e);
            return;
        }
        CALL_REQUIRED_HOOK(view.captureWebPicture, size);
    }
    CALL_REQUIRED_HOOK(view.writeTextOnPicture, Ask(view.foreSizeText, true), Ask(view.foreSizeText, false));
    if (Labels::labXZFlag != QLatin1String("OK")) return;
    (foreground ? Labels::labQJFlag : Labels::labBJFlag) = QStringLiteral("1");
    PendingPictures.set(foreground ? PendingPicture::ForegroundRow : PendingPicture::BackgroundRow,
                        PendingPicture::LocalFile, CellRecord.value(entry));
    pictureChanged();
}

void CellEditorController::cmdUploadAreaPic_Click(int index) {
    const std::optional<bool> sized = SetUploadAreaLabels(index);
    if (!sized) return;
    CALL_REQUIRED_HOOK(view.openUploadWindow, *sized);
    CALL_REQUIRED_HOOK(view.refreshPreview);
}

bool CellEditorController::cmdOK_Click() {
    // A preview the disk refused while the member edited is written again first; refused still,
    // the apply stops before anything is sent rather than make a stale page the cell's page.
    if (!m_previewFailure.isEmpty()) {
        CreateViewHtml();
        if (!m_previewFailure.isEmpty()) {
            MsgBox(SiteNotSentMessage(m_previewFailure), vbInformation, kTitle);
            return false;
        }
    }
    const bool applied = ApplyCell(snapshot(), TextStyleFields, view);
    if (applied) CALL_REQUIRED_HOOK(view.enableCommands, false);
    return applied;
}

void CellEditorController::cmdReSet_Click() {
    CALL_REQUIRED_HOOK(view.setPathText, true, QString());
    CALL_REQUIRED_HOOK(view.setPathText, false, QString());
    // Set as the member would: each control's handler runs (a list whose position changes
    // rebuilds the preview from the controls, with the edited text).
    if (const std::optional<ForegroundFields> fore = ResetCellRecord()) CALL_REQUIRED_HOOK(view.resetForeground, *fore);
    CALL_REQUIRED_HOOK(view.refreshPreview);
    CALL_REQUIRED_HOOK(view.enableCommands, false);
}
