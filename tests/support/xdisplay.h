#pragma once
// A member's kind of display for a test: a virtual X screen of its own (Xvfb, on a display number
// it picks free, so tests run side by side) with the openbox window manager, both stopped when the
// object goes. Programs are shown on it through Qt's xcb platform.
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

namespace testsupport {

class XDisplay {
public:
    XDisplay() = default;
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    ~XDisplay();

    // The tools a display needs (Xvfb, openbox, xprop) that are not installed.
    static QStringList MissingTools();

    // Starts the screen (size at 24 bits; its picture kept as an XWD file in frameBufferDir when
    // given) and the window manager, and waits until the manager has announced itself on the root
    // window. False, with what went wrong in error(), when either did not come up in timeoutMs.
    bool start(const QSize& size, const QString& frameBufferDir = {}, int timeoutMs = 60000);
    QString error() const { return m_error; }
    // ":N"
    QString name() const { return m_name; }
    // base with DISPLAY on this screen and Qt's xcb platform.
    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;
    // Runs an X tool (xdotool, xprop) on this screen, for at most 10 s; true when it ended with
    // success, what it wrote (trimmed) in *out.
    bool runTool(const QString& tool, const QStringList& args, QString* out = nullptr) const;

private:
    QProcess m_xvfb;
    QProcess m_wm;
    QString m_name;
    QString m_error;
};

}  // namespace testsupport
