/*
 * Builds the blog writer dialog (title row, toolbar and font boxes, insert commands, the web
 * editor, commands and a hidden album chooser) and joins it to BlogWriterController through the
 * hooks in logic.view. Order matters in the constructor: every widget exists before layOut places
 * it and before PleaseWait is given the controls it acts on, and wireView and connectHandlers run
 * before Form_Load, so the logic's first calls reach the widgets. User events go to the *_Click
 * members, which pass widget values to the logic, and the logic acts back through the hooks. The
 * open writer found by loaded() also takes pictures from InsertIntoBlogWriter and hands list rows
 * to the blog list.
 */
#include "blogs/ui/blogwriterwindow.h"

#include "albums/ui/albums_entry.h"
#include "blogs/ui/blogs_entry.h"
#include "blogs/ui/bloglistwindow.h"
#include "blogs/ui/blogwindowparts.h"
#include "foundation/ui/pleasewait.h"
#include "hostedfiles/ui/hostedfiles_entry.h"
#include "login/ui/login_entry.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/webbrowser.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The window's size in twips, turned into pixels on resize.
constexpr int kWidthTwips = 11400;
constexpr int kHeightTwips = 8700;
// The toolbar icon's side in pixels, used for the pixmap and the bar's icon size.
constexpr int kIconSize = 20;

// The toolbar's pictures: a short glyph of each command, drawn here.
QIcon ToolIcon(const QString& key) {
    // Built once. A key missing from the table gets an empty glyph, so its icon is blank.
    static const QHash<QString, QString> glyphs{
        {QStringLiteral("copy"), QStringLiteral("复")},       {QStringLiteral("cut"), QStringLiteral("剪")},
        {QStringLiteral("paste"), QStringLiteral("贴")},      {QStringLiteral("delete"), QStringLiteral("×")},
        {QStringLiteral("bold"), QStringLiteral("B")},        {QStringLiteral("italic"), QStringLiteral("I")},
        {QStringLiteral("underline"), QStringLiteral("U")},   {QStringLiteral("strikethrough"), QStringLiteral("S")},
        {QStringLiteral("justifyleft"), QStringLiteral("≡")}, {QStringLiteral("justifycenter"), QStringLiteral("☰")},
        {QStringLiteral("justifyright"), QStringLiteral("≣")}, {QStringLiteral("forecolor"), QStringLiteral("A")},
        {QStringLiteral("backcolor"), QStringLiteral("▇")},   {QStringLiteral("insertollist"), QStringLiteral("1.")},
        {QStringLiteral("insertullist"), QStringLiteral("•")}, {QStringLiteral("sup"), QStringLiteral("x²")},
        {QStringLiteral("sub"), QStringLiteral("x₂")},         {QStringLiteral("inserthr"), QStringLiteral("—")},
        {QStringLiteral("NewRow"), QStringLiteral("↵")},       {QStringLiteral("create_link"), QStringLiteral("链")},
        {QStringLiteral("unlink"), QStringLiteral("断")},      {QStringLiteral("undo"), QStringLiteral("↶")},
        {QStringLiteral("redo"), QStringLiteral("↷")},
    };
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = p.font();
    // The style tools show their own effect on their glyph.
    f.setBold(key == QLatin1String("bold"));
    f.setItalic(key == QLatin1String("italic"));
    f.setUnderline(key == QLatin1String("underline"));
    f.setStrikeOut(key == QLatin1String("strikethrough"));
    f.setPixelSize(14);
    p.setFont(f);
    // Only the text-colour tool is drawn in red.
    p.setPen(key == QLatin1String("forecolor") ? QColor(Qt::red) : QColor(Qt::black));
    p.drawText(pm.rect(), Qt::AlignCenter, glyphs.value(key));
    return QIcon(pm);
}

}  // namespace

