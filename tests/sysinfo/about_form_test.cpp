// TAboutForm on the headless back-end with the real system's facts: each showing fills the
// fifteen rows afresh, the timer rewrites the clock and uptime rows from creation on, and
// "&Schliessen" ends the modal showing.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <string>

#include "platform/System.h"
#include "platform/headless/Headless.h"
#include "sysinfo/About.h"
#include "sysinfo/InfoRows.h"

using namespace vcl;

namespace {

class AboutDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    Application.Initialize();
    Application.CreateForm(main);
    main->SetClientWidth(800);
    main->SetClientHeight(600);
    main->SetPosition(TPosition::poDesigned);
    main->SetLeft(100);
    main->SetTop(50);
    Application.CreateForm(AboutForm);
    main->Show();
  }
  void TearDown() override {
    AboutForm.reset();
    main.reset();
  }

  std::string Value(int row) const { return AboutForm->StringGrid1->Cell(1, row); }

  // Shows the dialog modally; `whileShown` runs as the user, then "&Schliessen" is pressed.
  void ShowAndClose(const std::function<void()>& whileShown = [] {}) {
    headless::OnModal([&](TForm& form) {
      ASSERT_EQ(&form, AboutForm.get());
      whileShown();
      const TRect b = AboutForm->Button1->BoundsRect();
      headless::Click(form, b.Left + b.Width() / 2, b.Top + b.Height() / 2);
      EXPECT_EQ(form.ModalResult(), TModalResult::mrCancel) << "the button ends the showing";
    });
    AboutForm->ShowModal();
  }

  std::unique_ptr<TForm> main;
};

const std::regex kTickText("[0-9]+ ms");

}  // namespace

TEST_F(AboutDialog, DesignedAsAFixedDialogCentredOverTheMainWindow) {
  ShowAndClose([&] {
    EXPECT_EQ(headless::WindowCaption(*AboutForm), "Information");
    EXPECT_EQ(AboutForm->BorderStyle(), TBorderStyle::bsDialog);
    const TRect b = headless::WindowBounds(*AboutForm);
    EXPECT_EQ(b.Width(), 540);
    EXPECT_EQ(b.Height(), 341);
    EXPECT_EQ(b.Left, 100 + (800 - 540) / 2);
    EXPECT_EQ(b.Top, 50 + (600 - 341) / 2);
  });
  const TStringGrid& grid = *AboutForm->StringGrid1;
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.RowCount(), 15);
  EXPECT_EQ(grid.VisibleRows(), 15) << "every row shows";
  EXPECT_EQ(AboutForm->Button1->Caption(), "&Schliessen");
  EXPECT_FALSE(headless::WindowShown(*AboutForm));
}

TEST_F(AboutDialog, ShowingFillsAllFifteenRows) {
  headless::SetScreenSize(1280, 1024, 16);
  ShowAndClose([&] {
    const TStringGrid& grid = *AboutForm->StringGrid1;
    EXPECT_EQ(grid.ColWidth(0), 200);
    EXPECT_EQ(grid.ColWidth(1), 2000);
    for (int row = 0; row < sysinfo::kRowCount; ++row)
      EXPECT_EQ(grid.Cell(0, row), sysinfo::kCaptions[row]) << row;

    EXPECT_TRUE(std::regex_match(Value(0), std::regex("[0-9]+ MBytes"))) << Value(0);
    EXPECT_TRUE(std::regex_match(Value(1), std::regex("[0-9]+ MBytes"))) << Value(1);
    EXPECT_TRUE(platform::DirectoryExists(Value(2))) << Value(2);
    EXPECT_TRUE(platform::DirectoryExists(Value(3))) << Value(3);
    EXPECT_TRUE(std::regex_match(Value(4), std::regex("[1-9][0-9]*"))) << Value(4);
    EXPECT_TRUE(std::regex_match(Value(5), std::regex(".+ Typ: [0-9]+"))) << Value(5);
    EXPECT_FALSE(Value(6).empty());
    EXPECT_FALSE(Value(7).empty());
    EXPECT_FALSE(std::regex_match(Value(7), kTickText)) << "a time of day right after showing";
    EXPECT_FALSE(Value(8).empty());
    EXPECT_EQ(Value(9), "1280x1024");
    EXPECT_EQ(Value(10), "65536");
    EXPECT_FALSE(Value(11).empty());
    EXPECT_FALSE(Value(12).empty());
    EXPECT_EQ(Value(13), GetOSDescription());
    EXPECT_NE(Value(13), "");
    EXPECT_NE(Value(13), "Fehler bei der Ermittlung der Windows-Version");
    EXPECT_EQ(Value(14), IsAdministrator() ? "Ja" : "Nein");
  });
}

