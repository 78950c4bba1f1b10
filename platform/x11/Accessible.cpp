#include "platform/x11/Accessible.h"

#include <atk-bridge.h>
#include <atk/atk.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Codepage.h"
#include "platform/x11/Window.h"

namespace vcl::x11::readers {
namespace {

// The toolkit libraries are opened at run time, from the bridge's own dependencies: a system
// without them runs the menu all the same, and one with them pays for loading them only once
// the menu stands on the screen.
struct Toolkit {
  decltype(&g_type_register_static) type_register_static;
  decltype(&g_type_add_interface_static) type_add_interface_static;
  decltype(&g_type_class_ref) type_class_ref;
  decltype(&g_type_class_peek_parent) type_class_peek_parent;
  decltype(&g_object_new) object_new;
  decltype(&g_object_ref) object_ref;
  decltype(&g_object_unref) object_unref;
  decltype(&g_signal_emit_by_name) signal_emit_by_name;
  decltype(&g_log_set_handler) log_set_handler;
  decltype(&g_main_context_default) main_context_default;
  decltype(&g_main_context_acquire) main_context_acquire;
  decltype(&g_main_context_prepare) main_context_prepare;
  decltype(&g_main_context_query) main_context_query;
  decltype(&g_main_context_check) main_context_check;
  decltype(&g_main_context_dispatch) main_context_dispatch;
  decltype(&atk_object_get_type) object_get_type;
  decltype(&atk_component_get_type) component_get_type;
  decltype(&atk_action_get_type) action_get_type;
  decltype(&atk_window_get_type) window_get_type;
  decltype(&atk_util_get_type) util_get_type;
  decltype(&atk_state_set_new) state_set_new;
  decltype(&atk_state_set_add_state) state_set_add_state;
  decltype(&atk_object_notify_state_change) notify_state_change;
  void (*focus_tracker_notify)(AtkObject*);  // declared deprecated; the bridge still follows it
  decltype(&atk_bridge_adaptor_init) bridge_init;
};

const Toolkit* g = nullptr;

bool Load(Toolkit& t) {
  void* bridge = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!bridge) return false;
  bool found = true;
  const auto bind = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(bridge, name));
    found = found && function;
  };
  bind(t.type_register_static, "g_type_register_static");
  bind(t.type_add_interface_static, "g_type_add_interface_static");
  bind(t.type_class_ref, "g_type_class_ref");
  bind(t.type_class_peek_parent, "g_type_class_peek_parent");
  bind(t.object_new, "g_object_new");
  bind(t.object_ref, "g_object_ref");
  bind(t.object_unref, "g_object_unref");
  bind(t.signal_emit_by_name, "g_signal_emit_by_name");
  bind(t.log_set_handler, "g_log_set_handler");
  bind(t.main_context_default, "g_main_context_default");
  bind(t.main_context_acquire, "g_main_context_acquire");
  bind(t.main_context_prepare, "g_main_context_prepare");
  bind(t.main_context_query, "g_main_context_query");
  bind(t.main_context_check, "g_main_context_check");
  bind(t.main_context_dispatch, "g_main_context_dispatch");
  bind(t.object_get_type, "atk_object_get_type");
  bind(t.component_get_type, "atk_component_get_type");
  bind(t.action_get_type, "atk_action_get_type");
  bind(t.window_get_type, "atk_window_get_type");
  bind(t.util_get_type, "atk_util_get_type");
  bind(t.state_set_new, "atk_state_set_new");
  bind(t.state_set_add_state, "atk_state_set_add_state");
  bind(t.notify_state_change, "atk_object_notify_state_change");
  bind(t.focus_tracker_notify, "atk_focus_tracker_notify");
  bind(t.bridge_init, "atk_bridge_adaptor_init");
  return found;
}

// One object of the tree. The GObject owns its node; the tree holds references to the objects.
enum class Kind { Application, Frame, Item };

struct Object;

struct Node {
  Kind kind = Kind::Item;
  Object* parent = nullptr;         // none for the application, and once cut off
  FormWindow* window = nullptr;     // frames and items; none once the window is gone
  int index = 0;                    // items: the 0-based accessible item
  std::vector<Object*> children;    // application: frames; frame: items made so far
  bool shown = false, active = false;  // frames: as last told
  std::string name, description;    // UTF-8, alive for the pointers handed out
};

