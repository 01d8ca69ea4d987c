#pragma once
// PasswordChangeWindow: the logged-in member changes the password; the change itself is
// RunPasswordChange (login/passwordchange.h).
#include "login/passwordchange.h"

#include <QDialog>

#include <memory>

class PleaseWait;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// No Q_OBJECT: moc cannot read the class name.
class PasswordChangeWindow : public QDialog {
public:
    explicit PasswordChangeWindow(QWidget* parent = nullptr);
    ~PasswordChangeWindow() override;

    QLineEdit* txtName = nullptr;
    QLineEdit* txtOldPsw = nullptr;
    QLineEdit* txtNewPsw1 = nullptr;
    QLineEdit* txtNewPsw2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* picNetToService = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdClose_Click();

    // The hooks the password change's run reaches this window by.
    PasswordChangeView passwordChangeView();

private:
    // The password-change view's hooks.
    void returnToBox(PasswordChangeBox box);
    void showWait();
    void hideWait();
    void closeWindow();

    std::unique_ptr<PleaseWait> m_wait;
};
using frm修改密码 = PasswordChangeWindow;  // 修改密码 password change
