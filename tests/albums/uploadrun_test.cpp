// The upload run on the emulator: each slot's case and reply, the counters and the result line,
// the album caches, the retry, the folder upload in groups of ten, the per-slot progress and the
// sized window's rows.
#include "albums/albumcache.h"
#include "albums/loadalbumlist.h"
#include "albums/ui/screenshotwarningwindow.h"
#include "albums/ui/uploadwindow.h"
#include "mainwindow/ui/teachpanel.h"
#include "albums/uploadrun.h"
#include "imaging/picturepreparation.h"
#include "foundation/cipher.h"
#include "foundation/servicecall.h"
#include "foundation/settings.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/ui/windowgeometry.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "state/sizeduploadwindowlabels.h"
#include "state/uploadwindowlabels.h"
#include "support/brokenpictures.h"
#include "support/modalwatcher.h"
#include "support/publishfixture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace testsupport;

namespace {
const QString kAlbum = QStringLiteral("旅行");

QImage Halves(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, w / 2, h, Qt::red);
    return image;
}

// A picture of stripes in many colours: its encodings carry pixel data all through, so the first
// half of each file lacks rows.
QByteArray Encoded(const char* format) {
    QImage image(240, 180, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// Files with a picture's ending that no loader reads whole.
struct BrokenFile {
    QString name;
    QByteArray bytes;
};
QList<BrokenFile> BrokenFiles() {
    const QByteArray jpg = Encoded("JPEG"), png = Encoded("PNG"), bmp = Encoded("BMP"), gif = GifBytes(60, 40, 1);
    return {
        {QStringLiteral("empty.jpg"), QByteArray()},
        {QStringLiteral("text.jpg"), QByteArray("这不是图片，只是一段文字。\n")},
        {QStringLiteral("cut.jpg"), jpg.left(jpg.size() / 2)},
        {QStringLiteral("cut.png"), png.left(png.size() / 2)},
        {QStringLiteral("cut.bmp"), bmp.left(bmp.size() / 2)},
        {QStringLiteral("cut.gif"), gif.left(gif.size() / 2)},
        {QStringLiteral("notes.png"), QByteArray("a text file with a picture's ending\n")},
        {QStringLiteral("notes.gif"), QByteArray("GIF89a and nothing after it")},
    };
}
}  // namespace

class UploadRunTest : public PublishTest {
protected:
    void SetUp() override {
        PublishTest::SetUp();
        WithoutDemoSamples(member());
        SetUserSetting(UcsTeachUpload, QStringLiteral("3"));
        SetUserSetting(UcsHintScreenshotUpload, QStringLiteral("1"));
        SetUserSetting(UcsHintScreenshotSized, QStringLiteral("1"));
        const QString stamp = emulator().server().store().newStamp();
        member().albums.append(emu::Album{kAlbum, stamp, stamp, {}});
        frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
        ASSERT_TRUE(LoadAlbumList());
        frm个人网站Labels::labUPloadType = QStringLiteral("0");
        QDir().mkpath(folder());
    }
    QString folder() const { return root() + QStringLiteral("/pictures"); }
    // A JPEG picture, padded with bytes after its end to a given length when asked.
    QString jpeg(const QString& name, QSize size = QSize(40, 20), qint64 length = 0) {
        const QString path = folder() + QLatin1Char('/') + name;
        EXPECT_TRUE(Halves(size.width(), size.height()).save(path, "JPEG"));
        if (length > 0) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::Append));
            f.write(QByteArray(int(length - f.size()), '\0'));
        }
        return path;
    }
    QString bytesFile(const QString& name, qint64 length) {
        const QString path = folder() + QLatin1Char('/') + name;
        writeFile(path, QByteArray(int(length), 'g'));
        return path;
    }
    // Puts paths into the slots as a selection the check pass accepted would, without the pass.
    static void fill(UploadWindow& w, const QStringList& paths) {
        for (int i = 0; i < paths.size(); ++i) {
            w.logic.frame.slot[size_t(i)].txtPath = paths[i];
            w.logic.frame.slot[size_t(i)].cmdOperationEnabled = true;
            w.logic.frame.slot[size_t(i)].picViewVisible = true;
        }
    }
    // The descriptions of the uploads that reached the service since the calls were cleared.
    QStringList sentDescriptions() {
        QStringList sent;
        for (const EmulatorCall& call : emulator().calls(QStringLiteral("UploadFile01"))) sent << call.args.value(7);
        return sent;
    }
    static QString status(UploadWindow& w, int i) { return w.grdUpLoad->item(i + 1, 5)->text(); }
    // Records the overlays of each request the window's composer is given ("1" or "0"), then
    // composes as the window does.
    static void watchComposer(UploadWindow& w, QStringList& overlays) {
        const auto compose = w.logic.run.view.prepare;
        w.logic.run.view.prepare = [compose, &overlays](const UploadPictureRequest& request) {
            overlays << (request.overlays ? QStringLiteral("1") : QStringLiteral("0"));
            return compose(request);
        };
    }
    // The files the service holds in the album, in upload order.
    QList<emu::StoredFile> stored() {
        const emu::Album* a = member().album(kAlbum);
        return a ? a->files : QList<emu::StoredFile>();
    }
    QImage storedPicture(int k) {
        return QImage(emulator().server().store().filePath(member(), kAlbum, stored().value(k).name));
    }
    QString cachedList() {
        QFile f(AlbumCachePath(AlbumListFileName));
        return f.open(QIODevice::ReadOnly) ? DecryptBytes(f.readAll(), DataFileKey) : QString();
    }
    int rowOf(const QString& album) {
        for (int r = 0; r < AlbumList.rows(); ++r)
            if (AlbumList.value(r, 0) == album) return r;
        return -1;
    }
};

