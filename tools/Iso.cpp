// cdstart iso CDROOT --out disc.iso [--label NAME] [--force] [--strict]: the disc image of a CD
// folder, written by libisofs: ISO 9660 with Joliet (the names Windows shows) and Rock Ridge
// (the names and modes Linux shows). The image holds exactly the folder, less the junk it
// names as left out; the menu programs and autorun files the folder lacks are added to the
// image, never to the author's folder, and the checker sees the disc with them. The image is
// read back, both trees, and compared file by file with what was read from the folder; it
// only appears under its name once it is whole and the same.
//
// The steps, in order: the arguments; what the image adds; the check; reading the folder;
// building the image's tree; writing it beside the output; reading it back; the rename.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "config/Settings.h"
#include "config/StartupPaths.h"
#include "platform/Codepage.h"
#include "platform/System.h"
#include "tools/Commands.h"
#include "tools/Disc.h"
#include "tools/Display.h"
#include "tools/Init.h"
#include "tools/Programs.h"
#include "tools/SafeFiles.h"
#include "tools/Text.h"
#include "tools/check/CdFolder.h"
#include "tools/Console.h"
#include "tools/Paths.h"
#include "tools/check/Checker.h"
#include "tools/check/IniLayout.h"

#if CDSTART_HAVE_ISOFS
// The image is read from libisofs' own burn_source; libburn is not used.
#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#endif

namespace {
namespace fs = std::filesystem;

struct Options {
  std::string root, out, label;
  bool force = false;
  bool strict = false;
};

constexpr char kUsage[] =
    "usage: cdstart iso CDROOT --out FILE.iso [--label NAME] [--force] [--strict]\n";

int Usage() {
  authoring::Print(stderr, kUsage);
  return 2;
}

int Fail(const std::string& text) {
  authoring::Printf(stderr, "cdstart iso: %s\n", text.c_str());
  return 1;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      o.out = argv[++i];
    } else if (arg == "--label" && i + 1 < argc) {
      o.label = argv[++i];
    } else if (arg == "--force") {
      o.force = true;
    } else if (arg == "--strict") {
      o.strict = true;
    } else if (o.root.empty() && !arg.empty() && !arg.starts_with("-")) {
      o.root = argv[i];
    } else {
      return false;
    }
  }
  return !o.root.empty() && !o.out.empty();
}

#if CDSTART_HAVE_ISOFS

// A path below the CD's root as the author reads it: "/" between folders, UTF-8.
std::string Shown(const std::string& cp1252) { return platform::Utf8FromAnsi(cp1252); }

std::string Megabytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

// The title the menu shows, for the label: the start-up file's header (its second line after).
std::string Title(const fs::path& root, const std::string& startupFile) {
  const authoring::CdFolder cd(root);
  const authoring::DiscEntry ini = cd.Find(startupFile);
  if (ini.kind != authoring::DiscEntry::Kind::File) return "";
  config::MainSettings s;
  config::ReadMainSettings(authoring::MenuPath(ini.native), s);
  return authoring::MenuTitle(s.Header, s.Header2);
}

// The disc's two names: ISO 9660's (A-Z, 0-9 and _, up to 32) and Joliet's (up to 16 of any
// characters but a few), which Windows shows where autorun.inf names none.
struct Labels {
  std::string iso, joliet;
};

// The label= of the autorun.inf the disc gets (Windows-1252), or "".
std::string AutorunLabel(const fs::path& inf) {
  authoring::IniLayout layout;
  if (authoring::LayOutFile(inf, &authoring::AutorunReads(), layout) != platform::ReadStatus::Ok) return "";
  const authoring::IniKey* label = layout.Key("autorun", "label");
  return label ? label->value : "";
}

// --- What the image adds ------------------------------------------------------------------

// What the image adds at the CD's root. The files the tool writes itself lie in a scratch
// folder beside the image (never inside the CD, which the image may not be either), which goes
// when the tool ends.
struct Additions {
  authoring::AddedFiles files;
  fs::path scratch;

