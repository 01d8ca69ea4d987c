#include "platform/ui/labeltext.h"
#include "celleditor/ui/celleditorwindow.h"

#include "albums/ui/albums_entry.h"
#include "celleditor/ui/materialswindow.h"
#include "celleditor/ui/picturedialogs.h"
#include "celleditor/ui/previewcopies.h"
#include "foundation/settings.h"
#include "celleditor/ui/webcapturewindow.h"
#include "celleditor/ui/writetextwindow.h"
#include "mainwindow/ui/teachpanel.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/vbtext.h"
#include "platform/workaside.h"
#include "platform/ui/webbrowser.h"
#include "platform/ui/hintplacement.h"
#include "platform/ui/wheeltoscrollbar.h"
#include "platform/ui/windowgeometry.h"
#include "site/sitemodel.h"
#include "site/ui/site_entry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <algorithm>

namespace {

QComboBox* NewList(QWidget* parent, const QStringList& items, bool editable = false) {
    auto* c = new QComboBox(parent);
    c->setEditable(editable);
    c->addItems(items);
    return c;
}

// Shows text in an editable list's box with the entry that holds it (none when no entry does) as
// the current one: the box alone would leave the list opening on its first entry.
void ShowListText(QComboBox* list, const QString& text) {
    list->setCurrentIndex(list->findText(text));
    list->setEditText(text);
}

QStringList Numbers(std::initializer_list<int> values) {
    QStringList out;
    for (int v : values) out << QString::number(v);
    return out;
}

void Swatch(QLabel* label, const QColor& c) {
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
    label->setProperty("colour", c);
}

QColor SwatchColor(const QLabel* label) { return label->property("colour").value<QColor>(); }

QWidget* NewLine(QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setStyleSheet(QStringLiteral("background-color: red;"));
    w->hide();
    return w;
}

QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        w->setParent(row);
        l->addWidget(w);
    }
    l->addStretch();
    return row;
}

}  // namespace

