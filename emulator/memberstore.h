#pragma once
// The service's members and everything they keep on it, held in memory and saved in a data
// folder: one record per member ("members/<name>/member.json"), the published page beside it
// (a "site-<n>.html" that the record names), the member's albums and file list in an append log
// beside it ("albums.log", one line per change, compacted at the start), the blog and micro-blog
// posts in another ("posts.log"), the hosted files under "space/<album>/", the service-wide
// counters ("service.json") and, outside the members' folders, how many changes each of a member's
// records has stored ("counts/<name>.json"), so that an older copy of a record, or of the member's
// whole folder, is told from the newest, which member holds each registered domain
// ("domains/<label>.json"), so that an older record never gives the domain away, and each
// member's guard ("protection/<name>.json": how its home page is protected and its password's
// digest, with the count of the record save it went with), so that an older record never opens
// the page nor takes the member's newest password back. A change costs the same however much the member keeps. Every change has one commit
// point (a rename, or one appended line), so a kill leaves the one state or the other; the start
// (memberstart.h) finishes what a stored line began, and never removes a file or a page because
// no record names it. Every stored name is one safe path component, so nothing escapes the data
// folder.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QJsonObject;
class VbError;

#include <memory>
#include <optional>
#include <vector>

namespace emu {

struct StoredFile {
    QString name;         // stored file name with its extension
    QString description;
    qint64 size = 0;      // bytes
    QString uploaded;     // stamp of the upload
    QString disk;         // the bytes' file in the album's folder: each version under a name never used before
};

// A blog post, found by its time key.
struct BlogPost {
    QString time;         // "yyyy-MM-dd HH:mm:ss", unique per member
    QString title;        // as sent
    QString category;
    QString body;         // the post's page, album frames as placeholder pictures
};

// A micro-blog post, found by its key.
struct MicroBlogPost {
    QString key;          // "yyyy-MM-dd HH:mm:ss", unique per member
    QString text;         // as sent: the writer's escapes ("&lt;", "&gt;", "&nbsp;", "<br>") in it
    QString picture;      // the attached picture's address, empty when none
};

struct Album {
    QString name;
    QString created;      // stamp of the creation
    QString stamp;        // changes with every change of its files
    QList<StoredFile> files;
    const StoredFile* file(const QString& name) const;
};

struct Member {
    int id = 0;
    QString name;             // trimmed, lower-cased
    QString digest;           // MD5 of the password, 32 lower-case hex digits
    QString prefix;           // "www<N>"
    QString folder;           // picture folder in hosted-file addresses
    QString memberKey;        // k1 of the service pages
    QString domain;           // registered domain label, empty when none (the domains' files say whose it is)
    QString domainClaimed;    // stamp of its registration, empty for one of the time before the stamp
    QString protectionKey;    // 8 hex digits while the home page is protected
    QString protectionQuestion;  // the question and answer of the protection
    QString protectionAnswer;
    QString homeAlbum;        // album of the home-page album cell, as the last publish named it
    // The site shows a page newer than these settings (an accept took the newest whole page over
    // an older record's): the next login tells the member once.
    bool pageNewerThanSettings = false;
    QString edition = QStringLiteral("1");
    bool hasSpace = true;
    bool realName = false;
    qint64 quotaKb = 0;
    QString registered;       // date yyyy-MM-dd
    QString expiry;           // date yyyy-MM-dd, "0" when the member has no space
    QString lastLogin;
    QString albumStamp;       // the album-list stamp (kept in the album log, not in the record)
    QStringList settings;     // the site settings fields as the service keeps them (escaped)
    QString published;        // published flag of the last publication
    QString sitePageFile;     // the file of the published page in the member's folder, empty: none
    QString replacedPage;     // the page the last publish replaced: it goes once the record naming the new one is saved
    qint64 diskSerial = 0;    // the highest serial a disk name of the member took (see DiskName)
    qint64 postsGeneration = 0;  // changes stored in the posts log so far (see ApplyPostChange)
    qint64 albumsGeneration = 0;  // changes stored in the album log so far (see ApplyAlbumChange)
    qint64 recordGeneration = 0;  // saves of the record so far
    QStringList homeAlbums;   // 15 slots
    QList<Album> albums;
    QList<BlogPost> blogs;    // oldest first
    QList<MicroBlogPost> microBlogs;  // oldest first
    QMap<QString, QString> registration;  // the registration details, by argument name

