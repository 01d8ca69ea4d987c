#pragma once
// The cell editor: one page cell's background, foreground picture or Flash movie and text layer,
// with the cell shown at its real size. Opened modally for the cell in CellRecord.
#include "celleditor/celleditorcontroller.h"
#include "platform/defaultinstance.h"
#include "state/celleditorwindowlabels.h"

#include <QDialog>
#include <QSize>

#include <array>
#include <functional>
#include <utility>

namespace windowgeometry {
class ScrolledBody;
}

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class TeachPanel;
class WebBrowser;
class PreviewCopies;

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

    // The logic, with the hooks this window set; the controls connect straight to its handlers.
    CellEditorController logic;

    void Form_Unload();
    // A picture picked by pick(), its preview's load waited for under the wait cursor.
    void pickPicture(const std::function<void()>& pick);
    void previewShown();
    // The chosen pictures' copies at the size the preview shows them, made before it loads.
    void preparePreviewCopies();
    PreviewCopies* previewCopies = nullptr;
    void hscPic_Change(int value);
    void vscPic_Change(int value);
    void cmdOpenTeach_Click();
    void cmdCloseTeach_Click();

    // The text panel's controls as the style reads and writes them.
    TextPanelState textPanel() const;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectTextHandlers();
    void connectPictureHandlers();
    void connectCommandHandlers();
    void wireView();
    // The view's hooks, each named as the hook it serves.
    CellEditorSnapshot controls() const;
    PublishOutcome showPublishDialog();
    void showPreviewPage(const QString& path);
    void refreshPreview();
    void layOutCanvas(const CanvasLayout& canvas);
    void placeGuideLines(const QRect& view, const GuideLines& guides);
    void showAd(const QString& url);
    void showPanels(const CellPanels& panels);
    void showTextHint(const QString& text);
    void hideTextHint();
    void startTutorial();
    void enableCommands(bool enabled);
    void showCellSize(const QString& label, const QString& width, const QString& height);
    void setForeSize(bool width, const QString& text);
    void setForeAlignment(bool vertical, int item);
    void focusForeSize(bool width, bool selectAll);
    void showFlashBox(bool shown);
    void tickFlashBox(bool ticked);
    void showForeWriteButton(bool shown);
    void setPathText(bool foreground, const QString& text);
    void showForegroundAdvice();
    bool offerCrop(bool foreground, const CropSource& source);
    void showMaterials(bool reload);
    void captureWebPicture(const QSize& size);
    void writeTextOnPicture(const QString& width, const QString& height);
    void openUploadWindow(bool sized);
    void setText(const QString& text, bool caretAtEnd);
    void setTextPanel(const TextPanelState& s);
    void setFontList(const QStringList& fonts, int selected);
    void resetMargin(int side);
    void setFontSizeText(const QString& text);
    void setFontColor(const QColor& c);
    void setBackColor(const QColor& c);
    void showSpeed(bool shown);

    QLineEdit* marginBox(int side) const;
    // The text panel's style boxes and the panel's flags they show: connected, read and set as one.
    auto styleBoxes() const {
        return std::to_array<std::pair<QCheckBox*, bool TextPanelState::*>>(
            {{cheUnderline, &TextPanelState::underline}, {cheStrikethru, &TextPanelState::strikethru}});
    }
    QLineEdit* foreSizeBox(bool width) const { return width ? txtQJW : txtQJH; }
    QComboBox* foreAlignmentList(bool vertical) const { return vertical ? cobQJCZ : cobQJSP; }
    QLineEdit* pathBox(bool foreground) const { return foreground ? txtQJ : txtBJ; }
    // The hint box beside the text box it explains.
    void placeHint();
    // The canvas the screen's room allows the window beyond its design size (twips).
    QSize canvasRoom();
    // The body scrolled, where the window cannot show it all, so that the canvas's part of the
    // preview stands in sight.
    void keepPreviewInSight();
    // The canvas as the logic laid it out, shown cut at its foot by m_canvasCut pixels.
    void showCanvas();
    // Where the window has not the room for its body (a tutorial opened on a small screen, the
    // window made shorter), the canvas gives up the room the body lacks, down to a few lines under
    // its settings, and its own bar scrolls what it no longer shows: one bar at the window's right,
    // not the body's beside the canvas's.
    void fitCanvasToBody();
    windowgeometry::ScrolledBody* m_body = nullptr;
    CanvasLayout m_canvas;
    int m_canvasCut = 0;
    bool m_closing = false;
    int m_previewWait = 0;  // the wait cursor's sign, held until the preview's page has loaded
};
using frm图片设置 = CellEditorWindow;  // 图片设置 cell editor
