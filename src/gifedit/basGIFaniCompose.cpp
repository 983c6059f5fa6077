// The composition of GIF frames for display, playback, export and the film strip.
#include "gifedit/basGIFaniCompose.h"

#include "core/basGDIProc.h"
#include "gif/clsGIF.h"

#include <cmath>

namespace {

// A 24-bit copy of the whole source into the target (both of the background size).
void CopyWhole(clsDIB &inSrc, clsDIB &ioDst) {
    // A missing bitmap on either side leaves the target as it was. The extent comes from the
    // target and nothing is scaled, hence the need for equal sizes.
    if (!inSrc.DIBhDIB() || !ioDst.DIBhDIB())
        return;
    gdi::BitBlt(ioDst.DIBhDC(), 0, 0, ioDst.DIBWidth(), ioDst.DIBHeight(), inSrc.DIBhDC(), 0, 0,
                gdi::SRCCOPY);
}

// Uses the same coordinates in source and target, so a restored piece of the check pattern lines
// up with the pattern around it.
void CopyRect(clsDIB &inSrc, clsDIB &ioDst, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!inSrc.DIBhDIB() || !ioDst.DIBhDIB() || w < 1 || h < 1)
        return;
    gdi::BitBlt(ioDst.DIBhDC(), x, y, w, h, inSrc.DIBhDC(), x, y, gdi::SRCCOPY);
}

void FillRect(clsDIB &ioDst, int32_t inColor, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!ioDst.DIBhDIB() || w < 1 || h < 1)
        return;
    ioDst.ColorBackGroundDIB(ioDst, inColor, x, y, w, h);
}

bool ValidFrame(clsGIF &inGIF, int16_t inFrame) {
    return inFrame >= 1 && inFrame <= inGIF.FramesCount();
}

// The running background of playback reset for frame 1 (or the rectangle of a frame restored to
// the background): the transparent colour, the pattern, grey, or the plain colour.
void ResetRunningBgd(clsGIF &inGIF, int16_t inFrame, const GIFaniBackdrop &inBgd, clsDIB &ioRunning,
                     int32_t x, int32_t y, int32_t w, int32_t h) {
    // A plain colour of zero or more overrides every background choice; a negative one means that
    // none is set.
    if (inBgd.plainColor >= 0) {
        FillRect(ioRunning, inBgd.plainColor, x, y, w, h);
        return;
    }
    // The choice counts only for a frame with a usable transparent colour. Other frames, and a
    // pattern choice without a pattern, fall through to the grey bitmap; without that one too, the
    // running background stays unchanged.
    const bool transparent = HasPlaybackTransparentColor(inGIF, inFrame);
    if (transparent && inBgd.choice == kBgdTransparentColor)
        FillRect(ioRunning, inGIF.FrameTransparentColor(inFrame), x, y, w, h);
    else if (transparent && inBgd.choice == kBgdPattern && inBgd.pattern)
        CopyRect(*inBgd.pattern, ioRunning, x, y, w, h);
    else if (transparent && inBgd.choice == kBgdActualFrameSize)
        FillRect(ioRunning, inBgd.actualSizeColor, x, y, w, h);
    else if (inBgd.grey)
        CopyRect(*inBgd.grey, ioRunning, x, y, w, h);
}

} // namespace

bool PrepareGIFaniBuffers(int32_t inW, int32_t inH, clsDIB &ioView, clsDIB &ioGrey, clsDIB &ioPattern,
                          clsDIB &ioPlay, clsDIB &ioPlayBgd) {
    bool ok = ioView.CreateBlankDIB(inW, inH, 24, 0xFFFFFF, true);
    // The call stands before "&& ok" so that it runs even after an earlier failure: all five
    // bitmaps are attempted, and one failure makes the result false.
    ok = ioGrey.CreateBlankDIB(inW, inH, 24, kGIFaniGrey, true) && ok;
    ok = ioPattern.CreateBlankDIB(inW, inH, 24, 0xFFFFFF, true) && ok;
    if (ioPattern.DIBhDIB())
        TileGIFaniPattern(ioPattern);
    ok = ioPlay.CreateBlankDIB(inW, inH, 24, 0xFFFFFF, true) && ok;
    ok = ioPlayBgd.CreateBlankDIB(inW, inH, 24, 0xFFFFFF, true) && ok;
    return ok;
}

void TileGIFaniPattern(clsDIB &ioDIB) {
    if (!ioDIB.DIBhDIB() || ioDIB.DIBbpp() != 24)
        return;
    const int32_t w = ioDIB.DIBWidth(), h = ioDIB.DIBHeight();
    for (int32_t y = 0; y < h; ++y) {
        uint8_t *row = clsGIF::PixelRow(ioDIB, y);
        for (int32_t x = 0; x < w; ++x) {
            // Squares of 8 pixels: (1, 1) gives 0 + 0, even, so grey 192; (9, 1) gives 1 + 0, odd,
            // so white. The three bytes are equal, so channel order does not matter.
            const uint8_t v = ((x / 8 + y / 8) % 2 == 0) ? 192 : 255;
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
        }
    }
}

