#include "platform/ui/flexgrid.h"

#include "platform/ui/listnote.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>
#include <cmath>

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    // The old grid's header row stays as it is when a row is selected: Qt's would turn the
    // titles of the selected cells bold, wider than the room their columns were given.
    horizontalHeader()->setHighlightSections(false);
    setMouseTracking(true);
    setWordWrap(false);
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (onCellClick) onCellClick(row + 1, column);
    });
    // Rows that come or go may bring or take the vertical bar; another column's width, the room left.
    connect(model(), &QAbstractItemModel::rowsInserted, this, &FlexGrid::applyFill);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &FlexGrid::applyFill);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col) {
        if (col != m_fillColumn) applyFill();
    });
}

void FlexGrid::setNote(const QString& text) {
    if (!m_note && text.isEmpty()) return;
    // Clear of the first row, and of the grid's sides by a little more than a column's margin.
    if (!m_note) m_note = new ListNote(viewport(), QMargins(40, m_rowHeight * 2, 40, 0));
    m_note->say(text);
}

QString FlexGrid::noteShown() const { return m_note && !m_note->isHidden() ? m_note->said() : QString(); }

void FlexGrid::setFormatString(const QString& format) {
    const QStringList parts = format.split(QLatin1Char('|'));
    m_alignments.clear();
    QStringList headers;
    for (const QString& part : parts) {
        Qt::Alignment align = Qt::AlignLeft;
        QString text = part;
        if (text.startsWith(QLatin1Char('^'))) align = Qt::AlignHCenter;
        if (text.startsWith(QLatin1Char('>'))) align = Qt::AlignRight;
        if (!text.isEmpty() && QStringLiteral("<^>").contains(text.front())) text.remove(0, 1);
        m_alignments.append(align | Qt::AlignVCenter);
        headers.append(text);
    }
    clear();
    setColumnCount(int(headers.size()));
    setHorizontalHeaderLabels(headers);
    const QFontMetrics fm = horizontalHeader()->fontMetrics();
    for (int c = 0; c < headers.size(); ++c)
        setColumnWidth(c, headers[c].isEmpty() ? 12 : fm.horizontalAdvance(headers[c]) + 12);
    setRowCount(0);
}

void FlexGrid::setRows(const QList<QStringList>& rows, const QList<int>& blueColumns) {
    setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        setRowHeight(r, m_rowHeight);
        for (int c = 0; c < columnCount(); ++c) {
            auto* item = new QTableWidgetItem(rows[r].value(c));
            item->setTextAlignment(m_alignments.value(c, Qt::AlignLeft | Qt::AlignVCenter));
            if (blueColumns.contains(c)) item->setForeground(QColor(0, 0, 255));
            setItem(r, c, item);
        }
    }
}

namespace {
int HeaderNeeds(const QTableWidget* grid, int col) {
    const QTableWidgetItem* h = grid->horizontalHeaderItem(col);
    if (!h || h->text().isEmpty()) return 0;
    const QHeaderView* header = grid->horizontalHeader();
    // Fractional advances as the text layout adds them: a header a fraction of a pixel short is cut.
    return int(std::ceil(QFontMetricsF(header->font()).horizontalAdvance(h->text()))) +
           2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}
}  // namespace

namespace {
// What a column needs to show its header and, unless it carries its texts as tool tips, its cells.
int TextNeeds(QTableWidget* grid, int col) {
    // Measured in the fonts the cells are painted with: the grid's own (its style's and its
    // window's once polished), with what a cell sets of its own over it.
    grid->ensurePolished();
    // The text margins on either side, and the grid line the cell gives up on its right.
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + (grid->showGrid() ? 1 : 0);
    int needed = HeaderNeeds(grid, col);
    for (int r = 0; r < grid->rowCount(); ++r)
        if (const QTableWidgetItem* it = grid->item(r, col); it && it->toolTip().isEmpty()) {
            const QFontMetricsF fm(it->font().resolve(grid->font()));
            // Blanks included: a centred text is drawn, and cut, with its blanks.
            needed = std::max(needed, int(std::ceil(fm.horizontalAdvance(it->text()))) + margin);
        }
    return needed;
}
}  // namespace

