/*
 * Drives the tutorial player from a host table and a FlashPlayback. TeachLoadMovie builds the
 * chapter table (frame 0 followed by the host's starts) and the thumb's range; after that, the
 * button, caption, thumb and timer handlers change the chapter, the play sign and the control
 * states in c, and most of them end by asking the view to redraw. TeachPlaySign holds the mode: 1
 * plays, -1 paused. Timer1 follows the playing movie, stops it at the chapter's end and moves the
 * thumb; timer2 blinks either Next or the Play caption. TeachLoadMovie must run before any
 * handler, because until then the chapter table and the thumb range are empty.
 */
#include "tutorial/teachplayercontroller.h"

#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/vbtext.h"

#include <climits>
#include <cmath>

namespace teachhosts {

namespace {

// The layout shared by the three wide hosts, which differ only in chapter starts, movie file,
// track and thumb. The panel goes to (-15, -15) and the bar's top equals the movie's height of
// 2865, so the bar sits just under the movie.
TeachHost wide(QList<int> starts, const char* movie, QRect track, QRect thumb) {
    TeachHost h;
    h.starts = std::move(starts);
    h.movie = QString::fromLatin1(movie);
    h.panelLeft = -15;
    h.panelTop = -15;
    h.panelWidth = 15390;
    h.panelHeight = 3200;
    h.movieWidth = 15390;
    h.movieHeight = 2865;
    h.bar = QRect(-15, 2865, 15390, 315);
    h.track = track;
    h.thumb = thumb;
    h.barLefts = {10830, 12210, 12510, 13230, 13545, 14175, 14490};
    return h;
}

}  // namespace

const TeachHost& MainWindow() {
    static const TeachHost h = wide({125, 200, 300, 410, 490, 605, 720, 815, 930, 1010, 1095, 1185, 1275, 1355, 1460, 1500},
                                    "msvcr80.dll", QRect(15, 45, 10710, 195), QRect(90, 15, 225, 240));
    return h;
}

// The cell editor's narrower layout. Its panel keeps the default place (0, 0), its bar starts 1950
// twips in, and its Back and Next captions are enabled or disabled together with their buttons.
const TeachHost& CellEditor() {
    static const TeachHost h = [] {
        TeachHost e;
        e.starts = {105, 200, 300, 400, 500, 600, 700, 800, 905};
        e.movie = QStringLiteral("MFC80CHS.dll");
        e.panelWidth = 12780;
        e.panelHeight = 2505;
        e.movieWidth = 12780;
        e.movieHeight = 2205;
        e.bar = QRect(1950, 2190, 10830, 315);
        e.track = QRect(15, 45, 6600, 195);
        e.thumb = QRect(90, 15, 225, 240);
        e.barLefts = {6690, 7770, 8070, 8790, 9105, 9735, 10050};
        e.captionsFollowButtons = true;
        return e;
    }();
    return h;
}

const TeachHost& WriteText() {
    static const TeachHost h = wide({225, 330, 480, 890, 1000, 1090}, "matca.ocx", QRect(2025, 45, 8760, 195),
                                    QRect(2040, 15, 225, 240));
    return h;
}

const TeachHost& Upload() {
    static const TeachHost h = wide({230, 440, 685, 830, 1095, 1215, 1425, 1590, 1775, 1860, 2080, 2220, 2285, 2330, 2520,
                                     2660, 2725},
                                    "Riched32.dll", QRect(15, 45, 10710, 195), QRect(90, 15, 225, 240));
    return h;
}

}  // namespace teachhosts

TeachPlayerController::TeachPlayerController(const TeachHost& host, FlashPlayback& teachSF1, TeachPlayerView v)
    : config(host), flash(teachSF1), view(std::move(v)) {
    // The thumb starts at its design left until the first timer1 tick places it by frame.
    c.thumbLeft = config.thumb.x();
}

void TeachPlayerController::timer1Set(bool on) {
    CALL_REQUIRED_HOOK(view.setTimer1, on);
}

void TeachPlayerController::timer2Set(bool on) {
    CALL_REQUIRED_HOOK(view.setTimer2, on);
}

void TeachPlayerController::shown() const { CALL_REQUIRED_HOOK(view.showControls); }

