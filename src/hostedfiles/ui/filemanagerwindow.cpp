#include "hostedfiles/ui/filemanagerwindow.h"

#include "albums/ui/albums_entry.h"
#include "blogs/ui/blogs_entry.h"
#include "hostedfiles/ui/singlefileuploadwindow.h"
#include "hostedfiles/ui/descriptioneditorwindow.h"
#include "hostedfiles/ui/hostedfiles_entry.h"
#include "platform/ui/windowgeometry.h"
#include "platform/hookcheck.h"
#include "platform/linebreaking.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/hintplacement.h"
#include "platform/ui/labeltext.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/listnote.h"
#include "platform/ui/webbrowser.h"
#include "platform/ui/wheeltoscrollbar.h"

#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTextLayout>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString kCopyTip = QStringLiteral("把此文件的网络地址复制到剪贴板中");
const QString kRenewTip = QStringLiteral("重新上传此文件");

void place(QWidget* w, int left, int top, int width, int height) {
    using twips::ToPixels;
    w->setGeometry(ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height));
}
void moveTo(QWidget* w, int left, int top) { w->move(twips::ToPixels(left), twips::ToPixels(top)); }

// How far below its top a label of one line sets its baseline.
int TextAscent(const QLabel* l) {
    QTextLayout layout(l->text(), l->font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const int height = line.isValid() ? int(std::ceil(line.height())) : l->fontMetrics().height();
    const int ascent = line.isValid() ? int(std::lround(line.ascent())) : l->fontMetrics().ascent();
    // Centred in its height, as a label sets its text.
    return (l->contentsRect().height() - height) / 2 + ascent;
}

QColor FromOleColour(unsigned c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void SetBackColour(QWidget* w, unsigned c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, FromOleColour(c));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

enum { kNodeKeyRole = Qt::UserRole + 1 };

// The album name's room in the title row, which a longer name widens.
constexpr int kPicDirWidth = 1380;
// The width a row of a tab page has in the design, kept to fit it to its page.
constexpr char kDesignWidth[] = "designWidth";
// The thumbnails' scroll range without a hint's room, in twips.
constexpr int kThumbnailScroll = 1500;
// The band made in the thumbnails' canvas, apart from the tab pages' (by their index).
constexpr int kCanvasBand = -1;

}  // namespace

FileManagerWindow::FileManagerWindow(QWidget* parent) : QDialog(parent) {
    using twips::ToPixels;
    setWindowTitle(QStringLiteral("图像管理"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(ToPixels(13620), ToPixels(8175));

    picAD = new QFrame(this);
    place(picAD, 0, 0, 13620, 1215);
    webAD = new WebBrowser(picAD);
    place(webAD, -30, -30, 13875, 2490);

    tvwDir = new QTreeWidget(this);
    place(tvwDir, 0, 1230, 2730, 6480);
    tvwDir->setHeaderHidden(true);
    tvwDir->setMouseTracking(true);
    tvwDir->viewport()->installEventFilter(this);

    tabFile = new QTabWidget(this);
    place(tabFile, 2745, 1215, 10860, 6480);
    auto* tab0 = new QWidget;
    auto* tab1 = new QWidget;
    tabFile->addTab(tab0, QStringLiteral("缩略图"));
    tabFile->addTab(tab1, QStringLiteral("列 表"));
    // The pages are what the tab control's frame leaves of it, which the style decides: rows end
    // at their page's edge when it is narrower than the design's (see eventFilter).
    tab0->installEventFilter(this);
    tab1->installEventFilter(this);
    buildTitleRow(tab0);
    buildThumbnails(tab0);
    buildInfoBox();
    buildFileList(tab1);
    buildCommands();
    buildPanels();

    // The insert hint stands in the thumbnails' page too, in the band over them: a band under their
    // first row would leave the viewport too low for that row and the band together once the
    // delete hint's band shows as well, and the thumbnails do not scroll to show a box.
    buildHintBox(0, tab0);
    buildHintBox(1, this);
    // The delete and page hints name the thumbnails' title row, and show with that page.
    buildHintBox(2, tab0);
    // The bands' rows: the tab pages' under their band, the canvas's second and third rows of
    // thumbnails under its band.
    m_bandRows.add(Picture1, 0, 1, -1);
    m_bandRows.add(srcFile, 0, 0, -1);
    m_bandRows.add(grdFile, 1, 1, -1);
    m_bandRows.add(picFile, kCanvasBand, 0, 1);
    for (QWidget* w : {static_cast<QWidget*>(linRow[0]), static_cast<QWidget*>(linRow[1])}) m_bandRows.add(w, kCanvasBand, 1, 0);
    for (int k = 5; k < 15; ++k) m_bandRows.add(picPicInfo[k], kCanvasBand, 1, 0);
    labMsgSN = new QLabel(QStringLiteral("0"), picOpeMsg[0]);
    labMsgSN->hide();

    connectHandlers();
    wireView();

    windowgeometry::OpenOverScreen(this);
}

// A row of a tab page, placed by the design's twips: the pages start below the tab bar, while the
// design's tops count from the control's top.
void FileManagerWindow::placeOnTab(QWidget* w, int left, int top, int width, int height) const {
    const int tabBar = twips::FromPixels(tabFile->tabBar()->sizeHint().height());
    place(w, left, std::max(0, top - tabBar), width, height);
    w->setProperty(kDesignWidth, w->width());
}

void FileManagerWindow::buildTitleRow(QWidget* page) {
    using twips::ToPixels;
    picTitle = new QFrame(page);
    placeOnTab(picTitle, 60, 345, 10755, 345);
    auto* labTitle = new QLabel(QStringLiteral("当前相册："), picTitle);
    moveTo(labTitle, 60, 75);
    labPicDir = new QLabel(picTitle);
    place(labPicDir, 990, 75, kPicDirWidth, 225);
    const struct {
        ClickableLabel** label;
        const char* caption;
        int left;
    } paging[] = {{&labGoTop, "首页", 2385}, {&labPageUp, "上一页", 2805}, {&labPageDown, "下一页", 3390},
                  {&labGoEnd, "末页", 3975}};
    for (const auto& p : paging) {
        *p.label = new ClickableLabel(QString::fromUtf8(p.caption), picTitle);
        moveTo(*p.label, p.left, 75);
        (*p.label)->hide();
    }
    // The page line 第1页/共0页, its parts placed one after another.
    int lineLeft = 4440;
    for (QLabel** part : {&labP1, &labPS, &labP2, &labAllPS, &labP3}) {
        const QString text = part == &labP1 ? QStringLiteral("第")
                             : part == &labP2 ? QStringLiteral("页/共")
                             : part == &labP3 ? QStringLiteral("页")
                                              : QStringLiteral("0");
        *part = new QLabel(text, picTitle);
        moveTo(*part, lineLeft, 75);
        (*part)->adjustSize();
        lineLeft += twips::FromPixels((*part)->width());
    }
    placePageLine();
    labGoto = new QLabel(QStringLiteral("转到第      页"), picTitle);
    moveTo(labGoto, 6060, 75);
    cobPage = new QComboBox(picTitle);
    cobPage->setEditable(true);
    place(cobPage, 6630, 15, 510, 315);
    cmdGotoPage = new QPushButton(QStringLiteral("确定"), picTitle);
    place(cmdGotoPage, 7350, 15, 495, 315);
    placeGotoLine();
    labGoto->hide();
    cobPage->hide();
    cmdGotoPage->hide();
    cheSelectAll = new QCheckBox(QStringLiteral("全选"), picTitle);
    moveTo(cheSelectAll, 7950, 45);
    // As wide as its box and caption: an unsized child counts 100 px and pushed the delete button
    // past the row's end.
    cheSelectAll->adjustSize();
    cmdDelSelectFiles = new QPushButton(QStringLiteral("删除选定的文件"), picTitle);
    place(cmdDelSelectFiles, 8790, 15, 1800, 315);
    // Each piece after the album's name at its design place, or further right as the name reaches.
    m_titleRow = std::make_unique<SpreadRow>(labPicDir);
    for (const QList<QWidget*>& group : QList<QList<QWidget*>>{
             {labGoTop}, {labPageUp}, {labPageDown}, {labGoEnd}, {labP1, labPS, labP2, labAllPS, labP3}, {labGoto, cobPage, cmdGotoPage}, {cheSelectAll}})
        m_titleRow->add(group);
    m_titleRow->keepInside(cmdDelSelectFiles, ToPixels(1800));
}

void FileManagerWindow::buildThumbnails(QWidget* page) {
    Picture1 = new QFrame(page);
    placeOnTab(Picture1, 60, 690, 10755, 5760);
    picFile = new QFrame(Picture1);
    place(picFile, 0, 0, 10530, 6945);
    picFile->setMouseTracking(true);
    picFile->installEventFilter(this);
    srcFile = new QScrollBar(Qt::Vertical, Picture1);
    place(srcFile, 10455, 0, 255, 5715);
    srcFile->setRange(0, kThumbnailScroll);
    srcFile->setSingleStep(1500);
    srcFile->setPageStep(1500);
    // The wheel over the thumbnails (a turn their cells leave) moves them as their bar does.
    new WheelToScrollBar(srcFile, {Picture1, picFile}, twips::kPerPixel);
    for (int k = 0; k < 15; ++k) buildCell(k);
    for (int i = 0; i < 2; ++i) {
        linRow[i] = new QFrame(picFile);
        place(linRow[i], 0, i == 0 ? 2265 : 4500, 10530, 15);
        linRow[i]->setStyleSheet(QStringLiteral("border: none; border-top: 1px dotted #808080;"));
    }
    // Over the first row of cells, where the album's files would show first.
    labFilesHeld = new ListNote(picFile, QMargins(twips::ToPixels(600), twips::ToPixels(600), twips::ToPixels(600), 0),
                                Qt::AlignHCenter | Qt::AlignTop);
}

// The box that tells a thumbnail's file: its name, size, upload day, address and code.
void FileManagerWindow::buildInfoBox() {
    picFileInfo = new QFrame(picFile);
    picFileInfo->setFrameShape(QFrame::Box);
    place(picFileInfo, 0, 0, kInfoBoxWidth, 1500);
    SetBackColour(picFileInfo, kInfoColourOriginal);
    labShowFileName = new QLabel(picFileInfo);
    place(labShowFileName, 90, 60, 2100, 225);
    labShowSize = new QLabel(picFileInfo);
    place(labShowSize, 2250, 60, 900, 225);
    labShowUpLoadDay = new QLabel(picFileInfo);
    place(labShowUpLoadDay, 90, 330, 3300, 225);
    auto* urlCaption = new QLabel(QStringLiteral("网址："), picFileInfo);
    moveTo(urlCaption, 90, 660);
    txtShowURL = new QLineEdit(picFileInfo);
    txtShowURL->setReadOnly(true);
    place(txtShowURL, 630, 630, 2940, 285);
    cmdCopyURL = new QPushButton(QStringLiteral("复制"), picFileInfo);
    place(cmdCopyURL, 3660, 615, 690, 315);
    auto* codeCaption = new QLabel(QStringLiteral("代码："), picFileInfo);
    moveTo(codeCaption, 90, 1065);
    txtShowCode = new QLineEdit(picFileInfo);
    txtShowCode->setReadOnly(true);
    place(txtShowCode, 630, 1035, 2940, 285);
    cmdCopyCode = new QPushButton(QStringLiteral("复制"), picFileInfo);
    place(cmdCopyCode, 3660, 1020, 690, 315);
    labCloss = new ClickableLabel(QStringLiteral("×关闭"), picFileInfo);
    moveTo(labCloss, 3750, 60);
    picFileInfo->hide();

}

void FileManagerWindow::buildFileList(QWidget* page) {
    grdFile = new FlexGrid(page);
    placeOnTab(grdFile, 60, 345, 10740, 4515);
    grdFile->setFormatString(FileListFormat());
    grdFile->setCols(kFileListColumns);
    grdFile->setRows(2);
    picGridPicInfo = new QFrame(page);
    placeOnTab(picGridPicInfo, 45, 4875, 10740, 1545);
    fraDir = new QGroupBox(QStringLiteral("当前目录"), picGridPicInfo);
    place(fraDir, 60, 30, 2250, 1500);
    labDir = new QLabel(QStringLiteral("根目录"), fraDir);
    place(labDir, 120, 600, 2000, 300);
    picGrdView = new QFrame(picGridPicInfo);
    picGrdView->setFrameShape(QFrame::Box);
    place(picGrdView, 2430, 30, 1500, 1500);
    imgFileView = new QLabel(picGrdView);
    txtGridMemo = new QLineEdit(QStringLiteral("------------------------"), picGridPicInfo);
    place(txtGridMemo, 4185, 630, 2385, 225);
    imgGridURL = NewCaptionButton(picGridPicInfo, QStringLiteral("复制"), kCopyTip);
    place(imgGridURL, 4155, 915, 600, 330);
    imgGridRenew = NewCaptionButton(picGridPicInfo, QStringLiteral("替换"), kRenewTip);
    place(imgGridRenew, 4860, 915, 600, 330);
    imgGridPutIn = NewCaptionButton(picGridPicInfo, QStringLiteral("插入"), QStringLiteral("点击把图片插入到模板中"));
    place(imgGridPutIn, 5505, 915, 600, 330);

}

// The upload and close commands and the copy target's choice under the tree.
void FileManagerWindow::buildCommands() {
    picUpLoadPicture = NewCaptionButton(this, QStringLiteral("上传图片"), QStringLiteral("把图片上传到网络服务器中"));
    place(picUpLoadPicture, 6390, 1200, 1515, 345);
    cmdClose = new QPushButton(QStringLiteral("&C.关 闭"), this);
    place(cmdClose, 12480, 1200, 930, 315);

    Label4 = new QLabel(QStringLiteral("复制网址、代码或插入时的操作对象："), this);
    moveTo(Label4, 690, 7830);
    optYT = new QRadioButton(QStringLiteral("原图"), this);
    moveTo(optYT, 3690, 7800);
    optYT->setToolTip(QStringLiteral("插入或复制网址的图像的大小为原图的实际大小。"));
    optYT->setChecked(true);
    optSLT = new QRadioButton(QStringLiteral("缩略图"), this);
    moveTo(optSLT, 4530, 7800);
    // The choices follow the caption's last character, in a font wider than the design's too.
    Label4->adjustSize();
    const int shift = std::max(0, Label4->geometry().right() + 4 - optYT->x());
    optYT->move(optYT->x() + shift, optYT->y());
    optSLT->move(optSLT->x() + shift, optSLT->y());
    optSLT->setToolTip(QStringLiteral("插入或复制网址的图像的大小为缩略图的大小。"));

}

// The please-wait panels.
void FileManagerWindow::buildPanels() {
    picNetToService = new QFrame(this);
    picNetToService->setFrameShape(QFrame::Box);
    place(picNetToService, 4410, 2490, 6075, 870);
    SetBackColour(picNetToService, 0xFFFFFF);
    auto* wait = new QLabel(QStringLiteral("正在处理数据，请您稍候..."), picNetToService);
    place(wait, 1200, 300, 4500, 300);
    picNetToService->hide();

    picLoadInfo = new QFrame(this);
    picLoadInfo->setFrameShape(QFrame::Box);
    place(picLoadInfo, 3435, 2460, 6825, 885);
    SetBackColour(picLoadInfo, 0xFFFFFF);
    labState = new QLabel(QStringLiteral("正在加载数据，请您稍候..."), picLoadInfo);
    place(labState, 240, 90, 6300, 255);
    proDL = new QProgressBar(picLoadInfo);
    place(proDL, 240, 435, 6300, 255);
    proDL->setRange(0, 100);
    proDL->setTextVisible(false);
    m_progress = std::make_unique<ProgressBarProgress>(proDL);
    picLoadInfo->hide();

}

void FileManagerWindow::buildCell(int k) {
    QFrame* cell = picPicInfo[k] = new QFrame(picFile);
    place(cell, 30 + 2085 * (k % 5), 75 + 2295 * (k / 5), 2055, 2100);
    picView[k] = new QFrame(cell);
    picView[k]->setFrameShape(QFrame::Box);
    place(picView[k], 277, 15, 1500, 1500);
    imgView[k] = new QLabel(picView[k]);
    imgView[k]->setMouseTracking(true);
    imgView[k]->installEventFilter(this);
    imgView[k]->setCursor(Qt::PointingHandCursor);
    picView[k]->setMouseTracking(true);
    cell->setMouseTracking(true);
    cell->installEventFilter(this);
    txtMemo[k] = new QLineEdit(cell);
    place(txtMemo[k], 30, 1545, 1995, 225);
    txtMemo[k]->installEventFilter(this);
    txtMemo[k]->setMouseTracking(true);
    cheSelect[k] = new QCheckBox(cell);
    place(cheSelect[k], 30, 1845, 195, 195);
    imgPutIn[k] = NewCaptionButton(cell, QStringLiteral("插入"), QStringLiteral("点击把图片插入到模板中"));
    place(imgPutIn[k], 270, 1800, 555, 270);
    imgURL[k] = NewCaptionButton(cell, QStringLiteral("复制"), kCopyTip);
    place(imgURL[k], 885, 1800, 555, 270);
    imgRenew[k] = NewCaptionButton(cell, QStringLiteral("替换"), kRenewTip);
    place(imgRenew[k], 1500, 1800, 525, 270);
    picEdit[k] = NewCaptionButton(cell, QStringLiteral("✎"), QStringLiteral("编辑图片描述信息"));
    place(picEdit[k], 1830, 1530, 225, 195);
    cell->hide();
}

QWidget* FileManagerWindow::hintTarget(int hint) const {
    const std::pair<int, QWidget*> targets[] = {{13, tvwDir}, {14, cmdDelSelectFiles}, {15, labPageDown}, {16, imgPutIn[0]}};
    for (const auto& [setting, control] : targets)
        if (setting == hint) return control;
    return nullptr;
}

void FileManagerWindow::buildHintBox(int i, QWidget* parent) {
    QFrame* box = picOpeMsg[i] = new QFrame(parent);
    box->setObjectName(QStringLiteral("hintBox"));
    box->setFrameShape(QFrame::Box);
    place(box, 0, 0, 4500, 1875);
    SetBackColour(box, 0xE1FFFF);
    labOpeMsg[i] = new QLabel(QStringLiteral("提示："), box);
    // Clear of the close mark at its top right.
    place(labOpeMsg[i], 120, 120, 4080, 1170);
    chkIKnowOpe[i] = new QCheckBox(QStringLiteral("我知道了，请不要再提示我了"), box);
    moveTo(chkIKnowOpe[i], 120, 1320);
    cmdClosOpeMsg[i] = new QPushButton(QStringLiteral("&C.关闭"), box);
    place(cmdClosOpeMsg[i], 3420, 1320, 900, 375);
    imgCloseOpe[i] = new ClickableLabel(QStringLiteral("×"), box);
    imgCloseOpe[i]->setToolTip(QStringLiteral("关闭"));
    moveTo(imgCloseOpe[i], 4260, 30);
    box->hide();
    // Placed again whenever the control it names, the page or the window moves.
    hintplacement::FollowControl(box, [this, i] {
        if (m_placeHint[size_t(i)]) m_placeHint[size_t(i)]();
    });
}

void FileManagerWindow::connectHandlers() {
    connect(tvwDir, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tvwDir_NodeClick(node); });
    connect(tabFile, &QTabWidget::currentChanged, this, [this] {
        // The other page's controls and band: the shown boxes placed again.
        layOutPage([this] {
            tabFile_Click();
            for (QFrame* box : picOpeMsg) hintplacement::PlaceAgain(box);
        });
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // Queued: the upload window may unload this window (a new album), and the label's own mouse
    // handler must not run on after it.
    picUpLoadPicture->onClick = [this] { QTimer::singleShot(0, this, [this] { picUpLoadPicture_Click(); }); };
    connect(optYT, &QRadioButton::clicked, this, [this] { logic.optYT_Click(); });
    connect(optSLT, &QRadioButton::clicked, this, [this] { logic.optSLT_Click(); });
    labCloss->onClick = [this] { logic.HideInfoBox(); };
    connect(srcFile, &QScrollBar::valueChanged, this, &FileManagerWindow::srcFile_Change);
    labGoTop->onClick = [this] { layOutPage([this] { logic.labGoTop_Click(); }); };
    labPageUp->onClick = [this] { layOutPage([this] { logic.labPageUp_Click(); }); };
    labPageDown->onClick = [this] { layOutPage([this] { logic.labPageDown_Click(); }); };
    labGoEnd->onClick = [this] { layOutPage([this] { logic.labGoEnd_Click(); }); };
    connect(cmdGotoPage, &QPushButton::clicked, this, [this] { layOutPage([this] { cmdGotoPage_Click(); }); });
    connect(grdFile, &QTableWidget::cellClicked, this, [this] { logic.grdFile_Click(); });
    connect(cheSelectAll, &QCheckBox::clicked, this, [this] { logic.cheSelectAll_Click(); });
    connect(cmdDelSelectFiles, &QPushButton::clicked, this, [this] { logic.cmdDelSelectFiles_Click(); });
    connectCellHandlers();
    imgGridURL->onClick = [this] { logic.imgGridURL_Click(); };
    imgGridPutIn->onClick = [this] { logic.imgGridPutIn_Click(); };
    connect(grdFile, &QTableWidget::cellDoubleClicked, this, [this] { logic.ViewListRow(); });
    connect(cmdCopyURL, &QPushButton::clicked, this, [this] { logic.CopyInfoText(0, txtShowURL->text()); });
    connect(cmdCopyCode, &QPushButton::clicked, this, [this] { logic.CopyInfoText(1, txtShowCode->text()); });
    imgFileView->installEventFilter(this);
    imgGridRenew->onClick = [this] { logic.ReplaceFile(15); };
    for (int i = 0; i < 3; ++i) {
        connect(cmdClosOpeMsg[i], &QPushButton::clicked, this, [this, i] { logic.CloseHintBox(i); });
        imgCloseOpe[i]->onClick = [this, i] { logic.CloseHintBox(i); };
    }
}

void FileManagerWindow::connectCellHandlers() {
    for (int k = 0; k < 15; ++k) {
        connect(cheSelect[k], &QCheckBox::clicked, this, [this, k] { logic.cheSelect_Click(k); });
        imgURL[k]->onClick = [this, k] { logic.imgURL_Click(k); };
        picEdit[k]->onClick = [this, k] { logic.picEdit_Click(k); };
        imgPutIn[k]->onClick = [this, k] { logic.imgPutIn_Click(k); };
        imgRenew[k]->onClick = [this, k] { logic.ReplaceFile(k); };
    }
}

void FileManagerWindow::srcFile_Change(int value) { picFile->move(0, -twips::ToPixels(value)); }

void FileManagerWindow::wireView() {
    wireTree();
    wireHints();
    wireThumbnails();
    wireFileList();
    wireInfoBox();
    wireOtherWindows();
}

void FileManagerWindow::wireTree() {
    FileManagerView& v = logic.view;
    v.clearTree = MemberHook(this, &FileManagerWindow::clearTree);
    v.addTreeNode = MemberHook(this, &FileManagerWindow::addTreeNode);
    v.setAlbumName = MemberHook(this, &FileManagerWindow::setAlbumName);
    v.showNetToService = MemberHook(this, &FileManagerWindow::showNetToService);
    v.showLoadInfo = MemberHook(this, &FileManagerWindow::showLoadInfo);
    v.loadProgress = MemberHook(this, &FileManagerWindow::loadProgress);
    v.navigateAd = MemberHook(this, &FileManagerWindow::navigateAd);
    v.hideInsertButtons = MemberHook(this, &FileManagerWindow::hideInsertButtons);
    v.closeWindow = [this] { close(); };
}

void FileManagerWindow::wireHints() {
    FileManagerView& v = logic.view;
    v.controls = MemberHook(this, &FileManagerWindow::controls);
    v.showHintBox = MemberHook(this, &FileManagerWindow::showHintBox);
    v.hideHintBox = MemberHook(this, &FileManagerWindow::hideHintBox);
    v.clearHintTick = MemberHook(this, &FileManagerWindow::clearHintTick);
    v.setMsgSN = MemberHook(this, &FileManagerWindow::setMsgSN);
}

void FileManagerWindow::wireThumbnails() {
    FileManagerView& v = logic.view;
    v.clearCell = MemberHook(this, &FileManagerWindow::clearCell);
    v.fillCell = MemberHook(this, &FileManagerWindow::fillCell);
    v.hideCell = MemberHook(this, &FileManagerWindow::hideCell);
    v.setCellTicked = MemberHook(this, &FileManagerWindow::setCellTicked);
    v.setSelectAll = MemberHook(this, &FileManagerWindow::setSelectAll);
    v.setPageLine = MemberHook(this, &FileManagerWindow::setPageLine);
    v.setPagingLinks = MemberHook(this, &FileManagerWindow::setPagingLinks);
    v.fillPageCombo = MemberHook(this, &FileManagerWindow::fillPageCombo);
    v.scrollToTop = MemberHook(this, &FileManagerWindow::scrollToTop);
}

void FileManagerWindow::wireFileList() {
    FileManagerView& v = logic.view;
    v.fillFileList = MemberHook(this, &FileManagerWindow::fillFileList);
    v.showListHeld = MemberHook(this, &FileManagerWindow::showListHeld);
    v.showListRow = MemberHook(this, &FileManagerWindow::showListRow);
    v.selectFirstListRow = MemberHook(this, &FileManagerWindow::selectFirstListRow);
    v.removeListRow = MemberHook(this, &FileManagerWindow::removeListRow);
    v.setGridMemo = MemberHook(this, &FileManagerWindow::setGridMemo);
    v.setGridPicture = MemberHook(this, &FileManagerWindow::setGridPicture);
    v.showGridButtons = MemberHook(this, &FileManagerWindow::showGridButtons);
}

void FileManagerWindow::wireInfoBox() {
    FileManagerView& v = logic.view;
    v.setInfoBackColour = MemberHook(this, &FileManagerWindow::setInfoBackColour);
    v.hideInfoBox = MemberHook(this, &FileManagerWindow::hideInfoBox);
    v.showInfoBox = MemberHook(this, &FileManagerWindow::showInfoBox);
    v.selectFromSecond = MemberHook(this, &FileManagerWindow::selectFromSecond);
}

void FileManagerWindow::wireOtherWindows() {
    FileManagerView& v = logic.view;
    v.openReplacement = MemberHook(this, &FileManagerWindow::openReplacement);
    v.viewThroughPage = MemberHook(this, &FileManagerWindow::viewThroughPage);
    v.viewAddress = MemberHook(this, &FileManagerWindow::viewAddress);
    v.openDescriptionEditor = MemberHook(this, &FileManagerWindow::OpenDescriptionEditor);
    v.handToMicroBlogWriter = MemberHook(this, &FileManagerWindow::handToMicroBlogWriter);
    v.handToBlogWriter = &FileManagerWindow::handToBlogWriter;
}

void FileManagerWindow::clearTree() { tvwDir->clear(); }

void FileManagerWindow::addTreeNode(const AlbumTreeNode& n) {
    QTreeWidgetItem* item = nullptr;
    if (n.parentKey.isEmpty()) {
        item = new QTreeWidgetItem(tvwDir, QStringList{n.text});
        item->setForeground(0, QColor(255, 0, 0));
    } else {
        const auto roots = tvwDir->findItems(QStringLiteral("*"), Qt::MatchWildcard);
        for (QTreeWidgetItem* root : roots)
            if (root->data(0, kNodeKeyRole).toString() == n.parentKey) item = new QTreeWidgetItem(root, QStringList{n.text});
    }
    if (!item) return;
    item->setData(0, kNodeKeyRole, n.key);
    if (n.parentKey.isEmpty()) item->setExpanded(true);
    if (item->parent()) item->parent()->setExpanded(true);
}

void FileManagerWindow::setAlbumName(const QString& name) {
    labDir->setText(name);
    labPicDir->setText(name);
    layOutTitleRow();
}

void FileManagerWindow::layOutTitleRow() {
    using twips::ToPixels;
    // A long album name takes the room it needs, as high as the captions beside it, so that its
    // text stands on their baseline; the pieces after it move up only as far as it reaches.
    labPicDir->resize(std::max(ToPixels(kPicDirWidth), labPicDir->fontMetrics().horizontalAdvance(labPicDir->text()) + 2),
                      labP1->height());
    m_titleRow->layOut(picTitle->width() - 2);
}

void FileManagerWindow::showNetToService(bool on) {
    picNetToService->setVisible(on);
    picNetToService->raise();
    if (on) picNetToService->repaint();
}

void FileManagerWindow::showLoadInfo(bool on) {
    picLoadInfo->setVisible(on);
    picLoadInfo->raise();
    if (on) picLoadInfo->repaint();
}

DownloadProgress* FileManagerWindow::loadProgress() { return m_progress.get(); }

void FileManagerWindow::navigateAd(const QString& address) { webAD->Navigate(address); }

void FileManagerWindow::hideInsertButtons() {
    for (int k = 0; k < 15; ++k) {
        imgPutIn[k]->hide();
        moveTo(imgURL[k], 465, 1800);
        moveTo(imgRenew[k], 1230, 1800);
    }
    imgGridPutIn->hide();
}

void FileManagerWindow::showHintBox(int box, int hint, const QString& text, int left, int top) {
    labeltext::ShowBroken(labOpeMsg[box], text);
    // Beside the control the hint names, off every other control and the other box that shows:
    // the delete hint and the insert hint show together, each by its own control.
    m_placeHint[size_t(box)] = [this, box, hint, left, top] { placeHintBox(box, hint, left, top); };
    picOpeMsg[box]->show();
    picOpeMsg[box]->raise();
    m_placeHint[size_t(box)]();
}

void FileManagerWindow::placeHintBox(int i, int hint, int left, int top) {
    QFrame* box = picOpeMsg[i];
    moveTo(box, left, top);
    QWidget* target = hintTarget(hint);
    // The band on the page that shows the box; the thumbnails stay scrolled where the member has
    // them.
    const auto room = [this](int pixels, int tab) { setHintRoom(pixels, 0, tab); };
    if (!target) {
        if (hintplacement::IsLayingOut(this)) room(0, 0);
        return;
    }
    // The title row's texts stay readable too, and so does the other box that shows.
    QList<const QWidget*> keepOff;
    for (const QLabel* l : picTitle->findChildren<QLabel*>()) keepOff << l;
    for (const QFrame* other : picOpeMsg)
        if (other != box && !other->isHidden()) keepOff << other;
    // The boxes stay off the thumbnails: scrolled, they would come under a box.
    keepOff << Picture1;
    // The band opens on the page that shows the box: the thumbnails' page for a box on it, the
    // current page for a box of the window.
    const int tab = box->parentWidget() == this ? tabFile->currentIndex() : 0;
    hintplacement::PlaceHint({box, target, keepOff, [room, tab](int pixels) { room(pixels, tab); }});
}

void FileManagerWindow::setHintRoom(int page, int canvas, int tab) {
    if (page == 0) tab = 0;
    if (m_hintRoom == std::tuple(page, canvas, tab)) return;
    m_hintRoom = {page, canvas, tab};
    m_bandRows.apply([=](int band) { return band == kCanvasBand ? canvas : band == tab ? page : 0; });
    srcFile->setMaximum(kThumbnailScroll + twips::FromPixels((tab == 0 ? page : 0) + canvas));
}

void FileManagerWindow::hideHintBox(int box) {
    // The band made for it stays while the member's pointer stands on what its going would move:
    // the rows it moved, the band included (the rows at their design places and where they stand).
    picOpeMsg[box]->hide();
    m_bandRows.giveBackWhenStill(this, [this] { layOutPage([] {}); });
}

void FileManagerWindow::layOutPage(const std::function<void()>& change) {
    const hintplacement::LayingOut layingOut(this);
    change();
    // The band goes with the last box that shows.
    const auto [page, canvas, tab] = m_hintRoom;
    const bool shown = std::any_of(std::begin(picOpeMsg), std::end(picOpeMsg), [](const QFrame* b) { return !b->isHidden(); });
    setHintRoom(shown ? page : 0, canvas, tab);
}

FileManagerControls FileManagerWindow::controls() const {
    FileManagerControls c;
    c.listTabShown = tabFile->currentIndex() == 1;
    c.currentListRow = grdFile->row();
    c.pageDownVisible = labPageDown->isVisibleTo(this);
    c.thumbnailChosen = optSLT->isChecked();
    c.selectAllTicked = cheSelectAll->isChecked();
    for (size_t box = 0; box < c.hintTicked.size(); ++box) c.hintTicked[box] = chkIKnowOpe[box]->isChecked();
    for (size_t k = 0; k < size_t(kCellsPerPage); ++k) {
        c.cellTicked[k] = cheSelect[k]->isChecked();
        c.cellMemo[k] = txtMemo[k]->text();
    }
    return c;
}

void FileManagerWindow::clearHintTick(int box) { chkIKnowOpe[box]->setChecked(false); }

void FileManagerWindow::setMsgSN(const QString& s) { labMsgSN->setText(s); }

void FileManagerWindow::clearCell(int k) {
    picPicInfo[k]->hide();
    cheSelect[k]->setChecked(false);
    ShowCentred(imgView[k], picView[k], QImage());
}

void FileManagerWindow::fillCell(int k, const QString& memo, const QImage& picture) {
    ShowCentred(imgView[k], picView[k], picture);
    txtMemo[k]->setText(memo);
    picPicInfo[k]->show();
}

void FileManagerWindow::hideCell(int k) {
    picPicInfo[k]->hide();
    txtMemo[k]->clear();
}

void FileManagerWindow::setCellTicked(int k, bool on) { cheSelect[k]->setChecked(on); }

void FileManagerWindow::setSelectAll(bool on) { cheSelectAll->setChecked(on); }

void FileManagerWindow::setPageLine(int page, int pages) {
    labPS->setText(QString::number(page));
    labAllPS->setText(QString::number(pages));
    placePageLine();
    layOutTitleRow();
}

void FileManagerWindow::placePageLine() {
    QLabel* line[] = {labP1, labPS, labP2, labAllPS, labP3};
    // A part of digits alone is set in the Latin font, one with Chinese characters in a taller one:
    // each stands so that all share one baseline.
    for (QLabel* part : line) part->adjustSize();
    const int top = labP1->y() + TextAscent(labP1);
    for (int i = 0; i < 5; ++i) {
        const int x = i == 0 ? labP1->x() : line[i - 1]->x() + line[i - 1]->width();
        line[i]->move(x, top - TextAscent(line[i]));
    }
}

void FileManagerWindow::placeGotoLine() {
    // The box lies over the caption's blanks and shows a page number of three digits whole beside its arrow.
    QStyleOptionComboBox opt;
    opt.initFrom(cobPage);
    opt.editable = true;
    opt.frame = cobPage->hasFrame();
    opt.rect = cobPage->rect();
    const int field = cobPage->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cobPage).width();
    const int needed = int(std::ceil(QFontMetricsF(cobPage->font()).horizontalAdvance(QStringLiteral("888")))) + 4;
    cobPage->resize(cobPage->width() + std::max(0, needed - field), cobPage->height());
    // The old runtime's font had wider blanks; the text layout leaves a font's word spacing off
    // blanks among Chinese characters, so the caption's characters are spaced out by what each
    // blank lacks, and "页" follows the box.
    const QString before = QStringLiteral("转到第");
    const QString blanks = QStringLiteral("      ");
    const double space = QFontMetricsF(labGoto->font()).horizontalAdvance(blanks) / 6;
    QFont f = labGoto->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, std::max(0.0, std::ceil((cobPage->width() + 2) / 6.0 - space)));
    labGoto->setFont(f);
    labGoto->adjustSize();
    const QFontMetricsF fm(f);
    cobPage->move(labGoto->x() + int(std::ceil(fm.horizontalAdvance(before))), cobPage->y());
    cmdGotoPage->move(std::max(cmdGotoPage->x(), labGoto->geometry().right() + 3), cmdGotoPage->y());
}

void FileManagerWindow::setPagingLinks(const PagingLinks& l) {
    labGoTop->setVisible(l.goTop);
    labPageUp->setVisible(l.pageUp);
    labPageDown->setVisible(l.pageDown);
    labGoEnd->setVisible(l.goEnd);
    labGoto->setVisible(l.goTo);
    cobPage->setVisible(l.goTo);
    cmdGotoPage->setVisible(l.goTo);
    layOutTitleRow();
}

// Visible within its window, as the old runtime's Visible reads while the window is loaded.
void FileManagerWindow::fillPageCombo(int pages, const QString& text) {
    cobPage->clear();
    for (int i = 1; i <= pages; ++i) cobPage->addItem(QString::number(i));
    cobPage->setEditText(text);
}

void FileManagerWindow::scrollToTop() { srcFile->setValue(0); }

void FileManagerWindow::fillFileList(const QList<QStringList>& rows) {
    grdFile->clearGrid();
    grdFile->setFormatString(FileListFormat());
    grdFile->setRows(2);
    grdFile->setCols(kFileListColumns);
    grdFile->setRows(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 1; c < kFileListColumns && c < rows[r].size(); ++c) grdFile->setTextMatrix(r + 1, c, rows[r][c]);
    fitListColumns();
}

void FileManagerWindow::showListHeld(const QString& text) {
    labFilesHeld->say(text);
    grdFile->setNote(text);
}

void FileManagerWindow::showListRow(int row, const QStringList& cells) {
    if (row < 1 || row >= grdFile->rows()) return;
    for (int c = 1; c < kFileListColumns && c < cells.size(); ++c) grdFile->setTextMatrix(row, c, cells[c]);
    fitListColumns();
}

void FileManagerWindow::fitListColumns() {
    // The hidden columns hold what the logic keeps for each file, not for the member; a text
    // longer than its column (an address) widens it, and the list scrolls to it.
    for (const FileListColumnInfo& info : kFileListColumnTable) {
        if (info.width == FileListWidth::Hidden) grdFile->setColWidth(info.column, 0);
        if (info.width == FileListWidth::Texts) grdFile->fitColumn(info.column, info.giver);
    }
}

void FileManagerWindow::selectFirstListRow() {
    grdFile->setTopRow(1);
    grdFile->setRow(1);
}

void FileManagerWindow::removeListRow(int row) { grdFile->removeItem(row); }

void FileManagerWindow::setGridMemo(const QString& s) { txtGridMemo->setText(s); }

void FileManagerWindow::setGridPicture(const QImage& picture) { ShowCentred(imgFileView, picGrdView, picture); }

void FileManagerWindow::showGridButtons(bool url, bool putIn) {
    imgGridURL->setVisible(url);
    imgGridPutIn->setVisible(putIn);
}

void FileManagerWindow::setInfoBackColour(unsigned colour) { SetBackColour(picFileInfo, colour); }

void FileManagerWindow::hideInfoBox() { picFileInfo->hide(); }

void FileManagerWindow::showInfoBox(int left, int top, const InfoBoxTexts& t) {
    using twips::ToPixels;
    moveTo(picFileInfo, left, top);
    // Beside a thumbnail below the hint's band, it moves down with it.
    if (picFileInfo->y() > picPicInfo[0]->geometry().bottom()) picFileInfo->move(picFileInfo->x(), picFileInfo->y() + std::get<1>(m_hintRoom));
    labShowUpLoadDay->setText(t.upLoadDay);
    labShowSize->setText(t.size);
    // The stored name, the size after it and "×关闭" on one line: a name wider than its design room
    // moves the size up to "×关闭"; wider still, it goes on two lines (after a dot where one lets
    // it), the size and the upload day after its end on the second, where they fit there; a name
    // longer still is cut in its middle, so that its start and its extension show, and read whole
    // in its tool tip. The box keeps its size: it lies over the cells' rows under it.
    constexpr int kGap = 6;
    const int sizeWidth = labShowSize->sizeHint().width();
    const int dayWidth = labShowUpLoadDay->sizeHint().width();
    const int nameLeft = labShowFileName->x();
    const int nameRoom = labCloss->x() - kGap - sizeWidth - kGap - nameLeft;
    const QFontMetrics names = labShowFileName->fontMetrics();
    const auto width = [&names](QStringView s) { return double(names.horizontalAdvance(s.toString())) + 2; };
    QStringList lines{t.fileName};
    if (width(t.fileName) > nameRoom) {
        lines = linebreaking::BreakParagraph(t.fileName, labCloss->x() - kGap - nameLeft, width);
        const bool rowHolds = lines.size() == 2 && nameLeft + width(lines[1]) + kGap + sizeWidth + kGap + dayWidth <= picFileInfo->width() - nameLeft;
        if (!rowHolds) lines = QStringList{names.elidedText(t.fileName, Qt::ElideMiddle, nameRoom - 2)};
    }
    labShowFileName->setText(lines.join(QLatin1Char('\n')));
    labShowFileName->setToolTip(lines.join(QString()) == t.fileName ? QString() : t.fileName);
    if (lines.size() == 2) {
        labShowFileName->resize(labCloss->x() - kGap - nameLeft, labShowFileName->sizeHint().height());
        const int secondLine = labShowFileName->y() + (labShowFileName->height() + names.lineSpacing()) / 2 - ToPixels(225) / 2;
        labShowSize->setGeometry(nameLeft + int(std::ceil(width(lines[1]))) + kGap, secondLine, sizeWidth, ToPixels(225));
        labShowUpLoadDay->setGeometry(labShowSize->geometry().right() + 1 + kGap, secondLine, dayWidth, ToPixels(225));
    } else {
        labShowFileName->resize(std::clamp(labShowFileName->sizeHint().width(), ToPixels(2100), std::max(ToPixels(2100), nameRoom)),
                                ToPixels(225));
        labShowSize->move(std::max(ToPixels(2250), labShowFileName->geometry().right() + kGap), ToPixels(60));
        labShowSize->resize(std::min(std::max(ToPixels(900), sizeWidth), labCloss->x() - kGap - labShowSize->x()), ToPixels(225));
        place(labShowUpLoadDay, 90, 330, 3300, 225);
    }
    // The address and the code are longer than their boxes: read whole in their tool tips.
    txtShowURL->setText(t.url);
    txtShowURL->setToolTip(t.url);
    txtShowCode->setText(t.code);
    txtShowCode->setToolTip(t.code);
    picFileInfo->show();
    picFileInfo->raise();
}

void FileManagerWindow::selectFromSecond(int box) {
    QLineEdit* e = box == 0 ? txtShowURL : txtShowCode;
    e->setSelection(1, int(e->text().size()) - 1);
}

void FileManagerWindow::openReplacement(int k) {
    const QLabel* shown = k == 15 ? imgFileView : imgView[k];
    OpenSingleFileUpload(this, shown->pixmap().toImage(), shown->geometry());
}

void FileManagerWindow::viewThroughPage(const QString& address) { ShowFileInViewer(this, address); }

void FileManagerWindow::viewAddress(const QString& address) { ShowAddressInViewer(this, address); }

void FileManagerWindow::handToMicroBlogWriter(int k, const QString& address) {
    const QLabel* shown = k == 15 ? imgFileView : imgView[k];
    AttachToMicroBlogWriter(shown->pixmap().toImage(), address);
}

void FileManagerWindow::handToBlogWriter(const QString& address) { InsertIntoBlogWriter(address); }

void FileManagerWindow::OpenDescriptionEditor(int k, const DescriptionParams& p) {
    DescriptionEditorWindow::unload();
    QPointer<DescriptionEditorWindow> editor = new DescriptionEditorWindow(this);
    editor->logic.labIndex = p.labIndex;
    editor->logic.labWebDir = p.labWebDir;
    editor->logic.labFileName = p.labFileName;
    editor->logic.labWebPath = p.labWebPath;
    editor->showCurrentMemo(p.labMemo);
    // The cell's thumbnail at its size and place.
    editor->imgView->setPixmap(imgView[k]->pixmap());
    editor->imgView->setGeometry(imgView[k]->geometry());
    editor->exec();
    if (editor) delete editor.data();
}

void FileManagerWindow::ShowCentred(QLabel* image, QWidget* frame, const QImage& picture) {
    if (picture.isNull()) {
        image->clear();
        image->resize(0, 0);
        return;
    }
    image->setPixmap(QPixmap::fromImage(picture));
    image->resize(picture.size());
    image->move((frame->width() - picture.width()) / 2, (frame->height() - picture.height()) / 2);
}

void FileManagerWindow::cmdGotoPage_Click() { logic.cmdGotoPage_Click(cobPage->currentText()); }

void FileManagerWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_loaded) Form_Load();
}

