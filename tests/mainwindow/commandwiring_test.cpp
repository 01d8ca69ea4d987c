// The main window's buttons reach their commands, and the home-page album panel works as one
// piece of the window.
#include "albums/albumcache.h"
#include "foundation/shareddata.h"
#include "foundation/tabletext.h"
#include "state/loginstate.h"
#include "mainwindow/commands.h"
#include "mainwindow/ui/commandwiring.h"
#include "mainwindow/ui/sitewindow.h"
#include "mainwindow/ui/homealbumpanel.h"
#include "platform/hookcheck.h"
#include "site/site_api.h"
#include "site/sitemodel.h"
#include "state/sitestate.h"
#include "support/rendererlimit.h"
#include "support/sitefixture.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace {
// Run during static initialization, before any test body, so its effect holds for every test here;
// only the call's side effect matters, and the value is never read.
[[maybe_unused]] const bool kRendererLimit = testsupport::LimitRendererProcesses();
}

// Builds a main window, keeps a copy of the window hooks it wired, then swaps each hook for a
// recorder. A test can then click a button and compare `opened` with the windows that button
// should open.
class CommandWiringTest : public testsupport::SiteTest {
protected:
    void SetUp() override {
        SiteTest::SetUp();
        // The login pages are written before the window is built, so the window is constructed
        // against them.
        WriteLoginPages();
        window = std::make_unique<frm个人网站>();
        commands = CommandsOf(*window);
        ASSERT_TRUE(commands);
        // Copied before the loop below overwrites the slots; the first test checks this copy, not
        // the recorders.
        wiredWindows = commands->windows;
        // Every window a command opens says its name.
        CommandWindows& w = commands->windows;
        // Each entry points at one slot of `commands->windows`, so assigning through it replaces
        // that command's window with a recorder.
        for (const auto& [slot, name] : std::initializer_list<std::pair<std::function<void(QWidget*)>*, const char*>>{
                 {&w.cellEditor, "cellEditor"},       {&w.prefaceEditor, "prefaceEditor"},
                 {&w.colorDialog, "colorDialog"},     {&w.musicEditor, "musicEditor"},
                 {&w.uploadWindow, "uploadWindow"},   {&w.sizedUpload, "sizedUpload"},
                 {&w.albumSettings, "albumSettings"}, {&w.blogList, "blogList"},
                 {&w.blogWriter, "blogWriter"},       {&w.microBlogList, "microBlogList"},
                 {&w.microBlogWriter, "microBlogWriter"}, {&w.fileManager, "fileManager"},
                 {&w.imageEditor, "imageEditor"},     {&w.templateChooser, "templateChooser"},
                 {&w.webIE, "webIE"},                 {&w.webFrame, "webFrame"},
                 {&w.mySite, "mySite"},               {&w.mobileSite, "mobileSite"},
                 {&w.userInfo, "userInfo"},           {&w.buySpace, "buySpace"},
                 {&w.protection, "protection"}}) {
            const QString n = QString::fromLatin1(name);
            *slot = [this, n](QWidget* parent) {
                // Every window a command opens must take the main window as its parent.
                EXPECT_EQ(parent, window.get());
                // The record is "name:first field of CellRecord". With CellRecord {"-1"}, the
                // music editor records "musicEditor:-1". When CellRecord is empty, value(0)
                // returns an empty string, which gives "albumSettings:".
                opened << n + QLatin1Char(':') + CellRecord.value(0);
            };
        }
        // Calls `closing` at once, so the command's own close path runs within the click; the test
        // then sees the register button enabled again.
        w.domainRegistration = [this](QWidget*, const QString& label, const std::function<void()>& closing) {
            opened << QStringLiteral("registration:") + label;
            closing();
        };
    }
    void TearDown() override {
        // The window is destroyed before the base fixture tears down its site state.
        window.reset();
        SiteTest::TearDown();
    }
    // A current album-list cache, so the album commands read no service.
    void freshAlbumCache(const QString& listText) {
        // The cache files go under the user folder's data folder, so it must exist before they are
        // written.
        QDir().mkpath(UserFolder + QStringLiteral("/data"));
        // The value here is the same as the first field of the stamp written below.
        SetLoginField(7, QStringLiteral("s1"));
        WriteEncryptedText(listText, AlbumCachePath(AlbumListFileName));
        WriteEncryptedText(QStringLiteral("s1</F><//R>DirTime<///T>"), AlbumCachePath(AlbumListStampFileName));
        frm个人网站Labels::labDownDirFlag = QStringLiteral("1");
    }

    std::unique_ptr<frm个人网站> window;
    MainWindowCommands* commands = nullptr;
    CommandWindows wiredWindows;  // as the window set them, before the stand-ins above
    // Records are kept in click order; each test clears the list before the click it checks.
    QStringList opened;
};

TEST_F(CommandWiringTest, TheWindowSetsEveryRequiredHookAndEveryWindowItsCommandsOpen) {
    // Joining the unset hook names and comparing with "" puts every missing name in the failure
    // message.
    EXPECT_EQ(UnsetRequiredHooks(commands->view).join(u' ').toStdString(), "");
    EXPECT_EQ(commands->view.window, window.get());
    EXPECT_EQ(UnsetRequiredHooks(wiredWindows).join(u' ').toStdString(), "");
}

