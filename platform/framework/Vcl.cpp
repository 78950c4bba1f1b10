#include "platform/Vcl.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/Backend.h"
#include "platform/System.h"
#include "platform/SystemHooks.h"

namespace vcl {

// Program-wide objects of the framework. They are never destroyed, so forms released during
// static destruction still find the application.
TApplication& Application = *new TApplication;
TScreen& Screen = *new TScreen;

TColor ResolveColor(TColor c) {
  if (!IsSystemColor(c)) return c;
  switch (c & 0xFF) {
    case 5: return MakeColor(255, 255, 255);   // window
    case 8: return MakeColor(0, 0, 0);         // window text
    case 13: return MakeColor(10, 36, 106);    // highlight
    case 14: return MakeColor(255, 255, 255);  // highlight text
    case 15: return MakeColor(212, 208, 200);  // button face
    case 16: return MakeColor(128, 128, 128);  // button shadow
    case 18: return MakeColor(0, 0, 0);        // button text
    case 20: return MakeColor(255, 255, 255);  // button highlight
    case 21: return MakeColor(64, 64, 64);     // 3-D dark shadow
    default: return MakeColor(212, 208, 200);
  }
}

namespace {

char MnemonicOf(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (caption[i + 1] == '&') {
        ++i;
        continue;
      }
      return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
    }
  }
  return 0;
}

}  // namespace

// --- TControl ----------------------------------------------------------------------------------
TControl::TControl(TForm& owner) : owner_(owner) {}
TControl::~TControl() = default;

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Invalidate();
}

void TControl::Invalidate() { owner_.InvalidateRect(BoundsRect()); }

bool TControl::MouseDown(int /*x*/, int /*y*/) { return false; }
void TControl::MouseUp(bool /*click*/) {}
bool TControl::KeyDown(int /*key*/, bool /*focused*/) { return false; }
bool TControl::Mnemonic(char /*letter*/) { return false; }
std::vector<TAccessibleItem> TControl::AccessibleItems() const { return {}; }
void TControl::AccessibleAction(int /*index*/) {}

// --- Canvas ------------------------------------------------------------------------------------
// The top-right and bottom-left corner pixels belong to the bottom-right colour, as on a raised
// Windows frame.
void Canvas::Frame3D(const TRect& r, TColor topLeft, TColor bottomRight) {
  if (r.Empty()) return;
  const TRect d = scale_.ToDevice(r);
  const int t = scale_.Line();
  FillDevice({d.Left, d.Top, d.Right - t, d.Top + t}, topLeft);
  FillDevice({d.Left, d.Top, d.Left + t, d.Bottom - t}, topLeft);
  FillDevice({d.Right - t, d.Top, d.Right, d.Bottom}, bottomRight);
  FillDevice({d.Left, d.Bottom - t, d.Right, d.Bottom}, bottomRight);
}

// --- TLabel ------------------------------------------------------------------------------------
TLabel::TLabel(TForm& owner) : TControl(owner), font_(owner.Font()) {}