  Additions() = default;
  Additions(const Additions&) = delete;
  Additions& operator=(const Additions&) = delete;
  ~Additions() {
    std::error_code ec;
    if (!scratch.empty()) fs::remove_all(scratch, ec);
  }

  // `content` as the disc's file `name`, readable by everyone and runnable where `executable`;
  // "" or why not.
  std::string Write(const fs::path& beside, const std::string& name, const std::string& content,
                    bool executable) {
    if (scratch.empty()) {
      // A folder of its own: one made here, never one that was there.
      std::random_device seed;
      for (int attempt = 0; attempt < 100 && scratch.empty(); ++attempt) {
        fs::path folder = beside;
        folder += ".add-" + std::to_string(seed() % 1000000);
        std::error_code ec;
        if (fs::create_directory(folder, ec) && !ec) scratch = folder;
      }
      if (scratch.empty()) {
        return "cannot make a folder for the files the image adds beside " +
               authoring::TextOf(beside);
      }
    }
    std::string error;
    std::optional<authoring::TempFile> file =
        authoring::TempFile::Create(scratch / name, error, executable ? 0555 : 0444);
    if (!file || !file->Write(content, error) || !file->Commit(error)) return error;
    files[name] = scratch / name;
    return "";
  }
};

// The menu programs from the builds and the autorun files as init writes them, for what the
// folder lacks of them; "" or why the image cannot be made.
std::string AddWhatTheFolderLacks(const fs::path& root, const fs::path& out, const std::string& title,
                                  Additions& added) {
  std::error_code ec;
  const authoring::CdFolder cd(root);
  const fs::path tool = authoring::PathOf(platform::NativePath(config::ExtractFilePath(platform::ParamStr(0))));
  const std::vector<authoring::ReleaseProgram> release = authoring::FindReleasePrograms(tool);
  for (const char* name : {"start.exe", "start"}) {
    // Windows finds start.exe in any letter case; Linux runs the file named start.
    const bool there = std::string_view(name) == "start"
                           ? fs::is_regular_file(root / name, ec)
                           : cd.IsFile(name);
    if (there) continue;
    const auto p = std::find_if(release.begin(), release.end(),
                                [name](const authoring::ReleaseProgram& r) { return r.name == name; });
    if (p == release.end()) {
      return std::string("the CD lacks ") + name + " and no build's release program was "
             "found (scripts/build " + (name[5] == '.' ? "win32" : "linux") + " makes it)";
    }
    added.files[name] = fs::absolute(p->path, ec);
    authoring::Printf(stdout, "adding %s to the image: the %s build's release program, from %s%s%s\n", name,
                p->build.c_str(), authoring::TextOf(p->path).c_str(), p->note.empty() ? "" : "; ",
                p->note.c_str());
  }
  const struct {
    const char* name;
    std::string content;
    bool executable;
    bool there;
  } written[] = {
      {"autorun.inf", authoring::AutorunInf(title), false, cd.IsFile("autorun.inf")},
      {"autorun", authoring::AutorunScript(), true, fs::is_regular_file(root / "autorun", ec)},
  };
  for (const auto& w : written) {
    if (w.there) continue;
    if (std::string error = added.Write(out, w.name, w.content, w.executable); !error.empty()) {
      return error;
    }
    authoring::Printf(stdout, "adding %s to the image: the one cdstart init writes\n", w.name);
  }
  return "";
}

// --- The check ----------------------------------------------------------------------------

