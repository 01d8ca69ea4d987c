/*
 * Builds the album upload window on the shared upload frame: the album chooser with its new-album
 * button, the picture-conversion option with its padlock, the folder-upload and next-group
 * buttons, the advertisement browser and the tutorial panel. The widgets hold little logic. Their
 * clicks go to the UploadWindowController held in logic, and wireView gives that controller the
 * hooks it uses to fill the chooser, show captions and hints, lay out the viewport and lock the
 * conversion option. Layout is worked out in twips by the controller, which calls back layOut;
 * Form_Resize and fitPicZipCaption then fit the tutorial and the caption to the pixels actually
 * available. The flags m_newAlbumEnabled and m_picZipLocked feed runGreyedControls, so each setter
 * calls greyForRun again.
 */
#include "albums/ui/uploadwindow.h"

#include "albums/ui/albumsettingswindow.h"
#include "foundation/settings.h"
#include "mainwindow/ui/teachpanel.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/ui/labeltext.h"
#include "platform/ui/statuspictures.h"
#include "platform/ui/webbrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace {
// The album settings window, when it opened this one, lists the album created here.
void AddAlbumSettingsRow(const QString& album, const QString& stamp) {
    // AlbumSettingsWindow::loaded() gives null when that window is not open, and then nothing is
    // added.
    if (AlbumSettingsWindow* settings = AlbumSettingsWindow::loaded()) settings->logic.albumCreatedElsewhere(album, stamp);
}
}  // namespace

