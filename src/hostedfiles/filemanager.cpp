/*
 * Builds the album tree, opens a clicked album into the list grid and its first thumbnail page,
 * and manages the hint boxes, the copy-target colour and the advertisement address. Form_Load arms
 * select-all and draws the tree. A node click loads AlbumFiles through loadFileList, after which
 * FillFileList turns the files into m_rows and ShowFilePage draws the cells. m_hintInBox records
 * which setting each of the three hint boxes holds, so closing a box turns off that box's own
 * hint.
 */
#include "hostedfiles/filemanager.h"

#include "albums/loadalbumlist.h"
#include "foundation/folders.h"
#include "foundation/htmltext.h"
#include "foundation/settings.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/serviceconfig.h"
#include "site/pagegenerators.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"

#include <QDir>

// The roots always come first. Album keys use the row index, so albums "wwwA" and "mine" give ML0
// under SysBoot and ML1 under MyBoot, with no placeholder nodes. A null table gives both
// placeholders.
std::vector<AlbumTreeNode> AlbumTreeNodes(const Table& albums, bool held) {
    std::vector<AlbumTreeNode> nodes{{QString(), kSysBootKey, QStringLiteral("系统相册")},
                                     {QString(), kMyBootKey, QStringLiteral("我创建的相册")}};
    bool anySystem = false, anyOwn = false;
    if (!albums.isNull()) {
        for (int k = 0; k < albums.rows(); ++k) {
            const QString name = albums.value(k, 0);
            // Only the first three characters are compared, case-insensitively, so "WWWx" counts
            // as a system album. A name shorter than three characters is always the member's own.
            const bool system = name.left(3).toLower() == QLatin1String("www");
            (system ? anySystem : anyOwn) = true;
            nodes.push_back({system ? kSysBootKey : kMyBootKey, QStringLiteral("ML") + QString::number(k), name});
        }
    }
    const QString none = held && albums.isNull() ? QStringLiteral("(暂时无法读取)") : QStringLiteral("(无)");
    if (!anyOwn) nodes.push_back({kMyBootKey, kNoMyAlbumKey, none});
    if (!anySystem) nodes.push_back({kSysBootKey, kNoSysAlbumKey, none});
    return nodes;
}

QString AlbumThumbnailFolder(const QString& album) {
    return MemberPath({QStringLiteral("UpLoadPicture"), album});
}

// Counts every column up to the last one with a header, blank ones included. The last headed
// column is the address (4), so five headers are joined; the lead column is empty, so the string
// starts with "|".
QString FileListFormat() {
    int shown = 0;
    for (const FileListColumnInfo& info : kFileListColumnTable)
        if (!info.header.isEmpty()) shown = info.column + 1;
    QStringList headers;
    for (int c = 0; c < shown; ++c) headers << kFileListColumnTable[size_t(c)].header.toString();
    return headers.join(QLatin1Char('|'));
}

QList<QStringList> FileListRows(const Table& files) {
    // A null or empty table still yields one row, of kFileListColumns empty strings.
    if (files.isNull() || files.isEmpty()) return {QStringList(kFileListColumns, QString())};
    QList<QStringList> rows;
    rows.reserve(files.rows());
    for (int r = 0; r < files.rows(); ++r) {
        QStringList row;
        for (const FileListColumnInfo& info : kFileListColumnTable)
            row << (info.field < 0 ? QString() : files.value(r, info.field) + info.suffix.toString());
        rows << row;
    }
    return rows;
}

QString FileManagerAdAddress(const QDate& today) {
    return QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Advertising) +
           QStringLiteral("/pwtd/") + WeeklyFolderName(today) + QStringLiteral("/picmanage.html") + AdvertisementPageQuery();
}

const FileManagerHint& FileManagerHintFor(int setting) {
    static const FileManagerHint hints[] = {
        {13, 1, 2025, 1905,
         QStringLiteral("提示：请您先在左边选择一个需要管理的相册，若无可管理的相册则您可到主界面的17区点击“17.相册管理”来创建新的相册。")},
        {14, 2, 8160, 1875,
         QStringLiteral("提示：您若想删除图片文件，可先选择要删除的文件(用鼠标点图片左下角的小方框[打勾])，然后再点击此处的“删除选定的文件”按钮。")},
        {15, 2, 2040, 1875,
         QStringLiteral("提示：当前文件夹的文件较多，将分成多页来显示(每页最多显示15个)，您可点击此处的“下一页”查看更多的图片。注：图片是按上传的时间排序，最后上传的排在最前面。")},
        {16, 0, 510, 2145,
         QStringLiteral("提示：您只需要点击图片下方的“插入”按钮便可完成把图片插入到相关编辑界面的操作。")},
    };
    // Clamped, so a setting below 13 gets hint 13 and one above 16 gets hint 16.
    const int i = qBound(13, setting, 16) - 13;
    return hints[i];
}

FileManagerController::FileManagerController() : loadFileList(&LoadAlbumFileList) {}

