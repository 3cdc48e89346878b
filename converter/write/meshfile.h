// The sections of the .m3d file, written from the cleaned scene: the
// material blocks, one mesh block per ordinary object, the collision tree.
// Writing changes nothing in the tables it reads.
#pragma once
#include <cstdint>

#include "clean/clean.h"
#include "scene/scene.h"

// Copies a material or object name into a 32-character buffer, every space
// replaced by an underscore.
void exportName(char* dst, const char* src);

// The block of one used material; every block, in the order of first use.
void writeMaterialBlock(const UsedMaterial& used);
void writeMaterialBlocks();

// The mesh block of a cleaned ordinary object.
void writeMeshBlock(const CleanedObject& object);
// One polygon line of a cleaned face, and its back side's when two-sided.
void writePolygon(int face);

// The "coll obb" block of the tree built from the oriented boxes
// (collision/obbtree.h), from its root node.
void writeCollisionTree(int32_t root);
