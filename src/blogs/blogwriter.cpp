/*
 * Implements the blog writer's behaviour apart from its window. The controller drives the window
 * only through the hooks in view. Form_Load writes a skeleton page for a new post, or takes an
 * edited post's fields from SharedData, and then opens the editor on the edited page.
 * documentLoaded records the first good load as the text that queryClose compares against. Album
 * insertion, preview and publication each write a page file, and publication is refused unless
 * showsOwnPage holds. Publishing goes through SendChange. After an unanswered send, newPostWentUp
 * or editWentUp looks on the service for the post, using m_published and m_oldTitle.
 */
#include "blogs/blogwriter.h"

#include "albums/loadalbumlist.h"
#include "foundation/htmltext.h"
#include "foundation/servicecall.h"
#include "foundation/shareddata.h"
#include "foundation/tabletext.h"
#include "platform/ansi.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/serviceconfig.h"
#include "platform/vbdate.h"
#include "platform/vbtext.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "state/sitewindowlabels.h"

#include <QColor>

namespace blogwriter {

namespace {

// Caption of every message box this file shows.
const QString kTitle = QStringLiteral("提示");
// Endpoint passed to every ServiceCall in this file: the publication and the look-ups after it.
const QString kEndpoint = QStringLiteral("webser002");
// Put at the caret and replaced by the album frame in the document's text.
const QString kFrameMarker = QStringLiteral("///--VYM--EFFECT--///");

// The editing commands of the toolbar keys that send one command with no value of their own.
const QHash<QString, QString>& PlainCommands() {
    // The 18 keys are ToolButtons' keys minus forecolor, backcolor, inserthr, NewRow and
    // create_link, which tooWebTools_ButtonClick handles by name. The static table is built once,
    // on first call.
    static const QHash<QString, QString> commands{
        {QStringLiteral("copy"), QStringLiteral("Copy")},
        {QStringLiteral("cut"), QStringLiteral("Cut")},
        {QStringLiteral("paste"), QStringLiteral("Paste")},
        {QStringLiteral("delete"), QStringLiteral("Delete")},
        {QStringLiteral("bold"), QStringLiteral("Bold")},
        {QStringLiteral("italic"), QStringLiteral("Italic")},
        {QStringLiteral("underline"), QStringLiteral("Underline")},
        {QStringLiteral("strikethrough"), QStringLiteral("Strikethrough")},
        {QStringLiteral("justifyleft"), QStringLiteral("JustifyLeft")},
        {QStringLiteral("justifycenter"), QStringLiteral("JustifyCenter")},
        {QStringLiteral("justifyright"), QStringLiteral("JustifyRight")},
        {QStringLiteral("insertollist"), QStringLiteral("InsertOrderedList")},
        {QStringLiteral("insertullist"), QStringLiteral("InsertUnorderedList")},
        {QStringLiteral("sup"), QStringLiteral("SuperScript")},
        {QStringLiteral("sub"), QStringLiteral("SubScript")},
        {QStringLiteral("unlink"), QStringLiteral("Unlink")},
        {QStringLiteral("undo"), QStringLiteral("Undo")},
        {QStringLiteral("redo"), QStringLiteral("Redo")},
    };
    return commands;
}

}  // namespace

// Form_Load gives a new post the first entry as its category.
const QStringList& Categories() {
    static const QStringList list{
        QStringLiteral("生活日记"), QStringLiteral("生活杂谈"), QStringLiteral("情感世界"), QStringLiteral("运动娱乐"),
        QStringLiteral("明名八掛"), QStringLiteral("旅游户外"), QStringLiteral("美食天地"), QStringLiteral("丽人妆颜"),
        QStringLiteral("购物消费"), QStringLiteral("宠物世界"), QStringLiteral("技术知识"), QStringLiteral("其他")};
    return list;
}

// cmbFont_Click ignores index 0, so entry 0 is never sent as a font name.
const QStringList& FontNames() {
    static const QStringList list{QStringLiteral("字体"), QStringLiteral("宋体"), QStringLiteral("黑体"),
                                  QStringLiteral("楷体_GB2312"), QStringLiteral("仿宋_GB2312"), QStringLiteral("隶书"),
                                  QStringLiteral("幼圆")};
    return list;
}

// The list index itself is sent as the FontSize value, so the position here is the size sent:
// entry 2 sends "2"; entry 0 is never sent.
const QStringList& FontSizes() {
    static const QStringList list{QStringLiteral("字号"), QStringLiteral("一号"), QStringLiteral("二号"),
                                  QStringLiteral("三号"), QStringLiteral("四号"), QStringLiteral("五号"),
                                  QStringLiteral("六号"), QStringLiteral("七号")};
    return list;
}

// Toolbar order; each key either appears in PlainCommands or is handled by name in
// tooWebTools_ButtonClick.
const QList<ToolButton>& ToolButtons() {
    static const QList<ToolButton> buttons{
        {QStringLiteral("copy"), QStringLiteral("复制")},
        {QStringLiteral("cut"), QStringLiteral("剪切")},
        {QStringLiteral("paste"), QStringLiteral("粘贴")},
        {QStringLiteral("delete"), QStringLiteral("删除")},
        {QStringLiteral("bold"), QStringLiteral("粗体")},
        {QStringLiteral("italic"), QStringLiteral("斜体")},
        {QStringLiteral("underline"), QStringLiteral("下划线")},
        {QStringLiteral("strikethrough"), QStringLiteral("删除线")},
        {QStringLiteral("justifyleft"), QStringLiteral("左对齐")},
        {QStringLiteral("justifycenter"), QStringLiteral("居中")},
        {QStringLiteral("justifyright"), QStringLiteral("右对齐")},
        {QStringLiteral("forecolor"), QStringLiteral("设置字符颜色")},
        {QStringLiteral("backcolor"), QStringLiteral("设置字符的背景颜色")},
        {QStringLiteral("insertollist"), QStringLiteral("序号符")},
        {QStringLiteral("insertullist"), QStringLiteral("项目符")},
        {QStringLiteral("sup"), QStringLiteral("上标")},
        {QStringLiteral("sub"), QStringLiteral("下标")},
        {QStringLiteral("inserthr"), QStringLiteral("插入线条")},
        {QStringLiteral("NewRow"), QStringLiteral("另起一行(切行)")},
        {QStringLiteral("create_link"), QStringLiteral("创建链接")},
        {QStringLiteral("unlink"), QStringLiteral("删除链接")},
        {QStringLiteral("undo"), QStringLiteral("撤消")},
        {QStringLiteral("redo"), QStringLiteral("重做")},
    };
    return buttons;
}

// Example: "Temp001.html" becomes paths::InRoot("data/Temp001.html").
QString PagePath(const QString& name) { return paths::InRoot(QStringLiteral("data/") + name); }

// An error code of 0 from the safe write means success; any other code is turned into the member's
// message only when failure is non-null.
bool WritePage(const QString& name, const QString& html, QString* failure) {
    const QString path = PagePath(name);
    const int error = paths::WriteFileSafelyOrError(path, AnsiCodec::encodeHtml(html));
    if (error == 0) return true;
    if (failure) *failure = paths::WriteFailureText(path, error);
    return false;
}

// Logs the failure, then shows its text with the consequence appended, so each caller reports a
// failed write the same way.
bool WritePageOrSay(const QString& name, const QString& html, const QString& consequence) {
    QString failure;
    if (WritePage(name, html, &failure)) return true;
    qWarning("tavolin: blog page not written: %s", qUtf8Printable(failure));
    MsgBox(failure + consequence, vbInformation, kTitle);
    return false;
}

// The consequence sits between the fixed opening and closing sentences of the message.
QString NotOwnPageMessage(const QString& consequence) {
    return QStringLiteral("编辑窗口中显示的不是您的博客内容，") + consequence +
           QStringLiteral("请您关闭编写博客窗口后重新打开。");
}

// The head's style removes image borders; the lines are joined by '\r' only, not "\r\n".
QString SkeletonPage() {
    return QStringList{QStringLiteral("<html>"),
                       QStringLiteral("<head>"),
                       QStringLiteral("<title></title>"),
                       QStringLiteral("<STYLE type=text/css>"),
                       QStringLiteral("<!--"),
                       QStringLiteral("img {border: 0;}"),
                       QStringLiteral("-->"),
                       QStringLiteral("</STYLE>"),
                       QStringLiteral("</head>"),
                       QStringLiteral("<body>"),
                       QStringLiteral("</body>"),
                       QStringLiteral("</html>")}
        .join(QLatin1Char('\r'));
}

// The query carries the current user name, the album and LoginField(6), each encoded; an empty
// album gives an empty k2. Centring wraps the frame in a centred paragraph followed by <BR>.
QString AlbumFrameText(const QString& album, bool centred) {
    const QString address = QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Frame) +
                            QStringLiteral("/album0002.aspx?k1=") + EncodeQueryValue(CurrentUserName) +
                            QStringLiteral("&k2=") + EncodeQueryValue(album) + QStringLiteral("&k3=") +
                            EncodeQueryValue(LoginField(6));
    const QString frame = QStringLiteral(R"(<iframe src="%1" width="600" height="500" scrolling="no" frameborder="0"></iframe>)")
                              .arg(address);
    return centred ? QStringLiteral(R"(<P align="center">)") + frame + QStringLiteral("</P><BR>") : frame;
}

