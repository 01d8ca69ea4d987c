#include "platform/ui/windowgeometry.h"

#include "platform/ui/clickablelabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace windowgeometry {

namespace {

// The text a button shows: "&&" is an ampersand, a single "&" marks the shortcut.
QString ShownText(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

int WidestLine(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The part of w its ancestors up to window show, in window coordinates.
QRect ShownRect(const QWidget* w, const QWidget* window) {
    QRect r(QPoint(0, 0), w->size());
    const QWidget* c = w;
    while (c != window && c->parentWidget()) {
        r.translate(c->pos());
        const QWidget* p = c->parentWidget();
        r &= p->rect();
        c = p;
    }
    return c == window ? r : QRect();
}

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

// A text that code shortened to its room ends in an ellipsis.
bool Elided(const QString& text) { return text.trimmed().endsWith(QChar(0x2026)); }

// Lines of text in a height: a line's leading and descent may overhang; half a line more is a
// line lost.
QString HeightProblem(const QFontMetrics& fm, int needed, int height) {
    if (needed - height >= fm.height() / 2) return QStringLiteral("needs %1 px of height, has %2").arg(needed).arg(height);
    return {};
}

int LinesHeight(const QFontMetrics& fm, const QString& text) {
    return fm.height() + int(text.count(QLatin1Char('\n'))) * fm.lineSpacing();
}

QString LabelProblem(const QLabel* l) {
    if (l->text().isEmpty() || !l->pixmap().isNull()) return {};
    if (Elided(l->text())) return QStringLiteral("shows its text elided");
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    if (l->wordWrap()) return HeightProblem(l->fontMetrics(), l->heightForWidth(l->width()), l->height());
    int needed = 0;
    int neededHeight = 0;
    const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(l->text());
        needed = int(std::ceil(doc.idealWidth()));
        doc.setTextWidth(needed);
        neededHeight = int(std::ceil(doc.size().height()));
    } else {
        needed = WidestLine(l->fontMetrics(), l->text());
        neededHeight = LinesHeight(l->fontMetrics(), l->text());
    }
    if (const QString p = HeightProblem(l->fontMetrics(), neededHeight, room.height()); !p.isEmpty()) return p;
    int width = room.width();
    if (l->indent() > 0) width -= l->indent();
    else if (l->indent() < 0 && l->frameWidth() > 0) width -= l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (needed > width) return QStringLiteral("needs %1 px, has %2").arg(needed).arg(width);
    return {};
}

QString ButtonProblem(const QAbstractButton* b) {
    const QString text = ShownText(b->text());
    if (text.isEmpty()) return {};
    // A tool bar's button shows its icon alone; its text is the tool tip.
    if (auto* t = qobject_cast<const QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull())
        return {};
    if (Elided(text)) return QStringLiteral("shows its text elided");
    int needed = WidestLine(b->fontMetrics(), text);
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
    if (needed > room) return QStringLiteral("needs %1 px, has %2").arg(needed).arg(room);
    return HeightProblem(b->fontMetrics(), LinesHeight(b->fontMetrics(), text), b->contentsRect().height());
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
    const int needed = WidestLine(c->fontMetrics(), text);
    if (needed > room) return QStringLiteral("needs %1 px, has %2").arg(needed).arg(room);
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
        const int needed = WidestLine(h->fontMetrics(), text) + margin;
        if (needed > h->sectionSize(i))
            out << QStringLiteral("column header '%1' needs %2 px, has %3").arg(text).arg(needed).arg(h->sectionSize(i));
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

}  // namespace

bool IsControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QTabBar*>(w) || dynamic_cast<const ClickableLabel*>(w) ||
           // A picture that opens on a click shows the hand over it.
           (qobject_cast<const QLabel*>(w) && w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor);
}

QRect RectInWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

QList<QWidget*> ControlsUnder(const QWidget* window, const QRect& rect, const QWidget* box) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w == box || (box && box->isAncestorOf(w)) || !IsControl(w) || !w->isEnabled() || !Shown(w, window)) continue;
        if (ShownRect(w, window).intersects(rect)) out << w;
    }
    return out;
}

double Gap(const QRect& a, const QRect& b) {
    const int dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const int dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return std::hypot(double(dx), double(dy));
}

