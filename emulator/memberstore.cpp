#include "emulator/memberstore.h"

#include "emulator/memberlog.h"
#include "emulator/memberstart.h"

#include "foundation/md5.h"
#include "imaging/wholepicture.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/vberror.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace emu {

namespace {

const QString kStoreStampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Two records that differ by the time of the last login alone.
bool OnlyLoginDiffers(const QByteArray& a, const QByteArray& b) {
    QJsonObject x = QJsonDocument::fromJson(a).object();
    QJsonObject y = QJsonDocument::fromJson(b).object();
    if (x.isEmpty() || y.isEmpty()) return false;
    // The login also takes back the note it told (a newer page than the settings).
    for (const QString& key : {QStringLiteral("lastLogin"), QStringLiteral("pageNewer")}) {
        x.remove(key);
        y.remove(key);
    }
    return x == y;
}

// What an older record must never take back, as the member's guard file keeps it: how its home
// page is protected and its password's digest.
QJsonObject GuardOf(const Member& m) {
    return QJsonObject{{QStringLiteral("key"), m.protectionKey},
                       {QStringLiteral("question"), m.protectionQuestion},
                       {QStringLiteral("answer"), m.protectionAnswer},
                       {QStringLiteral("digest"), m.digest}};
}

// The guard with the count of the record save it goes with, so that a record saved after it (put
// back, newer than what the file was made from) is told from an older one.
QByteArray GuardJson(const Member& m, qint64 recordGeneration) {
    QJsonObject o = GuardOf(m);
    o[QStringLiteral("record")] = double(recordGeneration);
    return QJsonDocument(o).toJson();
}

void TakeGuard(Member& m, const QJsonObject& o) {
    m.protectionKey = o[QStringLiteral("key")].toString();
    m.protectionQuestion = o[QStringLiteral("question")].toString();
    m.protectionAnswer = o[QStringLiteral("answer")].toString();
    // A file of the time before it kept the password leaves the record's.
    if (o.contains(QStringLiteral("digest"))) m.digest = o[QStringLiteral("digest")].toString();
}

// The highest generation the lines of a log carry; false when it cannot be read whole.
bool LogGeneration(const QString& path, qint64* generation) {
    *generation = 0;
    QByteArray log;
    if (!QFileInfo::exists(path)) return true;
    if (!ReadWhole(path, &log)) return false;
    for (const QByteArray& line : log.split('\n'))
        *generation = std::max(*generation, GenerationOf(QJsonDocument::fromJson(line).object()));
    return true;
}

bool WriteThumbnail(const QString& picturePath, const QString& thumb);

// An upload's bytes written whole where they wait for the line that records them, and the
// thumbnail of the place they will take. Throws VbError.
void StageBytes(const QString& albumDir, const QString& disk, const QByteArray& bytes) {
    const QString incoming = albumDir + QLatin1Char('/') + kIncoming;
    if (!QDir().mkpath(incoming)) throw VbError(VbError::PathNotFound, QStringLiteral("Path not found: ") + incoming);
    paths::WriteFileSafely(StagedPath(albumDir, disk), bytes);
    WriteThumbnail(StagedPath(albumDir, disk), ThumbnailFileOf(albumDir + QLatin1Char('/') + disk));
}

// An upload whose line could not be written.
void DropStaged(const QString& albumDir, const QString& disk) {
    QFile::remove(StagedPath(albumDir, disk));
    QFile::remove(ThumbnailFileOf(albumDir + QLatin1Char('/') + disk));
    QDir(albumDir).rmdir(kIncoming);
}

// Once the line is in the log, the bytes take their place. A kill before the move leaves them
// waiting; the next start moves them, as the line names them.
void PutInPlace(const QString& albumDir, const QString& disk) {
    QFile::rename(StagedPath(albumDir, disk), albumDir + QLatin1Char('/') + disk);
    QDir(albumDir).rmdir(kIncoming);
}

}  // namespace

const StoredFile* Album::file(const QString& fileName) const {
    for (const StoredFile& f : files)
        if (f.name == fileName) return &f;
    return nullptr;
}

qint64 Member::usedBytes() const {
    qint64 total = 0;
    for (const Album& a : albums)
        for (const StoredFile& f : a.files) total += f.size;
    return total;
}

qint64 Member::usedKb() const { return (usedBytes() + 1023) / 1024; }

Album* Member::album(const QString& albumName) {
    for (Album& a : albums)
        if (a.name == albumName) return &a;
    return nullptr;
}

const Album* Member::album(const QString& albumName) const {
    return const_cast<Member*>(this)->album(albumName);
}

MemberStore::MemberStore(const QString& dataDir) : m_dir(QDir(dataDir).absolutePath()) {
    QDir().mkpath(m_dir);
    load();
}

