// The CD folder on the author's disc, looked at as Windows will see the pressed CD: each
// component of a path matched without regard to letter case (an exact match first), trailing
// blanks and dots of a component dropped, ".." never above the CD's root.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace authoring {

struct DiscEntry {
  enum class Kind { Missing, File, Folder };
  Kind kind = Kind::Missing;
  std::filesystem::path native;  // where it is, when it is there
  std::string onDisc;            // the path below the root as the disc spells it ("\" between)
  bool caseDiffers = false;      // found only by ignoring letter case
};

// A name on the disc that a CD cannot hold as it stands.
struct BadName {
  std::string path;    // below the root, "/" between folders
  std::string reason;  // English
};

// Files the disc holds at its root beyond what the folder has, as a disc image adds them: the
// name on the disc, and the file whose content and mode it gets. A file of the folder wins.
using AddedFiles = std::map<std::string, std::filesystem::path>;

class CdFolder {
 public:
  explicit CdFolder(std::filesystem::path root, AddedFiles added = {})
      : root_(std::move(root)), added_(std::move(added)) {}
  const std::filesystem::path& Root() const { return root_; }

  // `relative` is in Windows syntax ("\" or "/" between folders), Windows-1252.
  DiscEntry Find(const std::string& relative) const;
  bool IsFile(const std::string& relative) const {
    return Find(relative).kind == DiscEntry::Kind::File;
  }

 private:
  std::filesystem::path root_;
  AddedFiles added_;
};

// The most a name and a path on the disc may hold, in UTF-16 units as Joliet counts them:
// libisofs writes Joliet names of up to 103 characters (the standard's 64 and more, which
// Windows reads), and Windows opens no path longer than 259 characters from a CD's drive
// (the drive "D:\" and the path below the root).
inline constexpr std::size_t kJolietNameLength = 103;
inline constexpr std::size_t kWindowsPathLength = 259;

// One file or folder of the disc, as an image holds it.
struct DiscItem {
  std::string path;                // below the root, "/" between folders, as the folder names it
  std::filesystem::path native;    // the file or folder itself, every link followed
  bool folder = false;
  std::string linkTo;              // for a link: where it leads, as written in the link
};

struct DiscTree {
  std::vector<DiscItem> items;     // folders before what they hold
  std::vector<BadName> leftOut;    // junk and backups, with why they stay off the disc
  std::vector<BadName> refused;    // links leading out or nowhere, pipes, unreadable folders
};

// The CD folder as a disc image of it holds it: every file and folder under its own name, a
// link inside the folder as what it leads to; the junk of systems and editors and the backups
// of `cdstart fix` left out; what cannot go on a disc (a link that leads out of the folder,
// a loop, a device) refused with why. `root` is canonical.
DiscTree WalkDisc(const std::filesystem::path& root);

// Why a file or folder of that name stays off the disc, or "" when it goes on.
std::string LeftOutBecause(const std::string& name, bool folder);

// The names of the tree that Windows cannot open from a CD (reserved device names, a trailing
// dot or blank, characters Windows refuses, names that differ only in letter case within one
// folder, a name or path longer than the limits above) or Joliet would change.
std::vector<BadName> DiscNames(const DiscTree& tree);

// A path below the root as the report shows it: "/" between folders, as the disc spells it.
std::string ShownPath(const std::string& onDisc);

}  // namespace authoring
