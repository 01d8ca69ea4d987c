/*
 * Builds an uncompressed SWF movie in memory. Each public call of SwfWriter packs one tag body
 * with Bits, and Tag frames it and appends it to m_tags. movie() then wraps those tags with the
 * file header, the stage rectangle, the frame rate, the frame count and a closing End tag.
 * Positions are converted to twips before packing. Shapes get ids from m_nextShape in the order
 * they are defined, and showFrame counts frames. movie() only reads what has been collected, so it
 * can be called at any point and called more than once.
 */
#include "platform/swfwriter.h"

#include <bit>
#include <cmath>

namespace {

// Twenty twips to a pixel: a point at (1.5, 2) becomes (30, 40) in the movie.
constexpr int kTwips = 20;

// Only the tags this writer emits; each code goes into the upper ten bits of a tag header.
enum TagCode { End = 0, ShowFrame = 1, SetBackgroundColor = 9, PlaceObject2 = 26, RemoveObject2 = 28, DefineShape3 = 32 };

// Bits written most significant first, as the format packs its records.
class Bits {
public:
    // Writes the low n bits of value, highest first. A zero byte is appended whenever the last one
    // is full (m_used back at 0), and each set bit is ORed in at position 7 - m_used. For example,
    // put(5, 3) on an empty buffer leaves the byte 0xA0 with m_used at 3.
    void put(quint32 value, int n) {
        for (int i = n - 1; i >= 0; --i) {
            if (m_used == 0) m_bytes.append('\0');
            if ((value >> i) & 1u) m_bytes[m_bytes.size() - 1] = char(m_bytes.back() | (0x80 >> m_used));
            m_used = (m_used + 1) % 8;
        }
    }
    // Two's complement cut to n bits, so -1 in 3 bits writes 111; n has to stay below 32 for the
    // mask to be formed.
    void putSigned(qint32 value, int n) { put(quint32(value) & ((1u << n) - 1), n); }
    // Gives up the rest of a partly filled byte: its unused bits stay zero, and the next put or
    // byte starts a new byte.
    void align() { m_used = 0; }
    void u8(int v) { align(), m_bytes.append(char(v)); }
    // Low byte first, as the format stores its integers.
    void u16(int v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); }
    void u32(quint32 v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); }
    // Red, green, blue, one byte each; the alpha is left to the caller.
    void rgb(QRgb c) { u8(qRed(c)), u8(qGreen(c)), u8(qBlue(c)); }
    void bytes(const QByteArray& b) { align(), m_bytes += b; }
    const QByteArray& data() const { return m_bytes; }

private:
    QByteArray m_bytes;
    // Bits already taken in the last byte, 0..7; 0 means the last byte is full or there is none,
    // so the next bit opens a new byte.
    int m_used = 0;
};

// Bits a signed field needs for every value.
int SignedBits(std::initializer_list<qint32> values) {
    int n = 1;
    // A value needs its significant bits (those of ~v when negative) plus a sign bit, and the
    // field never gets under 1 bit. For 5 that is 3 + 1 = 4; for -5, ~(-5) = 4 also gives 4; 0 and
    // -1 both need 1.
    for (const qint32 v : values) n = qMax(n, int(std::bit_width(quint32(v < 0 ? ~v : v))) + 1);
    return n;
}

// A RECT record: a 5-bit width, then left, right, top and bottom, each as wide as the widest of
// the four needs, padded to a whole byte at the end.
void Rect(Bits& b, int left, int right, int top, int bottom) {
    const int n = SignedBits({left, right, top, bottom});
    b.put(quint32(n), 5), b.putSigned(left, n), b.putSigned(right, n), b.putSigned(top, n), b.putSigned(bottom, n);
    b.align();
}

void Tag(QByteArray& out, int code, const QByteArray& body) {
    Bits b;
    // With 0x3F in the six length bits, the 32-bit length follows, so every tag here, empty or
    // not, has six header bytes.
    b.u16((code << 6) | 0x3F);  // the long header fits every length
    b.u32(quint32(body.size()));
    b.bytes(body);
    out += b.data();
}

// Rounds each coordinate to the nearest twip; qRound rounds halves away from zero.
QPoint Twips(QPointF p) { return QPoint(qRound(p.x() * kTwips), qRound(p.y() * kTwips)); }

}  // namespace

SwfWriter::SwfWriter(int width, int height, double frameRate) : m_width(width), m_height(height), m_rate(frameRate) {}

void SwfWriter::setBackground(QRgb colour) {
    Bits b;
    b.rgb(colour);
    Tag(m_tags, SetBackgroundColor, b.data());
}

