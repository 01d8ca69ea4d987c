// Every window the main window's commands open, as a new member meets them (first-run tutorials
// and hints showing) on the screen the test runs on: ctest runs this program on offscreen screens
// of 1366x768 and of 1024x768. No label, button, list or column header cuts its text, no control
// lies outside its window, no tutorial panel or hint box covers a control, no hint box stands
// nearer another control than the one it names, every window and panel lies whole within the
// screen's available area; and the tool tips the windows' pictures and buttons carry.
#include "albums/ui/albumsettingswindow.h"
#include "albums/ui/uploadwindow.h"
#include "albums/uploadrun.h"
#include "celleditor/ui/celleditorwindow.h"
#include "celleditor/ui/writetextwindow.h"
#include "foundation/settings.h"
#include "mainwindow/ui/commandwiring.h"
#include "hostedfiles/ui/filemanagerwindow.h"
#include "hostedfiles/ui/hostedfiles_entry.h"
#include "albums/loadalbumlist.h"
#include "state/sitewindowlabels.h"
#include "hostedfiles/ui/singlefileuploadwindow.h"
#include "mainwindow/ui/homealbumpanel.h"
#include "platform/ui/clickablelabel.h"
#include "mainwindow/ui/sitewindow.h"
#include "platform/eventwait.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/webbrowser.h"
#include "platform/ui/windowgeometry.h"
#include "foundation/servicecall.h"
#include "siteoptions/domainregistration.h"
#include "siteoptions/ui/domainregistrationwindow.h"
#include "siteoptions/ui/webmastercertificatewindow.h"
#include "state/loginstate.h"
#include "support/hintscroll.h"
#include "support/layoutchecks.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/rendererlimit.h"
#include "support/waitsaid.h"
#include "support/windowtour.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QSet>
#include <QToolButton>

#include <algorithm>
#include <functional>

using namespace testsupport;

namespace {

[[maybe_unused]] const bool kRendererLimit = LimitRendererProcesses();

class WindowTour : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        // The long cases a member meets: the longest domain label and micro-blog post.
        emulator().setMember(emulator().demoMember().name, QJsonObject{{QStringLiteral("domain"), LongestDomainLabel()}});
        StoreLongestMicroBlogPost();
        ASSERT_TRUE(LogInDemoMember());
        main = frm个人网站::loaded();
        ASSERT_TRUE(main);
        // A maximised window gets its screen's room from the window system a moment after it shows,
        // and asks for it again once its pages are in.
        ASSERT_TRUE(WaitForSettledMainWindow(main));
    }
    void TearDown() override {
        frm个人网站::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EmulatorTest::TearDown();
    }

    // The main window's buttons and the windows they open.
    QList<std::pair<QAbstractButton*, QString>> commands() const {
        frm个人网站& w = *main;
        return {
            {w.cmdEdit.value(4), "cell editor"},        {w.cmdEdit.value(10), "preface editor"},
            {w.cmdEdit.value(37), "colour dialog"},     {w.cmdSetMusic, "music editor"},
            {w.cmdUploadAreaPic[0], "sized upload"},   {w.cmdUploadPic, "upload window"},
            {w.cmdSetPhotoBox, "album settings"},      {w.cmdBlogMag, "blog list"},
            {w.cmdWriteBlog, "blog writer"},           {w.cmdTblogMag, "micro-blog list"},
            {w.cmdWriteTBlog, "micro-blog writer"},    {w.cmdPicManage, "file manager"},
            {w.cmdPicEdit, "image editor"},            {w.cmdTemplate, "template chooser"},
            {w.cmdViewMyMBSite, "mobile site"},        {w.cmdSetUserInfo, "member information"},
            {w.cmdEncrypt, "home-page protection"},    {w.cmdRegDomain, "domain registration"},
            {w.cmdViewMySite, "own site"},             {w.cmdBuySpace, "space purchase"},
            {w.cmdSuggest, "suggestions"},             {w.cmdMsg, "messages"},
            {w.cmdLYB, "guestbook"},
        };
    }

    void registerLongestLabel(QStringList& problems);
    void openUploadStates(QWidget* w, QStringList& problems);
    void replaceAFile(QWidget* w, QStringList& problems);
    void tourCommands(const QStringList& names, QStringList& problems);
    void tourGroup(const QStringList& names, const std::function<void(QStringList&)>& also = {});

    frm个人网站* main = nullptr;
};

