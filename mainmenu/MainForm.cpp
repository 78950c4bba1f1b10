#include "mainmenu/MainForm.h"

#include <algorithm>

#include "assets/Assets.h"
#include "config/Settings.h"
#include "config/StartupPaths.h"
#include "launch/NeedfulThings.h"
#include "mainmenu/MainLayout.h"
#include "menu/CloseZone.h"
#include "menu/Count.h"
#include "menu/DebugStrip.h"
#include "platform/System.h"
#include "submenu/Viewer.h"
#include "sysinfo/About.h"

using namespace vcl;
using mainmenu::EscapeAmpersand;

std::unique_ptr<TMain> Main;

namespace {

const TFont kEntryFont = MakeFont("MS Sans Serif", 13, true, clWindowText);

void LoadBlob(TPicture& picture, assets::Blob blob) { picture.LoadFromJpegResource(blob.data, blob.size); }

void LoadMarker(TImage* image) {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  assets::ArrowMarker(w, h, rgb);
  image->Picture().Assign(w, h, std::move(rgb));
}

// A label as the form designer leaves it: flags first, then its font, its design caption
// and the place and size the design gives.
TLabel* MakeLabel(TForm& form, int left, int top, int width, int height, const TFont& font,
                  const std::string& caption, bool transparent, TColor color = clBtnFace) {
  TLabel* l = form.Make<TLabel>();
  l->SetTransparent(transparent);
  l->SetColor(color);
  l->Design(font, caption, left, top, width, height);
  return l;
}

TImage* MakeImage(TForm& form, int left, int top, int width, int height) {
  TImage* i = form.Make<TImage>();
  i->SetBounds(left, top, width, height);
  return i;
}

TBevel* MakeFrame(TForm& form, int left, int top, int width, int height) {
  TBevel* b = form.Make<TBevel>();
  b->SetBounds(left, top, width, height);
  return b;
}

void SetShown(TControl* c, mainmenu::FrameState s) {
  if (s == mainmenu::FrameState::Shown) c->Show();
  if (s == mainmenu::FrameState::Hidden) c->Hide();
}

}  // namespace

