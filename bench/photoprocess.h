#pragma once
// What the picture windows' benchmarks share: each case is measured in a process of its own (this
// program again, with the case's arguments), so that its memory is its own, and prints its figures
// as "name=value" lines that become the case's counters; that process's windows are set up as the
// program sets up its own.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/browserenvironment.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/ui/flashplayer.h"
#include "procfield.h"
#include "state/loginstate.h"

#include <cstdio>
#include <utility>

namespace photoprocess {

inline qint64 ResidentKb() { return ProcFieldKb(QStringLiteral("/proc/self/status"), "VmRSS"); }
inline qint64 PeakKb() { return ProcFieldKb(QStringLiteral("/proc/self/status"), "VmHWM"); }
// From here on the peak counts anew.
inline void ResetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
// One figure of the measuring process, read back by RunChild.
inline void Say(const char* key, double value) { std::printf("%s=%.1f\n", key, value); }

// With TAVOLIN_BENCH_SHOTS naming a folder, the screen as it stands, as <name>.png there (on a
// member's display: the xcb platform under an X server).
inline void Shot(const QString& name) {
    const QString folder = qEnvironmentVariable("TAVOLIN_BENCH_SHOTS");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen()) return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Answers every file dialog with the photo and every box with its first button.
class PhotoPrompts : public Prompts {
public:
    explicit PhotoPrompts(QString path) : m_path(std::move(path)) {}
    int msgBox(const QString& text, int style, const QString&) override {
        std::fprintf(stderr, "box: %s\n", text.toUtf8().constData());
        return FirstButton(style);
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return QString(); }
    QString openFile(const QString&, const QString&, const QString&) override { return m_path; }
    QStringList openFiles(const QString&, const QString&, const QString&) override { return {m_path}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return QString(); }
    QString browseFolder(const QString&, const QString&) override { return QString(); }
    QColor chooseColor(const QColor&, const QString&) override { return QColor(); }

private:
    QString m_path;
};

// Runs this program again with args and a fresh folder of its own last; its "name=value" lines
// become the case's counters, and a process that fails skips the case with what it said.
inline void RunChild(benchmark::State& state, const QStringList& args) {
    QTemporaryDir root;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), args + QStringList{root.path()});
        if (!child.waitForFinished(600'000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            state.SkipWithError(("the measuring process failed: " + child.readAllStandardError().right(400).toStdString()).c_str());
            return;
        }
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0) state.counters[line.left(eq).toStdString()] = line.mid(eq + 1).toDouble();
        }
    }
}

// As the program starts, before the measuring process makes its QApplication: offscreen unless
// QT_QPA_PLATFORM says otherwise, quiet software rendering, the browsers' environment.
inline void PrepareWindowsProcess() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --disable-gpu");
    PrepareBrowserEnvironment();
    RegisterFlashPlayerScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// Lets the windows' own events run for a while (pages loading, reads aside ending, deferred deletes).
inline void Settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Makes each picture of a list (its make and name) at the file fileOf gives its index; false, said,
// at the first that could not be made.
template <class List, class FileOf>
bool MakeAll(const List& list, FileOf fileOf) {
    for (size_t k = 0; k < list.size(); ++k)
        if (!list[k].make(fileOf(int(k)))) {
            std::fprintf(stderr, "could not make %s\n", list[k].name);
            return false;
        }
    return true;
}

// A member's folder in a data root of its own.
inline void MemberFolder(const QString& root) {
    paths::SetDataRoot(root);
    CurrentUserName = QStringLiteral("bench");
    UserFolder = paths::InRoot(QStringLiteral("UserData/bench"));
    QDir().mkpath(UserFolder + QStringLiteral("/temp"));
    QDir().mkpath(UserFolder + QStringLiteral("/data"));
}

}  // namespace photoprocess
