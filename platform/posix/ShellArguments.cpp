#include "platform/posix/ShellArguments.h"

namespace platform::posix {
namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& parameters) {
  std::vector<std::string> arguments;
  const std::size_t n = parameters.size();
  std::size_t i = 0;
  while (true) {
    while (i < n && IsBlank(parameters[i])) ++i;
    if (i >= n) break;
    std::string argument;
    bool quoted = false;
    while (i < n) {
      std::size_t backslashes = 0;
      while (i < n && parameters[i] == '\\') {
        ++backslashes;
        ++i;
      }
      if (i < n && parameters[i] == '"') {
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          argument += '"';
        } else if (quoted && i + 1 < n && parameters[i + 1] == '"') {
          argument += '"';
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
        continue;
      }
      argument.append(backslashes, '\\');
      if (i >= n || (!quoted && IsBlank(parameters[i]))) break;
      argument += parameters[i++];
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

}  // namespace platform::posix
