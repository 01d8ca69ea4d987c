// The foundation stands below the shared state: it reads the logged-in member through its own
// face, which the state serves, and includes no state header, however the include is written.
#include "foundation/memberfacts.h"
#include "state/loginstate.h"
#include "../state/publishstate.h"