void MemberStore::load() {
    const QString countersPath = m_dir + QStringLiteral("/service.json");
    m_savedCounters = ReadAll(countersPath);
    QJsonParseError error{};
    const QJsonDocument countersDoc = QJsonDocument::fromJson(m_savedCounters, &error);
    // Lost counters would hand out ids and prefixes again.
    if (QFileInfo::exists(countersPath) && !countersDoc.isObject()) m_damaged.append(countersPath);
    const QJsonObject counters = countersDoc.object();
    m_nextId = qMax(1, counters[QStringLiteral("nextId")].toInt(1));
    m_nextServer = qMax(1, counters[QStringLiteral("nextServer")].toInt(1));
    m_lastStamp = QDateTime::fromString(counters[QStringLiteral("lastStamp")].toString(), kStoreStampFormat);

    QDir membersDir(m_dir + QStringLiteral("/members"));
    const QFileInfo membersInfo(membersDir.path());
    if (membersInfo.exists() && !membersInfo.isDir()) {
        m_damaged.append(membersDir.path());
        return;
    }
    // What a killed write of the counts or of a domain's file left is no count and no claim.
    paths::RemoveSafeWriteLeftovers(m_dir + QStringLiteral("/counts"), false);
    paths::RemoveSafeWriteLeftovers(m_dir + QStringLiteral("/domains"), false);
    paths::RemoveSafeWriteLeftovers(m_dir + QStringLiteral("/protection"), false);
    const QDir domains(m_dir + QStringLiteral("/domains"));
    for (const QFileInfo& file : domains.entryInfoList({QStringLiteral("*.json")}, QDir::Files)) {
        // A file that does not parse still keeps its label from every other member.
        const QJsonObject o = QJsonDocument::fromJson(ReadAll(file.filePath())).object();
        m_domainHolders.insert(file.completeBaseName().toLower(), o[QStringLiteral("member")].toString());
    }
    for (const QString& entry : membersDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) loadMember(entry);
    // Claims no file names yet (a folder of the time before the files) are settled earliest first:
    // of two records that name one label, the later claim is held.
    std::vector<Member*> byClaim;
    for (const auto& m : m_members) byClaim.push_back(m.get());
    std::stable_sort(byClaim.begin(), byClaim.end(), [](const Member* a, const Member* b) {
        return std::tuple(!a->domainClaimed.isEmpty(), a->domainClaimed, a->id) <
               std::tuple(!b->domainClaimed.isEmpty(), b->domainClaimed, b->id);
    });
    for (Member* m : byClaim) settleDomain(*m);
    for (const auto& m : m_members) {
        settleProtection(*m);
        m_savedRecords.insert(m->name, QJsonDocument(RecordJson(*m)).toJson());
        if (isHeld(*m)) tellHeld(*m);
    }
    // A folder that takes no write is told at the start, even when nothing needed writing yet.
    if (m_damaged.isEmpty() && !m_writeFailureNoted) {
        paths::SafeFileWriter probe;
        if (!probe.open(countersPath) || !probe.write(QByteArrayLiteral("{")))
            noteWriteFailure(VbError(probe.errorNumber(), paths::WriteFailureText(countersPath, probe.osError())));
        probe.abort();
    }
}

bool MemberStore::loadMember(const QString& entry) {
    const QString recordPath = m_dir + QStringLiteral("/members/") + entry + QStringLiteral("/member.json");
    const QJsonObject o = QJsonDocument::fromJson(ReadAll(recordPath)).object();
    auto m = std::make_unique<Member>();
    if (!RecordFromJson(o, *m) || paths::SafeComponent(m->name) != entry || find(m->name)) {
        m_damaged.append(recordPath);
        return false;
    }
    // Counts that do not parse hold their member alone: every other member is served.
    Counts counted;
    const bool readable = ReadCounts(countsPath(*m), &counted);
    const MemberStart start = StartMember(*m, memberDir(*m), o, KeptCounts{counted, countsPath(*m), readable});
    if (!start.damaged.isEmpty()) {
        m_damaged.append(start.damaged);
        return false;
    }
    if (start.writeFailure) noteWriteFailure(*start.writeFailure);
    for (const QString& missing : start.missingBytes) m_notices.append(QStringLiteral("member %1: %2").arg(m->name, missing));
    if (start.hold.any()) m_held.insert(m->name, start.hold);
    m_nextId = qMax(m_nextId, m->id + 1);
    // Counters that could not be saved (a full disk) must not hand out a post's time again:
    // it is the post's key.
    QStringList stamps{m->albumStamp};
    for (const BlogPost& b : m->blogs) stamps << b.time;
    for (const MicroBlogPost& t : m->microBlogs) stamps << t.key;
    for (const QString& stamp : std::as_const(stamps)) {
        const QDateTime last = QDateTime::fromString(stamp, kStoreStampFormat);
        if (last.isValid() && (!m_lastStamp.isValid() || last > m_lastStamp)) m_lastStamp = last;
    }
    m_members.push_back(std::move(m));
    return true;
}

void MemberStore::tellHeld(const Member& m) {
    m_notices.append(QStringLiteral("member %1: %2; its files and pages are kept as they are and its changes are refused "
                                    "until this is put right: put the newer file back and start again, or accept what "
                                    "stands with POST /__emulator/accept?name=%1")
                         .arg(m.name, m_held.value(m.name).why.join(QStringLiteral("; "))));
}

QString MemberStore::domainPath(const QString& label) const {
    return m_dir + QStringLiteral("/domains/") + paths::SafeComponent(label.toLower()) + QStringLiteral(".json");
}

void MemberStore::writeDomainFile(const QString& label, const Member& m) {
    const QString path = domainPath(label);
    if (!QDir().mkpath(QFileInfo(path).path()))
        throw VbError(VbError::PathNotFound, QStringLiteral("Path not found: ") + QFileInfo(path).path());
    paths::WriteFileSafely(path, QJsonDocument(QJsonObject{{QStringLiteral("member"), m.name},
                                                           {QStringLiteral("claimed"), m.domainClaimed}})
                                     .toJson());
}

void MemberStore::settleDomain(Member& m) {
    const QString named = m.domain.toLower();
    const auto holder = m_domainHolders.constFind(named);
    // A file that does not parse beside a record nothing tells older is written from that record,
    // as a missing one is (an accept would otherwise give the member's own domain up).
    const bool damagedFile = holder != m_domainHolders.cend() && holder->isEmpty();
    const Hold h = hold(m);
    if (!named.isEmpty() && (holder == m_domainHolders.cend() || (damagedFile && !h.record && !h.page))) {
        // A claim of the time before the files: the file is written now, and held in memory
        // when the folder takes no write.
        try {
            writeDomainFile(named, m);
        } catch (const VbError& e) {
            noteWriteFailure(e);
        }
        m_domainHolders.insert(named, m.name);
        return;
    }
    if (!named.isEmpty() && *holder == m.name) return;
    if (!named.isEmpty()) {
        Hold& h = m_held[m.name];
        h.domain = true;
        h.lostDomain = named;
        const QString record = memberDir(m) + QStringLiteral("/member.json");
        h.why << (holder->isEmpty() ? QStringLiteral("its record %1 names the domain %2, whose file %3 does not parse")
                                          .arg(record, named, domainPath(named))
                                    : QStringLiteral("its record %1 names the domain %2, which member %3 holds by %4 (the earlier claim)")
                                          .arg(record, named, *holder, domainPath(named)));
    }
    // A record behind the files (an older copy, or one a kill kept from being saved after its
    // domain's file) takes the domain the files give it.
    m.domain.clear();
    for (auto it = m_domainHolders.cbegin(); it != m_domainHolders.cend(); ++it)
        if (it.value() == m.name) m.domain = it.key();
}

