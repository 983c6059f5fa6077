#pragma once
// The lower layers cannot show windows: the codecs, the GIF model and the graphics-library module
// each hand their message boxes to a hook, and the icon helpers hand the hourglass to one. At
// start-up these hooks are pointed at the toolkit's message-box service and screen pointer.

// Installs every hook: messages go to ui::MsgBox with the given text, title and icon and an OK
// button only; the busy pointer sets Screen.MousePointer to the hourglass and back to the default.
void InstallMessageHooks();
