#include "platform/win32/Accessible.h"

#include <oleacc.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/Draw.h"

namespace win32 {
namespace {

// The accessibility libraries are loaded when a reader first asks, from the system folder
// only: a program started from a CD must not pick up a DLL of the same name beside it, and a
// menu that no reader looks at pays nothing at start-up.
struct Libraries {
  decltype(&::LresultFromObject) resultFromObject = nullptr;
  decltype(&::AccessibleObjectFromWindow) objectFromWindow = nullptr;
  decltype(&::SysAllocStringLen) allocString = nullptr;
  bool Ready() const { return resultFromObject && objectFromWindow && allocString && apartment; }
  bool apartment = false;  // the GUI thread is a single-threaded COM apartment
};

HMODULE LoadSystemLibrary(const char* name) {
  char path[MAX_PATH];
  const UINT n = ::GetSystemDirectoryA(path, MAX_PATH);
  if (n == 0 || n + std::strlen(name) + 2 > MAX_PATH) return nullptr;
  std::string full(path, n);
  full += '\\';
  full += name;
  return ::LoadLibraryA(full.c_str());
}

template <class F>
F Lookup(HMODULE module, const char* name) {
  // The cast from the generic FARPROC to the function's own type is how GetProcAddress is used.
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

const Libraries& Libs() {
  static const Libraries libs = [] {
    Libraries l;
    HMODULE acc = LoadSystemLibrary("oleacc.dll");
    HMODULE aut = LoadSystemLibrary("oleaut32.dll");
    // A reader in another process calls in through COM, whose calls this thread's message
    // loop then delivers.
    auto initialize = Lookup<decltype(&::CoInitialize)>(LoadSystemLibrary("ole32.dll"), "CoInitialize");
    l.apartment = initialize && SUCCEEDED(initialize(nullptr));
    l.resultFromObject = Lookup<decltype(l.resultFromObject)>(acc, "LresultFromObject");
    l.objectFromWindow = Lookup<decltype(l.objectFromWindow)>(acc, "AccessibleObjectFromWindow");
    l.allocString = Lookup<decltype(l.allocString)>(aut, "SysAllocStringLen");
    return l;
  }();
  return libs;
}

void Clear(VARIANT* v) {
  std::memset(v, 0, sizeof *v);
  v->vt = VT_EMPTY;
}

// Children are numbered from 1; CHILDID_SELF (0) is the window's client area itself.
bool ChildOf(const VARIANT& v, LONG& child) {
  if (v.vt != VT_I4) return false;
  child = v.lVal;
  return true;
}

BSTR Text(const std::string& ansi) {
  if (ansi.empty()) return nullptr;
  const int n = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
  return Libs().allocString(wide.data(), static_cast<UINT>(wide.size()));
}

HRESULT Give(BSTR* out, const std::string& text) {
  if (!out) return E_INVALIDARG;
  *out = Text(text);
  return *out ? S_OK : S_FALSE;
}

LONG RoleOf(vcl::TAccessibleRole role) {
  switch (role) {
    case vcl::TAccessibleRole::MenuItem: return ROLE_SYSTEM_MENUITEM;
    case vcl::TAccessibleRole::Link: return ROLE_SYSTEM_LINK;
    case vcl::TAccessibleRole::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case vcl::TAccessibleRole::StaticText: break;
  }
  return ROLE_SYSTEM_STATICTEXT;
}

// The name of each role's default action, as a reader speaks it.
const char* ActionOf(vcl::TAccessibleRole role) {
  switch (role) {
    case vcl::TAccessibleRole::MenuItem: return "Ausf\xFChren";
    case vcl::TAccessibleRole::Link: return "\xD6" "ffnen";
    case vcl::TAccessibleRole::PushButton: return "Dr\xFC" "cken";
    case vcl::TAccessibleRole::StaticText: break;
  }
  return "";
}

}  // namespace

class FormAccessible final : public IAccessible {
 public:
  FormAccessible(vcl::TForm& form, HWND hwnd) : form_(&form), hwnd_(hwnd) {}
  FormAccessible(const FormAccessible&) = delete;
  FormAccessible& operator=(const FormAccessible&) = delete;
  void Disconnect() { form_ = nullptr; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = ::InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: readers use the IAccessible members directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!form_) return RPC_E_DISCONNECTED;
    return Libs().objectFromWindow(hwnd_, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                        reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (!count) return E_POINTER;
    if (!form_) return RPC_E_DISCONNECTED;
    *count = static_cast<LONG>(form_->AccessibleItems().size());
    return S_OK;
  }
  // The children are plain elements of this object, not objects of their own.
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    LONG id = 0;
    if (!form_) return RPC_E_DISCONNECTED;
    return Item(child, id) >= 0 || id == CHILDID_SELF ? S_FALSE : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return Describe(child, name, [this](const vcl::TAccessibleItem* item) {
      return item ? item->Name : form_->Caption();
    });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return Describe(child, value, [](const vcl::TAccessibleItem* item) { return item ? item->Value : ""; });
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return Describe(child, description,
                    [](const vcl::TAccessibleItem* item) { return item ? item->Description : ""; });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    Clear(role);
    if (!form_) return RPC_E_DISCONNECTED;
    LONG id = 0;
    const int index = Item(child, id);
    if (index < 0 && id != CHILDID_SELF) return E_INVALIDARG;
    role->vt = VT_I4;
    role->lVal = index < 0 ? ROLE_SYSTEM_CLIENT : RoleOf(form_->AccessibleItems()[index].Role);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_POINTER;
    Clear(state);
    if (!form_) return RPC_E_DISCONNECTED;
    LONG id = 0;
    const int index = Item(child, id);
    if (index < 0 && id != CHILDID_SELF) return E_INVALIDARG;
    LONG s = STATE_SYSTEM_FOCUSABLE;
    if (index >= 0) {
      s |= STATE_SYSTEM_SELECTABLE;
      if (form_->AccessibleFocus() == index) s |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED | STATE_SYSTEM_HOTTRACKED;
    } else if (::GetFocus() == hwnd_) {
      s |= STATE_SYSTEM_FOCUSED;
    }
    if (!form_->Enabled()) s |= STATE_SYSTEM_UNAVAILABLE;
    // A closed window lives on hidden; what a reader kept of it is there no more.
    if (!form_->Visible()) s |= STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE;
    state->vt = VT_I4;
    state->lVal = s;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override { return Nothing(help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    if (topic) *topic = 0;
    return Nothing(file);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override { return Nothing(shortcut); }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return Selected(focus); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override { return Selected(selection); }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return Describe(child, action, [](const vcl::TAccessibleItem* item) {
      return std::string(item ? ActionOf(item->Role) : "");
    });
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    if (!form_) return RPC_E_DISCONNECTED;
    LONG id = 0;
    const int index = Item(child, id);
    if (index < 0 && id != CHILDID_SELF) return E_INVALIDARG;
    RECT r{};
    if (index < 0) {
      ::GetClientRect(hwnd_, &r);
    } else {
      // The items are in the form's logical pixels; the reader is told device pixels.
      const vcl::TRect b = ScaleOf(hwnd_).ToDevice(form_->AccessibleItems()[index].Bounds);
      r = {b.Left, b.Top, b.Right, b.Bottom};
    }
    POINT origin{r.left, r.top};
    ::ClientToScreen(hwnd_, &origin);
    *left = origin.x;
    *top = origin.y;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!end) return E_POINTER;
    Clear(end);
    if (!form_) return RPC_E_DISCONNECTED;
    LONG id = 0;
    const int index = Item(start, id);
    if (index < 0 && id != CHILDID_SELF) return E_INVALIDARG;
    const LONG count = static_cast<LONG>(form_->AccessibleItems().size());
    LONG to = 0;
    if (index < 0 && direction == NAVDIR_FIRSTCHILD) to = 1;
    if (index < 0 && direction == NAVDIR_LASTCHILD) to = count;
    if (index >= 0 && (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN)) to = index + 2;
    if (index >= 0 && (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP)) to = index;
    if (to < 1 || to > count) return S_FALSE;
    end->vt = VT_I4;
    end->lVal = to;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override {
    if (!hit) return E_POINTER;
    Clear(hit);
    if (!form_) return RPC_E_DISCONNECTED;
    POINT p{x, y};
    ::ScreenToClient(hwnd_, &p);
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    if (!::PtInRect(&client, p)) return S_FALSE;
    hit->vt = VT_I4;
    hit->lVal = CHILDID_SELF;
    const vcl::TPoint at = ScaleOf(hwnd_).ToLogical(vcl::TPoint{p.x, p.y});
    const std::vector<vcl::TAccessibleItem> items = form_->AccessibleItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].Bounds.Contains(at.x, at.y)) {
        hit->lVal = static_cast<LONG>(i + 1);
        break;
      }
    }
    return S_OK;
  }
  // Runs later, from the window's own queue: the action may pause or open a modal window,
  // which must not hold the reader's call.
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!form_) return RPC_E_DISCONNECTED;
    LONG id = 0;
    const int index = Item(child, id);
    if (index < 0) return id == CHILDID_SELF ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    if (!form_->Enabled() || !form_->Visible()) return E_FAIL;
    return ::PostMessageA(hwnd_, kAccessibleActionMessage, static_cast<WPARAM>(index), 0) ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~FormAccessible() = default;

  // The 0-based item a child id names, or -1 (then `id` tells whether it was CHILDID_SELF).
  int Item(const VARIANT& child, LONG& id) const {
    id = -1;
    if (!ChildOf(child, id)) return -1;
    const LONG count = static_cast<LONG>(form_->AccessibleItems().size());
    return id >= 1 && id <= count ? static_cast<int>(id - 1) : -1;
  }

  template <class Get>
  HRESULT Describe(const VARIANT& child, BSTR* out, Get get) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!form_) return RPC_E_DISCONNECTED;
    LONG id = 0;
    const int index = Item(child, id);
    if (index < 0 && id != CHILDID_SELF) return E_INVALIDARG;
    if (index < 0) return Give(out, get(nullptr));
    const std::vector<vcl::TAccessibleItem> items = form_->AccessibleItems();
    return Give(out, get(&items[index]));
  }

  static HRESULT Nothing(BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return S_FALSE;
  }

  HRESULT Selected(VARIANT* out) {
    if (!out) return E_POINTER;
    Clear(out);
    if (!form_) return RPC_E_DISCONNECTED;
    const int index = form_->AccessibleFocus();
    if (index < 0 && ::GetFocus() != hwnd_) return S_FALSE;
    out->vt = VT_I4;
    out->lVal = index < 0 ? CHILDID_SELF : index + 1;
    return S_OK;
  }

  vcl::TForm* form_;
  HWND hwnd_;
  LONG refs_ = 1;
};

AccessibleLink::~AccessibleLink() {
  if (object_) {
    object_->Disconnect();
    object_->Release();
  }
}

LRESULT AccessibleLink::Answer(vcl::TForm& form, HWND hwnd, WPARAM wp, LPARAM lp) {
  if (static_cast<LONG>(lp) != OBJID_CLIENT || !Libs().Ready()) return ::DefWindowProcA(hwnd, WM_GETOBJECT, wp, lp);
  if (!object_) object_ = new FormAccessible(form, hwnd);
  return Libs().resultFromObject(__uuidof(IAccessible), wp, object_);
}

void AccessibleLink::FocusChanged(HWND hwnd, int index) {
  if (index < 0) return;
  const LONG child = index + 1;
  ::NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, child);
  ::NotifyWinEvent(EVENT_OBJECT_SELECTION, hwnd, OBJID_CLIENT, child);
}

}  // namespace win32
