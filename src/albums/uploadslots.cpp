#include "albums/uploadslots.h"

#include "foundation/folders.h"
#include "foundation/servicecall.h"
#include "imaging/dibsection.h"
#include "imaging/wholepicture.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "state/imagingstate.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"
#include "state/uploadwindowlabels.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Thrown out of a slot's check when its read was given up.
struct PassGivenUp {};

constexpr int kSlotCount = 10;
constexpr int kSlotSizeLimit = 500;
const QChar kSlotsCR(QLatin1Char('\r'));

QString Trimmed(const QString& s) { return vb::Trim(s); }

// What the runtime said of a picture it could not load, with the file's name, so the member
// knows which of the chosen files it was: the one refusal of a picture, as the box shows it.
constexpr int kInvalidPictureError = 481;
VbError InvalidPicture(const QString& path) { return VbError(kInvalidPictureError, InvalidPictureMessage(path)); }

// A caption read as a number, as the runtime's conversion does; text that is no number is an
// error of the pass.
double Number(const QString& caption) {
    if (!vb::IsNumeric(caption)) throw VbError(13, QStringLiteral("类型不匹配"));
    return vb::Val(caption);
}

QSize NaturalOf(QSize pixels) { return QSize(twips::FromPixels(pixels.width()), twips::FromPixels(pixels.height())); }
}  // namespace

QSize FitIntoSquare(double w, double h, int L) {
    if (w <= L && h <= L) return QSize(int(w), int(h));
    // A side of 0 has no proportion to keep; the longer side still takes L.
    if (w <= 0 || h <= 0) return w > L ? QSize(L, 0) : QSize(0, L);
    if (w > L) {
        const qint64 hh = vb::RoundHalfEven(h * (L / w));
        if (hh <= L) return QSize(L, int(hh));
        return QSize(int(vb::RoundHalfEven(L / h * w)), L);
    }
    const qint64 ww = vb::RoundHalfEven(L / h * w);
    if (ww > L) return QSize(L, int(vb::RoundHalfEven(L / w * h)));
    return QSize(int(ww), L);
}

int SlotSizeValue(qint64 bytes) { return int(UploadSizeKb(bytes)); }

QString SlotFileType(const QString& path) {
    const QString type = path.right(4).toLower();
    static const QStringList known{".jpg", ".gif", ".bmp", ".png", ".swf"};
    return known.contains(type) ? type : QString();
}

QString SlotPictureType(const QString& path) {
    const QString type = SlotFileType(path);
    if (type.isEmpty() || type == QLatin1String(".swf")) return type;
    return PictureKindDiffersFromName(path) ? QStringLiteral(".jpg") : type;
}

std::optional<QImage> DecodeScaled(const QString& path, int maxSide) { return ReadWholePicture(path, maxSide); }

SlotProbe DiskProbe() {
    SlotProbe p;
    p.exists = [](const QString& path) { return QFileInfo(path).isFile(); };
    p.length = [](const QString& path) { return QFileInfo(path).size(); };
    p.pictureSize = &PictureSizeAsShown;
    p.decode = &DecodeScaled;
    p.oversized = &OversizedPicture;
    return p;
}

