/*
 * Builds the micro-blog writer: a text box with a count of characters left, commands to insert and
 * to upload pictures, a thumbnail of the attached picture with a button that cancels it, and the
 * publish button. Apart from its widgets and the wait, the window keeps no state.
 * MicroBlogWriterController decides everything and reaches the widgets only through the hooks that
 * wireView sets. Widget signals and label clicks go to the window's handlers.
 * AttachToMicroBlogWriter lets code elsewhere hand a picture to the loaded writer. A close that
 * the user starts passes through logic.queryClose, while the logic's own close goes through
 * closeDone.
 */
#include "blogs/ui/microblogwriterwindow.h"

#include "albums/ui/albums_entry.h"
#include "blogs/ui/blogs_entry.h"
#include "blogs/ui/blogwindowparts.h"
#include "foundation/ui/pleasewait.h"
#include "hostedfiles/ui/hostedfiles_entry.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/ui/clickablelabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Window and picture sizes in twips, converted with twips::ToPixels.
constexpr int kMicroWidthTwips = 7800;
constexpr int kMicroHeightTwips = 5400;
// The attached picture's frame: a thumbnail of the file manager fits.
constexpr int kPictureTwips = 1500;
}  // namespace

MicroBlogWriterWindow::MicroBlogWriterWindow(QWidget* parent) : QDialog(parent) {
    using twips::ToPixels;
    setWindowTitle(QStringLiteral("编写微博"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(ToPixels(kMicroWidthTwips), ToPixels(kMicroHeightTwips));

    Label1 = new QLabel(QStringLiteral("三言两语，现场记录，发发感慨，晒晒心情"), this);
    txtText = new QPlainTextEdit(this);
    Label2 = new QLabel(QStringLiteral("您还可以输入"), this);
    // The label shows 140 until the logic writes its own count through setCharsLeft.
    labTxtNum = new QLabel(QStringLiteral("140"), this);
    labTxtNum->setAlignment(Qt::AlignCenter);
    // With a minimum width and centred text, a count that changes its number of digits keeps the
    // same place in the row.
    labTxtNum->setMinimumWidth(ToPixels(450));
    Label3 = new QLabel(QStringLiteral("字"), this);
    picInputPicture = NewCaptionButton(this, QStringLiteral("插入图片"), QStringLiteral("把上传到网络服务器中的图片插入到模板中。"));
    picUpLoadPicture = NewCaptionButton(this, QStringLiteral("上传图片"), QStringLiteral("把图片上传到网络服务器中"));
    imgView = new ClickableLabel(this);
    imgView->setToolTip(QStringLiteral("点击可按实际大小预览该图"));
    imgView->setCursor(Qt::PointingHandCursor);
    imgView->setAlignment(Qt::AlignCenter);
    imgView->setFrameShape(QFrame::Box);
    imgView->setFixedSize(ToPixels(kPictureTwips), ToPixels(kPictureTwips));
    // The thumbnail and its cancel button start hidden; the logic shows them through showPicture
    // and showCancelPic.
    imgView->hide();
    cmdCancelPic = new QPushButton(QStringLiteral("&C.取消图片"), this);
    cmdCancelPic->hide();
    cmdUpload = new QPushButton(QStringLiteral("&Y.发 布"), this);

    auto* counterRow = new QHBoxLayout;
    counterRow->addWidget(Label2);
    counterRow->addWidget(labTxtNum);
    counterRow->addWidget(Label3);
    counterRow->addStretch();
    counterRow->addWidget(picInputPicture);
    counterRow->addWidget(picUpLoadPicture);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(imgView, 0, Qt::AlignBottom);
    pictureRow->addWidget(cmdCancelPic, 0, Qt::AlignBottom);
    pictureRow->addStretch();
    pictureRow->addWidget(cmdUpload, 0, Qt::AlignBottom);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(txtText, 1);
    column->addLayout(counterRow);
    column->addLayout(pictureRow);

    picNetToService = blogwindows::MakeWaitPicture(this, QStringLiteral("正在处理数据，请您稍候..."));
    m_wait = std::make_unique<PleaseWait>(
        picNetToService, QList<QWidget*>{txtText, cmdUpload, cmdCancelPic, picInputPicture, picUpLoadPicture});

    // The hooks are set before any signal is connected, so no handler can run while the logic's
    // view is still empty.
    wireView();

    connect(txtText, &QPlainTextEdit::textChanged, this, [this] { txtText_Change(); });
    connect(cmdUpload, &QPushButton::clicked, this, [this] { cmdUpload_Click(); });
    connect(cmdCancelPic, &QPushButton::clicked, this, [this] { cmdCancelPic_Click(); });
    picInputPicture->onClick = [this] { picInputPicture_Click(); };
    picUpLoadPicture->onClick = [this] { picUpLoadPicture_Click(); };
    imgView->onClick = [this] { imgView_Click(); };
}

MicroBlogWriterWindow::~MicroBlogWriterWindow() = default;

void MicroBlogWriterWindow::wireView() {
    MicroBlogWriterView& v = logic.view;
    v.text = MemberHook(this, &MicroBlogWriterWindow::text);
    v.setText = MemberHook(this, &MicroBlogWriterWindow::setText);
    v.setCharsLeft = MemberHook(this, &MicroBlogWriterWindow::setCharsLeft);
    v.setPicture = MemberHook(this, &MicroBlogWriterWindow::setPicture);
    v.showPicture = MemberHook(this, &MicroBlogWriterWindow::showPicture);
    v.showCancelPic = MemberHook(this, &MicroBlogWriterWindow::showCancelPic);
    v.showWait = MemberHook(this, &MicroBlogWriterWindow::showWait);
    v.hideWait = MemberHook(this, &MicroBlogWriterWindow::hideWait);
    v.openFileManager = MemberHook(this, &MicroBlogWriterWindow::openFileManager);
    v.openUploadWindow = MemberHook(this, &MicroBlogWriterWindow::openUploadWindow);
    v.viewThroughPage = MemberHook(this, &MicroBlogWriterWindow::viewThroughPage);
    v.close = MemberHook(this, &MicroBlogWriterWindow::closeDone);
}

QString MicroBlogWriterWindow::text() const { return txtText->toPlainText(); }

void MicroBlogWriterWindow::setText(const QString& t) {
    // The blocker keeps textChanged from firing while the logic writes the text. Otherwise
    // txtText_Change would run again for text that the logic itself set. Moving the cursor to the
    // end lets typing continue after that text.
    const QSignalBlocker quiet(txtText);
    txtText->setPlainText(t);
    txtText->moveCursor(QTextCursor::End);
}

void MicroBlogWriterWindow::setCharsLeft(const QString& n) { labTxtNum->setText(n); }

// A null image clears the thumbnail instead of setting an empty pixmap.
void MicroBlogWriterWindow::setPicture(const QImage& picture) {
    if (picture.isNull())
        imgView->clear();
    else
        imgView->setPixmap(QPixmap::fromImage(picture));
}

void MicroBlogWriterWindow::showPicture(bool on) { imgView->setVisible(on); }

void MicroBlogWriterWindow::showCancelPic(bool on) { cmdCancelPic->setVisible(on); }

void MicroBlogWriterWindow::showWait() {
    blogwindows::CentreWaitPicture(this, picNetToService);
    m_wait->begin();
}

void MicroBlogWriterWindow::hideWait() { m_wait->end(); }

void MicroBlogWriterWindow::openFileManager() { OpenFileManager(this); }

void MicroBlogWriterWindow::openUploadWindow() { OpenUploadWindow(this); }

void MicroBlogWriterWindow::viewThroughPage(const QString& address) { ShowFileInViewer(this, address); }

// The logic's close uses accept, not reject, so it does not run queryClose a second time.
void MicroBlogWriterWindow::closeDone() { accept(); }

// The cancel paths, such as Escape and the title bar's close, arrive here. The dialog closes only
// when the logic agrees.
void MicroBlogWriterWindow::reject() {
    if (logic.queryClose()) QDialog::reject();
}

// Returns false when no writer is loaded, so the caller knows the picture went nowhere. Otherwise
// the logic receives the picture together with its address.
bool AttachToMicroBlogWriter(const QImage& picture, const QString& address) {
    MicroBlogWriterWindow* writer = MicroBlogWriterWindow::loaded();
    if (!writer) return false;
    writer->logic.AttachPicture(picture, address);
    return true;
}
