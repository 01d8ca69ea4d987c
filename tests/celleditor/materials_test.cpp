// The materials library: the cell editor's materials buttons and frm素材 against the emulator's
// materials pages.
#include <gtest/gtest.h>

#ifdef TAVOLIN_HAVE_EMULATOR

#include "celleditor/picturesources.h"
#include "celleditor/ui/celleditorwindow.h"
#include "celleditor/ui/materialswindow.h"
#include "celleditor/ui/writetextwindow.h"
#include "imaging/ui/overlaywidgets.h"
#include "foundation/settings.h"
#include "state/loginstate.h"
#include "platform/eventwait.h"
#include "platform/serviceconfig.h"
#include "platform/ui/webbrowser.h"
#include "site/pagefile.h"
#include "site/sitemodel.h"
#include "state/sitestate.h"
#include "state/prefaceeditorwindowlabels.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/modalwatcher.h"
#include "support/memberactions.h"
#include "support/waitsaid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTimer>

using testsupport::ModalWatcher;

namespace {

// The ceiling for page loads and for the layout waits below, in milliseconds.
constexpr int kLoadMs = 30000;

// An AssertionResult is returned so that a timeout reports what the browser showed. It polls every
// 20 ms until a document is there and loading has stopped.
testing::AssertionResult Loaded(WebBrowser* b) {
    if (WaitUntil([b] { return b->hasDocument() && !b->isLoading(); }, kLoadMs, 20)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not loaded after " << kLoadMs << " ms: " << testsupport::PageSeen(b);
}

// Clicks the page's first material of the given kind ("item" elements, the Flash one last).
void Pick(MaterialsWindow* m, int index = 0) {
    // A fatal assertion inside a void helper only returns from Pick; the calling test carries on
    // and fails at its own checks.
    ASSERT_TRUE(Loaded(m->webSC));
    // The index counts the page's "item" elements from 0, so index k picks the picture numbered k
    // + 1, as in the _1 and _2 files below.
    m->webSC->runScriptSync(QStringLiteral("document.getElementsByClassName('item')[%1].click()").arg(index));
}

// Same login, folders and settings as the offscreen tests, but run against the emulator's
// materials pages, with cell 20's record loaded and the cell editor kind chosen.
class Materials : public testsupport::EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        loginAs(QStringLiteral("member"));
        QDir().mkpath(UserFolder + QStringLiteral("/temp"));
        SiteSettings.create();
        SetUserSetting(UcsTeachPicture, QStringLiteral("3"));
        SetUserSetting(35, QStringLiteral("1"));
        EditorKind = 0;
        LoadCellRecord(20);
        WritePageFile(QStringLiteral("setpic.html"), QStringLiteral("cell page"));
    }
    // Builds the address on the emulator's materials host under /pwtd/sc01/, the form the editors
    // are checked against.
    QString materials(const QString& page) const {
        return QStringLiteral("http://") + serviceconfig::current().hostName(ServiceHost::Materials) +
               QStringLiteral("/pwtd/sc01/") + page;
    }
};

}  // namespace