CellEditorWindow::CellEditorWindow(QWidget* parent) : QDialog(parent) {
    using namespace CellCanvas;
    using twips::ToPixels;
    setWindowTitle(QStringLiteral("区域设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The canvas: a fixed viewport over picFrame, which the two scroll bars move.
    picSet = new QWidget(this);
    picSet->setFixedSize(ToPixels(kHScrollWidth + 255), ToPixels(kVScrollHeight + 255));
    auto* viewport = new QWidget(picSet);
    viewport->setGeometry(0, 0, ToPixels(kFrameWidth), ToPixels(kFrameHeight));
    picFrame = new QWidget(viewport);
    picFrame->setGeometry(0, 0, ToPixels(kFrameWidth), ToPixels(kFrameHeight));
    picView = new QWidget(picFrame);
    webView = new WebBrowser(picView);
    webView->setSilent(true);
    previewCopies = new PreviewCopies(this);
    webView->page()->setUrlRequestInterceptor(previewCopies);
    picViewLineS = NewLine(picFrame);
    picViewLineX = NewLine(picFrame);
    picViewLineZ = NewLine(picFrame);
    picViewLineY = NewLine(picFrame);
    hscPic = new QScrollBar(Qt::Horizontal, picSet);
    hscPic->setGeometry(0, ToPixels(kFrameHeight), ToPixels(kHScrollWidth), ToPixels(255));
    hscPic->setEnabled(false);
    vscPic = new QScrollBar(Qt::Vertical, picSet);
    vscPic->setGeometry(ToPixels(kFrameWidth), 0, ToPixels(255), ToPixels(kVScrollHeight));
    vscPic->setEnabled(false);
    connect(hscPic, &QScrollBar::valueChanged, this, [this](int v) { hscPic_Change(v); });
    connect(vscPic, &QScrollBar::valueChanged, this, [this](int v) { vscPic_Change(v); });
    // The bars count twips: an arrow moves the canvas 20 pixels and a page its viewport's size,
    // not a fifteenth of a pixel.
    hscPic->setSingleStep(300);
    hscPic->setPageStep(kHScrollWidth);
    vscPic->setSingleStep(300);
    vscPic->setPageStep(kVScrollHeight);

    picPicInfo = new QWidget(picFrame);
    // The wheel over the canvas (its settings, the cell's surroundings), and over the cell's page
    // when the page cannot use it, moves the canvas as its bar does.
    (new WheelToScrollBar(vscPic, {viewport, picFrame, picPicInfo, picView}, twips::kPerPixel))->watch(webView);
    picPicInfo->setGeometry(0, 0, ToPixels(kFrameWidth), ToPixels(kInfoHeight));
    auto* info = new QVBoxLayout(picPicInfo);
    // Tight, so that every row fits the panel's fixed height.
    info->setContentsMargins(6, 2, 6, 2);
    info->setSpacing(2);

    txtBJ = new QLineEdit(this);
    cmdSearchBJ = new QPushButton(QStringLiteral("浏览 [背景图]"), this);
    CmdBJSC = new QPushButton(QStringLiteral("从素材库中选择"), this);
    cmdBJXZ = new QPushButton(QStringLiteral("在背景图片上写字"), this);
    cmdDelBJ = new QPushButton(QStringLiteral("删除背景"), this);
    picSetBJ = Row(picPicInfo, {new QLabel(QStringLiteral("背景图片")), txtBJ, cmdSearchBJ, CmdBJSC, cmdBJXZ, cmdDelBJ});
    labBJInfo = new QLabel(kBackgroundInfoDesign, this);
    for (int i = 0; i < 4; ++i) {
        cmdUploadAreaPic[size_t(i)] = new QPushButton(QStringLiteral("上传图片"), this);
        cmdUploadAreaPic[size_t(i)]->hide();
    }
    picSetBJInfo = Row(picPicInfo, {labBJInfo, cmdUploadAreaPic[0], cmdUploadAreaPic[1], cmdUploadAreaPic[2]});
    picSetBJInfo->hide();

    txtQJ = new QLineEdit(this);
    cmdSearchQJ = new QPushButton(QStringLiteral("浏览 [前景图]"), this);
    cmdQJSC = new QPushButton(QStringLiteral("从素材库中选择"), this);
    cmdQJXZ = new QPushButton(QStringLiteral("在前景图片上写字"), this);
    cmdDelQJ = new QPushButton(QStringLiteral("删除前景"), this);
    txtQJW = new QLineEdit(this);
    labQJW = new QLabel(this);
    txtQJH = new QLineEdit(this);
    txtQJ->setMinimumWidth(ToPixels(2400));
    txtQJW->setFixedWidth(ToPixels(600));
    txtQJH->setFixedWidth(ToPixels(600));
    labQJH = new QLabel(this);
    cobQJSP = NewList(this, {QStringLiteral("居中"), QStringLiteral("左对齐"), QStringLiteral("右对齐")});
    cobQJCZ = NewList(this, {QStringLiteral("居中"), QStringLiteral("顶端"), QStringLiteral("底端")});
    cheFlash = new QCheckBox(QStringLiteral("Flash背景透明"), this);
    cheFlash->setChecked(true);
    // Two rows: the picture's source, then its size and alignment; one row cut the buttons short.
    picSetQJ = new QWidget(picPicInfo);
    auto* qj = new QVBoxLayout(picSetQJ);
    qj->setContentsMargins(0, 0, 0, 0);
    qj->addWidget(Row(picSetQJ, {new QLabel(QStringLiteral("前景图片")), txtQJ, cmdSearchQJ, cmdQJSC, cmdQJXZ, cmdDelQJ}));
    qj->addWidget(Row(picSetQJ, {new QLabel(QStringLiteral("宽")), txtQJW, labQJW, new QLabel(QStringLiteral("高")), txtQJH,
                                 labQJH, cobQJSP, cobQJCZ, cheFlash}));
    cheFlash->hide();
    picSet12QJ = Row(picPicInfo, {new QLabel(kForeground12Note), cmdUploadAreaPic[3]});
    picSet12QJ->hide();

    txtTxt = new QPlainTextEdit(this);
    txtTxt->setFixedHeight(ToPixels(900));
    cobTC = NewList(this, {QStringLiteral("在前景图之下"), QStringLiteral("在前景图之上")});
    cobTxtSP = NewList(this, {QStringLiteral("居中"), QStringLiteral("左对齐"), QStringLiteral("右对齐")});
    cobTxtCZ = NewList(this, {QStringLiteral("居中"), QStringLiteral("顶端"), QStringLiteral("底端")});
    txtBJS = new QLineEdit(QStringLiteral("0"), this);
    txtBJX = new QLineEdit(QStringLiteral("0"), this);
    txtBJZ = new QLineEdit(QStringLiteral("0"), this);
    txtBJY = new QLineEdit(QStringLiteral("0"), this);
    for (QLineEdit* box : {txtBJS, txtBJX, txtBJZ, txtBJY}) box->setFixedWidth(ToPixels(600));
    cobFontSize = NewList(this, Numbers({8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 36, 42, 48, 54, 60, 66, 72, 78}), true);
    ShowListText(cobFontSize, QStringLiteral("16"));
    cobFont = NewList(this, {});
    labFontColor = new QLabel(this);
    Swatch(labFontColor, Qt::black);
    cmdSetFontColor = new QPushButton(QStringLiteral("字体颜色"), this);
    labFontBackColor = new QLabel(this);
    Swatch(labFontBackColor, Qt::white);
    cmdSetBackColor = new QPushButton(QStringLiteral("背景颜色"), this);
    cheBackStyle = new QCheckBox(QStringLiteral("无背景色"), this);
    cheBackStyle->setChecked(true);
    cobFontType = NewList(this, {QStringLiteral("常规"), QStringLiteral("斜体"), QStringLiteral("粗体"), QStringLiteral("粗斜体")});
    cheUnderline = new QCheckBox(QStringLiteral("下划线"), this);
    cheStrikethru = new QCheckBox(QStringLiteral("删除线"), this);
    cobTX1 = NewList(this, {QStringLiteral("无"), QStringLiteral("艺术字1"), QStringLiteral("艺术字2")});
    cobTX2 = NewList(this, {QStringLiteral("无"), QStringLiteral("从右向左"), QStringLiteral("从左向右"),
                            QStringLiteral("从下向上"), QStringLiteral("从上向下")});
    cobSpeed = NewList(this, kSpeedItems);
    labSpeed = new QLabel(QStringLiteral("速度"), this);
    chkShowViewLine = new QCheckBox(QStringLiteral("显示参考线"), this);
    cmdViewTxt = new QPushButton(QStringLiteral("预览文字效果"), this);
    cmdDelTxt = new QPushButton(QStringLiteral("删除文字"), this);
    picText = new QWidget(picPicInfo);
    auto* text = new QVBoxLayout(picText);
    text->setContentsMargins(0, 0, 0, 0);
    auto* textTop = Row(picText, {new QLabel(QStringLiteral("插入文字")), txtTxt});
    text->addWidget(textTop);
    text->addWidget(Row(picText, {cobTC, cobTxtSP, cobTxtCZ, new QLabel(QStringLiteral("边距： ")),
                                  new QLabel(QStringLiteral("上")), txtBJS, new QLabel(QStringLiteral("下")), txtBJX,
                                  new QLabel(QStringLiteral("左")), txtBJZ, new QLabel(QStringLiteral("右")), txtBJY}));
    text->addWidget(Row(picText, {cobFontSize, cobFont, labFontColor, cmdSetFontColor, labFontBackColor, cmdSetBackColor,
                                  cheBackStyle, cobFontType, cheUnderline, cheStrikethru}));
    text->addWidget(Row(picText, {cobTX1, cobTX2, labSpeed, cobSpeed, chkShowViewLine, cmdViewTxt, cmdDelTxt}));
    cobSpeed->hide();
    labSpeed->hide();
    auto* textInfo = new BrokenLabel(kTextInfoNote, this);
    picSetTextInfo = Row(picPicInfo, {textInfo});
    picSetTextInfo->hide();
    for (QWidget* w : {picSetBJ, picSetBJInfo, picSetQJ, picSet12QJ, picText, picSetTextInfo}) info->addWidget(w);
    info->addStretch();

    cmdReSet = new QPushButton(QStringLiteral("&R.重新设置"), this);
    cmdOK = new QPushButton(QStringLiteral("&U.应用到网站中"), this);
    cmdReSet->setEnabled(false);
    cmdOK->setEnabled(false);
    cmdQuit = new QPushButton(QStringLiteral("&B.返 回"), this);
    labANQ = new QLabel(QStringLiteral("<a href=\"#\">常见问题解答...</a>"), this);
    labSize = new QLabel(this);
    webAD = new WebBrowser(this);
    webAD->setFixedHeight(ToPixels(900));
    // The strip shows the page's one screen: its bars lie outside, as its border does.
    webAD->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    cmdOpenTeach = new QPushButton(QStringLiteral("打开教程"), this);
    cmdCloseTeach = new QPushButton(QStringLiteral("关闭教程"), this);
    cmdCloseTeach->hide();

    auto* bottom = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(labSize), static_cast<QWidget*>(labANQ)}) bottom->addWidget(w);
    bottom->addStretch();
    for (QWidget* w : {cmdOpenTeach, cmdCloseTeach, cmdReSet, cmdOK, cmdQuit}) bottom->addWidget(w);
    // The strip or tutorial and the canvas scroll where the screen has not the room for both; the
    // command row stays in sight under them.
    auto* body = m_body = new windowgeometry::ScrolledBody(this);
    auto* content = new QWidget(body);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(webAD);
    column->addWidget(picSet);
    // Room the window has beyond its content goes under it, not between its parts.
    column->addStretch(1);
    body->setWidget(content);
    // A turn over the strip's page scrolls the body as over the rest.
    (new WheelToScrollBar(body->verticalScrollBar(), {}, 1))->watchStrip(webAD);
    // A tutorial opened where the window has no room for it moves the canvas down under the
    // body's foot: the body follows, once laid out, so that the cell stays in sight.
    connect(body->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] {
                QTimer::singleShot(0, this, [this] {
                    fitCanvasToBody();
                    keepPreviewInSight();
                });
            });
    body->installEventFilter(this);
    auto* main = new QVBoxLayout(this);
    main->addWidget(body, 1);
    main->addLayout(bottom);

    teachpicTeach = teachpanel::CreateCellEditorPanel(this);
    teachpicTeach->hide();
    teachpicTeach->dockInLayout(column, 0, webAD);
    // Before the panel's own handling: the window's height given back on closing is the one the
    // whole canvas asks for.
    teachpicTeach->installEventFilter(this);

    // The hint box lies in the settings area beside the text box it explains, and scrolls with it.
    picOpeMsg = new QFrame(picPicInfo);
    picOpeMsg->setObjectName(QStringLiteral("hintBox"));
    static_cast<QFrame*>(picOpeMsg)->setFrameShape(QFrame::Box);
    picOpeMsg->setAutoFillBackground(true);
    auto* hint = new QGridLayout(picOpeMsg);
    labOpeMsg = new QLabel(QStringLiteral("提示："), picOpeMsg);
    chkIKnowOpe = new QCheckBox(QStringLiteral("我知道了，请不要再提示我了"), picOpeMsg);
    cmdClosOpeMsg = new QPushButton(QStringLiteral("&C.关闭"), picOpeMsg);
    imgCloseOpe = new QPushButton(QStringLiteral("×"), picOpeMsg);
    imgCloseOpe->setFlat(true);
    hint->addWidget(labOpeMsg, 0, 0);
    hint->addWidget(imgCloseOpe, 0, 1, Qt::AlignTop | Qt::AlignRight);
    hint->addWidget(chkIKnowOpe, 1, 0);
    hint->addWidget(cmdClosOpeMsg, 1, 1);
    picOpeMsg->hide();
    // A tutorial panel opened or closed moves the text box; the hint follows it.
    // The text hint follows the text box, and the tutorial panel it keeps off.
    hintplacement::FollowControl(picOpeMsg, [this] { placeHint(); }, {teachpicTeach});

    connectTextHandlers();
    connectPictureHandlers();
    connectCommandHandlers();
    wireView();

    logic.canvasRoom = canvasRoom();
    logic.Form_Load();
    teachpicTeach->fitWindowAtOneSize();
}

