#pragma once
// The tests' and benchmarks' own clients of the service: another party talking to the service (or
// to a test server) as any standard SOAP client would, below the program's change door on purpose,
// to test the client itself and what the service answers. The program's own calls are made only on
// the door's side (foundation/servicecall.cpp), and a test that sends as the program does calls
// ServiceCall, or a change through testsupport::SentAsChange.
//     SoapClient client(OutsideParty::key());
#include "platform/soapclient.h"

class OutsideParty {
public:
    static SoapClient::Key key() { return {}; }
};