namespace uploadslots {
QString FilterWithFlash() {
    return QStringLiteral(
        "图像文件(*.jpg;*.gif;*.png;*.bmp;*.swf)|*.jpg;*.gif;*.png;*.bmp;*.swf|JPEG文件(*.jpg)|*.jpg|GIF文件(*.gif)|*.gif|"
        "PNG文件(*.png)|*.png|BMP文件(*.bmp)|*.bmp|Flash文件(*.swf)|*.swf");
}
QString PicturesFilter() {
    return QStringLiteral(
        "图像文件(*.jpg;*.gif;*.png;*.bmp)|*.jpg;*.gif;*.png;*.bmp|JPEG文件(*.jpg)|*.jpg|GIF文件(*.gif)|*.gif|"
        "PNG文件(*.png)|*.png|BMP文件(*.bmp)|*.bmp");
}
QString MissingMessage(const QString& path) { return QStringLiteral("错误！文件：") + path + QStringLiteral(" 不存在。"); }
QString TooLargeMessage(const QString& path) {
    return QStringLiteral("错误！文件：") + path + QStringLiteral(" 的大小超出500K。") + kSlotsCR + kSlotsCR + QStringLiteral("无法上传此文件。");
}
QString EditFirstMessage(const QString& path) {
    return QStringLiteral("错误！文件：") + path + QStringLiteral(" 的大小超出500K。") + kSlotsCR + kSlotsCR +
           QStringLiteral("请您先用本软件的“图像编辑”功能把图像缩小并保存成小于500K的文件后再上传。");
}
QString OversizedMessage(const QString& path, QSize pixels) {
    return QStringLiteral("错误！文件：") + path + QStringLiteral(" 的") + TooLargePictureText(pixels);
}
QString UnreadableStatus() { return QStringLiteral("无效图片（不是图片或文件不完整），未上传。"); }
QString UnreadableStatus(const QString& path) {
    const QString kind = UnreadPictureKind(path);
    if (kind.isEmpty()) return UnreadableStatus();
    return kind + QStringLiteral(" 格式的图片，本软件不能读取，未上传。");
}
QString ConversionNote() { return QStringLiteral("文件大于500k，上传时将转换成 600×600 (像素)以内的图像。"); }
QString GroupsMessage(int chosen, int placed, int groups) {
    return QStringLiteral("您选择了 %1 个文件，大于当前可供使用的上传位置（%2个），将自动分为%3组（每组最多10个文件）来上传。")
        .arg(chosen)
        .arg(placed)
        .arg(groups);
}
QString DroppedMessage(int chosen, int placed) {
    return QStringLiteral("您选择了 %1 个文件，但当前只有 %2 个上传位置可供使用，").arg(chosen).arg(placed) + kSlotsCR + kSlotsCR +
           QStringLiteral("将选择其中的 %1 个文件上传，其余文件请在下次上传。").arg(placed);
}
QString LongStatusLines(const std::array<UploadSlot, 10>& slotList, const std::function<bool(const QString&)>& fitsCell) {
    QStringList texts;
    QList<QStringList> numbers;
    for (int i = 0; i < int(slotList.size()); ++i) {
        const QString text = slotList[size_t(i)].status.trimmed();
        if (text.isEmpty() || fitsCell(text)) continue;
        qsizetype at = texts.indexOf(text);
        if (at < 0) {
            at = texts.size();
            texts << text;
            numbers << QStringList();
        }
        numbers[at] << QString::number(i + 1);
    }
    QStringList lines;
    for (qsizetype k = 0; k < texts.size(); ++k) lines << numbers[k].join(QStringLiteral("、")) + QStringLiteral("：") + texts[k];
    return lines.join(QLatin1Char('\n'));
}
}  // namespace uploadslots

std::array<RingBox, 10> UploadSlotsController::InitialRing() {
    std::array<RingBox, 10> r{};
    for (int i = 0; i < kSlotCount; ++i) r[size_t(i)].left = uploadslots::kRingLeft + uploadslots::kRingStep * i;
    return r;
}

void UploadSlotsController::showSlot(int i) { CALL_REQUIRED_HOOK(view.showSlot, i); }

int UploadSlotsController::FilledSlots() const {
    return int(std::count_if(slot.begin(), slot.end(), [](const UploadSlot& s) { return !Trimmed(s.txtPath).isEmpty(); }));
}

void UploadSlotsController::setBusy(bool busy) {
    // A box shown in a pass has already freed the frame; the pass's end says nothing twice.
    if (m_busy == busy && !busy) return;
    m_busy = busy;
    CALL_REQUIRED_HOOK(view.setBusy, busy);
}

void UploadSlotsController::tell(const QString& text, const QString& title, bool passGoesOn) {
    const bool busy = m_busy;
    if (busy) setBusy(false);
    MsgBox(text, vbInformation, title);
    if (busy && passGoesOn) setBusy(true);
}