void TeachPlayerController::TeachLoadMovie() {
    CALL_REQUIRED_HOOK(view.placePanel, config.panelLeft, config.panelTop);
    // The thumb travels from a quarter of its width past the track's left to three quarters of its
    // width before the track's right. Main window: width 225 gives 56.25, so min = round(15 +
    // 56.25) = 71 and max = round(15 + 10710 - 168.75) = 10556.
    const double quarter = config.thumb.width() / 4.0;
    TeachThumbMin = int(vb::RoundHalfEven(config.track.x() + quarter));
    TeachThumbMax = int(vb::RoundHalfEven(config.track.x() + config.track.width() - quarter * 3));
    flash.setLoop(false);
    // With the leading 0, chapter k runs from S(k) to S(k+1), and the host's last start only ends
    // the last chapter. N starts give N chapters numbered 0 to N-1, and TeachLastButOne is N-2.
    // Main window: 16 starts give chapters 0 to 15, and the last one ends at frame 1500.
    TeachChapterStarts = QList<int>{0} + config.starts;
    TeachLastButOne = config.chapterCount() - 2;
    // A view may supply the movie's full path; without that hook the shipped files give it.
    const QString path = view.moviePath ? view.moviePath(config.movie) : paths::SharedFile(config.movie);
    flash.setMovie(path);
    holdAtChapterEnd();
    shown();
}

void TeachPlayerController::holdAtChapterEnd() {
    // The movie itself stops on the chapter's last frame: the follow timer ticks far slower than
    // the frames go, and would set back only frames of the next chapter already shown.
    const int end = TeachChapter + 1 < TeachChapterStarts.size() ? S(TeachChapter + 1) : -1;
    // A stop frame of -1 is passed when no start follows the current chapter.
    flash.setStopFrame(end);
}

void TeachPlayerController::play() {
    holdAtChapterEnd();
    flash.Play();
}

void TeachPlayerController::TeachPlayChapter() {
    // Each chapter plays from its first frame, and timer1 is switched on before play so that it
    // follows from the start.
    flash.setFrameNum(S(TeachChapter));
    timer1Set(true);
    play();
}

// The Pause button and its caption while the movie plays.
void TeachPlayerController::pauseShown() {
    c.teachcmdPause.picture = QStringLiteral("BC1");
    c.teachlabP.caption = QStringLiteral("暂 停");
}

// The Play button and its caption while the movie is stopped.
void TeachPlayerController::playShown() {
    c.teachcmdPause.picture = QStringLiteral("BP1");
    c.teachlabP.caption = QStringLiteral("播 放");
}

void TeachPlayerController::teachcmdBack_Click() {
    // Back in the first chapter does nothing: the chapter index stays within the table. The caption
    // beside a disabled Back still takes clicks, and a seek can leave Back enabled there.
    if (TeachChapter <= 0) return;
    timer2Set(false);
    TeachPlaySign = 1;
    TeachChapter -= 1;
    if (TeachChapter == 0) {
        // Back is greyed only in chapter 0. Next is made live because a chapter before the last
        // always remains after stepping back.
        c.teachcmdBack = {QStringLiteral("BL0"), false};
    } else {
        c.teachcmdBack = {QStringLiteral("BL1"), true};
    }
    if (config.captionsFollowButtons) c.teachlabU.enabled = c.teachcmdBack.enabled;
    c.teachcmdNext = {QStringLiteral("BR1"), true};
    if (config.captionsFollowButtons) c.teachlabN.enabled = true;
    c.teachlabN.visible = true;
    // Stepping back always plays, so the Pause face is shown and the play sign is already 1.
    pauseShown();
    c.teachlabP.visible = true;
    TeachPlayChapter();
    shown();
}

void TeachPlayerController::teachcmdNext_Click() {
    // Next in the last chapter does nothing, as Back in the first.
    if (TeachChapter >= config.chapterCount() - 1) return;
    // The guard lives here because TeachSyncChapter calls nextClick directly, with its own chapter
    // value.
    nextClick();
    shown();
}

// Steps one chapter forward and plays it, with timer2 off so that no button keeps blinking. Next
// is greyed when the chapter being left is N-2, so it is greyed exactly when the last chapter is
// reached.
void TeachPlayerController::nextClick() {
    timer2Set(false);
    c.teachcmdBack = {QStringLiteral("BL1"), true};
    c.teachlabN.visible = true;
    if (TeachChapter == TeachLastButOne) c.teachcmdNext = {QStringLiteral("BR0"), false};
    if (config.captionsFollowButtons) c.teachlabN.enabled = c.teachcmdNext.enabled;
    pauseShown();
    c.teachlabP.visible = true;
    TeachChapter += 1;
    TeachPlaySign = 1;
    TeachPlayChapter();
}

