// The tutorial movies shipped with the program: each one that ships reads as a movie of its host's
// chapters, its slides load and its highlights lie on them.
#include "platform/flashmovie.h"
#include "platform/paths.h"
#include "platform/ui/flashcontrol.h"
#include "tutorial/teachplayercontroller.h"
#include "tutorial/ui/teachplayer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include <cstdlib>

namespace {

TEST(ShippedMovies, EachCoversItsHostsChaptersWithSlidesThatLoad) {
    const TeachHost* hosts[] = {&teachhosts::MainWindow(), &teachhosts::CellEditor(), &teachhosts::WriteText(),
                                &teachhosts::Upload()};
    int shipped = 0;
    for (const TeachHost* host : hosts) {
        SCOPED_TRACE(host->movie.toStdString());
        const QString path = paths::SharedFile(host->movie);
        if (path.isEmpty()) continue;
        ++shipped;
        const auto movie = LoadFlashMovie(path);
        ASSERT_TRUE(movie);
        ASSERT_EQ(movie->kind, FlashMovie::Kind::Tutorial);
        EXPECT_EQ(movie->totalFrames, host->starts.last() + 3);
        ASSERT_EQ(movie->scenes.size(), host->chapterCount());
        for (int k = 0; k < host->chapterCount(); ++k) {
            SCOPED_TRACE(k);
            const FlashScene& scene = movie->scenes[k];
            EXPECT_EQ(scene.firstFrame, k == 0 ? 0 : host->starts[k - 1] + 1);
            EXPECT_EQ(scene.lastFrame, k + 1 < host->chapterCount() ? host->starts[k] : movie->totalFrames - 1);
            EXPECT_FALSE(scene.caption.trimmed().isEmpty());
            const QImage slide(movie->folder + QLatin1Char('/') + scene.slide);
            ASSERT_FALSE(slide.isNull()) << scene.slide.toStdString();
            EXPECT_TRUE(slide.rect().contains(scene.highlight));
        }
    }
    EXPECT_GE(shipped, 1);
    EXPECT_FALSE(paths::SharedFile(teachhosts::MainWindow().movie).isEmpty());
}

// Every chapter of each window's movie plays in the window's panel: a frame in the middle of the
// chapter shows a screenshot (many colours, not the grey of a missing slide) and a caption, and
// differs from the frame of the chapter before.
TEST(ShippedMovies, AFrameOfEachChapterShowsItsSlideAndCaption) {
    const TeachHost* hosts[] = {&teachhosts::MainWindow(), &teachhosts::CellEditor(), &teachhosts::WriteText(),
                                &teachhosts::Upload()};
    for (const TeachHost* host : hosts) {
        SCOPED_TRACE(host->movie.toStdString());
        ASSERT_FALSE(paths::SharedFile(host->movie).isEmpty());
        TeachPlayer player(nullptr, *host);
        player.TeachLoadMovie();
        FlashPlayback& flash = player.teachSF1->playback();
        ASSERT_EQ(flash.TotalFrames(), host->starts.last() + 3);
        QImage before;
        for (int k = 0; k < host->chapterCount(); ++k) {
            SCOPED_TRACE(k);
            const int first = k == 0 ? 0 : host->starts[k - 1] + 1;
            const int last = k + 1 < host->chapterCount() ? host->starts[k] : flash.TotalFrames() - 1;
            flash.GotoFrame((first + last) / 2);
            const QImage frame = player.teachSF1->renderStage();
            QSet<QRgb> slideColours;
            for (int y = 0; y < frame.height(); y += 3)
                for (int x = 0; x < 680; x += 3) slideColours.insert(frame.pixel(x, y));
            EXPECT_GT(slideColours.size(), 40);
            int captionInk = 0;
            for (int y = 12; y < frame.height() - 12; ++y)
                for (int x = 700; x < frame.width() - 12; ++x) captionInk += qGray(frame.pixel(x, y)) < 128;
            EXPECT_GT(captionInk, 100);
            EXPECT_NE(frame, before);
            before = frame;
        }
    }
}

// How far apart two pictures look, 0 (alike) to 255: the mean grey difference of their small
// copies, so that scaling's rounding counts for nothing.
double Apart(const QImage& a, const QImage& b) {
    const QSize small(68, 19);
    const QImage sa = a.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    const QImage sb = b.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) sum += std::abs(qGray(sa.pixel(x, y)) - qGray(sb.pixel(x, y)));
    return sum / (small.width() * small.height());
}

// The first page of each window's movie points at its whole slide, taller than the panel's wide
// slide area can show at its width: the area shows the slide's top band (its title, its first
// controls), as the slide file has it, not a band from its middle (the cell editor's first page
// showed the slide from its middle, as though cut).
TEST(ShippedMovies, AFirstPageShowsItsSlideFromTheTop) {
    const TeachHost* hosts[] = {&teachhosts::MainWindow(), &teachhosts::CellEditor(), &teachhosts::WriteText(),
                                &teachhosts::Upload()};
    constexpr QSize kSlideArea(680, FlashControl::kStageHeight);
    for (const TeachHost* host : hosts) {
        SCOPED_TRACE(host->movie.toStdString());
        FlashControl control;
        control.playback().setMovie(paths::SharedFile(host->movie));
        ASSERT_TRUE(control.playback().movie());
        const FlashMovie& movie = *control.playback().movie();
        ASSERT_FALSE(movie.scenes.isEmpty());
        const FlashScene& first = movie.scenes.first();
        const QImage slide(movie.folder + QLatin1Char('/') + first.slide);
        ASSERT_FALSE(slide.isNull());
        ASSERT_EQ(first.highlight, slide.rect());
        // The bands of the slide, as wide as it, of the slide area's aspect.
        const int band = slide.width() * kSlideArea.height() / kSlideArea.width();
        ASSERT_LT(band, slide.height());
        const QImage top = slide.copy(0, 0, slide.width(), band);
        const QImage middle = slide.copy(0, (slide.height() - band) / 2, slide.width(), band);
        for (const int frame : {first.firstFrame, (first.firstFrame + first.lastFrame) / 2, first.lastFrame}) {
            SCOPED_TRACE(frame);
            control.playback().GotoFrame(frame);
            control.playback().StopPlay();
            const QImage shown = control.renderStage().copy(QRect(QPoint(0, 0), kSlideArea));
            EXPECT_LT(Apart(shown, top), 12.0) << "from the middle, " << Apart(shown, middle) << " apart";
        }
    }
}