void UploadSlotsController::cmdSearch_Click(int index) {
    if (index < 0 || index >= kSlotCount) return;
    HideBigView();
    // The reading panel shows once there is something to read: behind the file dialog, before any
    // choice, it would tell of work that has not begun (the dialog is modal by itself).
    const bool withFlash = variant() == UploadVariant::Album && frm上传Labels::picAlbumVisible;
    const QStringList chosen = prompts::current().openFiles(
        QString(), QtFileFilter(withFlash ? uploadslots::FilterWithFlash() : uploadslots::PicturesFilter()), QString());
    if (chosen.isEmpty()) return;
    if (chosen.size() == 1) {
        // One name counts only as an ordinary file that is not hidden; anything else chosen alone
        // (a dot-file, a typed name of no file) leaves everything as it was.
        const QFileInfo file(chosen.first());
        if (!file.isFile() || file.isHidden()) return;
        setBusy(true);
        // A slot that shows a file is emptied first, whatever its button says after a run.
        if (slot[size_t(index)].cmdOperationEnabled) ClearSlot(index);
        slot[size_t(index)].txtPath = chosen.first();
        showSlot(index);
    } else {
        setBusy(true);
        PlaceFiles(chosen);
    }
    const bool checked = CheckAndShowSlots();
    if (checked && FilledSlots() > 0) {
        CALL_REQUIRED_HOOK(view.showUploadInfo, true);
        if (variant() == UploadVariant::Album) CALL_REQUIRED_HOOK(view.showStartHint);
    }
    setBusy(false);
}

int UploadSlotsController::PlaceFiles(const QStringList& paths) {
    const int n = int(paths.size());
    int placed = 0;
    for (int i = 0; i < kSlotCount && placed < n; ++i) {
        if (!slot[size_t(i)].txtPath.isEmpty()) continue;  // blanks are not empty here
        slot[size_t(i)].txtPath = paths[placed++];
        showSlot(i);
    }
    if (placed >= n) return placed;
    if (variant() == UploadVariant::Sized) {
        tell(uploadslots::DroppedMessage(n, placed), QStringLiteral("提示"));
        return placed;
    }
    // Indexes 0 to 9 stand for the group in the slots; the rest wait for later groups.
    data.GroupFileCount = n - placed + kSlotCount;
    data.GroupFiles = QStringList(data.GroupFileCount + 1);
    for (int k = placed; k < n; ++k) data.GroupFiles[kSlotCount + k - placed] = paths[k];
    data.LastGroupIndex = data.GroupFileCount % kSlotCount == 0 ? data.GroupFileCount / kSlotCount - 1 : data.GroupFileCount / kSlotCount;
    data.CurrentGroupIndex = 0;
    data.MoreGroupsPending = true;
    tell(uploadslots::GroupsMessage(n, placed, data.LastGroupIndex + 1), QStringLiteral("提示"));
    return placed;
}

bool UploadSlotsController::CheckAndShowSlots(bool perSlotErrors) {
    for (int i = 0; i < kSlotCount; ++i) {
        if (slot[size_t(i)].txtPath.isEmpty()) continue;
        // Paints (the progress of the pass) get through; input does not reach the disabled frame.
        QCoreApplication::processEvents();
        try {
            checkSlot(i);
        } catch (const PassGivenUp&) {
            return false;
        } catch (const VbError& e) {
            if (perSlotErrors) {
                // A file that is no picture keeps its slot and its status, so the run counts it as
                // a failure without sending it.
                if (slot[size_t(i)].unreadable) continue;
                slot[size_t(i)].status = e.description();
                slot[size_t(i)].txtPath.clear();
                showSlot(i);
                continue;
            }
            showSlot(i);
            // The pass ends at the refusal.
            tell(e.number() == kInvalidPictureError ? e.description() : QStringLiteral("错误！ ") + e.description(), QStringLiteral("提示"),
                 false);
            return false;
        }
    }
    return true;
}

void UploadSlotsController::DeleteCutFiles() {
    for (QString& cut : data.SlotCutFile) {
        if (!cut.isEmpty()) QFile::remove(cut);
        cut.clear();
    }
}

