/*
 * Lays groups of widgets along a row after m_lead. Each group keeps its recorded left x unless the
 * shown widgets before it reach past it, in which case it is pushed right to 6 beyond them. The
 * last widget may then be narrowed or moved to end by end.
 */
#include "platform/ui/spreadrow.h"

#include <QWidget>

#include <algorithm>

namespace {
constexpr int kSpreadGap = 6;
}

void SpreadRow::add(const QList<QWidget*>& group) {
    if (!group.isEmpty()) m_groups.append({group, group.front()->x()});
}

void SpreadRow::keepInside(QWidget* last, int widest) {
    add({last});
    m_last = last;
    m_widest = widest;
}

void SpreadRow::layOut(int end) const {
    int right = m_lead->geometry().right();
    int beforeLast = right;
    for (const auto& [group, left] : m_groups) {
        // Holds the right edge reached before the last widget's own group, the limit it may move
        // left to.
        if (group.front() == m_last) beforeLast = right;
        const int dx = std::max(left, right + kSpreadGap) - group.front()->x();
        for (QWidget* w : group) w->move(w->x() + dx, w->y());
        for (QWidget* w : group)
            if (!w->isHidden()) right = std::max(right, w->geometry().right());
    }
    if (!m_last) return;
    // The last widget takes the room up to end, at least its size hint and at most widest; if that
    // still overflows, it moves left, but not into the gap after what comes before it.
    const int width = std::clamp(end - m_last->x(), m_last->sizeHint().width(), m_widest);
    if (m_last->x() + width > end) m_last->move(std::max(beforeLast + kSpreadGap, end - width), m_last->y());
    m_last->resize(width, m_last->height());
}
