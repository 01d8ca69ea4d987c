/*
 * Text helpers for the program's HTML pages and service strings: pulling text between markers,
 * escaping and unescaping, disabling active tags, turning iframes into effect placeholders,
 * converting colours between a packed integer and "#RRGGBB", week-based folder names,
 * percent-encoding and random integers. Most work through plain QString searches and replacements,
 * and several change their reference arguments in place as well as returning a result.
 * IframesToEffectImages is built on GetTextBetweenNoCase and GetNumericAttribute, and
 * EncodePathSegment, EncodeQueryValue and HostedFileAddress all go through
 * PercentEncodeCharacters. The random helpers share one generator seeded from the clock at first
 * use.
 */
#include "foundation/htmltext.h"

#include "foundation/cachefiles.h"
#include "foundation/shareddata.h"
#include "platform/ansi.h"
#include "platform/paths.h"
#include "platform/serviceconfig.h"
#include "platform/vberror.h"
#include "platform/vbtext.h"

#include <QDateTime>

#include <cmath>
#include <random>

namespace {

// Index (0-based) of the last "\" or "/": paths here are written with either.
qsizetype lastSeparator(const QString& path) {
    // Gives -1 when neither separator occurs, as both searches then return -1.
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

std::mt19937& generator() {
    // Seeded once from the clock in milliseconds on the first draw; every later draw in the run
    // continues the same sequence.
    static std::mt19937 gen(static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch()));
    return gen;
}

// A draw from [0, 1) in single precision: 24 random bits, so 1.0 can never come out.
float drawUnit() { return static_cast<float>(generator()() >> 8) * (1.0f / 16777216.0f); }

}  // namespace

QString GetFileNameFromPath(const QString& path) {
    const qsizetype p = lastSeparator(path);
    // No separator gives an empty name rather than the whole path, and a trailing separator also
    // gives an empty name.
    if (p < 0) return QString();
    return path.mid(p + 1);
}

QString WriteBlankPage() {
    const QString path = paths::InRoot(QStringLiteral("data/Temp.html"));
    const QString page = QStringLiteral("<html>\r<head>\r<title></title>\r</head>\r<body>\r</body>\r</html>");
    // A page the program shows and makes again whenever it needs it: a disk that refuses it keeps it
    // in memory for the run, where the web views find it.
    WriteCacheFile(path, AnsiCodec::encode(page));
    return path;
}

qint16 RandomIntFromDraw(qint16 hi, qint16 lo, float r) {
    // The span counts both ends. With hi 6, lo 1 and r 0.999, floor(6 × 0.999 + 1) = 6, and r 0
    // gives 1, so a draw in [0, 1) lands in [lo, hi] when hi ≥ lo.
    const float span = static_cast<float>(int(hi) - int(lo) + 1);
    const float v = std::floor(span * r + static_cast<float>(lo));
    // The float result is checked against the 16-bit range before narrowing; outside it, the
    // runtime's overflow error is raised.
    if (v < -32768.0f || v > 32767.0f) throw VbError(VbError::Overflow, QStringLiteral("溢出"));
    return static_cast<qint16>(v);
}

qint16 RandomInt(qint16 hi, qint16 lo) { return RandomIntFromDraw(hi, lo, drawUnit()); }

bool IsFreeOfSqlWords(const QString& text) {
    // Matching is by substring without case, so "Selected" or "updates" also fail.
    const QString up = text.toUpper();
    for (const char* w : {"DELETE", "UPDATE", "SELECT", "INSERT", "NET USER"})
        if (up.contains(QLatin1String(w))) return false;
    return true;
}

int GetCharClass(const QString& ch) {
    if (ch.isEmpty()) throw VbError(5, QStringLiteral("无效的过程调用或参数"));
    const QChar c = ch.at(0);
    // The classes are: 0 for an ASCII letter, 2 for a digit, 5 for any other character up to "~",
    // and 4 for anything above it. A code-page value of 128 or more then forces 1, and "_" forces
    // 3. Only the first character is looked at, and an empty text raises error 5.
    int cls = 4;
    if (c.unicode() <= u'~') {
        if (c >= u'0' && c <= u'9') cls = 2;
        else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) cls = 0;
        else cls = 5;
    }
    if (AnsiCodec::code(c) >= 128) cls = 1;
    if (c == u'_') cls = 3;
    return cls;
}

