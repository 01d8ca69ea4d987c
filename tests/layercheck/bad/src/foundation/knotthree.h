#pragma once
// Two files of one folder knotted through quoted names found beside them.
#include "knotfour.h"
