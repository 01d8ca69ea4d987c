// The upload window's hint boxes on the screen the test runs on (ctest runs this program at
// 1366x768 and at 1024x768, where the window is maximised and its slot table and command column
// leave no free place beside some controls): each box stands beside the control it explains,
// inside what the viewport shows, over no control, and no box moves a command.
#include "albums/ui/uploadwindow.h"
#include "albums/uploadframecontroller.h"
#include "celleditor/ui/celleditorwindow.h"
#include "state/celleditorstate.h"
#include "state/sitestate.h"
#include "hostedfiles/ui/filemanagerwindow.h"
#include "hostedfiles/ui/hostedfiles_entry.h"
#include "albums/loadalbumlist.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"
#include "mainwindow/ui/sitewindow.h"
#include "mainwindow/ui/teachpanel.h"
#include "siteoptions/ui/musicsettingswindow.h"
#include "foundation/settings.h"
#include "platform/eventwait.h"
#include "platform/twips.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/hintplacement.h"
#include "platform/ui/labeltext.h"
#include "platform/ui/windowgeometry.h"
#include "support/layoutchecks.h"
#include "support/emulatorfixture.h"
#include "support/fixtures.h"
#include "support/eventually.h"
#include "support/hintscroll.h"
#include "support/rendererlimit.h"
#include "support/waitsaid.h"
#include "support/windowtour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <optional>

using namespace testsupport;

namespace {

[[maybe_unused]] const bool kHintRendererLimit = LimitRendererProcesses();

class UploadHintPlaces : public MainWindowTest {
protected:
    // The demo member logs in and opens the upload window from the main window; check runs on it
    // while it shows.
    void onUploadWindow(const std::function<void(UploadWindow*)>& check) {
        ASSERT_TRUE(LogInDemoMember());
        frm个人网站* main = frm个人网站::loaded();
        ASSERT_TRUE(main);
        const int seen = VisitWindows([main] { main->cmdUploadPic->click(); }, [&](QWidget* window) {
            auto* w = dynamic_cast<UploadWindow*>(window);
            ASSERT_TRUE(w);
            check(w);
        });
        EXPECT_EQ(seen, 1);
    }
};
class MainWindowHintPlaces : public MainWindowTest {};

// Nothing the member sees in window moves while step runs, nor once the window has settled after
// it: one line for each widget that did.
std::string MovedBy(const QWidget* window, const std::function<void()>& step) {
    return testsupport::MovedBy(window, step).join(QLatin1Char('\n')).toStdString();
}

// The member closes a hint box: the pointer put on its closer, in the window made active, and the
// closer clicked there. What moved in window, as MovedBy says it.
std::string MovedByClosing(QWidget* window, QAbstractButton* closer) {
    const QPoint middle = closer->mapTo(window, closer->rect().center());
    if (!windowgeometry::ShownRect(closer, window).contains(middle)) return "its closer is out of sight: " + layoutchecks::Describe(closer).toStdString();
    if (const testing::AssertionResult on = PointerOn(closer); !on) return on.message();
    return MovedBy(window, [closer] { closer->click(); });
}

// A small picture in the test's data root, for a slot to take.
QString SmallJpeg(const QString& folder, const QString& name) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    const QString path = folder + QLatin1Char('/') + name;
    return picture.save(path, "JPEG") ? path : QString();
}

