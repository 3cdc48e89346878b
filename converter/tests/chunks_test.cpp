// Reading .3ds chunks into the scene tables, including damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "scene/scene.h"
#include "write/meshfile.h"
#include "scene_builder.h"
#include "support.h"

using namespace sb;

namespace {

// Three corners in the file's z=0 plane; after the Y-up swap, vertex 1 has x 10 and vertex 2 has z
// 10, which later tests read back.
const std::vector<V3> kTri = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};

TEST(SceneReader, ConvertsToIntegerYUp) {
    // The uv list comes after the vertex list, which zeroes u and v, and gives only two pairs, so
    // vertex 2 keeps 0; the edge word 7|0x18 is masked to its low three bits.
    readScene(scene({object("o", {mesh({vertexList({{1.7f, -2.9f, 3.2f}, {-1.9f, 0, 0}, {0, 0, 0}}),
                                        uvList({{0.5f, 0.999f}, {200.0f, -1.0f}}),
                                        faceList({{0, 1, 2, 7 | 0x18}})})})}));
    ASSERT_EQ(1, objectCount);
    const SceneVertex& v = vertices[0];
    // Truncation goes toward zero: 1.7 gives 1 and -1.9 gives -1; y is the file's z (3.2 to 3) and
    // z the file's y (-2.9 to -2).
    EXPECT_EQ(1, v.x);
    EXPECT_EQ(3, v.y);
    EXPECT_EQ(-2, v.z);
    EXPECT_EQ(-1, vertices[1].x);
    // 0.5 times 256 is 128; 0.999 times 256 is 255.744, truncated to 255.
    EXPECT_EQ(128, v.u);
    EXPECT_EQ(255, v.v);
    EXPECT_EQ(-14336, vertices[1].u);  // 51,200 kept in 16 bits
    EXPECT_EQ(-256, vertices[1].v);
    EXPECT_EQ(0, vertices[2].u);  // no coordinate given
    // Flags 1 marks a face as read; material stays -1 because no group names it.
    EXPECT_EQ(1, faces[0].flags);
    EXPECT_EQ(-1, faces[0].material);
    EXPECT_EQ(7, faces[0].edgeFlags);
}

TEST(SceneReader, MaterialProperties) {
    struct Case {
        const char* what;
        Bytes material;
        int32_t color, transparency, flags;
    };
    // Transparency is percent times 255 over 100 in integers: 40 gives 102, 33 gives 84, 50 gives
    // 127. The map case reads 40, then the map's 100, and the last one read (255) wins. Diffuse,
    // specular and other map chunks are skipped with their sub-chunks, so the defaults stay.
    const Case cases[] = {
        {"diffuse only", material("m", {diffuse(1, 2, 3), specular(4, 5, 6)}), 0xC0C0C0, 0, 0},
        {"ambient", material("m", {ambient(0x8A, 0x5A, 0x2B)}), 0x8A5A2B, 0, 0},
        {"transparency 40", material("m", {transparency(40)}), 0xC0C0C0, 102, 0},
        {"transparency 33", material("m", {transparency(33)}), 0xC0C0C0, 84, 0},
        {"transparency 50", material("m", {transparency(50)}), 0xC0C0C0, 127, 0},
        {"map strength wins", material("m", {transparency(40), textureMap("t.bmp", 100)}), 0xC0C0C0, 255, 0},
        {"other maps skipped", material("m", {otherMap(0xA210, "o.bmp", 30), otherMap(0xA230, "b.bmp", 20)}),
         0xC0C0C0, 0, 0},
        {"two-sided", material("m", {twoSided()}), 0xC0C0C0, 0, 0x80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        readScene(scene({c.material}));
        ASSERT_EQ(1, materialCount);
        EXPECT_STREQ("m", materials[0].name);
        EXPECT_EQ(c.color, materials[0].color);
        EXPECT_EQ(c.transparency, materials[0].transparency);
        EXPECT_EQ(c.flags, materials[0].flags);
        EXPECT_FALSE(materials[0].used);
    }
}

TEST(SceneReader, TextureNamesAreResolvedAndRenamed) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "MAPS");
    writeFile(dir / "MAPS/WOOD.TGA", "x");
    writeFile(dir / "MAPS/_grid.tga", "x");
    // Only WOOD.TGA and _grid.tga exist under MAPS. Found names become paths there with their last
    // three characters replaced by bmp, while jpg endings in any letter case are kept.
    ReadResult r = readScene(scene({material("a", {textureMap("WOOD.TGA")}), material("b", {textureMap("SKY.JPG")}),
                                    material("c", {textureMap("PIC.Jpg")}), material("d", {textureMap("_grid.tga")}),
                                    material("e", {textureMap("ab")})}),
                             {dir / "MAPS"});
    ASSERT_EQ(5, materialCount);
    EXPECT_EQ(dir / "MAPS/WOOD.bmp", materials[0].mapName);
    // SKY.JPG is missing, so the name stays as the file gives it and a not-found line is printed.
    EXPECT_STREQ("SKY.JPG", materials[1].mapName);
    EXPECT_STREQ("PIC.Jpg", materials[2].mapName);
    EXPECT_EQ(dir / "MAPS/_grid.bmp", materials[3].mapName);
    // a transparent texture is told by its name in the file, before it is found
    EXPECT_TRUE(materials[3].transparentMap);
    EXPECT_FALSE(materials[0].transparentMap);
    EXPECT_FALSE(materials[1].transparentMap);
    // Under three characters there is no extension to replace, so ab stays as read.
    EXPECT_STREQ("ab", materials[4].mapName);
    EXPECT_NE(std::string::npos, r.console.find("map SKY.JPG not found\n"));
}

