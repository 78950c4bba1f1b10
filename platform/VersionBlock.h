// The block of the Linux program that carries its version and product name: a section of its
// own in the program file, loaded with the program and read from there, so that the author's
// tool can rewrite the numbers on a CD's copy as Windows' tools rewrite a version resource.
#pragma once

#include <cstddef>

namespace platform {

// The section's name in the program file; the block starts at the section's start.
inline constexpr char kVersionSection[] = "cdstart_version";
inline constexpr std::size_t kVersionBlockSize = 256;
// It begins with this text and its terminator...
inline constexpr char kVersionMarker[] = "cdstart version";
// ...then come the four numbers (major, minor, release, build), each 16 bits, least significant
// byte first...
inline constexpr std::size_t kVersionNumbersAt = 16;
// ...and the product name, UTF-8, terminated within the block.
inline constexpr std::size_t kVersionProductAt = 24;

}  // namespace platform
