/*
 * Serves the small HTML widget pages that member sites embed. ServeWidgetPage matches the
 * lowercased request path against a fixed set of page names, looks up the member by the k1 key and
 * the album named by k2, and builds one page with the helpers above it. AlbumPictureUrls turns a
 * shown album into picture URLs on an image host derived from the member's prefix. The clock,
 * slide, strip, calendar and album pages all draw from that list, trimmed by Last. Every page goes
 * through WidgetPage. When the store reports a hold on a member's albums or posts, pages say the
 * content cannot be shown rather than that it is empty.
 */
#include "emulator/widgetpages.h"

#include "emulator/blogposts.h"
#include "emulator/emulator.h"
#include "emulator/pageframe.h"

#include <QDate>
#include <QTime>
#include <QUrl>

#include <algorithm>

namespace emu {

namespace {

// Used for member-given text (names, album names, descriptions) before it goes into markup.
QString WidgetEsc(const QString& s) { return s.toHtmlEscaped(); }

// Comes first in every widget's style, so pages that need scrolling (blog, member info, message
// pages) set overflow:auto again in their own later rules.
const QString kBase = QStringLiteral(
    "html,body{margin:0;padding:0;overflow:hidden;font-family:sans-serif;font-size:12px;color:#334;background:transparent}");

// The base style is concatenated ahead of the page's style, so the page's rules come later and win
// over the base rules.
HttpResponse WidgetPage(const QString& title, const QString& style, const QString& body, const HttpRequest& r) {
    return HttpResponse::Html(ServicePageHtml(title, kBase + style, body, r));
}

// The last n of the pictures (all when n is 0).
QStringList Last(const QStringList& all, int n) { return n > 0 && all.size() > n ? all.mid(all.size() - n) : all; }

// The text is escaped here, so callers may pass an album name as the request gave it.
QString EmptyNote(const QString& text) { return QStringLiteral("<p class=\"empty\">%1</p>").arg(WidgetEsc(text)); }

// kNoPictures is for an album that truly has none; kAlbumNotShown is for when the store holds the
// albums, so the list may only look empty.
const QString kNoPictures = QStringLiteral("相册中还没有图片。");
// While what a member keeps is held, a page that cannot be made from what the store holds says so,
// never that the member has nothing.
const QString kAlbumNotShown = QStringLiteral("相册暂时无法显示。");

// The clock: the album's picture of this hour behind a clock that runs.
HttpResponse Clock(const HttpRequest& r, const QStringList& pictures) {
    // One picture per hour of the day, wrapping round the list: with 12 pictures at 15:00 the
    // index is 15 % 12 = 3; with 5 pictures it is 0. An empty list gives a null string, which
    // falls back to the gradient.
    const QString picture = pictures.isEmpty() ? QString() : pictures[QTime::currentTime().hour() % pictures.size()];
    const QString back = picture.isEmpty() ? QStringLiteral("background:linear-gradient(#5b86b5,#b9d3ee)")
                                           : QStringLiteral("background:url('%1') center/cover").arg(picture);
    // The server fills in the time at request; the script then overwrites it every second from the
    // browser's own clock.
    return WidgetPage(QStringLiteral("时钟"),
                QStringLiteral("#face{width:150px;height:150px;%1;position:relative}"
                               "#panel{position:absolute;left:10px;right:10px;bottom:12px;background:rgba(0,0,0,.45);"
                               "color:#fff;text-align:center;border-radius:6px;padding:4px 0}"
                               "#time{font-size:24px;font-weight:bold;letter-spacing:1px}#date{font-size:11px}")
                    .arg(back),
                QStringLiteral("<div id=\"face\"><div id=\"panel\"><div id=\"time\">%1</div><div id=\"date\">%2</div></div></div>\n"
                               "<script>function two(n){return(n<10?'0':'')+n}"
                               "function tick(){var d=new Date();document.getElementById('time').textContent="
                               "two(d.getHours())+':'+two(d.getMinutes())+':'+two(d.getSeconds());"
                               "document.getElementById('date').textContent=(d.getMonth()+1)+'月'+d.getDate()+'日';}"
                               "tick();setInterval(tick,1000);</script>")
                    .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                         QDate::currentDate().toString(QStringLiteral("M月d日"))),
                r);
}

// A slide show: one picture at a time, the next every few seconds.
HttpResponse Slides(const HttpRequest& r, const QString& title, const QStringList& pictures, int w, int h,
                    const QString& none = kNoPictures) {
    // Only the first image gets the extra "on" class, so it is the only one displayed until the
    // script moves the class on.
    QString slides;
    for (int i = 0; i < pictures.size(); ++i)
        slides += QStringLiteral("<img src=\"%1\" class=\"slide%2\" alt=\"\">").arg(pictures[i], i == 0 ? QStringLiteral(" on") : QString());
    // With no pictures the note replaces the images, the script finds none, and no interval is
    // started; a single picture also never rotates.
    if (pictures.isEmpty()) slides = EmptyNote(none);
    return WidgetPage(title,
                QStringLiteral("#show{width:%1px;height:%2px;position:relative;background:#223}"
                               "#show img{position:absolute;left:0;top:0;width:100%;height:100%;object-fit:cover;display:none}"
                               "#show img.on{display:block}.empty{color:#dde;text-align:center;padding-top:40%}")
                    .arg(w)
                    .arg(h),
                QStringLiteral("<div id=\"show\">%1</div>\n<script>var i=0,s=document.querySelectorAll('#show img');"
                               "if(s.length>1)setInterval(function(){s[i].className='slide';i=(i+1)%s.length;"
                               "s[i].className='slide on';},3000);</script>")
                    .arg(slides),
                r);
}

// A strip of small pictures that moves on by one picture every few seconds.
HttpResponse Strip(const HttpRequest& r, const QStringList& pictures, const QString& none) {
    // The script moves the first image to the end every 2.5 seconds, but only when there are more
    // than five children; an empty strip holds only the note, so querySelector finds no image and
    // nothing moves.
    QString items;
    for (const QString& p : pictures) items += QStringLiteral("<img src=\"%1\" alt=\"\">").arg(p);
    if (pictures.isEmpty()) items = EmptyNote(none);
    return WidgetPage(QStringLiteral("十图滚动"),
                QStringLiteral(".pictures{width:600px;height:100px;overflow:hidden;white-space:nowrap}"
                               ".pictures img{height:90px;width:120px;object-fit:cover;margin:5px 3px;border:1px solid #fff}"
                               ".empty{text-align:center;line-height:100px;margin:0}"),
                QStringLiteral("<div class=\"pictures\">%1</div>\n<script>var s=document.querySelector('.pictures');"
                               "setInterval(function(){var f=s.querySelector('img');if(f&&s.children.length>5)s.appendChild(f);},2500);"
                               "</script>")
                    .arg(items),
                r);
}

// This month's calendar under the album's picture of the day.
HttpResponse Calendar(const HttpRequest& r, const QStringList& pictures) {
    // The picture of the day wraps like the clock's: on the 31st with 31 pictures the index is 30,
    // with 10 pictures it is 0.
    const QDate today = QDate::currentDate();
    const QString picture = pictures.isEmpty() ? QString() : pictures[(today.day() - 1) % pictures.size()];
    // The header starts on Monday, matching QDate::dayOfWeek, where 1 is Monday and 7 is Sunday.
    QString rows = QStringLiteral("<tr><th>一</th><th>二</th><th>三</th><th>四</th><th>五</th><th>六</th><th>日</th></tr><tr>");
    const QDate first(today.year(), today.month(), 1);
    // Leading blank cells: a month starting on a Wednesday (3) gets two.
    for (int i = 1; i < first.dayOfWeek(); ++i) rows += QStringLiteral("<td></td>");
    for (int day = 1; day <= today.daysInMonth(); ++day) {
        const QDate d(today.year(), today.month(), day);
        rows += QStringLiteral("<td%1>%2</td>").arg(day == today.day() ? QStringLiteral(" class=\"today\"") : QString()).arg(day);
        // A new row opens after each Sunday, except when that Sunday is the month's last day, so
        // no empty row is left at the end.
        if (d.dayOfWeek() == 7 && day < today.daysInMonth()) rows += QStringLiteral("</tr><tr>");
    }
    rows += QStringLiteral("</tr>");
    // Without a picture, #pic keeps the gradient from the page style.
    const QString top = picture.isEmpty() ? QStringLiteral("<div id=\"pic\"></div>")
                                          : QStringLiteral("<div id=\"pic\" style=\"background-image:url('%1')\"></div>").arg(picture);
    return WidgetPage(QStringLiteral("日历"),
                QStringLiteral("#cal{width:150px;height:360px;background:#fff}"
                               "#pic{height:170px;background:linear-gradient(#8fb3d9,#e3eef9) center/cover}"
                               "h2{margin:6px 0 4px;font-size:14px;text-align:center;color:#456}"
                               "table{border-collapse:collapse;margin:0 auto}th,td{width:20px;height:20px;text-align:center;font-size:11px}"
                               "th{color:#789}td.today{background:#e67e22;color:#fff;border-radius:10px}"),
                QStringLiteral("<div id=\"cal\">%1<h2>%2年%3月</h2><table>%4</table></div>")
                    .arg(top)
                    .arg(today.year())
                    .arg(today.month())
                    .arg(rows),
                r);
}

// A fixed sample entry: the shown date is daysAgo days before the day the page is built.
struct Entry {
    const char* name;
    int daysAgo;
    const char* text;
};

// What visitors left: the service keeps no visitors' messages here, so every board shows these.
const Entry kGuestbook[] = {
    {"小雨", 1, "网站做得真漂亮，照片拍得也好！"},
    {"老王", 3, "路过，留个脚印，祝一切顺利。"},
    {"阿花", 6, "什么时候再去海边？带上我吧。"},
};
// Sample short messages for the message-management page, built the same way as the guestbook.
const Entry kMessages[] = {
    {"系统消息", 0, "欢迎使用 Tavolin，您的网站已经开通。"},
    {"小雨", 2, "你好，能把上次的照片发给我吗？"},
};

// count must not exceed the array's length; callers pass 3 and 2 to match kGuestbook and
// kMessages.
QString Entries(const Entry* entries, int count) {
    QString out;
    for (int i = 0; i < count; ++i)
        out += QStringLiteral("<div class=\"entry\"><p class=\"who\">%1 <span>%2</span></p><p>%3</p></div>")
                   .arg(QString::fromUtf8(entries[i].name),
                        QDate::currentDate().addDays(-entries[i].daysAgo).toString(QStringLiteral("yyyy-MM-dd")),
                        QString::fromUtf8(entries[i].text));
    return out;
}

// Shared by the list-style pages: the h2 rules style PageTitleBar and .empty styles EmptyNote.
const QString kEntryStyle = QStringLiteral(
    ".entry{border-bottom:1px dashed #ccd;padding:4px 8px}.entry p{margin:2px 0}.who{font-weight:bold;color:#357}"
    ".who span{font-weight:normal;color:#99a;font-size:11px}h2{margin:0;padding:6px 8px;font-size:14px;color:#fff;background:#5b86b5}"
    ".empty{padding:8px;color:#889}");

// Needs no member: every board shows the same three sample entries, and its link points only at
// "#".
HttpResponse Board(const HttpRequest& r) {
    return WidgetPage(QStringLiteral("留言板"), kEntryStyle + QStringLiteral("body{background:#fff}"),
                QStringLiteral("<h2>留言板</h2>") + Entries(kGuestbook, 3) +
                    QStringLiteral("<p style=\"text-align:right;padding:4px 8px;margin:0\"><a href=\"#\">我要留言</a></p>"),
                r);
}

// A null member gives a "no such member" line instead of the name.
QString MemberLine(const Member* m) {
    return m ? QStringLiteral("<p class=\"member\">会员：%1</p>").arg(WidgetEsc(m->name)) : QStringLiteral("<p>没有这位会员。</p>");
}

QString PageTitleBar(const QString& title) { return QStringLiteral("<h2>%1</h2>").arg(WidgetEsc(title)); }

}  // namespace

