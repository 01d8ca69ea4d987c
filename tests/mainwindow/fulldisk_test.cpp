// A member whose disk is full while the program runs: ticking "我知道了，请不要再提示我了" on every
// kind of hint box and closing it, and closing the tutorials. Nothing can be stored, and the
// program runs on: each box closes, the choice holds for the rest of the run, and the member is
// told once that the settings could not be kept. (The disk is full only while a box is closed:
// what the windows write as they open is another matter.)
#include "albums/ui/uploadwindow.h"
#include "celleditor/ui/celleditorwindow.h"
#include "foundation/settings.h"
#include "hostedfiles/ui/filemanagerwindow.h"
#include "mainwindow/ui/sitewindow.h"
#include "mainwindow/ui/teachpanel.h"
#include "platform/safefile.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/rendererlimit.h"
#include "support/windowtour.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace testsupport;

namespace {

[[maybe_unused]] const bool kFullDiskRendererLimit = LimitRendererProcesses();

class FullDiskHints : public MainWindowTest {};

TEST_F(FullDiskHints, EveryHintBoxClosesTheProgramRunsOnAndSaysSoOnce) {
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    ASSERT_EVENTUALLY(main->picOpeMsg->isVisible());  // the template hint of the login
    prompts.clear();
    QStringList closed;  // the hints ticked off

    const auto closeMainHint = [&] {
        ASSERT_EVENTUALLY(main->picOpeMsg->isVisible());
        closed << main->labMsgSN->text();
        const paths::FullDiskFault full;
        main->chkIKnowOpe->setChecked(true);
        main->cmdClosOpeMsg->click();
        EXPECT_FALSE(main->picOpeMsg->isVisible());
    };
    closeMainHint();

    // The cell editor: its tutorial closed, its hint box ticked off where it shows.
    ASSERT_EQ(VisitWindows([main] { main->cmdEdit.value(4)->click(); },
                           [&](QWidget* window) {
                               auto* w = dynamic_cast<CellEditorWindow*>(window);
                               ASSERT_TRUE(w);
                               const paths::FullDiskFault full;
                               if (w->cmdCloseTeach->isVisible()) w->cmdCloseTeach_Click();
                               if (w->picOpeMsg->isVisible()) {
                                   closed << QString::number(UcsHintCellText);
                                   w->chkIKnowOpe->setChecked(true);
                                   w->cmdClosOpeMsg->click();
                                   EXPECT_FALSE(w->picOpeMsg->isVisible());
                               }
                           }),
              1);

    // The upload window: its tutorial closed and its start hint ticked off; its closing hint in the
    // main window's box after it.
    ASSERT_EQ(VisitWindows([main] { main->cmdUploadPic->click(); },
                           [&](QWidget* window) {
                               auto* w = dynamic_cast<UploadWindow*>(window);
                               ASSERT_TRUE(w);
                               const paths::FullDiskFault full;
                               if (w->teachpicTeach->isVisible()) w->cmdCloseTeach_Click();
                               w->logic.ShowStartHint();
                               UploadHintBox& box = w->hintBoxes[1];
                               ASSERT_TRUE(box.picOpeMsg->isVisible());
                               closed << QString::number(UcsHintUploadStart);
                               box.chkIKnowOpe->setChecked(true);
                               box.cmdClosOpeMsg->click();
                               EXPECT_FALSE(box.picOpeMsg->isVisible());
                           }),
              1);
    closeMainHint();

    // The file manager: its album hint ticked off.
    ASSERT_EQ(VisitWindows([main] { main->cmdPicManage->click(); },
                           [&](QWidget* window) {
                               auto* w = dynamic_cast<FileManagerWindow*>(window);
                               ASSERT_TRUE(w);
                               ASSERT_EVENTUALLY(w->picOpeMsg[1]->isVisible());
                               const paths::FullDiskFault full;
                               closed << QString::number(UcsHintChooseAlbum);
                               w->chkIKnowOpe[1]->setChecked(true);
                               w->cmdClosOpeMsg[1]->click();
                               EXPECT_FALSE(w->picOpeMsg[1]->isVisible());
                           }),
              1);

    // Still running, the main window open, every choice holding for this run, and one message.
    EXPECT_EQ(frm个人网站::loaded(), main);
    EXPECT_TRUE(main->isVisible());
    for (const QString& id : closed) EXPECT_EQ(GetUserSetting(id.toInt()), QStringLiteral("1")) << id.toStdString();
    EXPECT_GE(closed.size(), 4);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("磁盘空间不足，无法保存设置。")});
}

}  // namespace