void TLabel::SetCaption(const std::string& text) {
  if (text == caption_) return;
  caption_ = text;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetFont(const TFont& font) {
  if (font == font_ && measured_) return;
  const bool changed = font != font_;
  font_ = font;
  AdjustBounds();
  if (changed) Invalidate();
}

void TLabel::Design(const TFont& font, const std::string& caption, int left, int top, int width, int height) {
  font_ = font;
  caption_ = caption;
  SetBounds(left, top, width, height);
  Invalidate();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  if (!adjusting_) measured_ = false;
}

void TLabel::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void TLabel::SetTransparent(bool v) {
  transparent_ = v;
  Invalidate();
}

void TLabel::SetAutoSize(bool v) {
  autoSize_ = v;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetAlignment(TAlignment a) {
  alignment_ = a;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout l) {
  layout_ = l;
  Invalidate();
}

// A label sized by its text keeps its left edge, or its right edge when right-aligned; with
// word wrap it measures at its current width and takes the widest line as its new width.
void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  TextFlags flags{wordWrap_, true, alignment_, layout_};
  TextSize s = backend::MeasureText(caption_, font_, Width(), flags);
  int left = Left();
  if (alignment_ == TAlignment::taRightJustify) left += Width() - s.Width;
  adjusting_ = true;
  SetBounds(left, Top(), s.Width, s.Height);
  adjusting_ = false;
  measured_ = true;
}

void TLabel::Paint(Canvas& canvas) {
  TRect r = BoundsRect();
  if (!transparent_) canvas.FillRect(r, color_);
  TextFlags flags{wordWrap_, true, alignment_, layout_};
  canvas.WriteText(caption_, font_, r, flags);
}

// --- TImage ------------------------------------------------------------------------------------
TImage::TImage(TForm& owner) : TControl(owner) {}

void TImage::SetCenter(bool v) {
  center_ = v;
  Invalidate();
}

void TImage::Paint(Canvas& canvas) {
  if (picture_.Empty()) return;
  int x = Left();
  int y = Top();
  if (center_) {
    x += (Width() - picture_.Width()) / 2;
    y += (Height() - picture_.Height()) / 2;
  }
  canvas.DrawPicture(picture_, x, y, BoundsRect());
}

// --- TBevel ------------------------------------------------------------------------------------
TBevel::TBevel(TForm& owner) : TControl(owner) {}

void TBevel::SetShape(TBevelShape s) {
  shape_ = s;
  Invalidate();
}

void TBevel::Paint(Canvas& canvas) {
  if (shape_ == TBevelShape::bsSpacer) return;
  canvas.Frame3D(BoundsRect(), clBtnHighlight, clBtnShadow);
}

// --- TButton -----------------------------------------------------------------------------------
TButton::TButton(TForm& owner) : TControl(owner), font_(owner.Font()) {}

void TButton::SetCaption(const std::string& text) {
  caption_ = text;
  Invalidate();
}

void TButton::SetFont(const TFont& font) {
  font_ = font;
  Invalidate();
}

void TButton::SetPressed(bool v) {
  if (v == pressed_) return;
  pressed_ = v;
  Invalidate();
}

// Two pixels of frame and one of room on each side, as the caption is drawn.
int TButton::FitWidth() const {
  const TextFlags flags{false, true, TAlignment::taCenter, TTextLayout::tlCenter};
  return backend::MeasureText(caption_, font_, 0, flags).Width + 6;
}

void TButton::Click() {
  if (OnClick) OnClick();
}

bool TButton::MouseDown(int /*x*/, int /*y*/) {
  SetPressed(true);
  return true;
}

void TButton::MouseUp(bool click) {
  SetPressed(false);
  if (click) Click();
}

bool TButton::KeyDown(int key, bool focused) {
  if (!focused || (key != TForm::KeyEnter && key != TForm::KeySpace)) return false;
  // A held key clicks once.
  if (!Owner().KeyRepeated()) Click();
  return true;
}

bool TButton::Mnemonic(char letter) {
  if (MnemonicOf(caption_) != letter) return false;
  Click();
  return true;
}

std::vector<TAccessibleItem> TButton::AccessibleItems() const {
  return {{StripHotkey(caption_), "", "", TAccessibleRole::PushButton, BoundsRect()}};
}

void TButton::AccessibleAction(int /*index*/) { Click(); }

void TButton::Paint(Canvas& canvas) {
  TRect r = BoundsRect();
  canvas.FillRect(r, clBtnFace);
  if (pressed_) {
    canvas.Frame3D(r, cl3DDkShadow, clBtnHighlight);
    canvas.Frame3D({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, clBtnShadow, clBtnFace);
  } else {
    canvas.Frame3D(r, clBtnHighlight, cl3DDkShadow);
    canvas.Frame3D({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, clBtnFace, clBtnShadow);
  }
  TextFlags flags{false, true, TAlignment::taCenter, TTextLayout::tlCenter};
  int shift = pressed_ ? 1 : 0;
  TFont f = font_;
  f.Color = clBtnText;
  canvas.WriteText(caption_, f, {r.Left + 2 + shift, r.Top + 2 + shift, r.Right - 2 + shift, r.Bottom - 2 + shift},
                  flags);
  // The focused button shows a line around its caption, as the keys will press it.
  if (Owner().Focused() == this) {
    canvas.Frame3D({r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3}, cl3DDkShadow, cl3DDkShadow);
  }
}

// --- TStringGrid -------------------------------------------------------------------------------
namespace {
constexpr int kGridBorder = 2;  // sunken frame around the cells
constexpr int kGridLine = 1;
}  // namespace

TStringGrid::TStringGrid(TForm& owner) : TControl(owner), font_(owner.Font()) {
  cells_.resize(1);
  SetColCount(5);
  SetRowCount(5);
}

void TStringGrid::SetColCount(int n) {
  n = std::max(n, 1);
  const int oldCols = ColCount();
  std::vector<std::string> cells(static_cast<std::size_t>(n) * rowCount_);
  for (int r = 0; r < rowCount_; ++r) {
    for (int c = 0; c < std::min(n, oldCols); ++c) {
      const std::size_t from = static_cast<std::size_t>(r) * oldCols + c;
      if (from < cells_.size()) cells[static_cast<std::size_t>(r) * n + c] = std::move(cells_[from]);
    }
  }
  colWidths_.resize(n, 64);
  cells_ = std::move(cells);
  col_ = std::min(col_, n - 1);
  Invalidate();
}

void TStringGrid::SetRowCount(int n) {
  n = std::max(n, 1);
  rowCount_ = n;
  cells_.resize(static_cast<std::size_t>(ColCount()) * n);
  row_ = std::min(row_, n - 1);
  Invalidate();
}

void TStringGrid::SetDefaultRowHeight(int h) {
  rowHeight_ = h;
  Invalidate();
}

void TStringGrid::SetColWidth(int col, int width) {
  colWidths_.at(col) = width;
  Invalidate();
}

const std::string& TStringGrid::Cell(int col, int row) const {
  static const std::string empty;
  if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_) return empty;
  return cells_[static_cast<std::size_t>(row) * ColCount() + col];
}

void TStringGrid::SetCell(int col, int row, const std::string& text) {
  if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_) return;
  std::string& cell = cells_[static_cast<std::size_t>(row) * ColCount() + col];
  if (cell == text) return;
  cell = text;
  Invalidate();
}

void TStringGrid::SetFont(const TFont& font) {
  font_ = font;
  Invalidate();
}

void TStringGrid::Select(int col, int row) {
  col_ = std::clamp(col, 0, ColCount() - 1);
  row_ = std::clamp(row, 0, rowCount_ - 1);
  Invalidate();
}

int TStringGrid::VisibleRows() const {
  int inner = Height() - 2 * kGridBorder;
  return std::max(1, inner / (rowHeight_ + kGridLine));
}

bool TStringGrid::MouseDown(int x, int y) {
  int cx = x - Left() - kGridBorder;
  int cy = y - Top() - kGridBorder;
  if (cx < 0 || cy < 0) return true;
  int row = cy / (rowHeight_ + kGridLine);
  int col = 0;
  int edge = 0;
  for (; col < ColCount(); ++col) {
    edge += colWidths_[col] + kGridLine;
    if (cx < edge) break;
  }
  if (row < rowCount_ && col < ColCount()) Select(col, row);
  return true;
}

bool TStringGrid::KeyDown(int key, bool /*focused*/) {
  if (key != TForm::KeyUp && key != TForm::KeyDown) return false;
  Select(col_, row_ + (key == TForm::KeyUp ? -1 : 1));
  return true;
}

std::vector<TAccessibleItem> TStringGrid::AccessibleItems() const {
  std::vector<TAccessibleItem> items;
  for (int row = 0; row < rowCount_; ++row) {
    TAccessibleItem item{Cell(0, row), "", "", TAccessibleRole::StaticText, BoundsRect()};
    for (int col = 1; col < ColCount(); ++col) item.Value += (col > 1 ? " " : "") + Cell(col, row);
    items.push_back(std::move(item));
  }
  return items;
}

void TStringGrid::Paint(Canvas& canvas) {
  TRect r = BoundsRect();
  canvas.Frame3D(r, clBtnShadow, clBtnHighlight);
  canvas.Frame3D({r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, cl3DDkShadow, clBtnFace);
  TRect inner{r.Left + kGridBorder, r.Top + kGridBorder, r.Right - kGridBorder, r.Bottom - kGridBorder};
  canvas.FillRect(inner, clWindow);
  TextFlags flags{false, false, TAlignment::taLeftJustify, TTextLayout::tlCenter};
  int y = inner.Top;
  for (int row = 0; row < rowCount_ && y < inner.Bottom; ++row) {
    int x = inner.Left;
    for (int col = 0; col < ColCount() && x < inner.Right; ++col) {
      TRect cell = inner.Intersect({x, y, x + colWidths_[col], y + rowHeight_});
      TFont f = font_;
      if (row == row_ && col == col_) {
        canvas.FillRect(cell, clHighlight);
        f.Color = clHighlightText;
      }
      canvas.WriteText(Cell(col, row), f, {cell.Left + 2, cell.Top, cell.Right, cell.Bottom}, flags);
      x += colWidths_[col];
      canvas.FillRect(inner.Intersect({x, y, x + kGridLine, y + rowHeight_ + kGridLine}), clBtnFace);
      x += kGridLine;
    }
    y += rowHeight_;
    canvas.FillRect(inner.Intersect({inner.Left, y, inner.Right, y + kGridLine}), clBtnFace);
    y += kGridLine;
  }
}

// --- TTimer ------------------------------------------------------------------------------------
TTimer::TTimer(TForm& /*owner*/) {
  due_ = backend::Now() + interval_;
  Application.RegisterTimer(*this);
}

TTimer::~TTimer() { Application.UnregisterTimer(*this); }

void TTimer::SetInterval(unsigned ms) {
  interval_ = ms;
  due_ = backend::Now() + interval_;
}

void TTimer::SetEnabled(bool v) {
  if (v && !enabled_) due_ = backend::Now() + interval_;
  enabled_ = v;
}

// The next due time is the first whole interval after `now`, so ticks missed while the program
// was blocked are dropped rather than replayed.
void TTimer::Schedule(std::uint64_t now) {
  if (interval_ == 0) {
    due_ = std::numeric_limits<std::uint64_t>::max();
    return;
  }
  while (due_ <= now) due_ += interval_;
}

// --- TForm -------------------------------------------------------------------------------------
TForm::TForm() = default;

TForm::~TForm() {
  timers_.clear();
  controls_.clear();
  Application.Forget(*this);
}

void TForm::SetCaption(const std::string& text) {
  caption_ = text;
  if (native_) native_->SetCaption(text);
}

void TForm::SetLeft(int v) {
  left_ = v;
  if (native_) native_->SetBounds(left_, top_, clientWidth_, clientHeight_);
}

void TForm::SetTop(int v) {
  top_ = v;
  if (native_) native_->SetBounds(left_, top_, clientWidth_, clientHeight_);
}

void TForm::SetClientWidth(int v) {
  clientWidth_ = v;
  if (native_) native_->SetBounds(left_, top_, clientWidth_, clientHeight_);
}

void TForm::SetClientHeight(int v) {
  clientHeight_ = v;
  if (native_) native_->SetBounds(left_, top_, clientWidth_, clientHeight_);
}

void TForm::SetColor(TColor c) {
  color_ = c;
  InvalidateRect({0, 0, clientWidth_, clientHeight_});
}

void TForm::EnsureNative() {
  if (native_) return;
  native_ = backend::CreateNativeWindow(*this);
  native_->SetCaption(caption_);
}

void TForm::PlaceForShowing() {
  TForm* main = Application.MainForm();
  // On a screen smaller than the window the centre would put its top-left corner, and with it
  // the caption and the first entries, out of reach; the overflow goes right and down instead.
  TPoint corner;
  if (position_ == TPosition::poMainFormCenter && main && main != this) {
    left_ = main->Left() + (main->ClientWidth() - clientWidth_) / 2;
    top_ = main->Top() + (main->ClientHeight() - clientHeight_) / 2;
  } else if (position_ != TPosition::poDesigned && !placed_) {
    const TRect monitor = Screen.PrimaryMonitor();
    left_ = monitor.Left + (monitor.Width() - clientWidth_) / 2;
    top_ = monitor.Top + (monitor.Height() - clientHeight_) / 2;
    corner = {monitor.Left, monitor.Top};
  } else {
    placed_ = true;
    return;
  }
  left_ = std::max(corner.x, left_);
  top_ = std::max(corner.y, top_);
  placed_ = true;
}

void TForm::Show() {
  EnsureNative();
  if (!visible_) {
    PlaceForShowing();
    native_->SetBounds(left_, top_, clientWidth_, clientHeight_);
    visible_ = true;
    native_->Show();
  }
  native_->BringToFront();
  Application.Activate(this);
}

void TForm::Hide() {
  if (!visible_) return;
  visible_ = false;
  if (native_) native_->Hide();
  if (Application.ActiveForm() == this) Application.Activate(nullptr);
}

TModalResult TForm::ShowModal() {
  std::vector<TForm*> disabled;
  for (TForm* f : Application.Forms()) {
    if (f != this && f->enabled_) {
      f->SetEnabled(false);
      disabled.push_back(f);
    }
  }
  TForm* previous = Application.ActiveForm();
  modalResult_ = TModalResult::mrNone;
  ++modalDepth_;
  Show();
  Application.RunNested([this] { return modalResult_ != TModalResult::mrNone; });
  --modalDepth_;
  Hide();
  for (TForm* f : disabled) f->SetEnabled(true);
  if (previous && previous != this && previous->Visible()) Application.Activate(previous);
  return modalResult_;
}

void TForm::Close() {
  if (Application.MainForm() == this) {
    Application.Terminate();
  } else if (Modal()) {
    modalResult_ = TModalResult::mrCancel;
  } else {
    Hide();
  }
}

void TForm::SetEnabled(bool v) {
  enabled_ = v;
  if (native_) native_->SetEnabled(v);
}

void TForm::WndProc(TMessage& /*message*/) {}

void TForm::MovedTo(int left, int top) {
  left_ = left;
  top_ = top;
}

void TForm::SetFocus(TControl* control) {
  if (control == focused_) return;
  if (focused_) InvalidateRect(focused_->BoundsRect());
  focused_ = control;
  if (focused_) InvalidateRect(focused_->BoundsRect());
}

void TForm::ScaleChanged() {
  for (auto& c : controls_) c->ScaleChanged();
}

void TForm::DispatchMouseMove(int x, int y) {
  if (!enabled_) return;
  TMessage m{MsgMouseMove, x, y};
  WndProc(m);
}

void TForm::DispatchMouseDown(int x, int y, bool doubleClick) {
  if (!enabled_) return;
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = it->get();
    if (!c->Visible() || !c->BoundsRect().Contains(x, y) || !c->MouseDown(x, y)) continue;
    SetFocus(c->TakesFocus() ? c : nullptr);
    pressed_ = focused_;
    return;
  }
  TMessage m{doubleClick ? MsgLeftButtonDoubleClick : MsgLeftButtonDown, x, y};
  WndProc(m);
}

void TForm::DispatchMouseUp(int x, int y) {
  if (pressed_) {
    TControl* c = pressed_;
    pressed_ = nullptr;
    c->MouseUp(enabled_ && c->Visible() && c->BoundsRect().Contains(x, y));
    return;
  }
  if (!enabled_) return;
  TMessage m{MsgLeftButtonUp, x, y};
  WndProc(m);
}

bool TForm::DispatchKey(int key, bool alt, bool repeat) {
  if (!enabled_) return false;
  keyRepeated_ = repeat;
  if (alt) {
    char k = static_cast<char>(std::tolower(key & 0xFF));
    if (k == 0) return false;
    for (auto& c : controls_) {
      if (c->Visible() && c->Mnemonic(k)) return true;
    }
    return false;
  }
  if (focused_) {
    if (focused_->Visible() && focused_->KeyDown(key, true)) return true;
  } else {
    for (auto& c : controls_) {
      if (c->Visible() && c->KeyDown(key, false)) return true;
    }
  }
  return KeyPressed(key);
}

bool TForm::KeyPressed(int /*key*/) { return false; }

std::vector<TAccessibleItem> TForm::AccessibleItems() const {
  std::vector<TAccessibleItem> items;
  for (const auto& c : controls_) {
    if (!c->Visible()) continue;
    std::vector<TAccessibleItem> own = c->AccessibleItems();
    items.insert(items.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  }
  return items;
}

void TForm::AccessibleAction(int index) {
  for (const auto& c : controls_) {
    if (!c->Visible()) continue;
    const int count = static_cast<int>(c->AccessibleItems().size());
    if (index < count) {
      if (enabled_ && index >= 0) c->AccessibleAction(index);
      return;
    }
    index -= count;
  }
}

void TForm::AccessibleFocusChanged() {
  if (native_) native_->AccessibleFocusChanged(AccessibleFocus());
}


void TForm::Paint(Canvas& canvas, const TRect& area) {
  TRect client{0, 0, clientWidth_, clientHeight_};
  canvas.FillRect(area.Intersect(client), color_);
  for (auto& c : controls_) {
    if (c->Visible() && c->BoundsRect().Intersects(area)) c->Paint(canvas);
  }
}

void TForm::InvalidateRect(const TRect& r) {
  if (native_ && r.Width() > 0 && r.Height() > 0) native_->Invalidate(r);
}

// --- TApplication ------------------------------------------------------------------------------
void TApplication::Initialize() {
  std::string path = platform::ParamStr(0);
  std::size_t slash = path.find_last_of("\\/:");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  title_ = name;
  terminated_ = false;
}

void TApplication::Adopt(TForm& form) {
  forms_.push_back(&form);
  if (!main_) main_ = &form;
  if (form.OnCreate) {
    try {
      form.OnCreate();
    } catch (const std::exception& e) {
      ShowMessage(e.what());
    }
  }
}

void TApplication::Forget(TForm& form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), &form), forms_.end());
  if (main_ == &form) main_ = nullptr;
  if (active_ == &form) active_ = nullptr;
}