// 16 by 16 pixels hold two squares each way, one full period of the check, so the tile repeats
// without a seam.
void DrawGIFaniPatternTile(gdi::HDC inDC) {
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            gdi::SetPixel(inDC, x, y, ((x / 8 + y / 8) % 2 == 0) ? kGIFaniGrey : 0xFFFFFF);
}

bool HasPlaybackTransparentColor(clsGIF &inGIF, int16_t inFrame) {
    if (!ValidFrame(inGIF, inFrame) || !inGIF.FrameUseTransparentColor(inFrame))
        return false;
    const int32_t c = inGIF.FrameTransparentColor(inFrame);
    // A colour outside the 24-bit range counts as no transparent colour, even when the frame's
    // flag is set.
    return c >= 0 && c <= 0xFFFFFF;
}

// Shows one frame by itself, with no trace of earlier frames, so it can be called for frames in
// any order.
void DrawFrameOverBackground(clsGIF &inGIF, int16_t inFrame, const GIFaniBackdrop &inBgd, clsDIB &ioView) {
    if (!ValidFrame(inGIF, inFrame) || !ioView.DIBhDIB())
        return;
    const bool transparent = inGIF.FrameUseTransparentColor(inFrame);
    if (inBgd.plainColor >= 0)
        FillRect(ioView, inBgd.plainColor, 0, 0, ioView.DIBWidth(), ioView.DIBHeight());
    else if (transparent && (inBgd.choice == kBgdTransparentColor || inBgd.choice == kBgdActualFrameSize))
        FillRect(ioView, inGIF.FrameTransparentColor(inFrame), 0, 0, ioView.DIBWidth(), ioView.DIBHeight());
    else if (transparent && inBgd.choice == kBgdPattern && inBgd.pattern)
        CopyWhole(*inBgd.pattern, ioView);
    else if (inBgd.grey)
        CopyWhole(*inBgd.grey, ioView);
    // The negated offsets cancel the frame's own position: a frame at (5, 5) lands at (0, 0),
    // where DrawFilmStrip picks it up. A plain colour keeps the frame in place.
    if (inBgd.choice == kBgdActualFrameSize && inBgd.plainColor < 0)
        inGIF.FrameDraw(ioView.DIBhDC(), inFrame, int16_t(-inGIF.FrameLeft(inFrame)),
                        int16_t(-inGIF.FrameTop(inFrame)), false, true);
    else
        inGIF.FrameDraw(ioView.DIBhDC(), inFrame, 0, 0, false, true);
}

// The running background carries the result of earlier frames from call to call, so frames must be
// composed in order from 1 with the same ioRunningBgd; jumping ahead would miss the disposals in
// between.
void ComposeAnimationFrame(clsGIF &inGIF, int16_t inFrame, const GIFaniBackdrop &inBgd, clsDIB &ioTarget,
                           clsDIB &ioRunningBgd) {
    if (!ValidFrame(inGIF, inFrame) || !ioTarget.DIBhDIB() || !ioRunningBgd.DIBhDIB())
        return;
    const int32_t W = ioRunningBgd.DIBWidth(), H = ioRunningBgd.DIBHeight();
    if (inFrame == 1)
        ResetRunningBgd(inGIF, 1, inBgd, ioRunningBgd, 0, 0, W, H);
    // The frame is drawn on a copy, so the running background stays free of it until the disposal
    // method decides what the next frame starts from.
    CopyWhole(ioRunningBgd, ioTarget);
    inGIF.FrameDraw(ioTarget.DIBhDC(), inFrame, 0, 0, false, true);
    switch (inGIF.FrameDisposalMethod(inFrame)) {
    case 0:
    case 1:
        // The frame stays: what is now shown becomes the base of the next one.
        CopyWhole(ioTarget, ioRunningBgd);
        break;
    case 2:
        // Only the frame's rectangle is reset, and only for the next frame; the target still shows
        // this one.
        ResetRunningBgd(inGIF, inFrame, inBgd, ioRunningBgd, inGIF.FrameLeft(inFrame),
                        inGIF.FrameTop(inFrame), inGIF.FrameWidth(inFrame), inGIF.FrameHeight(inFrame));
        break;
    default: // restore to previous: the running background stays as it was
        break;
    }
}

// White as the plain colour overrides every choice, so no grey or pattern bitmap is needed. The
// frame order that ComposeAnimationFrame needs applies here too.
void ComposeFrameForExport(clsGIF &inGIF, int16_t inFrame, clsDIB &ioTarget, clsDIB &ioRunningBgd) {
    GIFaniBackdrop white;
    white.plainColor = 0xFFFFFF;
    ComposeAnimationFrame(inGIF, inFrame, white, ioTarget, ioRunningBgd);
}

