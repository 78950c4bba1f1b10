// A Windows program's resources as the loader finds them (the tree of type, name and language
// that the resource data directory points to), and the program rewritten with another tree.
// The rewrite changes nothing else of the program: the new tree goes where the old one was
// when it fits there, else at the end of the program as a section of its own (the old one then
// stays as it was, unused); the headers that describe the image's size follow, and the file's
// checksum is recomputed. A signature (the certificate table) cannot outlive the rewrite: it
// is taken off, and the caller is told.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace authoring {

// A name in the tree: a number, or a text when `name` is not empty.
struct ResourceKey {
  std::u16string name;
  std::uint16_t id = 0;
  // Named entries come first, as the directory orders them, then the numbers.
  std::strong_ordering operator<=>(const ResourceKey& o) const {
    if (name.empty() != o.name.empty()) return name.empty() ? std::strong_ordering::greater
                                                            : std::strong_ordering::less;
    if (!name.empty()) return name <=> o.name;
    return id <=> o.id;
  }
  bool operator==(const ResourceKey& o) const = default;
};

struct ResourceData {
  std::string bytes;
  std::uint32_t codePage = 0;
  bool operator==(const ResourceData& o) const = default;
};

using ResourceLanguages = std::map<ResourceKey, ResourceData>;
using ResourceNames = std::map<ResourceKey, ResourceLanguages>;
using ResourceTree = std::map<ResourceKey, ResourceNames>;  // by type

// The resource types a menu program carries.
inline constexpr std::uint16_t kRtIcon = 3;
inline constexpr std::uint16_t kRtGroupIcon = 14;
inline constexpr std::uint16_t kRtVersion = 16;

// Reads the tree of a program; "" or why it cannot (no Windows program, a damaged tree).
std::string ReadResources(std::string_view b, ResourceTree& tree);

struct RewriteResult {
  std::string error;             // why nothing was rewritten; the program is then unchanged
  bool signatureRemoved = false;  // the program was signed; it is not any more
};

// Rewrites `program` in memory with `tree` as its resources.
RewriteResult WriteResources(std::string& program, const ResourceTree& tree);

// The checksum of the optional header as Windows' loader of drivers and ImageHlp compute it.
std::uint32_t PeChecksum(std::string_view b);
// The checksum the program's header holds; 0 when it is no Windows program.
std::uint32_t StoredPeChecksum(std::string_view b);

// The bytes a signature vouches for: the program less its checksum, the certificate table's
// directory entry and the table itself; "" when it is no Windows program.
std::string SignedBytes(std::string_view program);

// The certificate table (an Authenticode signature): its size, 0 when the program has none.
std::uint32_t SignatureSize(std::string_view b);

}  // namespace authoring