void UploadSlotsController::checkSlot(int i) {
    UploadSlot& s = slot[size_t(i)];
    const QString path = Trimmed(s.txtPath);
    if (!probe.exists(path)) {
        tell(uploadslots::MissingMessage(path));
        // A slot shown earlier would otherwise keep a thumbnail of a file that is not sent.
        if (s.picViewVisible) ClearSlot(i);
        s.txtPath.clear();
        showSlot(i);
        return;
    }
    // A slot shown, or found no picture by an earlier pass (told then, and kept to be counted as
    // a failure), is not judged again: the pass goes on to the files chosen since.
    if (s.picViewVisible || s.unreadable) return;
    // A file that no loader reads whole is marked, so the run never sends it, and can be cleared;
    // the pass stops at it with its name.
    auto unreadable = [&]() -> VbError {
        s.unreadable = true;
        s.status = uploadslots::UnreadableStatus(path);
        s.cmdOperationEnabled = true;
        showSlot(i);
        return InvalidPicture(path);
    };
    // A read given up (the member closed a window) ends the pass with nothing told or shown.
    const auto decoded = [this](const QString& file, int side) {
        std::optional<QImage> read = probe.decode(file, side);
        if (!read) throw PassGivenUp();
        return *std::move(read);
    };
    const int size = SlotSizeValue(probe.length(path));
    const QString type = SlotPictureType(path);
    const bool large = size > kSlotSizeLimit;
    auto refuse = [&](const QString& message, const QString& title = QString()) {
        tell(message, title);
        s.txtPath.clear();
        showSlot(i);
    };
    if (type.isEmpty()) return;  // no type: the slot stays chosen, without a word
    // A whole picture too large in pixels is refused as a file too large in bytes is: by its own
    // message, its slot emptied, the pass going on; under the title every picture refusal has.
    if (type != QLatin1String(".swf") && probe.oversized) {
        const QSize pixels = probe.oversized(path);
        if (pixels.isValid()) return refuse(uploadslots::OversizedMessage(path, pixels), QString::fromUtf16(kPictureRefusalTitle));
    }
    if (type == QLatin1String(".swf") || type == QLatin1String(".png")) {
        if (large) return refuse(uploadslots::TooLargeMessage(path));
        // A PNG is shown as its icon, but what goes up as a picture must be one.
        if (type == QLatin1String(".png") && decoded(path, uploadslots::kPreviewPixels).isNull()) throw unreadable();
        s.iconKey = type.mid(1) + QLatin1Char('1');
        s.picture = QImage();
        s.picViewVisible = true;
        s.cmdOperationEnabled = true;
        showSlot(i);
        return;
    }
    const bool turnable = type == QLatin1String(".jpg") || type == QLatin1String(".bmp");
    if (large) {
        if (type == QLatin1String(".gif")) return refuse(uploadslots::EditFirstMessage(path));
        if (variant() == UploadVariant::Album) {
            if (!AskRequiredHook(view.picZipTicked)) return refuse(uploadslots::EditFirstMessage(path));
            s.status = uploadslots::ConversionNote();
        }
    }
    QSize pixels = probe.pictureSize(path);
    if (!pixels.isValid()) throw unreadable();
    // Wider or taller than the sized window's widget asks: cut to that size first.
    const bool cutFirst = variant() == UploadVariant::Sized && (Number(frm个人网站Labels::labWidth) < NaturalOf(pixels).width() ||
                                                                Number(frm个人网站Labels::labHeight) < NaturalOf(pixels).height());
    CropSource crop{path, pixels, QImage(), CropFrameNumber(frm个人网站Labels::labWidth),
                    CropFrameNumber(frm个人网站Labels::labHeight), QString()};
    // The whole picture is read before anything is shown or cut from it: a file cut short never
    // reaches the crop, whose own output would be whole. One read serves the slot and the crop:
    // at the size the crop shows it when a cut follows.
    const QSize framePixels(int(std::lround(crop.frameWidth / twips::kPerPixel)), int(std::lround(crop.frameHeight / twips::kPerPixel)));
    const int side = cutFirst ? std::max(uploadslots::kPreviewPixels, CropCopySide(pixels, framePixels)) : uploadslots::kPreviewPixels;
    QImage picture = decoded(path, side);
    if (picture.isNull()) throw unreadable();
    if (cutFirst) {
        // A cut that was not confirmed leaves no file and empties the slot; an older cut is
        // never taken.
        const QString cut = MemberPath({QStringLiteral("Cut") + QString::number(i) + QStringLiteral(".jpg")});
        QFile::remove(cut);
        crop.copy = std::exchange(picture, QImage());
        crop.output = cut;
        CropTargetMode = CropTarget::UploadSlot;
        CALL_REQUIRED_HOOK(view.openCropDialog, crop);
        crop.copy = QImage();
        if (!probe.exists(cut)) {
            s.txtPath.clear();
            s.status.clear();
            showSlot(i);
            return;
        }
        data.SlotCutFile[size_t(i)] = cut;
        pixels = probe.pictureSize(cut);
        if (!pixels.isValid()) throw unreadable();
        picture = decoded(cut, uploadslots::kPreviewPixels);
        if (picture.isNull()) throw unreadable();
    }
    setThumbnail(s, picture, NaturalOf(pixels));
    s.cmdLeftEnabled = s.cmdRightEnabled = turnable;
    s.picViewVisible = true;
    s.cmdOperationEnabled = true;
    showSlot(i);
}