// The check `cdstart check` makes, on the disc with what the image adds, the layout measured
// where windows can be drawn. Its errors and warnings are shown; true when the image may be
// written.
bool CheckFirst(const fs::path& root, const Options& o, const authoring::AddedFiles& added,
                authoring::CheckReport& report) {
  authoring::CheckOptions check;
  check.added = added;
  std::string displayError;
  check.measureLayout = authoring::EnsureDisplay(displayError);
  report = authoring::CheckCd(root, check);
  if (!check.measureLayout) {
    report.findings.push_back({"", 0, authoring::Severity::Note,
                               "the widths of the title and the captions were not measured: " +
                                   displayError});
  }
  const int errors = report.Count(authoring::Severity::Error);
  const int warnings = report.Count(authoring::Severity::Warning);
  authoring::Printf(stdout, "check: %d errors, %d warnings, %d notes\n", errors, warnings,
              report.Count(authoring::Severity::Note));
  for (const authoring::Finding& f : report.findings) {
    if (f.severity == authoring::Severity::Note) continue;
    const std::string where =
        f.file.empty() ? "CD" : f.line > 0 ? f.file + ":" + std::to_string(f.line) : f.file;
    authoring::Printf(stderr, "%s: %s: %s\n", Shown(where).c_str(), authoring::SeverityName(f.severity),
                 Shown(f.message).c_str());
  }
  std::fflush(stdout);
  if (authoring::ExitCode(report, o.strict) == 0) return true;
  if (o.force) {
    authoring::Printf(stderr, "cdstart iso: --force: writing the image despite the check\n");
    return true;
  }
  Fail(std::string("the check found ") + (errors > 0 ? "errors" : "warnings (--strict)") +
       "; nothing was written (--force writes anyway)");
  return false;
}

// --- Reading the folder -------------------------------------------------------------------

using Digest = std::string;  // MD5, 16 bytes

// What the folder holds for one file of the disc, as it was read.
struct SourceFile {
  fs::path native;
  std::uint64_t size = 0;
  Digest digest;
  authoring::FileStamp seen;
};

struct Md5 {
  void* context = nullptr;
  Md5() { iso_md5_start(&context); }
  Md5(const Md5&) = delete;
  Md5& operator=(const Md5&) = delete;
  ~Md5() {
    if (context) {
      char ignored[16];
      iso_md5_end(&context, ignored);
    }
  }
  void Add(char* data, int length) { iso_md5_compute(context, data, length); }
  Digest End() {
    char result[16];
    iso_md5_end(&context, result);
    context = nullptr;
    return Digest(result, sizeof result);
  }
};

// The bytes of the open file and their digest; "" or why it cannot be read whole.
std::string ReadOpenSource(int fd, SourceFile& f) {
  if (!authoring::StampOf(fd, f.seen)) return std::strerror(errno);
  if (!f.seen.regular) return "it is no longer a file";
  Md5 md5;
  std::vector<char> buf(1 << 20);
  f.size = 0;
  while (true) {
    const ssize_t n = read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::strerror(errno);
    if (n == 0) break;
    md5.Add(buf.data(), static_cast<int>(n));
    f.size += static_cast<std::uint64_t>(n);
  }
  if (f.size != f.seen.size) return "it changed while it was read";
  f.digest = md5.End();
  return "";
}

std::string ReadSource(SourceFile& f) {
  const int fd = authoring::OpenForReading(f.native);
  if (fd < 0) return std::strerror(errno);
  std::string why = ReadOpenSource(fd, f);
  close(fd);
  return why;
}

struct Folder {
  std::vector<authoring::DiscItem> items;    // the folder's files and folders
  std::map<std::string, SourceFile> files;   // every file of the disc, by its path
};

