// Mesh blocks of the .m3d file.
#include <cstring>

#include "scene/scene.h"
#include "write/meshfile.h"
#include "write/textout.h"

static void writeCorner(int32_t corner) {
    const SceneVertex& v = vertices[corner];
    meshInt(v.merged);
    meshChar(' ');
    meshInt(v.u);
    meshChar(' ');
    meshInt(v.v);
    meshText("  ");
}

void writePolygon(int face) {
    const SceneFace& f = faces[face];
    bool quad = f.flags & kFaceQuad;
    writeCorner(f.corner0);
    writeCorner(f.corner1);
    writeCorner(f.corner2);
    if (quad) writeCorner(f.corner3);
    meshChar('\n');
    if (!(f.flags & kFaceTwoSided)) return;
    // the back side: reversed winding
    writeCorner(f.corner0);
    if (quad) writeCorner(f.corner3);
    writeCorner(f.corner2);
    writeCorner(f.corner1);
    meshChar('\n');
}

// Faces grouped by material in the order each material first occurs, in
// face order within a group; faces without material go under the first
// material's name. One pass links each group's faces.
static void writeMaterialGroups(const SceneObject& o) {
    static int32_t groupHead[kMaxMaterials + 1], groupTail[kMaxMaterials + 1], nextInGroup[kMaxFaces];
    static int32_t groupOrder[kMaxMaterials + 1];
    int groups = 0;
    for (int g = 0; g <= kMaxMaterials; ++g) groupHead[g] = -1;
    int32_t faceEnd = o.firstFace + o.faceCount;
    for (int32_t k = o.firstFace; k < faceEnd; ++k) {
        if (faces[k].flags == kFaceGone) continue;
        int g = faces[k].material + 1;  // -1 (no material) is group 0
        if (groupHead[g] < 0) {
            groupHead[g] = k;
            groupOrder[groups++] = g;
        } else {
            nextInGroup[groupTail[g]] = k;
        }
        groupTail[g] = k;
        nextInGroup[k] = -1;
    }
    char name[kNameChars];
    for (int i = 0; i < groups; ++i) {
        int g = groupOrder[i];
        const char* groupName = g > 0 ? materials[g - 1].name : materialCount > 0 ? materials[0].name : "";
        exportName(name, groupName);
        meshText(name);
        meshChar('\n');
        for (int32_t k = groupHead[g]; k >= 0; k = nextInGroup[k]) writePolygon(k);
    }
}

void writeMeshBlock(const CleanedObject& c) {
    const SceneObject& o = objects[c.object];
    verticesWritten += c.vertexCount;
    polygonsWritten += c.polygonCount;
    verticesInput += o.vertexCount;
    facesInput += o.faceCount;

    char name[kNameChars];
    exportName(name, o.name);
    meshText("mesh ");
    meshText(name);
    meshText(" {\n ");
    meshInt(c.center.x);
    meshChar(' ');
    meshInt(c.center.y);
    meshChar(' ');
    meshInt(c.center.z);
    meshText("  0 0 0\n");
    // each distinct position once, at its first vertex: the one that takes
    // the next number
    int32_t n = 0;
    for (int32_t i = o.firstVertex; i < o.firstVertex + o.vertexCount; ++i) {
        const SceneVertex& v = vertices[i];
        if (v.merged != n) continue;
        meshChar(' ');
        meshInt((int64_t)v.x - c.center.x);
        meshChar(' ');
        meshInt((int64_t)v.y - c.center.y);
        meshChar(' ');
        meshInt((int64_t)v.z - c.center.z);
        meshChar('\n');
        ++n;
    }
    writeMaterialGroups(o);
    meshText("}\n");
    ++meshesWritten;
}
