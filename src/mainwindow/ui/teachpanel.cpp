#include "mainwindow/ui/teachpanel.h"

#include "foundation/settings.h"
#include "platform/twips.h"
#include "platform/ui/windowgeometry.h"

#include <QBoxLayout>
#include <QLayout>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TeachPanel::TeachPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    resize(twips::ToPixels(kWidth), twips::ToPixels(kHeight));
    teachTimer1 = new QTimer(this);
    teachTimer1->setInterval(200);
    teachTimer2 = new QTimer(this);
    teachTimer2->setInterval(500);
}

void TeachPanel::TeachLoadMovie() { move(twips::ToPixels(-15), twips::ToPixels(-15)); }

void TeachPanel::openPanel(QWidget* cmdOpenTeach, QWidget* cmdCloseTeach) {
    if (teachlabPlayFlag == QLatin1String("0")) {
        TeachLoadMovie();
        teachlabPlayFlag = QStringLiteral("1");
    }
    teachTimer1->start();
    show();
    raise();
    cmdCloseTeach->show();
    cmdOpenTeach->hide();
}

void TeachPanel::closePanel(QWidget* cmdOpenTeach, QWidget* cmdCloseTeach, int counterSetting) {
    teachTimer1->stop();
    teachTimer2->stop();
    hide();
    cmdCloseTeach->hide();
    cmdOpenTeach->show();
    SetUserSetting(counterSetting, QStringLiteral("3"));
}

void TeachPanel::openFirstTimes(int counterSetting, const std::function<void()>& cmdOpenTeach_Click) {
    TeachOpenAtFirstLoads(counterSetting, [&] { openAtLoad(cmdOpenTeach_Click); });
}

void TeachPanel::openAtLoad(const std::function<void()>& cmdOpenTeach_Click) {
    TeachLoadMovie();
    teachlabPlayFlag = QStringLiteral("1");
    cmdOpenTeach_Click();
}

void TeachPanel::setTeachChapter(int) {}

void TeachPanel::dockInLayout(QBoxLayout* layout, int index, QWidget* replaced) {
    const bool shown = !isHidden();
    m_place = new QWidget(parentWidget());
    // As high as the panel; a window narrower than the panel cuts off its right edge.
    m_place->setFixedHeight(height());
    m_replaced = replaced;
    setParent(m_place);  // hides the panel; its place follows its visibility from here on
    layout->insertWidget(index, m_place);
    m_place->hide();
    setVisible(shown);
}

void TeachPanel::fitWindowAtOneSize() {
    QWidget* host = window();
    if (host == this) return;
    const bool shown = m_place && !m_place->isHidden();
    if (shown) {
        m_place->hide();
        if (m_replaced) m_replaced->show();
    }
    windowgeometry::FitToRoom(host);
    if (shown) {
        m_place->show();
        if (m_replaced) m_replaced->hide();
    }
    // As wide as the body's scroll bar the open panel brings takes beside the content, so that
    // the bar's coming widens nothing.
    for (QWidget* w = m_place ? m_place->parentWidget() : nullptr; w && w != host; w = w->parentWidget())
        if (auto* body = dynamic_cast<windowgeometry::ScrolledBody*>(w)) {
            if (host->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) break;
            const int bar = body->verticalScrollBar()->sizeHint().width();
            host->resize(std::min(host->width() + bar, windowgeometry::RoomFor(host).width()), host->height());
            break;
        }
    // Opened with the window, the panel has the room the screen has for it before the window is
    // placed: its first line and its picture stand whole. The closed size stays the window's own.
    m_grownBy = 0;
    if (shown) growForPanel();
}

int TeachPanel::askedHeight() {
    QWidget* host = window();
    // A scrolled body's content is laid out apart from the window: what it asks for with the
    // panel shown or hidden reaches the window's layout only through the body.
    for (auto* body : host->findChildren<windowgeometry::ScrolledBody*>()) {
        if (QWidget* content = body->widget(); content && content->layout()) {
            content->layout()->invalidate();
            content->layout()->activate();
        }
        body->updateGeometry();
    }
    if (QLayout* layout = host->layout()) {
        layout->invalidate();
        layout->activate();
    }
    return std::min(host->sizeHint().expandedTo(host->minimumSize()).boundedTo(host->maximumSize()).height(),
                    windowgeometry::RoomFor(host).height());
}

