// a planted include against the order, written from the include folder of
// the library (a reader that writes): the folder check must refuse it
#include "write/meshfile.h"
// its own folder first: this names scene/scene.h, which is allowed
#include "scene.h"
