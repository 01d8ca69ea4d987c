// A member's stored records put back from an older copy, emptied or cut, and a start on them:
// whatever a record says too little of, every file and page stays where it is, the member is held
// and named, the reads of the part at fault and its changes get the one reply of a held member
// while the other parts read as ever, its hosted files and site are served from what is on disk;
// and the next start after the whole records are put back serves everything again.
#include "emulator/emulator.h"
#include "emulator/memberlog.h"
#include "emulator/servicelogic.h"
#include "foundation/md5.h"
#include "login/logintoken.h"
#include "platform/ansi.h"
#include "platform/serviceconfig.h"
#include "support/fixtures.h"
#include "support/servicecalls.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <optional>

namespace storestart {

using namespace emu;

const QString kMember = QStringLiteral("alice");
const QString kSite = QStringLiteral("alicesite");
const QString kAlbum = QStringLiteral("旅行");

using testsupport::Who;

QString Send(ServiceLogic& logic, const QString& method, const QStringList& args) { return testsupport::SendCall(logic, method, args); }

QString Publish(ServiceLogic& logic, const Member& m, const QString& text) { return testsupport::PublishText(logic, m, text); }

HttpResponse Get(Emulator& e, const QString& host, const QString& path, const QString& query = QString()) {
    return testsupport::RequestPage(e, host, path, query);
}

// Every file under the member's folder with its bytes, by its path below it.
QMap<QString, QByteArray> StoredFiles(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), testsupport::readFile(path));
    }
    return files;
}

// The hosted files and pages of a member's folder: what a start must never lose.
QMap<QString, QByteArray> FilesAndPages(const QString& folder) {
    QMap<QString, QByteArray> kept = StoredFiles(folder);
    kept.removeIf([](const auto& f) {
        return !(f.key().startsWith(QLatin1String("space/")) && !f.key().contains(QLatin1String("/."))) && !IsPageFile(f.key());
    });
    return kept;
}

// The member's history before the row's own changes: an album with a picture, a published site,
// blog and micro-blog posts.
void Base(MemberStore& store, ServiceLogic& logic, Member& m) {
    m.domain = kSite;
    store.save(m);
    store.storeFile(m, kAlbum, QStringLiteral("a.png"), "aaa", QString(), store.newStamp());
    ASSERT_EQ(Publish(logic, m, QStringLiteral("第一版")), QStringLiteral("OK_0001"));
    ASSERT_EQ(logic.UploadBlog(Who(m) << QStringLiteral("一") << QStringLiteral("c") << QStringLiteral("<p>1</p>")), QStringLiteral("OK_0001"));
    ASSERT_EQ(logic.UploadTBlog(Who(m) << QStringLiteral("微博一") << QString() << QStringLiteral("0")), QStringLiteral("OK_0001"));
}

// What a row puts back: one record's bytes, or every file of the member's folder.
struct Copy {
    Copy(const QByteArray& record) : bytes(record) {}
    Copy(const QMap<QString, QByteArray>& files) : folder(files) {}
    QByteArray bytes;
    QMap<QString, QByteArray> folder;
};

const char* const kWholeFolder = "the member's folder";

struct Row {
    const char* what;
    const char* record;  // the file put back (kWholeFolder: all of them), or none
    // The row's own changes after the base history, returning the copy put back.
    std::function<Copy(MemberStore&, ServiceLogic&, Member&, const QString& recordPath)> make;
    const char* hosted;  // a file of the album served throughout, with its newest bytes
    const char* bytes;
    const char* page;    // what the served site says
    int blogs;           // the blog posts once the whole records are back
    const char* heldParts = "";  // what the copy holds: "albums", "posts", "record", "page", by a space
    // The row's own change as the service shows it, while held and once the whole records are back.
    std::function<void(Emulator&, Member&, bool held)> shows = nullptr;
    bool siteShownWhileHeld = true;  // the site at its domain, open, while held
    int albums = 1;                  // the albums once the whole records are back
    const char* frame = "还没有相册。";  // what the album list widget shows then
};

