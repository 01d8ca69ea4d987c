#pragma once
// The mouse wheel over a canvas that its own scroll bar moves (not a scroll area), with web views
// on it: a web view keeps every wheel turn its page gets, used or not, so without this a turn over
// a page that cannot scroll would move nothing. Every window that scrolls moves by one step a
// notch, whatever units its bar counts in: the step of Qt's scroll areas.
#include <QHash>
#include <QObject>
#include <QSet>

#include <initializer_list>

class QScrollBar;
class QWidget;
class WebBrowser;

// Hands the wheel turns over a scrolling canvas of web views to the canvas's scroll bar: turns over
// the canvas around the views, and turns over a view's page that cannot use them. The engine keeps
// every turn over a page, used or not, so the turns are taken before the page's drawing surface
// gets them; a page whose root can still scroll the turn's way, or one with a scrolling element
// (learnt by a script once the page has loaded), keeps its own.
// The pixels a notch of the wheel moves what scrolls: the platform's lines a notch, of the 20 pixels
// a line that Qt's scroll areas take.
int WheelStepPixels();

class WheelToScrollBar : public QObject {
public:
    // unitsPerPixel: what the bar counts a pixel as (15 for a bar in twips). A turn over one of
    // areas, or passed on to one of them by what lies on it, moves the bar; once the bar is at its
    // end the turn goes on to what the areas lie in.
    WheelToScrollBar(QScrollBar* bar, std::initializer_list<QWidget*> areas, int unitsPerPixel);

    void watch(WebBrowser* browser);
    // A strip that shows its page's one screen (an advertisement's): its page never keeps a turn,
    // though the page may run a pixel past the strip.
    void watchStrip(WebBrowser* browser);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Whether the page under a turn (dy > 0 up) can use it. Its root is judged as the turn comes,
    // from the page's size and place as the engine last drew them, against the box the page has
    // now: a page loaded out of sight was measured in a view only a few pixels high, and a page at
    // the end of its range has no use for a turn further on.
    bool canUse(WebBrowser* browser, int dy) const;
    // Whether the bar has nothing left to move the turn's way (none at all when it is off).
    bool atEnd(int dy) const;
    void learnScrolling(WebBrowser* browser);

    QScrollBar* m_bar;
    int m_unitsPerPixel;
    int m_pendingDelta = 0;  // of a fine wheel's turns, less than a notch so far
    QHash<QObject*, WebBrowser*> m_browsers;  // by view
    QSet<WebBrowser*> m_rootMayScroll;
    QSet<WebBrowser*> m_scrollingParts;
    QSet<WebBrowser*> m_strips;
};
