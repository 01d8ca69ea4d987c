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

namespace {

using Labels = CellEditorWindowLabels;

const QString kTitle = QStringLiteral("提示");
// txtTxt holds at most this many characters.
constexpr int kMaxTextLength = 500;

// txtTxt's text as the box holds it, its lines broken by LF.
QString BoxText(const CellEditorSnapshot& s) {
    return QString(s.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
QString ForeSize(const CellEditorSnapshot& s, bool width) { return width ? s.foreWidth : s.foreHeight; }
int ForeAlignment(const CellEditorSnapshot& s, bool vertical) { return vertical ? s.foreVertical : s.foreHorizontal; }
QString PathText(const CellEditorSnapshot& s, bool foreground) {
    return foreground ? s.foregroundPath : s.backgroundPath;
}

void SetRecordEntry(int entry, const QString& value) {
    while (CellRecord.size() <= entry) CellRecord.append(QString());
    CellRecord[entry] = value;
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

    canvas = LayOutCanvas(width.toInt(), height.toInt(), canvasRoom);
    CALL_REQUIRED_HOOK(view.layOutCanvas, canvas);
    guides = EdgeGuideLines(canvas.view);
    CALL_REQUIRED_HOOK(view.placeGuideLines, canvas.view, guides);
    CALL_REQUIRED_HOOK(view.showCellSize, CellSizeLabel(cell, width, height), width, height);

    // Font list: the installed families and the mapped names, highest first character first.
    QStringList fonts = SortByFirstChar(ScreenFontNames());
    fonts.removeLast();
    CALL_REQUIRED_HOOK(view.setFontList, fonts, int(fonts.indexOf(PreselectedFont(fonts))));

    loadForeground(ReadForegroundFields(rec));

    RedimPendingPictures();

    CALL_REQUIRED_HOOK(view.startTutorial);

    setTextAsTyped(CellTextForEditing(rec.value(CellRecordEntry::FirstBlockRow + 6)));

    TextPanelState panel = controls().panel;
    TextStyleFields = ReadCellTextStyle(rec.value(CellRecordEntry::FirstBlockRow + 7), fonts, panel);
    showTextPanel(panel);

    const CellPanels p = PanelsForCell(cell, cell == QLatin1String("4") && MusicBoxShown(LocalColumn));
    CALL_REQUIRED_HOOK(view.showPanels, p);

    if (ShowsTextHint(p.textInfo, BoxText(controls()), GetUserSetting(UcsHintCellText))) {
        labMsgSN = QString::number(UcsHintCellText);
        CALL_REQUIRED_HOOK(view.showTextHint, kTextHint);
    }

    CALL_REQUIRED_HOOK(view.showAd, CellEditorAdUrl(QDate::currentDate()));
    EditorReady = true;
    CALL_REQUIRED_HOOK(view.enableCommands, false);
}

bool CellEditorController::Form_QueryUnload() {
    if (!controls().commandsEnabled) return true;
    if (MsgBox(kApplyQuestion, vbYesNo + vbQuestion, kTitle) == vbYes) return cmdOK_Click();
    return true;
}

void CellEditorController::markChanged() { CALL_REQUIRED_HOOK(view.enableCommands, true); }

CellEditorSnapshot CellEditorController::controls() const { return AskRequiredHook(view.controls); }

CellEditorSnapshot CellEditorController::snapshot() const {
    CellEditorSnapshot s = controls();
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
    if (const QString t = BoxText(controls()); t.size() > kMaxTextLength)
        CALL_REQUIRED_HOOK(view.setText, t.left(kMaxTextLength), true);
    readyChange();
}

void CellEditorController::cheBackStyle_Click() {
    const TextPanelState panel = controls().panel;
    ApplyBackStyle(panel.noBackColor, panel.backColor, TextStyleFields);
    styleChanged();
}

void CellEditorController::cobTX2_Click() {
    CALL_REQUIRED_HOOK(view.showSpeed, SpeedVisible(controls().panel.scrolling));
    styleChanged();
}

void CellEditorController::cheFlash_Click() {
    // Only a Flash foreground shows the box.
    if (!controls().flashShown) return;
    CreateViewHtml();
    markChanged();
}

void CellEditorController::cmdSetFontColor_Click() {
    const QColor c = prompts::current().chooseColor(controls().panel.fontColor, QString());
    if (!c.isValid()) return;  // cancelled: nothing changes
    CALL_REQUIRED_HOOK(view.setFontColor, c);
    TextStyleFields.fontColor = SwatchColorText(c);
    styleChanged();
}

void CellEditorController::cmdSetBackColor_Click() {
    const QColor c = prompts::current().chooseColor(controls().panel.backColor, QString());
    if (!c.isValid()) return;  // cancelled: nothing changes
    const bool noBackColor = controls().panel.noBackColor;
    CALL_REQUIRED_HOOK(view.setBackColor, c);
    // Stands for the Click that unticking cheBackStyle raised.
    if (controls().panel.noBackColor != noBackColor) cheBackStyle_Click();
    TextStyleFields.backColor = SwatchColorText(c);
    styleChanged();
}

void CellEditorController::cmdDelTxt_Click() {
    setTextAsTyped(QString());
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
    const std::optional<int> m = GuideMarginValue(controls().panel.margins[size_t(side)]);
    if (!m) {
        MsgBox(kMarginNotNumber, vbInformation, kTitle);
        const QString typed = controls().panel.margins[size_t(side)];
        CALL_REQUIRED_HOOK(view.resetMargin, side);
        // Stands for the Change that the box's "0" raised: this handler again, on "0".
        if (controls().panel.margins[size_t(side)] != typed) marginChanged(side);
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
    const QString text = ForeSize(controls(), width);
    if (text.isEmpty()) return;
    const SizeCheck c =
        CheckForegroundSize(text, CellRecord.value(width ? CellRecordEntry::Width : CellRecordEntry::Height), width);
    for (const QString& message : c.messages) MsgBox(message, vbCritical, kTitle);
    if (c.corrected) CALL_REQUIRED_HOOK(view.setForeSize, width, c.text);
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
    const QString text = controls().panel.fontSize;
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
    if (controls().hintTicked) SetUserSetting(labMsgSN.toInt(), QStringLiteral("1"));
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

std::optional<CellEditorController::ChosenFile> CellEditorController::choosePictureFile(bool foreground,
                                                                                       const QString& filter) {
    const QString chosen = prompts::current().openFile(QString(), QtFileFilter(filter), QString());
    if (chosen.isEmpty()) return std::nullopt;
    const QString before = PathText(controls(), foreground);
    CALL_REQUIRED_HOOK(view.setPathText, foreground, chosen);
    const QString path = vb::Trim(PathText(controls(), foreground));
    if (path.isEmpty()) return std::nullopt;
    // The picture is read before anything is stored: one over the size rule empties the box, one
    // that is no whole picture leaves the box as it was, so no cell page names a broken file.
    const std::optional<ChosenPicture> picture = ReadChosenPicture(path, kTitle, EditedCellSize());
    if (!picture) {
        CALL_REQUIRED_HOOK(view.setPathText, foreground, OversizePictureMessage(path).isEmpty() ? before : QString());
        return std::nullopt;
    }
    return ChosenFile{path, *picture};
}

void CellEditorController::keepMeasured(const ChosenPicture& picture) {
    Labels::imgSize = picture.copy;
    Labels::imgSizeNatural = picture.natural;
}

void CellEditorController::cmdSearchBJ_Click() {
    const std::optional<ChosenFile> file = choosePictureFile(false, kBackgroundFileFilter);
    if (!file) return;
    // Only a JPEG or BMP background is measured against the cell.
    const ChosenPicture picture = IsJpegOrBmp(PictureFileType(file->path)) ? file->picture : ChosenPicture{};
    const QString chosen = controls().backgroundPath;
    SetRecordEntry(CellRecordEntry::FirstBlockRow + CellBlock::CellBackground, chosen);
    PendingPictures.set(PendingPicture::BackgroundRow, PendingPicture::LocalFile, chosen);
    if (!picture.copy.isNull()) {
        keepMeasured(picture);
        const QSize size = picture.natural;
        if (vb::Val(CellRecord.value(1)) < size.width() || vb::Val(CellRecord.value(2)) < size.height())
            CALL_REQUIRED_HOOK(view.offerCrop, false, CellCropSource(file->path, picture, false));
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
    const std::optional<ChosenFile> file = choosePictureFile(true, kForegroundFileFilter);
    if (!file) return;
    const QString type = PictureFileType(file->path);
    // A PNG foreground is taken as it is, not measured.
    const ChosenPicture picture = type == QLatin1String(".png") ? ChosenPicture{} : file->picture;
    const QString chosen = controls().foregroundPath;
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
    if (!picture.copy.isNull()) {
        keepMeasured(picture);
        const int w = picture.natural.width(), h = picture.natural.height();
        if (type == QLatin1String(".gif")) {
            const GifFit fit = FitGifForeground(w, h, cw, ch);
            SetRecordEntry(first + CellBlock::CellForeWidth, fit.recordWidth);
            SetRecordEntry(first + CellBlock::CellForeHeight, fit.recordHeight);
            setForeSizeBox(true, QString::number(fit.boxWidth));
            setForeSizeBox(false, QString::number(fit.boxHeight));
        } else if (w > cw || h > ch) {
            // Only a crop that finished gives the cut's size; otherwise the boxes stay.
            REQUIRE_HOOK(view.offerCrop);
            if (view.offerCrop && view.offerCrop(true, CellCropSource(file->path, picture, true))) {
                setForeSizeBox(true, CellRecord.value(first + CellBlock::CellForeWidth));
                setForeSizeBox(false, CellRecord.value(first + CellBlock::CellForeHeight));
            }
        } else {
            setForeSizeBox(true, QString::number(w));
            setForeSizeBox(false, QString::number(h));
        }
    }
    Labels::labQJFlag = QStringLiteral("1");
    pictureChanged();
}

void CellEditorController::openMaterials(bool foreground) {
    Labels::labSCURL = MaterialsPageUrl(foreground, CellRecord.value(0));
    const QString code = foreground ? QStringLiteral("1") : QStringLiteral("0");
    // Another target loads the page anew; the same target finds it as it was left.
    const bool reload = Labels::labURLFlag != code;
    Labels::labURLFlag = code;
    CALL_REQUIRED_HOOK(view.showMaterials, reload);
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
    if (const CellEditorSnapshot s = controls(); vb::Trim(PathText(s, foreground)).isEmpty()) {
        const QSize size = WebPicCaptureSize(foreground, s.foreWidth, s.foreHeight);
        try {
            CreateWebPicHtml(Labels::labXZPic, size.width(), size.height(), foreground ? 1 : 0, s.flashTicked);
        } catch (const VbError& e) {
            ShowWatermarkError(e);
            return;
        }
        CALL_REQUIRED_HOOK(view.captureWebPicture, size);
    }
    const CellEditorSnapshot s = controls();
    CALL_REQUIRED_HOOK(view.writeTextOnPicture, s.foreWidth, s.foreHeight);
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
    if (const std::optional<ForegroundFields> fore = ResetCellRecord()) resetForeground(*fore);
    CALL_REQUIRED_HOOK(view.refreshPreview);
    CALL_REQUIRED_HOOK(view.enableCommands, false);
}

void CellEditorController::setForeSizeBox(bool width, const QString& text) {
    const QString before = ForeSize(controls(), width);
    CALL_REQUIRED_HOOK(view.setForeSize, width, text);
    // Stands for the Change that the set raised.
    if (ForeSize(controls(), width) != before) foreSizeChanged(width);
}

void CellEditorController::setForeAlignmentList(bool vertical, int item) {
    const int before = ForeAlignment(controls(), vertical);
    CALL_REQUIRED_HOOK(view.setForeAlignment, vertical, item);
    // Stands for the Click that the list's new position raised.
    if (ForeAlignment(controls(), vertical) != before) readyChange();
}

void CellEditorController::setTextAsTyped(const QString& text) {
    CALL_REQUIRED_HOOK(view.setText, text, false);
    // Stands for the Change that the set raised; the box raises it on every set, changed or not.
    txtTxt_Change();
}

void CellEditorController::fillForegroundRow(const ForegroundFields& fore) {
    setForeSizeBox(true, fore.width);
    setForeSizeBox(false, fore.height);
    if (fore.vertical >= 0) setForeAlignmentList(true, fore.vertical);
    if (fore.horizontal >= 0) setForeAlignmentList(false, fore.horizontal);
}

void CellEditorController::loadForeground(const ForegroundFields& fore) {
    fillForegroundRow(fore);
    CALL_REQUIRED_HOOK(view.showFlashBox, fore.flashShown);
    // No Click for this tick: its handler has no ready test and would write a preview from
    // half-filled controls.
    if (fore.flashSet) CALL_REQUIRED_HOOK(view.tickFlashBox, fore.flashTicked);
}

void CellEditorController::resetForeground(const ForegroundFields& fore) {
    fillForegroundRow(fore);
    if (!fore.flashShown) return;
    if (fore.flashSet) {
        const bool ticked = controls().flashTicked;
        CALL_REQUIRED_HOOK(view.tickFlashBox, fore.flashTicked);
        // Stands for the Click that the tick raised, while the box is still as it was shown.
        if (controls().flashTicked != ticked) cheFlash_Click();
    }
    CALL_REQUIRED_HOOK(view.showFlashBox, true);
}
