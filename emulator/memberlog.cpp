/*
 * Converts member records, album changes and post changes to and from JSON, and keeps changes in
 * logs of one compact JSON object per line. ApplyAlbumChange and ApplyPostChange replay one change
 * onto a Member in memory. CompactAlbumLog and CompactPostsLog write the member's current albums
 * or posts back out as one line per item, ending with a generation line "g" when that count is
 * positive. Counts hold the record, album and post generations, which CountsJson writes and
 * ReadCounts reads. The remaining helpers name files: a serial-prefixed disk name, thumbnail and
 * staging paths, and site page files ordered by the numbers in their names.
 */
#include "emulator/memberlog.h"

#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace emu {

namespace {

// A value that is not an array gives an empty list. Items that are not strings become empty
// strings.
QStringList ToList(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& x : v.toArray()) out.append(x.toString());
    return out;
}

// Missing keys become empty strings.
BlogPost BlogFromJson(const QJsonObject& o) {
    return BlogPost{o[QStringLiteral("time")].toString(), o[QStringLiteral("title")].toString(),
                    o[QStringLiteral("category")].toString(), o[QStringLiteral("body")].toString()};
}

MicroBlogPost MicroBlogFromJson(const QJsonObject& o) {
    return MicroBlogPost{o[QStringLiteral("key")].toString(), o[QStringLiteral("text")].toString(),
                         o[QStringLiteral("picture")].toString()};
}

const QRegularExpression& SerialForm() {
    // Disk names are a serial of 1–18 digits, a tilde, then a non-empty file name. Eighteen digits
    // always fit in qint64.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,18})~(.+)$"));
    return form;
}

// The time in a page's name ("site-<ms>-<n>.html"), 0 for the fixed "site.html".
std::pair<qint64, qint64> PageTime(const QString& name) {
    // For example, "site-500-2.html" gives {500, 2}. Any name that does not match, site.html
    // included, gives {0, 0} and so sorts before every numbered page.
    static const QRegularExpression form(QStringLiteral("^site-(\\d+)-(\\d+)\\.html"));
    const QRegularExpressionMatch m = form.match(name);
    return m.hasMatch() ? std::pair{m.captured(1).toLongLong(), m.captured(2).toLongLong()} : std::pair<qint64, qint64>{0, 0};
}

}  // namespace

QJsonArray ToJsonArray(const QStringList& list) {
    QJsonArray a;
    for (const QString& s : list) a.append(s);
    return a;
}

// A compact JSON object followed by a newline. Compact output escapes newlines inside strings, so
// each change stays on one line.
QByteArray LogLine(const QJsonObject& change) { return QJsonDocument(change).toJson(QJsonDocument::Compact) + '\n'; }

QJsonObject FileJson(const StoredFile& f) {
    return QJsonObject{{QStringLiteral("name"), f.name},
                       {QStringLiteral("description"), f.description},
                       {QStringLiteral("size"), double(f.size)},
                       {QStringLiteral("uploaded"), f.uploaded},
                       {QStringLiteral("disk"), f.disk}};
}

QJsonObject BlogJson(const BlogPost& b) {
    return QJsonObject{{QStringLiteral("time"), b.time},
                       {QStringLiteral("title"), b.title},
                       {QStringLiteral("category"), b.category},
                       {QStringLiteral("body"), b.body}};
}

QJsonObject MicroBlogJson(const MicroBlogPost& t) {
    return QJsonObject{{QStringLiteral("key"), t.key}, {QStringLiteral("text"), t.text}, {QStringLiteral("picture"), t.picture}};
}

