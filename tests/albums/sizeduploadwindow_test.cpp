// The sized-picture upload window: its three widget albums from the main window's commands, the
// load with and without the watermark controls, the layout under its title band, the closing
// hint it shares with the album window, and its parameters put back when it closes.
#include "albums/sizeduploadwindowcontroller.h"
#include "state/sizeduploadwindowlabels.h"
#include "albums/ui/albums_entry.h"
#include "albums/ui/sizeduploadwindow.h"
#include "albums/uploadwindowcontroller.h"
#include "foundation/settings.h"
#include "state/loginstate.h"
#include "mainwindow/commands.h"
#include "state/sitewindowlabels.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/vberror.h"
#include "imaging/ui/cropwindow.h"
#include "site/pagegenerators.h"
#include "support/modalwatcher.h"
#include "support/publishfixture.h"
#include "uploadframerecorder.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

using namespace testsupport;

// Each test starts without demo sample albums.
class SizedUploadWindowTest : public PublishTest {
protected:
    void SetUp() override {
        PublishTest::SetUp();
        WithoutDemoSamples(member());
    }
};

// For indices 0, 1 and 2, cmdUploadAreaPic_Click opens the window once through
// windows.sizedUpload. After it closes, only cells 1, 5 and 9 respectively are refreshed.
TEST_F(SizedUploadWindowTest, EachWidgetAlbumOpensTheWindowOnItsAlbumAndRefreshesItsCell) {
    MainWindowCommands commands;
    QList<int> refreshed;
    // Records each cell the command refreshes after the window is gone.
    commands.view.refreshCell = [&](int cell) { refreshed << cell; };
    const struct {
        int index;
        int cell;
        const char* album;
        const char* title;
        const char* watermark;  // labAddWatermark as the window reads it
    } cases[] = {
        {0, 1, "www个人主页时钟", "时钟设置(上传图像到时钟里)", "1"},
        {1, 5, "www个人主页三图滚动", "首页三图滚动设置", "1"},
        {2, 9, "www个人主页日历", "日历设置(上传图像到日历里)", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.album);
        refreshed.clear();
        int opened = 0;
        // The hook builds the window, inspects it and rejects it, so the command then goes on as
        // after a real close.
        commands.windows.sizedUpload = [&](QWidget*) {
            ++opened;
            // The watermark label must be set before the window is constructed, because its load
            // reads it.
            frm个人网站Labels::labAddWatermark = QString::fromLatin1(c.watermark);
            SizedUploadWindow w;
            // Every required hook of the controller view, frame view and run view is wired by the
            // window.
            EXPECT_TRUE(UnsetRequiredHooks(w.logic.view).isEmpty());
            EXPECT_TRUE(UnsetRequiredHooks(w.logic.frame.view).isEmpty());
            EXPECT_TRUE(UnsetRequiredHooks(w.logic.frameView).isEmpty());
            EXPECT_TRUE(UnsetRequiredHooks(w.logic.run.view).isEmpty());
            EXPECT_EQ(w.windowTitle(), QStringLiteral("上传文件"));
            const QString album = QString::fromUtf8(c.album);
            // labWebDir already names the case's album, so the command sets the album before
            // opening the window.
            EXPECT_EQ(w.labWebDir, album);
            EXPECT_EQ(w.labDirInfoCaption->text(), QStringLiteral("上传到相册 [") + album + QLatin1Char(']'));
            EXPECT_TRUE(w.labDirInfoCaption->isVisibleTo(&w));
            // The upload-to-album caption copies the dir-info caption text but stays hidden.
            EXPECT_EQ(w.labUploadToAlbumCaption->text(), w.labDirInfoCaption->text());
            EXPECT_FALSE(w.labUploadToAlbumCaption->isVisibleTo(&w));
            // The title band shows the title, a blank line and the explanation.
            EXPECT_TRUE(w.labUploadInfoCaption->text().startsWith(QString::fromUtf8(c.title) + QStringLiteral("\n\n说明：")));
            // The band text breaks lines with \n only.
            EXPECT_FALSE(w.labUploadInfoCaption->text().contains(QLatin1Char('\r')));
            // "1" shows the watermark button and check box; "0", the calendar case, hides them.
            const bool watermark = *c.watermark == '1';
            EXPECT_EQ(w.cmdSetWaterMark->isVisibleTo(&w), watermark);
            EXPECT_EQ(w.cheWatermarkAndBorder->isVisibleTo(&w), watermark);
            // Nothing that chooses an album, teaches, hints or speaks of groups of files.
            EXPECT_FALSE(w.txtUploadInfo1->isVisibleTo(&w));
            EXPECT_FALSE(w.cmdOpenTeach->isVisibleTo(&w));
            EXPECT_FALSE(w.cmdCloseTeach->isVisibleTo(&w));
            for (const UploadHintBox& b : w.hintBoxes) EXPECT_FALSE(b.picOpeMsg->isVisibleTo(&w));
            // Grid rows 1 to 10 are numbered in column 0.
            for (int r = 1; r <= 10; ++r) EXPECT_EQ(w.grdUpLoad->item(r, 0)->text(), QString::number(r));
            // The canvas begins exactly one title band, kBandHeight twips, below the window's top.
            EXPECT_EQ(twips::FromPixels(w.picBox->y()), uploadframe::kBandHeight);
            // At its default height the whole frame fits, so no scrollbar is shown.
            EXPECT_FALSE(w.vscPicBox->isVisibleTo(&w));
            w.reject();
        };
        commands.cmdUploadAreaPic_Click(c.index);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(refreshed, QList<int>{c.cell});
        // Closed, the window's parameters are back at their design values.
        EXPECT_EQ(frm上传特定Labels::labWebDir, QString());
        // labDirInfo is back to its design text with an empty album name.
        EXPECT_EQ(frm上传特定Labels::labDirInfo, QStringLiteral("上传文件到[]"));
    }
}