void MemberStore::setDomain(Member& m, const QString& label) {
    checkNotHeld(m);
    const QString lower = label.toLower();
    const QString old = m.domain.toLower();
    if (lower == old && (lower.isEmpty() || m_domainHolders.value(lower) == m.name)) return;
    if (const auto holder = m_domainHolders.constFind(lower); !lower.isEmpty() && holder != m_domainHolders.cend() && *holder != m.name)
        throw VbError(VbError::PathFileAccess, QStringLiteral("The domain %1 is held by %2").arg(lower, *holder));
    Member claimed = m;
    claimed.domain = lower;
    claimed.domainClaimed = lower.isEmpty() ? QString() : newStamp();
    if (!lower.isEmpty()) writeDomainFile(lower, claimed);
    if (!lower.isEmpty()) m_domainHolders.insert(lower, m.name);
    const Member before = m;
    m.domain = claimed.domain;
    m.domainClaimed = claimed.domainClaimed;
    // A record that cannot be written keeps no label: the file goes with it. (A kill between the
    // two leaves the file, which gives the label to the member at the next start.)
    try {
        save(m);
    } catch (const VbError&) {
        if (!lower.isEmpty()) {
            QFile::remove(domainPath(lower));
            m_domainHolders.remove(lower);
        }
        m.domain = before.domain;
        m.domainClaimed = before.domainClaimed;
        throw;
    }
    if (!old.isEmpty() && old != lower && m_domainHolders.value(old) == m.name) {
        QFile::remove(domainPath(old));
        m_domainHolders.remove(old);
    }
}

QStringList MemberStore::accept(const QString& name) {
    Member* m = find(name);
    if (!m || !isHeld(*m)) throw VbError(VbError::PathFileAccess, QStringLiteral("Member %1 is not held").arg(name));
    Member record;
    if (!RecordFromJson(QJsonDocument::fromJson(ReadAll(memberDir(*m) + QStringLiteral("/member.json"))).object(), record) ||
        record.name != m->name)
        throw VbError(VbError::PathFileAccess, QStringLiteral("The record of %1 does not read").arg(name));
    const QString counts = countsPath(*m);
    if (!QDir().mkpath(QFileInfo(counts).path()))
        throw VbError(VbError::PathNotFound, QStringLiteral("Path not found: ") + QFileInfo(counts).path());
    paths::WriteFileSafely(counts, CountsJson(CountsOf(record)));
    const QString kept = m->name;
    if (!reload(kept)) throw VbError(VbError::PathFileAccess, QStringLiteral("The folder of %1 does not read").arg(name));
    if (isHeld(*find(kept))) {
        takeWhatStands(*find(kept));
        if (!reload(kept)) throw VbError(VbError::PathFileAccess, QStringLiteral("The folder of %1 does not read").arg(name));
    }
    Member* again = find(kept);
    if (!isHeld(*again)) {
        // What the guard kept over the record (the newest password, the protection) goes into it.
        if (QJsonDocument::fromJson(ReadAll(memberDir(*again) + QStringLiteral("/member.json"))).object() != RecordJson(*again))
            save(*again);
        return {};
    }
    tellHeld(*again);
    return m_held.value(again->name).why;
}

bool MemberStore::reload(const QString& name) {
    m_held.remove(name);
    m_savedRecords.remove(name);
    std::erase_if(m_members, [&name](const auto& x) { return x->name == name; });
    if (!loadMember(paths::SafeComponent(name))) return false;
    Member* again = find(name);
    settleDomain(*again);
    settleProtection(*again);
    m_savedRecords.insert(again->name, QJsonDocument(RecordJson(*again)).toJson());
    return true;
}

void MemberStore::takeWhatStands(Member& m) {
    const Hold h = hold(m);
    const QDir dir(memberDir(m));
    const QString stamp = newStamp();
    QStringList removals;  // once the record that no longer names them is saved
    if (h.page) {
        // The newest whole page is the site; a pending page is a publish never acknowledged.
        QStringList whole;
        for (const QString& file : dir.entryList(QDir::Files)) {
            if (IsPageFile(file)) whole << file;
            if (IsPendingPageFile(file)) removals << dir.filePath(file);
        }
        std::sort(whole.begin(), whole.end(), PageIsOlder);
        const QString named = m.sitePageFile;
        m.sitePageFile = whole.isEmpty() ? QString() : whole.takeLast();
        // A newer page than the record's settings made: the member's next apply would replace it.
        if (!m.sitePageFile.isEmpty() && m.sitePageFile != named) m.pageNewerThanSettings = true;
        m.replacedPage.clear();
        for (const QString& page : std::as_const(whole)) removals << dir.filePath(page);
    }
    if (h.albums) {
        // The log's albums, with every file the folders hold that it does not name, under its own
        // name (the later version where two stand); bytes a stored line deleted go.
        const QString logPath = albumLogPath(m);
        QByteArray log;
        if (QFileInfo::exists(logPath) && !ReadWhole(logPath, &log)) return;  // stays held: nothing to take
        Member lines;
        QList<StoredDeletion> deleted;
        qint64 generation = 0;
        for (const QByteArray& line : log.split('\n')) {
            const QJsonObject change = QJsonDocument::fromJson(line).object();
            if (change.isEmpty()) continue;
            ApplyAlbumChange(lines, change, &deleted);
            generation = std::max(generation, GenerationOf(change));
        }
        const QDir space(dir.filePath(QStringLiteral("space")));
        for (const QString& folder : space.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            if (folder.startsWith(QLatin1Char('.'))) continue;
            Album* a = nullptr;
            for (Album& each : m.albums)
                if (paths::SafeComponent(each.name) == folder) a = &each;
            if (!a) {
                m.albums.append(Album{folder, stamp, stamp, {}});
                a = &m.albums.last();
            }
            const QDir albumFolder(space.filePath(folder));
            for (const QFileInfo& info : albumFolder.entryInfoList(QDir::Files, QDir::Name)) {
                const QString disk = info.fileName();
                if (std::any_of(a->files.cbegin(), a->files.cend(), [&disk](const StoredFile& f) { return f.disk == disk; })) continue;
                if (std::any_of(deleted.cbegin(), deleted.cend(), [&](const StoredDeletion& d) { return d.album == folder && d.disk == disk; })) {
                    removals << info.filePath() << ThumbnailFileOf(info.filePath());
                    continue;
                }
                const QString fileName = FileNameOfDisk(disk);
                const auto same = std::find_if(a->files.begin(), a->files.end(), [&](const StoredFile& f) { return f.name == fileName; });
                if (same != a->files.end() && DiskSerialOf(same->disk) >= DiskSerialOf(disk)) {
                    removals << info.filePath() << ThumbnailFileOf(info.filePath());
                    continue;
                }
                if (same != a->files.end()) {
                    removals << albumFolder.filePath(same->disk) << ThumbnailFileOf(albumFolder.filePath(same->disk));
                    a->files.erase(same);
                }
                a->files.append(StoredFile{fileName, QString(), info.size(), stamp, disk});
                a->stamp = stamp;
            }
        }
        // New stamps make every program read the lists again.
        m.albumStamp = stamp;
        m.albumsGeneration = std::max(m.albumsGeneration, generation) + 1;
        paths::WriteFileSafely(logPath, CompactAlbumLog(m));
    }
    if (h.posts) {
        qint64 generation = 0;
        if (!LogGeneration(postsLogPath(m), &generation)) return;  // stays held: nothing to take
        m.postsGeneration = std::max(m.postsGeneration, generation) + 1;
        paths::WriteFileSafely(postsLogPath(m), CompactPostsLog(m));
    }
    // A lost claim is given up: the domains' files gave the member its domain, if any, and its
    // claim's stamp.
    if (h.domain && m_domainHolders.contains(h.lostDomain) && m_domainHolders.value(h.lostDomain).isEmpty()) {
        // A domain whose file does not parse is no other member's: the record's claim is taken,
        // its file written first.
        m.domain = h.lostDomain;
        writeDomainFile(m.domain, m);
        m_domainHolders.insert(m.domain, m.name);
    } else if (h.domain) {
        m.domainClaimed = m.domain.isEmpty() ? QString()
                                             : QJsonDocument::fromJson(ReadAll(domainPath(m.domain))).object()[QStringLiteral("claimed")].toString();
    }
    m_held.remove(m.name);
    try {
        save(m);
    } catch (const VbError&) {
        m_held.insert(m.name, h);
        throw;
    }
    for (const QString& path : std::as_const(removals)) QFile::remove(path);
}

