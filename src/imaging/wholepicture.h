#pragma once
// Whether a picture file holds all of its picture. Qt's JPEG, GIF and BMP readers fill what a file
// cut short lacks (grey, or nothing) and only warn, so a cut photo would pass for a picture; the
// windows that take a member's pictures ask here before they show or send one.
#include <QImage>
#include <QString>

// The size a picture is read at when only its wholeness is asked: a JPEG is decoded at its smallest
// scale, yet every byte of its data is still read.
inline constexpr int kPickedCheckSide = 64;

// What a reading of a picture may hold beyond the pixels it hands on: a progressive JPEG's
// coefficients, the whole picture a reader makes before it scales it down. A photo of a phone or
// a camera reads well within it; a header that promises more is refused before anything is made
// for it, as a file that is no picture is. The pixels handed on are bounded by Qt's own
// allocation limit.
inline constexpr qint64 kPictureWorkBytes = qint64(128) << 20;

// Whether reading the picture in bytes (the whole file; for a PNG, a BMP or a JPEG its headers are
// enough) and handing on kept pixels (empty: the picture at its own size) holds at most
// kPictureWorkBytes beyond them, judged by its headers before anything is decoded. True for bytes
// that are no picture the program reads: their readers refuse them by themselves.
bool ReadingWithinBound(const QByteArray& bytes, QSize kept = QSize());
// The same for a file.
bool ReadingWithinBound(const QString& path, QSize kept = QSize());

// The picture read whole, its longer side at most maxSide pixels (a larger one decoded straight
// at the fitted size). A JPEG goes through our own decoder, which refuses a file cut short; other
// kinds through Qt's readers after the check below. Null for a missing or empty file, one that is
// no picture, or one whose picture data is cut short.
QImage ReadWholePicture(const QString& path, int maxSide);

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

// The message of a file that is no picture the program can read whole: "错误！ <name>：无效图片",
// or for a picture of a kind the program does not read, what it is (without "错误！": the file is
// a whole picture, only of a kind the program does not read).
QString InvalidPictureMessage(const QString& path);
// The same without its leading "错误！ ", for a refusal that its place words itself.
QString PictureRefusalText(const QString& path);
// The one title of that refusal, wherever it is shown.
inline constexpr char16_t kPictureRefusalTitle[] = u"提示";
// Shows InvalidPictureMessage (information icon, kPictureRefusalTitle).
void TellPictureRefused(const QString& path);

// The one gate of a picture a member picks, wherever it is picked: the picture read whole, at most
// maxSide pixels on its longer side. A file that is missing, empty, no picture or cut short gives
// a null picture, and the member is told so by name (TellPictureRefused), as the upload window
// tells it; the caller then keeps what it had before.
QImage ReadPickedPicture(const QString& path, int maxSide = kPickedCheckSide);
// The gate for a place that needs only the verdict: the file is read at the check's small size.
bool AcceptPickedPicture(const QString& path);
