#include "mainwindow/ui/sitewindow.h"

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

const QChar CR = QLatin1Char('\r');

// Tops (twips) of the tools bar and the viewport with the tutorial panel closed and open.
constexpr int kToolsTop = 1035;
constexpr int kFrameTop = 2295;
constexpr int kFeeLineTop = 930;  // the fee line's top in the tools bar, where the tutorial opens

int P(double twipsValue) { return twips::ToPixels(twipsValue); }

void SetTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(P(left), P(top), P(width), P(height));
}

// Cell boxes on the canvas, pixels: left, top, width, height.
struct CellBox {
    int left, top, width, height;
};
constexpr CellBox kCellBoxes[SiteWindow::kCells] = {
    {0, 0, 156, 150},     {156, 0, 150, 150},   {306, 0, 696, 150},    {0, 150, 1002, 25},
    {26, 175, 280, 210},  {306, 175, 350, 210}, {656, 175, 320, 210},  {26, 385, 950, 50},
    {26, 435, 130, 360},  {156, 435, 150, 360}, {316, 435, 340, 215},  {656, 435, 320, 215},
    {316, 665, 650, 120}, {26, 795, 130, 70},   {156, 795, 150, 70},   {306, 795, 670, 70},
    {26, 865, 130, 690},  {161, 865, 140, 672}, {306, 865, 670, 672},  {26, 1555, 130, 70},
    {156, 1555, 150, 70}, {306, 1555, 670, 70}, {36, 1635, 260, 800},  {306, 1636, 670, 800},
    {26, 2445, 950, 50},  {0, 175, 26, 690},    {0, 865, 26, 690},     {0, 1555, 26, 942},
    {976, 175, 26, 690},  {976, 865, 26, 690},  {976, 1555, 26, 942},  {0, 2495, 1002, 28},
    {27, 2600, 950, 200},
};

// The browsers' frame: a browser sits at (-30, -30) twips inside its box and is that much larger
// on every side, so its frame falls outside the box and the page starts at the box's corner.
constexpr int kBrowserFrame = 30;
// Twips between the domain caption and the button after it.
constexpr int kDomainGap = 90;

// How often, at most, the site's browsers draw a page's animation (milliseconds): every frame of
// an animated cell goes through the page's renderer, the engine's compositor and the window's
// software drawing, so the 60 frames a second the engine would make keep a core busy.
constexpr int kSiteFrameIntervalMs = 100;
// How far beyond the viewport a box counts as in sight, twips: a box scrolled into view has drawn.
constexpr int kSightMargin = 3000;

// A browser of the site: silent, no scroll bars, its page inset by the frame.
WebBrowser* NewFramedBrowser(QWidget* parent) {
    auto* b = new WebBrowser(parent);
    b->setSilent(true);
    b->setFrameInterval(kSiteFrameIntervalMs);
    if (QLayout* l = b->layout()) {
        const int f = P(kBrowserFrame);
        l->setContentsMargins(f, f, f, f);
    }
    b->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    return b;
}

// A browser framed for a box of the given size in pixels, at the box's corner until the first
// tick places it.
void SizeForBox(WebBrowser* b, int width, int height) {
    const int f = P(kBrowserFrame);
    b->setGeometry(0, 0, width + 2 * f, height + 2 * f);
}

void SetBackColor(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The colour of "#RRGGBB" text (a copy is converted, so the caller's text keeps its "#").
QColor ColorOf(QString text) {
    const qint32 v = HtmlToColor(text);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// The small pictures of the cell buttons.
enum class ButtonPicture { Edit, Colour, Previous, Next, Close, Free, Renew };

QIcon PaintedIcon(ButtonPicture kind, int size = 16) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    switch (kind) {
    case ButtonPicture::Edit: {
        // A pencil.
        p.setPen(QPen(QColor(0x33, 0x55, 0x99), 1.2));
        p.setBrush(QColor(0xF5, 0xC2, 0x42));
        QPainterPath body;
        body.moveTo(s * 0.25, s * 0.62);
        body.lineTo(s * 0.62, s * 0.25);
        body.lineTo(s * 0.78, s * 0.41);
        body.lineTo(s * 0.41, s * 0.78);
        body.closeSubpath();
        p.drawPath(body);
        QPainterPath tip;
        tip.moveTo(s * 0.25, s * 0.62);
        tip.lineTo(s * 0.16, s * 0.86);
        tip.lineTo(s * 0.41, s * 0.78);
        tip.closeSubpath();
        p.setBrush(QColor(0x33, 0x33, 0x33));
        p.drawPath(tip);
        break;
    }
    case ButtonPicture::Colour: {
        const QColor colours[4] = {QColor(0xE0, 0x40, 0x40), QColor(0x40, 0xA0, 0x40), QColor(0x40, 0x60, 0xE0),
                                   QColor(0xF0, 0xC0, 0x30)};
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF((i % 2) * s / 2, (i / 2) * s / 2, s / 2, s / 2), colours[i]);
        p.setPen(QColor(0x55, 0x55, 0x55));
        p.drawRect(QRectF(0.5, 0.5, s - 1, s - 1));
        break;
    }
    case ButtonPicture::Previous:
    case ButtonPicture::Next: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x33, 0x66, 0x99));
        QPolygonF tri;
        if (kind == ButtonPicture::Previous)
            tri << QPointF(s / 2, s * 0.2) << QPointF(s * 0.85, s * 0.75) << QPointF(s * 0.15, s * 0.75);
        else
            tri << QPointF(s * 0.15, s * 0.25) << QPointF(s * 0.85, s * 0.25) << QPointF(s / 2, s * 0.8);
        p.drawPolygon(tri);
        break;
    }
    case ButtonPicture::Close:
        p.setPen(QPen(QColor(0x66, 0x66, 0x66), 2));
        p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
        p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.25, s * 0.75));
        break;
    case ButtonPicture::Free:
    case ButtonPicture::Renew:
        p.setPen(Qt::NoPen);
        p.setBrush(kind == ButtonPicture::Free ? QColor(0x3A, 0x9A, 0x4A) : QColor(0xE0, 0x80, 0x20));
        p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
        p.setPen(Qt::white);
        {
            QFont f;
            f.setPixelSize(int(s * 0.6));
            f.setBold(true);
            p.setFont(f);
        }
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter,
                   kind == ButtonPicture::Free ? QStringLiteral("免") : QStringLiteral("续"));
        break;
    }
    return QIcon(pm);
}

