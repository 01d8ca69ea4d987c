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

QPushButton* NewCommand(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* b = new QPushButton(caption, parent);
    sitewindowparts::SetTwips(b, left, top, width, height);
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

void SiteWindow::buildAdStrip() {
    picAD = new QWidget(this);
    sitewindowparts::SetBackColor(picAD, Qt::white);
    sitewindowparts::SetTwips(picAD, 0, 0, 15360, kAdPage);

    webAD = sitewindowparts::NewFramedBrowser(picAD);
    // Ten pages one above the other; the strip shows one at a time.
    sitewindowparts::SetTwips(webAD, -sitewindowparts::kBrowserFrame, -sitewindowparts::kBrowserFrame, 15360, 10 * kAdPage + 2 * sitewindowparts::kBrowserFrame);

    picADPage = new QWidget(picAD);
    sitewindowparts::SetBackColor(picADPage, Qt::white);
    sitewindowparts::SetTwips(picADPage, 15360 - 330, 0, 330, kAdPage);
    for (int i = 0; i < 2; ++i) {
        auto* img = new ClickableLabel(picADPage);
        img->setPixmap(sitewindowparts::PaintedIcon(i == 0 ? sitewindowparts::ButtonPicture::Previous : sitewindowparts::ButtonPicture::Next).pixmap(16, 16));
        img->setCursor(Qt::PointingHandCursor);
        img->setToolTip(i == 0 ? QStringLiteral("上一页") : QStringLiteral("下一页"));
        sitewindowparts::SetTwips(img, 45, i == 0 ? 45 : 765, 240, 240);
        img->onClick = [this, i] { imgAD_Click(i); };
        imgAD[i] = img;
    }
    imgAD[0]->hide();
    labADPage = new QLabel(QStringLiteral("1"), picADPage);
    labADPage->setAlignment(Qt::AlignCenter);
    sitewindowparts::SetTwips(labADPage, 0, 375, 330, 300);
}

void SiteWindow::buildToolsBar() {
    picTools = new QWidget(this);
    sitewindowparts::SetBackColor(picTools, QColor(0xEE, 0xF2, 0xF7));
    sitewindowparts::SetTwips(picTools, 0, 1035, 15360, 1275);
    picToolsFrame = new QWidget(picTools);
    sitewindowparts::SetTwips(picToolsFrame, 180, 0, 15000, 1275);

    // Domain row.
    Label19 = new QLabel(QStringLiteral("您的网站域名："), picToolsFrame);
    {
        QFont f = Label19->font();
        f.setPixelSize(11);
        Label19->setFont(f);
    }
    sitewindowparts::SetTwips(Label19, 0, 75, 1170, 330);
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
    sitewindowparts::SetTwips(labDomainName, 1170, 75, 4590 - 1170, 330);
    const int boxLeft = labDomainName->x() + labDomainName->fontMetrics().horizontalAdvance(QStringLiteral("www."));
    txtDomainName->setGeometry(boxLeft, sitewindowparts::P(60), boxWidth, sitewindowparts::P(345));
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
    sitewindowparts::SetTwips(labSpaceInfo, 0, 945, 7140, 300);
    imgMF = new ClickableLabel(picToolsFrame);
    imgMF->setPixmap(sitewindowparts::PaintedIcon(sitewindowparts::ButtonPicture::Free).pixmap(16, 16));
    imgMF->setToolTip(QStringLiteral("免费使用条款"));
    imgXF = new ClickableLabel(picToolsFrame);
    imgXF->setPixmap(sitewindowparts::PaintedIcon(sitewindowparts::ButtonPicture::Renew).pixmap(16, 16));
    imgXF->setToolTip(QStringLiteral("给您的网络空间续费"));
    for (ClickableLabel* img : {imgMF, imgXF}) {
        sitewindowparts::SetTwips(img, 7200, 945, 300, 300);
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
    webAD2->setFrameInterval(sitewindowparts::kSiteFrameIntervalMs);
    webAD2->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    sitewindowparts::SetTwips(webAD2, 7620, 930, 7380, 330);

    for (QWidget* w : picToolsFrame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->y() >= sitewindowparts::P(465)) m_belowHintBand.append({w, w->y()});

    connect(cmdOpenTeach, &QPushButton::clicked, this, [this] { cmdOpenTeach_Click(); });
    connect(cmdCloseTeach, &QPushButton::clicked, this, [this] { cmdCloseTeach_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });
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
    webAD->move(webAD->x(), sitewindowparts::P(adStrip.offset));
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
