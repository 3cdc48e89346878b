// Material blocks of the .m3d file.
#include <cstring>
#include <string>
#include <vector>

#include "driver/console.h"
#include "driver/files.h"
#include "export/textout.h"
#include "export/meshfile.h"
#include "scene/scene.h"

FILE* meshFile;

int exportName(char* dst, const char* src) {
    int i = 0;
    for (; i < kNameChars - 1 && src[i]; ++i) dst[i] = src[i] == ' ' ? '_' : src[i];
    dst[i] = 0;
    return 0;
}

static int asciiLower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// The text after the directory that follows the first "/vexa/" segment (any
// letter case) of path that has a further '/', or nullptr when there is none.
static const char* afterVexaFolder(const char* path) {
    static const char kSegment[] = "/vexa/";
    int len = (int)strlen(path);
    for (int i = 0; i < len - 6; ++i) {
        int k = 0;
        while (k < 6 && asciiLower((unsigned char)path[i + k]) == kSegment[k]) ++k;
        if (k < 6) continue;
        const char* slash = strchr(path + i + 6, '/');
        if (slash) return slash + 1;
    }
    return nullptr;
}

// A path from the root, from a drive letter, or a UNC name; anything else
// is relative to the current directory.
static bool isAbsolute(const char* path) {
    if (path[0] == '/' || path[0] == '\\') return true;
    return ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':';
}

// The current directory followed by a relative path, with its "." components
// dropped and each ".." taking away the directory before it (by name only:
// links are not followed), so that the path reads as if typed in full.
static std::string madeAbsolute(const char* path) {
    std::string joined = currentDirectory();
    if (joined.empty()) return std::string();
    if (joined.back() != '/') joined += '/';
    joined += path;
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= joined.size()) {
        size_t slash = joined.find('/', pos);
        if (slash == std::string::npos) slash = joined.size();
        std::string part = joined.substr(pos, slash - pos);
        if (part == "..") {
            if (parts.size() > 1) parts.pop_back();
        } else if (part != ".") {
            parts.push_back(part);
        }
        pos = slash + 1;
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

const char* vexaRelativePath(const char* path) {
    const char* rest = nullptr;
    if (isAbsolute(path)) {
        rest = afterVexaFolder(path);
    } else {
        // the same texture reached through a relative argument gives the
        // same reference as through the absolute one
        static std::string absolute;
        absolute = madeAbsolute(path);
        rest = afterVexaFolder(absolute.c_str());
    }
    if (rest) return rest;
    say(">>WARNING : '%s' is not a Vexa file\n", path);
    return path;
}

int writeMaterialBlock(int index) {
    SceneMaterial& m = materials[index];
    progressMark('m');
    ++materialsWritten;
    char name[kNameChars];
    exportName(name, m.name);
    if (m.color == 0) m.color = 0xC0C0C0;
    meshText("material ");
    meshText(name);
    meshText(" {\ncolor ");
    meshHex6((uint32_t)m.color);
    meshChar('\n');
    if (m.mapName[0]) {
        meshText("texture ");
        meshText(vexaRelativePath(m.mapName));
        meshChar('\n');
        if (m.mapFirstChar == '_') {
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
    return 0;
}