QToolButton* NewPictureButton(QWidget* parent, ButtonPicture picture, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setIcon(PaintedIcon(picture));
    b->setAutoRaise(false);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->resize(18, 18);
    return b;
}

QToolButton* NewTextButton(QWidget* parent, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setText(caption);
    QFont f = b->font();
    f.setPixelSize(11);
    b->setFont(f);
    b->setCursor(Qt::PointingHandCursor);
    b->adjustSize();
    b->resize(b->width(), 18);
    return b;
}

QPushButton* NewCommand(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* b = new QPushButton(caption, parent);
    SetTwips(b, left, top, width, height);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Widens a push button whose caption its design width cuts in the font at hand: the caption's
// measured width with the padding its style gives a caption and a pixel of air on each side.
void WidenToCaption(QPushButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const int padding = b->width() - b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
    const int needed = b->fontMetrics().horizontalAdvance(b->text()) + padding + 4;
    if (needed > b->width()) b->resize(needed, b->height());
}

const QString kQuitQuestion = QStringLiteral("您真的要退出Tavolin软件系统吗？");
const QString kQuitTitle = QStringLiteral("退出系统提示");
const QString kDomainBlanks = QString(16, QLatin1Char(' '));

// labDomainName: its text drawn as a label draws it, but for the sixteen blanks that the domain
// box lies over, which take the box's width, so the service's domain shows whole after the box.
// (A font's word spacing widens no run of blanks, and the blanks alone are narrower than the
// sixteen letters the box must show.)
class DomainCaption : public QLabel {
public:
    using QLabel::QLabel;
    void setBlankRun(int width) {
        m_blankRun = width;
        publishInkedRuns();
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        publishInkedRuns();
        const QString t = text();
        const qsizetype at = t.indexOf(kDomainBlanks);
        if (m_blankRun <= 0 || at < 0) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        const QRect r = contentsRect();
        const QString before = t.left(at);
        style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), before, foregroundRole());
        const int after = fontMetrics().horizontalAdvance(before) + m_blankRun;
        style()->drawItemText(&p, r.adjusted(after, 0, 0, 0), int(alignment()), palette(), isEnabled(),
                              t.mid(at + kDomainBlanks.size()), foregroundRole());
    }

private:
    // Where its characters are inked, in its own coordinates, for whoever checks what covers them:
    // a plain layout of the text would put the domain under the box.
    void publishInkedRuns() {
        const QString t = text();
        const qsizetype at = t.indexOf(kDomainBlanks);
        if (m_blankRun <= 0 || at < 0) {
            setProperty("inkedRuns", QVariant());
            return;
        }
        const QRect r = contentsRect();
        const QString before = t.left(at), after = t.mid(at + kDomainBlanks.size());
        const int beforeWidth = fontMetrics().horizontalAdvance(before);
        const QRect first(r.left(), r.top(), beforeWidth, r.height());
        const QRect second(r.left() + beforeWidth + m_blankRun, r.top(), fontMetrics().horizontalAdvance(after), r.height());
        setProperty("inkedRuns", QVariantList{first, second});
    }
    int m_blankRun = 0;
};

}  // namespace

int SiteWindow::Twips(int pixels) { return twips::FromPixels(pixels); }

SiteWindow::SiteWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Tavolin【个人网站自助创建软件】 版本:"));
    resize(P(15360), P(10800));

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

