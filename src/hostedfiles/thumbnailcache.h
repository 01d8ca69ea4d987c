#pragma once
// Where the file manager keeps the thumbnails of hosted files, where it fetches them from, and
// when a cached copy is stale. Two caches under <UserFolder>/UpLoadPicture:
//   <album>/<stored name>.thumb  the thumbnail pages
//   [<album>/]<stored name>      the list tab's preview ("根目录" has no folder of its own)
#include <QImage>
#include <QString>

// The page cache file of a stored file: the album folder as the album tree made it, the whole
// stored name as the service spells it, then ".thumb", so every stored name has a file of its own.
// Both names go through paths::SafeComponent.
QString PageThumbnailPath(const QString& album, const QString& storedName);
// The address the page thumbnail is fetched from: the file's address less as many trailing
// characters as the stored name has, the stored name, ".jpg"; album and name encoded as every
// hosted file's address is (HostedFileAddress).
QString PageThumbnailAddress(const QString& fileUrl, const QString& album, const QString& storedName);

// The list tab's preview file, under its stored name, directly in UpLoadPicture for "根目录".
QString PreviewThumbnailPath(const QString& album, const QString& storedName);
// The address the preview is fetched from: the file's address (HostedFileAddress) followed by its
// own last four characters.
QString PreviewThumbnailAddress(const QString& fileUrl, const QString& album, const QString& storedName);

// True when the cached copy must be fetched: missing, or the announced byte count is not a
// number, or as a whole number (halves to even) is not the file's length.
bool ThumbnailWanted(const QString& cacheFile, const QString& announcedBytes);

// The picture in a file, its format read from the content (the page cache ends in ".thumb"); a
// null image when the file is missing or holds no picture.
QImage LoadPictureFile(const QString& path);

// The picture a Flash file shows in place of a thumbnail.
QImage FlashPicture();

// What a listed file whose bytes the service no longer has shows in place of a thumbnail: no
// picture, the words that it is missing.
QImage MissingFilePicture();
