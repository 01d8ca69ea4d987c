// Picture files as the member picks them, through the whole-picture check every place that takes
// a picture calls: the GIF and BMP data checks and the read at a small size, as the gate reads.
#include "imaging/wholepicture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    if (!folder.isValid()) return 0;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("input.pic"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    (void)PictureDataComplete(path);
    const QImage picture = ReadWholePicture(path, kPickedCheckSide);
    // What the check hands on is never larger than was asked.
    if (picture.width() > kPickedCheckSide || picture.height() > kPickedCheckSide) __builtin_trap();
    return 0;
}
