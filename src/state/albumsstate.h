#pragma once
// Module state of the photo albums: the member's album list, the home-page album frame and the
// file list of the album last looked at, as the service's tables. Data only; the cache files
// that keep them are handled in albums/albumcache.h.
#include "foundation/table.h"
#include "platform/statereset.h"

#include <QStringList>

// Table DirInfo, one row per album: field 0 the album name, 2 the creation time, 6 the album's
// stamp (new with every change of its files); other fields are carried.
inline Table AlbumList;
// Table HomeAlbum: one row of 15 fields, the album of each slot of the home-page album frame.
inline Table HomeAlbums;
// Table FileInfo of one album, one row per hosted file.
inline Table AlbumFiles;

// Set whenever an upload, a replacement or a deletion changed an album's files on the service.
// The main window clears it before opening the upload window or the file manager and refreshes
// its album cells when the window leaves it set.
inline bool AlbumFilesChanged;
// The albums whose files changed since, each named once: the widget cells of those albums are
// refreshed too.
inline QStringList AlbumsWithChangedFiles;

// An upload, a replacement or a deletion changed a file of the album on the service.
inline void NoteAlbumFilesChanged(const QString& album) {
    AlbumFilesChanged = true;
    if (!AlbumsWithChangedFiles.contains(album)) AlbumsWithChangedFiles << album;
}

// The last read of the album list was refused because the service holds the member's albums for
// now: windows say so rather than show no list as an empty one.
inline bool AlbumListHeld;

// The albums that a change whose outcome is unknown may have touched: their cached file lists may
// no longer be what the service holds, so the next read of each goes to the service.
inline QStringList AlbumsUnconfirmed;

// A change of the home-page album frame whose outcome is unknown: the main window's frame cell reads
// the frame the service holds once the window that sent it closes.
inline bool HomeAlbumFrameUnconfirmed;

namespace AlbumListField {
inline constexpr int Name = 0;
inline constexpr int Created = 2;
inline constexpr int Stamp = 6;
}  // namespace AlbumListField

// The initial values: the state before the first album-list read of a login, every table "null".
inline void ResetAlbumState() {
    AlbumList = Table::null();
    HomeAlbums = Table::null();
    AlbumFiles = Table::null();
    AlbumFilesChanged = false;
    AlbumsWithChangedFiles.clear();
    AlbumsUnconfirmed.clear();
    AlbumListHeld = false;
    HomeAlbumFrameUnconfirmed = false;
}
inline const bool albumStateRegistered = RegisterStateReset(&ResetAlbumState);
