#include "platform/ui/widgetplatform.h"

#include "platform/inputguard.h"
#include "platform/localwait.h"
#include "platform/paths.h"
#include "platform/programend.h"
#include "platform/prompts.h"
#include "platform/ui/labeltext.h"
#include "platform/ui/scrollthumb.h"
#include "platform/ui/valuewheel.h"
#include "platform/ui/windowgeometry.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QTranslator>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

QString forDisplay(QString text) {
    // The program writes line breaks as "\r" (or "\r\n"); Qt wants "\n".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QWidget* parentWindow() { return QApplication::activeWindow(); }

// The folder chooser: the caller's text (it may run over two lines) inside the dialog above the
// folder tree, as the platform's folder browser shows it; a title bar shows one line only.
QString chooseFolder(const QString& text, const QString& dir) {
    // On the heap, as the message box (an owner deleted while it is open takes it along).
    const QPointer<QDialog> owned = new QDialog(parentWindow());
    const auto release = qScopeGuard([&owned] { delete owned.data(); });
    QDialog& dialog = *owned;
    dialog.setObjectName(QStringLiteral("folderChooser"));
    dialog.setWindowTitle(QStringLiteral("浏览文件夹"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* caption = new BrokenLabel(forDisplay(text), &dialog);
    caption->setObjectName(QStringLiteral("folderCaption"));
    layout->addWidget(caption);
    auto* model = new QFileSystemModel(&dialog);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model->setRootPath(QDir::rootPath());
    auto* tree = new QTreeView(&dialog);
    tree->setModel(model);
    for (int column = 1; column < model->columnCount(); ++column) tree->hideColumn(column);
    tree->setHeaderHidden(true);
    const QString start = dir.isEmpty() ? QDir::homePath() : dir;
    const QModelIndex at = model->index(start);
    tree->setCurrentIndex(at);
    tree->scrollTo(at);
    tree->expand(at);
    layout->addWidget(tree, 1);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(420, 460);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QModelIndex chosen = tree->currentIndex();
    return chosen.isValid() ? model->filePath(chosen) : QString();
}

// The box's text in lines of its own making: a sentence of up to some thirty characters on one
// line, a longer one broken between words. Qt's box wraps a long line anywhere in a room of its
// choosing, which breaks a word like 域名 across lines; the text's room is kept at least as wide as
// its widest line, so Qt's box wraps nothing.
void setBrokenText(QMessageBox& box, const QString& text) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    box.ensurePolished();
    const QFont font = label ? label->font() : box.font();
    const QString lines = labeltext::Break(font, text, labeltext::SentenceWidth(font));
    box.setText(lines);
    if (label) label->setMinimumWidth(labeltext::WidestLine(font, lines) + 2);
}

// The file dialog's columns in the program's language: its dates as a Chinese reader writes them
// (Qt's model writes them in the system's locale, "14 Dec" on a machine set to English), its size
// column titled 大小 (Qt's own catalogue says 体积), and a file's size and type in Chinese (the
// model's "106 bytes" and "JPEG Image" come from the system's locale too).
class ChineseFileColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    static constexpr int kSizeColumn = 1;
    static constexpr int kTypeColumn = 2;
    static constexpr int kDateColumn = 3;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == kSizeColumn) return QStringLiteral("大小");
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        switch (index.column()) {
        case kDateColumn: return chinese.toString(files->lastModified(source), QStringLiteral("yyyy/M/d H:mm"));
        case kSizeColumn:
            // A folder has no size of its own.
            if (files->isDir(source)) return QString();
            if (files->size(source) < 1024) return QStringLiteral("%1 字节").arg(files->size(source));
            return chinese.formattedDataSize(files->size(source), 1, QLocale::DataSizeTraditionalFormat);
        case kTypeColumn:
            if (files->isDir(source)) return QStringLiteral("文件夹");
            if (const QString suffix = files->fileInfo(source).suffix(); !suffix.isEmpty())
                return suffix.toUpper() + QStringLiteral(" 文件");
            return QStringLiteral("文件");
        default: return QIdentityProxyModel::data(index, role);
        }
    }
};

// Qt's own file dialog with the columns above; answers what it was given, none when cancelled.
QStringList runFileDialog(const QString& title, const QString& filter, const QString& dir, QFileDialog::FileMode mode,
                          QFileDialog::AcceptMode accept) {
    // On the heap, as the message box (an owner deleted while it is open takes it along).
    const QPointer<QFileDialog> owned = new QFileDialog(parentWindow(), title, dir, filter);
    const auto release = qScopeGuard([&owned] { delete owned.data(); });
    QFileDialog& dialog = *owned;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new ChineseFileColumns(&dialog));
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    if (dialog.exec() != QDialog::Accepted || !owned) return {};
    return dialog.selectedFiles();
}

