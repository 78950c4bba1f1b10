// The Windows headers before every header of ours: none of their macros may reach a name of
// ours, and the numbers our names stand for are the system's.
#ifdef _WIN32
#include <windows.h>

#include "every_header.inc"

static_assert(vcl::MsgMouseMove == WM_MOUSEMOVE);
static_assert(vcl::MsgLeftButtonDown == WM_LBUTTONDOWN);
static_assert(vcl::MsgLeftButtonUp == WM_LBUTTONUP);
static_assert(vcl::MsgLeftButtonDoubleClick == WM_LBUTTONDBLCLK);
static_assert(vcl::ShowNormal == SW_SHOWNORMAL);
static_assert(vcl::MakeColor(10, 20, 30) == RGB(10, 20, 30));

static_assert(sysinfo::kPlatformWin32s == VER_PLATFORM_WIN32s);
static_assert(sysinfo::kPlatformWindows9x == VER_PLATFORM_WIN32_WINDOWS);
static_assert(sysinfo::kPlatformNt == VER_PLATFORM_WIN32_NT);
static_assert(sysinfo::kProductWorkstation == VER_NT_WORKSTATION);
static_assert(sysinfo::kProductDomainController == VER_NT_DOMAIN_CONTROLLER);
static_assert(sysinfo::kProductServer == VER_NT_SERVER);
static_assert(sysinfo::kSuiteEnterprise == VER_SUITE_ENTERPRISE);
static_assert(sysinfo::kSuiteDatacenter == VER_SUITE_DATACENTER);
static_assert(sysinfo::kSuitePersonal == VER_SUITE_PERSONAL);
static_assert(sysinfo::kSuiteBlade == VER_SUITE_BLADE);
static_assert(sysinfo::kSuiteHomeServer == VER_SUITE_WH_SERVER);
#endif
