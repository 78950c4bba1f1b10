// cdstart iso CDROOT --out disc.iso [--label NAME] [--force]: the disc image of a CD folder,
// written by libisofs: ISO 9660 with Joliet (the names Windows shows) and Rock Ridge (the names
// and modes Linux shows). The menu programs and autorun files the folder lacks are added to the
// image, never to the author's folder, and the checker sees the disc with them; an image that
// fits no CD or DVD is not written, and the image only appears under its name once it is whole.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "config/Settings.h"
#include "tools/Commands.h"
#include "tools/Disc.h"
#include "tools/Init.h"
#include "tools/Programs.h"
#include "tools/check/CdFolder.h"
#include "tools/check/Checker.h"
#include "config/StartupPaths.h"
#include "platform/System.h"

#if CDSTART_HAVE_ISOFS
// The image is read from libisofs' own burn_source; libburn is not used.
#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs.h>
#include <unistd.h>
#endif

namespace {
namespace fs = std::filesystem;

struct Options {
  std::string root, out, label;
  bool force = false;
};

int Usage() {
  std::fputs("usage: cdstart iso CDROOT --out FILE.iso [--label NAME] [--force]\n", stderr);
  return 2;
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "cdstart iso: %s\n", text.c_str());
  return 1;
}

#if CDSTART_HAVE_ISOFS

std::string Megabytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

// Every file below the root must be one the image can read: a regular file (a link is followed)
// that opens. libisofs reads them only while it writes, and would then leave holes.
std::string UnreadableFile(const fs::path& root) {
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, ec);
  if (ec) return "cannot read the folder " + root.string() + ": " + ec.message();
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return "cannot read " + it->path().string() + ": " + ec.message();
    const fs::path& path = it->path();
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
      return "cannot read " + path.string() + ": " +
             (ec ? ec.message() : std::string("the link leads nowhere"));
    }
    if (fs::is_directory(st)) continue;
    if (!fs::is_regular_file(st)) return path.string() + " is neither a file nor a folder";
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) return "cannot read " + path.string() + ": " + std::strerror(errno);
    std::fclose(f);
  }
  return "";
}

// The title the menu shows, for the label: the start-up file's header (its second line after).
std::string Title(const fs::path& root, const std::string& startupFile) {
  const authoring::CdFolder cd(root);
  const authoring::DiscEntry ini = cd.Find(startupFile);
  if (ini.kind != authoring::DiscEntry::Kind::File) return "";
  config::MainSettings s;
  config::ReadMainSettings(ini.native.string(), s);
  return s.Header.empty() ? s.Header2 : s.Header + " " + s.Header2;
}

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
      std::string folder = (beside.parent_path() / (beside.filename().string() + ".add-XXXXXX")).string();
      if (!mkdtemp(folder.data())) {
        return "cannot make a folder for the files the image adds beside " + beside.string() +
               ": " + std::strerror(errno);
      }
      scratch = folder;
    }
    const fs::path path = scratch / name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(content.data(), 1, content.size(), f) == content.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) return "cannot write " + path.string() + ": " + std::strerror(errno);
    using fs::perms;
    const perms read = perms::owner_read | perms::group_read | perms::others_read;
    const perms run = perms::owner_exec | perms::group_exec | perms::others_exec;
    std::error_code ec;
    fs::permissions(path, executable ? read | run : read, ec);
    if (ec) return "cannot set the mode of " + path.string() + ": " + ec.message();
    files[name] = path;
    return "";
  }
};

// What libisofs hands out, given back however the writing ends.
struct Session {
  IsoImage* image = nullptr;
  IsoWriteOpts* opts = nullptr;
  burn_source* source = nullptr;
  bool running = false;
  ~Session() {
    if (source) {
      if (running && source->version >= 1 && source->cancel) source->cancel(source);
      if (source->free_data) source->free_data(source);
      std::free(source);
    }
    if (opts) iso_write_opts_free(opts);
    if (image) iso_image_unref(image);
    iso_finish();
  }
};

std::string IsoError(const char* what, int code) {
  return std::string(what) + ": " + iso_error_to_msg(code);
}

// On a disc nobody writes: folders and programs readable and runnable by everyone, the other
// files readable. A file keeps its run bits where it has any.
void DiscModes(IsoDir* dir) {
  IsoDirIter* iter = nullptr;
  if (iso_dir_get_children(dir, &iter) < 0) return;
  IsoNode* node = nullptr;
  while (iso_dir_iter_next(iter, &node) == 1) {
    if (iso_node_get_type(node) == LIBISO_DIR) {
      iso_node_set_permissions(node, 0555);
      DiscModes(reinterpret_cast<IsoDir*>(node));
    } else {
      iso_node_set_permissions(node, (iso_node_get_permissions(node) & 0111) ? 0555 : 0444);
    }
  }
  iso_dir_iter_free(iter);
}

