// Whole runs: file names from the argument, console output, exit status,
// and the capacities that stop a conversion.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vexa_version.h>

#include "scene_builder.h"
#include "support.h"

using namespace sb;

namespace {

// Triangle in the scene's x-y plane; the first test's expected mesh text shows its scene y coming
// out as the third written coordinate.
const std::vector<V3> kTri = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};

// One material with an ambient colour and a texture map, used by the single face of one triangle
// object; the console and .m3d text expected in the first test derive from it.
Bytes smallScene() {
    return scene({material("wood", {ambient(0x8A, 0x5A, 0x2B), textureMap("WOOD.TGA")}),
                  meshObject("table top", kTri, {{0, 1, 2, 7}}, {faceMaterial("wood", {0})})});
}

TEST(Run, WholeConsoleOfAConversion) {
    ScratchDir dir;
    writeFile(dir / "house.3ds", smallScene());
    // The project holds three bytes, then a NUL-terminated map directory; its backslash comes out
    // as a slash in the second "map path" line.
    writeFile(dir / "house.prj", std::string("hdr") + '\0' + "C:\\MAPS" + '\0');
    // The texture is found by name ignoring case, so wood.tga answers WOOD.TGA; the reference
    // written swaps the extension to .bmp, and the warning follows since that file is not a Vexa
    // file.
    writeFile(dir / "wood.tga", "x");
    RunResult r = runConverter((dir / "house.prj").c_str());
    EXPECT_EQ(0, r.status);
    // The source directory is printed as the first map path, then the project's directory.
    EXPECT_EQ("ZORVEX - conversion d'un .prj et d'un .3ds en .m3d\nVersion 1.1 - janvier 1998\n\n"
              "map path : " + dir.path + "/\n"
              "ouverture du fichier projet : " + (dir / "house.prj") + "\n"
              "map path : C:/MAPS/\n"
              "ouverture du fichier source : " + (dir / "house.3ds") + "\n"
              "creation du fichier m3d : " + (dir / "house.m3d") + "\n"
              "m\n>>WARNING : '" + (dir / "WOOD.bmp") + "' is not a Vexa file\n"
              "o\nmaterials= 1\nmeshes   = 1\nvertices = 3 (/3)\npolygons = 1 (/1)\n",
              r.console);
    // Colour 8a5a2b is the ambient 0x8A,0x5A,0x2B. The centre 5 0 5 lies halfway across the
    // triangle, and each corner is written relative to it: (10,0,0) gives 5 0 -5, so scene y is
    // the third number. Each polygon corner is a vertex number followed by its u and v, here 0.
    // The space in "table top" becomes an underscore.
    EXPECT_EQ("material wood {\ncolor 8a5a2b\ntexture " + (dir / "WOOD.bmp") + "\n}\n"
              "mesh table_top {\n 5 0 5  0 0 0\n -5 0 -5\n 5 0 -5\n -5 0 5\nwood\n0 0 0  1 0 0  2 0 0  \n}\n"
              "#materials= 1\n#meshes   = 1\n#vertices = 3 (/3)\n#polygons = 1 (/1)\n",
              unixLines(readFile(dir / "house.m3d")));
    // A scene with no collision objects leaves no boxes file.
    EXPECT_FALSE(fileExists(dir / "house.box"));
}

