// The window framework the three windows are written on: an application object, forms,
// retained controls (labels, images, bevels, a push button, a string grid), timers, fonts,
// the screen object, message boxes and pictures.
//
// Window logic sets properties; the linked back-end (x11, win32 or headless) draws the
// controls of a form in creation order (later controls on top) and delivers its events.
// Everything here runs on the one GUI thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class AsideJob;
}

namespace vcl {

class TForm;
class TApplication;
class Canvas;
class NativeWindow;

// ---------------------------------------------------------------------------------------------
// Colours: 0x00BBGGRR for plain colours; the high bit marks a system colour whose index is the
// Windows COLOR_* number, resolved by the back-end (the classic scheme on X11 and headless).
using TColor = std::uint32_t;
constexpr TColor MakeColor(int r, int g, int b) {
  return static_cast<TColor>(r & 0xFF) | (static_cast<TColor>(g & 0xFF) << 8) |
         (static_cast<TColor>(b & 0xFF) << 16);
}
constexpr TColor SystemColor(int index) { return 0x80000000u | static_cast<TColor>(index); }
constexpr bool IsSystemColor(TColor c) { return (c & 0x80000000u) != 0; }

constexpr TColor clBlack = MakeColor(0, 0, 0);
constexpr TColor clWhite = MakeColor(255, 255, 255);
constexpr TColor clGray = MakeColor(128, 128, 128);
constexpr TColor clNavy = MakeColor(0, 0, 128);
constexpr TColor clBlue = MakeColor(0, 0, 255);
constexpr TColor clMaroon = MakeColor(128, 0, 0);
constexpr TColor clLime = MakeColor(0, 255, 0);
constexpr TColor clRed = MakeColor(255, 0, 0);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);

// Resolves a system colour to its plain value in the Windows classic scheme.
TColor ResolveColor(TColor c);

// ---------------------------------------------------------------------------------------------
struct TFont {
  std::string Name = "MS Sans Serif";
  int Size = 13;  // character height in pixels (a VCL Height of -13)
  bool Bold = false;
  bool Underline = false;
  TColor Color = clWindowText;

  bool operator==(const TFont&) const = default;
};

inline TFont MakeFont(const char* name, int size, bool bold, TColor color) {
  TFont f;
  f.Name = name;
  f.Size = size;
  f.Bold = bold;
  f.Color = color;
  return f;
}

struct TPoint {
  int x = 0;
  int y = 0;
};
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  // The part that both cover; Empty when they do not overlap.
  TRect Intersect(const TRect& o) const {
    return {std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
            std::min(Bottom, o.Bottom)};
  }
  bool Intersects(const TRect& o) const { return !Intersect(o).Empty(); }
};

// ---------------------------------------------------------------------------------------------
// A decoded picture: 24-bit RGB rows, top to bottom.
class TPicture {
 public:
  TPicture();
  TPicture(const TPicture& other);
  TPicture& operator=(const TPicture& other);
  ~TPicture();
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<std::uint8_t>& Pixels() const;  // width*height*3 bytes
  // Tells the pictures' contents apart: a number of its own for every load or assignment in
  // the program, so that a cache of what a picture became (a server copy, a scaled copy) is
  // made again only when the picture changed, without reading its pixels.
  std::uint64_t Serial() const { return serial_; }

  // Loads and decodes a picture file; ".jpg" and ".jpeg" (any case) select JPEG decoding.
  // Throws EPictureError with the loader's message when the file cannot be opened or decoded;
  // a missing file gives "Datei <full path> kann nicht geöffnet werden. <system text>".
  void LoadFromFile(const std::string& fileName);
  // Decodes a JPEG held in memory (the pictures compiled into the program).
  void LoadFromJpegData(const void* data, std::size_t size);
  // A JPEG compiled into the program, which must outlive the picture: its size is read now,
  // its pixels are decoded when first asked for, so the pictures a window never shows cost
  // nothing at start-up. Throws EPictureError when the header cannot be read.
  void LoadFromJpegResource(const void* data, std::size_t size);
  // Takes over raw pixels (the arrow marker, built in code).
  void Assign(int width, int height, std::vector<std::uint8_t> rgb);
  // The picture at another size (a high-resolution screen's): a compiled-in JPEG decoded at
  // that size where the decoder's own scaling gives it, else resampled.
  std::vector<std::uint8_t> PixelsAt(int width, int height) const;
  // Has a compiled-in JPEG not decoded yet decoded beside the program's thread, so that its
  // pixels are there when a window first paints it; Pixels() waits for them.
  void DecodeAside();

