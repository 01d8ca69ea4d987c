#include "albums/ui/uploadframe.h"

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
constexpr int kRowTop = 1260;   // slot row 0 in frmUpload; rows are 630 apart
constexpr int kRowStep = 630;
constexpr int kGridLeft = 120;
constexpr int kGridTop = 660;
constexpr int kFrameTop = 795 - 60;  // frmUpload's design top, under the feature band
constexpr int kHintRoomGap = 4;     // pixels between the start hint and the table, 上传 and the canvas's foot
constexpr int kScrollHintGap = 2;   // pixels between the scroll hint and the bar it names
constexpr std::array<int, 6> kColumnWidths{600, 5700, 2700, 1500, 1200, 1200};
// The status lines of the command column start clear of the slot table's right edge, which the
// column's design overlaps by a few pixels (its buttons cover the edge; a line of text shows it
// through its first character).
constexpr int kStatusLeft = kGridLeft + std::accumulate(kColumnWidths.begin(), kColumnWidths.end(), 0) + 60 + 60;
constexpr int kStatusWidth = uploadframe::kUploadButtonLeft + 2100 - kStatusLeft;

constexpr int kProgressRole = Qt::UserRole;      // SlotProgress
constexpr int kFractionRole = Qt::UserRole + 1;  // of the bar, 0 to 1
constexpr int kRetryRole = Qt::UserRole + 2;     // the slot's button sends it again

// What moves under the slot table: the run's commands beside the table's foot, which stand lower
// while the start hint may come, and what lies under the status line, which comes down with it.
constexpr int kRunCommands = 0;
constexpr int kUnderStatusLine = 1;

constexpr int kMarkWidth = 18;  // the status cell's mark of where the slot stands
constexpr int kStatusGap = 4;   // pixels between the slot table and the line under it

// Whether a status shows whole on one line of its cell, beside the mark (the cell's pixel of
// frame on either side left out).
bool FitsStatusCell(const QTableWidget* grid, const QString& status) {
    return grid->fontMetrics().horizontalAdvance(status.trimmed()) <= grid->columnWidth(5) - 2 - kMarkWidth;
}

// The status cell: the slot's status text over a bar of its upload, led by a mark of where it
// stands. A status too long for the cell shows whole in the line under the table instead.
class SlotStatusDelegate : public QStyledItemDelegate {
public:
    explicit SlotStatusDelegate(QTableWidget* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    QString displayText(const QVariant& value, const QLocale&) const override {
        const QString text = value.toString().trimmed();
        return FitsStatusCell(m_grid, text) ? text : QString();
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto progress = SlotProgress(index.data(kProgressRole).toInt());
        if (progress == SlotProgress::None) return QStyledItemDelegate::paint(p, option, index);
        const QRect r = option.rect.adjusted(1, 1, -1, -1);
        const double fraction = std::clamp(index.data(kFractionRole).toDouble(), 0.0, 1.0);
        const QColor bar = progress == SlotProgress::Failed ? QColor(255, 200, 200)
                           : progress == SlotProgress::Done ? QColor(200, 240, 200)
                                                            : QColor(200, 220, 255);
        p->fillRect(QRect(r.left(), r.top(), int(r.width() * fraction), r.height()), bar);
        static const char* marks[] = {"", "…", "⚙", "↑", "✓", "✗"};
        QString mark = QString::fromUtf8(marks[int(progress)]);
        if (index.data(kRetryRole).toBool()) mark = QStringLiteral("↻");
        p->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, mark);
        // On one line: the mark stands where the status's leading blanks indented it.
        p->drawText(r.adjusted(kMarkWidth, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, displayText(index.data(), option.locale));
    }

private:
    const QTableWidget* m_grid;
};

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(parent);
    UploadFrame::place(l, left, top, width, height);
    // Broken between words where it does not fit the room it was given.
    if (labeltext::WidestLine(l->font(), text) <= l->width()) l->setText(text);
    else labeltext::ShowBroken(l, text);
    return l;
}
QPushButton* button(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* b = new QPushButton(text, parent);
    UploadFrame::place(b, left, top, width, height);
    return b;
}
// The design tops (twips, in frmUpload) of the check pass's notice and the run's panel.
constexpr int kCheckPanelTop = 3000;
constexpr int kRunPanelTop = 2700;
QFrame* panel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* p = new QFrame(parent);
    p->setFrameShape(QFrame::Box);
    p->setAutoFillBackground(true);
    UploadFrame::place(p, left, top, width, height);
    if (!text.isEmpty()) label(p, text, 120, 120, width - 240, height - 240);
    p->hide();
    return p;
}
}  // namespace