UploadWindow::UploadWindow(QWidget* parent) : UploadFrame(parent) {
    setWindowTitle(QStringLiteral("上传文件"));

    // The browser sits inside the top band picAD; layOut later keeps its width equal to the
    // band's.
    webAD = new WebBrowser(picAD);
    webAD->setSilent(true);
    place(webAD, 0, 0, 15345, uploadframe::kBandHeight);
    teachpicTeach = teachpanel::CreateUploadPanel(this);
    teachpicTeach->move(0, 0);
    // The tutorial starts hidden with m_teachShown false, so Form_Resize gives the whole height to
    // the canvas until cmdOpenTeach_Click.
    teachpicTeach->hide();

    // The album chooser, with the captions that show the target album beneath it.
    labDirInfoCaption = new QLabel(labDirInfo, frmUpload);
    place(labDirInfoCaption, 6400, 180, 8700, 300);
    picAlbum = new QFrame(frmUpload);
    picAlbum->setAutoFillBackground(true);
    place(picAlbum, 6400, 90, 6500, 480);
    Label1 = new QLabel(QStringLiteral("请选择存放文件的相册"), picAlbum);
    place(Label1, 0, 90, 2400, 300);
    cobAlbum = new QComboBox(picAlbum);
    place(cobAlbum, 2400, 45, 2700, 360);
    cobAlbum->addItems(cobAlbumItems);
    // setCurrentText changes nothing on a non-editable combo whose items lack the text. The stored
    // text is still shown by making the combo editable: items A and B with stored text C leaves C
    // in the edit field.
    cobAlbum->setCurrentText(cobAlbumText);
    if (!cobAlbumText.isEmpty() && cobAlbum->currentText() != cobAlbumText) {
        cobAlbum->setEditable(true);
        cobAlbum->setEditText(cobAlbumText);
    }
    cmdNewAlbum = new QPushButton(QStringLiteral("新建相册"), picAlbum);
    place(cmdNewAlbum, 5220, 30, 1200, 390);
    picAlbum->setVisible(picAlbumVisible);
    labUploadToAlbumCaption = new QLabel(labUploadToAlbum, frmUpload);
    place(labUploadToAlbumCaption, 120, 180, 6200, 300);
    labUploadToAlbumCaption->setVisible(labUploadToAlbumVisible);

    picPicZip = new QFrame(frmUpload);
    place(picPicZip, 13020, 4500, 2250, 1500);
    chkPicZIP = new QCheckBox(picPicZip);
    // Ticked by default. caseOf reads this box through picZipTicked only for album pictures over
    // the size limit.
    chkPicZIP->setChecked(true);
    place(chkPicZIP, 0, 0, 300, 300);
    // Broken between words as the room narrows, never inside one such as 图像.
    chkPicZIPCaption = new BrokenLabel(QStringLiteral("jpg、bmp图像大于500k时转换成600×600(像素)以内的图像。"), picPicZip);
    chkPicZIPCaption->setObjectName(QStringLiteral("chkPicZIPCaption"));
    place(chkPicZIPCaption, 300, 0, 1950, 1200);
    imgLock = new QLabel(frmUpload);
    place(imgLock, 12750, 4500, 270, 300);
    // The pixmap is sized from the label's geometry, so place must run first.
    imgLock->setPixmap(PadlockPicture(imgLock->width(), imgLock->height()));
    imgLock->hide();
    cmdUploadFolder = new QPushButton(QStringLiteral("上传文件夹"), frmUpload);
    place(cmdUploadFolder, 13020, 1620, 2100, 420);
    cmdUploadNextPage = new QPushButton(QStringLiteral("继续上传下一组"), picWait);
    place(cmdUploadNextPage, 3600, 1080, 1800, 420);
    cmdUploadNextPage->hide();

    // The hooks are set before Form_Load below, because the controller calls them while it loads.
    wireView();
    connect(cmdUploadFolder, &QPushButton::clicked, this, [this] { cmdUploadFolder_Click(); });
    connect(cmdUploadNextPage, &QPushButton::clicked, this, [this] { cmdUploadNextPage_Click(); });
    connect(cmdCloseUpload, &QPushButton::clicked, this, [this] { cmdCloseUpload_Click(); });
    connect(cmdEditPic, &QPushButton::clicked, this, [this] { cmdEditPic_Click(); });
    connect(cmdSetWaterMark, &QPushButton::clicked, this, [this] { cmdSetWaterMark_Click(); });
    connect(cmdViewPhoto, &QPushButton::clicked, this, [this] { cmdViewPhoto_Click(); });
    connect(cmdOpenTeach, &QPushButton::clicked, this, [this] { cmdOpenTeach_Click(); });
    connect(cmdCloseTeach, &QPushButton::clicked, this, [this] { cmdCloseTeach_Click(); });
    connect(cmdNewAlbum, &QPushButton::clicked, this, [this] { cmdNewAlbum_Click(); });
    connect(cheWatermarkAndBorder, &QCheckBox::toggled, this, [this] { cheWatermarkAndBorder_Click(); });
    connect(cobAlbum, &QComboBox::activated, this, [this] { cobAlbum_Click(); });
    for (int k = 0; k < 3; ++k) {
        // k is captured by value, so each of the three boxes reports its own index, and both of a
        // box's close controls report the same one.
        connect(hintBoxes[size_t(k)].cmdClosOpeMsg, &QPushButton::clicked, this, [this, k] { cmdClosOpeMsg_Click(k); });
        connect(hintBoxes[size_t(k)].imgCloseOpe, &QPushButton::clicked, this, [this, k] { imgCloseOpe_Click(k); });
    }

    // The slot numbers stay whatever happens at load.
    for (int r = 1; r < grdUpLoad->rowCount(); ++r) grdUpLoad->item(r, 0)->setText(QString::number(r));
    Form_Load();
    layOutAgain();
}

UploadWindow::~UploadWindow() = default;

void UploadWindow::wireView() {
    wireFrame(logic);
    UploadWindowView& v = logic.view;
    v.openTutorial = MemberHook(this, &UploadWindow::openTutorial);
    v.navigateAd = MemberHook(this, &UploadWindow::navigateAd);
    v.fillChooser = MemberHook(this, &UploadWindow::fillChooser);
    v.showUploadToAlbum = MemberHook(this, &UploadWindow::showUploadToAlbum);
    v.showHint = MemberHook(this, &UploadWindow::showHintBox);
    v.hideHint = MemberHook(this, &UploadWindow::hideHintBox);
    v.layOut = MemberHook(this, &UploadWindow::layOut);
    v.lockPicZip = MemberHook(this, &UploadWindow::lockPicZip);
    logic.frame.view.picZipTicked = MemberHook(this, &UploadWindow::picZipTicked);
    logic.frame.view.showStartHint = MemberHook(&logic, &UploadWindowController::ShowStartHint);
    logic.run.view.chooserText = MemberHook(this, &UploadWindow::chooserText);
    logic.run.view.showAlbumHint = MemberHook(&logic, &UploadWindowController::ShowAlbumHint);
    UploadNewAlbumView& a = logic.newAlbumView;
    a.enableNewAlbum = MemberHook(this, &UploadWindow::enableNewAlbum);
    a.addChosenAlbum = MemberHook(this, &UploadWindow::addChosenAlbum);
    a.showUploadToAlbum = [this](const QString& caption) { showUploadToAlbum(caption, true); };
    a.addAlbumSettingsRow = AddAlbumSettingsRow;
    a.showWait = MemberHook(this, &UploadWindow::showWait);
    a.hideWait = MemberHook(this, &UploadWindow::hideWait);
}

