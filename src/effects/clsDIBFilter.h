#pragma once
// The program's filter class: filters and colour operations that change a 32-bit clsDIB in place,
// reporting their progress through two events.
//
// Conventions shared by the members:
// - Pixels are reached through the pixel view (columns by rows in memory order: row 0 is the bottom
//   line of a bottom-up bitmap); only blue, green and red are written, alpha bytes stay (Tile,
//   which copies whole pixels, excepted).
// - An excluded colour (0x00BBGGRR) is in effect only within 0 .. 0xFFFFFF; a pixel whose blue,
//   green and red equal it is left as it was. Any other value excludes nothing.
// - Members that need a 7 x 7 image return at once, without events, on a smaller one; every member
//   returns at once, without events, on an empty image.
// - Row progress: after row y of H rows, Progress(y / (H - 1) x 100 rounded, halves to even), then
//   ProgressEnd once; an image of one row raises only ProgressEnd.
// - Every conversion of a computed value to an integer rounds to the nearest, halves to even;
//   "clamped" means held within 0 .. 255 after that.
// Members work on bitmaps of 32 bits per pixel; one of another depth is left as it is, without
// events.
#include "core/clsDIB.h"
#include "platform/sys/InOut.h"

#include <cstdint>
#include <functional>

namespace ui {
class PictureBox;
}

class clsDIBFilter {
public:
    // ---- events: raised synchronously, on the caller's thread -----------------------------------
    std::function<void(int32_t)> onProgress; // the percentage done
    std::function<void()> onProgressEnd;

    // The last percentage a member computed for Progress (0 for a new object).
    int16_t LastPercent() const { return m_LastPercent; }

    // ---- compositing --------------------------------------------------------------------------
    // Covers DIBdest with copies of DIBtile from its top-left corner (device coordinates). No events.
    void Tile(clsDIB &DIBtile, clsDIB &DIBdest);
    // Blends inDIB2 into inDestDIB at inTranslucency percent, the two aligned at their first pixel
    // in memory; source pixels of inTranspColor (any value >= 0, by its low three bytes) are skipped.
    void BlendIn(clsDIB &inDestDIB, clsDIB &inDIB2, int16_t inTranslucency, int32_t inTranspColor);
    // The same blend for a floating region: black source pixels under white mask pixels are skipped.
    void BlendIn_Masked(clsDIB &inDestDIB, clsDIB &inDIB2, clsDIB &inDIBmask, int16_t inTranslucency);
    // Modulates the image by a tiled texture (its blue byte).
    void Texturize(clsDIB &TextureDIB, clsDIB &inDIB);

    // ---- relief and tone ------------------------------------------------------------------------
    void Emboss(clsDIB &inDIB, float Level, int16_t inR, int16_t inG, int16_t inB);
    void Engrave(clsDIB &inDIB, float Level, int16_t inR, int16_t inG, int16_t inB);
    void BrightenDarken(clsDIB &inDIB, float inFactor, int32_t inExcludeColor = -1,
                        bool inNoProgress = false);
    // As BrightenDarken; a pixel of the excluded colour is spared only under a white mask pixel.
    void BrightenDarken2(clsDIB &inDIB, clsDIB &inMask, float inFactor, int32_t inExcludeColor = -1,
                         bool inNoProgress = false);
    void Gamma(clsDIB &inDIB, float inGamma, int32_t inExcludeColor = -1, float inAdjR = 0, float inAdjG = 0,
               float inAdjB = 0);
    // inGradientDir 1 to 4: graded from the first row, last row, first column, last column; any
    // other value uniform.
    void Fade(clsDIB &inDIB, int16_t inFadePercent, int32_t inExcludeColor = -1, int32_t inGradientDir = -1);
    void Fade2(clsDIB &inDIB, int16_t inFadePercent, int32_t inExcludeColor = -1, int32_t inGradientDir = -1);
    void Contrast(clsDIB &inDIB, float inContrast, int32_t inExcludeColor = -1);

    // ---- smoothing and sharpening: settings are clamped and written back ------------------------
    void Soften(clsDIB &inDIB, int32_t inExcludeColor, InOut<int32_t> inPasses = 1);
    void SoftenMilder(clsDIB &inDIB, int32_t inExcludeColor, InOut<float> inFactor = 0.5f);
    void SoftenStrong(clsDIB &inDIB, int32_t inExcludeColor, InOut<int32_t> inPasses = 1);
    void Sharpen(clsDIB &inDIB, int32_t inExcludeColor, InOut<float> inWeight = 0.05f,
                 InOut<int32_t> inPasses = 1);