// Puts a member's folder back as the copy holds it, and nothing else in it.
void PutBackFolder(const QString& folder, const QMap<QString, QByteArray>& files) {
    QDir(folder).removeRecursively();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QDir().mkpath(QFileInfo(folder + QLatin1Char('/') + it.key()).path());
        testsupport::writeFile(folder + QLatin1Char('/') + it.key(), it.value());
    }
}

QString HeldParts(const Hold& h) {
    QStringList parts;
    if (h.albums) parts << QStringLiteral("albums");
    if (h.posts) parts << QStringLiteral("posts");
    if (h.record) parts << QStringLiteral("record");
    if (h.page) parts << QStringLiteral("page");
    return parts.join(QLatin1Char(' '));
}

QString Login(ServiceLogic& logic, const QString& name, const QString& password) {
    return logic.LoginSoftV2({name, LoginTokenFromDigest(Md5Hex(password))});
}

QString FileList(Emulator& e, const Member& m) {
    return Send(e.logic(), QStringLiteral("GetDirFileInfo"), Who(m) << kAlbum);
}

const QList<Row>& Rows() {
    const auto upload = [](MemberStore& s, Member& m, const char* name, const char* bytes) {
        s.storeFile(m, kAlbum, QString::fromLatin1(name), bytes, QString(), s.newStamp());
    };
    const auto remove = [](MemberStore& s, Member& m, const char* name) {
        s.removeFiles(m, kAlbum, {QString::fromLatin1(name)}, s.newStamp());
    };
    static const QList<Row> rows{
        {"album log older across a deletion and a new upload of the name", "albums.log",
         [=](MemberStore& s, ServiceLogic&, Member& m, const QString& log) {
             upload(s, m, "p10.png", "v1");
             remove(s, m, "p10.png");
             const QByteArray copy = testsupport::readFile(log);
             upload(s, m, "p10.png", "v2");
             return copy;
         },
         "p10.png", "v2", "第一版", 1, "albums"},
        {"album log older across a replaced version's name", "albums.log",
         [=](MemberStore& s, ServiceLogic&, Member& m, const QString& log) {
             upload(s, m, "q.png", "v1");
             upload(s, m, "q.png", "v2");
             remove(s, m, "q.png");
             const QByteArray copy = testsupport::readFile(log);
             upload(s, m, "q.png", "v3");
             upload(s, m, "q.png", "v4");
             return copy;
         },
         "q.png", "v4", "第一版", 1, "albums"},
        {"album log older across a replacement", "albums.log",
         [=](MemberStore& s, ServiceLogic&, Member& m, const QString& log) {
             upload(s, m, "r.png", "v1");
             const QByteArray copy = testsupport::readFile(log);
             upload(s, m, "r.png", "v2");
             return copy;
         },
         "r.png", "v2", "第一版", 1, "albums"},
        {"member record older across a publish", "member.json",
         [](MemberStore&, ServiceLogic& l, Member& m, const QString& record) {
             const QByteArray copy = testsupport::readFile(record);
             EXPECT_EQ(Publish(l, m, QStringLiteral("第二版")), QStringLiteral("OK_0001"));
             return copy;
         },
         "a.png", "aaa", "第二版", 1, "record page"},
        {"posts log of 0 bytes", "posts.log", [](MemberStore&, ServiceLogic&, Member&, const QString&) { return QByteArray(); },
         "a.png", "aaa", "第一版", 1, "posts"},
        {"posts log cut", "posts.log",
         [](MemberStore&, ServiceLogic&, Member&, const QString& log) {
             const QByteArray whole = testsupport::readFile(log);
             return whole.left(whole.indexOf('\n') + 10);
         },
         "a.png", "aaa", "第一版", 1, "posts"},
        {"posts log older", "posts.log",
         [](MemberStore&, ServiceLogic& l, Member& m, const QString& log) {
             const QByteArray copy = testsupport::readFile(log);
             EXPECT_EQ(l.UploadBlog(Who(m) << QStringLiteral("二") << QStringLiteral("c") << QStringLiteral("<p>2</p>")), QStringLiteral("OK_0001"));
             return copy;
         },
         "a.png", "aaa", "第一版", 2, "posts"},
        {"the whole records", nullptr, [](MemberStore&, ServiceLogic&, Member&, const QString&) { return QByteArray(); },
         "a.png", "aaa", "第一版", 1},
        // Changes that leave no file of their own: only the count tells the older copy.
        {"member record older across a password change", "member.json",
         [](MemberStore&, ServiceLogic& l, Member& m, const QString& record) {
             const QByteArray copy = testsupport::readFile(record);
             EXPECT_EQ(l.EditPsw({m.name, m.digest, Md5Hex(QStringLiteral("new")), m.prefix}), QStringLiteral("OK_0001"));
             return copy;
         },
         "a.png", "aaa", "第一版", 1, "record",
         [](Emulator& e, Member&, bool held) {
             EXPECT_EQ(Login(e.logic(), kMember, QStringLiteral("new")).startsWith(QStringLiteral("__Login__OK__")), !held);
         }},
        {"member record older across a domain registration", "member.json",
         [](MemberStore& s, ServiceLogic& l, Member& m, const QString& record) {
             m.domain.clear();
             m.quotaKb = 200 * 1024;
             s.save(m);
             const QByteArray copy = testsupport::readFile(record);
             EXPECT_EQ(l.RegDomainNameV2(Who(m) << kSite), QStringLiteral("OK_0001"));
             return copy;
         },
         "a.png", "aaa", "第一版", 1, "record"},
        {"member record older across protection switched off", "member.json",
         [](MemberStore& s, ServiceLogic& l, Member& m, const QString& record) {
             m.protectionKey = QStringLiteral("0123abcd");
             m.protectionQuestion = QStringLiteral("问");
             m.protectionAnswer = QStringLiteral("答");
             s.save(m);
             const QByteArray copy = testsupport::readFile(record);
             EXPECT_EQ(l.WebsiteNotEncryption(Who(m)), QStringLiteral("OK_0001"));
             return copy;
         },
         "a.png", "aaa", "第一版", 1, "record", nullptr, false},
        {"album log older across a description", "albums.log",
         [](MemberStore&, ServiceLogic& l, Member& m, const QString& log) {
             const QByteArray copy = testsupport::readFile(log);
             EXPECT_EQ(l.EditPicMemo(Who(m) << kAlbum << QStringLiteral("a.png") << QStringLiteral("海边日出")), QStringLiteral("OK_0001"));
             return copy;
         },
         "a.png", "aaa", "第一版", 1, "albums",
         [](Emulator& e, Member& m, bool held) {
             if (!held) {
                 EXPECT_TRUE(FileList(e, m).contains(QStringLiteral("海边日出"))) << FileList(e, m).toStdString();
             }
         }},
        {"album log older across an empty album", "albums.log",
         [](MemberStore&, ServiceLogic& l, Member& m, const QString& log) {
             const QByteArray copy = testsupport::readFile(log);
             EXPECT_TRUE(l.BuildAlbumDir(Who(m) << QStringLiteral("空相册")).startsWith(QStringLiteral("OK_0001_")));
             return copy;
         },
         "a.png", "aaa", "第一版", 1, "albums",
         [](Emulator& e, Member& m, bool held) {
             const QString albums = Send(e.logic(), QStringLiteral("GetDirInfo"), Who(m));
             if (!held) {
                 EXPECT_TRUE(albums.contains(QStringLiteral("空相册"))) << albums.toStdString();
             }
         },
         true, 2},
        {"album log older across the home-page frame", "albums.log",
         [](MemberStore&, ServiceLogic& l, Member& m, const QString& log) {
             const QByteArray copy = testsupport::readFile(log);
             QStringList frame(15, QString());
             frame[2] = kAlbum;
             EXPECT_EQ(l.SetHomeAlbum(Who(m) + frame), QStringLiteral("OK_0001"));
             return copy;
         },
         "a.png", "aaa", "第一版", 1, "albums", nullptr, true, 1, "旅行（1）"},
        {"album log older across a deletion", "albums.log",
         [=](MemberStore& s, ServiceLogic& l, Member& m, const QString& log) {
             upload(s, m, "b.png", "bbb");
             const QByteArray copy = testsupport::readFile(log);
             EXPECT_TRUE(l.DelFile(Who(m) << kAlbum << QStringLiteral("b.png:")).startsWith(QStringLiteral("OK_0001_")));
             return copy;
         },
         "a.png", "aaa", "第一版", 1, "albums",
         [](Emulator& e, Member& m, bool held) {
             // The deleted picture is listed by nothing and found nowhere.
             if (!held) {
                 EXPECT_FALSE(FileList(e, m).contains(QStringLiteral("b.png"))) << FileList(e, m).toStdString();
             }
             const HttpResponse gone =
                 Get(e, QStringLiteral("img1.") + e.hosts().domain, QStringLiteral("/space/%1/%2/b.png").arg(m.folder, kAlbum));
             EXPECT_EQ(gone.status, 404);
         }},
        {"the member's whole folder older across a post, an upload and a password change", kWholeFolder,
         [=](MemberStore& s, ServiceLogic& l, Member& m, const QString& record) {
             const QMap<QString, QByteArray> copy = StoredFiles(QFileInfo(record).path());
             EXPECT_EQ(l.UploadBlog(Who(m) << QStringLiteral("二") << QStringLiteral("c") << QStringLiteral("<p>2</p>")), QStringLiteral("OK_0001"));
             upload(s, m, "c.png", "ccc");
             EXPECT_EQ(l.EditPsw({m.name, m.digest, Md5Hex(QStringLiteral("new")), m.prefix}), QStringLiteral("OK_0001"));
             return copy;
         },
         "a.png", "aaa", "第一版", 2, "albums posts record",
         [](Emulator& e, Member& m, bool held) {
             EXPECT_EQ(Login(e.logic(), kMember, QStringLiteral("new")).startsWith(QStringLiteral("__Login__OK__")), !held);
             if (!held) {
                 EXPECT_TRUE(FileList(e, m).contains(QStringLiteral("c.png"))) << FileList(e, m).toStdString();
             }
         }},
    };
    return rows;
}


