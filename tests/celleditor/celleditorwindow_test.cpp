// The cell editor window opened offscreen on a prepared CellRecord.
#include <gtest/gtest.h>

#include "celleditor/ui/celleditorwindow.h"
#include "celleditor/ui/previewcopies.h"
#include "foundation/settings.h"
#include "mainwindow/ui/teachpanel.h"
#include "platform/ui/webbrowser.h"
#include "state/celleditorstate.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "support/eventually.h"
#include "support/fixtures.h"
#include "support/largepictures.h"
#include "platform/twips.h"

#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWebEngineView>
#include <QWheelEvent>
#include <QScreen>
#include <QGuiApplication>

namespace {

// Fixture for the editor window: each test logs in as "member", creates fresh site settings and
// stores the tutorial counter as "3", so no tutorial panel opens unless a test writes another
// counter first.
class CellEditorWindowTest : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        loginAs(QStringLiteral("member"));
        SiteSettings.create();
        // No automatic tutorial unless a test asks for it.
        SetUserSetting(UcsTeachPicture, QStringLiteral("3"));
    }
    // CellRecord for a cell: 0 cell, 1 width, 2 height, 4 to 7 the foreground, 9 text, 10 style.
    static void record(const QString& cell, int w, int h, const QString& text = {}, const QString& style = {},
                       const QString& fore = {}, const QString& code = {}) {
        // A new 14-entry list on each call, so no field from an earlier record carries into the
        // next window; fields 5 and 6 get the same fixed "40" and "30" on every call.
        CellRecord = QStringList(14);
        CellRecord[0] = cell;
        CellRecord[1] = QString::number(w);
        CellRecord[2] = QString::number(h);
        CellRecord[4] = fore;
        CellRecord[5] = QStringLiteral("40");
        CellRecord[6] = QStringLiteral("30");
        CellRecord[7] = code;
        CellRecord[9] = text;
        CellRecord[10] = style;
    }
};

}  // namespace