// Escapes blanks as well as markup; the title is not trimmed here.
QString EscapeTitle(const QString& title) { return EscapeHtmlText(title, {.blanks = true}); }

// A first cell of "null" marks an empty list. Names whose first three characters, lower-cased, are
// "www" are left out, so "WWWphotos" is not offered.
QStringList ChooserAlbums(const Table& albumList) {
    QStringList names;
    if (albumList.value(0, 0) == QLatin1String("null")) return names;
    for (int r = 0; r < albumList.rows(); ++r) {
        const QString name = albumList.value(r, AlbumListField::Name);
        if (name.left(3).toLower() != QLatin1String("www")) names << name;
    }
    return names;
}

// Only the first three error codes get a numbered message; n = 2 is padded to "0002". Any other
// reply that is not kOK_0001 gets the generic message.
QString PostReplyMessage(const QString& reply, const QString& success, const QString& subject) {
    if (reply == kOK_0001) return success;
    for (int n = 1; n <= 3; ++n)
        if (reply == ErrorCode(n))
            return QStringLiteral("错误 %1，读取%2失败，请您重新登录本软件再试。").arg(n, 4, 10, QLatin1Char('0')).arg(subject);
    return QStringLiteral("意外错误，请您重新登录本软件再试。");
}

// Publication reads its failures as failures to read the subject "博客"; the success text depends on
// the mode.
QString PublishReplyMessage(const QString& reply, bool editMode) {
    return PostReplyMessage(reply, editMode ? QStringLiteral("博客修改成功！") : QStringLiteral("博客提交成功！"),
                            QStringLiteral("博客"));
}

