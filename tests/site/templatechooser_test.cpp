// The template chooser: the choice a gallery page hands over, the merge of a template with the
// member's own rows, mb.dat, and preview and apply against the service emulator's gallery.
#include <gtest/gtest.h>

#include "emulator/templategallery.h"
#include "foundation/table.h"
#include "foundation/tabletext.h"
#include "state/loginstate.h"
#include "login/ui/webwindows.h"
#include "state/sitewindowlabels.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/safefile.h"
#include "platform/serviceconfig.h"
#include "platform/ui/webbrowser.h"
#include "site/ui/templatechooserwindow.h"
#include "site/pagefile.h"
#include "site/publishsite.h"
#include "site/ui/browserselection.h"
#include "site/sitemodel.h"
#include "state/sitestate.h"
#include "site/templateload.h"
#include "support/modalwatcher.h"
#include "support/publishfixture.h"
#include "support/waitsaid.h"

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <functional>

namespace {

namespace B = CellBlock;
using testsupport::PromptRecord;

// Shown, in an information box titled as the other prompts, whenever a choice cannot be read as a
// template: a page without markers, or a selection with no usable SiteInfo table.
const QString kCallFailed = QStringLiteral("调用失败！请您稍后再试...");
// LoadChosenTemplate shows whatever nothing-chosen message its caller passes, so preview and apply
// differ here only by which of these two strings they hand over.
const QString kPreviewNothing = QStringLiteral("您尚未选择要调用的模板，请您先选择模板再按“预览”按钮。");
const QString kApplyNothing = QStringLiteral("您尚未选择要调用的模板，请您先选择模板再继续...");
// The one prompt after a successful apply; the dialog is then accepted.
const QString kApplied = QStringLiteral("模板成功应用到网站！");
// Expected when the chosen template already matches the published site, in which case no upload
// call is made.
const QString kUpToDate = QStringLiteral("网站更新成功！");
// Expected in a plain box (style 0) when the service answers the upload with an error code.
const QString kRefused = QStringLiteral("抱歉！网站更新失败，请您稍后再试...");
// Expected once when mb.dat cannot be written; the load still goes on with the new choice.
const QString kWriteFailed = QStringLiteral("遇到意外错误！请您退出软件后重新登录本软件再试。\r\r磁盘读写出错，无法写入文件 mb.dat。");
// How long openChooser waits for the gallery page's documentComplete signal before failing.
constexpr int kLoadTimeoutMs = 30000;

// ---- the choice in a page's text

TEST(PageSelectionText, MarkersDecideTheOutcome) {
    // Each row gives a page text, the kind PageSelectionFromText must report and the text it must
    // cut out; the first row has the shape a gallery page hands over, fields closed by {/F} and
    // the table by {//R}SiteInfo{///T}.
    const struct {
        const char* page;
        PageSelection::Kind kind;
        const char* text;
    } cases[] = {
        {"模板库\n{{{a{/F}b{/F}{//R}SiteInfo{///T}}}}\n", PageSelection::Selected, "a{/F}b{/F}{//R}SiteInfo{///T}"},
        // Several markers: between the last "{{{" and the last "}}}".
        {"{{{one}}} {{{two}}} tail", PageSelection::Selected, "two"},
        {"{{{one}}}x{{{two}}}y}}}", PageSelection::Selected, "two}}}y"},
        // "}}}" wins over "[[[]]]"; without a "{{{" before it the choice is empty.
        {"[[[]]] }}}", PageSelection::Selected, ""},
        {"请选择模板 [[[]]]", PageSelection::NothingChosen, ""},
        {"{{{unfinished", PageSelection::NoSelection, ""},
        {"[[[ ]]]", PageSelection::NoSelection, ""},
        {"页面不存在", PageSelection::NoSelection, ""},
        {"", PageSelection::NoSelection, ""},
    };
    // Worked case: in "{{{one}}}x{{{two}}}y}}}" the last "{{{" opens before "two" and the last
    // "}}}" is at the very end, so the text is "two}}}y".
    for (const auto& c : cases) {
        // PageSelectionFromText is the pure text step; the chooser tests below reach it through
        // PageSelectionText on the live browser.
        const PageSelection s = PageSelectionFromText(QString::fromUtf8(c.page));
        // The page text is streamed into each failure so a failing row names itself.
        EXPECT_EQ(s.kind, c.kind) << c.page;
        EXPECT_EQ(s.text, QString::fromUtf8(c.text)) << c.page;
    }
}

// Brace forms become angle-bracket forms ({/F} to </F>, the SiteInfo closing to
// <//R>SiteInfo<///T>), while &x_; and &d_; stay escaped for the merge to decode.
TEST(TemplateSelection, EscapedSeparatorsBecomeTableText) {
    EXPECT_EQ(TemplateSelectionTableText(QStringLiteral("a{/F}&x_;b&d_;{/F}{//R}SiteInfo{///T}")),
              QStringLiteral("a</F>&x_;b&d_;</F><//R>SiteInfo<///T>"));
    // Only the closing of the SiteInfo table is restored, not a row separator on its own.
    EXPECT_EQ(TemplateSelectionTableText(QStringLiteral("a{/F}{//R}b{/F}{//R}SiteInfo{///T}")),
              QStringLiteral("a</F>{//R}b</F><//R>SiteInfo<///T>"));
}

// ---- the merge

// A logged-in member whose PublishColumn holds own and library pictures, texts and music.
class TemplateMerge : public testsupport::DataRootTest {
protected:
    // The folder segment "AB12" differs only in letter case from the "ab12" that SetUp puts in
    // login field 10.
    static constexpr const char* kOwnBg = "http://img3.sitehost.test/space/AB12/www网站素材/grb0.jpg";
    // A library address, which carries no member folder and so is never the member's own.
    static constexpr const char* kLibraryBg = "http://sc.sitehost.test/pic/sky.jpg";