// Every file the disc gets, read once with its digest; "" or why the image cannot be made.
std::string ReadFolder(const fs::path& root, const authoring::AddedFiles& added, Folder& folder) {
  authoring::DiscTree tree = authoring::WalkDisc(root);
  if (!tree.refused.empty()) {
    const authoring::BadName& b = tree.refused.front();
    return Shown(b.path) + " " + Shown(b.reason);
  }
  for (const authoring::BadName& b : tree.leftOut) {
    authoring::Printf(stdout, "left out: %s: %s\n", Shown(b.path).c_str(), b.reason.c_str());
  }
  folder.items = std::move(tree.items);
  for (const authoring::DiscItem& item : folder.items) {
    if (!item.folder) folder.files[item.path].native = item.native;
  }
  for (const auto& [name, from] : added) folder.files[name].native = from;
  for (auto& [path, file] : folder.files) {
    if (const std::string why = ReadSource(file); !why.empty()) {
      return "cannot read " + path + ": " + why;
    }
  }
  return "";
}

// --- The image's tree ---------------------------------------------------------------------

// What libisofs hands out, given back however the writing ends.
struct Session {
  IsoImage* image = nullptr;
  IsoWriteOpts* opts = nullptr;
  burn_source* source = nullptr;
  bool running = false;
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    if (source) {
      if (running && source->version >= 1 && source->cancel) source->cancel(source);
      if (source->free_data) source->free_data(source);
      std::free(source);
    }
    if (opts) iso_write_opts_free(opts);
    if (image) iso_image_unref(image);
  }
};

std::string IsoError(const std::string& what, int code) {
  return what + ": " + iso_error_to_msg(code);
}

// Whether a file runs from the disc: Windows' programs and scripts by their extension, as
// Windows tells them, on both systems; any other file where the folder gives it run bits, which
// only a Linux folder has (Windows' runtime answers with the extension for every file).
bool Runnable(IsoNode* node) {
  std::string name = iso_node_get_name(node);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  for (const std::string_view extension : {".exe", ".com", ".bat", ".cmd"}) {
    if (name.size() > extension.size() && name.ends_with(extension)) return true;
  }
#ifdef _WIN32
  return false;
#else
  return (iso_node_get_permissions(node) & 0111) != 0;
#endif
}

// On a disc nobody writes: folders and programs readable and runnable by everyone, the other
// files readable.
void DiscModes(IsoDir* dir) {
  IsoDirIter* iter = nullptr;
  if (iso_dir_get_children(dir, &iter) < 0) return;
  IsoNode* node = nullptr;
  while (iso_dir_iter_next(iter, &node) == 1) {
    if (iso_node_get_type(node) == LIBISO_DIR) {
      iso_node_set_permissions(node, 0555);
      DiscModes(reinterpret_cast<IsoDir*>(node));
    } else {
      iso_node_set_permissions(node, Runnable(node) ? 0555 : 0444);
    }
  }
  iso_dir_iter_free(iter);
}

// The image's tree from the folder as read, node by node: nothing is looked up again, no link
// followed.
std::string BuildTree(Session& s, const Folder& folder, const authoring::AddedFiles& added,
                      const Labels& labels) {
  // The image's one volume name is Joliet's; ISO 9660's is written into its descriptor.
  int rc = iso_image_new(labels.joliet.c_str(), &s.image);
  if (rc < 0) return IsoError("cannot start the image", rc);
  iso_tree_set_follow_symlinks(s.image, 0);
  IsoDir* root = iso_image_get_root(s.image);
  std::map<std::string, IsoDir*> dirs{{"", root}};
  for (const authoring::DiscItem& item : folder.items) {
    const std::size_t cut = item.path.rfind('/');
    IsoDir* parent = dirs[cut == std::string::npos ? "" : item.path.substr(0, cut)];
    const std::string name = item.path.substr(cut == std::string::npos ? 0 : cut + 1);
    if (item.folder) {
      IsoDir* dir = nullptr;
      rc = iso_tree_add_new_dir(parent, name.c_str(), &dir);
      dirs[item.path] = dir;
    } else {
      rc = iso_tree_add_new_node(s.image, parent, name.c_str(), authoring::IsoPath(item.native).c_str(),
                                 nullptr);
    }
    if (rc < 0) return IsoError("cannot add " + item.path, rc);
  }
  for (const auto& [name, from] : added) {
    rc = iso_tree_add_new_node(s.image, root, name.c_str(), authoring::IsoPath(from).c_str(), nullptr);
    if (rc < 0) return IsoError("cannot add " + authoring::TextOf(from), rc);
  }
  DiscModes(root);
  // The Linux menu and its autorun file run straight from the disc, whatever the folder had.
  for (const char* program : {"/start", "/autorun"}) {
    IsoNode* node = nullptr;
    if (iso_tree_path_to_node(s.image, program, &node) == 1) iso_node_set_permissions(node, 0555);
  }
  // Profile 1: ISO level 3 (files of any size) and Rock Ridge; Joliet added, with the longer
  // names and paths that Windows reads and UTF-16 for characters beyond UCS-2.
  if ((rc = iso_write_opts_new(&s.opts, 1)) < 0) return IsoError("image options", rc);
  iso_write_opts_set_rockridge(s.opts, 1);
  iso_write_opts_set_joliet(s.opts, 1);
  iso_write_opts_set_joliet_long_names(s.opts, 1);
  iso_write_opts_set_joliet_longer_paths(s.opts, 1);
  iso_write_opts_set_joliet_utf16(s.opts, 1);
  iso_write_opts_set_replace_mode(s.opts, 0, 0, 1, 1);
  return "";
}

