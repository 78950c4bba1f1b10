// One menu per CD on a display: the first program of a name owns an X selection of that name;
// a later one finds the owner and asks it, by a message to the owner's window, to show itself.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/x11/Connection.h"

namespace vcl::x11 {

// The request of a later start to show this program; false for any other event.
bool TakeInstanceRequest(Connection& x, const XEvent& e);

}  // namespace vcl::x11