    // Login field 10 holds the folder the keep rules compare picture addresses against;
    // TemplateColumn is filled with "old" so rows a merge leaves alone stay visible.
    void SetUp() override {
        DataRootTest::SetUp();
        loginAs(QStringLiteral("zhang"));
        SetLoginField(10, QStringLiteral("ab12"));
        SiteSettings.create();
        for (int r = 0; r < SiteSettingsTable::Rows; ++r) SiteSettings(TemplateColumn, r) = QStringLiteral("old");
    }
    // Writes one row of a cell's block in PublishColumn: the cell's base row plus the block
    // offset.
    static void own(int cell, int offset, const QString& v) {
        SiteSettings(PublishColumn, GetCellBaseRow(static_cast<qint16>(cell)) + offset) = v;
    }
    // Reads the same row from TemplateColumn, which is where MergeTemplate writes.
    static QString merged(int cell, int offset) {
        return SiteSettings(TemplateColumn, GetCellBaseRow(static_cast<qint16>(cell)) + offset);
    }
    // A template of `count` fields, field k holding "t<k>".
    static QStringList templateFields(int count = SiteSettingsTable::Rows) {
        QStringList f;
        for (int k = 0; k < count; ++k) f << QStringLiteral("t%1").arg(k);
        return f;
    }
    // Field k lands in row k, so this is the template's expected value for a row.
    static QString t(int row) { return QStringLiteral("t%1").arg(row); }
};

TEST_F(TemplateMerge, FieldsAreDecodedAndRowsPastTheTemplateKeepTheirValue) {
    // Sixty fields reach rows 0 to 59 only.
    QStringList f = templateFields(60);
    // &x_; and &d_; decode to "<" and ">", so this field becomes "<b>粗</b>" in row 3.
    f[3] = QStringLiteral("&x_;b&d_;粗&x_;/b&d_;");
    // The four flags are, in order, foreground, background, text and music, as the KeepRules cases
    // use them; all false takes every field from the template.
    MergeTemplate(f, TemplateKeepRules{false, false, false, false});
    EXPECT_EQ(SiteSettings(TemplateColumn, 3), QStringLiteral("<b>粗</b>"));
    EXPECT_EQ(SiteSettings(TemplateColumn, 59), t(59));
    // Row 60 lies past the last field, and row 332 is the last row of the site.
    EXPECT_EQ(SiteSettings(TemplateColumn, 60), QStringLiteral("old"));
    EXPECT_EQ(SiteSettings(TemplateColumn, 332), QStringLiteral("old"));
    // More fields than the site has rows: the extra ones are ignored.
    MergeTemplate(templateFields(340), TemplateKeepRules{false, false, false, false});
    EXPECT_EQ(SiteSettings(TemplateColumn, 332), t(332));
}

TEST_F(TemplateMerge, KeepRules) {
    // Each case fills PublishColumn through site, merges a full template with keep, then checks
    // the result.
    struct Case {
        const char* name;
        TemplateKeepRules keep;
        std::function<void()> site;   // the member's PublishColumn
        std::function<void()> check;  // the TemplateColumn after the merge
    };
    const QString ownBg = QString::fromUtf8(kOwnBg), libraryBg = QString::fromUtf8(kLibraryBg);
    // All four flags off, so only the rows the merge always keeps can stay the member's.
    const TemplateKeepRules none{false, false, false, false};
    const Case cases[] = {
        {"own background kept, folder letter case ignored", {false, true, false, false},
         [&] { own(0, B::CellBackground, ownBg); own(13, B::CellBackground, libraryBg); },
         [&] {
             // The background is kept although its folder is "AB12" and the login field holds
             // "ab12".
             EXPECT_EQ(merged(0, B::CellBackground), ownBg);
             // A library background is replaced by the template even with backgrounds kept.
             EXPECT_EQ(merged(13, B::CellBackground), t(GetCellBaseRow(13)));
         }},
        {"backgrounds not kept unless asked", none, [&] { own(0, B::CellBackground, ownBg); },
         [&] { EXPECT_EQ(merged(0, B::CellBackground), t(1)); }},
        {"own foreground kept with its size and code", {true, false, false, false},
         [&] {
             // Cell 31's foreground lies under "/ab12/", so it counts as the member's own.
             own(31, B::CellForeground, QStringLiteral("http://img3.x/space/ab12/a/b.gif"));
             // Width, height and code travel with a kept foreground rather than coming from the
             // template.
             own(31, B::CellForeWidth, QStringLiteral("1002"));
             own(31, B::CellForeHeight, QStringLiteral("26"));
             own(31, B::CellForeCode, QStringLiteral("011"));
             // The text row is set but the text flag is off, so the template wins here.
             own(31, B::CellTextHtml, QStringLiteral("文字"));
             // Cell 8's foreground is a library picture, so neither it nor its width is kept.
             own(8, B::CellForeground, libraryBg);
             own(8, B::CellForeWidth, QStringLiteral("99"));
         },
         [&] {
             EXPECT_EQ(merged(31, B::CellForeground), QStringLiteral("http://img3.x/space/ab12/a/b.gif"));
             EXPECT_EQ(merged(31, B::CellForeWidth), QStringLiteral("1002"));
             EXPECT_EQ(merged(31, B::CellForeHeight), QStringLiteral("26"));
             EXPECT_EQ(merged(31, B::CellForeCode), QStringLiteral("011"));
             EXPECT_EQ(merged(31, B::CellTextHtml), t(276));  // text not asked for
             // Cell 8's foreground row is 82 and its width row 83, as the template values t(82)
             // and t(83) show.
             EXPECT_EQ(merged(8, B::CellForeground), t(82));
             EXPECT_EQ(merged(8, B::CellForeWidth), t(83));
         }},
        {"own text layer kept only where it is set", {false, false, true, false},
         [&] {
             // Cell 2 has its HTML text set, so its HTML, plain text and style rows all stay the
             // member's.
             own(2, B::CellTextHtml, QStringLiteral("<p>我的</p>"));
             own(2, B::CellText, QStringLiteral("我的"));
             own(2, B::CellTextStyle, QStringLiteral("1,11,0/0/0/0/,9,宋体,#000000,,0,0,0,0,0,0,,,,,,"));
             // Cell 3 has text and style but no HTML text, and neither of them is kept.
             own(3, B::CellText, QStringLiteral("残留"));
             own(3, B::CellTextStyle, QStringLiteral("2,"));
         },
         [&] {
             EXPECT_EQ(merged(2, B::CellTextHtml), QStringLiteral("<p>我的</p>"));
             EXPECT_EQ(merged(2, B::CellText), QStringLiteral("我的"));
             EXPECT_EQ(merged(2, B::CellTextStyle), QStringLiteral("1,11,0/0/0/0/,9,宋体,#000000,,0,0,0,0,0,0,,,,,,"));
             // Cell 3's text row is 37 and its style row 38.
             EXPECT_EQ(merged(3, B::CellText), t(37));
             EXPECT_EQ(merged(3, B::CellTextStyle), t(38));
         }},
        {"music not kept: every music row from the template", none,
         [&] {
             // Rows 311 to 320 are the music rows checked in both music cases.
             for (int r = 311; r <= 320; ++r) SiteSettings(PublishColumn, r) = QStringLiteral("m");
         },
         [&] {
             for (int r = 311; r <= 320; ++r) EXPECT_EQ(SiteSettings(TemplateColumn, r), t(r)) << r;
         }},
        {"music kept: each set row wins, 317 to 320 included", {false, false, false, true},
         [&] {
             // With music kept each non-empty row wins on its own; rows 312 and 319, left empty,
             // take the template's value.
             SiteSettings(PublishColumn, 311) = QStringLiteral("http://music.test/a.mp3");
             SiteSettings(PublishColumn, 316) = QStringLiteral("歌词");
             SiteSettings(PublishColumn, 320) = QStringLiteral("9");
         },
         [&] {
             EXPECT_EQ(SiteSettings(TemplateColumn, 311), QStringLiteral("http://music.test/a.mp3"));
             EXPECT_EQ(SiteSettings(TemplateColumn, 312), t(312));
             EXPECT_EQ(SiteSettings(TemplateColumn, 316), QStringLiteral("歌词"));
             EXPECT_EQ(SiteSettings(TemplateColumn, 319), t(319));
             EXPECT_EQ(SiteSettings(TemplateColumn, 320), QStringLiteral("9"));
         }},
        {"the preface's text and the home album are always the member's", none,
         [&] {
             // These rows are kept even with every flag off.
             SiteSettings(PublishColumn, 106) = QStringLiteral("卷首语");
             SiteSettings(PublishColumn, 107) = QStringLiteral("原文");
             // Row 108 is empty and stays empty rather than taking t(108), because row 106 is set.
             SiteSettings(PublishColumn, 108) = QString();
             // HomeAlbumRow comes from the member in every case.
             SiteSettings(PublishColumn, HomeAlbumRow) = QStringLiteral("旅行");
         },
         [&] {
             EXPECT_EQ(SiteSettings(TemplateColumn, 106), QStringLiteral("卷首语"));
             EXPECT_EQ(SiteSettings(TemplateColumn, 107), QStringLiteral("原文"));
             EXPECT_EQ(SiteSettings(TemplateColumn, 108), QString());
             EXPECT_EQ(SiteSettings(TemplateColumn, HomeAlbumRow), QStringLiteral("旅行"));
         }},
        {"without a preface text the template's preface is taken; an empty home album stays empty", none,
         [&] { SiteSettings(PublishColumn, 107) = QStringLiteral("残留"); },
         [&] {
             // Row 106 is empty here, so both 106 and 107 come from the template even though 107
             // held a value.
             EXPECT_EQ(SiteSettings(TemplateColumn, 106), t(106));
             EXPECT_EQ(SiteSettings(TemplateColumn, 107), t(107));
             // An empty home album is not filled from the template.
             EXPECT_EQ(SiteSettings(TemplateColumn, HomeAlbumRow), QString());
         }},
        {"without a picture folder in the login record nothing is the member's own", {true, true, false, false},
         [&] {
             // With field 10 empty, the "//" in these addresses would match an empty folder
             // segment; the checks show neither picture is kept.
             SetLoginField(10, QString());
             own(0, B::CellBackground, QStringLiteral("http://sc.sitehost.test//pic/sky.jpg"));
             own(2, B::CellForeground, QStringLiteral("http://img3.x/space//www网站素材/grp2.jpg"));
         },
         [&] {
             EXPECT_EQ(merged(0, B::CellBackground), t(1));
             EXPECT_EQ(merged(2, B::CellForeground), t(22));
         }},
    };
    // Each case starts from fresh settings and from field 10 restored, since the last case clears
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SiteSettings.create();
        SetLoginField(10, QStringLiteral("ab12"));
        c.site();
        // The full default template is merged, so every row not kept shows t(row).
        MergeTemplate(templateFields(), c.keep);
        c.check();
    }
}

