// What a member sees of a few texts and windows, on the screen the test runs on: the domain row
// shows a domain of the longest label whole, the description editor ends a long description with
// an ellipsis, the domain registration's notes break between words as the message boxes do, and
// the login window opens with its frame in the screen's middle and stays until the main window is
// on the screen, and the registration window opens over it.
#include "hostedfiles/ui/descriptioneditorwindow.h"
#include "login/ui/loginwindow.h"
#include "login/ui/registrationwindow.h"
#include "mainwindow/ui/sitewindow.h"
#include "platform/serviceconfig.h"
#include "platform/ui/labeltext.h"
#include "platform/ui/windowgeometry.h"
#include "siteoptions/ui/domainregistrationwindow.h"
#include "siteoptions/ui/webmastercertificatewindow.h"
#include "state/loginstate.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/layoutchecks.h"
#include "support/rendererlimit.h"
#include "support/waitsaid.h"
#include "support/windowtour.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <optional>

using namespace testsupport;

namespace {

[[maybe_unused]] const bool kDisplayRendererLimit = LimitRendererProcesses();

class DomainRow : public MainWindowTest {};

// Domains of 4, 16 and 30 letters, the widest letters among them: the whole address is drawn
// within the caption, which ends before the first button after it and within the tool row.
TEST_F(DomainRow, ShowsADomainOfTheLongestLabelWhole) {
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitForSettledMainWindow(main));
    for (const QString& label : {QStringLiteral("abcd"), QString(16, QLatin1Char('w')), LongestDomainLabel(), QString(30, QLatin1Char('w')),
                                 QString(30, QLatin1Char('m'))}) {
        SCOPED_TRACE(label.toStdString());
        SetLoginField(12, label);
        main->ShowRegisteredDomain();
        QCoreApplication::processEvents();
        const QLabel* caption = main->labDomainName;
        const QString domain = QStringLiteral("www.") + label + QLatin1Char('.') + serviceconfig::current().domain;
        EXPECT_EQ(caption->text(), domain);
        const double needed = QFontMetricsF(caption->font()).horizontalAdvance(domain);
        EXPECT_LE(needed, caption->contentsRect().width()) << "drawn " << needed << " px wide in " << caption->width();
        // Smaller where it must be, never below what a member reads.
        EXPECT_GE(QFontInfo(caption->font()).pixelSize(), layoutchecks::kSmallestTextPx);
        const QRect at = caption->geometry();
        EXPECT_LE(at.right(), main->picToolsFrame->width() - 1);
        for (const QPushButton* b : {main->cmdEncrypt, main->cmdViewMySite, main->cmdOpenTeach, main->cmdCloseTeach, main->cmdSetUserInfo})
            if (b->isVisibleTo(main)) {
                EXPECT_LT(caption->x() + needed, b->x()) << b->text().toStdString();
            }
        EXPECT_EQ(layoutchecks::Overlaps(main, {caption}).join(QLatin1Char('\n')).toStdString(), "");
        KeepScreenshot(main);
    }
}

// The current description on the editor's one line: whole where it fits, else cut at its right
// end with an ellipsis and whole in the tool tip.
class DescriptionLine : public DataRootTest {};

