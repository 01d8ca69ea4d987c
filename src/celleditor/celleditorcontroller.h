#pragma once
// The logic of the cell editor frm图片设置 apart from its window: the opening for the cell in
// CellRecord, the preview page rebuilt as the member edits, the text style read into the text
// panel, the checks of typed sizes and margins, the picture sources, and the apply, reset and
// close. It reaches the window through CellEditorView, whose setters are quiet: where a set
// stands for an event of the control, the controller runs that event's handler itself.
// The editor's state lives in this class's members, in the window's labels
// (state/celleditorwindowlabels.h) and in the globals CellRecord and PendingPictures.
#include "celleditor/cellapply.h"
#include "celleditor/celleditor.h"
#include "celleditor/celleditorview.h"
#include "celleditor/picturesources.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

class CellEditorController {
public:
    CellEditorView view;

    bool EditorReady = false;   // the opening is over: the handlers mark changes and preview
    CellTextStyle TextStyleFields;
    CanvasLayout canvas;
    // The largest canvas viewport the window can give a cell (twips), set before the load: the
    // design's unless the screen leaves the window more room.
    QSize canvasRoom{CellCanvas::kHScrollWidth, CellCanvas::kVScrollHeight};
    GuideLines guides;
    bool ForeWidthChanged = false;   // the size box accepted a change not yet previewed
    bool ForeHeightChanged = false;
    bool FontSizeChanged = false;    // a typed font size accepted, not yet previewed
    QString labMsgSN = QStringLiteral("0");  // the user setting the hint box's tick stores

    // Fills the window for the cell in CellRecord; the labels start from their design values.
    void Form_Load();
    // Asks to apply while changes are pending. False keeps the window open: Yes ran an apply that
    // did not count as applied, so the edits stay for another try.
    bool Form_QueryUnload();

    // Enables the apply and reset commands.
    void markChanged();
    // Rewrites the preview page from the controls and refreshes the preview.
    void CreateViewHtml();
    // The controls and CellRecord as the page builders read them.
    CellEditorSnapshot snapshot() const;
    // The text panel filled quietly, then the handlers whose effects last run once.
    void showTextPanel(const TextPanelState& panel);

    // ---- editing controls
    // The text panel's lists and boxes: mark changed, and preview once ready.
    void styleChanged();
    // Only once ready: mark changed and preview.
    void readyChange();
    void txtTxt_Change();
    void cheBackStyle_Click();
    void cobTX2_Click();
    void cheFlash_Click();
    void cmdSetFontColor_Click();
    void cmdSetBackColor_Click();
    void cmdDelTxt_Click();
    void cmdDelBJ_Click();
    void cmdDelQJ_Click();
    // A margin box changed: 0 top, 1 bottom, 2 left, 3 right.
    void marginChanged(int side);
    // txtQJW (width true) or txtQJH changed; previewed when the box is left.
    void foreSizeChanged(bool width);
    void txtQJW_LostFocus();
    void txtQJH_LostFocus();
    // The typed text of cobFontSize (checked like the size boxes; previewed on leaving the box).
    void cobFontSize_Change();
    void cobFontSize_LostFocus();
    void cmdClosOpeMsg_Click();
    void labANQ_Click();

    // ---- picture sources
    void cmdSearchBJ_Click();
    void cmdSearchQJ_Click();
    // The materials library for the background or the foreground.
    void openMaterials(bool foreground);
    // Text written on the background or the foreground picture (frm在图片上写字).
    void writeText(bool foreground);
    // The widget album's upload window (index 0 to 3), then the preview refreshed.
    void cmdUploadAreaPic_Click(int index);

    // ---- commands
    // Applies the cell; true when the edit counted as applied (the commands are then disabled).
    bool cmdOK_Click();
    void cmdReSet_Click();

private:
    // Why the last preview page could not be written; empty once it was. The apply makes that page
    // the cell's page, so it must not copy a stale one.
    QString m_previewFailure;
    CellEditorSnapshot controls() const;
    // A control set as the member would set it: quietly, then its handler where its value changed.
    void setForeSizeBox(bool width, const QString& text);
    void setForeAlignmentList(bool vertical, int item);
    void setTextAsTyped(const QString& text);
    // The foreground row as the opening and the reset fill it.
    void fillForegroundRow(const ForegroundFields& fore);
    void loadForeground(const ForegroundFields& fore);
    void resetForeground(const ForegroundFields& fore);
    // A picture source's end: the preview rebuilt and the window marked changed.
    void pictureChanged();
    // The file chosen into a path box with its picture read whole (null for Flash), or nothing: a
    // cancelled dialog, a blank name, a file over the size rule (its message; the box emptied) or
    // one that is no whole picture (its message; the box as it was).
    struct ChosenFile {
        QString path;
        ChosenPicture picture;
    };
    std::optional<ChosenFile> choosePictureFile(bool foreground, const QString& filter);
    // The chosen picture kept in the hidden measuring labels (imgSize), for the crop.
    static void keepMeasured(const ChosenPicture& picture);
};
