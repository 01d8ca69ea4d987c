#pragma once
// The work of the file manager frmMyUploadFiles, apart from its window: the album tree, opening
// an album into the list grid, the mode, the hint boxes, the copy target and the advertisement
// page. The window reaches it through FileManagerView.
#include "foundation/changecall.h"
#include "foundation/table.h"
#include "platform/hookcheck.h"

#include <QDate>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>
#include <vector>

// ---- album tree
inline const QString kSysBootKey = QStringLiteral("SysBoot");
inline const QString kMyBootKey = QStringLiteral("MyBoot");
inline const QString kNoMyAlbumKey = QStringLiteral("My");
inline const QString kNoSysAlbumKey = QStringLiteral("Sys");

struct AlbumTreeNode {
    QString parentKey;  // empty for the two roots
    QString key;
    QString text;
    bool operator==(const AlbumTreeNode&) const = default;
};
// The nodes of the tree in the order they are added: the roots "系统相册" and "我创建的相册", one
// node "ML<k>" per album row (system albums are those whose name starts with "www" in any case),
// and a "(无)" node under a root that got no album; while the service holds the albums and no list
// is in hand (held), "(暂时无法读取)" in its place, so no root reads as having no album.
std::vector<AlbumTreeNode> AlbumTreeNodes(const Table& albums, bool held = false);
// <UserFolder>/UpLoadPicture/<album>, the album made one safe folder name as the thumbnail cache
// makes it.
QString AlbumThumbnailFolder(const QString& album);

// ---- list grid
// The columns of grdFile, named once. Those with a header come first, after the grid's blank
// first column; the rest hold what the logic keeps of each file, at no width. A new column is
// one enumerator here and its row in kFileListColumnTable.
enum FileListColumn : int {
    kFileListLead,             // the grid's blank first column
    kFileListUploadTime,
    kFileListDescription,
    kFileListSize,             // "<KB>KB"
    kFileListAddress,
    kFileListNumber,           // the file's number in the album, from 1
    kFileListStoredName,       // the stored name with its extension
    kFileListFlash,            // "1" for a Flash movie
    kFileListSpare,            // always empty
    kFileListPixelWidth,
    kFileListPixelHeight,
    kFileListThumbnailBytes,
    kFileListCellFileName,     // the stored name again, as the thumbnail cells read it
    kFileListColumns
};

// How a column is as wide as it is: as its header (the grid's format string), as its header and
// its texts (taking the room from its giver as far as the giver's header still fits), or not at all.
enum class FileListWidth { Header, Texts, Hidden };

struct FileListColumnInfo {
    FileListColumn column;
    QStringView header;  // alignment mark ("<", "^", ">") and text, the spaces setting its width
    FileListWidth width;
    int field = -1;      // the FileInfo field it shows; -1 none
    QStringView suffix = {};
    int giver = -1;      // the column that gives up room to a Texts column
};

inline constexpr std::array<FileListColumnInfo, kFileListColumns> kFileListColumnTable{{
    {kFileListLead, u"", FileListWidth::Header},
    {kFileListUploadTime, u"^[   上  传  时  间   ]", FileListWidth::Texts, 3, {}, kFileListDescription},
    {kFileListDescription, u"<[     描     述     ]", FileListWidth::Header, 1},
    {kFileListSize, u">[ 大小(K) ]", FileListWidth::Header, 2, u"KB"},
    {kFileListAddress,
     u"<[                 网                  址                     ]", FileListWidth::Texts, 0},
    {kFileListNumber, u"", FileListWidth::Hidden, 6},
    {kFileListStoredName, u"", FileListWidth::Hidden, 9},
    {kFileListFlash, u"", FileListWidth::Hidden, 5},
    {kFileListSpare, u"", FileListWidth::Hidden},
    {kFileListPixelWidth, u"", FileListWidth::Hidden, 7},
    {kFileListPixelHeight, u"", FileListWidth::Hidden, 8},
    {kFileListThumbnailBytes, u"", FileListWidth::Hidden, 4},
    {kFileListCellFileName, u"", FileListWidth::Hidden, 9},
}};
static_assert([] {
    for (int c = 0; c < kFileListColumns; ++c)
        if (kFileListColumnTable[size_t(c)].column != c) return false;
    return true;
}(), "kFileListColumnTable lists the columns in their order");

