// Every window within its screen's room, and its commands in reach: the windows that show a
// tutorial or make room for a hint, in every order of the member's clicks (the tutorial opened,
// closed and opened again, a hint's room made, a resize), keep their frame within the screen's
// available area and every command of their fixed parts in sight; where the content needs more,
// it scrolls. And the wheel: a notch moves every scrolled view by the same step, wherever over it
// the pointer stands, and changes no box the member has not picked.
#include "albums/ui/sizeduploadwindow.h"
#include "albums/ui/uploadwindow.h"
#include "celleditor/ui/celleditorwindow.h"
#include "celleditor/ui/writetextwindow.h"
#include "hostedfiles/ui/filemanagerwindow.h"
#include "imageeditor/ui/imageeditorwindow.h"
#include "imaging/ui/cropwindow.h"
#include "imaging/ui/watermarksettingswindow.h"
#include "login/ui/registrationwindow.h"
#include "mainwindow/ui/sitewindow.h"
#include "mainwindow/ui/teachpanel.h"
#include "platform/prompts.h"
#include "platform/twips.h"
#include "platform/ui/valuewheel.h"
#include "platform/ui/wheeltoscrollbar.h"
#include "platform/ui/windowgeometry.h"
#include "state/imagingstate.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/layoutchecks.h"
#include "support/rendererlimit.h"
#include "support/waitsaid.h"
#include "support/windowtour.h"
#include "support/xwindow.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <optional>
#include <utility>

using namespace testsupport;

namespace {

[[maybe_unused]] const bool kRoomRendererLimit = LimitRendererProcesses();

// Whether w lies in a part of window that scrolls: a scroll area's viewport, or a canvas larger
// than what shows it (moved by a bar of its own).
bool InScrolledPart(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        const QWidget* parent = p->parentWidget();
        if (!parent) break;
        if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) && parent == qobject_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport())
            return true;
        if (p != w && (p->height() > parent->height() || p->y() < 0)) return true;
    }
    return false;
}

// The commands of window's fixed parts that do not lie whole in sight: cut by the window's edge or
// below the screen's available area.
QStringList CommandsOutOfSight(const QWidget* window) {
    QStringList out;
    const QRect room = window->screen()->availableGeometry();
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() != window || !b->isVisibleTo(window) || !b->isEnabled() || InScrolledPart(b, window)) continue;
        // A tutorial panel's and a hint box's own buttons go with their box.
        bool inBox = false;
        for (const QWidget* p = b; p && p != window; p = p->parentWidget())
            if (dynamic_cast<const TeachPanel*>(p) || p->objectName() == QLatin1String("hintBox")) inBox = true;
        if (inBox) continue;
        // Its face: a style's few pixels of air around it may be cut, and a check box's or an
        // option's room after its text.
        constexpr int kAir = 3;
        QRect face = windowgeometry::RectInWindow(b);
        if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
            // Its indicator and text, a line high in the middle of its box.
            face.setWidth(std::min(face.width(), b->sizeHint().width()));
            const int line = b->fontMetrics().height();
            face.setTop(face.center().y() - line / 2);
            face.setHeight(line);
        }
        face.adjust(kAir, kAir, -kAir, -kAir);
        const QRect onScreen(window->mapToGlobal(face.topLeft() - windowgeometry::RectInWindow(b).topLeft() + b->mapTo(window, QPoint(0, 0))),
                             face.size());
        if (!windowgeometry::ShownRect(b, window).contains(face) || !room.contains(onScreen))
            out << QStringLiteral("%1 is out of sight (%2,%3 %4x%5 on the screen)")
                       .arg(layoutchecks::Describe(b))
                       .arg(onScreen.x())
                       .arg(onScreen.y())
                       .arg(onScreen.width())
                       .arg(onScreen.height());
    }
    return out;
}

QStringList RoomProblems(const QWidget* w) { return ScreenProblems(w) + CommandsOutOfSight(w); }

class WindowRoom : public EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        ASSERT_TRUE(LogInDemoMember());
        main = frm个人网站::loaded();
        ASSERT_TRUE(main);
        ASSERT_TRUE(WaitForSettledMainWindow(main));
    }
    void TearDown() override {
        frm个人网站::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EmulatorTest::TearDown();
    }

    // Looks at window after a step of the member's, once the window and its manager have followed.
    void look(QWidget* window, const QString& step) {
        QCoreApplication::processEvents();
        WaitForFramedWindow(window);
        // The window takes its new size a turn or two of the event loop after the step.
        WaitUntil([window] { return RoomProblems(window).isEmpty(); }, 5000);
        KeepScreenshot(window);
        for (const QString& p : RoomProblems(window)) problems << window->windowTitle() + QStringLiteral(" (") + step + QStringLiteral("): ") + p;
        ++looks;
    }
    // A resize past the screen, as a member's drag or a program's resize may ask (a maximised
    // window is the window manager's to size).
    void resizePast(QWidget* window) {
        if (window->isMaximized()) return;
        window->resize(window->screen()->size() * 2);
        look(window, QStringLiteral("resized past the screen"));
    }
    // The tutorial closed, opened, then closed and opened again, looked at after each click.
    void tutorialClicks(QWidget* window, QAbstractButton* open, QAbstractButton* close) {
        if (!close->isVisible()) {
            open->click();
            look(window, QStringLiteral("tutorial opened"));
        }
        close->click();
        look(window, QStringLiteral("tutorial closed"));
        // A window whose body scrolls gives back the tutorial's room: as high as its layout asks.
        if (window->findChild<windowgeometry::ScrolledBody*>() && !window->isMaximized() &&
            !WaitUntil([window] { return window->height() == window->sizeHint().boundedTo(window->maximumSize()).height(); }, 5000))
            problems << window->windowTitle() + QStringLiteral(" (tutorial closed): %1 px high, its layout asks %2")
                                                    .arg(window->height())
                                                    .arg(window->sizeHint().height());
        open->click();
        look(window, QStringLiteral("tutorial opened again"));
        close->click();
        open->click();
        look(window, QStringLiteral("tutorial closed and opened at once"));
    }

    void cellEditor(int cell);
    void writeText(CellEditorWindow* editor);

    frm个人网站* main = nullptr;
    QStringList problems;
    int looks = 0;
};

void WindowRoom::writeText(CellEditorWindow* editor) {
    // The picture's capture may come first, in a window of its own.
    int dialogs = 0;
    VisitWindows([editor] { editor->cmdQJXZ->click(); }, [&](QWidget* w) {
        auto* d = dynamic_cast<WriteTextWindow*>(w);
        if (!d) return;
        ++dialogs;
        look(d, QStringLiteral("first opening"));
        tutorialClicks(d, d->cmdOpenTeach, d->cmdCloseTeach);
        resizePast(d);
    });
    EXPECT_EQ(dialogs, 1) << "the text-on-a-picture dialog did not open";
}

void WindowRoom::cellEditor(int cell) {
    SCOPED_TRACE(cell);
    const int seen = VisitWindows([this, cell] { main->cmdEdit.value(cell)->click(); }, [&](QWidget* w) {
        auto* editor = dynamic_cast<CellEditorWindow*>(w);
        ASSERT_TRUE(editor);
        look(editor, QStringLiteral("cell %1, first opening").arg(cell));
        tutorialClicks(editor, editor->cmdOpenTeach, editor->cmdCloseTeach);
        resizePast(editor);
        if (cell == 4) writeText(editor);
    });
    EXPECT_EQ(seen, 1);
}

