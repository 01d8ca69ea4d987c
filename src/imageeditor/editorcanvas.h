#pragma once
// The image editor's canvas and its layers: the pictures and labels laid on it in twips, the one
// painting routine that draws it (on screen and into the saved picture), loading pictures onto it,
// and the part of the editor that holds the canvas.
#include "imaging/overlaypainting.h"
#include "platform/workaside.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

class QPainter;

// A file as it stood when read: its size and last change. Two equal stamps of one path: the file
// unchanged, as far as its size and time tell.
struct FileStamp {
    QString path;  // empty for a file that is not there
    qint64 size = -1;
    qint64 modifiedMs = -1;
    static FileStamp Of(const QString& path);
    bool isSet() const { return !path.isEmpty(); }
    bool operator==(const FileStamp&) const = default;
};

// A picture laid on the canvas: its place and size in twips, shown or not. An opened JPEG holds
// only the pixels painted so far: decoded at the smallest DCT scale that covers them, from
// reducedFrom, until a paint at a larger size needs more (a 12-megapixel photo fitted into the
// frame is never decoded whole).
struct CanvasPicture {
    QImage picture;
    QRectF rect;
    bool visible = false;
    QString reducedFrom;  // the JPEG file while picture holds fewer pixels than it has
    QSize natural;        // the picture's own size while reducedFrom is set
    // While the whole picture is read aside, picture is the first look at it (an eighth of its
    // size, or nothing) and no paint decodes more: the read hands the whole picture over.
    bool readingAside = false;
    // The file the picture was read whole from, stamped before the read and unchanged after it;
    // unset once the picture holds pixels of its own making (a crop, a merge). Such a picture can
    // be read again rather than held.
    FileStamp readFrom;
    // The picture's own size in pixels, whatever it holds now.
    QSize pixelSize() const { return reducedFrom.isEmpty() ? picture.size() : natural; }
    // A picture of its own, held whole.
    void setPicture(const QImage& whole);
    // Decodes more of a reduced JPEG when a paint of that many pixels needs it.
    void cover(QSizeF pixels);
};

// A text label on the canvas, drawn by the shared label renderer. The renderer's font carries the
// name, style and pixel size; the label keeps what it is set in (points, the border and its 3-D
// appearance apart, its fixed size in twips).
struct CanvasLabel {
    OverlayLabel label;
    QPointF topLeft;  // twips
    bool visible = false;
    double fontPoints = 9;
    bool bordered = false;      // BorderStyle
    bool threeD = false;        // Appearance: the border drawn sunken; kept while the border is off
    bool autoSize = true;       // sized to its text; else fixedSize
    QSizeF fixedSize;           // twips
    bool sizeAllPointer = false;
    // Its size in twips at the display's scale.
    QSizeF size(double twipsPerPixel) const;
};

// The overlays that change places in the stack when one of them is laid.
enum class CanvasLayer { Border, AddPic, Mark0, Mark1, Mark2, Notice };
// What lies under a point of the canvas: an overlay, the base picture or the bare canvas.
enum class CanvasHit { None, Base, Border, AddPic, Mark0, Mark1, Mark2, Notice };

// The canvas picPic and what lies on it, in twips: the base picture at the bottom, the overlays in
// stack order above it, the frame line on top.
struct EditorCanvas {
    double width = 0;
    double height = 0;
    double top = 0;                 // inside the viewport; the scroll bar's value is minus it
    CanvasPicture imgPic;           // the base picture
    bool imgPicStretch = false;     // shown at rect's size rather than its own
    QRectF shaCut{60, 60, 7500, 7500};
    bool shaCutVisible = true;
    CanvasPicture imgBorder;        // always given the frame's rectangle; a large one held as a copy
                                    // covering the frame (reducedFrom, natural), its file read again
                                    // at the size each render writes
    CanvasPicture imgAddPic;
    bool imgAddPicBorder = false;   // chePicBorder: a single line around the inserted picture
    std::array<CanvasLabel, 3> labWaterMark;  // two text watermarks and the caption
    QRectF labUsePicRect{720, 4140, 900, 735};
    bool labUsePicVisible = false;
    // Bottom to top; the design's order until an overlay is brought to the front.
    std::array<CanvasLayer, 6> stack{CanvasLayer::Border, CanvasLayer::AddPic, CanvasLayer::Mark0,
                                     CanvasLayer::Mark1,  CanvasLayer::Mark2,  CanvasLayer::Notice};
    void bringToFront(CanvasLayer layer);
    // The topmost shown thing under the point (twips), as the mouse finds it.
    CanvasHit hitTest(const QPointF& point, double twipsPerPixel) const;
};

