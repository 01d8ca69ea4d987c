/*
 * Draws the movie held by a FlashPlayback on a stage of fixed size, either on screen scaled to fit
 * or into an image through renderStage. A timer is started and stopped from the playback's
 * onChange. It repaints at the movie's frame rate while the movie plays and stops itself once
 * playback has ended. Tutorial movies show a slide, cropped and slowly closing in on the current
 * scene's highlight, with a pulsing outline, a caption to its right and a progress line. Other
 * movies get a placeholder sign with the frame count. Slide images are read once per path and kept
 * in slides.
 */
#include "platform/ui/flashcontrol.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The slide fills the left 680 pixels. The caption column starts 16 pixels to its right and keeps
// a 12-pixel margin on its other sides.
constexpr QRect kSlideArea(0, 0, 680, FlashControl::kStageHeight);
constexpr QRect kCaptionArea(696, 12, FlashControl::kStageWidth - 708, FlashControl::kStageHeight - 24);

// The part of the slide around the highlight, with the aspect of the slide area; it closes in
// slowly over the scene, so a playing movie moves and a paused one stands still.
QRectF cropAround(const QRect& highlight, const QSize& slide, double progress) {
    const double aspect = double(kSlideArea.width()) / kSlideArea.height();
    // Small controls keep some of their surroundings, so the member sees where they are.
    double w = std::max({highlight.width() * 1.6, highlight.height() * 1.6 * aspect, 420.0});
    // The part shrinks from 1.2 times its size at the scene's start to the size itself at the end:
    // a 500-pixel part begins 600 wide.
    w *= 1.2 - 0.2 * progress;
    double h = w / aspect;
    // Neither wider nor taller than the slide, the aspect kept. After both caps the part fits
    // within the slide whenever the slide is larger than it in one direction.
    if (w > slide.width()) { w = slide.width(); h = w / aspect; }
    if (h > slide.height()) { h = slide.height(); w = h * aspect; }
    // Centred on the highlight where it fits; a highlight larger than the part shown (a whole
    // slide, a canvas) shows from its top and left, where its title and first line stand, not
    // from its middle.
    const auto start = [](double from, double length, double part) { return length > part ? from : from + (length - part) / 2; };
    // The clamp keeps the part inside the slide. A highlight at x 100, 200 wide, in a 600-wide
    // part would start at -100 and is pinned at 0. qMax keeps the upper bound from falling below
    // the lower one.
    const double x = qBound(0.0, start(highlight.x(), highlight.width(), w), qMax(0.0, slide.width() - w));
    const double y = qBound(0.0, start(highlight.y(), highlight.height(), h), qMax(0.0, slide.height() - h));
    return QRectF(x, y, w, h);
}

void progressLine(QPainter& p, int frame, int total, const QColor& color) {
    // Frame 0 draws nothing and the last frame (total - 1) spans the whole stage; with one frame
    // or none the line stays empty.
    const double part = total > 1 ? double(frame) / (total - 1) : 0;
    p.fillRect(QRectF(0, FlashControl::kStageHeight - 3, FlashControl::kStageWidth * part, 3), color);
}

}  // namespace

FlashControl::FlashControl(QWidget* parent, FlashPlayback::Clock clock) : QWidget(parent), flash(std::move(clock)) {
    // paintEvent fills the whole widget itself before drawing, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    repaint = new QTimer(this);
    // Each tick repaints. Once playback has stopped, the next tick still draws the final state
    // before the timer stops.
    connect(repaint, &QTimer::timeout, this, [this] {
        update();
        if (!flash.IsPlaying()) repaint->stop();
    });
    // Every change of playback repaints and restarts or stops the timer.
    flash.onChange = [this] { followPlayback(); };
}

void FlashControl::followPlayback() {
    update();
    if (flash.IsPlaying() && flash.movie()) {
        // The interval follows the movie's frame rate, never under 10 ms: 25 frames a second gives
        // 40 ms, and rates above 100 repaint 100 times a second.
        repaint->start(qMax(10, int(1000 / flash.movie()->rate)));
    } else {
        repaint->stop();
    }
}

// Each path is read once. A missing or unreadable file is kept too, as a null image that callers
// check with isNull, so it is not read again.
const QImage& FlashControl::slide(const FlashMovie& movie, const QString& name) {
    const QString path = movie.folder + QLatin1Char('/') + name;
    auto it = slides.find(path);
    if (it == slides.end()) it = slides.insert(path, QImage(path));
    return *it;
}

// Paints the stage at its own size, without the on-screen scaling; with no movie the image is
// plain white.
QImage FlashControl::renderStage() {
    QImage image(kStageWidth, kStageHeight, QImage::Format_RGB32);
    QPainter p(&image);
    paintStage(p);
    return image;
}

void FlashControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!flash.movie()) return;
    // "ShowAll": the whole stage, scaled with its aspect kept and centred.
    const double scale = qMin(double(width()) / kStageWidth, double(height()) / kStageHeight);
    p.translate((width() - kStageWidth * scale) / 2, (height() - kStageHeight * scale) / 2);
    p.scale(scale, scale);
    // Keeps everything paintStage draws off the margins around the scaled stage.
    p.setClipRect(QRect(0, 0, kStageWidth, kStageHeight));
    paintStage(p);
}

void FlashControl::paintStage(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(QRect(0, 0, kStageWidth, kStageHeight), Qt::white);
    const FlashMovie* movie = flash.movie();
    if (!movie) return;
    const int frame = flash.FrameNum();
    // Only Kind::Swf gets the placeholder; every other kind is drawn as a tutorial.
    if (movie->kind == FlashMovie::Kind::Swf) {
        paintPlaceholder(p, *movie, frame);
    } else {
        paintTutorial(p, *movie, frame);
    }
}

void FlashControl::paintTutorial(QPainter& p, const FlashMovie& movie, int frame) {
    p.fillRect(QRect(0, 0, kStageWidth, kStageHeight), QColor(0xF4, 0xF7, 0xFB));
    // When no scene covers the frame, only the background and the progress line are drawn.
    if (const FlashScene* scene = movie.sceneAt(frame)) {
        const QImage& picture = slide(movie, scene->slide);
        // span is at least 1, so a one-frame scene does not divide by zero. Frame 15 of a scene
        // from 10 to 30 gives a progress of 0.25.
        const double span = qMax(1, scene->lastFrame - scene->firstFrame);
        const double progress = qBound(0.0, (frame - scene->firstFrame) / span, 1.0);
        if (!picture.isNull()) {
            const QRectF crop = cropAround(scene->highlight, picture.size(), progress);
            // The crop is stretched over the slide area; since it has the area's aspect, the slide
            // keeps its proportions.
            p.drawImage(QRectF(kSlideArea), picture, crop);
            // The highlight, mapped from the slide into the area, with a slow pulse.
            const double sx = kSlideArea.width() / crop.width();
            const double sy = kSlideArea.height() / crop.height();
            const QRectF mark((scene->highlight.x() - crop.x()) * sx, (scene->highlight.y() - crop.y()) * sy,
                              scene->highlight.width() * sx, scene->highlight.height() * sy);
            QColor color(0xF0, 0x7A, 0x10);
            // |sin| swings the alpha between 150 and 250, one swing about every 12.6 frames, so it
            // moves only as frames advance.
            color.setAlpha(150 + int(100 * std::fabs(std::sin(frame * 0.25))));
            p.setPen(QPen(color, 3));
            p.setBrush(Qt::NoBrush);
            // The outline lies 3 pixels outside the highlight, so it does not cover the
            // highlighted edge.
            p.drawRoundedRect(mark.adjusted(-3, -3, 3, 3), 4, 4);
        } else {
            p.fillRect(kSlideArea, QColor(0xDD, 0xDD, 0xDD));
        }
        // The caption column is white whether or not a slide was drawn.
        p.fillRect(QRect(kSlideArea.right() + 1, 0, kStageWidth - kSlideArea.width(), kStageHeight), Qt::white);
        QFont font = p.font();
        font.setPixelSize(17);
        p.setFont(font);
        p.setPen(QColor(0x22, 0x33, 0x44));
        // The caption wraps within its column and is centred vertically.
        p.drawText(kCaptionArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, scene->caption);
    }
    progressLine(p, frame, movie.totalFrames, QColor(0x3A, 0x7B, 0xD5));
}

void FlashControl::paintPlaceholder(QPainter& p, const FlashMovie& movie, int frame) {
    p.fillRect(QRect(0, 0, kStageWidth, kStageHeight), QColor(0x40, 0x44, 0x4A));
    // The sign: a rounded square with an "f".
    const QRect sign(kStageWidth / 2 - 150, kStageHeight / 2 - 40, 80, 80);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x2A, 0x2A));
    p.drawRoundedRect(sign, 14, 14);
    QFont font = p.font();
    font.setPixelSize(60);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(sign, Qt::AlignCenter, QStringLiteral("f"));
    font.setPixelSize(26);
    font.setItalic(false);
    p.setFont(font);
    // The frame number and total, in the same bold face at 26 pixels, to the right of the sign.
    p.drawText(QRect(sign.right() + 24, sign.top(), 300, sign.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1/%2").arg(frame).arg(movie.totalFrames));
    progressLine(p, frame, movie.totalFrames, QColor(0xE0, 0xE0, 0xE0));
}
