#pragma once
// How the cell editor's logic (CellEditorController) reaches its window frm图片设置: one hook per
// thing it reads from the controls or does to them (platform/hookcheck.h). Every hook is
// required. "As the member would" means the control's own handler runs, as when the member sets
// it; "quietly" means no handler runs.
#include "celleditor/celleditor.h"
#include "site/publishsite.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

struct CellEditorView {
    // ---- the apply
    // Shows the publish dialog frm更新网站 modally and gives its outcome.
    std::function<PublishOutcome()> showPublishDialog;

    // ---- the canvas and the preview
    // webView shows the page at path.
    std::function<void(const QString& path)> showPreviewPage;
    // webView reloads the address it last asked for (the edit follows in the page).
    std::function<void()> refreshPreview;
    // picFrame, the scroll bars, picView and webView placed for the cell.
    std::function<void(const CanvasLayout&)> layOutCanvas;
    // The four guide lines over picView.
    std::function<void(const QRect& view, const GuideLines&)> placeGuideLines;
    // webAD shows the advertisement page.
    std::function<void(const QString& url)> showAd;
    // labSize.
    std::function<void(const QString&)> setSizeLabel;
    // The panels that replace the rows for the cell shown.
    std::function<void(const CellPanels&)> showPanels;
    // The hint box over the text box, with its text (lines broken by CR).
    std::function<void(const QString& text)> showTextHint;
    std::function<void()> hideTextHint;
    // chkIKnowOpe is ticked.
    std::function<bool()> hintDismissedForGood;
    // The tutorial panel from its first chapter, opened when the member has not seen it enough.
    std::function<void()> startTutorial;

    // ---- commands
    // cmdOK and cmdReSet enabled or disabled together; enabled means changes are pending.
    std::function<void(bool)> enableCommands;
    std::function<bool()> commandsEnabled;

    // ---- the foreground row
    // labQJW and labQJH: the cell's size as the boxes' limit.
    std::function<void(const QString& width, const QString& height)> setForeSizeLimits;
    // The row as the opening fills it: boxes and lists as the member would (their handlers wait
    // for the editor to be ready), cheFlash shown or hidden and ticked quietly.
    std::function<void(const ForegroundFields&)> loadForeground;
    // The row as a reset fills it: everything as the member would; cheFlash only shown.
    std::function<void(const ForegroundFields&)> resetForeground;
    // txtQJW (width true) or txtQJH.
    std::function<QString(bool width)> foreSizeText;
    std::function<void(bool width, const QString&)> setForeSizeQuietly;
    // Both boxes as the member would.
    std::function<void(const QString& width, const QString& height)> setForeSize;
    // The focus back into the box, its whole text selected or the caret at its end.
    std::function<void(bool width, bool selectAll)> focusForeSize;
    // cheFlash is shown (not the widget's visibility, which is false while the window is hidden).
    std::function<bool()> flashBoxShown;
    std::function<void(bool)> showFlashBox;
    // cmdQJXZ, writing on the foreground picture.
    std::function<void(bool)> showForeWriteButton;

    // ---- picture sources
    // txtQJ (foreground true) or txtBJ.
    std::function<QString(bool foreground)> pathText;
    std::function<void(bool foreground, const QString&)> setPathText;
    // frm更换前景图提示, modal; it leaves DialogState 99 to go on.
    std::function<void()> showForegroundAdvice;
    // The size dialog and the crop it may lead to; true when a crop finished.
    std::function<bool(bool foreground)> offerCrop;
    // The materials library: unloaded, and shown modally.
    std::function<void()> unloadMaterials;
    std::function<void()> showMaterials;
    // frm网页截图 capturing the web picture page at the size, modal.
    std::function<void(const QSize&)> captureWebPicture;
    // frm在图片上写字 for a picture of the boxes' size, modal.
    std::function<void(const QString& width, const QString& height)> writeTextOnPicture;
    // The widget album's upload window (sized or not), modal.
    std::function<void(bool sized)> openUploadWindow;

