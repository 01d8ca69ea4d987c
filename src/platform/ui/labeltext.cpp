#include "platform/ui/labeltext.h"

#include "platform/linebreaking.h"

#include <QEvent>
#include <QStringList>
#include <QVariant>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace labeltext {

namespace {
// The property under which ShowBroken keeps a label's words beside the lines it made of them.
constexpr char kWholeText[] = "tavolinWholeText";
}  // namespace

double SentenceWidth(const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(QString(linebreaking::kSentenceChars, QChar(0x4E2D)));
}

QString Break(const QFont& font, const QString& text, double room) {
    const QFontMetricsF fm(font);
    return linebreaking::BreakText(text, room, [&fm](QStringView s) { return fm.horizontalAdvance(s.toString()); });
}

int WidestLine(const QFont& font, const QString& text) {
    const QFontMetricsF fm(font);
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return int(std::ceil(widest));
}

int LinesHeight(const QFont& font, const QString& text) {
    // As a label measures its plain text; wide enough that nothing wraps.
    constexpr int kUnbounded = 1 << 20;
    return QFontMetrics(font).boundingRect(QRect(0, 0, kUnbounded, kUnbounded), Qt::AlignLeft | Qt::AlignTop, text).height();
}

void ShowElided(QLabel* label, const QString& text) {
    const QMargins m = label->contentsMargins();
    const int room = label->width() - m.left() - m.right() - 2 * label->margin();
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, room);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

void ShowBroken(QLabel* label, const QString& text) {
    const QMargins m = label->contentsMargins();
    // Two pixels of air: the lines are measured in fractions, a label lays out whole pixels.
    const double room = std::max(1, label->width() - m.left() - m.right() - 2 * label->margin() - 2);
    label->setWordWrap(false);
    const QString broken = Break(label->font(), text, room);
    label->setText(broken);
    // Kept with the lines they became, so a later setText of other words is not taken for them.
    label->setProperty(kWholeText, QStringList{text, broken});
}

QString WordsShown(const QLabel* label) {
    if (const auto* broken = qobject_cast<const BrokenLabel*>(label)) return broken->wholeText();
    const QStringList kept = label->property(kWholeText).toStringList();
    return kept.size() == 2 && kept.at(1) == label->text() ? kept.at(0) : label->text();
}

}  // namespace labeltext

BrokenLabel::BrokenLabel(const QString& text, QWidget* parent) : QLabel(parent), m_whole(text) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    breakAgain();
}

void BrokenLabel::setWholeText(const QString& text) {
    m_whole = text;
    breakAgain();
    updateGeometry();
}

QString BrokenLabel::brokenFor(int width) const {
    const QMargins m = contentsMargins();
    // Two pixels of air: the lines are measured in fractions, a label lays out whole pixels.
    const double room = std::max(1, width - m.left() - m.right() - 2 * margin() - 2);
    return labeltext::Break(font(), m_whole, room);
}

int BrokenLabel::chosenWidth() const {
    const QMargins m = contentsMargins();
    const int extra = m.left() + m.right() + 2 * margin() + 2;
    // One sentence wide, or as wide as its widest line when that is less.
    return std::min(labeltext::WidestLine(font(), m_whole), int(std::ceil(labeltext::SentenceWidth(font())))) + extra;
}

QSize BrokenLabel::sizeHint() const {
    const int width = chosenWidth();
    return {width, heightForWidth(width)};
}

// No narrower than it would be by choice: a window sizes itself by its minimum, and a narrower
// label would ask for many more lines.
QSize BrokenLabel::minimumSizeHint() const { return sizeHint(); }

int BrokenLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    // Asked of less room than one character (a frame a window squeezes to nothing by its own sums),
    // it answers for the width it would choose: no breaking shows a word whole there, and a tower of
    // single characters would push the window's other parts off it.
    const int extra = m.left() + m.right() + 2 * margin() + 2;
    if (width - extra < QFontMetrics(font()).horizontalAdvance(QChar(0x4E2D))) width = chosenWidth();
    return labeltext::LinesHeight(font(), brokenFor(width)) + m.top() + m.bottom() + 2 * margin();
}

void BrokenLabel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    breakAgain();
}

void BrokenLabel::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange) breakAgain();
}

void BrokenLabel::breakAgain() {
    const QString lines = brokenFor(width() > 0 && testAttribute(Qt::WA_Resized) ? width() : sizeHint().width());
    if (lines != text()) setText(lines);
}
