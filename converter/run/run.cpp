// The run sequence of zorvex.
#include "run/run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <vexa_version.h>

#include "clean/clean.h"
#include "collision/boxes.h"
#include "collision/obbtree.h"
#include "platform/console.h"
#include "platform/files.h"
#include "project/mappaths.h"
#include "scene/chunks.h"
#include "scene/scene.h"
#include "write/boxfile.h"
#include "write/meshfile.h"
#include "write/textout.h"

// Lets go of the scene image (the file mapping, if any).
static void releaseScene() {
    unmapInput();
    // Pointing sceneData back at sceneBuffer keeps it from pointing into a mapping that unmapInput
    // has just released.
    sceneData = sceneBuffer;
    sceneSize = 0;
}

void resetConverter() {
    resetSceneCounts();
    resetMapPaths();
    resetChunkReader();
    boxCount = 0;
    orientedBoxCount = 0;
    // -1 marks an empty oriented-box list; convertLoadedScene builds and writes a collision tree
    // only when it is no longer -1.
    orientedBoxList = -1;
    // meshFile is cleared before the flush below, so text left from a stopped run has no file to
    // go to.
    meshFile = nullptr;
    meshFlush();  // drops anything left from a stopped run
    meshWriteError = 0;
    // Clears the path that a SIGBUS on the mapped scene would unlink, so a later fault cannot
    // delete an earlier scene's mesh file.
    removeOnInputFault(nullptr);
    releaseScene();
    resetConsoleLine();
}

void convertLoadedScene() {
    resetChunkReader();
    prepareSceneTables();
    prepareMergeTables();
    // The box tables are emptied here as well as in resetConverter, so each call starts with no
    // boxes even when the caller did not reset first.
    boxCount = 0;
    orientedBoxCount = 0;
    orientedBoxList = -1;
    // read: the scene tables, and the materials in the order faces name them
    readChunks(0, sceneSize);
    writeMaterialBlocks();
    // clean each object, then write it or build its collision volume
    for (int i = 0; i < objectCount; ++i) {
        CleanedObject c = cleanObject(i);
        // Objects that are not well formed give no output. Ordinary objects become mesh blocks,
        // box objects go to the box table for the .box file, and any other kind becomes an
        // oriented box at its cleaned centre.
        if (!c.wellFormed) continue;
        if (c.kind == KindOrdinary)
            writeMeshBlock(c);
        else if (c.kind == KindBox)
            buildCollisionBox(i);
        else
            buildOrientedBox(i, c.center.x, c.center.y, c.center.z);
    }
    // The tree comes last, after every mesh block, and only when at least one oriented box was
    // built.
    if (orientedBoxList != -1) writeCollisionTree(buildCollisionTree(orientedBoxList));
}

// The argument is the one file-name buffer: its last three characters are
// replaced by each extension in turn.
static const char* withExtension(std::string& name, const char* extension) {
    // name is changed in place, and each extension stays until the next call. runZorvex passes
    // only names ending in .prj or .3ds, so three characters always exist; for example "d/x.prj"
    // becomes "d/x.3ds", then "d/x.m3d".
    name.replace(name.size() - 3, 3, extension);
    return name.c_str();
}

// Why the scene under conversion was not converted (nullptr while it is).
static const char* notConvertedBecause;