// --- Writing ------------------------------------------------------------------------------

// The image written into `file`; "" or why not.
std::string WriteImage(Session& s, const Options& o, authoring::TempFile& file,
                       const Labels& labels) {
  int rc = iso_image_create_burn_source(s.image, s.opts, &s.source);
  if (rc < 0) return IsoError("cannot make the image", rc);
  s.running = true;
  const auto size = static_cast<std::uint64_t>(s.source->get_size(s.source));
  const std::string fit = authoring::MediaFit(size);
  authoring::Printf(stdout, "%s: %s bytes (%s), label %s; %s\n", o.out.c_str(), std::to_string(size).c_str(),
              Megabytes(size).c_str(), labels.iso.c_str(),
              fit.empty() ? "too large for a 650 MB CD, a 700 MB CD and a 4.7 GB DVD" : fit.c_str());
  std::fflush(stdout);
  if (fit.empty()) return "the image fits no CD and no DVD";

  // Large trees show how far the writing is, at every tenth.
  constexpr std::uint64_t kProgressFrom = 64ULL * 1024 * 1024;
  std::uint64_t written = 0;
  int shown = 0;
  // One sector a read, as libburn reads it; written on in larger pieces.
  unsigned char sector[2048];
  std::string pending;
  std::string error;
  while (true) {
    const int n = s.source->version >= 1 && s.source->read_xt
                      ? s.source->read_xt(s.source, sector, sizeof sector)
                      : s.source->read(s.source, sector, sizeof sector);
    if (n < 0) return "libisofs failed while writing " + o.out;
    // The primary volume descriptor, sector 16, gets the ISO 9660 name: its volume identifier
    // at bytes 40 to 71, filled with blanks.
    if (n == sizeof sector && written == 16 * sizeof sector && std::memcmp(sector, "\x01" "CD001", 6) == 0) {
      std::memset(sector + 40, ' ', 32);
      std::memcpy(sector + 40, labels.iso.data(), std::min<std::size_t>(labels.iso.size(), 32));
    }
    if (n > 0) pending.append(reinterpret_cast<const char*>(sector), static_cast<std::size_t>(n));
    if ((n == 0 || pending.size() >= (1U << 20)) && !file.Write(pending, error)) return error;
    if (n == 0) break;
    if (pending.size() >= (1U << 20)) pending.clear();
    written += static_cast<std::uint64_t>(n);
    if (size >= kProgressFrom && written * 10 / size > static_cast<std::uint64_t>(shown)) {
      shown = static_cast<int>(written * 10 / size);
      authoring::Printf(stderr, "writing %s: %d %% (%s of %s)\n", o.out.c_str(), shown * 10,
                   Megabytes(written).c_str(), Megabytes(size).c_str());
    }
  }
  s.running = false;
  if (written != size) {
    return "the image came out at " + std::to_string(written) + " bytes, not the " +
           std::to_string(size) + " announced";
  }
  if (!file.Sync(error)) return error;
  return "";
}

