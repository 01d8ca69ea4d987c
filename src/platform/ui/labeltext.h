#pragma once
// How labels fit their texts. Text broken into lines as the program's message boxes break it
// (platform/linebreaking.h): between words, never inside a word such as 网络, for a room measured
// in a widget's font; labels that run over several lines use BrokenLabel, so a label and a box
// break a sentence alike. A line too long for its label ends in an ellipsis, whole in the tip.
#include <QLabel>
#include <QString>

class QFont;

namespace labeltext {

// The width of a message box's sentence in font: linebreaking::kSentenceChars Chinese characters.
double SentenceWidth(const QFont& font);
// text (its lines end with "\n") broken for a room of that many pixels in font.
QString Break(const QFont& font, const QString& text, double room);
// The width of the widest line of text in font, in whole pixels.
int WidestLine(const QFont& font, const QString& text);
// The height text (its lines end with "\n") takes as a label paints it in font: each line as high
// as the fonts that draw it make it (a Chinese line, drawn in a fallback font, is higher than a
// Latin one), not the font's own line height times the lines.
int LinesHeight(const QFont& font, const QString& text);
// Shows text on one line of label: whole where it fits, else cut at its right end with an ellipsis,
// and then whole in the label's tool tip.
void ShowElided(QLabel* label, const QString& text);
// Shows text in a label placed at its size (a hint box's, a status line's) broken into lines as
// a message box breaks it, for the label's width: between words, never inside one such as 上传.
// The label wraps no more by itself; set its size first.
void ShowBroken(QLabel* label, const QString& text);
// The words a label shows, before any breaking into lines (a BrokenLabel's or ShowBroken's text).
QString WordsShown(const QLabel* label);

}  // namespace labeltext

// A label of several lines that breaks its text as a message box does, for the width it is given:
// as wide as a message box's sentence when it has the choice, its height following its lines.
class BrokenLabel : public QLabel {
    Q_OBJECT
public:
    explicit BrokenLabel(const QString& text, QWidget* parent = nullptr);
    // The text before breaking; the label shows it broken.
    void setWholeText(const QString& text);
    QString wholeText() const { return m_whole; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QString brokenFor(int width) const;
    int chosenWidth() const;
    void breakAgain();

    QString m_whole;
};
