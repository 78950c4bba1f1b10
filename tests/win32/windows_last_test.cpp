// The platform layer's headers before the Windows headers: the macros those define afterwards
// must leave our names usable.
#ifdef _WIN32
#include "platform/Backend.h"
#include "platform/Capture.h"
#include "platform/SysInfo.h"
#include "platform/System.h"
#include "platform/SystemHooks.h"
#include "platform/Vcl.h"

#include <windows.h>

static_assert(vcl::MsgLeftButtonDown == WM_LBUTTONDOWN);
static_assert(vcl::MakeColor(10, 20, 30) == RGB(10, 20, 30));
#endif