TEST_F(UploadRunTest, EachReplyHasItsTextAndTheCachesFollowTheLastSuccess) {
    QStringList paths;
    for (int i = 0; i < 10; ++i) paths << jpeg(QStringLiteral("p%1.jpg").arg(i));
    paths[4] = bytesFile(QStringLiteral("big.gif"), 513537);
    paths[7] = folder() + QStringLiteral("/gone.jpg");
    // Calls reaching the service, in order: 1 taken, 2 dropped, 3 "Error_0004", 4 garbage,
    // 5 "Error_0005"; slot 4 is refused before a call and slot 7 has no file.
    emulator().dropConnection(QStringLiteral("UploadFile01"), 1, 1);
    emulator().scriptReply(QStringLiteral("UploadFile01"), QStringLiteral("Error_0004"), 1, 1);
    emulator().scriptReply(QStringLiteral("UploadFile01"), QStringLiteral("<garbage/>"));
    emulator().scriptReply(QStringLiteral("UploadFile01"), QStringLiteral("Error_0005"));
    UploadWindow w;
    ASSERT_EQ(w.cobAlbum->currentText(), kAlbum);
    fill(w, paths);
    w.logic.frame.slot[6].txtMemo = QStringLiteral("自己的说明");
    DialogState = 0;
    w.cmdUploadFiles->click();

    const QString retry = QStringLiteral("重新上传"), cancel = QStringLiteral("取 消");
    const struct {
        QString status;
        bool enabled;
        QString caption;
    } expected[] = {
        {uploadrun::kSent, false, cancel},
        {QStringLiteral("错误 0000，上传失败：网络中断，请稍候再试。"), true, retry},
        {QStringLiteral("错误 0004：上传失败！网络空间已满，请您删除部份文件或扩容后再试。"), true, cancel},
        {QStringLiteral("错误 0006：上传失败！意外错误，请您重新登录本软件再试。"), true, retry},
        {uploadrun::TooLargeText(), true, retry},
        {QStringLiteral("错误 0005：上传失败！网络空间已过期，请您给网络空间继费后再试。"), true, cancel},
        {uploadrun::kSent, false, cancel},
        {QStringLiteral("文件不存在，上传失败！"), true, cancel},
        {uploadrun::kSent, false, cancel},
        {uploadrun::kSent, false, cancel},
    };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(status(w, i), expected[i].status);
        EXPECT_EQ(w.cmdOperation[size_t(i)]->isEnabled(), expected[i].enabled);
        EXPECT_EQ(w.cmdOperation[size_t(i)]->text(), expected[i].caption);
        EXPECT_FALSE(w.cmdSearch[size_t(i)]->isEnabled());
        EXPECT_TRUE(uploadrun::SlotStatusTexts().contains(expected[i].status));
    }
    // The failures' texts, too long for their cells, show whole under the table, each with its
    // slot's number; the successes stay in their cells.
    const auto line = [&](int i) { return QString::number(i + 1) + QStringLiteral("：") + expected[i].status; };
    EXPECT_FALSE(w.labSlotStatus->isHidden());
    // Broken between words for the line's width: compared without its breaks.
    EXPECT_EQ(QString(w.labSlotStatus->text()).remove(QLatin1Char('\n')), QStringList({line(1), line(2), line(3), line(4), line(5), line(7)}).join(QString()));
    EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：4 个，失败：6 个。"));
    EXPECT_FALSE(w.picWait->isHidden());
    EXPECT_FALSE(w.cmdUploadAgain->isHidden());
    EXPECT_FALSE(w.cmdUploadOK->isHidden());
    EXPECT_TRUE(w.cmdUploadNextPage->isHidden());
    EXPECT_TRUE(w.cmdUploadFiles->isEnabled());
    EXPECT_EQ(w.barWait->value(), 10);  // every slot that held a path
    EXPECT_EQ(w.logic.frame.labUpload, "2");
    EXPECT_EQ(DialogState, 99);
    EXPECT_TRUE(AlbumFilesChanged);

    // Four files on the service, described by name unless the member wrote one.
    const QList<emu::StoredFile> files = stored();
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files[0].description, QStringLiteral("p0.jpg"));
    EXPECT_EQ(files[1].description, QStringLiteral("自己的说明"));
    EXPECT_EQ(w.logic.frame.slot[1].txtMemo, QStringLiteral("p1.jpg"));  // filled whatever the outcome
    // The album's row and F01.dat hold the stamp of the last success; the list stamp is gone, so
    // the next list load reads the service.
    const int row = rowOf(kAlbum);
    ASSERT_GE(row, 0);
    EXPECT_EQ(AlbumList.value(row, AlbumListField::Stamp), member().album(kAlbum)->stamp);
    EXPECT_TRUE(cachedList().contains(member().album(kAlbum)->stamp));
    EXPECT_TRUE(LoginField(7).isEmpty());
    EXPECT_EQ(frm个人网站Labels::labDownDirFlag, "0");
    EXPECT_FALSE(QFile::exists(UserFolder + QStringLiteral("/temp.jpg")));
    // The ring took the four, the newest at the left.
    EXPECT_EQ(w.logic.frame.labPX, "4");
    EXPECT_EQ(w.logic.frame.ring[6].left, 120);

    // A button left at "取 消" clears its slot; the upload button then starts a new batch.
    w.cmdOperation[2]->click();
    EXPECT_TRUE(status(w, 2).isEmpty());
    EXPECT_TRUE(w.txtPath[2]->text().isEmpty());
    EXPECT_FALSE(QString(w.labSlotStatus->text()).remove(QLatin1Char('\n')).contains(line(2)));
    w.cmdUploadFiles->click();
    EXPECT_TRUE(w.labSlotStatus->isHidden());
    EXPECT_EQ(w.logic.frame.labUpload, "1");
    EXPECT_TRUE(w.picWait->isHidden());
    EXPECT_TRUE(w.cmdSearch[0]->isEnabled());
    EXPECT_TRUE(w.txtPath[0]->text().isEmpty());
}

