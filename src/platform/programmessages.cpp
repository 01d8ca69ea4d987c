/*
 * Filters Qt's messages before they reach stderr: the handler installed here asks
 * ProgramMessageShown whether a message may pass, then hands it to the handler it replaced, or
 * prints it itself when there was none.
 */
#include "platform/programmessages.h"

#include <QMessageLogContext>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<bool> g_verbose{false};
QtMessageHandler g_qtHandler = nullptr;  // Qt's own, which writes what is shown

void ProgramMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!ProgramMessageShown(type, text, g_verbose.load())) return;
    if (g_qtHandler) {
        g_qtHandler(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, text)));
        std::fflush(stderr);
    }
}

}  // namespace

bool ProgramMessageShown(QtMsgType type, const QString& text, bool verbose) {
    return verbose || type == QtFatalMsg || text.startsWith(QLatin1String("tavolin: "));
}

void InstallProgramMessageHandler(bool verbose) {
    g_verbose = verbose;
    const QtMessageHandler previous = qInstallMessageHandler(ProgramMessageHandler);
    // A second install returns our own handler as the previous one; storing it would make the
    // handler call itself forever.
    if (previous != ProgramMessageHandler) g_qtHandler = previous;
}
