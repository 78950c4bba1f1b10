// Authenticode signatures of the CD's start.exe: what Windows' AutoPlay prompt and its warning
// before a program from a disc name as the publisher. Made by osslsigncode (Debian's package),
// which the Linux tool runs; the Windows tool has no signer of its own. Verified on Linux by
// osslsigncode, on Windows by the system itself (platform/Trust.h), in the same states.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace authoring {

struct SignatureCheck {
  enum class State {
    Unsigned,     // no signature: "Unknown publisher"
    Valid,        // it matches the program and its certificate is trusted here
    Untrusted,    // it matches the program; its certificate leads to no authority trusted here
    Broken,       // it no longer matches the program (changed after signing) or is damaged
    NotVerified,  // signed, but this tool could not verify it (`detail` says why)
  };
  State state = State::Unsigned;
  // The signer certificate's subject as osslsigncode prints it ("/C=DE/O=.../CN=..."); the
  // Windows tool writes Windows' reading of it so.
  std::string signer;
  std::string detail;
};

SignatureCheck VerifySignature(const std::filesystem::path& program);

// Runs a program (found on PATH) with its arguments, no shell between, standard input empty;
// its output and error output together in `output`. The exit code, or -1 when it could not be
// started at all (`output` then says why).
int RunCaptured(const std::vector<std::string>& args, std::string& output);

}  // namespace authoring