// Only the rows the template's fields reach are merged, keep rules included.
TEST_F(TemplateMerge, KeepRulesReachOnlyTheBlocksTheTemplateCarries) {
    own(0, B::CellBackground, QString::fromUtf8(kOwnBg));
    // Cell 5's background row is 51, past the 30 fields below.
    own(5, B::CellBackground, QString::fromUtf8(kOwnBg));
    MergeTemplate(templateFields(30), TemplateKeepRules{false, true, false, false});
    EXPECT_EQ(merged(0, B::CellBackground), QString::fromUtf8(kOwnBg));
    EXPECT_EQ(SiteSettings(TemplateColumn, 51), QStringLiteral("old"));  // block 51 lies past field 29
}

// ---- the steps the preview and the apply share

class LoadTemplate : public TemplateMerge {
protected:
    // Builds a Selected choice directly, skipping the page.
    static PageSelection chosen(const QString& text) { return {PageSelection::Selected, text}; }
    // Produces the text a gallery page hands over: each field followed by {/F}, then the SiteInfo
    // closing.
    static QString selectionOf(const QStringList& fields) {
        QString s;
        for (const QString& f : fields) s += f + QStringLiteral("{/F}");
        return s + QStringLiteral("{//R}SiteInfo{///T}");
    }
    // A copy of a whole column, used for before and after comparisons.
    QStringList column(int c) const { return SiteSettings.column(c); }
};

