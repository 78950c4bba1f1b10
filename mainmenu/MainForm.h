// The main menu window: a borderless branded picture with up to six entries, two extra
// entries, the support lines, the version, a close zone and the licence link. It is composed
// once from the start-up configuration file (FormCreate); a 100 ms timer raises the frame of
// the zone under the pointer, or of the zone the keys selected while the pointer rests
// (Timer1Timer); a left-button press, Return or Space acts on the raised frames (PressFrames).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "menu/KeySelection.h"
#include "mainmenu/MainLayout.h"
#include "platform/Vcl.h"

class TMain : public vcl::TForm {
 public:
  TMain();

  // Controls, in drawing order (later ones on top).
  vcl::TImage* imgXtra;
  vcl::TImage* imgZEMPA;
  vcl::TImage* imgPovane;
  vcl::TImage* imgMeldor;
  vcl::TImage* imgQUAREL;
  vcl::TLabel* lblButtonText1;
  vcl::TBevel* BevelButton1;
  vcl::TLabel* lblX;
  vcl::TLabel* lblY;
  vcl::TBevel* BevelButtonClose;
  vcl::TLabel* lblVersionsnummer;
  vcl::TLabel* lblHotline;
  vcl::TLabel* lblInfo;
  vcl::TBevel* BevelButton2;
  vcl::TBevel* BevelButton3;
  vcl::TBevel* BevelButton4;
  vcl::TBevel* BevelButton5;
  vcl::TBevel* BevelButton6;
  vcl::TBevel* BevelExtra1;
  std::array<vcl::TImage*, 6> imgPfeil{};
  vcl::TImage* imgExtra1;
  vcl::TImage* imgExtra2;
  vcl::TLabel* lblButtonText2;
  vcl::TLabel* lblButtonText3;
  vcl::TLabel* lblButtonText4;
  vcl::TLabel* lblButtonText5;
  vcl::TLabel* lblButtonText6;
  vcl::TLabel* lblButtonExtra1;
  vcl::TLabel* lblButtonExtra2;
  vcl::TBevel* BevelExtra2;
  vcl::TLabel* lblHeaderHigh;
  vcl::TLabel* lblHeaderLow;
  vcl::TLabel* lblHeader;
  vcl::TLabel* lblTel;
  vcl::TLabel* lblVersion;
  vcl::TLabel* lblMail;
  vcl::TLabel* lblDebugText1;
  vcl::TLabel* lblDebugText2;
  vcl::TLabel* lblLizenz;
  vcl::TBevel* BevelButtonLizenz;
  vcl::TButton* InfoButton;
  vcl::TTimer* Timer1;

  // Slot i (0-based) of the menu: its hover frame and caption.
  vcl::TBevel* SlotFrame(int i) const { return frames_[i]; }
  vcl::TLabel* SlotCaption(int i) const { return captions_[i]; }

  void FormCreate();
  void ReadSettings();
  void ArrangeEntries();
  void HideFrames();
  void Timer1Timer();
  void InfoButtonClick();
  void WndProc(vcl::TMessage& message) override;
  bool KeyPressed(int key) override;
  std::vector<vcl::TAccessibleItem> AccessibleItems() const override;
  void AccessibleAction(int index) override;
  int AccessibleFocus() const override;

 private:
  // The picture of a brand, the author's own ("xtra.jpg") among them.
  vcl::TImage* BrandImage(mainmenu::Brand brand) const;
  mainmenu::HoverInput HoverNow(int x, int y) const;
  // Selects a zone as a key does and shows it at once, through the tick.
  void SelectZone(mainmenu::MenuZone zone);
  // What a press does: acts on the frames raised now.
  void PressFrames();

  menu::KeySelection<mainmenu::MenuZone> keys_;
  mainmenu::MenuZone shown_ = mainmenu::MenuZone::None;
  // A press lowered the frames and no tick has raised them since.
  bool lowered_ = false;
  std::array<vcl::TBevel*, 6> frames_{};
  std::array<vcl::TLabel*, 6> captions_{};
};

extern std::unique_ptr<TMain> Main;