void UploadFrame::place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twips::ToPixels(left), twips::ToPixels(top), twips::ToPixels(width), twips::ToPixels(height));
}

UploadFrame::UploadFrame(QWidget* parent) : QDialog(parent) {
    using namespace uploadframe;
    setSizeGripEnabled(true);
    resize(twips::ToPixels(kClientWidth), twips::ToPixels(kClientHeight));
    buildCanvas();
    buildFeatureBand();
    buildSlotTable();
    buildCommandColumn();
    buildRecentRing();
    buildStatusLine();
    buildHintBoxes();
    buildPanels();
    grdUpLoad->setMouseTracking(true);
    grdUpLoad->viewport()->setMouseTracking(true);
    grdUpLoad->viewport()->installEventFilter(this);
    // Status lines in the command column: the first shows while a slot holds a path and moves the
    // second up.
    txtUploadInfo = label(frmUpload, QString(), kStatusLeft, 240, kStatusWidth, 480);
    labeltext::ShowBroken(txtUploadInfo, QStringLiteral("已选择文件，请点“上传”按钮上传。"));
    txtUploadInfo->hide();
    txtUploadInfo1 = label(frmUpload, QStringLiteral("每组最多10个文件。"), kStatusLeft, 900, kStatusWidth, 300);
    previewBox = new PreviewBox(frmUpload, uploadslots::kPreviewPixels);
    previewBox->setBoxTwips({9660, 1950, 4500, 4500});
    previewBox->picBackColor->setBackColor(0);
    previewBox->hide();
    picLoadInfo = panel(frmUpload, QStringLiteral("正在加载数据，请您稍候..."), 5000, 3600, 4500, 780);
    m_wait = std::make_unique<PleaseWait>(picNetToService, QList<QWidget*>{cmdViewPhoto});
}

// The band over the canvas, the viewport and its canvas, and the canvas's bar.
void UploadFrame::buildCanvas() {
    using namespace uploadframe;
    picAD = new QFrame(this);
    place(picAD, 0, 0, 15345, kBandHeight);
    picBox = new QWidget(this);
    place(picBox, 0, kBandHeight, kClientWidth, kFrameHeight);
    picFrame = new QWidget(picBox);
    picFrame->setAutoFillBackground(true);
    place(picFrame, 0, 0, kClientWidth, kFrameHeight);
    vscPicBox = new QScrollBar(Qt::Vertical, picBox);
    place(vscPicBox, 15105, 0, kScrollWidth, kFrameHeight);
    vscPicBox->setSingleStep(twips::ToPixels(600));
    vscPicBox->setPageStep(twips::ToPixels(3000));
    vscPicBox->hide();
    connect(vscPicBox, &QScrollBar::valueChanged, this, [this](int v) {
        picFrame->move(0, -v);
        keepPanelsInView();
        // Room kept under the content goes as the member scrolls up over it, never moving the canvas.
        trimFootRoom();
    });
    // The wheel anywhere over the canvas (its table, its command column, its grey ground) and over
    // the window around it moves the canvas as its bar does: nothing else hands the turns on.
    new WheelToScrollBar(vscPicBox, {this, picBox, picFrame}, 1);
}

