// The micro-blog writer's logic: the length rule and its counter, the text as posted, posting
// against the emulator with its replies, the attached picture, and closing an unposted text.
#include <gtest/gtest.h>

#include "blogs/microblogwriter.h"
#include "emulator/memberstore.h"
#include "emulator/servicelogic.h"
#include "foundation/servicecall.h"
#include "foundation/tabletext.h"
#include "platform/ansi.h"
#include "platform/serviceconfig.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"
#include "support/publishfixture.h"

#ifdef TAVOLIN_HAVE_EMULATOR

using namespace microblogwriter;

namespace {

// The posting method's name. posts() filters the emulator's calls by it, and the scripted replies,
// latency and dropped connection below all target it.
const QString kPost = QStringLiteral("UploadTBlog");

// The window as plain state: the text box, the counter, the picture and what was opened.
class MicroBlogWriter : public testsupport::PublishTest {
protected:
    void SetUp() override {
        PublishTest::SetUp();
        MicroBlogWriterView& v = writer.view;
        // Every hook that only records an event goes through this one log, so the tests compare a
        // single ordered list.
        auto log = [this](const QString& e) { events.append(e); };
        v.text = [this] { return text; };
        v.setText = [this](const QString& t) { text = t; };
        v.setCharsLeft = [this](const QString& n) { charsLeft = n; };
        v.setPicture = [this](const QImage& p) { picture = p; };
        v.showPicture = [this](bool on) { pictureShown = on; };
        v.showCancelPic = [this](bool on) { cancelShown = on; };
        v.showWait = [log] { log(QStringLiteral("wait")); };
        v.hideWait = [log] { log(QStringLiteral("wait over")); };
        // The label is read when the hook is called. The logged value is therefore the mode the
        // command set just before opening the file manager.
        v.openFileManager = [log] { log(QStringLiteral("file manager ") + SiteWindowLabels::labViewType); };
        // In the same way, the upload window's mode is the one in force when it opens.
        v.openUploadWindow = [log] { log(QStringLiteral("upload ") + SiteWindowLabels::labUPloadType); };
        v.viewThroughPage = [log](const QString& a) { log(QStringLiteral("view ") + a); };
        v.close = [log] { log(QStringLiteral("close")); };
        // Reset so that 99 is only seen after a successful post.
        DialogState = 0;
    }
    // The member types or pastes: the box holds the new text and its change handler runs.
    void type(const QString& t) {
        text = t;
        writer.txtText_Change();
    }
    QList<testsupport::EmulatorCall> posts() { return emulator().calls(kPost); }

    MicroBlogWriterController writer;
    QStringList events;
    QString text;
    // The counter as the window opens, before anything is typed.
    QString charsLeft = QStringLiteral("140");
    QImage picture;
    bool pictureShown = false;
    bool cancelShown = false;
};

}  // namespace

TEST(MicroBlogLength, TheCounterAndTheCutAsATable) {
    // 140 two-byte characters make 280 bytes, the most the cut keeps in these cases.
    const QString chinese140 = QString(140, QChar(0x4E2D));  // 中
    // One byte under 280, so any following character of two bytes would cross the limit.
    const QString ascii279 = QString(279, QLatin1Char('a'));
    // One character outside the code page, which takes two UTF-16 units.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        const char* name;
        QString typed;
        QString kept;
        const char* left;
    } cases[] = {
        {"empty", QString(), QString(), "140"},
        {"140 Chinese characters", chinese140, chinese140, "0"},
        {"a 141st goes at once", chinese140 + QChar(0x6587), chinese140, "0"},
        {"279 ASCII characters", ascii279, ascii279, "0"},
        {"one ASCII character", QStringLiteral("a"), QStringLiteral("a"), "139"},
        {"300 ASCII bytes pasted", QString(300, QLatin1Char('b')), QString(280, QLatin1Char('b')), "0"},
        // The 280th byte would split a Chinese character: it goes whole, leaving 279 bytes.
        {"a Chinese character across byte 280", ascii279 + QString(11, QChar(0x4E2D)), ascii279, "0"},
        // A line break counts two and goes whole.
        {"a line break", QStringLiteral("a\nb"), QStringLiteral("a\nb"), "138"},
        {"a line break across byte 280", ascii279 + QStringLiteral("\nc"), ascii279, "0"},
        // A character outside the code page is one whole character, never half a surrogate pair.
        {"a surrogate pair past the end", QString(280, QLatin1Char('d')) + emoji, QString(280, QLatin1Char('d')), "0"},
    };
    // Each case checks that the cut keeps the expected text, that the counter matches it, and that
    // the kept text never exceeds kMaxBytes. The counter gives the whole two-byte characters left:
    // one ASCII byte leaves 279 bytes, shown as "139", and 279 bytes leave 1, shown as "0".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CutToLimit(c.typed), c.kept);
        EXPECT_EQ(CharsLeft(c.kept), QString::fromLatin1(c.left));
        EXPECT_LE(PostBytes(c.kept), kMaxBytes);
    }
    // A Chinese character counts two bytes and a line break counts two, so 2 + 2 = 4.
    EXPECT_EQ(PostBytes(QStringLiteral("中\n")), 4);
    // "\r\n" is one line break of two bytes, so 1 + 2 + 1 = 4.
    EXPECT_EQ(PostBytes(QStringLiteral("a\r\nb")), 4);
}

