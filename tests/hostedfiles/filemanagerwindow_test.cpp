// The file manager window against the emulator: the demo member's albums in the tree, an album
// click filling the list from the service once and from the cache after, and the mode's layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <QBuffer>
#include <QFile>
#include <QSignalSpy>

#include <functional>

#include "platform/ui/labeltext.h"
#include "albums/albumcache.h"
#include "blogs/ui/blogwriterwindow.h"
#include "blogs/ui/microblogwriterwindow.h"
#include "albums/loadalbumlist.h"
#include "albums/ui/albums_entry.h"
#include "albums/ui/uploadwindow.h"
#include "hostedfiles/ui/hostedfiles_entry.h"
#include "state/albumsstate.h"
#include "emulator/memberstore.h"
#include "foundation/servicecall.h"
#include "foundation/settings.h"
#include "hostedfiles/thumbnailcache.h"
#include "hostedfiles/ui/descriptioneditorwindow.h"
#include "hostedfiles/ui/filemanagerwindow.h"
#include "foundation/changecall.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/webbrowser.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/listnote.h"
#include "support/eventually.h"
#include "support/layoutchecks.h"
#include "support/modalwatcher.h"
#include "support/publishfixture.h"
#include "support/screenshot.h"
#include "support/sentaschange.h"
#include "support/waitsaid.h"

using namespace testsupport;

