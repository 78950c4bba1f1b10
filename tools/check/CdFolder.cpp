#include "tools/check/CdFolder.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

#include "platform/Links.h"
#include "tools/SafeFiles.h"
#include "tools/Text.h"

namespace authoring {
namespace fs = std::filesystem;
namespace {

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

namespace {

std::string Shown(const std::string& path) { return Cp1252FromUtf8(path); }

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

void Walk(const fs::path& root, const fs::path& real, const std::string& prefix,
          std::vector<fs::path>& open, DiscTree& tree) {
  std::error_code ec;
  fs::directory_iterator it(real, ec);
  if (ec) {
    tree.refused.push_back({Shown(prefix.empty() ? "." : prefix), "cannot be read: " + ec.message()});
    return;
  }
  std::vector<fs::path> children;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    children.push_back(it->path());
  }
  if (ec) tree.refused.push_back({Shown(prefix.empty() ? "." : prefix), "cannot be read: " + ec.message()});
  std::sort(children.begin(), children.end());
  for (const fs::path& child : children) {
    const std::u8string name8 = child.filename().u8string();
    const std::string name(name8.begin(), name8.end());
    const std::string rel = prefix.empty() ? name : prefix + "/" + name;
    DiscItem item{rel, child, false, {}};
    fs::file_status st = fs::symlink_status(child, ec);
    if (IsLink(child)) {
      fs::path to;
      platform::LinkTarget(child, to);
      const std::u8string to8 = to.u8string();
      item.linkTo.assign(to8.begin(), to8.end());
      const Resolved r = ResolveInside(root, child);
      const std::u8string where8 = r.path.u8string();
      const std::string where = Shown(std::string(where8.begin(), where8.end()));
      if (r.way == Resolved::Way::Outside) {
        tree.refused.push_back({Shown(rel), "is a link to " + where + ", outside the CD folder: "
                                "a disc holds only what is in its folder; copy the file in or "
                                "remove the link"});
        continue;
      }
      if (r.way != Resolved::Way::Inside) {
        tree.refused.push_back({Shown(rel), r.way == Resolved::Way::Loop
                                                ? "is a loop of links that leads nowhere"
                                                : "is a link to " + Shown(item.linkTo) +
                                                      ", which leads nowhere (" + where +
                                                      " is not there)"});
        continue;
      }
      item.native = r.path;
      st = fs::status(item.native, ec);
    }
    item.folder = fs::is_directory(st);
    if (const std::string why = LeftOutBecause(name, item.folder); !why.empty()) {
      tree.leftOut.push_back({Shown(rel) + (item.folder ? "/" : ""), why});
      continue;
    }
    if (item.folder) {
      if (std::any_of(open.begin(), open.end(),
                      [&](const fs::path& o) { return IsWithin(o, item.native); })) {
        tree.refused.push_back({Shown(rel), "is a link to a folder that holds it: the disc "
                                "would hold that folder inside itself without end"});
        continue;
      }
      tree.items.push_back(item);
      open.push_back(item.native);
      Walk(root, item.native, rel, open, tree);
      open.pop_back();
    } else if (fs::is_regular_file(st)) {
      tree.items.push_back(item);
    } else {
      tree.refused.push_back({Shown(rel), "is neither a file nor a folder (a pipe, a socket or a "
                              "device): a disc holds none"});
    }
  }
}

// Windows opens the device, whatever follows the name's first dot.
bool IsDeviceName(const std::string& name) {
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

}  // namespace

DiscTree WalkDisc(const fs::path& root) {
  DiscTree tree;
  std::vector<fs::path> open{root};
  Walk(root, root, "", open, tree);
  return tree;
}

std::string LeftOutBecause(const std::string& name, bool folder) {
  const std::string lower = FoldCase(name);
  if (folder) {
    if (name == ".git" || name == ".svn" || name == ".hg" || name == ".bzr" || name == "CVS")
      return "the folder of a version control system";
    if (name == "__MACOSX" || name == ".Spotlight-V100" || name == ".Trashes" ||
        name == ".fseventsd" || name == ".TemporaryItems")
      return "a folder macOS keeps for itself";
    if (lower == "$recycle.bin" || lower == "system volume information")
      return "a folder Windows keeps for itself";
    return "";
  }
  if (name == ".DS_Store" || name.starts_with("._")) return "the Finder's folder settings (macOS)";
  if (lower == "thumbs.db" || lower == "ehthumbs.db") return "Explorer's picture cache (Windows)";
  if (lower == "desktop.ini") return "Explorer's folder settings (Windows)";
  if (name.ends_with("~") || name.starts_with(".#") ||
      (name.size() > 2 && name.front() == '#' && name.back() == '#') ||
      (name.starts_with(".") && (EndsWith(name, ".swp") || EndsWith(name, ".swo"))))
    return "an editor's backup or lock file";
  if (name.find(".cdstart-tmp-") != std::string::npos) return "a file cdstart did not finish";
  const std::size_t bak = lower.rfind(".ini.bak");
  if (bak != std::string::npos &&
      lower.find_first_not_of("0123456789", bak + 8) == std::string::npos)
    return "a backup that cdstart fix keeps";
  return "";
}

std::vector<BadName> DiscNames(const DiscTree& tree) {
  std::vector<BadName> bad;
  // Per folder, the names as Windows compares them, and the first of each.
  std::map<std::string, std::map<std::string, std::string>> seen;
  for (const DiscItem& item : tree.items) {
    const std::size_t cut = item.path.rfind('/');
    const std::string folder = cut == std::string::npos ? "" : item.path.substr(0, cut);
    const std::string name = item.path.substr(cut == std::string::npos ? 0 : cut + 1);
    const std::string rel = Shown(item.path);
    const auto add = [&](std::string why) { bad.push_back({rel, std::move(why)}); };
    if (const std::size_t length = Utf16Length(name); length > kJolietNameLength) {
      add("its name has " + std::to_string(length) + " characters, more than the " +
          std::to_string(kJolietNameLength) +
          " of a name in the Joliet file system that Windows reads: Windows would not see it");
    }
    if (const std::size_t length = 3 + Utf16Length(item.path); length > kWindowsPathLength) {
      add("its path from D:\\ has " + std::to_string(length) + " characters, more than the " +
          std::to_string(kWindowsPathLength) + " Windows opens: a shorter folder or file name "
          "is needed");
    }
    const auto forbidden = std::find_if(name.begin(), name.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 ||
             std::string_view("\\:*?\"<>|").find(c) != std::string_view::npos;
    });
    if (forbidden != name.end()) {
      const auto b = static_cast<unsigned char>(*forbidden);
      const std::string shown =
          b < 0x20 ? "a control character" : "\"" + std::string(1, *forbidden) + "\"";
      add("its name holds " + shown + ", which Windows file names cannot hold");
    } else if (name.find(';') != std::string::npos) {
      add("its name holds \";\", which the Joliet file system that Windows reads cannot hold: "
          "Windows would show it with \"_\" in its place");
    }
    if (IsDeviceName(name)) {
      add("its name is that of the device " + Shown(name.substr(0, name.find('.'))) +
          ": Windows opens the device, not the file, whatever the extension");
    }
    if (name.back() == '.' || name.back() == ' ') {
      add(std::string("its name ends in a ") + (name.back() == '.' ? "dot" : "blank") +
          ", which Windows drops: it cannot open " + (item.folder ? "the folder" : "the file"));
    }
    const auto [first, fresh] = seen[folder].emplace(FoldCase(Shown(name)), rel);
    if (!fresh) {
      add("differs from " + first->second + " only in letter case: Windows sees one of them only");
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
