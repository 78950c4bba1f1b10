// cdstart brand CDROOT --version N.N.N.N [--product TEXT] [--company TEXT] [--description TEXT]
// [--copyright TEXT] [--icon FILE.ico]: the CD's menu programs carry the author's version,
// texts and icon (tools/Brand.h). Both programs are rewritten in memory and read back, written
// beside their old selves and read back again, and only then renamed over them: on any error
// the CD stays as it was. Exit code 0 when done, 1 when not, 2 for bad usage.
#include "tools/Brand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "config/StartupPaths.h"
#include "platform/Codepage.h"
#include "platform/System.h"
#include "platform/VersionBlock.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/LittleEndian.h"
#include "tools/Paths.h"
#include "tools/PeResources.h"
#include "tools/Programs.h"
#include "tools/WholeFile.h"
#include "tools/check/CdFolder.h"

namespace authoring {
namespace {
namespace fs = std::filesystem;

constexpr std::uint16_t kGerman = 0x0407;
// A new version resource's string table and translation: German, Windows-1252.
constexpr char16_t kGermanTable[] = u"040704E4";
constexpr std::uint32_t kGermanTranslation = 0x04E40407U;
// The fixed part after the numbers: every flag known, none set; Windows NT, 32-bit; a program.
constexpr unsigned char kFixedRest[28] = {0x3F, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 1, 0, 0, 0};

const ResourceKey kVersionType{u"", kRtVersion};
const ResourceKey kIconType{u"", kRtIcon};
const ResourceKey kGroupType{u"", kRtGroupIcon};

// The program's version resource; nothing when it has none that can be read.
std::optional<VersionInfo> VersionOf(const ResourceTree& tree) {
  const auto type = tree.find(kVersionType);
  if (type == tree.end() || type->second.empty() || type->second.begin()->second.empty()) return std::nullopt;
  return ParseVersionInfo(type->second.begin()->second.begin()->second.bytes);
}

void SetText(VersionInfo& info, const char16_t* key, const std::optional<std::string>& text) {
  if (text) info.Set(key, Utf16FromUtf8(*text));
}

// The icon group the program shows (the first), with its pictures, replaced by the author's.
void ReplaceIcon(ResourceTree& tree, const std::vector<IconImage>& images) {
  ResourceNames& groups = tree[kGroupType];
  ResourceNames& icons = tree[kIconType];
  ResourceKey group{u"", 1};
  ResourceKey language{u"", kGerman};
  if (!groups.empty() && !groups.begin()->second.empty()) {
    group = groups.begin()->first;
    language = groups.begin()->second.begin()->first;
    for (const auto& [lang, data] : groups.begin()->second) {
      for (const std::uint16_t id : IconGroupIds(data.bytes).value_or(std::vector<std::uint16_t>{})) {
        icons.erase({u"", id});
      }
    }
  }
  std::uint16_t first = 1;
  const auto taken = [&](std::uint16_t from) {
    for (std::size_t i = 0; i < images.size(); ++i) {
      if (icons.count({u"", static_cast<std::uint16_t>(from + i)})) return true;
    }
    return false;
  };
  while (taken(first)) ++first;
  for (std::size_t i = 0; i < images.size(); ++i) {
    icons[{u"", static_cast<std::uint16_t>(first + i)}][language] = {images[i].image, 0};
  }
  groups[group] = {{language, {BuildIconGroup(images, first), 0}}};
}

// What the rewritten program must carry, read back the way Windows reads it.
std::string WhyNotAsAsked(std::string_view program, const ResourceTree& before, const BrandRequest& r,
                          const VersionInfo& asked) {
  ResourceTree after;
  if (std::string why = ReadResources(program, after); !why.empty()) return "the rewritten program: " + why;
  const std::optional<VersionInfo> v = VersionOf(after);
  if (!v || v->productVersion != r.version || v->fileVersion != r.version || v->strings != asked.strings) {
    return "the rewritten program's version resource reads back otherwise";
  }
  if (!r.icon.empty()) {
    const auto& group = after[kGroupType].begin()->second.begin()->second;
    const auto ids = IconGroupIds(group.bytes);
    if (!ids || ids->size() != r.icon.size()) return "the rewritten program's icon reads back otherwise";
    for (std::size_t i = 0; i < ids->size(); ++i) {
      const ResourceLanguages& images = after[kIconType][{u"", (*ids)[i]}];
      if (images.empty() || images.begin()->second.bytes != r.icon[i].image) {
        return "the rewritten program's icon reads back otherwise";
      }
    }
  }
  for (const auto& [type, names] : before) {
    if (type == kVersionType || type == kIconType || type == kGroupType) continue;
    const auto kept = after.find(type);
    if (kept == after.end() || kept->second != names) return "the rewritten program lost resources";
  }
  if (StoredPeChecksum(program) != PeChecksum(program)) return "the rewritten program's checksum is wrong";
  return "";
}

// The block's offset in the Linux program; npos (and why) when it has none.
std::size_t FindVersionBlock(std::string_view b, std::string& why) {
  if (b.size() < 64 || !b.starts_with("\x7F" "ELF") || b[5] != 1 || (b[4] != 1 && b[4] != 2)) {
    why = "it is no Linux program (ELF)";
    return std::string_view::npos;
  }
  const bool wide = b[4] == 2;
  const std::uint64_t table = ReadLittle<std::uint64_t>(b, wide ? 0x28 : 0x20, wide ? 8 : 4);
  const std::uint64_t entrySize = ReadLittle<std::uint64_t>(b, wide ? 0x3A : 0x2E, 2);
  const std::uint64_t count = ReadLittle<std::uint64_t>(b, wide ? 0x3C : 0x30, 2);
  const std::uint64_t names = ReadLittle<std::uint64_t>(b, wide ? 0x3E : 0x32, 2);
  const auto header = [&](std::uint64_t i) { return table + entrySize * i; };
  if (entrySize < (wide ? 64U : 40U) || table > b.size() || count > (b.size() - table) / entrySize || names >= count) {
    why = "its section table is damaged";
    return std::string_view::npos;
  }
  const auto offset = [&](std::uint64_t i) { return ReadLittle<std::uint64_t>(b, header(i) + (wide ? 0x18 : 0x10), wide ? 8 : 4); };
  const auto size = [&](std::uint64_t i) { return ReadLittle<std::uint64_t>(b, header(i) + (wide ? 0x20 : 0x14), wide ? 8 : 4); };
  const std::uint64_t strings = offset(names);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t name = strings + ReadLittle<std::uint64_t>(b, header(i), 4);
    if (name >= b.size()) continue;
    const std::string_view n = b.substr(name, sizeof platform::kVersionSection);
    if (n != std::string_view(platform::kVersionSection, sizeof platform::kVersionSection)) continue;
    if (size(i) < platform::kVersionBlockSize || offset(i) > b.size() - platform::kVersionBlockSize ||
        b.substr(offset(i), sizeof platform::kVersionMarker) !=
            std::string_view(platform::kVersionMarker, sizeof platform::kVersionMarker)) {
      why = "its version block is damaged";
      return std::string_view::npos;
    }
    return offset(i);
  }
  why = "it has no version block (a menu program of an older build?)";
  return std::string_view::npos;
}

}  // namespace

