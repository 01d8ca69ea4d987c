/*
 * Checks the login flow's helpers against fixed expectations: input checks, reply-tag
 * classification and cleanup, exact message texts, the screen-size test, system notice handling,
 * ad page rotation and ad URL building. The notice tests build a three-column table with the
 * notices helper and record each handler call with NoticeLog, so one list comparison checks both
 * the actions and their order. The address tests run under a data-root fixture and install a
 * service configuration before building any URL, because the host and domain come from it.
 */
#include <gtest/gtest.h>

#include "login/loginflow.h"
#include "platform/serviceconfig.h"
#include "platform/vberror.h"
#include "support/fixtures.h"

#include <QStringList>

namespace {

// Column 0 gets the row index as text, column 1 the pair's first element (the on/off flag "1"/"0")
// and column 2 its second (URL or message); n pairs give an n-by-3 table.
Table notices(const QList<QPair<QString, QString>>& rows) {
    Table t(static_cast<int>(rows.size()), 3);
    for (int r = 0; r < rows.size(); ++r) {
        t(r, 0) = QString::number(r);
        t(r, 1) = rows[r].first;
        t(r, 2) = rows[r].second;
    }
    return t;
}

// What the notice handlers were asked to do, in order.
struct NoticeLog {
    QStringList events;
    // Both lambdas capture this, so the NoticeLog must outlive the handlers it returns.
    SysNoticeHandlers handlers() {
        return {[this](const QString& url) { events.append("page " + url); },
                [this](const QString& text) { events.append("msg " + text); }};
    }
};

}  // namespace

TEST(LoginInput, NameAndPasswordChecks) {
    struct Case {
        QString name, password;
        LoginInputProblem expected;
    };
    // Exactly 20 characters passes and 21 fails; the cases show the limit counts trimmed
    // characters, not UTF-8 bytes, and is checked before the password.
    const QString twenty(20, QLatin1Char('a'));
    const Case cases[] = {
        {twenty, "pw", LoginInputProblem::None},
        {"  " + twenty + "  ", "pw", LoginInputProblem::None},  // trimmed before counting
        {twenty + "b", "pw", LoginInputProblem::NameTooLong},
        {QString(20, QChar(0x4E2D)), "pw", LoginInputProblem::None},  // characters, not bytes
        {QString(21, QChar(0x4E2D)), "", LoginInputProblem::NameTooLong},  // length comes first
        {"   ", "pw", LoginInputProblem::NameEmpty},
        {"", "", LoginInputProblem::NameEmpty},
        {"alice", "   ", LoginInputProblem::PasswordEmpty},
        {"alice", " pw ", LoginInputProblem::None},
        {"..", "pw", LoginInputProblem::NameUnsafe},
        {" . ", "pw", LoginInputProblem::NameUnsafe},
        {"a/b", "pw", LoginInputProblem::NameUnsafe},
        {"..\\x", "pw", LoginInputProblem::NameUnsafe},
        {"a.b", "pw", LoginInputProblem::None},
    };
    // Printing name and password as "name|password" shows which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(CheckLoginInput(c.name, c.password), c.expected) << c.name.toStdString() << "|" << c.password.toStdString();
}

