#include "support/layoutchecks.h"

#include "platform/linebreaking.h"
#include "platform/ui/hintplacement.h"
#include "platform/ui/webbrowser.h"
#include "platform/ui/windowgeometry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QFontInfo>
#include <QListView>
#include <QMessageBox>
#include <QTreeView>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace layoutchecks {

namespace {

// The checks of text boxes, trees and lists, texts over texts, scroll bars and type, below.
QStringList MoreProblems(const QWidget* window);

// The option a view hands its delegate and the one the delegate paints from are made by protected
// members; a view's cell is checked with exactly what it paints.
struct ViewOptionAccess : QAbstractItemView {
    using QAbstractItemView::initViewItemOption;
};
struct DelegateOptionAccess : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
};

// The text a button shows: "&&" is an ampersand, a single "&" marks the shortcut.
QString ShownText(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// Fractional advances as the text layout adds them: a text a fraction of a pixel wider than its
// room is elided.
double WidestLine(const QFont& font, const QString& text) {
    const QFontMetricsF fm(font);
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

QString Needs(double needed, int room) { return QStringLiteral("needs %1 px, has %2").arg(std::ceil(needed)).arg(room); }

// Shown in window itself: a dialog the window owns (one still closing, say) lies over it on its
// own, not in it, and is looked at as a window of its own.
bool Shown(const QWidget* w, const QWidget* window) {
    return w == window || (w->window() == window->window() && w->isVisibleTo(window));
}

// A canvas that a scroll bar moves or a viewport shows in part: what lies outside it is scrolled
// away, not cut off.
bool IsScrolled(const QWidget* child, const QWidget* parent) {
    if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) || qobject_cast<const QAbstractScrollArea*>(parent))
        return true;
    return child->width() > parent->width() || child->height() > parent->height() || child->x() < 0 || child->y() < 0;
}

// A text that code shortened to its room ends in an ellipsis, or holds one in its middle (a
// Chinese ellipsis, two of them, is written text).
bool Elided(const QString& text) {
    const QString t = text.trimmed();
    return t.endsWith(QChar(0x2026)) || (t.count(QChar(0x2026)) == 1 && !t.startsWith(QChar(0x2026)));
}

// Lines of text in a height: a line's leading and descent may overhang; half a line more is a
// line lost.
QString HeightProblem(const QFontMetrics& fm, int needed, int height) {
    if (needed - height >= fm.height() / 2) return QStringLiteral("needs %1 px of height, has %2").arg(needed).arg(height);
    return {};
}

// The height of each line a text breaks into (at its "\n"), laid out in the font it is painted
// with: a line is as high as the fonts that draw its characters make it, and a Chinese line,
// drawn in a fallback font, is higher than the font's own line.
QList<int> LineHeights(const QFont& font, const QString& text) {
    QList<int> heights;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(line, font);
        layout.beginLayout();
        const QTextLine laid = layout.createLine();
        layout.endLayout();
        heights << int(std::ceil(laid.height()));
    }
    return heights;
}

int LinesHeight(const QFont& font, const QString& text) {
    const QList<int> heights = LineHeights(font, text);
    return std::accumulate(heights.cbegin(), heights.cend(), 0);
}

// Lines of several in a height: the pixels a line box leaves blank around its characters may be
// cut, no more; a line cut further shows cut or lost.
QString LinesHeightProblem(int needed, int height) {
    constexpr int kBlankPx = 4;
    if (needed - height > kBlankPx) return QStringLiteral("needs %1 px of height for its lines, has %2").arg(needed).arg(height);
    return {};
}

QString LabelProblem(const QLabel* l) {
    if (l->text().isEmpty() || !l->pixmap().isNull()) return {};
    if (Elided(l->text())) return ToolTipHoldsWhole(l->toolTip(), l->text()) ? QString() : QStringLiteral("shows its text elided");
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    // A text of more than a line is held to its lines; a line of one to half a line.
    const auto heightProblem = [l](int needed, int height) {
        return needed > LinesHeight(l->font(), QStringLiteral("中")) ? LinesHeightProblem(needed, height)
                                                                     : HeightProblem(l->fontMetrics(), needed, height);
    };
    if (l->wordWrap()) return heightProblem(l->heightForWidth(l->width()), l->height());
    double needed = 0;
    int neededHeight = 0;
    const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(l->text());
        needed = doc.idealWidth();
        doc.setTextWidth(std::ceil(needed));
        neededHeight = int(std::ceil(doc.size().height()));
    } else {
        // A caption with a buddy shows its shortcut's "&" as an underline.
        needed = WidestLine(l->font(), l->buddy() ? ShownText(l->text()) : l->text());
        neededHeight = LinesHeight(l->font(), l->text());
    }
    if (const QString p = heightProblem(neededHeight, room.height()); !p.isEmpty()) return p;
    int width = room.width();
    // The indent keeps the text off the side it is aligned to; a centred text has none.
    if (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)) {
        if (l->indent() > 0) width -= l->indent();
        else if (l->indent() < 0 && l->frameWidth() > 0) width -= l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    }
    if (needed > width) return Needs(needed, width);
    return {};
}

QString ButtonProblem(const QAbstractButton* b) {
    const QString text = ShownText(b->text());
    if (text.isEmpty()) return {};
    // A tool bar's button shows its icon alone; its text is the tool tip.
    if (auto* t = qobject_cast<const QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull())
        return {};
    if (Elided(text)) return QStringLiteral("shows its text elided");
    double needed = WidestLine(b->font(), text);
    if (!b->icon().isNull()) needed += b->iconSize().width() + 4;
    int room = 0;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (qobject_cast<const QCheckBox*>(b)) {
        room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).width();
    } else if (qobject_cast<const QRadioButton*>(b)) {
        room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b).width();
    } else if (auto* p = qobject_cast<const QPushButton*>(b)) {
        if (p->isFlat()) opt.features |= QStyleOptionButton::Flat;
        room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width() - 2;
    } else {
        room = b->width() - 6;
    }
    if (needed > room) return Needs(needed, room);
    return HeightProblem(b->fontMetrics(), LinesHeight(b->font(), text), b->contentsRect().height());
}

