// The album-list and file-list caches against the emulator: when the service is read, what the
// cache files hold, and what a failed read leaves.
#include "albums/albumcache.h"
#include "albums/loadalbumlist.h"
#include "foundation/cipher.h"
#include "foundation/servicecall.h"
#include "foundation/tabletext.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"
#include "support/publishfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace testsupport;

namespace {
// The album-list failure prompt exactly as expected. It is compared whole against
// prompts.messages(), so any change of wording in the loader fails these tests.
const QString kListFailed = QStringLiteral("读取相册信息失败！无法获得最新的相册信息，请您稍后再试。");
// The file-list failure prompt, compared whole in the same way.
const QString kFilesFailed = QStringLiteral("读取文件信息失败！无法获得最新的文件信息，请您稍后再试。");
}  // namespace

// Each test starts from a member whose service store holds the album 旅行 with one file, a.jpg, and
// whose home albums name that album in slot 1.
class AlbumCacheTest : public PublishTest {
protected:
    // PublishTest::SetUp must run first because it builds the emulator and member used below.
    // Login field 7 is then set to the member's album stamp, which is the value the list cache is
    // checked against and written into the stamp file.
    void SetUp() override {
        PublishTest::SetUp();
        WithoutDemoSamples(member());
        emu::MemberStore& store = emulator().server().store();
        store.storeFile(member(), QStringLiteral("旅行"), QStringLiteral("a.jpg"), "x", QString(), store.newStamp());
        member().homeAlbums = QStringList{QString(), QStringLiteral("旅行")};
        SetLoginField(7, member().albumStamp);
    }
    // Counts recorded GetDirInfo calls, that is, how often the album list really came from the
    // service rather than the cache.
    int listReads() { return emulator().calls(QStringLiteral("GetDirInfo")).size(); }
    // Counts recorded GetDirFileInfo calls, one for each per-album file list actually read from
    // the service.
    int fileReads() { return emulator().calls(QStringLiteral("GetDirFileInfo")).size(); }
    static QString cache(const QString& name) { return AlbumCachePath(name); }
    // Cache files are written encrypted with DataFileKey, so they are decrypted before their text
    // is compared.
    static QString decrypted(const QString& path) { return DecryptBytes(readFile(path), DataFileKey); }
};

