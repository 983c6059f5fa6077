#pragma once
// Registers the factories of the file tools' windows with the window registry (called at start-up).
void RegisterFileWindows();
