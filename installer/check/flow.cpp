// Loops between sections: a section that goto, Include, ParseFile or
// ApplyOnFiles run again before it ends nests setup deeper each time round,
// until the run fails ("nested too deep"); a ParseFile whose section appends
// to the file being read never reaches its end.
#include "checker.h"
#include "../base/text.h"
#include <algorithm>

namespace scriptcheck {

namespace {

struct Edge {
    size_t to;          // the node run
    size_t file, line;  // the line that runs it
    bool conditional;   // inside If or Else, or run only for what a search finds
};

}  // namespace

void Checker::checkLoops() {
    // nodes: the sections that start in script and language files
    std::vector<std::pair<size_t, size_t>> nodes;  // file, header line, in that order
    // the node of a header line, or kNone
    auto nodeOf = [&nodes](size_t f, size_t header) {
        auto it = std::lower_bound(nodes.begin(), nodes.end(), std::make_pair(f, header));
        return it != nodes.end() && *it == std::make_pair(f, header) ? static_cast<size_t>(it - nodes.begin()) : kNone;
    };
    for (size_t f = 0; f < files.size(); f++) {
        if (files[f].role == RoleData) continue;
        for (size_t i = 0; i < files[f].lines.size(); i++) {
            const LineInfo& info = files[f].lines[i];
            if (!info.header || info.section() != kNone) continue;
            // only the first header of a name is found
            if (findSection(files[f], files[f].headerName(i)) != i) continue;
            nodes.push_back({f, i});
        }
    }
    std::vector<std::vector<Edge>> edges(nodes.size());
    for (size_t n = 0; n < nodes.size(); n++) {
        size_t f = nodes[n].first, header = nodes[n].second;
        const ScriptFile& file = files[f];
        size_t end = sectionEnd(file, header);
        int depth = 0;
        for (size_t i = header + 1; i < end; i++) {
            const LineInfo& info = file.lines[i];
            if (info.comment || info.header || info.code < 0) continue;
            if (info.code == CmdIf) depth++;
            if (info.code == CmdEndif && depth > 0) depth--;
            // an unconditional end of the section: nothing below it runs
            if (depth == 0 && (info.code == CmdReturn || info.code == CmdQuit || info.code == CmdQuiterr)) break;
            std::vector<size_t> targetFiles;
            int sectionArg = 1;
            switch (info.code) {
            case CmdGoto:
                targetFiles.assign(1, f);
                sectionArg = 0;
                break;
            case CmdInclude:
                targetFiles = includedFiles(f, i);
                break;
            case CmdParseFile:
            case CmdApplyOnFiles:
                targetFiles.assign(1, f);
                break;
            default:
                continue;
            }
            std::string section;
            if (!literalValue(f, i, sectionArg, &section)) continue;
            for (size_t t : targetFiles) {
                size_t target = findSection(files[t], section);
                size_t node = target == kNone ? kNone : nodeOf(t, target);
                if (node == kNone) continue;
                edges[n].push_back({node, f, i, depth > 0 || info.code == CmdApplyOnFiles});
            }
        }
    }

    // strongly connected groups (Tarjan), over the unconditional edges or all
    auto groups = [&](bool all) {
        std::vector<int> index(nodes.size(), -1), low(nodes.size(), 0), group(nodes.size(), -1);
        std::vector<size_t> stack;
        std::vector<bool> onStack(nodes.size(), false);
        int counter = 0, groupCount = 0;
        // iterative, so that a long chain of sections needs no deep stack:
        // each frame is a node and the next of its edges to look at
        std::vector<std::pair<size_t, size_t>> frames;
        for (size_t root = 0; root < nodes.size(); root++) {
            if (index[root] >= 0) continue;
            frames.push_back({root, 0});
            index[root] = low[root] = counter++;
            stack.push_back(root);
            onStack[root] = true;
            while (!frames.empty()) {
                size_t v = frames.back().first;
                size_t& next = frames.back().second;
                if (next < edges[v].size()) {
                    const Edge& e = edges[v][next++];
                    if (e.conditional && !all) continue;
                    if (index[e.to] < 0) {
                        index[e.to] = low[e.to] = counter++;
                        stack.push_back(e.to);
                        onStack[e.to] = true;
                        frames.push_back({e.to, 0});
                    } else if (onStack[e.to]) {
                        low[v] = std::min(low[v], index[e.to]);
                    }
                    continue;
                }
                if (low[v] == index[v]) {
                    size_t w;
                    do {
                        w = stack.back();
                        stack.pop_back();
                        onStack[w] = false;
                        group[w] = groupCount;
                    } while (w != v);
                    groupCount++;
                }
                frames.pop_back();
                if (!frames.empty()) {
                    size_t parent = frames.back().first;
                    low[parent] = std::min(low[parent], low[v]);
                }
            }
        }
        return group;
    };
    std::vector<int> certain = groups(false), possible = groups(true);
    auto name = [&](size_t n) {
        const ScriptFile& file = files[nodes[n].first];
        std::string text = "[" + std::string(file.headerName(nodes[n].second)) + "]";
        return nodes[n].first == 0 ? text : file.name + " " + text;
    };
    // one message per loop, at the first line (in reading order) that closes it
    std::set<std::pair<bool, int>> said;
    for (size_t n = 0; n < nodes.size(); n++) {
        for (const Edge& e : edges[n]) {
            bool endless = !e.conditional && certain[n] == certain[e.to];
            bool loop = possible[n] == possible[e.to];
            if (!loop) continue;
            if (!said.insert({endless, endless ? certain[n] : possible[n]}).second) continue;
            std::string word = commandRow(files[e.file].lines[e.line].code)->word;
            std::string path = n == e.to ? name(n) + " runs itself" : name(e.to) + " leads back to " + name(n);
            if (endless)
                error(e.file, e.line,
                      word + " makes a loop that nothing ends: " + path +
                          "; setup nests deeper each time round until the run fails");
            else
                warning(e.file, e.line,
                        word + " makes a loop that only a condition ends: " + path +
                            "; make sure the condition changes, or setup nests deeper each time round until the run "
                            "fails");
        }
    }

    // a ParseFile whose section appends to the file it reads: the file grows
    // as fast as it is read
    for (size_t f = 0; f < files.size(); f++) {
        if (files[f].role == RoleData) continue;
        for (size_t i = 0; i < files[f].lines.size(); i++) {
            const LineInfo& info = files[f].lines[i];
            std::string parsed, section;
            if (!info.runs || info.code != CmdParseFile || !literalValue(f, i, 0, &parsed) ||
                !literalValue(f, i, 1, &section))
                continue;
            size_t header = findSection(files[f], section);
            if (header == kNone) continue;
            size_t end = sectionEnd(files[f], header);
            for (size_t j = header + 1; j < end; j++) {
                std::string target;
                if (files[f].lines[j].code != CmdAppendFile || !literalValue(f, j, 1, &target)) continue;
                if (sameFileKey(target) != sameFileKey(parsed)) continue;
                error(f, i,
                      "ParseFile reads \"" + parsed + "\" while its section \"" + section +
                          "\" appends to it (line " + std::to_string(lineOf(f, j)) +
                          "): each line read adds one more, so the reading never ends");
                break;
            }
        }
    }
}

}  // namespace scriptcheck
