#pragma once
// The JPEG writer: a 24-bit section (bottom-up rows padded to 4 bytes) out as a baseline JPEG file.
#include <QString>

#include "platform/paths.h"

class cDIBSection;

namespace jpegwriter {
// Error number and the source text's module of every failure ("<program>.mIntelJPEGLibrary").
inline constexpr int kErrorNumber = 26001;
QString ErrorSource();
// The code a description carries besides the encoder's own message codes (positive): no picture
// to write.
inline constexpr int kNoPicture = -1;
}  // namespace jpegwriter

// Writes dib as a JPEG file of the given quality (0 to 100) and returns true. The file is encoded
// in memory and then written safely: a file it replaces keeps its access and modification times
// and its permission bits (there is no creation time to keep), and on any failure the old file
// stays whole. Failures raise VbError 26001, worded in Chinese for the member: "无法初始化JPEG编码库，
// 错误 <code>" when the encoder cannot start, "无法保存JPG图片，错误 <code>" when it cannot encode
// (an empty picture included), and the cause with the file's name when the file cannot be written
// ("磁盘空间不足，无法写入文件 a.jpg。", paths::WriteFailureText).
// The path is used as it stands; every path the program passes is absolute. A scratch file is
// written without the sync (see paths::WriteFileSafely).
bool WriteJpegFile(const cDIBSection& dib, const QString& file, int quality,
                   paths::Durability durability = paths::Durability::Synced);
