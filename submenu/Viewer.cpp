#include "submenu/Viewer.h"

#include <algorithm>

#include "assets/Assets.h"
#include "config/Settings.h"
#include "config/StartupPaths.h"
#include "launch/NeedfulThings.h"
#include "menu/DebugStrip.h"
#include "menu/CloseZone.h"
#include "menu/Count.h"
#include "submenu/SubMenuLayout.h"

using namespace vcl;

std::unique_ptr<TViewerForm> ViewerForm;

namespace {

TBevel* MakeFrame(TForm& form, int slot) {
  TBevel* b = form.Make<TBevel>();
  b->SetBounds(151, 100 + 32 * (slot - 1), 225, 32);
  return b;
}

TLabel* MakeCaption(TForm& form, int slot) {
  TLabel* l = form.Make<TLabel>();
  l->SetTransparent(true);
  l->SetWordWrap(true);
  l->Design(MakeFont("MS Sans Serif", 13, true, clWindowText), "lblButtonText1_123456789012", 174,
            submenu::CaptionTop(slot), 203, 16);
  return l;
}

TLabel* MakeDebugLine(TForm& form, int left, int top, TColor color) {
  TLabel* l = form.Make<TLabel>();
  l->SetWordWrap(true);
  l->Design(MakeFont("MS Sans Serif", 13, false, color), "", left, top, 3, 16);
  return l;
}

void SetShown(TControl* c, submenu::FrameState s) {
  if (s == submenu::FrameState::Shown) c->Show();
  if (s == submenu::FrameState::Hidden) c->Hide();
}

}  // namespace

TViewerForm::TViewerForm() {
  SetCaption("ViewerForm");
  SetBorderStyle(TBorderStyle::bsNone);
  SetPosition(TPosition::poMainFormCenter);
  SetColor(clBtnFace);
  SetFont(MakeFont("MS Sans Serif", 13, false, clWindowText));
  SetClientWidth(520);
  SetClientHeight(525);

  imgBack = Make<TImage>();
  imgBack->SetBounds(0, 0, 520, 380);
  imgBack->SetCenter(true);
  {
    assets::Blob blob = assets::SubMenuPicture();
    imgBack->Picture().LoadFromJpegResource(blob.data, blob.size);
  }
  BevelButtonClose = Make<TBevel>();
  BevelButtonClose->SetBounds(448, 302, 75, 20);
  lblInfo = Make<TLabel>();
  lblInfo->SetAutoSize(false);
  lblInfo->SetAlignment(TAlignment::taCenter);
  lblInfo->SetTransparent(true);
  lblInfo->SetFont(MakeFont("Arial", 11, false, clNavy));
  lblInfo->SetBounds(154, 302, 219, 20);
  lblX = Make<TLabel>();
  lblX->Design(Font(), "lblX", 6, 392, 22, 16);
  lblY = Make<TLabel>();
  lblY->Design(Font(), "lblY", 52, 392, 23, 16);
  for (int slot = 2; slot <= 5; ++slot) BevelButton[slot - 1] = MakeFrame(*this, slot);
  int marker_w = 0, marker_h = 0;
  std::vector<unsigned char> marker;
  assets::ArrowMarker(marker_w, marker_h, marker);
  for (int slot = 1; slot <= 6; ++slot) {
    TImage* img = Make<TImage>();
    img->SetBounds(156, 112 + 32 * (slot - 1), 10, 10);
    img->Picture().Assign(marker_w, marker_h, marker);
    imgPfeil[slot - 1] = img;
  }
  for (int slot = 6; slot >= 2; --slot) lblButtonText[slot - 1] = MakeCaption(*this, slot);
  BevelButton[5] = MakeFrame(*this, 6);
  BevelButton[0] = MakeFrame(*this, 1);
  lblButtonText[0] = MakeCaption(*this, 1);
  lblDebugText1 = MakeDebugLine(*this, 0, 414, clLime);
  lblDebugText2 = MakeDebugLine(*this, -1, 446, clRed);
  Timer1 = MakeTimer();
  Timer1->SetInterval(100);
  Timer1->OnTimer = [this] { Timer1Timer(); };

  OnCreate = [this] { FormCreate(); };
  OnActivate = [this] { FormActivate(); };
}

void TViewerForm::FormCreate() { HideFrames(); }

void TViewerForm::FormActivate() {
  config::ReadViewerSettings();
  ArrangeViewerEntries();
}

void TViewerForm::ArrangeViewerEntries() {
  const config::SubMenuSettings& s = config::TheSubMenuSettings();
  const int shown = menu::ShownSlots(s.Anzahl);
  const int shift = menu::WrapShift(s.Anzahl);
  // Hiding only: a slot hidden once stays hidden for the rest of the run.
  for (int i = shown; i < 6; ++i) BevelButton[i]->Hide();
  for (int i = shown; i < 6; ++i) imgPfeil[i]->Hide();
  for (int i = shown; i < 6; ++i) lblButtonText[i]->Hide();
  for (TLabel* c : lblButtonText) c->SetWidth(225);
  for (int i = 0; i < 6; ++i) lblButtonText[i]->SetTop(submenu::CaptionTop(i + 1));
  for (int i = 0; i < 6; ++i) lblButtonText[i]->SetCaption(s.Entries[i].Name);
  for (TLabel* c : lblButtonText) {
    c->SetWidth(225);
    if (c->Height() > 16) c->SetBounds(c->Left(), c->Top() - shift, c->Width(), 30);
  }
}