// pageNewer is written only when true, and RecordFromJson reads its absence as false. The
// generations and the quota go out as doubles.
QJsonObject RecordJson(const Member& m) {
    QJsonObject o;
    o[QStringLiteral("id")] = m.id;
    o[QStringLiteral("name")] = m.name;
    o[QStringLiteral("digest")] = m.digest;
    o[QStringLiteral("prefix")] = m.prefix;
    o[QStringLiteral("folder")] = m.folder;
    o[QStringLiteral("memberKey")] = m.memberKey;
    o[QStringLiteral("domain")] = m.domain;
    o[QStringLiteral("domainClaimed")] = m.domainClaimed;
    o[QStringLiteral("protectionKey")] = m.protectionKey;
    o[QStringLiteral("protectionQuestion")] = m.protectionQuestion;
    o[QStringLiteral("protectionAnswer")] = m.protectionAnswer;
    o[QStringLiteral("homeAlbum")] = m.homeAlbum;
    if (m.pageNewerThanSettings) o[QStringLiteral("pageNewer")] = true;
    o[QStringLiteral("edition")] = m.edition;
    o[QStringLiteral("hasSpace")] = m.hasSpace;
    o[QStringLiteral("realName")] = m.realName;
    o[QStringLiteral("quotaKb")] = double(m.quotaKb);
    o[QStringLiteral("registered")] = m.registered;
    o[QStringLiteral("expiry")] = m.expiry;
    o[QStringLiteral("lastLogin")] = m.lastLogin;
    o[QStringLiteral("settings")] = ToJsonArray(m.settings);
    o[QStringLiteral("published")] = m.published;
    o[QStringLiteral("sitePage")] = m.sitePageFile;
    o[QStringLiteral("replacedPage")] = m.replacedPage;
    o[QStringLiteral("homeAlbums")] = ToJsonArray(m.homeAlbums);
    // Stored as a string so all 64 bits survive, which a JSON double would not keep.
    o[QStringLiteral("diskSerial")] = QString::number(m.diskSerial);
    o[QStringLiteral("postsGeneration")] = double(m.postsGeneration);
    o[QStringLiteral("albumLogGeneration")] = double(m.albumsGeneration);
    o[QStringLiteral("recordGeneration")] = double(m.recordGeneration);
    QJsonObject reg;
    for (auto it = m.registration.cbegin(); it != m.registration.cend(); ++it) reg[it.key()] = it.value();
    o[QStringLiteral("registration")] = reg;
    return o;
}

// Fills m from o and returns whether the record is usable: a positive id, a name passing
// IsSafeComponent and a non-empty digest. m is filled even when the result is false. Blogs,
// micro-blogs and registration are appended to rather than replaced, so m must start empty.
bool RecordFromJson(const QJsonObject& o, Member& m) {
    m.id = o[QStringLiteral("id")].toInt();
    m.name = o[QStringLiteral("name")].toString();
    m.digest = o[QStringLiteral("digest")].toString();
    m.prefix = o[QStringLiteral("prefix")].toString();
    m.folder = o[QStringLiteral("folder")].toString();
    m.memberKey = o[QStringLiteral("memberKey")].toString();
    m.domain = o[QStringLiteral("domain")].toString();
    m.domainClaimed = o[QStringLiteral("domainClaimed")].toString();
    m.protectionKey = o[QStringLiteral("protectionKey")].toString();
    m.protectionQuestion = o[QStringLiteral("protectionQuestion")].toString();
    m.protectionAnswer = o[QStringLiteral("protectionAnswer")].toString();
    m.homeAlbum = o[QStringLiteral("homeAlbum")].toString();
    m.pageNewerThanSettings = o[QStringLiteral("pageNewer")].toBool();
    // A missing edition reads as "1" and a missing hasSpace as true.
    m.edition = o[QStringLiteral("edition")].toString(QStringLiteral("1"));
    m.hasSpace = o[QStringLiteral("hasSpace")].toBool(true);
    m.realName = o[QStringLiteral("realName")].toBool();
    // The quota is read as a double and truncated toward zero.
    m.quotaKb = qint64(o[QStringLiteral("quotaKb")].toDouble());
    m.registered = o[QStringLiteral("registered")].toString();
    m.expiry = o[QStringLiteral("expiry")].toString();
    m.lastLogin = o[QStringLiteral("lastLogin")].toString();
    m.settings = ToList(o[QStringLiteral("settings")]);
    m.published = o[QStringLiteral("published")].toString();
    // Records from before the page had a file of its own per publish name the old fixed file.
    m.sitePageFile = o.contains(QStringLiteral("sitePage")) ? o[QStringLiteral("sitePage")].toString() : QStringLiteral("site.html");
    // A name failing IsSafeComponent is cleared instead of failing the whole record.
    if (!m.sitePageFile.isEmpty() && !paths::IsSafeComponent(m.sitePageFile)) m.sitePageFile.clear();
    m.replacedPage = o[QStringLiteral("replacedPage")].toString();
    if (!m.replacedPage.isEmpty() && !paths::IsSafeComponent(m.replacedPage)) m.replacedPage.clear();
    m.homeAlbums = ToList(o[QStringLiteral("homeAlbums")]);
    // A missing or non-numeric serial gives 0.
    m.diskSerial = o[QStringLiteral("diskSerial")].toString().toLongLong();
    m.postsGeneration = qint64(o[QStringLiteral("postsGeneration")].toDouble());
    // Records of the time before the counts count nothing, and are read as they are.
    m.albumsGeneration = qint64(o[QStringLiteral("albumLogGeneration")].toDouble());
    m.recordGeneration = qint64(o[QStringLiteral("recordGeneration")].toDouble());
    // Records of the time before the posts log hold the posts themselves.
    for (const QJsonValue& bv : o[QStringLiteral("blogs")].toArray()) m.blogs.append(BlogFromJson(bv.toObject()));
    for (const QJsonValue& tv : o[QStringLiteral("microBlogs")].toArray()) m.microBlogs.append(MicroBlogFromJson(tv.toObject()));
    const QJsonObject reg = o[QStringLiteral("registration")].toObject();
    // Registration values that are not strings become empty strings.
    for (auto it = reg.begin(); it != reg.end(); ++it) m.registration.insert(it.key(), it.value().toString());
    return m.id > 0 && paths::IsSafeComponent(m.name) && !m.digest.isEmpty();
}

