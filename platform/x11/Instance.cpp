#include "platform/x11/Instance.h"

#include "platform/Backend.h"

namespace vcl::x11 {
namespace {

struct InstanceState {
  ::Window owner = 0;  // this program's window that owns the selection, once claimed
  Atom request = None;
};

InstanceState& State() {
  static InstanceState state;
  return state;
}

}  // namespace

bool TakeInstanceRequest(Connection& /*x*/, const XEvent& e) {
  const InstanceState& s = State();
  if (e.type != ClientMessage || s.owner == 0 || e.xclient.window != s.owner ||
      e.xclient.message_type != s.request) {
    return false;
  }
  Application.OtherInstanceStarted();
  return true;
}

}  // namespace vcl::x11

namespace vcl::backend {

bool ClaimInstance(const std::string& name) {
  auto x = x11::Connection::Get();
  Display* dpy = x->Dpy();
  x11::InstanceState& s = x11::State();
  // Both names in one round trip.
  std::string selectionName = "_CDSTART_MENU_" + name;
  char requestName[] = "_CDSTART_SHOW";
  char* names[] = {selectionName.data(), requestName};
  Atom atoms[2] = {None, None};
  XInternAtoms(dpy, names, 2, False, atoms);
  const Atom selection = atoms[0];
  s.request = atoms[1];
  // Never mapped: it only owns the selection and takes the requests, until the program ends.
  const ::Window own = XCreateSimpleWindow(dpy, x->Root(), -1, -1, 1, 1, 0, 0, 0);
  // The look and the claim at once, so that two starts at the same moment find each other.
  XGrabServer(dpy);
  const ::Window owner = XGetSelectionOwner(dpy, selection);
  if (owner == None) XSetSelectionOwner(dpy, selection, own, CurrentTime);
  XUngrabServer(dpy);
  if (owner == None) {
    s.owner = own;
    XFlush(dpy);
    return true;
  }
  XDestroyWindow(dpy, own);
  XEvent show{};
  show.xclient.type = ClientMessage;
  show.xclient.window = owner;
  show.xclient.message_type = s.request;
  show.xclient.format = 32;
  XSendEvent(dpy, owner, False, NoEventMask, &show);
  XSync(dpy, False);
  return false;
}

}  // namespace vcl::backend
