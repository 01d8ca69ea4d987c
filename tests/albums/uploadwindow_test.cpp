// The album upload window: its openers' modes, the album chooser, the viewport layout, the hint
// boxes, the closing hint, the small commands, the top band and the screenshot warning.
#include "albums/ui/albums_entry.h"
#include "albums/ui/screenshotwarningwindow.h"
#include "albums/ui/uploadwindow.h"
#include "albums/uploadwindowcontroller.h"
#include "state/uploadwindowlabels.h"
#include "foundation/htmltext.h"
#include "foundation/settings.h"
#include "foundation/tabletext.h"
#include "mainwindow/commands.h"
#include "mainwindow/ui/teachpanel.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/ui/webbrowser.h"
#include "platform/vberror.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"
#include "state/uploadwindowlabels.h"
#include "support/eventually.h"
#include "support/glyphs.h"
#include "support/modalwatcher.h"
#include "support/publishfixture.h"
#include "uploadframerecorder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {
// Builds a seven-column table with one row per name and the name in column 0. An empty list gives
// Table::null() rather than a zero-row table, the same value other tests assign to AlbumList
// directly.
Table AlbumTable(const QStringList& names) {
    if (names.isEmpty()) return Table::null();
    Table t(int(names.size()), 7);
    for (int r = 0; r < names.size(); ++r) t.set(r, 0, names[r]);
    return t;
}
// Collects the texts in index order, so a comparison with an expected list also checks the order
// the chooser listed them in.
QStringList Items(const QComboBox* c) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    return items;
}
// Widget geometry is in pixels but the layout constants are in twips, so checks pass pixel values
// through here before comparing them with those constants.
int Twips(int pixels) { return twips::FromPixels(pixels); }
}  // namespace

// Every expected list drops a name whose first three letters are w in any letter case, even the
// bare "WwW" and "wwwx". It keeps "ww家", which has only two, and keeps the other names in their
// order. An empty album list offers nothing.
TEST(UploadChooser, LeavesOutSystemAlbumsInAnyCase) {
    const struct {
        QStringList albums;
        QStringList offered;
    } cases[] = {
        {{}, {}},
        {{QStringLiteral("www网站素材"), QStringLiteral("WWW个人主页十图滚动"), QStringLiteral("WwW")}, {}},
        {{QStringLiteral("旅行"), QStringLiteral("www网站素材"), QStringLiteral("ww家"), QStringLiteral("wwwx"),
          QStringLiteral("家人")},
         {QStringLiteral("旅行"), QStringLiteral("ww家"), QStringLiteral("家人")}},
    };
    // The joined input names the case that failed.
    for (const auto& c : cases) EXPECT_EQ(ChooserAlbums(AlbumTable(c.albums)), c.offered) << c.albums.join(',').toStdString();
}

// Worked example for the third case: viewport = 10680 − 3200 = 7480. The expected values imply a
// 9630-twip canvas, which no longer fits, so the scroll bar shows with the viewport's height and a
// maximum of 9630 − 7480 = 2150. In the last case the client is lower than the band, so the
// viewport clamps to 0 and the maximum is the whole 9630.
TEST(UploadLayoutRule, ViewportUnderTheBandAndScrollBarWhenTheCanvasDoesNotFit) {
    const struct {
        int client, band;
        UploadLayout expected;
    } cases[] = {
        {10680, 1050, {9630, false, 0, 0, 0}},    // the design size: everything fits
        {12000, 1050, {10950, false, 0, 0, 0}},
        {10680, 3200, {7480, true, 15105, 7480, 2150}},  // the tutorial panel pushes it down
        {3000, 3200, {0, true, 15105, 0, 9630}},  // lower than the band: an empty viewport
    };
    for (const auto& c : cases) {
        // The width passed is 15360, and the expected scroll-bar left of 15105 lies 255 twips
        // inside it. The canvas height is the real frame constant, so these cases follow any
        // change to it.
        const UploadLayout l = LayOutUploadViewport(c.client, c.band, 15360, uploadframe::kFrameHeight);
        EXPECT_EQ(l.viewportHeight, c.expected.viewportHeight) << c.client << "/" << c.band;
        EXPECT_EQ(l.scrollVisible, c.expected.scrollVisible) << c.client << "/" << c.band;
        EXPECT_EQ(l.scrollLeft, c.expected.scrollLeft);
        EXPECT_EQ(l.scrollHeight, c.expected.scrollHeight);
        EXPECT_EQ(l.scrollMax, c.expected.scrollMax);
    }
}

