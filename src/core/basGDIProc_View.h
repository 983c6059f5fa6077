#pragma once
// A view of a 32-bit bitmap's own memory as a graphics-library image, upright whatever the row
// order (a bottom-up bitmap is read through a negative stride from its last memory row), so that a
// resampler or an encoder reads the pixels where they lie: no copy of the picture and no turning it
// over and back. The view is only read from and is invalid once the bitmap is cleared or re-created.
// Null for other depths and, when inPlainMasksOnly, for bit fields that move the channels.
#include "platform/gdiplus/GdiplusTypes.h"

#include <memory>

class clsDIB;
namespace gdiplus {
class Image;
}

std::unique_ptr<gdiplus::Image> GdipViewOfDIB(clsDIB &inDIB, gdiplus::PixelFormat inFormat,
                                              bool inPlainMasksOnly);
