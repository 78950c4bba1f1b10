// `cdstart fix`: the menu's INI files rewritten into Windows-1252 with CR LF and no byte-order
// mark, each with its backup; the CD checks clean afterwards and the menu shows the umlauts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "mainmenu/MainForm.h"
#include "tests/support/Links.h"
#include "tests/support/ProgramTest.h"
#include "tests/support/SourcePaths.h"
#include "tests/support/TempCd.h"
#include "tools/check/Checker.h"
#include "tools/SafeFiles.h"
#include "tools/check/IniRewrite.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RewriteIni, OnlyEncodingAndLineEndsChange) {
  const struct {
    const char* what;
    std::string in, out;
    std::vector<std::string> changes;
  } cases[] = {
      {"as the menu expects it", "[A]\r\nk=Men\xFC\r\n", "[A]\r\nk=Men\xFC\r\n", {}},
      {"UTF-8 with a mark and LF", "\xEF\xBB\xBF[A]\nk=f\xC3\xBCr \xE2\x82\xAC\n", "[A]\r\nk=f\xFCr \x80\r\n",
       {"the UTF-8 byte-order mark removed", "saved as UTF-8, now Windows-1252 (\xC3\xBC \xE2\x82\xAC)",
        "2 LF line ends now CR LF"}},
      {"a character Windows-1252 cannot hold", "k=\xE2\x86\x92 ?\r\n", "k=? ?\r\n",
       {"saved as UTF-8, now Windows-1252 (\xE2\x86\x92); 1 character that Windows-1252 cannot hold "
        "became \"?\""}},
      {"CR alone and a last line without end", "[A]\rk=1", "[A]\r\nk=1", {"1 CR line end now CR LF"}},
      {"UTF-16", std::string("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\xFC\0", 18), "[A]\r\nk=\xFC",
       {"saved as UTF-16, now Windows-1252"}},
      {"UTF-16 with characters Windows-1252 cannot hold",
       std::string("\xFF\xFEk\0=\0\x92\x21?\0\x3d\xd8\x00\xde", 14), "k=???",
       {"saved as UTF-16, now Windows-1252; 2 characters that Windows-1252 cannot hold became "
        "\"?\""}},
      {"UTF-8 texts inside a Windows-1252 file", "[A]\r\nk=f\xC3\xBCr\r\nj=Spa\xDF\r\n",
       "[A]\r\nk=f\xFCr\r\nj=Spa\xDF\r\n",
       {"1 line in UTF-8 inside the Windows-1252 file now Windows-1252 (\xC3\xBC)"}},
      {"Windows-1252 that happens to be UTF-8", "k=Spa\xDF\x93\r\n", "k=Spa\xDF\x93\r\n", {}},
  };
  for (const auto& c : cases) {
    const authoring::Rewritten r = authoring::RewriteIni(c.in);
    EXPECT_EQ(r.bytes, c.out) << c.what;
    EXPECT_EQ(r.changes, c.changes) << c.what;
  }
}

class Fix : public testsupport::ProgramTest {
 protected:
  // The fixture's files copied onto the temporary CD, by path below it.
  std::map<std::string, std::string> CopyFixture(const std::string& name) {
    std::map<std::string, std::string> files;
    const fs::path from = fs::path(testsupport::kFixturesDir) / "check" / name;
    for (const auto& e : fs::recursive_directory_iterator(from)) {
      if (!e.is_regular_file()) continue;
      const std::string relative = e.path().lexically_relative(from).generic_string();
      files[relative] = Read(e.path());
      cd.Write(relative, files[relative]);
      fs::permissions(cd.Root() / relative, fs::status(e.path()).permissions());
    }
    return files;
  }
  testsupport::TempCd cd;
};

