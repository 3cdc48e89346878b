// The .m3d and .box readers. Each reads line by line and stops at the first
// line that breaks the file's structure.
#include "m3dfile.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

// Sum over all meshes, used both by the --check summary and by the trailer's count of vertex
// lines.
int M3dScene::vertexCount() const {
    int n = 0;
    for (const M3dMesh& m : meshes) n += (int)m.vertices.size();
    return n;
}

int M3dScene::polygonCount() const {
    int n = 0;
    for (const M3dMesh& m : meshes) n += (int)m.polygons.size();
    return n;
}

namespace {

// The file's lines without their line ends (LF or CR LF); complete is false
// when the last line has no line end.
std::vector<std::string> splitLines(const std::string& text, bool& complete) {
    // For example, "a\r\nb" gives {"a", "b"} with complete false, and "a\n" gives {"a"} with
    // complete true, because the loop stops once pos reaches the end, leaving no empty last line.
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        pos = end + 1;
    }
    // Empty text gives no lines and counts as complete, so the reader, not this check, reports it.
    complete = text.empty() || text.back() == '\n';
    return lines;
}

// A line shorter than prefix compares unequal and gives false.
bool startsWith(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

// Whitespace-separated decimal integers of a line; false when the line holds
// anything else or a value outside [low, high].
bool decimals(const std::string& line, std::vector<int64_t>& out, int64_t low = INT32_MIN, int64_t high = INT32_MAX) {
    out.clear();
    const char* p = line.c_str();
    while (*p) {
        if (*p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        const char* start = p;
        // Only a minus sign may come before the digits: "+5", a lone "-" and "5x" are all refused.
        if (*p == '-') ++p;
        if (*p < '0' || *p > '9') return false;
        while (*p >= '0' && *p <= '9') ++p;
        // A number must be followed by a blank or the end of the line, so "12,3" fails here.
        if (*p && *p != ' ' && *p != '\t') return false;
        errno = 0;
        // strtoll parses the same digits again; ERANGE catches values beyond long long, and the
        // bounds catch the rest: with the default bounds, "4294967296" is refused.
        long long v = strtoll(start, nullptr, 10);
        if (errno == ERANGE || v < low || v > high) return false;
        out.push_back(v);
    }
    return true;
}

// Whitespace-separated hexadecimal values of at most 8 digits.
bool hexadecimals(const std::string& line, std::vector<uint32_t>& out) {
    out.clear();
    const char* p = line.c_str();
    while (*p) {
        if (*p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        const char* start = p;
        while (isxdigit((unsigned char)*p)) ++p;
        // There is no sign and no "0x" prefix: in "0x1F" the 'x' stops the digits and the value is
        // refused. Eight digits at most always fit in uint32_t.
        if (p == start || p - start > 8 || (*p && *p != ' ' && *p != '\t')) return false;
        out.push_back((uint32_t)strtoul(start, nullptr, 16));
    }
    return true;
}

// A line as shown in a message: at most 60 characters, control characters
// (a binary file read as text) shown as '?'.
std::string quoted(const std::string& line) {
    // A line of 80 characters is shown as its first 60 followed by "...", all within double
    // quotes.
    std::string shown = line.size() > 60 ? line.substr(0, 60) + "..." : line;
    for (char& c : shown)
        if ((unsigned char)c < 0x20 || c == 0x7F) c = '?';
    return "\"" + shown + "\"";
}

// Shared cursor of both readers: lines are consumed in order through at, the index of the current
// line, and every fault is written to the caller's FileFault.
struct Reader {
    std::vector<std::string> lines;
    size_t at = 0;
    FileFault* fault;

    bool atEnd() const { return at >= lines.size(); }
    const std::string& line() const { return lines[at]; }
    int lineNumber() const { return (int)at + 1; }
    // Records the fault at the current line; returns false for the caller to return.
    bool fail(const std::string& message) {
        fault->line = lineNumber();
        fault->message = message;
        return false;
    }
    // For faults that belong to a line other than the current one: a trailer count, the start of a
    // link pair, or the last line of a cut file.
    bool failAt(int lineNo, const std::string& message) {
        fault->line = lineNo;
        fault->message = message;
        return false;
    }
};

// --- .m3d

struct M3dReader : Reader {
    M3dScene* scene;
    // Maps a material name to the index of the first material in scene->materials with that name.
    std::map<std::string, int> materialIndex;
    // Makes an unknown material name give one note, however many material lines use it.
    std::map<std::string, bool> toldMissing;
    // Bounds the recursion of readNode: nodes at depths 0 to 2000 are accepted, and a deeper chain
    // fails with a fault.
    int treeDepthLimit = 2000;

    void note(int lineNo, const std::string& text) { scene->notes.push_back({lineNo, text}); }

    bool endOfFileIn(const char* what) {
        return fail(std::string("fin du fichier dans ") + what + " (fichier coupe ?)");
    }

    bool readMaterial() {
        const std::string& header = line();
        // The header is "material <name> {": 9 characters before the name and 2 after, so 11 is
        // the shortest form, the one with an empty name. For "material red {", substr(9, 3) gives
        // "red".
        if (header.size() < 11 || header.compare(header.size() - 2, 2, " {") != 0)
            return fail("en-tete de materiau attendu sous la forme \"material <nom> {\" : " + quoted(header));
        M3dMaterial m;
        m.name = header.substr(9, header.size() - 11);
        m.line = lineNumber();
        // Names with a space are refused because a mesh tells its material lines from its face
        // lines by the absence of a space.
        if (m.name.find(' ') != std::string::npos)
            return fail("nom de materiau avec une espace : " + quoted(m.name));
        ++at;
        if (atEnd()) return endOfFileIn("un bloc material");
        // "color " plus six hexadecimal digits is exactly 12 characters.
        if (!startsWith(line(), "color ") || line().size() != 12)
            return fail("ligne \"color rrggbb\" attendue apres l'en-tete du materiau : " + quoted(line()));
        for (size_t k = 6; k < 12; ++k)
            if (!isxdigit((unsigned char)line()[k])) return fail("couleur non hexadecimale : " + quoted(line()));
        m.color = (uint32_t)strtoul(line().c_str() + 6, nullptr, 16);
        ++at;
        // textured: a texture line was read; typed: a TRANSPARENCY line was read; light: "type
        // LIGHT" was read, and after it only "}" may come.
        bool textured = false, typed = false, light = false;
        for (;; ++at) {
            if (atEnd()) return endOfFileIn("un bloc material");
            const std::string& l = line();
            if (l == "}") break;
            if (light) return fail("rien ne suit \"type LIGHT\" dans un materiau, sauf \"}\" : " + quoted(l));
            if (startsWith(l, "texture ")) {
                // At most one texture line, and it must come before any type line.
                if (textured || typed)
                    return fail("ligne texture en trop ou apres une ligne type : " + quoted(l));
                if (l.size() == 8) return fail("ligne texture sans nom de fichier");
                m.texture = l.substr(8);
                textured = true;
            } else if (l == "type LIGHT") {
                if (textured) return fail("un materiau texture n'a pas de ligne \"type LIGHT\"");
                light = true;
            } else if (startsWith(l, "type TRANSPARENCY")) {
                if (typed) return fail("seconde ligne type TRANSPARENCY");
                std::string number = l.substr(17);
                // A bare "type TRANSPARENCY" is allowed only after a texture and sets colorKey
                // without a value.
                if (number.empty()) {
                    if (!textured)
                        return fail("\"type TRANSPARENCY\" sans valeur dans un materiau sans texture");
                    m.colorKey = true;
                } else {
                    std::vector<int64_t> v;
                    if (number[0] == ' ' || number[0] == '-' || !decimals(number, v, 0, 255) || v.size() != 1)
                        return fail("transparence hors de 0 a 255 : " + quoted(l));
                    // With a value from 0 to 255, a textured material also gets colorKey.
                    m.transparency = (int)v[0];
                    if (textured) m.colorKey = true;
                }
                typed = true;
            } else {
                return fail("ligne inconnue dans un materiau : " + quoted(l));
            }
        }
        // Every material ends with either a texture or "type LIGHT".
        if (!textured && !light) return fail("un materiau sans texture finit par \"type LIGHT\"");
        ++at;  // the closing line
        // A duplicate is still stored, but materialIndex keeps the first, so mesh lines naming it
        // resolve to the first.
        if (materialIndex.count(m.name))
            note(m.line, "second materiau nomme " + quoted(m.name) + " : les maillages designent le premier");
        else
            materialIndex[m.name] = (int)scene->materials.size();
        scene->materials.push_back(m);
        return true;
    }

    bool readMesh() {
        const std::string& header = line();
        // The header is "mesh <name> {": 5 characters before the name and 2 after. Unlike a
        // material name, a mesh name may hold spaces.
        if (header.size() < 7 || header.compare(header.size() - 2, 2, " {") != 0)
            return fail("en-tete de maillage attendu sous la forme \"mesh <nom> {\" : " + quoted(header));
        M3dMesh mesh;
        mesh.name = header.substr(5, header.size() - 7);
        mesh.line = lineNumber();
        ++at;
        if (atEnd()) return endOfFileIn("un bloc mesh");
        std::vector<int64_t> v;
        // The centre line starts with a blank and holds six integers, of which only the first
        // three are kept.
        if (line().empty() || line()[0] != ' ' || !decimals(line(), v) || v.size() != 6)
            return fail("ligne du centre attendue : \" x y z  0 0 0\" : " + quoted(line()));
        for (int a = 0; a < 3; ++a) mesh.center[a] = (int32_t)v[a];
        ++at;
        // -2: no material line yet; -1: a name without a material block; otherwise the index into
        // scene->materials. Each face takes the value current when it is read.
        int material = -2;  // no material line yet
        for (;; ++at) {
            if (atEnd()) return endOfFileIn("un bloc mesh");
            const std::string& l = line();
            if (l == "}") break;
            // A leading blank marks a vertex line; every vertex must come before the first
            // material line.
            if (!l.empty() && l[0] == ' ') {
                if (material != -2) return fail("sommet apres les faces du maillage " + quoted(mesh.name));
                if (!decimals(l, v) || v.size() != 3)
                    return fail("sommet attendu : trois entiers : " + quoted(l));
                mesh.vertices.push_back({(int32_t)v[0], (int32_t)v[1], (int32_t)v[2]});
            } else if (l.find(' ') == std::string::npos) {
                // a material line: names hold no spaces, polygons do
                auto found = materialIndex.find(l);
                // An empty line also counts as a material line, and its empty name is never found,
                // so its faces get -1.
                material = found == materialIndex.end() ? -1 : found->second;
                if (material == -1 && !toldMissing[l]) {
                    toldMissing[l] = true;
                    note(lineNumber(), l.empty() ? "faces sans materiau (ligne de materiau vide) : couleur par defaut"
                                                 : "materiau " + quoted(l) +
                                                       " sans bloc material (faces sans materiau de la scene) : "
                                                       "couleur par defaut");
                }
            } else {
                // A line with a space and no leading blank is a face, and it is accepted only
                // after some material line.
                if (material == -2) return fail("face avant toute ligne de materiau : " + quoted(l));
                if (!decimals(l, v) || (v.size() != 9 && v.size() != 12))
                    return fail("face attendue : 3 ou 4 fois \"sommet u v\" : " + quoted(l));
                M3dPolygon p;
                // 9 integers give a triangle and 12 a quadrangle, each corner being the triple
                // "vertex u v".
                p.corners = (int)v.size() / 3;
                p.material = material;
                p.line = lineNumber();
                for (int k = 0; k < p.corners; ++k) {
                    int64_t index = v[3 * k], u = v[3 * k + 1], w = v[3 * k + 2];
                    // Indexes this mesh's own vertices: with 4 vertices, only 0 to 3 are accepted.
                    if (index < 0 || index >= (int64_t)mesh.vertices.size())
                        return fail("sommet " + std::to_string(index) + " hors du maillage " + quoted(mesh.name) +
                                    " (" + std::to_string(mesh.vertices.size()) + " sommets)");
                    // Texture coordinates must fit in a signed 16-bit value.
                    if (u < -32768 || u > 32767 || w < -32768 || w > 32767)
                        return fail("coordonnee de texture hors de -32768 a 32767 : " + quoted(l));
                    p.vertex[k] = (int)index;
                    p.u[k] = (int)u;
                    p.v[k] = (int)w;
                }
                mesh.polygons.push_back(p);
            }
        }
        ++at;
        scene->meshes.push_back(std::move(mesh));
        return true;
    }

    // One node of the sphere tree; ancestors are the spheres above it.
    bool readNode(int depth, std::vector<M3dSphere>& ancestors) {
        // The depth is checked first, so a deep chain of "Sph" nodes stops here before the stack
        // grows further.
        if (depth > treeDepthLimit) return fail("arbre de collision trop profond");
        if (atEnd()) return endOfFileIn("l'arbre de collision");
        if (line() != "Sph") return fail("\"Sph\" attendu en tete d'un noeud de l'arbre : " + quoted(line()));
        ++at;
        if (atEnd()) return endOfFileIn("l'arbre de collision");
        std::vector<int64_t> v;
        if (line().empty() || line()[0] != ' ' || !decimals(line(), v) || v.size() != 4)
            return fail("sphere attendue : \" x y z rayon\" : " + quoted(line()));
        if (v[3] < 0) return fail("rayon de sphere negatif : " + quoted(line()));
        // Each sphere records its depth, and leaf stays false unless its node holds "Obb".
        M3dSphere s{{(int32_t)v[0], (int32_t)v[1], (int32_t)v[2]}, (int32_t)v[3], depth, false};
        // An index is kept rather than a reference because the children push more spheres; the
        // spheres end up in pre-order.
        size_t sphereIndex = scene->spheres.size();
        scene->spheres.push_back(s);
        ++at;
        if (atEnd()) return endOfFileIn("l'arbre de collision");
        if (line() != "(") return fail("\"(\" attendu apres la sphere : " + quoted(line()));
        ++at;
        if (atEnd()) return endOfFileIn("l'arbre de collision");
        // ancestors includes this node's own sphere, so each box is checked against its leaf's
        // sphere and every sphere above it.
        ancestors.push_back(s);
        // A node is either a leaf, with "Obb" and box lines up to ")", or an inner node with
        // exactly two children separated by "|".
        if (line() == "Obb") {
            scene->spheres[sphereIndex].leaf = true;
            ++at;
            int boxes = 0;
            for (;; ++at) {
                if (atEnd()) return endOfFileIn("l'arbre de collision");
                if (line() == ")") break;
                if (line().empty() || line()[0] != ' ' || !decimals(line(), v) || v.size() != 12)
                    return fail("boite orientee attendue : 12 entiers (centre, trois demi-axes) : " + quoted(line()));
                M3dOrientedBox b;
                for (int a = 0; a < 3; ++a) b.center[a] = (int32_t)v[a];
                for (int k = 0; k < 3; ++k)
                    for (int a = 0; a < 3; ++a) b.halfAxis[k][a] = (int32_t)v[3 + 3 * k + a];
                for (const M3dSphere& outer : ancestors) {
                    double d2 = 0;
                    for (int a = 0; a < 3; ++a) d2 += std::pow((double)b.center[a] - outer.center[a], 2);
                    // The slack is relative plus 1.5 units: with radius 100, a centre up to
                    // 101.5001 from the sphere's centre is accepted.
                    if (std::sqrt(d2) > outer.radius * (1 + 1e-6) + 1.5)
                        return fail("centre de boite hors de la sphere de son noeud (ligne de la sphere : rayon " +
                                    std::to_string(outer.radius) + ")");
                }
                scene->orientedBoxes.push_back(b);
                ++boxes;
            }
            // A leaf must hold at least one box.
            if (boxes == 0) return fail("feuille de l'arbre sans boite");
        } else {
            if (!readNode(depth + 1, ancestors)) return false;
            if (atEnd()) return endOfFileIn("l'arbre de collision");
            if (line() != "|") return fail("\"|\" attendu entre les deux fils d'un noeud : " + quoted(line()));
            ++at;
            if (!readNode(depth + 1, ancestors)) return false;
            if (atEnd()) return endOfFileIn("l'arbre de collision");
            if (line() != ")") return fail("\")\" attendu apres le second fils d'un noeud : " + quoted(line()));
        }
        // The sphere is removed before returning, so the sibling node is not checked against it.
        ancestors.pop_back();
        ++at;  // the closing ")"
        return true;
    }

    bool readTree() {
        // Skips the "coll obb {" line that read() matched; the next line is only checked for its
        // shape, and its values are not kept.
        ++at;
        if (atEnd()) return endOfFileIn("l'arbre de collision");
        std::vector<int64_t> v;
        if (line().empty() || line()[0] != ' ' || !decimals(line(), v) || v.size() != 6)
            return fail("ligne \" 0 0 0 0 0 0\" attendue apres \"coll obb {\" : " + quoted(line()));
        ++at;
        std::vector<M3dSphere> ancestors;
        if (!readNode(0, ancestors)) return false;
        if (atEnd()) return endOfFileIn("l'arbre de collision");
        if (line() != "}") return fail("\"}\" attendu a la fin de l'arbre de collision : " + quoted(line()));
        ++at;
        // hasTree is set only once the whole tree and its closing "}" have been read.
        scene->hasTree = true;
        return true;
    }

    bool readTrailer() {
        static const char* const kForms[4] = {"#materials= %lld%n", "#meshes   = %lld%n", "#vertices = %lld (/%lld)%n",
                                              "#polygons = %lld (/%lld)%n"};
        static const char* const kShown[4] = {"#materials= n", "#meshes   = n", "#vertices = n (/n)",
                                               "#polygons = n (/n)"};
        int first = lineNumber();
        for (int k = 0; k < 4; ++k, ++at) {
            if (atEnd()) return endOfFileIn("les statistiques de fin");
            long long a = 0, b = 0;
            // %n is stored only when sscanf got through the whole form, so used stays -1 on a
            // mismatch; comparing it with the line length also refuses trailing text. "#vertices =
            // 120 (/4000)" gives a = 120 and b = 4000.
            int used = -1;
            const char* l = line().c_str();
            if (k < 2)
                sscanf(l, kForms[k], &a, &used);
            else
                sscanf(l, kForms[k], &a, &b, &used);
            if (used != (int)line().size())
                return fail(std::string("ligne de statistiques \"") + kShown[k] + "\" attendue : " + quoted(line()));
            // The four lines fill six values: k = 0 and 1 go to slots 0 and 1, while k = 2 goes to
            // slots 2 and 3 and k = 3 to slots 4 and 5.
            scene->statistics[k < 2 ? k : 2 * k - 2] = a;
            if (k >= 2) scene->statistics[2 * k - 1] = b;
        }
        struct Count { int64_t said, found; const char* what; };
        // Only the first number of the vertex and polygon lines is compared with the file; the
        // values after "/" are stored but not checked.
        const Count counts[4] = {{scene->statistics[0], (int64_t)scene->materials.size(), "blocs material"},
                                 {scene->statistics[1], (int64_t)scene->meshes.size(), "blocs mesh"},
                                 {scene->statistics[2], scene->vertexCount(), "lignes de sommet"},
                                 {scene->statistics[4], scene->polygonCount(), "lignes de face"}};
        for (int k = 0; k < 4; ++k)
            if (counts[k].said != counts[k].found)
                return failAt(first + k, "les statistiques annoncent " + std::to_string(counts[k].said) + " " +
                                             counts[k].what + ", le fichier en a " + std::to_string(counts[k].found));
        // The trailer must be the last thing in the file.
        if (!atEnd()) return fail("texte apres les statistiques de fin : " + quoted(line()));
        return true;
    }

    bool read() {
        // Sections only move forward: materials, then meshes, then at most one tree. A mesh may
        // not follow the tree, and a material may not follow either. The "#" trailer ends the read
        // in any section.
        enum Section { Materials, Meshes, Tree } section = Materials;
        while (!atEnd()) {
            const std::string& l = line();
            if (startsWith(l, "material ")) {
                if (section != Materials) return fail("bloc material apres les maillages ou l'arbre de collision");
                if (!readMaterial()) return false;
            } else if (startsWith(l, "mesh ")) {
                if (section == Tree) return fail("bloc mesh apres l'arbre de collision");
                section = Meshes;
                if (!readMesh()) return false;
            } else if (l == "coll obb {") {
                if (section == Tree) return fail("second arbre de collision");
                section = Tree;
                if (!readTree()) return false;
            } else if (startsWith(l, "#")) {
                return readTrailer();
            } else {
                return fail("ligne inattendue entre deux blocs : " + quoted(l));
            }
        }
        // Running out of lines without a trailer means the file was cut.
        return fail("statistiques de fin absentes (fichier coupe ?)");
    }
};

// --- .box

struct BoxReader : Reader {
    BoxFile* file;

    bool read() {
        std::vector<int64_t> v;
        // Structure: a count line, then nine lines per box, a blank line, and finally the link
        // pairs ending with "-1 -1".
        if (atEnd()) return fail("fichier vide : nombre de boites attendu");
        // The box count must be a single integer from 0 to 1000000.
        if (!decimals(line(), v, 0, 1000000) || v.size() != 1)
            return fail("nombre de boites attendu en premiere ligne : " + quoted(line()));
        int64_t count = v[0];
        ++at;
        std::vector<uint32_t> h;
        for (int64_t b = 0; b < count; ++b) {
            BoxRecord box;
            if (atEnd()) return fail("fin du fichier dans la boite " + std::to_string(b) + " (fichier coupe ?)");
            // The first box line holds " number radius", with any 32-bit number and a radius of 0
            // or more.
            if (!decimals(line(), v) || v.size() != 2 || v[1] < 0)
                return fail("ligne \" numero  rayon\" de la boite " + std::to_string(b) + " attendue : " +
                            quoted(line()));
            box.id = (int32_t)v[0];
            box.radius = (int32_t)v[1];
            ++at;
            if (atEnd()) return fail("fin du fichier dans la boite " + std::to_string(b) + " (fichier coupe ?)");
            if (!hexadecimals(line(), h) || h.size() != 3)
                return fail("centre de la boite " + std::to_string(b) + " attendu : trois valeurs hexadecimales : " +
                            quoted(line()));
            // The hexadecimal centre values are cast to int32_t.
            for (int a = 0; a < 3; ++a) box.center[a] = (int32_t)h[a];
            ++at;
            for (int f = 0; f < 6; ++f, ++at) {
                if (atEnd()) return fail("fin du fichier dans la boite " + std::to_string(b) + " (fichier coupe ?)");
                // Each plane line holds three normal components of at most 16 bits each, followed
                // by a 32-bit distance.
                if (!hexadecimals(line(), h) || h.size() != 4 || h[0] > 0xFFFF || h[1] > 0xFFFF || h[2] > 0xFFFF)
                    return fail("plan " + std::to_string(f) + " de la boite " + std::to_string(b) +
                                " attendu : normale (3 x 16 bits) et distance en hexadecimal : " + quoted(line()));
                // The 16 bits are read as signed: 0xC000 gives -16384 and 0x4000 gives 16384,
                // which boxShape turns into -1.0 and 1.0.
                for (int a = 0; a < 3; ++a) box.normal[f][a] = (int16_t)(uint16_t)h[a];
                box.offset[f] = (int32_t)h[3];
            }
            file->boxes.push_back(box);
        }
        // The blank line between the boxes and the links is required.
        if (atEnd()) return fail("ligne vide attendue apres la derniere boite (fichier coupe ?)");
        if (!line().empty()) return fail("ligne vide attendue apres la derniere boite : " + quoted(line()));
        ++at;
        // the links: pairs "i j" up to the pair -1 -1
        int pending = -2, pendingLine = 0;
        for (; !atEnd(); ++at) {
            if (!decimals(line(), v)) return fail("liens attendus : paires d'entiers : " + quoted(line()));
            for (int64_t x : v) {
                if (pending == -2) {
                    pending = (int)x;
                    pendingLine = lineNumber();
                    continue;
                }
                int i = pending, j = (int)x;
                pending = -2;
                // "-1 -1" ends the links and must be on the file's last line.
                if (i == -1 && j == -1) {
                    ++at;
                    if (!atEnd()) return fail("texte apres la fin \"-1 -1\" des liens : " + quoted(line()));
                    return true;
                }
                // With count 4, "3 0" is accepted, while "0 0", "2 3" and "4 1" are refused.
                if (i < 0 || j < 0 || i >= count || j >= i)
                    return failAt(pendingLine, "lien " + std::to_string(i) + " " + std::to_string(j) +
                                                   " invalide : il faut 0 <= j < i < " + std::to_string(count));
                file->links.push_back({i, j});
            }
        }
        // The lines ran out before the "-1 -1" terminator.
        return fail("fin \"-1 -1\" des liens absente (fichier coupe ?)");
    }
};

}  // namespace

namespace {
// Reads the lines of text with a reader of either file; a text whose last
// line has no line end was cut.
template <class Reader>
int readLines(Reader& r, const std::string& text, FileFault& fault) {
    bool complete;
    r.lines = splitLines(text, complete);
    r.fault = &fault;
    // Structural faults are reported first; a cut last line is reported only when everything
    // before it reads correctly, and then at the file's last line.
    if (!r.read()) return -1;
    if (!complete) return r.failAt((int)r.lines.size(), "derniere ligne sans fin de ligne (fichier coupe ?)"), -1;
    return 0;
}
}  // namespace

int readM3d(const std::string& text, M3dScene& scene, FileFault& fault) {
    // The scene is reset, so nothing from an earlier call remains; after a fault it holds what was
    // read up to that fault.
    scene = M3dScene();
    M3dReader r;
    r.scene = &scene;
    return readLines(r, text, fault);
}

int readBoxFile(const std::string& text, BoxFile& file, FileFault& fault) {
    file = BoxFile();
    BoxReader r;
    r.file = &file;
    return readLines(r, text, fault);
}

// Builds a wireframe by intersecting every three of the six planes and keeping the intersections
// that lie inside all of them. For example, normals ±16384 along each axis with offsets 163840
// give d = 10 and the cube from -10 to 10: 8 corners, each on 3 planes, and 12 edges.
BoxShape boxShape(const BoxRecord& box) {
    BoxShape shape;
    double n[6][3], d[6];
    double reach = 1;
    for (int f = 0; f < 6; ++f) {
        // 16384 stands for 1.0, both in the normals and in the offsets.
        for (int a = 0; a < 3; ++a) n[f][a] = box.normal[f][a] / 16384.0;
        d[f] = box.offset[f] / 16384.0;
        // reach is at least 1 and grows with the largest distance, which widens the tolerance: in
        // the cube example reach is 10 and the tolerance 0.504.
        reach = std::max(reach, std::fabs(d[f]));
    }
    // normals are rounded to 1/16384: a corner lies within this of its planes
    double tolerance = 0.5 + reach * 4e-4;
    // onPlane[i] lists which planes lie within the tolerance of shape.corners[i].
    std::vector<std::array<int, 6>> onPlane;
    // Covers all 20 triples of the six planes.
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            for (int c = b + 1; c < 6; ++c) {
                const double* p = n[a];
                const double* q = n[b];
                const double* r = n[c];
                double det = p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                             p[2] * (q[0] * r[1] - q[1] * r[0]);
                // Triples with (nearly) parallel normals have no single meeting point and are
                // skipped.
                if (std::fabs(det) < 1e-6) continue;
                // Cramer's rule for n . x = -d over the three planes
                double rhs[3] = {-d[a], -d[b], -d[c]};
                std::array<double, 3> x;
                // Each coordinate is the determinant with column k replaced by rhs, divided by
                // det.
                for (int k = 0; k < 3; ++k) {
                    double m[3][3] = {{p[0], p[1], p[2]}, {q[0], q[1], q[2]}, {r[0], r[1], r[2]}};
                    for (int row = 0; row < 3; ++row) m[row][k] = rhs[row];
                    x[k] = (m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                            m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                            m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0])) /
                           det;
                }
                bool inside = true;
                std::array<int, 6> on{};
                for (int f = 0; f < 6 && inside; ++f) {
                    // A point lies outside plane f when n·x + d falls below -tolerance; the loop
                    // stops at the first such plane.
                    double value = n[f][0] * x[0] + n[f][1] * x[1] + n[f][2] * x[2] + d[f];
                    if (value < -tolerance) inside = false;
                    on[f] = std::fabs(value) <= tolerance;
                }
                if (!inside) continue;
                bool known = false;
                // A corner where more than three planes meet is found by several triples, so
                // points within tolerance of a stored corner are kept only once.
                for (const auto& c : shape.corners)
                    if (std::fabs(c[0] - x[0]) + std::fabs(c[1] - x[1]) + std::fabs(c[2] - x[2]) < tolerance)
                        known = true;
                if (known) continue;
                shape.corners.push_back(x);
                onPlane.push_back(on);
            }
    for (size_t i = 0; i < shape.corners.size(); ++i)
        for (size_t j = i + 1; j < shape.corners.size(); ++j) {
            int shared = 0;
            for (int f = 0; f < 6; ++f) shared += onPlane[i][f] && onPlane[j][f];
            // Two corners sharing two planes lie on the line where those planes meet, so they form
            // an edge; the cube's face diagonals share only one plane.
            if (shared >= 2) shape.edges.push_back({(int)i, (int)j});
        }
    // Fewer than 4 corners cannot enclose a volume, so the shape is returned empty.
    if (shape.corners.size() < 4) shape = BoxShape();
    return shape;
}