// The white band of the upload's features at the canvas's top.
void UploadFrame::buildFeatureBand() {
    using namespace uploadframe;
    Picture3 = new QFrame(picFrame);
    Picture3->setAutoFillBackground(true);
    QPalette white = Picture3->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture3->setPalette(white);
    place(Picture3, 0, 0, kClientWidth, 795);
    const char* features[3] = {
        "1、支持数码相机拍照直接上传，上传时将自动把大于500K的照片压缩成600×600(像素)以内的适合互联网快速打开的图像。",
        "2、支持批量上传：点击任意一个“浏览”按钮，在弹出文件选择框后，按住“Ctrl”键，然后用鼠标点选多个图像文件。",
        "3、对上传的图片可批量加水印、边框，还可以根据需要旋转图像。"};
    // Line under line, the last ending where the frame starts (it lies over the band's foot).
    for (int k = 0; k < 3; ++k)
        labCoolUpload[size_t(k)] = label(Picture3, QString::fromUtf8(features[k]), 240, kFrameTop - 240 * (3 - k), 14800, 240);
}

// The frame of the slots: the slot table, its column titles and notes, and each slot's controls.
void UploadFrame::buildSlotTable() {
    using namespace uploadframe;
    frmUpload = new QFrame(picFrame);
    frmUpload->setFrameShape(QFrame::StyledPanel);
    // The design places the frame at top -60, left 30 under the feature band.
    place(frmUpload, 30, kFrameTop, 15315, 8895);

    grdUpLoad = new QTableWidget(11, 6, frmUpload);
    grdUpLoad->horizontalHeader()->hide();
    grdUpLoad->verticalHeader()->hide();
    grdUpLoad->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdUpLoad->setFocusPolicy(Qt::NoFocus);
    grdUpLoad->setItemDelegateForColumn(5, new SlotStatusDelegate(grdUpLoad));
    int gridWidth = 0;
    for (int c = 0; c < 6; ++c) {
        grdUpLoad->setColumnWidth(c, twips::ToPixels(kColumnWidths[size_t(c)]));
        gridWidth += kColumnWidths[size_t(c)];
    }
    grdUpLoad->setRowHeight(0, twips::ToPixels(kRowTop - kGridTop));
    for (int r = 1; r <= 10; ++r) grdUpLoad->setRowHeight(r, twips::ToPixels(kRowStep));
    place(grdUpLoad, kGridLeft, kGridTop, gridWidth + 60, kRowTop - kGridTop + 10 * kRowStep + 60);
    for (int r = 0; r <= 10; ++r)
        for (int c = 0; c < 6; ++c) grdUpLoad->setItem(r, c, new QTableWidgetItem);

    // Column titles over the slot table, and its notes.
    const int titleTop = kGridTop + 60;
    const QString titles[5] = {QStringLiteral("序号"), QStringLiteral("请选择上传的文件(可上传的格式：jpg、gif、png、bmp、[swf])"),
                               QStringLiteral("文件描述(可空)"), QStringLiteral("旋转"), QStringLiteral("操 作")};
    int left = kGridLeft;
    for (int c = 0; c < 5; ++c) {
        label(frmUpload, titles[c], left + 60, titleTop, kColumnWidths[size_t(c)] - 120, 300);
        left += kColumnWidths[size_t(c)];
    }
    label(frmUpload, QStringLiteral("若为空则默认为上传文件的文件名"), kGridLeft + 6300, titleTop + 270, 2700, 270);
    QLabel* labTableNote = label(frmUpload, QStringLiteral("每次最多可上传10个文件，若多于10个可分多次上传。"), kGridLeft, 7590, 6000, 240);
    labHowToSelect = label(frmUpload, QStringLiteral("如何一次选多张图片上传？"), 6300, 7590, 3000, 240);
    labHowToSelect->setToolTip(QStringLiteral(
        "点击任意一个“浏览”按钮，在弹出文件选择框后，按住“Ctrl”键，然后用鼠标点选多个图像文件，或者按住“Shift”键进行批量选择(点第一个再点最后一个)。"));
    for (QWidget* w : {static_cast<QWidget*>(labTableNote), static_cast<QWidget*>(labHowToSelect)}) m_tableRows.add(w, kUnderStatusLine, 1, 0);

    for (int i = 0; i < kSlotCount; ++i) {
        const size_t s = size_t(i);
        const int top = kRowTop + i * kRowStep + 90;
        grdUpLoad->item(i + 1, 0)->setTextAlignment(Qt::AlignCenter);
        txtPath[s] = new QLineEdit(frmUpload);
        place(txtPath[s], kGridLeft + 660, top, 3900, 330);
        cmdSearch[s] = button(frmUpload, QStringLiteral("浏览..."), kGridLeft + 4620, top, 900, 330);
        picView[s] = new QWidget(frmUpload);
        place(picView[s], kGridLeft + 5640, top - 135, uploadslots::kThumbSide, uploadslots::kThumbSide);
        picView[s]->hide();
        imgView[s] = new QLabel(picView[s]);
        imgView[s]->setScaledContents(true);
        imgView[s]->setMouseTracking(true);
        imgView[s]->installEventFilter(this);
        txtMemo[s] = new QLineEdit(frmUpload);
        place(txtMemo[s], kGridLeft + 6360, top, 2580, 330);
        cmdLeft[s] = button(frmUpload, QStringLiteral("↺"), kGridLeft + 9060, top, 630, 330);
        cmdLeft[s]->setToolTip(QStringLiteral("逆时针旋转90度"));
        cmdRight[s] = button(frmUpload, QStringLiteral("↻"), kGridLeft + 9750, top, 630, 330);
        cmdRight[s]->setToolTip(QStringLiteral("顺时针旋转90度"));
        cmdLeft[s]->setEnabled(false);
        cmdRight[s]->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(cmdLeft[s]), static_cast<QWidget*>(cmdRight[s]), static_cast<QWidget*>(txtPath[s])}) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
        cmdOperation[s] = button(frmUpload, QStringLiteral("取 消"), kGridLeft + 10560, top, 1080, 330);
        cmdOperation[s]->setEnabled(false);
    }
}