TEST_F(UploadRunTest, CasesAtTheSizeEdgeWithConversionWatermarkAndTurn) {
    const QString edge = bytesFile(QStringLiteral("edge.gif"), 513536);
    const QString over = bytesFile(QStringLiteral("over.gif"), 513537);
    const QString bigJpeg = jpeg(QStringLiteral("big.jpg"), QSize(800, 400), 513537);
    const QString small = jpeg(QStringLiteral("small.jpg"), QSize(40, 20));
    const struct {
        QString path;
        bool zip, watermark;
        int rotation;
        bool sent;
        QString overlays;  // what the composer was asked for; empty: not used
        QSize storedSize;
    } cases[] = {
        {edge, true, false, 0, true, {}, {}},
        {over, true, false, 0, false, {}, {}},
        {bigJpeg, false, false, 0, false, {}, {}},
        {bigJpeg, true, false, 0, true, "0", {600, 300}},
        {bigJpeg, false, true, 0, true, "1", {600, 300}},
        {small, false, false, 1, true, "0", {20, 40}},  // a turned picture arrives turned
        {small, false, false, 0, true, {}, {40, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path.toStdString() << (c.zip ? " zip" : "") << (c.watermark ? " watermark" : "")
                                        << " turn " << c.rotation);
        const int before = int(stored().size());
        UploadWindow w;
        QStringList composed;
        watchComposer(w, composed);
        w.chkPicZIP->setChecked(c.zip);
        w.cheWatermarkAndBorder->setChecked(c.watermark);
        if (!c.watermark) w.chkPicZIP->setChecked(c.zip);  // unlocking leaves the box as it was
        fill(w, {c.path});
        w.logic.uploadSlots.SlotRotation[0] = c.rotation;
        w.cmdUploadFiles->click();
        EXPECT_EQ(int(stored().size()), before + (c.sent ? 1 : 0));
        EXPECT_EQ(status(w, 0), c.sent ? uploadrun::kSent : uploadrun::TooLargeText());
        EXPECT_EQ(composed, c.overlays.isEmpty() ? QStringList() : QStringList{c.overlays});
        if (c.storedSize.isValid()) {
            const QImage sent = storedPicture(before);
            EXPECT_EQ(sent.size(), c.storedSize);
            if (c.rotation == 1) {
                EXPECT_GT(qRed(sent.pixel(10, 5)), 180);  // the left half went to the top
            }
        }
        EXPECT_FALSE(QFile::exists(UserFolder + QStringLiteral("/temp.jpg")));
    }
}

// A picture of another kind than its name, unturned and small: sent as it stands it would be a
// ".jpg" holding PNG bytes on the service; the composer makes a JPEG of it. A whole picture of a
// kind the program does not read is refused naming the kind, not as the member's error.
TEST_F(UploadRunTest, APictureOfAnotherKindThanItsNameGoesUpAsAJpegMadeFromIt) {
    for (const PictureFile& misnamed : MisnamedPictureFiles()) {
        SCOPED_TRACE(misnamed.name.toStdString());
        const QString path = folder() + QLatin1Char('/') + misnamed.name;
        writeFile(path, misnamed.bytes);
        const int before = int(stored().size());
        UploadWindow w;
        QStringList composed;
        watchComposer(w, composed);
        prompts.clear();
        prompts.answerText(path);
        w.cmdSearch[0]->click();
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
        w.cmdUploadFiles->click();
        ASSERT_EQ(int(stored().size()), before + 1) << status(w, 0).toStdString();
        EXPECT_EQ(composed, QStringList{QStringLiteral("0")});
        const QString hosted = emulator().server().store().filePath(member(), kAlbum, stored().value(before).name);
        EXPECT_TRUE(readFile(hosted).startsWith("\xff\xd8\xff")) << hosted.toStdString();
        EXPECT_EQ(storedPicture(before).size(), QImage::fromData(misnamed.bytes).size());
    }
    for (const PictureFile& other : UnreadKindPictureFiles()) {
        SCOPED_TRACE(other.name.toStdString());
        const QString path = folder() + QLatin1Char('/') + other.name;
        writeFile(path, other.bytes);
        UploadWindow w;
        prompts.clear();
        prompts.answerText(path);
        w.cmdSearch[0]->click();
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages()[0], other.name + QStringLiteral("：是 ") + other.name.section(u'-', 0, 0) +
                                             QStringLiteral(" 格式的图片，本软件只能读取 JPG、GIF、PNG 和 BMP 图片"));
    }
}

// A phone's photo (an orientation tag: pixels stored lying on their side) shows upright in its
// slot. Sent as it stands (small, not turned), its bytes go up unchanged, tag and all, for the
// browser to turn once; a JPEG named ".png" shows as the JPEG it goes up as, its thumbnail and its
// turn buttons, and goes up made upright with no tag, so nothing turns it again.
TEST_F(UploadRunTest, APhonesPhotoShowsAndGoesUpUprightAndAJpegNamedPngAsTheJpegItIs) {
    QByteArray photo;
    QBuffer buffer(&photo);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Halves(40, 20).save(&buffer, "JPEG", 95));
    // Turned a quarter clockwise to show: the red left half on top.
    const QByteArray tagged = JpegWithOrientation(photo, 6);
    const struct {
        const char* name;
        bool sentAsItStands;
    } cases[] = {{"phone.jpg", true}, {"phone.png", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder() + QLatin1Char('/') + QString::fromLatin1(c.name);
        writeFile(path, tagged);
        const int before = int(stored().size());
        UploadWindow w;
        prompts.clear();
        prompts.answerText(path);
        w.cmdSearch[0]->click();
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
        const UploadSlot& slot = w.logic.frame.slot[0];
        EXPECT_TRUE(slot.iconKey.isEmpty()) << slot.iconKey.toStdString();
        ASSERT_FALSE(slot.picture.isNull());
        EXPECT_GT(slot.picture.height(), slot.picture.width());
        EXPECT_GT(qRed(slot.picture.pixel(slot.picture.width() / 2, 2)), 180);
        EXPECT_GT(qBlue(slot.picture.pixel(slot.picture.width() / 2, slot.picture.height() - 3)), 180);
        EXPECT_TRUE(w.cmdLeft[0]->isEnabled());
        EXPECT_TRUE(w.cmdRight[0]->isEnabled());

        w.cmdUploadFiles->click();
        ASSERT_EQ(int(stored().size()), before + 1) << status(w, 0).toStdString();
        EXPECT_TRUE(stored().value(before).name.endsWith(QLatin1String(".jpg"))) << stored().value(before).name.toStdString();
        const QByteArray hosted = readFile(emulator().server().store().filePath(member(), kAlbum, stored().value(before).name));
        if (c.sentAsItStands) {
            EXPECT_EQ(hosted.left(tagged.size()), tagged);
            EXPECT_LE(hosted.size(), tagged.size() + 1);
        } else {
            EXPECT_EQ(JpegOrientation(hosted), 1);
            const QImage sent = QImage::fromData(hosted);
            EXPECT_EQ(sent.size(), QSize(20, 40));
            EXPECT_GT(qRed(sent.pixel(10, 3)), 180);
            EXPECT_GT(qBlue(sent.pixel(10, 36)), 180);
        }
    }
}

