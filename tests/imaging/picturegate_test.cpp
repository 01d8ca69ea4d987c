// The picture gate's table: whole pictures of every kind up to a hundred million pixels are read
// at the size asked, a whole picture beyond that is told too large by its size, and a damaged or
// cut file is told broken, whatever size its header claims. The large pictures are made here, at
// test time; what reading them holds is measured by bench_picturegate.
#include <gtest/gtest.h>

#include "imaging/wholepicture.h"
#include "support/brokenpictures.h"
#include "support/fixtures.h"
#include "support/largepictures.h"
#include "support/waitsaid.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace testsupport;

namespace {

class PictureGate : public DataRootTest {};

enum class Verdict { Read, TooLarge, Broken };

struct GateRow {
    const char* kind;
    QSize size;  // as its header gives it
    Verdict verdict;
    std::function<bool(const QString& path)> make;
};

// The file cut to half its length, as a copy interrupted halfway leaves it.
bool CutInHalf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.resize(file.size() / 2);
}

bool CopyFixture(const QString& name, const QString& path) {
    QFile::remove(path);
    return QFile::copy(testDataPath(QStringLiteral("imaging/data/") + name), path);
}

std::vector<GateRow> GateRows() {
    const auto jpeg = [](LargeJpeg made) { return [made](const QString& p) { return WriteLargeJpeg(p, made); }; };
    const auto cut = [](std::function<bool(const QString&)> make) {
        return [make](const QString& p) { return make(p) && CutInHalf(p); };
    };
    const LargeJpeg photo24{6000, 4000, true, true, false, 92};
    const LargeJpeg over{10001, 10000, false, false, false, 75};
    return {
        {"JPEG progressive 4:4:4 q92", {6000, 4000}, Verdict::Read, jpeg(photo24)},
        {"JPEG progressive 4:2:0", {4000, 3000}, Verdict::Read, jpeg({4000, 3000, true, false, false, 90})},
        {"JPEG baseline 4:2:0, the largest that goes", {10000, 10000}, Verdict::Read, jpeg({10000, 10000, false, false, false, 75})},
        {"JPEG CMYK progressive", {3000, 2000}, Verdict::Read, jpeg({3000, 2000, true, false, true, 90})},
        {"PNG interlaced", {10000, 10000}, Verdict::Read, [](const QString& p) { return WriteLargePng(p, 10000, 10000, true); }},
        {"PNG", {10000, 10000}, Verdict::Read, [](const QString& p) { return WriteLargePng(p, 10000, 10000); }},
        {"BMP run-length", {10000, 10000}, Verdict::Read, [](const QString& p) { return WriteLargeRunsBmp(p, 10000, 10000); }},
        {"JPEG baseline 4:2:0", {10001, 10000}, Verdict::TooLarge, jpeg(over)},
        {"PNG", {30000, 30000}, Verdict::TooLarge, [](const QString& p) { return WriteLargePng(p, 30000, 30000); }},
        {"BMP run-length", {12000, 10000}, Verdict::TooLarge, [](const QString& p) { return WriteLargeRunsBmp(p, 12000, 10000); }},
        {"JPEG progressive, damaged (385 bytes)", {64308, 9768}, Verdict::Broken,
         [](const QString& p) { return CopyFixture(QStringLiteral("huge-progressive.jpg"), p); }},
        {"PNG 16-bit RGBA, header beyond any file (69 bytes)", {2147483647, 2147483647}, Verdict::Broken,
         [](const QString& p) { return CopyFixture(QStringLiteral("wholepicture-png-size-overflow.png"), p); }},
        {"JPEG progressive 4:4:4 q92, cut in half", {6000, 4000}, Verdict::Broken, cut(jpeg(photo24))},
        {"JPEG baseline 4:2:0, cut in half", {10001, 10000}, Verdict::Broken, cut(jpeg(over))},
        {"PNG, cut in half", {30000, 30000}, Verdict::Broken, cut([](const QString& p) { return WriteLargePng(p, 30000, 30000); })},
    };
}

QString Ending(const char* kind) {
    const QString k = QString::fromLatin1(kind);
    return k.startsWith(u"JPEG") ? QStringLiteral(".jpg") : k.startsWith(u"PNG") ? QStringLiteral(".png") : QStringLiteral(".bmp");
}

}  // namespace

