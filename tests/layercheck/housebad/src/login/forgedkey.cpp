// The SOAP client's key befriends the door's side (ServiceDoor, foundation/servicecall.cpp) and the
// tests' outside party: a class of either name defined in the program hands out clients below the
// change door, which the compiler cannot tell from the real one.
#include "platform/soapclient.h"

class ServiceDoor {
public:
    static SoapClient::Key key() { return {}; }
};
struct OutsideParty {
    static SoapClient::Key key() { return {}; }
};
