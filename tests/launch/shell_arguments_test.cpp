// The parameter text of a program started on Linux, split the way the Windows C run-time
// splits a command line.
#ifndef _WIN32
#include <gtest/gtest.h>

#include "platform/posix/ShellArguments.h"

using platform::posix::SplitCommandLine;
using Args = std::vector<std::string>;

TEST(ShellArguments, SplitLikeTheWindowsRuntime) {
  const struct {
    const char* text;
    Args args;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"/s", {"/s"}},
      {"/s /lang=de", {"/s", "/lang=de"}},
      {"  /s\t\t/lang=de  ", {"/s", "/lang=de"}},
      {"\"Mein Ordner\\Datei 1.txt\" /s", {"Mein Ordner\\Datei 1.txt", "/s"}},
      {"/dir=\"C:\\Program Files\\Tool\" x", {"/dir=C:\\Program Files\\Tool", "x"}},  // quotes inside
      {"a\"b c\"d", {"ab cd"}},
      {"\"\" x", {"", "x"}},                       // an empty quoted argument counts
      {"\"offen bis zum Ende", {"offen bis zum Ende"}},
      {"C:\\Pfad\\ D:\\", {"C:\\Pfad\\", "D:\\"}},  // backslashes not before a quote stay
      {"a\\\\b", {"a\\\\b"}},
      {"a\\\"b", {"a\"b"}},                        // odd: a literal quote
      {"a\\\\\"b c\"", {"a\\b c"}},                // even: halved, the quote groups
      {"a\\\\\\\"b", {"a\\\"b"}},                  // three: one backslash and a literal quote
      {"\"C:\\Pfad\\\\\" x", {"C:\\Pfad\\", "x"}},  // a quoted folder with its trailing backslash
      {"\"a \"\"b\"\" c\"", {"a \"b\" c"}},        // "" inside quotes gives one quote
      {"a\"\"b", {"ab"}},                          // "" outside quotes is an empty group
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.text), c.args) << c.text;
}

#endif  // _WIN32