TEST_F(Materials, ForegroundPickKeepsThePageForTheSameTargetAndReloadsForAnother) {
    CellEditorWindow w;
    // The width of 50 and list index 2 are set so that the pick can be seen to reset them, to the
    // cell width and index 0.
    member::Type(w.txtQJW, QStringLiteral("50"));
    member::Choose(w.cobQJSP, 2);
    // OK is disabled first, so its being enabled afterwards is the pick's doing.
    w.cmdOK->setEnabled(false);
    MaterialsWindow* first = nullptr;
    {
        // The watcher runs the lambda on the modal window once it shows and counts how many it
        // saw. The block ends the watcher before the next one starts.
        ModalWatcher<MaterialsWindow> watch([&](MaterialsWindow* m) {
            first = m;
            EXPECT_EQ(m->windowTitle(), QStringLiteral("素材库"));
            Pick(m);
            m->cmdOK->click();
        });
        w.cmdQJSC->click();
        ASSERT_EQ(watch.seen(), 1);
    }
    // Cell 20 uses the page numbered 14.
    EXPECT_EQ(w.labSCURL, materials(QStringLiteral("qj14.aspx")));
    // The foreground pick sets the URL flag to "1" and stores the picture's address in field 4.
    EXPECT_EQ(w.labURLFlag, QStringLiteral("1"));
    EXPECT_EQ(CellRecord[4], materials(QStringLiteral("pic/qj14_1.png")));
    EXPECT_EQ(w.labQJFlag, QStringLiteral("3"));
    EXPECT_EQ(w.txtQJW->text(), CellRecord[1]);
    EXPECT_EQ(w.cobQJSP->currentIndex(), 0);
    EXPECT_TRUE(w.cmdOK->isEnabled());
    EXPECT_TRUE(testsupport::readFile(SitePagePath(QStringLiteral("setpic.html"))).contains("qj14_1.png"));
    // Hidden, not unloaded.
    EXPECT_EQ(MaterialsWindow::loaded(), first);

    // The same button again: the same window, its page as it was left.
    {
        ModalWatcher<MaterialsWindow> watch([&](MaterialsWindow* m) {
            EXPECT_EQ(m, first);
            // The page's text still shows "{{{" as the earlier pick left it, so the page was not
            // reloaded.
            EXPECT_TRUE(m->webSC->documentTextSync().contains(QStringLiteral("{{{")));
            m->cmdCancel->click();
        });
        w.cmdQJSC->click();
        EXPECT_EQ(watch.seen(), 1);
    }
    // The background button: a new window on the background page; the pick goes to field 3.
    {
        ModalWatcher<MaterialsWindow> watch([&](MaterialsWindow* m) {
            // A different target means a different window, so this watcher must not see the first
            // one.
            EXPECT_NE(m, first);
            Pick(m, 1);
            m->cmdOK->click();
        });
        w.CmdBJSC->click();
        EXPECT_EQ(watch.seen(), 1);
    }
    // Index 1 picks the page's second picture, hence the _2 file, and it lands in field 3.
    EXPECT_EQ(CellRecord[3], materials(QStringLiteral("pic/bj14_2.png")));
    EXPECT_EQ(w.labBJFlag, QStringLiteral("3"));
    // The stored address must actually be served by the emulator.
    EXPECT_EQ(testsupport::EmulatorPage(emulator().get(CellRecord[3])).status, 200);

    // Closing the editor unloads the library.
    w.Form_Unload();
    EXPECT_EQ(MaterialsWindow::loaded(), nullptr);
}

TEST_F(Materials, AMaterialPickedAfterABrowsedFileIsThePictureWrittenOn) {
    SetUserSetting(UcsTeachWriteText, QStringLiteral("3"));
    CellEditorWindow w;
    QImage browsed(10, 10, QImage::Format_RGB32);
    browsed.fill(Qt::red);
    const QString file = UserFolder + QStringLiteral("/browsed.png");
    ASSERT_TRUE(browsed.save(file));
    // The scripted answer fills the browse dialog, so the background box names the red file.
    prompts.answerText(file);
    w.cmdSearchBJ->click();
    ASSERT_EQ(w.txtBJ->text(), file);
    {
        ModalWatcher<MaterialsWindow> watch([&](MaterialsWindow* m) {
            Pick(m, 1);
            m->cmdOK->click();
        });
        w.CmdBJSC->click();
        ASSERT_EQ(watch.seen(), 1);
    }
    EXPECT_EQ(CellRecord[3], materials(QStringLiteral("pic/bj14_2.png")));
    // The box names no file now: writing on the material captures it first.
    EXPECT_TRUE(w.txtBJ->text().isEmpty());

    QImage shown;
    // Keeps the picture the write-text window shows, to compare it with the capture saved in the
    // temp folder.
    ModalWatcher<WriteTextWindow> write([&](WriteTextWindow* d) {
        shown = d->imgPic->picture();
        d->txtText->setText(QStringLiteral("素材"));
        d->cmdOK->click();
    });
    w.cmdBJXZ->click();
    ASSERT_EQ(write.seen(), 1);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(QLatin1Char('|')).toStdString();
    // The capture is read as BMP from a temp file named for cell 20.
    const QImage capture(UserFolder + QStringLiteral("/temp/grb20.tmp"), "BMP");
    ASSERT_FALSE(capture.isNull());
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixel(1, 1), capture.pixel(1, 1));
    // A red pixel here would mean the browsed file, not the material, was written on.
    EXPECT_NE(QColor(shown.pixel(1, 1)), QColor(Qt::red));
    // The written result is a JPEG named for cell 20; it replaces field 3, with the flag "1".
    const QString out = UserFolder + QStringLiteral("/temp/grb20.jpg");
    EXPECT_EQ(CellRecord[3], out);
    EXPECT_EQ(w.labBJFlag, QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(out));
}

