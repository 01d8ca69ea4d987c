#include "mainwindow/ui/teachpanel.h"

#include "foundation/settings.h"
#include "platform/twips.h"
#include "platform/ui/windowgeometry.h"

#include <QBoxLayout>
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
}

bool TeachPanel::event(QEvent* e) {
    // Sent whenever the panel is shown or hidden, also while its window is hidden.
    if (m_place && (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)) {
        const bool shown = e->type() == QEvent::ShowToParent;
        m_place->setVisible(shown);
        if (m_replaced) m_replaced->setVisible(!shown);
        // The window keeps its size: grown or moved, it would take the command row, and the
        // command the member just clicked, from under the pointer. The body scrolls instead, and
        // an opened panel is brought into its view once the layout has followed.
        if (shown) {
            QTimer::singleShot(0, this, [this] {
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
