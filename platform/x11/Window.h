// A form's top-level X window. It paints through a back buffer: damage (invalidated areas and
// exposures) is collected and repainted into the buffer in one go before the program next
// waits for events, then copied to the screen, so nothing is seen half drawn.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xft/Xft.h>

#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/x11/Connection.h"
#include "platform/x11/Owners.h"

namespace vcl::x11 {

class FormWindow : public NativeWindow {
 public:
  // A message box's window is kept above the others and, while it exists, is the only window
  // of the program that takes input.
  FormWindow(TForm& form, std::shared_ptr<Connection> x, bool messageBox);
  ~FormWindow() override;

  void SetBounds(int left, int top, int width, int height) override;
  void SetCaption(const std::string& caption) override;
  void Show() override;
  void Hide() override;
  void Invalidate(const TRect& r) override;
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void BringToFront() override;
  void AccessibleFocusChanged(int index) override;  // Accessible.cpp

  ::Window Xid() const { return xid_; }
  TForm& Form() const { return form_; }
  bool MessageBox() const { return messageBox_; }
  bool Enabled() const { return enabled_; }

  void PaintDamage();
  // The window was moved or resized by anyone: the form learns where it is now.
  void Configured(const XConfigureEvent& e);
  // A window manager put the window into a frame of its own (`parent`); the frame's moves are
  // watched, as not every window manager tells the window of them.
  void Reparented(::Window parent);
  ::Window Frame() const { return frame_; }
  // Where the window is now, asked of the server.
  void Relocate();
  // Damage in device pixels (an exposure).
  void InvalidateDevice(const TRect& r);
  DeviceScale Scale() const { return x_->Scale(); }

 private:
  void MovedTo(int left, int top);  // device pixels
  void MakeBuffer();
  void FreeBuffer();
  void SetDecorations();
  void SetIcon();

  TForm& form_;
  std::shared_ptr<Connection> x_;
  bool messageBox_;
  ::Window xid_ = 0;
  UniqueGc gc_;
  Pixmap buffer_ = 0;
  XftDraw* draw_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 1, height_ = 1;  // device pixels
  TRect damage_;
  ::Window focusBefore_ = 0;
  ::Window frame_ = 0;
  bool shown_ = false;
  bool enabled_ = true;
};

}  // namespace vcl::x11