int Write(const Options& o, const fs::path& folder, const authoring::AddedFiles& added,
          const std::string& label) {
  const int started = iso_init();
  if (started < 0) return Fail(IsoError("libisofs did not start", started));
  iso_set_msgs_severities(const_cast<char*>("NEVER"), const_cast<char*>("SORRY"),
                          const_cast<char*>("cdstart iso: libisofs: "));
  Session s;
  int rc = iso_image_new(label.c_str(), &s.image);
  if (rc < 0) return Fail(IsoError("cannot start the image", rc));
  iso_tree_set_follow_symlinks(s.image, 1);
  IsoDir* root = iso_image_get_root(s.image);
  rc = iso_tree_add_dir_rec(s.image, root, folder.c_str());
  if (rc < 0) return Fail(IsoError(("cannot add " + o.root).c_str(), rc));
  for (const auto& [name, from] : added) {
    rc = iso_tree_add_new_node(s.image, root, name.c_str(), from.c_str(), nullptr);
    if (rc < 0) return Fail(IsoError(("cannot add " + from.string()).c_str(), rc));
  }
  DiscModes(root);
  // The Linux menu and its autorun file run straight from the disc, whatever the folder had.
  for (const char* program : {"/start", "/autorun"}) {
    IsoNode* node = nullptr;
    if (iso_tree_path_to_node(s.image, program, &node) == 1) iso_node_set_permissions(node, 0555);
  }

  // Profile 1: ISO level 3 (files of any size) and Rock Ridge; Joliet added.
  if ((rc = iso_write_opts_new(&s.opts, 1)) < 0) return Fail(IsoError("image options", rc));
  iso_write_opts_set_rockridge(s.opts, 1);
  iso_write_opts_set_joliet(s.opts, 1);
  iso_write_opts_set_replace_mode(s.opts, 0, 0, 1, 1);
  if ((rc = iso_image_create_burn_source(s.image, s.opts, &s.source)) < 0) {
    return Fail(IsoError("cannot make the image", rc));
  }
  s.running = true;
  const auto size = static_cast<std::uint64_t>(s.source->get_size(s.source));
  const std::string fit = authoring::MediaFit(size);
  std::printf("%s: %s bytes (%s), label %s; %s\n", o.out.c_str(), std::to_string(size).c_str(),
              Megabytes(size).c_str(), label.c_str(),
              fit.empty() ? "too large for a 650 MB CD, a 700 MB CD and a 4.7 GB DVD" : fit.c_str());
  std::fflush(stdout);
  if (fit.empty()) return Fail("the image fits no CD and no DVD; nothing was written");

  // Written under a name of its own beside the image, which is renamed only when it is whole.
  const std::string part = o.out + ".part";
  std::FILE* out = std::fopen(part.c_str(), "wb");
  if (!out) return Fail("cannot write " + part + ": " + std::strerror(errno));
  const auto discard = [&](const std::string& why) {
    std::fclose(out);
    std::remove(part.c_str());
    return Fail(why);
  };
  // Large trees show how far the writing is, at every tenth.
  constexpr std::uint64_t kProgressFrom = 64ULL * 1024 * 1024;
  std::uint64_t written = 0;
  int shown = 0;
  // One sector a read, as libburn reads it.
  unsigned char buf[2048];
  while (true) {
    const int n = s.source->version >= 1 && s.source->read_xt
                      ? s.source->read_xt(s.source, buf, sizeof buf)
                      : s.source->read(s.source, buf, sizeof buf);
    if (n < 0) return discard("libisofs failed while writing " + o.out + "; nothing was written");
    if (n == 0) break;
    if (std::fwrite(buf, 1, static_cast<std::size_t>(n), out) != static_cast<std::size_t>(n)) {
      return discard("cannot write " + part + ": " + std::strerror(errno) +
                     "; nothing was written");
    }
    written += static_cast<std::uint64_t>(n);
    if (size >= kProgressFrom && written * 10 / size > static_cast<std::uint64_t>(shown)) {
      shown = static_cast<int>(written * 10 / size);
      std::fprintf(stderr, "writing %s: %d %% (%s of %s)\n", o.out.c_str(), shown * 10,
                   Megabytes(written).c_str(), Megabytes(size).c_str());
    }
  }
  s.running = false;
  if (written != size) {
    return discard("the image came out at " + std::to_string(written) + " bytes, not the " +
                   std::to_string(size) + " announced; nothing was written");
  }
  if (std::fflush(out) != 0 || fsync(fileno(out)) != 0) {
    return discard("cannot write " + part + ": " + std::strerror(errno) + "; nothing was written");
  }
  if (std::fclose(out) != 0) {
    std::remove(part.c_str());
    return Fail("cannot write " + part + ": " + std::strerror(errno) + "; nothing was written");
  }
  std::error_code ec;
  fs::rename(part, o.out, ec);
  if (ec) {
    std::remove(part.c_str());
    return Fail("cannot name the image " + o.out + ": " + ec.message());
  }
  std::printf("wrote %s\n", o.out.c_str());
  return 0;
}

