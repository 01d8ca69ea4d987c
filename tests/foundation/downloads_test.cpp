// The download list: fetched against a real local HTTP server.
#include "foundation/downloads.h"
#include "foundation/cachefiles.h"
#include "foundation/tabletext.h"
#include "foundation/ui/progressbarprogress.h"
#include "foundation/shareddata.h"
#include "platform/httpfetch.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/serviceconfig.h"
#include "platform/statereset.h"
#include "platform/vberror.h"
#include "support/filehttpserver.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

#include <cerrno>
#include <optional>

using testsupport::DataRootTest;
using testsupport::FileHttpServer;
using testsupport::filesIn;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// A progress bar that records what the download did with it.
class RecordingBar : public DownloadProgress {
public:
    // Holds the start value and the maximum that DownloadGridFiles reads to plan its steps; they
    // are also what value() and maximum() report.
    RecordingBar(double value, double maximum) : m_value(value), m_max(maximum) {}
    double value() const override { return m_value; }
    double maximum() const override { return m_max; }
    // Logs every value in call order, so a test can compare the whole sequence of steps and not
    // just the last one.
    void setValue(double v) override {
        m_value = v;
        values.append(v);
    }
    // Logs every visibility change: {true} means the bar was shown and left showing, and {true,
    // false} means it was shown and then hidden.
    void setVisible(bool v) override {
        visible = v;
        visibility.append(v);
    }
    // Only counts calls. The first test expects 10 for its nine rows.
    void refresh() override { ++refreshes; }
    QList<double> values;
    QList<bool> visibility;
    bool visible = false;
    int refreshes = 0;

private:
    double m_value, m_max;
};

// Builds a body with two fixed leading bytes and then the fill character. Bodies that differ in
// size or fill compare unequal, which lets the tests tell an old file from a fetched one.
QByteArray picture(int size, char fill = 'p') {
    QByteArray b(size, fill);
    b[0] = char(0xFF);
    b[1] = char(0xD8);
    return b;
}

}  // namespace

// Gives each test a thumbs folder under the data root and resets the shared grid grdT[0] to a
// header row of 7 columns.
class DownloadList : public DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        dir = root() + QStringLiteral("/thumbs/");
        QDir().mkpath(dir);
        // The grid is static and shared, so it is emptied and cut back to its header row before
        // each test. Rows added by addRow then start at 1, which is why the tests read rows from
        // 1.
        list().clear();
        list().setRows(1);
        list().setCols(7);
    }
    void TearDown() override {
        // Clears any session factory a test installed, as NoSessionJumpsToTheTarget does, so the
        // next test fetches normally.
        httpfetch::SetSessionFactory(nullptr);
        DataRootTest::TearDown();
    }
    // Returns a reference, so writes made through it land in the grid that DownloadGridFiles
    // reads.
    static Grid& list() { return frmDB::grdT[0]; }
    // Columns are 0 address, 1 local path, 2 expected size text, 3 skip flag and 4 result. Columns
    // 5 and 6 get filler values so a test can check that the pass leaves them alone.
    void addRow(const QString& url, const QString& local, const QString& size = QString(),
                const QString& skip = QString(), const QString& result = QString()) {
        list().addItem({url, local, size, skip, result, QStringLiteral("slot"), QStringLiteral("row")});
    }
    QString dir;
    FileHttpServer server;
};