void UploadFrame::buildCommandColumn() {
    using namespace uploadframe;
    // The command column right of the slot table.
    cmdUploadFiles = button(frmUpload, QStringLiteral("上 传"), kUploadButtonLeft, 6300, 2100, 480);
    cmdReSelect = button(frmUpload, QStringLiteral("重新选择"), 13020, 6840, 2100, 420);
    cmdEditPic = button(frmUpload, QStringLiteral("图像编辑"), 13020, 2100, 2100, 420);
    cmdViewPhoto = button(frmUpload, QStringLiteral("图片管理"), 13020, 2580, 2100, 420);
    cmdSetWaterMark = button(frmUpload, QStringLiteral("水印设置"), 13020, 3060, 2100, 420);
    cmdCloseUpload = button(frmUpload, QStringLiteral("关 闭"), 13020, 7320, 2100, 420);
    cmdOpenTeach = button(frmUpload, QStringLiteral("打开教程"), 13020, 3540, 2100, 420);
    cmdCloseTeach = button(frmUpload, QStringLiteral("关闭教程"), 13020, 3540, 2100, 420);
    cmdCloseTeach->hide();
    cheWatermarkAndBorder = new QCheckBox(QStringLiteral("加入水印、边框"), frmUpload);
    place(cheWatermarkAndBorder, 13020, 4140, 2200, 300);
}

