#include "sysinfo/About.h"

#include "platform/System.h"
#include "sysinfo/InfoRows.h"
#include "sysinfo/OsDescription.h"

using namespace vcl;

std::unique_ptr<TAboutForm> AboutForm;

std::string GetOSDescription() { return sysinfo::DescribeOs(platform::QueryOsVersion()); }

bool IsAdministrator() { return sysinfo::IsAdministratorFrom(platform::QueryAdministrator()); }

platform::SystemFacts GatherFacts(bool withScreen) {
  platform::SystemFacts facts = platform::GatherSystemFacts();
  if (withScreen) {
    // The resolution of the monitor that shows the menu, in its own pixels, whatever the scale.
    const TMonitor monitor = Screen.MonitorOf(Application.MainForm());
    facts.ScreenWidth = monitor.PixelWidth;
    facts.ScreenHeight = monitor.PixelHeight;
    facts.BitsPerPixel = Screen.BitsPerPixel();
  }
  facts.OSDescription = GetOSDescription();
  facts.Administrator = IsAdministrator();
  return facts;
}

TAboutForm::TAboutForm() {
  SetCaption("Information");
  SetBorderStyle(TBorderStyle::bsDialog);
  SetPosition(TPosition::poMainFormCenter);
  SetClientWidth(540);
  SetClientHeight(341);
  SetColor(clBtnFace);
  // Set before the controls are made: they take the form's font.
  TFont font;
  font.Name = "MS Sans Serif";
  font.Size = 11;
  font.Color = clWindowText;
  SetFont(font);

  StringGrid1 = Make<TStringGrid>();
  StringGrid1->SetBounds(0, 2, 535, 293);
  StringGrid1->SetColCount(2);
  StringGrid1->SetRowCount(sysinfo::kRowCount);
  StringGrid1->SetDefaultRowHeight(18);
  StringGrid1->SetFont(font);

  Button1 = Make<TButton>();
  Button1->SetBounds(212, 302, 149, 25);
  Button1->SetCaption("&Schliessen");
  Button1->SetFont(font);
  Button1->OnClick = [this] { Button1Click(); };

  Timer1 = MakeTimer();
  Timer1->OnTimer = [this] { Timer1Timer(); };

  OnActivate = [this] { FormActivate(); };
}

void TAboutForm::FormActivate() {
  StringGrid1->SetColWidth(0, 200);
  StringGrid1->SetColWidth(1, 2000);
  const auto rows = sysinfo::FillRows(GatherFacts(), platform::FormatLongTime);
  for (int row = 0; row < sysinfo::kRowCount; ++row) {
    StringGrid1->SetCell(0, row, rows[row].first);
    StringGrid1->SetCell(1, row, rows[row].second);
  }
}

void TAboutForm::Timer1Timer() {
  StringGrid1->SetCell(1, sysinfo::kTimeRow, platform::FormatLongTime(platform::LocalTimeOfDay()));
  StringGrid1->SetCell(1, sysinfo::kUptimeRow, sysinfo::TickText(platform::GetTickCount()));
}

void TAboutForm::Button1Click() { Close(); }

bool TAboutForm::KeyPressed(int key) {
  if (key != KeyEscape || !Button1->Visible()) return false;
  Button1->Click();
  return true;
}
