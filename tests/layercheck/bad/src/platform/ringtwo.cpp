#include <platform/ringthree.h>
