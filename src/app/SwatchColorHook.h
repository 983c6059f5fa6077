#pragma once
// The main window's updateColorToUse, reachable from the windows below the shell: it puts
// gNewSwatchColor into the swatch that gEditFirstColor or gEditSecondColor names and tells the
// active document. The main window installs it at start-up; until then (and in tests that install
// nothing) the call does nothing.
#include <functional>

void SetUpdateColorToUseHook(std::function<void()> inHook);
void updateColorToUse();
