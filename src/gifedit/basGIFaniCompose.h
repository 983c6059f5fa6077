#pragma once
// How the GIF windows show an animation: the backgrounds a frame is drawn over, a single frame over
// its background, the running composition of playback with the four disposal methods, the
// white-background composition of frame export, the halftone stretch into a display, the playback
// interval of a delay, and the film strip's geometry, sprocket tile and click rows. Everything draws
// through the raster layer into clsDIB bitmaps; the windows copy the results to their picture boxes.
//
// The editor window, its test player and the other players pass their own bitmaps; what differs
// between them (the background choice, a plain colour in place of the choice, the strip's size) is
// a parameter here.
#include "core/clsDIB.h"
#include "platform/gdi/gdi.h"

#include <cstdint>

class clsGIF;

// The background choices, in the order of the editor's list.
enum GIFaniBackground : int16_t {
    kBgdOriginal = 0,         // "Orignal Setting": the grey background
    kBgdTransparentColor = 1, // "Show Transparent Color"
    kBgdPattern = 2,          // "Add Pattern To Transparent Area"
    kBgdActualFrameSize = 3,  // "At Actual Frame Sizes"
};

constexpr int32_t kGIFaniGrey = 0xC0C0C0;

// The backgrounds of a composition: the choice and the two prepared bitmaps of the background size.
// With plainColor 0 .. &HFFFFFF every background is that colour (export composes over white).
struct GIFaniBackdrop {
    int16_t choice = kBgdOriginal;
    clsDIB *grey = nullptr;
    clsDIB *pattern = nullptr;
    int32_t plainColor = -1;
    // The fill of "At Actual Frame Sizes" where a transparent frame starts or is restored (the
    // superimpose window plays over white).
    int32_t actualSizeColor = kGIFaniGrey;
};

// Makes the five display bitmaps blank at 24 bits and W x H, fills the grey one and tiles the
// pattern; false when a bitmap cannot be made.
bool PrepareGIFaniBuffers(int32_t inW, int32_t inH, clsDIB &ioView, clsDIB &ioGrey, clsDIB &ioPattern,
                          clsDIB &ioPlay, clsDIB &ioPlayBgd);
// The 16 x 16 checkerboard tile (grey top-left and bottom-right 8 x 8 squares, the others white),
// repeated over the whole bitmap from its top-left corner.
void TileGIFaniPattern(clsDIB &ioDIB);
// Draws the pattern tile at (0, 0) of a context (the hidden picture box that holds it).
void DrawGIFaniPatternTile(gdi::HDC inDC);

// The frame has a transparent colour that the playback composition honours: its transparency flag
// and its transparent colour within 0 .. &HFFFFFF.
bool HasPlaybackTransparentColor(clsGIF &inGIF, int16_t inFrame);

// The selected frame alone over the chosen background into inView (steps of DrawCurrentFrame):
// the background, then the frame at its own place, or, for "At Actual Frame Sizes", at the
// bitmap's top-left corner (the caller copies that rectangle to the frame's place).
void DrawFrameOverBackground(clsGIF &inGIF, int16_t inFrame, const GIFaniBackdrop &inBgd, clsDIB &ioView);

// Frame n over the running background into the target, then frame n's disposal applied to the
// running background. Frame 1 resets the running background first (by frame 1's transparency).
void ComposeAnimationFrame(clsGIF &inGIF, int16_t inFrame, const GIFaniBackdrop &inBgd, clsDIB &ioTarget,
                           clsDIB &ioRunningBgd);
// The same over white, for exporting frames as the animation shows them (frames 1, 2, ... in order).
void ComposeFrameForExport(clsGIF &inGIF, int16_t inFrame, clsDIB &ioTarget, clsDIB &ioRunningBgd);

// Milliseconds a frame of that delay (hundredths of a second, 0 .. 65535, also as the signed
// 16-bit number the model gives) stays on screen: delay x 10 above 7, else 80.
int32_t GIFaniPlaybackInterval(int32_t inDelay);

// Stretches the whole inSrcW x inSrcH source onto inDstW x inDstH of the target at (x, y) with the
// halftone mode, restoring the target's mode afterwards.
void StretchHalftone(gdi::HDC inDst, int32_t x, int32_t y, int32_t inDstW, int32_t inDstH, gdi::HDC inSrc,
                     int32_t inSrcW, int32_t inSrcH);

// ---- film strip ------------------------------------------------------------------------------------
constexpr int32_t kFilmEdgeWidth = 7;
constexpr int32_t kFilmEdgeHeight = 51;

// The sprocket tile, 7 x 51: black with five white 5 x 5 holes at columns 1..5, a hole every 10
// rows from row 3.
void DrawSprocketTile(gdi::HDC inDC);

struct FilmStripGeometry {
    int32_t edgeWidth = kFilmEdgeWidth; // E
    int32_t cellWidth = 0;              // Int(FW) - 18
    int32_t cellHeight = 0;             // Int(FH / 4)
    int32_t thumbMaxWidth = 0;          // FW - 18 - 2E - 8
    int32_t thumbMaxHeight = 0;         // FH / 4 - 8 - 6, halves to even
    static FilmStripGeometry For(int32_t inFW, int32_t inFH, int32_t inEdgeWidth = kFilmEdgeWidth);
    // Top row of cell i (1-based).
    int32_t CellTop(int32_t i) const { return (i - 1) * cellHeight + 1; }
};

// The thumbnail size of a background W x H: shrunk into the maximum keeping its proportions, never
// enlarged.
void FitFilmThumbnail(const FilmStripGeometry &inG, int32_t inW, int32_t inH, int32_t &outW, int32_t &outH);
// The thumbnail's left and vertical offset inside a cell.
void FilmThumbnailPlace(const FilmStripGeometry &inG, int32_t inThumbW, int32_t inThumbH, int32_t &outX,
                        int32_t &outD);
// The frame a click at row y selects: scroll value + Int(y / cell height) + 1, the 1 left out when
// y (rounded) is a multiple of the cell height; at least 1. The caller ignores a frame beyond the
// last.
int32_t FilmStripFrameAt(float inY, int32_t inCellHeight, int32_t inScrollValue);
