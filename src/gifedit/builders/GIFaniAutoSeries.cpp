// The automatic builder's frame series: geometry, the generators, the commit and the finish.
#include "gifedit/builders/GIFaniAutoSeries.h"

#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "gif/basGIFaniChangePal.h"
#include "gif/basGIFaniMinimize.h"
#include "gif/clsGIF.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Numbers.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Builds an animated GIF from one or two still pictures, one of twelve effects per run.
// PrepareSeries must come first, as it gives the GIF its frame slots; Generate then picks a
// generator by index. A generator draws each frame into a bitmap and passes it to
// CommitGeneratedFrame, which reduces it to a palette and puts it into its slot through two
// temporary files. FinishGeneratedSeries sets the screen size, settles the palettes and releases
// the scratch objects. The generators share GIF, Work, Pal and PalDither, so one run must end
// before another starts.
constexpr int32_t kWhite = 0xFFFFFF;

// A 32-bit bitmap of that size, white, in the row order the commit's paletted file expects.
bool MakeWhite(clsDIB &ioDIB, int32_t w, int32_t h) {
    return ioDIB.CreateBlankDIB(w, h, 32, kWhite) && ioDIB.DIBhDIB();
}

// Stretches the whole source into (x, y, w, h) of the target in halftone mode, the target's mode
// set back afterwards. Nothing is drawn for a width or height of 0 or below.
void StretchWhole(clsDIB &inSrc, clsDIB &ioDst, int32_t x, int32_t y, int32_t w, int32_t h) {
    // GeneratePageTransitionFrames relies on this: its first frame has a reach of 0 and its last a
    // reach beyond W, which leaves one of the two pictures no width.
    if (w <= 0 || h <= 0)
        return;
    const gdi::HDC dc = ioDst.DIBhDC();
    const int old = gdi::GetStretchBltMode(dc);
    gdi::SetStretchBltMode(dc, gdi::HALFTONE);
    gdi::StretchBlt(dc, x, y, w, h, inSrc.DIBhDC(), 0, 0, inSrc.DIBWidth(), inSrc.DIBHeight(), gdi::SRCCOPY);
    gdi::SetStretchBltMode(dc, old);
}

} // namespace

GIFaniAutoSeries::GIFaniAutoSeries() = default;
GIFaniAutoSeries::~GIFaniAutoSeries() = default;

// ---- geometry ------------------------------------------------------------------------------------

AutoFrameGeometry GIFaniAutoSeries::MagnifyGeometry(int32_t k, int32_t N, int32_t W, int32_t H) {
    // Frame k has k/N of the full size and sits in the middle of the screen. With W = 100, H = 62,
    // N = 5 and k = 2 the width is 40, the height 24.8 cut to 24, the left 30 and the top 19. A
    // picture with fewer pixels than N gives 0 for the early frames, so the generators pass the
    // sizes through Side before making a bitmap.
    AutoFrameGeometry g;
    g.width = num::FixL(double(k) * W / N);
    g.height = num::FixL(double(k) * H / N);
    g.left = num::CLng(double(W - g.width) / 2);
    g.top = num::CLng(double(H - g.height) / 2);
    return g;
}

AutoFrameGeometry GIFaniAutoSeries::StretchGeometry(int32_t k, int32_t N, int32_t W, int32_t H) {
    AutoFrameGeometry g;
    g.width = num::FixL(double(k) * W / N);
    g.height = H;
    return g;
}

int32_t GIFaniAutoSeries::ShiftLeft(int32_t k, int32_t N, int32_t W) {
    // The step stays fractional and only the product is rounded, so rounding errors don't add up
    // over the series. W = 100 and N = 4 give 0, 25, 50 and 75.
    const double step = double(W) / N;
    return num::CLng(double(k - 1) * step);
}

