// Every call that changes the service's state, against tavolin-service as its own process: the
// call, then a stop (SIGTERM, or kill -9 as soon as the reply is in), then a start on the same
// folder. What the service shows afterwards must be what it showed right after the call, and the
// call must have moved only what it is about.
#include "foundation/md5.h"
#include "foundation/tabletext.h"
#include "login/loginflow.h"
#include "login/logintoken.h"
#include "login/registercheck.h"
#include "platform/httpfetch.h"
#include "platform/serviceconfig.h"
#include "platform/soapclient.h"
#include "platform/vberror.h"
#include "site/publishcheck.h"
#include "support/fixtures.h"
#include "support/outsideparty.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QEventLoop>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>

namespace {

// The service domain from the default configuration, read once when the program starts. Every host
// name built in this file ends in it, both in Call's WSDL addresses and in the member page that
// Snapshot fetches.
const QString kDomain = ServiceConfig::defaults().domain;

// The emulator binary lives under TAVOLIN_BUILD_DIR. When that variable is unset, the path is
// taken relative to the current folder.
QString Program() {
    return qEnvironmentVariable("TAVOLIN_BUILD_DIR", QStringLiteral(".")) + QStringLiteral("/emulator/tavolin-service");
}

// One run of the emulator on a data folder.
class Service {
public:
    explicit Service(const QString& dataDir, quint16 port = 0) {
        m_process.start(Program(), {QStringLiteral("--data"), dataDir, QStringLiteral("--port"), QString::number(port)});
        if (!m_process.waitForStarted(30000)) return;
        QString out;
        while (!out.contains(QLatin1String("demo member")) && m_process.waitForReadyRead(60000))
            out += QString::fromUtf8(m_process.readAllStandardOutput());
        const auto m = QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)")).match(out);
        if (m.hasMatch()) m_port = quint16(m.captured(1).toUInt());
        // This runs only once a port is known. It routes the program's own network code through
        // the emulator as its proxy, with a 60-second timeout. Every later SoapClient and
        // httpfetch call in this process then reaches this run of the service.
        if (m_port) {
            ServiceConfig c = ServiceConfig::defaults();
            c.proxy = QStringLiteral("127.0.0.1:%1").arg(m_port);
            c.timeoutSeconds = 60;
            serviceconfig::set(c, false);
        }
    }
    // Any process still running when the object goes away is killed with SIGKILL. A failed ASSERT
    // that leaves its scope early therefore leaves no service behind on the data folder.
    ~Service() {
        if (m_process.state() != QProcess::NotRunning) stop(SIGKILL);
    }
    // A value of 0 means the service never announced where it listens.
    quint16 port() const { return m_port; }
    // The exit code after the signal; -2 for a kill.
    int stop(int signal) {
        ::kill(pid_t(m_process.processId()), signal);
        // The signal goes straight to the child's process id. If the child does not end within 60
        // seconds, the result is -1.
        if (!m_process.waitForFinished(60000)) return -1;
        // A normal exit gives its exit code, so 0 for a clean stop after SIGTERM. A process that
        // died from the signal gives -2.
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2;
    }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

QString Call(const QString& host, const QString& endpoint, const QString& method, const QList<SoapArgument>& args) {
    SoapClient client(OutsideParty::key());
    client.MSSoapInit(QStringLiteral("http://%1.%2/services/%3.asmx?WSDL").arg(host, kDomain, endpoint));
    return client.call(method, args);
}

// The body is read in kPieceSize pieces until read returns 0. With no session or no response, the
// text "<no answer>" comes back instead. A page that cannot be fetched is then still a value that
// snapshots can compare.
QByteArray Fetch(const QString& url) {
    const std::unique_ptr<httpfetch::Session> session = httpfetch::OpenSession();
    const std::unique_ptr<httpfetch::Response> response = session ? session->open(url) : nullptr;
    if (!response) return QByteArrayLiteral("<no answer>");
    QByteArray body;
    char piece[httpfetch::kPieceSize];
    while (const qint64 n = response->read(piece, sizeof piece)) body.append(piece, n);
    return body;
}

// The rows of an escaped table ("{/F}" after each field, "{//R}" after each row) up to its name.
QList<QStringList> EscapedRows(const QString& text, const QString& name) {
    // The rows are built from the text in front of the table's closing mark only.
    QList<QStringList> rows;
    // If "name{///T}" is not found, end is -1, and left(0) below leaves nothing to split, so the
    // result has no rows.
    const qsizetype end = text.indexOf(name + QStringLiteral("{///T}"));
    // For example, "a{/F}b{/F}{//R}c{/F}d{/F}{//R}DirInfo{///T}" gives the rows [a, b] and [c, d].
    // Empty pieces between row marks are skipped.
    for (const QString& row : text.left(end < 0 ? 0 : end).split(QStringLiteral("{//R}"), Qt::SkipEmptyParts)) {
        QStringList fields = row.split(QStringLiteral("{/F}"));
        // Each field ends in "{/F}", so splitting leaves one empty piece after the last field, and
        // that piece is dropped here.
        fields.removeLast();
        rows.append(fields);
    }
    return rows;
}

// The rows of a list reply ("OK_0001_", then "</F>" after each field, "<//R>" after each row).
QList<QStringList> PlainRows(const QString& reply) {
    QList<QStringList> rows;
    // A reply that does not start with "OK_0001_" (8 characters) is treated as empty text and
    // yields no rows.
    const QString text = reply.startsWith(QLatin1String("OK_0001_")) ? reply.mid(8) : QString();
    for (const QString& row : text.split(QStringLiteral("<//R>"))) {
        // Pieces with no field mark are skipped, such as the text after the last "<//R>". For
        // example, "OK_0001_t</F>c</F>12</F><//R>" gives one row [t, c, 12].
        if (!row.contains(QStringLiteral("</F>"))) continue;
        QStringList fields = row.split(QStringLiteral("</F>"));
        fields.removeLast();
        rows.append(fields);
    }
    return rows;
}

// A member as the tests log in with it: its name, its clear-text password and the server prefix it
// was handed, such as "www1".
struct Account {
    QString name;
    QString password;
    QString prefix;
    // The calls take the MD5 hex digest in place of the password. EditPsw changes password, so
    // this digest follows that change.
    QString digest() const { return Md5Hex(password); }
    // Every image, blog and site call begins with the same three arguments: name, digest and
    // prefix. The call's own arguments follow them.
    QList<SoapArgument> with(const QList<SoapArgument>& rest) const {
        return QList<SoapArgument>{name, digest(), prefix} + rest;
    }
    // Replacing "www" in the prefix gives the member's host for another service. For example,
    // prefix "www1" with kind "img" gives "img1", and with kind "web" gives "web1".
    QString host(const char* kind) const { return QString(prefix).replace(QStringLiteral("www"), QString::fromLatin1(kind)); }
};

// Sixteen registration fields are collected first. The check code is computed over them and the
// name, and then a final "1" is added, for 18 arguments in all. That matches the count the WSDL
// test in server_test expects for Register.
QStringList RegistrationArgs(const QString& name, const QString& password) {
    QStringList a{name, Md5Hex(password), QStringLiteral("q"), QStringLiteral("answer"), QStringLiteral("1990-02-03"),
                  QStringLiteral("k@k.cn"), QStringLiteral("北京市"), QStringLiteral("110000"), QStringLiteral("北京市"),
                  QStringLiteral("110100"), QStringLiteral("男"), QStringLiteral("1"), QStringLiteral("教师"),
                  QStringLiteral("02"), QStringLiteral("127.0.0.1"), QStringLiteral("1")};
    a << RegisterCheckCode(a, name) << QStringLiteral("1");
    return a;
}

// Registration goes to regser001 on the bare "www" host, before the member has a prefix of its
// own.
QString Register(const QString& name, const QString& password) {
    QList<SoapArgument> args;
    for (const QString& s : RegistrationArgs(name, password)) args.append(s);
    return Call(QStringLiteral("www"), QStringLiteral("regser001"), QStringLiteral("Register"), args);
}

// The picture is a 12×9 PNG in one colour. Each colour gives different bytes, so a replaced file
// shows up as a changed byte digest in snapshots.
QByteArray Picture(Qt::GlobalColor color) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage image(12, 9, QImage::Format_RGB32);
    image.fill(color);
    image.save(&buffer, "PNG");
    // One NUL byte is appended, as every upload in these tests does with its file bytes.
    return bytes + '\0';
}

