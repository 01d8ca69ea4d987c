#pragma once
// Flash movies of our own, written as uncompressed SWF files of version 8: filled polygons defined
// once and placed, moved, scaled, faded and removed frame by frame. Enough for the small movies the
// program ships and the emulator serves; the Flash player of the web views plays them.
#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRgb>

class SwfWriter {
public:
    // The stage's size in pixels and the frame rate (frames a second, at most 255).
    SwfWriter(int width, int height, double frameRate);

    // The stage's colour (a transparent page shows through it instead).
    void setBackground(QRgb colour);
    // A polygon filled with one colour (its alpha counts), its corners in pixels about the shape's
    // own origin; returns the shape's id.
    int defineShape(const QList<QPointF>& corners, QRgb colour);
    // Puts a shape at a depth of the display list, its origin at a point of the stage, scaled and
    // with its opacity multiplied by alpha (0..1).
    void place(int depth, int shape, QPointF at = {}, double scale = 1, double alpha = 1);
    // Moves, scales and fades what lies at a depth.
    void move(int depth, QPointF at, double scale = 1, double alpha = 1);
    void remove(int depth);
    void showFrame();

    // The movie's bytes, with the frames shown so far.
    QByteArray movie() const;

private:
    void placeObject(bool fresh, int depth, int shape, QPointF at, double scale, double alpha);

    int m_width;
    int m_height;
    double m_rate;
    int m_frames = 0;
    int m_nextShape = 1;
    QByteArray m_tags;
};
