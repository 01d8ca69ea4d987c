/*
 * Turns bytes into a FlashMovie and keeps a playback clock over it. ReadFlashMovie picks the
 * reader by the first bytes: the descriptor marker goes to the line-based text reader, and
 * everything else goes to the SWF header reader, which accepts only uncompressed or
 * zlib-compressed headers. LoadFlashMovie adds the file-size bound and the movie's folder.
 * FlashPlayback keeps no running counter. It stores an anchor frame and the clock time at which
 * that frame was shown, and FrameNum derives the current frame from the elapsed time. So the
 * setters first freeze the frame reached into the anchor before they change what follows, and
 * every change ends in onChange.
 */
#include "platform/flashmovie.h"

#include "platform/paths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Bounds that keep a hostile file from costing much: descriptors are a few kilobytes, and only the
// head of an SWF is needed.
constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;
constexpr int kMaxFrames = 1000000;
constexpr double kMaxRate = 120;
// Caps the expected size handed to qUncompress, whatever length the header declares.
constexpr quint32 kMaxInflated = 64 * 1024 * 1024;
constexpr int kMaxScenes = 10000;

// Reads a little-endian 32-bit value at the offset; the caller checks the bounds first, as readSwf
// does by requiring 8 bytes before reading offsets 4 to 7.
quint32 le32(const QByteArray& b, int at) {
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16 |
           quint32(uchar(b[at + 3])) << 24;
}

std::optional<FlashMovie> readSwf(const QByteArray& bytes) {
    // The header is 8 bytes, with the declared file length at offset 4; that length counts these 8
    // bytes too, which is why a value below 8 is refused.
    if (bytes.size() < 8) return std::nullopt;
    const quint32 declared = le32(bytes, 4);
    if (declared < 8) return std::nullopt;
    QByteArray body;
    if (bytes.startsWith("FWS")) {
        body = bytes.mid(8);
    } else if (bytes.startsWith("CWS")) {
        // qUncompress wants the inflated size first, big-endian; the declared one is only a hint.
        const quint32 hint = qMin(declared - 8, kMaxInflated);
        // Example: a declared length of 1000008 gives a hint of 1000000, written as the bytes 00
        // 0F 42 40 ahead of the zlib stream that starts at offset 8.
        QByteArray z(4, '\0');
        z[0] = char(hint >> 24);
        z[1] = char(hint >> 16);
        z[2] = char(hint >> 8);
        z[3] = char(hint);
        z += bytes.mid(8);
        // A corrupt or truncated stream makes qUncompress return an empty array, and the check
        // below refuses it.
        body = qUncompress(z);
    } else {
        return std::nullopt;  // "ZWS" (LZMA) and everything else
    }
    if (body.isEmpty()) return std::nullopt;
    // The stage rectangle: 5 bits of field width, then four fields of that width.
    const int nbits = uchar(body[0]) >> 3;
    const int rectBytes = (5 + 4 * nbits + 7) / 8;
    // After the rectangle come two bytes of rate and two bytes of frame count, so four more bytes
    // must be present.
    if (body.size() < rectBytes + 4) return std::nullopt;
    // The rate is 8.8 fixed point with the fraction byte first: the bytes 0x80 0x0C give 12 +
    // 128/256 = 12.5.
    const double rate = uchar(body[rectBytes + 1]) + uchar(body[rectBytes]) / 256.0;
    const int frames = uchar(body[rectBytes + 2]) | uchar(body[rectBytes + 3]) << 8;
    // A frame count of 0 would make the looping FrameNum divide by zero, and a rate of 0 would
    // never advance, so such a header is no movie.
    if (frames < 1 || rate <= 0) return std::nullopt;
    FlashMovie movie;
    movie.kind = FlashMovie::Kind::Swf;
    movie.totalFrames = frames;
    movie.rate = qMin(rate, kMaxRate);
    return movie;
}

// Parses a decimal integer within [low, high]; out is written only on success.
bool readInt(const QString& text, int low, int high, int* out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high) return false;
    *out = v;
    return true;
}

