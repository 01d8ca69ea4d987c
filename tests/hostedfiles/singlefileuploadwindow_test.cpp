// The replacement window against the emulator: its design state, its turns, and the upload that
// replaces a hosted file, with the caches, the local thumbnail and the file manager's picture
// that follow, the composer's part, and every refusal the service gives.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "albums/albumcache.h"
#include "albums/loadalbumlist.h"
#include "state/albumsstate.h"
#include "albums/ui/screenshotwarningwindow.h"
#include "platform/ui/flexgrid.h"
#include "emulator/memberstore.h"
#include "foundation/settings.h"
#include "foundation/tabletext.h"
#include "hostedfiles/singlefileupload.h"
#include "hostedfiles/ui/filemanagerwindow.h"
#include "hostedfiles/ui/singlefileuploadwindow.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "imaging/ui/previewbox.h"
#include "platform/twips.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/picturebox.h"
#include "state/sitestate.h"
#include "support/brokenpictures.h"
#include "support/glyphs.h"
#include "support/largepictures.h"
#include "support/modalwatcher.h"
#include "support/publishfixture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QImageReader>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace testsupport;

namespace {

// The image is saved as JPEG at the path, which is returned whether or not the save worked.
QString SaveJpeg(const QString& path, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(path, "JPG");
    return path;
}

// The member's album gets a 4×2 GIF with a caption and a 30×20 BMP on the emulator; the login
// takes the member's album stamp, the album and file lists load from the service, the screenshot
// hint is marked seen so the warning stays away, and the labels point at a.gif in cell 7.
class SingleFileUploadTest : public PublishTest {
protected:
    void SetUp() override {
        PublishTest::SetUp();
        emu::MemberStore& store = emulator().server().store();
        store.storeFile(member(), kAlbum, QStringLiteral("a.gif"), GifBytes(4, 2, 0), QStringLiteral("说明"),
                        store.newStamp());
        QImage bmp(30, 20, QImage::Format_RGB32);
        bmp.fill(Qt::blue);
        QByteArray bmpBytes;
        {
            QBuffer buffer(&bmpBytes);
            buffer.open(QIODevice::WriteOnly);
            bmp.save(&buffer, "BMP");
        }
        store.storeFile(member(), kAlbum, QStringLiteral("c.bmp"), bmpBytes, QString(), store.newStamp());
        // The login's field 7 takes the member's album stamp after the files are stored and before
        // the lists load.
        SetLoginField(7, member().albumStamp);
        LoadAlbumList();
        LoadAlbumFileList(kAlbum);
        // "1" marks the screenshot hint as seen; the warning test clears it.
        SetUserSetting(UcsHintScreenshotSingle, QStringLiteral("1"));
        point(QStringLiteral("a.gif"), QStringLiteral("7"));
    }
    // The file manager on the album's list tab, as the member reaches a replacement.
    void openListTab(FileManagerWindow& manager) const {
        // Callers wrap this in ASSERT_NO_FATAL_FAILURE, since the ASSERT here only leaves this
        // helper.
        manager.Form_Load();
        const auto found = manager.tvwDir->findItems(kAlbum, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        manager.tvwDir_NodeClick(found.first());
        // Tab 1 is the list tab, whose row replacement uses index 15.
        manager.tabFile->setCurrentIndex(1);
    }
    // The labels as the file manager fills them for the album's file of that stored name.
    void point(const QString& stored, const QString& index) {
        frm上传单个文件Labels::labIndex = index;
        frm上传单个文件Labels::labWebDir = kAlbum;
        // chopped(4) drops a four-character ending such as ".gif"; a stored name that is not
        // listed leaves the address empty.
        frm上传单个文件Labels::labFileName = stored.chopped(4);
        frm上传单个文件Labels::labWebPath = address(stored);
    }
    QString address(const QString& stored) const {
        // File field 9 holds the stored name and field 0 the address.
        for (int r = 0; r < AlbumFiles.rows(); ++r)
            if (AlbumFiles.value(r, 9) == stored) return AlbumFiles.value(r, 0);
        return QString();
    }
    QString albumStamp() const {
        for (int r = 0; r < AlbumList.rows(); ++r)
            if (AlbumList.value(r, AlbumListField::Name) == kAlbum) return AlbumList.value(r, AlbumListField::Stamp);
        return QString();
    }
    int row(const QString& stored) const {
        for (int r = 0; r < AlbumFiles.rows(); ++r)
            if (AlbumFiles.value(r, 9) == stored) return r;
        return -1;
    }
    // The body the emulator serves now at the file's address, to compare before and after an
    // upload.
    QByteArray served(const QString& stored) { return emulator().get(address(stored)).body; }
    QString localFile(const QString& name, const QByteArray& bytes) {
        const QString path = UserFolder + QStringLiteral("/temp/") + name;
        writeFile(path, bytes);
        return path;
    }
    void choose(SingleFileUploadWindow& w, const QString& path) {
        prompts.answerText(path);
        w.cmdSearch_Click();
    }
    const QString kAlbum = QStringLiteral("旅行");
};

}  // namespace

TEST_F(SingleFileUploadTest, OpensInItsDesignStateWithEveryHookSet) {
    SingleFileUploadWindow w;
    // An empty list means each hook the controller needs is set by the window.
    EXPECT_TRUE(UnsetRequiredHooks(w.logic.view).isEmpty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("上传文件"));
    // The window's size comes from its twips, 8715 by 2490.
    EXPECT_EQ(w.size(), QSize(twips::ToPixels(8715), twips::ToPixels(2490)));
    EXPECT_EQ(w.txtPath->geometry(), QRect(116, 8, 357, 21));
    EXPECT_EQ(w.picView->geometry(), QRect(8, 8, 100, 100));
    EXPECT_EQ(w.cmdSearch->text(), QStringLiteral("浏览..."));
    EXPECT_FALSE(w.cmdLeft->isEnabled());
    EXPECT_FALSE(w.cmdRight->isEnabled());
    EXPECT_EQ(w.Label1->text(), QStringLiteral("逆时针旋转90度："));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("顺时针旋转90度："));
    EXPECT_FALSE(w.cheWatermarkAndBorder->isChecked());
    EXPECT_EQ(w.cheWatermarkAndBorder->text(), QStringLiteral("加入水印、边框"));
    EXPECT_TRUE(w.chkPicZIP->isChecked());
    EXPECT_EQ(w.chkPicZIP->text(), QStringLiteral("jpg、bmp图像大于500k时转换成600×600(像素)以内的图像。"));
    EXPECT_TRUE(w.imgLock->isHidden());
    // The lock picture is loaded though hidden, ready for the watermark option.
    EXPECT_FALSE(w.imgLock->pixmap().isNull());
    // Every label's text can be drawn in the fonts at hand.
    EXPECT_EQ(testsupport::WidgetsWithMissingGlyphs(&w), QStringList());
    EXPECT_TRUE(w.picWait->isHidden());
    EXPECT_TRUE(w.picPreview->isHidden() || w.preview->isHidden());
    EXPECT_EQ(w.labSelectInfo->text(), QString());
    EXPECT_EQ(w.Label3->text(), QStringLiteral("注：重新上传的文件的格式必须与所更新的文件的格式一致。"));
    EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("正在上传，请您稍候..."));
    EXPECT_EQ(w.logic.TurnCount, 0);

    // The watermark option through the real controls: the fit option locked ticked, then free.
    w.chkPicZIP->setChecked(false);
    w.cheWatermarkAndBorder->click();
    EXPECT_TRUE(w.chkPicZIP->isChecked());
    EXPECT_FALSE(w.picPicZip->isEnabled());
    EXPECT_FALSE(w.imgLock->isHidden());
    w.cheWatermarkAndBorder->click();
    EXPECT_TRUE(w.chkPicZIP->isChecked());
    EXPECT_TRUE(w.picPicZip->isEnabled());
    EXPECT_TRUE(w.imgLock->isHidden());
}

