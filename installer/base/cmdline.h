// Command lines as Windows programs read them.
#pragma once
#include <string>
#include <vector>

// Splits the arguments of a command line as the Windows C runtime does:
// blanks (space, tab) separate arguments outside double quotes; 2n
// backslashes before a double quote give n backslashes and the quote opens or
// closes quoting; 2n+1 backslashes before it give n backslashes and a literal
// quote; two double quotes inside quoting give one literal quote; other
// backslashes are kept. An absent text gives no arguments.
std::vector<std::string> splitCommandLine(const char* text);