void FileManagerController::Form_Load(const QDate& today) {
    // −1 arms cheSelectAll_Click, which returns for any other value.
    SelectAllArmed = -1;
    FilesPerPage = 15;
    LoadAlbumTree();
    m_insertShown = frm个人网站Labels::labViewType != QLatin1String("0");
    if (!m_insertShown) CALL_REQUIRED_HOOK(view.hideInsertButtons);
    // Hint 13 keeps the check box as it stands: only the later hints clear it. It asks for an
    // album to be made where none is listed: not while the albums cannot be read.
    if (GetUserSetting(13) != QLatin1String("1") && !(AlbumListHeld && AlbumList.isNull())) {
        const FileManagerHint& h = FileManagerHintFor(13);
        CALL_REQUIRED_HOOK(view.setMsgSN, QStringLiteral("13"));
        CALL_REQUIRED_HOOK(view.showHintBox, h.box, h.setting, h.text, h.left, h.top);
        m_hintInBox[h.box] = 13;
    }
    CALL_REQUIRED_HOOK(view.navigateAd, FileManagerAdAddress(today));
}

void FileManagerController::LoadAlbumTree() {
    CALL_REQUIRED_HOOK(view.clearTree);
    for (const AlbumTreeNode& node : AlbumTreeNodes(AlbumList, AlbumListHeld)) {
        CALL_REQUIRED_HOOK(view.addTreeNode, node);
        if (!node.key.startsWith(QLatin1String("ML"))) continue;
        // One level: the thumbnail root exists since login. A name that can be no folder gets the
        // folder of its safe spelling, where the thumbnail cache puts that album's thumbnails.
        const QString folder = AlbumThumbnailFolder(node.text);
        // Creates one level only, relying on the parent folder already existing.
        if (!QFileInfo::exists(folder)) QDir().mkdir(folder);
    }
}

void FileManagerController::tvwDir_NodeClick(const QString& key, const QString& text) {
    // The roots and placeholder nodes hold no album.
    if (key == kMyBootKey || key == kSysBootKey || key == kNoMyAlbumKey || key == kNoSysAlbumKey) return;
    // A second click on the open album does not reload it; the first album click always opens.
    if (m_albumOpened && text == m_openAlbum) return;
    m_albumOpened = true;
    m_openAlbum = text;
    // Missing-file marks belong to one album and are cleared on each open.
    m_missing.clear();
    CALL_REQUIRED_HOOK(view.setAlbumName, text);
    CALL_REQUIRED_HOOK(view.showNetToService, true);
    // An album whose list cannot be had and has no cache shows no file, not the previous album's.
    AlbumFiles = Table::null();
    if (loadFileList) loadFileList(text);
    CALL_REQUIRED_HOOK(view.showNetToService, false);
    FillFileList();
    ShowFilePage(1);
    // On the list tab, the first row is selected and previewed at once.
    if (controls().listTabShown) {
        CALL_REQUIRED_HOOK(view.selectFirstListRow);
        grdFile_Click();
    }
}

void FileManagerController::FillFileList() {
    m_rows = FileListRows(AlbumFiles);
    QList<QStringList> shown;
    // m_rows keeps the raw rows, while the view gets the shown rows, in which missing files are
    // marked.
    for (int r = 1; r <= m_rows.size(); ++r) shown << ShownListRow(r);
    CALL_REQUIRED_HOOK(view.fillFileList, shown);
}

void FileManagerController::tabFile_Click(int tab) {
    // Only tab 1, the list tab, needs its first row selected and previewed.
    if (tab != 1) return;
    CALL_REQUIRED_HOOK(view.selectFirstListRow);
    grdFile_Click();
}

void FileManagerController::ShowHint(int setting) {
    if (GetUserSetting(setting) == QLatin1String("1")) return;
    const FileManagerHint& h = FileManagerHintFor(setting);
    // Hint 13's tick is left as it stands; every later hint starts unticked.
    if (setting != 13) CALL_REQUIRED_HOOK(view.clearHintTick, h.box);
    CALL_REQUIRED_HOOK(view.showHintBox, h.box, h.setting, h.text, h.left, h.top);
    CALL_REQUIRED_HOOK(view.setMsgSN, QString::number(setting));
    m_hintInBox[h.box] = setting;
}

void FileManagerController::HideAllHints() {
    for (int box = 0; box < 3; ++box) {
        CALL_REQUIRED_HOOK(view.hideHintBox, box);
        m_hintInBox[box] = 0;
    }
}

void FileManagerController::CloseHintBox(int box) {
    const int shown = HintInBox(box);
    // The box's own hint is turned off, not the one labMsgSN names, which another box may have set.
    if (shown != 0 && controls().hintTicked[size_t(box)]) SetUserSetting(shown, QStringLiteral("1"));
    CALL_REQUIRED_HOOK(view.hideHintBox, box);
    if (box >= 0 && box < 3) m_hintInBox[box] = 0;
    // Closing hint 14 leads on to hint 15 only while a next page exists.
    if (shown == 14 && controls().pageDownVisible) ShowHint(15);
}

void FileManagerController::optYT_Click() { CALL_REQUIRED_HOOK(view.setInfoBackColour, kInfoColourOriginal); }

void FileManagerController::optSLT_Click() {
    CALL_REQUIRED_HOOK(view.setInfoBackColour, kInfoColourThumbnail);
    MsgBox(QStringLiteral("提示：操作对象为“缩略图”是指在插入或复制网址及代码的图像的大小为缩略图的大小。"), vbInformation,
           QStringLiteral("提示"));
}

void FileManagerController::HideInfoBox() { CALL_REQUIRED_HOOK(view.hideInfoBox); }
