/*
 * Brings up a private X screen and a window manager as child processes, and runs X tools against
 * that screen. start launches Xvfb and reads the display number it prints. It then launches
 * openbox with an environment aimed at that display and polls xprop on the root window until the
 * manager's check window appears. It tries openbox up to three times, all within one overall
 * deadline. environment and runTool use the name start records, so they reach the screen only
 * after start has read it.
 */
#include "support/xdisplay.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace testsupport {

namespace {

// Asks the process to end and waits up to 5 s, then kills it and waits up to 2 s more; a process
// that is not running is left alone.
void Stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(2000);
    }
}

}  // namespace

// The manager is stopped before the screen it runs on.
XDisplay::~XDisplay() {
    Stop(m_wm);
    Stop(m_xvfb);
}

QStringList XDisplay::MissingTools() {
    QStringList missing;
    for (const char* tool : {"Xvfb", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) missing << QLatin1String(tool);
    return missing;
}

bool XDisplay::start(const QSize& size, const QString& frameBufferDir, int timeoutMs) {
    // One deadline covers Xvfb's start, reading its number and every openbox attempt; each wait
    // takes what remains of it.
    const QDeadlineTimer deadline(timeoutMs);
    // Xvfb picks a free display number and writes it, with a line's end, once it listens.
    QStringList args{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), QStringLiteral("-nolisten"), QStringLiteral("tcp")};
    if (!frameBufferDir.isEmpty()) args << QStringLiteral("-fbdir") << frameBufferDir;
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb.start(QStringLiteral("Xvfb"), args);
    if (!m_xvfb.waitForStarted(int(deadline.remainingTime()))) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_xvfb.errorString();
        return false;
    }
    QString number;
    // The number may arrive in pieces, so output is gathered in waits of at most 100 ms until a
    // line's end. If Xvfb ends or time runs out first, the error carries its standard error.
    while (!number.endsWith(QLatin1Char('\n'))) {
        if (deadline.hasExpired() || m_xvfb.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(m_xvfb.readAllStandardError());
            return false;
        }
        m_xvfb.waitForReadyRead(100);
        number += QString::fromLatin1(m_xvfb.readAllStandardOutput());
    }
    // trimmed drops the line's end, so output "37\n" gives ":37".
    m_name = QLatin1Char(':') + number.trimmed();

    const QProcessEnvironment env = environment();
    m_wm.setProcessEnvironment(env);
    // Merged, so that readAll after a failed attempt holds both of openbox's channels.
    m_wm.setProcessChannelMode(QProcess::MergedChannels);
    // A manager that has not announced itself after a while is started again: on a loaded machine
    // an openbox was once seen running for a minute without ever doing so.
    constexpr qint64 kAnnounceMs = 15000;
    QString said;
    for (int attempt = 1;; ++attempt) {
        m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        // At least a second to start, even when the overall deadline has nearly run out.
        if (!m_wm.waitForStarted(int(std::max<qint64>(1000, deadline.remainingTime())))) {
            m_error = QStringLiteral("openbox did not start: ") + m_wm.errorString();
            return false;
        }
        // Each attempt waits 15 s or what is left overall, whichever is less: with 40 s left it
        // gets 15 s, with 6 s left only 6 s.
        const QDeadlineTimer announce(std::min<qint64>(kAnnounceMs, deadline.remainingTime()));
        // The manager is up once the root window names its check window.
        for (;;) {
            QProcess xprop;
            xprop.setProcessEnvironment(env);
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            if (xprop.waitForFinished(int(std::max<qint64>(1000, announce.remainingTime()))) &&
                QString::fromUtf8(xprop.readAllStandardOutput()).contains(QStringLiteral("window id")))
                return true;
            // Reaps an xprop that is still running; its standard error is kept for the final
            // message.
            xprop.kill();
            xprop.waitForFinished(1000);
            said = QString::fromLocal8Bit(xprop.readAllStandardError()).trimmed();
            // Polls every 50 ms until this attempt's time is up or openbox has ended.
            if (announce.hasExpired() || m_wm.state() == QProcess::NotRunning) break;
            QThread::msleep(50);
        }
        // Read before Stop, so the message can tell a silent manager from one that exited.
        const bool ran = m_wm.state() != QProcess::NotRunning;
        Stop(m_wm);  // its last output is read as it ends
        const QString output = QString::fromLocal8Bit(m_wm.readAll()).trimmed();
        // Gives up after the third attempt or once the overall deadline has passed; otherwise the
        // loop starts openbox again in the same QProcess.
        if (deadline.hasExpired() || attempt == 3) {
            m_error = QStringLiteral("openbox did not come up in %1 tries (%2; its output: \"%3\"; xprop: \"%4\")")
                          .arg(attempt)
                          .arg(ran ? QStringLiteral("still running") : QStringLiteral("ended"), output, said);
            return false;
        }
    }
}

bool XDisplay::runTool(const QString& tool, const QStringList& args, QString* out) const {
    QProcess x;
    x.setProcessEnvironment(environment());
    x.start(tool, args);
    // On timeout the tool is killed and reaped, false is returned and out is left untouched.
    if (!x.waitForFinished(10000)) {
        x.kill();
        x.waitForFinished();
        return false;
    }
    if (out) *out = QString::fromUtf8(x.readAllStandardOutput()).trimmed();
    // out is filled even when the tool failed; true only for a normal exit with code 0.
    return x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0;
}

// base is taken by value, so the caller's copy is unchanged; any DISPLAY or QT_QPA_PLATFORM
// already in it is overwritten.
QProcessEnvironment XDisplay::environment(QProcessEnvironment base) const {
    base.insert(QStringLiteral("DISPLAY"), m_name);
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return base;
}

}  // namespace testsupport