// Each window that shows a tutorial or makes room for a hint, at the size ctest runs this program
// on (1366x768 and 1024x768, offscreen and on the member's display).
TEST_F(WindowRoom, EveryWindowStaysWithinTheScreenWithItsCommandsInSightWhateverTheOrderOfClicks) {
    const QSize screen = main->screen()->availableGeometry().size();
    SCOPED_TRACE(QStringLiteral("screen %1x%2").arg(screen.width()).arg(screen.height()).toStdString());
    struct Case {
        const char* window;
        std::function<void()> run;
    } cases[] = {
        {"main window",
         [&] {
             look(main, QStringLiteral("loaded"));
             tutorialClicks(main, main->cmdOpenTeach, main->cmdCloseTeach);
         }},
        {"cell editor, cell 4, and its text-on-a-picture dialog", [&] { cellEditor(4); }},
        {"cell editor, cell 23", [&] { cellEditor(23); }},
        {"upload window",
         [&] {
             EXPECT_EQ(VisitWindows([this] { main->cmdUploadPic->click(); }, [&](QWidget* w) {
                           auto* u = dynamic_cast<UploadWindow*>(w);
                           ASSERT_TRUE(u);
                           look(u, QStringLiteral("first opening"));
                           tutorialClicks(u, u->cmdOpenTeach, u->cmdCloseTeach);
                           // The first choice: the start hint with the room made for it.
                           QImage photo(64, 48, QImage::Format_RGB32);
                           photo.fill(Qt::darkGreen);
                           const QString path = root() + QStringLiteral("/room.jpg");
                           ASSERT_TRUE(photo.save(path));
                           prompts.answerText(path);
                           u->cmdSearch[0]->click();
                           EXPECT_TRUE(u->hintBoxes[1].picOpeMsg->isVisible());
                           look(u, QStringLiteral("a file chosen, the start hint shown"));
                           resizePast(u);
                       }),
                       1);
         }},
        {"sized upload",
         [&] {
             EXPECT_EQ(VisitWindows([this] { main->cmdUploadAreaPic[0]->click(); }, [&](QWidget* w) {
                           look(w, QStringLiteral("first opening"));
                           resizePast(w);
                       }),
                       1);
         }},
        {"file manager",
         [&] {
             const QString album = StoreTwoPageAlbum(QStringLiteral("房间"));
             frm个人网站::labDownDirFlag = QStringLiteral("0");
             EXPECT_EQ(VisitWindows([this] { main->cmdPicManage->click(); }, [&](QWidget* w) {
                           auto* f = dynamic_cast<FileManagerWindow*>(w);
                           ASSERT_TRUE(f);
                           look(f, QStringLiteral("first opening"));
                           const QList<QTreeWidgetItem*> items = f->tvwDir->findItems(album, Qt::MatchExactly | Qt::MatchRecursive);
                           ASSERT_EQ(items.size(), 1);
                           f->tvwDir_NodeClick(items.front());
                           EXPECT_TRUE(f->picOpeMsg[2]->isVisible());
                           look(f, QStringLiteral("an album of two pages, its hint's room made"));
                           resizePast(f);
                       }),
                       1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const int before = looks;
        c.run();
        EXPECT_GT(looks, before) << c.window << " was not looked at";
    }
    problems.removeDuplicates();
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}

// The room check on planted cases: a window taller than the room is held within it (its frame
// inside the screen, the content scrolled), and the commands check sees a button cut by the
// window's foot and passes one in a scrolled body.
TEST(RoomRule, AWindowAskingForMoreThanTheRoomIsHeldWithinItAndItsBodyScrolls) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* body = new windowgeometry::ScrolledBody(&window);
    auto* content = new QWidget(body);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    content->setMinimumSize(300, screen.height() + 200);
    auto* deep = new QPushButton(QStringLiteral("深处"), content);
    deep->move(10, screen.height() + 100);
    body->setWidget(content);
    layout->addWidget(body, 1);
    auto* ok = new QPushButton(QStringLiteral("确定"), &window);
    layout->addWidget(ok);
    windowgeometry::FitToRoom(&window);
    // It asks for its content's height: more than the room.
    ASSERT_GT(window.sizeHint().height(), screen.height());
    window.show();
    ASSERT_TRUE(WaitForFramedWindow(&window));
    EXPECT_EVENTUALLY_EQ(RoomProblems(&window).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_GT(body->verticalScrollBar()->maximum(), 0);
    // A resize past the screen is held too.
    window.resize(screen * 2);
    EXPECT_TRUE(WaitForFramedWindow(&window));
    EXPECT_EVENTUALLY_EQ(RoomProblems(&window).join(QLatin1Char('\n')).toStdString(), "");

    // Planted: the command row pushed under the window's foot.
    ok->move(ok->x(), window.height() - ok->height() / 2);
    const QStringList cut = CommandsOutOfSight(&window);
    ASSERT_EQ(cut.size(), 1) << cut.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(cut[0].contains(QStringLiteral("确定"))) << cut[0].toStdString();
}

// Where windows open, on planted owners: a dialog and a message box (which sizes itself as it
// shows) centred over their owner, also when shown again after the owner moved; one without an
// owner over the screen's room; one asking for the screen's room over it, whatever its owner; one
// beside its command and one with its top centred at a spot, also where the spot lies so near the
// screen's edge that the room moves them; one higher than the room held to it and centred all the
// same; one too near the screen's corner moved only as far as the room makes it, touching its
// edges; a dialog its code placed keeps its place. And the check, which reads each window's kind
// from its placement, finds a window its own code placed and windows standing off their kind's
// place.
TEST(RoomRule, AWindowOpensCentredOverItsOwnerAndMovesOnlyAsFarAsTheRoomMakesIt) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "a window opens where a window manager frames it";
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("主窗口"));
    owner.resize(600, 400);
    owner.move(room.left() + 300, room.top() + 200);
    owner.show();
    ASSERT_TRUE(WaitForFramedWindow(&owner));
    // The owner's frame moved to a corner at, once the window manager has followed.
    const auto moveOwner = [&](QPoint at) {
        owner.move(at);
        EXPECT_TRUE(WaitForFramedWindow(&owner));
        EXPECT_EVENTUALLY_EQ(windowgeometry::FrameGeometry(&owner).topLeft(), at);
    };
    const auto opened = [](QWidget* w) {
        w->show();
        EXPECT_TRUE(WaitForFramedWindow(w));
        return PlaceProblems(w);
    };
    const auto dialog = [](QWidget* parent, const QSize& size) {
        auto* d = new QDialog(parent);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->setWindowTitle(QStringLiteral("对话框"));
        d->resize(size);
        return d;
    };
    const struct Case {
        const char* name;
        std::function<QStringList()> run;
    } cases[] = {
        {"a dialog over its owner", [&] { return opened(dialog(&owner, {300, 200})); }},
        {"a message box, sized as it shows",
         [&] {
             auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("文件信息修改成功！"),
                                         QMessageBox::Ok, &owner);
             box->setAttribute(Qt::WA_DeleteOnClose);
             return opened(box);
         }},
        {"a dialog shown again after its owner moved",
         [&] {
             QDialog* d = dialog(&owner, {300, 200});
             d->setAttribute(Qt::WA_DeleteOnClose, false);
             QStringList out = opened(d);
             d->hide();
             moveOwner(room.topLeft() + QPoint(150, 100));
             out << opened(d);
             delete d;
             return out;
         }},
        {"a window without an owner", [&] { return opened(dialog(nullptr, {300, 200})); }},
        {"a dialog asking for the screen's room",
         [&] {
             moveOwner(room.topLeft());
             QDialog* d = dialog(&owner, {300, 200});
             windowgeometry::OpenOverScreen(d);
             return opened(d);
         }},
        {"a dialog beside its command",
         [&] {
             QDialog* d = dialog(&owner, {300, 200});
             windowgeometry::OpenBeside(d, room.topLeft() + QPoint(120, 90));
             return opened(d);
         }},
        {"a dialog beside a command at the screen's right edge",
         [&] {
             QDialog* d = dialog(&owner, {300, 200});
             windowgeometry::OpenBeside(d, QPoint(room.right() - 100, room.top() + 90));
             return opened(d);
         }},
        {"a dialog with its top centred at a spot",
         [&] {
             QDialog* d = dialog(&owner, {300, 200});
             windowgeometry::OpenBelow(d, windowgeometry::FrameGeometry(&owner).topLeft() + QPoint(300, 100));
             return opened(d);
         }},
        // Its width comes as it shows: the spot holds its frame's top centre, as drawn.
        {"a dialog with its top centred at a spot, laid out as it shows",
         [&] {
             QDialog* d = dialog(&owner, {300, 200});
             auto* layout = new QVBoxLayout(d);
             auto* wide = new QWidget(d);
             wide->setMinimumSize(520, 260);
             layout->addWidget(wide);
             windowgeometry::OpenBelow(d, windowgeometry::FrameGeometry(&owner).topLeft() + QPoint(300, 100));
             return opened(d);
         }},
        {"a dialog with its top centred at a spot under the screen's foot",
         [&] {
             QDialog* d = dialog(&owner, {300, 200});
             windowgeometry::OpenBelow(d, QPoint(room.left() + 10, room.bottom() - 20));
             QStringList out = opened(d);
             const QRect frame = windowgeometry::FrameGeometry(d);
             if (frame.left() != room.left() || frame.bottom() != room.bottom())
                 out << QStringLiteral("the frame stands at %1,%2, not in the room's lower left corner").arg(frame.x()).arg(frame.y());
             return out;
         }},
        // Held to the room's height as it opens: still centred over its owner, not left where the
        // hold moved it.
        {"a dialog asking for more than the room's height", [&] { return opened(dialog(&owner, {300, room.height() * 2})); }},
        {"a dialog larger than the room its owner's corner leaves",
         [&] {
             moveOwner(room.topLeft());
             QDialog* d = dialog(&owner, {700, 500});
             QStringList out = opened(d);
             const QRect frame = windowgeometry::FrameGeometry(d);
             if (frame.topLeft() != room.topLeft())
                 out << QStringLiteral("the frame stands at %1,%2, not at the room's corner").arg(frame.x()).arg(frame.y());
             return out;
         }},
        {"a dialog its code placed",
         [&] {
             QDialog* d = dialog(&owner, {300, 200});
             const QPoint own(room.left() + 40, room.top() + 300);
             d->move(own);
             opened(d);
             const QRect frame = windowgeometry::FrameGeometry(d);
             if (std::abs(frame.left() - own.x()) > 4 || std::abs(frame.top() - own.y()) > 34)
                 return QStringList{QStringLiteral("placed at %1,%2 by its code, it opened at %3,%4")
                                        .arg(own.x())
                                        .arg(own.y())
                                        .arg(frame.x())
                                        .arg(frame.y())};
             return QStringList{};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moveOwner(room.topLeft() + QPoint(300, 200));
        EXPECT_EQ(c.run().join(QLatin1Char('\n')).toStdString(), "");
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &owner && w->isVisible()) w->close();
    }

    // Planted: a dialog its own code placed by its own sum, and dialogs its code moved off the place
    // of the kind they asked for once they showed, away from the screen's edges.
    const auto movedAfter = [&](QDialog* d, QPoint by) {
        d->show();
        EXPECT_TRUE(WaitForFramedWindow(d));
        const QRect frame = windowgeometry::FrameGeometry(d);
        d->move(d->pos() + by);
        EXPECT_EVENTUALLY_EQ(windowgeometry::FrameGeometry(d).topLeft(), frame.topLeft() + by);
        return PlaceProblems(d);
    };
    const struct Planted {
        const char* name;
        std::function<QStringList()> run;
        QStringList found;
    } planted[] = {
        {"a dialog its code moved",
         [&] {
             QDialog* d = dialog(&owner, {300, 200});
             d->move(windowgeometry::FrameGeometry(&owner).topLeft() + QPoint(10, 10));
             return opened(d);
         },
         {QStringLiteral("opens where its own code moved it")}},
        {"a dialog over its owner, moved",
         [&] { return movedAfter(dialog(&owner, {300, 200}), QPoint(-60, -50)); },
         {QStringLiteral("left of its owner"), QStringLiteral("above its owner")}},
        {"a dialog beside its command, moved",
         [&] {
             QDialog* d = dialog(&owner, {300, 200});
             windowgeometry::OpenBeside(d, room.topLeft() + QPoint(120, 90));
             return movedAfter(d, QPoint(40, 0));
         },
         {QStringLiteral("right of the spot beside its command")}},
        {"a dialog with its top centred at a spot, moved",
         [&] {
             QDialog* d = dialog(&owner, {300, 200});
             windowgeometry::OpenBelow(d, windowgeometry::FrameGeometry(&owner).topLeft() + QPoint(300, 100));
             return movedAfter(d, QPoint(0, 30));
         },
         {QStringLiteral("below the spot its frame's top is centred at")}},
    };
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.name);
        moveOwner(room.topLeft() + QPoint(300, 200));
        const QStringList found = p.run();
        EXPECT_EQ(found.size(), p.found.size()) << found.join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < std::min(found.size(), p.found.size()); ++i) EXPECT_TRUE(found[i].contains(p.found[i])) << found[i].toStdString();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &owner && w->isVisible()) w->close();
    }
}

