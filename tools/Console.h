// What the tool prints, UTF-8 inside the tool. A console window shows it in its own characters
// (so cmd.exe and PowerShell show umlauts as they are); to a file or a pipe the tool writes
// UTF-8 on every system, the JSON of `check --json` included.
#pragma once

#include <cstdio>
#include <string_view>

namespace authoring {

void Print(std::FILE* stream, std::string_view utf8);
// The formats of C99 (%zu too: MinGW's own printf does them on Windows).
#ifdef __MINGW32__
[[gnu::format(gnu_printf, 2, 3)]]
#else
[[gnu::format(printf, 2, 3)]]
#endif
void Printf(std::FILE* stream, const char* format, ...);

}  // namespace authoring
