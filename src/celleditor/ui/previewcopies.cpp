#include "celleditor/ui/previewcopies.h"

#include "imaging/wholepicture.h"
#include "platform/paths.h"
#include "platform/workaside.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QRectF>

#include <algorithm>

PreviewCopies::PreviewCopies(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

void PreviewCopies::prepare(const QString& path, QSize shown, bool background) {
    if (path.isEmpty() || !shown.isValid() || shown.isEmpty()) return;
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    const QDateTime modified = info.lastModified();
    const auto known = m_copies.constFind(key);
    if (known != m_copies.cend() && known->shown == shown && known->background == background &&
        known->modified == modified)
        return;
    Copy copy{shown, background, modified, QString()};
    const QString kind = PictureKind(key);
    const QSize own = PictureSizeAsShown(key);
    // A picture no larger than it shows costs the engine no more than a copy would.
    const bool larger = own.isValid() && (background ? own.width() > shown.width() || own.height() > shown.height()
                                                     : own.width() * qint64(own.height()) >
                                                           shown.width() * qint64(shown.height()));
    if (larger && kind != QLatin1String("GIF") && !kind.isEmpty() && m_dir.isValid()) {
        // A background is laid at its own scale from the cell's corner: the part the cell shows, as
        // it is; a foreground is drawn at its shown size.
        const QRectF part = background ? QRectF(0, 0, std::min(own.width(), shown.width()),
                                                std::min(own.height(), shown.height()))
                                       : QRectF(QPointF(0, 0), QSizeF(own));
        const QSize size = background ? part.size().toSize() : shown;
        const QString file = m_dir.filePath(QStringLiteral("preview%1.png").arg(++m_made));
        const std::optional<bool> written = ResultAside<bool>([key, part, size, file] {
            const QImage picture = ReadPicturePart(key, part, size);
            // Given up, the folder may be going with its window: nothing is written into it.
            if (picture.isNull() || AsideWorkStopped()) return false;
            // Through the safe writer as every file is: a copy cut short by a full disk is never shown.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            return picture.save(&buffer, "PNG") &&
                   paths::WriteFileSafelyOrError(file, bytes, paths::Durability::Scratch) == 0;
        });
        // Given up (the member closed a window): nothing is known of this picture yet.
        if (!written) return;
        if (*written) copy.file = file;
    }
    m_copies.insert(key, copy);
}

QString PreviewCopies::copyOf(const QString& path) const {
    return m_copies.value(QFileInfo(path).absoluteFilePath()).file;
}

void PreviewCopies::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    if (!url.isLocalFile()) return;
    const QString file = copyOf(url.toLocalFile());
    if (file.isEmpty()) return;
    info.redirect(QUrl::fromLocalFile(file));
    ++m_served;
}
