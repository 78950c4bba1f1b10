// The headless back-end: no window system. Tests drive the framework of Vcl.h through it: a
// fake pointer, a fake clock that the test advances (firing timers in order), recorded message
// boxes and modal showings answered by the test, recorded shell calls and pauses, and
// deterministic text measurement.
//
// Text measurement: every byte is (Size + 1) / 2 pixels wide, one more when bold; a line is
// Size + 3 pixels high (13-pixel fonts: 7 or 8 pixels a character, 16 a line). With a scale
// factor set on the Screen, a line's width also holds its glyphs at the device's font size, as
// on the real back-ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Vcl.h"

namespace headless {

// Back to a clean state: clock 0, pointer (0, 0), no hooks, empty log, default answers.
// Call at the start of every test (the framework's Application is program-wide).
void Reset();

// The fake clock, in milliseconds. Advance moves it forward, firing due timers in order of
// due time (and running whatever they do), after any input that waited (see OnPause); Now
// reads it.
void Advance(std::uint64_t ms);
std::uint64_t Now();

// The fake pointer, in screen coordinates.
void SetPointer(int x, int y);
// Monitors in the device's pixels (logical ones divided by the Screen's scale factor where one
// is set). A screen of one monitor:
void SetScreenSize(int width, int height, int bitsPerPixel = 24);
// The primary monitor's place on a screen of several, and another monitor beside it.
void SetPrimaryMonitor(const vcl::TRect& bounds);
void AddMonitor(const vcl::TRect& bounds);
// The window system moves a form's window, as the user does by dragging it.
void MoveWindow(vcl::TForm& form, int left, int top);

// Input to a form at client coordinates: a left-button press (515 instead of 513 when it is
// the second press of a double click) and its release. Made while the program stands still in
// a pause (from an OnPause handler), or while input that waited is handled, it waits its turn:
// the program's loop hands it to the form after the pause, before any timer fires, as a window
// system queues it.
void Press(vcl::TForm& form, int x, int y, bool doubleClick = false);
// The pointer moves to client coordinates of the form, and the window system reports the
// move to the form at once (a window system's motion event), before any tick.
void Move(vcl::TForm& form, int x, int y);
void Release(vcl::TForm& form, int x, int y);
void Click(vcl::TForm& form, int x, int y);  // press and release
// A key (`repeat`: a repeat of a held key), which waits its turn as a press does; true when the
// form used it at once.
bool Key(vcl::TForm& form, int key, bool alt = false, bool repeat = false);

// What happened, in order, one line each:
//   "message <text>"                 a ShowMessage box (title in MessageTitles())
//   "modal <caption>"                a form shown modally
//   "sleep <ms>"                     a blocking pause
//   "shell <file>|<params>|<dir>|<show>"
//   "cursor <crDefault|crHourGlass|crHandPoint>"   a change of Screen.Cursor
const std::vector<std::string>& Log();
void ClearLog();
const std::vector<std::string>& Messages();  // the texts of the message boxes, in order
const std::vector<std::string>& MessageTitles();

// Called while a message box is open (after it is logged); it may advance the clock, move
// the pointer, press. The box closes when the handler returns. Default: closes at once.
void OnMessageBox(std::function<void(const std::string& text)> handler);
// Called while a form is shown modally; it may do anything a user would, and normally ends
// by closing the form. If the form is still modal when the handler returns, the modal showing
// ends as if closed. Default: returns at once.
void OnModal(std::function<void(vcl::TForm& form)> handler);

// Called while the program stands still in a blocking pause (after it is logged), before the
// clock moves on by the pause's length; it may move the pointer and press (the presses wait).
void OnPause(std::function<void()> handler);

// System answers. By default the real file system answers FileExists; the shell returns 42
// and associations exist for no extension but the empty one.
void SetShellResult(int result);
void SetAssociations(std::vector<std::string> extensions);  // as written, with the full stop
void SetFileExists(std::function<bool(const std::string&)> answer);  // nullptr: the real one

// The state of a form's window as the back-end sees it.
bool WindowShown(const vcl::TForm& form);
bool WindowEnabled(const vcl::TForm& form);
vcl::TRect WindowBounds(const vcl::TForm& form);
const std::string& WindowCaption(const vcl::TForm& form);
// The accessible items announced as selected to a screen reader, in order.
const std::vector<int>& Announced(const vcl::TForm& form);

}  // namespace headless
