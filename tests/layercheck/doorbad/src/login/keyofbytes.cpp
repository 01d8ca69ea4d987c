// Keys had from bytes or memory instead of made by the door: a client made with one sends below the
// change door. None may compile.
#include "platform/soapclient.h"

#include <bit>
#include <utility>

struct Heir : SoapClient::Key {};

QString SendWithAKeyOfBytes(const QString& wsdl) {
    char byte = 0;
    SoapClient cast(std::bit_cast<SoapClient::Key>(byte));
    SoapClient copied(*reinterpret_cast<const SoapClient::Key*>(&byte));
    SoapClient moved(std::move(*reinterpret_cast<SoapClient::Key*>(&byte)));
    cast.MSSoapInit(wsdl);
    return cast.call(QStringLiteral("DelFile"), {QStringLiteral("a.jpg")}) + copied.wsdl().address + moved.wsdl().address;
}
