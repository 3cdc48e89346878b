// The m3dview command line: checks a .m3d file (and the .box file beside
// it) and draws its picture.
#include "cli.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "m3dfile.h"
#include "picture.h"

#ifndef M3DVIEW_VERSION
// Version printed by --version when the build defines no M3DVIEW_VERSION of its own.
#define M3DVIEW_VERSION "dev"
#endif

namespace {

// Printed first by --help, ahead of kHelp, and on stderr after every refused argument through
// usageError.
const char kUsage[] =
    "usage : m3dview [--png] [-o FICHIER] scene.m3d ...\n"
    "        m3dview --check scene.m3d ...\n";

const char kHelp[] =
    "\n"
    "Dessine un fichier .m3d ecrit par zorvex : trois vues orthogonales (dessus,\n"
    "face, cote droit) et une vue axonometrique de tous les objets, faces\n"
    "remplies de la couleur de leur materiau et ombrees selon leur normale,\n"
    "quadrangles et triangles tels qu'ecrits, faces texturees hachurees ; par\n"
    "dessus, en traits, les boites de collision du fichier .box voisin (s'il\n"
    "existe), les boites orientees et les spheres de l'arbre de collision ; en\n"
    "legende le nom du fichier, les nombres d'objets, de sommets, de faces et\n"
    "de boites, et les bornes de la scene en unites de la scene.\n"
    "\n"
    "  (sans option)  ecrit scene.svg a cote de scene.m3d\n"
    "  --png          ecrit aussi scene.png\n"
    "  -o FICHIER     nomme l'image : FICHIER.svg (et, avec --png, le .png de\n"
    "                 meme nom) ; un FICHIER en .png ne donne que le PNG\n"
    "  --check        lit le fichier entier comme le moteur et verifie sa\n"
    "                 structure (nombres annonces, indices, materiaux, arbre de\n"
    "                 spheres) et celle du .box voisin ; dit la premiere faute\n"
    "                 avec son numero de ligne, ou les nombres du fichier sain\n"
    "  --version      la version ; --help : cette aide\n"
    "\n"
    "Code de sortie : 0 fichiers sains (et images ecrites) ; 1 un fichier a une\n"
    "faute ; 2 arguments refuses, fichier illisible ou image impossible a ecrire.\n";

// Only the ASCII capitals of s are lowered, never those of suffix, so suffix must be given in
// lowercase: "Scene.M3D" ends with ".m3d", while a suffix holding a capital can never match.
bool endsWithIgnoringCase(const std::string& s, const char* suffix) {
    size_t n = strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char a = s[s.size() - n + i], b = suffix[i];
        if (a >= 'A' && a <= 'Z') a += 32;
        if (a != b) return false;
    }
    return true;
}

// The name with its extension (ext, with its dot, any case) replaced by
// replacement, or replacement appended when it has another.
std::string withExtension(const std::string& name, const char* ext, const char* replacement) {
    // For example, withExtension("maps/Scene.M3D", ".m3d", ".svg") gives "maps/Scene.svg", and
    // withExtension("pic", ".svg", ".png") gives "pic.png" because "pic" has no ".svg" to replace.
    if (endsWithIgnoringCase(name, ext)) return name.substr(0, name.size() - strlen(ext)) + replacement;
    return name + replacement;
}

