// The frame image editor's commands that hand the edit back (into the frame, into ticked frames,
// into a one-frame GIF file), Reload, the undo store of snapshot files, the clipboard commands,
// Cleanse and the flips, turns and rotation.
#include "gifedit/editors/frmQvGIFaniEditImage.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "dialogs/colour/IDesignateColorWindow.h"
#include "gif/basGIFaniChangePal.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// All three channels are equal, so it reads the same in red-first and blue-first order. It is the
// fill of blank canvases here and also the "keep the target pixel" value in DIBchangeMask.
constexpr int32_t kWhite = 0xFFFFFF;

// A 32-bit pixel (blue, green, red) of a DIB, row y counted from the top.
inline const uint8_t *Px(const clsDIB &d, int32_t x, int32_t y) {
    // Four bytes a pixel: x = 3 starts at byte 12 of the row. Neither x nor y is checked here, so
    // callers keep both inside the image.
    return clsGIF::PixelRow(d, y) + size_t(x) * 4;
}
inline uint8_t *PxW(const clsDIB &d, int32_t x, int32_t y) {
    return clsGIF::PixelRow(d, y) + size_t(x) * 4;
}

// A missing file is no error, so cleanup code can call this from every exit, whether or not the
// file was ever written.
void RemoveIfThere(const QString &inPath) {
    if (FileExists(inPath))
        DeleteFileIfAllowed(inPath);
}

} // namespace

// ---- writing the edit back into a frame ------------------------------------------------------------

bool frmQvGIFaniEditImage::ImagesDiffer(clsDIB &inA, clsDIB &inB) {
    // An absent image or one that is not 32-bit answers false, which callers read as "nothing to
    // write".
    if (!inA.DIBhDIB() || !inB.DIBhDIB() || inA.DIBbpp() != 32 || inB.DIBbpp() != 32)
        return false;
    // A turned or resized canvas counts as changed even if no pixel could be compared.
    if (inA.DIBWidth() != inB.DIBWidth() || inA.DIBHeight() != inB.DIBHeight())
        return true;
    for (int32_t y = 0; y < inA.DIBHeight(); ++y) {
        // Both pointers advance four bytes a pixel, but only blue, green and red are compared. A
        // difference in the fourth byte alone is not a change.
        const uint8_t *a = clsGIF::PixelRow(inA, y), *b = clsGIF::PixelRow(inB, y);
        for (int32_t x = 0; x < inA.DIBWidth(); ++x, a += 4, b += 4)
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2])
                return true;
    }
    return false;
}

// Locks the menus and tool bar while the edit is being written or the ticked-frames panel is open,
// so the canvas cannot change under a change map already built. Each path that stays in the window
// must unlock them again.
void frmQvGIFaniEditImage::EnableEditControls(bool inEnabled) {
    for (ui::Menu *m : {&mnuFile, &mnuEdit, &mnuRotate, &mnuText, &mnuInquiry, &mnuHelp})
        m->setEnabled(inEnabled);
    for (int16_t i = 0; i < 5; ++i)
        cmdTB(i).setEnabled(inEnabled);
    cboMagnify->setEnabled(inEnabled);
    for (int16_t i = 0; i < 3; ++i)
        cmdZoom(i).setEnabled(inEnabled);
    if (inEnabled) {
        // The undo buttons are not simply switched on: their state depends on the snapshot
        // counters, so it is worked out afresh.
        UpdateUndoButtons();
    } else {
        for (int16_t i = 0; i < 3; ++i)
            cmdEditTB(i).setEnabled(false);
    }
}

// The colour is handed out through the three references. They are set to -1 first, so a caller
// that ignores the result still gets a value BuildChangeMap recognises as "no transparent colour".
bool frmQvGIFaniEditImage::TransparentRGB(int16_t inFrame, int16_t &outR, int16_t &outG,
                                          int16_t &outB) const {
    clsGIF *gif = Animation();
    outR = outG = outB = -1;
    if (!gif || inFrame < 1 || inFrame > gif->FramesCount() || !gif->FrameUseTransparentColor(inFrame))
        return false;
    gif->LocalPaletteR_G_B_Get(inFrame, gif->FrameTransparentColorIndex(inFrame), outR, outG, outB);
    return true;
}

