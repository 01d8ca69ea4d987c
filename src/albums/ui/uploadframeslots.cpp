/*
 * Connects the upload frame's widgets to the slot and run controllers, and draws what those
 * controllers report. wireFrame keeps pointers to the controllers and fills their view hook tables
 * so they can call back into the frame. connectFrame routes each widget's signal to a click
 * handler that forwards to m_slots or m_run. showSlot, showRunPanel, showBigView and showRing read
 * controller state into the widgets and repaint at once, because the controllers hold the thread
 * between calls. greyForRun disables controls while a run sends, and eventFilter closes the big
 * view on a press elsewhere, frees the start hint's room when it hides, and forwards mouse moves.
 */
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

// A key ending in '2' gives the large side. Keys starting with "swf" are filled red and all others
// blue, with the first three letters written in white at a quarter of the side. For example,
// "jpg2" gives a large blue square reading "JPG".
QImage UploadFrame::ListPicture(const QString& key) {
    // The image list's icons, drawn: a small one for the slot, a large placeholder for the big view.
    const bool large = key.endsWith(QLatin1Char('2'));
    const int side = large ? twips::ToPixels(uploadslots::kIconSide) : twips::ToPixels(uploadslots::kThumbSide);
    QImage icon(side, side, QImage::Format_RGB32);
    icon.fill(key.startsWith(QLatin1String("swf")) ? QColor(200, 40, 40) : QColor(40, 110, 200));
    QPainter p(&icon);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(side / 4);
    f.setBold(true);
    p.setFont(f);
    p.drawText(icon.rect(), Qt::AlignCenter, key.left(3).toUpper());
    return icon;
}

// The pointers are stored first because wireSlots and wireRun dereference m_slots and m_run.
// connectFrame comes last, since its lambdas forward to those controllers.
void UploadFrame::wireFrame(UploadFrameController& controller) {
    m_slots = &controller.frame;
    m_run = &controller.run;
    UploadFrameView& v = controller.frameView;
    v.maximise = MemberHook(this, &UploadFrame::maximise);
    v.showWait = MemberHook(this, &UploadFrame::showWait);
    v.hideWait = MemberHook(this, &UploadFrame::hideWait);
    v.openFileManager = MemberHook(this, &UploadFrame::openFileManager);
    v.openImageEditor = MemberHook(this, &UploadFrame::openImageEditor);
    v.openWatermarkSettings = MemberHook(this, &UploadFrame::openWatermarkSettings);
    v.showMainHint = MemberHook(this, &UploadFrame::showMainHint);
    wireSlots();
    wireRun();
    connectFrame();
}

// This needs m_slots, which wireFrame has already set.
void UploadFrame::wireSlots() {
    UploadSlotsView& v = m_slots->view;
    v.showSlot = MemberHook(this, &UploadFrame::showSlot);
    v.setBusy = MemberHook(this, &UploadFrame::setBusy);
    v.showUploadInfo = MemberHook(this, &UploadFrame::showUploadInfo);
    v.showBigView = MemberHook(this, &UploadFrame::showBigView);
    v.showRing = MemberHook(this, &UploadFrame::showRing);
    v.turnedPreview = MemberHook(this, &UploadFrame::turnedPreview);
    v.showUploadReady = MemberHook(this, &UploadFrame::showUploadReady);
}

void UploadFrame::wireRun() {
    UploadRunView& v = m_run->view;
    v.showPanel = MemberHook(this, &UploadFrame::showRunPanel);
    v.showScreenshotWarning = MemberHook(this, &UploadFrame::showScreenshotWarning);
    v.prepare = MemberHook(this, &UploadFrame::prepare);
    v.watermarkTicked = MemberHook(this, &UploadFrame::watermarkTicked);
}