TEST(SceneReader, ObjectsWithoutVerticesOrFacesAreNotCommitted) {
    // The camera, the light and novfaces (no face list) are not committed. tri reuses slot 0 and,
    // since the totals never advanced, starts at vertex 0 and face 0.
    readScene(scene({camera("cam"), light("sun"), object("novfaces", {mesh({vertexList(kTri)})}),
                     meshObject("tri", kTri, {{0, 1, 2, 7}})}));
    ASSERT_EQ(1, objectCount);
    EXPECT_STREQ("tri", objects[0].name);
    EXPECT_EQ(0, objects[0].firstVertex);
    EXPECT_EQ(0, objects[0].firstFace);
    EXPECT_EQ(3, vertexTotal);
    EXPECT_EQ(1, faceTotal);
}

TEST(SceneReader, FaceCornersAreGlobalIndices) {
    // b's face 2,1,0 plus b's firstVertex 3 gives global corners 5, 4, 3, and edge word 5 keeps
    // its low three bits unchanged.
    readScene(scene({meshObject("a", kTri, {{0, 1, 2, 7}}), meshObject("b", kTri, {{2, 1, 0, 5}})}));
    ASSERT_EQ(2, objectCount);
    EXPECT_EQ(3, objects[1].firstVertex);
    EXPECT_EQ(1, objects[1].firstFace);
    EXPECT_EQ(5, faces[1].corner0);
    EXPECT_EQ(3, faces[1].corner2);
    EXPECT_EQ(5, faces[1].edgeFlags);
}

// Faces past vertex 32,767 keep their corners: indices are held in 32 bits.
TEST(SceneReader, LargeObjectsKeepTheirCorners) {
    // 40,000 vertices put indices past 32,767; the file's corners are unsigned 16-bit, so 39,999
    // reads back as is.
    std::vector<V3> many(40000);
    for (size_t i = 0; i < many.size(); ++i) many[i] = {float(i), 0, 0};
    readScene(scene({meshObject("small", kTri, {{0, 1, 2, 7}}), meshObject("big", many, {{39999, 35000, 1, 7}})}));
    ASSERT_EQ(2, objectCount);
    EXPECT_EQ(3 + 39999, faces[1].corner0);
    EXPECT_EQ(3 + 35000, faces[1].corner1);
}

