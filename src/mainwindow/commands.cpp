/*
 * Implements the main window's commands and the window-free rules behind them. Each command fills
 * shared records or label globals, opens its window through a CommandWindows hook with view.window
 * as parent, and then refreshes cell browsers through view.refreshCell. Editors and the colour
 * dialog get their preview pages from PreparePreviewPages, which copies the starting page over
 * each preview name in the member temp folder. Windows report a change through globals:
 * DialogState set to 99, or AlbumFilesChanged with AlbumsWithChangedFiles. Commands clear these
 * before opening, so a value left by an earlier window causes no refresh. The colour buttons and
 * widget albums are driven by the tables below.
 */
#include "mainwindow/commands.h"

#include "state/uploadwindowlabels.h"
#include "state/sizeduploadwindowlabels.h"
#include "albums/albums_api.h"
#include "foundation/folders.h"
#include "foundation/servicecall.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/serviceconfig.h"
#include "site/pagegenerators.h"
#include "foundation/tabletext.h"
#include "site/templateload.h"
#include "site/sitemodel.h"
#include "state/sitestate.h"

#include <QFile>

namespace {

const QString kCR = QStringLiteral("\r");

// The preview page(s) of an editor: removed, then a copy of the page it starts from, when that
// page exists. False, after saying why and that the editor (its window's caption) did not open,
// when a copy could not be written: an editor opened then would show the engine's page for a
// missing file as its preview.
bool PreparePreviewPages(const QString& sourcePage, const QStringList& previewPages, const QString& editor) {
    // Every preview is removed even when the source page is missing, so a page left by an earlier
    // editor never stands in as this one's preview.
    for (const QString& p : previewPages) QFile::remove(MemberTempPath(p));
    // A missing source page is not an error: the editor opens with no preview page.
    if (!QFile::exists(MemberTempPath(sourcePage))) return true;
    for (const QString& p : previewPages) {
        // A nonzero result is the error code reported below. The first failure stops the loop, so
        // later preview names stay absent.
        const int error =
            paths::CopyFileSafelyOrError(MemberTempPath(sourcePage), MemberTempPath(p), paths::Durability::Scratch);
        if (error != 0) {
            paths::ReportLocalFileWriteFailure(MemberTempPath(p), error, editor + QStringLiteral("窗口没有打开。"));
            return false;
        }
    }
    return true;
}

// One colour button: its button index, the settings row holding its colour, the dialog caption put
// in CellRecord[3], and the area page its previews are copied from.
struct ColorButton {
    int index;
    int row;
    const char* caption;
    const char* page;
};
const ColorButton kColorButtons[] = {
    {35, MiddleBackColorRow, "[网站中栏空白处背景色设置]", "b1.html"},
    {36, AlbumBackColorRow, "[相册围框颜色设置]", "b2.html"},
    {37, BlogBackColorRow, "[博客围框颜色设置]", "b3.html"},
    {38, HomeBackColorRow, "[网站首页背景色设置]", "b.html"},
};

// Null for any index other than 35 to 38. IsEditButton and cmdEdit_Click both use this to tell
// colour buttons apart.
const ColorButton* FindColorButton(int index) {
    for (const ColorButton& b : kColorButtons)
        if (b.index == index) return &b;
    return nullptr;
}

// The fixed widget albums of the upload buttons in cells 1, 5 and 9.
struct WidgetAlbum {
    // cell is the browser refreshed after the upload. width and height go into labWidth and
    // labHeight as text. title and help are joined into the upload window's info label.
    int cell;
    const char* width;
    const char* height;
    const char* album;
    const char* title;
    const char* help;
};
// Upload button index 0 to 2 is the position in this array, which SetUploadAreaLabels and
// UploadAreaCell index directly. Index 3 is the ten-picture album kept apart below.
const WidgetAlbum kWidgetAlbums[] = {
    {1, "2250", "2250", "www个人主页时钟", "时钟设置(上传图像到时钟里)",
     "说明：您可以向时钟里上传12张图片，在不同的小时打开您的网站可看到不同的图片，若上传的的图片多于12张则显示最后上"
     "传的12张，若少于12张则循环显示。若上传的图像大于150×150(像素)，则上传时会弹出操作界面让您选择缩小和剪载成150×"
     "150(像素)的图像。"},
    {5, "5250", "3150", "www个人主页三图滚动", "首页三图滚动设置",
     "说明：您可以上传 3 张图片，3张图片在此区域连续滚动显示，若上传的图片多于 3 张则滚动显示最后上传的3张。若上传的"
     "图像大于350×210(像素)，则上传时会弹出操作界面让您选择缩小和剪载成350×210(像素)的图像。"},
    {9, "2250", "5400", "www个人主页日历", "日历设置(上传图像到日历里)",
     "说明：您可以向日历里上传31张图片，在不同的日期打开您的网站可看到不同的图片，若上传的的图片多于31张则显示最后上"
     "传的31张，若少于31张则循环显示。若上传的图像大于150×360(像素)，则上传时会弹出操作界面让您选择缩小和剪载成150×"
     "360(像素)的图像。"},
};
constexpr int kTenPictureCell = 12;
const QString kTenPictureAlbum = QStringLiteral("www个人主页十图滚动");
// The album list (covers and file counts) and the home-page album.
const QList<int> kAlbumCells{17, 18};
// The blog list and the blog's posts: a post's title and its text show in both.
const QList<int> kBlogCells{22, 23};

}  // namespace