bool TApplication::ClaimInstance(const std::string& key) {
  // The name of a key of any length and bytes: its 64-bit FNV-1a hash.
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  // Written out digit by digit: the printf family would bring MinGW's own copy of it, larger
  // than the rest of the framework, into start.exe.
  std::string name = "cdstart-";
  for (int shift = 60; shift >= 0; shift -= 4) name += "0123456789abcdef"[(h >> shift) & 0xF];
  return backend::ClaimInstance(name);
}

void TApplication::OtherInstanceStarted() {
  TForm* front = active_ && active_->Visible() ? active_ : main_;
  if (front && front->Visible() && front->Native()) front->Native()->BringToFront();
}

void TApplication::Run() {
  if (main_) main_->Show();
  while (!terminated_) {
    if (!backend::WaitAndDispatch(NextTimerDue())) FireDueTimers();
  }
}

void TApplication::RunNested(const std::function<bool()>& done) {
  while (!done() && !terminated_) {
    if (!backend::WaitAndDispatch(NextTimerDue())) FireDueTimers();
  }
}

void TApplication::Activate(TForm* form) {
  if (form == active_) return;
  active_ = form;
  if (form && form->OnActivate) form->OnActivate();
}

void TApplication::RegisterTimer(TTimer& t) { timers_.push_back(&t); }