// The controller on a recording view.
class UploadControllerTest : public PublishTest {
protected:
    // Each view hook is replaced by a recorder that appends one readable line to log, or for
    // layOut the whole layout to layouts. Tests then compare the controller's calls as text, in
    // the order they were made.
    void SetUp() override {
        PublishTest::SetUp();
        UploadWindowView& v = logic.view;
        v.openTutorial = [this] { log << QStringLiteral("tutorial"); };
        v.navigateAd = [this](const QString& url) { log << QStringLiteral("ad ") + url; };
        v.fillChooser = [this](const QStringList& items, const QString& text) {
            log << QStringLiteral("chooser ") + items.join(QLatin1Char(',')) + QStringLiteral(" | ") + text;
        };
        v.showUploadToAlbum = [this](const QString& caption, bool visible) {
            log << QStringLiteral("caption ") + caption + (visible ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
        };
        // The second argument, the hint's setting, is not logged. The line reads box, top and
        // left, then the text.
        v.showHint = [this](int box, int, const QString& text, int top, int left) {
            log << QStringLiteral("hint %1 %2 %3 ").arg(box).arg(top).arg(left) + text;
        };
        v.hideHint = [this](int box) { log << QStringLiteral("hide %1").arg(box); };
        v.layOut = [this](const UploadLayout& l) { layouts << l; };
        v.lockPicZip = [this](bool locked, const QString& caption) {
            log << (locked ? QStringLiteral("lock ") : QStringLiteral("unlock ")) + caption;
        };
        // The frame view logs into the same list. Both assertions fail SetUp at once if any
        // required hook of either view was left unset.
        RecordFrameView(logic.frameView, log);
        ASSERT_TRUE(UnsetRequiredHooks(v).isEmpty());
        ASSERT_TRUE(UnsetRequiredHooks(logic.frameView).isEmpty());
    }
    // Keeps only the lines showHint wrote, so other calls in the log do not disturb hint checks.
    QStringList hints() const { return log.filter(QRegularExpression(QStringLiteral("^hint "))); }

    UploadWindowController logic;
    QStringList log;
    QList<UploadLayout> layouts;
};

// Empty, "0" and "2" each open the tutorial and are counted up by one, with empty counted as 0.
// "3" neither opens it nor changes. " 1" is not counted as a number: no tutorial, and the value is
// kept exactly as written.
TEST_F(UploadControllerTest, TheTutorialOpensOnTheFirstThreeLoadsOnly) {
    const struct {
        const char* before;
        bool opens;
        const char* after;
    } cases[] = {{"", true, "1"}, {"0", true, "1"}, {"2", true, "3"}, {"3", false, "3"}, {" 1", false, " 1"}};
    for (const auto& c : cases) {
        SetUserSetting(UcsTeachUpload, QString::fromUtf8(c.before));
        // The same controller and log serve every case, so the log is cleared to judge each load
        // on its own.
        log.clear();
        logic.Form_Load();
        EXPECT_EQ(log.contains(QStringLiteral("tutorial")), c.opens) << c.before;
        EXPECT_EQ(GetUserSetting(UcsTeachUpload), QString::fromUtf8(c.after)) << c.before;
        // The load completes whether or not the tutorial opened.
        EXPECT_TRUE(logic.WindowLoaded);
    }
}

// The count of 3 keeps the tutorial closed, so the throw comes from the advertisement step. The
// expected single message, the unset WindowLoaded and the missing chooser line show the load stops
// at the error and never fills the chooser.
TEST_F(UploadControllerTest, AnErrorEarlyInTheLoadSaysSoAndSkipsTheChooser) {
    SetUserSetting(UcsTeachUpload, QStringLiteral("3"));
    AlbumList = AlbumTable({QStringLiteral("旅行")});
    logic.view.navigateAd = [](const QString&) { throw VbError(5, QStringLiteral("broken")); };
    logic.Form_Load();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("读取相册信息失败！请您稍后再试...")});
    EXPECT_EQ(prompts.records().value(0).title, QStringLiteral("提示"));
    EXPECT_FALSE(logic.WindowLoaded);
    EXPECT_TRUE(log.filter(QStringLiteral("chooser")).isEmpty());
}