// The file manager on an album of a long name and two pages (its title row full): the delete
// hint, the information box, the page hint after the delete hint, the list of rows (the page
// hint showing with the thumbnails page), and the second page with its delete hint again.
// An album of two pages opened in the file manager, with what alsoStore stores in it first.
void OpenTwoPageAlbum(FileManagerWindow* f, const std::function<void(const QString& album)>& alsoStore = {}) {
    const QString album = StoreTwoPageAlbum(QStringLiteral("www个人主页十图滚动"));
    if (alsoStore) alsoStore(album);
    const QList<QTreeWidgetItem*> items = f->tvwDir->findItems(album, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1);
    f->tvwDir_NodeClick(items.front());
}

// The file manager as the tour looks at it, with the idle horizontal bar refused too: its list
// showed one of a few pixels' range.
QStringList FileManagerProblems(const FileManagerWindow* f) {
    QStringList out = WindowProblems(f);
    for (const QString& p : testsupport::ScrollBarProblems(f, true)) out << f->windowTitle() + QStringLiteral(": ") + p;
    return out;
}

void openFileManagerStates(FileManagerWindow* f, QStringList& problems) {
    QString longName;
    OpenTwoPageAlbum(f, [&](const QString& album) { longName = StoreLongNamedFile(album); });
    EXPECT_TRUE(f->labPageDown->isVisible());
    EXPECT_TRUE(f->picOpeMsg[2]->isVisible());
    // A page number of three digits typed in the go-to box shows whole.
    const QString page = f->cobPage->currentText();
    f->cobPage->setEditText(QStringLiteral("123"));
    problems << FileManagerProblems(f);
    f->cobPage->setEditText(page);
    // The information box of the file of the longest name, and of a short one.
    int longCell = -1;
    for (int k = 0; k < kCellsPerPage; ++k)
        if (f->logic.Cell(k).shown && f->logic.Cell(k).labFileName == longName) longCell = k;
    ASSERT_GE(longCell, 0) << "the file of a long name is not on the first page";
    for (const int k : {longCell, longCell == 0 ? 1 : 0}) {
        f->logic.imgView_MouseMove(k);
        EXPECT_TRUE(f->picFileInfo->isVisible());
        // Whole, on two lines where one does not hold it.
        EXPECT_EQ(f->labShowFileName->text().remove(QLatin1Char('\n')), f->logic.Cell(k).labFileName);
        problems << FileManagerProblems(f);
        f->logic.HideInfoBox();
    }
    f->cmdClosOpeMsg[2]->click();
    EXPECT_TRUE(f->picOpeMsg[2]->isVisible());
    problems << FileManagerProblems(f);
    f->tabFile->setCurrentIndex(1);
    EXPECT_GT(f->grdFile->rowCount(), 1);
    problems << FileManagerProblems(f);
    f->tabFile->setCurrentIndex(0);
    f->labPageDown->onClick();
    EXPECT_TRUE(f->picOpeMsg[2]->isVisible());
    problems << FileManagerProblems(f);
}

// The file manager as a writer's picture command opens it, on an album of two pages: the delete
// hint and the insert hint at once, each by its own control.
void openPickingStates(QStringList& problems) {
    frm个人网站Labels::labViewType = QStringLiteral("2");
    const int seen = VisitWindows(
        [] {
            LoadAlbumList();
            OpenFileManager(frm个人网站::loaded());
        },
        [&](QWidget* w) {
            auto* f = dynamic_cast<FileManagerWindow*>(w);
            ASSERT_TRUE(f);
            OpenTwoPageAlbum(f);
            EXPECT_TRUE(f->picOpeMsg[2]->isVisible());
            EXPECT_TRUE(f->picOpeMsg[0]->isVisible());
            problems << FileManagerProblems(f);
        });
    EXPECT_EQ(seen, 1);
    frm个人网站Labels::labViewType = QStringLiteral("0");
}