 private:
  void DecodePending() const;
  // Waits for a decoding beside the program: every member but the size and serial is its own
  // until then.
  void Settle() const;
  mutable std::unique_ptr<platform::AsideJob> aside_;
  int width_ = 0, height_ = 0;
  std::uint64_t serial_ = 0;
  mutable std::vector<std::uint8_t> rgb_;
  mutable const void* pending_ = nullptr;  // a resource not decoded yet
  const void* resource_ = nullptr;         // the resource the pixels came from
  std::size_t pendingSize_ = 0;
};

// The error a picture loader raises; what() is the text shown to the user.
class EPictureError : public std::exception {
 public:
  explicit EPictureError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// ---------------------------------------------------------------------------------------------
// Window messages as the forms' WndProc sees them, numbered as on Windows. A move is reported
// over the form's window while the form takes input; where the window system tells, also when
// the pointer enters or leaves it.
constexpr unsigned MsgMouseMove = 512;
constexpr unsigned MsgLeftButtonDown = 513;
constexpr unsigned MsgLeftButtonUp = 514;
constexpr unsigned MsgLeftButtonDoubleClick = 515;
// The shell's show command for a window in its normal size and place.
constexpr int ShowNormal = 1;

struct TMessage {
  unsigned Msg = 0;
  int X = 0;  // client coordinates of a mouse message
  int Y = 0;
};

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter };
enum class TBevelShape { bsBox, bsSpacer };
enum class TCursor { crDefault, crHourGlass, crHandPoint };
enum class TBorderStyle { bsNone, bsDialog };
enum class TPosition { poDesigned, poScreenCenter, poMainFormCenter };
enum class TModalResult { mrNone, mrCancel };

// A part of a window as a screen reader presents it: what it is called, what its help line
// says, what kind of thing it is and where it lies (client coordinates).
enum class TAccessibleRole { MenuItem, Link, PushButton, StaticText };
struct TAccessibleItem {
  std::string Name;
  std::string Description;
  std::string Value;
  TAccessibleRole Role = TAccessibleRole::StaticText;
  TRect Bounds;
};

// A caption as it is drawn: "&&" gives one "&", a single "&" only marks the next letter.
std::string StripHotkey(const std::string& caption);

// ---------------------------------------------------------------------------------------------
// Controls. Each belongs to a form, which owns it; creation order is drawing order.
class TControl {
 public:
  explicit TControl(TForm& owner);
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Visible() const { return visible_; }
  TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }

  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  TForm& Owner() const { return owner_; }
  virtual void Paint(Canvas& canvas) = 0;

  // Input, offered by the form to its visible controls. A press inside the control returns
  // false to pass it on to the controls below and then to the form's WndProc; a control that
  // takes the focus with a press (TakesFocus) also gets the release, with `click` true when the
  // button comes up over it.
  virtual bool MouseDown(int x, int y);
  virtual void MouseUp(bool click);
  virtual bool TakesFocus() const { return false; }
  // A key, offered to the focused control (`focused` true) or, while no control has the focus,
  // to each control in creation order; true when the control used it.
  virtual bool KeyDown(int key, bool focused);
  // Alt with a letter (lower case): true when it is the control's mnemonic and the control acted.
  virtual bool Mnemonic(char letter);

  // The device's scale changed (the window moved to a monitor of another resolution): a
  // control sized by its content measures it again.
  virtual void ScaleChanged() {}

  // The control's parts as a screen reader finds them, in reading order (none by default), and
  // what a click on its part `index` does.
  virtual std::vector<TAccessibleItem> AccessibleItems() const;
  virtual void AccessibleAction(int index);

 protected:
  void Invalidate();

 private:
  TForm& owner_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
};

class TLabel : public TControl {
 public:
  explicit TLabel(TForm& owner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);  // same text: no change, no re-measure
  const TFont& Font() const { return font_; }
  // Sizes the label to its text; the same font again does so only where the label's size
  // was set since it last measured (a font assigned in the form's creation sizes a label that
  // its design left at the size of another screen).
  void SetFont(const TFont& font);
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout l);
  // The label as a form's design leaves it: its font, its design caption and the place and
  // size the design gives. The same as SetFont, SetCaption and SetBounds in turn, without
  // measuring the texts whose sizes the design's at once replaces.
  void Design(const TFont& font, const std::string& caption, int left, int top, int width, int height);

  void SetBounds(int left, int top, int width, int height) override;
  void Paint(Canvas& canvas) override;
  void ScaleChanged() override { AdjustBounds(); }

 private:
  void AdjustBounds();

  bool measured_ = false;  // the size is the one its text measured
  bool adjusting_ = false;

  std::string caption_;
  TFont font_;
  TColor color_ = clBtnFace;
  bool transparent_ = false;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  TTextLayout layout_ = TTextLayout::tlTop;
};

