// One menu per CD in a session: the first program of a name holds a mutex of that name and a
// message-only window titled with it; a later one finds the mutex taken, lets the first take
// the foreground and asks it, by a message to that window, to show itself.
#include <string>

#include "platform/Backend.h"
#include "platform/windows/Win32.h"

namespace win32 {
namespace {

constexpr char kInstanceClass[] = "cdstartInstance";
constexpr UINT kShowMessage = WM_APP + 2;

LRESULT CALLBACK InstanceProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kShowMessage) {
    vcl::Application.OtherInstanceStarted();
    return 0;
  }
  return ::DefWindowProcA(hwnd, msg, wp, lp);
}

// Held until the program ends, when the system releases them.
struct Claim {
  UniqueHandleObject mutex;
  UniqueWindow window;
};

}  // namespace
}  // namespace win32

namespace vcl::backend {

bool ClaimInstance(const std::string& name) {
  static win32::Claim claim;
  win32::UniqueHandleObject mutex(::CreateMutexA(nullptr, FALSE, name.c_str()));
  // Without a mutex the menu opens as it would without the rule.
  if (!mutex) return true;
  if (::GetLastError() != ERROR_ALREADY_EXISTS) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = win32::InstanceProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = win32::kInstanceClass;
    ::RegisterClassExA(&wc);
    claim.mutex = std::move(mutex);
    claim.window.reset(::CreateWindowExA(0, win32::kInstanceClass, name.c_str(), 0, 0, 0, 0, 0,
                                         HWND_MESSAGE, nullptr, wc.hInstance, nullptr));
    return true;
  }
  // The first program may not have made its window yet; it comes up in front anyway.
  if (HWND first = ::FindWindowExA(HWND_MESSAGE, nullptr, win32::kInstanceClass, name.c_str())) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(first, &process);
    ::AllowSetForegroundWindow(process);
    ::PostMessageA(first, win32::kShowMessage, 0, 0);
  }
  return false;
}

}  // namespace vcl::backend