TEST_F(SingleFileUploadTest, ChoosingFillsThePreviewAndTurnsShowTheChosenFileTurned) {
    SingleFileUploadWindow w;
    // A Flash file shows its list picture in the opener's place and leaves the turns off.
    w.setPreviewPicture(QImage(), QRect(10, 20, 30, 40));
    // Each chosen file replaces a hosted file of its own format.
    frm上传单个文件Labels::labWebPath = QStringLiteral("http://img1.sitehost.test/space/f/旅行/m.swf");
    choose(w, localFile(QStringLiteral("m.swf"), "FWS"));
    EXPECT_EQ(w.imgView->geometry(), QRect(10, 20, 30, 40));
    EXPECT_FALSE(w.imgView->pixmap().isNull());
    EXPECT_FALSE(w.cmdRight->isEnabled());

    const QString jpg = SaveJpeg(UserFolder + QStringLiteral("/temp/w.JPG"), 200, 100);
    frm上传单个文件Labels::labWebPath = QStringLiteral("http://img1.sitehost.test/space/f/旅行/w.jpg");
    choose(w, jpg);
    // The chooser was given the filter made from the hosted address.
    EXPECT_EQ(prompts.records().last().text, ReplacementChooserFilter(frm上传单个文件Labels::labWebPath));
    EXPECT_EQ(w.txtPath->text(), jpg);
    // 200×100 pixels fits the 100×100 box as 100×50, centred at top 25.
    EXPECT_EQ(w.imgView->geometry(), QRect(0, 25, 100, 50));
    ASSERT_TRUE(w.cmdRight->isEnabled());
    w.cmdRight->click();
    EXPECT_EQ(w.logic.TurnCount, 1);
    // One right turn swaps the sides to 50×100 at left 25.
    EXPECT_EQ(w.imgView->geometry(), QRect(25, 0, 50, 100));
    // The turned preview is shown from memory: no picture file is written for it.
    EXPECT_FALSE(w.imgView->pixmap().isNull());
    EXPECT_FALSE(QFileInfo::exists(UserFolder + QStringLiteral("/savepic.bmp")));
    // Three more right turns bring the count back to 0, the preview unturned and the button still
    // on.
    for (int i = 0; i < 3; ++i) w.cmdRight->click();
    EXPECT_EQ(w.logic.TurnCount, 0);
    EXPECT_EQ(w.imgView->geometry(), QRect(0, 25, 100, 50));
    EXPECT_TRUE(w.cmdRight->isEnabled());
}