    // ---- the text panel
    // The controls as the page builders read them (all but CellRecord).
    std::function<CellEditorSnapshot()> controls;
    // txtTxt as it shows (lines broken by LF).
    std::function<QString()> text;
    // txtTxt as the member would; cleared as the member would.
    std::function<void(const QString&)> setText;
    std::function<void()> clearText;
    // txtTxt quietly, the caret at its end.
    std::function<void(const QString&)> setTextQuietly;
    std::function<TextPanelState()> textPanel;
    // The text panel quietly.
    std::function<void(const TextPanelState&)> setTextPanel;
    // cobFont's items, with the item selected (-1 none), quietly.
    std::function<void(const QStringList& fonts, int selected)> setFontList;
    // A margin box (0 top, 1 bottom, 2 left, 3 right).
    std::function<QString(int side)> marginText;
    // The box back to "0" as the member would, focused with its text selected.
    std::function<void(int side)> resetMargin;
    // cobFontSize's typed text; set quietly.
    std::function<QString()> fontSizeText;
    std::function<void(const QString&)> setFontSizeText;
    // The swatches (labFontColor, labFontBackColor).
    std::function<void(const QColor&)> setFontColor;
    std::function<void(const QColor&)> setBackColor;
    // cheBackStyle unticked as the member would.
    std::function<void()> untickNoBackColor;
    // cobSpeed and labSpeed.
    std::function<void(bool)> showSpeed;

    template <class F>
    void forEachRequiredHook(F&& f) const {
        f("showPublishDialog", bool(showPublishDialog));
        f("showPreviewPage", bool(showPreviewPage));
        f("refreshPreview", bool(refreshPreview));
        f("layOutCanvas", bool(layOutCanvas));
        f("placeGuideLines", bool(placeGuideLines));
        f("showAd", bool(showAd));
        f("setSizeLabel", bool(setSizeLabel));
        f("showPanels", bool(showPanels));
        f("showTextHint", bool(showTextHint));
        f("hideTextHint", bool(hideTextHint));
        f("hintDismissedForGood", bool(hintDismissedForGood));
        f("startTutorial", bool(startTutorial));
        f("enableCommands", bool(enableCommands));
        f("commandsEnabled", bool(commandsEnabled));
        f("setForeSizeLimits", bool(setForeSizeLimits));
        f("loadForeground", bool(loadForeground));
        f("resetForeground", bool(resetForeground));
        f("foreSizeText", bool(foreSizeText));
        f("setForeSizeQuietly", bool(setForeSizeQuietly));
        f("setForeSize", bool(setForeSize));
        f("focusForeSize", bool(focusForeSize));
        f("flashBoxShown", bool(flashBoxShown));
        f("showFlashBox", bool(showFlashBox));
        f("showForeWriteButton", bool(showForeWriteButton));
        f("pathText", bool(pathText));
        f("setPathText", bool(setPathText));
        f("showForegroundAdvice", bool(showForegroundAdvice));
        f("offerCrop", bool(offerCrop));
        f("unloadMaterials", bool(unloadMaterials));
        f("showMaterials", bool(showMaterials));
        f("captureWebPicture", bool(captureWebPicture));
        f("writeTextOnPicture", bool(writeTextOnPicture));
        f("openUploadWindow", bool(openUploadWindow));
        f("controls", bool(controls));
        f("text", bool(text));
        f("setText", bool(setText));
        f("clearText", bool(clearText));
        f("setTextQuietly", bool(setTextQuietly));
        f("textPanel", bool(textPanel));
        f("setTextPanel", bool(setTextPanel));
        f("setFontList", bool(setFontList));
        f("marginText", bool(marginText));
        f("resetMargin", bool(resetMargin));
        f("fontSizeText", bool(fontSizeText));
        f("setFontSizeText", bool(setFontSizeText));
        f("setFontColor", bool(setFontColor));
        f("setBackColor", bool(setBackColor));
        f("untickNoBackColor", bool(untickNoBackColor));
        f("showSpeed", bool(showSpeed));
    }
};