namespace {

QTreeWidgetItem* nodeNamed(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

class FileManagerWindowTest : public PublishTest {
protected:
    void SetUp() override {
        PublishTest::SetUp();
        emu::MemberStore& store = emulator().server().store();
        store.storeFile(member(), QStringLiteral("旅行"), QStringLiteral("a.gif"), "GIF89a", QStringLiteral("第一张"),
                        store.newStamp());
        store.storeFile(member(), QStringLiteral("旅行"), QStringLiteral("b.swf"), "FWS", QString(), store.newStamp());
        SetLoginField(7, member().albumStamp);
        QDir().mkpath(UserFolder + QStringLiteral("/UpLoadPicture"));
        LoadAlbumList();
        frm个人网站Labels::labViewType = QStringLiteral("0");
    }
    int fileReads() { return emulator().calls(QStringLiteral("GetDirFileInfo")).size(); }
};

TEST_F(FileManagerWindowTest, AnAlbumClickListsItsFilesFromTheServiceOnceThenFromTheCache) {
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        FileManagerWindow window;
        EXPECT_TRUE(UnsetRequiredHooks(window.logic.view).isEmpty());
        window.Form_Load();
        QTreeWidgetItem* album = nodeNamed(window.tvwDir, QStringLiteral("旅行"));
        ASSERT_NE(album, nullptr);
        EXPECT_EQ(album->parent()->text(0), QStringLiteral("我创建的相册"));
        EXPECT_TRUE(QFileInfo(UserFolder + QStringLiteral("/UpLoadPicture/旅行")).isDir());

        window.tvwDir_NodeClick(album);
        EXPECT_EQ(fileReads(), 1);
        EXPECT_EQ(window.labDir->text(), QStringLiteral("旅行"));
        EXPECT_EQ(window.labPicDir->text(), QStringLiteral("旅行"));
        ASSERT_EQ(window.grdFile->rows(), 3);
        // Latest upload first.
        EXPECT_TRUE(window.grdFile->textMatrix(1, kFileListAddress).endsWith(QStringLiteral("/旅行/b.swf")));
        EXPECT_EQ(window.grdFile->textMatrix(1, kFileListFlash), QStringLiteral("1"));
        EXPECT_EQ(window.grdFile->textMatrix(2, kFileListDescription), QStringLiteral("第一张"));
        EXPECT_EQ(window.grdFile->textMatrix(2, kFileListCellFileName), QStringLiteral("a.gif"));
        EXPECT_TRUE(window.grdFile->textMatrix(2, kFileListSize).endsWith(QStringLiteral("KB")));
        EXPECT_EQ(window.grdFile->textMatrix(0, kFileListSize), QStringLiteral("[ 大小(K) ]"));
    }
}

TEST_F(FileManagerWindowTest, TheModeMovesTheCellButtonsAndTheListTabSelectsRowOne) {
    const struct {
        QString mode;
        bool insert;
        int urlLeft, renewLeft;
    } cases[] = {{QStringLiteral("0"), false, 465, 1230}, {QStringLiteral("2"), true, 885, 1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        frm个人网站Labels::labViewType = c.mode;
        FileManagerWindow window;
        window.Form_Load();
        for (int k : {0, 14}) {
            EXPECT_EQ(window.imgPutIn[k]->isVisibleTo(window.picPicInfo[k]), c.insert);
            EXPECT_EQ(window.imgURL[k]->x(), twips::ToPixels(c.urlLeft));
            EXPECT_EQ(window.imgRenew[k]->x(), twips::ToPixels(c.renewLeft));
        }
        EXPECT_EQ(window.imgGridPutIn->isVisibleTo(window.picGridPicInfo), c.insert);
        // Hint 13 shows at load until the member turns it off.
        EXPECT_TRUE(window.picOpeMsg[1]->isVisibleTo(&window));
        EXPECT_EQ(window.labMsgSN->text(), QStringLiteral("13"));
        window.chkIKnowOpe[1]->setChecked(true);
        window.cmdClosOpeMsg[1]->click();
        EXPECT_FALSE(window.picOpeMsg[1]->isVisibleTo(&window));
        EXPECT_EQ(GetUserSetting(13), QStringLiteral("1"));
        SetUserSetting(13, QString());

        window.tabFile->setCurrentIndex(1);
        window.tvwDir_NodeClick(nodeNamed(window.tvwDir, QStringLiteral("旅行")));
        EXPECT_EQ(window.grdFile->row(), 1);
    }
}

TEST_F(FileManagerWindowTest, TheThumbnailPageShowsItsCellsAndDeletesTheTickedOnes) {
    FileManagerWindow window;
    window.Form_Load();
    window.tvwDir_NodeClick(nodeNamed(window.tvwDir, QStringLiteral("旅行")));
    EXPECT_EQ(window.labPS->text(), QStringLiteral("1"));
    EXPECT_EQ(window.labAllPS->text(), QStringLiteral("1"));
    EXPECT_EQ(window.labP2->x(), window.labPS->x() + window.labPS->width());
    EXPECT_FALSE(window.labPageDown->isVisibleTo(&window));
    // The Flash file shows its picture centred; the file that is no picture shows none.
    ASSERT_TRUE(window.picPicInfo[0]->isVisibleTo(&window));
    EXPECT_FALSE(window.imgView[0]->pixmap().isNull());
    EXPECT_EQ(window.imgView[0]->x(), (window.picView[0]->width() - window.imgView[0]->width()) / 2);
    ASSERT_TRUE(window.picPicInfo[1]->isVisibleTo(&window));
    EXPECT_TRUE(window.imgView[1]->pixmap().isNull());
    EXPECT_EQ(window.txtMemo[1]->text(), QStringLiteral("第一张"));
    EXPECT_FALSE(window.picPicInfo[2]->isVisibleTo(&window));

    window.cheSelectAll->click();
    EXPECT_TRUE(window.cheSelect[0]->isChecked());
    EXPECT_TRUE(window.cheSelect[1]->isChecked());
    EXPECT_FALSE(window.cheSelect[2]->isChecked());
    window.cheSelect[1]->click();
    EXPECT_FALSE(window.cheSelectAll->isChecked());
    EXPECT_TRUE(window.cheSelect[0]->isChecked());

    window.cmdDelSelectFiles->click();
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("删除成功！"));
    // The file left moves up into the first cell: no hole stays on the page.
    EXPECT_TRUE(window.picPicInfo[0]->isVisibleTo(&window));
    EXPECT_EQ(window.txtMemo[0]->text(), QStringLiteral("第一张"));
    EXPECT_FALSE(window.picPicInfo[1]->isVisibleTo(&window));
    ASSERT_EQ(window.grdFile->rows(), 2);
    EXPECT_EQ(window.grdFile->textMatrix(1, kFileListCellFileName), QStringLiteral("a.gif"));
}

// A ".jpg" and a ".png" sent under one name, as the service names two uploads of one second or a
// member's own "photo.jpg" beside "photo.png": each cell shows its own file's thumbnail, both when
// the page fetches them and when it reads them back from the cache.
TEST_F(FileManagerWindowTest, FilesDifferingOnlyInTheirExtensionShowTheirOwnThumbnails) {
    const struct {
        const char* ext;
        const char* format;
        QColor colour;
        const char* memo;
    } files[] = {{".jpg", "JPG", QColor(220, 0, 0), "红"}, {".png", "PNG", QColor(0, 0, 220), "蓝"}};
    for (const auto& f : files) {
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(f.colour);
        const QString path = root() + QStringLiteral("/picture") + QLatin1String(f.ext);
        ASSERT_TRUE(image.save(path, f.format));
        const QString reply = SentAsChange(QStringLiteral("UploadFile01"), [&] {
            return UploadPictureFile(path, QStringLiteral("旅行"), QStringLiteral("1"), QStringLiteral("www202612111841551"),
                                     QString::fromUtf8(f.memo));
        });
        ASSERT_TRUE(ReplyStartsWith(reply, kOK_0001Stamp)) << reply.toStdString();
    }
    SetLoginField(7, member().albumStamp);
    frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
    LoadAlbumList();

    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        FileManagerWindow window;
        window.Form_Load();
        window.tvwDir_NodeClick(nodeNamed(window.tvwDir, QStringLiteral("旅行")));
        int checked = 0;
        for (int k = 0; k < 4; ++k) {
            for (const auto& f : files) {
                if (window.txtMemo[k]->text() != QString::fromUtf8(f.memo)) continue;
                SCOPED_TRACE(f.ext);
                const QImage shown = window.imgView[k]->pixmap().toImage();
                ASSERT_FALSE(shown.isNull());
                const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
                EXPECT_LT(qAbs(centre.red() - f.colour.red()) + qAbs(centre.blue() - f.colour.blue()), 60)
                    << centre.name().toStdString();
                ++checked;
            }
        }
        EXPECT_EQ(checked, 2);
    }
}

