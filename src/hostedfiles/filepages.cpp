// The thumbnail pages of the file manager, their cache and downloads, the paging controls and the
// list tab's preview.
#include "hostedfiles/filemanager.h"

#include "foundation/cachefiles.h"
#include "foundation/downloads.h"
#include "foundation/htmltext.h"
#include "foundation/shareddata.h"
#include "hostedfiles/thumbnailcache.h"
#include "platform/hookcheck.h"
#include "platform/prompts.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// Download list columns this window uses besides the address (0) and the local file (1).
constexpr int kListCell = 5;
constexpr int kListRow = 6;

// The download list emptied: a header row and one empty row of seven columns.
Grid& ResetDownloadList() {
    // Resetting to two rows leaves row 1 as the one slot that callers fill directly or test at
    // column 0 to learn whether anything was queued; column 4 is read back after a pass as the "1"
    // fetched flag.
    Grid& list = frmDB::grdT[0];
    list.setRows(2);
    list.setCols(7);
    list.clear();
    return list;
}

// The largest first index the go-to command passes on (the old runtime's Integer).
constexpr int kMaxFirstIndex = 32767;

}  // namespace

// This is a ceiling of firstIndex over kCellsPerPage: with 20 cells per page, index 21 gives floor
// 1 plus 1 for the remainder, so page 2, and index 40 gives 2 with no remainder, also page 2.
// Index 0 gives page 0.
int PageOfRow(int firstIndex) {
    const int whole = int(std::floor(double(firstIndex) / kCellsPerPage));
    return firstIndex % kCellsPerPage > 0 ? whole + 1 : whole;
}

// This is also a ceiling: with 20 per page, 41 files give 2 + 1 = 3 pages, and no files give 0
// pages.
int PageCount(int files) { return files / kCellsPerPage + (files % kCellsPerPage > 0 ? 1 : 0); }

QString FileManagerController::CellAddress(int k) const {
    const FileCell& cell = Cell(k);
    return HostedFileAddress(cell.labURL, m_openAlbum, cell.labFileName);
}

QString FileManagerController::ListAddress(int row) const {
    return HostedFileAddress(ListCell(row, kFileListAddress), m_openAlbum, ListCell(row, kFileListStoredName));
}

// An out-of-range k returns one shared default FileCell instead of indexing m_cells, so callers
// such as ReplaceFile get empty fields rather than reading past the array.
const FileCell& FileManagerController::Cell(int k) const {
    static const FileCell none;
    return k >= 0 && k < kCellsPerPage ? m_cells[k] : none;
}

// List rows are 1-based here and kept 0-based in m_rows. A row outside 1..size, or a column past a
// short row's end (QList::value), gives an empty string.
QString FileManagerController::ListCell(int row, FileListColumn column) const {
    if (row < 1 || row > m_rows.size()) return QString();
    return m_rows[row - 1].value(column);
}

// Only the returned copy is altered for a missing file; m_rows keeps the real address and size, so
// RefetchThumbnails and ListAddress still see them.
QStringList FileManagerController::ShownListRow(int row) const {
    if (row < 1 || row > m_rows.size()) return {};
    QStringList cells = m_rows[row - 1];
    if (FileMissing(ListCell(row, kFileListStoredName)) && cells.size() > kFileListAddress) {
        cells[kFileListSize].clear();
        cells[kFileListAddress] = kMissingFileShown;
    }
    return cells;
}

// The missing set is touched only when the state really changes, and only then is that one row
// redrawn. Rows without a stored name are ignored.
void FileManagerController::SetMissing(int row, bool missing) {
    const QString stored = ListCell(row, kFileListStoredName);
    if (stored.isEmpty() || FileMissing(stored) == missing) return;
    if (missing) m_missing.insert(stored);
    else m_missing.remove(stored);
    CALL_REQUIRED_HOOK(view.showListRow, row, ShownListRow(row));
}

// Counts the rows that carry an upload time. If the last row has one, all rows count; otherwise
// the count is the rows before the first row without one, so with rows 1-3 filled and 4-5 blank
// the answer is 3.
int FileManagerController::FileCount() const {
    if (m_rows.isEmpty() || !m_rows.last().value(kFileListUploadTime).isEmpty()) return int(m_rows.size());
    for (int r = 1; r <= m_rows.size(); ++r)
        if (ListCell(r, kFileListUploadTime).isEmpty()) return r - 1;
    return int(m_rows.size());
}