void TeachPanel::growForPanel() {
    QWidget* host = window();
    if (host->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    int grow = askedHeight() - host->height();
    const windowgeometry::Placement* placement = windowgeometry::Placement::find(host);
    if (host->isVisible() && !(placement && placement->opening())) {
        // Upward first, as far as the room above goes: the command row, with the command the
        // member just clicked, stays under the pointer. The rest downward, as far as the room below
        // goes: a window standing at the room's top would otherwise open its tutorial cut with
        // room unused, and the row moves down by that rest only. Past that the body scrolls as
        // before. (Before the member's first press the room rule places the window again at its
        // new size anyway.)
        const QRect room = host->screen() ? host->screen()->availableGeometry() : QRect();
        const QRect frame = windowgeometry::FrameGeometry(host);
        const int up = std::min(grow, std::max(0, frame.top() - room.top()));
        const int down = std::min(grow - up, std::max(0, room.bottom() - frame.bottom()));
        grow = up + down;
        if (grow <= 0) return;
        host->setGeometry(host->geometry().adjusted(0, -up, 0, down));
    } else {
        if (grow <= 0) return;
        host->resize(host->width(), host->height() + grow);
    }
    m_grownBy += grow;
}

void TeachPanel::giveBackGrowth() {
    QWidget* host = window();
    m_grownBy = 0;
    if (host->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    // Back to the height its layout asks for with the panel closed (the room rule may have taken a
    // few pixels of the growth for a frame larger than reckoned), from the top, so that the
    // command row stays where the member clicked.
    const int give = host->height() - askedHeight();
    if (give <= 0) return;
    if (host->isVisible())
        host->setGeometry(host->geometry().adjusted(0, give, 0, 0));
    else
        host->resize(host->width(), host->height() - give);
}

bool TeachPanel::event(QEvent* e) {
    // Sent whenever the panel is shown or hidden, also while its window is hidden.
    if (m_place && (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)) {
        const bool shown = e->type() == QEvent::ShowToParent;
        m_place->setVisible(shown);
        if (m_replaced) m_replaced->setVisible(!shown);
        // The window keeps its command row where it stands: an opened panel takes the room above
        // the window, as far as there is, and gives it back as it closes; where the room ends the
        // body scrolls, and the panel is brought into its view once the layout has followed.
        if (!shown && m_grownBy > 0) giveBackGrowth();
        if (shown) {
            QTimer::singleShot(0, this, [this] {
                if (m_place->isVisible()) growForPanel();
                for (QWidget* w = m_place->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
                    if (auto* body = dynamic_cast<windowgeometry::ScrolledBody*>(w)) {
                        body->ensureWidgetVisible(m_place, 0, 0);
                        break;
                    }
            });
        }
    }
    return QFrame::event(e);
}

namespace teachpanel {

namespace {
TeachPanel* CreatePanel(const std::function<TeachPanel*(QWidget*)>& factory, QWidget* host) {
    if (factory) {
        if (TeachPanel* p = factory(host)) return p;
    }
    auto* panel = new TeachPanel(host);
    auto* layout = new QVBoxLayout(panel);
    auto* note = new QLabel(QStringLiteral("软件使用教程"), panel);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
    return panel;
}
}  // namespace

TeachPanel* CreateMainPanel(QWidget* host) { return CreatePanel(createMainPanel, host); }
TeachPanel* CreateCellEditorPanel(QWidget* host) { return CreatePanel(createCellEditorPanel, host); }
TeachPanel* CreateUploadPanel(QWidget* host) { return CreatePanel(createUploadPanel, host); }
TeachPanel* CreateWriteTextPanel(QWidget* host) { return CreatePanel(createWriteTextPanel, host); }

}  // namespace teachpanel