TEST_F(LoadTemplate, WithoutAChoiceNothingChanges) {
    const QStringList before = column(TemplateColumn);
    // NothingChosen shows the message the caller passed in; every other case shows kCallFailed.
    const struct {
        PageSelection selection;
        QString message;
    } cases[] = {
        {{PageSelection::NothingChosen, QString()}, kPreviewNothing},
        {{PageSelection::NoSelection, QString()}, kCallFailed},
        // A choice without a SiteInfo table, or an empty one, would read as "null".
        {chosen(QStringLiteral("这不是模板")), kCallFailed},
        {chosen(QString()), kCallFailed},
        {chosen(QStringLiteral("a{/F}b{/F}{//R}Other{///T}")), kCallFailed},
    };
    // Prompts are cleared so each case must raise exactly one.
    for (const auto& c : cases) {
        prompts.clear();
        // TemplateKeepRules{} leaves all four flags false.
        EXPECT_FALSE(LoadChosenTemplate(c.selection, kPreviewNothing, TemplateKeepRules{}));
        ASSERT_EQ(prompts.records().size(), 1);
        EXPECT_EQ(prompts.records()[0].text, c.message);
        EXPECT_EQ(prompts.records()[0].style, vbInformation);
        EXPECT_EQ(prompts.records()[0].title, QStringLiteral("提示"));
    }
    // After all five refusals TemplateColumn is unchanged and no mb.dat was written.
    EXPECT_EQ(column(TemplateColumn), before);
    EXPECT_FALSE(QFileInfo::exists(TemplateFilePath()));
}

