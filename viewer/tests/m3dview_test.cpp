// The .m3d and .box readers on sound files and on damaged copies of them,
// the boxes' shapes from their planes, and the picture.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "m3dfile.h"
#include "picture.h"

namespace {

// Two materials (textured, transparent), one mesh with a quad and a
// triangle, and a tree of two oriented boxes: the forms zorvex writes.
const std::vector<std::string> kSoundM3d = {
    "material brick {",                  // 1
    "color b4503c",                      // 2
    "texture BRICK.bmp",                 // 3
    "}",                                 // 4
    "material glass {",                  // 5
    "color 283cc8",                      // 6
    "type TRANSPARENCY127",              // 7
    "type LIGHT",                        // 8
    "}",                                 // 9
    "mesh walls {",                      // 10
    " 5 5 5  0 0 0",                     // 11
    " -5 -5 -5",                         // 12
    " 5 -5 -5",                          // 13
    " 5 5 -5",                           // 14
    " -5 5 -5",                          // 15
    "brick",                             // 16
    "0 0 0  1 256 0  2 256 256  3 0 256  ",  // 17
    "glass",                             // 18
    "0 0 0  2 0 0  1 0 0  ",             // 19
    "}",                                 // 20
    "coll obb {",                        // 21
    " 0 0 0 0 0 0",                      // 22
    "Sph",                               // 23
    " 5 0 0 9",                          // 24
    "(",                                 // 25
    "Sph",                               // 26
    " 0 0 0 5",                          // 27
    "(",                                 // 28
    "Obb",                               // 29
    " 0 0 0 4 0 0 0 3 0 0 0 2",          // 30
    ")",                                 // 31
    "|",                                 // 32
    "Sph",                               // 33
    " 10 0 0 5",                         // 34
    "(",                                 // 35
    "Obb",                               // 36
    " 10 0 0 4 0 0 0 3 0 0 0 2",         // 37
    ")",                                 // 38
    ")",                                 // 39
    "}",                                 // 40
    "#materials= 2",                     // 41
    "#meshes   = 1",                     // 42
    "#vertices = 4 (/4)",                // 43
    "#polygons = 2 (/3)",                // 44
};

// Two boxes side by side, (0,0,0)-(10,4,6) and (10,0,0)-(20,4,6), linked.
const std::vector<std::string> kSoundBox = {
    "2",                       // 1
    " 1  2",                   // 2
    "  14000 8000 c000",       // 3
    "  4000 0 0 0",            // 4
    "  c000 0 0 28000",        // 5
    "  0 4000 0 0",            // 6
    "  0 c000 0 10000",        // 7
    "  0 0 4000 0",            // 8
    "  0 0 c000 18000",        // 9
    " 2  2",                   // 10
    "  3c000 8000 c000",       // 11
    "  4000 0 0 fffd8000",     // 12
    "  c000 0 0 50000",        // 13
    "  0 4000 0 0",            // 14
    "  0 c000 0 10000",        // 15
    "  0 0 4000 0",            // 16
    "  0 0 c000 18000",        // 17
    "",                        // 18
    "1 0  ",                   // 19
    "-1 -1",                   // 20
};

// Ends every line with end, the last included, so a sound file finishes with a line end; the
// reader counts a missing final line end as a cut file.
std::string joined(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string text;
    for (const std::string& l : lines) text += l + end;
    return text;
}

// An edit of a sound file: lines [first, last] (1-based) replaced by with.
struct Edit {
    int first, last;
    std::vector<std::string> with;
};

std::string edited(std::vector<std::string> lines, const Edit& e) {
    lines.erase(lines.begin() + (e.first - 1), lines.begin() + std::min<int>(e.last, (int)lines.size()));
    lines.insert(lines.begin() + (e.first - 1), e.with.begin(), e.with.end());
    return joined(lines);
}

TEST(M3dFile, SoundFileIsReadWhole) {
    // The file is read twice, with LF and with CRLF line ends, and both must give the same scene.
    for (const char* end : {"\n", "\r\n"}) {
        M3dScene scene;
        FileFault fault;
        ASSERT_EQ(0, readM3d(joined(kSoundM3d, end), scene, fault)) << fault.line << ": " << fault.message;
        ASSERT_EQ(2u, scene.materials.size());
        EXPECT_EQ("BRICK.bmp", scene.materials[0].texture);
        EXPECT_EQ(127, scene.materials[1].transparency);
        ASSERT_EQ(1u, scene.meshes.size());
        const M3dMesh& m = scene.meshes[0];
        EXPECT_EQ(4u, m.vertices.size());
        ASSERT_EQ(2u, m.polygons.size());
        EXPECT_EQ(4, m.polygons[0].corners);
        EXPECT_EQ(3, m.polygons[1].corners);
        // Polygon material indices follow the order of the blocks: brick is 0 and glass 1.
        EXPECT_EQ(0, m.polygons[0].material);
        EXPECT_EQ(1, m.polygons[1].material);
        EXPECT_EQ(256, m.polygons[0].u[1]);
        EXPECT_EQ(3, m.polygons[0].vertex[3]);
        EXPECT_EQ(3u, scene.spheres.size());
        EXPECT_EQ(2u, scene.orientedBoxes.size());
        EXPECT_EQ(10, scene.orientedBoxes[1].center[0]);
        // statistics[5] holds the faces read, the 3 in "(/3)" of the #polygons line.
        EXPECT_EQ(3, scene.statistics[5]);
        // Every face names an existing material block, so the sound file gives no notes.
        EXPECT_TRUE(scene.notes.empty());
    }
}

TEST(M3dFile, DamagedFileFailsAtItsLine) {
    struct Case { const char* what; Edit edit; int line; const char* message; };
    // Each case gives the damage, its edit of the sound file, the line the fault must be reported
    // on, and a piece of the expected message; the "binary bytes" case expects each of the two
    // bytes shown as '?'.
    const Case cases[] = {
        {"materials miscounted", {41, 41, {"#materials= 3"}}, 41, "annoncent 3 blocs material, le fichier en a 2"},
        {"meshes miscounted", {42, 42, {"#meshes   = 2"}}, 42, "annoncent 2 blocs mesh"},
        {"vertices miscounted", {43, 43, {"#vertices = 5 (/4)"}}, 43, "annoncent 5 lignes de sommet"},
        {"polygons miscounted", {44, 44, {"#polygons = 3 (/3)"}}, 44, "annoncent 3 lignes de face"},
        {"statistics line malformed", {43, 43, {"#vertices = 4"}}, 43, "#vertices = n (/n)"},
        {"index past the vertices", {17, 17, {"0 0 0  1 256 0  2 256 256  4 0 256  "}}, 17, "sommet 4 hors du maillage"},
        {"negative index", {19, 19, {"-1 0 0  2 0 0  1 0 0  "}}, 19, "sommet -1 hors du maillage"},
        {"two corners", {19, 19, {"0 0 0  2 0 0  "}}, 19, "3 ou 4 fois"},
        {"five corners", {19, 19, {"0 0 0  2 0 0  1 0 0  3 0 0  2 0 0  "}}, 19, "3 ou 4 fois"},
        {"texture coordinate out of range", {17, 17, {"0 0 0  1 99999 0  2 256 256  3 0 256  "}}, 17, "-32768 a 32767"},
        {"face before any material", {16, 16, {}}, 16, "face avant toute ligne de materiau"},
        {"vertex after the faces", {18, 17, {" 1 1 1"}}, 18, "sommet apres les faces"},
        {"vertex of two values", {13, 13, {" 5 -5"}}, 13, "trois entiers"},
        {"centre line missing", {11, 11, {}}, 11, "ligne du centre"},
        {"mesh header without its brace", {10, 10, {"mesh walls"}}, 10, "mesh <nom> {"},
        {"colour missing", {2, 2, {"colour b4503c"}}, 2, "color rrggbb"},
        {"colour not hexadecimal", {2, 2, {"color b4503g"}}, 2, "non hexadecimale"},
        {"transparency past 255", {7, 7, {"type TRANSPARENCY300"}}, 7, "0 a 255"},
        {"untextured material without LIGHT", {8, 8, {}}, 8, "finit par \"type LIGHT\""},
        {"LIGHT in a textured material", {4, 3, {"type LIGHT"}}, 4, "n'a pas de ligne \"type LIGHT\""},
        {"unknown material line", {3, 3, {"shininess 4"}}, 3, "ligne inconnue dans un materiau"},
        {"material after the meshes", {21, 20, {"material late {", "color 000000", "type LIGHT", "}"}}, 21,
         "bloc material apres les maillages"},
        {"stray line between blocks", {10, 9, {"hello"}}, 10, "ligne inattendue"},
        {"binary bytes between blocks", {10, 9, {"\x01\x7f" "abc"}}, 10, "ligne inattendue entre deux blocs : \"??abc\""},
        {"leaf without a box", {30, 30, {}}, 30, "feuille de l'arbre sans boite"},
        {"second child missing", {32, 38, {}}, 32, "\"|\" attendu"},
        {"negative radius", {27, 27, {" 0 0 0 -5"}}, 27, "rayon de sphere negatif"},
        {"box outside its sphere", {30, 30, {" 100 0 0 4 0 0 0 3 0 0 0 2"}}, 30, "hors de la sphere"},
        {"box line of eleven values", {37, 37, {" 10 0 0 4 0 0 0 3 0 0 0"}}, 37, "12 entiers"},
        {"sphere line missing", {24, 24, {}}, 24, "sphere attendue"},
        {"tree without its closing brace", {40, 40, {}}, 40, "\"}\" attendu a la fin de l'arbre"},
        {"file cut in the tree", {31, 44, {}}, 31, "fin du fichier dans l'arbre"},
        {"file cut in a mesh", {18, 44, {}}, 18, "fin du fichier dans un bloc mesh"},
        {"statistics missing", {41, 44, {}}, 41, "statistiques de fin absentes"},
        {"text after the statistics", {45, 44, {"#extra"}}, 45, "texte apres les statistiques"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M3dScene scene;
        FileFault fault;
        EXPECT_EQ(-1, readM3d(edited(kSoundM3d, c.edit), scene, fault));
        EXPECT_EQ(c.line, fault.line) << fault.message;
        EXPECT_NE(std::string::npos, fault.message.find(c.message)) << fault.message;
    }
    // a last line without its line end: the file was cut
    std::string cut = joined(kSoundM3d);
    cut.pop_back();
    M3dScene scene;
    FileFault fault;
    EXPECT_EQ(-1, readM3d(cut, scene, fault));
    EXPECT_EQ(44, fault.line);
    EXPECT_EQ(-1, readM3d("", scene, fault));
    EXPECT_EQ(1, fault.line);
}

// A material name with no block is what zorvex writes for faces without
// material: sound, and told.
TEST(M3dFile, MaterialWithoutBlockIsANote) {
    const Edit edits[] = {{18, 18, {"stone"}}, {18, 18, {""}}};
    for (const Edit& e : edits) {
        M3dScene scene;
        FileFault fault;
        ASSERT_EQ(0, readM3d(edited(kSoundM3d, e), scene, fault)) << fault.message;
        ASSERT_EQ(1u, scene.notes.size());
        EXPECT_EQ(18, scene.notes[0].first);
        EXPECT_EQ(-1, scene.meshes[0].polygons[1].material);
    }
}

TEST(BoxFile, SoundFileIsRead) {
    BoxFile file;
    FileFault fault;
    ASSERT_EQ(0, readBoxFile(joined(kSoundBox), file, fault)) << fault.line << ": " << fault.message;
    ASSERT_EQ(2u, file.boxes.size());
    EXPECT_EQ(2, file.boxes[1].id);
    // The hex value c000 is read as a signed 16-bit number, −16384, in the x part of box 0's
    // second normal.
    EXPECT_EQ(-16384, file.boxes[0].normal[1][0]);
    // The hex offset fffd8000 is read as a signed 32-bit number, −163840.
    EXPECT_EQ(-163840, file.boxes[1].offset[0]);
    ASSERT_EQ(1u, file.links.size());
    // The line "1 0" is kept as the pair (1, 0); the "-1 -1" line only ends the list and is not
    // stored.
    EXPECT_EQ(std::make_pair(1, 0), file.links[0]);
}

TEST(BoxFile, DamagedFileFailsAtItsLine) {
    struct Case { const char* what; Edit edit; int line; const char* message; };
    const Case cases[] = {
        {"one box more announced", {1, 1, {"3"}}, 18, "numero  rayon"},
        {"count missing", {1, 1, {"two"}}, 1, "nombre de boites"},
        {"link past the boxes", {19, 19, {"2 0  "}}, 19, "lien 2 0 invalide"},
        {"link the wrong way round", {19, 19, {"0 1  "}}, 19, "lien 0 1 invalide"},
        {"end of the links missing", {20, 20, {}}, 20, "fin \"-1 -1\" des liens absente"},
        {"normal wider than 16 bits", {4, 4, {"  14000 0 0 0"}}, 4, "plan 0 de la boite 0"},
        {"centre not hexadecimal", {3, 3, {"  14000 8000 xyz"}}, 3, "centre de la boite 0"},
        {"blank line missing", {18, 18, {}}, 18, "ligne vide attendue"},
        {"file cut in a box", {13, 20, {}}, 13, "fin du fichier dans la boite 1"},
        {"text after the end", {21, 20, {"1 0"}}, 21, "texte apres la fin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxFile file;
        FileFault fault;
        EXPECT_EQ(-1, readBoxFile(edited(kSoundBox, c.edit), file, fault));
        EXPECT_EQ(c.line, fault.line) << fault.message;
        EXPECT_NE(std::string::npos, fault.message.find(c.message)) << fault.message;
    }
}

TEST(BoxFile, ShapeFromThePlanes) {
    BoxFile file;
    FileFault fault;
    ASSERT_EQ(0, readBoxFile(joined(kSoundBox), file, fault));
    // Box 1's planes must meet in the eight corners of (10,0,0)-(20,4,6), each coordinate checked
    // against its two values within 1e-6.
    BoxShape shape = boxShape(file.boxes[1]);
    ASSERT_EQ(8u, shape.corners.size());
    EXPECT_EQ(12u, shape.edges.size());
    for (const auto& c : shape.corners) {
        EXPECT_TRUE(std::fabs(c[0] - 10) < 1e-6 || std::fabs(c[0] - 20) < 1e-6) << c[0];
        EXPECT_TRUE(std::fabs(c[1]) < 1e-6 || std::fabs(c[1] - 4) < 1e-6) << c[1];
        EXPECT_TRUE(std::fabs(c[2]) < 1e-6 || std::fabs(c[2] - 6) < 1e-6) << c[2];
    }
    for (const auto& e : shape.edges) {  // an edge changes one coordinate only
        int differing = 0;
        for (int a = 0; a < 3; ++a) differing += std::fabs(shape.corners[e.first][a] - shape.corners[e.second][a]) > 1e-6;
        EXPECT_EQ(1, differing);
    }
    // planes turned inside out enclose nothing
    BoxRecord inside = file.boxes[0];
    // Negating every normal and offset turns each plane outward, so no point lies inside all six
    // and boxShape returns no corners; the cast is needed since unary minus promotes int16_t to
    // int.
    for (auto& n : inside.normal)
        for (auto& v : n) v = (int16_t)-v;
    for (auto& o : inside.offset) o = -o;
    EXPECT_TRUE(boxShape(inside).corners.empty());
}

// The PNG: its size, something drawn in every view, the collision boxes'
// red, the brick faces' colour, and the caption's text.
TEST(Picture, EveryViewShowsTheScene) {
    M3dScene scene;
    BoxFile boxes;
    FileFault fault;
    ASSERT_EQ(0, readM3d(joined(kSoundM3d), scene, fault));
    ASSERT_EQ(0, readBoxFile(joined(kSoundBox), boxes, fault));
    // A directory named after the process id keeps test runs going at the same time from writing
    // the same files.
    std::string dir = (std::filesystem::temp_directory_path() / ("m3dview-test-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    std::string svg = dir + "/scene.svg", png = dir + "/scene.png", error;
    ASSERT_EQ(0, drawPicture(scene, &boxes, "scene.m3d", svg, png, error)) << error;

    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    // The SVG must open with the XML declaration and declare the full 1280-pixel width.
    EXPECT_EQ(0u, text.str().find("<?xml"));
    EXPECT_NE(std::string::npos, text.str().find("<svg"));
    EXPECT_NE(std::string::npos, text.str().find("width=\"1280"));

    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(image));
    EXPECT_EQ(kPictureWidth, cairo_image_surface_get_width(image));
    EXPECT_EQ(kPictureHeight, cairo_image_surface_get_height(image));
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    // The read-back surface stores each pixel as a native-endian 32-bit word; masking drops the
    // top byte and leaves 0xRRGGBB.
    auto pixel = [&](int x, int y) { return *(const uint32_t*)(data + y * stride + 4 * x) & 0xFFFFFF; };
    // Matches the .box outline colour, about (217, 26, 38), with room for antialiasing and
    // blending over faces.
    auto isRed = [](uint32_t p) { return (p >> 16) > 180 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90; };
    for (int view = 0; view < 4; ++view) {
        SCOPED_TRACE(view);
        PanelArea a = panelArea(view);
        // The background is sampled 12 pixels in from the panel's bottom-right corner, inside the
        // frame and away from the drawing.
        uint32_t background = pixel((int)(a.x + a.width - 12), (int)(a.y + a.height - 12));
        int drawn = 0, red = 0, brick = 0;
        // The scan skips the top 30 rows, where the label is, and the left 60 columns, where the
        // axes are drawn, and stops 8 pixels short of the frame.
        for (int y = (int)a.y + 30; y < (int)(a.y + a.height) - 8; ++y)
            for (int x = (int)a.x + 60; x < (int)(a.x + a.width) - 8; ++x) {
                uint32_t p = pixel(x, y);
                drawn += p != background;
                red += isRed(p);
                // the brick colour b4503c, shaded: red well above green and blue
                int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // Brick pixels have red above 60 and at least 1.6 times green and blue without
                // being the box red; b4503c has 180 against 80 and 60, and shading keeps those
                // ratios.
                brick += r > 60 && r > g * 1.6 && r > b * 1.6 && !isRed(p);
            }
        EXPECT_GT(drawn, 2000);
        EXPECT_GT(red, 30);
        // The quad lies in the plane z = −5, which the top view, looking along y, sees edge on.
        if (view != 0) {
            EXPECT_GT(brick, 200);  // from above, only the quad's edge shows
        }
    }
    int dark = 0;
    // The caption's text is found by its dark pixels, blue below 80, in the bottom 100 rows and
    // the left 600 columns where title and counts are written.
    for (int y = kPictureHeight - 100; y < kPictureHeight; ++y)
        for (int x = 0; x < 600; ++x) dark += (pixel(x, y) & 0xFF) < 80;
    EXPECT_GT(dark, 500);  // the caption's text
    cairo_surface_destroy(image);

    // a picture that cannot be written is told, not half made
    EXPECT_EQ(-1, drawPicture(scene, &boxes, "x", "", dir + "/missing/x.png", error));
    EXPECT_NE(std::string::npos, error.find("missing/x.png"));
    // Removes the directory with both pictures.
    std::filesystem::remove_all(dir);
}

}  // namespace
