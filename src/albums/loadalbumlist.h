#pragma once
// Reading the album list and one album's file list, from the service when its stamp changed and
// from the cache files otherwise (file names and the upkeep by other windows: albumcache.h).
#include "albums/albums_api.h"  // LoadAlbumList, which windows below the albums call too

#include "foundation/table.h"

#include <QString>

#include <optional>

// Makes AlbumFiles the file list of the album (an album of AlbumList), from the service
// (GetDirFileInfo) when the album's stamp differs from the one recorded in F03.dat, else from the
// album's cache file; an album marked unconfirmed (MarkAlbumFilesUnconfirmed) is read from the
// service until a read succeeds. Nothing happens for an album the list does not hold. A refused read leaves
// the album's cache file's list, or the "null" table when there is none; a read that raises leaves
// the "null" table. True only after a successful service read.
bool LoadAlbumFileList(const QString& album);

// After a change of the album's files whose outcome is unknown: the album list and the album's file
// list are read from the service at their next load (not from a cache kept from before the change),
// and the main window's album cells are refreshed once the window that changed them closes.
void MarkAlbumFilesUnconfirmed(const QString& album);

// The cache file of an album's file list: <UserFolder>/data/<album>.dat, or empty when the name
// cannot be one (a name with a separator, "." or "..", or the name of one of the list's own
// cache files): such an album's list is read from the service every time and kept in memory only.
QString AlbumFileListPath(const QString& album);

// For a look after a change that got no answer, read quietly from the service as it is now, the
// caches untouched: the album list (table DirInfo), and one album's file list (table FileInfo; the
// "null" table for an album that is gone). Nothing when the list could not be read.
std::optional<Table> ServiceAlbumList();
std::optional<Table> ServiceAlbumFiles(const QString& album);
// The home-page album frame of the album list (table HomeAlbum, one row of 15 slots, all empty when
// the list has none), read the same way.
std::optional<Table> ServiceHomeAlbums();
