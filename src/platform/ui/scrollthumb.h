#pragma once
// Scroll bars whose thumb a member tells from its groove at a glance. The usual style draws the
// thumb lighter than the groove it runs in: a long thumb (a canvas a little taller than its view)
// then reads as groove, and the short grey rest of the groove beyond it as a thumb at the other end.
#include <QProxyStyle>

class QStyleOptionComplex;

namespace scrollthumb {

// The application's style with every scroll bar's thumb drawn darker than its groove, outlined;
// pressed or under the pointer a shade darker still. Everything else as the style draws it.
class ThumbStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

// Makes ThumbStyle the application's style (once, at start).
void Install();

}  // namespace scrollthumb
