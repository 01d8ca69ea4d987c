/*
 * Holds a table of strings in one flat list, row after row, so cell (r, c) sits at r * cols + c.
 * Negative sizes clamp to zero. value() reads empty text outside the bounds, operator() raises a
 * VbError subscript error there, and set() grows the table to reach the cell. The null table is 1
 * by 1 with "null" in its only cell, and isNull() tests just that cell, so any table whose first
 * cell is "null" reads as null.
 */
#include "foundation/table.h"

#include "platform/vberror.h"

// The product is taken in qsizetype, so 32768 by 32768 cells do not overflow int.
Table::Table(int rows, int cols)
    : m_rows(qMax(rows, 0)), m_cols(qMax(cols, 0)), m_cells(static_cast<qsizetype>(m_rows) * m_cols) {}

Table Table::null() {
    Table t(1, 1);
    t.m_cells[0] = QStringLiteral("null");
    return t;
}

bool Table::isNull() const { return m_rows > 0 && m_cols > 0 && m_cells[0] == QLatin1String("null"); }

QString Table::value(int row, int col) const {
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols) return QString();
    return m_cells[static_cast<qsizetype>(row) * m_cols + col];
}

QString& Table::operator()(int row, int col) {
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("下标越界"));
    return m_cells[static_cast<qsizetype>(row) * m_cols + col];
}

const QString& Table::operator()(int row, int col) const {
    if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
        throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("下标越界"));
    return m_cells[static_cast<qsizetype>(row) * m_cols + col];
}

void Table::set(int row, int col, const QString& v) {
    if (row < 0 || col < 0) throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("下标越界"));
    // Grows only as far as needed: set(3, 0) on a 2 by 2 table resizes it to 4 by 2.
    if (row >= m_rows || col >= m_cols) resize(qMax(m_rows, row + 1), qMax(m_cols, col + 1));
    m_cells[static_cast<qsizetype>(row) * m_cols + col] = v;
}

void Table::resize(int rows, int cols) {
    rows = qMax(rows, 0);
    cols = qMax(cols, 0);
    if (rows == m_rows && cols == m_cols) return;
    // A change of column count moves every cell's index, so the overlapping cells are moved one by
    // one into a fresh list.
    QList<QString> cells(static_cast<qsizetype>(rows) * cols);
    for (int r = 0; r < qMin(rows, m_rows); ++r)
        for (int c = 0; c < qMin(cols, m_cols); ++c)
            cells[static_cast<qsizetype>(r) * cols + c] = std::move(m_cells[static_cast<qsizetype>(r) * m_cols + c]);
    m_cells = std::move(cells);
    m_rows = rows;
    m_cols = cols;
}

QStringList Table::row(int r) const {
    QStringList out;
    if (r < 0 || r >= m_rows) return out;
    out.reserve(m_cols);
    for (int c = 0; c < m_cols; ++c) out.append(m_cells[static_cast<qsizetype>(r) * m_cols + c]);
    return out;
}