    qint64 usedBytes() const;
    qint64 usedKb() const;
    Album* album(const QString& name);
    const Album* album(const QString& name) const;
};

// A picture or file that the store keeps for a member, as found by a hosted-file address.
struct HostedFile {
    const Member* member = nullptr;
    std::optional<StoredFile> file;
    QString path;             // on disk
};

// What the start could not tell of a member whose stored files say less than was stored (see
// MemberStore::isHeld), each with its cause.
struct Hold {
    bool albums = false;      // its album log cannot be read or names fewer files than its folders hold
    bool posts = false;       // its posts log cannot be read or says less than its record counts
    bool page = false;        // its record names a page that is missing while another stands, or not every page
    bool record = false;      // its record is older than the count kept of its saves, or its counts do not parse
    bool domain = false;      // its record names a domain another member holds
    // its guard's file (protection and password, see MemberStore) is missing or does not parse
    // while the record cannot be taken for the newest: the site stays behind the question its
    // record names, or is not served when it names none or a newer page is shown
    bool protection = false;
    QStringList why;          // one cause each, naming the file at fault
    QString shownPage;        // while the page is held: the newest whole page, served in its place
    QString lostDomain;       // while the domain is held: the label its record names, another member's
    bool any() const { return albums || posts || page || record || domain || protection; }
};

// The thumbnail of a stored picture, a JPEG whose longer side is 100 px, kept in the album's
// ".thumbs" folder (so that no stored file name can meet it) and served from there: made when the
// file is stored, for older files at the first request. Empty when the file is no picture.
QString ThumbnailPath(const QString& filePath);
// Makes the thumbnail afresh (after the file's bytes changed); false for a file that is no picture.
bool MakeThumbnail(const QString& filePath);

class MemberStore {
public:
    // Reads what the folder holds (an empty or missing folder is an empty store).
    explicit MemberStore(const QString& dataDir);

    const QString& dataDir() const { return m_dir; }
    QList<const Member*> members() const;
    Member* find(const QString& name);
    const Member* find(const QString& name) const;
    // The member the domains' files give the label to (letter case ignored); a member's own
    // domain in memory where no file names the label.
    const Member* findByDomain(const QString& label) const;
    // True when the label is a member's, or a domain's file keeps it for a member whose record
    // did not read (it is never offered again).
    bool domainTaken(const QString& label) const;
    // Gives the member the label (empty: none): the domain's file first, the record after it, so
    // that from then on the label is the member's whoever's older record is put back. Throws
    // VbError with the label not given when either cannot be written.
    void setDomain(Member& m, const QString& label);
    const Member* findByFolder(const QString& folder) const;
    const Member* findByKey(const QString& memberKey) const;

    // Files of the folder that could not be read at the start (a member record, a log or the
    // counters whose content does not parse, a "members" path that is not a folder). The service
    // must not run on them: a member would silently vanish and its name could be taken over its
    // files. A write that fails at the start (a full disk) is no damage: see notices().
    const QStringList& damaged() const { return m_damaged; }
    // What the start has to tell the operator, one line each: the data folder cannot be written
    // (the service serves what it holds and each change is refused as its write fails), and each
    // member whose changes are held (see isHeld), with the file at fault, and each listed file
    // whose bytes are missing (it answers 404).
    const QStringList& notices() const { return m_notices; }
    // True for a member whose stored files the start found saying less than was stored: album
    // folders holding files that no line of the album log names (a log missing, emptied, cut, older
    // or another member's), a log below the generation its record or its kept counts count, a
    // record below the count kept of its saves (an older copy of it, or of the member's whole
    // folder) or counts that do not parse (its records cannot be told from older copies), a record
    // naming a domain that another member holds (the later of two claims), a record naming a
    // page that is missing while another stands, or a log that cannot
    // be read, or a record of the time before a log whose log cannot be written. Its files and
    // pages are kept as they are,
    // every change of it is refused (a record saved or a log begun now would lose what only the
    // files hold), and so are its lists: told empty, they would say everything is gone.
    bool isHeld(const Member& m) const { return m_held.contains(m.name); }
    // What is held of a member (nothing held: every part false).
    Hold hold(const Member& m) const { return m_held.value(m.name); }
    // Holds a member as a start that found hold's parts at fault would (a held page shows the page
    // its record names), so that tests meet a held member without a restart; an empty hold lets
    // it go.
    void holdForTests(const Member& m, Hold hold);
    // The operator accepts what stands of the member, whatever holds it: its record (an older
    // copy put back on purpose, or counts that do not parse: its counts are written afresh from
    // it), its newest whole page as its site (the record's settings as they are; other pages and
    // pages of publishes never acknowledged go), its album folders as its albums (each file the
    // log does not name listed under its own name), its posts log as it reads, and a domain claim
    // another member holds given up. Its domain, its home page's protection and its password stay
    // as the service keeps them apart (the guard, written from the record when it was lost). The member is then read again from its folder as a start would;
    // what still holds it (a log that cannot be read) is given back, one cause each, and empty
    // when nothing does. Throws VbError when the member is not held or a write fails.
    QStringList accept(const QString& name);
    // The albums as the member's pages show them: the log's, or while its albums are held, what
    // its album folders hold (each file under its own name, the newest version where two stand,
    // in the order they were stored, without descriptions).
    QList<Album> shownAlbums(const Member& m) const;
    // True when a member's prefix names that server ("www<N>", letter case ignored).
    bool hasServer(const QString& prefix) const;
    // True when the name is a member's, or its folder exists on disk (a record that did not read).
    bool nameInUse(const QString& name) const;

