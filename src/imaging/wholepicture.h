#pragma once
// Whether a picture file holds all of its picture. Qt's JPEG, GIF and BMP readers fill what a file
// cut short lacks (grey, or nothing) and only warn, so a cut photo would pass for a picture; the
// windows that take a member's pictures ask here before they show or send one.
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

// The size a picture is read at when only its wholeness is asked: a JPEG is decoded at its smallest
// scale, yet every byte of its data is still read.
inline constexpr int kPickedCheckSide = 64;

// The largest picture the program reads, in pixels: a hundred million, more than any camera or
// phone makes. Read whole and scaled afterwards (a GIF, a BMP, an interlaced PNG) such a picture
// holds 400 MB; a progressive JPEG's coefficients take at most 2 bytes a sample (600 MB in full
// colour resolution, 800 MB in CMYK). A larger whole picture is refused as too large, by its size.
inline constexpr qint64 kPictureMaxPixels = 100'000'000;
// How the member is told that largest size.
inline constexpr char16_t kPictureMaxPixelsText[] = u"1 亿像素";

// What the JPEG library may hold for one picture beyond the pixels it hands on (its coefficients
// above all): the cap its memory manager is given, so that nothing the headers let through can
// take more.
inline constexpr qint64 kPictureWorkBytes = qint64(1) << 30;

// A picture whose file may not fill it (a GIF's screen its pictures leave empty, run-length BMP
// rows ended early) is read up to this size in pixels whatever its bytes: what its reader makes
// for it then stays under 300 MB. Beyond it the bytes must be able to fill the picture.
inline constexpr qint64 kUnfilledPictureMaxPixels = 32'000'000;

// What Qt's picture readers may allocate for one picture, in MB: a picture of kPictureMaxPixels at
// 64 bits a pixel (a 16-bit PNG) and room beside it. Qt's own limit (128 MB) refuses a 40 MP photo.
inline constexpr int kPictureReaderLimitMb = 1024;
// Raises Qt's reader limit to kPictureReaderLimitMb, once per process (never lowers it): the gate
// reads what the program reads in any process, whatever that process set before. Every read of
// the gate does it; a place that reads a picked picture with Qt's own readers calls it first.
void AllowWholePictureReaders();

// The CRC-32 a PNG chunk carries of its type and data, by which the gate finds a damaged chunk.
quint32 Crc32(const char* data, qsizetype size);

// Whether reading the picture in bytes (the whole file; for a BMP its headers are enough, with
// fileSize the file's size) stays within the bound, judged by its headers before anything is
// decoded: a picture of at most kPictureMaxPixels whose data can fill it (see JpegScansCanFill and
// the PNG, GIF and BMP rules in the source). True for bytes that are no picture the program reads:
// their readers refuse them by themselves.
bool ReadingWithinBound(const QByteArray& bytes, qint64 fileSize = -1);
// The same for a file.
bool ReadingWithinBound(const QString& path);

// Whether a JPEG's scans can hold its picture, found by walking its markers without decoding:
// the end marker is reached, every component has a first DC scan and, in a Huffman-coded file,
// each such scan's data holds at least the one bit every block of it takes. A file whose frame
// promises more blocks than its bytes can code (a damaged or made-up header) is refused before a
// progressive decoder allocates coefficients for the whole picture. size is set to the frame's.
bool JpegScansCanFill(const QByteArray& bytes, QSize* size = nullptr);

// The size (as shown) of a whole picture beyond kPictureMaxPixels; invalid for any other file
// (a smaller picture, a broken one, no picture). A damaged file is told broken, never too large.
QSize OversizedPicture(const QString& path);
// The words for such a picture: "图片太大（30000×30000 像素），请选择不超过 1 亿像素的图片。"
QString TooLargePictureText(QSize size);

// The picture read whole, its longer side at most maxSide pixels (a larger one decoded straight
// at the fitted size). A JPEG goes through our own decoder, which refuses a file cut short; other
// kinds through Qt's readers. Null for a missing or empty file, one that is no picture, one whose
// picture data is cut short, or one past the bound (ReadingWithinBound). Asked on the windows'
// thread, the reading runs aside while the windows show the wait cursor (RunAside); nothing comes
// when the member closed a window meanwhile, and the caller then does nothing the member sees.
std::optional<QImage> ReadWholePicture(const QString& path, int maxSide);