class TImage : public TControl {
 public:
  explicit TImage(TForm& owner);
  TPicture& Picture() { return picture_; }
  const TPicture& Picture() const { return picture_; }
  void PictureChanged() { Invalidate(); }
  bool Center() const { return center_; }
  void SetCenter(bool v);
  void Paint(Canvas& canvas) override;

 private:
  TPicture picture_;
  bool center_ = false;
};

class TBevel : public TControl {
 public:
  explicit TBevel(TForm& owner);
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape s);
  void Paint(Canvas& canvas) override;

 private:
  TBevelShape shape_ = TBevelShape::bsBox;
};

// A push button. Presses on it do not reach the form's WndProc; a click (press and release
// on it), Enter or Space while it has the focus, or Alt with its mnemonic runs OnClick.
class TButton : public TControl {
 public:
  explicit TButton(TForm& owner);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  std::function<void()> OnClick;
  // The width that holds the caption inside the button's frame, in the caption's font.
  int FitWidth() const;

  void Click();
  void Paint(Canvas& canvas) override;

  bool MouseDown(int x, int y) override;
  void MouseUp(bool click) override;
  bool TakesFocus() const override { return true; }
  bool KeyDown(int key, bool focused) override;
  bool Mnemonic(char letter) override;
  std::vector<TAccessibleItem> AccessibleItems() const override;
  void AccessibleAction(int index) override;

 private:
  void SetPressed(bool v);

  std::string caption_;
  TFont font_;
  bool pressed_ = false;
};

// A read-only grid of text cells with grid lines and a selectable cell. A press selects the
// cell under it; the arrow keys move the selection while no control has the focus.
class TStringGrid : public TControl {
 public:
  explicit TStringGrid(TForm& owner);
  int ColCount() const { return static_cast<int>(colWidths_.size()); }
  int RowCount() const { return rowCount_; }
  void SetColCount(int n);
  void SetRowCount(int n);
  int DefaultRowHeight() const { return rowHeight_; }
  void SetDefaultRowHeight(int h);
  int ColWidth(int col) const { return colWidths_.at(col); }
  void SetColWidth(int col, int width);
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  int Row() const { return row_; }
  int Col() const { return col_; }
  void Select(int col, int row);
  int VisibleRows() const;  // rows that fit fully in the client height
  void Paint(Canvas& canvas) override;

  bool MouseDown(int x, int y) override;
  bool KeyDown(int key, bool focused) override;
  std::vector<TAccessibleItem> AccessibleItems() const override;

 private:
  std::vector<int> colWidths_{64};
  int rowCount_ = 1;
  int rowHeight_ = 24;
  std::vector<std::string> cells_;  // row-major
  TFont font_;
  int row_ = 0, col_ = 0;
};

// ---------------------------------------------------------------------------------------------
// A timer fires on its own interval from its creation, while its window is hidden and while
// any modal window or message box is open; never inside a blocking pause; missed ticks are not
// replayed.
class TTimer {
 public:
  explicit TTimer(TForm& owner);
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  std::function<void()> OnTimer;

  // Used by the application's scheduler.
  std::uint64_t Due() const { return due_; }
  void Schedule(std::uint64_t now);

 private:
  unsigned interval_ = 1000;
  bool enabled_ = true;
  std::uint64_t due_ = 0;
};

