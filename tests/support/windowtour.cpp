#include "support/windowtour.h"

#include "celleditor/ui/writetextwindow.h"
#include "login/ui/loginwindow.h"
#include "mainwindow/ui/sitewindow.h"
#include "mainwindow/ui/teachpanel.h"
#include "platform/eventwait.h"
#include "platform/ui/windowgeometry.h"
#include "state/loginstate.h"
#include "support/emulatorfixture.h"
#include "support/layoutchecks.h"
#include "support/modalwatcher.h"
#include "support/xwindow.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>
#include <QAbstractSlider>
#include <QScrollBar>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <utility>

namespace testsupport {

namespace {

QString RectText(const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// What a wait that gave up saw, in the test's output: the test goes on and its own checks judge
// the window.
void SayGaveUp(const QString& what) { std::cerr << "gave up waiting: " << what.toStdString() << std::endl; }

}  // namespace

#ifdef TAVOLIN_HAVE_EMULATOR
bool PrepareWriteTextWindow(const QString& folder) {
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    const QString path = folder + QStringLiteral("/write.bmp");
    if (!picture.save(path)) return false;
    WriteTextWindow::labXZFlag = QStringLiteral("0");
    WriteTextWindow::labXZPic = path;
    return true;
}

bool LogInDemoMember() {
    const emu::DemoMember demo = Emulator::instance().demoMember();
    frmLogin* login = ShowLoginWindow();
    if (!login) return false;
    login->Timer1->stop();
    while (!login->picLogin->isEnabled()) login->Timer1_Timer();
    login->cobUser->setEditText(demo.name);
    login->txtPassword->setText(demo.password);
    login->cmdLogin_Click();
    return frm个人网站::loaded() != nullptr;
}

testing::AssertionResult WaitForSettledMainWindow(frm个人网站* main) {
    QPointer<frm个人网站> w = main;
    // What the member sees: the client area on the screen. The frame is left out: the window system
    // may still report the frame margins of the window's normal state after it was maximised.
    const auto settled = [w] {
        if (!w || !w->isVisible()) return false;
        if (!SmallScreen && !w->isMaximized()) return true;
        // Maximised, filling the screen's room under its title bar: nothing outside the room, and
        // no more than a thin border of the frame (the offscreen platform keeps 2 px) on the
        // sides and at the foot, where the normal size leaves some 30 px.
        constexpr int kBorder = 8;
        const QRect room = w->screen()->availableGeometry();
        const QRect client = w->geometry();
        return w->isMaximized() && room.contains(client) && client.width() >= room.width() - 2 * kBorder &&
               client.bottom() >= room.bottom() - kBorder;
    };
    const bool loaded = WaitUntil([w] { return !w || w->siteBrowsersLoaded() == frm个人网站::kCells + 4; }, 60000);
    // Then placed as the window manager left it.
    if (loaded && WaitUntil(settled, 30000)) return WaitForFramedWindow(w);
    if (!w) return testing::AssertionFailure() << "the main window went away";
    const Qt::WindowStates state = w->windowState();
    const QString states = QStringList{state & Qt::WindowMaximized ? QStringLiteral("maximised") : QString(),
                                       state & Qt::WindowMinimized ? QStringLiteral("minimised") : QString(),
                                       state & Qt::WindowFullScreen ? QStringLiteral("full screen") : QString()}
                               .join(QLatin1Char(' '))
                               .simplified();
    return testing::AssertionFailure()
           << "the main window did not settle: " << w->siteBrowsersLoaded() << " of " << frm个人网站::kCells + 4
           << " pages in, " << (w->isVisible() ? "shown" : "hidden") << ", state "
           << (states.isEmpty() ? QStringLiteral("normal") : states).toStdString() << (SmallScreen ? " (small screen)" : "")
           << ", client area " << RectText(w->geometry()).toStdString() << ", frame " << RectText(w->frameGeometry()).toStdString()
           << ", screen's room " << RectText(w->screen()->availableGeometry()).toStdString();
}

namespace {

emu::Member* DemoMemberRecord() { return Emulator::instance().server().store().find(Emulator::instance().demoMember().name); }

QByteArray SamplePicture() {
    QByteArray png;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(0x80, 0xA0, 0xC0));
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

}  // namespace

QString StoreTwoPageAlbum(const QString& album) {
    emu::Member* demo = DemoMemberRecord();
    if (!demo) return {};
    const QByteArray png = SamplePicture();
    QList<emu::MemberStore::SampleFile> files;
    for (int i = 1; i <= 20; ++i) files.append({QStringLiteral("p%1.png").arg(i), png, QString()});
    emu::MemberStore& store = Emulator::instance().server().store();
    store.storeSampleFiles(*demo, album, files, store.newStamp());
    return album;
}

void StoreAlbumsUpTo(int ownAlbums) {
    emu::Member* demo = DemoMemberRecord();
    if (!demo) return;
    static const char* const kNames[] = {"春天", "夏天的海", "秋天的枫叶", "冬季海边旅行照片集锦", "家人", "朋友聚会", "宠物猫咪",
                                         "美食记录", "旅行日记2026", "毕业典礼", "城市夜景", "山水风光", "花园", "老照片", "运动会"};
    emu::MemberStore& store = Emulator::instance().server().store();
    // The service's own albums (their names start with "www") are not the member's.
    const auto own = [demo] {
        return std::count_if(demo->albums.cbegin(), demo->albums.cend(), [](const emu::Album& a) { return !a.name.startsWith(QLatin1String("www")); });
    };
    for (const char* name : kNames) {
        if (own() >= ownAlbums) break;
        const QString album = QString::fromUtf8(name);
        if (std::none_of(demo->albums.cbegin(), demo->albums.cend(), [&](const emu::Album& a) { return a.name == album; }))
            store.createAlbum(*demo, album, store.newStamp());
    }
    frm个人网站::labDownDirFlag = QStringLiteral("0");
}

QString StoreLongNamedFile(const QString& album) {
    emu::Member* demo = DemoMemberRecord();
    if (!demo) return {};
    const QString name = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789.jpg");
    emu::MemberStore& store = Emulator::instance().server().store();
    // Some 79 KB, so that its size has digits to cut.
    QImage noise(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, qRgb((x * 37 + y * 91) % 256, (x * y) % 256, (x * 13) % 256));
    QByteArray jpg;
    QBuffer buffer(&jpg);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "JPG", 100);
    store.storeSampleFiles(*demo, album, {{name, jpg, QString()}}, store.newStamp());
    return name;
}

QString StoreLongestMicroBlogPost() {
    emu::Member* demo = DemoMemberRecord();
    if (!demo) return {};
    // 140 Chinese characters: 280 bytes.
    const QString text = QStringLiteral("今天天气很好我们一家人去公园散步看到很多花开了").repeated(7).left(140);
    Emulator::instance().server().store().storeMicroBlog(
        *demo, {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), text, QString()});
    return text;
}