// ---- records and rules

bool IsEditButton(int index) {
    // Example: 26, 29 and 32 to 34 give false. 27 and 30 are accepted but edit another cell (see
    // EditedCell).
    if (index >= 0 && index <= 25) return true;
    return index == 27 || index == 28 || index == 30 || index == 31 || FindColorButton(index);
}

int EditedCell(int index) {
    // Example: button 27 edits cell 25, whose page then refreshes in browsers 25, 26 and 27.
    if (index == 27) return 25;
    if (index == 30) return 28;
    return index;
}

QList<int> CellsShowingEdit(int cell) {
    if (cell == 25) return {25, 26, 27};
    if (cell == 28) return {28, 29, 30};
    return {cell};
}

// For a non-colour index, returns an empty page name before touching CellRecord. Example: 36 takes
// AlbumBackColorRow's local and publish colours and returns b2.html.
QString FillColorRecord(int index) {
    const ColorButton* b = FindColorButton(index);
    if (!b) return QString();
    RedimCellRecord(4);
    CellRecord[0] = QString::number(b->row);
    CellRecord[1] = SiteSettings(LocalColumn, b->row);
    CellRecord[2] = SiteSettings(PublishColumn, b->row);
    CellRecord[3] = QString::fromUtf8(b->caption);
    return QString::fromLatin1(b->page);
}

// Entries 9 to 13 always come from their own LocalColumn rows, whichever branch fills entries 0 to
// 8.
void FillMusicRecord() {
    RedimCellRecord(14);
    const QString row = SiteSettings(LocalColumn, MusicBoxStyleRow);
    // With no stored style row, a fixed set of nine values is used. With a row, each empty field
    // falls back to its own default instead.
    if (row.isEmpty()) {
        const QStringList none{QStringLiteral("-1"), QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("#FFFF80"),
                               QString(), QStringLiteral("0"), QStringLiteral("3000"), QStringLiteral("0"),
                               QStringLiteral("1")};
        for (int i = 0; i < none.size(); ++i) CellRecord[i] = none[i];
    } else {
        // Entries 4 (lyrics background) and 8 (lyrics hint) have no default.
        static const char* const defaults[] = {"1", "50", "0", "#FFFF80", "", "0", "3000", "0", ""};
        const QStringList fields = ReadMusicBoxFields(row);
        // fields.value(i) gives an empty string past the end of a short list, so a row with fewer
        // than nine fields gets defaults for the rest.
        for (int i = 0; i < 9; ++i) {
            const QString f = fields.value(i);
            CellRecord[i] = f.isEmpty() ? QString::fromUtf8(defaults[i]) : f;
        }
    }
    CellRecord[9] = SiteSettings(LocalColumn, MusicUrlRow);
    CellRecord[10] = SiteSettings(LocalColumn, MusicOffRow);
    CellRecord[11] = SiteSettings(LocalColumn, MusicPlayerShownRow);
    CellRecord[12] = SiteSettings(LocalColumn, MusicLyricsShownRow);
    CellRecord[13] = SiteSettings(LocalColumn, MusicLyricsRow);
}

