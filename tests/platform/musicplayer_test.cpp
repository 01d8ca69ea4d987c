// Music players in the web views: the music box's audio embed becomes a player of its own size
// whose buttons play and pause it, as its attributes ask; a hidden embed plays with no control;
// the page file stays as written.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include "platform/ansi.h"
#include "platform/ui/webbrowser.h"
#include "site/pagegenerators.h"
#include "support/eventually.h"
#include "support/fixtures.h"
#include "support/waitsaid.h"

namespace {

constexpr int kLoadMs = 60000;

// Three seconds of a quiet tone as a PCM WAV file: a short song the engine decodes anywhere.
QByteArray ToneWav() {
    const int rate = 8000, samples = 3 * rate;
    QByteArray pcm;
    QDataStream out(&pcm, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < samples; ++i) out << qint16((i / 10) % 2 ? 800 : -800);
    QByteArray wav;
    QDataStream w(&wav, QIODevice::WriteOnly);
    w.setByteOrder(QDataStream::LittleEndian);
    w.writeRawData("RIFF", 4), w << quint32(36 + pcm.size());
    w.writeRawData("WAVEfmt ", 8), w << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
                                      << quint16(2) << quint16(16);
    w.writeRawData("data", 4), w << quint32(pcm.size());
    return wav + pcm;
}

// The page's players as the page's own elements show them: for each, its box, whether it shows a
// control and the state of its media.
const char kPlayers[] = R"JS(JSON.stringify(Array.prototype.map.call(document.querySelectorAll('tavolin-music'),
  function (h) {
    var r = h.getBoundingClientRect(), a = h.shadowRoot.querySelector('audio'), b = h.shadowRoot.querySelector('button.play');
    var top = b ? b.getBoundingClientRect() : null;
    return {w: r.width, h: r.height, control: !!b && r.width > 0,
            onTop: !!top && document.elementFromPoint(top.left + top.width / 2, top.top + top.height / 2) === h,
            x: top ? top.left + top.width / 2 : 0, y: top ? top.top + top.height / 2 : 0,
            paused: a.paused, loop: a.loop, volume: a.volume, src: a.src, embeds: document.embeds.length};
  })))JS";

class MusicPlayerTest : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        folder = root() + QStringLiteral("/music");
        QDir().mkpath(folder);
        testsupport::writeFile(folder + QStringLiteral("/song.wav"), ToneWav());
        web.resize(400, 200);
        web.show();
    }

    // Writes the page, shows it and returns its bytes as written.
    QByteArray show(const QString& body) {
        page = folder + QStringLiteral("/box.html");
        const QByteArray bytes = AnsiCodec::encode(
            QStringLiteral("<html>\r<body style=\"margin:0\">\r<table width=\"280\" border=\"0\" cellspacing=\"0\" "
                           "cellpadding=\"0\">\r<tr>\r") + body + QStringLiteral("\r</tr>\r</table>\r</body>\r</html>"));
        testsupport::writeFile(page, bytes);
        QSignalSpy done(&web, &WebBrowser::documentComplete);
        web.Navigate(page);
        EXPECT_TRUE(testsupport::SignalCame(done, &web, kLoadMs));
        return bytes;
    }

    QJsonObject player() {
        const QJsonArray all = QJsonDocument::fromJson(web.runScriptSync(QString::fromLatin1(kPlayers)).toString().toUtf8()).array();
        return all.size() == 1 ? all[0].toObject() : QJsonObject();
    }

    // A member's click on the player's play button.
    void clickPlay() {
        const QJsonObject p = player();
        QWidget* surface = web.view()->focusProxy() ? web.view()->focusProxy() : web.view();
        QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(p[QStringLiteral("x")].toInt(), p[QStringLiteral("y")].toInt()));
    }

    QString folder;
    QString page;
    WebBrowser web;
};

}  // namespace

TEST_F(MusicPlayerTest, TheMusicBoxsPlayerPlaysAndPausesAndThePageStaysAsWritten) {
    const QByteArray written = show(MusicPlayerCell(QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("song.wav"),
                                                    QStringLiteral("3"), QStringLiteral("0")));
    QJsonObject p;
    ASSERT_EVENTUALLY(!(p = player()).isEmpty(), kLoadMs);
    EXPECT_EQ(p[QStringLiteral("w")].toInt(), 280);
    EXPECT_EQ(p[QStringLiteral("h")].toInt(), 42);
    EXPECT_TRUE(p[QStringLiteral("control")].toBool());
    EXPECT_TRUE(p[QStringLiteral("onTop")].toBool()) << "the play button is covered";
    EXPECT_EQ(p[QStringLiteral("embeds")].toInt(), 0) << "the engine's own media page is still there";
    EXPECT_EQ(p[QStringLiteral("src")].toString(), QUrl::fromLocalFile(folder + QStringLiteral("/song.wav")).toString());
    // autostart="false": it waits for the member.
    EXPECT_TRUE(p[QStringLiteral("paused")].toBool());
    EXPECT_FALSE(p[QStringLiteral("loop")].toBool());  // three plays, counted, not for ever
    EXPECT_DOUBLE_EQ(p[QStringLiteral("volume")].toDouble(), 1.0);  // volume="0": full, as the old player read it

    clickPlay();
    EXPECT_EVENTUALLY(!player()[QStringLiteral("paused")].toBool(), kLoadMs);
    clickPlay();
    EXPECT_EVENTUALLY(player()[QStringLiteral("paused")].toBool(), kLoadMs);
    EXPECT_EQ(testsupport::readFile(page), written);
}

TEST_F(MusicPlayerTest, AutostartLoopAndHiddenAreHonoured) {
    const struct {
        const char* name;
        QString body;
        bool control;
        bool loop;
    } cases[] = {
        {"shown, autostart, for ever",
         MusicPlayerCell(QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("song.wav"), QStringLiteral("-1"),
                         QStringLiteral("1")),
         true, true},
        {"hidden, no type", QStringLiteral("<td><embed src=\"song.wav\" hidden=\"true\" autostart=\"true\" loop=\"true\"></td>"),
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.body);
        QJsonObject p;
        ASSERT_EVENTUALLY(!(p = player()).isEmpty(), kLoadMs);
        EXPECT_EQ(p[QStringLiteral("control")].toBool(), c.control);
        EXPECT_EQ(p[QStringLiteral("loop")].toBool(), c.loop);
        EXPECT_EVENTUALLY(!player()[QStringLiteral("paused")].toBool(), kLoadMs);
    }
}
