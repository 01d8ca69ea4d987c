// Holds across two starts of the service on one data folder, and how the operator lifts them: a
// member's counts that do not parse hold that member alone while every other member is served;
// which member holds a registered domain is kept outside the members' folders, so an older record
// put back never gives the domain away, and of two records that name one domain the later claim is
// held with both named; so is how its home page is protected, so an older record put back never
// opens it to a visitor, nor does accepting that record; every kind of hold (record, page, album
// log, posts log, counts, domain claim) is lifted by putting the newer file back or by accepting
// what stands (the control API), after which changes are taken and the next start is silent; a
// held page is never one of a publish that no saved record named; and a stop that changed nothing
// writes nothing, a login's time no count, so a copy of a record never goes stale by a restart
// or a login.
#include "emulator/emulator.h"
#include "emulator/memberlog.h"
#include "emulator/servicelogic.h"
#include "foundation/md5.h"
#include "login/logintoken.h"
#include "platform/ansi.h"
#include "site/publishcheck.h"
#include "platform/serviceconfig.h"
#include "support/fixtures.h"
#include "support/servicecalls.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace holds {

using namespace emu;

const QString kFirst = QStringLiteral("first1");
const QString kSecond = QStringLiteral("second2");
const QString kLabel = QStringLiteral("sharedsite");

using testsupport::Who;

QString Send(Emulator& e, const QString& method, const QStringList& args) { return testsupport::SendCall(e.logic(), method, args); }

QString Login(Emulator& e, const QString& name, const QString& password) {
    return Send(e, QStringLiteral("LoginSoftV2"),
                {name, LoginTokenFromDigest(Md5Hex(password)), QStringLiteral("127.0.0.1"), QStringLiteral("M"), QStringLiteral("2.0")});
}

HttpResponse Accept(Emulator& e, const QString& name) {
    return testsupport::RequestPage(e, QStringLiteral("127.0.0.1"), QStringLiteral("/__emulator/accept"), QStringLiteral("name=") + name, "POST");
}

QString Site(Emulator& e, const QString& label) {
    const HttpResponse r = testsupport::RequestPage(e, QStringLiteral("www.%1.%2").arg(label, e.hosts().domain), QStringLiteral("/"));
    return QStringLiteral("%1 ").arg(r.status) + AnsiCodec::decode(r.body);
}

QString Publish(Emulator& e, const Member& m, const QString& text) { return testsupport::PublishText(e.logic(), m, text); }

// What a visitor of the site at the label gets with the answer given (none: no answer).
QString Visit(Emulator& e, const QString& label, const QString& answer = QString()) {
    const HttpResponse r = testsupport::RequestPage(e, QStringLiteral("www.%1.%2").arg(label, e.hosts().domain), QStringLiteral("/"),
                                                    answer.isNull() ? QString() : QStringLiteral("answer=") + answer);
    // The service's own pages are UTF-8, the member's site GBK.
    const bool utf8 = r.body.contains("charset=\"utf-8\"");
    return QStringLiteral("%1 ").arg(r.status) + (utf8 ? QString::fromUtf8(r.body) : AnsiCodec::decode(r.body));
}

// The member's home page protected with the question and answer, published with the text.
QString Protect(Emulator& e, const Member& m, const QString& text, const QString& question, const QString& answer) {
    const QString page = QStringLiteral("&x_;p&d_;%1&x_;/p&d_;").arg(text);
    return Send(e, QStringLiteral("WebsiteEncryption"),
                {m.name, QStringLiteral("K2"), m.digest, PublishCheckCode(page), m.prefix, m.domain, QStringLiteral("0a1b2c3d"),
                 QStringLiteral("1"), QStringLiteral("x{/F}"), page, question, answer});
}

// The rows of the login's table HeldInfo, each row's fields joined by "|".
QStringList HeldRows(const QString& login) {
    const qsizetype at = login.indexOf(QStringLiteral("HeldInfo{///T}"));
    if (at < 0) return {};
    const QString before = login.left(at);
    const QString rows = before.mid(before.lastIndexOf(QStringLiteral("{///T}")) + 6);
    QStringList out;
    for (const QString& row : rows.split(QStringLiteral("{//R}"), Qt::SkipEmptyParts)) {
        QStringList fields = row.split(QStringLiteral("{/F}"));
        fields.removeLast();
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// Every file of the data folder with its bytes, the lock file aside.
QMap<QString, QByteArray> Files(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), testsupport::readFile(path));
    }
    return files;
}

// The files that differ between two views of a folder, by name.
std::string Differing(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b) {
    QStringList names;
    for (const QString& key : a.keys() + b.keys())
        if (a.value(key) != b.value(key) || a.contains(key) != b.contains(key)) names << key;
    names.removeDuplicates();
    return names.join(QLatin1Char(' ')).toStdString();
}

class Holds : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // A start on the data folder as it stands (the one before it stopped first).
    Emulator& start() {
        service.reset();
        Options options;
        options.dataDir = dir.path();
        service = std::make_unique<Emulator>(options);
        EXPECT_TRUE(service->store().damaged().isEmpty()) << service->store().damaged().join(QLatin1Char(' ')).toStdString();
        return *service;
    }
    void stop() { service.reset(); }
    Member& member(const QString& name) {
        Member* m = service->store().find(name);
        EXPECT_NE(m, nullptr) << name.toStdString();
        return *m;
    }
    // A member with room for a domain.
    Member& add(const QString& name, const QString& password) {
        Member& m = service->store().add(name, Md5Hex(password));
        m.quotaKb = 200 * 1024;
        service->store().save(m);
        return m;
    }
    // A member at the domain, its site published (or protected with a question of its own), then
    // protected with 暗号？ and 芝麻; stopped with the record from before that protection put back.
    // Gives the newest record.
    QByteArray protectedOverAnOlderRecord(bool olderProtects) {
        Emulator& first = start();
        Member& a = add(kFirst, QStringLiteral("pw111111"));
        EXPECT_EQ(first.logic().RegDomainNameV2(Who(a) << kLabel), QStringLiteral("OK_0001"));
        EXPECT_EQ(olderProtects ? Protect(first, a, QStringLiteral("旧的网站"), QStringLiteral("旧问题？"), QStringLiteral("旧答案"))
                                : Publish(first, a, QStringLiteral("公开的网站")),
                  QStringLiteral("OK_0001"));
        const QByteArray older = testsupport::readFile(record(kFirst));
        EXPECT_EQ(Protect(first, a, QStringLiteral("加密的网站"), QStringLiteral("暗号？"), QStringLiteral("芝麻")), QStringLiteral("OK_0001"));
        stop();
        const QByteArray newest = testsupport::readFile(record(kFirst));
        testsupport::writeFile(record(kFirst), older);
        return newest;
    }
    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }
    QString record(const QString& name) const { return path(QStringLiteral("members/%1/member.json").arg(name)); }
    QString counts(const QString& name) const { return path(QStringLiteral("counts/%1.json").arg(name)); }
    QStringList said(const QString& name) const {
        return service->startNotices().filter(QStringLiteral("member %1: ").arg(name));
    }

    QTemporaryDir dir;
    std::unique_ptr<Emulator> service;
};

