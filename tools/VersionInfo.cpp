// The version resource and the icon resources (tools/VersionInfo.h).
#include "tools/VersionInfo.h"

#include <algorithm>
#include <charconv>

#include "platform/Codepage.h"

#include "tools/LittleEndian.h"
namespace authoring {
namespace {

constexpr std::uint32_t kFixedSignature = 0xFEEF04BDU;
constexpr std::size_t kFixedSize = 52;
constexpr std::uint16_t kTextNode = 1;
constexpr std::size_t kIconEntrySize = 16;
constexpr std::size_t kGroupEntrySize = 14;
constexpr std::size_t kImageEntryFields = 12;

void Pad4(std::string& b) { b.resize((b.size() + 3) / 4 * 4, '\0'); }
std::size_t Align4(std::size_t v) { return (v + 3) / 4 * 4; }

std::string Wide(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) AppendLittle(out, c, 2);
  AppendLittle(out, 0, 2);
  return out;
}

// One node of the resource: a key, a value (bytes, or a text), its children.
struct Node {
  std::u16string key;
  std::uint16_t type = 0;
  std::string value;
  std::vector<Node> children;
};

bool ParseNode(std::string_view b, std::size_t at, std::size_t limit, Node& n, std::size_t& end) {
  if (limit < at || limit - at < 6) return false;
  const std::size_t length = ReadLittle(b, at, 2);
  if (length < 6 || length > limit - at) return false;
  end = at + length;
  const std::size_t valueLength = ReadLittle(b, at + 2, 2);
  n.type = static_cast<std::uint16_t>(ReadLittle(b, at + 4, 2));
  std::size_t p = at + 6;
  for (;; p += 2) {
    if (p + 2 > end) return false;
    const auto c = static_cast<char16_t>(ReadLittle(b, p, 2));
    if (c == 0) break;
    n.key.push_back(c);
  }
  p = Align4(p + 2);
  if (n.type == kTextNode && valueLength > 0) {
    // A text runs to its terminator; writers disagree on whether its length counts it.
    for (; p + 2 <= end; p += 2) {
      if (ReadLittle(b, p, 2) == 0) break;
      n.value.append(b.substr(p, 2));
    }
    return true;
  }
  if (n.type != kTextNode) {
    if (valueLength > end - std::min(p, end)) return false;
    n.value = std::string(b.substr(p, valueLength));
    p = Align4(p + valueLength);
  }
  while (p + 6 <= end) {
    Node child;
    std::size_t childEnd = 0;
    if (!ParseNode(b, p, end, child, childEnd)) return false;
    n.children.push_back(std::move(child));
    p = Align4(childEnd);
  }
  return true;
}

std::string BuildNode(const std::u16string& key, std::uint16_t type, const std::string& value,
                      std::uint16_t valueLength, const std::string& children) {
  std::string out(6, '\0');
  out += Wide(key);
  Pad4(out);
  out += value;
  if (!children.empty()) {
    Pad4(out);
    out += children;
  }
  out[0] = static_cast<char>(out.size() & 0xFF);
  out[1] = static_cast<char>(out.size() >> 8);
  out[2] = static_cast<char>(valueLength & 0xFF);
  out[3] = static_cast<char>(valueLength >> 8);
  out[4] = static_cast<char>(type);
  return out;
}

std::string Joined(const std::vector<std::string>& children) {
  std::string out;
  for (const std::string& c : children) {
    Pad4(out);
    out += c;
  }
  return out;
}

std::u16string FromWideBytes(std::string_view b) {
  std::u16string out;
  for (std::size_t i = 0; i + 1 < b.size(); i += 2) out.push_back(static_cast<char16_t>(ReadLittle(b, i, 2)));
  return out;
}

bool IsPng(std::string_view image) { return image.starts_with("\x89PNG\r\n\x1A\n"); }

}  // namespace

