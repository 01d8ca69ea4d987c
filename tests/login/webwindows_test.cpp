// The web windows and the password-recovery window: the progress handler, the new-window policy,
// the member's site with its refresh hint, the layout rules, and the service pages through the
// emulator.
#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "login/ui/passwordrecoverywindow.h"
#include "state/loginstate.h"
#include "login/ui/webprogress.h"
#include "login/ui/webwindows.h"
#include "platform/ui/statuspanels.h"
#include "platform/twips.h"
#include "platform/urlopening.h"
#include "platform/ui/webbrowser.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/waitsaid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

using testsupport::writeFile;

// Upper bound for each eventual wait on a page load, signal or caption, in milliseconds.
constexpr int kLoadTimeoutMs = 30000;

TEST(WebProgressHandler, PercentageBarAndPanels) {
    struct Case {
        int p, m;
        double fraction;
        QString panel1;
        bool loading;
    };
    // Fraction and percent come from p/m only while 0 < p < m. The percent rounds half to even, so
    // 1/8 = 12.5 gives 12 and 7/8 = 87.5 gives 88. Any other pair ends the load: the bar shows 0,
    // the first panel shows the done text and the second panel is empty.
    const Case cases[] = {
        {1, 8, 0.125, "已完成：12%", true},   // 12.5 goes to the even neighbour
        {7, 8, 0.875, "已完成：88%", true},
        {1, 3, 1.0 / 3, "已完成：33%", true},
        {50, 100, 0.5, "已完成：50%", true},
        {8, 8, 0, "DONE", false},              // p = m ends the load
        {0, 8, 0, "DONE", false},
        {5, 0, 0, "DONE", false},              // a total of 0 ends it too
        {-1, 100, 0, "DONE", false},           // how our browser reports the end
        {9, 8, 0, "DONE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + "/" + std::to_string(c.m));
        const WebProgressView v = WebProgress(c.p, c.m, QStringLiteral("DONE"));
        EXPECT_DOUBLE_EQ(v.barFraction, c.fraction);
        EXPECT_EQ(v.panel1, c.panel1);
        EXPECT_EQ(v.panel2, c.loading ? QStringLiteral("正在读取网络页面，请您稍候...") : QString());
    }
}

class WebWindows : public testsupport::EmulatorTest {
protected:
    // Logs in as the emulator's demo member and sets login fields 6, 11 and 12. The service
    // addresses are built from these: field 11 becomes k1, field 6 becomes k2, and field 12 is the
    // domain in the member's site address.
    void SetUp() override {
        EmulatorTest::SetUp();
        demo = emulator().demoMember();
        loginAs(demo.name);
        SetLoginField(6, QStringLiteral("www1"));
        SetLoginField(11, QStringLiteral("key11"));
        SetLoginField(12, demo.domain);
    }
    void TearDown() override {
        // Guarded: a window deleted may take others of the list with it.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<WebBrowserWindow*>(w)) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        EmulatorTest::TearDown();
    }
    // Writes a page under the data root and returns its path, which the tests use as a local
    // address.
    QString page(const QString& name, const QByteArray& body) {
        const QString path = root() + QLatin1Char('/') + name;
        writeFile(path, body);
        return path;
    }
    // Counts the open browser windows, used to see whether a pop-up opened a new one.
    static int openBrowserWindows() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<WebBrowserWindow*>(w)) ++n;
        return n;
    }
    emu::DemoMember demo;
};

