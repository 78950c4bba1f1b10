// A job beside the program's thread, on a POSIX thread.
#include <pthread.h>

#include <utility>

#include "platform/System.h"

namespace platform {

struct AsideStart {
  static void* Enter(void* self) {
    AsideJob::Run(static_cast<AsideJob*>(self));
    return nullptr;
  }
};

AsideJob::AsideJob(std::function<void()> job) : job_(std::move(job)) {
  pthread_t thread;
  if (pthread_create(&thread, nullptr, &AsideStart::Enter, this) == 0) {
    thread_ = static_cast<std::uintptr_t>(thread);
  } else {
    job_();
  }
}

AsideJob::~AsideJob() { Wait(); }

void AsideJob::Wait() {
  if (thread_ == 0) return;
  pthread_join(static_cast<pthread_t>(thread_), nullptr);
  thread_ = 0;
}

}  // namespace platform