TEST_F(LoadTemplate, TheChoiceIsKeptInMbDatAndFillsTheTemplateColumn) {
    QStringList f = templateFields();
    // mb.dat keeps this field escaped, while TemplateColumn receives it decoded.
    f[21] = QStringLiteral("&x_;img&d_;");
    ASSERT_TRUE(LoadChosenTemplate(chosen(selectionOf(f)), kApplyNothing, TemplateKeepRules{}));
    EXPECT_TRUE(prompts.records().isEmpty());
    EXPECT_EQ(SiteSettings(TemplateColumn, 21), QStringLiteral("<img>"));
    EXPECT_EQ(SiteSettings(TemplateColumn, 332), t(332));
    const Table stored = ReadTableFile(TemplateFilePath(), QStringLiteral("SiteInfo"));
    // The stored table holds one row with a column per field, so the fields sit at row 0.
    EXPECT_EQ(stored.cols(), 333);
    EXPECT_EQ(stored.value(0, 21), QStringLiteral("&x_;img&d_;"));
}

TEST_F(LoadTemplate, AnUnwritableMbDatKeepsTheOldFileButTheNewChoiceIsUsed) {
    // The first load writes mb.dat with "旧模板" in field 0.
    ASSERT_TRUE(LoadChosenTemplate(chosen(selectionOf({QStringLiteral("旧模板"), QStringLiteral("a")})), kApplyNothing, TemplateKeepRules{}));
    // The write fails and the old file stays.
    const paths::SafeWriteFault fault(TemplateFilePath(), paths::SafeWriteStep::Open);
    // The load still succeeds: the failed write is reported and the merge goes on.
    ASSERT_TRUE(LoadChosenTemplate(chosen(selectionOf({QStringLiteral("新模板"), QStringLiteral("b")})), kApplyNothing, TemplateKeepRules{}));
    EXPECT_EQ(prompts.messages(), QStringList{kWriteFailed});
    // The old file was not replaced or truncated.
    EXPECT_EQ(ReadTableFile(TemplateFilePath(), QStringLiteral("SiteInfo")).value(0, 0), QStringLiteral("旧模板"));
    EXPECT_EQ(SiteSettings(TemplateColumn, 0), QStringLiteral("新模板"));
    EXPECT_EQ(SiteSettings(TemplateColumn, 1), QStringLiteral("b"));
}

