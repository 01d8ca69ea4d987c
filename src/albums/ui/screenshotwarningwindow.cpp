/*
 * Builds the warning dialog shown before an upload run: a bold heading, the warning text broken
 * between words, a "don't remind me" check box and a default confirm button. Widgets are placed in
 * twips through UploadFrame's place helper, as the upload windows place theirs. Only the confirm
 * button reports the box's state, to ScreenshotWarningConfirmed, and then accepts.
 */
#include "albums/ui/screenshotwarningwindow.h"

#include "albums/ui/uploadframe.h"
#include "albums/uploadwindowcontroller.h"
#include "platform/twips.h"
#include "platform/ui/labeltext.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace {
// Called as a plain function with a widget and left, top, width and height in twips.
constexpr auto place = &UploadFrame::place;
}  // namespace

ScreenshotWarningWindow::ScreenshotWarningWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("提示"));
    setFixedSize(twips::ToPixels(7800), twips::ToPixels(3300));
    Label1 = new QLabel(QStringLiteral("重要提示（请务必认真阅读）："), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    place(Label1, 240, 180, 7300, 300);
    // The warning's five lines read as one text, broken between words for the room they had
    // (they split 截屏 and 保持 where the lines were cut).
    Label2 = new QLabel(this);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(Label2, 480, 600, 7200, 1500);
    labeltext::ShowBroken(Label2, QStringLiteral("在上传的过程中，请务必保持上传界面置于屏幕的最前端，不要在"
                                                 "屏幕上显示其它程序的运行界面（如QQ聊天、浏览网页等），在上传的"
                                                 "过程中若有其它程序的界面遮挡住上传界面，则本软件在对图像进行截"
                                                 "屏压缩时可能会把其它程序的界面截入到上传图像中，因此，请务必保"
                                                 "持在上完毕之前，不要在屏幕上显示其它程序的运行界面。"));
    chkIKnow = new QCheckBox(QStringLiteral("我知道了，请不要再提示我了。"), this);
    place(chkIKnow, 480, 2340, 4200, 330);
    cmdYes = new QPushButton(QStringLiteral("&Y.确 定"), this);
    place(cmdYes, 5700, 2280, 1500, 450);
    // Enter confirms.
    cmdYes->setDefault(true);
    connect(cmdYes, &QPushButton::clicked, this, [this] { cmdYes_Click(); });
}

// Closing by Escape or the close box skips this, so the tick is then not reported.
void ScreenshotWarningWindow::cmdYes_Click() {
    ScreenshotWarningConfirmed(chkIKnow->isChecked());
    accept();
}
