// The system's own judgement of a program's Authenticode signature, where it has one: on
// Windows the verdict WinVerifyTrust gives (no dialog, no revocation check, nothing fetched
// from the network: what the system knows already), which is what its AutoPlay prompt and its
// warning before a program from a disc go by. Linux has no such judge; the author's tool asks
// osslsigncode there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct SystemSignatureVerdict {
  enum class Kind {
    Unsigned,    // the system finds no signature
    Valid,       // it matches the program, and its certificate leads to an authority trusted here
    Untrusted,   // it matches the program; its certificate leads to no authority trusted here
    Broken,      // the program's digest is not the one signed
    Damaged,     // the signature is there, but damaged: it cannot be decoded, it lacks the
                 // signer's certificate, or a signature inside it does not hold
    Other,       // any other verdict: `code` and `message` say which
  };
  Kind kind = Kind::Other;
  std::uint32_t code = 0;  // the system's result, 0 when the signature is valid
  std::string message;     // the system's text for `code`, UTF-8; "" when it has none
  // The signer certificate's subject, one "/" before each part ("/C=DE/O=.../CN=..."), the
  // parts in the certificate's order, UTF-8; "" when the file holds no signer to read.
  std::string signer;
};

// The verdict on the program at `program` (UTF-16 on Windows, whatever its name); nothing where
// the system has no judge of its own.
std::optional<SystemSignatureVerdict> VerifyProgramSignature(const std::filesystem::path& program);

}  // namespace platform