QString ComboProblem(const QComboBox* c) {
    const QString text = c->currentText();
    if (text.isEmpty()) return {};
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.currentText = text;
    opt.frame = c->hasFrame();
    const int room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width() - 2;
    const double needed = WidestLine(c->font(), text);
    if (needed > room) return Needs(needed, room);
    return {};
}

QStringList HeaderProblems(const QHeaderView* h) {
    QStringList out;
    if (h->orientation() != Qt::Horizontal || !h->model()) return out;
    const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
        const QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        // The header paints a section's own font merged over its own.
        const QVariant own = h->model()->headerData(i, Qt::Horizontal, Qt::FontRole);
        QFont font = own.canConvert<QFont>() ? own.value<QFont>().resolve(h->font()) : h->font();
        // A header that highlights the sections of selected cells shows them bold.
        if (h->highlightSections() && h->sectionsClickable()) font.setBold(true);
        const double needed = WidestLine(font, text) + margin;
        if (needed > h->sectionSize(i))
            out << QStringLiteral("column header '%1' %2").arg(text, Needs(needed, h->sectionSize(i)));
    }
    return out;
}

// Outside the window, or outside a frame that does not scroll it.
QString OutsideProblem(const QWidget* w, const QWidget* window) {
    const QWidget* c = w;
    while (c != window && c->parentWidget()) {
        const QWidget* p = c->parentWidget();
        if (!p->rect().contains(c->geometry())) {
            if (p != window && IsScrolled(c, p)) return {};
            return QStringLiteral("lies outside %1 (%2,%3 %4x%5 in %6x%7)")
                .arg(p == window ? QStringLiteral("its window") : Describe(p))
                .arg(c->x())
                .arg(c->y())
                .arg(c->width())
                .arg(c->height())
                .arg(p->width())
                .arg(p->height());
        }
        c = p;
    }
    return {};
}

// The first line a plain label draws, laid out as the label lays it out.
struct LabelLine {
    QTextLayout layout;
    QTextLine line;
    QRect rect;  // the line's rectangle in the label
};

bool IsPlainLine(const QLabel* l) {
    if (l->text().isEmpty() || !l->pixmap().isNull() || l->wordWrap() || l->text().contains(QLatin1Char('\n'))) return false;
    return !(l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())));
}

void LayOut(const QLabel* l, LabelLine& out) {
    out.layout.setText(l->text());
    out.layout.setFont(l->font());
    out.layout.beginLayout();
    out.line = out.layout.createLine();
    out.layout.endLayout();
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QSize size(int(std::ceil(out.line.naturalTextWidth())), int(std::ceil(out.line.height())));
    out.rect = QStyle::alignedRect(l->layoutDirection(), l->alignment(), size, room);
}

// A plain label of several lines it was given, not wrapped.
bool IsPlainLines(const QLabel* l) {
    if (l->text().isEmpty() || !l->pixmap().isNull() || l->wordWrap() || !l->text().contains(QLatin1Char('\n'))) return false;
    return !(l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())));
}

// Its lines, each as far as its characters reach, placed as its alignment places the block.
QList<QRect> PlainLineRuns(const QLabel* l, const QPoint& origin, const QRect& shown) {
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetricsF fm(l->font());
    const QStringList lines = l->text().split(QLatin1Char('\n'));
    const QList<int> heights = LineHeights(l->font(), l->text());
    const int height = std::accumulate(heights.cbegin(), heights.cend(), 0);
    const QRect block = QStyle::alignedRect(l->layoutDirection(), l->alignment(), QSize(room.width(), height), room);
    QList<QRect> runs;
    int top = block.top();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Each line as high as it is drawn, below the one before.
        const QRect line(block.left(), top, block.width(), heights[i]);
        top += heights[i];
        const QSize ink(int(std::ceil(fm.horizontalAdvance(lines[i]))), line.height());
        runs << (QStyle::alignedRect(l->layoutDirection(), l->alignment() & Qt::AlignHorizontal_Mask, ink, line).translated(origin) & shown);
    }
    return runs;
}

// A wrapping label's lines, each as far as its characters reach, laid out as the label wraps them
// (at word boundaries, else anywhere) and placed as its alignment places the block.
QList<QRect> WrappedRuns(const QLabel* l, const QPoint& origin, const QRect& shown) {
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    QTextLayout layout(l->text(), l->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QRect> lines;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        lines << QRect(0, int(y), int(std::ceil(line.naturalTextWidth())), int(std::ceil(line.height())));
        y += line.height();
    }
    layout.endLayout();
    const QRect block = QStyle::alignedRect(l->layoutDirection(), l->alignment(), QSize(room.width(), int(std::ceil(y))), room);
    QList<QRect> runs;
    for (QRect r : lines) {
        r = QStyle::alignedRect(l->layoutDirection(), l->alignment() & Qt::AlignHorizontal_Mask, r.size(),
                                QRect(block.left(), block.top() + r.top(), block.width(), r.height()));
        runs << (r.translated(origin) & shown);
    }
    return runs;
}