// Returns an empty list for a null member or when no shown album has exactly that name
// (case-sensitive; the first match wins). The host is the prefix lowercased with each "www" turned
// into "img", then a dot and the service domain: prefix "WWW3" gives "img3.". Files ending in
// ".swf" in any case are left out, and the rest keep the album's file order.
QStringList AlbumPictureUrls(const Member* m, const QString& albumName, Emulator& e) {
    if (!m) return {};
    const QList<Album> albums = e.store().shownAlbums(*m);
    const auto found = std::find_if(albums.begin(), albums.end(), [&](const Album& a) { return a.name == albumName; });
    if (found == albums.end()) return {};
    // Points into the local list albums, so it is used only within this call.
    const Album* a = &*found;
    const QString host = QString(m->prefix).toLower().replace(QStringLiteral("www"), QStringLiteral("img")) +
                         QLatin1Char('.') + e.hosts().domain;
    // Each part of the path percent-encoded, so an album or file named with "#", "%" or "?" is
    // asked for whole; the hosted-file page reads the path decoded.
    const auto part = [](const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    QStringList out;
    for (const StoredFile& f : a->files)
        if (!f.name.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive))
            out << QStringLiteral("http://%1/space/%2/%3/%4").arg(host, part(m->folder), part(a->name), part(f.name));
    return out;
}