// LoadAlbumList returns true only when it read the service; a cache hit and a failure both return
// false. The read counts below pin down which happened.
TEST_F(AlbumCacheTest, TheListIsReadOnceThenFromTheCacheUntilTheStampChanges) {
    // A cache of the current stamp from an earlier run: the first call of a run reads anyway.
    WriteEncryptedText(QStringLiteral("旧</F><//R>DirInfo<///T>"), cache(AlbumListFileName));
    // The stamp file already matches login field 7, yet the call below still reads the service.
    // The stamp alone does not make the cache current; labDownDirFlag, still unset this run, does.
    WriteEncryptedText(LoginField(7) + QStringLiteral("</F><//R>DirTime<///T>"), cache(AlbumListStampFileName));

    // This is the first call of the run, so it reads: the count becomes 1, the flag becomes "1",
    // and the stale "旧" cache is replaced.
    EXPECT_TRUE(LoadAlbumList());
    EXPECT_EQ(listReads(), 1);
    EXPECT_EQ(frm个人网站Labels::labDownDirFlag, QStringLiteral("1"));
    ASSERT_EQ(AlbumList.rows(), 2);
    EXPECT_EQ(AlbumList.value(1, 0), QStringLiteral("旅行"));
    EXPECT_EQ(HomeAlbums.value(0, 1), QStringLiteral("旅行"));
    // HomeAlbums is always 15 columns wide here; the reply-without-home test checks the same
    // width.
    EXPECT_EQ(HomeAlbums.cols(), 15);
    // Both tables in the list file, the stamp in the stamp file, exactly.
    const QString listText = decrypted(cache(AlbumListFileName));
    // A single list file holds both the DirInfo and HomeAlbum tables, so one cache hit restores
    // both.
    EXPECT_TRUE(listText.contains(QStringLiteral("DirInfo<///T>")));
    EXPECT_TRUE(listText.contains(QStringLiteral("HomeAlbum<///T>")));
    EXPECT_EQ(decrypted(cache(AlbumListStampFileName)), LoginField(7) + QStringLiteral("</F><//R>DirTime<///T>"));

    // Both tables are nulled so that the next call can only refill them from the cache file, not
    // from memory.
    AlbumList = Table::null();
    HomeAlbums = Table::null();
    // The flag is "1" and the stamp matches, so the cache is used: false is returned and no read
    // is made.
    EXPECT_FALSE(LoadAlbumList());
    EXPECT_EQ(listReads(), 1);
    EXPECT_EQ(AlbumList.value(1, 0), QStringLiteral("旅行"));
    EXPECT_EQ(HomeAlbums.value(0, 1), QStringLiteral("旅行"));

    // An upload elsewhere changed the stamp.
    SetLoginField(7, QStringLiteral("1900-01-01 01:01:01"));
    // Login field 7 no longer matches the stamp file, so the list is read (count 2). The call
    // after it hits the refreshed cache and leaves the count at 2.
    EXPECT_TRUE(LoadAlbumList());
    EXPECT_EQ(listReads(), 2);
    EXPECT_FALSE(LoadAlbumList());
    EXPECT_EQ(listReads(), 2);
    // GetDirInfo is called with the user name and login fields 5 and 6, in that order.
    EXPECT_EQ(emulator().calls(QStringLiteral("GetDirInfo"))[0].args,
              (QStringList{CurrentUserName, LoginField(5), LoginField(6)}));
    // Neither a read nor a cache hit shows a prompt.
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// The cache counts as current only if the stamp file exists and holds a DirTime table equal to
// login field 7. Removing the file forces read 2; a table named Other forces read 3.
TEST_F(AlbumCacheTest, AStampFileWithoutItsTableOrMissingMeansARead) {
    ASSERT_TRUE(LoadAlbumList());
    QFile::remove(cache(AlbumListStampFileName));
    EXPECT_TRUE(LoadAlbumList());
    // The value "x" is made equal to login field 7 just below, so only the table name keeps this
    // stamp from matching.
    WriteEncryptedText(QStringLiteral("x</F><//R>Other<///T>"), cache(AlbumListStampFileName));
    SetLoginField(7, QStringLiteral("x"));
    EXPECT_TRUE(LoadAlbumList());
    EXPECT_EQ(listReads(), 3);
}

TEST_F(AlbumCacheTest, AReplyWithoutTheHomeFrameGivesFifteenEmptySlotsFreshOrCached) {
    // The reply carries one DirInfo row and no HomeAlbum table. Replies use the {/F} {//R} {///T}
    // separators, while cache text uses </F> <//R> <///T>.
    emulator().scriptReply(QStringLiteral("GetDirInfo"), QStringLiteral("OK_0001_旅行{/F}1{/F}{//R}DirInfo{///T}"));
    ASSERT_TRUE(LoadAlbumList());
    // A reply with no home table still yields a 1×15 empty table, and the cached copy restores the
    // same shape.
    EXPECT_EQ(HomeAlbums, Table(1, 15));
    HomeAlbums = Table::null();
    EXPECT_FALSE(LoadAlbumList());  // from the cache
    EXPECT_EQ(HomeAlbums, Table(1, 15));
}

// First, with no cache at all, a refused read leaves AlbumList null, shows one titled prompt and
// does not set the flag.
TEST_F(AlbumCacheTest, ARefusedReadKeepsTheCachedList) {
    emulator().scriptReply(QStringLiteral("GetDirInfo"), QStringLiteral("Error_0001"));
    EXPECT_FALSE(LoadAlbumList());
    EXPECT_EQ(prompts.messages(), QStringList{kListFailed});
    EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
    EXPECT_TRUE(AlbumList.isNull());
    EXPECT_EQ(frm个人网站Labels::labDownDirFlag, QStringLiteral("0"));
    // No stamp file is written on failure, so a failed read never marks a cache current.
    EXPECT_FALSE(QFile::exists(cache(AlbumListStampFileName)));

    ASSERT_TRUE(LoadAlbumList());
    AlbumList = Table::null();
    HomeAlbums = Table::null();
    // An empty login stamp makes the cache stale, so the next call tries the service.
    SetLoginField(7, QString());
    // Without the underscore, this reply is not accepted as a list, so the loader falls back to
    // the cached file.
    emulator().scriptReply(QStringLiteral("GetDirInfo"), QStringLiteral("OK_0001"));  // not "OK_0001_"
    EXPECT_FALSE(LoadAlbumList());
    EXPECT_EQ(AlbumList.value(1, 0), QStringLiteral("旅行"));
    EXPECT_TRUE(HomeAlbums.isNull());  // only the list comes back from the cache

    // Hiding the imgser001 service description makes the call fail at the network level, which is
    // counted in netErrors.
    emulator().hideWsdl(QStringLiteral("imgser001"));
    EXPECT_FALSE(LoadAlbumList());
    EXPECT_EQ(netErrors, 1);
}

// A member the service holds (its album log lost while its album folders stand, so what it keeps
// is not known): the service refuses its album and file lists as held rather than telling them
// empty, and the program says the service holds them for now, naming each, and keeps the lists it
// cached.
TEST_F(AlbumCacheTest, AHeldMembersListsAreRefusedAndTheCachedListsStay) {
    // Both caches are filled from a normal service first. The four cache files are then
    // snapshotted byte for byte, along with the two tables.
    ASSERT_TRUE(LoadAlbumList());
    ASSERT_TRUE(LoadAlbumFileList(QStringLiteral("旅行")));
    // 旅行.dat is the album's own file-list cache, at the path AlbumFileListPath gives for that
    // name.
    const QStringList caches{AlbumListFileName, AlbumListStampFileName, FileListStampsFileName, QStringLiteral("旅行.dat")};
    QMap<QString, QByteArray> cached;
    for (const QString& name : caches) cached.insert(name, readFile(cache(name)));
    const Table albums = AlbumList;
    const Table files = AlbumFiles;

    // The same member on a service started on a copy of its folder without its album log.
    ASSERT_TRUE(emulator().server().save());
    QTemporaryDir held;
    ASSERT_TRUE(held.isValid());
    const QString from = emulator().dataDir() + QStringLiteral("/members/") + member().name;
    const QString to = held.path() + QStringLiteral("/members/") + member().name;
    // Every file under the member's folder, hidden ones included, is copied recursively, keeping
    // its relative path under the new data directory.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        writeFile(to + QLatin1Char('/') + QDir(from).relativeFilePath(file), readFile(file));
    }
    // Without albums.log, the second service treats the member as held, as asserted just below.
    ASSERT_TRUE(QFile::remove(to + QStringLiteral("/albums.log")));
    emu::Options options;
    options.dataDir = held.path();
    options.domain = emulator().domain();
    emu::Emulator service(options);
    const emu::Member* m = service.store().find(member().name);
    ASSERT_TRUE(m && service.store().isHeld(*m));
    ASSERT_TRUE(service.listen());
    // The program's calls are routed to the second service by pointing the proxy at its port,
    // leaving the rest of the configuration as it was.
    ServiceConfig c = emulator().config();
    c.proxy = QStringLiteral("127.0.0.1:") + QString::number(service.port());
    serviceconfig::set(c, false);

    frm个人网站Labels::labDownDirFlag = QStringLiteral("0");  // the list is read again
    prompts.clear();
    // The held service refuses the list, so false is returned and AlbumList is left equal to the
    // snapshot.
    EXPECT_FALSE(LoadAlbumList());
    EXPECT_EQ(AlbumList, albums);
    // A new stamp of the album: its file list is read again.
    for (int r = 0; r < AlbumList.rows(); ++r)
        if (AlbumList.value(r, AlbumListField::Name) == QStringLiteral("旅行"))
            AlbumList.set(r, AlbumListField::Stamp, QStringLiteral("2030-01-01 00:00:00"));
    // The changed stamp makes the cached file list stale, so a read is tried and refused;
    // AlbumFiles keeps the cached rows.
    EXPECT_FALSE(LoadAlbumFileList(QStringLiteral("旅行")));
    EXPECT_EQ(AlbumFiles, files);
    EXPECT_EQ(prompts.messages(), (QStringList{HeldReadMessage(QStringLiteral("相册列表")),
                                               HeldReadMessage(QStringLiteral("相册“旅行”的文件列表"))}));
    // Every cache file is byte-identical to its snapshot, so a refused read rewrites nothing.
    for (const QString& name : caches) EXPECT_EQ(readFile(cache(name)), cached.value(name)) << name.toStdString();
    QStringList replies;
    for (const emu::CallRecord& call : service.control().calls) replies << call.method + QLatin1Char(' ') + call.reply;
    // Exactly two calls reached the held service, and both answered Error_0030_DirInfo.
    EXPECT_EQ(replies, (QStringList{QStringLiteral("GetDirInfo Error_0030_DirInfo"), QStringLiteral("GetDirFileInfo Error_0030_DirInfo")}));
}