// The pixel runs of a label's inked characters (its blanks left out), in window coordinates; a
// button's text room whole.
QList<QRect> InkedRuns(const QWidget* w, const QWidget* window) {
    const QPoint origin = windowgeometry::RectInWindow(w).topLeft();
    const QRect shown = windowgeometry::ShownRect(w, window);
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        // A push button centres its text; a check box's or radio button's follows its mark.
        const int width = int(std::ceil(WidestLine(b->font(), ShownText(b->text()))));
        QRect room = b->contentsRect();
        Qt::Alignment align = Qt::AlignCenter;
        if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            room = b->style()->subElementRect(qobject_cast<const QCheckBox*>(b) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                              &opt, b);
            align = Qt::AlignLeft | Qt::AlignVCenter;
        }
        const QRect text = QStyle::alignedRect(b->layoutDirection(), align, QSize(std::min(width, room.width()), b->fontMetrics().height()), room);
        return {text.translated(origin) & shown};
    }
    // A caption that draws its text in its own way says where its characters lie.
    if (const QVariant own = w->property("inkedRuns"); own.isValid()) {
        QList<QRect> runs;
        for (const QVariant& r : own.toList()) runs << (r.toRect().translated(origin) & shown);
        return runs;
    }
    auto* l = qobject_cast<const QLabel*>(w);
    if (l && l->wordWrap() && l->pixmap().isNull() && l->textFormat() != Qt::RichText &&
        !(l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return WrappedRuns(l, origin, shown);
    if (l && IsPlainLines(l)) return PlainLineRuns(l, origin, shown);
    if (!l || !IsPlainLine(l)) return {w->contentsRect().translated(origin) & shown};
    LabelLine line;
    LayOut(l, line);
    QList<QRect> runs;
    const QString text = l->text();
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isSpace()) continue;
        const int x0 = int(std::floor(line.line.cursorToX(i)));
        const int x1 = int(std::ceil(line.line.cursorToX(i + 1)));
        const QRect glyph(line.rect.left() + x0, line.rect.top(), std::max(1, x1 - x0), line.rect.height());
        if (!runs.isEmpty() && runs.back().right() + 1 >= glyph.left()) runs.back() = runs.back().united(glyph);
        else runs << glyph;
    }
    for (QRect& r : runs) r = r.translated(origin) & shown;
    return runs;
}

// Whether over lies above under where they meet: of the two children of their nearest common
// parent that hold them, the later one is drawn later.
bool Above(const QWidget* over, const QWidget* under) {
    for (const QWidget* a = over; a; a = a->parentWidget()) {
        for (const QWidget* b = under; b; b = b->parentWidget()) {
            if (a->parentWidget() && a->parentWidget() == b->parentWidget() && a != b) {
                const QObjectList& siblings = a->parentWidget()->children();
                return siblings.indexOf(a) > siblings.indexOf(b);
            }
        }
    }
    return false;
}

// A control laid over a text (a scroll bar over a canvas, a box over a caption's characters)
// hides what it covers; a control over a caption's blanks is where the caption wants it.
QStringList TextsUnderControls(const QWidget* window, const QList<const QWidget*>& texts) {
    QStringList out;
    QList<const QWidget*> controls;
    for (const QWidget* c : window->findChildren<QWidget*>())
        // A label that takes clicks (a picture, a "×") paints no background of its own over what lies under it.
        if ((windowgeometry::IsControl(c) || qobject_cast<const QScrollBar*>(c)) && Shown(c, window) && c->width() > 0 && c->height() > 0 &&
            !(qobject_cast<const QLabel*>(c) && !c->autoFillBackground()))
            controls << c;
    for (const QWidget* w : texts) {
        const QList<QRect> runs = InkedRuns(w, window);
        for (const QWidget* c : controls) {
            if (c == w || c->isAncestorOf(w) || w->isAncestorOf(c) || !Above(c, w)) continue;
            const QRect over = windowgeometry::ShownRect(c, window);
            if (std::any_of(runs.cbegin(), runs.cend(), [&](const QRect& r) { return r.intersects(over); }))
                out << QStringLiteral("%1: its text lies under %2").arg(Describe(w), Describe(c));
        }
    }
    return out;
}

// Captions set side by side on one line (a page line of several labels) share their baseline.
QStringList BaselineProblems(const QList<const QWidget*>& texts) {
    QStringList out;
    struct Placed {
        const QLabel* label;
        QRect rect;  // the label in window coordinates
        int baseline;
    };
    QList<Placed> lines;
    for (const QWidget* w : texts) {
        auto* l = qobject_cast<const QLabel*>(w);
        if (!l || !IsPlainLine(l)) continue;
        LabelLine line;
        LayOut(l, line);
        const QRect r = windowgeometry::RectInWindow(l);
        lines.append({l, r, r.top() + line.rect.top() + int(std::lround(line.line.ascent()))});
    }
    for (const Placed& a : lines) {
        for (const Placed& b : lines) {
            // b follows a on its right, within a few pixels, at about its height.
            const int gap = b.rect.left() - a.rect.right() - 1;
            if (a.label->parentWidget() != b.label->parentWidget() || gap < -1 || gap > 3) continue;
            if (std::abs(a.rect.center().y() - b.rect.center().y()) > a.rect.height() / 2) continue;
            if (std::abs(a.baseline - b.baseline) > 1)
                out << QStringLiteral("%1: its baseline lies %2 px off that of %3")
                           .arg(Describe(b.label))
                           .arg(b.baseline - a.baseline)
                           .arg(Describe(a.label));
        }
    }
    return out;
}

}  // namespace

QStringList LayoutProblems(const QWidget* window) {
    // Fonts and sizes as painted: a widget takes its style's and its parents' fonts when polished.
    const_cast<QWidget*>(window)->ensurePolished();
    QStringList out;
    const auto add = [&](const QWidget* w, const QString& problem) {
        if (!problem.isEmpty()) out << Describe(w) + QStringLiteral(": ") + problem;
    };
    QList<const QWidget*> texts;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!Shown(w, window) || w->width() <= 0 || w->height() <= 0) continue;
        if (auto* l = qobject_cast<const QLabel*>(w)) {
            add(w, LabelProblem(l));
            if (!l->text().isEmpty() && l->pixmap().isNull()) texts << w;
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
            add(w, ButtonProblem(b));
            if (!b->text().isEmpty()) texts << w;
            // Qt's tool bar shows this button only when its room leaves tools out of sight.
            if (b->objectName() == QLatin1String("qt_toolbar_ext_button"))
                add(b->parentWidget() ? b->parentWidget() : b, QStringLiteral("hides tools behind its \"»\" button"));
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) add(w, ComboProblem(c));
        else if (auto* h = qobject_cast<const QHeaderView*>(w)) {
            for (const QString& p : HeaderProblems(h)) add(h->parentWidget() ? h->parentWidget() : h, p);
        } else if (auto* t = qobject_cast<const QTableView*>(w)) {
            out << CellTextProblems(t);
        }
        if (windowgeometry::IsControl(w) || qobject_cast<const QGroupBox*>(w) ||
            (qobject_cast<const QLabel*>(w) && !static_cast<const QLabel*>(w)->text().isEmpty()))
            add(w, OutsideProblem(w, window));
    }
    out << TextsUnderControls(window, texts) << BaselineProblems(texts);
    out << MoreProblems(window);
    if (auto* box = qobject_cast<const QMessageBox*>(window)) out << MessageBoxProblems(box);
    else out << WordBreakProblems(window);
    const int titleBar = windowgeometry::TitleBarWidth(window);
    if (window->isWindow() && !window->windowTitle().isEmpty() && window->width() < titleBar)
        out << QStringLiteral("%1: the title bar shows its title cut (needs %2 px, has %3)")
                   .arg(Describe(window))
                   .arg(titleBar)
                   .arg(window->width());
    return out;
}

