// GoogleTest's place for a port's own settings, used by the Windows build only (tests/CMakeLists.txt
// puts this folder before GoogleTest's headers there).
//
// The Windows programs use the C++ library of MinGW-w64's win32 thread model, whose std::mutex and
// std::condition_variable GCC 12 does not have; the tests are built with the same library.
// GoogleTest's locks and threads on Windows are the system's own; only Notification, which starts
// the threads of GoogleTest's own thread tests, is made of std::mutex. This one waits for its flag
// in short naps instead.
#ifndef CDSTART_TESTS_WIN32_GTEST_PORT_H
#define CDSTART_TESTS_WIN32_GTEST_PORT_H

#include <atomic>
#include <chrono>
#include <thread>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_.store(true, std::memory_order_release); }

  void WaitForNotification() {
    while (!notified_.load(std::memory_order_acquire))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace testing::internal

#endif