TEST_F(DownloadList, EachKindOfRowAndTheProgressValues) {
    const QByteArray good = picture(5000);
    server.serve("/a.jpg", {200, good});
    server.serve("/html.jpg", {200, "<html><body>错误</body></html>", "text/html"});
    // The extra 3000 makes the server break this transfer off, giving row 4's dropped transfer.
    server.serve("/broken.jpg", {200, picture(9000, 'n'), "image/jpeg", 3000});
    server.serve("/empty.jpg", {200, QByteArray()});
    server.serve("/boom.jpg", {500, "<h1>Internal error</h1>", "text/html"});
    server.serve("/cached.jpg", {200, picture(10, 'x')});
    server.serve("/refetch.jpg", {200, picture(700, 'r')});

    const QByteArray old = picture(1234, 'o');
    // For each row, oldFile puts the same 1234-byte old body in place before the pass. size and
    // skip fill columns 2 and 3.
    const struct { const char* path; const char* file; bool oldFile; const char* size; const char* skip; } rows[] = {
        {"/a.jpg", "a.jpg", false, "5000", "1"},             // 1 fetched
        {"/missing.jpg", "missing.jpg", true, "", ""},        // 2 404: old file kept
        {"/html.jpg", "html.jpg", false, "", ""},             // 3 an error page
        {"/broken.jpg", "broken.jpg", true, "", ""},          // 4 dropped halfway: old file kept
        {"/empty.jpg", "empty.jpg", true, "", ""},            // 5 empty body: old file kept
        {"/boom.jpg", "boom.jpg", true, "", ""},              // 6 500
        {"/cached.jpg", "cached.jpg", true, "1234", "1"},     // 7 skipped: present with that size
        {"/refetch.jpg", "refetch.jpg", true, "01234", "1"},  // 8 size text differs: fetched again
        {"", "noaddress.jpg", false, "", ""},                 // 9 no address
    };
    // Each row starts with the result "kept", so a row the pass never writes to stays visibly
    // "kept", as row 7 does.
    for (const auto& r : rows) {
        if (r.oldFile) writeFile(dir + QLatin1String(r.file), old);
        // An empty path gives row 9 an empty address.
        addRow(*r.path ? server.url(QLatin1String(r.path)) : QString(), dir + QLatin1String(r.file),
               QLatin1String(r.size), QLatin1String(r.skip), QStringLiteral("kept"));
    }

    RecordingBar bar(10, 100);
    // The verdict follows the last row's file. Row 9 has no address, so its file never exists and
    // the call returns false.
    EXPECT_FALSE(DownloadGridFiles(bar, 90));  // the last row's file does not exist

    // The HTML row still reports "1": the result column records that a body was fetched and saved,
    // not that it is a valid picture.
    const char* results[] = {"1", "0", "1", "0", "0", "0", "kept", "1", "0"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(list().value(i + 1, 4), QLatin1String(results[i])) << "row " << i + 1;
    EXPECT_EQ(readFile(dir + "a.jpg"), good);
    EXPECT_EQ(readFile(dir + "missing.jpg"), old);
    EXPECT_TRUE(readFile(dir + "html.jpg").startsWith("<html>"));
    EXPECT_FALSE(IsDownloadedFileValid(dir + "html.jpg"));
    EXPECT_EQ(readFile(dir + "broken.jpg"), old);
    EXPECT_EQ(readFile(dir + "empty.jpg"), old);
    EXPECT_EQ(readFile(dir + "boom.jpg"), old);
    EXPECT_EQ(readFile(dir + "cached.jpg"), old);
    EXPECT_EQ(readFile(dir + "refetch.jpg"), picture(700, 'r'));
    EXPECT_FALSE(QFileInfo::exists(dir + "noaddress.jpg"));
    // Every file written or kept, and no temporary of a write left behind.
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("a.jpg"), QStringLiteral("boom.jpg"), QStringLiteral("broken.jpg"),
                                         QStringLiteral("cached.jpg"), QStringLiteral("empty.jpg"), QStringLiteral("html.jpg"),
                                         QStringLiteral("missing.jpg"), QStringLiteral("refetch.jpg")}));
    // Row 7 is skipped because its skip flag is set and the old file's 1234 bytes match its size
    // text. Row 8 is fetched because the text "01234" is not "1234", so the sizes are compared as
    // text.
    EXPECT_FALSE(server.requests().contains("/cached.jpg"));
    // The caller's own columns are untouched.
    EXPECT_EQ(list().value(3, 5), QStringLiteral("slot"));
    EXPECT_EQ(list().value(3, 6), QStringLiteral("row"));

    // From 10 towards 90 in nine equal steps; shown, not hidden (90 is not 100).
    QList<double> expected;
    // There is one step per row, skipped and address-less rows included. Going from 10 to 90 over
    // nine rows, step 1 is 10 + 80/9 ≈ 18.89 and step 9 lands exactly on 90.
    for (int i = 1; i <= 9; ++i) expected.append(10 + 80.0 * i / 9);
    ASSERT_EQ(bar.values.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(bar.values[i], expected[i]);
    // The bar is hidden only when the target reaches the maximum. Here the target is 90 and the
    // maximum 100, so it stays shown.
    EXPECT_EQ(bar.visibility, QList<bool>({true}));
    // That is one refresh for each of the nine rows plus one more.
    EXPECT_EQ(bar.refreshes, 10);
}

