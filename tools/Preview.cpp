// cdstart preview CDROOT --out FILE.png [--submenu] [--hover N] [--debug] [--ini NAME]
// [--scale F]: the main window (or the sub-menu) as the menu shows it on this CD (at F times
// its size, as on a screen of F * 96 dots per inch), drawn by the real window
// classes on the real GUI back-end and its fonts, and written as a PNG file. Without a display
// it draws on a private X server of its own.
//
// The windows are made as the menu's start-up makes them, with the program folder set to the
// CD's root and the current folder too (where autorun starts the menu). They are never shown:
// their pointer tracking runs once with the pointer placed where asked (--hover: an entry's
// zone; else a resting place outside every zone), and the back-end draws them off the screen.
// Message boxes the menu would show on the way are printed instead.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/Windows.h"
#include "config/Settings.h"
#include "config/StartupPaths.h"
#include "launch/NeedfulThings.h"
#include "mainmenu/MainForm.h"
#include "mainmenu/MainLayout.h"
#include "menu/Count.h"
#include "platform/Capture.h"
#include "platform/Codepage.h"
#include "platform/System.h"
#include "platform/SystemHooks.h"
#include "platform/Vcl.h"
#include "submenu/SubMenuLayout.h"
#include "submenu/Viewer.h"
#include "sysinfo/About.h"
#include "tools/Text.h"
#include "tools/Commands.h"
#include "tools/Console.h"
#include "tools/Display.h"
#include "tools/Images.h"
#include "tools/Paths.h"
#include "tools/Preview.h"
#include "tools/check/Checker.h"
#include "tools/check/Run.h"

