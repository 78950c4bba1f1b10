// How a program started from the menu on Linux receives its parameter text: split into
// arguments the way the Windows C run-time splits a command line, so that a parameter text
// written for a Windows CD reaches the program as the same arguments.
#pragma once

#include <string>
#include <vector>

namespace platform::posix {

// Blanks and tabs separate arguments; double quotes group (a quoted part may sit inside an
// argument, "" inside quotes gives one quote); n backslashes before a quote give n/2
// backslashes, and an odd n makes the quote literal; backslashes elsewhere are literal.
std::vector<std::string> SplitCommandLine(const std::string& parameters);

}  // namespace platform::posix