TEST(MemberStoreStart, ARecordThatSaysTooLittleHoldsTheMemberAndCostsNoFileNorPage) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString memberDir = dir.path() + QStringLiteral("/members/") + kMember;
        const QString recordPath = memberDir + QLatin1Char('/') + QString::fromLatin1(row.record ? row.record : "member.json");
        const bool wholeFolder = row.record == kWholeFolder;
        std::optional<Copy> copy;
        {
            MemberStore store(dir.path());
            ServiceLogic logic(store, ServiceConfig::defaults().domain);
            Member& m = store.add(kMember, Md5Hex(QStringLiteral("pw")));
            Base(store, logic, m);
            copy = row.make(store, logic, m, wholeFolder ? memberDir + QStringLiteral("/member.json") : recordPath);
        }
        const QByteArray whole = testsupport::readFile(recordPath);
        const QMap<QString, QByteArray> wholeFolderFiles = StoredFiles(memberDir);
        if (wholeFolder) PutBackFolder(memberDir, copy->folder);
        else if (row.record) testsupport::writeFile(recordPath, copy->bytes);
        const QMap<QString, QByteArray> before = StoredFiles(memberDir);
        const QMap<QString, QByteArray> hostedAndPages = FilesAndPages(memberDir);
        ASSERT_FALSE(hostedAndPages.keys().filter(QLatin1Char('~') + QString::fromLatin1(row.hosted)).isEmpty());
        // What the whole records keep of the hosted files and pages, once they are back.
        const QMap<QString, QByteArray> wholeHostedAndPages = wholeFolder ? [&] {
            QTemporaryDir scratch;
            PutBackFolder(scratch.path(), wholeFolderFiles);
            return FilesAndPages(scratch.path());
        }() : hostedAndPages;
        const QString hosted = QString::fromLatin1(row.hosted);
        emu::Options options;
        options.dataDir = dir.path();
        // A start on the records as the row leaves them, then on the whole records.
        for (const bool putRight : {false, true}) {
            SCOPED_TRACE(putRight ? "the whole records put back" : "as put back");
            // (Records nothing put back stay as the last stop saved them: the copy taken before
            // it counts one save fewer.)
            if (putRight && wholeFolder) PutBackFolder(memberDir, wholeFolderFiles);
            else if (putRight && row.record) testsupport::writeFile(recordPath, whole);
            const bool held = row.record && !putRight;
            {
                Emulator e(options);
                ASSERT_TRUE(e.store().damaged().isEmpty()) << e.store().damaged().join(QLatin1Char(' ')).toStdString();
                Member* m = e.store().find(kMember);
                ASSERT_NE(m, nullptr);
                EXPECT_EQ(e.store().isHeld(*m), held);
                const QStringList said = e.startNotices().filter(QStringLiteral("member alice: "));
                if (held) {
                    ASSERT_EQ(said.size(), 1) << e.startNotices().join(QLatin1Char('\n')).toStdString();
                    EXPECT_TRUE(said[0].contains(wholeFolder ? dir.path() + QStringLiteral("/counts/alice.json") : QString::fromLatin1(row.record)))
                        << said[0].toStdString();
                    EXPECT_EQ(StoredFiles(memberDir), before);
                } else {
                    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
                }
                EXPECT_EQ(FilesAndPages(memberDir), putRight ? wholeHostedAndPages : hostedAndPages);
                // The lists of the part held answer the one reply of a held read, never an empty
                // success; every other part's lists answer as ever.
                const Hold part = e.store().hold(*m);
                const QStringList range{QStringLiteral("20000101"), QStringLiteral("20991231")};
                // A held record's password may not be the member's newest: every list it proves is held.
                const std::pair<QString, bool> lists[] = {{Send(e.logic(), QStringLiteral("GetDirInfo"), Who(*m)), part.albums || part.record},
                                                          {Send(e.logic(), QStringLiteral("GetDirFileInfo"), Who(*m) << kAlbum), part.albums || part.record},
                                                          {Send(e.logic(), QStringLiteral("GetBlogList"), Who(*m) + range), part.posts || part.record},
                                                          {Send(e.logic(), QStringLiteral("GetTBlogList"), Who(*m) + range), part.posts || part.record}};
                for (const auto& [reply, heldPart] : lists)
                    EXPECT_TRUE(heldPart ? reply.startsWith(QStringLiteral("Error_0030")) : reply.startsWith(QStringLiteral("OK_0001_")))
                        << reply.left(200).toStdString();
                if (!lists[1].second) {
                    EXPECT_TRUE(lists[1].first.contains(hosted)) << lists[1].first.toStdString();
                }
                if (!lists[2].second) {
                    EXPECT_EQ(lists[2].first.count(QStringLiteral("<//R>")), row.blogs) << lists[2].first.toStdString();
                    EXPECT_EQ(lists[3].first.count(QStringLiteral("<//R>")), 1) << lists[3].first.toStdString();
                }
                // The login reads whole, naming its settings table as held only while the page is;
                // while the record is, the login is told held, on the password it names too.
                const QString login = Send(e.logic(), QStringLiteral("LoginSoftV2"),
                                           {m->name, LoginTokenFromDigest(m->digest), QStringLiteral("127.0.0.1"), QStringLiteral("M"), QStringLiteral("2.0")});
                if (part.record) {
                    EXPECT_EQ(login, QStringLiteral("__Login__Held__"));
                } else {
                    EXPECT_TRUE(login.startsWith(QStringLiteral("__Login__OK__"))) << login.left(200).toStdString();
                    EXPECT_EQ(login.contains(QStringLiteral("SiteInfo{/F}{//R}HeldInfo{///T}")), part.page) << login.right(200).toStdString();
                }
                // The hosted file and its thumbnail's address, and the site, from what is on disk.
                const QString img = QStringLiteral("img1.") + e.hosts().domain;
                const HttpResponse file = Get(e, img, QStringLiteral("/space/%1/%2/%3").arg(m->folder, kAlbum, hosted));
                EXPECT_EQ(file.status, 200);
                EXPECT_EQ(file.body, QByteArray(row.bytes));
                const HttpResponse site = Get(e, QStringLiteral("www.%1.%2").arg(kSite, e.hosts().domain), QStringLiteral("/"));
                if (!held || row.siteShownWhileHeld) {
                    EXPECT_EQ(site.status, 200);
                    EXPECT_TRUE(AnsiCodec::decode(site.body).contains(QString::fromUtf8(row.page))) << site.body.left(200).toStdString();
                }
                if (row.shows) row.shows(e, *m, held);
                // Every widget that shows the album's pictures shows them from what is on disk; the
                // widgets built from what is held say they cannot show it; none tells the albums or
                // the posts empty.
                const QString frame = e.hosts().hostName(ServiceHost::Frame);
                const QString keys = QStringLiteral("k1=%1&k2=%2").arg(m->memberKey, kAlbum);
                const auto widget = [&](const char* path) { return QString::fromUtf8(Get(e, frame, QString::fromLatin1(path), keys).body); };
                const QString pictureAt = QStringLiteral("/space/%1/%2/").arg(m->folder, QString::fromLatin1(QUrl::toPercentEncoding(kAlbum)));
                struct Shows {
                    const char* path;
                    bool everyPicture;  // or one of them (the clock's picture of the hour, the calendar's of the day)
                };
                for (const Shows& w : {Shows{"/photoslide002.aspx", true}, Shows{"/photo10list001.aspx", true}, Shows{"/album001.aspx", true},
                                       Shows{"/clock002.aspx", false}, Shows{"/calendar002.aspx", false}}) {
                    const QString body = widget(w.path);
                    EXPECT_FALSE(body.contains(QStringLiteral("还没有")) || body.contains(QStringLiteral("暂时无法显示"))) << w.path << body.toStdString();
                    EXPECT_TRUE(body.contains(w.everyPicture ? pictureAt + hosted : pictureAt)) << w.path << body.toStdString();
                }
                const Hold hold = e.store().hold(*m);
                EXPECT_EQ(HeldParts(hold), held ? QString::fromLatin1(row.heldParts) : QString());
                struct Says {
                    const char* path;
                    bool heldPart;
                    const char* whenHeld;
                    QString otherwise;
                };
                for (const Says& w : {Says{"/albumlist001.aspx", hold.albums, "相册列表暂时无法显示。", QString::fromUtf8(row.frame)},
                                      Says{"/tbloglist001.aspx", hold.posts, "微博暂时无法显示。", QStringLiteral("微博一")},
                                      Says{"/bloglist001.aspx", hold.posts, "博客暂时无法显示。", QStringLiteral("<h2>一</h2>")},
                                      Says{"/loginmyvym.aspx", hold.albums || hold.posts || hold.record, "网络空间、相册和博客的数目暂时无法显示。",
                                           QStringLiteral("相册 %1 个，博客 %2 篇").arg(row.albums).arg(row.blogs)}}) {
                    const QString body = widget(w.path);
                    EXPECT_TRUE(body.contains(w.heldPart ? QString::fromUtf8(w.whenHeld) : w.otherwise)) << w.path << body.toStdString();
                    if (w.heldPart) {
                        EXPECT_FALSE(body.contains(QStringLiteral("还没有"))) << w.path << body.toStdString();
                    }
                }
                // Every change of a held member gets the one reply, and nothing changes.
                if (held || putRight) {
                    const QString change =
                        Send(e.logic(), QStringLiteral("UploadTBlog"), Who(*m) << QStringLiteral("新") << QString() << QStringLiteral("0"));
                    const QString album = Send(e.logic(), QStringLiteral("BuildAlbumDir"), Who(*m) << QStringLiteral("新相册"));
                    EXPECT_TRUE(held ? change.startsWith(QStringLiteral("Error_0030")) : change == QStringLiteral("OK_0001")) << change.toStdString();
                    EXPECT_TRUE(album.startsWith(held ? QStringLiteral("Error_0030") : QStringLiteral("OK_0001_"))) << album.toStdString();
                }
                if (held) {
                    EXPECT_EQ(StoredFiles(memberDir), before);
                }
            }  // the stop saves every record but a held member's
            if (held) {
                EXPECT_EQ(StoredFiles(memberDir), before);
            }
            EXPECT_EQ(FilesAndPages(memberDir), putRight ? wholeHostedAndPages : hostedAndPages);
        }
    }
}