TEST_F(FileManagerWindowTest, UnloadedWhileShownTheWindowClosesAndTheNextOpeningStartsAfresh) {
    // Unloaded from beneath, as a publish or a new album in the upload window does; the opener's
    // code after the modal show then touches no deleted window.
    QPointer<FileManagerWindow> first;
    QTimer::singleShot(0, [&first] {
        first = FileManagerWindow::loaded();
        UnloadFileManager();
    });
    OpenFileManager(nullptr);
    ASSERT_EQ(FileManagerWindow::loaded(), nullptr);
    ASSERT_EVENTUALLY(first.isNull());

    // Closed by the member, the window goes too; each opening builds its tree anew.
    QPointer<FileManagerWindow> second;
    QTimer::singleShot(0, [&second] {
        second = FileManagerWindow::loaded();
        ASSERT_NE(second.data(), nullptr);
        EXPECT_NE(nodeNamed(second->tvwDir, QStringLiteral("旅行")), nullptr);
        second->cmdClose->click();
    });
    OpenFileManager(nullptr);
    EXPECT_EQ(FileManagerWindow::loaded(), nullptr);
    ASSERT_EVENTUALLY(second.isNull());
}

// Acts once on each file manager that comes up modally; a new window may take a closed one's
// address, so each is marked rather than remembered.
class EachFileManager {
public:
    explicit EachFileManager(std::function<void(FileManagerWindow*)> act) : m_act(std::move(act)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* w = dynamic_cast<FileManagerWindow*>(QApplication::activeModalWidget());
            if (!w || w->property("seen").toBool()) return;
            w->setProperty("seen", true);
            ++m_seen;
            m_act(w);
        });
        m_timer.start(20);
    }
    int seen() const { return m_seen; }

