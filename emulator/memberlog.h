#pragma once
// How a member's things are written on disk: the lines of its album and posts logs, the names its
// files take in their album folders and the names of its pages. The store writes them and the
// start reads them back, through these same functions.
#include "emulator/memberstore.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace emu {

// Where an upload's bytes wait in their album's folder until the log line that records them is
// written: what a kill leaves there is told from a stored file by where it lies.
inline const QString kIncoming = QStringLiteral(".incoming");
// The thumbnails of an album's files, "<disk name>.jpg", apart from every stored name.
inline const QString kThumbs = QStringLiteral(".thumbs");
// A page written for a publish whose record is not saved yet: "<page>.new" until the record names
// "<page>", when it takes that name.
inline const QString kPendingPage = QStringLiteral(".new");

// Bytes a stored line deletes: a file of an album, under its disk name.
struct StoredDeletion {
    QString album;
    QString disk;
};

QByteArray LogLine(const QJsonObject& change);
QJsonArray ToJsonArray(const QStringList& list);
QJsonObject FileJson(const StoredFile& f);
QJsonObject BlogJson(const BlogPost& b);
QJsonObject MicroBlogJson(const MicroBlogPost& t);

// The member's record as stored, and read back; a record whose names could leave their folder is
// refused (false).
QJsonObject RecordJson(const Member& m);
bool RecordFromJson(const QJsonObject& o, Member& m);

// One change of the album log applied to the member: "album" (with "created" and "stamp" when
// they change) and a "file" stored in it, files taken out of it ("removeFiles", by name) or a
// file's new description ("describe"), an album removed ("removeAlbum"), the list's
// "albumStamp", or the home-page frame's slots ("homeAlbums": in the log, a deletion's clearing
// and the member's later choice keep their order, which the record alone could not). The same
// lines, in order, rebuild the albums at the start. False for a line that names something
// outside its folder. What the line deletes goes to deleted when given: the bytes of each file it
// takes out or replaces, an album's with it. Each appended line also carries the log's generation
// after it ("g"), which the member's record and counts keep too, as the posts log's.
bool ApplyAlbumChange(Member& m, const QJsonObject& change, QList<StoredDeletion>* deleted = nullptr);
// The shortest log that rebuilds the member's albums, its generation on its last line.
QByteArray CompactAlbumLog(const Member& m);

// One change of the posts log: a blog post added or put in place of the one of its time ("blog"),
// one removed ("removeBlog", its time), and the same for the micro-blog posts ("tblog",
// "removeTBlog", by key). Each appended line also carries the log's generation after it ("g"),
// which the member's record keeps too: a log whose generation is below the record's says less
// than was stored.
void ApplyPostChange(Member& m, const QJsonObject& change);
// The shortest log that holds the member's posts, its generation on its last line.
QByteArray CompactPostsLog(const Member& m);
// The generation a line of the album or posts log carries; 0 when none.
qint64 GenerationOf(const QJsonObject& change);
QJsonObject WithGeneration(QJsonObject change, qint64 generation);

// How many changes each of a member's records stored, kept outside the member's folder: a record
// or a log below its count is an older copy. Each change writes its record or log first and the
// counts last, so a kill leaves the counts behind, never ahead.
struct Counts {
    qint64 record = 0;
    qint64 albums = 0;
    qint64 posts = 0;
    bool operator==(const Counts&) const = default;
};
Counts CountsOf(const Member& m);
QByteArray CountsJson(const Counts& c);
// False for a file whose content does not parse; a missing file counts nothing.
bool ReadCounts(const QString& path, Counts* counts);

// A stored file's disk name: "<serial>~<name>", the serial above every one the member's record,
// logs and folders show and never below the clock's milliseconds, so no later upload can take the
// name of a version a stored line deletes, whatever an older log says. Files stored before this
// lie under their plain name or "<n>~<name>", and are read under it.
QString DiskName(qint64 serial, const QString& file);
// The serial a disk name (or its thumbnail's name) carries; 0 for a plain name.
qint64 DiskSerialOf(const QString& diskName);
// The stored file's own name in a disk name.
QString FileNameOfDisk(const QString& diskName);

QString ThumbnailFileOf(const QString& filePath);
QString StagedPath(const QString& albumDir, const QString& disk);

// Published pages in the member's folder ("site.html", "site-<ms>-<n>.html"), and pending ones.
bool IsPageFile(const QString& name);
bool IsPendingPageFile(const QString& name);
// Orders pages from the oldest to the newest, by the time in their names.
bool PageIsOlder(const QString& a, const QString& b);

QByteArray ReadAll(const QString& path);
// A file's bytes, false when it is not there or cannot be read whole.
bool ReadWhole(const QString& path, QByteArray* bytes);

}  // namespace emu