// The resolution row is the resolution of the monitor that shows the menu, in its own pixels,
// whatever the scale the windows are drawn at.
TEST_F(AboutDialog, TheResolutionRowIsTheMonitorsInDevicePixels) {
  const struct {
    double scale;
    int mainLeft;  // logical, where the main window is moved to
    const char* row;
  } cases[] = {
      {0, 100, "1280x1024"},  {1.25, 100, "1280x1024"}, {1.5, 100, "1280x1024"},
      {1.75, 100, "1280x1024"}, {2, 100, "1280x1024"},  {0, 1400, "1920x1200"},
      {1.5, 900, "1920x1200"},  {2, 700, "1920x1200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " at " << c.mainLeft);
    headless::SetScreenSize(1280, 1024);
    headless::AddMonitor({1280, 0, 3200, 1200});
    Screen.SetScaleFactor(c.scale);
    headless::MoveWindow(*main, c.mainLeft, 50);
    ShowAndClose([&] { EXPECT_EQ(Value(9), c.row); });
  }
}

TEST_F(AboutDialog, TimerRewritesTheClockAndUptimeRowsOnlyEverySecond) {
  ShowAndClose([&] {
    AboutForm->StringGrid1->SetCell(1, sysinfo::kTimeRow, "stale");
    AboutForm->StringGrid1->SetCell(1, sysinfo::kUptimeRow, "stale");
    const std::string processor = Value(5);
    headless::Advance(999);
    EXPECT_EQ(Value(sysinfo::kTimeRow), "stale") << "no tick before the second is full";
    headless::Advance(1);
    EXPECT_NE(Value(sysinfo::kTimeRow), "stale");
    EXPECT_FALSE(Value(sysinfo::kTimeRow).empty());
    EXPECT_TRUE(std::regex_match(Value(sysinfo::kUptimeRow), kTickText)) << Value(7);
    EXPECT_EQ(Value(5), processor);
    EXPECT_EQ(AboutForm->StringGrid1->Cell(0, sysinfo::kUptimeRow), "Zeit seit Systemstart");
  });
}

TEST_F(AboutDialog, TimerTicksWhileTheDialogIsHidden) {
  headless::Advance(1000);
  EXPECT_FALSE(headless::WindowShown(*AboutForm));
  EXPECT_TRUE(std::regex_match(Value(sysinfo::kUptimeRow), kTickText));
  EXPECT_EQ(AboutForm->StringGrid1->Cell(0, sysinfo::kUptimeRow), "")
      << "captions wait for a showing";
}

TEST_F(AboutDialog, EachShowingQueriesEveryValueAgain) {
  ShowAndClose([] { headless::Advance(1000); });
  ASSERT_TRUE(std::regex_match(Value(sysinfo::kUptimeRow), kTickText));
  EXPECT_EQ(Value(9), "1024x768");
  EXPECT_EQ(Value(10), "16777216");

  headless::SetScreenSize(800, 600, 32);
  AboutForm->StringGrid1->SetCell(1, 0, "stale");
  AboutForm->StringGrid1->SetCell(0, 13, "stale");
  headless::OnModal([](TForm& form) { EXPECT_TRUE(headless::Key(form, 'S', true)) << "Alt+S"; });
  AboutForm->ShowModal();

  EXPECT_NE(Value(0), "stale");
  EXPECT_EQ(AboutForm->StringGrid1->Cell(0, 13), "Betriebssystem");
  EXPECT_EQ(Value(9), "800x600");
  EXPECT_EQ(Value(10), "16845267");
  EXPECT_FALSE(std::regex_match(Value(sysinfo::kUptimeRow), kTickText));
  EXPECT_FALSE(headless::WindowShown(*AboutForm));
}

TEST(SystemFacts, TheSystemAnswersEveryQuery) {
  const platform::SystemFacts facts = platform::GatherSystemFacts();
#ifndef _WIN32
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kbytes = 0;
  while (meminfo >> key >> kbytes && key != "MemTotal:") meminfo.ignore(256, '\n');
  EXPECT_EQ(facts.TotalPhys, kbytes * 1024) << "the kernel's own figure, also beyond 4 GB";
#endif
  EXPECT_GT(facts.AvailPhys, 0u);
  EXPECT_LE(facts.AvailPhys, facts.TotalPhys);
  EXPECT_GE(facts.NumberOfProcessors, 1u);
  EXPECT_FALSE(facts.Date.empty());
  EXPECT_FALSE(facts.UserName.empty());
  EXPECT_FALSE(facts.ComputerName.empty());

  const std::string time = platform::FormatLongTime({13, 5, 9});
  EXPECT_NE(time.find("05"), std::string::npos) << time;
  EXPECT_NE(time.find("09"), std::string::npos) << time;
  EXPECT_NE(platform::FormatLongTime({13, 5, 10}), time);
}

TEST_F(AboutDialog, EscapeClosesItAndAReaderFindsEveryRowAndTheButton) {
  headless::OnModal([&](TForm& form) {
    const std::vector<TAccessibleItem> items = form.AccessibleItems();
    ASSERT_EQ(items.size(), static_cast<std::size_t>(sysinfo::kRowCount + 1));
    for (int row = 0; row < sysinfo::kRowCount; ++row) {
      EXPECT_EQ(items[row].Name, sysinfo::kCaptions[row]) << row;
      EXPECT_EQ(items[row].Value, Value(row)) << row;
      EXPECT_EQ(items[row].Role, TAccessibleRole::StaticText) << row;
    }
    EXPECT_EQ(items.back().Name, "Schliessen");
    EXPECT_EQ(items.back().Role, TAccessibleRole::PushButton);
    EXPECT_FALSE(headless::Key(form, TForm::KeyTab)) << "only Escape is the dialog's own key";
    EXPECT_TRUE(headless::Key(form, TForm::KeyEscape));
    EXPECT_EQ(form.ModalResult(), TModalResult::mrCancel);
  });
  AboutForm->ShowModal();
  EXPECT_FALSE(AboutForm->Visible());
  headless::OnModal([&](TForm& form) {
    form.AccessibleAction(sysinfo::kRowCount);
    EXPECT_EQ(form.ModalResult(), TModalResult::mrCancel) << "the button's default action is its click";
  });
  AboutForm->ShowModal();
}