private:
    std::function<void(FileManagerWindow*)> m_act;
    QTimer m_timer;
    int m_seen = 0;
};

TEST_F(FileManagerWindowTest, ItsUploadWindowIsItsOwnAndANewAlbumThereClosesNothingUnderneath) {
    SetUserSetting(UcsTeachUpload, QStringLiteral("3"));
    frm个人网站Labels::labUPloadType = QStringLiteral("0");
    const void* first = nullptr;
    const QWidget* uploadParent = nullptr;
    bool managerStayed = false;
    bool newAlbumListed = false;
    ModalWatcher<UploadWindow> upload([&](UploadWindow* u) {
        uploadParent = u->parentWidget();
        prompts.answerText(QStringLiteral("风景"));
        u->cmdNewAlbum->click();
        managerStayed = FileManagerWindow::loaded() == first && u->parentWidget()->isVisible();
        u->reject();
    });
    EachFileManager manager([&](FileManagerWindow* w) {
        if (!first) {
            first = w;
            w->picUpLoadPicture_Click();
            return;
        }
        // Once the upload window closed, the manager comes back afresh with the new album.
        newAlbumListed = nodeNamed(w->tvwDir, QStringLiteral("风景")) != nullptr;
        w->cmdClose->click();
    });
    OpenFileManager(nullptr);
    EXPECT_EQ(upload.seen(), 1);
    EXPECT_EQ(manager.seen(), 2);
    EXPECT_EQ(uploadParent, first);
    EXPECT_TRUE(managerStayed);
    EXPECT_TRUE(newAlbumListed);
    EXPECT_TRUE(prompts.messages().contains(QStringLiteral("相册创建成功！")));
    EXPECT_EQ(FileManagerWindow::loaded(), nullptr);
}

TEST_F(FileManagerWindowTest, OpenedFromTheUploadWindowItsUploadButtonSaysWhyNothingOpens) {
    SetUserSetting(UcsTeachUpload, QStringLiteral("3"));
    frm个人网站Labels::labUPloadType = QStringLiteral("0");
    ModalWatcher<UploadWindow> upload([](UploadWindow* u) {
        u->cmdViewPhoto->click();
        u->reject();
    });
    EachFileManager manager([&](FileManagerWindow* w) {
        prompts.clear();
        w->picUpLoadPicture_Click();
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("“上传文件”窗口已经打开，请关闭本窗口后在该窗口中上传图片。")});
        EXPECT_EQ(prompts.records().value(0).title, QStringLiteral("提示"));
        EXPECT_TRUE(w->isVisible());
        w->cmdClose->click();
    });
    EXPECT_TRUE(OpenUploadWindow(nullptr));
    EXPECT_EQ(upload.seen(), 1);
    EXPECT_EQ(manager.seen(), 1);
    EXPECT_EQ(UploadWindow::loaded(), nullptr);
}

