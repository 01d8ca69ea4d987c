// What a window tells at the end of its work, as the member sees it on the screen the test runs on
// (ctest runs this program offscreen at 1366x768 and 1024x768, and on the member's display): a
// please-wait panel is gone from the screen before the box that tells the outcome shows, and the
// upload run's result line shows whole wherever the member has scrolled the window.
#include "albums/albums_api.h"
#include "albums/loadalbumlist.h"
#include "albums/ui/uploadwindow.h"
#include "foundation/settings.h"
#include "hostedfiles/singlefileupload.h"
#include "hostedfiles/ui/singlefileuploadwindow.h"
#include "mainwindow/ui/sitewindow.h"
#include "platform/prompts.h"
#include "platform/ui/windowgeometry.h"
#include "siteoptions/ui/musicsettingswindow.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/singlefileuploadlabels.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/fixtures.h"
#include "support/layoutchecks.h"
#include "support/waitsaid.h"
#include "support/windowtour.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <utility>

using namespace testsupport;

namespace {

class ResultsInSight : public MainWindowTest {
protected:
    // The demo member, given an album of pictures, logged in: the main window, or null.
    frm个人网站* logInWithAlbum() {
        album = StoreTwoPageAlbum();
        return !album.isEmpty() && LogInDemoMember() ? frm个人网站::loaded() : nullptr;
    }
    QString album;
};

// Looks at the windows as each message box is asked, then answers from the test's script.
class LookingPrompts : public ForwardingPrompts {
public:
    LookingPrompts(ScriptedPrompts& answers, std::function<void(const QString&)> look)
        : ForwardingPrompts(answers), m_look(std::move(look)) {}

    int msgBox(const QString& text, int style, const QString& title) override {
        m_look(text);
        return ForwardingPrompts::msgBox(text, style, title);
    }

private:
    std::function<void(const QString&)> m_look;
};

// What the screen shows of window at the place of a wait panel's text.
QImage ScreenAt(const QWidget* window, const QLabel* text) {
    const QRect r = windowgeometry::RectInWindow(text);
    return window->screen()->grabWindow(window->winId(), r.x(), r.y(), r.width(), r.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A window's please-wait panel as the screen shows it while a call runs: drawn at once over the
// window, then hidden again, repainted away; the screen's picture of its text then.
QImage PanelDrawn(QWidget* window, QWidget* panel, const QLabel* text) {
    panel->show();
    panel->raise();
    panel->repaint();
    const QImage drawn = ScreenAt(window, text);
    panel->hide();
    window->repaint();
    return drawn;
}

// A PNG of a few pixels, for a replacement.
QString SmallPng(const QString& path) {
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 40));
    return picture.save(path, "PNG") ? path : QString();
}

// Each window whose please-wait panel stands while a call runs and whose outcome a box tells: at
// the moment the box is asked the panel is hidden and the screen no longer shows it (what the
// screen shows at its text's place is no longer its text). A panel planted drawn is seen.
TEST_F(ResultsInSight, APleaseWaitPanelIsGoneFromTheScreenBeforeTheBoxThatTellsTheOutcome) {
    frm个人网站* main = logInWithAlbum();
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitForSettledMainWindow(main));
    ASSERT_FALSE(LoginField(12).isEmpty());
    SetUserSetting(UcsHintScreenshotSingle, QStringLiteral("1"));

    // The boxes asked while a window's panel was to be gone, each with what was wrong then.
    QStringList boxes, wrong;
    const auto watch = [&](QWidget* window, QWidget* panel, const QLabel* text) {
        const QImage drawn = PanelDrawn(window, panel, text);
        // The check sees a panel left drawn.
        panel->show();
        panel->raise();
        panel->repaint();
        EXPECT_EQ(ScreenAt(window, text), drawn);
        panel->hide();
        window->repaint();
        EXPECT_NE(ScreenAt(window, text), drawn);
        return [&boxes, &wrong, window, panel, text, drawn](const QString& box) {
            boxes << box;
            if (!panel->isHidden()) wrong << box + QStringLiteral(": the panel is shown");
            else if (ScreenAt(window, text) == drawn) wrong << box + QStringLiteral(": the panel is still drawn");
        };
    };

