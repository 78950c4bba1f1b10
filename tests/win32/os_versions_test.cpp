// The operating-system row against Wine set to several Windows versions. Wine's own setting
// (HKCU\Software\Wine\AppDefaults\<program>\Version) applies to a program by its file name, so
// each version gets a copy of the author's tool under a name of its own, and its "sysinfo"
// output is read. The expected texts are what the description rules give for the version
// record Wine reports for each setting.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <string>

#include "platform/System.h"
#include "tests/support/TempCd.h"

#include <windows.h>

namespace {

struct VersionCase {
  const char* wine;
  const char* description;
};

// The record Wine reports, then the text: the true version also after Windows 8, since the
// program's manifest names the systems up to 10 and 11; Wine's Windows 7 and 2008 are servers.
const VersionCase kCases[] = {
    // 10.0.18362 (not the 6.2.9200 of a program without them), workstation, no service pack:
    // no name, no edition word.
    {"win10", " (Build 18362)"},
    // 6.1.7601 Service Pack 1, server: the server rule for other versions.
    {"win7", "Server 4.0 Service Pack 1 (Build 7601)"},
    {"win2008", "Microsoft Vista Server 4.0 Service Pack 2 (Build 6002)"},
    {"vista", "Microsoft Vista Business od. Ultimate Service Pack 2 (Build 6002)"},
    // 5.2.3790 server, suite mask 0x100 (not VER_SUITE_BLADE alone).
    {"win2003", "Microsoft Windows Server 2003 family, Standard Edition Service Pack 2 (Build 3790)"},
    {"winxp", "Microsoft Windows XP Professional Service Pack 3 (Build 2600)"},
    {"win2k", "Microsoft Windows 2000 Service Pack 4 (Build 2195)"},
    // Platform 1: no build number. Windows 98's service-pack text is " A ": a blank first.
    {"winme", "Microsoft Windows Millennium Edition"},
    {"win98", "Microsoft Windows 98 "},
    {"win95", "Microsoft Windows 95 "},
    // "Service Pack 6a" is not "Service Pack 6": shown as reported.
    {"nt40", "Microsoft Windows NT Workstation 4.0 Service Pack 6a (Build 1381)"},
    {"nt351", "Microsoft Windows NT Service Pack 5 (Build 1057)"},
};

// Wine's version setting for one program name, removed again at the end of the scope.
class WineVersionSetting {
 public:
  WineVersionSetting(const std::string& program, const std::string& version)
      : key_("Software\\Wine\\AppDefaults\\" + program) {
    HKEY key = nullptr;
    ok_ = ::RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &key, nullptr) == ERROR_SUCCESS;
    if (!ok_) return;
    ok_ = ::RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                           static_cast<DWORD>(version.size() + 1)) == ERROR_SUCCESS;
    ::RegCloseKey(key);
  }
  ~WineVersionSetting() { ::RegDeleteKeyA(HKEY_CURRENT_USER, key_.c_str()); }
  WineVersionSetting(const WineVersionSetting&) = delete;
  WineVersionSetting& operator=(const WineVersionSetting&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string key_;
  bool ok_ = false;
};

// Runs a program and returns what it wrote to its standard output; it must end within
// thirty seconds. The output is read once the program has ended, not until the pipe closes:
// a process that the program's start brings up (Wine's desktop) may keep the pipe open.
std::string OutputOf(const std::string& commandLine) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 1 << 16)) return "(no pipe)";
  ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = writeEnd;
  si.hStdError = writeEnd;
  si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi{};
  std::string line = commandLine;
  const BOOL started = ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE,
                                        DETACHED_PROCESS, nullptr, nullptr, &si, &pi);
  ::CloseHandle(writeEnd);
  std::string output = started ? "" : "(did not start)";
  if (started) {
    if (::WaitForSingleObject(pi.hProcess, 30000) != WAIT_OBJECT_0) {
      ::TerminateProcess(pi.hProcess, 1);
      output = "(did not end)";
    }
    char buffer[4096];
    DWORD waiting = 0, got = 0;
    while (::PeekNamedPipe(readEnd, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0 &&
           ::ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      output.append(buffer, got);
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
  }
  ::CloseHandle(readEnd);
  return output;
}

// The value of the dialog row with the caption, from the tool's "caption: value" lines.
std::string RowOf(const std::string& output, const std::string& caption) {
  const std::string text = "\n" + output;
  const std::string start = "\n" + caption + ": ";
  const std::size_t at = text.find(start);
  if (at == std::string::npos) return "(no row " + caption + ")";
  const std::size_t from = at + start.size();
  const std::size_t end = text.find_first_of("\r\n", from);
  return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

TEST(Win32OsVersions, TheDescriptionFollowsWinesVersionSetting) {
  const std::string self = platform::ParamStr(0);
  const std::string tool = self.substr(0, self.rfind('\\')) + "\\..\\bin\\cdstart.exe";
  ASSERT_TRUE(platform::FileExists(tool)) << tool;
  testsupport::TempCd cd;
  for (const VersionCase& c : kCases) {
    const std::string program = std::string("cdstart-") + c.wine + ".exe";
    const std::string copy = cd.WinRoot() + program;
    ASSERT_TRUE(::CopyFileA(tool.c_str(), copy.c_str(), FALSE)) << copy;
    WineVersionSetting setting(program, c.wine);
    ASSERT_TRUE(setting.ok()) << c.wine;
    EXPECT_EQ(RowOf(OutputOf("\"" + copy + "\" sysinfo"), "Betriebssystem"), c.description) << c.wine;
  }
}

}  // namespace
#endif
