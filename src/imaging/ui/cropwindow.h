#pragma once
// CropWindow: cuts a rectangle of a fixed size out of a larger picture. The member zooms, moves
// and turns the picture under a fixed red dashed frame, may preview the cut, and confirms. Its
// logic and arithmetic live in imaging/cropdialog.h and imaging/cropgeometry.h.
#include "imaging/cropdialog.h"
#include "platform/workaside.h"

#include <QDialog>
#include <QImage>

#include <memory>
#include <optional>

class ClickableLabel;
class PreviewBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QSlider;

// The picture on the canvas, stretched to its own size; repaints from a scaled copy cached for
// the current size, so dragging and zooming never rescale the copy again. Zoomed past the copy,
// the part in sight read from the file at the shown scale lies over it (its detail).
class CropPicture : public QWidget {
public:
    explicit CropPicture(QWidget* parent) : QWidget(parent) {}
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }
    // The detail: a part of the picture (covers, in the picture's own pixels of its natural size)
    // read at the scale it is shown at; kept, stretched with the picture, until it is replaced.
    void setDetail(const QImage& detail, const QRectF& covers, QSize natural);
    void clearDetail();
    const QImage& detail() const { return m_detail; }
    const QRectF& detailCovers() const { return m_detailCovers; }

    std::function<void(QMouseEvent*)> onMouseDown, onMouseMove, onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage m_picture;
    QImage m_scaled;
    QImage m_detail;
    QRectF m_detailCovers;
    QSize m_detailNatural;
};

class CropViewReader;

// The red dashed crop frame; clicks go through it to the picture.
class CropFrame : public QWidget {
public:
    explicit CropFrame(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// No Q_OBJECT: no signals or slots of its own.
class CropWindow : public QDialog {
public:
    explicit CropWindow(CropSource source, QWidget* parent = nullptr);
    ~CropWindow() override;

    QWidget* picFrame = nullptr;
    QWidget* picPic = nullptr;
    CropPicture* imgPic = nullptr;
    CropFrame* shaCut = nullptr;
    QLabel* imgViewSelect = nullptr;
    QScrollBar* scrW = nullptr;
    QScrollBar* scrH = nullptr;
    QComboBox* cobStep = nullptr;
    QComboBox* cobMoveStep = nullptr;
    QSlider* sli1 = nullptr;
    ClickableLabel* imgZoomIn = nullptr;
    ClickableLabel* imgZoomOut = nullptr;
    ClickableLabel* imgLeft = nullptr;
    ClickableLabel* imgRight = nullptr;
    ClickableLabel* imgUp = nullptr;
    ClickableLabel* imgDown = nullptr;
    ClickableLabel* imgAutoFit = nullptr;
    ClickableLabel* imgNotAutoFit = nullptr;
    ClickableLabel* imgView = nullptr;
    ClickableLabel* imgCancelView = nullptr;
    QPushButton* cmdLeft = nullptr;
    QPushButton* cmdRight = nullptr;
    QPushButton* cmdOK = nullptr;
    QWidget* picWaiting = nullptr;
    // The sign that the picture is being read (a sharp view, a preview or the cut), over the view.
    QLabel* labReading = nullptr;
    QLabel* labInstruction = nullptr;
    // The scratch preview box (picPreview, picBackColor) the quarter turns go through; hidden.
    PreviewBox* previewBox = nullptr;

    CropDialogController& logic() { return m_logic; }
    // The cut a confirm gave back; nothing before one, or after a failed one.
    const std::optional<CropCut>& cut() const { return m_cut; }
    // Whether a read of the part in sight is running or waiting.
    bool readingView() const;
    // Whether the cut (for 确定 or the preview) is being read; the commands wait meanwhile.
    bool readingCut() const { return m_cutReading.running(); }
    // Closing without confirming, also while the cut is read: what is being read is thrown away.
    void reject() override;

    void Form_Load();
    void cmdOK_Click();
    void cmdLeft_Click();
    void cmdRight_Click();
    void imgZoomIn_Click();
    void imgZoomOut_Click();
    void imgLeft_Click();
    void imgRight_Click();
    void imgUp_Click();
    void imgDown_Click();
    void imgAutoFit_Click();
    void imgNotAutoFit_Click();
    void imgView_Click();
    void imgCancelView_Click();
    // X and Y in twips within the picture.
    void imgPic_MouseDown(double X, double Y);
    void imgPic_MouseMove(double X, double Y);
    void imgPic_MouseUp();
    void scrW_Change();
    void scrH_Change();
    void sli1_Scroll();

private:
    void buildControls();
    void buildPictureView();
    void buildZoomAndMoveControls();
    void buildTurnsAndConfirm();
    void connectHandlers();
    CropDialogView makeView();
    // The view's hooks.
    void place(const CropGeometry& g);
    void showPicture(const QImage& picture);
    QImage turnedPreview(const QImage& unturned, int degrees);
    void setFrameVisible(bool shown);
    void maximise();
    void move(int dx, int dy);
    void zoom(bool in);
    void quarterTurn(QPushButton* button, int direction);
    // Asks for the part in sight when the view shows the picture larger than its copy holds it.
    void readViewPart();
    void viewPartRead(const CropViewPart& asked, const QImage& read);
    // Reads the cut as the dialog stands aside, the commands off and the sign of work shown, then
    // hands it to then; nothing comes when the dialog closed meanwhile.
    void readCut(std::function<void(const QImage&)> then);
    void setCommandsEnabled(bool enabled);
    void showPreview(const QImage& cut);
    void showReading(bool shown);
    // A file's size and time of change, to tell that it is the one a part was read from.
    static QString fileStamp(const QString& path);

    CropDialogController m_logic;
    CropSource m_source;  // until Form_Load takes it
    std::optional<CropCut> m_cut;
    std::optional<CropViewPart> m_wanted;  // the part in sight last asked for
    std::optional<CropViewPart> m_detailShown;  // the part whose read lies over the copy
    QString m_detailStamp;  // the size and time of the file it was read from
    std::unique_ptr<CropViewReader> m_reader;
    AsideJob m_cutReading;
    friend class CropViewReader;
};
using frm图像剪裁 = CropWindow;  // 图像剪裁 crop dialog