// Both times use the same format. The window ends a day after now, so a post stamped at the moment
// of sending falls inside it. A thrown VbError or a reply without the OK prefix gives nullopt;
// otherwise the payload after the prefix is parsed as the named table.
std::optional<Table> PostsSince(const QString& method, const QString& table, const QDateTime& since) {
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QString reply;
    try {
        reply = ServiceCall(kEndpoint, method,
                            {CurrentUserName, LoginField(5), LoginField(6), since.toString(format),
                             QDateTime::currentDateTime().addDays(1).toString(format)});
    } catch (const VbError& e) {
        qWarning("tavolin: the member's posts could not be read: %s", qUtf8Printable(e.description()));
        return std::nullopt;
    }
    if (!ReplyStartsWith(reply, kOK_0001)) return std::nullopt;
    return ParseTableText(table, ReplyPayload(reply, kOK_0001));
}

}  // namespace blogwriter

// Counts list rows whose time (column 2) is at or after the start that m_published gives for this
// post, and whose title (column 0) and category (column 1) match. m_published then turns the count
// into the result. Rows whose time cannot be parsed are never counted.
ChangeSeen BlogWriterController::newPostWentUp(const QString& title, const QString& category,
                                               const QDateTime& since) const {
    using namespace blogwriter;
    const QDateTime from = m_published.countFrom({title, category}, since);
    const std::optional<Table> posts = PostsSince(QStringLiteral("GetBlogList"), QStringLiteral("BlogList"), from);
    if (!posts) return ChangeSeen::Unknown;
    int found = 0;
    if (posts->value(0, 0) != QLatin1String("null")) {
        for (int r = 0; r < posts->rows(); ++r) {
            const std::optional<QDateTime> at = vb::DateTimeFromText(posts->value(r, 2));
            if (at && *at >= from && posts->value(r, 0) == title && posts->value(r, 1) == category) ++found;
        }
    }
    return m_published.seen(found, {title, category});
}