// At 6000 twips high, the viewport below the band is 6000 − kBandHeight. The scroll range is the
// frame height minus that viewport, converted to pixels.
TEST_F(SizedUploadWindowTest, ALowWindowScrollsItsCanvasUnderTheTitleBand) {
    SizedUploadWindow w;
    w.resize(w.width(), twips::ToPixels(6000));
    w.Form_Resize();  // a hidden window gets its resize event only when shown
    EXPECT_EQ(twips::FromPixels(w.picBox->y()), uploadframe::kBandHeight);
    ASSERT_TRUE(w.vscPicBox->isVisibleTo(&w));
    EXPECT_EQ(w.vscPicBox->maximum(), twips::ToPixels(uploadframe::kFrameHeight - (6000 - uploadframe::kBandHeight)));
    w.vscPicBox->setValue(30);
    // Scrolling by 30 moves the frame up 30 pixels inside the canvas.
    EXPECT_EQ(w.picFrame->y(), -30);
    // No scroll hint in this window.
    for (const UploadHintBox& b : w.hintBoxes) EXPECT_FALSE(b.picOpeMsg->isVisibleTo(&w));
    OpenSizedUploadWindow(nullptr);  // one is open: returns at once
    // loaded() still returns this window, which shows no second one was made.
    EXPECT_EQ(SizedUploadWindow::loaded(), &w);
    w.reject();
}

