// Every save that writes more than one file, with the disk filling up at each of its writes in
// turn (the safe writer's full-disk seam taking that many writes first): the files come first and
// the record that names them last, so a refusal leaves the old record whole and nothing behind;
// and the refusal is told in the one full-disk wording, never as a bare error number. Then the
// program killed at each write in turn (the kill seam): the record and every file it names are
// whole, the old save or the new one, and nothing is left that no record names.
#include "blogs/blogfile.h"
#include "blogs/ui/blogwriterwindow.h"
#include "celleditor/ui/celleditorwindow.h"
#include "foundation/cipher.h"
#include "foundation/diskrefusal.h"
#include "foundation/folders.h"
#include "imageeditor/imageeditor.h"
#include "celleditoropen.h"
#include "imageeditorsave.h"
#include "imaging/watermarkdialog.h"
#include "imaging/watermarksettings.h"
#include "mainwindow/ui/sitewindow.h"
#include "platform/ansi.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "site/pagefile.h"
#include "siteoptions/ui/prefaceeditorwindow.h"
#include "siteoptions/webmastercertificate.h"
#include "state/celleditorstate.h"
#include "state/celleditorwindowlabels.h"
#include "state/loginstate.h"
#include "state/prefaceeditorwindowlabels.h"
#include "support/emulatorfixture.h"
#include "support/fixtures.h"
#include "support/rendererlimit.h"
#include "support/windowtour.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace testsupport;