// --- Reading it back ----------------------------------------------------------------------

struct ImageFile {
  bool folder = false;
  std::uint64_t size = 0;
  Digest digest;
  std::string error;
};

// One tree of the image as its reader sees it: Rock Ridge as Linux, Joliet as Windows.
std::string ReadTree(IsoDir* dir, const std::string& prefix, std::map<std::string, ImageFile>& tree) {
  IsoDirIter* iter = nullptr;
  if (iso_dir_get_children(dir, &iter) < 0) return "cannot list " + prefix;
  IsoNode* node = nullptr;
  std::string error;
  std::vector<char> buf(1 << 16);
  while (error.empty() && iso_dir_iter_next(iter, &node) == 1) {
    const std::string path = (prefix.empty() ? "" : prefix + "/") + iso_node_get_name(node);
    ImageFile& f = tree[path];
    const enum IsoNodeType type = iso_node_get_type(node);
    if (type == LIBISO_DIR) {
      f.folder = true;
      error = ReadTree(reinterpret_cast<IsoDir*>(node), path, tree);
      continue;
    }
    if (type != LIBISO_FILE) {
      f.error = "is no plain file in the image";
      continue;
    }
    IsoStream* stream = iso_file_get_stream(reinterpret_cast<IsoFile*>(node));
    if (iso_stream_open(stream) < 0) {
      f.error = "cannot be read back from the image";
      continue;
    }
    Md5 md5;
    int n = 0;
    while ((n = iso_stream_read(stream, buf.data(), buf.size())) > 0) {
      md5.Add(buf.data(), n);
      f.size += static_cast<std::uint64_t>(n);
    }
    iso_stream_close(stream);
    if (n < 0) f.error = "cannot be read back from the image";
    f.digest = md5.End();
  }
  iso_dir_iter_free(iter);
  return error;
}

std::string ReadBack(const fs::path& iso, bool joliet, std::map<std::string, ImageFile>& tree) {
  IsoDataSource* src = nullptr;
  int rc = iso_data_source_new_from_file(authoring::IsoPath(iso).c_str(), &src);
  if (rc < 0) return IsoError("cannot read the image back", rc);
  IsoReadOpts* ropts = nullptr;
  if ((rc = iso_read_opts_new(&ropts, 0)) < 0) {
    iso_data_source_unref(src);
    return IsoError("cannot read the image back", rc);
  }
  iso_read_opts_set_no_iso1999(ropts, 1);
  iso_read_opts_set_no_joliet(ropts, joliet ? 0 : 1);
  iso_read_opts_set_no_rockridge(ropts, joliet ? 1 : 0);
  iso_read_opts_set_preferjoliet(ropts, joliet ? 1 : 0);
  IsoImage* image = nullptr;
  std::string error;
  if ((rc = iso_image_new("", &image)) < 0 ||
      (rc = iso_image_import(image, src, ropts, nullptr)) < 0) {
    error = IsoError("cannot read the image back", rc);
  } else {
    error = ReadTree(iso_image_get_root(image), "", tree);
  }
  if (image) iso_image_unref(image);
  iso_read_opts_free(ropts);
  iso_data_source_unref(src);
  return error;
}

// One way the image read back is not the folder. A name that one tree holds otherwise than
// the folder (which the check reports first) is left out of that tree under --force; other
// bytes than were read never pass.
struct Difference {
  std::string text;
  bool name = false;
};

