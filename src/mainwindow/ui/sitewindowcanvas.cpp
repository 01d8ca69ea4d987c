/*
 * Builds the window's site canvas: a grey viewport with its scroll bar, a white canvas holding one
 * background browser, three area boxes and 33 cell boxes, each box with a framed browser, the
 * edit, upload and colour buttons laid along the boxes, the hint box and the please-wait box. The
 * helpers in sitewindowparts make the framed browsers, fill widget backgrounds and paint the
 * button icons with QPainter, so the buttons need no image files. buildCellButtons reads picPage
 * and picWeb, so buildCanvas must run before it. A sight watcher stops frames in boxes scrolled
 * far off, and wheel turns over any site browser are sent to vscWeb.
 */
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

// Cell boxes on the canvas, pixels: left, top, width, height.
struct CellBox {
    int left, top, width, height;
};
// Indexed by cell number, the same index as picPage and webPage. For example, box 3 spans the
// whole 1002-pixel width in a 25-pixel strip, and boxes 25 and 28 are the 26-pixel edge strips at
// x 0 and x 976.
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

// How far beyond the viewport a box counts as in sight, twips: a box scrolled into view has drawn.
constexpr int kSightMargin = 3000;

// A browser framed for a box of the given size in pixels, at the box's corner until the first
// tick places it.
void SizeForBox(WebBrowser* b, int width, int height) {
    // The browser is larger than the box by f on each side. This matches the contents margins
    // NewFramedBrowser sets, so a 156 by 150 box gets a browser of 156+2f by 150+2f.
    const int f = sitewindowparts::P(sitewindowparts::kBrowserFrame);
    b->setGeometry(0, 0, width + 2 * f, height + 2 * f);
}

// Picture buttons are a fixed 18 by 18 with a painted icon. Auto-raise is off, so they keep a
// button's outline over the page.
QToolButton* NewPictureButton(QWidget* parent, sitewindowparts::ButtonPicture picture, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setIcon(sitewindowparts::PaintedIcon(picture));
    b->setAutoRaise(false);
    b->setToolTip(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->resize(18, 18);
    return b;
}

// Width comes from the caption at an 11-pixel font. Height is forced to 18 to match the picture
// buttons, so a mixed row lines up at the same top.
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

}  // namespace

namespace sitewindowparts {

// Scroll bars inside the page are turned off because the site scrolls as a whole through vscWeb.
// The frame margins are set only when the browser has a layout.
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

// autoFillBackground is needed for a plain QWidget to paint its palette's Window colour at all.
void SetBackColor(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Draws on a transparent size by size pixmap with every coordinate a fraction of s, so the same
// picture scales to any requested size.
QIcon PaintedIcon(ButtonPicture kind, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    switch (kind) {
    // The body is a quadrilateral slanted at 45 degrees. The dark tip triangle shares its
    // lower-left corner at (0.25s, 0.62s).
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
        // Square i fills column i%2 and row i/2: 0 top-left, 1 top-right, 2 bottom-left, 3
        // bottom-right.
        const QColor colours[4] = {QColor(0xE0, 0x40, 0x40), QColor(0x40, 0xA0, 0x40), QColor(0x40, 0x60, 0xE0),
                                   QColor(0xF0, 0xC0, 0x30)};
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF((i % 2) * s / 2, (i / 2) * s / 2, s / 2, s / 2), colours[i]);
        p.setPen(QColor(0x55, 0x55, 0x55));
        // The half-pixel offset and the s-1 size keep the 1-pixel outline inside the pixmap
        // instead of half off its edge.
        p.drawRect(QRectF(0.5, 0.5, s - 1, s - 1));
        break;
    }
    case ButtonPicture::Previous:
    case ButtonPicture::Next: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x33, 0x66, 0x99));
        QPolygonF tri;
        // Previous points up (apex at 0.2s) and Next points down (apex at 0.8s), matching imgAD's
        // index 0 and 1.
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
            // The glyph is 60% of the icon; at size 16 that is int(9.6) = 9 pixels.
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

}  // namespace sitewindowparts