TEST_F(MicroBlogWriter, TypingOverTheLimitIsCutAtOnceAndTheCounterFollows) {
    type(QStringLiteral("a"));
    EXPECT_EQ(charsLeft, QStringLiteral("139"));
    const QString chinese140 = QString(140, QChar(0x4E2D));
    // The 141st character is removed during the change itself, and the counter shows 0.
    type(chinese140 + QStringLiteral("文"));
    EXPECT_EQ(text, chinese140);
    EXPECT_EQ(charsLeft, QStringLiteral("0"));
    type(QString());
    EXPECT_EQ(charsLeft, QStringLiteral("140"));
}

TEST_F(MicroBlogWriter, TheTextIsEscapedAndThePictureDecidesTheLastTwoArguments) {
    // "<" and ">" become entities, each space becomes "&nbsp;", and "\n" becomes "<br>".
    EXPECT_EQ(EscapeText(QStringLiteral("<b>a  b\nc</b>")), QStringLiteral("&lt;b&gt;a&nbsp;&nbsp;b<br>c&lt;/b&gt;"));
    EXPECT_EQ(EscapeText(QStringLiteral("x\r\ny")), QStringLiteral("x<br>y"));
    // Every "&" is escaped, including one that already starts an entity, so "&lt;" becomes
    // "&amp;lt;".
    EXPECT_EQ(EscapeText(QStringLiteral("R&D &lt;&amp;")), QStringLiteral("R&amp;D&nbsp;&amp;lt;&amp;amp;"));

    // Scripts a failing reply with a count of 2, matching the two posting clicks that follow.
    emulator().scriptReply(kPost, QStringLiteral("Error_0003"), 2);
    type(QStringLiteral("今天  天气\n好"));
    writer.cmdUpload_Click();
    // A null thumbnail with an address attaches a picture. The last two arguments then change from
    // an empty string and "0" to the address and "1".
    writer.AttachPicture(QImage(), QStringLiteral("http://img1.x.test/旅行/a.gif"));
    writer.cmdUpload_Click();
    const auto calls = posts();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].args, (QStringList{demo.name, member().digest, member().prefix,
                                          QStringLiteral("今天&nbsp;&nbsp;天气<br>好"), QString(), QStringLiteral("0")}));
    EXPECT_EQ(calls[1].args.mid(4), (QStringList{QStringLiteral("http://img1.x.test/旅行/a.gif"), QStringLiteral("1")}));
}

TEST_F(MicroBlogWriter, EachReplyHasItsMessageAndOnlySuccessClosesWith99) {
    const struct {
        const char* reply;
        const char* message;
    } failures[] = {
        {"Error_0001", "错误 0001，读取微博失败，请您重新登录本软件再试。"},
        {"Error_0002", "错误 0002，读取微博失败，请您重新登录本软件再试。"},
        {"Error_0003", "错误 0003，读取微博失败，请您重新登录本软件再试。"},
        {"OK_0001 ", "意外错误，请您重新登录本软件再试。"},
        {"", "意外错误，请您重新登录本软件再试。"},
    };
    type(QStringLiteral("心情"));
    for (const auto& c : failures) {
        SCOPED_TRACE(c.reply);
        prompts.clear();
        events.clear();
        emulator().scriptReply(kPost, QString::fromUtf8(c.reply));
        writer.cmdUpload_Click();
        EXPECT_EQ(prompts.messages(), QStringList{QString::fromUtf8(c.message)});
        // Failure prompts use the information style and carry the title.
        EXPECT_EQ(prompts.records()[0].style, vbInformation);
        EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
        // The window stays with its text, ready to post again.
        EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("wait over")}));
        EXPECT_EQ(text, QStringLiteral("心情"));
        EXPECT_EQ(DialogState, 0);
    }

    prompts.clear();
    events.clear();
    emulator().scriptReply(kPost, QStringLiteral("OK_0001"));
    writer.cmdUpload_Click();
    EXPECT_EQ(DialogState, 99);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("微博提交成功！")});
    EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("wait over"), QStringLiteral("close")}));
    // Every click posted once: five failures and one success.
    EXPECT_EQ(posts().size(), int(std::size(failures)) + 1);
}

