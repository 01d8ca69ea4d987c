// Every text the program can show breaks between words in every box it is shown in, whatever state
// brings it: the texts are read from the source itself (every Chinese string of src/, and the
// image editor's strip pages the service sends), each laid out by the function its box lays it out
// with, at the box's width in its font. The tours check what they open; this reaches the rest.
#include <gtest/gtest.h>

#include "albums/ui/screenshotwarningwindow.h"
#include "albums/uploadframecontroller.h"
#include "imageeditor/editorlayout.h"
#include "platform/linebreaking.h"
#include "platform/twips.h"
#include "platform/ui/labeltext.h"
#include "platform/ui/webbrowser.h"
#include "support/emulatorfixture.h"
#include "support/eventually.h"
#include "support/fixtures.h"
#include "support/layoutchecks.h"
#include "support/windowtour.h"

#include <QApplication>
#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <iostream>

namespace {

struct SourceText {
    QString text;
    QString where;  // file:line
};

// The string literals of a C++ source, comments left out, adjacent literals joined as the compiler
// joins them, their escapes read; "\r" (the old line end some texts keep) read as "\n".
QList<SourceText> Literals(const QString& source, const QString& file) {
    QList<SourceText> out;
    QString current;
    int currentLine = 0;
    bool open = false;  // a literal was read and only spaces followed it so far
    int line = 1;
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source[i];
        if (c == QLatin1Char('\n')) ++line;
        if (c == QLatin1Char('/') && i + 1 < n && source[i + 1] == QLatin1Char('/')) {
            while (i < n && source[i] != QLatin1Char('\n')) ++i;
            --i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && source[i + 1] == QLatin1Char('*')) {
            const qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
            line += int(source.mid(i, (end < 0 ? n : end) - i).count(QLatin1Char('\n')));
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == QLatin1Char('\'')) {  // a character literal: '"' is no string
            for (++i; i < n && source[i] != QLatin1Char('\''); ++i)
                if (source[i] == QLatin1Char('\\')) ++i;
            continue;
        }
        if (c == QLatin1Char('"')) {
            if (!open) current.clear(), currentLine = line;
            for (++i; i < n && source[i] != QLatin1Char('"'); ++i) {
                QChar d = source[i];
                if (d == QLatin1Char('\\') && i + 1 < n) {
                    const QChar e = source[++i];
                    if (e == QLatin1Char('n') || e == QLatin1Char('r')) d = QLatin1Char('\n');
                    else if (e == QLatin1Char('t')) d = QLatin1Char(' ');
                    else d = e;
                }
                current += d;
            }
            open = true;
            continue;
        }
        if (open && !c.isSpace()) {
            out << SourceText{current.replace(QStringLiteral("\n\n"), QStringLiteral("\n")), QStringLiteral("%1:%2").arg(file).arg(currentLine)};
            open = false;
        }
    }
    return out;
}

// The texts a member can read in a box: Chinese, and neither a page's markup, which a browser lays
// out, nor a grid's column titles (a format string, "|^[ 时 间 ]|<…"), each on one line of a header.
QList<SourceText> ShownTexts(const QStringList& roots) {
    static const QRegularExpression markup(QStringLiteral("<[A-Za-z/!]|\\|[\\^<>]"));
    QList<SourceText> out;
    for (const QString& root : roots) {
        QStringList files;
        if (QFileInfo(root).isFile()) files << root;
        for (QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            files << it.next();
        for (const QString& path : files) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString name = QFileInfo(path).fileName();
            for (const SourceText& t : Literals(QString::fromUtf8(f.readAll()), name)) {
                const bool chinese = std::any_of(t.text.begin(), t.text.end(), [](QChar c) { return c.script() == QChar::Script_Han; });
                if (chinese && !t.text.contains(markup)) out << t;
            }
        }
    }
    return out;
}

QString RepoPath(const QString& relative) { return testDataPath(QStringLiteral("../") + relative); }

