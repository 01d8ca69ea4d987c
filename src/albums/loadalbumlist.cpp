/*
 * Fills AlbumList, HomeAlbums and AlbumFiles either from imgser001 or from the cache files in the
 * data folder. LoadAlbumList trusts F01.dat only while labDownDirFlag is not "0" and F02.dat's
 * stamp equals login field 7. LoadAlbumFileList trusts an album's cached list only while F03.dat
 * records that album's current stamp from AlbumList, so it needs LoadAlbumList to have run first.
 * The Service* readers call the service through QuietServiceCall and touch neither the cache nor
 * the shared tables; they serve as look-ups after a lost answer. MarkAlbumFilesUnconfirmed clears
 * labDownDirFlag and adds to AlbumsUnconfirmed, which forces both kinds of read to go to the
 * service.
 */
#include "albums/loadalbumlist.h"

#include "albums/albumcache.h"
#include "foundation/cachefiles.h"
#include "foundation/servicecall.h"
#include "foundation/tabletext.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/vberror.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"


namespace {

const QString kDirInfoTable = QStringLiteral("DirInfo");
const QString kHomeAlbumTable = QStringLiteral("HomeAlbum");
const QString kDirTime = QStringLiteral("DirTime");
const QString kFileInfo = QStringLiteral("FileInfo");
constexpr int kHomeAlbumSlots = 15;

// An empty path, which AlbumFileListPath gives for a refused album name, counts as a missing file,
// so such an album is never read from the cache.
bool Exists(const QString& path) { return !path.isEmpty() && CacheFileExists(path); }

// The home-page frame of a list text; a text without one gives 15 empty slots, so the frame reads
// the same whether it came from the service or from the cache.
Table HomeAlbumsOf(const QString& text) {
    const Table t = ExtractTable(text, kHomeAlbumTable);
    return t.isNull() ? Table(1, kHomeAlbumSlots) : t;
}

Table HomeAlbumsOfFile(const QString& path) {
    const Table t = ReadTableFile(path, kHomeAlbumTable);
    return t.isNull() ? Table(1, kHomeAlbumSlots) : t;
}

// Removes the OK stamp prefix and restores the separators, so the text has the same form as the
// cache files; this exact text is what gets written to them.
QString ReplyTableText(const QString& reply) {
    return UnescapeTableSeparators(ReplyPayload(reply, kOK_0001Stamp));
}

// The table of a list read quietly: the "null" table for the reply gone (an empty list), nothing when
// the call failed or was refused.
std::optional<Table> QuietList(const QString& method, const QList<SoapArgument>& args, const QString& table,
                               const QString& gone = QString()) {
    const std::optional<QString> reply = QuietServiceCall(QStringLiteral("imgser001"), method, args, QString());
    if (!reply) return std::nullopt;
    // The whole reply is compared. ServiceAlbumFiles passes kError_0002, so that exact reply gives
    // Table::null(), while any other reply that does not start with the OK stamp gives nothing.
    if (!gone.isEmpty() && *reply == gone) return Table::null();
    if (!ReplyStartsWith(*reply, kOK_0001Stamp)) return std::nullopt;
    return ExtractTable(ReplyTableText(*reply), table);
}

}  // namespace

std::optional<Table> ServiceAlbumList() {
    return QuietList(QStringLiteral("GetDirInfo"), {CurrentUserName, LoginField(5), LoginField(6)}, kDirInfoTable);
}

std::optional<Table> ServiceHomeAlbums() {
    // This does not use QuietList, so that a reply with no HomeAlbum table still yields 15 empty
    // slots rather than a null table.
    const std::optional<QString> reply = QuietServiceCall(QStringLiteral("imgser001"), QStringLiteral("GetDirInfo"),
                                                          {CurrentUserName, LoginField(5), LoginField(6)}, QString());
    if (!reply || !ReplyStartsWith(*reply, kOK_0001Stamp)) return std::nullopt;
    return HomeAlbumsOf(ReplyTableText(*reply));
}

std::optional<Table> ServiceAlbumFiles(const QString& album) {
    return QuietList(QStringLiteral("GetDirFileInfo"), {CurrentUserName, LoginField(5), LoginField(6), album}, kFileInfo,
                     kError_0002);
}

bool LoadAlbumList() {
    try {
        const QString listFile = AlbumCachePath(AlbumListFileName);
        const QString stampFile = AlbumCachePath(AlbumListStampFileName);
        // Each condition that makes the cache stale is left unchanged by a refused read below, so
        // the next load tries the service again.
        bool fresh = frm个人网站Labels::labDownDirFlag != QLatin1String("0") && Exists(listFile) && Exists(stampFile);
        if (fresh) {
            const Table stamp = ReadTableFile(stampFile, kDirTime);
            // An unreadable stamp file gives a null table, which counts as stale.
            fresh = !stamp.isNull() && stamp.value(0, 0) == LoginField(7);
        }
        if (fresh) {
            AlbumList = ReadTableFile(listFile, kDirInfoTable);
            HomeAlbums = HomeAlbumsOfFile(listFile);
            // Returns false even though the tables were loaded, because true means a service read.
            return false;
        }

        const QString reply = ServiceCall(QStringLiteral("imgser001"), QStringLiteral("GetDirInfo"),
                                          {CurrentUserName, LoginField(5), LoginField(6)});
        // Neither HomeAlbums nor the cache files change. AlbumList is re-read from F01.dat when it
        // exists and otherwise keeps its earlier value.
        if (!ReplyStartsWith(reply, kOK_0001Stamp)) {
            AlbumListHeld = ToldReadHeld(reply, QStringLiteral("相册列表"));
            if (!AlbumListHeld)
                MsgBox(QStringLiteral("读取相册信息失败！无法获得最新的相册信息，请您稍后再试。"), vbInformation,
                       QStringLiteral("提示"));
            if (Exists(listFile)) AlbumList = ReadTableFile(listFile, kDirInfoTable);
            return false;
        }
        const QString text = ReplyTableText(reply);
        AlbumList = ExtractTable(text, kDirInfoTable);
        HomeAlbums = HomeAlbumsOf(text);
        // A successful read clears any earlier held state.
        AlbumListHeld = false;
        // The stamp file says which list the list file holds: it is written only once the list
        // file holds this list, so a failed write never leaves an old list marked as current.
        if (WriteCacheText(text, listFile))
            WriteCacheText(LoginField(7) + QLatin1String(kFieldSep) + QLatin1String(kRowSep) + kDirTime +
                                   QLatin1String(kTableSep),
                               stampFile);
        // The flag is set after every successful read, whether or not the cache writes succeeded.
        frm个人网站Labels::labDownDirFlag = QStringLiteral("1");
        return true;
    } catch (const VbError& e) {
        ReportServiceError(e);
        return false;
    }
}

