// Every header of ours before the Windows headers: the macros those define afterwards must
// leave our names usable.
#ifdef _WIN32
#include "every_header.inc"

#include <windows.h>

static_assert(vcl::MsgLeftButtonDown == WM_LBUTTONDOWN);
static_assert(vcl::MakeColor(10, 20, 30) == RGB(10, 20, 30));
static_assert(sysinfo::kPlatformNt == VER_PLATFORM_WIN32_NT);
#endif
