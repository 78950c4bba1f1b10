// Screen readers on X11 (AT-SPI). The accessibility toolkit's bridge, loaded where it is
// installed, is handed a tree of the program: the application, a frame for each window and the
// window's accessible items (TForm::AccessibleItems) as the frame's children. The bridge speaks
// D-Bus through GLib, whose main context the event loop serves in its one wait, on the one
// thread. Without the bridge, or without a session bus, the menu runs as it would without
// readers, and says nothing about it.
#pragma once

namespace vcl::x11 {

class Connection;
class FormWindow;

namespace readers {

// Waits up to `timeout` milliseconds (-1: without end) for the display's connection to have
// something to read, serving the readers' connection meanwhile; true when the display has.
// The bridge is loaded in the first wait that finds the program idle, after its window is up.
bool Wait(Connection& x, int timeout);

// Runs the action a reader asked for since the last call (what a click on the item does);
// true when one ran. A reader's call is answered first: the action may pause or show a
// modal window, which must not hold the reader.
bool RunAction();

// Item `index` of the window's form is the selected one now (-1 for none).
void FocusChanged(FormWindow& w, int index);

}  // namespace readers
}  // namespace vcl::x11
