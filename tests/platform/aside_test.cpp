// A job beside the program's thread runs once, on a thread of its own, and is over when Wait
// or the destructor returns.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

#include "platform/System.h"

namespace {

// Spins until `flag` is set or a few seconds have passed; true when it was set.
bool AwaitFlag(const std::atomic<bool>& flag) {
  const std::uint32_t start = platform::GetTickCount();
  while (!flag.load()) {
    if (platform::GetTickCount() - start > 5000) return false;
  }
  return true;
}

struct Flags {
  std::atomic<bool> go{false};
  std::atomic<bool> sawGo{false};
  std::atomic<bool> started{false};
  std::atomic<bool> finished{false};
  std::atomic<int> runs{0};
};

}  // namespace

TEST(AsideJob, RunsOnceBesideTheCallerAndIsOverWhenWaitReturns) {
  Flags flags;
  platform::AsideJob job(
      [](void* context) {
        auto& f = *static_cast<Flags*>(context);
        // Run at once in the constructor, the job would wait here for a flag that only the
        // caller sets once the constructor has returned.
        f.sawGo = AwaitFlag(f.go);
        ++f.runs;
      },
      &flags);
  flags.go = true;
  job.Wait();
  EXPECT_TRUE(flags.sawGo) << "the job ran on the caller's thread";
  EXPECT_EQ(flags.runs, 1);
  job.Wait();
  EXPECT_EQ(flags.runs, 1) << "a second Wait runs nothing";
}

TEST(AsideJob, TheDestructorWaitsForTheJob) {
  Flags flags;
  {
    platform::AsideJob job(
        [](void* context) {
          auto& f = *static_cast<Flags*>(context);
          f.started = true;
          const std::uint32_t begin = platform::GetTickCount();
          while (platform::GetTickCount() - begin < 50) {
          }
          f.finished = true;
        },
        &flags);
    ASSERT_TRUE(AwaitFlag(flags.started));
  }
  EXPECT_TRUE(flags.finished);
}