void SiteWindow::buildAdStrip() {
    picAD = new QWidget(this);
    SetBackColor(picAD, Qt::white);
    SetTwips(picAD, 0, 0, 15360, kAdPage);

    webAD = NewFramedBrowser(picAD);
    // Ten pages one above the other; the strip shows one at a time.
    SetTwips(webAD, -kBrowserFrame, -kBrowserFrame, 15360, 10 * kAdPage + 2 * kBrowserFrame);

    picADPage = new QWidget(picAD);
    SetBackColor(picADPage, Qt::white);
    SetTwips(picADPage, 15360 - 330, 0, 330, kAdPage);
    for (int i = 0; i < 2; ++i) {
        auto* img = new ClickableLabel(picADPage);
        img->setPixmap(PaintedIcon(i == 0 ? ButtonPicture::Previous : ButtonPicture::Next).pixmap(16, 16));
        img->setCursor(Qt::PointingHandCursor);
        img->setToolTip(i == 0 ? QStringLiteral("上一页") : QStringLiteral("下一页"));
        SetTwips(img, 45, i == 0 ? 45 : 765, 240, 240);
        img->onClick = [this, i] { imgAD_Click(i); };
        imgAD[i] = img;
    }
    imgAD[0]->hide();
    labADPage = new QLabel(QStringLiteral("1"), picADPage);
    labADPage->setAlignment(Qt::AlignCenter);
    SetTwips(labADPage, 0, 375, 330, 300);
}

void SiteWindow::buildToolsBar() {
    picTools = new QWidget(this);
    SetBackColor(picTools, QColor(0xEE, 0xF2, 0xF7));
    SetTwips(picTools, 0, 1035, 15360, 1275);
    picToolsFrame = new QWidget(picTools);
    SetTwips(picToolsFrame, 180, 0, 15000, 1275);

    // Domain row.
    Label19 = new QLabel(QStringLiteral("您的网站域名："), picToolsFrame);
    {
        QFont f = Label19->font();
        f.setPixelSize(11);
        Label19->setFont(f);
    }
    SetTwips(Label19, 0, 75, 1170, 330);
    auto* caption = new DomainCaption(picToolsFrame);
    labDomainName = caption;
    txtDomainName = new QLineEdit(picToolsFrame);
    // The domain box lies over the sixteen blanks of the caption, which are drawn as wide as the
    // box needs to show a label of sixteen of the widest letters ("m" or "w") whole.
    int boxWidth = 0;
    {
        const QFontMetrics box(txtDomainName->font());
        const int frame = txtDomainName->sizeHint().width() - 17 * box.horizontalAdvance(QLatin1Char('x'));
        boxWidth = std::max(box.horizontalAdvance(QString(16, QLatin1Char('w'))), box.horizontalAdvance(QString(16, QLatin1Char('m')))) + frame;
        caption->setBlankRun(boxWidth);
    }
    const QString domainAfter = QLatin1Char('.') + serviceconfig::current().domain;
    labDomainName->setText(QStringLiteral("www.") + kDomainBlanks + domainAfter);
    // Up to the registration button's place; the tool tip shows a domain that does not fit.
    SetTwips(labDomainName, 1170, 75, 4590 - 1170, 330);
    const int boxLeft = labDomainName->x() + labDomainName->fontMetrics().horizontalAdvance(QStringLiteral("www."));
    txtDomainName->setGeometry(boxLeft, P(60), boxWidth, P(345));
    // The row's buttons after the caption move right as far as the caption needs.
    const int captionRight = boxLeft + boxWidth + labDomainName->fontMetrics().horizontalAdvance(domainAfter) + 8;  // a little air before the button
    const int domainRowShift = std::max(0, captionRight - (labDomainName->x() + labDomainName->width()));
    labDomainName->resize(labDomainName->width() + domainRowShift, labDomainName->height());
    cmdTestDomain = NewCommand(picToolsFrame, QStringLiteral("检测域名"), 4590, 45, 1080, 360);
    cmdRegDomain = NewCommand(picToolsFrame, QStringLiteral("注册域名"), 5745, 45, 1080, 360);
    cmdEncrypt = NewCommand(picToolsFrame, QStringLiteral("网站首页加密"), 5745, 45, 1080, 360);
    cmdEncrypt->hide();
    cmdViewMySite = NewCommand(picToolsFrame, QStringLiteral("浏览网站"), 6900, 45, 870, 360);
    // There is no site to browse until a domain is registered.
    cmdViewMySite->hide();
    cmdOpenTeach = NewCommand(picToolsFrame, QStringLiteral("打开教程"), 7800, 45, 1380, 360);
    cmdCloseTeach = NewCommand(picToolsFrame, QStringLiteral("关闭教程"), 7800, 45, 1380, 360);
    cmdCloseTeach->hide();
    cmdSetUserInfo = NewCommand(picToolsFrame, QStringLiteral("我的账户信息"), 9870, 45, 1500, 360);
    for (QPushButton* b : {cmdTestDomain, cmdRegDomain, cmdEncrypt, cmdViewMySite, cmdOpenTeach, cmdCloseTeach,
                           cmdSetUserInfo}) {
        QFont f = b->font();
        f.setPixelSize(12);
        b->setFont(f);
        WidenToCaption(b);
        b->move(b->x() + domainRowShift, b->y());
    }

    // Command row.
    struct Command {
        QPushButton** button;
        const char* caption;
        int left;
    };
    const Command commands[] = {
        {&cmdTemplate, "网站模板库", 0},       {&cmdSetMusic, "背景音乐", 1500},  {&cmdViewMyMBSite, "手机网站预览", 3000},
        {&cmdPicEdit, "图像编辑", 4500},       {&cmdBuySpace, "购买网络空间", 6000}, {&cmdSuggest, "意见建议", 7500},
        {&cmdUploadPic, "上传图片", 9000},     {&cmdPicManage, "图片管理", 10500}, {&cmdQuit, "退出", 13620},
    };
    for (const Command& c : commands) *c.button = NewCommand(picToolsFrame, QString::fromUtf8(c.caption), c.left, 465, 1380, 405);

    // Fee line and the information strip.
    labSpaceInfo = new QLabel(QStringLiteral("网站(软件)年服务费：100元(含100M空间)  服务到期日期：2010年11月15日 "),
                              picToolsFrame);
    SetTwips(labSpaceInfo, 0, 945, 7140, 300);
    imgMF = new ClickableLabel(picToolsFrame);
    imgMF->setPixmap(PaintedIcon(ButtonPicture::Free).pixmap(16, 16));
    imgMF->setToolTip(QStringLiteral("免费使用条款"));
    imgXF = new ClickableLabel(picToolsFrame);
    imgXF->setPixmap(PaintedIcon(ButtonPicture::Renew).pixmap(16, 16));
    imgXF->setToolTip(QStringLiteral("给您的网络空间续费"));
    for (ClickableLabel* img : {imgMF, imgXF}) {
        SetTwips(img, 7200, 945, 300, 300);
        img->setAlignment(Qt::AlignCenter);
        img->setCursor(Qt::PointingHandCursor);
        img->hide();
    }
    imgMF->onClick = [this] { imgMF_Click(); };
    imgXF->onClick = [this] { imgXF_Click(); };
    imgXF->onMouseDown = [this] { imgXF_MouseDown(); };
    imgXF->onMouseUp = [this] { imgXF_MouseUp(); };
    webAD2 = new WebBrowser(picToolsFrame);
    webAD2->setSilent(true);
    webAD2->setFrameInterval(kSiteFrameIntervalMs);
    webAD2->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    SetTwips(webAD2, 7620, 930, 7380, 330);

    for (QWidget* w : picToolsFrame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->y() >= P(465)) m_belowHintBand.append({w, w->y()});

    connect(cmdOpenTeach, &QPushButton::clicked, this, [this] { cmdOpenTeach_Click(); });
    connect(cmdCloseTeach, &QPushButton::clicked, this, [this] { cmdCloseTeach_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });
}

