/*
 * Builds a looping SWF animation in memory, returned as the movie's bytes: four bursts of ten star
 * sparks and six twinkling stars on a dark red ground. Shapes are defined once, one per burst
 * colour plus one twinkle shape. Frame 0 places each spark and twinkle at its own depth, and every
 * later frame only moves it, setting position, scale and alpha. Depths 1 to 40 hold the sparks,
 * burst by burst, and 41 to 46 the twinkles.
 */
#include "siteoptions/congratulationmovie.h"

#include "platform/swfwriter.h"

#include <QList>
#include <QPointF>

#include <cmath>
#include <iterator>
#include <numbers>

namespace {

constexpr QRgb kRose = 0xFFFF8A80;
constexpr QRgb kWhite = 0xFFFFF8E1;
constexpr int kSparks = 10;

// A star of `points` points, its tips on a circle of the radius, about the origin.
QList<QPointF> Star(int points, double radius, double inner) {
    QList<QPointF> corners;
    // The star has 2 × points corners, alternating between tips and inner corners at inner ×
    // radius. The start at −π/2 puts the first tip straight up. Star(4, 4, 0.35) has 8 corners:
    // tips at radius 4, inner corners at 1.4.
    for (int i = 0; i < 2 * points; ++i) {
        const double a = std::numbers::pi * i / points - std::numbers::pi / 2;
        const double r = i % 2 == 0 ? radius : radius * inner;
        corners.append(QPointF(r * std::cos(a), r * std::sin(a)));
    }
    return corners;
}

struct Burst {
    QPointF centre;
    double reach;     // pixels
    int start;        // the frame it bursts at
    QRgb colour;
};

struct Twinkle {
    QPointF at;
    int phase;
};

}  // namespace

QByteArray CongratulationMovie() {
    const int frames = kCongratulationMovieFrames;
    SwfWriter movie(kCongratulationMovieWidth, kCongratulationMovieHeight, kCongratulationMovieRate);
    movie.setBackground(0xFF8B1A1A);

    // Each burst lasts half the loop; the bursts' reach keeps them clear of the text band.
    const int life = frames / 2;
    const Burst bursts[] = {
        {{58, 32}, 26, 0, kCongratulationGold},
        {{210, 30}, 26, life / 2, kRose},
        {{70, 350}, 40, life, kWhite},
        {{196, 352}, 40, life + life / 2, kCongratulationGold},
    };
    const Twinkle twinkles[] = {{{16, 312}, 0}, {{251, 318}, 9}, {{133, 300}, 18}, {{133, 398}, 27},
                                {{20, 50}, 4},  {{247, 56}, 22}};

    QList<int> sparkShapes;
    for (const Burst& b : bursts) sparkShapes.append(movie.defineShape(Star(4, 4, 0.35), b.colour));
    const int twinkleShape = movie.defineShape(Star(4, 7, 0.25), kCongratulationGold);

    // A burst's sparks fly out fast and slow down, fading over the burst's last half.
    const auto spark = [&](const Burst& b, int frame, int i) {
        // The age is wrapped by the loop length, so a burst that starts late in the loop carries
        // on past frame 0. With 40 frames and a start of 30, frame 2 gives (2 − 30 + 40) % 40 =
        // 12.
        const int t = (frame - b.start + frames) % frames;
        // Dividing by life − 1 makes p reach 1 on the burst's last frame. Past life, p stays 1,
        // and the spark is shrunk to 0.01 with alpha 0, so it is hidden until the burst comes
        // round again.
        const double p = t < life ? double(t) / (life - 1) : 1;
        // Ease-out: at p = 0.5 the spark is already at 0.75 of the reach.
        const double r = b.reach * (1 - (1 - p) * (1 - p));
        const double a = 2 * std::numbers::pi * i / kSparks;
        struct { QPointF at; double scale; double alpha; } s{
            b.centre + QPointF(r * std::cos(a), r * std::sin(a)), t < life ? 0.6 + 0.6 * p : 0.01,
            t < life ? qMin(1.0, 2 * (1 - p)) : 0};
        return s;
    };
    const auto twinkle = [&](const Twinkle& w, int frame) {
        const double phase = 2 * std::numbers::pi * ((frame + w.phase) % frames) / frames;
        // sin(3·phase) gives three pulses per loop. The result, used as both scale and alpha, runs
        // from 0.35 to 1, and each twinkle's phase offset spreads the pulses out.
        return 0.35 + 0.65 * (0.5 + 0.5 * std::sin(3 * phase));
    };

    for (int frame = 0; frame < frames; ++frame) {
        // Depth restarts at 1 each frame, so every object keeps the same depth from frame to
        // frame, which the moves rely on.
        int depth = 1;
        for (int b = 0; b < int(std::size(bursts)); ++b)
            for (int i = 0; i < kSparks; ++i, ++depth) {
                const auto s = spark(bursts[b], frame, i);
                if (frame == 0) movie.place(depth, sparkShapes[b], s.at, s.scale, s.alpha);
                else movie.move(depth, s.at, s.scale, s.alpha);
            }
        for (const Twinkle& w : twinkles) {
            const double scale = twinkle(w, frame);
            if (frame == 0) movie.place(depth, twinkleShape, w.at, scale, scale);
            else movie.move(depth, w.at, scale, scale);
            ++depth;
        }
        movie.showFrame();
    }
    return movie.movie();
}
