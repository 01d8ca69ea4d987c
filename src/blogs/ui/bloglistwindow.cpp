/*
 * Builds the blog list window on the shared date-list window, hands the list logic its hooks, and
 * redraws the grid when rows arrive. The title column takes the grid's free width each time rows
 * are shown.
 */
#include "blogs/ui/bloglistwindow.h"

#include "blogs/ui/blogs_entry.h"
#include "platform/hookcheck.h"

BlogListWindow::BlogListWindow(QWidget* parent, const QDate& today)
    : DateListWindow(parent, QStringLiteral("博客维护"), QStringLiteral("&R.编写新博客")) {
    grdBlogList->setFormatString(bloglist::kFormatString);
    grdBlogList->fillColumn(bloglist::kTitleColumn);

    // Hooks are set before startList, so the logic's first calls find the window's members.
    wireView();
    startList(this, today, bloglist::kTimeColumn, bloglist::kTitleColumn);
}

void BlogListWindow::wireView() {
    BlogListView& v = logic.view;
    v.showRows = MemberHook(this, &BlogListWindow::showRows);
    v.openWriter = MemberHook(this, &BlogListWindow::openWriter);
}

void BlogListWindow::showRows(const QList<QStringList>& rows) {
    grdBlogList->setFormatString(bloglist::kFormatString);
    // Edit and delete columns are passed apart from the other cells.
    grdBlogList->setRows(rows, {bloglist::kEditColumn, bloglist::kDeleteColumn});
    // Time to title are fitted to their text before the title is stretched over the rest.
    grdBlogList->fitColumn(bloglist::kTimeColumn, bloglist::kTitleColumn);
    // The title takes the grid's free width: columns as wide as their headers leave it empty at
    // the right.
    grdBlogList->fillColumn(bloglist::kTitleColumn);
}

void BlogListWindow::openWriter() { OpenBlogWriter(this); }