TEST_F(UploadRunTest, APictureTheDiskCannotHoldWhilePreparedIsToldAsTheDisksAndNothingIsSent) {
    const QString bigJpeg = jpeg(QStringLiteral("big.jpg"), QSize(800, 400), 513537);
    const QString small = jpeg(QStringLiteral("small.jpg"), QSize(40, 20));
    // Every way a slot's picture goes through the composer: fitted, watermarked, turned.
    const struct {
        const char* name;
        QString path;
        bool zip, watermark;
        int rotation;
    } cases[] = {
        {"fitted", bigJpeg, true, false, 0},
        {"watermarked", small, false, true, 0},
        {"turned", small, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        emulator().clearCalls();
        const qsizetype before = stored().size();
        UploadWindow w;
        QStringList composed;
        watchComposer(w, composed);
        w.cheWatermarkAndBorder->setChecked(c.watermark);
        w.chkPicZIP->setChecked(c.zip);
        fill(w, {c.path});
        w.logic.uploadSlots.SlotRotation[0] = c.rotation;
        {
            const paths::FullDiskFault fault(UserFolder);
            w.cmdUploadFiles->click();
        }
        ASSERT_EQ(composed.size(), 1);
        const QString told =
            PreparationFailedText(paths::WriteFailureText(UserFolder + QStringLiteral("/temp.jpg"), ENOSPC));
        EXPECT_EQ(status(w, 0), told);
        EXPECT_TRUE(told.contains(QStringLiteral("磁盘空间不足")));
        EXPECT_TRUE(uploadrun::SlotStatusTexts().contains(told));
        EXPECT_TRUE(emulator().calls(QStringLiteral("UploadFile01")).isEmpty());
        EXPECT_EQ(stored().size(), before);
        // With room again the slot's retry sends it.
        EXPECT_EQ(w.logic.frame.slot[0].cmdOperationCaption, uploadrun::kRetryCaption);
        w.logic.run.cmdOperation_Click(0);
        EXPECT_EQ(status(w, 0), uploadrun::kSent);
        EXPECT_EQ(stored().size(), before + 1);
    }
}

TEST_F(UploadRunTest, SpaceThatFillsUpTakesOnePictureThenRefuses) {
    const QString a = bytesFile(QStringLiteral("a.gif"), 3000);
    const QString b = bytesFile(QStringLiteral("b.gif"), 3000);
    member().quotaKb = (member().usedBytes() + 3000 + 1023) / 1024;
    UploadWindow w;
    fill(w, {a, b});
    w.cmdUploadFiles->click();
    EXPECT_EQ(status(w, 0), uploadrun::kSent);
    EXPECT_EQ(status(w, 1), QStringLiteral("错误 0004：上传失败！网络空间已满，请您删除部份文件或扩容后再试。"));
    EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：1 个，失败：1 个。"));
}

TEST_F(UploadRunTest, EmptyRunAndARunWithoutAnAlbum) {
    SetUserSetting(UcsHintScreenshotUpload, QString());
    const QString stamp = LoginField(7);
    {
        UploadWindow w;
        w.show();  // the warning opens over the window
        ModalWatcher<ScreenshotWarningWindow> warning([](ScreenshotWarningWindow* d) { d->cmdYes_Click(); });
        w.cmdUploadFiles->click();
        EXPECT_EQ(warning.seen(), 1);
        EXPECT_EQ(frm个人网站Labels::labUploadJM, "1");
        EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：0 个，失败：0 个。"));
        EXPECT_FALSE(w.cmdUploadAgain->isHidden());
        EXPECT_FALSE(w.cmdUploadOK->isHidden());
        EXPECT_EQ(LoginField(7), stamp);
        w.cmdUploadOK->click();
        EXPECT_TRUE(w.picWait->isHidden());
        w.cmdCloseUpload->click();
    }
    AlbumList = Table::null();
    UploadWindow w;
    ASSERT_TRUE(w.cobAlbum->currentText().isEmpty());
    fill(w, {jpeg(QStringLiteral("a.jpg"))});
    prompts.clear();
    w.cmdUploadFiles->click();
    EXPECT_EQ(prompts.messages(), (QStringList{uploadrun::NoAlbumMessage()}));
    EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
    EXPECT_FALSE(w.hintBoxes[2].picOpeMsg->isHidden());
    EXPECT_EQ(w.hintBoxes[2].labOpeMsg->text().remove(QLatin1Char('\n')), QStringLiteral("提示：请点击此处的“新建相册”按钮可创建一个新的相册。"));
    EXPECT_TRUE(w.picWait->isHidden());
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(w.logic.frame.labUpload, "1");
    EXPECT_FALSE(AlbumFilesChanged);
}

TEST_F(UploadRunTest, RetryKeepsTheWatermarkAndEveryRunMakesTheNextListLoadReadTheService) {
    const QString big = jpeg(QStringLiteral("big.jpg"), QSize(800, 400));
    emulator().dropConnection(QStringLiteral("UploadFile01"));
    UploadWindow w;
    w.cheWatermarkAndBorder->setChecked(true);
    fill(w, {big});
    w.cmdUploadFiles->click();
    ASSERT_EQ(w.cmdOperation[0]->text(), QStringLiteral("重新上传"));
    ASSERT_TRUE(stored().isEmpty());
    QStringList composed;
    watchComposer(w, composed);
    frm个人网站Labels::labDownDirFlag = QStringLiteral("1");
    w.cmdOperation[0]->click();
    EXPECT_EQ(status(w, 0), uploadrun::kSent);
    EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：1 个，失败：0 个。"));
    EXPECT_FALSE(w.cmdOperation[0]->isEnabled());
    EXPECT_EQ(composed, QStringList{QStringLiteral("1")});
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(storedPicture(0).size(), QSize(600, 300));  // through the composer, as the run sends it
    EXPECT_EQ(LoginField(7), uploadrun::kRetryStamp);
    EXPECT_EQ(frm个人网站Labels::labDownDirFlag, "0");

    // Two runs in one login: after each, the list load asks the service.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const qsizetype reads = emulator().calls(QStringLiteral("GetDirInfo")).size();
        ASSERT_TRUE(LoadAlbumList());
        EXPECT_EQ(emulator().calls(QStringLiteral("GetDirInfo")).size(), reads + 1);
        w.cmdUploadFiles->click();  // a new batch
        fill(w, {jpeg(QStringLiteral("r%1.jpg").arg(run))});
        w.cmdUploadFiles->click();
        ASSERT_EQ(status(w, 0), uploadrun::kSent);
    }
    const qsizetype reads = emulator().calls(QStringLiteral("GetDirInfo")).size();
    ASSERT_TRUE(LoadAlbumList());
    EXPECT_EQ(emulator().calls(QStringLiteral("GetDirInfo")).size(), reads + 1);
    EXPECT_EQ(AlbumList.value(rowOf(kAlbum), AlbumListField::Stamp), member().album(kAlbum)->stamp);
}