void TViewerForm::HideFrames() {
  for (TBevel* b : BevelButton) b->Hide();
}

submenu::HoverInput TViewerForm::HoverNow(int x, int y) const {
  const config::SubMenuSettings& s = config::TheSubMenuSettings();
  submenu::HoverInput in;
  in.X = x;
  in.Y = y;
  in.CountText = s.Anzahl;
  for (int i = 0; i < 6; ++i) in.HelpTexts[i] = s.Entries[i].Hilfstext;
  return in;
}

void TViewerForm::Timer1Timer() {
  const TPoint p = GetCursorPos();
  const int x = p.x - Left();
  const int y = p.y - Top();
  lblX->SetCaption("X = " + std::to_string(x));
  lblY->SetCaption("Y = " + std::to_string(y));
  lblY->SetLeft(menu::CoordinateLineLeft(52, lblX->BoundsRect().Right));
  const submenu::HoverInput in = HoverNow(x, y);
  const std::optional<submenu::Zone> selected = keys_.Held(p.x, p.y);
  const submenu::HoverResult r = selected ? submenu::ShowZone(in, *selected) : submenu::TrackPointer(in);

  for (int i = 0; i < 6; ++i) SetShown(BevelButton[i], r.Slots[i]);
  SetShown(BevelButtonClose, r.Close);
  lblInfo->SetCaption(r.Info);
  const submenu::Zone now = submenu::ShownZone(r);
  lowered_ = false;
  if (now != shown_) {
    shown_ = now;
    if (now != submenu::Zone::None) AccessibleFocusChanged();
  }
}

void TViewerForm::WndProc(TMessage& message) {
  // A move is met at once by the tick's own rules, as in the main window, and after a press
  // only once a tick has come.
  if (message.Msg == MsgMouseMove && !lowered_) Timer1Timer();
  if (message.Msg == MsgLeftButtonDown) {
    // A press belongs to the pointer: a zone the keys selected gives way to the one under it.
    if (keys_.Drop()) Timer1Timer();
    PressFrames();
  }
  TForm::WndProc(message);
}

void TViewerForm::PressFrames() {
  {
    std::string folder;
    std::string target;
    const config::SubMenuSettings& s = config::TheSubMenuSettings();
    for (int i = 0; i < 6; ++i) {
      if (!BevelButton[i]->Visible()) continue;
      launch::LaunchPlan plan = launch::SubMenuRule(config::ProgramFolder(), config::SubMenuFolder(),
                                                    s.Entries[i].Pfad, s.Entries[i].Datei);
      folder = plan.WorkingFolder;
      target = plan.Target;
      if (launch::CheckTarget(target)) launch::LaunchTarget(target, "", folder, ShowNormal);
      HideFrames();
    }
    if (BevelButtonClose->Visible()) Close();
    lblDebugText1->SetCaption("Pfad *** " + folder);
    lblDebugText1->SetWidth(500);
    lblDebugText2->SetCaption("Pfad mit Datei *** " + target);
    lblDebugText2->SetWidth(500);
    HideFrames();
    lowered_ = true;
  }
}

void TViewerForm::SelectZone(submenu::Zone zone) {
  const TPoint p = GetCursorPos();
  keys_.Select(zone, p.x, p.y);
  Timer1Timer();
}

bool TViewerForm::KeyPressed(int key) {
  const auto action =
      menu::OnKey(key, KeyRepeated(), lowered_, submenu::ZoneOrder(HoverNow(0, 0)), shown_,
                  submenu::Zone::None, submenu::Zone::Close);
  if (!action) return false;
  SelectZone(action->zone);
  if (action->press) PressFrames();
  return true;
}

std::vector<TAccessibleItem> TViewerForm::AccessibleItems() const {
  std::vector<TAccessibleItem> items;
  const submenu::HoverInput in = HoverNow(0, 0);
  for (submenu::Zone zone : submenu::ZoneOrder(in)) {
    TAccessibleItem item;
    item.Description = submenu::ShowZone(in, zone).Info;
    if (zone == submenu::Zone::Close) {
      item.Name = menu::kCloseCaption;
      item.Role = TAccessibleRole::PushButton;
      item.Bounds = BevelButtonClose->BoundsRect();
    } else {
      const int slot = static_cast<int>(zone) - static_cast<int>(submenu::Zone::Slot1);
      item.Name = StripHotkey(lblButtonText[slot]->Caption());
      item.Role = TAccessibleRole::MenuItem;
      item.Bounds = BevelButton[slot]->BoundsRect();
    }
    items.push_back(std::move(item));
  }
  return items;
}

void TViewerForm::AccessibleAction(int index) {
  const std::vector<submenu::Zone> order = submenu::ZoneOrder(HoverNow(0, 0));
  // A closed window acts on nothing that a reader kept of it.
  if (!Visible() || !Enabled() || index < 0 || index >= static_cast<int>(order.size())) return;
  SelectZone(order[index]);
  PressFrames();
}

int TViewerForm::AccessibleFocus() const {
  const std::vector<submenu::Zone> order = submenu::ZoneOrder(HoverNow(0, 0));
  const auto at = std::find(order.begin(), order.end(), shown_);
  return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}