struct Object {
  AtkObject parent;
  Node* node;
};

GType applicationType = 0, frameType = 0, itemType = 0;
GObjectClass* objectParentClass = nullptr;

Node& NodeOf(gpointer object) { return *static_cast<Object*>(object)->node; }
AtkObject* Atk(Object* object) { return reinterpret_cast<AtkObject*>(object); }

struct State {
  Connection* x = nullptr;
  bool tried = false;      // loading was tried (it is tried once)
  bool idleSeen = false;   // a wait found the program idle
  GMainContext* context = nullptr;
  Object* root = nullptr;
  Object* focused = nullptr;
  // The action a reader asked for: the frame (a reference) and the item.
  Object* actionFrame = nullptr;
  int actionIndex = -1;
  std::vector<GPollFD> fds;
};

State& S() {
  static State& state = *new State;  // never destroyed: windows may outlive any static
  return state;
}

std::vector<TAccessibleItem> ItemsOf(const Node& n) {
  if (!n.window) return {};
  return n.window->Form().AccessibleItems();
}

bool ItemGone(const Node& n, const std::vector<TAccessibleItem>& items) {
  return !n.window || n.index >= static_cast<int>(items.size());
}

const gchar* GetName(AtkObject* object) {
  Node& n = NodeOf(object);
  switch (n.kind) {
    case Kind::Application: {
      const std::string& title = Application.Title();
      n.name = title.empty() ? "start" : platform::Utf8FromAnsi(title);
      break;
    }
    case Kind::Frame: n.name = n.window ? platform::Utf8FromAnsi(n.window->Form().Caption()) : ""; break;
    case Kind::Item: {
      const std::vector<TAccessibleItem> items = ItemsOf(n);
      n.name = ItemGone(n, items) ? "" : platform::Utf8FromAnsi(items[n.index].Name);
      break;
    }
  }
  return n.name.c_str();
}

// The help line; a row of facts, which has none, tells its value there.
const gchar* GetDescription(AtkObject* object) {
  Node& n = NodeOf(object);
  n.description.clear();
  if (n.kind == Kind::Item) {
    const std::vector<TAccessibleItem> items = ItemsOf(n);
    if (!ItemGone(n, items)) {
      const TAccessibleItem& item = items[n.index];
      n.description = platform::Utf8FromAnsi(item.Description.empty() ? item.Value : item.Description);
    }
  }
  return n.description.c_str();
}

AtkObject* GetParent(AtkObject* object) {
  Node& n = NodeOf(object);
  return n.parent ? Atk(n.parent) : nullptr;
}

Object* MakeObject(GType type, Kind kind, Object* parent, FormWindow* window, int index) {
  auto* object = static_cast<Object*>(g->object_new(type, static_cast<const char*>(nullptr)));
  object->node->kind = kind;
  object->node->parent = parent;
  object->node->window = window;
  object->node->index = index;
  return object;
}

gint GetChildCount(AtkObject* object) {
  Node& n = NodeOf(object);
  if (n.kind == Kind::Application) return static_cast<gint>(n.children.size());
  if (n.kind == Kind::Frame) return static_cast<gint>(ItemsOf(n).size());
  return 0;
}

// A frame makes its items' objects as they are first asked for, and keeps them.
Object* Child(Object* object, int i) {
  Node& n = *object->node;
  if (i < 0 || i >= GetChildCount(Atk(object))) return nullptr;
  while (n.kind == Kind::Frame && static_cast<int>(n.children.size()) <= i) {
    n.children.push_back(MakeObject(itemType, Kind::Item, object, n.window,
                                    static_cast<int>(n.children.size())));
  }
  return n.children[static_cast<std::size_t>(i)];
}

AtkObject* RefChild(AtkObject* object, gint i) {
  Object* child = Child(reinterpret_cast<Object*>(object), i);
  return child ? static_cast<AtkObject*>(g->object_ref(child)) : nullptr;
}

