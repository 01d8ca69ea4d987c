// What the member does with one file of the open album: the information box, copying its address
// or snippet, viewing it, handing it to a writer, and editing its description.
#include "hostedfiles/filemanager.h"

#include "hostedfiles/viewpage.h"
#include "platform/hookcheck.h"
#include "platform/prompts.h"
#include "platform/urlopening.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"

namespace {

// Caption of every copy confirmation, whether an address or a snippet was copied.
const QString kCopied = QStringLiteral("复制成功");
const QString kTitle = QStringLiteral("提示");
// Stands for the list tab wherever a cell index is expected. PutIn passes listTab true to
// ChosenAddress only when k equals this value.
constexpr int kListTab = 15;

// Shared by CopyInfoText for box 0 and by CopyAddress, so both quote the exact text that went to
// the clipboard.
void CopiedAddressMessage(const QString& address) {
    MsgBox(QStringLiteral("文件网址：") + address + QStringLiteral("\r\r成功复制到剪贴板中，您可以使用“粘贴”或 Ctrl+V 调用。"),
           vbInformation, kCopied);
}

// Clipboard failures are passed over: the copy is attempted and reported in any case.
void ToClipboard(const QString& text) { urlopening::current().setClipboardText(text); }

}  // namespace

QString MissingFileMessage(const QString& storedName) {
    return QStringLiteral("文件 %1 在服务器上已经丢失，它的网址打不开。\r\r您可以点击“替换”重新上传这个文件，或者把它删除。").arg(storedName);
}

// Returns true only after the member has been told. Every caller stops on true, so a missing
// file's address is never copied, viewed or handed on.
bool FileManagerController::TellIfMissing(const QString& storedName) const {
    if (!FileMissing(storedName)) return false;
    MsgBox(MissingFileMessage(storedName), vbInformation, kTitle);
    return true;
}

// Cells sit five to a row, and k % 5 picks the column. For k = 3 (right-hand), 30 + 2085·3 = 6285,
// and 6285 − 4440 + 278 gives 2123. For k = 0, 30 + 2055 − 278 gives 1807.
int InfoBoxLeft(int k) {
    const int panelLeft = 30 + 2085 * (k % 5);
    const bool rightHand = k % 5 >= 3;
    return rightHand ? panelLeft - kInfoBoxWidth + 278 : panelLeft + 2055 - 278;
}

// The row is k / 5. For k = 7 this gives 75 + 2295 + 15 = 2385.
int InfoBoxTop(int k) { return 75 + 2295 * (k / 5) + 15; }

void FileManagerController::imgView_MouseMove(int k) {
    const FileCell& cell = Cell(k);
    if (!cell.shown) return;
    // Remembered so that CopyInfoText later checks the file the box shows, not whichever cell the
    // mouse is over at click time.
    m_infoFile = cell.labFileName;
    InfoBoxTexts t{cell.labUpLoadDay, cell.labFileName, cell.labSize, QString(), QString()};
    const QString address = CellAddress(k);
    if (FileMissing(cell.labFileName)) {
        // Its bytes are gone: neither its size nor an address that answers nothing.
        t.size.clear();
        t.url = kMissingFileShown;
    } else if (IsFlashAddress(address)) {
        t.url = address;
        t.code = FlashSnippet(address);
    } else {
        // The snippet is built from the chosen address, so the thumbnail option changes both
        // boxes.
        t.url = ChosenAddress(address, controls().thumbnailChosen, false);
        t.code = ImageSnippet(t.url);
    }
    CALL_REQUIRED_HOOK(view.showInfoBox, InfoBoxLeft(k), InfoBoxTop(k), t);
}

// Copies whatever text the box holds at the time. The box's text is then selected from its second
// character.
void FileManagerController::CopyInfoText(int box, const QString& text) {
    if (TellIfMissing(m_infoFile)) return;
    ToClipboard(text);
    CALL_REQUIRED_HOOK(view.selectFromSecond, box);
    if (box == 0)
        CopiedAddressMessage(text);
    else
        MsgBox(QStringLiteral("代码成功复制到剪贴板中，您可以使用“粘贴”或 Ctrl+V 调用。"), vbInformation, kCopied);
}

