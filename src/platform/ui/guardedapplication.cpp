/*
 * Catches whatever one event's delivery throws, writes it to the log and shows a single message
 * box built from the error's description; GuardedApplication sends every event through
 * DeliverGuarded.
 */
#include "platform/ui/guardedapplication.h"

#include "platform/prompts.h"
#include "platform/vberror.h"

#include <QRegularExpression>

#include <exception>

namespace {
const QString kEscaped = QStringLiteral("遇到意外错误！");

// Whether the message box is open: it is set around the MsgBox call, so an error delivered while
// the box is up reaches only the log and never opens a second box.
bool& showing() {
    static bool open = false;
    return open;
}

void tell(const QString& description, const char* detail) {
    qWarning("tavolin: an error escaped an event handler: %s", detail);
    if (showing()) return;
    showing() = true;
    MsgBox(EscapedErrorText(description), vbInformation, QStringLiteral("提示"));
    showing() = false;
}
}  // namespace

QString EscapedErrorText(const QString& description) {
    // Words of a library or of the system (English, no Chinese at all) stay in the log; our own
    // descriptions are Chinese, file names in them included.
    static const QRegularExpression chinese(QStringLiteral("\\p{Han}"));
    const QString d = description.trimmed();
    // An empty description (the std::exception and unknown-error cases always pass one) or one
    // without a Han character gets only the fixed suffix.
    if (d.isEmpty() || !d.contains(chinese)) return kEscaped + QStringLiteral("请您稍后再试...");
    return kEscaped + QStringLiteral("\r\r") + d;
}

bool DeliverGuarded(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const VbError& e) {
        tell(e.description(), qUtf8Printable(QStringLiteral("error %1: %2").arg(e.number()).arg(e.description())));
    } catch (const std::exception& e) {
        tell(QString(), e.what());
    } catch (...) {
        tell(QString(), "unknown error");
    }
    // Reached only after one of the catches: the event counts as not handled.
    return false;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}
