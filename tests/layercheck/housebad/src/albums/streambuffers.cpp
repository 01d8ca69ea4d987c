// Files written round the safe writer through a C++ stream's file buffer, which no stream class's
// name shows, compiled so that the check reads what the objects call; beside them, a buffer opened
// to read, which writes no file.
#include <QString>

#include <fstream>
#include <string>

void WriteThroughABuffer(const QString& target) {
    std::filebuf buffer;
    if (buffer.open(target.toStdString(), std::ios::out | std::ios::trunc)) buffer.sputn("x", 1);
}

void OpenedAsItsCallerSays(const std::string& target, std::ios::openmode mode) {
    std::basic_filebuf<char> buffer;
    buffer.open(target, mode);
}

int ReadThroughABuffer(const std::string& source) {
    std::filebuf buffer;
    return buffer.open(source, std::ios::in | std::ios::binary) ? buffer.sgetc() : -1;
}