TEST_F(UploadRunTest, FoldersGoUpInGroupsOfTen) {
    const struct {
        int files;
        int groups;
        QString message;
    } cases[] = {
        {10, 1, {}},
        {11, 2, QStringLiteral("您所选择的文件夹中包含有11个可上传的文件，将分为2组（每组最多10个文件）来上传。")},
        {20, 2, QStringLiteral("您所选择的文件夹中包含有20个可上传的文件，将分为2组（每组最多10个文件）来上传。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        const QString dir = root() + QStringLiteral("/folder%1").arg(c.files);
        QDir().mkpath(dir);
        for (int k = 0; k < c.files; ++k) Halves(8, 8).save(dir + QStringLiteral("/f%1.jpg").arg(k, 2, 10, QLatin1Char('0')), "JPEG");
        UploadWindow w;
        prompts.clear();
        prompts.answerText(dir);
        w.cmdUploadFolder->click();
        EXPECT_EQ(prompts.records()[0].kind, "folder");
        EXPECT_EQ(prompts.records()[0].title, uploadrun::FolderTitle());
        EXPECT_EQ(prompts.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(w.logic.uploadSlots.GroupFileCount, c.files);
        EXPECT_EQ(w.logic.uploadSlots.LastGroupIndex, c.groups - 1);
        EXPECT_EQ(w.logic.uploadSlots.MoreGroupsPending, c.groups > 1);
        EXPECT_EQ(w.logic.frame.FilledSlots(), std::min(10, c.files));
        EXPECT_FALSE(w.picView[0]->isHidden());
        EXPECT_FALSE(w.hintBoxes[1].picOpeMsg->isHidden());  // hint 28
        EXPECT_TRUE(w.txtUploadInfo->isHidden());
    }
}

TEST_F(UploadRunTest, TwentyFiveFilesInThreeGroupsReachTheService) {
    const QString dir = root() + QStringLiteral("/many");
    QDir().mkpath(dir);
    QStringList names;
    for (int k = 0; k < 25; ++k) names << (k % 2 ? QStringLiteral("B%1.JPG") : QStringLiteral("a%1.jpg")).arg(k, 2, 10, QLatin1Char('0'));
    for (const QString& n : names) Halves(8, 8).save(dir + QLatin1Char('/') + n, "JPEG");
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    writeFile(dir + QStringLiteral("/notes.txt"), "not a picture");
    writeFile(dir + QStringLiteral("/.hidden.jpg"), "hidden");
    UploadWindow w;
    prompts.answerText(dir);
    w.cmdUploadFolder->click();
    ASSERT_EQ(w.logic.uploadSlots.GroupFileCount, 25);
    // Name order without case: a00, a02, … a24, B01, B03, …
    EXPECT_EQ(w.txtPath[1]->text(), dir + QStringLiteral("/a02.jpg"));
    EXPECT_EQ(sorted[13], QStringLiteral("B01.JPG"));
    QFile::remove(dir + QLatin1Char('/') + sorted[12]);  // deleted between groups
    for (int group = 0; group < 3; ++group) {
        SCOPED_TRACE(group);
        w.cmdUploadFiles->click();
        EXPECT_EQ(w.cmdUploadNextPage->isHidden(), group == 2);
        EXPECT_EQ(w.cmdUploadAgain->isHidden(), group < 2);
        if (group < 2) {
            prompts.clear();
            w.cmdUploadNextPage->click();
            if (group == 0) {
                EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("错误！文件：") + dir + QLatin1Char('/') + sorted[12] +
                                                           QStringLiteral(" 不存在。")}));
                EXPECT_TRUE(w.txtPath[2]->text().isEmpty());
                EXPECT_EQ(w.logic.frame.FilledSlots(), 9);
            }
        }
    }
    EXPECT_EQ(w.logic.uploadSlots.CurrentGroupIndex, 2);
    EXPECT_EQ(stored().size(), 24);
    w.logic.run.LoadUploadGroup(3);  // past the last group: nothing
    EXPECT_EQ(w.logic.frame.FilledSlots(), 5);
}

TEST_F(UploadRunTest, FolderWithoutPicturesOrUnreadable) {
    const QString dir = root() + QStringLiteral("/others");
    QDir().mkpath(dir);
    writeFile(dir + QStringLiteral("/a.txt"), "x");
    writeFile(dir + QStringLiteral("/b.jpeg"), "x");
    UploadWindow w;
    fill(w, {jpeg(QStringLiteral("kept.jpg"))});
    prompts.answerText(dir);
    w.cmdUploadFolder->click();
    prompts.answerText(root() + QStringLiteral("/nowhere"));
    w.cmdUploadFolder->click();
    EXPECT_EQ(prompts.messages(), (QStringList{uploadrun::NoFilesMessage(), QStringLiteral("错误！ 路径未找到")}));
    EXPECT_EQ(prompts.records().last().title, QStringLiteral("提示"));
    EXPECT_EQ(w.logic.frame.FilledSlots(), 1);
}

// Chosen together with good pictures, a file that is no picture stops the check by its name; it
// and the slots the check never reached are not sent and count as failures. A path of no type is
// left to the sender, which refuses it without a call.
TEST_F(UploadRunTest, OnlyPicturesTheCheckReadWholeReachTheService) {
    QList<BrokenFile> files = BrokenFiles();
    files.append({QStringLiteral("photo.jpeg"), Encoded("JPEG")});  // an ending the upload does not take
    for (const BrokenFile& broken : files) {
        SCOPED_TRACE(broken.name.toStdString());
        const bool noType = broken.name.endsWith(QLatin1String(".jpeg"));
        const QString path = folder() + QLatin1Char('/') + broken.name;
        writeFile(path, broken.bytes);
        UploadWindow w;
        emulator().clearCalls();
        prompts.clear();
        prompts.answerText(QStringList{jpeg(QStringLiteral("before.jpg")), path, jpeg(QStringLiteral("after.jpg"))}.join('\n'));
        w.cmdSearch[0]->click();
        if (noType) {
            EXPECT_TRUE(prompts.messages().isEmpty());
        } else {
            EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("错误！ ") + broken.name + QStringLiteral("：无效图片")});
            EXPECT_EQ(status(w, 1), uploadslots::UnreadableStatus());
            EXPECT_TRUE(w.cmdOperation[1]->isEnabled());  // "取 消" takes it out
            EXPECT_TRUE(w.picView[2]->isHidden());        // not examined
        }
        EXPECT_TRUE(w.picView[1]->isHidden());

        w.cmdUploadFiles->click();
        if (noType) {
            EXPECT_EQ(sentDescriptions(), (QStringList{QStringLiteral("before.jpg"), QStringLiteral("after.jpg")}));
            EXPECT_EQ(status(w, 1), QStringLiteral("不支持此文件类型上传，上传失败！"));
            EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：2 个，失败：1 个。"));
            continue;
        }
        EXPECT_EQ(sentDescriptions(), QStringList{QStringLiteral("before.jpg")});
        EXPECT_EQ(status(w, 1), uploadslots::UnreadableStatus());
        EXPECT_EQ(status(w, 2), uploadrun::kUnexamined);
        EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：1 个，失败：2 个。"));
        EXPECT_TRUE(uploadrun::SlotStatusTexts().contains(status(w, 1)));
        EXPECT_TRUE(uploadrun::SlotStatusTexts().contains(status(w, 2)));
    }
}

// A folder's check goes on past each file that is no picture: every good picture goes up, of
// each kind, and every broken one stays behind as a failure.
TEST_F(UploadRunTest, AFolderOfBrokenFilesAmongGoodOnesSendsTheGoodOnesOnly) {
    const QString dir = root() + QStringLiteral("/mixed");
    QDir().mkpath(dir);
    const QList<BrokenFile> broken = BrokenFiles();
    for (const BrokenFile& f : broken) writeFile(dir + QStringLiteral("/") + f.name, f.bytes);
    const QStringList good{QStringLiteral("good.bmp"), QStringLiteral("good.gif"), QStringLiteral("good.jpg"),
                           QStringLiteral("good.png")};
    writeFile(dir + QStringLiteral("/good.bmp"), Encoded("BMP"));
    writeFile(dir + QStringLiteral("/good.gif"), GifBytes(60, 40, 1));
    writeFile(dir + QStringLiteral("/good.jpg"), Encoded("JPEG"));
    writeFile(dir + QStringLiteral("/good.png"), Encoded("PNG"));
    UploadWindow w;
    emulator().clearCalls();
    prompts.answerText(dir);
    w.cmdUploadFolder->click();
    // Twelve files in two groups; the check says nothing more, each broken file's slot says it.
    EXPECT_EQ(prompts.messages(), QStringList{uploadrun::FolderGroupsMessage(12, 2)});
    ASSERT_EQ(w.logic.frame.FilledSlots(), 10);  // the ten of a folder sorted by name are in the slots
    int unreadable = 0;
    for (int i = 0; i < 10; ++i) {
        const bool isGood = good.contains(QFileInfo(w.txtPath[size_t(i)]->text()).fileName());
        EXPECT_EQ(w.picView[size_t(i)]->isHidden(), !isGood) << i;
        if (!isGood) {
            EXPECT_EQ(status(w, i), uploadslots::UnreadableStatus()) << i;
            ++unreadable;
        }
    }
    ASSERT_EQ(unreadable, 6);  // of the eight broken files, the ten first by name hold six
    w.cmdUploadFiles->click();
    QStringList sent = sentDescriptions();
    sent.sort();
    EXPECT_EQ(sent, good);
    EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：4 个，失败：6 个。"));
}

