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
constexpr int kRowTop = 1260;   // slot row 0 in frmUpload; rows are 630 apart
constexpr int kRowStep = 630;
constexpr int kGridTop = 660;
constexpr int kFrameTop = 795 - 60;  // frmUpload's design top, under the feature band

// The status cell: the slot's status text over a bar of its upload, led by a mark of where it
// stands. A status too long for the cell shows whole in the line under the table instead.
class SlotStatusDelegate : public QStyledItemDelegate {
public:
    explicit SlotStatusDelegate(QTableWidget* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    QString displayText(const QVariant& value, const QLocale&) const override {
        const QString text = value.toString().trimmed();
        return uploadframeparts::FitsStatusCell(m_grid, text) ? text : QString();
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto progress = SlotProgress(index.data(uploadframeparts::kProgressRole).toInt());
        if (progress == SlotProgress::None) return QStyledItemDelegate::paint(p, option, index);
        const QRect r = option.rect.adjusted(1, 1, -1, -1);
        const double fraction = std::clamp(index.data(uploadframeparts::kFractionRole).toDouble(), 0.0, 1.0);
        const QColor bar = progress == SlotProgress::Failed ? QColor(255, 200, 200)
                           : progress == SlotProgress::Done ? QColor(200, 240, 200)
                                                            : QColor(200, 220, 255);
        p->fillRect(QRect(r.left(), r.top(), int(r.width() * fraction), r.height()), bar);
        static const char* marks[] = {"", "…", "⚙", "↑", "✓", "✗"};
        QString mark = QString::fromUtf8(marks[int(progress)]);
        if (index.data(uploadframeparts::kRetryRole).toBool()) mark = QStringLiteral("↻");
        p->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, mark);
        // On one line: the mark stands where the status's leading blanks indented it.
        p->drawText(r.adjusted(uploadframeparts::kMarkWidth, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, displayText(index.data(), option.locale));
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

namespace uploadframeparts {

// Whether a status shows whole on one line of its cell, beside the mark (the cell's pixel of
// frame on either side left out).
bool FitsStatusCell(const QTableWidget* grid, const QString& status) {
    return grid->fontMetrics().horizontalAdvance(status.trimmed()) <= grid->columnWidth(5) - 2 - kMarkWidth;
}

}  // namespace uploadframeparts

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
    txtUploadInfo = label(frmUpload, QString(), uploadframeparts::kStatusLeft, 240, uploadframeparts::kStatusWidth, 480);
    labeltext::ShowBroken(txtUploadInfo, QStringLiteral("已选择文件，请点“上传”按钮上传。"));
    txtUploadInfo->hide();
    txtUploadInfo1 = label(frmUpload, QStringLiteral("每组最多10个文件。"), uploadframeparts::kStatusLeft, 900, uploadframeparts::kStatusWidth, 300);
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
        grdUpLoad->setColumnWidth(c, twips::ToPixels(uploadframeparts::kColumnWidths[size_t(c)]));
        gridWidth += uploadframeparts::kColumnWidths[size_t(c)];
    }
    grdUpLoad->setRowHeight(0, twips::ToPixels(kRowTop - kGridTop));
    for (int r = 1; r <= 10; ++r) grdUpLoad->setRowHeight(r, twips::ToPixels(kRowStep));
    place(grdUpLoad, uploadframeparts::kGridLeft, kGridTop, gridWidth + 60, kRowTop - kGridTop + 10 * kRowStep + 60);
    for (int r = 0; r <= 10; ++r)
        for (int c = 0; c < 6; ++c) grdUpLoad->setItem(r, c, new QTableWidgetItem);

    // Column titles over the slot table, and its notes.
    const int titleTop = kGridTop + 60;
    const QString titles[5] = {QStringLiteral("序号"), QStringLiteral("请选择上传的文件(可上传的格式：jpg、gif、png、bmp、[swf])"),
                               QStringLiteral("文件描述(可空)"), QStringLiteral("旋转"), QStringLiteral("操 作")};
    int left = uploadframeparts::kGridLeft;
    for (int c = 0; c < 5; ++c) {
        label(frmUpload, titles[c], left + 60, titleTop, uploadframeparts::kColumnWidths[size_t(c)] - 120, 300);
        left += uploadframeparts::kColumnWidths[size_t(c)];
    }
    label(frmUpload, QStringLiteral("若为空则默认为上传文件的文件名"), uploadframeparts::kGridLeft + 6300, titleTop + 270, 2700, 270);
    QLabel* labTableNote = label(frmUpload, QStringLiteral("每次最多可上传10个文件，若多于10个可分多次上传。"), uploadframeparts::kGridLeft, 7590, 6000, 240);
    labHowToSelect = label(frmUpload, QStringLiteral("如何一次选多张图片上传？"), 6300, 7590, 3000, 240);
    labHowToSelect->setToolTip(QStringLiteral(
        "点击任意一个“浏览”按钮，在弹出文件选择框后，按住“Ctrl”键，然后用鼠标点选多个图像文件，或者按住“Shift”键进行批量选择(点第一个再点最后一个)。"));
    for (QWidget* w : {static_cast<QWidget*>(labTableNote), static_cast<QWidget*>(labHowToSelect)}) m_tableRows.add(w, uploadframeparts::kUnderStatusLine, 1, 0);

    for (int i = 0; i < kSlotCount; ++i) {
        const size_t s = size_t(i);
        const int top = kRowTop + i * kRowStep + 90;
        grdUpLoad->item(i + 1, 0)->setTextAlignment(Qt::AlignCenter);
        txtPath[s] = new QLineEdit(frmUpload);
        place(txtPath[s], uploadframeparts::kGridLeft + 660, top, 3900, 330);
        cmdSearch[s] = button(frmUpload, QStringLiteral("浏览..."), uploadframeparts::kGridLeft + 4620, top, 900, 330);
        picView[s] = new QWidget(frmUpload);
        place(picView[s], uploadframeparts::kGridLeft + 5640, top - 135, uploadslots::kThumbSide, uploadslots::kThumbSide);
        picView[s]->hide();
        imgView[s] = new QLabel(picView[s]);
        imgView[s]->setScaledContents(true);
        imgView[s]->setMouseTracking(true);
        imgView[s]->installEventFilter(this);
        txtMemo[s] = new QLineEdit(frmUpload);
        place(txtMemo[s], uploadframeparts::kGridLeft + 6360, top, 2580, 330);
        cmdLeft[s] = button(frmUpload, QStringLiteral("↺"), uploadframeparts::kGridLeft + 9060, top, 630, 330);
        cmdLeft[s]->setToolTip(QStringLiteral("逆时针旋转90度"));
        cmdRight[s] = button(frmUpload, QStringLiteral("↻"), uploadframeparts::kGridLeft + 9750, top, 630, 330);
        cmdRight[s]->setToolTip(QStringLiteral("顺时针旋转90度"));
        cmdLeft[s]->setEnabled(false);
        cmdRight[s]->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(cmdLeft[s]), static_cast<QWidget*>(cmdRight[s]), static_cast<QWidget*>(txtPath[s])}) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
        cmdOperation[s] = button(frmUpload, QStringLiteral("取 消"), uploadframeparts::kGridLeft + 10560, top, 1080, 330);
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
    m_tableRows.add(Label5, uploadframeparts::kUnderStatusLine, 1, 0);
    for (QWidget* box : picUpload) m_tableRows.add(box, uploadframeparts::kUnderStatusLine, 1, 0);
}

void UploadFrame::buildStatusLine() {
    labSlotStatus = label(frmUpload, QString(), uploadframeparts::kGridLeft, 0, 0, 300);
    // As wide as the table, ending before the command column, whose run commands may stand beside it.
    labSlotStatus->setGeometry(grdUpLoad->x(), grdUpLoad->geometry().bottom() + 1 + uploadframeparts::kStatusGap,
                               twips::ToPixels(uploadframe::kUploadButtonLeft) - uploadframeparts::kStatusGap - grdUpLoad->x(), labSlotStatus->height());
    labSlotStatus->hide();
    for (QWidget* w : {cmdUploadFiles, cmdReSelect, cmdCloseUpload}) m_tableRows.add(w, uploadframeparts::kRunCommands, 1, 0);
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
    picMsg = panel(frmUpload, QStringLiteral("正在读取本地数据，读取完成后您可以旋转图像，然后请点“上传”按钮上传图像。"), 3000, uploadframeparts::kCheckPanelTop, 7200, 900);
    picNetToService = panel(this, QStringLiteral("正在处理数据，请您稍候..."), 5400, 4500, 4500, 780);
    picWait = panel(frmUpload, QString(), 3000, uploadframeparts::kRunPanelTop, 7200, 1800);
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
