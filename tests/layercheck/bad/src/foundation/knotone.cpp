// Two files of a ground floor that include each other: one reads what the other writes, and the
// writer formats with the reader.
#include "foundation/knotone.h"

#include "foundation/knottwo.h"