// The recent uploads' ring at the frame's foot.
void UploadFrame::buildRecentRing() {
    using namespace uploadframe;
    Label5 = label(frmUpload, QStringLiteral("最近上传的文件："), uploadslots::kRingLeft, 7830, 1800, 270);
    for (int i = 0; i < kSlotCount; ++i) {
        const size_t s = size_t(i);
        picUpload[s] = new QWidget(frmUpload);
        picUpload[s]->setAutoFillBackground(true);
        QPalette ringColour = picUpload[s]->palette();
        ringColour.setColor(QPalette::Window, QColor(255, 254, 242));
        picUpload[s]->setPalette(ringColour);
        place(picUpload[s], uploadslots::kRingLeft + uploadslots::kRingStep * i, 8190, uploadslots::kRingBox, uploadslots::kRingBox);
        imgUpload[s] = new QLabel(picUpload[s]);
        imgUpload[s]->setScaledContents(true);
        imgUpload[s]->hide();
        imgUpload[s]->setMouseTracking(true);
        imgUpload[s]->installEventFilter(this);
    }
    m_tableRows.add(Label5, kUnderStatusLine, 1, 0);
    for (QWidget* box : picUpload) m_tableRows.add(box, kUnderStatusLine, 1, 0);
}

void UploadFrame::buildStatusLine() {
    labSlotStatus = label(frmUpload, QString(), kGridLeft, 0, 0, 300);
    // As wide as the table, ending before the command column, whose run commands may stand beside it.
    labSlotStatus->setGeometry(grdUpLoad->x(), grdUpLoad->geometry().bottom() + 1 + kStatusGap,
                               twips::ToPixels(uploadframe::kUploadButtonLeft) - kStatusGap - grdUpLoad->x(), labSlotStatus->height());
    labSlotStatus->hide();
    for (QWidget* w : {cmdUploadFiles, cmdReSelect, cmdCloseUpload}) m_tableRows.add(w, kRunCommands, 1, 0);
    m_frameDesignHeight = frmUpload->height();
}

void UploadFrame::buildHintBoxes() {
    using namespace uploadframe;
    // The start hint lies on the canvas, so that it scrolls with 上传; the scroll hint and the album
    // hint, whose controls stand at the canvas's top, lie in the window over it (placeOverCanvasTop).
    for (int k = 0; k < 3; ++k) {
        UploadHintBox& b = hintBoxes[size_t(k)];
        const bool onCanvas = k == 1;
        b.picOpeMsg = panel(onCanvas ? picFrame : static_cast<QWidget*>(this), QString(), 0, 0, kHintWidth, kHintHeight);
        b.picOpeMsg->setObjectName(QStringLiteral("hintBox"));
        if (onCanvas) b.picOpeMsg->installEventFilter(this);
        b.labOpeMsg = label(b.picOpeMsg, QStringLiteral("提示："), 120, 120, kHintWidth - 480, 1080);
        b.chkIKnowOpe = new QCheckBox(QStringLiteral("我知道了，请不要再提示我了"), b.picOpeMsg);
        place(b.chkIKnowOpe, 120, 1320, 2900, 300);
        b.cmdClosOpeMsg = button(b.picOpeMsg, QStringLiteral("&C.关闭"), 3300, 1290, 1050, 360);
        b.imgCloseOpe = button(b.picOpeMsg, QStringLiteral("×"), kHintWidth - 330, 60, 270, 270);
        b.imgCloseOpe->setFlat(true);
        // Placed again whenever its control, the canvas or the window moves (the screen's edge
        // may cut it elsewhere then).
        hintplacement::FollowControl(
            b.picOpeMsg,
            [this, k] {
                if (m_hintPlace[size_t(k)]) m_hintPlace[size_t(k)]();
            },
            onCanvas ? QList<QWidget*>{} : QList<QWidget*>{picFrame});
    }
}

