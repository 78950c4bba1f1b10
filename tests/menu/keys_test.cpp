// The keys' selection both menu windows share: moving through a window's zones and handing the
// selection back to the pointer.
#include <gtest/gtest.h>

#include "menu/KeySelection.h"

namespace {
enum class Zone { None, Demo, Close };
}  // namespace

TEST(MenuKeys, StepsWrapRoundAndStartAtEitherEnd) {
  using menu::Move;
  struct Case {
    int size, current;
    Move move;
    int want;
  } cases[] = {
      {5, -1, Move::Next, 0},    {5, -1, Move::Previous, 4}, {5, 0, Move::Next, 1}, {5, 4, Move::Next, 0},
      {5, 0, Move::Previous, 4}, {5, 3, Move::Previous, 2},  {1, 0, Move::Next, 0}, {1, 0, Move::Previous, 0},
      {3, 7, Move::Next, 0},     {0, -1, Move::Next, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(menu::Step(c.size, c.current, c.move), c.want) << c.size << " " << c.current;
}

TEST(MenuKeys, ASelectionHoldsOnlyWhileThePointerRests) {
  menu::KeySelection<Zone> keys;
  EXPECT_FALSE(keys.Held(10, 10));
  keys.Select(Zone::Demo, 10, 10);
  EXPECT_EQ(keys.Held(10, 10), Zone::Demo);
  EXPECT_EQ(keys.Held(10, 10), Zone::Demo);
  EXPECT_FALSE(keys.Held(11, 10));
  EXPECT_FALSE(keys.Held(10, 10)) << "once the pointer moved, it keeps ruling";
  keys.Select(Zone::Close, 0, 0);
  EXPECT_TRUE(keys.Drop());
  EXPECT_FALSE(keys.Drop());
  EXPECT_FALSE(keys.Held(0, 0));
}