TMain::TMain() {
  SetCaption(Application.Title());
  SetBorderStyle(TBorderStyle::bsNone);
  SetPosition(TPosition::poScreenCenter);
  SetColor(clBtnFace);
  SetFont(MakeFont("MS Sans Serif", 13, false, clWindowText));
  SetClientWidth(584);
  SetClientHeight(422);
  {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    assets::IconPixels(w, h, rgb);
    Icon().Assign(w, h, std::move(rgb));
  }

  imgXtra = MakeImage(*this, 472, 432, 20, 20);
  imgZEMPA = MakeImage(*this, 448, 432, 20, 20);
  LoadBlob(imgZEMPA->Picture(), assets::ZempaPicture());
  imgPovane = MakeImage(*this, 424, 432, 20, 20);
  LoadBlob(imgPovane->Picture(), assets::PovanePicture());
  imgMeldor = MakeImage(*this, 400, 432, 20, 20);
  LoadBlob(imgMeldor->Picture(), assets::MeldorPicture());
  imgQUAREL = MakeImage(*this, 0, 0, 585, 425);
  imgQUAREL->SetCenter(true);
  LoadBlob(imgQUAREL->Picture(), assets::QuarelPicture());
  // The brand's picture is decoded beside the font set-up that the first label below starts,
  // which takes longer; ReadSettings shows it.
  if (const auto brand = mainmenu::BrandPicture(config::ReadBrandSetting(config::StartupIniPath()))) {
    BrandImage(*brand)->Picture().DecodeAside();
  }

  auto makeCaption = [this](int top, const char* name) {
    TLabel* l = Make<TLabel>();
    l->SetTransparent(true);
    l->SetWordWrap(true);
    l->Design(kEntryFont, name, 50, top, 203, 16);
    return l;
  };
  lblButtonText1 = makeCaption(97, "lblButtonText1");
  BevelButton1 = MakeFrame(*this, 26, 90, 245, 30);
  lblX = MakeLabel(*this, 2, 432, 22, 16, Font(), "lblX", false);
  lblY = MakeLabel(*this, 64, 432, 23, 16, Font(), "lblY", false);
  BevelButtonClose = MakeFrame(*this, 502, 284, 80, 20);
  lblVersionsnummer = Make<TLabel>();
  lblVersionsnummer->SetAlignment(TAlignment::taRightJustify);
  lblVersionsnummer->SetColor(clBtnHighlight);
  lblVersionsnummer->Design(MakeFont("Verdana", 9, false, cl3DDkShadow), "lblVersionsnummer", 492, 406, 85, 12);
  lblHotline = MakeLabel(*this, 304, 336, 51, 14, MakeFont("Arial", 11, true, clWindowText), "lblHotline", true);
  lblInfo = MakeLabel(*this, 304, 318, 28, 14, MakeFont("Arial", 11, false, clNavy), "lblInfo", false, clWhite);
  BevelButton2 = MakeFrame(*this, 26, 120, 245, 30);
  BevelButton3 = MakeFrame(*this, 26, 150, 245, 30);
  BevelButton4 = MakeFrame(*this, 26, 180, 245, 30);
  BevelButton5 = MakeFrame(*this, 26, 210, 245, 30);
  BevelButton6 = MakeFrame(*this, 26, 240, 245, 30);
  BevelExtra1 = MakeFrame(*this, 26, 270, 245, 18);
  for (int i = 0; i < 6; ++i) {
    imgPfeil[i] = MakeImage(*this, 32, 100 + 30 * i, 10, 10);
    LoadMarker(imgPfeil[i]);
  }
  imgExtra1 = MakeImage(*this, 32, 274, 10, 10);
  LoadMarker(imgExtra1);
  imgExtra2 = MakeImage(*this, 32, 292, 10, 10);
  LoadMarker(imgExtra2);
  lblButtonText2 = makeCaption(127, "lblButtonText2");
  lblButtonText3 = makeCaption(157, "lblButtonText3");
  lblButtonText4 = makeCaption(187, "lblButtonText4");
  lblButtonText5 = makeCaption(217, "lblButtonText5");
  lblButtonText6 = makeCaption(247, "lblButtonText6");
  lblButtonExtra1 = makeCaption(271, mainmenu::kCaptionDemo);
  lblButtonExtra1->SetBounds(50, 271, 117, 16);
  lblButtonExtra2 = makeCaption(289, mainmenu::kCaptionViewer);
  lblButtonExtra2->SetBounds(50, 289, 104, 16);
  BevelExtra2 = MakeFrame(*this, 26, 286, 245, 18);
  const TFont title = MakeFont("MS Sans Serif", 21, true, clGray);
  lblHeaderHigh = MakeLabel(*this, 20, 14, 136, 24, title, "lblHeaderHigh", true);
  lblHeaderLow = MakeLabel(*this, 20, 40, 130, 24, title, "lblHeaderLow", true);
  lblHeader = MakeLabel(*this, 20, 28, 92, 24, title, "lblHeader", true);
  const TFont contact = MakeFont("MS Sans Serif", 11, false, clWindowText);
  lblTel = MakeLabel(*this, 304, 352, 25, 13, contact, "lblTel", true);
  lblVersion = MakeLabel(*this, 24, 70, 71, 16, MakeFont("MS Sans Serif", 13, true, clWhite), "lblVersion", true);
  lblMail = MakeLabel(*this, 304, 368, 29, 13, contact, "lblMail", true);
  lblDebugText1 = MakeLabel(*this, 2, 458, 3, 16, MakeFont("MS Sans Serif", 13, false, clBlue), "", false);
  lblDebugText1->SetWordWrap(true);
  lblDebugText1->SetBounds(2, 458, 3, 16);
  lblDebugText2 = MakeLabel(*this, 1, 490, 3, 16, MakeFont("MS Sans Serif", 13, false, clMaroon), "", false);
  lblDebugText2->SetWordWrap(true);
  lblDebugText2->SetBounds(1, 490, 3, 16);
  lblLizenz = Make<TLabel>();
  lblLizenz->SetAlignment(TAlignment::taCenter);
  lblLizenz->SetLayout(TTextLayout::tlCenter);
  lblLizenz->SetColor(clWhite);
  lblLizenz->Design(MakeFont("Arial", 11, false, clGray), mainmenu::kCaptionLicence, 304, 385, 94, 14);
  BevelButtonLizenz = MakeFrame(*this, 300, 383, 110, 20);
  BevelButtonLizenz->SetShape(TBevelShape::bsSpacer);
  InfoButton = Make<TButton>();
  InfoButton->SetCaption("Info");
  // Wider where its caption's font draws wider than the designer's, at its right edge.
  const int infoWidth = std::max(25, InfoButton->FitWidth());
  InfoButton->SetBounds(581 - infoWidth, 432, infoWidth, 25);
  InfoButton->OnClick = [this] { InfoButtonClick(); };
  Timer1 = MakeTimer();
  Timer1->SetInterval(100);
  Timer1->OnTimer = [this] { Timer1Timer(); };

  frames_ = {BevelButton1, BevelButton2, BevelButton3, BevelButton4, BevelButton5, BevelButton6};
  captions_ = {lblButtonText1, lblButtonText2, lblButtonText3, lblButtonText4, lblButtonText5, lblButtonText6};
  OnCreate = [this] { FormCreate(); };
}