// A second scene-data chunk starts the scene over: what the first one held
// is dropped, the blocks of the materials its faces named with it, so that
// the materials written are those the statistics count.
TEST(Run, ASecondSceneDataChunkStartsOver) {
    // A material and an object whose face uses it; both must be gone once the second chunk has
    // been read.
    Bytes first = material("first") + meshObject("a", kTri, {{0, 1, 2, 7}}, {faceMaterial("first", {0})});
    struct Case {
        const char* what;
        Bytes second;
        const char* blocks;  // the material blocks of the .m3d file
        const char* count;
    };
    const Case cases[] = {
        {"second scene without materials", meshObject("b", kTri, {{0, 1, 2, 7}}), "", "#materials= 0\n"},
        {"second scene with its own",
         material("second") + meshObject("b", kTri, {{0, 1, 2, 7}}, {faceMaterial("second", {0})}),
         "material second {\ncolor c0c0c0\ntype LIGHT\n}\n", "#materials= 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        RunResult run;
        // Two 0x3D3D chunks inside one 0x4D4D root.
        std::string m3d = convertScene(dir, chunk(0x4D4D, chunk(0x3D3D, first) + chunk(0x3D3D, c.second)), &run);
        EXPECT_EQ(0, run.status);
        size_t mesh = m3d.find("mesh b {\n");
        ASSERT_NE(std::string::npos, mesh);
        // Everything before mesh b is material blocks, so this checks that "first" wrote no block;
        // "second" has no colour and no map, so it is written grey c0c0c0 with type LIGHT.
        EXPECT_EQ(c.blocks, m3d.substr(0, mesh));
        EXPECT_EQ(std::string::npos, m3d.find("mesh a {"));
        EXPECT_NE(std::string::npos, m3d.find(c.count));
    }
}

TEST(Run, SceneAndProjectArgumentsAreTheSameRun) {
    ScratchDir dir;
    writeFile(dir / "house.3ds", smallScene());
    // Given the .3ds, the run still looks for house.prj and reports it missing, so both runs print
    // the same text and write the same mesh file.
    RunResult a = runConverter((dir / "house.3ds").c_str());
    std::string first = readFile(dir / "house.m3d");
    RunResult b = runConverter((dir / "house.prj").c_str());
    EXPECT_EQ(a.console, b.console);
    EXPECT_EQ(first, readFile(dir / "house.m3d"));
    EXPECT_NE(std::string::npos, a.console.find("ficher " + (dir / "house.prj") + " introuvable\n"));
}

// Scenes come from Windows: HOUSE.3DS is the scene of house.prj.
TEST(Run, InputNamesMatchIgnoringCase) {
    ScratchDir dir;
    writeFile(dir / "HOUSE.3DS", smallScene());
    // A directory with the texture's name is not taken as its map: the map is reported not found,
    // yet the scene still converts.
    std::filesystem::create_directories(dir / "wood.tga");  // a directory is no texture
    RunResult r = runConverter((dir / "house.prj").c_str());
    EXPECT_EQ(0, r.status);
    EXPECT_TRUE(fileExists(dir / "house.m3d"));
    EXPECT_NE(std::string::npos, r.console.find("map WOOD.TGA not found\n"));
}

// A name must end in .prj or .3ds: "house" would otherwise read "ho3ds".
TEST(Run, NameWithoutExtensionIsRefused) {
    ScratchDir dir;
    writeFile(dir / "ho3ds", smallScene());
    RunResult r = runConverter((dir / "house").c_str());
    EXPECT_EQ(-1, r.status);
    // hom3d is the mesh name the same blind replacement of the last three characters would make.
    EXPECT_FALSE(fileExists(dir / "hom3d"));
    EXPECT_EQ(std::string::npos, r.console.find("ouverture"));
}

// The reason the system gives for opening path in mode.
std::string systemReason(const std::string& path, const char* mode) {
    // errno is cleared so the reason comes from this fopen alone; when the open succeeds, "(it
    // opened)" matches no converter cause and the case fails visibly.
    errno = 0;
    FILE* f = fopen(path.c_str(), mode);
    if (f) fclose(f);
    return f ? "(it opened)" : strerror(errno);
}

TEST(Run, Failures) {
    ScratchDir dir;
    // A directory under the mesh file's name makes its creation fail while the scene itself opens.
    std::filesystem::create_directories(dir / "locked.m3d");
    writeFile(dir / "locked.3ds", smallScene());
    struct Case { const char* what; std::string arg; bool noArg; std::string tail; };
    const Case cases[] = {
        {"no argument", "", true, "\nusage : zorvex source.prj\n"},
        {"too short", "ab", false,
         "erreur : ab ne se termine pas par .prj ou .3ds\nusage : zorvex source.prj\n(zorvex --help : l'aide)\n"},
        {"missing scene", dir / "none.prj", false,
         "none.3ds\nerreur\ncause : " + systemReason(dir / "none.3ds", "rb") + "\n"},
        {"mesh file cannot be created", dir / "locked.prj", false,
         "locked.m3d\nerreur\ncause : " + systemReason(dir / "locked.m3d", "w") + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With nullptr, argv holds the program name alone.
        RunResult r = runConverter(c.noArg ? nullptr : c.arg.c_str());
        EXPECT_EQ(-1, r.status);
        // ASSERT stops the case when the console is shorter than the tail, so substr is never
        // given a start past the end.
        ASSERT_GE(r.console.size(), c.tail.size());
        EXPECT_EQ(c.tail, r.console.substr(r.console.size() - c.tail.size()));
    }
    // The missing scene stops the run before any mesh file is made.
    EXPECT_FALSE(fileExists(dir / "none.m3d"));
}

TEST(Run, HelpAndVersion) {
    const std::string banner = "ZORVEX - conversion d'un .prj et d'un .3ds en .m3d\nVersion 1.1 - janvier 1998\n\n"
                               "usage : zorvex source.prj\n";
    RunResult version = runConverter("--version");
    EXPECT_EQ(0, version.status);
    // VEXA_VERSION is a string literal, joined to the literals around it at compile time.
    EXPECT_EQ(banner + "zorvex " VEXA_VERSION "\n", version.console);
    RunResult shortHelp = runConverter("-h"), help = runConverter("--help");
    EXPECT_EQ(0, help.status);
    EXPECT_EQ(0, shortHelp.status);
    EXPECT_EQ(help.console, shortHelp.console);
    ASSERT_EQ(banner, help.console.substr(0, banner.size()));
    // what an author needs to know: the scene may be given, where the files
    // go, what the collision names mean, --strict, the statuses, the viewer
    const char* told[] = {"Un .3ds peut etre donne a la place du .prj",
                          "Ecrit a cote de la source, dans le meme dossier",
                          "source.box  boites de collision",
                          "nommes box_<n> : boites de collision",
                          "nommes obb_... : boites\norientees",
                          "--strict",
                          "Code de sortie : 0 tout est converti ; 1 converti, mais la scene est\nendommagee",
                          "m3dview source.m3d",
                          "m3dview --check source.m3d"};
    // Each phrase is searched for in the help text, and a failure names the phrase that is
    // missing.
    for (const char* t : told) EXPECT_NE(std::string::npos, help.console.find(t)) << t;
}

// A source that is no 3D Studio scene is refused before any mesh file is made.
TEST(Run, SourceThatIsNoScene) {
    struct Case { const char* what; Bytes file; const char* message; };
    // The first two bytes, read low byte first, give the block number shown: "he" gives 6568 and
    // "BM" gives 4d42.
    const Case cases[] = {
        {"empty", "", "erreur : le fichier source est vide : ce n'est pas une scene 3D Studio\n"},
        {"one byte", "M", "erreur : le fichier source n'a qu'un octet : ce n'est pas une scene 3D Studio\n"},
        {"text", "hello world\n",
         "erreur : le fichier source n'est pas une scene 3D Studio (premier bloc 6568, attendu 4d4d)\n"},
        {"image", "BM" + u32(70) + Bytes(64, '\0'),
         "erreur : le fichier source n'est pas une scene 3D Studio (premier bloc 4d42, attendu 4d4d)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        RunResult r;
        // convertScene writes scene.3ds; the tail shows the source was opened and then refused,
        // and no scene.m3d may be left.
        convertScene(dir, c.file, &r);
        EXPECT_EQ(-1, r.status);
        std::string tail = "ouverture du fichier source : " + (dir / "scene.3ds") + "\n" + c.message;
        ASSERT_GE(r.console.size(), tail.size());
        EXPECT_EQ(tail, r.console.substr(r.console.size() - tail.size()));
        EXPECT_FALSE(fileExists(dir / "scene.m3d"));
    }
    // scene data without the file root around it is a scene
    ScratchDir dir;
    RunResult r;
    // A lone 0x3D3D chunk, with no 0x4D4D root around it, still converts.
    convertScene(dir, chunk(0x3D3D, meshObject("t", kTri, {{0, 1, 2, 7}})), &r);
    EXPECT_EQ(0, r.status);
    EXPECT_TRUE(fileExists(dir / "scene.m3d"));
}

// When the boxes file cannot be created the mesh file is complete, but the
// run did not make everything it had to: status -1.
TEST(Run, BoxesFileThatCannotBeCreated) {
    ScratchDir dir;
    // A directory named scene.box makes the boxes file fail to open after the mesh file has been
    // written.
    std::filesystem::create_directories(dir / "scene.box");
    RunResult r;
    std::string m3d = convertScene(dir, scene({meshObject("box_1", boxVertices(0, 0, 0, 10, 6, 4), boxTriangles(true))}), &r);
    EXPECT_EQ(-1, r.status);
    std::string tail = "creation du fichier boites : " + (dir / "scene.box") + "\nerreur\ncause : " +
                       systemReason(dir / "scene.box", "w") + "\n";
    ASSERT_GE(r.console.size(), tail.size());
    EXPECT_EQ(tail, r.console.substr(r.console.size() - tail.size()));
    // The box_1 object adds no polygons to the mesh file, which is still finished with its
    // statistics.
    EXPECT_NE(std::string::npos, m3d.find("#polygons = 0 (/0)\n"));
}

// A scene past a capacity is refused whole: status -1 and no mesh file.
TEST(Run, CapacitiesStopTheConversion) {
    Bytes manyMaterials, manyObjects, manyBoxes, bigObjects;
    // 257 materials is one past the 256 of the message, even before "used" is counted.
    for (int i = 0; i < 257; ++i) manyMaterials += material("m" + std::to_string(i));
    Bytes tri = meshObject("t", kTri, {{0, 1, 2, 7}});
    // 10001 objects, one past 10000.
    for (int i = 0; i < 10001; ++i) manyObjects += tri;
    Bytes box = meshObject("box_1", boxVertices(0, 0, 0, 10, 6, 4), boxTriangles(true));
    Bytes obb = meshObject("obb_1", boxVertices(0, 0, 0, 10, 6, 4), boxTriangles(true)), manyObbs;
    // 1001 boxes and, below, 1001 oriented boxes: one past 1000 each.
    for (int i = 0; i < 1001; ++i) manyBoxes += box;
    for (int i = 0; i < 1001; ++i) manyObbs += obb;
    // 60000 vertices per object: each stays under 100000, but the two together hold 120000.
    std::vector<V3> many(60000);
    Bytes big = meshObject("big", many, {{0, 1, 2, 7}});
    bigObjects = big + big;
    // A valid scene followed by 2000001 zero bytes, so the file exceeds 2000000 bytes whatever the
    // scene's own size.
    Bytes oversized = scene({tri}) + Bytes(2000001, '\0');
    struct Case { const char* what; Bytes file; const char* message; };
    const Case cases[] = {
        {"materials", scene({material("used"), meshObject("u", kTri, {{0, 1, 2, 7}}, {faceMaterial("used", {0})}),
                             manyMaterials}),
         "erreur : capacite depassee : plus de 256 materiaux\n"},
        {"objects", scene({manyObjects}), "erreur : capacite depassee : plus de 10000 objets\n"},
        {"vertices", scene({bigObjects}), "erreur : capacite depassee : plus de 100000 sommets\n"},
        {"boxes", scene({manyBoxes}), "erreur : capacite depassee : plus de 1000 boites de collision\n"},
        {"oriented boxes", scene({manyObbs}), "erreur : capacite depassee : plus de 1000 boites orientees\n"},
        {"scene bytes", oversized, "erreur : fichier source trop grand (plus de 2000000 octets)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        RunResult r;
        convertScene(dir, c.file, &r);
        EXPECT_EQ(-1, r.status);
        // Only the first 2000 console characters are shown with a failure, keeping the report
        // short.
        EXPECT_NE(std::string::npos, r.console.find(c.message)) << r.console.substr(0, 2000);
        EXPECT_FALSE(fileExists(dir / "scene.m3d"));
    }
}

TEST(Run, ExactCapacitiesStillConvert) {
    Bytes objs;
    Bytes tri = meshObject("t", kTri, {{0, 1, 2, 7}});
    // Exactly 10000 objects, the largest count the capacity accepts.
    for (int i = 0; i < 10000; ++i) objs += tri;
    ScratchDir dir;
    RunResult r;
    std::string m3d = convertScene(dir, scene({objs}), &r);
    EXPECT_EQ(0, r.status);
    EXPECT_NE(std::string::npos, m3d.find("#meshes   = 10000\n"));
}

}  // namespace