TEST(LoginReply, TagsAreTestedInOrder) {
    // The OK tag is looked for before any failure tag, so a reply carrying both is Ok; matching is
    // case-sensitive and an empty reply is Unknown.
    const QPair<QString, LoginReplyKind> cases[] = {
        {"__Login__OK__x", LoginReplyKind::Ok},
        {"__Login__False____Login__OK__", LoginReplyKind::Ok},  // success wins over a failure tag
        {"abc__Login__False__", LoginReplyKind::WrongPassword},
        {"__Login__DBFalse__", LoginReplyKind::DatabaseDown},
        {"__Login__Held__", LoginReplyKind::Held},
        {"__Login__Data_Error__", LoginReplyKind::BadInput},
        {"__login__ok__", LoginReplyKind::Unknown},  // case counts
        {"", LoginReplyKind::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyLoginReply(c.first), c.second) << c.first.toStdString();
}

TEST(LoginReply, TextLosesTagsAndGetsItsSeparatorsBack) {
    // Every OK tag is removed and each brace becomes an angle bracket, so "{/F}" turns into
    // "</F>".
    EXPECT_EQ(LoginReplyText("__Login__OK__a{/F}b{/F}{//R}T{///T}__Login__OK__"), "a</F>b</F><//R>T<///T>");
}

TEST(LoginMessages, ExactTexts) {
    // The name is quoted untrimmed, surrounding spaces included.
    EXPECT_EQ(LoginEditionRefusal(" Bob "),
              QStringLiteral("抱歉！“ Bob ”不是 Tavolin Pellion的注册用户，\r\r请您使用TavolinPellion的注册用户名登录和使用本软件。"));
    // The error number and description are joined with no separator between them.
    EXPECT_EQ(LoginFailureMessage(VbError(9, "Subscript out of range")),
              QStringLiteral("错误:9Subscript out of range\r\r遇到错误，请您稍后再试..."));
}

// A width of at most 1024 or a height of at most 768 is enough: 1000x1200 is small by width alone,
// 1280x720 by height alone, and 1025x769 is just past both.
TEST(LoginScreen, EitherDimensionAloneMakesTheScreenSmall) {
    EXPECT_TRUE(IsSmallScreen({1024, 768}));
    EXPECT_TRUE(IsSmallScreen({1280, 720}));
    EXPECT_TRUE(IsSmallScreen({1000, 1200}));
    EXPECT_FALSE(IsSmallScreen({1025, 769}));
    EXPECT_FALSE(IsSmallScreen({1920, 1080}));
}

TEST(LoginNotices, ActionsInOrderWithTheirTexts) {
    NoticeLog log;
    const Table t = notices({{"1", "http://p/0"}, {"0", "quit"}, {"1", "hello"}, {"1", "http://p/3"}, {"1", "real"}, {"1", "rn"}});
    // Row 1 is off, so nothing quits. Row 0's URL opens as given, but row 3 gets k1 and k2
    // appended from the user name and key. Row 4 shows because the second argument is "0", and the
    // sixth row is never read.
    EXPECT_TRUE(ProcessSysNotices(t, "0", "alice", "www7", log.handlers()));
    EXPECT_EQ(log.events, (QStringList{"page http://p/0", "msg hello", "page http://p/3?k1=alice&k2=www7", "msg real"}));
    // The member page's keys reach the service whole.
    log.events.clear();
    // Query values are percent-encoded: & becomes %26, # becomes %23 and % becomes %25.
    EXPECT_TRUE(ProcessSysNotices(t, "1", "a&b", "www#7%", log.handlers()));
    EXPECT_EQ(log.events[2], "page http://p/3?k1=a%26b&k2=www%237%25");
}

TEST(LoginNotices, RealNameDoneSuppressesRowFour) {
    NoticeLog log;
    const Table t = notices({{"0", ""}, {"0", ""}, {"0", ""}, {"0", ""}, {"1", "real"}});
    // With "1", row 4 is skipped. With rows 0 to 3 off, no handler runs and the call still returns
    // true.
    EXPECT_TRUE(ProcessSysNotices(t, "1", "alice", "www7", log.handlers()));
    EXPECT_TRUE(log.events.isEmpty());
}

TEST(LoginNotices, QuitNoticeStopsAfterItsMessage) {
    NoticeLog log;
    const Table t = notices({{"1", "p0"}, {"1", "bye"}, {"1", "later"}, {"1", "p3"}, {"1", "real"}});
    // An on row 1 shows its message, then returns false before rows 2 to 4 are read.
    EXPECT_FALSE(ProcessSysNotices(t, "0", "alice", "www7", log.handlers()));
    EXPECT_EQ(log.events, (QStringList{"page p0", "msg bye"}));
}

TEST(LoginNotices, ShortTableFailsWhereTheMissingRowIsReached) {
    NoticeLog log;
    const Table t = notices({{"0", ""}, {"0", ""}, {"1", "hello"}});
    try {
        // Row 2's message goes out before row 3 is looked up, so the out-of-range error comes
        // after that one event.
        ProcessSysNotices(t, "0", "alice", "www7", log.handlers());
        FAIL() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), VbError::SubscriptOutOfRange);
    }
    EXPECT_EQ(log.events, QStringList{"msg hello"});
}

TEST(LoginAds, LoginPageSequenceAcrossStarts) {
    // First start: page 0, stored 0; then a drawn page; then on by one, wrapping from 5 to 1.
    const auto draw3 = [] { return 3; };
    struct Case {
        QString stored, page, next;
    };
    // An empty stored value gives page 0 and stores 0. Stored 0 shows the drawn page 3 and stores
    // 4. Stored 4 and 5 show as they are, and 5 wraps to 1.
    const Case cases[] = {{"", "0", "0"}, {"0", "3", "4"}, {"4", "4", "5"}, {"5", "5", "1"}, {"1", "1", "2"}};
    for (const Case& c : cases) {
        const AdPick p = PickLoginAd(c.stored, draw3);
        EXPECT_EQ(p.page, c.page) << c.stored.toStdString();
        EXPECT_EQ(p.next, c.next) << c.stored.toStdString();
    }
    // A stored value that is not a number raises VbError.
    EXPECT_THROW(PickLoginAd("x", draw3), VbError);
}

TEST(LoginAds, WaitingPageSequence) {
    const auto draw2 = [] { return 2; };
    // Unlike the login page, an empty stored value here shows the drawn page straight away.
    EXPECT_EQ(PickWaitingAd("", draw2).page, "2");
    EXPECT_EQ(PickWaitingAd("0", draw2).next, "3");
    EXPECT_EQ(PickWaitingAd("5", draw2).page, "5");
    EXPECT_EQ(PickWaitingAd("5", draw2).next, "1");
}

class LoginAddresses : public testsupport::DataRootTest {};

TEST_F(LoginAddresses, AdvertisementPages) {
    ServiceConfig c = ServiceConfig::defaults();
    c.domain = "svc.test";
    c.advertisingHost = "ad";
    serviceconfig::set(c, false);
    const QDate d(2012, 12, 31);
    // The advertising host and domain join as "ad.svc.test". The login page URL carries no user
    // fields, while the waiting page adds the percent-encoded name and key as k2 and k3.
    EXPECT_EQ(LoginAdUrl("0", d), "http://ad.svc.test/pwtd/1254/loginad_0.html?k1=2.0");
    EXPECT_EQ(WaitingAdUrl("4", d, "alice", "www7"),
              "http://ad.svc.test/ad/kr/1254/loginad_4.html?k1=v1.0&k2=alice&k3=www7");
    EXPECT_EQ(WaitingAdUrl("4", d, "a#b", "www&7%"),
              "http://ad.svc.test/ad/kr/1254/loginad_4.html?k1=v1.0&k2=a%23b&k3=www%267%25");
}
