// The path rules and the two tests of the target check over arbitrary texts, each result
// checked against what the rule promises of it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "launch/NeedfulThings.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsSeparator(char c) { return c == '.' || c == '/' || c == ':' || c == '\\'; }

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void CheckStrip(const std::string& text) {
  const std::string stripped = launch::StripLeadingSeparators(text);
  Check(EndsWith(text, stripped));
  Check(stripped.empty() || !IsSeparator(stripped.front()));
  for (std::size_t i = 0; i < text.size() - stripped.size(); ++i) Check(IsSeparator(text[i]));
}

void CheckSplit(const std::string& datei) {
  const std::string command = launch::ExtractCommand(datei);
  const std::string parameters = launch::ExtractParameters(datei);
  Check(command.find(' ') == std::string::npos);
  if (datei.find(' ') == std::string::npos) {
    Check(command == datei && parameters.empty());
  } else {
    Check(command + ' ' + parameters == datei);
  }
}

void CheckRules(const std::string& programFolder, const std::string& subMenuFolder, const std::string& pfad,
                const std::string& datei) {
  const std::string stripped = launch::StripLeadingSeparators(pfad);
  const launch::LaunchPlan main = launch::MainWindowRule(programFolder, pfad, datei);
  Check(main.WorkingFolder == (stripped.empty() ? "" : programFolder + stripped + "\\"));
  Check(main.Target == main.WorkingFolder + launch::ExtractCommand(datei));
  Check(main.Parameters == launch::ExtractParameters(datei));
  const launch::LaunchPlan sub = launch::SubMenuRule(programFolder, subMenuFolder, pfad, datei);
  Check(sub.WorkingFolder ==
        (stripped.empty() ? "" : programFolder + subMenuFolder + "\\" + stripped + "\\"));
  Check(sub.Target == sub.WorkingFolder + datei);
  Check(sub.Parameters.empty());
}

void CheckTargetTests(const std::string& target) {
  const std::string extension = launch::TargetExtension(target);
  if (!extension.empty()) {
    Check(extension.front() == '.' && EndsWith(target, extension));
    Check(extension.find_first_of(".\\:", 1) == std::string::npos);
  } else {
    const std::size_t last = target.find_last_of(".\\:");
    Check(last == std::string::npos || target[last] != '.');
  }
  std::string lowered = target;
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const std::size_t at = lowered.find("http");
  Check(launch::IsWebAddress(target) == (at != std::string::npos && target.substr(at, 4) == "http"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string programFolder = input.ConsumeRandomLengthString(64);
  const std::string subMenuFolder = input.ConsumeRandomLengthString(32);
  const std::string pfad = input.ConsumeRandomLengthString(256);
  const std::string datei = input.ConsumeRemainingBytesAsString();
  CheckStrip(pfad);
  CheckSplit(datei);
  CheckRules(programFolder, subMenuFolder, pfad, datei);
  CheckTargetTests(datei);
  CheckTargetTests(launch::MainWindowRule(programFolder, pfad, datei).Target);
  return 0;
}