// One member's counts file that does not parse: that member is held and named, and every other
// member is served, its changes kept; nothing of the held member is touched until its counts are
// put right or its record is accepted.
TEST_F(Holds, CountsThatDoNotParseHoldTheirMemberAloneAndEveryOtherMemberIsServed) {
    struct Lift {
        const char* how;
        std::function<void(Holds&, const QByteArray& goodCounts)> whileStopped;  // before the next start
        bool acceptCall;                                                          // POST accept after it
    };
    const Lift lifts[] = {
        {"the counts put back", [](Holds& t, const QByteArray& good) { testsupport::writeFile(t.counts(kFirst), good); }, false},
        {"the record accepted with the control API", nullptr, true},
    };
    for (const Lift& lift : lifts) {
        SCOPED_TRACE(lift.how);
        QTemporaryDir fresh;
        dir.swap(fresh);
        start();
        add(kFirst, QStringLiteral("pw111111"));
        add(kSecond, QStringLiteral("pw222222"));
        ASSERT_TRUE(Send(*service, QStringLiteral("BuildAlbumDir"), Who(member(kFirst)) << QStringLiteral("旅行")).startsWith(QStringLiteral("OK_0001_")));
        stop();
        const QByteArray good = testsupport::readFile(counts(kFirst));
        testsupport::writeFile(counts(kFirst), "{\"record\": 3, \"albu");
        const QMap<QString, QByteArray> firstFiles = Files(path(QStringLiteral("members/") + kFirst));

        Emulator& e = start();
        EXPECT_TRUE(e.store().isHeld(member(kFirst)));
        EXPECT_TRUE(e.store().hold(member(kFirst)).record);
        EXPECT_FALSE(e.store().isHeld(member(kSecond)));
        ASSERT_EQ(said(kFirst).size(), 1) << e.startNotices().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(said(kFirst)[0].contains(counts(kFirst)) && said(kFirst)[0].contains(QStringLiteral("accept?name=first1")))
            << said(kFirst)[0].toStdString();
        EXPECT_TRUE(said(kSecond).isEmpty());
        // The held member is told held, never a wrong password, and its lists and changes too.
        EXPECT_EQ(Login(e, kFirst, QStringLiteral("pw111111")), QStringLiteral("__Login__Held__"));
        EXPECT_EQ(Send(e, QStringLiteral("GetDirInfo"), Who(member(kFirst))).left(10), QStringLiteral("Error_0030"));
        EXPECT_EQ(Send(e, QStringLiteral("BuildAlbumDir"), Who(member(kFirst)) << QStringLiteral("新")).left(10), QStringLiteral("Error_0030"));
        // The other member logs in, reads and changes as ever.
        EXPECT_TRUE(Login(e, kSecond, QStringLiteral("pw222222")).startsWith(QStringLiteral("__Login__OK__")));
        EXPECT_TRUE(Send(e, QStringLiteral("BuildAlbumDir"), Who(member(kSecond)) << QStringLiteral("新相册")).startsWith(QStringLiteral("OK_0001_")));
        EXPECT_TRUE(Send(e, QStringLiteral("GetDirInfo"), Who(member(kSecond))).contains(QStringLiteral("新相册")));
        stop();
        EXPECT_TRUE(Files(path(QStringLiteral("members/") + kFirst)) == firstFiles)
            << Differing(Files(path(QStringLiteral("members/") + kFirst)), firstFiles);
        EXPECT_EQ(testsupport::readFile(counts(kFirst)), QByteArray("{\"record\": 3, \"albu"));

        if (lift.whileStopped) lift.whileStopped(*this, good);
        Emulator& again = start();
        EXPECT_TRUE(again.store().find(kSecond)->album(QStringLiteral("新相册")));
        if (lift.acceptCall) {
            ASSERT_TRUE(again.store().isHeld(member(kFirst)));
            const HttpResponse accepted = Accept(again, kFirst);
            EXPECT_EQ(accepted.status, 200) << accepted.body.toStdString();
            EXPECT_EQ(QJsonDocument::fromJson(accepted.body).object()[QStringLiteral("held")].toArray(), QJsonArray()) << accepted.body.toStdString();
            Counts kept;
            EXPECT_TRUE(ReadCounts(counts(kFirst), &kept));
            EXPECT_TRUE(kept == CountsOf(member(kFirst)));
        }
        EXPECT_FALSE(again.store().isHeld(member(kFirst))) << again.startNotices().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Login(again, kFirst, QStringLiteral("pw111111")).startsWith(QStringLiteral("__Login__OK__")));
        EXPECT_TRUE(Send(again, QStringLiteral("GetDirInfo"), Who(member(kFirst))).contains(QStringLiteral("旅行")));
        EXPECT_TRUE(Send(again, QStringLiteral("BuildAlbumDir"), Who(member(kFirst)) << QStringLiteral("新")).startsWith(QStringLiteral("OK_0001_")));
        stop();
    }
}

