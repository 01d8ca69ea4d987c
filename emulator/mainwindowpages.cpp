/*
 * Builds the advertisement and notice pages served at fixed paths, for a local HTTP emulation.
 * Each public Serve function tests the request path against its anchored patterns. On a match it
 * fills *out with an HTML page built in the anonymous namespace and returns true. On no match it
 * returns false and leaves *out untouched. The week number captured from the path goes only into
 * the page title, and what KeyAttributes(r) returns is spliced into the body tag. Strip texts pass
 * through WordBroken so that Chinese lines wrap only between words.
 */
#include "emulator/mainwindowpages.h"

#include "emulator/pageframe.h"

#include "platform/linebreaking.h"

#include <QRegularExpression>

namespace emu {

namespace {

// Escapes &, <, > and quotes, so the captured week can sit in markup as plain text.
QString MainEsc(const QString& s) { return s.toHtmlEscaped(); }

// A strip's text for a page that breaks Chinese only where it is told (word-break:keep-all): a <wbr>
// at each place between two Chinese words, so the browser breaks as the program's boxes do, never
// inside a word such as 焕然 or 知道 (a word longer than its line still breaks: overflow-wrap).
QString WordBroken(const QString& text) {
    // BreakRanks gives a rank per character. A rank of 1 at a position gets a <wbr> before that
    // character, but only when both neighbours are Han.
    const QList<int> ranks = linebreaking::BreakRanks(text);
    QString out;
    for (qsizetype at = 0; at < text.size(); ++at) {
        // Example: for two Han characters with ranks[1] == 1, the output is the first character,
        // then <wbr>, then the second. A break before a Latin letter, a digit or punctuation is
        // left to the browser's own rules.
        if (at > 0 && ranks[at] == 1 && text[at - 1].script() == QChar::Script_Han && text[at].script() == QChar::Script_Han)
            out += QStringLiteral("<wbr>");
        // Each character is escaped on its own, so the inserted <wbr> tags stay markup while any
        // markup in the text stays text.
        out += text.mid(at, 1).toHtmlEscaped();
    }
    return out;
}

QString StripPage(const QString& week, const HttpRequest& r) {
    // One background colour per page, indexed in step with kTexts.
    static const char* const kColours[10] = {"#E8F1FB", "#FDF1E3", "#E9F7EC", "#F6EAF7", "#FFF8D9",
                                             "#E6F4F4", "#FBE8E8", "#EEEEF9", "#F1F6E4", "#F4EEE6"};
    static const char* const kTexts[10] = {
        "欢迎使用个人网站自助创建软件：33 个网页区域，所见即所得。",
        "网站模板库：从数十种模板中挑选，一键套用到您的网站。",
        "相册：单张、十张一组或整个文件夹上传照片到您的网络相册。",
        "博客与微博：随时记录生活，与朋友和家人分享。",
        "注册属于您自己的网站域名，开通后即可访问您的网站。",
        "背景音乐与歌词：为网站配上您喜欢的音乐。",
        "网站首页加密：只有答对问题的访客才能进入您的网站。",
        "图像编辑：剪裁、文字水印、图片水印与边框，一应俱全。",
        "手机网站：在手机上也能浏览您的网站。",
        "购买网络空间：更大的空间，存放更多的照片和文件。",
    };
    QString pages;
    // Ten divs with ids page1 to page10: the ids are 1-based while the arrays are 0-based.
    for (int i = 0; i < 10; ++i) {
        pages += QStringLiteral(
                     "<div class=\"page\" id=\"page%1\" style=\"background:%2\"><span class=\"text\">%3</span></div>\n")
                     .arg(i + 1)
                     .arg(QString::fromLatin1(kColours[i]), WordBroken(QString::fromUtf8(kTexts[i])));
    }
    // QString::arg fills markers by number, not by position: week goes to %1, pages to %2 and the
    // key attributes to %3. Each 70 px page has 8 px top padding and a 1 px border, leaving 61 px,
    // enough for two 30 px lines.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>第 %1 周广告</title>\n"
               "<style>html,body{margin:0;padding:0;overflow:hidden;font-family:sans-serif}"
               ".page{height:70px;box-sizing:border-box;padding:8px 40px 0 16px;border-bottom:1px solid #ccd}"
               ".text{font-size:18px;color:#234;line-height:30px;display:block;word-break:keep-all;overflow-wrap:anywhere}"
               "</style></head>\n<body%3>\n%2</body></html>\n")
        .arg(MainEsc(week), pages, KeyAttributes(r));
}

// A single-line bar: nowrap and overflow:hidden clip a long tip instead of wrapping it. %2 takes
// the key attributes on body.
QString InfoLinePage(const QString& week, const HttpRequest& r) {
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>信息栏</title>\n"
               "<style>html,body{margin:0;padding:0;overflow:hidden;font-family:sans-serif;font-size:12px;"
               "color:#345;background:#F7F9FC;white-space:nowrap;line-height:22px}</style></head>\n"
               "<body%2>&nbsp;本周（%1）提示：上传照片后，可在“图片管理”中复制图片链接。</body></html>\n")
        .arg(MainEsc(week), KeyAttributes(r));
}