// The differences between one tree of the image and the folder as read.
std::vector<Difference> Compare(const char* treeName, const Folder& folder,
                                const std::map<std::string, ImageFile>& tree) {
  std::vector<Difference> differences;
  const auto missing = [&](const std::string& path) {
    differences.push_back({path + " is not in the image's " + treeName, true});
  };
  for (const authoring::DiscItem& item : folder.items) {
    if (item.folder && !tree.contains(item.path)) missing(item.path);
  }
  for (const auto& [path, source] : folder.files) {
    const auto it = tree.find(path);
    if (it == tree.end()) {
      missing(path);
    } else if (!it->second.error.empty()) {
      differences.push_back({path + " " + it->second.error + " (" + treeName + ")"});
    } else if (it->second.size != source.size || it->second.digest != source.digest) {
      differences.push_back({path + " holds other bytes in the image's " + treeName + " (" +
                             std::to_string(it->second.size) + " bytes) than were read from the "
                             "folder (" + std::to_string(source.size) + " bytes): it changed "
                             "while the image was written"});
    }
  }
  for (const auto& [path, file] : tree) {
    const std::string& inImage = path;
    const bool known = file.folder ? std::any_of(folder.items.begin(), folder.items.end(),
                                                 [&inImage](const authoring::DiscItem& i) {
                                                   return i.folder && i.path == inImage;
                                                 })
                                   : folder.files.contains(path);
    if (!known) {
      differences.push_back({path + " is in the image's " + treeName + " but not in the folder", true});
    }
  }
  return differences;
}

// Both trees of the image against the folder, and the folder's files against what was read of
// them; the differences, or why the image could not be read.
std::string Verify(const fs::path& iso, const Folder& folder, std::vector<Difference>& differences) {
  for (const bool joliet : {false, true}) {
    std::map<std::string, ImageFile> tree;
    const char* name = joliet ? "Joliet tree (what Windows shows)" : "Rock Ridge tree (what Linux shows)";
    if (std::string error = ReadBack(iso, joliet, tree); !error.empty()) return error;
    for (Difference& d : Compare(name, folder, tree)) differences.push_back(std::move(d));
  }
  for (const auto& [path, source] : folder.files) {
    authoring::FileStamp now;
    if (!authoring::StampOf(source.native, now) || now != source.seen) {
      differences.push_back({path + " changed in the folder while the image was written"});
    }
  }
  return "";
}

// --- The whole ----------------------------------------------------------------------------

int Write(const Options& o, const fs::path& out, const Folder& folder,
          const authoring::AddedFiles& added, const Labels& labels) {
  const int started = iso_init();
  if (started < 0) return Fail(IsoError("libisofs did not start", started));
  struct Finish {
    ~Finish() { iso_finish(); }
  } finish;
  // Names are UTF-8 on the way in and back out, whatever the locale says.
  iso_set_local_charset(const_cast<char*>("UTF-8"), 0);
  iso_set_msgs_severities(const_cast<char*>("NEVER"), const_cast<char*>("SORRY"),
                          const_cast<char*>("cdstart iso: libisofs: "));
  std::string error;
  std::optional<authoring::TempFile> file = authoring::TempFile::Create(out, error);
  if (!file) return Fail(error + "; nothing was written");
  {
    Session s;
    if (error = BuildTree(s, folder, added, labels); !error.empty()) {
      return Fail(error + "; nothing was written");
    }
    if (error = WriteImage(s, o, *file, labels); !error.empty()) {
      return Fail(error + "; nothing was written");
    }
  }
  std::vector<Difference> differences;
  if (error = Verify(file->Path(), folder, differences); !error.empty()) {
    return Fail(error + "; nothing was written");
  }
  const bool passes = std::all_of(differences.begin(), differences.end(),
                                  [&o](const Difference& d) { return o.force && d.name; });
  for (const Difference& d : differences) {
    authoring::Printf(stderr, "cdstart iso: %s%s\n", passes ? "--force: " : "", d.text.c_str());
  }
  if (!passes) return Fail("the image read back is not the folder; nothing was written");
  if (!file->Commit(error)) return Fail(error + "; nothing was written");
  if (differences.empty()) {
    authoring::Printf(stdout, "read back: %zu files, the same in the Rock Ridge and the Joliet tree as in the "
                "folder\n", folder.files.size());
  }
  authoring::Printf(stdout, "wrote %s\n", o.out.c_str());
  return 0;
}