CellEditorWindow::~CellEditorWindow() {
    // However it went (a test deletes it unclosed), nothing it held stays.
    previewShown();
    releasePicture();
}

// The controls call the logic's handlers straight, each from the signal that only the member's own
// action emits (clicked, activated, textEdited), so that every set from code is quiet by itself and
// the logic runs a handler itself where a set stands for one. The text box alone has no such
// signal: setText keeps it quiet.
void CellEditorWindow::connectTextHandlers() {
    connect(cheBackStyle, &QCheckBox::clicked, this, [this] { logic.cheBackStyle_Click(); });
    connect(cobTX2, &QComboBox::activated, this, [this] { logic.cobTX2_Click(); });
    // The text panel's lists and boxes: mark changed, and preview once ready.
    for (QComboBox* list : {cobFont, cobFontType, cobSpeed, cobTC, cobTxtCZ, cobTxtSP})
        connect(list, &QComboBox::activated, this, [this] { logic.styleChanged(); });
    for (const auto& [box, flag] : styleBoxes())
        connect(box, &QCheckBox::clicked, this, [this] { logic.styleChanged(); });
    connect(cobTX1, &QComboBox::activated, this, [this] { logic.readyChange(); });
    connect(txtTxt, &QPlainTextEdit::textChanged, this, [this] { logic.txtTxt_Change(); });
    // Choosing a font size from the list runs its Click; typing one is checked as typed.
    connect(cobFontSize, &QComboBox::activated, this, [this] { logic.styleChanged(); });
    connect(cobFontSize->lineEdit(), &QLineEdit::textEdited, this, [this] { logic.cobFontSize_Change(); });
    cobFontSize->setInsertPolicy(QComboBox::NoInsert);
    cobFontSize->installEventFilter(this);
    cobFontSize->lineEdit()->installEventFilter(this);
    connect(cmdSetFontColor, &QPushButton::clicked, this, [this] { logic.cmdSetFontColor_Click(); });
    connect(cmdSetBackColor, &QPushButton::clicked, this, [this] { logic.cmdSetBackColor_Click(); });
    connect(cmdDelTxt, &QPushButton::clicked, this, [this] { logic.cmdDelTxt_Click(); });
    // The margin boxes: 0 top (txtBJS), 1 bottom, 2 left, 3 right.
    for (int side = 0; side < 4; ++side)
        connect(marginBox(side), &QLineEdit::textEdited, this, [this, side] { logic.marginChanged(side); });
    connect(chkShowViewLine, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* l : {picViewLineS, picViewLineX, picViewLineZ, picViewLineY}) l->setVisible(on);
    });
    connect(cmdViewTxt, &QPushButton::clicked, this, [this] { logic.CreateViewHtml(); });
}

