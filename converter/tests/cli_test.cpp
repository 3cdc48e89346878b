// The command line as an author uses it: refused arguments, several scenes
// in one run, the status of a damaged scene, --strict, texture references
// whatever way the path is typed, and warnings among the progress marks.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "run/run.h"
#include "scene/chunks.h"
#include "scene/scene.h"
#include "scene_builder.h"
#include "support.h"

using namespace sb;
namespace fs = std::filesystem;

namespace {

// The banner every run prints first. afterBanner checks and strips it, and each refused-argument
// case expects it before the error and usage text.
const std::string kBanner = "ZORVEX - conversion d'un .prj et d'un .3ds en .m3d\nVersion 1.1 - janvier 1998\n\n";
// Three corners that every face list below names by index as 0, 1 and 2.
const std::vector<V3> kTri = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};

// One material carrying a texture map named map, applied to face 0 of the mesh "top". A test makes
// the map found by writing a lowercase file of that name beside the scene.
Bytes texturedScene(const std::string& map) {
    return scene({material("wood", {ambient(0x8A, 0x5A, 0x2B), textureMap(map)}),
                  meshObject("top", kTri, {{0, 1, 2, 7}}, {faceMaterial("wood", {0})})});
}

// The smallest scene used here: one triangle mesh with no material.
Bytes plainScene() { return scene({meshObject("tri", kTri, {{0, 1, 2, 7}})}); }

// Every path under dir, recursively, as generic strings. Two listings compare equal only when no
// file or folder was added or removed.
std::set<std::string> listing(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(e.path().generic_string());
    return names;
}

// Runs in a folder and comes back to the one it left.
struct InFolder {
    // Set by its member initializer, which runs before the constructor body changes folder, so it
    // holds the folder left behind.
    fs::path before = fs::current_path();
    explicit InFolder(const std::string& dir) { fs::current_path(dir); }
    // Goes back when the scope ends, so the next loop case and later tests resolve relative paths
    // from the same folder.
    ~InFolder() { fs::current_path(before); }
};

// A refused command line exits with -1. It prints the banner, one error line and the usage text,
// and it leaves the scratch folder as it was.
TEST(CommandLine, RefusedArgumentsTouchNothing) {
    ScratchDir dir;
    // These extensionless files exist and hold valid scenes, so their refusal comes from the name
    // check and not from a failed read.
    writeFile(dir / "testFormatDetection", plainScene());
    writeFile(dir / "testFormatDetect3ds", plainScene());
    writeFile(dir / "good.3ds", plainScene());
    fs::create_directories(dir / "folder");
    // A folder whose name ends in .prj must be refused as a folder, not opened as a scene.
    fs::create_directories(dir / "folder.prj");
    const std::string usage = "usage : zorvex source.prj\n(zorvex --help : l'aide)\n";
    struct Case { const char* what; std::vector<std::string> args; std::string message; };
    // A bad argument refuses the whole line even after a valid scene: "good.3ds" is then not
    // converted, as the unchanged listing proves. "-o" is refused as an unknown option before its
    // value is looked at.
    const Case cases[] = {
        {"short option", {"-o", "out", dir / "good.3ds"}, "erreur : option inconnue : -o\n"},
        {"long option", {"--verbose"}, "erreur : option inconnue : --verbose\n"},
        {"option after a scene", {dir / "good.3ds", "--quiet"}, "erreur : option inconnue : --quiet\n"},
        {"no extension", {dir / "testFormatDetection"},
         "erreur : " + (dir / "testFormatDetection") + " ne se termine pas par .prj ou .3ds\n"},
        {"other extension", {dir / "good.m3d"}, "erreur : " + (dir / "good.m3d") + " ne se termine pas par .prj ou .3ds\n"},
        {"extension without its dot", {dir / "good3ds"}, "erreur : " + (dir / "good3ds") + " ne se termine pas par .prj ou .3ds\n"},
        {"bad name after a good one", {dir / "good.3ds", "x"}, "erreur : x ne se termine pas par .prj ou .3ds\n"},
        {"folder", {dir / "folder"}, "erreur : " + (dir / "folder") + " est un dossier, pas un fichier .prj ou .3ds\n"},
        {"folder named .prj", {dir / "folder.prj"},
         "erreur : " + (dir / "folder.prj") + " est un dossier, pas un fichier .prj ou .3ds\n"},
        {"a lone dash", {"-"}, "erreur : - ne se termine pas par .prj ou .3ds\n"},
    };
    // Taken once before all cases, so every case is compared with the untouched folder.
    std::set<std::string> before = listing(dir.path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult r = runConverterWith(c.args);
        EXPECT_EQ(-1, r.status);
        EXPECT_EQ(kBanner + c.message + usage, r.console);
        EXPECT_EQ(before, listing(dir.path));  // nothing converted, nothing written
    }
}

