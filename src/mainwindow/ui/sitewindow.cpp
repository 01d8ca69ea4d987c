#include "mainwindow/ui/sitewindow.h"
#include "mainwindow/ui/sitewindowparts.h"

#include "foundation/folders.h"
#include "foundation/shareddata.h"
#include "foundation/htmltext.h"
#include "foundation/settings.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "foundation/servicecall.h"
#include "login/ui/login_entry.h"
#include "mainwindow/ui/commandwiring.h"
#include "mainwindow/ui/mainwindow_entry.h"
#include "mainwindow/spacenotices.h"
#include "mainwindow/ui/teachpanel.h"
#include "platform/ui/clickablelabel.h"
#include "platform/hookcheck.h"
#include "platform/programend.h"
#include "platform/prompts.h"
#include "platform/serviceconfig.h"
#include "platform/twips.h"
#include "platform/ui/sightloads.h"
#include "platform/ui/webbrowser.h"
#include "platform/ui/hintplacement.h"
#include "platform/ui/labeltext.h"
#include "platform/ui/wheeltoscrollbar.h"
#include "platform/ui/windowgeometry.h"
#include "site/pagegenerators.h"
#include "site/sitemodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHash>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// The colour of "#RRGGBB" text (a copy is converted, so the caller's text keeps its "#").
QColor ColorOf(QString text) {
    const qint32 v = HtmlToColor(text);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// Twips between the domain caption and the button after it.
constexpr int kDomainGap = 90;

}  // namespace

int SiteWindow::Twips(int pixels) { return twips::FromPixels(pixels); }

SiteWindow::SiteWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Tavolin【个人网站自助创建软件】 版本:"));
    resize(sitewindowparts::P(15360), sitewindowparts::P(10800));

    // The tutorial panel opens under the tools bar's command row, in place of the fee line, so that
    // the commands over it, its own among them, stay where the member clicked them.
    teachpicTeach = teachpanel::CreateMainPanel(this);
    teachpicTeach->hide();

    buildAdStrip();
    buildToolsBar();
    buildCanvas();
    buildCellButtons();
    buildHintBox();
    buildPleaseWaitBox();
    // The command buttons' handlers and the home-page album panel.
    WireMainWindowCommands(*this);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    mainwindowseam::geometryProvider = MemberHook(this, &SiteWindow::geometryForOtherWindows);
}

MainWindowGeometry SiteWindow::geometryForOtherWindows() const {
    MainWindowGeometry g;
    const QRect outer = windowgeometry::FrameGeometry(this);
    g.left = Twips(outer.x());
    g.top = Twips(outer.y());
    g.width = Twips(outer.width());
    g.picToolsTop = Twips(picTools->y());
    g.picToolsFrameLeft = Twips(picToolsFrame->x());
    g.cmdSetUserInfoLeft = Twips(cmdSetUserInfo->x());
    g.picFrameTop = Twips(picFrame->y());
    return g;
}

SiteWindow::~SiteWindow() {
    if (loaded() == this || !loaded()) mainwindowseam::geometryProvider = nullptr;
}

void SiteWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_loaded) return;
    m_loaded = true;
    // Loaded once on screen, so the login window goes only when this one is there.
    Form_Load();
}

void SiteWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void SiteWindow::unload() {
    if (SiteWindow* w = loaded()) w->m_unloading = true;
    DefaultInstance<SiteWindow>::unload();
}

