#include "platform/linebreaking.h"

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

}  // namespace

int BreakRank(QStringView text, qsizetype at) {
    const QChar a = text[at - 1];
    const QChar b = text[at];
    if (b.isSpace()) return 0;
    if (a.isSpace()) return 1;
    if (Closing(b) || Opening(a)) return 0;
    if (a == QLatin1Char('.') || a == QLatin1Char('/') || a == QLatin1Char('-') || a == QLatin1Char('_'))
        return Word(b) ? 2 : 1;
    if (Closing(a) || Opening(b)) return 1;
    if (Chinese(a) && Chinese(b)) return 3;
    if (Chinese(a) != Chinese(b)) return 1;
    return 0;
}

QStringList BreakParagraph(const QString& paragraph, double room, const std::function<double(QStringView)>& width) {
    QStringList lines;
    QString rest = paragraph;
    while (rest.size() > 1 && width(rest) > room) {
        qsizetype fit = 1;
        while (fit < rest.size() && width(QStringView(rest).left(fit + 1)) <= room) ++fit;
        qsizetype at = fit;
        int best = 4;
        for (qsizetype i = fit; i > 0 && best > 1; --i) {
            if (const int rank = BreakRank(rest, i); rank > 0 && rank < best) best = rank, at = i;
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
