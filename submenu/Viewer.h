// The additional-software sub-menu: a second borderless menu window shown modally from the
// main window. Each activation re-reads its "viewer.ini" and arranges up to six entries; a
// 100 ms timer raises the frame under the pointer, or the one the keys selected while the
// pointer rests; a left-button press, Return or Space opens the raised entry or, on the close
// zone, ends the modal showing.
#pragma once

#include <array>
#include <memory>

#include "menu/KeySelection.h"
#include "platform/Vcl.h"
#include "submenu/SubMenuLayout.h"

class TViewerForm : public vcl::TForm {
 public:
  TViewerForm();

  vcl::TImage* imgBack;
  vcl::TBevel* BevelButtonClose;
  vcl::TLabel* lblInfo;
  vcl::TLabel* lblX;
  vcl::TLabel* lblY;
  std::array<vcl::TBevel*, 6> BevelButton{};     // BevelButton1 to BevelButton6
  std::array<vcl::TImage*, 6> imgPfeil{};        // imgPfeil1 to imgPfeil6
  std::array<vcl::TLabel*, 6> lblButtonText{};   // lblButtonText1 to lblButtonText6
  vcl::TLabel* lblDebugText1;
  vcl::TLabel* lblDebugText2;
  vcl::TTimer* Timer1;

  void FormCreate();
  void FormActivate();
  void ArrangeViewerEntries();
  void HideFrames();
  void Timer1Timer();
  void WndProc(vcl::TMessage& message) override;
  bool KeyPressed(int key) override;
  std::vector<vcl::TAccessibleItem> AccessibleItems() const override;
  void AccessibleAction(int index) override;
  int AccessibleFocus() const override;

 private:
  submenu::HoverInput HoverNow(int x, int y) const;
  void SelectZone(submenu::Zone zone);
  void PressFrames();

  menu::KeySelection<submenu::Zone> keys_;
  submenu::Zone shown_ = submenu::Zone::None;
  // A press lowered the frames and no tick has raised them since.
  bool lowered_ = false;
};

extern std::unique_ptr<TViewerForm> ViewerForm;
