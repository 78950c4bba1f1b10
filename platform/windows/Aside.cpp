// A job beside the program's thread, on a Windows thread.
#include <windows.h>

#include "platform/System.h"

namespace platform {

struct AsideStart {
  static DWORD WINAPI Enter(LPVOID self) {
    AsideJob::Run(static_cast<AsideJob*>(self));
    return 0;
  }
};

AsideJob::AsideJob(std::function<void()> job) : job_(std::move(job)) {
  HANDLE thread = CreateThread(nullptr, 0, &AsideStart::Enter, this, 0, nullptr);
  if (thread) {
    thread_ = reinterpret_cast<std::uintptr_t>(thread);
  } else {
    job_();
  }
}

AsideJob::~AsideJob() { Wait(); }

void AsideJob::Wait() {
  if (thread_ == 0) return;
  const auto thread = reinterpret_cast<HANDLE>(thread_);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  thread_ = 0;
}

}  // namespace platform