void frmQvGIFaniEditImage::mnuFileApplyToCurrentFrame_Click() {
    // A stroke still being drawn belongs to the picture handed on: its release puts it into the
    // canvas image (and the undo) first.
    Viewport.FinishGestureInFlight();
    // With the tool selection cleared and the view repainted before the comparison, the picture
    // judged below is the one that gets written.
    ClearToolSelection();
    Viewport.ViewportPicPaint();
    EnableEditControls(false);
    // DIBframe is the frame's own picture, the same one Reload paints back. An edit that was drawn
    // and then undone therefore counts as no change, and the frame keeps its palette untouched.
    if (!ImagesDiffer(DIBframe, Viewport.DIB)) {
        EnableEditControls(true);
        ui::MsgBox(QStringLiteral("There has not been any change made to the current frame."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    const bool ok = ApplyEditToFrame(Viewport.DIB, EditFrameNumber);
    ui::Screen::setMousePointer(ui::vbDefault);
    if (!ok) {
        // Nothing was put into the frame: the edit stays on the canvas.
        EnableEditControls(true);
        ui::MsgBox(QStringLiteral("Failed to write the edit into frame ") + QString::number(EditFrameNumber) +
                       QStringLiteral("; the frame is left as it was."),
                   ui::vbExclamation, kTitle);
        return;
    }
    // Zero tells the opener that the animation changed, so it is set only after ApplyEditToFrame
    // has succeeded. Unload comes last because nothing of the window is needed after it.
    gCancelFlag = 0;
    Unload();
}

// Estimates whether the canvas's colours and the global palette fit together into 256 entries.
// This is a first filter only: MapEditToGlobalPalette still has to find each pixel's colour among
// the existing entries. Uses cPAL as scratch and leaves it empty, so it must run before a caller
// fills cPAL for itself.
bool frmQvGIFaniEditImage::GlobalPaletteCanHoldCanvas() {
    clsGIF *gif = Animation();
    if (!gif || !hasImage())
        return false;
    cPAL.ClearUp();
    cPAL.CreateOptimal(Viewport.DIB, 256, 8);
    std::vector<int32_t> colours;
    // Each colour becomes one integer with red in the low byte, the same packing as the global
    // entries below, so the two sets can be compared directly.
    for (int32_t i = 0; i < cPAL.MaxCount() && i < 256; ++i)
        colours.push_back(cPAL.rgbR(uint8_t(i)) | (cPAL.rgbG(uint8_t(i)) << 8) |
                          (cPAL.rgbB(uint8_t(i)) << 16));
    cPAL.ClearUp();
    const int32_t entries = gif->GlobalPaletteEntries();
    std::set<int32_t> global;
    for (int16_t k = 0; k < entries; ++k) {
        int16_t r = 0, g = 0, b = 0;
        gif->GlobalPaletteR_G_B_Get(k, r, g, b);
        global.insert(int32_t(r) | (int32_t(g) << 8) | (int32_t(b) << 16));
    }
    int32_t matches = 0;
    for (int32_t c : colours)
        if (global.count(c))
            ++matches;
    // Size of the union of both palettes. With 200 global entries and 80 canvas colours of which
    // 30 match, 200 + 80 - 30 = 250 fits; with only 20 matches it is 260 and the answer is false.
    return entries + int32_t(colours.size()) - matches <= 256;
}

// Rewrites the image as 8-bit indices into the global palette by exact colour match, without
// dithering. One colour that is not in the palette ends the attempt before the frame is touched,
// and ApplyEditToFrame then goes on to requantise. On success the caller still has to bring the
// local palette in line with the global one.
bool frmQvGIFaniEditImage::MapEditToGlobalPalette(clsDIB &inImage, int16_t inFrame) {
    clsGIF *gif = Animation();
    if (!gif || !inImage.DIBhDIB())
        return false;
    const int16_t n = gif->GlobalPaletteEntries();
    // The first global index of each colour.
    std::vector<std::pair<int32_t, uint8_t>> firstOf;
    // Room for 256 entries of four bytes in blue, green, red, unused order. It is cut to the real
    // number of entries before use.
    std::vector<uint8_t> pal(1024, 0);
    for (int16_t k = 0; k < n; ++k) {
        int16_t r = 0, g = 0, b = 0;
        gif->GlobalPaletteR_G_B_Get(k, r, g, b);
        pal[size_t(k) * 4] = uint8_t(b);
        pal[size_t(k) * 4 + 1] = uint8_t(g);
        pal[size_t(k) * 4 + 2] = uint8_t(r);
        const int32_t c = int32_t(r) | (int32_t(g) << 8) | (int32_t(b) << 16);
        // Where a colour stands at several indices, the lowest is kept: if entries 3 and 9 are
        // equal, only 3 is recorded and pixels of that colour all get 3.
        if (std::none_of(firstOf.begin(), firstOf.end(), [c](const auto &p) { return p.first == c; }))
            firstOf.emplace_back(c, uint8_t(k));
    }
    // The binary search for each pixel below needs the pairs in ascending colour order.
    std::sort(firstOf.begin(), firstOf.end());
    const int32_t w = inImage.DIBWidth(), h = inImage.DIBHeight();
    if (!DIBindexed.CreateBlankDIB(w, h, 8, 0, true))
        return false;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *s = clsGIF::PixelRow(inImage, y);
        uint8_t *d = clsGIF::PixelRow(DIBindexed, y);
        for (int32_t x = 0; x < w; ++x, s += 4) {
            // The pixel's bytes come blue first, while the key has red lowest. Bytes 10, 20, 30
            // give 30 + 20 * 256 + 10 * 65536 = 660510, the same key a global entry with red 30,
            // green 20 and blue 10 has.
            const int32_t c = s[2] | (s[1] << 8) | (s[0] << 16);
            // Index 0 is the smallest second member a pair can have, so the search lands on the
            // colour's pair whatever index it carries. The comparison that follows tells a real
            // hit from the next higher colour.
            auto it = std::lower_bound(firstOf.begin(), firstOf.end(), std::make_pair(c, uint8_t(0)));
            if (it == firstOf.end() || it->first != c) {
                DIBindexed.ClearUp();
                return false;
            }
            d[x] = it->second;
        }
    }
    // The colour table handed over gets exactly as many entries as the global palette has.
    pal.resize(size_t(n) * 4);
    DIBindexed.SetPaletteToDIB8BPP(pal);
    // The first statement that changes the frame. All pixels have been matched by now, so the
    // failures above leave it as it was.
    DIBindexed.CloneDIB(DIBindexed, gif->FrameDIBXOR(inFrame), 0, true);
    // The mask follows the image (also when its size changed).
    gif->FrameMask(inFrame, gif->FrameTransparentColorIndex(inFrame));
    DIBindexed.ClearUp();
    return true;
}

// Tries two routes: an exact mapping onto the global palette, which keeps the frame on that
// palette, or else a one-frame GIF built in the temp folder whose image and local palette replace
// the frame's. DIBtemp, DIBindexed, cPAL and cGIFframe are overwritten and then emptied, so
// inImage must not be one of them; the callers pass the canvas or a DIB of their own.
bool frmQvGIFaniEditImage::ApplyEditToFrame(clsDIB &inImage, int16_t inFrame) {
    clsGIF *gif = Animation();
    if (!inImage.DIBhDIB() || !gif || inFrame < 1 || inFrame > gif->FramesCount())
        return false;
    const QString bmp = gTempFolder + QStringLiteral("tmpEditImg.bmp"),
                  gifFile = gTempFolder + QStringLiteral("tmpEditImg.gif");
    // Shared by the success and failure exits. It empties cPAL, so it may run only after the
    // transparent entry has been looked up in it.
    auto cleanUp = [&] {
        RemoveIfThere(bmp);
        RemoveIfThere(gifFile);
        cPAL.ClearUp();
        DIBtemp.ClearUp();
        cGIFframe.ClearUp();
        DIBindexed.ClearUp();
    };
    const bool transparent = gif->FrameUseTransparentColor(inFrame);
    // The frame draws its colours from the global palette only if there is one and the frame has
    // not been given a palette of its own.
    const bool onGlobal = gif->GlobalPaletteExists() && !gif->LocalPaletteUsed(inFrame);
    int16_t tr = -1, tg = -1, tb = -1;
    const uint8_t oldIndex = gif->FrameTransparentColorIndex(inFrame);
    // The transparent colour is kept by value, because after the palette is replaced the old index
    // may stand for another colour.
    if (transparent)
        gif->LocalPaletteR_G_B_Get(inFrame, oldIndex, tr, tg, tb);
    // Packed with red lowest: 255, 0, 128 gives 255 + 128 * 65536 = 8388863. A value of -1 means
    // that the frame has no transparency.
    const int32_t transpColor = transparent ? (int32_t(tr) | (int32_t(tg) << 8) | (int32_t(tb) << 16)) : -1;
    // Decides further down between a palette of the image's own colours and an optimal one. An
    // image with too many colours is not tried against the global palette at all.
    const bool few = inImage.BPPperActualDIB(inImage) <= 8;
    const bool tryGlobal = few && onGlobal && GlobalPaletteCanHoldCanvas();

    // The part of the image that lies on the logical screen.
    const int32_t left = gif->FrameLeft(inFrame), top = gif->FrameTop(inFrame);
    clsDIB limited;
    clsDIB *image = &inImage;
    // Frames have a position on the logical screen, so an image that fits by size can still run
    // past its edge. With a screen 100 wide, a frame at 80 and an image 50 wide, min(50, 100 - 80)
    // keeps 20 columns.
    if (left + inImage.DIBWidth() > ScreenWidth || top + inImage.DIBHeight() > ScreenHeight) {
        const int32_t w = std::min(inImage.DIBWidth(), int32_t(ScreenWidth) - left),
                      h = std::min(inImage.DIBHeight(), int32_t(ScreenHeight) - top);
        // A width or height below 1 means that the frame's corner lies at or beyond the screen's
        // edge and nothing would be seen. The frame has not been touched yet, so a plain return is
        // enough.
        if (w < 1 || h < 1 || !limited.CreateBlankDIB(w, h, 32, kWhite))
            return false;
        limited.PaintFromDIBtoDIB(inImage, limited, 0, 0, w, h, 0, 0);
        image = &limited;
    }

    // A false from the mapping is not an error: control falls through to the requantising route
    // with the frame unchanged.
    if (tryGlobal && MapEditToGlobalPalette(*image, inFrame)) {
        gif->UpdateLocalPalettePerGlobal(inFrame);
        cleanUp();
        return true;
    }

    // Requantise to a palette of the image's own colours, or an optimal one with error diffusion.
    // Every step that can fail runs before the frame is touched.
    RemoveIfThere(bmp);
    // Files left from an earlier run must not be there, or a write that failed could be followed
    // by reading back an old picture.
    RemoveIfThere(gifFile);
    // The palette work is done on a copy, so the caller's image, which may be the live canvas, is
    // not the one passed to the ditherer.
    bool ok = DIBtemp.CreateBlankDIB(image->DIBWidth(), image->DIBHeight(), 32, kWhite);
    if (ok) {
        DIBtemp.PaintFromDIBtoDIB(*image, DIBtemp);
        cPAL.ClearUp();
        if (few)
            cPAL.CreatePalette256(DIBtemp, 256);
        else
            cPAL.CreateOptimal(DIBtemp, 256, 8);
        // The steps depend on one another in this order, and && stops at the first that fails: a
        // palette with entries, the image matched to it, the paletted bitmap written, and that
        // file read back as 8-bit indices.
        ok = cPAL.MaxCount() > 0 && cPalDither.DitherToPalette256(DIBtemp, cPAL, true) &&
             DIBtemp.Save_DIB_To_File_Paletted(bmp, DIBtemp, cPAL, cPalDither, 8) &&
             // The rows as the file stores them: the GIF writer takes them by the bitmap's own order.
             DIBindexed.CreateDIBFromFile(bmp, kPictureLimit, false, false) && DIBindexed.DIBbpp() == 8;
    }
    if (ok) {
        cGIFframe.ClearUp();
        ok = cGIFframe.SaveGIFFrom_BPP8_DIB(gifFile, DIBindexed, cPAL, true, transpColor, false, QString(),
                                            true);
    }
    // The file must read back whole before it replaces the frame.
    if (ok) {
        clsGIF check;
        // LoadFromGIFFile answers 0 for success here. A separate object does the reading, so the
        // animation is not involved if the file turns out bad.
        ok = check.LoadFromGIFFile(gifFile) == 0 && check.FramesCount() == 1;
    }
    // The || order matters: FrameReplaceImage is reached only when all earlier steps succeeded.
    if (!ok || !gif->FrameReplaceImage(gifFile, inFrame)) {
        cleanUp();
        return false;
    }
    // The frame now carries the palette made for it, so it no longer depends on the global one.
    gif->setLocalPaletteUsed(inFrame, true);
    // The new palette has its own order, so the transparent colour has to be found again by value.
    // The first matching entry wins.
    if (transparent) {
        int32_t k = -1;
        for (int32_t i = 0; i < 256; ++i)
            if (cPAL.rgbR(uint8_t(i)) == tr && cPAL.rgbG(uint8_t(i)) == tg && cPAL.rgbB(uint8_t(i)) == tb) {
                k = i;
                break;
            }
        // Requantising may have dropped the transparent colour. Transparency is then switched off,
        // since keeping the old index would make some unrelated colour see-through.
        if (k < 0) {
            gif->setFrameUseTransparentColor(inFrame, false);
            gif->setFrameTransparentColorIndex(inFrame, 0);
            gif->UpdateLocalPalettePerLocal(inFrame);
        } else {
            // If the colour moved, say from entry 3 to 12, the frame is first pointed at 12, and
            // the entry is then moved to 0. The index must be right before
            // MoveLocalTransparentEntry is called.
            if (k != gif->FrameTransparentColorIndex(inFrame)) {
                gif->setFrameTransparentColorIndex(inFrame, uint8_t(k));
                if (k != 0)
                    MoveLocalTransparentEntry(*gif, inFrame, 0);
            }
            // The index is read from the animation again instead of using k, because the entry may
            // just have been moved. The mask has to be built from the final index.
            gif->FrameMask(inFrame, gif->FrameTransparentColorIndex(inFrame));
        }
    }
    cleanUp();
    return true;
}

// ---- applying the edit to ticked frames --------------------------------------------------------------

bool frmQvGIFaniEditImage::BuildChangeMap(clsDIB &inEntry, clsDIB &inCanvas, clsDIB &ioChange, clsDIB &ioMask,
                                          int16_t inR, int16_t inG, int16_t inB) {
    // Records the edit as a mask and colour pair that ApplyChangeMap can lay over other frames.
    // The caller must supply ioChange filled with 0 and ioMask filled with white, because
    // unchanged pixels are not written here and those fills are what mean "leave alone". False
    // means that no pixel changed or an image is missing.
    if (!inEntry.DIBhDIB() || !inCanvas.DIBhDIB() || !ioChange.DIBhDIB() || !ioMask.DIBhDIB())
        return false;
    // Without a transparent colour, areas the edit removed are filled with white.
    if (inR == -1 || inG == -1 || inB == -1)
        inR = inG = inB = 255;
    // The map covers the original frame's area. Canvas pixels beyond it, for instance after a
    // turn, are not recorded.
    const int32_t w = std::min(inEntry.DIBWidth(), ioChange.DIBWidth()),
                  h = std::min(inEntry.DIBHeight(), ioChange.DIBHeight());
    bool any = false;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t *c = PxW(ioChange, x, y), *m = PxW(ioMask, x, y);
            // The canvas can be smaller than the frame was. For a frame 100 wide and a canvas 80
            // wide, columns 80 to 99 count as erased and take the transparent colour or white.
            if (x >= inCanvas.DIBWidth() || y >= inCanvas.DIBHeight()) {
                c[0] = uint8_t(inB);
                c[1] = uint8_t(inG);
                c[2] = uint8_t(inR);
                m[0] = m[1] = m[2] = 0;
                any = true;
                continue;
            }
            const uint8_t *e = Px(inEntry, x, y), *v = Px(inCanvas, x, y);
            if (e[0] != v[0] || e[1] != v[1] || e[2] != v[2]) {
                c[0] = v[0];
                c[1] = v[1];
                c[2] = v[2];
                m[0] = m[1] = m[2] = 0;
                any = true;
            }
        }
    return any;
}

bool frmQvGIFaniEditImage::ApplyChangeMap(clsDIB &inChange, clsDIB &inMask, clsDIB &ioTarget,
                                          int32_t inEditLeft, int32_t inEditTop, int32_t inTargetLeft,
                                          int32_t inTargetTop) {
    // Lays the recorded change over another frame, matching pixels by their place on the logical
    // screen and not by their place within each frame. Without an overlap the loops do not run and
    // the result is still true; the caller's image comparison then finds nothing to write.
    if (!inChange.DIBhDIB() || !inMask.DIBhDIB() || inChange.DIBWidth() != inMask.DIBWidth() ||
        inChange.DIBHeight() != inMask.DIBHeight() || !ioTarget.DIBhDIB())
        return false;
    // The overlap in logical-screen coordinates.
    const int32_t x0 = std::max(inEditLeft, inTargetLeft), y0 = std::max(inEditTop, inTargetTop);
    // Ends are exclusive. An edit at 10 that is 50 wide and a target at 30 that is 100 wide share
    // screen columns 30 to 59, which are columns 20 to 49 of the change and 0 to 29 of the target.
    const int32_t x1 = std::min(inEditLeft + inChange.DIBWidth(), inTargetLeft + ioTarget.DIBWidth());
    const int32_t y1 = std::min(inEditTop + inChange.DIBHeight(), inTargetTop + ioTarget.DIBHeight());
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            uint8_t *t = PxW(ioTarget, x - inTargetLeft, y - inTargetTop);
            const uint8_t *m = Px(inMask, x - inEditLeft, y - inEditTop),
                          *c = Px(inChange, x - inEditLeft, y - inEditTop);
            // Unchanged pixel: (200 & 255) ^ 0 = 200 keeps the target. Changed pixel: (200 & 0) ^
            // 90 = 90 puts in the new value.
            for (int i = 0; i < 3; ++i)
                t[i] = uint8_t((t[i] & m[i]) ^ c[i]);
        }
    return true;
}

