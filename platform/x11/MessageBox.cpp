#include "platform/x11/MessageBox.h"

#include <algorithm>

#include "platform/Backend.h"

namespace vcl::x11 {
namespace {

constexpr int kMargin = 12;
constexpr int kGap = 14;  // between the text and the button
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMinClientWidth = 150;

// The box's text. Unlike a label it shows "&" as written: the texts are messages, often
// with paths in them, not captions with mnemonics.
class MessageText : public TControl {
 public:
  explicit MessageText(TForm& owner) : TControl(owner) {}
  std::string text;
  TextFlags flags{false, false, TAlignment::taLeftJustify, TTextLayout::tlTop};
  void Paint(Canvas& canvas) override {
    canvas.WriteText(text, Owner().Font(), BoundsRect(), flags);
  }
};

}  // namespace

MessageForm::MessageForm(const std::string& text, const std::string& title, const TForm* owner) {
  SetCaption(title);
  SetBorderStyle(TBorderStyle::bsDialog);
  SetPosition(TPosition::poDesigned);

  auto* label = Make<MessageText>();
  label->text = text;
  TextSize size = backend::MeasureText(text, Font(), 0, label->flags);
  // Very long lines wrap at blanks so that the box stays on the screen.
  const int widest = std::max(kMinClientWidth, Screen.MonitorOf(owner).Bounds.Width() * 3 / 4) - 2 * kMargin;
  if (size.Width > widest) {
    label->flags.WordWrap = true;
    size = backend::MeasureText(text, Font(), widest, label->flags);
  }
  label->SetBounds(kMargin, kMargin, size.Width, size.Height);

  const int width = std::max(kMinClientWidth, size.Width + 2 * kMargin);
  const int buttonTop = kMargin + size.Height + kGap;
  auto* ok = Make<TButton>();
  ok->SetCaption("OK");
  ok->SetBounds((width - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight);
  ok->OnClick = [this] { Close(); };
  SetFocus(ok);

  SetClientWidth(width);
  SetClientHeight(buttonTop + kButtonHeight + kMargin);
  const TPoint place = MessageBoxPlace(owner, ClientWidth(), ClientHeight());
  SetLeft(place.x);
  SetTop(place.y);
}

}  // namespace vcl::x11

namespace vcl::backend {

// The box is hidden by its OK button, Enter, Space, Escape or its close box (the form's Close).
void ShowMessageBox(const std::string& text, const std::string& title, const TForm* owner) {
  x11::MessageForm box(text, title, owner);
  box.Show();
  Application.RunNested([&box] { return !box.Visible(); });
}

}  // namespace vcl::backend
