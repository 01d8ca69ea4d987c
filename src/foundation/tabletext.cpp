/*
 * Turns table text into Table values and back, and reads and writes table files enciphered with
 * the member's data key. ParseTableText finds the named table in a text and hands its body to
 * parseBody, which splits rows and fields with splitView; ReadTableFile and ReadTableFileWithKey
 * feed it decrypted file bytes. TableToText builds the same layout that parseBody reads, and the
 * writers encipher it and pass it to the path helpers, which either raise an error or return an
 * errno.
 */
#include "foundation/tabletext.h"

#include "foundation/cipher.h"
#include "foundation/memberfacts.h"
#include "platform/heldfiles.h"
#include "platform/paths.h"
#include "platform/vberror.h"

#include <QFile>
#include <QFileInfo>
#include <QStringView>


namespace {

constexpr int kMaxDim = 32768;
constexpr qint64 kMaxPaddedCells = 1 << 20;

// Only pieces that end with the delimiter are kept, and text after the last one is dropped:
// "a</F>b" splits to just "a". Callers given an outside delimiter check that it is not empty
// first.
QList<QStringView> splitView(QStringView text, QStringView delim) {
    QList<QStringView> out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = text.indexOf(delim, from);
        if (p < 0) break;
        out.append(text.mid(from, p - from));
        from = p + delim.size();
    }
    return out;
}

// Row 0 fixes the column count F for the whole table; an empty body or an empty row 0 gives the
// null table.
Table parseBody(QStringView body) {
    const QString fieldSep = QLatin1String(kFieldSep);
    const QString rowSep = QLatin1String(kRowSep);
    const QList<QStringView> rows = splitView(body, rowSep);
    if (rows.isEmpty()) return Table::null();  // a table with no row
    if (rows.size() > kMaxDim) throw VbError(VbError::Overflow, QStringLiteral("溢出"));
    const QList<QStringView> first = splitView(rows[0], fieldSep);
    if (first.isEmpty()) return Table::null();  // a row with no field
    if (first.size() > kMaxDim) throw VbError(VbError::Overflow, QStringLiteral("溢出"));
    const int F = static_cast<int>(first.size());
    // Short rows read padded to row 0's count. Every written cell takes at least its "</F>", so no
    // writer's table has more cells than its text has characters; a text of short rows that would
    // pad out beyond that (and beyond a million cells) reads as no table rather than exhausting
    // memory (row 0 of 32768 fields over 32767 empty rows asks for 2^30 cells).
    if (static_cast<qint64>(rows.size()) * F > qMax<qint64>(body.size(), kMaxPaddedCells)) return Table::null();
    Table t(static_cast<int>(rows.size()), F);
    for (int r = 0; r < rows.size(); ++r) {
        const QList<QStringView> fields = r == 0 ? first : splitView(rows[r], fieldSep);
        const int n = qMin(F, static_cast<int>(fields.size()));
        // Fields past F are dropped and missing ones stay empty.
        for (int c = 0; c < n; ++c) t(r, c) = fields[c].toString();
    }
    return t;
}

// Keeps each row that has at least one cell equal to the filter, in the original order; when no
// row matches, the result is the null table.
Table filterRows(const Table& t, const QString& filter) {
    if (filter.isEmpty() || t.isNull()) return t;
    QList<int> keep;
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.cols(); ++c)
            if (t(r, c) == filter) { keep.append(r); break; }
    if (keep.isEmpty()) return Table::null();
    Table out(static_cast<int>(keep.size()), t.cols());
    for (int i = 0; i < keep.size(); ++i)
        for (int c = 0; c < t.cols(); ++c) out(i, c) = t(keep[i], c);
    return out;
}

}  // namespace

// The body runs from just after the table separator that comes before the name, or from the start
// of the text. Example: in "a</F><//R>X<///T>b</F><//R>Y<///T>", asking for Y gives the body
// "b</F><//R>". The first occurrence of the name followed by the separator is the one used.
Table ParseTableText(const QString& tableName, const QString& text) {
    if (text.isEmpty()) return Table::null();
    const QString tableSep = QLatin1String(kTableSep);
    const qsizetype p = text.indexOf(tableName + tableSep);
    if (p < 0) return Table::null();
    qsizetype start = 0;
    // A separator can only come before the name when there is room for it.
    if (p >= tableSep.size()) {
        const qsizetype prev = text.lastIndexOf(tableSep, p - tableSep.size());
        if (prev >= 0) start = prev + tableSep.size();
    }
    return parseBody(QStringView(text).mid(start, p - start));
}

Table ExtractTable(const QString& text, const QString& tableName) { return ParseTableText(tableName, text); }

