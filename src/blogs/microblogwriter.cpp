/*
 * Keeps a post within its byte limit in the text box, builds the escaped text the service takes,
 * and posts it with UploadTBlog, with the attached picture's address held in labImgURL. Counting
 * walks the text one character at a time, where a CRLF or a surrogate pair is one character, so a
 * cut never splits either. Posting goes through SendChange with m_post. After a lost answer,
 * postWentUp searches the member's list since the send, so the post does not go up twice. A
 * successful post sets m_posted, which lets queryClose close without asking.
 */
#include "blogs/microblogwriter.h"

#include "albums/loadalbumlist.h"
#include "blogs/blogwriter.h"
#include "foundation/htmltext.h"
#include "foundation/servicecall.h"
#include "foundation/tabletext.h"
#include "platform/ansi.h"
#include "platform/hookcheck.h"
#include "platform/prompts.h"
#include "platform/vbdate.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"

namespace microblogwriter {

namespace {

const QString kTitle = QStringLiteral("提示");

// The length of the character at i: a line break ("\r\n", "\n" or "\r") and a surrogate pair are
// one character each.
qsizetype CharLength(const QString& text, qsizetype i) {
    // Guards the look at i + 1 at the text's last code unit.
    const bool pairFollows = i + 1 < text.size();
    // "\r\n" is one character of two code units; a lone "\r" or "\n" falls through to length 1.
    if (pairFollows && text.at(i) == QLatin1Char('\r') && text.at(i + 1) == QLatin1Char('\n')) return 2;
    if (pairFollows && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) return 2;
    return 1;
}

int CharBytes(const QString& text, qsizetype i, qsizetype length) {
    const QChar c = text.at(i);
    // Any line break counts 2 bytes whatever its length. Example: "a\r\nb" and "a\nb" both count 1
    // + 2 + 1 = 4.
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) return 2;
    // Any other character counts as the codec's byte length of its code units.
    return AnsiCodec::byteLength(text.mid(i, length));
}

// The number of code units of the longest beginning of at most maxBytes, and its byte count.
qsizetype FittingLength(const QString& text, int maxBytes, int* bytes) {
    int total = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype length = CharLength(text, i);
        const int b = CharBytes(text, i, length);
        // Stops before the character that would pass the limit, so none is split. Example: 279
        // bytes taken and a 2-byte character next leaves 279.
        if (total + b > maxBytes) break;
        total += b;
        i += length;
    }
    // bytes is optional; CutToLimit passes nullptr.
    if (bytes) *bytes = total;
    return i;
}

}  // namespace

int PostBytes(const QString& text) {
    int bytes = 0;
    // The same walk as FittingLength, but with no limit.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharLength(text, i);
        bytes += CharBytes(text, i, length);
        i += length;
    }
    return bytes;
}

// text.left takes code units, and FittingLength returns a count that ends on a character boundary.
QString CutToLimit(const QString& text) { return text.left(FittingLength(text, kMaxBytes, nullptr)); }

// Integer division drops the half. Example: 275 bytes gives (280 − 275) / 2 = 2.
QString CharsLeft(const QString& text) { return QString::number((kMaxBytes - PostBytes(text)) / 2); }

QString EscapeText(const QString& text) {
    return EscapeHtmlText(text, {.ampersands = true, .blanks = true, .lineBreaks = true});
}

QString PostReplyMessage(const QString& reply) {
    return blogwriter::PostReplyMessage(reply, QStringLiteral("微博提交成功！"), QStringLiteral("微博"));
}

}  // namespace microblogwriter

void MicroBlogWriterController::txtText_Change() {
    using namespace microblogwriter;
    // The text is read fresh from the box on each change.
    const QString text = AskRequiredHook(view.text);
    if (PostBytes(text) > kMaxBytes) {
        const QString cut = CutToLimit(text);
        // setText does not run the change handler again, and the counter is worked out on the cut
        // text, not the text typed.
        CALL_REQUIRED_HOOK(view.setText, cut);
        CALL_REQUIRED_HOOK(view.setCharsLeft, CharsLeft(cut));
        return;
    }
    CALL_REQUIRED_HOOK(view.setCharsLeft, CharsLeft(text));
}