// A post whose answer never came is looked for in the member's list: found (with its text typed
// over two lines and its picture), it was posted and the window closes; not found, the error
// message and the text stays for a second try, which posts it once.
TEST_F(MicroBlogWriter, AnUnansweredPostIsLookedForAndNeverPostedTwice) {
    testsupport::WithoutDemoSamples(member());
    // The 2-second timeout is shorter than the 4-second latency below, so the reply comes too
    // late. The emulator still stores the post.
    ServiceConfig c = emulator().config();
    c.timeoutSeconds = 2;
    serviceconfig::set(c, false);
    emulator().setLatency(4000, kPost);
    // "\r\n" and the escaped characters show that the lookup matches the text as it was posted.
    type(QStringLiteral("a <b>  c&lt;\r\n第二行"));
    writer.AttachPicture(QImage(), QStringLiteral("http://img1.x.test/旅行/a.gif"));
    writer.cmdUpload_Click();
    // The post was found in the list, so the click ends as a success even though no answer
    // arrived.
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("微博提交成功！")});
    EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("wait over"), QStringLiteral("close")}));
    EXPECT_EQ(DialogState, 99);
    EXPECT_EQ(member().microBlogs.size(), 1);
    emulator().setLatency(0, kPost);
    // Restores the normal latency and configuration before the second post.
    serviceconfig::set(emulator().config(), false);

    MicroBlogWriterController second;
    // The copied hooks still write into this fixture, so both controllers share the text box and
    // the event log.
    second.view = writer.view;
    type(QStringLiteral("第二条"));
    prompts.clear();
    events.clear();
    DialogState = 0;
    // The dropped post never reaches the store, so the lookup finds nothing.
    emulator().dropConnection(kPost);
    second.cmdUpload_Click();
    EXPECT_EQ(prompts.messages(), QStringList{kServiceErrorMessage});
    EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("wait over")}));
    EXPECT_EQ(member().microBlogs.size(), 1);
    // One list read for each post whose answer never came.
    EXPECT_EQ(emulator().calls(QStringLiteral("GetTBlogList")).size(), 2);
    prompts.clear();
    // The retry posts the text once, leaving two posts stored.
    second.cmdUpload_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("微博提交成功！")});
    EXPECT_EQ(member().microBlogs.size(), 2);
}

TEST_F(MicroBlogWriter, AHiddenServiceOpensTheNetworkErrorWindowAndKeepsTheText) {
    type(QStringLiteral("心情"));
    // With the service description hidden, the call cannot start. The network error window opens,
    // no prompt is raised, and the text is kept.
    emulator().hideWsdl(QStringLiteral("webser002"));
    writer.cmdUpload_Click();
    EXPECT_EQ(netErrors, 1);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("wait over")}));
    EXPECT_EQ(text, QStringLiteral("心情"));
    EXPECT_EQ(DialogState, 0);
}

TEST_F(MicroBlogWriter, PicturesAreAttachedReplacedDetachedAndViewed) {
    // Nothing is logged here, which is why the later check finds just one view event.
    writer.imgView_Click();  // nothing attached: nothing to view
    QImage thumbnail(4, 3, QImage::Format_RGB32);
    thumbnail.fill(Qt::red);
    writer.AttachPicture(thumbnail, QStringLiteral("http://h/a.gif"));
    // A second attachment replaces the first, so only b.jpg remains.
    writer.AttachPicture(thumbnail, QStringLiteral("http://h/b.jpg"));
    EXPECT_EQ(writer.labImgURL, QStringLiteral("http://h/b.jpg"));
    EXPECT_EQ(picture, thumbnail);
    EXPECT_TRUE(pictureShown);
    EXPECT_TRUE(cancelShown);
    writer.imgView_Click();
    EXPECT_EQ(events, QStringList{QStringLiteral("view http://h/b.jpg")});

    // Detaching clears the address and the image, and hides both the picture and its cancel
    // control.
    writer.cmdCancelPic_Click();
    EXPECT_TRUE(writer.labImgURL.isEmpty());
    EXPECT_TRUE(picture.isNull());
    EXPECT_FALSE(pictureShown);
    EXPECT_FALSE(cancelShown);
}