QString GetTextBetween(const QString& text, const QString& startMarker, const QString& endMarker) {
    qsizetype startPos = -1, endPos = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The loop keeps the last position of each marker, and a position where the start marker
        // matches is not tested for the end marker. For "a[x]b[y]" with "[" and "]", start is 5,
        // end is 7 and the result is "y".
        if (QStringView(text).mid(i).startsWith(startMarker)) startPos = i;
        else if (QStringView(text).mid(i).startsWith(endMarker)) endPos = i;
    }
    if (startPos < 0 || endPos < 0) return QString();
    const qsizetype from = startPos + startMarker.size();
    // An end marker found before the start marker's end gives the empty text.
    if (endPos < from) return QString();
    return text.mid(from, endPos - from);
}

QString GetTextBetweenNoCase(const QString& text, const QString& startMarker, const QString& endMarker) {
    // The start marker is found without case and the end marker only with its exact case, as the
    // first occurrence after the start. The text between them is trimmed.
    const qsizetype s = text.indexOf(startMarker, 0, Qt::CaseInsensitive);
    if (s < 0) return QString();
    const qsizetype from = s + startMarker.size();
    const qsizetype e = text.indexOf(endMarker, from, Qt::CaseSensitive);
    if (e < 0) return QString();
    return vb::Trim(text.mid(from, e - from));
}

QString GetNumericAttribute(QString& text, QString& name) {
    // Both arguments are changed in place and the caller sees it: quotes and blanks are removed
    // and both are upper-cased. So "width = \"300\"" with "WIDTH=" gives "300". Digits are read up
    // to the first non-digit, and a name not found gives the empty text.
    text.remove(QLatin1Char('"'));
    text.remove(QLatin1Char(' '));
    text = text.toUpper();
    name.remove(QLatin1Char(' '));
    name = name.toUpper();
    const qsizetype p = text.indexOf(name);
    if (p < 0) return QString();
    qsizetype i = p + name.size();
    const qsizetype from = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
    return text.mid(from, i - from);
}

QString GetTextBefore(const QString& text, const QString& marker) {
    if (text.isEmpty()) return QString();
    const qsizetype p = text.indexOf(marker);
    if (p < 0) return QString();
    return text.left(p);
}

QStringList ReadCommaFields(const QString& row, int n) {
    QStringList fields;
    QString rest = row;
    // For "a,b," and n 2 the fields are "a" and "b"; for "a,b" and n 3 they are "a", "" and "".
    for (int k = 0; k < n; ++k) {
        fields.append(GetTextBefore(rest, QStringLiteral(",")));
        // Past the last comma nothing is ended by a comma: the later fields read empty.
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        rest = comma < 0 ? QString() : rest.mid(comma + 1);
    }
    return fields;
}

QStringList SortByFirstChar(const QStringList& texts) {
    // Insertion sort, so equal first characters keep their order. An empty text has no first
    // character and sorts last.
    auto key = [](const QString& s) { return s.isEmpty() ? -1 : int(s.at(0).unicode()); };
    QStringList out;
    out.reserve(texts.size() + 1);
    for (const QString& t : texts) {
        qsizetype i = out.size();
        while (i > 0 && key(out.at(i - 1)) < key(t)) --i;
        out.insert(i, t);
    }
    // One empty text is always appended, even to an empty input.
    out.append(QString());
    return out;
}

QString IframesToEffectImages(QString& html) {
    static const QLatin1String open("<iframe ");
    static const QLatin1String close("</iframe");
    const QString photoHost = serviceconfig::current().hostName(ServiceHost::PhotoList);
    QList<std::pair<QString, QString>> pairs;
    for (qsizetype i = 0; i < html.size(); ++i) {
        // Every "<iframe " is found, whatever its case, on the unchanged page. Replacements wait
        // until the scan ends, so the positions stay valid.
        if (!QStringView(html).mid(i, 8).startsWith(open, Qt::CaseInsensitive)) continue;
        const qsizetype end = html.indexOf(close, i + 8, Qt::CaseInsensitive);
        // The frame runs up to and including "</iframe"; without an end tag, to the end.
        const QString frame = end < 0 ? html.mid(i) : html.mid(i, end - i + 8);
        QString copy = frame;
        copy.remove(QLatin1Char('"'));
        // The query keeps its letter case (an album's name is told apart by it); only the
        // names the frame is searched for are matched without case.
        const QString source = GetTextBetweenNoCase(copy, QStringLiteral("src="), QStringLiteral(" "));
        copy = copy.toLower();
        // A space is appended so that a source with no blank after its query still has an end
        // marker. The query is everything after the first "?".
        const QString query = GetTextBetweenNoCase(source + QLatin1Char(' '), QStringLiteral("?"), QStringLiteral(" "));
        QString widthName = QStringLiteral("width=");
        QString heightName = QStringLiteral("height=");
        // GetNumericAttribute takes non-const references and upper-cases both copy and the name,
        // which is why the names are held in variables. The first call leaves copy upper-cased for
        // the second.
        const QString width = GetNumericAttribute(copy, widthName);
        const QString height = GetNumericAttribute(copy, heightName);
        const QString placeholder = QStringLiteral("<IMG title={!--EFFECT;TYPE{") + QStringLiteral("100")
            + QStringLiteral("};DATA{") + query + QStringLiteral("}/--} height=") + height
            + QStringLiteral(" alt=框架（在编辑状态下不可视，在预览状态或上传到Orbel服务器后才能看见） src=")
            + QLatin1Char('"') + QStringLiteral("http://") + photoHost
            + QStringLiteral("/images/slide_effect_350_210.gif") + QLatin1Char('"') + QStringLiteral(" width=")
            + width + QLatin1Char('/');
        pairs.append({frame, placeholder});
    }
    // Identical frames give identical pairs: the first replace changes every copy, and later ones
    // find nothing.
    for (const auto& [frame, placeholder] : pairs) html.replace(frame, placeholder);
    return html;
}

