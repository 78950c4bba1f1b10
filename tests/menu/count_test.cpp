// The entry count's rules both menu windows follow: the exact count, the slots shown, the slots
// tracked and the wrap shift, each over the same texts.
#include "menu/Count.h"

#include <gtest/gtest.h>

#include <optional>

using namespace menu;

TEST(MenuCount, EachRuleReadsTheCountTextItsOwnWay) {
  struct Case {
    const char* text;
    std::optional<int> exact;
    int shown, tracked, shift;
  } cases[] = {
      {"1", 1, 1, 1, 9},
      {"4", 4, 4, 4, 9},
      {"5", 5, 5, 5, 7},
      {"6", 6, 6, 6, 7},
      {"0", std::nullopt, 6, 1, 9},
      {"7", std::nullopt, 6, 6, 9},
      {"", std::nullopt, 6, 1, 9},
      {"03", std::nullopt, 6, 3, 9},
      {" 3", std::nullopt, 6, 3, 9},
      {"3 ", std::nullopt, 6, 3, 9},
      {"06", std::nullopt, 6, 6, 9},
      {"0x4", std::nullopt, 6, 4, 9},
      {"-2", std::nullopt, 6, 1, 9},
      {"six", std::nullopt, 6, 1, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExactCount(c.text), c.exact) << '"' << c.text << '"';
    EXPECT_EQ(ShownSlots(c.text), c.shown) << '"' << c.text << '"';
    EXPECT_EQ(TrackedSlots(c.text), c.tracked) << '"' << c.text << '"';
    EXPECT_EQ(WrapShift(c.text), c.shift) << '"' << c.text << '"';
  }
  EXPECT_EQ(ExactCountTexts(), "\"1\" to \"6\"");
}

TEST(MenuCount, TheCountNumberReadsAsValDoes) {
  struct Case {
    const char* text;
    int want;
  } cases[] = {
      {"3", 3},
      {"  3", 3},
      {"3x", 3},
      {"$1F", 31},
      {"x10", 16},
      {"0X1f", 31},
      {"-4", -4},
      {"-4a", 4},
      {"+5", 5},
      {"", 0},
      {"abc", 0},
      {"2147483647", 2147483647},
      {"21474836470", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(CountNumber(c.text), c.want) << '"' << c.text << '"';
}
