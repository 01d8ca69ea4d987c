/*
 * Builds the hidden frame for choosing the home-page album, laid out in twips over the canvas, and
 * forwards its buttons to MainWindowCommands. Clicking an album copies its name into the read-only
 * box. Each change of that box decides again, through HomeAlbumSaveEnabled, whether Save is
 * enabled. Both close controls run the same close command.
 */
#include "mainwindow/ui/homealbumpanel.h"

#include "mainwindow/commands.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// Each of the four twip values is converted to pixels on its own.
void SetPanelTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twips::ToPixels(left), twips::ToPixels(top), twips::ToPixels(width), twips::ToPixels(height));
}

QLabel* NewLabel(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    SetPanelTwips(l, left, top, width, 270);
    return l;
}
}  // namespace

HomeAlbumPanel::HomeAlbumPanel(QWidget* canvas, MainWindowCommands& commands) : QFrame(canvas), m_commands(commands) {
    setObjectName(QStringLiteral("fraSetMainAlbum"));
    setFrameShape(QFrame::Box);
    // Without automatic filling, the palette colour set next would not paint the frame's
    // background.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF4, 0xF8, 0xFC));
    setPalette(p);
    // Over the home-page album cell 18 (306, 865 pixels on the canvas).
    SetPanelTwips(this, 5640, 13800, 7200, 4200);

    auto* title = NewLabel(this, QStringLiteral("首页相册设置"), 120, 90, 3000);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    picCloseMainAlbum = new QPushButton(QStringLiteral("×"), this);
    picCloseMainAlbum->setToolTip(QStringLiteral("关闭当前的页面"));
    picCloseMainAlbum->setFlat(true);
    picCloseMainAlbum->setCursor(Qt::PointingHandCursor);
    SetPanelTwips(picCloseMainAlbum, 6780, 60, 330, 330);

    NewLabel(this, QStringLiteral("请从左边的相册中选择一个相册作为首页相册"), 3240, 480, 3900);
    lisAlbum = new QListWidget(this);
    SetPanelTwips(lisAlbum, 120, 480, 2970, 3540);
    NewLabel(this, QStringLiteral("首页相册："), 3240, 960, 1100);
    txtHomeAlbum = new QLineEdit(this);
    // Read-only, so the name comes only from code: a list click or the commands' setHomeAlbumText
    // hook.
    txtHomeAlbum->setReadOnly(true);
    SetPanelTwips(txtHomeAlbum, 4320, 930, 2700, 330);
    // The ampersand makes Alt+S the button's shortcut; Close gets Alt+C the same way.
    cmdSaveHomeAlbum = new QPushButton(QStringLiteral("&S.保 存"), this);
    // Disabled until txtHomeAlbum_Change finds the text worth saving.
    cmdSaveHomeAlbum->setEnabled(false);
    SetPanelTwips(cmdSaveHomeAlbum, 4320, 1440, 1200, 390);
    cmdCloseMainAlbum = new QPushButton(QStringLiteral("&C.关闭"), this);
    SetPanelTwips(cmdCloseMainAlbum, 5640, 1440, 1200, 390);
    NewLabel(this, QStringLiteral("若左边的框中没有可选的相册，"), 3240, 2280, 3900);
    NewLabel(this, QStringLiteral("则请点击下面的按钮："), 3240, 2580, 3900);
    cmdSetAlbum = new QPushButton(QStringLiteral("相册设置"), this);
    cmdSetAlbum->setCursor(Qt::PointingHandCursor);
    SetPanelTwips(cmdSetAlbum, 3240, 2940, 1500, 390);
    NewLabel(this, QStringLiteral("进入相册设置界面后新建相册。"), 3240, 3420, 3900);

    connectHandlers();
    // Built hidden; the commands show it through showHomeAlbumPanel.
    hide();
}

void HomeAlbumPanel::connectHandlers() {
    connect(lisAlbum, &QListWidget::itemClicked, this, [this] { lisAlbum_Click(); });
    connect(txtHomeAlbum, &QLineEdit::textChanged, this, [this] { txtHomeAlbum_Change(); });
    connect(cmdSaveHomeAlbum, &QPushButton::clicked, this, [this] { m_commands.cmdSaveHomeAlbum_Click(); });
    connect(cmdSetAlbum, &QPushButton::clicked, this, [this] { m_commands.cmdSetAlbum_Click(); });
    connect(cmdCloseMainAlbum, &QPushButton::clicked, this, [this] { m_commands.cmdCloseMainAlbum_Click(); });
    connect(picCloseMainAlbum, &QPushButton::clicked, this, [this] { m_commands.cmdCloseMainAlbum_Click(); });
}

void HomeAlbumPanel::lisAlbum_Click() {
    // Nothing happens when the click leaves no current item.
    if (const QListWidgetItem* item = lisAlbum->currentItem()) SetHomeAlbumText(item->text());
}

void HomeAlbumPanel::txtHomeAlbum_Change() { cmdSaveHomeAlbum->setEnabled(HomeAlbumSaveEnabled(txtHomeAlbum->text())); }

void HomeAlbumPanel::SetHomeAlbumText(const QString& text) {
    // The signal is blocked and the check is called directly, so it runs exactly once per call,
    // whether or not setText reports a change.
    const QSignalBlocker block(txtHomeAlbum);
    txtHomeAlbum->setText(text);
    txtHomeAlbum_Change();
}
