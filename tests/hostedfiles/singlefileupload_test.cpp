// The replacement window's rules without its window: the chooser's filter, the size and type
// rules of a chosen file, the preview fit, the turn count, the upload route, the failure messages,
// the cache upkeep after a reply, and the window logic's choosing, turning and option steps.
#include <gtest/gtest.h>

#include "albums/albumcache.h"
#include "albums/loadalbumlist.h"
#include "foundation/servicecall.h"
#include "foundation/tabletext.h"
#include "hostedfiles/singlefileupload.h"
#include "platform/hookcheck.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/singlefileuploadlabels.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "support/fixtures.h"
#include "support/workwatch.h"
#include "fakesingleupload.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>

using namespace testsupport;

namespace {

// One byte more, 513537, gives 513537 / 1024 - 1 = 500.501, which counts as 501; so a file of
// k500Kb bytes is the largest still within the limit and k500Kb + 1 the smallest that counts as
// large.
constexpr qint64 k500Kb = 513536;  // (513536 / 1024 - 1) = 500.5, rounded to the even 500

// A file of n bytes under the test's data root: with a picture's ending a small picture of that
// kind padded after its end (a picture is checked before it is taken), else n letters.
QString FileOf(const QString& root, const QString& name, qint64 n) {
    // The name's last four characters pick the kind, lowered, so "NEW.JPG" writes a JPEG while
    // "x.jpeg", "jpg", "m.Swf" and "d.gif/x" (whose last four are "if/x") get letters only.
    const QString path = root + QLatin1Char('/') + name;
    const QString ext = name.right(4).toLower();
    QByteArray bytes;
    if (ext == u".gif") {
        // A fixed GIF taken from base64 text, so the ".gif" case needs no QImage writer.
        bytes = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
    } else if (ext == u".jpg" || ext == u".bmp" || ext == u".png") {
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The format name is the ending without its dot in capitals, such as "JPG" or "PNG", which
        // QImage::save takes as the writer to use.
        picture.save(&buffer, ext.mid(1).toUpper().toLatin1().constData());
    }
    // Padding only grows the file: zero bytes after a picture, so it still reads as that picture,
    // or 'x' letters when there is none; when the picture alone is longer than n, as it can be for
    // n = 10, the file keeps the picture's length, so n is a least size.
    if (bytes.size() < n) bytes.append(QByteArray(n - bytes.size(), bytes.isEmpty() ? 'x' : '\0'));
    writeFile(path, bytes);
    return path;
}

// Logs in, wires the fake window to the controller's view hooks and points the hosted address at a
// ".jpg", so JPEG choices pass the format rule unless a test sets another address.
class SingleFileUploadControllerTest : public DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        loginAs(QStringLiteral("tavdemo"));
        // The fake takes the controller's hooks before any test step, so each path, enable and
        // show that the logic sets lands in the fake's fields that the tests read.
        fake.wire(logic.view);
        frm上传单个文件Labels::labWebPath = QStringLiteral("http://img1.sitehost.test/space/f/旅行/a.jpg");
    }
    // The chooser answers path.
    void choose(const QString& path) {
        // The queued answer is what the chooser opened by cmdSearch_Click returns; an empty answer
        // stands for a cancelled chooser.
        prompts.answerText(path);
        logic.cmdSearch_Click();
    }
    FakeReplacementWindow fake;
    SingleFileUploadController logic;
};

}  // namespace

// The filter is built from the hosted address's ending: its lowered form in the label and each
// letter as a bracketed pair of cases in the pattern, so "B.JPG" is still offered as "*.jpg".
TEST(ReplacementChooser, OffersTheHostedFilesEndingInAnyLetterCase) {
    EXPECT_EQ(ReplacementChooserFilter(QStringLiteral("http://img1.sitehost.test/space/f/相册/a.gif")),
              QStringLiteral("图像文件(*.gif) (*.[gG][iI][fF])"));
    EXPECT_EQ(ReplacementChooserFilter(QStringLiteral("http://h/x/B.JPG")), QStringLiteral("图像文件(*.jpg) (*.[jJ][pP][gG])"));
}

