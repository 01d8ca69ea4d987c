#include "emulator/memberstart.h"

#include "emulator/memberlog.h"
#include "platform/paths.h"
#include "platform/safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <utility>

namespace emu {

namespace {

// A log's short form, written once everything else is settled.
struct ShortForm {
    QString path;
    QByteArray bytes;
    // Only the record holds what it says: a log that cannot be written holds the member.
    bool fromRecord = false;
    bool Hold::*part = nullptr;
};

class Start {
public:
    Start(Member& m, const QString& dir, const QJsonObject& record, const KeptCounts& kept)
        : m_member(m), m_dir(dir), m_record(record), m_kept(kept) {}

    MemberStart run() {
        lookOverRecord();
        readAlbums();
        if (m_result.damaged.isEmpty()) readPosts();
        if (!m_result.damaged.isEmpty()) return m_result;
        lookOverPages();
        carryOut();
        return m_result;
    }

private:
    void holdFor(bool Hold::*part, const QString& why) {
        m_result.hold.*part = true;
        m_result.hold.why << why;
    }

    void seeSerial(const QString& name) { m_member.diskSerial = std::max(m_member.diskSerial, DiskSerialOf(name)); }

    // The record against the count kept of its saves: an older copy would undo what was saved since.
    void lookOverRecord();
    // Holds the part when its log shows fewer changes than its record or the kept counts count.
    bool heldBelowCount(bool Hold::*part, const QString& what, const QString& logPath, bool hasLog, qint64 generation,
                        qint64 countedByRecord, qint64 kept);
    void readAlbums();
    // Once the log is read: when every file of the member's album folders is named by the log or
    // was deleted by one of its lines and the log shows every change counted, plans what finishes
    // the changes a kill cut short and names each listed file whose bytes are gone. Otherwise holds
    // the member and names the folders, or the log below its count.
    void lookOverAlbumFolders(const QList<StoredDeletion>& deleted, bool hasLog);
    void readPosts();
    void lookOverPages();
    void carryOut();