TEST_F(MicroBlogWriter, TheHostedPictureAndUploadCommandsSetTheirModesAfterTheAlbumList) {
    // The labels are set to the opposite of the modes each command sets. The log therefore shows
    // that the commands changed them.
    SiteWindowLabels::labViewType = QStringLiteral("0");
    SiteWindowLabels::labUPloadType = QStringLiteral("1");
    writer.picInputPicture_Click();
    writer.picUpLoadPicture_Click();
    EXPECT_EQ(events, (QStringList{QStringLiteral("wait"), QStringLiteral("wait over"), QStringLiteral("file manager 1"),
                                   QStringLiteral("wait"), QStringLiteral("wait over"), QStringLiteral("upload 0")}));
    // Both commands showed the wait indicator, but only one GetDirInfo call was made in total.
    EXPECT_EQ(emulator().calls(QStringLiteral("GetDirInfo")).size(), 1);
}

TEST_F(MicroBlogWriter, ClosingAnUnpostedTextOrPictureAsksOnceAndCancelKeepsIt) {
    // A window with neither text nor a picture closes without asking.
    EXPECT_TRUE(writer.queryClose());  // as opened: no question
    EXPECT_TRUE(prompts.records().isEmpty());

    type(QStringLiteral("未发"));
    prompts.answer(vbCancel);
    EXPECT_FALSE(writer.queryClose());
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("微博内容尚未发布，确定要退出吗？"));
    EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
    // The low three bits of the style hold the buttons.
    EXPECT_EQ(prompts.records()[0].style & 7, vbOKCancel);
    prompts.answer(vbOK);
    EXPECT_TRUE(writer.queryClose());

    // A picture alone is content too; typed away and detached again, nothing is lost.
    type(QString());
    // A picture with no text still counts as unposted content and raises the question.
    writer.AttachPicture(QImage(), QStringLiteral("http://h/a.gif"));
    prompts.clear();
    prompts.answer(vbCancel);
    EXPECT_FALSE(writer.queryClose());
    writer.cmdCancelPic_Click();
    prompts.clear();
    EXPECT_TRUE(writer.queryClose());
    EXPECT_TRUE(prompts.records().isEmpty());

    // Once posted, the window closes without a question.
    type(QStringLiteral("发了"));
    emulator().scriptReply(kPost, QStringLiteral("OK_0001"));
    writer.cmdUpload_Click();
    ASSERT_EQ(DialogState, 99) << prompts.messages().join(',').toStdString();
    prompts.clear();
    // After a successful post, closing asks nothing even though the text box is not cleared.
    EXPECT_TRUE(writer.queryClose());
    EXPECT_TRUE(prompts.records().isEmpty());
}

TEST_F(MicroBlogWriter, APostWithAHostedPictureIsStoredAndListedBackAsTyped) {
    testsupport::WithoutDemoSamples(member());
    const QString address = QStringLiteral("http://img1.x.test/旅行/a.gif");
    type(QStringLiteral("a <b>  c&lt;\n第二行"));
    writer.AttachPicture(QImage(), address);
    writer.cmdUpload_Click();
    ASSERT_EQ(DialogState, 99) << prompts.messages().join(',').toStdString();
    ASSERT_EQ(member().microBlogs.size(), 1);
    // Stored escaped: spaces become "&nbsp;", "<" and ">" become entities, the typed "&lt;"
    // becomes "&amp;lt;", and the line break becomes "<br>".
    EXPECT_EQ(member().microBlogs[0].text, QStringLiteral("a&nbsp;&lt;b&gt;&nbsp;&nbsp;c&amp;lt;<br>第二行"));
    EXPECT_EQ(member().microBlogs[0].picture, address);

    // Calls the emulator's list logic directly, over a range wide enough to contain the post.
    const QString reply = emulator().server().logic().GetTBlogList(
        {demo.name, member().digest, member().prefix, QStringLiteral("2000-01-01 00:00:00"),
         QStringLiteral("2999-12-31 23:59:59")});
    ASSERT_TRUE(reply.startsWith(QStringLiteral("OK_0001_"))) << reply.toStdString();
    // The "OK_0001_" prefix is 8 characters long, so mid(8) is the table text alone.
    const Table listed = ParseTableText(QStringLiteral("TBlogList"), reply.mid(8));
    ASSERT_EQ(listed.rows(), 1);
    EXPECT_EQ(listed.value(0, 0), member().microBlogs[0].key);
    // Listed back as typed, except that the line break returns as "\r\n".
    EXPECT_EQ(listed.value(0, 2), QStringLiteral("a <b>  c&lt;\r\n第二行"));
    EXPECT_EQ(listed.value(0, 3), address);
}

#endif  // TAVOLIN_HAVE_EMULATOR