QString MemberStore::protectionPath(const Member& m) const {
    return m_dir + QStringLiteral("/protection/") + paths::SafeComponent(m.name) + QStringLiteral(".json");
}

void MemberStore::settleProtection(Member& m) {
    const QString path = protectionPath(m);
    // A record held as older than what was stored, or one naming a page or a domain that tells
    // it older, may not be the newest: nothing is made from it. (A log held says nothing of it.)
    const Hold h = hold(m);
    const bool recordHeld = h.record || h.page || h.domain;
    QByteArray bytes;
    const bool exists = QFileInfo::exists(path);
    const QJsonDocument kept = exists && ReadWhole(path, &bytes) ? QJsonDocument::fromJson(bytes) : QJsonDocument();
    if (kept.isObject()) {
        const QJsonObject o = kept.object();
        if (o.contains(QStringLiteral("record"))) {
            // The file is written before the record: one made with a later save than the record's
            // (an older record put back, or one a kill kept from being saved after it) gives the
            // guard; a record as new as that save or newer (the newer copy put back) keeps its own.
            if (qint64(o[QStringLiteral("record")].toDouble()) > m.recordGeneration) TakeGuard(m, o);
        } else {
            // A file of the time before the count: which of the two is newer cannot be told, so the
            // page stays behind whichever protects it (the record's question when both do and it
            // is not held: a start of the time before may have made the file from an older record).
            Member fromFile = m;
            TakeGuard(fromFile, o);
            const bool recordProtects = !m.protectionKey.isEmpty();
            if (!fromFile.protectionKey.isEmpty() && (!recordProtects || recordHeld)) {
                m.protectionKey = fromFile.protectionKey;
                m.protectionQuestion = fromFile.protectionQuestion;
                m.protectionAnswer = fromFile.protectionAnswer;
            } else if (!recordProtects && recordHeld) {
                // Neither protects, and the file may be one such a start made from this older
                // record: held as a missing file is.
                holdForGuard(m, QStringLiteral("was made before it counted the record it went with"));
                return;
            }
        }
        m_protections.insert(m.name, QJsonDocument(GuardOf(m)).toJson());
        // The file brought up to what the member now is, with its count; one beside a record that
        // may be older is left as it is until the hold is settled.
        QJsonObject content = o;
        content.remove(QStringLiteral("record"));
        if (!recordHeld && (GuardOf(m) != content || !o.contains(QStringLiteral("record")))) {
            try {
                paths::WriteFileSafely(path, GuardJson(m, m.recordGeneration));
            } catch (const VbError& e) {
                noteWriteFailure(e);
            }
        }
        return;
    }
    if (recordHeld) {
        holdForGuard(m, exists ? QStringLiteral("does not parse") : QStringLiteral("is missing"));
        return;
    }
    // Nothing holds the record, so it is the newest: the file is written from it (a folder
    // of the time before the files, or one put back without them), held in memory when the folder
    // takes no write.
    m_protections.insert(m.name, QJsonDocument(GuardOf(m)).toJson());
    try {
        if (!QDir().mkpath(QFileInfo(path).path()))
            throw VbError(VbError::PathNotFound, QStringLiteral("Path not found: ") + QFileInfo(path).path());
        paths::WriteFileSafely(path, GuardJson(m, m.recordGeneration));
    } catch (const VbError& e) {
        noteWriteFailure(e);
    }
}

void MemberStore::holdForGuard(Member& m, const QString& fault) {
    // Never made from a record that may be older: the member is held for it, and its site stays
    // behind what its record names, the only protection left to read (not served when it names
    // none, or when the page shown is newer than the record).
    Hold& h = m_held[m.name];
    h.protection = true;
    h.why << QStringLiteral("its guard %1 %2, so how its home page is protected and its newest password cannot be told; "
                            "%3 until the newer guard or the newer record %4 is put back, or what stands is accepted")
                 .arg(protectionPath(m), fault,
                      m.protectionKey.isEmpty() || h.page ? QStringLiteral("its site is not served")
                                                : QStringLiteral("its site asks the question its record names"),
                      memberDir(m) + QStringLiteral("/member.json"));
    m_protections.remove(m.name);
}