// A non-empty folder is left at the list file's path so that writing the list fails.
TEST_F(AlbumCacheTest, AListFileThatCannotBeWrittenIsNotMarkedCurrent) {
    ASSERT_TRUE(LoadAlbumList());
    const QString oldStamp = decrypted(cache(AlbumListStampFileName));
    // Something that is no file stands where the list file goes.
    QFile::remove(cache(AlbumListFileName));
    QDir().mkpath(cache(AlbumListFileName) + QStringLiteral("/blocked"));
    SetLoginField(7, QStringLiteral("2030-01-01 00:00:00"));
    prompts.clear();
    EXPECT_TRUE(LoadAlbumList());
    // The prompt names F01.dat, the list file whose path is blocked.
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("遇到意外错误！请您退出软件后重新登录本软件再试。\r\r同名的文件夹已存在，无法写入文件 F01.dat。")});
    // The stamp file keeps its old value because the list was not stored, so the cache is never
    // marked current with the new stamp.
    EXPECT_EQ(decrypted(cache(AlbumListStampFileName)), oldStamp);
    EXPECT_TRUE(LoadAlbumList());  // still not current: read again
    // Three reads: the one before blocking and both calls after it.
    EXPECT_EQ(listReads(), 3);
}

// Each album's file list is cached under the stamp its row in AlbumList carries in column 6.
TEST_F(AlbumCacheTest, FileListsAreCachedPerAlbumStamp) {
    ASSERT_TRUE(LoadAlbumList());
    const QString reply = QStringLiteral("OK_0001_http://img/a.jpg{/F}描述{/F}1{/F}t{/F}9{/F}0{/F}{/F}{/F}{/F}a.jpg{/F}{//R}FileInfo{///T}");
    // An album missing from AlbumList is not sent to the service: the call returns false and no
    // read is made.
    EXPECT_FALSE(LoadAlbumFileList(QStringLiteral("没有的相册")));
    EXPECT_EQ(fileReads(), 0);

    emulator().scriptReply(QStringLiteral("GetDirFileInfo"), reply, 2);
    EXPECT_TRUE(LoadAlbumFileList(QStringLiteral("旅行")));
    EXPECT_EQ(AlbumFiles.value(0, 1), QStringLiteral("描述"));
    // For example, 旅行's column-6 stamp is written as the row 旅行</F>stamp in the stamps file's
    // DirTime table.
    const QString stamp = AlbumList.value(1, 6);
    EXPECT_EQ(decrypted(cache(FileListStampsFileName)),
              QStringLiteral("旅行</F>") + stamp + QStringLiteral("</F><//R>DirTime<///T>"));
    AlbumFiles = Table::null();
    EXPECT_FALSE(LoadAlbumFileList(QStringLiteral("旅行")));
    EXPECT_EQ(fileReads(), 1);
    EXPECT_EQ(AlbumFiles.value(0, 9), QStringLiteral("a.jpg"));

    // A second album: every row now carries three fields.
    EXPECT_TRUE(LoadAlbumFileList(QStringLiteral("www网站素材")));
    // The stamps file is read back as a table to count its rows and columns.
    const Table stamps = ReadTableFile(cache(FileListStampsFileName), QStringLiteral("DirTime"));
    ASSERT_EQ(stamps.rows(), 2);
    EXPECT_EQ(stamps.cols(), 3);
    EXPECT_EQ(stamps.value(1, 0), QStringLiteral("www网站素材"));

    emulator().scriptReply(QStringLiteral("GetDirFileInfo"), QStringLiteral("Error_0002"));
    // Giving 旅行 a new stamp makes its cache stale, so the refused read below is attempted.
    AlbumList.set(1, 6, QStringLiteral("new stamp"));
    EXPECT_FALSE(LoadAlbumFileList(QStringLiteral("旅行")));
    EXPECT_EQ(prompts.messages(), QStringList{kFilesFailed});
    // The read failed, so the cached rows for 旅行 are loaded instead.
    EXPECT_EQ(AlbumFiles.value(0, 1), QStringLiteral("描述"));  // the cached list
}

