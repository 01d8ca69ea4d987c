// The tutorial player on a fake clock: the timers' ticks are run by hand, the movie is a
// descriptor of the wanted length at 10 frames a second (frame f at f × 100 ms).
#include "platform/flashmovie.h"
#include "tutorial/teachplayercontroller.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Holds the host's side of a player: a fake clock, the two timers' on/off state as the view last
// set it, and the panel position it asked for. Members are built in order, so `now` exists before
// `flash` captures it.
struct Rig {
    QTemporaryDir dir;
    qint64 now = 0;
    // Every frame the playback reports is derived from `now`, so moving `now` is the only way time
    // passes in these tests.
    FlashPlayback flash{[this] { return now; }};
    bool timer1 = false;
    bool timer2 = false;
    QPoint panel;
    // Built in the constructor body rather than here, so that the movie file is written before the
    // player can look for it.
    std::unique_ptr<TeachPlayerController> player;

    // A player of the host whose movie has the given frame count (0: no movie file at all).
    Rig(const TeachHost& host, int frames) {
        // With no file written, the path that `dir.filePath` hands the player names nothing, which
        // is the no-movie case.
        if (frames > 0) {
            QFile f(dir.filePath(host.movie));
            f.open(QIODevice::WriteOnly);
            // Rate 10 makes one frame 100 ms, the scale that `playTo` and the tests' millisecond
            // steps rely on.
            f.write(QByteArray(kTutorialMarker) + "\nframes " + QByteArray::number(frames) + "\nrate 10\n");
        }
        // The view's callbacks only record what the player asks for: timer 1 on or off, timer 2 on
        // or off, and the panel's left and top; file names resolve inside the temporary folder.
        player = std::make_unique<TeachPlayerController>(
            host, flash,
            TeachPlayerView{[this](bool on) { timer1 = on; }, [this](bool on) { timer2 = on; },
                            [this](int l, int t) { panel = {l, t}; }, [] {},
                            [this](const QString& name) { return dir.filePath(name); }});
    }
    // What the host's open button does: load once, then the follow timer on.
    void open() {
        player->TeachLoadMovie();
        // The load alone does not start the follow timer; the host does that, so this mirrors the
        // host.
        timer1 = true;
    }
    // Moves the clock by the frames still to go. From frame 0, `playTo(125)` adds 12500 ms. The
    // cast comes before the multiplication, so the product is taken in 64 bits.
    void playTo(int frame) { now += qint64(frame - flash.FrameNum()) * 100; }
    void tick() {
        // A real timer that is off never fires, so a tick with `timer1` off does nothing.
        if (timer1) player->teachTimer1_Timer();
    }
    const TeachControls& c() const { return player->controls(); }
    // The pointer position within the thumb that makes a drag land on the frame.
    int xFor(int frame) const {
        const double span = player->TeachThumbMax - player->TeachThumbMin;
        const double target = double(frame) / (flash.TotalFrames() - 1) * span;
        // Inverts the drag arithmetic with the constants the player uses. For the main window (min
        // 71, max 10556) in a 1503-frame movie, frame 660 gives a target of 660/1502 × 10485 ≈
        // 4607.2 before the thumb's offset; adding 0.5 rounds to the nearest pixel.
        return int((target - c().thumbLeft + 168.75 + player->TeachThumbMin) / 2 + 0.5);
    }
};

// For each host, the table gives the panel position, thumb range, chapter index and counter text
// that it loads with.
TEST(TeachPlayer, EachHostLoadsItsTableAndStopsOnItsFirstChapterEnd) {
    const struct {
        const char* name;
        const TeachHost& host;
        QPoint panel;
        int min, max, lastButOne;
        const char* counter;
    } hosts[] = {
        {"main window", teachhosts::MainWindow(), {-15, -15}, 71, 10556, 14, "1/16(页)"},
        {"cell editor", teachhosts::CellEditor(), {0, 0}, 71, 6446, 7, "1/9(页)"},
        {"text on a picture", teachhosts::WriteText(), {-15, -15}, 2081, 10616, 4, "1/6(页)"},
        {"upload", teachhosts::Upload(), {-15, -15}, 71, 10556, 15, "1/17(页)"},
    };
    for (const auto& h : hosts) {
        SCOPED_TRACE(h.name);
        // Sizes the movie as the shipped ones are: the last chapter start plus 3.
        Rig rig(h.host, h.host.starts.last() + 3);
        rig.open();
        EXPECT_EQ(rig.panel, h.panel);
        EXPECT_EQ(rig.player->TeachThumbMin, h.min);
        EXPECT_EQ(rig.player->TeachThumbMax, h.max);
        EXPECT_EQ(rig.player->TeachLastButOne, h.lastButOne);
        EXPECT_FALSE(rig.flash.Loop());
        rig.tick();
        EXPECT_EQ(rig.c().teachlabPofPS, QString::fromUtf8(h.counter));
        const int end = h.host.starts.first();
        // Overshoots the first chapter's end by 4 frames. The tick must pull the frame back to the
        // end, stop the movie, hand over from the follow timer to the blink timer, and leave no
        // frame of the next chapter showing.
        rig.playTo(end + 4);
        rig.tick();
        EXPECT_EQ(rig.flash.FrameNum(), end);
        EXPECT_FALSE(rig.flash.IsPlaying());
        EXPECT_FALSE(rig.timer1);
        EXPECT_TRUE(rig.timer2);
    }
}