bool ServeWidgetPage(const HttpRequest& r, Emulator& e, HttpResponse* out) {
    const QString path = r.path.toLower();
    // k1 is looked up as a member key; an unknown key leaves m null, which each page answers with
    // its own empty or "no member" text.
    const Member* m = e.store().findByKey(r.queryValue(QStringLiteral("k1")));
    const QString album = r.queryValue(QStringLiteral("k2"));
    const QString frameHost = e.hosts().hostName(ServiceHost::Frame);
    // A default Hold when there is no member, so the held checks below need no null test.
    const Hold held = m ? e.store().hold(*m) : Hold();
    // Built once for all pages, including those that never read it.
    const QStringList pictures = AlbumPictureUrls(m, album, e);
    // Held albums whose folder shows no picture may hold some all the same.
    const QString none = held.albums && pictures.isEmpty() ? kAlbumNotShown : kNoPictures;
    if (path == QLatin1String("/clock002.aspx")) {
        *out = Clock(r, Last(pictures, 12));
    } else if (path == QLatin1String("/photoslide002.aspx")) {
        *out = Slides(r, QStringLiteral("三图滚动"), Last(pictures, 3), 350, 210, none);
    } else if (path == QLatin1String("/calendar002.aspx")) {
        *out = Calendar(r, Last(pictures, 31));
    } else if (path == QLatin1String("/photo10list001.aspx") || path == QLatin1String("/photolist10.aspx")) {
        // The cell editor's preview of cell 12 asks for the same scroller under its own name.
        *out = Strip(r, Last(pictures, 10), none);
    } else if (path == QLatin1String("/smallboard001.aspx")) {
        *out = Board(r);
    } else if (path == QLatin1String("/tbloglist001.aspx")) {
        *out = WidgetPage(QStringLiteral("微博"),
                    kEntryStyle + QStringLiteral("body{background:#fff;overflow:auto}"
                                                 ".tblog-pic img{max-width:100%;max-height:160px;border:2px solid #fff;box-shadow:0 1px 3px #889}"),
                    PageTitleBar(QStringLiteral("我的微博")) +
                        (!m           ? EmptyNote(QStringLiteral("没有这位会员。"))
                         : held.posts ? EmptyNote(QStringLiteral("微博暂时无法显示。"))
                                      : MicroBlogPostsHtml(*m)),
                    r);
    } else if (path == QLatin1String("/albumlist001.aspx")) {
        // The home-page album frame as last stored, in slot order; empty slots show nothing.
        QString items;
        // A held log's frame may not be the member's own at all.
        if (m && !held.albums)
            for (const QString& name : m->homeAlbums)
                if (const Album* a = name.isEmpty() ? nullptr : m->album(name)) {
                    // Shadows the outer list: each home album gets its own picture URLs, and
                    // ".jpg" is appended to the first one for the thumbnail. The count shown in
                    // brackets is of all files, ".swf" ones included.
                    const QStringList pictures = AlbumPictureUrls(m, a->name, e);
                    items += QStringLiteral("<li>%1（%2）<br>%3</li>")
                                 .arg(WidgetEsc(a->name))
                                 .arg(a->files.size())
                                 .arg(pictures.isEmpty() ? QStringLiteral("<span class=\"none\"></span>")
                                                         : QStringLiteral("<img src=\"%1.jpg\" alt=\"\">").arg(pictures.first()));
                }
        // A hold on the albums replaces the whole list with the note, whatever was gathered.
        if (held.albums)
            items = EmptyNote(QStringLiteral("相册列表暂时无法显示。"));
        else
            items = items.isEmpty() ? EmptyNote(QStringLiteral("还没有相册。"))
                                    : QStringLiteral("<ul class=\"homealbums\">") + items + QStringLiteral("</ul>");
        *out = WidgetPage(QStringLiteral("相册列表"),
                    kEntryStyle + QStringLiteral("ul{list-style:none;margin:0;padding:0}li{text-align:center;padding:8px 4px}"
                                                 "li img,.none{width:110px;height:82px;margin-top:4px;object-fit:cover;border:3px solid #fff;"
                                                 "box-shadow:0 1px 3px #889;display:inline-block;background:#dde}"),
                    PageTitleBar(QStringLiteral("相册")) + items, r);
    } else if (path == QLatin1String("/album001.aspx")) {
        // Filled with one item per picture, in the order of pictures.
        QString items;
        // The descriptions of the pictures, in their order (none while the albums are held).
        QStringList descriptions;
        // The same ".swf" filter as AlbumPictureUrls keeps description i lined up with picture i.
        if (const Album* a = m && !held.albums ? m->album(album) : nullptr)
            for (const StoredFile& f : a->files)
                if (!f.name.endsWith(QLatin1String(".swf"), Qt::CaseInsensitive)) descriptions << f.description;
        // descriptions.value(i) gives an empty string past the end, for example when the albums
        // are held and no description was read.
        for (int i = 0; i < pictures.size(); ++i)
            items += QStringLiteral("<div class=\"pic\"><img src=\"%1\" alt=\"\"><p>%2</p></div>")
                         .arg(pictures[i], WidgetEsc(descriptions.value(i)));
        // The album name goes through EmptyNote, which escapes it.
        if (items.isEmpty())
            items = EmptyNote((held.albums ? QStringLiteral("相册“%1”暂时无法显示。") : QStringLiteral("相册“%1”中还没有图片。")).arg(album));
        *out = WidgetPage(QStringLiteral("相册"),
                    kEntryStyle + QStringLiteral(".pic{display:inline-block;width:200px;margin:8px;text-align:center;vertical-align:top}"
                                                 ".pic img{width:196px;height:147px;object-fit:cover;border:2px solid #fff;"
                                                 "box-shadow:0 1px 3px #889}.pic p{margin:4px 0;min-height:14px}"),
                    PageTitleBar(album) + items, r);
    } else if (path == QLatin1String("/bloglist001.aspx") || path == QLatin1String("/blogframe001.aspx")) {
        // The frame page passes whole as true to BlogPostsHtml and gets its own title; the list
        // page passes false.
        const bool whole = path == QLatin1String("/blogframe001.aspx");
        *out = WidgetPage(whole ? QStringLiteral("博客") : QStringLiteral("博客列表"),
                    kEntryStyle + QStringLiteral("body{overflow:auto}.blog{padding:6px 10px;border-bottom:1px dashed #ccd}"
                                                 ".blog h2{background:none;color:#357;padding:0;font-size:14px}.blog-info{color:#99a;margin:2px 0}"),
                    PageTitleBar(whole ? QStringLiteral("我的博客") : QStringLiteral("博客文章")) +
                        (!m           ? EmptyNote(QStringLiteral("没有这位会员。"))
                         : held.posts ? EmptyNote(QStringLiteral("博客暂时无法显示。"))
                                      : BlogPostsHtml(*m, frameHost, whole)),
                    r);
    } else if (path == QLatin1String("/vyminfo001.aspx")) {
        *out = WidgetPage(QStringLiteral("网站信息栏"), QStringLiteral("body{text-align:center;line-height:24px;color:#667}"),
                    QStringLiteral("本网站用 Tavolin 个人网站自助创建软件制作 · 今天是 %1")
                        .arg(QDate::currentDate().toString(QStringLiteral("yyyy年M月d日"))),
                    r);
    } else if (path == QLatin1String("/loginmyvym.aspx")) {
        // For a null member this holds only the "no such member" line, and neither branch below
        // adds to it.
        QString info = MemberLine(m);
        // A held record's space is an older one's; held logs may count fewer albums or posts.
        if (m && (held.albums || held.posts || held.record))
            info += QStringLiteral("<p>网络空间、相册和博客的数目暂时无法显示。</p>");
        else if (m)
            info += QStringLiteral("<p>网络空间：已用 %1 KB，共 %2 KB</p><p>相册 %3 个，博客 %4 篇</p>")
                        .arg(m->usedKb())
                        .arg(m->quotaKb)
                        .arg(m->albums.size())
                        .arg(m->blogs.size());
        *out = WidgetPage(QStringLiteral("会员信息"), kEntryStyle + QStringLiteral("body{overflow:auto;background:#fff}p{padding:0 8px}"),
                    PageTitleBar(QStringLiteral("会员信息")) + info, r);
    } else if (path == QLatin1String("/leaveword_manage.aspx")) {
        *out = WidgetPage(QStringLiteral("留言管理"), kEntryStyle + QStringLiteral("body{overflow:auto;background:#fff}"),
                    PageTitleBar(QStringLiteral("留言管理")) + MemberLine(m) + Entries(kGuestbook, 3), r);
    } else if (path == QLatin1String("/msg_manage.aspx")) {
        *out = WidgetPage(QStringLiteral("短消息管理"), kEntryStyle + QStringLiteral("body{overflow:auto;background:#fff}"),
                    PageTitleBar(QStringLiteral("短消息管理")) + MemberLine(m) + Entries(kMessages, 2), r);
    } else if (path == QLatin1String("/album0002.aspx")) {
        // The album frame of a blog post: k1 the member's name, k2 the album (its letter case may
        // be lost on the way through a post), k3 the member's server prefix.
        const Member* owner = e.store().find(r.queryValue(QStringLiteral("k1")).toLower());
        // Starts as the name from k2. A case-insensitive match against the owner's shown albums
        // swaps in the stored spelling ("summer" finds "Summer"), and the last such match wins.
        QString name = album;
        if (owner)
            for (const Album& a : e.store().shownAlbums(*owner))
                if (a.name.compare(album, Qt::CaseInsensitive) == 0) name = a.name;
        // Uses the store's find on the lowercased k1 name, not the key lookup of the other pages;
        // k3 is not read.
        const QStringList shown = AlbumPictureUrls(owner, name, e);
        *out = Slides(r, QStringLiteral("相册"), shown, 600, 500,
                      owner && e.store().hold(*owner).albums && shown.isEmpty() ? kAlbumNotShown : kNoPictures);
        // With no owner, the slide page just built is replaced by a "no such member" page.
        if (!owner) *out = WidgetPage(QStringLiteral("相册"), QString(), EmptyNote(QStringLiteral("没有这位会员。")), r);
    } else {
        // An unknown path leaves *out untouched, so the caller can try other handlers.
        return false;
    }
    return true;
}

}  // namespace emu
