// The file layer the configuration is read through: what counts as a file, a folder or
// unreadable, and (on Linux) how a path written for Windows finds its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/System.h"
#include "tests/support/TempCd.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using platform::ReadStatus;

TEST(Files, ReadWholeFileTellsFileFromFolderAndMissing) {
  testsupport::TempCd cd;
  cd.Write("Start.ini", std::string("[BACK]\r\n\0\xFF", 10));
  cd.MakeFolder("Viewer");
  std::string bytes = "old";
  EXPECT_EQ(platform::ReadWholeFile(cd.WinRoot() + "Start.ini", bytes), ReadStatus::Ok);
  EXPECT_EQ(bytes, std::string("[BACK]\r\n\0\xFF", 10));
  EXPECT_EQ(platform::ReadWholeFile(cd.WinRoot() + "missing.ini", bytes), ReadStatus::Missing);
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(platform::ReadWholeFile(cd.WinRoot() + "nofolder\\x.ini", bytes), ReadStatus::Missing);
  EXPECT_EQ(platform::ReadWholeFile(cd.WinRoot() + "Viewer", bytes), ReadStatus::Unreadable);
  EXPECT_NE(platform::OpenErrorText(cd.WinRoot() + "Viewer"), "");
  EXPECT_NE(platform::OpenErrorText(cd.WinRoot() + "missing.ini"), "");

  EXPECT_TRUE(platform::FileExists(cd.WinRoot() + "Start.ini"));
  EXPECT_FALSE(platform::FileExists(cd.WinRoot() + "Viewer"));
  EXPECT_FALSE(platform::FileExists(cd.WinRoot() + "missing.ini"));
  EXPECT_TRUE(platform::DirectoryExists(cd.WinRoot() + "Viewer"));
  EXPECT_FALSE(platform::DirectoryExists(cd.WinRoot() + "Start.ini"));
}

TEST(Files, CurrentFolderEndsWithABackslash) {
  testsupport::TempCd cd;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(cd.Root());
  const std::string folder = platform::CurrentFolder();
  std::filesystem::current_path(before);
  EXPECT_EQ(folder, cd.WinRoot());
}

