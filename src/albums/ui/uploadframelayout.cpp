#include "albums/ui/uploadframe.h"
#include "albums/ui/uploadframeparts.h"

#include "albums/uploadrun.h"
#include "albums/ui/albums_entry.h"
#include "foundation/settings.h"
#include "foundation/ui/pleasewait.h"
#include "hostedfiles/ui/hostedfiles_entry.h"
#include "imageeditor/ui/imageeditor_entry.h"
#include "imaging/ui/imaging_entry.h"
#include "imaging/ui/previewbox.h"
#include "mainwindow/ui/mainwindow_entry.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/ui/statuspictures.h"
#include "platform/ui/hintplacement.h"
#include "platform/ui/labeltext.h"
#include "platform/ui/wheeltoscrollbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QScrollBar>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QTimer>

#include <algorithm>
#include <numeric>
#include <utility>

void UploadFrame::layOutViewport(int top, const UploadLayout& layout) {
    using namespace uploadframe;
    m_layoutTop = top;
    m_layout = layout;
    // The status line and the room kept under the content for a clicked command make the canvas
    // higher; the viewport scrolls over it.
    const int room = m_statusRoom + std::max(m_footRoom, m_hintFootRoom);
    const UploadLayout l = room == 0 ? layout
                                     : LayOutUploadViewport(top + layout.viewportHeight, top, twips::FromPixels(width()),
                                                            kFrameHeight + twips::FromPixels(room));
    place(picBox, 0, top, twips::FromPixels(width()), l.viewportHeight);
    // The band's strip across the window.
    picAD->resize(width(), picAD->height());
    // As wide as the viewport: a wide window leaves room beside the command column.
    picFrame->resize(std::max(twips::ToPixels(kClientWidth), picBox->width()), twips::ToPixels(kFrameHeight) + room);
    vscPicBox->setVisible(l.scrollVisible);
    // Left of the bar's place, whether the canvas scrolls or not: the bar that comes and goes with
    // the tutorial or a hint's room moves no command of the column sideways.
    const int rightEdge = twips::ToPixels(twips::FromPixels(width()) - kScrollWidth);
    spreadFrame(rightEdge);
    fitCommandColumn(rightEdge);
    fitToRightEdge(rightEdge);
    if (l.scrollVisible) {
        place(vscPicBox, l.scrollLeft, 0, kScrollWidth, l.scrollHeight);
        vscPicBox->setMaximum(twips::ToPixels(l.scrollMax));
        vscPicBox->raise();
    } else {
        vscPicBox->setMaximum(0);  // the whole canvas shows from its top
    }
    keepPanelsInView();
    if (m_placing) return;
    // The scroll hint explains a scroll bar the canvas needs; once the window shows the canvas
    // whole it goes (and comes again with a lower viewport). It takes no room, so its going moves
    // nothing, also under a command that toggles.
    if (!l.scrollVisible && !hintBoxes[0].picOpeMsg->isHidden()) hideHintBox(0);
    placeShownHints();
}

// In a window no wider than its design (maximised on a 1024-pixel screen) the viewport's scroll
// bar lies over the command column's right edge: its buttons end before the bar, narrower by as
// much as that takes.
void UploadFrame::spreadFrame(int rightEdge) {
    using namespace uploadframe;
    const int designRight = twips::ToPixels(30 + 15315);
    const int spread = std::max(0, rightEdge - designRight);
    if (spread == m_spread) return;
    if (m_designLefts.isEmpty()) {
        // The recent-upload ring and its title keep their places at the table's foot.
        const QList<QWidget*> ring(picUpload.begin(), picUpload.end());
        for (QWidget* w : frmUpload->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != Label5 && !ring.contains(w)) m_designLefts << std::pair<QWidget*, int>{w, w->x()};
    }
    const int grown = spread - m_spread;
    m_spread = spread;
    const int pathShare = spread / 2;
    const int pathLeft = twips::ToPixels(uploadframeparts::kGridLeft + 660);
    const int memoLeft = twips::ToPixels(uploadframeparts::kGridLeft + 6360);
    // What lies right of a box's left edge moves by the boxes that grew before it.
    for (const auto& [w, left] : m_designLefts) {
        const int by = left > memoLeft ? spread : left > pathLeft ? pathShare : 0;
        w->move(left + by, w->y());
    }
    grdUpLoad->setColumnWidth(1, twips::ToPixels(uploadframeparts::kColumnWidths[1]) + pathShare);
    grdUpLoad->setColumnWidth(2, twips::ToPixels(uploadframeparts::kColumnWidths[2]) + spread - pathShare);
    for (QWidget* w : QList<QWidget*>{grdUpLoad, labSlotStatus, frmUpload, Picture3}) w->resize(w->width() + grown, w->height());
    for (QLabel* l : labCoolUpload) l->resize(l->width() + grown, l->height());
    for (size_t s = 0; s < size_t(kSlotCount); ++s) {
        txtPath[s]->resize(twips::ToPixels(3900) + pathShare, txtPath[s]->height());
        txtMemo[s]->resize(twips::ToPixels(2580) + spread - pathShare, txtMemo[s]->height());
    }
}