// An older record put back across a password change holds the record: the login is told held on
// the newest password and on the one the older record keeps. Lifted either way, the newer record
// put back or the older copy accepted on purpose (the control API, or its counts removed while the
// service is stopped), the newest password logs in and the old one is wrong: the member's guard
// kept it, and an accepted record takes it.
TEST_F(Holds, AnOlderRecordIsToldHeldAtTheLoginUntilTheNewerIsPutBackOrTheOlderAccepted) {
    enum class Way { NewerBack, AcceptCall, CountsRemoved };
    for (const Way way : {Way::NewerBack, Way::AcceptCall, Way::CountsRemoved}) {
        SCOPED_TRACE(int(way));
        QTemporaryDir fresh;
        dir.swap(fresh);
        start();
        Member& m = add(kFirst, QStringLiteral("oldpass1"));
        const QByteArray older = testsupport::readFile(record(kFirst));
        ASSERT_EQ(service->logic().EditPsw({m.name, m.digest, Md5Hex(QStringLiteral("newpass1")), m.prefix}), QStringLiteral("OK_0001"));
        stop();
        const QByteArray newest = testsupport::readFile(record(kFirst));
        const QByteArray keptCounts = testsupport::readFile(counts(kFirst));
        testsupport::writeFile(record(kFirst), older);

        Emulator& held = start();
        ASSERT_TRUE(held.store().hold(member(kFirst)).record);
        for (const char* password : {"newpass1", "oldpass1", "wrong999"})
            EXPECT_EQ(Login(held, kFirst, QString::fromLatin1(password)), QStringLiteral("__Login__Held__")) << password;
        // A call that proves the member by either password is held; nothing is written.
        EXPECT_EQ(Send(held, QStringLiteral("GetDirInfo"), {kFirst, Md5Hex(QStringLiteral("newpass1")), member(kFirst).prefix}).left(10),
                  QStringLiteral("Error_0030"));
        EXPECT_EQ(Send(held, QStringLiteral("GetDirInfo"), Who(member(kFirst))).left(10), QStringLiteral("Error_0030"));
        // Accepting a member that is not held is refused.
        EXPECT_EQ(Accept(held, QStringLiteral("nobody")).status, 409);
        if (way == Way::AcceptCall) {
            EXPECT_EQ(Accept(held, kFirst).status, 200);
        } else {
            stop();
            EXPECT_EQ(testsupport::readFile(record(kFirst)), older);
            EXPECT_EQ(testsupport::readFile(counts(kFirst)), keptCounts);
            if (way == Way::NewerBack) testsupport::writeFile(record(kFirst), newest);
            else QFile::remove(counts(kFirst));
            start();
        }
        Emulator& e = *service;
        EXPECT_FALSE(e.store().isHeld(member(kFirst))) << e.startNotices().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Login(e, kFirst, QStringLiteral("newpass1")).startsWith(QStringLiteral("__Login__OK__")));
        EXPECT_EQ(Login(e, kFirst, QStringLiteral("oldpass1")), QStringLiteral("__Login__False__"));
        if (way == Way::AcceptCall) {
            EXPECT_EQ(QJsonDocument::fromJson(testsupport::readFile(record(kFirst))).object()[QStringLiteral("digest")].toString(),
                      Md5Hex(QStringLiteral("newpass1")));
        }
        // Counted from here on: the next start holds nothing.
        stop();
        start();
        EXPECT_FALSE(service->store().isHeld(member(kFirst))) << service->startNotices().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Login(*service, kFirst, QStringLiteral("newpass1")).startsWith(QStringLiteral("__Login__OK__")));
        stop();
    }
}

// The member's domain is its own while an older record of it (from before the registration) is
// held: the service keeps it in the domain's file, the site answers at it, no other member may
// test it free or register it; and the newer record put back finds it still the member's.
TEST_F(Holds, AHeldMembersDomainStaysItsAndIsNeverOfferedToAnother) {
    Emulator& first = start();
    Member& a = add(kFirst, QStringLiteral("pw111111"));
    add(kSecond, QStringLiteral("pw222222"));
    const QByteArray older = testsupport::readFile(record(kFirst));
    ASSERT_EQ(first.logic().RegDomainNameV2(Who(a) << kLabel), QStringLiteral("OK_0001"));
    ASSERT_EQ(Publish(first, a, QStringLiteral("甲的网站")), QStringLiteral("OK_0001"));
    EXPECT_EQ(QJsonDocument::fromJson(testsupport::readFile(path(QStringLiteral("domains/sharedsite.json")))).object()[QStringLiteral("member")],
              kFirst);
    stop();
    const QByteArray newest = testsupport::readFile(record(kFirst));
    testsupport::writeFile(record(kFirst), older);

    Emulator& e = start();
    ASSERT_TRUE(e.store().hold(member(kFirst)).record);
    EXPECT_TRUE(Site(e, kLabel).startsWith(QStringLiteral("200 "))) << Site(e, kLabel).left(200).toStdString();
    EXPECT_TRUE(Site(e, kLabel).contains(QStringLiteral("甲的网站")));
    EXPECT_EQ(Send(e, QStringLiteral("TestDomain"), {kLabel}), QStringLiteral("Error_0003"));
    EXPECT_EQ(Send(e, QStringLiteral("TestDomain"), {QStringLiteral("SharedSite")}), QStringLiteral("Error_0003"));
    EXPECT_EQ(Send(e, QStringLiteral("RegDomainNameV2"), Who(member(kSecond)) << kLabel << QStringLiteral("2.0")), QStringLiteral("Error_0008"));
    EXPECT_TRUE(member(kSecond).domain.isEmpty());
    EXPECT_EQ(e.store().findByDomain(kLabel)->name, kFirst);
    stop();
    EXPECT_EQ(testsupport::readFile(record(kFirst)), older);
    EXPECT_FALSE(QJsonDocument::fromJson(testsupport::readFile(record(kSecond))).object()[QStringLiteral("domain")].toString() == kLabel);

    testsupport::writeFile(record(kFirst), newest);
    Emulator& back = start();
    EXPECT_FALSE(back.store().isHeld(member(kFirst))) << back.startNotices().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(back.store().isHeld(member(kSecond)));
    EXPECT_EQ(member(kFirst).domain, kLabel);
    EXPECT_TRUE(Site(back, kLabel).contains(QStringLiteral("甲的网站")));
}

