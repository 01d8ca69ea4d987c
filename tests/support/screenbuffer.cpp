/*
 * Maps a virtual X server's frame-buffer file read-only and shared, so each read sees what the
 * server has drawn since. open() checks the big-endian header and stores the sizes and pixel
 * offset; line() in the header then points straight into the mapping, and image() copies rows out
 * of it. A failed open leaves nothing mapped, so isOpen() and image() report it.
 */
#include "support/screenbuffer.h"

#include <QFile>

#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

ScreenBuffer::~ScreenBuffer() {
    if (m_map) ::munmap(const_cast<uchar*>(m_map), m_size);
}

bool ScreenBuffer::open(const QString& path) {
    // Opening again first releases any earlier mapping, so one object can follow a new file.
    if (m_map) ::munmap(const_cast<uchar*>(m_map), m_size);
    m_map = nullptr;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return false;
    struct stat st {};
    // Requiring more than 100 bytes keeps every header read in range: field(19), the last one
    // read, covers bytes 76 to 79.
    if (::fstat(fd, &st) == 0 && st.st_size > 100) {
        m_size = std::size_t(st.st_size);
        void* map = ::mmap(nullptr, m_size, PROT_READ, MAP_SHARED, fd, 0);
        m_map = map == MAP_FAILED ? nullptr : static_cast<const uchar*>(map);
    }
    ::close(fd);
    if (!m_map) return false;
    auto field = [this](int i) {
        const uchar* p = m_map + i * 4;
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    };
    const quint32 headerSize = field(0), width = field(4), height = field(5), bitsPerPixel = field(11),
                  bytesPerLine = field(12), colours = field(19);
    // Pixels follow the header and the colour entries, counted at 12 bytes each; header 100 with 0
    // colours puts them at byte 100.
    m_offset = std::size_t(headerSize) + std::size_t(colours) * 12;
    m_width = int(width);
    m_height = int(height);
    m_bytesPerLine = int(bytesPerLine);
    // With width 1024, height 768 and 4096 bytes a line, the file must reach offset + 3145728
    // bytes, or every line() would read past the mapping.
    if (bitsPerPixel != 32 || width == 0 || height == 0 || bytesPerLine < width * 4 ||
        m_offset + std::size_t(bytesPerLine) * height > m_size) {
        ::munmap(const_cast<uchar*>(m_map), m_size);
        m_map = nullptr;
        return false;
    }
    return true;
}

QImage ScreenBuffer::image() const {
    if (!m_map) return QImage();
    QImage image(m_width, m_height, QImage::Format_RGB32);
    // Only width × 4 bytes of each line are copied, leaving out any padding up to bytesPerLine.
    for (int y = 0; y < m_height; ++y) std::memcpy(image.scanLine(y), line(y), std::size_t(m_width) * 4);
    return image;
}

}  // namespace testsupport
