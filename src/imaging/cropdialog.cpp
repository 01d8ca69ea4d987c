#include "imaging/cropdialog.h"

#include "foundation/folders.h"
#include "imaging/dibsection.h"
#include "imaging/jpegwriter.h"
#include "imaging/watermarkdialog.h"
#include "imaging/wholepicture.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "platform/workaside.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int kJpegQuality = 95;

// The cut's size and the picture's place in it, in the cut's pixels: the frame's place and size to
// the nearest pixel, halves to the even one, as the grab took them.
struct CutPlace {
    QSize size;
    QRectF picture;
};

CutPlace PlaceOfCut(const CropGeometry& g) {
    const auto px = [](double t) { return double(vb::RoundHalfEven(t / twips::kPerPixel)); };
    CutPlace place;
    place.size = QSize(int(px(g.frame.width)), int(px(g.frame.height)));
    place.picture = QRectF(g.picture.left / twips::kPerPixel - px(g.frame.left), g.picture.top / twips::kPerPixel - px(g.frame.top),
                           g.picture.width / twips::kPerPixel, g.picture.height / twips::kPerPixel);
    return place;
}

// Where a point of the unturned picture (its own pixels) lies once turned quarterTurns clockwise.
QTransform TurnMapping(int quarterTurns, QSize natural) {
    return QImage::trueMatrix(QTransform().rotate(90.0 * quarterTurns), natural.width(), natural.height());
}

}  // namespace

double CropFrameNumber(const QString& text) {
    const auto v = CropGeometry::numberOf(text);
    if (!v || qAbs(*v) > std::numeric_limits<qint32>::max()) return -1;
    return double(vb::RoundHalfEven(*v));
}

int CropCopySide(QSize natural, QSize frame) {
    const int longer = std::max(natural.width(), natural.height());
    if (longer <= 0 || frame.width() <= 0 || frame.height() <= 0) return std::max(longer, 1);
    // The first fit's scale (Form_Load's: it only shrinks).
    const double w = natural.width(), h = natural.height();
    double scale = 1;
    if (frame.height() > frame.width() && h > 2.0 * frame.height())
        scale = 2.0 * frame.height() / h;
    else if (w > 2.0 * frame.width())
        scale = 2.0 * frame.width() / w;
    return std::clamp(int(std::ceil(2 * scale * longer)), 1, longer);
}

QImage ReadTurnedPart(const QString& path, QSize natural, int quarterTurns, const QRectF& part, QSize size) {
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    const QTransform turn = TurnMapping(quarterTurns, natural);
    const QImage read = ReadPicturePart(path, turn.inverted().mapRect(part), quarterTurns % 2 ? size.transposed() : size);
    if (read.isNull() || quarterTurns == 0) return read;
    return read.transformed(QTransform().rotate(90.0 * quarterTurns));
}

CropDialogController::CropDialogController(CropDialogView view) : m_view(std::move(view)) {}

void CropDialogController::load(CropSource source) {
    m_source = std::move(source);
    m_source.path = vb::Trim(m_source.path);
    const double frameW = m_source.frameWidth >= 0 ? m_source.frameWidth : geometry.frame.width;
    const double frameH = m_source.frameHeight >= 0 ? m_source.frameHeight : geometry.frame.height;
    if (m_source.copy.isNull() && !m_source.path.isEmpty()) {
        // Through the whole-picture check, as every picked picture: a file cut short gives no
        // picture to cut from, never one padded with grey. Read at the size the dialog shows it.
        if (!m_source.natural.isValid()) m_source.natural = PictureSizeAsShown(m_source.path);
        const QSize frame(int(std::lround(frameW / twips::kPerPixel)), int(std::lround(frameH / twips::kPerPixel)));
        // Given up (the member closed the window meanwhile), it shows nothing before it goes.
        m_source.copy = ReadWholePicture(m_source.path, m_source.natural.isValid() ? CropCopySide(m_source.natural, frame)
                                                                                  : std::numeric_limits<int>::max())
                            .value_or(QImage());
    }
    m_unturned = std::exchange(m_source.copy, QImage());
    m_shown = m_unturned;
    m_natural = m_unturned.isNull() ? QSize(0, 0) : m_source.natural.isValid() ? m_source.natural : m_unturned.size();
    // Placed by its own size, shown from its copy. A missing picture leaves the canvas empty
    // (nothing of its own size to place).
    geometry.load(frameW, frameH, twips::FromPixels(m_natural.width()), twips::FromPixels(m_natural.height()));
    m_quarterTurns = 0;
    CALL_REQUIRED_HOOK(m_view.showPicture, m_shown);
    CALL_REQUIRED_HOOK(m_view.place, geometry);
}

