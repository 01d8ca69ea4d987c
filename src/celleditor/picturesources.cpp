/*
 * Prepares a picture the member picks for a cell and records the cut made from it. PictureFileType
 * and OversizePictureMessage settle the file's kind and whether its length is refused.
 * ReadChosenPicture applies that rule and then reads a copy sized for the crop, CellCropSource
 * hands the path, sizes and copy to the crop dialog, and RecordCellCut writes the confirmed cut
 * back into the shared CellRecord and PendingPictures. CellRecord entries 1 and 2 hold the cell's
 * width and height in pixels as text; EditedCellSize and CellCropSource both read them.
 * FitGifForeground, SizeDialogTexts and the materials address builders serve the dialogs around
 * that path.
 */
#include "celleditor/picturesources.h"

#include "foundation/servicecall.h"
#include "imaging/cropdialog.h"
#include "imaging/wholepicture.h"
#include "platform/picturekind.h"
#include "platform/prompts.h"
#include "platform/serviceconfig.h"
#include "platform/twips.h"
#include "platform/vbtext.h"
#include "site/sitemodel.h"
#include "state/celleditorstate.h"
#include "state/imagingstate.h"
#include "state/sitestate.h"

#include <QFileInfo>

#include <limits>

QString PictureFileType(const QString& path) {
    // By the name alone, "C:\a.GIF " trims to end in ".GIF" and lowers to ".gif"; a path shorter
    // than four characters gives all of it.
    const QString byName = vb::Trim(path).right(4).toLower();
    // A picture of another kind than its name says is measured, held to its size rule and sent as
    // what it is: a PNG named ".jpg" must not go up as a hosted ".jpg" that holds PNG bytes.
    const QString byContent = PictureKindEnding(PictureKind(vb::Trim(path)));
    // When the bytes give no ending, the name decides, which is how ReadChosenPicture recognises
    // ".swf".
    return byContent.isEmpty() ? byName : byContent;
}

QString OversizePictureMessage(const QString& path) {
    const QString trimmed = vb::Trim(path);
    const QString type = PictureFileType(path);
    // JPEG and BMP pass at any length; the type is read from the content, so a PNG renamed ".jpg"
    // is still held to the limit.
    if (type == QLatin1String(".jpg") || type == QLatin1String(".bmp")) return QString();
    const QFileInfo info(trimmed);
    // A missing path or a folder passes; only an existing file whose UploadSizeKb is above 500 is
    // refused.
    if (!info.isFile() || UploadSizeKb(info.size()) <= 500) return QString();
    return QStringLiteral("错误！文件：") + trimmed + QStringLiteral(" 的大小超出500K！");
}

QSize EditedCellSize() {
    // Each side is held to 0..32767, so a negative entry gives 0 and one above 32767 gives 32767.
    const auto side = [](int entry) { return int(vb::RoundClamped(vb::Val(CellRecord.value(entry)), 0, 32767)); };
    return QSize(side(1), side(2));
}

std::optional<ChosenPicture> ReadChosenPicture(const QString& path, const QString& title, QSize cell) {
    if (const QString message = OversizePictureMessage(path); !message.isEmpty()) {
        // The message is shown here, under the caller's title, so the caller sees only nullopt.
        MsgBox(message, vbInformation, title);
        return std::nullopt;
    }
    // A Flash file skips the read, and both members stay null.
    if (PictureFileType(path) == QLatin1String(".swf")) return ChosenPicture{};
    // Measured by its header, read at the size the crop shows it: the whole photo is read only
    // where it is sent.
    const QString p = vb::Trim(path);
    ChosenPicture chosen{QImage(), PictureSizeAsShown(p)};
    // When the header gives no size, the side is unbounded, so the whole picture is read and its
    // own size is then taken from the copy.
    const int side = chosen.natural.isValid() ? CropCopySide(chosen.natural, cell) : std::numeric_limits<int>::max();
    std::optional<QImage> read = ReadPickedPicture(p, side);
    // A failed read is not reported here.
    if (!read || read->isNull()) return std::nullopt;
    chosen.copy = *std::move(read);
    if (!chosen.natural.isValid()) chosen.natural = chosen.copy.size();
    return chosen;
}

CropSource CellCropSource(const QString& path, const ChosenPicture& picture, bool foreground) {
    const auto twipsOf = [](const QString& pixels) {
        const double n = CropFrameNumber(pixels);
        // A frame entry that CropFrameNumber gives as negative becomes -1 rather than being
        // scaled.
        return n < 0 ? -1 : n * twips::kPerPixel;
    };
    return CropSource{vb::Trim(path), picture.natural, picture.copy, twipsOf(CellRecord.value(1)),
                      twipsOf(CellRecord.value(2)), CellScratchPicturePath(foreground)};
}