std::string baseName(const std::string& path) {
    // Both separators count, so "C:\\maps\\x.m3d" and "maps/x.m3d" both give "x.m3d" for the
    // picture's legend.
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads a whole file; -1 with errno when it cannot be read.
int readWhole(const std::string& path, std::string& text) {
    struct stat st;
    // A directory is refused before any open with EISDIR, so the caller's strerror message names
    // that cause.
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return -1;
    text.clear();
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    int failed = ferror(f);
    fclose(f);
    // A read error is reported as EIO, and text may then hold only part of the file.
    if (failed) {
        errno = EIO;
        return -1;
    }
    return 0;
}

bool exists(const std::string& path) {
    struct stat st;
    // Only a regular file counts, so anything else named like the .box file is treated as absent
    // and not read.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// What load fills in for one file; boxes is meaningful only when hasBoxes is true, while boxPath
// is set whenever the .m3d file itself was sound.
struct Loaded {
    M3dScene scene;
    BoxFile boxes;
    bool hasBoxes = false;
    std::string boxPath;
};

// Reads and checks a .m3d file and its .box file; 0, 1 (a fault, told) or
// 2 (unreadable, told).
int load(const std::string& path, Loaded& out, FILE* report) {
    std::string text;
    // Unreadable files go to stderr, while faults and notes go to report, each in the "path:line:"
    // form.
    if (readWhole(path, text) != 0) {
        fprintf(stderr, "m3dview : %s illisible : %s\n", path.c_str(), strerror(errno));
        return 2;
    }
    FileFault fault;
    if (readM3d(text, out.scene, fault) != 0) {
        fprintf(report, "%s:%d: erreur : %s\n", path.c_str(), fault.line, fault.message.c_str());
        return 1;
    }
    // Notes such as a duplicate or unknown material do not make the file faulty; they are printed
    // even when load returns 0.
    for (const auto& note : out.scene.notes)
        fprintf(report, "%s:%d: note : %s\n", path.c_str(), note.first, note.second.c_str());
    // The .box path is the .m3d name with its extension replaced, or ".box" appended when the name
    // does not end in .m3d: "scene.txt" gives "scene.txt.box".
    out.boxPath = withExtension(path, ".m3d", ".box");
    // A missing .box file is not a fault: the scene is then drawn or checked without boxes.
    if (exists(out.boxPath)) {
        // text is reused for the .box contents, since the .m3d text is no longer needed once
        // readM3d has returned.
        if (readWhole(out.boxPath, text) != 0) {
            fprintf(stderr, "m3dview : %s illisible : %s\n", out.boxPath.c_str(), strerror(errno));
            return 2;
        }
        if (readBoxFile(text, out.boxes, fault) != 0) {
            fprintf(report, "%s:%d: erreur : %s\n", out.boxPath.c_str(), fault.line, fault.message.c_str());
            return 1;
        }
        out.hasBoxes = true;
    }
    return 0;
}

// Always returns 2, so callers can return its result straight away.
int usageError(const std::string& message) {
    fprintf(stderr, "m3dview : %s\n%s(m3dview --help : l'aide)\n", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int runM3dview(int argc, char** argv) {
    bool check = false, png = false, optionsEnded = false;
    std::string output;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An empty argument, a lone "-", and anything after "--" are taken as file names; "-" is
        // then read as a file of that name.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            printf("%s%s", kUsage, kHelp);
            return 0;
        } else if (arg == "--version") {
            printf("m3dview %s\n", M3DVIEW_VERSION);
            return 0;
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--png") {
            png = true;
        } else if (arg == "-o") {
            // -o takes the next argument as the name even when it begins with '-'.
            if (i + 1 >= argc) return usageError("-o sans nom de fichier");
            output = argv[++i];
            if (output.empty()) return usageError("-o avec un nom vide");
        } else {
            return usageError("option inconnue : " + arg);
        }
    }
    // These checks run only after the whole line is parsed, so options may come before or after
    // the files.
    if (files.empty()) return usageError("aucun fichier .m3d");
    if (check && (png || !output.empty())) return usageError("--check ne dessine rien : sans --png ni -o");
    if (!output.empty() && files.size() > 1) return usageError("-o ne nomme l'image que d'un seul fichier");

    // status keeps the worst result across files, and each failing file is skipped rather than
    // stopping the run: a faulty file (1) followed by an unreadable one (2) ends with 2.
    int status = 0;
    for (const std::string& path : files) {
        Loaded loaded;
        // Faults and notes go to stdout here, next to the check and image lines.
        int result = load(path, loaded, stdout);
        if (result != 0) {
            status = std::max(status, result);
            continue;
        }
        const M3dScene& s = loaded.scene;
        // --check prints the counts of a sound file and draws nothing.
        if (check) {
            printf("%s : sain : %zu materiaux, %zu maillages, %d sommets, %d faces", path.c_str(),
                   s.materials.size(), s.meshes.size(), s.vertexCount(), s.polygonCount());
            if (s.hasTree)
                printf(", arbre de collision de %zu spheres et %zu boites orientees", s.spheres.size(),
                       s.orientedBoxes.size());
            printf("\n");
            if (loaded.hasBoxes)
                printf("%s : sain : %zu boites, %zu liens\n", loaded.boxPath.c_str(), loaded.boxes.boxes.size(),
                       loaded.boxes.links.size());
            continue;
        }
        // An empty path means that picture is not wanted; drawPicture gets one or both.
        std::string svgPath, pngPath;
        if (output.empty()) {
            svgPath = withExtension(path, ".m3d", ".svg");
            if (png) pngPath = withExtension(path, ".m3d", ".png");
        } else if (endsWithIgnoringCase(output, ".png")) {
            pngPath = output;
        } else {
            svgPath = output;
            // "-o pic --png" writes the SVG as "pic" and the PNG as "pic.png"; "-o pic.svg --png"
            // gives "pic.svg" and "pic.png".
            if (png) pngPath = withExtension(output, ".svg", ".png");
        }
        std::string error;
        // The box file is passed only when it was read; the legend shows the file name without its
        // folders.
        if (drawPicture(s, loaded.hasBoxes ? &loaded.boxes : nullptr, baseName(path), svgPath, pngPath, error) != 0) {
            fprintf(stderr, "m3dview : image impossible a ecrire : %s\n", error.c_str());
            // A picture that cannot be written counts as 2, the same as an unreadable file.
            status = 2;
            continue;
        }
        for (const std::string& written : {svgPath, pngPath})
            if (!written.empty()) printf("image : %s\n", written.c_str());
    }
    fflush(stdout);
    return status;
}