TEST_F(Materials, TheLibraryShowsNamedPicturesDrawnForTheCellAndKeepsItsMarkerOutOfSight) {
    // Where the page's text shows the marker: true when the marker's box lies out of sight.
    const QString markerHidden = QStringLiteral(
        "(function(m){var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT);"
        "while(w.nextNode()){var i=w.currentNode.data.indexOf(m);if(i<0)continue;"
        "var r=document.createRange();r.setStart(w.currentNode,i);r.setEnd(w.currentNode,i+m.length);"
        "var b=r.getBoundingClientRect();return b.right<=0||b.bottom<=0||b.left>=innerWidth||b.top>=innerHeight||"
        "b.width*b.height<=1;}return false;})('%1')");
    // Cell 20's own size is what every background picture must match.
    const QSize cell(GetCellWidth(20), GetCellHeight(20));
    for (const char* kind : {"bj", "qj"}) {
        SCOPED_TRACE(kind);
        const bool foreground = QLatin1String(kind) == QLatin1String("qj");
        // The window loads the address held in labSCURL, so it is set before the window is built.
        CellEditorWindowLabels::labSCURL = materials(QStringLiteral("%1%2.aspx").arg(QLatin1String(kind)).arg(14));
        // The window is made without an owner; unload() at the end of each round removes it.
        auto* m = new MaterialsWindow;
        m->show();
        ASSERT_TRUE(Loaded(m->webSC));
        EXPECT_TRUE(m->webSC->documentTextSync().contains(QStringLiteral("[[[]]]")));
        // Laid out in a shown window, so "out of sight" below means something.
        EXPECT_TRUE(m->webSC->runScriptSync(QStringLiteral("innerWidth > 300 && innerHeight > 200")).toBool());
        EXPECT_TRUE(m->webSC->runScriptSync(markerHidden.arg(QStringLiteral("[[[]]]"))).toBool());

        // Every picture has a name of its own under it, shown and given as its alternative text.
        const QStringList names = m->webSC
                                      ->runScriptSync(QStringLiteral(
                                          "Array.from(document.querySelectorAll('.item')).filter(function(e){"
                                          "return e.querySelector('img');}).map(function(e){"
                                          "return e.querySelector('p').innerText+'|'+e.querySelector('img').alt;})"))
                                      .toStringList();
        EXPECT_GE(names.size(), 5);
        QSet<QString> distinct;
        for (const QString& n : names) {
            const QString shown = n.section(QLatin1Char('|'), 0, 0);
            EXPECT_FALSE(shown.trimmed().isEmpty());
            EXPECT_FALSE(shown.contains(QStringLiteral("素材 "))) << shown.toStdString();
            EXPECT_EQ(n.section(QLatin1Char('|'), 1), shown);
            distinct.insert(shown);
        }
        // No two pictures may share a caption.
        EXPECT_EQ(distinct.size(), names.size());

        // Pictures, not flat blocks: many colours, at the cell's size (a foreground at half of it, on
        // a transparent ground).
        for (int k = 1; k <= names.size(); ++k) {
            SCOPED_TRACE(k);
            const testsupport::EmulatorPage picture =
                emulator().get(materials(QStringLiteral("pic/%1%2_%3.png").arg(QLatin1String(kind)).arg(14).arg(k)));
            ASSERT_EQ(picture.status, 200);
            const QImage image = QImage::fromData(picture.body);
            EXPECT_EQ(image.size(), foreground ? cell / 2 : cell);
            QSet<QRgb> colours;
            // The step samples roughly a 100-by-100 grid. A short side of 250 gives a step of 2,
            // and anything under 200 gives 1, which reads every pixel.
            const int step = qMax(1, qMin(image.width(), image.height()) / 100);
            for (int y = 0; y < image.height(); y += step)
                for (int x = 0; x < image.width(); x += step) colours.insert(image.pixel(x, y));
            EXPECT_GE(colours.size(), 16);
            if (foreground) {
                // The top-left pixel of a foreground must be fully transparent.
                EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
            }
        }

        // A pick: the page names it for the member; the address the editors read stays out of sight.
        Pick(m, 2);
        const QString text = m->webSC->documentTextSync();
        EXPECT_TRUE(text.contains(QStringLiteral("已选择：") + names.value(2).section(QLatin1Char('|'), 0, 0)))
            << text.toStdString();
        // After a pick the "}}}" marker must be in the text yet out of sight.
        EXPECT_TRUE(m->webSC->runScriptSync(markerHidden.arg(QStringLiteral("}}}"))).toBool());
        MaterialsWindow::unload();
    }
}