// The grid's format string: the headers of the columns up to the last one shown.
QString FileListFormat();
// The data rows of grdFile (row 1 on), each of kFileListColumns columns, from a FileInfo table:
// one row per file, or one empty row for an album without files. Missing fields read as empty text.
QList<QStringList> FileListRows(const Table& files);

// ---- advertisement page
QString FileManagerAdAddress(const QDate& today);

// ---- hint boxes
struct FileManagerHint {
    int setting;  // the member setting that turns it off, also its number
    int box;      // picOpeMsg(box)
    int left, top;
    QString text;
};
// The hint of member setting 13 to 16.
const FileManagerHint& FileManagerHintFor(int setting);

// Back colours of the info box picFileInfo (0xBBGGRR) for the two copy targets.
inline constexpr unsigned kInfoColourOriginal = 0xC0FFC0;
inline constexpr unsigned kInfoColourThumbnail = 0xC0E0FF;

// ---- thumbnail pages
inline constexpr int kCellsPerPage = 15;

// The hidden labels of a thumbnail cell: which file it holds, read by the operations on one file.
struct FileCell {
    bool shown = false;        // picPicInfo(k) visible
    QString labUpLoadDay;      // kFileListUploadTime
    QString labFileName;       // kFileListCellFileName
    QString labURL;            // kFileListAddress
    QString labSize;           // kFileListSize
};

// Which paging controls show: the four links, and labGoto with cobPage and cmdGotoPage.
struct PagingLinks {
    bool goTop = false, pageUp = false, pageDown = false, goEnd = false, goTo = false;
    bool operator==(const PagingLinks&) const = default;
};

// The page holding a grid row (1-based pages; the old runtime's Int and Mod).
int PageOfRow(int firstIndex);
// The number of pages of n files.
int PageCount(int files);

class DownloadProgress;

// ---- file links
// What the information box picFileInfo shows of one file.
struct InfoBoxTexts {
    QString upLoadDay, fileName, size;  // labShowUpLoadDay, labShowFileName, labShowSize
    QString url, code;                  // txtShowURL, txtShowCode
};
inline constexpr int kInfoBoxWidth = 4440;
// The box's place (twips, in picFile) beside cell k: to the left of the two right-hand cells of a
// row, to the right of the others, overlapping the cell by 278.
int InfoBoxLeft(int k);
int InfoBoxTop(int k);
// What the member is told when it copies, views or hands on a listed file whose bytes the service
// no longer has: its address answers nothing.
QString MissingFileMessage(const QString& storedName);
// What shows in a missing file's address's place, in its information box and its list row.
inline const QString kMissingFileShown = QStringLiteral("文件已丢失");

// The labels the description editor is opened with.
struct DescriptionParams {
    QString labIndex, labMemo, labWebDir, labFileName, labWebPath;
};

// Every control of the window the logic reads, as one value.
struct FileManagerControls {
    bool listTabShown = false;                     // tabFile on tab 1
    int currentListRow = 0;                        // grdFile Row
    bool pageDownVisible = false;                  // labPageDown
    bool thumbnailChosen = false;                  // optSLT
    bool selectAllTicked = false;                  // cheSelectAll
    std::array<bool, 3> hintTicked{};              // chkIKnowOpe(box)
    std::array<bool, kCellsPerPage> cellTicked{};  // cheSelect(k)
    std::array<QString, kCellsPerPage> cellMemo;   // txtMemo(k)
};