    // ---- colour operations ----------------------------------------------------------------------
    // inType 0: ITU 601-1 weights, any other value ITU 709.
    void Grayscale(clsDIB &inDIB, int16_t inType = 0);
    void NightVision(clsDIB &inDIB, int32_t inPercent);
    void Negative(clsDIB &inDIB);
    void ColorTheme_RGB(clsDIB &inDIB, int32_t inR, int32_t inG, int32_t inB);
    void ColorTheme_HLS(clsDIB &inDIB, float inHue, float inLum, float inSat);
    // Hue in sextants (-1 <= h < 5), lightness and saturation 0 .. 1.
    void HLSToRGB(float h, float l, float s, int32_t &r, int32_t &g, int32_t &b);
    void RGBToHLS(int32_t r, int32_t g, int32_t b, float &h, float &l, float &s);
    // One hue and saturation at each pixel's own lightness; l has no effect.
    void Colorize(clsDIB &inDIB, float h, float l, float s);
    void Cast(clsDIB &inDIB, int16_t inR, int16_t inG, int16_t inB);

    // ---- rotation by any angle ------------------------------------------------------------------
    // Picture boxes measured in pixels, with persistent pictures (AutoRedraw).
    void RotatePic_To_Pic(ui::PictureBox &inPic, ui::PictureBox &inPicDest, ui::PictureBox &inPicWork,
                          int32_t inDegree, bool inTrimdownBlank = false, bool inAntialias = true,
                          bool isTransparent = false, int32_t inScnColor = 0xFFFFFF,
                          bool inOrginalSizeAsMin = false);
    void RotatePic_To_DIB(ui::PictureBox &inPic, clsDIB &inDIB, int32_t inDegree,
                          bool inTrimdownBlank = false, bool inAntialias = true, bool isTransparent = false,
                          int32_t inScnColor = 0xFFFFFF, bool inOrginalSizeAsMin = false,
                          bool inBottomUp = true);
    // inViewportType 1: the canvas grows to the turned image's box; 2: the turned image is shrunk
    // into the source's size; any other value: the source's size.
    void RotateDIB24_To_DIB24(clsDIB &inDIB1, clsDIB &inDIB2, int32_t inDegree, int16_t inViewportType = 0,
                              bool inAntialias = true, int32_t inScnColor = 0xFFFFFF, bool inBottomUp = false,
                              bool inCenterImage = true);

    // ---- mosaic, grain, noise, shadow -----------------------------------------------------------
    void Pixelate(clsDIB &inDIB, int16_t inStep);
    // Mosaic inside the shape of the mask (white mask pixels lie outside it).
    void Pixelate2(clsDIB &inDIB, clsDIB &inMask, int16_t inStep);
    void Grainize(clsDIB &inDIB, float inWeight);
    void AddNoise(clsDIB &inDIB, int32_t inPercent, bool inRandom = true);
    // inLocation 0 lower right, 1 lower left, 2 upper right, 3 upper left (as shown for a bottom-up
    // image); inWeight 0 light, 1 medium, 2 dark, other very dark.
    void AddShadow(clsDIB &inDIB, clsDIB &DIBmask, int16_t inLocation, int16_t inWeight, int16_t inDepth,
                   int16_t inDistance);

private:
    static float MaxOfThree(const float &a, const float &b, const float &c);
    static float MinOfThree(const float &a, const float &b, const float &c);
    void EmbossOrEngrave(clsDIB &inDIB, float Level, int16_t inR, int16_t inG, int16_t inB, bool inEngrave);
    void BrightenImpl(clsDIB &inDIB, clsDIB *inMask, float inFactor, int32_t inExcludeColor,
                      bool inNoProgress);
    void FadeImpl(clsDIB &inDIB, int16_t inFadePercent, int32_t inExcludeColor, int32_t inGradientDir,
                  bool inSecond);
    void SoftenPasses(clsDIB &inDIB, int32_t inExcludeColor, int32_t inPasses, bool inStrong);
    void PixelateImpl(clsDIB &inDIB, clsDIB *inMask, int16_t inStep);
    void RotateCore(clsDIB &inDIB1, clsDIB &inDIB2, int32_t inDegree, bool inAntialias, int32_t inScnColor,
                    int32_t D);
    // Progress with the percentage stored in LastPercent first, or not stored.
    void RaiseProgress(int32_t percent, bool store = true);
    void RaiseProgressEnd();
    // The row progress after row y of h rows (none for one row).
    void RowProgress(int32_t y, int32_t h, bool store = true);
    // The progress of a multi-pass member after row y of a pass whose rows end at lastRow: its share
    // of 100 on top of the previous passes' (base); stored always, raised only up to 100.
    void PassProgress(int32_t y, int32_t lastRow, int32_t passes, int32_t base);

    int16_t m_LastPercent = 0;
};
