#include "platform/ui/valuewheel.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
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

// A notch over an editable list moves from the value it shows, which the program or the member
// may have typed in while its entries still stand on another: to the entry after (or before) the
// shown one, or, for a number the entries do not hold, to the nearest entry beyond it. True when
// the notch was taken here; a list whose shown text is its entry's steps as Qt steps it.
bool StepFromShown(QComboBox* list, QWheelEvent* notch) {
    if (!list->isEditable() || list->count() == 0) return false;
    const QString shown = list->currentText().trimmed();
    if (list->currentIndex() >= 0 && list->itemText(list->currentIndex()).trimmed() == shown) return false;
    const int delta = notch->angleDelta().y() != 0 ? notch->angleDelta().y() : notch->angleDelta().x();
    if (delta == 0) return false;
    // Down the list (larger) for a turn towards the member, as Qt steps a list.
    const int way = delta < 0 ? 1 : -1;
    int target = -1;
    if (const int at = list->findText(shown, Qt::MatchFixedString); at >= 0) {
        target = at + way;
    } else {
        bool isNumber = false;
        const double value = shown.toDouble(&isNumber);
        if (!isNumber) return false;
        for (int i = 0; i < list->count(); ++i) {
            bool ok = false;
            const double entry = list->itemText(i).trimmed().toDouble(&ok);
            if (!ok) continue;
            const bool beyond = way > 0 ? entry > value : entry < value;
            const bool nearer = target < 0 || (way > 0 ? entry < list->itemText(target).trimmed().toDouble()
                                                        : entry > list->itemText(target).trimmed().toDouble());
            if (beyond && nearer) target = i;
        }
    }
    notch->accept();
    if (target < 0 || target >= list->count()) return true;  // at the end of its entries
    if (target == list->currentIndex()) {
        // Qt moves nothing to the entry it stands on: the shown text comes back to it.
        list->setEditText(list->itemText(target));
    } else {
        list->setCurrentIndex(target);
    }
    // As the member's choice of the entry, as Qt tells a notch it takes.
    emit list->activated(target);
    emit list->textActivated(list->itemText(target));
    return true;
}

// A turn of the wheel goes on while its notches come less than this apart (window system
// milliseconds) with the pointer standing still.
constexpr qint64 kTurnPauseMs = 600;
// Pixels the pointer may drift (manhattan) while the member turns the wheel.
constexpr qreal kStillPixels = 3;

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
        case QEvent::MouseMove:
            if (m_turn.on && (static_cast<QMouseEvent*>(e)->globalPosition() - m_turn.at).manhattanLength() > kStillPixels)
                m_turn = {};
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (e->spontaneous()) {
                m_turn = {};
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
        case QEvent::Wheel: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w) break;
            // The window system hands a notch to what lies under the pointer, the first of its
            // receivers; the application hands it on up the parents.
            if (e->spontaneous() && keepTurning(w, static_cast<QWheelEvent*>(e))) return true;
            m_lastReceiver = w;
            if (HoldsValue(w) && !TakesWheel(w)) {
                // Ignored, the turn goes on up to the parents, as over a label.
                e->ignore();
                return true;
            }
            if (auto* list = qobject_cast<QComboBox*>(w)) return StepFromShown(list, static_cast<QWheelEvent*>(e));
            break;
        }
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

    // A notch of a turn that goes on is handed to what took the turn's first notch (the view it
    // scrolls, or the box it started over), whatever the scrolling brought under the pointer since.
    // True when it was handed there.
    bool keepTurning(QWidget* under, QWheelEvent* notch) {
        const QPointF at = notch->globalPosition();
        const qint64 pause = qint64(notch->timestamp()) - m_turn.lastNotch;
        const bool goesOn = m_turn.on && pause >= 0 && pause <= kTurnPauseMs &&
                            (at - m_turn.at).manhattanLength() <= kStillPixels && under->window() == m_turn.window;
        if (!goesOn) {
            m_turn = {true, at, qint64(notch->timestamp()), under->window(), nullptr};
            return false;
        }
        m_turn.lastNotch = qint64(notch->timestamp());
        // The last receiver of the turn's first notch took it (the notch stops there); a window
        // that ignored it took none.
        if (!m_turn.view && m_lastReceiver && !m_lastReceiver->isWindow()) m_turn.view = m_lastReceiver;
        if (!m_turn.view || m_turn.view == under) return false;
        QWidget* view = m_turn.view;
        QWheelEvent handed(view->mapFromGlobal(at), at, notch->pixelDelta(), notch->angleDelta(), notch->buttons(),
                           notch->modifiers(), notch->phase(), notch->inverted(), Qt::MouseEventNotSynthesized,
                           notch->pointingDevice());
        handed.setTimestamp(notch->timestamp());
        QCoreApplication::sendEvent(view, &handed);
        notch->accept();
        return true;
    }

    QPointer<QWidget> m_keyWindow;  // the window a key went down in, until it comes up
    QPointer<QWidget> m_lastReceiver;  // the last widget a notch was handed to
    struct Turn {
        bool on = false;
        QPointF at;              // where the pointer stands, global
        qint64 lastNotch = 0;    // the window system's time of the turn's last notch
        QPointer<QWidget> window;
        QPointer<QWidget> view;  // what took the turn's first notch, once known
    } m_turn;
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