// After 旅行's list has been loaded, a failed read of an album with no cache must leave AlbumFiles
// null, not still holding 旅行's rows.
TEST_F(AlbumCacheTest, AFailedReadOfAnAlbumWithoutCacheNeverLeavesAnotherAlbumsFiles) {
    ASSERT_TRUE(LoadAlbumList());
    const QString other = QStringLiteral("www网站素材");
    ASSERT_TRUE(LoadAlbumFileList(QStringLiteral("旅行")));
    ASSERT_EQ(AlbumFiles.value(0, 9), QStringLiteral("a.jpg"));

    emulator().scriptReply(QStringLiteral("GetDirFileInfo"), QStringLiteral("Error_0002"));
    EXPECT_FALSE(LoadAlbumFileList(other));
    EXPECT_EQ(prompts.messages(), QStringList{kFilesFailed});
    EXPECT_TRUE(AlbumFiles.isNull());

    // Returns false because it is a cache hit, not a read; the rows come from 旅行.dat.
    EXPECT_FALSE(LoadAlbumFileList(QStringLiteral("旅行")));  // from its cache
    ASSERT_EQ(AlbumFiles.value(0, 9), QStringLiteral("a.jpg"));
    emulator().hideWsdl(QStringLiteral("imgser001"));
    // A network failure gives the same result: netErrors is counted once and AlbumFiles stays
    // null.
    EXPECT_FALSE(LoadAlbumFileList(other));
    EXPECT_EQ(netErrors, 1);
    EXPECT_TRUE(AlbumFiles.isNull());
}

