// The program's one connection to the X server, opened on first use, and what hangs off it:
// the visual and colours, the atoms the windows use, the font and picture caches, the cursor
// and the list of open windows. Windows hold a share of it, so it is closed only after the
// last window is gone, whatever order static destruction takes.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xft/Xft.h>

#include <cstdint>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Vcl.h"
#include "platform/framework/Scale.h"

namespace vcl::x11 {

class FormWindow;

struct Atoms {
  Atom wmProtocols, wmDeleteWindow, motifHints, netWmName, netWmPid, netWmIcon, utf8String,
      netWmWindowType, netWmWindowTypeDialog, netWmState, netWmStateAbove;
};

// The bits of an 8-bit channel value in a visual's pixel, under the channel's mask.
unsigned long ChannelBits(unsigned value, unsigned long mask);

class Connection {
 public:
  // Opens the display on the first call; ends the program when there is none.
  static std::shared_ptr<Connection> Get();

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  Display* Dpy() const { return dpy_; }
  int ScreenNumber() const { return screen_; }
  ::Window Root() const { return root_; }
  Visual* Vis() const { return visual_; }
  int Depth() const { return depth_; }
  Colormap Colors() const { return colormap_; }
  const Atoms& Names() const { return atoms_; }

  // Logical to device pixels: Xft.dpi of the screen's resources over 96, else 1, unless the
  // program chose a factor.
  DeviceScale Scale() const { return scale_; }

  // The visual's pixel value of a colour (system colours resolved).
  unsigned long Pixel(TColor color) const;
  // The Xft font a TFont maps to; opened once per family, size and weight, from one match of
  // fontconfig per family and weight.
  XftFont* Font(const TFont& font);
  // fontconfig sets itself up (its configuration and the fonts' list, the start-up's longest
  // step) beside the program from the display's opening on; this waits for it. Called before
  // Xft or fontconfig is asked anything.
  void AwaitFontSetUp();
  // The picture in the server's memory at `width` x `height` (resampled when that is not its
  // own size), uploaded again only when the picture (its Serial) or that size change.
  Pixmap PicturePixmap(const TPicture& picture, int width, int height);

  // Open windows, for event routing and the application-wide cursor.
  void Register(FormWindow* w);
  void Unregister(FormWindow* w);
  FormWindow* Find(::Window xid) const;
  const std::vector<FormWindow*>& Windows() const { return windows_; }
  // Selects `mask` on a window of another client's (a window manager's frame), which may be
  // gone already: that window being gone is no error then. Waits for the server's answer.
  void WatchForeign(::Window w, long mask);

  // The pointer's place on the screen, for the timers that poll it. Asking costs a round trip
  // to the server, so the place asked once is kept for as long as the server would tell of a
  // move: on one of the program's windows it reports the first move (a motion hint) and the
  // leaving; elsewhere, with XInput 2.1, it reports every move of a pointing device, whatever
  // window the pointer is over (raw motion, watched on the root window up to the first report
  // after each asking, as a hint is). Another program's warp of the pointer shows in neither
  // report, so away from our windows the place is asked again at the latest a second after it
  // was last asked; without XInput it is asked again in every pass of the event loop. The
  // timers that fire in one pass see the same place.
  //
  // A pass that begins long after the last one ended (the program stood still in a launch's
  // pause, or in a handler that took its time) asks again: the pointer may be anywhere by then.
  TPoint Pointer();
  void NextPass();
  void PassEnded();
  void PointerMoved() { pointerKnown_ = false; }
  void PointerCrossed(bool inside) {
    pointerInside_ = inside;
    pointerKnown_ = false;
  }
  // Takes the server's report of raw motion; false for any other event.
  bool TakeRawMotion(const XEvent& e);

  // The monitors in device pixels, the primary one first, as RandR 1.5 lists them (the first
  // is taken as the primary one where none is marked); without RandR 1.5 Xinerama's screens;
  // without either the whole screen.
  std::vector<TRect> MonitorRects();

  ::Cursor CursorFor(TCursor c);
  TCursor CurrentCursor() const { return cursor_; }
  void SetCurrentCursor(TCursor c) { cursor_ = c; }

 private:
  explicit Connection(Display* dpy);

  enum class RawMotion { Unasked, Missing, Unwatched, Watched };
  enum class MonitorSource { Unasked, RandR, Xinerama, Screen };
  bool HasRawMotion();
  void WatchRawMotion(bool on);

  struct CachedPicture {
    int width = 0, height = 0;
    std::uint64_t serial = 0;
    Pixmap pixmap = 0;
  };

  Display* dpy_;
  int screen_;
  ::Window root_;
  Visual* visual_ = nullptr;
  int depth_ = 0;
  Colormap colormap_ = 0;
  bool ownColormap_ = false;
  Atoms atoms_{};
  DeviceScale scale_;
  std::map<std::tuple<std::string, int, bool>, XftFont*> fonts_;
  std::map<std::pair<std::string, bool>, FcPattern*> matches_;  // fontconfig's, per family and weight
  std::map<const TPicture*, CachedPicture> pictures_;
  std::vector<FormWindow*> windows_;
  std::map<TCursor, ::Cursor> cursors_;
  TCursor cursor_ = TCursor::crDefault;
  bool pointerKnown_ = false;
  bool pointerInside_ = false;
  TPoint pointer_;
  std::uint64_t pointerAsked_ = 0;
  std::uint64_t passEnded_ = 0;
  RawMotion rawMotion_ = RawMotion::Unasked;
  MonitorSource monitorSource_ = MonitorSource::Unasked;
  bool keysSet_ = false;
  int xiOpcode_ = 0;  // no extension's opcode: nothing matches it before XInput is asked about
  // fontconfig's set-up beside the program, until a font or a drawing waits for it.
  std::unique_ptr<platform::AsideJob> fontSetUp_;
};

}  // namespace vcl::x11