// An edit is traced by the post's time, not its title: the first row whose parsed time equals
// m_oldTime's is the post. m_oldTitle is updated from that row before the title and category are
// compared, so a resend after Absent names the post as the service holds it.
ChangeSeen BlogWriterController::editWentUp(const QString& title, const QString& category, const QString& body) {
    using namespace blogwriter;
    // An edit keeps the post's time: the list from that time holds the post as the service has it.
    const std::optional<QDateTime> time = vb::DateTimeFromText(m_oldTime);
    if (!time) return ChangeSeen::Unknown;
    const std::optional<Table> posts = PostsSince(QStringLiteral("GetBlogList"), QStringLiteral("BlogList"), *time);
    if (!posts) return ChangeSeen::Unknown;
    std::optional<int> row;
    if (posts->value(0, 0) != QLatin1String("null"))
        for (int r = 0; r < posts->rows() && !row; ++r)
            if (vb::DateTimeFromText(posts->value(r, 2)) == time) row = r;
    // A missing row, or a title or category that differs, gives Absent. Only when both match is
    // the body fetched with GetBlog and compared with what was sent.
    if (!row) return ChangeSeen::Absent;  // the post is gone: the edit is sent and refused as it was
    // Whatever the edit did, the service names the post so now.
    m_oldTitle = posts->value(*row, 0);
    if (m_oldTitle != title || posts->value(*row, 1) != category) return ChangeSeen::Absent;
    // The title may have been kept: only the body tells whether the edit arrived.
    QString reply;
    try {
        reply = ServiceCall(kEndpoint, QStringLiteral("GetBlog"),
                            {CurrentUserName, LoginField(5), LoginField(6), m_oldTime, m_oldTitle});
    } catch (const VbError& e) {
        qWarning("tavolin: the edited post could not be read: %s", qUtf8Printable(e.description()));
        return ChangeSeen::Unknown;
    }
    if (!ReplyStartsWith(reply, kOK_0001)) return ChangeSeen::Unknown;
    return SameTextAsSent(UnescapeSqlWords(ReplyPayload(reply, kOK_0001)), body) ? ChangeSeen::Found
                                                                                 : ChangeSeen::Absent;
}

// Edit mode is chosen by a non-empty labBlogType, which is cleared so the next window opening
// starts as a new post unless the blog list sets it again. Only a new post writes the skeleton,
// and a failed write stops the window from opening.
bool BlogWriterController::Form_Load() {
    using namespace blogwriter;
    m_editMode = !SharedData::labBlogType.isEmpty();
    if (m_editMode) {
        m_row = SharedData::labBlogRow;
        m_oldTime = SharedData::labBlogDate;
        m_oldTitle = SharedData::labBlogTitle;
        CALL_REQUIRED_HOOK(view.setTitle, SharedData::labBlogTitle);
        CALL_REQUIRED_HOOK(view.setCategory, SharedData::labBlogType);
        CALL_REQUIRED_HOOK(view.showFileButtons, false);
        SharedData::labBlogType.clear();
    } else {
        // Without its skeleton the editor would show an older post's page, or the engine's error
        // page, and publish that as the new post.
        if (!WritePageOrSay(kEditedPage, SkeletonPage(), kNotOpenedConsequence)) return false;
        CALL_REQUIRED_HOOK(view.setCategory, Categories().first());
        CALL_REQUIRED_HOOK(view.showFileButtons, true);
    }
    // For an edit the blog list has just written the fetched post there.
    openOwnPage(PagePath(kEditedPage));
    return true;
}

