// A job beside the program's thread, on a POSIX thread.
#include <pthread.h>

#include "platform/System.h"

namespace platform {

struct AsideStart {
  static void* Enter(void* self) {
    static_cast<AsideJob*>(self)->Run();
    return nullptr;
  }
};

AsideJob::AsideJob(void (*job)(void*), void* context) : job_(job), context_(context) {
  pthread_t thread;
  if (pthread_create(&thread, nullptr, &AsideStart::Enter, this) == 0) {
    thread_ = static_cast<std::uintptr_t>(thread);
  } else {
    Run();
  }
}

void AsideJob::Wait() {
  if (thread_ == 0) return;
  pthread_join(static_cast<pthread_t>(thread_), nullptr);
  thread_ = 0;
}

}  // namespace platform