void frmQvGIFaniEditImage::TickCountText() {
    int32_t n = 0;
    for (int32_t i = 0; i < lisSelection->ListCount(); ++i)
        if (lisSelection->Selected(i))
            ++n;
    lblTickSelection(2).setCaption(QStringLiteral("Tick count:  ") + QString::number(n));
}

void frmQvGIFaniEditImage::mnuFileApplyToMultiFrames_Click() {
    // A stroke still being drawn belongs to the picture handed on: its release puts it into the
    // canvas image (and the undo) first.
    Viewport.FinishGestureInFlight();
    int16_t r = -1, g = -1, b = -1;
    // The result can be ignored: without transparency the three values stay -1, which
    // BuildChangeMap turns into white.
    TransparentRGB(EditFrameNumber, r, g, b);
    ClearToolSelection();
    Viewport.ViewportPicPaint();
    EnableEditControls(false);
    // These fills are the "unchanged" state BuildChangeMap relies on: colour 0 and a white mask.
    const bool made = DIBchange.CreateBlankDIB(EditFrameWidth, EditFrameHeight, 32, 0) &&
                      DIBchangeMask.CreateBlankDIB(EditFrameWidth, EditFrameHeight, 32, kWhite);
    if (!made || !BuildChangeMap(DIBframe, Viewport.DIB, DIBchange, DIBchangeMask, r, g, b)) {
        EnableEditControls(true);
        ui::MsgBox(QStringLiteral("There has not been any change made to the current frame."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    // From here the left side shows the frame list instead of the tools, and the editing controls
    // stay disabled. Nothing is written yet; cmdApplyToMultiFrames_Click uses the map or returns
    // to the tools.
    picContainerLeft(0).setVisible(false);
    picContainerLeft(1).setVisible(true);
    cmdApplyToMultiFrames(0).setEnabled(true);
    cmdApplyToMultiFrames(1).setEnabled(true);
    // Filling the list and setting the check box can raise their click events. The flag keeps
    // those handlers from reticking or counting a half-filled list.
    SuppressEvents = true;
    ckbTickAll->setValue(1);
    lisSelection->Clear();
    for (int16_t i = 1; i <= AnimFramesCount; ++i) {
        lisSelection->AddItem(QString::number(i));
        // Frames are numbered from 1 and list items from 0, so frame i is item i - 1 here and when
        // the ticks are read back.
        lisSelection->setSelected(i - 1, true);
    }
    SuppressEvents = false;
    lisSelection->setTopIndex(0);
    if (lisSelection->ListCount() > 0)
        lisSelection->setListIndex(0);
    // Making the first item current must not untick it.
    for (int32_t i = 0; i < lisSelection->ListCount(); ++i)
        lisSelection->setSelected(i, true);
    TickCountText();
}

void frmQvGIFaniEditImage::ckbTickAll_Click() {
    if (SuppressEvents || lisSelection->ListCount() == 0)
        return;
    const bool on = ckbTickAll->Value() == 1;
    // Each item set below can raise lisSelection_Click. Holding the events back gives one count at
    // the end instead of one for every item.
    SuppressEvents = true;
    for (int32_t i = 0; i < lisSelection->ListCount(); ++i)
        lisSelection->setSelected(i, on);
    lisSelection->setTopIndex(0);
    SuppressEvents = false;
    TickCountText();
}

void frmQvGIFaniEditImage::lisSelection_Click() {
    if (!SuppressEvents)
        TickCountText();
}

void frmQvGIFaniEditImage::cmdApplyToMultiFrames_Click(int16_t Index) {
    // Button 0 leaves the panel without writing anything: the tools come back and the edit stays
    // on the canvas.
    if (Index == 0) {
        EnableEditControls(true);
        picContainerLeft(0).setVisible(true);
        picContainerLeft(1).setVisible(false);
        return;
    }
    // The flag is also set throughout the run below, where DoEvents lets clicks through, so a
    // second run cannot start inside the first.
    if (SuppressEvents)
        return;
    clsGIF *gif = Animation();
    if (!gif)
        return;
    int32_t ticked = 0;
    for (int32_t i = 0; i < lisSelection->ListCount(); ++i)
        if (lisSelection->Selected(i))
            ++ticked;
    if (ticked == 0) {
        ui::MsgBox(QStringLiteral("You have ticked off all items on the selection list."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Total frames:  ") + QString::number(AnimFramesCount) +
                       QStringLiteral(".") + kCrLf + QStringLiteral("Selected:  ") + QString::number(ticked) +
                       QStringLiteral(".") + kCrLf + kCrLf + QStringLiteral("Confirm?"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    clsDIB scratch;
    ui::Screen::setMousePointer(ui::vbHourglass);
    cmdApplyToMultiFrames(0).setEnabled(false);
    cmdApplyToMultiFrames(1).setEnabled(false);
    SuppressEvents = true;
    ResetProgressBar(picProgressContainer, *picProgress, true, true);
    UpdateProgressBar(picProgressContainer, *picProgress, 5, false);
    int32_t changed = 0, failed = 0;
    // Both limits are tested: the list was filled from AnimFramesCount, while the frames are read
    // from the live animation.
    for (int16_t i = 1; i <= AnimFramesCount && i <= gif->FramesCount(); ++i) {
        if (lisSelection->Selected(i - 1)) {
            const int16_t w = gif->FrameWidth(i), h = gif->FrameHeight(i), l = gif->FrameLeft(i),
                          t = gif->FrameTop(i);
            if (w > 0 && h > 0 && scratch.CreateBlankDIB(w, h, 32, kWhite)) {
                // Drawing at the negative frame position brings the frame's own corner to 0, 0 of
                // the scratch image: a frame at 30, 12 is drawn at -30, -12.
                gif->FrameDraw(scratch.DIBhDC(), i, int16_t(-l), int16_t(-t), true, true);
                // A copy of the frame before the change. Comparing against it means that frames
                // the edit does not reach, or that already look that way, are not rewritten and
                // keep their palette.
                DIBtemp.CreateBlankDIB(w, h, 32, kWhite);
                DIBtemp.PaintFromDIBtoDIB(scratch, DIBtemp);
                if (ApplyChangeMap(DIBchange, DIBchangeMask, scratch, EditFrameLeft, EditFrameTop, l, t) &&
                    ImagesDiffer(DIBtemp, scratch)) {
                    // ApplyEditToFrame uses DIBtemp itself, so the comparison copy has to be
                    // finished with before that call. The image passed is the local scratch for
                    // the same reason.
                    DIBtemp.ClearUp();
                    // Only the frames written count; a frame that failed is left as it was.
                    if (ApplyEditToFrame(scratch, i))
                        ++changed;
                    else
                        ++failed;
                    scratch.ClearUp();
                }
            }
        }
        // The loop takes the bar up to 90 at most: frame 3 of 10 gives 27.
        if (AnimFramesCount > 0)
            UpdateProgressBar(picProgressContainer, *picProgress,
                              int32_t(std::nearbyint(i * 90.0 / AnimFramesCount)), false);
        ui::DoEvents();
    }
    scratch.ClearUp();
    DIBtemp.ClearUp();
    SuppressEvents = false;
    ui::Screen::setMousePointer(ui::vbDefault);
    ResetProgressBar(picProgressContainer, *picProgress, false, false);
    QString msg = QString::number(changed) + QStringLiteral(" frame(s) changed.");
    if (failed > 0)
        msg += kCrLf + QString::number(failed) +
               QStringLiteral(" frame(s) could not be written and are left as they were.");
    ui::MsgBox(msg, ui::vbOKOnly, kTitle);
    gCancelFlag = 0;
    Unload();
}

// ---- Save Frame and Reload ----------------------------------------------------------------------------

void frmQvGIFaniEditImage::mnuFileSaveFrame_Click() {
    // A stroke still being drawn belongs to the picture handed on: its release puts it into the
    // canvas image (and the undo) first.
    Viewport.FinishGestureInFlight();
    clsQvDialog own;
    // The shared dialog is used when there is one; otherwise the local object serves and lives
    // until the method returns.
    clsQvDialog &dlg = gDialog ? *gDialog : own;
    QString proposed = QDir(UserStartFolder(QString()))
                           .filePath(AnimationFileTitle + QStringLiteral("_Frame_") +
                                     QString::number(EditFrameNumber) + QStringLiteral(".gif"));
    const QString file = dlg.ShowSave(int32_t(hWnd()), proposed, QStringLiteral("(*.gif)|*.gif"),
                                      QStringLiteral("gif"), true, QString(), 1, QString(), QString());
    // An empty name means that no file was chosen. Nothing has been created up to here, so there
    // is nothing to clean up.
    if (file.isEmpty() || !hasImage())
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    const QString tmp = gTempFolder + QStringLiteral("tmpSaveFrame.tmp");
    // The canvas is copied and the copy is quantised, so saving does not alter the picture being
    // edited or the undo store.
    bool written = DIBtemp.CreateBlankDIB(Viewport.DIB.DIBWidth(), Viewport.DIB.DIBHeight(), 32, kWhite);
    if (written) {
        DIBtemp.PaintFromDIBtoDIB(Viewport.DIB, DIBtemp);
        cPAL.ClearUp();
        cPAL.CreateOptimal(DIBtemp, 256, 8);
        written = cPalDither.DitherToPalette256(DIBtemp, cPAL, true) &&
                  DIBtemp.Save_DIB_To_File_Paletted(tmp, DIBtemp, cPAL, cPalDither, 8);
    }
    if (!written) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("Failed to save this file."), ui::vbOKOnly, kTitle);
    } else {
        bool ok = false;
        int32_t k = -1;
        const int32_t tc = picTranspColor.BackColor();
        // The swatch being visible is what stands for "the frame has a transparent colour". Its
        // value has red in the low byte, so the three tests take it apart in the order red, green,
        // blue.
        if (picTranspColor.Visible())
            for (int32_t i = 0; i < 256; ++i)
                if (cPAL.rgbR(uint8_t(i)) == (tc & 0xFF) && cPAL.rgbG(uint8_t(i)) == ((tc >> 8) & 0xFF) &&
                    cPAL.rgbB(uint8_t(i)) == ((tc >> 16) & 0xFF)) {
                    k = i;
                    break;
                }
        // Saved with transparency only if the exact colour survived quantising. The writer is
        // given the colour itself, and k only shows that it is there. Otherwise the file is
        // written without transparency, through GDI+ if available, else by the GIF writer.
        if (k >= 0) {
            cGIFframe.ClearUp();
            // DIBtemp is reused here: its 32-bit content is already in the temporary file and is
            // replaced by the paletted version read from it.
            ok = DIBtemp.CreateDIBFromFile(tmp, kPictureLimit, false, false) &&
                 cGIFframe.SaveGIFFrom_BPP8_DIB(file, DIBtemp, cPAL, true, tc, false, QString(), false);
        } else if (gGdiPlusAvailable) {
            ok = GdipConvertFileToGIF(tmp, file, kPictureLimit);
        } else {
            cGIFframe.ClearUp();
            ok = DIBtemp.CreateDIBFromFile(tmp, kPictureLimit, false, false) &&
                 cGIFframe.SaveGIFFrom_BPP8_DIB(file, DIBtemp, cPAL, false, -1, false, QString(), false);
        }
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(ok ? QStringLiteral("Frame saved to file successfully")
                      : sys::SaveFailedMessage(QStringLiteral("Failed to save this file."), file),
                   ui::vbOKOnly, kTitle);
    }
    // Reached after both success and failure, so the shared scratch objects and the temporary file
    // do not outlive the command.
    DIBtemp.ClearUp();
    cPAL.ClearUp();
    cGIFframe.ClearUp();
    RemoveIfThere(tmp);
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvGIFaniEditImage::mnuFileReload_Click() {
    // The canvas is rebuilt at the frame's own size, which undoes any turn or rotation as well as
    // painting. DIBframe is only read and stays the reference for later comparisons.
    if (EditFrameWidth > 0 && EditFrameHeight > 0 &&
        Viewport.DIB.CreateBlankDIB(EditFrameWidth, EditFrameHeight, 32, kWhite)) {
        if (DIBframe.DIBhDIB())
            Viewport.DIB.PaintFromDIBtoDIB(DIBframe, Viewport.DIB);
        Viewport.ViewportResize();
    }
    setStatus(4, QString::number(EditFrameWidth) + QStringLiteral(" x ") + QString::number(EditFrameHeight));
    setStatus(3, QString());
    ClearToolSelection();
    UpdateZoomButtons();
    Viewport.ViewportPicPaint();
    // The old snapshots must go before the new one is pushed, so that the reloaded picture becomes
    // snapshot 1. Undo cannot go back past a reload.
    ResetUndoStore();
    PushUndoSnapshot();
    UpdateUndoButtons();
    LoadFramePalette(EditFrameNumber);
    cmdTB(1).setEnabled(false);
    cmdTB(2).setEnabled(false);
}

// ---- undo store ------------------------------------------------------------------------------------

QString frmQvGIFaniEditImage::SnapshotFile(int16_t n) const {
    // The number is padded to three digits: snapshot 7 ends in 007.tmp.
    return SnapshotPrefix + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) + QStringLiteral(".tmp");
}

void frmQvGIFaniEditImage::PushUndoSnapshot() {
    // Snapshots are numbered from 1, and number 1 is the starting picture. Callers push after a
    // finished change, so SnapshotCurrent names the file that holds the picture now on the canvas.
    if (!hasImage())
        return;
    // The store holds 11 files: the starting picture and ten steps. When it is full, 2 is deleted
    // and 3 to 11 move down to 2 to 10. File 1 is left out so that Undo All can still reach the
    // start.
    if (SnapshotCurrent >= 11) {
        for (int16_t n = 2; n <= 11; ++n) {
            // The target is removed first because QFile::rename does not overwrite an existing
            // file. Going upwards, each name is free again by the time the next file needs it.
            RemoveIfThere(SnapshotFile(n));
            if (n < 11 && FileExists(SnapshotFile(int16_t(n + 1))))
                QFile::rename(SnapshotFile(int16_t(n + 1)), SnapshotFile(n));
            ui::DoEvents();
        }
        SnapshotCurrent = 10;
    }
    Viewport.DIB.Save_DIB_To_File(SnapshotFile(int16_t(SnapshotCurrent + 1)), Viewport.DIB);
    ui::DoEvents();
    SnapshotCurrent = int16_t(SnapshotCurrent + 1);
    SnapshotLast = SnapshotCurrent;
    // A new step after an undo ends the redo branch. Pushing at 4 with 7 stored writes 5 and
    // deletes 6 and 7, and SnapshotLast becomes 5.
    for (int16_t n = int16_t(SnapshotLast + 1); n <= 11; ++n)
        RemoveIfThere(SnapshotFile(n));
    UpdateUndoButtons();
}

bool frmQvGIFaniEditImage::AbortUnfinishedShape() {
    // Gives up an arc, Bezier curve or polygon that is still being built, so that it is not
    // carried into a restored picture or a copy of the whole canvas. The canvas has one operation
    // at a time, so one branch at most applies.
    const int32_t op = Viewport.CanvasOp();
    bool busy = false;
    if (op == 5 && Viewport.ArcInProgress()) {
        Viewport.ArcAbort();
        busy = true;
    } else if (op == 6 && Viewport.BezierInProgress()) {
        Viewport.BezierAbort();
        busy = true;
    } else if (op == 3 && Viewport.PolygonInProgress()) {
        Viewport.PolygonAbort();
        busy = true;
    }
    // The view is refreshed only if something was dropped. An idle canvas is left as it is.
    if (busy)
        Viewport.ViewportResize();
    return busy;
}

void frmQvGIFaniEditImage::RestoreUndoSnapshot(const QString &inFile) {
    // The caller has already set SnapshotCurrent to the number of this file. The method puts the
    // file's picture on the canvas and keeps the user's zoom and scroll position.
    if (!FileExists(inFile))
        return;
    AbortUnfinishedShape();
    // Zoom and scroll are read before the image is replaced and are put back afterwards, so the
    // view does not jump on each undo.
    const int16_t M = Viewport.Magnify();
    int32_t x = 0, y = 0;
    Viewport.GetScrollValues(x, y);
    picNoAutoRedraw.setPicture(nullptr);
    picNoAutoRedraw.setPicture(ui::Pictures::LoadPicture(inFile, kPictureLimit));
    if (!picNoAutoRedraw.Picture())
        return;
    Viewport.DIB.CreateDIBFromPic(picNoAutoRedraw.Picture().get(), true);
    // Snapshots can differ in size, for example across a quarter turn, so the size shown comes
    // from the picture just loaded.
    const QSize s = ui::Pictures::SizeOf(picNoAutoRedraw.Picture().get());
    setStatus(4, QString::number(s.width()) + QStringLiteral(" x ") + QString::number(s.height()));
    setStatus(3, QString());
    // The canvas operation is set to 20 while the picture is exchanged. SetCanvasOpFromTool at the
    // end brings back the one belonging to the selected tool.
    Viewport.setCanvasOp(20);
    Viewport.SetScrollValues(x, y, false, false);
    Viewport.setMagnify(M);
    Viewport.ViewportResize();
    UpdateUndoButtons();
    SetCanvasOpFromTool();
}

void frmQvGIFaniEditImage::ResetUndoStore() {
    DeleteSnapshotFiles();
    // Zero means that no snapshot exists at all, not even the starting picture. Callers here push
    // one straight away, which becomes number 1.
    SnapshotCurrent = 0;
    SnapshotLast = 0;
    UpdateUndoButtons();
}

void frmQvGIFaniEditImage::UpdateUndoButtons() {
    const bool img = hasImage();
    // Snapshot 1 is the starting picture, so there is something to undo only from 2 on. At 3 of 5
    // both undo and redo are possible; at 5 of 5 only undo is.
    cmdEditTB(0).setEnabled(img && SnapshotCurrent > 1);
    cmdEditTB(1).setEnabled(img && SnapshotCurrent > 1);
    cmdEditTB(2).setEnabled(img && SnapshotCurrent < SnapshotLast && SnapshotLast > 1);
}

void frmQvGIFaniEditImage::mnuEdit_Click() {
    // Runs as the Edit menu opens and repeats the rules of UpdateUndoButtons for the menu items;
    // the two have to be kept in step.
    const bool img = hasImage();
    mnuEditUndoAll.setEnabled(img && SnapshotCurrent > 1);
    mnuEditUndo.setEnabled(img && SnapshotCurrent > 1);
    mnuEditRedo.setEnabled(img && SnapshotCurrent < SnapshotLast && SnapshotLast > 1);
    const bool region = img && Viewport.RegionMoveReady();
    mnuEditCut.setEnabled(region);
    mnuEditCutAndCopy.setEnabled(region);
    mnuEditCopy.setEnabled(img);
    // Other programs can change the clipboard while this window is open, so it is asked each time
    // the menu opens.
    const bool pic = ClipboardHasPicture();
    mnuEditPaste.setEnabled(pic);
    mnuEditPasteTransparent.setEnabled(pic);
}

void frmQvGIFaniEditImage::mnuEditUndo_Click() {
    if (SnapshotCurrent > 1) {
        setStatus(3, QString());
        // A pasted picture or text is still floating. The extra push and the step back cancel out,
        // so the restored picture is the one from before the push: with snapshot 4 current, 5 is
        // written and 4 comes back, without the floating piece.
        if (Viewport.PasteOn() || Viewport.PasteOnText())
            PushUndoSnapshot();
        SnapshotCurrent = int16_t(SnapshotCurrent - 1);
        RestoreUndoSnapshot(SnapshotFile(SnapshotCurrent));
    }
    UpdateUndoButtons();
}

void frmQvGIFaniEditImage::mnuEditRedo_Click() {
    if (!(SnapshotLast > 1 && SnapshotCurrent < SnapshotLast))
        return;
    setStatus(3, QString());
    // The counter moves only if the file is there, so a missing snapshot leaves both the counter
    // and the canvas where they were.
    if (FileExists(SnapshotFile(int16_t(SnapshotCurrent + 1)))) {
        SnapshotCurrent = int16_t(SnapshotCurrent + 1);
        RestoreUndoSnapshot(SnapshotFile(SnapshotCurrent));
    }
}

void frmQvGIFaniEditImage::mnuEditUndoAll_Click() {
    if (SnapshotCurrent < 2)
        return;
    if (ui::MsgBox(QStringLiteral("There will not be Redo after Undo All.  Sure to Undo All?"),
                   ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    setStatus(3, QString());
    // Only the files up to the current step are deleted here. Later ones are out of reach once
    // SnapshotLast is 1, and the next push or reset removes them.
    for (int16_t n = 2; n <= SnapshotCurrent; ++n)
        RemoveIfThere(SnapshotFile(n));
    SnapshotCurrent = 1;
    SnapshotLast = 1;
    // If the starting picture's file is gone, the present canvas is saved as the new number 1, so
    // the store again has a first entry.
    if (FileExists(SnapshotFile(1)))
        RestoreUndoSnapshot(SnapshotFile(1));
    else if (hasImage())
        Viewport.DIB.Save_DIB_To_File(SnapshotFile(1), Viewport.DIB);
    UpdateUndoButtons();
}

// ---- clipboard ------------------------------------------------------------------------------------

void frmQvGIFaniEditImage::RegionRect(int32_t &outX, int32_t &outY, int32_t &outW, int32_t &outH) const {
    // The corners are relative to the visible part of the image, so its start is added: 100
    // scrolled off plus X1 = 5 gives 105. Both corners belong to the region, hence the + 1: 5 to
    // 14 is 10 pixels.
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, sx = 0, sy = 0;
    Viewport.GetDIBRegionData(X1, Y1, X2, Y2);
    Viewport.GetVisibleStartInfo(sx, sy);
    outX = sx + X1;
    outY = sy + Y1;
    outW = X2 - X1 + 1;
    outH = Y2 - Y1 + 1;
}

void frmQvGIFaniEditImage::mnuEditCut_Click() {
    if (!hasImage() || !Viewport.RegionMoveReady())
        return;
    setStatus(3, QString());
    // A pasted piece that is still floating is cut by dropping it; no area of the canvas is
    // whitened for it.
    if (Viewport.PasteOn()) {
        Viewport.setPasteOn(false);
    } else {
        int32_t x = 0, y = 0, W = 0, H = 0;
        RegionRect(x, y, W, H);
        // Tool 9 is treated as the rectangular region: a white block of the region's size is
        // painted over the canvas. Other region tools go through CutRegionOval.
        if (ToolSelected(9)) {
            if (DIBtemp.CreateBlankDIB(W, H, 32, kWhite))
                DIBtemp.PaintFromDIBtoDIB(DIBtemp, Viewport.DIB, x, y);
            DIBtemp.ClearUp();
        } else {
            // This call takes both corners as part of the shape, hence the - 1: x = 20 and W = 10
            // end at 29.
            Viewport.CutRegionOval(Viewport.DIB, x, y, x + W - 1, y + H - 1, kWhite);
        }
        Viewport.ViewportPicPaint();
        Viewport.setCanvasOp(20);
        setStatus(4, QString::number(W) + QStringLiteral(" x ") + QString::number(H));
        setStatus(3, QString());
    }
    // Pushed after the cut, so the new snapshot holds the result and the one before it still has
    // the region.
    PushUndoSnapshot();
    RepaintViewport();
    UpdateUndoButtons();
    EnableApply();
}

void frmQvGIFaniEditImage::mnuEditCutAndCopy_Click() {
    if (!hasImage() || !Viewport.RegionMoveReady())
        return;
    // The copy must come first, because the cut whitens or drops the region that it reads.
    mnuEditCopy_Click();
    mnuEditCut_Click();
}

void frmQvGIFaniEditImage::mnuEditCopy_Click() {
    if (!hasImage())
        return;
    // Without a ready region the whole canvas is copied.
    if (!Viewport.RegionMoveReady()) {
        AbortUnfinishedShape();
        Viewport.DIB.CopyToClipboard();
        UpdateUndoButtons();
        return;
    }
    const int32_t W = Viewport.DIBregion.DIBWidth(), H = Viewport.DIBregion.DIBHeight();
    if (DIBtemp.CreateBlankDIB(W, H, 32, kWhite)) {
        if (ToolSelected(9) && Viewport.RegionTransparent()) {
            // Starting from white, the mask is ANDed in and the region ORed over it. Where the
            // mask is white, 255 stays 255 and the background remains white; where it is black,
            // (255 & 0) | 90 = 90 lets the region's pixel through.
            DIBtemp.PaintFromDIBtoDIB(Viewport.DIBmask, DIBtemp, 0, 0, -1, -1, 0, 0, gdi::SRCAND);
            DIBtemp.PaintFromDIBtoDIB(Viewport.DIBregion, DIBtemp, 0, 0, -1, -1, 0, 0, gdi::SRCPAINT);
        } else if (ToolSelected(9)) {
            DIBtemp.PaintFromDIBtoDIB(Viewport.DIBregion, DIBtemp);
        } else {
            DIBtemp.PaintFromDIBtoDIB(Viewport.DIBregion, DIBtemp);
            // For the other shapes the surrounding rectangle is copied first, and what lies
            // outside the shape is then whitened.
            Viewport.ClearAreasOutsideImageShape(DIBtemp, Viewport.DIBmask, kWhite);
        }
        DIBtemp.CopyToClipboard();
    }
    // Cleanse takes the region from this copy; everyone else frees it at once.
    Viewport.ViewportPicPaint();
    UpdateUndoButtons();
}

// Mode 0 pastes the picture as it is; mode 1 first asks for a colour to be made transparent. With
// an image on the canvas the paste floats as a movable region, otherwise it becomes the canvas.
// The refusals on the way release picAuto and leave the canvas image alone.
void frmQvGIFaniEditImage::PasteFromClipboard(int16_t inMode) {
    ClearToolSelection();
    setStatus(3, QString());
    if (!PasteClipboardPicture(picAuto) || !picAuto.Picture()) {
        picAuto.setPicture(nullptr);
        ui::MsgBox(QStringLiteral("Failed to fetch image from clipboard."), ui::vbOKOnly, kTitle);
        return;
    }
    const QSize s = ui::Pictures::SizeOf(picAuto.Picture().get());
    const int32_t W = s.width(), H = s.height();
    if (W <= 0 || H <= 0) {
        picAuto.setPicture(nullptr);
        ui::MsgBox(QStringLiteral("Failed to fetch image from clipboard."), ui::vbOKOnly, kTitle);
        return;
    }
    if (W > 32760 || H > 32760) {
        picAuto.setPicture(nullptr);
        ui::MsgBox(QStringLiteral("Width or height over 32760"), ui::vbOKOnly, kTitle);
        return;
    }
    // 2000 x 1500 is exactly 3,000,000 and passes; 2000 x 1501 is refused. This comes on top of
    // the limit for each side.
    if (int64_t(W) * H > 3000000) {
        picAuto.setPicture(nullptr);
        ui::MsgBox(QStringLiteral("Width x height of incoming image is greater than 3,000,000 pixels "),
                   ui::vbOKOnly, kTitle);
        return;
    }
    // The pixels are converted before picAuto is emptied. From here on only DIBtemp holds the
    // clipboard's picture.
    const bool got = DIBtemp.CreateDIBFromPic(picAuto.Picture().get(), true);
    picAuto.setPicture(nullptr);
    if (!got) {
        ui::MsgBox(QStringLiteral("Failed to fetch image from clipboard."), ui::vbOKOnly, kTitle);
        return;
    }
    if (hasImage()) {
        Viewport.DIBregion.CreateBlankDIB(W, H, 32, kWhite);
        DIBtemp.PaintFromDIBtoDIB(DIBtemp, Viewport.DIBregion);
        DIBtemp.ClearUp();
        if (inMode == 1) {
            gDialogMode = 1;
            gDialogFlag = -1;
            const bool shown = ShowDesignateColor(Viewport.DIBregion);
            ui::DoEvents();
            // Cancelling the colour choice drops the piece and its mask before paste mode is
            // entered, so no floating region is left behind.
            if (!shown || gCancelFlag != 0) {
                Viewport.DIBregion.ClearUp();
                Viewport.DIBmask.ClearUp();
                return;
            }
            Viewport.DIBmask.CreateBlankDIB(W, H, 32, kWhite);
            // Region and mask are made as a pair from the chosen colour; the transparent copy in
            // mnuEditCopy_Click combines the same two images.
            Viewport.DIBregion.Create_ImageMask_Pair(Viewport.DIBregion, Viewport.DIBmask, gDesignatedColor);
        }
        Viewport.setCanvasOp(11);
        // Selects tool 9, which the cut and copy code treats as a rectangle, so those commands
        // handle the pasted piece as a rectangular region.
        imgTools_Click(9);
        Viewport.setPasteOn(true);
        Viewport.setRegionTransparent(inMode == 1);
        Viewport.setRegionTranslucent(false);
        // Taken while the piece is still floating and has not been written into the canvas image
        // by this method.
        PushUndoSnapshot();
        const int32_t M = Viewport.Magnify();
        // The corners are given in view units, so the last pixel is scaled by the zoom: W = 50 at
        // M = 2 gives 98.
        Viewport.PrepareRegionDragging(0, 0, M * (W - 1), M * (H - 1));
        Viewport.ViewportPicPaint();
    } else {
        Viewport.DIB.CreateBlankDIB(W, H, 32, kWhite);
        DIBtemp.PaintFromDIBtoDIB(DIBtemp, Viewport.DIB);
        DIBtemp.ClearUp();
        Viewport.ViewportResize();
        RepaintViewport();
        // This picture is a new starting point, so the old snapshots go first and it is stored as
        // number 1.
        ResetUndoStore();
        PushUndoSnapshot();
        setStatus(0, QStringLiteral("Untitled"));
        setStatus(4, QString::number(W) + QStringLiteral(" x ") + QString::number(H));
        setStatus(3, QString());
        UpdateUndoButtons();
    }
    EnableApply();
}

// ---- cleanse, flips, turns, rotation ------------------------------------------------------------------

void frmQvGIFaniEditImage::mnuEditCleanseAreasOutsideRegion_Click() {
    if (!hasImage() || !Viewport.RegionMoveReady())
        return;
    // The copy goes to the clipboard; the region's pixels are taken from the copy kept here, so a
    // clipboard that fails or is changed meanwhile cannot whiten the frame.
    mnuEditCopy_Click();
    clsDIB kept;
    // The image is moved out of the shared DIBtemp into a local one, which later steps cannot
    // overwrite.
    if (DIBtemp.DIBhDIB())
        kept.TakeImageFrom(DIBtemp);
    int32_t x = 0, y = 0, W = 0, H = 0;
    // The rectangle is read while the region still exists; ViewportCleanse and the new blank
    // canvas come after it.
    RegionRect(x, y, W, H);
    const int32_t cw = Viewport.DIB.DIBWidth(), ch = Viewport.DIB.DIBHeight();
    Viewport.ViewportCleanse();
    Viewport.DIB.CreateBlankDIB(cw, ch, 32, kWhite);
    // The canvas keeps its size and only the region returns, at its old place. The smaller of
    // region and copy is used in each direction, so the paint does not reach outside the copy.
    if (kept.DIBhDIB())
        kept.PaintFromDIBtoDIB(kept, Viewport.DIB, x, y, std::min(W, kept.DIBWidth()),
                               std::min(H, kept.DIBHeight()), 0, 0);
    PushUndoSnapshot();
    RepaintViewport();
    UpdateUndoButtons();
    EnableApply();
}

void frmQvGIFaniEditImage::mnuRotateSub_Click(int16_t Index) {
    // Entries 0 to 3 are carried out by doRotateOperation and 5 opens the rotation dialog; 4 has
    // no action.
    if (!hasImage() || Index == 4 || Index < 0 || Index > 5)
        return;
    // These two can change the picture's size, and ApplyEditToFrame later cuts off what lies
    // outside the logical screen. The user is therefore asked before anything is changed.
    if (Index == 2 || Index == 3) {
        if (ui::MsgBox(QStringLiteral("If rotated image size exceeds background size, it will") + kCrLf +
                           QStringLiteral("be limited to background width and height on return.") + kCrLf,
                       ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
            return;
    }
    if (Index == 5) {
        gImageWidth = Viewport.DIB.DIBWidth();
        gImageHeight = Viewport.DIB.DIBHeight();
        Viewport.setCanvasOp(20);
        ClearToolSelection();
        // The dialog gets its input through globals: -1 here says that gDesignatedColor holds a
        // transparent colour, 0 that there is none.
        gDialogFlag = picTranspColor.Visible() ? -1 : 0;
        if (picTranspColor.Visible())
            gDesignatedColor = picTranspColor.BackColor();
        gDialogString = QStringLiteral("QvGIFaniEditImage");
        // Set to "cancelled" beforehand, so that a dialog closed without confirming ends here with
        // no snapshot pushed.
        gCancelFlag = -1;
        WindowRegistry::ShowModal(QStringLiteral("frmQvRotatePro"));
        if (gCancelFlag != 0)
            return;
        Viewport.ViewportResize();
        // A rotated image larger than the view starts again at its top left corner, since the old
        // scroll position belonged to another size.
        if (Viewport.ViewportWidth() < Viewport.DIB.DIBWidth() ||
            Viewport.ViewportHeight() < Viewport.DIB.DIBHeight())
            Viewport.SetScrollValues(0, 0);
        setStatus(4, QString::number(Viewport.DIB.DIBWidth()) + QStringLiteral(" x ") +
                         QString::number(Viewport.DIB.DIBHeight()));
    } else if (Viewport.RegionMoveReady()) {
        // With a region ready the operation goes to the canvas with that region still in place, so
        // the tool selection is not cleared and the size shown is not updated.
        Viewport.doRotateOperation(Index);
    } else {
        ClearToolSelection();
        Viewport.ViewportPicPaint();
        Viewport.doRotateOperation(Index);
        RepaintViewport();
        Viewport.SetScrollValues(0, 0);
        if (Index == 2 || Index == 3)
            setStatus(4, QString::number(Viewport.DIB.DIBWidth()) + QStringLiteral(" x ") +
                             QString::number(Viewport.DIB.DIBHeight()));
        setStatus(3, QString());
    }
    // Reached by all three routes once the change is made. Each turn or flip is therefore one undo
    // step that holds the result.
    PushUndoSnapshot();
    EnableApply();
}
