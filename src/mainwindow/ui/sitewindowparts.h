#pragma once
// What the site window's files share: twips at the widget, the browsers' frame and the painted
// pictures of its buttons.
#include "platform/twips.h"

#include <QWidget>

class QColor;
class QIcon;
class WebBrowser;

namespace sitewindowparts {

// The viewport's top (twips) with the tutorial panel closed.
constexpr int kFrameTop = 2295;

inline int P(double twipsValue) { return twips::ToPixels(twipsValue); }

inline void SetTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(P(left), P(top), P(width), P(height));
}

// The hint box's design (twips): its height, its text's height, and the tops of its check box
// and its close command under the text. A text of more lines makes them lower (sitewindowhint.cpp).
constexpr int kHintBoxHeight = 1560, kHintTextHeight = 960, kHintCheckTop = 1125, kHintCloseTop = 1095;

// The browsers' frame: a browser sits at (-30, -30) twips inside its box and is that much larger
// on every side, so its frame falls outside the box and the page starts at the box's corner.
constexpr int kBrowserFrame = 30;

// How often, at most, the site's browsers draw a page's animation (milliseconds): every frame of
// an animated cell goes through the page's renderer, the engine's compositor and the window's
// software drawing, so the 60 frames a second the engine would make keep a core busy.
constexpr int kSiteFrameIntervalMs = 100;

// A browser of the site: silent, no scroll bars, its page inset by the frame.
WebBrowser* NewFramedBrowser(QWidget* parent);

void SetBackColor(QWidget* w, const QColor& c);

// The small pictures of the cell buttons.
enum class ButtonPicture { Edit, Colour, Previous, Next, Close, Free, Renew };

QIcon PaintedIcon(ButtonPicture kind, int size = 16);

}  // namespace sitewindowparts
