// Files written round the safe writer through a QFile opened to write and what its descriptor
// gives (a C stream made on it, a map of it copied into), compiled so that the check reads what the
// objects call; and a file-local function named as an allowed writer of another file.
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

bool WriteThroughAQFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool StreamOnItsDescriptor(QFile& file, const QByteArray& bytes) {
    std::FILE* stream = fdopen(file.handle(), "w");
    return stream && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
}

bool CopyIntoItsMap(QFile& file, const QByteArray& bytes) {
    uchar* mapped = file.map(0, bytes.size());
    if (!mapped) return false;
    std::memcpy(mapped, bytes.constData(), size_t(bytes.size()));
    return file.unmap(mapped);
}

// A mode the line does not spell is no read.
bool OpenedAsAsked(const QString& path, QIODevice::OpenMode mode) {
    QFile file(path);
    return file.open(mode);
}

namespace {
// The emulator's signal handler may write its pipe; one of that name here may not.
void OnSignal(int) { ::write(2, "x", 1); }
}  // namespace

void Install() { std::signal(SIGTERM, OnSignal); }

// A mode chosen by a condition is no read either, though one of its sides is ReadOnly.
bool OpenedAsChosen(const QString& path, bool keep, QIODevice::OpenMode mode) {
    QFile file(path);
    return file.open(keep ? QIODevice::OpenMode(QIODevice::ReadOnly) : mode);
}
