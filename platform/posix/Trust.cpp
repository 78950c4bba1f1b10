// Linux has no judge of Authenticode signatures of its own (platform/Trust.h).
#include "platform/Trust.h"

namespace platform {

std::optional<SystemSignatureVerdict> VerifyProgramSignature(const std::filesystem::path&) { return std::nullopt; }

}  // namespace platform