int32_t GIFaniPlaybackInterval(int32_t inDelay) {
    // The file's delay is an unsigned 16-bit number; the model hands it over as a signed one.
    const int32_t d = inDelay < 0 ? int32_t(uint16_t(inDelay)) : inDelay;
    // Hundredths of a second become milliseconds: 10 gives 100, and 7 or less gives 80. A delay of
    // -1 is read as 65535 and gives 655350.
    return d > 7 ? d * 10 : 80;
}

void StretchHalftone(gdi::HDC inDst, int32_t x, int32_t y, int32_t inDstW, int32_t inDstH, gdi::HDC inSrc,
                     int32_t inSrcW, int32_t inSrcH) {
    if (!inDst || !inSrc || inDstW < 1 || inDstH < 1 || inSrcW < 1 || inSrcH < 1)
        return;
    // The device context belongs to the caller, so its stretch mode is put back at the end; zero
    // means the call failed and there is nothing to restore.
    const int previous = gdi::SetStretchBltMode(inDst, gdi::HALFTONE);
    if (inDstW == inSrcW && inDstH == inSrcH)
        gdi::BitBlt(inDst, x, y, inDstW, inDstH, inSrc, 0, 0, gdi::SRCCOPY);
    else
        gdi::StretchBlt(inDst, x, y, inDstW, inDstH, inSrc, 0, 0, inSrcW, inSrcH, gdi::SRCCOPY);
    if (previous != 0)
        gdi::SetStretchBltMode(inDst, previous);
}

// ---- film strip ------------------------------------------------------------------------------------

void DrawSprocketTile(gdi::HDC inDC) {
    for (int32_t y = 0; y < kFilmEdgeHeight; ++y)
        for (int32_t x = 0; x < kFilmEdgeWidth; ++x) {
            // Holes are five pixels square and repeat every ten rows: rows 3 to 7, 13 to 17, and
            // so on to 43 to 47.
            const bool hole = x >= 1 && x <= 5 && y >= 3 && (y - 3) % 10 < 5 && y <= 47;
            gdi::SetPixel(inDC, x, y, hole ? 0xFFFFFF : 0x000000);
        }
}

// The 18 pixels taken from the width are the number column. A film of 188 by 470 gives cells of
// 170 by 117 and a thumbnail height of at most 104, rounded from 103.5.
FilmStripGeometry FilmStripGeometry::For(int32_t inFW, int32_t inFH, int32_t inEdgeWidth) {
    FilmStripGeometry g;
    g.edgeWidth = inEdgeWidth;
    g.cellWidth = inFW - 18;
    g.cellHeight = inFH / 4;
    g.thumbMaxWidth = int32_t(std::nearbyint(double(inFW) - 18 - 2.0 * inEdgeWidth - 8));
    g.thumbMaxHeight = int32_t(std::nearbyint(double(inFH) / 4.0 - 8 - 6));
    return g;
}

void FitFilmThumbnail(const FilmStripGeometry &inG, int32_t inW, int32_t inH, int32_t &outW, int32_t &outH) {
    outW = inW;
    outH = inH;
    // Only shrinks: a 64 by 48 picture that fits keeps its size.
    if (inG.thumbMaxHeight < inH || inG.thumbMaxWidth < inW)
        FitSizeInBox(inW, inH, inG.thumbMaxWidth, inG.thumbMaxHeight, outW, outH);
}

void FilmThumbnailPlace(const FilmStripGeometry &inG, int32_t inThumbW, int32_t inThumbH, int32_t &outX,
                        int32_t &outD) {
    // Centres the thumbnail beside the number column: 64 wide in a cell of 170 gives 53 + 18 = 71.
    // At full width the fixed offset equals what centring would give. outD is the top within cell
    // 1.
    outX = inThumbW < inG.thumbMaxWidth ? int32_t(std::nearbyint((inG.cellWidth - inThumbW) / 2.0 + 18))
                                        : inG.edgeWidth + 22;
    outD = inThumbH < inG.thumbMaxHeight ? int32_t(std::nearbyint((inG.cellHeight - inThumbH) / 2.0)) : 4;
}

int32_t FilmStripFrameAt(float inY, int32_t inCellHeight, int32_t inScrollValue) {
    if (inCellHeight < 1)
        return 1;
    const int32_t row = int32_t(std::floor(inY / float(inCellHeight)));
    const int32_t yr = int32_t(std::nearbyint(inY));
    // With cells of 117 and a scroll value of 6, Y = 127 is row 1 with a remainder, so 6 + 1 + 1 =
    // 8; Y = 117 has none and gives 7, the cell above the divider.
    int32_t f = inScrollValue + row + (yr % inCellHeight != 0 ? 1 : 0);
    // The very top row with the bar at 0 computes 0, which is raised to frame 1.
    return f < 1 ? 1 : f;
}