gint GetIndexInParent(AtkObject* object) {
  Node& n = NodeOf(object);
  if (!n.parent) return -1;
  if (n.kind == Kind::Item) return n.index;
  const auto& siblings = n.parent->node->children;
  const auto at = std::find(siblings.begin(), siblings.end(), reinterpret_cast<Object*>(object));
  return at == siblings.end() ? -1 : static_cast<gint>(at - siblings.begin());
}

AtkRole GetRole(AtkObject* object) {
  Node& n = NodeOf(object);
  switch (n.kind) {
    case Kind::Application: return ATK_ROLE_APPLICATION;
    case Kind::Frame:
      return n.window && n.window->Form().BorderStyle() == TBorderStyle::bsDialog ? ATK_ROLE_DIALOG
                                                                                 : ATK_ROLE_FRAME;
    case Kind::Item: break;
  }
  const std::vector<TAccessibleItem> items = ItemsOf(n);
  if (ItemGone(n, items)) return ATK_ROLE_UNKNOWN;
  switch (items[n.index].Role) {
    case TAccessibleRole::MenuItem: return ATK_ROLE_MENU_ITEM;
    case TAccessibleRole::Link: return ATK_ROLE_LINK;
    case TAccessibleRole::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case TAccessibleRole::StaticText: break;
  }
  return ATK_ROLE_LABEL;
}

bool Active(const FormWindow& w) { return Application.ActiveForm() == &w.Form() && w.Form().Visible(); }

AtkStateSet* RefStateSet(AtkObject* object) {
  Node& n = NodeOf(object);
  AtkStateSet* set = g->state_set_new();
  const auto add = [&](AtkStateType s) { g->state_set_add_state(set, s); };
  if (n.kind == Kind::Application) return set;
  const std::vector<TAccessibleItem> items = ItemsOf(n);
  if (n.kind == Kind::Item ? ItemGone(n, items) : !n.window) {
    add(ATK_STATE_DEFUNCT);
    return set;
  }
  const TForm& form = n.window->Form();
  if (form.Enabled()) {
    add(ATK_STATE_ENABLED);
    add(ATK_STATE_SENSITIVE);
  }
  if (form.Visible()) {
    add(ATK_STATE_VISIBLE);
    add(ATK_STATE_SHOWING);
  }
  if (n.kind == Kind::Frame) {
    if (Active(*n.window)) add(ATK_STATE_ACTIVE);
    return set;
  }
  add(ATK_STATE_FOCUSABLE);
  add(ATK_STATE_SELECTABLE);
  if (form.AccessibleFocus() == n.index) {
    add(ATK_STATE_FOCUSED);
    add(ATK_STATE_SELECTED);
  }
  return set;
}

void Finalize(GObject* object) {
  delete static_cast<Object*>(static_cast<void*>(object))->node;
  objectParentClass->finalize(object);
}

void ClassInit(gpointer klass, gpointer) {
  auto* c = static_cast<AtkObjectClass*>(klass);
  if (!objectParentClass) objectParentClass = static_cast<GObjectClass*>(g->type_class_peek_parent(klass));
  c->parent.finalize = Finalize;
  c->get_name = GetName;
  c->get_description = GetDescription;
  c->get_parent = GetParent;
  c->get_n_children = GetChildCount;
  c->ref_child = RefChild;
  c->get_index_in_parent = GetIndexInParent;
  c->get_role = GetRole;
  c->ref_state_set = RefStateSet;
}

void InstanceInit(GTypeInstance* instance, gpointer) {
  reinterpret_cast<Object*>(instance)->node = new Node;
}

// Where the node lies on the screen or in its window, in device pixels.
bool Extents(const Node& n, AtkCoordType coords, TRect& r) {
  if (n.kind == Kind::Application || !n.window) return false;
  FormWindow& w = *n.window;
  const DeviceScale scale = w.Scale();
  if (n.kind == Kind::Frame) {
    r = scale.ToDevice(TRect{0, 0, w.Form().ClientWidth(), w.Form().ClientHeight()});
  } else {
    const std::vector<TAccessibleItem> items = ItemsOf(n);
    if (ItemGone(n, items)) return false;
    r = scale.ToDevice(items[n.index].Bounds);
  }
  if (coords == ATK_XY_WINDOW || (coords == ATK_XY_PARENT && n.kind == Kind::Item)) return true;
  int left = 0, top = 0;
  ::Window child;
  Display* dpy = S().x->Dpy();
  if (!XTranslateCoordinates(dpy, w.Xid(), DefaultRootWindow(dpy), 0, 0, &left, &top, &child)) return false;
  r = {r.Left + left, r.Top + top, r.Right + left, r.Bottom + top};
  return true;
}

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  TRect r{-1, -1, -1, -1};
  if (!Extents(NodeOf(component), coords, r)) r = {-1, -1, -1, -1};
  if (x) *x = r.Left;
  if (y) *y = r.Top;
  if (width) *width = r.Width();
  if (height) *height = r.Height();
}