// The cell is drawn first and then its fields are recorded with shown set. Later,
// RefetchThumbnails and ReplaceFile read these recorded fields rather than the list.
void FileManagerController::FillCellFromRow(int k, int row, const QImage& picture) {
    if (k < 0 || k >= kCellsPerPage) return;
    CALL_REQUIRED_HOOK(view.fillCell, k, ListCell(row, kFileListDescription), picture);
    m_cells[k] = FileCell{true, ListCell(row, kFileListUploadTime), ListCell(row, kFileListCellFileName),
                          ListCell(row, kFileListAddress), ListCell(row, kFileListSize)};
}

// If the view supplies no progress bar, nothing is downloaded, yet the load info is still shown
// and hidden. On a VbError the info is hidden and the error rethrown, so callers decide whether it
// is reported.
void FileManagerController::RunDownloadPass() {
    const Grid& list = frmDB::grdT[0];
    // The album folders exist since the tree was built; one made meanwhile (or a name the tree
    // could not use) gets its folder here rather than failing the pass.
    for (int r = 1; r < list.rows(); ++r) QDir().mkpath(QFileInfo(list.value(r, 1)).path());
    CALL_REQUIRED_HOOK(view.showLoadInfo, true);
    DownloadProgress* bar = AskRequiredHook(view.loadProgress);
    try {
        if (bar) {
            bar->setValue(bar->maximum() / 10);
            bar->refresh();
            DownloadGridFiles(*bar, 90);
        }
    } catch (const VbError&) {
        CALL_REQUIRED_HOOK(view.showLoadInfo, false);
        throw;
    }
    CALL_REQUIRED_HOOK(view.showLoadInfo, false);
}

void FileManagerController::ShowFilePage(int firstIndex) {
    // Each step runs on past a failure, shown with its own description until the download pass
    // has run, silently after it.
    bool passRan = false;
    const auto step = [&passRan](const std::function<void()>& work) {
        try {
            work();
        } catch (const VbError& e) {
            if (!passRan) MsgBox(e.description(), vbInformation, QStringLiteral("意外错误提示"));
        }
    };

    // Every cell is cleared and marked unshown up front, so cells past the last file of a short
    // page stay empty, and a stale cell is never taken as shown by RefetchThumbnails.
    HideAllHints();
    for (int k = 0; k < kCellsPerPage; ++k) {
        CALL_REQUIRED_HOOK(view.clearCell, k);
        m_cells[k].shown = false;
    }
    // The list is emptied so that only this page's missing thumbnails are queued for the one pass
    // below.
    Grid& list = ResetDownloadList();

    const int n = FileCount();
    // If firstIndex lies past the last file, m_page can exceed m_pages. The fill loop then finds
    // first > last and leaves every cell empty.
    m_page = PageOfRow(firstIndex);
    m_pages = PageCount(n);
    CALL_REQUIRED_HOOK(view.setPageLine, m_page, m_pages);

    // With one page or none, all links go off and hint box 2 is emptied. Otherwise all five links
    // start on, then page 1 loses page up and go-top and the last page loses page down and go-end.
    if (m_pages < 2) {
        m_links = PagingLinks{};
        CALL_REQUIRED_HOOK(view.hideHintBox, 2);
        m_hintInBox[2] = 0;
    } else {
        m_links = PagingLinks{true, true, true, true, true};
        if (m_page == 1) {
            m_links.pageUp = m_links.goTop = false;
        } else if (m_page == m_pages) {
            m_links.pageDown = m_links.goEnd = false;
        }
    }
    CALL_REQUIRED_HOOK(view.setPagingLinks, m_links);
    // Hint 15 appears only when box 2 holds nothing and a following page exists.
    if (HintInBox(2) == 0 && m_pages > 1 && m_links.pageDown) ShowHint(15);
    CALL_REQUIRED_HOOK(view.fillPageCombo, m_pages, QString::number(m_page));

    // These are the page's 1-based list rows. For page 3 with 20 per page and 45 files, first = 41
    // and last = min(45, 60) = 45.
    const int first = (m_page - 1) * kCellsPerPage + 1;
    const int last = n < first + kCellsPerPage ? n : first + kCellsPerPage - 1;
    int k = 0;
    // k advances with i, so cell k shows row first+k. qMax keeps i from 0 or below when firstIndex
    // gave page 0 or less, and the loop also stops at the first row without an upload time.
    for (int i = qMax(1, first); i <= last && !ListCell(i, kFileListUploadTime).isEmpty(); ++i, ++k) {
        step([&] {
            const QString cacheFile = PageThumbnailPath(m_openAlbum, ListCell(i, kFileListStoredName));
            const bool flash = ListCell(i, kFileListFlash) == QLatin1String("1");
            // A non-flash row whose thumbnail ThumbnailWanted still asks for is queued, not drawn.
            // Row 1 is reused while its address is empty and later entries are appended, with the
            // cell and row kept so the picture can be placed after the pass. Flash and cached rows
            // are drawn at once.
            if (!flash && ThumbnailWanted(cacheFile, ListCell(i, kFileListThumbnailBytes))) {
                if (!list.value(1, 0).isEmpty()) list.setRows(list.rows() + 1);
                const int r = list.rows() - 1;
                list.set(r, 0, PageThumbnailAddress(ListCell(i, kFileListAddress), m_openAlbum,
                                                    ListCell(i, kFileListStoredName)));
                list.set(r, 1, cacheFile);
                list.set(r, kListCell, QString::number(k));
                list.set(r, kListRow, QString::number(i));
                return;
            }
            SetMissing(i, false);
            FillCellFromRow(k, i, flash ? FlashPicture() : LoadPictureFile(cacheFile));
        });
    }

    // The pass runs once for every queued thumbnail, and then each queued cell is drawn from its
    // row's fetched flag. A failing pass is still reported, because passRan is set only after it;
    // failures while drawing afterwards pass silently.
    if (!list.value(1, 0).isEmpty()) {
        step([&] { RunDownloadPass(); });
        passRan = true;
        for (int r = 1; r < list.rows(); ++r) {
            step([&] {
                const int row = list.value(r, kListRow).toInt();
                const QImage picture = PictureAfterFetch(row, list.value(r, 1), list.value(r, 4) == QLatin1String("1"));
                FillCellFromRow(list.value(r, kListCell).toInt(), row, picture);
            });
        }
    }

    // Scrolling to the top happens only while the thumbnail pages, not the list tab, are in view.
    if (!controls().listTabShown) CALL_REQUIRED_HOOK(view.scrollToTop);
    ShowHint(14);
    if (m_insertShown) ShowHint(16);
}

