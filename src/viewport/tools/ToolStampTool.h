#pragma once
// The mouse side of the stamp (CanvasOp 13): a release of any button prints the loaded stamp
// (DIBStamp through DIBStampMask) into the image at the pointer, centred there or with its top-left
// corner there (StampTopleft). StampStyle 0 prints it as it is; 1 presses it in as an embossed
// relief of the image under it, 2 (and above) as an engraved one, StampTextureWeight strong.
#include "viewport/CanvasFilter.h"
#include "viewport/tools/ToolEngine.h"

class StampBranch : public ToolBranch {
public:
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;
};

// Presses the stamp into the w x h block of the image at (X, Y) as a relief: the stamp over white is
// turned into a grey relief (embossed, or engraved when `engrave`), which brightens and darkens a copy
// of the block, and the copy goes into the image through the stamp's mask. `relief` and `background`
// are the working bitmaps (DIBregion and ScratchDIB2); both keep their content afterwards.
void PressStampTexture(clsDIB &dib, const clsDIB &stamp, const clsDIB &mask, int32_t X, int32_t Y,
                       bool engrave, float weight, clsDIB &relief, clsDIB &background,
                       CanvasFilterService &filter);