#ifndef _WIN32
// A CD written for Windows: "\" between folders and names in any letter case.
TEST(Files, WindowsPathFindsItsFileWhateverTheLetterCase) {
  testsupport::TempCd cd;
  cd.Write("Viewer/Setup.EXE", "x");
  cd.Write("lizenz/lizenz.txt", "x");
  const std::string root = cd.Root().string();
  struct Case {
    std::string asked, native;
  };
  const Case cases[] = {
      {cd.WinRoot() + "Viewer\\Setup.EXE", root + "/Viewer/Setup.EXE"},
      {cd.WinRoot() + "VIEWER\\setup.exe", root + "/Viewer/Setup.EXE"},
      {cd.WinRoot() + "viewer\\", root + "/Viewer/"},
      {cd.WinRoot() + "LIZENZ\\.\\..\\Lizenz\\LIZENZ.TXT", root + "/lizenz/./../lizenz/lizenz.txt"},
      {cd.WinRoot() + "viewer\\Missing\\setup.exe", root + "/Viewer/Missing/setup.exe"},
      {cd.WinRoot() + "nothing.ini", root + "/nothing.ini"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::NativePath(c.asked), c.native) << c.asked;
  EXPECT_TRUE(platform::FileExists(cd.WinRoot() + "VIEWER\\SETUP.EXE"));
  EXPECT_TRUE(platform::DirectoryExists(cd.WinRoot() + "LIZENZ"));
  std::string bytes;
  EXPECT_EQ(platform::ReadWholeFile(cd.WinRoot() + "viewer\\setup.exe", bytes), ReadStatus::Ok);
}

TEST(Files, RelativePathIsMatchedInTheCurrentFolder) {
  testsupport::TempCd cd;
  cd.Write("Zusatzsoftware/viewer.ini", "x");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(cd.Root());
  const std::string native = platform::NativePath("ZUSATZSOFTWARE\\Viewer.ini");
  std::filesystem::current_path(before);
  EXPECT_EQ(native, "Zusatzsoftware/viewer.ini");
}

// Windows knows one file per name whatever its case; a Linux folder may hold several. The exact
// name wins, else the first in byte order, whatever order the folder lists them in.
TEST(Files, NamesDifferingOnlyInCase) {
  testsupport::TempCd cd;
  cd.Write("readme.txt", "small");
  cd.Write("README.TXT", "capitals");
  cd.Write("Readme.Txt", "mixed");
  const std::string root = cd.Root().string();
  EXPECT_EQ(platform::NativePath(cd.WinRoot() + "readme.txt"), root + "/readme.txt");
  EXPECT_EQ(platform::NativePath(cd.WinRoot() + "Readme.Txt"), root + "/Readme.Txt");
  EXPECT_EQ(platform::NativePath(cd.WinRoot() + "ReadMe.txt"), root + "/README.TXT");
}

// The INI file names folders in Windows-1252; a Linux disc names them in UTF-8. A name kept in
// Windows-1252 bytes on the disc (copied from a Windows disc as it was) is found as it is.
TEST(Files, Windows1252NameFindsItsUtf8Name) {
  testsupport::TempCd cd;
  cd.Write("Handb\xC3\xBC" "cher/\xC3\x9C" "bersicht.txt", "Inhalt");
  cd.Write("M\xFCller.txt", "as written");
  cd.Write("M\xC3\xBCller.txt", "in UTF-8");
  const std::string root = cd.Root().string();
  const std::string asked = cd.WinRoot() + "handb\xFC" "cher\\\xDC" "bersicht.txt";
  EXPECT_EQ(platform::NativePath(asked), root + "/Handb\xC3\xBC" "cher/\xC3\x9C" "bersicht.txt");
  EXPECT_TRUE(platform::FileExists(asked));
  EXPECT_TRUE(platform::DirectoryExists(cd.WinRoot() + "HANDB\xFC" "CHER"));
  std::string bytes;
  EXPECT_EQ(platform::ReadWholeFile(asked, bytes), ReadStatus::Ok);
  EXPECT_EQ(bytes, "Inhalt");
  EXPECT_EQ(platform::ReadWholeFile(cd.WinRoot() + "M\xFCller.txt", bytes), ReadStatus::Ok);
  EXPECT_EQ(bytes, "as written");
}

// The current folder reaches the logic in Windows-1252, as on Windows, and the file layer finds
// it again; a name that has no Windows-1252 form keeps its bytes and is found by them.
TEST(Files, CurrentFolderInWindows1252WhereTheNameHasThatForm) {
  testsupport::TempCd cd;
  cd.Write("Handb\xC3\xBC" "cher/start.ini", "[BACK]");
  cd.Write("\xCE\xA9mega/start.ini", "[BACK]");
  struct Case {
    std::string folder, shown;
  };
  const Case cases[] = {
      {"Handb\xC3\xBC" "cher", cd.WinRoot() + "Handb\xFC" "cher\\"},
      {"\xCE\xA9mega", cd.WinRoot() + "\xCE\xA9mega\\"},
  };
  const std::filesystem::path before = std::filesystem::current_path();
  for (const Case& c : cases) {
    std::filesystem::current_path(cd.Root() / c.folder);
    const std::string folder = platform::CurrentFolder();
    std::filesystem::current_path(before);
    EXPECT_EQ(folder, c.shown) << c.folder;
    EXPECT_TRUE(platform::FileExists(folder + "start.ini")) << c.folder;
  }
}

TEST(Files, PipeIsRefusedWithoutWaiting) {
  testsupport::TempCd cd;
  const std::string fifo = (cd.Root() / "pipe.ini").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string bytes;
  EXPECT_EQ(platform::ReadWholeFile(fifo, bytes), ReadStatus::Unreadable);
  EXPECT_FALSE(platform::FileExists(fifo));
  EXPECT_EQ(platform::ReadWholeFile(std::string("/dev/null\0x", 11), bytes),
            ReadStatus::Unreadable);
}

TEST(Files, UnreadableFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
  testsupport::TempCd cd;
  cd.Write("locked.ini", "[BACK]\n");
  const std::string path = (cd.Root() / "locked.ini").string();
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  std::string bytes;
  EXPECT_EQ(platform::ReadWholeFile(path, bytes), ReadStatus::Unreadable);
  EXPECT_NE(platform::OpenErrorText(path), "");
  EXPECT_TRUE(platform::FileExists(path));
}
#endif

}  // namespace