namespace {

// The cells of a table that show their texts cut; a cell whose tool tip holds its text whole counts
// only when cutsWithTips.
QStringList CutCells(const QTableView* t, bool cutsWithTips);

}  // namespace

QStringList CellTextProblems(const QTableView* t) { return CutCells(t, false); }

namespace {

QStringList CutCells(const QTableView* t, bool cutsWithTips) {
    QStringList out;
    const QAbstractItemModel* m = t->model();
    if (!m) return out;
    const_cast<QTableView*>(t)->ensurePolished();
    QStyleOptionViewItem viewOption;
    (t->*(&ViewOptionAccess::initViewItemOption))(&viewOption);
    // The style's text margin on either side of a cell's text room.
    const int margin = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
    const int grid = t->showGrid() ? 1 : 0;
    const QModelIndex root = t->rootIndex();
    for (int c = 0; c < m->columnCount(root); ++c) {
        const int width = t->columnWidth(c);
        if (t->isColumnHidden(c) || width <= 0) continue;
        for (int r = 0; r < m->rowCount(root); ++r) {
            const int height = t->rowHeight(r);
            if (t->isRowHidden(r) || height <= 0) continue;
            const QModelIndex index = m->index(r, c, root);
            // The option the cell is painted from: the view's font merged with the item's, the text
            // the delegate draws (which may be other than the model's), its icon and check box.
            QStyleOptionViewItem opt = viewOption;
            opt.rect = QRect(0, 0, width - grid, height - grid);
            QString text;
            QRect textRect;
            if (auto* d = qobject_cast<const QStyledItemDelegate*>(t->itemDelegateForIndex(index))) {
                (d->*(&DelegateOptionAccess::initStyleOption))(&opt, index);
                text = opt.text;
                textRect = t->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, t);
            } else {
                const QVariant font = index.data(Qt::FontRole);
                if (font.canConvert<QFont>()) opt.font = font.value<QFont>().resolve(opt.font);
                text = index.data(Qt::DisplayRole).toString();
                textRect = opt.rect;
                if (!index.data(Qt::DecorationRole).isNull()) textRect.setLeft(t->iconSize().width() + 4);
            }
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            if (text.trimmed().isEmpty() || (!cutsWithTips && ToolTipHoldsWhole(index.data(Qt::ToolTipRole).toString(), text))) continue;
            const int room = textRect.width() - 2 * margin;
            const QFontMetrics fm(opt.font);
            // Blanks count: a centred text's blanks are drawn, and cut, with it.
            QString problem;
            const int rowLines = std::max(1, (height - 1) / fm.lineSpacing());
            if (t->wordWrap() && rowLines > 1) {
                const int lines = int(std::ceil(double(fm.boundingRect(QRect(0, 0, std::max(1, room), 1 << 20), Qt::TextWordWrap, text).height()) /
                                                fm.lineSpacing()));
                if (lines > rowLines) problem = QStringLiteral("needs %1 lines, has %2").arg(lines).arg(rowLines);
            } else if (const double needed = WidestLine(opt.font, text); needed > room) {
                problem = Needs(needed, room);
            }
            if (!problem.isEmpty())
                out << QStringLiteral("%1: cell (%2, %3) '%4' %5").arg(Describe(t)).arg(r).arg(c).arg(text.left(40), problem);
        }
    }
    return out;
}

}  // namespace

QString TextBoxProblem(const QLineEdit* box) {
    const_cast<QLineEdit*>(box)->ensurePolished();
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.state |= QStyle::State_Sunken;
    // Qt's text box keeps a margin of 2 px on either side of its text.
    const int room = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).marginsRemoved(box->textMargins()).width() - 4;
    const double needed = WidestLine(box->font(), box->text());
    if (needed > room) return QStringLiteral("%1: '%2' %3").arg(Describe(box), box->text(), Needs(needed, room));
    return {};
}

QStringList Overlaps(const QWidget* window, const QList<const QWidget*>& boxes) {
    QStringList out;
    for (const QWidget* box : boxes) {
        if (!box || !Shown(box, window)) continue;
        for (const QWidget* w : windowgeometry::ControlsUnder(window, windowgeometry::ShownRect(box, window), box))
            out << Describe(box) + QStringLiteral(" covers ") + Describe(w);
    }
    return out;
}

namespace {
// The lines (start, length) a word-wrapped label lays a plain paragraph out in, room pixels wide.
QList<std::pair<qsizetype, qsizetype>> WrappedLines(const QString& paragraph, const QFont& font, int room) {
    QList<std::pair<qsizetype, qsizetype>> out;
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        out << std::pair{line.textStart(), line.textLength()};
    }
    layout.endLayout();
    return out;
}
}  // namespace

