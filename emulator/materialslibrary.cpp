/*
 * Emulates a library of picture materials. A chooser page lists six backgrounds (bj) or five
 * foregrounds (qj) for a numbered cell, and each entry's PNG is drawn on request rather than
 * stored. ServeMaterialsLibrary routes a path to MaterialPage, to Picture, or to the .swf movie.
 * The page's size hint and the image itself both come from PictureSize, so the two agree. Every
 * drawing function paints a w × h area and seeds its own Scatter, so a given request yields the
 * same image each time.
 */
#include "emulator/materialslibrary.h"

#include "emulator/demomovie.h"

#include "site/sitemodel.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace emu {

namespace {

// Every page and picture address hangs under this folder. MaterialPage builds entry addresses that
// the patterns in ServeMaterialsLibrary match again.
const QString kFolder = QStringLiteral("/pwtd/sc01/");

// The same scattering on every request: a small linear congruential sequence from a fixed seed.
class Scatter {
public:
    explicit Scatter(quint32 seed) : m_state(seed) {}
    double next() {
        // The state wraps modulo 2^32 through unsigned overflow, which is well defined in C++.
        m_state = m_state * 1664525u + 1013904223u;
        // Keeps the top 24 bits and divides by 2^24, so results lie in [0, 1) and never reach 1.0.
        return double(m_state >> 8) / double(1u << 24);
    }

private:
    quint32 m_state;
};

// ---- backgrounds: they fill the whole cell

void DrawSky(QPainter& p, double w, double h) {
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(70, 140, 220));
    sky.setColorAt(1, QColor(190, 225, 250));
    p.fillRect(QRectF(0, 0, w, h), sky);
    p.setPen(Qt::NoPen);
    // The fixed seed puts the clouds in the same places on every request and at every size, scaled
    // to w and h.
    Scatter s(7);
    // The puff radius is 12% of the shorter side, but at least 6 px. For example, 200 × 100 gives
    // r = 12.
    const double r = std::max(6.0, std::min(w, h) * 0.12);
    for (int cloud = 0; cloud < 4; ++cloud) {
        // Cloud centres stay within 10–90% of the width and 15–75% of the height.
        const double cx = w * (0.1 + 0.8 * s.next()), cy = h * (0.15 + 0.6 * s.next());
        for (int puff = 0; puff < 5; ++puff) {
            // Alpha rises 150, 170 … 230 from the first puff to the last, so later puffs show more
            // strongly where they overlap.
            p.setBrush(QColor(255, 255, 255, 150 + puff * 20));
            // Puffs step 0.6 r sideways, from −1.2 r to +1.2 r around the centre. Odd puffs are
            // raised by 0.25 r and even ones lowered by 0.1 r.
            p.drawEllipse(QPointF(cx + (puff - 2) * r * 0.6, cy + (puff % 2 ? -r * 0.25 : r * 0.1)), r * 0.7, r * 0.5);
        }
    }
}

void DrawSunset(QPainter& p, double w, double h) {
    // The horizon sits at 60% of the height. The sky, the sun and the glitter are all placed
    // relative to it.
    const double horizon = h * 0.6;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(70, 40, 110));
    sky.setColorAt(0.55, QColor(230, 100, 80));
    sky.setColorAt(1, QColor(255, 190, 90));
    p.fillRect(QRectF(0, 0, w, horizon), sky);
    // The sun is centred on the horizon line. Its gradient is filled only over the sky rectangle,
    // so just its upper half shows.
    QRadialGradient sun(QPointF(w / 2, horizon), std::min(w, h) * 0.22);
    sun.setColorAt(0, QColor(255, 245, 200));
    sun.setColorAt(0.5, QColor(255, 210, 110, 220));
    sun.setColorAt(1, QColor(255, 170, 80, 0));
    p.fillRect(QRectF(0, 0, w, horizon), sun);
    QLinearGradient sea(0, horizon, 0, h);
    sea.setColorAt(0, QColor(60, 70, 120));
    sea.setColorAt(1, QColor(20, 30, 60));
    p.fillRect(QRectF(0, horizon, w, h - horizon), sea);
    // The sun's glitter on the waves, narrowing towards the shore.
    Scatter s(11);
    for (int i = 0; i < 40; ++i) {
        const double y = horizon + (h - horizon) * s.next();
        // The spread grows with depth: 5% of w at the horizon plus half the depth below it. With w
        // = 200, a stroke 20 px below the horizon gets 10 + 10 = 20.
        const double spread = w * 0.05 + (y - horizon) * 0.5;
        const double x = w / 2 + (s.next() - 0.5) * spread;
        // The pen scales with height (h/150) but is never thinner than 1 px.
        p.setPen(QPen(QColor(255, 200, 120, 160), std::max(1.0, h / 150)));
        p.drawLine(QPointF(x - spread * 0.08, y), QPointF(x + spread * 0.08, y));
    }
}