bool PlaceBeside(QWidget* box, const QWidget* control, const QList<const QWidget*>& keepOff) {
    QWidget* parent = box->parentWidget();
    if (!parent || !control) return false;
    const QWidget* window = box->window();
    QRect allowed = ShownRect(parent, window);
    if (const QScreen* screen = window->screen()) {
        const QPoint origin = window->isVisible() ? window->mapToGlobal(QPoint(0, 0)) : window->pos();
        allowed &= screen->availableGeometry().translated(-origin);
    }
    const QRect c = RectInWindow(control);
    const QSize s = box->size();
    const QPoint parentOrigin = RectInWindow(parent).topLeft();

    QList<QRect> controls;
    for (QWidget* w : ControlsUnder(window, allowed, box)) controls << ShownRect(w, window);
    for (const QWidget* w : keepOff)
        if (w && w != box && Shown(w, window)) controls << ShownRect(w, window);
    const auto covered = [&](const QRect& r) {
        return int(std::count_if(controls.cbegin(), controls.cend(), [&](const QRect& k) { return k.intersects(r); }));
    };
    const auto distance = [&](const QRect& r) { return Gap(r, c); };

    constexpr int kGap = 4;
    constexpr int kStep = 8;
    QList<QPoint> candidates;
    for (int y = allowed.top(); y + s.height() - 1 <= allowed.bottom(); y += kStep) {
        candidates << QPoint(c.right() + 1 + kGap, y) << QPoint(c.left() - kGap - s.width(), y);
    }
    for (int x = allowed.left(); x + s.width() - 1 <= allowed.right(); x += kStep) {
        candidates << QPoint(x, c.bottom() + 1 + kGap) << QPoint(x, c.top() - kGap - s.height());
    }
    QRect best;
    int bestCovered = std::numeric_limits<int>::max();
    double bestDistance = 0;
    for (const QPoint& p : candidates) {
        const QRect r(p, s);
        if (!allowed.contains(r)) continue;
        const int n = covered(r);
        const double d = distance(r);
        if (n < bestCovered || (n == bestCovered && d < bestDistance)) {
            best = r;
            bestCovered = n;
            bestDistance = d;
        }
    }
    if (best.isNull()) {
        // Too little room anywhere: kept inside what shows, as far as it goes.
        QRect r = box->geometry().translated(parentOrigin);
        r.moveLeft(std::clamp(r.left(), allowed.left(), std::max(allowed.left(), allowed.right() + 1 - r.width())));
        r.moveTop(std::clamp(r.top(), allowed.top(), std::max(allowed.top(), allowed.bottom() + 1 - r.height())));
        best = r;
        bestCovered = covered(r);
    }
    box->move(best.topLeft() - parentOrigin);
    return bestCovered == 0;
}

QStringList LayoutProblems(const QWidget* window) {
    QStringList out;
    const auto add = [&](const QWidget* w, const QString& problem) {
        if (!problem.isEmpty()) out << Describe(w) + QStringLiteral(": ") + problem;
    };
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!Shown(w, window) || w->width() <= 0 || w->height() <= 0) continue;
        if (auto* l = qobject_cast<const QLabel*>(w)) add(w, LabelProblem(l));
        else if (auto* b = qobject_cast<const QAbstractButton*>(w)) add(w, ButtonProblem(b));
        else if (auto* c = qobject_cast<const QComboBox*>(w)) add(w, ComboProblem(c));
        else if (auto* h = qobject_cast<const QHeaderView*>(w)) {
            for (const QString& p : HeaderProblems(h)) add(h->parentWidget() ? h->parentWidget() : h, p);
        } else if (auto* t = qobject_cast<const QTableView*>(w)) {
            out << CellTextProblems(t);
        }
        if (IsControl(w) || qobject_cast<const QGroupBox*>(w) || (qobject_cast<const QLabel*>(w) && !static_cast<const QLabel*>(w)->text().isEmpty()))
            add(w, OutsideProblem(w, window));
    }
    if (window->isWindow() && !window->windowTitle().isEmpty() && window->width() < TitleBarWidth(window))
        out << QStringLiteral("%1: the title bar shows its title cut (needs %2 px, has %3)")
                   .arg(Describe(window))
                   .arg(TitleBarWidth(window))
                   .arg(window->width());
    return out;
}

