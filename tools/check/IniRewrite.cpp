#include "tools/check/IniRewrite.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "config/IniFile.h"
#include "launch/NeedfulThings.h"
#include "platform/Codepage.h"
#include "platform/System.h"
#include "tools/check/CdFolder.h"
#include "tools/check/Run.h"
#include "tools/SafeFiles.h"
#include "tools/Text.h"
#include "tools/Paths.h"

namespace authoring {
namespace {
namespace fs = std::filesystem;

constexpr std::size_t kNamedCharacters = 12;

std::string WithCrLf(std::string_view text, int& lf, int& cr) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\r\n";
      ++i;
    } else if (c == '\r' || c == '\n') {
      ++(c == '\r' ? cr : lf);
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

// The characters beyond ASCII of a UTF-8 text, each once, in their order.
std::string NonAscii(std::string_view utf8) {
  std::string shown;
  std::set<std::string> seen;
  char32_t cp = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = std::max<std::size_t>(1, platform::DecodeUtf8(utf8.substr(i), cp));
    const std::string ch(utf8.substr(i, n));
    if (n > 1 && seen.insert(ch).second && seen.size() <= kNamedCharacters)
      shown += (shown.empty() ? "" : " ") + ch;
    i += n;
  }
  if (seen.size() > kNamedCharacters) shown += " …";
  return shown;
}

long Questions(std::string_view s) { return std::count(s.begin(), s.end(), '?'); }

// The backup's name beside the file: "start.ini.bak", or the first of "start.ini.bak2", ...
// that is free (a link counts as taken). The disc image leaves these out.
std::string FreeBackupName(const fs::path& file) {
  for (int n = 1;; ++n) {
    fs::path candidate = file;
    candidate += n == 1 ? ".bak" : ".bak" + std::to_string(n);
    if (!Exists(candidate)) return TextOf(candidate.filename());
  }
}

// `bytes` as the new file `path`, whole or not at all. With `was`, only while `path` still holds
// exactly that when the new file is ready: what an editor saved meanwhile is never replaced.
std::string WriteWhole(const fs::path& path, const std::string& bytes, unsigned mode,
                       const std::string* was = nullptr) {
  std::string error;
  std::optional<TempFile> file = TempFile::Create(path, error, mode);
  if (!file || !file->Write(bytes, error) || !file->Sync(error)) return error;
  std::string now;
  if (was && (ReadFile(path, now) != platform::ReadStatus::Ok || now != *was)) {
    return "it changed while it was fixed";
  }
  return file->Commit(error) ? "" : error;
}

FixedFile Fix(const fs::path& root, const DiscEntry& e) {
  FixedFile f{ShownPath(e.onDisc), {}, {}, {}};
  // The file itself, wherever links inside the CD lead; never one outside it.
  const Resolved at = ResolveInside(root, e.native);
  if (at.way != Resolved::Way::Inside) {
    const std::u8string where = at.path.u8string();
    f.error = at.way == Resolved::Way::Outside
                  ? "is a link to " + std::string(where.begin(), where.end()) +
                        ", outside the CD folder; left as it was"
                  : "cannot be read: it leads nowhere";
    return f;
  }
  const fs::path& file = at.path;
  std::string bytes;
  if (ReadFile(file, bytes) != platform::ReadStatus::Ok) {
    f.error = "cannot be read";
    return f;
  }
  Rewritten r = RewriteIni(bytes);
  if (r.changes.empty()) return f;
  std::error_code ec;
  const fs::perms perms = fs::status(file, ec).permissions();
  if (ec || (perms & fs::perms::owner_write) == fs::perms::none) {
    f.error = "is read-only; left as it was (make it writable, then fix it)";
    return f;
  }
  const auto mode = static_cast<unsigned>(perms & fs::perms::mask);
  const std::string backupName = FreeBackupName(file);
  const fs::path backup = file.parent_path() / backupName;
  if (std::string error = WriteWhole(backup, bytes, mode); !error.empty()) {
    f.error = "cannot keep a backup (" + error + "); left as it was";
    return f;
  }
  if (std::string error = WriteWhole(file, r.bytes, mode, &bytes); !error.empty()) {
    // One backup a run, and none of a run that changed nothing.
    fs::remove(backup, ec);
    f.error = "cannot be written (" + error + "); left as it was";
    return f;
  }
  f.changes = std::move(r.changes);
  const std::u8string shown = backup.lexically_relative(root).generic_u8string();
  f.backup = ShownPath(Cp1252FromUtf8(std::string(shown.begin(), shown.end())));
  return f;
}


// "; 2 characters that Windows-1252 cannot hold became "?"", or "" when none did.
std::string Lost(long lost) {
  if (lost <= 0) return "";
  return "; " + std::to_string(lost) + " character" + (lost > 1 ? "s" : "") +
         " that Windows-1252 cannot hold became \"?\"";
}

// The "?" of a UTF-16LE text (after its mark): those the file had before it was converted.
long Utf16Questions(std::string_view bytes) {
  long n = 0;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) n += bytes[i] == '?' && bytes[i + 1] == '\0';
  return n;
}

}  // namespace

Rewritten RewriteIni(std::string_view bytes) {
  Rewritten r;
  std::string text;
  if (bytes.starts_with("\xFF\xFE")) {
    // The reader turns UTF-16 into Windows-1252 as Windows does; that is what is written.
    text = config::ProfileText(std::string(bytes));
    r.changes.push_back("saved as UTF-16, now Windows-1252" +
                        Lost(Questions(text) - Utf16Questions(bytes)));
  } else {
    std::string_view body = bytes;
    if (body.starts_with("\xEF\xBB\xBF")) {
      body.remove_prefix(3);
      r.changes.push_back("the UTF-8 byte-order mark removed");
    }
    int lines = 0;
    std::string utf8;
    if (LooksLikeUtf8(body)) {
      text = Cp1252FromUtf8(body);
      r.changes.push_back("saved as UTF-8, now Windows-1252 (" + NonAscii(body) + ")" +
                          Lost(Questions(text) - Questions(body)));
    } else if (text = Cp1252FromUtf8Lines(body, lines, utf8); lines > 0) {
      // Text pasted from a UTF-8 source into a Windows-1252 file: those lines only.
      r.changes.push_back(std::to_string(lines) + " line" + (lines > 1 ? "s" : "") +
                          " in UTF-8 inside the Windows-1252 file now Windows-1252 (" +
                          NonAscii(utf8) + ")" +
                          Lost(Questions(text) - Questions(body)));
    }
  }
  int lf = 0, cr = 0;
  r.bytes = WithCrLf(text, lf, cr);
  if (lf > 0) r.changes.push_back(std::to_string(lf) + " LF line end" + (lf > 1 ? "s" : "") + " now CR LF");
  if (cr > 0) r.changes.push_back(std::to_string(cr) + " CR line end" + (cr > 1 ? "s" : "") + " now CR LF");
  return r;
}

std::vector<FixedFile> FixCd(const fs::path& root, const CheckOptions& options) {
  const fs::path canonical = Canonical(root);
  const CdFolder cd(canonical);
  std::vector<FixedFile> fixed;
  const DiscEntry startup = cd.Find(options.iniName);
  if (startup.kind == DiscEntry::Kind::File) fixed.push_back(Fix(canonical, startup));
  const std::optional<std::string> subMenu =
      launch::FindSubMenuFolder([&cd](const std::string& p) { return cd.IsFile(p); });
  if (subMenu) fixed.push_back(Fix(canonical, cd.Find(*subMenu + "\\viewer.ini")));
  return fixed;
}

}  // namespace authoring
