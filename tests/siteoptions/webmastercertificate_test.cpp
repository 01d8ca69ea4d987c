// The webmaster certificate: its texts, the proposed file name and extension rule, the scratch
// file's place and safety, the congratulation movie playing on it with no panel of the Flash
// player, and the save from the window to a JPEG file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <QJsonDocument>
#include <QJsonObject>

#include "state/loginstate.h"
#include "platform/eventwait.h"
#include "platform/flashmovie.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/serviceconfig.h"
#include "platform/ui/flashplayer.h"
#include "platform/ui/webbrowser.h"
#include "siteoptions/congratulationmovie.h"
#include "siteoptions/domainregistration.h"
#include "siteoptions/webmastercertificate.h"
#include "siteoptions/ui/webmastercertificatewindow.h"
#include "support/eventually.h"
#include "support/fixtures.h"
#include "support/layoutchecks.h"
#include "support/waitsaid.h"

namespace {

const QString kErrorTitle = QStringLiteral("错误提示");

// TEMP for one test, put back afterwards.
class TempVariable {
public:
    explicit TempVariable(const QByteArray& value) : m_old(qgetenv("TEMP")), m_had(qEnvironmentVariableIsSet("TEMP")) {
        if (value.isNull()) qunsetenv("TEMP");
        else qputenv("TEMP", value);
    }
    ~TempVariable() {
        if (m_had) qputenv("TEMP", m_old);
        else qunsetenv("TEMP");
    }

private:
    QByteArray m_old;
    bool m_had;
};

class Certificate : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        DataRootTest::SetUp();
        loginAs(QStringLiteral("zhang"));
        QDir().mkpath(paths::InRoot(QStringLiteral("data")));
        SetLoginField(3, QStringLiteral("2010-9-3"));
        SetLoginField(12, QStringLiteral("mysite"));
    }
    QString scratch() const { return temp.path() + QStringLiteral("/~temp.tmp"); }
    QTemporaryDir temp;
};

}  // namespace

TEST_F(Certificate, LabelsNameAndDateRules) {
    const CertificateTexts t = CertificateTextsFor(QStringLiteral("zhang"), QStringLiteral("mysite"), QStringLiteral("2010-9-3"));
    const QString domain = QLatin1Char('.') + serviceconfig::current().domain;
    EXPECT_EQ(t.member, QStringLiteral("zhang"));
    EXPECT_EQ(t.site, QStringLiteral("www.mysite") + domain);
    EXPECT_EQ(t.siteShort, QStringLiteral("(mysite") + domain + QStringLiteral(")"));
    EXPECT_EQ(t.mobileSite, QStringLiteral("m.mysite") + domain);

    const struct {
        const char* serverDate;
        const char* shown;
    } dates[] = {
        {"2010-9-3", "2010年9月3日"},
        {"2010-09-03 14:05:00", "2010年9月3日"},
        {"2011/12/31", "2011年12月31日"},
        {"0", ""},
        {"", ""},
    };
    for (const auto& d : dates)
        EXPECT_EQ(CertificateTextsFor(QString(), QString(), QString::fromLatin1(d.serverDate)).date, QString::fromUtf8(d.shown))
            << d.serverDate;

    EXPECT_EQ(CertificateFileName(QStringLiteral("zhang")), QStringLiteral("zhang的站长证书"));
    EXPECT_EQ(CertificateFileName(QStringLiteral("a.b")), QStringLiteral("a"));
    const struct {
        const char* chosen;
        const char* written;
    } names[] = {
        {"/x/cert", "/x/cert.jpg"},
        {"/x/cert.JPG", "/x/cert.JPG"},
        {"/x/cert.Jpg", "/x/cert.Jpg"},
        {"/x/cert.jpeg", "/x/cert.jpeg.jpg"},
        {"/x/cert.png", "/x/cert.png.jpg"},
    };
    for (const auto& n : names) EXPECT_EQ(WithJpgExtension(QString::fromLatin1(n.chosen)), QString::fromLatin1(n.written));
}

TEST_F(Certificate, TheScratchFileGoesToTempWhenItExistsElseToTheDataFolder) {
    {
        TempVariable env(QFile::encodeName(temp.path()));
        EXPECT_EQ(CertificateScratchPath(), scratch());
    }
    const QString inData = paths::InRoot(QStringLiteral("data/~temp.tmp"));
    {
        TempVariable env(QFile::encodeName(temp.path() + QStringLiteral("/missing")));
        EXPECT_EQ(CertificateScratchPath(), inData);
    }
    TempVariable env{QByteArray()};
    EXPECT_EQ(CertificateScratchPath(), inData);
}

