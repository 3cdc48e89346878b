// Exec keys quoted and values escaped as desktop entries want them.
#include "platform/desktopentry_posix.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(QuoteExecArgument, ReservedCharactersArePutInQuotes) {
    struct QuoteCase {
        const char* argument;
        const char* quoted;
    };
    const QuoteCase cases[] = {
        {"plain", "plain"},
        {"/opt/Vexa 3D/bin/run", "\"/opt/Vexa 3D/bin/run\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"$HOME", "\"\\$HOME\""},
        {"`cmd`", "\"\\`cmd\\`\""},
        {"c:\\dir", "\"c:\\\\dir\""},
        {"it's", "\"it's\""},
        {"50%", "50%%"},
        {"a;b", "\"a;b\""},
        {"", "\"\""},
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(c.quoted, quoteExecArgument(c.argument));
    }
}

TEST(EscapeDesktopValue, BackslashesAndLineBreaks) {
    // The input is the quoted form of c:\dir from the Exec quoting case, so value escaping doubles
    // the backslashes that the quoting already doubled.
    EXPECT_EQ("\"c:\\\\\\\\dir\"", escapeDesktopValue("\"c:\\\\dir\""));  // four backslashes for one
    EXPECT_EQ("two\\nlines\\tand\\rend", escapeDesktopValue("two\nlines\tand\rend"));
    EXPECT_EQ("Vexa 3D", escapeDesktopValue("Vexa 3D"));
}