void SiteWindow::buildCanvas() {
    picFrame = new QWidget(this);
    SetBackColor(picFrame, QColor(0x80, 0x80, 0x80));
    SetTwips(picFrame, 0, 2295, 15360, 10800 - 2295);

    picWeb = new QWidget(picFrame);
    SetBackColor(picWeb, Qt::white);
    SetTwips(picWeb, 0, 0, kCanvasWidth, kCanvasHeight);

    // Back to front: the page background, the three area boxes, the cell boxes.
    webBack = NewFramedBrowser(picWeb);
    SizeForBox(webBack, P(kCanvasWidth), P(kCanvasHeight));
    struct AreaBox {
        QWidget** box;
        WebBrowser** browser;
        int left, top, width, height;  // pixels
    };
    const AreaBox areas[] = {
        {&picMidBack, &webMidBack, 26, 434, 950, 361},
        {&picPhotoBack, &webPhotoBack, 156, 865, 820, 690},
        {&picBlogBack, &webBlogBack, 26, 1625, 950, 822},
    };
    for (const AreaBox& a : areas) {
        *a.box = new QWidget(picWeb);
        (*a.box)->setGeometry(a.left, a.top, a.width, a.height);
        *a.browser = NewFramedBrowser(*a.box);
        SizeForBox(*a.browser, a.width, a.height);
    }
    for (int i = 0; i < kCells; ++i) {
        const CellBox& c = kCellBoxes[i];
        picPage[i] = new QWidget(picWeb);
        picPage[i]->setGeometry(c.left, c.top, c.width, c.height);
        // Filled, so the box is opaque: a frame of its page repaints the box alone, never the
        // canvas and the background page beneath it. The browser covers the fill once its page is drawn.
        SetBackColor(picPage[i], Qt::white);
        webPage[i] = NewFramedBrowser(picPage[i]);
        SizeForBox(webPage[i], c.width, c.height);
    }

    vscWeb = new QScrollBar(Qt::Vertical, picFrame);
    vscWeb->setRange(0, 32767);
    vscWeb->setSingleStep(600);
    vscWeb->setPageStep(3000);
    SetTwips(vscWeb, 15360 - 330, 0, 315, 10800 - 2295 - 60);
    // Tracking is on, so dragging the thumb changes the value too (the Scroll event).
    connect(vscWeb, &QScrollBar::valueChanged, this, [this] { vscWeb_Change(); });
    // Boxes scrolled well out of the viewport make no frames: animations there cost nothing.
    auto* sight = new BrowserSight(picFrame, picWeb, P(kSightMargin));
    for (int i = 0; i < kCells; ++i) sight->watch(webPage[i], picPage[i]);
    for (const AreaBox& a : areas) sight->watch(*a.browser, *a.box);
    auto* wheel = new WheelToScrollBar(vscWeb, {picFrame, picWeb}, twips::kPerPixel);
    for (WebBrowser* b : {webBack, webMidBack, webPhotoBack, webBlogBack}) wheel->watch(b);
    for (WebBrowser* b : webPage) wheel->watch(b);
}

