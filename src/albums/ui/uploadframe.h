#pragma once
// What both upload windows carry: the top band's place, the viewport with its scroll bar and
// canvas, the feature lines, the frame with the ten slot rows over the slot table, the titles
// and notes, the buttons, the recent-upload ring, the hint boxes, the status panels and the
// watermark option; it wires the frame's controller, which both windows' controllers extend. The
// windows add their own parts and wire their own hooks; sizes are kept in twips and converted here.
#include "albums/uploadframecontroller.h"
#include "platform/ui/hintband.h"
#include "platform/ui/windowgeometry.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class PleaseWait;
class QCheckBox;
class QPoint;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;
class PreviewBox;
class QProgressBar;

// One hint box picOpeMsg(k) with its text, its do-not-show-again box and its two closers.
struct UploadHintBox {
    QFrame* picOpeMsg = nullptr;
    QLabel* labOpeMsg = nullptr;
    QCheckBox* chkIKnowOpe = nullptr;
    QPushButton* cmdClosOpeMsg = nullptr;
    QPushButton* imgCloseOpe = nullptr;
};

class UploadFrame : public QDialog {
public:
    explicit UploadFrame(QWidget* parent = nullptr);
    ~UploadFrame() override;

    QFrame* picAD = nullptr;        // the top band's strip
    QWidget* picBox = nullptr;      // the viewport
    QScrollBar* vscPicBox = nullptr;
    QWidget* picFrame = nullptr;    // the canvas the scroll bar moves
    QFrame* Picture3 = nullptr;
    std::array<QLabel*, 3> labCoolUpload{};
    QFrame* frmUpload = nullptr;
    QTableWidget* grdUpLoad = nullptr;  // 11 x 6: slot numbers in column 0, status in column 5
    std::array<QLineEdit*, 10> txtPath{};
    std::array<QLineEdit*, 10> txtMemo{};
    std::array<QPushButton*, 10> cmdSearch{};
    std::array<QWidget*, 10> picView{};  // the thumbnail's box
    std::array<QLabel*, 10> imgView{};   // the thumbnail, in picView(i)
    std::array<QPushButton*, 10> cmdLeft{};
    std::array<QPushButton*, 10> cmdRight{};
    std::array<QPushButton*, 10> cmdOperation{};
    QLabel* labHowToSelect = nullptr;
    QLabel* labSlotStatus = nullptr;  // under the slot table: the statuses too long for their cells
    QPushButton* cmdUploadFiles = nullptr;
    QPushButton* cmdReSelect = nullptr;
    QPushButton* cmdEditPic = nullptr;
    QPushButton* cmdViewPhoto = nullptr;
    QPushButton* cmdSetWaterMark = nullptr;
    QPushButton* cmdCloseUpload = nullptr;
    QPushButton* cmdOpenTeach = nullptr;
    QPushButton* cmdCloseTeach = nullptr;
    QCheckBox* cheWatermarkAndBorder = nullptr;
    QLabel* Label5 = nullptr;
    std::array<QWidget*, 10> picUpload{};  // the recent-upload ring's boxes
    std::array<QLabel*, 10> imgUpload{};   // their thumbnails
    std::array<UploadHintBox, 3> hintBoxes{};
    QFrame* picMsg = nullptr;
    QFrame* picNetToService = nullptr;
    QFrame* picWait = nullptr;
    QPushButton* cmdUploadOK = nullptr;
    QPushButton* cmdUploadAgain = nullptr;
    QLabel* labUploadFinish = nullptr;
    QLabel* labUploadNow = nullptr;
    QLabel* imgWait = nullptr;
    QProgressBar* barWait = nullptr;  // slots done of the run
    QFrame* picBigView = nullptr;
    QLabel* imgBigView = nullptr;
    QPushButton* picCloseBigView = nullptr;
    QFrame* picLoadInfo = nullptr;
    QLabel* txtUploadInfo = nullptr;
    QLabel* txtUploadInfo1 = nullptr;
    // The fitted (300-pixel) preview box the quarter turns go through; hidden.
    PreviewBox* previewBox = nullptr;

    // The slot handlers, forwarded to the slots' logic.
    void cmdSearch_Click(int index);
    void cmdLeft_Click(int index);
    void cmdRight_Click(int index);
    void cmdOperation_Click(int index);
    void cmdReSelect_Click();
    void cmdUploadFiles_Click();
    void cmdUploadOK_Click();
    void cmdUploadAgain_Click();
    void imgView_MouseMove(int index);
    void imgUpload_MouseMove(int index);
    void picCloseBigView_Click();
    void grdUpLoad_MouseMove() { picCloseBigView_Click(); }
    void txtPath_MouseMove() { picCloseBigView_Click(); }
    // While a selection is checked or a run sends, the window does not close.
    bool busy() const;
    // The picture of the window's image list under a key ("swf1", "png1", "swf2", "png2").
    static QImage ListPicture(const QString& key);

