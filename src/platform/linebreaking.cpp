#include "platform/linebreaking.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace linebreaking {

namespace {

bool Chinese(QChar c) { return c.script() == QChar::Script_Han; }

// Punctuation that closes what comes before it: no line starts with it.
bool Closing(QChar c) {
    static const QString kClosing = QStringLiteral("，。！？；：、）」』”’》〉】…,.!?;:)]}%");
    return kClosing.contains(c);
}

// Punctuation that opens what follows it: no line ends with it.
bool Opening(QChar c) {
    static const QString kOpening = QStringLiteral("（「『“‘《〈【([{");
    return kOpening.contains(c);
}

bool Word(QChar c) { return c.isLetterOrNumber() && !Chinese(c); }

// Characters that stand as words of their own (particles, pronouns, prepositions, common adverbs).
// The dictionary splits a word it does not know into single characters (相|册, 上|传, 截|屏), so
// a single character counts as a word only when it is one of these.
bool StandsAlone(QChar c) {
    static const QString kAlone = QStringLiteral(
        "的地得了着过在和与及或您你我他她它们把被给让从向对为是也都就还又再很最更可会能要将来去时中上下里"
        "后前请此这那每等并而则但若如即已才只其之以于至由因所不一到用按点先");
    return kAlone.contains(c);
}

// The places between two Chinese characters that a dictionary of Chinese words sees as between
// two words, each side a word of several characters or one that stands alone.
QList<bool> ChineseWordEnds(QStringView text) {
    QList<bool> out(text.size() + 1, false);
    thread_local std::unique_ptr<icu::BreakIterator> words = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createWordInstance(icu::Locale::getChinese(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    if (!words || text.isEmpty()) return out;
    // Read-only alias of the text: ICU's offsets are the text's own UTF-16 offsets.
    const icu::UnicodeString s(false, reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
    words->setText(s);
    QList<std::pair<qsizetype, qsizetype>> segments;
    for (int32_t start = words->first(), end = words->next(); end != icu::BreakIterator::DONE; start = end, end = words->next())
        segments << std::pair<qsizetype, qsizetype>{start, end};
    const auto whole = [&text](const std::pair<qsizetype, qsizetype>& seg) {
        return seg.second - seg.first > 1 || StandsAlone(text[seg.first]);
    };
    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        const qsizetype at = segments[i].second;
        if (Chinese(text[at - 1]) && Chinese(text[at]) && whole(segments[i]) && whole(segments[i + 1])) out[at] = true;
    }
    return out;
}

// The places inside a short quotation (a name such as “17.相册管理” or 《协议》), kept on one line.
QList<bool> InsideQuotes(QStringView text) {
    constexpr qsizetype kShortQuote = 16;
    QList<bool> out(text.size() + 1, false);
    static const QString kOpen = QStringLiteral("“《「『");
    static const QString kClose = QStringLiteral("”》」』");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype kind = kOpen.indexOf(text[i]);
        if (kind < 0) continue;
        const qsizetype end = text.indexOf(kClose[kind], i + 1);
        if (end < 0 || end - i > kShortQuote) continue;
        for (qsizetype at = i + 2; at < end; ++at) out[at] = true;
        i = end;
    }
    return out;
}

int PlainRank(QStringView text, qsizetype at, bool chineseWordEnd) {
    const QChar a = text[at - 1];
    const QChar b = text[at];
    if (b.isSpace()) return 0;
    if (a.isSpace()) return 1;
    if (Closing(b) || Opening(a)) return 0;
    if (a == QLatin1Char('.') || a == QLatin1Char('/') || a == QLatin1Char('-') || a == QLatin1Char('_'))
        return Word(b) ? 2 : 1;
    if (Closing(a) || Opening(b)) return 1;
    if (Chinese(a) && Chinese(b)) return chineseWordEnd ? 1 : 3;
    if (Chinese(a) != Chinese(b)) return 1;
    return 0;
}

}  // namespace

QList<int> BreakRanks(QStringView text) {
    QList<int> out(text.size(), 0);
    const QList<bool> wordEnds = ChineseWordEnds(text);
    const QList<bool> quoted = InsideQuotes(text);
    for (qsizetype at = 1; at < text.size(); ++at) {
        const int rank = PlainRank(text, at, wordEnds[at]);
        out[at] = rank > 0 && quoted[at] ? 3 : rank;
    }
    return out;
}

int BreakRank(QStringView text, qsizetype at) { return BreakRanks(text)[at]; }

QStringList BreakParagraph(const QString& paragraph, double room, const std::function<double(QStringView)>& width) {
    QStringList lines;
    QString rest = paragraph;
    while (rest.size() > 1 && width(rest) > room) {
        qsizetype fit = 1;
        while (fit < rest.size() && width(QStringView(rest).left(fit + 1)) <= room) ++fit;
        const QList<int> ranks = BreakRanks(rest);
        qsizetype at = fit;
        int best = 4;
        for (qsizetype i = fit; i > 0 && best > 1; --i) {
            if (const int rank = ranks[i]; rank > 0 && rank < best) best = rank, at = i;
        }
        // A break at spaces puts them on neither line.
        QString line = rest.left(at);
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        lines << line;
        rest = rest.mid(at);
        while (!rest.isEmpty() && rest.front() == QLatin1Char(' ')) rest.remove(0, 1);
    }
    return lines << rest;
}

QString BreakText(const QString& text, double room, const std::function<double(QStringView)>& width) {
    QStringList out;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) out << BreakParagraph(paragraph, room, width);
    return out.join(QLatin1Char('\n'));
}

}  // namespace linebreaking