    {
        SCOPED_TRACE("the music editor's publish: 正在提交数据，请您稍候...");
        boxes.clear();
        wrong.clear();
        const int seen = VisitWindows([main] { main->cmdSetMusic->click(); }, [&](QWidget* window) {
            auto* w = dynamic_cast<MusicSettingsWindow*>(window);
            ASSERT_TRUE(w);
            const auto* text = w->picNetToService->findChild<QLabel*>();
            ASSERT_TRUE(text);
            ASSERT_EQ(text->text(), QStringLiteral("正在提交数据，请您稍候..."));
            const LookingPrompts looking(prompts, watch(w, w->picNetToService, text));
            w->txtMusicURL->setPlainText(QStringLiteral("http://music.test/song.wma"));
            w->cmdOK->click();
            KeepScreenshot(w);
        });
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(boxes, QStringList{QStringLiteral("网站更新成功！")});
        EXPECT_EQ(wrong.join(QLatin1Char('\n')).toStdString(), "");
    }

    ASSERT_TRUE(LoadAlbumList());
    ASSERT_TRUE(LoadAlbumFileList(album));
    ASSERT_GT(AlbumFiles.rows(), 0);
    const QString stored = AlbumFiles.value(0, 9);
    const QString address = AlbumFiles.value(0, 0);
    const QString local = SmallPng(root() + QStringLiteral("/new.png"));
    ASSERT_FALSE(local.isEmpty());
    const struct {
        const char* name;
        QString webPath;
        QString box;
    } replacements[] = {
        {"a replacement the service takes", address, QStringLiteral("上传成功!")},
        {"one it refuses", QString(address).replace(stored, QStringLiteral("nosuch.png")), ReplacementFailureMessage(QStringLiteral("Error_0002"))},
    };
    for (const auto& r : replacements) {
        SCOPED_TRACE(std::string("the replacement of one file: 正在上传，请您稍候... ") + r.name);
        boxes.clear();
        wrong.clear();
        frm上传单个文件Labels::labIndex = QStringLiteral("0");
        frm上传单个文件Labels::labWebDir = album;
        frm上传单个文件Labels::labFileName = stored.chopped(4);
        frm上传单个文件Labels::labWebPath = r.webPath;
        SingleFileUploadWindow w(main);
        w.show();
        ASSERT_TRUE(WindowShown(&w));
        WaitForFramedWindow(&w);
        const LookingPrompts looking(prompts, watch(&w, w.picWait, w.labUploadFinish));
        prompts.answerText(local);
        w.cmdSearch_Click();
        w.cmdUploadFiles->click();
        EXPECT_EQ(boxes, QStringList{r.box});
        EXPECT_EQ(wrong.join(QLatin1Char('\n')).toStdString(), "");
        w.close();
    }
    {
        SCOPED_TRACE("the upload window's selection refused: 正在读取本地数据，读取完成后…");
        boxes.clear();
        wrong.clear();
        // A file named as a picture that holds none.
        const QString broken = root() + QStringLiteral("/broken.jpg");
        testsupport::writeFile(broken, "no picture at all");
        const int seen = VisitWindows([main] { main->cmdUploadPic->click(); }, [&](QWidget* window) {
            auto* u = dynamic_cast<UploadWindow*>(window);
            ASSERT_TRUE(u);
            const auto* text = u->picMsg->findChild<QLabel*>();
            ASSERT_TRUE(text);
            ASSERT_TRUE(text->text().startsWith(QStringLiteral("正在读取本地数据"))) << text->text().toStdString();
            const LookingPrompts looking(prompts, watch(u, u->picMsg, text));
            prompts.answerText(broken);
            u->cmdSearch[0]->click();
            KeepScreenshot(u);
        });
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(wrong.join(QLatin1Char('\n')).toStdString(), "");
    }
}

