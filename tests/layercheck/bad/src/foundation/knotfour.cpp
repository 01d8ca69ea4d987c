#include "knotfour.h"

#include "knotthree.h"