Branded BrandWindowsProgram(std::string& program, const BrandRequest& r) {
  Branded result;
  ResourceTree tree;
  if (result.error = ReadResources(program, tree); !result.error.empty()) return result;
  const ResourceTree before = tree;
  VersionInfo info;
  ResourceKey name{u"", 1};
  ResourceKey language{u"", kGerman};
  std::uint32_t codePage = 0;
  if (const std::optional<VersionInfo> own = VersionOf(tree)) {
    info = *own;
    const auto& names = tree[kVersionType];
    name = names.begin()->first;
    language = names.begin()->second.begin()->first;
    codePage = names.begin()->second.begin()->second.codePage;
  } else {
    info.fixedRest.assign(reinterpret_cast<const char*>(kFixedRest), sizeof kFixedRest);
    info.table = kGermanTable;
    info.translations = {kGermanTranslation};
  }
  info.fileVersion = info.productVersion = r.version;
  const std::u16string text = Utf16FromUtf8(VersionText(r.version));
  info.Set(u"FileVersion", text);
  info.Set(u"ProductVersion", text);
  SetText(info, u"ProductName", r.product);
  SetText(info, u"CompanyName", r.company);
  SetText(info, u"FileDescription", r.description);
  SetText(info, u"LegalCopyright", r.copyright);
  tree[kVersionType] = {{name, {{language, {BuildVersionInfo(info), codePage}}}}};
  if (!r.icon.empty()) ReplaceIcon(tree, r.icon);

  std::string rewritten = program;
  const RewriteResult written = WriteResources(rewritten, tree);
  if (!written.error.empty()) {
    result.error = written.error;
    return result;
  }
  if (result.error = WhyNotAsAsked(rewritten, before, r, info); !result.error.empty()) return result;
  result.signatureRemoved = written.signatureRemoved;
  program = std::move(rewritten);
  return result;
}

