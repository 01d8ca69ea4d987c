#pragma once
// Picture files made in code, whole and cut short, of every kind a member may pick: JPEGs of each
// coding and colour space, BMPs plain and run-length, GIFs. The one table of broken files that
// every place taking a picture is driven with.
#include <QByteArray>
#include <QList>
#include <QString>

namespace testsupport {

enum class JpegKind { Baseline, Progressive, Restarts, Cmyk, Ycck };
// A 48 × 40 picture of stripes in many colours, so that every part of the data carries pixels.
QByteArray JpegOfKind(JpegKind kind);
// A 48 × 40 BMP: 24-bit rows, or 8- or 4-bit run-length data whose header gives its size or 0.
enum class BmpKind { Rows, Runs8, Runs8NoSize, Runs4NoSize };
QByteArray BmpOfKind(BmpKind kind);

struct PictureFile {
    QString name;  // with the ending a member would see
    QByteArray bytes;
};
// A GIF of three pictures, one after the other, as an animation holds them.
QByteArray AnimatedGif();
// Whole pictures, one of each kind above, plus a GIF, an animated GIF and a PNG.
QList<PictureFile> WholePictureFiles();
// Files with a picture's ending that no reader holds whole: empty, text, each whole picture above
// cut in half (at the half, and for JPEGs also a few bytes before the end), an animated GIF cut
// after its first picture, and a cut JPEG named as a BMP.
QList<PictureFile> BrokenPictureFiles();
// Whole pictures the program reads, named as another kind: a PNG, a BMP and a GIF named ".jpg",
// a JPEG named ".png".
QList<PictureFile> MisnamedPictureFiles();
// The JPEG with an Exif block giving its orientation (1 to 8), in Intel (little) or Motorola byte
// order, another tag before it as a camera writes it.
QByteArray JpegWithOrientation(const QByteArray& jpeg, int orientation, bool little = true);
// Whole pictures of kinds the program does not read, named ".jpg": a WebP and a TIFF. The name of
// the kind leads each file's name ("WebP-…").
QList<PictureFile> UnreadKindPictureFiles();

}  // namespace testsupport