// Flag "1" with cell index 7 and flag "0" with list index 15, so each flag is shown with one kind
// of place for the new picture.
TEST_F(SingleFileUploadTest, AReplacedGifIsServedAndTheCachesThumbnailAndCellFollow) {
    const struct {
        QString flag;
        QString index;
    } cases[] = {{QStringLiteral("1"), QStringLiteral("7")}, {QStringLiteral("0"), QStringLiteral("15")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index.toStdString());
        // SetUp again so the second case starts from the hosted file and caches as SetUp makes
        // them.
        SetUp();
        point(QStringLiteral("a.gif"), c.index);
        frm个人网站Labels::labDownDirFlag = c.flag;
        const QString f01 = AlbumCachePath(AlbumListFileName);
        const QByteArray f01Before = readFile(f01);
        const QStringList rowBefore = AlbumFiles.row(row(QStringLiteral("a.gif")));
        const QString stampBefore = albumStamp();

        // The manager exists before the upload so the new picture can reach its cell or list
        // picture.
        FileManagerWindow manager;
        SingleFileUploadWindow w;
        const QByteArray gif = GifBytes(150, 100, 1);
        choose(w, localFile(QStringLiteral("new.gif"), gif));
        // Both are reset so that only the upload can set them.
        DialogState = 0;
        AlbumFilesChanged = false;
        w.cmdUploadFiles_Click();

        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("上传成功!")});
        EXPECT_TRUE(AlbumFilesChanged);
        EXPECT_EQ(prompts.records().last().title, QStringLiteral("提示"));
        EXPECT_EQ(w.result(), QDialog::Accepted);
        // DialogState 99 is the upload's success mark.
        EXPECT_EQ(DialogState, 99);
        EXPECT_EQ(served(QStringLiteral("a.gif")), gif);

        const QStringList rowAfter = AlbumFiles.row(row(QStringLiteral("a.gif")));
        // Fields 7 and 8 take the new width and height, field 4 a new value, and the rest are
        // kept.
        EXPECT_EQ(rowAfter.value(7), QStringLiteral("150"));
        EXPECT_EQ(rowAfter.value(8), QStringLiteral("100"));
        EXPECT_NE(rowAfter.value(4), rowBefore.value(4));
        for (int f : {0, 1, 3, 5, 6, 9}) EXPECT_EQ(rowAfter.value(f), rowBefore.value(f)) << f;
        EXPECT_EQ(ReadTableFile(AlbumFileListPath(kAlbum), QStringLiteral("FileInfo")), AlbumFiles);
        // Flag "1" also moves the album's stamp to the service's and rewrites the album-list cache
        // with both its tables; flag "0" leaves that cache byte for byte.
        if (c.flag == u"1") {
            EXPECT_NE(albumStamp(), stampBefore);
            EXPECT_EQ(albumStamp(), member().album(kAlbum)->stamp);
            EXPECT_EQ(ReadTableFile(f01, QStringLiteral("DirInfo")), AlbumList);
            EXPECT_FALSE(ReadTableFile(f01, QStringLiteral("HomeAlbum")).isNull());
        } else {
            EXPECT_EQ(readFile(f01), f01Before);
        }

        // The local thumbnail: the picture as the preview showed it, a JPEG at most 100 pixels.
        const QString thumbnail = UserFolder + QStringLiteral("/UpLoadPicture/旅行/a.gif");
        QImageReader reader(thumbnail);
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        // 150×100 fits 100 pixels as 100×67, since 100 × 100 / 150 = 66.7 comes out as 67.
        EXPECT_EQ(reader.size(), QSize(100, 67));
        // Neither work file is left behind after the upload.
        EXPECT_FALSE(QFileInfo::exists(UserFolder + QStringLiteral("/temp.jpg")));
        EXPECT_FALSE(QFileInfo::exists(UserFolder + QStringLiteral("/temp.bmp")));

        QLabel* picture = c.index == u"15" ? manager.imgFileView : manager.imgView[7];
        QWidget* frame = c.index == u"15" ? manager.picGrdView : manager.picView[7];
        EXPECT_EQ(picture->pixmap().size(), QSize(100, 67));
        // The picture is centred in its frame.
        EXPECT_EQ(picture->pos(), QPoint((frame->width() - 100) / 2, (frame->height() - 67) / 2));
        prompts.clear();
    }
}