void MemberStore::noteWriteFailure(const VbError& e) {
    if (m_writeFailureNoted) return;
    m_writeFailureNoted = true;
    const QString what = e.number() == VbError::DiskFull ? QStringLiteral("the disk of the data folder is full")
                                                          : QStringLiteral("the data folder cannot be written");
    m_notices.append(what + QStringLiteral(" (") + e.description() +
                     QStringLiteral("): serving what it holds; each change is refused while its write fails"));
}

void MemberStore::holdForTests(const Member& m, Hold hold) {
    if (!hold.any()) {
        m_held.remove(m.name);
        return;
    }
    if (hold.page && hold.shownPage.isEmpty()) hold.shownPage = m.sitePageFile;
    if (hold.why.isEmpty()) hold.why << QStringLiteral("held by a test");
    m_held.insert(m.name, hold);
}

void MemberStore::checkNotHeld(const Member& m) const {
    if (isHeld(m))
        throw VbError(VbError::PathFileAccess, QStringLiteral("Changes of %1 are held: %2")
                                                   .arg(m.name, m_held.value(m.name).why.join(QStringLiteral("; "))));
}

QString MemberStore::albumLogPath(const Member& m) const { return memberDir(m) + QStringLiteral("/albums.log"); }

QString MemberStore::postsLogPath(const Member& m) const { return memberDir(m) + QStringLiteral("/posts.log"); }

QString MemberStore::freshDiskName(Member& m, const QString& file) {
    m.diskSerial = std::max(m.diskSerial + 1, QDateTime::currentMSecsSinceEpoch());
    return DiskName(m.diskSerial, file);
}

void MemberStore::appendAlbumLog(const Member& m, const QList<QJsonObject>& changes) {
    appendLog(m, albumLogPath(m), changes);
}

void MemberStore::commitAlbumChanges(Member& m, const QList<QJsonObject>& changes) {
    QList<QJsonObject> lines;
    for (const QJsonObject& change : changes) lines.append(WithGeneration(change, m.albumsGeneration + lines.size() + 1));
    appendAlbumLog(m, lines);
    for (const QJsonObject& change : changes) {
        ApplyAlbumChange(m, change);
        tookStamp(change[QStringLiteral("albumStamp")].toString());
    }
    m.albumsGeneration += lines.size();
    countLogChange(m);
}

void MemberStore::appendPostsLog(Member& m, const QJsonObject& change) {
    appendLog(m, postsLogPath(m), {WithGeneration(change, m.postsGeneration + 1)});
    ApplyPostChange(m, change);
    ++m.postsGeneration;
    countLogChange(m);
}

void MemberStore::countLogChange(Member& m) {
    // The record and the counts count the stored changes, so that a start can tell a log that
    // lost some. The line is the change: a record that cannot be written now counts fewer, which
    // says nothing wrong of the log.
    try {
        save(m);
    } catch (const VbError&) {
        writeCounts(m);
    }
}

void MemberStore::writeCounts(const Member& m) {
    const QString path = countsPath(m);
    try {
        if (!QDir().mkpath(QFileInfo(path).path())) return;
        paths::WriteFileSafely(path, CountsJson(CountsOf(m)));
    } catch (const VbError&) {
        // Counts behind the records hold nobody; the next start writes them afresh.
    }
}

void MemberStore::storeBlog(Member& m, const BlogPost& post) {
    appendPostsLog(m, {{QStringLiteral("blog"), BlogJson(post)}});
    tookStamp(post.time);
}

void MemberStore::removeBlog(Member& m, const QString& time) { appendPostsLog(m, {{QStringLiteral("removeBlog"), time}}); }

void MemberStore::storeMicroBlog(Member& m, const MicroBlogPost& post) {
    appendPostsLog(m, {{QStringLiteral("tblog"), MicroBlogJson(post)}});
    tookStamp(post.key);
}

void MemberStore::removeMicroBlog(Member& m, const QString& key) { appendPostsLog(m, {{QStringLiteral("removeTBlog"), key}}); }

void MemberStore::writePosts(Member& m) {
    checkNotHeld(m);
    const QString dir = memberDir(m);
    if (!QDir().mkpath(dir)) throw VbError(VbError::PathNotFound, QStringLiteral("Path not found: ") + dir);
    ++m.postsGeneration;
    try {
        paths::WriteFileSafely(postsLogPath(m), CompactPostsLog(m));
    } catch (const VbError&) {
        --m.postsGeneration;
        throw;
    }
    countLogChange(m);
}

void MemberStore::appendLog(const Member& m, const QString& path, const QList<QJsonObject>& changes) {
    checkNotHeld(m);
    const QString dir = memberDir(m);
    if (!QDir().mkpath(dir)) throw VbError(VbError::PathNotFound, QStringLiteral("Path not found: ") + dir);
    QByteArray line;
    for (const QJsonObject& change : changes) line += LogLine(change);
    paths::SafeWriteStep step = paths::SafeWriteStep::Open;
    const int error = paths::AppendToFile(path, line, &step);
    if (error && step == paths::SafeWriteStep::Open)
        throw VbError(VbError::PathFileAccess, QStringLiteral("Path/File access error: %1 (%2)").arg(path).arg(error));
    if (error) throw VbError(VbError::DiskFull, QStringLiteral("Disk full: %1 (%2)").arg(path).arg(error));
}

void MemberStore::storeSampleFiles(Member& m, const QString& albumName, const QList<SampleFile>& files,
                                   const QString& stamp) {
    checkNotHeld(m);
    if (!paths::IsSafeComponent(albumName)) throw VbError(VbError::PathFileAccess, QStringLiteral("Bad file name"));
    const QString dir = albumDir(m, albumName);
    QList<QJsonObject> changes;
    QStringList disks;
    const auto dropStaged = [&] {
        for (const QString& disk : std::as_const(disks)) DropStaged(dir, disk);
    };
    for (const SampleFile& f : files) {
        const QString disk = freshDiskName(m, f.name);
        if (!paths::IsSafeComponent(f.name)) {
            dropStaged();
            throw VbError(VbError::PathFileAccess, QStringLiteral("Cannot write ") + f.name);
        }
        try {
            StageBytes(dir, disk, f.bytes);
        } catch (const VbError&) {
            dropStaged();
            throw;
        }
        disks << disk;
        QJsonObject change{{QStringLiteral("album"), albumName},
                           {QStringLiteral("stamp"), stamp},
                           {QStringLiteral("albumStamp"), stamp},
                           {QStringLiteral("file"), FileJson(StoredFile{f.name, f.description, f.bytes.size(), stamp, disk})}};
        if (!m.album(albumName) && changes.isEmpty()) change[QStringLiteral("created")] = stamp;
        changes.append(change);
    }
    try {
        commitAlbumChanges(m, changes);
    } catch (const VbError&) {
        dropStaged();
        throw;
    }
    for (const QString& disk : std::as_const(disks)) PutInPlace(dir, disk);
}

