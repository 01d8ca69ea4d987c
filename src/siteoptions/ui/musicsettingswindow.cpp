/*
 * Builds the background-music dialog's widgets and layout, and leaves every decision to the
 * `logic` member. Traffic runs two ways: connectHandlers forwards widget signals to logic's
 * handlers, and logic calls back through the view hooks set in wireView. Those hooks read all
 * widgets into a MusicControls, write them back with signals blocked, and grey the address, set
 * the counter, show the hint, wait panel and preview, or close. The constructor's order matters:
 * widgets exist before the layout, the wait panel before the hooks, and the hooks before the
 * handlers and Form_Load. Lyrics reach logic with CRLF breaks, while the box holds LF.
 */
#include "siteoptions/ui/musicsettingswindow.h"

#include "foundation/folders.h"
#include "foundation/ui/pleasewait.h"
#include "platform/hookcheck.h"
#include "platform/serviceconfig.h"
#include "platform/twips.h"
#include "platform/ui/borderlessbrowser.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/hintplacement.h"
#include "platform/ui/labeltext.h"
#include "platform/ui/webbrowser.h"
#include "siteoptions/ui/colorswatch.h"
#include "siteoptions/ui/waitpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>

namespace {

// Cap on the lyrics box, counted in QString characters of the LF text, both while typing and in
// showControls. A 6000-character text with 10 line breaks reaches logic as 6010 characters once
// WithCRLF has run.
constexpr int kMaxLyricsChars = 6000;
// The preview frame is cell 4's size.
constexpr int kMusicViewWidth = 280;
constexpr int kMusicViewHeight = 210;

QComboBox* NewList(QWidget* parent, const QStringList& entries) {
    auto* list = new QComboBox(parent);  // drop-down lists: no typing
    list->addItems(entries);
    // No entry is shown until showControls or the member picks one; showControls passing a text
    // the list lacks gives findText's -1, which blanks the list again.
    list->setCurrentIndex(-1);
    return list;
}

QLabel* NewMarker(QWidget* parent) {
    using twips::ToPixels;
    auto* marker = new QLabel(parent);
    // A 150-twip square, hidden; showPlayerChoice shows only the marker beside the current player
    // setting.
    marker->setFixedSize(ToPixels(150), ToPixels(150));
    marker->setAutoFillBackground(true);
    SetSwatchColor(marker, QColor(0xFF, 0x80, 0x00));
    marker->hide();
    return marker;
}

// The paste buttons' picture: a clipboard with a sheet on it.
QIcon PastePicture() {
    // Drawn at run time on a transparent 16×16 pixmap; the .5 coordinates put the 1-pixel pens on
    // pixel centres, so antialiased edges stay sharp.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x6B, 0x4A, 0x22), 1));
    p.setBrush(QColor(0xC8, 0x8F, 0x4A));
    p.drawRoundedRect(QRectF(2.5, 2.5, 10, 12), 1.5, 1.5);
    p.setBrush(QColor(0x90, 0x90, 0x90));
    p.drawRect(QRectF(5.5, 1.5, 4, 2.5));
    p.setPen(QPen(QColor(0x33, 0x55, 0x99), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 6.5, 7, 8));
    p.drawLine(QPointF(9, 9), QPointF(13, 9));
    p.drawLine(QPointF(9, 11.5), QPointF(13, 11.5));
    return QIcon(pm);
}

QPushButton* NewPasteButton(QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setIcon(PastePicture());
    // The icon is the button's only face, so the tooltip carries its name.
    b->setToolTip(QStringLiteral("粘贴"));
    return b;
}

// The lyrics box holds "\n"; the logic counts and stores CRLF line breaks.
QString WithCRLF(const QString& text) { return QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }
// Only CRLF pairs collapse, so "a\r\nb" becomes "a\nb" while a lone "\r" stays; WithCRLF then
// turns the result back into the stored form.
QString WithLF(const QString& text) { return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

MusicSettingsWindow::MusicSettingsWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("背景音乐设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The build steps make the widgets that the later steps and layOut refer to, so they must run
    // before layOut.
    buildMusicRows();
    buildPlayerGroup();
    buildLyrics();
    buildPreview();
    buildCommands();
    QFrame* notes = buildNotes();
    // The picture buttons as wide as the text button beside them, as the window's rows are laid out for.
    for (QPushButton* b : {cmdPastMusic, cmdPastLyrics}) {
        // cmdClear already exists here, so its size hint can set the paste buttons' width before
        // the grid is laid out.
        b->setMinimumWidth(cmdClear->sizeHint().width());
    }
    layOut(notes);
    // Built after layOut, the balloon is a child the grid never manages, so its twip geometry
    // stands over the laid-out rows.
    buildHintBalloon();

    // Made after the layout too, so the panel floats over the dialog rather than taking a cell.
    picNetToService = NewWaitPanel(this, QStringLiteral("正在提交数据，请您稍候..."));
    m_wait = std::make_unique<PleaseWait>(picNetToService, QList<QWidget*>{cmdView, cmdCloseSound});

    // Hooks go in before the handlers are connected and before Form_Load, so anything logic does
    // in reply can already reach the window.
    wireView();
    connectHandlers();

    // The dialog takes its final size first, so the wait panel is centred on that size and not on
    // a provisional one.
    adjustSize();
    CentreWaitPanel(picNetToService);
    // Runs last, once every widget, hook and handler exists.
    Form_Load();
}

// The music's address, its paste and clear commands, and how often it plays.
void MusicSettingsWindow::buildMusicRows() {
    Label6 = new QLabel(QStringLiteral("请输入音乐的网址：(注：必须来自网络上的音乐，而不是您的电脑硬盘上的音乐。)"), this);
    txtMusicURL = new QPlainTextEdit(this);
    txtMusicURL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Room for two text lines plus 12 pixels for the frame and margins.
    txtMusicURL->setFixedHeight(txtMusicURL->fontMetrics().lineSpacing() * 2 + 12);
    // The example address is built from the configured main host, so it follows the service
    // configuration.
    Label7 = new QLabel(QStringLiteral("例如：http://") + serviceconfig::current().hostName(ServiceHost::Main) +
                            QStringLiteral("/music/sample.wma"),
                        this);
    cmdPastMusic = NewPasteButton(this);
    cmdClear = new QPushButton(QStringLiteral("清空"), this);
    chkNull = new QCheckBox(QStringLiteral("取消背景音乐"), this);
    optMusic[0] = new QRadioButton(QStringLiteral("循环播放"), this);
    optMusic[1] = new QRadioButton(QStringLiteral("播放       次后停止"), this);
    // Looping is the starting choice until showControls sets the stored one.
    optMusic[0]->setChecked(true);
    cobMusicTimes = NewList(this, MusicPlayTimesList());
}

// The player shown or hidden, with the mark of the current setting, its opacity and fade.
void MusicSettingsWindow::buildPlayerGroup() {
    Frame1 = new QGroupBox(QStringLiteral("播放器设置"), this);
    optHidePlayer = new QRadioButton(QStringLiteral("隐藏播放器"), Frame1);
    optShowPlayer = new QRadioButton(QStringLiteral("显示播放器"), Frame1);
    labHide = NewMarker(Frame1);
    labShow = NewMarker(Frame1);
    labNowSetHide = new QLabel(QStringLiteral("<-当前设置"), Frame1);
    labNowSetShow = new QLabel(QStringLiteral("<-当前设置"), Frame1);
    // Both "current setting" labels start hidden; showPlayerChoice shows the one that matches.
    labNowSetHide->hide();
    labNowSetShow->hide();
    cobTM = NewList(Frame1, MusicOpacityList());
    cobWH = NewList(Frame1, MusicFadeList());
    auto* player = new QGridLayout(Frame1);
    player->addWidget(labHide, 0, 0);
    player->addWidget(optHidePlayer, 0, 1);
    player->addWidget(labNowSetHide, 0, 2);
    player->addWidget(labShow, 1, 0);
    player->addWidget(optShowPlayer, 1, 1);
    player->addWidget(labNowSetShow, 1, 2);
    player->addWidget(new QLabel(QStringLiteral("透明度"), Frame1), 2, 1);
    player->addWidget(cobTM, 2, 2);
    player->addWidget(new QLabel(QStringLiteral("雾化方式"), Frame1), 3, 1);
    player->addWidget(cobWH, 3, 2);
}

// The lyrics with their counter and options, and the text style they show in.
void MusicSettingsWindow::buildLyrics() {
    txtLyrics = new QPlainTextEdit(this);
    txtLyrics->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdPastLyrics = NewPasteButton(this);
    // The starting text is replaced by logic through setCounter.
    labCodeNum = new QLabel(QStringLiteral("[歌词代码最多3000字节,当前0字节]"), this);
    labCodeNum->setStyleSheet(QStringLiteral("color: red"));
    chkShowLyrics = new QCheckBox(QStringLiteral("不显示歌词"), this);
    chkAddGC = new QCheckBox(QStringLiteral("在第一行插入“<移入鼠标可暂停歌词>”的提示。"), this);
    cobRow = NewList(this, MusicIntervalList());
    cobFontType = NewList(this, MusicFontTypeList());
    // The TextStylePanel base builds the style controls; controls and showControls read them as
    // cobTX1 and chkFontBackColor.
    createTextStyle(this, QStringLiteral("字体背景色"));
}

// Cell 4's preview and the commands over it.
void MusicSettingsWindow::buildPreview() {
    cmdView = new QPushButton(QStringLiteral("&V.预览->"), this);
    chkTest = new QCheckBox(QStringLiteral("试听"), this);
    chkTest->setChecked(true);
    picView = new QFrame(this);
    picView->setFixedSize(kMusicViewWidth, kMusicViewHeight);
    // The browser lives inside picView, whose fixed size matches the cell.
    webView = NewBorderlessBrowser(picView);
    // The member asked to hear the music: the player may start without a click in the preview.
    webView->page()->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
}

void MusicSettingsWindow::buildCommands() {
    cmdOK = new QPushButton(QStringLiteral("&U.应用到网站中"), this);
    cmdCloseSound = new QPushButton(QStringLiteral("&C.关 闭"), this);
    auto* help = new ClickableLabel(QStringLiteral("如何获取音乐的网址及歌词？<-请点击查看..."), this);
    help->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    help->setCursor(Qt::PointingHandCursor);
    // Kept as a QLabel pointer; connectHandlers casts it back to ClickableLabel to set its click,
    // which holds only because it is built as one here.
    labHowToGetMusicURL = help;
}

// The notes at the window's foot (Picture1).
QFrame* MusicSettingsWindow::buildNotes() {
    auto* notes = new QFrame(this);
    notes->setFrameShape(QFrame::Box);
    auto* notesLayout = new QVBoxLayout(notes);
    for (const char* line :
         {"说明", "1、在浏览网站时把鼠标移入歌词区可暂停歌词跳行，这样可避免因跳行过快而与音乐不同步的现象。",
          "2、音乐文件的格式最好是选用.wma的格式，这种格式的文件小，音质也不错，适合在互联网上被快速打开。",
          "3、音乐第一次在您的电脑中播放时需等待十几至几十秒左右的时间才能听到声音（视文件大小及网速而定）。",
          "第二次播放可伴随网页的打开即时播放（因为已经加载到电脑中了）。"}) {
        // A line each: the window is laid out as wide as the longest.
        auto* label = new QLabel(QString::fromUtf8(line), notes);
        // Each note goes in its own label, one under another.
        notesLayout->addWidget(label);
    }
    return notes;
}

// The rows of the window: the music, the player beside the preview, the lyrics, the notes and
// the commands.
void MusicSettingsWindow::layOut(QFrame* notes) {
    auto* grid = new QGridLayout(this);
    // Four columns: the address spans three with its buttons in the fourth, and the player group
    // takes two beside the preview's two.
    grid->addWidget(Label6, 0, 0, 1, 4);
    grid->addWidget(txtMusicURL, 1, 0, 1, 3);
    auto* addressButtons = new QHBoxLayout;
    addressButtons->addWidget(cmdPastMusic);
    addressButtons->addWidget(cmdClear);
    // 清空 goes while 取消背景音乐 is ticked: its room stays, so the paste button keeps its width.
    QSizePolicy keepRoom = cmdClear->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    cmdClear->setSizePolicy(keepRoom);
    // 清空 goes while 取消背景音乐 is ticked: the paste button keeps its width, not the row's.
    grid->addLayout(addressButtons, 1, 3);
    grid->addWidget(Label7, 2, 0, 1, 4);
    auto* playRow = new QHBoxLayout;
    playRow->addWidget(chkNull);
    playRow->addWidget(optMusic[0]);
    playRow->addWidget(optMusic[1]);
    playRow->addWidget(cobMusicTimes);
    playRow->addStretch(1);
    grid->addLayout(playRow, 3, 0, 1, 4);
    grid->addWidget(Frame1, 4, 0, 1, 2);
    auto* previewColumn = new QVBoxLayout;
    auto* previewButtons = new QHBoxLayout;
    previewButtons->addWidget(cmdView);
    previewButtons->addWidget(chkTest);
    previewColumn->addLayout(previewButtons);
    previewColumn->addWidget(picView);
    // The preview column spans rows 4 to 6, beside the player group, the lyrics head and the
    // lyrics box.
    grid->addLayout(previewColumn, 4, 2, 3, 2);
    layOutLyrics(grid);
    // Rows 5 to 7 are filled by layOutLyrics, so the notes come after them.
    grid->addWidget(notes, 8, 0, 1, 4);
    auto* commands = new QHBoxLayout;
    commands->addWidget(labHowToGetMusicURL);
    commands->addStretch(1);
    commands->addWidget(cmdOK);
    commands->addWidget(cmdCloseSound);
    grid->addLayout(commands, 9, 0, 1, 4);
}

// The lyrics' head, box and options, with their captions.
void MusicSettingsWindow::layOutLyrics(QGridLayout* grid) {
    auto* lyricsHead = new QHBoxLayout;
    lyricsHead->addWidget(new QLabel(QStringLiteral("歌词："), this));
    lyricsHead->addWidget(cmdPastLyrics);
    lyricsHead->addWidget(labCodeNum);
    lyricsHead->addStretch(1);
    grid->addLayout(lyricsHead, 5, 0, 1, 2);
    grid->addWidget(txtLyrics, 6, 0, 1, 2);
    auto* lyricsOptions = new QGridLayout;
    lyricsOptions->addWidget(chkShowLyrics, 0, 0, 1, 2);
    // The hint option takes four columns of the options grid, beside the two of the hide option.
    lyricsOptions->addWidget(chkAddGC, 0, 2, 1, 4);
    lyricsOptions->addWidget(new QLabel(QStringLiteral("歌词跳行间隔"), this), 1, 0);
    lyricsOptions->addWidget(cobRow, 1, 1);
    lyricsOptions->addWidget(new QLabel(QStringLiteral("字形"), this), 1, 2);
    lyricsOptions->addWidget(cobFontType, 1, 3);
    // The panel's effect controls take row 1 from column 4, after the interval and font type
    // pairs.
    addEffectToGrid(lyricsOptions, 1, 4);
    // The panel's colour controls take a row of their own.
    addColorsToGrid(lyricsOptions, 2, 0);
    lyricsOptions->addWidget(new QLabel(QStringLiteral("注：显示的歌词将会替换4区的文字信息"), this), 3, 0, 1, 6);
    grid->addLayout(lyricsOptions, 7, 0, 1, 4);
}

// The hint balloon, over the dialog.
void MusicSettingsWindow::buildHintBalloon() {
    using twips::ToPixels;
    picOpeMsg = new QFrame(this);
    picOpeMsg->setFrameShape(QFrame::Box);
    picOpeMsg->setAutoFillBackground(true);
    SetSwatchColor(picOpeMsg, QColor(0xFF, 0xFF, 0xE1));
    // Absolute geometry in twips, converted to pixels; placeHint moves the balloon later, so only
    // its size carries weight.
    picOpeMsg->setGeometry(ToPixels(810), ToPixels(1875), ToPixels(4500), ToPixels(1875));
    labOpeMsg = new QLabel(picOpeMsg);
    labOpeMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labOpeMsg->setGeometry(ToPixels(120), ToPixels(120), ToPixels(4260), ToPixels(1080));
    chkIKnowOpe = new QCheckBox(QStringLiteral("我知道了，请不要再提示我了"), picOpeMsg);
    chkIKnowOpe->setGeometry(ToPixels(120), ToPixels(1380), ToPixels(3000), ToPixels(330));
    cmdClosOpeMsg = new QPushButton(QStringLiteral("&C.关闭"), picOpeMsg);
    cmdClosOpeMsg->setGeometry(ToPixels(3240), ToPixels(1350), ToPixels(1080), ToPixels(360));
    auto* closeOpe = new ClickableLabel(QStringLiteral("×"), picOpeMsg);
    closeOpe->setGeometry(ToPixels(4200), ToPixels(30), ToPixels(240), ToPixels(240));
    // The × label closes the balloon the same way as its close button, passing the tick to logic.
    closeOpe->onClick = [this] { imgCloseOpe_Click(); };
    imgCloseOpe = closeOpe;
    // Hidden until logic calls showHint.
    picOpeMsg->hide();
    // Placed again as the window is sized and shown.
    hintplacement::FollowControl(picOpeMsg, [this] { placeHint(); });
}

// Beside 取消背景音乐, which its text names, over no control the member can use and off the preview:
// while the tick stands, the address and its commands are greyed, and the box may stand over them
// (it goes as the tick is taken off).
void MusicSettingsWindow::placeHint() { hintplacement::PlaceHint({picOpeMsg, chkNull, {picView}, {}}); }

void MusicSettingsWindow::connectHandlers() {
    // Every edit hands logic the whole address text.
    connect(txtMusicURL, &QPlainTextEdit::textChanged, this,
            [this] { logic.txtMusicURL_Change(txtMusicURL->toPlainText()); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdPastMusic, &QPushButton::clicked, this, [this] { cmdPastMusic_Click(); });
    connect(cmdPastLyrics, &QPushButton::clicked, this, [this] { cmdPastLyrics_Click(); });
    connect(txtLyrics, &QPlainTextEdit::textChanged, this, [this] {
        // The truncating setPlainText is made with signals blocked, so this handler does not run
        // again for its own change; the caret goes to the end because setPlainText moves it to the
        // start.
        if (txtLyrics->toPlainText().size() > kMaxLyricsChars) {
            const QSignalBlocker block(txtLyrics);
            txtLyrics->setPlainText(txtLyrics->toPlainText().left(kMaxLyricsChars));
            txtLyrics->moveCursor(QTextCursor::End);
        }
        // Runs once per edit, with the truncated text when the cap was hit.
        logic.txtLyrics_Change(WithCRLF(txtLyrics->toPlainText()));
    });
    // clicked fires only on the member's clicks, not on setChecked, so showControls cannot set off
    // this handler.
    connect(chkNull, &QCheckBox::clicked, this, [this](bool on) { logic.chkNull_Click(on); });
    // toggled fires for both radio buttons of a choice; only the one being switched on reaches
    // logic.
    connect(optHidePlayer, &QRadioButton::toggled, this, [this](bool on) {
        if (on) logic.optHidePlayer_Click();
    });
    connect(optShowPlayer, &QRadioButton::toggled, this, [this](bool on) {
        if (on) logic.optShowPlayer_Click();
    });
    // activated fires only for the member's choice, not for setCurrentIndex, so the combo boxes
    // need no blockers in showControls.
    connect(cobTM, &QComboBox::activated, this, [this] { logic.cobTM_Click(); });
    connect(cobWH, &QComboBox::activated, this, [this] { logic.cobWH_Click(); });
    connect(chkShowLyrics, &QCheckBox::clicked, this, [this] { logic.chkShowLyrics_Click(); });
    connect(cobRow, &QComboBox::activated, this, [this] { logic.cobRow_Click(); });
    connect(cobFontType, &QComboBox::activated, this, [this] { logic.cobFontType_Click(cobFontType->currentText()); });
    connectTextStyle(this, logic);
    connect(cmdView, &QPushButton::clicked, this, [this] { logic.cmdView_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { logic.cmdOK_Click(); });
    connect(cmdCloseSound, &QPushButton::clicked, this, [this] { cmdCloseSound_Click(); });
    connect(cmdClosOpeMsg, &QPushButton::clicked, this, [this] { cmdClosOpeMsg_Click(); });
    // The help link is a ClickableLabel with a callback, not a signal.
    static_cast<ClickableLabel*>(labHowToGetMusicURL)->onClick = [this] { logic.labHowToGetMusicURL_Click(); };
}

MusicSettingsWindow::~MusicSettingsWindow() = default;

void MusicSettingsWindow::Form_Load() {
    // Logic loads first, and only then does the preview navigate to setpic.html in the member's
    // temporary folder.
    logic.Form_Load();
    webView->setSilent(true);
    webView->Navigate(MemberTempPath(QStringLiteral("setpic.html")));
}

void MusicSettingsWindow::wireView() {
    MusicSettingsView& v = logic.view;
    // Each hook calls the named member on this window.
    v.controls = MemberHook(this, &MusicSettingsWindow::controls);
    v.showControls = MemberHook(this, &MusicSettingsWindow::showControls);
    v.greyAddress = MemberHook(this, &MusicSettingsWindow::greyAddress);
    v.showPlayerChoice = MemberHook(this, &MusicSettingsWindow::showPlayerChoice);
    setTextStyleHooks(v);
    v.setCounter = MemberHook(this, &MusicSettingsWindow::setCounter);
    v.showHint = MemberHook(this, &MusicSettingsWindow::showHint);
    v.hideHint = MemberHook(this, &MusicSettingsWindow::hideHint);
    v.enableOK = MemberHook(this, &MusicSettingsWindow::enableOK);
    v.showWait = MemberHook(this, &MusicSettingsWindow::showWait);
    v.hideWait = MemberHook(this, &MusicSettingsWindow::hideWait);
    v.refreshPreview = MemberHook(this, &MusicSettingsWindow::refreshPreview);
    // closeDone accepts the dialog, while reject first has the controller rewrite the cell.
    v.close = MemberHook(this, &MusicSettingsWindow::closeDone);
}

MusicControls MusicSettingsWindow::controls() const {
    MusicControls c;
    c.address = txtMusicURL->toPlainText();
    c.noMusic = chkNull->isChecked();
    c.loop = optMusic[0]->isChecked();
    c.playTimes = cobMusicTimes->currentText();
    // With neither player button checked, this reads as shown.
    c.playerShown = !optHidePlayer->isChecked();
    c.opacity = cobTM->currentText();
    c.fade = cobWH->currentText();
    // Lyrics leave in CRLF form, the form logic counts and stores.
    c.lyrics = WithCRLF(txtLyrics->toPlainText());
    c.hideLyrics = chkShowLyrics->isChecked();
    c.addHint = chkAddGC->isChecked();
    c.interval = cobRow->currentText();
    // The font type and effect are read by index; the other lists are read by text, which
    // showControls matches again with findText.
    c.fontType = cobFontType->currentIndex();
    c.effect = cobTX1->currentIndex();
    c.noBackColor = chkFontBackColor->isChecked();
    c.test = chkTest->isChecked();
    return c;
}

void MusicSettingsWindow::showControls(const MusicControls& c) {
    // The logic runs the handlers itself.
    const QSignalBlocker b1(txtMusicURL), b2(txtLyrics), b3(chkNull), b4(optHidePlayer), b5(optShowPlayer),
        b6(chkFontBackColor);
    txtMusicURL->setPlainText(c.address);
    chkNull->setChecked(c.noMusic);
    optMusic[c.loop ? 0 : 1]->setChecked(true);
    // A play count the list lacks leaves the list blank.
    cobMusicTimes->setCurrentIndex(cobMusicTimes->findText(c.playTimes));
    (c.playerShown ? optShowPlayer : optHidePlayer)->setChecked(true);
    cobTM->setCurrentIndex(cobTM->findText(c.opacity));
    cobWH->setCurrentIndex(cobWH->findText(c.fade));
    // Stored CRLF becomes the box's LF, and the result is cut to the same cap as typing.
    txtLyrics->setPlainText(WithLF(c.lyrics).left(kMaxLyricsChars));
    chkShowLyrics->setChecked(c.hideLyrics);
    chkAddGC->setChecked(c.addHint);
    cobRow->setCurrentIndex(cobRow->findText(c.interval));
    cobFontType->setCurrentIndex(c.fontType);
    cobTX1->setCurrentIndex(c.effect);
    chkFontBackColor->setChecked(c.noBackColor);
    chkTest->setChecked(c.test);
}

// Greyed, the address box gets a mid-grey base; otherwise it takes back the dialog's own base
// colour.
void MusicSettingsWindow::greyAddress(bool grey) {
    QPalette p = txtMusicURL->palette();
    p.setColor(QPalette::Base, grey ? QColor(128, 128, 128) : palette().color(QPalette::Base));
    txtMusicURL->setPalette(p);
    txtMusicURL->setEnabled(!grey);
    // These are hidden rather than disabled; cmdClear's size policy keeps its room, so the paste
    // button stays put.
    for (QWidget* w : {static_cast<QWidget*>(optMusic[0]), static_cast<QWidget*>(optMusic[1]),
                       static_cast<QWidget*>(cobMusicTimes), static_cast<QWidget*>(cmdClear)})
        w->setVisible(!grey);
}

void MusicSettingsWindow::showPlayerChoice(bool shown) {
    // Blocked so the toggled handlers don't call logic back while it sets its own choice.
    const QSignalBlocker a(optShowPlayer), b(optHidePlayer);
    (shown ? optShowPlayer : optHidePlayer)->setChecked(true);
    // Only the marker and label pair of the chosen setting are shown.
    labShow->setVisible(shown);
    labNowSetShow->setVisible(shown);
    labHide->setVisible(!shown);
    labNowSetHide->setVisible(!shown);
}

void MusicSettingsWindow::setCounter(const QString& text) { labCodeNum->setText(text); }

void MusicSettingsWindow::showHint(const QString& text) {
    // Broken between words for the box's width ("去掉" stays whole).
    labeltext::ShowBroken(labOpeMsg, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Placed before it is shown, so it never appears at its old spot.
    placeHint();
    picOpeMsg->show();
    // Raised over sibling widgets such as the preview.
    picOpeMsg->raise();
}

void MusicSettingsWindow::hideHint() { picOpeMsg->hide(); }

void MusicSettingsWindow::enableOK(bool on) { cmdOK->setEnabled(on); }

void MusicSettingsWindow::showWait() { m_wait->begin(); }

void MusicSettingsWindow::hideWait() { m_wait->end(); }

// A reload of the current page, not a fresh navigation.
void MusicSettingsWindow::refreshPreview() { webView->refresh(); }

void MusicSettingsWindow::closeDone() { QDialog::accept(); }

void MusicSettingsWindow::cmdPastMusic_Click() {
    // Focus first, so the caret shows where the clipboard text went in.
    txtMusicURL->setFocus();
    txtMusicURL->paste();
}

void MusicSettingsWindow::cmdPastLyrics_Click() {
    txtLyrics->setFocus();
    txtLyrics->paste();
}

// Clearing emits textChanged, so logic gets the empty address.
void MusicSettingsWindow::cmdClear_Click() { txtMusicURL->clear(); }

// The tick tells logic whether to stop showing the hint.
void MusicSettingsWindow::cmdClosOpeMsg_Click() { logic.cmdClosOpeMsg_Click(chkIKnowOpe->isChecked()); }

void MusicSettingsWindow::reject() {
    // Called on the controller's class, then the dialog is rejected as usual.
    MusicSettingsController::rewriteCell();
    QDialog::reject();
}