TEST_F(FileManagerWindowTest, APickedThumbnailChoiceReachesEachWriterAndTheWindowCloses) {
    // A real picture, newest in the album, so cell 0 shows its thumbnail.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    emu::MemberStore& store = emulator().server().store();
    store.storeFile(member(), QStringLiteral("旅行"), QStringLiteral("c.gif"), bytes, QString(), store.newStamp());
    SetLoginField(7, member().albumStamp);
    frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
    LoadAlbumList();
    QDir().mkpath(root() + QStringLiteral("/data"));

    // The micro-blog writer takes the cell's thumbnail and the file's own address.
    MicroBlogWriterWindow micro;
    micro.show();
    frm个人网站Labels::labViewType = QStringLiteral("1");
    QString address;
    {
        FileManagerWindow window;
        window.show();
        window.tvwDir_NodeClick(nodeNamed(window.tvwDir, QStringLiteral("旅行")));
        address = window.grdFile->textMatrix(1, kFileListAddress);
        ASSERT_TRUE(address.endsWith(QStringLiteral("/旅行/c.gif")));
        ASSERT_FALSE(window.imgView[0]->pixmap().isNull());
        window.optSLT->click();
        QTest::mouseClick(window.imgPutIn[0], Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(micro.logic.labImgURL, address);
        EXPECT_FALSE(micro.imgView->isHidden());
        EXPECT_FALSE(micro.cmdCancelPic->isHidden());
        EXPECT_EQ(micro.imgView->pixmap().toImage(), window.imgView[0]->pixmap().toImage());
    }
    micro.logic.cmdCancelPic_Click();
    micro.close();

    // The blog writer's editor gets a picture of the thumbnail address.
    BlogWriterWindow blog;
    QSignalSpy loaded(blog.webBlog, &WebBrowser::documentComplete);
    blog.show();
    if (!blog.webBlog->hasDocument()) {
        ASSERT_TRUE(testsupport::SignalCame(loaded, blog.webBlog, 30000));
    }
    frm个人网站Labels::labViewType = QStringLiteral("2");
    {
        FileManagerWindow window;
        window.show();
        window.tvwDir_NodeClick(nodeNamed(window.tvwDir, QStringLiteral("旅行")));
        window.optSLT->click();
        QTest::mouseClick(window.imgPutIn[0], Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    }
    const QString html = blog.webBlog->documentOuterHtmlSync();
    EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"") + address + QStringLiteral(".jpg\">"))) << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("<img")), 1);
}

}  // namespace