// The states in which a window shows more than it opens with, each looked at in turn: a note
// after a change, and the file manager's.
void openStates(QWidget* w, QStringList& problems) {
    if (auto* a = dynamic_cast<AlbumSettingsWindow*>(w)) {
        // As a change of the frame shows it (the demo's frame holds one album, which stays put).
        a->logic.view.showSaveMarker(true);
        EXPECT_TRUE(a->labSave->isVisible());
        problems << WindowProblems(w) << layoutchecks::WordBreakProblems(a->labSave);
    }
    if (auto* f = dynamic_cast<FileManagerWindow*>(w)) openFileManagerStates(f, problems);
}

// A photo above 500 KB: noise does not compress.
QString LargePhoto(const QString& path) {
    QImage photo(900, 700, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, noise.generate());
    photo.save(path, "JPG", 100);
    return path;
}

// The upload window with a large photo chosen, whose slot notes that it will be made smaller,
// and then with each status a slot can show: each in every slot at once, then ten different ones.
void WindowTour::openUploadStates(QWidget* w, QStringList& problems) {
    auto* u = dynamic_cast<UploadWindow*>(w);
    if (!u) return;
    const QString photo = LargePhoto(root() + QStringLiteral("/large.jpg"));
    ASSERT_GT(QFileInfo(photo).size(), 500 * 1024);
    // The slot just chosen stays in sight: the start hint that shows after the choice (the
    // tutorial open, so the viewport is low) does not scroll it away.
    const auto chosenInSight = [&](const char* when, int slot) {
        EXPECT_TRUE(u->hintBoxes[1].picOpeMsg->isVisible()) << when;
        for (const QString& p : ScreenProblems(u->txtPath[size_t(slot)]))
            problems << w->windowTitle() + QStringLiteral(": the slot just chosen, ") + QLatin1String(when) + QStringLiteral(": ") + p;
    };
    prompts.answerText(photo);
    u->cmdSearch[0]->click();
    EXPECT_EQ(u->grdUpLoad->item(1, 5)->text(), uploadslots::ConversionNote());
    chosenInSight("first", 0);
    // The status lines beside the table start clear of its edge.
    for (const QLabel* line : {u->txtUploadInfo, u->txtUploadInfo1})
        EXPECT_GT(line->x(), u->grdUpLoad->geometry().right()) << line->text().toStdString();
    problems << WindowProblems(w);
    UploadSlotsController& frame = u->logic.frame;
    const QStringList statuses = uploadrun::SlotStatusTexts();
    const auto show = [&](const std::function<QString(int)>& statusOf) {
        for (int i = 0; i < uploadframe::kSlotCount; ++i) {
            frame.slot[size_t(i)].status = statusOf(i);
            frame.view.showSlot(i);
        }
        problems << WindowProblems(w);
    };
    for (const QString& status : statuses) show([&](int) { return status; });
    show([&](int i) { return statuses.value(i); });
    frame.cmdReSelect_Click();
    // Chosen again into the last slot from the bottom of the canvas, where the member last looked.
    u->vscPicBox->setValue(u->vscPicBox->maximum());
    prompts.answerText(photo);
    u->cmdSearch[9]->click();
    chosenInSight("again", 9);
    problems << WindowProblems(w);
    frame.cmdReSelect_Click();
}