void SiteWindow::buildCellButtons() {
    // Right to left along the top of a box: the edit button in the corner, then the others.
    auto place = [](QWidget* box, const QList<QToolButton*>& buttons) {
        int right = box->width() - 2;
        for (QToolButton* b : buttons) {
            b->move(std::max(0, right - b->width()), 2);
            right -= b->width() + 2;
            b->raise();
        }
    };
    for (int i = 0; i < kCells; ++i) {
        if (i == 26 || i == 29 || i == 32) continue;  // copies and the footer have no edit button
        // Boxes 25 and 27 carry each other's button, as do 28 and 30; the editor treats them as one.
        const int index = i == 25 ? 27 : i == 27 ? 25 : i == 28 ? 30 : i == 30 ? 28 : i;
        cmdEdit[index] = NewPictureButton(picPage[i], ButtonPicture::Edit, QStringLiteral("设置此区域"));
    }
    auto editOf = [this](int box) {
        const int index = box == 25 ? 27 : box == 27 ? 25 : box == 28 ? 30 : box == 30 ? 28 : box;
        return cmdEdit.value(index);
    };
    const int uploadBoxes[4] = {1, 5, 9, 12};
    for (int k = 0; k < 4; ++k)
        cmdUploadAreaPic[k] = NewTextButton(picPage[uploadBoxes[k]], QStringLiteral("上传图片"));
    cmdLYB = NewTextButton(picPage[6], QStringLiteral("留言管理"));
    cmdMsg = NewTextButton(picPage[6], QStringLiteral("消息管理"));
    cmdWriteTBlog = NewTextButton(picPage[11], QStringLiteral("写微博"));
    cmdTblogMag = NewTextButton(picPage[11], QStringLiteral("微博管理"));
    cmdSetPhotoBox = NewTextButton(picPage[17], QStringLiteral("相册设置"));
    cmdBlogMag = NewTextButton(picPage[22], QStringLiteral("博客管理"));
    cmdWriteBlog = NewTextButton(picPage[23], QStringLiteral("写博客"));
    for (int i = 0; i < kCells; ++i) {
        QList<QToolButton*> row;
        if (QToolButton* e = editOf(i)) row << e;
        for (QToolButton* b : picPage[i]->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (b != editOf(i)) row << b;
        place(picPage[i], row);
    }

    // The colour buttons beside the areas they colour.
    struct ColourButton {
        int index;
        const char* tip;
        int left, top;  // pixels on the canvas
    };
    const ColourButton colours[] = {
        {35, "网站中栏空白处背景色设置", 952, 651},
        {36, "相册围框颜色设置", 954, 1537},
        {37, "博客围框颜色设置", 956, 2427},
        {38, "网站首页背景色设置", 980, 2560},
    };
    for (const ColourButton& c : colours) {
        QToolButton* b = NewPictureButton(picWeb, ButtonPicture::Colour, QString::fromUtf8(c.tip));
        b->move(c.left, c.top);
        b->raise();
        cmdEdit[c.index] = b;
    }
}

void SiteWindow::buildHintBox() {
    picOpeMsg = new QFrame(this);
    picOpeMsg->setObjectName(QStringLiteral("hintBox"));
    picOpeMsg->setFrameShape(QFrame::Box);
    SetBackColor(picOpeMsg, QColor(0xFF, 0xFF, 0xE1));
    SetTwips(picOpeMsg, 0, 0, 5400, 1560);
    labOpeMsg = new QLabel(QStringLiteral("提示："), picOpeMsg);
    labOpeMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTwips(labOpeMsg, 120, 120, 4920, 960);
    labMsgSN = new QLabel(QStringLiteral("0"), picOpeMsg);
    labMsgSN->hide();
    chkIKnowOpe = new QCheckBox(QStringLiteral("我知道了，请不要再提示我了"), picOpeMsg);
    SetTwips(chkIKnowOpe, 120, 1125, 3900, 330);
    cmdClosOpeMsg = new QPushButton(QStringLiteral("&C.关闭"), picOpeMsg);
    SetTwips(cmdClosOpeMsg, 4140, 1095, 1080, 360);
    imgCloseOpe = new ClickableLabel(picOpeMsg);
    imgCloseOpe->setPixmap(PaintedIcon(ButtonPicture::Close).pixmap(16, 16));
    imgCloseOpe->setCursor(Qt::PointingHandCursor);
    SetTwips(imgCloseOpe, 5100, 45, 240, 240);
    imgCloseOpe->onClick = [this] { imgCloseOpe_Click(); };
    connect(cmdClosOpeMsg, &QPushButton::clicked, this, [this] { cmdClosOpeMsg_Click(); });
    picOpeMsg->hide();
    hintplacement::FollowControl(picOpeMsg, [this] { placeHint(); });
}

void SiteWindow::buildPleaseWaitBox() {
    picNetToService = new QFrame(this);
    picNetToService->setFrameShape(QFrame::Box);
    SetBackColor(picNetToService, Qt::white);
    SetTwips(picNetToService, 0, 0, 4200, 900);
    auto* busy = new QProgressBar(picNetToService);
    busy->setRange(0, 0);  // the moving bar of a wait without an end
    busy->setTextVisible(false);
    SetTwips(busy, 180, 150, 3840, 210);
    Label8 = new QLabel(QStringLiteral("正在读取数据，请您稍候..."), picNetToService);
    Label8->setAlignment(Qt::AlignCenter);
    SetTwips(Label8, 0, 450, 4200, 330);
    picNetToService->hide();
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
    webAD->move(P(-kBrowserFrame), P(-kBrowserFrame));
    picAD->move(0, 0);
    picWeb->move(picWeb->x(), 0);
    const int leftTwips[] = {0, 0, 0, 14640, 14640, 14640, 0};
    const int topTwips[] = {2625, 12975, 23325, 2625, 12975, 23325, Twips(picPage[31]->y())};
    for (int k = 0; k < 7; ++k) picPage[25 + k]->move(P(leftTwips[k]), P(topTwips[k]));
    for (WebBrowser* b : {webMidBack, webPhotoBack, webBlogBack}) b->move(P(-kBrowserFrame), P(-kBrowserFrame));
    picMidBack->move(P(390), P(6510));
    picPhotoBack->move(P(2340), P(12975));
    picBlogBack->move(P(390), P(24375));
    // Colours: the home colour (as published) on the canvas and the viewport, the area colours
    // behind their browsers.
    const QString home = SiteSettings.value(PublishColumn, HomeBackColorRow);
    const QColor canvas = home.isEmpty() ? QColor(Qt::white) : ColorOf(home);
    SetCanvasColor(canvas);
    SetBackColor(picMidBack, ColorOf(SiteSettings.value(LocalColumn, MiddleBackColorRow)));
    SetBackColor(picPhotoBack, ColorOf(SiteSettings.value(LocalColumn, AlbumBackColorRow)));
    SetBackColor(picBlogBack, ColorOf(SiteSettings.value(LocalColumn, BlogBackColorRow)));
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
    const int designRoom = P(reg - kDomainGap) - labDomainName->x();
    // What the protection button grew beyond its design width for its caption moves the buttons after it.
    const int grown = cmdEncrypt->width() - P(1080);
    const int maxShift = std::max(0, P(15000 - (reg + 5280 + 1500)) - grown);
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
    cmdRegDomain->move(P(reg) + shift, cmdRegDomain->y());
    cmdEncrypt->move(P(reg + 1155) + shift, cmdEncrypt->y());
    cmdViewMySite->move(P(6900) + shift + grown, cmdViewMySite->y());
    cmdCloseTeach->move(P(reg + 3210) + shift + grown, cmdCloseTeach->y());
    cmdOpenTeach->move(P(reg + 3210) + shift + grown, cmdOpenTeach->y());
    cmdSetUserInfo->move(P(reg + 5280) + shift + grown, cmdSetUserInfo->y());
    cmdViewMySite->show();
    cmdEncrypt->show();
}

void SiteWindow::ShowRegisteredDomain() { placeDomainRowForDomain(); }

void SiteWindow::SetCanvasColor(const QColor& color) {
    SetBackColor(picWeb, color);
    SetBackColor(picFrame, color);
    for (QWidget* box : picPage) SetBackColor(box, color);
}

void SiteWindow::Form_Resize() {
    // Each statement stands alone: one whose size would be negative (a minimised or tiny window)
    // is skipped and the others still run.
    if (!picTools) return;
    const hintplacement::LayingOut layingOut(this);
    const int W = Twips(width()) + kFrameWidth;
    const int H = Twips(height()) + kFrameHeight;
    auto setWidth = [](QWidget* w, double t) {
        if (t >= 0) w->resize(P(t), w->height());
    };
    auto setHeight = [](QWidget* w, double t) {
        if (t >= 0) w->resize(w->width(), P(t));
    };
    auto setLeft = [](QWidget* w, double t) { w->move(P(t), w->y()); };
    auto setTop = [](QWidget* w, double t) { w->move(w->x(), P(t)); };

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
        picFrame->resize(picFrame->width(), std::max(0, P(kFrameTop) + m_hintBand + P(viewportTwips) - viewportTop()));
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

void SiteWindow::vscWeb_Change() { picWeb->move(picWeb->x(), P(-vscWeb->value())); }

void SiteWindow::scrollIntoView(const QWidget* box) {
    const int top = box->mapTo(picWeb, QPoint(0, 0)).y();
    const int shown = -picWeb->y();
    int wanted = std::max(shown, top + box->height() - picFrame->height());
    wanted = std::min(wanted, top);
    if (wanted != shown) vscWeb->setValue(Twips(wanted));
}

void SiteWindow::placeBrowsersInBoxes() {
    const int f = P(-kBrowserFrame);
    for (WebBrowser* b : webPage) b->move(f, f);
    for (WebBrowser* b : {webMidBack, webPhotoBack, webBlogBack, webBack}) b->move(f, f);
}

void SiteWindow::Timer1_Timer() {
    if (!m_firstTick) {
        // The flag first: a tick that arrives while this tick's message is open only counts.
        m_firstTick = true;
        Timer1->setInterval(1000);
        placeBrowsersInBoxes();
        // What the service holds of the member, said once, before anything else is asked of it.
        if (const QString held = HeldPartsMessage(HeldParts, LostDomainClaim); !held.isEmpty())
            TellHeldOfferingContact(held);
        if (SitePageNewer) MsgBox(kNewerPageMessage, vbInformation, QStringLiteral("提示"));
        const ExpiryNotice notice = CheckSpaceExpiry(CurrentUserName, LoginField(20), LoginField(3),
                                                     serviceconfig::current().hostName(ServiceHost::Main));
        if (notice.kind == ExpiryNoticeKind::None) return;
        MsgBox(notice.text, vbInformation, notice.title);
        if (notice.kind == ExpiryNoticeKind::UnreadableDate) programend::End();
        return;
    }
    ++m_tickCount;
    if (m_tickCount <= 19) return;
    m_tickCount = 0;
    adStrip.tick();
    showAdStrip();
}

void SiteWindow::showAdStrip() {
    webAD->move(webAD->x(), P(adStrip.offset));
    labADPage->setText(adStrip.page);
    imgAD[0]->setVisible(adStrip.previousVisible);
    imgAD[1]->setVisible(adStrip.nextVisible);
}

void SiteWindow::imgAD_Click(int index) {
    adStrip.step(index == 1);
    showAdStrip();
}

void SiteWindow::cmdQuit_Click() {
    // Through the window's close, so the question is asked once whichever way the member leaves.
    close();
}

bool SiteWindow::Form_QueryUnload() {
    if (MsgBox(kQuitQuestion, vbYesNo | vbInformation, kQuitTitle) != vbYes) return true;
    // Leftovers are not worth stopping the exit for: a file that cannot go stays.
    const QDir temp(MemberTempPath());
    if (!UserFolder.isEmpty()) {
        for (const QString& name : temp.entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(temp.filePath(name));
    }
    frmDB::Unload();
    programend::End();
    return false;
}

void SiteWindow::ShowHint(int hintId, const QString& text, int pointSize, int topFromTools, int leftFromToolsFrame) {
    labMsgSN->setText(QString::number(hintId));
    QFont f = labOpeMsg->font();
    f.setPointSize(pointSize);
    labOpeMsg->setFont(f);
    // Broken between words for the box's width in its font ("这样" stays whole).
    labeltext::ShowBroken(labOpeMsg, QString(text).replace(CR, QLatin1Char('\n')));
    // Each hint asks afresh whether to show it again.
    chkIKnowOpe->setChecked(false);
    m_hintDesignPlace = QPoint(leftFromToolsFrame, topFromTools);
    picOpeMsg->show();
    picOpeMsg->raise();
    // While the window that brings the hint still stands in front (it shows it as it closes), the
    // member's pointer is on that one: the room made now moves nothing the member aims at here.
    std::optional<hintplacement::LayingOut> layingOut;
    if (behindAnotherWindow()) layingOut.emplace(this);
    placeHint();
}

bool SiteWindow::behindAnotherWindow() const {
    const QWidget* front = QApplication::activeModalWidget();
    return front && front != this && front->isVisible();
}

QWidget* SiteWindow::hintControl(int hintId) const {
    const std::pair<int, QWidget*> controls[] = {
        {UcsHintTemplateFirst, cmdTemplate}, {UcsHintProtection, cmdEncrypt}, {UcsHintUploadClose, cmdPicManage}};
    for (const auto& [hint, control] : controls)
        if (hint == hintId) return control;
    return nullptr;
}

hintplacement::HintPlace SiteWindow::hintPlace(int hintId, QPoint designPlace) {
    const int left = Twips(picTools->x()) + Twips(picToolsFrame->x()) + designPlace.x();
    const int top = Twips(picTools->y()) + designPlace.y();
    picOpeMsg->move(P(left), P(top));
    // The commands stay put while the site scrolls: the box keeps off the viewport (any scroll
    // position would bring a cell's button under it), off the tutorial panel and its player (see
    // below), and
    // off the tools bar's texts. It stands in the band, under the domain row or over the command
    // row, beside its command: one band as high as the box, whatever room is asked, so that every
    // hint fits the band another made.
    QList<const QWidget*> keepOff{labSpaceInfo, picFrame, webAD2};
    // Where no band stands and none can be made now, a box with no free place lies over the
    // tutorial's picture under the command row rather than over a command.
    if (m_hintBand > 0 || hintplacement::IsLayingOut(this)) keepOff << teachpicTeach;
    for (const QLabel* l : picToolsFrame->findChildren<QLabel*>()) keepOff << l;
    return {picOpeMsg, hintControl(hintId), keepOff, [this](int pixels) { setHintBand(pixels > 0 ? picOpeMsg->height() : 0); }};
}

void SiteWindow::placeHint() {
    // The band a placing makes lays the window out again, which would place the box once more.
    if (!picOpeMsg || picOpeMsg->isHidden() || m_placingHint) return;
    const QScopedValueRollback placing(m_placingHint, true);
    const hintplacement::HintPlace place = hintPlace(labMsgSN->text().toInt(), m_hintDesignPlace);
    if (!place.control || !place.control->isVisibleTo(this)) return;
    hintplacement::PlaceHint(place);
}

void SiteWindow::giveBackHintRoom() {
    if (picOpeMsg && picOpeMsg->isHidden() && hintplacement::IsLayingOut(this)) setHintBand(0);
}

void SiteWindow::setHintBand(int pixels) {
    if (m_hintBand == pixels) return;
    m_hintBand = pixels;
    Form_Resize();
}

void SiteWindow::applyHintBand() {
    const int toolsHeight = P(1275) + m_hintBand;
    picTools->resize(picTools->width(), toolsHeight);
    picToolsFrame->resize(picToolsFrame->width(), toolsHeight);
    for (const auto& [w, top] : m_belowHintBand) w->move(w->x(), top + m_hintBand);
    picTools->move(picTools->x(), P(kToolsTop));
    teachpicTeach->move(teachpicTeach->x(), P(kToolsTop + kFeeLineTop) + m_hintBand);
    picFrame->move(picFrame->x(), viewportTop());
}

int SiteWindow::viewportTop() const {
    return teachpicTeach->isHidden() ? P(kFrameTop) + m_hintBand : teachpicTeach->y() + teachpicTeach->height();
}

void SiteWindow::showFeeLine() {
    // The tutorial stands in for the fee line and the information strip under the command row.
    const bool shown = teachpicTeach->isHidden();
    labSpaceInfo->setVisible(shown);
    webAD2->setVisible(shown);
    imgMF->setVisible(shown && m_feeLine.showMF);
    imgXF->setVisible(shown && m_feeLine.showXF);
}

void SiteWindow::keepSiteInPlace(int viewportTop) {
    // The site under the viewport stays where the member sees it as far as its scroll bar goes:
    // the tutorial's room taken from the viewport's top, or given back, is what the bar scrolls.
    if (!isVisible()) return;
    const int moved = picFrame->y() - viewportTop;
    vscWeb->setValue(std::clamp(vscWeb->value() + Twips(moved), vscWeb->minimum(), vscWeb->maximum()));
}

void SiteWindow::showHint10() {
    ShowHint(UcsHintTemplateFirst,
             QStringLiteral("提示：") + CR +
                 QStringLiteral("    您可以从“网站模板库”中选择一个自己喜欢的模板，然后再进行自助设计。"),
             10, 900, 855);
}

void SiteWindow::cmdClosOpeMsg_Click() {
    const QString id = labMsgSN->text();
    if (chkIKnowOpe->isChecked()) SetUserSetting(id.toInt(), QStringLiteral("1"));
    picOpeMsg->hide();
    // The band stays, for the next hint too, while the member's pointer stands on what its going
    // would move: the band and the rows and site under it.
    if (id == QLatin1String("26") && GetUserSetting(UcsHintTemplateFirst) != QLatin1String("1")) showHint10();
    hintplacement::GiveBackWhenStill(
        this, [this] { return QRect(0, picTools->y() + P(465), width(), height()); }, [this] { giveBackHintRoom(); });
}

void SiteWindow::cmdOpenTeach_Click() {
    const int viewportTop = picFrame->y();
    openTutorial();
    keepSiteInPlace(viewportTop);
}

void SiteWindow::openTutorial() {
    teachpicTeach->openPanel(cmdOpenTeach, cmdCloseTeach);
    showFeeLine();
    Form_Resize();
}

void SiteWindow::cmdCloseTeach_Click() {
    const int viewportTop = picFrame->y();
    teachpicTeach->closePanel(cmdOpenTeach, cmdCloseTeach, UcsTeachMain);
    showFeeLine();
    Form_Resize();
    keepSiteInPlace(viewportTop);
}

void SiteWindow::imgMF_Click() {
    PageUrl = QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Main) +
              QStringLiteral("/freeprovision.html");
    OpenWebPageWindow(this);
}

void SiteWindow::imgXF_Click() { OpenBuySpaceWindow(this); }

void SiteWindow::imgXF_MouseDown() {
    imgXF->setFrameShape(QFrame::Box);
    imgXF->setLineWidth(1);
}

void SiteWindow::imgXF_MouseUp() { imgXF->setFrameShape(QFrame::NoFrame); }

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