// Each window's handler, driven with the browser's events, shows its own done text.
TEST_F(WebWindows, EachWindowShowsProgressWithItsDoneText) {
    PageUrl = QStringLiteral("about:blank");
    frmIE ie;
    frmWebFrame frame;
    frmIE2 ie2;
    frmGetBackPsw recovery;
    struct Case {
        const char* name;
        std::function<void(int, int)> handler;
        QProgressBar* bar;
        StatusPanels* status;
        QString doneText;
    };
    // frmWebFrame's done text is empty, so its first panel is blank once a load ends.
    const Case cases[] = {
        {"frmIE", [&](int p, int m) { ie.webIE_ProgressChange(p, m); }, ie.proIE, ie.staIE, "完成"},
        {"frmWebFrame", [&](int p, int m) { frame.web_ProgressChange(p, m); }, frame.proIE, frame.staIE, ""},
        {"frmIE2", [&](int p, int m) { ie2.webIE_ProgressChange(p, m); }, ie2.proIE, ie2.staIE, "完成"},
        {"frmGetBackPsw", [&](int p, int m) { recovery.webIE_ProgressChange(p, m); }, recovery.proIE, recovery.staIE,
         "完成"},
    };
    EXPECT_EQ(ie.windowTitle(), PageUrl);
    EXPECT_EQ(frame.windowTitle(), "Tavolin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 1 of 2 is a load in progress: half the bar and 50%.
        c.handler(1, 2);
        EXPECT_EQ(c.bar->value(), c.bar->maximum() / 2);
        EXPECT_EQ(c.status->panelText(1), "已完成：50%");
        EXPECT_EQ(c.status->panelText(2), "正在读取网络页面，请您稍候...");
        // A total of 0 ends the load. The bar returns to 0 and the first panel shows the window's
        // own done text.
        c.handler(4, 0);
        EXPECT_EQ(c.bar->value(), 0);
        EXPECT_EQ(c.status->panelText(1), c.doneText);
        EXPECT_EQ(c.status->panelText(2), QString());
    }
}