QStringList MessageBoxProblems(const QMessageBox* box) {
    const auto* label = box->findChild<const QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || label->text().isEmpty()) return {};
    const QString text = label->text();
    const int room = label->contentsRect().width();
    // The places where a shown line ends, as offsets into text, and whether the box wrapped there.
    QList<std::pair<qsizetype, bool>> ends;
    qsizetype start = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (label->wordWrap())
            for (const auto& [lineStart, length] : WrappedLines(paragraph, label->font(), room))
                if (lineStart + length < paragraph.size()) ends << std::pair{start + lineStart + length, true};
        start += paragraph.size() + 1;
        if (start <= text.size()) ends << std::pair{start - 1, false};
    }
    QStringList out;
    const auto chinese = [](QChar c) { return c.script() == QChar::Script_Han; };
    bool wrapped = false;
    for (const auto& [end, wraps] : ends) {
        wrapped = wrapped || wraps;
        // The characters on either side of the break, spaces and the break itself left out.
        qsizetype before = end - 1;
        while (before >= 0 && text[before].isSpace()) --before;
        qsizetype after = wraps ? end : end + 1;
        while (after < text.size() && text[after].isSpace() && text[after] != QLatin1Char('\n')) ++after;
        if (before < 0 || after >= text.size() || !chinese(text[before]) || !chinese(text[after])) continue;
        // Between two Chinese words is between words.
        const QString joined = text.left(before + 1) + text.mid(after).section(QLatin1Char('\n'), 0, 0);
        if (linebreaking::BreakRank(joined, before + 1) < 3) continue;
        out << QStringLiteral("%1: breaks a word across lines: \"%2 / %3\"")
                   .arg(Describe(box), text.mid(std::max<qsizetype>(0, before - 5), before + 1 - std::max<qsizetype>(0, before - 5)),
                        text.mid(after, 5).section(QLatin1Char('\n'), 0, 0));
    }
    const int sentence = label->fontMetrics().horizontalAdvance(QString(linebreaking::kSentenceChars, QChar(0x4E2D)));
    if (wrapped && room < sentence)
        out << QStringLiteral("%1: wraps its text in %2 px, narrower than a sentence of %3 characters (%4 px)")
                   .arg(Describe(box)).arg(room).arg(linebreaking::kSentenceChars).arg(sentence);
    return out;
}

namespace {

// A line that ends between two Chinese characters, where it held a place between words to end
// at, broke inside what may be a word: one line for each such break of lines (as shown, in order),
// in what's words.
QStringList BrokenWords(const QString& what, const QStringList& lines) {
    QStringList out;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const QString next = lines[i + 1].trimmed();
        if (line.isEmpty() || next.isEmpty()) continue;
        const QString joined = line + next;
        if (linebreaking::BreakRank(joined, line.size()) < 3) continue;
        bool betterPlace = false;
        for (qsizetype at = 1; at < line.size(); ++at) betterPlace = betterPlace || linebreaking::BreakRank(joined, at) == 1;
        if (betterPlace) out << QStringLiteral("%1: breaks a word across lines: \"%2 / %3\"").arg(what, line.right(5), next.left(5));
    }
    return out;
}

// The text a label shows, its markup left out and its line ends kept.
QString ShownLabelText(const QLabel* label) {
    if (label->textFormat() == Qt::PlainText || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())))
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// A plain label of one line with text, a line of a panel's text.
const QLabel* OneLineLabel(const QWidget* w, const QWidget* window) {
    auto* l = qobject_cast<const QLabel*>(w);
    if (!l || !Shown(l, window) || l->wordWrap() || !l->pixmap().isNull() || l->width() <= 0) return nullptr;
    const QString text = ShownLabelText(l);
    return text.trimmed().isEmpty() || text.contains(QLatin1Char('\n')) ? nullptr : l;
}

}  // namespace

QStringList WordBreakProblems(const QLabel* label) {
    // The lines as the label shows them: its own line ends, and where it wraps, as it lays out.
    QStringList lines;
    for (const QString& paragraph : ShownLabelText(label).split(QLatin1Char('\n'))) {
        if (!label->wordWrap()) {
            lines << paragraph;
            continue;
        }
        for (const auto& [lineStart, length] : WrappedLines(paragraph, label->font(), label->contentsRect().width()))
            lines << paragraph.mid(lineStart, length);
    }
    return BrokenWords(Describe(label), lines);
}

QStringList WordBreakProblems(const QWidget* window) {
    QStringList out;
    QList<const QLabel*> oneLine;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!Shown(w, window) || w->width() <= 0 || w->height() <= 0) continue;
        if (auto* l = qobject_cast<const QLabel*>(w); l && l->pixmap().isNull()) out << WordBreakProblems(l);
        // A button's caption of several lines it was given.
        if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->text().contains(QLatin1Char('\n')))
            out << BrokenWords(Describe(b), ShownText(b->text()).split(QLatin1Char('\n')));
        if (const QLabel* l = OneLineLabel(w, window)) oneLine << l;
    }
    // A text laid out as one label a line (a help panel's): a label's line goes on in the label of
    // the same parent, left edge, font and colour that starts where it ends.
    for (const QLabel* l : oneLine)
        for (const QLabel* next : oneLine)
            if (next != l && next->parentWidget() == l->parentWidget() && next->x() == l->x() && next->font() == l->font() &&
                next->palette().color(QPalette::WindowText) == l->palette().color(QPalette::WindowText) &&
                std::abs(next->y() - l->geometry().bottom() - 1) <= l->fontMetrics().height() / 2)
                out << BrokenWords(Describe(l), {ShownLabelText(l), ShownLabelText(next)});
    return out;
}