void SiteWindow::closeEvent(QCloseEvent* event) {
    // After the program's end, or when the code unloads the window, nothing is asked.
    if (!m_unloading && !programend::Ended() && Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
}

void SiteWindow::Form_Load() {
    // The first laying out, before the member aims: the band for a hint shown now is made with it.
    const hintplacement::LayingOut layingOut(this);
    // A small screen gets the whole screen, once: the window keeps its native window from its first
    // showing, so the window manager holds the state from then on.
    if (SmallScreen) setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(QStringLiteral("Tavolin【个人网站自助创建软件】 版本:") + ClientVersion + QStringLiteral("        欢迎 ") +
                   CurrentUserName + QStringLiteral(" 使用！"));
    // The strip's browser, the side and bottom boxes and the area boxes in their places.
    webAD->move(sitewindowparts::P(-sitewindowparts::kBrowserFrame), sitewindowparts::P(-sitewindowparts::kBrowserFrame));
    picAD->move(0, 0);
    picWeb->move(picWeb->x(), 0);
    const int leftTwips[] = {0, 0, 0, 14640, 14640, 14640, 0};
    const int topTwips[] = {2625, 12975, 23325, 2625, 12975, 23325, Twips(picPage[31]->y())};
    for (int k = 0; k < 7; ++k) picPage[25 + k]->move(sitewindowparts::P(leftTwips[k]), sitewindowparts::P(topTwips[k]));
    for (WebBrowser* b : {webMidBack, webPhotoBack, webBlogBack}) b->move(sitewindowparts::P(-sitewindowparts::kBrowserFrame), sitewindowparts::P(-sitewindowparts::kBrowserFrame));
    picMidBack->move(sitewindowparts::P(390), sitewindowparts::P(6510));
    picPhotoBack->move(sitewindowparts::P(2340), sitewindowparts::P(12975));
    picBlogBack->move(sitewindowparts::P(390), sitewindowparts::P(24375));
    // Colours: the home colour (as published) on the canvas and the viewport, the area colours
    // behind their browsers.
    const QString home = SiteSettings.value(PublishColumn, HomeBackColorRow);
    const QColor canvas = home.isEmpty() ? QColor(Qt::white) : ColorOf(home);
    SetCanvasColor(canvas);
    sitewindowparts::SetBackColor(picMidBack, ColorOf(SiteSettings.value(LocalColumn, MiddleBackColorRow)));
    sitewindowparts::SetBackColor(picPhotoBack, ColorOf(SiteSettings.value(LocalColumn, AlbumBackColorRow)));
    sitewindowparts::SetBackColor(picBlogBack, ColorOf(SiteSettings.value(LocalColumn, BlogBackColorRow)));
    // The domain row of a member with a domain.
    if (!LoginField(12).isEmpty()) {
        placeDomainRowForDomain();
        cmdCloseTeach->hide();
    } else {
        txtDomainNameVisible = true;
    }
    // The login window goes once this one is on the screen: no empty screen between the two.
    windowgeometry::WhenOnScreen(this, [] { CloseLoginWindow(); });
    // The tutorial opens by itself on the member's first three loads. The member has seen no part
    // of the site yet, so none is kept in place: the site shows from its top under the tutorial.
    teachpicTeach->openFirstTimes(UcsTeachMain, [this] { openTutorial(); });
    if (!LoginField(12).isEmpty() && GetUserSetting(UcsHintTemplateFirst) != QLatin1String("1")) showHint10();
    const FeeLine fee = MemberFeeLine();
    labSpaceInfo->setText(fee.text);
    labSpaceInfo->setToolTip(fee.text);
    m_feeLine = {fee.showMF, fee.showXF};
    showFeeLine();
    // Once the window is laid out (the tutorial panel and the hint take room from the viewport).
    navigateSiteBrowsers();
    // The week's advertisement strip and information line.
    const QString pages = QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Advertising) +
                          QStringLiteral("/pwtd/") + WeeklyFolderName(QDate::currentDate());
    const QString keys = AdvertisementPageQuery();
    webAD->Navigate(pages + QStringLiteral("/softmain.html") + keys);
    webAD2->Navigate(pages + QStringLiteral("/softmainad2.html") + keys);

    Timer1->start();
}

void SiteWindow::navigateSiteBrowsers() {
    m_siteLoads = new SightFirstLoads(this);
    for (int i = 0; i < kCells; ++i) m_siteLoads->add(webPage[i], MemberTempPath(QString::number(i) + QStringLiteral(".html")));
    const std::pair<WebBrowser*, const char*> backgrounds[] = {
        {webBack, "b"}, {webMidBack, "b1"}, {webPhotoBack, "b2"}, {webBlogBack, "b3"}};
    for (const auto& [browser, page] : backgrounds)
        m_siteLoads->add(browser, MemberTempPath(QString::fromLatin1(page) + QStringLiteral(".html")));
    m_siteLoads->start();
}

int SiteWindow::siteBrowsersLoaded() const { return m_siteLoads ? m_siteLoads->loaded() : 0; }

