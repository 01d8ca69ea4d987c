/*
 * Judges, prepares and sends one file that replaces a hosted file of the open album. ReplaceFile
 * fills the window's global labels and opens the window, and it reloads the file list only when
 * the window leaves DialogState at 99. Inside the window, cmdSearch_Click and chooseFile run
 * JudgeChosenFile to refuse, preview or drop a chosen path, and Turn counts quarter turns of that
 * chosen picture. cmdUploadFiles_Click checks the typed path again, prepareReplacement picks a
 * route through DecideUploadRoute, and sendReplacement sends the file. An unanswered send is
 * confirmed through ReplacementWentUp, and the new file fields are written into AlbumFiles, the
 * album list cache and the album stamp.
 */
#include "hostedfiles/singlefileupload.h"

#include "albums/albumcache.h"
#include "albums/loadalbumlist.h"
#include "foundation/cachefiles.h"
#include "foundation/folders.h"
#include "foundation/servicecall.h"
#include "foundation/settings.h"
#include "foundation/tabletext.h"
#include "hostedfiles/filemanager.h"
#include "imaging/picturepreparation.h"
#include "imaging/wholepicture.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "platform/vbdate.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/singlefileuploadlabels.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {
// The compression caption shown while the watermark box is off; the one below is shown when
// ticking it locks the compression choice.
const QString kPicZipCaption = QStringLiteral("jpg、bmp图像大于500k时转换成600×600(像素)以内的图像。");
const QString kPicZipLockedCaption = QStringLiteral("jpg、bmp图像在上传时转换成 600×600(像素)以内的图像。");
const QString kBigPictureNotice = QStringLiteral("文件大于500k，上传时将转换成 600×600 (像素)以内的图像。");
// Size limit in KB. Above it, swf and png are refused, and jpg, gif and bmp need shrinking, which
// only jpg and bmp can get.
constexpr qint64 kLargestKb = 500;

// Only jpg and bmp count here, so a gif is never turned, overlaid or sent through the composer.
bool IsTurnablePicture(const QString& ext) { return ext == u".jpg" || ext == u".bmp"; }

bool HasPictureEnding(const QString& ext) {
    return ext == u".jpg" || ext == u".gif" || ext == u".bmp" || ext == u".png";
}

// A file with a picture's ending that no loader reads whole (empty, text, cut short) would replace
// the hosted picture with a broken one: its refusal, or the empty text; nothing when the read was
// given up (the member closed a window).
std::optional<QString> NotAPictureRefusal(const QString& path, const QString& ext) {
    // An ending that is not a picture's, such as .swf, passes with an empty refusal. An empty
    // optional from ReadPreviewCopy means the read was given up, and a null image means the file
    // could not be read as a picture.
    if (!HasPictureEnding(ext)) return QString();
    const std::optional<QImage> read = ReadPreviewCopy(path);
    if (!read) return std::nullopt;
    return read->isNull() ? InvalidPictureMessage(path) : QString();
}

// A refusal is shown under the picture refusal's one title when it is that refusal.
QString RefusalTitle(const QString& message, const QString& path) {
    // The message is compared with the one built for this same path, so only the not-a-picture
    // refusal gets kPictureRefusalTitle; every other refusal shows with an empty title.
    return message == InvalidPictureMessage(path) ? QString::fromUtf16(kPictureRefusalTitle) : QString();
}

QString UserFile(const char* name) { return MemberPath({QLatin1String(name)}); }

// NewFile field -> FileInfo field.
constexpr int kNewFileToFileInfo[][2] = {{0, 2}, {1, 4}, {2, 7}, {3, 8}};
constexpr int kNewFileAlbumStamp = 4;
constexpr int kFileInfoAddress = 0;
}  // namespace

// These global labels are what the window later reads for the album, the stored name and the
// address. The shown name drops the stored name's last four characters, so "photo.jpg" becomes
// "photo".
void FillReplacementLabels(int index, const QString& album, const QString& storedName, const QString& address) {
    frm上传单个文件Labels::labIndex = QString::number(index);
    frm上传单个文件Labels::labWebDir = album;
    frm上传单个文件Labels::labFileName = vb::Left(storedName, int(storedName.size()) - 4);
    frm上传单个文件Labels::labWebPath = address;
}