int32_t GIFaniAutoSeries::RevolveWidth(int32_t k, int32_t N, int32_t W) {
    // Assumes an odd N, so that M is the one middle frame, where the picture is seen edge-on. With
    // W = 100 and N = 7, K is 3, M is 4, d is 4 and f is 96 / 5 cut to 19; the widths run 100, 57,
    // 38, 4, 38, 57, 100. A very narrow picture gives f = 0, hence widths of 0 that the generator
    // has to handle.
    const int32_t K = N / 2, M = K + 1;
    const int32_t d = W <= 4 ? 1 : 4;
    const int32_t f = num::FixL(double(W - d) / (K + 2));
    if (k == 1 || k == N)
        return W;
    if (k == M)
        return d;
    if (k <= K)
        return f * (K + 2 - k);
    return f * (k - K);
}

int32_t GIFaniAutoSeries::RotateAngle(int32_t k, int32_t N) {
    // The step is cut to whole degrees: N = 7 gives 51, so frame 7 stands at 357. Frame 1 is fixed
    // at 0, the picture as it was.
    const int32_t c = num::FixL(360.0 / N);
    return k == 1 ? 0 : num::CLng(double(c) * k);
}

int32_t GIFaniAutoSeries::RotatedCanvasSide(int32_t W, int32_t H) {
    // A turned picture is never wider or higher than its diagonal, so a square of that side holds
    // every angle; the 2 adds a margin. A 30 x 40 picture gives 52.
    return num::CLng(std::sqrt(double(W) * W + double(H) * H) + 2);
}

int32_t GIFaniAutoSeries::TransitionReach(int32_t k, int32_t N, int32_t W) {
    // The added 1 makes the last frame reach past W whatever the division leaves over. W = 100 and
    // N = 5 give a step of 26 and reaches of 0, 26, 52, 78 and 104, so callers must cope with a
    // value above W.
    const int32_t s = num::FixL(double(W) / (N - 1)) + 1;
    return s * (k - 1);
}

// ---- rotation ------------------------------------------------------------------------------------

void GIFaniAutoSeries::RotateDIBByAngle(clsDIB &inSource, clsDIB &ioTarget, int32_t inAngle) {
    // Works backwards from the target: for each target pixel it computes the place in the source
    // it comes from and blends the four pixels around it. This leaves no holes, as turning source
    // pixels forward would. Target pixels with no source keep their colour, so the caller must
    // fill the target first.
    PixelArrayView src, dst;
    MapDIBToPixelArray(src, inSource);
    MapDIBToPixelArray(dst, ioTarget);
    if (!src.attached() || !dst.attached())
        return;
    const int32_t sw = src.width(), sh = src.height(), tw = dst.width(), th = dst.height();
    // A section made with the bottom-up flag holds its top row first in memory; the others last.
    const bool srcTopFirst = inSource.BottomUp(), dstTopFirst = ioTarget.BottomUp();
    const double scx = sw / 2.0, scy = sh / 2.0, tcx = tw / 2.0, tcy = th / 2.0;
    // Degrees become radians, with the sign turned because the mapping runs from target to source.
    // With the row order evened out below, a positive angle turns the picture clockwise: at 90, a
    // target point right of the centre reads from above the source's centre.
    const double r = -(double(inAngle) * 0.01745329238474369);
    const double C = std::cos(r), S = std::sin(r);
    auto at = [&](int32_t x, int32_t y) -> const BGRA & { return src(x, srcTopFirst ? y : sh - 1 - y); };
    // Each blend is rounded to a whole number before the next uses it, so a channel is rounded
    // three times: twice down the rows, once across.
    auto lerp = [](double p0, double p1, double f) { return double(num::CLng((1 - f) * p0 + f * p1)); };
    for (int32_t i = 0; i < th; ++i) {
        BGRA *row = &dst(0, dstTopFirst ? i : th - 1 - i);
        const double dy = i - tcy;
        for (int32_t j = 0; j < tw; ++j) {
            const double dx = j - tcx;
            const double sx = scx + dx * C - dy * S;
            const double sy = scy + dx * S + dy * C;
            const double fx0 = std::floor(sx), fy0 = std::floor(sy);
            // The blend also reads column x0 + 1 and row y0 + 1, so x0 may be at most sw - 2 and
            // y0 at most sh - 2. The test is made on the doubles, before they are converted to
            // integers.
            if (!(fx0 >= 0 && fx0 <= sw - 2 && fy0 >= 0 && fy0 <= sh - 2))
                continue;
            const int32_t x0 = int32_t(fx0), y0 = int32_t(fy0);
            const double fx = sx - x0, fy = sy - y0;
            const BGRA &p00 = at(x0, y0), &p01 = at(x0, y0 + 1), &p10 = at(x0 + 1, y0),
                       &p11 = at(x0 + 1, y0 + 1);
            auto one = [&](uint8_t a00, uint8_t a01, uint8_t a10, uint8_t a11) {
                const double a = lerp(a00, a01, fy), b = lerp(a10, a11, fy);
                return uint8_t(std::clamp(num::CLng((1 - fx) * a + fx * b), 0, 255));
            };
            row[j].b = one(p00.b, p01.b, p10.b, p11.b);
            row[j].g = one(p00.g, p01.g, p10.g, p11.g);
            row[j].r = one(p00.r, p01.r, p10.r, p11.r);
        }
    }
}