// A data folder from before the domains' files, where two records name one domain (an older
// record put back and the domain registered by another member meanwhile): the start writes the
// files from the records, the earlier claim keeps the domain and its site, the later claim is held
// and the notice names both; neither record is changed.
TEST_F(Holds, TwoRecordsThatNameOneDomainHoldTheLaterClaimAndNameBoth) {
    struct Case {
        const char* what;
        const char* firstClaimed;   // the claims' stamps in the records ("" for a record of before them)
        const char* secondClaimed;
        const char* keeps;          // whose the domain stays
    };
    const Case cases[] = {
        {"claims of the time before the stamps: the earlier member's", "", "", "first1"},
        {"the later stamp is held", "2026-03-01 10:00:00", "2026-02-01 10:00:00", "second2"},
        {"a stamped claim is later than one of before the stamps", "2026-03-01 10:00:00", "", "second2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir fresh;
        dir.swap(fresh);
        start();
        for (const QString& name : {kFirst, kSecond}) {
            Member& m = add(name, QStringLiteral("pw123456"));
            service->store().setDomain(m, kLabel + name);
        }
        ASSERT_EQ(Publish(*service, member(kFirst), QStringLiteral("甲的网站")), QStringLiteral("OK_0001"));
        ASSERT_EQ(Publish(*service, member(kSecond), QStringLiteral("乙的网站")), QStringLiteral("OK_0001"));
        stop();
        // Both records name the label, as the emulator wrote them before the domains' files.
        QDir(path(QStringLiteral("domains"))).removeRecursively();
        for (const auto& [name, claimed] : {std::pair{kFirst, c.firstClaimed}, std::pair{kSecond, c.secondClaimed}}) {
            QJsonObject o = QJsonDocument::fromJson(testsupport::readFile(record(name))).object();
            o[QStringLiteral("domain")] = kLabel;
            o[QStringLiteral("domainClaimed")] = QString::fromLatin1(claimed);
            testsupport::writeFile(record(name), QJsonDocument(o).toJson());
        }
        const QByteArray records[] = {testsupport::readFile(record(kFirst)), testsupport::readFile(record(kSecond))};

        Emulator& e = start();
        const QString keeper = QString::fromLatin1(c.keeps);
        const QString later = keeper == kFirst ? kSecond : kFirst;
        EXPECT_FALSE(e.store().isHeld(member(keeper)));
        EXPECT_TRUE(e.store().hold(member(later)).domain);
        ASSERT_EQ(said(later).size(), 1) << e.startNotices().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(said(later)[0].contains(kLabel) && said(later)[0].contains(QStringLiteral("member %1 holds").arg(keeper)))
            << said(later)[0].toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(testsupport::readFile(path(QStringLiteral("domains/sharedsite.json")))).object()[QStringLiteral("member")],
                  keeper);
        EXPECT_TRUE(Site(e, kLabel).contains(keeper == kFirst ? QStringLiteral("甲的网站") : QStringLiteral("乙的网站")));
        // The later claimant logs in without the domain, and its changes wait for the operator.
        const QString login = Login(e, later, QStringLiteral("pw123456"));
        ASSERT_TRUE(login.startsWith(QStringLiteral("__Login__OK__"))) << login.left(100).toStdString();
        EXPECT_EQ(login.section(QStringLiteral("{/F}"), 12, 12), QString()) << login.left(300).toStdString();
        EXPECT_EQ(Send(e, QStringLiteral("BuildAlbumDir"), Who(member(later)) << QStringLiteral("新")).left(10), QStringLiteral("Error_0030"));
        stop();
        EXPECT_EQ(testsupport::readFile(record(kFirst)), records[0]);
        EXPECT_EQ(testsupport::readFile(record(kSecond)), records[1]);
    }
}

// A stop that changed nothing writes nothing, the stop in the destructor and a second save
// included: a copy of a record taken before is still the newest at the next start. A login
// changes the record's last login: that stop writes the record once, counting no save, so the
// copy from before the login is not held.
TEST_F(Holds, AStopThatChangedNothingWritesNothing) {
    start();
    add(kFirst, QStringLiteral("pw111111"));
    stop();
    const QByteArray copy = testsupport::readFile(record(kFirst));
    for (int round = 0; round < 2; ++round) {
        Emulator& e = start();
        // (A start may write a log in its short form; the record it leaves as it is.)
        const QMap<QString, QByteArray> started = Files(dir.path());
        EXPECT_EQ(testsupport::readFile(record(kFirst)), copy);
        EXPECT_TRUE(e.save());
        stop();
        EXPECT_TRUE(Files(dir.path()) == started) << Differing(Files(dir.path()), started);
    }
    Emulator& e = start();
    ASSERT_TRUE(Login(e, kFirst, QStringLiteral("pw111111")).startsWith(QStringLiteral("__Login__OK__")));
    const qint64 saves = member(kFirst).recordGeneration;
    EXPECT_TRUE(e.save());
    stop();
    const QJsonObject written = QJsonDocument::fromJson(testsupport::readFile(record(kFirst))).object();
    EXPECT_EQ(written[QStringLiteral("recordGeneration")].toInteger(), saves);
    EXPECT_FALSE(written[QStringLiteral("lastLogin")].toString().isEmpty());
    // The copy taken now is the newest however often the service starts and stops.
    const QByteArray now = testsupport::readFile(record(kFirst));
    for (int round = 0; round < 2; ++round) {
        start();
        stop();
    }
    testsupport::writeFile(record(kFirst), now);
    EXPECT_FALSE(start().store().isHeld(member(kFirst))) << service->startNotices().join(QLatin1Char('\n')).toStdString();
    stop();
    // The copy from before the login differs by the login's time alone: not held, its changes taken.
    testsupport::writeFile(record(kFirst), copy);
    Emulator& back = start();
    EXPECT_FALSE(back.store().isHeld(member(kFirst))) << back.startNotices().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Login(back, kFirst, QStringLiteral("pw111111")).startsWith(QStringLiteral("__Login__OK__")));
    EXPECT_TRUE(Send(back, QStringLiteral("BuildAlbumDir"), Who(member(kFirst)) << QStringLiteral("新")).startsWith(QStringLiteral("OK_0001_")));
}

