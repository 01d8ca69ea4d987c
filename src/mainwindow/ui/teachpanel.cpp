#include "mainwindow/ui/teachpanel.h"

#include "foundation/settings.h"
#include "platform/twips.h"
#include "platform/ui/windowgeometry.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QScreen>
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
    rememberClick(cmdOpenTeach, cmdCloseTeach);
    show();
    raise();
    cmdCloseTeach->show();
    cmdOpenTeach->hide();
}

void TeachPanel::closePanel(QWidget* cmdOpenTeach, QWidget* cmdCloseTeach, int counterSetting) {
    teachTimer1->stop();
    teachTimer2->stop();
    rememberClick(cmdCloseTeach, cmdOpenTeach);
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

void TeachPanel::rememberClick(QWidget* clicked, QWidget* comes) {
    // Opened at a window's load nothing was clicked.
    m_comes = clicked->isVisible() ? comes : nullptr;
    if (m_comes) m_clickedAt = clicked->mapToGlobal(clicked->rect().center());
}

void TeachPanel::keepCommandInPlace(QWidget* host) {
    QWidget* comes = m_comes;
    m_comes = nullptr;
    // Only a docked panel resizes its window; a maximised one is the window manager's to size.
    if (!m_place || !comes || !comes->isVisible() || !host->screen() || host->isMaximized() || host->isFullScreen()) return;
    const QRect room = host->screen()->availableGeometry();
    const QRect frame = windowgeometry::FrameGeometry(host);
    const QMargins margins(host->geometry().left() - frame.left(), host->geometry().top() - frame.top(),
                           frame.right() - host->geometry().right(), frame.bottom() - host->geometry().bottom());
    // Twice at most: a window that would leave the screen where its command stays gives up the room
    // that would take it out (a command under the panel: the window's top), then stands.
    for (int pass = 0; pass < 2; ++pass) {
        const QPoint shift = m_clickedAt - comes->mapToGlobal(comes->rect().center());
        const QRect at = host->geometry().translated(shift).marginsAdded(margins);
        const int over = std::max(0, room.top() - at.top()) + std::max(0, at.bottom() - room.bottom());
        if (over == 0 || pass == 1 || host->height() - over < host->minimumSizeHint().height()) {
            host->move(host->pos() + shift);
            break;
        }
        host->resize(host->width(), host->height() - over);
        if (QLayout* layout = host->layout()) layout->activate();
    }
    windowgeometry::KeepOnScreen(host);
}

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

bool TeachPanel::event(QEvent* e) {
    // Sent whenever the panel is shown or hidden, also while its window is hidden.
    if (m_place && (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)) {
        const bool shown = e->type() == QEvent::ShowToParent;
        m_place->setVisible(shown);
        if (m_replaced) m_replaced->setVisible(!shown);
        // The window takes the size its content now asks for, within the screen's room, once its
        // layout has followed: as high as the tutorial needs where there is room, else scrolled.
        QTimer::singleShot(0, this, [this] {
            QWidget* host = window();
            if (host == this || !host->isVisible()) return;
            windowgeometry::FitToRoom(host);
            keepCommandInPlace(host);
        });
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
