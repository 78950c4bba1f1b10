// Where the program finds itself and its start-up configuration file; debug mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/StartupPaths.h"
#include "platform/System.h"
#include "tests/support/TempCd.h"

namespace {

using config::ChangeFileExt;
using config::ExtractFileName;
using config::ExtractFilePath;

TEST(StartupPaths, SplitAfterTheLastBackslashOrDriveColon) {
  struct Case {
    std::string path, folder, name;
  };
  const Case cases[] = {
      {"D:\\start.exe", "D:\\", "start.exe"},
      {"D:\\cd\\menu\\START.EXE", "D:\\cd\\menu\\", "START.EXE"},
      {"D:start.exe", "D:", "start.exe"},
      {"\\\\server\\cd\\start.exe", "\\\\server\\cd\\", "start.exe"},
      {"start.exe", "", "start.exe"},
      {"D:\\cd\\", "D:\\cd\\", ""},
      {"/home/cd/start", "", "/home/cd/start"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
  }
}

TEST(StartupPaths, ChangeFileExtReplacesTheLastExtensionOfTheName) {
  struct Case {
    std::string name, changed;
  };
  const Case cases[] = {
      {"START.EXE", "START.ini"},
      {"cd.menu.exe", "cd.menu.ini"},
      {"start", "start.ini"},
      {"start.", "start.ini"},
      {".exe", ".ini"},
      {"D:\\my.cd\\start", "D:\\my.cd\\start.ini"},
      {"D:\\my.cd\\start.exe", "D:\\my.cd\\start.ini"},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangeFileExt(c.name, ".ini"), c.changed) << c.name;
}

TEST(StartupPaths, StartupIniLiesBesideTheExecutableNamedAfterIt) {
  for (const char* exe : {"START.EXE", "cd.menu.exe", "start"}) {
    testsupport::TempCd cd;
    cd.InstallProgram(exe);
    EXPECT_EQ(config::ProgramFolder(), cd.WinRoot());
    EXPECT_EQ(config::StartupIniPath(), cd.WinRoot() + ChangeFileExt(exe, ".ini")) << exe;
  }
  EXPECT_EQ(config::StartupIniPathFor("D:\\START.EXE"), "D:\\START.ini");
}

TEST(StartupPaths, StartupIniIsFoundWhateverTheCurrentFolder) {
  testsupport::TempCd cd;
  cd.MakeFolder("elsewhere");
  cd.Write("START.ini", "[BACK]\nback=quarel\n");
  cd.InstallProgram("START.EXE");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(cd.Root() / "elsewhere");
  const bool found = platform::FileExists(config::StartupIniPath());
  std::filesystem::current_path(before);
  EXPECT_TRUE(found);
}

// Without a test's stand-in the running test program itself is the executable.
TEST(StartupPaths, ProgramFolderIsTheRunningExecutablesFolder) {
  const std::string exe = platform::ParamStr(0);
  EXPECT_EQ(ExtractFileName(exe).rfind("test_config", 0), 0u) << exe;
  EXPECT_TRUE(platform::FileExists(exe)) << exe;
  EXPECT_EQ(config::ProgramFolder(), ExtractFilePath(exe));
  EXPECT_TRUE(platform::DirectoryExists(config::ProgramFolder())) << exe;
}

TEST(StartupPaths, DebugModeOnlyForExactlyMinusDFirst) {
  struct Case {
    std::vector<const char*> args;
    bool debug;
  };
  const Case cases[] = {
      {{}, false},      {{"-d"}, true},   {{"-d", "x"}, true},  {{"-D"}, false},  {{"/d"}, false},
      {{"-d1"}, false}, {{"--d"}, false}, {{"x", "-d"}, false}, {{" -d"}, false}, {{""}, false},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("start")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    platform::SetCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(config::DebugMode(), c.debug) << (c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(platform::ParamCount(), static_cast<int>(c.args.size()));
  }
  platform::SetCommandLine(0, nullptr);
  EXPECT_FALSE(config::DebugMode());
  EXPECT_EQ(platform::ParamStr(5), "");
}

}  // namespace

TEST(StartupPaths, DebugModeMakesBothMenuWindowsTaller) {
  EXPECT_EQ(config::HeightsFor(false).Main, 422);
  EXPECT_EQ(config::HeightsFor(false).Viewer, 380);
  EXPECT_EQ(config::HeightsFor(true).Main, 556);
  EXPECT_EQ(config::HeightsFor(true).Viewer, 520);
}