// Each case breaks the account or the address one way, uploads, then undoes it: a wrong digest, an
// address the service does not hold, no quota left, an expiry in the past, and a connection
// dropped at the upload call.
TEST_F(SingleFileUploadTest, EveryRefusalShowsItsMessageAndLeavesTheFileAndCaches) {
    const QByteArray before = served(QStringLiteral("a.gif"));
    const Table files = AlbumFiles;
    const QString path = localFile(QStringLiteral("new.gif"), GifBytes(6, 3, 1));
    // The hosted address before any case, to build the wrong address and to put it back.
    const QString address = frm上传单个文件Labels::labWebPath;
    const struct {
        const char* reply;
        std::function<void()> arrange;
        std::function<void()> undo;
    } cases[] = {
        {"Error_0001", [] { SetLoginField(5, QStringLiteral("0123456789abcdef0123456789abcdef")); },
         [this] { SetLoginField(5, member().digest); }},
        {"Error_0002", [address] { frm上传单个文件Labels::labWebPath = QString(address).replace(QStringLiteral("/a.gif"), QStringLiteral("/zz.gif")); },
         [address] { frm上传单个文件Labels::labWebPath = address; }},
        {"Error_0004", [this] { emulator().setMember(demo.name, QJsonObject{{"quotaKb", 0}}); },
         [this] { emulator().setMember(demo.name, QJsonObject{{"quotaKb", 100 * 1024}}); }},
        {"Error_0005", [this] { emulator().setMember(demo.name, QJsonObject{{"expiry", "2000-01-01"}}); },
         [this] { emulator().setMember(demo.name, QJsonObject{{"expiry", "2999-01-01"}}); }},
        {"Error_0000", [this] { emulator().dropConnection(QStringLiteral("UploadFile02")); }, [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        c.arrange();
        SingleFileUploadWindow w;
        choose(w, path);
        prompts.clear();
        DialogState = 0;
        w.cmdUploadFiles_Click();
        // Undone straight after the upload so the emulator is back to normal before the checks and
        // before the next case.
        c.undo();
        EXPECT_FALSE(AlbumFilesChanged);
        EXPECT_EQ(prompts.messages(), QStringList{ReplacementFailureMessage(QLatin1String(c.reply))});
        EXPECT_EQ(prompts.records().value(prompts.records().size() - 1).title, QStringLiteral("提示"));
        EXPECT_EQ(DialogState, 0);
        // After a refusal the wait picture is hidden and the upload button is on again, while the
        // search button stays off.
        EXPECT_TRUE(w.picWait->isHidden());
        EXPECT_TRUE(w.cmdUploadFiles->isEnabled());
        EXPECT_FALSE(w.cmdSearch->isEnabled());
        // Neither the served file nor the rows change.
        EXPECT_EQ(served(QStringLiteral("a.gif")), before);
        EXPECT_EQ(AlbumFiles, files);
    }
}

// "s1.png" typed into the box for a hosted ".gif": refused at the upload, nothing sent, the hosted
// file and the caches as they were.
TEST_F(SingleFileUploadTest, ATypedFileOfAnotherFormatChangesNothingOnTheService) {
    const QByteArray before = served(QStringLiteral("a.gif"));
    const Table files = AlbumFiles;
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::red);
    const QString path = UserFolder + QStringLiteral("/temp/s1.png");
    ASSERT_TRUE(png.save(path, "PNG"));
    SingleFileUploadWindow w;
    // The path set straight into the box stands for one typed past the chooser.
    w.txtPath->setText(path);
    DialogState = 0;
    w.cmdUploadFiles->click();
    EXPECT_EQ(prompts.messages(), QStringList{ReplacementFormatRefusal(frm上传单个文件Labels::labWebPath, path)});
    // The message names the hosted file's ending.
    EXPECT_TRUE(prompts.messages().value(0).contains(QStringLiteral("（*.gif）")));
    // No upload call reached the emulator.
    EXPECT_TRUE(emulator().calls(QStringLiteral("UploadFile02")).isEmpty());
    EXPECT_EQ(served(QStringLiteral("a.gif")), before);
    EXPECT_EQ(AlbumFiles, files);
    EXPECT_EQ(DialogState, 0);
    EXPECT_FALSE(AlbumFilesChanged);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_TRUE(w.picWait->isHidden());
    EXPECT_TRUE(w.cmdUploadFiles->isEnabled());
}

// A file with the hosted picture's ending that is no picture read whole (empty, text, cut short,
// an animation without its later pictures) is refused by its name under the refusal's one title,
// chosen or typed, and the hosted picture stays.
TEST_F(SingleFileUploadTest, AFileThatIsNoWholePictureNeverReplacesTheHostedOne) {
    const QByteArray before = served(QStringLiteral("a.gif"));
    const QByteArray gif = GifBytes(60, 40, 1);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.gif", QByteArray()},
        {"text.gif", QByteArray("not a picture")},
        {"cut.gif", gif.left(gif.size() / 2)},
        {"first-picture-of-animated.gif", gif.chopped(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal names the file alone, not its path, after "错误！ ".
        const QString path = localFile(QLatin1String(c.name), c.bytes);
        const QString refusal = QStringLiteral("错误！ ") + QLatin1String(c.name) + QStringLiteral("：无效图片");
        SingleFileUploadWindow w;
        prompts.clear();
        // Chosen: refused with that message and the box emptied.
        choose(w, path);
        EXPECT_EQ(prompts.messages(), QStringList{refusal});
        EXPECT_EQ(prompts.records().value(prompts.records().size() - 1).title, QStringLiteral("提示"));
        EXPECT_TRUE(w.txtPath->text().isEmpty());
        prompts.clear();
        w.txtPath->setText(path);  // typed past the chooser
        // Typed: refused again at the upload with the same message, and the button stays on.
        w.cmdUploadFiles->click();
        EXPECT_EQ(prompts.messages(), QStringList{refusal});
        EXPECT_EQ(prompts.records().value(prompts.records().size() - 1).title, QStringLiteral("提示"));
        EXPECT_TRUE(w.cmdUploadFiles->isEnabled());
    }
    // Across all four files no upload call was made.
    EXPECT_TRUE(emulator().calls(QStringLiteral("UploadFile02")).isEmpty());
    EXPECT_EQ(served(QStringLiteral("a.gif")), before);
    EXPECT_FALSE(AlbumFilesChanged);
}

// A picture of another kind than its name, at every hosted kind: a hosted JPEG takes a JPEG made
// from it; a hosted file of another kind keeps its kind, so the picture is refused naming the kind
// it is; a kind the program does not read is named, never told as the member's error ("错误！").
TEST_F(SingleFileUploadTest, APictureOfAnotherKindThanItsNameIsMadeAJpegOrRefusedByItsKind) {
    // A hosted JPEG and PNG are stored next to the GIF and BMP from SetUp, then the lists are
    // reloaded so all four can be pointed at.
    emu::MemberStore& store = emulator().server().store();
    store.storeFile(member(), kAlbum, QStringLiteral("b.jpg"), JpegOfKind(JpegKind::Baseline), QString(), store.newStamp());
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(10, 10, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    store.storeFile(member(), kAlbum, QStringLiteral("e.png"), png, QString(), store.newStamp());
    SetLoginField(7, member().albumStamp);
    LoadAlbumList();
    LoadAlbumFileList(kAlbum);
    // These two pictures stand for WebP and TIFF, kinds the program does not read.
    const QList<PictureFile> unread = UnreadKindPictureFiles();
    const QList<QPair<QString, QByteArray>> kinds = {
        {"JPEG", JpegOfKind(JpegKind::Baseline)}, {"PNG", MisnamedPictureFiles()[0].bytes},
        {"BMP", BmpOfKind(BmpKind::Rows)},        {"GIF", GifBytes(60, 40, 2)},
        {"WebP", unread[0].bytes},                {"TIFF", unread[1].bytes},
    };
    // Each hosted file with the kind its content has.
    const QList<QPair<QString, QString>> places = {{"b.jpg", "JPEG"}, {"e.png", "PNG"}, {"a.gif", "GIF"}, {"c.bmp", "BMP"}};
    for (const auto& [stored, hostedKind] : places) {
        for (const auto& [kind, bytes] : kinds) {
            if (kind == hostedKind) continue;
            // A name such as "png-as.jpg": the picture's kind, then the hosted file's ending.
            const QString name = kind.toLower() + QStringLiteral("-as.") + stored.section(u'.', -1);
            SCOPED_TRACE((name + QStringLiteral(" replacing ") + stored).toStdString());
            point(stored, QStringLiteral("3"));
            const QByteArray before = served(stored);
            const int callsBefore = int(emulator().calls(QStringLiteral("UploadFile02")).size());
            const QString path = localFile(name, bytes);
            // Only a hosted JPEG takes a picture of another kind, and only of a kind the program
            // reads; every other pairing is refused.
            const bool convert = hostedKind == u"JPEG" && kind != u"WebP" && kind != u"TIFF";
            SingleFileUploadWindow w;
            QString composedFrom;
            // The real composer is wrapped so the test sees which path it was given while it still
            // does the work.
            const auto realComposer = w.logic.view.runComposer;
            w.logic.view.runComposer = [&](const UploadPictureRequest& request) {
                composedFrom = request.picturePath;
                return realComposer(request);
            };
            prompts.clear();
            choose(w, path);
            if (!convert) {
                ASSERT_EQ(prompts.messages().size(), 1) << prompts.messages().join(u'|').toStdString();
                const QString told = prompts.messages()[0];
                // The refusal names the kind the picture is and does not start as the member's
                // error.
                EXPECT_TRUE(told.contains(QStringLiteral("是 ") + kind + QStringLiteral(" 格式的图片"))) << told.toStdString();
                EXPECT_FALSE(told.startsWith(QStringLiteral("错误！"))) << told.toStdString();
                EXPECT_TRUE(w.txtPath->text().isEmpty());
                // Typed past the chooser: the same.
                prompts.clear();
                w.txtPath->setText(path);
                w.cmdUploadFiles_Click();
                // Typed past the chooser: the same message at the upload and no call.
                EXPECT_EQ(prompts.messages(), QStringList{told});
                EXPECT_EQ(emulator().calls(QStringLiteral("UploadFile02")).size(), callsBefore);
                EXPECT_EQ(served(stored), before);
                continue;
            }
            EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
            prompts.clear();
            w.cmdUploadFiles_Click();
            EXPECT_EQ(prompts.messages(), QStringList{kReplaceDoneMessage});
            // The conversion went through the composer, given the chosen file.
            EXPECT_EQ(composedFrom, path);
            ASSERT_EQ(emulator().calls(QStringLiteral("UploadFile02")).size(), callsBefore + 1);
            const QByteArray now = served(stored);
            // A JPEG starts with these three bytes.
            EXPECT_TRUE(now.startsWith("\xff\xd8\xff")) << "the hosted .jpg holds a JPEG";
            QImage shown;
            EXPECT_TRUE(shown.loadFromData(now, "JPEG"));
            // The JPEG keeps the chosen picture's size.
            EXPECT_EQ(shown.size(), QImage::fromData(bytes).size());
        }
    }
}

TEST_F(SingleFileUploadTest, TheComposerPreparesMarkedTurnedAndLargePicturesAndTheArgumentsFollow) {
    const QString jpg = SaveJpeg(UserFolder + QStringLiteral("/temp/p.jpg"), 40, 20);
    const QString bmp = UserFolder + QStringLiteral("/temp/p.bmp");
    QImage(30, 30, QImage::Format_RGB32).save(bmp, "BMP");
    // A hosted JPEG for the chosen JPEG to replace.
    emu::MemberStore& store = emulator().server().store();
    // A hosted JPEG is stored and the lists reloaded, so the chosen JPEG has a file of its own
    // format to replace.
    store.storeFile(member(), kAlbum, QStringLiteral("d.jpg"), readFile(SaveJpeg(UserFolder + QStringLiteral("/temp/d.jpg"), 20, 20)),
                    QString(), store.newStamp());
    SetLoginField(7, member().albumStamp);
    LoadAlbumList();
    LoadAlbumFileList(kAlbum);
    ASSERT_FALSE(address(QStringLiteral("d.jpg")).isEmpty());
    // A plain JPEG is sent as chosen with the composer idle; turns or the watermark send it
    // through the composer with its overlays flag and quarter turns; a watermarked BMP is composed
    // and sent with ".jpg"; a composer that writes nothing and gives no reason brings the
    // missing-file message, one that gives a reason brings the preparation text, and neither sends
    // anything.
    const struct {
        QString file;      // the chosen file
        QString stored;    // the hosted file it replaces
        bool watermark;
        int turns;         // clicks on cmdRight
        bool composerWrites;
        QString composed;  // overlays of the composer's request ("1" or "0"), empty: it did not run
        QString rotation;  // the request's quarter turns, empty: the composer did not run
        QString ext;       // argument 6
        QString message;
        QString failure = {};  // why the composer could not write temp.jpg
    } cases[] = {
        {jpg, QStringLiteral("d.jpg"), false, 0, true, {}, {}, QStringLiteral(".jpg"), kReplaceDoneMessage},
        {jpg, QStringLiteral("d.jpg"), false, 2, true, QStringLiteral("0"), QStringLiteral("2"), QStringLiteral(".jpg"),
         kReplaceDoneMessage},
        {jpg, QStringLiteral("d.jpg"), true, 2, true, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral(".jpg"),
         kReplaceDoneMessage},
        {bmp, QStringLiteral("c.bmp"), true, 0, true, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral(".jpg"),
         kReplaceDoneMessage},
        {bmp, QStringLiteral("c.bmp"), true, 0, false, QStringLiteral("1"), QStringLiteral("0"), QString(),
         QStringLiteral("文件不存在，上传失败！")},
        // The disk refused temp.jpg: said as the disk's, and nothing is sent.
        {jpg, QStringLiteral("d.jpg"), true, 0, false, QStringLiteral("1"), QStringLiteral("0"), QString(),
         PreparationFailedText(paths::WriteFailureText(UserFolder + QStringLiteral("/temp.jpg"), ENOSPC)),
         paths::WriteFailureText(UserFolder + QStringLiteral("/temp.jpg"), ENOSPC)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 wm=%2 turns=%3 writes=%4").arg(c.file).arg(c.watermark).arg(c.turns).arg(c.composerWrites).toStdString());
        point(c.stored, QStringLiteral("3"));
        const int callsBefore = int(emulator().calls(QStringLiteral("UploadFile02")).size());
        SingleFileUploadWindow w;
        QString composed;
        QString composedFrom;
        QString rotation;
        const QString prepared = UserFolder + QStringLiteral("/temp.jpg");
        // The composer as its request drives it: the picture named, a JPEG left as temp.jpg.
        w.logic.view.runComposer = [&](const UploadPictureRequest& request) {
            composed = request.overlays ? QStringLiteral("1") : QStringLiteral("0");
            composedFrom = request.picturePath;
            rotation = request.rotation;
            EXPECT_EQ(request.userFolder, UserFolder);
            // The test's composer removes any earlier temp.jpg first, so a failing case never
            // finds one left by the case before.
            QFile::remove(prepared);
            if (c.composerWrites) SaveJpeg(prepared, 60, 30);
            return PreparedPicture{c.composerWrites, c.failure};
        };
        choose(w, c.file);
        // The watermark is ticked after the choice, then the turns are clicked, all before the
        // upload.
        if (c.watermark) w.cheWatermarkAndBorder->click();
        for (int i = 0; i < c.turns; ++i) w.cmdRight->click();
        prompts.clear();
        w.cmdUploadFiles_Click();

        EXPECT_EQ(prompts.messages(), QStringList{c.message});
        EXPECT_EQ(composed, c.composed);
        if (!c.composed.isEmpty()) {
            EXPECT_EQ(composedFrom, c.file);
        }
        EXPECT_EQ(rotation, c.rotation);
        // temp.jpg is gone after each upload, sent or not.
        EXPECT_FALSE(QFileInfo::exists(prepared));
        const QList<EmulatorCall> calls = emulator().calls(QStringLiteral("UploadFile02"));
        // An empty ending marks a case where nothing is sent.
        if (c.ext.isEmpty()) {
            EXPECT_EQ(calls.size(), callsBefore);
            continue;
        }
        ASSERT_EQ(calls.size(), callsBefore + 1);
        // Only a file the composer did not touch is sent as its own bytes.
        const QByteArray sent = c.composed.isEmpty() ? readFile(c.file) : QByteArray();
        const QStringList args = calls.last().args;
        ASSERT_EQ(args.size(), 8);
        // The first seven arguments: member name, digest, prefix, album, stored name without its
        // ending, the ending sent, and the hosted address.
        EXPECT_EQ(args.mid(0, 7), (QStringList{demo.name, member().digest, member().prefix, kAlbum, c.stored.chopped(4),
                                               c.ext, address(c.stored)}));
        if (!sent.isEmpty()) {
            // The eighth argument shows the body's length, one byte more than the file.
            EXPECT_EQ(args[7], QStringLiteral("<%1 bytes>").arg(sent.size() + 1));  // the file and one 0 byte
            EXPECT_EQ(served(c.stored), sent);
        } else {
            EXPECT_TRUE(served(c.stored).startsWith("\xff\xd8"));  // the composer's JPEG
        }
        // A prepared picture's thumbnail is named with ".jpg", an unprepared one with its own ending.
        EXPECT_TRUE(QFileInfo::exists(UserFolder + QStringLiteral("/UpLoadPicture/旅行/") + c.stored.chopped(4) + c.ext));
    }
}

TEST_F(SingleFileUploadTest, TheScreenshotWarningComesFirstUntilTheMemberTurnsItOff) {
    // The hint cleared and the upload mark "1" make the warning show; while it is up the mark
    // reads "3".
    SetUserSetting(UcsHintScreenshotSingle, QString());
    frm个人网站Labels::labUploadJM = QStringLiteral("1");
    ModalWatcher<ScreenshotWarningWindow> watcher([](ScreenshotWarningWindow* warning) {
        EXPECT_EQ(frm个人网站Labels::labUploadJM, QStringLiteral("3"));
        warning->chkIKnow->setChecked(true);
        warning->cmdYes->click();
    });
    SingleFileUploadWindow w;
    w.cmdUploadFiles_Click();  // an empty path: nothing is sent, nothing said
    EXPECT_EQ(watcher.seen(), 1);
    EXPECT_EQ(GetUserSetting(UcsHintScreenshotSingle), QStringLiteral("1"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(emulator().calls(QStringLiteral("UploadFile02")).isEmpty());
    EXPECT_TRUE(w.cmdUploadFiles->isEnabled());
    // After the attempt the upload button is on and the search button off.
    EXPECT_FALSE(w.cmdSearch->isEnabled());
    // With the hint now "1", a second upload shows no warning.
    w.cmdUploadFiles_Click();
    EXPECT_EQ(watcher.seen(), 1);
}

TEST_F(SingleFileUploadTest, TheFileManagersListTabReplacesItsRowAndShowsTheNewSizeAndPreview) {
    FileManagerWindow manager;
    ASSERT_NO_FATAL_FAILURE(openListTab(manager));
    int gifRow = 0;
    // Row 0 is the header, so the search starts at 1.
    for (int r = 1; r < manager.grdFile->rows(); ++r)
        if (manager.grdFile->textMatrix(r, kFileListStoredName) == QStringLiteral("a.gif")) gifRow = r;
    ASSERT_GT(gifRow, 0);
    manager.grdFile->setRow(gifRow);
    const QString sizeBefore = manager.grdFile->textMatrix(gifRow, kFileListSize);

    const QString path = localFile(QStringLiteral("big.gif"), GifBytes(300, 200, 2));
    // Inside the modal window: the labels the list tab filled, then a typed path and the upload.
    ModalWatcher<SingleFileUploadWindow> watcher([&](SingleFileUploadWindow* w) {
        EXPECT_EQ(w->labIndex, QStringLiteral("15"));
        EXPECT_EQ(w->labFileName, QStringLiteral("a"));
        EXPECT_EQ(w->labWebDir, kAlbum);
        w->txtPath->setText(path);
        w->cmdUploadFiles->click();
    });
    // The renew button opens the replacement window for the selected row.
    manager.imgGridRenew->onClick();
    EXPECT_EQ(watcher.seen(), 1);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("上传成功!")});
    EXPECT_EQ(DialogState, 99);
    // Every file is listed again, the replaced one with its new size and picture.
    EXPECT_EQ(manager.grdFile->rows(), 3);
    EXPECT_EQ(manager.grdFile->textMatrix(gifRow, kFileListStoredName), QStringLiteral("a.gif"));
    EXPECT_NE(manager.grdFile->textMatrix(gifRow, kFileListSize), sizeBefore);
    EXPECT_EQ(manager.grdFile->textMatrix(gifRow, kFileListPixelWidth), QStringLiteral("300"));
    // 300×200 fits 100 pixels as 100×67.
    EXPECT_EQ(manager.imgFileView->pixmap().size(), QSize(100, 67));
}

// A replacement window that stays open, because the test's answer never closes it or because no
// watcher answers it, fails the test with a message and is closed, instead of holding the test
// until ctest's timeout.
TEST_F(SingleFileUploadTest, AReplacementWindowLeftOpenFailsTheTestInsteadOfHoldingIt) {
    FileManagerWindow manager;
    ASSERT_NO_FATAL_FAILURE(openListTab(manager));
    manager.grdFile->setRow(1);
    constexpr int kBoundMs = 200;  // the window is never going to close: no need to wait long
    {
        SCOPED_TRACE("answered but not closed");
        // The answer leaves the window open; after 200 ms the watcher closes it and reports the
        // failure that EXPECT_NONFATAL_FAILURE catches by its text.
        ModalWatcher<SingleFileUploadWindow> watcher([](SingleFileUploadWindow*) {}, kBoundMs);
        EXPECT_NONFATAL_FAILURE(manager.imgGridRenew->onClick(), "stayed open after the test acted on it");
        EXPECT_EQ(watcher.seen(), 1);
    }
    {
        SCOPED_TRACE("answered by no watcher");
        // Only a screenshot-warning watcher is set, so nothing answers the replacement window and
        // that window is the one reported.
        ModalWatcher<ScreenshotWarningWindow> watcher([](ScreenshotWarningWindow*) {}, kBoundMs);
        EXPECT_NONFATAL_FAILURE(manager.imgGridRenew->onClick(), "that no watcher answers stayed up");
        EXPECT_EQ(watcher.seen(), 0);
    }
    // Neither window finished an upload.
    EXPECT_NE(DialogState, 99);
}

// 替换 with a photo as a camera saves it, a picture too large to read and a photo cut short: the
// photo is taken (its preview decoded straight at the box's size) and replaces the hosted JPEG;
// the others are refused by name, the too large one by its size, and the hosted picture stays.
TEST_F(SingleFileUploadTest, AWholePhotoReplacesTheHostedPictureAndATooLargeOneIsToldBySize) {
    emu::MemberStore& store = emulator().server().store();
    store.storeFile(member(), kAlbum, QStringLiteral("b.jpg"), JpegOfKind(JpegKind::Baseline), QString(), store.newStamp());
    SetLoginField(7, member().albumStamp);
    LoadAlbumList();
    LoadAlbumFileList(kAlbum);
    const QString photo = UserFolder + QStringLiteral("/temp/p24mp-444.jpg");
    const QString huge = UserFolder + QStringLiteral("/temp/p101mp.jpg");
    const QString cut = UserFolder + QStringLiteral("/temp/p24mp-cut.jpg");
    // A 6000×4000 photo, and a picture of 10001×10000, which is 100,010,000 pixels and so over the
    // 100-million limit.
    ASSERT_TRUE(WriteLargeJpeg(photo, {6000, 4000, true, true, false, 92}));
    ASSERT_TRUE(WriteLargeJpeg(huge, {10001, 10000, false, false, false, 60}));
    ASSERT_TRUE(QFile::copy(photo, cut));
    {
        // The copy cut to half its length no longer reads as a whole picture.
        QFile half(cut);
        ASSERT_TRUE(half.open(QIODevice::ReadWrite) && half.resize(half.size() / 2));
    }
    point(QStringLiteral("b.jpg"), QStringLiteral("3"));
    const QByteArray before = served(QStringLiteral("b.jpg"));
    const struct {
        QString path;
        QString told;
    } refused[] = {
        {huge, QStringLiteral("错误！ p101mp.jpg：图片太大（10001×10000 像素），请选择不超过 1 亿像素的图片。")},
        {cut, QStringLiteral("错误！ p24mp-cut.jpg：无效图片")},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.path.toStdString());
        SingleFileUploadWindow w;
        prompts.clear();
        choose(w, r.path);
        EXPECT_EQ(prompts.messages(), QStringList{r.told});
        EXPECT_TRUE(w.txtPath->text().isEmpty());
    }
    EXPECT_EQ(served(QStringLiteral("b.jpg")), before);

    SingleFileUploadWindow w;
    prompts.clear();
    choose(w, photo);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
    EXPECT_EQ(w.txtPath->text(), photo);
    ASSERT_FALSE(w.imgView->pixmap().isNull());
    // 6000×4000 fits the box as 100×67.
    EXPECT_EQ(w.imgView->pixmap().size(), QSize(100, 67));
    w.cmdUploadFiles_Click();
    EXPECT_EQ(prompts.messages(), QStringList{kReplaceDoneMessage});
    const QImage now = QImage::fromData(served(QStringLiteral("b.jpg")));
    ASSERT_FALSE(now.isNull());
    // The photo, far over 500K with the fit option ticked as the window opens, is served fitted to
    // 600 on its longer side.
    EXPECT_EQ(std::max(now.width(), now.height()), 600);
}