// The member protects its home page; an older record from before is put back. While it is held
// the visitor meets the question (the protection is kept apart from the record) and the right
// answer opens the newest page; the newer record put back or the older one accepted, the page is
// protected as the member left it and the member's login says so.
TEST_F(Holds, AHeldMembersProtectedSiteAsksItsQuestionAndAcceptingTheOlderRecordKeepsTheProtection) {
    for (const bool acceptCall : {false, true}) {
        SCOPED_TRACE(acceptCall ? "the older record accepted" : "the newer record put back");
        QTemporaryDir fresh;
        dir.swap(fresh);
        const QByteArray newest = protectedOverAnOlderRecord(false);
        if (HasFatalFailure()) return;

        Emulator& held = start();
        ASSERT_TRUE(held.store().hold(member(kFirst)).record);
        EXPECT_TRUE(Visit(held, kLabel).contains(QStringLiteral("暗号？"))) << Visit(held, kLabel).left(300).toStdString();
        EXPECT_FALSE(Visit(held, kLabel).contains(QStringLiteral("的网站")));
        EXPECT_FALSE(Visit(held, kLabel, QStringLiteral("错")).contains(QStringLiteral("的网站")));
        EXPECT_TRUE(Visit(held, kLabel, QStringLiteral("芝麻")).contains(QStringLiteral("加密的网站")));
        if (acceptCall) {
            const HttpResponse accepted = Accept(held, kFirst);
            EXPECT_EQ(accepted.status, 200) << accepted.body.toStdString();
            EXPECT_EQ(QJsonDocument::fromJson(accepted.body).object()[QStringLiteral("held")].toArray(), QJsonArray()) << accepted.body.toStdString();
        } else {
            stop();
            testsupport::writeFile(record(kFirst), newest);
            start();
        }
        Emulator& e = *service;
        EXPECT_FALSE(e.store().isHeld(member(kFirst))) << e.startNotices().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Visit(e, kLabel).contains(QStringLiteral("暗号？")));
        EXPECT_TRUE(Visit(e, kLabel, QStringLiteral("芝麻")).contains(QStringLiteral("加密的网站")));
        const QString login = Login(e, kFirst, QStringLiteral("pw111111"));
        ASSERT_TRUE(login.startsWith(QStringLiteral("__Login__OK__")));
        EXPECT_EQ(login.section(QStringLiteral("{/F}"), 15, 15), QStringLiteral("0a1b2c3d"));
        EXPECT_TRUE(Send(e, QStringLiteral("WebsiteEncryptionInfo"), Who(member(kFirst))).contains(QStringLiteral("芝麻")));
        // Taken from here on, and the next start is silent.
        EXPECT_EQ(Send(e, QStringLiteral("WebsiteNotEncryption"), Who(member(kFirst))), QStringLiteral("OK_0001"));
        EXPECT_TRUE(Visit(e, kLabel).contains(QStringLiteral("加密的网站")));
        stop();
        Emulator& again = start();
        EXPECT_TRUE(said(kFirst).isEmpty()) << again.startNotices().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Visit(again, kLabel).contains(QStringLiteral("加密的网站")));
        stop();
    }
}

// Every kind of hold, lifted both ways: the newer file put back while the service is stopped, or
// what stands accepted with the control API. While held, a part hold lets the member log in with
// the part named in HeldInfo (the record's hold refuses the login as held); after the lift the
// member's changes are taken, nothing it stored is lost, and the next start is silent.
TEST_F(Holds, EveryKindOfHoldLiftsByTheNewerFileBackAndByTheAcceptCall) {
    struct Kind {
        const char* what;
        bool Hold::*part;
        const char* heldRow;  // the login's HeldInfo row; empty: the login is held
        // Makes the member's fault while the service runs and returns the file to put back and
        // its newer bytes (taken after the change; the older copy is written over it when stopped).
        std::function<std::pair<QString, QByteArray>(Holds&)> fault;
    };
    const auto olderCopy = [](Holds& t, const QString& file, const std::function<void()>& change) {
        const QByteArray older = testsupport::readFile(file);
        change();
        t.stop();
        const QByteArray newer = testsupport::readFile(file);
        testsupport::writeFile(file, older);
        return std::pair{file, newer};
    };
    const Kind kinds[] = {
        {"record: an older member.json across a password change", &Hold::record, "",
         [&](Holds& t) {
             return olderCopy(t, t.record(kFirst), [&] {
                 Member& m = t.member(kFirst);
                 ASSERT_EQ(t.service->logic().EditPsw({m.name, m.digest, Md5Hex(QStringLiteral("pw111111")), m.prefix}), QStringLiteral("OK_0001"));
             });
         }},
        // (Its record is held too: the publish counted a save.)
        {"page: an older member.json across a publish", &Hold::page, "",
         [&](Holds& t) {
             return olderCopy(t, t.record(kFirst), [&] { ASSERT_EQ(Publish(*t.service, t.member(kFirst), QStringLiteral("新的网站")), QStringLiteral("OK_0001")); });
         }},
        {"album log: an older albums.log across an upload", &Hold::albums, "DirInfo",
         [&](Holds& t) {
             return olderCopy(t, t.path(QStringLiteral("members/first1/albums.log")), [&] {
                 Member& m = t.member(kFirst);
                 t.service->store().storeFile(m, QStringLiteral("旅行"), QStringLiteral("新.jpg"), QByteArray("new bytes"), QString(), t.service->store().newStamp());
             });
         }},
        {"posts log: an older posts.log across a post", &Hold::posts, "BlogInfo",
         [&](Holds& t) {
             return olderCopy(t, t.path(QStringLiteral("members/first1/posts.log")), [&] {
                 t.service->store().storeBlog(t.member(kFirst), BlogPost{t.service->store().newStamp(), QStringLiteral("第二篇"), QString(), QStringLiteral("正文")});
             });
         }},
        {"counts: counts that do not parse", &Hold::record, "",
         [&](Holds& t) {
             t.stop();
             const QByteArray good = testsupport::readFile(t.counts(kFirst));
             testsupport::writeFile(t.counts(kFirst), "{\"record\": 3, \"albu");
             return std::pair{t.counts(kFirst), good};
         }},
        // (Its record is held too: the protection counted a save.)
        {"guard: missing beside an older member.json across a protection", &Hold::protection, "",
         [&](Holds& t) {
             auto put = olderCopy(t, t.record(kFirst), [&] {
                 ASSERT_EQ(Protect(*t.service, t.member(kFirst), QStringLiteral("加密的网站"), QStringLiteral("暗号？"), QStringLiteral("芝麻")),
                           QStringLiteral("OK_0001"));
             });
             QFile::remove(t.path(QStringLiteral("protection/first1.json")));
             return put;
         }},
        {"domain claim: its record names a domain another member registered first", &Hold::domain, "DomainInfo|sharedsite",
         [&](Holds& t) {
             EXPECT_EQ(t.service->logic().RegDomainNameV2(Who(t.member(kSecond)) << kLabel), QStringLiteral("OK_0001"));
             t.stop();
             const QByteArray own = testsupport::readFile(t.record(kFirst));
             QJsonObject o = QJsonDocument::fromJson(own).object();
             o[QStringLiteral("domain")] = kLabel;
             o[QStringLiteral("domainClaimed")] = QStringLiteral("2099-01-01 00:00:00");
             testsupport::writeFile(t.record(kFirst), QJsonDocument(o).toJson());
             return std::pair{t.record(kFirst), own};
         }},
    };
    for (const Kind& kind : kinds) {
        for (const bool acceptCall : {false, true}) {
            SCOPED_TRACE(std::string(kind.what) + (acceptCall ? ", accepted" : ", the newer file put back"));
            QTemporaryDir fresh;
            dir.swap(fresh);
            start();
            add(kFirst, QStringLiteral("pw111111"));
            add(kSecond, QStringLiteral("pw222222"));
            Member& m = member(kFirst);
            service->store().setDomain(m, QStringLiteral("firstsite"));
            service->store().storeFile(m, QStringLiteral("旅行"), QStringLiteral("旧.jpg"), QByteArray("old bytes"), QString(), service->store().newStamp());
            service->store().storeBlog(m, BlogPost{service->store().newStamp(), QStringLiteral("第一篇"), QString(), QStringLiteral("正文")});
            const auto [file, newer] = kind.fault(*this);
            if (HasFatalFailure()) return;

            Emulator& held = start();
            ASSERT_TRUE(held.store().hold(member(kFirst)).*kind.part) << held.startNotices().join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(said(kFirst).size(), 1);
            EXPECT_TRUE(said(kFirst)[0].contains(QStringLiteral("accept?name=first1"))) << said(kFirst)[0].toStdString();
            const QString login = Login(held, kFirst, QStringLiteral("pw111111"));
            if (*kind.heldRow) {
                ASSERT_TRUE(login.startsWith(QStringLiteral("__Login__OK__"))) << login.left(100).toStdString();
                EXPECT_EQ(HeldRows(login), QStringList{QString::fromUtf8(kind.heldRow)});
            } else {
                EXPECT_EQ(login, QStringLiteral("__Login__Held__"));
            }
            EXPECT_EQ(Send(held, QStringLiteral("BuildAlbumDir"), Who(member(kFirst)) << QStringLiteral("新")).left(10), QStringLiteral("Error_0030"));
            const bool pageHeld = held.store().hold(member(kFirst)).page;
            if (acceptCall) {
                const HttpResponse accepted = Accept(held, kFirst);
                EXPECT_EQ(accepted.status, 200) << accepted.body.toStdString();
                EXPECT_EQ(QJsonDocument::fromJson(accepted.body).object()[QStringLiteral("held")].toArray(), QJsonArray())
                    << accepted.body.toStdString();
            } else {
                stop();
                testsupport::writeFile(file, newer);
                start();
            }
            Emulator& e = *service;
            EXPECT_FALSE(e.store().isHeld(member(kFirst))) << e.startNotices().join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(said(kFirst).isEmpty() || acceptCall) << said(kFirst).join(QLatin1Char('\n')).toStdString();
            const QString back = Login(e, kFirst, QStringLiteral("pw111111"));
            ASSERT_TRUE(back.startsWith(QStringLiteral("__Login__OK__"))) << back.left(100).toStdString();
            EXPECT_EQ(HeldRows(back), QStringList());
            // A page accepted over the record's settings is newer than them: told at this login only.
            EXPECT_EQ(back.contains(QStringLiteral("NewerPageInfo{///T}")), pageHeld && acceptCall);
            EXPECT_FALSE(Login(e, kFirst, QStringLiteral("pw111111")).contains(QStringLiteral("NewerPageInfo")));
            // Nothing the member stored is lost: the file the older log did not name is listed
            // when accepted, the newer log's when put back.
            const Album* album = member(kFirst).album(QStringLiteral("旅行"));
            ASSERT_NE(album, nullptr);
            EXPECT_TRUE(album->file(QStringLiteral("旧.jpg")));
            if (kind.part == &Hold::albums) {
                EXPECT_TRUE(album->file(QStringLiteral("新.jpg")));
            }
            EXPECT_TRUE(Send(e, QStringLiteral("GetDirInfo"), Who(member(kFirst))).startsWith(QStringLiteral("OK_0001_")));
            EXPECT_TRUE(Send(e, QStringLiteral("GetBlogList"), Who(member(kFirst)) << QStringLiteral("2000-01-01 00:00:00")
                                                                                  << QStringLiteral("2100-01-01 00:00:00"))
                            .contains(QStringLiteral("第一篇")));
            EXPECT_TRUE(Send(e, QStringLiteral("BuildAlbumDir"), Who(member(kFirst)) << QStringLiteral("新")).startsWith(QStringLiteral("OK_0001_")));
            EXPECT_TRUE(e.store().findByDomain(kLabel) == nullptr || e.store().findByDomain(kLabel)->name == kSecond);
            stop();
            Emulator& again = start();
            EXPECT_TRUE(said(kFirst).isEmpty()) << again.startNotices().join(QLatin1Char('\n')).toStdString();
            EXPECT_FALSE(again.store().isHeld(member(kFirst)));
            EXPECT_TRUE(member(kFirst).album(QStringLiteral("新")));
            stop();
        }
    }
}