TEST_F(TemplateMerge, CanvasColourIsTheHomeColourOrWhite) {
    // TemplateCanvasColor reads the home colour from PublishColumn; the hex may come with or
    // without "#", and an empty row gives white.
    SiteSettings(PublishColumn, HomeBackColorRow) = QStringLiteral("#EEF3F8");
    EXPECT_EQ(TemplateCanvasColor(), QColor(0xEE, 0xF3, 0xF8));
    EXPECT_EQ(SiteSettings(PublishColumn, HomeBackColorRow), QStringLiteral("#EEF3F8"));  // the row keeps its "#"
    SiteSettings(PublishColumn, HomeBackColorRow) = QStringLiteral("3366cc");
    EXPECT_EQ(TemplateCanvasColor(), QColor(0x33, 0x66, 0xCC));
    SiteSettings(PublishColumn, HomeBackColorRow) = QString();
    EXPECT_EQ(TemplateCanvasColor(), QColor(Qt::white));
}

// ---- the chooser against the emulator's gallery

class TemplateChooser : public testsupport::PublishTest {
protected:
    // The chooser's gallery address is pointed at the emulator, and the template list comes from
    // the emulator's materials host so expectations match what the page offers.
    void SetUp() override {
        PublishTest::SetUp();
        frm个人网站Labels::labMBURL = TemplateGalleryAddress();
        templates = emu::GalleryTemplates(serviceconfig::current().hostName(ServiceHost::Materials));
        ASSERT_GE(templates.size(), 2);
    }
    // The chooser with the gallery loaded.
    std::unique_ptr<frm网站模板> openChooser() {
        auto w = std::make_unique<frm网站模板>();
        // The spy is created before show so a fast load cannot emit the signal unseen.
        QSignalSpy done(w->webMB, &WebBrowser::documentComplete);
        w->show();
        EXPECT_TRUE(testsupport::SignalCame(done, w->webMB, kLoadTimeoutMs));
        // The first argument of the first documentComplete signal is the load's success flag.
        EXPECT_TRUE(done.value(0).value(0).toBool());
        return w;
    }
    // The member clicks a template of the gallery.
    static void pick(frm网站模板& w, const QString& id) {
        // Clicks the gallery entry by element id synchronously; the page then updates its
        // selection markers.
        w.webMB->runScriptSync(QStringLiteral("document.getElementById('%1').click()").arg(id));
    }
    // The template's value for a row, since field k is row k.
    QString field(const emu::GalleryTemplate& t, int row) const { return t.fields.at(row); }
    QList<emu::GalleryTemplate> templates;
};

TEST_F(TemplateChooser, SetsEveryRequiredHookOfItsView) {
    frm网站模板 w;
    // Unset hook names are joined with spaces and compared to "", so a failure lists them.
    EXPECT_EQ(UnsetRequiredHooks(w.view()).join(u' ').toStdString(), "");
}

TEST_F(TemplateChooser, GalleryHandsBackTheClickedTemplate) {
    auto w = openChooser();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("网站模板库"));
    EXPECT_FALSE(w->cheQJ->isChecked());
    EXPECT_FALSE(w->cheBJ->isChecked());
    EXPECT_TRUE(w->cheTxt->isChecked());
    EXPECT_TRUE(w->cheMusic->isChecked());
    // Before any click the page carries the nothing-chosen marker.
    EXPECT_EQ(PageSelectionText(w->webMB).kind, PageSelection::NothingChosen);
    for (const emu::GalleryTemplate& t : templates) {
        pick(*w, t.id);
        const PageSelection s = PageSelectionText(w->webMB);
        EXPECT_EQ(s.kind, PageSelection::Selected);
        // Compared as std::string so a mismatch prints readable text.
        EXPECT_EQ(s.text.toStdString(), emu::TemplateSelectionText(t).toStdString());
    }
}

TEST_F(TemplateChooser, NothingChosenStopsPreviewAndApplyWithTheirMessages) {
    auto w = openChooser();
    w->cmdView_Click();
    // Both buttons stop at the nothing-chosen prompt, in click order, without contacting the
    // service or writing mb.dat.
    w->cmdOK_Click();
    EXPECT_EQ(prompts.messages(), (QStringList{kPreviewNothing, kApplyNothing}));
    EXPECT_TRUE(emulator().calls().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(TemplateFilePath()));
}

