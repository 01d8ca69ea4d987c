// The tests' outside party reached from the program, by a path up out of src/ or by the tests' own
// include root: either hands the program SOAP clients that never meet the change door.
#include "../../tests/support/outsideparty.h"
#include <support/outsideparty.h>