void SiteWindow::placeDomainRowForDomain() {
    const QString domain = QStringLiteral("www.") + LoginField(12) + QLatin1Char('.') + serviceconfig::current().domain;
    QFont f = labDomainName->font();
    f.setWordSpacing(0);
    f.setBold(true);
    f.setPointSize(12);
    const int reg = 4590;
    // Ends a little before the registration button. A longer domain moves the buttons after it to
    // the right, as far as the tool frame has room; beyond that it is drawn in a smaller size, and
    // at the smallest a little tighter, so that the whole address shows.
    const int designRoom = sitewindowparts::P(reg - kDomainGap) - labDomainName->x();
    // What the protection button grew beyond its design width for its caption moves the buttons after it.
    const int grown = cmdEncrypt->width() - sitewindowparts::P(1080);
    const int maxShift = std::max(0, sitewindowparts::P(15000 - (reg + 5280 + 1500)) - grown);
    constexpr int kSmallestPoints = 8;
    while (f.pointSize() > kSmallestPoints && QFontMetrics(f).horizontalAdvance(domain) + 2 > designRoom + maxShift)
        f.setPointSize(f.pointSize() - 1);
    const int needed = QFontMetrics(f).horizontalAdvance(domain) + 2;
    const int shift = std::clamp(needed - designRoom, 0, maxShift);
    labDomainName->resize(designRoom + shift, labDomainName->height());
    const int room = labDomainName->width();
    if (needed > room && !domain.isEmpty())
        f.setLetterSpacing(QFont::AbsoluteSpacing, std::max(-1.0, double(room - needed) / domain.size()));
    labDomainName->setFont(f);
    QPalette pal = labDomainName->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
    labDomainName->setPalette(pal);
    labDomainName->setText(domain);
    labDomainName->setToolTip(domain);
    txtDomainName->hide();
    txtDomainNameVisible = false;
    cmdTestDomain->hide();
    cmdRegDomain->move(sitewindowparts::P(reg) + shift, cmdRegDomain->y());
    cmdEncrypt->move(sitewindowparts::P(reg + 1155) + shift, cmdEncrypt->y());
    cmdViewMySite->move(sitewindowparts::P(6900) + shift + grown, cmdViewMySite->y());
    cmdCloseTeach->move(sitewindowparts::P(reg + 3210) + shift + grown, cmdCloseTeach->y());
    cmdOpenTeach->move(sitewindowparts::P(reg + 3210) + shift + grown, cmdOpenTeach->y());
    cmdSetUserInfo->move(sitewindowparts::P(reg + 5280) + shift + grown, cmdSetUserInfo->y());
    cmdViewMySite->show();
    cmdEncrypt->show();
}

void SiteWindow::ShowRegisteredDomain() { placeDomainRowForDomain(); }

void SiteWindow::SetCanvasColor(const QColor& color) {
    sitewindowparts::SetBackColor(picWeb, color);
    sitewindowparts::SetBackColor(picFrame, color);
    for (QWidget* box : picPage) sitewindowparts::SetBackColor(box, color);
}