// Both extensions in any letter case; "--" ends the options.
TEST(CommandLine, AcceptedNames) {
    ScratchDir dir;
    // Only a.3ds is written, yet every case succeeds. A name ending in .prj or .3ds, in any letter
    // case, leads to this file, and the output is the lowercase base with .m3d.
    writeFile(dir / "a.3ds", plainScene());
    // A name starting with a dash, accepted only after "--".
    writeFile(dir / "-b.3ds", plainScene());
    struct Case { std::vector<std::string> args; const char* made; };
    // "--strict" is the one option accepted before a scene.
    const Case cases[] = {
        {{dir / "a.PRJ"}, "a.m3d"}, {{dir / "a.3DS"}, "a.m3d"}, {{dir / "a.Prj"}, "a.m3d"},
        {{"--", dir / "-b.3ds"}, "-b.m3d"}, {{"--strict", dir / "a.prj"}, "a.m3d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        // Removing the output first means fileExists proves that this case wrote it, not an
        // earlier one.
        fs::remove(dir / c.made);
        RunResult r = runConverterWith(c.args);
        EXPECT_EQ(0, r.status) << r.console;
        EXPECT_TRUE(fileExists(dir / c.made));
    }
}

// The part of a run's console after the banner.
std::string afterBanner(const RunResult& r) {
    // EXPECT rather than ASSERT, so a wrong banner is reported while the rest of the console is
    // still returned and compared.
    EXPECT_EQ(kBanner, r.console.substr(0, kBanner.size()));
    return r.console.substr(kBanner.size());
}

TEST(CommandLine, SeveralScenesAreEachConvertedAsAlone) {
    // One material, one plain mesh, one box_ object and one obb_ object, so both the .m3d and the
    // .box outputs are compared below.
    Bytes house = scene({material("m", {ambient(1, 2, 3)}),
                         meshObject("wall", kTri, {{0, 1, 2, 7}}, {faceMaterial("m", {0})}),
                         meshObject("box_1", boxVertices(0, 0, 0, 10, 6, 4), boxTriangles(true)),
                         meshObject("obb_1", boxVertices(0, 0, 0, 10, 6, 4), boxTriangles(true))});
    // Dropping the last 40 bytes gives the damaged scene whose summary reports 6 defects and
    // status 1.
    Bytes cut = house.substr(0, house.size() - 40);
    // alone is the exit status when the scene runs by itself. summary is the text that follows
    // "resume : <path> : " in a run of several scenes.
    struct Scene { const char* name; Bytes bytes; int alone; const char* summary; };
    const Scene scenes[] = {
        {"house.3ds", house, 0, "convertie"},
        {"tri.prj", plainScene(), 0, "convertie"},
        {"cut.3ds", cut, 1, "convertie, mais la scene est endommagee (6 defauts)"},
        {"none.prj", "", -1, "non convertie (fichier source introuvable ou illisible)"},
        {"text.3ds", "no scene\n", -1, "non convertie (pas une scene 3D Studio)"},
    };
    // Each scene alone, in a folder of its own: its console and its files.
    ScratchDir alone, together;
    // What one scene produced alone: its console after the banner and the text of its .m3d and
    // .box files.
    struct Alone { std::string console; std::string m3d, box; };
    std::vector<Alone> expected;
    for (const Scene& s : scenes) {
        // The base drops the four-character extension, e.g. "tri.prj" gives "tri". The source is
        // always written as .3ds, and a .prj name leads to it.
        std::string base = std::string(s.name).substr(0, strlen(s.name) - 4);
        for (const ScratchDir* d : {&alone, &together})
            if (!s.bytes.empty()) writeFile(*d / (base + ".3ds"), s.bytes);
        RunResult r = runConverter((alone / s.name).c_str());
        EXPECT_EQ(s.alone, r.status) << s.name;
        std::string console = afterBanner(r);
        // the same run in the other folder prints that folder's names
        size_t at;
        while ((at = console.find(alone.path)) != std::string::npos) console.replace(at, alone.path.size(), together.path);
        // Indexed like scenes, so the subset runs below look up what each scene gave alone.
        expected.push_back({console, readFile(alone / (base + ".m3d")), readFile(alone / (base + ".box"))});
    }
    // Subsets of the scenes in one run: the exit status is 0 only when all converted.
    struct Case { std::vector<int> which; int status; };
    // The status is 0 when every scene converted cleanly and 1 when one is damaged but all
    // converted. It is -1 as soon as one is not converted: {0, 2} gives 1, and {2, 3, 1} gives -1.
    const Case cases[] = {{{0, 1}, 0}, {{0, 2}, 1}, {{2, 3, 1}, -1}, {{4, 0}, -1}, {{0, 1, 2, 3, 4}, -1}};
    for (const Case& c : cases) {
        std::vector<std::string> args;
        std::string console, summary;
        for (size_t k = 0; k < c.which.size(); ++k) {
            const Scene& s = scenes[c.which[k]];
            args.push_back(together / s.name);
            // Consecutive scene consoles are separated by one blank line. Each one equals its
            // alone run once paths are rewritten to this folder.
            console += (k ? "\n" : "") + expected[c.which[k]].console;
            // One summary line per scene, in command-line order.
            summary += "resume : " + (together / s.name) + " : " + s.summary + "\n";
        }
        SCOPED_TRACE(args.front() + " ... " + args.back());
        RunResult r = runConverterWith(args);
        EXPECT_EQ(c.status, r.status);
        // After the last scene's console comes a blank line, then the summary block.
        EXPECT_EQ(console + "\n" + summary, afterBanner(r));
        for (int w : c.which) {
            std::string base = std::string(scenes[w].name).substr(0, strlen(scenes[w].name) - 4);
            // Outputs match the alone runs byte for byte, so converting one scene leaves nothing
            // that changes the next.
            EXPECT_EQ(expected[w].m3d, readFile(together / (base + ".m3d"))) << base;
            EXPECT_EQ(expected[w].box, readFile(together / (base + ".box"))) << base;
        }
    }
}

// A scene cut or broken still gives what can be read, and status 1.
TEST(CommandLine, DamagedScenesEndWithStatusOne) {
    // Two meshes. A cut that keeps only the first is counted as one mesh below.
    Bytes whole = scene({meshObject("a", kTri, {{0, 1, 2, 7}}), meshObject("b", kTri, {{0, 1, 2, 7}})});
    // A root chunk holding only mesh "a". The damaged cases append bad bytes after it, so "a" is
    // still read and the mesh count stays 1.
    Bytes root = chunk(0x3D3D, meshObject("a", kTri, {{0, 1, 2, 7}}));
    struct Case { const char* what; Bytes file; int status; int meshes; };
    // Cutting 150 bytes reaches into mesh "b", leaving one mesh. An object name without its
    // terminator yields no mesh. Geometry outside an object is warned about but gives status 0.
    const Case cases[] = {
        {"whole", whole, 0, 2},
        {"file cut short (the outer chunks run past the file)", whole.substr(0, whole.size() - 150), 1, 1},
        {"chunk header cut", root + Bytes(3, '\x10'), 1, 1},
        {"chunk of invalid length", root + rawChunk(0x1234, 2, ""), 1, 1},
        {"chunk past its parent",
         chunk(0x3D3D, meshObject("a", kTri, {{0, 1, 2, 7}}) + rawChunk(0x4000, 500, cstr("b"))), 1, 1},
        {"more vertices announced than held",
         chunk(0x3D3D, object("a", {mesh({chunk(0x4110, u16(9) + f32(0) + f32(0) + f32(0) + f32(1) + f32(0) +
                                                          f32(0) + f32(0) + f32(1) + f32(0)),
                                         faceList({{0, 1, 2, 7}})})})),
         1, 1},
        {"object name without its end", chunk(0x3D3D, chunk(0x4000, "abc")), 1, 0},
        {"vertex list too short for its count",
         chunk(0x3D3D, object("a", {mesh({chunk(0x4110, "\x01"), faceList({{0, 1, 2, 7}})})}) +
                           meshObject("b", kTri, {{0, 1, 2, 7}})),
         1, 1},
        // damage of other kinds is warned about but cuts nothing
        {"geometry outside an object", chunk(0x3D3D, meshObject("a", kTri, {{0, 1, 2, 7}}) + vertexList(kTri)), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        RunResult r;
        std::string m3d = convertScene(dir, c.file, &r);
        EXPECT_EQ(c.status, r.status) << r.console;
        // Matches the trailer's count line, e.g. "#meshes   = 1\n" when only mesh "a" survives.
        EXPECT_NE(std::string::npos, m3d.find("#meshes   = " + std::to_string(c.meshes) + "\n")) << m3d;
        bool told = r.console.find("scene endommagee (") != std::string::npos;
        // The damage message appears exactly when the status is 1.
        EXPECT_EQ(c.status == 1, told) << r.console;
    }
}

TEST(CommandLine, StrictMakesAMissingTextureStatusOne) {
    ScratchDir dir;
    writeFile(dir / "found.3ds", texturedScene("WOOD.TGA"));
    // The lowercase file matches the map WOOD.TGA. GONE.TGA has no file at all.
    writeFile(dir / "wood.tga", "x");
    writeFile(dir / "missing.3ds", texturedScene("GONE.TGA"));
    struct Case { std::vector<std::string> args; int status; std::string line; };
    // Without --strict a missing texture still ends with 0. The option also counts when written
    // after the scene names. With two scenes, the missing count shows in that scene's summary
    // line.
    const Case cases[] = {
        {{dir / "missing.3ds"}, 0, ""},
        {{"--strict", dir / "missing.3ds"}, 1, "--strict : 1 textures introuvables\n"},
        {{"--strict", dir / "found.3ds"}, 0, ""},
        {{dir / "found.3ds", dir / "missing.3ds", "--strict"}, 1,
         "resume : " + (dir / "missing.3ds") + " : convertie, mais 1 textures introuvables\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        RunResult r = runConverterWith(c.args);
        EXPECT_EQ(c.status, r.status);
        // The not-found message appears exactly when missing.3ds was converted, which the last
        // argument tells in every case.
        EXPECT_EQ(c.args.back() != dir / "found.3ds", r.console.find("map GONE.TGA not found\n") != std::string::npos);
        if (!c.line.empty()) EXPECT_NE(std::string::npos, r.console.find(c.line)) << r.console;
        else EXPECT_EQ(std::string::npos, r.console.find("--strict :"));
    }
}

// The same scene gives the same texture reference whether its path is typed
// from the root, from a folder above, or from its own folder.
TEST(CommandLine, VexaRuleOnThePathMadeAbsolute) {
    ScratchDir dir;
    fs::create_directories(dir / "vexa/demo");
    fs::create_directories(dir / "other/sub");
    fs::create_directories(dir / "plain");
    // The same scene under vexa/demo and under plain, each with its lowercase texture file beside
    // it.
    writeFile(dir / "vexa/demo/house.3ds", texturedScene("BRICK.TGA"));
    writeFile(dir / "vexa/demo/brick.tga", "x");
    writeFile(dir / "plain/house.3ds", texturedScene("BRICK.TGA"));
    writeFile(dir / "plain/brick.tga", "x");
    // a folder deep below vexa/demo: the reference, made from the current
    // folder, is longer than any texture path the scene can hold
    std::string deep = std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(120, 'c');
    fs::create_directories(dir / ("vexa/demo/" + deep));
    writeFile(dir / ("vexa/demo/" + deep + "/house.3ds"), texturedScene("BRICK.TGA"));
    writeFile(dir / ("vexa/demo/" + deep + "/brick.tga"), "x");
    struct Case { std::string folder; std::string arg; std::string texture; bool warns; };
    // Under vexa/demo, the reference is relative to that folder whatever folder the run starts in,
    // and the map's .TGA becomes .bmp. Without a vexa folder, the reference is relative to the
    // current folder: "plain/BRICK.bmp" from the root and "BRICK.bmp" from plain. Those two cases
    // warn.
    const Case cases[] = {
        {"", dir / "vexa/demo/house.prj", "BRICK.bmp", false},
        {"", "vexa/demo/house.prj", "BRICK.bmp", false},
        {"", "./vexa/./demo/house.prj", "BRICK.bmp", false},
        {"other/sub", "../../vexa/demo/house.prj", "BRICK.bmp", false},
        {"vexa/demo", "house.prj", "BRICK.bmp", false},
        {"vexa", "demo/house.3ds", "BRICK.bmp", false},
        // no folder named vexa on the path: written as before, with the warning
        {"", "plain/house.prj", "plain/BRICK.bmp", true},
        {"plain", "house.prj", "BRICK.bmp", true},
    };
    // Copied into a vector so the long-path case can be added on platforms that allow it.
    std::vector<Case> all(std::begin(cases), std::end(cases));
#ifndef _WIN32  // Windows paths stop at 260 characters
    // Three folders of 120 characters below vexa/demo. The reference keeps the part below
    // vexa/demo, "deep/BRICK.bmp", with no warning.
    all.push_back({"vexa/demo/" + deep, "house.prj", deep + "/BRICK.bmp", false});
#endif
    for (const Case& c : all) {
        SCOPED_TRACE(c.folder + " : " + c.arg);
        // An empty folder means the scratch root itself.
        InFolder in(!c.folder.empty() ? dir / c.folder : dir.path);
        RunResult r = runConverter(c.arg.c_str());
        EXPECT_EQ(0, r.status);
        // The output path swaps the last three characters, "prj" or "3ds", for "m3d". It is read
        // relative to the current folder, with line ends made Unix.
        std::string m3d = unixLines(readFile(c.arg.substr(0, c.arg.size() - 3) + "m3d"));
        EXPECT_NE(std::string::npos, m3d.find("\ntexture " + c.texture + "\n")) << m3d;
        // The not-a-vexa-file warning appears exactly in the cases marked warns.
        EXPECT_EQ(c.warns, r.console.find(">>WARNING : '" + c.texture + "' is not a Vexa file\n") != std::string::npos)
            << r.console;
    }
}

// Every message that comes among the progress marks starts a line; the
// marks go on after it.
TEST(CommandLine, WarningsAmongProgressMarksStartALine) {
    // Triangles wound the other way, which the box check reports as degenerate.
    Bytes insideOut = meshObject("box_out", boxVertices(0, 0, 0, 10, 6, 4), boxTriangles(false));
    struct Case { const char* what; Bytes file; std::string progress; };
    // Each expected fragment puts the message on a line of its own, between marks. In the first,
    // after material a's "m" comes a newline, then the warning, then the marks resume with "mo".
    const Case cases[] = {
        {"texture of no vexa folder, after its m",
         scene({material("a", {textureMap("A.TGA")}), material("b"),
                meshObject("t", kTri, {{0, 1, 2, 7}, {0, 2, 1, 7}}, {faceMaterial("a", {0}), faceMaterial("b", {1})})}),
         "map A.TGA not found\nm\n>>WARNING : 'A.bmp' is not a Vexa file\nmo\n"},
        {"unknown material, after an m",
         scene({material("a"), meshObject("t", kTri, {{0, 1, 2, 7}, {0, 2, 1, 7}},
                                         {faceMaterial("a", {0}), faceMaterial("later", {1})})}),
         "m\nattention : objet t : materiau later inconnu a ce point du fichier, ses faces restent sans "
         "materiau\no\n"},
        {"wrong collision object, after an o",
         scene({meshObject("t", kTri, {{0, 1, 2, 7}}), meshObject("box_bad", kTri, {{0, 1, 2, 7}}),
                meshObject("u", kTri, {{0, 1, 2, 7}})}),
         "o\nerreur format : box_bad\no\n"},
        {"degenerate box, after its dot", scene({insideOut}), "\n.\nboite degeneree "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        RunResult r;
        convertScene(dir, c.file, &r);
        EXPECT_NE(std::string::npos, r.console.find(c.progress)) << r.console;
        // no message starts after the beginning of its line
        size_t start = 0;
        // Splits the console at each newline. A listed message must sit at the start of its line
        // or not appear on it.
        while (start < r.console.size()) {
            size_t end = r.console.find('\n', start);
            std::string line = r.console.substr(start, end - start);
            for (const char* message : {"attention", ">>WARNING", "erreur", "boite degeneree", "map "})
                EXPECT_TRUE(line.find(message) == 0 || line.find(message) == std::string::npos) << "line: " << line;
            start = end + 1;
        }
    }
    // The material warning itself, right after the material's mark.
    resetConverter();
    ReadResult r = captureOutput([] {
        for (int i = 0; i < 2; ++i) {
            // Two materials sharing one absolute map path with no vexa folder, named "sky" and
            // "sky2".
            strcpy(materials[i].name, i ? "sky2" : "sky");
            strcpy(materials[i].mapName, "/maps/SKY.JPG");
            materials[i].transparentMap = false;
            materials[i].used = false;
            materials[i].color = 1;
        }
        // Sets how many entries findMaterial searches.
        materialCount = 2;
        int32_t flags;
        // The first lookup of each name prints its mark and the warning. The expected text holds
        // exactly two of each, so naming "sky" again prints nothing.
        findMaterial("sky", &flags);
        findMaterial("sky2", &flags);
        findMaterial("sky", &flags);  // named again: no second mark
    });
    // The warning quotes the stored map name as given, .JPG included.
    EXPECT_EQ("m\n>>WARNING : '/maps/SKY.JPG' is not a Vexa file\nm\n>>WARNING : '/maps/SKY.JPG' is not a Vexa file\n",
              r.console);
}

}  // namespace
