// Cleaning of one object, and what the cleaning says about it.
#include "clean/clean.h"

#include <cstring>

#include "platform/console.h"
#include "scene/scene.h"

MeshKind meshKind(const char* name) {
    if (strncmp(name, "box_", 4) == 0) return KindBox;
    if (strncmp(name, "obb_", 4) == 0) return KindOrientedBox;
    return KindOrdinary;
}

MeshPoint meshCenter(int object) {
    const SceneObject& o = objects[object];
    const SceneVertex& first = vertices[o.firstVertex];
    int64_t lo[3] = {first.x, first.y, first.z}, hi[3] = {first.x, first.y, first.z};
    for (int32_t i = o.firstVertex; i < o.firstVertex + o.vertexCount; ++i) {
        const int32_t p[3] = {vertices[i].x, vertices[i].y, vertices[i].z};
        for (int a = 0; a < 3; ++a) {
            if (p[a] < lo[a]) lo[a] = p[a];
            if (p[a] > hi[a]) hi[a] = p[a];
        }
    }
    // (smallest + largest) / 2, truncated toward zero
    return MeshPoint{(int32_t)((lo[0] + hi[0]) / 2), (int32_t)((lo[1] + hi[1]) / 2),
                     (int32_t)((lo[2] + hi[2]) / 2)};
}

// Positions are truncated to whole units: a model made in too small a unit
// collapses. A few near-duplicate points that merge are expected; losing a
// quarter or more of the distinct positions is not, and is said once.
static void warnIfTruncationMerged(int object, int distinct) {
    const SceneObject& o = objects[object];
    // the file can hold at most vertexCount distinct positions: no need to
    // count them when even that many would stay below the threshold
    if (3 * (int64_t)o.vertexCount < 4 * (int64_t)distinct) return;
    int lost = positionsLostToTruncation(object);
    // D positions in the file, V once truncated: warn when (D - V) x 4 >= D
    int inFile = distinct + lost;
    if (lost <= 0 || lost * 4 < inFile) return;
    say("attention : objet %s : %d sommets confondus par l'arrondi des coordonnees a l'unite (modele trop petit ?)\n",
        o.name, lost);
}

CleanedObject cleanObject(int object) {
    const SceneObject& o = objects[object];
    CleanedObject c{object, meshKind(o.name), true, MeshPoint{0, 0, 0}, 0, 0};
    if (c.kind != KindBox) c.center = meshCenter(object);
    c.vertexCount = mergeVertices(object);
    int twoSided;
    c.polygonCount = mergeFaces(object, &twoSided);
    if (c.kind != KindOrdinary) {
        if (c.polygonCount != 6 || c.vertexCount != 8) {
            say("erreur format : %s\n", o.name);
            c.wellFormed = false;
        }
        return c;
    }
    c.polygonCount += twoSided;  // their back sides
    progressMark('o');
    warnIfTruncationMerged(object, c.vertexCount);
    return c;
}
