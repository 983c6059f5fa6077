#pragma once
// What the icon readers and writers need of a picture control: the drawing context, the inner size
// in pixels (pixel scale, no border), the picture it holds, a new size, and the step that makes
// what was drawn the control's persistent picture (so that a later clear restores the drawing
// instead of erasing it). The windows hand in their own picture boxes through an adapter;
// MemoryIconPicture is the headless one.
#include "platform/gdi/gdi.h"

#include <cstdint>

class IconPicture : public gdi::DrawSurface {
public:
    // The picture's new size in pixels: what lies inside both sizes stays, new parts get the back
    // colour.
    virtual void ResizePixels(int32_t inWidth, int32_t inHeight) = 0;
    // What is drawn becomes the persistent picture.
    virtual void CommitDrawing() = 0;
};