// One change may carry several parts, applied in this order: removeAlbum, then album with created,
// stamp, file, removeFiles and describe, then albumStamp and homeAlbums. When deleted is given,
// each disk file freed by a removal or a replacement is appended to it. An unsafe album or file
// name returns false, and the parts applied before that stay applied.
bool ApplyAlbumChange(Member& m, const QJsonObject& change, QList<StoredDeletion>* deleted) {
    if (change.contains(QStringLiteral("removeAlbum"))) {
        const QString name = change[QStringLiteral("removeAlbum")].toString();
        // The freed files are collected first, because the album and its file list are gone after
        // removeIf.
        if (const Album* a = m.album(name); a && deleted)
            for (const StoredFile& f : a->files) deleted->append({name, f.disk});
        m.albums.removeIf([&name](const Album& a) { return a.name == name; });
    }
    if (change.contains(QStringLiteral("album"))) {
        const QString name = change[QStringLiteral("album")].toString();
        if (!paths::IsSafeComponent(name)) return false;
        Album* a = m.album(name);
        if (!a) {
            // A new album starts with empty created and stamp values. The pointer is taken after
            // append, because append may move the list's elements.
            m.albums.append(Album{name, QString(), QString(), {}});
            a = &m.albums.last();
        }
        if (change.contains(QStringLiteral("created"))) a->created = change[QStringLiteral("created")].toString();
        if (change.contains(QStringLiteral("stamp"))) a->stamp = change[QStringLiteral("stamp")].toString();
        if (change.contains(QStringLiteral("file"))) {
            const QJsonObject fo = change[QStringLiteral("file")].toObject();
            StoredFile f{fo[QStringLiteral("name")].toString(), fo[QStringLiteral("description")].toString(),
                         qint64(fo[QStringLiteral("size")].toDouble()), fo[QStringLiteral("uploaded")].toString(),
                         fo[QStringLiteral("disk")].toString()};
            // A missing disk name defaults to the shown name.
            if (f.disk.isEmpty()) f.disk = f.name;  // records of the time before fresh names
            if (!paths::IsSafeComponent(f.name) || !paths::IsSafeComponent(f.disk)) return false;
            bool replaced = false;
            // Replaces every file of the same name. The old disk file counts as deleted only when
            // its disk name differs, so rewriting the same disk name never reports the file just
            // written.
            for (StoredFile& old : a->files)
                if (old.name == f.name) {
                    if (deleted && old.disk != f.disk) deleted->append({name, old.disk});
                    old = f;
                    replaced = true;
                }
            if (!replaced) a->files.append(f);
        }
        for (const QJsonValue& gone : change[QStringLiteral("removeFiles")].toArray())
            a->files.removeIf([&, file = gone.toString()](const StoredFile& f) {
                if (f.name != file) return false;
                if (deleted) deleted->append({name, f.disk});
                return true;
            });
        if (change.contains(QStringLiteral("describe"))) {
            const QJsonObject d = change[QStringLiteral("describe")].toObject();
            // Sets the description on every file of that name. An unknown name changes nothing.
            for (StoredFile& f : a->files)
                if (f.name == d[QStringLiteral("name")].toString()) f.description = d[QStringLiteral("description")].toString();
        }
    }
    // These top-level parts apply even when the change has no "album".
    if (change.contains(QStringLiteral("albumStamp"))) m.albumStamp = change[QStringLiteral("albumStamp")].toString();
    if (change.contains(QStringLiteral("homeAlbums"))) m.homeAlbums = ToList(change[QStringLiteral("homeAlbums")]);
    return true;
}