QString LongestDomainLabel() { return QStringLiteral("wonderfulworldwmwonderfulworld"); }
#endif

testing::AssertionResult WaitForFramedWindow(QWidget* window, int timeoutMs) {
    // A window manager frames and places a window in its own time, a maximised window takes its
    // place in steps, and Qt learns each step from events it handles later: a window shown again
    // reads as framed and placed at once, from its last showing, and one the manager has just
    // framed may read at the corner where the manager built its frame before moving it.
    QPointer<QWidget> framed = window;
    const bool managed = QGuiApplication::platformName() == QLatin1String("xcb");
    QString seen;
    std::optional<std::pair<XWindowPlace, QRect>> last;
    QElapsedTimer clock;
    clock.start();
    qint64 since = 0;
    // A window shown when the wait began and hidden since has closed itself (a capture window
    // that ends its own work): it will not settle, and nothing waits for it.
    const bool shownAtFirst = window->isVisible();
    bool closedItself = false;
    const auto settled = [&] {
        if (!framed) return true;
        if (shownAtFirst && !framed->isVisible()) return closedItself = true;
        QWindow* native = framed->windowHandle();
        const bool exposed = native && native->isExposed();
        seen = QStringLiteral("%1, %2, client area %3 (its native window's %4), frame %5")
                   .arg(framed->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                        exposed ? QStringLiteral("exposed") : QStringLiteral("not exposed"), RectText(framed->geometry()),
                        native ? RectText(native->geometry()) : QStringLiteral("none"), RectText(windowgeometry::FrameGeometry(framed)));
        if (!managed) return framed->frameGeometry().contains(framed->geometry());
        if (!framed->isVisible() || !native) return false;
        const std::optional<XWindowPlace> x = ReadXWindowPlace(framed);
        if (!x) return false;
        seen += QStringLiteral("; the X server: %1, client area %2, %3")
                    .arg(x->viewable ? QStringLiteral("on the screen") : QStringLiteral("not on the screen"), RectText(x->client),
                         x->extents ? QStringLiteral("frame extents %1,%2,%3,%4")
                                          .arg(x->extents->left())
                                          .arg(x->extents->top())
                                          .arg(x->extents->right())
                                          .arg(x->extents->bottom())
                                    : QStringLiteral("no frame extents"));
        const bool wantsFrame = !(framed->windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint));
        const bool agreed = exposed && x->viewable && (!wantsFrame || x->extents) && native->geometry() == x->client &&
                            framed->geometry() == x->client && (!x->extents || native->frameMargins() == *x->extents);
        if (!agreed) {
            last.reset();
            return false;
        }
        const std::pair<XWindowPlace, QRect> now{*x, native->frameGeometry()};
        if (last != now) {
            last = now;
            since = clock.elapsed();
            return false;
        }
        return clock.elapsed() - since >= kSettledMs;
    };
    if (WaitUntil(settled, timeoutMs)) {
        if (closedItself)
            return testing::AssertionFailure() << "the window \"" << framed->windowTitle().toStdString() << "\" was hidden before it settled";
        QCoreApplication::processEvents();
        return testing::AssertionSuccess();
    }
    const QString said = QStringLiteral("the window \"%1\" was not placed and settled in %2 ms: %3")
                             .arg(framed ? framed->windowTitle() : QString())
                             .arg(timeoutMs)
                             .arg(seen);
    SayGaveUp(said);
    return testing::AssertionFailure() << said.toStdString();
}

