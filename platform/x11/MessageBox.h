// The message box of ShowMessage, built from the framework's own form and push button.
#pragma once

#include <string>

#include "platform/Vcl.h"

namespace vcl::x11 {

// A dialog with the text as written ("&" drawn as it stands; CR, LF and CR LF break lines)
// and one OK button, sized to its text and placed over its owner (MessageBoxPlace). Its window
// is recognised by this type: it stays above the others and alone takes input while it is open.
class MessageForm : public TForm {
 public:
  MessageForm(const std::string& text, const std::string& title, const TForm* owner);
};

}  // namespace vcl::x11
