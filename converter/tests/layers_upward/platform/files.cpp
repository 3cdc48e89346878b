// a planted include against the order, written relative to the file: the
// folder check must refuse it
#include "../project/mappaths.h"