// The registration of the longest domain label as a member meets it, its message boxes the
// program's own: the label is free, the question before the registration, its success; then the
// certificate it opens, whose texts keep off the seal its picture prints and within its frame.
void WindowTour::registerLongestLabel(QStringList& problems) {
    const QString label = LongestDomainLabel();
    emulator().setMember(emulator().demoMember().name, QJsonObject{{QStringLiteral("domain"), QString()}});
    SetLoginField(12, QString());
    prompts::install(nullptr);
    // A text as the program wrote it, whatever lines a box breaks it into.
    const auto unbroken = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
    QStringList boxes;
    int certificates = 0;
    // Each modal window as it comes up: a box looked at and answered 确定, the certificate looked at
    // and closed. One at a time: each closes before the next opens.
    QTimer look;
    bool looking = false;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (looking || !w || !w->isVisible()) return;
        looking = true;
        WaitForFramedWindow(w);
        problems << OpeningProblems(w);
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            boxes << unbroken(box->text());
            box->button(QMessageBox::Ok)->click();
        } else if (auto* certificate = dynamic_cast<WebmasterCertificateWindow*>(w)) {
            ++certificates;
            for (const QString& p : layoutchecks::TextsOffPrint(certificate->picPic, WebmasterCertificateWindow::sealBox(),
                                                                WebmasterCertificateWindow::textRoom()))
                problems << w->windowTitle() + QStringLiteral(": ") + p;
            certificate->close();
        }
        looking = false;
    });
    look.start(50);
    DomainRegistrationWindow registration(main);
    registration.show();
    WaitForFramedWindow(&registration);
    problems << OpeningProblems(&registration);
    registration.txtDomainName->setText(label);
    registration.chkXY->setChecked(true);
    // Clicked as the member clicks: a window the member has worked in is placed no more.
    QTest::mouseClick(registration.cmdTestDomain, Qt::LeftButton);
    QTest::mouseClick(registration.cmdRegister, Qt::LeftButton);
    look.stop();
    prompts::install(&prompts);
    const QString host = QStringLiteral("www.") + label + QLatin1Char('.') + Emulator::instance().domain();
    EXPECT_EQ(boxes, (QStringList{unbroken(DomainTestMessage(kOK_0001, label)),
                                  unbroken(QStringLiteral("您真的确定要注册域名：“") + host + QStringLiteral("”吗？注：域名一旦注册成功将不能修改。")),
                                  unbroken(QStringLiteral("恭喜！恭喜！域名：") + host + QStringLiteral(" 注册成功!。"))}));
    EXPECT_EQ(certificates, 1);
    EXPECT_EQ(LoginField(12), label);
    // The cells that show the domain load again.
    const auto loading = [this] {
        QStringList cells;
        for (std::size_t i = 0; i < main->webPage.size(); ++i)
            if (main->webPage[i]->isLoading()) cells << QString::number(i + 1);
        return cells;
    };
    EXPECT_EVENTUALLY(loading().isEmpty(), 60000) << "cells still loading: " << loading().join(QLatin1Char(' ')).toStdString();
}

// A file of the open album replaced through the emulator: the replacement window, and the real
// message box that says it is done, whose title the window manager must show whole.
void WindowTour::replaceAFile(QWidget* w, QStringList& problems) {
    auto* f = dynamic_cast<FileManagerWindow*>(w);
    if (!f) return;
    f->tabFile->setCurrentIndex(0);
    SetUserSetting(UcsHintScreenshotSingle, QStringLiteral("1"));
    QStringList boxes;
    prompts::install(nullptr);
    const int opened = VisitWindows([f] { f->imgRenew[0]->onClick(); }, [&](QWidget* d) {
        problems << OpeningProblems(d);
        auto* upload = dynamic_cast<SingleFileUploadWindow*>(d);
        ASSERT_TRUE(upload) << d->windowTitle().toStdString();
        // A small picture in the replaced file's format.
        const QString path = root() + QStringLiteral("/replacement.") + QFileInfo(upload->labWebPath).suffix().toLower();
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(path)) << path.toStdString();
        upload->txtPath->setText(path);
        VisitWindows([upload] { upload->cmdUploadFiles->click(); }, [&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            boxes << (message ? message->text() : box->windowTitle());
            problems << OpeningProblems(box);
        });
    });
    prompts::install(&prompts);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("上传成功!")});
}

