#pragma once
// The warning an upload run shows before its first picture is prepared: keep the upload window in
// front while it runs. Which window asked is the main window's labUploadJM; the confirm command
// with the box ticked switches the warning off for that window.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class ScreenshotWarningWindow : public QDialog {
public:
    explicit ScreenshotWarningWindow(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;  // the warning, broken between words for its room
    QCheckBox* chkIKnow = nullptr;
    QPushButton* cmdYes = nullptr;

    void cmdYes_Click();
};
using frm上传截屏提示 = ScreenshotWarningWindow;  // 上传截屏提示 screenshot warning