// Simulates group state left behind by an earlier opening; Form_Load must clear it before this
// opening uses it.
TEST_F(UploadControllerTest, TheLoadStartsWithoutTheGroupsOfAnEarlierOpening) {
    logic.uploadSlots.SlotRotation[3] = 2;
    logic.uploadSlots.GroupFiles = QStringList{QStringLiteral("a.jpg")};
    logic.uploadSlots.GroupFileCount = 23;
    logic.uploadSlots.LastGroupIndex = 2;
    logic.uploadSlots.CurrentGroupIndex = 1;
    logic.uploadSlots.MoreGroupsPending = true;
    logic.Form_Load();
    EXPECT_EQ(logic.uploadSlots.SlotRotation[3], 0);
    EXPECT_TRUE(logic.uploadSlots.GroupFiles.isEmpty());
    EXPECT_EQ(logic.uploadSlots.GroupFileCount, 0);
    EXPECT_EQ(logic.uploadSlots.CurrentGroupIndex, 0);
    EXPECT_FALSE(logic.uploadSlots.MoreGroupsPending);
}

// The expected address joins the advertising host, /pwtd/, the folder for the current week, and
// upload.html with k1 and k2 taken from login fields 11 and 6 and k3 fixed at 2.0.
TEST_F(UploadControllerTest, TheAdvertisementCarriesTheMemberKeyPrefixAndVersion) {
    SetUserSetting(UcsTeachUpload, QStringLiteral("3"));
    logic.Form_Load();
    const QString expected = QStringLiteral("ad http://") + serviceconfig::current().hostName(ServiceHost::Advertising) +
                             QStringLiteral("/pwtd/") + WeeklyFolderName(QDate::currentDate()) +
                             QStringLiteral("/upload.html?k1=") + LoginField(11) + QStringLiteral("&k2=") + LoginField(6) +
                             QStringLiteral("&k3=2.0");
    EXPECT_TRUE(log.contains(expected)) << log.join('\n').toStdString();
    // On a small screen "maximise" is the first logged call, so it comes before every other step
    // of the load.
    SmallScreen = true;
    log.clear();
    logic.Form_Load();
    EXPECT_EQ(log.value(0), QStringLiteral("maximise"));
}

TEST_F(UploadControllerTest, ScrollHintInALowViewportUntilSwitchedOff) {
    // Box 0, top 1680, left 10605, then the text; labMsgSN becomes "27" once it shows.
    const QString hint = QStringLiteral("hint 0 1680 10605 ") + uploadhints::ScrollHint();  // 15105 - 4500
    logic.Form_Resize(10680, 1050, 15360);  // 9630 high
    EXPECT_TRUE(hints().isEmpty());
    // 8949 − 1050 = 7899, one twip under the 7900 limit, so the scroll hint appears.
    logic.Form_Resize(10680 - 1731, 1050, 15360);  // 7899
    EXPECT_EQ(hints(), QStringList{hint});
    EXPECT_EQ(logic.labMsgSN, QStringLiteral("27"));
    log.clear();
    // 8950 − 1050 = 7900 is not under the limit. The hint needs a strictly lower viewport.
    logic.Form_Resize(8950, 1050, 15360);  // 7900 exactly
    EXPECT_TRUE(hints().isEmpty());
    // Once switched off, even a much lower viewport shows no hint, but the layout is still
    // applied.
    SetUserSetting(UcsHintUploadScroll, QStringLiteral("1"));
    logic.Form_Resize(5000, 1050, 15360);
    EXPECT_TRUE(hints().isEmpty());
    ASSERT_FALSE(layouts.isEmpty());
    // 5000 − 1050 = 3950; the scroll maximum is what the 9630-twip canvas overhangs, 9630 − 3950 =
    // 5680.
    EXPECT_EQ(layouts.last().viewportHeight, 3950);
    EXPECT_EQ(layouts.last().scrollMax, 9630 - 3950);
}

