#include "hostedfiles/thumbnailcache.h"

#include "foundation/cachefiles.h"
#include "foundation/folders.h"
#include "foundation/htmltext.h"
#include "imaging/wholepicture.h"
#include "platform/paths.h"
#include "platform/vbtext.h"
#include "state/loginstate.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace {
const QString kRootAlbum = QStringLiteral("根目录");
const QString kThumbnails = QStringLiteral("UpLoadPicture");
}  // namespace

QString PageThumbnailPath(const QString& album, const QString& storedName) {
    // The whole stored name, extension and letter case kept: "p1.jpg" and "p1.png" are two files
    // with two thumbnails. The ending is one no stored name (a preview cache file) and no cache
    // file of the earlier naming (name less extension + ".dat") can have, so neither is ever
    // taken for a page thumbnail.
    return MemberPath({kThumbnails, album, storedName + QStringLiteral(".thumb")});
}

QString PageThumbnailAddress(const QString& fileUrl, const QString& album, const QString& storedName) {
    const QString url = fileUrl.endsWith(storedName)
                            ? fileUrl
                            : fileUrl.left(qMax<qsizetype>(0, fileUrl.size() - storedName.size())) + storedName;
    return HostedFileAddress(url, album, storedName) + QStringLiteral(".jpg");
}

QString PreviewThumbnailPath(const QString& album, const QString& storedName) {
    return album == kRootAlbum ? MemberPath({kThumbnails, storedName}) : MemberPath({kThumbnails, album, storedName});
}

QString PreviewThumbnailAddress(const QString& fileUrl, const QString& album, const QString& storedName) {
    return HostedFileAddress(fileUrl, album, storedName) + fileUrl.right(4);
}

bool ThumbnailWanted(const QString& cacheFile, const QString& announcedBytes) {
    const qint64 size = CacheFileSize(cacheFile);
    if (size < 0 || !vb::IsNumeric(announcedBytes)) return true;
    return vb::RoundHalfEven(vb::Val(announcedBytes)) != size;
}

QImage LoadPictureFile(const QString& path) {
    // Through the cache's reader: a thumbnail the disk refused is held for the run.
    QByteArray bytes = ReadCacheFile(path);
    // The service's file is no better bounded than one on the member's disk.
    if (!ReadingWithinBound(bytes)) return QImage();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QImage MissingFilePicture() {
    static const QImage picture = [] {
        QImage img(120, 90, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(238, 238, 238));
        QPainter p(&img);
        p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DashLine));
        p.drawRect(QRectF(0.5, 0.5, 118, 88));
        p.setPen(QColor(160, 0, 0));
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(14);
        p.setFont(font);
        p.drawText(QRectF(0, 0, 120, 90), Qt::AlignCenter, QStringLiteral("文件已丢失"));
        return img;
    }();
    return picture;
}

QImage FlashPicture() {
    // A red tile with a white "f" stroke, drawn once.
    static const QImage picture = [] {
        QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(204, 0, 0));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
        QPen pen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath f;
        f.moveTo(44, 16);
        f.cubicTo(30, 10, 26, 20, 26, 30);
        f.lineTo(24, 50);
        p.drawPath(f);
        p.drawLine(QPointF(17, 31), QPointF(40, 31));
        return img;
    }();
    return picture;
}