// This drives the real command end to end: a 300×300 picture is cut and uploaded into the clock
// album, and the clock cell's page then shows it.
TEST_F(SizedUploadWindowTest, APictureLargerThanTheClockIsCutAndSentIntoTheClockAlbum) {
    SetUserSetting(UcsHintScreenshotSized, QStringLiteral("1"));
    frm个人网站Labels::labDownDirFlag = QStringLiteral("0");  // the album list was not read this run
    // F01.dat is removed so that the end of the test can show that no list was written.
    const QString cache = UserFolder + QStringLiteral("/data/F01.dat");
    QFile::remove(cache);
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    const QString path = UserFolder + QStringLiteral("/temp/photo.jpg");
    ASSERT_TRUE(picture.save(path));

    MainWindowCommands commands;
    QList<int> refreshed;
    commands.view.refreshCell = [&](int cell) { refreshed << cell; };
    commands.windows.sizedUpload = OpenSizedUploadWindow;
    // The crop window is accepted whenever it appears. The upload window is driven once it is
    // shown modally.
    ModalWatcher<CropWindow> crop([](CropWindow* w) { w->cmdOK_Click(); });
    ModalWatcher<SizedUploadWindow> window([&](SizedUploadWindow* w) {
        // The next file-dialog prompt answers with the picture's path.
        prompts.answerText(path);
        // Choosing the picture for slot 0 opens the crop window once.
        w->cmdSearch[0]->click();
        EXPECT_EQ(crop.seen(), 1);
        w->cmdUploadFiles->click();
        // Row 1, column 5 of the grid holds slot 0's upload status.
        EXPECT_EQ(w->grdUpLoad->item(1, 5)->text().trimmed(), QStringLiteral("上传成功!"));
        w->cmdCloseUpload_Click();
    });
    commands.cmdUploadAreaPic_Click(0);
    ASSERT_EQ(window.seen(), 1);
    EXPECT_EQ(refreshed, QList<int>{1});

    const emu::Album* clock = member().album(QStringLiteral("www个人主页时钟"));
    ASSERT_NE(clock, nullptr);
    ASSERT_EQ(clock->files.size(), 1);
    const QString uploaded = clock->files[0].name;
    QImageReader stored(emulator().server().store().filePath(member(), clock->name, uploaded));
    EXPECT_EQ(stored.format(), QByteArray("jpeg"));
    // The stored file is a 150×150 JPEG, the cut size, not the 300×300 original.
    EXPECT_EQ(stored.size(), QSize(150, 150));
    EXPECT_EQ(fileManagerUnloads, 1);
    EXPECT_FALSE(QFile::exists(cache));  // no list to record the album's stamp in
    EXPECT_FALSE(QFile::exists(UserFolder + QStringLiteral("/Cut0.jpg")));  // gone with the window

    // The clock cell's page shows the picture.
    const QRegularExpressionMatch src = QRegularExpression(QStringLiteral("src=\"([^\"]+)\"")).match(WidgetElement(1));
    ASSERT_TRUE(src.hasMatch());
    const EmulatorPage page = emulator().get(src.captured(1));
    EXPECT_TRUE(QString::fromUtf8(page.body).contains(uploaded)) << page.body.toStdString();
}