// What the service shows of one member, by key: its login record (without today's date and the
// time of the last login, which every login moves), its site, albums, file lists and the bytes of
// every file, posts, micro-blog posts, protection and published page.
void Snapshot(const Account& a, QMap<QString, QString>& out) {
    // Every key is prefixed with the member's name and a slash, for example "tavdemo/albums".
    // Mutation::changes matches keys against these prefixes.
    const QString at = a.name + QLatin1Char('/');
    // The snapshot logs in as the client does. It uses LoginSoftV2 on the member's web host, with
    // the login token of the current password.
    const QString reply = Call(a.host("web"), QStringLiteral("webser001"), QStringLiteral("LoginSoftV2"),
                               {a.name, LoginToken(a.password), QStringLiteral("127.0.0.1"), QStringLiteral("mc"),
                                QStringLiteral("2.0")});
    // A refused login, such as one for a member not registered yet, is stored under "login".
    // Nothing else is read for that member.
    if (!reply.startsWith(QStringLiteral("__Login__OK__"))) {
        out[at + QStringLiteral("login")] = reply;
        return;
    }
    const QString text = LoginReplyText(reply);
    QStringList record = ExtractTable(text, QStringLiteral("LoginBackInfo")).row(0);
    // The moving columns are blanked rather than removed. The other columns keep their positions,
    // so record.value(12) below still reads the domain.
    for (int moving : {3, 9})
        if (moving < record.size()) record[moving].clear();
    out[at + QStringLiteral("record")] = record.join(QLatin1Char('|'));
    out[at + QStringLiteral("site")] = ExtractTable(text, QStringLiteral("SiteInfo")).row(0).join(QLatin1Char('|'));

    // The whole album reply is stored. Its first 8 characters, "OK_0001_", are dropped before
    // parsing.
    const QString albums = Call(a.host("img"), QStringLiteral("imgser001"), QStringLiteral("GetDirInfo"), a.with({}));
    out[at + QStringLiteral("albums")] = albums;
    // Each album's file list is stored under "files/<album>". The album name is column 0 of its
    // DirInfo row.
    for (const QStringList& album : EscapedRows(albums.mid(8), QStringLiteral("DirInfo"))) {
        const QString files = Call(a.host("img"), QStringLiteral("imgser001"), QStringLiteral("GetDirFileInfo"),
                                   a.with({album.value(0)}));
        out[at + QStringLiteral("files/") + album.value(0)] = files;
        // Column 0 of each file row is its address, and column 9 is its name. Each file is fetched
        // and stored as the MD5 of its bytes in hex, under "bytes/<album>/<name>", so the map
        // stays short however large the file is.
        for (const QStringList& f : EscapedRows(files.mid(8), QStringLiteral("FileInfo")))
            out[at + QStringLiteral("bytes/") + album.value(0) + QLatin1Char('/') + f.value(9)] = Md5Hex(QString::fromLatin1(Fetch(f.value(0)).toHex()));
    }
    // These are the date bounds passed to both post lists. They run from 2000-01-01 to 2099-12-31.
    const QList<SoapArgument> always{QStringLiteral("20000101"), QStringLiteral("20991231")};
    const QString blogs = Call(a.host("web"), QStringLiteral("webser002"), QStringLiteral("GetBlogList"), a.with(always));
    out[at + QStringLiteral("blogs")] = blogs;
    // Each post is fetched in full by its time (column 2) and its title (column 0). It is stored
    // under "blog/<time>".
    for (const QStringList& b : PlainRows(blogs))
        out[at + QStringLiteral("blog/") + b.value(2)] =
            Call(a.host("web"), QStringLiteral("webser002"), QStringLiteral("GetBlog"), a.with({b.value(2), b.value(0)}));
    out[at + QStringLiteral("tblogs")] = Call(a.host("web"), QStringLiteral("webser002"), QStringLiteral("GetTBlogList"), a.with(always));
    // Protection is asked of the member's www host itself, not of a host derived from it.
    out[at + QStringLiteral("protection")] =
        Call(a.prefix, QStringLiteral("wwwser003"), QStringLiteral("WebsiteEncryptionInfo"), a.with({}));
    // Column 12 of the login record is read as the member's domain. The published page is fetched
    // only when that column is set. A member without a domain therefore has no "page" key, and one
    // appears once a domain is registered.
    const QString domain = record.value(12);
    if (!domain.isEmpty()) out[at + QStringLiteral("page")] = QString::fromUtf8(Fetch(QStringLiteral("http://www.%1.%2/").arg(domain, kDomain)));
}