// Maps the scene file, or reads it whole into sceneBuffer where it cannot be
// mapped; -1 when it cannot be opened, read or does not fit.
static int loadScene(const char* path) {
    FILE* f = openInput(path);
    if (!f) {
        // errno is saved before say prints, since printing may change it.
        int error = errno;
        say("erreur\n");
        sayCause(error);
        notConvertedBecause = "fichier source introuvable ou illisible";
        return -1;
    }
    long long size = inputSize(f);
    // A size of -1 (not a regular file) counts as not too large and is not mapped, so that input
    // is read with fread instead.
    bool tooLarge = size > kSceneBytes;
    // Empty and oversized files are never mapped. When mapInput returns nullptr (Windows, or a
    // failed mapping), the file is read into sceneBuffer.
    const unsigned char* mapped = size > 0 && !tooLarge ? mapInput(f, (size_t)size) : nullptr;
    if (mapped) {
        sceneData = mapped;
        sceneSize = (int32_t)size;
    } else if (!tooLarge) {
        sceneData = sceneBuffer;
        sceneSize = (int32_t)fread(sceneBuffer, 1, kSceneBytes, f);
        if (ferror(f)) {
            // errno can be 0 after a read error, so EIO is reported then.
            int error = errno ? errno : EIO;
            fclose(f);
            sceneSize = 0;
            say("erreur : lecture du fichier source impossible (%s)\n", strerror(error));
            notConvertedBecause = "lecture du fichier source impossible";
            return -1;
        }
        // A read that fills the buffer is too large only if another byte remains: a file of
        // exactly kSceneBytes bytes passes, and one of kSceneBytes + 1 bytes is refused.
        tooLarge = sceneSize == kSceneBytes && fgetc(f) != EOF;
    }
    fclose(f);
    if (tooLarge) {
        say("erreur : fichier source trop grand (plus de %d octets)\n", kSceneBytes);
        notConvertedBecause = "fichier source trop grand";
        return -1;
    }
    return 0;
}

static const char kUsage[] = "usage : zorvex source.prj\n";

static const char kHelp[] =
    "       zorvex [--strict] source.prj|source.3ds [autre.prj|autre.3ds ...]\n"
    "\n"
    "Lit source.prj (les chemins des textures ; il peut manquer) et source.3ds\n"
    "(la scene). Un .3ds peut etre donne a la place du .prj : les deux formes\n"
    "lisent les memes fichiers (.prj et .3ds en majuscules ou minuscules).\n"
    "Ecrit a cote de la source, dans le meme dossier et sous le meme nom :\n"
    "  source.m3d  materiaux, objets, arbre de collision, statistiques\n"
    "  source.box  boites de collision (seulement si la scene en a)\n"
    "Objets de la scene nommes box_<n> : boites de collision (numero n) ecrites\n"
    "dans source.box, pas dans source.m3d. Objets nommes obb_... : boites\n"
    "orientees, ecrites dans l'arbre de spheres englobantes (bloc \"coll obb\")\n"
    "a la fin de source.m3d. Les autres objets sont des maillages.\n"
    "Plusieurs sources sont converties l'une apres l'autre, chacune comme\n"
    "seule, puis une ligne de resume par source.\n"
    "\n"
    "  --strict   une texture introuvable donne aussi le code de sortie 1\n"
    "  --help     cette aide ; --version : la version\n"
    "\n"
    "Code de sortie : 0 tout est converti ; 1 converti, mais la scene est\n"
    "endommagee (ou, avec --strict, une texture est introuvable) ; 255 (-1)\n"
    "une source n'est pas convertie, ou les arguments sont refuses.\n"
    "\n"
    "Pour voir un .m3d : m3dview source.m3d (image source.svg, --png aussi\n"
    "source.png) ; pour verifier sa structure : m3dview --check source.m3d.\n";

// The outcome of one scene, for the summary of a run of several.
struct SceneOutcome {
    int status;          // 0, 1 or -1
    const char* reason;  // why it was not converted (status -1)
    int damage;          // places where the scene is cut or broken
    int texturesMissing;
};