// The member's own actions only, as for the text panel.
void CellEditorWindow::connectPictureHandlers() {
    for (QComboBox* list : {cobQJCZ, cobQJSP})
        connect(list, &QComboBox::activated, this, [this] { logic.readyChange(); });
    connect(cheFlash, &QCheckBox::clicked, this, [this] { logic.cheFlash_Click(); });
    connect(cmdDelBJ, &QPushButton::clicked, this, [this] { logic.cmdDelBJ_Click(); });
    connect(cmdDelQJ, &QPushButton::clicked, this, [this] { logic.cmdDelQJ_Click(); });
    connect(txtQJW, &QLineEdit::textEdited, this, [this] { logic.foreSizeChanged(true); });
    connect(txtQJH, &QLineEdit::textEdited, this, [this] { logic.foreSizeChanged(false); });
    // Enter moves on: width, height, then the horizontal alignment; each move leaves a box.
    connect(txtQJW, &QLineEdit::returnPressed, this, [this] { txtQJH->setFocus(); });
    connect(txtQJH, &QLineEdit::returnPressed, this, [this] { cobQJSP->setFocus(); });
    txtQJW->installEventFilter(this);
    txtQJH->installEventFilter(this);
    connect(txtBJ, &QLineEdit::textChanged, this, [this](const QString& t) { txtBJ->setToolTip(t); });
    connect(txtQJ, &QLineEdit::textChanged, this, [this](const QString& t) { txtQJ->setToolTip(t); });
    connect(cmdSearchBJ, &QPushButton::clicked, this, [this] { pickPicture([this] { logic.cmdSearchBJ_Click(); }); });
    connect(cmdSearchQJ, &QPushButton::clicked, this, [this] { pickPicture([this] { logic.cmdSearchQJ_Click(); }); });
    // The materials library, and text written on the picture, for the background or the foreground.
    connect(CmdBJSC, &QPushButton::clicked, this, [this] { logic.openMaterials(false); });
    connect(cmdQJSC, &QPushButton::clicked, this, [this] { logic.openMaterials(true); });
    connect(cmdBJXZ, &QPushButton::clicked, this, [this] { logic.writeText(false); });
    connect(cmdQJXZ, &QPushButton::clicked, this, [this] { logic.writeText(true); });
    for (int i = 0; i < 4; ++i)
        connect(cmdUploadAreaPic[size_t(i)], &QPushButton::clicked, this,
                [this, i] { logic.cmdUploadAreaPic_Click(i); });
}