void DrawMeadow(QPainter& p, double w, double h) {
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(120, 180, 235));
    sky.setColorAt(1, QColor(220, 240, 250));
    p.fillRect(QRectF(0, 0, w, h), sky);
    p.setPen(Qt::NoPen);
    // Fills from the bottom edge up to a curve that starts at fraction top of h, bends up by bump
    // near 30% of the width and down near 60%, and ends at top − bump/2 on the right.
    const auto hill = [&](double top, double bump, const QColor& colour) {
        QPainterPath path(QPointF(0, h));
        path.lineTo(0, h * top);
        path.cubicTo(QPointF(w * 0.3, h * (top - bump)), QPointF(w * 0.6, h * (top + bump)), QPointF(w, h * (top - bump / 2)));
        path.lineTo(w, h);
        path.closeSubpath();
        p.setBrush(colour);
        p.drawPath(path);
    };
    hill(0.5, 0.12, QColor(110, 170, 90));
    // Drawn second, so the lower, darker hill covers the foot of the first.
    hill(0.68, 0.1, QColor(70, 140, 60));
    Scatter s(23);
    // Flower radius is 1/90 of the shorter side, at least 1 px.
    const double r = std::max(1.0, std::min(w, h) / 90);
    for (int i = 0; i < 60; ++i) {
        // Indices not divisible by 3 (two in three) are yellow, the rest white. All flowers fall
        // in the bottom quarter of the picture.
        p.setBrush(i % 3 ? QColor(255, 240, 120) : QColor(250, 250, 250));
        p.drawEllipse(QPointF(w * s.next(), h * (0.75 + 0.25 * s.next())), r, r);
    }
}

void DrawNight(QPainter& p, double w, double h) {
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(10, 15, 45));
    sky.setColorAt(1, QColor(40, 50, 100));
    p.fillRect(QRectF(0, 0, w, h), sky);
    p.setPen(Qt::NoPen);
    Scatter s(5);
    for (int i = 0; i < 120; ++i) {
        // Star radii run from 0.5 up to just under 1.7.
        const double r = 0.5 + s.next() * 1.2;
        // Alpha runs from 120 up to 254, because next() stays below 1.
        p.setBrush(QColor(255, 255, 230, 120 + int(s.next() * 135)));
        p.drawEllipse(QPointF(w * s.next(), h * s.next()), r, r);
    }
    // A crescent: the moon with the sky's colour over most of it.
    const double m = std::min(w, h) * 0.12;
    const QPointF moon(w * 0.78, h * 0.25);
    p.setBrush(QColor(250, 240, 200));
    p.drawEllipse(moon, m, m);
    p.setBrush(QColor(18, 24, 58));
    p.drawEllipse(moon + QPointF(m * 0.45, -m * 0.2), m * 0.9, m * 0.9);
}

void DrawWood(QPainter& p, double w, double h) {
    p.fillRect(QRectF(0, 0, w, h), QColor(180, 130, 80));
    // One plank per full 60 px of height, at least one. For example, 130 px gives two planks of 65
    // px.
    const int planks = std::max(1, int(h / 60));
    const double plank = h / planks;
    Scatter s(3);
    for (int k = 0; k < planks; ++k) {
        const double top = k * plank;
        // Each plank's tone is varied a little so neighbouring planks differ.
        p.fillRect(QRectF(0, top, w, plank), QColor(170 + int(s.next() * 30), 120 + int(s.next() * 25), 70));
        // The grain: thin waving lines along the plank.
        for (int g = 0; g < 8; ++g) {
            // Grain lines lie within 10–90% of the plank's height, each with its own phase.
            const double y = top + plank * (0.1 + 0.8 * s.next()), phase = s.next() * 6;
            QPainterPath grain(QPointF(0, y));
            // Sampled every 8 px, with an amplitude of 4% of the plank. The last sample is the
            // largest multiple of 8 not above w.
            for (double x = 0; x <= w; x += 8) grain.lineTo(x, y + std::sin(x / 40 + phase) * plank * 0.04);
            p.setPen(QPen(QColor(120, 80, 45, 110), 1));
            p.drawPath(grain);
        }
        // A dark seam along the top of each plank.
        p.setPen(QPen(QColor(90, 60, 35), 1));
        p.drawLine(QPointF(0, top), QPointF(w, top));
    }
}