TEST(SceneReader, FaceMaterialGroups) {
    // Each group overwrites the material of the faces it lists. Blue, then red, make usedMaterials
    // [1, 0]. later is defined only after object a, so its group finds nothing and face 1 loses
    // blue.
    ReadResult r = readScene(scene({material("red", {twoSided()}), material("blue"),
                                    meshObject("a", kTri, {{0, 1, 2, 7}, {0, 2, 1, 7}},
                                               {faceMaterial("blue", {1}), faceMaterial("red", {0}),
                                                faceMaterial("later", {1})}),
                                    material("later"),
                                    meshObject("b", kTri, {{0, 1, 2, 7}}, {faceMaterial("red", {0})})}));
    // face 1: blue, then a material not defined yet, which takes blue away
    EXPECT_EQ(-1, faces[1].material);
    // The unknown group adds flags 0, and blue has none, so only the read mark 1 is left.
    EXPECT_EQ(1, faces[1].flags);
    EXPECT_EQ(0, faces[0].material);
    // Red's two-sided flag 0x80 is ORed into face 0's read mark.
    EXPECT_EQ(1 | 0x80, faces[0].flags);
    // Face 2 is object b's only face; red was already used, so no new entry is added.
    EXPECT_EQ(0, faces[2].material);
    EXPECT_TRUE(materials[0].used);
    EXPECT_TRUE(materials[1].used);
    EXPECT_FALSE(materials[2].used);  // named before it was defined
    // the reader records the order of first use; the blocks follow it
    ASSERT_EQ(2, usedMaterialCount);
    EXPECT_EQ(1, usedMaterials[0].material);
    EXPECT_EQ(0, usedMaterials[1].material);
    // reading writes nothing; the blocks follow in order of first use, each once
    EXPECT_EQ("", r.meshText);
    // writeMaterialBlocks follows usedMaterials, so blue's block comes before red's even though
    // red was defined first.
    ReadResult blocks = captureOutput([] { writeMaterialBlocks(); });
    EXPECT_EQ("material blue {\ncolor c0c0c0\ntype LIGHT\n}\nmaterial red {\ncolor c0c0c0\ntype LIGHT\n}\n",
              blocks.meshText);
    EXPECT_EQ("", blocks.console);
    // One m progress mark for each first use, two here, comes before the unknown-material warning.
    EXPECT_EQ("mm\nattention : objet a : materiau later inconnu a ce point du fichier, ses faces restent sans materiau\n",
              r.console);
}

// A group naming an unknown material resets the material of the faces it
// lists and leaves their flags (here two-sided, from an earlier group) alone.
TEST(SceneReader, UnknownMaterialGroupLeavesFacesWithoutMaterial) {
    // Group two sets material 0 and 0x80 on faces 0 and 1; group nowhere then sets material -1 on
    // faces 1 and 2 without touching flags, so face 1 keeps 0x80.
    readScene(scene({material("two", {twoSided()}),
                     meshObject("a", kTri, {{0, 1, 2, 7}, {0, 2, 1, 7}, {1, 0, 2, 7}},
                                {faceMaterial("two", {0, 1}), faceMaterial("nowhere", {1, 2})})}));
    EXPECT_EQ(0, faces[0].material);
    EXPECT_EQ(-1, faces[1].material);
    EXPECT_EQ(1 | 0x80, faces[1].flags);
    EXPECT_EQ(-1, faces[2].material);
    EXPECT_EQ(1, faces[2].flags);
}

