// The .3ds chunk reader: walks the scene image and fills the scene tables.
#pragma once
#include <cstdint>
#include <cstring>

#include "scene/scene.h"

// Reads the chunks lying one after another from start up to end of the
// scene image (sceneData). Damaged chunks end the level with a warning;
// nothing outside [start, end) is read.
void readChunks(int32_t start, int32_t end);

// Index of the first material named exactly name, or -1; flags receives its
// flags (0 when none). The first time a material is found it joins
// usedMaterials, with its texture reference, and its progress mark is shown.
int findMaterial(const char* name, int32_t* flags);

// Returns 0 when the scene image starts as a 3D Studio file does (a file
// root or scene data chunk); otherwise says why it is no scene and returns -1.
int checkSceneImage();

// Number of places where the scene image is cut or broken: a chunk header
// cut short, a chunk of invalid length, a chunk that runs past its parent or
// the file, a chunk too short for its fixed fields, a list announcing more
// records than its chunk holds, a name without its terminator: all that
// runs past the end of its chunk. What could be read is converted all the same; a
// run that met any of them ends with status 1.
extern int sceneDamage;

// Clears the reader's own state (its nesting depth, the records under
// construction) before a new scene.
void resetChunkReader();

// A vertex's position exactly as the file gives it, for telling what the
// truncation to whole units merged: the bits of its three floats, with -0
// taken as 0 so that equal values give equal bits. Only for objects read
// from a file (vertexRecords not 0); vertex is a global index.
inline uint32_t fileFloatBits(int32_t at) {
    uint32_t b = (uint32_t)sceneData[at] | (uint32_t)sceneData[at + 1] << 8 | (uint32_t)sceneData[at + 2] << 16 |
                 (uint32_t)sceneData[at + 3] << 24;
    return b == 0x80000000u ? 0 : b;
}
inline int32_t vertexRecord(const SceneObject& o, int32_t vertex) {
    return o.vertexRecords + 12 * (vertex - o.firstVertex);
}
inline void filePosition(const SceneObject& o, int32_t vertex, uint32_t bits[3]) {
    int32_t at = vertexRecord(o, vertex);
    bits[0] = fileFloatBits(at);
    bits[1] = fileFloatBits(at + 4);
    bits[2] = fileFloatBits(at + 8);
}
// True when two vertices of the object have the same position in the file.
inline bool sameFilePosition(const SceneObject& o, int32_t a, int32_t b) {
    int32_t ra = vertexRecord(o, a), rb = vertexRecord(o, b);
    if (memcmp(sceneData + ra, sceneData + rb, 12) == 0) return true;  // the usual exact repeat
    return fileFloatBits(ra) == fileFloatBits(rb) && fileFloatBits(ra + 4) == fileFloatBits(rb + 4) &&
           fileFloatBits(ra + 8) == fileFloatBits(rb + 8);
}
