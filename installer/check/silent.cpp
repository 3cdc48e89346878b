// Message boxes in silent mode: they show nothing and leave the condition as
// it was, so an If right after one tests an earlier result unless IsSilent
// was tested around it, or every way into its section tests it first.
#include "checker.h"
#include "../base/text.h"
#include <algorithm>

namespace scriptcheck {

// Whether line i of the section that starts at header runs where IsSilent was
// tested: just after it, or inside an If (or its Else) that follows it.
// An If whose true lines end the section (Return, quit, quiterr) leaves the
// rest of the section to runs where it was false: after "IsSilent, If,
// Return, Endif" the lines below run only when not silent.
bool Checker::silentTestedAt(size_t f, size_t header, size_t i) const {
    const ScriptFile& file = files[f];
    struct Open {
        int test;          // the command before the If
        bool inElse;       // its Else was met
        bool trueLeaves;   // its lines for true end the section
    };
    std::vector<Open> open;
    int silentTests = 0, previous = -1;
    bool silentLeft = false;  // a silent run has left the section above
    for (size_t j = header + 1; j < i; j++) {
        const LineInfo& info = file.lines[j];
        if (info.comment || info.header) continue;
        if (info.code == CmdIf) {
            open.push_back({previous, false, false});
            if (previous == CmdIsSilent) silentTests++;
        } else if (info.code == CmdElse && !open.empty()) {
            open.back().inElse = true;
        } else if (info.code == CmdEndif && !open.empty()) {
            if (open.back().test == CmdIsSilent) {
                silentTests--;
                if (open.back().trueLeaves && open.size() == 1) silentLeft = true;
            }
            open.pop_back();
        } else if ((info.code == CmdReturn || info.code == CmdQuit || info.code == CmdQuiterr) && !open.empty() &&
                   !open.back().inElse) {
            open.back().trueLeaves = true;
        }
        previous = info.code;
    }
    return previous == CmdIsSilent || silentTests > 0 || silentLeft;
}

// Whether every line that runs the section at header (goto, Include,
// ParseFile, ApplyOnFiles) runs it where IsSilent was tested, or from a
// section that is itself reached only so.
bool Checker::reachedOnlyAfterSilentTest(size_t f, size_t header, std::set<std::pair<size_t, size_t>>& seen) const {
    if (!seen.insert({f, header}).second) return true;  // a loop adds no caller of its own
    std::string_view name = files[f].headerName(header);
    // setup runs these itself, in every mode
    if (f == 0 && (textEqualNoCase(name, "Setup") || textEqualNoCase(name, "Uninstall"))) return false;
    bool called = false;
    for (const LineRef& run : sectionRuns) {
        size_t g = run.file, i = run.line;
        if (files[g].role == RoleData) continue;
        const LineInfo& info = files[g].lines[i];
        int arg = info.code == CmdGoto ? 0 : 1;
        std::string section;
        if (!literalValue(g, i, arg, &section) || !textEqualNoCase(section, name)) continue;
        std::vector<size_t> targets = info.code == CmdInclude ? includedFiles(g, i) : std::vector<size_t>(1, g);
        if (std::find(targets.begin(), targets.end(), f) == targets.end()) continue;
        called = true;
        if (!silentTestedAt(g, info.section(), i) && !reachedOnlyAfterSilentTest(g, info.section(), seen)) return false;
    }
    return called;
}

void Checker::checkSilentBoxes(size_t f, size_t header) {
    const ScriptFile& file = files[f];
    std::set<std::pair<size_t, size_t>> seen;
    if (reachedOnlyAfterSilentTest(f, header, seen)) return;
    size_t end = sectionEnd(file, header);
    for (size_t i = header + 1; i < end; i++) {
        const LineInfo& info = file.lines[i];
        if (info.comment || info.header) continue;
        const CommandRow* row = info.code >= 0 ? commandRow(info.code) : nullptr;
        if (row && (row->traits & TraitSilentKeepsCondition) && !silentTestedAt(f, header, i)) {
            for (size_t j = i + 1; j < end; j++) {
                const LineInfo& next = file.lines[j];
                if (next.comment || next.header || next.code < 0 || next.code == CmdEndif) continue;
                if (next.code == CmdIf) {
                    warning(f, i,
                            std::string("in silent mode ") + row->word +
                                " shows nothing and leaves the condition as it was, so the If at line " +
                                std::to_string(lineOf(f, j)) + " tests an earlier result (test IsSilent first)");
                }
                const CommandRow* nextRow = commandRow(next.code);
                if (next.code == CmdIf || next.code == CmdElse ||
                    (nextRow->traits & (TraitCondition | TraitRunsSection)))
                    break;
            }
        }
    }
}

}  // namespace scriptcheck
