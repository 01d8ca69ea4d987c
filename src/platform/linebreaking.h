#pragma once
// Lines of a message for a box of a given width: a line ends between words (after punctuation, at
// a space, where Chinese meets Latin letters or digits, or between two Chinese words as a
// dictionary splits the sentence), else after a dot of an address, and between two Chinese
// characters of one word only when nothing else fits. A line never starts with closing punctuation
// nor ends with an opening one, and a short quoted name (“17.相册管理”) stays on one line.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace linebreaking {

// A box's text is as wide as a sentence of this many Chinese characters.
inline constexpr int kSentenceChars = 30;

// How well a line may end between text[at - 1] and text[at]: 0 nowhere, 1 between words, 2 after
// a dot of an address, 3 between two Chinese characters (maybe of one word). 0 < at < text.size().
int BreakRank(QStringView text, qsizetype at);
// The ranks of every place of text at once (index at, as BreakRank; index 0 is 0).
QList<int> BreakRanks(QStringView text);

// One paragraph broken into lines no wider than room as width measures them: each line as long as
// it fits, ending at the best place of the fewest rank within it (the last such), or where its
// room ends when it holds none. The spaces at a break are dropped.
QStringList BreakParagraph(const QString& paragraph, double room, const std::function<double(QStringView)>& width);
// Each paragraph of text (its lines end with "\n") broken the same way, joined with "\n".
QString BreakText(const QString& text, double room, const std::function<double(QStringView)>& width);

}  // namespace linebreaking
