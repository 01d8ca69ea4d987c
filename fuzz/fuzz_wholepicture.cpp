// Picture files as the member picks them, through the whole-picture check every place that takes
// a picture calls: the GIF and BMP data checks, the bound of a reading judged from the headers, the
// size as shown (the orientation tag) and the read at a small size, as the gate reads.
#include "imaging/wholepicture.h"

#include "fuzzfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = FuzzInputFile(data, size);
    if (path.isEmpty()) return 0;
    (void)PictureDataComplete(path);
    (void)ReadingWithinBound(path);
    (void)PictureSizeAsShown(path);
    const QImage picture = ReadWholePicture(path, kPickedCheckSide).value();
    // What the check hands on is never larger than was asked.
    if (picture.width() > kPickedCheckSide || picture.height() > kPickedCheckSide) __builtin_trap();
    return 0;
}