// What the logic does to its window, and the one read of its controls. Every hook is required
// (platform/hookcheck.h); every setter is quiet: no control's handler runs.
struct FileManagerView {
    std::function<FileManagerControls()> controls;
    std::function<void()> clearTree;                                              // tvwDir
    std::function<void(const AlbumTreeNode&)> addTreeNode;                        // tvwDir
    std::function<void(const QString&)> setAlbumName;                             // labDir, labPicDir
    std::function<void(bool)> showNetToService;                                   // painted at once
    std::function<void(const QList<QStringList>& rows)> fillFileList;             // grdFile, header + rows
    std::function<void(int row, const QStringList& cells)> showListRow;           // grdFile row from 1, as fillFileList
    std::function<void()> selectFirstListRow;                                     // top and current row 1
    std::function<void()> hideInsertButtons;                                      // manage mode layout
    std::function<void(int box, int hint, const QString& text, int left, int top)> showHintBox;
    std::function<void(int box)> hideHintBox;
    std::function<void(int box)> clearHintTick;
    std::function<void(const QString&)> setMsgSN;                                 // labMsgSN
    std::function<void(const QString&)> navigateAd;                               // webAD
    std::function<void(unsigned colour)> setInfoBackColour;                       // picFileInfo
    std::function<void()> hideInfoBox;                                            // picFileInfo
    // ---- thumbnail pages
    std::function<void(int k)> clearCell;             // picPicInfo(k) hidden, cheSelect(k) clear, no picture
    // Cell k shows its description and the picture (none when null), centred in picView(k).
    std::function<void(int k, const QString& memo, const QImage& picture)> fillCell;
    std::function<void(int k)> hideCell;              // picPicInfo(k) hidden, txtMemo(k) empty
    std::function<void(int page, int pages)> setPageLine;  // labPS, labAllPS, laid out in a line
    std::function<void(const PagingLinks&)> setPagingLinks;
    std::function<void(int pages, const QString& text)> fillPageCombo;  // cobPage "1".."pages"
    std::function<void()> scrollToTop;                // srcFile value 0
    std::function<void(bool)> showLoadInfo;           // picLoadInfo, painted at once
    std::function<DownloadProgress*()> loadProgress;  // proDL
    // ---- list tab preview
    std::function<void(const QString&)> setGridMemo;  // txtGridMemo
    std::function<void(const QImage&)> setGridPicture;  // imgFileView centred in picGrdView; null: none
    std::function<void(bool url, bool putIn)> showGridButtons;  // imgGridURL, imgGridPutIn
    // ---- deletion
    std::function<void(int k, bool)> setCellTicked;
    std::function<void(bool)> setSelectAll;
    std::function<void(int row)> removeListRow;       // grdFile
    // ---- replacing a file
    // The replacement window shown modally, its preview taking the picture and place of cell k's
    // imgView(k), or of imgFileView for the list tab (15).
    std::function<void(int k)> openReplacement;
    // ---- file links
    std::function<void(int left, int top, const InfoBoxTexts&)> showInfoBox;
    std::function<void(int box)> selectFromSecond;    // 0 txtShowURL, 1 txtShowCode: selection from index 1
    std::function<void(const QString&)> viewThroughPage;  // the viewer on VievPhoto.html of the address
    std::function<void(const QString&)> viewAddress;      // the viewer sent to the address itself
    // Shows frm修改描述信息 modally for cell k with the labels (its picture from imgView(k)).
    std::function<void(int k, const DescriptionParams&)> openDescriptionEditor;
    // ---- handing a picture to the writer that opened the window
    // The open micro-blog writer takes the picture of cell k's imgView(k) (of imgFileView for the
    // list tab, 15) and the address; the open blog writer inserts a picture of the address. A
    // writer that is not open takes nothing.
    std::function<void(int k, const QString& address)> handToMicroBlogWriter;
    std::function<void(const QString& address)> handToBlogWriter;
    std::function<void()> closeWindow;

