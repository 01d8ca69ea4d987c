// The real message boxes: Qt's own button texts come in Chinese, and each button answers as the
// program expects.
#include <gtest/gtest.h>

#include "platform/defaultinstance.h"
#include "platform/prompts.h"
#include "support/eventually.h"
#include "support/modalwatcher.h"
#include "support/windowtour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLabel>
#include <QTreeView>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>

namespace {

// A button's text without its keyboard mark ("是(&Y)" reads "是").
QString plain(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))); }

// A window reached by its name, as the login window is.
class OwnerWindow : public QWidget, public DefaultInstance<OwnerWindow> {};

}  // namespace

TEST(StandardPrompts, MessageBoxButtonsReadInChineseAndAnswerByTheirPlace) {
    prompts::install(nullptr);
    struct Case {
        int style;
        QStringList texts;
        int secondAnswer;
    };
    const Case cases[] = {
        {vbYesNo | vbQuestion, {QStringLiteral("是"), QStringLiteral("否")}, vbNo},
        {vbOKCancel, {QStringLiteral("确定"), QStringLiteral("取消")}, vbCancel},
        {vbYesNoCancel, {QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消")}, vbNo},
    };
    for (const Case& c : cases) {
        QStringList seen;
        testsupport::ModalWatcher<QMessageBox> watcher([&](QMessageBox* box) {
            const QList<QAbstractButton*> buttons = box->buttons();
            QList<QAbstractButton*> ordered;
            for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                if (QAbstractButton* button = box->button(b)) ordered.append(button);
            for (QAbstractButton* b : ordered) seen.append(plain(b->text()));
            if (ordered.size() > 1) ordered[1]->click();
        });
        const int answer = MsgBox(QStringLiteral("要继续吗？"), c.style, QStringLiteral("提示"));
        EXPECT_EQ(seen, c.texts) << c.style;
        EXPECT_EQ(answer, c.secondAnswer) << c.style;
    }
}

// The folder chooser shows the caller's text of two lines inside itself, above the folder tree (a
// title bar would show its line break as a box), and a cancel chooses nothing.
TEST(StandardPrompts, TheFolderChooserShowsItsTextOnTwoLinesAboveTheTree) {
    prompts::install(nullptr);
    const QString text = QStringLiteral("请选择要上传图片所在的文件夹：\r注：可上传的图片格式：.jpg;.gif;.png;.swf;.bmp");
    QString title;
    QString caption;
    bool above = false;
    testsupport::ModalWatcher<QDialog> watcher([&](QDialog* d) {
        title = d->windowTitle();
        const auto* label = d->findChild<QLabel*>(QStringLiteral("folderCaption"));
        const auto* tree = d->findChild<QTreeView*>();
        if (label && tree) {
            caption = label->text();
            above = label->geometry().bottom() < tree->geometry().top();
        }
        d->reject();
    });
    EXPECT_EQ(prompts::current().browseFolder(text, QString()), QString());
    EXPECT_EQ(watcher.seen(), 1);
    EXPECT_FALSE(title.contains(QLatin1Char('\r')) || title.contains(QLatin1Char('\n'))) << title.toStdString();
    EXPECT_EQ(caption, QStringLiteral("请选择要上传图片所在的文件夹：\n注：可上传的图片格式：.jpg;.gif;.png;.swf;.bmp"));
    EXPECT_TRUE(above);
}

// A window unloaded while a message box it owns is open, as the login window is when the main
// window's first message opens over it before the main window is on the screen: the box stays
// until it is answered (deleted with its owner it was freed from the stack it lives on), and the
// window goes after it.
TEST(StandardPrompts, AWindowUnloadedUnderItsOpenBoxGoesOnceTheBoxIsAnswered) {
    prompts::install(nullptr);
    QPointer<OwnerWindow> owner = new OwnerWindow;
    owner->resize(300, 200);
    owner->show();
    owner->activateWindow();
    ASSERT_EVENTUALLY(QApplication::activeWindow() == owner.data());
    bool ownedByTheWindow = false;
    bool openWithItsOwner = false;
    testsupport::ModalWatcher<QMessageBox> watcher([&](QMessageBox* shown) {
        const QPointer<QMessageBox> box = shown;
        ownedByTheWindow = box->parentWidget() == owner.data();
        OwnerWindow::unload();
        // The deletions a later turn of the box's loop would run, run now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openWithItsOwner = box && box->isVisible() && owner;
        if (box) box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("您帐户记录的域名已由另一位会员先行注册。"), vbInformation, QStringLiteral("提示")), vbOK);
    EXPECT_EQ(watcher.seen(), 1);
    EXPECT_TRUE(ownedByTheWindow);
    EXPECT_TRUE(openWithItsOwner);
    EXPECT_EQ(OwnerWindow::loaded(), nullptr);
    EXPECT_EVENTUALLY(owner.isNull());
    delete owner.data();
}

TEST(StandardWindows, EveryWindowShowsTheProgramIcon) {
    QWidget window;
    EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull());
    QMessageBox box;
    EXPECT_FALSE(box.windowIcon().pixmap(32, 32).isNull());
}

// The file dialog in the program's language throughout: its size column titled 大小 (Qt's catalogue
// says 体积), its dates in the Chinese form and a file's size and type in Chinese, whatever language
// the machine is set to ("14 Dec", "1 bytes", "JPEG Image" on an English one); a cancel picks
// nothing.
TEST(StandardPrompts, TheFileDialogTitlesItsSizeColumnAndWritesItsDatesInChinese) {
    prompts::install(nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("a.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // Stamped once written: closing the file stamps it again.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(9, 5)), QFileDevice::FileModificationTime));
    file.close();
    QString sizeTitle;
    QString date, size, type;
    testsupport::ModalWatcher<QFileDialog> watcher([&](QFileDialog* d) {
        auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(view);
        QAbstractItemModel* model = view->model();
        sizeTitle = model->headerData(1, Qt::Horizontal).toString();
        const auto row = [&] {
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
                if (model->index(r, 0, view->rootIndex()).data().toString() == QLatin1String("a.jpg")) return r;
            return -1;
        };
        // The folder is read in the background.
        if (WaitUntil([&] { return row() >= 0; }, 30000)) {
            date = model->index(row(), 3, view->rootIndex()).data().toString();
            size = model->index(row(), 1, view->rootIndex()).data().toString();
            type = model->index(row(), 2, view->rootIndex()).data().toString();
        }
        testsupport::KeepScreenshot(d);
        d->reject();
    });
    EXPECT_EQ(prompts::current().openFile(QStringLiteral("打开"), QStringLiteral("图片 (*.jpg)"), dir.path()), QString());
    EXPECT_EQ(watcher.seen(), 1);
    EXPECT_EQ(sizeTitle, QStringLiteral("大小"));
    EXPECT_EQ(date, QStringLiteral("2026/12/14 9:05"));
    EXPECT_EQ(size, QStringLiteral("1 字节"));
    EXPECT_EQ(type, QStringLiteral("JPG 文件"));
}
