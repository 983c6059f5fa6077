#pragma once
// The icon editor's picture of its current icon for the multi-image file window, set while that
// window is shown in its add (1) and replace (2) modes: the composed icon, or an alpha icon blended
// over light grey. The window shows it in its preview box (picCurrIconReplace or PicCurrIconAddTo)
// at the given size; it is empty at any other time.
#include "platform/gdi/gdi.h"

#include <cstdint>

extern gdi::PicturePtr gIconMultiPreview;
extern int32_t gIconMultiPreviewWidth;
extern int32_t gIconMultiPreviewHeight;
