/*
 * Start rules with no windows: the first-login state read from a setting marked with this
 * machine's serial, the splash choice built on it, and the message for a lock file that cannot be
 * opened.
 */
#include "login/startrules.h"

#include <QDir>

#include <cerrno>

// With serial "42", "1{42}" gives "1" and "1{7}" gives "0"; remove drops every copy of the mark.
QString FirstLoginState(const QString& setting, const QString& serialText) {
    if (setting.isEmpty()) return QStringLiteral("0");
    const QString mark = QLatin1Char('{') + serialText + QLatin1Char('}');
    if (!setting.contains(mark)) return QStringLiteral("0");
    QString state = setting;
    state.remove(mark);
    return state;
}

bool StartsWithSplash(const QString& setting, const QString& serialText) {
    return FirstLoginState(setting, serialText) != QLatin1String("1");
}

// The errno picks the message: a folder in the file's place, a permission or read-only refusal, or
// else a general one showing the number.
QString LockFileFailureMessage(const QString& path, int error) {
    const QString shown = QDir::toNativeSeparators(path);
    if (error == EISDIR)
        return QStringLiteral("☆Tavolin☆软件无法启动：“%1”应是软件的锁文件，现在却是一个文件夹。\r\r"
                              "请您移走或删除这个文件夹后再启动本软件。")
            .arg(shown);
    if (error == EACCES || error == EPERM || error == EROFS)
        return QStringLiteral("☆Tavolin☆软件无法启动：没有权限写入软件的锁文件“%1”。\r\r"
                              "请您检查这个文件及其所在文件夹的权限后再启动本软件。")
            .arg(shown);
    return QStringLiteral("☆Tavolin☆软件无法启动：无法打开软件的锁文件“%1”（错误 %2）。\r\r"
                          "请您检查数据文件夹后再启动本软件。")
        .arg(shown)
        .arg(error);
}