// The upload window's run panel, scrolled to the window's foot before the run and after it, with
// the tutorial open and closed, the window as it opened and lower: the result line
// ("上传完成，成功：…") shows whole, off the tutorial panel, at every position of the viewport's
// scroll bar; and the window's frame stands within the screen in each of these states.
TEST_F(ResultsInSight, TheUploadResultLineShowsWholeWhereverTheWindowIsScrolled) {
    frm个人网站* main = logInWithAlbum();
    ASSERT_TRUE(main);
    SetUserSetting(UcsHintScreenshotUpload, QStringLiteral("1"));
    const QString picture = SmallPng(root() + QStringLiteral("/up.png"));
    ASSERT_FALSE(picture.isEmpty());
    const int seen = VisitWindows([main] { main->cmdUploadPic->click(); }, [&](QWidget* window) {
        auto* w = dynamic_cast<UploadWindow*>(window);
        ASSERT_TRUE(w);
        w->cobAlbum->setCurrentIndex(w->cobAlbum->findText(album));
        ASSERT_EQ(w->cobAlbum->currentText(), album);
        const auto whole = [w](const char* where) {
            SCOPED_TRACE(where);
            const QRect line = windowgeometry::RectInWindow(w->labUploadFinish);
            EXPECT_EQ(windowgeometry::ShownRect(w->labUploadFinish, w), line) << layoutchecks::Describe(w->labUploadFinish).toStdString();
            if (w->teachpicTeach->isVisible()) {
                EXPECT_FALSE(line.intersects(windowgeometry::RectInWindow(w->teachpicTeach)))
                    << layoutchecks::Describe(w->labUploadFinish).toStdString();
            }
        };
        const int opened = w->height();
        const struct {
            const char* name;
            bool teach;
            int lower;  // pixels below the height it opened at
        } rows[] = {{"tutorial open", true, 0}, {"tutorial closed", false, 0}, {"tutorial open, lower", true, 150},
                    {"tutorial closed, lower", false, 150}};
        for (const auto& r : rows) {
            SCOPED_TRACE(r.name);
            if (w->height() != opened - r.lower) {
                w->setWindowState(Qt::WindowNoState);
                w->resize(w->width(), opened - r.lower);
                ASSERT_TRUE(WaitForFramedWindow(w));
                ASSERT_EVENTUALLY(w->height() == opened - r.lower) << w->height();
            }
            if (w->teachpicTeach->isVisible() != r.teach) (r.teach ? w->cmdOpenTeach : w->cmdCloseTeach)->click();
            ASSERT_EQ(w->teachpicTeach->isVisible(), r.teach);
            // Its frame within the screen, as the window system draws it, once the window has
            // followed.
            EXPECT_TRUE(WaitForFramedWindow(w));
            EXPECT_EVENTUALLY_EQ(ScreenProblems(w).join(QLatin1Char('\n')).toStdString(), "");
            prompts.answerText(picture);
            w->cmdSearch[0]->click();
            const bool scrolls = w->vscPicBox->isVisible() && w->vscPicBox->maximum() > 0;
            if (scrolls) w->vscPicBox->setValue(w->vscPicBox->maximum());
            w->cmdUploadFiles->click();
            ASSERT_EVENTUALLY(w->picWait->isVisible() && w->labUploadFinish->text().startsWith(QStringLiteral("上传完成，成功：1 个")))
                << w->labUploadFinish->text().toStdString();
            QCoreApplication::processEvents();
            whole("at the foot, as the run ends");
            KeepScreenshot(w);
            if (scrolls) {
                for (int v = w->vscPicBox->maximum(); v >= 0; v -= std::max(1, w->vscPicBox->singleStep())) {
                    w->vscPicBox->setValue(v);
                    whole(qPrintable(QStringLiteral("scrolled to %1").arg(v)));
                }
                w->vscPicBox->setValue(w->vscPicBox->maximum());
                whole("scrolled back to the foot");
            }
            // A new batch for the next row.
            w->cmdUploadAgain->click();
            ASSERT_FALSE(w->picWait->isVisible());
        }
    });
    EXPECT_EQ(seen, 1);
}

}  // namespace
