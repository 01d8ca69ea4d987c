#pragma once
// The door every call to the service passes (ServiceCall, and CallImageService for a file; they
// make the program's only SOAP clients): a method that changes the member's things goes out only
// from inside ChangeCall::send, which marks the thread with the method it sends while its call
// runs, so that a lost answer is looked up before the change is told or sent again; or where its
// caller says at the call that a second send leaves what the first did, for a method of
// kSameResultMethods. Any other call of one is refused, however its name was made or spelt (a name
// in another letter case is the same method to the door; the client sends only the WSDL's own
// spelling), and so is a second call inside one send: it is not sent, the caller gets a VbError
// (ChangeDoorRefused), and the refusal (the method, what was wrong, the function, file and line the
// call came from) is written on stderr, so that any run shows it, and given to changedoor::refused,
// through which the tests fail the test that made it.
//
// The check is kept in the program as well: it is a look in a list of names beside a call that
// fetches a WSDL and waits on the network, and a change that could be done twice is never sent
// unguarded, in a test or for a member.
//
// Calls run on the user-interface thread, one at a time (the SOAP client waits in a local event
// loop); the mark is the thread's own, and it covers the event-loop level of ChangeCall::send only:
// a call started from a loop nested inside the send (a timer firing in its wait or in a modal
// prompt) is judged on its own.
#include "platform/vberror.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <source_location>

// The service's methods that change the member's account or things. A call of one goes through
// ChangeCall (this door refuses it elsewhere), and the change look-up's tests drive each with its
// answer lost.
inline const QStringList kChangingMethods = {
    QStringLiteral("UploadFile01"),  QStringLiteral("UploadFile02"), QStringLiteral("UploadBlog"),
    QStringLiteral("EditBlog"),      QStringLiteral("UploadTBlog"),  QStringLiteral("DelFile"),
    QStringLiteral("DelDir"),        QStringLiteral("BuildAlbumDir"), QStringLiteral("DelBlog"),
    QStringLiteral("DelTBlog"),      QStringLiteral("EditPicMemo"),  QStringLiteral("EditPsw"),
    QStringLiteral("Register"),      QStringLiteral("RegDomainNameV2"), QStringLiteral("WebsiteEncryption"),
    QStringLiteral("WebsiteNotEncryption"), QStringLiteral("SetHomeAlbum"), QStringLiteral("UploadWebsite2"),
};
// The service's methods that only read. Every method of the service is in one of the two lists: a
// test fails on one in neither, so a new changing call cannot miss the look-up unseen.
inline const QStringList kReadingMethods = {
    QStringLiteral("LoginSoftV2"), QStringLiteral("TestDomain"),     QStringLiteral("WebsiteEncryptionInfo"),
    QStringLiteral("GetDirInfo"),  QStringLiteral("GetDirFileInfo"), QStringLiteral("GetBlogList"),
    QStringLiteral("GetBlog"),     QStringLiteral("GetTBlogList"),
};

// The changing methods whose second send, under the name the first gave, leaves what the first did:
// a picture put again under its fixed name (the publish's pictures). Only these may be sent saying
// Resend::SameResult.
inline const QStringList kSameResultMethods = {QStringLiteral("UploadFile01")};

// Whether a second send of a change could do it twice, said by the caller of a changing method.
enum class Resend {
    Repeats,     // it could: only ChangeCall::send sends it
    SameResult,  // it puts the same file under the same name again: a method of kSameResultMethods
};

// The source of the VbError a refused call throws; a refusal, not a call without an answer.
inline const QString ChangeDoorRefused = QStringLiteral("ChangeDoor: a change sent outside the change look-up");

// The one call a ChangeCall::send lets out, handed to that call: the send's method, named once
// where the change is sent, which the service calls take in place of a name. Only the send makes
// one and it is never copied, so a change call written with it compiles only inside a send's call.
class ChangeSend {
public:
    const QString& method() const { return m_method; }
    ChangeSend(const ChangeSend&) = delete;
    ChangeSend& operator=(const ChangeSend&) = delete;

private:
    friend class ChangeCall;
    explicit ChangeSend(const QString& method) : m_method(method) {}
    QString m_method;
};

namespace changedoor {

// Where a call came from: its function, file and line ("BlogWriter::publish()::<lambda()> at
// src/blogs/blogwriter.cpp:424"), the file named from the source tree's top.
QString Place(const std::source_location& where);

// One refused call.
struct Refusal {
    QString method;  // as the caller spelt it
    QString why;     // what was wrong, naming the send it ran in, if any, and that send's place
    QString from;    // Place of the call
    // "the change door refused <method> from <from>: <why>"
    QString text() const;
};

// Hears each refusal. The tests' main fails the running test with it.
inline std::function<void(const Refusal&)> refused;

// Passes method, or refuses it: writes the refusal on stderr ("tavolin: " and its text), gives it
// to refused and throws VbError (source ChangeDoorRefused) when it changes (in any letter case)
// and neither does a ChangeCall::send of this thread run at this event-loop level with this very
// method, not called yet, nor is resend SameResult for a method of kSameResultMethods. where is
// the place of the call that brought method to the door.
void Pass(const QString& method, Resend resend = Resend::Repeats,
          const std::source_location& where = std::source_location::current());

// Held by ChangeCall::send around its call: one call of method passes the door; where is the
// place of the send. Made while another send's call runs on this thread (at any event-loop level),
// it is refused as Pass refuses a call, naming both sends, and the inner send fails with that.
class LookedUpSend {
public:
    LookedUpSend(const QString& method, const std::source_location& where);
    ~LookedUpSend();
    LookedUpSend(const LookedUpSend&) = delete;
    LookedUpSend& operator=(const LookedUpSend&) = delete;

    struct Mark {
        int level = -1;       // the event-loop level of the send's call; -1 while none runs
        QString method;       // the one method it sends
        QString from;         // Place of the send
        bool called = false;  // its one call has passed the door
    };

private:
    Mark m_outer;  // the mark of a send this one runs inside, put back after
};

}  // namespace changedoor
