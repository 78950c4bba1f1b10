#include "tools/Display.h"

#ifdef _WIN32

namespace authoring {

bool EnsureDisplay(std::string& /*error: Windows always has a display*/) { return true; }

}  // namespace authoring

#else

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/posix/Descriptor.h"

namespace authoring {
namespace {

constexpr int kStartTimeoutMs = 10000;

pid_t& ServerPid() {
  static pid_t pid = 0;
  return pid;
}

// Runs at exit, after the program's X connection (opened later, so closed earlier) is gone.
void StopServer() {
  const pid_t pid = ServerPid();
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// The display number the server writes to its -displayfd once it accepts connections.
bool ReadDisplayNumber(int fd, std::string& number) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[16];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) return false;
    number.append(chunk, static_cast<std::size_t>(n));
  }
  number.pop_back();
  return !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

bool EnsureDisplay(std::string& error) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return true;

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = "no display, and no pipe to start Xvfb with";
    return false;
  }
  platform::posix::UniqueFd readEnd(pipeFds[0]);
  platform::posix::UniqueFd writeEnd(pipeFds[1]);
  const std::string fdText = std::to_string(pipeFds[1]);
  // Without -noreset the server resets when its last client leaves, and refuses connections
  // meanwhile.
  const char* argv[] = {"Xvfb",        "-displayfd", fdText.c_str(), "-screen",  "0",
                        "1024x768x24", "-nolisten",  "tcp",          "-noreset", nullptr};
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = "no display, and Xvfb could not be started";
    return false;
  }
  if (pid == 0) {
    // The server goes when this program goes, however it ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    ::fcntl(pipeFds[1], F_SETFD, 0);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execvp("Xvfb", const_cast<char* const*>(argv));
    ::_exit(127);
  }
  ServerPid() = pid;
  std::atexit(StopServer);
  // Only the server may hold the write end, so that its end (or failure) ends the read. The
  // server writes its number once it listens, so the first connection finds it.
  writeEnd.Reset();
  std::string number;
  if (!ReadDisplayNumber(readEnd.get(), number)) {
    error = "no display, and Xvfb did not start (is it installed?)";
    return false;
  }
  const std::string name = ":" + number;
  ::setenv("DISPLAY", name.c_str(), 1);
  return true;
}

}  // namespace authoring

#endif
