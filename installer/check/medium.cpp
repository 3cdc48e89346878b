// What the script takes from its medium: the files and folders that copies,
// moves, tree copies, the licence and the runtime's configuration read from
// the source folder must be there, under the names the script writes.
#include "checker.h"
#include "../base/text.h"
#include "../platform/files.h"

namespace scriptcheck {

namespace {

enum MediumLookup { MediumFound, MediumOtherCase, MediumMissing, MediumNotAFile, MediumNotAFolder };

// Looks path up below the checked folder one name at a time, as a file system
// that tells letter case apart would, and notes the names as the folder has
// them where only another case matches.
MediumLookup lookOnMedium(const std::string& path, bool wantFolder, std::string* asFound) {
    std::string dir;
    asFound->clear();
    bool otherCase = false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(start, end - start);
        bool last = path.find_first_not_of("\\/", end) == std::string::npos;
        start = end + 1;
        if (name.empty() || name == ".") {
            if (last) break;
            continue;
        }
        std::string joined = dir.empty() ? name : dir + "\\" + name;
        if (name == "..") {  // a folder above the medium: not looked into
            dir = joined;
            *asFound = asFound->empty() ? name : *asFound + "\\" + name;
            if (last) break;
            continue;
        }
        PlatDirList* list = platOpenDir(dir.empty() ? "." : dir.c_str());
        if (!list) return MediumMissing;
        PlatDirEntry entry;
        std::string exact, folded;
        bool exactIsDir = false, foldedIsDir = false;
        while (platReadDir(list, &entry)) {
            if (name == entry.name) {
                exact = entry.name;
                exactIsDir = entry.isDir != 0;
            } else if (folded.empty() && textEqualNoCase(name, entry.name)) {
                folded = entry.name;
                foldedIsDir = entry.isDir != 0;
            }
        }
        platCloseDir(list);
        if (exact.empty() && folded.empty()) return MediumMissing;
        bool found = !exact.empty();
        const std::string& real = found ? exact : folded;
        bool isDir = found ? exactIsDir : foldedIsDir;
        otherCase = otherCase || !found;
        *asFound = asFound->empty() ? real : *asFound + "\\" + real;
        dir = dir.empty() ? real : dir + "\\" + real;
        if (last) {
            if (wantFolder && !isDir) return MediumNotAFolder;
            if (!wantFolder && isDir) return MediumNotAFile;
            break;
        }
        if (!isDir) return MediumMissing;
    }
    return otherCase ? MediumOtherCase : MediumFound;
}

// path joined below folder ("." or "" adds nothing).
std::string below(const std::string& folder, const std::string& path) {
    if (folder.empty() || folder == "." || folder == ".\\" || folder == "./") return path;
    char end = folder.back();
    return (end == '\\' || end == '/') ? folder + path : folder + "\\" + path;
}

}  // namespace

bool Checker::literalValue(size_t f, size_t i, int a, std::string* value) const {
    const LineInfo& info = files[f].lines[i];
    if (!info.given[a]) return false;
    if (!info.bare[a]) {
        *value = std::string(files[f].token(i, a));
        return true;
    }
    return oneLiteralDefinition(files[f].token(i, a), value);
}

bool Checker::oneLiteralDefinition(std::string_view name, std::string* value) const {
    if (setByCommands.count(lowerAsciiText(std::string(name)))) return false;
    IndexRange found = definitionsNamed(name);
    if (found.empty()) return false;
    for (size_t d : found) {
        const Definition& definition = definitions[d];
        if (!definition.literal || (d != found[0] && textOf(definition) != textOf(definitions[found[0]]))) return false;
    }
    *value = std::string(textOf(definitions[found[0]]));
    return true;
}

// SRCDIR is the checked folder unless the script sets it, once, to a quoted
// relative folder; "" when the script makes it something this check cannot know.
std::string Checker::sourceFolder() const {
    IndexRange found = definitionsNamed("SRCDIR");
    if (found.empty()) return ".";
    std::string value;
    if (!oneLiteralDefinition("SRCDIR", &value) || !isRelativePath(value)) return "";
    return value;
}

void Checker::collectMediumTests() {
    // a name that some Exist line tests may be missing on purpose: the script
    // copies it only where it is
    for (size_t f = 0; f < files.size(); f++) {
        if (files[f].role == RoleData) continue;
        for (size_t i = 0; i < files[f].lines.size(); i++) {
            const LineInfo& info = files[f].lines[i];
            std::string name;
            if (info.runs && info.code == CmdExist && literalValue(f, i, 0, &name)) testedByExist.insert(sameFileKey(name));
        }
    }
}

void Checker::checkMedium(size_t f, size_t i) {
    const LineInfo& info = files[f].lines[i];
    if (!info.runs || files[f].firstCD < i) return;  // after a CD, relative names are not followed
    std::string name;
    bool fromSource = true;  // relative to SRCDIR, else to the working folder (the setup folder)
    bool folder = false;
    switch (info.code) {
    case CmdCopy:
    case CmdMove:
    case CmdCopyS:
    case CmdMoveS:
        if (!literalValue(f, i, 0, &name)) return;
        break;
    case CmdCopyDir2Dest:
        if (!literalValue(f, i, 0, &name)) return;
        folder = true;
        break;
    case CmdShowFile:
        if (!literalValue(f, i, 0, &name)) return;
        fromSource = false;
        break;
    case CmdImportOldVexa:
        name = "qolt.ini";  // the runtime's configuration of this release, copied when none is installed
        break;
    default:
        return;
    }
    if (name.find_first_not_of("\\/") == std::string::npos || !isRelativePath(name)) return;
    std::string root = fromSource ? sourceFolder() : ".";
    if (root.empty()) return;
    std::string path = below(root, name);
    if (!isRelativePath(path) || testedByExist.count(sameFileKey(path)) || appended.count(sameFileKey(path))) return;
    std::string asFound;
    std::string word = commandRow(info.code)->word;
    std::string place = !fromSource ? "the setup folder" : root == "." ? "the source folder" : "the source folder " + root;
    std::string named = word + " names the " + (folder ? "folder" : "file") + " \"" + name + "\"";
    switch (lookOnMedium(path, folder, &asFound)) {
    case MediumFound:
        break;
    case MediumOtherCase:
        warning(f, i,
                named + ", which " + place + " has only as \"" + asFound +
                    "\" (another letter case): found where names ignore case, missing where they do not");
        break;
    case MediumMissing:
        if (info.code == CmdImportOldVexa)
            error(f, i, "ImportOldVexa copies qolt.ini from " + place + " when none is installed, and there is none");
        else
            error(f, i, named + ", which " + place + " does not have");
        break;
    case MediumNotAFile:
        error(f, i, named + ", which is a folder in " + place);
        break;
    case MediumNotAFolder:
        error(f, i, named + ", which is a file in " + place);
        break;
    }
}

}  // namespace scriptcheck