#endif

}  // namespace

int RunIso(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) return Usage();
#if !CDSTART_HAVE_ISOFS
  return Fail("this build of the tool has no libisofs: make the image with the Linux tool");
#else
  std::error_code ec;
  if (!fs::is_directory(authoring::PathOf(o.root), ec)) {
    authoring::Printf(stderr, "cdstart iso: %s is not a folder\n", o.root.c_str());
    return 2;
  }
  Labels labels;
  if (!o.label.empty()) {
    labels.joliet = authoring::CheckedLabel(o.label);
    if (labels.joliet.empty()) {
      authoring::Printf(stderr,
                   "cdstart iso: the label \"%s\" cannot be a disc's: up to %zu characters, none "
                   "of * / : ; ? \\\n",
                   o.label.c_str(), authoring::kJolietLabelLength);
      return 2;
    }
    labels.iso = authoring::LabelFromTitle(authoring::Cp1252FromUtf8(labels.joliet));
  }
  const fs::path root = authoring::Canonical(authoring::PathOf(o.root));
  fs::path out = fs::absolute(authoring::PathOf(o.out), ec);
  out = authoring::Canonical(out.parent_path()) / out.filename();
  if (authoring::IsWithin(out, root)) {
    return Fail("the image cannot be written into the CD folder it is made of");
  }
  if (fs::is_directory(out, ec)) return Fail(o.out + " is a folder");
  if (authoring::IsLink(out)) {
    return Fail(o.out + " is a link; the image is written under a name of its own, never through "
                "a link");
  }

  const std::string title = Title(root, authoring::CheckOptions().iniName);
  Additions added;
  if (std::string error = AddWhatTheFolderLacks(root, out, title, added); !error.empty()) {
    return Fail(error);
  }
  authoring::CheckReport report;
  if (!CheckFirst(root, o, added.files, report)) return 1;
  Folder folder;
  if (std::string error = ReadFolder(root, added.files, folder); !error.empty()) {
    return Fail(error + "; nothing was written");
  }

  if (o.label.empty()) {
    labels.iso = authoring::LabelFromTitle(title);
    labels.joliet = authoring::JolietLabelFromTitle(title);
  }
  const std::u8string folderName8 = root.filename().u8string();
  const std::string folderName = authoring::Cp1252FromUtf8(std::string(folderName8.begin(), folderName8.end()));
  if (labels.iso.empty()) labels.iso = authoring::LabelFromTitle(folderName);
  if (labels.iso.empty()) labels.iso = "CDROM";
  if (labels.joliet.empty()) labels.joliet = authoring::JolietLabelFromTitle(folderName);
  if (labels.joliet.empty()) labels.joliet = labels.iso.substr(0, authoring::kJolietLabelLength);

  // What each system shows as the disc's name.
  const authoring::DiscEntry inf = authoring::CdFolder(root, added.files).Find("autorun.inf");
  const std::string explorer = inf.kind == authoring::DiscEntry::Kind::File ? AutorunLabel(inf.native) : "";
  authoring::Printf(stdout, "the disc's name: on Windows \"%s\" (%s), on Linux \"%s\" (its Joliet name; ISO "
              "9660: %s)\n",
              explorer.empty() ? labels.joliet.c_str() : Shown(explorer).c_str(),
              explorer.empty() ? "its Joliet name; autorun.inf names none" : "autorun.inf's label=",
              labels.joliet.c_str(), labels.iso.c_str());

  return Write(o, out, folder, added.files, labels);
#endif
}
