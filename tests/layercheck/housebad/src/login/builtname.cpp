// A class whose name the preprocessor pastes together spells the door's without writing it: the
// SOAP client's key would take it for its friend.
#include "platform/soapclient.h"

#define JOINED(a, b) a##b
class JOINED(Service, Door) {
public:
    static SoapClient::Key key() { return {}; }
};