namespace {

[[maybe_unused]] const bool kWholeSaveRendererLimit = LimitRendererProcesses();

struct MultiFileSave {
    const char* name;
    // The record that names the other files: the save's last write, whole and old after a refusal.
    std::function<QString()> record;
    // Puts the old state back (the old record among it), with the disk taking every write.
    std::function<void()> prepare;
    // The save itself; run = which run this is, so that each run changes something.
    std::function<void(int run)> save;
    // After a refused run, the disk taking writes again: what else must be as it was.
    std::function<void()> check = [] {};
    // False where a publish came first: the service took the site, and the publish rewrote every
    // page of it (the record among them) from what it holds before the editor's own copies. The
    // record is still written last, and the refusal told in the one wording.
    bool oldRecordStays = true;
    // After a kill, once the program started again: the record and each file it names whole, the
    // old or the new.
    std::function<void()> whole = [] {};
    // The files the record names now, under the data root; they may be new names of each run.
    std::function<QStringList()> named = [] { return QStringList(); };
    // What the next opening does before it reads the record, after the program's start
    // (RemoveInterruptedWrites).
    std::function<void()> restart = [] {};
};

// The writes of a save as any run of it makes them: a copy's name of its own, another in each
// run, counts as one.
QStringList SameWrites(QStringList paths) {
    static const QRegularExpression ownName(QStringLiteral("/(watermark|border)-[0-9a-z]+\\."));
    for (QString& path : paths) path.replace(ownName, QStringLiteral("/\\1-#."));
    return paths;
}

// Every file under folder, by its path from there.
QStringList WholeSaveFiles(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Files left after a cut or refused save that were there before neither it, nor are written by
// every run of it (the fixed names the roomy run took), nor named by the record.
QStringList StrayFiles(const QString& root, const QStringList& before, const QStringList& fixedWrites,
                       const QStringList& named) {
    QStringList stray;
    for (const QString& file : WholeSaveFiles(root)) {
        const QString path = QDir::cleanPath(root + QLatin1Char('/') + file);
        if (!before.contains(file) && !fixedWrites.contains(path) && !named.contains(path)) stray << file;
    }
    return stray;
}

QImage WholeSaveSquare(QColor colour) {
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Named in full: mainwindow_test.cpp, compiled in the same unit before this file, has a fixture
// of that name of its own.
class WholeSave : public testsupport::MainWindowTest {};

TEST_F(WholeSave, ARefusalAtAnyWriteLeavesTheOldRecordWholeAndIsToldInTheOneWording) {
    ASSERT_TRUE(LogInDemoMember());
    ASSERT_TRUE(frm个人网站::loaded());
    const QString root = paths::DataRoot();
    const QString diskFull = paths::WriteFailureCause(ENOSPC);
    const QRegularExpression bareNumber(QStringLiteral("错误[：:]\\s*\\d"));

    // What the rows share between their runs.
    std::shared_ptr<BlogWriterWindow> writer;
    std::shared_ptr<CellEditorWindow> cellEditor;
    std::shared_ptr<PrefaceEditorWindow> preface;
    const WatermarkSettings oldWatermark = [] {
        WatermarkSettings s;
        s.text = QStringLiteral("www.old.example");
        s.hasPicture = true;
        s.pictureExtension = QStringLiteral("png");
        s.hasBorder = true;
        return s;
    }();
    std::optional<WatermarkSettings> watermarkBefore;
    const QString watermarkPicture = root + QStringLiteral("/chosen-mark.png");
    const QString borderPicture = root + QStringLiteral("/chosen-border.png");
    // The old save: a picture watermark and a border, their copies under the plain names a record
    // written before the copies had names of their own gives them.
    const auto saveBytes = [](QColor colour) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        WholeSaveSquare(colour).save(&buffer, "PNG");
        return bytes;
    };
    const QByteArray oldMarkBytes = saveBytes(Qt::green), oldBorderBytes = saveBytes(Qt::magenta);
    const QByteArray newMarkBytes = saveBytes(Qt::red), newBorderBytes = saveBytes(Qt::blue);
    const auto watermarkCopies = [] {
        QStringList copies;
        for (const QString& name : QDir(UserFolder).entryList(QDir::Files))
            if (name.startsWith(QLatin1String("watermark")) || name.startsWith(QLatin1String("border"))) copies << name;
        return copies;
    };
    int watermarkRun = 0;  // the run whose settings count as the new save
    const QString prefacePicture = root + QStringLiteral("/chosen-preface.jpg");
    // The main window's preface command: the record, the old page of the preface as the preview.
    QByteArray prefaceOldRecord;
    const auto openPreface = [this, &preface, &prefaceOldRecord] {
        preface.reset();
        emulator().clearCalls();
        LoadCellRecord(10);
        EditorKind = 1;
        DialogState = 1;
        RedimPendingPictures();
        frm图片设置Labels::resetLabels();
        frm卷首语设置Labels::resetLabels();
        WritePageFile(QStringLiteral("10.html"), QStringLiteral("the old preface page"));
        CopyPageFile(QStringLiteral("10.html"), QStringLiteral("setpic.html"));
        prefaceOldRecord = readFile(SitePagePath(QStringLiteral("10.html")));
        preface = std::make_shared<PrefaceEditorWindow>();
        preface->show();
    };
    // Until the site took the preface its old page stays byte for byte; once it took it, the page
    // is the old one or the whole new one (the publish writes every page of what the site holds),
    // naming the picture that went with it.
    const auto expectPrefaceRecordWhole = [this, &prefaceOldRecord](bool picture) {
        const QByteArray record = readFile(SitePagePath(QStringLiteral("10.html")));
        if (emulator().calls(QStringLiteral("UploadWebsite2")).isEmpty()) {
            EXPECT_TRUE(sameBytes(prefaceOldRecord, record));
            return;
        }
        if (record == prefaceOldRecord) return;
        EXPECT_TRUE(record.trimmed().endsWith("</html>")) << record.right(80).constData();
        const QString address = PendingPictures.value(PendingPicture::BackgroundRow, PendingPicture::UploadedUrl);
        if (picture) {
            EXPECT_TRUE(record.contains(AnsiCodec::encode(address))) << address.toStdString();
        }
    };
    const auto applyPreface = [&preface](int run) {
        preface->txtLetter[0]->setText(QStringLiteral("给访客 %1").arg(run));
        preface->cmdOK->click();
    };

    const std::vector<MultiFileSave> saves = {
        {"watermark settings: watermark.png, the border copy, then wab.dat",
         [] { return QDir(UserFolder).filePath(QString::fromLatin1(kWatermarkSettingsFile)); },
         [&] {
             for (const QString& copy : watermarkCopies()) QFile::remove(QDir(UserFolder).filePath(copy));
             WriteWatermarkSettings(UserFolder, oldWatermark);
             watermarkBefore = ReadWatermarkSettings(UserFolder);
             ASSERT_TRUE(watermarkBefore);
             writeFile(QDir(UserFolder).filePath(WatermarkCopyFile(QStringLiteral("png"))), oldMarkBytes);
             writeFile(QDir(UserFolder).filePath(QString::fromLatin1(kBorderCopyFile)), oldBorderBytes);
             writeFile(watermarkPicture, newMarkBytes);
             writeFile(borderPicture, newBorderBytes);
         },
         [&](int run) {
             watermarkRun = run;
             WatermarkSettings s;
             s.text = QStringLiteral("www.new%1.example").arg(run);
             s.hasPicture = true;
             s.pictureExtension = WatermarkExtension(watermarkPicture);
             s.hasBorder = true;
             bool saveEnabled = true;
             WatermarkDialogView v;
             v.settings = [s] { return s; };
             v.pictureWatermarkPath = [&] { return watermarkPicture; };
             v.borderPath = [&] { return borderPicture; };
             v.saveEnabled = [&saveEnabled] { return saveEnabled; };
             v.setSaveEnabled = [&saveEnabled](bool on) { saveEnabled = on; };
             SaveWatermarkDialog(v);
         },
         [&] {
             // Reopened, the dialog shows the old settings with their pictures, and no new copy
             // is left that nothing names.
             EXPECT_EQ(ReadWatermarkSettings(UserFolder), watermarkBefore);
             EXPECT_EQ(watermarkCopies(), (QStringList{QString::fromLatin1(kBorderCopyFile), WatermarkCopyFile(QStringLiteral("png"))}));
             EXPECT_TRUE(sameBytes(oldMarkBytes, readFile(QDir(UserFolder).filePath(WatermarkCopyFile(QStringLiteral("png"))))));
         },
         true,
         [&] {
             // The old settings with the old pictures, or the new with the new: never a mix.
             const std::optional<WatermarkSettings> now = ReadWatermarkSettings(UserFolder);
             ASSERT_TRUE(now);
             const bool isNew = now->text == QStringLiteral("www.new%1.example").arg(watermarkRun);
             if (!isNew) {
                 EXPECT_EQ(now, watermarkBefore);
             }
             const QDir folder(UserFolder);
             EXPECT_TRUE(sameBytes(isNew ? newMarkBytes : oldMarkBytes, readFile(folder.filePath(WatermarkPictureCopy(*now)))));
             EXPECT_TRUE(sameBytes(isNew ? newBorderBytes : oldBorderBytes, readFile(folder.filePath(BorderCopy(*now)))));
             // Nothing of the member's folder looks like a copy but the two the record names.
             QStringList copies{WatermarkPictureCopy(*now), BorderCopy(*now)};
             copies.sort();
             EXPECT_EQ(watermarkCopies(), copies);
         },
         [] {
             QStringList named;
             if (const auto now = ReadWatermarkSettings(UserFolder))
                 for (const QString& copy : {WatermarkPictureCopy(*now), BorderCopy(*now)})
                     named << QDir::cleanPath(QDir(UserFolder).filePath(copy));
             return named;
         },
         // The program's start alone removes what a cut save left: the dialog is not opened.
         [] {}},
        {"image editor's save (edited.jpg)", [root] { return root + QStringLiteral("/edited.jpg"); },
         [root] { writeFile(root + QStringLiteral("/edited.jpg"), "the old picture"); },
         [this, root](int) {
             SaveInImageEditor(prompts, root + QStringLiteral("/edited.jpg"));
         }},
        {"blog file (saved.vymblog)", [root] { return root + QStringLiteral("/saved.vymblog"); },
         [&writer, root] {
             writeFile(root + QStringLiteral("/saved.vymblog"), "the old post");
             if (!writer) writer = std::make_shared<BlogWriterWindow>();
             ASSERT_TRUE(writer->opened());
         },
         [this, &writer, root](int) {
             writer->logic.documentLoaded(true);
             prompts.answerText(root + QStringLiteral("/saved.vymblog"));
             writer->logic.cmdSaveTemp_Click();
         }},
        {"webmaster certificate: the scratch picture, then the certificate",
         [root] { return root + QStringLiteral("/certificate.jpg"); },
         [root] { writeFile(root + QStringLiteral("/certificate.jpg"), "the old certificate"); },
         [this, root](int) {
             WebmasterCertificateController c;
             c.view.capture = [] {
                 StdPicture p;
                 p.Handle = WholeSaveSquare(Qt::yellow);
                 return p;
             };
             prompts.answerText(root + QStringLiteral("/certificate.jpg"));
             c.cmdSave_Click();
         }},
        {"cell editor's apply of cell 25: the publish's pages, 26.html, 27.html, then 25.html",
         [] { return SitePagePath(QStringLiteral("25.html")); },
         [&cellEditor] {
             writeFile(SitePagePath(QStringLiteral("25.html")), "the old page of cell 25");
             cellEditor.reset();
             cellEditor = OpenCellEditorOn(25);
         },
         [&cellEditor](int run) {
             cellEditor->txtTxt->setPlainText(QStringLiteral("磁盘满了 %1").arg(run));
             cellEditor->cmdOK->click();
         },
         [] {}, false,
         [] {
             const QByteArray page = readFile(SitePagePath(QStringLiteral("25.html")));
             EXPECT_TRUE(page == "the old page of cell 25" || page.trimmed().endsWith("</html>")) << page.right(80).constData();
         }},
        {"preface editor's apply: the publish's pages, then 10.html",
         [] { return SitePagePath(QStringLiteral("10.html")); }, [&] { openPreface(); }, applyPreface,
         [&] { expectPrefaceRecordWhole(false); }, false, [&] { expectPrefaceRecordWhole(false); }},
        {"preface editor's apply with a picture chosen: view.html before the picture goes, the publish's pages, "
         "then 10.html",
         [] { return SitePagePath(QStringLiteral("10.html")); },
         [&] {
             openPreface();
             // The member picks a picture smaller than the cell: nothing to crop.
             ASSERT_TRUE(WholeSaveSquare(Qt::green).save(prefacePicture, "JPG"));
             // A refused run of a row before may have stopped ahead of the dialog its answer was for.
             prompts.forgetAnswers();
             prompts.answerText(prefacePicture);
             preface->cmdSearchBJ->click();
             ASSERT_EQ(PendingPictures.value(PendingPicture::BackgroundRow, PendingPicture::LocalFile), prefacePicture);
             ASSERT_EQ(frm卷首语设置Labels::labBJFlag, QStringLiteral("1"));
         },
         // Killed, the page is whole; what went up before the kill is the service's business.
         applyPreface, [&] { expectPrefaceRecordWhole(true); }, false, [&] { expectPrefaceRecordWhole(false); }},
    };

    int run = 0;
    for (const MultiFileSave& s : saves) {
        SCOPED_TRACE(s.name);
        // A run with room for everything shows which files the save writes, and in what order.
        s.prepare();
        QStringList writes;
        {
            const paths::FullDiskFault roomy(root, ENOSPC, INT_MAX);
            s.save(++run);
            writes = roomy.taken();
        }
        ASSERT_FALSE(writes.isEmpty());
        EXPECT_EQ(writes.last(), QDir::cleanPath(s.record())) << "the record is written last: "
                                                               << writes.join(u' ').toStdString();
        for (int taken = 0; taken < writes.size(); ++taken) {
            SCOPED_TRACE(QStringLiteral("refused at write %1 (%2)").arg(taken + 1).arg(writes[taken]).toStdString());
            s.prepare();
            const QByteArray oldRecord = readFile(s.record());
            const QStringList before = WholeSaveFiles(root);
            ResetDiskRefusalNotice();
            prompts.clear();
            {
                const paths::FullDiskFault full(root, ENOSPC, taken);
                s.save(++run);
                EXPECT_TRUE(SameWrites(full.refused()).contains(SameWrites({writes[taken]}).constFirst()))
                    << full.refused().join(u' ').toStdString();
            }
            EXPECT_EQ(StrayFiles(root, before, writes, s.named()), QStringList());
            if (s.oldRecordStays) {
                EXPECT_TRUE(sameBytes(oldRecord, readFile(s.record())));
            }
            s.check();
            const QStringList said = prompts.messages();
            EXPECT_TRUE(std::any_of(said.cbegin(), said.cend(), [&](const QString& t) { return t.contains(diskFull); }))
                << said.join(u'|').toStdString();
            for (const QString& text : said) EXPECT_FALSE(text.contains(bareNumber)) << text.toStdString();
        }
        // Killed before each write in turn, and after the last of them (before what the old
        // record named goes): once started again, the old save or the new one, whole.
        for (int taken = 0; taken <= writes.size(); ++taken) {
            SCOPED_TRACE(QStringLiteral("killed after %1 writes").arg(taken).toStdString());
            prompts.forgetAnswers();
            s.prepare();
            const QStringList before = WholeSaveFiles(root);
            prompts.clear();
            {
                const paths::KillAfterWrites kill(root, taken);
                s.save(++run);
                EXPECT_EQ(kill.taken().size(), taken);
            }
            RemoveInterruptedWrites();
            s.restart();
            s.whole();
            EXPECT_TRUE(QFileInfo(s.record()).isFile());
            EXPECT_EQ(StrayFiles(root, before, writes, s.named()), QStringList());
        }
    }
    writer.reset();
    cellEditor.reset();
    preface.reset();
}

}  // namespace
