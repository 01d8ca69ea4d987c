#pragma once
// A row of pieces after a text that may grow (an album's name in a title row): each group of
// pieces stands at its design left, or a gap after what the row shows before it where that reaches
// farther; the row's last command stays within the row's end, as narrow as its text allows, and
// where even that passes the end (a page narrower than the design's) stands back from it as far
// as the pieces before it leave room.
#include <QList>
#include <QPointer>

class QWidget;

class SpreadRow {
public:
    // lead: the growing text the groups follow.
    explicit SpreadRow(QWidget* lead) : m_lead(lead) {}
    // A group of pieces that move together, at its design left: its first piece's left now.
    void add(const QList<QWidget*>& group);
    // The command kept within the row's end (a group of its own, added last), at most widest wide.
    void keepInside(QWidget* last, int widest);
    // Lays the row out within end (the row's right edge, in the pieces' parent).
    void layOut(int end) const;

private:
    QWidget* m_lead;
    QList<std::pair<QList<QWidget*>, int>> m_groups;
    QWidget* m_last = nullptr;
    int m_widest = 0;
};
