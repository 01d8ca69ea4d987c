/*
 * Edits the preface letter: a background picture row, the letter's lines beside a preview of the
 * cell, a text style row and the commands. Widgets forward to `logic`, which calls back through
 * the hooks set in wireView. Picture and colour choosers, the materials library and the publish
 * dialog are among those hooks. A PreviewCopies interceptor serves the preview's requests, and
 * before each preview load or refresh it is prepared with the cell's background and size. An event
 * filter on each letter line passes key presses to logic, which may move the caret to another
 * line. On destruction the materials window is unloaded and the picture released.
 */
#include "siteoptions/ui/prefaceeditorwindow.h"

#include "celleditor/picturesources.h"
#include "celleditor/ui/materialswindow.h"
#include "celleditor/ui/picturedialogs.h"
#include "celleditor/ui/previewcopies.h"
#include "foundation/folders.h"
#include "platform/prompts.h"
#include "platform/ui/borderlessbrowser.h"
#include "platform/ui/webbrowser.h"
#include "platform/vbtext.h"
#include "site/sitemodel.h"
#include "state/sitestate.h"
#include "site/ui/site_entry.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWebEnginePage>

namespace {

// The preview frame is the cell's size.
constexpr int kViewWidth = 340;
constexpr int kViewHeight = 215;

// Enter in a line moves to the next line; it must press no button.
QPushButton* OffEnter(QPushButton* button) {
    // A QDialog presses its default or auto-default button on Enter; turning both off leaves Enter
    // to the event filter.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QPushButton* NewButton(const QString& caption, QWidget* parent) { return OffEnter(new QPushButton(caption, parent)); }

}  // namespace

PrefaceEditorWindow::PrefaceEditorWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("卷着语设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Runs before any widget is built.
    resetLabels();

    buildPreview();
    buildBackgroundCommands();
    buildLetterGroup();
    createTextStyle(this, QStringLiteral("字体背景颜色"));
    // The panel's colour buttons are made by createTextStyle, so they get the same Enter treatment
    // only after it.
    OffEnter(cmdSetFontColor);
    OffEnter(cmdSetFontBackColor);
    buildCommands();
    layOut();

    wireView();
    connectHandlers();

    adjustSize();
    // Runs last, once every widget, hook and handler exists.
    Form_Load();
}

// The cell's preview and its size.
void PrefaceEditorWindow::buildPreview() {
    picView = new QFrame(this);
    picView->setFixedSize(kViewWidth, kViewHeight);
    webView = NewBorderlessBrowser(picView);
    // A large photo chosen as the background is shown from a copy of the part the cell shows, so
    // the web engine neither decodes nor holds the whole photo.
    previewCopies = new PreviewCopies(this);
    // Every request the preview page makes passes through previewCopies.
    webView->page()->setUrlRequestInterceptor(previewCopies);
    // The caption states the size set by the view constants.
    labSize = new QLabel(QStringLiteral("[区域大小：340×215(像素)]"), this);
}

// The background picture's path and where it comes from.
void PrefaceEditorWindow::buildBackgroundCommands() {
    txtBJ = new QLineEdit(this);
    // Read-only: the path changes only through setBackgroundPath.
    txtBJ->setReadOnly(true);
    cmdSearchBJ = NewButton(QStringLiteral("浏览"), this);
    CmdBJSC = NewButton(QStringLiteral("从素材库中选择"), this);
    cmdDelBJ = NewButton(QStringLiteral("删除背景"), this);
}

// The letter's lines, its note and its clear command.
void PrefaceEditorWindow::buildLetterGroup() {
    fraSetLetter = new QGroupBox(QStringLiteral("编写卷首语(给访客的一封信)"), this);
    auto* letter = new QVBoxLayout(fraSetLetter);
    QFont lineFont(QStringLiteral("宋体"));
    lineFont.setPointSize(12);
    for (int i = 0; i < kLetterLines; ++i) {
        txtLetter[i] = new QLineEdit(fraSetLetter);
        txtLetter[i]->setFont(lineFont);
        // Key presses on each line go through eventFilter before the line itself sees them.
        txtLetter[i]->installEventFilter(this);
        letter->addWidget(txtLetter[i]);
    }
    cmdClearLetter = NewButton(QStringLiteral("&Q.清空"), fraSetLetter);
    Label16 = new QLabel(QStringLiteral("注：内容限制在8行以内。"), fraSetLetter);
    auto* letterFoot = new QHBoxLayout;
    letterFoot->addWidget(Label16);
    letterFoot->addStretch(1);
    letterFoot->addWidget(cmdClearLetter);
    letter->addLayout(letterFoot);
}

void PrefaceEditorWindow::buildCommands() {
    cmdView = NewButton(QStringLiteral("&V.预览->"), this);
    cmdOK = NewButton(QStringLiteral("&U.应用到网站中"), this);
    cmdReSet = NewButton(QStringLiteral("&R.重新设置"), this);
    cmdQuit = NewButton(QStringLiteral("&B.返 回"), this);
    // Disabled until logic calls enableEdits.
    cmdOK->setEnabled(false);
    cmdReSet->setEnabled(false);
}

// The background row over the letter beside the preview, the text style and the commands.
void PrefaceEditorWindow::layOut() {
    auto* grid = new QGridLayout(this);
    auto* background = new QHBoxLayout;
    background->addWidget(new QLabel(QStringLiteral("背景图片："), this));
    background->addWidget(txtBJ, 1);
    background->addWidget(cmdSearchBJ);
    background->addWidget(CmdBJSC);
    background->addWidget(cmdDelBJ);
    grid->addLayout(background, 0, 0, 1, 2);
    grid->addWidget(fraSetLetter, 1, 0);
    auto* preview = new QVBoxLayout;
    preview->addWidget(picView);
    preview->addWidget(labSize);
    preview->addStretch(1);
    grid->addLayout(preview, 1, 1);
    auto* style = new QHBoxLayout;
    addTextStyleToRow(style);
    style->addStretch(1);
    grid->addLayout(style, 2, 0, 1, 2);
    auto* commands = new QHBoxLayout;
    commands->addWidget(cmdView);
    commands->addStretch(1);
    commands->addWidget(cmdOK);
    commands->addWidget(cmdReSet);
    commands->addWidget(cmdQuit);
    grid->addLayout(commands, 3, 0, 1, 2);
}

void PrefaceEditorWindow::connectHandlers() {
    for (int i = 0; i < kLetterLines; ++i)
        connect(txtLetter[i], &QLineEdit::textChanged, this, [this, i] { logic.txtLetter_Change(i); });
    connect(cmdSearchBJ, &QPushButton::clicked, this, [this] { logic.cmdSearchBJ_Click(); });
    connect(CmdBJSC, &QPushButton::clicked, this, [this] { logic.CmdBJSC_Click(); });
    connect(cmdDelBJ, &QPushButton::clicked, this, [this] { logic.cmdDelBJ_Click(); });
    connect(cmdClearLetter, &QPushButton::clicked, this, [this] { logic.cmdClearLetter_Click(); });
    connectTextStyle(this, logic);
    connect(cmdView, &QPushButton::clicked, this, [this] { logic.cmdView_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdReSet, &QPushButton::clicked, this, [this] { logic.cmdReSet_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });
}

// The materials library found open belongs to this editor's target; it goes with the editor.
PrefaceEditorWindow::~PrefaceEditorWindow() {
    MaterialsWindow::unload();
    // What the window read of a picture goes with it.
    releasePicture();
}

void PrefaceEditorWindow::Form_Load() { logic.Form_Load(); }

void PrefaceEditorWindow::wireView() {
    PrefaceEditorView& v = logic.view;
    v.lines = MemberHook(this, &PrefaceEditorWindow::lines);
    v.setLines = MemberHook(this, &PrefaceEditorWindow::setLines);
    v.focusLine = MemberHook(this, &PrefaceEditorWindow::focusLine);
    setTextStyleHooks(v);
    v.enableEdits = MemberHook(this, &PrefaceEditorWindow::enableEdits);
    v.setBackgroundPath = MemberHook(this, &PrefaceEditorWindow::setBackgroundPath);
    v.navigatePreview = MemberHook(this, &PrefaceEditorWindow::navigatePreview);
    v.refreshPreview = MemberHook(this, &PrefaceEditorWindow::refreshPreview);
    // Assigned without an object: these choosers use no window state.
    v.chooseColor = &PrefaceEditorWindow::chooseColor;
    v.choosePictureFile = &PrefaceEditorWindow::choosePictureFile;
    v.offerCrop = MemberHook(this, &PrefaceEditorWindow::offerCrop);
    v.showMaterials = MemberHook(this, &PrefaceEditorWindow::showMaterials);
    v.showPublishDialog = MemberHook(this, &PrefaceEditorWindow::showPublishDialog);
}

QStringList PrefaceEditorWindow::lines() const {
    QStringList lines;
    // One entry per line, top to bottom.
    for (QLineEdit* line : txtLetter) lines << line->text();
    return lines;
}

void PrefaceEditorWindow::setLines(const QStringList& lines) {
    for (int i = 0; i < kLetterLines; ++i) {
        // An unchanged line is skipped, so it keeps its caret and selection; the others are
        // written with signals blocked, so logic's own write does not call txtLetter_Change back.
        if (txtLetter[i]->text() == lines.value(i)) continue;
        const QSignalBlocker block(txtLetter[i]);
        // value returns an empty string past the list's end, so a shorter list clears the
        // remaining lines.
        txtLetter[i]->setText(lines.value(i));
    }
}

void PrefaceEditorWindow::focusLine(int line, int position) {
    // A line index out of range is ignored.
    if (line < 0 || line >= kLetterLines) return;
    txtLetter[line]->setFocus();
    txtLetter[line]->setCursorPosition(position);
}

void PrefaceEditorWindow::enableEdits(bool on) {
    cmdOK->setEnabled(on);
    cmdReSet->setEnabled(on);
}

void PrefaceEditorWindow::setBackgroundPath(const QString& path) { txtBJ->setText(path); }

void PrefaceEditorWindow::navigatePreview() {
    // Copies are prepared first, so the interceptor has the current background when the page
    // loads.
    preparePreviewCopies();
    webView->setSilent(true);
    webView->Navigate(MemberTempPath(QStringLiteral("setpic.html")));
}

void PrefaceEditorWindow::refreshPreview() {
    preparePreviewCopies();
    webView->refresh();
}

void PrefaceEditorWindow::preparePreviewCopies() {
    // A width or height that does not convert to an integer counts as 0.
    const QSize cell(vb::CInt(CellRecord.value(CellRecordEntry::Width)).value_or(0),
                     vb::CInt(CellRecord.value(CellRecordEntry::Height)).value_or(0));
    previewCopies->prepare(CellRecord.value(CellRecordEntry::FirstBlockRow + CellBlock::CellBackground), cell, true);
}

std::optional<QColor> PrefaceEditorWindow::chooseColor() {
    const QColor chosen = prompts::current().chooseColor(QColor(128, 128, 128), QStringLiteral("颜色"));
    // Cancelling gives an invalid colour, reported as no choice.
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

std::optional<QString> PrefaceEditorWindow::choosePictureFile() {
    const QString chosen = prompts::current().openFile(QString(), QtFileFilter(kBackgroundFileFilter), QString());
    // Cancelling gives an empty path, reported as no choice.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

void PrefaceEditorWindow::offerCrop(const CropSource& source) { OfferPictureCrop(false, source, this); }

void PrefaceEditorWindow::showMaterials(bool fresh) {
    // A fresh request unloads the open library first, so it is shown anew.
    if (fresh) MaterialsWindow::unload();
    ShowMaterialsLibrary(this);
}

PublishOutcome PrefaceEditorWindow::showPublishDialog() { return OpenPublishDialog(this); }

void PrefaceEditorWindow::cmdOK_Click() { logic.cmdOK_Click(); }

bool PrefaceEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        for (int i = 0; i < kLetterLines; ++i) {
            // The loop only finds which line the key was pressed in.
            if (watched != txtLetter[i]) continue;
            auto* key = static_cast<QKeyEvent*>(event);
            const int k = key->key();
            // A key that took the caret to another line has done its work (at the edge of the
            // line it left it would do nothing), except a Backspace, which still removes a
            // selection there; Enter never reaches the dialog's buttons.
            const bool moved = logic.txtLetter_KeyDown(i, k, txtLetter[i]->cursorPosition());
            if (moved && k != Qt::Key_Backspace) return true;
            if (k == Qt::Key_Return || k == Qt::Key_Enter) return true;
        }
    }
    // Any other event, or any key logic did not take, goes on as usual.
    return QDialog::eventFilter(watched, event);
}