// Rows 1 and 2 both name files, so the last of them decides. That is a.jpg, which is valid, so the
// call returns true even though page.jpg holds HTML. The third row names no file and is passed
// over.
TEST_F(DownloadList, LastRowNamingAFileDecides) {
    server.serve("/page.html", {200, "<HTML>x</HTML>", "text/html"});
    server.serve("/a.jpg", {200, picture(100)});
    addRow(server.url("/page.html"), dir + "page.jpg");
    addRow(server.url("/a.jpg"), dir + "a.jpg");
    addRow(QString(), QString());  // names no file: ignored by the verdict
    RecordingBar bar(0, 100);
    EXPECT_TRUE(DownloadGridFiles(bar, 100));
    EXPECT_EQ(bar.visibility, QList<bool>({true, false}));

    // Swapping the order makes page.jpg the last named file, and its HTML content makes the
    // verdict false.
    list().setRows(1);
    addRow(server.url("/a.jpg"), dir + "a.jpg");
    addRow(server.url("/page.html"), dir + "page.jpg");
    RecordingBar again(0, 100);
    EXPECT_FALSE(DownloadGridFiles(again, 100));
}

// Both rows write one path in row order, so the file ends up holding the second body.
TEST_F(DownloadList, SamePathTwiceHoldsTheSecondResponse) {
    server.serve("/one.jpg", {200, picture(300, '1')});
    server.serve("/two.jpg", {200, picture(200, '2')});
    addRow(server.url("/one.jpg"), dir + "same.jpg");
    addRow(server.url("/two.jpg"), dir + "same.jpg");
    RecordingBar bar(0, 100);
    EXPECT_TRUE(DownloadGridFiles(bar, 90));
    EXPECT_EQ(readFile(dir + "same.jpg"), picture(200, '2'));
}

// With no rows, no value is ever set. The target of 100 equals the maximum, so the bar is shown
// and then hidden, and the call returns false.
TEST_F(DownloadList, EmptyListShowsTheBarAndKeepsItsValue) {
    RecordingBar bar(37, 100);
    EXPECT_FALSE(DownloadGridFiles(bar, 100));
    EXPECT_TRUE(bar.values.isEmpty());
    EXPECT_EQ(bar.visibility, QList<bool>({true, false}));
    EXPECT_TRUE(server.requests().isEmpty());
}

// The start of 95 is already above the target of 90, so the end point becomes 96. Two rows reach
// it in half steps: 95.5, then 96.
TEST_F(DownloadList, BarAlreadyPastTheTargetNeverPassesItsMaximum) {
    server.serve("/a.jpg", {200, picture(50)});
    addRow(server.url("/a.jpg"), dir + "a.jpg");
    addRow(server.url("/a.jpg"), dir + "b.jpg");
    RecordingBar high(95, 100);  // target 90 < 95: becomes 96
    DownloadGridFiles(high, 90);
    EXPECT_EQ(high.values, QList<double>({95.5, 96}));

    // A bar that starts at its maximum gets an end point of 101, which lies past the maximum, so
    // no value is set at all.
    RecordingBar full(100, 100);  // target 101: no step fits under the maximum
    DownloadGridFiles(full, 90);
    EXPECT_TRUE(full.values.isEmpty());

    // The target is scaled to the maximum: 90% of 9 is 8.1, which rounds to 8. The start of 2.5
    // rounds to 2, so two rows step by 3, giving 5 and then 8.
    RecordingBar rounded(2.5, 9);  // start 2 (half to even), target round(8.1) = 8
    DownloadGridFiles(rounded, 90);
    EXPECT_EQ(rounded.values, QList<double>({5, 8}));
}

// A factory that yields no session means nothing is fetched. The bar jumps straight to the target,
// 50% of 200 = 100, and the row keeps "kept".
TEST_F(DownloadList, NoSessionJumpsToTheTarget) {
    httpfetch::SetSessionFactory([] { return std::unique_ptr<httpfetch::Session>(); });
    addRow(server.url("/a.jpg"), dir + "a.jpg", QString(), QString(), QStringLiteral("kept"));
    RecordingBar bar(10, 200);
    EXPECT_FALSE(DownloadGridFiles(bar, 50));
    EXPECT_EQ(bar.values, QList<double>({100}));
    EXPECT_EQ(bar.visibility, QList<bool>({true}));
    EXPECT_EQ(list().value(1, 4), QStringLiteral("kept"));
}

