/*
 * Stands in for the file manager's window. FakeFileManager keeps plain fields that each
 * FileManagerView hook sets, so tests can check what the controller asked the window to show.
 * wire() installs every hook, and the controller reads the window's state back through controls().
 * FakeManagerTest logs in, wires the fake into a FileManagerController and loads the form.
 * openAlbum then clicks a new node whose files come from the test's table. Hooks that open a
 * window run a callback the test can set, so a test can act while that window is open.
 */
#pragma once
// The file manager's window as plain state: what the logic's hooks would show, for tests that run
// the logic without widgets.
#include "foundation/downloads.h"
#include "hostedfiles/filemanager.h"
#include "state/albumsstate.h"
#include "state/sitewindowlabels.h"
#include "support/fixtures.h"

#include <QImage>

#include <functional>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Records the value and visibility the download code sets. refresh does nothing, and the maximum
// stays 100 unless a test changes it.
struct FakeProgress : DownloadProgress {
    double v = 0, max = 100;
    bool visible = false;
    double value() const override { return v; }
    double maximum() const override { return max; }
    void setValue(double x) override { v = x; }
    void setVisible(bool on) override { visible = on; }
    void refresh() override {}
};

// One thumbnail cell of a page, as the cell hooks leave it.
struct FakeCell {
    bool shown = false;
    bool ticked = false;
    QString memo;
    QImage picture;
};

// Fields left at -1 have not yet been set by the logic.
struct FakeFileManager {
    FakeCell cells[kCellsPerPage];
    bool selectAll = false;
    int page = -1, pages = -1;
    PagingLinks links;
    int comboEntries = -1;
    QString comboText;
    int scrolledToTop = 0;
    int loadInfoShown = 0;  // times picLoadInfo was shown
    FakeProgress progress;
    QString gridMemo;
    QImage gridPicture;
    bool gridUrl = false, gridPutIn = false;
    // Starts at 1, the row selectFirstListRow also picks.
    int listRow = 1;
    // The replacement windows opened, by cell (15 the list tab), and what each does while open.
    QList<int> replacements;
    // Runs inside openReplacement after the cell is recorded, while the window counts as open.
    std::function<void()> replacementDoes;
    bool listTab = false;
    QList<QStringList> grid;  // data rows
    // Indexed by box number: showHintBox sets an entry to 1 and hideHintBox sets it to 0.
    int hintShown[3] = {0, 0, 0};
    // Counts only the calls that show the wait, since the hook adds the bool.
    int waits = 0;
    bool thumbnail = false;             // optSLT
    int infoLeft = -1, infoTop = -1;
    InfoBoxTexts info;
    int selectedBox = -1;
    QStringList viewed;                 // "page <address>" or "address <address>"
    DescriptionParams editorParams;
    int editorCell = -1;
    std::function<void()> editorAction;  // what the editor does while open
    QStringList handedOver;              // "micro <cell> <address>" or "blog <address>"
    int closed = 0;                      // times the window closed

    int shownCells() const {
        int n = 0;
        for (const FakeCell& c : cells) n += c.shown;
        return n;
    }
    // The shown check is needed because hideCell keeps a cell's picture, so a hidden cell can
    // still hold one.
    int cellsWithPictures() const {
        int n = 0;
        for (const FakeCell& c : cells) n += c.shown && !c.picture.isNull();
        return n;
    }

    // What the window's controls hold.
    FileManagerControls controls() const {
        // Built afresh on each call, so the controller always sees the current ticks, memos and
        // list row.
        FileManagerControls c;
        c.listTabShown = listTab;
        c.currentListRow = listRow;
        c.pageDownVisible = links.pageDown;
        c.thumbnailChosen = thumbnail;
        c.selectAllTicked = selectAll;
        // The loop runs to the size of cellTicked, so that array must not be longer than
        // kCellsPerPage.
        for (size_t k = 0; k < c.cellTicked.size(); ++k) {
            c.cellTicked[k] = cells[k].ticked;
            c.cellMemo[k] = cells[k].memo;
        }
        return c;
    }

    // Every hook of the view.
    void wire(FileManagerView& v) {
        // Every hook captures `this`, so the fake must outlive any use of the view it wired.
        v.controls = [this] { return controls(); };
        v.clearTree = [] {};
        v.addTreeNode = [](const AlbumTreeNode&) {};
        v.setAlbumName = [](const QString&) {};
        v.showNetToService = [this](bool on) { waits += on; };
        v.fillFileList = [this](const QList<QStringList>& rows) { grid = rows; };
        // Rows are 1-based like the grid shown to the member. A row outside 1..grid.size() is
        // ignored.
        v.showListRow = [this](int row, const QStringList& cells) {
            if (row >= 1 && row <= grid.size()) grid[row - 1] = cells;
        };
        v.selectFirstListRow = [this] { listRow = 1; };
        v.hideInsertButtons = [] {};
        v.showHintBox = [this](int box, int, const QString&, int, int) { hintShown[box] = 1; };
        v.hideHintBox = [this](int box) { hintShown[box] = 0; };
        v.clearHintTick = [](int) {};
        v.setMsgSN = [](const QString&) {};
        v.navigateAd = [](const QString&) {};
        v.setInfoBackColour = [](unsigned) {};
        v.hideInfoBox = [] {};
        // The remaining hooks are installed here, so a single wire() call covers them all.
        wirePages(v);
    }