void DrawGingham(QPainter& p, double w, double h) {
    p.fillRect(QRectF(0, 0, w, h), QColor(255, 250, 240));
    // Stripes are 16 px wide and repeat every 32 px both ways. Where they cross, the two
    // translucent fills stack into a darker square.
    const double band = 16;
    for (double x = 0; x < w; x += band * 2) p.fillRect(QRectF(x, 0, band, h), QColor(230, 120, 130, 70));
    for (double y = 0; y < h; y += band * 2) p.fillRect(QRectF(0, y, w, band), QColor(230, 120, 130, 70));
    // The cloth's light: brighter in the middle, a little shaded towards the edges.
    QRadialGradient light(QPointF(w / 2, h / 2), std::max(w, h) * 0.75);
    light.setColorAt(0, QColor(255, 255, 255, 60));
    light.setColorAt(1, QColor(120, 60, 60, 50));
    p.fillRect(QRectF(0, 0, w, h), light);
}

// ---- foregrounds: a picture on a transparent ground, as large as the square in the middle allows

void DrawFlower(QPainter& p, double w, double h) {
    // m is the shorter side, and every measure scales from it so the flower fits the central
    // square. The head sits 8% of m above the centre and the stem reaches 48% below it.
    const double m = std::min(w, h), cx = w / 2, cy = h / 2 - m * 0.08;
    p.setPen(QPen(QColor(60, 140, 60), std::max(1.0, m / 30)));
    p.drawLine(QPointF(cx, cy), QPointF(cx, h / 2 + m * 0.48));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 160, 70));
    p.drawEllipse(QPointF(cx + m * 0.1, h / 2 + m * 0.3), m * 0.1, m * 0.04);
    // Six petals 60° apart. Each is drawn in a frame rotated about the head's centre, and
    // save/restore returns the painter to the unrotated frame for the next petal.
    for (int petal = 0; petal < 6; ++petal) {
        p.save();
        p.translate(cx, cy);
        p.rotate(petal * 60);
        QRadialGradient g(QPointF(0, -m * 0.17), m * 0.15);
        g.setColorAt(0, QColor(255, 190, 210));
        g.setColorAt(1, QColor(230, 80, 130));
        p.setBrush(g);
        p.drawEllipse(QPointF(0, -m * 0.17), m * 0.09, m * 0.16);
        p.restore();
    }
    // The centre disc is drawn last, over the petal bases.
    p.setBrush(QColor(250, 200, 50));
    p.drawEllipse(QPointF(cx, cy), m * 0.08, m * 0.08);
}