// The item under a point, as the menu's own hit test sees it: in logical pixels.
AtkObject* RefAccessibleAtPoint(AtkComponent* component, gint x, gint y, AtkCoordType coords) {
  auto* object = reinterpret_cast<Object*>(component);
  const Node& n = *object->node;
  TRect frame;
  if (n.kind != Kind::Frame || !Extents(n, coords, frame) || !frame.Contains(x, y)) return nullptr;
  const TPoint at = n.window->Scale().ToLogical(TPoint{x - frame.Left, y - frame.Top});
  const std::vector<TAccessibleItem> items = ItemsOf(n);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].Bounds.Contains(at.x, at.y)) return RefChild(Atk(object), static_cast<gint>(i));
  }
  return nullptr;
}

void ComponentInit(gpointer iface, gpointer) {
  auto* c = static_cast<AtkComponentIface*>(iface);
  c->get_extents = GetExtents;
  c->ref_accessible_at_point = RefAccessibleAtPoint;
}

gint ActionCount(AtkAction* action) {
  const Node& n = NodeOf(action);
  return ItemGone(n, ItemsOf(n)) ? 0 : 1;
}

gboolean DoAction(AtkAction* action, gint i) {
  const Node& n = NodeOf(action);
  if (i != 0 || ItemGone(n, ItemsOf(n)) || !n.window->Form().Enabled() || !n.parent) return FALSE;
  State& s = S();
  if (s.actionFrame) g->object_unref(s.actionFrame);
  s.actionFrame = static_cast<Object*>(g->object_ref(n.parent));
  s.actionIndex = n.index;
  return TRUE;
}

const gchar* ActionName(AtkAction* action, gint i) { return i == 0 && ActionCount(action) ? "click" : nullptr; }

void ActionInit(gpointer iface, gpointer) {
  auto* a = static_cast<AtkActionIface*>(iface);
  a->do_action = DoAction;
  a->get_n_actions = ActionCount;
  a->get_name = ActionName;
}

GType RegisterType(const char* name, bool component, bool action, bool window) {
  GTypeInfo info{};
  info.class_size = sizeof(AtkObjectClass);
  info.class_init = ClassInit;
  info.instance_size = sizeof(Object);
  info.instance_init = InstanceInit;
  const GType type = g->type_register_static(g->object_get_type(), name, &info, static_cast<GTypeFlags>(0));
  const GInterfaceInfo componentInfo{ComponentInit, nullptr, nullptr};
  const GInterfaceInfo actionInfo{ActionInit, nullptr, nullptr};
  const GInterfaceInfo windowInfo{nullptr, nullptr, nullptr};
  if (component) g->type_add_interface_static(type, g->component_get_type(), &componentInfo);
  if (action) g->type_add_interface_static(type, g->action_get_type(), &actionInfo);
  if (window) g->type_add_interface_static(type, g->window_get_type(), &windowInfo);
  return type;
}

AtkObject* GetRoot() { return S().root ? Atk(S().root) : nullptr; }
const gchar* ToolkitName() { return "cdstart"; }
const gchar* ToolkitVersion() { return "1.0"; }

// The bridge's complaints about a missing or dead bus go nowhere: the menu runs without it.
void Discard(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

// Whether a program listens at a Unix socket (a path, or an abstract name). A name that does
// not fit an address is left for the bridge to judge.
bool Listens(const std::string& name, bool abstract) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  const std::size_t at = abstract ? 1 : 0;
  if (name.empty() || at + name.size() >= sizeof a.sun_path) return true;
  std::copy(name.begin(), name.end(), a.sun_path + at);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + name.size());
  const bool listens = connect(fd, reinterpret_cast<const sockaddr*>(&a), length) == 0 || errno == EAGAIN;
  close(fd);
  return listens;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A D-Bus address's value, its %XX escapes undone.
