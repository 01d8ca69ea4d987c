#include "foundation/downloads.h"

#include "foundation/cachefiles.h"
#include "foundation/shareddata.h"
#include "platform/heldfiles.h"
#include "platform/httpfetch.h"
#include "platform/prompts.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// True when the row may be skipped: asked for, and the file is there with exactly the expected
// size (compared as text, so "0123" or " 123" never match).
bool alreadyPresent(const Grid& list, int row) {
    if (list.value(row, 3) != QLatin1String("1")) return false;
    const qint64 size = CacheFileSize(list.value(row, 1));
    return size >= 0 && QString::number(size) == list.value(row, 2);
}

// Reads the whole response and gives it to the cache writer, which replaces the old file only with
// a complete one (or, on a disk that refuses it, holds it for the run). False, with the old file
// untouched, when the transfer broke off, the body was empty or the writer could not keep it.
bool saveResponse(httpfetch::Response& response, const QString& path) {
    if (path.isEmpty()) throw VbError(VbError::PathFileAccess, QStringLiteral("路径/文件访问错误"));
    QByteArray body;
    char piece[httpfetch::kPieceSize];
    while (true) {
        const qint64 n = response.read(piece, sizeof piece);
        if (n <= 0) break;
        body.append(piece, n);
    }
    if (response.failed() || body.isEmpty()) return false;
    return WriteCacheFile(path, body);
}

// The text is read as lines and joined, so line breaks never separate the letters of the tag.
bool holdsNoHtmlTag(QByteArray text) {
    text.replace('\r', QByteArray()).replace('\n', QByteArray());
    return !text.toUpper().contains("<HTML>");
}

}  // namespace

bool DownloadGridFiles(DownloadProgress& bar, int percent) {
    Grid& list = frmDB::grdT[0];
    const double start = double(vb::RoundHalfEven(bar.value()));
    double target = double(vb::RoundHalfEven(bar.maximum() * percent / 100.0));
    if (target < start) target = start + 1;
    bar.setVisible(true);
    bar.refresh();

    std::unique_ptr<httpfetch::Session> session = httpfetch::OpenSession();
    if (!session) {
        bar.setValue(target);
        return false;
    }
    const int n = list.rows() - 1;
    for (int i = 1; i <= n; ++i) {
        if (!alreadyPresent(list, i)) {
            bool fetched = false;
            if (std::unique_ptr<httpfetch::Response> response = session->open(list.value(i, 0)))
                fetched = saveResponse(*response, list.value(i, 1));
            list.set(i, 4, fetched ? QStringLiteral("1") : QStringLiteral("0"));
        }
        const double v = start + (target - start) * i / n;
        if (bar.maximum() >= v) {
            bar.setValue(v);
            bar.refresh();
        }
    }
    session.reset();
    if (percent == 100) bar.setVisible(false);

    bool result = false;
    for (int i = 1; i <= n; ++i)
        if (!list.value(i, 1).isEmpty()) result = IsDownloadedFileValid(list.value(i, 1));
    return result;
}

bool AddressNotFound(const QString& url) {
    const std::unique_ptr<httpfetch::Session> session = httpfetch::OpenSession();
    if (!session || session->open(url)) return false;
    const int status = session->lastStatus();
    return status == 404 || status == 410;
}

bool IsDownloadedFileValid(const QString& path) {
    if (const QByteArray* held = HeldFileCopy(path)) return !held->isEmpty() && holdsNoHtmlTag(*held);
    if (!QFileInfo(path).isFile()) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // The system's words (English) go to the log; the member reads what could not be read.
        qWarning("tavolin: cannot read %s: %s", qUtf8Printable(path), qUtf8Printable(f.errorString()));
        MsgBox(QStringLiteral("无法读取文件 ") + QFileInfo(path).fileName() + QStringLiteral("。"), vbInformation,
               QStringLiteral("错误提示"));
        return false;
    }
    return holdsNoHtmlTag(f.readAll());
}