// frmIE's design caption is empty, which the window manager would fill with the program's name:
// the window carries the page's own title, and the address it shows while the page has none.
TEST_F(WebWindows, TheWebPageWindowIsTitledByItsPage) {
    // Each case records every caption change from show onward and then loads a second, titled
    // page. Removing that page's title and the address leaves only the captions the first page's
    // load produced.
    const struct {
        const char* name;
        QByteArray body;
        bool titled;
    } cases[] = {
        {"titled.html", "<html><head><meta charset=\"utf-8\"><title>留言管理</title></head><body>x</body></html>", true},
        {"untitled.html", "<html><body>x</body></html>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageUrl = page(QString::fromLatin1(c.name), c.body);
        const QString address = PageUrl;
        frmIE ie;
        EXPECT_EQ(ie.windowTitle(), address);
        QStringList titles;
        QObject::connect(&ie, &QWidget::windowTitleChanged, [&titles](const QString& t) { titles << t; });
        ie.show();
        ASSERT_EVENTUALLY(ie.webIE->hasDocument() && !ie.webIE->isLoading(), kLoadTimeoutMs);
        // A later titled page proves what the first one's load left in the caption.
        ie.webIE->Navigate(page(QStringLiteral("second.html"), "<html><head><meta charset=\"utf-8\"><title>二</title></head></html>"));
        ASSERT_EVENTUALLY_EQ(ie.windowTitle(), QStringLiteral("二"), kLoadTimeoutMs);
        titles.removeAll(QStringLiteral("二"));
        titles.removeAll(address);
        if (c.titled) {
            // A titled page adds exactly its own title. An untitled one adds nothing, so the
            // caption never shows anything but the page title or the address.
            EXPECT_EQ(titles, QStringList{QStringLiteral("留言管理")});
        } else {
            EXPECT_EQ(titles, QStringList{});
        }
    }
}

TEST_F(WebWindows, PopUpsOpenFromFrmIEAndAreRefusedElsewhere) {
    page(QStringLiteral("popup.html"), "<html><body>popup</body></html>");
    PageUrl = page(QStringLiteral("opener.html"),
                   "<html><body>opener<script>window.open('popup.html','_blank');</script></body></html>");
    {
        // frmWebFrame is not silent, and it refuses the opener's pop-up. The test waits for
        // exactly one new-window request.
        frmWebFrame frame;
        EXPECT_FALSE(frame.web->silent());
        frame.show();
        QSignalSpy asked(frame.web, &WebBrowser::newWindow2);
        ASSERT_EVENTUALLY_EQ(asked.size(), 1, kLoadTimeoutMs);
        // The refusal is decided inside the request; a later load proves the engine went on.
        QSignalSpy loaded(frame.web, &WebBrowser::documentComplete);
        frame.web->Navigate(page(QStringLiteral("popup.html"), "<html><body>popup</body></html>"));
        // The later document-complete shows the engine went on after the refusal. No browser
        // window was opened.
        ASSERT_TRUE(testsupport::SignalCame(loaded, frame.web, kLoadTimeoutMs));
        EXPECT_EQ(openBrowserWindows(), 0);
    }
    {
        frmIE ie;
        EXPECT_TRUE(ie.webIE->silent());
        ie.show();
        // frmIE is silent and lets the pop-up through as a separate browser window.
        ASSERT_EVENTUALLY_EQ(openBrowserWindows(), 1, kLoadTimeoutMs);
    }
    EXPECT_EQ(openBrowserWindows(), 0);  // the separate window closed with its opener
    frmIE2 ie2;
    EXPECT_TRUE(ie2.webIE->silent());
    bool cancel = false;
    // frmIE2 cancels any new-window request by setting the flag it is given.
    ie2.webIE_NewWindow2(&cancel);
    EXPECT_TRUE(cancel);
}

TEST_F(WebWindows, ServicePagesLoadAndEndInTheDoneState) {
    // Each service address is built from the emulator's host for that service. The buy-space
    // address adds k1 and k2 from login fields 11 and 6.
    EXPECT_EQ(RecoveryPageAddress(), "http://" + emulator().config().hostName(ServiceHost::Recovery) +
                                         "/usersys/getbackpassword.aspx");
    EXPECT_EQ(BuySpacePageAddress(),
              "http://" + emulator().config().hostName(ServiceHost::Account) + "/buyspace.aspx?k1=key11&k2=www1");

    frmGetBackPsw recovery;
    EXPECT_EQ(recovery.windowTitle(), "找回密码");
    EXPECT_EQ(recovery.cmdBack->text(), "&B.返 回");
    recovery.show();
    ASSERT_EVENTUALLY(recovery.webIE->hasDocument(), kLoadTimeoutMs);
    // After its load the recovery window is in the done state: done text in the first panel and an
    // empty bar.
    EXPECT_EQ(recovery.staIE->panelText(1), "完成");
    EXPECT_EQ(recovery.proIE->value(), 0);
    EXPECT_TRUE(recovery.webIE->documentTextSync().contains(QStringLiteral("电子邮箱")));

    frmBuySpace buy;
    EXPECT_EQ(buy.windowTitle(), "购买网络空间");
    // Its maximum size equals its size, so the window cannot grow.
    EXPECT_EQ(buy.size(), QSize(858, 601));
    EXPECT_EQ(buy.maximumSize(), QSize(858, 601));
    buy.show();
    ASSERT_EVENTUALLY(buy.web->hasDocument(), kLoadTimeoutMs);
    const QString text = buy.web->documentTextSync();
    EXPECT_TRUE(text.contains(QStringLiteral("年费"))) << text.toStdString();
    // The page echoes k1 from its query as a data attribute, which proves key11 reached the
    // server.
    EXPECT_EQ(buy.web->runScriptSync(QStringLiteral("document.body.dataset.k1")).toString(), QStringLiteral("key11"));
    // The zero-delay shot fires only once exec's loop is running, so the click closes the modal
    // dialog and exec returns.
    QTimer::singleShot(0, &buy, [&] { buy.cmdClose->click(); });
    buy.exec();
    EXPECT_FALSE(buy.isVisible());
}

// The member's site: caption, address box, and the refresh hint until the member ticks it away.
TEST_F(WebWindows, SiteWindowShowsTheHintUntilTheMemberTicksIt) {
    const QString site = "http://www." + demo.domain + "." + emulator().domain();
    EXPECT_EQ(MemberSiteAddress(), site);

    // Closes each hint as it comes up, ticking the box when asked to.
    int hints = 0;
    bool tick = false, byTitleBar = false;
    QTimer closer;
    // Every 20 ms, this checks for a visible refresh hint as the active modal widget. Each hint
    // must arrive unticked. The handler then sets the tick as asked and closes the hint by the
    // title bar or by the Yes button.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* h = dynamic_cast<frmRefreashInfo*>(QApplication::activeModalWidget());
        if (!h || !h->isVisible()) return;
        ++hints;
        EXPECT_EQ(h->windowTitle(), "提示");
        EXPECT_FALSE(h->chkIKnow->isChecked());
        h->chkIKnow->setChecked(tick);
        if (byTitleBar)
            h->close();
        else
            h->cmdYes->click();
    });
    closer.start(20);

    // A failing ASSERT inside this lambda returns only from the lambda, not from the test.
    const auto view = [&] {
        frmIE2 w;
        EXPECT_EQ(w.windowTitle(), site);
        // The address box shows the site address after three leading spaces.
        EXPECT_EQ(w.txtURL->text(), "   " + site);
        w.show();
        // The wait covers both Timer1 stopping and the document arriving, so any hint has come and
        // gone before the counts are read.
        ASSERT_EVENTUALLY(!w.Timer1->isActive() && w.webIE->hasDocument(), kLoadTimeoutMs);
        ASSERT_EVENTUALLY_EQ(w.staIE->panelText(1), QStringLiteral("完成"), kLoadTimeoutMs);
        EXPECT_EQ(QUrl(w.webIE->LocationURL()).host(), QUrl(site).host());
    };
    view();
    view();
    EXPECT_EQ(hints, 2);  // every viewing, while unticked
    tick = true;
    // Ticked but closed by the title bar: the hint still counts, and nothing is stored.
    byTitleBar = true;
    view();
    EXPECT_EQ(hints, 3);
    EXPECT_EQ(GetUserSetting(UcsHintRefresh), QString());  // the title bar stores nothing
    byTitleBar = false;
    view();
    EXPECT_EQ(hints, 4);
    // Ticked and closed with Yes: the setting stores "1", and later views show no hint.
    EXPECT_EQ(GetUserSetting(UcsHintRefresh), "1");
    view();
    EXPECT_EQ(hints, 4);  // never again
}