TEST_F(Materials, NothingPickedAndAPageWithoutMarkers) {
    CellEditorWindowLabels::labSCURL = materials(QStringLiteral("bj3.aspx"));
    auto* m = new MaterialsWindow;
    ASSERT_TRUE(Loaded(m->webSC));
    m->show();
    // cmdOK_Click is called directly with nothing picked. The window must stay shown and still be
    // the loaded one.
    m->cmdOK_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("您尚未选择要调用的素材，请您先选择素材再按“确定”按钮。")});
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(MaterialsWindow::loaded(), m);
    MaterialsWindow::unload();

    prompts.clear();
    // A page with neither marker: OK reports the failure, unloads the window and leaves field 3 as
    // it was.
    CellEditorWindowLabels::labSCURL = materials(QStringLiteral("nothing.aspx"));
    const QString before = CellRecord[3];
    m = new MaterialsWindow;
    ASSERT_TRUE(Loaded(m->webSC));
    m->cmdOK_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("调用失败！请您稍后再试...")});
    EXPECT_EQ(MaterialsWindow::loaded(), nullptr);
    EXPECT_EQ(CellRecord[3], before);
}

// The close box pressed while 确定 waits for the page's selection (a page script's wait): the window
// goes once the click's handler has returned, not inside the wait under it, and the pick it waited
// for is taken.
TEST_F(Materials, ClosedWhileItsOKWaitsForThePageTheWindowGoesAfterTheClick) {
    // The labels are reset so that the flag checked below can only come from this pick.
    CellEditorWindowLabels::resetLabels();
    CellEditorWindowLabels::labSCURL = materials(QStringLiteral("bj3.aspx"));
    auto* m = new MaterialsWindow;
    m->show();
    Pick(m);
    // The QPointer turns null once the window is deleted, which the last check waits for.
    const QPointer<MaterialsWindow> alive = m;
    bool clicking = false;
    bool goneWhileClicking = false;
    // Records whether the window was destroyed while cmdOK_Click was still on the stack.
    QObject::connect(m, &QObject::destroyed, [&] { goneWhileClicking = clicking; });
    // A zero-delay timer only fires when an event loop runs, so the close lands inside OK's wait
    // for the page.
    QTimer::singleShot(0, m, [m] { m->close(); });
    clicking = true;
    m->cmdOK_Click();
    clicking = false;
    EXPECT_FALSE(goneWhileClicking) << "deleted inside the page's wait, under 确定's handler";
    EXPECT_EQ(MaterialsWindow::loaded(), nullptr);
    // The waited-for pick is still applied to the background flag.
    EXPECT_EQ(CellEditorWindowLabels::labBJFlag, QStringLiteral("3"));
    EXPECT_EVENTUALLY(alive.isNull()) << "the window goes once the click's handler has returned";
}

