#pragma once
// Acts on every modal window of type T that comes up while the watcher lives (the modal loop runs
// its timer), once each time one is shown: a test answers or closes a dialog that the code under
// test shows with exec(). A dialog is known by the object itself while it is shown, never by its
// address: a dialog opened on the stack after one that closed lies where the first one did.
//
// A modal window that would hold the test for ever fails it instead, with a message, and is
// closed so that its exec() returns: one the watcher acted on that is still open the wait
// helper's bound (kEventuallyDefaultMs) after the act, and one that no living watcher answers
// that stays up as long.
#include "support/eventually.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class ModalWatcherBase {
public:
    ModalWatcherBase(const ModalWatcherBase&) = delete;
    ModalWatcherBase& operator=(const ModalWatcherBase&) = delete;

protected:
    ModalWatcherBase() { living().push_back(this); }
    virtual ~ModalWatcherBase() { std::erase(living(), this); }
    virtual bool answers(QWidget* window) const = 0;

    // Whether some living watcher answers the window.
    static bool answered(QWidget* window) {
        const std::vector<ModalWatcherBase*>& all = living();
        return std::any_of(all.cbegin(), all.cend(), [window](const ModalWatcherBase* w) { return w->answers(window); });
    }
    // Fails the running test, naming the window and why it was closed, and closes it.
    static void failAndClose(QWidget* window, const char* why, int boundMs) {
        ADD_FAILURE() << "a modal " << window->metaObject()->className() << " \""
                      << window->windowTitle().toStdString() << "\" " << why << " after " << boundMs
                      << " ms; closed it";
        if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
        else window->close();
        // A window that refuses to close is hidden, which ends its exec() too.
        if (window->isVisible()) window->hide();
    }

private:
    static std::vector<ModalWatcherBase*>& living() {
        static std::vector<ModalWatcherBase*> all;
        return all;
    }
};

// Counts the windows a helper answers in its own way (the window tour's visits) as answered while
// it lives.
class ModalAnswerer : public ModalWatcherBase {
public:
    explicit ModalAnswerer(std::function<bool(QWidget*)> answers) : m_answers(std::move(answers)) {}

protected:
    bool answers(QWidget* window) const override { return m_answers(window); }

private:
    std::function<bool(QWidget*)> m_answers;
};

template <class T>
class ModalWatcher : public ModalWatcherBase {
public:
    // boundMs: how long a window may hold the test as above.
    explicit ModalWatcher(std::function<void(T*)> act, int boundMs = kEventuallyDefaultMs)
        : m_act(std::move(act)), m_boundMs(boundMs) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(20);
    }
    // How many windows of type T came up.
    int seen() const { return m_seen; }

protected:
    bool answers(QWidget* window) const override { return dynamic_cast<T*>(window); }

private:
    void look() {
        // The window acted on is done with once it is hidden or gone; shown again, it is acted on
        // again.
        if (m_acted && !m_acted->isVisible()) m_acted = nullptr;
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* w = dynamic_cast<T*>(modal); w && w != m_acted) {
            m_acted = w;
            m_actedAt.start();
            ++m_seen;
            m_act(w);
            return;
        }
        if (m_acted && m_actedAt.hasExpired(m_boundMs)) {
            QWidget* still = m_acted;
            m_acted = nullptr;
            failAndClose(still, "stayed open after the test acted on it", m_boundMs);
            return;
        }
        if (!modal || answered(modal)) {
            m_foreign = nullptr;
        } else if (modal != m_foreign) {
            m_foreign = modal;
            m_foreignSince.start();
        } else if (m_foreignSince.hasExpired(m_boundMs)) {
            m_foreign = nullptr;
            failAndClose(modal, "that no watcher answers stayed up", m_boundMs);
        }
    }

    std::function<void(T*)> m_act;
    int m_boundMs;
    QTimer m_timer;
    int m_seen = 0;
    QPointer<QWidget> m_acted;  // the window acted on last, while it stays shown
    QElapsedTimer m_actedAt;
    QPointer<QWidget> m_foreign;  // a modal window no watcher answers, while it stays the active one
    QElapsedTimer m_foreignSince;
};

}  // namespace testsupport
