// A job beside the program's thread, on a Windows thread.
#include <windows.h>

#include "platform/System.h"

namespace platform {

struct AsideStart {
  static DWORD WINAPI Enter(LPVOID self) {
    static_cast<AsideJob*>(self)->Run();
    return 0;
  }
};

AsideJob::AsideJob(void (*job)(void*), void* context) : job_(job), context_(context) {
  HANDLE thread = CreateThread(nullptr, 0, &AsideStart::Enter, this, 0, nullptr);
  if (thread) {
    thread_ = reinterpret_cast<std::uintptr_t>(thread);
  } else {
    Run();
  }
}

void AsideJob::Wait() {
  if (thread_ == 0) return;
  const auto thread = reinterpret_cast<HANDLE>(thread_);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  thread_ = 0;
}

}  // namespace platform
