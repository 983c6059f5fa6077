#pragma once
// Registers the factories of the dialogs' windows with the window registry (called at start-up).
void RegisterDialogWindows();