int VisitWindows(const std::function<void()>& open, const std::function<void(QWidget*)>& visit, int timeoutMs) {
    // Guarded: a dialog on the stack often takes the place of the one closed before it, and a
    // plain pointer would take the new one for the old.
    QList<QPointer<QWidget>> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) before << w;
    QList<QPointer<QWidget>> seen;  // shown once, visited at the next look
    QList<QPointer<QWidget>> visited;
    bool visiting = false;
    int count = 0;
    const auto look = [&] {
        if (visiting) return;
        // Guarded too: a visit runs the event loop, and a window deleted meanwhile (the login
        // window going once the main window stands) would be read after it went.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
        for (const QPointer<QWidget>& guarded : windows) {
            QWidget* w = guarded.data();
            if (!w || !w->isVisible() || before.contains(w) || visited.contains(w)) continue;
            const Qt::WindowType type = w->windowType();
            if (type != Qt::Window && type != Qt::Dialog) continue;
            if (!seen.contains(w)) {
                seen << w;
                continue;
            }
            visited << w;
            ++count;
            visiting = true;
            {
                QPointer<QWidget> framed = w;
                WaitForFramedWindow(w, timeoutMs);
                // Gone, or closed by itself meanwhile: nothing of it is left to look at.
                if (!framed || !framed->isVisible()) {
                    visiting = false;
                    continue;
                }
            }
            visit(w);
            visiting = false;
            const QPointer<QWidget> closing = w;
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            else w->close();
            // A window that stays open would hold its opener's exec() for ever: the test fails
            // instead, and the window is hidden, which ends the exec().
            if (closing && closing->isModal() && closing->isVisible()) {
                ADD_FAILURE() << "the visited window \"" << closing->windowTitle().toStdString() << "\" did not close";
                closing->hide();
            }
        }
    };
    const ModalAnswerer answering([&](QWidget* w) { return seen.contains(w) || visited.contains(w); });
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, look);
    timer.start(50);
    open();
    if (!WaitUntil([&] { return count > 0; }, timeoutMs)) {
        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << QStringLiteral("\"%1\"%2").arg(w->windowTitle(), before.contains(w) ? QStringLiteral(" (open before)") : QString());
        const QWidget* modal = QApplication::activeModalWidget();
        SayGaveUp(QStringLiteral("no window came up in %1 ms; shown: %2; the active modal window: %3")
                      .arg(timeoutMs)
                      .arg(shown.isEmpty() ? QStringLiteral("none") : shown.join(QStringLiteral(", ")),
                           modal ? QStringLiteral("\"%1\"").arg(modal->windowTitle()) : QStringLiteral("none")));
    }
    // A window shown after open returned gets its visit here too.
    look();
    return count;
}

