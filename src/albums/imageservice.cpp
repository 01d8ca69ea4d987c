/*
 * Every call to imgser001 here starts with the member's name and login fields 5 and 6, followed by
 * the caller's arguments. Read calls go through CallImageService, which shows the wait panel
 * around the call and turns a thrown VbError into a reported failure. Album changes go through a
 * ChangeCall and SendChange. If a change's answer is lost and stays unconfirmed, labDownDirFlag is
 * reset so the next album-list load reads the service. Creation and deletion each supply a look
 * that reads the service's album list, and the reply that a found change stands for.
 */
#include "albums/imageservice.h"

#include "albums/loadalbumlist.h"
#include "foundation/servicecall.h"
#include "platform/hookcheck.h"
#include "platform/vberror.h"
#include "state/albumsstate.h"
#include "state/loginstate.h"
#include "state/sitewindowlabels.h"

namespace {
// The match is the exact, case-sensitive name in the row's name field.
bool NamedAlbum(const Table& albums, int row, const QString& name) {
    return albums.value(row, AlbumListField::Name) == name;
}

// A read by its method's name, or a change by its send's pass (ChangeSend).
template <class Method>
QString Call(const Method& method, const QStringList& args) {
    // For example, BuildAlbumDir gets four arguments, with the album name last.
    QList<SoapArgument> all{CurrentUserName, LoginField(5), LoginField(6)};
    for (const QString& a : args) all << a;
    return ServiceCall(QStringLiteral("imgser001"), method, all);
}
}  // namespace

std::optional<QString> CallImageService(const QString& method, const QStringList& args, const std::function<void()>& showWait,
                                        const std::function<void()>& hideWait) {
    CALL_REQUIRED_HOOK(showWait);
    QString reply;
    try {
        reply = Call(method, args);
    } catch (const VbError& e) {
        // The panel is hidden before the error is reported, so it is hidden on the failure path as
        // well as the success path.
        CALL_REQUIRED_HOOK(hideWait);
        ReportServiceError(e);
        return std::nullopt;
    }
    CALL_REQUIRED_HOOK(hideWait);
    return reply;
}

std::optional<QString> ChangeOnImageService(ChangeCall& change, const QString& method, const QStringList& args,
                                            const ChangeCall::LookUp& look, const std::function<QString()>& found,
                                            const std::function<void()>& showWait, const std::function<void()>& hideWait) {
    // The sender passes SendChange's ChangeSend straight to Call in place of a method name, and
    // SendChange decides whether to send again or to look first.
    const std::optional<QString> reply =
        SendChange(change, method, [&](const ChangeSend& sent) { return Call(sent, args); }, look, found, showWait, hideWait);
    // The albums may or may not be as sent: the next load reads them from the service.
    if (!reply && change.unconfirmed()) frm个人网站Labels::labDownDirFlag = QStringLiteral("0");
    return reply;
}

std::optional<QString> BuildAlbumOnService(ChangeCall& creation, const QString& name, const std::function<void()>& showWait,
                                           const std::function<void()>& hideWait) {
    QString created;
    // `created` is captured by reference and filled only when this look finds the album, so the
    // reply that found builds carries the listed row's creation time; before that, it is empty.
    const auto look = [&](const QDateTime&) {
        const std::optional<Table> albums = ServiceAlbumList();
        // ChangeLeaves::Row makes the creation count as seen when a row names the album.
        return SeenInList(albums, ChangeLeaves::Row, [&](const Table& list, int r) {
            if (!NamedAlbum(list, r, name)) return false;
            created = list.value(r, AlbumListField::Created);
            return true;
        });
    };
    return ChangeOnImageService(creation, QStringLiteral("BuildAlbumDir"), {name}, look,
                                [&] { return kOK_0001Stamp + created; }, showWait, hideWait);
}

std::optional<QString> DeleteAlbumOnService(ChangeCall& deletion, const QString& name, const std::function<void()>& showWait,
                                            const std::function<void()>& hideWait) {
    const auto look = [&](const QDateTime&) {
        // ChangeLeaves::NoRow makes the deletion count as seen when no row names the album any
        // longer.
        return SeenInList(ServiceAlbumList(), ChangeLeaves::NoRow,
                          [&](const Table& list, int r) { return NamedAlbum(list, r, name); });
    };
    // The found reply is plain kOK_0001, which deleteAlbum compares exactly.
    return ChangeOnImageService(deletion, QStringLiteral("DelDir"), {name}, look, [] { return kOK_0001; }, showWait,
                                hideWait);
}