    Member& m_member;
    const QString m_dir;
    const QJsonObject& m_record;
    const KeptCounts& m_kept;
    qint64 m_albumsLogGeneration = 0;  // the count the album log's lines show
    MemberStart m_result;
    QList<std::pair<QString, QString>> m_moves;  // from, to
    QStringList m_removals;
    QStringList m_emptiedFolders;  // removed only when nothing is left in them
    QList<ShortForm> m_shortForms;
};

void Start::readAlbums() {
    const QString logPath = m_dir + QStringLiteral("/albums.log");
    QByteArray log;
    QList<StoredDeletion> deleted;
    const bool hasLog = QFileInfo::exists(logPath);
    const bool fromRecord = !hasLog && m_record.contains(QStringLiteral("albums"));
    if (hasLog && !ReadWhole(logPath, &log)) {
        holdFor(&Hold::albums, QStringLiteral("its album log %1 cannot be read").arg(logPath));
        return;
    }
    qint64 generation = 0;
    if (hasLog) {
        const QList<QByteArray> lines = log.split('\n');
        // The last piece is empty after a whole line; anything else there is a line a kill cut
        // short, a change that never happened.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QJsonDocument doc = QJsonDocument::fromJson(lines[i]);
            if (!doc.isObject() || !ApplyAlbumChange(m_member, doc.object(), &deleted)) {
                m_result.damaged = logPath;
                return;
            }
            generation = std::max(generation, GenerationOf(doc.object()));
        }
    } else if (fromRecord) {
        // A record of the time before the log holds the albums itself.
        m_member.albumStamp = m_record[QStringLiteral("albumStamp")].toString();
        for (const QJsonValue& av : m_record[QStringLiteral("albums")].toArray()) {
            const QJsonObject ao = av.toObject();
            const QString name = ao[QStringLiteral("name")].toString();
            if (!ApplyAlbumChange(m_member, {{QStringLiteral("album"), name}, {QStringLiteral("created"), ao[QStringLiteral("created")]},
                                             {QStringLiteral("stamp"), ao[QStringLiteral("stamp")]}}))
                continue;
            for (const QJsonValue& fv : ao[QStringLiteral("files")].toArray())
                ApplyAlbumChange(m_member, {{QStringLiteral("album"), name}, {QStringLiteral("file"), fv}});
        }
    }
    for (const Album& a : m_member.albums)
        for (const StoredFile& f : a.files) seeSerial(f.disk);
    for (const StoredDeletion& d : deleted) seeSerial(d.disk);
    m_albumsLogGeneration = generation;
    lookOverAlbumFolders(deleted, hasLog);
    if (m_result.hold.albums) return;
    m_member.albumsGeneration = generation;
    // A deletion of the time before the frame was in the log may have left slots naming no album.
    for (QString& slot : m_member.homeAlbums)
        if (!slot.isEmpty() && !m_member.album(slot)) slot.clear();
    const QByteArray compact = CompactAlbumLog(m_member);
    if (compact != log || !hasLog) m_shortForms.append({logPath, compact, fromRecord, &Hold::albums});
}

void Start::lookOverAlbumFolders(const QList<StoredDeletion>& deleted, bool hasLog) {
    const QDir space(m_dir + QStringLiteral("/space"));
    const QDir::Filters entries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::System;
    // The bytes each folder's album names, and those a stored line deleted and none names again.
    QHash<QString, QSet<QString>> named, gone;
    for (const Album& a : m_member.albums) {
        QSet<QString>& disks = named[paths::SafeComponent(a.name)];
        for (const StoredFile& f : a.files) disks.insert(f.disk);
    }
    for (const StoredDeletion& d : deleted)
        if (!d.disk.isEmpty() && paths::IsSafeComponent(d.album) && !named.value(d.album).contains(d.disk))
            gone[d.album].insert(d.disk);
    const QStringList folders = space.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    QStringList unnamed;
    for (const QString& folder : folders) {
        const QDir dir(space.filePath(folder));
        bool accounted = true;
        for (const QString& entry : dir.entryList(entries)) {
            seeSerial(entry);
            if (entry == kIncoming || entry == kThumbs) {
                for (const QString& inside : QDir(dir.filePath(entry)).entryList(files)) seeSerial(inside);
                continue;
            }
            if (!named.value(folder).contains(entry) && !gone.value(folder).contains(entry)) accounted = false;
        }
        if (!accounted) unnamed << folder;
    }
    if (!unnamed.isEmpty()) {
        const QString log = m_dir + QStringLiteral("/albums.log");
        holdFor(&Hold::albums, (hasLog ? QStringLiteral("its album log %2 says too little: album folders %1 hold files that no line of it names")
                                       : QStringLiteral("its album log %2 is missing while album folders %1 hold files"))
                                   .arg(unnamed.join(QStringLiteral(", ")), log));
        return;
    }
    // A description, an empty album, the frame or a deletion leaves no file: only the count tells
    // an older log that lost them.
    if (heldBelowCount(&Hold::albums, QStringLiteral("album log"), m_dir + QStringLiteral("/albums.log"), hasLog,
                       m_albumsLogGeneration, m_member.albumsGeneration, m_kept.counts.albums))
        return;
    // A kill cut short what the log stored: the bytes of a deletion or a replaced version not yet
    // removed, an upload's bytes not yet in place. An upload whose line was never written is no
    // stored change: its bytes and thumbnail are still waiting apart.
    for (const QString& folder : folders) {
        const QDir dir(space.filePath(folder));
        for (const QString& disk : gone.value(folder)) {
            m_removals << dir.filePath(disk) << ThumbnailFileOf(dir.filePath(disk));
        }
        const QDir incoming(dir.filePath(kIncoming));
        for (const QString& entry : incoming.entryList(files)) {
            const bool stored = named.value(folder).contains(entry);
            if (stored && !QFileInfo::exists(dir.filePath(entry))) {
                m_moves.append({incoming.filePath(entry), dir.filePath(entry)});
                continue;
            }
            m_removals << incoming.filePath(entry);
            if (!stored) m_removals << ThumbnailFileOf(dir.filePath(entry));
        }
        m_emptiedFolders << incoming.path();
        // A folder no album names is left only when it held nothing more (an emptied deletion,
        // an upload to a new album cut before its line).
        if (!named.contains(folder)) m_emptiedFolders << dir.filePath(kThumbs) << dir.path();
    }
    // A listed file whose bytes are neither in place nor waiting to take it answers 404: said to
    // the operator, left listed (its line is stored; the member may replace or delete it).
    QSet<QString> arriving;
    for (const auto& move : std::as_const(m_moves)) arriving.insert(move.second);
    QList<Album*> told;
    for (Album& a : m_member.albums) {
        const QDir dir(space.filePath(paths::SafeComponent(a.name)));
        for (const StoredFile& f : a.files) {
            const QString path = dir.filePath(f.disk);
            if (QFileInfo::exists(path) || arriving.contains(path)) continue;
            m_result.missingBytes << QStringLiteral("its album log lists %1 in album %2, whose bytes %3 are missing; it answers 404")
                                         .arg(f.name, a.name, path);
            if (!told.contains(&a)) told << &a;
        }
    }
    if (told.isEmpty()) return;
    // Its list now tells such a file without a thumbnail: new stamps make every program read the
    // album's list again instead of trusting the thumbnails it keeps.
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QDateTime stamp = QDateTime::currentDateTime();
    stamp.setTime(QTime(stamp.time().hour(), stamp.time().minute(), stamp.time().second()));
    QStringList earlier{m_member.albumStamp};
    for (const Album* a : std::as_const(told)) earlier << a->stamp;
    for (const QString& text : std::as_const(earlier))
        if (const QDateTime last = QDateTime::fromString(text, format); last.isValid() && stamp <= last) stamp = last.addSecs(1);
    m_member.albumStamp = stamp.toString(format);
    for (Album* a : std::as_const(told)) a->stamp = m_member.albumStamp;
}

void Start::lookOverRecord() {
    // Without the counts an older copy of the record or of a log cannot be told from the newest.
    if (!m_kept.readable) {
        holdFor(&Hold::record, QStringLiteral("its counts %1 do not parse, so its record %2 and its logs cannot be told from "
                                              "older copies")
                                   .arg(m_kept.path, m_dir + QStringLiteral("/member.json")));
        return;
    }
    // The record is saved before the counts: a record ahead of them is a save whose counts a kill
    // cut off; one behind them is an older copy.
    if (m_kept.counts.record <= m_member.recordGeneration) return;
    holdFor(&Hold::record, QStringLiteral("its record %1 is older than what was stored: it counts %2 of the %3 saves %4 counts")
                               .arg(m_dir + QStringLiteral("/member.json"))
                               .arg(m_member.recordGeneration)
                               .arg(m_kept.counts.record)
                               .arg(m_kept.path));
}

bool Start::heldBelowCount(bool Hold::*part, const QString& what, const QString& logPath, bool hasLog, qint64 generation,
                           qint64 countedByRecord, qint64 kept) {
    // The log is written before its record and its counts: a log ahead of them is a change whose
    // record or counts a kill cut off, or that a full disk refused them.
    const qint64 counted = std::max(countedByRecord, kept);
    if (counted <= generation) return false;
    const QString counter = kept >= countedByRecord ? m_kept.path : QStringLiteral("its record");
    const QString log = QStringLiteral("its %1 %2").arg(what, logPath);
    holdFor(part, hasLog ? QStringLiteral("%1 says less than was stored: %2 of the %3 changes %4 counts")
                               .arg(log)
                               .arg(generation)
                               .arg(counted)
                               .arg(counter)
                         : QStringLiteral("%1 is missing while %2 counts %3 changes").arg(log, counter).arg(counted));
    return true;
}

void Start::readPosts() {
    const QString logPath = m_dir + QStringLiteral("/posts.log");
    const bool hasLog = QFileInfo::exists(logPath);
    QByteArray log;
    if (hasLog && !ReadWhole(logPath, &log)) {
        holdFor(&Hold::posts, QStringLiteral("its posts log %1 cannot be read").arg(logPath));
        return;
    }
    qint64 generation = 0;
    if (hasLog) {
        // The log holds every post; a record of the time before it may still hold the same posts.
        m_member.blogs.clear();
        m_member.microBlogs.clear();
        const QList<QByteArray> lines = log.split('\n');
        // A last piece that is not empty is a line a kill cut short: a change that never happened.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QJsonDocument doc = QJsonDocument::fromJson(lines[i]);
            if (!doc.isObject()) {
                m_result.damaged = logPath;
                return;
            }
            ApplyPostChange(m_member, doc.object());
            generation = std::max(generation, GenerationOf(doc.object()));
        }
    }
    // The record and the kept counts count the changes stored: a log that shows fewer (emptied,
    // cut, an older copy, missing) has lost posts, which a change now would lose for good.
    if (heldBelowCount(&Hold::posts, QStringLiteral("posts log"), logPath, hasLog, generation, m_member.postsGeneration,
                       m_kept.counts.posts))
        return;
    m_member.postsGeneration = generation;
    const QByteArray compact = CompactPostsLog(m_member);
    const bool fromRecord = !hasLog && (!m_member.blogs.isEmpty() || !m_member.microBlogs.isEmpty());
    if (compact != log || fromRecord) m_shortForms.append({logPath, compact, fromRecord, &Hold::posts});
}