void DrawHeart(QPainter& p, double w, double h) {
    // The picture uses 90% of the shorter side, centred. For 100 × 60 this gives m = 54 at x = 23,
    // y = 3.
    const double m = std::min(w, h) * 0.9, x = (w - m) / 2, y = (h - m) / 2;
    // Four cubic segments run from the top notch round the left lobe to the tip at 95% of m, and
    // back by the right lobe. The halves mirror each other about x + m/2.
    QPainterPath heart(QPointF(x + m / 2, y + m * 0.3));
    heart.cubicTo(QPointF(x + m * 0.5, y + m * 0.05), QPointF(x, y + m * 0.05), QPointF(x, y + m * 0.35));
    heart.cubicTo(QPointF(x, y + m * 0.6), QPointF(x + m * 0.35, y + m * 0.75), QPointF(x + m / 2, y + m * 0.95));
    heart.cubicTo(QPointF(x + m * 0.65, y + m * 0.75), QPointF(x + m, y + m * 0.6), QPointF(x + m, y + m * 0.35));
    heart.cubicTo(QPointF(x + m, y + m * 0.05), QPointF(x + m * 0.5, y + m * 0.05), QPointF(x + m / 2, y + m * 0.3));
    QLinearGradient g(x, y, x + m, y + m);
    g.setColorAt(0, QColor(255, 110, 120));
    g.setColorAt(1, QColor(190, 20, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(heart);
    // A translucent white highlight on the left lobe.
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(QPointF(x + m * 0.25, y + m * 0.3), m * 0.08, m * 0.05);
}

void DrawCottage(QPainter& p, double w, double h) {
    const double m = std::min(w, h) * 0.9, x = (w - m) / 2, y = (h - m) / 2;
    // The outline scales with the picture but is never thinner than 1 px.
    const QPen outline(QColor(80, 50, 30), std::max(1.0, m / 80));
    p.setPen(outline);
    p.setBrush(QColor(150, 100, 60));
    // Drawn before the roof so that the roof triangle hides the chimney's lower end.
    p.drawRect(QRectF(x + m * 0.62, y + m * 0.12, m * 0.1, m * 0.25));  // chimney
    p.setBrush(QColor(240, 220, 170));
    // The walls start at 45% of m and the roof's eaves reach 47%, so the roof overlaps the top of
    // the walls.
    p.drawRect(QRectF(x + m * 0.15, y + m * 0.45, m * 0.7, m * 0.5));   // walls
    p.setBrush(QColor(190, 60, 50));
    p.drawPolygon(QPolygonF({QPointF(x + m * 0.05, y + m * 0.47), QPointF(x + m * 0.5, y + m * 0.12),
                             QPointF(x + m * 0.95, y + m * 0.47)}));
    p.setBrush(QColor(120, 80, 50));
    p.drawRect(QRectF(x + m * 0.42, y + m * 0.65, m * 0.16, m * 0.3));  // door
    p.setBrush(QColor(160, 210, 240));
    // Two square windows at 22% and 66% of m from the left.
    for (double left : {0.22, 0.66}) p.drawRect(QRectF(x + m * left, y + m * 0.56, m * 0.13, m * 0.13));
}

void DrawBalloons(QPainter& p, double w, double h) {
    // Every string ends at one knot, 45% of m below the centre.
    const double m = std::min(w, h), knotY = h / 2 + m * 0.45;
    const struct {
        double dx, dy;
        QColor colour;
    } balloons[] = {{-0.22, -0.12, QColor(230, 60, 60)}, {0.2, -0.18, QColor(60, 130, 230)}, {0, -0.3, QColor(250, 200, 40)}};
    for (const auto& b : balloons) {
        const QPointF centre(w / 2 + b.dx * m, h / 2 + b.dy * m);
        p.setPen(QPen(QColor(110, 110, 110), 1));
        // Each string starts at its balloon's bottom, 0.17 m below the centre (its vertical
        // radius). The string is drawn before its balloon, so the body covers the string's end.
        p.drawLine(centre + QPointF(0, m * 0.17), QPointF(w / 2, knotY));
        // The gradient's focus is offset up and to the left, giving each balloon a lighter shine
        // on that side.
        QRadialGradient g(centre - QPointF(m * 0.05, m * 0.06), m * 0.2);
        g.setColorAt(0, b.colour.lighter(160));
        g.setColorAt(1, b.colour);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(centre, m * 0.13, m * 0.17);
    }
}

void DrawStar(QPainter& p, double w, double h) {
    // The outer radius is 45% of the shorter side. The centre is lowered by 5% of r.
    const double r = std::min(w, h) * 0.45;
    const QPointF c(w / 2, h / 2 + r * 0.05);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten points, starting straight up and 36° apart, alternating the outer radius r and the
        // inner 0.42 r. y is subtracted because screen y grows downward, so i = 0 gives the top
        // tip at (c.x, c.y − r).
        const double a = M_PI / 2 + i * M_PI / 5, len = i % 2 ? r * 0.42 : r;
        star << QPointF(c.x() + std::cos(a) * len, c.y() - std::sin(a) * len);
    }
    QRadialGradient g(c, r);
    g.setColorAt(0, QColor(255, 245, 170));
    g.setColorAt(1, QColor(235, 170, 20));
    p.setPen(QPen(QColor(200, 130, 10), std::max(1.0, r / 40)));
    p.setBrush(g);
    p.drawPolygon(star);
}

// One material: its name on the page and how its picture is drawn at a size.
struct Material {
    // Name shown under the entry on the chooser page, as UTF-8.
    const char* name;
    // Paints the whole picture into a w × h area of the given painter.
    void (*draw)(QPainter&, double w, double h);
};

// The order matters: an entry's 1-based number k in its address picks index k − 1 here.
const Material kBackgrounds[] = {
    {"蓝天白云", DrawSky},  {"夕阳海面", DrawSunset}, {"青青草地", DrawMeadow},
    {"星空月夜", DrawNight}, {"原木纹理", DrawWood},   {"粉色格子布", DrawGingham},
};
const Material kForegrounds[] = {
    {"盛开的花", DrawFlower}, {"红色爱心", DrawHeart}, {"小木屋", DrawCottage},
    {"彩色气球", DrawBalloons}, {"金色星星", DrawStar},
};

// Copies the chosen table into a list. Its size sets both the entries on the page and the range
// check on picture requests.
QList<Material> Materials(bool foreground) {
    return foreground ? QList<Material>(std::begin(kForegrounds), std::end(kForegrounds))
                      : QList<Material>(std::begin(kBackgrounds), std::end(kBackgrounds));
}

// The size of a page's pictures: the cell's, a foreground at half of it; 100 × 100 for a number
// that names no cell.
QSize PictureSize(bool foreground, int n) {
    // Narrowing to qint16 keeps the low 16 bits. The path patterns allow at most two digits, so
    // their n is 0–99.
    const qint16 cell = static_cast<qint16>(n);
    QSize size(GetCellWidth(cell), GetCellHeight(cell));
    // An empty size (width or height of 0 or less) falls back to 100 × 100.
    if (size.isEmpty()) size = QSize(100, 100);
    // A foreground is half of the size in each dimension, at least 1 px. For example, 100 × 100
    // gives 50 × 50.
    if (foreground) size = QSize(qMax(1, size.width() / 2), qMax(1, size.height() / 2));
    // boundedTo caps the width at 1200 and the height at 1000 separately, so a large cell's aspect
    // ratio can change.
    return size.boundedTo(QSize(1200, 1000));
}

QByteArray Picture(bool foreground, int n, const Material& material) {
    // Foregrounds need an alpha channel, so they get premultiplied ARGB. Backgrounds paint every
    // pixel, so they use RGB32.
    QImage img(PictureSize(foreground, n), foreground ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    material.draw(p, img.width(), img.height());
    // Ends painting before the image is read for saving.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encodes the image as PNG into the in-memory buffer that wraps bytes.
    img.save(&buffer, "PNG");
    return bytes;
}

HttpResponse MaterialPage(const QString& host, const QString& kind, int n) {
    // The caller lowers kind, so "qj" means foreground and anything else means background.
    const bool foreground = kind == QLatin1String("qj");
    // base ends with the kind and the cell number, for example ".../pic/bj3". Each entry then adds
    // "_1.png", "_2.png" and so on.
    const QString base = QStringLiteral("http://") + host + kFolder + QStringLiteral("pic/") + kind + QString::number(n);
    const QList<Material> materials = Materials(foreground);
    // Each choice is one entry: the address it hands over, its name and, for a picture, what to show.
    QString items;
    // %2 appears twice in the item template, as the choose() argument and as the caption, and arg
    // fills both from one value.
    const auto item = [&items](const QString& address, const QString& name, const QString& preview) {
        items += QStringLiteral("<div class=\"item\" onclick=\"choose(this,'%1','%2')\">%3<p>%2</p></div>\n")
                     .arg(address, name.toHtmlEscaped(), preview);
    };
    // k is 1-based to match the _k.png that ServeMaterialsLibrary maps back to materials[k − 1].
    for (int k = 1; k <= materials.size(); ++k) {
        const QString address = base + QStringLiteral("_%1.png").arg(k);
        const QString name = QString::fromUtf8(materials[k - 1].name);
        item(address, name, QStringLiteral("<img src=\"%1\" alt=\"%2\">").arg(address, name.toHtmlEscaped()));
    }
    // Foreground pages get one more entry, last: the .swf movie.
    if (foreground)
        item(base + QStringLiteral("_flash.swf"), QStringLiteral("Flash 素材"), QStringLiteral("<div class=\"flash\">Flash</div>"));
    // Each single-argument arg below fills the lowest marker still left: %1 the kind word, %2 the
    // width, %3 the object-fit, %4 the height and %5 the items. "contain" shows the whole
    // foreground, while "cover" fills the 150 × 110 box with a background.
    const QSize size = PictureSize(foreground, n);
    // The pick is written into the page's text between the markers, where the editors read it; the
    // marker box is out of sight but still part of that text. The member sees the name instead.
    const QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>素材库</title>\n"
        "<style>body{font-family:sans-serif;margin:12px;color:#333;background:#f4f6f9}"
        "h1{font-size:18px;color:#336699;margin:0 0 4px}.hint{font-size:13px;color:#666;margin:0 0 8px}"
        ".item{display:inline-block;vertical-align:top;width:160px;margin:6px;padding:6px;border:2px solid #dde3ea;"
        "border-radius:6px;cursor:pointer;background:#fff;text-align:center}"
        ".item:hover{border-color:#8fb0d4}.item.chosen{border-color:#336699;background:#eaf2fb}"
        ".item img,.item .flash{width:150px;height:110px;object-fit:%3;display:block;margin:0 auto;"
        "background:repeating-conic-gradient(#eee 0 25%,#fff 0 50%) 0 0/16px 16px}"
        ".item .flash{line-height:110px;color:#fff;font-weight:bold;background:linear-gradient(135deg,#d33,#f90)}"
        ".item p{margin:6px 0 0;font-size:13px}#picked{font-size:13px;color:#336699;margin:8px 6px}"
        "#choice{position:absolute;left:-10000px;top:0;width:1px;height:1px;overflow:hidden}</style>\n"
        "<script>function choose(e,a,n){var items=document.getElementsByClassName('item');"
        "for(var i=0;i<items.length;i++)items[i].className='item';e.className='item chosen';"
        "document.getElementById('picked').textContent='已选择：'+n;"
        "document.getElementById('choice').textContent='{{{'+a+'}}}';}</script></head>\n"
        "<body><h1>%1素材</h1><p class=\"hint\">图片大小 %2×%4 像素。点击一个素材选中它，然后按“确定”。</p>\n%5"
        "<div id=\"picked\">尚未选择素材</div><div id=\"choice\">[[[]]]</div>\n</body></html>\n")
                             .arg(foreground ? QStringLiteral("前景") : QStringLiteral("背景"))
                             .arg(size.width())
                             .arg(foreground ? QStringLiteral("contain") : QStringLiteral("cover"))
                             .arg(size.height())
                             .arg(items);
    // Until a click, #choice holds "[[[]]]". choose() marks the clicked item, shows its name and
    // replaces that text with the address between triple braces.
    return HttpResponse::Html(html);
}

}  // namespace