void TApplication::UnregisterTimer(TTimer& t) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), &t), timers_.end());
}

std::uint64_t TApplication::NextTimerDue() const {
  std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
  for (TTimer* t : timers_)
    if (t->Enabled() && t->OnTimer) next = std::min(next, t->Due());
  return next;
}

// Timers that fall due within this many milliseconds of the first fire with it, as they do on
// Windows, whose timers advance with its clock tick of about 16 ms: the windows' timers, made a
// moment apart, then wake the idle program once per interval instead of once each.
constexpr std::uint64_t kTimerSlack = 10;

void TApplication::FireDueTimers() {
  const std::uint64_t now = backend::Now();
  if (NextTimerDue() > now) return;
  const std::uint64_t until = now + kTimerSlack;
  // Each timer fires at most once per call, earliest first; a handler may run a nested loop
  // that calls this again, which finds the timers already rescheduled.
  std::vector<TTimer*> due;
  for (TTimer* t : timers_)
    if (t->Enabled() && t->OnTimer && t->Due() <= until) due.push_back(t);
  std::stable_sort(due.begin(), due.end(), [](TTimer* a, TTimer* b) { return a->Due() < b->Due(); });
  for (TTimer*& t : due) t->Schedule(until);
  for (TTimer* t : due) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
    t->OnTimer();
  }
}