// Each case opens its own window on a 300 × 200 record and checks the size label, which panels are
// hidden and the shared picSetQJVisible flag; only cell 12 hides picSetQJ and the text panel and
// clears the flag.
TEST_F(CellEditorWindowTest, SizeLabelAndPanelsByCell) {
    struct Case {
        const char* cell;
        bool music;
        const char* size;
        bool bj, qj, text, textInfo, qj12Flag;
    };
    const Case cases[] = {
        {"1", false, "1区 [区域大小：300×200(像素)]", false, true, true, false, true},
        {"3", false, "3区 [区域大小：300×200(像素)]", true, true, true, false, true},
        {"4", false, "4区 [区域大小：300×200(像素)]", true, true, true, false, true},
        {"4", true, "4区 [区域大小：300×200(像素)]", true, true, false, true, true},
        {"6", false, "6区 [区域大小：300×200(像素)]", false, true, true, false, true},
        {"12", false, "12区 [区域大小：300×200(像素)]", true, false, false, false, false},
        {"17", false, "17区 [区域大小：300×200(像素)]", false, true, true, false, true},
        {"28", false, "26区 [区域大小：300×200(像素)]", true, true, true, false, true},
        {"31", false, "27区 [区域大小：300×200(像素)]", true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // Rows 314 and 316 are set only for the music case and emptied for every other case, so
        // the music case's values never leak into the windows that follow it.
        SiteSettings(LocalColumn, 314) = c.music ? QStringLiteral("1") : QString();
        SiteSettings(LocalColumn, 316) = c.music ? QStringLiteral("歌词") : QString();
        record(QString::fromUtf8(c.cell), 300, 200);
        // The window reads CellRecord and SiteSettings when it is built, so a new window is needed
        // for each case.
        CellEditorWindow w;
        EXPECT_EQ(w.labSize->text(), QString::fromUtf8(c.size));
        EXPECT_EQ(!w.picSetBJ->isHidden(), c.bj);
        // picSetBJInfo is checked as the opposite of picSetBJ: in every case exactly one of the
        // two is shown.
        EXPECT_EQ(!w.picSetBJInfo->isHidden(), !c.bj);
        EXPECT_EQ(!w.picSetQJ->isHidden(), c.qj);
        EXPECT_EQ(!w.picText->isHidden(), c.text);
        EXPECT_EQ(!w.picSetTextInfo->isHidden(), c.textInfo);
        // picSetQJVisible is read from CellEditorWindowLabels rather than from the window w, yet
        // its value is expected to change from one case to the next.
        EXPECT_EQ(CellEditorWindowLabels::picSetQJVisible, c.qj12Flag);
    }
    EXPECT_EQ(PendingPictures.rows(), 3);
}

// A 900 × 100 cell needs the horizontal bar, and picView starts at x 0. A 100 × 50 cell needs
// neither bar, and with no foreground the width box falls back to the cell's width.
TEST_F(CellEditorWindowTest, CanvasForAWideAndASmallCell) {
    record(QStringLiteral("3"), 900, 100);
    {
        // Kept in its own block so the first window is destroyed before the second record is
        // written.
        CellEditorWindow w;
        EXPECT_TRUE(w.hscPic->isEnabled());
        EXPECT_EQ(w.hscPic->maximum(), 1065);
        EXPECT_EQ(w.picView->x(), 0);
    }
    record(QStringLiteral("3"), 100, 50);
    CellEditorWindow w;
    EXPECT_FALSE(w.hscPic->isEnabled());
    EXPECT_FALSE(w.vscPic->isEnabled());
    EXPECT_EQ(w.labQJW->text(), QStringLiteral("≤100"));
    EXPECT_EQ(w.txtQJW->text(), QStringLiteral("100"));  // no foreground: the cell's size

    // The preview page starts at the cell's corner, so none of its rows or columns lies under the
    // cell's edge; the browser reaches past the cell on the right and below, where its scroll bars
    // stay out of sight.
    const QWidget* page = w.webView->view();
    // The page's top-left corner maps onto picView's origin, so the cell's first row and column
    // are the page's own.
    EXPECT_EQ(page->mapTo(w.picView, QPoint(0, 0)), QPoint(0, 0));
    // Shrinking the browser's rectangle by 20 on the right and at the bottom still covers the
    // cell, so the browser's scroll bars lie outside the cell.
    EXPECT_TRUE(w.webView->geometry().adjusted(0, 0, -20, -20).contains(w.picView->rect()));
}

// A cell higher than the room under the settings: the frame grows and the bar reaches the cell's
// bottom; an arrow or a wheel notch moves it by pixels, not by twips, and the wheel works over the
// settings, around the cell and over the cell's page, which cannot scroll itself. The cell is as
// high as the screen, since the canvas grows into the screen's spare room for a lower one.
TEST_F(CellEditorWindowTest, AHighCellIsReachedWholeByTheBarAndTheWheel) {
    // Using the screen's available height keeps the canvas from growing far enough to make the
    // vertical bar unnecessary.
    const int high = QGuiApplication::primaryScreen()->availableGeometry().height();
    record(QStringLiteral("4"), 280, high);
    // The preview page is one block exactly as high as the cell, with no body margin, so the page
    // cannot scroll on its own.
    testsupport::writeFile(UserFolder + QStringLiteral("/temp/setpic.html"),
                           QStringLiteral("<html><body style=\"margin:0\"><div style=\"width:280px;height:%1px;background:#8af\">"
                                          "</div></body></html>")
                               .arg(high)
                               .toUtf8());
    CellEditorWindow w;
    // The window is shown so that the widgets have real geometry and can receive wheel events.
    w.show();
    ASSERT_TRUE(w.vscPic->isEnabled());
    const QWidget* viewport = w.picFrame->parentWidget();
    // At the bar's maximum, the cell's bottom must lie inside the viewport.
    w.vscPic->setValue(w.vscPic->maximum());
    const QRect cell(w.picView->mapTo(viewport, QPoint(0, 0)), w.picView->size());
    // std::min(bottom, viewport bottom) equals bottom only when the cell's bottom is at or above
    // the viewport's bottom; the streamed values make a failure show the cell's position and the
    // viewport's height.
    EXPECT_EQ(cell.bottom(), std::min(cell.bottom(), viewport->rect().bottom())) << cell.y() << "+" << cell.height() << " in " << viewport->height();
    w.vscPic->setValue(0);
    // A single arrow step from 0 must move the bar by at least 150 of its units.
    w.vscPic->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_GE(w.vscPic->value(), 15 * 10);

    // Sends one wheel event at the target's centre. By Qt's convention, 120 units of angle delta
    // make one notch, and a negative y delta scrolls down, so a positive notches value moves the
    // bar toward its maximum.
    const auto turn = [](QWidget* target, int notches) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &e);
    };
    // Wheel events over the page are meaningful only once it has loaded; the wait lasts up to
    // 30000 ms.
    ASSERT_EVENTUALLY(w.webView->hasDocument() && !w.webView->isLoading(), 30000);
    // The web view's input is received by its focus proxy when one exists, so the wheel is sent
    // there; otherwise it goes to the view itself.
    QWidget* surface = w.webView->view()->focusProxy() ? w.webView->view()->focusProxy() : w.webView->view();
    for (QWidget* over : {w.picPicInfo, w.picFrame, surface}) {
        SCOPED_TRACE(over->metaObject()->className());
        w.vscPic->setValue(0);
        turn(over, 1);
        EXPECT_GE(w.vscPic->value(), 15 * 30);
        // Forty notches exceed the bar's range, so the value must stop exactly at the maximum
        // rather than overshoot.
        turn(over, 40);
        EXPECT_EQ(w.vscPic->value(), w.vscPic->maximum());
        // The frame is moved up by the bar's value converted from twips to pixels.
        EXPECT_EQ(w.picFrame->y(), -twips::ToPixels(w.vscPic->maximum()));
        // Forty-one notches back, starting from the maximum, pass zero, so the value must stop
        // exactly at 0.
        turn(over, -41);
        EXPECT_EQ(w.vscPic->value(), 0);
    }
}