QStringList TextsOffPrint(const QWidget* picture, const QRect& keepClear, const QRect& room) {
    const QWidget* window = picture->window();
    const QPoint origin = picture->mapTo(window, QPoint(0, 0));
    const QRect clear = keepClear.translated(origin);
    const QRect within = room.translated(origin);
    QStringList out;
    for (const QWidget* w : picture->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        const auto* l = qobject_cast<const QLabel*>(w);
        const auto* b = qobject_cast<const QAbstractButton*>(w);
        if (!(l && !l->text().isEmpty() && l->pixmap().isNull()) && !(b && !b->text().isEmpty())) continue;
        for (const QRect& run : InkedRuns(w, window)) {
            if (run.intersects(clear))
                out << QStringLiteral("%1: its text at %2,%3 %4x%5 lies over what the picture prints at %6,%7 %8x%9")
                           .arg(Describe(w)).arg(run.x() - origin.x()).arg(run.y() - origin.y()).arg(run.width()).arg(run.height())
                           .arg(keepClear.x()).arg(keepClear.y()).arg(keepClear.width()).arg(keepClear.height());
            if (!within.contains(run))
                out << QStringLiteral("%1: its text at %2,%3 %4x%5 reaches outside the picture's frame %6,%7 %8x%9")
                           .arg(Describe(w)).arg(run.x() - origin.x()).arg(run.y() - origin.y()).arg(run.width()).arg(run.height())
                           .arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height());
        }
    }
    return out;
}

QString Describe(const QWidget* w) {
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
    else if (w->isWindow()) text = w->windowTitle();
    QString out = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) out += QLatin1Char(' ') + w->objectName();
    if (!text.isEmpty()) out += QStringLiteral(" '") + text.left(40) + QLatin1Char('\'');
    const QRect r = windowgeometry::RectInWindow(w);
    return out + QStringLiteral(" at %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QStringList NearerControlProblems(const QWidget* window, const QList<const QWidget*>& boxes) {
    QStringList out;
    for (const QWidget* box : boxes) {
        if (!box || !Shown(box, window) || box->visibleRegion().isEmpty()) continue;
        const QWidget* control = hintplacement::NamedControl(box);
        // A box with no free place beside its control stands at the nearest free place in view,
        // its text naming the control.
        if (!control || !control->isVisible() || hintplacement::PlacedAs(box) == hintplacement::Placed::Farther) continue;
        for (const QWidget* w : windowgeometry::NearerControls(box, control))
            out << Describe(box) + QStringLiteral(" stands nearer to ") + Describe(w) + QStringLiteral(" than to ") + Describe(control);
    }
    return out;
}

// ---- Text boxes, trees and lists, texts over texts, scroll bars, type and free grid width.

bool ToolTipHoldsWhole(const QString& tip, const QString& shown) {
    const QString text = shown.trimmed();
    if (tip.isEmpty() || text.isEmpty()) return false;
    // An elided text: what stands before its ellipsis and after it, in that order, in a longer tip.
    const qsizetype dots = text.indexOf(QChar(0x2026));
    if (dots < 0) return tip.contains(text);
    const QString head = text.left(dots);
    const QString tail = text.mid(dots + 1);
    const qsizetype at = tip.indexOf(head);
    return tip.size() > text.size() && at >= 0 && tip.lastIndexOf(tail) >= at + head.size();
}

QStringList TextBoxProblems(const QWidget* window) {
    QStringList out;
    for (const QLineEdit* e : window->findChildren<QLineEdit*>()) {
        // An editable combo box's text is its own (ComboProblem); a password shows no text to cut.
        if (!Shown(e, window) || e->width() <= 0 || qobject_cast<const QComboBox*>(e->parentWidget()) ||
            e->echoMode() != QLineEdit::Normal)
            continue;
        if (const QString p = TextBoxProblem(e); !p.isEmpty() && !ToolTipHoldsWhole(e->toolTip(), e->text())) out << p;
    }
    return out;
}

QStringList ItemTextProblems(const QAbstractItemView* v) {
    QStringList out;
    const QAbstractItemModel* m = v->model();
    if (!m || qobject_cast<const QTableView*>(v)) return out;
    const_cast<QAbstractItemView*>(v)->ensurePolished();
    auto* tree = qobject_cast<const QTreeView*>(v);
    auto* list = qobject_cast<const QListView*>(v);
    // The rows that show: a list's, a tree's under expanded parents.
    QList<QModelIndex> rows;
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < m->rowCount(parent); ++r) {
            if ((tree && tree->isRowHidden(r, parent)) || (list && list->isRowHidden(r))) continue;
            const QModelIndex i = m->index(r, list ? list->modelColumn() : 0, parent);
            rows << i;
            if (tree && tree->isExpanded(i)) walk(i);
        }
    };
    walk(v->rootIndex());
    QStyleOptionViewItem viewOption;
    (v->*(&ViewOptionAccess::initViewItemOption))(&viewOption);
    const int margin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    // Beyond the viewport's right edge an item is cut, unless a bar scrolls it into view.
    const bool scrolls = v->horizontalScrollBar()->isVisibleTo(v) && v->horizontalScrollBar()->maximum() > 0;
    for (const QModelIndex& row : rows) {
        const int columns = list ? 1 : m->columnCount(row.parent());
        for (int c = 0; c < columns; ++c) {
            if (tree && (tree->isColumnHidden(c) || tree->columnWidth(c) <= 0)) continue;
            const QModelIndex index = list ? row : row.siblingAtColumn(c);
            QStyleOptionViewItem opt = viewOption;
            opt.rect = v->visualRect(index);
            if (opt.rect.isEmpty()) continue;
            if (!scrolls) opt.rect.setRight(std::min(opt.rect.right(), v->viewport()->width() - 1));
            QString text = index.data(Qt::DisplayRole).toString();
            QRect textRect = opt.rect;
            if (auto* d = qobject_cast<const QStyledItemDelegate*>(v->itemDelegateForIndex(index))) {
                (d->*(&DelegateOptionAccess::initStyleOption))(&opt, index);
                text = opt.text;
                textRect = v->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, v);
            }
            if (text.trimmed().isEmpty() || ToolTipHoldsWhole(index.data(Qt::ToolTipRole).toString(), text)) continue;
            const int room = textRect.width() - 2 * margin;
            if (const double needed = WidestLine(opt.font, text); needed > room)
                out << QStringLiteral("%1: item '%2' %3").arg(Describe(v), text.left(40), Needs(needed, room));
        }
    }
    return out;
}

