#include "tools/check/IniRewrite.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

#include "config/IniFile.h"
#include "launch/NeedfulThings.h"
#include "platform/Codepage.h"
#include "platform/System.h"
#include "tools/check/CdFolder.h"
#include "tools/check/Run.h"
#include "tools/Text.h"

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

std::string FreeBackupName(const fs::path& file) {
  for (int n = 1;; ++n) {
    fs::path candidate = file;
    candidate += n == 1 ? ".bak" : ".bak" + std::to_string(n);
    std::error_code ec;
    if (!fs::exists(candidate, ec)) return candidate.filename().string();
  }
}

FixedFile Fix(const DiscEntry& e) {
  FixedFile f{ShownPath(e.onDisc), {}, {}, {}};
  std::string bytes;
  if (platform::ReadWholeFile(e.native.string(), bytes) != platform::ReadStatus::Ok) {
    f.error = "cannot be read";
    return f;
  }
  Rewritten r = RewriteIni(bytes);
  f.changes = std::move(r.changes);
  if (f.changes.empty()) return f;
  const std::string backupName = FreeBackupName(e.native);
  const fs::path backup = e.native.parent_path() / backupName;
  std::error_code ec;
  fs::copy_file(e.native, backup, ec);
  if (ec) {
    f.error = "cannot keep a backup (" + ec.message() + "); left as it was";
    f.changes.clear();
    return f;
  }
  std::ofstream out(e.native, std::ios::binary | std::ios::trunc);
  out.write(r.bytes.data(), static_cast<std::streamsize>(r.bytes.size()));
  out.close();
  if (!out) {
    f.error = "cannot be written; the backup " + backupName + " holds it as it was";
    return f;
  }
  const std::string folder = ShownPath(e.onDisc);
  const std::size_t cut = folder.rfind('/');
  f.backup = (cut == std::string::npos ? "" : folder.substr(0, cut + 1)) + backupName;
  return f;
}

}  // namespace

Rewritten RewriteIni(std::string_view bytes) {
  Rewritten r;
  std::string text;
  if (bytes.starts_with("\xFF\xFE")) {
    // The reader turns UTF-16 into Windows-1252 as Windows does; that is what is written.
    text = config::ProfileText(std::string(bytes));
    r.changes.push_back("saved as UTF-16, now Windows-1252");
  } else {
    std::string_view body = bytes;
    if (body.starts_with("\xEF\xBB\xBF")) {
      body.remove_prefix(3);
      r.changes.push_back("the UTF-8 byte-order mark removed");
    }
    if (LooksLikeUtf8(body)) {
      text = Cp1252FromUtf8(body);
      std::string change = "saved as UTF-8, now Windows-1252 (" + NonAscii(body) + ")";
      const long lost = Questions(text) - Questions(body);
      if (lost > 0) {
        change += "; " + std::to_string(lost) + " character" + (lost > 1 ? "s" : "") +
                  " that Windows-1252 cannot hold became \"?\"";
      }
      r.changes.push_back(change);
    } else {
      text = std::string(body);
    }
  }
  int lf = 0, cr = 0;
  r.bytes = WithCrLf(text, lf, cr);
  if (lf > 0) r.changes.push_back(std::to_string(lf) + " LF line end" + (lf > 1 ? "s" : "") + " now CR LF");
  if (cr > 0) r.changes.push_back(std::to_string(cr) + " CR line end" + (cr > 1 ? "s" : "") + " now CR LF");
  return r;
}

std::vector<FixedFile> FixCd(const fs::path& root, const CheckOptions& options) {
  const CdFolder cd(root);
  std::vector<FixedFile> fixed;
  const DiscEntry startup = cd.Find(options.iniName);
  if (startup.kind == DiscEntry::Kind::File) fixed.push_back(Fix(startup));
  const std::optional<std::string> folder =
      launch::FindSubMenuFolder([&cd](const std::string& p) { return cd.IsFile(p); });
  if (folder) fixed.push_back(Fix(cd.Find(*folder + "\\viewer.ini")));
  return fixed;
}

}  // namespace authoring
