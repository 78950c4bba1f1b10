// layer_demo [--no-timer] [PICTURE.jpg]: one form with a control of each kind the windows use,
// drawn by the linked GUI back-end, for the end-to-end tests of the window layer. It reports
// on stdout, one line each, what the framework hands to it:
//   bounds <label> <left> <top> <width> <height>   each label's size after auto-sizing
//   picture error: <text>      PICTURE could not be loaded (the test card is shown instead)
//   activate                   the form's OnActivate
//   wndproc <msg> <x> <y>      a mouse message reaching the form's WndProc
//   click                      "Klick" was clicked
//   tick <n>                   the 250 ms timer (not with --no-timer)
//   cursor <name>              "Cursor" moved Screen.Cursor on to the next shape
//   message closed             the box of "Meldung" was dismissed
//   modal closed               the dialog of "Dialog" was closed
//   exit                       "Ende" closed the form and the event loop returned
//
// Form (client 480 x 300, borderless, centred): the picture at 10,10 (160 x 120, JPEG file or
// the built-in card); a raised bevel at 10,140 (160 x 40); labels at 190,10 ("&Mnemonik &&
// mehr", white background), 190,40 (bold, word wrap at 150) and 190,100 (Verdana 9); push
// buttons 80 x 25 at y 260 and x 10 (Klick), 100 (Meldung), 190 (Cursor), 280 (Dialog),
// 370 (Ende).
#include <cstdio>
#include <memory>
#include <string>

#include "platform/System.h"
#include "platform/Vcl.h"

using namespace vcl;

namespace {

std::string picturePath;
bool withTimer = true;

void Report(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The card shown without a picture file: four quarters in colours other than the JPEG card's.
TPicture Card(int width, int height) {
  static const std::uint8_t kColors[4][3] = {
      {0, 200, 200}, {200, 0, 200}, {90, 90, 90}, {250, 250, 250}};
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* c = kColors[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
      rgb.insert(rgb.end(), c, c + 3);
    }
  }
  TPicture p;
  p.Assign(width, height, std::move(rgb));
  return p;
}

class TDialogForm : public TForm {
 public:
  TDialogForm() {
    SetCaption("Dialog \x80");
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poMainFormCenter);
    SetClientWidth(240);
    SetClientHeight(120);
    auto* text = Make<TLabel>();
    text->SetBounds(20, 20, 0, 0);
    text->SetCaption("Modal ge\xF6" "ffnet");
  }
};

std::unique_ptr<TDialogForm> Dialog;

class TDemoForm : public TForm {
 public:
  TDemoForm() {
    SetCaption("Ebenen-Demo \xE4");
    SetClientWidth(480);
    SetClientHeight(300);
    Icon() = Card(32, 32);
    OnCreate = [this] { FormCreate(); };
    OnActivate = [] { Report("activate"); };
  }

  void WndProc(TMessage& m) override {
    Report("wndproc " + std::to_string(m.Msg) + " " + std::to_string(m.X) + " " +
           std::to_string(m.Y));
    TForm::WndProc(m);
  }

 private:
  void FormCreate() {
    auto* picture = Make<TImage>();
    picture->SetBounds(10, 10, 160, 120);
    if (!picturePath.empty()) {
      try {
        picture->Picture().LoadFromFile(picturePath);
      } catch (const EPictureError& e) {
        Report(std::string("picture error: ") + e.what());
      }
    }
    if (picture->Picture().Empty()) picture->Picture() = Card(160, 120);
    picture->PictureChanged();

    auto* bevel = Make<TBevel>();
    bevel->SetBounds(10, 140, 160, 40);

    TFont font;
    auto* mnemonic = Make<TLabel>();
    mnemonic->SetBounds(190, 10, 0, 0);
    mnemonic->SetColor(clWhite);
    mnemonic->SetCaption("&Mnemonik && mehr");
    Bounds("mnemonic", *mnemonic);

    auto* wrapped = Make<TLabel>();
    font.Bold = true;
    wrapped->SetFont(font);
    wrapped->SetTransparent(true);
    wrapped->SetWordWrap(true);
    wrapped->SetBounds(190, 40, 150, 16);
    wrapped->SetCaption("Ein Text, der an Leerzeichen umbricht");
    Bounds("wrapped", *wrapped);

    auto* small = Make<TLabel>();
    small->SetFont({"Verdana", 9, false, false, clNavy});
    small->SetTransparent(true);
    small->SetBounds(190, 100, 0, 0);
    small->SetCaption("Verdana 9: \x80 \xE4\xF6\xFC\xDF");
    Bounds("small", *small);

    ticks_ = Make<TLabel>();
    ticks_->SetBounds(10, 200, 0, 0);
    ticks_->SetCaption("Ticks: 0");

    Button(10, "&Klick", [] { Report("click"); });
    Button(100, "&Meldung", [] {
      ShowMessage("Erste Zeile\r\nZweite Zeile mit A&B");
      Report("message closed");
    });
    Button(190, "&Cursor", [] {
      static const TCursor kNext[] = {TCursor::crHourGlass, TCursor::crHandPoint,
                                      TCursor::crDefault};
      static const char* kNames[] = {"crHourGlass", "crHandPoint", "crDefault"};
      static int n = 0;
      Screen.SetCursor(kNext[n]);
      Report(std::string("cursor ") + kNames[n]);
      n = (n + 1) % 3;
    });
    Button(280, "&Dialog", [] {
      Dialog->ShowModal();
      Report("modal closed");
    });
    Button(370, "&Ende", [this] { Close(); });

    TTimer* timer = MakeTimer();
    timer->SetInterval(250);
    timer->SetEnabled(withTimer);
    timer->OnTimer = [this] {
      ++tickCount_;
      ticks_->SetCaption("Ticks: " + std::to_string(tickCount_));
      Report("tick " + std::to_string(tickCount_));
    };
  }

  void Button(int left, const std::string& caption, std::function<void()> onClick) {
    auto* b = Make<TButton>();
    b->SetBounds(left, 260, 80, 25);
    b->SetCaption(caption);
    b->OnClick = std::move(onClick);
  }

  static void Bounds(const std::string& name, const TLabel& l) {
    Report("bounds " + name + " " + std::to_string(l.Left()) + " " + std::to_string(l.Top()) +
           " " + std::to_string(l.Width()) + " " + std::to_string(l.Height()));
  }

  TLabel* ticks_ = nullptr;
  int tickCount_ = 0;
};

std::unique_ptr<TDemoForm> Demo;

}  // namespace

int main(int argc, char** argv) {
  platform::SetCommandLine(argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-timer") {
      withTimer = false;
    } else {
      picturePath = arg;
    }
  }
  Application.Initialize();
  Application.CreateForm(Demo);
  Application.CreateForm(Dialog);
  Application.Run();
  Report("exit");
  return 0;
}