void UploadFrame::fitCommandColumn(int scrollLeft) {
    using namespace uploadframe;
    for (QAbstractButton* b : frmUpload->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        if (b->x() - m_spread < twips::ToPixels(kUploadButtonLeft) - 1) continue;
        if (!b->property("designWidth").isValid()) b->setProperty("designWidth", b->width());
        const int design = b->property("designWidth").toInt();
        const int left = b->mapTo(picFrame, QPoint(0, 0)).x();
        b->resize(std::clamp(scrollLeft - 2 - left, design / 2, design), b->height());
    }
}

void UploadFrame::keepPanelsInView() {
    const int frameTop = frmUpload->mapTo(picBox, QPoint(0, 0)).y();
    const std::pair<QWidget*, int> panels[] = {{picWait, uploadframeparts::kRunPanelTop}, {picMsg, uploadframeparts::kCheckPanelTop}};
    for (const auto& [panel, designTop] : panels) {
        if (panel->isHidden()) continue;
        // The viewport's top and, less the panel, its foot, in the frame.
        const int highest = -frameTop;
        const int lowest = picBox->height() - frameTop - panel->height();
        panel->move(panel->x(), std::max(highest, std::min(twips::ToPixels(designTop), lowest)));
    }
}

void UploadFrame::placeUnderTable() {
    m_tableRows.apply([this](int band) { return band == uploadframeparts::kUnderStatusLine ? m_statusRoom : m_runDrop; });
    frmUpload->resize(frmUpload->width(), m_frameDesignHeight + m_statusRoom);
}

void UploadFrame::settleRunCommands() {
    if (m_runDropSettled) return;
    m_runDropSettled = true;
    if (!startHintPending()) return;
    // 关 闭 a gap above the frame's foot, 上传 then beside the table's foot, where the hint stands.
    const QRect close = cmdCloseUpload->geometry();
    m_runDrop = std::max(0, m_frameDesignHeight - uploadframeparts::kHintRoomGap - (close.y() + close.height()));
    // The line under the table ends before the hint's place, so that the two stand side by side
    // and the hint's coming moves no line.
    const int hintLeft = cmdUploadFiles->x() - uploadframeparts::kHintRoomGap - twips::ToPixels(uploadframe::kHintWidth);
    labSlotStatus->resize(std::max(1, hintLeft - uploadframeparts::kHintRoomGap - labSlotStatus->x()), labSlotStatus->height());
    placeUnderTable();
}

void UploadFrame::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    layOutAgain();
}

void UploadFrame::keepInPlace(const QWidget* clicked, const QWidget* comes, const std::function<void()>& change) {
    // A window not on the screen has no place anyone looks at.
    if (!isVisible()) {
        change();
        return;
    }
    const int before = clicked->mapTo(this, QPoint(0, 0)).y();
    change();
    // Twice at most: the room's pixels are reckoned in twips.
    for (int pass = 0; pass < 2; ++pass) {
        const int moved = comes->mapTo(this, QPoint(0, 0)).y() - before;
        if (moved == 0) break;
        const int wanted = vscPicBox->value() + moved;
        if (const int missing = wanted - vscPicBox->maximum(); missing > 0) {
            // The viewport grew at its foot past the canvas's end, where the member had it
            // scrolled: the canvas keeps room under its content for the place the bar stood at.
            m_footRoom += missing;
            layOutViewport(m_layoutTop, m_layout);
        }
        vscPicBox->setValue(std::clamp(wanted, 0, vscPicBox->maximum()));
    }
}

void UploadFrame::trimFootRoom() {
    if (m_footRoom == 0 || m_placing) return;
    // What the canvas's place asks for now: the room under the content still in the viewport's reach.
    const int unneeded = vscPicBox->isHidden() ? m_footRoom : std::min(m_footRoom, vscPicBox->maximum() - vscPicBox->value());
    if (unneeded <= 0) return;
    m_footRoom -= unneeded;
    layOutViewport(m_layoutTop, m_layout);
}

void UploadFrame::layOutAgain() {
    const hintplacement::LayingOut layingOut(this);
    settleRunCommands();
    relayOut();  // which places the shown hint boxes again
    trimFootRoom();
}