int16_t GIFaniAutoSeries::PrepareSeries(clsGIF &ioGIF, const QString &inBase1File, int16_t N) {
    const int16_t code = ioGIF.LoadFromGIFFile(inBase1File);
    if (code != 0)
        return code;
    // Deleting from the end keeps the numbers of the frames still to be deleted unchanged. Only
    // frame 1 is left, and the blank frames are then added behind it up to N.
    for (int16_t i = ioGIF.FramesCount(); i >= 2; --i)
        ioGIF.FrameDelete(i);
    for (int16_t i = 2; i <= N; ++i)
        ioGIF.FrameInsertBlank(i, 0, 0);
    ioGIF.setFramesCount(N);
    return 0;
}

// ---- the run ---------------------------------------------------------------------------------------

void GIFaniAutoSeries::Begin() const {
    // Each callback is optional. The generators call this after checking their input, and the
    // matching end calls are in FinishGeneratedSeries on success and in Generate on failure.
    if (Hourglass)
        Hourglass(true);
    if (ProgressStart)
        ProgressStart();
}

void GIFaniAutoSeries::Report(int32_t inPercent) const {
    if (Progress)
        Progress(inPercent);
}

bool GIFaniAutoSeries::Generate(int32_t inOperationIndex) {
    // The commit replaces images in existing frames and adds none, so the GIF must already hold
    // exactly FramesToMake frames. This early return makes no callback.
    if (!GIF || !Work || !Pal || !PalDither || FramesToMake < 1 || GIF->FramesCount() != FramesToMake)
        return false;
    bool ok = false;
    // An exception from the standard library, such as failed memory allocation, counts as a failed
    // run and takes the same way out.
    try {
        switch (inOperationIndex) {
        case 0:
            ok = GenerateMagnifyFrames();
            break;
        case 1:
            ok = GenerateStretchFrames();
            break;
        case 2:
            ok = GenerateRevealFromCenterFrames();
            break;
        case 3:
            ok = GenerateRevealFromLeftFrames();
            break;
        case 4:
            ok = GenerateShiftFrames(1);
            break;
        case 5:
            ok = GenerateShiftFrames(2);
            break;
        case 6:
            ok = GenerateRevolveFrames();
            break;
        case 7:
            ok = GenerateRotateFrames();
            break;
        case 8:
            ok = GeneratePageTransitionFrames(1);
            break;
        case 9:
            ok = GeneratePageTransitionFrames(2);
            break;
        case 10:
            ok = GenerateOverlayTransitionFrames(1);
            break;
        case 11:
            ok = GenerateOverlayTransitionFrames(2);
            break;
        default:
            ok = false;
            break;
        }
    } catch (const std::exception &) {
        ok = false;
    }
    // A generator that refuses its pictures before Begin also ends here, so ProgressEnd and
    // Hourglass(false) can arrive without a start before them.
    if (!ok) {
        // The way out of a failed run: scratch released, the bar hidden, the pointer back.
        m_Frame8.reset();
        m_OneImage.reset();
        if (ProgressEnd)
            ProgressEnd();
        if (Hourglass)
            Hourglass(false);
    }
    return ok;
}

