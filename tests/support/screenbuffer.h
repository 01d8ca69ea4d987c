#pragma once
// The screen of a virtual X server as the server draws it: Xvfb started with -fbdir keeps its
// frame buffer as an XWD file (big-endian header, 32 bits a pixel) that it maps and draws into.
// Mapped here too, each look reads the server's memory, with no copy and no tool in between.
#include <QImage>
#include <QString>

#include <cstddef>

namespace testsupport {

class ScreenBuffer {
public:
    ScreenBuffer() = default;
    ScreenBuffer(const ScreenBuffer&) = delete;
    ScreenBuffer& operator=(const ScreenBuffer&) = delete;
    ~ScreenBuffer();

    // Maps the server's file (<frameBufferDir>/Xvfb_screen0); false when it is not such a file.
    bool open(const QString& path);
    bool isOpen() const { return m_map != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // A row of pixels (0xAARRGGBB, the top byte undefined) as the server holds it now.
    const quint32* line(int y) const {
        return reinterpret_cast<const quint32*>(m_map + m_offset + std::size_t(y) * std::size_t(m_bytesPerLine));
    }
    // A copy of the whole screen; a null picture when nothing is mapped.
    QImage image() const;

private:
    const uchar* m_map = nullptr;
    std::size_t m_size = 0;
    std::size_t m_offset = 0;
    int m_width = 0, m_height = 0, m_bytesPerLine = 0;
};

}  // namespace testsupport