void Start::lookOverPages() {
    const QDir dir(m_dir);
    QStringList pages, pending;
    for (const QString& file : dir.entryList(QDir::Files)) {
        if (IsPageFile(file)) pages << file;
        if (IsPendingPageFile(file)) pending << file;
    }
    const QString& named = m_member.sitePageFile;
    const QString& replaced = m_member.replacedPage;
    // A publish whose record was saved before its page took its name: the record finishes it.
    if (!named.isEmpty() && !pages.contains(named) && pending.contains(named + kPendingPage)) {
        m_moves.append({dir.filePath(named + kPendingPage), dir.filePath(named)});
        pending.removeAll(named + kPendingPage);
        pages << named;
    }
    QStringList unaccounted;
    for (const QString& page : std::as_const(pages))
        if (page != named && page != replaced) unaccounted << page;
    const bool namedMissing = !named.isEmpty() && !pages.contains(named);
    if (!unaccounted.isEmpty() || (namedMissing && !(pages + pending).isEmpty())) {
        // An older record put back: every page stays, the newest whole one is served meanwhile. A
        // pending page is a publish no saved record named, never acknowledged: it is not served.
        QStringList standing = pages + pending;
        std::sort(standing.begin(), standing.end(), [](const QString& a, const QString& b) {
            return PageIsOlder(IsPendingPageFile(a) ? a.chopped(kPendingPage.size()) : a,
                               IsPendingPageFile(b) ? b.chopped(kPendingPage.size()) : b);
        });
        QStringList whole = pages;
        std::sort(whole.begin(), whole.end(), PageIsOlder);
        m_result.hold.shownPage = whole.isEmpty() ? QString() : whole.last();
        const QString record = dir.filePath(QStringLiteral("member.json"));
        holdFor(&Hold::page, (namedMissing ? QStringLiteral("its record %1 names the page %2, which is missing, while %3 stand")
                                                 .arg(record, named, standing.join(QStringLiteral(", ")))
                                           : QStringLiteral("pages %1 stand that its record %2 does not name")
                                                 .arg(unaccounted.join(QStringLiteral(", ")), record)) +
                                 (whole.isEmpty() ? QStringLiteral("; none is whole, so none is served")
                                                  : QStringLiteral("; the newest whole one, %1, is served").arg(m_result.hold.shownPage)));
        return;
    }
    // The page a saved publish replaced, and the pages of publishes whose record was never saved.
    if (!replaced.isEmpty() && replaced != named && pages.contains(replaced)) m_removals << dir.filePath(replaced);
    for (const QString& page : std::as_const(pending)) m_removals << dir.filePath(page);
}

