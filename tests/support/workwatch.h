#pragma once
// Watches the work done aside (RunAside and AsideJob, platform/workaside.h) while it lives: how many times
// work ran so, and over how many of them the member saw the wait cursor. Each work is held until
// it has been looked at, so the look falls while it runs.
#include "platform/workaside.h"

#include <QCursor>
#include <QGuiApplication>

namespace testsupport {

class WorkWatch {
public:
    WorkWatch() {
        workaside::whileWorking = [this] {
            ++m_works;
            const QCursor* cursor = QGuiApplication::overrideCursor();
            // The wait cursor where input is held, the busy one where the window goes on answering.
            if (cursor && (cursor->shape() == Qt::WaitCursor || cursor->shape() == Qt::BusyCursor)) ++m_waiting;
        };
    }
    ~WorkWatch() { workaside::whileWorking = nullptr; }
    WorkWatch(const WorkWatch&) = delete;
    WorkWatch& operator=(const WorkWatch&) = delete;

    int works() const { return m_works; }
    int waiting() const { return m_waiting; }

private:
    int m_works = 0;
    int m_waiting = 0;
};

}  // namespace testsupport