    template <class F>
    void forEachRequiredHook(F&& f) const {
        f("controls", bool(controls));
        f("clearTree", bool(clearTree));
        f("addTreeNode", bool(addTreeNode));
        f("setAlbumName", bool(setAlbumName));
        f("showNetToService", bool(showNetToService));
        f("fillFileList", bool(fillFileList));
        f("showListRow", bool(showListRow));
        f("selectFirstListRow", bool(selectFirstListRow));
        f("hideInsertButtons", bool(hideInsertButtons));
        f("showHintBox", bool(showHintBox));
        f("hideHintBox", bool(hideHintBox));
        f("clearHintTick", bool(clearHintTick));
        f("setMsgSN", bool(setMsgSN));
        f("navigateAd", bool(navigateAd));
        f("setInfoBackColour", bool(setInfoBackColour));
        f("hideInfoBox", bool(hideInfoBox));
        f("clearCell", bool(clearCell));
        f("fillCell", bool(fillCell));
        f("hideCell", bool(hideCell));
        f("setPageLine", bool(setPageLine));
        f("setPagingLinks", bool(setPagingLinks));
        f("fillPageCombo", bool(fillPageCombo));
        f("scrollToTop", bool(scrollToTop));
        f("showLoadInfo", bool(showLoadInfo));
        f("loadProgress", bool(loadProgress));
        f("setGridMemo", bool(setGridMemo));
        f("setGridPicture", bool(setGridPicture));
        f("showGridButtons", bool(showGridButtons));
        f("setCellTicked", bool(setCellTicked));
        f("setSelectAll", bool(setSelectAll));
        f("removeListRow", bool(removeListRow));
        f("openReplacement", bool(openReplacement));
        f("showInfoBox", bool(showInfoBox));
        f("selectFromSecond", bool(selectFromSecond));
        f("viewThroughPage", bool(viewThroughPage));
        f("viewAddress", bool(viewAddress));
        f("openDescriptionEditor", bool(openDescriptionEditor));
        f("handToMicroBlogWriter", bool(handToMicroBlogWriter));
        f("handToBlogWriter", bool(handToBlogWriter));
        f("closeWindow", bool(closeWindow));
    }
};

class FileManagerController {
public:
    FileManagerView view;
    // Reads an album's file list into AlbumFiles; LoadAlbumFileList unless a test replaces it.
    std::function<bool(const QString&)> loadFileList;

    FileManagerController();
    // The window's controls as they stand.
    FileManagerControls controls() const { return AskRequiredHook(view.controls); }

    int FilesPerPage = 0;
    int SelectAllArmed = 0;

    void Form_Load(const QDate& today);
    void LoadAlbumTree();
    void tvwDir_NodeClick(const QString& key, const QString& text);
    // Rebuilds grdFile from AlbumFiles.
    void FillFileList();
    void tabFile_Click(int tab);

    // ---- thumbnail pages (filepages.cpp)
    // Shows the page holding grid row firstIndex: cells from the cache, the missing or stale
    // thumbnails fetched in one pass, the page line, the paging controls and the hints.
    void ShowFilePage(int firstIndex);
    void labGoTop_Click();
    void labPageUp_Click();
    void labPageDown_Click();
    void labGoEnd_Click();
    // cobPage's text: a page number from 1 whose first row stays within 32767 shows that page.
    void cmdGotoPage_Click(const QString& pageText);
    // Shows the current list row in the preview strip.
    void grdFile_Click();
    // labPS, labAllPS.
    int CurrentPage() const { return m_page; }
    int PageCountShown() const { return m_pages; }
    const PagingLinks& Links() const { return m_links; }
    // What cell k holds.
    const FileCell& Cell(int k) const;
    // The address of cell k's file, or of list row r's, as it is fetched, shown, copied and
    // inserted (HostedFileAddress); the labels and grid keep the service's own, by which the
    // service and the album's cache know the file.
    QString CellAddress(int k) const;
    QString ListAddress(int row) const;
    // The list grid as the window shows it: grid row r from 1, column c; empty outside.
    QString ListCell(int row, FileListColumn column) const;
    // Grid rows, the header included.
    int ListRows() const { return int(m_rows.size()) + 1; }