// The guestbook and message addresses share the frame host and the query; only the page path
// differs.
QString GuestbookPageAddress() {
    return QStringLiteral("http://") + MemberFrameHost() + QStringLiteral("/leaveword_manage.aspx") + MemberPageQuery();
}

QString MessagePageAddress() {
    return QStringLiteral("http://") + MemberFrameHost() + QStringLiteral("/msg_manage.aspx") + MemberPageQuery();
}

QString SuggestionPageAddress() {
    return QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Account) +
           QStringLiteral("/suggest.aspx") + MemberPageQuery();
}

// ---- the command frame

void MainWindowCommands::showWait() {
    // An unset optional hook is skipped, so the commands run without a please-wait box.
    if (view.showWait) view.showWait();
}

void MainWindowCommands::hideWait() {
    if (view.hideWait) view.hideWait();
}

QString MainWindowCommands::domainBoxText() {
    // When execution goes on past an unset hook, the text reads as empty.
    REQUIRE_HOOK(view.domainBoxText);
    return view.domainBoxText ? view.domainBoxText() : QString();
}

QString MainWindowCommands::homeAlbumText() {
    REQUIRE_HOOK(view.homeAlbumText);
    return view.homeAlbumText ? view.homeAlbumText() : QString();
}

void MainWindowCommands::refresh(int cell) {
    CALL_REQUIRED_HOOK(view.refreshCell, cell);
}

bool MainWindowCommands::refusePreview() {
    // A non-empty login field 12 counts as a registered domain. While it is empty, the message is
    // shown and the preview refused.
    if (!LoginField(12).isEmpty()) return false;
    MsgBox(QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站预览。"), vbInformation,
           QStringLiteral("提示"));
    return true;
}

void MainWindowCommands::openAndRefreshOnChange(const std::function<void(QWidget*)>& open, const QList<int>& cells) {
    // Reset before opening, so only a window that sets 99 during this call causes the refreshes.
    DialogState = 0;
    if (open) open(view.window);
    if (DialogState == 99)
        for (int cell : cells) refresh(cell);
}

void MainWindowCommands::openAndRefreshAlbumCells(const std::function<void(QWidget*)>& open) {
    // Both change records are cleared first, so the refreshes reflect only this window's changes.
    AlbumFilesChanged = false;
    AlbumsWithChangedFiles.clear();
    if (open) open(view.window);
    if (!AlbumFilesChanged) return;
    for (int cell : kAlbumCells) refresh(cell);
    // The widget cells show the pictures of their fixed albums.
    const auto changed = [](const QString& album) { return AlbumsWithChangedFiles.contains(album, Qt::CaseInsensitive); };
    // Album names compare without regard to letter case, so a widget cell refreshes whatever case
    // the window recorded.
    for (const WidgetAlbum& a : kWidgetAlbums)
        if (changed(QString::fromUtf8(a.album))) refresh(a.cell);
    if (changed(kTenPictureAlbum)) refresh(kTenPictureCell);
}

bool MainWindowCommands::loadAlbumListWaiting() {
    showWait();
    LoadAlbumList();
    hideWait();
    // Told held with no list in hand: an album window would show no album as if there were none.
    return !(AlbumListHeld && AlbumList.isNull());
}

// ---- edit and option buttons

void MainWindowCommands::cmdEdit_Click(int index) {
    if (!IsEditButton(index)) return;
    // The colour dialog and the editors report a change through DialogState. Button 27 or 30
    // becomes its edited cell before the preview page name is built.
    DialogState = 0;
    const int cell = EditedCell(index);

    if (FindColorButton(index)) {
        const QString page = FillColorRecord(index);
        // Example: button 35 copies b1.html to both setpic.html and viewcolor.html. A failed copy
        // returns before the dialog opens.
        if (!PreparePreviewPages(page, {QStringLiteral("setpic.html"), QStringLiteral("viewcolor.html")},
                                 QStringLiteral("颜色设置")))
            return;
        CALL_REQUIRED_HOOK(windows.colorDialog, view.window);
        // The dialog refreshes what it changed itself; a new page colour also shows through the
        // three areas that fall back on it.
        if (index == 38 && DialogState == 99) {
            // Only button 38, after a change, rebuilds the three area background pages from the
            // publish column before their browsers refresh.
            for (const char* name : {"b1", "b2", "b3"}) CreateBackgroundHtml(QString::fromLatin1(name), PublishColumn);
            CALL_REQUIRED_HOOK(view.refreshAreaBackgrounds);
        }
        return;
    }

    // Example: button 30 copies 28.html to setpic.html and, on a change, refreshes cells 28, 29
    // and 30.
    if (!PreparePreviewPages(QString::number(cell) + QStringLiteral(".html"), {QStringLiteral("setpic.html")},
                             cell == 10 ? QStringLiteral("卷着语设置") : QStringLiteral("区域设置")))
        return;
    // Loaded only after the preview copy succeeded, so an editor that does not open leaves
    // CellRecord as it was.
    LoadCellRecord(static_cast<qint16>(cell));
    // Cell 10 has its own editor and caption; EditorKind is 1 for it and 0 for every other cell.
    if (cell == 10) {
        EditorKind = 1;
        CALL_REQUIRED_HOOK(windows.prefaceEditor, view.window);
    } else {
        EditorKind = 0;
        CALL_REQUIRED_HOOK(windows.cellEditor, view.window);
    }
    if (DialogState == 99)
        for (int c : CellsShowingEdit(cell)) refresh(c);
}