TEST_F(Certificate, APlantedLinkIsRemovedNotFollowed) {
    const QString victim = root() + QStringLiteral("/victim.txt");
    testsupport::writeFile(victim, "keep me");
    ASSERT_TRUE(QFile::link(victim, scratch()));
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    WriteScratchBitmap(scratch(), picture);
    EXPECT_EQ(testsupport::readFile(victim), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(scratch()).isSymLink());
    EXPECT_EQ(QImage(scratch(), "BMP").size(), QSize(20, 10));
}

// Pixels of the page's yellow name type in the name's row of the page's layer.
int NameTypePixels(const QImage& certificate) {
    int n = 0;
    for (int y = 16 + 185; y < 16 + 235; ++y)
        for (int x = 24; x < 24 + 267; ++x) {
            const QColor c = certificate.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() < 120) ++n;
        }
    return n;
}

bool Near(const QColor& a, const QColor& b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// The share of the page layer's text band (the member's name among the panel's texts) that shows
// the certificate picture itself, the name's yellow type counted as its own: a panel of the Flash
// player, or the movie drawing there, brings it down.
double TextBandOwnShare(const QImage& certificate, int tolerance) {
    const QImage own = QImage(paths::SharedFile(QStringLiteral("certificate.png"))).convertToFormat(QImage::Format_RGB32);
    const QRect band = kCongratulationTextBand.translated(24, 16);
    int same = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            const QColor c = certificate.pixelColor(x, y);
            const QColor o = own.pixelColor(x, y);
            // The yellow type's edges blend it with the picture beneath.
            const double t = qBound(0.0, double(c.green() - o.green()) / qMax(1, 255 - o.green()), 1.0);
            const QColor typed = QColor::fromRgbF(o.redF() + t * (1 - o.redF()), o.greenF() + t * (1 - o.greenF()), o.blueF() * (1 - t));
            if (Near(c, o, tolerance) || Near(c, typed, tolerance)) ++same;
        }
    return double(same) / (band.width() * band.height());
}

// The page's Flash player as the page's own scripts see it: the frame rate of the movie it plays
// (0 before one is read) and whether one of the player's own panels shows.
QJsonObject PagePlayer(WebBrowser& web) {
    QVariant value;
    bool done = false;
    web.readPage(QStringLiteral(
        "(function(){var p=document.querySelector('ruffle-object,ruffle-embed');if(!p||!p.shadowRoot)return '{}';"
        "var shown=Array.prototype.some.call(p.shadowRoot.querySelectorAll('#panic,#message-overlay,#splash-screen,.modal'),"
        "function(e){return e.getClientRects().length>0;});"
        "return JSON.stringify({rate:p.metadata?p.metadata.frameRate:0,panel:shown});})()"),
                 [&](const QVariant& v) { value = v, done = true; });
    if (!WaitUntil([&] { return done; }, 30000, testsupport::kEventuallyPollMs)) return {};
    return QJsonDocument::fromJson(value.toString().toUtf8()).object();
}

TEST(CongratulationMovie, IsTheShippedSwfOfThreeSecondsAtTwelveFrames) {
    const QByteArray movie = CongratulationMovie();
    const auto read = ReadFlashMovie(movie);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->kind, FlashMovie::Kind::Swf);
    EXPECT_EQ(read->totalFrames, kCongratulationMovieFrames);
    EXPECT_DOUBLE_EQ(read->rate, kCongratulationMovieRate);
    EXPECT_EQ(testsupport::readFile(paths::SharedFile(QString::fromLatin1(kCongratulationMovieName))), movie);
}