// A publish whose record was never saved (killed in the save, its caller told it failed) leaves
// its page pending; with an older record put back, the held member's site shows the newest page
// that a saved record named, never the pending one, and accepting what stands takes that page.
TEST_F(Holds, AHeldPageIsNeverOneOfAPublishThatWasNotAcknowledged) {
    Emulator& first = start();
    Member& a = add(kFirst, QStringLiteral("pw111111"));
    ASSERT_EQ(first.logic().RegDomainNameV2(Who(a) << kLabel), QStringLiteral("OK_0001"));
    ASSERT_EQ(Publish(first, a, QStringLiteral("第一版")), QStringLiteral("OK_0001"));
    const QByteArray older = testsupport::readFile(record(kFirst));
    ASSERT_EQ(Publish(first, a, QStringLiteral("第二版")), QStringLiteral("OK_0001"));
    // What a publish killed in its record's save leaves: its page, pending, named by no record.
    const QString pending = path(QStringLiteral("members/first1/site-%1-0.html.new").arg(QDateTime::currentMSecsSinceEpoch() + 100000));
    testsupport::writeFile(pending, QStringLiteral("&x_;p&d_;未确认的版本&x_;/p&d_;").toUtf8());
    stop();
    testsupport::writeFile(record(kFirst), older);

    Emulator& held = start();
    ASSERT_TRUE(held.store().hold(member(kFirst)).page) << held.startNotices().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Visit(held, kLabel).contains(QStringLiteral("第二版"))) << Visit(held, kLabel).left(300).toStdString();
    EXPECT_TRUE(QFileInfo::exists(pending));
    ASSERT_EQ(Accept(held, kFirst).status, 200);
    EXPECT_FALSE(held.store().isHeld(member(kFirst)));
    EXPECT_TRUE(Visit(held, kLabel).contains(QStringLiteral("第二版")));
    EXPECT_FALSE(QFileInfo::exists(pending));
    ASSERT_EQ(Publish(held, member(kFirst), QStringLiteral("第三版")), QStringLiteral("OK_0001"));
    stop();
    Emulator& again = start();
    EXPECT_TRUE(said(kFirst).isEmpty()) << again.startNotices().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Visit(again, kLabel).contains(QStringLiteral("第三版")));
}

