#include "platform/ui/listnote.h"

#include <QEvent>

ListNote::ListNote(QWidget* host, const QMargins& insets, Qt::Alignment alignment) : QLabel(host), m_insets(insets) {
    setAlignment(alignment);
    setWordWrap(true);
    hide();
    host->installEventFilter(this);
    place();
}

void ListNote::say(const QString& text) {
    setText(text);
    setVisible(!text.isEmpty());
    place();
    if (!text.isEmpty()) raise();
}

void ListNote::place() { setGeometry(parentWidget()->rect().marginsRemoved(m_insets)); }

bool ListNote::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QLabel::eventFilter(watched, event);
}