// Hands each event of a watched object to a function, for as long as it lives.
class EventSpy : public QObject {
public:
    EventSpy(QObject* watched, std::function<void(QEvent*)> seen) : m_seen(std::move(seen)) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        m_seen(e);
        return false;
    }

private:
    std::function<void(QEvent*)> m_seen;
};

// The window manager's own moves and sizes of a window as large as the room, which it makes in its
// own time: one moved by the manager while it opens (openbox maps such a window at the screen's
// corner, after the rule placed it) goes back over its owner, a few times at most, so a manager
// that insists keeps its place; one smaller than the room stays where the manager put it, as where
// the member dragged it; and one the manager restores from maximised to a place of its own, as
// wide as the room, is held within the screen at the height asked for.
TEST(RoomRule, AWindowAsLargeAsTheRoomStandsWhereItsKindPutsItWhateverTheWindowManagerDoesMeanwhile) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "the window manager moves the windows on xcb";
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("主窗口"));
    owner.resize(600, 400);
    owner.move(room.left() + 300, room.top() + 100);
    owner.show();
    ASSERT_TRUE(WaitForFramedWindow(&owner));
    const auto opened = [&](int height) {
        auto* d = new QDialog(&owner);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->setWindowTitle(QStringLiteral("对话框"));
        d->resize(300, height);
        d->show();
        EXPECT_TRUE(WaitForFramedWindow(d));
        return d;
    };
    // The manager moves the window's frame to at, as openbox does on its own.
    const auto managerMoves = [](QWidget* w, QPoint at) {
        const int code = QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(w->winId()),
                                                                       QString::number(at.x()), QString::number(at.y())});
        EXPECT_EQ(code, 0) << "xdotool windowmove";
    };
    const QPoint corner = room.topLeft();
    const struct Case {
        const char* name;
        int height;        // the room's height and more: held to the room
        bool firstBack;    // whether the manager's first move is put back
    } cases[] = {
        {"as tall as the room", room.height() * 2, true},
        {"smaller than the room", 200, false},
    };
    // A manager that moves the window again and again keeps it within a few moves.
    constexpr int kMostMoves = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog* d = opened(c.height);
        const QPoint place = windowgeometry::FrameGeometry(d).topLeft();
        // Where the program puts its client area back at.
        const QPoint placedClient = d->geometry().topLeft();
        ASSERT_EQ(PlaceProblems(d).join(QLatin1Char('\n')).toStdString(), "");
        ASSERT_NE(place, corner);
        // Whether the window system moved it away from its place since the manager's last move.
        bool heard = false;
        EventSpy spy(d, [&](QEvent* e) {
            if (e->type() == QEvent::Move && e->spontaneous() && windowgeometry::FrameGeometry(d).topLeft() != place) heard = true;
        });
        bool stayed = false;
        for (int move = 1; move <= kMostMoves && !stayed; ++move) {
            // Each to a spot of its own, so that each is a move the window system tells.
            heard = false;
            managerMoves(d, corner + QPoint(move - 1, 0));
            ASSERT_EVENTUALLY(heard) << "the manager's move " << move;
            // Once the turns that would put it back have passed: the program asked for its place
            // again (its client area there at once), or for none.
            bool turned = false;
            QTimer::singleShot(0, d, [&] { QTimer::singleShot(0, d, [&] { turned = true; }); });
            ASSERT_EVENTUALLY(turned);
            stayed = d->geometry().topLeft() != placedClient;
            if (move == 1) {
                EXPECT_EQ(!stayed, c.firstBack) << "the manager's first move";
            }
            if (!stayed) {
                EXPECT_EVENTUALLY_EQ(windowgeometry::FrameGeometry(d).topLeft(), place) << "the manager's move " << move;
            }
        }
        EXPECT_TRUE(stayed) << "put back after each of " << kMostMoves << " moves of the manager";
        d->close();
    }

    // Opened maximised, then restored and made as wide as the room, a little lower than the screen.
    auto* d = new QDialog(&owner);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("对话框"));
    d->resize(300, 200);
    d->setWindowState(Qt::WindowMaximized);
    d->show();
    ASSERT_TRUE(WaitForFramedWindow(d));
    EXPECT_EVENTUALLY(d->windowHandle()->windowStates() & Qt::WindowMaximized);
    const int asked = windowgeometry::RoomFor(d).height() - 150;
    d->setWindowState(Qt::WindowNoState);
    d->resize(windowgeometry::RoomFor(d).width(), asked);
    EXPECT_EVENTUALLY(room.contains(windowgeometry::FrameGeometry(d)) && d->height() == asked)
        << "the frame " << windowgeometry::FrameGeometry(d).x() << "," << windowgeometry::FrameGeometry(d).y() << " "
        << windowgeometry::FrameGeometry(d).width() << "x" << windowgeometry::FrameGeometry(d).height() << ", " << d->height()
        << " px high, asked " << asked;
    d->close();
}