// The clock album and its 2250-twip size are set directly, and the window is shown without a modal
// loop.
TEST_F(SizedUploadWindowTest, EscapeDuringTheCheckPassLeavesTheWindowAndItsCutOpen) {
    QImage picture(300, 300, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    const QString path = UserFolder + QStringLiteral("/temp/large.jpg");
    ASSERT_TRUE(picture.save(path));
    frm上传特定Labels::labWebDir = QStringLiteral("www个人主页时钟");
    frm个人网站Labels::labWidth = QStringLiteral("2250");
    frm个人网站Labels::labHeight = QStringLiteral("2250");
    SizedUploadWindow w;
    w.show();
    bool openDuringPass = false;
    ModalWatcher<CropWindow> crop([&](CropWindow* c) {
        // Reject is called while the crop window is open, during the check pass.
        w.reject();  // what Escape does
        openDuringPass = w.isVisible();
        c->cmdOK_Click();
    });
    prompts.answerText(path);
    w.cmdSearch[0]->click();
    ASSERT_EQ(crop.seen(), 1);
    EXPECT_TRUE(openDuringPass);
    EXPECT_TRUE(w.isVisible());
    const QString cut = UserFolder + QStringLiteral("/Cut0.jpg");
    EXPECT_TRUE(QFile::exists(cut));
    // Slot 0 keeps its cut file while the window stays open.
    EXPECT_EQ(w.logic.frame.data.SlotCutFile[0], cut);
    EXPECT_EQ(frm上传特定Labels::labWebDir, QStringLiteral("www个人主页时钟"));
    // Once the pass is over, Escape closes the window as ever.
    w.reject();
    EXPECT_FALSE(w.isVisible());
    // Closing removes the cut and clears labWebDir.
    EXPECT_FALSE(QFile::exists(cut));
    EXPECT_EQ(frm上传特定Labels::labWebDir, QString());
}

// The controller on a recording view.
class SizedUploadControllerTest : public PublishTest {
protected:
    // Every view hook appends to one log, so the order of calls across both views can be read from
    // one list.
    void SetUp() override {
        PublishTest::SetUp();
        SizedUploadWindowView& v = logic.view;
        v.numberSlots = [this] { log << QStringLiteral("numbers"); };
        v.hideWatermarkControls = [this] { log << QStringLiteral("no watermark"); };
        v.placeFrame = [this] { log << QStringLiteral("frame"); };
        v.layOut = [this](const UploadLayout& l) { layouts << l; };
        // Frame-view calls are logged into the same list as the window's own hooks.
        RecordFrameView(logic.frameView, log);
        ASSERT_TRUE(UnsetRequiredHooks(v).isEmpty());
        ASSERT_TRUE(UnsetRequiredHooks(logic.frameView).isEmpty());
    }
    SizedUploadWindowController logic;
    QStringList log;
    QList<UploadLayout> layouts;
};

// Form_Load clears slot rotations and cut files left from before. With SmallScreen set, "maximise"
// comes first, then numbers, no watermark and frame.
TEST_F(SizedUploadControllerTest, TheLoadStartsAfreshAndSaysWhenItFails) {
    logic.frame.data.SlotRotation[2] = 3;
    logic.frame.data.SlotCutFile[4] = QStringLiteral("Cut4.jpg");
    SmallScreen = true;
    frm个人网站Labels::labAddWatermark = QStringLiteral("0");
    logic.Form_Load();
    EXPECT_EQ(log, (QStringList{QStringLiteral("maximise"), QStringLiteral("numbers"), QStringLiteral("no watermark"),
                                QStringLiteral("frame")}));
    EXPECT_EQ(logic.frame.data.SlotRotation[2], 0);
    EXPECT_EQ(logic.frame.data.SlotCutFile[4], QString());
    EXPECT_TRUE(prompts.records().isEmpty());

    log.clear();
    SmallScreen = false;
    frm个人网站Labels::labAddWatermark = QStringLiteral("2");  // anything but "0" keeps them
    // When the first hook throws, Form_Load catches it, shows the read-failure prompt and runs
    // nothing after it; with SmallScreen off, the log stays empty.
    logic.view.numberSlots = [] { throw VbError(5, QStringLiteral("broken")); };
    logic.Form_Load();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("读取相册信息失败！请您稍后再试...")});
    EXPECT_EQ(prompts.records().value(0).title, QStringLiteral("提示"));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(SizedUploadControllerTest, SmallCommandsAndTheLayout) {
    // With the flag at "0" and GetDirInfo refused, viewing photos first tries the album list and
    // shows its failure prompt.
    frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
    emulator().scriptReply(QStringLiteral("GetDirInfo"), QStringLiteral("Error_0001"));
    logic.cmdViewPhoto_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("读取相册信息失败！无法获得最新的相册信息，请您稍后再试。")});
    logic.cmdEditPic_Click();
    logic.cmdSetWaterMark_Click();
    // The three commands log, in order, wait, done, files 0, editor and watermark.
    EXPECT_EQ(log, (QStringList{QStringLiteral("wait"), QStringLiteral("done"), QStringLiteral("files 0"), QStringLiteral("editor"),
                                QStringLiteral("watermark")}));
    // The viewport is 1050 twips less than the first argument in both calls. With 10680 it is 9630
    // and needs no scrollbar; with 5000 it is 3950, and the scroll maximum is 9630 − 3950 = 5680.
    logic.Form_Resize(10680, 15360);
    logic.Form_Resize(5000, 15360);
    ASSERT_EQ(layouts.size(), 2);
    EXPECT_EQ(layouts[0].viewportHeight, 9630);
    EXPECT_FALSE(layouts[0].scrollVisible);
    EXPECT_EQ(layouts[1].viewportHeight, 3950);
    EXPECT_TRUE(layouts[1].scrollVisible);
    EXPECT_EQ(layouts[1].scrollMax, 9630 - 3950);
}

// Either window's Form_QueryUnload shows hint 11. Once UcsHintUploadClose is "1", neither window
// shows it.
TEST_F(SizedUploadControllerTest, HintElevenSwitchedOffAfterEitherUploadWindowStaysOffAfterBoth) {
    UploadWindowController album;
    QStringList albumLog;
    album.frameView.showMainHint = [&](int id, const QString&, int, int, int) { albumLog << QString::number(id); };
    // The line logged for the sized window: hint id 11, its four numbers and the shared close-hint
    // text.
    const QString hint = QStringLiteral("main 11 10 900 10605 ") + uploadhints::CloseHint();
    logic.Form_QueryUnload();
    album.Form_QueryUnload();
    EXPECT_EQ(log, QStringList{hint});
    EXPECT_EQ(albumLog, QStringList{QStringLiteral("11")});

    // The main window's hint box stores the flag when its box is ticked.
    SetUserSetting(UcsHintUploadClose, QStringLiteral("1"));
    log.clear();
    albumLog.clear();
    logic.Form_QueryUnload();
    album.Form_QueryUnload();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(albumLog.isEmpty());
}
