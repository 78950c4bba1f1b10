#include "tools/check/CdFolder.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "tools/Text.h"

namespace authoring {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kJolietNameLength = 64;

std::string NameOf(const fs::path& p) {
  const std::u8string name = p.filename().u8string();
  return Cp1252FromUtf8(std::string(name.begin(), name.end()));
}

std::vector<std::string> Components(const std::string& relative) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (from <= relative.size()) {
    std::size_t to = relative.find_first_of("\\/", from);
    if (to == std::string::npos) to = relative.size();
    std::string part = relative.substr(from, to - from);
    if (part != "." && part != "..") {
      while (!part.empty() && (part.back() == ' ' || part.back() == '.')) part.pop_back();
    }
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    from = to + 1;
  }
  return parts;
}

struct Match {
  fs::path path;
  std::string name;
  bool exact;
};

// The entry of `folder` named `name`, among its own and those `added` to it: the exact
// spelling if there is one (the folder's first), else the first in byte order of those that
// differ only in letter case.
std::optional<Match> FindIn(const fs::path& folder, const std::string& name,
                            const AddedFiles& added) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  std::optional<Match> found;
  const auto consider = [&](const fs::path& path, const std::string& entryName) {
    if (entryName == name) return true;
    if (EqualIgnoringCase(entryName, name) && (!found || entryName < found->name)) {
      found = Match{path, entryName, false};
    }
    return false;
  };
  for (const fs::directory_entry& e : it) {
    const std::string entryName = NameOf(e.path());
    if (consider(e.path(), entryName)) return Match{e.path(), entryName, true};
  }
  for (const auto& [entryName, path] : added) {
    if (consider(path, entryName)) return Match{path, entryName, true};
  }
  return found;
}

}  // namespace

DiscEntry CdFolder::Find(const std::string& relative) const {
  DiscEntry entry;
  fs::path at = root_;
  static const AddedFiles kNone;
  const AddedFiles* added = &added_;  // only the root has files added
  for (const std::string& part : Components(relative)) {
    std::error_code ec;
    if (!fs::is_directory(at, ec)) return {};
    const std::optional<Match> m = FindIn(at, part, *added);
    added = &kNone;
    if (!m) return {};
    at = m->path;
    entry.onDisc += (entry.onDisc.empty() ? "" : "\\") + m->name;
    entry.caseDiffers = entry.caseDiffers || !m->exact;
  }
  std::error_code ec;
  const fs::file_status st = fs::status(at, ec);
  if (ec) return {};
  if (fs::is_regular_file(st)) {
    entry.kind = DiscEntry::Kind::File;
  } else if (fs::is_directory(st)) {
    entry.kind = DiscEntry::Kind::Folder;
  } else {
    return {};
  }
  entry.native = at;
  return entry;
}

std::vector<BadName> CdFolder::BadNames() const {
  std::vector<BadName> bad;
  std::error_code ec;
  fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::u8string name8 = it->path().filename().u8string();
    const std::string name(name8.begin(), name8.end());
    const std::u8string rel8 = it->path().lexically_relative(root_).generic_u8string();
    const std::string rel = Cp1252FromUtf8(std::string(rel8.begin(), rel8.end()));
    const std::size_t length = Utf16Length(name);
    if (length > kJolietNameLength) {
      bad.push_back({rel, "its name has " + std::to_string(length) +
                              " characters, more than the 64 a CD's Joliet file system holds"});
    }
    const auto forbidden = std::find_if(name.begin(), name.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 ||
             std::string_view("\\:*?\"<>|").find(c) != std::string_view::npos;
    });
    if (forbidden != name.end()) {
      const auto b = static_cast<unsigned char>(*forbidden);
      const std::string shown =
          b < 0x20 ? "a control character" : "\"" + std::string(1, *forbidden) + "\"";
      bad.push_back({rel, "its name holds " + shown + ", which Windows file names cannot hold"});
    }
  }
  std::sort(bad.begin(), bad.end(),
            [](const BadName& a, const BadName& b) { return a.path < b.path; });
  return bad;
}

std::string ShownPath(const std::string& onDisc) {
  std::string shown = onDisc;
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return shown;
}

}  // namespace authoring
