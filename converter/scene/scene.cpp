// Scene tables: storage and reset.
#include "scene/scene.h"

#include "platform/files.h"

// Holds the one scene of a run in static tables sized by the capacities in scene.h.
// resetSceneCounts empties them by zeroing counts and statistics while leaving records in place,
// and prepareSceneTables advises the large tables only for a large scene image.
unsigned char sceneBuffer[kSceneBytes];
const unsigned char* sceneData = sceneBuffer;
int32_t sceneSize;

SceneMaterial materials[kMaxMaterials + 1];
SceneObject objects[kMaxObjects + 1];
alignas(kLargeTableAlign) SceneVertex vertices[kMaxVertices];
alignas(kLargeTableAlign) SceneFace faces[kMaxFaces];
int32_t materialCount, objectCount, vertexTotal, faceTotal;
UsedMaterial usedMaterials[kMaxMaterials];
int32_t usedMaterialCount;

int32_t materialsWritten, meshesWritten;
int32_t verticesWritten, verticesInput;
int32_t polygonsWritten, facesInput;

void resetSceneCounts() {
    materialCount = objectCount = vertexTotal = faceTotal = 0;
    usedMaterialCount = 0;
    materialsWritten = meshesWritten = 0;
    verticesWritten = verticesInput = 0;
    polygonsWritten = facesInput = 0;
}

void prepareSceneTables() {
    // A scene image under kLargeSceneBytes, say 149,999 bytes, returns here with ordinary pages.
    if (sceneSize < kLargeSceneBytes) return;
    adviseHugePages(vertices, sizeof vertices);
    adviseHugePages(faces, sizeof faces);
}