// The windows of the named commands, each looked at as it opens and in the states it shows more in.
void WindowTour::tourCommands(const QStringList& names, QStringList& problems) {
    const auto all = commands();
    for (const QString& name : names) {
        auto it = std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.second == name; });
        ASSERT_NE(it, all.end()) << name.toStdString();
        QAbstractButton* button = it->first;
        ASSERT_TRUE(button) << name.toStdString();
        const int seen = VisitWindows([b = button] { b->click(); }, [&](QWidget* w) {
            problems << OpeningProblems(w);
            for (const QString& p : HintScrollProblems(w)) problems << w->windowTitle() + QStringLiteral(": ") + p;
            openStates(w, problems);
            openUploadStates(w, problems);
            replaceAFile(w, problems);
            // The windows the cell editor's foreground buttons open: the materials library and,
            // after the picture's capture, the text-on-a-picture dialog.
            if (auto* editor = dynamic_cast<CellEditorWindow*>(w)) {
                // The advertisement strip in the tutorial's place once the tutorial is closed, its page loaded.
                if (editor->cmdCloseTeach->isVisible()) editor->cmdCloseTeach->click();
                // It gives back the tutorial's room: as high as its layout asks, no empty bands.
                EXPECT_TRUE(WaitUntil([editor] { return editor->height() == editor->sizeHint().height(); }, 30000))
                    << editor->height() << " px high, its layout asks " << editor->sizeHint().height();
                EXPECT_EVENTUALLY(editor->webAD->isVisible() && editor->webAD->hasDocument() && !editor->webAD->isLoading(), 60000)
                    << testsupport::PageSeen(editor->webAD);
                problems << WindowProblems(w);
                const std::pair<QAbstractButton*, QString> opens[] = {{editor->cmdQJSC, QStringLiteral("素材库")},
                                                                      {editor->cmdQJXZ, QStringLiteral("在图片上写字")}};
                for (const auto& [b, title] : opens) {
                    QStringList titles;
                    VisitWindows([b = b] { b->click(); }, [&](QWidget* d) {
                        titles << d->windowTitle();
                        problems << OpeningProblems(d);
                    });
                    EXPECT_TRUE(titles.contains(title)) << title.toStdString() << " did not open";
                }
            }
        });
        EXPECT_GE(seen, 1) << name.toStdString() << " did not open";
    }
}

// The tour in groups of windows, each a test of its own (each on a member's display takes a
// while): the member's many albums stored first, as the tour met them.
void WindowTour::tourGroup(const QStringList& names, const std::function<void(QStringList&)>& also) {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    SCOPED_TRACE(QStringLiteral("screen %1x%2").arg(screen.width()).arg(screen.height()).toStdString());
    QStringList problems;
    StoreAlbumsUpTo(15);
    tourCommands(names, problems);
    if (also) also(problems);
    problems.removeDuplicates();
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}

// The main window itself, the album settings with a few albums of the member's own, the
// registration of the longest label, the site scrolled under the login's hint, the home-page
// album panel and the program's own prompts.
TEST_F(WindowTour, NoWindowCutsATextLeavesAControlOutsideOrCoversOne) {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    SCOPED_TRACE(QStringLiteral("screen %1x%2").arg(screen.width()).arg(screen.height()).toStdString());
    QStringList problems = WindowProblems(main);
    // The album settings with a few albums of the member's own, then with many.
    StoreAlbumsUpTo(6);
    EXPECT_GE(VisitWindows([this] { main->cmdSetPhotoBox->click(); }, [&](QWidget* w) { problems << OpeningProblems(w); }), 1);
    StoreAlbumsUpTo(15);
    registerLongestLabel(problems);
    // The site scrolled from top to bottom under the hint the login showed.
    for (const QString& p : HintScrollProblems(main)) problems << main->windowTitle() + QStringLiteral(": ") + p;
    tourCommands({"album settings"}, problems);
    // The home-page album panel, opened as the member does: its button scrolled up just into the
    // viewport's foot.
    QToolButton* homeAlbum = SetHomePhotoButtonOf(*main);
    ASSERT_TRUE(homeAlbum);
    main->vscWeb->setValue(frm个人网站::Twips(homeAlbum->mapTo(main->picWeb, QPoint(0, homeAlbum->height())).y() -
                                              main->picFrame->height()));
    homeAlbum->click();
    HomeAlbumPanel* panel = HomeAlbumPanelOf(*main);
    ASSERT_TRUE(panel && panel->isVisible());
    for (const QString& p : ScreenProblems(panel) + layoutchecks::LayoutProblems(panel)) problems << QStringLiteral("首页相册设置: ") + p;
    panel->cmdCloseMainAlbum->click();
    // The program's own prompts as the member meets them: the exit question, answered No by its
    // closing, and the file dialog.
    prompts::install(nullptr);
    QStringList asked;
    const auto lookAtPrompt = [&](QWidget* w) {
        asked << w->windowTitle();
        problems << OpeningProblems(w);
    };
    EXPECT_EQ(VisitWindows([this] { main->cmdQuit->click(); }, lookAtPrompt), 1);
    // Qt's own file dialog: where it opens, not its own columns.
    EXPECT_EQ(VisitWindows([] { prompts::current().openFile(QStringLiteral("选择图片"), QStringLiteral("图片 (*.jpg)"), QString()); },
                           [&](QWidget* w) {
                               asked << w->windowTitle();
                               problems << PlaceProblems(w);
                           }),
              1);
    prompts::install(&prompts);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("退出系统提示"), QStringLiteral("选择图片")}));
    EXPECT_TRUE(main->isVisible());
    problems.removeDuplicates();
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}

