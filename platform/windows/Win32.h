// The Windows headers for the system services and the Win32 back-end, and owners for the handles it holds: each owner
// closes its handle with the function that belongs to it, on every path out of its scope.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace win32 {

template <class H, auto Close>
struct HandleCloser {
  void operator()(H h) const {
    if (h) Close(h);
  }
};

template <class H, auto Close>
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<H>, HandleCloser<H, Close>>;

inline void CloseKernelHandle(HANDLE h) {
  if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
}
inline void CloseRegistryKey(HKEY k) { ::RegCloseKey(k); }
inline void DeleteGdiObject(HGDIOBJ o) { ::DeleteObject(o); }
inline void DeleteMemoryDc(HDC dc) { ::DeleteDC(dc); }
inline void DestroyWindowHandle(HWND w) { ::DestroyWindow(w); }
inline void DestroyIconHandle(HICON icon) { ::DestroyIcon(icon); }

using UniqueHandleObject = UniqueHandle<HANDLE, CloseKernelHandle>;
using UniqueKey = UniqueHandle<HKEY, CloseRegistryKey>;
using UniqueFont = UniqueHandle<HFONT, DeleteGdiObject>;
using UniqueBitmap = UniqueHandle<HBITMAP, DeleteGdiObject>;
using UniqueMemoryDc = UniqueHandle<HDC, DeleteMemoryDc>;
using UniqueWindow = UniqueHandle<HWND, DestroyWindowHandle>;
using UniqueIcon = UniqueHandle<HICON, DestroyIconHandle>;

// A device context got with GetDC, given back with ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ::ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects a GDI object into a device context for the scope, then puts the previous one back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (previous_ && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// The system's text for an error code, without its line break; "Fehler <code>" when it has none.
std::string SystemMessage(DWORD code);
// The running program's full path; empty when the system gives none.
std::string ModuleFileName();
std::wstring WideModuleFileName();
// A text in a code page (CP_ACP, CP_UTF8) as UTF-16, and back.
std::wstring Widened(std::string_view text, UINT codePage);
std::string Narrowed(const std::wstring& wide, UINT codePage);

// Paths and names handed to the ANSI functions stop at the first NUL byte; one inside the
// text would make the system look at a different, shorter name.
inline bool HasNul(const std::string& s) { return s.find('\0') != std::string::npos; }

}  // namespace win32