void UploadWindow::openTutorial() {
    teachpicTeach->openAtLoad([this] { cmdOpenTeach_Click(); });
}

void UploadWindow::navigateAd(const QString& url) { webAD->Navigate(url); }

void UploadWindow::fillChooser(const QStringList& items, const QString& text) {
    cobAlbum->addItems(items);
    // findText gives -1 for a text not in the list, and setCurrentIndex(-1) then leaves no item
    // chosen.
    cobAlbum->setCurrentIndex(cobAlbum->findText(text));
}

void UploadWindow::showUploadToAlbum(const QString& caption, bool visible) {
    labUploadToAlbumCaption->setText(caption);
    labUploadToAlbumCaption->setVisible(visible);
}

void UploadWindow::layOut(const UploadLayout& l) {
    layOutViewport(bandTwips(), l);
    // Only the width follows the band; the browser keeps the height set at construction.
    webAD->resize(picAD->width(), webAD->height());
}

// In a window no wider than its design (maximised on a 1024-pixel screen) the viewport's scroll
// bar lies over the compression option's right edge: its caption wraps before the bar, in as many
// lines as that takes.
void UploadWindow::fitPicZipCaption(int scrollLeft) {
    const int design = twips::ToPixels(1950);
    // The caption's left edge is taken in picFrame coordinates, the same ones scrollLeft is
    // measured in.
    const int left = chkPicZIPCaption->mapTo(picFrame, QPoint(0, 0)).x();
    // The caption stops 2 pixels short of the scroll bar, and its width is kept between half its
    // design width and the full design width. If design were 130 pixels, with scrollLeft 480 and
    // left 400: 480 - 2 - 400 = 78, which lies inside [65, 130] and is used as it is.
    const int width = std::clamp(scrollLeft - 2 - left, design / 2, design);
    // A narrower caption wraps into more lines, so its height is the larger of the design height
    // and what the text needs at that width.
    chkPicZIPCaption->resize(width, std::max(twips::ToPixels(1200), chkPicZIPCaption->heightForWidth(width)));
    // The frame grows to hold the caption's bottom row but never shrinks below its design height.
    picPicZip->resize(picPicZip->width(), std::max(twips::ToPixels(1500), chkPicZIPCaption->geometry().bottom() + 1));
}

// The compression option stays readable while it is locked (disabled) too.
QList<const QWidget*> UploadWindow::hintKeepOff() const { return UploadFrame::hintKeepOff() << picPicZip << imgLock; }

void UploadWindow::lockPicZip(bool locked, const QString& caption) {
    // Locking ticks the option first, so a locked option always converts; unlocking leaves the
    // tick as it was.
    if (locked) chkPicZIP->setChecked(true);
    m_picZipLocked = locked;
    // runGreyedControls reads m_picZipLocked, so the grey states are applied again here.
    greyForRun();
    imgLock->setVisible(locked);
    chkPicZIPCaption->setWholeText(caption);
}

bool UploadWindow::picZipTicked() const { return chkPicZIP->isChecked(); }

QString UploadWindow::chooserText() const { return cobAlbum->currentText(); }

void UploadWindow::enableNewAlbum(bool enabled) {
    m_newAlbumEnabled = enabled;
    greyForRun();
}

void UploadWindow::addChosenAlbum(const QString& album) {
    cobAlbum->addItem(album);
    // The new album is appended, so the last index is the one just added.
    cobAlbum->setCurrentIndex(cobAlbum->count() - 1);
}

int UploadWindow::bandTwips() const { return twips::FromPixels(picAD->height()); }

