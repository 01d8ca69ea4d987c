#include "imaging/watermarkdialog.h"

#include "platform/fontnames.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/safefile.h"
#include "platform/serviceconfig.h"
#include "platform/vberror.h"
#include "state/loginstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

const QString kTitle = QStringLiteral("提示");

// A chosen picture waiting to be copied into the member's folder.
struct PendingCopy {
    QString target;
    QByteArray bytes;
};

// The bytes of a chosen picture for its copy, or nothing when no copy is due: no chosen file (after
// opening, the label holds only an extension), or the chosen file is the copy itself.
std::optional<PendingCopy> ReadCopySource(const QString& source, const QString& target) {
    const QFileInfo from(source);
    if (source.isEmpty() || !from.isAbsolute() || !from.isFile()) return std::nullopt;
    const QFileInfo to(target);
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath()) return std::nullopt;
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly))
        throw VbError(VbError::PathFileAccess, QStringLiteral("无法读取文件：") + QDir::toNativeSeparators(source));
    return PendingCopy{target, f.readAll()};
}

}  // namespace

QStringList WatermarkFontNames() { return WithoutPrinterFonts(ScreenFontNames()); }

QStringList WithoutPrinterFonts(const QStringList& fonts) {
    QStringList names;
    for (const QString& name : fonts) {
        const QString upper = name.toUpper();
        if (!upper.contains(QLatin1String("CPI")) && !upper.contains(QLatin1String("POINT"))) names.append(name);
    }
    return names;
}

QString DesignedWatermarkText() { return QStringLiteral("www.") + serviceconfig::current().domain; }

QString DefaultWatermarkText() {
    const QString label = LoginField(12);
    return label.isEmpty() ? DesignedWatermarkText()
                           : QStringLiteral("www.") + label + QLatin1Char('.') + serviceconfig::current().domain;
}

void LoadWatermarkDialog(const WatermarkDialogView& view) {
    REQUIRE_HOOK(view.setText);
    REQUIRE_HOOK(view.showSettings);
    REQUIRE_HOOK(view.setBorderFlag);
    REQUIRE_HOOK(view.showWatermarkCopy);
    REQUIRE_HOOK(view.showBorderCopy);
    REQUIRE_HOOK(view.placeAll);
    REQUIRE_HOOK(view.setSaveEnabled);
    const QDir folder(UserFolder);
    if (!QFileInfo::exists(folder.filePath(QString::fromLatin1(kWatermarkSettingsFile)))) {
        view.setText(DefaultWatermarkText());
    } else if (const auto saved = ReadWatermarkSettings(UserFolder)) {
        // What a save cut short left, named by no record, goes first.
        RemoveUnnamedWatermarkCopies(UserFolder);
        view.showSettings(*saved);
        const QString copy = folder.filePath(WatermarkPictureCopy(*saved));
        if (saved->hasPicture && !saved->pictureExtension.isEmpty() && QFileInfo(copy).isFile())
            view.showWatermarkCopy(copy);
        view.setBorderFlag(saved->hasBorder);
        const QString border = folder.filePath(BorderCopy(*saved));
        if (saved->hasBorder && QFileInfo(border).isFile()) view.showBorderCopy(border);
    }
    view.placeAll();
    view.setSaveEnabled(false);
}

bool SaveWatermarkDialog(const WatermarkDialogView& view) {
    REQUIRE_HOOK(view.settings);
    REQUIRE_HOOK(view.pictureWatermarkPath);
    REQUIRE_HOOK(view.borderPath);
    REQUIRE_HOOK(view.setSaveEnabled);
    // Both readers split the row at these; neither could read the text back.
    if (HoldsTableSeparator(view.settings().text)) {
        MsgBox(QStringLiteral("水印文字中不能包含“</F>”、“<//R>”或“<///T>”。"), vbInformation, kTitle);
        return false;
    }
    const QDir folder(UserFolder);
    // A copy not written again keeps the name the record gave it.
    WatermarkSettings s = view.settings();
    if (const auto before = ReadWatermarkSettings(UserFolder)) {
        s.pictureCopy = before->pictureCopy;
        s.borderCopy = before->borderCopy;
    }
    QStringList written;  // the new copies, named by nothing until the settings are
    try {
        // The sources are read before anything is written, so an unreadable one changes nothing.
        std::optional<PendingCopy> picture;
        if (s.hasPicture)
            picture = ReadCopySource(view.pictureWatermarkPath(), folder.filePath(WatermarkPictureCopy(s)));
        const std::optional<PendingCopy> border = ReadCopySource(view.borderPath(), folder.filePath(BorderCopy(s)));
        // Each new copy under a name of its own, then the settings that name them, and only then
        // the copies the old settings named go: a save cut anywhere leaves the old settings with
        // their copies or the new ones with theirs.
        if (picture) {
            // An extension that cannot be part of a name keeps the plain name, written over whole.
            s.pictureCopy = NewWatermarkPictureCopy(UserFolder, s.pictureExtension);
            const QString target = folder.filePath(WatermarkPictureCopy(s));
            if (!s.pictureCopy.isEmpty()) written << target;
            paths::WriteFileSafely(target, picture->bytes);
        }
        if (border) {
            s.borderCopy = NewBorderCopy(UserFolder);
            const QString target = folder.filePath(BorderCopy(s));
            written << target;
            paths::WriteFileSafely(target, border->bytes);
        }
        WriteWatermarkSettings(UserFolder, s);
    } catch (const VbError& e) {
        // A refused save leaves nothing behind: its new copies are named by no settings.
        for (const QString& copy : std::as_const(written)) paths::RemoveFile(copy);
        ShowWatermarkError(e);
        return false;
    }
    RemoveUnnamedWatermarkCopies(UserFolder);
    MsgBox(QStringLiteral("水印、边框信息保存成功！"), vbInformation, kTitle);
    view.setSaveEnabled(false);
    return true;
}

bool QueryUnloadWatermarkDialog(const WatermarkDialogView& view) {
    REQUIRE_HOOK(view.saveEnabled);
    if (!view.saveEnabled()) return true;
    if (MsgBox(QStringLiteral("是否要保存刚才的设置？"), vbQuestion | vbYesNo, kTitle) != vbYes) return true;
    return SaveWatermarkDialog(view);
}

void ShowWatermarkError(const VbError& e) {
    MsgBox(paths::ErrorBoxText(e), vbInformation, QStringLiteral("错误提示"));
}