// Damaged files: reading never leaves the scene image, never loops, keeps
// what came before the damage, and says what it skipped.
TEST(SceneReader, DamagedFiles) {
    Bytes good = meshObject("good", kTri, {{0, 1, 2, 7}});
    Bytes cutTrailing = scene({good});
    cutTrailing.resize(cutTrailing.size() - 5);  // inside the keyframe section
    Bytes nested = chunk(0x4D4D, Bytes());
    // A chain of 101 file root chunks, past kMaxDepth of 32, so the reader stops descending and no
    // object is read.
    for (int i = 0; i < 100; ++i) nested = chunk(0x4D4D, nested);
    // The object chunk holds only the unterminated name, so its sub-chunk walk starts at the
    // chunk's end and reads nothing; with no vertices the object is not committed.
    Bytes unterminated = scene({good, chunk(0x4000, "noend")});
    // Both chunks are one byte short of their fixed fields (3 colour bytes, a 2-byte count) and
    // are skipped; object o then has faces but no vertices and is not committed.
    Bytes shortData = scene({material("m", {chunk(0xA010, chunk(0x0011, "\x01\x02"))}),
                             object("o", {mesh({chunk(0x4110, "\x01"), faceList({{0, 1, 2, 7}})})})});
    struct Case {
        const char* what;
        Bytes file;
        int objects;
        std::string warning;
    };
    // A zero-length chunk ends its own level, losing the second good object beside it (1); a bad
    // chunk inside a mesh ends only the mesh level, so the next object is still read (2). Face
    // index -1 is read as a signed 16-bit value and skipped.
    const Case cases[] = {
        {"zero-length chunk", scene({good, rawChunk(0x1234, 0, Bytes(12, '\0')), good}), 1,
         "attention : bloc 1234 a l'octet "},
        {"stray zero length inside an object",
         scene({object("o", {mesh({vertexList(kTri), faceList({{0, 1, 2, 7}}), rawChunk(0, 0, "")})}), good}), 2,
         "longueur 0 invalide"},
        {"cut trailing chunk", cutTrailing, 1, "depasse son parent"},
        {"length past the parent",
         scene({object("o", {mesh({vertexList(kTri), faceList({{0, 1, 2, 7}}), rawChunk(0x4150, 1000, "")})}), good}), 2,
         "bloc 4150"},
        {"short header at the end", scene({good}) + Bytes(3, '\x11'), 1, "en-tete de bloc coupe"},
        {"vertex count past its chunk",
         scene({object("o", {mesh({chunk(0x4110, u16(5) + f32(1) + f32(2) + f32(3)), faceList({{0, 0, 0, 7}})})})}), 1,
         "bloc 4110 a l'octet"},
        {"face corner outside the object", scene({meshObject("o", kTri, {{0, 1, 3, 7}, {0, 1, 2, 7}})}), 1,
         "objet o, face 0 : sommet hors de l'objet, face ignoree"},
        {"face index outside the object",
         scene({material("m"), meshObject("o", kTri, {{0, 1, 2, 7}}, {faceMaterial("m", {0, 5, -1})})}), 1,
         "objet o, materiau m : face 5 hors de l'objet, ignoree"},
        {"unterminated object name", unterminated, 1,
         "attention : bloc 4000 a l'octet " + std::to_string(unterminated.find(chunk(0x4000, "noend"))) +
             " : nom d'objet non termine, coupe a la fin du bloc : noend\n"},
        {"colour too short", shortData, 0,
         "attention : bloc 0011 a l'octet " + std::to_string(shortData.find(chunk(0x0011, "\x01\x02"))) +
             " trop court, ignore\n"},
        {"vertex list too short", shortData, 0,
         "attention : bloc 4110 a l'octet " + std::to_string(shortData.find(chunk(0x4110, "\x01"))) +
             " trop court, ignore\n"},
        {"deep nesting", nested, 0, "imbrique trop profondement"},
        {"long names", scene({meshObject(std::string(40, 'n'), kTri, {{0, 1, 2, 7}})}), 1,
         "attention : nom d'objet trop long coupe a 31 caracteres : nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\n"},
        {"truncated in the header", Bytes("\x4d\x4d\x10", 3), 0, "en-tete de bloc coupe a l'octet 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadResult r = readScene(c.file);
        EXPECT_EQ(c.objects, objectCount);
        EXPECT_NE(std::string::npos, r.console.find(c.warning)) << r.console;
        // Every committed face must reference vertices of its own object; removed faces point
        // their corners at firstVertex, so they pass too.
        for (int i = 0; i < objectCount; ++i)
            for (int f = objects[i].firstFace; f < objects[i].firstFace + objects[i].faceCount; ++f) {
                EXPECT_GE(faces[f].corner0, objects[i].firstVertex);
                EXPECT_LT(faces[f].corner2, objects[i].firstVertex + objects[i].vertexCount);
            }
    }
}

// Records nested in their own kind, a scene reset inside a record, and
// geometry outside any object only come from damage: the inner chunk is
// refused with a warning and the record around it stays as it was read.
TEST(SceneReader, MisplacedRecordsAreRefused) {
    // Four vertices and two faces, so accepting it would change vertexTotal, faceTotal and object
    // 0's counts that each case checks.
    Bytes innerObject = meshObject("inner", {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}, {9, 9, 9}}, {{0, 1, 2, 7}, {1, 2, 3, 7}});
    Bytes innerMaterial = material("inner", {ambient(1, 2, 3), twoSided()});
    // Accepting it would reset the scene counts in mid-object and read a material named reset.
    Bytes innerScene = chunk(0x3D3D, material("reset"));
    Bytes strayVertices = vertexList({{7, 7, 7}, {8, 8, 8}, {9, 9, 9}});
    Bytes strayFaces = faceList({{2, 1, 0, 7}});
    struct Case {
        const char* what;
        Bytes file;
        Bytes refused;
        const char* warning;  // after the chunk's id and offset
    };
    const Case cases[] = {
        {"object in an object",
         scene({object("outer", {mesh({vertexList(kTri), innerObject, faceList({{0, 1, 2, 7}})})})}), innerObject,
         "4000 a l'octet %d imbrique dans un objet, ignore\n"},
        {"object directly in an object",
         scene({object("outer", {innerObject, mesh({vertexList(kTri), faceList({{0, 1, 2, 7}})})})}), innerObject,
         "4000 a l'octet %d imbrique dans un objet, ignore\n"},
        {"material in a material",
         scene({chunk(0xAFFF, chunk(0xA000, cstr("outer")) + innerMaterial + ambient(9, 8, 7)),
                meshObject("outer", kTri, {{0, 1, 2, 7}})}),
         innerMaterial, "afff a l'octet %d imbrique dans un materiau, ignore\n"},
        {"scene data in an object",
         scene({object("outer", {mesh({vertexList(kTri), innerScene, faceList({{0, 1, 2, 7}})})})}), innerScene,
         "3d3d a l'octet %d imbrique dans un objet, ignore\n"},
        {"vertices outside an object", scene({meshObject("outer", kTri, {{0, 1, 2, 7}}), strayVertices}),
         strayVertices, "4110 a l'octet %d hors d'un objet, ignore\n"},
        {"faces outside an object", scene({meshObject("outer", kTri, {{0, 1, 2, 7}}), strayFaces}), strayFaces,
         "4120 a l'octet %d hors d'un objet, ignore\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        objects[1] = SceneObject{};  // the next slot as at program start
        ReadResult r = readScene(c.file);
        char warning[200];
        // The refused chunk's offset in the file, found by its bytes, fills the %d of the expected
        // warning.
        snprintf(warning, sizeof warning, c.warning, (int)c.file.find(c.refused));
        EXPECT_EQ("attention : bloc " + std::string(warning), r.console);
        // the outer record as it would be without the refused chunk
        ASSERT_EQ(1, objectCount);
        EXPECT_STREQ("outer", objects[0].name);
        EXPECT_EQ(0, objects[0].firstVertex);
        EXPECT_EQ(3, objects[0].vertexCount);
        EXPECT_EQ(1, objects[0].faceCount);
        EXPECT_EQ(3, vertexTotal);
        EXPECT_EQ(1, faceTotal);
        EXPECT_EQ(0, vertices[0].x);
        EXPECT_EQ(10, vertices[1].x);
        EXPECT_EQ(0, faces[0].corner0);
        EXPECT_EQ(2, faces[0].corner2);
        // The outer ambient 9, 8, 7 gives 0x090807, and flags stay 0 because the inner two-sided
        // chunk was refused with its material.
        if (std::string(c.what) == "material in a material") {
            ASSERT_EQ(1, materialCount);
            EXPECT_STREQ("outer", materials[0].name);
            EXPECT_EQ(0x090807, materials[0].color);
            EXPECT_EQ(0, materials[0].flags);
        } else {
            // No other case defines a material, and the material inside the refused scene chunk is
            // never read.
            EXPECT_EQ(0, materialCount);
        }
    }
}

TEST(SceneReader, DamagedFaceDataIsKeptInBounds) {
    // corner outside: the face stays, removed, so later group indices still match
    readScene(scene({material("m"), meshObject("o", kTri, {{0, 9, 2, 7}, {0, 1, 2, 7}}, {faceMaterial("m", {1})})}));
    EXPECT_EQ(-1, faces[0].flags);
    EXPECT_EQ(0, faces[1].material);
    // a cut vertex list keeps the records present
    readScene(scene({object("o", {mesh({chunk(0x4110, u16(3) + f32(1) + f32(2) + f32(3) + f32(4)),
                                        faceList({{0, 0, 0, 7}})})})}));
    EXPECT_EQ(1, objects[0].vertexCount);
    EXPECT_EQ(1, vertices[0].x);
}

}  // namespace
