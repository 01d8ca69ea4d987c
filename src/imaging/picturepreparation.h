#pragma once
// The picture-preparation worker frm图像压缩 apart from its window: one local picture becomes the
// temp.jpg an upload sends. The picture is fitted into 600 × 600 pixels (never enlarged), the
// member's border and watermarks are laid over it when asked, it is turned by quarter turns, and
// the result is written at JPEG quality 95. Everything is composed offscreen; nothing the program
// writes on the way is read back.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <functional>
#include <optional>

// The fitted size in pixels of a picture of natural size w × h pixels, by the worker's twips
// arithmetic: the longer side at most 9000 twips, the shorter one scaled by the same factor.
QSize FitUploadPicture(QSize natural);
// A size given in twips texts (the main window's labZipPicWidth and labZipPicHeight), in pixels.
QSize ExplicitUploadSize(const QString& widthTwips, const QString& heightTwips);

// A picture file read by its content and scaled smoothly to sizeFor(its natural size). A JPEG is
// decoded at the smallest DCT scale that still covers that size, never at full size when a
// smaller scale does; other kinds go through Qt's readers under their allocation limit. Null for
// a missing, unreadable, truncated or oversized file, or an empty size.
QImage LoadScaledPicture(const QString& path, const std::function<QSize(QSize natural)>& sizeFor);
// A JPEG decoded at the smallest DCT scale (in eighths) that still covers sizeFor(its natural
// size), not scaled beyond that, whatever its colour space (CMYK and YCCK too). nullopt for a file
// that does not start as a JPEG; a null picture for a damaged, truncated or oversized one.
std::optional<QImage> LoadJpegCovering(const QString& path, const std::function<QSize(QSize natural)>& sizeFor);
// A first look at a JPEG while it is read whole: the picture (upright) at an eighth of its size,
// from the DC coefficients alone, so fast even for 100 MP: a baseline file through our reduced
// decoder, a progressive one from its leading DC scans only. Null where neither serves (the caller
// waits for the whole read) and for a file that is no JPEG. The caller has checked the bound
// (ReadingWithinBound) first. Only ever shown: it is no check that the file is whole, and nothing
// is made from it.
QImage LoadJpegFirstLook(const QString& path);
// The smallest DCT scale in eighths (1 to 8) at which a picture of that natural size covers wanted.
int JpegScaleCovering(QSize natural, QSizeF wanted);
// Only a part of a JPEG that LoadJpegCovering takes, decoded at scale eighths: the rows above the
// part are read without being decoded into pixels, the rows below not at all. part is in the
// scaled (and upright) picture's pixels; a null picture for a damaged file or a part outside it.
QImage LoadJpegPart(const QString& path, int scale, QRect part);
// The natural size (upright) of a JPEG that LoadJpegCovering takes, from its header and end marker alone;
// empty otherwise, also for a picture past Qt's allocation limit or a file without its end marker.
QSize JpegPictureSize(const QString& path);

// The orientation the Exif block of a JPEG (as a phone's or a camera's) gives its picture, 1 to 8
// as Exif numbers them; 1, upright as stored, when it gives none. The JPEG readers here hand on the
// picture turned upright by it, at the size it then has, as a browser shows the file; a JPEG the
// program writes carries no such tag, so nothing is turned twice.
int JpegOrientation(const QByteArray& bytes);
// The picture as stored, turned upright by an orientation of JpegOrientation.
QImage Oriented(QImage picture, int orientation);
// Where a point of a picture of that stored size lies once it is turned upright.
QTransform OrientationMapping(int orientation, QSize stored);


struct UploadPictureRequest {
    QString picturePath;
    bool overlays = false;   // lay what wab.dat sets
    QString rotation;        // quarter turns as text; "0" none
    QString explicitWidth;   // twips; used, with the height, when it holds text
    QString explicitHeight;
    QString userFolder;      // holds wab.dat, the watermark and border copies and the output
};

struct UploadPictureComposition {
    QImage shown;      // the first layout with every layer: what the window shows
    QImage firstGrab;  // the first layout as grabbed (the watermarks left out before a turn)
    QImage turned;     // the first grab turned (savepic1.bmp); null without a turn
    QImage picture;    // what temp.jpg holds; null when no picture could be laid out
};

// The whole composition, with no file written.
UploadPictureComposition ComposeUploadPicture(const UploadPictureRequest& request);

// The request of an upload's picture: the picture, whether the watermark and border settings are
// laid on it, its quarter turns, the member's folder; an explicit size the main window's labels
// hold (labZipPicWidth, labZipPicHeight) is taken and both labels emptied.
UploadPictureRequest UploadPictureRequestFor(const QString& picturePath, bool overlays, int quarterTurns);

inline constexpr char kPreparedPictureFile[] = "temp.jpg";
inline constexpr char kPreparedGrabFile[] = "temp.bmp";
inline constexpr char kTurnedPictureFile[] = "savepic1.bmp";
inline constexpr int kPreparedJpegQuality = 95;

// Removes temp.bmp and temp.jpg of an earlier run, so that a failed run leaves no stale picture
// for the upload to send.
void RemovePreparedFiles(const QString& userFolder);
// What a preparation left: temp.jpg written, or not; then failure says why when temp.jpg could
// not be written (its writer's words: paths::WriteFailureText for the disk), and is empty when no
// picture could be laid out.
struct PreparedPicture {
    bool written = false;
    QString failure;
};
// Writes temp.bmp for each grab, savepic1.bmp in the data root after a turn and temp.jpg.
PreparedPicture WritePreparedFiles(const UploadPictureComposition& composition, const QString& userFolder);
// What an upload says of a picture whose prepared file could not be written: nothing was sent.
QString PreparationFailedText(const QString& failure);

struct PicturePreparationView {
    // The laid-out composition, shown centred in the window, which takes its size plus 150 twips
    // and centres itself on the screen.
    std::function<void(const QImage&)> showComposition;

    template <class F>
    void forEachRequiredHook(F&& f) const {
        f("showComposition", bool(showComposition));
    }
};

// The worker's two steps: the load lays the picture out, the tick writes what it made.
class PicturePreparationController {
public:
    PicturePreparationController(PicturePreparationView view, UploadPictureRequest request)
        : m_view(std::move(view)), m_request(std::move(request)) {}
    // Removes the files of an earlier run, composes the request and shows the layout.
    void LoadAndOverlayPicture();
    // Writes the files.
    PreparedPicture Finish();

private:
    PicturePreparationView m_view;
    UploadPictureRequest m_request;
    UploadPictureComposition m_composition;
};
