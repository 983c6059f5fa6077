#pragma once
// Small drawn pictures of the dialogs' picture buttons: a clipboard for Paste, a circular arrow
// for Refresh, a magnifier with a sign for the zoom buttons and a few more.
#include "platform/gdi/gdi.h"

namespace ButtonPictures {

enum class Kind { Paste, Refresh, ZoomIn, ZoomOut, ZoomOriginal, Count, Copy, Save, Hand, Plus, Minus };

// A 20 x 20 picture on the button face colour.
gdi::PicturePtr Make(Kind inKind);

} // namespace ButtonPictures