void UploadFrame::connectFrame() {
    using namespace uploadframe;
    // Each slot gets its own connections. The lambdas capture the index, so one handler per
    // command serves every slot.
    for (int i = 0; i < kSlotCount; ++i) {
        const size_t s = size_t(i);
        connect(cmdSearch[s], &QPushButton::clicked, this, [this, i] { cmdSearch_Click(i); });
        connect(cmdLeft[s], &QPushButton::clicked, this, [this, i] { cmdLeft_Click(i); });
        connect(cmdRight[s], &QPushButton::clicked, this, [this, i] { cmdRight_Click(i); });
        connect(cmdOperation[s], &QPushButton::clicked, this, [this, i] { cmdOperation_Click(i); });
        // What the member types is the slot's path or description.
        connect(txtPath[s], &QLineEdit::textEdited, this, [this, s](const QString& t) { m_slots->slot[s].txtPath = t; });
        connect(txtMemo[s], &QLineEdit::textEdited, this, [this, s](const QString& t) { m_slots->slot[s].txtMemo = t; });
    }
    connect(cmdReSelect, &QPushButton::clicked, this, [this] { cmdReSelect_Click(); });
    connect(picCloseBigView, &QPushButton::clicked, this, [this] { picCloseBigView_Click(); });
    connect(cmdUploadFiles, &QPushButton::clicked, this, [this] { cmdUploadFiles_Click(); });
    connect(cmdUploadOK, &QPushButton::clicked, this, [this] { cmdUploadOK_Click(); });
    connect(cmdUploadAgain, &QPushButton::clicked, this, [this] { cmdUploadAgain_Click(); });
}

void UploadFrame::maximise() { setWindowState(windowState() | Qt::WindowMaximized); }
void UploadFrame::showWait() { m_wait->begin(); }
void UploadFrame::hideWait() { m_wait->end(); }
void UploadFrame::openFileManager() { OpenFileManager(this); }
void UploadFrame::openImageEditor() { OpenImageEditor(this); }
void UploadFrame::openWatermarkSettings() { OpenWatermarkSettings(this); }
void UploadFrame::showMainHint(int id, const QString& text, int pointSize, int top, int left) {
    mainwindowseam::ShowHint(id, text, pointSize, top, left);
}

// m_busy also feeds busy(), which keeps the window from closing mid-pass.
void UploadFrame::setBusy(bool busy) {
    m_busy = busy;
    // The frame's contents only: the crop dialog opened inside the pass must take input.
    frmUpload->setEnabled(!busy);
    picMsg->setVisible(busy);
    if (busy) picMsg->raise();
    // This runs after picMsg's visibility is set, because keepPanelsInView skips hidden panels;
    // the repaint shows the notice before the pass holds the thread.
    keepPanelsInView();
    picMsg->repaint();
    if (busy) return;
    // A hint placed while the frame was disabled (the line under the table came or went) took
    // its controls for free room.
    placeShownHints();
}

void UploadFrame::showUploadInfo(bool shown) {
    txtUploadInfo->setVisible(shown);
    // place takes design measures for the line, which sits higher when txtUploadInfo shows (750
    // against 900). The pixel shift by m_spread follows, because place knows nothing of the
    // spread.
    place(txtUploadInfo1, uploadframeparts::kStatusLeft, shown ? 750 : 900, uploadframeparts::kStatusWidth, 300);
    // Beside the table, which a wide window spreads.
    txtUploadInfo1->move(txtUploadInfo1->x() + m_spread, txtUploadInfo1->y());
}

QImage UploadFrame::turnedPreview(const QImage& source, int degrees) { return previewBox->TurnedPicture(source, degrees); }

void UploadFrame::showUploadReady() {
    // The caption is set back for the new batch, replacing whatever the run last wrote there.
    cmdUploadFiles->setText(QStringLiteral("上 传"));
    // A new batch from the re-select button hides the run's report too.
    m_run->panel.visible = false;
    picWait->hide();
}

void UploadFrame::showScreenshotWarning() { ShowScreenshotWarning(this); }
PreparedPicture UploadFrame::prepare(const UploadPictureRequest& request) { return PrepareUploadPicture(request, this); }
bool UploadFrame::watermarkTicked() const { return cheWatermarkAndBorder->isChecked(); }

// Before wireFrame, m_run is null and only the pass's flag counts.
bool UploadFrame::busy() const { return m_busy || (m_run && m_run->running()); }

// This turns the run panel's focus name into a widget. "cobAlbum" and any unknown name give
// nullptr, so showRunPanel then moves no focus.
QWidget* UploadFrame::namedControl(const QString& name) {
    if (name == QLatin1String("cobAlbum")) return nullptr;
    if (name == QLatin1String("cmdUploadAgain")) return cmdUploadAgain;
    if (name == QLatin1String("cmdSearch0")) return cmdSearch[0];
    return nullptr;
}

