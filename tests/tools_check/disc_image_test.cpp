// The disc's label from the CD's title, an author's label, and the media an image fits.
#include "tools/Disc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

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

TEST(DiscLabel, AsTheAuthorAsks) {
  EXPECT_EQ(authoring::CheckedLabel("produkt_cd_2"), "PRODUKT_CD_2");
  EXPECT_EQ(authoring::CheckedLabel(std::string(32, 'A')), std::string(32, 'A'));
  for (const std::string& bad : {std::string(), std::string("Meine CD"), std::string("CD-2026"),
                                 std::string("K\xF6ln"), std::string(33, 'A')}) {
    EXPECT_EQ(authoring::CheckedLabel(bad), "") << bad;
  }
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

}  // namespace
