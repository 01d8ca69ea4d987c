#include "imaging/ui/picturepreparationwindow.h"

#include "imaging/ui/overlaywidgets.h"
#include "platform/twips.h"
#include "platform/ui/windowgeometry.h"

#include <QTimer>

#include <exception>

PicturePreparationWindow::PicturePreparationWindow(const UploadPictureRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_view{[this](const QImage& c) { showComposition(c); }},
      m_preparation(m_view, request) {
    setModal(true);
    // In the screen's middle, placed again by the room rule as it takes its composition's size.
    windowgeometry::OpenOverScreen(this);
    picPic = new OverlayPictureBox(false, this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

// The load runs when the window is first shown, as the caller's modal show loads it.
void PicturePreparationWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_loaded) return;
    m_loaded = true;
    Form_Load();
}

void PicturePreparationWindow::Form_Load() {
    m_preparation.LoadAndOverlayPicture();
    Timer1->start();
}

void PicturePreparationWindow::showComposition(const QImage& composition) {
    picPic->setPicture(composition);
    const int margin = twips::ToPixels(kMarginTwips);
    const QSize canvas = composition.size();
    resize(canvas + QSize(margin, margin));
    picPic->move((width() - canvas.width()) / 2, (height() - canvas.height()) / 2);
}

// Whatever the work gives, the tick closes the window.
void PicturePreparationWindow::Timer1_Timer() {
    Timer1->stop();
    try {
        m_result = m_preparation.Finish();
    } catch (const std::exception&) {
        m_result = {};
    }
    done(m_result.written ? QDialog::Accepted : QDialog::Rejected);
}