Branded BrandLinuxProgram(std::string& program, const BrandRequest& r) {
  Branded result;
  const std::size_t at = FindVersionBlock(program, result.error);
  if (at == std::string::npos) return result;
  std::string rewritten = program;
  for (std::size_t i = 0; i < r.version.size(); ++i) {
    rewritten[at + platform::kVersionNumbersAt + 2 * i] = static_cast<char>(r.version[i] & 0xFF);
    rewritten[at + platform::kVersionNumbersAt + 2 * i + 1] = static_cast<char>(r.version[i] >> 8);
  }
  if (r.product) {
    constexpr std::size_t room = platform::kVersionBlockSize - platform::kVersionProductAt;
    if (r.product->size() >= room) {
      result.error = "the product name is longer than the Linux program's block holds (" +
                     std::to_string(room - 1) + " bytes of UTF-8)";
      return result;
    }
    std::string field(room, '\0');
    std::copy(r.product->begin(), r.product->end(), field.begin());
    rewritten.replace(at + platform::kVersionProductAt, room, field);
  }
  const ProgramBrand back = ReadLinuxBrand(rewritten);
  if (back.version != VersionText(r.version) || (r.product && back.product != *r.product)) {
    result.error = "the rewritten program's version block reads back otherwise";
    return result;
  }
  program = std::move(rewritten);
  return result;
}

ProgramBrand ReadWindowsBrand(std::string_view program) {
  ProgramBrand b;
  ResourceTree tree;
  if (b.error = ReadResources(program, tree); !b.error.empty()) return b;
  b.isSigned = SignatureSize(program) != 0;
  if (const std::optional<VersionInfo> v = VersionOf(tree)) {
    b.version = VersionText(v->productVersion);
    if (const std::u16string* product = v->Find(u"ProductName")) b.product = Utf8FromUtf16(*product);
  }
  return b;
}

ProgramBrand ReadLinuxBrand(std::string_view program) {
  ProgramBrand b;
  const std::size_t at = FindVersionBlock(program, b.error);
  if (at == std::string_view::npos) return b;
  VersionNumbers v{};
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i] = static_cast<std::uint16_t>(ReadLittle<std::uint64_t>(program, at + platform::kVersionNumbersAt + 2 * i, 2));
  }
  b.version = VersionText(v);
  const std::string_view product = program.substr(at + platform::kVersionProductAt,
                                                  platform::kVersionBlockSize - platform::kVersionProductAt);
  b.product = std::string(product.substr(0, product.find('\0')));
  return b;
}

std::string DescribeBrand(const ProgramBrand& b) {
  if (b.version.empty()) return "";
  return "version " + b.version + (b.product.empty() ? "" : ", product \"" + b.product + "\"");
}

}  // namespace authoring

namespace {
namespace fs = std::filesystem;

int Usage() {
  authoring::Print(stderr,
                   "usage: cdstart brand CDROOT --version N.N.N.N [--product TEXT] [--company TEXT]\n"
                   "                     [--description TEXT] [--copyright TEXT] [--icon FILE.ico]\n");
  return 2;
}

int Fail(const std::string& why) {
  authoring::Printf(stderr, "cdstart brand: %s; the CD was left as it was\n", why.c_str());
  return 1;
}

// The author's text, UTF-8 as the command line reaches the tool on both systems.
std::optional<std::string> Text(const char* arg, const char* option, std::string& why) {
  const std::string text = arg;
  const std::u16string wide = authoring::Utf16FromUtf8(text);
  if (authoring::Utf8FromUtf16(wide) != text) {
    why = std::string(option) + " is no UTF-8 text";
  } else if (wide.size() > 256) {
    why = std::string(option) + " is longer than 256 characters";
  } else if (std::any_of(wide.begin(), wide.end(), [](char16_t c) { return c < 0x20; })) {
    why = std::string(option) + " holds a control character (a line break?)";
  }
  if (!why.empty()) return std::nullopt;
  return text;
}

// A release program of the builds is never rewritten, also not through a CD folder that is
// the build's own.
std::string WhyABuildsProgram(const fs::path& file) {
  const fs::path tool = platform::NativePath(config::ExtractFilePath(platform::ParamStr(0)));
  for (const authoring::ReleaseProgram& p : authoring::FindReleasePrograms(tool)) {
    std::error_code ec;
    if (fs::equivalent(p.path, file, ec)) {
      return authoring::TextOf(file) + " is the " + p.build + " build's release program " +
             authoring::TextOf(p.path) +
             ": brand rewrites a CD's copy of it (cdstart init makes one), never the build's";
    }
  }
  return "";
}

struct Target {
  std::string shown;  // as the author reads it
  fs::path path;
  bool windows = false;
  std::string bytes;
  std::optional<authoring::TempFile> written;
  authoring::Branded result;
};

}  // namespace

