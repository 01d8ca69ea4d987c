/*
 * Serves the main host's music help page and a generated tone as an 8-bit mono WAV, and also
 * builds a silent clip of the same length. WaveFile puts a 44-byte RIFF header in front of raw
 * samples. ServeMusicPage builds the tone once and reuses it for both sample paths.
 */
#include "emulator/musicpages.h"

#include "emulator/pageframe.h"

#include <cmath>

namespace emu {

QByteArray WaveFile(quint32 rate, const QByteArray& samples) {
    QByteArray w;
    // WAV header fields are little-endian, so the lowest byte is written first.
    const auto u32 = [&w](quint32 v) { for (int i = 0; i < 4; ++i) w.append(char((v >> (8 * i)) & 0xFF)); };
    const auto u16 = [&w](quint16 v) { w.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto size = quint32(samples.size());
    w.append("RIFF");
    // The RIFF size counts everything after this field: 36 header bytes plus the data, e.g. 240000
    // samples give 240036.
    u32(36 + size);
    w.append("WAVEfmt ");
    u32(16);    // format chunk size
    u16(1);     // PCM
    u16(1);     // mono
    u32(rate);
    // At one byte per mono sample, bytes per second equals the sample rate.
    u32(rate);  // bytes per second
    u16(1);     // block align
    u16(8);     // bits per sample
    w.append("data");
    u32(size);
    w.append(samples);
    return w;
}

namespace {
constexpr int kRate = 8000;
}

QByteArray SampleMusicWav() {
    // 8000 × 30 = 240000 one-byte samples.
    QByteArray samples(kRate * kMusicSeconds, Qt::Uninitialized);
    for (int i = 0; i < samples.size(); ++i) {
        // The fade restarts each second, so at i=4000 the amplitude is halved and every second
        // sounds as one decaying note.
        const double fade = 1.0 - double(i % kRate) / kRate;
        // The wave is centred on 128 with a peak of ±60, so values stay within 68..188 of unsigned
        // 8-bit.
        samples[i] = char(128 + std::lround(std::sin(2 * M_PI * 440.0 * i / kRate) * fade * 60));
    }
    return WaveFile(kRate, samples);
}

// 0x80 is the unsigned 8-bit midpoint, which is silence.
QByteArray SilentMusicWav() { return WaveFile(kRate, QByteArray(kRate * kMusicSeconds, char(0x80))); }

bool ServeMusicPage(const HttpRequest& r, HttpResponse* out) {
    // The music editor's example names a ".wma" file: the same tone answers there, as a WAV, the
    // format the preview's web view plays.
    for (const char* sample : {"/music/sample.wav", "/music/sample.wma"}) {
        if (r.path.compare(QLatin1String(sample), Qt::CaseInsensitive) != 0) continue;
        // The tone is generated on the first matching request only, then reused.
        static const QByteArray wav = SampleMusicWav();
        *out = HttpResponse::Bytes(wav, "audio/wav");
        return true;
    }
    if (r.path.compare(QLatin1String("/music.html"), Qt::CaseInsensitive) != 0) return false;
    // The request's authority makes the address point back at whatever host and port the client
    // used.
    const QString sample = QStringLiteral("http://") + r.authority + QStringLiteral("/music/sample.wma");
    *out = HttpResponse::Html(
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>如何获取音乐的网址及歌词</title>\n"
                       "<style>body{font-family:sans-serif;margin:16px;color:#333;line-height:1.6}"
                       "h1{font-size:18px;color:#336699}code{background:#eee}</style></head>\n<body%2>"
                       "<h1>如何获取音乐的网址及歌词</h1>\n<ol>\n"
                       "<li>音乐必须来自网络：在音乐网站上找到音乐文件，复制它的网址（以“http://”开头）。</li>\n"
                       "<li>歌词可以从歌词网站复制后粘贴到歌词框中，最多3000字节。</li>\n"
                       "<li>试听用的音乐网址：<code class=\"sample\">%1</code></li>\n</ol>\n"
                       "<p>本页由本地模拟服务提供。</p>\n</body></html>\n")
            .arg(sample.toHtmlEscaped(), KeyAttributes(r)));
    return true;
}

}  // namespace emu
