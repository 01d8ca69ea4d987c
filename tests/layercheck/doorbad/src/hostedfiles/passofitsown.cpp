// A change called with a pass no ChangeCall::send handed out, which only the send makes and nobody
// copies: none may compile.
#include "foundation/servicecall.h"

QString DeleteWithAPassOfItsOwn(const ChangeSend& given) {
    const ChangeSend made(QStringLiteral("DelFile"));
    const ChangeSend kept = given;
    return ServiceCall(QStringLiteral("imgser001"), ChangeSend(QStringLiteral("DelFile")), {QStringLiteral("a.jpg")}) +
           made.method() + kept.method();
}
