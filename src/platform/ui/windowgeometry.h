#pragma once
// The geometry of the windows, by subject: the room rule and each top-level window's placement
// (roomrule.h), where a hint box may lie beside its control (hintgeometry.h), and a window's hint
// boxes shown one at a time (hintboxqueue.h).
#include "platform/ui/hintboxqueue.h"
#include "platform/ui/hintgeometry.h"
#include "platform/ui/roomrule.h"
