#pragma once
// Registers the common-dialog object and the open dialog with preview with the window registry
// (the shell's start-up calls it).
void RegisterControlsWindows();
