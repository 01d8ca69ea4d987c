// A member's large photo and a picture past the bound, as the member meets them on the screen the
// test runs on (on the member's display through the tour's xcb run): the real boxes that refuse a
// broken file and a picture too large show their texts whole where their window puts them, and a
// 24-megapixel photo chosen into an upload slot goes up and shows on the member's site.
#include "albums/ui/uploadwindow.h"
#include "foundation/htmltext.h"
#include "foundation/settings.h"
#include "imaging/ui/cropwindow.h"
#include "login/memberpages.h"
#include "mainwindow/ui/sitewindow.h"
#include "platform/prompts.h"
#include "platform/ui/webbrowser.h"
#include "state/loginstate.h"
#include "support/brokenpictures.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/fixtures.h"
#include "support/largepictures.h"
#include "support/waitsaid.h"
#include "support/windowtour.h"
#include "support/workwatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QScreen>
#include <QSet>

#include <utility>

using namespace testsupport;

namespace {

// On the member's kind of display, the whole screen as it shows now, kept in the build folder.
QImage KeepScreen(const QString& name) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !screen) return QImage();
    QCoreApplication::processEvents();
    const QImage shot = screen->grabWindow(0).toImage();
    const QSize size = screen->size();
    shot.save(qEnvironmentVariable("TAVOLIN_BUILD_DIR", QDir::currentPath()) +
              QStringLiteral("/pictures-xcb-%1x%2-%3.png").arg(size.width()).arg(size.height()).arg(name));
    return shot;
}

class LargePictures : public MainWindowTest {};

TEST_F(LargePictures, TheRefusalsShowWholeAndALargePhotoGoesUpAndShowsOnTheSite) {
    const QString album = StoreTwoPageAlbum();
    ASSERT_FALSE(album.isEmpty());
    ASSERT_TRUE(LogInDemoMember());
    frm个人网站* main = frm个人网站::loaded();
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitForSettledMainWindow(main));
    SetUserSetting(UcsHintScreenshotUpload, QStringLiteral("1"));

    const QString folder = root() + QStringLiteral("/pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString broken = folder + QStringLiteral("/broken.jpg");
    writeFile(broken, JpegOfKind(JpegKind::Progressive).left(300));
    const QString huge = folder + QStringLiteral("/p101mp.jpg");
    ASSERT_TRUE(WriteLargeJpeg(huge, {10001, 10000, false, false, false, 60}));
    const QString photo = folder + QStringLiteral("/p24mp-444.jpg");
    ASSERT_TRUE(WriteLargeJpeg(photo, {6000, 4000, true, true, false, 92}));

    QStringList problems, boxes, titles;
    QList<QImage> boxShots;
    const int seen = VisitWindows([main] { main->cmdUploadPic->click(); }, [&](QWidget* window) {
        auto* u = dynamic_cast<UploadWindow*>(window);
        ASSERT_TRUE(u) << window->windowTitle().toStdString();
        u->cobAlbum->setCurrentIndex(u->cobAlbum->findText(album));
        ASSERT_EQ(u->cobAlbum->currentText(), album);
        // A photo of many bytes goes up made smaller.
        u->chkPicZIP->setChecked(true);
        const RealBoxes real(prompts);
        // Each refusal's box as the member sees it over the upload window.
        const auto refused = [&](int slot, const QString& path, const QString& name) {
            prompts.answerText(path);
            const int shown = VisitWindows([u, slot] { u->cmdSearch[size_t(slot)]->click(); }, [&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_TRUE(box) << w->windowTitle().toStdString();
                // As the program wrote it, whatever lines the box breaks it into.
                boxes << box->text().remove(QRegularExpression(QStringLiteral("\\s")));
                titles << box->windowTitle();
                problems << OpeningProblems(box);
                const QImage screen = KeepScreen(name);
                if (!screen.isNull()) boxShots << screen.copy(box->frameGeometry());
            });
            EXPECT_EQ(shown, 1) << path.toStdString();
        };
        refused(0, broken, QStringLiteral("broken-box"));
        refused(1, huge, QStringLiteral("too-large-box"));
        prompts.answerText(photo);
        u->cmdSearch[2]->click();
        ASSERT_TRUE(u->logic.frame.slot[2].picViewVisible);
        // A chosen path longer than its box shows its end, the file's name, as a path box does.
        for (const QString& p : WindowProblems(u))
            if (!p.contains(QStringLiteral(": QLineEdit at ")) || !p.contains(folder)) problems << p;
        KeepScreen(QStringLiteral("photo-in-slot"));
        // The upload button at the canvas's foot, where the member goes to click it.
        if (u->vscPicBox->isVisible()) u->vscPicBox->setValue(u->vscPicBox->maximum());
        u->cmdUploadFiles->click();
        ASSERT_EVENTUALLY(u->picWait->isVisible() && u->labUploadFinish->text().startsWith(QStringLiteral("上传完成")))
            << u->labUploadFinish->text().toStdString();
        // The broken file was never sent; the slot emptied of the picture too large sends nothing.
        EXPECT_EQ(u->labUploadFinish->text(), QStringLiteral("上传完成，成功：1 个，失败：1 个。"));
        KeepScreen(QStringLiteral("photo-uploaded"));
    });
    EXPECT_EQ(seen, 1);
    const auto unbroken = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); };
    EXPECT_EQ(boxes, (QStringList{unbroken(QStringLiteral("错误！ broken.jpg：无效图片")),
                                  unbroken(QStringLiteral("错误！文件：") + huge +
                                           QStringLiteral(" 的图片太大（10001×10000 像素），请选择不超过 1 亿像素的图片。"))}));
    // One title for every refusal of a picture.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("提示"), QStringLiteral("提示")}));
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
    // The two boxes side by side, for the eye.
    if (boxShots.size() == 2) {
        QImage both(boxShots[0].width() + 24 + boxShots[1].width(), std::max(boxShots[0].height(), boxShots[1].height()),
                    QImage::Format_RGB32);
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawImage(0, 0, boxShots[0]);
        painter.drawImage(boxShots[0].width() + 24, 0, boxShots[1]);
        painter.end();
        const QSize size = QGuiApplication::primaryScreen()->size();
        both.save(qEnvironmentVariable("TAVOLIN_BUILD_DIR", QDir::currentPath()) +
                  QStringLiteral("/pictures-xcb-%1x%2-boxes-side-by-side.png").arg(size.width()).arg(size.height()));
    }

    // The member's album page on the site shows the photo, its picture loaded.
    WebBrowser site;
    site.resize(900, 640);
    site.setWindowTitle(QStringLiteral("网站"));
    site.show();
    ASSERT_TRUE(WindowShown(&site));
    site.Navigate(QStringLiteral("http://") + MemberFrameHost() + QStringLiteral("/album001.aspx?k1=") +
                  EncodeQueryValue(ServicePageMemberKey()) + QStringLiteral("&k2=") + EncodeQueryValue(album) +
                  QStringLiteral("&k3=") + EncodeQueryValue(LoginField(6)) + QStringLiteral("&k4=") +
                  EncodeQueryValue(ServicePageSiteKey()));
    // The photo's place on the page once its picture is loaded: "x,y,w,h" in the page's pixels.
    const QString placed =
        QStringLiteral("(function(){for(const p of document.querySelectorAll('.pic')){if(p.textContent.trim()===%1){"
                       "p.scrollIntoView({block:'center'});const i=p.querySelector('img');"
                       "if(!i.complete||i.naturalWidth===0)return '';const r=i.getBoundingClientRect();"
                       "return [r.x,r.y,r.width,r.height].map(Math.round).join(',');}}return '';})()")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{QStringLiteral("p24mp-444.jpg")}).toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1));
    QString at;
    EXPECT_EVENTUALLY(!(at = site.runScriptSync(placed).toString()).isEmpty(), 60000) << PageSeen(&site);
    // On the member's display, until the screen shows it painted: the photo's many colours where
    // its picture lies, not the page's ground.
    const QStringList r = at.split(QLatin1Char(','));
    if (QGuiApplication::platformName() == QLatin1String("xcb") && r.size() == 4) {
        const QPoint origin = site.mapToGlobal(QPoint(r[0].toInt(), r[1].toInt()));
        const auto colours = [&] {
            const QImage shown = site.screen()->grabWindow(0, origin.x(), origin.y(), r[2].toInt(), r[3].toInt()).toImage();
            QSet<QRgb> seen;
            for (int y = 0; y < shown.height(); y += 4)
                for (int x = 0; x < shown.width(); x += 4) seen.insert(shown.pixel(x, y));
            return seen.size();
        };
        EXPECT_EVENTUALLY(colours() > 50, 60000) << colours() << " colours where the photo lies, at " << at.toStdString();
    }
    KeepScreen(QStringLiteral("photo-on-site"));
}