ChangeSeen MicroBlogWriterController::postWentUp(const QString& text, const QString& sent, const QDateTime& since) const {
    const std::optional<Table> posts =
        blogwriter::PostsSince(QStringLiteral("GetTBlogList"), QStringLiteral("TBlogList"), since);
    // Unknown when the list could not be fetched; "null" means a list with no posts.
    if (!posts) return ChangeSeen::Unknown;
    if (posts->value(0, 0) == QLatin1String("null")) return ChangeSeen::Absent;
    // The list's picture column is compared with "0" when nothing is attached, else with the
    // attached address.
    const QString picture = labImgURL.isEmpty() ? QStringLiteral("0") : labImgURL;
    for (int r = 0; r < posts->rows(); ++r) {
        // A time that cannot be read never matches, and posts before since are skipped.
        const std::optional<QDateTime> at = vb::DateTimeFromText(posts->value(r, 0));
        // The list may give the text as it was sent or as plain text again.
        const QString listed = posts->value(r, 2);
        if (at && *at >= since && posts->value(r, 3) == picture &&
            (SameTextAsSent(listed, sent) || SameTextAsSent(listed, text)))
            return ChangeSeen::Found;
    }
    return ChangeSeen::Absent;
}

void MicroBlogWriterController::cmdUpload_Click() {
    using namespace microblogwriter;
    const QString text = AskRequiredHook(view.text);
    // Escaped once, so a second send after a lost answer sends the same text that postWentUp looks
    // for.
    const QString sent = EscapeText(text);
    // Posted again after no answer, the post is looked for first: it must not go up twice.
    const std::optional<QString> answer = SendChange(
        m_post, QStringLiteral("UploadTBlog"),
        [&](const ChangeSend& change) {
            // The arguments are the user, login fields 5 and 6, the escaped text, the address, and
            // "1" when a picture is attached, else "0".
            return ServiceCall(QStringLiteral("webser002"), change,
                               {CurrentUserName, LoginField(5), LoginField(6), sent, labImgURL,
                                labImgURL.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")});
        },
        [&](const QDateTime& since) { return postWentUp(text, sent, since); }, [] { return kOK_0001; }, view.showWait,
        view.hideWait);
    // With no answer the window stays open with its text and picture.
    if (!answer) return;
    const QString reply = *answer;
    const bool posted = reply == kOK_0001;
    if (posted) {
        DialogState = 99;
        m_posted = true;
    }
    // The message shows for success and failure alike; the window closes only after a success,
    // once the message is dismissed.
    MsgBox(PostReplyMessage(reply), vbInformation, kTitle);
    if (posted) CALL_REQUIRED_HOOK(view.close);
}

void MicroBlogWriterController::refreshAlbumList() {
    // LoadAlbumList runs between showWait and hideWait.
    CALL_REQUIRED_HOOK(view.showWait);
    LoadAlbumList();
    CALL_REQUIRED_HOOK(view.hideWait);
}

void MicroBlogWriterController::picInputPicture_Click() {
    refreshAlbumList();
    // The shared label is set after the album list is refreshed and before the modal file manager
    // opens.
    SiteWindowLabels::labViewType = QStringLiteral("1");
    CALL_REQUIRED_HOOK(view.openFileManager);
}

void MicroBlogWriterController::picUpLoadPicture_Click() {
    // Here the shared label is set before the album list is refreshed.
    SiteWindowLabels::labUPloadType = QStringLiteral("0");
    refreshAlbumList();
    CALL_REQUIRED_HOOK(view.openUploadWindow);
}

void MicroBlogWriterController::AttachPicture(const QImage& picture, const QString& address) {
    CALL_REQUIRED_HOOK(view.setPicture, picture);
    CALL_REQUIRED_HOOK(view.showPicture, true);
    // With the address set, a post sends flag "1" and queryClose counts the picture as unposted.
    labImgURL = address;
    CALL_REQUIRED_HOOK(view.showCancelPic, true);
}

void MicroBlogWriterController::cmdCancelPic_Click() {
    CALL_REQUIRED_HOOK(view.setPicture, QImage());
    CALL_REQUIRED_HOOK(view.showPicture, false);
    // An empty address sends flag "0" and hides the viewer's click.
    labImgURL.clear();
    CALL_REQUIRED_HOOK(view.showCancelPic, false);
}

void MicroBlogWriterController::imgView_Click() {
    // Nothing attached, nothing to show (the picture is hidden then).
    if (labImgURL.isEmpty()) return;
    CALL_REQUIRED_HOOK(view.viewThroughPage, labImgURL);
}

bool MicroBlogWriterController::queryClose() {
    using namespace microblogwriter;
    // The window opens empty and closes after a post: until then any text or picture is unposted.
    if (m_posted || (AskRequiredHook(view.text).isEmpty() && labImgURL.isEmpty())) return true;
    // Cancel keeps the window open.
    return MsgBox(kUnpostedQuestion, vbOKCancel | vbQuestion, kTitle) == vbOK;
}