// The member's guard (how its home page is protected, its password) missing or damaged at a
// start with an older record, or one an earlier start made from that record: never made from
// it; the member is held for it, its site stays behind the question its record names or is not
// served, and the protection record is not read. The newer record put back wins: the member is
// served, its site asks the newest question, its login and protection record show it, the guard
// is written from it, and the start after says nothing. A guard that does not parse beside the
// newest record is written from that record.
TEST_F(Holds, AGuardMissingOrDamagedIsNeverMadeFromAnOlderRecordAndTheNewerRecordPutBackWins) {
    const QString guard = QStringLiteral("protection/first1.json");
    struct Case {
        const char* what;
        bool olderProtects;  // the older record names a question of its own
        std::function<void(Holds&)> fault;  // by the test's hand, while stopped
        const char* visitorMeets;  // empty: the site is not served
    };
    const Case cases[] = {
        {"the folder put back without protection/", false,
         [](Holds& t) { QDir(t.path(QStringLiteral("protection"))).removeRecursively(); }, ""},
        // (The page shown is newer than the record: the record's question does not guard it.)
        {"the first start of a folder that had no guard, its older record protected", true,
         [&guard](Holds& t) { QFile::remove(t.path(guard)); }, ""},
        {"a guard that does not parse", false, [&guard](Holds& t) { testsupport::writeFile(t.path(guard), "{\"key\": \"0a1b"); }, ""},
        {"the guard an earlier start made from the older record", false,
         [&guard](Holds& t) {
             testsupport::writeFile(t.path(guard), QJsonDocument(QJsonObject{{QStringLiteral("key"), QString()},
                                                                             {QStringLiteral("question"), QString()},
                                                                             {QStringLiteral("answer"), QString()}})
                                                       .toJson());
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir fresh;
        dir.swap(fresh);
        const QByteArray newest = protectedOverAnOlderRecord(c.olderProtects);
        if (HasFatalFailure()) return;
        c.fault(*this);

        Emulator& held = start();
        ASSERT_TRUE(held.store().hold(member(kFirst)).protection) << held.startNotices().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(said(kFirst).size(), 1);
        EXPECT_TRUE(said(kFirst)[0].contains(path(guard))) << said(kFirst)[0].toStdString();
        const QByteArray guardWhileHeld = testsupport::readFile(path(guard));
        const QString visit = Visit(held, kLabel);
        if (*c.visitorMeets) {
            EXPECT_TRUE(visit.contains(QString::fromUtf8(c.visitorMeets))) << visit.left(300).toStdString();
        } else {
            EXPECT_TRUE(visit.startsWith(QStringLiteral("503 "))) << visit.left(300).toStdString();
        }
        for (const QString& answer : {QString(), QStringLiteral("芝麻"), QStringLiteral("旧答案")})
            EXPECT_FALSE(Visit(held, kLabel, answer).contains(QStringLiteral("加密的网站"))) << answer.toStdString();
        EXPECT_FALSE(Visit(held, kLabel).contains(QStringLiteral("公开的网站")));
        EXPECT_EQ(Login(held, kFirst, QStringLiteral("pw111111")), QStringLiteral("__Login__Held__"));
        stop();
        // Nothing was made from the older record meanwhile.
        EXPECT_EQ(testsupport::readFile(path(guard)), guardWhileHeld);

        testsupport::writeFile(record(kFirst), newest);
        Emulator& e = start();
        EXPECT_FALSE(e.store().isHeld(member(kFirst))) << e.startNotices().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(said(kFirst).isEmpty()) << said(kFirst).join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Visit(e, kLabel).contains(QStringLiteral("暗号？"))) << Visit(e, kLabel).left(300).toStdString();
        EXPECT_FALSE(Visit(e, kLabel).contains(QStringLiteral("加密的网站")));
        EXPECT_TRUE(Visit(e, kLabel, QStringLiteral("芝麻")).contains(QStringLiteral("加密的网站")));
        const QString login = Login(e, kFirst, QStringLiteral("pw111111"));
        ASSERT_TRUE(login.startsWith(QStringLiteral("__Login__OK__"))) << login.left(100).toStdString();
        EXPECT_EQ(login.section(QStringLiteral("{/F}"), 15, 15), QStringLiteral("0a1b2c3d"));
        const QString info = Send(e, QStringLiteral("WebsiteEncryptionInfo"), Who(member(kFirst)));
        EXPECT_TRUE(info.contains(QStringLiteral("芝麻")) && info.contains(QStringLiteral("暗号？"))) << info.toStdString();
        const QJsonObject written = QJsonDocument::fromJson(testsupport::readFile(path(guard))).object();
        EXPECT_EQ(written[QStringLiteral("key")].toString(), QStringLiteral("0a1b2c3d"));
        EXPECT_EQ(qint64(written[QStringLiteral("record")].toDouble()), member(kFirst).recordGeneration);
        stop();
        Emulator& again = start();
        EXPECT_TRUE(said(kFirst).isEmpty()) << again.startNotices().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Visit(again, kLabel).contains(QStringLiteral("暗号？")));
        stop();
    }
    // Beside the newest record a guard that does not parse holds nobody: it is written from it.
    testsupport::writeFile(path(guard), "not a guard");
    Emulator& e = start();
    EXPECT_FALSE(e.store().isHeld(member(kFirst))) << e.startNotices().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Visit(e, kLabel).contains(QStringLiteral("暗号？")));
    EXPECT_EQ(QJsonDocument::fromJson(testsupport::readFile(path(guard))).object()[QStringLiteral("answer")].toString(), QStringLiteral("芝麻"));
    // An older record across a change that published nothing, its guard lost: its own page stays
    // behind its own question.
    const QByteArray protectedRecord = testsupport::readFile(record(kFirst));
    ASSERT_EQ(e.logic().EditPsw({kFirst, member(kFirst).digest, Md5Hex(QStringLiteral("pw222222")), member(kFirst).prefix}), QStringLiteral("OK_0001"));
    stop();
    testsupport::writeFile(record(kFirst), protectedRecord);
    QFile::remove(path(guard));
    Emulator& held = start();
    ASSERT_TRUE(held.store().hold(member(kFirst)).protection);
    EXPECT_FALSE(held.store().hold(member(kFirst)).page);
    EXPECT_TRUE(Visit(held, kLabel).contains(QStringLiteral("暗号？")));
    EXPECT_FALSE(Visit(held, kLabel).contains(QStringLiteral("加密的网站")));
    EXPECT_TRUE(Visit(held, kLabel, QStringLiteral("芝麻")).contains(QStringLiteral("加密的网站")));
}