// The window system's clock of the notches turned here (milliseconds).
qint64 g_wheelClock = 0;
// A pause between notches, longer than any within one turn of the wheel.
constexpr qint64 kWheelPause = 10000;

// A wheel notch as the window system hands it: to the widget under the pointer, which the
// application hands on up its parents until one takes it, giving the focus on the way as it does
// for the member's wheel. It comes afterMs after the notch before: by default after a pause, so it
// starts a turn of its own.
void TurnWheel(QWidget* window, QPoint at, int notches = 1, qint64 afterMs = kWheelPause) {
    QWidget* w = window->childAt(at);
    if (!w) w = window;
    const QPointF local = w->mapFrom(window, QPointF(at));
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    g_wheelClock += afterMs;
    e.setTimestamp(quint64(g_wheelClock));
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(w, &e);
}

// The value a box shows: a list's entry, a number or date box's text, a slider's place.
QString ValueOf(const QWidget* box) {
    if (const auto* c = qobject_cast<const QComboBox*>(box)) return QString::number(c->currentIndex()) + QLatin1Char(' ') + c->currentText();
    if (const auto* n = qobject_cast<const QAbstractSpinBox*>(box)) return n->text();
    if (const auto* s = qobject_cast<const QAbstractSlider*>(box)) return QString::number(s->value());
    return {};
}

QString KindOf(const QWidget* box) {
    if (qobject_cast<const QComboBox*>(box)) return QStringLiteral("list");
    if (qobject_cast<const QDateTimeEdit*>(box)) return QStringLiteral("date box");
    if (qobject_cast<const QAbstractSpinBox*>(box)) return QStringLiteral("number box");
    return QStringLiteral("slider");
}

// The boxes of window that hold a value, shown and enabled.
QList<QWidget*> ValueBoxes(const QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (valuewheel::HoldsValue(w) && w->window() == window && w->isVisibleTo(window) && w->isEnabled()) out << w;
    return out;
}

// A point of window over box or a part of it (nothing lying over it there), in sight.
std::optional<QPoint> SpotOver(QWidget* window, const QWidget* box) {
    const QRect shown = windowgeometry::ShownRect(box, window);
    const auto over = [&](QPoint p) {
        const QWidget* w = window->childAt(p);
        return w && (w == box || box->isAncestorOf(w));
    };
    if (shown.isEmpty()) return std::nullopt;
    if (over(shown.center())) return shown.center();
    for (int y = shown.top() + 1; y < shown.bottom(); y += 3)
        for (int x = shown.left() + 1; x < shown.right(); x += 3)
            if (over(QPoint(x, y))) return QPoint(x, y);
    return std::nullopt;
}

// A point of window over which childAt finds one of areas itself (no child of it), inside rect.
std::optional<QPoint> BareSpot(QWidget* window, const QRect& rect, const QList<QWidget*>& areas) {
    for (int y = rect.top() + 2; y < rect.bottom(); y += 4)
        for (int x = rect.left() + 2; x < rect.right(); x += 4) {
            const QPoint p(x, y);
            if (areas.contains(window->childAt(p))) return p;
        }
    return std::nullopt;
}

class WheelStep : public WindowRoom {
protected:
    // Makes window lower than its content asks, as a member's drag may, until bar has a range: a
    // maximised window (a small screen's) restored first. The window manager answers in its own
    // time and may answer a restore after the resize, so the resize is asked again until it holds.
    static void makeLow(QWidget* window, int height, const QScrollBar* bar) {
        // Once the window has taken the size the last click gave it (a turn of the event loop later).
        QCoreApplication::processEvents();
        if (window->isMaximized()) window->showNormal();
        const auto lowered = [=] {
            if (window->isMaximized()) return false;
            if (window->height() != height) window->resize(window->width(), height);
            return window->height() == height && bar->isVisible() && bar->maximum() > bar->minimum();
        };
        // Asked again once the window manager's answer is in: the height the window then holds.
        for (int look = 0; look < 2; ++look) {
            EXPECT_EVENTUALLY(lowered(), 10000) << window->windowTitle().toStdString() << " does not scroll at " << window->height()
                                                << " px high, its bar " << bar->minimum() << ".." << bar->maximum();
            if (look == 0) {
                placeWhereTheServerHasIt(window);
                EXPECT_TRUE(WaitForFramedWindow(window));
            }
        }
    }

