/*
 * Keeps one current box with its placing function, and a waiting line of box and place pairs. Hide
 * passes the head of that line to show, so boxes appear in the order they were asked for unless
 * one comes First.
 */
#include "platform/ui/hintboxqueue.h"

#include <QWidget>

#include <algorithm>

void HintBoxQueue::show(QWidget* box, std::function<void()> place, Order order) {
    if (!box) return;
    // A First box sends the showing box to the head of the line; any older waiting entry for the
    // new box is nulled, and the next hide drops it.
    if (order == First && m_current && m_current != box && !m_current->isHidden()) {
        // Its placing steps back with it; it comes again once this one has closed.
        for (auto& waiting : m_waiting)
            if (waiting.first == box) waiting.first = nullptr;
        m_waiting.prepend({m_current, m_currentPlace});
        m_current->hide();
        m_current = nullptr;
    }
    if (m_current && m_current != box && !m_current->isHidden()) {
        for (auto& waiting : m_waiting) {
            if (waiting.first == box) {
                waiting.second = std::move(place);
                return;
            }
        }
        m_waiting.append({box, std::move(place)});
        return;
    }
    m_current = box;
    m_currentPlace = place;
    if (place) place();
    box->show();
    box->raise();
}

void HintBoxQueue::hide(QWidget* box) {
    if (!box) return;
    // This also drops entries whose box was destroyed (the QPointer reads null) or that a First
    // call nulled.
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(), [&](const auto& w) { return w.first == box || !w.first; }),
                    m_waiting.end());
    box->hide();
    if (box != m_current) return;
    m_current = nullptr;
    if (m_waiting.isEmpty()) return;
    auto next = m_waiting.takeFirst();
    show(next.first, std::move(next.second));
}