void UploadFrame::showRunPanel() {
    const UploadRunPanel& p = m_run->panel;
    QPalette colour = picWait->palette();
    // The panel is pale yellow while the run sends and pale green once it has ended.
    colour.setColor(QPalette::Window, p.running ? QColor(255, 255, 192) : QColor(192, 255, 192));
    picWait->setPalette(colour);
    imgWait->setVisible(p.running);
    labUploadFinish->setText(p.labUploadFinish);
    labUploadNow->setText(p.labUploadNow);
    cmdUploadOK->setVisible(p.cmdUploadOKVisible);
    cmdUploadAgain->setVisible(p.cmdUploadAgainVisible);
    // The maximum is at least 1, so an empty run does not give QProgressBar a 0–0 range, which
    // would draw its busy indicator.
    barWait->setRange(0, std::max(1, p.slotsTotal));
    barWait->setValue(p.slotsDone);
    cmdUploadFiles->setEnabled(p.cmdUploadFilesEnabled);
    greyForRun();
    // The caption is set after greyForRun, from the same panel state that set the button's enabled
    // flag.
    cmdUploadFiles->setText(uploadrun::UploadButtonCaption(p));
    picWait->setVisible(p.visible);
    if (p.visible) picWait->raise();
    keepPanelsInView();
    if (QWidget* w = namedControl(p.focus)) w->setFocus();
    // Painted now: the run holds the thread between its calls.
    picWait->repaint();
}

// Each control is paired with whether it may be enabled outside a run. The fixed commands, the
// tick box and the hint boxes always may. The slot commands take their slot's own flags, and they
// are left out while m_slots is null.
QList<std::pair<QWidget*, bool>> UploadFrame::runGreyedControls() const {
    using namespace uploadframe;
    QList<std::pair<QWidget*, bool>> out;
    for (QPushButton* b : {cmdReSelect, cmdCloseUpload, cmdEditPic, cmdViewPhoto, cmdSetWaterMark, cmdOpenTeach, cmdCloseTeach})
        out.append({b, true});
    out.append({cheWatermarkAndBorder, true});
    // A hint box's close buttons and tick box take no click during a run either.
    for (const UploadHintBox& b : hintBoxes) out.append({b.picOpeMsg, true});
    for (size_t s = 0; m_slots && s < size_t(kSlotCount); ++s) {
        const UploadSlot& slot = m_slots->slot[s];
        out << std::pair<QWidget*, bool>{cmdLeft[s], slot.cmdLeftEnabled} << std::pair<QWidget*, bool>{cmdRight[s], slot.cmdRightEnabled}
            << std::pair<QWidget*, bool>{cmdOperation[s], slot.cmdOperationEnabled}
            << std::pair<QWidget*, bool>{cmdSearch[s], slot.cmdSearchEnabled};
    }
    return out;
}

// A control ends up enabled only if its own flag allows it and no run is sending. For example, a
// cmdLeft whose slot has cmdLeftEnabled false stays disabled after the run ends. Null entries are
// skipped.
void UploadFrame::greyForRun() {
    const bool sending = m_run && m_run->running();
    for (const auto& [w, own] : runGreyedControls())
        if (w) w->setEnabled(own && !sending);
}

void UploadFrame::cmdUploadFiles_Click() {
    // The big view would lie over the slots whose progress the run shows.
    m_slots->HideBigView();
    m_run->cmdUploadFiles_Click();
}
void UploadFrame::cmdUploadOK_Click() { m_run->cmdUploadOK_Click(); }
void UploadFrame::cmdUploadAgain_Click() { m_run->cmdUploadAgain_Click(); }

void UploadFrame::cmdSearch_Click(int index) { m_slots->cmdSearch_Click(index); }
void UploadFrame::cmdLeft_Click(int index) { m_slots->Turn(index, -1); }
void UploadFrame::cmdRight_Click(int index) { m_slots->Turn(index, +1); }
void UploadFrame::cmdOperation_Click(int index) { m_run->cmdOperation_Click(index); }
void UploadFrame::cmdReSelect_Click() { m_slots->cmdReSelect_Click(); }
void UploadFrame::imgView_MouseMove(int index) { m_slots->imgView_MouseMove(index); }
void UploadFrame::imgUpload_MouseMove(int index) { m_slots->imgUpload_MouseMove(index); }
void UploadFrame::picCloseBigView_Click() { m_slots->HideBigView(); }