QList<const QWidget*> FloatingBoxes(const QWidget* window) {
    QList<const QWidget*> boxes;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (dynamic_cast<const TeachPanel*>(w) || w->objectName() == QLatin1String("hintBox")) boxes << w;
    }
    return boxes;
}

void KeepScreenshot(const QWidget* window) {
    static int turn = 0;
    QScreen* screen = window->screen();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->isWindow() || !window->isVisible() || !screen) return;
    // A window not yet drawn is kept as far as it is drawn: the picture is for the eye, not a check.
    if (!QTest::qWaitForWindowExposed(window->windowHandle())) return;
    QCoreApplication::processEvents();
    const QImage shot = screen->grabWindow(0).toImage().copy(windowgeometry::FrameGeometry(window));
    QString title = window->windowTitle();
    title.replace(QRegularExpression(QStringLiteral("[/\\s]")), QStringLiteral("_"));
    const QSize size = screen->size();
    shot.save(qEnvironmentVariable("TAVOLIN_BUILD_DIR", QDir::currentPath()) +
              QStringLiteral("/tour-xcb-%1x%2-%3-%4.png").arg(size.width()).arg(size.height()).arg(++turn, 2, 10, QLatin1Char('0')).arg(title));
}

QStringList WindowProblems(const QWidget* window) {
    KeepScreenshot(window);
    QStringList out;
    const QString title = window->windowTitle() + QStringLiteral(": ");
    for (const QString& p : layoutchecks::LayoutProblems(window)) out << title + p;
    for (const QString& p : layoutchecks::Overlaps(window, FloatingBoxes(window))) out << title + p;
    for (const QString& p : layoutchecks::NearerControlProblems(window, FloatingBoxes(window))) out << title + p;
    for (const QString& p : ScreenProblems(window)) out << title + p;
    for (const QString& p : SpreadProblems(window)) out << title + p;
    // Bars side by side only: an idle horizontal bar still stands in the crop (its panning bars,
    // always shown) and in the file manager (a few pixels), and is checked where it was mended.
    for (const QString& p : ScrollBarProblems(window, false)) out << title + p;
    return out;
}

namespace {
// How far a horizontal bar moves its view, in pixels: its range, but for a table or tree that
// scrolls by whole columns, whose bar counts columns (4 steps may carry a column of 600 px).
int HorizontalReach(const QScrollBar* bar) {
    const int range = bar->maximum() - bar->minimum();
    for (const QWidget* up = bar->parentWidget(); up; up = up->parentWidget()) {
        const auto* view = qobject_cast<const QAbstractItemView*>(up);
        if (!view || view->horizontalScrollBar() != bar) continue;
        if (view->horizontalScrollMode() != QAbstractItemView::ScrollPerItem) return range;
        const QHeaderView* header = nullptr;
        if (const auto* table = qobject_cast<const QTableView*>(view)) header = table->horizontalHeader();
        if (const auto* tree = qobject_cast<const QTreeView*>(view)) header = tree->header();
        return header ? std::max(0, header->length() - view->viewport()->width()) : range;
    }
    return range;
}
}  // namespace