// m_ownPage is set before the page opens, so the documentLoaded that follows is judged against
// this path.
void BlogWriterController::openOwnPage(const QString& path) {
    m_ownPage = path;
    CALL_REQUIRED_HOOK(view.openPage, path);
}

// m_loadFailed always reflects the latest load. m_savedText is taken only from the first
// successful load; after that only a successful publication replaces it.
void BlogWriterController::documentLoaded(bool ok) {
    m_loadFailed = !ok;
    if (m_savedText || !ok) return;
    REQUIRE_HOOK(view.documentText);
    if (view.documentText) m_savedText = view.documentText();
}

// All four must hold: a page was written and opened, its last load succeeded, the hook exists, and
// the editor still shows that same path, not an opened blog file or an error page.
bool BlogWriterController::showsOwnPage() const {
    REQUIRE_HOOK(view.shownPage);
    return !m_ownPage.isEmpty() && !m_loadFailed && view.shownPage && view.shownPage() == m_ownPage;
}

bool BlogWriterController::ownPageOrSay(const QString& consequence) const {
    using namespace blogwriter;
    if (showsOwnPage()) return true;
    MsgBox(NotOwnPageMessage(consequence), vbInformation, kTitle);
    return false;
}

// Keys are compared case-sensitively, so "NewRow" must match exactly; a key in none of the
// branches does nothing.
void BlogWriterController::tooWebTools_ButtonClick(const QString& key) {
    using namespace blogwriter;
    if (const auto it = PlainCommands().constFind(key); it != PlainCommands().cend()) {
        CALL_REQUIRED_HOOK(view.execCommand, it.value(), QString());
    } else if (key == QLatin1String("forecolor") || key == QLatin1String("backcolor")) {
        const QColor c = prompts::current().chooseColor(Qt::black, QString());
        if (!c.isValid()) return;  // cancelled: nothing is sent
        // Packs the colour as red in the low byte, then green, then blue: pure red (255,0,0) gives
        // 255, pure blue gives 16711680.
        const qint32 number = c.red() | (c.green() << 8) | (c.blue() << 16);
        CALL_REQUIRED_HOOK(view.execCommand,
                           key == QLatin1String("forecolor") ? QStringLiteral("ForeColor") : QStringLiteral("BackColor"),
                           ColorToHtml(number));
    } else if (key == QLatin1String("inserthr")) {
        CALL_REQUIRED_HOOK(view.execCommand, QStringLiteral("InsertHorizontalRule"), QStringLiteral("aa"));
    } else if (key == QLatin1String("NewRow")) {
        picNewRow_Click();
    } else if (key == QLatin1String("create_link")) {
        // The engine has no link dialog of its own.
        const QString url = prompts::current().inputBox(QStringLiteral("链接地址："), QStringLiteral("创建链接"),
                                                        QStringLiteral("http://"));
        if (url.isEmpty() || url == QLatin1String("http://")) return;
        CALL_REQUIRED_HOOK(view.execCommand, QStringLiteral("CreateLink"), url);
    }
}

// Index 0 is the prompt. Afterwards both lists go back to their prompts.
void BlogWriterController::cmbFont_Click(int index, const QString& text) {
    if (index <= 0) return;
    CALL_REQUIRED_HOOK(view.execCommand, QStringLiteral("FontName"), vb::Trim(text));
    CALL_REQUIRED_HOOK(view.showFontPrompts);
}