void MemberStore::setAlbumStamp(Member& m, const QString& stamp) {
    const QJsonObject change{{QStringLiteral("albumStamp"), stamp}};
    commitAlbumChanges(m, {change});
}

void MemberStore::createAlbum(Member& m, const QString& album, const QString& stamp) {
    if (!paths::IsSafeComponent(album)) throw VbError(VbError::PathFileAccess, QStringLiteral("Bad album name"));
    const QJsonObject change{{QStringLiteral("album"), album},
                             {QStringLiteral("created"), stamp},
                             {QStringLiteral("stamp"), stamp},
                             {QStringLiteral("albumStamp"), stamp}};
    commitAlbumChanges(m, {change});
}

void MemberStore::removeAlbum(Member& m, const QString& album, const QString& stamp) {
    QJsonObject change{{QStringLiteral("removeAlbum"), album}, {QStringLiteral("albumStamp"), stamp}};
    if (m.homeAlbums.contains(album)) {
        QStringList frame = m.homeAlbums;
        for (QString& slot : frame)
            if (slot == album) slot.clear();
        change[QStringLiteral("homeAlbums")] = ToJsonArray(frame);
    }
    commitAlbumChanges(m, {change});
    // The line deletes them: a folder a kill leaves is emptied at the next start, by this line.
    if (paths::IsSafeComponent(album)) QDir(albumDir(m, album)).removeRecursively();
}

void MemberStore::setHomeAlbums(Member& m, const QStringList& frame) {
    const QJsonObject change{{QStringLiteral("homeAlbums"), ToJsonArray(frame)}};
    commitAlbumChanges(m, {change});
}

QList<const Member*> MemberStore::members() const {
    QList<const Member*> out;
    for (const auto& m : m_members) out.append(m.get());
    return out;
}

Member* MemberStore::find(const QString& name) {
    for (auto& m : m_members)
        if (m->name == name) return m.get();
    return nullptr;
}

const Member* MemberStore::find(const QString& name) const { return const_cast<MemberStore*>(this)->find(name); }

const Member* MemberStore::findByDomain(const QString& label) const {
    if (label.isEmpty()) return nullptr;
    if (const auto holder = m_domainHolders.constFind(label.toLower()); holder != m_domainHolders.cend())
        return holder->isEmpty() ? nullptr : find(*holder);
    for (const auto& m : m_members)
        if (m->domain.compare(label, Qt::CaseInsensitive) == 0) return m.get();
    return nullptr;
}

bool MemberStore::domainTaken(const QString& label) const {
    return m_domainHolders.contains(label.toLower()) || findByDomain(label);
}

const Member* MemberStore::findByFolder(const QString& folder) const {
    for (const auto& m : m_members)
        if (m->folder == folder) return m.get();
    return nullptr;
}

const Member* MemberStore::findByKey(const QString& memberKey) const {
    if (memberKey.isEmpty()) return nullptr;
    for (const auto& m : m_members)
        if (m->memberKey == memberKey || m->name == memberKey) return m.get();
    return nullptr;
}

bool MemberStore::hasServer(const QString& prefix) const {
    return std::any_of(m_members.begin(), m_members.end(),
                       [&prefix](const auto& m) { return m->prefix.compare(prefix, Qt::CaseInsensitive) == 0; });
}

bool MemberStore::nameInUse(const QString& name) const {
    return find(name) || QFileInfo::exists(m_dir + QStringLiteral("/members/") + paths::SafeComponent(name));
}

Member& MemberStore::add(const QString& name, const QString& digest) {
    if (nameInUse(name)) throw VbError(VbError::PathFileAccess, QStringLiteral("Member name in use: ") + name);
    auto m = std::make_unique<Member>();
    m->id = m_nextId;
    m->name = name;
    m->digest = digest;
    m->prefix = QStringLiteral("www%1").arg(m_nextServer);
    m->folder = QStringLiteral("m%1").arg(m->id, 6, 10, QLatin1Char('0'));
    m->memberKey = Md5Hex(QStringLiteral("key:%1:%2").arg(m->id).arg(QDateTime::currentMSecsSinceEpoch())).left(16);
    m->registered = QDate::currentDate().toString(Qt::ISODate);
    m->homeAlbums = QStringList(15, QString());
    // Throws before anything is kept; a folder made for the record goes with it, or the next start
    // would take it for a record that does not read.
    const QString dir = memberDir(*m);
    const bool hadFolder = QFileInfo::exists(dir);
    // Counts a member of the name left behind would count more than the new member ever stored.
    QFile::remove(countsPath(*m));
    try {
        save(*m);
    } catch (const VbError&) {
        if (!hadFolder) QDir().rmdir(dir);
        throw;
    }
    ++m_nextId;
    ++m_nextServer;
    m_members.push_back(std::move(m));
    saveCounters();
    return *m_members.back();
}

QString MemberStore::memberDir(const Member& m) const {
    return m_dir + QStringLiteral("/members/") + paths::SafeComponent(m.name);
}

QString MemberStore::albumDir(const Member& m, const QString& album) const {
    return memberDir(m) + QStringLiteral("/space/") + paths::SafeComponent(album);
}

QString MemberStore::filePath(const Member& m, const QString& album, const QString& file) const {
    const Album* a = m.album(album);
    const StoredFile* f = a ? a->file(file) : nullptr;
    return albumDir(m, album) + QLatin1Char('/') + paths::SafeComponent(f ? f->disk : file);
}

