#include "cmdline.h"

std::vector<std::string> splitCommandLine(const char* text) {
    std::vector<std::string> args;
    if (!text) return args;
    const char* p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t') p++;
        if (!*p) break;
        std::string arg;
        bool quoted = false;
        while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '\\') {
                size_t run = 0;
                while (p[run] == '\\') run++;
                if (p[run] == '"') {
                    arg.append(run / 2, '\\');
                    p += run;
                    if (run % 2) {
                        arg += '"';  // an escaped quote
                        p++;
                    }
                    // an even run leaves the quote to the code below
                } else {
                    arg.append(run, '\\');  // backslashes not before a quote are kept
                    p += run;
                }
                continue;
            }
            if (*p == '"') {
                if (quoted && p[1] == '"') {
                    arg += '"';  // "" inside quoting is one quote
                    p += 2;
                    continue;
                }
                quoted = !quoted;
                p++;
                continue;
            }
            arg += *p++;
        }
        args.push_back(arg);
    }
    return args;
}