bool CropDialogController::quarterTurn(int direction) {
    REQUIRE_HOOK(m_view.turnedPreview);
    if (!m_view.turnedPreview || m_unturned.isNull()) return false;
    m_quarterTurns = qint16((m_quarterTurns + direction) % 4);
    const QImage turned = m_view.turnedPreview(m_unturned, m_quarterTurns * 90);
    if (turned.isNull()) return false;
    // The turned picture is kept as "savepic.bmp", which the upload windows read as well.
    cDIBSection1 file;
    if (!file.CreateFromHandle(turned, 0, 0, -1, -1) || !file.SaveBitmap(MemberPath({QStringLiteral("savepic.bmp")})))
        return false;
    m_shown = turned;
    CALL_REQUIRED_HOOK(m_view.showPicture, m_shown);
    const QSize natural = turnedNatural();
    geometry.takePicture(twips::FromPixels(natural.width()), twips::FromPixels(natural.height()));
    CALL_REQUIRED_HOOK(m_view.place, geometry);
    return true;
}

CropCutRead CropDialogController::cutToRead() const {
    const CutPlace place = PlaceOfCut(geometry);
    CropCutRead asked;
    asked.size = place.size;
    const QSize natural = turnedNatural();
    if (place.size.isEmpty() || m_shown.isNull() || natural.isEmpty() || place.picture.isEmpty()) return asked;
    // The cut's whole pixels the picture reaches, and what of the picture (its own pixels) they
    // show: read from the file onto exactly those pixels.
    const QRect reached = place.picture.toAlignedRect().intersected(QRect(QPoint(0, 0), place.size));
    if (reached.isEmpty()) return asked;
    const double kx = place.picture.width() / natural.width(), ky = place.picture.height() / natural.height();
    const QRectF under((reached.x() - place.picture.x()) / kx, (reached.y() - place.picture.y()) / ky, reached.width() / kx,
                       reached.height() / ky);
    asked.reached = reached;
    asked.part = CropViewPart{m_source.path, m_natural, m_quarterTurns, under, reached.size()};
    return asked;
}

QImage ReadCropCut(const CropCutRead& asked) {
    if (asked.size.isEmpty()) return QImage();
    QImage cut(asked.size, QImage::Format_RGB32);
    if (cut.isNull()) return cut;
    cut.fill(Qt::white);
    if (asked.reached.isEmpty()) return cut;
    const CropViewPart& p = asked.part;
    const QImage part = ReadTurnedPart(p.path, p.natural, p.quarterTurns, p.part, p.size);
    if (part.isNull()) return QImage();
    QPainter painter(&cut);
    painter.drawImage(asked.reached.topLeft(), part);
    return cut;
}

namespace {

// Whether a part is read at the picture's own scale, where the read hands on whole pixels.
bool AtOwnScale(const QRectF& part, QSize size) {
    return qAbs(part.width() - size.width()) < 1e-4 * size.width() && qAbs(part.height() - size.height()) < 1e-4 * size.height();
}

}  // namespace

