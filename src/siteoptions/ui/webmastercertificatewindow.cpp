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

using twips::ToPixels;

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
constexpr int kBrowserInset = 30;  // twips
constexpr int kTextLeft = 310;

QLabel* NewLabel(QWidget* parent, int left, int top, int pointSize = 11, bool bold = false) {
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #5a3a00; background: transparent"));
    label->setGeometry(left, top, kWidth - 30 - left, 24);
    return label;
}

// Smaller type than this a member reads with trouble.
constexpr qreal kSmallestTwoLinePoints = 8;

// An address as large as its design asks when it fits the panel, else smaller by as much as it
// needs, down to two points below its design; an address longer still (a label of up to thirty
// letters) goes on two lines, broken after a dot, in the largest type in which both fit. The label takes the height of its lines.
void FitToWidth(QLabel* label, const QString& text) {
    QFont font = label->font();
    const qreal design = font.pointSizeF();
    const int room = label->contentsRect().width();
    const auto width = [](const QFont& f, const QString& t) { return QFontMetricsF(f).horizontalAdvance(t); };
    while (font.pointSizeF() > design - 2 && width(font, text) > room) font.setPointSizeF(font.pointSizeF() - 0.5);
    QString shown = text;
    if (width(font, text) > room) {
        // Two lines, as large as both fit, the break after the dot that lets them.
        // A label of wide letters has no dot to break at in the room: it breaks inside the label.
        const auto breakAt = [&](qsizetype at) {
            if (width(font, text.left(at)) <= room && width(font, text.mid(at)) <= room) shown = text.left(at) + QLatin1Char('\n') + text.mid(at);
        };
        for (font.setPointSizeF(design); shown == text && font.pointSizeF() >= kSmallestTwoLinePoints; font.setPointSizeF(font.pointSizeF() - 0.5)) {
            for (qsizetype dot = text.lastIndexOf(QLatin1Char('.')); dot > 0 && shown == text; dot = text.lastIndexOf(QLatin1Char('.'), dot - 1))
                breakAt(dot + 1);
            for (qsizetype at = text.size() - 1; at > 0 && shown == text; --at) breakAt(at);
        }
        if (shown != text) font.setPointSizeF(font.pointSizeF() + 0.5);
    }
    if (font.pointSizeF() != design) label->setFont(font);
    label->setText(shown);
    label->resize(label->width(), std::max(label->height(), label->sizeHint().height()));
}

// Labels one above the other: each at least at its design top, and below the one before it.
void Stack(const QList<QLabel*>& labels) {
    int below = 0;
    for (QLabel* l : labels) {
        l->move(l->x(), std::max(l->y(), below));
        below = l->geometry().bottom() + 2;
    }
}

}  // namespace

WebmasterCertificateWindow::WebmasterCertificateWindow(QWidget* parent) : QDialog(parent) {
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
    webQZ->resize(kPageWidth + 2 * ToPixels(kBrowserInset), kPageHeight + 2 * ToPixels(kBrowserInset));
    // The page's own background stays out: its name lies over the certificate picture.
    webQZ->page()->setBackgroundColor(Qt::transparent);
    // The movie's place below the layer would scroll the page; the frame shows the layer alone.
    webQZ->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);

    labZZ = NewLabel(picPic, kTextLeft, 126, 14, true);
    labName1 = NewLabel(picPic, kTextLeft, 216, 12, true);
    labName2 = NewLabel(picPic, kTextLeft, 242);
    labMobileCaption = NewLabel(picPic, kTextLeft, 276);
    labMobileCaption->setText(QStringLiteral("3G手机专用域名："));
    lab3GName = NewLabel(picPic, kTextLeft, 300, 12, true);
    labDate = NewLabel(picPic, kTextLeft, 396);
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
    webQZ->move(ToPixels(-kBrowserInset), ToPixels(-kBrowserInset));
    const CertificateTexts t = CertificateTextsFor(CurrentUserName, LoginField(12), LoginField(3));
    labZZ->setText(t.member);
    FitToWidth(labName1, t.site);
    FitToWidth(labName2, t.siteShort);
    FitToWidth(lab3GName, t.mobileSite);
    // An address on two lines moves the texts under it down.
    Stack({labName1, labName2, labMobileCaption, lab3GName, labDate});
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
