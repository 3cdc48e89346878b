// Command lines split as Windows programs split them.
#include "base/cmdline.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(SplitCommandLine, BlanksQuotesAndBackslashes) {
    struct SplitCase {
        const char* line;
        std::vector<std::string> args;
    };
    const SplitCase cases[] = {
        {"a b  c", {"a", "b", "c"}},
        {" \ta\tb ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"x\"a b\"y", {"xa by"}},
        {"a\\b c:\\dir\\", {"a\\b", "c:\\dir\\"}},  // backslashes before no quote stay
        {"a\\\"b", {"a\"b"}},                        // odd run: a literal quote
        {"a\\\\\"b c\"", {"a\\b c"}},                // even run: half of it, and the quote opens
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"a\"\"b\"", {"a\"b"}},                    // "" inside quotes
        {"\"\"", {""}},
        {"\"unterminated arg", {"unterminated arg"}},
        {"/s", {"/s"}},
        {"", {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.args, splitCommandLine(c.line));
    }
    EXPECT_TRUE(splitCommandLine(nullptr).empty());
}
