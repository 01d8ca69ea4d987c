// Files written round the safe writer through the C library, compiled so that the check reads
// what the objects call.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int WriteRaw(const char* path, const char* bytes, size_t size) {
    std::FILE* stream = std::fopen(path, "wb");
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const ssize_t written = ::write(fd, bytes, size);
    const int at = ::openat(AT_FDCWD, path, O_WRONLY | O_APPEND);
    return int(written) + at + (stream != nullptr);
}

int PutOver(const char* written, const char* dataFile) {
    const int moved = std::rename(written, dataFile);
    return moved + ::renameat(AT_FDCWD, written, AT_FDCWD, dataFile);
}