QImage CropCutFromShownPart(const CropCutRead& asked, const CropViewPart& shown, const QImage& read) {
    const CropViewPart& p = asked.part;
    if (asked.size.isEmpty() || asked.reached.isEmpty() || read.isNull() || read.size() != shown.size) return QImage();
    if (p.path != shown.path || p.natural != shown.natural || p.quarterTurns != shown.quarterTurns) return QImage();
    if (!AtOwnScale(p.part, p.size) || !AtOwnScale(shown.part, shown.size)) return QImage();
    // Placed as the read places each part: on whole pixels of the unturned picture.
    const int turns = ((p.quarterTurns % 4) + 4) % 4;
    const QTransform back = TurnMapping(turns, p.natural).inverted();
    const QRectF cutPart = back.mapRect(p.part), shownPart = back.mapRect(shown.part);
    const QPoint offset(int(std::round(cutPart.x())) - int(std::round(shownPart.x())),
                        int(std::round(cutPart.y())) - int(std::round(shownPart.y())));
    const QImage unturned = turns ? read.transformed(QTransform().rotate(-90.0 * turns)) : read;
    const QRect within(offset, turns % 2 ? p.size.transposed() : p.size);
    if (!unturned.rect().contains(within)) return QImage();
    QImage part = unturned.copy(within);
    if (turns) part = part.transformed(QTransform().rotate(90.0 * turns));
    QImage cut(asked.size, QImage::Format_RGB32);
    if (cut.isNull()) return cut;
    cut.fill(Qt::white);
    QPainter painter(&cut);
    painter.drawImage(asked.reached.topLeft(), part);
    return cut;
}

std::optional<QImage> CropDialogController::preview() const {
    return ResultAside<QImage>([asked = cutToRead()] { return ReadCropCut(asked); });
}

void CropDialogController::prepareConfirm() {
    if (geometry.canvas.width > geometry.viewportWidth || geometry.canvas.height > geometry.viewportHeight) {
        if (m_view.maximise) m_view.maximise();
    }
}

std::optional<CropCut> CropDialogController::confirm() {
    prepareConfirm();
    // The frame is out of the picture; the cut is made from the file, not the screen.
    if (m_view.setFrameVisible) m_view.setFrameVisible(false);
    const std::optional<QImage> cut = preview();
    if (m_view.setFrameVisible) m_view.setFrameVisible(true);
    // Given up: the window is going, and nothing is written.
    if (!cut) return std::nullopt;
    return confirmWith(*cut);
}

std::optional<CropCut> CropDialogController::confirmWith(const QImage& cut) {
    // The file that was shown is gone or no longer whole: no cut of a white canvas in its place.
    if (cut.isNull() && !m_shown.isNull() && !PlaceOfCut(geometry).size.isEmpty()) {
        TellPictureRefused(m_source.path);
        return std::nullopt;
    }
    try {
        cDIBSection1 grab;
        if (!grab.CreateFromHandle(cut, 0, 0, -1, -1) || !grab.SaveBitmap(MemberTempPath(QStringLiteral("~temp.tmp"))))
            throw VbError(VbError::PathFileAccess, QStringLiteral("路径/文件访问错误"));
        cDIBSection dib;
        dib.CreateFromPicture(StdPicture{cut});
        WriteJpegFile(dib, m_source.output, kJpegQuality);
    } catch (const VbError& e) {
        ShowWatermarkError(e);
        return std::nullopt;
    }
    return CropCut{m_source.output, geometry.frame.width, geometry.frame.height};
}

std::optional<CropViewPart> CropDialogController::viewPartFor(QRect visible) const {
    const QSize natural = turnedNatural();
    if (m_shown.isNull() || natural.isEmpty() || m_source.path.isEmpty() || visible.isEmpty()) return std::nullopt;
    const double shownWidth = geometry.picture.width / twips::kPerPixel;
    const double shownHeight = geometry.picture.height / twips::kPerPixel;
    // The copy serves while the view shows no more of the picture's pixels than the copy holds.
    if (shownWidth <= m_shown.width() * 1.05 && shownHeight <= m_shown.height() * 1.05) return std::nullopt;
    const double kx = shownWidth / natural.width(), ky = shownHeight / natural.height();
    const QRectF part(visible.x() / kx, visible.y() / ky, visible.width() / kx, visible.height() / ky);
    return CropViewPart{m_source.path, m_natural, m_quarterTurns, part, visible.size()};
}
