// Reading a .m3d mesh file and its .box boxes file whole, as the runtime
// reads them, with every structural rule checked: the first fault found
// stops the reading and is told with its line.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct M3dMaterial {
    std::string name;
    uint32_t color = 0;      // 0xRRGGBB
    std::string texture;     // empty when the material has no texture line
    int transparency = 0;    // 0..255, from "type TRANSPARENCYn"
    bool colorKey = false;   // textured "type TRANSPARENCY" line
    int line = 0;
};

struct M3dPolygon {
    int corners = 0;     // 3 or 4
    int vertex[4] = {};  // indices into the mesh's vertices
    int u[4] = {}, v[4] = {};
    int material = -1;   // index into M3dScene::materials; -1 when no block has its name
    int line = 0;
};

struct M3dMesh {
    std::string name;
    int32_t center[3] = {};
    std::vector<std::array<int32_t, 3>> vertices;  // relative to center
    std::vector<M3dPolygon> polygons;
    int line = 0;
};

// One sphere of the collision tree, with the depth of its node (0: root).
struct M3dSphere {
    int32_t center[3];
    int32_t radius;
    int depth;
    bool leaf;
};

struct M3dOrientedBox {
    int32_t center[3];
    int32_t halfAxis[3][3];
};

struct M3dScene {
    std::vector<M3dMaterial> materials;
    std::vector<M3dMesh> meshes;
    bool hasTree = false;
    std::vector<M3dSphere> spheres;
    std::vector<M3dOrientedBox> orientedBoxes;
    // the statistics trailer: materials, meshes, vertices written and read,
    // polygons written and faces read
    int64_t statistics[6] = {};
    // what is sound but worth telling: line and text
    std::vector<std::pair<int, std::string>> notes;
    int vertexCount() const;
    int polygonCount() const;
};

// One box of the boxes file: its planes point into the box.
struct BoxRecord {
    int32_t id = 0, radius = 0;
    int32_t center[3] = {};     // times 16384
    int16_t normal[6][3] = {};  // unit normals times 16384
    int32_t offset[6] = {};
};

struct BoxFile {
    std::vector<BoxRecord> boxes;
    std::vector<std::pair<int, int>> links;
};

struct FileFault {
    int line = 0;  // 1-based; one past the last line for a file cut short
    std::string message;
};

// Reads the text of a .m3d file; 0 when it is sound, else -1 with the
// first fault.
int readM3d(const std::string& text, M3dScene& scene, FileFault& fault);

// Reads the text of a .box file; 0 when it is sound, else -1.
int readBoxFile(const std::string& text, BoxFile& file, FileFault& fault);

// The corners of a box from its six planes (where three of them meet inside
// all others), and its edges as pairs of corner indices. Empty for a box
// whose planes enclose nothing (a degenerate box).
struct BoxShape {
    std::vector<std::array<double, 3>> corners;
    std::vector<std::pair<int, int>> edges;
};
BoxShape boxShape(const BoxRecord& box);