namespace {

// The shown texts of a window: labels with text and buttons with a caption.
QList<const QWidget*> ShownTexts(const QWidget* window) {
    QList<const QWidget*> texts;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!Shown(w, window) || w->width() <= 0 || w->height() <= 0) continue;
        auto* l = qobject_cast<const QLabel*>(w);
        auto* b = qobject_cast<const QAbstractButton*>(w);
        if ((l && !l->text().isEmpty() && l->pixmap().isNull()) || (b && !b->text().isEmpty())) texts << w;
    }
    return texts;
}

// The pixels a scroll area's content reaches beyond its viewport along one side: what its bar
// scrolls. A view that scrolls by items counts its header's pixels.
int Overflow(const QAbstractScrollArea* a, Qt::Orientation o) {
    const QScrollBar* bar = o == Qt::Horizontal ? a->horizontalScrollBar() : a->verticalScrollBar();
    const int viewport = o == Qt::Horizontal ? a->viewport()->width() : a->viewport()->height();
    if (auto* v = qobject_cast<const QAbstractItemView*>(a)) {
        const bool byItem = (o == Qt::Horizontal ? v->horizontalScrollMode() : v->verticalScrollMode()) == QAbstractItemView::ScrollPerItem;
        if (byItem) {
            const QHeaderView* h = nullptr;
            if (auto* t = qobject_cast<const QTableView*>(v)) h = o == Qt::Horizontal ? t->horizontalHeader() : t->verticalHeader();
            else if (auto* tree = qobject_cast<const QTreeView*>(v); tree && o == Qt::Horizontal) h = tree->header();
            // Scrolled row by row, a bar of rows scrolls at least one row, however little of it is cut.
            if (!h || o == Qt::Vertical) return bar->maximum() > bar->minimum() ? std::numeric_limits<int>::max() : 0;
            return h->length() - viewport;
        }
    }
    return bar->maximum() - bar->minimum();
}

// The room of a bar across: the style's, or a bar's own where it shows.
int BarRoom(const QScrollBar* bar, Qt::Orientation o) {
    return o == Qt::Horizontal ? bar->height() : bar->width();
}

QStringList MoreProblems(const QWidget* window) {
    QStringList out;
    out << TextBoxProblems(window) << TextsOverTexts(window) << SliverScrollProblems(window) << BarsOverControls(window)
        << ThumbProblems(window) << PageScrollProblems(window) << SmallTextProblems(window);
    for (const QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        if (!Shown(v, window) || v->width() <= 0 || v->height() <= 0) continue;
        out << ItemTextProblems(v);
        if (auto* t = qobject_cast<const QTableView*>(v)) out << GridRoomProblems(t);
    }
    return out;
}

// Whether a panel that paints its own background, holding over, lies above text: the text does
// not show there.
bool HiddenUnder(const QWidget* text, const QWidget* over) {
    for (const QWidget* p = over->parentWidget(); p && !p->isAncestorOf(text); p = p->parentWidget())
        if (p->autoFillBackground() && Above(p, text)) return true;
    return false;
}

}  // namespace

QStringList TextsOverTexts(const QWidget* window) {
    QStringList out;
    const QList<const QWidget*> texts = ShownTexts(window);
    QList<QList<QRect>> runs;
    for (const QWidget* w : texts) runs << InkedRuns(w, window);
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = i + 1; j < texts.size(); ++j) {
            if (texts[i]->isAncestorOf(texts[j]) || texts[j]->isAncestorOf(texts[i]) || HiddenUnder(texts[i], texts[j]) ||
                HiddenUnder(texts[j], texts[i]))
                continue;
            // Lines set close share a pixel or two of their leading: characters meet deeper.
            const bool meet = std::any_of(runs[i].cbegin(), runs[i].cend(), [&](const QRect& a) {
                return std::any_of(runs[j].cbegin(), runs[j].cend(), [&](const QRect& b) {
                    const QRect both = a.intersected(b);
                    return !both.isEmpty() && both.height() >= 4;
                });
            });
            if (meet) out << QStringLiteral("%1: its text lies over that of %2").arg(Describe(texts[i]), Describe(texts[j]));
        }
    }
    return out;
}