    // Qt keeps the place it last asked for until the window manager answers a request: the place
    // of the restore, asked while the manager still held the window maximised, is ignored by the
    // manager, which puts the window back where it stood before, and no answer comes, so Qt and
    // the server disagree for good. Asked for the place the server holds (steady over two reads),
    // the manager answers and Qt learns it.
    static void placeWhereTheServerHasIt(QWidget* window) {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        std::optional<QRect> lastSeen;
        QElapsedTimer sinceAsked;
        QString seen;
        const auto agreed = [&] {
            const std::optional<XWindowPlace> x = ReadXWindowPlace(window);
            if (!x || !x->viewable) return false;
            const auto text = [](const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
            seen = QStringLiteral("Qt %1, the server %2").arg(text(window->geometry()), text(x->client));
            if (window->geometry() == x->client) return true;
            const bool steady = lastSeen == x->client && x->client.size() == window->size();
            lastSeen = x->client;
            if (steady && (!sinceAsked.isValid() || sinceAsked.elapsed() > 500)) {
                window->setGeometry(x->client);
                sinceAsked.start();
            }
            return false;
        };
        EXPECT_EVENTUALLY(agreed(), 20000) << window->windowTitle().toStdString() << ": " << seen.toStdString();
    }

    // What scrolls in a window: a bar and the part it moves.
    struct View {
        QScrollBar* bar;
        QWidget* moving;
    };
    // Pixels the part a view moves has left below what shows it.
    static int left(const View& v) { return v.moving->y() + v.moving->height() - v.moving->parentWidget()->height(); }
    static bool canMove(const QWidget* window, const View& v) {
        return v.bar->isEnabled() && v.bar->isVisibleTo(window) && v.bar->value() < v.bar->maximum() && left(v) > 0;
    }
    static int top(const QWidget* window, const QWidget* w) { return w->mapTo(window, QPoint(0, 0)).y(); }

    // Scrolls views (innermost first) until box is in sight: from their starts, the outermost
    // first (a body brings a canvas into sight, the canvas its boxes).
    static std::optional<QPoint> bringIntoView(QWidget* window, const QWidget* box, const QList<View>& views) {
        for (const View& v : views) v.bar->setValue(v.bar->minimum());
        QCoreApplication::processEvents();
        if (auto spot = SpotOver(window, box)) return spot;
        for (auto v = views.rbegin(); v != views.rend(); ++v) {
            if (!v->moving->isAncestorOf(box)) continue;
            constexpr int kTries = 40;
            for (int k = 1; k <= kTries; ++k) {
                v->bar->setValue(v->bar->minimum() + (v->bar->maximum() - v->bar->minimum()) * k / kTries);
                QCoreApplication::processEvents();
                if (auto spot = SpotOver(window, box)) return spot;
            }
        }
        return std::nullopt;
    }

    // A notch over each box of window that holds a value, which the member has not picked: the
    // box keeps its value and the focus it had, and the innermost of views (innermost first) that
    // holds it and has room left moves by the step or to its end.
    void notchOverBoxes(QWidget* window, const QList<View>& views = {}) {
        const QList<QWidget*> boxes = ValueBoxes(window);
        if (boxes.isEmpty()) boxProblems << window->windowTitle() + QStringLiteral(": no box that holds a value");
        for (QWidget* box : boxes) {
            const QString row = window->windowTitle() + QStringLiteral(", a notch over ") + layoutchecks::Describe(box);
            const std::optional<QPoint> spot = bringIntoView(window, box, views);
            if (!spot) {
                boxProblems << row + QStringLiteral(": never in sight");
                continue;
            }
            const View* mover = nullptr;
            for (const View& v : views)
                if (!mover && v.moving->isAncestorOf(box) && canMove(window, v)) mover = &v;
            const int expected = mover ? std::min(WheelStepPixels(), left(*mover)) : 0;
            const int before = mover ? top(window, mover->moving) : 0;
            const QString value = ValueOf(box);
            const bool hadFocus = box->hasFocus();
            TurnWheel(window, *spot);
            QCoreApplication::processEvents();
            boxRows << row;
            if (ValueOf(box) != value) boxProblems << row + QStringLiteral(": changed from %1 to %2").arg(value, ValueOf(box));
            if (!hadFocus && box->hasFocus()) boxProblems << row + QStringLiteral(": took the focus");
            if (!mover) continue;
            const int moved = before - top(window, mover->moving);
            if (std::abs(moved - expected) > 1)
                boxProblems << row + QStringLiteral(": its view moved %1 px, the step is %2").arg(moved).arg(expected);
            else
                ++boxesScrolled;
        }
    }

    // The member clicks the first box of each kind in window, and a notch changes it as before (a
    // notch the other way at the end of its values).
    void clickThenNotch(QWidget* window, const QList<View>& views = {}) {
        QStringList kinds;
        bool anyCanChange = false;
        for (QWidget* box : ValueBoxes(window)) {
            // A list of one entry or none cannot change.
            const auto* list = qobject_cast<const QComboBox*>(box);
            if (list && list->count() < 2) continue;
            anyCanChange = true;
            if (kinds.contains(KindOf(box))) continue;
            const QString row = window->windowTitle() + QStringLiteral(", clicked, then a notch over ") + layoutchecks::Describe(box);
            const std::optional<QPoint> spot = bringIntoView(window, box, views);
            if (!spot) continue;
            kinds << KindOf(box);
            QWidget* under = window->childAt(*spot);
            QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(window, *spot));
            // A list's click opens its entries; the member closes them again.
            if (auto* list = qobject_cast<QComboBox*>(box)) list->hidePopup();
            // The window in front again once they close (offscreen, the entries' window kept it).
            WaitUntil([] { return !QApplication::activePopupWidget(); }, 5000);
            if (!window->isActiveWindow()) window->activateWindow();
            WaitUntil([window] { return window->isActiveWindow(); }, 5000);
            const QString value = ValueOf(box);
            TurnWheel(window, *spot);
            if (ValueOf(box) == value) TurnWheel(window, *spot, -1);
            boxRows << row;
            if (ValueOf(box) == value) {
                const QWidget* focus = QApplication::focusWidget();
                boxProblems << row + QStringLiteral(": still %1 (the focus on %2)").arg(value, focus ? layoutchecks::Describe(focus) : QStringLiteral("nothing"));
            }
            else ++boxesPicked;
        }
        if (anyCanChange && kinds.isEmpty()) boxProblems << window->windowTitle() + QStringLiteral(": no box to click found");
        notchFromShown(window, views);
    }

