// The JPEG writer: upright, unskewed pictures; a replaced file keeps its times and permissions; a
// failure keeps the old file whole and raises 26001.
#include <cerrno>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

#include "imaging/dibsection.h"
#include "imaging/jpegwriter.h"
#include "platform/safefile.h"
#include "platform/vberror.h"
#include "support/fixtures.h"
#include "imagingsupport.h"

using imagingtest::flat;
using imagingtest::pictureOf;
using testsupport::readFile;
using testsupport::writeFile;

// Test fixture with two helpers: one turns a QImage into the cDIBSection that WriteJpegFile takes,
// and one captures the error that WriteJpegFile raises.
class Jpeg : public testsupport::DataRootTest {
protected:
    // The section is built through CreateFromPicture and returned on the heap, so callers can
    // dereference it for as long as they hold the pointer.
    static std::unique_ptr<cDIBSection> sectionOf(const QImage& picture) {
        auto dib = std::make_unique<cDIBSection>();
        dib->CreateFromPicture(StdPicture{picture});
        return dib;
    }
    // The error WriteJpegFile raises, with its number and source checked.
    static QString failure(const cDIBSection& dib, const QString& path) {
        // Quality 95 is the same as in the other tests. Only a VbError is caught, so any other
        // exception escapes the test.
        try {
            WriteJpegFile(dib, path, 95);
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), 26001);
            EXPECT_TRUE(e.source().endsWith(QLatin1String(".mIntelJPEGLibrary"))) << e.source().toStdString();
            return e.description();
        }
        // Reached when WriteJpegFile returned without throwing, whether it returned true or false.
        // The empty string then also fails the caller's message comparison.
        ADD_FAILURE() << "no error";
        return {};
    }
};

TEST_F(Jpeg, NarrowPicturesComeOutUprightAndUnskewed) {
    // Widths 1 to 3 pad every row with 3, 2 and 1 bytes; a wrong stride shifts colours row by row.
    // The halves meet at a block boundary; the decoder's smoothing of colour blends the rows
    // right beside it.
    for (int width : {1, 2, 3, 16}) {
        SCOPED_TRACE(width);
        // Thirty-two rows: rows 0 to 15 are red and rows 16 to 31 are blue, so the colour changes
        // at row 16, which is a block boundary.
        const QImage picture = pictureOf(width, 32, [](int, int y) { return y < 16 ? QColor(Qt::red) : QColor(Qt::blue); });
        const QString path = root() + QStringLiteral("/w%1.jpg").arg(width);
        ASSERT_TRUE(WriteJpegFile(*sectionOf(picture), path, 95));
        QImage back(path);
        ASSERT_EQ(back.size(), QSize(width, 32));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < width && (y < 14 || y > 17); ++x) {
                const QColor c = back.pixelColor(x, y);
                const QColor expected = y < 16 ? QColor(Qt::red) : QColor(Qt::blue);
                // A tolerance of 40 per channel allows for JPEG loss at quality 95. A row shifted
                // by a wrong stride would differ by far more than that.
                ASSERT_NEAR(c.red(), expected.red(), 40) << x << "," << y;
                ASSERT_NEAR(c.green(), 0, 40) << x << "," << y;
                ASSERT_NEAR(c.blue(), expected.blue(), 40) << x << "," << y;
            }
    }
}

TEST_F(Jpeg, AReplacedFileKeepsItsTimesAndPermissionsAndANewOneIsFresh) {
    const QString path = root() + "/kept.jpg";
    writeFile(path, "older picture");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    // Both times lie far in the past, so the fresh file checked below can be told apart by its
    // modification time.
    const struct timespec times[2] = {{1000000000, 0}, {1100000000, 0}};  // access, modification
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);

    ASSERT_TRUE(WriteJpegFile(*sectionOf(flat(10, 10, Qt::green)), path, 95));
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_atim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_mtim.tv_sec, 1100000000);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(readFile(path).startsWith("\xFF\xD8"));  // read last: reading moves the access time

    const QString fresh = root() + "/fresh.jpg";
    ASSERT_TRUE(WriteJpegFile(*sectionOf(flat(10, 10, Qt::green)), fresh, 95));
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    // A newly created file gets the current time, which is later than the planted modification
    // time of 1100000000.
    EXPECT_GT(st.st_mtim.tv_sec, 1100000000);
}

TEST_F(Jpeg, AFailedWriteKeepsTheOldFileAndRaises26001) {
    const QString path = root() + "/pics/member.jpg";
    writeFile(path, "the member's own picture");
    const std::unique_ptr<cDIBSection> picture = sectionOf(flat(10, 10, Qt::green));
    const cDIBSection& dib = *picture;
    // The write, the sync and the rename each fail in turn. Every time, the same 26001 message is
    // raised and the old contents remain.
    for (paths::SafeWriteStep step : {paths::SafeWriteStep::Write, paths::SafeWriteStep::Sync, paths::SafeWriteStep::Rename}) {
        // The fault lives only for this iteration, so each step is faulted on its own.
        paths::SafeWriteFault full(path, step);
        EXPECT_EQ(failure(dib, path), QStringLiteral("磁盘读写出错，无法写入文件 member.jpg。"));
        EXPECT_EQ(readFile(path), QByteArray("the member's own picture"));
    }
    // A full disk and a refused folder, in the member's words.
    {
        const paths::FullDiskFault full;
        EXPECT_EQ(failure(dib, path), QStringLiteral("磁盘空间不足，无法写入文件 member.jpg。"));
    }
    {
        const paths::FullDiskFault refused(root() + "/pics", EACCES);
        EXPECT_EQ(failure(dib, path), QStringLiteral("没有写入权限，无法写入文件 member.jpg。"));
    }
    EXPECT_EQ(readFile(path), QByteArray("the member's own picture"));
    // After all the failed writes, member.jpg is the only file in the folder.
    EXPECT_EQ(testsupport::filesIn(root() + "/pics"), QStringList{QStringLiteral("member.jpg")});
    EXPECT_EQ(failure(dib, root() + "/no/such/folder/x.jpg"), QStringLiteral("找不到文件夹，无法写入文件 x.jpg。"));
}

TEST_F(Jpeg, AnEmptyPictureIsRefused) {
    cDIBSection empty;
    empty.CreateFromPicture(StdPicture{});
    // A section made from an empty picture gives error -1, and no file is created.
    EXPECT_EQ(failure(empty, root() + "/empty.jpg"), QStringLiteral("无法保存JPG图片，错误 -1"));
    EXPECT_FALSE(QFile::exists(root() + "/empty.jpg"));
}