TEST_F(UploadControllerTest, EachHintBoxSwitchesOffTheHintItShows) {
    // Two boxes are open at once; labMsgSN follows the last one shown. Closing box 0 below still
    // switches off the scroll hint, so the setting written depends on the box closed, not on the
    // hint shown last.
    logic.ShowHint(0, UcsHintUploadScroll, uploadhints::ScrollHint(), 1680, 10605);
    logic.ShowHint(1, UcsHintUploadStart, uploadhints::StartHint(), 5835, 9225);
    EXPECT_EQ(logic.labMsgSN, QStringLiteral("28"));  // still the hint shown last
    // Box 0 closed with its box ticked: 27 goes off, 28 stays on.
    logic.cmdClosOpeMsg_Click(0, true);
    EXPECT_EQ(GetUserSetting(UcsHintUploadScroll), QStringLiteral("1"));
    EXPECT_EQ(GetUserSetting(UcsHintUploadStart), QString());
    EXPECT_TRUE(log.contains(QStringLiteral("hide 0")));
    // Box 1 closed unticked stores nothing; ticked afterwards it has nothing left to store.
    logic.cmdClosOpeMsg_Click(1, false);
    EXPECT_EQ(GetUserSetting(UcsHintUploadStart), QString());
    // Box 2, ticked on closing, stores "1" for the new-album hint.
    logic.ShowHint(2, UcsHintNewAlbum, uploadhints::AlbumHint(), 585, 6375);
    logic.cmdClosOpeMsg_Click(2, true);
    EXPECT_EQ(GetUserSetting(UcsHintNewAlbum), QStringLiteral("1"));
    // A hint switched off is not shown again.
    log.clear();
    // ShowHint checks the setting before calling showHint, so nothing is logged at all.
    logic.ShowHint(0, UcsHintUploadScroll, uploadhints::ScrollHint(), 1680, 10605);
    EXPECT_TRUE(hints().isEmpty());
}

TEST_F(UploadControllerTest, ClosingShowsHintElevenOnTheMainWindowAndPutsTheParametersBack) {
    // Fills the shared labels the way an opener would, to check that closing puts each one back.
    frm个人网站Labels::labUPloadType = QStringLiteral("1");
    frm上传Labels::picAlbumVisible = false;
    frm上传Labels::labWebDir = QStringLiteral("旅行");
    frm上传Labels::labUploadToAlbumVisible = true;
    frm上传Labels::cobAlbumItems = QStringList{QStringLiteral("旅行")};
    // Closing sends the close hint to the main window through the frame view's recorder, as one
    // "main" line with its numbers and the prompt text. It also resets the upload type to "0",
    // shows the chooser again and empties the album name, caption and items, so the next opener
    // starts from the defaults.
    logic.Form_QueryUnload();
    EXPECT_EQ(log, QStringList{QStringLiteral("main 11 10 900 10605 提示：\r    您可以在“图片管理”功能中删除已经上传的图片。")});
    EXPECT_EQ(frm个人网站Labels::labUPloadType, QStringLiteral("0"));
    EXPECT_TRUE(frm上传Labels::picAlbumVisible);
    EXPECT_TRUE(frm上传Labels::labWebDir.isEmpty());
    EXPECT_FALSE(frm上传Labels::labUploadToAlbumVisible);
    EXPECT_TRUE(frm上传Labels::cobAlbumItems.isEmpty());

    // With the close hint switched off, closing logs nothing, not even the main-window call.
    SetUserSetting(UcsHintUploadClose, QStringLiteral("1"));
    log.clear();
    logic.Form_QueryUnload();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(UploadControllerTest, WatermarkOptionLocksTheConversionAndUnlocksItAgain) {
    // Ticking locks the conversion option and shows the caption for converting every jpg or bmp
    // image. Unticking unlocks it and brings back the caption for converting only images over
    // 500k.
    logic.cheWatermarkAndBorder_Click(true);
    logic.cheWatermarkAndBorder_Click(false);
    EXPECT_EQ(log, (QStringList{QStringLiteral("lock jpg、bmp图像在上传时转换成 600×600(像素)以内的图像。"),
                                QStringLiteral("unlock jpg、bmp图像大于500k时转换成600×600(像素)以内的图像。")}));
}

TEST_F(UploadControllerTest, ViewPhotoOpensTheFileManagerEvenWhenTheListIsRefused) {
    frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
    frm个人网站Labels::labViewType = QStringLiteral("2");
    // The emulated service refuses the album list request with Error_0001.
    emulator().scriptReply(QStringLiteral("GetDirInfo"), QStringLiteral("Error_0001"));
    logic.cmdViewPhoto_Click();
    // The list is asked for once. The refusal brings the message, then the log shows wait, done
    // and the file manager opening with no files.
    EXPECT_EQ(emulator().calls(QStringLiteral("GetDirInfo")).size(), 1);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("读取相册信息失败！无法获得最新的相册信息，请您稍后再试。")});
    EXPECT_EQ(log, (QStringList{QStringLiteral("wait"), QStringLiteral("done"), QStringLiteral("files 0")}));
    log.clear();
    // Each of these small commands only calls its own view hook, one log line apiece.
    logic.cmdEditPic_Click();
    logic.cmdSetWaterMark_Click();
    EXPECT_EQ(log, (QStringList{QStringLiteral("editor"), QStringLiteral("watermark")}));
}