class QtPrompts final : public Prompts {
public:
    int msgBox(const QString& text, int style, const QString& title) override {
        // On the heap: an owner deleted while the box is open takes the box with it, and the box
        // must then not be freed again here (see DeleteWindowWhenFree).
        const QPointer<QMessageBox> owned = new QMessageBox(parentWindow());
        const auto release = qScopeGuard([&owned] { delete owned.data(); });
        QMessageBox& box = *owned;
        // An empty title shows the program's name, as the old message boxes did.
        box.setWindowTitle(title.isEmpty() ? QStringLiteral("Tavolin") : title);
        setBrokenText(box, forDisplay(text));
        switch (style & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct B { QMessageBox::StandardButton qt; int vb; };
        QList<B> buttons;
        switch (style & 0x7) {
        case vbOKCancel: buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
        case vbAbortRetryIgnore:
            buttons = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}}; break;
        case vbYesNo: buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
        case vbRetryCancel: buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
        default: buttons = {{QMessageBox::Ok, vbOK}}; break;
        }
        for (const B& b : buttons) box.addButton(b.qt);
        const int def = (style & vbDefaultButton2) ? 1 : 0;
        if (def < buttons.size()) box.setDefaultButton(buttons[def].qt);
        // A short text makes a narrow box, whose title bar would show its title as "…"; the box
        // sizes itself by its layout, so the room goes there.
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addItem(new QSpacerItem(windowgeometry::TitleBarWidth(&box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
        const int answer = box.exec();
        // Gone with its owner: answered as a box closed from its title bar.
        const auto clicked = owned ? static_cast<QMessageBox::StandardButton>(answer) : QMessageBox::NoButton;
        for (const B& b : buttons)
            if (b.qt == clicked) return b.vb;
        // Closed with Escape or the title bar: the runtime answered Cancel (or OK/No where there is none).
        if ((style & 0x7) == vbOKOnly) return vbOK;
        if ((style & 0x7) == vbYesNo) return vbNo;
        return vbCancel;
    }
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
        bool ok = false;
        const QString s = QInputDialog::getText(parentWindow(), title, forDisplay(prompt), QLineEdit::Normal, defaultText, &ok);
        return ok ? s : QString();
    }
    QString openFile(const QString& title, const QString& filter, const QString& dir) override {
        return runFileDialog(title, filter, dir, QFileDialog::ExistingFile, QFileDialog::AcceptOpen).value(0);
    }
    QStringList openFiles(const QString& title, const QString& filter, const QString& dir) override {
        return runFileDialog(title, filter, dir, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
    }
    QString saveFile(const QString& title, const QString& filter, const QString& dir) override {
        return runFileDialog(title, filter, dir, QFileDialog::AnyFile, QFileDialog::AcceptSave).value(0);
    }
    QString browseFolder(const QString& title, const QString& dir) override { return chooseFolder(title, dir); }
    QColor chooseColor(const QColor& initial, const QString& title) override {
        return QColorDialog::getColor(initial, parentWindow(), title);
    }
};

}  // namespace

void LoadChineseTranslations() {
    // Qt's own texts (message box buttons, file and colour dialogs) in the program's language;
    // the catalogue "qt" pulls in those of every module. Without the package the texts stay English.
    static QTranslator* translator = nullptr;
    if (translator) return;
    translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

void DeleteAllWindows() {
    // Windows without a parent are owned by nobody; their web pages must go before the browser
    // profile, which the application deletes last.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) windows.append(w);
    for (const QPointer<QWidget>& w : windows) delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void DeleteWindowWhenFree(QWidget* window) {
    // A handler waiting in a local loop goes on with its window once the wait ends: the window goes
    // after the last wait, looked at again then (gone meanwhile with an owner, it is not).
    if (LocalWait::running()) {
        LocalWait::whenNoneRuns([guarded = QPointer<QWidget>(window)] {
            if (guarded) DeleteWindowWhenFree(guarded);
        });
        return;
    }
    // A modal box or dialog the window owns runs its own loop on the stack of whoever opened it:
    // deleted with its owner under that loop, it would be freed although it lives on a stack. The
    // window goes once the last such one is closed.
    for (QDialog* open : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (open->isVisible() && open->isModal()) {
            // Closed, or gone without being closed: either way the window is looked at again.
            const auto again = [window] { DeleteWindowWhenFree(window); };
            QObject::connect(open, &QDialog::finished, window, again, Qt::SingleShotConnection);
            QObject::connect(open, &QObject::destroyed, window, again, Qt::SingleShotConnection);
            return;
        }
    }
    window->deleteLater();
}

void InstallWidgetPlatform() {
    LoadChineseTranslations();
    // No window grows past its screen's room.
    windowgeometry::InstallRoomRule();
    // The wheel changes no value the member has not picked; it scrolls.
    valuewheel::InstallRule();
    // A scroll bar's thumb reads as the thumb, whatever its length.
    scrollthumb::Install();
    // Every window shows the program's icon.
    if (const QString icon = paths::SharedFile(QStringLiteral("tavolin.svg")); !icon.isEmpty())
        QApplication::setWindowIcon(QIcon(icon));
    static QtPrompts dialogs;
    prompts::setStandard(&dialogs);
    inputguard::activeModal = []() -> QObject* { return QApplication::activeModalWidget(); };
    inputguard::belongsTo = [](QObject* modal, QObject* watched) {
        auto* modalWidget = qobject_cast<QWidget*>(modal);
        if (!modalWidget) return false;
        if (watched == modalWidget->windowHandle()) return true;
        const auto* widget = qobject_cast<QWidget*>(watched);
        return widget && widget->window() == modalWidget;
    };
    // Hidden, not closed: the end fires no close handler (the main window's would ask a question).
    programend::SetWindowHider([] {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    });
}