void UploadWindow::Form_Resize() {
    // The tutorial stands at the window's foot, under the canvas: it takes the canvas's foot, and
    // what the member sees above it, the tutorial's own command among it, stays where it was.
    const int teach = m_teachShown ? teachpicTeach->height() : 0;
    // The controller lays out only the height left above the tutorial panel when the panel is
    // open.
    logic.Form_Resize(twips::FromPixels(height() - teach), bandTwips(), twips::FromPixels(width()));
    // The tutorial keeps its design width; on a wider screen it stands in the middle of its band,
    // as the frame over it spreads, not at the left with the rest of the band empty.
    teachpicTeach->move(std::max(twips::ToPixels(-15), (width() - teachpicTeach->width()) / 2), height() - teachpicTeach->height());
}

void UploadWindow::cmdOpenTeach_Click() {
    keepInPlace(cmdOpenTeach, cmdCloseTeach, [this] {
        m_teachShown = true;
        teachpicTeach->openPanel(cmdOpenTeach, cmdCloseTeach);
        layOutAgain();
    });
    // The scroll bar gets focus only after load and only while it shows.
    if (logic.WindowLoaded && vscPicBox->isVisible()) vscPicBox->setFocus();
}

void UploadWindow::cmdCloseTeach_Click() {
    keepInPlace(cmdCloseTeach, cmdOpenTeach, [this] {
        m_teachShown = false;
        teachpicTeach->closePanel(cmdOpenTeach, cmdCloseTeach, UcsTeachUpload);
        layOutAgain();
    });
}

void UploadWindow::cheWatermarkAndBorder_Click() { logic.cheWatermarkAndBorder_Click(cheWatermarkAndBorder->isChecked()); }

void UploadWindow::cobAlbum_Click() { logic.cobAlbum_Click(cobAlbum->currentText()); }

void UploadWindow::cmdClosOpeMsg_Click(int index) {
    // hintBoxes has three entries; any other index is ignored.
    if (index < 0 || index > 2) return;
    logic.cmdClosOpeMsg_Click(index, hintBoxes[size_t(index)].chkIKnowOpe->isChecked());
}

QWidget* UploadWindow::namedControl(const QString& name) {
    if (name == QLatin1String("cobAlbum")) return cobAlbum;
    if (name == QLatin1String("cmdUploadNextPage")) return cmdUploadNextPage;
    return UploadFrame::namedControl(name);
}

void UploadWindow::showRunPanel() {
    // The next-group button's visibility is set before the base shows the panel, so it appears
    // together with the panel.
    cmdUploadNextPage->setVisible(logic.run.panel.cmdUploadNextPageVisible);
    UploadFrame::showRunPanel();
    logic.RunPanelShown();
}

QList<std::pair<QWidget*, bool>> UploadWindow::runGreyedControls() const {
    // The next group's button is the run's own and stays; the tutorial player's buttons are grey
    // with the rest.
    return UploadFrame::runGreyedControls() << std::pair<QWidget*, bool>{teachpicTeach, true}
                                            << std::pair<QWidget*, bool>{cobAlbum, true}
                                            << std::pair<QWidget*, bool>{cmdNewAlbum, m_newAlbumEnabled}
                                            << std::pair<QWidget*, bool>{picPicZip, !m_picZipLocked}
                                            << std::pair<QWidget*, bool>{cmdUploadFolder, true};
}

void UploadWindow::done(int result) {
    // While busy, the call returns without closing, and the window stays until done is called
    // again.
    if (busy()) return;  // a selection being checked finishes first
    // The closing hint and the reset of the parameters run once, however the window closes.
    if (!m_unloading) {
        // m_unloading is never reset, so Form_QueryUnload runs at most once for each window.
        m_unloading = true;
        Form_QueryUnload();
    }
    UploadFrame::done(result);
}

// Any value other than "1", including an unset setting, leaves the start hint pending.
bool UploadWindow::startHintPending() const { return GetUserSetting(UcsHintUploadStart) != QLatin1String("1"); }

QWidget* UploadWindow::hintTarget(int hintId) {
    // The new-album hint points at cmdNewAlbum; every other hint id is resolved by the frame.
    if (hintId == UcsHintNewAlbum) return cmdNewAlbum;
    return UploadFrame::hintTarget(hintId);
}
