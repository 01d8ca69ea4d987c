#pragma once
// What kind of picture a file holds, by its first bytes, whatever its name says: the one reading of
// it for the picture gate, the places that measure a picked picture and the sending of a file.
#include <QByteArray>
#include <QString>

// "JPEG", "PNG", "GIF", "BMP", a kind the program does not read (UnreadPictureKindOfHead), or empty
// for anything else.
QString PictureKindOfHead(const QByteArray& head);
// "WebP", "TIFF", "PSD", "AVIF" or "HEIC" for a kind of picture the program does not read; empty
// for any other bytes.
QString UnreadPictureKindOfHead(const QByteArray& head);
// PictureKindOfHead of the file's first bytes; empty for a file that cannot be read.
QString PictureKindOfFile(const QString& path);
// The ending a picture of that kind is stored and sent under (".jpg", ".png", ".gif", ".bmp");
// empty for any other kind.
QString PictureKindEnding(const QString& kind);
