/*
 * Builds the colour dialog's controls in a grid and gives its logic a view whose hooks call this
 * window's own members, with the main window's background, cell and canvas hooks taken from its
 * seam. Each of the two swatches holds a silent browser: the current one shows setpic.html and the
 * new one viewcolor.html, both from the member's temporary folder. The constructor sets the hooks
 * before it connects any signal and runs Form_Load last, so no handler can reach the logic before
 * its view is complete. The wait panel is given the buttons, the check box and the new-code box to
 * hold while a request runs.
 */
#include "siteoptions/ui/colorsettingswindow.h"

#include "foundation/folders.h"
#include "foundation/ui/pleasewait.h"
#include "platform/hookcheck.h"
#include "mainwindow/ui/mainwindow_entry.h"
#include "platform/twips.h"
#include "platform/ui/webbrowser.h"
#include "siteoptions/ui/waitpanel.h"
#include "state/sitestate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The swatches show their browser 30 twips up and left, so that the browser's frame lies outside.
constexpr int kBrowserInset = 30;
// The swatch's size in twips; its browser is larger by twice the inset, 1275 by 435.
constexpr int kSwatchWidth = 1215;
constexpr int kSwatchHeight = 375;

// Fixes the swatch's size and makes a silent browser as its child at minus 30 twips on each axis,
// so 30 twips of the browser stick out on every side and the swatch clips its frame away.
WebBrowser* NewSwatchBrowser(QWidget* swatch) {
    using twips::ToPixels;
    swatch->setFixedSize(ToPixels(kSwatchWidth), ToPixels(kSwatchHeight));
    auto* browser = new WebBrowser(swatch);
    browser->setSilent(true);
    browser->setGeometry(ToPixels(-kBrowserInset), ToPixels(-kBrowserInset),
                         ToPixels(kSwatchWidth + 2 * kBrowserInset), ToPixels(kSwatchHeight + 2 * kBrowserInset));
    return browser;
}

}  // namespace