void UploadSlotsController::setThumbnail(UploadSlot& s, const QImage& picture, QSize natural) {
    s.picture = picture;
    s.iconKey.clear();
    s.natural = natural;
    s.thumb = FitIntoSquare(natural.width(), natural.height(), uploadslots::kThumbSide);
    s.thumbLeft = (uploadslots::kThumbSide - s.thumb.width()) / 2.0;
    s.thumbTop = (uploadslots::kThumbSide - s.thumb.height()) / 2.0;
}

void UploadSlotsController::emptySlot(int i) {
    UploadSlot& s = slot[size_t(i)];
    s.progress = SlotProgress::None;
    s.bytesSent = s.bytesTotal = 0;
    // The cut copy is kept for a retry until its slot starts afresh.
    if (!data.SlotCutFile[size_t(i)].isEmpty()) QFile::remove(data.SlotCutFile[size_t(i)]);
    s.picture = QImage();
    s.iconKey.clear();
    s.picViewVisible = false;
    s.unreadable = false;
    s.txtPath.clear();
    s.txtMemo.clear();
    s.cmdOperationEnabled = false;
    s.status.clear();
    s.cmdLeftEnabled = s.cmdRightEnabled = false;
    data.SlotRotation[size_t(i)] = 0;
    data.SlotCutFile[size_t(i)].clear();
}

void UploadSlotsController::ClearSlot(int index) {
    if (index < 0 || index >= kSlotCount) return;
    emptySlot(index);
    HideBigView();
    showSlot(index);
}

void UploadSlotsController::cmdReSelect_Click() {
    for (int i = 0; i < kSlotCount; ++i) {
        emptySlot(i);
        slot[size_t(i)].cmdOperationCaption = QStringLiteral("取 消");
        slot[size_t(i)].cmdSearchEnabled = true;
        showSlot(i);
    }
    CALL_REQUIRED_HOOK(view.showUploadInfo, false);
    labUpload = QStringLiteral("1");
    CALL_REQUIRED_HOOK(view.showUploadReady);
}