void SiteWindow::buildCanvas() {
    picFrame = new QWidget(this);
    sitewindowparts::SetBackColor(picFrame, QColor(0x80, 0x80, 0x80));
    // The viewport spans the full 15360-twip width from 2295 twips down to 10800, so its height is
    // 8505 twips.
    sitewindowparts::SetTwips(picFrame, 0, 2295, 15360, 10800 - 2295);

    picWeb = new QWidget(picFrame);
    sitewindowparts::SetBackColor(picWeb, Qt::white);
    // The canvas is far taller than the viewport; scrolling moves this widget inside picFrame, and
    // picFrame clips it.
    sitewindowparts::SetTwips(picWeb, 0, 0, kCanvasWidth, kCanvasHeight);

    // Back to front: the page background, the three area boxes, the cell boxes.
    webBack = sitewindowparts::NewFramedBrowser(picWeb);
    // The background browser covers the whole canvas, and every box is stacked above it.
    SizeForBox(webBack, sitewindowparts::P(kCanvasWidth), sitewindowparts::P(kCanvasHeight));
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
    // Area boxes are created before the cell boxes. Later siblings draw on top, so the cells cover
    // the areas they overlap.
    for (const AreaBox& a : areas) {
        *a.box = new QWidget(picWeb);
        (*a.box)->setGeometry(a.left, a.top, a.width, a.height);
        *a.browser = sitewindowparts::NewFramedBrowser(*a.box);
        SizeForBox(*a.browser, a.width, a.height);
    }
    for (int i = 0; i < kCells; ++i) {
        const CellBox& c = kCellBoxes[i];
        picPage[i] = new QWidget(picWeb);
        picPage[i]->setGeometry(c.left, c.top, c.width, c.height);
        // Filled, so the box is opaque: a frame of its page repaints the box alone, never the
        // canvas and the background page beneath it. The browser covers the fill once its page is drawn.
        sitewindowparts::SetBackColor(picPage[i], Qt::white);
        webPage[i] = sitewindowparts::NewFramedBrowser(picPage[i]);
        SizeForBox(webPage[i], c.width, c.height);
    }

    vscWeb = new QScrollBar(Qt::Vertical, picFrame);
    // The range is fixed at 0 to 32767 whatever the canvas height, with steps of 600 and 3000.
    vscWeb->setRange(0, 32767);
    vscWeb->setSingleStep(600);
    vscWeb->setPageStep(3000);
    // The left edge, 15360 - 330 = 15030, equals kCanvasWidth, so the bar stands just right of the
    // canvas. It is 8445 twips high, 60 less than the viewport.
    sitewindowparts::SetTwips(vscWeb, 15360 - 330, 0, 315, 10800 - 2295 - 60);
    // Tracking is on, so dragging the thumb changes the value too (the Scroll event).
    connect(vscWeb, &QScrollBar::valueChanged, this, [this] { vscWeb_Change(); });
    // Boxes scrolled well out of the viewport make no frames: animations there cost nothing.
    auto* sight = new BrowserSight(picFrame, picWeb, sitewindowparts::P(kSightMargin));
    for (int i = 0; i < kCells; ++i) sight->watch(webPage[i], picPage[i]);
    for (const AreaBox& a : areas) sight->watch(*a.browser, *a.box);
    // Wheel turns over the frame, the canvas or any of the 37 site browsers all drive vscWeb.
    auto* wheel = new WheelToScrollBar(vscWeb, {picFrame, picWeb}, twips::kPerPixel);
    for (WebBrowser* b : {webBack, webMidBack, webPhotoBack, webBlogBack}) wheel->watch(b);
    for (WebBrowser* b : webPage) wheel->watch(b);
}

