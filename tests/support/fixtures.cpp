/*
 * Gives the test program, and each DataRootTest, its own temporary data root, and points paths at
 * it. Each DataRootTest also reloads the service configuration, resets every subsystem's state,
 * and records service pages in OpenedAddresses instead of showing them. ScriptedPrompts logs each
 * dialog as a PromptRecord and answers it from the front of a queue for that kind of answer:
 * buttons, texts or colours. On teardown the data root goes back to the process-wide one when
 * ProcessEnvironment made one. The remaining helpers read, write and compare files, and build GIF
 * bytes or measure WAV bytes.
 */
#include "support/fixtures.h"

#include "foundation/hooks.h"
#include "platform/paths.h"
#include "platform/serviceconfig.h"
#include "platform/statereset.h"
#include "state/loginstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

namespace {
// A function-local static, so SetUp, TearDown and DataRootTest::TearDown all share one pointer,
// and it exists before any environment runs.
std::unique_ptr<QTemporaryDir>& processRoot() {
    static std::unique_ptr<QTemporaryDir> d;
    return d;
}
}  // namespace

void ProcessEnvironment::SetUp() {
    processRoot() = std::make_unique<QTemporaryDir>();
    paths::SetDataRoot(processRoot()->path());
}

void ProcessEnvironment::TearDown() { processRoot().reset(); }

QStringList ScriptedPrompts::messages() const {
    QStringList out;
    for (const PromptRecord& r : m_records)
        if (r.kind == QLatin1String("msgbox")) out.append(r.text);
    return out;
}

// Queued buttons are used first, front to back; once the queue is empty, FirstButton chooses the
// answer from the box's style.
int ScriptedPrompts::msgBox(const QString& text, int style, const QString& title) {
    m_records.append({QStringLiteral("msgbox"), text, style, title, QString()});
    if (!m_buttons.isEmpty()) return m_buttons.takeFirst();
    return FirstButton(style);
}

// One text queue serves the input, open, openmany, save and folder prompts alike, so texts are
// taken in the order the prompts arrive, whatever their kind.
QString ScriptedPrompts::nextText() { return m_texts.isEmpty() ? QString() : m_texts.takeFirst(); }

QString ScriptedPrompts::inputBox(const QString& prompt, const QString& title, const QString&) {
    m_records.append({QStringLiteral("input"), prompt, 0, title, QString()});
    return nextText();
}
QString ScriptedPrompts::openFile(const QString& title, const QString& filter, const QString& dir) {
    // For file dialogs, the record's text field holds the filter rather than a message.
    m_records.append({QStringLiteral("open"), filter, 0, title, dir});
    return nextText();
}
QStringList ScriptedPrompts::openFiles(const QString& title, const QString& filter, const QString&) {
    m_records.append({QStringLiteral("openmany"), filter, 0, title, QString()});
    const QString t = nextText();
    // An empty answer means no files were chosen; otherwise one text holds several paths split at
    // newlines, so "a.jpg\nb.jpg" gives two.
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}
QString ScriptedPrompts::saveFile(const QString& title, const QString& filter, const QString& dir) {
    m_records.append({QStringLiteral("save"), filter, 0, title, dir});
    return nextText();
}
QString ScriptedPrompts::browseFolder(const QString& title, const QString&) {
    m_records.append({QStringLiteral("folder"), QString(), 0, title, QString()});
    return nextText();
}
QColor ScriptedPrompts::chooseColor(const QColor&, const QString& title) {
    m_records.append({QStringLiteral("color"), QString(), 0, title, QString()});
    return m_colors.isEmpty() ? QColor() : m_colors.takeFirst();
}

void DataRootTest::SetUp() {
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    paths::SetDataRoot(m_dir->path());
    // Reloaded only after the new root is set, so the configuration is read again with that root
    // in place.
    serviceconfig::reload();
    // Every subsystem's module state back to its start, so one test never sees another's member.
    ResetAllState();
    // A service page the program opens in its web window is noted, not shown.
    OpenedAddresses().clear();
    hooks::showServicePage = [](const QString& address) { OpenedAddresses() << address; };
}

QStringList& OpenedAddresses() {
    static QStringList addresses;
    return addresses;
}