void UploadFrame::showSlot(int i) {
    const size_t s = size_t(i);
    const UploadSlot& slot = m_slots->slot[s];
    if (txtPath[s]->text() != slot.txtPath) txtPath[s]->setText(slot.txtPath);
    if (txtMemo[s]->text() != slot.txtMemo) txtMemo[s]->setText(slot.txtMemo);
    // With an icon key, the drawn placeholder shows and the thumbnail's geometry is left alone.
    // Otherwise the slot's picture is placed by its thumbnail measures, converted from twips, at
    // least one pixel each way.
    imgView[s]->setPixmap(QPixmap::fromImage(slot.iconKey.isEmpty() ? slot.picture : ListPicture(slot.iconKey)));
    if (slot.iconKey.isEmpty())
        imgView[s]->setGeometry(twips::ToPixels(slot.thumbLeft), twips::ToPixels(slot.thumbTop),
                                std::max(1, twips::ToPixels(slot.thumb.width())), std::max(1, twips::ToPixels(slot.thumb.height())));
    picView[s]->setVisible(slot.picViewVisible);
    cmdOperation[s]->setText(slot.cmdOperationCaption);
    greyForRun();
    // Slot i's status cell is row i + 1, column 5; the delegate reads the roles set below.
    QTableWidgetItem* cell = grdUpLoad->item(i + 1, 5);
    cell->setText(slot.status);
    cell->setToolTip(slot.status);  // the column is narrower than the longer texts
    cell->setData(uploadframeparts::kProgressRole, int(slot.progress));
    // Done and Failed draw a full bar. Uploading with a known total draws sent over total, for
    // example 300 of 1200 bytes gives 0.25. Any other case draws 0, and a zero total never
    // divides.
    double fraction = slot.progress == SlotProgress::Done || slot.progress == SlotProgress::Failed ? 1.0 : 0.0;
    if (slot.progress == SlotProgress::Uploading && slot.bytesTotal > 0) fraction = double(slot.bytesSent) / double(slot.bytesTotal);
    cell->setData(uploadframeparts::kFractionRole, fraction);
    cell->setData(uploadframeparts::kRetryRole, slot.retryPossible());
    // This may change m_statusRoom and lay the viewport out again, so it runs before the repaints.
    showLongStatuses();
    // Seen at once, also while the pass or a call holds the thread.
    picView[s]->repaint();
    // Only this cell's rectangle is repainted, which keeps the refresh short while the thread is
    // held.
    grdUpLoad->viewport()->repaint(grdUpLoad->visualItemRect(cell));
    if (labSlotStatus->isVisible()) labSlotStatus->repaint();
}

// This returns early only when the lines are unchanged and the label's visibility already matches
// them (empty lines with the label hidden).
void UploadFrame::showLongStatuses() {
    const QString lines =
        uploadslots::LongStatusLines(m_slots->slot, [this](const QString& status) { return uploadframeparts::FitsStatusCell(grdUpLoad, status); });
    if (lines == m_statusLines && lines.isEmpty() == labSlotStatus->isHidden()) return;
    m_statusLines = lines;
    // Broken between words, as every status line, never inside one.
    labeltext::ShowBroken(labSlotStatus, lines);
    int room = 0;
    if (!lines.isEmpty()) {
        // As high as the longest status of one slot needs, so that the table's foot stays put
        // from one status to the next; higher for more lines.
        const QFont font = labSlotStatus->font();
        const double width = std::max(1, labSlotStatus->width() - 2);
        int height = labeltext::LinesHeight(font, labSlotStatus->text());
        // Each known status is measured with the "10：" prefix at the label's width, and the
        // tallest wins. That keeps the label's height the same as statuses change.
        for (const QString& status : uploadrun::SlotStatusTexts())
            height = std::max(height, labeltext::LinesHeight(font, labeltext::Break(font, QStringLiteral("10：") + status.trimmed(), width)));
        labSlotStatus->resize(labSlotStatus->width(), height);
        room = height + uploadframeparts::kStatusGap;
    }
    labSlotStatus->setVisible(!lines.isEmpty());
    // placeUnderTable and layOutViewport both read m_statusRoom, so they run only when the room
    // has changed.
    if (room == m_statusRoom) return;
    m_statusRoom = room;
    placeUnderTable();
    layOutViewport(m_layoutTop, m_layout);
}