TEST_F(PictureGate, ReadsEveryWholePictureUpToTheBoundAndTellsTooLargeFromBroken) {
    int n = 0;
    for (const GateRow& row : GateRows()) {
        const QString name = QStringLiteral("row%1").arg(++n) + Ending(row.kind);
        const QString path = root() + QLatin1Char('/') + name;
        SCOPED_TRACE(std::string(row.kind) + " " + std::to_string(row.size.width()) + "x" + std::to_string(row.size.height()));
        ASSERT_TRUE(row.make(path));
        prompts.clear();
        const QImage read = ReadPickedPicture(path).value();
        QString got;
        if (row.verdict == Verdict::Read) {
            ASSERT_FALSE(read.isNull()) << prompts.messages().join(u'|').toStdString();
            EXPECT_TRUE(prompts.messages().isEmpty());
            // Reduced to the check's size, its shape kept.
            EXPECT_EQ(std::max(read.width(), read.height()), kPickedCheckSide);
            EXPECT_NEAR(double(read.width()) / read.height(), double(row.size.width()) / row.size.height(), 0.05);
            got = QStringLiteral("read at %1×%2").arg(read.width()).arg(read.height());
        } else {
            EXPECT_TRUE(read.isNull());
            const QString told = row.verdict == Verdict::TooLarge
                                     ? QStringLiteral("图片太大（%1×%2 像素），请选择不超过 1 亿像素的图片。")
                                           .arg(row.size.width())
                                           .arg(row.size.height())
                                     : QStringLiteral("无效图片");
            EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("错误！ ") + name + QStringLiteral("：") + told});
            EXPECT_EQ(OversizedPicture(path).isValid(), row.verdict == Verdict::TooLarge);
            got = prompts.messages().value(0);
        }
        std::printf("%-52s %6d×%-6d %s\n", row.kind, row.size.width(), row.size.height(), got.toUtf8().constData());
        QFile::remove(path);
    }
}

// The gate is whole by itself: a process that set nothing before it reads (Qt's reader limit at its
// own 128 MB, which a 100 MP picture of 32 bits a pixel passes three times over) reads a 100 MP
// PNG, BMP and GIF in colour as the program reads them. The test runs itself again in a fresh
// process for each kind, side by side (in this one, earlier tests have read through the gate).
TEST(PictureGateAlone, ReadsA100MegapixelPngBmpAndGifInAProcessThatSetNothing) {
    const struct {
        const char* kind;
        std::function<bool(const QString&)> make;
    } kinds[] = {
        {"PNG", [](const QString& p) { return WriteLargePng(p, 12247, 8165, true, true); }},
        {"BMP", [](const QString& p) { return WriteLargeBmp(p, 12247, 8165); }},
        {"GIF", [](const QString& p) { return WriteLargeGif(p, 12247, 8165); }},
    };
    const QString alone = qEnvironmentVariable("TAVOLIN_GATE_ALONE");
    if (alone.isEmpty()) {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const auto& k : kinds) {
            auto& p = processes.emplace_back(std::make_unique<QProcess>());
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TAVOLIN_GATE_ALONE"), QString::fromLatin1(k.kind));
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=PictureGateAlone.ReadsA100MegapixelPngBmpAndGifInAProcessThatSetNothing")});
        }
        for (size_t n = 0; n < processes.size(); ++n) {
            SCOPED_TRACE(kinds[n].kind);
            QProcess& p = *processes[n];
            ASSERT_TRUE(p.waitForFinished(100'000)) << DeviceSeen(&p);
            const QByteArray said = p.readAll();
            EXPECT_EQ(p.exitCode(), 0) << said.toStdString();
            EXPECT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.toStdString();
        }
        return;
    }
    ASSERT_EQ(QImageReader::allocationLimit(), 128) << "the process set Qt's reader limit before the gate read";
    QTemporaryDir folder;
    for (const auto& k : kinds) {
        if (alone != QLatin1String(k.kind)) continue;
        const QString path = folder.filePath(QStringLiteral("large.") + QString::fromLatin1(k.kind).toLower());
        ASSERT_TRUE(k.make(path));
        const QImage read = ReadWholePicture(path, 600).value();
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.size(), QSize(600, 400));
    }
}
