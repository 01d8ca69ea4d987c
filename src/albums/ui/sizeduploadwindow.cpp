#include "albums/ui/sizeduploadwindow.h"

#include "imaging/ui/imaging_entry.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/ui/labeltext.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

SizedUploadWindow::SizedUploadWindow(QWidget* parent) : UploadFrame(parent) {
    setWindowTitle(QStringLiteral("上传文件"));

    // The title band: a picture and the opener's title and explanation.
    picAD->setAutoFillBackground(true);
    imgTitle = new QLabel(picAD);
    imgTitle->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(twips::ToPixels(720)));
    imgTitle->setAlignment(Qt::AlignCenter);
    place(imgTitle, 120, 120, 810, 810);
    labUploadInfoCaption = new QLabel(picAD);
    labUploadInfoCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(labUploadInfoCaption, 1050, 30, 14160, 990);
    showUploadInfo();

    // The album the opener fixed, named where the upload window has its chooser.
    picAlbum = new QFrame(frmUpload);
    place(picAlbum, 6400, 90, 8700, 480);
    labDirInfoCaption = new QLabel(labDirInfo, picAlbum);
    place(labDirInfoCaption, 0, 90, 8700, 300);
    labUploadToAlbumCaption = new QLabel(labUploadToAlbum, frmUpload);
    place(labUploadToAlbumCaption, 120, 180, 6200, 300);
    labUploadToAlbumCaption->hide();

    // No tutorial and no hint boxes in this window.
    cmdOpenTeach->hide();
    cmdCloseTeach->hide();
    for (const UploadHintBox& b : hintBoxes) b.picOpeMsg->hide();
    // Nor groups of ten: surplus files are dropped here, not uploaded later.
    txtUploadInfo1->hide();

    wireView();
    connect(cmdCloseUpload, &QPushButton::clicked, this, [this] { cmdCloseUpload_Click(); });
    connect(cmdEditPic, &QPushButton::clicked, this, [this] { cmdEditPic_Click(); });
    connect(cmdSetWaterMark, &QPushButton::clicked, this, [this] { cmdSetWaterMark_Click(); });
    connect(cmdViewPhoto, &QPushButton::clicked, this, [this] { cmdViewPhoto_Click(); });

    Form_Load();
    layOutAgain();
}

SizedUploadWindow::~SizedUploadWindow() = default;

void SizedUploadWindow::wireView() {
    wireFrame(logic);
    SizedUploadWindowView& v = logic.view;
    v.numberSlots = MemberHook(this, &SizedUploadWindow::numberSlots);
    v.hideWatermarkControls = MemberHook(this, &SizedUploadWindow::hideWatermarkControls);
    v.placeFrame = MemberHook(this, &SizedUploadWindow::placeFrame);
    v.layOut = MemberHook(this, &SizedUploadWindow::layOut);
    logic.frame.view.openCropDialog = MemberHook(this, &SizedUploadWindow::openCropDialog);
}

void SizedUploadWindow::numberSlots() {
    for (int r = 1; r < grdUpLoad->rowCount(); ++r) grdUpLoad->item(r, 0)->setText(QString::number(r));
}

void SizedUploadWindow::hideWatermarkControls() {
    cmdSetWaterMark->hide();
    cheWatermarkAndBorder->hide();
}

void SizedUploadWindow::placeFrame() {
    place(frmUpload, 30, 795 - 60, frmUpload->width() * twips::kPerPixel, frmUpload->height() * twips::kPerPixel);
    picFrame->move(0, 0);
}

void SizedUploadWindow::layOut(const UploadLayout& l) { layOutViewport(uploadframe::kBandHeight, l); }

void SizedUploadWindow::openCropDialog(const CropSource& source) { OpenCropDialog(source, this); }

void SizedUploadWindow::Form_Resize() {
    logic.Form_Resize(twips::FromPixels(height()), twips::FromPixels(width()));
    // The title band ends at the window's edge where the window is narrower than its design (the
    // frame sees to that); its explanation ends inside it.
    constexpr int kBandWidth = 15345;
    const int band = std::min(twips::ToPixels(kBandWidth), width());
    labUploadInfoCaption->resize(std::min(twips::ToPixels(14160), band - labUploadInfoCaption->x()),
                                 labUploadInfoCaption->height());
    showUploadInfo();
}

// The explanation broken between words for the room the band leaves it.
void SizedUploadWindow::showUploadInfo() {
    labeltext::ShowBroken(labUploadInfoCaption, QString(labUploadInfo).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void SizedUploadWindow::done(int result) {
    // Escape too: the closing step would delete the cut files while the pass still uses them.
    if (busy()) return;
    // The closing hint and the reset of the parameters run once, however the window closes.
    if (!m_unloading) {
        m_unloading = true;
        logic.Form_QueryUnload();
    }
    UploadFrame::done(result);
}