// The image editor's strips: ten pages side by side (the left strip, 141 px a page) or
// one under another (the top strip, 122 px a page). The top strip tells the editor's tools, the
// left one the service's offers: the two stand side by side and never say the same.
QString EditorStripPage(const QString& week, const HttpRequest& r, bool sideBySide) {
    static const char* const kToolTexts[10] = {
        "剪裁：把白色虚线框内的部分保存下来。", "缩放：按倍数或用滑块缩放图像。", "文字水印：两行文字，任意字体和颜色。",
        "文字说明：在图像上写一段说明。",     "边框：给图像套上漂亮的边框。",   "插入图片：在图像上放一张小图片。",
        "合并图层：合并后可继续添加。",       "保存：保存为 JPEG 文件。",       "图像大小：设置要保存的宽和高。",
        "网络空间：存放更多的照片。",
    };
    static const char* const kOfferTexts[10] = {
        "扩充空间，照片想放多少就放多少。", "注册域名，让朋友一下记住您的网站。", "换个模板，网站焕然一新。",
        "博客写日记，记下每一天。",       "微博客，随时说说身边的事。",         "相册设置，把最好的相册放在首页。",
        "背景音乐，让网站唱起歌来。",     "首页加密，只给知道答案的朋友看。",   "手机网站，在手机上也能看。",
        "常见问题，帮助中心都有解答。",
    };
    // sideBySide (picedit1) picks the offers, and the other strip gets the tool texts.
    const char* const* texts = sideBySide ? kOfferTexts : kToolTexts;
    QString pages;
    for (int i = 0; i < 10; ++i)
        pages += QStringLiteral("<div class=\"page\" id=\"page%1\"><span class=\"text\">%2</span></div>\n")
                     .arg(i + 1)
                     .arg(WordBroken(QString::fromUtf8(texts[i])));
    // Side by side, ten 141 px columns make up the 1410 px body width set below. Stacked, each
    // page is 122 px tall and the body width is auto.
    const QString pageStyle =
        sideBySide ? QStringLiteral(".page{float:left;width:141px;height:100%;min-height:600px;border-right:1px solid #ccd}")
                   : QStringLiteral(".page{height:122px;border-bottom:1px solid #ccd}");
    // The five arguments fill %1 to %5 in order, whatever the order of %4 and %5 in the text.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>第 %1 周图像编辑广告</title>\n"
               "<style>html,body{margin:0;padding:0;overflow:hidden;font-family:sans-serif;background:#F7F9FC}"
               "body{width:%2}.page{box-sizing:border-box;padding:8px;overflow:hidden}%3"
               ".text{display:block;font-size:14px;color:#234;word-break:keep-all;overflow-wrap:anywhere}"
               "</style></head>\n<body%5>\n%4</body></html>\n")
        .arg(MainEsc(week), sideBySide ? QStringLiteral("1410px") : QStringLiteral("auto"), pageStyle, pages, KeyAttributes(r));
}

}  // namespace

bool ServeImageEditorAdPage(const HttpRequest& r, HttpResponse* out) {
    // Captures the week digits and a 1 or 2. Case is ignored, so PICEDIT1.HTML is served as well.
    static const QRegularExpression page(QStringLiteral("^/pwtd/(\\d+)/picedit([12])\\.html$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = page.match(r.path);
    if (!m.hasMatch()) return false;
    *out = HttpResponse::Html(EditorStripPage(m.captured(1), r, m.captured(2) == QLatin1String("1")));
    return true;
}

bool ServeMainWindowAdPage(const HttpRequest& r, HttpResponse* out) {
    static const QRegularExpression strip(QStringLiteral("^/pwtd/(\\d+)/softmain\\.html$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression info(QStringLiteral("^/pwtd/(\\d+)/softmainad2\\.html$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The two anchored patterns cannot both match one path, so the order of the tests does not
    // change the result.
    if (const auto m = strip.match(r.path); m.hasMatch()) {
        *out = HttpResponse::Html(StripPage(m.captured(1), r));
        return true;
    }
    if (const auto m = info.match(r.path); m.hasMatch()) {
        *out = HttpResponse::Html(InfoLinePage(m.captured(1), r));
        return true;
    }
    return false;
}

bool ServeFreeProvisionPage(const HttpRequest& r, HttpResponse* out) {
    // Whole-path comparison ignoring case. The page is fixed text with nothing taken from the
    // request.
    if (r.path.compare(QLatin1String("/freeprovision.html"), Qt::CaseInsensitive) != 0) return false;
    *out = HttpResponse::Html(QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>免费使用条款</title>\n"
        "<style>body{font-family:sans-serif;margin:16px;color:#333;line-height:1.6}h1{font-size:18px;color:#336699}"
        "</style></head>\n<body><h1>免费使用条款</h1>\n<ol>\n"
        "<li>免费会员可免费使用网络空间，空间大小以登录时显示的为准。</li>\n"
        "<li>免费会员必须在规定的天数内至少登录本软件一次，否则空间可能被收回。</li>\n"
        "<li>请勿上传违法或侵权的内容。</li>\n"
        "</ol>\n<p>本页由本地模拟服务提供。</p>\n</body></html>\n"));
    return true;
}

}  // namespace emu
