#pragma once
// Whether a picture file holds all of its picture. Qt's JPEG, GIF and BMP readers fill what a file
// cut short lacks (grey, or nothing) and only warn, so a cut photo would pass for a picture; the
// windows that take a member's pictures ask here before they show or send one.
#include <QImage>
#include <QString>

// The picture read whole, its longer side at most maxSide pixels (a larger one decoded straight
// at the fitted size). A JPEG goes through our own decoder, which refuses a file cut short; other
// kinds through Qt's readers after the check below. Null for a missing or empty file, one that is
// no picture, or one whose picture data is cut short.
QImage ReadWholePicture(const QString& path, int maxSide);

// For a GIF, that its first picture's data lies whole in the file; for a BMP, that its pixel rows
// do. True for other kinds, whose readers refuse a file cut short themselves.
bool PictureDataComplete(const QString& path);

// The message of a file that is no picture the program can read whole: "错误！ <name>：无效图片".
QString InvalidPictureMessage(const QString& path);