// ---- the commit ------------------------------------------------------------------------------------

bool GIFaniAutoSeries::CommitSteps(int16_t i, clsDIB &ioBitmap, int32_t inColors, int32_t inPreserveColor) {
    // Takes the bitmap through palette, dithering, an 8-bit BMP file and a one-image GIF file, and
    // only then into frame i. GIF itself is touched by the last call alone, so a failure in an
    // earlier step leaves the frame as it was.
    if (!ioBitmap.DIBhDIB() || i < 1 || i > GIF->FramesCount())
        return false;
    Pal->CreateOptimal(ioBitmap, inColors, 8, inPreserveColor);
    if (Pal->MaxCount() < 1)
        return false;
    if (!PalDither->DitherToPalette256(ioBitmap, *Pal, true))
        return false;
    if (!ioBitmap.Save_DIB_To_File_Paletted(TmpFrameBmp, ioBitmap, *Pal, *PalDither, 8))
        return false;
    if (!m_Frame8)
        m_Frame8 = std::make_unique<clsDIB>();
    // The bitmap read back is saved together with Pal, so it must have 8 bits per pixel and the
    // size of the drawn frame, on which the caller's left and top are based.
    if (!m_Frame8->CreateDIBFromFile(TmpFrameBmp, kPictureLimit, false, false) || m_Frame8->DIBbpp() != 8 ||
        m_Frame8->DIBWidth() != ioBitmap.DIBWidth() || m_Frame8->DIBHeight() != ioBitmap.DIBHeight())
        return false;
    if (!m_OneImage)
        m_OneImage = std::make_unique<clsGIF>();
    // The object is kept between frames to save making it anew, so the previous frame's image has
    // to be cleared first.
    m_OneImage->ClearUp();
    if (!m_OneImage->SaveGIFFrom_BPP8_DIB(TmpFrameGif, *m_Frame8, *Pal, true, -1, false, QString(), false))
        return false;
    return GIF->FrameReplaceImage(TmpFrameGif, i);
}

bool GIFaniAutoSeries::CommitGeneratedFrame(int16_t i, clsDIB &ioBitmap, int32_t inLeft, int32_t inTop,
                                            int32_t inColors, int32_t inPreserveColor, bool inWhiteSearch) {
    // Asked once per frame, before any work on it. A stop gives the same false as a failure, and
    // the run ends through Generate's clean-up.
    if (StopAsked && StopAsked())
        return false;
    if (!CommitSteps(i, ioBitmap, inColors, inPreserveColor))
        return false;
    if (inWhiteSearch) {
        // Looks for the first palette entry that is exactly 255, 255, 255; a near-white does not
        // count. Callers that need white to survive the colour reduction pass it as
        // inPreserveColor.
        int32_t t = -1;
        for (int32_t e = 0; e <= 255; ++e)
            if (Pal->rgbR(uint8_t(e)) == 255 && Pal->rgbG(uint8_t(e)) == 255 &&
                Pal->rgbB(uint8_t(e)) == 255) {
                t = e;
                break;
            }
        if (t >= 0) {
            // The index is stored before the move because MoveLocalTransparentEntry is told only
            // the frame and the new place. With white at entry 37, the frame first gets index 37,
            // then the entry is moved to 0. FrameMask therefore reads the index back from the GIF
            // and does not use t.
            GIF->setFrameUseTransparentColor(i, true);
            GIF->setFrameTransparentColorIndex(i, uint8_t(t));
            if (t != 0 && !MoveLocalTransparentEntry(*GIF, i, 0))
                return false;
            GIF->FrameMask(i, GIF->FrameTransparentColorIndex(i));
        } else {
            GIF->setFrameUseTransparentColor(i, false);
            GIF->setFrameTransparentColorIndex(i, 0);
        }
    } else {
        GIF->setFrameUseTransparentColor(i, false);
        GIF->setFrameTransparentColorIndex(i, 0);
    }
    // Method 2 clears the frame's area to the background before the next one is drawn. Without it,
    // a smaller or partly transparent frame would show remains of the one before.
    GIF->setFrameDisposalMethod(i, 2);
    GIF->setFrameDelay(i, DelayToUse);
    GIF->setFrameLeft(i, int16_t(inLeft));
    GIF->setFrameTop(i, int16_t(inTop));
    return true;
}

