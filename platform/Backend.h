// What a back-end (x11, win32, headless) supplies to the portable framework of Vcl.h.
// Exactly one back-end is linked into a program; it defines the functions declared here.
// Nothing outside platform/ includes this header.
#pragma once

#include <cstdint>
#include <string>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Vcl.h"
#include "platform/framework/Scale.h"

namespace vcl {

struct TextSize {
  int Width = 0;
  int Height = 0;
};

// Text drawing flags of a label.
struct TextFlags {
  bool WordWrap = false;
  bool ShowAccelChar = true;  // "&" marks a mnemonic, "&&" draws one "&"
  TAlignment Alignment = TAlignment::taLeftJustify;
  TTextLayout Layout = TTextLayout::tlTop;
};

// Drawing on one form. Coordinates are logical client pixels of the form, which the canvas
// maps to its device through its scale; every call is clipped to the area being repainted.
class Canvas {
 public:
  explicit Canvas(DeviceScale scale = {}) : scale_(scale) {}
  virtual ~Canvas() = default;
  const DeviceScale& Scale() const { return scale_; }
  void FillRect(const TRect& r, TColor color) { FillDevice(scale_.ToDevice(r), color); }
  // One-pixel lines (as thick as the scale rounds to): top and left edges in `topLeft`,
  // bottom and right edges in `bottomRight`.
  void Frame3D(const TRect& r, TColor topLeft, TColor bottomRight);
  // The picture at its logical size, resampled to the device's.
  virtual void DrawPicture(const TPicture& picture, int x, int y, const TRect& clip) = 0;
  // Draws text into r (clipped to r) by the label rules: mnemonics, word wrap at blanks. Lines
  // break where they break unscaled; the glyphs are drawn at the device's size.
  virtual void WriteText(const std::string& text, const TFont& font, const TRect& r,
                        const TextFlags& flags) = 0;

 protected:
  // `r` in device pixels.
  virtual void FillDevice(const TRect& r, TColor color) = 0;

 private:
  DeviceScale scale_;
};

// A form's window on the window system.
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  virtual void SetBounds(int left, int top, int width, int height) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Invalidate(const TRect& r) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void BringToFront() = 0;
  // The form's selected accessible item changed (TForm::AccessibleFocus).
  virtual void AccessibleFocusChanged(int /*index*/) {}
};

namespace backend {

// Creates the window of a form (hidden), from its caption, border style, size and icon.
std::unique_ptr<NativeWindow> CreateNativeWindow(TForm& form);

// The size of a text drawn by the label rules: as one line when flags.WordWrap is false,
// wrapped at blanks to `width` when true. An empty text measures as one line.
TextSize MeasureText(const std::string& text, const TFont& font, int width,
                     const TextFlags& flags);

// Milliseconds on a monotonic clock.
std::uint64_t Now();

// Waits until an event arrives or the clock reaches `until`, and dispatches the waiting
// events to the forms (DispatchMouseDown/Up, DispatchKey, Paint, Close): at most one input
// event (a press, a release, a key) per call, so that the caller's loop can see a modal showing
// end before the next one. Returns at once if events are waiting. Must not fire timers: the
// application does that, and only when this returns false. It returns true when it stopped
// after input with more events waiting: as on Windows, where a timer message comes only when
// no other message waits, input that queued up while the program stood still (a launch's
// pause) is all handled before any timer that fell due meanwhile, against the state the
// program left, not one a late timer tick made from an old pointer position.
bool WaitAndDispatch(std::uint64_t until);

// Shows a message box (the application's ShowMessage) over `owner` (nullptr: on the primary
// monitor), placed by PlaceOver, and returns when it is dismissed; calls
// Application.FireDueTimers() while it waits, so timers keep firing.
void ShowMessageBox(const std::string& text, const std::string& title, const TForm* owner);

// Claims the name for this program on the display (X11) or in the session (Windows), for as
// long as the program runs; false when another program holds it, which has then been asked
// to call Application.OtherInstanceStarted().
bool ClaimInstance(const std::string& name);

void ApplyCursor(TCursor cursor);
TPoint CursorPos();
// Every monitor, the primary one first (where windows are centred; its size is the screen's
// width and height); never none.
std::vector<TMonitor> Monitors();
int ScreenBitsPerPixel();

}  // namespace backend
}  // namespace vcl