BlogWriterWindow::BlogWriterWindow(QWidget* parent) : QDialog(parent) {
    using twips::ToPixels;
    setWindowTitle(QStringLiteral("编写博客(Blog)"));
    // No context help button in the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(ToPixels(kWidthTwips), ToPixels(kHeightTwips));

    buildTitleRow();
    buildToolBar();
    buildInsertCommands();
    // Created before buildCommands and layOut, which place it between the insert row and the
    // buttons.
    webBlog = new WebBrowser(this);
    webBlog->setSilent(true);
    buildCommands();
    layOut();
    buildAlbumChooser();

    // A child placed by hand, outside the layout, so it can lie over the centre of the window.
    picNetToService = blogwindows::MakeWaitPicture(this, QStringLiteral("正在处理数据，请您稍候..."));
    // PleaseWait is given the picture and the five controls it acts on while a wait lasts; each
    // must exist by now.
    m_wait = std::make_unique<PleaseWait>(
        picNetToService, QList<QWidget*>{cmdUpload, cmdView, cmdQuit, fraWebTools, frmAlbum});

    wireView();
    connectHandlers();

    // Last, once hooks and handlers are set, because the logic may call back at once.
    Form_Load();
}

void BlogWriterWindow::buildTitleRow() {
    Label1 = new QLabel(QStringLiteral("标题"), this);
    txtTitle = new QLineEdit(this);
    Label2 = new QLabel(QStringLiteral("类别"), this);
    cobType = new QComboBox(this);
    // Editable, so a category not in the list can be typed.
    cobType->setEditable(true);
    cobType->addItems(blogwriter::Categories());
}

// The editor's tools and its font boxes.
void BlogWriterWindow::buildToolBar() {
    fraWebTools = new QWidget(this);
    tooWebTools = new QToolBar(fraWebTools);
    tooWebTools->setIconSize(QSize(kIconSize, kIconSize));
    for (const blogwriter::ToolButton& b : blogwriter::ToolButtons()) {
        QAction* a = tooWebTools->addAction(ToolIcon(b.key), b.tooltip);
        a->setToolTip(b.tooltip);
        // The object name keeps the key of each tool.
        a->setObjectName(b.key);
        // The key is captured by value, so each action sends its own key to
        // tooWebTools_ButtonClick.
        connect(a, &QAction::triggered, this, [this, key = b.key] { tooWebTools_ButtonClick(key); });
        // The line break is offered once, by picNewRow beside the font boxes; the tool does the same.
        if (b.key == QLatin1String("NewRow")) a->setVisible(false);
    }
    cmbFont = new QComboBox(fraWebTools);
    cmbFont->addItems(blogwriter::FontNames());
    cmbFontSize = new QComboBox(fraWebTools);
    cmbFontSize->addItems(blogwriter::FontSizes());
    // Runs the same break as the hidden NewRow tool.
    picNewRow = NewCaptionButton(fraWebTools, QStringLiteral("↵"), QStringLiteral("另起一行（切行）"));
    // The tools take a row of their own, the font boxes the row under them: beside the boxes the
    // window's width would leave the last tools behind the bar's "»".
    auto* tools = new QVBoxLayout(fraWebTools);
    tools->setContentsMargins(0, 0, 0, 0);
    auto* toolsRow = new QHBoxLayout;
    toolsRow->addWidget(tooWebTools);
    toolsRow->addStretch();
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(cmbFont);
    fontRow->addWidget(cmbFontSize);
    fontRow->addWidget(picNewRow);
    fontRow->addStretch();
    tools->addLayout(toolsRow);
    tools->addLayout(fontRow);
}

// What the post may take in from the service: an album, a picture, a picture uploaded now.
void BlogWriterWindow::buildInsertCommands() {
    picInputAlbum = NewCaptionButton(this, QStringLiteral("插入相册"), QStringLiteral("把上传到网络服务器中的图片相册插入到模板中。"));
    picInputPicture = NewCaptionButton(this, QStringLiteral("插入图片"), QStringLiteral("把上传到网络服务器中的图片插入到模板中。"));
    picUpLoadPicture = NewCaptionButton(this, QStringLiteral("上传图片"), QStringLiteral("把图片上传到网络服务器中"));
}

