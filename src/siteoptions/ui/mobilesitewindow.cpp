/*
 * Lays out the mobile site dialog in twips at a fixed size: an explanation, a read-only address
 * box, two view buttons sharing one place, a close button and a frame holding a silent browser.
 * The logic drives everything through view hooks whose geometry arguments are in twips and are
 * converted here. Browser progress, new-window requests and a single-shot half-second timer are
 * each forwarded to a handler. Form_Load runs last, after the hooks and connections are in place.
 */
#include "siteoptions/ui/mobilesitewindow.h"

#include "platform/twips.h"
#include "platform/hookcheck.h"
#include "platform/ui/labeltext.h"
#include "platform/ui/webbrowser.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Converts a twips rectangle to pixels, sets it on the widget and returns the widget.
QWidget* Place(QWidget* w, int left, int top, int width, int height) {
    using twips::ToPixels;
    w->setGeometry(ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height));
    return w;
}

}  // namespace

MobileSiteWindow::MobileSiteWindow(QWidget* parent) : QDialog(parent) {
    using twips::ToPixels;
    setWindowTitle(QStringLiteral("手机网站"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // 13200 by 9300 twips; setAddress can widen it for a long address but never narrows it below
    // this.
    setFixedSize(ToPixels(13200), ToPixels(9300));

    // The explanation, right of the phone, broken between words for its width.
    auto* explanation = new QLabel(this);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(explanation, 8900, 2025, 4200, 2400);
    labeltext::ShowBroken(explanation, QStringLiteral("由于手机屏幕的分辩率与计算机显示器分辩率的差异，您在此处查看到的网页效果可能会很模糊，"
                                                      "有条件使用3G手机上网的用户可以在手机中打开您的手机网站来查看效果，"
                                                      "或者点击下面的按钮按计算机显示器的分辩率来查看效果："));
    txtURL = new QLineEdit(this);
    txtURL->setReadOnly(true);
    Place(txtURL, 8900, 1500, 4100, 330);
    cmdViewBy53 = new QPushButton(QStringLiteral("按手机屏幕分辩率查看"), this);
    cmdViewBy100 = new QPushButton(QStringLiteral("按计算机显示器分辩率查看"), this);
    cmdClose = new QPushButton(QStringLiteral("&C.关 闭"), this);
    // Both buttons share one rectangle; hiding the phone button leaves the monitor button showing
    // first, and the logic swaps them.
    Place(cmdViewBy53, 8900, 4500, 3000, 420);
    Place(cmdViewBy100, 8900, 4500, 3000, 420);
    Place(cmdClose, 8900, 8400, 1500, 420);
    cmdViewBy53->hide();

    picWeb = new QWidget(this);
    picWeb->setAutoFillBackground(true);
    webView = new WebBrowser(picWeb);
    webView->setSilent(true);
    // A one-shot 500 ms timer: it fires once per start, and enableTimer decides when it starts.
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    Timer1->setSingleShot(true);

    // Wired before the connects and Form_Load, as every handler reaches the logic's hooks.
    wireView();

    connect(cmdViewBy53, &QPushButton::clicked, this, [this] { cmdViewBy53_Click(); });
    connect(cmdViewBy100, &QPushButton::clicked, this, [this] { cmdViewBy100_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(webView, &WebBrowser::progressChange, this,
            [this](int progress, int progressMax) { webView_ProgressChange(progress, progressMax); });
    connect(webView, &WebBrowser::newWindow2, this, [this](bool* cancel) { webView_NewWindow2(cancel); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    Form_Load();
}

void MobileSiteWindow::wireView() {
    MobileSiteView& v = logic.view;
    v.setAddress = MemberHook(this, &MobileSiteWindow::setAddress);
    v.navigate = MemberHook(this, &MobileSiteWindow::navigate);
    v.hasDocument = MemberHook(this, &MobileSiteWindow::hasDocument);
    v.runScript = MemberHook(this, &MobileSiteWindow::runScript);
    v.placeFrame = MemberHook(this, &MobileSiteWindow::placeFrame);
    v.sizeBrowser = MemberHook(this, &MobileSiteWindow::sizeBrowser);
    v.moveBrowser = MemberHook(this, &MobileSiteWindow::moveBrowser);
    v.showPhoneButton = MemberHook(this, &MobileSiteWindow::showPhoneButton);
    v.showMonitorButton = MemberHook(this, &MobileSiteWindow::showMonitorButton);
    v.enableTimer = MemberHook(this, &MobileSiteWindow::enableTimer);
}

void MobileSiteWindow::setAddress(const QString& address) {
    using twips::ToPixels;
    txtURL->setText(address);
    // A long label makes the address wider than the box's design: the box grows to show it whole,
    // and the window with it; the address starts at its start.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, txtURL);
    const QMargins margins = txtURL->textMargins();
    // Qt's text box keeps 2 px on either side of its text, and a pixel for the cursor.
    const int needed = int(std::ceil(QFontMetricsF(txtURL->font()).horizontalAdvance(address))) + 2 * frame + margins.left() +
                       margins.right() + 2 * 2 + 2;
    // The box never shrinks below its design width of 4100 twips.
    txtURL->resize(std::max(ToPixels(4100), needed), txtURL->height());
    // The window keeps 200 twips right of the box's right edge, and stays at least 13200 twips
    // wide; its height is kept.
    setFixedSize(std::max(ToPixels(13200), txtURL->geometry().right() + 1 + ToPixels(200)), height());
    // Puts the view at the address's start, which a long address would otherwise scroll past.
    txtURL->setCursorPosition(0);
}

void MobileSiteWindow::navigate(const QString& address) { webView->Navigate(address); }

bool MobileSiteWindow::hasDocument() const { return webView->hasDocument(); }

void MobileSiteWindow::runScript(const QString& script) { webView->runScript(script); }

// The frame's rectangle arrives in twips and is converted by Place.
void MobileSiteWindow::placeFrame(int left, int top, int width, int height) { Place(picWeb, left, top, width, height); }

// Size and position of the browser inside its frame, both in twips.
void MobileSiteWindow::sizeBrowser(int width, int height) { webView->resize(twips::ToPixels(width), twips::ToPixels(height)); }

void MobileSiteWindow::moveBrowser(int left, int top) { webView->move(twips::ToPixels(left), twips::ToPixels(top)); }

void MobileSiteWindow::showPhoneButton(bool on) { cmdViewBy53->setVisible(on); }

void MobileSiteWindow::showMonitorButton(bool on) { cmdViewBy100->setVisible(on); }

// Off stops at once; on starts only an idle timer, so enables repeated within 500 ms still fire
// 500 ms after the first.
void MobileSiteWindow::enableTimer(bool on) {
    // Enabling a running timer does not restart its count.
    if (!on) Timer1->stop();
    else if (!Timer1->isActive()) Timer1->start();
}
