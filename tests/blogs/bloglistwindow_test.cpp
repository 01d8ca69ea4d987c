// The blog list's window: its hooks, the grid it shows, the hand pointer's cells, and the writer
// it opens for [修改], which writes its published title and category back into the row.
#include <gtest/gtest.h>
#include <QStyle>
#include <QTest>

#include "blogs/ui/bloglistwindow.h"
#include "blogs/ui/blogwriterwindow.h"
#include "blogs/ui/microbloglistwindow.h"
#include "emulator/memberstore.h"
#include "foundation/shareddata.h"
#include "mainwindow/ui/mainwindow_entry.h"
#include "platform/hookcheck.h"
#include "platform/twips.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/windowgeometry.h"
#include "support/modalwatcher.h"
#include "support/publishfixture.h"
#include "support/waitsaid.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>

#ifdef TAVOLIN_HAVE_EMULATOR

namespace {

class BlogListWindowTest : public testsupport::PublishTest {
protected:
    void SetUp() override {
        PublishTest::SetUp();
        QDir().mkpath(root() + QStringLiteral("/data"));
        member().blogs = {
            {QStringLiteral("2025-02-10 08:00:00"), QStringLiteral("冬"), QStringLiteral("其他"), QStringLiteral("<body>a</body>")},
            {QStringLiteral("2025-03-01 09:30:00"), QStringLiteral("春"), QStringLiteral("生活日记"), QStringLiteral("<body>b</body>")},
        };
    }
    static QString cell(const BlogListWindow& w, int gridRow, int column) {
        const QTableWidgetItem* item = w.grdBlogList->item(gridRow - 1, column);
        return item ? item->text() : QString();
    }
};

}  // namespace

TEST_F(BlogListWindowTest, LoadShowsTheRangeAndTheGrid) {
    BlogListWindow w(nullptr, QDate(2025, 3, 1));
    EXPECT_TRUE(UnsetRequiredHooks(w.logic.view).isEmpty()) << UnsetRequiredHooks(w.logic.view).join(',').toStdString();
    EXPECT_EQ(BlogListWindow::loaded(), &w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("博客维护"));
    EXPECT_EQ(w.txtDate1->text(), QStringLiteral("20250130"));
    EXPECT_EQ(w.txtDate2->text(), QStringLiteral("20250301"));
    ASSERT_EQ(w.grdBlogList->columnCount(), 6);
    EXPECT_EQ(w.grdBlogList->horizontalHeaderItem(2)->text(),
              QStringLiteral("[                   标          题                    ]"));
    ASSERT_EQ(w.grdBlogList->rowCount(), 2);
    EXPECT_EQ(cell(w, 1, 1), QStringLiteral("2025-03-01 09:30:00"));
    EXPECT_EQ(cell(w, 1, 2), QStringLiteral("春"));
    EXPECT_EQ(cell(w, 2, 3), QStringLiteral("其他"));
    EXPECT_EQ(cell(w, 2, 4), QStringLiteral("[修改]"));
    EXPECT_EQ(w.grdBlogList->item(0, 5)->foreground().color(), QColor(0, 0, 255));
    EXPECT_NE(w.grdBlogList->item(0, 2)->foreground().color(), QColor(0, 0, 255));
    // The header texts give the widths: the title column is the widest.
    EXPECT_GT(w.grdBlogList->columnWidth(2), w.grdBlogList->columnWidth(1));
    EXPECT_TRUE(w.grdBlogList->isHotCell(1, 4));
    EXPECT_FALSE(w.grdBlogList->isHotCell(1, 2));
    // Shown, the title takes the grid's free width: nothing beside the columns lies empty.
    w.show();
    ASSERT_TRUE(testsupport::WindowShown(&w));
    const int free = w.grdBlogList->maximumViewportSize().width() - w.grdBlogList->horizontalHeader()->length();
    EXPECT_LE(free, w.grdBlogList->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    EXPECT_GE(free, 0);
}

// The blog writer, the blog list and the micro-blog list ask the room rule to open with their
// frame's top 1500 twips below the main window's top, centred across it: the rule places them by
// the frame the window manager draws, which their own code cannot know before they show.
TEST_F(BlogListWindowTest, EachBlogWindowAsksToOpenBelowTheMainWindowsTopCentredAcrossIt) {
    MainWindowGeometry main;
    main.left = 1500;
    main.top = 600;
    main.width = 12000;
    mainwindowseam::geometryProvider = [main] { return main; };
    const QPoint spot(twips::ToPixels(1500 + 6000), twips::ToPixels(600 + 1500));
    const auto asked = [&](QWidget* w) {
        const windowgeometry::Placement* placement = windowgeometry::Placement::find(w);
        ASSERT_TRUE(placement) << w->windowTitle().toStdString();
        EXPECT_EQ(placement->kind(), windowgeometry::PlaceKind::BelowSpot) << w->windowTitle().toStdString();
        EXPECT_EQ(placement->spot(), spot) << w->windowTitle().toStdString();
    };
    {
        BlogListWindow w(nullptr, QDate(2025, 3, 1));
        asked(&w);
    }
    {
        MicroBlogListWindow w(nullptr, QDate(2025, 3, 1));
        asked(&w);
    }
    {
        BlogWriterWindow w;
        asked(&w);
    }
    mainwindowseam::geometryProvider = nullptr;
}

TEST_F(BlogListWindowTest, EditOpensTheWriterInEditModeAndItsPublicationRewritesTheRow) {
    BlogListWindow w(nullptr, QDate(2025, 3, 1));
    bool editMode = false;
    QString writerTitle;
    testsupport::ModalWatcher<BlogWriterWindow> watcher([&](BlogWriterWindow* writer) {
        editMode = writer->logic.editMode();
        writerTitle = writer->txtTitle->text();
        // What a successful replacement hands back to the list.
        writer->logic.view.updateBlogListRow(SharedData::labBlogRow.toInt(), QStringLiteral("春来了"),
                                             QStringLiteral("旅游户外"));
        writer->done(0);
    });
    w.grdBlogList->onCellClick(1, 4);
    EXPECT_EQ(watcher.seen(), 1);
    EXPECT_TRUE(editMode);
    EXPECT_EQ(writerTitle, QStringLiteral("春"));
    EXPECT_EQ(cell(w, 1, 2), QStringLiteral("春来了"));
    EXPECT_EQ(cell(w, 1, 3), QStringLiteral("旅游户外"));
    EXPECT_EQ(cell(w, 2, 2), QStringLiteral("冬"));
}

#endif  // TAVOLIN_HAVE_EMULATOR
