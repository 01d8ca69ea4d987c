// The layout checks on planted windows: each kind of cut text is found, and the same window with
// room for its texts passes.
#include <gtest/gtest.h>

#include "platform/prompts.h"
#include "platform/ui/labeltext.h"
#include "platform/ui/webbrowser.h"
#include "support/eventually.h"
#include "support/layoutchecks.h"
#include "support/windowtour.h"
#include "support/modalwatcher.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>
#include <memory>

namespace {

QString Joined(const QStringList& lines) { return lines.join(QLatin1Char('\n')); }

// Draws its column's texts as shown(text) makes them.
class ShowingDelegate : public QStyledItemDelegate {
public:
    ShowingDelegate(QObject* parent, std::function<QString(const QString&)> shown) : QStyledItemDelegate(parent), m_shown(std::move(shown)) {}
    QString displayText(const QVariant& value, const QLocale&) const override { return m_shown(value.toString()); }

private:
    std::function<QString(const QString&)> m_shown;
};

QTableWidget* TableWidget(QWidget* parent, const QStringList& cells, int columnWidth, int rowHeight) {
    auto* t = new QTableWidget(int(cells.size()), 2, parent);
    t->setGeometry(0, 0, 2 * columnWidth + 40, 400);
    t->setHorizontalHeaderLabels({QStringLiteral("时间"), QString()});
    for (int c = 0; c < 2; ++c) t->setColumnWidth(c, columnWidth);
    for (int r = 0; r < cells.size(); ++r) {
        t->setRowHeight(r, rowHeight);
        t->setItem(r, 0, new QTableWidgetItem(cells[r]));
        t->setItem(r, 1, new QTableWidgetItem(QStringLiteral("a")));
    }
    return t;
}

TEST(LayoutChecks, FindEachKindOfCutTextAndPassTheWholeOne) {
    const QString time = QStringLiteral("2026年12月11日 18:43");
    const QString note = QStringLiteral("[注：刚才的操作需要点击“保存首页相册框设置”按钮后才能完成网站数据更新]");
    const struct Case {
        const char* name;
        std::function<void(QWidget*)> plant;
        QString found;  // a part of the problem line; empty: none
    } cases[] = {
        {"elided label",
         [](QWidget* w) { new QLabel(QStringLiteral("当前相册：www个人主页十…"), w); },
         QStringLiteral("elided")},
        {"elided button",
         [](QWidget* w) { (new QPushButton(QStringLiteral("上传…"), w))->setGeometry(0, 0, 200, 30); },
         QStringLiteral("elided")},
        {"one line in half a line's height",
         [](QWidget* w) {
             auto* l = new QLabel(QStringLiteral("上传时间"), w);
             l->setGeometry(0, 0, 200, l->fontMetrics().height() / 3);
         },
         QStringLiteral("of height")},
        {"two lines in one line's height",
         [](QWidget* w) {
             auto* l = new QLabel(QStringLiteral("第一行\n第二行"), w);
             l->setGeometry(0, 0, 200, l->fontMetrics().height() + 2);
         },
         QStringLiteral("of height")},
        {"two lines with room",
         [](QWidget* w) {
             auto* l = new QLabel(QStringLiteral("第一行\n第二行"), w);
             l->setGeometry(0, 0, 200, l->sizeHint().height());
         },
         QString()},
        // Chinese lines are drawn in a fallback font, higher than the label's font's own lines.
        {"three Chinese lines in the height of three of the font's own lines",
         [](QWidget* w) {
             auto* l = new QLabel(QStringLiteral("第一行\n第二行\n第三行"), w);
             l->setGeometry(0, 0, 200, l->fontMetrics().height() + 2 * l->fontMetrics().lineSpacing());
         },
         QStringLiteral("for its lines")},
        {"a label whose last line runs under its neighbour",
         [](QWidget* w) {
             auto* l = new QLabel(QStringLiteral("第一行\n第二行\n第三行"), w);
             l->setGeometry(10, 10, 200, l->sizeHint().height());
             // Just below where three of the font's own lines end.
             auto* next = new QLabel(QStringLiteral("注：下一条说明"), w);
             next->setGeometry(10, 10 + l->fontMetrics().height() + 2 * l->fontMetrics().lineSpacing(), 200, next->sizeHint().height());
         },
         QStringLiteral("lies over that of")},
        {"a label of three lines and its neighbour under them",
         [](QWidget* w) {
             auto* l = new QLabel(QStringLiteral("第一行\n第二行\n第三行"), w);
             l->setGeometry(10, 10, 200, l->sizeHint().height());
             auto* next = new QLabel(QStringLiteral("注：下一条说明"), w);
             next->setGeometry(10, l->geometry().bottom() + 1, 200, next->sizeHint().height());
         },
         QString()},
        {"wrapped note in too little height",
         [note](QWidget* w) {
             auto* l = new QLabel(note, w);
             l->setWordWrap(true);
             l->setGeometry(0, 0, 200, l->fontMetrics().height() * 2);
         },
         QStringLiteral("of height")},
        {"a cell wider than its column",
         [time](QWidget* w) { TableWidget(w, {time}, w->fontMetrics().horizontalAdvance(time) / 2, 25); },
         QStringLiteral("cell (0, 0)")},
        {"a centred cell whose blanks do not fit",
         [time](QWidget* w) {
             TableWidget(w, {QStringLiteral("    ") + time + QStringLiteral("    ")}, w->fontMetrics().horizontalAdvance(time) + 12, 25);
         },
         QStringLiteral("cell (0, 0)")},
        {"a wrapped cell needing more lines than its row",
         [note](QWidget* w) {
             QTableWidget* t = TableWidget(w, {note}, 120, 2 * w->fontMetrics().lineSpacing() + 4);
             t->setWordWrap(true);
         },
         QStringLiteral("lines")},
        {"cells with room",
         [time](QWidget* w) { TableWidget(w, {time, time}, w->fontMetrics().horizontalAdvance(time) + 20, 25); },
         QString()},
        {"a delegate that draws more than the cell holds",
         [time](QWidget* w) {
             QTableWidget* t = TableWidget(w, {time}, w->fontMetrics().horizontalAdvance(time) + 20, 25);
             t->setItemDelegateForColumn(0, new ShowingDelegate(t, [](const QString& text) { return text + text; }));
         },
         QStringLiteral("cell (0, 0)")},
        {"a delegate that leaves out a text too long for the cell",
         [note](QWidget* w) {
             QTableWidget* t = TableWidget(w, {note}, 80, 25);
             t->setItemDelegateForColumn(0, new ShowingDelegate(t, [](const QString&) { return QString(); }));
         },
         QString()},
        {"a cell whose own font sets its weight alone, in a view of a larger font",
         [time](QWidget* w) {
             QFont bold;
             bold.setBold(true);
             QTableWidget* t = TableWidget(w, {time}, QFontMetrics(bold).horizontalAdvance(time) + 12, 40);
             QFont large = t->font();
             if (large.pointSizeF() > 0) large.setPointSizeF(large.pointSizeF() * 1.5);
             else large.setPixelSize(large.pixelSize() * 3 / 2);
             t->setFont(large);
             t->item(0, 0)->setFont(bold);
         },
         QStringLiteral("cell (0, 0)")},
        {"a text under a scroll bar laid over its canvas",
         [](QWidget* w) {
             auto* l = new QLabel(QStringLiteral("jpg、bmp图像大于500k时转换"), w);
             l->move(0, 0);
             l->adjustSize();
             (new QScrollBar(Qt::Vertical, w))->setGeometry(l->width() / 2, 0, 16, 200);
         },
         QStringLiteral("under QScrollBar")},
        {"a scroll bar beside the text",
         [](QWidget* w) {
             auto* l = new QLabel(QStringLiteral("jpg、bmp图像大于500k时转换"), w);
             l->setGeometry(0, 0, 600, 30);
             (new QScrollBar(Qt::Vertical, w))->setGeometry(l->sizeHint().width() + 4, 0, 16, 200);
         },
         QString()},
        {"a box over a caption's characters",
         [](QWidget* w) {
             auto* l = new QLabel(QStringLiteral("转到第      页"), w);
             l->move(10, 10);
             l->adjustSize();
             const int start = l->fontMetrics().horizontalAdvance(QStringLiteral("转到第"));
             (new QComboBox(w))->setGeometry(10 + start, 5, l->width() - start, 30);
         },
         QStringLiteral("under QComboBox")},
        {"a box over a caption's blanks alone",
         [](QWidget* w) {
             auto* l = new QLabel(QStringLiteral("转到第      页"), w);
             l->move(10, 10);
             l->adjustSize();
             const QFontMetrics fm = l->fontMetrics();
             (new QComboBox(w))->setGeometry(10 + fm.horizontalAdvance(QStringLiteral("转到第")) + 1, 5,
                                            fm.horizontalAdvance(QStringLiteral("      ")) - 2, 30);
         },
         QString()},
        {"a caption set higher than the one before it on its line",
         [](QWidget* w) {
             auto* first = new QLabel(QStringLiteral("第"), w);
             first->move(10, 10);
             first->adjustSize();
             auto* page = new QLabel(QStringLiteral("页"), w);
             page->adjustSize();
             page->move(first->geometry().right() + 1, 7);
         },
         QStringLiteral("baseline")},
        {"captions on one baseline",
         [](QWidget* w) {
             auto* first = new QLabel(QStringLiteral("第"), w);
             first->move(10, 10);
             first->adjustSize();
             auto* page = new QLabel(QStringLiteral("页"), w);
             page->adjustSize();
             page->move(first->geometry().right() + 1, 10);
         },
         QString()},
        {"a header whose selected section's bold text does not fit",
         [time](QWidget* w) {
             QTableWidget* t = TableWidget(w, {time}, w->fontMetrics().horizontalAdvance(time) + 20, 25);
             t->setHorizontalHeaderLabels({QStringLiteral("[ 描 述 ]"), QString()});
             // Room for the plain text and the header's margins, none for bold.
             const QHeaderView* h = t->horizontalHeader();
             t->setColumnWidth(0, h->fontMetrics().horizontalAdvance(QStringLiteral("[ 描 述 ]")) +
                                      2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h));
             t->selectRow(0);
         },
         QStringLiteral("column header")},
        {"a text box that cuts its text",
         [](QWidget* w) { (new QLineEdit(QStringLiteral("http://m.wonderfulworldwmwonderfulworld.sitehost.test"), w))->setGeometry(0, 0, 200, 30); },
         QStringLiteral("QLineEdit")},
        {"a text box with room",
         [](QWidget* w) { (new QLineEdit(QStringLiteral("http://m.demosite.sitehost.test"), w))->setGeometry(0, 0, 400, 30); },
         QString()},
        {"a tree item wider than its column",
         [note](QWidget* w) {
             auto* tree = new QTreeWidget(w);
             tree->setGeometry(0, 0, 150, 200);
             tree->setHeaderHidden(true);
             (new QTreeWidgetItem(tree, {QStringLiteral("我的相册")}))->addChild(new QTreeWidgetItem({note}));
             tree->expandAll();
         },
         QStringLiteral("item '[注")},
        {"a list item wider than its list",
         [note](QWidget* w) { (new QListWidget(w))->addItem(note); },
         QStringLiteral("item '[注")},
        {"tree and list items with room",
         [](QWidget* w) {
             auto* tree = new QTreeWidget(w);
             tree->setGeometry(0, 0, 300, 200);
             tree->setHeaderHidden(true);
             (new QTreeWidgetItem(tree, {QStringLiteral("我的相册")}))->addChild(new QTreeWidgetItem({QStringLiteral("春天")}));
             tree->expandAll();
             auto* list = new QListWidget(w);
             list->setGeometry(310, 0, 300, 200);
             list->addItem(QStringLiteral("春天"));
         },
         QString()},
        {"a caption over another caption's characters",
         [](QWidget* w) {
             auto* name = new QLabel(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789.jpg"), w);
             name->move(10, 10);
             name->adjustSize();
             auto* close = new QLabel(QStringLiteral("×关闭"), w);
             close->move(10 + name->width() - 20, 10);
             close->adjustSize();
         },
         QStringLiteral("lies over that of")},
        {"a text in type too small to read",
         [](QWidget* w) {
             auto* l = new QLabel(QStringLiteral("www.wonderfulworldwmwonderfulworld.sitehost.test"), w);
             QFont small = l->font();
             small.setPixelSize(8);
             l->setFont(small);
             l->setGeometry(0, 0, 400, 30);
         },
         QStringLiteral("type of 8 px")},
        {"an elided caption whose tool tip holds its text",
         [](QWidget* w) {
             auto* l = new QLabel(QStringLiteral("abcdefghij…89.jpg"), w);
             l->setToolTip(QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789.jpg"));
             l->setGeometry(0, 0, 300, 30);
         },
         QString()},
        {"an elided caption whose tool tip holds another text",
         [](QWidget* w) {
             auto* l = new QLabel(QStringLiteral("abcdefghij…89.jpg"), w);
             l->setToolTip(QStringLiteral("点击复制"));
             l->setGeometry(0, 0, 300, 30);
         },
         QStringLiteral("elided")},
        {"a cut cell whose tool tip holds its text, in a grid its columns fill",
         [note](QWidget* w) {
             QTableWidget* t = TableWidget(w, {note}, 80, 25);
             t->item(0, 0)->setToolTip(note);
             t->setColumnWidth(1, t->maximumViewportSize().width() - t->columnWidth(0));
         },
         QString()},
        {"a cut cell beside width its grid leaves unused",
         [note](QWidget* w) {
             QTableWidget* t = TableWidget(w, {note}, 80, 25);
             t->item(0, 0)->setToolTip(note);
             t->resize(400, 200);
         },
         QStringLiteral("lie unused")},
        {"a scroll bar laid over a button's edge",
         [](QWidget* w) {
             (new QPushButton(QStringLiteral("上 传"), w))->setGeometry(300, 10, 100, 30);
             (new QScrollBar(Qt::Vertical, w))->setGeometry(390, 0, 16, 200);
         },
         QStringLiteral("covers QPushButton")},
        {"a scroll bar beside the buttons",
         [](QWidget* w) {
             (new QPushButton(QStringLiteral("上 传"), w))->setGeometry(300, 10, 100, 30);
             (new QScrollBar(Qt::Vertical, w))->setGeometry(402, 0, 16, 200);
         },
         QString()},
        {"a column of no width holds any text",
         [time](QWidget* w) { TableWidget(w, {time}, w->fontMetrics().horizontalAdvance(time) + 20, 25)->setColumnWidth(0, 0); },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(800, 600);
        c.plant(&window);
        const QString problems = Joined(layoutchecks::LayoutProblems(&window));
        if (c.found.isEmpty()) {
            EXPECT_EQ(problems.toStdString(), "");
        } else {
            EXPECT_TRUE(problems.contains(c.found)) << problems.toStdString();
        }
    }
}

// The scroll checks on planted views, shown so that their bars show as the window system makes
// them: a bar that scrolls a few pixels, one that scrolls what the other bar covers, and content
// cut with its bar kept off are found; a grid whose columns leave the vertical bar its room passes.
TEST(LayoutChecks, FindScrollBarsThatScrollAFewPixelsAndContentWithNoBar) {
    QWidget window;
    window.resize(800, 600);
    QTableWidget* t = TableWidget(&window, QStringList(15, QStringLiteral("春天")), 100, 25);
    t->setGeometry(0, 0, 400, 200);
    t->horizontalHeader()->setStretchLastSection(false);
    window.show();
    ASSERT_EVENTUALLY(t->verticalScrollBar()->isVisible());
    // The viewport's width beside the vertical bar.
    const int besideBar = t->viewport()->width();
    // The viewport's whole width: with no bar beside it.
    t->setRowCount(6);
    ASSERT_EVENTUALLY(!t->verticalScrollBar()->isVisible() && !t->horizontalScrollBar()->isVisible());
    const int full = t->viewport()->width();
    const auto columns = [&](int total) {
        t->setColumnWidth(0, 100);
        t->setColumnWidth(1, total - 100);
    };
    const struct {
        const char* name;
        int rows, width;
        QString found;
    } cases[] = {
        {"a few pixels more than the grid holds", 6, full + 4, QStringLiteral("horizontal scroll bar shows to scroll")},
        {"the columns under the vertical bar", 15, full, QStringLiteral("horizontal scroll bar shows to scroll")},
        {"the columns beside the vertical bar", 15, besideBar, QString()},
        {"the columns across a grid of no vertical bar", 6, full, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t->setRowCount(c.rows);
        columns(c.width);
        // Settled: the bars as the rows and columns ask.
        ASSERT_EVENTUALLY(t->verticalScrollBar()->isVisible() == (c.rows == 15) &&
                          t->horizontalScrollBar()->isVisible() == (c.width > t->viewport()->width()));
        const QString problems = Joined(layoutchecks::SliverScrollProblems(&window));
        if (c.found.isEmpty()) EXPECT_EQ(problems.toStdString(), "");
        else EXPECT_TRUE(problems.contains(c.found)) << problems.toStdString();
    }

    auto* area = new QScrollArea(&window);
    area->setGeometry(420, 0, 200, 200);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* canvas = new QWidget;
    canvas->resize(260, 100);
    area->setWidget(canvas);
    area->show();
    EXPECT_EVENTUALLY(Joined(layoutchecks::SliverScrollProblems(&window)).contains(QStringLiteral("with no bar to scroll them")));
}

// A thumb reads as the thumb wherever it stands and however long it is: the program's bars pass,
// the same bars drawn by the plain style (a long light thumb over a darker groove) are found.
TEST(LayoutChecks, AScrollBarWhoseThumbLooksLikeItsGrooveIsFound) {
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(plain);
    const struct {
        const char* name;
        Qt::Orientation orientation;
        int maximum, pageStep, value;
    } cases[] = {
        // The cell editor's canvas a little taller than its view, at its top and scrolled down.
        {"a long thumb at the top", Qt::Vertical, 985, 6960, 0},
        {"a long thumb at the foot", Qt::Vertical, 985, 6960, 985},
        {"a short thumb in the middle", Qt::Vertical, 5000, 500, 2500},
        {"a long thumb across", Qt::Horizontal, 300, 1500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(500, 500);
        auto* bar = new QScrollBar(c.orientation, &window);
        if (c.orientation == Qt::Vertical) bar->setGeometry(480, 0, 17, 460);
        else bar->setGeometry(0, 480, 460, 17);
        bar->setRange(0, c.maximum);
        bar->setPageStep(c.pageStep);
        bar->setValue(c.value);
        window.show();
        ASSERT_EVENTUALLY(bar->isVisible());
        EXPECT_EQ(Joined(layoutchecks::ThumbProblems(&window)).toStdString(), "");
        bar->setStyle(plain.get());
        EXPECT_TRUE(Joined(layoutchecks::ThumbProblems(&window)).contains(QStringLiteral("its thumb stands")));
        bar->setStyle(nullptr);
    }
}

// A maximised window whose canvas keeps its design width at the left, the rest empty, is found; the
// same canvas spread over the frame, centred in it, or in a window that is not maximised, passes.
TEST(LayoutChecks, ADesignWideCanvasInAMaximisedFrameIsFound) {
    const struct {
        const char* name;
        bool maximised;
        QRect canvas;
        bool found;
    } cases[] = {
        {"design width at the left", true, QRect(6, 100, 996, 414), true},
        {"spread over the frame", true, QRect(6, 100, 1354, 414), false},
        {"centred in the frame", true, QRect(185, 100, 996, 414), false},
        {"a window at its design size", false, QRect(6, 100, 996, 414), false},
        {"design width with a command column beside it", true, QRect(6, 100, 996, 414), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(1366, 700);
        if (c.maximised) window.setWindowState(Qt::WindowMaximized);
        window.resize(1366, 700);
        auto* canvas = new QWidget(&window);
        canvas->setGeometry(c.canvas);
        auto* row = new QLineEdit(&window);  // a text row stretched over the whole width
        row->setGeometry(0, 20, 1366, 24);
        if (QByteArray(c.name).contains("command column")) (new QPushButton(QStringLiteral("上传"), &window))->setGeometry(1100, 150, 100, 30);
        const QString problems = Joined(testsupport::SpreadProblems(&window));
        EXPECT_EQ(problems.contains(QStringLiteral("of a maximised frame")), c.found) << problems.toStdString();
    }
}

// A page a little taller than its view shows the view's own bar for the few pixels; the same page
// in a view that shows no bars passes.
TEST(LayoutChecks, FindAPagesScrollBarThatScrollsAFewPixels) {
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("strip.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body style=\"margin:0\"><div style=\"height:66px\">strip</div></body></html>");
    file.close();
    for (const bool bars : {true, false}) {
        SCOPED_TRACE(bars ? "bars shown" : "bars off");
        QWidget window;
        window.resize(400, 200);
        auto* strip = new WebBrowser(&window);
        strip->setGeometry(0, 0, 400, 60);
        if (!bars) strip->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        window.show();
        strip->Navigate(page);
        ASSERT_EVENTUALLY(strip->hasDocument() && !strip->isLoading(), 60000);
        const QString problems = Joined(layoutchecks::PageScrollProblems(&window));
        if (bars) EXPECT_TRUE(problems.contains(QStringLiteral("vertical scroll bar shows to scroll 6 px"))) << problems.toStdString();
        else EXPECT_EQ(problems.toStdString(), "");
    }
}

// A scroll area whose content holds a bar of its own along the same direction shows two bars side
// by side; a horizontal bar with a range of a few steps moves nothing worth a bar. Each is found,
// and the same window without the doubled or idle bar passes.
TEST(LayoutChecks, ScrollBarsSideBySideAndAnIdleHorizontalBarAreFound) {
    struct Case {
        const char* name;
        bool outerNeedsBar;  // the area's content taller than its view
        int innerRange;      // the inner vertical bar's range; -1: no inner bar
        int idleRange;       // a bare horizontal bar's range; -1: none
        const char* found;   // expected in the problems; empty: none
        int columnsPast = -1;  // a table scrolling by whole columns, its columns this far past its view; -1: none
    } cases[] = {
        {"inner vertical bar beside the area's own", true, 100, -1, "vertical scroll bar inside the scrolled content"},
        {"inner vertical bar, the area needing none", false, 100, -1, ""},
        {"horizontal bar of a few pixels", false, -1, 5, "horizontal scroll bar with a range of 5"},
        {"horizontal bar moving nothing", false, -1, 0, "horizontal scroll bar with a range of 0"},
        {"horizontal bar with room to move", false, -1, 300, ""},
        // Its bar counts columns: a range of a few steps may carry a long column (the file
        // manager's list of long addresses), or only a few pixels.
        {"table scrolling by columns, a long column past its view", false, -1, -1, "", 300},
        {"table scrolling by columns, a few pixels past its view", false, -1, -1, "horizontal scroll bar with a range of 4", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(400, 300);
        auto* area = new QScrollArea(&window);
        area->setGeometry(0, 0, 400, 300);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        content->setFixedSize(380, c.outerNeedsBar ? 600 : 200);
        if (c.innerRange >= 0) {
            auto* inner = new QScrollBar(Qt::Vertical, content);
            inner->setGeometry(360, 0, 17, 180);
            inner->setMaximum(c.innerRange);
        }
        if (c.idleRange >= 0) {
            auto* idle = new QScrollBar(Qt::Horizontal, content);
            idle->setGeometry(0, 180, 340, 17);
            idle->setMaximum(c.idleRange);
        }
        QTableWidget* table = nullptr;
        if (c.columnsPast >= 0) {
            table = new QTableWidget(1, 3, content);
            table->setGeometry(0, 0, 340, 120);
            table->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        }
        area->setWidget(content);
        window.show();
        ASSERT_EVENTUALLY(area->verticalScrollBar()->isVisible() == c.outerNeedsBar, 10000);
        if (table) {
            const int view = table->viewport()->width();
            table->setColumnWidth(0, 40);
            table->setColumnWidth(1, 40);
            table->setColumnWidth(2, view - 80 + c.columnsPast);
            ASSERT_EVENTUALLY(table->horizontalScrollBar()->isVisible() && table->viewport()->width() == view, 10000);
        }
        const QString problems = Joined(testsupport::ScrollBarProblems(&window));
        if (*c.found) EXPECT_TRUE(problems.contains(QLatin1String(c.found))) << problems.toStdString();
        else EXPECT_EQ(problems.toStdString(), "");
    }
}

// A message box of a short text is narrower than its title bar needs: the window manager shows
// its title as "…". The program's message boxes make room for their titles.
TEST(LayoutChecks, MessageBoxesShowTheirTitlesWhole) {
    prompts::install(nullptr);
    // A long title, and the short one of the box after a replacement, which a window manager
    // (openbox) shows as "…" in a box as narrow as its text makes it.
    for (const QString& title : {QStringLiteral("上传图片文件到网络相册中"), QStringLiteral("提示")}) {
        SCOPED_TRACE(title.toStdString());
        QMessageBox planted;
        planted.setWindowTitle(title);
        planted.setText(QStringLiteral("上传成功!"));
        planted.setIcon(QMessageBox::Information);
        planted.show();
        EXPECT_TRUE(Joined(layoutchecks::LayoutProblems(&planted)).contains(QStringLiteral("title")));
        planted.hide();

        QString seen = QStringLiteral("no box");
        testsupport::ModalWatcher<QMessageBox> watcher([&](QMessageBox* box) {
            // Measured as the screen shows it: a window manager sizes the box after it comes up.
            testsupport::WaitForFramedWindow(box);
            seen = Joined(layoutchecks::LayoutProblems(box));
            box->accept();
        });
        MsgBox(QStringLiteral("上传成功!"), vbInformation, title);
        EXPECT_EQ(seen.toStdString(), "");
    }
}

// The word-break check on a planted label: the album settings' unsaved note in a label that wraps
// anywhere breaks inside a word at the note's width; broken as a message box breaks it, no word.
TEST(LayoutChecks, ALabelThatBreaksAWordIsFound) {
    const QString note = QStringLiteral("[注：刚才的操作需要点击“保存首页相册框设置”按钮后才能完成网站数据更新]");
    QWidget window;
    auto* wrapped = new QLabel(note, &window);
    wrapped->setWordWrap(true);
    wrapped->setGeometry(10, 10, 204, 120);
    auto* broken = new BrokenLabel(note, &window);
    broken->setGeometry(10, 140, 204, broken->heightForWidth(204));
    window.resize(240, 300);
    window.show();
    EXPECT_TRUE(Joined(layoutchecks::WordBreakProblems(wrapped)).contains(QStringLiteral("breaks a word across lines")))
        << wrapped->text().toStdString();
    EXPECT_EQ(Joined(layoutchecks::WordBreakProblems(broken)).toStdString(), "") << broken->text().toStdString();
}

// The word-break check over a whole window, as every window's layout check runs it, on planted
// texts of each kind a window shows: a hint's marked-up text wrapped by Qt, a status line of lines
// it was given, a button's caption of two lines, and a help text set as one label a line; each
// breaking inside a word is found, and the same texts broken between words pass.
TEST(LayoutChecks, EveryKindOfTextThatBreaksAWordIsFoundInItsWindow) {
    const QString hint = QStringLiteral("提示：请点击此处的“上传”按钮开始上传文件。");
    const struct {
        const char* name;
        std::function<void(QWidget* window, bool broken)> plant;
    } cases[] = {
        {"a hint's marked-up text",
         [&](QWidget* window, bool broken) {
             auto* l = new QLabel(window);
             // As wide as the hint up to 开始上: Qt wraps the rest, 传文件。, to the next line.
             l->setGeometry(10, 10, l->fontMetrics().horizontalAdvance(QStringLiteral("提示：请点击此处的“上传”按钮开始上")) + 4, 90);
             if (broken) {
                 l->setTextFormat(Qt::RichText);
                 l->setWordWrap(true);
                 l->setText(QStringLiteral("<span>") + hint + QStringLiteral("</span>"));
             } else {
                 labeltext::ShowBroken(l, hint);
             }
         }},
        {"a status line of lines it was given",
         [](QWidget* window, bool broken) {
             auto* l = new QLabel(broken ? QStringLiteral("已选择文件，请点“上\n传”按钮上传。") : QStringLiteral("已选择文件，\n请点“上传”按钮上传。"),
                                  window);
             l->setGeometry(10, 10, 200, 60);
         }},
        {"a button's caption of two lines",
         [](QWidget* window, bool broken) {
             auto* b = new QPushButton(broken ? QStringLiteral("加入水印、边\n框") : QStringLiteral("加入水印、\n边框"), window);
             b->setGeometry(10, 10, 160, 60);
         }},
        {"a help text set as one label a line",
         [](QWidget* window, bool broken) {
             const QStringList lines =
                 broken ? QStringList{QStringLiteral("说明：您可以点击左侧的“缩小”、“放大”按钮对图"), QStringLiteral("像进行缩放操作。")}
                        : QStringList{QStringLiteral("说明：您可以点击左侧的“缩小”、“放大”"), QStringLiteral("按钮对图像进行缩放操作。")};
             for (int i = 0; i < 2; ++i) new QLabel(lines[i], window);
             const QList<QLabel*> labels = window->findChildren<QLabel*>();
             for (int i = 0; i < labels.size(); ++i) labels[i]->setGeometry(10, 10 + 18 * i, 380, 18);
         }},
    };
    for (const auto& c : cases) {
        for (const bool broken : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (broken ? ", broken in a word" : ", broken between words"));
            QWidget window;
            window.resize(400, 200);
            c.plant(&window, broken);
            window.show();
            const QString found = Joined(layoutchecks::LayoutProblems(&window));
            if (broken)
                EXPECT_TRUE(found.contains(QStringLiteral("breaks a word across lines"))) << found.toStdString();
            else
                EXPECT_FALSE(found.contains(QStringLiteral("breaks a word across lines"))) << found.toStdString();
        }
    }
}

// Qt's own box wraps a long line anywhere in a room of its choosing: a run of Chinese without a
// stop is broken between two of its characters, inside what may be a word. The program's boxes
// keep a sentence of up to thirty characters on one line and break longer ones between words:
// the registration's texts of the longest label, a note of two sentences, the refusal of a label
// already taken.
TEST(LayoutChecks, MessageBoxesBreakNoWordAndKeepAShortSentenceWhole) {
    prompts::install(nullptr);
    // A run with no place between words (the dictionary knows no word in it), broken wherever Qt's room ends.
    const QString run = QStringLiteral("域名").repeated(40);
    QMessageBox planted;
    planted.setWindowTitle(QStringLiteral("提示"));
    planted.setText(run);
    planted.show();
    EXPECT_TRUE(Joined(layoutchecks::LayoutProblems(&planted)).contains(QStringLiteral("breaks a word across lines"))) << Joined(layoutchecks::LayoutProblems(&planted)).toStdString();
    planted.hide();

    const QString host = QStringLiteral("www.wonderfulworldwmwonderfulworld.sitehost.test");
    const struct {
        QString text;
        QStringList lines;  // as the box shows them; empty: not looked at
    } cases[] = {
        {QStringLiteral("恭喜！恭喜！\r\r域名：") + host + QStringLiteral(" 注册成功!。"), {}},
        {QStringLiteral("您真的确定要注册域名：“") + host + QStringLiteral("”吗？\r\r注：域名一旦注册成功将不能修改。"), {}},
        {QStringLiteral("您必须接受“Orbel域名注册协议”才能继续注册域名。"), {QStringLiteral("您必须接受“Orbel域名注册协议”才能继续注册域名。")}},
        {QStringLiteral("注：每个用户名只能注册一个域名，若想拥有多个域名则可先注册多个用户名，然后再用新注册的用户名注册新的域名。"),
         {QStringLiteral("注：每个用户名只能注册一个域名，若想拥有多个域名则可先注册"),
          QStringLiteral("多个用户名，然后再用新注册的用户名注册新的域名。")}},
        {QStringLiteral("抱歉！域名“wonderfulworldwmwonderfulworld”已经被注册，您不能注册此域名。"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString problems = QStringLiteral("no box");
        QStringList lines;
        testsupport::ModalWatcher<QMessageBox> watcher([&](QMessageBox* box) {
            testsupport::WaitForFramedWindow(box);
            problems = Joined(layoutchecks::LayoutProblems(box));
            lines = box->text().split(QLatin1Char('\n'));
            box->accept();
        });
        MsgBox(c.text, vbInformation, QStringLiteral("提示"));
        EXPECT_EQ(problems.toStdString(), "");
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines);
        }
    }
}

}  // namespace
