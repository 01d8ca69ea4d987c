#pragma once
// The program's application object: the last guard against an error that escapes an event
// handler. Without it such an error would cross the event loop and end the program (and the
// member's open work with it); with it the member reads a Chinese message and the program goes on.
#include <QApplication>

#include <functional>

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs deliver (one event's delivery); an error it lets out (VbError, std::exception or anything
// else) is written to the log and shown ("遇到意外错误！" with the error's Chinese description,
// title "提示"), and the event counts as not handled. While that message is open, a further error
// only goes to the log, so a handler that fails at every repaint cannot stack boxes.
bool DeliverGuarded(const std::function<bool()>& deliver);
// The message for an error that escaped: its description when that is the program's own Chinese
// wording, else the fixed text alone.
QString EscapedErrorText(const QString& description);
