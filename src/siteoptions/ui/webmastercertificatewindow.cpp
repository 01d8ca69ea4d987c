#include "siteoptions/ui/webmastercertificatewindow.h"

#include "imaging/ui/grabwindow.h"
#include "platform/paths.h"
#include "platform/twips.h"
#include "platform/ui/webbrowser.h"
#include "siteoptions/domainregistration.h"
#include "state/loginstate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <algorithm>

namespace {

// The certificate picture and the places on it, in pixels.
constexpr int kWidth = 620;
constexpr int kHeight = 440;
// The congratulation page's layer is 267 by 407 pixels.
constexpr int kPageLeft = 24;
constexpr int kPageTop = 16;
constexpr int kPageWidth = 267;
constexpr int kPageHeight = 407;
// The frame cuts away the browser's border.
constexpr int kCertificateBrowserInset = 30;  // twips
constexpr int kTextLeft = 310;
// The seal printed on the picture, and the room within its inner frame line that the texts keep to.
constexpr QRect kSeal(487, 317, 97, 97);
constexpr QRect kTextRoom(300, 24, 299, 395);
// The texts' right edge above the seal's rows, and within them, where the seal stands.
constexpr int kTextRight = 590;
constexpr int kBesideSeal = kSeal.left() - 6;
// The design's places and type of the texts under the member name.
constexpr int kName1Top = 216;
constexpr int kName2Top = 242;
constexpr int kMobileCaptionTop = 268;
constexpr int kMobileTop = 290;
constexpr int kDateTop = 396;
constexpr qreal kAddressPoints = 12;
constexpr qreal kShortAddressPoints = 11;

QLabel* NewLabel(QWidget* parent, int left, int top, int pointSize = 11, bool bold = false) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #5a3a00; background: transparent"));
    label->setGeometry(left, top, kTextRight - left, 24);
    return label;
}

// Smaller type than this a member reads with trouble.
constexpr qreal kSmallestLinePoints = 8;
// Beside the seal an address may need more than two lines; the longest label needs fewer than this.
constexpr int kMostLines = 4;

qreal Width(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

// An address broken into lines no wider than room: each line as long as it fits, broken after its
// last dot when that keeps at least half the room filled, else inside the label's letters.
QStringList BrokenAddress(const QFont& font, const QString& text, qreal room) {
    QStringList lines;
    QString rest = text;
    while (Width(font, rest) > room) {
        qsizetype fit = 0;
        while (fit < rest.size() && Width(font, rest.left(fit + 1)) <= room) ++fit;
        if (fit == 0) return {};
        const qsizetype dot = rest.lastIndexOf(QLatin1Char('.'), fit - 1) + 1;
        const qsizetype at = dot > 0 && Width(font, rest.left(dot)) >= room / 2 ? dot : fit;
        lines << rest.left(at);
        rest = rest.mid(at);
    }
    return lines << rest;
}

// An address as large as its design asks when it fits room on one line, else smaller by as much as
// it needs, down to two points below its design; an address longer still (a label of up to thirty
// letters) goes on as few lines as it fits, in the largest type in which they do. The label takes
// the width of room and the height of its lines.
void FitAddress(QLabel* label, const QString& text, qreal design, int room) {
    QFont font = label->font();
    QString shown;
    for (qreal points = design; shown.isEmpty() && points >= design - 2; points -= 0.5) {
        font.setPointSizeF(points);
        if (Width(font, text) <= room) shown = text;
    }
    for (int lines = 2; shown.isEmpty() && lines <= kMostLines; ++lines)
        for (qreal points = design; shown.isEmpty() && points >= kSmallestLinePoints; points -= 0.5) {
            font.setPointSizeF(points);
            if (const QStringList broken = BrokenAddress(font, text, room); !broken.isEmpty() && broken.size() <= lines)
                shown = broken.join(QLatin1Char('\n'));
        }
    if (shown.isEmpty()) shown = text;
    label->setFont(font);
    label->setText(shown);
    label->resize(room, std::max(24, label->sizeHint().height()));
}

}  // namespace

QRect WebmasterCertificateWindow::sealBox() { return kSeal; }
QRect WebmasterCertificateWindow::textRoom() { return kTextRoom; }

