// The factories of this folder's windows, registered by name at start-up (keep them sorted by name).
#include "files/RegisterFileWindows.h"

#include "app/WindowRegistry.h"

void RegisterFileWindows() {}