TEST_F(AlbumCacheTest, AlbumNamesNeverBecomeOtherFiles) {
    // An ordinary album name maps to <name>.dat under the user's data folder.
    EXPECT_EQ(AlbumFileListPath(QStringLiteral("旅行")), UserFolder + QStringLiteral("/data/旅行.dat"));
    // Each of these names gives an empty path: names that climb or contain either slash, ".",
    // "..", the empty name, and F01, f02 and F03 in the cases listed.
    for (const char* name : {"../u0", "a/b", "a\\b", "..", ".", "", "F01", "f02", "F03"})
        EXPECT_TRUE(AlbumFileListPath(QString::fromUtf8(name)).isEmpty()) << name;

    // Such an album's list is read every time and written nowhere.
    AlbumList = Table(1, 7);
    AlbumList.set(0, 0, QStringLiteral("F01"));
    AlbumList.set(0, 6, QStringLiteral("s1"));
    // The list cache is written first so that its bytes can be compared after the loads.
    WriteEncryptedText(QStringLiteral("list</F><//R>DirInfo<///T>"), cache(AlbumListFileName));
    const QByteArray before = readFile(cache(AlbumListFileName));
    emulator().scriptReply(QStringLiteral("GetDirFileInfo"), QStringLiteral("OK_0001_x{/F}{//R}FileInfo{///T}"), 2);
    EXPECT_TRUE(LoadAlbumFileList(QStringLiteral("F01")));
    EXPECT_TRUE(LoadAlbumFileList(QStringLiteral("F01")));
    // With an empty cache path nothing is stored, so each call reads the service: two reads.
    EXPECT_EQ(fileReads(), 2);
    // The list file, also F01.dat, is untouched, so an album named F01 never overwrites it.
    EXPECT_EQ(readFile(cache(AlbumListFileName)), before);
    EXPECT_FALSE(QFile::exists(cache(FileListStampsFileName)));
}