void CellEditorWindow::connectCommandHandlers() {
    connect(cmdReSet, &QPushButton::clicked, this, [this] { logic.cmdReSet_Click(); });
    for (QPushButton* close : {cmdClosOpeMsg, imgCloseOpe})
        connect(close, &QPushButton::clicked, this, [this] { logic.cmdClosOpeMsg_Click(); });
    connect(labANQ, &QLabel::linkActivated, this, [this] { logic.labANQ_Click(); });
    connect(cmdOpenTeach, &QPushButton::clicked, this, [this] { cmdOpenTeach_Click(); });
    connect(cmdCloseTeach, &QPushButton::clicked, this, [this] { cmdCloseTeach_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { logic.cmdOK_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, &QDialog::close);
}

void CellEditorWindow::wireView() {
    CellEditorView& v = logic.view;
    v.controls = MemberHook(this, &CellEditorWindow::controls);
    v.showPublishDialog = MemberHook(this, &CellEditorWindow::showPublishDialog);
    v.showPreviewPage = MemberHook(this, &CellEditorWindow::showPreviewPage);
    v.refreshPreview = MemberHook(this, &CellEditorWindow::refreshPreview);
    v.layOutCanvas = MemberHook(this, &CellEditorWindow::layOutCanvas);
    v.placeGuideLines = MemberHook(this, &CellEditorWindow::placeGuideLines);
    v.showAd = MemberHook(this, &CellEditorWindow::showAd);
    v.showPanels = MemberHook(this, &CellEditorWindow::showPanels);
    v.showTextHint = MemberHook(this, &CellEditorWindow::showTextHint);
    v.hideTextHint = MemberHook(this, &CellEditorWindow::hideTextHint);
    v.startTutorial = MemberHook(this, &CellEditorWindow::startTutorial);
    v.enableCommands = MemberHook(this, &CellEditorWindow::enableCommands);
    v.showCellSize = MemberHook(this, &CellEditorWindow::showCellSize);
    v.setForeSize = MemberHook(this, &CellEditorWindow::setForeSize);
    v.setForeAlignment = MemberHook(this, &CellEditorWindow::setForeAlignment);
    v.focusForeSize = MemberHook(this, &CellEditorWindow::focusForeSize);
    v.showFlashBox = MemberHook(this, &CellEditorWindow::showFlashBox);
    v.tickFlashBox = MemberHook(this, &CellEditorWindow::tickFlashBox);
    v.showForeWriteButton = MemberHook(this, &CellEditorWindow::showForeWriteButton);
    v.setPathText = MemberHook(this, &CellEditorWindow::setPathText);
    v.showForegroundAdvice = MemberHook(this, &CellEditorWindow::showForegroundAdvice);
    v.offerCrop = MemberHook(this, &CellEditorWindow::offerCrop);
    v.showMaterials = MemberHook(this, &CellEditorWindow::showMaterials);
    v.captureWebPicture = MemberHook(this, &CellEditorWindow::captureWebPicture);
    v.writeTextOnPicture = MemberHook(this, &CellEditorWindow::writeTextOnPicture);
    v.openUploadWindow = MemberHook(this, &CellEditorWindow::openUploadWindow);
    v.setText = MemberHook(this, &CellEditorWindow::setText);
    v.setTextPanel = MemberHook(this, &CellEditorWindow::setTextPanel);
    v.setFontList = MemberHook(this, &CellEditorWindow::setFontList);
    v.resetMargin = MemberHook(this, &CellEditorWindow::resetMargin);
    v.setFontSizeText = MemberHook(this, &CellEditorWindow::setFontSizeText);
    v.setFontColor = MemberHook(this, &CellEditorWindow::setFontColor);
    v.setBackColor = MemberHook(this, &CellEditorWindow::setBackColor);
    v.showSpeed = MemberHook(this, &CellEditorWindow::showSpeed);
}

QLineEdit* CellEditorWindow::marginBox(int side) const {
    switch (side) {
    case 0: return txtBJS;
    case 1: return txtBJX;
    case 2: return txtBJZ;
    default: return txtBJY;
    }
}

// ---- the canvas and the preview

PublishOutcome CellEditorWindow::showPublishDialog() { return OpenPublishDialog(this); }

void CellEditorWindow::showPreviewPage(const QString& path) {
    preparePreviewCopies();
    webView->Navigate(path);
}

void CellEditorWindow::refreshPreview() {
    preparePreviewCopies();
    webView->refresh();
}

void CellEditorWindow::preparePreviewCopies() {
    const CellEditorSnapshot e = logic.snapshot();
    const CellBlockValues block = ReadCellBlock(e.record.mid(CellRecordEntry::FirstBlockRow, CellBlock::Rows));
    const QSize cell(vb::CInt(e.record.value(CellRecordEntry::Width)).value_or(0),
                     vb::CInt(e.record.value(CellRecordEntry::Height)).value_or(0));
    previewCopies->prepare(block.background, cell, true);
    previewCopies->prepare(block.foreground,
                             QSize(vb::CInt(e.foreWidth).value_or(0), vb::CInt(e.foreHeight).value_or(0)), false);
}

void CellEditorWindow::layOutCanvas(const CanvasLayout& canvas) {
    m_canvas = canvas;
    showCanvas();
    vscPic->setValue(canvas.vscOpening);
}

void CellEditorWindow::showCanvas() {
    using namespace CellCanvas;
    using twips::ToPixels;
    const CanvasLayout& canvas = m_canvas;
    const int cut = m_canvasCut;
    // The viewport, its bars and their box grow with it beyond the design's size.
    const int wider = ToPixels(canvas.viewportWidth) - ToPixels(kHScrollWidth);
    const int taller = ToPixels(canvas.viewportHeight) - ToPixels(kVScrollHeight) - cut;
    picSet->setFixedSize(ToPixels(kHScrollWidth + 255) + wider, ToPixels(kVScrollHeight + 255) + taller);
    picFrame->parentWidget()->resize(ToPixels(kFrameWidth) + wider, ToPixels(kFrameHeight) + taller);
    hscPic->setGeometry(0, ToPixels(kFrameHeight) + taller, ToPixels(kHScrollWidth) + wider, ToPixels(255));
    vscPic->setGeometry(ToPixels(kFrameWidth) + wider, 0, ToPixels(255), ToPixels(kVScrollHeight) + taller);
    hscPic->setPageStep(canvas.viewportWidth);
    vscPic->setPageStep(canvas.viewportHeight - twips::FromPixels(cut));
    picFrame->resize(ToPixels(canvas.frameWidth), ToPixels(canvas.frameHeight));
    hscPic->setEnabled(canvas.hscEnabled);
    hscPic->setMaximum(canvas.hscMax);
    // A bar that scrolls nothing, under a cell as narrow as the viewport, is no use to show.
    hscPic->setVisible(canvas.hscEnabled);
    vscPic->setEnabled(canvas.vscEnabled || cut > 0);
    vscPic->setMaximum(canvas.vscMax + twips::FromPixels(cut));
    const QRect v = canvas.view;
    picView->setGeometry(ToPixels(v.left()), ToPixels(v.top()), ToPixels(v.width()), ToPixels(v.height()));
    webView->setGeometry(0, 0, ToPixels(v.width() + kBrowserExtra), ToPixels(v.height() + kBrowserExtra));
}

void CellEditorWindow::placeGuideLines(const QRect& v, const GuideLines& guides) {
    using twips::ToPixels;
    picViewLineS->setGeometry(ToPixels(v.left()), ToPixels(guides.top), ToPixels(v.width()), 1);
    picViewLineX->setGeometry(ToPixels(v.left()), ToPixels(guides.bottom), ToPixels(v.width()), 1);
    picViewLineZ->setGeometry(ToPixels(guides.left), ToPixels(v.top()), 1, ToPixels(v.height()));
    picViewLineY->setGeometry(ToPixels(guides.right), ToPixels(v.top()), 1, ToPixels(v.height()));
}

void CellEditorWindow::showAd(const QString& url) { webAD->Navigate(url); }

void CellEditorWindow::showPanels(const CellPanels& p) {
    if (p.backgroundInfo) {
        if (!p.backgroundNote.isEmpty()) labBJInfo->setText(p.backgroundNote);
        picSetBJ->hide();
        picSetBJInfo->show();
        if (p.uploadButton >= 0) cmdUploadAreaPic[size_t(p.uploadButton)]->show();
    }
    if (p.foreground12) {
        picSetQJ->hide();
        picSet12QJ->show();
        cmdUploadAreaPic[3]->show();
        picText->hide();
    }
    if (p.textInfo) {
        picText->hide();
        picSetTextInfo->show();
    }
}

void CellEditorWindow::showTextHint(const QString& text) {
    using twips::ToPixels;
    QFont f = labOpeMsg->font();
    f.setPointSize(11);
    labOpeMsg->setFont(f);
    // The stored text breaks its line with a carriage return.
    labOpeMsg->setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    picOpeMsg->adjustSize();
    picOpeMsg->move(ToPixels(1110), ToPixels(75));
    placeHint();
    picOpeMsg->show();
    picOpeMsg->raise();
}

void CellEditorWindow::hideTextHint() { picOpeMsg->hide(); }

void CellEditorWindow::startTutorial() {
    // Every load starts the player over from its first chapter.
    teachpicTeach->setTeachChapter(0);
    teachpicTeach->openFirstTimes(UcsTeachPicture, [this] { cmdOpenTeach_Click(); });
}

void CellEditorWindow::enableCommands(bool enabled) {
    cmdOK->setEnabled(enabled);
    cmdReSet->setEnabled(enabled);
}

// ---- the foreground row

void CellEditorWindow::showCellSize(const QString& label, const QString& width, const QString& height) {
    labSize->setText(label);
    labQJW->setText(QStringLiteral("≤") + width);
    labQJH->setText(QStringLiteral("≤") + height);
}

void CellEditorWindow::setForeSize(bool width, const QString& text) { foreSizeBox(width)->setText(text); }

void CellEditorWindow::setForeAlignment(bool vertical, int item) { foreAlignmentList(vertical)->setCurrentIndex(item); }

void CellEditorWindow::focusForeSize(bool width, bool selectAll) {
    QLineEdit* box = foreSizeBox(width);
    box->setFocus();
    if (selectAll) box->selectAll();
    else box->end(false);
}

void CellEditorWindow::showFlashBox(bool shown) { cheFlash->setVisible(shown); }

void CellEditorWindow::tickFlashBox(bool ticked) { cheFlash->setChecked(ticked); }

void CellEditorWindow::showForeWriteButton(bool shown) { cmdQJXZ->setVisible(shown); }

// ---- picture sources

void CellEditorWindow::setPathText(bool foreground, const QString& text) { pathBox(foreground)->setText(text); }

void CellEditorWindow::showForegroundAdvice() {
    ForegroundAdviceDialog advice(this);
    advice.exec();
}

bool CellEditorWindow::offerCrop(bool foreground, const CropSource& source) {
    return OfferPictureCrop(foreground, source, this);
}

void CellEditorWindow::showMaterials(bool reload) {
    if (reload) MaterialsWindow::unload();
    ShowMaterialsLibrary(this);
}

void CellEditorWindow::captureWebPicture(const QSize& size) {
    WebCaptureWindow capture(size, this);
    capture.exec();
}

void CellEditorWindow::writeTextOnPicture(const QString& width, const QString& height) {
    WriteTextWindow dialog(width, height, this);
    // Its picture is read as it is made, while this window shows: closed meanwhile, it goes with
    // nothing else shown.
    if (!dialog.readGivenUp()) dialog.exec();
}

void CellEditorWindow::openUploadWindow(bool sized) {
    if (sized) OpenSizedUploadWindow(this);
    else OpenUploadWindow(this);
}

// ---- the text panel

// Every control the logic reads.
CellEditorSnapshot CellEditorWindow::controls() const {
    CellEditorSnapshot s;
    // The box keeps a line break as LF; the text layer and the stored text know CR LF.
    s.text = txtTxt->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    s.panel = textPanel();
    s.foreWidth = txtQJW->text();
    s.foreHeight = txtQJH->text();
    s.flashTicked = cheFlash->isChecked();
    s.foreVertical = cobQJCZ->currentIndex();
    s.foreHorizontal = cobQJSP->currentIndex();
    s.backgroundPath = txtBJ->text();
    s.foregroundPath = txtQJ->text();
    // Not the widget's visibility, which is false while the window itself is hidden.
    s.flashShown = !cheFlash->isHidden();
    s.commandsEnabled = cmdOK->isEnabled();
    s.hintTicked = chkIKnowOpe->isChecked();
    return s;
}

void CellEditorWindow::setText(const QString& text, bool caretAtEnd) {
    const QSignalBlocker block(txtTxt);
    txtTxt->setPlainText(text);
    if (caretAtEnd) txtTxt->moveCursor(QTextCursor::End);
}

TextPanelState CellEditorWindow::textPanel() const {
    TextPanelState s;
    s.layer = cobTC->currentIndex();
    s.alignH = cobTxtSP->currentIndex();
    s.alignV = cobTxtCZ->currentIndex();
    for (int side = 0; side < 4; ++side) s.margins[size_t(side)] = marginBox(side)->text();
    s.fontSize = cobFontSize->currentText();
    s.font = cobFont->currentText();
    s.fontType = cobFontType->currentIndex();
    for (const auto& [box, flag] : styleBoxes()) s.*flag = box->isChecked();
    s.art = cobTX1->currentIndex();
    s.scrolling = cobTX2->currentIndex();
    s.speed = cobSpeed->currentIndex();
    s.fontColor = SwatchColor(labFontColor);
    s.backColor = SwatchColor(labFontBackColor);
    s.noBackColor = cheBackStyle->isChecked();
    return s;
}

void CellEditorWindow::setTextPanel(const TextPanelState& s) {
    cobTC->setCurrentIndex(s.layer);
    cobTxtSP->setCurrentIndex(s.alignH);
    cobTxtCZ->setCurrentIndex(s.alignV);
    for (int side = 0; side < 4; ++side) marginBox(side)->setText(s.margins[size_t(side)]);
    ShowListText(cobFontSize, s.fontSize);
    if (int i = cobFont->findText(s.font); i >= 0) cobFont->setCurrentIndex(i);
    cobFontType->setCurrentIndex(s.fontType);
    for (const auto& [box, flag] : styleBoxes()) box->setChecked(s.*flag);
    cobTX1->setCurrentIndex(s.art);
    cobTX2->setCurrentIndex(s.scrolling);
    cobSpeed->setCurrentIndex(s.speed);
    Swatch(labFontColor, s.fontColor);
    Swatch(labFontBackColor, s.backColor);
    cheBackStyle->setChecked(s.noBackColor);
}

void CellEditorWindow::setFontList(const QStringList& fonts, int selected) {
    cobFont->addItems(fonts);
    cobFont->setCurrentIndex(selected);
}

void CellEditorWindow::resetMargin(int side) {
    QLineEdit* box = marginBox(side);
    box->setText(QStringLiteral("0"));
    box->setFocus();
    box->selectAll();
}

// Quiet as it is: setText emits no textEdited, so the typed-size check does not run again.
void CellEditorWindow::setFontSizeText(const QString& text) { cobFontSize->lineEdit()->setText(text); }

void CellEditorWindow::setFontColor(const QColor& c) { Swatch(labFontColor, c); }

void CellEditorWindow::setBackColor(const QColor& c) {
    Swatch(labFontBackColor, c);
    cheBackStyle->setChecked(false);
}

void CellEditorWindow::showSpeed(bool shown) {
    cobSpeed->setVisible(shown);
    labSpeed->setVisible(shown);
}

// ---- the window's own

void CellEditorWindow::placeHint() {
    // The text hint explains the text box; off the tutorial panel, which is no control itself.
    if (!txtTxt->isVisibleTo(this)) return;
    // Placed against the settings as they lie unscrolled, since the box scrolls with them: a place
    // chosen while they are scrolled (the window moved meanwhile) is cut to what shows then, over
    // the controls that scroll under it.
    const int top = picFrame->y();
    picFrame->move(picFrame->x(), 0);
    hintplacement::PlaceHint({picOpeMsg, txtTxt, {teachpicTeach}, {}});
    picFrame->move(picFrame->x(), top);
}

QSize CellEditorWindow::canvasRoom() {
    using namespace CellCanvas;
    // Measured at the design's canvas with the strip shown, as every load starts: one cell, one size.
    if (QLayout* l = layout()) l->activate();
    // Beside the canvas, the width of the body's bar, which a tutorial opened without room brings.
    const QSize bar(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0);
    const QSize spare = (windowgeometry::RoomFor(this) - sizeHint() - bar).expandedTo(QSize(0, 0));
    return {kHScrollWidth + twips::FromPixels(spare.width()), kVScrollHeight + twips::FromPixels(spare.height())};
}

void CellEditorWindow::fitCanvasToBody() {
    using namespace CellCanvas;
    using twips::ToPixels;
    QWidget* content = m_body->widget();
    int cut = 0;
    // Measured only in the body's own size: before the window shows, its body has a made-up one.
    if (m_body->isVisible() && content->layout()) {
        content->layout()->activate();
        const int lacking = content->sizeHint().height() + m_canvasCut - m_body->viewport()->height();
        // The settings and a few lines of the cell stay in sight.
        const int most = ToPixels(m_canvas.viewportHeight - kInfoHeight) - 4 * fontMetrics().height();
        cut = std::clamp(lacking, 0, std::max(0, most));
    }
    if (cut == m_canvasCut) return;
    const int grown = cut - m_canvasCut;
    m_canvasCut = cut;
    showCanvas();
    if (grown > 0) {
        // The cell's foot brought up into the shorter viewport as the body would have scrolled it,
        // but never its top out of it.
        const int seen = picFrame->parentWidget()->height();
        const QRect cell = picView->geometry();
        int value = ToPixels(vscPic->value());
        if (cell.bottom() + 1 > value + seen) value = cell.bottom() + 1 - seen;
        value = std::min(value, cell.top());
        vscPic->setValue(std::clamp(twips::FromPixels(value), vscPic->value(), vscPic->maximum()));
    }
}

void CellEditorWindow::keepPreviewInSight() {
    QWidget* viewport = picFrame->parentWidget();
    QRect part = QRect(picView->mapTo(viewport, QPoint(0, 0)), picView->size()) & viewport->rect();
    if (part.isEmpty()) return;
    part.translate(viewport->mapTo(m_body->widget(), QPoint(0, 0)));
    QScrollBar* bar = m_body->verticalScrollBar();
    const int seen = m_body->viewport()->height();
    int value = bar->value();
    // Its foot brought up into sight, but never its top out of it.
    if (part.bottom() + 1 > value + seen) value = part.bottom() + 1 - seen;
    if (part.top() < value) value = part.top();
    bar->setValue(value);
}

bool CellEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_body && event->type() == QEvent::Resize) ||
        (watched == teachpicTeach && (event->type() == QEvent::HideToParent || event->type() == QEvent::ShowToParent))) {
        if (event->type() == QEvent::HideToParent) {
            m_canvasCut = 0;
            showCanvas();
        } else {
            QTimer::singleShot(0, this, [this] { fitCanvasToBody(); });
        }
    }
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtQJW) logic.txtQJW_LostFocus();
        else if (watched == txtQJH) logic.txtQJH_LostFocus();
        else if (watched == cobFontSize || watched == cobFontSize->lineEdit()) logic.cobFontSize_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void CellEditorWindow::hscPic_Change(int value) {
    using twips::ToPixels;
    picFrame->move(-ToPixels(value), picFrame->y());
    // The settings area stays at the canvas's left edge while the cell scrolls sideways.
    picPicInfo->move(ToPixels(value), picPicInfo->y());
}