// --- TScreen -----------------------------------------------------------------------------------
void TScreen::SetCursor(TCursor c) {
  if (c == cursor_) return;
  cursor_ = c;
  backend::ApplyCursor(c);
}

TRect TScreen::PrimaryMonitor() const { return backend::Monitors().front().Bounds; }
int TScreen::Width() const { return PrimaryMonitor().Width(); }
int TScreen::Height() const { return PrimaryMonitor().Height(); }

TMonitor TScreen::MonitorOf(const TForm* form) const {
  const std::vector<TMonitor> monitors = backend::Monitors();
  if (!form || !form->Visible()) return monitors.front();
  return MonitorFor(monitors, form->WindowRect());
}

const TMonitor& MonitorFor(const std::vector<TMonitor>& monitors, const TRect& window) {
  const TMonitor* best = &monitors.front();
  long long most = 0;
  for (const TMonitor& m : monitors) {
    const TRect shown = m.Bounds.Intersect(window);
    const long long area = shown.Empty() ? 0 : static_cast<long long>(shown.Width()) * shown.Height();
    if (area > most) {
      most = area;
      best = &m;
    }
  }
  return *best;
}

TPoint MessageBoxPlace(const TForm* owner, int width, int height) {
  const TMonitor monitor = Screen.MonitorOf(owner);
  const bool shown = owner && owner->Visible();
  const TRect over = shown ? owner->WindowRect() : monitor.Bounds;
  return PlaceOver(over, monitor.Bounds, width, height);
}

TPoint PlaceOver(const TRect& owner, const TRect& monitor, int width, int height) {
  TPoint p{owner.Left + (owner.Width() - width) / 2, owner.Top + (owner.Height() - height) / 2};
  p.x = std::max(monitor.Left, std::min(p.x, monitor.Right - width));
  p.y = std::max(monitor.Top, std::min(p.y, monitor.Bottom - height));
  return p;
}
int TScreen::BitsPerPixel() const { return backend::ScreenBitsPerPixel(); }

// --- free functions ----------------------------------------------------------------------------
void ShowMessage(const std::string& text) {
  TForm* previous = Application.ActiveForm();
  // The box is the active window while it is open; closing it activates the form again.
  Application.Activate(nullptr);
  if (const auto& hook = platform::hooks::Current().messageBox) {
    hook(text);
  } else {
    backend::ShowMessageBox(text, Application.Title(), previous ? previous : Application.MainForm());
  }
  if (previous && previous->Visible()) {
    Application.Activate(previous);
  } else if (previous) {
    Application.Activate(nullptr);
  }
}

TPoint GetCursorPos() { return backend::CursorPos(); }

}  // namespace vcl
