// The "Information" dialog: fifteen facts about the computer and its user in a two-column
// grid, gathered afresh each time the dialog is shown (FormActivate); a one-second timer keeps
// the clock and uptime rows moving (Timer1Timer), from the dialog's creation on, whether it is
// shown or not. Reached from the main window's "Info" button in debug mode.
#pragma once

#include <memory>
#include <string>

#include "platform/SysInfo.h"
#include "platform/Vcl.h"

// The running operating system in one line, for the "Betriebssystem" row.
std::string GetOSDescription();
// Whether the running process holds administrator rights, for the "Administrator" row.
bool IsAdministrator();
// Every fact of the dialog's rows, as of now: the system's, the screen's (unless withScreen is
// false: the author's tool may run where there is no screen), the description and the
// administrator answer. Each call asks the system again.
platform::SystemFacts GatherFacts(bool withScreen = true);

class TAboutForm : public vcl::TForm {
 public:
  TAboutForm();

  vcl::TStringGrid* StringGrid1;
  vcl::TButton* Button1;
  vcl::TTimer* Timer1;

  void FormActivate();
  void Timer1Timer();
  void Button1Click();
  // Escape closes the dialog as its button does.
  bool KeyPressed(int key) override;
};

extern std::unique_ptr<TAboutForm> AboutForm;