TEST_F(Fix, ThenCheckFindsNothingAndTheMenuShowsTheUmlauts) {
  const struct {
    const char* fixture;
    std::vector<std::string> fixed;  // the files rewritten
  } cases[] = {
      {"utf8", {"start.ini"}},
      {"utf8-bom", {"start.ini"}},
      {"bom-comment", {"start.ini"}},
      {"lf-line-ends", {"start.ini"}},
      {"utf8-in-ansi", {"start.ini"}},
      // Windows-1252 whose bytes happen to be UTF-8 ("Spaß“"): nothing to find, nothing lost.
      {"ansi-like-utf8", {}},
      {"clean", {}},
  };
  for (const auto& c : cases) {
    for (const auto& e : fs::directory_iterator(cd.Root())) fs::remove_all(e.path());
    const std::map<std::string, std::string> before = CopyFixture(c.fixture);
    const std::vector<authoring::FixedFile> fixed = authoring::FixCd(cd.Root(), {});
    std::vector<std::string> rewritten;
    for (const auto& f : fixed) {
      EXPECT_EQ(f.error, "") << c.fixture;
      if (f.changes.empty()) continue;
      rewritten.push_back(f.file);
      EXPECT_EQ(f.backup, f.file + ".bak") << c.fixture;
      EXPECT_EQ(Read(cd.Root() / f.backup), before.at(f.file)) << c.fixture << ": the backup";
    }
    EXPECT_EQ(rewritten, c.fixed) << c.fixture;
    // Nothing else is touched: every other file as it was, and only the backups added.
    std::size_t count = 0;
    for (const auto& e : fs::recursive_directory_iterator(cd.Root())) {
      if (!e.is_regular_file()) continue;
      ++count;
      const std::string relative = e.path().lexically_relative(cd.Root()).generic_string();
      const bool isFixed = std::find(c.fixed.begin(), c.fixed.end(), relative) != c.fixed.end();
      if (before.count(relative) && !isFixed) {
        EXPECT_EQ(Read(e.path()), before.at(relative)) << relative;
      }
    }
    EXPECT_EQ(count, before.size() + c.fixed.size()) << c.fixture;

    // Only the backups are told, as left off the disc.
    const authoring::CheckReport r = authoring::CheckCd(cd.Root(), {});
    EXPECT_EQ(r.findings.size(), c.fixed.size()) << c.fixture << ":\n" << authoring::FormatText(r);
    for (const authoring::Finding& f : r.findings) {
      EXPECT_EQ(f.message, "left out of the disc image: a backup that cdstart fix keeps") << f.file;
    }
  }
}

TEST_F(Fix, TheMenuShowsTheUmlautsAfterwards) {
  CopyFixture("utf8");
  ASSERT_FALSE(authoring::FixCd(cd.Root(), {}).empty());
  cd.InstallProgram("start.exe");
  vcl::Application.Initialize();
  vcl::Application.CreateForm(Main);
  EXPECT_EQ(Main->lblHeader->Caption(), "Men\xFC");
  EXPECT_TRUE(Main->lblHeader->Visible());
}

TEST_F(Fix, ASecondBackupDoesNotOverwriteTheFirst) {
  CopyFixture("lf-line-ends");
  cd.Write("start.ini.bak", "older");
  const std::vector<authoring::FixedFile> fixed = authoring::FixCd(cd.Root(), {});
  ASSERT_EQ(fixed.size(), 1u);
  EXPECT_EQ(fixed[0].backup, "start.ini.bak2");
  EXPECT_EQ(Read(cd.Root() / "start.ini.bak"), "older");
}

// What fix leaves alone, and says so: a start-up file that is a link leading out of the CD, and
// a read-only one (no backup piled up run after run). A link inside the CD is followed.
TEST_F(Fix, LeavesWhatItMustNotWriteAsItWas) {
  if (!testsupport::LinksCanBeMade(cd.Root())) GTEST_SKIP() << "this system makes no symbolic links";
  CopyFixture("lf-line-ends");
  const std::string lf = Read(cd.Root() / "start.ini");
  const fs::path outside = cd.Root().parent_path() / (cd.Root().filename().string() + "-outside.ini");
  fs::rename(cd.Root() / "start.ini", outside);
  ASSERT_TRUE(testsupport::MakeLink(outside, cd.Root() / "start.ini"));
  std::vector<authoring::FixedFile> fixed = authoring::FixCd(cd.Root(), {});
  ASSERT_EQ(fixed.size(), 1u);
  EXPECT_NE(fixed[0].error.find(", outside the CD folder; left as it was"), std::string::npos)
      << fixed[0].error;
  EXPECT_EQ(Read(outside), lf);
  testsupport::RemoveAll(cd.Root() / "start.ini");
  fs::remove(outside);

  // A link inside: the file it leads to is rewritten, the link stays.
  cd.Write("config/start.ini", lf);
  ASSERT_TRUE(testsupport::MakeLink("config/start.ini", cd.Root() / "start.ini"));
  fixed = authoring::FixCd(cd.Root(), {});
  ASSERT_EQ(fixed.size(), 1u);
  EXPECT_EQ(fixed[0].error, "");
  EXPECT_EQ(fixed[0].backup, "config/start.ini.bak");
  EXPECT_TRUE(authoring::IsLink(cd.Root() / "start.ini"));
  EXPECT_EQ(Read(cd.Root() / "config/start.ini").find("\r\n") != std::string::npos, true);
  EXPECT_EQ(Read(cd.Root() / "config/start.ini.bak"), lf);

  // Read-only: refused each run, and no backup made.
  testsupport::RemoveAll(cd.Root() / "start.ini");
  cd.Write("start.ini", lf);
  fs::permissions(cd.Root() / "start.ini", fs::perms::owner_read | fs::perms::group_read);
  for (int run = 0; run < 2; ++run) {
    fixed = authoring::FixCd(cd.Root(), {});
    ASSERT_EQ(fixed.size(), 1u);
    EXPECT_EQ(fixed[0].error, "is read-only; left as it was (make it writable, then fix it)");
  }
  EXPECT_FALSE(fs::exists(cd.Root() / "start.ini.bak"));
  EXPECT_EQ(Read(cd.Root() / "start.ini"), lf);
}

}  // namespace