// What the test's members are: the demo member, one registered at the start, and one that a
// registration may add.
struct Members {
    // The demo member is the one the service always starts with.
    Account demo{QStringLiteral("tavdemo"), QStringLiteral("demo1234"), QStringLiteral("www1")};
    // This member is registered in the baseline folder, so every case finds it.
    Account keeper{QStringLiteral("keeper01"), QStringLiteral("pw-keeper"), QStringLiteral("www2")};
    // This member is never registered before a case runs. Only the Register mutation makes it
    // exist, and until then its snapshot holds just a "login" key.
    Account newcomer{QStringLiteral("keeper02"), QStringLiteral("pw-newcomer"), QStringLiteral("www3")};
    // All three members go into one map. A mutation on one member can then be caught moving
    // another member's keys.
    QMap<QString, QString> snapshot() const {
        QMap<QString, QString> out;
        for (const Account* a : {&demo, &keeper, &newcomer}) {
            try {
                // If a call inside Snapshot throws VbError, everything Snapshot already wrote for
                // that member stays in the map, and the "login" key is set to "<failed>".
                Snapshot(*a, out);
            } catch (const VbError&) {
                // A member not registered yet: its server is not handed out either.
                out[a->name + QStringLiteral("/login")] = QStringLiteral("<failed>");
            }
        }
        return out;
    }
};