// The service's kilobytes are bytes / 1024 - 1, rounded half to even: 1536 gives 1.5 - 1 = 0.5 and
// so 0, 2560 gives 2.5 - 1 = 1.5 and so 2.
TEST(ReplacementSizeRule, CountsKilobytesAsTheServiceDoes) {
    EXPECT_EQ(UploadSizeKb(k500Kb), 500);
    EXPECT_EQ(UploadSizeKb(k500Kb + 1), 501);
    EXPECT_EQ(UploadSizeKb(1536), 0);   // 0.5 goes to the even 0
    EXPECT_EQ(UploadSizeKb(2560), 2);   // 1.5 goes to the even 2
}

// Only JPEG and BMP files may pass 500K, and only with the fit option ticked, which also brings
// the red notice; a large GIF is told to edit first whatever the option, large PNG and Flash files
// are told they cannot be uploaded, and a text file has no size rule and shows nothing. Turns are
// offered for JPEG and BMP alone.
TEST_F(SingleFileUploadControllerTest, ChosenFilesAreAcceptedOrRefusedByTypeSizeAndTheFitOption) {
    const QString tooLarge = QStringLiteral(" 的大小超出500K。\r\r");
    const QString editFirst = QStringLiteral("请您先用本软件的“图像编辑”功能把图像缩小并保存成小于500K的文件后再上传。");
    const QString cannot = QStringLiteral("无法上传此文件。");
    const QString notice = QStringLiteral("文件大于500k，上传时将转换成 600×600 (像素)以内的图像。");
    const struct {
        const char* ext;
        bool large;
        bool picZip;
        QString refusal;   // the message's tail, empty when accepted
        ChosenShow show;
        bool turns;
        bool notice;
    } cases[] = {
        {".jpg", false, true, {}, ChosenShow::Preview, true, false},
        {".jpg", true, true, {}, ChosenShow::Preview, true, true},
        {".jpg", true, false, tooLarge + editFirst, ChosenShow::Nothing, false, false},
        {".bmp", false, false, {}, ChosenShow::Preview, true, false},
        {".bmp", true, true, {}, ChosenShow::Preview, true, true},
        {".bmp", true, false, tooLarge + editFirst, ChosenShow::Nothing, false, false},
        {".gif", false, true, {}, ChosenShow::Preview, false, false},
        {".gif", true, true, tooLarge + editFirst, ChosenShow::Nothing, false, false},
        {".gif", true, false, tooLarge + editFirst, ChosenShow::Nothing, false, false},
        {".png", false, true, {}, ChosenShow::PngPicture, false, false},
        {".png", true, true, tooLarge + cannot, ChosenShow::Nothing, false, false},
        {".swf", false, false, {}, ChosenShow::FlashPicture, false, false},
        {".swf", true, true, tooLarge + cannot, ChosenShow::Nothing, false, false},
        {".txt", true, true, {}, ChosenShow::Nothing, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 large=%2 zip=%3").arg(c.ext).arg(c.large).arg(c.picZip).toStdString());
        // Each file is either exactly the limit or one byte over it, so "large" is decided by that
        // single byte.
        const QString path = FileOf(root(), QStringLiteral("f") + QLatin1String(c.ext), c.large ? k500Kb + 1 : k500Kb);
        // The hosted address gets the same ending as the chosen file, so the format rule takes no
        // part here.
        const ChosenFileVerdict v = JudgeChosenFile(path, c.picZip, QStringLiteral("http://h/x/a") + QLatin1String(c.ext));
        EXPECT_EQ(v.refused, !c.refusal.isEmpty());
        // A refusal's message is the prefix, the full path and the case's tail; an accepted file
        // has an empty message.
        EXPECT_EQ(v.message, c.refusal.isEmpty() ? QString() : QStringLiteral("错误！文件：") + path + c.refusal);
        EXPECT_EQ(v.show, c.show);
        EXPECT_EQ(v.enableTurns, c.turns);
        EXPECT_EQ(v.selectInfo, c.notice ? notice : QString());
    }
}

TEST_F(SingleFileUploadControllerTest, ARefusedChoiceShowsItsMessageAndEmptiesThePath) {
    const QString missing = root() + QStringLiteral("/没有.jpg");
    // The leading space is trimmed before the path is checked: the message names the path without
    // it.
    choose(QStringLiteral(" ") + missing);
    const QString big = FileOf(root(), QStringLiteral("big.gif"), k500Kb + 1);
    // A hosted GIF lets big.gif pass the format rule and reach the size rule.
    frm上传单个文件Labels::labWebPath = QStringLiteral("http://img1.sitehost.test/space/f/旅行/a.gif");
    choose(big);
    // Chooser, message, chooser, message, in that order; the file that does not exist is refused
    // before any size is read.
    ASSERT_EQ(prompts.records().size(), 4);  // two choosers, two messages
    // The first chooser opens with no starting folder.
    EXPECT_EQ(prompts.records()[0].dir, QString());
    EXPECT_EQ(prompts.messages(),
              (QStringList{QStringLiteral("错误！文件：") + missing + QStringLiteral(" 不存在。"),
                           QStringLiteral("错误！文件：") + big +
                               QStringLiteral(" 的大小超出500K。\r\r请您先用本软件的“图像编辑”功能把图像缩小并保存成小于500K的文件后再上传。")}));
    // Record 1 is the first refusal, in information style with an empty title.
    EXPECT_EQ(prompts.records()[1].style, vbInformation);
    EXPECT_EQ(prompts.records()[1].title, QString());
    // After a refusal the path box is empty, the window stays usable and the turn buttons stay
    // off.
    EXPECT_EQ(fake.path, QString());
    EXPECT_TRUE(fake.enabled);
    EXPECT_FALSE(fake.turnsEnabled);
}

// A file of another format than the hosted file's is refused, whether chosen or typed into the
// box, before anything is sent; letter case does not count.
TEST_F(SingleFileUploadControllerTest, AFileOfAnotherFormatIsRefusedWhetherChosenOrTyped) {
    const struct {
        const char* hosted;
        const char* local;
        bool accepted;
    } pairs[] = {
        {"a.jpg", "new.jpg", true},   {"a.jpg", "NEW.JPG", true}, {"A.JPG", "new.jpg", true},
        {"a.swf", "m.Swf", true},     {"a.jpg", "s1.png", false}, {"a.png", "s1.jpg", false},
        {"a.gif", "x.bmp", false},    {"a.bmp", "x.jpg", false},  {"a.jpg", "x.jpeg", false},
        {"a.jpg", "jpg", false},      {"a.jpg", "x.jpg.png", false},
        {"a.gif", "d.gif/x", false},  // a folder's ending is not the file's
    };
    for (const auto& c : pairs) {
        const QString local = QString::fromUtf8(c.local);
        SCOPED_TRACE(QStringLiteral("%1 <- %2").arg(QString::fromUtf8(c.hosted), local).toStdString());
        frm上传单个文件Labels::labWebPath = QStringLiteral("http://img1.sitehost.test/space/f/旅行/") + QString::fromUtf8(c.hosted);
        // The folder "d.gif" lets FileOf write "d.gif/x" inside it; its ".gif" belongs to the
        // folder and is not taken as the file's ending.
        QDir().mkpath(root() + QStringLiteral("/d.gif"));
        const QString path = FileOf(root(), local, 10);
        // The ending named in the message comes from the hosted name lowered, so a hosted "A.JPG"
        // is told as "*.jpg".
        const QString refusal = QStringLiteral("错误！文件：") + path +
                                QStringLiteral(" 的格式与所更新的文件的格式不一致。\r\r重新上传的文件的格式必须与所更新的文件的格式（*.") +
                                QString::fromUtf8(c.hosted).section(QLatin1Char('.'), -1).toLower() + QStringLiteral("）一致。");
        // The spaces around the path are trimmed before the check: the expected message has none.
        EXPECT_EQ(ReplacementFormatRefusal(frm上传单个文件Labels::labWebPath, QStringLiteral(" ") + path + QStringLiteral(" ")),
                  c.accepted ? QString() : refusal);

        // Chosen: the refusal's message in the choice's own style, and the path emptied.
        prompts.clear();
        // A file from an accepted pair keeps its path in the box and gets no message.
        choose(path);
        if (c.accepted) {
            EXPECT_TRUE(prompts.messages().isEmpty());
            EXPECT_EQ(fake.path, path);
            continue;
        }
        EXPECT_EQ(prompts.messages(), QStringList{refusal});
        // Record 0 is the chooser, record 1 its refusal.
        EXPECT_EQ(prompts.records().value(1).style, vbInformation);
        EXPECT_EQ(prompts.records().value(1).title, QString());
        EXPECT_EQ(fake.path, QString());
        EXPECT_TRUE(fake.enabled);

        // Typed: the same message at the upload, nothing sent (no call could be made here without
        // its failure message), and the window ready again.
        prompts.clear();
        // Writing the path straight into the fake stands for a path typed into the box, which
        // never went through the chooser's check.
        fake.path = path;
        DialogState = 0;
        logic.cmdUploadFiles_Click();
        EXPECT_EQ(prompts.messages(), QStringList{refusal});
        // DialogState stays 0, where a finished upload sets it to 99, and the wait picture never
        // shows; unlike a chosen refusal, the typed path is kept.
        EXPECT_EQ(DialogState, 0);
        EXPECT_FALSE(fake.waitShown);
        EXPECT_EQ(fake.path, path);
    }
}

// Inputs are twips at 15 per pixel and the box is 1500 twips square; a larger picture is scaled so
// its longer side is 1500, a smaller one keeps its size, and either is centred. 2000×1000 pixels
// is 30000×15000 twips, scaled to 1500×750 with top (1500 - 750) / 2 = 375; 50×80 is 750×1200,
// kept, at left 375 and top 150.
TEST(ReplacementPreview, FitsTheLongerSideInto1500TwipsAndCentres) {
    const struct {
        int w, h;  // pixels
        int left, top, width, height;  // twips
    } cases[] = {
        {2000, 1000, 0, 375, 1500, 750},
        {50, 80, 375, 150, 750, 1200},
        {100, 100, 0, 0, 1500, 1500},
        {1000, 3000, 500, 0, 500, 1500},
        {101, 100, 0, 7, 1500, 1485},  // 1500 × 1500 / 1515 = 1485.1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.w).arg(c.h).toStdString());
        // c.w * 15 turns the table's pixels into the twips PreviewFit takes; in the last case
        // 101×100 gives 1515×1500, height 1485 and top (1500 - 1485) / 2 = 7.5, which comes out as
        // 7.
        const TwipsRect r = PreviewFit(c.w * 15, c.h * 15);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
    }
}

// The count moves by one per quarter turn: four right turns return it to 0 with angles 90, 180,
// 270 and 0, and a left turn from 0 gives -1 rather than 3.
TEST_F(SingleFileUploadControllerTest, TurnsCountQuarterTurnsAndChoosingStartsAgain) {
    const QString jpg = FileOf(root(), QStringLiteral("a.jpg"), 100);
    choose(jpg);
    EXPECT_EQ(fake.shown, QStringLiteral("preview:") + jpg);
    EXPECT_TRUE(fake.leftEnabled && fake.rightEnabled);
    for (int i = 0; i < 4; ++i) logic.Turn(+1);
    EXPECT_EQ(logic.TurnCount, 0);
    EXPECT_EQ(fake.turnedAngles, (QList<float>{90, 180, 270, 0}));
    logic.Turn(-1);
    EXPECT_EQ(logic.TurnCount, -1);
    logic.Turn(+1);
    EXPECT_EQ(logic.TurnCount, 0);
    EXPECT_TRUE(fake.leftEnabled && fake.rightEnabled);

    logic.Turn(+1);
    // An empty answer cancels the chooser; the earlier choice and its turn stay as they were and
    // the window stays enabled.
    prompts.answerText(QString());  // cancelled: the turn stays
    logic.cmdSearch_Click();
    EXPECT_EQ(logic.TurnCount, 1);
    EXPECT_TRUE(fake.enabled);
    // Choosing a file, even the one already chosen, resets the count to 0.
    choose(jpg);  // the same file again starts unturned
    EXPECT_EQ(logic.TurnCount, 0);

    // A picture that does not load leaves the count and the button as they were.
    fake.loadWorks = false;
    logic.Turn(+1);
    EXPECT_EQ(logic.TurnCount, 0);
    EXPECT_TRUE(fake.rightEnabled);
}

// The choice reads the picture once, at the preview's size; the turns turn that copy and read
// nothing, whatever the photo's size. A path typed since the choice is read anew, at that size.
TEST_F(SingleFileUploadControllerTest, TurnsTurnTheChoicesCopyAndReadNothing) {
    // A 3000×2000 photo shrinks to 100×67 in the 100-pixel box, since 2000 × 100 / 3000 = 66.7
    // comes out as 67.
    QImage photo(3000, 2000, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString jpg = root() + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(photo.save(jpg, "JPG"));
    // The watch counts picture reads from here on; while the path is unchanged the choice is the
    // only read.
    const WorkWatch reads;
    choose(jpg);
    EXPECT_EQ(reads.works(), 1);
    EXPECT_EQ(fake.previewSize, QSize(100, 67));
    // Three right turns and one left leave the count at 2, and all four turns start from the same
    // 100×67 copy.
    for (int i = 0; i < 3; ++i) logic.Turn(+1);
    logic.Turn(-1);
    EXPECT_EQ(reads.works(), 1) << "a turn read the picture";
    EXPECT_EQ(fake.turnSources, QList<QSize>(4, QSize(100, 67)));
    EXPECT_EQ(logic.TurnCount, 2);

    const QString other = root() + QStringLiteral("/other.jpg");
    ASSERT_TRUE(photo.copy(0, 0, 2000, 3000).save(other, "JPG"));
    // A new path in the box makes the next turn read that file once at the preview size; the turn
    // after it reuses that copy, so two turns add one read and the 2000×3000 picture gives 67×100.
    fake.path = other;
    logic.Turn(+1);
    logic.Turn(+1);
    EXPECT_EQ(reads.works(), 2);
    EXPECT_EQ(fake.turnSources.last(), QSize(67, 100));
}

TEST_F(SingleFileUploadControllerTest, TheWatermarkOptionLocksTheFitOptionTickedAndClearingLeavesItTicked) {
    // The fit option starts unticked so the test shows the watermark option ticking it.
    fake.picZip = false;
    // Ticking the watermark option ticks and locks the fit option and words its caption for every
    // JPEG and BMP; unticking unlocks it, leaves it ticked and restores the 500K caption.
    logic.cheWatermarkAndBorder_Click(true);
    EXPECT_TRUE(fake.picZip);
    EXPECT_TRUE(fake.locked);
    EXPECT_EQ(fake.zipCaption, QStringLiteral("jpg、bmp图像在上传时转换成 600×600(像素)以内的图像。"));
    logic.cheWatermarkAndBorder_Click(false);
    EXPECT_TRUE(fake.picZip);
    EXPECT_FALSE(fake.locked);
    EXPECT_EQ(fake.zipCaption, QStringLiteral("jpg、bmp图像大于500k时转换成600×600(像素)以内的图像。"));
    // The watermark settings button opens one settings dialog per click.
    logic.cmdSetWaterMark_Click();
    EXPECT_EQ(fake.watermarkDialogs, 1);
}

TEST_F(SingleFileUploadControllerTest, ReselectingForgetsTheChoiceButKeepsTheNotice) {
    // A large JPEG sets the red notice and one turn sets the count before the reselect.
    choose(FileOf(root(), QStringLiteral("big.jpg"), k500Kb + 1));
    logic.Turn(+1);
    // The search button off and the wait picture on stand for the window's state after an upload
    // was started, which the reselect must undo.
    fake.searchEnabled = false;
    fake.waitShown = true;
    // Reselect empties the path and preview, turns the search on and the turns off, hides the wait
    // picture and resets the count, but leaves the notice text as it was.
    logic.cmdReSelect_Click();
    EXPECT_EQ(fake.path, QString());
    EXPECT_EQ(fake.shown, QString());
    EXPECT_TRUE(fake.searchEnabled);
    EXPECT_FALSE(fake.turnsEnabled);
    EXPECT_FALSE(fake.waitShown);
    EXPECT_EQ(logic.TurnCount, 0);
    EXPECT_EQ(fake.selectInfo, QStringLiteral("文件大于500k，上传时将转换成 600×600 (像素)以内的图像。"));
}

// The red notice speaks of the file chosen now, whatever was chosen or refused before it.
TEST_F(SingleFileUploadControllerTest, TheNoticeSpeaksOfTheFileChosenNow) {
    const QString notice = QStringLiteral("文件大于500k，上传时将转换成 600×600 (像素)以内的图像。");
    const QString big = FileOf(root(), QStringLiteral("big.jpg"), k500Kb + 1);
    // 38 KB is well under the limit, so this JPEG gets no notice.
    const QString small = FileOf(root(), QStringLiteral("small.jpg"), 38 * 1024);
    const QString broken = root() + QStringLiteral("/broken.jpg");
    // Letters under a ".jpg" name, so this choice is refused as no picture.
    writeFile(broken, QByteArray(38 * 1024, 'x'));
    const struct {
        const char* name;
        QString first, second;
        bool reselect;
        QString after;
    } cases[] = {
        {"a small photo after 重新选择 of a large one", big, small, true, QString()},
        {"a small photo typed over a large one", big, small, false, QString()},
        {"a large photo after a small one", small, big, true, notice},
        {"a refused file after a large one", big, broken, true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker text shows whether the second choice wrote the notice; each case expects it
        // replaced, by nothing or by the notice.
        fake.selectInfo = QStringLiteral("不变");
        choose(c.first);
        // Only the typed-over case skips the reselect, choosing the second file straight over the
        // first.
        if (c.reselect) logic.cmdReSelect_Click();
        choose(c.second);
        EXPECT_EQ(fake.selectInfo, c.after);
        // A reselect after each case so the next starts from an empty choice.
        logic.cmdReSelect_Click();
    }
}

// JPEG and BMP go through the composer when watermarked (with overlays), turned, or over 500 KB
// with the fit option (fit only); a BMP over the limit without the option is TooLarge. GIF, PNG
// and Flash rows never go through the composer, even watermarked, and over 500 KB they are
// TooLarge; 500 KB itself is still within.
TEST(ReplacementRoute, PicturesGoThroughTheComposerWhenMarkedTurnedOrLarge) {
    using R = UploadRoute;
    const struct {
        const char* ext;
        qint64 kb;
        bool watermark, picZip;
        int turns;
        R route;
    } cases[] = {
        {".jpg", 300, false, true, 0, R::AsChosen},
        {".jpg", 300, false, false, 2, R::PrepareFitOnly},  // turned: only the composer turns it
        {".bmp", 300, false, true, -1, R::PrepareFitOnly},
        {".jpg", 300, true, true, 2, R::PrepareWithOverlays},
        {".bmp", 10, true, true, 0, R::PrepareWithOverlays},
        {".jpg", 501, false, true, 0, R::PrepareFitOnly},
        {".bmp", 501, false, false, 0, R::TooLarge},
        {".gif", 200, true, true, 0, R::AsChosen},
        {".gif", 501, false, true, 0, R::TooLarge},
        {".png", 500, true, true, 0, R::AsChosen},
        {".swf", 501, false, true, 0, R::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 KB wm=%3 zip=%4 turns=%5").arg(c.ext).arg(c.kb).arg(c.watermark).arg(c.picZip).arg(c.turns).toStdString());
        // The size is given here in kilobytes, already counted as UploadSizeKb would count them.
        EXPECT_EQ(DecideUploadRoute(QLatin1String(c.ext), c.kb, c.watermark, c.picZip, c.turns), c.route);
    }
}

// Each listed reply has its own message, the two text replies passed on or lengthened;
// "Error_0009" and the empty reply, neither listed, both get the 0006 message.
TEST(ReplacementMessages, EachReplyHasItsMessage) {
    const QStringList replies{QStringLiteral("Error_0000"), QStringLiteral("Error_0001"), QStringLiteral("Error_0002"),
                              QStringLiteral("Error_0003"), QStringLiteral("Error_0004"), QStringLiteral("Error_0005"),
                              QStringLiteral("文件不存在，上传失败！"), QStringLiteral("不支持此文件类型上传。"),
                              QStringLiteral("Error_0009"), QStringLiteral("")};
    const QStringList messages{
        QStringLiteral("错误 0000，上传失败：网络中断，请稍候再试。"),
        QStringLiteral("错误 0001，上传失败。"),
        QStringLiteral("错误 0002，上传失败。"),
        QStringLiteral("错误 0003，上传失败。"),
        QStringLiteral("错误 0004：上传失败！网络空间已满，请您删除部份文件或扩容后再试。"),
        QStringLiteral("错误 0005：上传失败！网络空间已过期，请您给网络空间继费后再试。"),
        QStringLiteral("文件不存在，上传失败！"),
        QStringLiteral("不支持此文件类型上传，上传失败！"),
        QStringLiteral("错误 0006：上传失败！意外错误，请您重新登录本软件再试。"),
        QStringLiteral("错误 0006：上传失败！意外错误，请您重新登录本软件再试。")};
    // The index is streamed with a failure so the reply that failed can be found.
    for (int i = 0; i < replies.size(); ++i) EXPECT_EQ(ReplacementFailureMessage(replies[i]), messages[i]) << i;
}

namespace {
// Sets up the login, its data folder, an album list of two albums whose field 6 holds the stamps
// S1 and S2, the album-list cache file with that list and a home-album table, and two file rows
// whose field 0 is an address and the rest "oldN".
class ReplacementCacheTest : public DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        loginAs(QStringLiteral("tavdemo"));
        QDir().mkpath(UserFolder + QStringLiteral("/data"));
        AlbumList = ParseTableText(QStringLiteral("DirInfo"),
                                   QStringLiteral("旅行</F>2</F>t</F>1</F></F></F>S1</F><//R>家</F>0</F>t</F>0</F></F></F>S2</F><//R>DirInfo<///T>"));
        // F01.dat as the album-list read leaves it: both tables.
        WriteEncryptedText(TableToText(AlbumList, QStringLiteral("DirInfo")) +
                               QStringLiteral("家</F></F><//R>HomeAlbum<///T>"),
                           AlbumCachePath(AlbumListFileName));
        AlbumFiles = Table(2, 10);
        AlbumFiles.set(0, 0, kAddressA);
        AlbumFiles.set(1, 0, kAddressB);
        for (int r = 0; r < 2; ++r)
            for (int f = 1; f < 10; ++f) AlbumFiles.set(r, f, QStringLiteral("old%1").arg(f));
    }
    static QString Reply(const QString& stamp = QStringLiteral("S9")) {
        // The reply's fields after "OK_0001_" fill file fields 2, 4, 7 and 8 with 12, 3456, 640
        // and 480, and the last is the album's new stamp; the NewFile table name ends the reply.
        return QStringLiteral("OK_0001_12{/F}3456{/F}640{/F}480{/F}") + stamp + QStringLiteral("{/F}{//R}NewFile{///T}");
    }
    const QString kAddressA = QStringLiteral("http://img1.sitehost.test/space/f/旅行/a.gif");
    const QString kAddressB = QStringLiteral("http://img1.sitehost.test/space/f/旅行/b.jpg");
};
}  // namespace

TEST_F(ReplacementCacheTest, TheFilesRowAndTheAlbumStampFollowTheReply) {
    // SetUp runs again for each flag so the second pass starts from fresh tables and files.
    for (const QString& flag : {QStringLiteral("0"), QStringLiteral("1")}) {
        SCOPED_TRACE(flag.toStdString());
        SetUp();
        frm个人网站Labels::labDownDirFlag = flag;
        // The cache's bytes before, to show that flag "0" leaves the file untouched byte for byte.
        const QByteArray f01 = readFile(AlbumCachePath(AlbumListFileName));
        RecordReplacement(Reply(), QStringLiteral("旅行"), kAddressB);
        // Only the replaced row changes, and only in fields 2, 4, 7 and 8; row 0 keeps "old2".
        EXPECT_EQ(AlbumFiles.row(1), (QStringList{kAddressB, QStringLiteral("old1"), QStringLiteral("12"),
                                                   QStringLiteral("old3"), QStringLiteral("3456"), QStringLiteral("old5"),
                                                   QStringLiteral("old6"), QStringLiteral("640"), QStringLiteral("480"),
                                                   QStringLiteral("old9")}));
        EXPECT_EQ(AlbumFiles.value(0, 2), QStringLiteral("old2"));
        // The album's file list is written to its own cache file with exactly the rows held in
        // memory.
        EXPECT_EQ(ReadTableFile(AlbumFileListPath(QStringLiteral("旅行")), QStringLiteral("FileInfo")), AlbumFiles);
        const Table cachedAlbums = ReadTableFile(AlbumCachePath(AlbumListFileName), QStringLiteral("DirInfo"));
        // Flag "1" moves the album's stamp to S9 in memory and in the album-list cache, keeping
        // the home-album table; flag "0" leaves both as they were.
        if (flag == u"1") {
            EXPECT_EQ(AlbumList.value(0, 6), QStringLiteral("S9"));
            EXPECT_EQ(cachedAlbums.value(0, 6), QStringLiteral("S9"));
            EXPECT_EQ(ReadTableFile(AlbumCachePath(AlbumListFileName), QStringLiteral("HomeAlbum")).value(0, 0),
                      QStringLiteral("家"));
        } else {
            EXPECT_EQ(AlbumList.value(0, 6), QStringLiteral("S1"));
            EXPECT_EQ(readFile(AlbumCachePath(AlbumListFileName)), f01);
        }
    }
}

TEST_F(ReplacementCacheTest, AReplyWithoutNewFileOrAnUnlistedAddressWritesNoFileList) {
    frm个人网站Labels::labDownDirFlag = QStringLiteral("1");
    const Table before = AlbumFiles;
    // A reply with no NewFile table changes no row and moves no stamp.
    RecordReplacement(QStringLiteral("OK_0001_"), QStringLiteral("旅行"), kAddressA);
    EXPECT_EQ(AlbumFiles, before);
    EXPECT_EQ(AlbumList.value(0, 6), QStringLiteral("S1"));
    // An address that no row holds changes no row and writes no file list, though the stamp still
    // moves.
    RecordReplacement(Reply(), QStringLiteral("旅行"), QStringLiteral("http://img1.sitehost.test/space/f/旅行/c.gif"));
    EXPECT_EQ(AlbumFiles, before);
    EXPECT_FALSE(QFileInfo::exists(AlbumFileListPath(QStringLiteral("旅行"))));
    EXPECT_EQ(AlbumList.value(0, 6), QStringLiteral("S9"));  // the album's stamp still moves on
}

TEST_F(ReplacementCacheTest, AFileListThatCannotBeWrittenLeavesBothCachesAsTheyWere) {
    frm个人网站Labels::labDownDirFlag = QStringLiteral("1");
    // A folder where the album's cache file should be: the write fails, for a cause the disk is
    // not to blame for, and the writer says so.
    QDir().mkpath(AlbumFileListPath(QStringLiteral("旅行")));
    const Table files = AlbumFiles;
    RecordReplacement(Reply(), QStringLiteral("旅行"), kAddressA);
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("遇到意外错误！请您退出软件后重新登录本软件再试。\r\r同名的文件夹已存在，无法写入文件 旅行.dat。")});
    // On that failure the rows stay as they were and the stamp moves neither in memory nor in the
    // album-list cache.
    EXPECT_EQ(AlbumFiles, files);
    EXPECT_EQ(AlbumList.value(0, 6), QStringLiteral("S1"));
    EXPECT_EQ(ReadTableFile(AlbumCachePath(AlbumListFileName), QStringLiteral("DirInfo")).value(0, 6), QStringLiteral("S1"));
}