QStringList ScrollBarProblems(const QWidget* window, bool idleBars) {
    QStringList out;
    const auto shown = [window](const QWidget* w) { return w->isVisibleTo(window) && w->width() > 0 && w->height() > 0; };
    for (const QScrollBar* bar : window->findChildren<QScrollBar*>()) {
        if (!shown(bar)) continue;
        const int reach = HorizontalReach(bar);
        if (idleBars && bar->orientation() == Qt::Horizontal && reach < kUselessBarRange)
            out << QStringLiteral("%1 shows a horizontal scroll bar with a range of %2, which moves nothing worth a bar")
                       .arg(layoutchecks::Describe(bar))
                       .arg(reach);
        // The areas whose scrolled content holds the bar (not the area's own bars, which lie
        // beside its viewport).
        for (const QWidget* up = bar->parentWidget(); up && up != window; up = up->parentWidget()) {
            const auto* area = qobject_cast<const QAbstractScrollArea*>(up);
            if (!area || !area->viewport()->isAncestorOf(bar)) continue;
            const QScrollBar* own = bar->orientation() == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
            if (own && shown(own))
                out << QStringLiteral("%1 shows a %2 scroll bar inside the scrolled content of %3, which shows its own beside it")
                           .arg(layoutchecks::Describe(bar),
                                bar->orientation() == Qt::Vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal"),
                                layoutchecks::Describe(area));
        }
    }
    return out;
}

QStringList SpreadProblems(const QWidget* window) {
    if (!window->isWindow() || !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return {};
    // Room a layout's margins and a centred content's halves leave; beyond it a side stands empty.
    constexpr int kSlackPx = 64;
    QStringList out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // A panel: half the window's width and a quarter of its height or more (a canvas, a page, a
        // tutorial), not a scroll bar.
        if (!w->isVisibleTo(window) || qobject_cast<const QAbstractSlider*>(w) || w->width() < window->width() / 2 ||
            w->height() < window->height() / 4)
            continue;
        const QRect r = windowgeometry::RectInWindow(w);
        const int left = r.left(), right = window->width() - 1 - r.right();
        // Room beside it that holds controls (a command column beside a table) is used, not empty.
        const QRect beside(r.right() + 1, r.top(), right, r.height());
        if (right > left + kSlackPx && windowgeometry::ControlsUnder(window, beside, w).isEmpty())
            out << QStringLiteral("%1 stands at x %2-%3 of a maximised frame %4 px wide: %5 px empty at its right, %6 at its left")
                       .arg(layoutchecks::Describe(w))
                       .arg(r.left())
                       .arg(r.right())
                       .arg(window->width())
                       .arg(right)
                       .arg(left);
    }
    return out;
}

namespace {

// How far a frame may lie off its place: halves of odd sizes and a frame a pixel or two other than
// the usual one.
constexpr int kPlacePx = 4;

QString Side(Qt::Orientation o, int offBy) {
    if (o == Qt::Horizontal) return offBy < 0 ? QStringLiteral("left of") : QStringLiteral("right of");
    return offBy < 0 ? QStringLiteral("above") : QStringLiteral("below");
}

}  // namespace