void UploadFrame::showBigView() {
    const BigView& b = m_slots->bigView;
    picBigView->setVisible(b.visible);
    imgBigView->setVisible(b.imageVisible);
    if (b.imageVisible) {
        imgBigView->setPixmap(QPixmap::fromImage(b.iconKey.isEmpty() ? b.picture : ListPicture(b.iconKey)));
        imgBigView->setGeometry(twips::ToPixels(b.left), twips::ToPixels(b.top), std::max(1, twips::ToPixels(b.size.width())),
                                std::max(1, twips::ToPixels(b.size.height())));
    }
    // The filter is installed on the application, so presses on any widget reach eventFilter while
    // the big view shows. It is removed when the view hides, so nothing watches presses otherwise.
    if (b.visible) picBigView->raise();
    // While it shows, a click anywhere else in the window closes it.
    if (b.visible) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
}

// pos is in this window's coordinates. A press counts as opening or using the big view when it
// lands on the view itself or on any slot's picture, turn buttons or ring box, and only widgets
// visible within this window count.
bool UploadFrame::opensBigView(const QPoint& pos) const {
    using namespace uploadframe;
    const auto contains = [this, &pos](const QWidget* w) {
        return w->isVisibleTo(this) && QRect(w->mapTo(this, QPoint(0, 0)), w->size()).contains(pos);
    };
    if (contains(picBigView)) return true;
    for (int i = 0; i < kSlotCount; ++i) {
        const size_t s = size_t(i);
        if (contains(picView[s]) || contains(cmdLeft[s]) || contains(cmdRight[s]) || contains(picUpload[s])) return true;
    }
    return false;
}

void UploadFrame::showRing() {
    using namespace uploadframe;
    for (int i = 0; i < kSlotCount; ++i) {
        const size_t s = size_t(i);
        const RingBox& box = m_slots->ring[s];
        // Ring boxes move only sideways; their images are placed and sized only while they show.
        picUpload[s]->move(twips::ToPixels(box.left), picUpload[s]->y());
        imgUpload[s]->setVisible(box.imageVisible);
        if (!box.imageVisible) continue;
        imgUpload[s]->setPixmap(QPixmap::fromImage(box.iconKey.isEmpty() ? box.picture : ListPicture(box.iconKey)));
        imgUpload[s]->setGeometry(twips::ToPixels(box.imageLeft), twips::ToPixels(box.imageTop),
                                  std::max(1, twips::ToPixels(box.size.width())), std::max(1, twips::ToPixels(box.size.height())));
    }
}

// Every event is passed on to QDialog::eventFilter afterwards, so this filter consumes nothing.
bool UploadFrame::eventFilter(QObject* watched, QEvent* event) {
    using namespace uploadframe;
    // However the start hint goes (closed, stepping back behind the album hint, at a run).
    if (watched == hintBoxes[1].picOpeMsg && event->type() == QEvent::HideToParent) releaseHintFootRoom();
    if (event->type() == QEvent::MouseButtonPress && m_slots && m_slots->bigView.visible && watched->isWidgetType()) {
        // By the place of the press: a press a child ignores reaches its parents too.
        const auto* w = static_cast<const QWidget*>(watched);
        // The widget-local position is mapped into this window. Presses in other windows, such as
        // the crop dialog, fail the window check and leave the big view open.
        if (w->window() == this && !opensBigView(w->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint())))
            picCloseBigView_Click();
    }
    if (event->type() == QEvent::MouseMove && m_slots) {
        for (int i = 0; i < kSlotCount; ++i) {
            const size_t s = size_t(i);
            // A move over a slot's picture or its turn buttons counts as a move over the picture.
            if (watched == imgView[s] || watched == cmdLeft[s] || watched == cmdRight[s]) imgView_MouseMove(i);
            else if (watched == imgUpload[s]) imgUpload_MouseMove(i);
            else if (watched == txtPath[s]) txtPath_MouseMove();
        }
        if (watched == grdUpLoad->viewport()) grdUpLoad_MouseMove();
    }
    return QDialog::eventFilter(watched, event);
}

// While the pass or a run is busy, the close is ignored and the window stays open.
void UploadFrame::closeEvent(QCloseEvent* e) {
    if (busy()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