ColorSettingsWindow::ColorSettingsWindow(QWidget* parent) : QDialog(parent) {
    using twips::ToPixels;
    setWindowTitle(QStringLiteral("颜色设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Label1 = new QLabel(QStringLiteral("当前颜色："), this);
    txtOldColor = new QLineEdit(this);
    txtOldColor->setReadOnly(true);
    picOldColor = new QWidget(this);
    webOldColor = NewSwatchBrowser(picOldColor);
    chkDel = new QCheckBox(QStringLiteral("清除当前颜色"), this);
    cmdDel = new QPushButton(QStringLiteral("&D.应用到网站中"), this);
    cmdSetColor = new QPushButton(QStringLiteral("&S.选择其它颜色"), this);
    txtNewColor = new QLineEdit(this);
    Label2 = new QLabel(QStringLiteral("<-也可以直接把颜色编码复制到此框中"), this);
    picNewColor = new QWidget(this);
    webNewColor = NewSwatchBrowser(picNewColor);
    cmdOK = new QPushButton(QStringLiteral("&U.应用到网站中"), this);
    cmdQuit = new QPushButton(QStringLiteral("&C.关闭"), this);
    // Both apply buttons start disabled; the logic turns them on through enableOK and enableDel
    // once there is something to apply.
    cmdOK->setEnabled(false);
    cmdDel->setEnabled(false);
    // The two code boxes get the same fixed width of 1200 twips, so the rows line up.
    txtOldColor->setFixedWidth(ToPixels(1200));
    txtNewColor->setFixedWidth(ToPixels(1200));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txtOldColor, 0, 1);
    grid->addWidget(picOldColor, 0, 2);
    grid->addWidget(chkDel, 0, 3);
    grid->addWidget(cmdDel, 0, 4);
    grid->addWidget(cmdSetColor, 1, 0);
    grid->addWidget(txtNewColor, 1, 1);
    grid->addWidget(picNewColor, 1, 2);
    grid->addWidget(Label2, 1, 3);
    grid->addWidget(cmdOK, 1, 4);
    grid->addWidget(cmdQuit, 2, 4);

    // The panel is centred only after adjustSize, once the dialog has its final size.
    picNetToService = NewWaitPanel(this, QStringLiteral("正在处理数据，请您稍候..."));
    m_wait = std::make_unique<PleaseWait>(picNetToService,
                                          QList<QWidget*>{cmdOK, cmdDel, cmdSetColor, chkDel, txtNewColor, cmdQuit});

    // Must come before the connects and before Form_Load, since every handler calls into the
    // logic's hooks.
    wireView();

    connect(chkDel, &QCheckBox::toggled, this, [this] { chkDel_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdSetColor, &QPushButton::clicked, this, [this] { cmdSetColor_Click(); });
    // Fires only for typing and pasting; setNewCode blocks this signal, so a code set by the logic
    // does not re-enter the change handler.
    connect(txtNewColor, &QLineEdit::textChanged, this, [this] { txtNewColor_Change(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });

    adjustSize();
    CentreWaitPanel(picNetToService);
    // Runs after layout and wiring, so the swatches navigate in browsers that already have their
    // size.
    Form_Load();
}

ColorSettingsWindow::~ColorSettingsWindow() = default;

void ColorSettingsWindow::wireView() {
    ColorSettingsView& v = logic.view;
    // Close is served by closeDone, which accepts the dialog.
    v.refreshOldPreview = MemberHook(this, &ColorSettingsWindow::refreshOldPreview);
    v.refreshNewPreview = MemberHook(this, &ColorSettingsWindow::refreshNewPreview);
    v.enableOK = MemberHook(this, &ColorSettingsWindow::enableOK);
    v.enableDel = MemberHook(this, &ColorSettingsWindow::enableDel);
    v.showCurrentCode = MemberHook(this, &ColorSettingsWindow::showCurrentCode);
    v.setNewCode = MemberHook(this, &ColorSettingsWindow::setNewCode);
    v.showWait = MemberHook(this, &ColorSettingsWindow::showWait);
    v.hideWait = MemberHook(this, &ColorSettingsWindow::hideWait);
    v.close = MemberHook(this, &ColorSettingsWindow::closeDone);
    v.refreshBackground = mainwindowseam::RefreshBackgroundBrowser;
    v.refreshCell = mainwindowseam::RefreshCell;
    v.setCanvasColor = mainwindowseam::SetCanvasColor;
}

void ColorSettingsWindow::refreshOldPreview() { webOldColor->refresh(); }

void ColorSettingsWindow::refreshNewPreview() {
    using twips::ToPixels;
    // Puts the browser back at its inset before the reload, so its frame stays outside the swatch
    // whatever position it had.
    webNewColor->move(ToPixels(-kBrowserInset), ToPixels(-kBrowserInset));
    webNewColor->refresh();
}

void ColorSettingsWindow::enableOK(bool on) { cmdOK->setEnabled(on); }

void ColorSettingsWindow::enableDel(bool on) { cmdDel->setEnabled(on); }

void ColorSettingsWindow::showCurrentCode(bool on) { txtOldColor->setVisible(on); }

void ColorSettingsWindow::setNewCode(const QString& code) {
    // The logic runs the change handler itself: a code equal to the box's text signals nothing.
    const QSignalBlocker block(txtNewColor);
    txtNewColor->setText(code);
}

// The logic pairs showWait and hideWait around each request; the panel and the listed controls
// follow begin and end.
void ColorSettingsWindow::showWait() { m_wait->begin(); }

void ColorSettingsWindow::hideWait() { m_wait->end(); }

void ColorSettingsWindow::closeDone() { accept(); }

void ColorSettingsWindow::Form_Load() {
    using twips::ToPixels;
    // The pages come from the member's temporary folder; the swatches show whatever those files
    // hold at load time.
    webOldColor->Navigate(MemberTempPath(QStringLiteral("setpic.html")));
    webNewColor->Navigate(MemberTempPath(QStringLiteral("viewcolor.html")));
    // Only the current swatch is moved here; the new swatch is moved on every refreshNewPreview.
    webOldColor->move(ToPixels(-kBrowserInset), ToPixels(-kBrowserInset));
    // The current code and the dialog's title both come from the cell record, the title replacing
    // the one the constructor set.
    txtOldColor->setText(CellRecord.value(ColorRecord::CurrentColor));
    setWindowTitle(CellRecord.value(ColorRecord::Caption));
}

// Passes the box's state as it is after the toggle, so the logic never reads the check box itself.
void ColorSettingsWindow::chkDel_Click() { logic.chkDel_Click(chkDel->isChecked()); }

void ColorSettingsWindow::txtNewColor_Change() { logic.txtNewColor_Change(txtNewColor->text()); }
