/*
 * Covers its host less the insets with words broken by labeltext::ShowBroken; an event filter on
 * the host places it again on each resize, so its lines follow the host's width.
 */
#include "platform/ui/listnote.h"

#include "platform/ui/labeltext.h"

#include <QEvent>

ListNote::ListNote(QWidget* host, const QMargins& insets, Qt::Alignment alignment) : QLabel(host), m_insets(insets) {
    setAlignment(alignment);
    hide();
    host->installEventFilter(this);
    place();
}

void ListNote::say(const QString& text) {
    m_text = text;
    setVisible(!text.isEmpty());
    place();
    if (!text.isEmpty()) raise();
}

// Broken between words for the room it covers, again as that room changes.
void ListNote::place() {
    // Geometry first: ShowBroken breaks the words for the label's width as it stands.
    setGeometry(parentWidget()->rect().marginsRemoved(m_insets));
    labeltext::ShowBroken(this, m_text);
}

bool ListNote::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QLabel::eventFilter(watched, event);
}