    // Places a widget in its container by twips.
    static void place(QWidget* w, int left, int top, int width, int height);
    // The viewport at a top and the scroll bar as the layout says.
    void layOutViewport(int top, const UploadLayout& layout);
    void fitCommandColumn(int scrollLeft);
    // A window wider than the design spreads the frame over its width up to rightEdge (pixels in
    // the canvas): the path and description columns share the extra pixels and what lies right of
    // them moves along; the feature band and the line under the table widen with them.
    void spreadFrame(int rightEdge);
    // The check pass's notice and the run's panel, while they show, stand whole in the viewport:
    // at their design place, or as near it as the viewport's scroll position lets them.
    void keepPanelsInView();
    void showHintBox(int box, int hintId, const QString& text, int top, int left);
    void hideHintBox(int box);

protected:
    // Sets the frame's hooks and the slots' and the run's shared ones, and connects the frame's
    // controls; the window sets its own.
    void wireFrame(UploadFrameController& controller);
    // The frame's hooks, which the album window's new-album command shares.
    void maximise();
    void showWait();
    void hideWait();
    void openFileManager();
    void openImageEditor();
    void openWatermarkSettings();
    void showMainHint(int id, const QString& text, int pointSize, int top, int left);
    // The control a name in the run's panel means; null for one the frame does not hold.
    virtual QWidget* namedControl(const QString& name);
    // picWait drawn from the run's panel.
    virtual void showRunPanel();
    // The controls a run greys, each with whether it is enabled when no run sends: the window
    // takes no input while a run sends (its calls discard clicks), so none may look ready then.
    virtual QList<std::pair<QWidget*, bool>> runGreyedControls() const;
    // Greys the run's controls while it sends and gives each its own state back after it.
    void greyForRun();
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Runs the window's layout for the current size.
    virtual void relayOut() {}
    // Fits the window's own parts of the command column within rightEdge (pixels in the canvas:
    // the bar's left where the canvas scrolls), as the frame's commands are.
    virtual void fitToRightEdge(int /*rightEdge*/) {}
    // Lays the window out again after a change of its size or of its parts (the tutorial opened or
    // closed).
    void layOutAgain();
    // Runs change (a click that changes the viewport's height under the canvas) and keeps the
    // command that comes in the clicked one's place on the screen: where the viewport grew past the
    // canvas's end, the canvas keeps room under its content so that it stays scrolled as it was.
    void keepInPlace(const QWidget* clicked, const QWidget* comes, const std::function<void()>& change);
    // The room kept under the content that the viewport no longer reaches goes: as the member
    // scrolls up over it, it goes without moving the canvas.
    void trimFootRoom();
    // The control a hint names (by its id), which its box is shown beside; null to keep the box
    // where it is put.
    virtual QWidget* hintTarget(int hintId);
    // Panels a hint box leaves readable besides the enabled controls (an option locked off).
    virtual QList<const QWidget*> hintKeepOff() const;
    // Whether the start hint may still show after a choice (the album window's own hint).
    virtual bool startHintPending() const { return false; }
    // Once, at the window's first laying out: while the start hint may come, the run's commands
    // (上传, 重新选择, 关 闭) stand low in the command column, beside the slot table's foot, for the
    // window's life, so that the hint, when a choice brings it, stands under the table beside 上传
    // and neither its coming nor its going moves a command.
    void settleRunCommands();

private:
    // The window's parts, built by the design's twips.
    void buildCanvas();
    void buildFeatureBand();
    void buildSlotTable();
    void buildCommandColumn();
    void buildRecentRing();
    // The line under the slot table; what lies under it moves down while it shows.
    void buildStatusLine();
    void buildHintBoxes();
    void buildPanels();
    void wireSlots();
    void wireRun();
    void connectFrame();
    // The slots' and the run's shared hooks.
    void showSlot(int i);
    void setBusy(bool busy);
    void showUploadInfo(bool shown);
    QImage turnedPreview(const QImage& source, int degrees);
    void showUploadReady();
    void showScreenshotWarning();
    PreparedPicture prepare(const UploadPictureRequest& request);
    bool watermarkTicked() const;
    void showBigView();
    // A place (window coordinates) on the big view itself, a slot's thumbnail, its turn buttons or
    // a ring thumbnail, which open the big view.
    bool opensBigView(const QPoint& pos) const;
    void showRing();
    // The line under the slot table shows the statuses their cells cannot; what lies under the
    // table moves down to make room for it.
    void showLongStatuses();
    // Beside the control it explains (hintTarget), off every other control, in the room the
    // window has (the canvas reaching under the start hint where it stands lower than the
    // content), else at the nearest free place in view.
    void placeHintBox(int box, int top, int left);
    // The scroll hint and the album hint, beside controls at the canvas's top (its bar's upper end,
    // 新建相册): over the band above the canvas, moving with the canvas's top.
    void placeOverCanvasTop(int box, const QWidget* control);
    // The room under the canvas's content the start hint reached into, as it goes.
    void releaseHintFootRoom();
    void fitHintBox(UploadHintBox& b);
    void placeShownHints();
    // What lies under the slot table moved down by the line under it; the run's commands by their drop.
    void placeUnderTable();

    UploadSlotsController* m_slots = nullptr;
    UploadRunController* m_run = nullptr;
    std::unique_ptr<PleaseWait> m_wait;
    bool m_busy = false;
    HintBoxQueue m_hints;
    std::array<std::function<void()>, 3> m_hintPlace{};
    std::array<int, 3> m_hintInBox{};  // the id of the hint each box shows
    bool m_placing = false;
    // Room kept under the canvas's content so that a clicked command stayed in place (keepInPlace).
    int m_footRoom = 0;
    int m_hintFootRoom = 0;  // room under the content the start hint stands in
    int m_statusRoom = 0;          // pixels the line under the slot table takes
    QString m_statusLines;         // the line's text before it was broken for its width
    int m_runDrop = 0;             // pixels the run's commands stand below their design places
    bool m_runDropSettled = false;
    int m_frameDesignHeight = 0;   // frmUpload without that line
    HintBandRows m_tableRows;      // what lies under the slot table and the run's commands beside its foot
    int m_layoutTop = 0;  // the last layout, laid out again when the room changes
    UploadLayout m_layout{};
    int m_spread = 0;  // pixels the frame is wider than its design
    // The frame's parts with their design lefts (pixels), once the frame is first spread.
    QList<std::pair<QWidget*, int>> m_designLefts;
};