void RecordCellCut(const CropCut& cut, bool foreground) {
    // The size as the record's text: "150", a fraction with its decimals.
    const auto pixelText = [](double twipsValue) { return QString::number(twipsValue / twips::kPerPixel, 'g', 15); };
    // A record too short to hold the foreground entries 4 to 7 is grown to 14 entries first, so
    // the writes below never index past its end.
    if (CellRecord.size() < 8) CellRecord.resize(14);
    if (!foreground) {
        CellRecord[3] = cut.output;
        PendingPictures.set(PendingPicture::BackgroundRow, PendingPicture::LocalFile, cut.output);
    } else {
        CellRecord[4] = cut.output;
        CellRecord[5] = pixelText(cut.frameWidth);
        CellRecord[6] = pixelText(cut.frameHeight);
        CellRecord[7] = QStringLiteral("11");
        PendingPictures.set(PendingPicture::ForegroundRow, PendingPicture::LocalFile, cut.output);
    }
    // This is set after both stores, so the finished mode only ever follows a recorded cut.
    CropTargetMode = CropTarget::Finished;
}

GifFit FitGifForeground(int w, int h, int cw, int ch) {
    GifFit fit{QString::number(cw), QString::number(ch), w, h};
    // A scaled side keeps its fraction in the record, as the runtime writes a double.
    const auto text = [](double v) { return QString::number(v, 'g', 15); };
    double width = w, height = h;
    // Example: a 400 × 300 GIF in a 200 × 200 cell is too wide, so its height scales to 200 × 300
    // / 400 = 150. The record gets "200" and "150" and the boxes 200 × 150. A height of 150 fits,
    // so the second step is skipped.
    if (width > cw) {
        const double scaled = double(cw) * height / width;
        fit.recordWidth = QString::number(cw);
        fit.recordHeight = text(scaled);
        width = cw;
        // The box keeps the side rounded half to even, while the record keeps the unrounded
        // fraction.
        height = double(vb::RoundHalfEven(scaled));
    }
    // This is checked on the already narrowed sizes, so a picture still too tall shrinks again;
    // then the height entry takes the cell's number and the width the fraction.
    if (height > ch) {
        const double scaled = double(ch) * width / height;
        fit.recordHeight = QString::number(ch);
        fit.recordWidth = text(scaled);
        height = ch;
        width = double(vb::RoundHalfEven(scaled));
    }
    fit.boxWidth = int(width);
    fit.boxHeight = int(height);
    return fit;
}

PictureSizeDialogTexts SizeDialogTexts(bool foreground, const QString& cellWidth, const QString& cellHeight) {
    PictureSizeDialogTexts t;
    const QString size = cellWidth + QStringLiteral("×") + cellHeight + QStringLiteral("(像素)]");
    t.opt1 = QStringLiteral("按图像比例缩小并剪裁（推荐）");
    if (foreground) {
        t.caption = QStringLiteral("前景图片设置");
        t.label1 = QStringLiteral("您所选的图片的尺寸大于当前设置区域的尺寸[") + size + QStringLiteral("，请您选择以下的处理方式：");
        t.option2 = QStringLiteral("自动缩放到填满当前设置区域（不推荐，因为会使图片变形）");
        t.cropMode = 1;
    } else {
        t.caption = QStringLiteral("背景图片设置");
        t.label1 = QStringLiteral("您所选的图片的尺寸大小与当前设置区域的尺寸[") + size +
                   QStringLiteral("不相符，请您选择以下的处理方式：");
        t.option2 = QStringLiteral("平铺到整个区域中。");
        t.cropMode = 0;
    }
    return t;
}

QString MaterialsPageNumber(const QString& cell) {
    if (cell == QLatin1String("19")) return QStringLiteral("13");
    if (cell == QLatin1String("20")) return QStringLiteral("14");
    if (cell == QLatin1String("21")) return QStringLiteral("15");
    if (cell == QLatin1String("24")) return QStringLiteral("7");
    return cell;
}

QString MaterialsPageUrl(bool foreground, const QString& cell) {
    return QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Materials) +
           QStringLiteral("/pwtd/sc01/") + (foreground ? QStringLiteral("qj") : QStringLiteral("bj")) +
           MaterialsPageNumber(cell) + QStringLiteral(".aspx");
}
