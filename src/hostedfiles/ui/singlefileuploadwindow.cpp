/*
 * Builds the single-file upload dialog at fixed twips places: a preview box, the path and its
 * browse button, quarter-turn buttons, the watermark and shrink options, and a wait panel shown
 * during the upload. The window keeps no upload rules of its own. wireView binds each
 * SingleFileUploadView hook in logic to a member here, and logic.Form_Load runs last in the
 * constructor, once every control a hook touches exists. Turned pictures are drawn in an offscreen
 * PreviewBox and copied into imgView. renderThumbnail grabs imgView's area of picView and writes
 * it as a JPEG, and showInFileManager puts such a thumbnail into the open file manager.
 */
#include "hostedfiles/ui/singlefileuploadwindow.h"

#include "albums/ui/albums_entry.h"
#include "foundation/ui/pleasewait.h"
#include "hostedfiles/thumbnailcache.h"
#include "hostedfiles/ui/filemanagerwindow.h"
#include "imaging/dibsection.h"
#include "imaging/jpegwriter.h"
#include "imaging/picture.h"
#include "imaging/picturepreparation.h"
#include "imaging/wholepicture.h"
#include "imaging/ui/grabwindow.h"
#include "imaging/ui/imaging_entry.h"
#include "imaging/ui/previewbox.h"
#include "platform/ui/windowgeometry.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/ui/picturebox.h"
#include "platform/ui/statuspictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {

// Converts each of left, top, width and height from the design's twips to pixels on its own, then
// sets the child's geometry.
void placeUpload(QWidget* w, int left, int top, int width, int height) {
    using twips::ToPixels;
    w->setGeometry(ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height));
}

// The pictures shown for a file that has no preview: its kind's name on a plain card.
QImage KindPicture(const QString& kind, const QColor& colour) {
    // A 64×64 card filled with the kind's colour, with the kind's name in bold white 18-pixel text
    // at its centre.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, kind);
    return image;
}

}  // namespace