void TMain::FormCreate() {
  HideFrames();
  BevelButtonClose->Hide();
  BevelButtonLizenz->Hide();
  lblVersionsnummer->SetCaption(launch::GetVersionText());
  ReadSettings();
  ArrangeEntries();
  lblLizenz->SetLeft(305);
  TFont plain = lblLizenz->Font();
  plain.Underline = false;
  lblLizenz->SetFont(plain);
  if (!platform::FileExists(config::ProgramFolder() + "lizenz\\" + "lizenz.txt")) {
    BevelButtonLizenz->Hide();
    lblLizenz->Hide();
  }
}

void TMain::ReadSettings() {
  config::MainSettings& s = config::TheMainSettings();
  config::ReadMainSettings(config::StartupIniPath(), s);

  lblVersion->SetCaption(s.Version);
  lblTel->SetCaption(s.Tel);
  lblMail->SetCaption(s.Mail);
  lblHotline->SetCaption(s.Hotline);

  lblButtonExtra1->Hide();
  lblButtonExtra2->Hide();
  imgExtra1->Hide();
  imgExtra2->Hide();
  const bool demo = s.DemoSwitch == "on";
  lblButtonExtra1->SetVisible(demo);
  imgExtra1->SetVisible(demo);
  const bool viewer = s.ViewerSwitch == "on";
  lblButtonExtra2->SetVisible(viewer);
  imgExtra2->SetVisible(viewer);

  // The picture comes from the current working folder, not from beside the program.
  const std::optional<mainmenu::Brand> picture = mainmenu::BrandPicture(s.Back);
  if (picture == mainmenu::Brand::Custom) {
    imgXtra->Picture().LoadFromFile("xtra.jpg");
    imgXtra->PictureChanged();
  }

  for (TImage* img : {imgQUAREL, imgMeldor, imgPovane, imgZEMPA, imgXtra}) img->Hide();
  if (picture) {
    TImage* brand = BrandImage(*picture);
    brand->SetBounds(0, 0, 585, 425);
    brand->Show();
  }

  lblHeader->SetCaption(EscapeAmpersand(s.Header));
  lblHeaderHigh->SetCaption(EscapeAmpersand(s.Header));
  lblHeaderLow->SetCaption(EscapeAmpersand(s.Header2));
  if (s.Header.empty()) {
    const std::string title = mainmenu::DefaultTitle(s.Back);
    if (!title.empty()) lblHeader->SetCaption(title);
  }
  if (!s.Header2.empty()) {
    lblHeader->Hide();
    lblHeaderLow->Show();
    if (lblHeaderHigh->Caption().empty()) lblHeaderHigh->Hide();
  } else {
    lblHeaderHigh->Hide();
    lblHeaderLow->Hide();
  }
}