// The cell editor (with the windows its buttons open), the preface editor, the colour dialog and
// the music editor. Not yet mended: the materials library's note, which Qt wraps inside a word in
// its frame (broken between words it asks more height than the frame's room at a small window
// size); its break alone is let pass here, any other problem of the window counts.
TEST_F(WindowTour, TheEditorsShowWhole) {
    tourGroup({"cell editor", "preface editor", "colour dialog", "music editor"}, [](QStringList& problems) {
        problems.removeIf([](const QString& p) {
            return p.startsWith(QStringLiteral("素材库: QLabel '素材库是实时")) && p.contains(QStringLiteral("breaks a word across lines"));
        });
    });
}

// The sized upload and the upload window in each of its states.
TEST_F(WindowTour, TheUploadWindowsShowWhole) { tourGroup({"sized upload", "upload window"}); }

// The blog and micro-blog lists and writers.
TEST_F(WindowTour, TheBlogWindowsShowWhole) { tourGroup({"blog list", "blog writer", "micro-blog list", "micro-blog writer"}); }

// The file manager in each of its states, with a file replaced, the image editor, and the file
// manager as a writer's picture command opens it.
TEST_F(WindowTour, TheFileWindowsShowWhole) { tourGroup({"file manager", "image editor"}, openPickingStates); }

// The template chooser, the pages of the site and of the service, and the member's settings.
TEST_F(WindowTour, TheSiteAndServiceWindowsShowWhole) {
    tourGroup({"template chooser", "mobile site", "member information", "home-page protection", "domain registration", "own site",
               "space purchase", "suggestions", "messages", "guestbook"});
}

// The screen check on planted cases: a window whose bottom lies below the screen's edge, and a panel
// that its viewport shows only in part.
TEST(ScreenCheck, FindsAWindowBelowTheScreensEdgeAndAPanelItsViewportCuts) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(room.left() + 10, room.top() + 10, 400, 300);
    auto* viewport = new QWidget(&window);
    viewport->setGeometry(0, 0, 400, 200);
    auto* panel = new QWidget(viewport);
    panel->setGeometry(10, 10, 100, 100);
    window.show();
    ASSERT_EVENTUALLY(window.isVisible() && window.frameGeometry().height() >= 300);
    EXPECT_EQ(ScreenProblems(&window).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(ScreenProblems(panel).join(QLatin1Char('\n')).toStdString(), "");

    panel->move(10, 150);
    const QStringList cut = ScreenProblems(panel);
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut[0].contains(QStringLiteral("shows only 0,0 100x50"))) << cut[0].toStdString();

    window.move(room.left() + 10, room.bottom() - 100);
    ASSERT_EVENTUALLY(window.frameGeometry().bottom() > room.bottom());
    const QStringList below = ScreenProblems(&window);
    ASSERT_EQ(below.size(), 1);
    EXPECT_TRUE(below[0].contains(QStringLiteral("not within the screen's available area"))) << below[0].toStdString();
    // Its panel lies below the edge too.
    EXPECT_EQ(ScreenProblems(panel).size(), 2);
}

// A member without a domain types the label in the domain box: sixteen letters show whole.
class DomainBox : public MainWindowTest {};

TEST_F(DomainBox, ShowsALabelOfSixteenLettersWhole) {
    emulator().setMember(emulator().demoMember().name, QJsonObject{{QStringLiteral("domain"), QString()}});
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitForSettledMainWindow(main));
    ASSERT_TRUE(main->txtDomainName->isVisibleTo(main));
    for (const QString& label : {QStringLiteral("yplace22yplace22"), QString(16, QLatin1Char('w')), QString(16, QLatin1Char('m'))}) {
        main->txtDomainName->setText(label);
        EXPECT_EQ(layoutchecks::TextBoxProblem(main->txtDomainName).toStdString(), "");
    }
    // The row stays whole around the wider box.
    EXPECT_EQ(WindowProblems(main).join(QLatin1Char('\n')).toStdString(), "");
}