void SiteWindow::Form_Resize() {
    // Each statement stands alone: one whose size would be negative (a minimised or tiny window)
    // is skipped and the others still run.
    if (!picTools) return;
    const hintplacement::LayingOut layingOut(this);
    const int W = Twips(width()) + kFrameWidth;
    const int H = Twips(height()) + kFrameHeight;
    auto setWidth = [](QWidget* w, double t) {
        if (t >= 0) w->resize(sitewindowparts::P(t), w->height());
    };
    auto setHeight = [](QWidget* w, double t) {
        if (t >= 0) w->resize(w->width(), sitewindowparts::P(t));
    };
    auto setLeft = [](QWidget* w, double t) { w->move(sitewindowparts::P(t), w->y()); };
    auto setTop = [](QWidget* w, double t) { w->move(w->x(), sitewindowparts::P(t)); };

    // The tutorial panel centred across the window.
    setLeft(teachpicTeach, (W - Twips(teachpicTeach->width())) / 2.0 - 60);
    // The tools bar across the window, its buttons centred.
    setWidth(picTools, W - 105);
    setLeft(picToolsFrame, (Twips(picTools->width()) - Twips(picToolsFrame->width())) / 2.0);
    // The please-wait box a little above the middle.
    setLeft(picNetToService, (W - Twips(picNetToService->width())) / 2.0);
    setTop(picNetToService, (H - Twips(picNetToService->height())) / 2.0 - 500);
    // The strip and its page arrows at its right edge.
    setWidth(picAD, Twips(picTools->width()));
    setWidth(webAD, Twips(picAD->width()));
    setLeft(picADPage, Twips(picAD->width()) - 330);
    // The viewport down to the window's bottom.
    setWidth(picFrame, Twips(picTools->width()));
    // The hint band moves it down and shortens it.
    applyHintBand();
    // The tutorial, while it shows, takes its height from the viewport's top; the foot stays.
    if (const int viewportTwips = H - 2805 - Twips(m_hintBand); viewportTwips >= 0)
        picFrame->resize(picFrame->width(), std::max(0, sitewindowparts::P(sitewindowparts::kFrameTop) + m_hintBand + sitewindowparts::P(viewportTwips) - viewportTop()));
    // The scroll bar along the viewport's right edge.
    const int viewport = Twips(picFrame->height());
    setHeight(vscWeb, viewport - 60);
    setLeft(vscWeb, Twips(picFrame->width()) - 330);
    // The bar reaches the canvas's bottom whatever the viewport's height.
    vscWeb->setMaximum(std::max(0, kCanvasHeight - viewport));
    // The canvas centred left of the scroll bar.
    setLeft(picWeb, (Twips(picFrame->width()) - 315 - kCanvasWidth) / 2.0);
    // A shown hint makes or keeps its band as it places itself; with none showing, the band goes
    // back to the site.
    if (picOpeMsg->isHidden()) giveBackHintRoom();
    else placeHint();
}

void SiteWindow::vscWeb_Change() { picWeb->move(picWeb->x(), sitewindowparts::P(-vscWeb->value())); }

void SiteWindow::scrollIntoView(const QWidget* box) {
    const int top = box->mapTo(picWeb, QPoint(0, 0)).y();
    const int shown = -picWeb->y();
    int wanted = std::max(shown, top + box->height() - picFrame->height());
    wanted = std::min(wanted, top);
    if (wanted != shown) vscWeb->setValue(Twips(wanted));
}

void SiteWindow::placeBrowsersInBoxes() {
    const int f = sitewindowparts::P(-sitewindowparts::kBrowserFrame);
    for (WebBrowser* b : webPage) b->move(f, f);
    for (WebBrowser* b : {webMidBack, webPhotoBack, webBlogBack, webBack}) b->move(f, f);
}

void ShowMainWindowAfterLogin() {
    SiteWindow* w = SiteWindow::loaded();
    if (!w) w = new SiteWindow;
    w->show();
}

// ---- the seam other windows use
namespace mainwindowseam {

void RefreshCell(int cell) {
    SiteWindow* w = SiteWindow::loaded();
    if (!w || cell < 0 || cell >= SiteWindow::kCells) return;
    w->webPage[cell]->refresh();
}

void RefreshBackgroundBrowsers() {
    for (const char* page : {"b", "b1", "b2", "b3"}) RefreshBackgroundBrowser(QString::fromLatin1(page));
}

void RefreshBackgroundBrowser(const QString& page) {
    SiteWindow* w = SiteWindow::loaded();
    if (!w) return;
    const std::pair<const char*, WebBrowser*> browsers[] = {
        {"b", w->webBack}, {"b1", w->webMidBack}, {"b2", w->webPhotoBack}, {"b3", w->webBlogBack}};
    for (const auto& [name, browser] : browsers)
        if (page == QLatin1String(name)) browser->refresh();
}

void RefreshSiteBrowsers() {
    SiteWindow* w = SiteWindow::loaded();
    if (!w) return;
    for (WebBrowser* b : w->webPage) b->refresh();
    RefreshBackgroundBrowsers();
}

void SetCanvasColor(const QColor& color) {
    if (SiteWindow* w = SiteWindow::loaded()) w->SetCanvasColor(color);
}

void ShowRegisteredDomain() {
    frm个人网站Labels::txtDomainNameVisible = false;
    if (SiteWindow* w = SiteWindow::loaded()) w->ShowRegisteredDomain();
}

void ShowHint(int hintId, const QString& text, int pointSize, int topFromTools, int leftFromToolsFrame) {
    if (SiteWindow* w = SiteWindow::loaded()) w->ShowHint(hintId, text, pointSize, topFromTools, leftFromToolsFrame);
}

}  // namespace mainwindowseam
