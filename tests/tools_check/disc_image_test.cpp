// The disc's label from the CD's title, an author's label, the media an image fits, and the
// check of a disc that the image completes with the files the folder lacks.
#include "tools/Disc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/SourcePaths.h"
#include "tools/check/CdFolder.h"
#include "tools/Text.h"
#include "tools/check/Checker.h"

namespace {

std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(testsupport::kFixturesDir) / "check" / name;
}

TEST(DiscLabel, FromTheTitle) {
  const struct {
    std::string title, label;
  } cases[] = {
      {"Beispiel-CD 2026", "BEISPIEL_CD_2026"},
      {"  Meine Produkt-CD  ", "MEINE_PRODUKT_CD"},
      {"Gr\xFC\xDF" "e aus K\xF6ln & \xC4gypten", "GRUESSE_AUS_KOELN_AEGYPTEN"},
      {"Caf\xE9 Cr\xE8me", "CAF_CR_ME"},  // letters the label cannot spell become a gap
      {"---", ""},
      {"", ""},
      // Cut to 32 characters, and no gap left at the end of the cut.
      {"Das gro\xDF" "e Handbuch der Installation 2026", "DAS_GROSSE_HANDBUCH_DER_INSTALLA"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ12345 6", "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345"},
  };
  for (const auto& c : cases) EXPECT_EQ(authoring::LabelFromTitle(c.title), c.label) << c.title;
}

// What Joliet holds, and so Windows shows: 16 characters, blanks, lower case, umlauts; the
// ISO 9660 name is derived from it.
TEST(DiscLabel, AsTheAuthorAsks) {
  const struct {
    std::string label;  // UTF-8, as typed
    bool takes;
    const char* iso;
  } cases[] = {
      {"produkt_cd_2", true, "PRODUKT_CD_2"},
      {"Meine CD", true, "MEINE_CD"},
      {"CD-2026", true, "CD_2026"},
      {"K\xC3\xB6ln 2026", true, "KOELN_2026"},
      {"Gro\xC3\x9F & Klein 16", true, "GROSS_KLEIN_16"},
      {std::string(16, 'a'), true, "AAAAAAAAAAAAAAAA"},
      {std::string(17, 'a'), false, ""},
      {"", false, ""},
      {"Teil 1: Handbuch", false, ""},
      {"a;b", false, ""},
      {"a/b", false, ""},
      {"a\\b", false, ""},
      {"wer?", false, ""},
      {"a\tb", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string joliet = authoring::CheckedLabel(c.label);
    EXPECT_EQ(joliet, c.takes ? c.label : "");
    if (c.takes) {
      EXPECT_EQ(authoring::LabelFromTitle(authoring::Cp1252FromUtf8(joliet)), c.iso);
    }
  }
}

TEST(DiscLabel, JolietsFromTheTitle) {
  EXPECT_EQ(authoring::MenuTitle("Beispiel-CD", "2026"), "Beispiel-CD 2026");
  EXPECT_EQ(authoring::MenuTitle("", "2026"), "2026");
  EXPECT_EQ(authoring::MenuTitle("Beispiel-CD", ""), "Beispiel-CD");
  // Joliet's 16 characters, in UTF-8, no blank at the cut, what Joliet cannot hold as "_".
  EXPECT_EQ(authoring::JolietLabelFromTitle("Beispiel-CD 2026"), "Beispiel-CD 2026");
  EXPECT_EQ(authoring::JolietLabelFromTitle("Das gro\xDF" "e Handbuch 2026"), "Das gro\xC3\x9F" "e Handbu");
  EXPECT_EQ(authoring::JolietLabelFromTitle("Handbuch: Teil 1 und 2"), "Handbuch_ Teil 1");
  EXPECT_EQ(authoring::JolietLabelFromTitle("Teil eins und   zwei"), "Teil eins und");
}

TEST(DiscMedia, TheSmallestThatHoldsTheImage) {
  constexpr std::uint64_t kSector = 2048;
  const struct {
    std::uint64_t bytes;
    const char* fit;
  } cases[] = {
      {0, "fits a 650 MB CD"},
      {333000 * kSector, "fits a 650 MB CD"},
      {333000 * kSector + 1, "fits a 700 MB CD (not a 650 MB one)"},
      {360000 * kSector, "fits a 700 MB CD (not a 650 MB one)"},
      {360000 * kSector + 1, "fits a 4.7 GB DVD (no CD)"},
      {2295104 * kSector, "fits a 4.7 GB DVD (no CD)"},
      {2295104 * kSector + 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(authoring::MediaFit(c.bytes), c.fit) << c.bytes;
}

// The files an image adds lie at the root, found as the folder's own are; they never stand
// for a file of a folder below it.
TEST(DiscAdditions, FoundAtTheRootOnly) {
  const std::filesystem::path program = Fixture("clean") / "start.exe";
  const authoring::CdFolder cd(Fixture("no-programs"), {{"start.exe", program}});
  using Kind = authoring::DiscEntry::Kind;
  const struct {
    const char* relative;
    Kind kind;
    bool caseDiffers;
  } cases[] = {
      {"start.exe", Kind::File, false},
      {"START.EXE", Kind::File, true},
      {"lizenz\\..\\start.exe.", Kind::File, false},
      {"lizenz\\start.exe", Kind::Missing, false},
      {"start.exe\\lizenz.txt", Kind::Missing, false},
      {"lizenz\\lizenz.txt", Kind::File, false},
  };
  for (const auto& c : cases) {
    const authoring::DiscEntry e = cd.Find(c.relative);
    EXPECT_EQ(e.kind, c.kind) << c.relative;
    EXPECT_EQ(e.caseDiffers, c.caseDiffers) << c.relative;
    if (c.kind == Kind::File && e.onDisc == "start.exe") {
      EXPECT_EQ(e.native, program) << c.relative;
    }
  }
}

// The check that comes before the image sees the disc as it will be: the menu programs and the
// autorun files it adds (here the clean CD's) are no longer missing, while a file the folder has
// is still the one judged. Without them, the check still finds them missing.
TEST(DiscAdditions, TheCheckSeesTheDiscAsItWillBe) {
  const struct {
    const char* cd;
    std::vector<const char*> added;
    const char* finding;  // the one left, or "" for none
  } cases[] = {
      {"no-programs", {"start.exe", "start", "autorun.inf", "autorun"}, ""},
      {"no-start-exe", {"start.exe"}, ""},
      {"no-autorun-inf", {"autorun.inf"}, ""},
      // Linux names are exact: the start added is the one the autorun file runs.
      {"start-case", {"start"}, ""},
      {"start-exe-invalid", {"start.exe"}, "leads to no \"PE\" header"},
#ifndef _WIN32
      {"start-no-run-bits", {"start"}, "start has no run bits"},
#endif
  };
  for (const auto& c : cases) {
    authoring::CheckOptions options;
    // The clean CD's programs; an autorun.inf named, as these CDs are, Test-CD.
    for (const char* name : c.added) {
      options.added[name] = Fixture(std::string(name) == "autorun.inf" ? "no-start-exe" : "clean") / name;
    }
    const authoring::CheckReport r = authoring::CheckCd(Fixture(c.cd), options);
    if (*c.finding == '\0') {
      EXPECT_TRUE(r.findings.empty()) << c.cd << ":\n" << authoring::FormatText(r);
    } else {
      ASSERT_EQ(r.findings.size(), 1u) << c.cd << ":\n" << authoring::FormatText(r);
      EXPECT_NE(r.findings[0].message.find(c.finding), std::string::npos) << r.findings[0].message;
    }
  }
  const std::string bare = authoring::FormatText(authoring::CheckCd(Fixture("no-programs"), {}));
  for (const char* missing : {"the menu program start.exe is not at the CD's root",
                              "there is no Linux menu program start", "there is no autorun.inf"}) {
    EXPECT_NE(bare.find(missing), std::string::npos) << missing << " in:\n" << bare;
  }
}

}  // namespace
