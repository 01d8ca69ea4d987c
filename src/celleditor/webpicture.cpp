/*
 * Builds the preview page for a web picture and writes it as "webpic.html": the address is shown
 * either as the background of one table cell or, in any other mode, as a Flash element or an img
 * tag of the given size. The size to capture the picture at, and the temporary file the capture
 * goes to, are both taken from the current CellRecord.
 */
#include "celleditor/webpicture.h"

#include "foundation/folders.h"
#include "platform/vbtext.h"
#include "site/pagegenerators.h"
#include "site/pagefile.h"
#include "site/pagehead.h"
#include "site/sitemodel.h"
#include "state/sitestate.h"

#include <QStringList>

namespace {

// A size entry as a whole number; none when it holds no number.
std::optional<int> WholeNumber(const QString& text) {
    const QString t = vb::Trim(text);
    if (!vb::IsNumeric(t)) return std::nullopt;
    // Rounds halves to the even number, so "12.5" gives 12 and "13.5" gives 14; an entry that is
    // not numeric after trimming, such as "" or "abc", gives no number.
    return int(vb::RoundHalfEven(vb::Val(t)));
}

}  // namespace

QString WebPicHtml(const QString& address, int width, int height, int mode, bool flashTransparent) {
    const QString w = QString::number(width), h = QString::number(height);
    QStringList lines = PageHead(PreviewPageOpening(), {QStringLiteral("left"), QStringLiteral("top")});
    lines << QStringList{
        QStringLiteral("<table width=\"") + w + QStringLiteral("\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"),
        QStringLiteral("  <tr>"),
    };
    const QString six(6, QLatin1Char(' '));
    // Mode 0 puts the picture behind the cell; every other mode puts it inside the cell as an
    // element.
    if (mode == 0) {
        lines << QStringLiteral("    <td height=\"") + h + QStringLiteral("\"  background=\"") + address + QStringLiteral("\">");
        lines << six;
    } else {
        lines << QStringLiteral("    <td height=\"") + h + QStringLiteral("\" >");
        // A transparent Flash passes an empty string as the fourth argument, otherwise the fixed
        // "111".
        if (IsFlashMovie(address))
            // The Flash element of the cell pages; its first line follows the six spaces of its own line.
            lines << six + ForegroundElement(address, w, h, flashTransparent ? QString() : QStringLiteral("111"), six);
        else
            lines << six + six + QStringLiteral("<img  alt=\"读取图片信息失败，请您稍后再试\" src=\"") + address +
                         QStringLiteral("\" width=\"") + w + QStringLiteral("\" height=\"") + h + QStringLiteral("\" />");
    }
    lines << QStringLiteral("    </td>") << QStringLiteral("  </tr>") << QStringLiteral("</table>") << QStringLiteral("</body>")
          << QStringLiteral("</html>");
    return JoinPageLines(lines);
}

void CreateWebPicHtml(const QString& address, int width, int height, int mode, bool flashTransparent) {
    WritePageFile(QStringLiteral("webpic.html"), WebPicHtml(address, width, height, mode, flashTransparent));
}

QSize WebPicCaptureSize(bool foreground, const QString& qjw, const QString& qjh) {
    // CellRecord entries 1 and 2 give the width and height; an entry that is not numeric counts as
    // 0.
    const QSize cell(WholeNumber(CellRecord.value(1)).value_or(0), WholeNumber(CellRecord.value(2)).value_or(0));
    if (!foreground) return cell;
    const auto w = WholeNumber(qjw), h = WholeNumber(qjh);
    // Both boxes must be numeric: qjw "200" with qjh "" falls back to the cell size.
    if (!w || !h) return cell;
    return QSize(*w, *h);
}

QString WebPicCapturePath(const QString& xzFlag) {
    // For example, flag "0" and cell "7" give "grb7.tmp"; any other flag, "OK" included, gives
    // "grp7.tmp".
    return MemberTempPath((xzFlag == QLatin1String("0") ? QStringLiteral("grb") : QStringLiteral("grp")) + CellRecord.value(0) +
                          QStringLiteral(".tmp"));
}