// Each line end of shown that falls between two Chinese characters where the text holds no word
// boundary: a word broken for want of a place between words.
QStringList InsideWordBreaks(const QString& whole, const QString& shown) {
    QStringList out;
    const QStringList lines = shown.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const QString next = lines[i + 1].trimmed();
        if (line.isEmpty() || next.isEmpty()) continue;
        const QString joined = line + next;
        if (linebreaking::BreakRank(joined, line.size()) >= 3 && whole.contains(joined))
            out << QStringLiteral("\"%1 / %2\"").arg(line.right(5), next.left(5));
    }
    return out;
}

// A box the program breaks texts in: its font and room, the function it lays a text out with
// (the label it returns shows the lines), and the texts that can reach it.
struct Box {
    const char* name;
    std::function<void(QLabel*, const QString&)> layOut;
    QStringList sources;
};

// The label of a box of that width and type (a point size, or pixels when negative; 0 the
// program's own) showing a text as labeltext::ShowBroken does.
std::function<void(QLabel*, const QString&)> BrokenIn(int widthPixels, int size) {
    return [widthPixels, size](QLabel* label, const QString& text) {
        QFont f = QApplication::font();
        if (size > 0) f.setPointSize(size);
        if (size < 0) f.setPixelSize(-size);
        label->setFont(f);
        label->resize(widthPixels, 400);
        labeltext::ShowBroken(label, text);
    };
}

TEST(TextBreaks, EveryTextTheProgramCanShowBreaksBetweenWordsInEveryBox) {
    using twips::ToPixels;
    ScreenshotWarningWindow warning;
    const int warningWidth = warning.Label2->width();
    const QStringList program = {RepoPath(QStringLiteral("src"))};
    const Box boxes[] = {
        // A message box: one sentence wide (platform/ui/widgetplatform.cpp's setBrokenText).
        {"message box",
         [](QLabel* label, const QString& text) {
             label->setFont(QApplication::font());
             label->setText(labeltext::Break(label->font(), text, labeltext::SentenceWidth(label->font())));
         },
         program},
        // The main window's hint box (hints 10, 11, 13, 26), at both point sizes its hints take.
        {"main window hint box, 9 pt", BrokenIn(ToPixels(4920), 9), program},
        {"main window hint box, 10 pt", BrokenIn(ToPixels(4920), 10), program},
        // The upload window's three hint boxes (scroll, start, album).
        {"upload window hint box", BrokenIn(ToPixels(uploadframe::kHintWidth - 480), 0), program},
        {"file manager hint box", BrokenIn(ToPixels(4080), 0), program},
        {"music settings hint box", BrokenIn(ToPixels(4260), 0), program},
        {"upload warning", BrokenIn(warningWidth, 0), program},
        {"mobile site explanation", BrokenIn(ToPixels(4200), 0), program},
        // The image editor's strip page the service sends: 141 px less its padding of 8 on either
        // side, in 14 px type.
        {"image editor strip page", BrokenIn(141 - 16, -14), {RepoPath(QStringLiteral("emulator/mainwindowpages.cpp"))}},
    };
    QStringList problems;
    QSet<QString> texts;
    int layouts = 0;
    QLabel label;
    for (const Box& box : boxes) {
        const QList<SourceText> shown = ShownTexts(box.sources);
        for (const SourceText& t : shown) texts << t.where + t.text;
        ASSERT_GT(shown.size(), 10) << box.name << ": no texts read from " << box.sources.join(u' ').toStdString();
        for (const SourceText& t : shown) {
            ++layouts;
            box.layOut(&label, t.text);
            for (const QString& broken : InsideWordBreaks(t.text, label.text()))
                problems << QStringLiteral("%1, %2: breaks a word across lines: %3").arg(QString::fromUtf8(box.name), t.where, broken);
            // What the tours check in a window, on the same lines.
            for (const QString& p : layoutchecks::WordBreakProblems(&label))
                problems << QStringLiteral("%1, %2: %3").arg(QString::fromUtf8(box.name), t.where, p);
        }
    }
    std::cout << "laid out " << texts.size() << " texts in " << std::size(boxes) << " boxes: " << layouts << " layouts\n";
    EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "");
}