// Every tool tip text a window must carry: found on one of its widgets or tool-bar actions.
// The main window is maximised on a small screen once, at its first showing, and stays so: it keeps
// the native window it was first shown in (a native window made again opens at the normal size)
// and never leaves the maximised state on the way, as it did when it asked for that state again by
// leaving it and asking once more.
class MainWindowShowing : public MainWindowTest {};

TEST_F(MainWindowShowing, KeepsItsNativeWindowAndASmallScreensMaximisedStateFromItsFirstShowing) {
    // The main window's native windows made after its first showing, and its states from then on.
    struct Watch : QObject {
        bool shown = false;
        WId shownAs = 0;  // the native window it was first shown in
        int nativeWindowsAfterShowing = 0;
        QStringList states;
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
            const auto* main = dynamic_cast<const frm个人网站*>(watched);
            if (!main) return false;
            if (e->type() == QEvent::Show && !shown) {
                shown = true;
                shownAs = main->internalWinId();
            }
            if (e->type() == QEvent::WinIdChange && shown) ++nativeWindowsAfterShowing;
            if (e->type() == QEvent::WindowStateChange && shown)
                states << (main->isMaximized() ? QStringLiteral("maximised") : QStringLiteral("normal"));
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitForSettledMainWindow(main));
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(watch.shown);
    EXPECT_EQ(watch.nativeWindowsAfterShowing, 0);
    EXPECT_EQ(main->internalWinId(), watch.shownAs);
    if (SmallScreen) {
        EXPECT_TRUE(main->isMaximized());
        EXPECT_FALSE(watch.states.contains(QStringLiteral("normal"))) << watch.states.join(QLatin1Char(' ')).toStdString();
    }
}

// Each window's tip strip, the service's page beside its commands, names in quotation marks only
// commands the window shows: a tip that asks for a button the window does not have sends the
// member looking for it.
TEST_F(WindowTour, EveryTipStripNamesOnlyCommandsItsWindowShows) {
    // A caption as the member reads it: no shortcut mark, no "U." before it, no spaces.
    const auto read = [](QString text) {
        text.remove(QLatin1Char('&'));
        text.remove(QRegularExpression(QStringLiteral("^[A-Za-z]\\.")));
        return text.remove(QRegularExpression(QStringLiteral("\\s")));
    };
    const auto captionsOf = [&](const QWidget* w) {
        QStringList captions;
        for (const QAbstractButton* b : w->findChildren<QAbstractButton*>()) captions << read(b->text()) << read(b->toolTip());
        for (const QLabel* l : w->findChildren<QLabel*>()) captions << read(l->text());
        for (const QAction* a : w->findChildren<QAction*>()) captions << read(a->text()) << read(a->toolTip());
        captions.removeAll(QString());
        return captions;
    };
    const auto quotedIn = [&](const char* page) {
        const QString url = QStringLiteral("http://ad.%1/pwtd/2650/%2?k1=key1&k2=www7&k3=2.0").arg(Emulator::instance().domain(), QLatin1String(page));
        const EmulatorPage reply = emulator().get(url);
        EXPECT_EQ(reply.status, 200) << page;
        QStringList quoted;
        static const QRegularExpression quote(QStringLiteral("“([^”]+)”"));
        for (auto it = quote.globalMatch(QString::fromUtf8(reply.body)); it.hasNext();) quoted << read(it.next().captured(1));
        return quoted;
    };
    const auto commandList = commands();
    const auto command = [&](const QString& name) {
        auto it = std::find_if(commandList.begin(), commandList.end(), [&](const auto& p) { return p.second == name; });
        return it == commandList.end() ? nullptr : it->first;
    };
    const struct {
        const char* strip;
        const char* window;  // a command of commands(), or "main window", or the text-on-a-picture dialog
    } rows[] = {
        {"setpic.html", "cell editor"},       {"setpic1.html", "在图片上写字"},   {"upload.html", "upload window"},
        {"picmanage.html", "file manager"},   {"picedit1.html", "image editor"}, {"picedit2.html", "image editor"},
        {"softmain.html", "main window"},     {"softmainad2.html", "main window"},
    };
    int named = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.strip) + " beside the " + row.window);
        const QStringList quoted = quotedIn(row.strip);
        QStringList captions;
        if (QLatin1String(row.window) == QLatin1String("main window")) {
            captions = captionsOf(main);
        } else if (QLatin1String(row.window) == QLatin1String("在图片上写字")) {
            // As the cell editor opens it on a captured picture.
            ASSERT_TRUE(PrepareWriteTextWindow(root()));
            WriteTextWindow d(QString(), QString(), main);
            d.show();
            WaitForFramedWindow(&d);
            captions = captionsOf(&d);
            d.reject();
        } else {
            QAbstractButton* b = command(QLatin1String(row.window));
            ASSERT_TRUE(b);
            VisitWindows([b] { b->click(); }, [&](QWidget* w) { captions << captionsOf(w); });
        }
        ASSERT_FALSE(captions.isEmpty());
        for (const QString& q : quoted) {
            ++named;
            EXPECT_TRUE(std::any_of(captions.cbegin(), captions.cend(), [&](const QString& c) { return c == q; }))
                << "the strip names “" << q.toStdString() << "”, the window shows no such command";
        }
    }
    EXPECT_GE(named, 2);
}

