#pragma once
// What the blog list and the micro-blog list windows share: the date boxes with their labels, the
// search button, the post grid, the new-post and close buttons and the please-wait picture, laid
// out alike, the hooks of the date search, and how a list starts (its grid, buttons and load).
#include "platform/ui/flexgrid.h"

#include <QDate>
#include <QDialog>
#include <QPushButton>

#include <memory>

class PleaseWait;
class QLabel;
class QLineEdit;
struct DateSearchView;

// No Q_OBJECT: the window declares no signals or slots of its own.
class DateListWindow : public QDialog {
public:
    ~DateListWindow() override;

    QLabel* Label1[3] = {};  // "日期 从", "至", the format hint
    QLineEdit* txtDate1 = nullptr;
    QLineEdit* txtDate2 = nullptr;
    QPushButton* cmdSearch = nullptr;
    FlexGrid* grdBlogList = nullptr;
    QPushButton* cmdNewBlog = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* picNetToService = nullptr;
    QLabel* labListHeld = nullptr;  // over the grid's rows while the service holds the list

    void cmdClose_Click() { accept(); }

protected:
    // caption: the window's; newPost: the caption of cmdNewBlog.
    DateListWindow(QWidget* parent, const QString& caption, const QString& newPost);
    // Starts the list: the date search's hooks on the logic's view, the grid's hot cells and clicks
    // sent to the logic, the search and new-post buttons to the window's handlers, then Form_Load.
    template <class Window>
    void startList(Window* window, const QDate& today, int timeColumn, int textColumn) {
        wireDateSearch(window->logic.view);
        grdBlogList->isHotCell = [window](int row, int column) { return window->logic.isHotCell(row, column); };
        grdBlogList->onCellClick = [window](int row, int column) { window->logic.grdBlogList_Click(row, column); };
        connect(cmdSearch, &QPushButton::clicked, this, [window] { window->cmdSearch_Click(); });
        connect(cmdNewBlog, &QPushButton::clicked, this, [window] { window->cmdNewBlog_Click(); });
        Form_Load(window->logic, today, timeColumn, textColumn);
    }

private:
    // The window under the main window, the logic's rows with the time and text columns fitted,
    // then the logic's own load.
    template <class Logic>
    void Form_Load(Logic& logic, const QDate& today, int timeColumn, int textColumn) {
        placeBelowMainWindow();
        grdBlogList->setRows(logic.rows(), {});
        grdBlogList->fitColumn(timeColumn, textColumn);
        logic.Form_Load(today);
    }
    void placeBelowMainWindow();
    // The date boxes' and the please-wait picture's hooks, each served by the member of its name.
    void wireDateSearch(DateSearchView& view);
    QString dateText(int box) const;
    void setDateText(int box, const QString& t);
    void focusDate(int box);
    void showWait();
    void hideWait();
    void showListHeld(const QString& text);
    void placeListHeld();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<PleaseWait> m_wait;
};
