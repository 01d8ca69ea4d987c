/*
 * Moves each added browser's entry through Waiting, Sent and In. Its sight flag, its page's load
 * start and its document's completion all lead back to update, which runs pass until no report
 * comes during one. Pass first sends every waiting page in sight. Then, while a page in sight is
 * not yet in, it stops pages out of sight that were sent; once none is pending, it sends the
 * waiting ones.
 */
#include "platform/ui/sightloads.h"

#include "platform/ui/webbrowser.h"

#include <QWebEnginePage>

SightFirstLoads::SightFirstLoads(QObject* parent) : QObject(parent) {}

void SightFirstLoads::add(WebBrowser* browser, const QString& page) {
    m_entries.append({browser, page});
    connect(browser, &WebBrowser::inSightChanged, this, [this] { update(); });
    connect(browser->page(), &QWebEnginePage::loadStarted, this, [this, browser] { loadStarted(browser); });
    connect(browser, &WebBrowser::documentComplete, this, [this, browser] { loadEnded(browser); });
}

void SightFirstLoads::start() {
    m_started = true;
    update();
}

SightFirstLoads::Entry* SightFirstLoads::find(WebBrowser* browser) {
    for (Entry& e : m_entries)
        if (e.browser == browser) return &e;
    return nullptr;
}

void SightFirstLoads::send(Entry& e) {
    e.state = State::Sent;
    e.startedSinceSent = false;
    e.browser->Navigate(e.page);
}

void SightFirstLoads::update() {
    if (!m_started) return;
    // Sending or stopping a page may report back at once: the pass under way runs again.
    if (m_updating) {
        m_again = true;
        return;
    }
    m_updating = true;
    do {
        m_again = false;
        pass();
    } while (m_again);
    m_updating = false;
}

void SightFirstLoads::pass() {
    bool inSightPending = false;
    for (Entry& e : m_entries) {
        // An In page counts no more: with two pages in sight, one In and one Sent, inSightPending
        // stays true and pages out of sight stay stopped.
        if (e.state == State::In || !e.browser->inSight()) continue;
        inSightPending = true;
        if (e.state == State::Waiting) send(e);
    }
    for (Entry& e : m_entries) {
        if (e.state == State::In || e.browser->inSight()) continue;
        if (inSightPending && e.state == State::Sent) {
            e.state = State::Waiting;
            e.stopped = true;
            e.browser->Stop();
        } else if (!inSightPending && e.state == State::Waiting) {
            send(e);
        }
    }
}

void SightFirstLoads::loadStarted(WebBrowser* browser) {
    // Only a load started after the latest sending sets the flag, so loadEnded can tell the new
    // load from the late end of a stopped one.
    if (Entry* e = find(browser); e && e->state == State::Sent) e->startedSinceSent = true;
}

void SightFirstLoads::loadEnded(WebBrowser* browser) {
    Entry* e = find(browser);
    // A page waiting was stopped; a page stopped before may report that load's end after its
    // sending again, before its new load started.
    if (!e || e->state != State::Sent || (e->stopped && !e->startedSinceSent)) return;
    e->state = State::In;
    ++m_loaded;
    update();
}
