#pragma once
// Sends many browsers on a scrolling canvas to their pages, those in sight first: while a page in
// sight is not in, no page out of sight loads, since it would share the engine's renderers and
// this thread with the pages the member looks at. A page that comes into sight is sent at once; a
// page out of sight still loading then is stopped and waits again; once every page in sight is
// in, the others go. In sight is the browser's own flag (BrowserSight sets it).
#include <QList>
#include <QObject>
#include <QString>

class WebBrowser;

class SightFirstLoads : public QObject {
public:
    explicit SightFirstLoads(QObject* parent = nullptr);

    // Takes on a browser and its page (an address or a local file, as for WebBrowser::Navigate).
    void add(WebBrowser* browser, const QString& page);
    // Sends the pages in sight, and the others by the rule above from now on.
    void start();
    // How many pages are in: their first load after their last sending ended.
    int loaded() const { return m_loaded; }

private:
    enum class State { Waiting, Sent, In };
    struct Entry {
        WebBrowser* browser = nullptr;
        QString page;
        State state = State::Waiting;
        // Stopped once: the engine may still report the end of that load, which is not the page.
        bool stopped = false;
        bool startedSinceSent = false;
    };
    void send(Entry& e);
    void update();
    void pass();
    void loadStarted(WebBrowser* browser);
    void loadEnded(WebBrowser* browser);
    Entry* find(WebBrowser* browser);

    QList<Entry> m_entries;
    int m_loaded = 0;
    bool m_started = false;
    bool m_updating = false;
    bool m_again = false;  // a report came while a pass ran
};
