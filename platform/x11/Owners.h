// Owners for what the X11 back-end takes from the server and from Xlib, as the Win32 back-end
// has for its handles: each gives its resource back with the function that belongs to it, on
// every path out of its scope.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xft/Xft.h>

#include <memory>
#include <utility>

namespace vcl::x11 {

// A resource of a display, given back with Free(display, resource).
template <class T, auto Free>
class DisplayResource {
 public:
  DisplayResource() = default;
  DisplayResource(Display* dpy, T resource) : dpy_(dpy), resource_(resource) {}
  ~DisplayResource() {
    if (resource_) Free(dpy_, resource_);
  }
  DisplayResource(DisplayResource&& other) noexcept
      : dpy_(other.dpy_), resource_(std::exchange(other.resource_, T{})) {}
  // The resource held before goes with `other`.
  DisplayResource& operator=(DisplayResource&& other) noexcept {
    std::swap(dpy_, other.dpy_);
    std::swap(resource_, other.resource_);
    return *this;
  }
  T get() const { return resource_; }
  explicit operator bool() const { return resource_ != T{}; }
  // Hands the resource to a new owner.
  T release() { return std::exchange(resource_, T{}); }

 private:
  Display* dpy_ = nullptr;
  T resource_{};
};

inline void FreeGc(Display* dpy, GC gc) { XFreeGC(dpy, gc); }
inline void FreePixmap(Display* dpy, Pixmap pixmap) { XFreePixmap(dpy, pixmap); }
using UniqueGc = DisplayResource<GC, FreeGc>;
using UniquePixmap = DisplayResource<Pixmap, FreePixmap>;

// An image and its pixels: XDestroyImage frees both, so the pixels must come from malloc.
struct ImageDestroyer {
  void operator()(XImage* image) const { XDestroyImage(image); }
};
using UniqueImage = std::unique_ptr<XImage, ImageDestroyer>;

// A colour allocated for Xft drawing on a visual and colour map.
class XftColorOwner {
 public:
  XftColorOwner(Display* dpy, Visual* visual, Colormap colors, const XRenderColor& value)
      : dpy_(dpy), visual_(visual), colors_(colors),
        allocated_(XftColorAllocValue(dpy, visual, colors, &value, &color_) != 0) {}
  ~XftColorOwner() {
    if (allocated_) XftColorFree(dpy_, visual_, colors_, &color_);
  }
  XftColorOwner(const XftColorOwner&) = delete;
  XftColorOwner& operator=(const XftColorOwner&) = delete;
  // Nothing when the colour could not be allocated.
  const XftColor* get() const { return allocated_ ? &color_ : nullptr; }

 private:
  Display* dpy_;
  Visual* visual_;
  Colormap colors_;
  XftColor color_{};
  bool allocated_;
};

}  // namespace vcl::x11
