#pragma once
// The cell editor: one page cell's background, foreground picture or Flash movie and text layer,
// with the cell shown at its real size. Opened modally for the cell in CellRecord.
#include "celleditor/celleditorcontroller.h"
#include "platform/defaultinstance.h"
#include "state/celleditorwindowlabels.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class TeachPanel;
class WebBrowser;

// No Q_OBJECT: moc cannot read the name.
class CellEditorWindow : public QDialog, public CellEditorWindowLabels, public DefaultInstance<CellEditorWindow> {
public:
    explicit CellEditorWindow(QWidget* parent = nullptr);
    ~CellEditorWindow() override;

    // Canvas
    QWidget* picSet = nullptr;
    QWidget* picFrame = nullptr;
    QWidget* picView = nullptr;
    WebBrowser* webView = nullptr;
    QWidget* picViewLineS = nullptr;
    QWidget* picViewLineX = nullptr;
    QWidget* picViewLineZ = nullptr;
    QWidget* picViewLineY = nullptr;
    QWidget* picPicInfo = nullptr;
    QScrollBar* hscPic = nullptr;
    QScrollBar* vscPic = nullptr;
    // Background row and its replacement
    QWidget* picSetBJ = nullptr;
    QLineEdit* txtBJ = nullptr;
    QPushButton* cmdSearchBJ = nullptr;
    QPushButton* CmdBJSC = nullptr;
    QPushButton* cmdBJXZ = nullptr;
    QPushButton* cmdDelBJ = nullptr;
    QWidget* picSetBJInfo = nullptr;
    QLabel* labBJInfo = nullptr;
    std::array<QPushButton*, 4> cmdUploadAreaPic{};
    // Foreground row and its replacement
    QWidget* picSetQJ = nullptr;
    QLineEdit* txtQJ = nullptr;
    QPushButton* cmdSearchQJ = nullptr;
    QPushButton* cmdQJSC = nullptr;
    QPushButton* cmdQJXZ = nullptr;
    QPushButton* cmdDelQJ = nullptr;
    QLineEdit* txtQJW = nullptr;
    QLabel* labQJW = nullptr;
    QLineEdit* txtQJH = nullptr;
    QLabel* labQJH = nullptr;
    QComboBox* cobQJSP = nullptr;
    QComboBox* cobQJCZ = nullptr;
    QCheckBox* cheFlash = nullptr;
    QWidget* picSet12QJ = nullptr;
    // Text panel and its replacement
    QWidget* picText = nullptr;
    QPlainTextEdit* txtTxt = nullptr;
    QComboBox* cobTC = nullptr;
    QComboBox* cobTxtSP = nullptr;
    QComboBox* cobTxtCZ = nullptr;
    QLineEdit* txtBJS = nullptr;
    QLineEdit* txtBJX = nullptr;
    QLineEdit* txtBJZ = nullptr;
    QLineEdit* txtBJY = nullptr;
    QComboBox* cobFontSize = nullptr;
    QComboBox* cobFont = nullptr;
    QLabel* labFontColor = nullptr;
    QPushButton* cmdSetFontColor = nullptr;
    QLabel* labFontBackColor = nullptr;
    QPushButton* cmdSetBackColor = nullptr;
    QCheckBox* cheBackStyle = nullptr;
    QComboBox* cobFontType = nullptr;
    QCheckBox* cheUnderline = nullptr;
    QCheckBox* cheStrikethru = nullptr;
    QComboBox* cobTX1 = nullptr;
    QComboBox* cobTX2 = nullptr;
    QComboBox* cobSpeed = nullptr;
    QLabel* labSpeed = nullptr;
    QCheckBox* chkShowViewLine = nullptr;
    QPushButton* cmdViewTxt = nullptr;
    QPushButton* cmdDelTxt = nullptr;
    QWidget* picSetTextInfo = nullptr;
    // Commands
    QPushButton* cmdReSet = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdQuit = nullptr;
    QLabel* labANQ = nullptr;
    QLabel* labSize = nullptr;
    // Hint box
    QWidget* picOpeMsg = nullptr;
    QLabel* labOpeMsg = nullptr;
    QCheckBox* chkIKnowOpe = nullptr;
    QPushButton* cmdClosOpeMsg = nullptr;
    QPushButton* imgCloseOpe = nullptr;
    // Other
    WebBrowser* webAD = nullptr;
    TeachPanel* teachpicTeach = nullptr;
    QPushButton* cmdOpenTeach = nullptr;
    QPushButton* cmdCloseTeach = nullptr;

    // The logic, with the hooks this window set.
    CellEditorController logic;

    void Form_Load() { logic.Form_Load(); }
    // Asks to apply while changes are pending; false keeps the window open.
    bool Form_QueryUnload() { return logic.Form_QueryUnload(); }
    void Form_Unload();

