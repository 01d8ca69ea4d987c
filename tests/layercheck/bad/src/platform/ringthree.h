#pragma once
#include "ringone.h"