// The panels over the frame: the check pass's notice, the run's, the please-wait, the big view.
void UploadFrame::buildPanels() {
    using namespace uploadframe;
    picMsg = panel(frmUpload, QStringLiteral("正在读取本地数据，读取完成后您可以旋转图像，然后请点“上传”按钮上传图像。"), 3000, kCheckPanelTop, 7200, 900);
    picNetToService = panel(this, QStringLiteral("正在处理数据，请您稍候..."), 5400, 4500, 4500, 780);
    picWait = panel(frmUpload, QString(), 3000, kRunPanelTop, 7200, 1800);
    imgWait = label(picWait, QString(), 120, 120, 300, 300);
    imgWait->setPixmap(HourglassPicture(imgWait->height()));
    labUploadFinish = label(picWait, QStringLiteral("正在上传，请您稍候..."), 480, 120, 6600, 300);
    labUploadNow = label(picWait, QString(), 480, 420, 6600, 270);
    barWait = new QProgressBar(picWait);
    barWait->setTextVisible(false);
    place(barWait, 480, 720, 6600, 210);
    cmdUploadOK = button(picWait, QStringLiteral("确 定"), 240, 1080, 1500, 420);
    cmdUploadAgain = button(picWait, QStringLiteral("继续上传"), 1920, 1080, 1500, 420);
    picBigView = panel(frmUpload, QString(), 1740, 2010, uploadslots::kBigViewSide, uploadslots::kBigViewSide);
    picBigView->setFrameShape(QFrame::NoFrame);
    picBigView->setBackgroundRole(QPalette::Base);
    imgBigView = new QLabel(picBigView);
    imgBigView->setScaledContents(true);
    imgBigView->hide();
    picCloseBigView = button(picBigView, QStringLiteral("×"), 4200, 0, 285, 285);
    picCloseBigView->setToolTip(QStringLiteral("关闭当前的设置页"));
    picCloseBigView->setFlat(true);
}

UploadFrame::~UploadFrame() = default;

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
    const int pathLeft = twips::ToPixels(kGridLeft + 660);
    const int memoLeft = twips::ToPixels(kGridLeft + 6360);
    // What lies right of a box's left edge moves by the boxes that grew before it.
    for (const auto& [w, left] : m_designLefts) {
        const int by = left > memoLeft ? spread : left > pathLeft ? pathShare : 0;
        w->move(left + by, w->y());
    }
    grdUpLoad->setColumnWidth(1, twips::ToPixels(kColumnWidths[1]) + pathShare);
    grdUpLoad->setColumnWidth(2, twips::ToPixels(kColumnWidths[2]) + spread - pathShare);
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
    const std::pair<QWidget*, int> panels[] = {{picWait, kRunPanelTop}, {picMsg, kCheckPanelTop}};
    for (const auto& [panel, designTop] : panels) {
        if (panel->isHidden()) continue;
        // The viewport's top and, less the panel, its foot, in the frame.
        const int highest = -frameTop;
        const int lowest = picBox->height() - frameTop - panel->height();
        panel->move(panel->x(), std::max(highest, std::min(twips::ToPixels(designTop), lowest)));
    }
}

// The line under the slot table tells what became of the slots: no hint box covers it.
QList<const QWidget*> UploadFrame::hintKeepOff() const { return {labSlotStatus}; }

void UploadFrame::placeUnderTable() {
    m_tableRows.apply([this](int band) { return band == kUnderStatusLine ? m_statusRoom : m_runDrop; });
    frmUpload->resize(frmUpload->width(), m_frameDesignHeight + m_statusRoom);
}

void UploadFrame::settleRunCommands() {
    if (m_runDropSettled) return;
    m_runDropSettled = true;
    if (!startHintPending()) return;
    // 关 闭 a gap above the frame's foot, 上传 then beside the table's foot, where the hint stands.
    const QRect close = cmdCloseUpload->geometry();
    m_runDrop = std::max(0, m_frameDesignHeight - kHintRoomGap - (close.y() + close.height()));
    // The line under the table ends before the hint's place, so that the two stand side by side
    // and the hint's coming moves no line.
    const int hintLeft = cmdUploadFiles->x() - kHintRoomGap - twips::ToPixels(uploadframe::kHintWidth);
    labSlotStatus->resize(std::max(1, hintLeft - kHintRoomGap - labSlotStatus->x()), labSlotStatus->height());
    placeUnderTable();
}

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
    const QPoint under(target->mapTo(picFrame, QPoint(0, 0)).x() - kHintRoomGap - msg->width(),
                       grdUpLoad->mapTo(picFrame, QPoint(0, grdUpLoad->height())).y() + kHintRoomGap);
    // Where it reaches lower than the canvas's content, the canvas reaches under it: room under
    // everything, which moves nothing, within the viewport where the canvas shows whole. It only
    // grows while the box shows (its going would move a canvas scrolled to its foot).
    const int content = twips::ToPixels(uploadframe::kFrameHeight) + m_statusRoom;
    const int reach = std::max(0, under.y() + msg->height() + kHintRoomGap - content);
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

