#pragma once
// A member's own actions on a control, as the signals that only a member's action emits carry
// them: windows that listen to those stay quiet when their own code sets a control, so a test that
// stands for the member must raise them too.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace member {

// Picks an item of a list, as a click or a key on the list does.
inline void Choose(QComboBox* list, int item) {
    list->setCurrentIndex(item);
    emit list->activated(item);
}

// Ticks or unticks a box with a click; nothing when it already stands so.
inline void Tick(QAbstractButton* box, bool ticked) {
    if (box->isChecked() != ticked) box->click();
}

// Replaces a line box's text as typing or pasting does.
inline void Type(QLineEdit* box, const QString& text) {
    box->setText(text);
    emit box->textEdited(text);
}

}  // namespace member