// An older record put back across a password change with the member's guard lost as well: the
// accept takes the record's password (nothing kept the newest), and the operator gives the member
// a new one through the control API (refused while the member is held), which logs in and stays
// across the next start; the recovery page tells the member to ask the operator for one.
TEST_F(Holds, WhereTheGuardWasLostTheOperatorGivesTheMemberANewPassword) {
    {
        Emulator& first = start();
        Member& a = add(kFirst, QStringLiteral("oldpass1"));
        const QByteArray older = testsupport::readFile(record(kFirst));
        ASSERT_EQ(first.logic().EditPsw({a.name, a.digest, Md5Hex(QStringLiteral("newpass1")), a.prefix}), QStringLiteral("OK_0001"));
        stop();
        testsupport::writeFile(record(kFirst), older);
        QFile::remove(path(QStringLiteral("protection/first1.json")));

        Emulator& held = start();
        ASSERT_TRUE(held.store().hold(member(kFirst)).record);
        EXPECT_TRUE(held.store().hold(member(kFirst)).protection);
        EXPECT_EQ(Login(held, kFirst, QStringLiteral("newpass1")), QStringLiteral("__Login__Held__"));
        const HttpResponse refused = testsupport::RequestPage(held, QStringLiteral("127.0.0.1"), QStringLiteral("/__emulator/member"),
                                                              QStringLiteral("name=first1"), "POST", R"({"password":"given123"})");
        EXPECT_EQ(refused.status, 409) << refused.body.toStdString();
        ASSERT_EQ(Accept(held, kFirst).status, 200);
        const QString kept = QStringLiteral("oldpass1");
        const QString gone = QStringLiteral("newpass1");
        EXPECT_TRUE(Login(held, kFirst, kept).startsWith(QStringLiteral("__Login__OK__")));
        EXPECT_EQ(Login(held, kFirst, gone), QStringLiteral("__Login__False__"));
        EXPECT_EQ(QJsonDocument::fromJson(testsupport::readFile(record(kFirst))).object()[QStringLiteral("digest")].toString(), Md5Hex(kept));
        stop();
        Emulator& e = start();
        EXPECT_TRUE(said(kFirst).isEmpty()) << e.startNotices().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Login(e, kFirst, kept).startsWith(QStringLiteral("__Login__OK__")));
        // The operator's new password, which the member then changes to its own.
        const HttpResponse given = testsupport::RequestPage(e, QStringLiteral("127.0.0.1"), QStringLiteral("/__emulator/member"),
                                                            QStringLiteral("name=first1"), "POST", R"({"password":"given123"})");
        EXPECT_EQ(given.status, 200) << given.body.toStdString();
        EXPECT_TRUE(Login(e, kFirst, QStringLiteral("given123")).startsWith(QStringLiteral("__Login__OK__")));
        EXPECT_EQ(Login(e, kFirst, kept), QStringLiteral("__Login__False__"));
        stop();
        Emulator& again = start();
        EXPECT_TRUE(Login(again, kFirst, QStringLiteral("given123")).startsWith(QStringLiteral("__Login__OK__")));
        const HttpResponse recovery = testsupport::RequestPage(again, again.hosts().hostName(ServiceHost::Recovery),
                                                               QStringLiteral("/usersys/getbackpassword.aspx"), QStringLiteral("u=first1"));
        const QString page = QString::fromUtf8(recovery.body);
        EXPECT_TRUE(page.contains(QStringLiteral("请与服务器管理员联系")) && page.contains(QStringLiteral("新密码")) &&
                    page.contains(QStringLiteral("修改密码")))
            << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("given123")));
        stop();
    }
}

// The domain's file that does not parse: beside a record held as older it keeps the label from
// every other member and holds the record naming it; accepted, the member keeps its domain (the
// file is written from the accepted record). Beside the newest record it holds nobody: it is
// written from that record, and the site answers at the domain.
TEST_F(Holds, ADomainFileThatDoesNotParseIsNeverAnotherMembersAndIsWrittenFromARecordNothingHolds) {
    const QString file = QStringLiteral("domains/sharedsite.json");
    Emulator& first = start();
    Member& a = add(kFirst, QStringLiteral("pw111111"));
    add(kSecond, QStringLiteral("pw222222"));
    ASSERT_EQ(first.logic().RegDomainNameV2(Who(a) << kLabel), QStringLiteral("OK_0001"));
    const QByteArray older = testsupport::readFile(record(kFirst));
    ASSERT_EQ(Publish(first, a, QStringLiteral("公开的网站")), QStringLiteral("OK_0001"));
    stop();
    testsupport::writeFile(record(kFirst), older);
    testsupport::writeFile(path(file), "{\"member\": \"fir");

    Emulator& held = start();
    ASSERT_TRUE(held.store().hold(member(kFirst)).domain) << held.startNotices().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said(kFirst).join(QString()).contains(QStringLiteral("does not parse")));
    EXPECT_NE(Send(held, QStringLiteral("RegDomainNameV2"), Who(member(kSecond)) << kLabel), QStringLiteral("OK_0001"));
    EXPECT_TRUE(member(kSecond).domain.isEmpty());
    ASSERT_EQ(Accept(held, kFirst).status, 200);
    EXPECT_FALSE(held.store().isHeld(member(kFirst)));
    ASSERT_NE(held.store().findByDomain(kLabel), nullptr);
    EXPECT_EQ(held.store().findByDomain(kLabel)->name, kFirst);
    EXPECT_EQ(QJsonDocument::fromJson(testsupport::readFile(path(file))).object()[QStringLiteral("member")].toString(), kFirst);
    EXPECT_TRUE(Visit(held, kLabel).contains(QStringLiteral("公开的网站")));
    stop();

    testsupport::writeFile(path(file), "not a domain");
    Emulator& e = start();
    EXPECT_FALSE(e.store().isHeld(member(kFirst))) << e.startNotices().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(said(kFirst).isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson(testsupport::readFile(path(file))).object()[QStringLiteral("member")].toString(), kFirst);
    EXPECT_TRUE(Visit(e, kLabel).contains(QStringLiteral("公开的网站")));
    EXPECT_NE(Send(e, QStringLiteral("RegDomainNameV2"), Who(member(kSecond)) << kLabel), QStringLiteral("OK_0001"));
}

}  // namespace holds