bool GIFaniAutoSeries::FinishGeneratedSeries(int32_t inWidth, int32_t inHeight, bool inMerge) {
    const int16_t N = GIF->FramesCount();
    // The sizes become the GIF's logical screen, within which the left and top of each frame are
    // counted. An aspect ratio of 0 means that none is given.
    GIF->BgdChangeSize(int16_t(inWidth), int16_t(inHeight));
    GIF->setPixelAspectRatio(0);
    GIF->setGlobalPaletteExists(false);
    for (int16_t i = 1; i <= N; ++i) {
        RemoveUnusedLocalPaletteEntries(*GIF, i);
        GIF->setLocalPaletteUsed(i, true);
    }
    if (inMerge) {
        // The merge counts only if all N frames were converted. With fewer, the local palettes
        // switched on above stay in use and no global palette is announced.
        const int16_t n = ConvertAllFramesToGlobalPalette(*GIF);
        if (n == N) {
            GIF->setGlobalPaletteExists(true);
            for (int16_t i = 1; i <= N; ++i)
                GIF->setLocalPaletteUsed(i, false);
        }
    }
    Work->ClearUp();
    m_Frame8.reset();
    m_OneImage.reset();
    if (ProgressEnd)
        ProgressEnd();
    if (Hourglass)
        Hourglass(false);
    return true;
}

void GIFaniAutoSeries::WhiteMaskPass() const {
    // Masks the transparent frames once more with the index now in the GIF, since
    // FinishGeneratedSeries has reworked the palettes after the commit made its mask. It must
    // therefore run after the finish.
    for (int16_t k = 1; k <= GIF->FramesCount(); ++k)
        if (GIF->FrameUseTransparentColor(k))
            GIF->FrameMask(k, GIF->FrameTransparentColorIndex(k));
}

// ---- effects 1 to 6 ------------------------------------------------------------------------------

bool GIFaniAutoSeries::GenerateMagnifyFrames() {
    const int32_t N = FramesToMake, W = BaseWidth, H = BaseHeight;
    if (!BasePicture || !BasePicture->DIBhDIB())
        return false;
    Begin();
    for (int32_t k = N; k >= 1; --k) {
        const AutoFrameGeometry g = MagnifyGeometry(k, N, W, H);
        const int32_t w = Side(g.width), h = Side(g.height);
        // The first way paints the picture at full size and resamples Work in place down to w x h.
        // The second makes Work at the final size and stretches the picture into it. Either way
        // Work has the frame's size when it is committed.
        if (UseGdiPlus) {
            if (!MakeWhite(*Work, W, H))
                return false;
            Work->PaintFromDIBtoDIB(*BasePicture, *Work);
            if (!GdipResampleDIB(*Work, w, h, true, kWhite))
                return false;
        } else {
            if (!MakeWhite(*Work, w, h))
                return false;
            Work->StretchPaintFromDIBtoDIB(*BasePicture, *Work, true, 0, 0, w, h);
        }
        if (!CommitGeneratedFrame(int16_t(k), *Work, g.left, g.top))
            return false;
        // Counts frames from the last to the first: with N = 10 the values run 0, 10 and so on to
        // 90. The finish then ends the display.
        Report(num::CLng(double(N - k) * 100 / N));
    }
    return FinishGeneratedSeries(W, H, true);
}

