/*
 * Every page file is addressed through MemberTempPath. WritePageFile encodes the page with
 * AnsiCodec before writing; CopyPageFile copies the bytes unchanged and, when the source will not
 * open, raises VbError FileNotFound naming only the file, not its folder.
 */
#include "site/pagefile.h"

#include "foundation/folders.h"
#include "platform/ansi.h"
#include "platform/paths.h"
#include "platform/vberror.h"

#include <QFile>
#include <QFileInfo>

QString SitePagePath(const QString& fileName) { return MemberTempPath(fileName); }

QString JoinPageLines(const QStringList& lines) { return lines.join(QLatin1Char('\r')); }

void WritePageFile(const QString& fileName, const QString& page) {
    paths::WriteFileSafely(SitePagePath(fileName), AnsiCodec::encode(page));
}

void CopyPageFile(const QString& from, const QString& to) {
    QFile source(SitePagePath(from));
    if (!source.open(QIODevice::ReadOnly))
        throw VbError(VbError::FileNotFound, QStringLiteral("文件未找到：") + QFileInfo(source.fileName()).fileName());
    const QByteArray bytes = source.readAll();
    source.close();
    paths::WriteFileSafely(SitePagePath(to), bytes);
}