// ---------------------------------------------------------------------------------------------
class TForm {
 public:
  TForm();
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Creates a control owned by this form, drawn above those created before it.
  template <class T>
  T* Make() {
    auto c = std::make_unique<T>(*this);
    T* raw = c.get();
    controls_.push_back(std::move(c));
    return raw;
  }
  template <class T = TTimer>
  TTimer* MakeTimer() {
    timers_.push_back(std::make_unique<TTimer>(*this));
    return timers_.back().get();
  }
  const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
  const std::vector<std::unique_ptr<TTimer>>& Timers() const { return timers_; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  int Left() const { return left_; }
  int Top() const { return top_; }
  void SetLeft(int v);
  void SetTop(int v);
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientWidth(int v);
  void SetClientHeight(int v);
  // Without a border the window's height is its client height.
  int Height() const { return clientHeight_; }
  // The window's place on the screen, its client area.
  TRect WindowRect() const { return {left_, top_, left_ + clientWidth_, top_ + clientHeight_}; }
  void SetHeight(int v) { SetClientHeight(v); }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle s) { borderStyle_ = s; }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition p) { position_ = p; }
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& f) { font_ = f; }
  // 32 x 32 icon for the window manager; empty for none.
  const TPicture& Icon() const { return icon_; }
  TPicture& Icon() { return icon_; }

  bool Visible() const { return visible_; }
  void Show();
  void Hide();
  // Shows the form modally: the program's other windows take no input until it closes.
  TModalResult ShowModal();
  // Main form: ends the program once the current message has been handled. Modal form: sets
  // the modal result to mrCancel, which ends the modal showing. Otherwise hides the form.
  void Close();
  bool Modal() const { return modalDepth_ > 0; }
  TModalResult ModalResult() const { return modalResult_; }
  bool Enabled() const { return enabled_; }

  // Events.
  std::function<void()> OnCreate;
  std::function<void()> OnActivate;

  // The window procedure: sees every message of the form before the standard handling.
  // Overrides call TForm::WndProc to hand the message on.
  virtual void WndProc(TMessage& message);
  // A key that no control of the form used; returns true when the form used it.
  virtual bool KeyPressed(int key);
  // The key being handled is a repeat of a key held down, not a new press.
  bool KeyRepeated() const { return keyRepeated_; }

  // The parts a screen reader finds in the window, in reading order; by default those of its
  // visible controls (buttons, the rows of grids). AccessibleAction does what a click on item
  // `index` does, and AccessibleFocus tells which item is selected (-1 for none).
  virtual std::vector<TAccessibleItem> AccessibleItems() const;
  virtual void AccessibleAction(int index);
  virtual int AccessibleFocus() const { return -1; }
  // Tells the window system that AccessibleFocus changed, so a screen reader speaks it.
  void AccessibleFocusChanged();

  // For the back-ends: input and painting.
  // The window system moved the window (the user, a window manager, a change of displays):
  // Left and Top follow it, so that pointer positions and centring use where it is now.
  void MovedTo(int left, int top);
  // The window's device scale changed: its controls measure their contents again.
  void ScaleChanged();
  void DispatchMouseMove(int x, int y);
  void DispatchMouseDown(int x, int y, bool doubleClick);
  void DispatchMouseUp(int x, int y);
  // A key: returns true when the form used it. alt is the Alt modifier; key is an ASCII code
  // or one of the Key* values; repeat marks the repeats the keyboard sends while a key is held.
  bool DispatchKey(int key, bool alt, bool repeat = false);
  void Paint(Canvas& canvas, const TRect& area);
  void InvalidateRect(const TRect& r);
  NativeWindow* Native() const { return native_.get(); }
  // The control that takes the keys first (a push button), or none.
  void SetFocus(TControl* control);
  TControl* Focused() const { return focused_; }
  // A control took a press and waits for the button to come up: the back-end keeps the
  // pointer's events for this window until then.
  bool HoldsPress() const { return pressed_ != nullptr; }

  static constexpr int KeyEnter = 13;
  static constexpr int KeyEscape = 27;
  static constexpr int KeySpace = 32;
  static constexpr int KeyTab = 9;
  static constexpr int KeyUp = 0x1001;
  static constexpr int KeyDown = 0x1002;
  static constexpr int KeyBackTab = 0x1003;  // Shift+Tab

 private:
  friend class TApplication;
  void EnsureNative();
  void PlaceForShowing();
  void SetEnabled(bool v);

  std::vector<std::unique_ptr<TControl>> controls_;
  std::vector<std::unique_ptr<TTimer>> timers_;
  std::unique_ptr<NativeWindow> native_;
  std::string caption_;
  int left_ = 0, top_ = 0, clientWidth_ = 0, clientHeight_ = 0;
  TBorderStyle borderStyle_ = TBorderStyle::bsNone;
  TPosition position_ = TPosition::poScreenCenter;
  TColor color_ = clBtnFace;
  TFont font_;
  TPicture icon_;
  bool visible_ = false;
  bool placed_ = false;
  bool enabled_ = true;
  int modalDepth_ = 0;
  TModalResult modalResult_ = TModalResult::mrNone;
  TControl* pressed_ = nullptr;
  TControl* focused_ = nullptr;
  bool keyRepeated_ = false;
};

