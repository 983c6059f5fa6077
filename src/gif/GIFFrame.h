#pragma once
// The two per-frame records of an animated GIF document: the frame's image, mask, position and
// palette, and the data of its graphic control extension.
#include "core/clsDIB.h"

#include <array>
#include <cstdint>
#include <memory>

// What a graphic control extension says about the image that follows it.
struct GIFFrameControl {
    bool UseTransparentColor = false;
    uint8_t TransparentColorIndex = 0;
    int16_t Delay = 0;          // hundredths of a second
    uint8_t DisposalMethod = 0; // 0 unspecified, 1 keep, 2 restore to background, 3 restore to previous
    bool UserInput = false;
};

// One frame: an 8-bit top-down image, its 1-bit mask (1 on the transparent pixels), its place on the
// logical screen and its palette: its own, or its copy of the global palette. A record owns its two
// bitmaps; moving a record moves them with it.
struct GIFFrame {
    GIFFrame() : DIBXOR(std::make_unique<clsDIB>()), DIBAND(std::make_unique<clsDIB>()) {}

    std::unique_ptr<clsDIB> DIBXOR;
    std::unique_ptr<clsDIB> DIBAND;
    int16_t Left = 0;
    int16_t Top = 0;
    bool Interlaced = false;
    bool LocalPaletteUsed = false;
    bool LocalPaletteSorted = false;
    int16_t LocalPaletteEntries = 0;
    std::array<uint8_t, 1024> Palette{}; // 256 entries of blue, green, red, 0
};
