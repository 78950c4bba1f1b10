// Signatures through osslsigncode (tools/Signature.h).
#include "tools/Signature.h"

#include <cstring>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

#include "tools/PeResources.h"

namespace authoring {
namespace {

// The rest of the line after `label` in osslsigncode's report; "" when it has no such line.
std::string LineAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return "";
  const std::size_t from = at + label.size();
  std::string line = text.substr(from, text.find('\n', from) - from);
  while (!line.empty() && (line.front() == ' ' || line.front() == ':' || line.front() == '\t')) line.erase(0, 1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

int RunCaptured(const std::vector<std::string>& args, std::string& output) {
  output.clear();
#ifdef _WIN32
  (void)args;
  output = "the Windows build of the tool runs no other programs";
  return -1;
#else
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) {
    output = std::strerror(errno);
    return -1;
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (spawned != 0) {
    ::close(pipe[0]);
    output = args[0] + ": " + std::strerror(spawned);
    return -1;
  }
  char buf[4096];
  for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    output.append(buf, static_cast<std::size_t>(n));
  }
  ::close(pipe[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
}

SignatureCheck VerifySignature(const std::filesystem::path& program) {
  SignatureCheck c;
  std::ifstream in(program, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (SignatureSize(bytes) == 0) return c;
  std::string out;
  const int rc = RunCaptured({"osslsigncode", "verify", "-in", program.string()}, out);
  c.signer = LineAfter(out, "Subject:");
  if (rc < 0) {
    c.state = SignatureCheck::State::NotVerified;
    c.detail = "osslsigncode, which verifies it, cannot be run here (" + out + ")";
    return c;
  }
  const std::string current = LineAfter(out, "Current message digest");
  const std::string calculated = LineAfter(out, "Calculated message digest");
  if (rc == 0) {
    c.state = SignatureCheck::State::Valid;
  } else if (!current.empty() && current == calculated) {
    c.state = SignatureCheck::State::Untrusted;
    c.detail = LineAfter(out, "Error:");
  } else {
    c.state = SignatureCheck::State::Broken;
    c.detail = current.empty() ? "osslsigncode cannot read the signature" : "its digest no longer matches the program";
  }
  return c;
}

}  // namespace authoring
