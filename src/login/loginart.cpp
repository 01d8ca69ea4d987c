/*
 * Paints two pictures into pixmaps of the requested size, each a gradient fill, a fan of faint
 * circles centred on the bottom edge and bold text, without any image files.
 */
#include "login/loginart.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

QPixmap LoginArtwork(const QSize& size, const QString& title) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1f, 0x5f, 0xa8));
    g.setColorAt(1, QColor(0x7f, 0xc4, 0xf0));
    p.fillRect(pm.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(255, 255, 255, 60));
    // Circle i sits 40*i pixels left of the bottom-right corner with radius 60+30*i, so the sixth
    // reaches radius 210; the parts off the pixmap are clipped.
    for (int i = 0; i < 6; ++i) p.drawEllipse(QPoint(size.width() - 40 * i, size.height()), 60 + 30 * i, 60 + 30 * i);
    QFont f = p.font();
    // A quarter of the height, never under 12 pixels: 40 high gives 12, 200 high gives 50.
    f.setPixelSize(qMax(12, size.height() / 4));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect().adjusted(20, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    return pm;
}

QPixmap LoginBannerStill(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xf4, 0xf8, 0xfc));
    g.setColorAt(1, QColor(0xdd, 0xea, 0xf6));
    p.fillRect(pm.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x1f, 0x5f, 0xa8, 40));
    for (int i = 0; i < 5; ++i) p.drawEllipse(QPoint(size.width() - 50 * i, size.height()), 50 + 35 * i, 50 + 35 * i);
    QFont f = p.font();
    f.setPixelSize(qMax(12, size.height() / 7));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x1f, 0x5f, 0xa8, 150));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Tavolin 个人网站"));
    return pm;
}
