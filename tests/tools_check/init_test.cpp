// `cdstart init`: the new CD folder is one the checker finds nothing in, with the programs
// copied where they are found; a folder that holds anything is left alone.
#include "tools/Init.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/support/SourcePaths.h"
#include "tools/check/Checker.h"

namespace fs = std::filesystem;

namespace {

class NewCd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    base = fs::temp_directory_path() / ("cdstart-init-" + std::to_string(rd()));
    fs::create_directories(base / "bin");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(base, ec);
  }
  void Touch(const fs::path& p, const std::string& content = "x") {
    std::ofstream(p, std::ios::binary) << content;
  }
  fs::path base;
};

// The head of a Windows program: the DOS header pointing at a PE header of that machine.
std::string PeHead(unsigned machine) {
  std::string head(64, '\0');
  head[0] = 'M';
  head[1] = 'Z';
  head[60] = 64;
  head += std::string("PE\0\0", 4);
  head += static_cast<char>(machine & 0xff);
  head += static_cast<char>(machine >> 8);
  return head;
}

TEST_F(NewCd, FindsTheReleaseProgramsOfTheBuildsThe32BitOneFirst) {
  const std::string win32 = PeHead(0x014c), win64 = PeHead(0x8664);
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // below base, content
    const char* tool;                                         // the tool's folder
    std::vector<std::pair<std::string, std::string>> found;  // path below base, build
  } cases[] = {
      {"both Windows builds: the 32-bit one",
       {{"build/win32/release/start.exe", win32}, {"build/win64/release/start.exe", win64},
        {"build/linux/release/start", "ELF"}, {"build/linux/bin/start", "ELF"}},
       "build/linux/bin",
       {{"build/win32/release/start.exe", "32-bit Windows"},
        {"build/linux/release/start", "Linux"}}},
      {"the 64-bit one where it is the only one",
       {{"build/win64/release/start.exe", win64}},
       "build/linux/bin",
       {{"build/win64/release/start.exe", "64-bit Windows"}}},
      {"a start.exe that is no Windows program is passed over",
       {{"build/win32/release/start.exe", "#!/bin/sh\n"}, {"build/win64/release/start.exe", win64}},
       "build/linux/bin",
       {{"build/win64/release/start.exe", "64-bit Windows"}}},
      {"the tool of the 64-bit build still takes the 32-bit program, and the Linux one",
       {{"build/win64/release/start.exe", win64}, {"build/win32/release/start.exe", win32},
        {"build/linux/release/start", "ELF"}},
       "build/win64/bin",
       {{"build/win32/release/start.exe", "32-bit Windows"},
        {"build/linux/release/start", "Linux"}}},
      {"a folder of programs handed out: the tool's own folder",
       {{"tools/start.exe", win32}, {"tools/start", "ELF"}},
       "tools",
       {{"tools/start.exe", "32-bit Windows"}, {"tools/start", "Linux"}}},
  };
  for (const auto& c : cases) {
    std::error_code ec;
    fs::remove_all(base, ec);
    fs::create_directories(base / c.tool);
    for (const auto& [path, content] : c.files) {
      fs::create_directories((base / path).parent_path());
      Touch(base / path, content);
    }
    std::vector<std::pair<std::string, std::string>> found;
    for (const authoring::ReleaseProgram& p : authoring::FindReleasePrograms(base / c.tool)) {
      found.emplace_back(fs::relative(p.path, base).generic_string(), p.build);
      EXPECT_EQ(p.note.empty(), p.build == "Linux") << c.what;
      EXPECT_EQ(p.note == "it runs on every Windows", p.build == "32-bit Windows") << c.what;
    }
    EXPECT_EQ(found, c.found) << c.what;
  }
}

TEST_F(NewCd, IsACdWithoutFindingsWithTheProgramsCopied) {
  Touch(base / "bin" / "start", "#!/bin/sh\n");
  // A whole Windows program: the check reads its headers as Windows' loader does.
  std::ifstream program(fs::path(testsupport::kFixturesDir) / "check" / "clean" / "start.exe", std::ios::binary);
  Touch(base / "bin" / "start.exe", std::string((std::istreambuf_iterator<char>(program)),
                                                std::istreambuf_iterator<char>()));
  const authoring::NewCd cd =
      authoring::WriteNewCd(base / "cd", authoring::FindReleasePrograms(base / "bin"));
  ASSERT_EQ(cd.error, "");
  ASSERT_EQ(cd.copied.size(), 2u);
  EXPECT_EQ(cd.copied[0].name, "start.exe");
  EXPECT_EQ(cd.copied[1].name, "start");
  for (const char* f : {"start.ini", "Viewer/viewer.ini", "lizenz/lizenz.txt", "autorun.inf",
                        "autorun", "start", "start.exe"}) {
    EXPECT_TRUE(fs::is_regular_file(base / "cd" / f)) << f;
  }
  EXPECT_TRUE(fs::is_directory(base / "cd" / "demo"));

  const authoring::CheckReport r = authoring::CheckCd(base / "cd", {});
  EXPECT_TRUE(r.findings.empty()) << authoring::FormatText(r);
  EXPECT_EQ(r.subMenuFile, "Viewer/viewer.ini");
  EXPECT_GE(r.entries.size(), 4u) << "two entries, the sub-menu and its entry, the licence link";

  std::ifstream inf(base / "cd" / "autorun.inf", std::ios::binary);
  const std::string autorunInf((std::istreambuf_iterator<char>(inf)),
                               std::istreambuf_iterator<char>());
  EXPECT_NE(autorunInf.find("open=start.exe\r\n"), std::string::npos);
  EXPECT_NE(autorunInf.find("icon=start.exe"), std::string::npos);
  EXPECT_NE(autorunInf.find("action=Meine Produkt-CD starten\r\n"), std::string::npos);
#ifndef _WIN32
  for (const char* program : {"autorun", "start"}) {
    EXPECT_NE(fs::status(base / "cd" / program).permissions() & fs::perms::others_exec,
              fs::perms::none)
        << program;
  }
#endif
}

TEST_F(NewCd, WritesOnlyIntoANewOrEmptyFolder) {
  fs::create_directories(base / "empty");
  EXPECT_EQ(authoring::WriteNewCd(base / "empty", {}).error, "");
  const authoring::NewCd again = authoring::WriteNewCd(base / "empty", {});
  EXPECT_NE(again.error.find("is not empty"), std::string::npos) << again.error;
  EXPECT_TRUE(again.written.empty());

  fs::create_directories(base / "used");
  Touch(base / "used" / "notes.txt");
  EXPECT_NE(authoring::WriteNewCd(base / "used", {}).error.find("is not empty"), std::string::npos);
  EXPECT_FALSE(fs::exists(base / "used" / "start.ini"));

  Touch(base / "file");
  EXPECT_NE(authoring::WriteNewCd(base / "file", {}).error.find("is a file"), std::string::npos);
}

}  // namespace