#endif

}  // namespace

int RunIso(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      o.out = argv[++i];
    } else if (arg == "--label" && i + 1 < argc) {
      o.label = argv[++i];
    } else if (arg == "--force") {
      o.force = true;
    } else if (o.root.empty() && !arg.empty() && !arg.starts_with("-")) {
      o.root = argv[i];
    } else {
      return Usage();
    }
  }
  if (o.root.empty() || o.out.empty()) return Usage();
#if !CDSTART_HAVE_ISOFS
  return Fail("this build of the tool has no libisofs: make the image with the Linux tool");
#else
  std::error_code ec;
  if (!fs::is_directory(o.root, ec)) {
    std::fprintf(stderr, "cdstart iso: %s is not a folder\n", o.root.c_str());
    return 2;
  }
  std::string label;
  if (!o.label.empty()) {
    label = authoring::CheckedLabel(o.label);
    if (label.empty()) {
      std::fprintf(stderr,
                   "cdstart iso: the label \"%s\" cannot be a disc's: up to %zu of the letters "
                   "A-Z, the digits and _\n",
                   o.label.c_str(), authoring::kLabelLength);
      return 2;
    }
  }
  const fs::path root = fs::weakly_canonical(o.root, ec);
  const fs::path out = fs::weakly_canonical(fs::absolute(o.out, ec), ec);
  const auto [r, _] = std::mismatch(root.begin(), root.end(), out.begin(), out.end());
  if (r == root.end()) return Fail("the image cannot be written into the CD folder it is made of");
  if (fs::is_directory(out, ec)) return Fail(o.out + " is a folder");

  // What the folder lacks of the menu programs and the autorun files goes onto the disc, and
  // the check sees the disc with it: the programs from the builds, the autorun files as init
  // writes them. The author's folder stays as it is, whatever the check finds.
  const authoring::CdFolder cd(root);
  const fs::path tool = platform::NativePath(config::ExtractFilePath(platform::ParamStr(0)));
  const std::vector<authoring::ReleaseProgram> release = authoring::FindReleasePrograms(tool);
  Additions added;
  for (const char* name : {"start.exe", "start"}) {
    // Windows finds start.exe in any letter case; Linux runs the file named start.
    const bool there = std::string_view(name) == "start"
                           ? fs::is_regular_file(root / name, ec)
                           : cd.IsFile(name);
    if (there) continue;
    const auto p = std::find_if(release.begin(), release.end(),
                                [name](const authoring::ReleaseProgram& r) { return r.name == name; });
    if (p == release.end()) {
      return Fail(std::string("the CD lacks ") + name + " and no build's release program was "
                  "found (scripts/build " + (name[5] == '.' ? "win32" : "linux") + " makes it)");
    }
    added.files[name] = fs::absolute(p->path, ec);
    std::printf("adding %s to the image: the %s build's release program, from %s%s%s\n", name,
                p->build.c_str(), p->path.string().c_str(), p->note.empty() ? "" : "; ",
                p->note.c_str());
  }
  const struct {
    const char* name;
    std::string content;
    bool executable;
    bool there;
  } written[] = {
      {"autorun.inf", authoring::AutorunInf(), false, cd.IsFile("autorun.inf")},
      {"autorun", authoring::AutorunScript(), true, fs::is_regular_file(root / "autorun", ec)},
  };
  for (const auto& w : written) {
    if (w.there) continue;
    if (const std::string error = added.Write(out, w.name, w.content, w.executable);
        !error.empty()) {
      return Fail(error);
    }
    std::printf("adding %s to the image: the one cdstart init writes\n", w.name);
  }
  // The checker first: a disc is not pressed with errors the menu would show its users.
  authoring::CheckOptions check;
  check.added = added.files;
  const authoring::CheckReport report = authoring::CheckCd(root, check);
  const int errors = report.Count(authoring::Severity::Error);
  std::printf("check: %d errors, %d warnings, %d notes\n", errors,
              report.Count(authoring::Severity::Warning), report.Count(authoring::Severity::Note));
  if (errors > 0) {
    const std::string text = authoring::FormatText(report);
    std::fwrite(text.data(), 1, text.size(), stderr);
    if (!o.force) return Fail("the check found errors; nothing was written (--force writes anyway)");
  }
  if (const std::string bad = UnreadableFile(root); !bad.empty()) {
    return Fail(bad + "; nothing was written");
  }

  if (label.empty()) label = authoring::LabelFromTitle(Title(root, report.startupFile));
  if (label.empty()) label = authoring::LabelFromTitle(root.filename().string());
  if (label.empty()) label = "CDROM";

  return Write(o, root, added.files, label);
#endif
}
