// Material blocks of the .m3d file.
#include <cstring>

#include "platform/console.h"
#include "scene/scene.h"
#include "write/meshfile.h"
#include "write/textout.h"

void exportName(char* dst, const char* src) {
    int i = 0;
    for (; i < kNameChars - 1 && src[i]; ++i) dst[i] = src[i] == ' ' ? '_' : src[i];
    dst[i] = 0;
}

void writeMaterialBlock(const UsedMaterial& used) {
    const SceneMaterial& m = materials[used.material];
    ++materialsWritten;
    char name[kNameChars];
    exportName(name, m.name);
    // black cannot be lit by the platform (a lit colour is the material's
    // times the light): it is written as the grey of a material without colour
    uint32_t color = m.color == 0 ? 0xC0C0C0 : (uint32_t)m.color;
    meshText("material ");
    meshText(name);
    meshText(" {\ncolor ");
    meshHex6(color);
    meshChar('\n');
    if (m.mapName[0]) {
        meshText("texture ");
        meshText(used.textureReference.c_str());
        meshChar('\n');
        if (m.transparentMap) {
            meshText("type TRANSPARENCY");
            if (m.transparency) meshInt(m.transparency);
            meshChar('\n');
        }
        meshText("}\n");
    } else {
        if (m.transparency) {
            meshText("type TRANSPARENCY");
            meshInt(m.transparency);
            meshChar('\n');
        }
        meshText("type LIGHT\n}\n");
    }
}

void writeMaterialBlocks() {
    for (int i = 0; i < usedMaterialCount; ++i) writeMaterialBlock(usedMaterials[i]);
}
