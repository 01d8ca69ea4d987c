#pragma once
// The hosted file manager: the album tree on the left, the open album as thumbnail pages or as a
// list on the right, the upload button, the copy target and the hint boxes. Made anew at each
// opening; others reach the open window through its default instance.
#include "foundation/ui/progressbarprogress.h"
#include "hostedfiles/filemanager.h"
#include "platform/defaultinstance.h"
#include "platform/ui/hintband.h"
#include "platform/ui/spreadrow.h"
#include "platform/ui/windowgeometry.h"

#include <tuple>

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class ClickableLabel;
class FlexGrid;
class ListNote;
class PictureBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class WebBrowser;

// No Q_OBJECT: moc cannot read the alias's name, and the window needs no signals of its own.
class FileManagerWindow : public QDialog, public DefaultInstance<FileManagerWindow> {
public:
    explicit FileManagerWindow(QWidget* parent = nullptr);

    // Closes and deletes the open window, as DefaultInstance's does; while the upload window
    // opened from this one is open (its child: it would go too) the window closes only once the
    // upload window has closed, and then asks its opener for a fresh one (reopenWanted).
    static void unload();
    bool reopenWanted() const { return m_reopen; }

    FileManagerController logic;

    QFrame* picAD = nullptr;
    WebBrowser* webAD = nullptr;
    QTreeWidget* tvwDir = nullptr;
    QTabWidget* tabFile = nullptr;
    QFrame* picTitle = nullptr;
    QLabel* labPicDir = nullptr;
    ClickableLabel* labGoTop = nullptr;
    ClickableLabel* labPageUp = nullptr;
    ClickableLabel* labPageDown = nullptr;
    ClickableLabel* labGoEnd = nullptr;
    QLabel* labP1 = nullptr;
    QLabel* labPS = nullptr;
    QLabel* labP2 = nullptr;
    QLabel* labAllPS = nullptr;
    QLabel* labP3 = nullptr;
    QLabel* labGoto = nullptr;
    QComboBox* cobPage = nullptr;
    QPushButton* cmdGotoPage = nullptr;
    QCheckBox* cheSelectAll = nullptr;
    QPushButton* cmdDelSelectFiles = nullptr;
    QFrame* Picture1 = nullptr;
    QFrame* picFile = nullptr;
    QScrollBar* srcFile = nullptr;
    // The 15 thumbnail cells, laid out empty and hidden.
    QFrame* picPicInfo[15] = {};
    QFrame* picView[15] = {};
    QLabel* imgView[15] = {};
    QLineEdit* txtMemo[15] = {};
    QCheckBox* cheSelect[15] = {};
    ClickableLabel* imgPutIn[15] = {};
    ClickableLabel* imgURL[15] = {};
    ClickableLabel* imgRenew[15] = {};
    ClickableLabel* picEdit[15] = {};
    QFrame* linRow[2] = {};  // the dotted lines between the cell rows
    ListNote* labFilesHeld = nullptr;  // over the cells while the album's list cannot be read now
    QFrame* picFileInfo = nullptr;
    QLabel* labShowUpLoadDay = nullptr;
    QLabel* labShowFileName = nullptr;
    QLabel* labShowSize = nullptr;
    QLineEdit* txtShowURL = nullptr;
    QLineEdit* txtShowCode = nullptr;
    QPushButton* cmdCopyURL = nullptr;
    QPushButton* cmdCopyCode = nullptr;
    ClickableLabel* labCloss = nullptr;
    FlexGrid* grdFile = nullptr;
    QFrame* picGridPicInfo = nullptr;
    QGroupBox* fraDir = nullptr;
    QLabel* labDir = nullptr;
    QFrame* picGrdView = nullptr;
    QLabel* imgFileView = nullptr;
    QLineEdit* txtGridMemo = nullptr;
    ClickableLabel* imgGridURL = nullptr;
    ClickableLabel* imgGridRenew = nullptr;
    ClickableLabel* imgGridPutIn = nullptr;
    ClickableLabel* picUpLoadPicture = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* Label4 = nullptr;
    QRadioButton* optYT = nullptr;
    QRadioButton* optSLT = nullptr;
    QFrame* picNetToService = nullptr;
    QFrame* picLoadInfo = nullptr;
    QProgressBar* proDL = nullptr;
    QLabel* labState = nullptr;
    QFrame* picOpeMsg[3] = {};
    QLabel* labOpeMsg[3] = {};
    QCheckBox* chkIKnowOpe[3] = {};
    QPushButton* cmdClosOpeMsg[3] = {};
    ClickableLabel* imgCloseOpe[3] = {};
    QLabel* labMsgSN = nullptr;