bool GIFaniAutoSeries::GenerateStretchFrames() {
    const int32_t N = FramesToMake, W = BaseWidth, H = BaseHeight;
    if (!BasePicture || !BasePicture->DIBhDIB())
        return false;
    Begin();
    for (int32_t k = N; k >= 1; --k) {
        const AutoFrameGeometry g = StretchGeometry(k, N, W, H);
        const int32_t w = Side(g.width);
        if (!MakeWhite(*Work, w, H))
            return false;
        // The whole picture is squeezed into the frame's width at full height, with the left edge
        // fixed. W = 100 and N = 4 give widths of 25, 50, 75 and 100.
        StretchWhole(*BasePicture, *Work, 0, 0, w, H);
        if (!CommitGeneratedFrame(int16_t(k), *Work, 0, 0))
            return false;
        Report(num::CLng(double(N - k) * 100 / N));
    }
    return FinishGeneratedSeries(W, H, true);
}

bool GIFaniAutoSeries::GenerateRevealFromCenterFrames() {
    const int32_t N = FramesToMake, W = BaseWidth, H = BaseHeight;
    if (!BasePicture || !BasePicture->DIBhDIB())
        return false;
    Begin();
    for (int32_t k = N; k >= 1; --k) {
        // Shares the centred rectangles of the magnify effect, but paints the picture where that
        // one scales it.
        const AutoFrameGeometry g = MagnifyGeometry(k, N, W, H);
        const int32_t w = Side(g.width), h = Side(g.height);
        if (!MakeWhite(*Work, w, h))
            return false;
        Work->PaintFromDIBtoDIB(*BasePicture, *Work, 0, 0, w, h, 0, 0);
        if (!CommitGeneratedFrame(int16_t(k), *Work, g.left, g.top))
            return false;
        Report(num::CLng(double(N - k) * 100 / N));
    }
    return FinishGeneratedSeries(W, H, true);
}

bool GIFaniAutoSeries::GenerateRevealFromLeftFrames() {
    const int32_t N = FramesToMake, W = BaseWidth, H = BaseHeight;
    if (!BasePicture || !BasePicture->DIBhDIB())
        return false;
    Begin();
    for (int32_t k = N; k >= 1; --k) {
        const int32_t w = Side(StretchGeometry(k, N, W, H).width);
        if (!MakeWhite(*Work, w, H))
            return false;
        // Copies the left w columns unscaled, so the picture is uncovered in place, where
        // GenerateStretchFrames squeezes all of it into the same width.
        gdi::BitBlt(Work->DIBhDC(), 0, 0, w, H, BasePicture->DIBhDC(), 0, 0, gdi::SRCCOPY);
        if (!CommitGeneratedFrame(int16_t(k), *Work, 0, 0))
            return false;
        Report(num::CLng(double(N - k) * 100 / N));
    }
    return FinishGeneratedSeries(W, H, true);
}