TEST_F(UploadRunTest, TheSlotShowsItsUploadWhileTheCallWaits) {
    emulator().setLatency(300, QStringLiteral("UploadFile01"));
    UploadWindow w;
    fill(w, {jpeg(QStringLiteral("a.jpg")), jpeg(QStringLiteral("b.jpg"))});
    QList<int> seen;
    QList<qint64> sent;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        seen << w.grdUpLoad->item(1, 5)->data(Qt::UserRole).toInt();
        sent << w.logic.frame.slot[0].bytesSent;
    });
    probe.start(50);
    w.cmdUploadFiles->click();
    probe.stop();
    emulator().setLatency(0, QStringLiteral("UploadFile01"));
    EXPECT_TRUE(seen.contains(int(SlotProgress::Uploading)));
    EXPECT_GT(*std::max_element(sent.begin(), sent.end()), 0);
    EXPECT_EQ(w.grdUpLoad->item(1, 5)->data(Qt::UserRole).toInt(), int(SlotProgress::Done));
    EXPECT_EQ(w.grdUpLoad->item(1, 5)->text(), uploadrun::kSent);
}

// The files the service holds with a description.
static int StoredWith(const QList<emu::StoredFile>& files, const QString& description) {
    return int(std::count_if(files.begin(), files.end(),
                             [&](const emu::StoredFile& f) { return f.description == description; }));
}

// Answers held back past the client's time-out: the service kept every photo. Where the album's
// list can be read at once the slots show as sent; where it cannot, they fail and their retry
// finds them there and sends nothing. Either way every photo is stored once.
TEST_F(UploadRunTest, AnswersPastTheTimeOutAreFoundInTheAlbumAndNeverSentTwice) {
    ServiceConfig c = emulator().config();
    c.timeoutSeconds = 2;
    serviceconfig::set(c, false);
    emulator().setLatency(4000, QStringLiteral("UploadFile01"));
    const QString uploads = QStringLiteral("UploadFile01"), lists = QStringLiteral("GetDirFileInfo");

    UploadWindow w;
    const QStringList photos{jpeg(QStringLiteral("a.jpg")), jpeg(QStringLiteral("b.jpg"), QSize(60, 30)),
                             jpeg(QStringLiteral("c.jpg"), QSize(80, 40))};
    fill(w, photos);
    w.cmdUploadFiles->click();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(status(w, i), uploadrun::kSent);
        EXPECT_FALSE(w.cmdOperation[size_t(i)]->isEnabled());
    }
    EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：3 个，失败：0 个。"));
    EXPECT_EQ(emulator().calls(uploads).size(), 3);
    EXPECT_EQ(emulator().calls(lists).size(), 3);
    EXPECT_EQ(w.logic.frame.labPX, "3");  // in the recent-upload ring

    // The list cannot be read after the time-outs: each slot may have gone up, and says so.
    w.cmdUploadFiles->click();  // a new batch
    fill(w, {jpeg(QStringLiteral("d.jpg")), jpeg(QStringLiteral("e.jpg"), QSize(60, 30)),
             jpeg(QStringLiteral("f.jpg"), QSize(80, 40))});
    emulator().failHttp(500, lists, 3);
    w.cmdUploadFiles->click();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(status(w, i), ChangeUnconfirmedMessage(QStringLiteral("UploadFile01")));
        EXPECT_EQ(w.cmdOperation[size_t(i)]->text(), uploadrun::kRetryCaption);
    }
    EXPECT_EQ(stored().size(), 6);
    emulator().setLatency(0, uploads);
    serviceconfig::set(emulator().config(), false);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        w.cmdOperation[size_t(i)]->click();
        EXPECT_EQ(status(w, i), uploadrun::kSent);
        EXPECT_FALSE(w.cmdOperation[size_t(i)]->isEnabled());
        EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：1 个，失败：0 个。"));
        EXPECT_EQ(LoginField(7), uploadrun::kRetryStamp);
    }
    EXPECT_EQ(emulator().calls(uploads).size(), 6);  // no retry sent anything
    const QList<emu::StoredFile> files = stored();
    ASSERT_EQ(files.size(), 6);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"})
        EXPECT_EQ(StoredWith(files, QString::fromUtf8(name)), 1) << name;
}