void UploadFrame::placeShownHints() {
    for (size_t k = 0; k < hintBoxes.size(); ++k)
        if (!hintBoxes[k].picOpeMsg->isHidden() && m_hintPlace[k]) m_hintPlace[k]();
}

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

void UploadFrame::setBusy(bool busy) {
    m_busy = busy;
    // The frame's contents only: the crop dialog opened inside the pass must take input.
    frmUpload->setEnabled(!busy);
    picMsg->setVisible(busy);
    if (busy) picMsg->raise();
    keepPanelsInView();
    picMsg->repaint();
    if (busy) return;
    // A hint placed while the frame was disabled (the line under the table came or went) took
    // its controls for free room.
    placeShownHints();
}

void UploadFrame::showUploadInfo(bool shown) {
    txtUploadInfo->setVisible(shown);
    place(txtUploadInfo1, kStatusLeft, shown ? 750 : 900, kStatusWidth, 300);
    // Beside the table, which a wide window spreads.
    txtUploadInfo1->move(txtUploadInfo1->x() + m_spread, txtUploadInfo1->y());
}

QImage UploadFrame::turnedPreview(const QImage& source, int degrees) { return previewBox->TurnedPicture(source, degrees); }

void UploadFrame::showUploadReady() {
    cmdUploadFiles->setText(QStringLiteral("上 传"));
    // A new batch from the re-select button hides the run's report too.
    m_run->panel.visible = false;
    picWait->hide();
}

void UploadFrame::showScreenshotWarning() { ShowScreenshotWarning(this); }
PreparedPicture UploadFrame::prepare(const UploadPictureRequest& request) { return PrepareUploadPicture(request, this); }
bool UploadFrame::watermarkTicked() const { return cheWatermarkAndBorder->isChecked(); }

bool UploadFrame::busy() const { return m_busy || (m_run && m_run->running()); }

QWidget* UploadFrame::namedControl(const QString& name) {
    if (name == QLatin1String("cobAlbum")) return nullptr;
    if (name == QLatin1String("cmdUploadAgain")) return cmdUploadAgain;
    if (name == QLatin1String("cmdSearch0")) return cmdSearch[0];
    return nullptr;
}

void UploadFrame::showRunPanel() {
    const UploadRunPanel& p = m_run->panel;
    QPalette colour = picWait->palette();
    colour.setColor(QPalette::Window, p.running ? QColor(255, 255, 192) : QColor(192, 255, 192));
    picWait->setPalette(colour);
    imgWait->setVisible(p.running);
    labUploadFinish->setText(p.labUploadFinish);
    labUploadNow->setText(p.labUploadNow);
    cmdUploadOK->setVisible(p.cmdUploadOKVisible);
    cmdUploadAgain->setVisible(p.cmdUploadAgainVisible);
    barWait->setRange(0, std::max(1, p.slotsTotal));
    barWait->setValue(p.slotsDone);
    cmdUploadFiles->setEnabled(p.cmdUploadFilesEnabled);
    greyForRun();
    cmdUploadFiles->setText(uploadrun::UploadButtonCaption(p));
    picWait->setVisible(p.visible);
    if (p.visible) picWait->raise();
    keepPanelsInView();
    if (QWidget* w = namedControl(p.focus)) w->setFocus();
    // Painted now: the run holds the thread between its calls.
    picWait->repaint();
}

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
    imgView[s]->setPixmap(QPixmap::fromImage(slot.iconKey.isEmpty() ? slot.picture : ListPicture(slot.iconKey)));
    if (slot.iconKey.isEmpty())
        imgView[s]->setGeometry(twips::ToPixels(slot.thumbLeft), twips::ToPixels(slot.thumbTop),
                                std::max(1, twips::ToPixels(slot.thumb.width())), std::max(1, twips::ToPixels(slot.thumb.height())));
    picView[s]->setVisible(slot.picViewVisible);
    cmdOperation[s]->setText(slot.cmdOperationCaption);
    greyForRun();
    QTableWidgetItem* cell = grdUpLoad->item(i + 1, 5);
    cell->setText(slot.status);
    cell->setToolTip(slot.status);  // the column is narrower than the longer texts
    cell->setData(kProgressRole, int(slot.progress));
    double fraction = slot.progress == SlotProgress::Done || slot.progress == SlotProgress::Failed ? 1.0 : 0.0;
    if (slot.progress == SlotProgress::Uploading && slot.bytesTotal > 0) fraction = double(slot.bytesSent) / double(slot.bytesTotal);
    cell->setData(kFractionRole, fraction);
    cell->setData(kRetryRole, slot.retryPossible());
    showLongStatuses();
    // Seen at once, also while the pass or a call holds the thread.
    picView[s]->repaint();
    grdUpLoad->viewport()->repaint(grdUpLoad->visualItemRect(cell));
    if (labSlotStatus->isVisible()) labSlotStatus->repaint();
}