    // A new member under the next free id, prefix and picture folder; saved at once. Throws VbError
    // when the record cannot be written or the name is in use (the member is not kept then).
    Member& add(const QString& name, const QString& digest);
    // Saves one member's record (not its albums nor its posts: they change through the methods
    // below, each one line of their log), then the member's counts. A protection of its home page
    // that changed is written to its own file first, so an older record never opens the page; a
    // record that cannot be written takes the protection's file back with it.
    // Throws VbError on failure.
    void save(Member& m);
    // The file outside the member's folder that keeps how many changes its record and logs stored.
    QString countsPath(const Member& m) const;
    // Saves every record that changed since it was read or last saved (a login's time, a change
    // made in memory only) and the counters when they changed; false when some write failed. A
    // stop that changed nothing writes nothing: a copy of a record stays as new as the record. A
    // login's time alone is written without counting a save: a login is no change, so a copy
    // taken before it is not older.
    bool saveAll();

    // The stamp the next stored change takes ("yyyy-MM-dd HH:mm:ss"): the clock's, or one second
    // after the last stamp a stored change took when the clock has not moved on. Only a change
    // that is stored takes its stamp: a refused one leaves the next stamp where it was.
    QString newStamp() const;

    // The folder of a member's published page and hosted files.
    QString memberDir(const Member& m) const;
    QString albumDir(const Member& m, const QString& album) const;
    // The file holding a stored file's bytes (under the plain name when no record names it).
    QString filePath(const Member& m, const QString& album, const QString& file) const;
    // The published page (escaped text as sent), empty when none; while the member's page is held,
    // the newest whole page.
    QString sitePage(const Member& m) const;
    // Writes a page as pending under a name no page took before and returns the name; nothing
    // serves it until the member's record names it in sitePageFile and is saved (the one rename
    // that commits a publish), and commitSitePage puts it in place. Throws VbError.
    QString writeSitePage(const Member& m, const QString& escapedPage);
    // Once the saved record names the page: the pending page takes its name and the page the
    // record names as replaced goes. A kill before either leaves them to the start, by the record.
    void commitSitePage(const Member& m);
    // Removes a pending page whose record could not be saved (nothing for an empty name).
    void dropPendingPage(const Member& m, const QString& fileName);
    // Stores bytes as a hosted file (replacing one of that name) and records it with the stamp,
    // which becomes the album's and the album list's. The bytes go under a fresh name; the line
    // appended to the album log commits the change (the replaced version goes after it). Throws
    // VbError with nothing changed. The file's upload time is the stamp, or uploaded when given.
    void storeFile(Member& m, const QString& album, const QString& file, const QByteArray& bytes,
                   const QString& description, const QString& stamp, const QString& uploaded = QString());
    // Records a new album-list stamp. Throws VbError with nothing changed.
    void setAlbumStamp(Member& m, const QString& stamp);
    // Records a new, empty album; the stamp is its creation time, its files' stamp and the album
    // list's. Throws VbError with nothing changed.
    void createAlbum(Member& m, const QString& album, const QString& stamp);
    // Takes an album out of the record, with the album list's new stamp, and then its files. The
    // home-page frame's slots that name it are cleared in the same log line, so the deletion and
    // the clearing are stored together or not at all. Throws VbError with nothing changed.
    void removeAlbum(Member& m, const QString& album, const QString& stamp);
    // The home-page frame's slots as the member sets them, one log line (after the deletions that
    // cleared slots, in their order). Throws VbError with nothing changed.
    void setHomeAlbums(Member& m, const QStringList& frame);
    HostedFile hostedFile(const QString& folder, const QString& album, const QString& file) const;
    // Sample content in one go: each file and its thumbnail written plainly (no flush to disk),
    // then one append to the album log. For content that is made again when
    // lost, so that making it stays cheap. Throws VbError.
    struct SampleFile {
        QString name;
        QByteArray bytes;
        QString description;
    };
    void storeSampleFiles(Member& m, const QString& album, const QList<SampleFile>& files, const QString& stamp);
    // Removes the named files of an album (names it does not hold are passed over) with their
    // thumbnails, and gives the album and the album list the stamp. The bytes go once the line
    // is in the log. Throws VbError when it cannot be written; nothing is changed then.
    void removeFiles(Member& m, const QString& album, const QStringList& files, const QString& stamp);
    // A stored file's new description; the album's stamp stays. Throws VbError with nothing changed.
    void describeFile(Member& m, const QString& album, const QString& file, const QString& description);