TImage* TMain::BrandImage(mainmenu::Brand brand) const {
  TImage* const pictures[] = {imgQUAREL, imgMeldor, imgPovane, imgZEMPA, imgXtra};  // by Brand
  return pictures[static_cast<int>(brand)];
}

void TMain::ArrangeEntries() {
  const config::MainSettings& s = config::TheMainSettings();
  if (auto n = menu::ExactCount(s.Anzahl)) {
    for (int i = 1; i <= 6; ++i) {
      if (i <= *n) {
        mainmenu::SlotPlace p = mainmenu::SlotPlaceFor(*n, i);
        frames_[i - 1]->SetBounds(26, p.FrameTop, 245, p.FrameHeight);
        imgPfeil[i - 1]->SetTop(p.MarkerTop);
        captions_[i - 1]->SetTop(p.CaptionTop);
        captions_[i - 1]->SetHeight(16);
      } else {
        frames_[i - 1]->Hide();
        imgPfeil[i - 1]->Hide();
        captions_[i - 1]->Hide();
      }
    }
  }
  for (TLabel* c : captions_) c->SetWidth(230);
  for (int i = 0; i < 6; ++i) captions_[i]->SetCaption(EscapeAmpersand(s.Entries[i].Name));
  const int v = mainmenu::WrapCountNumber(s.Anzahl);
  const int shift = menu::WrapShift(s.Anzahl);
  for (int i = 0; i < 6; ++i) {
    TLabel* c = captions_[i];
    c->SetWidth(230);
    mainmenu::CaptionBox box = mainmenu::WrapCaption(i + 1, c->Top(), c->Height(), v, shift);
    c->SetBounds(c->Left(), box.Top, c->Width(), box.Height);
  }
}

void TMain::HideFrames() {
  for (TBevel* f : frames_) f->Hide();
  BevelExtra1->Hide();
  BevelExtra2->Hide();
}

mainmenu::HoverInput TMain::HoverNow(int x, int y) const {
  const config::MainSettings& s = config::TheMainSettings();
  mainmenu::HoverInput in;
  in.X = x;
  in.Y = y;
  in.CountText = s.Anzahl;
  for (int i = 0; i < 6; ++i) in.HelpTexts[i] = s.Entries[i].Hilfstext;
  in.DemoOn = s.DemoSwitch == "on";
  in.ViewerOn = s.ViewerSwitch == "on";
  in.LicenceVisible = lblLizenz->Visible();
  return in;
}

void TMain::Timer1Timer() {
  const TPoint p = GetCursorPos();
  const int x = p.x - Left();
  const int y = p.y - Top();
  lblX->SetCaption("X = " + std::to_string(x));
  lblY->SetCaption("Y = " + std::to_string(y));
  lblY->SetLeft(menu::CoordinateLineLeft(64, lblX->BoundsRect().Right));

  const mainmenu::HoverInput in = HoverNow(x, y);
  const std::optional<mainmenu::MenuZone> selected = keys_.Held(p.x, p.y);
  // The pointer moved: the keys' place, the "Info" button among them, is the pointer's again.
  if (!selected && Focused() == InfoButton) SetFocus(nullptr);
  const mainmenu::HoverResult r = selected ? mainmenu::ShowZone(in, *selected) : mainmenu::TrackPointer(in);

  for (int i = 0; i < 6; ++i) SetShown(frames_[i], r.Slots[i]);
  SetShown(BevelExtra1, r.Demo);
  SetShown(BevelExtra2, r.Viewer);
  SetShown(BevelButtonClose, r.Close);
  lblInfo->SetCaption(r.Info);
  if (r.Licence != mainmenu::FrameState::Untouched) {
    const bool over = r.Licence == mainmenu::FrameState::Shown;
    SetShown(BevelButtonLizenz, r.Licence);
    TFont f = lblLizenz->Font();
    f.Underline = over;
    f.Color = over ? clBlue : clGray;
    lblLizenz->SetFont(f);
    Screen.SetCursor(over ? TCursor::crHandPoint : TCursor::crDefault);
  }
  const mainmenu::MenuZone now = mainmenu::ShownZone(r);
  lowered_ = false;
  if (now != shown_) {
    shown_ = now;
    if (now != mainmenu::MenuZone::None) AccessibleFocusChanged();
  }
}