TEST_F(WebWindows, SiteWindowRefreshRereadsThePage) {
    const QString path = page(QStringLiteral("site.html"), "<html><body>one</body></html>");
    // The stored "1" suppresses the hint, so no modal dialog blocks the load.
    SetUserSetting(UcsHintRefresh, QStringLiteral("1"));
    frmIE2 w;
    w.webIE->Navigate(path);
    ASSERT_EVENTUALLY(w.webIE->documentTextSync().trimmed() == "one", kLoadTimeoutMs);
    // The file is rewritten between loads, so seeing "two" shows that Refresh read the page again.
    writeFile(path, "<html><body>two</body></html>");
    w.cmdRefresh->click();
    ASSERT_EVENTUALLY(w.webIE->documentTextSync().trimmed() == "two", kLoadTimeoutMs);
}

TEST_F(WebWindows, LayoutFollowsTheWindowSizeInTwips) {
    using twips::ToPixels;
    PageUrl = QStringLiteral("about:blank");
    frmIE2 ie2;
    ie2.resize(1100, 800);
    ie2.show();
    ASSERT_EVENTUALLY_EQ(ie2.size(), QSize(1100, 800));
    // W is the outer frame width in twips. Each control's size and position is set in twips from
    // it and converted to pixels.
    int W = twips::FromPixels(ie2.frameGeometry().width());
    EXPECT_EQ(ie2.webIE->width(), ToPixels(W - 60));
    EXPECT_EQ(ie2.txtURL->width(), ToPixels(W - 855));
    // The buttons at their lefts where they fit; captions wider than the lefts allow push them left
    // in their order, the second inside the window, none over another.
    EXPECT_LE(ie2.cmdRefresh->x(), ToPixels(W - 3060));
    EXPECT_LE(ie2.cmdViewWithIE->x(), ToPixels(W - 2280));
    EXPECT_LT(ie2.cmdRefresh->geometry().right(), ie2.cmdViewWithIE->x());
    EXPECT_LE(ie2.cmdViewWithIE->geometry().right(), ie2.width());
    // The text box ends 30 twips before the Refresh button starts.
    EXPECT_EQ(ie2.txtTX->x() + ie2.txtTX->width() + ToPixels(30), ie2.cmdRefresh->x());
    // The controls stay inside the client area, above the status bar.
    EXPECT_LE(ie2.webIE->geometry().bottom(), ie2.cmdRefresh->y());
    EXPECT_LE(ie2.cmdRefresh->geometry().bottom(), ie2.staIE->y());

    // Minimised, nothing moves; restored, the rules apply again.
    const QRect web = ie2.webIE->geometry();
    // While minimised, a resize must leave the layout unchanged.
    ie2.setWindowState(Qt::WindowMinimized);
    ie2.resize(900, 700);
    EXPECT_EQ(ie2.webIE->geometry(), web);
    ie2.setWindowState(Qt::WindowNoState);
    // Once restored, the web view's width follows the W − 60 rule again for the new frame width.
    ASSERT_EVENTUALLY_EQ(ie2.webIE->width(), ToPixels(twips::FromPixels(ie2.frameGeometry().width()) - 60));

    frmWebFrame frame;
    frame.resize(1026, 714);
    frame.show();
    ASSERT_EVENTUALLY_EQ(frame.size(), QSize(1026, 714));
    W = twips::FromPixels(frame.frameGeometry().width());
    EXPECT_EQ(frame.web->width(), ToPixels(W - 70));
    // geometry().bottom() is the web view's last row, so +1 is the first row below it. The bar
    // starts 105 twips lower still.
    EXPECT_EQ(frame.proIE->y(), frame.web->geometry().bottom() + 1 + ToPixels(105));
    // The Close button sits 530 twips above the progress bar.
    EXPECT_EQ(frame.cmdClose->y(), frame.proIE->y() - ToPixels(530));
    EXPECT_LE(frame.proIE->geometry().bottom(), frame.staIE->y());
}