    // Each editable list of window showing a text other than its entry's, as a value the program
    // or the member typed in leaves it (where it does not already): the member clicks it and a
    // notch moves to the entry next to the shown one, not to the one after its entry.
    void notchFromShown(QWidget* window, const QList<View>& views = {}) {
        for (QWidget* box : ValueBoxes(window)) {
            auto* list = qobject_cast<QComboBox*>(box);
            if (!list || !list->isEditable() || list->count() < 3) continue;
            const QString row = window->windowTitle() + QStringLiteral(", a notch over ") + layoutchecks::Describe(box) +
                                QStringLiteral(" showing a text other than its entry's");
            const std::optional<QPoint> spot = bringIntoView(window, box, views);
            if (!spot) {
                boxProblems << row + QStringLiteral(": never in sight");
                continue;
            }
            QWidget* under = window->childAt(*spot);
            QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(window, *spot));
            list->hidePopup();
            WaitUntil([] { return !QApplication::activePopupWidget(); }, 5000);
            if (!window->isActiveWindow()) window->activateWindow();
            WaitUntil([window] { return window->isActiveWindow(); }, 5000);
            int shownAt = list->findText(list->currentText().trimmed(), Qt::MatchFixedString);
            if (shownAt < 0 || shownAt == list->currentIndex()) {
                // Two entries on from the list's own, or back where the list ends.
                shownAt = list->currentIndex() + 2 < list->count() - 1 ? list->currentIndex() + 2 : 1;
                list->setEditText(list->itemText(shownAt));
            }
            const QString shown = list->currentText();
            TurnWheel(window, *spot);
            boxRows << row;
            const QString expected = list->itemText(shownAt + 1);
            if (list->currentText() != expected)
                boxProblems << row + QStringLiteral(": showed %1 (its entry %2), a notch gave %3, the next entry is %4")
                                         .arg(shown, QString::number(list->currentIndex()), list->currentText(), expected);
        }
    }

    // The member clicks box, holds the pointer a step above it over the view that holds it and
    // turns the wheel down twice without a pause: the first notch brings the box under the pointer,
    // the second still moves the view and leaves the box as it was. A notch after a pause, a turn
    // started over the box the member picked, changes it; so does a notch at once after the
    // pointer moved off and back. The rows say what went wrong.
    QStringList runOverClickedBox(QWidget* window, QWidget* box, const QList<View>& views) {
        const QString row = window->windowTitle() + QStringLiteral(", a turn run over the clicked ") + layoutchecks::Describe(box);
        const std::optional<QPoint> spot = bringIntoView(window, box, views);
        if (!spot) return {row + QStringLiteral(": never in sight")};
        const View* mover = nullptr;
        for (const View& v : views)
            if (!mover && v.moving->isAncestorOf(box) && canMove(window, v)) mover = &v;
        if (!mover) return {row + QStringLiteral(": in no view that scrolls")};
        const int step = WheelStepPixels();
        // Room for the two notches: the view scrolled back as far as that takes, the box kept in sight.
        if (left(*mover) < 2 * step) mover->bar->setValue(mover->bar->value() - (2 * step - left(*mover)));
        QCoreApplication::processEvents();
        const std::optional<QPoint> at = SpotOver(window, box);
        if (!at || left(*mover) < 2 * step) return {row + QStringLiteral(": its view has less than two steps left")};
        const QPoint above = *at - QPoint(0, step);
        const QWidget* viewport = mover->moving->parentWidget();
        if (!windowgeometry::ShownRect(viewport, window).contains(above)) return {row + QStringLiteral(": a step above it lies off its view")};
        QWidget* under = window->childAt(*at);
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(window, *at));
        if (auto* list = qobject_cast<QComboBox*>(box)) list->hidePopup();
        WaitUntil([] { return !QApplication::activePopupWidget(); }, 5000);
        if (!PointerAt(window, above)) return {row + QStringLiteral(": the pointer not put a step above it, ") + QString::fromStdString(testsupport::WindowSeen(window))};
        const QString value = ValueOf(box);
        const int before = top(window, mover->moving);
        QStringList problems;
        TurnWheel(window, above);
        const QWidget* came = window->childAt(above);
        if (!came || (came != box && !box->isAncestorOf(came))) problems << row + QStringLiteral(": one notch did not bring it under the pointer");
        TurnWheel(window, above, 1, 80);
        if (ValueOf(box) != value) problems << row + QStringLiteral(": the turn changed it from %1 to %2").arg(value, ValueOf(box));
        const int moved = before - top(window, mover->moving);
        if (std::abs(moved - 2 * step) > 2) problems << row + QStringLiteral(": its view moved %1 px, two steps are %2").arg(moved).arg(2 * step);
        if (!box->hasFocus()) problems << row + QStringLiteral(": lost the focus");
        // A new turn over the box the member picked: after a pause (either way: a box at the end of
        // its values takes a notch one way only), or with the pointer moved.
        int way = -1;
        TurnWheel(window, above, way);
        if (ValueOf(box) == value) TurnWheel(window, above, way = 1);
        if (ValueOf(box) == value) problems << row + QStringLiteral(": a turn started over it after a pause left it");
        const QString changed = ValueOf(box);
        if (!PointerAt(window, above + QPoint(0, 20)) || !PointerAt(window, above)) problems << row + QStringLiteral(": the pointer not moved");
        TurnWheel(window, above, -way, 80);
        if (ValueOf(box) == changed) problems << row + QStringLiteral(": a turn started over it once the pointer moved left it");
        return problems;
    }

    // The cell editor made low, as a member's drag may, so that its body scrolls: its canvas in its
    // body, innermost first.
    static QList<View> madeLow(CellEditorWindow* e) {
        auto* body = e->findChild<windowgeometry::ScrolledBody*>();
        if (!body) {
            ADD_FAILURE() << "the cell editor has no scrolled body";
            return {};
        }
        makeLow(e, 420, body->verticalScrollBar());
        return {{e->vscPic, e->picFrame}, {body->verticalScrollBar(), body->widget()}};
    }

    // Planted: a window over owner with a box of each kind (a list on its second entry, a number
    // box, a date box, a slider) in a body that scrolls, gap pixels above each, more below.
    struct PlantedBoxes {
        PlantedBoxes(QWidget* owner, const QString& title, int gap) : window(owner) {
            window.setWindowTitle(title);
            auto* layout = new QVBoxLayout(&window);
            body = new windowgeometry::ScrolledBody(&window);
            content = new QWidget(body);
            auto* column = new QVBoxLayout(content);
            list = new QComboBox(content);
            list->addItems({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
            list->setCurrentIndex(1);
            number = new QSpinBox(content);
            number->setRange(0, 100);
            number->setValue(50);
            date = new QDateEdit(QDate(2026, 6, 15), content);
            slider = new QSlider(Qt::Horizontal, content);
            slider->setRange(0, 100);
            slider->setValue(50);
            for (QWidget* box : boxes()) {
                if (gap > 0) column->addSpacing(gap);
                column->addWidget(box);
            }
            column->addSpacing(1500);
            body->setWidget(content);
            layout->addWidget(body, 1);
            window.resize(320, 360);
        }
        QList<QWidget*> boxes() const { return {list, number, date, slider}; }
        QList<View> views() const { return {{body->verticalScrollBar(), content}}; }

        QDialog window;
        windowgeometry::ScrolledBody* body = nullptr;
        QWidget* content = nullptr;
        QComboBox* list = nullptr;
        QSpinBox* number = nullptr;
        QDateEdit* date = nullptr;
        QSlider* slider = nullptr;
    };

    QStringList boxRows;
    QStringList boxProblems;
    int boxesScrolled = 0;
    int boxesPicked = 0;
};

// A table of every scrolled view × where the pointer stands: one notch moves the view by the one
// step (or to its end), whatever its bar counts in; a canvas whose own bar is at its end hands the
// notch on to the body it lies in. Each row's view scrolls: one that could not would pass by
// moving nothing. And every window with a box that holds a value × each such box: a notch over a
// box the member has not picked leaves its value and moves the view under it; after a click on
// the box a notch changes it as before.
TEST_F(WheelStep, ANotchMovesEveryScrolledViewByTheSameStepAndChangesNoBoxTheMemberHasNotPicked) {
    const int step = WheelStepPixels();
    QStringList out;
    QStringList turned;
    // Turns the wheel over the place at finds (window coordinates, once the view stands at its
    // start) and reads how far moving moved.
    using Place = std::function<std::optional<QPoint>()>;
    const auto turnOver = [&](QWidget* window, const QString& where, const Place& at, QWidget* moving, QScrollBar* bar) {
        const QString row = window->windowTitle() + QStringLiteral(", over ") + where;
        bar->setValue(bar->minimum());
        QCoreApplication::processEvents();
        const std::optional<QPoint> spot = at();
        if (!spot) {
            out << row + QStringLiteral(": no place found");
            return;
        }
        const int before = moving->mapTo(window, QPoint(0, 0)).y();
        const int room = moving->height() - moving->parentWidget()->height();
        if (!bar->isEnabled() || !bar->isVisibleTo(window) || bar->maximum() <= bar->minimum() || room <= 0) {
            out << row + QStringLiteral(": its view does not scroll (%1 px beyond its viewport)").arg(room);
            return;
        }
        const int expected = std::min(step, room);
        TurnWheel(window, *spot);
        // A turn over a page is handed on as the page's surface gets it.
        WaitUntil([&] { return before - moving->mapTo(window, QPoint(0, 0)).y() >= expected; }, 5000);
        const int moved = before - moving->mapTo(window, QPoint(0, 0)).y();
        turned << row;
        if (std::abs(moved - expected) > 1) out << row + QStringLiteral(": moved %1 px, the step is %2").arg(moved).arg(expected);
    };
    // The middle of what shows of w.
    const auto centre = [](QWidget* window, const QWidget* w) -> Place {
        return [=] {
            const QRect shown = windowgeometry::ShownRect(w, window);
            return shown.isEmpty() ? std::nullopt : std::optional<QPoint>(shown.center());
        };
    };
    // A point over one of areas itself, within what shows of in.
    const auto bare = [](QWidget* window, const QWidget* in, const QList<QWidget*>& areas) -> Place {
        return [=] { return BareSpot(window, windowgeometry::ShownRect(in, window), areas); };
    };

    // The main window's site, over the middle of its view (a cell's page, which cannot scroll).
    ASSERT_GT(main->vscWeb->maximum(), 0);
    turnOver(main, QStringLiteral("the site"), centre(main, main->picFrame), main->picWeb, main->vscWeb);

    // The upload window after the first choice, the tutorial open (its canvas scrolls): over the
    // slot table, the command column and the grey ground. The member has albums to choose from.
    StoreAlbumsUpTo(2);
    EXPECT_EQ(VisitWindows([this] { main->cmdUploadPic->click(); }, [&](QWidget* w) {
                  auto* u = dynamic_cast<UploadWindow*>(w);
                  ASSERT_TRUE(u);
                  if (!u->cmdCloseTeach->isVisible()) u->cmdOpenTeach->click();
                  QImage photo(64, 48, QImage::Format_RGB32);
                  photo.fill(Qt::darkGreen);
                  const QString path = root() + QStringLiteral("/wheel.jpg");
                  ASSERT_TRUE(photo.save(path));
                  prompts.answerText(path);
                  u->cmdSearch[0]->click();
                  ASSERT_EVENTUALLY(u->vscPicBox->isVisible() && u->vscPicBox->maximum() > 0);
                  turnOver(u, QStringLiteral("the slot table"), centre(u, u->grdUpLoad->viewport()), u->picFrame, u->vscPicBox);
                  turnOver(u, QStringLiteral("the command column"), centre(u, u->cmdUploadFolder), u->picFrame, u->vscPicBox);
                  turnOver(u, QStringLiteral("the grey ground"), bare(u, u->picBox, {u->picFrame, u->frmUpload, u->picBox}),
                           u->picFrame, u->vscPicBox);
                  notchOverBoxes(u, {{u->vscPicBox, u->picFrame}});
                  clickThenNotch(u, {{u->vscPicBox, u->picFrame}});
              }),
              1);

    // The sized upload of the clock's pictures, made low: over its slot table and its grey ground.
    // It opens at its own size (a small screen's maximised window is the window manager's to size,
    // which may answer a restore after the resize that follows it).
    const bool smallScreen = std::exchange(SmallScreen, false);
    EXPECT_EQ(VisitWindows([this] { main->cmdUploadAreaPic[0]->click(); }, [&](QWidget* w) {
                  auto* s = dynamic_cast<SizedUploadWindow*>(w);
                  ASSERT_TRUE(s);
                  makeLow(s, twips::ToPixels(6000), s->vscPicBox);
                  turnOver(s, QStringLiteral("the sized slot table"), centre(s, s->grdUpLoad->viewport()), s->picFrame, s->vscPicBox);
                  turnOver(s, QStringLiteral("the sized grey ground"), bare(s, s->picBox, {s->picFrame, s->frmUpload, s->picBox}),
                           s->picFrame, s->vscPicBox);
                  s->reject();
              }),
              1);
    SmallScreen = smallScreen;

    // The cell editor of cell 4 made low: its canvas's bar has nothing to move, its body scrolls.
    // Unpicked, no list changes: no text starts moving, there is nothing to apply (返回 asks
    // nothing); the screen as the member sees it after a notch over the text layer's second list.
    EXPECT_EQ(VisitWindows([this] { main->cmdEdit.value(4)->click(); }, [&](QWidget* w) {
                  auto* e = dynamic_cast<CellEditorWindow*>(w);
                  ASSERT_TRUE(e);
                  const QList<View> canvasInBody = madeLow(e);
                  ASSERT_FALSE(canvasInBody.isEmpty());
                  notchOverBoxes(e, canvasInBody);
                  if (const std::optional<QPoint> spot = bringIntoView(e, e->cobTX2, canvasInBody)) {
                      TurnWheel(e, *spot);
                      KeepScreenshot(e);
                  }
                  EXPECT_EQ(e->cobTX2->currentIndex(), 0);
                  EXPECT_TRUE(e->cobSpeed->isHidden());
                  EXPECT_FALSE(e->cmdOK->isEnabled());
                  clickThenNotch(e, canvasInBody);
                  prompts.answer(vbNo);  // the changes the clicks made are not applied
              }),
              1);
    prompts.forgetAnswers();

    // The cell editor of a cell higher than its canvas's viewport: over its settings and the
    // cell's surroundings. Then made low, its body scrolls: over the tutorial, and over the
    // advertisement strip in the tutorial's place (a page, which cannot scroll).
    static constexpr int kHighCell = 23;  // 670 x 800 pixels
    EXPECT_EQ(VisitWindows([this] { main->cmdEdit.value(kHighCell)->click(); }, [&](QWidget* w) {
                  auto* e = dynamic_cast<CellEditorWindow*>(w);
                  ASSERT_TRUE(e);
                  turnOver(e, QStringLiteral("the cell's settings"), centre(e, e->picPicInfo), e->picFrame, e->vscPic);
                  auto* body = e->findChild<windowgeometry::ScrolledBody*>();
                  ASSERT_TRUE(body);
                  if (!e->cmdCloseTeach->isVisible()) e->cmdOpenTeach->click();
                  makeLow(e, 420, body->verticalScrollBar());
                  turnOver(e, QStringLiteral("the tutorial"), bare(e, body, {e->teachpicTeach}), body->widget(),
                           body->verticalScrollBar());
                  e->cmdCloseTeach->click();
                  makeLow(e, 420, body->verticalScrollBar());
                  ASSERT_EVENTUALLY(e->webAD->isVisible() && e->webAD->hasDocument() && !e->webAD->isLoading());
                  turnOver(e, QStringLiteral("the strip"), centre(e, e->webAD), body->widget(), body->verticalScrollBar());
                  // The canvas's bar at its end: the notch goes on to the body, over the canvas
                  // and over the cell's page, so the foot of the preview comes in reach.
                  ASSERT_EVENTUALLY(e->webView->hasDocument() && !e->webView->isLoading());
                  e->vscPic->setValue(e->vscPic->maximum());
                  turnOver(e, QStringLiteral("the canvas, its bar at its end"), bare(e, e->picSet, {e->picFrame, e->picView}),
                           body->widget(), body->verticalScrollBar());
                  turnOver(e, QStringLiteral("the cell's page, the canvas's bar at its end"), centre(e, e->webView), body->widget(),
                           body->verticalScrollBar());
                  const QList<View> canvasInBody{{e->vscPic, e->picFrame}, {body->verticalScrollBar(), body->widget()}};
                  notchOverBoxes(e, canvasInBody);
              }),
              1);

    // The text-on-a-picture dialog made low: over its form with the tutorial open, and over its
    // advertisement strip.
    {
        ASSERT_TRUE(PrepareWriteTextWindow(root()));
        WriteTextWindow d(QString(), QString(), main);
        d.show();
        WaitForFramedWindow(&d);
        auto* body = d.findChild<windowgeometry::ScrolledBody*>();
        ASSERT_TRUE(body);
        if (!d.cmdCloseTeach->isVisible()) d.cmdOpenTeach->click();
        makeLow(&d, 360, body->verticalScrollBar());
        turnOver(&d, QStringLiteral("the tutorial"), centre(&d, d.teachpicTeach), body->widget(), body->verticalScrollBar());
        d.cmdCloseTeach->click();
        makeLow(&d, 360, body->verticalScrollBar());
        ASSERT_EVENTUALLY(d.webAD->isVisible() && d.webAD->hasDocument() && !d.webAD->isLoading());
        turnOver(&d, QStringLiteral("the strip"), centre(&d, d.webAD), body->widget(), body->verticalScrollBar());
        notchOverBoxes(&d, {{body->verticalScrollBar(), body->widget()}});
        clickThenNotch(&d, {{body->verticalScrollBar(), body->widget()}});
        d.reject();
    }

    // The file manager's thumbnails on an album of two pages.
    const QString album = StoreTwoPageAlbum(QStringLiteral("滚轮"));
    frm个人网站::labDownDirFlag = QStringLiteral("0");
    EXPECT_EQ(VisitWindows([this] { main->cmdPicManage->click(); }, [&](QWidget* w) {
                  auto* f = dynamic_cast<FileManagerWindow*>(w);
                  ASSERT_TRUE(f);
                  const QList<QTreeWidgetItem*> items = f->tvwDir->findItems(album, Qt::MatchExactly | Qt::MatchRecursive);
                  ASSERT_EQ(items.size(), 1);
                  f->tvwDir_NodeClick(items.front());
                  turnOver(f, QStringLiteral("the thumbnails"), centre(f, f->picFile), f->picFile, f->srcFile);
                  notchOverBoxes(f);
                  clickThenNotch(f);
              }),
              1);

    // The image editor: over the picture's canvas.
    EXPECT_EQ(VisitWindows([this] { main->cmdPicEdit->click(); }, [&](QWidget* w) {
                  auto* i = dynamic_cast<ImageEditorWindow*>(w);
                  ASSERT_TRUE(i);
                  turnOver(i, QStringLiteral("the canvas"), centre(i, i->picPic1), i->picPic, i->vscr1);
                  notchOverBoxes(i);
                  clickThenNotch(i);
                  i->reject();
              }),
              1);

    // The crop window on a cut taller than its view: over the picture and the white canvas.
    {
        QImage picture(200, 300, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = root() + QStringLiteral("/crop.png");
        ASSERT_TRUE(picture.save(path));
        CropWindow c(CropSource{path, QSize(), QImage(), 2250, 15000, UserFolder + QStringLiteral("/Cut1.jpg")}, main);
        c.show();
        WaitForFramedWindow(&c);
        turnOver(&c, QStringLiteral("the picture"), centre(&c, c.imgPic), c.picPic, c.scrH);
        turnOver(&c, QStringLiteral("the canvas"), bare(&c, c.picFrame, {c.picPic}), c.picPic, c.scrH);
        notchOverBoxes(&c);
        clickThenNotch(&c);
        c.reject();
    }

    // The registration form made low: over its fields' ground.
    {
        RegistrationWindow r;
        r.show();
        WaitForFramedWindow(&r);
        makeLow(&r, 300, r.formScroll->verticalScrollBar());
        turnOver(&r, QStringLiteral("the form"), bare(&r, r.formScroll, {r.picRegInfo, r.formScroll->viewport()}), r.picRegInfo,
                 r.formScroll->verticalScrollBar());
        // 省份 first: one notch over it picked the first province.
        const QList<View> form{{r.formScroll->verticalScrollBar(), r.picRegInfo}};
        if (const std::optional<QPoint> spot = bringIntoView(&r, r.cobShe, form)) {
            const int province = r.cobShe->currentIndex();
            TurnWheel(&r, *spot);
            EXPECT_EQ(r.cobShe->currentIndex(), province) << r.cobShe->currentText().toStdString();
        }
        notchOverBoxes(&r, form);
        clickThenNotch(&r, form);
        r.reject();
    }

    // The windows whose boxes lie in no scrolled part: the preface editor, the music window, the
    // home-page protection, the blog writer and the watermark dialog.
    for (QAbstractButton* command : {static_cast<QAbstractButton*>(main->cmdEdit.value(10)), static_cast<QAbstractButton*>(main->cmdSetMusic),
                                     static_cast<QAbstractButton*>(main->cmdEncrypt), static_cast<QAbstractButton*>(main->cmdWriteBlog)}) {
        EXPECT_EQ(VisitWindows([command] { command->click(); }, [&](QWidget* w) {
                      notchOverBoxes(w);
                      clickThenNotch(w);
                  }),
                  1)
            << command->text().toStdString();
        prompts.forgetAnswers();
    }
    {
        WatermarkSettingsWindow m(main);
        m.show();
        WaitForFramedWindow(&m);
        notchOverBoxes(&m);
        EXPECT_FALSE(m.cmdSave->isEnabled()) << "a notch the member did not mean made a change to save";
        clickThenNotch(&m);
        prompts.answer(vbNo);  // the changes the clicks made are not kept
        m.reject();
        prompts.forgetAnswers();
    }

    EXPECT_EQ(turned.size(), 18) << turned.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(out.join(QLatin1Char('\n')).toStdString(), "");
    // Some boxes lie where a view scrolls under them, each kind picked once somewhere.
    EXPECT_GT(boxesScrolled, 10) << boxRows.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(boxesPicked, 10) << boxRows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxProblems.join(QLatin1Char('\n')).toStdString(), "");
}

// Planted: a window that opens with the focus on a list, a box of each kind in a body that
// scrolls. Neither the focus it opened with nor the focus the program gives makes a box take the
// wheel: a notch over it moves the body. The member's Tab into a box and a click on it do.
TEST_F(WheelStep, ABoxTakesTheWheelOnlyWithTheFocusTheMemberGaveIt) {
    PlantedBoxes planted(main, QStringLiteral("滚轮与选框"), 0);
    QDialog& window = planted.window;
    QComboBox* list = planted.list;
    QSpinBox* number = planted.number;
    QDateEdit* date = planted.date;
    window.layout()->addWidget(new QPushButton(QStringLiteral("确定"), &window));
    // The window opens with the focus on its list, as a dialog does on its first box.
    list->setFocus();
    window.show();
    WaitForFramedWindow(&window);
    ASSERT_EVENTUALLY(window.isActiveWindow() && list->hasFocus()) << testsupport::WindowSeen(&window);
    const QList<View> scrolled = planted.views();

    // As the window opened.
    notchOverBoxes(&window, scrolled);
    // The program's focus.
    date->setFocus();
    notchOverBoxes(&window, scrolled);
    // The member's Tab from the list into the number box.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Tab);
    ASSERT_TRUE(number->hasFocus());
    if (const std::optional<QPoint> spot = bringIntoView(&window, number, scrolled)) {
        TurnWheel(&window, *spot);
        EXPECT_LT(number->value(), 50) << "a notch over the number box the member tabbed into";
    }
    clickThenNotch(&window, scrolled);
    EXPECT_EQ(boxesPicked, 4) << boxRows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxesScrolled, 8) << boxRows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxProblems.join(QLatin1Char('\n')).toStdString(), "");
}