    // ---- file links and descriptions (filelinks.cpp)
    void imgView_MouseMove(int k);
    // cmdCopyURL (box 0) and cmdCopyCode (box 1) with the box's text.
    void CopyInfoText(int box, const QString& text);
    void imgURL_Click(int k);
    void imgGridURL_Click();
    void imgView_Click(int k);
    // grdFile's double click and imgFileView's click.
    void ViewListRow();
    void picEdit_Click(int k);
    // imgPutIn(k) and imgGridPutIn: the file handed to the writer that opened the window (by
    // labViewType), which then closes; a Flash file is refused and the window stays.
    void imgPutIn_Click(int k);
    void imgGridPutIn_Click();

    // ---- deletion (filedeletion.cpp)
    void cheSelect_Click(int k);
    void cheSelectAll_Click();
    void cmdDelSelectFiles_Click();

    // ---- replacing a file (singlefileupload.cpp)
    // imgRenew(k) and imgGridRenew (15): the replacement window for cell k's file or the current
    // list row's; when it replaced the file, the list grid is rebuilt from AlbumFiles.
    void ReplaceFile(int k);

    // Shows the hint of the setting unless the member turned it off.
    void ShowHint(int setting);
    void HideAllHints();
    // cmdClosOpeMsg(box) and imgCloseOpe(box).
    void CloseHintBox(int box);
    // The hint each box shows, 0 for none.
    int HintInBox(int box) const { return box >= 0 && box < 3 ? m_hintInBox[box] : 0; }

    void optYT_Click();
    void optSLT_Click();
    // tvwDir_MouseMove, txtMemo(k)_MouseMove and labCloss.
    void HideInfoBox();

    // The open album, empty before the first album click.
    const QString& OpenAlbum() const { return m_openAlbum; }
    // True for a file of the open album (by stored name) whose thumbnail could not be had while
    // the service answered that the file itself is not found: shown as missing, its address is
    // neither copied, viewed nor handed on.
    bool FileMissing(const QString& storedName) const { return m_missing.contains(storedName); }
    // Grid row r as the list shows it: a missing file's row says so in its address's place and
    // shows no size, since neither would be true any more.
    QStringList ShownListRow(int row) const;

private:
    // The number of files: the rows up to the first with an empty upload time.
    int FileCount() const;
    void FillCellFromRow(int k, int row, const QImage& picture);
    // Fetches the download list behind picLoadInfo with its bar.
    void RunDownloadPass();
    // The cached thumbnails of the file at the address dropped and fetched again where the file
    // shows (its page cell, the list tab's preview), as a page turn fetches a missing one.
    void RefetchThumbnails(const QString& address);
    void SetSelectAll(bool ticked);
    void CopyAddress(const QString& address, bool listTab);
    // k: the cell, or 15 for the list tab.
    void PutIn(const QString& address, int k);
    // What grid row r's cell or preview shows once its thumbnail was asked for: the thumbnail, or
    // when none came and the service answers that the file itself is not found, the missing
    // picture (the stale cached thumbnails dropped, never shown for the file).
    QImage PictureAfterFetch(int row, const QString& cacheFile, bool fetched);
    // Tells the member a missing file's address answers nothing; false for a file not missing.
    bool TellIfMissing(const QString& storedName) const;
    // Records what became of the file of grid row r, and shows its row again when that changed.
    void SetMissing(int row, bool missing);

    QList<QStringList> m_rows;  // grdFile's data rows, each of kFileListColumns columns
    FileCell m_cells[kCellsPerPage];
    int m_page = 0;
    int m_pages = 0;
    PagingLinks m_links;
    bool m_insertShown = true;  // imgPutIn(0) visible: a picking mode
    bool m_albumOpened = false;
    QString m_openAlbum;
    int m_hintInBox[3] = {0, 0, 0};
    QSet<QString> m_missing;  // stored names of the open album found missing
    QString m_infoFile;       // the file the information box shows
    ChangeCall m_deletion;  // looked for after a lost answer
};
