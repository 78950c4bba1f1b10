#include "tests/support/TempCd.h"

#include <fstream>
#include <random>
#include <vector>

#include "platform/System.h"
#include "platform/SystemHooks.h"

namespace testsupport {

TempCd::TempCd()
    : root_(std::filesystem::temp_directory_path() /
            ("cdstart-test-" + std::to_string(std::random_device{}()))) {
  std::filesystem::create_directories(root_);
}

TempCd::~TempCd() {
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
  platform::hooks::Current().moduleFileName = nullptr;
}

std::string TempCd::WinRoot() const {
  std::string s = root_.string();
  for (char& c : s)
    if (c == '/') c = '\\';
  return s + "\\";
}

void TempCd::Write(const std::string& relative, const std::string& content) const {
  std::filesystem::path p = root_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

void TempCd::MakeFolder(const std::string& relative) const { std::filesystem::create_directories(root_ / relative); }

void TempCd::InstallProgram(const std::string& exeName, std::initializer_list<const char*> args) const {
  std::string module = WinRoot() + exeName;
  platform::hooks::Current().moduleFileName = [module] { return module; };
  std::vector<char*> argv;
  std::string argv0 = (root_ / exeName).string();
  argv.push_back(argv0.data());
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  argv.push_back(nullptr);
  platform::SetCommandLine(static_cast<int>(argv.size()) - 1, argv.data());
}

}  // namespace testsupport
