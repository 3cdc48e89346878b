// includes the folder check must let pass: its own folder, earlier ones,
// and a header found nowhere in the tree (a system or generated one)
#include "clean.h"
#include "scene/scene.h"
#include "project/mappaths.h"
#include "vexa_version.h"
