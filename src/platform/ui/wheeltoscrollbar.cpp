#include "platform/ui/wheeltoscrollbar.h"

#include "platform/ui/webbrowser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>

#include <algorithm>

int WheelStepPixels() { return QApplication::wheelScrollLines() * 20; }

namespace {

// Hands a turn that from leaves on up its parents until one takes it, as the application does with
// a turn its window system sent.
void HandOn(QWidget* from, const QWheelEvent& turn) {
    for (QWidget* w = from->parentWidget(); w; w = w->parentWidget()) {
        QWheelEvent e(w->mapFromGlobal(turn.globalPosition()), turn.globalPosition(), turn.pixelDelta(), turn.angleDelta(),
                      turn.buttons(), turn.modifiers(), turn.phase(), turn.inverted(), Qt::MouseEventNotSynthesized,
                      turn.pointingDevice());
        if (QCoreApplication::sendEvent(w, &e) && e.isAccepted()) return;
        if (w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation)) return;
    }
}

}  // namespace

WheelToScrollBar::WheelToScrollBar(QScrollBar* bar, std::initializer_list<QWidget*> areas, int unitsPerPixel)
    : QObject(bar), m_bar(bar), m_unitsPerPixel(unitsPerPixel) {
    for (QWidget* area : areas) area->installEventFilter(this);
}

void WheelToScrollBar::watch(WebBrowser* browser) {
    m_browsers.insert(browser->view(), browser);
    browser->watchSurface(this);
    connect(browser, &WebBrowser::documentComplete, this, [this, browser](bool) { learnScrolling(browser); });
}

void WheelToScrollBar::watchStrip(WebBrowser* browser) {
    m_browsers.insert(browser->view(), browser);
    m_strips.insert(browser);
    browser->watchSurface(this);
}

bool WheelToScrollBar::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::Wheel) return false;
    // A surface's parent is its browser's view; over the canvas areas no browser is found.
    WebBrowser* over = watched->parent() ? m_browsers.value(watched->parent()) : nullptr;
    auto* wheel = static_cast<QWheelEvent*>(e);
    const int dy = wheel->angleDelta().y();
    if (over && !m_strips.contains(over) && canUse(over, dy)) return false;
    if (dy == 0) return false;
    if (atEnd(dy)) {
        // Nothing left to move this way: the turn goes on to what the canvas lies in (a scrolled
        // body), as a scroll area's does. Over the canvas it goes on up the parents by itself; a
        // page would keep it.
        m_pendingDelta = 0;
        if (!over) return false;
        HandOn(over->view(), *wheel);
        return true;
    }
    // A notch is 120; a fine wheel sends less at a time, counted until the step is whole.
    m_pendingDelta += wheel->angleDelta().y();
    const int units = -m_pendingDelta * WheelStepPixels() * m_unitsPerPixel / 120;
    m_pendingDelta -= -units * 120 / (WheelStepPixels() * m_unitsPerPixel);
    // One turn moves a page at most, as a scroll bar's own wheel does.
    m_bar->setValue(m_bar->value() + std::clamp(units, -m_bar->pageStep(), m_bar->pageStep()));
    return true;
}

bool WheelToScrollBar::atEnd(int dy) const {
    if (!m_bar->isEnabled() || !m_bar->isVisibleTo(m_bar->window())) return true;
    return dy < 0 ? m_bar->value() >= m_bar->maximum() : m_bar->value() <= m_bar->minimum();
}

bool WheelToScrollBar::canUse(WebBrowser* browser, int dy) const {
    if (m_scrollingParts.contains(browser)) return true;
    if (!m_rootMayScroll.contains(browser) || dy == 0) return false;
    const QWebEnginePage* page = browser->page();
    if (!page) return false;
    const double top = page->scrollPosition().y();
    const double room = page->contentsSize().height() - browser->view()->height();
    return dy > 0 ? top > 0.5 : top < room - 0.5;
}

void WheelToScrollBar::learnScrolling(WebBrowser* browser) {
    m_rootMayScroll.remove(browser);
    m_scrollingParts.remove(browser);
    // 1: the root may scroll (not hidden); 2: an element of the page scrolls. A frame's page
    // comes from another host, which the window cannot measure, nor learn when the frame is at
    // the end of its range: turns over it scroll the canvas, the frame scrolls by its own bar.
    static const QString kScript = QStringLiteral(
        "(function(){var d=document.documentElement,b=document.body;if(!d)return 0;"
        "var hidden=function(e){return e&&getComputedStyle(e).overflowY=='hidden';};"
        "var out=(!hidden(d)&&!hidden(b))?1:0;"
        "var all=b?b.getElementsByTagName('*'):[];"
        "for(var i=0;i<all.length;i++){var e=all[i];if(e.scrollHeight>e.clientHeight+1){"
        "var o=getComputedStyle(e).overflowY;if(o=='auto'||o=='scroll')return out|2;}}"
        "return out;})()");
    QPointer<WebBrowser> guard(browser);
    browser->readPage(kScript, [this, guard](const QVariant& found) {
        if (!guard) return;
        if (found.toInt() & 1) m_rootMayScroll.insert(guard.data());
        if (found.toInt() & 2) m_scrollingParts.insert(guard.data());
    });
}
