// The cell editor's logic without its window: a fake window serves every hook, and the runs are
// checked where they land (the fake's controls, the preview and cell pages, the prompts, the
// pending pictures).
#include <gtest/gtest.h>

#include "celleditor/celleditorcontroller.h"
#include "celleditor/picturesources.h"
#include "foundation/folders.h"
#include "foundation/settings.h"
#include "platform/ansi.h"
#include "platform/hookcheck.h"
#include "site/pagefile.h"
#include "site/sitemodel.h"
#include "state/celleditorstate.h"
#include "state/celleditorwindowlabels.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "support/sitefixture.h"

#include <QImage>

using testsupport::putCell;
namespace B = CellBlock;

namespace {

// The window as the logic sees it: its controls as plain values the test sets, which controls()
// returns, and records of what the logic set. Its setters are quiet, as the window's are.
struct FakeCellEditorWindow {
    // controls
    QString text;
    TextPanelState panel;
    QString foreWidth, foreHeight;
    int foreVertical = 0, foreHorizontal = 0;
    bool flashTicked = true, flashShown = false, foreWriteShown = true;
    QString bgPath, fgPath;
    QStringList fonts;
    bool commands = false;
    bool hintTicked = true;
    bool speedShown = false;
    // what reached the window
    QString previewPage;
    int refreshes = 0;
    CanvasLayout canvas;
    GuideLines guides;
    QString sizeLabel, limits, adUrl, hint;
    CellPanels panels;
    int tutorials = 0;
    QList<int> marginResets;
    QList<bool> cropOffers;
    QList<CropSource> cropSources;  // what each crop offer was given
    bool cropFinishes = false;
    QList<bool> uploadWindows;
    QStringList writtenOnPictures;  // the boxes' "width×height" the writing dialog was opened with
    int publishDialogs = 0;
    PublishOutcome publishOutcome = PublishOutcome::Accepted;

    explicit FakeCellEditorWindow(CellEditorView& v) {
        v.controls = [this] {
            CellEditorSnapshot s;
            s.text = QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            s.panel = panel;
            s.foreWidth = foreWidth;
            s.foreHeight = foreHeight;
            s.flashTicked = flashTicked;
            s.foreVertical = foreVertical;
            s.foreHorizontal = foreHorizontal;
            s.backgroundPath = bgPath;
            s.foregroundPath = fgPath;
            s.flashShown = flashShown;
            s.commandsEnabled = commands;
            s.hintTicked = hintTicked;
            return s;
        };
        v.showPublishDialog = [this] {
            ++publishDialogs;
            return publishOutcome;
        };
        v.showPreviewPage = [this](const QString& path) { previewPage = path; };
        v.refreshPreview = [this] { ++refreshes; };
        v.layOutCanvas = [this](const CanvasLayout& l) { canvas = l; };
        v.placeGuideLines = [this](const QRect&, const GuideLines& g) { guides = g; };
        v.showAd = [this](const QString& url) { adUrl = url; };
        v.showPanels = [this](const CellPanels& p) { panels = p; };
        v.showTextHint = [this](const QString& t) { hint = t; };
        v.hideTextHint = [this] { hint.clear(); };
        v.startTutorial = [this] { ++tutorials; };
        v.enableCommands = [this](bool on) { commands = on; };
        v.showCellSize = [this](const QString& label, const QString& w, const QString& h) {
            sizeLabel = label;
            limits = w + u'×' + h;
        };
        v.setForeSize = [this](bool width, const QString& t) { (width ? foreWidth : foreHeight) = t; };
        v.setForeAlignment = [this](bool vertical, int item) {
            (vertical ? foreVertical : foreHorizontal) = item;
        };
        v.focusForeSize = [](bool, bool) {};
        v.showFlashBox = [this](bool on) { flashShown = on; };
        v.tickFlashBox = [this](bool on) { flashTicked = on; };
        v.showForeWriteButton = [this](bool on) { foreWriteShown = on; };
        v.setPathText = [this](bool fg, const QString& t) { (fg ? fgPath : bgPath) = t; };
        v.showForegroundAdvice = [] { DialogState = 99; };
        v.offerCrop = [this](bool fg, const CropSource& source) {
            cropOffers << fg;
            cropSources << source;
            return cropFinishes;
        };
        v.showMaterials = [](bool) {};
        v.captureWebPicture = [](const QSize&) {};
        v.writeTextOnPicture = [this](const QString& w, const QString& h) { writtenOnPictures << w + u'×' + h; };
        v.openUploadWindow = [this](bool sized) { uploadWindows << sized; };
        v.setText = [this](const QString& t, bool) { text = t; };
        v.setTextPanel = [this](const TextPanelState& p) { panel = p; };
        v.setFontList = [this](const QStringList& f, int selected) {
            fonts = f;
            panel.font = f.value(selected);
        };
        v.resetMargin = [this](int side) {
            marginResets << side;
            panel.margins[size_t(side)] = QStringLiteral("0");
        };
        v.setFontSizeText = [this](const QString& t) { panel.fontSize = t; };
        v.setFontColor = [this](const QColor& c) { panel.fontColor = c; };
        v.setBackColor = [this](const QColor& c) {
            panel.backColor = c;
            panel.noBackColor = false;
        };
        v.showSpeed = [this](bool on) { speedShown = on; };
    }
};

class CellEditorLogic : public testsupport::SiteTest {
protected:
    void SetUp() override {
        SiteTest::SetUp();
        SetLoginField(10, QStringLiteral("f77"));
        SetLoginField(12, QStringLiteral("zhangsite"));  // a registered domain: the apply may publish
        SetUserSetting(UcsHintCellText, QStringLiteral("1"));
        // Cell 8 (130 × 360) with its text above the foreground, margins and a scrolling speed.
        putCell(LocalColumn, 8, B::CellText, QStringLiteral("第一行<br>第二行"));
        putCell(LocalColumn, 8, B::CellTextStyle, QStringLiteral("2,02,5/5/10/10/,16,黑体,#FF0000,,2,1,0,0,1,3,,,,,,"));
        LoadCellRecord(8);
        WritePageFile(QStringLiteral("8.html"), QStringLiteral("cell page"));
    }
    QString preview() const { return pagePath(QStringLiteral("setpic.html")); }
    QString picture(const QString& name, int w, int h) const {
        const QString path = root() + QLatin1Char('/') + name;
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }

    CellEditorController logic;
    FakeCellEditorWindow window{logic.view};
};

}  // namespace

TEST_F(CellEditorLogic, OpeningFillsTheWindowForTheCell) {
    EXPECT_TRUE(UnsetRequiredHooks(logic.view).isEmpty());
    CellEditorWindowLabels::labBJFlag = QStringLiteral("2");
    logic.Form_Load();

    EXPECT_EQ(CellEditorWindowLabels::labBJFlag, QStringLiteral("0"));  // every opening starts afresh
    EXPECT_EQ(window.previewPage, MemberTempPath(QStringLiteral("setpic.html")));
    EXPECT_EQ(window.canvas.view, LayOutCanvas(130, 360).view);
    EXPECT_EQ(window.sizeLabel, QStringLiteral("8区 [区域大小：130×360(像素)]"));
    EXPECT_EQ(window.limits, QStringLiteral("130×360"));
    EXPECT_EQ(window.tutorials, 1);
    EXPECT_FALSE(window.adUrl.isEmpty());
    EXPECT_EQ(window.text, QStringLiteral("第一行\r\n第二行"));
    // The style row reached the text panel, and its margins the guide lines.
    EXPECT_EQ(window.panel.layer, 1);
    EXPECT_EQ(window.panel.alignV, 2);
    EXPECT_EQ(window.panel.fontType, 2);
    EXPECT_EQ(window.panel.scrolling, 1);
    EXPECT_TRUE(window.speedShown);
    EXPECT_EQ(window.guides.top, window.canvas.view.top() + 75);
    EXPECT_EQ(window.guides.left, window.canvas.view.left() + 150);
    EXPECT_FALSE(window.panels.backgroundInfo || window.panels.foreground12 || window.panels.textInfo);
    EXPECT_TRUE(window.hint.isEmpty());  // the member said so once
    // Nothing is pending after the opening, and no page was written for it.
    EXPECT_TRUE(logic.EditorReady);
    EXPECT_FALSE(window.commands);
    EXPECT_FALSE(QFile::exists(preview()));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(CellEditorLogic, EditsRewriteThePreviewAndRefreshIt) {
    logic.Form_Load();
    const int refreshes = window.refreshes;
    window.panel.underline = true;
    logic.styleChanged();
    EXPECT_TRUE(window.commands);
    EXPECT_EQ(window.refreshes, refreshes + 1);
    const QByteArray page = testsupport::readFile(preview());
    EXPECT_TRUE(page.contains(AnsiCodec::encode(QStringLiteral("第一行"))));
    EXPECT_TRUE(page.contains("underline"));

    // Text beyond 500 characters is cut in the box before the preview.
    window.text = QString(501, u'字');
    logic.txtTxt_Change();
    EXPECT_EQ(window.text.size(), 500);

    // A margin that is no number: its message, and the box back to 0.
    window.panel.margins[2] = QStringLiteral("x");
    logic.marginChanged(2);
    EXPECT_EQ(prompts.messages(), QStringList{kMarginNotNumber});
    EXPECT_EQ(window.marginResets, QList<int>{2});
    EXPECT_EQ(window.guides.left, window.canvas.view.left());

    // A typed foreground size waits for the box to be left.
    QFile::remove(preview());
    window.foreWidth = QStringLiteral("100");
    logic.foreSizeChanged(true);
    EXPECT_FALSE(QFile::exists(preview()));
    logic.txtQJW_LostFocus();
    EXPECT_TRUE(QFile::exists(preview()));
}

TEST_F(CellEditorLogic, ApplyGoesThroughThePublishDialogToTheCellPage) {
    logic.Form_Load();
    logic.cmdDelBJ_Click();
    ASSERT_TRUE(window.commands);
    const QByteArray previewPage = testsupport::readFile(preview());

    // A refused publish keeps the edit pending and the cell page as it was.
    window.publishOutcome = PublishOutcome::Refused;
    EXPECT_FALSE(logic.cmdOK_Click());
    EXPECT_EQ(window.publishDialogs, 1);
    EXPECT_TRUE(window.commands);
    EXPECT_EQ(page(QStringLiteral("8.html")), QByteArray("cell page"));

    // Closing with the edit pending asks; No closes without publishing.
    prompts.answer(vbNo);
    EXPECT_TRUE(logic.Form_QueryUnload());
    EXPECT_EQ(prompts.messages().last(), kApplyQuestion);
    EXPECT_EQ(window.publishDialogs, 1);

    // Yes applies: the preview becomes the cell's page and nothing is pending.
    window.publishOutcome = PublishOutcome::Accepted;
    prompts.answer(vbYes);
    EXPECT_TRUE(logic.Form_QueryUnload());
    EXPECT_EQ(window.publishDialogs, 2);
    EXPECT_FALSE(window.commands);
    EXPECT_EQ(page(QStringLiteral("8.html")), previewPage);
    EXPECT_TRUE(CellRecord.value(CellRecordEntry::FirstBlockRow + B::CellBackground).isEmpty());

    // Nothing pending: closing asks nothing.
    prompts.clear();
    EXPECT_TRUE(logic.Form_QueryUnload());
    EXPECT_TRUE(prompts.records().isEmpty());
}

TEST_F(CellEditorLogic, PictureSourcesReachTheRecordAndTheWindow) {
    logic.Form_Load();
    // A background larger than the cell is offered for cropping.
    const QString bg = picture(QStringLiteral("wide.jpg"), 200, 100);
    prompts.answerText(bg);
    logic.cmdSearchBJ_Click();
    EXPECT_EQ(window.cropOffers, QList<bool>{false});
    // The crop is given the chosen file, its size, the copy read of it, the cell and the cut's file.
    ASSERT_EQ(window.cropSources.size(), 1);
    const CropSource& given = window.cropSources[0];
    EXPECT_EQ(given.path, bg);
    EXPECT_EQ(given.natural, QSize(200, 100));
    EXPECT_FALSE(given.copy.isNull());
    EXPECT_EQ(given.frameWidth, CellRecord.value(1).toDouble() * 15);
    EXPECT_EQ(given.frameHeight, CellRecord.value(2).toDouble() * 15);
    EXPECT_EQ(given.output, CellScratchPicturePath(false));
    EXPECT_EQ(CellRecord.value(CellRecordEntry::FirstBlockRow + B::CellBackground), bg);
    EXPECT_EQ(PendingPictures.value(PendingPicture::BackgroundRow, PendingPicture::LocalFile), bg);
    EXPECT_EQ(CellEditorWindowLabels::labBJFlag, QStringLiteral("1"));
    EXPECT_TRUE(window.commands);

    // A foreground that fits fills the size boxes, past the advice, with no crop offered.
    window.foreWriteShown = false;
    const QString fg = picture(QStringLiteral("small.jpg"), 60, 40);
    prompts.answerText(fg);
    logic.cmdSearchQJ_Click();
    EXPECT_EQ(window.fgPath, fg);
    EXPECT_EQ(window.foreWidth, QStringLiteral("60"));
    EXPECT_EQ(window.foreHeight, QStringLiteral("40"));
    EXPECT_EQ(window.cropOffers, QList<bool>{false});
    EXPECT_TRUE(window.foreWriteShown);
    EXPECT_FALSE(window.flashShown);
    EXPECT_EQ(CellRecord.value(CellRecordEntry::FirstBlockRow + B::CellForeCode), NewPictureForeCode);
    EXPECT_EQ(CellEditorWindowLabels::labQJFlag, QStringLiteral("1"));

    // The reset empties the path boxes, refreshes the preview and leaves nothing pending.
    const int refreshes = window.refreshes;
    logic.cmdReSet_Click();
    EXPECT_TRUE(window.bgPath.isEmpty());
    EXPECT_TRUE(window.fgPath.isEmpty());
    EXPECT_GT(window.refreshes, refreshes);
    EXPECT_FALSE(window.commands);
    EXPECT_EQ(CellEditorWindowLabels::labBJFlag, QStringLiteral("0"));
}
