#pragma once
// The one writer of the program's caches: files it makes again, from the service or from its own
// sources, whenever they are missing (the album list and its stamp, the album file lists and their
// stamps, the chosen template, the file manager's thumbnails). Every cache is written through it
// and read through its readers.
//
// A cache that the disk refuses for a known cause (paths::IsDiskRefusal: a full disk, a folder the
// member may not write) is no error for the member: its bytes are kept in memory for the rest of
// the run, where the readers below find them, until the next write the disk takes carries them to
// it (WriteHeldCopiesBack); a verbose run logs a line, and the member is told once per run, the
// same once as the settings (TellDiskRefusalOnce), in the one wording (paths::WriteFailureText).
// Any other failure shows the local-file message (paths::LocalFileWriteMessage).
#include "foundation/table.h"

#include <QByteArray>
#include <QString>

// Writes the bytes through the safe writer, without the sync (a cache is fetched again). True when
// the file, or for a refused disk the memory, holds them now; false, after the message, when
// neither does.
bool WriteCacheFile(const QString& path, const QByteArray& bytes);
// A whole text enciphered as every table file is (EncryptText with DataFileKey).
bool WriteCacheText(const QString& text, const QString& path);
// A table as table text, enciphered.
bool WriteCacheTable(const Table& table, const QString& path, const QString& tableName);

// The readers: the copy held in memory when the disk refused the last write, else the file.
bool CacheFileExists(const QString& path);
// The byte count; -1 when there is neither copy nor file.
qint64 CacheFileSize(const QString& path);
// The bytes; empty when there is neither or the file cannot be read.
QByteArray ReadCacheFile(const QString& path);
// Removes the file and forgets the copy held in memory.
void RemoveCacheFile(const QString& path);