// No label wraps its text by itself: Qt wraps a Chinese text between any two characters, inside a
// word; every label of several lines lays its text out between words (labeltext).
TEST(TextBreaks, NoLabelWrapsItsTextByItself) {
    QStringList wrapping;
    for (QDirIterator it(RepoPath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        int line = 0;
        while (!f.atEnd()) {
            ++line;
            if (QString::fromUtf8(f.readLine()).contains(QStringLiteral("setWordWrap(true)")))
                wrapping << QStringLiteral("%1:%2").arg(QFileInfo(f.fileName()).fileName()).arg(line);
        }
    }
    EXPECT_EQ(wrapping.join(QLatin1Char('\n')).toStdString(), "");
}

// The image editor's strip pages as the browser lays them out, in the editor's strips: each line
// of a page ends between words (where the service marked them), never inside one such as 焕然.
class StripPages : public testsupport::EmulatorTest {};

TEST_F(StripPages, TheBrowserBreaksEachPageBetweenWords) {
    for (const char* page : {"picedit1.html", "picedit2.html"}) {
        SCOPED_TRACE(page);
        WebBrowser strip;
        // Side by side, 141 px a page; one under another in the top strip's width.
        strip.resize(QLatin1String(page) == QLatin1String("picedit1.html") ? QSize(1410, 200) : QSize(150, 1300));
        strip.setWindowTitle(QString::fromLatin1(page));
        strip.show();
        strip.Navigate(EditorAdAddress(QString::fromLatin1(page), QDate::currentDate()));
        ASSERT_EVENTUALLY(strip.hasDocument() && !strip.isLoading(), 60000);
        // Each page's text as its lines, a line where a character stands lower than the one before.
        const QString lines = strip.runScriptSync(QStringLiteral(
            "(() => { const out = []; const r = document.createRange();"
            " for (const s of document.querySelectorAll('.text')) {"
            "  const w = document.createTreeWalker(s, NodeFilter.SHOW_TEXT); let n, cur = '', top = null; const lines = [];"
            "  while ((n = w.nextNode())) for (let i = 0; i < n.length; i++) {"
            "   r.setStart(n, i); r.setEnd(n, i + 1); const b = r.getClientRects()[0]; if (!b) continue;"
            "   if (top !== null && b.top > top + 2) { lines.push(cur); cur = ''; } top = b.top; cur += n.data[i]; }"
            "  lines.push(cur); out.push(lines.join('\\n')); }"
            " return out.join('\\u0001'); })()")).toString();
        const QStringList pages = lines.split(QChar(1));
        ASSERT_EQ(pages.size(), 10) << lines.toStdString();
        QStringList problems;
        for (const QString& shown : pages) {
            const QString whole = QString(shown).remove(QLatin1Char('\n'));
            for (const QString& broken : InsideWordBreaks(whole, shown)) problems << broken;
        }
        testsupport::KeepScreenshot(&strip);
        EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "") << lines.toStdString();
    }
}

// The warning before every upload run, as the member sees it: its text one label broken between
// words ("截屏" and "保持" whole), nothing cut.
TEST(TextBreaks, TheUploadWarningShowsWholeWords) {
    ScreenshotWarningWindow warning;
    warning.show();
    ASSERT_TRUE(testsupport::WaitForFramedWindow(&warning));
    testsupport::KeepScreenshot(&warning);
    const QString shown = warning.Label2->text();
    for (const char* word : {"截屏", "保持", "上传"})
        EXPECT_EQ(QString(shown).remove(QLatin1Char('\n')).count(QString::fromUtf8(word)), shown.count(QString::fromUtf8(word)))
            << word << " broken in: " << shown.toStdString();
    EXPECT_EQ(testsupport::WindowProblems(&warning).join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