TEST_F(DownloadList, AFailedSaveKeepsTheOldFileAndAStoredTmpFile) {
    const QByteArray fresh = picture(3000, 'n');
    server.serve("/a.jpg", {200, fresh});
    server.serve("/broken.jpg", {200, picture(9000, 'b'), "image/jpeg", 3000});
    const QString target = dir + QStringLiteral("a.jpg");
    const QByteArray old = picture(100, 'o');
    writeFile(target, old);
    writeFile(target + ".tmp", "a stored file of that name");
    const struct {
        const char* name;
        const char* url;
        std::optional<paths::SafeWriteStep> fault;
        const char* result;  // column 4 afterwards
    } cases[] = {
        {"file cannot be made", "/a.jpg", paths::SafeWriteStep::Open, "0"},
        {"a piece cannot be written", "/a.jpg", paths::SafeWriteStep::Write, "0"},
        {"sync fails", "/a.jpg", paths::SafeWriteStep::Sync, "0"},
        {"rename fails", "/a.jpg", paths::SafeWriteStep::Rename, "0"},
        {"transfer breaks off midway", "/broken.jpg", std::nullopt, "0"},
        {"fetched", "/a.jpg", std::nullopt, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        list().setRows(1);
        addRow(server.url(QLatin1String(c.url)), target, QString(), QString(), QStringLiteral("kept"));
        // The fault lives in a local optional, so it lasts only for this case's pass and is
        // destroyed at the end of the iteration.
        std::optional<paths::SafeWriteFault> fault;
        if (c.fault) fault.emplace(target, *c.fault);
        RecordingBar bar(0, 100);
        DownloadGridFiles(bar, 90);
        // A write that fails for a cause other than the disk's is the cache writer's box; the
        // pass goes on.
        EXPECT_EQ(prompts.messages(), c.fault ? QStringList{paths::LocalFileWriteMessage(target, EIO)} : QStringList());
        EXPECT_EQ(list().value(1, 4), QLatin1String(c.result));
        // Only the successful fetch replaces the old body.
        EXPECT_EQ(readFile(target), QLatin1String(c.result) == QLatin1String("1") ? fresh : old);
        EXPECT_EQ(readFile(target + ".tmp"), QByteArray("a stored file of that name"));
        EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("a.jpg"), QStringLiteral("a.jpg.tmp")}));
    }
}

// The missing folders new/album are created on the way. blocker is a file, so a path beneath it
// fails with ENOTDIR: that row gets "0" and no fetch, and as the last row it makes the verdict
// false.
TEST_F(DownloadList, AMissingFolderIsMadeAndAnUnwritablePathIsToldAndNotFetched) {
    server.serve("/a.jpg", {200, picture(50)});
    addRow(server.url("/a.jpg"), dir + "new/album/a.jpg");
    writeFile(dir + "blocker", "a file where a folder should be");
    addRow(server.url("/a.jpg"), dir + "blocker/a.jpg");
    RecordingBar bar(0, 100);
    EXPECT_FALSE(DownloadGridFiles(bar, 90));
    EXPECT_EQ(list().value(1, 4), QStringLiteral("1"));
    EXPECT_EQ(readFile(dir + "new/album/a.jpg"), picture(50));
    EXPECT_EQ(list().value(2, 4), QStringLiteral("0"));
    EXPECT_EQ(prompts.messages(), QStringList{paths::LocalFileWriteMessage(dir + "blocker/a.jpg", ENOTDIR)});
}

// On a full disk or a refused folder the thumbnail is no error: the run holds it, the readers
// find it, and the member is told once for the whole run.
TEST_F(DownloadList, AFileTheDiskRefusesIsHeldForTheRunAndToldOnce) {
    const QByteArray body = picture(300, 'h');
    server.serve("/a.jpg", {200, body});
    server.serve("/b.jpg", {200, body});
    // Both a full disk and a refused folder must behave the same way.
    for (const int error : {ENOSPC, EACCES}) {
        SCOPED_TRACE(error);
        // Resets all shared state, so each error case starts the same way.
        ResetAllState();
        prompts.clear();
        QFile::remove(dir + "a.jpg");
        QFile::remove(dir + "b.jpg");
        list().setRows(1);
        list().setCols(7);
        // Row 1 has its size and skip flag set, but its file was just removed, so it has to be
        // fetched.
        addRow(server.url("/a.jpg"), dir + "a.jpg", QString::number(body.size()), QStringLiteral("1"));
        addRow(server.url("/b.jpg"), dir + "b.jpg");
        {
            // The fault covers the folder only inside this block. The second pass below runs
            // without it.
            const paths::FullDiskFault full(dir, error);
            RecordingBar bar(0, 100);
            // The call returns true even though neither file reaches the disk, because the verdict
            // accepts the copy held for the run.
            EXPECT_TRUE(DownloadGridFiles(bar, 90));
        }
        EXPECT_EQ(list().value(1, 4), QStringLiteral("1"));
        EXPECT_EQ(list().value(2, 4), QStringLiteral("1"));
        EXPECT_FALSE(QFileInfo::exists(dir + "a.jpg"));
        EXPECT_EQ(ReadCacheFile(dir + "a.jpg"), body);
        EXPECT_EQ(CacheFileSize(dir + "b.jpg"), body.size());
        // Two refused rows produce a single message.
        EXPECT_EQ(prompts.messages(), QStringList{paths::WriteFailureText(dir + "a.jpg", error)});
        // A second pass finds the held copy of that size and fetches nothing.
        const qsizetype served = server.requests().size();
        list().setRows(1);
        addRow(server.url("/a.jpg"), dir + "a.jpg", QString::number(body.size()), QStringLiteral("1"));
        RecordingBar bar(0, 100);
        EXPECT_TRUE(DownloadGridFiles(bar, 90));
        EXPECT_EQ(server.requests().size(), served);
    }
}