void UploadFrame::showLongStatuses() {
    const QString lines =
        uploadslots::LongStatusLines(m_slots->slot, [this](const QString& status) { return FitsStatusCell(grdUpLoad, status); });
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
        for (const QString& status : uploadrun::SlotStatusTexts())
            height = std::max(height, labeltext::LinesHeight(font, labeltext::Break(font, QStringLiteral("10：") + status.trimmed(), width)));
        labSlotStatus->resize(labSlotStatus->width(), height);
        room = height + kStatusGap;
    }
    labSlotStatus->setVisible(!lines.isEmpty());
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
    if (b.visible) picBigView->raise();
    // While it shows, a click anywhere else in the window closes it.
    if (b.visible) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
}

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
        picUpload[s]->move(twips::ToPixels(box.left), picUpload[s]->y());
        imgUpload[s]->setVisible(box.imageVisible);
        if (!box.imageVisible) continue;
        imgUpload[s]->setPixmap(QPixmap::fromImage(box.iconKey.isEmpty() ? box.picture : ListPicture(box.iconKey)));
        imgUpload[s]->setGeometry(twips::ToPixels(box.imageLeft), twips::ToPixels(box.imageTop),
                                  std::max(1, twips::ToPixels(box.size.width())), std::max(1, twips::ToPixels(box.size.height())));
    }
}

bool UploadFrame::eventFilter(QObject* watched, QEvent* event) {
    using namespace uploadframe;
    // However the start hint goes (closed, stepping back behind the album hint, at a run).
    if (watched == hintBoxes[1].picOpeMsg && event->type() == QEvent::HideToParent) releaseHintFootRoom();
    if (event->type() == QEvent::MouseButtonPress && m_slots && m_slots->bigView.visible && watched->isWidgetType()) {
        // By the place of the press: a press a child ignores reaches its parents too.
        const auto* w = static_cast<const QWidget*>(watched);
        if (w->window() == this && !opensBigView(w->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint())))
            picCloseBigView_Click();
    }
    if (event->type() == QEvent::MouseMove && m_slots) {
        for (int i = 0; i < kSlotCount; ++i) {
            const size_t s = size_t(i);
            if (watched == imgView[s] || watched == cmdLeft[s] || watched == cmdRight[s]) imgView_MouseMove(i);
            else if (watched == imgUpload[s]) imgUpload_MouseMove(i);
            else if (watched == txtPath[s]) txtPath_MouseMove();
        }
        if (watched == grdUpLoad->viewport()) grdUpLoad_MouseMove();
    }
    return QDialog::eventFilter(watched, event);
}

void UploadFrame::closeEvent(QCloseEvent* e) {
    if (busy()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