QStringList PlaceProblems(const QWidget* window) {
    const QScreen* screen = window->screen();
    // A frameless worker window (the capture of a page) shows for a moment and takes no input. A
    // message box may size itself again after it shows and then stand off its owner's centre by
    // up to half the change: the planted rows of the room rule hold message boxes meanwhile.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->isWindow() || !window->isVisible() || !screen ||
        (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) || (window->windowFlags() & Qt::FramelessWindowHint) ||
        qobject_cast<const QMessageBox*>(window))
        return {};
    // The frame as the window system tells it, once the window manager has drawn it (a title bar).
    WaitForFramedWindow(const_cast<QWidget*>(window));
    const windowgeometry::Placement* placement = windowgeometry::Placement::find(window);
    if (!placement) return {window->windowTitle() + QStringLiteral(" opened without the room rule's placement")};
    const windowgeometry::PlaceKind kind = placement->kind();
    // Its own code moved it before it showed: a place of its own sum, which the room rule keeps
    // only within the screen.
    if (kind == windowgeometry::PlaceKind::WhereItStands)
        return {window->windowTitle() + QStringLiteral(" opens where its own code moved it, at %1, asking the room rule for no kind of place")
                                            .arg(RectText(windowgeometry::FrameGeometry(window)))};
    const QRect room = screen->availableGeometry();
    const QRect frame = windowgeometry::FrameGeometry(window);
    const QWidget* owner = kind == windowgeometry::PlaceKind::OverOwner && window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (owner && !owner->isVisible()) owner = nullptr;
    const QRect over = owner ? windowgeometry::FrameGeometry(owner) : room;
    // How far it stands off its place on each axis, and what its place is, in words.
    QPoint off;
    QString place;
    switch (kind) {
    case windowgeometry::PlaceKind::OverOwner:
    case windowgeometry::PlaceKind::OverScreen:
        off = frame.center() - over.center();
        place = QStringLiteral("%1's centre (%2)")
                    .arg(owner ? QStringLiteral("its owner \"%1\"").arg(owner->windowTitle()) : QStringLiteral("the screen's room"), RectText(over));
        break;
    case windowgeometry::PlaceKind::BesideCommand:
        off = frame.topLeft() - placement->spot();
        place = QStringLiteral("the spot beside its command (%1,%2)").arg(placement->spot().x()).arg(placement->spot().y());
        break;
    case windowgeometry::PlaceKind::BelowSpot:
        off = QPoint(frame.center().x() - placement->spot().x(), frame.top() - placement->spot().y());
        place = QStringLiteral("the spot its frame's top is centred at (%1,%2)").arg(placement->spot().x()).arg(placement->spot().y());
        break;
    case windowgeometry::PlaceKind::WhereItStands:
        break;
    }
    QStringList out;
    const auto axis = [&](Qt::Orientation o, int offBy, int nearEdge, int roomNear, int farEdge, int roomFar) {
        if (std::abs(offBy) <= kPlacePx) return;
        // Moved into the room: right or down off a near edge it touches, left or up off a far one.
        constexpr int kTouchPx = 2;
        if ((offBy > 0 && std::abs(nearEdge - roomNear) <= kTouchPx) || (offBy < 0 && std::abs(farEdge - roomFar) <= kTouchPx)) return;
        out << QStringLiteral("%1 opens with its frame at %2, %3 px %4 %5, touching no edge of the screen's room %6")
                   .arg(window->windowTitle(), RectText(frame))
                   .arg(std::abs(offBy))
                   .arg(Side(o, offBy), place, RectText(room));
    };
    axis(Qt::Horizontal, off.x(), frame.left(), room.left(), frame.right(), room.right());
    axis(Qt::Vertical, off.y(), frame.top(), room.top(), frame.bottom(), room.bottom());
    return out;
}

QStringList OpeningProblems(const QWidget* window) { return WindowProblems(window) + PlaceProblems(window); }

QStringList ScreenProblems(const QWidget* w) {
    const QScreen* screen = w->screen();
    if (!w->isVisible() || !screen) return {};
    QStringList out;
    const QRect room = screen->availableGeometry();
    const QRect at = w->isWindow() ? windowgeometry::FrameGeometry(w) : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (!room.contains(at))
        out << QStringLiteral("%1 lies at %2, not within the screen's available area %3")
                   .arg(layoutchecks::Describe(w), RectText(at), RectText(room));
    // The frame as the window system has drawn it: Qt's copy of it may lag or differ by the few
    // pixels a frame's sides are reckoned off.
    else if (w->isWindow() && QGuiApplication::platformName() == QLatin1String("xcb"))
        if (const std::optional<XWindowPlace> x = ReadXWindowPlace(w); x && x->viewable && x->extents)
            if (const QRect drawn = x->client.marginsAdded(*x->extents); !room.contains(drawn))
                out << QStringLiteral("%1 lies at %2 as the window system draws it (its client area at %3; Qt has that at %4, its "
                                      "frame at %5), not within the screen's available area %6")
                           .arg(layoutchecks::Describe(w), RectText(drawn), RectText(x->client), RectText(w->geometry()),
                                RectText(windowgeometry::FrameGeometry(w)), RectText(room));
    if (!w->isWindow()) {
        // What the parents let show of it, in its own coordinates.
        QRect seen = w->rect();
        for (const QWidget* c = w; !c->isWindow(); c = c->parentWidget())
            seen &= QRect(w->mapFrom(c->parentWidget(), QPoint(0, 0)), c->parentWidget()->size());
        if (seen != w->rect())
            out << QStringLiteral("%1 shows only %2 of itself in its window").arg(layoutchecks::Describe(w), RectText(seen));
    }
    return out;
}

}  // namespace testsupport
