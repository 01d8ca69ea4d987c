// A member whose disk fills up while the program runs, swept over every place that writes under
// the data folder: one table, one row per place, each driven with the safe writer's full-disk
// seam failing every write there. For every row the program runs on; whatever the member is told
// of the disk is in the one wording (paths::WriteFailureText / WriteFailureCause) and never the
// advice to quit and log in again; the settings and the caches say it at most once in the whole
// run; and no call that depends on a failed write reaches the service. A page the program shows
// (the viewer's, the login window's, the certificate's) is shown from memory, never as the engine's
// page for a missing file.
#include "albums/albumcache.h"
#include "blogs/blogfile.h"
#include "blogs/bloglist.h"
#include "blogs/blogwriter.h"
#include "blogs/ui/blogwriterwindow.h"
#include "celleditor/ui/celleditorwindow.h"
#include "mainwindow/commands.h"
#include "foundation/htmltext.h"
#include "hostedfiles/ui/hostedfiles_entry.h"
#include "hostedfiles/ui/pictureviewerwindow.h"
#include "hostedfiles/viewpage.h"
#include "imageeditor/imageeditor.h"
#include "celleditoropen.h"
#include "foldersnapshot.h"
#include "imageeditorsave.h"
#include "siteoptions/domainregistration.h"
#include "state/celleditorstate.h"
#include "state/celleditorwindowlabels.h"
#include "state/prefaceeditorwindowlabels.h"
#include "albums/loadalbumlist.h"
#include "albums/ui/uploadwindow.h"
#include "foundation/cachefiles.h"
#include "foundation/downloads.h"
#include "foundation/folders.h"
#include "foundation/settings.h"
#include "foundation/shareddata.h"
#include "foundation/tabletext.h"
#include "hostedfiles/thumbnailcache.h"
#include "hostedfiles/ui/filemanagerwindow.h"
#include "imaging/watermarkdialog.h"
#include "imaging/watermarksettings.h"
#include "login/loginlist.h"
#include "mainwindow/ui/sitewindow.h"
#include "platform/paths.h"
#include "platform/ui/webbrowser.h"
#include "platform/programend.h"
#include "platform/safefile.h"
#include "platform/serviceconfig.h"
#include "platform/vberror.h"
#include "site/pageselection.h"
#include "site/publishsite.h"
#include "site/sitemodel.h"
#include "site/templateload.h"
#include "siteoptions/webmastercertificate.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/fixtures.h"
#include "support/modalwatcher.h"
#include "support/rendererlimit.h"
#include "support/windowtour.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

using namespace testsupport;