// Planted: an editable list showing 15 while its entries stand on the first (8), as the watermark
// settings opened; the member clicks it and one notch shows 16. The step from the entry whatever
// the list shows (9, as the watermark's size box took it) is found.
TEST_F(WheelStep, ANotchOverAListShowingATypedValueMovesFromTheShownValue) {
    // The step as lists took it before: from the entry, whatever the list shows; ahead of the
    // program's rule (the filter installed last sees the notch first).
    struct FromEntry : QObject {
        QComboBox* list = nullptr;
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() != QEvent::Wheel || (watched != list && !list->isAncestorOf(qobject_cast<QWidget*>(watched)))) return false;
            list->setCurrentIndex(list->currentIndex() + 1);
            return true;
        }
    } fromEntry;
    for (const bool wrong : {false, true}) {
        SCOPED_TRACE(wrong ? "a list that steps from its entry" : "a list");
        boxProblems.clear();
        boxRows.clear();
        QDialog window(main);
        window.setWindowTitle(QStringLiteral("滚轮与所示的值"));
        auto* layout = new QVBoxLayout(&window);
        auto* list = new QComboBox(&window);
        fromEntry.list = list;
        if (wrong) qApp->installEventFilter(&fromEntry);
        list->setEditable(true);
        list->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("16"),
                        QStringLiteral("18")});
        list->setEditText(QStringLiteral("15"));
        layout->addWidget(list);
        window.resize(240, 120);
        window.show();
        WaitForFramedWindow(&window);
        ASSERT_EQ(list->currentIndex(), 0);
        notchFromShown(&window);
        qApp->removeEventFilter(&fromEntry);
        EXPECT_EQ(boxRows.size(), 1);
        if (wrong) {
            EXPECT_TRUE(boxProblems.join(QLatin1Char('\n')).contains(QStringLiteral("a notch gave 9, the next entry is 16")))
                << boxProblems.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_EQ(boxProblems.join(QLatin1Char('\n')).toStdString(), "");
            EXPECT_EQ(list->currentText(), QStringLiteral("16"));
        }
        // A number the entries do not hold: the nearest entry beyond it.
        if (!wrong) {
            list->setEditText(QStringLiteral("12"));
            TurnWheel(&window, list->mapTo(&window, list->rect().center()));
            EXPECT_EQ(list->currentText(), QStringLiteral("15"));
            list->setEditText(QStringLiteral("12"));
            TurnWheel(&window, list->mapTo(&window, list->rect().center()), -1);
            EXPECT_EQ(list->currentText(), QStringLiteral("10"));
        }
    }
    boxProblems.clear();
}

