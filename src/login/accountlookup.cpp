/*
 * Sends one login call with the member name, a token made from the digest, the local address and
 * the machine code, and turns the reply's tag into a ChangeSeen plus the reply's LoginBackInfo and
 * SiteInfo tables. Any VbError on the way leaves the result at its defaults.
 */
#include "login/accountlookup.h"

#include "foundation/machine.h"
#include "foundation/servicecall.h"
#include "foundation/tabletext.h"
#include "login/loginflow.h"
#include "login/logintoken.h"
#include "platform/serviceconfig.h"
#include "platform/vberror.h"
#include "state/loginstate.h"

AccountLook LookAtAccount(const QString& member, const QString& digest, bool newMember) {
    const QString endpoint = QStringLiteral("webser001"), method = QStringLiteral("LoginSoftV2");
    AccountLook look;
    try {
        // The machine's parts as a login sends them; one that cannot be made stays empty.
        QString serial, machineCode;
        try {
            serial = QString::number(GetVolumeSerial(QStringLiteral("c:\\")));
            machineCode = MakeMachineCode(serial);
        } catch (const VbError&) {
        }
        // A new member goes to the default host's address; any other member goes to the address
        // ServiceWsdlUrl gives for the method.
        const QString reply = ServiceCallAt(
            {newMember ? ServiceWsdlUrlOnHost(endpoint, serviceconfig::current().label(ServiceHost::Default))
                       : ServiceWsdlUrl(endpoint, method)},
            method, {member, LoginTokenFromDigest(digest), GetLocalIpAddress(), machineCode, ClientVersion});
        switch (ClassifyLoginReply(reply)) {
        case LoginReplyKind::Ok:
            look.record = ExtractTable(LoginReplyText(reply), QStringLiteral("LoginBackInfo"));
            look.site = ExtractTable(LoginReplyText(reply), QStringLiteral("SiteInfo"));
            // An Ok reply without a LoginBackInfo table stays Unknown, as does every tag but Ok
            // and WrongPassword.
            if (!look.record.isNull()) look.seen = ChangeSeen::Found;
            break;
        case LoginReplyKind::WrongPassword: look.seen = ChangeSeen::Absent; break;
        default: break;
        }
    } catch (const VbError&) {
    }
    return look;
}