// The album's own line comes first and carries created and stamp, followed by one line per file.
// The generation line, if any, comes last; ApplyAlbumChange ignores "g".
QByteArray CompactAlbumLog(const Member& m) {
    QByteArray out;
    for (const Album& a : m.albums) {
        out += LogLine({{QStringLiteral("album"), a.name}, {QStringLiteral("created"), a.created}, {QStringLiteral("stamp"), a.stamp}});
        for (const StoredFile& f : a.files) out += LogLine({{QStringLiteral("album"), a.name}, {QStringLiteral("file"), FileJson(f)}});
    }
    // An empty album stamp is left out.
    if (!m.albumStamp.isEmpty()) out += LogLine({{QStringLiteral("albumStamp"), m.albumStamp}});
    // Always written: without it, a record's older frame would come back at the next start.
    if (!m.homeAlbums.isEmpty()) out += LogLine({{QStringLiteral("homeAlbums"), ToJsonArray(m.homeAlbums)}});
    if (m.albumsGeneration > 0) out += LogLine({{QStringLiteral("g"), double(m.albumsGeneration)}});
    return out;
}

// Blogs are keyed by time and micro-blogs by key, and an existing post with that value is
// overwritten. The parts apply in the order blog, removeBlog, tblog, removeTBlog, so a change that
// both adds and removes the same post ends without it.
void ApplyPostChange(Member& m, const QJsonObject& change) {
    if (change.contains(QStringLiteral("blog"))) {
        const BlogPost post = BlogFromJson(change[QStringLiteral("blog")].toObject());
        // Only the first post with that time is replaced.
        const auto it = std::find_if(m.blogs.begin(), m.blogs.end(), [&](const BlogPost& b) { return b.time == post.time; });
        if (it != m.blogs.end()) *it = post;
        else m.blogs.append(post);
    }
    if (change.contains(QStringLiteral("removeBlog"))) {
        const QString time = change[QStringLiteral("removeBlog")].toString();
        m.blogs.removeIf([&time](const BlogPost& b) { return b.time == time; });
    }
    if (change.contains(QStringLiteral("tblog"))) {
        const MicroBlogPost post = MicroBlogFromJson(change[QStringLiteral("tblog")].toObject());
        const auto it = std::find_if(m.microBlogs.begin(), m.microBlogs.end(),
                                     [&](const MicroBlogPost& t) { return t.key == post.key; });
        if (it != m.microBlogs.end()) *it = post;
        else m.microBlogs.append(post);
    }
    if (change.contains(QStringLiteral("removeTBlog"))) {
        const QString key = change[QStringLiteral("removeTBlog")].toString();
        m.microBlogs.removeIf([&key](const MicroBlogPost& t) { return t.key == key; });
    }
}