void MemberStore::save(Member& m) {
    checkNotHeld(m);
    const QString dir = memberDir(m);
    if (!QDir().mkpath(dir)) throw VbError(VbError::PathNotFound, QStringLiteral("Path not found: ") + dir);
    // The record first, the counts after it: a kill between leaves the counts behind the record,
    // which a start takes for a change in flight, never for an older record.
    // The guard first: from then on no older record opens the page or takes the password back.
    Member saved = m;
    ++saved.recordGeneration;
    const QByteArray guard = QJsonDocument(GuardOf(m)).toJson();
    const QString guardPath = protectionPath(m);
    QByteArray formerGuard;
    const bool guardChanged = guard != m_protections.value(m.name);
    if (guardChanged) {
        formerGuard = ReadAll(guardPath);
        if (!QDir().mkpath(QFileInfo(guardPath).path()))
            throw VbError(VbError::PathNotFound, QStringLiteral("Path not found: ") + QFileInfo(guardPath).path());
        paths::WriteFileSafely(guardPath, GuardJson(m, saved.recordGeneration));
    }
    const QByteArray bytes = QJsonDocument(RecordJson(saved)).toJson();
    try {
        paths::WriteFileSafely(dir + QStringLiteral("/member.json"), bytes);
    } catch (const VbError&) {
        // A record that cannot be written keeps no guard of its own: the file goes back.
        if (guardChanged) {
            try {
                if (formerGuard.isEmpty()) QFile::remove(guardPath);
                else paths::WriteFileSafely(guardPath, formerGuard);
            } catch (const VbError&) {
            }
        }
        throw;
    }
    if (guardChanged) m_protections.insert(m.name, guard);
    m.recordGeneration = saved.recordGeneration;
    m_savedRecords.insert(m.name, bytes);
    writeCounts(m);
}

QString MemberStore::countsPath(const Member& m) const {
    return m_dir + QStringLiteral("/counts/") + paths::SafeComponent(m.name) + QStringLiteral(".json");
}

void MemberStore::saveCounters() {
    QJsonObject o;
    o[QStringLiteral("nextId")] = m_nextId;
    o[QStringLiteral("nextServer")] = m_nextServer;
    o[QStringLiteral("lastStamp")] = m_lastStamp.isValid() ? m_lastStamp.toString(kStoreStampFormat) : QString();
    const QByteArray bytes = QJsonDocument(o).toJson();
    if (bytes == m_savedCounters) return;
    try {
        paths::WriteFileSafely(m_dir + QStringLiteral("/service.json"), bytes);
        m_savedCounters = bytes;
    } catch (const VbError&) {
        // The counters are rebuilt from the records and logs at the next start.
    }
}

bool MemberStore::saveAll() {
    bool ok = true;
    for (const auto& m : m_members) {
        // A held member's record is left as it is: written now it would drop what only it holds.
        if (isHeld(*m)) continue;
        // Nor is a record that nothing changed: a save would count one more and make every copy
        // of it older.
        const QByteArray now = QJsonDocument(RecordJson(*m)).toJson();
        if (now == m_savedRecords.value(m->name)) continue;
        try {
            if (OnlyLoginDiffers(now, m_savedRecords.value(m->name))) {
                // A login is no change: its time is kept without counting a save.
                paths::WriteFileSafely(memberDir(*m) + QStringLiteral("/member.json"), now);
                m_savedRecords.insert(m->name, now);
                continue;
            }
            save(*m);
        } catch (const VbError&) {
            ok = false;
        }
    }
    saveCounters();
    return ok;
}

QString MemberStore::newStamp() const {
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    if (m_lastStamp.isValid() && now <= m_lastStamp) now = m_lastStamp.addSecs(1);
    return now.toString(kStoreStampFormat);
}

void MemberStore::tookStamp(const QString& stamp) {
    const QDateTime taken = QDateTime::fromString(stamp, kStoreStampFormat);
    if (!taken.isValid() || (m_lastStamp.isValid() && taken <= m_lastStamp)) return;
    m_lastStamp = taken;
    saveCounters();
}

QString MemberStore::sitePage(const Member& m) const {
    const QString dir = memberDir(m) + QLatin1Char('/');
    if (const Hold h = hold(m); h.page) return h.shownPage.isEmpty() ? QString() : QString::fromUtf8(ReadAll(dir + h.shownPage));
    if (m.sitePageFile.isEmpty()) return QString();
    QByteArray page;
    // A page whose rename failed after its record was saved is still pending: the start puts it in place.
    if (!ReadWhole(dir + m.sitePageFile, &page)) page = ReadAll(dir + m.sitePageFile + kPendingPage);
    return QString::fromUtf8(page);
}

QString MemberStore::writeSitePage(const Member& m, const QString& escapedPage) {
    checkNotHeld(m);
    const QString dir = memberDir(m);
    if (!QDir().mkpath(dir)) throw VbError(VbError::PathNotFound, QStringLiteral("Path not found: ") + dir);
    const auto taken = [&dir, &m](const QString& name) {
        return name == m.sitePageFile || name == m.replacedPage || QFileInfo::exists(dir + QLatin1Char('/') + name) ||
               QFileInfo::exists(dir + QLatin1Char('/') + name + kPendingPage);
    };
    QString name;
    for (int n = 0; name.isEmpty() || taken(name); ++n)
        name = QStringLiteral("site-%1-%2.html").arg(QDateTime::currentMSecsSinceEpoch()).arg(n);
    paths::WriteFileSafely(dir + QLatin1Char('/') + name + kPendingPage, escapedPage.toUtf8());
    return name;
}

void MemberStore::commitSitePage(const Member& m) {
    const QString dir = memberDir(m) + QLatin1Char('/');
    if (!m.sitePageFile.isEmpty() && QFileInfo::exists(dir + m.sitePageFile + kPendingPage))
        QFile::rename(dir + m.sitePageFile + kPendingPage, dir + m.sitePageFile);
    if (!m.replacedPage.isEmpty() && m.replacedPage != m.sitePageFile && paths::IsSafeComponent(m.replacedPage))
        QFile::remove(dir + m.replacedPage);
}

void MemberStore::dropPendingPage(const Member& m, const QString& fileName) {
    if (fileName.isEmpty() || !paths::IsSafeComponent(fileName)) return;
    QFile::remove(memberDir(m) + QLatin1Char('/') + fileName + kPendingPage);
}

