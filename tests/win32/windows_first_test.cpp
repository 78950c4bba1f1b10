// The Windows headers before the platform layer's own: none of their macros may reach a name of
// ours, and the numbers our names stand for are the system's.
#ifdef _WIN32
#include <windows.h>

#include "platform/Backend.h"
#include "platform/Capture.h"
#include "platform/SysInfo.h"
#include "platform/System.h"
#include "platform/SystemHooks.h"
#include "platform/Vcl.h"

static_assert(vcl::MsgLeftButtonDown == WM_LBUTTONDOWN);
static_assert(vcl::MsgLeftButtonUp == WM_LBUTTONUP);
static_assert(vcl::MsgLeftButtonDoubleClick == WM_LBUTTONDBLCLK);
static_assert(vcl::ShowNormal == SW_SHOWNORMAL);
static_assert(vcl::MakeColor(10, 20, 30) == RGB(10, 20, 30));
#endif
