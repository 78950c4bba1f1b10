#include "tools/ReportPage.h"

#include "platform/Codepage.h"

namespace authoring {
namespace {

const char kStyle[] =
    "body{font-family:sans-serif;margin:24px;color:#222;background:#fff}"
    "h1{font-size:22px;margin:0 0 4px}h2{font-size:18px;margin:28px 0 8px}"
    ".verdict{font-weight:bold;padding:4px 8px;display:inline-block}"
    ".ok{background:#dfd}.fails{background:#fdd}"
    "table{border-collapse:collapse;margin:4px 0}"
    "td,th{border:1px solid #bbb;padding:3px 6px;text-align:left;vertical-align:top;font-size:13px}"
    "th{background:#eee}td.n{text-align:right;font-variant-numeric:tabular-nums}"
    ".error{background:#fdd}.warning{background:#ffc}.note{background:#eef}"
    "figure{display:inline-block;margin:0 16px 16px 0;vertical-align:top}"
    "figcaption{font-size:13px;margin-bottom:4px}img{display:block;border:1px solid #888}"
    "code{font-size:12px}";

std::string Cell(const std::string& cp1252, const char* cls = nullptr) {
  return std::string("<td") + (cls ? std::string(" class=\"") + cls + "\"" : "") + ">" +
         HtmlText(cp1252) + "</td>";
}

std::string Location(const std::string& file, int line) {
  if (file.empty()) return "CD";
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

// The worst severity among the findings at an entry's line.
const char* EntryClass(const CheckReport& r, const EntryReport& e) {
  const char* worst = nullptr;
  for (const Finding& f : r.findings) {
    if (f.file != (e.file.empty() ? r.startupFile : e.file) || f.line != e.line || e.line == 0)
      continue;
    if (f.severity == Severity::Error) return "error";
    if (f.severity == Severity::Warning) worst = "warning";
  }
  return worst;
}

}  // namespace

std::string Base64(const std::string& bytes) {
  static const char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0U);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += two ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string HtmlText(const std::string& cp1252) { return HtmlUtf8(platform::Utf8FromAnsi(cp1252)); }

std::string HtmlUtf8(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ReportPage(const PageContent& c) {
  const CheckReport& r = c.report;
  const int errors = r.Count(Severity::Error), warnings = r.Count(Severity::Warning),
            notes = r.Count(Severity::Note);
  std::string h = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                  "<title>CD report: " + HtmlUtf8(c.cd) +
                  "</title><style>" + kStyle + "</style></head><body>\n";
  h += "<h1>CD report: " + HtmlUtf8(c.cd) + "</h1>\n";
  h += std::string("<p><span class=\"verdict ") + (errors ? "fails" : "ok") + "\">" +
       (errors ? "fails: the CD has errors" : "passes: no errors") + "</span> " +
       std::to_string(errors) + " error" + (errors == 1 ? "" : "s") + ", " +
       std::to_string(warnings) + " warning" + (warnings == 1 ? "" : "s") + ", " +
       std::to_string(notes) + " note" + (notes == 1 ? "" : "s") +
       "; start-up file " + HtmlText(r.startupFile) +
       (r.subMenuFile.empty() ? "" : ", sub-menu " + HtmlText(r.subMenuFile)) + "</p>\n";

  h += "<h2>What the systems start from the CD</h2>\n<ul>";
  if (r.disc.empty()) h += "<li>nothing</li>";
  for (const std::string& d : r.disc) h += "<li>" + HtmlText(d) + "</li>";
  h += "</ul>\n";

  h += "<h2>The menu as it shows this CD</h2>\n";
  for (const PageState& s : c.states) {
    h += "<figure><figcaption>" + HtmlText(s.title) + "</figcaption>";
    if (!s.png.empty()) {
      h += "<img alt=\"" + HtmlText(s.title) + "\" width=\"" + std::to_string(s.width) +
           "\" height=\"" + std::to_string(s.height) + "\" src=\"data:image/png;base64," +
           Base64(s.png) + "\">";
    } else {
      h += "<p class=\"error\">not drawn: " + HtmlText(s.error) + "</p>";
    }
    for (const std::string& b : s.boxes)
      h += "<p class=\"warning\">message box on the way: \"" + HtmlText(b) + "\"</p>";
    h += "</figure>\n";
  }

  h += "<h2>Entries the menu tracks</h2>\n<p>Paths as on a CD in drive D:.</p>\n<table><tr>"
       "<th>where</th><th>window</th><th>entry</th><th>caption</th><th>folder</th>"
       "<th>target</th><th>parameters</th><th>verdict</th><th>the user sees</th></tr>\n";
  for (const EntryReport& e : r.entries) {
    const char* cls = EntryClass(r, e);
    h += std::string("<tr") + (cls ? std::string(" class=\"") + cls + "\"" : "") + ">" +
         Cell(Location(e.file.empty() ? r.startupFile : e.file, e.line)) + Cell(e.window) +
         Cell(e.entry) + Cell(e.name) + Cell(e.folder) + Cell(e.target) + Cell(e.parameters) +
         Cell(e.answer) + Cell(e.message) + "</tr>\n";
  }
  h += "</table>\n";

  h += "<h2>Findings</h2>\n";
  if (r.findings.empty()) {
    h += "<p>none</p>\n";
  } else {
    h += "<table><tr><th>where</th><th>severity</th><th>finding</th></tr>\n";
    for (const Finding& f : r.findings) {
      const char* sev = SeverityName(f.severity);
      h += std::string("<tr class=\"") + sev + "\">" + Cell(Location(f.file, f.line)) + Cell(sev) +
           Cell(f.message) + "</tr>\n";
    }
    h += "</table>\n";
  }

  std::uintmax_t total = 0;
  for (const PageFile& f : c.files) total += f.size;
  h += "<h2>Files on the CD</h2>\n<p>" + std::to_string(c.files.size()) + " files, " +
       std::to_string(total) + " bytes</p>\n<table><tr><th>file</th><th>bytes</th></tr>\n";
  for (const PageFile& f : c.files)
    h += "<tr>" + Cell(f.path) + "<td class=\"n\">" + std::to_string(f.size) + "</td></tr>\n";
  h += "</table>\n</body></html>\n";
  return h;
}

}  // namespace authoring