void FlexGrid::fitColumn(int col, int giver) {
    if (col < 0 || col >= columnCount()) return;
    const int needed = TextNeeds(this, col);
    const int extra = needed - columnWidth(col);
    if (extra <= 0) return;
    setColumnWidth(col, needed);
    if (giver < 0 || giver >= columnCount() || giver == col) return;
    const int give = std::clamp(columnWidth(giver) - HeaderNeeds(this, giver), 0, extra);
    setColumnWidth(giver, columnWidth(giver) - give);
}

void FlexGrid::fillColumn(int col) {
    m_fillColumn = col;
    applyFill();
}

void FlexGrid::applyFill() {
    if (m_fillColumn < 0 || m_fillColumn >= columnCount()) return;
    // The viewport's room without bars (the header row already off it), less the vertical bar's
    // when the rows are taller than that.
    const QSize room = maximumViewportSize();
    int width = room.width();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && verticalHeader()->length() > room.height())
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    const int others = horizontalHeader()->length() - columnWidth(m_fillColumn);
    setColumnWidth(m_fillColumn, std::max(TextNeeds(this, m_fillColumn), width - others));
}

void FlexGrid::resizeEvent(QResizeEvent* e) {
    QTableWidget::resizeEvent(e);
    applyFill();
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e) {
    const QModelIndex index = indexAt(e->position().toPoint());
    const bool hot = isHotPoint ? isHotPoint(e->position().toPoint() + viewport()->pos())
                                : index.isValid() && isHotCell && isHotCell(index.row() + 1, index.column());
    viewport()->setCursor(hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QTableWidget::mouseMoveEvent(e);
}

void FlexGrid::setRows(int rows) { setRowCount(qMax(0, rows - 1)); }

void FlexGrid::setCols(int cols) {
    setColumnCount(qMax(0, cols));
    for (int c = 0; c < columnCount(); ++c)
        if (!horizontalHeaderItem(c)) setHorizontalHeaderItem(c, new QTableWidgetItem);
}

QTableWidgetItem* FlexGrid::cellItem(int row, int col) {
    if (col < 0 || col >= columnCount()) return nullptr;
    if (row == 0) {
        if (!horizontalHeaderItem(col)) setHorizontalHeaderItem(col, new QTableWidgetItem);
        return horizontalHeaderItem(col);
    }
    if (row < 1 || row > rowCount()) return nullptr;
    QTableWidgetItem* it = item(row - 1, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(m_alignments.value(col, Qt::AlignLeft | Qt::AlignVCenter));
        setItem(row - 1, col, it);
    }
    return it;
}

QString FlexGrid::textMatrix(int row, int col) const {
    const QTableWidgetItem* it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (QTableWidgetItem* it = cellItem(row, col)) it->setText(text);
}

void FlexGrid::setRow(int row) { setCurrentCell(row - 1, qMax(0, currentColumn())); }

void FlexGrid::setCol(int col) { setCurrentCell(qMax(0, currentRow()), col); }

int FlexGrid::topRow() const { return qMax(0, rowAt(0)) + 1; }

void FlexGrid::setTopRow(int row) {
    if (row >= 1 && row <= rowCount()) scrollTo(model()->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

void FlexGrid::removeItem(int row) {
    if (row >= 1 && row <= rowCount()) removeRow(row - 1);
}

void FlexGrid::clearGrid() {
    clearContents();
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* h = horizontalHeaderItem(c)) h->setText(QString());
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& c) {
    if (QTableWidgetItem* it = cellItem(row, col)) it->setForeground(c);
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& c) {
    if (QTableWidgetItem* it = cellItem(row, col)) it->setBackground(c);
}
