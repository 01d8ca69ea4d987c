// The blog writer's window over the real editor: formatting through the toolbar and the font
// lists, the album frame at the caret, design mode across a refresh, and its wiring.
#include <gtest/gtest.h>

#include "blogs/ui/blogwriterwindow.h"
#include "foundation/shareddata.h"
#include "platform/hookcheck.h"
#include "platform/paths.h"
#include "platform/safefile.h"
#include "platform/ui/webbrowser.h"
#include "support/publishfixture.h"
#include "support/waitsaid.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#ifdef TAVOLIN_HAVE_EMULATOR

namespace {

constexpr int kLoadTimeoutMs = 30000;

class BlogWriterWindowTest : public testsupport::PublishTest {
protected:
    void SetUp() override {
        PublishTest::SetUp();
        // Creates the data folder under the fixture's root before each test. The full-disk test
        // later puts its fault on this same folder.
        QDir().mkpath(root() + QStringLiteral("/data"));
    }
    // The window with its editor loaded and a paragraph "text" in which the caret stands at offset.
    std::unique_ptr<BlogWriterWindow> openWith(const QString& text, int offset) {
        // The spy is connected before show(), so a documentComplete raised during show() is still
        // counted. If the editor already has a document after show(), the test does not wait at
        // all.
        auto w = std::make_unique<BlogWriterWindow>();
        QSignalSpy loaded(w->webBlog, &WebBrowser::documentComplete);
        w->show();
        if (!w->webBlog->hasDocument()) {
            EXPECT_TRUE(testsupport::SignalCame(loaded, w->webBlog, kLoadTimeoutMs));
        }
        // Adds a paragraph with id 'p' holding the text, then collapses a range inside its text
        // node at the offset. For example, text "前后" with offset 1 puts the caret between the two
        // characters, which the album test relies on. The text is placed inside single quotes in
        // the script.
        w->webBlog->runScriptSync(QStringLiteral(
            "(function(){var p=document.createElement('p');p.id='p';p.textContent=%1;document.body.appendChild(p);"
            "var r=document.createRange();r.setStart(p.firstChild,%2);r.collapse(true);"
            "var s=document.getSelection();s.removeAllRanges();s.addRange(r);})()")
                                      .arg(QStringLiteral("'") + text + QStringLiteral("'"))
                                      .arg(offset));
        return w;
    }
    // Selects everything inside paragraph 'p', so a toolbar or font command applies to the whole
    // text rather than just the caret position.
    static void selectParagraph(BlogWriterWindow& w) {
        w.webBlog->runScriptSync(QStringLiteral("document.getSelection().selectAllChildren(document.getElementById('p'))"));
    }
    // Reads the paragraph's innerHTML through a synchronous script, so the markup can be compared
    // directly as a string.
    static QString paragraph(BlogWriterWindow& w) {
        return w.webBlog->runScriptSync(QStringLiteral("document.getElementById('p').innerHTML")).toString();
    }
};

}  // namespace

TEST_F(BlogWriterWindowTest, EveryRequiredHookIsSetAndTheListsHoldTheirEntries) {
    BlogWriterWindow w;
    // On failure, the message lists the names of the hooks that are still unset, joined by commas.
    EXPECT_TRUE(UnsetRequiredHooks(w.logic.view).isEmpty()) << UnsetRequiredHooks(w.logic.view).join(',').toStdString();
    // loaded() gives back the window that was just constructed.
    EXPECT_EQ(BlogWriterWindow::loaded(), &w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("编写博客(Blog)"));
    // The category list holds 12 entries. The first check below pins which entry is selected when
    // the window opens.
    EXPECT_EQ(w.cobType->count(), 12);
    EXPECT_EQ(w.cobType->currentText(), QStringLiteral("生活日记"));
    EXPECT_EQ(w.cmbFontSize->currentText(), QStringLiteral("字号"));
    EXPECT_FALSE(w.Frame1->isHidden());
}

// An older post is written to the edited page's path first. The test then checks that the failed
// open leaves it byte for byte.
TEST_F(BlogWriterWindowTest, ANewPostOnAFullDiskDoesNotOpen) {
    const QByteArray older = "<html><body>an older post</body></html>";
    testsupport::writeFile(blogwriter::PagePath(blogwriter::kEditedPage), older);
    {
        // The fault lives only inside this block. The prompt and the file are checked after it has
        // been lifted.
        const paths::FullDiskFault fault(root() + QStringLiteral("/data"));
        BlogWriterWindow w;
        EXPECT_FALSE(w.opened());
    }
    // Exactly one prompt: the write-failure text for the page path with ENOSPC, followed by the
    // not-opened consequence.
    EXPECT_EQ(prompts.messages(),
              QStringList{paths::WriteFailureText(blogwriter::PagePath(blogwriter::kEditedPage), ENOSPC) +
                          blogwriter::kNotOpenedConsequence});
    EXPECT_EQ(testsupport::readFile(blogwriter::PagePath(blogwriter::kEditedPage)), older);
}

