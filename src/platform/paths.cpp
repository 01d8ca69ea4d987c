/*
 * Resolves where the program keeps its data and finds its shipped files, turns names into single
 * path components, and writes files through SafeFileWriter. Each failed local write is turned into
 * one errno-based wording: WriteFailureCause gives the cause, WriteFailureText adds the file name,
 * WriteFailureError wraps it in a VbError, and LocalFileWriteMessage, ReportLocalFileWriteFailure
 * and ErrorBoxText decide what surrounds it in a message box. The pinned root is process-wide
 * state read by every DataRoot call.
 */
#include "platform/paths.h"

#include <cerrno>

#include "platform/prompts.h"
#include "platform/safefile.h"
#include "platform/vberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>

namespace paths {

namespace {
QString& pinnedRoot() {
    static QString root;
    return root;
}
}  // namespace

// An empty root unpins, so DataRoot falls back to the environment again.
void SetDataRoot(const QString& root) { pinnedRoot() = root; }

QString DataRoot() {
    QString root = pinnedRoot();
    if (root.isEmpty()) root = qEnvironmentVariable("TAVOLIN_HOME");
    if (root.isEmpty()) root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (root.isEmpty()) root = QDir::homePath() + QStringLiteral("/.local/share/tavolin");
    while (root.size() > 1 && root.endsWith(QLatin1Char('/'))) root.chop(1);
    // Runs on every call and its result is ignored; a root that cannot be made still comes back.
    QDir().mkpath(root);
    return root;
}

QString InRoot(const QString& relative) {
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/'))) rel.remove(0, 1);
    // Only the exact first component "Data" is renamed: "\Data\g0.dat" becomes "Data/g0.dat", then
    // "data/g0.dat"; "Database/x" and "DATA/x" are left as they are.
    if (rel.compare(QLatin1String("Data"), Qt::CaseSensitive) == 0 || rel.startsWith(QLatin1String("Data/")))
        rel.replace(0, 4, QStringLiteral("data"));
    return DataRoot() + QLatin1Char('/') + rel;
}

QString SharedFile(const QString& name) {
    const QString candidates[] = {
        qEnvironmentVariable("TAVOLIN_SHARE_DIR"),
        QStringLiteral(TAVOLIN_BUILD_SHARE_DIR),
        QStringLiteral(TAVOLIN_SHARE_DIR),
    };
    // The first existing file wins, in the order listed; unset or empty folders are skipped.
    for (const QString& dir : candidates) {
        if (dir.isEmpty()) continue;
        const QString p = dir + QLatin1Char('/') + name;
        if (QFileInfo::exists(p)) return p;
    }
    return QString();
}

bool IsSafeComponent(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0) return false;
    return true;
}

QString SafeComponent(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return QStringLiteral("_");
    QString out = name;
    // Each unsafe character is replaced on its own, so "a/b\c" becomes "a_b_c".
    for (QChar& c : out)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0) c = QLatin1Char('_');
    return out;
}

void WriteFileSafely(const QString& path, const QByteArray& bytes, Durability durability) {
    SafeFileWriter file;
    file.setDurable(durability == Durability::Synced);
    // The steps short-circuit: a failed open skips write and commit, and the writer's errno and
    // number describe the step that stopped.
    if (file.open(path) && file.write(bytes) && file.commit()) return;
    throw WriteFailureError(path, file.osError(), file.errorNumber());
}

int WriteFileSafelyOrError(const QString& path, const QByteArray& bytes, Durability durability) {
    SafeFileWriter file;
    file.setDurable(durability == Durability::Synced);
    if (file.open(path) && file.write(bytes) && file.commit()) return 0;
    // A failure the writer reports without an errno still comes back as EIO, so callers can treat
    // any nonzero value as failure.
    return file.osError() ? file.osError() : EIO;
}

int CopyFileSafelyOrError(const QString& from, const QString& to, Durability durability) {
    QFile source(from);
    // Every open failure, including a refused read, is reported as ENOENT; the whole source is
    // then read into memory before writing.
    if (!source.open(QIODevice::ReadOnly)) return ENOENT;
    return WriteFileSafelyOrError(to, source.readAll(), durability);
}

QString WriteFailureCause(int osError) {
    switch (osError) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("磁盘空间不足");
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("没有写入权限");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("找不到文件夹");
    case EISDIR: return QStringLiteral("同名的文件夹已存在");
    case ENAMETOOLONG: return QStringLiteral("文件名太长");
    case EIO: return QStringLiteral("磁盘读写出错");
    default: return QString();
    }
}

QString WriteFailureCause(const VbError& error) {
    const QString cause = WriteFailureCause(error.osError());
    if (!cause.isEmpty()) return cause;
    QString text = error.description().trimmed();
    // Drops one closing full stop from the description, after trimming spaces.
    if (text.endsWith(QStringLiteral("。"))) text.chop(1);
    return text;
}

VbError WriteFailureError(const QString& path, int osError, int number) {
    return VbError::LocalWrite(number, WriteFailureText(path, osError), osError);
}

bool IsDiskRefusal(int osError) {
    switch (osError) {
    case ENOSPC:
    case EDQUOT:
    case EACCES:
    case EPERM:
    case EROFS: return true;
    default: return false;
    }
}

QString WriteFailureText(const QString& path, int osError) {
    const QString name = QFileInfo(path).fileName();
    const QString cause = WriteFailureCause(osError);
    // Uses only the file name, never the folder; ENOSPC on ".../u0.dat" gives the cause, then the
    // name, while an errno without wording shows its number instead.
    if (cause.isEmpty()) return QStringLiteral("无法写入文件 %1（错误 %2）。").arg(name).arg(osError);
    return QStringLiteral("%1，无法写入文件 %2。").arg(cause, name);
}

QString LocalFileWriteMessage(const QString& path, int osError) {
    // Number 0 is passed because only the description and errno matter for the message.
    return LocalFileWriteMessage(WriteFailureError(path, osError, 0));
}

QString LocalFileWriteMessage(const VbError& error) {
    // A full disk or a refused folder is not helped by logging in again: its cause alone.
    if (IsDiskRefusal(error.osError())) return error.description();
    return QStringLiteral("遇到意外错误！请您退出软件后重新登录本软件再试。\r\r") + error.description();
}

void ReportLocalFileWriteFailure(const QString& path, int osError, const QString& consequence) {
    // The log gets the full native path and the system's errno text, which the box never shows.
    qWarning("tavolin: cannot write %s: %s", qUtf8Printable(QDir::toNativeSeparators(path)), std::strerror(osError));
    MsgBox(LocalFileWriteMessage(path, osError) + consequence, vbInformation, QStringLiteral("提示"));
}

QString ErrorBoxText(const VbError& error) {
    // Any error carrying an errno is shown in its own words, without "错误：N" in front.
    if (error.osError()) return error.description();
    return QStringLiteral("错误：") + QString::number(error.number()) + QStringLiteral("\r\r") + error.description();
}

}  // namespace paths
