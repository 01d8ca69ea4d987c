// The cell editor's editing controls, offscreen with scripted prompts: what marks the window
// changed, what rebuilds the preview page, and the checks of what the member types.
#include <gtest/gtest.h>

#include "celleditor/cellapply.h"
#include "celleditor/ui/celleditorwindow.h"
#include "foundation/settings.h"
#include "platform/hookcheck.h"
#include "site/pagefile.h"
#include "site/sitemodel.h"
#include "state/loginstate.h"
#include "state/sitestate.h"
#include "support/fixtures.h"
#include "support/memberactions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Each test starts from a fresh data root, logged in as "member", with a 14-field cell record and
// two page files written. The helpers reset, read and poke the window's state between steps.
class EditingControls : public testsupport::DataRootTest {
protected:
    void SetUp() override {
        // The base SetUp runs first, so the data root exists before the login and the folders
        // below are made in it.
        DataRootTest::SetUp();
        loginAs(QStringLiteral("member"));
        // The temp folder under the user folder is made before any editor window is built.
        QDir().mkpath(UserFolder + QStringLiteral("/temp"));
        SiteSettings.create();
        SetUserSetting(UcsTeachPicture, QStringLiteral("3"));
        SetUserSetting(35, QStringLiteral("1"));  // no text hint over the panel
        // The width (field 1, 130) and height (field 2, 360) set here are the limits the size
        // boxes enforce later. Field 3 names the background that the delete case empties.
        CellRecord = QStringList(14);
        CellRecord[0] = QStringLiteral("8");
        CellRecord[1] = QStringLiteral("130");
        CellRecord[2] = QStringLiteral("360");
        CellRecord[3] = QStringLiteral("bg.jpg");
        CellRecord[9] = QStringLiteral("文字");
        // Both pages get the same text, so a test can tell the fixture's page from one the editor
        // rebuilt by comparing against "cell page".
        WritePageFile(QStringLiteral("8.html"), QStringLiteral("cell page"));
        WritePageFile(QStringLiteral("setpic.html"), QStringLiteral("cell page"));
    }
    // setpic.html is the page whose presence shows that a preview was built.
    static QString preview() { return SitePagePath(QStringLiteral("setpic.html")); }
    // Forgets the preview page and the changed state, so the next step shows what it does.
    static void clean(CellEditorWindow& w) {
        QFile::remove(preview());
        w.cmdOK->setEnabled(false);
        w.cmdReSet->setEnabled(false);
    }
    // Both buttons must be enabled to count as changed; either one alone reads as unchanged.
    static bool changed(const CellEditorWindow& w) { return w.cmdOK->isEnabled() && w.cmdReSet->isEnabled(); }
    // The FocusOut goes straight to the widget, so handlers that act when a box is left run
    // offscreen without any real change of focus.
    static void leave(QWidget* box) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
};

}  // namespace