void DataRootTest::TearDown() {
    hooks::showServicePage = nullptr;
    ResetAllState();
    // The root goes back before m_dir is deleted below, so paths never names a removed folder
    // while a process root exists.
    if (processRoot()) paths::SetDataRoot(processRoot()->path());
    serviceconfig::reload();
    m_dir.reset();
}

void DataRootTest::loginAs(const QString& member) {
    CurrentUserName = member;
    // Built under the current data root, so loginAs belongs after SetUp has set that root.
    UserFolder = paths::InRoot(QStringLiteral("UserData/") + member);
    QDir().mkpath(UserFolder);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // Parent folders are made first; a failed open writes nothing and reports nothing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

::testing::AssertionResult sameBytes(const QByteArray& expected, const QByteArray& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    // Every "\r\n" and lone "\r" becomes "\n" before the split, so "a\r\nb" and "a\nb" give the
    // same lines.
    auto lines = [](const QByteArray& b) {
        QByteArray n = b;
        n.replace("\r\n", "\n");
        n.replace('\r', '\n');
        return n.split('\n');
    };
    const QList<QByteArray> e = lines(expected), a = lines(actual);
    for (int i = 0; i < qMax(e.size(), a.size()); ++i) {
        const QByteArray el = i < e.size() ? e[i] : QByteArray("<end>");
        const QByteArray al = i < a.size() ? a[i] : QByteArray("<end>");
        if (el != al)
            return ::testing::AssertionFailure()
                   << "first difference at line " << (i + 1) << "\n  expected: " << el.toStdString()
                   << "\n  actual:   " << al.toStdString();
    }
    // Reached only when every normalised line matches but the raw bytes differ.
    return ::testing::AssertionFailure() << "the bytes differ only in line ends (expected "
                                         << expected.size() << " bytes, got " << actual.size() << ")";
}

QString testDataPath(const QString& relative) {
    // The source tree's tests folder, also when a test program runs outside ctest.
    return qEnvironmentVariable("TAVOLIN_TEST_DATA", QStringLiteral(TAVOLIN_TESTS_SOURCE_DIR)) + QLatin1Char('/') + relative;
}

// A GIF of w × h pixels in one colour of a four-colour table: a clear code before every pixel
// keeps the codes three bits wide, which every decoder reads.
QByteArray GifBytes(int w, int h, int colour) {
    QByteArray out("GIF89a");
    // Two-byte little-endian numbers, so 300 is written as 0x2C then 0x01.
    auto word = [&out](int v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    word(w);
    word(h);
    out.append(char(0x81)).append('\0').append('\0');  // global table of 4 colours
    out.append(QByteArray::fromHex("ff000000ff000000ffffffff"));
    out.append(',');
    word(0);
    word(0);
    word(w);
    word(h);
    out.append('\0').append(char(2));  // no local table; minimum code size 2
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    auto code = [&](int c) {
        // Codes are packed three bits at a time, least significant bit first. Codes 4 then 1 leave
        // six bits waiting; a third code completes a byte and leaves one bit over.
        bits |= quint32(c) << count;
        count += 3;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < w * h; ++i) {
        code(4);
        code(colour);
    }
    // Code 5 ends the data, and any leftover bits are padded into a final byte.
    code(5);
    if (count > 0) data.append(char(bits & 0xFF));
    // The data goes out in sub-blocks of at most 255 bytes, each led by its length, so 600 bytes
    // become blocks of 255, 255 and 90.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size())).append(block);
    }
    // A zero-length block ends the image data, and ';' ends the file.
    out.append('\0').append(';');
    return out;
}

double WaveSeconds(const QByteArray& wav) {
    if (wav.size() < 44 || !wav.startsWith("RIFF")) return 0;
    const auto u32 = [&wav](int at) { return quint32(quint8(wav[at])) | quint32(quint8(wav[at + 1])) << 8 |
                                             quint32(quint8(wav[at + 2])) << 16 | quint32(quint8(wav[at + 3])) << 24; };
    // Reads the 44-byte layout: the byte rate at offset 28 and the data size at 40. For example,
    // 176400 data bytes at 44100 bytes per second give 4.0 seconds.
    const quint32 bytesPerSecond = u32(28);
    // A byte rate of zero gives 0 instead of dividing by zero.
    return bytesPerSecond ? double(u32(40)) / bytesPerSecond : 0;
}

}  // namespace testsupport