// Finds the first list row holding this address and deletes both of its cached thumbnails so they
// are fetched again. The cell is redrawn at once only if that row is shown on the current page,
// and the list preview only if that row is selected. An unknown address does nothing.
void FileManagerController::RefetchThumbnails(const QString& address) {
    int row = 0;
    for (int r = 1; r <= m_rows.size() && row == 0; ++r)
        if (ListCell(r, kFileListAddress) == address) row = r;
    if (row == 0) return;
    const QString stored = ListCell(row, kFileListStoredName);
    const QString cacheFile = PageThumbnailPath(m_openAlbum, stored);
    RemoveCacheFile(cacheFile);
    RemoveCacheFile(PreviewThumbnailPath(m_openAlbum, stored));

    // k is the row's offset from the current page's first row: row 45 on page 3 with 20 per page
    // gives 45 - 41 = 4.
    const int k = row - ((m_page - 1) * kCellsPerPage + 1);
    if (k >= 0 && k < kCellsPerPage && m_cells[k].shown) {
        if (ListCell(row, kFileListFlash) == QLatin1String("1")) {
            FillCellFromRow(k, row, FlashPicture());
        } else {
            Grid& list = ResetDownloadList();
            list.set(1, 0, PageThumbnailAddress(address, m_openAlbum, stored));
            list.set(1, 1, cacheFile);
            // A thumbnail that cannot be had leaves the cell empty, as a page turn after its pass.
            try {
                RunDownloadPass();
            } catch (const VbError&) {
            }
            // Column 4 of row 1 holds the pass's fetched flag for the single queued thumbnail; if
            // the pass threw, it tells PictureAfterFetch that nothing arrived.
            FillCellFromRow(k, row, PictureAfterFetch(row, cacheFile, list.value(1, 4) == QLatin1String("1")));
        }
    }
    if (const FileManagerControls c = controls(); c.listTabShown && c.currentListRow == row) grdFile_Click();
}