TEST_F(Certificate, ThePagePlaysTheCongratulationMovieWithNoPlayerPanel) {
    if (FlashPlayerFolder().isEmpty())
        GTEST_SKIP() << "the Flash player (npm @ruffle-rs/ruffle 0.6.0) is not in the build's shared data "
                        "(share/tavolin/ruffle): scripts/deps.sh fetches it where the npm registry is reachable";
    // The page and the movie beside it, where the page finds it.
    WriteCongratulationPage(QStringLiteral("zhang"));
    EXPECT_EQ(testsupport::readFile(paths::InRoot(QStringLiteral("data/Congratulation.swf"))), CongratulationMovie());
    WebmasterCertificateWindow window;
    window.show();
    ASSERT_EVENTUALLY(PagePlayer(*window.webQZ).value(QStringLiteral("rate")).toDouble() == kCongratulationMovieRate, 240000);
    EXPECT_FALSE(PagePlayer(*window.webQZ).value(QStringLiteral("panel")).toBool());
    // The movie's sparks are drawn over the certificate, around the texts, and the name stays clear.
    const auto sparks = [&] {
        const QImage shot = window.logic.view.capture().Handle;
        int n = 0;
        // Inside the panel's gold edge.
        for (int y = 16 + 6; y < 16 + kCongratulationTextBand.top(); ++y)
            for (int x = 24 + 6; x < 24 + kCongratulationMovieWidth - 6; ++x) n += Near(shot.pixelColor(x, y), QColor(kCongratulationGold), 40);
        return n;
    };
    EXPECT_EVENTUALLY(sparks() > 0, 60000);
    ASSERT_EVENTUALLY(NameTypePixels(window.logic.view.capture().Handle) > 40, 60000);
    EXPECT_GT(TextBandOwnShare(window.logic.view.capture().Handle, 8), 0.95);
}

TEST_F(Certificate, SavingWritesTheCertificateAsAJpeg) {
    TempVariable env(QFile::encodeName(temp.path()));
    WriteCongratulationPage(QStringLiteral("zhang"));
    WebmasterCertificateWindow window;
    window.show();
    // The page lies over the certificate picture with the member name in its type, once drawn.
    ASSERT_EVENTUALLY(NameTypePixels(window.logic.view.capture().Handle) > 40, 60000);
    EXPECT_EQ(UnsetRequiredHooks(window.logic.view), QStringList());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("颁发站长证书"));
    EXPECT_EQ(window.labZZ->text(), QStringLiteral("zhang"));
    EXPECT_EQ(window.lab3GName->text(), QStringLiteral("m.mysite.") + serviceconfig::current().domain);
    EXPECT_EQ(window.labDate->text(), QStringLiteral("2010年9月3日"));
    EXPECT_EQ(QUrl(window.webQZ->LocationURL()).toLocalFile(), CongratulationPagePath());

    // A name without extension, and a bare name, which lands in the program folder.
    const QString chosen = root() + QStringLiteral("/certificate");
    prompts.answerText(chosen);
    window.cmdSave_Click();
    prompts.answerText(QStringLiteral("bare"));
    window.cmdSave_Click();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(QLatin1Char('|')).toStdString();
    for (const QString& file : {chosen + QStringLiteral(".jpg"), root() + QStringLiteral("/bare.jpg")}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(testsupport::readFile(file).startsWith("\xFF\xD8"));
        EXPECT_EQ(QImage(file).size(), window.picPic->size());
    }
    EXPECT_GT(NameTypePixels(QImage(chosen + QStringLiteral(".jpg"))), 40);
    EXPECT_GT(TextBandOwnShare(QImage(chosen + QStringLiteral(".jpg")), 24), 0.9);
    ASSERT_EQ(prompts.records().size(), 2);
    EXPECT_EQ(prompts.records()[0].kind, QStringLiteral("save"));
    EXPECT_EQ(prompts.records()[0].title, QStringLiteral("保存站长证书"));
    EXPECT_EQ(QImage(scratch(), "BMP").size(), window.picPic->size());

    // A cancelled dialog: nothing written, nothing said.
    prompts.clear();
    window.cmdSave_Click();
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// The share of the seal's box that the certificate shows as its picture prints it: a text laid
// over the seal brings it down.
double SealOwnShare(const QImage& certificate) {
    const QImage own = QImage(paths::SharedFile(QStringLiteral("certificate.png"))).convertToFormat(QImage::Format_RGB32);
    const QRect seal = WebmasterCertificateWindow::sealBox();
    int same = 0;
    for (int y = seal.top(); y <= seal.bottom(); ++y)
        for (int x = seal.left(); x <= seal.right(); ++x) same += Near(certificate.pixelColor(x, y), own.pixelColor(x, y), 8);
    return double(same) / (seal.width() * seal.height());
}