int RunBrand(int argc, char** argv) {
  authoring::BrandRequest r;
  std::string root;
  std::string versionText;
  std::string iconFile;
  std::string why;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool valued = i + 1 < argc;
    std::optional<std::string>* text = arg == "--product"       ? &r.product
                                       : arg == "--company"     ? &r.company
                                       : arg == "--description" ? &r.description
                                       : arg == "--copyright"   ? &r.copyright
                                                                : nullptr;
    if (text && valued) {
      *text = Text(argv[i + 1], argv[i], why);
      ++i;
      if (!why.empty()) {
        authoring::Printf(stderr, "cdstart brand: %s\n", why.c_str());
        return 2;
      }
    } else if (arg == "--version" && valued) {
      versionText = argv[++i];
    } else if (arg == "--icon" && valued) {
      iconFile = argv[++i];
    } else if (!arg.starts_with("-") && root.empty()) {
      root = argv[i];
    } else {
      return Usage();
    }
  }
  if (root.empty() || versionText.empty()) return Usage();
  const std::optional<authoring::VersionNumbers> version = authoring::ParseVersionNumbers(versionText);
  if (!version) {
    authoring::Printf(stderr,
                      "cdstart brand: --version %s: a version is four numbers of at most 65535 each, "
                      "separated by dots, as 27.1.0.3\n",
                      versionText.c_str());
    return 2;
  }
  r.version = *version;
  if (!iconFile.empty()) {
    std::string icon;
    if (!authoring::ReadWhole(authoring::PathOf(iconFile), icon)) return Fail("cannot read " + iconFile);
    if (std::string e = authoring::ParseIconFile(icon, r.icon); !e.empty()) return Fail(iconFile + ": " + e);
  }
  std::error_code ec;
  const fs::path folder = authoring::PathOf(root);
  if (!fs::is_directory(folder, ec)) {
    authoring::Printf(stderr, "cdstart brand: %s is not a folder\n", root.c_str());
    return 2;
  }

  const authoring::CdFolder cd(folder);
  const authoring::DiscEntry exe = cd.Find("start.exe");
  if (exe.kind != authoring::DiscEntry::Kind::File) {
    return Fail("there is no start.exe at the root of " + root +
                ": brand rewrites the CD's menu programs (cdstart init copies them there)");
  }
  std::vector<Target> targets;
  targets.push_back({exe.onDisc, exe.native, true, {}, {}, {}});
  const fs::path linuxStart = folder / "start";
  if (authoring::Exists(linuxStart)) targets.push_back({"start", linuxStart, false, {}, {}, {}});

  for (Target& t : targets) {
    if (std::string e = authoring::WhyNotRewritable(t.path, t.shown); !e.empty()) return Fail(e);
    if (std::string e = WhyABuildsProgram(t.path); !e.empty()) return Fail(e);
    if (!authoring::ReadWhole(t.path, t.bytes)) return Fail("cannot read " + authoring::TextOf(t.path));
    t.result = t.windows ? authoring::BrandWindowsProgram(t.bytes, r) : authoring::BrandLinuxProgram(t.bytes, r);
    if (!t.result.error.empty()) return Fail(t.shown + ": " + t.result.error);
  }
  // Both new files first; the old ones are replaced only when both are whole. A file not
  // renamed is removed with its TempFile.
  std::string error;
  for (Target& t : targets) {
    std::optional<authoring::TempFile> written = authoring::WrittenBeside(t.path, t.bytes, error);
    if (!written) return Fail(error);
    t.written.emplace(std::move(*written));
  }
  std::string replaced;
  for (Target& t : targets) {
    if (!t.written->Commit(error)) {
      if (replaced.empty()) return Fail(error);
      authoring::Printf(stderr, "cdstart brand: %s; but %s was branded already: run brand again\n",
                        error.c_str(), replaced.c_str());
      return 1;
    }
    replaced = t.shown;
    const authoring::ProgramBrand b =
        t.windows ? authoring::ReadWindowsBrand(t.bytes) : authoring::ReadLinuxBrand(t.bytes);
    std::string said = t.shown + ": " + authoring::DescribeBrand(b);
    if (t.windows) {
      for (const auto& [option, text] : {std::pair{"company", &r.company}, std::pair{"description", &r.description},
                                         std::pair{"copyright", &r.copyright}}) {
        if (*text) said += std::string(", ") + option + " \"" + **text + "\"";
      }
      if (!r.icon.empty()) said += ", the icon of " + iconFile + " (" + std::to_string(r.icon.size()) + " pictures)";
    }
    authoring::Print(stdout, said + "\n");
    if (t.result.signatureRemoved) {
      authoring::Printf(stdout,
                        "%s: its signature was removed, since it no longer matched the program: sign it "
                        "again (cdstart sign)\n",
                        t.shown.c_str());
    }
  }
  if (targets.size() == 1) {
    authoring::Print(stdout, "there is no Linux start at the CD's root; only start.exe was branded\n");
  }
  return 0;
}