// "scene <first> <last> <slide> <left> <top> <width> <height> <caption…>"
bool readScene(const QString& line, int totalFrames, FlashScene* scene) {
    // Splitting on single spaces means a doubled space leaves an empty field that fails readInt.
    // Fields from index 8 on are the caption, joined back with single spaces, so the caption keeps
    // its own spaces exactly.
    const QStringList f = line.split(QLatin1Char(' '));
    if (f.size() < 9 || f[0] != QLatin1String("scene")) return false;
    int x = 0, y = 0, w = 0, h = 0;
    // lastFrame's lower bound is the firstFrame just read, so a scene never runs backwards, and
    // both must lie within the movie's frames. The highlight's width and height must each be at
    // least 1.
    if (!readInt(f[1], 0, totalFrames - 1, &scene->firstFrame) ||
        !readInt(f[2], scene->firstFrame, totalFrames - 1, &scene->lastFrame) ||
        !paths::IsSafeComponent(f[3]) || !readInt(f[4], 0, 100000, &x) || !readInt(f[5], 0, 100000, &y) ||
        !readInt(f[6], 1, 100000, &w) || !readInt(f[7], 1, 100000, &h))
        return false;
    scene->slide = f[3];
    scene->highlight = QRect(x, y, w, h);
    scene->caption = f.mid(8).join(QLatin1Char(' '));
    return true;
}

std::optional<FlashMovie> readDescriptor(const QByteArray& bytes) {
    // A trailing carriage return is cut from each line, and trailing empty lines, such as the one
    // a final newline leaves, are dropped before the lines are counted.
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.size() < 3 || lines[0] != QLatin1String(kTutorialMarker)) return std::nullopt;
    FlashMovie movie;
    // Example: "frames 240" gives mid(7) = "240", which is read within 1 to kMaxFrames.
    if (!lines[1].startsWith(QLatin1String("frames ")) ||
        !readInt(lines[1].mid(7), 1, kMaxFrames, &movie.totalFrames))
        return std::nullopt;
    int rate = 0;
    // The descriptor's rate is a whole number of frames per second, from 1 up to the cap.
    if (!lines[2].startsWith(QLatin1String("rate ")) || !readInt(lines[2].mid(5), 1, int(kMaxRate), &rate))
        return std::nullopt;
    movie.rate = rate;
    // The scene count is checked before any scene line is parsed.
    if (lines.size() - 3 > kMaxScenes) return std::nullopt;
    for (int i = 3; i < lines.size(); ++i) {
        FlashScene scene;
        // One malformed scene refuses the whole descriptor. Overlapping scenes are accepted, and
        // sceneAt then returns the first one listed.
        if (!readScene(lines[i], movie.totalFrames, &scene)) return std::nullopt;
        movie.scenes << scene;
    }
    return movie;
}

}  // namespace

// Scans the scenes in descriptor order, so the first scene covering the frame wins; a frame
// covered by no scene gives null.
const FlashScene* FlashMovie::sceneAt(int frame) const {
    for (const FlashScene& s : scenes)
        if (s.firstFrame <= frame && frame <= s.lastFrame) return &s;
    return nullptr;
}

std::optional<FlashMovie> ReadFlashMovie(const QByteArray& bytes) {
    // The marker alone decides the reader; a descriptor that fails to parse is not tried as an
    // SWF.
    if (bytes.startsWith(kTutorialMarker)) return readDescriptor(bytes);
    return readSwf(bytes);
}

std::optional<FlashMovie> LoadFlashMovie(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    // Files over kMaxFileBytes are refused before anything is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) return std::nullopt;
    std::optional<FlashMovie> movie = ReadFlashMovie(file.readAll());
    if (movie) movie->folder = QFileInfo(path).absolutePath();
    return movie;
}