TEST_F(DescriptionLine, ALongDescriptionEndsWithAnEllipsisAndShowsWholeInItsTip) {
    DescriptionEditorWindow w;
    w.show();
    WaitForFramedWindow(&w);
    const struct {
        QString text;
        bool fits;
    } cases[] = {
        {QStringLiteral("春天"), true},
        {QStringLiteral("周末去爬山看云海日出照片"), true},
        {QStringLiteral("一二三四五六七八九十一二三四五"), false},  // 15 Chinese characters: 30 bytes, the most
        {QString(30, QLatin1Char('W')), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        w.showCurrentMemo(c.text);
        const QString shown = w.labMemo->text();
        const bool fits = QFontMetricsF(w.labMemo->font()).horizontalAdvance(c.text) <= w.labMemo->contentsRect().width();
        if (c.fits) {
            ASSERT_TRUE(fits) << "a planted short text that does not fit";
        }
        if (fits) {
            EXPECT_EQ(shown, c.text);
            EXPECT_EQ(w.labMemo->toolTip(), QString());
        } else {
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(c.text.startsWith(shown.chopped(1))) << shown.toStdString();
            EXPECT_LE(QFontMetricsF(w.labMemo->font()).horizontalAdvance(shown), w.labMemo->contentsRect().width());
            EXPECT_EQ(w.labMemo->toolTip(), c.text);
        }
        EXPECT_EQ(WindowProblems(&w).join(QLatin1Char('\n')).toStdString(), "");
    }
}

// The registration dialog's notes break as a message box breaks a text: no word across two lines.
class RegistrationNotes : public EmulatorTest {};

TEST_F(RegistrationNotes, BreakBetweenWordsAsTheMessageBoxesDo) {
    DomainRegistrationWindow w;
    w.show();
    WaitForFramedWindow(&w);
    const QList<BrokenLabel*> notes = w.findChildren<BrokenLabel*>();
    ASSERT_GE(notes.size(), 4);
    const QStringList words = {QStringLiteral("网络"), QStringLiteral("其他"), QStringLiteral("域名"), QStringLiteral("用户名"),
                               QStringLiteral("空间"), QStringLiteral("续费"), QStringLiteral("手机"), QStringLiteral("注册")};
    int lines = 0;
    for (const BrokenLabel* note : notes) {
        const QStringList shown = note->text().split(QLatin1Char('\n'));
        lines += int(shown.size());
        const QString whole = note->wholeText();
        // What the lines hold is the note, its breaks' spaces left out.
        EXPECT_EQ(shown.join(QString()).remove(QLatin1Char(' ')), QString(whole).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')));
        for (const QString& word : words) {
            qsizetype inLines = 0;
            for (const QString& line : shown) inLines += line.count(word);
            EXPECT_EQ(inLines, QString(whole).remove(QLatin1Char('\n')).count(word)) << word.toStdString() << " broken in: "
                                                                                   << note->text().toStdString();
        }
    }
    // The long notes run over several lines.
    EXPECT_GT(lines, int(notes.size()));
    EXPECT_EQ(WindowProblems(&w).join(QLatin1Char('\n')).toStdString(), "");
    // Dragged larger or as small as it goes, its notes show whole and their lines clear of the next.
    for (const QSize size : {QSize(520, 600), QSize(700, 480), QSize(461, 418), QSize(1, 1)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        w.resize(size);
        EXPECT_TRUE(WaitForFramedWindow(&w));
        EXPECT_EQ(WindowProblems(&w).join(QLatin1Char('\n')).toStdString(), "");
    }

    // The same note at a narrower width breaks again, still between words.
    BrokenLabel* longest = notes.back();
    longest->resize(longest->width() * 2 / 3, longest->heightForWidth(longest->width() * 2 / 3));
    for (const QString& line : longest->text().split(QLatin1Char('\n')))
        EXPECT_FALSE(line.endsWith(QStringLiteral("网")) || line.endsWith(QStringLiteral("其"))) << longest->text().toStdString();
}

// The login window stays until the main window is on the screen: when it goes, the main window is
// exposed, so the screen never shows neither.
class LoginToMain : public MainWindowTest {};

// On the member's display, where the window manager draws the frames: the login window's frame,
// title bar included, in the middle of the screen's room; and the dialogs opened after it, which
// the manager frames otherwise (a resizable window has a handle at its foot, the fixed-size login
// window none), still open centred over their owner.
TEST_F(LoginToMain, TheLoginWindowsFrameStandsInTheScreensMiddleAndTheDialogsAfterItOverTheirOwner) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "the window manager draws the frames on xcb";
    QPointer<frmLogin> login = ShowLoginWindow();
    ASSERT_TRUE(login);
    ASSERT_TRUE(WindowShown(login.data()));
    WaitForFramedWindow(login.data());
    // Its frame as the window system tells it, once the manager has drawn it (a title bar).
    const auto frameOf = [](const QWidget* w) { return w->windowHandle()->frameGeometry(); };
    ASSERT_TRUE(WaitUntil([&] { return login && frameOf(login).top() < login->geometry().top() - 9; }, 30000))
        << "no title bar drawn: frame " << frameOf(login).y() << ", client area " << login->geometry().y();
    const QRect room = login->screen()->availableGeometry();
    constexpr int kOffPx = 3;
    const auto offCentre = [&] {
        const QPoint off = frameOf(login).center() - room.center();
        return std::max(std::abs(off.x()), std::abs(off.y()));
    };
    // The place it keeps: the rule places it again once the manager tells the frame it drew.
    EXPECT_EVENTUALLY(offCentre() <= kOffPx) << "the frame " << frameOf(login).x() << "," << frameOf(login).y() << " "
                                             << frameOf(login).width() << "x" << frameOf(login).height() << " stands "
                                             << (frameOf(login).center() - room.center()).x() << ","
                                             << (frameOf(login).center() - room.center()).y() << " px off the room's centre";
    KeepScreenshot(login.data());

    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitForSettledMainWindow(main));
    QStringList problems;
    const auto lookAt = [&](QWidget* w) {
        w->show();
        WaitForFramedWindow(w);
        problems << PlaceProblems(w);
        KeepScreenshot(w);
        w->close();
    };
    {
        DomainRegistrationWindow registration(main);
        lookAt(&registration);
    }
    {
        WebmasterCertificateWindow certificate(main);
        lookAt(&certificate);
    }
    QStringList titles;
    VisitWindows([main] { main->cmdEdit.value(4)->click(); }, [&](QWidget* w) {
        titles << w->windowTitle();
        problems << PlaceProblems(w);
    });
    EXPECT_TRUE(titles.contains(QStringLiteral("区域设置"))) << titles.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}

// The registration window, which asks to open over its owner, opens with its frame centred over
// the login window's wherever the member moved that, moved only as far as the screen's room makes
// it (on the member's display, where the window manager draws the frames).
TEST_F(LoginToMain, TheRegistrationWindowOpensCentredOverTheLoginWindowWhollyOnTheScreen) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "the window manager draws the frames on xcb";
    QPointer<frmLogin> login = ShowLoginWindow();
    ASSERT_TRUE(login);
    ASSERT_TRUE(WindowShown(login.data()));
    WaitForFramedWindow(login.data());
    const QRect room = login->screen()->availableGeometry();
    const int loginWidth = windowgeometry::FrameGeometry(login.data()).width();
    QStringList problems;
    // Where it opened (the screen's middle), the room's corner, the room's right edge.
    const std::optional<QPoint> places[] = {std::nullopt, room.topLeft(), QPoint(room.right() + 1 - loginWidth, room.top() + 40)};
    for (const std::optional<QPoint>& at : places) {
        if (at) {
            // Moved by what its frame lacks of the place: a move made before Qt has heard of the
            // frame places the client area there instead, and is made again by the difference.
            for (int tries = 0; tries < 3 && windowgeometry::FrameGeometry(login.data()).topLeft() != *at; ++tries) {
                login->move(login->pos() + (*at - windowgeometry::FrameGeometry(login.data()).topLeft()));
                WaitForFramedWindow(login.data());
                WaitUntil([&] { return windowgeometry::FrameGeometry(login.data()).topLeft() == *at; }, 5000);
            }
            ASSERT_EQ(windowgeometry::FrameGeometry(login.data()).topLeft(), *at);
        }
        frmRegister registration(login.data());
        registration.show();
        WaitForFramedWindow(&registration);
        problems << PlaceProblems(&registration) << ScreenProblems(&registration);
        KeepScreenshot(&registration);
        registration.close();
    }
    frmLogin::unload();
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(LoginToMain, TheLoginWindowStaysUntilTheMainWindowIsOnTheScreen) {
    QPointer<frmLogin> login = ShowLoginWindow();
    ASSERT_TRUE(login);
    struct Watch : QObject {
        int hides = 0;
        bool mainShownThen = false;  // at its last hiding, as it went
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) {
                ++hides;
                const frm个人网站* main = frm个人网站::loaded();
                mainShownThen = main && main->isVisible() && main->windowHandle() && main->windowHandle()->isExposed();
            }
            return false;
        }
    } watch;
    login->installEventFilter(&watch);
    ASSERT_TRUE(LogInDemoMember());
    EXPECT_EVENTUALLY(!login);
    EXPECT_GE(watch.hides, 1);
    EXPECT_TRUE(watch.mainShownThen);
    ASSERT_TRUE(frm个人网站::loaded());
    EXPECT_TRUE(frm个人网站::loaded()->isVisible());
}

}  // namespace
