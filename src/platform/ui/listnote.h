#pragma once
// Words laid over a list's room in place of its rows, for a list that cannot be shown now (the
// service holds it): so an empty grid or an empty page of cells never reads as the member having
// nothing. Centred and wrapped within its host less the insets, it keeps its place as the host is
// resized, and hides while it has nothing to say.
#include <QLabel>
#include <QMargins>

class ListNote : public QLabel {
public:
    // host: the widget whose room it covers (a grid's viewport, a page of cells); insets: the room
    // left free around it (the list's first row, say).
    ListNote(QWidget* host, const QMargins& insets, Qt::Alignment alignment = Qt::AlignCenter);
    // Shows text over the host's rows; the empty text hides the note.
    void say(const QString& text);
    // The words said, whatever lines the room breaks them into.
    const QString& said() const { return m_text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QMargins m_insets;
    QString m_text;
};
