// Cleaning of one object: equal vertices merged and numbered, degenerate
// faces dropped, triangle pairs joined into quads across hidden edges. The
// result lives in the scene tables (vertex numbers, face flags and corners)
// and in the CleanedObject that the writers and collision builders take.
#pragma once
#include <cstdint>

enum MeshKind { KindOrdinary, KindBox, KindOrientedBox };

struct MeshPoint {
    int32_t x, y, z;
};

struct CleanedObject {
    int object;
    MeshKind kind;
    // false for a collision object that is not 8 distinct vertices and 6
    // faces once cleaned: it is said and left out
    bool wellFormed;
    MeshPoint center;  // (0, 0, 0) for a collision box, which has none
    int vertexCount;   // distinct positions: the vertices of its block
    int polygonCount;  // polygons left; for a mesh, with its back sides
};

MeshKind meshKind(const char* name);
MeshPoint meshCenter(int object);

// Cleans the object and says what there is to say about it (its progress
// mark, a model collapsed by the truncation, a malformed collision object).
CleanedObject cleanObject(int object);

// Gives every vertex of the object its number (merged): the distinct
// positions numbered in the order they first occur. Returns their number.
int mergeVertices(int object);
// After mergeVertices: how many more distinct positions the object's
// vertices have as the file gives them (float values) than once truncated
// to whole units; -1 when the object was not read from a file.
int positionsLostToTruncation(int object);
// Removes degenerate faces and joins triangle pairs across hidden edges;
// returns the number of faces left, and gives how many of them are
// two-sided in twoSidedLeft when it is not null.
int mergeFaces(int object, int* twoSidedLeft = nullptr);

// Advises the merge tables when sceneSize makes the scene large (see
// prepareSceneTables).
void prepareMergeTables();