TEST_F(CommandWiringTest, EveryButtonOpensItsWindow) {
    frm个人网站& w = *window;
    SetLoginField(12, QStringLiteral("mysite"));
    freshAlbumCache(QStringLiteral("旅行</F><//R>DirInfo<///T>"));
    // An expectation ending in something other than -1 shows that the command set CellRecord's
    // first field itself before opening its window.
    const QList<std::pair<QAbstractButton*, QString>> buttons = {
        {w.cmdEdit.value(27), "cellEditor:25"},   {w.cmdEdit.value(10), "prefaceEditor:10"},
        {w.cmdEdit.value(31), "cellEditor:31"},   {w.cmdEdit.value(37), "colorDialog:306"},
        {w.cmdSetMusic, "musicEditor:-1"},        {w.cmdUploadAreaPic[0], "sizedUpload:-1"},
        {w.cmdUploadAreaPic[3], "uploadWindow:-1"}, {w.cmdLYB, "webIE:-1"},
        {w.cmdMsg, "webIE:-1"},                   {w.cmdWriteTBlog, "microBlogWriter:-1"},
        {w.cmdTblogMag, "microBlogList:-1"},      {w.cmdSetPhotoBox, "albumSettings:-1"},
        {w.cmdBlogMag, "blogList:-1"},            {w.cmdWriteBlog, "blogWriter:-1"},
        {w.cmdSuggest, "webFrame:-1"},            {w.cmdPicEdit, "imageEditor:-1"},
        {w.cmdSetUserInfo, "userInfo:-1"},        {w.cmdBuySpace, "buySpace:-1"},
        {w.cmdTemplate, "templateChooser:-1"},    {w.cmdUploadPic, "uploadWindow:-1"},
        {w.cmdViewMyMBSite, "mobileSite:-1"},     {w.cmdPicManage, "fileManager:-1"},
        {w.cmdViewMySite, "mySite:-1"},           {w.cmdEncrypt, "protection:-1"},
    };
    frmDB::grdDB[13].setCols(11);  // the protection record was read earlier in this run
    for (const auto& [button, expected] : buttons) {
        ASSERT_TRUE(button) << expected.toStdString();
        opened.clear();
        // Reset before every click, so a value left by one button cannot leak into the next
        // button's record.
        CellRecord = QStringList{QStringLiteral("-1")};
        button->click();
        EXPECT_EQ(opened, QStringList{expected});
    }
    // No button in the list may prompt the member.
    EXPECT_TRUE(prompts.messages().isEmpty());

    // The padding is trimmed: the registration window is given "Wanted".
    w.txtDomainName->setText(QStringLiteral(" Wanted "));
    opened.clear();
    w.cmdRegDomain->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("registration:Wanted")});
    EXPECT_TRUE(w.cmdRegDomain->isEnabled());

    prompts.clear();
    // Whitespace only counts as empty: the command prompts, clears the box and leaves both buttons
    // enabled.
    w.txtDomainName->setText(QStringLiteral("   "));
    w.cmdTestDomain->click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("错误：域名不能为空。请您先在域名输入框中输入您的域名后再试。")});
    EXPECT_TRUE(w.txtDomainName->text().isEmpty());
    EXPECT_TRUE(w.cmdTestDomain->isEnabled());
    EXPECT_TRUE(w.cmdSetMusic->isEnabled());
}

TEST_F(CommandWiringTest, TheHomeAlbumPanelOffersChoosesAndEnablesSaving) {
    frm个人网站& w = *window;
    HomeAlbumPanel* panel = HomeAlbumPanelOf(w);
    QToolButton* open = SetHomePhotoButtonOf(w);
    ASSERT_TRUE(panel && open);
    // The open button is placed on site page 18, not inside the panel.
    EXPECT_EQ(open->parentWidget(), w.picPage[18]);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(panel->cmdSaveHomeAlbum->isEnabled());

    // Of the three albums, two are listed and 旅行 comes first.
    freshAlbumCache(QStringLiteral("旅行</F><//R>www网站素材</F><//R>家人</F><//R>DirInfo<///T>"));
    // The published home album fills the panel's box when it opens; because it matches, saving
    // starts disabled.
    SiteSettings(PublishColumn, HomeAlbumRow) = QStringLiteral("家人");
    open->click();
    EXPECT_FALSE(panel->isHidden());
    ASSERT_EQ(panel->lisAlbum->count(), 2);
    EXPECT_EQ(panel->lisAlbum->item(0)->text(), QStringLiteral("旅行"));
    EXPECT_EQ(panel->txtHomeAlbum->text(), QStringLiteral("家人"));
    EXPECT_FALSE(panel->cmdSaveHomeAlbum->isEnabled());

    // setCurrentRow alone does not run the click handler, so the test calls it directly.
    panel->lisAlbum->setCurrentRow(0);
    panel->lisAlbum_Click();
    EXPECT_EQ(panel->txtHomeAlbum->text(), QStringLiteral("旅行"));
    // Choosing a different album from the published one enables saving.
    EXPECT_TRUE(panel->cmdSaveHomeAlbum->isEnabled());
    panel->lisAlbum->setCurrentRow(1);
    panel->lisAlbum_Click();
    // Row 1 disables saving again, as choosing the album already published would.
    EXPECT_FALSE(panel->cmdSaveHomeAlbum->isEnabled());

    // Reopened with the published album already in the box: the save button is set all the same.
    panel->cmdSaveHomeAlbum->setEnabled(true);
    open->click();
    EXPECT_FALSE(panel->cmdSaveHomeAlbum->isEnabled());

    panel->picCloseMainAlbum->click();
    EXPECT_TRUE(panel->isHidden());
    open->click();
    // The album-settings button hides the panel and opens album settings. CellRecord is not set in
    // this test, so the record ends with an empty field.
    panel->cmdSetAlbum->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(opened, QStringList{QStringLiteral("albumSettings:")});
}
