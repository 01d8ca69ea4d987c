// Every save that writes more than one file, with the disk filling up at each of its writes in
// turn (the safe writer's full-disk seam taking that many writes first): the files come first and
// the record that names them last, so a refusal leaves the old record whole; and the refusal is
// told in the one full-disk wording, never as a bare error number.
#include "blogs/blogfile.h"
#include "blogs/ui/blogwriterwindow.h"
#include "celleditor/ui/celleditorwindow.h"
#include "foundation/cipher.h"
#include "foundation/diskrefusal.h"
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

#include <QDir>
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
};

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
        return s;
    }();
    std::optional<WatermarkSettings> watermarkBefore;
    const QString watermarkPicture = root + QStringLiteral("/chosen-mark.png");
    const QString borderPicture = root + QStringLiteral("/chosen-border.png");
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
             WriteWatermarkSettings(UserFolder, oldWatermark);
             watermarkBefore = ReadWatermarkSettings(UserFolder);
             ASSERT_TRUE(watermarkBefore);
             QFile::remove(QDir(UserFolder).filePath(WatermarkCopyFile(QStringLiteral("png"))));
             QFile::remove(QDir(UserFolder).filePath(QString::fromLatin1(kBorderCopyFile)));
             ASSERT_TRUE(WholeSaveSquare(Qt::red).save(watermarkPicture, "PNG"));
             ASSERT_TRUE(WholeSaveSquare(Qt::blue).save(borderPicture, "PNG"));
         },
         [&](int run) {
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
             // Reopened, the dialog shows the old settings: no picture watermark that is not there.
             EXPECT_EQ(ReadWatermarkSettings(UserFolder), watermarkBefore);
         }},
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
         [] {}, false},
        {"preface editor's apply: the publish's pages, then 10.html",
         [] { return SitePagePath(QStringLiteral("10.html")); }, [&] { openPreface(); }, applyPreface,
         [&] { expectPrefaceRecordWhole(false); }, false},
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
         applyPreface, [&] { expectPrefaceRecordWhole(true); }, false},
    };

    for (const MultiFileSave& s : saves) {
        SCOPED_TRACE(s.name);
        // A run with room for everything shows which files the save writes, and in what order.
        s.prepare();
        QStringList writes;
        {
            const paths::FullDiskFault roomy(root, ENOSPC, INT_MAX);
            s.save(0);
            writes = roomy.taken();
        }
        ASSERT_FALSE(writes.isEmpty());
        EXPECT_EQ(writes.last(), QDir::cleanPath(s.record())) << "the record is written last: "
                                                               << writes.join(u' ').toStdString();
        for (int taken = 0; taken < writes.size(); ++taken) {
            SCOPED_TRACE(QStringLiteral("refused at write %1 (%2)").arg(taken + 1).arg(writes[taken]).toStdString());
            s.prepare();
            const QByteArray oldRecord = readFile(s.record());
            ResetDiskRefusalNotice();
            prompts.clear();
            {
                const paths::FullDiskFault full(root, ENOSPC, taken);
                s.save(taken + 1);
                EXPECT_TRUE(full.refused().contains(writes[taken])) << full.refused().join(u' ').toStdString();
            }
            if (s.oldRecordStays) {
                EXPECT_TRUE(sameBytes(oldRecord, readFile(s.record())));
            }
            s.check();
            const QStringList said = prompts.messages();
            EXPECT_TRUE(std::any_of(said.cbegin(), said.cend(), [&](const QString& t) { return t.contains(diskFull); }))
                << said.join(u'|').toStdString();
            for (const QString& text : said) EXPECT_FALSE(text.contains(bareNumber)) << text.toStdString();
        }
    }
    writer.reset();
    cellEditor.reset();
    preface.reset();
}

}  // namespace
