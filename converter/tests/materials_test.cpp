// Material blocks and texture references.
#include <gtest/gtest.h>

#include <cstring>

#include "run/run.h"
#include "write/meshfile.h"
#include "scene/chunks.h"
#include "scene/scene.h"
#include "support.h"

namespace {

// Each case traces where the directory named vexa (any letter case, slash-separated) sits: the
// path is kept from the directory after it, and when there is none, or nothing follows it, the
// whole path comes back with a warning.
TEST(VexaRelativePath, DropsEverythingUpToTheDirectoryAfterVexa) {
    struct Case { const char* path; const char* ref; bool warns; };
    const Case cases[] = {
        {"D:/data/VEXA/users/tex/wood.bmp", "tex/wood.bmp", false},
        {"D:/data/vexa/wood.bmp", "D:/data/vexa/wood.bmp", true},        // nothing after the next directory
        {"D:\\data\\vexa\\tex\\wood.bmp", "D:\\data\\vexa\\tex\\wood.bmp", true},  // backslashes are not separators
        {"wood.bmp", "wood.bmp", true},
        {"/vexa/vexa/a/B.bmp", "a/B.bmp", false},  // the directory after the first match goes
        {"x/Vexa/", "x/Vexa/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const char* ref = nullptr;
        // captureOutput runs the call and returns what it printed, so the warning can be compared
        // as text.
        ReadResult r = captureOutput([&] { ref = vexaRelativePath(c.path); });
        EXPECT_STREQ(c.ref, ref);
        EXPECT_EQ(c.warns ? ">>WARNING : '" + std::string(c.path) + "' is not a Vexa file\n" : "", r.console);
    }
}

// Puts one material in the table, as read with a texture whose name in the
// file starts with first.
void setMaterial(int i, const char* name, int32_t color, int32_t transparency, const char* map, char first) {
    // Writes straight into the global table; the caller must have reset the converter first.
    SceneMaterial& m = materials[i];
    strcpy(m.name, name);
    strcpy(m.mapName, map);
    m.transparentMap = first == '_';
    m.color = color;
    m.transparency = transparency;
    m.flags = 0;
    m.used = false;
    // Grows the count to cover slot i, so a material set at 0 after a reset makes the count 1.
    if (materialCount <= i) materialCount = i + 1;
}

// A face names the material (its mark and texture reference come then),
// then its block is written.
ReadResult useAndWrite(const char* name) {
    // findMaterial comes first: the expected console "m" and any texture warning come from that
    // lookup, before writeMaterialBlocks writes the block.
    return captureOutput([name] {
        int32_t flags;
        findMaterial(name, &flags);
        writeMaterialBlocks();
    });
}

TEST(MaterialBlock, TheThreeForms) {
    struct Case { const char* name; int32_t color, transparency; const char* map; char first; const char* block; };
    // Colour 0 is written as c0c0c0; a map starting with '_' gives TRANSPARENCY, with the amount
    // when it is nonzero; a plain map writes no type lines even at transparency 200; the space in
    // "dark wood" becomes '_'.
    const Case cases[] = {
        {"dark wood", 0x8A5A2B, 0, "", 0, "material dark_wood {\ncolor 8a5a2b\ntype LIGHT\n}\n"},
        {"black", 0, 0, "", 0, "material black {\ncolor c0c0c0\ntype LIGHT\n}\n"},
        {"glass", 0x0000FF, 127, "", 0, "material glass {\ncolor 0000ff\ntype TRANSPARENCY127\ntype LIGHT\n}\n"},
        {"grid", 0x102030, 0, "C:/vexa/w/_grid.bmp", '_', "material grid {\ncolor 102030\ntexture _grid.bmp\ntype TRANSPARENCY\n}\n"},
        {"fence", 0x102030, 40, "C:/vexa/w/_f.bmp", '_', "material fence {\ncolor 102030\ntexture _f.bmp\ntype TRANSPARENCY40\n}\n"},
        {"plain", 0x102030, 200, "C:/VEXA/w/t/p.bmp", 'p', "material plain {\ncolor 102030\ntexture t/p.bmp\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetConverter();
        setMaterial(0, c.name, c.color, c.transparency, c.map, c.first);
        ReadResult r = useAndWrite(c.name);
        EXPECT_EQ(c.block, r.meshText);
        EXPECT_EQ("m", r.console);
        EXPECT_EQ(1, materialsWritten);
    }
}

TEST(MaterialBlock, UnresolvedTextureIsWrittenWholeWithWarning) {
    resetConverter();
    // 'S' marks no transparent map; SKY.JPG holds no vexa directory, so it is kept whole and
    // warned about.
    setMaterial(0, "sky", 0x123456, 0, "SKY.JPG", 'S');
    ReadResult r = useAndWrite("sky");
    EXPECT_EQ("material sky {\ncolor 123456\ntexture SKY.JPG\n}\n", r.meshText);
    EXPECT_EQ("m\n>>WARNING : 'SKY.JPG' is not a Vexa file\n", r.console);
}

TEST(ExportName, ReplacesSpacesOnly) {
    char out[32];
    // The tab stays and each of the two spaces becomes its own '_'.
    exportName(out, "a b\tc  d");
    EXPECT_STREQ("a_b\tc__d", out);
}

}  // namespace