    // ---- editing controls
    void markChanged() { logic.markChanged(); }
    // The text panel's lists and boxes: mark changed, and preview once ready.
    void cobFont_Click() { logic.styleChanged(); }
    void cobFontSize_Click() { logic.styleChanged(); }
    void cobFontType_Click() { logic.styleChanged(); }
    void cobSpeed_Click() { logic.styleChanged(); }
    void cobTC_Click() { logic.styleChanged(); }
    void cobTxtCZ_Click() { logic.styleChanged(); }
    void cobTxtSP_Click() { logic.styleChanged(); }
    void cheUnderline_Click() { logic.styleChanged(); }
    void cheStrikethru_Click() { logic.styleChanged(); }
    // Only once ready: mark changed and preview.
    void cobQJCZ_Click() { logic.readyChange(); }
    void cobQJSP_Click() { logic.readyChange(); }
    void cobTX1_Click() { logic.readyChange(); }
    void txtTxt_Change() { logic.txtTxt_Change(); }
    void cheBackStyle_Click() { logic.cheBackStyle_Click(); }
    void cobTX2_Click() { logic.cobTX2_Click(); }
    void cheFlash_Click() { logic.cheFlash_Click(); }
    void cmdSetFontColor_Click() { logic.cmdSetFontColor_Click(); }
    void cmdSetBackColor_Click() { logic.cmdSetBackColor_Click(); }
    void cmdDelTxt_Click() { logic.cmdDelTxt_Click(); }
    void cmdDelBJ_Click() { logic.cmdDelBJ_Click(); }
    void cmdDelQJ_Click() { logic.cmdDelQJ_Click(); }
    // The margin boxes: 0 top (txtBJS), 1 bottom, 2 left, 3 right.
    void marginChanged(int side) { logic.marginChanged(side); }
    void txtQJW_Change() { logic.foreSizeChanged(true); }
    void txtQJH_Change() { logic.foreSizeChanged(false); }
    void txtQJW_LostFocus() { logic.txtQJW_LostFocus(); }
    void txtQJH_LostFocus() { logic.txtQJH_LostFocus(); }
    void cobFontSize_Change() { logic.cobFontSize_Change(); }
    void cobFontSize_LostFocus() { logic.cobFontSize_LostFocus(); }
    void hscPic_Change(int value);
    void vscPic_Change(int value);
    void cmdClosOpeMsg_Click() { logic.cmdClosOpeMsg_Click(); }
    void imgCloseOpe_Click() { cmdClosOpeMsg_Click(); }
    void labANQ_Click() { logic.labANQ_Click(); }
    void cmdOpenTeach_Click();
    void cmdCloseTeach_Click();
    // ---- picture sources
    void cmdSearchBJ_Click() { logic.cmdSearchBJ_Click(); }
    void cmdSearchQJ_Click() { logic.cmdSearchQJ_Click(); }
    // The materials library for the background or the foreground.
    void CmdBJSC_Click() { logic.openMaterials(false); }
    void cmdQJSC_Click() { logic.openMaterials(true); }
    // Text written on the background or the foreground picture (frm在图片上写字).
    void cmdBJXZ_Click() { logic.writeText(false); }
    void cmdQJXZ_Click() { logic.writeText(true); }
    // The widget album's upload window (index 0 to 3), then the preview refreshed.
    void cmdUploadAreaPic_Click(int index) { logic.cmdUploadAreaPic_Click(index); }

    // Applies the cell; true when the edit counted as applied (the buttons are then disabled).
    bool cmdOK_Click() { return logic.cmdOK_Click(); }
    void cmdReSet_Click() { logic.cmdReSet_Click(); }
    void cmdQuit_Click() { close(); }
    // Rewrites the preview page from the controls and refreshes webView.
    void CreateViewHtml() { logic.CreateViewHtml(); }
    void cmdViewTxt_Click() { CreateViewHtml(); }

    // The text panel's controls as the style reads and writes them.
    TextPanelState textPanel() const;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void connectTextHandlers();
    void connectPictureHandlers();
    void connectCommandHandlers();
    void wireView();
    // The view's hooks, each named as the hook it serves.
    PublishOutcome showPublishDialog();
    void showPreviewPage(const QString& path);
    void refreshPreview();
    void layOutCanvas(const CanvasLayout& canvas);
    void placeGuideLines(const QRect& view, const GuideLines& guides);
    void showAd(const QString& url);
    void setSizeLabel(const QString& text);
    void showPanels(const CellPanels& panels);
    void showTextHint(const QString& text);
    void hideTextHint();
    bool hintDismissedForGood() const;
    void startTutorial();
    void enableCommands(bool enabled);
    bool commandsEnabled() const;
    void setForeSizeLimits(const QString& width, const QString& height);
    void loadForeground(const ForegroundFields& fore);
    void resetForeground(const ForegroundFields& fore);
    void fillForegroundRow(const ForegroundFields& fore);
    QString foreSizeText(bool width) const;
    void setForeSizeQuietly(bool width, const QString& text);
    void setForeSize(const QString& width, const QString& height);
    void focusForeSize(bool width, bool selectAll);
    bool flashBoxShown() const;
    void showFlashBox(bool shown);
    void showForeWriteButton(bool shown);
    QString pathText(bool foreground) const;
    void setPathText(bool foreground, const QString& text);
    void showForegroundAdvice();
    bool offerCrop(bool foreground);
    void unloadMaterials();
    void showMaterials();
    void captureWebPicture(const QSize& size);
    void writeTextOnPicture(const QString& width, const QString& height);
    void openUploadWindow(bool sized);
    CellEditorSnapshot controls() const;
    QString text() const;
    void setText(const QString& text);
    void clearText();
    void setTextQuietly(const QString& text);
    void setTextPanel(const TextPanelState& s);
    void setFontList(const QStringList& fonts, int selected);
    QString marginText(int side) const;
    void resetMargin(int side);
    QString fontSizeText() const;
    void setFontSizeText(const QString& text);
    void setFontColor(const QColor& c);
    void setBackColor(const QColor& c);
    void untickNoBackColor();
    void showSpeed(bool shown);

    QLineEdit* marginBox(int side) const;
    QLineEdit* foreSizeBox(bool width) const { return width ? txtQJW : txtQJH; }
    QLineEdit* pathBox(bool foreground) const { return foreground ? txtQJ : txtBJ; }
    // The hint box beside the text box it explains.
    void placeHint();
    bool m_closing = false;
};
using frm图片设置 = CellEditorWindow;  // 图片设置 cell editor