// The defaults publish through UploadWebsite2 with an empty string and "2.0" as the two trailing
// arguments. Ten fixed arguments plus two extras make 12, the count the WSDL test checks for
// UploadWebsite2 and WebsiteEncryption.
QString Publish(const Account& a, const QString& domain, const QString& settings, const QString& page,
                const QString& method = QStringLiteral("UploadWebsite2"), const QStringList& extra = {QString(), QStringLiteral("2.0")},
                const QString& key = QString()) {
    // "K2" sits in the second place. The check code is computed from the page text alone, so a
    // different page needs a new code.
    QList<SoapArgument> args{a.name, QStringLiteral("K2"), a.digest(), PublishCheckCode(page), a.prefix, domain, key,
                             QStringLiteral("1"), settings, page};
    for (const QString& e : extra) args.append(e);
    // UploadWebsite2 goes to wwwser002. Any other method name goes to wwwser003.
    return Call(a.prefix, method == QLatin1String("UploadWebsite2") ? QStringLiteral("wwwser002") : QStringLiteral("wwwser003"),
                method, args);
}

// A command of the emulator's control API, posted straight to its port.
QString Control(quint16 port, const QString& command, const QByteArray& body) {
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply = manager.post(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/__emulator/%2").arg(port).arg(command))), body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A local event loop runs until the reply finishes. There is no timeout here; the wait ends
    // only on the reply's finished signal.
    if (!reply->isFinished()) loop.exec();
    const QString text = QString::fromUtf8(reply->readAll());
    // The reply is freed on a later pass of the event loop, after its text has been read.
    reply->deleteLater();
    return text;
}

// One mutation case. Its prepare step runs first, then the snapshots and its call. The test then
// checks the reply against expect and every moved snapshot key against changes.
struct Mutation {
    // The name is used in the generated test name. It also turns on the file-leftover check for
    // names starting with "DelFile".
    const char* name;
    // Run before the first snapshot: whatever the call needs to find.
    std::function<void(Members&, quint16)> prepare;
    // The call; its reply must start with `expect`.
    std::function<QString(Members&, quint16)> call;
    // This is a prefix test. For example, "OK_0001" also accepts "OK_0001_..." replies.
    const char* expect;
    // The keys of the snapshot the call may change (by their start); every other key must stay.
    QStringList changes;
};

// Most image mutations act on this album. FirstFile and the leftover scan after a deletion look
// inside it.
const QString kAlbum = QStringLiteral("我的相册");

// The first file of the demo's home album, and its address.
QStringList FirstFile(const Account& a) {
    // Row 0 of the album's file list is used. When the reply is an error or the album is empty,
    // the row is empty and value(9) gives an empty name.
    const QString files = Call(a.host("img"), QStringLiteral("imgser001"), QStringLiteral("GetDirFileInfo"), a.with({kAlbum}));
    return EscapedRows(files.mid(8), QStringLiteral("FileInfo")).value(0);
}

// UploadFile02 replaces the first file in place. The file's name without its last four characters
// is passed as the base name (for example "sea.png" gives "sea"), along with ".png", the old
// address and a blue picture. With the credentials that makes 8 arguments.
QString ReplaceFirstFile(const Account& a) {
    const QStringList f = FirstFile(a);
    return Call(a.host("img"), QStringLiteral("imgser001"), QStringLiteral("UploadFile02"),
                a.with({kAlbum, f.value(9).chopped(4), QStringLiteral(".png"), f.value(0), Picture(Qt::blue)}));
}

// The first post of the list: title, category, time.
QStringList FirstBlog(const Account& a) {
    // The list is asked for with the same wide date bounds Snapshot uses. Row 0 reads title,
    // category and time, and is empty when there are no posts.
    return PlainRows(Call(a.host("web"), QStringLiteral("webser002"), QStringLiteral("GetBlogList"),
                          a.with({QStringLiteral("20000101"), QStringLiteral("20991231")})))
        .value(0);
}

// The table is built on the first call and kept in a static. Later calls, including those from
// test-name generation, return the same entries in the same order. AllCases relies on that order
// by index.
const QList<Mutation>& Mutations() {
    // This is the prepare step for mutations that need nothing set up beforehand.
    const auto none = [](Members&, quint16) {};
    // This is the key prefix for the demo member. Each changes list below starts from it, except
    // those for keeper01 and keeper02.
    const QString d = QStringLiteral("tavdemo/");
    static const QList<Mutation> table{
        {"UploadFile01", none,
         [](Members& m, quint16) {
             // A new file named "new.png" is added to the home album. The record is listed among
             // the keys that may change because an upload moves a login record column; server_test
             // compares that column with the upload reply.
             return Call(m.demo.host("img"), QStringLiteral("imgser001"), QStringLiteral("UploadFile01"),
                         m.demo.with({kAlbum, QStringLiteral("1"), QStringLiteral("new"), QStringLiteral(".png"),
                                      QStringLiteral("新照片"), Picture(Qt::red)}));
         },
         "OK_0001_", {d + "record", d + "albums", d + "files/" + kAlbum, d + "bytes/" + kAlbum + "/new.png"}},
        {"UploadFile02", none, [](Members& m, quint16) { return ReplaceFirstFile(m.demo); }, "OK_0001_",
         {d + "record", d + "albums", d + "files/" + kAlbum, d + "bytes/" + kAlbum + "/"}},
        {"BuildAlbumDir", none,
         [](Members& m, quint16) {
             return Call(m.demo.host("img"), QStringLiteral("imgser001"), QStringLiteral("BuildAlbumDir"), m.demo.with({QStringLiteral("旅行")}));
         },
         "OK_0001_", {d + "record", d + "albums", d + "files/旅行"}},
        {"DelDir",
         [](Members& m, quint16) {
             // Before the snapshot, an album holding one file is made, so that DelDir has a file
             // list and a file's bytes to remove.
             Call(m.demo.host("img"), QStringLiteral("imgser001"), QStringLiteral("BuildAlbumDir"), m.demo.with({QStringLiteral("旅行")}));
             Call(m.demo.host("img"), QStringLiteral("imgser001"), QStringLiteral("UploadFile01"),
                  m.demo.with({QStringLiteral("旅行"), QStringLiteral("1"), QStringLiteral("sea"), QStringLiteral(".png"),
                               QString(), Picture(Qt::green)}));
         },
         [](Members& m, quint16) {
             // Deleting the album must remove its file list and its bytes. The "bytes/旅行/" prefix
             // covers any file name.
             return Call(m.demo.host("img"), QStringLiteral("imgser001"), QStringLiteral("DelDir"), m.demo.with({QStringLiteral("旅行")}));
         },
         "OK_0001", {d + "record", d + "albums", d + "files/旅行", d + "bytes/旅行/"}},
        {"SetHomeAlbum", none,
         [](Members& m, quint16) {
             // The album goes in the second of 15 arguments, and the rest are empty strings. With
             // the credentials that makes 18 arguments, the count the WSDL test expects for
             // SetHomeAlbum.
             QList<SoapArgument> frame{QString(), kAlbum};
             while (frame.size() < 15) frame.append(QString());
             return Call(m.demo.host("img"), QStringLiteral("imgser001"), QStringLiteral("SetHomeAlbum"), m.demo.with(frame));
         },
         "OK_0001", {d + "albums"}},
        {"DelFile", none,
         [](Members& m, quint16) {
             // The first file's name, followed by a colon, names the file to delete.
             return Call(m.demo.host("img"), QStringLiteral("imgser001"), QStringLiteral("DelFile"),
                         m.demo.with({kAlbum, FirstFile(m.demo).value(9) + QLatin1Char(':')}));
         },
         "OK_0001_", {d + "record", d + "albums", d + "files/" + kAlbum, d + "bytes/" + kAlbum + "/"}},
        {"DelFile of a replaced file", [](Members& m, quint16) { ReplaceFirstFile(m.demo); },
         [](Members& m, quint16) {
             // Prepare has already replaced the first file, so this deletes a replaced file. The
             // leftover scan at the end of the test then checks that no bytes remain under any
             // name the replacement may have left.
             return Call(m.demo.host("img"), QStringLiteral("imgser001"), QStringLiteral("DelFile"),
                         m.demo.with({kAlbum, FirstFile(m.demo).value(9) + QLatin1Char(':')}));
         },
         "OK_0001_", {d + "record", d + "albums", d + "files/" + kAlbum, d + "bytes/" + kAlbum + "/"}},
        {"EditPicMemo", none,
         [](Members& m, quint16) {
             // Only the album's file list may move, since the new memo is part of its rows.
             return Call(m.demo.host("web"), QStringLiteral("webser002"), QStringLiteral("EditPicMemo"),
                         m.demo.with({kAlbum, FirstFile(m.demo).value(9), QStringLiteral("山顶的云海")}));
         },
         "OK_0001", {d + "files/" + kAlbum}},
        {"UploadBlog", none,
         [](Members& m, quint16) {
             // The post's HTML body is sent as it stands. Only the post list and the "blog/" keys
             // may move.
             return Call(m.demo.host("web"), QStringLiteral("webser002"), QStringLiteral("UploadBlog"),
                         m.demo.with({QStringLiteral("新文章"), QStringLiteral("生活"), QStringLiteral("<html><body><p>正文</p></body></html>")}));
         },
         "OK_0001", {d + "blogs", d + "blog/"}},
        {"EditBlog", none,
         [](Members& m, quint16) {
             // The post by its time and its title.
             const QStringList first = FirstBlog(m.demo);
             // The new title and category are "改过的标题" and "旅行". Changing the time or title moves
             // the post's "blog/<time>" key as well as the list.
             return Call(m.demo.host("web"), QStringLiteral("webser002"), QStringLiteral("EditBlog"),
                         m.demo.with({first.value(2), first.value(0), QStringLiteral("改过的标题"), QStringLiteral("旅行"),
                                      QStringLiteral("<p>改过</p>")}));
         },
         "OK_0001", {d + "blogs", d + "blog/"}},
        {"DelBlog", none,
         [](Members& m, quint16) {
             // The first post is found the same way FirstBlog finds it.
             const QStringList first = PlainRows(Call(m.demo.host("web"), QStringLiteral("webser002"), QStringLiteral("GetBlogList"),
                                                      m.demo.with({QStringLiteral("20000101"), QStringLiteral("20991231")})))
                                           .value(0);
             // The post is deleted by its time (column 2) and its title (column 0).
             return Call(m.demo.host("web"), QStringLiteral("webser002"), QStringLiteral("DelBlog"),
                         m.demo.with({first.value(2), first.value(0)}));
         },
         "OK_0001", {d + "blogs", d + "blog/"}},
        {"UploadTBlog", none,
         [](Members& m, quint16) {
             // A micro-blog post with an empty second field and "0" as its third field is added.
             return Call(m.demo.host("web"), QStringLiteral("webser002"), QStringLiteral("UploadTBlog"),
                         m.demo.with({QStringLiteral("一条新微博"), QString(), QStringLiteral("0")}));
         },
         "OK_0001", {d + "tblogs"}},
        {"DelTBlog", none,
         [](Members& m, quint16) {
             // The first micro-blog post of the list is named by its column 0 alone.
             const QStringList first = PlainRows(Call(m.demo.host("web"), QStringLiteral("webser002"), QStringLiteral("GetTBlogList"),
                                                      m.demo.with({QStringLiteral("20000101"), QStringLiteral("20991231")})))
                                           .value(0);
             return Call(m.demo.host("web"), QStringLiteral("webser002"), QStringLiteral("DelTBlog"), m.demo.with({first.value(0)}));
         },
         "OK_0001", {d + "tblogs"}},
        {"UploadWebsite2", none,
         [](Members& m, quint16) {
             // The site is published under "demosite" with 40 "#336699" settings fields. The home
             // album goes in place of the default empty extra argument.
             return Publish(m.demo, QStringLiteral("demosite"), QStringLiteral("#336699{/F}").repeated(40),
                            QStringLiteral("&x_;html&d_;新的网站&x_;/html&d_;"), QStringLiteral("UploadWebsite2"), {kAlbum, QStringLiteral("2.0")});
         },
         "OK_0001", {d + "site", d + "page", d + "record"}},
        {"WebsiteEncryption", none,
         [](Members& m, quint16) {
             // The same publishing arguments go to wwwser003 as WebsiteEncryption. Two extra
             // strings take the place of the default extras, and "0a1b2c3d" fills the key argument
             // that UploadWebsite2 leaves empty.
             return Publish(m.demo, QStringLiteral("demosite"), QStringLiteral("x{/F}"), QStringLiteral("&x_;p&d_;加密&x_;/p&d_;"),
                            QStringLiteral("WebsiteEncryption"), {QStringLiteral("暗号？"), QStringLiteral("芝麻")},
                            QStringLiteral("0a1b2c3d"));
         },
         "OK_0001", {d + "site", d + "page", d + "record", d + "protection"}},
        {"WebsiteNotEncryption",
         [](Members& m, quint16) {
             // Protection is set before the first snapshot, so WebsiteNotEncryption has something
             // to remove.
             Publish(m.demo, QStringLiteral("demosite"), QStringLiteral("x{/F}"), QStringLiteral("&x_;p&d_;加密&x_;/p&d_;"),
                     QStringLiteral("WebsiteEncryption"), {QStringLiteral("暗号？"), QStringLiteral("芝麻")}, QStringLiteral("0a1b2c3d"));
         },
         [](Members& m, quint16) {
             // The call takes only the credentials. It may move the page, the record and the
             // protection reply, but not the site row.
             return Call(m.demo.prefix, QStringLiteral("wwwser003"), QStringLiteral("WebsiteNotEncryption"), m.demo.with({}));
         },
         "OK_0001", {d + "page", d + "record", d + "protection"}},
        {"RegDomainNameV2",
         [](Members&, quint16 port) { Control(port, QStringLiteral("member?name=keeper01"), R"({"quotaKb": 204800})"); },
         [](Members& m, quint16) {
             // Prepare first posts a 204800 KB quota for keeper01 through the control API. The
             // domain is then registered for keeper01, so only keeper01's record, page and
             // protection keys may move.
             return Call(m.keeper.prefix, QStringLiteral("wwwser001"), QStringLiteral("RegDomainNameV2"),
                         m.keeper.with({QStringLiteral("keepersite"), QStringLiteral("2.0")}));
         },
         "OK_0001", {"keeper01/record", "keeper01/page", "keeper01/protection"}},
        {"EditPsw", none,
         [](Members& m, quint16) {
             // EditPsw takes its arguments without the usual triple: the name, the old digest, the
             // new digest and then the prefix.
             const QString reply = Call(m.keeper.host("web"), QStringLiteral("webser001"), QStringLiteral("EditPsw"),
                                        {m.keeper.name, m.keeper.digest(), Md5Hex(QStringLiteral("pw-changed")), m.keeper.prefix});
             // The stored password follows the change. The snapshots taken after the call then log
             // in with the new one; without this, every keeper01 key would move to a refused
             // login.
             m.keeper.password = QStringLiteral("pw-changed");
             return reply;
         },
         "OK_0001", {"keeper01/record"}},
        {"Register", none, [](Members& m, quint16) { return Register(m.newcomer.name, m.newcomer.password); }, "__Reg__OK__",
         {"keeper02/"}},
        {"member information", none,
         [](Members&, quint16 port) {
             // This control command changes keeper01's quota and expiry directly. Its reply is the
             // control API's JSON, not a SOAP reply.
             return Control(port, QStringLiteral("member?name=keeper01"), R"({"quotaKb": 51200, "expiry": "2031-05-06"})");
         },
         "{\"ok\":true}", {"keeper01/record"}},
    };
    return table;
}

// A data folder with the demo member and one registered member, made once and copied per case.
QString Baseline() {
    // The folder lives for the whole process, and the baseline is built on the first call only.
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        // The flag is set before any work is done, so a failed baseline is not retried. Later
        // cases copy whatever the folder holds.
        made = true;
        Service service(dir.path());
        // A clean SIGTERM stop happens only when the service started and keeper01 registered.
        // Otherwise the Service destructor kills the process.
        if (service.port() && Register(QStringLiteral("keeper01"), QStringLiteral("pw-keeper")).startsWith(QStringLiteral("__Reg__OK__")))
            service.stop(SIGTERM);
    }
    return dir.path();
}

