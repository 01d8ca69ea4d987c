// Build step: writes the movies the program ships that are drawn by our own SWF writer (the
// congratulation page's Congratulation.swf) into the given folder.
//
//   tavolin_mkmovie <output folder>
#include "platform/paths.h"
#include "platform/vberror.h"
#include "siteoptions/congratulationmovie.h"

#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavolin_mkmovie <output folder>\n");
        return 2;
    }
    const QString path = QDir(QString::fromLocal8Bit(argv[1])).filePath(QString::fromLatin1(kCongratulationMovieName));
    try {
        paths::WriteFileSafely(path, CongratulationMovie(), paths::Durability::Scratch);
    } catch (const VbError&) {
        std::fprintf(stderr, "tavolin_mkmovie: %s cannot be written\n", qPrintable(path));
        return 1;
    }
    return 0;
}