TEST_F(BlogWriterWindowTest, TheEnginesErrorPageIsNeverPublished) {
    // An edit whose page is gone: the engine shows its own page in its place, which takes typing.
    SharedData::labBlogRow = QStringLiteral("1");
    SharedData::labBlogDate = QStringLiteral("2025-03-01 10:00:00");
    SharedData::labBlogTitle = QStringLiteral("春天");
    SharedData::labBlogType = QStringLiteral("其他");
    // The shared data describes an existing post, but its page file is removed. The editor
    // therefore loads a page that is missing.
    QFile::remove(blogwriter::PagePath(blogwriter::kEditedPage));
    BlogWriterWindow w;
    QSignalSpy loaded(w.webBlog, &WebBrowser::documentComplete);
    w.show();
    ASSERT_TRUE(testsupport::SignalCame(loaded, w.webBlog, kLoadTimeoutMs));
    // This is the first argument of the first documentComplete emission, and it is false for the
    // failed load.
    EXPECT_FALSE(loaded.value(0).value(0).toBool());
    EXPECT_FALSE(w.logic.showsOwnPage());
    // Uploading while the engine's own page is shown gives the not-own-page message. No EditBlog
    // call reaches the emulator.
    w.cmdUpload_Click();
    EXPECT_EQ(prompts.messages(), QStringList{blogwriter::NotOwnPageMessage(blogwriter::kNotPublishedConsequence)});
    EXPECT_TRUE(emulator().calls(QStringLiteral("EditBlog")).isEmpty());
}

TEST_F(BlogWriterWindowTest, BoldAndTheSmallestSizeGiveTheirMarkupAndTheListShowsItsPromptAgain) {
    auto w = openWith(QStringLiteral("abc"), 0);
    selectParagraph(*w);
    w->tooWebTools_ButtonClick(QStringLiteral("bold"));
    w->cmbFontSize->setCurrentIndex(7);  // "七号"
    w->cmbFontSize_Click();
    // Bold wraps the font element, and index 7 gives size "7". After the command runs, the size
    // list shows its prompt entry again.
    EXPECT_EQ(paragraph(*w), QStringLiteral("<b><font size=\"7\">abc</font></b>"));
    EXPECT_EQ(w->cmbFontSize->currentText(), QStringLiteral("字号"));

    // A cancelled colour dialog changes nothing.
    const QString before = w->webBlog->documentOuterHtmlSync();
    w->tooWebTools_ButtonClick(QStringLiteral("forecolor"));
    // The colour dialog is counted as one recorded prompt. Because it is cancelled, the document's
    // outer HTML stays exactly as it was.
    EXPECT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(w->webBlog->documentOuterHtmlSync(), before);
}

TEST_F(BlogWriterWindowTest, AlbumFrameLandsAtTheCaretOnceWithTheClipboardUntouchedAndEditingGoesOn) {
    auto w = openWith(QStringLiteral("前后"), 1);
    // Text is put on the clipboard first, so the test can show the insertion neither uses nor
    // overwrites it.
    QGuiApplication::clipboard()->setText(QStringLiteral("剪贴板上的字"));
    w->lisAlbum->addItem(QStringLiteral("旅行"));
    w->lisAlbum->setCurrentRow(0);
    // The spy is set before the click because inserting the album reloads the page.
    QSignalSpy reloaded(w->webBlog, &WebBrowser::documentComplete);
    w->cmdInputAlbum_Click();
    ASSERT_TRUE(testsupport::SignalCame(reloaded, w->webBlog, kLoadTimeoutMs));

    const QString html = w->webBlog->documentOuterHtmlSync();
    EXPECT_EQ(html.count(QStringLiteral("<iframe")), 1) << html.toStdString();
    // The frame sits right after "前", which is where the caret was.
    EXPECT_TRUE(html.contains(QStringLiteral("前<iframe src=\"http://")));
    // The album name travels as the k2 parameter, and the ampersands appear HTML-escaped in the
    // markup.
    EXPECT_TRUE(html.contains(QStringLiteral("&amp;k2=旅行&amp;k3=")));
    EXPECT_TRUE(html.contains(QStringLiteral("</iframe>后")));
    // No VYM--EFFECT marker remains anywhere in the reloaded document.
    EXPECT_FALSE(html.contains(QStringLiteral("VYM--EFFECT")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("剪贴板上的字"));
    EXPECT_TRUE(w->frmAlbum->isHidden());
    // The reloaded page is still editable.
    EXPECT_EQ(w->webBlog->runScriptSync(QStringLiteral("document.designMode")).toString(), QStringLiteral("on"));
}

#endif  // TAVOLIN_HAVE_EMULATOR
