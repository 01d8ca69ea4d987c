#pragma once
// A browser that fills a box with the engine's own border outside the box: the previews of a
// site's cell show the page as the site shows it, without a frame around it.
#include "platform/twips.h"
#include "platform/ui/webbrowser.h"

// box already has its size; insetTwips: how far the browser reaches beyond each of its edges.
inline WebBrowser* NewBorderlessBrowser(QWidget* box, int insetTwips = 30) {
    const int inset = twips::ToPixels(insetTwips);
    auto* browser = new WebBrowser(box);
    browser->setGeometry(-inset, -inset, box->width() + 2 * inset, box->height() + 2 * inset);
    return browser;
}
