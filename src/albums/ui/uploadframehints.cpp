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

namespace {
constexpr int kScrollHintGap = 2;   // pixels between the scroll hint and the bar it names
}  // namespace

// The line under the slot table tells what became of the slots: no hint box covers it.
QList<const QWidget*> UploadFrame::hintKeepOff() const { return {labSlotStatus}; }

void UploadFrame::placeHintBox(int box, int top, int left) {
    if (m_placing) return;
    const QScopedValueRollback guard(m_placing, true);
    if (box != 1) {
        placeOverCanvasTop(box, box == 0 ? (vscPicBox->isHidden() ? nullptr : vscPicBox) : hintTarget(m_hintInBox[size_t(box)]));
        return;
    }
    // From its given place in the frame, beside its control in the room the canvas has: under the
    // slot table, left of 上传 where the run's commands stand low for it. Neither its coming nor
    // its going moves anything.
    QFrame* msg = hintBoxes[size_t(box)].picOpeMsg;
    msg->move(QPoint(twips::ToPixels(left), twips::ToPixels(top)) + frmUpload->pos());
    QWidget* target = hintTarget(m_hintInBox[size_t(box)]);
    if (!target) return;
    const hintplacement::HintPlace h{msg, target, hintKeepOff(), nullptr};
    // Its place: under the slot table, left of 上传, a gap off both.
    const QPoint under(target->mapTo(picFrame, QPoint(0, 0)).x() - uploadframeparts::kHintRoomGap - msg->width(),
                       grdUpLoad->mapTo(picFrame, QPoint(0, grdUpLoad->height())).y() + uploadframeparts::kHintRoomGap);
    // Where it reaches lower than the canvas's content, the canvas reaches under it: room under
    // everything, which moves nothing, within the viewport where the canvas shows whole. It only
    // grows while the box shows (its going would move a canvas scrolled to its foot).
    const int content = twips::ToPixels(uploadframe::kFrameHeight) + m_statusRoom;
    const int reach = std::max(0, under.y() + msg->height() + uploadframeparts::kHintRoomGap - content);
    if (reach > m_hintFootRoom) {
        m_hintFootRoom = reach;
        layOutViewport(m_layoutTop, m_layout);
    }
    const QRect there = QRect(picFrame->mapTo(this, under), msg->size());
    const bool free = windowgeometry::ControlsUnder(this, there, msg).isEmpty() &&
                      std::none_of(h.keepOff.begin(), h.keepOff.end(), [&](const QWidget* w) {
                          return w->isVisible() && windowgeometry::RectInWindow(w).intersects(there);
                      });
    if (free) hintplacement::PlaceHintAt(h, under);
    else hintplacement::PlaceHint(h);  // the line under the table shows: the nearest free place
}

void UploadFrame::releaseHintFootRoom() {
    if (m_hintFootRoom == 0) return;
    // It goes as the room kept for a clicked command does: as the member scrolls up over it,
    // never moving the canvas.
    m_footRoom = std::max(m_footRoom, std::exchange(m_hintFootRoom, 0));
    layOutViewport(m_layoutTop, m_layout);
    trimFootRoom();
}

void UploadFrame::placeOverCanvasTop(int box, const QWidget* control) {
    if (!control) return;
    QFrame* msg = hintBoxes[size_t(box)].picOpeMsg;
    // Its top at the window's top while the canvas stands at its top: over the band above the
    // canvas and the feature lines' empty end, where no control lies, with its foot just above the
    // frame's first row (新建相册), left of the bar's place, a gap from it narrower than that to
    // the row. It needs no room, so nothing moves as it comes and goes. It goes up as the canvas
    // does, over the same lines, and leaves the window once its foot stands farther from its
    // control than a hint is read with it (the bar, which stays).
    const int barLeft = twips::ToPixels(twips::FromPixels(width()) - uploadframe::kScrollWidth);
    const int left = std::min(control->mapTo(this, QPoint(0, 0)).x(), barLeft - kScrollHintGap - msg->width());
    const int controlTop = control->mapTo(this, QPoint(0, 0)).y();
    int top = picFrame->y();
    if (top + msg->height() < controlTop - hintplacement::kNearPixels) top = -msg->height();
    hintplacement::PlaceHintAt({msg, control, {}, nullptr}, QPoint(left, top));
}

void UploadFrame::showHintBox(int box, int hintId, const QString& text, int top, int left) {
    if (box < 0 || box > 2) return;
    m_hintInBox[size_t(box)] = hintId;
    UploadHintBox& b = hintBoxes[size_t(box)];
    QFont f = b.labOpeMsg->font();
    f.setPointSize(11);
    b.labOpeMsg->setFont(f);
    labeltext::ShowBroken(b.labOpeMsg, text);
    // The start hint's box fits the room under the slot table; the two over the canvas's top keep
    // their height, which reaches down to the frame's first row.
    if (box == 1) fitHintBox(b);
    b.chkIKnowOpe->setChecked(false);
    // Beside the control it explains, off every other control; placed again when the window's
    // layout changes.
    m_hintPlace[size_t(box)] = [this, box, top, left] { placeHintBox(box, top, left); };
    // The start hint answers the member's selection, the album hint the member's 上传 with no
    // album chosen: each shows at once, the tutorial's scroll hint (shown at the window's load)
    // waiting until it has closed.
    const bool answers = hintId == UcsHintUploadStart || hintId == UcsHintNewAlbum;
    m_hints.show(b.picOpeMsg, m_hintPlace[size_t(box)], answers ? HintBoxQueue::First : HintBoxQueue::Queued);
}

void UploadFrame::fitHintBox(UploadHintBox& b) {
    // As high as its text: the tick and the closer right under its lines.
    constexpr int kRowGap = 4;
    const int textHeight = labeltext::LinesHeight(b.labOpeMsg->font(), b.labOpeMsg->text());
    b.labOpeMsg->resize(b.labOpeMsg->width(), textHeight);
    const int rowTop = b.labOpeMsg->y() + textHeight + kRowGap;
    b.cmdClosOpeMsg->move(b.cmdClosOpeMsg->x(), rowTop);
    b.chkIKnowOpe->move(b.chkIKnowOpe->x(), rowTop + (b.cmdClosOpeMsg->height() - b.chkIKnowOpe->height()) / 2);
    b.picOpeMsg->resize(b.picOpeMsg->width(), rowTop + b.cmdClosOpeMsg->height() + kRowGap);
}

void UploadFrame::hideHintBox(int box) {
    if (box < 0 || box > 2) return;
    // No box took room but the start hint's under the canvas's content, which goes as it hides
    // (eventFilter): a box's going moves nothing.
    m_hints.hide(hintBoxes[size_t(box)].picOpeMsg);
}

QWidget* UploadFrame::hintTarget(int hintId) {
    if (hintId == UcsHintUploadStart) return cmdUploadFiles;
    return nullptr;
}

void UploadFrame::placeShownHints() {
    for (size_t k = 0; k < hintBoxes.size(); ++k)
        if (!hintBoxes[k].picOpeMsg->isHidden() && m_hintPlace[k]) m_hintPlace[k]();
}
