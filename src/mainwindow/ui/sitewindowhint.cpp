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
#include <QLabel>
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

// The tools bar's top (twips).
constexpr int kToolsTop = 1035;
constexpr int kFeeLineTop = 930;  // the fee line's top in the tools bar, where the tutorial opens

// The hint box sized for the text its label shows: a text of more lines than the design's room
// (hint 26 at 9 pt takes four) makes the label and the box that much higher and its commands that
// much lower, so that no line is cut; a shorter one keeps the design's sizes.
void FitHintBox(QWidget* box, QLabel* text, QWidget* check, QWidget* close) {
    using namespace sitewindowparts;
    const int extra = std::max(0, labeltext::LinesHeight(text->font(), text->text()) - P(kHintTextHeight));
    text->resize(text->width(), P(kHintTextHeight) + extra);
    check->move(check->x(), P(kHintCheckTop) + extra);
    close->move(close->x(), P(kHintCloseTop) + extra);
    box->resize(box->width(), P(kHintBoxHeight) + extra);
}

}  // namespace

void SiteWindow::ShowHint(int hintId, const QString& text, int pointSize, int topFromTools, int leftFromToolsFrame) {
    labMsgSN->setText(QString::number(hintId));
    QFont f = labOpeMsg->font();
    f.setPointSize(pointSize);
    labOpeMsg->setFont(f);
    // Broken between words for the box's width in its font ("这样" stays whole).
    labeltext::ShowBroken(labOpeMsg, QString(text).replace(CR, QLatin1Char('\n')));
    FitHintBox(picOpeMsg, labOpeMsg, chkIKnowOpe, cmdClosOpeMsg);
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
    picOpeMsg->move(sitewindowparts::P(left), sitewindowparts::P(top));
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
    const int toolsHeight = sitewindowparts::P(1275) + m_hintBand;
    picTools->resize(picTools->width(), toolsHeight);
    picToolsFrame->resize(picToolsFrame->width(), toolsHeight);
    for (const auto& [w, top] : m_belowHintBand) w->move(w->x(), top + m_hintBand);
    picTools->move(picTools->x(), sitewindowparts::P(kToolsTop));
    teachpicTeach->move(teachpicTeach->x(), sitewindowparts::P(kToolsTop + kFeeLineTop) + m_hintBand);
    picFrame->move(picFrame->x(), viewportTop());
}

int SiteWindow::viewportTop() const {
    return teachpicTeach->isHidden() ? sitewindowparts::P(sitewindowparts::kFrameTop) + m_hintBand : teachpicTeach->y() + teachpicTeach->height();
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
        this, [this] { return QRect(0, picTools->y() + sitewindowparts::P(465), width(), height()); }, [this] { giveBackHintRoom(); });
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