// The cases run in order on one window, and each starts from clean(). The checks after the loop
// read what the whole sequence left behind.
TEST_F(EditingControls, WhatMarksChangedAndWhatRebuildsThePreview) {
    CellEditorWindow w;
    // Without a ready editor every case below would be meaningless, so the test stops here.
    ASSERT_TRUE(w.logic.EditorReady);
    // Every required hook of the editor's view must be set before any control is driven.
    EXPECT_TRUE(UnsetRequiredHooks(w.logic.view).isEmpty());
    struct Case {
        const char* name;
        std::function<void()> act;
        bool marks;
        bool previews;
    };
    // The order matters: the three delete cases come after the text and background are set, and
    // the checks after the loop depend on that.
    const Case cases[] = {
        {"font style", [&] { member::Choose(w.cobFontType, 2); }, true, true},
        {"underline", [&] { member::Tick(w.cheUnderline, true); }, true, true},
        {"layer", [&] { member::Choose(w.cobTC, 1); }, true, true},
        {"art text", [&] { member::Choose(w.cobTX1, 1); }, true, true},
        {"foreground alignment", [&] { member::Choose(w.cobQJCZ, 2); }, true, true},
        {"text", [&] { w.txtTxt->setPlainText(QStringLiteral("新的字")); }, true, true},
        {"scrolling", [&] { member::Choose(w.cobTX2, 1); }, true, true},
        {"speed chosen", [&] { member::Choose(w.cobSpeed, 3); }, true, true},
        {"font size chosen from the list", [&] { emit w.cobFontSize->activated(4); }, true, true},
        // A margin is part of the edit (it could never be applied otherwise).
        {"margin", [&] { member::Type(w.txtBJS, QStringLiteral("5")); }, true, true},
        {"preview button", [&] { w.cmdViewTxt->click(); }, false, true},
        // The Flash box reacts only while a Flash foreground shows it.
        {"hidden Flash box", [&] { member::Tick(w.cheFlash, !w.cheFlash->isChecked()); }, false, false},
        {"delete text", [&] { w.cmdDelTxt->click(); }, true, true},
        {"delete background", [&] { w.cmdDelBJ->click(); }, true, true},
        {"delete foreground", [&] { w.cmdDelQJ->click(); }, true, true},
        // A cancelled colour dialog changes nothing.
        {"font colour cancelled", [&] { w.cmdSetFontColor->click(); }, false, false},
        {"guide lines", [&] { w.chkShowViewLine->setChecked(true); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clean(w);
        c.act();
        // A case marks the window changed only when both buttons end up enabled; compare the
        // preview button, which builds the page but leaves both disabled.
        EXPECT_EQ(changed(w), c.marks);
        EXPECT_EQ(QFile::exists(preview()), c.previews);
    }
    // Not one case may raise a prompt; the cancelled colour dialog must stay silent.
    EXPECT_TRUE(prompts.messages().isEmpty());
    // The "text" case set new text earlier, so an empty box shows that "delete text" cleared it.
    EXPECT_TRUE(w.txtTxt->toPlainText().isEmpty());
    // Field 3 held "bg.jpg" from SetUp until the delete background case ran.
    EXPECT_TRUE(CellRecord[3].isEmpty());
    EXPECT_EQ(w.labBJFlag, QStringLiteral("2"));
    EXPECT_EQ(w.labQJFlag, QStringLiteral("2"));
    // The guide lines case ticked its box without marking a change, yet the guide picture must
    // show.
    EXPECT_FALSE(w.picViewLineS->isHidden());

    // 无 hides the speed, any direction shows it.
    member::Choose(w.cobTX2, 0);
    EXPECT_TRUE(w.cobSpeed->isHidden());
    EXPECT_TRUE(w.labSpeed->isHidden());
    // Index 4 is one of the direction entries, so the speed list comes back.
    member::Choose(w.cobTX2, 4);
    EXPECT_FALSE(w.cobSpeed->isHidden());
}

TEST_F(EditingControls, ColoursAndTheBackgroundSwitch) {
    CellEditorWindow w;
    clean(w);
    // A cancelled dialog (the script answers an invalid colour) leaves swatch and field.
    w.cmdSetBackColor->click();
    EXPECT_TRUE(w.cheBackStyle->isChecked());
    EXPECT_TRUE(w.logic.TextStyleFields.backColor.isEmpty());
    EXPECT_FALSE(changed(w));

    prompts.answerColor(QColor(0x12, 0x34, 0x56));
    w.cmdSetFontColor->click();
    // The answered colour is stored as "#" plus upper-case hex, so (0x12, 0x34, 0x56) becomes
    // "#123456".
    EXPECT_EQ(w.logic.TextStyleFields.fontColor, QStringLiteral("#123456"));
    EXPECT_TRUE(changed(w));
    EXPECT_TRUE(testsupport::readFile(preview()).contains("COLOR: #123456"));

    prompts.answerColor(QColor(0xAB, 0xCD, 0xEF));
    w.cmdSetBackColor->click();
    // Choosing a background colour unticks the no-background box by itself.
    EXPECT_FALSE(w.cheBackStyle->isChecked());
    EXPECT_EQ(w.logic.TextStyleFields.backColor, QStringLiteral("#ABCDEF"));
    // Ticking "无背景色" empties the field, the swatch keeps its colour; unticking writes it back.
    member::Tick(w.cheBackStyle, true);
    EXPECT_TRUE(w.logic.TextStyleFields.backColor.isEmpty());
    member::Tick(w.cheBackStyle, false);
    EXPECT_EQ(w.logic.TextStyleFields.backColor, QStringLiteral("#ABCDEF"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(EditingControls, MarginBoxes) {
    CellEditorWindow w;
    // The guide line's top is measured from the top of this rectangle, in twips.
    const QRect v = w.logic.canvas.view;
    struct Case {
        const char* typed;
        bool message;
        const char* left;
        int lineTop;  // twips
    };
    // Accepted margins move the line by 15 twips per unit: -5 gives -75, and 2.5 gives 30, the
    // same as 2. 2184 is the largest accepted (2184 × 15 = 32760), while 2185, empty and "x" raise
    // the message, put "0" back in the box and return the line to the top.
    for (const Case& c : {Case{"", true, "0", v.top()}, Case{"-5", false, "-5", v.top() - 75},
                          Case{"2.5", false, "2.5", v.top() + 30}, Case{"2184", false, "2184", v.top() + 32760},
                          Case{"2185", true, "0", v.top()}, Case{"x", true, "0", v.top()}}) {
        SCOPED_TRACE(c.typed);
        prompts.clear();
        // Typing "1" first makes each case a change from a known value, even when it repeats the
        // previous one.
        member::Type(w.txtBJS, QStringLiteral("1"));
        member::Type(w.txtBJS, QString::fromLatin1(c.typed));
        EXPECT_EQ(prompts.messages(), c.message ? QStringList{kMarginNotNumber} : QStringList());
        EXPECT_EQ(w.txtBJS->text(), QString::fromLatin1(c.left));
        EXPECT_EQ(w.logic.guides.top, c.lineTop);
    }
}

TEST_F(EditingControls, ForegroundSizeBoxesPreviewOnlyWhenLeft) {
    CellEditorWindow w;
    clean(w);
    // Typing a size builds no page until the box is left.
    // The box holds the cell's width; one more digit is too wide.
    QTest::keyClicks(w.txtQJW, QStringLiteral("0"));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("错误！宽度不能大于当前设置区域的宽度（130）。")});
    EXPECT_EQ(w.txtQJW->text(), QStringLiteral("130"));
    EXPECT_TRUE(changed(w));
    EXPECT_FALSE(QFile::exists(preview()));
    leave(w.txtQJW);
    EXPECT_TRUE(QFile::exists(preview()));
    // Leaving again without a change builds nothing.
    QFile::remove(preview());
    // The page is rebuilt on leaving only when the value moved since the last build.
    leave(w.txtQJW);
    EXPECT_FALSE(QFile::exists(preview()));

    struct Case {
        const char* typed;
        int messages;
        const char* left;
    };
    // Each rejected character raises one critical message: "12a" raises one, "abc" three and
    // leaves the box empty. "361" is over the height of 360 and loses its last digit.
    for (const Case& c : {Case{"12a", 1, "12"}, Case{"abc", 3, ""}, Case{"360", 0, "360"}, Case{"361", 1, "360"}}) {
        SCOPED_TRACE(c.typed);
        prompts.clear();
        member::Type(w.txtQJH, QString::fromLatin1(c.typed));
        EXPECT_EQ(prompts.messages().size(), c.messages);
        EXPECT_EQ(w.txtQJH->text(), QString::fromLatin1(c.left));
        for (const testsupport::PromptRecord& r : prompts.records()) EXPECT_EQ(r.style, vbCritical);
    }
    // None of the typing above built a page; only leaving the box does.
    EXPECT_FALSE(QFile::exists(preview()));
    leave(w.txtQJH);
    EXPECT_TRUE(QFile::exists(preview()));
    // An empty box changes nothing.
    clean(w);
    prompts.clear();
    // Emptying the box neither marks a change nor prompts.
    member::Type(w.txtQJH, QString());
    EXPECT_FALSE(changed(w));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(EditingControls, TypedFontSizeMustBeAPositiveNumber) {
    CellEditorWindow w;
    clean(w);
    QLineEdit* box = w.cobFontSize->lineEdit();
    box->clear();
    // The quote is rejected with the message and only "1" stays.
    QTest::keyClicks(box, QStringLiteral("1\""));
    EXPECT_EQ(prompts.messages(), QStringList{kFontSizeMessage});
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    EXPECT_TRUE(changed(w));
    EXPECT_FALSE(QFile::exists(preview()));  // typed: previewed when the box is left
    leave(w.cobFontSize);
    // The size left in the box reaches the page as pixels.
    EXPECT_TRUE(testsupport::readFile(preview()).contains("FONT-SIZE: 1px"));
    prompts.clear();
    box->clear();
    // Zero is refused just like a non-digit, and this time the box is left empty.
    QTest::keyClicks(box, QStringLiteral("0"));
    EXPECT_EQ(prompts.messages(), QStringList{kFontSizeMessage});
    EXPECT_TRUE(box->text().isEmpty());
}

TEST_F(EditingControls, ResetAfterATextEditKeepsTheText) {
    CellEditorWindow w;
    w.txtTxt->setPlainText(QStringLiteral("改过的字"));
    w.cmdDelBJ->click();
    ASSERT_TRUE(changed(w));
    // Reset undoes the background delete and disables both buttons, but it keeps the edited text.
    w.cmdReSet->click();
    EXPECT_FALSE(w.cmdOK->isEnabled());
    EXPECT_FALSE(w.cmdReSet->isEnabled());
    EXPECT_EQ(w.txtTxt->toPlainText(), QStringLiteral("改过的字"));
    EXPECT_EQ(w.labBJFlag, QStringLiteral("0"));
    // The preview holds exactly the text SetUp wrote.
    EXPECT_EQ(testsupport::readFile(preview()), QByteArray("cell page"));
    // No foreground: the cell's size and 居中 in both lists.
    EXPECT_EQ(w.txtQJW->text(), QStringLiteral("130"));
    EXPECT_EQ(w.txtQJH->text(), QStringLiteral("360"));
    EXPECT_EQ(w.cobQJCZ->currentIndex(), 0);
    EXPECT_EQ(w.cobQJSP->currentIndex(), 0);
}