TEST(TeachPlayer, NextBlinksAtAChapterEnd) {
    // With 1503 frames, the main window's first chapter ends at frame 125.
    Rig rig(teachhosts::MainWindow(), 1503);
    rig.open();
    rig.tick();
    rig.playTo(125);
    rig.tick();
    ASSERT_TRUE(rig.timer2);
    EXPECT_TRUE(rig.player->TeachBlinkNext);
    const struct {
        bool labelShown;
        const char* picture;
    } phases[] = {{false, "BR1"}, {true, "BR2"}, {false, "BR1"}};
    // Each blink tick flips both the Next label's visibility and the Next picture between its two
    // looks, starting from hidden and BR1.
    for (const auto& p : phases) {
        rig.player->teachTimer2_Timer();
        EXPECT_EQ(rig.c().teachlabN.visible, p.labelShown);
        EXPECT_EQ(rig.c().teachcmdNext.picture, QLatin1String(p.picture));
    }
    // Blinking leaves the stopped frame where it is.
    EXPECT_EQ(rig.flash.FrameNum(), 125);
    // Next goes on with chapter 2 from its first frame.
    rig.player->teachcmdNext_Click();
    EXPECT_FALSE(rig.timer2);
    EXPECT_TRUE(rig.timer1);
    EXPECT_EQ(rig.player->TeachChapter, 1);
    EXPECT_TRUE(rig.flash.IsPlaying());
    // Back changes from BL0 to BL1 because chapter 1 has a chapter before it.
    EXPECT_EQ(rig.c().teachcmdBack.picture, QLatin1String("BL1"));
    rig.tick();
    EXPECT_EQ(rig.c().teachlabPofPS, QStringLiteral("2/16(页)"));
}

TEST(TeachPlayer, TheEndChaptersDisableTheirButtonAndIgnoreFurtherClicks) {
    Rig rig(teachhosts::MainWindow(), 1503);
    rig.open();
    rig.player->teachcmdNext_Click();
    // Back from 1 to 0 disables Back; Back again (its caption still takes clicks) does nothing.
    rig.player->teachcmdBack_Click();
    EXPECT_EQ(rig.player->TeachChapter, 0);
    EXPECT_FALSE(rig.c().teachcmdBack.enabled);
    EXPECT_EQ(rig.c().teachcmdBack.picture, QLatin1String("BL0"));
    // The caption beside the disabled Back still receives the click; the chapter must not move.
    rig.player->teachlabU_Click();
    EXPECT_EQ(rig.player->TeachChapter, 0);

    // Fourteen clicks from chapter 0 reach index 14, the last but one, where Next is still
    // enabled.
    for (int i = 0; i < 14; ++i) rig.player->teachcmdNext_Click();
    ASSERT_EQ(rig.player->TeachChapter, 14);
    EXPECT_TRUE(rig.c().teachcmdNext.enabled);
    rig.player->teachcmdNext_Click();
    EXPECT_EQ(rig.player->TeachChapter, 15);
    EXPECT_FALSE(rig.c().teachcmdNext.enabled);
    EXPECT_EQ(rig.c().teachcmdNext.picture, QLatin1String("BR0"));
    rig.player->teachlabN_Click();
    EXPECT_EQ(rig.player->TeachChapter, 15);
    // Frame 1460 is the last chapter's first frame, where Next left the movie.
    EXPECT_EQ(rig.flash.FrameNum(), 1460);

    // The movie's end (T − 3), the last chapter's, stops it for good, before the chapter logic:
    // nothing blinks.
    rig.playTo(1501);
    // 1501 is one frame past 1500, which is 1503 − 3.
    rig.tick();
    EXPECT_EQ(rig.flash.FrameNum(), 1500);
    EXPECT_FALSE(rig.flash.IsPlaying());
    EXPECT_FALSE(rig.timer1);
    EXPECT_FALSE(rig.timer2);
    // Started anyway (a pause), the blink timer of a disabled Next turns itself off.
    rig.player->TeachBlinkNext = true;
    rig.timer2 = true;
    rig.player->teachTimer2_Timer();
    EXPECT_FALSE(rig.timer2);
    EXPECT_EQ(rig.c().teachcmdNext.picture, QLatin1String("BR0"));
}

