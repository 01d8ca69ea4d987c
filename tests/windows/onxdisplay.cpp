// Runs a program on a member's kind of display of its own: "onxdisplay 1366x768 program args…"
// starts a virtual X screen of that size with the openbox window manager, runs the program on it
// through Qt's xcb platform, passes on its output, and ends with its exit code.
#include "support/xdisplay.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const auto size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(args.value(0));
    if (args.size() < 2 || !size.hasMatch()) {
        std::fprintf(stderr, "usage: onxdisplay WIDTHxHEIGHT program [arguments]\n");
        return 2;
    }
    if (const QStringList missing = testsupport::XDisplay::MissingTools(); !missing.isEmpty()) {
        std::fprintf(stderr, "onxdisplay: %s not installed\n", qPrintable(missing.join(QStringLiteral(", "))));
        return 2;
    }
    testsupport::XDisplay display;
    if (!display.start(QSize(size.captured(1).toInt(), size.captured(2).toInt()))) {
        std::fprintf(stderr, "onxdisplay: %s\n", qPrintable(display.error()));
        return 1;
    }
    QProcess program;
    program.setProcessEnvironment(display.environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(args.value(1), args.mid(2));
    if (!program.waitForStarted(30000)) {
        std::fprintf(stderr, "onxdisplay: %s did not start: %s\n", qPrintable(args.value(1)), qPrintable(program.errorString()));
        return 1;
    }
    // ctest's time-out ends this process; the program gets as long as it needs.
    program.waitForFinished(-1);
    if (program.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "onxdisplay: %s crashed\n", qPrintable(args.value(1)));
        return 1;
    }
    return program.exitCode();
}