// Played through as the member lets it play, at each host's panel: the control draws every 10 ms
// and the follow timer ticks every 200 ms, slower than the frames go. No frame past a chapter's end
// ever shows, nor one of the next chapter's page, and once the chapter has stopped the panel shows
// the chapter's own last frame until Next.
TEST(ShippedMovies, AChapterEndShowsItsOwnLastFrameAndNothingOfTheNextChapter) {
    const TeachHost* hosts[] = {&teachhosts::MainWindow(), &teachhosts::CellEditor(), &teachhosts::WriteText(),
                                &teachhosts::Upload()};
    for (const TeachHost* host : hosts) {
        SCOPED_TRACE(host->movie.toStdString());
        qint64 now = 0;
        TeachPlayer player(nullptr, *host, [&now] { return now; });
        player.TeachLoadMovie();
        TeachPlayerController& logic = player.logic();
        const FlashPlayback& flash = player.teachSF1->playback();
        ASSERT_TRUE(flash.movie());
        const FlashMovie& movie = *flash.movie();
        FlashControl ownLast;
        ownLast.playback().setMovie(paths::SharedFile(host->movie));
        ASSERT_TRUE(ownLast.playback().movie());
        for (int k = 0; k < host->chapterCount(); ++k) {
            SCOPED_TRACE(k);
            const int end = host->starts[k];
            const QString nextPage = k + 1 < movie.scenes.size() ? movie.scenes[k + 1].caption : QString();
            int drawn = 0;
            for (int ms = 10; (flash.IsPlaying() || player.teachTimer1->isActive()) && ms < 120000; ms += 10) {
                now += 10;
                if (ms % 200 == 0 && player.teachTimer1->isActive()) logic.teachTimer1_Timer();
                const int frame = flash.FrameNum();
                const FlashScene* scene = movie.sceneAt(frame);
                ASSERT_LE(frame, end) << "at " << ms << " ms";
                ASSERT_TRUE(scene);
                ASSERT_NE(scene->caption, nextPage) << "frame " << frame;
                ++drawn;
            }
            EXPECT_GT(drawn, 1);
            EXPECT_FALSE(flash.IsPlaying());
            EXPECT_EQ(flash.FrameNum(), end);
            EXPECT_EQ(movie.sceneAt(end)->caption, movie.scenes[k].caption);
            ownLast.playback().GotoFrame(end);
            ownLast.playback().StopPlay();
            EXPECT_EQ(player.teachSF1->renderStage(), ownLast.renderStage());
            // A while later, still the same frame.
            now += 5000;
            EXPECT_EQ(flash.FrameNum(), end);
            logic.teachcmdNext_Click();
        }
    }
}

// Played through as the member plays it, chapter by chapter with Next: the caption on the panel is
// the one of the page the counter names, while a chapter plays and while the player stands at its
// end waiting for Next.
TEST(ShippedMovies, TheCaptionShownBelongsToThePageTheCounterNames) {
    const TeachHost* hosts[] = {&teachhosts::MainWindow(), &teachhosts::CellEditor(), &teachhosts::WriteText(),
                                &teachhosts::Upload()};
    for (const TeachHost* host : hosts) {
        SCOPED_TRACE(host->movie.toStdString());
        const auto movie = LoadFlashMovie(paths::SharedFile(host->movie));
        ASSERT_TRUE(movie);
        qint64 now = 0;
        FlashPlayback flash([&now] { return now; });
        TeachPlayerController player(*host, flash, TeachPlayerView{[](bool) {}, [](bool) {}, [](int, int) {}, [] {}, {}});
        player.TeachLoadMovie();
        const auto caption = [&] {
            const FlashScene* scene = movie->sceneAt(flash.FrameNum());
            return scene ? scene->caption : QString();
        };
        const auto playTo = [&](int frame) { now += qint64((frame - flash.FrameNum()) * 1000 / movie->rate) + 1; };
        for (int k = 0; k < host->chapterCount(); ++k) {
            SCOPED_TRACE(k);
            const QString page = QStringLiteral("%1/%2(页)").arg(k + 1).arg(host->chapterCount());
            const int end = k + 1 < host->chapterCount() ? host->starts[k] : flash.TotalFrames() - 3;
            playTo((flash.FrameNum() + end) / 2);
            player.teachTimer1_Timer();
            EXPECT_EQ(player.controls().teachlabPofPS, page);
            EXPECT_EQ(caption(), movie->scenes[k].caption);
            playTo(end + 5);
            player.teachTimer1_Timer();
            EXPECT_FALSE(flash.IsPlaying());
            EXPECT_EQ(player.controls().teachlabPofPS, page);
            EXPECT_EQ(caption(), movie->scenes[k].caption);
            player.teachcmdNext_Click();
        }
    }
}

}  // namespace