// The pointer overload drives a real widget: a target of 90 leaves it visible at 90, and a target
// equal to its maximum hides it.
TEST_F(DownloadList, WorksWithAProgressBarWidget) {
    server.serve("/a.jpg", {200, picture(50)});
    addRow(server.url("/a.jpg"), dir + "a.jpg");
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.setValue(10);
    EXPECT_TRUE(DownloadGridFiles(&bar, 90));
    EXPECT_EQ(bar.value(), 90);
    EXPECT_FALSE(bar.isHidden());
    DownloadGridFiles(&bar, 100);
    EXPECT_TRUE(bar.isHidden());
}

// The proxy setting points at the local server, and the file is registered under the full address.
// The fetch can therefore succeed only if the request goes through the proxy.
TEST_F(DownloadList, ThroughTheConfiguredProxy) {
    ServiceConfig config = serviceconfig::current();
    config.proxy = QStringLiteral("127.0.0.1:%1").arg(server.port());
    serviceconfig::set(config, false);
    server.serve("http://thumbs.sitehost.test/a.jpg", {200, picture(80)});
    addRow(QStringLiteral("http://thumbs.sitehost.test/a.jpg"), dir + "a.jpg");
    RecordingBar bar(0, 100);
    EXPECT_TRUE(DownloadGridFiles(bar, 90));
    EXPECT_EQ(readFile(dir + "a.jpg"), picture(80));
}

// With a one-second timeout, the stalled transfer fails, its old file stays in place, and the next
// row is still fetched.
TEST_F(DownloadList, StalledTransferTimesOut) {
    ServiceConfig config = serviceconfig::current();
    config.timeoutSeconds = 1;
    serviceconfig::set(config, false);
    server.serve("/stall.jpg", {200, picture(4000), "image/jpeg", 1000, true});
    server.serve("/a.jpg", {200, picture(60)});
    writeFile(dir + "stall.jpg", "old");
    addRow(server.url("/stall.jpg"), dir + "stall.jpg");
    addRow(server.url("/a.jpg"), dir + "a.jpg");
    RecordingBar bar(0, 100);
    EXPECT_TRUE(DownloadGridFiles(bar, 90));
    EXPECT_EQ(list().value(1, 4), QStringLiteral("0"));
    EXPECT_EQ(readFile(dir + "stall.jpg"), QByteArray("old"));
    EXPECT_EQ(list().value(2, 4), QStringLiteral("1"));
}

class DownloadedFile : public DataRootTest {};

// The HTML check ignores case and leading blank lines, and it joins lines before testing, so a tag
// split by CRLF is still found. A bare head element and an empty file both count as valid.
TEST_F(DownloadedFile, HtmlPagesAreNotValid) {
    const struct { const char* name; QByteArray content; bool valid; } cases[] = {
        {"pic.jpg", picture(400), true},
        {"upper.jpg", "<HTML><BODY>404</BODY></HTML>", false},
        {"lower.jpg", "\r\n<!doctype html>\r\n<html><body>x</body></html>", false},
        {"split.jpg", "<HT\r\nML>", false},  // lines are joined before the test
        {"head.jpg", "<head><title>x</title></head>", true},
        {"empty.jpg", "", true},
    };
    for (const auto& c : cases) {
        const QString path = root() + QLatin1Char('/') + QLatin1String(c.name);
        writeFile(path, c.content);
        EXPECT_EQ(IsDownloadedFileValid(path), c.valid) << c.name;
    }
    // A missing path and a folder are both invalid, and none of these checks raises a message.
    EXPECT_FALSE(IsDownloadedFileValid(root() + QStringLiteral("/missing.jpg")));
    EXPECT_FALSE(IsDownloadedFileValid(root()));  // a folder is no file
    EXPECT_TRUE(prompts.records().isEmpty());
}
