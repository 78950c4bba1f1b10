// A temporary CD folder for tests: files written below it, and the program "installed" at its
// root so that ProgramFolder points there.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class TempCd {
 public:
  TempCd();
  ~TempCd();
  TempCd(const TempCd&) = delete;
  TempCd& operator=(const TempCd&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  // The root in Windows syntax, with its trailing backslash (what ProgramFolder gives).
  std::string WinRoot() const;
  // Writes a file below the root; `relative` uses "/" between folders.
  void Write(const std::string& relative, const std::string& content) const;
  void MakeFolder(const std::string& relative) const;
  // Makes the running program appear as `exeName` in the root, with the given arguments.
  void InstallProgram(const std::string& exeName, std::initializer_list<const char*> args = {}) const;

 private:
  std::filesystem::path root_;
};

}  // namespace testsupport