std::string Unescaped(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const int high = value[i] == '%' && i + 2 < value.size() ? HexDigit(value[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(value[i + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

// One address of a bus address list can be reached: a Unix socket where a bus listens, or an
// address of another kind, which the bridge knows better.
bool Reachable(const std::string& address) {
  if (address.rfind("unix:", 0) != 0) return true;
  std::size_t from = 5;
  while (from <= address.size()) {
    const std::size_t end = std::min(address.find(',', from), address.size());
    const std::string pair = address.substr(from, end - from);
    if (pair.rfind("path=", 0) == 0) return Listens(Unescaped(pair.substr(5)), false);
    if (pair.rfind("abstract=", 0) == 0) return Listens(Unescaped(pair.substr(9)), true);
    from = end + 1;
  }
  return true;
}

// A session bus is there to be found: named in the environment, or the user's bus in the
// runtime folder, and listening. Without one the bridge would have one started for it, for a
// reader that is not there; at a bus that is gone it would take its time to give up, and lose
// a little memory on the way.
bool SessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) {
    const std::string list = address;
    for (std::size_t from = 0; from <= list.size();) {
      const std::size_t end = std::min(list.find(';', from), list.size());
      if (end > from && Reachable(list.substr(from, end - from))) return true;
      from = end + 1;
    }
    return false;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  return Listens(std::string(runtime) + "/bus", false);
}

void Start() {
  State& s = S();
  s.tried = true;
  const char* off = std::getenv("NO_AT_BRIDGE");
  if ((off && std::string(off) == "1") || !SessionBus()) return;
  static Toolkit toolkit;
  if (!Load(toolkit)) return;
  g = &toolkit;
  for (const char* domain : {"dbind", "atk-bridge", "Atk", "GLib-GIO"}) {
    g->log_set_handler(domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                       Discard, nullptr);
  }
  s.context = g->main_context_default();
  g->main_context_acquire(s.context);
  applicationType = RegisterType("CdstartApplication", false, false, false);
  frameType = RegisterType("CdstartFrame", true, false, true);
  itemType = RegisterType("CdstartItem", true, true, false);
  s.root = MakeObject(applicationType, Kind::Application, nullptr, nullptr, 0);
  auto* util = static_cast<AtkUtilClass*>(g->type_class_ref(g->util_get_type()));
  util->get_root = GetRoot;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
  if (g->bridge_init(nullptr, nullptr) != 0) s.root = nullptr;
}

void Notify(Object* object, AtkStateType state, bool on) {
  g->notify_state_change(Atk(object), state, on ? TRUE : FALSE);
}

// The frames follow the program's windows: new ones are told to the reader, gone ones are cut
// off (a reader may still hold them), and a frame that is shown, hidden, activated or left
// says so.
void Follow() {
  State& s = S();
  Node& app = *s.root->node;
  const std::vector<FormWindow*>& windows = s.x->Windows();
  for (std::size_t i = 0; i < app.children.size();) {
    Object* frame = app.children[i];
    Node& n = *frame->node;
    if (std::find(windows.begin(), windows.end(), n.window) != windows.end()) {
      ++i;
      continue;
    }
    for (Object* item : n.children) {
      item->node->window = nullptr;
      item->node->parent = nullptr;
      if (s.focused == item) s.focused = nullptr;
      g->object_unref(item);
    }
    n.children.clear();
    n.window = nullptr;
    n.parent = nullptr;
    app.children.erase(app.children.begin() + static_cast<std::ptrdiff_t>(i));
    g->signal_emit_by_name(s.root, "children-changed::remove", static_cast<guint>(i), frame);
    Notify(frame, ATK_STATE_DEFUNCT, true);
    g->object_unref(frame);
  }
  for (FormWindow* w : windows) {
    const auto known = std::find_if(app.children.begin(), app.children.end(),
                                    [w](Object* f) { return f->node->window == w; });
    Object* frame = known != app.children.end() ? *known : nullptr;
    if (!frame) {
      frame = MakeObject(frameType, Kind::Frame, s.root, w, 0);
      app.children.push_back(frame);
      g->signal_emit_by_name(s.root, "children-changed::add", static_cast<guint>(app.children.size() - 1),
                             frame);
    }
    Node& n = *frame->node;
    const bool shown = w->Form().Visible();
    if (shown != n.shown) {
      n.shown = shown;
      Notify(frame, ATK_STATE_SHOWING, shown);
      Notify(frame, ATK_STATE_VISIBLE, shown);
    }
  }
  // Deactivation first, so that a reader hears the window that is active now last.
  for (int on = 0; on < 2; ++on) {
    for (Object* frame : app.children) {
      Node& n = *frame->node;
      const bool active = Active(*n.window);
      if (active == n.active || active != (on == 1)) continue;
      n.active = active;
      g->signal_emit_by_name(frame, active ? "activate" : "deactivate");
      Notify(frame, ATK_STATE_ACTIVE, active);
    }
  }
}

bool Running() { return g && S().root; }

}  // namespace

bool Wait(Connection& x, int timeout) {
  State& s = S();
  s.x = &x;
  if (!s.tried && s.idleSeen) Start();
  pollfd display{ConnectionNumber(x.Dpy()), POLLIN, 0};
  if (!Running()) {
    const int n = poll(&display, 1, timeout);
    if (n == 0) s.idleSeen = true;
    return n > 0;
  }
  Follow();
  gint priority = 0;
  g->main_context_prepare(s.context, &priority);
  gint wait = 0;
  gint count = 0;
  while ((count = g->main_context_query(s.context, priority, &wait, s.fds.data(),
                                       static_cast<gint>(s.fds.size()))) > static_cast<gint>(s.fds.size())) {
    s.fds.resize(static_cast<std::size_t>(count));
  }
  if (wait >= 0 && (timeout < 0 || wait < timeout)) timeout = wait;
  std::vector<pollfd> all(1 + static_cast<std::size_t>(count));
  all[0] = display;
  for (gint i = 0; i < count; ++i) {
    all[static_cast<std::size_t>(i) + 1] = {s.fds[static_cast<std::size_t>(i)].fd,
                                            static_cast<short>(s.fds[static_cast<std::size_t>(i)].events), 0};
  }
  const int ready = poll(all.data(), all.size(), timeout);
  for (gint i = 0; i < count; ++i) {
    s.fds[static_cast<std::size_t>(i)].revents =
        ready > 0 ? static_cast<gushort>(all[static_cast<std::size_t>(i) + 1].revents) : 0;
  }
  if (g->main_context_check(s.context, priority, s.fds.data(), count)) g->main_context_dispatch(s.context);
  return ready > 0 && all[0].revents != 0;
}

bool RunAction() {
  State& s = S();
  if (!s.actionFrame) return false;
  Object* frame = s.actionFrame;
  const int index = s.actionIndex;
  s.actionFrame = nullptr;
  FormWindow* w = frame->node->window;
  g->object_unref(frame);
  if (!w) return false;
  w->Form().AccessibleAction(index);
  return true;
}

void FocusChanged(FormWindow& w, int index) {
  State& s = S();
  if (!Running()) return;
  const auto& frames = s.root->node->children;
  const auto at = std::find_if(frames.begin(), frames.end(), [&w](Object* f) { return f->node->window == &w; });
  if (at == frames.end()) return;
  Object* item = index < 0 ? nullptr : Child(*at, index);
  if (item == s.focused || (!item && (!s.focused || s.focused->node->window != &w))) return;
  if (s.focused) {
    Notify(s.focused, ATK_STATE_SELECTED, false);
    Notify(s.focused, ATK_STATE_FOCUSED, false);
  }
  s.focused = item;
  if (!item) return;
  Notify(item, ATK_STATE_SELECTED, true);
  Notify(item, ATK_STATE_FOCUSED, true);
  g->focus_tracker_notify(Atk(item));
}

}  // namespace vcl::x11::readers

namespace vcl::x11 {

void FormWindow::AccessibleFocusChanged(int index) { readers::FocusChanged(*this, index); }

}  // namespace vcl::x11
