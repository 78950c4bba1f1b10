// The screen reader's view of a form window: an MSAA object answering WM_GETOBJECT, whose
// children are the form's accessible items (TForm::AccessibleItems).
#pragma once

#include "platform/Vcl.h"
#include "platform/windows/Win32.h"

namespace win32 {

// Posted to a form window to run an item's default action outside the reader's call.
constexpr UINT kAccessibleActionMessage = WM_APP + 1;

class FormAccessible;

// Owned by the form window: made on the first request, cut off from the form when the window
// goes, while readers may still hold it.
class AccessibleLink {
 public:
  AccessibleLink() = default;
  ~AccessibleLink();
  AccessibleLink(const AccessibleLink&) = delete;
  AccessibleLink& operator=(const AccessibleLink&) = delete;

  // The answer to WM_GETOBJECT (its wParam and lParam) for the form's window.
  LRESULT Answer(vcl::TForm& form, HWND hwnd, WPARAM wp, LPARAM lp);
  // Tells readers that item `index` (0-based, -1 for none) is now the selected one.
  static void FocusChanged(HWND hwnd, int index);

 private:
  FormAccessible* object_ = nullptr;
};

}  // namespace win32