// The three addresses show whole on the certificate (and so in its picture, a copy of it), in type
// a member reads, up to the longest label the registration allows (30 letters), in letters wide
// and narrow; a label that fits keeps the design's type. No text lies under the seal the picture
// prints or past its inner frame, on the certificate nor in its captured picture.
TEST_F(Certificate, TheAddressesShowWholeOffTheSealForTheLongestLabel) {
    for (const QString& label : {QStringLiteral("mysite"), QStringLiteral("abcd"), QString(16, QLatin1Char('w')), QString(16, QLatin1Char('m')),
                                 QStringLiteral("yplace22yplace22"), QString(30, QLatin1Char('w')), QString(30, QLatin1Char('i')),
                                 QStringLiteral("wonderfulworldwmwonderfulworld")}) {
        SCOPED_TRACE(label.toStdString());
        SetLoginField(12, label);
        WebmasterCertificateWindow window;
        window.show();
        ASSERT_TRUE(testsupport::WindowShown(&window));
        // A long address breaks after a dot onto more lines.
        EXPECT_EQ(window.labName1->text().remove(QLatin1Char('\n')), QStringLiteral("www.") + label + QLatin1Char('.') + serviceconfig::current().domain);
        EXPECT_EQ(window.labName2->text().remove(QLatin1Char('\n')), QStringLiteral("(") + label + QLatin1Char('.') + serviceconfig::current().domain + QLatin1Char(')'));
        EXPECT_EQ(window.lab3GName->text().remove(QLatin1Char('\n')), QStringLiteral("m.") + label + QLatin1Char('.') + serviceconfig::current().domain);
        EXPECT_EQ(layoutchecks::LayoutProblems(&window).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(layoutchecks::TextsOffPrint(window.picPic, WebmasterCertificateWindow::sealBox(), WebmasterCertificateWindow::textRoom())
                      .join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_GT(SealOwnShare(window.logic.view.capture().Handle), 0.99);
        if (label == QLatin1String("mysite")) {
            EXPECT_EQ(window.labName1->font().pointSize(), 12);
            EXPECT_EQ(window.lab3GName->font().pointSize(), 12);
            EXPECT_EQ(window.labName2->font().pointSize(), 11);
        }
    }
}

// The check itself, on the certificate with its mobile address moved onto the seal and its date
// past the frame: both found, in the texts' own places.
TEST_F(Certificate, TheSealCheckFindsATextOverTheSealAndOnePastTheFrame) {
    WebmasterCertificateWindow window;
    window.show();
    ASSERT_TRUE(testsupport::WindowShown(&window));
    const QRect seal = WebmasterCertificateWindow::sealBox();
    window.lab3GName->move(seal.left() - 40, seal.top() + 20);
    window.labDate->move(window.labDate->x(), WebmasterCertificateWindow::textRoom().bottom() - 4);
    const QString problems = layoutchecks::TextsOffPrint(window.picPic, seal, WebmasterCertificateWindow::textRoom()).join(QLatin1Char('\n'));
    EXPECT_TRUE(problems.contains(QStringLiteral("lies over what the picture prints"))) << problems.toStdString();
    EXPECT_TRUE(problems.contains(QStringLiteral("reaches outside the picture's frame"))) << problems.toStdString();
    EXPECT_LT(SealOwnShare(window.logic.view.capture().Handle), 0.99);
}

TEST_F(Certificate, EveryFailedSaveShowsTheErrorBox) {
    TempVariable env(QFile::encodeName(temp.path()));
    WebmasterCertificateWindow window;

    // An unwritable target.
    prompts.answerText(root() + QStringLiteral("/no/such/folder/cert.jpg"));
    window.cmdSave_Click();
    ASSERT_EQ(prompts.records().size(), 2);
    EXPECT_EQ(prompts.records()[1].text, paths::WriteFailureText(root() + QStringLiteral("/no/such/folder/cert.jpg"), ENOENT));
    EXPECT_EQ(prompts.records()[1].title, kErrorTitle);

    // The scratch file cannot be made: the save dialog never opens.
    prompts.clear();
    QFile::remove(scratch());
    ASSERT_TRUE(QDir().mkpath(scratch() + QStringLiteral("/inside")));
    window.cmdSave_Click();
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].text, paths::WriteFailureText(scratch(), EISDIR));
    EXPECT_EQ(prompts.records()[0].title, kErrorTitle);
    QDir(scratch()).removeRecursively();

    // Nothing captured.
    prompts.clear();
    window.logic.view.capture = [] { return StdPicture{}; };
    window.cmdSave_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("错误：481\r\r无效图片")});
}