QString RestoreLinkTargets(const QString& html) {
    const QString marker = QStringLiteral("[{*") + serviceconfig::current().domain + QStringLiteral("*}]");
    // Only the first form present, in the order listed, is replaced (all of its occurrences). The
    // quoted forms come first because the bare form is a prefix of both and would leave their
    // quote behind.
    const QString base = marker + QStringLiteral(" target=") + marker + QStringLiteral("_blank");
    const QString dq = QStringLiteral("\"");
    const QString sq = QStringLiteral("'");
    const std::pair<QString, QString> forms[] = {
        {base + dq, dq + QStringLiteral(" target=") + dq + QStringLiteral("_blank") + dq},
        {base + sq, sq + QStringLiteral(" target=") + sq + QStringLiteral("_blank") + sq},
        {base, QStringLiteral(" target=_blank")},
    };
    for (const auto& [from, to] : forms) {
        if (html.contains(from)) {
            QString out = html;
            return out.replace(from, to);
        }
    }
    return html;
}

QString UnescapeSqlWords(const QString& text) {
    static const char* const kPairs[][2] = {
        {"[__]", "--"},
        {"[_insert_]", "insert"},
        {"[_delete_]", "delete"},
        {"[_INSERT_]", "INSERT"},
        {"[_DELETE_]", "DELETE"},
        {"[_net user_]", "net user"},
        {"[_NET USER_]", "NET USER"},
        {"[_from_]", "from"},
        {"[_FROM_]", "FROM"},
    };
    QString out = text;
    // Replacement matches exact case only, which is why both spellings are listed; a mixed case
    // such as "[_Insert_]" is left as it is.
    for (const auto& p : kPairs) out.replace(QLatin1String(p[0]), QLatin1String(p[1]));
    return out;
}

QString ColorToHtml(qint32 color) {
    // The integer holds red in its low byte and blue in its high one, while HTML names red first.
    // So 255 gives "0000FF", which is written out as "#FF0000".
    QString hex = QString::number(static_cast<quint32>(color), 16).toUpper();
    if (hex.size() < 6) hex = hex.rightJustified(6, QLatin1Char('0'));
    return QLatin1Char('#') + hex.mid(4) + hex.mid(2, 2) + hex.mid(0, 2);
}

qint32 HtmlToColor(QString& text) {
    text.remove(QLatin1Char('#'));
    // The "#" is removed from the caller's text as well. Short texts are padded on the left, so
    // "F" becomes "00000F", which is blue 15. Upper-case letters map through their code minus 55
    // ("F" is 70, giving 15), so "#FF0000" gives 255.
    const QString six = (QStringLiteral("000000") + text).right(6);
    int d[6];
    for (int i = 0; i < 6; ++i) {
        const QChar c = six.at(i);
        if (c >= u'0' && c <= u'9') d[i] = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f') d[i] = c.unicode() - u'a' + 10;  // lower case reads as hex too
        else d[i] = int(c.unicode()) - 55;
    }
    // Out-of-range characters are held to one byte per channel, so they cannot spill into another.
    auto channel = [](int v) { return std::clamp(v, 0, 255); };
    const int red = channel(16 * d[0] + d[1]);
    const int green = channel(16 * d[2] + d[3]);
    const int blue = channel(16 * d[4] + d[5]);
    return red + 256 * green + 65536 * blue;
}