// A held copy takes precedence over the disk. An empty held copy, or a file that is missing, empty
// or cannot be opened, each give the null table, not an error.
Table ReadTableFile(const QString& path, const QString& tableName) {
    // A cache the disk refused is read from the copy the run holds.
    if (const QByteArray* held = HeldFileCopy(path))
        return held->isEmpty() ? Table::null() : ParseTableText(tableName, DecryptBytes(*held, memberfacts::DataFileKey()));
    QFile f(path);
    if (!f.exists() || f.size() == 0) return Table::null();
    if (!f.open(QIODevice::ReadOnly)) return Table::null();
    return ParseTableText(tableName, DecryptBytes(f.readAll(), memberfacts::DataFileKey()));
}

Table ReadTableFileWithKey(const QString& path, const QString& tableName, const QString& key,
                           const QString& rowFilter) {
    QFile f(path);
    const QString name = QFileInfo(path).fileName();
    if (!f.exists()) throw VbError(VbError::FileNotFound, QStringLiteral("文件未找到：") + name);
    if (!f.open(QIODevice::ReadOnly)) throw VbError(VbError::PermissionDenied, QStringLiteral("没有读取权限，无法读取文件 ") + name + QStringLiteral("。"));
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty()) throw VbError(VbError::FileNotFound, QStringLiteral("输入超出文件尾：") + name);
    QString text;
    // Half the byte count is used, so an odd last byte is ignored.
    if (key.trimmed().isEmpty())
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    else
        text = DecryptBytes(bytes, key);
    return filterRows(ParseTableText(tableName, text), rowFilter);
}

// The output has one row per match plus a final empty row, and the loop stops one column short, so
// the last column of each row is left empty.
Table SelectTableRows(const QString& path, const QString& tableName, int fieldIndex, const QString& value) {
    Table none(2, 2);
    none(0, 0) = QStringLiteral("null");
    const Table t = ReadTableFile(path, tableName);
    if (t.isNull()) return none;
    QList<int> matches;
    for (int r = 0; r < t.rows(); ++r)
        if (fieldIndex >= 0 && fieldIndex < t.cols() && t(r, fieldIndex) == value) matches.append(r);
    if (matches.isEmpty()) return none;
    Table out(static_cast<int>(matches.size()) + 1, t.cols());
    for (int i = 0; i < matches.size(); ++i)
        for (int c = 0; c + 1 < t.cols(); ++c) out(i, c) = t(matches[i], c);
    return out;
}

// Every cell, even the last one in a row, is followed by the field separator, and the table's name
// comes last; this is the layout that parseBody and ParseTableText expect.
QString TableToText(const Table& table, const QString& tableName) {
    QString out;
    const QString fieldSep = QLatin1String(kFieldSep);
    const QString rowSep = QLatin1String(kRowSep);
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.cols(); ++c) {
            out += table(r, c);
            out += fieldSep;
        }
        out += rowSep;
    }
    out += tableName;
    out += QLatin1String(kTableSep);
    return out;
}

bool WriteTableFile(const Table& table, const QString& path, const QString& tableName) {
    // Returns true whenever it returns; a failed write shows only as what the path helper raises.
    paths::WriteFileSafely(path, EncryptText(TableToText(table, tableName), memberfacts::DataFileKey()));
    return true;
}

int WriteTableFileOrError(const Table& table, const QString& path, const QString& tableName) {
    return paths::WriteFileSafelyOrError(path, EncryptText(TableToText(table, tableName), memberfacts::DataFileKey()));
}

int WriteEncryptedTextOrError(const QString& text, const QString& path) {
    return paths::WriteFileSafelyOrError(path, EncryptText(text, memberfacts::DataFileKey()));
}

bool WriteEncryptedText(const QString& text, const QString& path) {
    if (const int error = WriteEncryptedTextOrError(text, path)) {
        paths::ReportLocalFileWriteFailure(path, error);
        return false;
    }
    return true;
}

QStringList SplitByDelimiter(const QString& text, const QString& delimiter) {
    QStringList out;
    if (delimiter.isEmpty()) return out;
    for (QStringView v : splitView(text, delimiter)) out.append(v.toString());
    return out;
}

// Positions are 1-based: "a,b,c" with "," gives 2 and 4, and the next search starts just after
// each match.
QList<int> FindAllPositions(const QString& text, const QString& delimiter) {
    QList<int> out;
    if (!delimiter.isEmpty()) {
        qsizetype from = 0;
        while (from < text.size() - 1 || (from == 0 && !text.isEmpty())) {
            const qsizetype p = text.indexOf(delimiter, from);
            if (p < 0) break;
            out.append(static_cast<int>(p) + 1);
            from = p + delimiter.size();
        }
    }
    if (out.isEmpty()) out.append(0);
    return out;
}

QString UnescapeTableSeparators(QString text) {
    text.replace(QLatin1String("{/F}"), QLatin1String(kFieldSep));
    text.replace(QLatin1String("{//R}"), QLatin1String(kRowSep));
    text.replace(QLatin1String("{///T}"), QLatin1String(kTableSep));
    return text;
}