// The draft's commands (Frame1), the publish (Frame2), the preview and the way out.
void BlogWriterWindow::buildCommands() {
    Frame1 = new QWidget(this);
    cmdOpenTemp = new QPushButton(QStringLiteral("&O.打开"), Frame1);
    cmdSaveTemp = new QPushButton(QStringLiteral("&S.暂存在我的电脑中"), Frame1);
    auto* frame1Row = new QHBoxLayout(Frame1);
    frame1Row->setContentsMargins(0, 0, 0, 0);
    frame1Row->addWidget(cmdOpenTemp);
    frame1Row->addWidget(cmdSaveTemp);
    Frame2 = new QWidget(this);
    cmdUpload = new QPushButton(QStringLiteral("&F.发布到网站中"), Frame2);
    auto* frame2Row = new QHBoxLayout(Frame2);
    frame2Row->setContentsMargins(0, 0, 0, 0);
    frame2Row->addWidget(cmdUpload);
    cmdView = new QPushButton(QStringLiteral("预览"), this);
    cmdView->setToolTip(QStringLiteral("在IE浏览器中预览当前编辑的网页"));
    cmdQuit = new QPushButton(QStringLiteral("&Q.退 出"), this);
}

// The title row, the tools, the insert commands, the editor and the commands, top to bottom.
void BlogWriterWindow::layOut() {
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(Label1);
    // The title gets three parts of the row's spare width to the category's one.
    titleRow->addWidget(txtTitle, 3);
    titleRow->addWidget(Label2);
    titleRow->addWidget(cobType, 1);
    auto* insertRow = new QHBoxLayout;
    insertRow->addWidget(picInputAlbum);
    insertRow->addWidget(picInputPicture);
    insertRow->addWidget(picUpLoadPicture);
    insertRow->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(Frame1);
    buttonRow->addStretch();
    buttonRow->addWidget(Frame2);
    buttonRow->addWidget(cmdView);
    buttonRow->addWidget(cmdQuit);
    auto* column = new QVBoxLayout(this);
    column->addLayout(titleRow);
    column->addWidget(fraWebTools);
    column->addLayout(insertRow);
    // The editor takes all spare height.
    column->addWidget(webBlog, 1);
    column->addLayout(buttonRow);
}

// The album chooser lies over the editor, hidden until opened.
void BlogWriterWindow::buildAlbumChooser() {
    using twips::ToPixels;
    frmAlbum = new QGroupBox(QStringLiteral("请您选择相册"), this);
    lisAlbum = new QListWidget(frmAlbum);
    chkCenter = new QCheckBox(QStringLiteral("居中"), frmAlbum);
    cmdInputAlbum = new QPushButton(QStringLiteral("&Y.确定"), frmAlbum);
    cmdClose = new QPushButton(QStringLiteral("&C.关闭"), frmAlbum);
    picCloseAlbum = NewCaptionButton(frmAlbum, QStringLiteral("×"), QStringLiteral("关闭相册"));
    auto* albumColumn = new QVBoxLayout(frmAlbum);
    auto* albumTop = new QHBoxLayout;
    albumTop->addStretch();
    albumTop->addWidget(picCloseAlbum);
    albumColumn->addLayout(albumTop);
    albumColumn->addWidget(lisAlbum);
    albumColumn->addWidget(chkCenter);
    auto* albumButtons = new QHBoxLayout;
    albumButtons->addWidget(cmdInputAlbum);
    albumButtons->addWidget(cmdClose);
    albumColumn->addLayout(albumButtons);
    frmAlbum->setAutoFillBackground(true);
    // A fixed size; showAlbumChooser places it over the editor each time it opens.
    frmAlbum->setFixedSize(ToPixels(3600), ToPixels(4200));
    frmAlbum->hide();
}