void TeachPlayerController::teachcmdPause_Click() {
    // Flipping to -1 stops the movie, shows the Play face and lets timer2 blink the Play caption
    // (BlinkNext false). Flipping to 1 plays on to the chapter's end, stops the blink and turns
    // timer1 on again.
    TeachPlaySign = -TeachPlaySign;
    c.teachlabP.visible = true;
    c.teachlabN.visible = true;
    if (TeachPlaySign == -1) {
        playShown();
        flash.StopPlay();
        TeachBlinkNext = false;
        timer1Set(false);
        timer2Set(true);
    } else {
        pauseShown();
        play();
        TeachBlinkNext = true;
        timer2Set(false);
        timer1Set(true);
    }
    shown();
}

// A button held down shows its pressed picture with a thin border; released, its normal picture.
void TeachPlayerController::press(TeachButtonState& button, bool down, const QString& picture) {
    button.border = down;
    button.picture = picture;
    shown();
}

void TeachPlayerController::teachcmdBack_MouseDown() {
    if (c.teachcmdBack.enabled) press(c.teachcmdBack, true, QStringLiteral("BL2"));
}

void TeachPlayerController::teachcmdBack_MouseUp() {
    if (c.teachcmdBack.enabled) press(c.teachcmdBack, false, QStringLiteral("BL1"));
}

void TeachPlayerController::teachcmdNext_MouseDown() {
    if (c.teachcmdNext.enabled) press(c.teachcmdNext, true, QStringLiteral("BR2"));
}

void TeachPlayerController::teachcmdNext_MouseUp() {
    if (c.teachcmdNext.enabled) press(c.teachcmdNext, false, QStringLiteral("BR1"));
}

void TeachPlayerController::teachcmdPause_MouseDown() {
    // The pictures follow the caption that pauseShown sets while playing, not TeachPlaySign.
    const bool playing = c.teachlabP.caption == QStringLiteral("暂 停");
    press(c.teachcmdPause, true, playing ? QStringLiteral("BC2") : QStringLiteral("BP2"));
}

void TeachPlayerController::teachcmdPause_MouseUp() {
    const bool playing = c.teachlabP.caption == QStringLiteral("暂 停");
    press(c.teachcmdPause, false, playing ? QStringLiteral("BC1") : QStringLiteral("BP1"));
}

// Pressing the thumb first toggles play exactly like a Pause click, then starts the drag.
void TeachPlayerController::teachimgP0_MouseDown() {
    TeachDragging = true;
    teachcmdPause_Click();
}

void TeachPlayerController::teachimgP0_MouseMove(int x) {
    // A move counts only while dragging and only while the thumb lies within its range.
    if (!TeachDragging || c.thumbLeft < TeachThumbMin || c.thumbLeft > TeachThumbMax) return;
    timer1Set(true);
    const double width = config.thumb.width();
    // The thumb's centre follows the pointer: x is the pointer's position inside the thumb, so the
    // left edge shifts by x minus half the width, held within range. Example: left 1000, width 225
    // and x 200 give 1087.5, which rounds half-even to 1088.
    const double left = qBound(double(TeachThumbMin), c.thumbLeft + x - width / 2, double(TeachThumbMax));
    c.thumbLeft = int(vb::RoundHalfEven(left));
    if (!hasMovie()) {
        // Without a movie the thumb snaps back to its minimum.
        c.thumbLeft = TeachThumbMin;
    } else {
        // The position's share of the thumb range, times (total frames - 1), rounded and clamped
        // to int, gives the target frame; TeachSyncChapter then finds that frame's chapter.
        const double part = (left + x - width / 4 - TeachThumbMin) / double(TeachThumbMax - TeachThumbMin);
        const qint64 frame = vb::RoundHalfEven(part * (flash.TotalFrames() - 1));
        flash.GotoFrame(int(qBound(qint64(INT_MIN), frame, qint64(INT_MAX))));
        TeachSyncChapter();
    }
    // Every drag ends in the paused state, so the release stops the movie.
    TeachPlaySign = -1;
    shown();
}

// Release applies the sign. After a drag it is always -1, so the movie stops and the Play caption
// blinks. After a press without a move, the toggle made by the press decides.
void TeachPlayerController::teachimgP0_MouseUp() {
    TeachDragging = false;
    if (TeachPlaySign == -1) {
        playShown();
        flash.StopPlay();
        timer1Set(false);
        TeachBlinkNext = false;
        timer2Set(true);
    } else {
        pauseShown();
        play();
        timer1Set(true);
        timer2Set(false);
    }
    shown();
}

