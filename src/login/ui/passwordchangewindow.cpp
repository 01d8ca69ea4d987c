/*
 * Lets the logged-in member change the password in a modal dialog. The name box is read-only and
 * is filled from CurrentUserName. Of the four boxes, only the old password and the two new
 * passwords go to RunPasswordChange. The run reaches back into the dialog through the hooks in
 * passwordChangeView: it can send the member back to a box, show or hide the please-wait panel, or
 * close the window. The please-wait state is a PleaseWait owned by m_wait, which exists only
 * between showWait and hideWait.
 */
#include "login/ui/passwordchangewindow.h"

#include "foundation/ui/pleasewait.h"
#include "login/ui/passwordbox.h"
#include "platform/hookcheck.h"
#include "state/loginstate.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QLineEdit* NewPasswordBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    ShowTypedAsAsterisks(box);
    return box;
}
}  // namespace

PasswordChangeWindow::~PasswordChangeWindow() = default;

PasswordChangeWindow::PasswordChangeWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("修改密码"));
    txtName = new QLineEdit(this);
    // The name can't be edited; Form_Load puts the member name here.
    txtName->setReadOnly(true);
    txtOldPsw = NewPasswordBox(this);
    txtNewPsw1 = NewPasswordBox(this);
    txtNewPsw2 = NewPasswordBox(this);
    cmdOK = new QPushButton(QStringLiteral("&Y.确定修改"), this);
    // Marked as default, so Enter in any box runs the change.
    cmdOK->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("&C.取 消"), this);

    auto* grid = new QGridLayout(this);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"用户名", txtName}, {"旧密码", txtOldPsw}, {"新密码", txtNewPsw1}, {"确认新密码", txtNewPsw2}};
    int r = 0;
    for (const auto& [caption, box] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        grid->addWidget(box, r, 1);
        ++r;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);
    // The button row spans both grid columns; the stretch pushes the two buttons to the right.
    grid->addLayout(buttons, r, 0, 1, 2);

    // The please-wait box lies over the form while EditPsw runs.
    auto* wait = new QFrame(this);
    wait->setFrameShape(QFrame::Box);
    wait->setAutoFillBackground(true);
    auto* waitLayout = new QHBoxLayout(wait);
    waitLayout->addWidget(new QLabel(QStringLiteral("正在处理数据，请您稍候..."), wait));
    picNetToService = wait;
    picNetToService->hide();

    // The name is locked: typing starts in the old password.
    txtOldPsw->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    adjustSize();
    picNetToService->adjustSize();
    // The panel is centred once, after both sizes are final. Nothing moves it again if the dialog
    // is later resized.
    picNetToService->move((width() - picNetToService->width()) / 2, (height() - picNetToService->height()) / 2);
    Form_Load();
}

void PasswordChangeWindow::Form_Load() { txtName->setText(CurrentUserName); }

PasswordChangeView PasswordChangeWindow::passwordChangeView() {
    PasswordChangeView v;
    v.returnToBox = MemberHook(this, &PasswordChangeWindow::returnToBox);
    v.showWait = MemberHook(this, &PasswordChangeWindow::showWait);
    v.hideWait = MemberHook(this, &PasswordChangeWindow::hideWait);
    v.close = MemberHook(this, &PasswordChangeWindow::closeWindow);
    return v;
}

void PasswordChangeWindow::cmdOK_Click() {
    PasswordChangeView view = passwordChangeView();
    // The view is rebuilt on each click. The read-only name box is not part of the input.
    RunPasswordChange({txtOldPsw->text(), txtNewPsw1->text(), txtNewPsw2->text()}, view);
}

void PasswordChangeWindow::returnToBox(PasswordChangeBox box) {
    // Both new-password boxes are emptied in either case; the old password is only emptied when
    // the run points back at it.
    txtNewPsw1->clear();
    txtNewPsw2->clear();
    if (box == PasswordChangeBox::Old) txtOldPsw->clear();
    (box == PasswordChangeBox::Old ? txtOldPsw : txtNewPsw1)->setFocus();
}

void PasswordChangeWindow::showWait() {
    // The five controls stay disabled for the call, and are enabled again afterwards.
    m_wait = std::make_unique<PleaseWait>(picNetToService, QList<QWidget*>{cmdClose, cmdOK, txtOldPsw, txtNewPsw1, txtNewPsw2});
    m_wait->begin();
}

// Destroying the PleaseWait ends the wait; calling this with nothing held does nothing.
void PasswordChangeWindow::hideWait() { m_wait.reset(); }

void PasswordChangeWindow::closeWindow() { close(); }

void PasswordChangeWindow::cmdClose_Click() { close(); }