// Same as cmbFont_Click, sending the index itself as the size.
void BlogWriterController::cmbFontSize_Click(int index) {
    if (index <= 0) return;
    CALL_REQUIRED_HOOK(view.execCommand, QStringLiteral("FontSize"), QString::number(index));
    CALL_REQUIRED_HOOK(view.showFontPrompts);
}

void BlogWriterController::picNewRow_Click() {
    // The editor takes focus first so the break goes in at its caret.
    CALL_REQUIRED_HOOK(view.focusEditor);
    // Shift+Enter: a line break within the paragraph.
    CALL_REQUIRED_HOOK(view.execCommand, QStringLiteral("InsertLineBreak"), QString());
}

// LoadAlbumList fills AlbumList, which the album chooser and the windows opened after this read.
void BlogWriterController::refreshAlbumList() {
    CALL_REQUIRED_HOOK(view.showWait);
    LoadAlbumList();
    CALL_REQUIRED_HOOK(view.hideWait);
}

void BlogWriterController::picInputAlbum_Click() {
    using namespace blogwriter;
    // The chooser is filled from a freshly loaded list, not an older one.
    refreshAlbumList();
    CALL_REQUIRED_HOOK(view.showAlbumChooser, ChooserAlbums(AlbumList));
}

// Order matters: the marker is inserted at the caret, the document is read and the marker replaced
// by the frame, then the page is written and reloaded. Every copy of the marker is replaced. The
// chooser is hidden on every path.
void BlogWriterController::cmdInputAlbum_Click() {
    using namespace blogwriter;
    REQUIRE_HOOK(view.selectedAlbum);
    REQUIRE_HOOK(view.centred);
    REQUIRE_HOOK(view.documentText);
    REQUIRE_HOOK(view.shownPage);
    // The document becomes the written page: only the post's own may.
    if (!ownPageOrSay(kAlbumNotInsertedConsequence)) {
        CALL_REQUIRED_HOOK(view.hideAlbumChooser);
        return;
    }
    // No selection gives an empty album; a missing centred hook means not centred.
    const QString frame = AlbumFrameText(view.selectedAlbum ? view.selectedAlbum() : QString(),
                                         view.centred && view.centred());
    // The marker goes in at the caret as text, so the clipboard stays the member's.
    CALL_REQUIRED_HOOK(view.execCommand, QStringLiteral("InsertText"), kFrameMarker);
    QString text = view.documentText ? view.documentText() : QString();
    text.replace(kFrameMarker, frame);
    const QString edited = PagePath(kEditedPage);
    // Without the written page a reload would drop what the member typed; the marker goes again.
    if (WritePageOrSay(kEditedPage, text, kAlbumNotInsertedConsequence)) {
        // After a blog file was opened the editor shows another page; a refresh would lose the frame.
        if (view.shownPage && view.shownPage() == edited)
            CALL_REQUIRED_HOOK(view.refreshEditor);
        else
            openOwnPage(edited);
    } else {
        // The write failed, so the page still lacks the frame; Undo takes the marker back out of
        // the editor.
        CALL_REQUIRED_HOOK(view.execCommand, QStringLiteral("Undo"), QString());
    }
    CALL_REQUIRED_HOOK(view.hideAlbumChooser);
}

// Closing the chooser inserts nothing.
void BlogWriterController::cmdClose_Click() { CALL_REQUIRED_HOOK(view.hideAlbumChooser); }

void BlogWriterController::picInputPicture_Click() {
    // The album list is refreshed before the file manager opens, with labViewType set to "2".
    refreshAlbumList();
    SiteWindowLabels::labViewType = QStringLiteral("2");
    CALL_REQUIRED_HOOK(view.openFileManager);
}

void BlogWriterController::picUpLoadPicture_Click() {
    // labUPloadType is set to "0" and the album list refreshed before the upload window opens.
    SiteWindowLabels::labUPloadType = QStringLiteral("0");
    refreshAlbumList();
    CALL_REQUIRED_HOOK(view.openUploadWindow);
}