void CellEditorWindow::vscPic_Change(int value) { picFrame->move(picFrame->x(), -twips::ToPixels(value)); }

void CellEditorWindow::cmdOpenTeach_Click() {
    teachpicTeach->openPanel(cmdOpenTeach, cmdCloseTeach);
}

void CellEditorWindow::cmdCloseTeach_Click() {
    teachpicTeach->closePanel(cmdOpenTeach, cmdCloseTeach, UcsTeachPicture);
}

void CellEditorWindow::pickPicture(const std::function<void()>& pick) {
    pick();
    // The preview shows a large photo only once its page has loaded it: the wait cursor of the
    // picture's read lasts until then.
    if (m_previewWait || !webView->isLoading()) return;
    m_previewWait = ShowWaitCursor();
    connect(webView, &WebBrowser::documentComplete, this, &CellEditorWindow::previewShown, Qt::SingleShotConnection);
}

void CellEditorWindow::previewShown() {
    if (!m_previewWait) return;
    EndWaitCursorAfterPaints(std::exchange(m_previewWait, 0));
}

void CellEditorWindow::Form_Unload() {
    previewShown();
    MaterialsWindow::unload();
    // What the window read of a picture goes with it.
    releasePicture();
    teachpicTeach->teachTimer1->stop();
    teachpicTeach->teachTimer2->stop();
}

// Every way out (the close box, Escape, the return button) ends here: the dialog's close runs reject.
void CellEditorWindow::reject() {
    if (!m_closing) {
        if (!logic.Form_QueryUnload()) return;  // an apply that did not go through keeps the edits open
        m_closing = true;
        Form_Unload();
    }
    QDialog::reject();
}
