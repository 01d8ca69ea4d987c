#pragma once
// A call that changes the member's things on the service (an upload, a replacement, a post, an
// edit) can go out and get no answer: its time-out passed, or the connection closed after the whole
// request was written. The service may have done it all the same, so such a failure is no refusal:
// the change is looked for in what the service lists, and when it is there it counts as answered.
// One that is not found, or could not be looked for, is looked for again before it is sent again,
// so a retry never does it twice. Every call of this kind goes through ChangeCall: the service
// calls refuse one sent any other way (foundation/changedoor.h).
//
//     const std::optional<QString> reply = SendChange(m_change, method, [&] { return ServiceCall(..., method, ...); },
//         [&](const QDateTime& since) { return LookForIt(since); }, [] { return kOK_0001; }, showWait, hideWait);
//     if (!reply) return;  // reported
//     ... the reply handled as always; a found change gave the reply its answer would have carried
#include "foundation/changedoor.h"  // kChangingMethods, the door that refuses them elsewhere
#include "foundation/table.h"
#include "platform/vberror.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <source_location>
#include <type_traits>
#include <utility>

// What a look on the service made of a change.
enum class ChangeSeen {
    Found,     // the change is there
    Absent,    // the list was read and the change is not in it
    Unknown,   // the list could not be read
};

// The service keeps times to the second.
QDateTime ToTheSecond(QDateTime t);
// Whether a text the service gives back is a text that was sent: line breaks of any kind count as
// one (an XML reader makes every one a line feed).
bool SameTextAsSent(const QString& listed, const QString& sent);

class ChangeCall {
public:
    // Sends the change: its reply, or a VbError when the call failed. Given the send's pass, the
    // call names no method of its own: ServiceCall(endpoint, change, args).
    class Send {
    public:
        template <class F>
            requires std::is_invocable_r_v<QString, F&, const ChangeSend&>
        Send(F call) : m_call(std::move(call)) {}  // NOLINT: implicit on purpose
        template <class F>
            requires(std::is_invocable_r_v<QString, F&> && !std::is_invocable_r_v<QString, F&, const ChangeSend&>)
        Send(F call) : m_call([call = std::move(call)](const ChangeSend&) mutable { return call(); }) {}  // NOLINT
        QString operator()(const ChangeSend& change) const { return m_call(change); }

    private:
        std::function<QString(const ChangeSend&)> m_call;
    };
    // Looks on the service for the change, made at or after since.
    using LookUp = std::function<ChangeSeen(const QDateTime& since)>;

    struct Result {
        enum class Kind { Answered, Found, Held, Failed, Unknown };
        Kind kind = Kind::Failed;
        QString reply;                 // Answered: the service's reply, whatever it says
        std::optional<VbError> error;  // Failed: what failed
        bool answered() const { return kind == Kind::Answered; }
        bool found() const { return kind == Kind::Found; }
        // The service holds the member's changes for now (kError_0030): told ChangesHeldMessage()
        // naming the held parts, whatever the call, never as the call's own refusal.
        bool held() const { return kind == Kind::Held; }
        // Unknown counts as failed too: nothing of the change may be taken as done.
        bool failed() const { return kind == Kind::Failed || kind == Kind::Unknown; }
        // No answer came and the service could not be asked since: the change may or may not be
        // there. Told ChangeUnconfirmedMessage, never as a refusal; the window shows neither state.
        bool unknown() const { return kind == Kind::Unknown; }
        // The call did not go out: the member was told to log in again with the new password
        // (ProofTold), and nothing more is told of it.
        bool told() const;
    };

    // After an earlier send of this change got no answer, the change is looked for first: found,
    // nothing is sent; the list unreadable, nothing is sent and the send fails. Otherwise the
    // change is sent; a refusal fails as it came; no answer is followed by a look back to the
    // first unanswered send (it may still have landed): found, the change counts as done. call
    // makes one call of method, which passes the change door, and no other (a second is refused);
    // look only reads.
    // where is the place of the send, which a refusal inside it names.
    Result send(const QString& method, const Send& call, const LookUp& look,
                const std::source_location& where = std::source_location::current());

    // Whether an earlier send got no answer and was not found since.
    bool unanswered() const { return m_since.has_value(); }
    // Whether the last send ended Unknown: the window reads the service again before it shows the
    // changed thing as one state or the other.
    bool unconfirmed() const { return m_unconfirmed; }
    // The change is another one now (a new batch): an earlier send is no longer looked for.
    void forget();

    // Whether a failed call went out and got no answer, as opposed to a refusal (an HTTP error, a
    // SOAP fault, a connection never made).
    static bool NoAnswer(const VbError& e);

private:
    Result sendAndLook(const QString& method, const Send& call, const LookUp& look, const std::source_location& where);

    std::optional<QDateTime> m_since;  // the start of the first unanswered send
    std::optional<VbError> m_error;    // its error, for a retry that cannot look
    bool m_unconfirmed = false;
};

// What the member is told of a change (by its method) that got no answer and could not be looked
// for since: one wording for every change, naming it and saying that it is not known yet.
QString ChangeUnconfirmedMessage(const QString& method);
void TellChangeUnconfirmed(const QString& method);
// The publish's, which tells the site's update by the one wording (its own variants, such as the
// protection's switch-on, name their own change).
inline const QString kPublishUnconfirmedMessage = ChangeUnconfirmedMessage(QStringLiteral("UploadWebsite2"));

// Tells the member that the service holds the account's changes for now, naming the parts it
// holds (ChangesHeldMessage()).
void TellChangesHeld();

// A change in a window's call frame: showWait and hideWait (required hooks) around the send and any
// look, a failure reported by the error convention (ReportServiceError), a held change told
// (TellChangesHeld) and one not known told (TellChangeUnconfirmed, method naming it), each with
// nothing returned (change.unconfirmed() tells the last apart). The
// service's reply; for a change found on the service, found(): the reply its answer would have
// carried, so that the caller handles it exactly as an answered one.
std::optional<QString> SendChange(ChangeCall& change, const QString& method, const ChangeCall::Send& call, const ChangeCall::LookUp& look,
                                  const std::function<QString()>& found, const std::function<void()>& showWait,
                                  const std::function<void()>& hideWait,
                                  const std::source_location& where = std::source_location::current());

// What a change leaves in a list the service gives: a row (a thing made or edited, matched by what
// was sent), or none of the rows it removed.
enum class ChangeLeaves { Row, NoRow };
// The look by one list read from the service (none: it could not be read): Found when a row matches
// and the change leaves one, or when none matches and the change removes them. A "null" table is a
// list without rows.
ChangeSeen SeenInList(const std::optional<Table>& list, ChangeLeaves leaves,
                      const std::function<bool(const Table& list, int row)>& matches);

// The changes of one window known to be on the service, each by what the service's list shows of
// it and when it was done here. The list holds them too, so a look for an unanswered change of the
// same look counts them out. The service may list a change a little later than it was done here
// (its clock, or times it keeps apart), so the list is counted from the first known change of the
// look, where that is earlier than the send: every known one is then in the count.
class KnownChanges {
public:
    void add(const QStringList& look, const QDateTime& at = ToTheSecond(QDateTime::currentDateTime()));
    // Where to count the list from for a look at a send begun at since.
    QDateTime countFrom(const QStringList& look, const QDateTime& since) const;
    // Found when the list holds more entries of this look from countFrom than are known.
    ChangeSeen seen(int listed, const QStringList& look) const;

private:
    struct Known {
        QStringList look;
        QDateTime at;
    };
    QList<Known> m_known;
};