void BlogWriterController::cmdView_Click() {
    using namespace blogwriter;
    REQUIRE_HOOK(view.documentText);
    // The preview is built from the live document after RestoreLinkTargets, not from the edited
    // page file.
    const QString text = RestoreLinkTargets(view.documentText ? view.documentText() : QString());
    // An unwritten preview page would show an older preview, or none.
    if (!WritePageOrSay(kPreviewPage, text, kNoPreviewConsequence)) return;
    // The preview window reads PageUrl, so it is set only after the write succeeded.
    PageUrl = PagePath(kPreviewPage);
    CALL_REQUIRED_HOOK(view.openPreview);
}

// Checks run in order: own page, then a non-blank title; each refusal sends nothing.
void BlogWriterController::cmdUpload_Click() {
    using namespace blogwriter;
    REQUIRE_HOOK(view.title);
    REQUIRE_HOOK(view.category);
    REQUIRE_HOOK(view.documentText);
    if (!ownPageOrSay(kNotPublishedConsequence)) return;
    const QString title = view.title ? view.title() : QString();
    // The category is trimmed; the title is only trimmed to test for blank.
    const QString category = vb::Trim(view.category ? view.category() : QString());
    if (vb::Trim(title).isEmpty()) {
        MsgBox(QStringLiteral("标题不能为空，请您输入标题后再继续。"), vbInformation, kTitle);
        CALL_REQUIRED_HOOK(view.focusTitle);
        return;
    }
    const QString document = view.documentText ? view.documentText() : QString();
    const QString body = IframesToEffectImages(QString(document));
    // A new post sends the escaped, untrimmed title; an edit sends the trimmed title as the new
    // name. The look-up searches by the same form that was sent.
    const QString sentTitle = EscapeTitle(title);
    const QString newTitle = vb::Trim(title);
    // Sent again after no answer, the post is looked for first: a new post must not go up twice,
    // and an edit must name the post by the title the service gives it now.
    const std::optional<QString> answer = SendChange(
        m_publication, m_editMode ? QStringLiteral("EditBlog") : QStringLiteral("UploadBlog"),
        [&](const ChangeSend& change) {
            if (!m_editMode)
                return ServiceCall(kEndpoint, change, {CurrentUserName, LoginField(5), LoginField(6), sentTitle, category, body});
            return ServiceCall(kEndpoint, change,
                               {CurrentUserName, LoginField(5), LoginField(6), m_oldTime, m_oldTitle, newTitle,
                                category, body});
        },
        [&](const QDateTime& since) {
            return m_editMode ? editWentUp(newTitle, category, body) : newPostWentUp(sentTitle, category, since);
        },
        [] { return kOK_0001; }, view.showWait, view.hideWait);
    // No answer from SendChange ends the command without a message of its own here.
    if (!answer) return;
    const QString reply = *answer;
    // Only on OK: an edit adopts the new title as the post's name, and a new post is recorded so a
    // later look-up counts it. DialogState becomes 99, and the document becomes the saved text so
    // closing does not ask.
    if (reply == kOK_0001) {
        if (m_editMode)
            m_oldTitle = newTitle;  // the post's name on the service from now on
        else
            m_published.add({sentTitle, category});
        DialogState = 99;
        m_savedText = document;
        // The optional hook is set only while a blog list is open; m_row is converted with toInt,
        // so non-numeric text gives row 0.
        if (m_editMode && view.updateBlogListRow) view.updateBlogListRow(m_row.toInt(), newTitle, category);
    }
    // The reply's message is shown for every answer, success or not.
    MsgBox(PublishReplyMessage(reply, m_editMode), vbInformation, kTitle);
}

// Closing proceeds without asking when no good load was ever recorded, when the hook is missing,
// or when the document is unchanged since the saved text.
bool BlogWriterController::queryClose() {
    using namespace blogwriter;
    REQUIRE_HOOK(view.documentText);
    if (!m_savedText || !view.documentText) return true;
    if (view.documentText() == *m_savedText) return true;
    // Only OK confirms the close; Cancel keeps the window open.
    return MsgBox(kUnpublishedQuestion, vbOKCancel | vbQuestion, kTitle) == vbOK;
}