bool CopyFolder(const QString& from, const QString& to) {
    QProcess cp;
    // Copying "from/." with cp -a copies the folder's contents, hidden entries included, with
    // their attributes, into the existing target.
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), from + QStringLiteral("/."), to});
    // The copy fails if cp does not finish within 60 seconds or exits non-zero.
    return cp.waitForFinished(60000) && cp.exitCode() == 0;
}

QStringList Keys(const QMap<QString, QString>& a, const QMap<QString, QString>& b) {
    QStringList keys = a.keys() + b.keys();
    keys.removeDuplicates();
    keys.sort();
    return keys;
}

}  // namespace

// A case pairs an index into Mutations() with the signal used to stop the service after the call.
struct RestartCase {
    int mutation;
    int signal;
};

class RestartTest : public testsupport::DataRootTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartTest, TheChangeIsKeptAndNothingElseMoves) {
    // The case looks its mutation up by index in the static table. Index order is the order
    // AllCases generated.
    const Mutation& mutation = Mutations()[GetParam().mutation];
    const int signal = GetParam().signal;
    // The first case to run builds the baseline here. An empty path stops the case.
    ASSERT_FALSE(Baseline().isEmpty());
    QTemporaryDir data;
    // Each case starts from its own copy of the baseline, so no case sees another case's changes.
    ASSERT_TRUE(CopyFolder(Baseline(), data.path()));
    Members members;
    QMap<QString, QString> before, after;
    QString deleted;
    quint16 port = 0;
    {
        // The first run lives in this block. Leaving the block ends it before the second run
        // starts on the same folder.
        Service service(data.path());
        ASSERT_NE(service.port(), 0);
        port = service.port();
        // Prepare runs before the first snapshot, so whatever it sets up is part of "before" and
        // does not count as moved.
        mutation.prepare(members, port);
        before = members.snapshot();
        // The name of the first file in the home album is taken before the call. For the DelFile
        // cases, this is the file that must leave nothing behind on disk.
        deleted = FirstFile(members.demo).value(9);
        // Nothing is called between the reply and the stop below. After a SIGKILL, the restarted
        // service can only show what it had already made lasting when it replied.
        const QString reply = mutation.call(members, port);
        ASSERT_TRUE(reply.startsWith(QString::fromUtf8(mutation.expect))) << reply.left(200).toStdString();
        // A kill must not look like a normal exit, so stop must return -2.
        if (signal == SIGKILL) {
            EXPECT_EQ(service.stop(SIGKILL), -2);
        }
        // After SIGTERM, the state is taken while the service still runs. The clean exit must then
        // keep all of it.
        if (signal == SIGTERM) {
            after = members.snapshot();
            EXPECT_EQ(service.stop(SIGTERM), 0);
        }
    }
    // After a kill the snapshot is taken after the restart only; it must still show the change.
    Service again(data.path(), port);
    // The second run listens on the same port as the first, and its constructor again points the
    // program's network code at it.
    ASSERT_NE(again.port(), 0);
    const QMap<QString, QString> restarted = members.snapshot();
    // After SIGTERM, every key of the restarted service must equal the snapshot taken just before
    // the stop, including keys that disappeared or appeared.
    if (signal == SIGTERM) {
        for (const QString& key : Keys(after, restarted))
            EXPECT_EQ(restarted.value(key, QStringLiteral("<none>")), after.value(key, QStringLiteral("<none>"))) << key.toStdString();
    }
    QStringList moved;
    for (const QString& key : Keys(before, restarted))
        if (before.value(key, QStringLiteral("<none>")) != restarted.value(key, QStringLiteral("<none>"))) moved << key;
    // A case where nothing moved means the call's effect did not survive the restart.
    EXPECT_FALSE(moved.isEmpty()) << "the change was lost";
    // Each moved key must start with one of the case's allowed prefixes. For example,
    // "tavdemo/bytes/我的相册/new.png" is allowed by "tavdemo/bytes/我的相册/new.png" in the UploadFile01
    // case.
    for (const QString& key : moved)
        EXPECT_TRUE(std::any_of(mutation.changes.begin(), mutation.changes.end(), [&key](const QString& c) { return key.startsWith(c); }))
            << key.toStdString() << " moved: " << before.value(key).left(300).toStdString() << " -> "
            << restarted.value(key).left(300).toStdString();
    // A deleted file leaves no bytes nor thumbnail behind, whatever name they were kept under.
    if (QString::fromLatin1(mutation.name).startsWith(QLatin1String("DelFile"))) {
        // An empty name here would make the scan below match nothing and pass without checking
        // anything.
        ASSERT_FALSE(deleted.isEmpty());
        QStringList left;
        // The scan walks the album's folder under the member's space, hidden files and subfolders
        // included.
        for (QDirIterator it(data.path() + QStringLiteral("/members/tavdemo/space/") + kAlbum, QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            // Only the last part of the path, the file's own name, is compared.
            QString file = it.next().section(QLatin1Char('/'), -1);
            // A thumbnail under a ".thumbs" folder carries ".jpg" after the file's name, so it is
            // cut back first. For example, "sea.png.jpg" becomes "sea.png".
            if (file.endsWith(QLatin1String(".jpg")) && it.filePath().contains(QLatin1String("/.thumbs/"))) file.chop(4);
            // A file that matches the deleted name exactly, or ends in "~" followed by it, is
            // reported as left behind.
            if (file == deleted || file.endsWith(QLatin1Char('~') + deleted)) left << it.filePath();
        }
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(',')).toStdString();
    }
    // The second run must also stop cleanly on SIGTERM.
    EXPECT_EQ(again.stop(SIGTERM), 0);
}

namespace {
std::vector<RestartCase> AllCases() {
    std::vector<RestartCase> cases;
    // Each mutation gets a SIGTERM case and a SIGKILL case, so the 20 table entries give 40 cases.
    for (int i = 0; i < Mutations().size(); ++i)
        for (int signal : {SIGTERM, SIGKILL}) cases.push_back({i, signal});
    return cases;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryChange, RestartTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<RestartCase>& info) {
                             QString name = QString::fromLatin1(Mutations()[info.param.mutation].name);
                             // Each run of characters other than ASCII letters and digits becomes
                             // one underscore, because test names must be plain identifiers. For
                             // example, "DelFile of a replaced file" with SIGKILL becomes
                             // "DelFile_of_a_replaced_file_Kill9".
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                             return (name + (info.param.signal == SIGKILL ? QStringLiteral("_Kill9") : QStringLiteral("_Sigterm")))
                                 .toStdString();
                         });
