// Three files in a ring, each include written its own way: no two of them include each other.
#include "platform/ringone.h"

#include "platform/ringtwo.h"
