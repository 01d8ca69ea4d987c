/*
 * Builds the HTML a hosted file is shown through: a snippet from a caller's image template, a
 * Flash object-and-embed block, and a whole viewer page that is written to a cache file for the
 * viewer's web view. IsFlashAddress picks between the Flash and image forms by the address's last
 * four characters. LayoutViewer places the viewer's browser and close button from the window size,
 * with each side first raised to its minimum.
 */
#include "hostedfiles/viewpage.h"

#include "foundation/cachefiles.h"
#include "foundation/htmltext.h"
#include "platform/ansi.h"
#include "platform/paths.h"
#include "platform/serviceconfig.h"
#include "platform/vberror.h"

#include <QFile>
#include <QStringList>

namespace {

QString FlashCab() {
    return QStringLiteral("http://") + serviceconfig::current().flashDownloadHost +
           QStringLiteral("/pub/shockwave/cabs/flash/swflash.cab#version=7,0,19,0");
}

QString FlashPage() {
    return QStringLiteral("http://") + serviceconfig::current().flashPlayerHost + QStringLiteral("/go/getflashplayer");
}

const QString kClassId = QStringLiteral("clsid:D27CDB6E-AE6D-11cf-96B8-444553540000");

// The address as the page may carry it unquoted or in quotes.
QString PageAddress(const QString& address) { return PercentEncodeCharacters(address, QLatin1String(" \"<>")); }

}  // namespace

// Case-insensitive, so "x.SWF" counts as Flash; an address shorter than four characters is
// compared whole.
bool IsFlashAddress(const QString& address) { return address.right(4).toLower() == QLatin1String(".swf"); }

// Every "|Replace|" in the template takes the address; the template is copied first, so the
// caller's text is unchanged.
QString ImageSnippet(const QString& address, const QString& templ) {
    return QString(templ).replace(QStringLiteral("|Replace|"), address);
}

// The address goes in as given, not percent-encoded as on the viewer page, and the lines are
// joined by a bare CR with no LF.
QString FlashSnippet(const QString& address) {
    return QStringList{
        QStringLiteral("<object classid=\"") + kClassId + QStringLiteral("\" codebase=\"") + FlashCab() + QStringLiteral("\" >"),
        QStringLiteral("  <param name=\"movie\" value=\"") + address + QStringLiteral("\" />"),
        QStringLiteral("  <param name=\"quality\" value=\"high\" />"),
        QStringLiteral("  <embed src=\"") + address + QStringLiteral("\" quality=\"high\" pluginspage=\"") + FlashPage() +
            QStringLiteral("\" type=\"application/x-shockwave-flash\" ></embed>"),
        QStringLiteral("</object>"),
    }
        .join(QLatin1Char('\r'));
}

// A thumbnail's address is the file's address plus an extension: for "a/b.png", the list tab gives
// "a/b.png.png" and any other tab "a/b.png.jpg".
QString ChosenAddress(const QString& address, bool thumbnail, bool listTab) {
    if (!thumbnail) return address;
    return address + (listTab ? address.right(4) : QStringLiteral(".jpg"));
}

QByteArray ViewerPageBytes(const QString& address) {
    // Only the attributes get the encoded form; the Flash test below reads the raw address.
    const QString a = PageAddress(address);
    QStringList lines{QStringLiteral("<html>"),
                      QStringLiteral("<head>"),
                      QStringLiteral("<title></title>"),
                      QStringLiteral("</head>"),
                      QStringLiteral("<body>"),
                      QStringLiteral("<table width=100% height=100% border=0 cellpadding=0 cellspacing=0>"),
                      QStringLiteral("<tr>")};
    const QString cellStart = QStringLiteral("<td align=center valign=middle>");
    // The Flash movie is fixed at 800 × 500, with script access, networking and full screen turned
    // off.
    if (IsFlashAddress(address)) {
        lines << cellStart + QStringLiteral("<object classid=\"") + kClassId + QStringLiteral("\" codebase=\"") + FlashCab() +
                     QStringLiteral("\" width=\"800\" height=\"500\">")
              << QStringLiteral(" <param name=\"movie\" value=\"") + a + QStringLiteral("\" />")
              << QStringLiteral(" <param name=\"quality\" value=\"high\" />")
              << QStringLiteral(" <param name=\"allowScriptAccess\" value=\"never\">")
              << QStringLiteral(" <param name=\"allowNetworking\" value=\"none\">")
              << QStringLiteral(" <param name=\"allowFullScreen\" value=\"false\">")
              << QStringLiteral("<embed src=\"") + a + QStringLiteral("\" quality=\"high\" pluginspage=\"") + FlashPage() +
                     QStringLiteral("\" type=\"application/x-shockwave-flash\" width=\"800\" height=\"500\"></embed>")
              << QStringLiteral("</object>")
              << QStringLiteral("<p><font size=2 color=#FF6633>注意：Flash图像可能被放大或缩小</font></p></td>");
    } else {
        lines << cellStart + QStringLiteral("<img src=") + a + QStringLiteral(" /></td>");
    }
    lines << QStringLiteral("</tr>") << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    // The lines are joined by CRLF and the page goes out as the bytes AnsiCodec::encodeHtml makes.
    return AnsiCodec::encodeHtml(lines.join(QStringLiteral("\r\n")));
}

QString ViewerPagePath() { return paths::InRoot(QStringLiteral("data/VievPhoto.html")); }

QString WriteViewerPage(const QString& address) {
    const QString path = ViewerPagePath();
    RemoveViewerPage();
    // Made again for every picture shown: a disk that refuses it keeps it in memory for the run,
    // where the viewer's web view finds it.
    WriteCacheFile(path, ViewerPageBytes(address));
    return path;
}

void RemoveViewerPage() {
    RemoveCacheFile(ViewerPagePath());
}

ViewerLayout LayoutViewer(int windowWidth, int windowHeight) {
    ViewerLayout l;
    // When both sides are above their minimums, a 1200 × 1500 window gives a 1100 × 570 browser,
    // with the close button's top at 620 and its left 200 plus its width in from 1100.
    l.browserWidth = qMax(windowWidth, kViewerMinWidth) - 100;
    l.browserHeight = qMax(windowHeight, kViewerMinHeight) - 930;
    l.closeLeft = l.browserWidth - kViewerCloseWidth - 200;
    l.closeTop = l.browserHeight + 50;
    return l;
}