bool ServeMaterialsLibrary(const HttpRequest& r, const QString& host, HttpResponse* out) {
    // Only GET and HEAD are answered; any other method returns false.
    if (r.method != "GET" && r.method != "HEAD") return false;
    // The page pattern ignores case and its kind is lowered before use, so "QJ3.aspx" still yields
    // a foreground page.
    static const QRegularExpression page(QStringLiteral("^/pwtd/sc01/(bj|qj)(\\d{1,2})\\.aspx$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression picture(QStringLiteral("^/pwtd/sc01/pic/(bj|qj)(\\d{1,2})_(\\d{1,2})\\.png$"));
    static const QRegularExpression flash(QStringLiteral("^/pwtd/sc01/pic/qj(\\d{1,2})_flash\\.swf$"));
    if (const auto m = page.match(r.path); m.hasMatch()) {
        *out = MaterialPage(host, m.captured(1).toLower(), m.captured(2).toInt());
        return true;
    }
    if (const auto m = picture.match(r.path); m.hasMatch()) {
        const bool foreground = m.captured(1) == QLatin1String("qj");
        const QList<Material> materials = Materials(foreground);
        // k has one or two digits, so values such as 0 or 99 reach this check. Anything outside 1
        // to the count returns false, as for an unknown path.
        const int k = m.captured(3).toInt();
        if (k < 1 || k > materials.size()) return false;
        *out = HttpResponse::Bytes(Picture(foreground, m.captured(2).toInt(), materials[k - 1]), "image/png");
        return true;
    }
    if (flash.match(r.path).hasMatch()) {
        *out = HttpResponse::Bytes(DemoFlashMovie(), "application/x-shockwave-flash");
        return true;
    }
    return false;
}

}  // namespace emu
