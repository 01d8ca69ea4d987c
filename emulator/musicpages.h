#pragma once
// The main web host's music pages: the help page "/music.html" (how to find a music address and
// lyrics, with the member's query keys) and a short sound, "/music/sample.wma" (the music editor's
// example) or "/music/sample.wav", that a member can type as the music address and hear in the
// music editor's preview.
#include "emulator/http.h"

#include <QByteArray>

namespace emu {

// How long the music the emulator serves plays: as long as a short song's opening, so that a
// player's time runs on while it plays (a piece of a second loops at "0:00").
inline constexpr int kMusicSeconds = 30;

// A WAV file of 8-bit mono PCM samples at the rate.
QByteArray WaveFile(quint32 rate, const QByteArray& samples);
// kMusicSeconds of a 440 Hz tone at 8 kHz, one note a second, each fading out.
QByteArray SampleMusicWav();
// kMusicSeconds of silence at 8 kHz (the templates' music).
QByteArray SilentMusicWav();
// The music pages of the main web host; false (out untouched) for any other path.
bool ServeMusicPage(const HttpRequest& request, HttpResponse* out);

}  // namespace emu