void MainWindowCommands::cmdSetMusic_Click() {
    if (!PreparePreviewPages(QStringLiteral("4.html"), {QStringLiteral("setpic.html")}, QStringLiteral("背景音乐设置")))
        return;
    // The button stays disabled while the editor is open. MusicCell is refreshed whether or not
    // anything changed, because DialogState is not read here.
    if (view.enableMusicButton) view.enableMusicButton(false);
    FillMusicRecord();
    CALL_REQUIRED_HOOK(windows.musicEditor, view.window);
    refresh(MusicCell);
    if (view.enableMusicButton) view.enableMusicButton(true);
}

std::optional<bool> SetUploadAreaLabels(int index) {
    // Three outcomes: nullopt for an index outside 0 to 3; true for 0 to 2 after filling the sized
    // window's labels; false for 3 after fixing the plain upload window on the ten-picture album.
    if (index < 0 || index > 3) return std::nullopt;
    if (index < 3) {
        const WidgetAlbum& a = kWidgetAlbums[index];
        frm个人网站Labels::labWidth = QString::fromLatin1(a.width);
        frm个人网站Labels::labHeight = QString::fromLatin1(a.height);
        frm个人网站Labels::labAddWatermark = QStringLiteral("1");
        const QString album = QString::fromUtf8(a.album);
        frm上传特定Labels::labWebDir = album;
        frm上传特定Labels::labDirInfo = QStringLiteral("上传到相册 [") + album + QStringLiteral("]");
        frm上传特定Labels::labUploadToAlbum = frm上传特定Labels::labDirInfo;
        // The title, two carriage returns, then the help text.
        frm上传特定Labels::labUploadInfo = QString::fromUtf8(a.title) + kCR + kCR + QString::fromUtf8(a.help);
        return true;
    }
    // Unlike buttons 0 to 2, no size or watermark labels are set, and the plain window's album
    // picture is hidden.
    frm个人网站Labels::labUPloadType = QStringLiteral("1");
    frm上传Labels::picAlbumVisible = false;
    frm上传Labels::labDirInfo =
        QStringLiteral("上传文件到相册[www个人主页十图滚动](若上传的图片多于10张则显示最后上传的10张)");
    frm上传Labels::labWebDir = kTenPictureAlbum;
    return false;
}

// Example: index 1 gives cell 5 and index 3 gives 12. Any index outside 0 to 2, even an invalid
// one, gives 12, so the caller checks SetUploadAreaLabels first.
int UploadAreaCell(int index) { return index >= 0 && index < 3 ? kWidgetAlbums[index].cell : kTenPictureCell; }

void MainWindowCommands::cmdUploadAreaPic_Click(int index) {
    const std::optional<bool> sized = SetUploadAreaLabels(index);
    if (!sized) return;
    // Either window is followed by a refresh of its cell, with no change check.
    if (*sized) CALL_REQUIRED_HOOK(windows.sizedUpload, view.window);
    else CALL_REQUIRED_HOOK(windows.uploadWindow, view.window);
    refresh(UploadAreaCell(index));
}

// ---- plain commands

