// The safe writer's own file, as the program keeps it: its functions write (a temporary opened,
// written, renamed over the target); a helper added beside them that writes round them does not.
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace paths {

class SafeFileWriter {
public:
    bool open(const QString& target);
    bool write(const char* data, qint64 size);
    bool commit();

private:
    QByteArray m_target;
    QByteArray m_temporary;
    int m_fd = -1;
};

bool SafeFileWriter::open(const QString& target) {
    m_target = QFile::encodeName(target);
    m_temporary = m_target + ".~tavolin-1";
    m_fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return m_fd >= 0;
}

bool SafeFileWriter::write(const char* data, qint64 size) { return ::write(m_fd, data, size_t(size)) == size; }

bool SafeFileWriter::commit() {
    const bool synced = ::fsync(m_fd) == 0;
    ::close(m_fd);
    return synced && std::rename(m_temporary.constData(), m_target.constData()) == 0;
}

bool SaveQuickly(const QString& target, const QByteArray& bytes) {
    QSaveFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace paths
