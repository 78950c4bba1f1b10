// The CD folder as a disc holds it: links followed inside the folder and refused where they
// lead out, junk left out, names Windows cannot open; and files written whole, never through
// a link.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Links.h"
#include "tools/SafeFiles.h"
#include "tools/check/CdFolder.h"

namespace {
namespace fs = std::filesystem;
using authoring::Resolved;

class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() /
            ("cdstart-disc-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    testsupport::RemoveAll(base_);
    fs::create_directories(base_ / "cd");
    root_ = authoring::Canonical(base_ / "cd");
  }
  void TearDown() override { testsupport::RemoveAll(base_); }

  static void Link(const fs::path& target, const fs::path& link, bool folder = false) {
    ASSERT_TRUE(testsupport::MakeLink(target, link, folder)) << link;
  }
  void File(const std::string& relative, const std::string& text = "x") {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> Paths(const std::vector<authoring::BadName>& names) {
    std::vector<std::string> paths;
    for (const auto& n : names) paths.push_back(n.path);
    return paths;
  }

  fs::path base_, root_;
};

TEST_F(Folder, LinksAreFollowedInsideAndStopAtTheEdge) {
  if (!testsupport::LinksCanBeMade(root_)) GTEST_SKIP() << "this system makes no symbolic links";
  File("lizenz/lizenz.txt");
  std::ofstream(base_ / "geheim.txt") << "privat";
  Link("lizenz", root_ / "Lizenz2", true);
  Link("../lizenz/lizenz.txt", root_ / "lizenz" / "selbst.txt");
  Link(root_ / "lizenz/lizenz.txt", root_ / "absolut.txt");
  Link("../geheim.txt", root_ / "raus.txt");
  Link(base_ / "geheim.txt", root_ / "raus2.txt");
  Link("Lizenz2/../../geheim.txt", root_ / "umweg.txt");
  const struct {
    const char* path;
    Resolved::Way way;
    fs::path leadsTo;
  } cases[] = {
      {"lizenz/lizenz.txt", Resolved::Way::Inside, root_ / "lizenz/lizenz.txt"},
      {"Lizenz2/lizenz.txt", Resolved::Way::Inside, root_ / "lizenz/lizenz.txt"},
      {"lizenz/selbst.txt", Resolved::Way::Inside, root_ / "lizenz/lizenz.txt"},
      {"absolut.txt", Resolved::Way::Inside, root_ / "lizenz/lizenz.txt"},
      {"raus.txt", Resolved::Way::Outside, base_ / "geheim.txt"},
      {"raus2.txt", Resolved::Way::Outside, base_ / "geheim.txt"},
      // "Lizenz2/.." is the root: the folder the link leads to, not the link's own.
      {"umweg.txt", Resolved::Way::Outside, authoring::Canonical(base_) / "geheim.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Resolved r = authoring::ResolveInside(root_, root_ / c.path);
    EXPECT_EQ(r.way, c.way);
    EXPECT_EQ(r.path, c.leadsTo);
  }

  const authoring::DiscTree tree = authoring::WalkDisc(root_);
  EXPECT_EQ(Paths(tree.refused), (std::vector<std::string>{"raus.txt", "raus2.txt", "umweg.txt"}));
  std::vector<std::string> items;
  for (const auto& i : tree.items) items.push_back(i.path + (i.folder ? "/" : ""));
  EXPECT_EQ(items, (std::vector<std::string>{"Lizenz2/", "Lizenz2/lizenz.txt", "Lizenz2/selbst.txt",
                                             "absolut.txt", "lizenz/", "lizenz/lizenz.txt",
                                             "lizenz/selbst.txt"}));
  EXPECT_EQ(tree.items[2].native, root_ / "lizenz/lizenz.txt");
}

TEST_F(Folder, LinksThatLeadNowhereAreRefused) {
  if (!testsupport::LinksCanBeMade(root_)) GTEST_SKIP() << "this system makes no symbolic links";
  if (!testsupport::BrokenLinksShow(root_)) {
    GTEST_SKIP() << "this system shows no link that leads nowhere or in a loop (Wine): a folder "
                    "shows nothing of them to refuse";
  }
  Link("nirgends.txt", root_ / "leer.txt");
  Link("schleife2", root_ / "schleife1");
  Link("schleife1", root_ / "schleife2");
  const Resolved nowhere = authoring::ResolveInside(root_, root_ / "leer.txt");
  EXPECT_EQ(nowhere.way, Resolved::Way::Nowhere);
  EXPECT_EQ(nowhere.path, root_ / "nirgends.txt");
  EXPECT_EQ(authoring::ResolveInside(root_, root_ / "schleife1").way, Resolved::Way::Loop);
  const authoring::DiscTree tree = authoring::WalkDisc(root_);
  EXPECT_EQ(Paths(tree.refused), (std::vector<std::string>{"leer.txt", "schleife1", "schleife2"}));
  EXPECT_TRUE(tree.items.empty());
}

TEST_F(Folder, AFolderLinkedInsideItselfIsRefused) {
  if (!testsupport::LinksCanBeMade(root_)) GTEST_SKIP() << "this system makes no symbolic links";
  File("demo/setup.exe");
  Link("..", root_ / "demo" / "zurueck", true);
  Link(".", root_ / "hier", true);
  const authoring::DiscTree tree = authoring::WalkDisc(root_);
  EXPECT_EQ(Paths(tree.refused), (std::vector<std::string>{"demo/zurueck", "hier"}));
}

TEST_F(Folder, JunkIsLeftOutWithWhy) {
  const struct {
    const char* name;
    bool folder;
    bool leftOut;
  } cases[] = {
      {".git", true, true},        {".svn", true, true},          {"__MACOSX", true, true},
      {".DS_Store", false, true},  {"._handbuch.pdf", false, true}, {"Thumbs.db", false, true},
      {"thumbs.db", false, true},  {"Desktop.ini", false, true},    {"handbuch.htm~", false, true},
      {".#start.ini", false, true}, {"#start.ini#", false, true},  {".start.ini.swp", false, true},
      {"start.ini.bak", false, true}, {"viewer.ini.bak12", false, true},
      {"start.ini.cdstart-tmp-abcdefgh", false, true},
      // What an author may well mean to ship.
      {"alt.bak", false, false},   {"start.ini.bak.txt", false, false}, {".git", false, false},
      {"git", true, false},        {"desktop.ini.txt", false, false}, {"#1.txt", false, false},
      {"start.ini", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!authoring::LeftOutBecause(c.name, c.folder).empty(), c.leftOut);
  }
}

TEST_F(Folder, NamesWindowsCannotOpen) {
  const std::string deep = "Handbuch/" + std::string(100, 'a') + "/" + std::string(100, 'b');
  const struct {
    std::string name;
    const char* says;  // nullptr: a good name
  } cases[] = {
      {"con.txt", "the device con"},       {"AUX.pdf", "the device AUX"},
      {"Nul", "the device Nul"},           {"com1.log", "the device com1"},
      {"LPT9", "the device LPT9"},         {"con .txt", "the device con "},
      {"Liesmich.", "ends in a dot"},      {"Liesmich ", "ends in a blank"},
      {"a;b.txt", "holds \";\""},          {"a:b.txt", "holds \":\""},
      {std::string(104, 'n'), "has 104 characters, more than the 103"},
      {deep + "/" + std::string(46, 'c'), "its path from D:\\ has 260 characters"},
      {std::string(103, 'n'), nullptr},    {deep + "/" + std::string(45, 'c'), nullptr},
      {"com10.txt", nullptr},              {"console.txt", nullptr},
      {"lpt.txt", nullptr},                {"a.b. c", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    authoring::DiscTree tree;
    tree.items.push_back({c.name, {}, false, {}});
    const std::vector<authoring::BadName> bad = authoring::DiscNames(tree);
    if (!c.says) {
      EXPECT_TRUE(bad.empty()) << bad.front().reason;
    } else {
      ASSERT_EQ(bad.size(), 1U);
      EXPECT_NE(bad[0].reason.find(c.says), std::string::npos) << bad[0].reason;
    }
  }

  // Alike but for the letter case, within one folder only.
  authoring::DiscTree tree;
  for (const char* p : {"Readme.txt", "README.TXT", "a/readme.txt", "\xC3\x84rger.txt",
                        "\xC3\xA4rger.txt"}) {
    tree.items.push_back({p, {}, false, {}});
  }
  const std::vector<authoring::BadName> bad = authoring::DiscNames(tree);
  ASSERT_EQ(bad.size(), 2U);
  EXPECT_EQ(bad[0].path, "README.TXT");
  EXPECT_EQ(bad[0].reason, "differs from Readme.txt only in letter case: Windows sees one of them only");
  EXPECT_EQ(bad[1].path, "\xE4rger.txt");
}

TEST_F(Folder, AFileIsWrittenWholeBesideItsTargetAndNeverThroughALink) {
  const fs::path target = root_ / "start.ini";
  File("start.ini", "alt");
  std::string error;
  {
    std::optional<authoring::TempFile> file = authoring::TempFile::Create(target, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->Path().parent_path(), root_);
    ASSERT_TRUE(file->Write("neu", error)) << error;
    EXPECT_EQ(Read(target), "alt") << "the old file stays whole until the rename";
    // Not committed: the temporary file goes, the old file stays.
  }
  EXPECT_EQ(Read(target), "alt");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);

  std::optional<authoring::TempFile> file = authoring::TempFile::Create(target, error);
  ASSERT_TRUE(file && file->Write("neu", error) && file->Commit(error)) << error;
  EXPECT_EQ(Read(target), "neu");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);

  // A link where the file is to be is replaced, not written through.
  if (!testsupport::LinksCanBeMade(root_)) GTEST_SKIP() << "this system makes no symbolic links";
  std::ofstream(base_ / "opfer.txt") << "bleibt";
  fs::remove(target);
  Link(base_ / "opfer.txt", target);
  std::optional<authoring::TempFile> again = authoring::TempFile::Create(target, error);
  ASSERT_TRUE(again && again->Write("neu", error) && again->Commit(error)) << error;
  EXPECT_EQ(Read(base_ / "opfer.txt"), "bleibt");
  EXPECT_FALSE(authoring::IsLink(target));
}

}  // namespace
