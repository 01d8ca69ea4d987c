#pragma once
// Large whole pictures made at test time, row by row, so that no test data holds megabytes and
// making one holds no more than its encoder needs: JPEGs of any size, coding and sampling, and
// PNGs and run-length BMPs of one colour.
#include <QByteArray>
#include <QString>

#include <functional>

namespace testsupport {

// What a read took beyond what the process held before it, by the kernel's high-water marks:
// resident memory (VmHWM, set back to what is resident before the read) and address space
// (VmPeak), so that an allocation never touched counts too.
struct MemoryPeak {
    qint64 resident = 0;
    qint64 address = 0;
    qint64 milliseconds = 0;
};
MemoryPeak MeasuredPeak(const std::function<void()>& read);

struct LargeJpeg {
    int width = 0;
    int height = 0;
    bool progressive = false;
    bool fullColour = false;  // 4:4:4; else the colour halved both ways (4:2:0)
    bool cmyk = false;
    int quality = 92;
};
// Writes a JPEG of soft gradients with a fine texture (a photo's kind of content) to path.
bool WriteLargeJpeg(const QString& path, const LargeJpeg& made);
// The last scan's data of a progressive JPEG cut to half, its end marker kept: the markers and the
// first DC scans are whole (a first look reads), a whole read finds the data short.
QByteArray LastScanCut(const QByteArray& jpeg);

// Writes a PNG of width × height pixels of one colour, one bit a pixel (black, 8 bits of each of
// red, green and blue when rgb: a reader makes 32 bits a pixel of it), interlaced or not.
bool WriteLargePng(const QString& path, int width, int height, bool interlaced = false, bool rgb = false);

// Writes an uncompressed 24-bit BMP of width × height black pixels; the rows are left as a hole in
// the file (a sparse file, no disk taken).
bool WriteLargeBmp(const QString& path, int width, int height);

// Writes a GIF of width × height pixels of one colour, its LZW codes made for that colour.
bool WriteLargeGif(const QString& path, int width, int height);

// Writes an 8-bit run-length BMP of width × height pixels of one colour: runs of 255 pixels, each
// row closed by its end mark.
bool WriteLargeRunsBmp(const QString& path, int width, int height);

// A PNG chunk: its length, type, data and check sum.
QByteArray PngChunk(const char* type, const QByteArray& data);
// The headers of an 8-bit run-length BMP of two colours (black and colour) whose run data, dataSize
// bytes, follows them.
QByteArray RunsBmpHead(qint32 width, qint32 height, quint32 dataSize, quint32 colour);

}  // namespace testsupport
