/*
 * Opens each blog window as a modal dialog that lives on the stack until exec returns.
 */
#include "blogs/ui/blogs_entry.h"

#include "blogs/ui/bloglistwindow.h"
#include "blogs/ui/microbloglistwindow.h"
#include "blogs/ui/blogwriterwindow.h"
#include "blogs/ui/microblogwriterwindow.h"

void OpenBlogWriter(QWidget* parent) {
    BlogWriterWindow window(parent);
    // The writer is shown only when its Form_Load reported its page opened.
    if (window.opened()) window.exec();
}

void OpenBlogList(QWidget* parent) {
    BlogListWindow window(parent);
    window.exec();
}

void OpenMicroBlogWriter(QWidget* parent) {
    MicroBlogWriterWindow window(parent);
    window.exec();
}

void OpenMicroBlogList(QWidget* parent) {
    MicroBlogListWindow window(parent);
    window.exec();
}
