// The program's message handler: Qt's own lines stay off stderr unless the run is verbose; the
// program's own lines and fatal messages always pass.
#include "platform/programmessages.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <QTemporaryDir>

namespace {

QStringList g_written;  // what reached the handler under the program's: stderr in the program

void Record(QtMsgType, const QMessageLogContext&, const QString& text) { g_written << text; }

TEST(ProgramMessages, OnlyTheProgramsOwnAndFatalLinesPassUnlessVerbose) {
    const struct {
        QtMsgType type;
        const char* text;
        bool quietShown;
    } cases[] = {
        {QtWarningMsg, "tavolin: service call failed: error 61: 磁盘空间不足", true},
        {QtWarningMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'", false},
        {QtWarningMsg, "Corrupt JPEG data: premature end of data segment", false},
        {QtCriticalMsg, "libpng error: Read Error", false},
        {QtDebugMsg, "tavolin:without the blank", false},
        {QtInfoMsg, "Sandboxing disabled by user.", false},
        {QtFatalMsg, "Could not load the Qt platform plugin", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProgramMessageShown(c.type, QString::fromUtf8(c.text), false), c.quietShown);
        EXPECT_TRUE(ProgramMessageShown(c.type, QString::fromUtf8(c.text), true));
    }
}

// A cut JPEG read by Qt's own reader: its complaint is dropped on a quiet run and written on a
// verbose one; the program's own line is written on both.
TEST(ProgramMessages, QtsReaderComplaintAboutACutJpegShowsOnlyWhenVerbose) {
    QImage picture(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 5 % 256, y * 9 % 256, (x + y) % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPEG"));
    QTemporaryDir dir;
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg.left(jpeg.size() / 2));
    file.close();

    const QtMessageHandler before = qInstallMessageHandler(Record);
    g_written.clear();
    for (const bool verbose : {false, true}) {
        InstallProgramMessageHandler(verbose);
        EXPECT_FALSE(QImageReader(cut).read().isNull());  // Qt's reader fills the missing rows
        qWarning("tavolin: own line");
    }
    qInstallMessageHandler(before);
    ASSERT_GE(g_written.size(), 3) << g_written.join('|').toStdString();
    EXPECT_EQ(g_written.first(), QStringLiteral("tavolin: own line"));  // the quiet run's only line
    EXPECT_TRUE(g_written.mid(1).join('\n').contains(QStringLiteral("JPEG"))) << g_written.join('|').toStdString();
    EXPECT_EQ(g_written.last(), QStringLiteral("tavolin: own line"));
}

}  // namespace