// The window itself, offscreen.
class UploadWindowTest : public PublishTest {
protected:
    void SetUp() override {
        PublishTest::SetUp();
        SetUserSetting(UcsTeachUpload, QStringLiteral("3"));  // the advertisement band
        // Two own albums with one system album between them, which the chooser must leave out.
        AlbumList = AlbumTable({QStringLiteral("旅行"), QStringLiteral("www网站素材"), QStringLiteral("家人")});
    }
};

TEST_F(UploadWindowTest, OpenersSetTheModeTheLoadFollows) {
    // The album list the main window's commands read: a current cache, so no service call.
    QDir().mkpath(UserFolder + QStringLiteral("/data"));
    // Login field 7 becomes the DirTime stored in F02.dat; F01.dat holds the three album names in
    // the record format shown.
    SetLoginField(7, QStringLiteral("2024-05-01 10:00:00"));
    WriteEncryptedText(QStringLiteral("旅行</F><//R>www网站素材</F><//R>家人</F><//R>DirInfo<///T>"),
                       UserFolder + QStringLiteral("/data/F01.dat"));
    WriteEncryptedText(LoginField(7) + QStringLiteral("</F><//R>DirTime<///T>"), UserFolder + QStringLiteral("/data/F02.dat"));
    frm个人网站Labels::labDownDirFlag = QStringLiteral("1");
    AlbumList = Table::null();

    MainWindowCommands commands;
    // The main window's cell refresh is not under test, so it does nothing.
    commands.view.refreshCell = [](int) {};
    using Open = std::function<void(QWidget*)>;
    // The chooser's expected items: the system album in the cached list is left out.
    const QStringList own{QStringLiteral("旅行"), QStringLiteral("家人")};
    const struct {
        const char* opener;
        std::function<void(const Open&)> run;
        bool chooser;
        QStringList items;
        QString text;
        QString caption;  // labUploadToAlbum, empty when hidden
        QString dirInfo;  // labDirInfo, empty when not looked at
    } cases[] = {
        {"main upload command",
         [&](const Open& open) {
             // Both commands open the window through commands.windows.uploadWindow. The test
             // points it at open, so the window is built and checked inline without a modal loop.
             commands.windows.uploadWindow = open;
             commands.cmdUploadPic_Click();
         },
         true, own, QStringLiteral("旅行"), QStringLiteral("上传到相册[旅行]"), QString()},
        {"ten-picture album",
         [&](const Open& open) {
             commands.windows.uploadWindow = open;
             // Slot 3 opens the window for the ten-picture album. It hides the chooser and caption
             // and explains the album in labDirInfo.
             commands.cmdUploadAreaPic_Click(3);
         },
         false, {}, QString(), QString(),
         QStringLiteral("上传文件到相册[www个人主页十图滚动](若上传的图片多于10张则显示最后上传的10张)")},
        // What the album settings window presets for the album of a home-frame slot.
        {"album settings preset",
         [](const Open& open) {
             frm个人网站Labels::labUPloadType = QStringLiteral("1");
             frm上传Labels::labUploadToAlbum = QStringLiteral("上传文件到相册[家人]");
             frm上传Labels::labUploadToAlbumVisible = true;
             frm上传Labels::labWebDir = QStringLiteral("家人");
             frm上传Labels::cobAlbumItems = QStringList{QStringLiteral("旅行"), QStringLiteral("家人")};
             frm上传Labels::cobAlbumText = QStringLiteral("家人");
             // The preset labels become the window's mode: chooser text 家人 and the preset caption.
             open(nullptr);
         },
         true, own, QStringLiteral("家人"), QStringLiteral("上传文件到相册[家人]"), QString()},
        // After the album settings' upload window closed, the file manager's button writes nothing.
        {"file manager after the album settings", [](const Open& open) { open(nullptr); }, true, own,
         QStringLiteral("旅行"), QStringLiteral("上传到相册[旅行]"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        int opened = 0;
        // The window lives on the stack inside the callback. All five of its views must have their
        // required hooks set, and grdUpLoad numbers rows 1 to 10 in column 0.
        c.run([&](QWidget*) {
            ++opened;
            UploadWindow w;
            EXPECT_TRUE(UnsetRequiredHooks(w.logic.view).isEmpty());
            EXPECT_TRUE(UnsetRequiredHooks(w.logic.frameView).isEmpty());
            EXPECT_TRUE(UnsetRequiredHooks(w.logic.frame.view).isEmpty());
            EXPECT_TRUE(UnsetRequiredHooks(w.logic.run.view).isEmpty());
            EXPECT_TRUE(UnsetRequiredHooks(w.logic.newAlbumView).isEmpty());
            EXPECT_EQ(w.windowTitle(), QStringLiteral("上传文件"));
            EXPECT_EQ(w.picAlbum->isVisibleTo(&w), c.chooser);
            EXPECT_EQ(Items(w.cobAlbum), c.items);
            EXPECT_EQ(w.cobAlbum->currentText(), c.text);
            EXPECT_EQ(w.labUploadToAlbumCaption->isVisibleTo(&w), !c.caption.isEmpty());
            if (!c.caption.isEmpty()) {
                EXPECT_EQ(w.labUploadToAlbumCaption->text(), c.caption);
            }
            if (!c.dirInfo.isEmpty()) {
                EXPECT_EQ(w.labDirInfoCaption->text(), c.dirInfo);
            }
            for (int r = 1; r <= 10; ++r) EXPECT_EQ(w.grdUpLoad->item(r, 0)->text(), QString::number(r));
            EXPECT_TRUE(w.logic.WindowLoaded);
            // Closing runs the reset that puts the labels back. The last case depends on that:
            // after the preset case it must see the defaults again.
            w.reject();
        });
        // Each opener must open exactly one window.
        EXPECT_EQ(opened, 1);
    }
}

TEST_F(UploadWindowTest, ChooserWithoutOwnAlbums) {
    // With no album list the chooser is empty and the caption stays hidden.
    AlbumList = Table::null();
    {
        UploadWindow w;
        EXPECT_EQ(w.cobAlbum->count(), 0);
        EXPECT_FALSE(w.labUploadToAlbumCaption->isVisibleTo(&w));
        w.reject();
    }
    // With only system albums the chooser is still empty, but the caption shows with nothing
    // between the brackets. Caption visibility follows whether a list exists, not whether it has
    // own albums.
    AlbumList = AlbumTable({QStringLiteral("www网站素材"), QStringLiteral("WWW个人主页十图滚动")});
    UploadWindow w;
    EXPECT_EQ(w.cobAlbum->count(), 0);
    EXPECT_EQ(w.cobAlbum->currentText(), QString());
    EXPECT_TRUE(w.labUploadToAlbumCaption->isVisibleTo(&w));
    EXPECT_EQ(w.labUploadToAlbumCaption->text(), QStringLiteral("上传到相册[]"));
    // Choosing an album names it.
    w.cobAlbum->addItem(QStringLiteral("新相册"));
    w.cobAlbum->setCurrentIndex(0);
    // cobAlbum_Click takes the caption's album name from the current chooser text.
    w.cobAlbum_Click();
    EXPECT_EQ(w.labUploadToAlbumCaption->text(), QStringLiteral("上传到相册[新相册]"));
    w.reject();
}

TEST_F(UploadWindowTest, TutorialPanelPushesTheViewportDownAndClosingPutsItBack) {
    // An empty count opens the tutorial, stores "1" and starts the panel playing.
    SetUserSetting(UcsTeachUpload, QString());
    UploadWindow w;
    EXPECT_EQ(GetUserSetting(UcsTeachUpload), QStringLiteral("1"));
    EXPECT_TRUE(w.tutorialShown());
    EXPECT_EQ(w.teachpicTeach->teachlabPlayFlag, QStringLiteral("1"));
    EXPECT_TRUE(w.teachpicTeach->teachTimer1->isActive());
    // The tutorial stands at the window's foot, under the viewport; the band over it keeps its height.
    EXPECT_EQ(Twips(w.picBox->y()), uploadframe::kBandHeight);
    EXPECT_EQ(w.teachpicTeach->y(), w.height() - w.teachpicTeach->height());
    EXPECT_EQ(Twips(w.picBox->height()), Twips(w.height() - w.teachpicTeach->height()) - uploadframe::kBandHeight);
    EXPECT_TRUE(w.vscPicBox->isVisibleTo(&w));
    // The canvas, and the room it keeps for a hint (beside 上传, for the start hint still to come).
    const int room = w.picFrame->height() - twips::ToPixels(uploadframe::kFrameHeight);
    // Worked example: maximum = canvas height minus viewport height in pixels, plus the hint room
    // below the canvas.
    EXPECT_EQ(w.vscPicBox->maximum(), twips::ToPixels(uploadframe::kFrameHeight - Twips(w.picBox->height())) + room);
    // A viewport below 7900 twips brings the scroll hint.
    EXPECT_TRUE(w.hintBoxes[0].picOpeMsg->isVisibleTo(&w));
    EXPECT_EQ(w.hintBoxes[0].labOpeMsg->text().remove(QLatin1Char('\n')), uploadhints::ScrollHint());

    // Closing the tutorial stores "3", the value at which later loads no longer open it. The
    // panel's timer stops and the freed height lets the canvas fit, so the scroll bar goes.
    w.cmdCloseTeach_Click();
    EXPECT_FALSE(w.tutorialShown());
    EXPECT_FALSE(w.teachpicTeach->teachTimer1->isActive());
    EXPECT_EQ(GetUserSetting(UcsTeachUpload), QStringLiteral("3"));
    EXPECT_EQ(Twips(w.picBox->y()), uploadframe::kBandHeight);
    EXPECT_FALSE(w.vscPicBox->isVisibleTo(&w));
    // Scrolling moves the canvas.
    w.resize(w.width(), twips::ToPixels(6000));
    w.Form_Resize();  // a hidden window gets its resize event only when shown
    ASSERT_TRUE(w.vscPicBox->isVisibleTo(&w));
    w.vscPicBox->setValue(40);
    // The canvas moves up by the scroll value in pixels.
    EXPECT_EQ(w.picFrame->y(), -40);
    w.reject();
}

TEST_F(UploadWindowTest, ConversionOptionLockAndClosingHintBoxes) {
    UploadWindow w;
    // The conversion option starts unticked, so the test can check that the watermark ticks it.
    w.chkPicZIP->setChecked(false);
    w.cheWatermarkAndBorder->setChecked(true);
    // The watermark forces the conversion option on, disables its panel and shows the lock.
    // Unticking the watermark re-enables the panel but leaves the option ticked.
    EXPECT_TRUE(w.chkPicZIP->isChecked());
    EXPECT_FALSE(w.picPicZip->isEnabled());
    EXPECT_TRUE(w.imgLock->isVisibleTo(&w));
    w.cheWatermarkAndBorder->setChecked(false);
    EXPECT_TRUE(w.chkPicZIP->isChecked());
    EXPECT_TRUE(w.picPicZip->isEnabled());
    EXPECT_FALSE(w.imgLock->isVisibleTo(&w));

    // Box 1 uses an 11-point font. Ticking its box and clicking close hides it and stores "1" for
    // the start hint.
    w.logic.ShowHint(1, UcsHintUploadStart, uploadhints::StartHint(), 5835, 9225);
    ASSERT_TRUE(w.hintBoxes[1].picOpeMsg->isVisibleTo(&w));
    EXPECT_EQ(w.hintBoxes[1].labOpeMsg->font().pointSize(), 11);
    w.hintBoxes[1].chkIKnowOpe->setChecked(true);
    w.hintBoxes[1].imgCloseOpe->click();
    EXPECT_FALSE(w.hintBoxes[1].picOpeMsg->isVisibleTo(&w));
    EXPECT_EQ(GetUserSetting(UcsHintUploadStart), QStringLiteral("1"));
    w.reject();
}

TEST_F(UploadWindowTest, OpeningWhileOneIsOpenReturnsAtOnce) {
    UploadWindow w;
    // UploadWindow::loaded() is the open window, and the second call returns without replacing it.
    OpenUploadWindow(nullptr);  // would block in its modal loop if it opened a second one
    EXPECT_EQ(UploadWindow::loaded(), &w);
    w.reject();
}

TEST_F(UploadWindowTest, EveryTextHasItsGlyphsAndTheBusyPanelItsPicture) {
    UploadWindow w;
    // An empty list means every widget's text can be drawn with the fonts available.
    EXPECT_EQ(testsupport::WidgetsWithMissingGlyphs(&w), QStringList());
    EXPECT_FALSE(w.imgWait->pixmap().isNull());
    EXPECT_FALSE(w.imgLock->pixmap().isNull());
    w.reject();
}

TEST_F(UploadWindowTest, TheBandShowsTheWeeksUploadPage) {
    UploadWindow w;
    // The page loads only once the window is shown.
    w.show();
    const QString url = QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Advertising) +
                        QStringLiteral("/pwtd/") + WeeklyFolderName(QDate::currentDate()) + QStringLiteral("/upload.html?k1=") +
                        LoginField(11) + QStringLiteral("&k2=") + LoginField(6) + QStringLiteral("&k3=2.0");
    EXPECT_EQ(w.webAD->LocationURL(), url);
    // Waits up to 30000 ms for the page. It must contain 上传照片 and carry k1 in its body data, which
    // shows the k1 value reached the page.
    ASSERT_EVENTUALLY(w.webAD->hasDocument() && !w.webAD->isLoading(), 30000);
    const QString text = w.webAD->documentTextSync();
    EXPECT_TRUE(text.contains(QStringLiteral("上传照片"))) << text.toStdString();
    EXPECT_EQ(w.webAD->runScriptSync(QStringLiteral("document.body.dataset.k1")).toString(), LoginField(11));
    EXPECT_TRUE(prompts.messages().isEmpty());
    w.reject();
}

TEST_F(UploadWindowTest, ScreenshotWarningOpensOnlyUntilSwitchedOff) {
    // Mode "1" asks with the upload window's setting, as the next test maps it.
    frm个人网站Labels::labUploadJM = QStringLiteral("1");
    // The watcher answers the modal window: it checks the end of the warning, ticks the box and
    // clicks Yes.
    ModalWatcher<ScreenshotWarningWindow> watcher([](ScreenshotWarningWindow* w) {
        EXPECT_TRUE(w->Label2->text().remove(QLatin1Char('\n')).endsWith(QStringLiteral("持在上完毕之前，不要在屏幕上显示其它程序的运行界面。")))
            << w->Label2->text().toStdString();
        w->chkIKnow->setChecked(true);
        w->cmdYes->click();
    });
    ShowScreenshotWarning(nullptr);
    EXPECT_EQ(watcher.seen(), 1);
    EXPECT_EQ(GetUserSetting(UcsHintScreenshotUpload), QStringLiteral("1"));
    // With the setting stored, the warning is not wanted and nothing opens.
    ShowScreenshotWarning(nullptr);  // returns at once: nothing to wait for
    EXPECT_EQ(watcher.seen(), 1);
}

TEST_F(UploadWindowTest, ScreenshotWarningStoresTheSettingOfTheAskingWindow) {
    const struct {
        const char* jm;
        int setting;
    } cases[] = {{"1", UcsHintScreenshotUpload}, {"2", UcsHintScreenshotSized}, {"3", UcsHintScreenshotSingle}, {"4", 0}};
    const int all[] = {UcsHintScreenshotUpload, UcsHintScreenshotSized, UcsHintScreenshotSingle};
    for (const auto& c : cases) {
        // All three settings are cleared first, so each case sees only what its own window writes.
        for (int id : all) SetUserSetting(id, QString());
        frm个人网站Labels::labUploadJM = QString::fromLatin1(c.jm);
        EXPECT_EQ(ScreenshotWarningWanted(), c.setting != 0) << c.jm;
        {
            ScreenshotWarningWindow closed;
            closed.chkIKnow->setChecked(true);
            // Closing with the box ticked stores nothing, and neither does Yes without the tick.
            // Only a ticked Yes writes "1", and only to the asking window's setting.
            closed.reject();  // the close box
        }
        for (int id : all) EXPECT_EQ(GetUserSetting(id), QString()) << c.jm;
        ScreenshotWarningWindow unticked;
        unticked.cmdYes->click();
        for (int id : all) EXPECT_EQ(GetUserSetting(id), QString()) << c.jm;
        ScreenshotWarningWindow w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("提示"));
        w.chkIKnow->setChecked(true);
        w.cmdYes->click();
        for (int id : all) EXPECT_EQ(GetUserSetting(id), id == c.setting ? QStringLiteral("1") : QString()) << c.jm << " " << id;
        EXPECT_FALSE(ScreenshotWarningWanted());
    }
}