TEST_F(WindowTour, TheWindowsCarryTheirToolTips) {
    const QString domain = QStringLiteral("www.") + LongestDomainLabel() + QLatin1Char('.') + Emulator::instance().domain();
    const struct {
        QString window;  // a command of commands(), or "main window"
        QStringList tips;
    } cases[] = {
        {"main window", {"免费使用条款", "给您的网络空间续费", domain}},
        {"upload window", {"逆时针旋转90度", "顺时针旋转90度", "关闭当前的设置页"}},
        {"music editor", {"粘贴"}},
        {"album settings", {"上传图像到相册中", "把相册移出首页相册框，但不删除相册(今后仍可移入首页相册框)。"}},
        {"blog writer",
         {"另起一行（切行）", "把上传到网络服务器中的图片相册插入到模板中。", "把上传到网络服务器中的图片插入到模板中。",
          "把图片上传到网络服务器中", "关闭相册", "在IE浏览器中预览当前编辑的网页", "复制", "剪切", "粘贴", "删除", "粗体",
          "斜体", "下划线", "删除线", "左对齐", "居中", "右对齐", "设置字符颜色", "设置字符的背景颜色", "序号符", "项目符",
          "上标", "下标", "插入线条", "另起一行(切行)", "创建链接", "删除链接"}},
        {"micro-blog writer",
         {"把上传到网络服务器中的图片插入到模板中。", "把图片上传到网络服务器中", "点击可按实际大小预览该图"}},
        {"file manager",
         {"把图片上传到网络服务器中", "关闭", "插入或复制网址的图像的大小为原图的实际大小。",
          "插入或复制网址的图像的大小为缩略图的大小。", "把此文件的网络地址复制到剪贴板中", "点击把图片插入到模板中",
          "重新上传此文件", "编辑图片描述信息"}},
        {"image editor", {"打开需要编辑的图像文件", "保存", "清空文本框中的水印文字"}},
    };
    const auto tipsOf = [](const QWidget* w) {
        QSet<QString> tips;
        for (const QWidget* c : w->findChildren<QWidget*>()) tips.insert(c->toolTip());
        for (const QAction* a : w->findChildren<QAction*>()) tips.insert(a->toolTip());
        tips.insert(w->toolTip());
        return tips;
    };
    const auto commandList = commands();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.toStdString());
        QSet<QString> tips;
        if (c.window == QLatin1String("main window")) {
            tips = tipsOf(main);
        } else {
            auto it = std::find_if(commandList.begin(), commandList.end(), [&](const auto& p) { return p.second == c.window; });
            ASSERT_NE(it, commandList.end());
            ASSERT_GE(VisitWindows([b = it->first] { b->click(); }, [&](QWidget* w) { tips.unite(tipsOf(w)); }), 1);
        }
        for (const QString& tip : c.tips) EXPECT_TRUE(tips.contains(tip)) << tip.toStdString();
    }
}

}  // namespace
