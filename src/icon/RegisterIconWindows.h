#pragma once
// Registers the factories of the icon editor's windows with the window registry (called at start-up).
void RegisterIconWindows();