void MemberStore::storeFile(Member& m, const QString& albumName, const QString& file, const QByteArray& bytes,
                            const QString& description, const QString& stamp, const QString& uploaded) {
    checkNotHeld(m);
    if (!paths::IsSafeComponent(albumName) || !paths::IsSafeComponent(file))
        throw VbError(VbError::PathFileAccess, QStringLiteral("Bad file name"));
    const QString dir = albumDir(m, albumName);
    if (!QDir().mkpath(dir)) throw VbError(VbError::PathNotFound, QStringLiteral("Path not found: ") + dir);
    const Album* album = m.album(albumName);
    const StoredFile* old = album ? album->file(file) : nullptr;
    const QString oldDisk = old ? old->disk : QString();
    const QString disk = freshDiskName(m, file);
    StageBytes(dir, disk, bytes);
    QJsonObject change{{QStringLiteral("album"), albumName},
                       {QStringLiteral("stamp"), stamp},
                       {QStringLiteral("albumStamp"), stamp},
                       {QStringLiteral("file"), FileJson(StoredFile{file, description, bytes.size(), uploaded.isEmpty() ? stamp : uploaded, disk})}};
    if (!album) change[QStringLiteral("created")] = stamp;
    try {
        commitAlbumChanges(m, {change});
    } catch (const VbError&) {
        DropStaged(dir, disk);
        throw;
    }
    PutInPlace(dir, disk);
    if (!oldDisk.isEmpty() && oldDisk != disk) {
        const QString oldPath = dir + QLatin1Char('/') + oldDisk;
        QFile::remove(oldPath);
        QFile::remove(ThumbnailFileOf(oldPath));
    }
}

bool MakeThumbnail(const QString& filePath) { return WriteThumbnail(filePath, ThumbnailFileOf(filePath)); }

namespace {

bool WriteThumbnail(const QString& picturePath, const QString& thumb) {
    QFile::remove(thumb);
    // Upright, as a browser shows the picture itself; a picture that would cost the service more
    // than a reading may hold gets no thumbnail.
    if (!ReadingWithinBound(picturePath)) return false;
    QImageReader reader(picturePath);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull() || !QDir().mkpath(QFileInfo(thumb).path())) return false;
    // Written whole or not at all: a kill must not leave half a thumbnail to be served.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(&buffer, "JPG", 90)) return false;
    try {
        paths::WriteFileSafely(thumb, bytes);
    } catch (const VbError&) {
        return false;
    }
    return true;
}

}  // namespace

QString ThumbnailPath(const QString& filePath) {
    const QString thumb = ThumbnailFileOf(filePath);
    if (QFileInfo::exists(thumb) || MakeThumbnail(filePath)) return thumb;
    return QString();
}

QList<Album> MemberStore::shownAlbums(const Member& m) const {
    if (!hold(m).albums) return m.albums;
    QList<Album> out;
    const QDir space(memberDir(m) + QStringLiteral("/space"));
    for (const QString& folder : space.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        Album a{folder, QString(), QString(), {}};
        QFileInfoList files = QDir(space.filePath(folder)).entryInfoList(QDir::Files);
        // The order they were stored in: by the serial of their disk names.
        std::stable_sort(files.begin(), files.end(), [](const QFileInfo& x, const QFileInfo& y) {
            return DiskSerialOf(x.fileName()) < DiskSerialOf(y.fileName());
        });
        for (const QFileInfo& info : std::as_const(files)) {
            const StoredFile f{FileNameOfDisk(info.fileName()), QString(), info.size(), QString(), info.fileName()};
            // A later version of a name (one a kill left beside its replacement) takes its place.
            a.files.removeIf([&f](const StoredFile& older) { return older.name == f.name; });
            a.files.append(f);
        }
        out.append(a);
    }
    return out;
}

HostedFile MemberStore::hostedFile(const QString& folder, const QString& albumName, const QString& file) const {
    HostedFile h;
    const Member* m = findByFolder(folder);
    if (!m) return h;
    for (const Album& a : shownAlbums(*m)) {
        if (a.name != albumName) continue;
        if (const StoredFile* f = a.file(file))
            h = HostedFile{m, *f, albumDir(*m, albumName) + QLatin1Char('/') + paths::SafeComponent(f->disk)};
    }
    return h;
}

void MemberStore::removeFiles(Member& m, const QString& albumName, const QStringList& files, const QString& stamp) {
    const Album* a = m.album(albumName);
    if (!a) return;
    // The disk names are taken while the album still names them: a replaced file's bytes are
    // under a fresh name, not its own.
    QJsonArray gone;
    QStringList diskPaths;
    for (const StoredFile& f : a->files) {
        if (!files.contains(f.name)) continue;
        gone.append(f.name);
        diskPaths << albumDir(m, albumName) + QLatin1Char('/') + paths::SafeComponent(f.disk);
    }
    const QJsonObject change{{QStringLiteral("album"), albumName},
                             {QStringLiteral("stamp"), stamp},
                             {QStringLiteral("albumStamp"), stamp},
                             {QStringLiteral("removeFiles"), gone}};
    commitAlbumChanges(m, {change});
    // The line deletes them: what a kill leaves goes at the next start, by this line.
    for (const QString& path : diskPaths) {
        QFile::remove(ThumbnailFileOf(path));
        QFile::remove(path);
    }
}

void MemberStore::describeFile(Member& m, const QString& albumName, const QString& file, const QString& description) {
    const QJsonObject change{{QStringLiteral("album"), albumName},
                             {QStringLiteral("describe"),
                              QJsonObject{{QStringLiteral("name"), file}, {QStringLiteral("description"), description}}}};
    commitAlbumChanges(m, {change});
}

void MemberStore::clear() {
    m_members.clear();
    m_held.clear();
    m_domainHolders.clear();
    m_savedRecords.clear();
    m_protections.clear();
    m_nextId = 1;
    m_nextServer = 1;
    // The last stamp stays: stamps handed out before the clearing are never given again. The
    // counts go first: a kill between leaves records that count more than nothing, never counts of
    // members that are gone.
    QDir(m_dir + QStringLiteral("/counts")).removeRecursively();
    QDir(m_dir + QStringLiteral("/domains")).removeRecursively();
    QDir(m_dir + QStringLiteral("/protection")).removeRecursively();
    QDir(m_dir + QStringLiteral("/members")).removeRecursively();
    saveCounters();
}

}  // namespace emu