SingleFileUploadWindow::SingleFileUploadWindow(QWidget* parent) : QDialog(parent) {
    using twips::ToPixels;
    setWindowTitle(QStringLiteral("上传文件"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The window keeps the design's size and cannot be resized, so every fixed twips place below
    // stays valid.
    setFixedSize(ToPixels(8715), ToPixels(2490));

    picView = new QFrame(this);
    placeUpload(picView, 120, 120, kPreviewBoxTwips, kPreviewBoxTwips);
    picView->setFrameShape(QFrame::NoFrame);
    imgView = new QLabel(picView);
    // imgView stretches its pixmap to its own geometry, so the picture's drawn size is whatever
    // rectangle fitPicture or setPreviewPicture gives the label.
    imgView->setScaledContents(true);
    placeUpload(imgView, 0, 0, kPreviewBoxTwips, kPreviewBoxTwips);
    txtPath = new QLineEdit(this);
    placeUpload(txtPath, 1740, 120, 5355, 315);
    cmdSearch = new QPushButton(QStringLiteral("浏览..."), this);
    placeUpload(cmdSearch, 7155, 105, 1440, 345);
    buildTurnRow();
    buildOptions();
    buildCommands();
    buildTurnedPreview();
    buildWaitPanel();

    windowgeometry::OpenOverScreen(this);
    connectHandlers();
    wireView();
    // Form_Load runs last because wireView must already have filled every hook, and every control
    // those hooks reach is built above.
    logic.Form_Load();
}

// The turns of a picture, a quarter each way; enabled once a picture is chosen.
void SingleFileUploadWindow::buildTurnRow() {
    Label1 = new QLabel(QStringLiteral("逆时针旋转90度："), this);
    placeUpload(Label1, 1740, 600, 1560, 255);
    cmdLeft = new QPushButton(QStringLiteral("↶"), this);
    cmdLeft->setToolTip(QStringLiteral("逆时针旋转90度"));
    placeUpload(cmdLeft, 3300, 540, 600, 345);
    Label2 = new QLabel(QStringLiteral("顺时针旋转90度："), this);
    placeUpload(Label2, 4200, 600, 1560, 255);
    cmdRight = new QPushButton(QStringLiteral("↷"), this);
    cmdRight->setToolTip(QStringLiteral("顺时针旋转90度"));
    placeUpload(cmdRight, 5760, 540, 600, 345);
    // The turn buttons stay off until a picture is chosen; enableTurns and enableTurnButton switch
    // them later.
    cmdLeft->setEnabled(false);
    cmdRight->setEnabled(false);
}

// The watermark and border, and the shrinking of a large picture with its lock.
void SingleFileUploadWindow::buildOptions() {
    cheWatermarkAndBorder = new QCheckBox(QStringLiteral("加入水印、边框"), this);
    placeUpload(cheWatermarkAndBorder, 1740, 1020, 2400, 300);
    cmdSetWaterMark = new QPushButton(QStringLiteral("水印设置"), this);
    placeUpload(cmdSetWaterMark, 4200, 990, 1440, 345);

    picPicZip = new QFrame(this);
    placeUpload(picPicZip, 1740, 1380, 6555, 315);
    chkPicZIP = new QCheckBox(QStringLiteral("jpg、bmp图像大于500k时转换成600×600(像素)以内的图像。"), picPicZip);
    placeUpload(chkPicZIP, 0, 0, 6555, 315);
    // Ticked by default. lockPicZip can later force it ticked, disable it and change its caption.
    chkPicZIP->setChecked(true);
    imgLock = new QLabel(this);
    placeUpload(imgLock, 8325, 1380, 270, 315);
    // The padlock is drawn at the label's pixel size, so the label must be placed before its
    // picture is made.
    imgLock->setPixmap(PadlockPicture(imgLock->width(), imgLock->height()));
    imgLock->hide();
}

// What was chosen, the choice again, the note on the file's kind, the upload and the close.
void SingleFileUploadWindow::buildCommands() {
    labSelectInfo = new QLabel(this);
    placeUpload(labSelectInfo, 1740, 1740, 6855, 285);
    // Only the text colour changes; the rest of the label's palette is kept.
    QPalette red = labSelectInfo->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    labSelectInfo->setPalette(red);

    cmdReSelect = new QPushButton(QStringLiteral("重新选择"), this);
    placeUpload(cmdReSelect, 120, 1695, 1500, 345);
    Label3 = new QLabel(QStringLiteral("注：重新上传的文件的格式必须与所更新的文件的格式一致。"), this);
    placeUpload(Label3, 120, 2130, 5400, 285);
    cmdUploadFiles = new QPushButton(QStringLiteral("上传"), this);
    placeUpload(cmdUploadFiles, 5640, 2070, 1440, 360);
    cmdCloseUpload = new QPushButton(QStringLiteral("关闭"), this);
    placeUpload(cmdCloseUpload, 7155, 2070, 1440, 360);
}

// The turned preview draws out of sight: what the member sees is imgView.
void SingleFileUploadWindow::buildTurnedPreview() {
    preview = new PreviewBox(this, 100);
    preview->setGeometry(0, 0, 1, 1);
    // Kept one pixel wide and hidden. It only draws the turned picture into picPreview, and
    // showTurned copies that image into imgView.
    preview->hide();
    picPreview = preview->picPreview;
    picPreview->setBackColor(0xFFFFFF);
    picBackColor = preview->picBackColor;
    // showTurned hands this colour to ShowRotatedPreview with each turn.
    picBackColor->setBackColor(0x000000);
    // These are the cards for chosen files that have no preview. showListPicture uses swf1 for a
    // Flash picture and png1 for any other kind.
    imglPic.insert(QStringLiteral("swf1"), KindPicture(QStringLiteral("SWF"), QColor(0xC0, 0x40, 0x40)));
    imglPic.insert(QStringLiteral("png1"), KindPicture(QStringLiteral("PNG"), QColor(0x40, 0x70, 0xC0)));
}

// The panel over the path and turns while the upload runs.
void SingleFileUploadWindow::buildWaitPanel() {
    picWait = new QFrame(this);
    // This panel covers the path and turn rows and stays hidden until showWait is called with
    // shown set.
    placeUpload(picWait, 1740, 135, 5745, 1035);
    picWait->setFrameShape(QFrame::Box);
    picWait->setAutoFillBackground(true);
    labUploadNow = new QLabel(picWait);
    placeUpload(labUploadNow, 120, 120, 5500, 285);
    labUploadFinish = new QLabel(QStringLiteral("正在上传，请您稍候..."), picWait);
    placeUpload(labUploadFinish, 120, 450, 3600, 285);
    imgWait = new QProgressBar(picWait);
    imgWait->setRange(0, 0);  // moves while it waits
    imgWait->setTextVisible(false);
    placeUpload(imgWait, 3840, 480, 1700, 240);
    picWait->hide();
}

void SingleFileUploadWindow::connectHandlers() {
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdLeft, &QPushButton::clicked, this, [this] { cmdLeft_Click(); });
    connect(cmdRight, &QPushButton::clicked, this, [this] { cmdRight_Click(); });
    connect(cheWatermarkAndBorder, &QCheckBox::clicked, this, [this] { cheWatermarkAndBorder_Click(); });
    connect(cmdSetWaterMark, &QPushButton::clicked, this, [this] { cmdSetWaterMark_Click(); });
    connect(cmdReSelect, &QPushButton::clicked, this, [this] { cmdReSelect_Click(); });
    connect(cmdUploadFiles, &QPushButton::clicked, this, [this] { cmdUploadFiles_Click(); });
    connect(cmdCloseUpload, &QPushButton::clicked, this, [this] { cmdCloseUpload_Click(); });
}

void SingleFileUploadWindow::cheWatermarkAndBorder_Click() {
    logic.cheWatermarkAndBorder_Click(cheWatermarkAndBorder->isChecked());
}

// OpenSingleFileUpload calls this after the constructor, so it replaces whatever Form_Load put in
// imgView. The rectangle is used in pixels as given, with no fitting.
void SingleFileUploadWindow::setPreviewPicture(const QImage& picture, const QRect& where) {
    imgView->setPixmap(QPixmap::fromImage(picture));
    imgView->setGeometry(where);
}

// The hook returns nothing; a null picture simply leaves imgView as it was.
void SingleFileUploadWindow::fitPreview(const QImage& picture) { fitPicture(picture); }

// A null picture is refused and leaves imgView untouched. Otherwise PreviewFit works out imgView's
// rectangle inside picView from the picture's size in twips, and the stretching label draws the
// picture to that rectangle.
bool SingleFileUploadWindow::fitPicture(const QImage& picture) {
    if (picture.isNull()) return false;
    const TwipsRect r = PreviewFit(twips::FromPixels(picture.width()), twips::FromPixels(picture.height()));
    placeUpload(imgView, r.left, r.top, r.width, r.height);
    imgView->setPixmap(QPixmap::fromImage(picture));
    return true;
}

bool SingleFileUploadWindow::renderThumbnail(const QString& path, const QString& jpegPath) {
    // Read by its content (a ".bmp" may hold a JPEG), upright, at the preview box's size.
    const std::optional<QImage> read = ReadPreviewCopy(path);
    // Returns false when the file cannot be read or the picture read is null.
    if (!read || !fitPicture(*read)) return false;
    // Lets imgView repaint with the new picture before its area is grabbed; without this, the grab
    // could still show the previous picture.
    QApplication::processEvents();
    const QRect r = imgView->geometry();
    // The grab is turned into the JPEG as it is, with no picture file between.
    const StdPicture grab = GrabWindowPicture(picView, false, r.x(), r.y(), r.width(), r.height());
    // An empty grab returns false, and no JPEG is written.
    if (grab.Type() == StdPicture::vbPicTypeNone) return false;
    QApplication::processEvents();
    cDIBSection dib;
    dib.CreateFromPicture(grab);
    // The grab is copied into a DIB section and written at kPreparedJpegQuality; whether the write
    // succeeds is the result.
    return WriteJpegFile(dib, jpegPath, kPreparedJpegQuality);
}

// Each hook of logic.view is bound to a member of this window. doEvents and showInFileManager are
// static and set as plain functions. closeWindow accepts the dialog, which ends the exec in
// OpenSingleFileUpload.
void SingleFileUploadWindow::wireView() {
    SingleFileUploadView& v = logic.view;
    v.pathText = MemberHook(this, &SingleFileUploadWindow::pathText);
    v.setPath = MemberHook(this, &SingleFileUploadWindow::setPath);
    v.enableWindow = MemberHook(this, &SingleFileUploadWindow::enableWindow);
    v.doEvents = &SingleFileUploadWindow::doEvents;
    v.showListPicture = MemberHook(this, &SingleFileUploadWindow::showListPicture);
    v.fitPreview = MemberHook(this, &SingleFileUploadWindow::fitPreview);
    v.clearPreview = MemberHook(this, &SingleFileUploadWindow::clearPreview);
    v.enableTurns = MemberHook(this, &SingleFileUploadWindow::enableTurns);
    v.enableTurnButton = MemberHook(this, &SingleFileUploadWindow::enableTurnButton);
    v.loadTurnSource = MemberHook(this, &SingleFileUploadWindow::loadTurnSource);
    v.showTurned = MemberHook(this, &SingleFileUploadWindow::showTurned);
    v.setSelectInfo = MemberHook(this, &SingleFileUploadWindow::setSelectInfo);
    v.watermarkTicked = MemberHook(this, &SingleFileUploadWindow::watermarkTicked);
    v.picZipTicked = MemberHook(this, &SingleFileUploadWindow::picZipTicked);
    v.lockPicZip = MemberHook(this, &SingleFileUploadWindow::lockPicZip);
    v.openWatermarkSettings = MemberHook(this, &SingleFileUploadWindow::openWatermarkSettings);
    v.showScreenshotWarning = MemberHook(this, &SingleFileUploadWindow::showScreenshotWarning);
    v.enableSearch = MemberHook(this, &SingleFileUploadWindow::enableSearch);
    v.enableUpload = MemberHook(this, &SingleFileUploadWindow::enableUpload);
    v.showWait = MemberHook(this, &SingleFileUploadWindow::showWait);
    v.setUploadNow = MemberHook(this, &SingleFileUploadWindow::setUploadNow);
    v.runComposer = MemberHook(this, &SingleFileUploadWindow::runComposer);
    v.renderThumbnail = MemberHook(this, &SingleFileUploadWindow::renderThumbnail);
    v.showInFileManager = &SingleFileUploadWindow::showInFileManager;
    v.clearTurnPreview = MemberHook(this, &SingleFileUploadWindow::clearTurnPreview);
    v.closeWindow = [this] { accept(); };
}

QString SingleFileUploadWindow::pathText() const { return txtPath->text(); }

void SingleFileUploadWindow::setPath(const QString& path) {
    txtPath->setText(path);
    // An empty path also clears the tooltip; a non-empty path leaves the tooltip unchanged.
    if (path.isEmpty()) txtPath->setToolTip(QString());
}

void SingleFileUploadWindow::enableWindow(bool on) { setEnabled(on); }

void SingleFileUploadWindow::doEvents() { QApplication::processEvents(); }

void SingleFileUploadWindow::showListPicture(ChosenShow kind) {
    imgView->setPixmap(
        QPixmap::fromImage(imglPic.value(kind == ChosenShow::FlashPicture ? QStringLiteral("swf1") : QStringLiteral("png1"))));
}

void SingleFileUploadWindow::clearPreview() { imgView->clear(); }

void SingleFileUploadWindow::enableTurns(bool on) {
    cmdLeft->setEnabled(on);
    cmdRight->setEnabled(on);
}

// A negative step selects the anticlockwise button; zero or a positive step selects the clockwise
// one.
void SingleFileUploadWindow::enableTurnButton(int step, bool on) { (step < 0 ? cmdLeft : cmdRight)->setEnabled(on); }

bool SingleFileUploadWindow::loadTurnSource(const QImage& copy) {
    // A fresh source replaces the old one before the load. If CreateFromHandle fails, that empty
    // source stays, nothing is drawn and false is returned.
    preview->SourceDib = std::make_shared<cDIBSection1>();
    if (!preview->SourceDib->CreateFromHandle(copy, 0, 0, -1, -1)) return false;
    preview->ShowPreviewImage();
    return true;
}

// Draws the source turned by angle on picBackColor's colour, then fits picPreview's image into
// imgView. Returns false when that image is null.
bool SingleFileUploadWindow::showTurned(float angle) {
    preview->ShowRotatedPreview(angle, picBackColor->BackColor());
    return fitPicture(picPreview->Image());
}

void SingleFileUploadWindow::clearTurnPreview() { picPreview->Cls(); }

void SingleFileUploadWindow::setSelectInfo(const QString& text) { labSelectInfo->setText(text); }

bool SingleFileUploadWindow::watermarkTicked() const { return cheWatermarkAndBorder->isChecked(); }

bool SingleFileUploadWindow::picZipTicked() const { return chkPicZIP->isChecked(); }

// Locking sets the tick before the frame is disabled, so a locked shrink is always on. Unlocking
// enables the frame again and leaves the tick as it was. The caption is set in both cases.
void SingleFileUploadWindow::lockPicZip(bool locked, const QString& caption) {
    if (locked) chkPicZIP->setChecked(true);
    picPicZip->setEnabled(!locked);
    imgLock->setVisible(locked);
    chkPicZIP->setText(caption);
}

void SingleFileUploadWindow::openWatermarkSettings() { OpenWatermarkSettings(this); }

void SingleFileUploadWindow::showScreenshotWarning() { ShowScreenshotWarning(this); }

void SingleFileUploadWindow::enableSearch(bool on) { cmdSearch->setEnabled(on); }

void SingleFileUploadWindow::enableUpload(bool on) { cmdUploadFiles->setEnabled(on); }

// An empty caption keeps the previous text. Hiding goes through HideNow; showing repaints at once
// instead of waiting for the event loop.
void SingleFileUploadWindow::showWait(bool shown, const QString& caption) {
    if (!caption.isEmpty()) labUploadFinish->setText(caption);
    if (!shown) {
        HideNow(picWait);
        return;
    }
    picWait->show();
    picWait->repaint();
}

void SingleFileUploadWindow::setUploadNow(const QString& text) { labUploadNow->setText(text); }

PreparedPicture SingleFileUploadWindow::runComposer(const UploadPictureRequest& request) {
    return PrepareUploadPicture(request, this);
}

// Does nothing when no file manager is open or the index is outside 0 to 15. Indexes 0 to 14 are
// the thumbnail cells (cell 3 uses imgView[3] in picView[3]), and 15 is the list tab's picture in
// picGrdView. The thumbnail file is read from disk on each call.
void SingleFileUploadWindow::showInFileManager(int index, const QString& thumbnail) {
    FileManagerWindow* manager = FileManagerWindow::loaded();
    if (!manager || index < 0 || index > 15) return;
    if (index == 15)
        FileManagerWindow::ShowCentred(manager->imgFileView, manager->picGrdView, LoadPictureFile(thumbnail));
    else
        FileManagerWindow::ShowCentred(manager->imgView[index], manager->picView[index], LoadPictureFile(thumbnail));
}

// Opens the window modally. The window lives on the stack, so it is destroyed when exec returns.
// The picture is shown at the given pixel rectangle before the window opens.
void OpenSingleFileUpload(QWidget* parent, const QImage& picture, const QRect& where) {
    SingleFileUploadWindow window(parent);
    window.setPreviewPicture(picture, where);
    window.exec();
}