// A part of a picture read from the file's own pixels at the size it is shown or written at, for
// what is made of that part alone (a cut, a view zoomed past a reduced copy): part, in the upright
// picture's own pixels (fractions allowed), comes back as exactly size pixels, each the average of
// what it covers (spread between its neighbours where the part is enlarged), in one resampling
// from the pixels read; at the picture's own scale, its pixels as they are (the part's place
// rounded to whole pixels). A JPEG is decoded at the smallest DCT scale that covers twice size (or
// its own) and only over the part's rows and columns; another kind is read whole at the size that
// covers it. Null for a file the gate refuses or a part outside the picture. It may take seconds:
// meant for a thread aside.
QImage ReadPicturePart(const QString& path, const QRectF& part, QSize size);

// Resamples part of picture (its pixels, fractions allowed) onto size pixels: an average over each
// new pixel's area going down, linear between pixels going up; what lies beyond picture's edge
// repeats it.
QImage ResampledPart(const QImage& picture, const QRectF& part, QSize size);

// A picture's size in pixels as it shows, from its header: a JPEG's turned upright by its Exif
// orientation, as ReadWholePicture reads it. Invalid for a file that is no picture.
QSize PictureSizeAsShown(const QString& path);

// For a GIF, that every picture's data lies whole in the file up to its trailer; for a PNG, that
// every chunk does, check sums matching, up to its end chunk; for a BMP, that its pixel rows do.
// True for other kinds, whose readers refuse a file cut short themselves.
bool PictureDataComplete(const QString& path);

// The name of a kind of picture the program does not read, by the file's first bytes whatever its
// name says ("WebP", "TIFF", "HEIC", "AVIF", "PSD"); empty for any other content. Such a file is
// refused by what it is, never as a broken picture.
QString UnreadPictureKind(const QString& path);

// The kind of picture a file holds by its first bytes, whatever its name says: "JPEG", "PNG",
// "GIF", "BMP", one of UnreadPictureKind's, or empty for anything else (a missing file included).
QString PictureKind(const QString& path);
// The kind a picture's name promises: ".jpg" and ".jpeg" JPEG, ".png" PNG, ".gif" GIF, ".bmp" BMP
// (any letter case); empty for any other name.
QString PictureKindOfName(const QString& path);
// True for a picture of another kind than its name promises (a PNG named ".jpg"): sent as it is,
// the hosted file would hold bytes of a kind its name denies.
bool PictureKindDiffersFromName(const QString& path);

// The message of a file that is no picture the program can read whole: "错误！ <name>：无效图片";
// for a whole picture beyond kPictureMaxPixels "错误！ <name>：" and TooLargePictureText; for a
// picture of a kind the program does not read, what it is (without "错误！": the file is a whole
// picture, only of a kind the program does not read).
QString InvalidPictureMessage(const QString& path);
// The same without its leading "错误！ ", for a refusal that its place words itself.
QString PictureRefusalText(const QString& path);
// The one title of that refusal, wherever it is shown.
inline constexpr char16_t kPictureRefusalTitle[] = u"提示";
// Shows InvalidPictureMessage (information icon, kPictureRefusalTitle).
void TellPictureRefused(const QString& path);

// The one gate of a picture a member picks, wherever it is picked: the picture read whole, at most
// maxSide pixels on its longer side (a JPEG decoded straight at a reduced scale). A file that is
// missing, empty, no picture, cut short, or a picture beyond kPictureMaxPixels gives a null
// picture, and the member is told so by name (TellPictureRefused: broken, or too large with its
// size), as the upload window tells it; the caller then keeps what it had before. Nothing comes,
// and nothing is told, when the read was given up (ReadWholePicture).
std::optional<QImage> ReadPickedPicture(const QString& path, int maxSide = kPickedCheckSide);
// The gate for a place that needs only the verdict: the file is read at the check's small size.
bool AcceptPickedPicture(const QString& path);
