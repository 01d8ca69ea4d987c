#pragma once
// The logic of the crop dialog frm图像剪裁, apart from its window: the source its opener gives it
// (CropSource), the quarter turns, the cut read from the file's own pixels under the frame and
// given back (CropCut), and the parts a zoomed view reads again. The window fills a CropDialogView
// and forwards its handlers; the geometry of the controls is a CropGeometry.
#include "imaging/cropgeometry.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

struct CropDialogView {
    // Required: the controls follow the geometry (viewport, canvas, scroll bars, frame, picture).
    std::function<void(const CropGeometry&)> place;
    // Required: the picture imgPic shows (a null picture: none).
    std::function<void(const QImage&)> showPicture;
    // Required: the unturned picture turned by a multiple of 90 degrees through the preview box,
    // as the box paints it (0: the unturned copy).
    std::function<QImage(const QImage& unturned, int degrees)> turnedPreview;
    // Optional: the red frame shown or hidden.
    std::function<void(bool)> setFrameVisible;
    // Optional: the dialog maximised with the viewport filling it, for a canvas that outgrew it.
    std::function<void()> maximise;

    template <class F>
    void forEachRequiredHook(F f) const {
        f("place", bool(place));
        f("showPicture", bool(showPicture));
        f("turnedPreview", bool(turnedPreview));
    }
};

// The longer side of the copy of a picture of natural size (pixels) that the crop dialog shows,
// for a frame of framePixels: twice what its first fit shows, never more than the picture itself
// (all of it for a frame of no size). Zoomed past it, the view reads the part in sight again.
int CropCopySide(QSize natural, QSize framePixels);

// A frame side's text (a number of twips, or of pixels in a cell's record) as a whole number,
// halves to even; -1 when it is none, and the frame then keeps its designed size.
double CropFrameNumber(const QString& text);

// What the crop is given by its opener: the picture file, which the cut and a zoomed view are read
// from at the size they need; its own size upright (invalid: read from its header); a copy of it
// the opener read already (null: the crop reads its own), which the crop shows until the member
// zooms past it; the frame in twips (-1: the designed size) and the JPEG the cut is written to.
struct CropSource {
    QString path;
    QSize natural;
    QImage copy;
    double frameWidth = -1;
    double frameHeight = -1;
    QString output;
};

// What a confirmed crop gives back: the file written and the frame's size in twips.
struct CropCut {
    QString output;
    double frameWidth = 0;
    double frameHeight = 0;
};

// A part of the picture as the crop shows it, quarterTurns (clockwise) turned, read from the
// file's own pixels as exactly size pixels: part is in the turned picture's own pixels, natural
// the unturned picture's size. Null when the file gives none. For a thread aside.
QImage ReadTurnedPart(const QString& path, QSize natural, int quarterTurns, const QRectF& part, QSize size);

// What the view reads to be as sharp as the zoom shows: the part of the turned picture in sight
// (its own pixels) at the size it is shown. Compared by value, so that a read still wanted is not
// asked for again.
struct CropViewPart {
    QString path;
    QSize natural;
    int quarterTurns = 0;
    QRectF part;
    QSize size;
    bool operator==(const CropViewPart&) const = default;
};

// What a cut reads from the file, taken from the dialog as it stands, so that it can be read on a
// thread aside while the dialog goes on: the cut's size, the cut's pixels the picture reaches, and
// the part of the picture that lies on them (an empty reached: the cut is the white canvas).
struct CropCutRead {
    QSize size;
    QRect reached;
    CropViewPart part;
};
// The cut as asked: the white canvas with the file's own pixels on the part the picture reaches.
// Null for a cut of no size, or when the file no longer gives the part. For a thread aside.
QImage ReadCropCut(const CropCutRead& asked);
// The same cut taken from a part of the view read at the picture's own scale (shown, as read),
// when the cut lies within it at that scale: the file is not decoded again. Null where it does not.
QImage CropCutFromShownPart(const CropCutRead& asked, const CropViewPart& shown, const QImage& read);

class CropDialogController {
public:
    explicit CropDialogController(CropDialogView view);

    // Opening on the source: its copy (read here when it brings none), the frame, the picture
    // placed and shown.
    void load(CropSource source);
    // A quarter turn (+1 clockwise, -1 anticlockwise) of the unturned copy, through the preview
    // box and "savepic.bmp" in the member's folder; the picture comes back fitted and centred.
    // Stops at the first failing step (false).
    bool quarterTurn(int direction);
    // The cut from the file's own pixels at the frame's size, wherever the picture was zoomed, moved
    // or turned (read aside); the white canvas where the picture does not reach. Null when the
    // picture shown can no longer be read from its file; nothing when the read was given up.
    std::optional<QImage> preview() const;
    // What preview() reads, for a window that reads it aside.
    CropCutRead cutToRead() const;
    // Confirming: the cut kept as "temp/~temp.tmp" (BMP) and written as the source's JPEG at
    // quality 95. A picture its file no longer gives is refused by name, a failed render or
    // write shows the error box; either way nothing is given back. The dialog unloads either way,
    // but for a read given up: then nothing is written or told, and the member's close follows.
    std::optional<CropCut> confirm();
    // confirm() in two steps, for a window that reads the cut aside in between: the dialog made
    // ready (maximised for a frame larger than its viewport), then the cut read taken.
    void prepareConfirm();
    std::optional<CropCut> confirmWith(const QImage& cut);
    // The part in sight to read for a view shown at a larger scale than its copy has, visible in
    // the picture's own box (pixels); nothing while the copy is as sharp as the view.
    std::optional<CropViewPart> viewPartFor(QRect visible) const;

    const CropDialogView& view() const { return m_view; }
    qint16 quarterTurns() const { return m_quarterTurns; }
    const QImage& shownPicture() const { return m_shown; }
    const CropSource& source() const { return m_source; }
    // The shown picture's own size, turned as it shows.
    QSize turnedNatural() const { return m_quarterTurns % 2 ? m_natural.transposed() : m_natural; }

    CropGeometry geometry;

private:
    CropDialogView m_view;
    CropSource m_source;  // its copy is given up once shown
    qint16 m_quarterTurns = 0;
    QImage m_unturned;
    QImage m_shown;
    QSize m_natural;  // the unturned picture's own size, which the copy stands for
};