QByteArray WriteTutorialDescriptor(const FlashMovie& movie) {
    QString text = QString::fromLatin1(kTutorialMarker) + QLatin1Char('\n');
    // The descriptor stores a whole-number rate, so an SWF's 12.5 is written as 13.
    text += QStringLiteral("frames %1\nrate %2\n").arg(movie.totalFrames).arg(qRound(movie.rate));
    for (const FlashScene& s : movie.scenes) {
        text += QStringLiteral("scene %1 %2 %3 %4 %5 %6 %7 %8\n")
                    .arg(s.firstFrame)
                    .arg(s.lastFrame)
                    .arg(s.slide)
                    .arg(s.highlight.x())
                    .arg(s.highlight.y())
                    .arg(s.highlight.width())
                    .arg(s.highlight.height())
                    .arg(s.caption);
    }
    return text.toUtf8();
}

// Without an injected clock, a QElapsedTimer started here gives the milliseconds since
// construction; the shared_ptr keeps it alive in every copy of the lambda.
FlashPlayback::FlashPlayback(Clock c) : clock(std::move(c)) {
    if (!clock) {
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        clock = [started] { return started->elapsed(); };
    }
}

qint64 FlashPlayback::now() const { return clock(); }

void FlashPlayback::changed() const {
    if (onChange) onChange();
}

// Each call restarts playback from frame 0 at the current time and clears the stop frame, while
// the loop setting stays. A failed load leaves frame -1 and nothing playing.
void FlashPlayback::setMovie(const QString& path) {
    moviePath = path;
    loaded = LoadFlashMovie(path);
    playing = loaded.has_value();
    stopFrame = -1;
    anchorFrame = loaded ? 0 : -1;
    anchorTime = now();
    changed();
}

void FlashPlayback::setLoop(bool on) {
    // The frame reached so far stays; only what follows changes.
    anchorFrame = FrameNum();
    anchorTime = now();
    loop = on;
    changed();
}

// Example: anchor frame 10 at 1000 ms, rate 12, now 1500 ms gives floor(500 × 12 / 1000) = 6, so
// frame 16. Past the end, a looping movie wraps (130 of 100 frames becomes 30), and a movie that
// doesn't loop holds its last frame.
int FlashPlayback::FrameNum() const {
    if (!loaded) return -1;
    if (!playing) return anchorFrame;
    const qint64 elapsed = qMax<qint64>(0, now() - anchorTime);
    const qint64 advanced = qint64(std::floor(double(elapsed) * loaded->rate / 1000.0));
    qint64 frame = anchorFrame + advanced;
    // A stop frame before the anchor, left behind by a seek past it, is ignored, so playing goes
    // on.
    if (stopFrame >= anchorFrame) frame = std::min<qint64>(frame, stopFrame);
    const int total = loaded->totalFrames;
    if (frame < total) return int(frame);
    return loop ? int(frame % total) : total - 1;
}

bool FlashPlayback::IsPlaying() const {
    // A movie without loop stops on its last frame, any movie on its stop frame.
    if (!playing) return false;
    const int frame = FrameNum();
    if (stopFrame >= anchorFrame && frame >= stopFrame) return false;
    return loop || frame < TotalFrames() - 1;
}

void FlashPlayback::setStopFrame(int frame) {
    // The frame reached so far stays; only what follows changes.
    anchorFrame = FrameNum();
    anchorTime = now();
    stopFrame = frame;
    changed();
}

// Anchoring at the current time means the time spent stopped does not count as played.
void FlashPlayback::Play() {
    if (!loaded) return;
    anchorFrame = FrameNum();
    anchorTime = now();
    playing = true;
    changed();
}

// anchorTime is left as it was: while not playing, FrameNum returns the anchor without reading the
// clock, and Play sets the time anew.
void FlashPlayback::StopPlay() {
    if (!loaded) return;
    anchorFrame = FrameNum();
    playing = false;
    changed();
}

void FlashPlayback::GotoFrame(int frame) {
    if (!loaded) return;
    // Out-of-range frames are clamped to the first or last frame; the playing flag is unchanged,
    // so a playing movie runs on from here.
    anchorFrame = qBound(0, frame, loaded->totalFrames - 1);
    anchorTime = now();
    changed();
}