TEST_F(TemplateChooser, PreviewShowsTheMergedTemplateAndChangesNoPageOfTheSite) {
    const QByteArray cellPage = "<html>cell 2 as the login wrote it</html>";
    // A page written beforehand must stay byte for byte after the preview.
    testsupport::writeFile(SitePagePath(QStringLiteral("2.html")), cellPage);
    const QStringList publish = SiteSettings.column(PublishColumn);
    auto w = openChooser();
    pick(*w, templates[1].id);
    QString shown;
    // The watcher records the address the preview window opens and closes it, so cmdView_Click can
    // return.
    testsupport::ModalWatcher<frmIE> preview([&](frmIE* ie) {
        shown = PageUrl;
        ie->close();
    });
    w->cmdView_Click();
    EXPECT_EQ(preview.seen(), 1);
    EXPECT_TRUE(prompts.records().isEmpty());
    // The preview writes view.html in the site's page folder.
    EXPECT_EQ(shown, SitePagePath(QStringLiteral("view.html")));
    const QString view = QString::fromUtf8(testsupport::readFile(shown));  // only ASCII is looked for
    // The preview shows cell 2's foreground taken from template 1.
    EXPECT_TRUE(view.contains(field(templates[1], GetCellBaseRow(2) + B::CellForeground)));
    // PreviewOnly is back to 0 once the preview is done.
    EXPECT_EQ(PreviewOnly, 0);
    EXPECT_EQ(testsupport::readFile(SitePagePath(QStringLiteral("2.html"))), cellPage);
    EXPECT_EQ(SiteSettings.column(PublishColumn), publish);
    // The merge did reach TemplateColumn, which is what the preview is built from.
    EXPECT_EQ(SiteSettings(TemplateColumn, MusicUrlRow), field(templates[1], MusicUrlRow));
    EXPECT_TRUE(emulator().calls().isEmpty());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(TemplateChooser, ApplyPublishesTheTemplateAndRebuildsTheSite) {
    const QString ownPicture = SiteSettings(PublishColumn, GetCellBaseRow(2) + B::CellForeground);
    // The picture lies under the folder from login field 10, so the keep rule applies to it.
    ASSERT_TRUE(ownPicture.contains(QLatin1Char('/') + LoginField(10) + QLatin1Char('/')));
    const emu::GalleryTemplate& chosen = templates[2];  // not the one the demo site was made from
    auto w = openChooser();
    pick(*w, chosen.id);
    w->cheQJ->setChecked(true);  // keep the member's own header picture
    w->cmdOK_Click();

    EXPECT_EQ(prompts.messages(), QStringList{kApplied});
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // The progress picture is hidden again after the apply.
    EXPECT_FALSE(w->picNetToService->isVisible());
    const auto calls = publishCalls();
    ASSERT_EQ(calls.size(), 1);
    // The kept picture is what was sent, while cell 0's background came from the template.
    EXPECT_EQ(settingsField(calls[0], GetCellBaseRow(2) + B::CellForeground), ownPicture);
    const int bg0 = GetCellBaseRow(0) + B::CellBackground;
    EXPECT_EQ(settingsField(calls[0], bg0), field(chosen, bg0));
    EXPECT_EQ(settingsField(calls[0], HomeBackColorRow), field(chosen, HomeBackColorRow));
    // All three columns are the applied site, and the pages are built from it.
    for (int r = 0; r < SiteSettingsTable::Rows; ++r) {
        // Local, published and publish columns all hold the applied site.
        ASSERT_EQ(SiteSettings(LocalColumn, r), SiteSettings(PublishColumn, r)) << r;
        ASSERT_EQ(SiteSettings(PublishedColumn, r), SiteSettings(PublishColumn, r)) << r;
    }
    // Expected publish state after a successful apply.
    EXPECT_EQ(SiteSettings(LocalColumn, PublishStateRow), QStringLiteral("2"));
    EXPECT_TRUE(QString::fromLatin1(testsupport::readFile(SitePagePath(QStringLiteral("0.html")))).contains(field(chosen, bg0)));
    // Pages other than the home page are rebuilt too.
    EXPECT_TRUE(QFileInfo::exists(SitePagePath(QStringLiteral("b3.html"))));
    EXPECT_TRUE(QFileInfo::exists(SitePagePath(QStringLiteral("32.html"))));
    // The service now serves the new site.
    EXPECT_TRUE(servedSite().contains(field(chosen, bg0)));
    // The canvas colour follows the new home colour.
    EXPECT_EQ(TemplateCanvasColor(), QColor(QString(field(chosen, HomeBackColorRow))));
}

TEST_F(TemplateChooser, ApplyRefusedRestoresThePublishColumnAndStaysOpen) {
    const QStringList publish = SiteSettings.column(PublishColumn);
    const QStringList local = SiteSettings.column(LocalColumn);
    // The emulator answers the upload with an error code instead of success.
    emulator().scriptReply(QStringLiteral("UploadWebsite2"), QStringLiteral("Error_0003"));
    auto w = openChooser();
    pick(*w, templates[1].id);
    w->cmdOK_Click();

    ASSERT_EQ(prompts.records().size(), 1);
    const PromptRecord& m = prompts.records()[0];
    EXPECT_EQ(m.text, kRefused);
    EXPECT_EQ(m.style, 0);  // a plain box
    EXPECT_EQ(publishCalls().size(), 1);
    // Both columns are restored, while TemplateColumn keeps the merged template and mb.dat stays.
    EXPECT_EQ(SiteSettings.column(PublishColumn), publish);
    EXPECT_EQ(SiteSettings.column(LocalColumn), local);
    EXPECT_EQ(SiteSettings(TemplateColumn, HomeBackColorRow), field(templates[1], HomeBackColorRow));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->picNetToService->isVisible());
    EXPECT_TRUE(QFileInfo::exists(TemplateFilePath()));
}

