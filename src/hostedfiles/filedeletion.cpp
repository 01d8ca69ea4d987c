// Ticking thumbnail cells and deleting the ticked files from the open album.
#include "hostedfiles/filemanager.h"

#include "albums/albumcache.h"
#include "albums/loadalbumlist.h"
#include "foundation/cachefiles.h"
#include "foundation/changecall.h"
#include "foundation/servicecall.h"
#include "foundation/tabletext.h"
#include "platform/hookcheck.h"
#include "platform/prompts.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"


#include <algorithm>

namespace {

// The album's files without those at the addresses; the "null" table when none is left.
Table WithoutFiles(const Table& files, const QStringList& addresses) {
    if (files.isNull()) return files;
    QList<int> kept;
    for (int r = 0; r < files.rows(); ++r)
        if (!addresses.contains(files.value(r, 0))) kept << r;
    if (kept.isEmpty()) return Table::null();
    Table out(int(kept.size()), files.cols());
    for (int i = 0; i < kept.size(); ++i)
        for (int c = 0; c < files.cols(); ++c) out.set(i, c, files.value(kept[i], c));
    return out;
}

// After a lost answer: the deletion is done when the album is listed and none of the addresses is
// in its file list any more; stamp receives the album's stamp, as the answer would have given it.
ChangeSeen FilesGone(const QString& album, const QStringList& addresses, QString* stamp) {
    const std::optional<Table> albums = ServiceAlbumList();
    if (!albums) return ChangeSeen::Unknown;
    // An album gone as well cannot tell: the deletion is sent again, and refused as it would be.
    if (SeenInList(albums, ChangeLeaves::Row, [&](const Table& list, int r) {
            if (list.value(r, AlbumListField::Name) != album) return false;
            *stamp = list.value(r, AlbumListField::Stamp);
            return true;
        }) != ChangeSeen::Found)
        return ChangeSeen::Absent;
    return SeenInList(ServiceAlbumFiles(album), ChangeLeaves::NoRow,
                      [&](const Table& files, int r) { return addresses.contains(files.value(r, 0)); });
}

}  // namespace

void FileManagerController::SetSelectAll(bool ticked) {
    if (controls().selectAllTicked == ticked) return;
    CALL_REQUIRED_HOOK(view.setSelectAll, ticked);
    // Setting a box in code ran its click handler in the old runtime; Qt's clicked does not fire.
    cheSelectAll_Click();
}

void FileManagerController::cheSelect_Click(int k) {
    const FileManagerControls c = controls();
    if (k < 0 || k >= kCellsPerPage) return;
    if (!c.cellTicked[size_t(k)]) {
        SelectAllArmed = 0;
        SetSelectAll(false);
        SelectAllArmed = -1;
    }
    const std::array<bool, kCellsPerPage> ticked = controls().cellTicked;
    if (std::all_of(ticked.begin(), ticked.end(), [](bool on) { return on; })) {
        SelectAllArmed = 0;
        SetSelectAll(true);
        SelectAllArmed = -1;
    }
}

void FileManagerController::cheSelectAll_Click() {
    if (SelectAllArmed != -1) return;
    const bool ticked = controls().selectAllTicked;
    for (int k = 0; k < kCellsPerPage; ++k) {
        if (!m_cells[k].shown || controls().cellTicked[size_t(k)] == ticked) continue;
        CALL_REQUIRED_HOOK(view.setCellTicked, k, ticked);
        // As above: the cell's own handler ran when its box was set.
        cheSelect_Click(k);
    }
}

void FileManagerController::cmdDelSelectFiles_Click() {
    const FileManagerControls c = controls();
    QList<int> chosen;
    QString names;
    for (int k = 0; k < kCellsPerPage; ++k) {
        if (!c.cellTicked[size_t(k)] || !m_cells[k].shown) continue;
        chosen << k;
        names += m_cells[k].labFileName + QLatin1Char(':');
    }
    if (chosen.isEmpty()) {
        MsgBox(QStringLiteral("请先择要删除的文件。"), vbInformation, QStringLiteral("提示"));
        return;
    }
    const QString question = QStringLiteral("您真的确定要删除选定的这") + QString::number(chosen.size()) +
                             QStringLiteral("个文件吗？\r\r注意：一旦删除将是无法恢复的哦！");
    if (MsgBox(question, vbOKCancel | vbQuestion, QStringLiteral("提示")) != vbOK) return;

    const QString album = m_openAlbum;
    QStringList addresses;
    for (int k : chosen) addresses << m_cells[k].labURL;
    QString stampFound;
    const std::optional<QString> answer = SendChange(
        m_deletion, QStringLiteral("DelFile"),
        [&](const ChangeSend& change) {
            return ServiceCall(QStringLiteral("imgser001"), change,
                               {CurrentUserName, LoginField(5), LoginField(6), album, names});
        },
        [&](const QDateTime&) { return FilesGone(album, addresses, &stampFound); },
        [&] { return kOK_0001Stamp + stampFound; }, [this] { CALL_REQUIRED_HOOK(view.showNetToService, true); },
        [this] { CALL_REQUIRED_HOOK(view.showNetToService, false); });
    if (!answer) {
        if (m_deletion.unconfirmed()) MarkAlbumFilesUnconfirmed(album);
        return;
    }
    const QString reply = *answer;
    if (!ReplyStartsWith(reply, kOK_0001Stamp)) {
        MsgBox(QStringLiteral("遇到错误：无法返回服务器的操作结果，请您稍后再试。"), vbInformation, QStringLiteral("提示"));
        return;
    }
    const QString stamp = QString(reply).remove(kOK_0001Stamp);
    NoteAlbumFilesChanged(album);

    // Only the cells that took part: a deleted cell stays ticked but hidden, with its labels
    // emptied, and must not match the empty address of a cleared grid at the next deletion.
    for (int k : chosen) {
        const QString address = m_cells[k].labURL;
        for (int r = int(m_rows.size()); r >= 1; --r) {
            if (ListCell(r, kFileListAddress) != address) continue;
            if (ListRows() < 3) {
                m_rows = FileListRows(Table::null());
                CALL_REQUIRED_HOOK(view.fillFileList, m_rows);
            } else {
                m_rows.removeAt(r - 1);
                CALL_REQUIRED_HOOK(view.removeListRow, r);
            }
        }
        CALL_REQUIRED_HOOK(view.hideCell, k);
        m_cells[k] = FileCell{};
    }

    // The album's list in memory and its cache lose the deleted files, so that a later rebuild of
    // the grid from them (a description edit, a replacement) does not bring them back. The cache
    // keeps its old stamp, so the next opening still reads the service; a cache that cannot be
    // rewritten is read again then anyway.
    AlbumFiles = WithoutFiles(AlbumFiles, addresses);
    const QString listFile = AlbumFileListPath(album);
    if (!listFile.isEmpty() && CacheFileExists(listFile)) WriteCacheTable(AlbumFiles, listFile, QStringLiteral("FileInfo"));
    try {
        RecordAlbumStamp(album, stamp);
    } catch (const VbError& e) {
        ReportServiceError(e);
        return;
    }

    SetSelectAll(false);
    // The page is drawn again from the shortened list, so the remaining files close up (and the
    // next page's first ones move in) instead of leaving holes; a last page emptied shows the one
    // before it.
    const int page = qBound(1, m_page, qMax(1, PageCount(FileCount())));
    ShowFilePage((page - 1) * kCellsPerPage + 1);
    MsgBox(QStringLiteral("删除成功！"), vbInformation, QStringLiteral("提示"));
}
