// a planted upward include, written from the include folder every library
// has: the layering check must refuse it as well
#include "script/runner.h"
