#include "emulator/demomovie.h"

#include "platform/swfwriter.h"

#include <QList>
#include <QPointF>

namespace emu {

QByteArray DemoFlashMovie() {
    const int s = kDemoMovieSize, q = 40, m = 10;
    const QPointF corners[] = {{m, m}, {s - m - q, m}, {s - m - q, s - m - q}, {m, s - m - q}};
    SwfWriter movie(s, s, 2);
    movie.setBackground(kDemoMovieGround);
    const int diamond = movie.defineShape({{s / 2, s / 2 - 18}, {s / 2 + 18, s / 2}, {s / 2, s / 2 + 18}, {s / 2 - 18, s / 2}},
                                          kDemoMovieDiamond);
    QList<int> squares;
    for (int f = 0; f < 4; ++f) {
        const QPointF c = corners[f];
        squares.append(movie.defineShape({c, c + QPointF(q, 0), c + QPointF(q, q), c + QPointF(0, q)}, kDemoMovieSquares[f]));
    }
    for (int f = 0; f < 4; ++f) {
        if (f > 0) movie.remove(1);
        movie.place(1, squares[f]);
        if (f == 0) movie.place(2, diamond);  // the diamond above the squares
        movie.showFrame();
    }
    return movie.movie();
}

}  // namespace emu