// One styled record fills the text panel, the foreground panel and the guide lines. The window
// must then open unchanged: OK and ReSet disabled, and no message prompts.
TEST_F(CellEditorWindowTest, StyleFillsThePanelWithItsLastingEffects) {
    record(QStringLiteral("3"), 300, 200, QStringLiteral("甲<br>&lt;乙&gt;"),
           QStringLiteral("2,02,5/5/10/10/,17,宋体,#FF0000,,2,1,0,1,1,3,"), QStringLiteral("m.SWF"),
           QStringLiteral("102"));
    CellEditorWindow w;
    // The stored text's "<br>" becomes a newline and its entities are decoded.
    EXPECT_EQ(w.txtTxt->toPlainText(), QStringLiteral("甲\n<乙>"));
    EXPECT_EQ(w.cobTC->currentIndex(), 1);
    EXPECT_EQ(w.cobTxtSP->currentIndex(), 1);
    EXPECT_EQ(w.cobTxtCZ->currentIndex(), 2);
    EXPECT_EQ(w.txtBJZ->text(), QStringLiteral("10"));
    EXPECT_EQ(w.cobFontSize->currentText(), QStringLiteral("17"));
    EXPECT_EQ(w.cobFontType->currentIndex(), 2);
    EXPECT_TRUE(w.cheUnderline->isChecked());
    // Art text: the background box unticked, field 6 the swatch's white.
    EXPECT_FALSE(w.cheBackStyle->isChecked());
    // The empty sixth style field is read as "#FFFFFF".
    EXPECT_EQ(w.logic.TextStyleFields.backColor, QStringLiteral("#FFFFFF"));
    EXPECT_FALSE(w.cobSpeed->isHidden());
    EXPECT_EQ(w.cobSpeed->currentIndex(), 3);
    // The guide lines moved inward by the margins.
    EXPECT_EQ(w.logic.guides.top, w.logic.canvas.view.top() + 75);
    EXPECT_EQ(w.logic.guides.right, w.logic.canvas.view.left() + w.logic.canvas.view.width() - 150);
    // Foreground "102" of a movie: top, right, Flash box shown and opaque.
    EXPECT_EQ(w.cobQJCZ->currentIndex(), 1);
    EXPECT_EQ(w.cobQJSP->currentIndex(), 2);
    EXPECT_FALSE(w.cheFlash->isHidden());
    EXPECT_FALSE(w.cheFlash->isChecked());
    // Loading alone does not count as a change, so OK and ReSet stay disabled.
    EXPECT_FALSE(w.cmdOK->isEnabled());
    EXPECT_FALSE(w.cmdReSet->isEnabled());
    EXPECT_TRUE(w.logic.EditorReady);
    // Written back unchanged except what the reading normalised.
    EXPECT_EQ(WriteCellTextStyle(w.textPanel(), w.logic.TextStyleFields),
              QStringLiteral("2,02,5/5/10/10/,17,宋体,#FF0000,#FFFFFF,2,1,0,1,1,3,,,,,,"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// The size list opens on the entry its box shows; a size the list lacks has no entry to open on.
TEST_F(CellEditorWindowTest, TheSizeListOpensOnTheSizeItsBoxShows) {
    const struct {
        QString style;
        QString shown;
    } cases[] = {
        {QString(), QStringLiteral("12")},  // a cell without a style of its own
        {QStringLiteral("2,02,5/5/10/10/,20,宋体,#FF0000,,2,1,0,1,1,3,"), QStringLiteral("20")},
        {QStringLiteral("2,02,5/5/10/10/,17,宋体,#FF0000,,2,1,0,1,1,3,"), QStringLiteral("17")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        record(QStringLiteral("3"), 300, 200, QStringLiteral("甲"), c.style);
        CellEditorWindow w;
        EXPECT_EQ(w.cobFontSize->currentText(), c.shown);
        // Comparing currentIndex with findText also covers a size the list lacks: then both sides
        // are -1.
        EXPECT_EQ(w.cobFontSize->currentIndex(), w.cobFontSize->findText(c.shown));
    }
}

TEST_F(CellEditorWindowTest, MarginThatIsNoNumberIsReportedAndReset) {
    // The first margin is "x", which is not a number; the window reports this once and shows the
    // margin as "0".
    record(QStringLiteral("3"), 300, 200, {}, QStringLiteral("1,11,x/0/0/0/,12,宋体,,,0,0,0,0,0,0,"));
    CellEditorWindow w;
    EXPECT_EQ(prompts.messages(), QStringList{kMarginNotNumber});
    EXPECT_EQ(w.txtBJS->text(), QStringLiteral("0"));
}

// An empty counter opens the tutorial and stores "1"; a counter of "2" opens it and stores "3"; a
// counter of "3" keeps it closed. Closing the tutorial always stores "3".
TEST_F(CellEditorWindowTest, TutorialCounterAndHint) {
    struct Case {
        const char* counter;
        bool opens;
        const char* stored;
    };
    const Case cases[] = {{"", true, "1"}, {"2", true, "3"}, {"3", false, "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        SetUserSetting(UcsTeachPicture, QString::fromUtf8(c.counter));
        record(QStringLiteral("3"), 300, 200);
        CellEditorWindow w;
        EXPECT_EQ(!w.teachpicTeach->isHidden(), c.opens);
        EXPECT_EQ(!w.cmdCloseTeach->isHidden(), c.opens);
        EXPECT_EQ(GetUserSetting(UcsTeachPicture), QString::fromUtf8(c.stored));
        if (c.opens) {
            w.cmdCloseTeach_Click();
            EXPECT_EQ(GetUserSetting(UcsTeachPicture), QStringLiteral("3"));
            EXPECT_TRUE(w.teachpicTeach->isHidden());
        }
    }

    // A cell that has text shows hint 35. Ticking the box and closing the hint stores
    // UcsHintCellText as "1", so the next window keeps the hint hidden.
    record(QStringLiteral("3"), 300, 200, QStringLiteral("文字"));
    {
        CellEditorWindow w;
        EXPECT_FALSE(w.picOpeMsg->isHidden());
        EXPECT_EQ(w.logic.labMsgSN, QStringLiteral("35"));
        EXPECT_EQ(w.labOpeMsg->text(), QStringLiteral("提示：\n    您可以把此处的文字修改成其它文字。"));
        w.chkIKnowOpe->setChecked(true);
        w.logic.cmdClosOpeMsg_Click();
        EXPECT_TRUE(w.picOpeMsg->isHidden());
    }
    EXPECT_EQ(GetUserSetting(UcsHintCellText), QStringLiteral("1"));
    CellEditorWindow again;
    EXPECT_TRUE(again.picOpeMsg->isHidden());
}

// Closing an unchanged window asks nothing. Once OK is enabled, closing asks the apply question,
// and the queued answer decides what happens next.
TEST_F(CellEditorWindowTest, ClosingAsksOnlyWhileChanged) {
    record(QStringLiteral("3"), 300, 200);
    {
        CellEditorWindow w;
        w.show();
        w.close();
        EXPECT_TRUE(prompts.messages().isEmpty());
    }
    CellEditorWindow w;
    w.show();
    // Enabling OK is how the test marks the window as changed.
    w.cmdOK->setEnabled(true);
    // The answer is queued before the prompt it will answer.
    prompts.answer(vbNo);
    w.reject();  // Escape
    EXPECT_EQ(prompts.messages(), QStringList{kApplyQuestion});
    EXPECT_FALSE(w.isVisible());

    // Yes runs the apply; one that did not count (here: no domain) keeps the window and its edits.
    CellEditorWindow byCloseBox;
    byCloseBox.show();
    byCloseBox.cmdOK->setEnabled(true);
    // Earlier messages are cleared so that records()[0] is this close's question.
    prompts.clear();
    prompts.answer(vbYes);
    byCloseBox.close();
    // Two records: the question, then the message about the missing domain, which is raised by the
    // apply that Yes started.
    ASSERT_EQ(prompts.records().size(), 2);
    EXPECT_EQ(prompts.records()[0].text, kApplyQuestion);
    EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
    EXPECT_EQ(prompts.records()[0].style, vbYesNo + vbQuestion);
    EXPECT_EQ(prompts.records()[1].text,
              QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。"));
    EXPECT_TRUE(byCloseBox.isVisible());
    EXPECT_TRUE(byCloseBox.cmdOK->isEnabled());
    // With No, the second close goes ahead without applying, and the window hides.
    prompts.answer(vbNo);
    byCloseBox.close();
    EXPECT_FALSE(byCloseBox.isVisible());
}

#ifdef TAVOLIN_HAVE_EMULATOR
#include "foundation/htmltext.h"
#include "platform/serviceconfig.h"
#include "platform/ui/webbrowser.h"
#include "platform/urlopening.h"
#include "state/loginstate.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"

#include "celleditor/cellpreview.h"
#include "platform/ansi.h"
#include "site/pagegenerators.h"
#include "site/pagefile.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

namespace {

// Page loads on the emulated service may take up to this many milliseconds.
constexpr int kLoadTimeoutMs = 30000;

class CellEditorOnTheService : public testsupport::EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        loginAs(QStringLiteral("member"));
        SiteSettings.create();
        SetUserSetting(UcsTeachPicture, QStringLiteral("3"));
        // Fields 11 and 6 become k1 and k2 in the service addresses; the "&" in "key&11" must be
        // percent-encoded as "%26".
        SetLoginField(11, QStringLiteral("key&11"));
        SetLoginField(6, QStringLiteral("www1"));
        CellRecord = QStringList(14);
        CellRecord[0] = QStringLiteral("3");
        CellRecord[1] = QStringLiteral("300");
        CellRecord[2] = QStringLiteral("200");
    }
};

}  // namespace

TEST_F(CellEditorOnTheService, AdvertisementPageShowsTheKeysAndHelpOpensInTheBrowser) {
    const QString week = WeeklyFolderName(QDate::currentDate());
    EXPECT_EQ(CellEditorAdUrl(QDate::currentDate()),
              "http://" + emulator().config().hostName(ServiceHost::Advertising) + "/pwtd/" + week +
                  "/setpic.html?k1=key%2611&k2=www1&k3=" + ClientVersion);
    CellEditorWindow w;
    w.show();
    ASSERT_EVENTUALLY(w.webAD->hasDocument() && !w.webAD->isLoading(), kLoadTimeoutMs);
    const QString text = w.webAD->documentTextSync();
    EXPECT_TRUE(text.contains(QStringLiteral("区域设置小窍门"))) << text.toStdString();
    // The page's data attribute holds k1 decoded back to "key&11", showing that the encoding
    // survives the round trip.
    EXPECT_EQ(w.webAD->runScriptSync(QStringLiteral("document.body.dataset.k1")).toString(), QStringLiteral("key&11"));

    QStringList opened;
    // The desktop opener is replaced by one that records the URL and reports success, and the
    // original opener is restored after the click.
    urlopening::Openers openers;
    openers.openWithDesktop = [&opened](const QString& url) {
        opened.append(url);
        return true;
    };
    urlopening::install(&openers);
    w.logic.labANQ_Click();
    urlopening::install(nullptr);
    const QString help = "http://" + emulator().config().hostName(ServiceHost::Main) + "/setpic.html?k1=key%2611&k2=www1";
    EXPECT_EQ(PageUrl, help);
    EXPECT_EQ(opened, QStringList{help});
    const testsupport::EmulatorPage page = emulator().get(help);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("www1"));
}

TEST_F(CellEditorOnTheService, PreviewFollowsTheControlsAndCellTwelveAsksTheServiceFrameHost) {
    // The opener has copied the cell's page to the preview page.
    QDir().mkpath(UserFolder + QStringLiteral("/temp"));
    // Writes a stale page first, so the test can show that typing replaces it.
    WritePageFile(QStringLiteral("setpic.html"), QStringLiteral("<html><body>旧页面</body></html>"));
    CellEditorWindow w;
    w.show();
    ASSERT_EVENTUALLY(w.webView->hasDocument() && !w.webView->isLoading(), kLoadTimeoutMs);

    // Typing rebuilds the preview and marks the window changed.
    w.txtTxt->setPlainText(QStringLiteral("预览里的字\n第二行"));
    EXPECT_TRUE(w.cmdOK->isEnabled());
    // The page file holds ANSI-encoded bytes, with the newline written as "<br>".
    EXPECT_TRUE(testsupport::readFile(SitePagePath(QStringLiteral("setpic.html")))
                    .contains(AnsiCodec::encode(QStringLiteral(">预览里的字<br>第二行</font>"))));
    QString shown;
    // shown is assigned inside the condition, so after the wait it holds the last text that was
    // read.
    ASSERT_EVENTUALLY((w.webView->hasDocument() && !w.webView->isLoading() &&
                       (shown = w.webView->documentTextSync()).contains(QStringLiteral("第二行"))),
                      kLoadTimeoutMs);
    EXPECT_TRUE(shown.contains(QStringLiteral("预览里的字"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("旧页面")));
    // "预览文字效果" rebuilds it without marking anything changed.
    w.cmdOK->setEnabled(false);
    QFile::remove(SitePagePath(QStringLiteral("setpic.html")));
    w.cmdViewTxt->click();
    EXPECT_TRUE(QFile::exists(SitePagePath(QStringLiteral("setpic.html"))));
    EXPECT_FALSE(w.cmdOK->isEnabled());

    // Cell 12's preview asks the service's frame host for the scroller, which shows the album as
    // the member's frame host shows it for the generated page.
    emu::MemberStore& store = emulator().server().store();
    emu::Member* demo = store.find(emulator().demoMember().name);
    ASSERT_TRUE(demo);
    // Gives the demo member's album one picture, so both frame pages have something to list.
    store.storeFile(*demo, QStringLiteral("www个人主页十图滚动"), QStringLiteral("p1.jpg"), "x", QString(), store.newStamp());
    // Switches the login to the demo member's key and prefix, so the preview address names that
    // member's album.
    SetLoginField(11, demo->memberKey);
    SetLoginField(6, demo->prefix);
    CellEditorSnapshot scroller;
    scroller.record = QStringList(14);
    scroller.record[0] = QStringLiteral("12");
    scroller.record[1] = QStringLiteral("650");
    scroller.record[2] = QStringLiteral("120");
    CellTextStyle fields;
    const std::optional<QString> page = CellPreviewPage(scroller, fields);
    ASSERT_TRUE(page);
    const QRegularExpressionMatch src = QRegularExpression(QStringLiteral("<iframe src=\"([^\"]+)\"")).match(*page);
    ASSERT_TRUE(src.hasMatch());
    const QString address = src.captured(1);
    EXPECT_TRUE(address.startsWith("http://" + emulator().config().hostName(ServiceHost::Frame) + "/photolist10.aspx?"));
    // Cuts out the first "pictures" div; if none is found it returns an empty array.
    const auto pictures = [](const QByteArray& body) {
        const qsizetype from = body.indexOf("<div class=\"pictures\">");
        return from < 0 ? QByteArray() : body.mid(from, body.indexOf("</div>", from) - from);
    };
    const testsupport::EmulatorPage preview = emulator().get(address);
    EXPECT_EQ(preview.status, 200);
    EXPECT_TRUE(pictures(preview.body).contains("/p1.jpg")) << preview.body.toStdString();
    const QString generated = QStringLiteral("http://") + MemberFrameHost() +
                              QStringLiteral("/photo10list001.aspx?k1=%1&k2=www个人主页十图滚动&k3=%2&k4=0")
                                  .arg(demo->memberKey, demo->prefix);
    // The service's answer to the preview address must list the same pictures as the member's
    // generated page.
    EXPECT_EQ(pictures(emulator().get(generated).body), pictures(preview.body));
}
#endif

// Which chosen pictures the preview shows from a copy, and at what size: a background's part the
// cell shows at its own scale, a foreground at its shown size; a picture no larger than it shows,
// or a GIF (it may move), as it is.
TEST_F(CellEditorWindowTest, PreviewCopiesAPhotoAtTheSizeItShows) {
    const QString folder = UserFolder + QStringLiteral("/copies");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString photo = folder + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(testsupport::WriteLargeJpeg(photo, {3000, 2000, false, false, false, 92}));
    const QString gif = folder + QStringLiteral("/moving.gif");
    ASSERT_TRUE(testsupport::WriteLargeGif(gif, 3000, 2000));
    struct Row {
        const char* what;
        QString path;
        QSize shown;
        bool background;
        QSize copy;  // invalid: served as it is
    };
    // Backgrounds are copied at the part the cell shows, with the width capped at the photo's
    // 3000; foregrounds are copied at their shown size; a GIF, or a size no smaller than the
    // photo, gets no copy.
    const Row rows[] = {
        {"background in a smaller cell", photo, {130, 360}, true, {130, 360}},
        {"background in a cell wider than the photo", photo, {4000, 100}, true, {3000, 100}},
        {"background in a larger cell", photo, {3000, 2000}, true, {}},
        {"foreground shown reduced", photo, {300, 200}, false, {300, 200}},
        {"foreground shown at its own size", photo, {3000, 2000}, false, {}},
        {"GIF background", gif, {130, 360}, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PreviewCopies copies;
        copies.prepare(row.path, row.shown, row.background);
        const QString copy = copies.copyOf(row.path);
        // An invalid size means no copy is expected: copyOf returns an empty path.
        if (!row.copy.isValid()) {
            EXPECT_TRUE(copy.isEmpty());
            continue;
        }
        const QImage picture(copy);
        EXPECT_EQ(picture.size(), row.copy);
    }
    // The corner a background shows is the photo's own pixels there.
    PreviewCopies copies;
    copies.prepare(photo, {64, 64}, true);
    const QImage corner(copies.copyOf(photo));
    // Both images are brought to the same format so that their pixels can be compared directly.
    const QImage own = QImage(photo).copy(0, 0, 64, 64).convertToFormat(corner.format());
    ASSERT_EQ(corner.size(), own.size());
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            worst = std::max(worst, qAbs(qGray(corner.pixel(x, y)) - qGray(own.pixel(x, y))));
    // Allows a difference of up to 8 grey levels per pixel between the copy's corner and the
    // photo's own pixels.
    EXPECT_LE(worst, 8);
}