std::optional<VersionNumbers> ParseVersionNumbers(std::string_view text) {
  VersionNumbers v{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::size_t dot = i + 1 < v.size() ? text.find('.', at) : text.size();
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view part = text.substr(at, dot - at);
    if (part.empty() || part.size() > 5 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    unsigned value = 0;
    std::from_chars(part.data(), part.data() + part.size(), value);
    if (value > 0xFFFF) return std::nullopt;
    v[i] = static_cast<std::uint16_t>(value);
    at = dot + 1;
  }
  return v;
}

std::string VersionText(const VersionNumbers& v) {
  return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
         std::to_string(v[3]);
}

const std::u16string* VersionInfo::Find(std::u16string_view key) const {
  for (const auto& [k, value] : strings) {
    if (k == key) return &value;
  }
  return nullptr;
}

void VersionInfo::Set(const std::u16string& key, const std::u16string& value) {
  for (auto& [k, v] : strings) {
    if (k == key) {
      v = value;
      return;
    }
  }
  strings.emplace_back(key, value);
}

std::optional<VersionInfo> ParseVersionInfo(std::string_view resource) {
  Node root;
  std::size_t end = 0;
  if (!ParseNode(resource, 0, resource.size(), root, end) || root.key != u"VS_VERSION_INFO" ||
      root.value.size() != kFixedSize || ReadLittle(root.value, 0, 4) != kFixedSignature) {
    return std::nullopt;
  }
  VersionInfo info;
  const auto numbers = [&](std::size_t at) {
    return VersionNumbers{static_cast<std::uint16_t>(ReadLittle(root.value, at + 2, 2)),
                          static_cast<std::uint16_t>(ReadLittle(root.value, at, 2)),
                          static_cast<std::uint16_t>(ReadLittle(root.value, at + 6, 2)),
                          static_cast<std::uint16_t>(ReadLittle(root.value, at + 4, 2))};
  };
  info.fileVersion = numbers(8);
  info.productVersion = numbers(16);
  info.fixedRest = root.value.substr(24);
  for (const Node& child : root.children) {
    if (child.key == u"StringFileInfo" && !child.children.empty()) {
      const Node& table = child.children.front();
      info.table = table.key;
      for (const Node& s : table.children) info.strings.emplace_back(s.key, FromWideBytes(s.value));
    } else if (child.key == u"VarFileInfo") {
      for (const Node& var : child.children) {
        if (var.key != u"Translation") continue;
        for (std::size_t i = 0; i + 4 <= var.value.size(); i += 4) {
          info.translations.push_back(ReadLittle(var.value, i, 4));
        }
      }
    }
  }
  return info;
}

std::string BuildVersionInfo(const VersionInfo& info) {
  std::string fixed;
  AppendLittle(fixed, kFixedSignature, 4);
  AppendLittle(fixed, 0x00010000U, 4);
  for (const VersionNumbers& v : {info.fileVersion, info.productVersion}) {
    AppendLittle(fixed, (std::uint32_t{v[0]} << 16) | v[1], 4);
    AppendLittle(fixed, (std::uint32_t{v[2]} << 16) | v[3], 4);
  }
  fixed += info.fixedRest;
  fixed.resize(kFixedSize, '\0');

  std::vector<std::string> strings;
  for (const auto& [key, value] : info.strings) {
    strings.push_back(BuildNode(key, kTextNode, Wide(value), static_cast<std::uint16_t>(value.size() + 1), ""));
  }
  const std::string table = BuildNode(info.table, kTextNode, "", 0, Joined(strings));
  std::string translations;
  for (const std::uint32_t t : info.translations) AppendLittle(translations, t, 4);
  const std::string var =
      BuildNode(u"Translation", 0, translations, static_cast<std::uint16_t>(translations.size()), "");
  const std::string children = Joined({BuildNode(u"StringFileInfo", kTextNode, "", 0, table),
                                       BuildNode(u"VarFileInfo", kTextNode, "", 0, var)});
  return BuildNode(u"VS_VERSION_INFO", 0, fixed, kFixedSize, children);
}

std::string ParseIconFile(std::string_view file, std::vector<IconImage>& images) {
  images.clear();
  if (file.size() < 6 || ReadLittle(file, 0, 2) != 0 || (ReadLittle(file, 2, 2) != 1 && ReadLittle(file, 2, 2) != 2)) {
    return "it is no icon file (.ico): it does not begin as one";
  }
  if (ReadLittle(file, 2, 2) == 2) return "it is a cursor file (.cur), not an icon";
  const std::size_t count = ReadLittle(file, 4, 2);
  if (count == 0) return "it is an icon file without pictures";
  if ((file.size() - 6) / kIconEntrySize < count) return "it is cut off inside its list of pictures";
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t e = 6 + kIconEntrySize * i;
    const std::size_t size = ReadLittle(file, e + 8, 4);
    const std::size_t at = ReadLittle(file, e + 12, 4);
    const std::string number = "picture " + std::to_string(i + 1) + " of " + std::to_string(count);
    if (size == 0 || at > file.size() || size > file.size() - at) {
      return "its " + number + " lies beyond the end of the file (a cut-off or damaged icon)";
    }
    const std::string_view image = file.substr(at, size);
    const bool bitmap = size >= 40 && ReadLittle(image, 0, 4) == 40 && ReadLittle(image, 12, 2) == 1;
    if (!IsPng(image) && !bitmap) return "its " + number + " is neither a bitmap nor a PNG picture";
    images.push_back({std::string(file.substr(e, kImageEntryFields)), std::string(image)});
  }
  return "";
}

std::string BuildIconGroup(const std::vector<IconImage>& images, std::uint16_t firstId) {
  std::string group;
  AppendLittle(group, 0, 2);
  AppendLittle(group, 1, 2);
  AppendLittle(group, static_cast<std::uint32_t>(images.size()), 2);
  for (std::size_t i = 0; i < images.size(); ++i) {
    group += images[i].entry;
    // The file's entry counts the bytes of the picture; the group's count is the same.
    AppendLittle(group, static_cast<std::uint32_t>(firstId + i), 2);
  }
  return group;
}

std::optional<std::vector<std::uint16_t>> IconGroupIds(std::string_view group) {
  if (group.size() < 6 || ReadLittle(group, 2, 2) != 1) return std::nullopt;
  const std::size_t count = ReadLittle(group, 4, 2);
  if ((group.size() - 6) / kGroupEntrySize < count) return std::nullopt;
  std::vector<std::uint16_t> ids;
  for (std::size_t i = 0; i < count; ++i) {
    ids.push_back(static_cast<std::uint16_t>(ReadLittle(group, 6 + kGroupEntrySize * i + 12, 2)));
  }
  return ids;
}

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  char32_t cp = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = platform::DecodeUtf8(utf8.substr(i), cp);
    if (n == 0) {
      cp = 0xFFFD;
      n = 1;
    }
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace authoring
