#pragma once
// How the cell editor's logic (CellEditorController) reaches its window frm图片设置: the controls
// read as one value (controls), and one hook per thing it does to the window (platform/hookcheck.h).
// Every hook is required. Every setter is quiet: no control's handler runs; where a set stands for
// a control's Change or Click, the controller calls that handler itself.
#include "celleditor/celleditor.h"
#include "imaging/cropdialog.h"
#include "site/publishsite.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

struct CellEditorView {
    // ---- reading
    // The controls as they stand (all but CellRecord).
    std::function<CellEditorSnapshot()> controls;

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
    // The panels that replace the rows for the cell shown.
    std::function<void(const CellPanels&)> showPanels;
    // The hint box over the text box, with its text (lines broken by CR).
    std::function<void(const QString& text)> showTextHint;
    std::function<void()> hideTextHint;
    // The tutorial panel from its first chapter, opened when the member has not seen it enough.
    std::function<void()> startTutorial;

    // ---- commands
    // cmdOK and cmdReSet enabled or disabled together; enabled means changes are pending.
    std::function<void(bool)> enableCommands;

    // ---- the foreground row
    // The cell's size: labSize's text, and labQJW and labQJH as the size boxes' limits.
    std::function<void(const QString& label, const QString& width, const QString& height)> showCellSize;
    // txtQJW (width true) or txtQJH.
    std::function<void(bool width, const QString&)> setForeSize;
    // cobQJCZ's (vertical true) or cobQJSP's item.
    std::function<void(bool vertical, int item)> setForeAlignment;
    // The focus back into a size box, its whole text selected or the caret at its end.
    std::function<void(bool width, bool selectAll)> focusForeSize;
    // cheFlash shown or hidden; ticked or not.
    std::function<void(bool)> showFlashBox;
    std::function<void(bool)> tickFlashBox;
    // cmdQJXZ, writing on the foreground picture.
    std::function<void(bool)> showForeWriteButton;

    // ---- picture sources
    // txtQJ (foreground true) or txtBJ.
    std::function<void(bool foreground, const QString&)> setPathText;
    // frm更换前景图提示, modal; it leaves DialogState 99 to go on.
    std::function<void()> showForegroundAdvice;
    // The size dialog and the crop of source it may lead to; true when a crop finished (and its
    // cut was recorded for the cell).
    std::function<bool(bool foreground, const CropSource& source)> offerCrop;
    // The materials library shown modally; reload: unloaded first, so its page loads anew.
    std::function<void(bool reload)> showMaterials;
    // frm网页截图 capturing the web picture page at the size, modal.
    std::function<void(const QSize&)> captureWebPicture;
    // frm在图片上写字 for a picture of the boxes' size, modal.
    std::function<void(const QString& width, const QString& height)> writeTextOnPicture;
    // The widget album's upload window (sized or not), modal.
    std::function<void(bool sized)> openUploadWindow;

    // ---- the text panel
    // txtTxt (lines broken by CR LF or LF), the caret at its end or at its start.
    std::function<void(const QString&, bool caretAtEnd)> setText;
    std::function<void(const TextPanelState&)> setTextPanel;
    // cobFont's items, with the item selected (-1 none).
    std::function<void(const QStringList& fonts, int selected)> setFontList;
    // A margin box (0 top, 1 bottom, 2 left, 3 right) back to "0", focused with its text selected.
    std::function<void(int side)> resetMargin;
    // cobFontSize's typed text.
    std::function<void(const QString&)> setFontSizeText;
    // The swatches: labFontColor; labFontBackColor, with cheBackStyle unticked.
    std::function<void(const QColor&)> setFontColor;
    std::function<void(const QColor&)> setBackColor;
    // cobSpeed and labSpeed.
    std::function<void(bool)> showSpeed;

    template <class F>
    void forEachRequiredHook(F&& f) const {
        f("controls", bool(controls));
        f("showPublishDialog", bool(showPublishDialog));
        f("showPreviewPage", bool(showPreviewPage));
        f("refreshPreview", bool(refreshPreview));
        f("layOutCanvas", bool(layOutCanvas));
        f("placeGuideLines", bool(placeGuideLines));
        f("showAd", bool(showAd));
        f("showPanels", bool(showPanels));
        f("showTextHint", bool(showTextHint));
        f("hideTextHint", bool(hideTextHint));
        f("startTutorial", bool(startTutorial));
        f("enableCommands", bool(enableCommands));
        f("showCellSize", bool(showCellSize));
        f("setForeSize", bool(setForeSize));
        f("setForeAlignment", bool(setForeAlignment));
        f("focusForeSize", bool(focusForeSize));
        f("showFlashBox", bool(showFlashBox));
        f("tickFlashBox", bool(tickFlashBox));
        f("showForeWriteButton", bool(showForeWriteButton));
        f("setPathText", bool(setPathText));
        f("showForegroundAdvice", bool(showForegroundAdvice));
        f("offerCrop", bool(offerCrop));
        f("showMaterials", bool(showMaterials));
        f("captureWebPicture", bool(captureWebPicture));
        f("writeTextOnPicture", bool(writeTextOnPicture));
        f("openUploadWindow", bool(openUploadWindow));
        f("setText", bool(setText));
        f("setTextPanel", bool(setTextPanel));
        f("setFontList", bool(setFontList));
        f("resetMargin", bool(resetMargin));
        f("setFontSizeText", bool(setFontSizeText));
        f("setFontColor", bool(setFontColor));
        f("setBackColor", bool(setBackColor));
        f("showSpeed", bool(showSpeed));
    }
};