// k 15 stands for the list tab and uses the selected list row; any other k is a cell index, read
// through Cell. DialogState is zeroed before the window opens and read after the hook returns:
// only 99, set by sendReplacement on success, reloads the list.
void FileManagerController::ReplaceFile(int k) {
    constexpr int kListTab = 15;
    QString stored, address;
    if (k == kListTab) {
        const int row = controls().currentListRow;
        stored = ListCell(row, kFileListStoredName);
        address = ListCell(row, kFileListAddress);
    } else {
        stored = Cell(k).labFileName;
        address = Cell(k).labURL;
    }
    FillReplacementLabels(k, m_openAlbum, stored, address);
    DialogState = 0;
    CALL_REQUIRED_HOOK(view.openReplacement, k);
    if (DialogState != 99) return;
    FillFileList();
    // The replacement window draws a new thumbnail of a ".jpg", ".bmp" or ".gif" picture only;
    // of any other file the service's new one is fetched.
    const QString ext = vb::Right(address, 4).toLower();
    if (ext != u".jpg" && ext != u".bmp" && ext != u".gif") RefetchThumbnails(address);
}

// Builds a letter-case-free pattern from the address's last three characters: "a.JPG" gives ext3
// "jpg" and the filter "图像文件(*.jpg) (*.[jJ][pP][gG])". Characters without case, such as digits,
// stay as they are.
QString ReplacementChooserFilter(const QString& webPath) {
    const QString ext3 = vb::Right(webPath, 3).toLower();
    // Any letter case: a camera's "IMG_1.JPG" is a jpg file.
    QString pattern = QStringLiteral("*.");
    for (const QChar c : ext3) {
        const QChar upper = c.toUpper();
        pattern += upper == c ? QString(c) : QStringLiteral("[") + c + upper + QStringLiteral("]");
    }
    return QStringLiteral("图像文件(*.") + ext3 + QStringLiteral(") (") + pattern + QLatin1Char(')');
}