void TMain::InfoButtonClick() { AboutForm->ShowModal(); }

void TMain::WndProc(TMessage& message) {
  // A move is met at once by the tick's own rules, so that the frame follows the pointer
  // within a frame; the tick stays for what only it sees (a pointer that left unreported).
  // After a press the moves wait for the tick: those that queued during a launch's pause
  // must not raise a frame for the presses queued behind them, which meet the lowered ones.
  if (message.Msg == MsgMouseMove && !lowered_) Timer1Timer();
  if (message.Msg == MsgLeftButtonDown) {
    // A press belongs to the pointer: a zone the keys selected gives way to the one under it.
    if (keys_.Drop()) Timer1Timer();
    PressFrames();
  }
  TForm::WndProc(message);
}

void TMain::PressFrames() {
  {
    const config::MainSettings& s = config::TheMainSettings();
    const std::string programFolder = config::ProgramFolder();
    std::string folder;
    std::string target;

    for (int i = 0; i < 6; ++i) {
      if (!frames_[i]->Visible()) continue;
      launch::LaunchPlan plan = launch::MainWindowRule(programFolder, s.Entries[i].Pfad, s.Entries[i].Datei);
      folder = plan.WorkingFolder;
      target = plan.Target;
      if (i == 0) lblDebugText1->SetCaption(folder);
      if (launch::CheckTarget(target)) {
        launch::LaunchTarget(target, plan.Parameters, folder, ShowNormal);
      }
      HideFrames();
    }

    if (BevelExtra1->Visible()) {
      folder = programFolder + "demo\\";
      target = folder + "setup.exe";
      if (!platform::FileExists(target)) {
        ShowMessage(
            "Die Demosoftware befindet sich nicht im Verzeichnis Demo. Setzten Sie sich bitte mit "
            "der Hotline in Verbindung.");
      } else {
        if (launch::CheckTarget(target)) {
          launch::LaunchTarget(target, config::DebugMode() ? "-d" : "", folder, ShowNormal);
        }
        HideFrames();
      }
    }

    if (BevelExtra2->Visible()) {
      const std::optional<std::string> subMenuFolder = launch::FindSubMenuFolder(
          [&](const std::string& file) { return platform::FileExists(programFolder + file); });
      // A look beyond the first folder hides the frames first.
      if (subMenuFolder != launch::kSubMenuFolders[0]) HideFrames();
      if (subMenuFolder) {
        lblInfo->Hide();
        config::SetSubMenuFolder(*subMenuFolder);
        ViewerForm->ShowModal();
        lblInfo->Show();
      } else {
        ShowMessage(
            "Die Zusatzsoftware befindet sich weder im Verzeichnis Viewer noch im Verzeichnis "
            "Zusatzsoftware. Setzten Sie sich bitte mit der Hotline in Verbindung.");
        HideFrames();
      }
      BevelButtonClose->Hide();
      BevelButtonLizenz->Hide();
    }

    if (BevelButtonClose->Visible()) Close();

    if (BevelButtonLizenz->Visible()) {
      launch::LaunchPlan plan = launch::MainWindowRule(programFolder, "lizenz", "");
      folder = plan.WorkingFolder;
      lblDebugText1->SetCaption(folder);
      target = folder + "lizenz.txt";
      if (launch::CheckTarget(target)) launch::LaunchTarget(target, "", folder, ShowNormal);
    }

    lblDebugText1->SetCaption("Pfad ***  " + folder);
    lblDebugText1->SetWidth(550);
    lblDebugText2->SetCaption("Pfad mit Datei ***  " + target);
    lblDebugText2->SetWidth(550);
    HideFrames();
    lowered_ = true;
  }
}