QStringList SliverScrollProblems(const QWidget* window) {
    QStringList out;
    for (const QAbstractScrollArea* a : window->findChildren<QAbstractScrollArea*>()) {
        if (!Shown(a, window) || a->width() <= 0 || a->height() <= 0) continue;
        for (const Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
            const QScrollBar* bar = o == Qt::Horizontal ? a->horizontalScrollBar() : a->verticalScrollBar();
            const QScrollBar* other = o == Qt::Horizontal ? a->verticalScrollBar() : a->horizontalScrollBar();
            const int over = Overflow(a, o);
            if (!bar->isVisibleTo(window)) {
                // Kept off, a bar leaves what lies beyond the viewport out of reach.
                const Qt::ScrollBarPolicy policy = o == Qt::Horizontal ? a->horizontalScrollBarPolicy() : a->verticalScrollBarPolicy();
                if (policy == Qt::ScrollBarAlwaysOff && over > 0 && over != std::numeric_limits<int>::max())
                    out << QStringLiteral("%1: cuts %2 px of what it shows, with no bar to scroll them").arg(Describe(a)).arg(over);
                continue;
            }
            const int room = BarRoom(bar, o) + (other->isVisibleTo(window) ? BarRoom(other, o == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal) : 0);
            if (over > 0 && over <= room)
                out << QStringLiteral("%1: its %2 scroll bar shows to scroll %3 px")
                           .arg(Describe(a), o == Qt::Horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical"))
                           .arg(over);
        }
    }
    return out;
}

QStringList BarsOverControls(const QWidget* window) {
    QStringList out;
    for (const QScrollBar* bar : window->findChildren<QScrollBar*>()) {
        // A scroll area's bars lie in containers of their own beside its viewport.
        const QWidget* holder = bar->parentWidget();
        if (!Shown(bar, window) || qobject_cast<const QAbstractScrollArea*>(holder) ||
            (holder && qobject_cast<const QAbstractScrollArea*>(holder->parentWidget())))
            continue;
        // Two bars of one canvas meet at its corner.
        for (const QWidget* w : windowgeometry::ControlsUnder(window, windowgeometry::ShownRect(bar, window), bar))
            if (!qobject_cast<const QScrollBar*>(w)) out << Describe(bar) + QStringLiteral(" covers ") + Describe(w);
    }
    return out;
}

std::optional<int> ThumbContrast(const QScrollBar* bar) {
    if (bar->maximum() <= bar->minimum() || bar->width() <= 0 || bar->height() <= 0) return std::nullopt;
    QStyleOptionSlider o;
    o.initFrom(bar);
    o.subControls = QStyle::SC_All;
    o.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
    o.minimum = bar->minimum();
    o.maximum = bar->maximum();
    o.sliderPosition = bar->sliderPosition();
    o.sliderValue = bar->value();
    o.singleStep = bar->singleStep();
    o.pageStep = bar->pageStep();
    o.upsideDown = bar->invertedAppearance();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, bar);
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarGroove, bar);
    const QImage shot = const_cast<QScrollBar*>(bar)->grab().toImage();
    const bool across = bar->orientation() == Qt::Horizontal;
    // The middle third across the bar, away from the outlines: what the eye takes for its colour.
    const auto mean = [&](int from, int to) -> std::optional<int> {
        const int a = across ? groove.top() + groove.height() / 3 : groove.left() + groove.width() / 3;
        const int b = across ? groove.bottom() - groove.height() / 3 : groove.right() - groove.width() / 3;
        long sum = 0, n = 0;
        for (int along = from; along <= to; ++along)
            for (int c = a; c <= b; ++c) {
                const QPoint p = across ? QPoint(along, c) : QPoint(c, along);
                if (!shot.valid(p)) continue;
                sum += qGray(shot.pixel(p));
                ++n;
            }
        if (n == 0) return std::nullopt;
        return int(sum / n);
    };
    const int start = across ? groove.left() : groove.top(), end = across ? groove.right() : groove.bottom();
    const int thumbStart = across ? thumb.left() : thumb.top(), thumbEnd = across ? thumb.right() : thumb.bottom();
    const std::optional<int> inside = mean(thumbStart + 3, thumbEnd - 3);
    // The groove's longer rest, a few pixels off the thumb's ends.
    const std::optional<int> rest = thumbStart - start >= end - thumbEnd ? mean(start + 1, thumbStart - 3) : mean(thumbEnd + 3, end - 1);
    if (!inside || !rest) return std::nullopt;
    return *rest - *inside;
}

QStringList ThumbProblems(const QWidget* window) {
    // Darker by this many grey levels reads as the thumb at a glance.
    constexpr int kContrast = 24;
    QStringList out;
    for (const QScrollBar* bar : window->findChildren<QScrollBar*>()) {
        if (!Shown(bar, window) || !bar->isEnabled()) continue;
        const std::optional<int> contrast = ThumbContrast(bar);
        if (contrast && *contrast < kContrast)
            out << QStringLiteral("%1: its thumb stands %2 grey levels darker than its groove (at least %3 tells it)")
                       .arg(Describe(bar))
                       .arg(*contrast)
                       .arg(kContrast);
    }
    return out;
}

QStringList PageScrollProblems(const QWidget* window) {
    QStringList out;
    // What a page scrolls each way, and the room its own bars take from its view.
    static const QString kMeasure = QStringLiteral(
        "(function(){var d=document.documentElement,e=document.scrollingElement||d;if(!d||!e)return [0,0,0,0];"
        "return [e.scrollWidth-e.clientWidth,e.scrollHeight-e.clientHeight,window.innerHeight-d.clientHeight,"
        "window.innerWidth-d.clientWidth];})()");
    for (WebBrowser* b : window->findChildren<WebBrowser*>()) {
        if (!Shown(b, window) || b->width() <= 0 || b->height() <= 0 || !b->hasDocument() || b->isLoading()) continue;
        const QVariantList m = b->runScriptSync(kMeasure, 5000).toList();
        if (m.size() != 4) continue;
        const int overX = m[0].toInt(), overY = m[1].toInt(), barX = m[2].toInt(), barY = m[3].toInt();
        const auto add = [&](int over, int bar, int otherBar, const char* side) {
            if (bar > 0 && over > 0 && over <= bar + otherBar)
                out << QStringLiteral("%1: its page's %2 scroll bar shows to scroll %3 px").arg(Describe(b), QLatin1String(side)).arg(over);
        };
        add(overX, barX, barY, "horizontal");
        add(overY, barY, barX, "vertical");
    }
    return out;
}

QStringList SmallTextProblems(const QWidget* window) {
    QStringList out;
    QList<const QWidget*> texts = ShownTexts(window);
    for (const QLineEdit* e : window->findChildren<QLineEdit*>())
        if (Shown(e, window) && !e->text().isEmpty()) texts << e;
    for (const QWidget* w : texts) {
        const int px = QFontInfo(w->font()).pixelSize();
        if (px < kSmallestTextPx) out << QStringLiteral("%1: its text is drawn in type of %2 px").arg(Describe(w)).arg(px);
    }
    return out;
}

QStringList GridRoomProblems(const QTableView* t) {
    // The viewport's width as the table's own size gives it (less a vertical bar that shows).
    const int bar = t->verticalScrollBar()->isVisibleTo(t) ? t->verticalScrollBar()->width() : 0;
    const int free = t->maximumViewportSize().width() - bar - t->horizontalHeader()->length();
    // Less than a bar's width is no room to speak of.
    if (free < t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t)) return {};
    const QStringList cut = CutCells(t, true);
    if (cut.isEmpty()) return {};
    return {QStringLiteral("%1: cuts %2 cell texts (the first: %3) while %4 px beside its columns lie unused")
                .arg(Describe(t))
                .arg(cut.size())
                .arg(cut.front())
                .arg(free)};
}

}  // namespace layoutchecks