QString DisableActiveTags(QString& html) {
    static const QLatin1String kWords[] = {QLatin1String("IFRAME"), QLatin1String("OBJECT"),
                                           QLatin1String("SCRIPT"), QLatin1String("EMBED"),
                                           QLatin1String("FUNCTION")};
    QStringList found;
    // Every position is tested against every word without case. Each distinct spelling found is
    // later replaced by "img" with its exact case, so "<Script>" and "</SCRIPT>" both become tags
    // named img.
    for (qsizetype i = 0; i < html.size(); ++i) {
        for (const QLatin1String& w : kWords) {
            const QStringView piece = QStringView(html).mid(i, w.size());
            // A piece already noted would replace nothing the second time: note it once, so a long
            // post full of one tag takes one pass per spelling instead of one per occurrence.
            if (piece.size() == w.size() && piece.compare(w, Qt::CaseInsensitive) == 0 && !found.contains(piece))
                found.append(piece.toString());
        }
    }
    for (const QString& piece : found) html.replace(piece, QStringLiteral("img"), Qt::CaseSensitive);
    return html;
}

QString ResolveResourceUrl(const QString& name) {
    // Grid 8 of the data form; nothing fills it, so the lookup finds nothing.
    const Grid& table = frmDB::grdDB[8];
    // Row 0 is skipped as a header. The first row whose column 0 equals the name gives its column
    // 1, and no match gives the empty text.
    for (int r = 1; r < table.rows(); ++r)
        if (table.value(r, 0) == name) return table.value(r, 1);
    return QString();
}

int WeekOfYear(const QDate& date) {
    const QDate jan1(date.year(), 1, 1);
    // Weeks start on Monday, and the week holding 1 January is week 1. If 1 January is a Wednesday
    // (offset 2), 5 January gives (4 + 2) / 7 + 1 = 1 and Monday 6 January gives 2.
    const int offset = jan1.dayOfWeek() - 1;  // days of that week before 1 January (Monday first)
    return (date.dayOfYear() - 1 + offset) / 7 + 1;
}

QString WeeklyFolderName(const QDate& date) {
    // The year's last two digits are padded to two, then the week follows unpadded: a year ending
    // 07 with week 3 gives "073", and with week 12 gives "0712".
    return QStringLiteral("%1%2").arg(date.year() % 100, 2, 10, QLatin1Char('0')).arg(WeekOfYear(date));
}

QString PercentEncodeCharacters(const QString& text, QLatin1String characters) {
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Only ASCII characters in the set are encoded, each as "%" plus two upper-case hex digits
        // (" " becomes "%20"). Each input character is handled once, so encoding a "%" never
        // touches the escapes already written.
        if (c.unicode() < 128 && characters.contains(c)) {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[c.unicode() >> 4]);
            out += QLatin1Char(hex[c.unicode() & 15]);
        } else {
            out += c;
        }
    }
    return out;
}

QString EncodePathSegment(const QString& name) { return PercentEncodeCharacters(name, QLatin1String("%#? \"<>")); }

QString HostedFileAddress(const QString& listedAddress, const QString& album, const QString& storedName) {
    if (storedName.isEmpty()) return listedAddress;
    const QString name = QLatin1Char('/') + storedName;
    const QString both = QLatin1Char('/') + album + name;
    // Only the trailing "/album/name" (or "/name") is rebuilt with encoded segments, and the rest
    // of the address is kept as listed. "x/my album/a b.jpg" with album "my album" and name "a
    // b.jpg" gives "x/my%20album/a%20b.jpg". An address ending in neither is returned unchanged.
    if (!album.isEmpty() && listedAddress.endsWith(both))
        return listedAddress.chopped(both.size()) + QLatin1Char('/') + EncodePathSegment(album) + QLatin1Char('/') +
               EncodePathSegment(storedName);
    if (listedAddress.endsWith(name)) return listedAddress.chopped(name.size()) + QLatin1Char('/') + EncodePathSegment(storedName);
    return listedAddress;
}

QString EscapeHtmlText(const QString& text, HtmlTextForm form) {
    QString t = text;
    // Ampersands go first, so the entities written next are not escaped again.
    if (form.ampersands) t.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    t.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    t.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    if (form.blanks) t.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    if (form.lineBreaks) {
        // "\r\n" is replaced before single "\r" and "\n", so the pair yields one <br> instead of
        // two.
        t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        t.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
        t.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    }
    return t;
}

QString UnescapeHtmlText(const QString& html, HtmlTextForm form) {
    QString t = html;
    // Every "<br>" comes back as "\r\n", whichever line break it came from.
    if (form.lineBreaks) t.replace(QStringLiteral("<br>"), QStringLiteral("\r\n"));
    if (form.blanks) t.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    t.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    t.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // This reverses the escape order, with "&amp;" last, so "&amp;lt;" comes back as "&lt;" and
    // not "<".
    if (form.ampersands) t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return t;
}

// Encodes "%", "&", "#" and blanks, so the value cannot end or split a query field.
QString EncodeQueryValue(const QString& value) { return PercentEncodeCharacters(value, QLatin1String("%&# ")); }
