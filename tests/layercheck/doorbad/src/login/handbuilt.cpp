// Clients of the service made below the change door, which sends only from foundation/servicecall:
// a change they send goes out with no look-up behind it. None may compile, however it is spelt.
#include "platform/soapclient.h"

#include <memory>

#define MADE_OF(a, b) a##b

QString DeleteBelowTheDoor(const QString& wsdl) {
    SoapClient client;
    client.MSSoapInit(wsdl);
    auto kept = std::make_unique<SoapClient>();
    kept->MSSoapInit(wsdl);
    MADE_OF(Soap, Client) made;
    SoapClient keyed{SoapClient::Key{}};
    SoapClient braced({});
    // What names the client without making one: its own test of an error.
    const bool unanswered = SoapClient::NoAnswer(VbError(1, QString()));
    return unanswered ? QString() : client.call(QStringLiteral("DelFile"), {QStringLiteral("a.jpg")});
}