void BlogWriterWindow::connectHandlers() {
    // The logic hears whether each page finished loading.
    connect(webBlog, &WebBrowser::documentComplete, this, [this](bool ok) { logic.documentLoaded(ok); });
    // activated fires only on the member's pick, so setting the boxes in code does not reach the
    // logic.
    connect(cmbFont, &QComboBox::activated, this, [this] { cmbFont_Click(); });
    connect(cmbFontSize, &QComboBox::activated, this, [this] { cmbFontSize_Click(); });
    picNewRow->onClick = [this] { picNewRow_Click(); };
    // Title clicks arrive through eventFilter.
    txtTitle->installEventFilter(this);
    picInputAlbum->onClick = [this] { picInputAlbum_Click(); };
    picInputPicture->onClick = [this] { picInputPicture_Click(); };
    picUpLoadPicture->onClick = [this] { picUpLoadPicture_Click(); };
    // The × and the close button share one handler.
    picCloseAlbum->onClick = [this] { cmdClose_Click(); };
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdInputAlbum, &QPushButton::clicked, this, [this] { cmdInputAlbum_Click(); });
    // A double-click inserts the album as the OK button does.
    connect(lisAlbum, &QListWidget::itemDoubleClicked, this, [this] { cmdInputAlbum_Click(); });
    connect(cmdSaveTemp, &QPushButton::clicked, this, [this] { cmdSaveTemp_Click(); });
    connect(cmdOpenTemp, &QPushButton::clicked, this, [this] { cmdOpenTemp_Click(); });
    connect(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    connect(cmdUpload, &QPushButton::clicked, this, [this] { cmdUpload_Click(); });
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });
}

BlogWriterWindow::~BlogWriterWindow() = default;

void BlogWriterWindow::wireView() {
    BlogWriterView& v = logic.view;
    v.execCommand = MemberHook(this, &BlogWriterWindow::execCommand);
    v.documentText = MemberHook(this, &BlogWriterWindow::documentText);
    v.openPage = MemberHook(this, &BlogWriterWindow::openPage);
    v.shownPage = MemberHook(this, &BlogWriterWindow::shownPage);
    v.refreshEditor = MemberHook(this, &BlogWriterWindow::refreshEditor);
    v.focusEditor = MemberHook(this, &BlogWriterWindow::focusEditor);
    v.title = MemberHook(this, &BlogWriterWindow::title);
    v.setTitle = MemberHook(this, &BlogWriterWindow::setTitle);
    v.category = MemberHook(this, &BlogWriterWindow::category);
    v.setCategory = MemberHook(this, &BlogWriterWindow::setCategory);
    v.focusTitle = MemberHook(this, &BlogWriterWindow::focusTitle);
    v.showFileButtons = MemberHook(this, &BlogWriterWindow::showFileButtons);
    v.showFontPrompts = MemberHook(this, &BlogWriterWindow::showFontPrompts);
    v.showAlbumChooser = MemberHook(this, &BlogWriterWindow::showAlbumChooser);
    v.hideAlbumChooser = MemberHook(this, &BlogWriterWindow::hideAlbumChooser);
    v.selectedAlbum = MemberHook(this, &BlogWriterWindow::selectedAlbum);
    v.centred = MemberHook(this, &BlogWriterWindow::centred);
    v.showWait = MemberHook(this, &BlogWriterWindow::showWait);
    v.hideWait = MemberHook(this, &BlogWriterWindow::hideWait);
    v.openFileManager = MemberHook(this, &BlogWriterWindow::openFileManager);
    v.openUploadWindow = MemberHook(this, &BlogWriterWindow::openUploadWindow);
    v.openPreview = MemberHook(this, &BlogWriterWindow::openPreview);
    // A static member, so the hook holds no pointer to this window.
    v.updateBlogListRow = &BlogWriterWindow::updateBlogListRow;
}

void BlogWriterWindow::execCommand(const QString& command, const QString& value) {
    webBlog->execCommand(command, value);
}

// Synchronous, so the logic gets the editor's whole HTML before it goes on.
QString BlogWriterWindow::documentText() const { return webBlog->documentOuterHtmlSync(); }

void BlogWriterWindow::openPage(const QString& path) {
    // Design mode first, so the page's own scripts never run.
    webBlog->setDesignMode(true);
    webBlog->Navigate(path);
}

// An address that is not a local file gives an empty path.
QString BlogWriterWindow::shownPage() const { return QUrl(webBlog->LocationURL()).toLocalFile(); }

void BlogWriterWindow::refreshEditor() { webBlog->refresh(); }

void BlogWriterWindow::focusEditor() { webBlog->setFocus(); }