// corners must hold at least one point, since the first one is read for the bounds and the start.
int SwfWriter::defineShape(const QList<QPointF>& corners, QRgb colour) {
    // Ids start at 1 and grow by one per call, so the first shape defined is 1.
    const int id = m_nextShape++;
    QList<QPoint> points;
    for (const QPointF& c : corners) points.append(Twips(c));
    // The bounds start at the first corner and widen over all of them, in twips; they become the
    // shape's RECT.
    int left = points.first().x(), right = left, top = points.first().y(), bottom = top;
    for (const QPoint& p : points) {
        left = qMin(left, p.x()), right = qMax(right, p.x());
        top = qMin(top, p.y()), bottom = qMax(bottom, p.y());
    }
    Bits b;
    b.u16(id);
    Rect(b, left, right, top, bottom);
    // The fill colour goes in as RGBA, the form DefineShape3 takes.
    b.u8(1), b.u8(0x00), b.rgb(colour), b.u8(qAlpha(colour));  // one solid fill
    b.u8(0);                                                    // no line styles
    // One bit is enough to index the single fill style; line style indices take no bits at all.
    b.put(1, 4), b.put(0, 4);                                   // fill and line index bits
    const QPoint start = points.first();
    const int move = SignedBits({start.x(), start.y()});
    // A style-change record: its flags select a move and one fill style. Then come the move's
    // width, the first corner as the start point, and that fill style's 1-bit index, 1.
    b.put(0b000101, 6), b.put(quint32(move), 5), b.putSigned(start.x(), move), b.putSigned(start.y(), move), b.put(1, 1);
    // i runs up to size(), and i % size() wraps back to the first corner, so the last edge closes
    // the polygon: three corners give the edges 0→1, 1→2 and 2→0.
    for (int i = 1; i <= points.size(); ++i) {
        const QPoint d = points[i % points.size()] - points[i - 1];
        // Straight edges store their width minus 2 in four bits, so the width is at least 2. A
        // delta of (100, -40) needs 8 bits and is stored as 6; the flag bit 1 makes it a general
        // line carrying both deltas.
        const int n = qMax(2, SignedBits({d.x(), d.y()}));
        b.put(0b11, 2), b.put(quint32(n - 2), 4), b.put(1, 1), b.putSigned(d.x(), n), b.putSigned(d.y(), n);
    }
    b.put(0, 6);  // end of shape
    Tag(m_tags, DefineShape3, b.data());
    return id;
}

void SwfWriter::place(int depth, int shape, QPointF at, double scale, double alpha) {
    placeObject(true, depth, shape, at, scale, alpha);
}

// Changes what already stands at depth; with fresh false no character id is written, so the 0
// passed as shape goes nowhere.
void SwfWriter::move(int depth, QPointF at, double scale, double alpha) { placeObject(false, depth, 0, at, scale, alpha); }

void SwfWriter::placeObject(bool fresh, int depth, int shape, QPointF at, double scale, double alpha) {
    // A fresh object at the origin, unscaled and opaque, needs no matrix nor colour transform; a
    // moved one always carries both, since what it leaves out stays as it was.
    const bool matrix = !fresh || !at.isNull() || scale != 1;
    const bool colour = !fresh || alpha != 1;
    Bits b;
    // PlaceObject2 flags: 0x08 colour transform follows, 0x04 matrix follows, 0x02 a character id
    // follows (a new object), 0x01 the object at this depth is changed. The fields below come in
    // the order these flags imply.
    b.u8((colour ? 0x08 : 0) | (matrix ? 0x04 : 0) | (fresh ? 0x02 : 0x01));
    b.u16(depth);
    // Only a fresh placement names the character.
    if (fresh) b.u16(shape);
    if (matrix) {
        const bool scaled = scale != 1;
        // The has-scale bit; when set, the same 16.16 value is written as both x and y scale.
        b.put(scaled ? 1 : 0, 1);
        if (scaled) {
            // A scale of 1.5 gives 98304, which needs 18 bits with its sign.
            const qint32 s = qint32(std::lround(scale * 65536));  // 16.16 fixed point
            const int n = SignedBits({s});
            b.put(quint32(n), 5), b.putSigned(s, n), b.putSigned(s, n);
        }
        b.put(0, 1);  // no rotation
        // The translation in twips: at (10, 5.5) becomes (200, 110), needing 9 and 8 bits, so both
        // get 9.
        const QPoint t = Twips(at);
        const int n = SignedBits({t.x(), t.y()});
        b.put(quint32(n), 5), b.putSigned(t.x(), n), b.putSigned(t.y(), n);
        // The matrix ends on a byte boundary before the colour transform or the end of the tag.
        b.align();
    }
    if (colour) {
        // Multiplication terms only (8.8 fixed point): the colour as it is, its alpha scaled.
        const qint32 a = qint32(std::lround(qBound(0.0, alpha, 1.0) * 256));
        // 256 alone needs 10 bits, so with a in 0..256 the width is always 10, which fits the
        // 4-bit field.
        const int n = SignedBits({256, a});
        // Colour-transform header: no addition terms, multiplication terms present, then the width
        // of each term.
        b.put(0, 1), b.put(1, 1), b.put(quint32(n), 4);
        // Red, green and blue are multiplied by 1.0 (256); only alpha is scaled, by a.
        b.putSigned(256, n), b.putSigned(256, n), b.putSigned(256, n), b.putSigned(a, n);
        b.align();
    }
    Tag(m_tags, PlaceObject2, b.data());
}

// RemoveObject2 carries only the depth; the character there is taken off the display list.
void SwfWriter::remove(int depth) {
    Bits b;
    b.u16(depth);
    Tag(m_tags, RemoveObject2, b.data());
}

void SwfWriter::showFrame() {
    // An empty ShowFrame tag; m_frames becomes the frame count in the header.
    Tag(m_tags, ShowFrame, {});
    ++m_frames;
}

QByteArray SwfWriter::movie() const {
    Bits header;
    // The stage RECT starts at the origin, in twips: a 400 by 300 stage spans 0..8000 by 0..6000.
    Rect(header, 0, m_width * kTwips, 0, m_height * kTwips);
    // Eight integer bits and eight fraction bits: 24 frames a second is written as 6144.
    header.u16(int(std::lround(m_rate * 256)));  // 8.8 fixed point
    // The frame count is a 16-bit field, and it counts only the frames shown so far.
    header.u16(m_frames);
    QByteArray body = header.data() + m_tags;
    // The End tag goes after every collected tag, inside the length counted below.
    Tag(body, End, {});
    Bits file;
    // The signature of an uncompressed file, then version 8, then the length of the whole file:
    // the 8 header bytes plus the body.
    file.bytes("FWS");
    file.u8(8);
    file.u32(quint32(8 + body.size()));
    file.bytes(body);
    return file.data();
}
