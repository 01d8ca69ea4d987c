/*
 * Draws each scroll bar as the wrapped style does, then paints an outlined, rounded thumb over its
 * slider rectangle in the palette's Mid colour, a shade darker while it is pressed or under the
 * pointer. Install wraps whatever style the application uses once.
 */
#include "platform/ui/scrollthumb.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionSlider>

namespace scrollthumb {

void ThumbStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const {
    // The base draws the whole bar first, so the thumb painted below lies over the style's own.
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // Only a scroll bar with a slider part and a range to scroll gets the overlay; with maximum
    // equal to minimum it is left as drawn.
    if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider) || bar->maximum <= bar->minimum) return;
    const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    if (thumb.isEmpty()) return;
    const bool enabled = bar->state & State_Enabled;
    const bool active = enabled && (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_Sunken | State_MouseOver));
    QColor fill = bar->palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Mid);
    if (active) fill = fill.darker(115);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(bar->palette.color(QPalette::Dark), 1));
    painter->setBrush(fill);
    // Inset across the bar, so the groove shows on both sides of it.
    const QRectF body = bar->orientation == Qt::Horizontal ? QRectF(thumb).adjusted(0.5, 2.5, -0.5, -2.5)
                                                           : QRectF(thumb).adjusted(2.5, 0.5, -2.5, -0.5);
    painter->drawRoundedRect(body, 2, 2);
    painter->restore();
}

void Install() {
    // A style that is already the proxy is kept, so a second call does not wrap it again.
    if (dynamic_cast<ThumbStyle*>(QApplication::style())) return;
    // The proxy takes over the style in use, whatever the platform chose.
    QApplication::setStyle(new ThumbStyle(QApplication::style()->name()));
}

}  // namespace scrollthumb
