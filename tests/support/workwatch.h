#pragma once
// Watches the work done aside (RunAside and AsideJob, platform/workaside.h) while it lives: how many times
// work ran so, and over how many of them the member saw the wait cursor. Each work is held until
// it has been looked at, so the look falls while it runs.
#include "platform/workaside.h"

#include <QCursor>
#include <QGuiApplication>

#include <condition_variable>
#include <memory>
#include <mutex>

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

// Holds every read begun aside (AsideJob's, or with Reads::Waited those a window waits for,
// RunAside's) before its work while shut, so that what the window does while a read runs can be
// driven; opened, the reads go on. Shared with the reads' threads, which may outlive the test.
class HeldReads {
public:
    enum class Reads { Jobs, Waited };
    explicit HeldReads(Reads which = Reads::Jobs)
        : m_hook(which == Reads::Jobs ? workaside::beforeJobWork : workaside::beforeWaitedWork) {
        m_hook = [gate = m_gate] {
            std::unique_lock lock(gate->mutex);
            ++gate->held;
            gate->opened.wait(lock, [&] { return gate->open; });
            --gate->held;
        };
    }
    ~HeldReads() {
        m_hook = nullptr;
        setOpen(true);
    }
    HeldReads(const HeldReads&) = delete;
    HeldReads& operator=(const HeldReads&) = delete;
    void setOpen(bool open) {
        {
            const std::lock_guard lock(m_gate->mutex);
            m_gate->open = open;
        }
        m_gate->opened.notify_all();
    }
    int held() const {
        const std::lock_guard lock(m_gate->mutex);
        return m_gate->held;
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        int held = 0;
    };
    std::function<void()>& m_hook;
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

}  // namespace testsupport
