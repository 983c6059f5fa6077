#pragma once
// The full-screen viewer's public bitmap (its cDIB): the window that opens the viewer paints the
// image to show into it just before, and the viewer shows it.
#include "core/clsDIB.h"

clsDIB &FullScreenViewBitmap();