TEST_F(Materials, ThePrefaceEditorGetsItsBackground) {
    // Editor kind 1 with cell 10 loaded, so the library must route the pick to the preface
    // editor's labels and page bj10.
    EditorKind = 1;
    LoadCellRecord(10);
    CellEditorWindowLabels::resetLabels();
    PrefaceEditorWindowLabels::resetLabels();
    PrefaceEditorWindowLabels::labSCURL = materials(QStringLiteral("bj10.aspx"));
    CellEditorWindowLabels::labURLFlag = QStringLiteral("1");  // a cell editor's foreground target is not used
    ModalWatcher<MaterialsWindow> watch([&](MaterialsWindow* m) {
        Pick(m);
        m->cmdOK->click();
    });
    // ShowMaterialsLibrary is called with no parent window; the watcher picks the first material
    // and presses OK.
    ShowMaterialsLibrary(nullptr);
    EXPECT_EQ(watch.seen(), 1);
    EXPECT_EQ(CellRecord[3], materials(QStringLiteral("pic/bj10_1.png")));
    EXPECT_EQ(PrefaceEditorWindowLabels::labBJFlag, QStringLiteral("3"));
    // The cell editor's flags stay at their reset values even though its URL flag was set to "1".
    EXPECT_EQ(CellEditorWindowLabels::labBJFlag, QStringLiteral("0"));
    EXPECT_EQ(CellEditorWindowLabels::labQJFlag, QStringLiteral("0"));
    MaterialsWindow::unload();
}

// The note frame and the buttons at the window's own size (a screen that is not small) and at
// sizes the member drags it to: all inside the window, the note before the refresh button with its
// text whole.
TEST_F(Materials, TheNoteAndTheButtonsStayInsideTheWindowAtAnySize) {
    SmallScreen = false;
    CellEditorWindowLabels::labSCURL = materials(QStringLiteral("bj3.aspx"));
    auto* m = new MaterialsWindow;
    m->show();
    // The window's own size, one larger and two smaller sizes.
    const QSize sizes[] = {m->size(), {1300, 740}, {560, 420}, {420, 380}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        m->resize(size);
        // The resize is awaited, since it may not take effect at once.
        ASSERT_EVENTUALLY_EQ(m->size(), size, kLoadMs);
        const QRect window(QPoint(0, 0), m->size());
        for (const QWidget* w : {static_cast<QWidget*>(m->fraMome), static_cast<QWidget*>(m->cmdOK),
                                 static_cast<QWidget*>(m->cmdCancel), static_cast<QWidget*>(m->cmdRefresh)})
            EXPECT_TRUE(window.contains(w->geometry())) << w->metaObject()->className() << " at " << w->x() << "," << w->y();
        // The note frame must end left of the refresh button.
        EXPECT_LT(m->fraMome->geometry().right(), m->cmdRefresh->x());
        // The label's height must reach what its text needs at its width; this is polled because
        // the layout can settle after the resize.
        EXPECT_TRUE(WaitUntil([&] { return m->Label1->height() >= m->Label1->heightForWidth(m->Label1->width()); }, kLoadMs))
            << m->Label1->height() << " of " << m->Label1->heightForWidth(m->Label1->width());
    }
    MaterialsWindow::unload();
}

#endif  // TAVOLIN_HAVE_EMULATOR
