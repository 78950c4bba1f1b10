// Signatures: made by osslsigncode, verified by it or by the system itself (tools/Signature.h).
#include "tools/Signature.h"

#include <cstdio>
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

#include "platform/Codepage.h"
#include "platform/Trust.h"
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

// The system's own verdict, where it has one (Windows), in the states the Linux tool tells. It
// is asked only where the program has a certificate table: a system that finds no signature in
// it, or no signer's certificate it can read, finds the signature damaged.
SignatureCheck FromSystem(const platform::SystemSignatureVerdict& v) {
  using Kind = platform::SystemSignatureVerdict::Kind;
  SignatureCheck c;
  c.signer = v.signer;
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(v.code));
  const std::string said =
      "WinVerifyTrust: " + std::string(code) + (v.message.empty() ? "" : " " + v.message);
  if (v.kind == Kind::Unsigned) {
    c.state = SignatureCheck::State::Broken;
    c.detail = "Windows finds no signature in the program's certificate table (" + said + ")";
    return c;
  }
  if (v.kind == Kind::Broken) {
    c.state = SignatureCheck::State::Broken;
    c.detail = "its digest no longer matches the program";
    return c;
  }
  if (v.kind == Kind::Damaged || c.signer.empty()) {
    c.state = SignatureCheck::State::Broken;
    c.detail = std::string(v.kind == Kind::Damaged ? "Windows finds the signature damaged"
                                                   : "Windows cannot read the signer's certificate in it") +
               " (" + said + ")";
    return c;
  }
  c.state = v.kind == Kind::Valid       ? SignatureCheck::State::Valid
            : v.kind == Kind::Untrusted ? SignatureCheck::State::Untrusted
                                        : SignatureCheck::State::NotVerified;
  if (c.state != SignatureCheck::State::Valid) c.detail = said;
  return c;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// OpenSSL writes each byte of a name beyond ASCII as "\xC3\xBC"; the name's own characters,
// where those bytes are UTF-8, as Windows shows them.
std::string Unescaped(const std::string& name) {
  std::string bytes;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const int high = i + 3 < name.size() && name.compare(i, 2, "\\x") == 0 ? HexDigit(name[i + 2]) : -1;
    const int low = high < 0 ? -1 : HexDigit(name[i + 3]);
    if (low < 0) {
      bytes += name[i];
      continue;
    }
    bytes += static_cast<char>(high * 16 + low);
    i += 3;
  }
  char32_t cp = 0;
  for (std::size_t i = 0, n = 0; i < bytes.size(); i += n)
    if ((n = platform::DecodeUtf8(std::string_view(bytes).substr(i), cp)) == 0) return name;
  return bytes;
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
  if (const auto system = platform::VerifyProgramSignature(program)) return FromSystem(*system);
  std::string out;
  const int rc = RunCaptured({"osslsigncode", "verify", "-in", program.string()}, out);
  c.signer = Unescaped(LineAfter(out, "Subject:"));
  if (rc < 0) {
    c.state = SignatureCheck::State::NotVerified;
    c.detail = "osslsigncode, which verifies it, cannot be run here (" + out + ")";
    return c;
  }
  const std::string current = LineAfter(out, "Current message digest");
  const std::string calculated = LineAfter(out, "Calculated message digest");
  if (c.signer.empty()) {
    // No signer's certificate to be read in it: no system names a publisher for it.
    c.state = SignatureCheck::State::Broken;
    c.detail = current.empty() ? "osslsigncode cannot read the signature"
                               : "osslsigncode cannot read the signer's certificate in it";
  } else if (rc == 0) {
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