QByteArray PngBytes() {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A file the album log lists whose bytes are gone (an older folder put back under a whole log) is
// not found at its address, nor is its thumbnail: never an answer of no bytes. The start names it,
// and the album's list tells it with no thumbnail under new stamps, so that a program reads the
// list again rather than show the thumbnail it keeps.
TEST(MemberStoreStart, AListedFileWhoseBytesAreGoneIsNotFound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString disk, folder, listStamp, albumStamp;
    {
        MemberStore store(dir.path());
        Member& m = store.add(kMember, Md5Hex(QStringLiteral("pw")));
        store.storeFile(m, kAlbum, QStringLiteral("p.png"), PngBytes(), QString(), store.newStamp());
        store.storeFile(m, kAlbum, QStringLiteral("empty.png"), QByteArray(), QString(), store.newStamp());
        disk = store.filePath(m, kAlbum, QStringLiteral("p.png"));
        folder = m.folder;
        listStamp = m.albumStamp;
        albumStamp = m.album(kAlbum)->stamp;
        ASSERT_FALSE(ThumbnailPath(disk).isEmpty());
    }
    ASSERT_TRUE(QFile::remove(disk));
    emu::Options options;
    options.dataDir = dir.path();
    Emulator e(options);
    const QStringList said = e.startNotices().filter(QStringLiteral("member alice: "));
    ASSERT_EQ(said.size(), 1) << e.startNotices().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said[0].contains(QStringLiteral("p.png")) && said[0].contains(disk) && said[0].contains(QStringLiteral("404")))
        << said[0].toStdString();
    Member* m = e.store().find(kMember);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(e.store().isHeld(*m));
    EXPECT_NE(m->albumStamp, listStamp);
    EXPECT_EQ(m->album(kAlbum)->stamp, m->albumStamp);
    EXPECT_NE(m->album(kAlbum)->stamp, albumStamp);
    // The list keeps its format: the file is listed (the latest upload first), with no thumbnail.
    const QString list = Send(e.logic(), QStringLiteral("GetDirFileInfo"), Who(*m) << kAlbum);
    QStringList fields = list.section(QStringLiteral("{//R}"), 1, 1).split(QStringLiteral("{/F}"));
    ASSERT_GE(fields.size(), 10) << list.toStdString();
    EXPECT_EQ(fields[9], QStringLiteral("p.png")) << list.toStdString();
    EXPECT_EQ(fields[4], QStringLiteral("0")) << list.toStdString();
    const QString img = QStringLiteral("img1.") + e.hosts().domain;
    for (const QString& file : {QStringLiteral("p.png"), QStringLiteral("p.png.jpg"), QStringLiteral("p.png.png")}) {
        const HttpResponse r = Get(e, img, QStringLiteral("/space/%1/%2/%3").arg(folder, kAlbum, file));
        EXPECT_EQ(r.status, 404) << file.toStdString();
    }
    // A file stored with no bytes is found, with none.
    const HttpResponse empty = Get(e, img, QStringLiteral("/space/%1/%2/empty.png").arg(folder, kAlbum));
    EXPECT_EQ(empty.status, 200);
    EXPECT_TRUE(empty.body.isEmpty());
}

}  // namespace storestart

