// `cdstart init`: the new CD folder is one the checker finds nothing in, with the programs
// copied where they are found; a folder that holds anything is left alone.
#include "tools/Init.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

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

TEST_F(NewCd, IsACdWithoutFindingsAndTheProgramsBesideTheTool) {
  Touch(base / "bin" / "start", "#!/bin/sh\n");
  Touch(base / "bin" / "start.exe", "MZ");
  const authoring::NewCd cd = authoring::WriteNewCd(base / "cd", base / "bin");
  ASSERT_EQ(cd.error, "");
  EXPECT_EQ(cd.copied, (std::vector<std::string>{"start.exe", "start"}));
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
