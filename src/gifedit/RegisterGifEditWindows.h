#pragma once
// Registers the factories of the animated GIF editor's windows with the window registry (called at start-up).
void RegisterGifEditWindows();