// Planted: a box of each kind in a body that scrolls, three steps apart. The member
// clicks the box, holds the pointer a step above it and turns the wheel: the body keeps scrolling
// as the box passes under the pointer, until a pause or the pointer moving starts a new turn.
TEST_F(WheelStep, ATurnKeepsScrollingItsViewOverTheBoxItBringsUnderThePointer) {
    PlantedBoxes planted(main, QStringLiteral("滚轮一转"), 3 * WheelStepPixels());
    planted.window.show();
    WaitForFramedWindow(&planted.window);
    QStringList problems;
    for (QWidget* box : planted.boxes()) problems << runOverClickedBox(&planted.window, box, planted.views());
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}

// The same run on the real cell editor, as the member met it: the text's font size box clicked, the
// editor's body (made low, so that it scrolls) turned a step above it; the box comes under the
// still pointer and keeps its size, the body scrolls on; a turn started over it changes it.
TEST_F(WheelStep, ATurnOverTheCellEditorsBodyPassesTheClickedFontSizeBoxBy) {
    static constexpr int kHighCell = 23;  // 670 x 800 pixels, with a text layer
    EXPECT_EQ(VisitWindows([this] { main->cmdEdit.value(kHighCell)->click(); }, [&](QWidget* w) {
                  auto* e = dynamic_cast<CellEditorWindow*>(w);
                  ASSERT_TRUE(e);
                  const QList<View> canvasInBody = madeLow(e);
                  ASSERT_FALSE(canvasInBody.isEmpty());
                  EXPECT_EQ(runOverClickedBox(e, e->cobFontSize, canvasInBody).join(QLatin1Char('\n')).toStdString(), "");
                  KeepScreenshot(e);
                  prompts.answer(vbNo);  // the size the turns changed is not applied
              }),
              1);
    prompts.forgetAnswers();
}

}  // namespace

namespace {

// A dialog that hides itself once the event loop runs, as a capture window does when its work is
// done (a tour that visited one waited the whole minute for a frame that never came): the wait for
// its frame ends with its going, whatever time it is given, and says so.
TEST(WindowWaits, AWindowThatClosesItselfEndsTheWaitForItsFrame) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "a window settles at once where no manager frames it";
    QDialog closing;
    closing.resize(310, 240);
    closing.show();
    QTimer::singleShot(0, &closing, [&closing] { closing.hide(); });
    const testing::AssertionResult framed = WaitForFramedWindow(&closing, 120000);
    EXPECT_FALSE(framed);
    EXPECT_THAT(framed.message(), testing::HasSubstr("hidden before it settled"));
}

}  // namespace