QString BlogWriterWindow::title() const { return txtTitle->text(); }

void BlogWriterWindow::setTitle(const QString& t) { txtTitle->setText(t); }

QString BlogWriterWindow::category() const { return cobType->currentText(); }

void BlogWriterWindow::setCategory(const QString& c) { cobType->setCurrentText(c); }

void BlogWriterWindow::focusTitle() { txtTitle->setFocus(); }

void BlogWriterWindow::showFileButtons(bool on) { Frame1->setVisible(on); }

void BlogWriterWindow::showFontPrompts() {
    // Both boxes go back to their first entry with signals blocked, so the reset reaches no
    // handler.
    const QSignalBlocker a(cmbFont), b(cmbFontSize);
    cmbFont->setCurrentIndex(0);
    cmbFontSize->setCurrentIndex(0);
}

void BlogWriterWindow::showAlbumChooser(const QStringList& names) {
    using twips::ToPixels;
    lisAlbum->clear();
    lisAlbum->addItems(names);
    // 120 twips in from the editor's top-left corner.
    frmAlbum->move(webBlog->geometry().topLeft() + QPoint(ToPixels(120), ToPixels(120)));
    frmAlbum->show();
    // Raised above the editor, which it covers.
    frmAlbum->raise();
}

void BlogWriterWindow::hideAlbumChooser() { frmAlbum->hide(); }

QString BlogWriterWindow::selectedAlbum() const {
    const QListWidgetItem* item = lisAlbum->currentItem();
    // A current item that is not selected counts as no choice and gives an empty name.
    return item && item->isSelected() ? item->text() : QString();
}

bool BlogWriterWindow::centred() const { return chkCenter->isChecked(); }

void BlogWriterWindow::showWait() {
    // Centred before each wait, in case the window was resized.
    blogwindows::CentreWaitPicture(this, picNetToService);
    m_wait->begin();
}

void BlogWriterWindow::hideWait() { m_wait->end(); }

void BlogWriterWindow::openFileManager() { OpenFileManager(this); }

void BlogWriterWindow::openUploadWindow() { OpenUploadWindow(this); }

void BlogWriterWindow::openPreview() { OpenWebFrameWindow(this); }

void BlogWriterWindow::updateBlogListRow(int row, const QString& title, const QString& category) {
    // Only the blog list's loaded default instance takes the row; with none open nothing changes.
    if (BlogListWindow* list = BlogListWindow::loaded()) list->logic.updateRow(row, title, category);
}

void BlogWriterWindow::Form_Load() {
    // The result decides whether OpenBlogWriter shows the window; placement comes after the logic
    // has loaded.
    m_opened = logic.Form_Load();
    blogwindows::PlaceBelowMainWindow(this);
}

// Both the index and the text go to the logic, which may use either.
void BlogWriterWindow::cmbFont_Click() { logic.cmbFont_Click(cmbFont->currentIndex(), cmbFont->currentText()); }

void BlogWriterWindow::cmbFontSize_Click() { logic.cmbFontSize_Click(cmbFontSize->currentIndex()); }

void BlogWriterWindow::txtTitle_Click() {
    // Focus moves to the font box and back, so the title gets a fresh focus-in even when it
    // already had focus.
    cmbFont->setFocus();
    txtTitle->setFocus();
}

bool BlogWriterWindow::eventFilter(QObject* watched, QEvent* e) {
    // The release is not consumed; the line edit handles it as usual.
    if (watched == txtTitle && e->type() == QEvent::MouseButtonRelease) txtTitle_Click();
    return QDialog::eventFilter(watched, e);
}

void BlogWriterWindow::reject() {
    // Esc and the close button both come here; the dialog closes only when the logic's queryClose
    // agrees.
    if (logic.queryClose()) QDialog::reject();
}

bool InsertIntoBlogWriter(const QString& address) {
    BlogWriterWindow* writer = BlogWriterWindow::loaded();
    // False when no writer is open, so the caller knows the picture was not placed.
    if (!writer) return false;
    // No dialog of the engine's own: the address is given.
    writer->webBlog->execCommand(QStringLiteral("InsertImage"), address);
    return true;
}
