// The upload window's hint boxes on the screen the test runs on (ctest runs this program at
// 1366x768 and at 1024x768, where the window is maximised and its slot table and command column
// leave no free place beside some controls): each box stands beside the control it explains,
// inside what the viewport shows, over no control, and the room the window made for it goes with it.
#include "albums/ui/uploadwindow.h"
#include "celleditor/ui/celleditorwindow.h"
#include "state/celleditorstate.h"
#include "state/sitestate.h"
#include "hostedfiles/ui/filemanagerwindow.h"
#include "hostedfiles/ui/hostedfiles_entry.h"
#include "albums/loadalbumlist.h"
#include "state/sitewindowlabels.h"
#include "mainwindow/ui/sitewindow.h"
#include "foundation/settings.h"
#include "platform/eventwait.h"
#include "platform/twips.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/hintplacement.h"
#include "platform/ui/windowgeometry.h"
#include "support/layoutchecks.h"
#include "support/emulatorfixture.h"
#include "support/fixtures.h"
#include "support/eventually.h"
#include "support/hintscroll.h"
#include "support/rendererlimit.h"
#include "support/windowtour.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWheelEvent>

#include <functional>

using namespace testsupport;

namespace {

[[maybe_unused]] const bool kHintRendererLimit = LimitRendererProcesses();

class UploadHintPlaces : public MainWindowTest {};
class MainWindowHintPlaces : public MainWindowTest {};

TEST_F(UploadHintPlaces, EachHintStandsBesideItsControlOverNoneAndItsRoomGoesWithIt) {
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    const int seen = VisitWindows([main] { main->cmdUploadPic->click(); }, [](QWidget* window) {
        auto* w = dynamic_cast<UploadWindow*>(window);
        ASSERT_TRUE(w);
        const int canvasHeight = twips::ToPixels(uploadframe::kFrameHeight);
        // A selection while the tutorial's scroll hint shows: the start hint shows at once beside
        // 上传, and the scroll hint comes back when it closes.
        {
            QFrame* scrollHint = w->hintBoxes[0].picOpeMsg;
            QFrame* startHint = w->hintBoxes[1].picOpeMsg;
            ASSERT_TRUE(scrollHint->isVisible());
            w->logic.ShowStartHint();
            ASSERT_TRUE(startHint->isVisible());
            EXPECT_FALSE(scrollHint->isVisible());
            // On a window manager's display the window may still be taking its size; the box is
            // placed again when it has.
            EXPECT_EVENTUALLY(hintplacement::LiesNear(startHint, w->cmdUploadFiles)) << layoutchecks::Describe(startHint).toStdString();
            EXPECT_EQ(layoutchecks::Overlaps(w, {startHint}).join(QLatin1Char('\n')).toStdString(), "");
            // The member scrolls while it shows: the viewport stays where the member puts it.
            for (const int value : {0, w->vscPicBox->maximum() / 2, w->vscPicBox->maximum()}) {
                w->vscPicBox->setValue(value);
                QCoreApplication::processEvents();
                EXPECT_EQ(w->vscPicBox->value(), value);
            }
            w->hintBoxes[1].cmdClosOpeMsg->click();
            EXPECT_FALSE(startHint->isVisible());
            ASSERT_TRUE(scrollHint->isVisible());
        }
        const struct {
            int box;
            std::function<void()> show;  // null: shown by the first load (the tutorial lowers the viewport)
            QWidget* control;
        } cases[] = {
            {0, {}, w->vscPicBox},
            {1, [w] { w->logic.ShowStartHint(); }, w->cmdUploadFiles},
            {2, [w] { w->logic.ShowAlbumHint(); }, w->cmdNewAlbum},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.box);
            if (c.show) c.show();
            QFrame* box = w->hintBoxes[size_t(c.box)].picOpeMsg;
            ASSERT_TRUE(box->isVisible());
            const QRect r = windowgeometry::RectInWindow(box);
            EXPECT_EQ(layoutchecks::Overlaps(w, {box}).join(QLatin1Char('\n')).toStdString(), "");
            // Next to it, or (the start hint on a narrow screen) just under the slot table beside the
            // command column.
            EXPECT_LE(windowgeometry::Gap(r, windowgeometry::RectInWindow(c.control)), double(hintplacement::kNearPixels)) << layoutchecks::Describe(box).toStdString();
            EXPECT_TRUE(windowgeometry::RectInWindow(w->picBox).contains(r)) << layoutchecks::Describe(box).toStdString();
            EXPECT_EQ(HintScrollProblems(w).join(QLatin1Char('\n')).toStdString(), "");
            w->hintBoxes[size_t(c.box)].cmdClosOpeMsg->click();
            EXPECT_FALSE(box->isVisible());
            EXPECT_EQ(w->picFrame->height(), canvasHeight);
            EXPECT_EQ(w->frmUpload->mapTo(w->picFrame, QPoint(0, 0)).y(), twips::ToPixels(795 - 60));
        }
        // With the watermark ticked the compression option is locked: disabled, its text still
        // read, and the start hint leaves it whole.
        w->cheWatermarkAndBorder->setChecked(true);
        ASSERT_FALSE(w->picPicZip->isEnabled());
        w->logic.ShowStartHint();
        QFrame* box = w->hintBoxes[1].picOpeMsg;
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(layoutchecks::Overlaps(w, {box}).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_FALSE(windowgeometry::RectInWindow(box).intersects(windowgeometry::RectInWindow(w->picPicZip)))
            << layoutchecks::Describe(box).toStdString();
    });
    EXPECT_EQ(seen, 1);
}

// The main window's hint box beside the command its hint names, over no control of the laid-out
// window, and again each time the window changes its size (from maximised to a window of the
// small screen's size, smaller still, and back): the template hint that the login shows while the
// window is still being laid out, the closing hint of the upload window, and the protection hint
// after the domain registration.
TEST_F(MainWindowHintPlaces, MainWindowHintsStandBesideTheirCommandsOverNone) {
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    QFrame* box = main->picOpeMsg;
    const auto checkPlace = [&](QWidget* command) {
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(layoutchecks::Overlaps(main, {box}).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_LE(windowgeometry::Gap(windowgeometry::RectInWindow(box), windowgeometry::RectInWindow(command)), double(hintplacement::kNearPixels))
            << layoutchecks::Describe(box).toStdString();
        EXPECT_FALSE(windowgeometry::RectInWindow(box).intersects(windowgeometry::RectInWindow(main->labSpaceInfo)));
        EXPECT_EQ(layoutchecks::NearerControlProblems(main, {box}).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_TRUE(main->rect().contains(windowgeometry::RectInWindow(box))) << layoutchecks::Describe(box).toStdString();
    };
    const QRect screen = main->screen()->availableGeometry();
    const auto maximise = [main] { main->setWindowState(Qt::WindowMaximized); };
    const auto maximised = [main, screen] { return main->isMaximized() && main->frameGeometry() == screen; };
    const auto sizeOf = [main](QSize size) {
        return [main, size] {
            main->setWindowState(Qt::WindowNoState);
            main->resize(size);
        };
    };
    const auto hasSize = [main](QSize size) { return [main, size] { return !main->isMaximized() && main->size() == size; }; };
    const struct {
        const char* name;
        std::function<void()> ask;
        std::function<bool()> has;
    } sizes[] = {
        {"1024x768", sizeOf({1024, 768}), hasSize({1024, 768})},
        {"900x700", sizeOf({900, 700}), hasSize({900, 700})},
        {"maximised again", maximise, maximised},
    };
    const struct {
        const char* name;
        std::function<void()> show;  // null: shown by the load
        int hint;
        QWidget* command;
    } hints[] = {
        {"template hint", {}, UcsHintTemplateFirst, main->cmdTemplate},
        {"upload window's closing hint", [main] { VisitWindows([main] { main->cmdUploadPic->click(); }, [](QWidget*) {}); },
         UcsHintUploadClose, main->cmdPicManage},
        {"protection hint", [main] { VisitWindows([main] { main->cmdRegDomain->click(); }, [](QWidget*) {}); },
         UcsHintProtection, main->cmdEncrypt},
    };
    maximise();
    ASSERT_EVENTUALLY(main->firstTickDone() && maximised());
    for (const auto& h : hints) {
        SCOPED_TRACE(h.name);
        if (h.show) h.show();
        ASSERT_EVENTUALLY(box->isVisible());
        ASSERT_EQ(main->labMsgSN->text(), QString::number(h.hint));
        checkPlace(h.command);
        // The site scrolled from top to bottom brings nothing under the box.
        EXPECT_EQ(HintScrollProblems(main).join(QLatin1Char('\n')).toStdString(), "");
        if (h.hint == UcsHintTemplateFirst) {
            // A planted box over its command is seen, and so is one over the site's top, where
            // the scrolled site brings its buttons under it.
            const QPoint place = box->pos();
            box->move(h.command->mapTo(main, QPoint(0, 0)));
            EXPECT_NE(layoutchecks::Overlaps(main, {box}), QStringList());
            box->move(h.command->mapTo(main, QPoint(0, 0)).x(), main->picFrame->y());
            EXPECT_NE(HintScrollProblems(main), QStringList());
            box->move(place);
        }
        for (const auto& s : sizes) {
            SCOPED_TRACE(s.name);
            s.ask();
            ASSERT_EVENTUALLY(s.has());
            checkPlace(h.command);
        }
        main->chkIKnowOpe->setChecked(true);
        main->cmdClosOpeMsg->click();
        ASSERT_FALSE(box->isVisible());
    }
}

// The main window's hints share one band between the tools bar's domain row and its command row:
// made when the first shows, no taller than the box, kept while the protection hint gives way to
// the template hint (no command moves under the member's pointer then), given back with the last.
// Each box stands nearer its own command than any other control.
TEST_F(MainWindowHintPlaces, OneBandServesEveryHintAndNoCommandMovesBetweenThem) {
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    QFrame* box = main->picOpeMsg;
    main->setWindowState(Qt::WindowMaximized);
    ASSERT_EVENTUALLY(main->firstTickDone() && main->isMaximized());
    ASSERT_EVENTUALLY(box->isVisible());
    ASSERT_EQ(main->labMsgSN->text(), QString::number(UcsHintTemplateFirst));
    const auto at = [main](const QWidget* w) { return w->mapTo(main, QPoint(0, 0)); };
    const auto nearest = [&] {
        EXPECT_EQ(layoutchecks::NearerControlProblems(main, {box}).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(layoutchecks::Overlaps(main, {box}).join(QLatin1Char('\n')).toStdString(), "");
    };
    nearest();
    // Without a hint: the design places.
    main->cmdClosOpeMsg->click();
    ASSERT_FALSE(box->isVisible());
    const int viewportTop = main->picFrame->y();
    const QPoint upper = at(main->cmdSetUserInfo);
    const QPoint lower = at(main->cmdTemplate);

    VisitWindows([main] { main->cmdRegDomain->click(); }, [](QWidget*) {});
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(main->labMsgSN->text(), QString::number(UcsHintProtection));
    const int band = main->picFrame->y() - viewportTop;
    EXPECT_GT(band, 0);
    EXPECT_LE(band, box->height());
    EXPECT_EQ(at(main->cmdSetUserInfo), upper);  // the domain row stays
    EXPECT_EQ(at(main->cmdTemplate), lower + QPoint(0, band));
    nearest();

    const QPoint commandsWithBand = at(main->cmdTemplate);
    main->cmdClosOpeMsg->click();
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(main->labMsgSN->text(), QString::number(UcsHintTemplateFirst));
    EXPECT_EQ(at(main->cmdTemplate), commandsWithBand);
    EXPECT_EQ(main->picFrame->y(), viewportTop + band);
    nearest();

    main->cmdClosOpeMsg->click();
    ASSERT_FALSE(box->isVisible());
    EXPECT_EQ(main->picFrame->y(), viewportTop);
    EXPECT_EQ(at(main->cmdTemplate), lower);
}

// The file manager's hint boxes beside the controls they name, over none (the thumbnails, the
// page line and the go-to box included) and inside the window, on either tab: the album hint at
// the load, and on an album of two pages the delete hint, the page hint after it, and the delete
// hint again after a page turn. The room the window made for a box goes with it.
class FileManagerHintPlaces : public MainWindowTest {};

TEST_F(FileManagerHintPlaces, EachHintStandsBesideItsControlOverNoneOnEitherTab) {
    const QString album = StoreTwoPageAlbum();
    ASSERT_FALSE(album.isEmpty());
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    const int seen = VisitWindows([main] { main->cmdPicManage->click(); }, [&](QWidget* window) {
        auto* w = dynamic_cast<FileManagerWindow*>(window);
        ASSERT_TRUE(w);
        const auto checkPlace = [&](QFrame* box, QWidget* control, const char* state) {
            SCOPED_TRACE(state);
            ASSERT_EVENTUALLY(box->isVisible());
            const QRect r = windowgeometry::RectInWindow(box);
            EXPECT_EQ(layoutchecks::Overlaps(w, {box}).join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_LE(windowgeometry::Gap(r, windowgeometry::RectInWindow(control)), double(hintplacement::kNearPixels)) << layoutchecks::Describe(box).toStdString();
            EXPECT_TRUE(w->rect().contains(r)) << layoutchecks::Describe(box).toStdString();
            // The title row's texts stay readable.
            for (const QLabel* l : w->picTitle->findChildren<QLabel*>()) {
                if (l->isVisible() && !l->text().isEmpty()) {
                    EXPECT_FALSE(r.intersects(windowgeometry::RectInWindow(l))) << layoutchecks::Describe(l).toStdString();
                }
            }
        };
        checkPlace(w->picOpeMsg[1], w->tvwDir, "album hint");
        w->tabFile->setCurrentIndex(1);
        checkPlace(w->picOpeMsg[1], w->tvwDir, "album hint over the list");
        EXPECT_EQ(HintScrollProblems(w).join(QLatin1Char('\n')).toStdString(), "");
        w->tabFile->setCurrentIndex(0);
        checkPlace(w->picOpeMsg[1], w->tvwDir, "album hint back on the thumbnails");
        // With no hint showing, the pages are as designed.
        w->cmdClosOpeMsg[1]->click();
        ASSERT_FALSE(w->picOpeMsg[1]->isVisible());
        const QRect thumbnails = w->Picture1->geometry();
        const QRect list = w->grdFile->geometry();

        const QList<QTreeWidgetItem*> items = w->tvwDir->findItems(album, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        w->tvwDir_NodeClick(items.front());
        ASSERT_TRUE(w->labPageDown->isVisible());
        QFrame* box = w->picOpeMsg[2];
        checkPlace(box, w->cmdDelSelectFiles, "delete hint");
        // The thumbnails scrolled from top to bottom bring nothing under it.
        EXPECT_EQ(HintScrollProblems(w).join(QLatin1Char('\n')).toStdString(), "");
        // The band made for it lies on its page only: the list keeps its place and height.
        w->tabFile->setCurrentIndex(1);
        EXPECT_EQ(w->grdFile->geometry(), list);
        w->tabFile->setCurrentIndex(0);
        checkPlace(box, w->cmdDelSelectFiles, "delete hint back on the thumbnails");
        // A planted box over the thumbnails is seen.
        const QPoint place = box->pos();
        box->move(w->imgView[0]->mapTo(w, QPoint(0, 0)));
        EXPECT_NE(layoutchecks::Overlaps(w, {box}), QStringList());
        box->move(place);
        w->cmdClosOpeMsg[2]->click();
        checkPlace(box, w->labPageDown, "page hint");
        w->cmdClosOpeMsg[2]->click();
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(w->Picture1->geometry(), thumbnails);
        w->labPageDown->onClick();
        checkPlace(box, w->cmdDelSelectFiles, "delete hint on the second page");
        w->cmdClosOpeMsg[2]->click();
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(w->Picture1->geometry(), thumbnails);
        EXPECT_EQ(w->grdFile->geometry(), list);
    });
    EXPECT_EQ(seen, 1);
}

// Opened from a writer, the thumbnails carry insert buttons and the insert hint shows with the
// delete hint, at once: each beside its own control and nearer to it than to any other, over no
// control and off the other box, the thumbnails below the room made for the insert hint (their
// information box with them); the room goes with its box, and the other box stays.
TEST_F(FileManagerHintPlaces, TheInsertHintShowsWithTheDeleteHintEachBesideItsControl) {
    const QString album = StoreTwoPageAlbum();
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    frm个人网站Labels::labViewType = QStringLiteral("2");  // as the blog writer opens it
    const int seen = VisitWindows(
        [main] {
            LoadAlbumList();
            OpenFileManager(main);
        },
        [&](QWidget* window) {
            auto* w = dynamic_cast<FileManagerWindow*>(window);
            ASSERT_TRUE(w);
            const QRect canvas = w->picFile->geometry();
            const QRect secondRow = w->picPicInfo[5]->geometry();
            const QList<QTreeWidgetItem*> items = w->tvwDir->findItems(album, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(items.size(), 1);
            w->tvwDir_NodeClick(items.front());
            QFrame* insert = w->picOpeMsg[0];
            QFrame* remove = w->picOpeMsg[2];
            ASSERT_EVENTUALLY(insert->isVisible() && remove->isVisible());
            const struct {
                QFrame* box;
                QWidget* control;
            } shown[] = {{insert, w->imgPutIn[0]}, {remove, w->cmdDelSelectFiles}};
            for (const auto& c : shown) {
                SCOPED_TRACE(layoutchecks::Describe(c.box).toStdString());
                const QRect r = windowgeometry::RectInWindow(c.box);
                EXPECT_EQ(hintplacement::NamedControl(c.box), c.control);
                EXPECT_LE(windowgeometry::Gap(r, windowgeometry::RectInWindow(c.control)), double(hintplacement::kNearPixels));
                EXPECT_TRUE(w->rect().contains(r));
            }
            EXPECT_EQ(layoutchecks::NearerControlProblems(w, {insert, remove}).join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_EQ(layoutchecks::Overlaps(w, {insert, remove}).join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_FALSE(windowgeometry::RectInWindow(insert).intersects(windowgeometry::RectInWindow(remove)));
            EXPECT_TRUE(windowgeometry::RectInWindow(w->Picture1).contains(windowgeometry::RectInWindow(insert)));
            EXPECT_EQ(HintScrollProblems(w).join(QLatin1Char('\n')).toStdString(), "");
            w->logic.imgView_MouseMove(5);
            ASSERT_TRUE(w->picFileInfo->isVisible());
            EXPECT_NEAR(w->picFileInfo->y(), w->picPicInfo[5]->y() + 1, 1);
            w->logic.HideInfoBox();
            w->cmdClosOpeMsg[0]->click();
            EXPECT_FALSE(insert->isVisible());
            EXPECT_TRUE(remove->isVisible());
            EXPECT_EQ(w->picFile->geometry(), canvas);
            EXPECT_EQ(w->picPicInfo[5]->geometry(), secondRow);
        });
    EXPECT_EQ(seen, 1);
}

// The mouse wheel over the thumbnails moves them as their scroll bar does.
TEST_F(FileManagerHintPlaces, TheWheelOverTheThumbnailsScrollsThem) {
    const QString album = StoreTwoPageAlbum();
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    const int seen = VisitWindows([main] { main->cmdPicManage->click(); }, [&](QWidget* window) {
        auto* w = dynamic_cast<FileManagerWindow*>(window);
        ASSERT_TRUE(w);
        const QList<QTreeWidgetItem*> items = w->tvwDir->findItems(album, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        w->tvwDir_NodeClick(items.front());
        ASSERT_GT(w->srcFile->maximum(), 0);
        w->srcFile->setValue(0);
        const QPoint over = w->picFile->rect().center();
        QWheelEvent down(over, w->picFile->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w->picFile, &down);
        EXPECT_GT(w->srcFile->value(), 0);
        EXPECT_EQ(w->picFile->y(), -twips::ToPixels(w->srcFile->value()));
    });
    EXPECT_EQ(seen, 1);
}

// The cell editor's text hint lies in its settings beside the text box and scrolls with it: the
// settings moved from top to bottom bring no control under it and never leave it far from the
// box; one planted at its old fixed place on the window is seen.
class CellEditorHintPlaces : public DataRootTest {};

TEST_F(CellEditorHintPlaces, TheTextHintFollowsTheTextBoxAtEveryScrollPosition) {
    loginAs(QStringLiteral("member"));
    SiteSettings.create();
    SetUserSetting(UcsTeachPicture, QStringLiteral("3"));
    CellRecord = QStringList(14);
    CellRecord[0] = QStringLiteral("3");
    CellRecord[1] = QStringLiteral("300");
    CellRecord[2] = QStringLiteral("200");
    CellRecord[5] = QStringLiteral("40");
    CellRecord[6] = QStringLiteral("30");
    CellRecord[9] = QStringLiteral("文字");
    CellEditorWindow w;
    w.show();
    ASSERT_EVENTUALLY(w.isVisible() && w.picOpeMsg->isVisible());
    ASSERT_EQ(w.logic.labMsgSN, QStringLiteral("35"));
    EXPECT_EQ(hintplacement::NamedControl(w.picOpeMsg), w.txtTxt);
    EXPECT_TRUE(hintplacement::LiesNear(w.picOpeMsg, w.txtTxt)) << layoutchecks::Describe(w.picOpeMsg).toStdString();
    EXPECT_EQ(HintScrollProblems(&w).join(QLatin1Char('\n')).toStdString(), "");
    // The settings scroll on both screens, so the old place comes over their controls.
    bool scrolls = false;
    for (const QScrollBar* bar : w.findChildren<QScrollBar*>())
        scrolls = scrolls || (bar->isVisible() && bar->maximum() > bar->minimum());
    ASSERT_TRUE(scrolls);
    w.picOpeMsg->setParent(&w);
    w.picOpeMsg->move(twips::ToPixels(1110), twips::ToPixels(75));
    w.picOpeMsg->show();
    w.picOpeMsg->raise();
    EXPECT_NE(HintScrollProblems(&w), QStringList());
}

}  // namespace
