#include "platform/ui/valuewheel.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

namespace valuewheel {

namespace {

// The value box w is or lies in (a list's or a number box's own text box lies in it).
QWidget* BoxOf(QObject* o) {
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget()) {
        if (HoldsValue(w)) return w;
        if (w->isWindow()) break;
    }
    return nullptr;
}

class Rule : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Polish:
            // Qt gives these boxes the focus when the wheel turns over them, which would count as a
            // click: they take it by a click or a key alone.
            if (auto* w = qobject_cast<QWidget*>(watched); w && HoldsValue(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (e->spontaneous()) {
                m_keyWindow = nullptr;
                if (QWidget* box = BoxOf(watched)) m_picked = box;
            }
            break;
        case QEvent::KeyPress:
            // A key typed into a box is the member working with it, whatever gave it the focus.
            if (e->spontaneous()) {
                auto* w = qobject_cast<QWidget*>(watched);
                m_keyWindow = w ? w->window() : nullptr;
                if (QWidget* box = BoxOf(watched)) m_picked = box;
            }
            break;
        case QEvent::KeyRelease:
            if (e->spontaneous()) m_keyWindow = nullptr;
            break;
        case QEvent::FocusIn:
            if (auto* w = qobject_cast<QWidget*>(watched)) focusIn(w, static_cast<QFocusEvent*>(e)->reason());
            break;
        case QEvent::Wheel:
            if (auto* w = qobject_cast<QWidget*>(watched); w && HoldsValue(w) && !TakesWheel(w)) {
                // Ignored, the turn goes on up to the parents, as over a label.
                e->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

    QPointer<QWidget> m_picked;  // the box the member gave the focus by a click or a key

private:
    void focusIn(QWidget* w, Qt::FocusReason reason) {
        // A list's open entries take the focus for a while and give it back to the list.
        if (w->window()->windowType() == Qt::Popup) return;
        switch (reason) {
        case Qt::ActiveWindowFocusReason:
            // A window coming to the front gives the focus back where it was; a window opening
            // gives it to its first box, which the member has not picked. Either way the box
            // keeps what it had.
            m_keyWindow = nullptr;
            break;
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            break;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            // Tab and a label's shortcut while a key is down in the window; Qt gives a window's
            // first box the focus by the same reason when nothing holds it.
            m_picked = m_keyWindow && w->window() == m_keyWindow ? BoxOf(w) : nullptr;
            break;
        default:
            // A click's focus comes before its press, which picks the box; the program's is none.
            m_picked = nullptr;
            break;
        }
    }

    QPointer<QWidget> m_keyWindow;  // the window a key went down in, until it comes up
};

QPointer<Rule> g_rule;

}  // namespace

bool HoldsValue(const QWidget* w) {
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
    return qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w);
}

bool TakesWheel(const QWidget* box) {
    if (!g_rule || g_rule->m_picked != box) return false;
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == box || box->isAncestorOf(focus) || box->hasFocus());
}

void InstallRule() {
    if (g_rule) return;
    g_rule = new Rule;
    g_rule->setParent(qApp);
    qApp->installEventFilter(g_rule.data());
}

}  // namespace valuewheel