namespace {

// Ticks that may find the pointer moved (on a display someone uses) before giving up.
constexpr int kTickAttempts = 5;

struct Options {
  std::string root, out, ini = "start.ini", hover;
  bool subMenu = false, debug = false;
  double scale = 1;
};

int Usage() {
  authoring::Print(stderr, 
      "usage: cdstart preview CDROOT --out FILE.png|FILE.jpg [--submenu] [--hover N] [--debug]\n"
      "                       [--ini NAME | --program NAME.exe] [--scale F]\n"
      "  F: 1 to 4, the display scaling (1.5 for 150 %)\n"
      "  N: 1 to 6, or demo, viewer, close, licence (the sub-menu: 1 to 6 or close)\n");
  return 2;
}

int Fail(const std::string& utf8) {
  authoring::Print(stderr, "cdstart preview: " + utf8 + "\n");
  return 1;
}

// The zone asked for: the point of the window to hover and the frame it raises, or an error.
struct HoverSpot {
  vcl::TPoint at;
  vcl::TControl* frame = nullptr;
  std::string error;
};

template <class Point>
vcl::TPoint At(Point p) {
  return {p.X, p.Y};
}

// The slot a --hover value names, 1 to the number of slots; 0 when it names none.
int HoverSlot(const std::string& hover) {
  if (hover.size() != 1 || hover[0] < '1' || hover[0] > '0' + menu::kSlots) return 0;
  return hover[0] - '0';
}

HoverSpot MainSpot(const std::string& hover) {
  const config::MainSettings& s = config::TheMainSettings();
  if (const int n = HoverSlot(hover)) {
    if (n > menu::TrackedSlots(s.Anzahl)) {
      return {{},
              nullptr,
              "entry " + hover + " does not react to the pointer with Anzahl=\"" + s.Anzahl + "\""};
    }
    return {At(mainmenu::SlotBand(s.Anzahl, n).Middle()), Main->SlotFrame(n - 1), {}};
  }
  if (hover == "demo") {
    if (s.DemoSwitch != "on") return {{}, nullptr, "the demo entry is hidden: Demo is not \"on\""};
    return {At(ZoneBoxOf(mainmenu::Zone::Demo).Middle()), Main->BevelExtra1, {}};
  }
  if (hover == "viewer") {
    if (s.ViewerSwitch != "on")
      return {{}, nullptr,
              "the entry \"" + std::string(mainmenu::kCaptionViewer) + "\" is hidden: Viewer is not \"on\""};
    return {At(ZoneBoxOf(mainmenu::Zone::Viewer).Middle()), Main->BevelExtra2, {}};
  }
  if (hover == "licence") {
    if (!Main->lblLizenz->Visible())
      return {{}, nullptr, "the licence link is hidden: the CD has no lizenz\\lizenz.txt"};
    return {At(ZoneBoxOf(mainmenu::Zone::Licence).Middle()), Main->BevelButtonLizenz, {}};
  }
  // "close": the arguments allow no other name.
  return {At(ZoneBoxOf(mainmenu::Zone::Close).Middle()), Main->BevelButtonClose, {}};
}

HoverSpot ViewerSpot(const std::string& hover) {
  const config::SubMenuSettings& s = config::TheSubMenuSettings();
  if (const int n = HoverSlot(hover)) {
    if (n > menu::TrackedSlots(s.Anzahl)) {
      return {{},
              nullptr,
              "sub-menu entry " + hover + " does not react to the pointer with Anzahl=\"" +
                  s.Anzahl + "\""};
    }
    return {At(submenu::SlotPoint(n)), ViewerForm->BevelButton[n - 1], {}};
  }
  // "close": the arguments allow no other name.
  return {At(submenu::ClosePoint()), ViewerForm->BevelButtonClose, {}};
}

// One tick of the window's pointer tracking with the pointer at `at` of the window: the
// window is placed so that the pointer, wherever it is on the screen, falls there.
template <class Form>
bool TickAt(Form& form, vcl::TPoint at, const vcl::TControl* frame) {
  for (int attempt = 0; attempt < kTickAttempts; ++attempt) {
    const vcl::TPoint p = vcl::GetCursorPos();
    form.SetLeft(p.x - at.x);
    form.SetTop(p.y - at.y);
    form.Timer1Timer();
    const vcl::TPoint after = vcl::GetCursorPos();
    const bool still = after.x == p.x && after.y == p.y;
    if (still && (!frame || frame->Visible())) return true;
  }
  return false;
}

bool ParseArguments(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc && argv[i + 1][0] != '\0';
    if (arg == "--out" && hasValue && o.out.empty()) {
      o.out = argv[++i];
    } else if (arg == "--hover" && hasValue && o.hover.empty()) {
      o.hover = argv[++i];
    } else if ((arg == "--ini" || arg == "--program") && hasValue) {
      o.ini = authoring::IniNameOf(argv[++i]);
    } else if (arg == "--scale" && hasValue) {
      char* end = nullptr;
      o.scale = std::strtod(argv[++i], &end);
      if (*end != '\0' || !(o.scale >= 1 && o.scale <= 4)) return false;
    } else if (arg == "--submenu") {
      o.subMenu = true;
    } else if (arg == "--debug") {
      o.debug = true;
    } else if (o.root.empty() && !arg.empty() && !arg.starts_with("-")) {
      o.root = argv[i];
    } else {
      return false;
    }
  }
  const bool slot = HoverSlot(o.hover) != 0;
  const bool zone =
      o.hover == "close" ||
      (!o.subMenu && (o.hover == "demo" || o.hover == "viewer" || o.hover == "licence"));
  return !o.root.empty() && !o.out.empty() && !o.ini.empty() && (o.hover.empty() || slot || zone);
}

