// The Windows system services as Windows (Wine) answers them: the command line, the
// association test, the shell, the version resource and the facts of the information dialog.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/SysInfo.h"
#include "platform/System.h"
#include "platform/SystemHooks.h"
#include "tests/support/TempCd.h"

#include <windows.h>

namespace {

using namespace std::chrono_literals;

TEST(Win32CommandLine, IndexZeroIsTheExecutableAndTheArgumentsFollow) {
  char a0[] = "ignored", a1[] = "-d", a2[] = "two words";
  char* argv[] = {a0, a1, a2};
  platform::SetCommandLine(3, argv);
  const std::string self = platform::ParamStr(0);
  EXPECT_EQ(self.substr(1, 2), ":\\") << self;
  EXPECT_EQ(self.substr(self.rfind('\\') + 1), "test_win32.exe");
  EXPECT_EQ(platform::ParamCount(), 2);
  EXPECT_EQ(platform::ParamStr(1), "-d");
  EXPECT_EQ(platform::ParamStr(2), "two words");
  EXPECT_EQ(platform::ParamStr(3), "");
  EXPECT_EQ(platform::ParamStr(-1), "");
}

TEST(Win32Shell, AnAssociationIsAKeyNamedLikeTheExtension) {
  struct Case {
    std::string extension;
    bool exists;
  };
  const Case cases[] = {
      {"", true},  // the root of HKEY_CLASSES_ROOT itself
      {".ini", true},
      {".INI", true},  // the registry's names ignore letter case
      {".cdstart-none", false},
      {"ini", false},  // no full stop: a different key
      {std::string(".ini\0.x", 7), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::native::AssociationExists(c.extension), c.exists) << c.extension;
}

TEST(Win32Shell, TheShellStartsTheProgramWithItsParametersInTheWorkingFolder) {
  testsupport::TempCd cd;
  const int result = platform::native::ShellOpen("cmd.exe", "/c echo ran>marker.txt",
                                                    cd.WinRoot(), SW_HIDE);
  EXPECT_GT(result, 32);
  const auto marker = cd.Root() / "marker.txt";
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  std::string content;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(marker);
    if (in && std::getline(in, content) && !content.empty()) break;
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(content.substr(0, 3), "ran");
}

TEST(Win32Shell, MissingTargetsGiveFileNotFound) {
  testsupport::TempCd cd;
  for (const std::string name : {"missing.exe", "missing.htm", "nofolder\\x.txt"})
    EXPECT_EQ(platform::native::ShellOpen(cd.WinRoot() + name, "", "", SW_SHOWNORMAL), 2) << name;
  EXPECT_EQ(platform::native::ShellOpen(std::string("cmd.exe\0x", 9), "", "", SW_HIDE), 2);
}

TEST(Win32Version, AProgramWithoutVersionResourceHasNone) {
  EXPECT_FALSE(platform::GetProductVersion().has_value());
}

TEST(Win32SysInfo, TheFactsAreTheSystems) {
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  ASSERT_TRUE(::GlobalMemoryStatusEx(&memory));
  const platform::SystemFacts f = platform::GatherSystemFacts();
  // The whole memory, also beyond 4 GB and in a 32-bit program; what is free moves meanwhile.
  EXPECT_EQ(f.TotalPhys, memory.ullTotalPhys);
  EXPECT_GT(f.AvailPhys, 0u);
  EXPECT_LE(f.AvailPhys, f.TotalPhys);
  EXPECT_TRUE(platform::DirectoryExists(f.WindowsDirectory)) << f.WindowsDirectory;
  EXPECT_TRUE(platform::DirectoryExists(f.SystemDirectory)) << f.SystemDirectory;
  EXPECT_EQ(f.SystemDirectory.rfind(f.WindowsDirectory, 0), 0u) << f.SystemDirectory;
  EXPECT_GE(f.NumberOfProcessors, 1u);
  EXPECT_EQ(f.ProcessorType, sizeof(void*) == 8 ? 8664u : 586u);
  EXPECT_FALSE(f.Date.empty());
  EXPECT_FALSE(f.UserName.empty());
  EXPECT_FALSE(f.ComputerName.empty());
  EXPECT_LE(f.Time.Hour, 23);
}

TEST(Win32SysInfo, LongTimeHoldsMinutesAndSeconds) {
  const std::string text = platform::FormatLongTime({14, 5, 9});
  EXPECT_NE(text.find("05"), std::string::npos) << text;
  EXPECT_NE(text.find("09"), std::string::npos) << text;
  EXPECT_LT(text.find("05"), text.find("09")) << text;
}

TEST(Win32SysInfo, TheVersionRecordAndTheProductOptionsKeyAreRead) {
  const auto answer = platform::QueryOsVersion();
  const auto* q = std::get_if<platform::OsQueries>(&answer);
  ASSERT_NE(q, nullptr);
  EXPECT_TRUE(q->ExtendedOk);
  EXPECT_FALSE(q->BasicOk);
  EXPECT_EQ(q->Version.PlatformId, 2u);
  EXPECT_GE(q->Version.MajorVersion, 5u);
  EXPECT_EQ(q->Version.ProductType, 1);  // a workstation
  EXPECT_TRUE(q->ProductType.KeyOpened);
  EXPECT_TRUE(q->ProductType.ReadOk);
  EXPECT_EQ(lstrcmpiA(q->ProductType.Buffer.data(), "WinNT"), 0) << q->ProductType.Buffer.data();
  EXPECT_EQ(q->ProductType.Length, 6u);  // "WinNT" and its zero byte
  EXPECT_TRUE(q->HotfixQ246009);  // Wine's registry carries the key
}

TEST(Win32SysInfo, TheTokenGroupsComeAsValues) {
  const auto answer = platform::QueryAdministrator();
  const auto* token = std::get_if<platform::TokenGroups>(&answer);
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(token->Failure, platform::TokenFailure::None);
  const platform::Sid everyone{1, {0, 0, 0, 0, 0, 1}, {0}};
  EXPECT_NE(std::find(token->Groups.begin(), token->Groups.end(), everyone), token->Groups.end());
}

}  // namespace
#endif