// Finds the i with S(i-1) < f <= S(i), which is chapter i-1. Main window: frame 150 lies between
// 125 and 200, so i = 2 and the chapter is 1. On entering a chapter other than the last synced
// one, it sets TeachChapter to i-2 and runs nextClick, which steps to i-1 and replays from that
// chapter's first frame (125). TeachSyncedChapter keeps further moves inside the same chapter from
// restarting it. Frame 0 matches no i.
void TeachPlayerController::TeachSyncChapter() {
    const int n = config.chapterCount();
    int f = flash.FrameNum();
    for (int i = 1; i <= n; ++i) {
        if (S(i - 1) < f && f <= S(i)) {
            if (i != TeachSyncedChapter) {
                TeachSyncedChapter = i;
                TeachChapter = i - 2;
                nextClick();
            }
            break;
        }
    }
    // The frame is read again because nextClick moved it. Back greys at or before S(1), Next greys
    // at or after S(n-1), and between them both are live. Only one branch runs, so at the start
    // Next keeps the state nextClick gave it.
    f = flash.FrameNum();
    if (f <= S(1)) {
        c.teachcmdBack = {QStringLiteral("BL0"), false};
    } else if (f >= S(n - 1)) {
        c.teachcmdNext = {QStringLiteral("BR0"), false};
    } else {
        c.teachcmdBack = {QStringLiteral("BL1"), true};
        c.teachcmdNext = {QStringLiteral("BR1"), true};
    }
    if (config.captionsFollowButtons) c.teachlabN.enabled = c.teachcmdNext.enabled;
    shown();
}

void TeachPlayerController::teachTimer1_Timer() {
    // Each step stands alone: one that needs a movie is skipped without one, and the tick goes on.
    const int k = TeachChapter;
    // Within three frames of the movie's end, following stops and the tick returns without
    // updating the labels.
    if (hasMovie() && flash.FrameNum() >= flash.TotalFrames() - 3) {
        timer1Set(false);
        flash.StopPlay();
        shown();
        return;
    }
    // Once the chapter's end is passed, the movie is set back to S(k+1) and stopped, and timer2
    // starts blinking Next.
    if (hasMovie() && flash.FrameNum() >= S(k + 1)) {
        flash.setFrameNum(S(k + 1));
        flash.StopPlay();
        timer1Set(false);
        TeachBlinkNext = true;
        timer2Set(true);
    }
    if (hasMovie()) {
        // A one-frame movie keeps the thumb at its start.
        const int total = flash.TotalFrames();
        const double part = total > 1 ? double(flash.FrameNum()) / (total - 1) : 0.0;
        // Main window example: frame 500 of 1501 frames gives part 500/1500, and floor(1/3 ×
        // 10485) = 3495, so the thumb's left is 3495 + 71 = 3566.
        c.thumbLeft = int(std::floor(part * (TeachThumbMax - TeachThumbMin))) + TeachThumbMin;
    }
    // The page label shows k+1 of N (TeachLastButOne + 2). The frame counter changes only when
    // there is a movie, and the tooltip copies it, so without a movie the tooltip keeps the design
    // "1/100".
    c.teachlabPofPS = QStringLiteral("%1/%2(页)").arg(k + 1).arg(TeachLastButOne + 2);
    if (hasMovie()) c.teachlabPe = QStringLiteral("%1/%2").arg(flash.FrameNum()).arg(flash.TotalFrames());
    c.thumbToolTip = c.teachlabPe;
    shown();
}

void TeachPlayerController::teachTimer2_Timer() {
    // While a chapter waits at its end, timer2 blinks Next, and it stops itself once Next is
    // greyed; otherwise it blinks the Play caption and face while paused.
    if (TeachBlinkNext) {
        if (!c.teachcmdNext.enabled) {
            timer2Set(false);
            return;
        }
        c.teachlabN.visible = !c.teachlabN.visible;
        c.teachcmdNext.picture = c.teachlabN.visible ? QStringLiteral("BR2") : QStringLiteral("BR1");
    } else {
        c.teachlabP.visible = !c.teachlabP.visible;
        c.teachcmdPause.picture = c.teachlabP.visible ? QStringLiteral("BP2") : QStringLiteral("BP1");
    }
    shown();
}
