#pragma once
// The band of room a window makes for a hint box, and gives back: the rows it moves keep their
// design places, each lying below a band (moved down by its room) or growing by it (or giving it
// up); the room goes back at the first moment nothing the member aims at can move.
#include <QList>
#include <QRect>

#include <functional>

class QWidget;

class HintBandRows {
public:
    // w, at its design place now, moved by the band named band: down 1 when it lies below the band,
    // grow 1 when it grows by the band's room, -1 when it gives it up.
    void add(QWidget* w, int band, int down, int grow);
    // Each row placed by the room its band has now (pixels); one that does not grow keeps its height.
    void apply(const std::function<int(int band)>& roomOf) const;
    // What giving the room back moves, in window coordinates: the shown rows where they stand and
    // at their design places, the band included.
    QRect moving(const QWidget* window) const;
    // Runs giveBack (as a laying out of window) at the first moment the room's going moves nothing
    // the member aims at (hintplacement::GiveBackWhenStill).
    void giveBackWhenStill(QWidget* window, std::function<void()> giveBack) const;

private:
    struct Row {
        QWidget* widget;
        QRect at;  // its design place, in its parent
        int band;
        int down;
        int grow;
    };
    QList<Row> m_rows;
};