bool GIFaniAutoSeries::GenerateShiftFrames(int32_t inDirection) {
    const int32_t N = FramesToMake, W = BaseWidth, H = BaseHeight;
    if (!BasePicture || !BasePicture->DIBhDIB())
        return false;
    Begin();
    // Holds the picture twice side by side, because the copy below reads one column beyond the
    // first.
    if (!MakeWhite(*Work, 2 * W, H))
        return false;
    Work->PaintFromDIBtoDIB(*BasePicture, *Work, 0, 0);
    Work->PaintFromDIBtoDIB(*BasePicture, *Work, W, 0);
    clsDIB frame;
    for (int32_t k = 1; k <= N; ++k) {
        const int32_t x = ShiftLeft(k, N, W);
        // The frame takes columns x to W. For W = 100, N = 4 and k = 3, x is 50 and the width 51.
        // The added 1 also keeps the width at 1 when x rounds up to W in a very narrow picture.
        if (!MakeWhite(frame, W - x + 1, H))
            return false;
        gdi::BitBlt(frame.DIBhDC(), 0, 0, W - x + 1, H, Work->DIBhDC(), x, 0, gdi::SRCCOPY);
        // Both directions make the same frames and differ only in order: with N = 4, direction 1
        // puts the first one made into frame 4.
        const int32_t target = inDirection == 2 ? k : N - k + 1;
        if (!CommitGeneratedFrame(int16_t(target), frame, x, 0))
            return false;
        Report(inDirection == 1 ? num::CLng(double(k - 1) * 100 / N) : num::CLng(double(k) * 100 / N));
    }
    return FinishGeneratedSeries(W, H, true);
}

// ---- effects 7 and 8 -------------------------------------------------------------------------------

bool GIFaniAutoSeries::GenerateRevolveFrames() {
    const int32_t N = FramesToMake, W = BaseWidth, H = BaseHeight;
    // An even N has no middle frame for the edge-on view, so it is refused.
    if (!Base1 || !Base1->DIBhDIB() || N % 2 == 0)
        return false;
    const int32_t K = N / 2, M = K + 1;
    Begin();
    clsDIB canvas, mirror;
    if (!MakeWhite(canvas, W, H))
        return false;
    // One frame of either half: the source squeezed to the frame's width, centred on the fill.
    auto make = [&](clsDIB &src, int32_t k, bool front) {
        const int32_t width = RevolveWidth(k, N, W);
        // The canvas serves all frames, so the previous, perhaps wider, picture has to be painted
        // over first.
        canvas.ColorBackGroundDIB(canvas, TransparentColorToUse);
        // RevolveWidth can give 0: with W = 4 and N = 7, f is 3 / 5 cut to 0. Such a frame shows
        // the fill alone.
        if (width > 0) {
            if (!MakeWhite(*Work, width, H))
                return false;
            Work->StretchPaintFromDIBtoDIB(src, *Work, true, 0, 0, width, H);
            Work->PaintFromDIBtoDIB(*Work, canvas, num::CLng(double(W - width) / 2), 0);
        }
        if (!CommitGeneratedFrame(int16_t(k), canvas, 0, 0, front ? 250 : 256, front ? kWhite : -1, true))
            return false;
        Report(num::CLng(double(N - k) * 100 / N));
        return true;
    };
    for (int32_t k = N; k >= M; --k)
        if (!make(*Base1, k, true))
            return false;
    if (!MakeWhite(mirror, W, H))
        return false;
    // The negative width mirrors the picture: drawing starts at column W - 1 and runs left, so
    // source column 0 lands at the right edge. The second half of the turn uses this as the
    // picture's back.
    gdi::StretchBlt(mirror.DIBhDC(), W - 1, 0, -W, H, Base1->DIBhDC(), 0, 0, W, H, gdi::SRCCOPY);
    for (int32_t k = K; k >= 1; --k)
        if (!make(mirror, k, false))
            return false;
    if (!FinishGeneratedSeries(W, H, true))
        return false;
    WhiteMaskPass();
    return true;
}