namespace {

QByteArray PngOf(const QColor& colour) {
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

// A listed file whose bytes the service lost, after an opening that kept its thumbnail: the window
// shows the words that it is missing in its cell and in the list's preview, never the kept picture,
// and the picture beside it as before.
TEST_F(FileManagerWindowTest, AFileWhoseBytesAreGoneShowsAsMissingInItsCellAndPreview) {
    emu::MemberStore& store = emulator().server().store();
    store.storeFile(member(), QStringLiteral("海边"), QStringLiteral("sea.png"), PngOf(Qt::darkCyan), QStringLiteral("海"), store.newStamp());
    store.storeFile(member(), QStringLiteral("海边"), QStringLiteral("sun.png"), PngOf(Qt::darkYellow), QStringLiteral("日出"),
                    store.newStamp());
    SetLoginField(7, member().albumStamp);
    LoadAlbumList();
    {
        FileManagerWindow first;
        first.Form_Load();
        first.tvwDir_NodeClick(nodeNamed(first.tvwDir, QStringLiteral("海边")));
        ASSERT_FALSE(first.imgView[1]->pixmap().isNull());
    }
    ASSERT_TRUE(QFile::remove(store.filePath(member(), QStringLiteral("海边"), QStringLiteral("sea.png"))));
    ASSERT_TRUE(QFile::remove(AlbumFileListPath(QStringLiteral("海边"))));

    FileManagerWindow window;
    window.show();
    window.Form_Load();
    window.tvwDir_NodeClick(nodeNamed(window.tvwDir, QStringLiteral("海边")));
    EXPECT_EQ(window.txtMemo[1]->text(), QStringLiteral("海"));
    EXPECT_TRUE(window.imgView[1]->pixmap().toImage() == MissingFilePicture().convertToFormat(window.imgView[1]->pixmap().toImage().format()));
    EXPECT_EQ(window.txtMemo[0]->text(), QStringLiteral("日出"));
    EXPECT_FALSE(window.imgView[0]->pixmap().isNull());
    EXPECT_FALSE(window.imgView[0]->pixmap().toImage() == window.imgView[1]->pixmap().toImage());
    // Its information box and its row of the list show neither its dead address nor its old size;
    // the whole file's show both.
    const struct {
        int cell;
        QString stored;
        bool missing;
    } files[] = {{1, QStringLiteral("sea.png"), true}, {0, QStringLiteral("sun.png"), false}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.stored.toStdString());
        window.logic.imgView_MouseMove(f.cell);
        EXPECT_EQ(window.txtShowURL->text() == QStringLiteral("文件已丢失"), f.missing) << window.txtShowURL->text().toStdString();
        EXPECT_EQ(window.labShowSize->text().isEmpty(), f.missing) << window.labShowSize->text().toStdString();
        int row = 0;
        for (int r = 1; r < window.grdFile->rows(); ++r)
            if (window.grdFile->textMatrix(r, kFileListStoredName) == f.stored) row = r;
        ASSERT_GT(row, 0);
        EXPECT_EQ(window.grdFile->textMatrix(row, kFileListAddress) == QStringLiteral("文件已丢失"), f.missing)
            << window.grdFile->textMatrix(row, kFileListAddress).toStdString();
        EXPECT_EQ(window.grdFile->textMatrix(row, kFileListSize).isEmpty(), f.missing)
            << window.grdFile->textMatrix(row, kFileListSize).toStdString();
        window.logic.HideInfoBox();
    }
    if (const QString shots = qEnvironmentVariable("TAVOLIN_SHOTS"); !shots.isEmpty()) {
        window.grab().save(shots + QStringLiteral("/filemanager-missing.png"));
    }
    // Closed before it goes, as the member closes it (a shown window's hint follows it while it dies).
    window.hide();
}

// A description change and a deletion whose service ended during the call are told as unknown; the
// service made them. The window opened next, once the service is back (as 图片管理 opens it: the
// album list loaded first), reads the album's files from the service, not the list cached before
// the change: the new description, and no cell for the deleted file.
TEST_F(FileManagerWindowTest, AfterAnUnknownChangeTheNextOpeningShowsWhatTheServiceHolds) {
    const QString kNewMemo = QStringLiteral("改过的描述");
    const struct {
        const char* name;
        QString method;
        std::function<void(FileManagerWindow*, int k)> change;
        std::function<void(FileManagerWindow*)> shown;  // the reopened window
        std::function<bool(const emu::Album&)> stored;
    } cases[] = {
        {"description change", QStringLiteral("EditPicMemo"),
         [&](FileManagerWindow* w, int k) {
             ModalWatcher<DescriptionEditorWindow> editor([&](DescriptionEditorWindow* e) {
                 e->txtMemo->setText(kNewMemo);
                 e->cmdOK->click();
                 e->reject();
             });
             w->picEdit[k]->onClick();
             EXPECT_EQ(editor.seen(), 1);
         },
         [&](FileManagerWindow* w) {
             EXPECT_EQ(w->txtMemo[1]->text(), kNewMemo);
             ASSERT_EQ(w->grdFile->rows(), 3);
             EXPECT_EQ(w->grdFile->textMatrix(2, kFileListDescription), kNewMemo);
         },
         [&](const emu::Album& a) { return a.file(QStringLiteral("a.gif")) && a.file(QStringLiteral("a.gif"))->description == kNewMemo; }},
        {"deletion", QStringLiteral("DelFile"),
         [&](FileManagerWindow* w, int k) {
             w->cheSelect[k]->click();
             w->cmdDelSelectFiles->click();
         },
         [&](FileManagerWindow* w) {
             EXPECT_TRUE(w->picPicInfo[0]->isVisibleTo(w));
             EXPECT_FALSE(w->picPicInfo[1]->isVisibleTo(w));
             ASSERT_EQ(w->grdFile->rows(), 2);
             EXPECT_EQ(w->grdFile->textMatrix(1, kFileListCellFileName), QStringLiteral("b.swf"));
             SaveScreenShot(*w, QStringLiteral("filemanager-after-unknown-deletion.png"));
         },
         [&](const emu::Album& a) { return !a.file(QStringLiteral("a.gif")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list as the member last saw it, cached.
        {
            FileManagerWindow seen;
            seen.Form_Load();
            seen.tvwDir_NodeClick(nodeNamed(seen.tvwDir, QStringLiteral("旅行")));
            ASSERT_EQ(seen.txtMemo[1]->text(), QStringLiteral("第一张"));
        }
        prompts.clear();
        int opening = 0;
        EachFileManager manager([&](FileManagerWindow* w) {
            ++opening;
            w->tvwDir_NodeClick(nodeNamed(w->tvwDir, QStringLiteral("旅行")));
            if (opening == 1) {
                ASSERT_EQ(w->txtMemo[1]->text(), QStringLiteral("第一张"));
                emulator().endServiceDuring(c.method);
                c.change(w, 1);
                emulator().serviceBack();
            } else {
                c.shown(w);
            }
            w->cmdClose->click();
        });
        for (int i = 0; i < 2; ++i) {
            emulator().clearCalls();
            LoadAlbumList();
            OpenFileManager(nullptr);
        }
        EXPECT_EQ(manager.seen(), 2);
        // Told as unknown, and nothing as done or failed.
        ASSERT_FALSE(prompts.messages().isEmpty());
        EXPECT_EQ(prompts.messages().last(), ChangeUnconfirmedMessage(c.method));
        for (const QString& told : prompts.messages())
            EXPECT_FALSE(told.contains(QStringLiteral("成功")) || told.contains(QStringLiteral("错误"))) << told.toStdString();
        // The second opening asked the service for the album's files.
        EXPECT_EQ(fileReads(), 1);
        EXPECT_TRUE(c.stored(*member().album(QStringLiteral("旅行"))));
        // The description put back for the deletion, which comes last.
        if (c.method == QLatin1String("EditPicMemo"))
            emulator().server().store().describeFile(member(), QStringLiteral("旅行"), QStringLiteral("a.gif"),
                                                     QStringLiteral("第一张"));
        QFile::remove(AlbumFileListPath(QStringLiteral("旅行")));
    }
}

// In an open session whose albums the service holds for now (a record put back older across a
// restart), with no list in hand: told in the held wording naming the album list, and the tree
// says under each root that the albums cannot be read now, never "(无)" as if there were none.
// Once the hold is lifted the next opening lists the albums.
TEST_F(FileManagerWindowTest, WhileTheAlbumsAreHeldTheTreeSaysTheyCannotBeReadNow) {
    emu::Hold held;
    held.albums = held.record = true;
    emulator().server().store().holdForTests(member(), held);
    ResetAlbumState();
    QFile::remove(AlbumCachePath(AlbumListFileName));
    frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
    prompts.clear();
    LoadAlbumList();
    EXPECT_EQ(prompts.messages(), QStringList{HeldReadMessage(QStringLiteral("相册列表"))});
    {
        FileManagerWindow window;
        window.Form_Load();
        for (const char* root : {"系统相册", "我创建的相册"}) {
            SCOPED_TRACE(root);
            QTreeWidgetItem* node = nodeNamed(window.tvwDir, QString::fromUtf8(root));
            ASSERT_NE(node, nullptr);
            ASSERT_EQ(node->childCount(), 1);
            EXPECT_EQ(node->child(0)->text(0), QStringLiteral("(暂时无法读取)"));
        }
        EXPECT_EQ(nodeNamed(window.tvwDir, QStringLiteral("(无)")), nullptr);
        // Nor is the member asked to make an album where none can be listed.
        EXPECT_FALSE(window.picOpeMsg[1]->isVisibleTo(&window));
        SaveScreenShot(window, QStringLiteral("filemanager-albums-held.png"));
        window.hide();
    }
    // The service holds the albums as they were: nothing was changed by the reading.
    ASSERT_NE(member().album(QStringLiteral("旅行")), nullptr);
    EXPECT_EQ(member().album(QStringLiteral("旅行"))->files.size(), 2);

    emulator().server().store().holdForTests(member(), emu::Hold());
    prompts.clear();
    LoadAlbumList();
    EXPECT_TRUE(prompts.messages().isEmpty());
    FileManagerWindow window;
    window.Form_Load();
    EXPECT_NE(nodeNamed(window.tvwDir, QStringLiteral("旅行")), nullptr);
    EXPECT_TRUE(window.picOpeMsg[1]->isVisibleTo(&window));
    EXPECT_EQ(nodeNamed(window.tvwDir, QStringLiteral("(暂时无法读取)")), nullptr);
}

// In an open 图像管理 whose album list was read before the service began to hold the member's
// albums, an album whose file list is not cached: told in the held wording naming the album's file
// list, and both the thumbnail page and the list grid say that list cannot be read now, never an
// empty album. The service keeps the files; once the hold is lifted the album lists them again.
TEST_F(FileManagerWindowTest, AHeldFileListSaysItCannotBeReadNowOnBothTabs) {
    const QString album = QStringLiteral("旅行");
    // The record held too: the wording names the account, the list what cannot be read.
    const QString heldWording = HeldReadMessage(AlbumFilesPart(album), {kHeldRecordPart});
    QFile::remove(AlbumFileListPath(album));
    emu::Hold held;
    held.albums = held.record = true;
    {
        FileManagerWindow window;
        window.Form_Load();
        emulator().server().store().holdForTests(member(), held);
        prompts.clear();
        window.tvwDir_NodeClick(nodeNamed(window.tvwDir, album));
        EXPECT_EQ(prompts.messages(), QStringList{heldWording});
        EXPECT_EQ(emulator().calls(QStringLiteral("GetDirFileInfo")).last().reply, kError_0030 + QStringLiteral("_LoginBackInfo,DirInfo"));
        EXPECT_TRUE(window.labFilesHeld->isVisibleTo(&window));
        EXPECT_EQ(labeltext::WordsShown(window.labFilesHeld), heldWording);
        for (int k = 0; k < kCellsPerPage; ++k) EXPECT_FALSE(window.picPicInfo[k]->isVisibleTo(&window)) << k;
        // Nor is the member shown how to delete files it cannot see.
        EXPECT_EQ(window.logic.HintInBox(2), 0);
        // The words lie on the page's first row of cells, within what the page shows.
        const QRect note = window.labFilesHeld->geometry().translated(window.picFile->pos());
        EXPECT_TRUE(window.Picture1->rect().contains(note.topLeft())) << note.x() << "," << note.y();
        // The title row's last command stands whole within the row with no page links beside it.
        EXPECT_TRUE(window.picTitle->rect().contains(window.cmdDelSelectFiles->geometry()))
            << layoutchecks::Describe(window.cmdDelSelectFiles).toStdString() << " in a row " << window.picTitle->width() << "x" << window.picTitle->height() << ", at " << window.cmdDelSelectFiles->x() << "," << window.cmdDelSelectFiles->y();
        SaveScreenShot(window, QStringLiteral("filemanager-files-held.png"));
        window.tabFile->setCurrentIndex(1);
        EXPECT_EQ(window.grdFile->noteShown(), heldWording);
        ASSERT_EQ(window.grdFile->rows(), 2);
        EXPECT_EQ(window.grdFile->textMatrix(1, kFileListAddress), QString());
        SaveScreenShot(window, QStringLiteral("filemanager-files-held-list.png"));
        EXPECT_EQ(prompts.messages().size(), 1);
        window.hide();
    }
    ASSERT_NE(member().album(album), nullptr);
    EXPECT_EQ(member().album(album)->files.size(), 2);

    emulator().server().store().holdForTests(member(), emu::Hold());
    prompts.clear();
    FileManagerWindow window;
    window.Form_Load();
    window.tvwDir_NodeClick(nodeNamed(window.tvwDir, album));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_FALSE(window.labFilesHeld->isVisibleTo(&window));
    EXPECT_EQ(window.grdFile->noteShown(), QString());
    EXPECT_EQ(window.grdFile->rows(), 3);
    EXPECT_TRUE(window.picPicInfo[0]->isVisibleTo(&window));
    EXPECT_EQ(window.logic.HintInBox(2), 14);
    EXPECT_TRUE(window.picTitle->rect().contains(window.cmdDelSelectFiles->geometry()))
        << layoutchecks::Describe(window.cmdDelSelectFiles).toStdString() << " in a row " << window.picTitle->width() << "x" << window.picTitle->height() << ", at " << window.cmdDelSelectFiles->x() << "," << window.cmdDelSelectFiles->y();
    SaveScreenShot(window, QStringLiteral("filemanager-files-lifted.png"));
}