// The check that a step moves nothing reads the places again once the window has settled: a move
// the step leaves to a later turn of the event loop (a deferred placing, a layout's request, a
// scroll bar set afterwards) is the step's too, and the planted ones are caught; one read at once
// after the step misses those.
TEST(LayoutChecks, AMoveDeferredPastTheStepIsCaught) {
    QDialog dialog;
    dialog.resize(320, 240);
    auto* column = new QVBoxLayout(&dialog);
    auto* button = new QPushButton(QStringLiteral("上传"));
    auto* bar = new QScrollBar(Qt::Vertical);
    bar->setRange(0, 100);
    column->addWidget(button);
    column->addWidget(bar);
    dialog.show();
    ASSERT_TRUE(testsupport::WindowShown(&dialog));
    const auto later = [&dialog](std::function<void()> move) { QTimer::singleShot(0, &dialog, std::move(move)); };
    const struct {
        const char* name;
        std::function<void()> step;
        bool deferred;  // missed by a reading at once
        bool moves;
    } cases[] = {
        {"nothing moves", [] {}, false, false},
        {"a move at once", [button] { button->move(button->pos() + QPoint(0, 7)); }, false, true},
        {"a move one turn later", [=] { later([button] { button->move(button->pos() + QPoint(0, 7)); }); }, true, true},
        {"a move two turns later",
         [=] { later([=] { later([button] { button->move(button->pos() + QPoint(5, 0)); }); }); }, true, true},
        {"a widget laid out above it", [column] { column->insertWidget(0, new QLabel(QStringLiteral("提示"))); }, true, true},
        {"a scroll bar set a turn later", [=] { later([bar] { bar->setValue(bar->value() + 10); }); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WidgetPlaces before = SettledPlaces(&dialog);
        c.step();
        EXPECT_EQ(Moved(before, PlacesIn(&dialog)).isEmpty(), !c.moves || c.deferred);
        EXPECT_EQ(testsupport::MovedBy(&dialog, c.step).isEmpty(), !c.moves);
    }
}

// The upload window's hint boxes move nothing the member aims at: the start hint that a choice
// opens (the first showing of it, with the tutorial's scroll hint up), a choice into the last slot
// with the window scrolled to its foot while it shows, its closing (the scroll hint back) and the
// album hint's opening and closing. Each box stands over no control and names its control, beside
// it (where the member scrolls to it with its control) or at the nearest free place.
TEST_F(UploadHintPlaces, NoHintMovesWhatTheMemberAimsAt) {
    const QString first = SmallJpeg(root(), QStringLiteral("first.jpg"));
    const QString last = SmallJpeg(root(), QStringLiteral("last.jpg"));
    ASSERT_FALSE(first.isEmpty() || last.isEmpty());
    onUploadWindow([&](UploadWindow* w) {
        QFrame* scrollHint = w->hintBoxes[0].picOpeMsg;
        QFrame* startHint = w->hintBoxes[1].picOpeMsg;
        const auto placed = [w](QFrame* box, const QWidget* control) {
            ASSERT_TRUE(box->isVisible());
            EXPECT_EQ(hintplacement::NamedControl(box), control);
            EXPECT_EQ(layoutchecks::Overlaps(w, {box}).join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_TRUE(hintplacement::LiesNear(box, control) || hintplacement::PlacedAs(box) == hintplacement::Placed::Farther)
                << layoutchecks::Describe(box).toStdString();
        };
        const bool scrollHintShown = scrollHint->isVisible();
        if (scrollHintShown) placed(scrollHint, w->vscPicBox);
        // The start hint's first showing, from the member's choice: measured just before and just
        // after it opens.
        std::string movedAtOpening = "not opened";
        const auto showStartHint = w->logic.frame.view.showStartHint;
        w->logic.frame.view.showStartHint = [&, showStartHint] { movedAtOpening = MovedBy(w, showStartHint); };
        prompts.answerText(first);
        w->cmdSearch[0]->click();
        EXPECT_EQ(movedAtOpening, "");
        placed(startHint, w->cmdUploadFiles);
        EXPECT_FALSE(scrollHint->isVisible());
        EXPECT_EQ(HintScrollProblems(w).join(QLatin1Char('\n')).toStdString(), "");
        // The member scrolls to the window's foot while it shows and chooses into the last slot:
        // the viewport stays there, 关 闭 in sight.
        if (w->vscPicBox->isVisible()) {
            w->vscPicBox->setValue(w->vscPicBox->maximum());
            QCoreApplication::processEvents();
            EXPECT_EQ(w->vscPicBox->value(), w->vscPicBox->maximum());
        }
        prompts.answerText(last);
        EXPECT_EQ(MovedBy(w, [w] { w->cmdSearch[9]->click(); }), "");
        EXPECT_EQ(w->txtPath[9]->text(), last);
        EXPECT_TRUE(startHint->isVisible());
        EXPECT_FALSE(w->cmdCloseUpload->visibleRegion().isEmpty());
        // Its closing brings the scroll hint back beside the bar (it takes no room).
        EXPECT_EQ(MovedByClosing(w, w->hintBoxes[1].cmdClosOpeMsg), "");
        EXPECT_FALSE(startHint->isVisible());
        EXPECT_EQ(scrollHint->isVisible(), scrollHintShown);
        // The member scrolls back to the canvas's top, where the scroll hint and the album hint's
        // command stand, and closes the scroll hint there.
        w->vscPicBox->setValue(0);
        if (scrollHintShown) {
            EXPECT_EQ(MovedByClosing(w, w->hintBoxes[0].cmdClosOpeMsg), "");
        }
        // The album hint opens and closes.
        EXPECT_EQ(MovedBy(w, [w] { w->logic.ShowAlbumHint(); }), "");
        placed(w->hintBoxes[2].picOpeMsg, w->cmdNewAlbum);
        EXPECT_EQ(MovedByClosing(w, w->hintBoxes[2].cmdClosOpeMsg), "");
        // With the watermark ticked the compression option is locked: disabled, its text still
        // read, and the start hint leaves it whole.
        w->cheWatermarkAndBorder->setChecked(true);
        ASSERT_FALSE(w->picPicZip->isEnabled());
        EXPECT_EQ(MovedBy(w, [w] { w->logic.ShowStartHint(); }), "");
        placed(startHint, w->cmdUploadFiles);
        EXPECT_FALSE(windowgeometry::RectInWindow(startHint).intersects(windowgeometry::RectInWindow(w->picPicZip)))
            << layoutchecks::Describe(startHint).toStdString();
    });
}

// Where each command of the upload window's column stands in its canvas.
QMap<const QWidget*, QPoint> ColumnPlaces(UploadWindow* w) {
    QMap<const QWidget*, QPoint> out;
    for (const QWidget* c : QList<const QWidget*>{w->cmdUploadFolder, w->cmdEditPic, w->cmdViewPhoto, w->cmdSetWaterMark, w->cmdOpenTeach,
                                                  w->cmdCloseTeach, w->cmdUploadFiles, w->cmdReSelect, w->cmdCloseUpload})
        out.insert(c, c->mapTo(w->picFrame, QPoint(0, 0)));
    return out;
}

// One line for each way the upload window's layout does not follow the state it is in, read at
// once, wherever the pointer stands: a command of the column away from where it stood at the
// window's first look (places), 关 闭 cut by the canvas's foot or, where the viewport shows the
// canvas whole, by the viewport, a scroll bar over a canvas that fits, room under the canvas's
// content that the start hint does not reach into, or the start hint cut by the canvas.
QStringList UploadLayoutProblems(UploadWindow* w, const QMap<const QWidget*, QPoint>& places) {
    QStringList out;
    for (const auto& [c, at] : places.asKeyValueRange()) {
        const QPoint now = c->mapTo(w->picFrame, QPoint(0, 0));
        if (now != at) out << QStringLiteral("%1 stands at %2,%3 in the canvas, not at %4,%5").arg(layoutchecks::Describe(c)).arg(now.x()).arg(now.y()).arg(at.x()).arg(at.y());
    }
    const QRect canvas = windowgeometry::RectInWindow(w->picFrame);
    const QRect close = windowgeometry::RectInWindow(w->cmdCloseUpload);
    if (!canvas.contains(close)) out << QStringLiteral("关 闭 is cut by the canvas: %1").arg(layoutchecks::Describe(w->cmdCloseUpload));
    const bool fits = w->picFrame->height() <= w->picBox->height();
    if (fits && windowgeometry::ShownRect(w->cmdCloseUpload, w) != close)
        out << QStringLiteral("关 闭 is cut by the viewport: %1").arg(layoutchecks::Describe(w->cmdCloseUpload));
    if (fits && w->vscPicBox->isVisible()) out << QStringLiteral("a scroll bar shows over a canvas that fits");
    if (!fits && !w->vscPicBox->isVisible()) out << QStringLiteral("no scroll bar over a canvas higher than its viewport");
    // Room under the content (beyond the start hint's foot) only where the viewport shows it: the
    // room kept for a command clicked with the canvas scrolled to its foot goes as it scrolls up.
    const int content = w->frmUpload->y() + w->frmUpload->height();
    const QFrame* start = w->hintBoxes[1].picOpeMsg;
    const int reach = start->isVisible() ? std::max(content, start->y() + start->height()) : content;
    const int seenFoot = -w->picFrame->y() + w->picBox->height();
    if (w->picFrame->height() > std::max(reach + 4, seenFoot))
        out << QStringLiteral("the canvas keeps %1 px of room under its content out of sight").arg(w->picFrame->height() - reach);
    if (reach <= w->picBox->height() && w->picFrame->height() > w->picBox->height())
        out << QStringLiteral("room under the content makes the canvas scroll");
    if (start->isVisible() && !canvas.contains(windowgeometry::RectInWindow(start)))
        out << QStringLiteral("the start hint is cut by the canvas: %1").arg(layoutchecks::Describe(start));
    return out;
}

// The upload window's layout follows its state at once, wherever the pointer stands: opened by its
// command with the pointer landing on its canvas, its tutorial closed and opened again with the
// pointer kept on the clicked command, a choice and the closing of the hint it brings, each read
// with the pointer on the canvas before it moves, and again with the pointer off it. No room waits
// for the pointer to leave, and no command moves.
TEST_F(UploadHintPlaces, TheLayoutFollowsTheWindowsStateWhereverThePointerIs) {
    const QString picture = SmallJpeg(root(), QStringLiteral("pointer.jpg"));
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    // Where the maximised window's canvas lands.
    ASSERT_TRUE(PointerAt(main, main->rect().center()));
    const int seen = VisitWindows([main] { main->cmdUploadPic->click(); }, [&](QWidget* window) {
        auto* w = dynamic_cast<UploadWindow*>(window);
        ASSERT_TRUE(w);
        const QMap<const QWidget*, QPoint> places = ColumnPlaces(w);
        const auto check = [&](const char* state) {
            SCOPED_TRACE(state);
            QCoreApplication::processEvents();
            EXPECT_EQ(UploadLayoutProblems(w, places).join(QLatin1Char('\n')).toStdString(), "") << "the pointer where it was";
            KeepScreenshot(w);
            ASSERT_TRUE(PointerAt(w, QPoint(w->width() / 2, w->picBox->y() - 4)));
            QCoreApplication::processEvents();
            EXPECT_EQ(UploadLayoutProblems(w, places).join(QLatin1Char('\n')).toStdString(), "") << "the pointer off the canvas";
        };
        check("opened with the pointer on its canvas");
        // The member closes the tutorial at the canvas's top, the pointer staying on the command.
        w->vscPicBox->setValue(0);
        for (int k = 0; k < 2; ++k) {
            QPushButton* teach = w->cmdCloseTeach->isVisible() ? w->cmdCloseTeach : w->cmdOpenTeach;
            ASSERT_TRUE(PointerOn(teach));
            teach->click();
            check(k == 0 ? "its tutorial toggled" : "its tutorial toggled back");
        }
        ASSERT_TRUE(PointerOn(w->cmdSearch[0]));
        prompts.answerText(picture);
        w->cmdSearch[0]->click();
        ASSERT_TRUE(w->hintBoxes[1].picOpeMsg->isVisible());
        check("after a choice");
        QAbstractButton* closer = w->hintBoxes[1].cmdClosOpeMsg;
        const auto inSight = [w, closer] { return windowgeometry::ShownRect(closer, w).contains(closer->mapTo(w, closer->rect().center())); };
        for (int v = 0; !inSight(); v = std::min(w->vscPicBox->maximum(), v + std::max(1, w->vscPicBox->pageStep() / 4))) {
            w->vscPicBox->setValue(v);
            if (v == w->vscPicBox->maximum()) break;
        }
        EXPECT_EQ(MovedByClosing(w, closer), "");
        check("its start hint closed, the pointer on its closer");
    });
    EXPECT_EQ(seen, 1);
}

// With its tutorial and every hint closed and the pointer off the viewport, the upload window
// leaves no band empty: the frame stands right under the feature lines, the canvas as high as
// designed. Its content spans the window's width: the feature band, the frame, the slot table
// and the command column reach the scroll bar's place (its left edge, shown or not) at either
// screen size.
TEST_F(UploadHintPlaces, WithItsTutorialAndHintsClosedTheContentFillsTheWindow) {
    onUploadWindow([](UploadWindow* w) {
        // The compression option's caption wraps before the canvas's bar whenever the canvas scrolls.
        const auto captionBeforeBar = [w](const char* when) {
            if (!w->vscPicBox->isVisible()) return;
            const QLabel* caption = w->chkPicZIPCaption;
            const int end = caption->mapTo(w, QPoint(caption->width(), 0)).x();
            EXPECT_LE(end, w->vscPicBox->mapTo(w, QPoint(0, 0)).x())
                << when << ": \"" << caption->text().toStdString() << "\" runs under the bar";
        };
        if (w->cmdCloseTeach->isVisible()) w->cmdCloseTeach->click();
        ASSERT_TRUE(w->cmdOpenTeach->isVisible());
        QCoreApplication::processEvents();
        captionBeforeBar("the tutorial closed");
        for (UploadHintBox& b : w->hintBoxes) {
            if (!b.picOpeMsg->isVisible()) continue;
            EXPECT_EQ(MovedByClosing(w, b.cmdClosOpeMsg), "");
            captionBeforeBar("a hint closed");
        }
        ASSERT_TRUE(PointerAt(w, QPoint(w->width() / 2, w->picBox->y() - 4)));
        EXPECT_EVENTUALLY(w->picFrame->height() == twips::ToPixels(uploadframe::kFrameHeight)) << w->picFrame->height();
        captionBeforeBar("the pointer off the viewport");
        EXPECT_EQ(w->frmUpload->mapTo(w->picFrame, QPoint(0, 0)).y(), twips::ToPixels(795 - 60));
        // The bar's place, whether it shows or not: the bar comes and goes with the tutorial, and
        // the command column beside it stays where the member clicked.
        const int right = twips::ToPixels(twips::FromPixels(w->width()) - uploadframe::kScrollWidth);
        const auto reaches = [right](const QWidget* part, int within) {
            const int end = part->mapTo(part->window(), QPoint(part->width(), 0)).x();
            EXPECT_GE(end, right - within) << layoutchecks::Describe(part).toStdString() << " ends " << right - end << " px before "
                                           << right;
        };
        reaches(w->frmUpload, 2);
        reaches(w->Picture3, 0);
        reaches(w->cmdUploadFiles, 20);
        reaches(w->grdUpLoad, twips::ToPixels(2400));
        EXPECT_EQ(w->picAD->width(), w->width());
        KeepScreenshot(w);
    });
}

// A hint's text on one line: the breaks a box made, or the text's own, taken out.
QString OneLine(QString text) { return text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r')); }
// What a hint box says as its window shows it.
QString HintText(const QLabel* text) { return OneLine(text->text()); }

// One hint as a state of its window should show it: the box, the text it says and the command
// or field that text names.
struct ShownHint {
    const QWidget* box;
    QString text;
    const QWidget* names;
};

// One line for each way a shown hint is wrong in the state its window is in: the box hidden, a
// wording of another state, a box standing at another control or far from the one it names,
// nearer to another control, over a control, or naming a command the member cannot use now
// (hidden or disabled); and one for each box that shows where the state shows none.
QStringList HintStateProblems(QWidget* window, const QList<const QWidget*>& boxes, const QList<ShownHint>& shown,
                              const std::function<QString(const QWidget* box)>& textOf) {
    QStringList out;
    for (const QWidget* box : boxes) {
        const auto it = std::find_if(shown.begin(), shown.end(), [box](const ShownHint& h) { return h.box == box; });
        if (it == shown.end()) {
            if (box->isVisible()) out << QStringLiteral("shows \"%1\" where no hint belongs: %2").arg(textOf(box), layoutchecks::Describe(box));
            continue;
        }
        const QString where = layoutchecks::Describe(box);
        if (!box->isVisible()) {
            out << QStringLiteral("\"%1\" does not show").arg(it->text);
            continue;
        }
        if (OneLine(textOf(box)) != OneLine(it->text)) out << QStringLiteral("says \"%1\", not \"%2\"").arg(textOf(box), it->text);
        if (hintplacement::NamedControl(box) != it->names)
            out << QStringLiteral("stands at %1, not at %2").arg(layoutchecks::Describe(hintplacement::NamedControl(box)), layoutchecks::Describe(it->names));
        if (!it->names->isVisibleTo(window) || !it->names->isEnabled())
            out << QStringLiteral("names %1, which the member cannot use now").arg(layoutchecks::Describe(it->names));
        if (!hintplacement::LiesNear(box, it->names))
            out << QStringLiteral("%1 lies %2 px from %3").arg(where)
                       .arg(windowgeometry::Gap(windowgeometry::RectInWindow(box), windowgeometry::RectInWindow(it->names)))
                       .arg(layoutchecks::Describe(it->names));
        out << layoutchecks::NearerControlProblems(window, {box}) << layoutchecks::Overlaps(window, {box});
    }
    return out;
}

// The upload window's hints in every state of the window, on the screen the test runs on: as it
// opens (its tutorial open, the pointer landing on its canvas), after a choice (with the tutorial
// open, closed, and opened again), after the start hint closed, while a run sends, after a run,
// after a failed run, and when a run finds no album chosen; in each, the layout follows the state
// at once and no command of the column moves. Each hint that shows stands beside the command it names, nearer to
// it than to any other, over none, and says what is true then: the start hint asks for 上传 while
// it starts what the slots hold, and goes once the run it asked for has started (after it the
// button starts a new batch); the album hint goes too once a run sends into a chosen album.
TEST_F(UploadHintPlaces, EachHintStandsBesideWhatItNamesAndSaysWhatIsTrueInEveryState) {
    const QString album = StoreTwoPageAlbum();
    ASSERT_FALSE(album.isEmpty());
    const QString picture = SmallJpeg(root(), QStringLiteral("state.jpg"));
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    SetUserSetting(UcsHintScreenshotUpload, QStringLiteral("1"));
    // Opened with the pointer landing on its canvas.
    ASSERT_TRUE(PointerAt(main, main->rect().center()));
    const int seen = VisitWindows([main] { main->cmdUploadPic->click(); }, [&](QWidget* window) {
        auto* w = dynamic_cast<UploadWindow*>(window);
        ASSERT_TRUE(w);
        // No choice, no run and no hint moves a command of the column from its first place.
        const QMap<const QWidget*, QPoint> places = ColumnPlaces(w);
        const QList<const QWidget*> boxes{w->hintBoxes[0].picOpeMsg, w->hintBoxes[1].picOpeMsg, w->hintBoxes[2].picOpeMsg};
        const auto textOf = [w](const QWidget* box) {
            for (const UploadHintBox& b : w->hintBoxes)
                if (b.picOpeMsg == box) return HintText(b.labOpeMsg);
            return QString();
        };
        const ShownHint start{w->hintBoxes[1].picOpeMsg, QStringLiteral("提示：请点击此处的“上传”按钮开始上传文件。"), w->cmdUploadFiles};
        const ShownHint newAlbum{w->hintBoxes[2].picOpeMsg, uploadhints::AlbumHint(), w->cmdNewAlbum};
        // The tutorial's scroll hint, while the canvas scrolls, waits behind the hint a state brings
        // (one box shows at a time) and shows beside the canvas's bar where the state brings none.
        const auto withScrollHint = [&](QList<ShownHint> hints) {
            if (hints.isEmpty() && w->hintBoxes[0].picOpeMsg->isVisible())
                hints << ShownHint{w->hintBoxes[0].picOpeMsg, uploadhints::ScrollHint(), w->vscPicBox};
            return hints;
        };
        const auto row = [&](const char* state, const QList<ShownHint>& hints) {
            SCOPED_TRACE(state);
            QCoreApplication::processEvents();
            EXPECT_EQ(HintStateProblems(w, boxes, withScrollHint(hints), textOf).join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_EQ(UploadLayoutProblems(w, places).join(QLatin1Char('\n')).toStdString(), "");
            KeepScreenshot(w);
            // And as the member sees it scrolled to the canvas's foot, where 上传 stands.
            if (hints.isEmpty() || !w->vscPicBox->isVisible()) return;
            const int at = w->vscPicBox->value();
            w->vscPicBox->setValue(w->vscPicBox->maximum());
            KeepScreenshot(w);
            w->vscPicBox->setValue(at);
        };
        const auto choose = [&] {
            prompts.answerText(picture);
            w->cmdSearch[0]->click();
            ASSERT_EQ(w->txtPath[0]->text(), picture);
        };
        // While the run sends: the hints as the run panel shows its progress.
        QStringList whileSending;
        const auto showPanel = w->logic.run.view.showPanel;
        w->logic.run.view.showPanel = [&, showPanel] {
            showPanel();
            if (w->logic.run.panel.running && whileSending.isEmpty())
                whileSending << HintStateProblems(w, boxes, withScrollHint({}), textOf) << QString();
        };
        const auto run = [&](const char* ends) {
            whileSending.clear();
            w->cmdUploadFiles->click();
            ASSERT_EVENTUALLY(w->picWait->isVisible() && w->labUploadFinish->text().startsWith(QString::fromUtf8(ends)))
                << w->labUploadFinish->text().toStdString();
            EXPECT_EQ(whileSending.join(QLatin1Char('\n')).trimmed().toStdString(), "") << "while the run sends";
        };
        const auto newBatch = [w] {
            w->cmdUploadAgain->click();
            ASSERT_FALSE(w->picWait->isVisible());
        };
        w->cobAlbum->setCurrentIndex(w->cobAlbum->findText(album));
        ASSERT_EQ(w->cobAlbum->currentText(), album);

        ASSERT_TRUE(w->teachpicTeach->isVisible());
        row("fresh, its tutorial open", {});
        choose();
        row("after a choice, its tutorial open", {start});
        // The member scrolls to the hint and closes it.
        QAbstractButton* closer = w->hintBoxes[1].cmdClosOpeMsg;
        const auto inSight = [w, closer] { return windowgeometry::ShownRect(closer, w).contains(closer->mapTo(w, closer->rect().center())); };
        // In quarter pages, down to the canvas's foot.
        for (int v = 0; !inSight(); v = std::min(w->vscPicBox->maximum(), v + std::max(1, w->vscPicBox->pageStep() / 4))) {
            w->vscPicBox->setValue(v);
            if (v == w->vscPicBox->maximum()) break;
        }
        EXPECT_EQ(MovedByClosing(w, closer), "");
        // There the scroll hint, back, has gone up with the canvas's top, out of the window.
        EXPECT_EQ(UploadLayoutProblems(w, places).join(QLatin1Char('\n')).toStdString(), "") << "its start hint closed, the pointer on its closer";
        // Back at the canvas's top it closes the tutorial, the pointer staying on the command where
        // it was clicked, and chooses another file.
        w->vscPicBox->setValue(0);
        row("its start hint closed, back at the canvas's top", {});
        ASSERT_TRUE(PointerOn(w->cmdCloseTeach));
        w->cmdCloseTeach->click();
        row("its tutorial just closed", {});
        prompts.answerText(picture);
        w->cmdSearch[1]->click();
        row("after a choice, its tutorial just closed", {start});
        w->cmdOpenTeach->click();
        row("after a choice, its tutorial opened again", {start});
        run("上传完成，成功：2 个");
        row("after a run", {});
        newBatch();
        row("a new batch", {});
        choose();
        row("after a choice in the new batch", {start});
        prompts.answerText(picture);
        w->cmdSearch[1]->click();

        // A run that fails.
        emulator().scriptReply(QStringLiteral("UploadFile01"), QStringLiteral("Error_0001"), 2);
        run("上传完成，成功：0 个");
        row("after a failed run", {});
        newBatch();

        // A run with no album chosen sends nothing and brings the album hint at once (the start
        // hint waits behind it); the next, into an album, sends and takes both away.
        choose();
        w->cobAlbum->setCurrentIndex(-1);
        w->cmdUploadFiles->click();
        row("a run found no album", {newAlbum});
        w->cobAlbum->setCurrentIndex(w->cobAlbum->findText(album));
        run("上传完成，成功：1 个");
        row("after the run into the album", {});

        // With its tutorial closed again.
        newBatch();
        w->cmdCloseTeach->click();
        choose();
        row("after a choice, its tutorial closed", {start});

        // More files than the slots hold: the run of the first group ends offering the next, with
        // no start hint; the next group, loaded into the slots, brings it beside 上传 again.
        w->cmdReSelect->click();
        prompts.answerText(QStringList(11, picture).join(QLatin1Char('\n')));
        w->cmdSearch[0]->click();
        ASSERT_EQ(w->txtPath[9]->text(), picture);
        row("after a choice of two groups", {start});
        run("上传完成，成功：10 个");
        ASSERT_TRUE(w->cmdUploadNextPage->isVisible());
        row("after the first group's run", {});
        w->cmdUploadNextPage->click();
        ASSERT_EQ(w->txtPath[0]->text(), picture);
        row("the next group loaded", {start});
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
        // Its text whole: every line in the label, the label within the box and above its commands.
        const QLabel* text = main->labOpeMsg;
        EXPECT_GE(text->height(), labeltext::LinesHeight(text->font(), text->text())) << text->text().toStdString();
        EXPECT_TRUE(box->rect().contains(text->geometry())) << layoutchecks::Describe(text).toStdString();
        EXPECT_LT(text->geometry().bottom(), main->chkIKnowOpe->geometry().top()) << layoutchecks::Describe(text).toStdString();
        KeepScreenshot(main);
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
    // The largest a window that is not maximised may be: the screen's room less its frame.
    const QSize room = windowgeometry::RoomFor(main);
    const struct {
        const char* name;
        std::function<void()> ask;
        std::function<bool()> has;
    } sizes[] = {
        {"the screen's room", sizeOf(room), hasSize(room)},
        {"900x700", sizeOf({900, 700}), hasSize({900, 700})},
        {"maximised again", maximise, maximised},
    };
    const struct {
        const char* name;
        std::function<void()> show;  // null: shown by the load
        int hint;
        QWidget* command;
        QString text;
    } hints[] = {
        {"template hint", {}, UcsHintTemplateFirst, main->cmdTemplate,
         QStringLiteral("提示：    您可以从“网站模板库”中选择一个自己喜欢的模板，然后再进行自助设计。")},
        {"upload window's closing hint", [main] { VisitWindows([main] { main->cmdUploadPic->click(); }, [](QWidget*) {}); },
         UcsHintUploadClose, main->cmdPicManage, uploadhints::CloseHint()},
        {"protection hint", [main] { VisitWindows([main] { main->cmdRegDomain->click(); }, [](QWidget*) {}); },
         UcsHintProtection, main->cmdEncrypt,
         QStringLiteral("提示：点击“网站首页加密”按钮可以给您的网站首页加密，这样别人在通过您的域名访问您"
                        "的网站时会先打一个验证网页，让其正确输入您设置的问题的答案后才能访问到您的网站。")},
    };
    // The hint as each size shows it: its own wording, beside a command the member can use.
    const auto says = [main, box](const QWidget* command, const QString& text) {
        return HintStateProblems(main, {box}, {ShownHint{box, text, command}}, [main](const QWidget*) { return HintText(main->labOpeMsg); })
            .join(QLatin1Char('\n'))
            .toStdString();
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
        EXPECT_EQ(says(h.command, h.text), "");
        for (const auto& s : sizes) {
            SCOPED_TRACE(s.name);
            s.ask();
            ASSERT_EVENTUALLY(s.has());
            checkPlace(h.command);
            EXPECT_EQ(says(h.command, h.text), "");
        }
        main->chkIKnowOpe->setChecked(true);
        main->cmdClosOpeMsg->click();
        ASSERT_FALSE(box->isVisible());
    }
}

// The main window's hints share one band between the tools bar's domain row and its command row,
// made as the window is laid out with the load's template hint: no hint's opening or closing moves a
// command or the site after that (the band stays when the last closes), each box nearest its own
// command. The next laying out with no hint showing (the tutorial opened or closed) gives the band
// back; a hint that opens then with no window in front stands at a free place in view, moving
// nothing, and the next laying out makes its room.
TEST_F(MainWindowHintPlaces, OneBandServesEveryHintAndNoHintMovesACommand) {
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    QFrame* box = main->picOpeMsg;
    main->setWindowState(Qt::WindowMaximized);
    ASSERT_EVENTUALLY(main->firstTickDone() && main->isMaximized());
    // The advertisement strip steps on its own clock: held, so that only the hints could move a thing.
    main->Timer1->stop();
    ASSERT_EVENTUALLY(box->isVisible());
    ASSERT_EQ(main->labMsgSN->text(), QString::number(UcsHintTemplateFirst));
    const int designTools = twips::ToPixels(1275);
    const auto band = [main, designTools] { return main->picTools->height() - designTools; };
    EXPECT_GT(band(), 0);
    EXPECT_LE(band(), box->height());
    const auto placed = [&](const QWidget* command) {
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(hintplacement::NamedControl(box), command);
        EXPECT_EQ(layoutchecks::Overlaps(main, {box}).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_TRUE(main->rect().contains(windowgeometry::RectInWindow(box))) << layoutchecks::Describe(box).toStdString();
    };
    const auto nearest = [&](const QWidget* command) {
        placed(command);
        EXPECT_TRUE(hintplacement::LiesNear(box, command)) << layoutchecks::Describe(box).toStdString();
        EXPECT_EQ(layoutchecks::NearerControlProblems(main, {box}).join(QLatin1Char('\n')).toStdString(), "");
    };
    // Nothing the member sees moves while step runs.
    const auto movesNothing = [main](const char* what, const std::function<void()>& step) {
        SCOPED_TRACE(what);
        EXPECT_EQ(MovedBy(main, step), "");
    };
    const auto close = [main] {
        ASSERT_TRUE(PointerOn(main->cmdClosOpeMsg));
        main->cmdClosOpeMsg->click();
    };
    const auto protection = [main] { main->ShowHint(UcsHintProtection, QStringLiteral("提示：网站首页加密。"), 9, 400, 6855); };
    const auto uploadClose = [main] { main->ShowHint(UcsHintUploadClose, uploadhints::CloseHint(), 10, 900, 10605); };
    nearest(main->cmdTemplate);

    const int withBand = band();
    movesNothing("the template hint closes", close);
    ASSERT_FALSE(box->isVisible());
    EXPECT_EQ(band(), withBand);
    movesNothing("the protection hint opens in the band", protection);
    nearest(main->cmdEncrypt);
    movesNothing("it gives way to the template hint", close);
    ASSERT_EQ(main->labMsgSN->text(), QString::number(UcsHintTemplateFirst));
    nearest(main->cmdTemplate);
    main->chkIKnowOpe->setChecked(true);
    movesNothing("the last hint closes", close);
    ASSERT_FALSE(box->isVisible());
    movesNothing("the upload window's closing hint opens", uploadClose);
    nearest(main->cmdPicManage);
    movesNothing("it closes", close);

    // The member opens or closes the tutorial, a laying out with no hint showing: no hint shows, no
    // band, though hints may still open.
    const auto teach = [main] { (main->cmdOpenTeach->isVisible() ? main->cmdOpenTeach : main->cmdCloseTeach)->click(); };
    teach();
    EXPECT_EQ(band(), 0);
    teach();
    EXPECT_EQ(band(), 0);
    // A hint shown with no window in front of this one (the box is higher than the tools bar) then
    // stands over no control and where nothing scrolls under it, off the site's view, moving nothing.
    movesNothing("a hint opens with no band", uploadClose);
    placed(main->cmdPicManage);
    EXPECT_FALSE(windowgeometry::RectInWindow(box).intersects(windowgeometry::RectInWindow(main->picFrame)))
        << layoutchecks::Describe(box).toStdString();
    EXPECT_EQ(HintScrollProblems(main).join(QLatin1Char('\n')).toStdString(), "");
    // The next laying out, the hint showing, makes its room: beside its command.
    teach();
    EXPECT_EQ(band(), withBand);
    nearest(main->cmdPicManage);
    movesNothing("it closes", close);
    EXPECT_EQ(band(), withBand);
    teach();
    EXPECT_EQ(band(), 0);
    // A band left without a hint goes at the first moment nothing can move under the pointer:
    // kept while the pointer stands in it, gone once it moves up to the domain row.
    teach();
    uploadClose();
    teach();
    ASSERT_EQ(band(), withBand);
    movesNothing("it closes", close);
    movesNothing("the pointer moves along the band", [main] { EXPECT_TRUE(PointerAt(main, main->cmdClosOpeMsg->mapTo(main, QPoint(-8, 2)))); });
    EXPECT_EQ(band(), withBand);
    ASSERT_TRUE(PointerAt(main, QPoint(main->width() / 2, main->picTools->y() + 4)));
    EXPECT_EVENTUALLY(band() == 0);
    EXPECT_EQ(main->picFrame->y() + main->picFrame->height(), main->height());
}

// What moves in main once the window that step opens has gone (hidden), read as it hides and again
// once main has settled after step: one line for each widget that did, or a line saying that no
// window went.
std::string MovedAfterItsWindowWent(QWidget* main, const std::function<void()>& step) {
    struct Going : QObject {
        QWidget* main = nullptr;
        std::optional<WidgetPlaces> places;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Hide && !places && o != main && o->isWidgetType()) {
                const auto* w = static_cast<QWidget*>(o);
                if (w->isWindow() && (w->windowType() == Qt::Dialog || w->windowType() == Qt::Window)) places = PlacesIn(main);
            }
            return false;
        }
    } going;
    going.main = main;
    qApp->installEventFilter(&going);
    step();
    qApp->removeEventFilter(&going);
    if (!going.places) return "no window went";
    return Moved(*going.places, SettledPlaces(main)).join(QLatin1Char('\n')).toStdString();
}

// The main window keeps no band while no hint shows, though hints may still open (a member with no
// domain yet): at the load and at each laying out (the tutorial opened or closed). A hint that
// opens as another window closes (the protection hint after a domain registration, the upload
// window's closing hint) gets its room while that window still stands in front, so that nothing
// moves once it has gone; the template hint after the protection hint stands in the same band,
// moving nothing. With the tutorial open (as on a first load) and closed, each stands beside its
// command, off the tutorial panel and its player and off the site's view, and the site scrolled by
// 1, 3 and 10 notches of the wheel brings no control under it.
TEST_F(MainWindowHintPlaces, OneBandIsMadeForAHintAsTheWindowBringingItCloses) {
    emulator().setMember(emulator().demoMember().name, QJsonObject{{QStringLiteral("domain"), QString()}});
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    ASSERT_TRUE(LoginField(12).isEmpty());
    main->setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(WaitForSettledMainWindow(main));
    ASSERT_EVENTUALLY(main->firstTickDone());
    // The advertisement strip steps on its own clock: held, so that only the hints could move a thing.
    main->Timer1->stop();
    QFrame* box = main->picOpeMsg;
    EXPECT_FALSE(box->isVisible());
    const int designTools = twips::ToPixels(1275);
    const auto band = [main, designTools] { return main->picTools->height() - designTools; };
    {
        SCOPED_TRACE("no hint shows: no band, at the load");
        EXPECT_EQ(band(), 0);
        EXPECT_EQ(main->picFrame->y() + main->picFrame->height(), main->height());
    }
    // What a domain registration does to the main window, the registration itself left to the tour.
    SetLoginField(12, QStringLiteral("laterhint"));
    main->ShowRegisteredDomain();
    ASSERT_TRUE(main->cmdEncrypt->isVisible());

    const auto closeWindowsOf = [main](QAbstractButton* command) {
        return [main, command] { return MovedAfterItsWindowWent(main, [command] { VisitWindows([command] { command->click(); }, [](QWidget*) {}); }); };
    };
    const auto readyAndClear = [&](const QWidget* command) {
        ASSERT_TRUE(box->isVisible());
        EXPECT_GT(band(), 0);
        EXPECT_EQ(hintplacement::NamedControl(box), command);
        EXPECT_TRUE(hintplacement::LiesNear(box, command)) << layoutchecks::Describe(box).toStdString();
        EXPECT_EQ(layoutchecks::Overlaps(main, {box}).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_TRUE(main->rect().contains(windowgeometry::RectInWindow(box))) << layoutchecks::Describe(box).toStdString();
        for (const QWidget* panel : {static_cast<const QWidget*>(main->picFrame), static_cast<const QWidget*>(main->teachpicTeach)}) {
            if (panel->isVisible()) {
                EXPECT_FALSE(windowgeometry::RectInWindow(box).intersects(windowgeometry::RectInWindow(panel)))
                    << layoutchecks::Describe(box).toStdString() << " over " << layoutchecks::Describe(panel).toStdString();
            }
        }
    };
    const auto scrolledClear = [&](int notches) {
        SCOPED_TRACE(std::to_string(notches) + " notches");
        main->vscWeb->setValue(0);
        const QPoint over = main->picFrame->rect().center();
        for (int n = 0; n < notches; ++n) {
            QWheelEvent down(over, main->picFrame->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(main->picFrame, &down);
        }
        EXPECT_GT(main->vscWeb->value(), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(layoutchecks::Overlaps(main, {box}).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_FALSE(windowgeometry::RectInWindow(box).intersects(windowgeometry::RectInWindow(main->picFrame)));
        main->vscWeb->setValue(0);
    };
    const struct {
        const char* name;
        int hint;
        QWidget* command;
        std::function<std::string()> open;  // what moved once the member's pointer is back on the window
    } hints[] = {
        {"protection hint after a domain registration", UcsHintProtection, main->cmdEncrypt, closeWindowsOf(main->cmdRegDomain)},
        {"template hint after it", UcsHintTemplateFirst, main->cmdTemplate,
         [main] { return MovedByClosing(main, main->cmdClosOpeMsg); }},
        {"upload window's closing hint", UcsHintUploadClose, main->cmdPicManage, closeWindowsOf(main->cmdUploadPic)},
    };
    // How the band left after the last hint goes: the pointer moved off what would move (up to the
    // domain row), the window deactivated (another one in front), or the next laying out.
    enum class Goes { PointerOff, Deactivated, LaidOut };
    const struct {
        const char* name;
        bool teach;
        Goes goes;
    } tutorial[] = {{"tutorial open", true, Goes::PointerOff},
                    {"tutorial closed", false, Goes::Deactivated},
                    {"tutorial open again", true, Goes::LaidOut}};
    for (const auto& t : tutorial) {
        SCOPED_TRACE(t.name);
        if (main->teachpicTeach->isVisible() != t.teach) (t.teach ? main->cmdOpenTeach : main->cmdCloseTeach)->click();
        ASSERT_EQ(main->teachpicTeach->isVisible(), t.teach);
        {
            SCOPED_TRACE("no hint shows: no band, at a laying out");
            EXPECT_EQ(band(), 0);
            EXPECT_EQ(main->picFrame->y() + main->picFrame->height(), main->height());
        }
        for (const auto& h : hints) {
            SCOPED_TRACE(h.name);
            EXPECT_EQ(h.open(), "");
            ASSERT_EQ(main->labMsgSN->text(), QString::number(h.hint));
            readyAndClear(h.command);
            KeepScreenshot(main);
            for (int notches : {1, 3, 10}) scrolledClear(notches);
            EXPECT_EQ(HintScrollProblems(main).join(QLatin1Char('\n')).toStdString(), "");
            main->chkIKnowOpe->setChecked(false);
            // The protection hint's closing opens the template hint, the next row.
            if (h.hint == UcsHintProtection) continue;
            EXPECT_EQ(MovedByClosing(main, main->cmdClosOpeMsg), "");
            EXPECT_FALSE(box->isVisible());
        }
        // The band stays after the last closes while the pointer stands on its closer's place.
        EXPECT_GT(band(), 0);
        if (t.goes == Goes::PointerOff) {
            KeepScreenshot(main);
            ASSERT_TRUE(PointerAt(main, QPoint(main->width() / 2, main->picTools->y() + 4)));
            EXPECT_EVENTUALLY(band() == 0);
            KeepScreenshot(main);
        } else if (t.goes == Goes::Deactivated) {
            QWidget other;
            other.resize(200, 100);
            other.show();
            QApplication::setActiveWindow(&other);
            other.activateWindow();
            ASSERT_TRUE(WindowActive(&other));
            EXPECT_EVENTUALLY(band() == 0);
        }
        if (t.goes != Goes::LaidOut) {
            EXPECT_EQ(main->picFrame->y() + main->picFrame->height(), main->height());
        }
    }
    main->cmdCloseTeach->click();
    EXPECT_EQ(band(), 0);
    KeepScreenshot(main);
}

// The file manager's hint boxes beside the controls they name, over none (the thumbnails, the
// page line and the go-to box included) and inside the window, on either tab: the album hint at
// the load, and on an album of two pages the delete hint, the page hint after it, and the delete
// hint again after a page turn. The room for a box is made as a page is laid out (the load, an
// album chosen, a page turned, the other tab): no box's closing, nor the page hint's opening
// after it, moves anything.
class MusicSettingsHintPlaces : public MainWindowTest {};

// The music window's hint, which a cell set to no music brings as the window opens ("…若要恢复请
// 把此处的勾去掉。"): beside 取消背景音乐, which it names, over no control the member can use (the
// tick greys the address and its commands) and nearer to it than to any other, its words whole.
// Taking the tick off does what it asks: it goes, and the address it stood over is free. It stood
// at a fixed place over the player's settings and 预览, with "去掉" broken over two lines.
TEST_F(MusicSettingsHintPlaces, TheNoMusicHintStandsBesideItsTickOverNone) {
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    SetUserSetting(UcsHintMusicOff, QStringLiteral("0"));
    // The member ticks 取消背景音乐 and applies it.
    EXPECT_EQ(VisitWindows([main] { main->cmdSetMusic->click(); }, [&](QWidget* window) {
                  auto* w = dynamic_cast<MusicSettingsWindow*>(window);
                  ASSERT_TRUE(w);
                  ASSERT_FALSE(w->picOpeMsg->isVisible());
                  w->chkNull->click();
                  w->cmdOK->click();
              }),
              1);
    ASSERT_TRUE(prompts.messages().contains(QStringLiteral("网站更新成功！"))) << prompts.messages().join(QLatin1Char('|')).toStdString();
    // Opened again, the cell set to no music: the hint.
    EXPECT_EQ(VisitWindows([main] { main->cmdSetMusic->click(); }, [&](QWidget* window) {
                  auto* w = dynamic_cast<MusicSettingsWindow*>(window);
                  ASSERT_TRUE(w);
                  ASSERT_TRUE(w->chkNull->isChecked());
                  ASSERT_TRUE(w->picOpeMsg->isVisible());
                  KeepScreenshot(w);
                  EXPECT_EQ(w->labOpeMsg->text().remove(QLatin1Char('\n')),
                            QStringLiteral("提示：    您设置了取消背景音乐，若要恢复请把此处的勾去掉。"));
                  EXPECT_EQ(hintplacement::NamedControl(w->picOpeMsg), w->chkNull);
                  EXPECT_TRUE(hintplacement::LiesNear(w->picOpeMsg, w->chkNull)) << layoutchecks::Describe(w->picOpeMsg).toStdString();
                  EXPECT_EQ(layoutchecks::Overlaps(w, {w->picOpeMsg}).join(QLatin1Char('\n')).toStdString(), "");
                  EXPECT_EQ(layoutchecks::NearerControlProblems(w, {w->picOpeMsg}).join(QLatin1Char('\n')).toStdString(), "");
                  EXPECT_EQ(layoutchecks::WordBreakProblems(w).join(QLatin1Char('\n')).toStdString(), "");
                  EXPECT_TRUE(w->rect().contains(windowgeometry::RectInWindow(w->picOpeMsg)));
                  // The tick taken off: the hint goes, over nothing the member may now use.
                  w->chkNull->click();
                  EXPECT_TRUE(w->txtMusicURL->isEnabled());
                  EXPECT_FALSE(w->picOpeMsg->isVisible());
                  EXPECT_NE(GetUserSetting(UcsHintMusicOff), QStringLiteral("1"));
                  KeepScreenshot(w);
              }),
              1);
}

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
        const QList<const QWidget*> boxes{w->picOpeMsg[0], w->picOpeMsg[1], w->picOpeMsg[2]};
        const auto textOf = [w](const QWidget* box) {
            for (int i = 0; i < 3; ++i)
                if (w->picOpeMsg[i] == box) return HintText(w->labOpeMsg[i]);
            return QString();
        };
        // The hint of a setting, in its box, as the state shows it: its own wording, beside the
        // command it names, which the member can use then; no other box shows.
        const auto says = [&](int setting, QWidget* control) {
            const FileManagerHint& h = FileManagerHintFor(setting);
            return HintStateProblems(w, boxes, {ShownHint{w->picOpeMsg[h.box], h.text, control}}, textOf).join(QLatin1Char('\n')).toStdString();
        };
        const auto settingOf = [w](const QFrame* box, const QWidget* control) {
            if (control == w->tvwDir) return 13;
            if (control == w->labPageDown) return 15;
            return box == w->picOpeMsg[0] ? 16 : 14;
        };
        const auto checkPlace = [&](QFrame* box, QWidget* control, const char* state) {
            SCOPED_TRACE(state);
            ASSERT_EVENTUALLY(box->isVisible());
            KeepScreenshot(w);
            EXPECT_EQ(says(settingOf(box, control), control), "");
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
        EXPECT_EQ(MovedByClosing(w, w->cmdClosOpeMsg[1]), "");
        ASSERT_FALSE(w->picOpeMsg[1]->isVisible());
        const QRect list = w->grdFile->geometry();

        const QList<QTreeWidgetItem*> items = w->tvwDir->findItems(album, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        w->tvwDir_NodeClick(items.front());
        ASSERT_TRUE(w->labPageDown->isVisible());
        QFrame* box = w->picOpeMsg[2];
        checkPlace(box, w->cmdDelSelectFiles, "delete hint");
        // The thumbnails scrolled from top to bottom bring nothing under it.
        EXPECT_EQ(HintScrollProblems(w).join(QLatin1Char('\n')).toStdString(), "");
        // The band made for it lies on its page only: the list keeps its place and height. On the
        // list the hint stands beside its command while that shows, else it goes.
        w->tabFile->setCurrentIndex(1);
        EXPECT_EQ(w->grdFile->geometry(), list);
        if (w->cmdDelSelectFiles->isVisibleTo(w)) {
            EXPECT_EVENTUALLY(says(14, w->cmdDelSelectFiles).empty()) << says(14, w->cmdDelSelectFiles);
        } else {
            EXPECT_EQ(HintStateProblems(w, boxes, {}, textOf).join(QLatin1Char('\n')).toStdString(), "");
        }
        w->tabFile->setCurrentIndex(0);
        checkPlace(box, w->cmdDelSelectFiles, "delete hint back on the thumbnails");
        // A planted box over the thumbnails is seen.
        const QPoint place = box->pos();
        box->move(w->imgView[0]->mapTo(w, QPoint(0, 0)));
        EXPECT_NE(layoutchecks::Overlaps(w, {box}), QStringList());
        box->move(place);
        EXPECT_EQ(MovedByClosing(w, w->cmdClosOpeMsg[2]), "");
        checkPlace(box, w->labPageDown, "page hint");
        EXPECT_EQ(MovedByClosing(w, w->cmdClosOpeMsg[2]), "");
        EXPECT_FALSE(box->isVisible());
        w->labPageDown->onClick();
        checkPlace(box, w->cmdDelSelectFiles, "delete hint on the second page");
        EXPECT_EQ(MovedByClosing(w, w->cmdClosOpeMsg[2]), "");
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(w->grdFile->geometry(), list);
        // The band, kept while the pointer stood on the closer, goes once it moves up to the title
        // row; the next laying out then finds nothing to give back.
        const auto thumbnailsTop = [w] { return w->Picture1->mapTo(w, QPoint(0, 0)).y(); };
        const int withBand = thumbnailsTop();
        KeepScreenshot(w);
        ASSERT_TRUE(PointerOn(w->picTitle));
        EXPECT_EVENTUALLY(thumbnailsTop() < withBand);
        KeepScreenshot(w);
        EXPECT_EQ(MovedBy(w, [w] {
                      w->tabFile->setCurrentIndex(1);
                      w->tabFile->setCurrentIndex(0);
                  }),
                  "");
    });
    EXPECT_EQ(seen, 1);
}

// Opened from a writer, the thumbnails carry insert buttons and the insert hint shows with the
// delete hint, at once, both in the band made over the thumbnails as the album's page is laid out:
// the delete hint beside its button and nearer to it than to any other control, the insert hint
// near its button or at the nearest free place in view, over no control and off each other, the
// thumbnails' first row whole in sight, nothing scrolled; closing a box moves nothing, and the
// other box stays.
TEST_F(FileManagerHintPlaces, TheInsertHintShowsWithTheDeleteHintEachInSightOverNone) {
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
            const QList<QTreeWidgetItem*> items = w->tvwDir->findItems(album, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(items.size(), 1);
            w->tvwDir_NodeClick(items.front());
            QFrame* insert = w->picOpeMsg[0];
            QFrame* remove = w->picOpeMsg[2];
            ASSERT_EVENTUALLY(insert->isVisible() && remove->isVisible());
            EXPECT_EQ(w->srcFile->value(), 0);
            for (int k : {0, 4})
                EXPECT_EQ(windowgeometry::ShownRect(w->picPicInfo[k], w), windowgeometry::RectInWindow(w->picPicInfo[k])) << k;
            const struct {
                QFrame* box;
                QWidget* control;
            } shown[] = {{insert, w->imgPutIn[0]}, {remove, w->cmdDelSelectFiles}};
            for (const auto& c : shown) {
                SCOPED_TRACE(layoutchecks::Describe(c.box).toStdString());
                const QRect r = windowgeometry::RectInWindow(c.box);
                EXPECT_EQ(hintplacement::NamedControl(c.box), c.control);
                EXPECT_TRUE(hintplacement::LiesNear(c.box, c.control) || hintplacement::PlacedAs(c.box) == hintplacement::Placed::Farther);
                EXPECT_TRUE(w->rect().contains(r));
                EXPECT_FALSE(r.intersects(windowgeometry::RectInWindow(w->Picture1)));
            }
            EXPECT_EQ(layoutchecks::NearerControlProblems(w, {insert, remove}).join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_EQ(layoutchecks::Overlaps(w, {insert, remove}).join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_FALSE(windowgeometry::RectInWindow(insert).intersects(windowgeometry::RectInWindow(remove)));
            EXPECT_TRUE(hintplacement::LiesNear(remove, w->cmdDelSelectFiles));
            EXPECT_EQ(HintScrollProblems(w).join(QLatin1Char('\n')).toStdString(), "");
            w->logic.imgView_MouseMove(5);
            ASSERT_TRUE(w->picFileInfo->isVisible());
            EXPECT_NEAR(w->picFileInfo->y(), w->picPicInfo[5]->y() + 1, 1);
            w->logic.HideInfoBox();
            EXPECT_EQ(MovedByClosing(w, w->cmdClosOpeMsg[0]), "");
            EXPECT_FALSE(insert->isVisible());
            EXPECT_TRUE(remove->isVisible());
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
// box, and its closing moves nothing; one planted at its old fixed place on the window is seen.
class CellEditorHintPlaces : public DataRootTest {};

TEST_F(CellEditorHintPlaces, TheTextHintFollowsTheTextBoxAtEveryScrollPosition) {
    loginAs(QStringLiteral("member"));
    SiteSettings.create();
    SetUserSetting(UcsTeachPicture, QStringLiteral("3"));
    CellRecord = QStringList(14);
    // Taller than the canvas the screen's room gives it, so that its settings scroll on both
    // screens (one 200 px high now shows whole without the bar).
    CellRecord[0] = QStringLiteral("3");
    CellRecord[1] = QStringLiteral("300");
    CellRecord[2] = QStringLiteral("400");
    CellRecord[5] = QStringLiteral("40");
    CellRecord[6] = QStringLiteral("30");
    CellRecord[9] = QStringLiteral("文字");
    CellEditorWindow w;
    w.show();
    ASSERT_EVENTUALLY(w.isVisible() && w.picOpeMsg->isVisible());
    ASSERT_EQ(w.logic.labMsgSN, QStringLiteral("35"));
    EXPECT_EQ(hintplacement::NamedControl(w.picOpeMsg), w.txtTxt);
    // On a window manager's display the settings are laid out once the window is on the screen,
    // and the box follows them there.
    ASSERT_TRUE(testsupport::WindowShown(&w));
    EXPECT_EVENTUALLY(hintplacement::LiesNear(w.picOpeMsg, w.txtTxt)) << layoutchecks::Describe(w.picOpeMsg).toStdString();
    EXPECT_EQ(HintScrollProblems(&w).join(QLatin1Char('\n')).toStdString(), "");
    // The settings scroll on both screens, so the old place comes over their controls.
    bool scrolls = false;
    for (const QScrollBar* bar : w.findChildren<QScrollBar*>())
        scrolls = scrolls || (bar->isVisible() && bar->maximum() > bar->minimum());
    ASSERT_TRUE(scrolls);
    // With the tutorial opened and closed again it follows the text box and says the same.
    const auto says = [&w] {
        return HintStateProblems(&w, {w.picOpeMsg}, {ShownHint{w.picOpeMsg, kTextHint, w.txtTxt}},
                                 [&w](const QWidget*) { return HintText(w.labOpeMsg); })
            .join(QLatin1Char('\n'))
            .toStdString();
    };
    for (QPushButton* teach : {static_cast<QPushButton*>(nullptr), w.cmdOpenTeach, w.cmdCloseTeach}) {
        SCOPED_TRACE(teach ? teach->text().toStdString() : "as it opened");
        if (teach) {
            ASSERT_TRUE(teach->isVisible());
            teach->click();
        }
        EXPECT_EVENTUALLY(says().empty()) << says();
        KeepScreenshot(&w);
        // One vertical bar for the body and no idle horizontal one, scrolled to the top and to the
        // foot of every bar that shows.
        const auto* body = w.findChild<windowgeometry::ScrolledBody*>();
        ASSERT_TRUE(body);
        // The area shows or hides its bar a turn after its range changed.
        const auto bars = [&w, body] {
            const QScrollBar* own = body->verticalScrollBar();
            if (own->isVisible() != (own->maximum() > own->minimum())) return std::string("the body's bar not settled");
            return testsupport::ScrollBarProblems(&w).join(QLatin1Char('\n')).toStdString();
        };
        EXPECT_EVENTUALLY(bars().empty()) << bars();
        for (QScrollBar* bar : w.findChildren<QScrollBar*>())
            if (bar->isVisible() && bar->orientation() == Qt::Vertical) bar->setValue(bar->maximum());
        EXPECT_EQ(bars(), "");
        KeepScreenshot(&w);
        for (QScrollBar* bar : w.findChildren<QScrollBar*>())
            if (bar->isVisible() && bar->orientation() == Qt::Vertical) bar->setValue(bar->minimum());
        // Made shorter than its body asks, as the member may drag its foot, and given its height back.
        const QSize size = w.size();
        const int bodyHeight = body->height();
        w.resize(size.width(), size.height() - 80);
        ASSERT_EVENTUALLY(body->height() == bodyHeight - 80) << body->height();
        EXPECT_EVENTUALLY(bars().empty()) << bars();
        KeepScreenshot(&w);
        w.resize(size);
        ASSERT_EVENTUALLY(w.size() == size);
    }
    // Its closing moves nothing, scrolled or not.
    EXPECT_EQ(MovedBy(&w, [&w] { w.cmdClosOpeMsg->click(); }), "");
    EXPECT_FALSE(w.picOpeMsg->isVisible());
    w.picOpeMsg->setParent(&w);
    w.picOpeMsg->move(twips::ToPixels(1110), twips::ToPixels(75));
    w.picOpeMsg->show();
    w.picOpeMsg->raise();
    EXPECT_NE(HintScrollProblems(&w), QStringList());
}

}  // namespace