void SiteWindow::buildCellButtons() {
    // Right to left along the top of a box: the edit button in the corner, then the others.
    auto place = [](QWidget* box, const QList<QToolButton*>& buttons) {
        // Starts 2 pixels in from the right edge and steps left by each width plus a 2-pixel gap.
        // In box 6 (320 wide) the 18-pixel edit button goes at 300, and the next button's right
        // edge falls at 298. Positions clamp at 0, so a full narrow box stacks its extra buttons
        // at the left edge. raise keeps each button above the box's browser.
        int right = box->width() - 2;
        for (QToolButton* b : buttons) {
            b->move(std::max(0, right - b->width()), 2);
            right -= b->width() + 2;
            b->raise();
        }
    };
    for (int i = 0; i < kCells; ++i) {
        // That leaves 30 boxes with edit buttons, stored under keys 0 to 25, 27, 28, 30 and 31
        // after the swap below.
        if (i == 26 || i == 29 || i == 32) continue;  // copies and the footer have no edit button
        // Boxes 25 and 27 carry each other's button, as do 28 and 30; the editor treats them as one.
        const int index = i == 25 ? 27 : i == 27 ? 25 : i == 28 ? 30 : i == 30 ? 28 : i;
        cmdEdit[index] = NewPictureButton(picPage[i], sitewindowparts::ButtonPicture::Edit, QStringLiteral("设置此区域"));
    }
    // Uses the same swap so a box finds the button it holds. For boxes 26, 29 and 32 the map has
    // no entry, and value() gives null.
    auto editOf = [this](int box) {
        const int index = box == 25 ? 27 : box == 27 ? 25 : box == 28 ? 30 : box == 30 ? 28 : box;
        return cmdEdit.value(index);
    };
    // These buttons, like the text buttons below, are parented to the box, so the row loop finds
    // them as direct children.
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
    // Each row puts the edit button first so it takes the corner, then the box's other tool
    // buttons in creation order. In box 6 this gives, right to left: edit, 留言管理, 消息管理.
    for (int i = 0; i < kCells; ++i) {
        QList<QToolButton*> row;
        if (QToolButton* e = editOf(i)) row << e;
        // findChildren also returns the edit button, so the comparison keeps it from being placed
        // twice.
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
    // These are parented to the canvas itself, not to a box. They share cmdEdit with the box
    // buttons under keys 35 to 38, which sit after the cell keys.
    const ColourButton colours[] = {
        {35, "网站中栏空白处背景色设置", 952, 651},
        {36, "相册围框颜色设置", 954, 1537},
        {37, "博客围框颜色设置", 956, 2427},
        {38, "网站首页背景色设置", 980, 2560},
    };
    for (const ColourButton& c : colours) {
        QToolButton* b = NewPictureButton(picWeb, sitewindowparts::ButtonPicture::Colour, QString::fromUtf8(c.tip));
        b->move(c.left, c.top);
        b->raise();
        cmdEdit[c.index] = b;
    }
}

// The box starts hidden. FollowControl hands placeHint the job of placing it again whenever it
// needs to follow its command.
void SiteWindow::buildHintBox() {
    picOpeMsg = new QFrame(this);
    picOpeMsg->setObjectName(QStringLiteral("hintBox"));
    picOpeMsg->setFrameShape(QFrame::Box);
    sitewindowparts::SetBackColor(picOpeMsg, QColor(0xFF, 0xFF, 0xE1));
    sitewindowparts::SetTwips(picOpeMsg, 0, 0, 5400, sitewindowparts::kHintBoxHeight);
    labOpeMsg = new QLabel(QStringLiteral("提示："), picOpeMsg);
    labOpeMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sitewindowparts::SetTwips(labOpeMsg, 120, 120, 4920, sitewindowparts::kHintTextHeight);
    labMsgSN = new QLabel(QStringLiteral("0"), picOpeMsg);
    // A hidden label whose text starts at "0".
    labMsgSN->hide();
    chkIKnowOpe = new QCheckBox(QStringLiteral("我知道了，请不要再提示我了"), picOpeMsg);
    sitewindowparts::SetTwips(chkIKnowOpe, 120, sitewindowparts::kHintCheckTop, 3900, 330);
    cmdClosOpeMsg = new QPushButton(QStringLiteral("&C.关闭"), picOpeMsg);
    sitewindowparts::SetTwips(cmdClosOpeMsg, 4140, sitewindowparts::kHintCloseTop, 1080, 360);
    imgCloseOpe = new ClickableLabel(picOpeMsg);
    imgCloseOpe->setPixmap(sitewindowparts::PaintedIcon(sitewindowparts::ButtonPicture::Close).pixmap(16, 16));
    imgCloseOpe->setCursor(Qt::PointingHandCursor);
    sitewindowparts::SetTwips(imgCloseOpe, 5100, 45, 240, 240);
    // The picture and the button close the box through the same handler, because imgCloseOpe_Click
    // forwards to cmdClosOpeMsg_Click.
    imgCloseOpe->onClick = [this] { imgCloseOpe_Click(); };
    connect(cmdClosOpeMsg, &QPushButton::clicked, this, [this] { cmdClosOpeMsg_Click(); });
    picOpeMsg->hide();
    hintplacement::FollowControl(picOpeMsg, [this] { placeHint(); });
}

// Created hidden and not placed: it stays at the window's top-left corner until code elsewhere
// moves and shows it.
void SiteWindow::buildPleaseWaitBox() {
    picNetToService = new QFrame(this);
    picNetToService->setFrameShape(QFrame::Box);
    sitewindowparts::SetBackColor(picNetToService, Qt::white);
    sitewindowparts::SetTwips(picNetToService, 0, 0, 4200, 900);
    auto* busy = new QProgressBar(picNetToService);
    busy->setRange(0, 0);  // the moving bar of a wait without an end
    busy->setTextVisible(false);
    sitewindowparts::SetTwips(busy, 180, 150, 3840, 210);
    Label8 = new QLabel(QStringLiteral("正在读取数据，请您稍候..."), picNetToService);
    Label8->setAlignment(Qt::AlignCenter);
    sitewindowparts::SetTwips(Label8, 0, 450, 4200, 330);
    picNetToService->hide();
}