TEST(TeachPlayer, PauseTwiceResumesFromTheSameFrame) {
    Rig rig(teachhosts::MainWindow(), 1503);
    rig.open();
    // From frame 0 this adds 6000 ms, to frame 60.
    rig.playTo(60);
    rig.player->teachcmdPause_Click();
    EXPECT_EQ(rig.c().teachcmdPause.picture, QLatin1String("BP1"));
    EXPECT_EQ(rig.c().teachlabP.caption, QStringLiteral("播 放"));
    EXPECT_FALSE(rig.timer1);
    EXPECT_TRUE(rig.timer2);
    // Four seconds pass while paused, and the frame must not advance.
    rig.now += 4000;
    EXPECT_EQ(rig.flash.FrameNum(), 60);
    // Paused, timer 2 blinks the Play caption: hidden with BP1, then shown with BP2.
    rig.player->teachTimer2_Timer();
    EXPECT_FALSE(rig.c().teachlabP.visible);
    EXPECT_EQ(rig.c().teachcmdPause.picture, QLatin1String("BP1"));
    rig.player->teachTimer2_Timer();
    EXPECT_TRUE(rig.c().teachlabP.visible);
    EXPECT_EQ(rig.c().teachcmdPause.picture, QLatin1String("BP2"));

    // Clicking the caption resumes play just as the button does.
    rig.player->teachlabP_Click();
    EXPECT_EQ(rig.c().teachcmdPause.picture, QLatin1String("BC1"));
    EXPECT_EQ(rig.c().teachlabP.caption, QStringLiteral("暂 停"));
    EXPECT_TRUE(rig.c().teachlabP.visible);
    EXPECT_TRUE(rig.timer1);
    EXPECT_FALSE(rig.timer2);
    rig.now += 1000;
    // One second at 10 frames a second moves the frame from 60 to 70.
    EXPECT_EQ(rig.flash.FrameNum(), 70);
}

TEST(TeachPlayer, ThumbFollowsTheFrame) {
    Rig rig(teachhosts::MainWindow(), 1501);
    rig.open();
    // Set directly, without Next, so that the tick's counter reads the chapter from this field.
    rig.player->TeachChapter = 7;  // 720 to 815
    rig.flash.GotoFrame(750);
    rig.flash.StopPlay();
    rig.tick();
    // Frame 750 of a 1501-frame movie is 750/1500 of the span 10485 past the minimum 71, which is
    // 5313.5, shown as 5313.
    EXPECT_EQ(rig.c().thumbLeft, 5313);
    EXPECT_EQ(rig.c().teachlabPe, QStringLiteral("750/1501"));
    EXPECT_EQ(rig.c().thumbToolTip, QStringLiteral("750/1501"));
    EXPECT_EQ(rig.c().teachlabPofPS, QStringLiteral("8/16(页)"));
}