bool GIFaniAutoSeries::GenerateRotateFrames() {
    const int32_t N = FramesToMake, W = BaseWidth, H = BaseHeight;
    if (!BasePicture || !BasePicture->DIBhDIB())
        return false;
    int32_t cw = W, ch = H;
    // Index 0 keeps the picture's own size, so corners that turn beyond it are cut off. The other
    // choices use a square that holds the diagonal.
    if (RotateBaseSizeIndex != 0)
        cw = ch = RotatedCanvasSide(W, H);
    Begin();
    clsDIB copy;
    for (int32_t k = 1; k <= N; ++k) {
        // The white fill is what the rotation leaves around the turned picture. The commit
        // preserves white and makes it transparent, which also applies to pure white pixels inside
        // the picture.
        if (!MakeWhite(*Work, cw, ch))
            return false;
        RotateDIBByAngle(*BasePicture, *Work, RotateAngle(k, N));
        if (!MakeWhite(copy, cw, ch))
            return false;
        copy.PaintFromDIBtoDIB(*Work, copy);
        if (!CommitGeneratedFrame(int16_t(k), copy, 0, 0, 250, kWhite, true))
            return false;
        Report(num::CLng(double(k) * 100 / N));
    }
    if (!FinishGeneratedSeries(cw, ch, true))
        return false;
    WhiteMaskPass();
    return true;
}

// ---- effects 9 to 12 -------------------------------------------------------------------------------

bool GIFaniAutoSeries::GeneratePageTransitionFrames(int32_t inDirection) {
    const int32_t N = FramesToMake, W = BaseWidth, H = BaseHeight;
    if (!Base1 || !Base2 || !Base1->DIBhDIB() || !Base2->DIBhDIB())
        return false;
    Begin();
    clsDIB canvas;
    if (!MakeWhite(canvas, W, H))
        return false;
    for (int32_t k = 1; k <= N; ++k) {
        // The canvas needs no clearing between frames, as the two stretches together cover it.
        // With W = 100, N = 5 and k = 3 the reach is 52, so direction 1 squeezes Base2 into
        // columns 0 to 51 and Base1 into 52 to 99. In the last frame the reach is 104: Base2 is
        // drawn that wide, cut off at the canvas edge, and Base1 is not drawn.
        const int32_t p = TransitionReach(k, N, W);
        if (inDirection == 1) {
            StretchWhole(*Base2, canvas, 0, 0, p, H);
            StretchWhole(*Base1, canvas, p, 0, W - p, H);
        } else {
            StretchWhole(*Base2, canvas, W - p, 0, p, H);
            StretchWhole(*Base1, canvas, 0, 0, W - p, H);
        }
        if (!CommitGeneratedFrame(int16_t(k), canvas, 0, 0))
            return false;
        Report(num::CLng(double(k) * 100 / N));
    }
    // Passing false skips the merge, so each frame keeps its own palette.
    return FinishGeneratedSeries(W, H, false);
}

bool GIFaniAutoSeries::GenerateOverlayTransitionFrames(int32_t inDirection) {
    const int32_t N = FramesToMake, W = BaseWidth, H = BaseHeight;
    if (!Base1 || !Base2 || !Base1->DIBhDIB() || !Base2->DIBhDIB())
        return false;
    Begin();
    clsDIB canvas;
    if (!MakeWhite(canvas, W, H))
        return false;
    for (int32_t k = 1; k <= N; ++k) {
        // Limited to W, as the last reach is above it and would make x negative in direction 2. W
        // = 100 and N = 5 give 0, 26, 52, 78 and 100.
        const int32_t p = std::min(TransitionReach(k, N, W), W);
        // Base2 is laid down anew for each frame and Base1 covers p columns of it, both unscaled
        // and in place. The series thus runs from Base2 to Base1, the reverse of the page
        // transition.
        gdi::BitBlt(canvas.DIBhDC(), 0, 0, W, H, Base2->DIBhDC(), 0, 0, gdi::SRCCOPY);
        if (p > 0) {
            const int32_t x = inDirection == 1 ? 0 : W - p;
            gdi::BitBlt(canvas.DIBhDC(), x, 0, p, H, Base1->DIBhDC(), x, 0, gdi::SRCCOPY);
        }
        if (!CommitGeneratedFrame(int16_t(k), canvas, 0, 0))
            return false;
        Report(num::CLng(double(k) * 100 / N));
    }
    return FinishGeneratedSeries(W, H, false);
}