void MarkAlbumFilesUnconfirmed(const QString& album) {
    frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
    if (!AlbumsUnconfirmed.contains(album)) AlbumsUnconfirmed << album;
    NoteAlbumFilesChanged(album);
}

QString AlbumFileListPath(const QString& album) {
    static const QStringList own{QStringLiteral("F01"), QStringLiteral("F02"), QStringLiteral("F03")};
    // The names of the three cache files are refused in any case, so for example an album called
    // "f02" cannot overwrite F02.dat; "Trip" gives data/Trip.dat.
    if (!paths::IsSafeComponent(album) || own.contains(album, Qt::CaseInsensitive)) return QString();
    return AlbumCachePath(album + QStringLiteral(".dat"));
}

bool LoadAlbumFileList(const QString& album) {
    // A read that fails once the album is known leaves its cached list or none: never the list of
    // the album looked at before.
    bool listStillOld = false;
    try {
        // Without a list no album is known, and AlbumFiles is left untouched.
        if (AlbumList.isNull()) return false;
        int listed = -1;
        // The first row with the exact name is used.
        for (int r = 0; r < AlbumList.rows() && listed < 0; ++r)
            if (AlbumList.value(r, AlbumListField::Name) == album) listed = r;
        if (listed < 0) return false;
        const QString albumStamp = AlbumList.value(listed, AlbumListField::Stamp);
        listStillOld = true;

        const QString stampsFile = AlbumCachePath(FileListStampsFileName);
        const QString listFile = AlbumFileListPath(album);
        // Each row of F03.dat holds the album name in field 0 and its stamp in field 1.
        const Table stamps = ReadTableFile(stampsFile, kDirTime);
        int recordedRow = -1;
        if (!stamps.isNull())
            for (int r = 0; r < stamps.rows() && recordedRow < 0; ++r)
                if (stamps.value(r, 0) == album) recordedRow = r;
        const QString recorded = recordedRow >= 0 ? stamps.value(recordedRow, 1) : QString();
        // The cache is used only when all four conditions hold; like the album list, this path
        // returns false.
        if (Exists(listFile) && Exists(stampsFile) && recorded == albumStamp && !AlbumsUnconfirmed.contains(album)) {
            AlbumFiles = ReadTableFile(listFile, kFileInfo);
            return false;
        }

        const QString reply = ServiceCall(QStringLiteral("imgser001"), QStringLiteral("GetDirFileInfo"),
                                          {CurrentUserName, LoginField(5), LoginField(6), album});
        if (!ReplyStartsWith(reply, kOK_0001Stamp)) {
            if (!ToldReadHeld(reply, QStringLiteral("相册“") + album + QStringLiteral("”的文件列表")))
                MsgBox(QStringLiteral("读取文件信息失败！无法获得最新的文件信息，请您稍后再试。"), vbInformation,
                       QStringLiteral("提示"));
            // A list that an unknown change may have made old is not shown as the service's.
            AlbumFiles = Exists(listFile) && !AlbumsUnconfirmed.contains(album) ? ReadTableFile(listFile, kFileInfo)
                                                                                 : Table::null();
            return false;
        }
        const QString text = ReplyTableText(reply);
        AlbumFiles = ExtractTable(text, kFileInfo);
        // A successful read clears the album's unconfirmed mark.
        AlbumsUnconfirmed.removeAll(album);
        listStillOld = false;
        // An album whose name cannot be a file name is not cached, so its stamp is not recorded.
        if (listFile.isEmpty() || !WriteCacheText(text, listFile)) return true;

        // A new F03.dat gets one row: the album, then its stamp, each followed by a field
        // separator.
        if (!Exists(stampsFile)) {
            WriteCacheText(album + QLatin1String(kFieldSep) + albumStamp + QLatin1String(kFieldSep) +
                                   QLatin1String(kRowSep) + kDirTime + QLatin1String(kTableSep),
                               stampsFile);
        } else if (!stamps.isNull()) {
            Table updated = stamps;
            if (recordedRow >= 0) {
                updated.set(recordedRow, 1, albumStamp);
            } else {
                // The appended row has three columns, the same width as the rows written above.
                updated.resize(stamps.rows() + 1, 3);
                updated.set(stamps.rows(), 0, album);
                updated.set(stamps.rows(), 1, albumStamp);
            }
            WriteCacheTable(updated, stampsFile, kDirTime);
        }
        return true;
    } catch (const VbError& e) {
        // This runs only once the album was found in AlbumList, so a failed read clears AlbumFiles
        // instead of leaving the list of the album looked at before.
        if (listStillOld) AlbumFiles = Table::null();
        ReportServiceError(e);
        return false;
    }
}