WebmasterCertificateWindow::WebmasterCertificateWindow(QWidget* parent) : QDialog(parent) {
    using twips::ToPixels;
    setWindowTitle(QStringLiteral("颁发站长证书"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    picSave = new QWidget(this);
    picSave->setFixedSize(kWidth, kHeight);
    picPic = new QLabel(picSave);
    picPic->setGeometry(0, 0, kWidth, kHeight);
    picPic->setPixmap(QPixmap(paths::SharedFile(QStringLiteral("certificate.png"))));
    Picture2 = new QWidget(picPic);
    Picture2->setGeometry(kPageLeft, kPageTop, kPageWidth, kPageHeight);
    webQZ = new WebBrowser(Picture2);
    webQZ->setSilent(true);
    webQZ->resize(kPageWidth + 2 * ToPixels(kCertificateBrowserInset), kPageHeight + 2 * ToPixels(kCertificateBrowserInset));
    // The page's own background stays out: its name lies over the certificate picture.
    webQZ->page()->setBackgroundColor(Qt::transparent);
    // The movie's place below the layer would scroll the page; the frame shows the layer alone.
    webQZ->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);

    labZZ = NewLabel(picPic, kTextLeft, 126, 14, true);
    labName1 = NewLabel(picPic, kTextLeft, kName1Top, kAddressPoints, true);
    labName2 = NewLabel(picPic, kTextLeft, kName2Top, kShortAddressPoints);
    labMobileCaption = NewLabel(picPic, kTextLeft, kMobileCaptionTop);
    labMobileCaption->setText(QStringLiteral("3G手机专用域名："));
    lab3GName = NewLabel(picPic, kTextLeft, kMobileTop, kAddressPoints, true);
    labDate = NewLabel(picPic, kTextLeft, kDateTop);
    labDate->setFixedWidth(170);

    cmdSave = new QPushButton(QStringLiteral("&S.保存证书"), this);
    cmdOK = new QPushButton(QStringLiteral("&C.关 闭"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picSave);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdOK);
    layout->addLayout(buttons);

    wireView();

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    adjustSize();
    Form_Load();
}

void WebmasterCertificateWindow::Form_Load() {
    using twips::ToPixels;
    webQZ->move(ToPixels(-kCertificateBrowserInset), ToPixels(-kCertificateBrowserInset));
    const CertificateTexts t = CertificateTextsFor(CurrentUserName, LoginField(12), LoginField(3));
    labZZ->setText(t.member);
    // The texts one above the other, each at least at its design top and below the one before it
    // (an address on more lines moves those under it down); an address that would reach the seal's
    // rows is broken to the room beside the seal.
    const struct {
        QLabel* label;
        int top;
        QString address;  // empty: a text that stays as it is
        qreal points;
    } texts[] = {{labName1, kName1Top, t.site, kAddressPoints},
                 {labName2, kName2Top, t.siteShort, kShortAddressPoints},
                 {labMobileCaption, kMobileCaptionTop, {}, 0},
                 {lab3GName, kMobileTop, t.mobileSite, kAddressPoints},
                 {labDate, kDateTop, {}, 0}};
    int below = 0;
    for (const auto& text : texts) {
        text.label->move(kTextLeft, std::max(text.top, below));
        if (!text.address.isEmpty()) {
            FitAddress(text.label, text.address, text.points, kTextRight - kTextLeft);
            if (text.label->geometry().bottom() >= kSeal.top())
                FitAddress(text.label, text.address, text.points, kBesideSeal - kTextLeft);
        }
        below = text.label->geometry().bottom() + 2;
    }
    // A server date that is no date leaves the label as it was.
    if (!t.date.isEmpty()) labDate->setText(t.date);
    webQZ->Navigate(CongratulationPagePath());
}

void WebmasterCertificateWindow::wireView() {
    WebmasterCertificateView& v = logic.view;
    v.capture = MemberHook(this, &WebmasterCertificateWindow::capture);
}

StdPicture WebmasterCertificateWindow::capture() const {
    return GrabWindowPicture(picSave, false, picPic->x(), picPic->y(), picPic->width(), picPic->height());
}