void MainWindowCommands::cmdBlogMag_Click() {
    // The hook is checked here because openAndRefreshOnChange only skips an unset opener. The blog
    // commands refresh both blog cells; the microblog commands refresh cell 11.
    REQUIRE_HOOK(windows.blogList);
    openAndRefreshOnChange(windows.blogList, kBlogCells);
}
void MainWindowCommands::cmdWriteBlog_Click() {
    REQUIRE_HOOK(windows.blogWriter);
    openAndRefreshOnChange(windows.blogWriter, kBlogCells);
}
void MainWindowCommands::cmdTblogMag_Click() {
    REQUIRE_HOOK(windows.microBlogList);
    openAndRefreshOnChange(windows.microBlogList, {11});
}
void MainWindowCommands::cmdWriteTBlog_Click() {
    REQUIRE_HOOK(windows.microBlogWriter);
    openAndRefreshOnChange(windows.microBlogWriter, {11});
}

void MainWindowCommands::cmdSetPhotoBox_Click() {
    // Cleared before the album list loads, so an earlier window's 99 cannot refresh the cell when
    // this window is refused.
    DialogState = 0;
    if (!loadAlbumListWaiting()) return;
    HomeAlbumFrameUnconfirmed = false;
    CALL_REQUIRED_HOOK(windows.albumSettings, view.window);
    // A 1 left in labSaveHomeAlbum by the settings window is set back to 0 once it closes.
    if (frm个人网站Labels::labSaveHomeAlbum == QLatin1String("1")) frm个人网站Labels::labSaveHomeAlbum = QStringLiteral("0");
    // A frame whose change is not known to have been stored: the cell shows the one the service holds.
    if (DialogState == 99 || HomeAlbumFrameUnconfirmed) refresh(17);
}

void MainWindowCommands::cmdUploadPic_Click() {
    // Type 0 and the label reset undo what upload button 3 leaves behind: type 1, the hidden album
    // picture and the fixed ten-picture album.
    frm个人网站Labels::labUPloadType = QStringLiteral("0");
    // A window in album-choice mode starts from its design values, whatever an earlier opener set.
    frm上传Labels::resetLabels();
    if (!loadAlbumListWaiting()) return;
    REQUIRE_HOOK(windows.uploadWindow);
    openAndRefreshAlbumCells(windows.uploadWindow);
}

void MainWindowCommands::cmdPicManage_Click() {
    if (!loadAlbumListWaiting()) return;
    // The view type is set only once the album list is usable, just before the file manager opens.
    frm个人网站Labels::labViewType = QStringLiteral("0");
    REQUIRE_HOOK(windows.fileManager);
    openAndRefreshAlbumCells(windows.fileManager);
}

void MainWindowCommands::cmdPicEdit_Click() {
    CALL_REQUIRED_HOOK(windows.imageEditor, view.window);
}

void MainWindowCommands::cmdTemplate_Click() {
    frm个人网站Labels::labMBURL = TemplateGalleryAddress();
    CALL_REQUIRED_HOOK(windows.templateChooser, view.window);
}

void MainWindowCommands::cmdLYB_Click() {
    // PageUrl is the global the web windows open. Only the guestbook refreshes a cell afterwards
    // (cell 6); the message and suggestion pages refresh none.
    PageUrl = GuestbookPageAddress();
    CALL_REQUIRED_HOOK(windows.webIE, view.window);
    refresh(6);
}

void MainWindowCommands::cmdMsg_Click() {
    PageUrl = MessagePageAddress();
    CALL_REQUIRED_HOOK(windows.webIE, view.window);
}

void MainWindowCommands::cmdSuggest_Click() {
    PageUrl = SuggestionPageAddress();
    CALL_REQUIRED_HOOK(windows.webFrame, view.window);
}

void MainWindowCommands::cmdViewMySite_Click() {
    // Both site views share the domain check: neither the published nor the mobile site opens
    // without a registered domain.
    if (refusePreview()) return;
    CALL_REQUIRED_HOOK(windows.mySite, view.window);
}

void MainWindowCommands::cmdViewMyMBSite_Click() {
    if (refusePreview()) return;
    CALL_REQUIRED_HOOK(windows.mobileSite, view.window);
}

void MainWindowCommands::cmdSetUserInfo_Click() {
    CALL_REQUIRED_HOOK(windows.userInfo, view.window);
}

void MainWindowCommands::cmdBuySpace_Click() {
    CALL_REQUIRED_HOOK(windows.buySpace, view.window);
}
