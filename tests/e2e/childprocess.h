// What the whole-program tests share: the build folder and a child process stopped when the test
// ends.
#pragma once

#include <QProcess>
#include <QString>

namespace e2e {

inline QString buildDir() { return qEnvironmentVariable("TAVOLIN_BUILD_DIR", QStringLiteral(".")); }

struct Child {
    QProcess p;
    ~Child() {
        if (p.state() == QProcess::NotRunning) return;
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(2000);
        }
    }
};

}  // namespace e2e