TEST(TeachPlayer, SeekingRestartsAnotherChapterAndOnlyMovesWithinTheLastSoughtOne) {
    Rig rig(teachhosts::MainWindow(), 1503);
    rig.open();
    // A press on the thumb pauses the movie, and the pause is recorded in `TeachPlaySign`.
    rig.player->teachimgP0_MouseDown();  // pauses
    EXPECT_EQ(rig.player->TeachPlaySign, -1);

    // Into chapter index 6 (605 to 720): it starts over from 605 and plays.
    rig.player->teachimgP0_MouseMove(rig.xFor(660));
    EXPECT_EQ(rig.player->TeachChapter, 6);
    // The synced chapter is one above the chapter index, which is the page number that the counter
    // shows.
    EXPECT_EQ(rig.player->TeachSyncedChapter, 7);
    EXPECT_TRUE(rig.flash.IsPlaying());
    EXPECT_EQ(rig.flash.FrameNum(), 605);
    EXPECT_TRUE(rig.c().teachcmdBack.enabled);
    EXPECT_TRUE(rig.c().teachcmdNext.enabled);

    // Within the same chapter the frame only moves.
    rig.player->teachimgP0_MouseMove(rig.xFor(690));
    EXPECT_EQ(rig.player->TeachChapter, 6);
    // Within the chapter the drag only moves the frame. Rounding in `xFor` allows a 2-frame slack.
    EXPECT_NEAR(rig.flash.FrameNum(), 690, 2);

    // Released: the movie stands still and the Play picture blinks.
    rig.player->teachimgP0_MouseUp();
    EXPECT_FALSE(rig.player->TeachDragging);
    EXPECT_FALSE(rig.flash.IsPlaying());
    EXPECT_EQ(rig.c().teachcmdPause.picture, QLatin1String("BP1"));
    EXPECT_EQ(rig.c().teachlabP.caption, QStringLiteral("播 放"));
    EXPECT_FALSE(rig.timer1);
    EXPECT_TRUE(rig.timer2);
    // Released after a drag, it is the Play picture that blinks, not Next.
    EXPECT_FALSE(rig.player->TeachBlinkNext);

    // Into chapter index 1: it stands on 125, which still counts with the first chapter.
    rig.player->teachimgP0_MouseDown();
    rig.player->teachimgP0_MouseMove(rig.xFor(160));
    EXPECT_EQ(rig.player->TeachChapter, 1);
    // A drag into chapter index 1 stops on 125, the end of the chapter before; Back stays disabled
    // there.
    EXPECT_EQ(rig.flash.FrameNum(), 125);
    EXPECT_FALSE(rig.c().teachcmdBack.enabled);
    EXPECT_EQ(rig.c().teachcmdBack.picture, QLatin1String("BL0"));

    // Into the last chapter: Next disabled.
    rig.player->teachimgP0_MouseMove(rig.xFor(1480));
    EXPECT_EQ(rig.player->TeachChapter, 15);
    EXPECT_FALSE(rig.c().teachcmdNext.enabled);

    // Dragged far past either end, the thumb stays within its limits.
    rig.player->teachimgP0_MouseMove(100000);
    // The thumb is clamped to both ends, and at the minimum the frame is 0.
    EXPECT_EQ(rig.c().thumbLeft, rig.player->TeachThumbMax);
    rig.player->teachimgP0_MouseMove(-100000);
    EXPECT_EQ(rig.c().thumbLeft, rig.player->TeachThumbMin);
    EXPECT_EQ(rig.flash.FrameNum(), 0);
}

TEST(TeachPlayer, APausedThumbPressedAndReleasedResumes) {
    Rig rig(teachhosts::MainWindow(), 1503);
    rig.open();
    rig.playTo(40);
    rig.player->teachcmdPause_Click();
    rig.player->teachimgP0_MouseDown();
    // A press and release without a move resumes a paused movie, without seeking.
    rig.player->teachimgP0_MouseUp();
    EXPECT_TRUE(rig.flash.IsPlaying());
    EXPECT_EQ(rig.c().teachcmdPause.picture, QLatin1String("BC1"));
    EXPECT_EQ(rig.c().teachlabP.caption, QStringLiteral("暂 停"));
    EXPECT_TRUE(rig.timer1);
    EXPECT_FALSE(rig.timer2);
    EXPECT_EQ(rig.flash.FrameNum(), 40);
}

TEST(TeachPlayer, AnOverrunWhileHiddenIsSetBackAtTheFirstTick) {
    Rig rig(teachhosts::MainWindow(), 1503);
    rig.open();
    // Switching timer 1 off by hand stands for the host stopping it while the playback clock runs
    // on.
    rig.timer1 = false;  // the host closed the panel; the movie runs on
    rig.playTo(330);
    rig.timer1 = true;   // and opened it again
    rig.tick();
    // 330 lies well past the first chapter's end. The first tick sets the frame back to 125 and
    // stops, instead of letting the movie go on.
    EXPECT_EQ(rig.flash.FrameNum(), 125);
    EXPECT_FALSE(rig.flash.IsPlaying());
    EXPECT_TRUE(rig.timer2);
}