// Draws the window asked for into `picture`; "" or why not.
std::string Render(const authoring::PreviewRequest& o, authoring::PreviewPicture& picture) {
  app::CreateWindows(o.debug);

  vcl::TForm* form = Main.get();
  if (o.subMenu) {
    const std::string programFolder = config::ProgramFolder();
    const std::optional<std::string> folder = launch::FindSubMenuFolder(
        [&](const std::string& file) { return platform::FileExists(programFolder + file); });
    if (!folder) {
      std::string files;
      for (const char* f : launch::kSubMenuFolders)
        files += std::string(files.empty() ? "neither " : " nor ") + f + "\\viewer.ini";
      return "the CD has no sub-menu: " + files;
    }
    config::SetSubMenuFolder(*folder);
    // What showing the window does: it activates it.
    ViewerForm->FormActivate();
    form = ViewerForm.get();
  }

  bool ticked;
  if (o.subMenu) {
    const HoverSpot spot =
        o.hover.empty() ? HoverSpot{At(submenu::kRestPoint), nullptr, {}} : ViewerSpot(o.hover);
    if (!spot.error.empty()) return spot.error;
    ticked = TickAt(*ViewerForm, spot.at, spot.frame);
  } else {
    const HoverSpot spot =
        o.hover.empty() ? HoverSpot{At(mainmenu::kRestPoint), nullptr, {}} : MainSpot(o.hover);
    if (!spot.error.empty()) return spot.error;
    ticked = TickAt(*Main, spot.at, spot.frame);
  }
  if (!ticked) return "the pointer kept moving; the hover could not be drawn";
  if (!platform::CaptureWindow(*form, picture.width, picture.height, picture.rgb))
    return "the window could not be drawn";
  return {};
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(authoring::PathOf(path), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

namespace authoring {

std::string PictureFormatOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : Lower(path.substr(dot));
  if (ext == ".png") return "png";
  if (ext == ".jpg" || ext == ".jpeg") return "jpeg";
  return {};
}

PreviewPicture DrawPreview(const std::filesystem::path& root, const PreviewRequest& request) {
  PreviewPicture picture;
  auto& hooks = platform::hooks::Current();
  std::string module = MenuProgramPath(root, request.ini);
  hooks.moduleFileName = [module] { return module; };
  hooks.messageBox = [&picture](const std::string& text) { picture.boxes.push_back(text); };
  picture.error = Render(request, picture);
  app::ReleaseWindows();
  config::TheMainSettings() = {};
  config::TheSubMenuSettings() = {};
  hooks.moduleFileName = nullptr;
  hooks.messageBox = nullptr;
  if (!picture.error.empty()) picture.rgb.clear();
  return picture;
}

}  // namespace authoring

int RunPreview(int argc, char** argv) {
  namespace fs = std::filesystem;
  Options o;
  if (!ParseArguments(argc, argv, o)) return Usage();
  const std::string format = authoring::PictureFormatOf(o.out);
  if (format.empty()) {
    authoring::Printf(stderr, "cdstart preview: %s: the picture is written as PNG (.png) or JPEG (.jpg)\n",
                 o.out.c_str());
    return 2;
  }
  std::error_code ec;
  const fs::path root = fs::absolute(authoring::PathOf(o.root), ec);
  if (ec || !fs::is_directory(root, ec)) {
    authoring::Printf(stderr, "cdstart preview: %s is not a folder\n", o.root.c_str());
    return 2;
  }
  // The output's folder is taken before the current folder becomes the CD's root.
  o.out = authoring::TextOf(fs::absolute(authoring::PathOf(o.out), ec));

  vcl::Screen.SetScaleFactor(o.scale);
  std::string error;
  if (!authoring::EnsureDisplay(error)) return Fail(error);
  fs::current_path(root, ec);
  if (ec) return Fail("cannot enter " + o.root);

  const authoring::PreviewPicture picture =
      authoring::DrawPreview(root, {o.ini, o.hover, o.subMenu, o.debug});
  if (!picture.error.empty()) return Fail(platform::Utf8FromAnsi(picture.error));
  const std::string bytes = format == "png"
                                ? authoring::EncodePng(picture.width, picture.height, picture.rgb)
                                : authoring::EncodeJpeg(picture.width, picture.height, picture.rgb);
  if (bytes.empty()) return Fail("cannot encode the picture");
  if (!WriteFile(o.out, bytes)) return Fail("cannot write " + o.out);
  for (const std::string& text : picture.boxes) {
    const std::string line =
        "the menu shows a message box on the way: \"" + platform::Utf8FromAnsi(text) + "\"\n";
    authoring::Print(stdout, line);
  }
  authoring::Printf(stdout, "wrote %s (%d x %d)\n", o.out.c_str(), picture.width, picture.height);
  return 0;
}