TEST_F(SingleFileUploadControllerTest, TheLocalThumbnailsAlbumAndNameAreSafePathComponents) {
    const QString folder = UserFolder + QStringLiteral("/UpLoadPicture/");
    // Thumbnails sit under UpLoadPicture, one folder per album, named by the stored name and its
    // ending.
    EXPECT_EQ(LocalThumbnailPath(QStringLiteral("旅行"), QStringLiteral("a"), QStringLiteral(".jpg")),
              folder + QStringLiteral("旅行/a.jpg"));
    // ".." as the album becomes "_" and the slash in the name becomes "_", giving "_/.._x.gif".
    EXPECT_EQ(LocalThumbnailPath(QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral(".gif")),
              folder + QStringLiteral("_/.._x.gif"));
}

TEST_F(SingleFileUploadControllerTest, TheReplaceCommandNamesTheCellOrListTabAndTheStoredNameWithoutItsEnding) {
    // The stored name loses its ending, "IMG_1.JPG" giving "IMG_1"; the index and album are kept
    // as given.
    FillReplacementLabels(7, QStringLiteral("旅行"), QStringLiteral("IMG_1.JPG"), QStringLiteral("http://h/旅行/IMG_1.JPG"));
    EXPECT_EQ(frm上传单个文件Labels::labIndex, QStringLiteral("7"));
    EXPECT_EQ(frm上传单个文件Labels::labWebDir, QStringLiteral("旅行"));
    EXPECT_EQ(frm上传单个文件Labels::labFileName, QStringLiteral("IMG_1"));
    EXPECT_EQ(frm上传单个文件Labels::labWebPath, QStringLiteral("http://h/旅行/IMG_1.JPG"));
    // A stored name with no ending gives an empty name; index 15 is the list tab's place, 7 a
    // cell's.
    FillReplacementLabels(15, QStringLiteral("家"), QStringLiteral("ab"), QString());
    EXPECT_EQ(frm上传单个文件Labels::labIndex, QStringLiteral("15"));
    EXPECT_EQ(frm上传单个文件Labels::labFileName, QString());
}