bool UploadSlotsController::Turn(int index, int direction) {
    if (index < 0 || index >= kSlotCount) return false;
    UploadSlot& s = slot[size_t(index)];
    bool& button = direction < 0 ? s.cmdLeftEnabled : s.cmdRightEnabled;
    button = false;
    showSlot(index);
    bool turned = false;
    [&] {
        const QString cut = data.SlotCutFile[size_t(index)];
        const QString file = variant() == UploadVariant::Sized && !cut.isEmpty() ? cut : Trimmed(s.txtPath);
        if (!QFileInfo(file).isFile()) return;
        const std::optional<QImage> read = DecodeScaled(file, uploadslots::kPreviewPixels);
        if (!read || read->isNull()) return;
        const QImage& source = *read;
        int rotation = data.SlotRotation[size_t(index)] + (direction < 0 ? -1 : 1);
        if (rotation == 4 || rotation == -4) rotation = 0;
        REQUIRE_HOOK(view.turnedPreview);
        if (!view.turnedPreview) return;
        const QImage preview = view.turnedPreview(source, rotation * 90);
        if (preview.isNull()) return;
        // The album window's right turn keeps its scratch picture in the program folder.
        const QString folder =
            variant() == UploadVariant::Album && direction > 0 ? paths::DataRoot() : UserFolder;
        const QString scratch = folder + QStringLiteral("/savepic.bmp");
        cDIBSection1 bitmap;
        if (!bitmap.CreateFromHandle(preview, 0, 0, -1, -1) || !bitmap.SaveBitmap(scratch)) return;
        const QImage saved(scratch);
        if (saved.isNull()) return;
        // The new count holds only once the thumbnail shows it, so what is sent is what is seen.
        setThumbnail(s, saved, NaturalOf(saved.size()));
        data.SlotRotation[size_t(index)] = rotation;
        turned = true;
    }();
    button = true;
    showSlot(index);
    return turned;
}

void UploadSlotsController::showBig(const QImage& picture, const QString& iconKey, QSize natural) {
    bigView.picture = picture;
    bigView.iconKey = iconKey;
    bigView.size = iconKey.isEmpty() ? FitIntoSquare(natural.width(), natural.height(), uploadslots::kBigViewSide)
                                     : QSize(uploadslots::kIconSide, uploadslots::kIconSide);
    bigView.left = (uploadslots::kBigViewSide - bigView.size.width()) / 2.0;
    bigView.top = (uploadslots::kBigViewSide - bigView.size.height()) / 2.0;
    bigView.imageVisible = true;
    bigView.visible = true;
}

void UploadSlotsController::imgView_MouseMove(int index) {
    if (index < 0 || index >= kSlotCount) return;
    const UploadSlot& s = slot[size_t(index)];
    const QString path = Trimmed(s.txtPath);
    if (path.isEmpty()) return;
    const QString ext = SlotPictureType(path);
    bigView.imageVisible = false;
    if (ext == QLatin1String(".swf") || ext == QLatin1String(".png"))
        showBig(QImage(), ext.mid(1) + QLatin1Char('2'), QSize());
    else if (ext == QLatin1String(".jpg") || ext == QLatin1String(".gif") || ext == QLatin1String(".bmp"))
        showBig(s.picture, s.iconKey, s.natural);
    CALL_REQUIRED_HOOK(view.showBigView);
}

void UploadSlotsController::imgUpload_MouseMove(int index) {
    if (index < 0 || index >= kSlotCount) return;
    const RingBox& box = ring[size_t(index)];
    bigView.imageVisible = false;
    showBig(box.picture, box.iconKey, box.natural);
    CALL_REQUIRED_HOOK(view.showBigView);
}

void UploadSlotsController::HideBigView() {
    if (!bigView.visible) return;
    bigView.visible = false;
    CALL_REQUIRED_HOOK(view.showBigView);
}

void UploadSlotsController::AddRecentUploadThumb(int slotIndex) {
    if (slotIndex < 0 || slotIndex >= kSlotCount) return;
    const int n = int(vb::RoundClamped(vb::Val(labPX), 0, kSlotCount - 1));
    const int t = kSlotCount - 1 - n;
    labPX = QString::number((n + 1) % kSlotCount);
    const UploadSlot& s = slot[size_t(slotIndex)];
    RingBox& box = ring[size_t(t)];
    box.picture = s.picture;
    box.iconKey = s.iconKey;
    box.natural = s.natural;
    box.size = s.thumb;
    box.imageLeft = (uploadslots::kRingBox - box.size.width()) / 2.0;
    box.imageTop = (uploadslots::kRingBox - box.size.height()) / 2.0;
    for (RingBox& b : ring) b.left += uploadslots::kRingStep;
    box.left = uploadslots::kRingLeft;
    box.imageVisible = true;
    CALL_REQUIRED_HOOK(view.showRing);
}
