// cdstart report [--ini NAME | --program NAME.exe] CDROOT --out FILE.html: the author's
// sign-off page of a CD (tools/ReportPage.h): the check's entries and findings, every state
// of the menu drawn as the preview draws it, and the CD's files with their sizes. Exit code 0
// when the page is written, 1 when it cannot be, 2 for bad usage.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/Codepage.h"
#include "tools/CdArguments.h"
#include "tools/Commands.h"
#include "tools/Display.h"
#include "tools/Images.h"
#include "tools/Preview.h"
#include "tools/ReportPage.h"
#include "tools/Text.h"
#include "tools/check/Checker.h"
#include "tools/Console.h"
#include "tools/Paths.h"

namespace {
namespace fs = std::filesystem;

std::vector<authoring::PageFile> FilesBelow(const fs::path& root) {
  std::vector<authoring::PageFile> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code sizeError;
    if (!it->is_regular_file(sizeError)) continue;
    const std::u8string rel = it->path().lexically_relative(root).generic_u8string();
    const std::uintmax_t size = it->file_size(sizeError);
    files.push_back({authoring::Cp1252FromUtf8(std::string(rel.begin(), rel.end())),
                     sizeError ? 0 : size});
  }
  std::sort(files.begin(), files.end(),
            [](const authoring::PageFile& a, const authoring::PageFile& b) { return a.path < b.path; });
  return files;
}

// The states of the windows worth seeing: each at rest, each tracked entry hovered, the debug
// strip.
std::vector<std::pair<std::string, authoring::PreviewRequest>> States(
    const authoring::CheckReport& r, const std::string& ini) {
  std::vector<std::pair<std::string, authoring::PreviewRequest>> states;
  states.push_back({"main window", {ini, "", false, false}});
  for (const authoring::EntryReport& e : r.entries) {
    if (e.window != "main window") continue;
    const std::string hover = e.entry == "sub-menu" ? "viewer" : e.entry;
    const std::string what = e.entry.size() == 1 ? "entry " + e.entry
                             : e.entry == "licence" ? "the licence link"
                                                    : "the " + e.entry + " entry";
    states.push_back({"main window, " + what + " hovered", {ini, hover, false, false}});
  }
  states.push_back({"main window, the close zone hovered", {ini, "close", false, false}});
  states.push_back({"main window in debug mode (start -d)", {ini, "", false, true}});
  if (r.subMenuFile.empty()) return states;
  states.push_back({"sub-menu", {ini, "", true, false}});
  for (const authoring::EntryReport& e : r.entries) {
    if (e.window == "sub-menu") states.push_back({"sub-menu, entry " + e.entry + " hovered", {ini, e.entry, true, false}});
  }
  states.push_back({"sub-menu, the close zone hovered", {ini, "close", true, false}});
  return states;
}

}  // namespace

int RunReport(int argc, char** argv) {
  authoring::CdArguments a;
  std::string out;
  bool bad = false;
  for (int i = 1; i < argc && !bad; ++i) {
    if (std::string_view(argv[i]) == "--out" && i + 1 < argc && out.empty()) {
      out = argv[++i];
    } else {
      bad = !authoring::TakeCdArgument(argc, argv, i, a);
    }
  }
  authoring::CheckOptions& options = a.options;
  const std::string root = authoring::TextOf(a.root);
  if (bad || root.empty() || out.empty()) {
    authoring::Print(stderr, "usage: cdstart report [--ini NAME | --program NAME.exe] CDROOT --out FILE.html\n");
    return 2;
  }
  std::error_code ec;
  const fs::path cd = fs::absolute(a.root, ec);
  if (ec || !fs::is_directory(cd, ec)) {
    authoring::Printf(stderr, "cdstart report: %s is not a folder\n", root.c_str());
    return 2;
  }
  const fs::path page = fs::absolute(authoring::PathOf(out), ec);

  authoring::PageContent content;
  content.cd = root;
  std::string displayError;
  const bool display = authoring::EnsureDisplay(displayError);
  options.measureLayout = display;
  content.report = authoring::CheckCd(cd, options);
  content.files = FilesBelow(cd);
  const fs::path before = fs::current_path(ec);
  fs::current_path(cd, ec);
  for (const auto& [title, request] : States(content.report, options.iniName)) {
    authoring::PageState state;
    state.title = title;
    if (!display) {
      state.error = displayError;
    } else {
      authoring::PreviewPicture picture = authoring::DrawPreview(cd, request);
      state.error = picture.error;
      state.boxes = std::move(picture.boxes);
      if (picture.error.empty()) {
        state.png = authoring::EncodePng(picture.width, picture.height, picture.rgb);
        state.width = picture.width;
        state.height = picture.height;
      }
    }
    content.states.push_back(std::move(state));
  }
  fs::current_path(before, ec);

  const std::string html = authoring::ReportPage(content);
  std::ofstream file(page, std::ios::binary | std::ios::trunc);
  file.write(html.data(), static_cast<std::streamsize>(html.size()));
  file.close();
  if (!file) {
    authoring::Printf(stderr, "cdstart report: cannot write %s\n", out.c_str());
    return 1;
  }
  const auto drawn = std::count_if(content.states.begin(), content.states.end(),
                                   [](const authoring::PageState& s) { return !s.png.empty(); });
  const authoring::CheckReport& r = content.report;
  const auto count = [&r](authoring::Severity s, const char* what) {
    const int n = r.Count(s);
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  authoring::Printf(stdout, "wrote %s: %ld of %zu pictures, %s, %s, %s, %zu files\n", out.c_str(),
              static_cast<long>(drawn), content.states.size(),
              count(authoring::Severity::Error, "error").c_str(),
              count(authoring::Severity::Warning, "warning").c_str(),
              count(authoring::Severity::Note, "note").c_str(), content.files.size());
  return 0;
}