void Start::carryOut() {
    // What an interrupted safe write left is no stored file, whoever the member is.
    paths::RemoveSafeWriteLeftovers(m_dir, true);
    if (m_result.hold.any()) return;
    for (const auto& [from, to] : std::as_const(m_moves)) QFile::rename(from, to);
    for (const QString& path : std::as_const(m_removals)) QFile::remove(path);
    for (const QString& folder : std::as_const(m_emptiedFolders)) QDir().rmdir(folder);
    // The short forms go last: until the removals are done, the long log still names them.
    for (const ShortForm& form : std::as_const(m_shortForms)) {
        try {
            paths::WriteFileSafely(form.path, form.bytes);
        } catch (const VbError& e) {
            if (!m_result.writeFailure) m_result.writeFailure = e;
            // A save of the record (which leaves them to the log) or a log begun by a change
            // would lose what only the record holds.
            if (form.fromRecord)
                holdFor(form.part, QStringLiteral("what its record holds could not be moved into %1").arg(form.path));
        }
    }
    // Counts a kill left behind the records (or none, for a folder of the time before them) are
    // brought up to what the records hold; behind, they hold nobody meanwhile.
    if (m_result.hold.any() || CountsOf(m_member) == m_kept.counts) return;
    try {
        if (!QDir().mkpath(QFileInfo(m_kept.path).path()))
            throw VbError(VbError::PathNotFound, QStringLiteral("Path not found: ") + QFileInfo(m_kept.path).path());
        paths::WriteFileSafely(m_kept.path, CountsJson(CountsOf(m_member)));
    } catch (const VbError& e) {
        if (!m_result.writeFailure) m_result.writeFailure = e;
    }
}

}  // namespace

MemberStart StartMember(Member& m, const QString& memberDir, const QJsonObject& record, const KeptCounts& kept) {
    return Start(m, memberDir, record, kept).run();
}

}  // namespace emu