// A rectangle of that size centred on the frame.
QRectF CentredOn(const QRectF& frame, QSizeF size);

// The notice shown to a member without hosted space in place of the inserted picture.
QString UsePicNotice();
// The canvas ground: the platform's application-workspace colour.
QColor WorkspaceColor();

// Paints the canvas with its top-left corner at the painter's origin, twipsPerPixel twips to a
// pixel. The base picture is scaled only where it shows inside the painter's clip (and decoded
// further first when it holds fewer pixels than it shows).
void PaintCanvas(QPainter& painter, EditorCanvas& canvas, double twipsPerPixel, bool withFrameLine);
// The frame region as a picture, without the frame line: its left, top, width and height each
// converted at twipsPerPixel and rounded half to even. Empty for a frame of no pixels. A base
// picture holding fewer pixels than the frame shows gets its part in the frame decoded for this
// render alone (the canvas keeps what it holds). Nothing when a read it needed was given up (the
// member closed a window meanwhile).
std::optional<QImage> RenderFrameRegion(EditorCanvas& canvas, int twipsPerPixel);

// The longer side a picture of that natural size is read at so that, stretched over a rectangle of
// that many pixels, it is never enlarged: the natural longer side when the picture is no larger.
int SideCovering(QSize natural, QSize shown);

// A picture read elsewhere in the form the canvas paints.
QImage AsEditorPicture(QImage read);
// A picked file as Open first lays it on the canvas, on the reading's own thread: a JPEG by its
// header, checked by its markers (ReadingWithinBound), with a first look at an eighth of its size
// (LoadJpegFirstLook) and readingAside set, its whole picture to come from WholeEditorPicture;
// any other kind read whole as the picture gate reads it (ReadWholePicture). A file that is no
// picture, or one too large, gives an empty pixelSize(); the caller tells it
// (TellPictureRefused).
CanvasPicture OpenEditorPicture(const QString& path);
// Whether a picked file passes the checks OpenEditorPicture starts with, before anything is
// decoded: a JPEG by its header and markers, any other kind by its first bytes and as the gate's
// whole read checks it (its data complete, a kind the program reads, within the bound).
bool EditorPictureAccepted(const QString& path);
// The whole picture of a JPEG that OpenEditorPicture laid, at its own size in the form the canvas
// paints: read once, and what crops, merges and saves are made from. Null for a file damaged past
// its markers, or one changed or gone since.
QImage WholeEditorPicture(const QString& path);

// The part of the editor that holds the canvas: the display's scale, the viewport the canvas
// scrolls in, and the base picture's size as it was laid. The other parts draw on this canvas.
class EditorLayers {
public:
    EditorCanvas canvas;
    qint16 MeasuredTwipsPerPixel = 15;
    // The viewport's height in twips; the work area's layout keeps it current.
    double viewportHeight = 8385 - 405;
    // The base picture's size in twips when it was opened, cropped or merged: the zoom slider's
    // hundred per cent.
    QString labImgW = QStringLiteral("W");
    QString labImgH = QStringLiteral("H");
    // The base picture's whole read, aside while the window answers (Open).
    AsideJob baseReading;

    // The canvas centred up and down in the viewport.
    void centreCanvas();
    // The notice moved back inside the frame where it sticks out.
    void pullNoticeInsideFrame();
    // The frame region, with everything shown in it, becomes the base picture laid on the frame.
    // False, with nothing changed, when a read it waited for was given up.
    bool baseFromFrame();
    // The frame region as the grab gives it (RenderFrameRegion), once the base picture read aside
    // is whole: what is cut, merged or saved is made from its own pixels, never the first look.
    // Nothing when the wait for it was given up.
    std::optional<QImage> frameRegion();
};
