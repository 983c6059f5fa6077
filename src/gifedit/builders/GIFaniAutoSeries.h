#pragma once
// The frame series of the automatic animation builder: the twelve effect generators, the commit of
// one generated 32-bit frame into the series (optimal palette, dithering, an 8-bit BMP and a one-image
// GIF in the temporary folder, FrameReplaceImage) and the finish of a series (logical screen, local
// palettes tidied, the merge into one global palette). The builder window owns one of these and gives
// it its bitmaps, its series and its parameters; everything here works on what it is given.
//
// A step that fails (a bitmap that cannot be made, a palette or a file that cannot be written or
// read back, a frame that cannot be replaced) ends the generator with false: the series then counts
// as not made, and no frame is left blank in a series reported as made.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class clsDIB;
class clsGIF;
class clsPal;
class clsPalDither;

// Size and place of one frame of effects 1 to 6 (formula sides of 0 are reported as they are).
struct AutoFrameGeometry {
    int32_t width = 0, height = 0, left = 0, top = 0;
};

class GIFaniAutoSeries {
public:
    GIFaniAutoSeries();
    ~GIFaniAutoSeries();
    GIFaniAutoSeries(const GIFaniAutoSeries &) = delete;
    GIFaniAutoSeries &operator=(const GIFaniAutoSeries &) = delete;

    // ---- what the owner gives ------------------------------------------------------------------
    clsGIF *GIF = nullptr;         // the series, holding N frames on entry
    clsDIB *BasePicture = nullptr; // base 1 as the first viewport shows it (effects 1 to 6 and 8)
    clsDIB *Base1 = nullptr;       // base 1's image (effects 7 and 9 to 12)
    clsDIB *Base2 = nullptr;       // base 2's image (effects 9 to 12)
    clsDIB *Work = nullptr;        // the work bitmap
    clsPal *Pal = nullptr;         // palette of the frame just committed
    clsPalDither *PalDither = nullptr;
    int16_t FramesToMake = 0;
    int16_t DelayToUse = 15;
    int32_t TransparentColorToUse = 0xFFFFFF;
    int32_t BaseWidth = 0, BaseHeight = 0;
    int32_t RotateBaseSizeIndex = 1; // 0 keep the canvas, 1 enlarge it to hold the whole turn
    bool UseGdiPlus = true;          // effect 1 resamples with the graphics library
    QString TmpFrameBmp, TmpFrameGif;
    // The progress bar: shown at the start, a percentage after every committed frame, hidden at the
    // end; and the pointer (hourglass true, default false).
    std::function<void()> ProgressStart;
    std::function<void(int32_t)> Progress;
    std::function<void()> ProgressEnd;
    std::function<void(bool)> Hourglass;
    // True once the owner's window is closing (the progress lets events in): the series ends
    // before its next frame as a failed step ends it, and counts as not made.
    std::function<bool()> StopAsked;

    // Create's preparation: the series read from base 1's file and cut to its first frame, then
    // blank frames of the logical screen's size up to N. The reader's code (0 when read).
    static int16_t PrepareSeries(clsGIF &ioGIF, const QString &inBase1File, int16_t N);

    // ---- the twelve effects ----------------------------------------------------------------------
    // Runs the effect of list index 0 .. 11 (an error raised inside counts as a failure).
    bool Generate(int32_t inOperationIndex);
    bool GenerateMagnifyFrames();
    bool GenerateStretchFrames();
    bool GenerateRevealFromCenterFrames();
    bool GenerateRevealFromLeftFrames();
    bool GenerateShiftFrames(int32_t inDirection);
    bool GenerateRevolveFrames();
    bool GenerateRotateFrames();
    bool GeneratePageTransitionFrames(int32_t inDirection);
    bool GenerateOverlayTransitionFrames(int32_t inDirection);

    // ---- the two shared steps --------------------------------------------------------------------
    // Frame i takes the bitmap (changed in place: dithered to its palette) at (left, top). With
    // inWhiteSearch the frame's transparency is pure white where its palette holds it (effects 7
    // and 8), else transparency is off.
    bool CommitGeneratedFrame(int16_t i, clsDIB &ioBitmap, int32_t inLeft, int32_t inTop,
                              int32_t inColors = 256, int32_t inPreserveColor = -1,
                              bool inWhiteSearch = false);
    bool FinishGeneratedSeries(int32_t inWidth, int32_t inHeight, bool inMerge);

    // ---- geometry ----------------------------------------------------------------------------------
    // Effects 1 and 3 (magnify, reveal from the centre): Fix(k W / N) x Fix(k H / N), centred with CLng.
    static AutoFrameGeometry MagnifyGeometry(int32_t k, int32_t N, int32_t W, int32_t H);
    // Effects 2 and 4: Fix(k W / N) x H at (0, 0).
    static AutoFrameGeometry StretchGeometry(int32_t k, int32_t N, int32_t W, int32_t H);
    // Effects 5 and 6: the left edge of the k-th frame made, CLng((k - 1) W / N).
    static int32_t ShiftLeft(int32_t k, int32_t N, int32_t W);
    // Effect 7: the width of frame k (N odd).
    static int32_t RevolveWidth(int32_t k, int32_t N, int32_t W);
    // Effect 8: the angle of frame k; the side of the enlarged canvas.
    static int32_t RotateAngle(int32_t k, int32_t N);
    static int32_t RotatedCanvasSide(int32_t W, int32_t H);
    // Effects 9 to 12: p_k = (Fix(W / (N - 1)) + 1) (k - 1).
    static int32_t TransitionReach(int32_t k, int32_t N, int32_t W);

    // Turns the source clockwise by inAngle degrees about its centre into the target's existing
    // pixels, centred, by inverse mapping with bilinear sampling; target pixels no source pixel maps
    // to, and the target's fourth bytes, stay as they are.
    static void RotateDIBByAngle(clsDIB &inSource, clsDIB &ioTarget, int32_t inAngle);

private:
    bool CommitSteps(int16_t i, clsDIB &ioBitmap, int32_t inColors, int32_t inPreserveColor);
    void Report(int32_t inPercent) const;
    void Begin() const;
    void WhiteMaskPass() const;
    // A frame side of 0 is made one pixel wide (or high): the frame then shows the effect's
    // one-pixel step at the place the formula gives.
    static int32_t Side(int32_t v) { return v < 1 ? 1 : v; }

    std::unique_ptr<clsDIB> m_Frame8; // the 8-bit frame read back from the BMP
    std::unique_ptr<clsGIF> m_OneImage;
};
