#pragma once
// The congratulation page's movie, our own: fireworks burst in gold, rose and white above and
// below the certificate's red panel, and small stars twinkle along its edges. Its stage is the
// page's layer (267 by 407 pixels); nothing is drawn where the panel's texts lie (its heading, the
// member's name and the line under it), so the name that the page lays over the movie stays clear.
// The build writes it as a shipped file; the page plays it from its own folder.
#include <QByteArray>
#include <QRect>
#include <QRgb>

inline constexpr int kCongratulationMovieWidth = 267;
inline constexpr int kCongratulationMovieHeight = 407;
inline constexpr int kCongratulationMovieFrames = 36;
inline constexpr double kCongratulationMovieRate = 12;
// The band of the stage the movie leaves empty: the panel's texts, the name among them.
inline constexpr QRect kCongratulationTextBand{0, 64, kCongratulationMovieWidth, 226};
inline constexpr QRgb kCongratulationGold = 0xFFFFD54F;

// The movie's bytes (an uncompressed SWF of version 8; the page shows it transparent).
QByteArray CongratulationMovie();
// The shipped movie's name, beside the page that the domain registration writes.
inline constexpr char kCongratulationMovieName[] = "Congratulation.swf";
