// The version resource of a Windows program (VS_VERSIONINFO): the fixed numbers Windows and
// the menu read (the product version is the menu's version number) and the texts Explorer's
// properties show, read and built again. And the icon file (.ico) an author gives the program,
// checked to be one and turned into the program's icon resources.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace authoring {

using VersionNumbers = std::array<std::uint16_t, 4>;

// "27.1.0.3": four numbers of at most 65535, nothing else; nothing for any other text.
std::optional<VersionNumbers> ParseVersionNumbers(std::string_view text);
std::string VersionText(const VersionNumbers& v);

struct VersionInfo {
  VersionNumbers fileVersion{}, productVersion{};
  std::string fixedRest;     // the rest of the fixed part (flags, system, type), kept as it is
  std::u16string table;      // the string table's language and code page, "040704E4"
  std::vector<std::pair<std::u16string, std::u16string>> strings;  // in the file's order
  std::vector<std::uint32_t> translations;                        // language | code page << 16

  const std::u16string* Find(std::u16string_view key) const;
  // Replaces the value of `key`, or adds it at the end.
  void Set(const std::u16string& key, const std::u16string& value);
};

std::optional<VersionInfo> ParseVersionInfo(std::string_view resource);
std::string BuildVersionInfo(const VersionInfo& info);

// One picture of an icon: its directory entry's first 12 bytes (width, height, colours,
// reserved, planes, bits per pixel, size) and the image itself (a DIB or a PNG).
struct IconImage {
  std::string entry;
  std::string image;
};

// The images of an .ico file; "" or why it is none (in the author's words).
std::string ParseIconFile(std::string_view file, std::vector<IconImage>& images);
// The group resource that names the images as the icon resources `firstId`, `firstId` + 1, ...
std::string BuildIconGroup(const std::vector<IconImage>& images, std::uint16_t firstId);
// The icon resource numbers a group names, in its order; nothing when it is damaged.
std::optional<std::vector<std::uint16_t>> IconGroupIds(std::string_view group);

// UTF-16 and UTF-8, for the resource's texts and the author's.
std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);

}  // namespace authoring