// A camera's photo in the crop, as the member sees it: zoomed to its own size the view shows the
// enlarged copy with the sign that its sharp part is being read, then that part; 确定 reads the cut
// under the same sign, the commands waiting, and the ✕ still closes the window at once.
class CropReads : public DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        loginAs(QStringLiteral("alice"));
        QDir().mkpath(UserFolder + QStringLiteral("/temp"));
    }
};

TEST_F(CropReads, TheSignOfWorkStaysUntilTheSharpViewShowsAndTheWindowAnswers) {
    const QString photo = root() + QStringLiteral("/p24mp-444.jpg");
    ASSERT_TRUE(WriteLargeJpeg(photo, {6000, 4000, true, true, false, 92}));
    const QString out = UserFolder + QStringLiteral("/Cut1.jpg");
    HeldReads reads;
    CropWindow w(CropSource{photo, QSize(), QImage(), 350 * 15, 210 * 15, out});
    w.show();
    ASSERT_TRUE(WindowShown(&w));
    w.cobStep->setEditText(QString::number(6000.0 / w.imgPic->width(), 'g', 17));
    w.imgZoomIn_Click();
    ASSERT_EVENTUALLY(reads.held() == 1);
    EXPECT_TRUE(w.labReading->isVisible());
    KeepScreen(QStringLiteral("crop-reading"));

    reads.setOpen(true);
    ASSERT_EVENTUALLY(!w.readingView());
    EXPECT_TRUE(w.labReading->isHidden());
    EXPECT_FALSE(w.imgPic->detail().isNull());
    KeepScreen(QStringLiteral("crop-sharp"));

    reads.setOpen(false);
    w.cmdOK_Click();
    ASSERT_EVENTUALLY(reads.held() == 1);
    EXPECT_TRUE(w.labReading->isVisible());
    EXPECT_FALSE(w.cmdOK->isEnabled());
    KeepScreen(QStringLiteral("crop-cutting"));
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.readingCut());
    reads.setOpen(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.cut());
    EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