void FileManagerWindow::Form_Load() {
    m_loaded = true;
    // The first laying out, before the member aims.
    layOutPage([this] { logic.Form_Load(QDate::currentDate()); });
}

bool FileManagerWindow::eventFilter(QObject* watched, QEvent* e) {
    for (int k = 0; k < 15; ++k) {
        if (watched != imgView[k]) continue;
        // Taken here: passed on to the cell beneath, the move would hide the box again.
        if (e->type() == QEvent::MouseMove) {
            logic.imgView_MouseMove(k);
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            logic.imgView_Click(k);
            return true;
        }
        return QDialog::eventFilter(watched, e);
    }
    if (e->type() == QEvent::Resize && tabFile && tabFile->indexOf(qobject_cast<QWidget*>(watched)) >= 0) {
        const auto* page = static_cast<QWidget*>(watched);
        for (QWidget* row : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QVariant design = row->property(kDesignWidth);
            if (design.isValid()) row->resize(std::min(design.toInt(), page->width() - row->x()), row->height());
        }
        // The title row's end moved with its page's.
        if (picTitle && picTitle->parentWidget() == page) layOutTitleRow();
    }
    if (watched == imgFileView && e->type() == QEvent::MouseButtonRelease) logic.ViewListRow();
    if (e->type() == QEvent::MouseMove && picFileInfo && picFileInfo->isVisibleTo(this)) logic.HideInfoBox();
    return QDialog::eventFilter(watched, e);
}

void FileManagerWindow::tvwDir_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    layOutPage([this, node] { logic.tvwDir_NodeClick(node->data(0, kNodeKeyRole).toString(), node->text(0)); });
}

void FileManagerWindow::tabFile_Click() { logic.tabFile_Click(tabFile->currentIndex()); }

void FileManagerWindow::picUpLoadPicture_Click() {
    m_uploadOpen = true;
    const bool opened = OpenUploadWindow(this);
    m_uploadOpen = false;
    // Opened from the upload window, this window would only hide it: the member goes back there.
    if (!opened)
        MsgBox(QStringLiteral("“上传文件”窗口已经打开，请关闭本窗口后在该窗口中上传图片。"), vbInformation,
               QStringLiteral("提示"));
    if (m_unloadAsked) {
        m_reopen = true;
        reject();
    }
}

void FileManagerWindow::unload() {
    if (FileManagerWindow* w = loaded(); w && w->m_uploadOpen) {
        w->m_unloadAsked = true;
        return;
    }
    DefaultInstance<FileManagerWindow>::unload();
}
