// The texts of a freedesktop desktop entry (the menus' and the desktop's
// shortcuts on Linux): the quoting its Exec key asks for, and the escaping of
// its string values.
#pragma once
#include <string>

// One argument of a freedesktop Exec key: kept as it is when it holds no
// reserved character, otherwise in double quotes with ", `, $ and \ escaped
// by a backslash. A percent sign is doubled either way. The result is the
// argument's text before the general escaping of string values.
std::string quoteExecArgument(const std::string& argument);

// The value of a string key of a desktop entry: backslash, line feed, tab and
// carriage return escaped as \\, \n, \t and \r.
std::string escapeDesktopValue(const std::string& value);