// ---------------------------------------------------------------------------------------------
class TApplication {
 public:
  void Initialize();
  // Creates a form: constructs it, runs its OnCreate (an exception escaping OnCreate is shown
  // in a message box with its text, and creation carries on). The first form created becomes
  // the main form.
  template <class T>
  void CreateForm(std::unique_ptr<T>& ref) {
    ref = std::make_unique<T>();
    Adopt(*ref);
  }
  // One menu per CD: claims `key` (the CD's program folder) for this run on this display.
  // False when a program that runs already holds it; that one has then been asked to bring
  // its windows to the front (OtherInstanceStarted).
  bool ClaimInstance(const std::string& key);
  // Another start of the same menu asked this one to show itself: its active window, else its
  // main window, comes to the front.
  void OtherInstanceStarted();
  // Shows the main form and runs the event loop until the main form is closed.
  void Run();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  TForm* MainForm() const { return main_; }
  TForm* ActiveForm() const { return active_; }
  // The executable's name without its extension; message boxes carry it as their title.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& t) { title_ = t; }

  // Runs the nested loop of a modal showing or a message box until done() is true.
  void RunNested(const std::function<bool()>& done);
  // Makes a shown form the active one; fires its OnActivate when it was not active.
  void Activate(TForm* form);
  // Fires every timer that is due now, in order of due time.
  void FireDueTimers();
  std::uint64_t NextTimerDue() const;  // UINT64_MAX when no timer is enabled

  const std::vector<TForm*>& Forms() const { return forms_; }
  void Forget(TForm& form);
  void RegisterTimer(TTimer& t);
  void UnregisterTimer(TTimer& t);

 private:
  void Adopt(TForm& form);

  std::vector<TForm*> forms_;
  std::vector<TTimer*> timers_;
  TForm* main_ = nullptr;
  TForm* active_ = nullptr;
  std::string title_;
  bool terminated_ = false;
};

extern TApplication& Application;

// ---------------------------------------------------------------------------------------------
// A monitor: its place on the screen in logical pixels, and its size in the device's own.
struct TMonitor {
  TRect Bounds;
  int PixelWidth = 0;
  int PixelHeight = 0;
};

// Of the monitors (the primary one first), the one that shows the most of `window`; the primary
// one where it shows none of it.
const TMonitor& MonitorFor(const std::vector<TMonitor>& monitors, const TRect& window);

// Where a box of the given size opens over `owner` (a window, in the same pixels): centred over
// it, and moved onto `monitor` where it would cross the monitor's edge (its top left corner
// stays on it when the box is larger).
TPoint PlaceOver(const TRect& owner, const TRect& monitor, int width, int height);
// Where a message box of the given size opens for ShowMessage: PlaceOver the owner's window on
// its monitor, or centred on the primary monitor for no owner or an owner not shown.
TPoint MessageBoxPlace(const TForm* owner, int width, int height);

class TScreen {
 public:
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);
  // The primary monitor: its place on the screen, width and height.
  TRect PrimaryMonitor() const;
  int Width() const;
  int Height() const;
  // The monitor that shows the most of a form's window, the primary one for none or for a
  // window not shown.
  TMonitor MonitorOf(const TForm* form) const;
  int BitsPerPixel() const;  // colour depth of the primary display
  // The windows' sizes, places and the pointer are logical pixels (96 to the inch); the
  // back-end maps them to the display's by its resolution. Set before the first window, a
  // factor above 0 takes the place of the display's (the preview at a chosen scale).
  void SetScaleFactor(double factor) { scaleFactor_ = factor; }
  double ScaleFactor() const { return scaleFactor_; }

 private:
  TCursor cursor_ = TCursor::crDefault;
  double scaleFactor_ = 0;
};

extern TScreen& Screen;

// A modal box with the text (CR and LF break lines) and one OK button, titled with the
// application title and centred over the active form (the main form when none is active) on
// its monitor. Timers keep firing while it is open. When it closes, the form that was active
// before becomes active again.
void ShowMessage(const std::string& text);

// The pointer's position on the screen.
TPoint GetCursorPos();

}  // namespace vcl
