// The foundation stands below every subsystem, their faces included: what it needs of one comes
// down to it through a hook or its own face, never by an include of the subsystem's face.
#include "foundation/memberfacts.h"
#include "site/site_api.h"
