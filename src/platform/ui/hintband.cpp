/*
 * Records each row's design geometry once, then re-places the rows from the room each band has. It
 * also measures what giving the room back would move, so that hintplacement can wait until that
 * area is still.
 */
#include "platform/ui/hintband.h"

#include "platform/ui/hintplacement.h"

#include <QWidget>

void HintBandRows::add(QWidget* w, int band, int down, int grow) { m_rows.append({w, w->geometry(), band, down, grow}); }

void HintBandRows::apply(const std::function<int(int band)>& roomOf) const {
    for (const Row& r : m_rows) {
        const int room = roomOf(r.band);
        // A row the band does not size keeps the height it has (a line of text as high as its lines).
        const int height = r.grow != 0 ? r.at.height() + r.grow * room : r.widget->height();
        r.widget->setGeometry(r.widget->x(), r.at.y() + r.down * room, r.widget->width(), height);
    }
}

QRect HintBandRows::moving(const QWidget* window) const {
    QRect rows;
    for (const Row& r : m_rows) {
        if (!r.widget->isVisible()) continue;
        const QPoint parentAt = r.widget->parentWidget()->mapTo(window, QPoint(0, 0));
        rows |= QRect(parentAt + r.widget->pos(), r.widget->size()) | r.at.translated(parentAt);
    }
    return rows;
}

void HintBandRows::giveBackWhenStill(QWidget* window, std::function<void()> giveBack) const {
    hintplacement::GiveBackWhenStill(window, [this, window] { return moving(window); }, std::move(giveBack));
}