TEST_F(WebWindows, ViewInTheSystemBrowserClosesTheWindowAndOpensTheSite) {
    // The stored "1" suppresses the refresh hint, which would otherwise block the window before
    // the click.
    SetUserSetting(UcsHintRefresh, QStringLiteral("1"));
    QStringList opened;
    urlopening::Openers openers;
    // Records each URL the window asks the desktop to open instead of opening it, and reports
    // success.
    openers.openWithDesktop = [&](const QString& url) {
        opened.append(url);
        return true;
    };
    urlopening::install(&openers);
    frmIE2 w;
    QTimer::singleShot(0, &w, [&] { w.cmdViewWithIE->click(); });
    w.exec();
    // The openers are uninstalled before the checks, so a failing expectation cannot leave the
    // fake in place for later tests.
    urlopening::install(nullptr);
    EXPECT_FALSE(w.isVisible());
    // Exactly one open, of the member's site address, and the window has closed.
    EXPECT_EQ(opened, QStringList{MemberSiteAddress()});
}

TEST(RefreshHintWindow, FixedTexts) {
    frmRefreashInfo w;
    EXPECT_EQ(w.size(), QSize(481, 174));
    QStringList texts;
    // The labels are read in the order findChildren returns them.
    for (QLabel* l : w.findChildren<QLabel*>()) texts.append(l->text());
    EXPECT_EQ(texts, (QStringList{"提示：1、若无法查看到刚才所修改的效果，请点击“刷新”按钮。",
                                  "2、点击“刷新”按钮后仍无法查看到修改后的效果，",
                                  "则请点击“在系统浏览器中查看”按钮。",
                                  "（在更新swf(flash)格式的图片后可能会出现上述现象）"}));
    EXPECT_EQ(w.chkIKnow->text(), "我知道了，请不要再提示我了。");
    // The "&" marks Y as the button's keyboard mnemonic.
    EXPECT_EQ(w.cmdYes->text(), "&Y.确 定");
}

}  // namespace
