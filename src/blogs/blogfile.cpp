/*
 * Turns an unfinished post into the enciphered text of a blog file and back, and runs the writer's
 * save and open commands on such files. The text is the trimmed title, the title terminator, the
 * category, the type terminator and the page; parsing splits it again at the first type
 * terminator. Saving reads the window's three hooks, asks for a path and writes the file safely.
 * Opening deciphers the file and writes its page to disk before the title and category reach the
 * window.
 */
#include "blogs/blogfile.h"

#include "blogs/blogwriter.h"
#include "foundation/cipher.h"
#include "foundation/htmltext.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"
#include "state/loginstate.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace blogfile {

QString ComposeText(const QString& title, const QString& category, const QString& page) {
    // For title " A ", category "B" and page "<BODY>x" the text is
    // "A</VYMBlogTitle>B</VYMBlogType><BODY>x".
    return vb::Trim(title) + kTitleEnd + category + kTypeEnd + page;
}

QByteArray Encode(const Post& post, const QString& key) {
    return EncryptText(ComposeText(post.title, post.category, post.page), key);
}

QString WithExtension(const QString& path) {
    // Only the last 8 characters are compared, lowercased: "post.VYMBLOG" stays as it is, "post"
    // becomes "post.vymblog".
    return path.right(kExtension.size()).toLower() == kExtension ? path : path + kExtension;
}

std::optional<Post> ParseText(const QString& text) {
    // The check looks at the whole text, header included.
    if (!text.toUpper().contains(QLatin1String("<BODY>"))) return std::nullopt;
    const QString safe = DisableActiveTags(QString(text));
    const qsizetype typeEnd = safe.indexOf(kTypeEnd);
    if (typeEnd < 0) return std::nullopt;
    // The header runs up to and including the first type terminator, so a terminator inside the
    // page is left alone.
    const QString header = safe.left(typeEnd + kTypeEnd.size());
    const qsizetype titleEnd = header.indexOf(kTitleEnd);
    // The title terminator is looked for only inside the header.
    if (titleEnd < 0) return std::nullopt;
    Post post;
    post.title = header.left(titleEnd);
    // For "A</VYMBlogTitle>B</VYMBlogType>…" titleEnd is 1 and typeEnd is 17, so the category
    // starts at 1 + 15 = 16 and is 17 − 1 − 15 = 1 character long: "B".
    post.category = header.mid(titleEnd + kTitleEnd.size(), typeEnd - titleEnd - kTitleEnd.size());
    // remove drops every copy of the header, including any copy inside the page.
    post.page = QString(safe).remove(header);
    return post;
}

std::optional<Post> Decode(const QByteArray& bytes, const QString& key) {
    return ParseText(DecryptBytes(bytes, key));
}

QString ProposedName(const QDateTime& now) { return now.toString(QStringLiteral("yyyyMMdd_HHmm")); }

QString SaveFailedMessage(const QString& cause) {
    return QStringLiteral("保存失败！") + cause + QStringLiteral("\r\r博客内容仍在编辑窗口中，尚未保存。");
}

}  // namespace blogfile

// The writer's commands on blog files.

void BlogWriterController::cmdSaveTemp_Click() {
    REQUIRE_HOOK(view.title);
    REQUIRE_HOOK(view.category);
    REQUIRE_HOOK(view.documentText);
    // REQUIRE_HOOK only reports a missing hook, so the save stops here rather than calling an
    // empty function.
    if (!view.title || !view.category || !view.documentText) return;
    // The save goes on only when ownPageOrSay passes; it gets the wording of what happens to the
    // post if it does not.
    if (!ownPageOrSay(blogwriter::kNotSavedConsequence)) return;
    const QByteArray bytes =
        blogfile::Encode({view.title(), view.category(), view.documentText()}, DataFileKey);
    const QString chosen = prompts::current().saveFile(
        QString(), blogfile::kSaveFilter, blogfile::ProposedName(QDateTime::currentDateTime()));
    if (chosen.isEmpty()) return;
    const QString path = blogfile::WithExtension(chosen);
    // The dialog answered for the name as it was chosen, so a path that gained the extension is
    // asked about again before it is replaced.
    if (path != chosen && !ConfirmReplaceCompleted(path, QStringLiteral("提示"))) return;
    try {
        // The member's old file stays whole until the new one is complete.
        paths::WriteFileSafely(path, bytes);
    } catch (const VbError& e) {
        // Only a cancel ends silently: the member must not leave believing the post is on disk.
        MsgBox(blogfile::SaveFailedMessage(e.description()), vbInformation, QStringLiteral("提示"));
        // Returning here keeps the saved message from following the failure message.
        return;
    }
    MsgBox(blogfile::kSavedMessage, vbInformation, QStringLiteral("提示"));
}

void BlogWriterController::cmdOpenTemp_Click() {
    const QString chosen = prompts::current().openFile(QString(), blogfile::kOpenFilter, QString());
    // An empty choice is a cancel; a path that is not a plain file is ignored without a word.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile()) return;
    // Only a refused file gets this message; an unwritable page has already been told by
    // WritePageOrSay, and an unreadable file says nothing.
    if (LoadBlogFile(chosen) == LoadResult::Refused)
        MsgBox(blogfile::kOpenFailedMessage, vbInformation, QStringLiteral("提示"));
}

namespace {
// The opened post's page could not be written: the editor keeps the post it has.
const QString kOpenNotShownConsequence = QStringLiteral("博客文件没有打开，编辑窗口中的博客内容没有改变。");
}  // namespace

BlogWriterController::LoadResult BlogWriterController::LoadBlogFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return LoadResult::Unreadable;
    const QByteArray bytes = file.readAll();
    // An empty file counts as unreadable rather than refused.
    if (bytes.isEmpty()) return LoadResult::Unreadable;
    const std::optional<blogfile::Post> post = blogfile::Decode(bytes, DataFileKey);
    if (!post) return LoadResult::Refused;
    // The page is written first, so a failed write leaves the title and category in the window
    // untouched.
    if (!blogwriter::WritePageOrSay(blogwriter::kOpenedPage, post->page, kOpenNotShownConsequence))
        return LoadResult::Unwritable;
    CALL_REQUIRED_HOOK(view.setTitle, post->title);
    CALL_REQUIRED_HOOK(view.setCategory, post->category);
    // The writer shows the page file that has just been written.
    openOwnPage(blogwriter::PagePath(blogwriter::kOpenedPage));
    return LoadResult::Shown;
}
