#pragma once
// The program folder (data root), shipped files, path-safe names and the safe file write.
#include <QByteArray>
#include <QString>

class VbError;

namespace paths {
// The "program folder": $TAVOLIN_HOME when set, else the per-user application data folder.
// No trailing "/". Created when missing.
QString DataRoot();
// Tests and the program may pin the root explicitly (overrides the environment).
void SetDataRoot(const QString& root);
// Joins the data root with a relative path written with "\" or "/" ("\data\g0.dat").
// "Data" and "data" name one folder, "data".
QString InRoot(const QString& relative);
// A read-only shipped file ("SF.dat", "边框/边框1.gif"): the build tree's share folder, then the
// install prefix's; empty when found in neither.
QString SharedFile(const QString& name);
// True when the text can be used as one path component as it stands: not empty, no "/" or "\",
// not "." or "..", no NUL.
bool IsSafeComponent(const QString& name);
// The text made safe as one path component: separators and NULs become "_", "." and ".." and
// the empty text become "_".
QString SafeComponent(const QString& name);
// Writes bytes through SafeFileWriter: a temporary of a unique name beside the target, synced and
// then renamed over it in one step, so the old file stays whole until the new one is complete.
// Throws VbError worded by WriteFailureText (61 for a full disk, 70 for a refusal; else 76 when the temporary
// cannot be made, 61 when it cannot be written or synced, 75 when the rename fails); the old file is untouched
// then and no temporary is left. A scratch file (made again from its sources
// whenever it is needed) is not synced: a crash may leave it empty, never half-replaced.
enum class Durability { Synced, Scratch };
void WriteFileSafely(const QString& path, const QByteArray& bytes, Durability durability = Durability::Synced);
// The same write for a caller that words the failure itself: 0, or the errno of the step that
// failed.
int WriteFileSafelyOrError(const QString& path, const QByteArray& bytes, Durability durability = Durability::Synced);
// Copies a file through the same writer: 0, or the errno of the step that failed (ENOENT when the
// source cannot be read); the target is then as it was.
int CopyFileSafelyOrError(const QString& from, const QString& to, Durability durability = Durability::Synced);
// What the member is told of a local file that could not be written: the cause in Chinese and the
// file's name, from the errno of the step that failed ("磁盘空间不足，无法写入文件 u0.dat。";
// "无法写入文件 u0.dat（错误 N）。" for a cause without words of its own). The VbError that
// WriteFileSafely throws carries it as its description.
QString WriteFailureText(const QString& path, int osError);
// The cause alone ("磁盘空间不足", "没有写入权限" ...), empty for an errno without words of its own.
QString WriteFailureCause(int osError);
// The cause of an error as the member is told it: the words of the errno a local write raised it
// with; else (no errno, or one without words of its own) its description less the closing "。".
QString WriteFailureCause(const VbError& error);
// The error a local write raises: the runtime's number, WriteFailureText as its description and
// the errno as its cause.
VbError WriteFailureError(const QString& path, int osError, int number);
// True for the two failures whose cause is known and lies with the disk, not the program: a full
// disk (or quota) and a folder the member may not write.
bool IsDiskRefusal(int osError);
// The message a member sees when a local data file cannot be written: the fixed text, two
// carriage returns, then the cause and the file's name as WriteFailureText words them (never its
// full path or the system's wording). For a full disk or a refused folder (IsDiskRefusal) the
// cause and the name alone: logging in again does not help there.
QString LocalFileWriteMessage(const QString& path, int osError);
// The same for the error a local write raised (WriteFailureError), worded by its description.
QString LocalFileWriteMessage(const VbError& error);
// Shows that message ("提示", information icon), followed by what the failure kept from happening
// when a consequence is given ("背景音乐设置窗口没有打开。"), and writes the errno with the full
// path to the program's log (stderr).
void ReportLocalFileWriteFailure(const QString& path, int osError, const QString& consequence = QString());
// An error as a box tells it: a local write's refusal in its own words alone (WriteFailureText,
// never the runtime's number in front of it); any other error "错误：N", two carriage returns,
// then its description.
QString ErrorBoxText(const VbError& error);
}  // namespace paths
