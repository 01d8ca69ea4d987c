#pragma once
// The program's one message handler: Qt's own lines (a runtime folder it does not like, a picture
// reader's complaint about a damaged file, the browser engine's notes) stay off stderr unless the
// run asks for them; the program's own lines ("tavolin: …") and fatal messages always reach it.
// Installed first thing in main(), before any other code can log.
#include <QString>
#include <QtGlobal>

// Whether a message reaches stderr: every one on a verbose run, else only the program's own lines
// and fatal messages.
bool ProgramMessageShown(QtMsgType type, const QString& text, bool verbose);

// Installs the handler; later calls change only whether the run is verbose.
void InstallProgramMessageHandler(bool verbose);