    void Form_Load();
    void tvwDir_NodeClick(QTreeWidgetItem* node);
    void tabFile_Click();
    void picUpLoadPicture_Click();
    void cmdClose_Click() { close(); }
    void cmdGotoPage_Click();
    // Opens frm修改描述信息 for cell k with the labels; its picture is the cell's.
    void OpenDescriptionEditor(int k, const DescriptionParams& p);
    // Shows a picture at its own size, centred in its frame; a null image removes it.
    static void ShowCentred(QLabel* image, QWidget* frame, const QImage& picture);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The window's parts, built by the design's twips.
    void placeOnTab(QWidget* w, int left, int top, int width, int height) const;
    void buildTitleRow(QWidget* page);
    void buildThumbnails(QWidget* page);
    void buildInfoBox();
    void buildFileList(QWidget* page);
    void buildCommands();
    void buildPanels();
    void buildCell(int k);
    void buildHintBox(int i, QWidget* parent);
    // The control a hint names, by the hint's number.
    QWidget* hintTarget(int hint) const;
    // The controls' events, the fifteen cells' apart.
    void connectHandlers();
    void connectCellHandlers();
    void srcFile_Change(int value);
    // The title row's pieces one after another from the album's name, each at its design place
    // or further right when the piece before it reaches there.
    void layOutTitleRow();
    // The go-to box over the blanks of its caption, wide enough for its page number.
    void placeGotoLine();
    // The page line's parts one after another on one baseline.
    void placePageLine();
    // The shown hint box placed again, against the window as it is laid out now.
    // Box placed beside the control its hint names, off every other control and the title row's
    // texts; a box of the window or a page keeps off the thumbnails, which scroll under it. Where
    // no such place lies near, the window makes room for it: the tab page that shows the box, or
    // the thumbnails' canvas for a box on the canvas.
    void placeHintBox(int box, int hint, int left, int top);
    // Bands for a hint box that has no free place beside its control: page pixels at the top of
    // one tab page's content (tab), below the thumbnails' title row or above the list (the
    // thumbnails or the list take what is left and scroll over the rest), and canvas pixels
    // between the first and the second row of thumbnails (the canvas grows and scrolls further).
    void setHintRoom(int page, int canvas = 0, int tab = 0);

    // The logic's view, wired one concern at a time.
    void wireView();
    void wireTree();
    void wireHints();
    void wireThumbnails();
    void wireFileList();
    void wireInfoBox();
    void wireOtherWindows();

    // ---- the view's hooks: the album tree, the window and its manage mode
    void clearTree();
    void addTreeNode(const AlbumTreeNode& n);
    void setAlbumName(const QString& name);
    void showNetToService(bool on);
    void showLoadInfo(bool on);
    DownloadProgress* loadProgress();
    void navigateAd(const QString& address);
    void hideInsertButtons();
    // Every control the logic reads.
    FileManagerControls controls() const;
    // ---- hint boxes
    void showHintBox(int box, int hint, const QString& text, int left, int top);
    void hideHintBox(int box);
    // Runs change (the window's load, an album chosen, another page of it or the other tab shown)
    // as a laying out of the window's pages: the one time a hint box may make room there; the bands
    // of boxes that no longer show go after it.
    void layOutPage(const std::function<void()>& change);
    void clearHintTick(int box);
    void setMsgSN(const QString& s);
    // ---- thumbnail pages
    void clearCell(int k);
    void fillCell(int k, const QString& memo, const QImage& picture);
    void hideCell(int k);
    void setCellTicked(int k, bool on);
    void setSelectAll(bool on);
    void setPageLine(int page, int pages);
    void setPagingLinks(const PagingLinks& l);
    void fillPageCombo(int pages, const QString& text);
    void scrollToTop();
    // ---- the list tab
    void fillFileList(const QList<QStringList>& rows);
    void showListHeld(const QString& text);
    void showListRow(int row, const QStringList& cells);
    void fitListColumns();
    void selectFirstListRow();
    void removeListRow(int row);
    void setGridMemo(const QString& s);
    void setGridPicture(const QImage& picture);
    void showGridButtons(bool url, bool putIn);
    // ---- the information box
    void setInfoBackColour(unsigned colour);
    void hideInfoBox();
    void showInfoBox(int left, int top, const InfoBoxTexts& t);
    void selectFromSecond(int box);
    // ---- other windows
    void openReplacement(int k);
    void viewThroughPage(const QString& address);
    void viewAddress(const QString& address);
    void handToMicroBlogWriter(int k, const QString& address);
    static void handToBlogWriter(const QString& address);

    std::unique_ptr<ProgressBarProgress> m_progress;
    std::array<std::function<void()>, 3> m_placeHint;  // each hint box's placing, for the hint it shows
    std::tuple<int, int, int> m_hintRoom;  // pixels of the bands made for a hint box: page, canvas; the page's tab
    HintBandRows m_bandRows;              // the rows the hint bands move
    std::unique_ptr<SpreadRow> m_titleRow;  // the thumbnails' title row after the album's name
    bool m_loaded = false;
    bool m_uploadOpen = false;
    bool m_unloadAsked = false;
    bool m_reopen = false;
};
using frmMyUploadFiles = FileManagerWindow;  // 图像管理 hosted file manager
