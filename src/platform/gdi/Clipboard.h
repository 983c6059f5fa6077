#pragma once
// Bitmaps on the clipboard. The clipboard itself (opening, emptying, formats, the desktop's
// clipboard) is platform/sys's; this adds the two calls that trade bitmap handles with it.
#include "platform/gdi/gdi.h"
#include "platform/sys/Clipboard.h"

namespace gdi {

// Places a bitmap on the open clipboard as CF_BITMAP. On success the clipboard owns the bitmap:
// its pixels are taken (as 32-bit pixels, top row first) and the handle is deleted; the result is
// the handle given. 0 when the clipboard is not open, the format is not CF_BITMAP or the bitmap
// cannot be read (the caller then still owns it). A bitmap selected into a context cannot be
// placed.
uint32_t SetClipboardData(uint32_t format, uint32_t handle);

// The clipboard's picture as a 32-bit screen-format bitmap (CF_BITMAP), while the clipboard is
// open. The handle belongs to the clipboard: the caller must neither delete it nor keep it; it is
// freed at the next EmptyClipboard or placement, or at exit, and stays the same handle until the
// clipboard changes. 0 for any other format or when the clipboard holds no picture.
uint32_t GetClipboardData(uint32_t format);

} // namespace gdi