// All blogs, then all micro-blogs, then the generation line if it is positive.
QByteArray CompactPostsLog(const Member& m) {
    QByteArray out;
    for (const BlogPost& b : m.blogs) out += LogLine({{QStringLiteral("blog"), BlogJson(b)}});
    for (const MicroBlogPost& t : m.microBlogs) out += LogLine({{QStringLiteral("tblog"), MicroBlogJson(t)}});
    if (m.postsGeneration > 0) out += LogLine({{QStringLiteral("g"), double(m.postsGeneration)}});
    return out;
}

// A missing "g" reads as 0.
qint64 GenerationOf(const QJsonObject& change) { return qint64(change[QStringLiteral("g")].toDouble()); }

// Takes the change by value and returns the copy with "g" set, so the caller's object is
// unchanged.
QJsonObject WithGeneration(QJsonObject change, qint64 generation) {
    change[QStringLiteral("g")] = double(generation);
    return change;
}

Counts CountsOf(const Member& m) { return Counts{m.recordGeneration, m.albumsGeneration, m.postsGeneration}; }

QByteArray CountsJson(const Counts& c) {
    return QJsonDocument(QJsonObject{{QStringLiteral("record"), double(c.record)},
                                     {QStringLiteral("albums"), double(c.albums)},
                                     {QStringLiteral("posts"), double(c.posts)}})
        .toJson(QJsonDocument::Compact);
}

// A missing file is not an error: the counts stay zero and the result is true. An unreadable file
// or JSON that is not an object returns false with the counts zeroed. Missing keys read as 0.
bool ReadCounts(const QString& path, Counts* counts) {
    *counts = Counts();
    if (!QFileInfo::exists(path)) return true;
    QByteArray bytes;
    if (!ReadWhole(path, &bytes)) return false;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject()) return false;
    const QJsonObject o = doc.object();
    *counts = Counts{qint64(o[QStringLiteral("record")].toDouble()), qint64(o[QStringLiteral("albums")].toDouble()),
                     qint64(o[QStringLiteral("posts")].toDouble())};
    return true;
}

// For example, DiskName(42, "a.jpg") gives "42~a.jpg". From that, DiskSerialOf gives 42 and
// FileNameOfDisk gives "a.jpg".
QString DiskName(qint64 serial, const QString& file) { return QStringLiteral("%1~%2").arg(serial).arg(file); }

// A name without the serial form gives 0.
qint64 DiskSerialOf(const QString& diskName) {
    const QRegularExpressionMatch m = SerialForm().match(diskName);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

QString FileNameOfDisk(const QString& diskName) {
    const QRegularExpressionMatch m = SerialForm().match(diskName);
    // A name without the serial form is returned whole.
    return m.hasMatch() ? m.captured(2) : diskName;
}

QString ThumbnailFileOf(const QString& filePath) {
    const QFileInfo info(filePath);
    // The thumbnail lives in kThumbs beside the file, with ".jpg" added to the full name.
    // "A/x.png" and "A/x.jpg" therefore get different thumbnails.
    return info.path() + QLatin1Char('/') + kThumbs + QLatin1Char('/') + info.fileName() + QStringLiteral(".jpg");
}

QString StagedPath(const QString& albumDir, const QString& disk) { return albumDir + QLatin1Char('/') + kIncoming + QLatin1Char('/') + disk; }

bool IsPageFile(const QString& name) {
    // Matches "site.html" and any "site-….html".
    static const QRegularExpression page(QStringLiteral("^site(-.*)?\\.html$"));
    return page.match(name).hasMatch();
}

bool IsPendingPageFile(const QString& name) {
    // Pending means the name ends with kPendingPage and what precedes it is itself a page file.
    return name.endsWith(kPendingPage) && IsPageFile(name.chopped(kPendingPage.size()));
}

// Pairs compare by time first, then by the second number. For example, site-5-9.html is older than
// site-6-1.html.
bool PageIsOlder(const QString& a, const QString& b) { return PageTime(a) < PageTime(b); }

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // An open failure and an empty file both give empty bytes. ReadWhole tells the two apart.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ReadWhole(const QString& path, QByteArray* bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    *bytes = f.readAll();
    // A read error after a successful open returns false, and bytes may then hold partial data.
    return f.error() == QFileDevice::NoError;
}

}  // namespace emu