// Converts one scene as a run with its name alone would.
static SceneOutcome convertOneScene(std::string name, bool strict) {
    // Every table is reset so each scene converts as if given alone. notConvertedBecause is
    // cleared because loadScene sets it only on failure.
    resetConverter();
    notConvertedBecause = nullptr;
    // Status starts at -1, so every early return and the catch report the scene as not converted;
    // only the full path below sets 0 or 1.
    SceneOutcome outcome{-1, nullptr, 0, 0};
    std::string meshPath;
    try {
        // The scene's own directory becomes the first search path, ahead of any path found in the
        // project file.
        addProjectDirectory(name.c_str());
        // A missing project file only gives -1, which is ignored: textures are then looked up in
        // the scene's directory alone.
        scanProjectFile(withExtension(name, "prj"));
        // name keeps the 3ds extension, which is the file loadScene opens next.
        say("ouverture du fichier source : %s\n", withExtension(name, "3ds"));
        if (loadScene(name.c_str()) != 0) {
            outcome.reason = notConvertedBecause;
            return outcome;
        }
        // an empty file, a text or an image named .3ds gets no mesh file
        if (checkSceneImage() != 0) {
            releaseScene();
            outcome.reason = "pas une scene 3D Studio";
            return outcome;
        }
        meshPath = withExtension(name, "m3d");
        say("creation du fichier m3d : %s\n", meshPath.c_str());
        meshFile = fopen(meshPath.c_str(), "w");
        if (!meshFile) {
            int error = errno;
            say("erreur\n");
            sayCause(error);
            releaseScene();
            outcome.reason = "creation du fichier m3d impossible";
            return outcome;
        }
        // Until conversion ends, a SIGBUS on the mapped scene removes the partial mesh file. The
        // registration is cleared before the mapping is released.
        removeOnInputFault(meshPath.c_str());
        convertLoadedScene();
        removeOnInputFault(nullptr);
        releaseScene();
    } catch (const ConversionStopped&) {
        removeOnInputFault(nullptr);
        releaseScene();
        // the scene does not fit: no partial mesh file is left behind
        if (meshFile) {
            meshFlush();
            fclose(meshFile);
            meshFile = nullptr;
            remove(meshPath.c_str());
        }
        outcome.reason = "capacite depassee";
        return outcome;
    }
    // A text that starts with a line feed ends the open line of progress characters without adding
    // a blank line.
    say("\n");
    meshFlush();
    int written = fprintf(meshFile, "#materials= %d\n#meshes   = %d\n#vertices = %d (/%d)\n#polygons = %d (/%d)\n",
                          materialsWritten, meshesWritten, verticesWritten, verticesInput, polygonsWritten,
                          facesInput);
    // A failing fprintf is recorded only when no earlier write failed, so finishOutput reports the
    // first failure.
    if (written < 0 && !meshWriteError) meshWriteError = errno ? errno : EIO;
    // meshFile is cleared before the stream is closed, so no later flush, including
    // resetConverter's, can reach the closed stream.
    FILE* closing = meshFile;
    meshFile = nullptr;
    // On failure, finishOutput has already printed the reason and removed the mesh file.
    if (finishOutput(closing, meshWriteError, meshPath.c_str()) != 0) {
        fflush(nullptr);
        outcome.reason = "ecriture du fichier m3d impossible";
        return outcome;
    }
    say("materials= %d\nmeshes   = %d\nvertices = %d (/%d)\npolygons = %d (/%d)\n", materialsWritten,
        meshesWritten, verticesWritten, verticesInput, polygonsWritten, facesInput);
    // The boxes file is written only when the scene has boxes. If it fails, the .m3d stays on
    // disk, but the scene counts as not converted.
    if (boxCount != 0 && writeBoxesFile(withExtension(name, "box")) != 0) {
        fflush(nullptr);
        outcome.reason = "fichier des boites non ecrit";
        return outcome;
    }
    // Both counts are kept for the summary. Damage, and missing textures only under --strict,
    // lower the status from 0 to 1.
    outcome.status = 0;
    outcome.damage = sceneDamage;
    outcome.texturesMissing = mapNamesNotFound;
    if (sceneDamage != 0) {
        say("scene endommagee (%d defauts) : ce qui a pu etre lu est converti\n", sceneDamage);
        outcome.status = 1;
    }
    if (strict && mapNamesNotFound != 0) {
        say("--strict : %d textures introuvables\n", mapNamesNotFound);
        outcome.status = 1;
    }
    fflush(nullptr);
    return outcome;
}