TEST(TeachPlayer, PressAndReleasePictures) {
    Rig rig(teachhosts::MainWindow(), 1503);
    rig.open();
    // The movie opens on chapter 0, where Back is disabled, so its press changes neither the
    // picture nor the border.
    rig.player->teachcmdBack_MouseDown();  // disabled: nothing
    EXPECT_EQ(rig.c().teachcmdBack.picture, QLatin1String("BL0"));
    EXPECT_FALSE(rig.c().teachcmdBack.border);
    const struct {
        void (TeachPlayerController::*down)();
        void (TeachPlayerController::*up)();
        // Member pointers let a single loop press and release each button and read back that
        // button's state.
        const TeachButtonState TeachControls::*button;
        const char* pressed;
        const char* released;
    } cases[] = {
        {&TeachPlayerController::teachcmdNext_MouseDown, &TeachPlayerController::teachcmdNext_MouseUp,
         &TeachControls::teachcmdNext, "BR2", "BR1"},
        {&TeachPlayerController::teachcmdPause_MouseDown, &TeachPlayerController::teachcmdPause_MouseUp,
         &TeachControls::teachcmdPause, "BC2", "BC1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed);
        (rig.player.get()->*c.down)();
        EXPECT_EQ((rig.c().*c.button).picture, QLatin1String(c.pressed));
        EXPECT_TRUE((rig.c().*c.button).border);
        (rig.player.get()->*c.up)();
        EXPECT_EQ((rig.c().*c.button).picture, QLatin1String(c.released));
        EXPECT_FALSE((rig.c().*c.button).border);
    }
    // Once paused, the Pause button shows the BP pictures for press and release instead of BC.
    rig.player->teachcmdPause_Click();  // paused: the Play pictures
    rig.player->teachcmdPause_MouseDown();
    EXPECT_EQ(rig.c().teachcmdPause.picture, QLatin1String("BP2"));
    rig.player->teachcmdPause_MouseUp();
    EXPECT_EQ(rig.c().teachcmdPause.picture, QLatin1String("BP1"));
}

TEST(TeachPlayer, TheCellEditorsCaptionsFollowTheirButtons) {
    // 908 frames gives the cell editor 9 chapters, so 8 clicks of Next reach the last one.
    Rig rig(teachhosts::CellEditor(), 908);
    rig.open();
    for (int i = 0; i < 8; ++i) rig.player->teachcmdNext_Click();
    EXPECT_FALSE(rig.c().teachcmdNext.enabled);
    EXPECT_FALSE(rig.c().teachlabN.enabled);
    for (int i = 0; i < 8; ++i) rig.player->teachcmdBack_Click();
    // Back at chapter 0, the cell editor's Back caption is disabled along with its button, and the
    // Next caption is enabled again.
    EXPECT_TRUE(rig.c().teachlabN.enabled);
    EXPECT_FALSE(rig.c().teachlabU.enabled);
    // The main window's captions stay enabled.
    Rig main(teachhosts::MainWindow(), 1503);
    main.open();
    for (int i = 0; i < 15; ++i) main.player->teachcmdNext_Click();
    EXPECT_TRUE(main.c().teachlabN.enabled);
}

TEST(TeachPlayer, WithoutAMovieTheStepsThatNeedOneAreSkipped) {
    // Case 0 has no movie file; case 1 is a movie whose single frame is already its end.
    for (int frames : {0, 1}) {
        SCOPED_TRACE(frames);
        Rig rig(teachhosts::MainWindow(), frames);
        rig.open();
        const int thumb = rig.c().thumbLeft;
        rig.tick();
        // A one-frame movie stands at its end from the start: the tick stops there.
        EXPECT_EQ(rig.c().teachlabPofPS, frames ? QStringLiteral("0/0") : QStringLiteral("1/16(页)"));
        if (frames == 0) {
            EXPECT_EQ(rig.c().teachlabPe, QStringLiteral("1/100"));
        }
        // The tick leaves the thumb where the load put it.
        EXPECT_EQ(rig.c().thumbLeft, thumb);
        rig.player->teachimgP0_MouseDown();
        rig.player->teachimgP0_MouseMove(3000);
        if (frames == 0) {
            // With no movie a drag only clamps the thumb and seeks nothing.
            EXPECT_EQ(rig.c().thumbLeft, rig.player->TeachThumbMin);
        }
        rig.player->teachimgP0_MouseUp();
        rig.player->teachcmdNext_Click();
        // Next still counts the chapter up, with or without a movie.
        EXPECT_EQ(rig.player->TeachChapter, 1);
    }
}

}  // namespace