    // A blog post added, or put in place of the one of its time. Throws VbError with nothing changed.
    void storeBlog(Member& m, const BlogPost& post);
    void removeBlog(Member& m, const QString& time);
    // A micro-blog post added, or put in place of the one of its key. Throws VbError likewise.
    void storeMicroBlog(Member& m, const MicroBlogPost& post);
    void removeMicroBlog(Member& m, const QString& key);
    // Every post as memory holds it, written as the log afresh (sample content in one write).
    void writePosts(Member& m);

    // Removes every member and counter from memory and from the folder.
    void clear();

private:
    void load();
    // Reads one member's record from its folder and starts it (memberstart.h); false with the
    // record named in damaged() when it does not read. The member's hold, if any, is kept.
    bool loadMember(const QString& entry);
    // The member against the domains' files: a label its record names that no file names is
    // claimed for it; one another member holds holds it (naming both); a file naming it gives it
    // its domain where its record names none.
    void settleDomain(Member& m);
    void tellHeld(const Member& m);
    // The member's guard (home-page protection and password) as its own file keeps it, unless the
    // record is newer than the save the file went with. A file that is missing or does not parse
    // is written from the record only when nothing holds the member; otherwise the member is held
    // for it and its site stays behind the strictest protection its record or file names.
    void settleProtection(Member& m);
    // Holds the member for its guard's file, which has the fault named.
    void holdForGuard(Member& m, const QString& fault);
    QString protectionPath(const Member& m) const;
    // Reads the member again from its folder, as a start would (false: its record no longer reads).
    bool reload(const QString& name);
    // What accept takes of a held member's page, albums, posts and domain claim (see accept).
    void takeWhatStands(Member& m);
    QString domainPath(const QString& label) const;
    void writeDomainFile(const QString& label, const Member& m);
    QString albumLogPath(const Member& m) const;
    QString postsLogPath(const Member& m) const;
    void noteWriteFailure(const VbError& e);
    // Refuses a change of a held member (see isHeld), naming what it is held for.
    void checkNotHeld(const Member& m) const;
    // A stored change took this stamp.
    void tookStamp(const QString& stamp);
    // The disk name of a new version of a stored file (see DiskName).
    QString freshDiskName(Member& m, const QString& file);
    // Several changes as one append (and one flush).
    void appendAlbumLog(const Member& m, const QList<QJsonObject>& changes);
    // Appends the changes as one line each in one append, then applies them; each "albumStamp"
    // among them is taken (see newStamp).
    void commitAlbumChanges(Member& m, const QList<QJsonObject>& changes);
    void appendPostsLog(Member& m, const QJsonObject& change);
    void appendLog(const Member& m, const QString& path, const QList<QJsonObject>& changes);
    // Once a log's line is stored: the record and then the counts take the log's new count. Each
    // write that fails leaves its file behind the log, which says nothing wrong of the log.
    void countLogChange(Member& m);
    // The member's counts as its record and logs stand; a refused write leaves them behind.
    void writeCounts(const Member& m);
    void saveCounters();
    QString m_dir;
    std::vector<std::unique_ptr<Member>> m_members;
    int m_nextId = 1;
    int m_nextServer = 1;
    QDateTime m_lastStamp;
    QStringList m_damaged;
    QStringList m_notices;
    bool m_writeFailureNoted = false;
    QHash<QString, Hold> m_held;  // by member name
    QHash<QString, QString> m_domainHolders;  // lower-case label -> member name (empty: a file that did not read)
    QHash<QString, QByteArray> m_savedRecords;  // by member name: the record as last read or written
    QHash<QString, QByteArray> m_protections;   // by member name: its guard as last read or written (GuardJson)
    QByteArray m_savedCounters;
};

}  // namespace emu