QStringList CellTextProblems(const QTableView* t) {
    QStringList out;
    const QAbstractItemModel* m = t->model();
    if (!m) return out;
    // The item delegate's text margin on either side.
    const int margin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    const QModelIndex root = t->rootIndex();
    for (int c = 0; c < m->columnCount(root); ++c) {
        const int width = t->columnWidth(c);
        if (t->isColumnHidden(c) || width <= 0) continue;
        for (int r = 0; r < m->rowCount(root); ++r) {
            const int height = t->rowHeight(r);
            if (t->isRowHidden(r) || height <= 0) continue;
            const QModelIndex index = m->index(r, c, root);
            // The text the cell's delegate draws, which may be other than the model's.
            QString text = index.data(Qt::DisplayRole).toString();
            if (auto* d = qobject_cast<const QStyledItemDelegate*>(t->itemDelegateForIndex(index)))
                text = d->displayText(index.data(Qt::DisplayRole), t->locale()).replace(QChar::LineSeparator, QLatin1Char('\n'));
            if (text.trimmed().isEmpty()) continue;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics fm(font.canConvert<QFont>() ? font.value<QFont>() : t->font());
            int room = width - margin;
            if (!index.data(Qt::DecorationRole).isNull()) room -= t->iconSize().width() + 4;
            // Blanks count: a centred text's blanks are drawn, and cut, with it.
            QString problem;
            const int rowLines = std::max(1, (height - 1) / fm.lineSpacing());
            if (t->wordWrap() && rowLines > 1) {
                const int lines = int(std::ceil(double(fm.boundingRect(QRect(0, 0, std::max(1, room), 1 << 20), Qt::TextWordWrap, text).height()) /
                                                fm.lineSpacing()));
                if (lines > rowLines) problem = QStringLiteral("needs %1 lines, has %2").arg(lines).arg(rowLines);
            } else if (const int needed = WidestLine(fm, text); needed > room) {
                problem = QStringLiteral("needs %1 px, has %2").arg(needed).arg(room);
            }
            if (!problem.isEmpty())
                out << QStringLiteral("%1: cell (%2, %3) '%4' %5").arg(Describe(t)).arg(r).arg(c).arg(text.left(40), problem);
        }
    }
    return out;
}

QString TextBoxProblem(const QLineEdit* box) {
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.state |= QStyle::State_Sunken;
    // Qt's text box keeps a margin of 2 px on either side of its text.
    const int room = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).marginsRemoved(box->textMargins()).width() - 4;
    const int needed = box->fontMetrics().horizontalAdvance(box->text());
    if (needed > room) return QStringLiteral("%1: '%2' needs %3 px, has %4").arg(Describe(box), box->text()).arg(needed).arg(room);
    return {};
}

int TitleBarWidth(const QWidget* window) {
    // The openbox theme's title bar around its title: the icon on the left and three buttons on
    // the right, each about a line high (five line heights with their gaps), and its paddings, in
    // the manager's bold title font. Measured under openbox: a window 128 px wide shows the title
    // "提示" as "…", one 130 px wide shows it whole.
    constexpr int kOpenboxTitleBarLineHeights = 5;
    constexpr int kOpenboxTitleBarPadding = 38;
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(window->windowTitle()) + kOpenboxTitleBarLineHeights * fm.height() + kOpenboxTitleBarPadding;
}

QStringList Overlaps(const QWidget* window, const QList<const QWidget*>& boxes) {
    QStringList out;
    for (const QWidget* box : boxes) {
        if (!box || !Shown(box, window)) continue;
        for (const QWidget* w : ControlsUnder(window, ShownRect(box, window), box))
            out << Describe(box) + QStringLiteral(" covers ") + Describe(w);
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
    const QRect r = RectInWindow(w);
    return out + QStringLiteral(" at %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace windowgeometry

void HintBoxQueue::show(QWidget* box, std::function<void()> place, Order order) {
    if (!box) return;
    if (order == First && m_current && m_current != box && !m_current->isHidden()) {
        // Its placing steps back with it; it comes again once this one has closed.
        for (auto& waiting : m_waiting)
            if (waiting.first == box) waiting.first = nullptr;
        m_waiting.prepend({m_current, m_currentPlace});
        m_current->hide();
        m_current = nullptr;
    }
    if (m_current && m_current != box && !m_current->isHidden()) {
        for (auto& waiting : m_waiting) {
            if (waiting.first == box) {
                waiting.second = std::move(place);
                return;
            }
        }
        m_waiting.append({box, std::move(place)});
        return;
    }
    m_current = box;
    m_currentPlace = place;
    if (place) place();
    box->show();
    box->raise();
}

void HintBoxQueue::hide(QWidget* box) {
    if (!box) return;
    m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(), [&](const auto& w) { return w.first == box || !w.first; }),
                    m_waiting.end());
    box->hide();
    if (box != m_current) return;
    m_current = nullptr;
    if (m_waiting.isEmpty()) return;
    auto next = m_waiting.takeFirst();
    show(next.first, std::move(next.second));
}
