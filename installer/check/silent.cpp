// Message boxes in silent mode: they show nothing and leave the condition as
// it was, so an If right after one tests an earlier result unless IsSilent
// was tested around it, or every way into its section tests it first.
#include "checker.h"
#include "../base/text.h"
#include <algorithm>

namespace scriptcheck {

namespace {

// Follows a section line by line and tells whether the line about to run
// runs where IsSilent was tested: just after it, or inside an If (or its
// Else) that follows it. An If whose true lines end the section (Return,
// quit, quiterr) leaves the rest of the section to runs where it was false:
// after "IsSilent, If, Return, Endif" the lines below run only when not silent.
class SilentGuard {
  public:
    bool tested() const { return previous == CmdIsSilent || silentTests > 0 || silentLeft; }
    void pass(const LineInfo& info) {
        if (info.comment || info.header) return;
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

  private:
    struct Open {
        int test;         // the command before the If
        bool inElse;      // its Else was met
        bool trueLeaves;  // its lines for true end the section
    };
    std::vector<Open> open;
    int silentTests = 0, previous = -1;
    bool silentLeft = false;  // a silent run has left the section above
};

}  // namespace

bool Checker::silentTestedAt(size_t f, size_t header, size_t i) const {
    SilentGuard guard;
    for (size_t j = header + 1; j < i; j++) guard.pass(files[f].lines[j]);
    return guard.tested();
}

// Whether every line that runs the section at header (goto, Include,
// ParseFile, ApplyOnFiles) runs it where IsSilent was tested, or from a
// section that is itself reached only so. Walked back from caller to caller
// with a list of its own, so that a long chain of sections needs no deep
// stack; a section met again (a loop) adds no caller of its own.
bool Checker::reachedOnlyAfterSilentTest(size_t f, size_t header) {
    if (!runsIndexed) {
        for (const LineRef& run : sectionRuns) {
            const LineInfo& info = files[run.file].lines[run.line];
            if (files[run.file].role == RoleData) continue;
            std::string section;
            if (literalValue(run.file, run.line, info.code == CmdGoto ? 0 : 1, &section))
                runsOfSection[lowerAsciiText(section)].push_back(run);
        }
        runsIndexed = true;
    }
    std::set<std::pair<size_t, size_t>> seen{{f, header}};
    std::vector<std::pair<size_t, size_t>> toSee{{f, header}};
    while (!toSee.empty()) {
        size_t sf = toSee.back().first, sh = toSee.back().second;
        toSee.pop_back();
        std::string name(files[sf].headerName(sh));
        // setup runs these itself, in every mode
        if (sf == 0 && (textEqualNoCase(name, "Setup") || textEqualNoCase(name, "Uninstall"))) return false;
        bool called = false;
        auto callers = runsOfSection.find(lowerAsciiText(name));
        if (callers != runsOfSection.end()) {
            for (const LineRef& run : callers->second) {
                size_t g = run.file, i = run.line;
                const LineInfo& info = files[g].lines[i];
                if (info.code == CmdInclude) {
                    std::vector<size_t> targets = includedFiles(g, i);
                    if (std::find(targets.begin(), targets.end(), sf) == targets.end()) continue;
                } else if (g != sf) {
                    continue;
                }
                called = true;
                if (silentTestedAt(g, info.section(), i)) continue;
                if (seen.insert({g, info.section()}).second) toSee.push_back({g, info.section()});
            }
        }
        if (!called) return false;
    }
    return true;
}

void Checker::checkSilentBoxes(size_t f, size_t header) {
    const ScriptFile& file = files[f];
    size_t end = sectionEnd(file, header);
    // the warnings the section's own lines give, then whether every way into
    // it tested IsSilent first (asked only when there is something to say)
    std::vector<std::pair<size_t, std::string>> found;
    SilentGuard guard;
    for (size_t i = header + 1; i < end; i++) {
        const LineInfo& info = file.lines[i];
        bool tested = guard.tested();
        guard.pass(info);
        if (info.comment || info.header) continue;
        const CommandRow* row = info.code >= 0 ? commandRow(info.code) : nullptr;
        if (row && (row->traits & TraitSilentKeepsCondition) && !tested) {
            for (size_t j = i + 1; j < end; j++) {
                const LineInfo& next = file.lines[j];
                if (next.comment || next.header || next.code < 0 || next.code == CmdEndif) continue;
                if (next.code == CmdIf) {
                    found.push_back({i, std::string("in silent mode ") + row->word +
                                            " shows nothing and leaves the condition as it was, so the If at line " +
                                            std::to_string(lineOf(f, j)) +
                                            " tests an earlier result (test IsSilent first)"});
                }
                const CommandRow* nextRow = commandRow(next.code);
                if (next.code == CmdIf || next.code == CmdElse ||
                    (nextRow->traits & (TraitCondition | TraitRunsSection)))
                    break;
            }
        }
    }
    if (found.empty() || reachedOnlyAfterSilentTest(f, header)) return;
    for (const auto& w : found) warning(f, w.first, w.second);
}

}  // namespace scriptcheck