namespace {

[[maybe_unused]] const bool kSweepRendererLimit = LimitRendererProcesses();

const QString kQuitAdvice = QStringLiteral("请您退出软件后重新登录");

// How the member hears of a refused write at a place.
enum class Told {
    OncePerRun,  // a setting or a cache: the run's one notice, shared by all of them
    EachTime,    // a file the member asked for: this action's own message names the disk
    InPlace,     // no box: the place itself shows it in the one wording (the row's check looks)
    Silent,      // the member is told elsewhere (see the row)
};

struct Place {
    const char* name;
    // The files it writes, by the ends of their paths. Each must meet the full-disk seam while the
    // place runs: a write that goes round the writers fails its row even where nothing is said, and
    // so does a file the seam refused whose bytes differ after it, and any other file of the data
    // folder that came, changed or went, named here or not (FullDiskRow).
    QStringList writes;
    Told told;
    // Service methods that must not be called while the disk refuses (what depends on the write).
    QStringList unsent;
    std::function<void()> act;                       // run with the disk refusing every write
    std::function<void()> check = [] {};             // after it, the disk still refusing
    std::function<void()> prepare = [] {};           // before it, the disk taking writes
};

// A download list of one thumbnail of the member's album, as the file manager makes it.
struct NoBar : DownloadProgress {
    double v = 0;
    double value() const override { return v; }
    double maximum() const override { return 100; }
    void setValue(double x) override { v = x; }
    void setVisible(bool) override {}
    void refresh() override {}
};

// Whether every file of writes (by the end of its path) is among those the seam refused.
::testing::AssertionResult WritesMetTheSeam(const QStringList& writes, const QStringList& refused) {
    if (writes.isEmpty()) return ::testing::AssertionFailure() << "the place names no file it writes";
    for (const QString& file : writes) {
        const auto endsWithIt = [&file](const QString& path) { return path.endsWith(file); };
        if (std::none_of(refused.cbegin(), refused.cend(), endsWithIt))
            return ::testing::AssertionFailure() << "its write of " << file.toStdString()
                                                 << " never met the full-disk seam; the seam refused: "
                                                 << refused.join(QStringLiteral(", ")).toStdString();
    }
    return ::testing::AssertionSuccess();
}

// While the disk refuses every write through the writers, what a row did to the folder's files: a
// file the seam refused stays byte for byte as it was (a full disk lets a new one be made empty and
// refuses its bytes), and any other file that came, changed or went was written round the writers,
// whether the row names it or not. Each is named with what happened to it.
::testing::AssertionResult NothingWrittenRoundTheSeam(const FolderSnapshot& before, const FolderSnapshot& after,
                                                      const QStringList& refused) {
    QStringList written;
    for (const FileChange& change : ChangesBetween(before, after)) {
        const bool wasRefused = refused.contains(change.absolutePath);
        QString what;
        switch (change.kind) {
        case FileChange::Came:
            if (wasRefused && change.after.size == 0) continue;
            what = wasRefused ? QStringLiteral("refused, then written: %1 bytes").arg(change.after.size)
                              : QStringLiteral("new");
            break;
        case FileChange::Written:
            what = wasRefused ? QStringLiteral("refused, then written: its bytes changed") : QStringLiteral("its bytes changed");
            break;
        case FileChange::Touched:
            if (wasRefused) continue;  // a refused append cuts its bytes off again
            what = QStringLiteral("written, its bytes as they were");
            break;
        case FileChange::Went: what = QStringLiteral("gone: removed or renamed away"); break;
        }
        written << QStringLiteral("%1 (%2)").arg(change.path, what);
    }
    if (written.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "written round the full-disk seam: "
                                         << written.join(QStringLiteral(", ")).toStdString();
}

// One row of the sweep: the folder's files as they stood, then the disk refusing every write under
// it while the row lives. Every row of the sweep is judged by keptTheDisk, and so are the planted
// rows below, so what they show of the sweep is what the sweep does.
class FullDiskRow {
public:
    explicit FullDiskRow(const QString& folder) : m_before(TakeSnapshot(folder)), m_full(folder) {}
    QStringList refused() const { return m_full.refused(); }
    // Each file the row names met the seam, and nothing under the folder was written round it.
    ::testing::AssertionResult keptTheDisk(const QStringList& writes) const {
        const ::testing::AssertionResult met = WritesMetTheSeam(writes, refused());
        const ::testing::AssertionResult kept = NothingWrittenRoundTheSeam(m_before, TakeSnapshot(m_before.folder), refused());
        if (met && kept) return ::testing::AssertionSuccess();
        if (met) return kept;
        if (kept) return met;
        return ::testing::AssertionFailure() << met.message() << "; " << kept.message();
    }

private:
    const FolderSnapshot m_before;
    const paths::FullDiskFault m_full;
};

// The sweep's own check of a place's writes, fed a write that goes round the writers: the row
// fails although the place says nothing and its file is written.
TEST(FullDiskSweepRows, ARowWhoseWriteNeverMeetsTheSeamFails) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString direct = root.filePath(QStringLiteral("F01.dat"));
    const QString safe = root.filePath(QStringLiteral("F02.dat"));
    const paths::FullDiskFault full(root.path());
    writeFile(direct, "written round the writer");
    EXPECT_TRUE(QFileInfo::exists(direct));
    EXPECT_FALSE(WritesMetTheSeam({QStringLiteral("F01.dat")}, full.refused()));
    EXPECT_FALSE(WritesMetTheSeam({}, full.refused()));
    EXPECT_EQ(paths::WriteFileSafelyOrError(safe, "through the writer"), ENOSPC);
    EXPECT_TRUE(WritesMetTheSeam({QStringLiteral("F02.dat")}, full.refused()));
    EXPECT_FALSE(WritesMetTheSeam({QStringLiteral("F02.dat"), QStringLiteral("F01.dat")}, full.refused()));
}

// A planted row, judged as the sweep judges its rows: in a folder of its own holding F02.dat and
// backup/F02.dat, the row writes its own file F01.dat (there before, as ownFileThere says) through
// the writer and is refused, then does roundTheWriters. What the judgement names, empty when it
// passes the row.
std::string WhatTheSweepNames(bool ownFileThere, const std::function<bool(const QDir& root)>& roundTheWriters) {
    QTemporaryDir folder;
    EXPECT_TRUE(folder.isValid());
    const QDir root(folder.path());
    EXPECT_TRUE(root.mkpath(QStringLiteral("backup")));
    if (ownFileThere) writeFile(root.filePath(QStringLiteral("F01.dat")), "as it was");
    writeFile(root.filePath(QStringLiteral("F02.dat")), "left alone");
    writeFile(root.filePath(QStringLiteral("backup/F02.dat")), "left alone");
    const FullDiskRow row(root.path());
    EXPECT_EQ(paths::WriteFileSafelyOrError(root.filePath(QStringLiteral("F01.dat")), "as it is!"), ENOSPC);
    EXPECT_TRUE(row.keptTheDisk({QStringLiteral("F01.dat")})) << "the refusal alone leaves the disk as it was";
    EXPECT_TRUE(roundTheWriters(root)) << "the change round the writers was made";
    const ::testing::AssertionResult kept = row.keptTheDisk({QStringLiteral("F01.dat")});
    return kept ? std::string() : std::string(kept.message());
}

const std::string kRoundTheSeam = "written round the full-disk seam: ";

// The row's judgement, fed a write round the writers while the row's own file meets the seam: the
// file written round them is named, whether new or there before.
TEST(FullDiskSweepRows, AFileWrittenRoundTheSeamFailsTheRowWhateverItsName) {
    struct Case {
        const char* straight;  // written round the writer, beside F01.dat that meets the seam
        const char* named;     // how the row's failure names it
    };
    const Case cases[] = {
        {"F01.bak", "F01.bak (new)"},                          // a new file beside the row's own
        {"F02.dat", "F02.dat (its bytes changed)"},            // a file that was there before
        {"backup/F01.dat", "backup/F01.dat (new)"},            // a new file in a folder of its own
        {"backup/F02.dat", "backup/F02.dat (its bytes changed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.straight);
        EXPECT_EQ(WhatTheSweepNames(true,
                                    [&c](const QDir& root) {
                                        writeFile(root.filePath(QString::fromUtf8(c.straight)), "round the writer");
                                        return true;
                                    }),
                  kRoundTheSeam + c.named);
    }
}

// Planted: the very file the seam has just refused, written straight, as code that goes round the
// writers would, by each way of opening a file for writing. Its size and name are as before, and
// the seam counts it refused: only its bytes show the write.
TEST(FullDiskSweepRows, ARefusedFileWrittenStraightAfterTheRefusalFailsTheRow) {
    const auto withQFile = [](QIODevice::OpenMode mode) {
        return [mode](const QDir& root) {
            QFile file(root.filePath(QStringLiteral("F01.dat")));
            return file.open(mode) && file.write("as it is!") == 9;
        };
    };
    const auto withFopen = [](const char* mode) {
        return [mode](const QDir& root) {
            FILE* file = std::fopen(QFile::encodeName(root.filePath(QStringLiteral("F01.dat"))).constData(), mode);
            if (!file) return false;
            const bool wrote = std::fwrite("as it is!", 1, 9, file) == 9;
            return std::fclose(file) == 0 && wrote;
        };
    };
    struct Case {
        const char* what;
        bool there;  // the file stood before the row
        std::function<bool(const QDir& root)> writeStraight;
        const char* named;
    };
    const Case cases[] = {
        {"QFile opened to write", true, withQFile(QIODevice::WriteOnly), "F01.dat (refused, then written: its bytes changed)"},
        {"QFile opened to read and write", true, withQFile(QIODevice::ReadWrite), "F01.dat (refused, then written: its bytes changed)"},
        {"QFile opened to append", true, withQFile(QIODevice::Append), "F01.dat (refused, then written: its bytes changed)"},
        {"fopen \"w\"", true, withFopen("w"), "F01.dat (refused, then written: its bytes changed)"},
        {"fopen \"r+\"", true, withFopen("r+"), "F01.dat (refused, then written: its bytes changed)"},
        {"QFile opened to write, a file not there before", false, withQFile(QIODevice::WriteOnly),
         "F01.dat (refused, then written: 9 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WhatTheSweepNames(c.there, c.writeStraight), kRoundTheSeam + c.named);
    }
}

// Planted: a file of the folder removed or renamed away round the writers while the row's own
// write meets the seam. Nothing is written to it, yet it went: that counts as written.
TEST(FullDiskSweepRows, AFileRemovedRoundTheWritersFailsTheRow) {
    struct Case {
        const char* what;
        std::function<bool(const QDir& root)> removeStraight;
        const char* named;
    };
    const Case cases[] = {
        {"QFile::remove", [](const QDir& root) { return QFile::remove(root.filePath(QStringLiteral("backup/F02.dat"))); },
         "backup/F02.dat (gone: removed or renamed away)"},
        {"std::filesystem::remove",
         [](const QDir& root) {
             std::error_code error;
             return std::filesystem::remove(QFile::encodeName(root.filePath(QStringLiteral("backup/F02.dat"))).toStdString(), error);
         },
         "backup/F02.dat (gone: removed or renamed away)"},
        {"its folder removed whole", [](const QDir& root) { return QDir(root.filePath(QStringLiteral("backup"))).removeRecursively(); },
         "backup/F02.dat (gone: removed or renamed away)"},
        {"QFile::rename away",
         [](const QDir& root) {
             return QFile::rename(root.filePath(QStringLiteral("backup/F02.dat")), root.filePath(QStringLiteral("F02.old")));
         },
         "F02.old (new), backup/F02.dat (gone: removed or renamed away)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WhatTheSweepNames(true, c.removeStraight), kRoundTheSeam + c.named);
    }
}

class FullDiskSweep : public MainWindowTest {};

TEST_F(FullDiskSweep, EveryPlaceThatWritesRunsOnAndTellsTheDiskOnceInTheOneWording) {
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    ASSERT_TRUE(LoadAlbumList());
    ASSERT_FALSE(AlbumList.isNull());
    const QString album = QStringLiteral("我的相册");  // the demo member's album of six pictures
    prompts.clear();
    const QString diskFull = paths::WriteFailureCause(ENOSPC);
    // What the rows open before the disk fills and look at after.
    bool viewerShowed = false;
    std::shared_ptr<BlogListController> blogList;
    std::shared_ptr<BlogWriterWindow> writer;
    QString blogFile, photo;
    std::shared_ptr<UploadWindow> upload;
    std::shared_ptr<CellEditorWindow> cellEditor;
    MainWindowCommands commands;
    QStringList opened;
    bool musicButton = true;

    const std::vector<Place> places = {
        // ---- the settings
        {"global settings (data/g0.dat)", {QStringLiteral("data/g0.dat")}, Told::OncePerRun, {},
         [] { EXPECT_FALSE(SetGlobalSetting(GcsLoginAdIndex, QStringLiteral("3"))); },
         [] { EXPECT_EQ(GetGlobalSetting(GcsLoginAdIndex), QStringLiteral("3")); }},
        {"member settings (u0.dat)", {QStringLiteral("u0.dat")}, Told::OncePerRun, {},
         [] { EXPECT_FALSE(SetUserSetting(UcsHintRefresh, QStringLiteral("1"))); },
         [] { EXPECT_EQ(GetUserSetting(UcsHintRefresh), QStringLiteral("1")); }},
        {"remembered logins (data/g1.dat)", {QStringLiteral("data/g1.dat")}, Told::OncePerRun, {},
         [] { StoreLoginEntry(CurrentUserName, QStringLiteral("token"), UserServerPrefix); }},

        // ---- the caches: served from memory for the run
        {"album list and its stamp (F01.dat, F02.dat)", {QStringLiteral("F01.dat"), QStringLiteral("F02.dat")}, Told::OncePerRun, {},
         [] {
             frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
             EXPECT_TRUE(LoadAlbumList());
         },
         [this] {
             // The next load reads the copy the run holds, not the service.
             const int before = int(emulator().calls(QStringLiteral("GetDirInfo")).size());
             const Table list = AlbumList;
             EXPECT_FALSE(LoadAlbumList());
             EXPECT_EQ(AlbumList, list);
             EXPECT_EQ(emulator().calls(QStringLiteral("GetDirInfo")).size(), before);
         }},
        {"album file list and its stamps (<album>.dat, F03.dat)", {QStringLiteral("我的相册.dat"), QStringLiteral("F03.dat")}, Told::OncePerRun, {},
         [&album] { EXPECT_TRUE(LoadAlbumFileList(album)); },
         [this, &album] {
             const int before = int(emulator().calls(QStringLiteral("GetDirFileInfo")).size());
             EXPECT_FALSE(LoadAlbumFileList(album));
             EXPECT_FALSE(AlbumFiles.isNull());
             EXPECT_EQ(emulator().calls(QStringLiteral("GetDirFileInfo")).size(), before);
         }},
        {"album stamp after an upload (F01.dat)", {QStringLiteral("F01.dat")}, Told::OncePerRun, {},
         [&album] { EXPECT_TRUE(RecordAlbumStamp(album, QStringLiteral("sweep-stamp"))); },
         [&album] {
             const Table cached = ReadTableFile(AlbumCachePath(AlbumListFileName), QStringLiteral("DirInfo"));
             int row = -1;
             for (int r = 0; r < cached.rows() && row < 0; ++r)
                 if (cached.value(r, AlbumListField::Name) == album) row = r;
             EXPECT_EQ(cached.value(row, AlbumListField::Stamp), QStringLiteral("sweep-stamp"));
         }},
        {"home-page albums (F01.dat)", {QStringLiteral("F01.dat")}, Told::OncePerRun, {}, [] { RewriteHomeAlbumFile(); }},
        {"file manager thumbnails (UpLoadPicture/<album>/*.thumb)", {QStringLiteral(".thumb")}, Told::OncePerRun, {},
         [&album] {
             ASSERT_FALSE(AlbumFiles.isNull());
             // The picture itself is fetched as the thumbnail would be, into the thumbnail cache.
             const QString address = AlbumFiles.value(0, 0);
             const QString cacheFile = PageThumbnailPath(album, QFileInfo(address).fileName());
             QDir().mkpath(QFileInfo(cacheFile).path());
             Grid& list = frmDB::grdT[0];
             list.setRows(2);
             list.setCols(7);
             list.clear();
             list.set(1, 0, address);
             list.set(1, 1, cacheFile);
             NoBar bar;
             DownloadGridFiles(bar, 100);
             EXPECT_EQ(list.value(1, 4), QStringLiteral("1"));
             EXPECT_FALSE(QFileInfo::exists(cacheFile));
             EXPECT_FALSE(LoadPictureFile(cacheFile).isNull()) << "the thumbnail is served from memory";
         }},
        {"chosen template (mb.dat)", {QStringLiteral("mb.dat")}, Told::OncePerRun, {},
         [] {
             const PageSelection chosen{PageSelection::Selected, QStringLiteral("满盘模板{/F}a{/F}{//R}SiteInfo{///T}")};
             EXPECT_TRUE(LoadChosenTemplate(chosen, QString(), TemplateKeepRules{}));
             EXPECT_EQ(SiteSettings(TemplateColumn, 0), QStringLiteral("满盘模板"));
         }},
        {"upload window's album list (F01.dat, F02.dat)", {QStringLiteral("F01.dat"), QStringLiteral("F02.dat")}, Told::OncePerRun, {},
         [main] {
             frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
             EXPECT_EQ(VisitWindows([main] { main->cmdUploadPic->click(); },
                                    [](QWidget* window) { EXPECT_TRUE(dynamic_cast<UploadWindow*>(window)); }),
                       1);
         }},
        {"file manager (F01.dat, F02.dat, thumbnails)", {QStringLiteral("F01.dat"), QStringLiteral("F02.dat"), QStringLiteral(".thumb")}, Told::OncePerRun, {},
         [main, &album] {
             frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
             AlbumFiles = Table::null();
             EXPECT_EQ(VisitWindows([main] { main->cmdPicManage->click(); },
                                    [&album](QWidget* window) {
                                        auto* w = dynamic_cast<FileManagerWindow*>(window);
                                        ASSERT_TRUE(w);
                                        // The member opens the album, as in the tree.
                                        w->logic.tvwDir_NodeClick(QStringLiteral("ML1"), album);
                                        // The thumbnails are not left blank: they come from memory.
                                        EXPECT_EVENTUALLY(!w->imgView[0]->pixmap().isNull());
                                    }),
                       1);
         }},

        // ---- files the member asked for, and the pages of the site
        {"watermark settings (wab.dat)", {QStringLiteral("wab.dat")}, Told::EachTime, {},
         [] {
             bool saveEnabled = true;
             WatermarkDialogView v;
             v.settings = [] { return WatermarkSettings{}; };
             v.pictureWatermarkPath = [] { return QString(); };
             v.borderPath = [] { return QString(); };
             v.saveEnabled = [&saveEnabled] { return saveEnabled; };
             v.setSaveEnabled = [&saveEnabled](bool on) { saveEnabled = on; };
             EXPECT_FALSE(SaveWatermarkDialog(v));
             EXPECT_TRUE(saveEnabled);  // the choice is still there to save
         }},
        {"webmaster certificate's scratch picture (data/~temp.tmp)", {QStringLiteral("data/~temp.tmp")}, Told::EachTime, {},
         [] {
             QImage picture(8, 8, QImage::Format_RGB32);
             picture.fill(Qt::white);
             try {
                 WriteScratchBitmap(CertificateScratchPath(), picture);
                 ADD_FAILURE() << "the write went through";
             } catch (const VbError& e) {
                 ShowCertificateSaveError(e);
             }
         }},
        {"publish: the whole-site page (view.html) before the call", {QStringLiteral("view.html")}, Told::EachTime, {QStringLiteral("UploadWebsite2")},
         [] {
             PublishVariant v;
             v.domainTest = false;
             v.writeChanges = [] { SiteSettings(PublishColumn, 0) = QStringLiteral("满盘"); };
             EXPECT_EQ(PublishSiteSettings(v), PublishOutcome::Failed);
         }},
        {"service configuration (data/service.ini)", {QStringLiteral("data/service.ini")}, Told::Silent, {},
         // Written at the start only, where the start's own box says the disk is full; in the run
         // the configuration in force holds in memory.
         [] {
             const ServiceConfig before = serviceconfig::current();
             serviceconfig::set(before, true);
             EXPECT_EQ(serviceconfig::current().domain, before.domain);
         }},

        // ---- the pages the program shows: made again whenever needed, served from memory
        {"picture viewer's page (data/VievPhoto.html)", {QStringLiteral("data/VievPhoto.html")}, Told::OncePerRun, {},
         [main, &viewerShowed] {
             ASSERT_FALSE(AlbumFiles.isNull());
             const QString address = AlbumFiles.value(0, 0);
             ModalWatcher<PictureViewerWindow> watcher([&](PictureViewerWindow* viewer) {
                 // The viewer shows the page held in memory, never the engine's page for a missing file.
                 WaitUntil([viewer] { return viewer->webViewPic->hasDocument() && !viewer->webViewPic->isLoading(); },
                           kEventuallyDefaultMs);
                 viewerShowed = viewer->webViewPic->documentOuterHtmlSync().contains(QFileInfo(address).fileName());
                 viewer->cmdClose_Click();
             });
             ShowFileInViewer(main, address);
             EXPECT_EQ(watcher.seen(), 1);
         },
         [&viewerShowed] {
             EXPECT_TRUE(viewerShowed);
             EXPECT_FALSE(QFileInfo::exists(ViewerPagePath()));
         }},
        {"login window's blank page (data/Temp.html)", {QStringLiteral("data/Temp.html")}, Told::OncePerRun, {},
         [] { EXPECT_TRUE(ReadCacheFile(WriteBlankPage()).contains("<body>")); }},
        {"domain certificate's congratulation page (data/Congratulation.html)", {QStringLiteral("data/Congratulation.html")}, Told::OncePerRun, {},
         [] {
             WriteCongratulationPage(CurrentUserName);
             EXPECT_TRUE(CacheFileExists(CongratulationPagePath()));
             EXPECT_FALSE(QFileInfo::exists(CongratulationPagePath()));
         }},

        // ---- an editor's preview page, copied from its cell's page when the editor opens: an
        // editor is not opened on a missing preview, and the music button is not left grey
        {"an editor's preview page (temp/setpic.html)", {QStringLiteral("temp/setpic.html")}, Told::EachTime, {},
         [this, &commands, &opened, &musicButton] {
             commands.cmdSetMusic_Click();
             int edit8 = -1;
             for (int index = 0; index < 100 && edit8 < 0; ++index)
                 if (IsEditButton(index) && EditedCell(index) == 8) edit8 = index;
             ASSERT_GE(edit8, 0);
             commands.cmdEdit_Click(edit8);
             EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
             EXPECT_TRUE(musicButton);
             // Each says that its editor did not open.
             const QStringList said = prompts.messages();
             ASSERT_EQ(said.size(), 2) << said.join(u'|').toStdString();
             EXPECT_TRUE(said[0].endsWith(QStringLiteral("背景音乐设置窗口没有打开。"))) << said[0].toStdString();
             EXPECT_TRUE(said[1].endsWith(QStringLiteral("区域设置窗口没有打开。"))) << said[1].toStdString();
         },
         [] {},
         [main, &commands, &opened, &musicButton] {
             commands.view.window = main;
             commands.view.refreshCell = [](int) {};
             commands.view.enableMusicButton = [&musicButton](bool on) { musicButton = on; };
             commands.windows.musicEditor = [&opened](QWidget*) { opened << QStringLiteral("music"); };
             commands.windows.cellEditor = [&opened](QWidget*) { opened << QStringLiteral("cell"); };
             commands.windows.prefaceEditor = [&opened](QWidget*) { opened << QStringLiteral("preface"); };
         }},

        // ---- the blog writer: it edits, sends and saves only its own page
        {"blog writer's editing page (data/Temp001.html)", {QStringLiteral("data/Temp001.html")}, Told::EachTime, {QStringLiteral("AddBlog")},
         [] {
             BlogWriterWindow w;
             EXPECT_FALSE(w.opened());
         }},
        {"editing a blog post (data/Temp001.html)", {QStringLiteral("data/Temp001.html")}, Told::EachTime, {QStringLiteral("EditBlog")},
         [&blogList] { blogList->grdBlogList_Click(1, bloglist::kEditColumn); },
         [] { EXPECT_FALSE(BlogWriterWindow::loaded()); },
         [&blogList] {
             blogList = std::make_shared<BlogListController>();
             BlogListView& v = blogList->view;
             v.dateText = [](int box) { return box == 1 ? QStringLiteral("20000101") : QStringLiteral("20991231"); };
             v.setDateText = [](int, const QString&) {};
             v.focusDate = [](int) {};
             v.showRows = [](const QList<QStringList>&) {};
             v.showWait = v.hideWait = [] {};
             v.openWriter = [] { ADD_FAILURE() << "a writer opened on a page that was not written"; };
             blogList->cmdSearch_Click();
         }},
        {"blog writer's opened file (data/Temp003.html)", {QStringLiteral("data/Temp003.html")}, Told::EachTime, {},
         [&writer, &blogFile] {
             EXPECT_EQ(writer->logic.LoadBlogFile(blogFile), BlogWriterController::LoadResult::Unwritable);
         },
         [] {},
         [&writer, &blogFile] {
             writer = std::make_shared<BlogWriterWindow>();
             ASSERT_TRUE(writer->opened());
             blogFile = paths::DataRoot() + QStringLiteral("/春游.vymblog");
             writeFile(blogFile, blogfile::Encode({QStringLiteral("春游"), QStringLiteral("其他"),
                                                    QStringLiteral("<HTML><BODY>西湖</BODY></HTML>")},
                                                   DataFileKey));
         }},
        {"blog file save (*.vymblog)", {QStringLiteral("saved.vymblog")}, Told::EachTime, {},
         [this, &writer] {
             writer->logic.documentLoaded(true);
             prompts.answerText(paths::DataRoot() + QStringLiteral("/saved"));
             writer->logic.cmdSaveTemp_Click();
         },
         [&writer] {
             EXPECT_FALSE(QFileInfo::exists(paths::DataRoot() + QStringLiteral("/saved.vymblog")));
             writer.reset();
         }},

        // ---- pictures prepared, edited and applied
        {"prepared photo's scratch file (upload window)", {QStringLiteral("/temp.jpg")}, Told::InPlace, {QStringLiteral("UploadFile01")},
         [&upload, diskFull] {
             upload->cmdUploadFiles->click();
             EXPECT_TRUE(upload->grdUpLoad->item(1, 5)->text().contains(diskFull))
                 << upload->grdUpLoad->item(1, 5)->text().toStdString();
         },
         [&upload] { upload.reset(); },
         [&upload, &photo, &album] {
             // Large enough to be fitted first: the fitted picture is the scratch file.
             photo = paths::DataRoot() + QStringLiteral("/photo.jpg");
             QImage picture(800, 400, QImage::Format_RGB32);
             picture.fill(Qt::darkCyan);
             ASSERT_TRUE(picture.save(photo, "JPEG"));
             QFile padded(photo);
             ASSERT_TRUE(padded.open(QIODevice::Append));
             padded.write(QByteArray(int(520 * 1024 - padded.size()), '\0'));
             padded.close();
             SetUserSetting(UcsTeachUpload, QStringLiteral("3"));
             SetUserSetting(UcsHintScreenshotUpload, QStringLiteral("1"));
             SetUserSetting(UcsHintScreenshotSized, QStringLiteral("1"));
             frm个人网站Labels::labUPloadType = QStringLiteral("0");
             upload = std::make_shared<UploadWindow>();
             upload->chkPicZIP->setChecked(true);
             upload->cobAlbum->setCurrentText(album);
             auto& slot = upload->logic.frame.slot[0];
             slot.txtPath = photo;
             slot.cmdOperationEnabled = true;
             slot.picViewVisible = true;
         }},
        {"image editor's save (*.jpg)", {QStringLiteral("edited.jpg")}, Told::EachTime, {},
         [this] {
             SaveInImageEditor(prompts, paths::DataRoot() + QStringLiteral("/edited"));
         },
         [] { EXPECT_FALSE(QFileInfo::exists(paths::DataRoot() + QStringLiteral("/edited.jpg"))); }},
        {"cell editor's apply (temp/setpic.html, temp/view.html)", {QStringLiteral("temp/setpic.html")}, Told::EachTime,
         {QStringLiteral("UploadWebsite2"), QStringLiteral("UploadFile")},
         [&cellEditor] {
             cellEditor->txtTxt->setPlainText(QStringLiteral("磁盘满了"));
             cellEditor->cmdOK->click();
         },
         [&cellEditor] {
             EXPECT_TRUE(cellEditor->cmdOK->isEnabled()) << "the edit waits to be applied again";
             cellEditor.reset();
         },
         [&cellEditor] {
             cellEditor = OpenCellEditorOn(8);
         }},
    };

    int diskNotices = 0;  // the settings' and caches' messages over the whole run
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        QHash<QString, qsizetype> callsBefore;
        place.prepare();
        prompts.clear();
        for (const QString& method : place.unsent) callsBefore[method] = emulator().calls(method).size();
        {
            const FullDiskRow row(paths::DataRoot());
            place.act();
            place.check();
            EXPECT_TRUE(row.keptTheDisk(place.writes));
        }
        // The program runs on.
        EXPECT_EQ(frm个人网站::loaded(), main);
        EXPECT_FALSE(programend::Ended());
        // What it says of the disk is the one wording, never the advice to log in again.
        const QStringList said = prompts.messages();
        for (const QString& text : said) EXPECT_FALSE(text.contains(kQuitAdvice)) << text.toStdString();
        const auto namesTheDisk = [&diskFull](const QString& text) { return text.contains(diskFull); };
        const qsizetype aboutTheDisk = std::count_if(said.cbegin(), said.cend(), namesTheDisk);
        switch (place.told) {
        case Told::OncePerRun:
            EXPECT_EQ(aboutTheDisk, said.size()) << said.join(u'|').toStdString();
            diskNotices += int(aboutTheDisk);
            break;
        case Told::EachTime: EXPECT_GE(aboutTheDisk, 1) << said.join(u'|').toStdString(); break;
        case Told::InPlace:
        case Told::Silent: EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString(); break;
        }
        // Nothing that depended on the write reached the service.
        for (const QString& method : place.unsent)
            EXPECT_EQ(emulator().calls(method).size(), callsBefore[method]) << method.toStdString();
    }
    // The settings come first: their notice is the run's one, and no cache repeats it.
    EXPECT_EQ(diskNotices, 1) << "the settings and the caches say it once in the run";
}

}  // namespace
