#pragma once
// The main window taken off the screen for a capture of the desktop and given back after it, for
// every command that captures (Edit > Capture Region From Desktop of the main menu and of the
// document, the document's colour picked from the desktop). A window manager answers each state
// asked of the main window later: each step is asked once the window shows the one before, and the
// capture runs once the window is off the screen, never on a wait. Without a window manager every
// step is answered at once and the capture runs before these return.
#include <cstdint>
#include <functional>

class IMenuHost;

namespace capture {

// On later systems the main window passes through minimised and maximised to STATE, PASSES times
// (the way the capture commands have always moved it); THEN runs once it shows STATE.
void PassFrameThroughStates(IMenuHost &frame, int16_t state, int passes, std::function<void()> then);
// The passes, then the main window minimised and hidden; CAPTURE runs once it is off the screen (at
// once without a main window, FRAME null).
void HideFrameForCapture(IMenuHost *frame, int16_t state, int passes, std::function<void()> capture);
// The main window shown again in STATE after the capture.
void ShowFrameAfterCapture(IMenuHost *frame, int16_t state);

} // namespace capture