TEST_F(TemplateChooser, ApplyOnAFullDiskSaysSoOnceAndSendsNothing) {
    const QStringList publish = SiteSettings.column(PublishColumn);
    // Every file the apply writes before it sends: the chosen template's, then the whole-site page.
    const struct {
        QString folder;
        QString refused;
    } cases[] = {{root(), TemplateFilePath()}, {UserFolder + QStringLiteral("/temp"), SitePagePath(QStringLiteral("view.html"))}};
    auto w = openChooser();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused.toStdString());
        prompts.clear();
        // The pick is repeated for each case before the apply.
        pick(*w, templates[1].id);
        {
            // The fault lasts only for this click.
            const paths::FullDiskFault fault(c.folder);
            w->cmdOK_Click();
        }
        // A single prompt, built from the write failure with ENOSPC and wrapped as a site-not-sent
        // message.
        EXPECT_EQ(prompts.messages(), QStringList{SiteNotSentMessage(paths::WriteFailureText(c.refused, ENOSPC))});
        EXPECT_TRUE(publishCalls().isEmpty());
        EXPECT_EQ(SiteSettings.column(PublishColumn), publish);
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->picNetToService->isVisible());
    }
    // With room again the apply goes through.
    prompts.clear();
    // No new pick is made here; the last case's choice is still on the page.
    w->cmdOK_Click();
    EXPECT_EQ(prompts.messages(), QStringList{kApplied});
    EXPECT_EQ(publishCalls().size(), 1);
}

TEST_F(TemplateChooser, ApplyWithoutAReplyReportsTheNetworkAndStaysOpen) {
    const QStringList publish = SiteSettings.column(PublishColumn);
    auto w = openChooser();
    pick(*w, templates[0].id);
    // Hiding the service description makes the upload fail without a reply; it is restored before
    // the checks.
    emulator().hideWsdl(QStringLiteral("wwwser002"));
    w->cmdOK_Click();
    emulator().hideWsdl(QStringLiteral("wwwser002"), false);
    // The network failure is counted in netErrors instead of being shown as a prompt.
    EXPECT_EQ(netErrors, 1);
    EXPECT_TRUE(prompts.records().isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->picNetToService->isVisible());
    EXPECT_EQ(SiteSettings.column(PublishColumn), publish);
}

TEST_F(TemplateChooser, ApplyingThePublishedTemplateAgainMakesNoCall) {
    auto w = openChooser();
    pick(*w, templates[0].id);
    w->cmdOK_Click();
    ASSERT_EQ(publishCalls().size(), 1);
    prompts.clear();

    // A second chooser picks the template that is now published, so the comparison finds nothing
    // to send.
    auto again = openChooser();
    pick(*again, templates[0].id);
    again->cmdOK_Click();
    EXPECT_EQ(prompts.messages(), QStringList{kUpToDate});
    EXPECT_EQ(publishCalls().size(), 1);
    EXPECT_TRUE(again->isVisible());
    // The chooser stays open and is not accepted.
    EXPECT_NE(again->result(), QDialog::Accepted);
}

TEST_F(TemplateChooser, ApplyNeedsARegisteredDomain) {
    // With login field 12 empty, the apply stops before writing mb.dat or calling the service.
    SetLoginField(12, QString());
    auto w = openChooser();
    pick(*w, templates[0].id);
    w->cmdOK_Click();
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("抱歉！您尚未注册网站域名，请您先注册网站域名，开通网站后才能进行网站的相关操作。")});
    EXPECT_FALSE(QFileInfo::exists(TemplateFilePath()));
    EXPECT_TRUE(emulator().calls().isEmpty());
}

}  // namespace
