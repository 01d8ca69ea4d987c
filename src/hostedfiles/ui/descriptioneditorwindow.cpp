/*
 * Builds the description editor dialog at fixed twips positions and connects it to its
 * DescriptionEditorController. The controller reaches the dialog only through the hooks that
 * wireView stores in logic.view: reading and setting the memo, the length label, focus, the wait
 * panel, closing, and writing the new memo back into a file manager cell. OpenDescriptionEditor
 * fills the controller's fields, the current memo and the thumbnail before it calls exec.
 */
#include "hostedfiles/ui/descriptioneditorwindow.h"

#include "hostedfiles/ui/filemanagerwindow.h"
#include "platform/ui/windowgeometry.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/ui/labeltext.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
// All four values are converted from twips to pixels, so the layout scales with the pixel density.
void placeEditor(QWidget* w, int left, int top, int width, int height) {
    using twips::ToPixels;
    w->setGeometry(ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height));
}
}  // namespace

DescriptionEditorWindow::DescriptionEditorWindow(QWidget* parent) : QDialog(parent) {
    using twips::ToPixels;
    setWindowTitle(QStringLiteral("修改图片描述信息"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(ToPixels(5040), ToPixels(2490));

    picView = new QFrame(this);
    picView->setFrameShape(QFrame::Box);
    placeEditor(picView, 120, 120, 1500, 1500);
    imgView = new QLabel(picView);
    auto* memoCaption = new QLabel(QStringLiteral("描述信息："), this);
    placeEditor(memoCaption, 1740, 150, 900, 255);
    labMemo = new QLabel(QStringLiteral("描述信息"), this);
    placeEditor(labMemo, 2640, 150, 2280, 255);
    txtMemo = new QLineEdit(this);
    // QLineEdit counts characters here, not bytes.
    txtMemo->setMaxLength(30);
    placeEditor(txtMemo, 1740, 555, 3180, 300);
    // The note on two lines broken before its bracket, and the byte count after its end: beside
    // its first line the count read as part of the sentence.
    labMemoNote = new QLabel(QStringLiteral("描述信息最长只能输入30字节\n(即15个汉字的长度)"), this);
    placeEditor(labMemoNote, 1740, 960, 2700, 480);
    labWordLen = new QLabel(QStringLiteral("0"), this);
    labWordLen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeEditor(labWordLen, 4500, 1200, 420, 240);
    cmdOK = new QPushButton(QStringLiteral("&Y.确定修改"), this);
    placeEditor(cmdOK, 2160, 1860, 1320, 375);
    cmdCloseUpload = new QPushButton(QStringLiteral("&C.关闭"), this);
    placeEditor(cmdCloseUpload, 3600, 1860, 1320, 375);

    picWait = new QFrame(this);
    picWait->setFrameShape(QFrame::Box);
    picWait->setAutoFillBackground(true);
    placeEditor(picWait, 0, 0, 4200, 720);
    auto* wait = new QLabel(QStringLiteral("正在处理数据，请您稍候..."), picWait);
    placeEditor(wait, 600, 225, 3300, 255);
    // Centred across, and 300 twips above the middle.
    picWait->move((width() - picWait->width()) / 2, (height() - picWait->height()) / 2 - ToPixels(300));
    // Hidden until the controller calls showWait(true).
    picWait->hide();

    // The hooks are filled before any signal is connected, so no handler can reach an empty hook.
    wireView();

    // Typing and pasting; the logic's own changes call the handler themselves.
    connect(txtMemo, &QLineEdit::textEdited, this, [this] { logic.txtMemo_Change(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { logic.cmdOK_Click(); });
    // Closing goes straight to the dialog and does not pass through the logic.
    connect(cmdCloseUpload, &QPushButton::clicked, this, [this] { close(); });
    windowgeometry::OpenOverScreen(this);
}

void DescriptionEditorWindow::wireView() {
    DescriptionEditorView& v = logic.view;
    v.memoText = MemberHook(this, &DescriptionEditorWindow::memoText);
    v.setMemoText = MemberHook(this, &DescriptionEditorWindow::setMemoText);
    v.setWordLen = MemberHook(this, &DescriptionEditorWindow::setWordLen);
    v.focusMemoAtEnd = MemberHook(this, &DescriptionEditorWindow::focusMemoAtEnd);
    v.showWait = MemberHook(this, &DescriptionEditorWindow::showWait);
    // A static function with no captured window: each call looks up the loaded file manager again.
    v.setManagerMemo = &DescriptionEditorWindow::setManagerMemo;
    v.close = [this] { close(); };
}

void DescriptionEditorWindow::showCurrentMemo(const QString& text) { labeltext::ShowElided(labMemo, text); }

QString DescriptionEditorWindow::memoText() const { return txtMemo->text(); }

void DescriptionEditorWindow::setMemoText(const QString& s) { txtMemo->setText(s); }

void DescriptionEditorWindow::setWordLen(const QString& s) { labWordLen->setText(s); }

void DescriptionEditorWindow::focusMemoAtEnd() {
    txtMemo->setFocus();
    // With false the cursor moves to the end without selecting any text.
    txtMemo->end(false);
}

void DescriptionEditorWindow::showWait(bool on) {
    picWait->setVisible(on);
    picWait->raise();
    // Repaint draws the panel at once, before control returns to the event loop.
    if (on) picWait->repaint();
}

void DescriptionEditorWindow::setManagerMemo(int index, const QString& text) {
    // Nothing is written when no file manager is loaded or the index falls outside its 15 cells.
    if (FileManagerWindow* fm = FileManagerWindow::loaded(); fm && index >= 0 && index < 15) fm->txtMemo[index]->setText(text);
}