// A row is marked missing, and both caches are dropped, only when the fetch failed and the file's
// own address is also not found. Any other case unmarks the row and loads the cache file if it
// exists; a null image leaves the cell or preview empty.
QImage FileManagerController::PictureAfterFetch(int row, const QString& cacheFile, bool fetched) {
    const QString stored = ListCell(row, kFileListStoredName);
    // A thumbnail refused while the file itself answers is no news of the file (a Flash movie, no
    // picture, a service out of reach): the cell stays as it was.
    if (!fetched && AddressNotFound(ListAddress(row))) {
        RemoveCacheFile(PageThumbnailPath(m_openAlbum, stored));
        RemoveCacheFile(PreviewThumbnailPath(m_openAlbum, stored));
        SetMissing(row, true);
        return MissingFilePicture();
    }
    SetMissing(row, false);
    return CacheFileExists(cacheFile) ? LoadPictureFile(cacheFile) : QImage();
}

void FileManagerController::labGoTop_Click() { ShowFilePage(1); }

// (m_page - 2) * kCellsPerPage + 1 is the previous page's first row: from page 3 with 20 per page
// it is 21.
void FileManagerController::labPageUp_Click() { ShowFilePage((m_page - 2) * kCellsPerPage + 1); }

// m_page * kCellsPerPage + 1 is the next page's first row: from page 2 with 20 per page it is 41.
void FileManagerController::labPageDown_Click() { ShowFilePage(m_page * kCellsPerPage + 1); }

// m, taken from ListRows() - 1, is the last row index; the last page starts just after the highest
// full multiple. With 20 per page, m = 45 gives 45 - 5 + 1 = 41, and m = 40 gives 40 - 19 = 21.
void FileManagerController::labGoEnd_Click() {
    const int m = ListRows() - 1;
    ShowFilePage(m % kCellsPerPage != 0 ? m - m % kCellsPerPage + 1 : m - (kCellsPerPage - 1));
}

// The page number is rounded half to even after 1 is taken off, so typing 2.5 gives round(1.5) = 2
// and the first row of page 3. Text that is not numeric, and NaN, which fails number >= 1, go
// nowhere.
void FileManagerController::cmdGotoPage_Click(const QString& pageText) {
    const QString text = vb::Trim(pageText);
    if (!vb::IsNumeric(text)) return;
    const double number = vb::Val(text);
    // Pages below 1, and numbers whose first row the old Integer could not hold, go nowhere.
    if (!(number >= 1) || number > kMaxFirstIndex) return;
    const qint64 firstIndex = vb::RoundHalfEven(number - 1) * kCellsPerPage + 1;
    if (firstIndex > kMaxFirstIndex) return;
    ShowFilePage(int(firstIndex));
}

// A selected row without an upload time clears the memo, the picture and the buttons. Otherwise
// the memo shows and the picture is blanked before any fetch. fetched stays true when no fetch is
// wanted, so a cached preview can never mark the row missing.
void FileManagerController::grdFile_Click() {
    const int row = controls().currentListRow;
    if (ListCell(row, kFileListUploadTime).isEmpty()) {
        CALL_REQUIRED_HOOK(view.setGridMemo, QString());
        CALL_REQUIRED_HOOK(view.setGridPicture, QImage());
        CALL_REQUIRED_HOOK(view.showGridButtons, false, false);
        return;
    }
    CALL_REQUIRED_HOOK(view.setGridMemo, ListCell(row, kFileListDescription));
    CALL_REQUIRED_HOOK(view.setGridPicture, QImage());
    const QString preview = PreviewThumbnailPath(m_openAlbum, ListCell(row, kFileListStoredName));
    bool fetched = true;
    if (ThumbnailWanted(preview, ListCell(row, kFileListThumbnailBytes))) {
        Grid& list = ResetDownloadList();
        list.set(1, 0, PreviewThumbnailAddress(ListCell(row, kFileListAddress), m_openAlbum, ListCell(row, kFileListStoredName)));
        list.set(1, 1, preview);
        // A preview that cannot be had leaves the picture empty, without a message.
        try {
            RunDownloadPass();
        } catch (const VbError&) {
        }
        fetched = list.value(1, 4) == QLatin1String("1");
    }
    if (const QImage picture = PictureAfterFetch(row, preview, fetched); !picture.isNull())
        CALL_REQUIRED_HOOK(view.setGridPicture, picture);
    CALL_REQUIRED_HOOK(view.showGridButtons, true, m_insertShown);
}