void FileManagerController::CopyAddress(const QString& address, bool listTab) {
    // An empty address does nothing. A Flash file with the thumbnail option is refused before the
    // clipboard is touched.
    if (address.isEmpty()) return;
    const bool thumbnail = controls().thumbnailChosen;
    if (thumbnail && IsFlashAddress(address)) {
        MsgBox(QStringLiteral("提示：Flash文件不能创建缩略图，请您选择“原图”后再复制。"), vbInformation, kTitle);
        return;
    }
    const QString chosen = ChosenAddress(address, thumbnail, listTab);
    ToClipboard(chosen);
    CopiedAddressMessage(chosen);
}

void FileManagerController::imgURL_Click(int k) {
    if (!TellIfMissing(Cell(k).labFileName)) CopyAddress(CellAddress(k), false);
}

void FileManagerController::imgGridURL_Click() {
    const int row = controls().currentListRow;
    if (!TellIfMissing(ListCell(row, kFileListStoredName))) CopyAddress(ListAddress(row), true);
}

void FileManagerController::imgView_Click(int k) {
    // A cell with no address returns silently, before the missing check can show a message.
    if (Cell(k).labURL.isEmpty() || TellIfMissing(Cell(k).labFileName)) return;
    CALL_REQUIRED_HOOK(view.viewThroughPage, CellAddress(k));
}

void FileManagerController::ViewListRow() {
    const int row = controls().currentListRow;
    const QString address = ListAddress(row);
    // Unlike imgView_Click, this sends the viewer to the address itself rather than through the
    // viewing page.
    if (!address.isEmpty() && !TellIfMissing(ListCell(row, kFileListStoredName))) CALL_REQUIRED_HOOK(view.viewAddress, address);
}

void FileManagerController::picEdit_Click(int k) {
    const FileCell& cell = Cell(k);
    if (!cell.shown) return;
    DescriptionParams p;
    p.labIndex = QString::number(k);
    p.labMemo = controls().cellMemo[size_t(k)];
    p.labWebDir = m_openAlbum;
    // Drops the last four characters, so "a.jpg" becomes "a". qMax keeps a name shorter than four
    // from giving a negative length and yields an empty name instead.
    p.labFileName = cell.labFileName.left(qMax<qsizetype>(0, cell.labFileName.size() - 4));
    p.labWebPath = cell.labURL;
    // Reset before the modal editor runs. Only a value of 99 left behind by the editor causes the
    // list grid to be rebuilt.
    DialogState = 0;
    CALL_REQUIRED_HOOK(view.openDescriptionEditor, k, p);
    if (DialogState == 99) FillFileList();
}

void FileManagerController::PutIn(const QString& address, int k) {
    if (address.isEmpty()) return;
    const bool thumbnail = controls().thumbnailChosen;
    const bool flash = IsFlashAddress(address);
    if (thumbnail && flash) {
        MsgBox(QStringLiteral("提示：Flash文件不能插入缩略图，请您选择“原图”后再插入。"), vbInformation, kTitle);
        return;
    }
    // Mode "1" hands the file to the micro-blog writer and "2" to the blog writer. Any other value
    // hands nothing on, but the window still closes.
    const QString& mode = frm个人网站Labels::labViewType;
    if (mode == QLatin1String("1")) {
        if (flash) {
            MsgBox(QStringLiteral("抱歉！Flash文件暂不能插入到微博客中。"), vbOKOnly, kTitle);
            return;
        }
        // The micro-blog keeps the file's own address, whichever the address option.
        CALL_REQUIRED_HOOK(view.handToMicroBlogWriter, k, address);
    } else if (mode == QLatin1String("2")) {
        if (flash) {
            MsgBox(QStringLiteral("抱歉！Flash文件暂不能插入到博客中。"), vbOKOnly, kTitle);
            return;
        }
        CALL_REQUIRED_HOOK(view.handToBlogWriter, ChosenAddress(address, thumbnail, k == kListTab));
    }
    // Reached after a hand-off or for any other mode. Every refusal returns before this point, so
    // the window stays open in those cases.
    CALL_REQUIRED_HOOK(view.closeWindow);
}

void FileManagerController::imgPutIn_Click(int k) {
    if (!TellIfMissing(Cell(k).labFileName)) PutIn(CellAddress(k), k);
}

void FileManagerController::imgGridPutIn_Click() {
    const int row = controls().currentListRow;
    if (!TellIfMissing(ListCell(row, kFileListStoredName))) PutIn(ListAddress(row), kListTab);
}
