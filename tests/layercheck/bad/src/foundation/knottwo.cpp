#include "foundation/knottwo.h"

#include "foundation/knotone.h"