void TMain::SelectZone(mainmenu::MenuZone zone) {
  const TPoint p = GetCursorPos();
  keys_.Select(zone, p.x, p.y);
  Timer1Timer();
}

bool TMain::KeyPressed(int key) {
  const TPoint p = GetCursorPos();
  // In debug mode Tab and Shift+Tab also reach the "Info" button, after the close zone and
  // before the first entry; it takes Return and Space while it has the focus.
  if (InfoButton->Visible() && (key == KeyTab || key == KeyBackTab)) {
    const std::vector<mainmenu::MenuZone> order =
        mainmenu::ZoneOrder(HoverNow(p.x - Left(), p.y - Top()));
    const bool forward = key == KeyTab;
    if (Focused() == InfoButton) {
      SetFocus(nullptr);
      SelectZone(forward ? order.front() : order.back());
      return true;
    }
    if (!order.empty() && shown_ == (forward ? order.back() : order.front())) {
      SetFocus(InfoButton);
      SelectZone(mainmenu::MenuZone::None);
      return true;
    }
  }
  if (Focused() == InfoButton) SetFocus(nullptr);
  const auto action =
      menu::OnKey(key, KeyRepeated(), lowered_, mainmenu::ZoneOrder(HoverNow(p.x - Left(), p.y - Top())),
                  shown_, mainmenu::MenuZone::None, mainmenu::MenuZone::Close);
  if (!action) return false;
  SelectZone(action->zone);
  if (action->press) PressFrames();
  return true;
}

std::vector<TAccessibleItem> TMain::AccessibleItems() const {
  std::vector<TAccessibleItem> items;
  const mainmenu::HoverInput in = HoverNow(0, 0);
  for (mainmenu::MenuZone zone : mainmenu::ZoneOrder(in)) {
    TAccessibleItem item;
    item.Role = TAccessibleRole::MenuItem;
    item.Description = StripHotkey(mainmenu::ShowZone(in, zone).Info);
    switch (zone) {
      case mainmenu::MenuZone::Demo:
        item.Name = StripHotkey(lblButtonExtra1->Caption());
        item.Bounds = BevelExtra1->BoundsRect();
        break;
      case mainmenu::MenuZone::Viewer:
        item.Name = StripHotkey(lblButtonExtra2->Caption());
        item.Bounds = BevelExtra2->BoundsRect();
        break;
      case mainmenu::MenuZone::Licence:
        item.Name = StripHotkey(lblLizenz->Caption());
        item.Role = TAccessibleRole::Link;
        item.Bounds = BevelButtonLizenz->BoundsRect();
        break;
      case mainmenu::MenuZone::Close:
        item.Name = menu::kCloseCaption;
        item.Role = TAccessibleRole::PushButton;
        item.Bounds = BevelButtonClose->BoundsRect();
        break;
      default: {
        const int slot = static_cast<int>(zone) - static_cast<int>(mainmenu::MenuZone::Slot1);
        item.Name = StripHotkey(captions_[slot]->Caption());
        item.Bounds = frames_[slot]->BoundsRect();
      }
    }
    items.push_back(std::move(item));
  }
  return items;
}

void TMain::AccessibleAction(int index) {
  const std::vector<mainmenu::MenuZone> order = mainmenu::ZoneOrder(HoverNow(0, 0));
  // A closed window acts on nothing that a reader kept of it.
  if (!Visible() || !Enabled() || index < 0 || index >= static_cast<int>(order.size())) return;
  SelectZone(order[index]);
  PressFrames();
}

int TMain::AccessibleFocus() const {
  const std::vector<mainmenu::MenuZone> order = mainmenu::ZoneOrder(HoverNow(0, 0));
  const auto at = std::find(order.begin(), order.end(), shown_);
  return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}
