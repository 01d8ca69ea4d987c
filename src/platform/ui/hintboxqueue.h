#pragma once
// The hint boxes of one window, shown one at a time: a box asked for while another shows waits
// until the ones before it have closed.
#include <QList>
#include <QPointer>

#include <functional>
#include <utility>

class QWidget;

class HintBoxQueue {
public:
    // Shows box (place runs just before, to put it where it belongs then), at once when no other
    // box of the queue shows. A box that answers what the member just did comes first: the box
    // showing steps back to the head of the waiting line.
    enum Order { Queued, First };
    void show(QWidget* box, std::function<void()> place = {}, Order order = Queued);
    // Hides box, or takes it out of the waiting line, and shows the next waiting box.
    void hide(QWidget* box);

private:
    QPointer<QWidget> m_current;
    std::function<void()> m_currentPlace;
    QList<std::pair<QPointer<QWidget>, std::function<void()>>> m_waiting;
};