// An empty result means accepted. The chosen file needs the hosted file's extension in lower case;
// if its content kind differs from its name, it still passes when the name's kind is "JPEG", since
// DecideUploadRoute then sends it through the composer. Any other mismatch is refused, naming the
// kind found.
QString ReplacementFormatRefusal(const QString& webPath, const QString& path) {
    // The extension of the last path component; none without a dot.
    const auto extension = [](const QString& text) {
        // The cut after the last slash or backslash keeps a dot in a folder name from being read
        // as an extension: "C:\a.b\file" has none.
        const QString name = text.mid(qMax(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\'))) + 1);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        return dot < 0 ? QString() : name.mid(dot).toLower();
    };
    const QString p = vb::Trim(path);
    const QString hosted = extension(webPath);
    if (extension(p) == hosted) {
        if (!PictureKindDiffersFromName(p) || PictureKindOfName(p) == u"JPEG") return QString();
        return QStringLiteral("文件：") + p + QStringLiteral(" 是 ") + PictureKind(p) +
               QStringLiteral(" 格式的图片，与它的扩展名不符。\r\r重新上传的文件的格式必须与所更新的文件的格式（*") + hosted +
               QStringLiteral("）一致。");
    }
    return QStringLiteral("错误！文件：") + p + QStringLiteral(" 的格式与所更新的文件的格式不一致。\r\r") +
           QStringLiteral("重新上传的文件的格式必须与所更新的文件的格式（") +
           (hosted.isEmpty() ? QStringLiteral("无扩展名") : QLatin1Char('*') + hosted) + QStringLiteral("）一致。");
}

// The checks run in order: existence, format against the hosted file, then by ending. swf and png
// must be at most 500 KB, and png must also read as a picture; they show as list pictures. jpg,
// gif and bmp over 500 KB pass only as jpg or bmp with compression ticked, with a notice, and are
// read once for the preview. Any other ending returns the verdict untouched.
ChosenFileVerdict JudgeChosenFile(const QString& path, bool picZipTicked, const QString& webPath) {
    ChosenFileVerdict v;
    const QString p = vb::Trim(path);
    if (p.isEmpty() || !QFileInfo(p).isFile()) {
        v.refused = true;
        v.message = QStringLiteral("错误！文件：") + p + QStringLiteral(" 不存在。");
        return v;
    }
    v.message = ReplacementFormatRefusal(webPath, p);
    if (!v.message.isEmpty()) {
        v.refused = true;
        return v;
    }
    const qint64 kb = FileSizeKb(p);
    const QString ext = vb::Right(path, 4).toLower();
    const QString tooLarge = QStringLiteral("错误！文件：") + p + QStringLiteral(" 的大小超出500K。\r\r");
    if (ext == u".swf" || ext == u".png") {
        if (kb > kLargestKb) {
            v.refused = true;
            v.message = tooLarge + QStringLiteral("无法上传此文件。");
        } else if (const std::optional<QString> refusal = NotAPictureRefusal(p, ext); !refusal) {
            v.givenUp = true;
        } else if (!refusal->isEmpty()) {
            v.refused = true;
            v.message = *refusal;
        } else {
            v.show = ext == u".swf" ? ChosenShow::FlashPicture : ChosenShow::PngPicture;
        }
        return v;
    }
    if (ext == u".jpg" || ext == u".gif" || ext == u".bmp") {
        if (kb > kLargestKb) {
            if (!(IsTurnablePicture(ext) && picZipTicked)) {
                v.refused = true;
                v.message = tooLarge + QStringLiteral("请您先用本软件的“图像编辑”功能把图像缩小并保存成小于500K的文件后再上传。");
                return v;
            }
            v.selectInfo = kBigPictureNotice;
        }
        // Read once: the check that it is a whole picture is the preview's copy.
        std::optional<QImage> read = ReadPreviewCopy(p);
        if (!read) {
            v.givenUp = true;
            return v;
        }
        v.picture = *std::move(read);
        if (v.picture.isNull()) {
            v.refused = true;
            v.message = InvalidPictureMessage(p);
            v.selectInfo.clear();
            return v;
        }
        v.enableTurns = IsTurnablePicture(ext);
        v.show = ChosenShow::Preview;
    }
    return v;
}

// The second argument is the preview box's side turned from twips into pixels. An empty optional
// means the read was given up, not that the file is bad.
std::optional<QImage> ReadPreviewCopy(const QString& path) {
    return ReadWholePicture(path, kPreviewBoxTwips / twips::kPerPixel);
}

// Fits w by h twips into the square box while keeping the proportions, then centres the result.
// Were the box 3000, 6000x1500 becomes 3000 by round(1500 x 0.5) = 750 at top 1125, and 4000x8000
// overflows when scaled by width, so it becomes round(3000/8000 x 4000) = 1500 by 3000.
TwipsRect PreviewFit(int w, int h) {
    constexpr int box = kPreviewBoxTwips;
    TwipsRect r;
    if (w <= box && h <= box) {
        r.width = w;
        r.height = h;
    } else if (w > box) {
        const qint64 scaledH = vb::RoundHalfEven(h * (double(box) / w));
        if (scaledH <= box) {
            r.width = box;
            r.height = int(scaledH);
        } else {
            r.width = int(vb::RoundHalfEven(double(box) / h * w));
            r.height = box;
        }
    } else {
        r.width = int(vb::RoundHalfEven(double(box) / h * w));
        r.height = box;
    }
    r.top = (box - r.height) / 2;
    r.left = (box - r.width) / 2;
    return r;
}

// Counting by single steps, a fourth quarter turn either way returns to 0: 3+1 gives 0, -3-1 gives
// 0, and 3-1 gives 2. The count therefore stays within -3..3.
int NextTurnCount(int count, int step) {
    const int next = count + step;
    return (next == 4 || next == -4) ? 0 : next;
}

// The order of the tests matters. A watermarked jpg or bmp goes through the composer with overlays
// whatever its size. Otherwise, files up to 500 KB go as chosen, and over 500 KB only a jpg or bmp
// with compression ticked is shrunk. So a 700 KB .gif is TooLarge, and a 300 KB .jpg turned once
// is PrepareFitOnly.
UploadRoute DecideUploadRoute(const QString& ext, qint64 kb, bool watermark, bool picZip, int turnCount,
                              bool otherKind) {
    const bool picture = IsTurnablePicture(ext);
    if (picture && watermark) return UploadRoute::PrepareWithOverlays;
    if (kb <= kLargestKb)
        // A turned picture goes through the composer, the one place that turns it: sent as chosen
        // it would reach the service unturned. One of another kind than its name would reach it
        // as a ".jpg" holding other bytes: the composer makes the JPEG.
        return picture && (turnCount != 0 || otherKind) ? UploadRoute::PrepareFitOnly : UploadRoute::AsChosen;
    if (picture && picZip) return UploadRoute::PrepareFitOnly;
    return UploadRoute::TooLarge;
}

namespace {
// album, name and address are captured by value, so CallImageService can call the result later
// with the ending and the bytes it sends. The order is the user, two login fields, album, name,
// ending, address, bytes.
ImageServiceArguments UploadFile02Arguments(const QString& album, const QString& name, const QString& address) {
    return [=](const QString& ext, const QByteArray& bytes) -> QList<SoapArgument> {
        return {CurrentUserName, LoginField(5), LoginField(6), album, name, ext, address, bytes};
    };
}
}  // namespace

// Judges whether an unanswered send reached the service. Unknown means a list could not be
// fetched. Found needs the album's service stamp to parse, to be no older than since and to differ
// from the cached stamp, and the album to hold the address with the sent size in KB. newFile, when
// given, is then filled as one row with the stamp in column 4.
ChangeSeen ReplacementWentUp(const QString& album, const QString& address, qint64 kb, const QDateTime& since,
                             Table* newFile) {
    const std::optional<Table> albums = ServiceAlbumList();
    if (!albums) return ChangeSeen::Unknown;
    QString stamp;
    for (int r = 0; r < albums->rows() && stamp.isEmpty(); ++r)
        if (albums->value(r, AlbumListField::Name) == album) stamp = albums->value(r, AlbumListField::Stamp);
    // The replacement gave the album a new stamp: not older than the send, and not the one known
    // before it (stamps of one second apart the service keeps apart).
    QString known;
    for (int r = 0; r < AlbumList.rows() && known.isEmpty(); ++r)
        if (AlbumList.value(r, AlbumListField::Name) == album) known = AlbumList.value(r, AlbumListField::Stamp);
    const std::optional<QDateTime> changed = vb::DateTimeFromText(stamp);
    if (!changed || *changed < since || stamp == known) return ChangeSeen::Absent;
    const std::optional<Table> files = ServiceAlbumFiles(album);
    if (!files) return ChangeSeen::Unknown;
    for (int r = 0; r < files->rows() && !files->isNull(); ++r) {
        if (files->value(r, kFileInfoAddress) != address) continue;
        if (files->value(r, kNewFileToFileInfo[0][1]) != QString::number(kb)) return ChangeSeen::Absent;
        if (newFile) {
            *newFile = Table(1, kNewFileAlbumStamp + 1);
            for (const auto& [to, from] : kNewFileToFileInfo) newFile->set(0, to, files->value(r, from));
            newFile->set(0, kNewFileAlbumStamp, stamp);
        }
        return ChangeSeen::Found;
    }
    return ChangeSeen::Absent;
}

// Codes match exactly, and kUploadNoFile is shown as its own text. Any reply not listed gets the
// 0006 message.
QString ReplacementFailureMessage(const QString& reply) {
    static const QList<QPair<QString, QString>> kMessages{
        {kError_0000, QStringLiteral("错误 0000，上传失败：网络中断，请稍候再试。")},
        {kError_0001, QStringLiteral("错误 0001，上传失败。")},
        {kError_0002, QStringLiteral("错误 0002，上传失败。")},
        {kError_0003, QStringLiteral("错误 0003，上传失败。")},
        {kError_0004, QStringLiteral("错误 0004：上传失败！网络空间已满，请您删除部份文件或扩容后再试。")},
        {kError_0005, QStringLiteral("错误 0005：上传失败！网络空间已过期，请您给网络空间继费后再试。")},
        {kUploadNoFile, kUploadNoFile},
        {kUploadWrongType, QStringLiteral("不支持此文件类型上传，上传失败！")},
    };
    for (const auto& [code, message] : kMessages)
        if (reply == code) return message;
    return QStringLiteral("错误 0006：上传失败！意外错误，请您重新登录本软件再试。");
}

// The success stamp is removed and the separators unescaped; what remains is parsed as a NewFile
// table in the same form ReplacementWentUp builds.
void RecordReplacement(const QString& reply, const QString& album, const QString& address) {
    const QString text = UnescapeTableSeparators(QString(reply).remove(kOK_0001Stamp));
    RecordReplacementTable(ParseTableText(QStringLiteral("NewFile"), text), album, address);
}

// A null table records nothing. The album stamp is written only when labDownDirFlag is "1", while
// AlbumFiles and its cache file change only when the address is among AlbumFiles' rows.
void RecordReplacementTable(const Table& newFile, const QString& album, const QString& address) {
    if (newFile.isNull()) return;

    int fileRow = -1;
    if (!AlbumFiles.isNull())
        for (int r = 0; r < AlbumFiles.rows() && fileRow < 0; ++r)
            if (AlbumFiles.value(r, 0) == address) fileRow = r;

    QString oldStamp;
    bool stampRecorded = false;
    if (frm个人网站Labels::labDownDirFlag == u"1") {
        for (int r = AlbumList.rows() - 1; r >= 0; --r)  // the first row of the album counts
            if (AlbumList.value(r, AlbumListField::Name) == album) oldStamp = AlbumList.value(r, AlbumListField::Stamp);
        // RecordAlbumStamp's result is kept so that a failed list write restores oldStamp only
        // when a new stamp was really written.
        stampRecorded = RecordAlbumStamp(album, newFile.value(0, kNewFileAlbumStamp));
    }
    if (fileRow < 0) return;
    // Works on a copy, so AlbumFiles changes only after the cache file is written. An empty list
    // path skips the write and still updates AlbumFiles.
    Table updated = AlbumFiles;
    for (const auto& [from, to] : kNewFileToFileInfo) updated.set(fileRow, to, newFile.value(0, from));
    const QString listFile = AlbumFileListPath(album);
    // Both caches or neither: when the list cannot be kept (the writer has said why), the album's
    // stamp goes back as it was, so the next opening reads the list from the service. The
    // replacement itself is done either way.
    if (!listFile.isEmpty() && !WriteCacheTable(updated, listFile, QStringLiteral("FileInfo"))) {
        if (stampRecorded) RecordAlbumStamp(album, oldStamp);
        return;
    }
    AlbumFiles = updated;
}

// The member's local copy of a replaced picture sits under UpLoadPicture, then the album, then the
// shown name with the file's ending.
QString LocalThumbnailPath(const QString& album, const QString& name, const QString& ext) {
    return MemberPath({QStringLiteral("UpLoadPicture"), album, name + ext});
}

// ---- the window's logic

void SingleFileUploadController::cmdSearch_Click() {
    // The window stays disabled while the chooser is open. It is enabled again on cancel, by
    // chooseFile itself, or in the catch when an exception escapes.
    const QString filter = ReplacementChooserFilter(frm上传单个文件Labels::labWebPath);
    CALL_REQUIRED_HOOK(view.enableWindow, false);
    const QString chosen = prompts::current().openFile(QStringLiteral("打开"), filter, QString());
    if (chosen.isEmpty()) {
        CALL_REQUIRED_HOOK(view.enableWindow, true);
        return;
    }
    try {
        CALL_REQUIRED_HOOK(view.setPath, chosen);
        // The pending events are processed so the new path appears in the box before chooseFile
        // reads it back from there.
        CALL_REQUIRED_HOOK(view.doEvents);
        chooseFile();
    } catch (const std::exception& e) {
        CALL_REQUIRED_HOOK(view.enableWindow, true);
        const auto* vbe = dynamic_cast<const VbError*>(&e);
        // A library's own words (English) stay in the log.
        if (!vbe) qWarning("tavolin: choosing the replacement file: %s", e.what());
        MsgBox(QStringLiteral("错误！ ") + (vbe ? vbe->description() : QStringLiteral("遇到意外错误，请您稍后再试...")), vbInformation,
               QStringLiteral("提示"));
    }
}

// The path is read from the box, not from the chooser, so what is judged is what the box shows. A
// given-up read leaves everything as it was; any other outcome forgets the previous picture and
// resets TurnCount. A refusal also empties the box.
void SingleFileUploadController::chooseFile() {
    const QString path = AskRequiredHook(view.pathText);
    const ChosenFileVerdict v = JudgeChosenFile(path, AskRequiredHook(view.picZipTicked), frm上传单个文件Labels::labWebPath);
    if (v.givenUp) {
        // The window is going: nothing told, nothing chosen.
        CALL_REQUIRED_HOOK(view.enableWindow, true);
        return;
    }
    m_chosen = QImage();
    m_chosenPath.clear();
    // The notice speaks of the file chosen now: one chosen before (and kept past 重新选择) may have
    // been over 500 KB where this one is not.
    CALL_REQUIRED_HOOK(view.setSelectInfo, v.refused ? QString() : v.selectInfo);
    if (v.refused) {
        MsgBox(v.message, vbInformation, RefusalTitle(v.message, vb::Trim(path)));
        CALL_REQUIRED_HOOK(view.setPath, QString());
    } else {
        if (v.enableTurns) CALL_REQUIRED_HOOK(view.enableTurns, true);
        if (v.show == ChosenShow::Preview) {
            m_chosen = v.picture;
            m_chosenPath = vb::Trim(path);
            CALL_REQUIRED_HOOK(view.fitPreview, m_chosen);
        } else if (v.show != ChosenShow::Nothing)
            CALL_REQUIRED_HOOK(view.showListPicture, v.show);
    }
    TurnCount = 0;
    CALL_REQUIRED_HOOK(view.enableWindow, true);
}

// The turn button is disabled during the work and enabled again both on the give-up return and at
// the end. The picture is reread only when the typed path differs from m_chosenPath. TurnCount
// advances only when loadTurnSource takes the picture, and the angle is count x 90, so two steps
// of 1 give 180.
void SingleFileUploadController::Turn(int step) {
    CALL_REQUIRED_HOOK(view.enableTurnButton, step, false);
    // Every turn starts again from the chosen file: the picture shown is always the file turned
    // by TurnCount quarter turns.
    REQUIRE_HOOK(view.loadTurnSource);
    if (const QString path = vb::Trim(AskRequiredHook(view.pathText)); path != m_chosenPath) {
        std::optional<QImage> read = ReadPreviewCopy(path);
        if (!read) {
            CALL_REQUIRED_HOOK(view.enableTurnButton, step, true);
            return;
        }
        m_chosen = *std::move(read);
        m_chosenPath = path;
    }
    if (view.loadTurnSource && !m_chosen.isNull() && view.loadTurnSource(m_chosen)) {
        TurnCount = NextTurnCount(TurnCount, step);
        TurnAngle = float(TurnCount * 90);
        REQUIRE_HOOK(view.showTurned);
        if (view.showTurned) view.showTurned(TurnAngle);
    }
    CALL_REQUIRED_HOOK(view.enableTurnButton, step, true);
}

void SingleFileUploadController::cheWatermarkAndBorder_Click(bool ticked) {
    // A ticked watermark locks the compression choice with the locked caption, since
    // DecideUploadRoute sends a watermarked jpg or bmp through the composer whatever its size.
    CALL_REQUIRED_HOOK(view.lockPicZip, ticked, ticked ? kPicZipLockedCaption : kPicZipCaption);
}

void SingleFileUploadController::cmdSetWaterMark_Click() { CALL_REQUIRED_HOOK(view.openWatermarkSettings); }

// Forgetting m_chosenPath as well makes the next Turn reread the file, even if the same path is
// chosen again.
void SingleFileUploadController::cmdReSelect_Click() {
    CALL_REQUIRED_HOOK(view.clearPreview);
    CALL_REQUIRED_HOOK(view.setPath, QString());
    CALL_REQUIRED_HOOK(view.enableSearch, true);
    CALL_REQUIRED_HOOK(view.enableTurns, false);
    CALL_REQUIRED_HOOK(view.showWait, false, QString());
    TurnCount = 0;
    m_chosen = QImage();
    m_chosenPath.clear();
}

void SingleFileUploadController::endWait() { CALL_REQUIRED_HOOK(view.showWait, false, kUploadingCaption); }

void SingleFileUploadController::tell(const QString& text, const QString& title) {
    // Each box that tells the outcome finds the wait gone.
    endWait();
    MsgBox(text, vbInformation, title);
}

// The steps run in order: screenshot warning on first use, controls disabled, wait shown, typed
// path checked again, file prepared, file sent. On success sendReplacement closes the window and
// the wait is left as it is; every other outcome ends the wait and enables upload again. A
// composed temporary file is deleted after a failed send, while a file sent as chosen stays.
void SingleFileUploadController::cmdUploadFiles_Click() {
    if (GetUserSetting(UcsHintScreenshotSingle).isEmpty()) {
        frm个人网站Labels::labUploadJM = QStringLiteral("3");
        CALL_REQUIRED_HOOK(view.showScreenshotWarning);
    }
    CALL_REQUIRED_HOOK(view.enableSearch, false);
    CALL_REQUIRED_HOOK(view.enableUpload, false);
    CALL_REQUIRED_HOOK(view.showWait, true, kUploadingCaption);

    const QString typed = AskRequiredHook(view.pathText);
    const QString p = vb::Trim(typed);
    // A path typed into the box never went through the chooser's rules: one of another format is
    // refused here, before anything is sent.
    QString formatRefusal = p.isEmpty() ? QString() : ReplacementFormatRefusal(frm上传单个文件Labels::labWebPath, p);
    // The picture check runs only on an existing file that passed the format rules. A missing file
    // goes on to preparation without that check.
    if (formatRefusal.isEmpty() && !p.isEmpty() && QFileInfo(p).isFile()) {
        const std::optional<QString> refusal = NotAPictureRefusal(p, vb::Right(typed, 4).toLower());
        if (!refusal) {
            // The window is going: nothing is sent.
            endWait();
            CALL_REQUIRED_HOOK(view.enableSearch, true);
            CALL_REQUIRED_HOOK(view.enableUpload, true);
            return;
        }
        formatRefusal = *refusal;
    }
    if (!formatRefusal.isEmpty()) tell(formatRefusal, RefusalTitle(formatRefusal, p));
    try {
        if (!p.isEmpty() && formatRefusal.isEmpty()) {
            CALL_REQUIRED_HOOK(view.setUploadNow, p);
            const std::optional<ReplacementFile> send = prepareReplacement(p, vb::Right(typed, 4).toLower());
            if (!send) {
                // The disk refused the prepared picture: nothing is sent, the window stays.
                CALL_REQUIRED_HOOK(view.enableUpload, true);
                return;
            }
            // An empty path is the TooLarge case: the notice is already set, nothing is sent, and
            // the wait ends below.
            if (!send->path.isEmpty()) {
                if (sendReplacement(send->path)) return;
                if (send->prepared) QFile::remove(send->path);
            }
        }
    } catch (const VbError&) {
        // A cache that could not be written: the file went up, but the window stays open so the
        // member can send it again.
        tell(kServiceErrorMessage, QStringLiteral("提示"));
    }
    endWait();
    CALL_REQUIRED_HOOK(view.enableUpload, true);
}

// Returns an empty path for TooLarge and the chosen path, unprepared, for AsChosen. Otherwise it
// runs the composer and returns the prepared file in the member's folder, marked prepared so the
// caller deletes it after a failed send. A composer failure is told and yields nullopt.
std::optional<SingleFileUploadController::ReplacementFile> SingleFileUploadController::prepareReplacement(const QString& p, const QString& ext) {
    const UploadRoute route = DecideUploadRoute(ext, FileSizeKb(p), AskRequiredHook(view.watermarkTicked),
                                                AskRequiredHook(view.picZipTicked), TurnCount, PictureKindDiffersFromName(p));
    if (route == UploadRoute::TooLarge) {
        CALL_REQUIRED_HOOK(view.setSelectInfo, kReplaceTooLargeNotice);
        return ReplacementFile{};
    }
    if (route == UploadRoute::AsChosen) return ReplacementFile{p, false};
    // Only a picture that can be turned is turned.
    REQUIRE_HOOK(view.runComposer);
    const UploadPictureRequest request =
        UploadPictureRequestFor(p, route == UploadRoute::PrepareWithOverlays, IsTurnablePicture(ext) ? TurnCount : 0);
    const PreparedPicture picture = view.runComposer ? view.runComposer(request) : PreparedPicture{};
    if (!picture.failure.isEmpty()) {
        tell(PreparationFailedText(picture.failure), QStringLiteral("提示"));
        return std::nullopt;
    }
    return ReplacementFile{UserFile(kPreparedPictureFile), true};
}

bool SingleFileUploadController::sendReplacement(const QString& send) {
    const QString album = frm上传单个文件Labels::labWebDir, address = frm上传单个文件Labels::labWebPath;
    // A negative size from FileSizeKb is taken as 0 for the look-up's size comparison.
    const qint64 kb = qMax<qint64>(0, FileSizeKb(send));
    // Sent again after no answer, the replacement is looked for first.
    Table found;
    const QString method = QStringLiteral("UploadFile02");
    const ChangeCall::Result r = m_replacement.send(
        method,
        [&](const ChangeSend& change) {
            return CallImageService(send, change, UploadFile02Arguments(album, frm上传单个文件Labels::labFileName, address));
        },
        [&](const QDateTime& since) { return ReplacementWentUp(album, address, kb, since, &found); });
    // With no answer the reply is taken as kError_0000, so a send that was neither found nor
    // answered gets that code's message below.
    const QString reply = r.answered() ? r.reply : kError_0000;
    if (r.held()) {
        endWait();
        TellChangesHeld();
    } else if (r.told()) {
        // The member was told to log in again with the new password: nothing more.
    } else if (r.unknown()) {
        TellChangeUnconfirmed(method);
        MarkAlbumFilesUnconfirmed(album);
    } else if (r.found() || ReplyStartsWith(reply, kOK_0001Stamp, Qt::CaseInsensitive)) {
        NoteAlbumFilesChanged(album);
        // A confirmed replacement found by the look-up is recorded from its table; an answered one
        // is recorded from the reply text.
        if (r.found())
            RecordReplacementTable(found, album, address);
        else
            RecordReplacement(reply, album, address);
        // 99 is the value ReplaceFile waits for before it reloads the file list.
        DialogState = 99;
        RefreshLocalThumbnail(send);
        tell(kReplaceDoneMessage, QStringLiteral("提示"));
        CALL_REQUIRED_HOOK(view.closeWindow);
        return true;
    } else {
        tell(ReplacementFailureMessage(reply), QStringLiteral("提示"));
    }
    return false;
}

// Works only for jpg, bmp and gif. It renders a thumbnail into the prepared-picture file, copies
// it into the member's UpLoadPicture folder under the album and shown name, shows it in the file
// manager's cell or list tab (index 15) and deletes the temporary JPEG. A failure or exception
// returns false, but the upload itself has already succeeded.
bool SingleFileUploadController::RefreshLocalThumbnail(const QString& path) {
    const QString ext = vb::Right(path, 4).toLower();
    if (ext != u".jpg" && ext != u".bmp" && ext != u".gif") return false;
    try {
        const QString jpeg = UserFile(kPreparedPictureFile);
        REQUIRE_HOOK(view.renderThumbnail);
        if (!view.renderThumbnail || !view.renderThumbnail(path, jpeg)) return false;
        if (QFileInfo::exists(jpeg)) {
            const QString thumbnail =
                LocalThumbnailPath(frm上传单个文件Labels::labWebDir, frm上传单个文件Labels::labFileName, ext);
            QDir().mkpath(QFileInfo(thumbnail).path());
            QFile prepared(jpeg);
            if (!prepared.open(QIODevice::ReadOnly)) return false;
            if (!WriteCacheFile(thumbnail, prepared.readAll())) return false;
            const int index = frm上传单个文件Labels::labIndex == u"15" ? 15 : frm上传单个文件Labels::labIndex.toInt();
            CALL_REQUIRED_HOOK(view.showInFileManager, index, thumbnail);
            QFile::remove(jpeg);
        }
        CALL_REQUIRED_HOOK(view.clearTurnPreview);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