namespace storestart {

// A data folder written before the counts (no counts file, no count in the record, no count on a
// log line) is read whole and served, and counts from then on; so is one whose counts file alone
// was lost. Counts a kill left behind the records (the record or a line written, the counts not
// yet) hold nobody and are brought up to the records.
TEST(MemberStoreStart, RecordsBeforeTheCountsOrAheadOfThemAreReadAsTheyAre) {
    const auto stripCounts = [](const QString& memberDir, const QString& counts) {
        QFile::remove(counts);
        QJsonObject record = QJsonDocument::fromJson(testsupport::readFile(memberDir + QStringLiteral("/member.json"))).object();
        for (const char* key : {"recordGeneration", "albumLogGeneration", "postsGeneration"}) record.remove(QString::fromLatin1(key));
        testsupport::writeFile(memberDir + QStringLiteral("/member.json"), QJsonDocument(record).toJson());
        for (const char* log : {"/albums.log", "/posts.log"}) {
            QByteArray lines;
            for (const QByteArray& line : testsupport::readFile(memberDir + QString::fromLatin1(log)).split('\n')) {
                QJsonObject o = QJsonDocument::fromJson(line).object();
                o.remove(QStringLiteral("g"));
                if (!o.isEmpty()) lines += QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
            }
            testsupport::writeFile(memberDir + QString::fromLatin1(log), lines);
        }
    };
    struct Case {
        const char* what;
        std::function<void(const QString& memberDir, const QString& counts, const QByteArray& earlierCounts)> make;
    };
    const Case cases[] = {
        {"a folder of the time before the counts",
         [&](const QString& memberDir, const QString& counts, const QByteArray&) { stripCounts(memberDir, counts); }},
        {"the counts file lost", [](const QString&, const QString& counts, const QByteArray&) { QFile::remove(counts); }},
        {"the counts a change behind (a kill before they were written)",
         [](const QString&, const QString& counts, const QByteArray& earlier) { testsupport::writeFile(counts, earlier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString memberDir = dir.path() + QStringLiteral("/members/") + kMember;
        const QString counts = dir.path() + QStringLiteral("/counts/") + kMember + QStringLiteral(".json");
        QByteArray earlierCounts;
        {
            MemberStore store(dir.path());
            ServiceLogic logic(store, ServiceConfig::defaults().domain);
            Member& m = store.add(kMember, Md5Hex(QStringLiteral("pw")));
            Base(store, logic, m);
            earlierCounts = testsupport::readFile(counts);
            ASSERT_EQ(logic.EditPicMemo(Who(m) << kAlbum << QStringLiteral("a.png") << QStringLiteral("海边")), QStringLiteral("OK_0001"));
        }
        c.make(memberDir, counts, earlierCounts);
        emu::Options options;
        options.dataDir = dir.path();
        {
            Emulator e(options);
            ASSERT_TRUE(e.store().damaged().isEmpty()) << e.store().damaged().join(QLatin1Char(' ')).toStdString();
            Member* m = e.store().find(kMember);
            ASSERT_NE(m, nullptr);
            EXPECT_FALSE(e.store().isHeld(*m)) << e.startNotices().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(Send(e.logic(), QStringLiteral("GetDirFileInfo"), Who(*m) << kAlbum).contains(QStringLiteral("海边")));
            EXPECT_EQ(m->blogs.size(), 1);
            Counts kept;
            ASSERT_TRUE(ReadCounts(counts, &kept));
            EXPECT_TRUE(kept == CountsOf(*m));
            // Counting from here on: a change now, then an older album log put back, holds.
            const QByteArray log = testsupport::readFile(memberDir + QStringLiteral("/albums.log"));
            ASSERT_EQ(Send(e.logic(), QStringLiteral("EditPicMemo"), Who(*m) << kAlbum << QStringLiteral("a.png") << QStringLiteral("山")),
                      QStringLiteral("OK_0001"));
            testsupport::writeFile(memberDir + QStringLiteral("/albums.log.older"), log);
        }
        QFile::rename(memberDir + QStringLiteral("/albums.log"), memberDir + QStringLiteral("/albums.log.newest"));
        QFile::rename(memberDir + QStringLiteral("/albums.log.older"), memberDir + QStringLiteral("/albums.log"));
        Emulator again(options);
        Member* m = again.store().find(kMember);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(again.store().hold(*m).albums) << again.startNotices().join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace storestart