// True when name ends in ".prj" or ".3ds", in any letter case.
static bool hasSourceExtension(const std::string& name) {
    // Names shorter than four characters cannot end in an extension. The check also guarantees the
    // three characters that withExtension replaces.
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    return sameIgnoringCase(ext.c_str(), ".prj") || sameIgnoringCase(ext.c_str(), ".3ds");
}

// Refuses the command line: the reason, then the usage.
static int refuse(const char* fmt, const char* what) {
    say(fmt, what);
    say("%s", kUsage);
    say("(zorvex --help : l'aide)\n");
    return -1;
}

int runZorvex(int argc, char** argv) {
    resetConsoleLine();
    say("ZORVEX - conversion d'un .prj et d'un .3ds en .m3d\n");
    say("Version 1.1 - janvier 1998\n\n");
    // Without any argument, only the usage is printed and the status is -1.
    if (argc < 2) {
        say("%s", kUsage);
        return -1;
    }
    bool help = false, version = false, strict = false, optionsEnded = false;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // An argument is a name after "--", when it does not start with '-', or when it is "-"
        // alone.
        if (optionsEnded || arg[0] != '-' || arg[1] == 0) {
            sources.push_back(arg);
        } else if (strcmp(arg, "--") == 0) {
            optionsEnded = true;  // what follows are names, even those starting with '-'
        } else if (strcmp(arg, "-h") == 0 || strcmp(arg, "--help") == 0) {
            help = true;
        } else if (strcmp(arg, "--version") == 0) {
            version = true;
        } else if (strcmp(arg, "--strict") == 0) {
            strict = true;
        } else {
            return refuse("erreur : option inconnue : %s\n", arg);
        }
    }
    // Help wins over version. Both are handled before any name is checked, so --help with invalid
    // names still returns 0.
    if (help || version) {
        say("%s", kUsage);
        if (help) say("%s", kHelp);
        else say("zorvex %s\n", VEXA_VERSION);
        return 0;
    }
    // Only options were given, so there is no scene to convert.
    if (sources.empty()) {
        say("%s", kUsage);
        return -1;
    }
    // every name is checked before anything is converted
    for (const std::string& source : sources) {
        // A directory is refused before the extension test, so a folder named "x.prj" gets the
        // directory message.
        if (isDirectory(source.c_str()))
            return refuse("erreur : %s est un dossier, pas un fichier .prj ou .3ds\n", source.c_str());
        if (!hasSourceExtension(source))
            return refuse("erreur : %s ne se termine pas par .prj ou .3ds\n", source.c_str());
    }
    std::vector<SceneOutcome> outcomes;
    for (size_t i = 0; i < sources.size(); ++i) {
        if (i > 0) say("\n");
        outcomes.push_back(convertOneScene(sources[i], strict));
    }
    int status = 0;
    // Any -1 decides the status, and a 1 counts only while no -1 has been seen. For example,
    // outcomes 1, -1, 0 give -1, and 0, 1, 0 give 1.
    for (const SceneOutcome& o : outcomes) {
        if (o.status == -1) status = -1;
        if (o.status == 1 && status == 0) status = 1;
    }
    if (sources.size() > 1) {
        say("\n");
        for (size_t i = 0; i < sources.size(); ++i) {
            const SceneOutcome& o = outcomes[i];
            // The first matching case is shown: not converted, then damage, then missing textures
            // under --strict. A damaged scene with missing textures is therefore reported as
            // damaged only.
            if (o.status == -1)
                say("resume : %s : non convertie (%s)\n", sources[i].c_str(), o.reason);
            else if (o.damage != 0)
                say("resume : %s : convertie, mais la scene est endommagee (%d defauts)\n", sources[i].c_str(),
                    o.damage);
            else if (strict && o.texturesMissing != 0)
                say("resume : %s : convertie, mais %d textures introuvables\n", sources[i].c_str(),
                    o.texturesMissing);
            else
                say("resume : %s : convertie\n", sources[i].c_str());
        }
        fflush(nullptr);
    }
    // main returns this value, so -1 reaches the shell as exit status 255, as the help text says.
    return status;
}