    // The hooks of the pages, the list preview and the deletion.
    void wirePages(FileManagerView& v) {
        // Clearing resets shown, ticked and the picture but keeps the memo. Hiding does the
        // opposite for the memo and keeps the tick and picture.
        v.clearCell = [this](int k) {
            cells[k].shown = cells[k].ticked = false;
            cells[k].picture = QImage();
        };
        v.fillCell = [this](int k, const QString& memo, const QImage& picture) {
            cells[k].shown = true;
            cells[k].memo = memo;
            cells[k].picture = picture;
        };
        v.hideCell = [this](int k) {
            cells[k].shown = false;
            cells[k].memo.clear();
        };
        v.setPageLine = [this](int p, int n) {
            page = p;
            pages = n;
        };
        v.setPagingLinks = [this](const PagingLinks& l) { links = l; };
        v.fillPageCombo = [this](int n, const QString& text) {
            comboEntries = n;
            comboText = text;
        };
        v.scrollToTop = [this] { ++scrolledToTop; };
        v.showLoadInfo = [this](bool on) { loadInfoShown += on; };
        // Hands out the member's address, which stays valid while the fake lives.
        v.loadProgress = [this]() -> DownloadProgress* { return &progress; };
        v.setGridMemo = [this](const QString& s) { gridMemo = s; };
        v.setGridPicture = [this](const QImage& p) { gridPicture = p; };
        v.showGridButtons = [this](bool url, bool putIn) {
            gridUrl = url;
            gridPutIn = putIn;
        };
        v.setCellTicked = [this](int k, bool on) { cells[k].ticked = on; };
        v.setSelectAll = [this](bool on) { selectAll = on; };
        // 1-based like showListRow: removing row 1 drops grid[0].
        v.removeListRow = [this](int r) { grid.removeAt(r - 1); };
        v.openReplacement = [this](int k) {
            replacements << k;
            if (replacementDoes) replacementDoes();
        };
        v.showInfoBox = [this](int left, int top, const InfoBoxTexts& t) {
            infoLeft = left;
            infoTop = top;
            info = t;
        };
        v.selectFromSecond = [this](int box) { selectedBox = box; };
        v.viewThroughPage = [this](const QString& a) { viewed << QStringLiteral("page ") + a; };
        v.viewAddress = [this](const QString& a) { viewed << QStringLiteral("address ") + a; };
        // The parameters are stored before editorAction runs, so the action can inspect what the
        // editor was opened with.
        v.openDescriptionEditor = [this](int k, const DescriptionParams& p) {
            editorCell = k;
            editorParams = p;
            if (editorAction) editorAction();
        };
        v.handToMicroBlogWriter = [this](int k, const QString& a) {
            handedOver << QStringLiteral("micro %1 ").arg(k) + a;
        };
        v.handToBlogWriter = [this](const QString& a) { handedOver << QStringLiteral("blog ") + a; };
        v.closeWindow = [this] { ++closed; };
    }
};

// A member logged in, the file manager loaded in manage mode against the fake window; open()
// opens a new album holding `files`.
class FakeManagerTest : public testsupport::DataRootTest {
protected:
    // The fake is wired before Form_Load so that every call the load makes reaches it.
    // loadFileList is replaced so that a node click copies the test's `files` into AlbumFiles and
    // reports success.
    void SetUp() override {
        DataRootTest::SetUp();
        loginAs(QStringLiteral("demo"));
        frm个人网站Labels::labViewType = QStringLiteral("0");
        fake.wire(logic.view);
        logic.loadFileList = [this](const QString&) {
            AlbumFiles = files;
            return true;
        };
        logic.Form_Load(QDate(2026, 12, 10));
    }
    // `files` must be set before the click because loadFileList reads it during the click.
    // Counting `opened` gives each album a new key, e.g. "ML1" and then "ML2".
    void openAlbum(const Table& albumFiles) {
        files = albumFiles;
        ++opened;
        logic.tvwDir_NodeClick(QStringLiteral("ML%1").arg(opened), QStringLiteral("相册%1").arg(opened));
    }
    FileManagerController logic;
    FakeFileManager fake;
    Table files;
    int opened = 0;
};
