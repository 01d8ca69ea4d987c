#include "celleditor/writetext.h"

#include "foundation/folders.h"
#include "foundation/htmltext.h"
#include "imaging/dibsection.h"
#include "imaging/jpegwriter.h"
#include "imaging/watermarkdialog.h"
#include "imaging/wholepicture.h"
#include "platform/serviceconfig.h"
#include "platform/twips.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "platform/workaside.h"
#include "site/pagegenerators.h"
#include "site/sitemodel.h"
#include "state/celleditorwindowlabels.h"
#include "state/loginstate.h"
#include "state/sitestate.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace {

constexpr int kJpegQuality = 95;
constexpr double kStartPoints = 15.75;

// Twips to whole pixels, halves to the even one.
int twipsToPixels(double t) { return int(vb::RoundHalfEven(t / twips::kPerPixel)); }

}  // namespace

OverlayLabel InitialWriteTextLabel(const QString& fontName) {
    OverlayLabel label;
    label.font.setFamily(fontName);
    SetFontPoints(label.font, kStartPoints);
    label.foreColor = QColor(255, 255, 128);
    label.backColor = Qt::white;
    label.transparent = true;
    label.frame = OverlayFrame::None;
    return label;
}

namespace {

QImage readToWriteOn(const QString& path) {
    if (!ReadingWithinBound(path)) return QImage();
    QImageReader reader(path);
    // The screenshot dialog's captures carry no picture extension.
    reader.setDecideFormatFromContent(true);
    // A phone's photo upright, as the gate reads it: what is written on it is saved upright.
    reader.setAutoTransform(true);
    return reader.read();
}

}  // namespace

std::optional<QImage> LoadPictureToWriteOn(const QString& path) {
    AllowWholePictureReaders();
    if (path.isEmpty()) return QImage();
    // Read whole, since its shown size may be its own: aside, while the wait cursor shows. The
    // check of the whole file before it is part of the read: it too takes a second on a large photo.
    return ResultAside<QImage>([path] { return readToWriteOn(path); });
}

std::optional<QImage> LoadShownPictureToWriteOn(const QString& path, const QString& xzFlag, const QString& qjw,
                                                const QString& qjh) {
    AllowWholePictureReaders();
    if (path.isEmpty()) return QImage();
    // The reduction of a large photo takes as long as a part of its read: it goes aside with it.
    return ResultAside<QImage>([path, xzFlag, qjw, qjh] {
        const QImage whole = readToWriteOn(path);
        return PictureAtShownSize(whole, WriteTextShownSize(whole, xzFlag, qjw, qjh));
    });
}

QImage PictureAtShownSize(const QImage& picture, QSize shown) {
    if (picture.isNull() || shown.isEmpty()) return QImage();
    if (picture.size() == shown) return picture;
    // An average over each pixel's area: a photo reduced by picking a pixel (or blending two) for
    // each shows its fine detail as a zigzag, and the writing is published at this size.
    return picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QSize WriteTextShownSize(const QImage& picture, const QString& xzFlag, const QString& qjw, const QString& qjh) {
    const QString w = vb::Trim(qjw), h = vb::Trim(qjh);
    if (xzFlag == QLatin1String("1") && vb::IsNumeric(w) && vb::IsNumeric(h)) {
        const QSize sized(twipsToPixels(vb::Val(w) * twips::kPerPixel), twipsToPixels(vb::Val(h) * twips::kPerPixel));
        if (sized.width() > 0 && sized.height() > 0) return sized;
    }
    return picture.size();
}

QPoint CentredInWriteArea(const QSize& item) {
    return QPoint(int((twips::ToPixels(kWriteAreaWidth) - item.width()) / 2),
                  int((twips::ToPixels(kWriteAreaHeight) - item.height()) / 2));
}

QImage ComposeWrittenPicture(const QImage& picture, const QSize& shown, const OverlayLabel& label,
                             const QPoint& labelOffset) {
    if (shown.isEmpty()) return QImage();
    QImage out(shown, QImage::Format_RGB32);
    // Where the picture does not reach (none read) the grey of the editing area shows.
    out.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&out);
    if (!picture.isNull()) p.drawImage(QPoint(0, 0), PictureAtShownSize(picture, shown));
    // The painter clips to the picture: text beyond its edge is not kept.
    if (!label.text.isEmpty()) DrawOverlayLabel(p, labelOffset, label);
    p.end();
    return out;
}

void KeepWriteTextGrab(const QImage& composition) {
    const QString path = MemberTempPath(QStringLiteral("T.tmp"));
    QFile::remove(path);
    cDIBSection1 grab;
    if (composition.isNull() || !grab.CreateFromHandle(composition, 0, 0, -1, -1) || !grab.SaveBitmap(path))
        throw VbError(VbError::PathFileAccess, QStringLiteral("路径/文件访问错误"));
}

QString WrittenPicturePath(const QString& xzFlag) { return CellScratchPicturePath(xzFlag != QLatin1String("0")); }

bool SaveWrittenPicture(const QImage& composition) {
    const QString flag = CellEditorWindowLabels::labXZFlag;
    const QString target = WrittenPicturePath(flag);
    try {
        KeepWriteTextGrab(composition);
        cDIBSection dib;
        dib.CreateFromPicture(StdPicture{composition});
        // The safe write replaces the target whole, so a failed write leaves the older file.
        WriteJpegFile(dib, target, kJpegQuality);
    } catch (const VbError& e) {
        ShowWatermarkError(e);
        return false;
    }
    QFile::remove(MemberTempPath(QStringLiteral("T.tmp")));
    const int entry = flag == QLatin1String("0") ? 3 : 4;
    while (CellRecord.size() <= entry) CellRecord.append(QString());
    CellRecord[entry] = target;
    CellEditorWindowLabels::labXZFlag = QStringLiteral("OK");
    return true;
}

QString WriteTextAdUrl(const QDate& today) {
    return QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Advertising) +
           QStringLiteral("/pwtd/") + WeeklyFolderName(today) + QStringLiteral("/setpic1.html") + AdvertisementPageQuery();
}