// Every way a send can fail, each followed by the retry: what the slot shows, whether the album is
// looked at, and that the photo ends up stored once.
TEST_F(UploadRunTest, AFailedSendIsLookedForOnlyWhenNoAnswerCameAndItsRetryStoresItOnce) {
    const QString uploads = QStringLiteral("UploadFile01"), lists = QStringLiteral("GetDirFileInfo");
    const QString lost = QStringLiteral("错误 0000，上传失败：网络中断，请稍候再试。");
    const struct {
        const char* name;
        std::function<void()> fault;
        QString status;    // after the run
        int looks;         // album lists read by the run
        int storedByRun;
        int retrySends;    // UploadFile01 calls of the retry
    } cases[] = {
        // The service kept the photo and the connection closed before its answer.
        {"answer dropped", [&] { emulator().dropAnswer(uploads); }, uploadrun::kSent, 1, 1, 0},
        // The connection closed before the service had it.
        {"call dropped", [&] { emulator().dropConnection(uploads); }, lost, 1, 0, 1},
        // A refusal is no unanswered call: nothing is looked for and the retry sends again.
        {"HTTP 500", [&] { emulator().failHttp(500, uploads); }, lost, 0, 0, 1},
        {"refusal reply", [&] { emulator().scriptReply(uploads, QStringLiteral("Error_0002")); },
         QStringLiteral("错误 0002，上传失败。"), 0, 0, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("case%1.jpg").arg(n++);
        emulator().clearCalls();
        UploadWindow w;
        fill(w, {jpeg(name)});
        c.fault();
        w.cmdUploadFiles->click();
        EXPECT_EQ(status(w, 0), c.status);
        EXPECT_EQ(emulator().calls(lists).size(), c.looks);
        EXPECT_EQ(StoredWith(stored(), name), c.storedByRun);
        if (c.status == uploadrun::kSent) continue;
        w.cmdOperation[0]->click();
        EXPECT_EQ(status(w, 0), uploadrun::kSent);
        EXPECT_EQ(emulator().calls(uploads).size(), 1 + c.retrySends);
        EXPECT_EQ(StoredWith(stored(), name), 1);
    }
}

// The service ends while slot 5 is sending: the photo was kept, the list cannot be read, and the
// slots after it cannot reach the service. Once it is back, the retry of slot 5 finds its photo and
// sends nothing; the retry of slot 6, which never went out, sends it.
TEST_F(UploadRunTest, AServiceThatEndsMidCallKeepsThePhotoAndTheRetryFindsIt) {
    QStringList photos;
    for (int i = 0; i < 8; ++i) photos << jpeg(QStringLiteral("k%1.jpg").arg(i), QSize(40 + 4 * i, 20));
    UploadWindow w;
    fill(w, photos);
    w.logic.run.view.send = [this](const QString& path, const QString& album, const QString& description,
                                   const std::function<void(qint64, qint64)>& progress) {
        if (description == QLatin1String("k5.jpg")) emulator().endServiceDuring(QStringLiteral("UploadFile01"));
        return CallImageService(path, QStringLiteral("UploadFile01"),
                                UploadFile01Arguments(album, QStringLiteral("0"), QStringLiteral("www"), description),
                                progress);
    };
    w.cmdUploadFiles->click();
    // Slot 5 got no answer and no look was possible: it may have gone up, and says so. The later
    // slots never reached the service: they failed.
    const QString unknown = ChangeUnconfirmedMessage(QStringLiteral("UploadFile01"));
    const QString lost = QStringLiteral("错误 0000，上传失败：网络中断，请稍候再试。");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(status(w, i), i < 5 ? uploadrun::kSent : i == 5 ? unknown : lost) << i;
    EXPECT_EQ(w.labUploadFinish->text(), QStringLiteral("上传完成，成功：5 个，失败：3 个。"));
    EXPECT_EQ(stored().size(), 6);

    emulator().serviceBack();
    const qsizetype sends = emulator().calls(QStringLiteral("UploadFile01")).size();
    w.cmdOperation[5]->click();
    EXPECT_EQ(status(w, 5), uploadrun::kSent);
    EXPECT_EQ(emulator().calls(QStringLiteral("UploadFile01")).size(), sends);
    w.cmdOperation[6]->click();
    EXPECT_EQ(status(w, 6), uploadrun::kSent);
    EXPECT_EQ(emulator().calls(QStringLiteral("UploadFile01")).size(), sends + 1);
    const QList<emu::StoredFile> files = stored();
    EXPECT_EQ(files.size(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(StoredWith(files, QStringLiteral("k%1.jpg").arg(i)), 1) << i;
}

// The run discards clicks while it sends: every control that would otherwise look ready is grey
// for the whole run (seen at every step a slot shows), a hint box's buttons and tick box and the
// tutorial player's buttons included, and has its own state back after it, a failed slot's retry
// included.
TEST_F(UploadRunTest, EveryControlIsGreyWhileTheRunSendsAndReadyAfter) {
    emulator().scriptReply(QStringLiteral("UploadFile01"), QStringLiteral("Error_0001"), 1, 1);
    UploadWindow w;
    fill(w, {jpeg(QStringLiteral("a.jpg")), jpeg(QStringLiteral("b.jpg")), jpeg(QStringLiteral("c.jpg"))});
    for (int k = 0; k < 3; ++k) w.logic.frame.view.showSlot(k);
    ASSERT_EQ(w.cmdOperation[2]->text(), QStringLiteral("取 消"));
    const QList<std::pair<const char*, QWidget*>> commands = {
        {"上传文件夹", w.cmdUploadFolder}, {"图像编辑", w.cmdEditPic},       {"图片管理", w.cmdViewPhoto},
        {"水印设置", w.cmdSetWaterMark},   {"关闭教程", w.cmdCloseTeach},    {"打开教程", w.cmdOpenTeach},
        {"加入水印、边框", w.cheWatermarkAndBorder}, {"转换", w.chkPicZIP}, {"相册", w.cobAlbum},
        {"新建相册", w.cmdNewAlbum},       {"重新选择", w.cmdReSelect},      {"关 闭", w.cmdCloseUpload},
        {"左转0", w.cmdLeft[0]},           {"右转0", w.cmdRight[0]},         {"左转2", w.cmdLeft[2]},
        {"右转2", w.cmdRight[2]},          {"取 消2", w.cmdOperation[2]},
        {"C.关闭", w.hintBoxes[1].cmdClosOpeMsg}, {"我知道了", w.hintBoxes[1].chkIKnowOpe}, {"×", w.hintBoxes[1].imgCloseOpe},
    };
    // The start hint, shown once a selection is made, goes as the run starts; its box's buttons
    // are grey with the rest.
    w.logic.ShowStartHint();
    ASSERT_FALSE(w.hintBoxes[1].picOpeMsg->isHidden());
    // The tutorial player's buttons and captions that take clicks.
    QList<QWidget*> player;
    for (QWidget* c : w.teachpicTeach->findChildren<QWidget*>())
        if (windowgeometry::IsControl(c)) player << c;
    ASSERT_FALSE(player.isEmpty());
    const auto enabled = [&] {
        QStringList out;
        for (const auto& [name, widget] : commands)
            if (widget->isEnabled()) out << QString::fromUtf8(name);
        return out;
    };
    // Ready before it: every command of the window, and the slots' buttons their state allows.
    const QStringList before = enabled();
    for (const char* name : {"上传文件夹", "图像编辑", "图片管理", "水印设置", "关闭教程", "加入水印、边框", "转换", "相册",
                             "新建相册", "重新选择", "关 闭", "取 消2", "C.关闭", "我知道了", "×"})
        ASSERT_TRUE(before.contains(QString::fromUtf8(name))) << name;
    QStringList readyDuringRun;
    int steps = 0;
    const auto showSlot = w.logic.frame.view.showSlot;
    w.logic.frame.view.showSlot = [&, showSlot](int i) {
        showSlot(i);
        if (!w.logic.run.running()) return;
        ++steps;
        readyDuringRun << enabled();
        for (const QWidget* c : player)
            if (c->isEnabled()) readyDuringRun << QStringLiteral("player:") + QString::fromLatin1(c->metaObject()->className());
        for (int k = 0; k < 3; ++k)
            if (w.cmdOperation[size_t(k)]->isEnabled()) readyDuringRun << QStringLiteral("cmdOperation%1").arg(k);
    };
    w.cmdUploadFiles->click();
    EXPECT_GT(steps, 3);
    EXPECT_TRUE(readyDuringRun.isEmpty()) << readyDuringRun.join(QLatin1Char(' ')).toStdString();
    // After it: all back but the sent slots' own buttons.
    QStringList after = before;
    after.removeOne(QStringLiteral("取 消2"));
    EXPECT_EQ(enabled().join(QLatin1Char(' ')).toStdString(), after.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(w.cmdOperation[1]->text(), QStringLiteral("重新上传"));
    EXPECT_TRUE(w.cmdOperation[1]->isEnabled());
    EXPECT_FALSE(w.cmdOperation[0]->isEnabled());

    // The retry of the failed slot is a run too.
    steps = 0;
    w.cmdOperation[1]->click();
    EXPECT_GT(steps, 0);
    EXPECT_TRUE(readyDuringRun.isEmpty()) << readyDuringRun.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(status(w, 1), uploadrun::kSent);
    EXPECT_EQ(enabled().join(QLatin1Char(' ')).toStdString(), after.join(QLatin1Char(' ')).toStdString());
}

// The start hint asks for 上传 while the button starts a run: the run it asks for closes it (the
// button takes no click while it sends and starts a new batch after it), and nothing brings it back
// until a new batch; the album hint, which a run into a chosen album answers, goes with it.
TEST_F(UploadRunTest, TheStartHintGoesOnceTheRunItAskedForStarts) {
    UploadWindow w;
    fill(w, {jpeg(QStringLiteral("a.jpg"))});
    w.logic.frame.view.showSlot(0);
    QFrame* start = w.hintBoxes[1].picOpeMsg;
    QFrame* album = w.hintBoxes[2].picOpeMsg;
    w.logic.ShowStartHint();
    ASSERT_FALSE(start->isHidden());
    EXPECT_EQ(w.hintBoxes[1].labOpeMsg->text().remove(QLatin1Char('\n')), QStringLiteral("提示：请点击此处的“上传”按钮开始上传文件。"));
    // The album hint answers the member's click on 上传 with no album: it shows at once.
    w.logic.ShowAlbumHint();
    ASSERT_FALSE(album->isHidden());
    QStringList whileSending;
    const auto showSlot = w.logic.frame.view.showSlot;
    w.logic.frame.view.showSlot = [&, showSlot](int i) {
        showSlot(i);
        if (!w.logic.run.running()) return;
        if (!start->isHidden()) whileSending << QStringLiteral("start hint");
        if (!album->isHidden()) whileSending << QStringLiteral("album hint");
    };
    w.cmdUploadFiles->click();
    ASSERT_EQ(status(w, 0), uploadrun::kSent);
    EXPECT_TRUE(whileSending.isEmpty()) << whileSending.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(start->isHidden());
    EXPECT_TRUE(album->isHidden());
    EXPECT_EQ(w.logic.hintShownIn(1), 0);
    EXPECT_EQ(w.logic.hintShownIn(2), 0);
    // Closed, not switched off: asked again after the run, while 上传 reads 继续上传, it stays away.
    EXPECT_NE(GetUserSetting(UcsHintUploadStart), QStringLiteral("1"));
    ASSERT_EQ(w.cmdUploadFiles->text(), QStringLiteral("继续上传"));
    w.logic.ShowStartHint();
    EXPECT_TRUE(start->isHidden());
    // A new batch: the next choice brings it back.
    w.cmdUploadAgain->click();
    ASSERT_EQ(w.cmdUploadFiles->text(), QStringLiteral("上 传"));
    w.logic.ShowStartHint();
    EXPECT_FALSE(start->isHidden());
}

// The sized window's rows, on the logic with a recording view.
class SizedRunTest : public UploadRunTest {
protected:
    void SetUp() override {
        UploadRunTest::SetUp();
        sized.view = UploadSlotsView::Windowless(UploadVariant::Sized);
        ASSERT_TRUE(UnsetRequiredHooks(sized.view).isEmpty());
        UploadRunView& r = run.view;
        r.showPanel = [] {};
        r.showScreenshotWarning = [this] { ++warnings; };
        r.prepare = [](const UploadPictureRequest&) { return PreparedPicture{}; };
        r.watermarkTicked = [] { return false; };
        ASSERT_TRUE(UnsetRequiredHooks(r).isEmpty());
        frm上传特定Labels::labWebDir = kAlbum;
    }
    UploadSlotsController sized{UploadVariant::Sized};
    UploadRunController run{sized};
    int warnings = 0;
};

TEST_F(SizedRunTest, CutFileIsSentKeptForTheRetryAndTheStampWaitsForAServiceList) {
    const QString chosen = jpeg(QStringLiteral("chosen.jpg"), QSize(300, 200));
    const QString cut = UserFolder + QStringLiteral("/Cut0.jpg");
    ASSERT_TRUE(Halves(150, 100).save(cut, "JPEG"));
    sized.slot[0].txtPath = chosen;
    sized.slot[0].cmdOperationEnabled = true;
    sized.slot[0].picViewVisible = true;
    sized.data.SlotCutFile[0] = cut;
    emulator().dropConnection(QStringLiteral("UploadFile01"));
    frm个人网站Labels::labDownDirFlag = QStringLiteral("1");
    const QString before = AlbumList.value(rowOf(kAlbum), AlbumListField::Stamp);
    run.cmdUploadFiles_Click();
    EXPECT_EQ(frm个人网站Labels::labUploadJM, "2");
    ASSERT_EQ(sized.slot[0].cmdOperationCaption, QStringLiteral("重新上传"));
    EXPECT_TRUE(QFile::exists(cut));  // kept for the retry
    EXPECT_EQ(fileManagerUnloads, 0);
    run.cmdOperation_Click(0);
    ASSERT_EQ(sized.slot[0].status, uploadrun::kSent);
    EXPECT_EQ(storedPicture(0).size(), QSize(150, 100));  // the cut, not the chosen picture
    EXPECT_EQ(stored()[0].description, QStringLiteral("chosen.jpg"));

    // A run with a success: the stamp while the list was read from the service, the manager closed.
    run.cmdUploadFiles_Click();  // new batch: the cut goes
    EXPECT_FALSE(QFile::exists(cut));
    for (const bool fromService : {true, false}) {
        SCOPED_TRACE(fromService);
        AlbumList.set(rowOf(kAlbum), AlbumListField::Stamp, before);
        frm个人网站Labels::labDownDirFlag = fromService ? QStringLiteral("1") : QStringLiteral("0");
        const int unloads = fileManagerUnloads;
        sized.slot[0].txtPath = jpeg(QStringLiteral("s.jpg"));
        sized.slot[0].picViewVisible = true;
        run.cmdUploadFiles_Click();
        ASSERT_EQ(sized.slot[0].status, uploadrun::kSent);
        EXPECT_EQ(AlbumList.value(rowOf(kAlbum), AlbumListField::Stamp) == before, !fromService);
        EXPECT_EQ(fileManagerUnloads, unloads + 1);
        EXPECT_TRUE(LoginField(7).isEmpty());
        EXPECT_TRUE(run.panel.cmdUploadAgainVisible && run.panel.cmdUploadOKVisible);
        run.cmdUploadFiles_Click();
    }
    EXPECT_EQ(warnings, 0);  // switched off in set-up
}
